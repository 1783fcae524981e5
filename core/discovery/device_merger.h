#pragma once

#include "core/domain/entities/device.h"
#include "core/models/device_row.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zelk {

// Merges replies by MAC address into the device list, away from the list itself: it keeps
// which row holds each MAC address and works out, for a batch of replies, which rows they
// replace and which devices are new, so that the owner of the list only applies the result.
// merge() may run on any thread (one at a time); the list's owner applies every result in
// order. When the owner empties the list it calls restart(); a result worked out before the
// merger saw that carries the old generation, and the owner drops it.
class DeviceMerger {
public:
    struct Result {
        quint64 generation = 0;
        // Rows whose device answered again, in ascending order, each with its newest reply.
        std::vector<std::pair<int, Device>> replaced;
        // Devices seen for the first time, in order of first reply, to be appended: prepared
        // as rows where the merge runs.
        std::vector<std::unique_ptr<DeviceRow>> fresh;
        // A new device was turned away because the list holds the limit.
        bool refused = false;
    };

    DeviceMerger(int deviceLimit, const ProductCatalogue &catalogue);

    Result merge(std::vector<Device> replies);
    // The list has been emptied; returns the generation of the results that follow.
    quint64 restart();

private:
    // Where a reply goes: row -1 when the list is full and the device is new.
    struct Place {
        int row = -1;
        bool isNew = false;
    };

    void catchUp();
    Place placeOf(const QString &mac);
    template <typename Key> Place placeOf(QHash<Key, int> &rowByKey, const Key &key);

    const int m_deviceLimit;
    const ProductCatalogue &m_catalogue;
    std::atomic<quint64> m_requestedGeneration{0};
    std::mutex m_lock;
    quint64 m_generation = 0;
    int m_rows = 0;
    // The usual "HH:HH:HH:HH:HH:HH" text as a number that keeps its exact writing (cheaper to
    // hash and compare); any other text as it is.
    QHash<quint64, int> m_rowByPackedMac;
    QHash<QString, int> m_rowByMacText;
};

} // namespace zelk
