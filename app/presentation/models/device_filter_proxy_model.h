#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace zelk {

// The category filter of the discovered device table: with no category chosen every device
// passes; otherwise a device passes when its display name belongs to one of the chosen
// categories. A name that is no category adds nothing. The order of the devices is kept.
class DeviceFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DeviceFilterProxyModel(QObject *parent = nullptr);

    void setCategories(const QStringList &categories);
    bool isActive() const { return m_active; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_active = false;
    QSet<QString> m_shownModelNames;
};

} // namespace zelk
