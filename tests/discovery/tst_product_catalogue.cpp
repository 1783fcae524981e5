/*
 * Checks the built-in catalogue for consistency: its numbered models, its named categories, and
 * the link between them. The models map a number, kept as text, to a name, while the categories
 * list products by name, so the tests turn that map round to get from a product back to its
 * number. Each test makes its own catalogue and shares no state with the others.
 */
#include "core/data/catalogue/product_catalogue.h"
#include "core/domain/entities/device.h"

#include <QSet>
#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

// The rules the built-in product catalogue must keep.
class TestProductCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelNumbersRunFromOneWithoutGap();
    void categoriesHaveTheirNamesAndSizes();
    void everyCategorisedProductIsAModelNameInOneCategoryOnly();
    void someModelsBelongToNoCategory();
};

void TestProductCatalogue::modelNumbersRunFromOneWithoutGap() {
    const ProductCatalogue catalogue;
    const auto &models = catalogue.models();
    // 67 is a floor, so models can be added without touching this test. The loop runs to the real
    // size: with n entries and every key from "1" to n present, no other key can exist.
    QVERIFY2(models.size() >= 67, qPrintable(u"only %1 models"_s.arg(models.size())));
    for (qsizetype number = 1; number <= models.size(); ++number) {
        const QString key = QString::number(number);
        QVERIFY2(models.contains(key), qPrintable(u"no model "_s + key));
        QVERIFY2(!models.value(key).trimmed().isEmpty(),
                 qPrintable(u"model without name "_s + key));
    }
}

void TestProductCatalogue::categoriesHaveTheirNamesAndSizes() {
    // The order counts, since the categories are compared by position. The sizes add up to 67.
    const QList<QPair<QString, int>> expected{
        {u"Controladores de Carga"_s, 7}, {u"Inversores"_s, 5},
        {u"Filtros de Linha"_s, 5},       {u"PDUs"_s, 10},
        {u"Patch Panel PoE"_s, 8},        {u"Sensores e Monitoramento"_s, 18},
        {u"Fontes de Alimentação"_s, 14},
    };
    const ProductCatalogue catalogue;
    const auto &categories = catalogue.categories();
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of the
    // shorter list.
    QCOMPARE(categories.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(categories.at(i).name, expected.at(i).first);
        QCOMPARE(categories.at(i).products.size(), expected.at(i).second);
    }
}

void TestProductCatalogue::everyCategorisedProductIsAModelNameInOneCategoryOnly() {
    const ProductCatalogue catalogue;
    QHash<QString, QString> numberByName;
    // Should two models share a name, the later insert replaces the earlier number.
    for (auto it = catalogue.models().cbegin(); it != catalogue.models().cend(); ++it)
        numberByName.insert(it.value(), it.key());

    QSet<QString> seen;
    for (const auto &category : catalogue.categories()) {
        for (const QString &product : category.products) {
            // Looked up before the insert, or each product would count as its own duplicate.
            QVERIFY2(!seen.contains(product), qPrintable(product + u" is in two categories"_s));
            seen.insert(product);
            // Spelled exactly as the device table shows the model's name.
            QVERIFY2(numberByName.contains(product), qPrintable(product + u" is no model"_s));
            // The round trip: a device carrying the model's number must be given back the very
            // name the category uses.
            const Device device(u"h"_s, u"m"_s, u"10.0.0.1"_s, numberByName.value(product), u"80"_s,
                                u"---"_s, u"---"_s);
            QCOMPARE(catalogue.modelNameOf(device), product);
        }
    }
}

void TestProductCatalogue::someModelsBelongToNoCategory() {
    const ProductCatalogue catalogue;
    qsizetype categorised = 0;
    for (const auto &category : catalogue.categories())
        categorised += category.products.size();
    // Strictly more: with the 67 categorised products expected above, there must be at least 68
    // models.
    QVERIFY(catalogue.models().size() > categorised);
}

QTEST_GUILESS_MAIN(TestProductCatalogue)
#include "tst_product_catalogue.moc"
