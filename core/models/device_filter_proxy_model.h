#pragma once

#include "core/data/catalogue/product_catalogue.h"

#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace zelk {

// The filters and the order of the discovered device table. The category filter: with no
// category chosen every device passes; otherwise a device passes when its display name belongs
// to one of the chosen categories (a name that is no category adds nothing). The search text:
// a device passes when its host name, MAC address, IP address or display name contains it,
// whatever the case. Unsorted, the order of first reply is kept; sorted by a column, addresses
// go in numeric order and versions in version order.
class DeviceFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DeviceFilterProxyModel(const ProductCatalogue &catalogue, QObject *parent = nullptr);

    void setCategories(const QStringList &categories);
    bool isActive() const { return m_active; }
    void setSearchText(const QString &text);
    const QString &searchText() const { return m_searchText; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool passesCategories(const QModelIndex &index) const;
    bool passesSearch(const QModelIndex &index) const;

    const ProductCatalogue &m_catalogue;
    bool m_active = false;
    QSet<QString> m_shownModelNames;
    QString m_searchText;
};

} // namespace zelk
