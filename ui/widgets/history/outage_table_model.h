#pragma once

#include "core/history/history_records.h"

#include <QAbstractTableModel>

namespace zelk {

// The outages of a device as the history dialog lists them, newest first: start, end, length
// and the address checked, in local time. Each cell's accessible text names its column, and
// the first cell of a row says the whole outage, for a screen reader.
class OutageTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { StartColumn, EndColumn, LengthColumn, AddressColumn, ColumnCount };

    explicit OutageTableModel(QObject *parent = nullptr);

    void setOutages(const QList<history::Outage> &outages);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // "Queda de 20 min, de 12/05/2025 14:32:07 até 12/05/2025 14:52:07, em 192.168.10.12".
    static QString sentence(const history::Outage &outage);

private:
    static QString cellText(const history::Outage &outage, int column);

    QList<history::Outage> m_outages;
};

} // namespace zelk
