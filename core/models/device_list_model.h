#pragma once

#include "core/models/device_list_facts.h"
#include "core/models/device_row.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zelk {

// The devices found, one row per MAC address in the order of their first reply, as a table
// with the columns of the discovered device table. Only DeviceController changes it: it
// inserts the devices of one delivery together and replaces a row in place when its device
// answers again. The warning flags of a row are answered from the owner's indexes.
class DeviceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        HostColumn,
        MacColumn,
        IpColumn,
        PortColumn,
        FirmwareColumn,
        HardwareColumn,
        ActionsColumn,
        ColumnCount
    };

    // Every role answers for the whole row, whatever the column of the index.
    enum Role {
        DeviceRole = Qt::UserRole + 1, // the Device itself
        HostRole,
        ModelNameRole,
        MacRole,
        ZeroMacRole,
        IpRole,
        IpConflictRole,
        PortRole,
        FirmwareRole,
        HardwareRole,
        WebUrlRole,
        ReceivingInterfaceRole, // "eth0 (192.168.1.10/24)", empty when unknown
        WrongSubnetRole,        // the address lies outside the subnet of that card
        WrongSubnetWarningRole, // the wrong-subnet chip's tooltip, empty when none
        // The name of the group of the saved device with this MAC address; no value when the
        // device is not saved or no lookup is set.
        SavedGroupRole,
    };

    static inline const QString zeroMacWarning =
        QStringLiteral("Atenção: Endereço MAC com sufixo zerado ou desconfigurado!");
    static inline const QString ipConflictWarning =
        QStringLiteral("Atenção: IP duplicado detectado para múltiplos dispositivos!");
    static inline const QString actionsName = QStringLiteral("Mais Ações");

    // "Fora da sub-rede de eth0 (192.168.1.0/24): ajuste o IP do computador ou do dispositivo"
    static QString wrongSubnetWarning(const Device &device);
    // The row's tooltip: the card the reply arrived on; empty when unknown.
    static QString receivedOnText(const Device &device);
    // "Salvo · Rack A": the device is in the saved list, in that group.
    static QString savedText(const QString &groupName);

    DeviceListModel(const DeviceListFacts &facts, const ProductCatalogue &catalogue,
                    QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Answers SavedGroupRole: the group name of the saved device with that MAC address.
    using SavedGroupLookup = std::function<std::optional<QString>(const QString &mac)>;
    void setSavedGroupLookup(SavedGroupLookup lookup);
    // The saved devices changed: every row's SavedGroupRole is asked again.
    void refreshSavedGroups();

    const Device &deviceAt(int row) const { return m_rows.at(std::size_t(row))->device; }
    bool hasZeroMacAt(int row) const { return m_rows.at(std::size_t(row))->zeroMac; }

private:
    // Only the list's owner changes it.
    friend class DeviceController;

    bool isOnWrongSubnet(const DeviceRow &row) const;
    QVariant rowData(const DeviceRow &row, int role) const;
    QVariant cellText(const DeviceRow &row, int column) const;
    QVariant accessibleText(const DeviceRow &row, int column) const;
    QVariant accessibleDescription(const DeviceRow &row, int column) const;

    // Takes the rows out of the given list.
    void appendRows(std::vector<std::unique_ptr<DeviceRow>> &rows);
    // Replaces the devices of these rows (ascending, each once) and announces the changed
    // rows as few ranges.
    void replaceDevices(const std::vector<std::pair<int, Device>> &replaced);
    void clear();
    // The IP warning of these rows has come or gone.
    void announceIpConflictChanged(const QList<int> &rows);

    const DeviceListFacts &m_facts;
    const ProductCatalogue &m_catalogue;
    // Rows held by pointer: a growing list moves only the pointers, and a row is allocated where
    // it was prepared, off this thread.
    std::vector<std::unique_ptr<DeviceRow>> m_rows;
    SavedGroupLookup m_savedGroupLookup;
};

} // namespace zelk
