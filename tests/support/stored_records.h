#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The text the preferences store holds for a list of records: their JSON objects as one
// compact array.
template <typename Record> QString storedText(const QList<Record> &records) {
    auto array = nlohmann::ordered_json::array();
    for (const Record &record : records)
        array.push_back(record.toJson());
    return QString::fromStdString(array.dump());
}
