/*
 * Checks that Qt's own dialogs and menus read in Brazilian Portuguese once the translation is
 * installed, and in English, with one warning, when its catalogue cannot be loaded. A test names a
 * Surface; textsOf opens that widget, collects the texts it shows and closes it again, and the
 * test looks for the expected texts among them. The translation has to be installed before the
 * widget is built and kept until its texts are read.
 */
#include "core/system/toolkit_translation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace zelk;

namespace {

enum class Surface { SaveDialog, OpenDialog, TextFieldMenu };

// What a user reads: no mnemonic marker, no shortcut column.
QString shown(const QString &text) {
    // Cuts at the first tab, then drops the ampersands: "&Copy\tCtrl+C" becomes "Copy". A text
    // without a tab is kept whole.
    return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

QStringList fileDialogTexts(QFileDialog::AcceptMode mode, const QString &folder) {
    QFileDialog dialog(nullptr, QString(), folder, QStringLiteral("JSON Backup (*.json)"));
    // A native dialog has no Qt child widgets, so the button and label searches below need Qt's
    // own one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.show();
    QStringList texts;
    for (const QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons())
        texts << shown(button->text());
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << shown(label->text());
    return texts;
}

QStringList textFieldMenuTexts() {
    QLineEdit field(QStringLiteral("192.168.0.10"));
    field.show();
    const QPoint inside(5, 5);
    // The event goes straight to the field, so no real pointer is involved; sendEvent returns once
    // the field has handled it, with the menu already open as the active popup.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, field.mapToGlobal(inside));
    QApplication::sendEvent(&field, &rightClick);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // An empty list makes the caller's search for a text fail, where a null menu would crash the
    // loop.
    if (!menu)
        return {};
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << shown(action->text());
    // Comes after the texts are copied, because the field's menu may be deleted once it closes.
    menu->close();
    return texts;
}

QStringList textsOf(Surface surface, const QString &folder) {
    switch (surface) {
    case Surface::SaveDialog:
        return fileDialogTexts(QFileDialog::AcceptSave, folder);
    case Surface::OpenDialog:
        return fileDialogTexts(QFileDialog::AcceptOpen, folder);
    case Surface::TextFieldMenu:
        return textFieldMenuTexts();
    }
    // Reached only by a value outside the enum.
    return {};
}

} // namespace

// Lets the test table carry a Surface in a QVariant; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Surface)

class TestToolkitTranslation : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

private Q_SLOTS:
    void qtTextsReadInPortuguese_data() {
        QTest::addColumn<Surface>("surface");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("save dialog")
            << Surface::SaveDialog
            << QStringList{QStringLiteral("Salvar"), QStringLiteral("Cancelar"),
                           QStringLiteral("Nome do arquivo:")};
        QTest::newRow("open dialog")
            << Surface::OpenDialog
            << QStringList{QStringLiteral("Abrir"), QStringLiteral("Cancelar"),
                           QStringLiteral("Nome do arquivo:")};
        QTest::newRow("text field menu")
            << Surface::TextFieldMenu
            << QStringList{QStringLiteral("Copiar"), QStringLiteral("Colar")};
    }

    void qtTextsReadInPortuguese() {
        QFETCH(Surface, surface);
        QFETCH(QStringList, expected);
        // Owned by this test: destroying a QTranslator also removes it from the application, so
        // the next row and the English test start untranslated.
        const std::unique_ptr<QTranslator> translation(toolkit_translation::install());
        QVERIFY2(translation,
                 "Qt's Brazilian Portuguese texts are missing (qt6-translations-l10n)");
        const QStringList texts = textsOf(surface, m_folder.path());
        // Other texts on the surface are ignored; a failure prints what was found.
        for (const QString &text : expected)
            QVERIFY2(texts.contains(text), qPrintable(texts.join(QStringLiteral(" | "))));
    }

    void aMissingCatalogueIsOneLineAndQtStaysInEnglish() {
        QTemporaryDir empty;
        // The first report is expected; a second one would fail the test.
        const QRegularExpression report(
            QStringLiteral("^Qt's own texts stay in English: could not load .*qtbase_pt_BR\\.qm$"));
        // Swallows one matching warning, and also fails the test if that warning never comes.
        QTest::ignoreMessage(QtWarningMsg, report);
        QTest::failOnWarning(report);
        QCOMPARE(toolkit_translation::install(empty.path()), nullptr);
        const QStringList texts = textsOf(Surface::TextFieldMenu, m_folder.path());
        QVERIFY2(texts.contains(QStringLiteral("Copy")),
                 qPrintable(texts.join(QStringLiteral(" | "))));
        QVERIFY(texts.contains(QStringLiteral("Paste")));
    }
};

QTEST_MAIN(TestToolkitTranslation)
#include "tst_toolkit_translation.moc"
