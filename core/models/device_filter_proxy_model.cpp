/*
 * Decides which device rows are shown and in what order, reading the source model through its
 * roles. The setters change the filter state and then invalidate the filter, which makes the base
 * class ask filterAcceptsRow about the rows again; a row has to pass both the categories and the
 * search. Sorting is apart from this and goes through lessThan.
 */
#include "core/models/device_filter_proxy_model.h"

#include "core/models/device_list_model.h"
#include "core/models/device_sort_keys.h"

namespace zelk {

DeviceFilterProxyModel::DeviceFilterProxyModel(const ProductCatalogue &catalogue, QObject *parent)
    : QSortFilterProxyModel(parent), m_catalogue(catalogue) {}

void DeviceFilterProxyModel::setCategories(const QStringList &categories) {
    // Taken from the list, not from the set of names: when no chosen category is known the set
    // stays empty, and the filter must then hide every row instead of showing all.
    m_active = !categories.isEmpty();
    m_shownModelNames.clear();
    for (const QString &category : categories)
        if (const QSet<QString> *products = m_catalogue.productsOf(category))
            m_shownModelNames.unite(*products);
    invalidateRowsFilter();
}

// Compared after trimming, so a space typed at the end does not filter the rows again.
void DeviceFilterProxyModel::setSearchText(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed == m_searchText)
        return;
    m_searchText = trimmed;
    invalidateRowsFilter();
}

bool DeviceFilterProxyModel::filterAcceptsRow(int sourceRow,
                                              const QModelIndex &sourceParent) const {
    // Column 0 is enough, since the roles read here give the same value in any column of the row.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return passesCategories(index) && passesSearch(index);
}

bool DeviceFilterProxyModel::passesCategories(const QModelIndex &index) const {
    return !m_active ||
           m_shownModelNames.contains(index.data(DeviceListModel::ModelNameRole).toString());
}

bool DeviceFilterProxyModel::passesSearch(const QModelIndex &index) const {
    if (m_searchText.isEmpty())
        return true;
    // Each field is searched alone, so a text never matches across the end of one and the start of
    // the next.
    for (const int role : {DeviceListModel::HostRole, DeviceListModel::MacRole,
                           DeviceListModel::IpRole, DeviceListModel::ModelNameRole})
        if (index.data(role).toString().contains(m_searchText, Qt::CaseInsensitive))
            return true;
    return false;
}

bool DeviceFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    const auto text = [](const QModelIndex &index, int role) {
        return index.data(role).toString();
    };
    // Keys are read by role, and the column picks how they compare. Columns without a case of
    // their own sort by host name.
    switch (left.column()) {
    case DeviceListModel::IpColumn:
        return device_sort_keys::addressLess(text(left, DeviceListModel::IpRole),
                                             text(right, DeviceListModel::IpRole));
    case DeviceListModel::PortColumn:
        return device_sort_keys::numberLess(text(left, DeviceListModel::PortRole),
                                            text(right, DeviceListModel::PortRole));
    case DeviceListModel::FirmwareColumn:
        return device_sort_keys::versionLess(text(left, DeviceListModel::FirmwareRole),
                                             text(right, DeviceListModel::FirmwareRole));
    case DeviceListModel::HardwareColumn:
        return device_sort_keys::versionLess(text(left, DeviceListModel::HardwareRole),
                                             text(right, DeviceListModel::HardwareRole));
    case DeviceListModel::MacColumn:
        return device_sort_keys::textLess(text(left, DeviceListModel::MacRole),
                                          text(right, DeviceListModel::MacRole));
    default:
        return device_sort_keys::textLess(text(left, DeviceListModel::HostRole),
                                          text(right, DeviceListModel::HostRole));
    }
}

} // namespace zelk
