/*
 * Holds the discovered devices as table rows, each with facts worked out when the row is added or
 * replaced: the model name, the zero MAC and the wrong subnet. IP conflicts and saved groups are
 * not stored but asked for at each read, so whoever changes them has to call
 * announceIpConflictChanged or refreshSavedGroups for the views to notice. Reads enter through
 * data(), which passes them on to the cell text, the accessible texts or the role values. Rows are
 * appended, replaced in place or cleared all at once.
 */
#include "core/models/device_list_model.h"

#include <QStringList>

#include <array>

namespace zelk {

namespace {

// Indexed by column number, so the order must follow the column enum.
constexpr std::array<const char16_t *, DeviceListModel::ColumnCount> headerLabels{
    u"HOST", u"ENDEREÇO MAC", u"ENDEREÇO IP", u"PORTA", u"ZELK OS", u"HARDWARE", u"MAIS",
};

} // namespace

// DeviceListFacts is abstract and held by reference: the object behind it must outlive the model.
DeviceListModel::DeviceListModel(const DeviceListFacts &facts, const ProductCatalogue &catalogue,
                                 QObject *parent)
    : QAbstractTableModel(parent), m_facts(facts), m_catalogue(catalogue) {}

int DeviceListModel::rowCount(const QModelIndex &parent) const {
    // Cells have no children, so a valid parent has no rows; only the root does.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DeviceListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const {
    // Also refuses rows past the end and indexes of another model, so the row lookup below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DeviceRow &row = *m_rows.at(std::size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    case Qt::AccessibleTextRole:
        return accessibleText(row, index.column());
    case Qt::AccessibleDescriptionRole:
        return accessibleDescription(row, index.column());
    default:
        // These roles ignore the column: every cell of a row answers them alike.
        return rowData(row, role);
    }
}

QVariant DeviceListModel::rowData(const DeviceRow &row, int role) const {
    const Device &device = row.device;
    switch (role) {
    case DeviceRole:
        return QVariant::fromValue(device);
    case HostRole:
        return device.host();
    case ModelNameRole:
        return row.modelName;
    case MacRole:
        return device.mac();
    case ZeroMacRole:
        return row.zeroMac;
    case IpRole:
        return device.ip();
    case IpConflictRole:
        return m_facts.hasIpConflict(device.ip());
    case PortRole:
        return device.port();
    case FirmwareRole:
        return device.firmware();
    case HardwareRole:
        return device.hardware();
    case WebUrlRole:
        return device.webUrl();
    case ReceivingInterfaceRole:
        return device.receivedOn().isKnown() ? device.receivedOn().description() : QString();
    case WrongSubnetRole:
        return row.wrongSubnet;
    case WrongSubnetWarningRole:
        return row.wrongSubnet ? wrongSubnetWarning(device) : QString();
    case Qt::ToolTipRole:
        return receivedOnText(device);
    case SavedGroupRole: {
        // No lookup set and a device in no group both give an invalid QVariant, which
        // accessibleDescription tells apart from a group whose name is empty.
        const std::optional<QString> group =
            m_savedGroupLookup ? m_savedGroupLookup(device.mac()) : std::nullopt;
        return group ? QVariant(*group) : QVariant();
    }
    default:
        return {};
    }
}

void DeviceListModel::setSavedGroupLookup(SavedGroupLookup lookup) {
    // The new lookup can change the answer for any row, so all of them are announced.
    m_savedGroupLookup = std::move(lookup);
    refreshSavedGroups();
}

void DeviceListModel::refreshSavedGroups() {
    // With no rows the last index would be row -1, which is not a valid range.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1),
                           {SavedGroupRole});
}

QVariant DeviceListModel::cellText(const DeviceRow &row, int column) const {
    const Device &device = row.device;
    switch (column) {
    case HostColumn:
        return device.host();
    case MacColumn:
        return device.mac();
    case IpColumn:
        return device.ip();
    case PortColumn:
        return device.port();
    case FirmwareColumn:
        return device.firmware();
    case HardwareColumn:
        return device.hardware();
    case ActionsColumn:
        return actionsName;
    default:
        return {};
    }
}

// A screen reader reads the host cell with the model name shown under the host name.
QVariant DeviceListModel::accessibleText(const DeviceRow &row, int column) const {
    // The explicit QString keeps this a plain string even where Qt's string builder makes + return
    // an expression object.
    if (column == HostColumn)
        return QString(row.device.host() + QStringLiteral(", ") + row.modelName);
    return cellText(row, column);
}

QVariant DeviceListModel::accessibleDescription(const DeviceRow &row, int column) const {
    if (column == MacColumn && row.zeroMac)
        return zeroMacWarning;
    // A cell gets one warning: an IP conflict comes before a wrong subnet when both hold.
    if (column == IpColumn && m_facts.hasIpConflict(row.device.ip()))
        return ipConflictWarning;
    if (column == IpColumn && row.wrongSubnet)
        return wrongSubnetWarning(row.device);
    if (column == HostColumn) {
        QStringList parts;
        // Asked through rowData so that the description and SavedGroupRole cannot disagree.
        if (const QVariant group = rowData(row, SavedGroupRole); group.isValid())
            parts.append(savedText(group.toString()));
        if (const QString card = receivedOnText(row.device); !card.isEmpty())
            parts.append(card);
        return parts.join(QStringLiteral(". "));
    }
    return {};
}

QString DeviceListModel::savedText(const QString &groupName) {
    return QStringLiteral("Salvo · ") + groupName;
}

QVariant DeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check also guards the label array; vertical headers and other roles keep Qt's
    // defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf16(headerLabels[section]);
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
    // Starts from Qt's own names, so that the standard roles stay reachable by name. The strings
    // are looked up at run time: renaming one does not fail the build where it is used.
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert({{DeviceRole, "device"},
                  {HostRole, "host"},
                  {ModelNameRole, "nomeModelo"},
                  {MacRole, "mac"},
                  {ZeroMacRole, "hasZeroMac"},
                  {SavedGroupRole, "savedGroup"},
                  {IpRole, "ip"},
                  {IpConflictRole, "hasIpConflict"},
                  {PortRole, "porta"},
                  {FirmwareRole, "zelkOs"},
                  {HardwareRole, "hardware"},
                  {WebUrlRole, "webUrl"},
                  {ReceivingInterfaceRole, "receivingInterface"},
                  {WrongSubnetRole, "isOutsideReceivingSubnet"},
                  {WrongSubnetWarningRole, "wrongSubnetWarning"}});
    return names;
}

// Needs a known receiving interface for its name and subnet; both callers ask only when
// wrongSubnet is set.
QString DeviceListModel::wrongSubnetWarning(const Device &device) {
    const ReceivingInterface &card = device.receivedOn();
    return QStringLiteral("Fora da sub-rede de ") + card.name() + QStringLiteral(" (") +
           card.subnet() + QStringLiteral("): ajuste o IP do computador ou do dispositivo");
}

QString DeviceListModel::receivedOnText(const Device &device) {
    if (!device.receivedOn().isKnown())
        return {};
    return QStringLiteral("Recebido pela interface ") + device.receivedOn().description();
}

// A device of a subnet searched by unicast answers through a router: not on a wrong subnet.
bool DeviceListModel::isOnWrongSubnet(const DeviceRow &row) const {
    // The subnet test is stored apart from the final verdict, so the verdict can be worked out
    // again without repeating that test.
    return row.outsideReceivingSubnet && !m_facts.wasSearchedByUnicast(row.device.ip());
}

// Takes over the rows: the caller's vector keeps its size but holds null pointers afterwards. Only
// wrongSubnet is set here, so the other derived fields must already be filled in.
void DeviceListModel::appendRows(std::vector<std::unique_ptr<DeviceRow>> &rows) {
    if (rows.empty())
        return;
    const int first = rowCount();
    // Qt takes the last row inclusive: 3 rows added to 5 are announced as 5 to 7, before the list
    // grows.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (std::unique_ptr<DeviceRow> &row : rows) {
        row->wrongSubnet = isOnWrongSubnet(*row);
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

// Joins neighbouring rows into one dataChanged: rows 2, 3, 4, 7 give two signals, 2 to 4 and 7.
// Rows in another order are still all announced, only in more signals. Each row number must exist,
// as it is not checked.
void DeviceListModel::replaceDevices(const std::vector<std::pair<int, Device>> &replaced) {
    int rangeStart = -1;
    int rangeEnd = -1;
    const auto announce = [&] {
        if (rangeStart >= 0)
            Q_EMIT dataChanged(index(rangeStart, 0), index(rangeEnd, ColumnCount - 1));
    };
    for (const auto &[row, device] : replaced) {
        DeviceRow &entry = *m_rows[std::size_t(row)];
        // The model name is worked out again only when the model changed.
        if (device.model() != entry.device.model())
            entry.modelName = m_catalogue.modelNameOf(device);
        if (device.mac() != entry.device.mac())
            entry.zeroMac = device.hasZeroMac();
        if (device.ip() != entry.device.ip() || device.receivedOn() != entry.device.receivedOn())
            entry.outsideReceivingSubnet = device.isOutsideReceivingSubnet();
        // Stored only after the comparisons above, which need the old device, and before
        // isOnWrongSubnet, which reads the new address from the entry.
        entry.device = device;
        entry.wrongSubnet = isOnWrongSubnet(entry);
        // The test for a negative start is for row 0 coming first: rangeEnd is then -1, so 0 would
        // look like the next row of a range that was never begun.
        if (row != rangeEnd + 1 || rangeStart < 0) {
            announce();
            rangeStart = row;
        }
        rangeEnd = row;
    }
    // The loop announces a range only when the next one begins, so the last is still waiting here.
    announce();
}

void DeviceListModel::clear() {
    // An empty list sends no reset, which would make views drop their selection and scroll
    // position for nothing.
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// The accessible description goes along with the conflict role, since it is built from the same
// answer: when a conflict ends, a wrong subnet warning it was hiding can appear.
void DeviceListModel::announceIpConflictChanged(const QList<int> &rows) {
    for (const int row : rows)
        Q_EMIT dataChanged(index(row, IpColumn), index(row, IpColumn),
                           {IpConflictRole, Qt::AccessibleDescriptionRole});
}

} // namespace zelk
