/*
 * Filters the discovered devices by the chosen categories, which setCategories turns into one set
 * of product names that filterAcceptsRow looks each row up in.
 */
#include "presentation/models/device_filter_proxy_model.h"

#include "data/catalogue/product_catalogue.h"
#include "presentation/models/device_list_model.h"

namespace zelk {

DeviceFilterProxyModel::DeviceFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void DeviceFilterProxyModel::setCategories(const QStringList &categories) {
    // Kept apart from the name set: categories that match no products leave the set empty, and
    // then every row is hidden instead of shown.
    m_active = !categories.isEmpty();
    m_shownModelNames.clear();
    for (const QString &category : categories)
        if (const QSet<QString> *products = ProductCatalogue::instance().productsOf(category))
            m_shownModelNames.unite(*products);
    invalidateRowsFilter();
}

bool DeviceFilterProxyModel::filterAcceptsRow(int sourceRow,
                                              const QModelIndex &sourceParent) const {
    if (!m_active)
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return m_shownModelNames.contains(index.data(DeviceListModel::ModelNameRole).toString());
}

} // namespace zelk
