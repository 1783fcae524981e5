/*
 * Turns the controller's device list into table rows through two lists: m_entries mirrors the
 * source by position, and m_rowSources holds the positions that pass the category filter.
 * Replacements are applied at once, arrivals at the end wait for a zero-interval timer, and
 * removals, resets, filter changes and insertions further up rebuild everything. While arrivals
 * wait, the mirror is shorter than the source, so an index from a list signal is first compared
 * with the mirror's size. Conflicting addresses are cached as a set, which lets the model announce
 * just the rows whose state flipped.
 */
#include "device_table_model.h"

#include "device_controller.h"
#include "product_catalogue.h"
#include "tracking_scope.h"

#include <algorithm>

namespace zelk {

DeviceTableModel::DeviceTableModel(DeviceController &controller, QObject *parent)
    : QAbstractListModel(parent), m_controller(controller) {
    m_arrivalTimer.setSingleShot(true);
    m_arrivalTimer.setInterval(0);
    connect(&m_arrivalTimer, &QTimer::timeout, this, &DeviceTableModel::insertArrivedDevices);

    auto &devices = controller.devices;
    connect(&devices, &state::ObservableBase::inserted, this,
            [this](qsizetype index, qsizetype) { onInserted(index); });
    connect(&devices, &state::ObservableBase::replaced, this, &DeviceTableModel::onReplaced);
    connect(&devices, &state::ObservableBase::removed, this, &DeviceTableModel::rebuild);
    connect(&devices, &state::ObservableBase::reset, this, &DeviceTableModel::rebuild);
    connect(&controller.selectedCategories, &state::ObservableBase::changed, this, [this] {
        // The filter has to be taken over before the rebuild, because makeEntry() decides from it
        // whether an entry is shown.
        takeCategoryFilter();
        rebuild();
    });

    takeCategoryFilter();
    rebuild();
}

int DeviceTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rowSources.size());
}

QVariant DeviceTableModel::data(const QModelIndex &index, int role) const {
    // Besides an invalid index, this refuses one that belongs to another model or lies beyond the
    // current rows, so the lookups below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries.at(m_rowSources.at(index.row()));
    const Device &device = entry.device;
    switch (role) {
    case Qt::DisplayRole:
    case HostRole:
        return device.host();
    case Qt::AccessibleTextRole:
        return QStringList{device.host(),  entry.modelName, device.mac(),     device.ip(),
                           device.porta(), device.zelkOs(), device.hardware()}
            .join(QStringLiteral(", "));
    case ModelNameRole:
        return entry.modelName;
    case MacRole:
        return device.mac();
    case ZeroMacRole:
        return entry.zeroMac;
    case IpRole:
        return device.ip();
    case IpConflictRole:
        // Answered from the cached set, not from the controller, so that the value changes along
        // with the signals this model sends.
        return m_conflictingIps.contains(device.ip());
    case PortRole:
        return device.porta();
    case FirmwareRole:
        return device.zelkOs();
    case HardwareRole:
        return device.hardware();
    default:
        return {};
    }
}

QHash<int, QByteArray> DeviceTableModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{HostRole, "host"},
                  {ModelNameRole, "nomeModelo"},
                  {MacRole, "mac"},
                  {ZeroMacRole, "hasZeroMac"},
                  {IpRole, "ip"},
                  {IpConflictRole, "hasIpConflict"},
                  {PortRole, "porta"},
                  {FirmwareRole, "zelkOs"},
                  {HardwareRole, "hardware"}});
    return names;
}

// The row must be below rowCount(). The reference points into m_entries and must not be kept
// across a change of the list.
const Device &DeviceTableModel::deviceAt(int row) const {
    return m_entries.at(m_rowSources.at(row)).device;
}

DeviceTableModel::Entry DeviceTableModel::makeEntry(const Device &device) const {
    Entry entry{device, device.nomeModelo(), device.hasZeroMac(), false};
    entry.shown = passesFilter(entry.modelName);
    return entry;
}

bool DeviceTableModel::passesFilter(const QString &modelName) const {
    return !m_filterActive || m_shownModelNames.contains(modelName);
}

void DeviceTableModel::takeCategoryFilter() {
    state::TrackingScope untracked; // reading here must not tie a region being built to the filter
    const QList<QString> &selected = m_controller.selectedCategories.values();
    // The selection alone makes the filter active. If none of the selected categories is known to
    // the catalogue, the name set stays empty and every device is hidden.
    m_filterActive = !selected.isEmpty();
    m_shownModelNames.clear();
    for (const QString &category : selected)
        if (const QSet<QString> *products = ProductCatalogue::instance().productsOf(category))
            m_shownModelNames.unite(*products);
}

void DeviceTableModel::rebuild() {
    state::TrackingScope untracked;
    // The whole source is read below, waiting arrivals included, so a pending timer would find
    // nothing left to insert.
    m_arrivalTimer.stop();
    beginResetModel();
    m_entries.clear();
    m_rowSources.clear();
    m_conflictingIps.clear();
    const QList<Device> &source = m_controller.devices.peek();
    m_entries.reserve(source.size());
    for (const Device &device : source) {
        m_entries.append(makeEntry(device));
        // With three devices of which the second is filtered out, m_entries holds three items and
        // m_rowSources holds 0 and 2.
        if (m_entries.last().shown)
            m_rowSources.append(m_entries.size() - 1);
        // Addresses of hidden devices are recorded too, so the set is already right if a
        // replacement shows such a device later.
        if (m_controller.hasIpConflict(device.ip()))
            m_conflictingIps.insert(device.ip());
    }
    endResetModel();
    updateHasRows();
}

void DeviceTableModel::onInserted(qsizetype index) {
    // With 5 entries mirrored, index 5 is an arrival, while index 2 would shift the positions that
    // m_rowSources refers to.
    if (index < m_entries.size())
        rebuild(); // not an arrival at the end: start over
    else
        scheduleArrivals();
}

void DeviceTableModel::scheduleArrivals() {
    // A running timer needs no restart: the batch reads up to the end of the source when it fires
    // and takes later arrivals along.
    if (!m_arrivalTimer.isActive())
        m_arrivalTimer.start();
}

void DeviceTableModel::insertArrivedDevices() {
    state::TrackingScope untracked;
    // A direct call can come before the timer fires; stopping it spares a second run with nothing
    // to do.
    m_arrivalTimer.stop();
    const QList<Device> &source = m_controller.devices.peek();
    if (m_entries.size() >= source.size())
        return;
    QList<qsizetype> newRows;
    QSet<QString> ips;
    for (qsizetype i = m_entries.size(); i < source.size(); ++i) {
        m_entries.append(makeEntry(source.at(i)));
        ips.insert(source.at(i).ip());
        if (m_entries.last().shown)
            newRows.append(i);
    }
    if (!newRows.isEmpty()) {
        // New positions are larger than those already listed, so appending keeps m_rowSources
        // ascending. With 4 rows shown and 3 to add, rows 4 to 6 are announced.
        const int first = rowCount();
        beginInsertRows({}, first, first + int(newRows.size()) - 1);
        m_rowSources.append(newRows);
        endInsertRows();
    }
    // An arrival can also change the conflict state of an older row with the same address, so
    // addresses are checked and not just the new rows.
    announceConflictChanges(ips);
    updateHasRows();
}

void DeviceTableModel::onReplaced(qsizetype index) {
    if (index >= m_entries.size())
        return; // still waiting to be inserted; it is read then
    state::TrackingScope untracked;
    // Copied before the entry is overwritten: giving up the old address can change the conflict
    // state of other rows that have it.
    const QString oldIp = m_entries.at(index).device.ip();
    const int row = rowOfSource(index);
    m_entries[index] = makeEntry(m_controller.devices.peek().at(index));
    // An entry that was hidden and stays hidden needs no row signal.
    if (row >= 0)
        replaceShownRow(row, m_entries.at(index).shown);
    else if (m_entries.at(index).shown)
        showHiddenEntry(index);
    announceConflictChanges({oldIp, m_entries.at(index).device.ip()});
    updateHasRows();
}

void DeviceTableModel::replaceShownRow(int row, bool stillShown) {
    if (stillShown) {
        Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    beginRemoveRows({}, row, row);
    m_rowSources.removeAt(row);
    endRemoveRows();
}

void DeviceTableModel::showHiddenEntry(qsizetype sourceIndex) {
    // The search finds the place that keeps m_rowSources ascending: with 0, 2 and 5 listed, source
    // 3 becomes row 2 and the old row 2 moves down.
    const auto position = std::lower_bound(m_rowSources.cbegin(), m_rowSources.cend(), sourceIndex);
    const int row = int(position - m_rowSources.cbegin());
    beginInsertRows({}, row, row);
    m_rowSources.insert(row, sourceIndex);
    endInsertRows();
}

int DeviceTableModel::rowOfSource(qsizetype sourceIndex) const {
    // Relies on the ascending order. With 0, 2 and 5 listed, source 5 gives row 2 and source 3,
    // which is hidden, gives -1.
    const auto position = std::lower_bound(m_rowSources.cbegin(), m_rowSources.cend(), sourceIndex);
    if (position == m_rowSources.cend() || *position != sourceIndex)
        return -1;
    return int(position - m_rowSources.cbegin());
}

// Compares the controller's present answer with the cached set for each address. The set is
// updated before the signals go out, so a view that reads IpConflictRole in response gets the new
// value.
void DeviceTableModel::announceConflictChanges(const QSet<QString> &ips) {
    QSet<QString> flipped;
    for (const QString &ip : ips) {
        const bool conflicting = m_controller.hasIpConflict(ip);
        if (conflicting == m_conflictingIps.contains(ip))
            continue;
        if (conflicting)
            m_conflictingIps.insert(ip);
        else
            m_conflictingIps.remove(ip);
        flipped.insert(ip);
    }
    if (flipped.isEmpty())
        return;
    for (int row = 0; row < rowCount(); ++row)
        if (flipped.contains(deviceAt(row).ip()))
            Q_EMIT dataChanged(index(row), index(row), {IpConflictRole});
}

// Runs last on the paths that change rows, so an observer of hasRows already finds the finished
// list.
void DeviceTableModel::updateHasRows() {
    hasRows.set(!m_rowSources.isEmpty());
}

} // namespace zelk
