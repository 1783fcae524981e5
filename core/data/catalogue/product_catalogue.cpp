/*
 * Fills lookup tables from a JSON resource and answers product name queries from them. Loading
 * happens only in the constructor, and the lookups hand out pointers into the tables rather than
 * copies. Categories are held twice: as a list in file order and as sets for membership tests.
 */
#include "core/data/catalogue/product_catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelk {

namespace {
const QString catalogueResource = QStringLiteral(":/data/product_catalogue.json");
}

ProductCatalogue::ProductCatalogue() {
    QFile file(catalogueResource);
    // If the resource does not open, the tables stay empty and modelNameOf can only use its
    // fallbacks.
    if (file.open(QIODevice::ReadOnly))
        load(file.readAll());
}

QString ProductCatalogue::modelNameOf(const Device &device) const {
    if (const QString *name = modelName(device.cleanModelId()))
        return *name;
    // Without a table entry, a model of "X1" gives "Modelo X1"; an empty or placeholder model
    // gives the fixed text.
    if (!device.model().isEmpty() && device.model() != Device::placeholder)
        return u"Modelo " + device.model();
    return QStringLiteral("Modelo Desconhecido");
}

void ProductCatalogue::load(const QByteArray &json) {
    // Malformed JSON or a missing key yields empty objects and arrays, so the loops add nothing.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject models = root.value(u"models").toObject();
    for (auto it = models.begin(); it != models.end(); ++it)
        m_models.insert(it.key(), it.value().toString());

    for (const QJsonValue &entry : root.value(u"categories").toArray()) {
        const QJsonObject object = entry.toObject();
        Category category{object.value(u"name").toString(), {}};
        for (const QJsonValue &product : object.value(u"products").toArray())
            category.products.append(product.toString());
        // Must precede the move below, which takes the contents of category. A repeated name
        // replaces the earlier set here but appears twice in the list.
        m_productsByCategory.insert(
            category.name, QSet<QString>(category.products.cbegin(), category.products.cend()));
        m_categories.append(std::move(category));
    }
}

const QString *ProductCatalogue::modelName(const QString &modelNumber) const {
    const auto it = m_models.constFind(modelNumber);
    return it == m_models.cend() ? nullptr : &it.value();
}

QStringList ProductCatalogue::categoryNames() const {
    QStringList names;
    for (const Category &category : m_categories)
        names.append(category.name);
    return names;
}

const QSet<QString> *ProductCatalogue::productsOf(const QString &category) const {
    const auto it = m_productsByCategory.constFind(category);
    return it == m_productsByCategory.cend() ? nullptr : &it.value();
}

} // namespace zelk
