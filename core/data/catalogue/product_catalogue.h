#pragma once

#include "core/domain/entities/device.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zelk {

// The maker's product range, read once from the data file compiled into the library: the model
// table (model number as decimal text -> display name) and the product categories of the
// discovery filter, each a list of display names.
class ProductCatalogue {
public:
    struct Category {
        QString name;
        QStringList products;
    };

    // Reads the catalogue compiled into the library.
    ProductCatalogue();

    // The display name of the model with exactly this number, or null.
    const QString *modelName(const QString &modelNumber) const;
    // The device's product name from the model table, or a name made from its `modelo`.
    QString modelNameOf(const Device &device) const;
    const QHash<QString, QString> &models() const { return m_models; }

    const QList<Category> &categories() const { return m_categories; }
    QStringList categoryNames() const;
    // The display names of the category's products, or null for a name that is no category.
    const QSet<QString> *productsOf(const QString &category) const;

private:
    void load(const QByteArray &json);

    QHash<QString, QString> m_models;
    QList<Category> m_categories;
    QHash<QString, QSet<QString>> m_productsByCategory;
};

} // namespace zelk
