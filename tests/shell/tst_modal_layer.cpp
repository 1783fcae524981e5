/*
 * Opens a modal dialog over a shown window, sends it key and focus events, and checks where focus
 * lands, which button is pressed and what a screen reader is told. Each test builds its own Scene:
 * the constructor shows and activates the window, and open() then lays the dialog over it. The
 * field, save and layer pointers are null until open() has run, so it comes before any check that
 * uses them. The focus checks need a platform that lets the window become active.
 */
#include "accessible_elements.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"
#include "ui/theme/current_theme.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zelk;

namespace {

// A window with a control behind where a dialog opens, and a dialog with a field and two buttons.
struct Scene {
    // Members are destroyed in reverse order, so the theme outlives the window and the widgets in
    // it.
    CurrentTheme theme;
    QWidget window;
    QPushButton *behind = new QPushButton(QStringLiteral("Atrás"), &window);
    QPushButton *opener = new QPushButton(QStringLiteral("Abrir"), &window);
    QLineEdit *field = nullptr;
    QPushButton *save = nullptr;
    ModalLayer *layer = nullptr;
    int saves = 0;

    Scene() {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(behind);
        layout->addWidget(opener);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() reports only a widget of the active window, so activation is
        // awaited before the opener takes focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus();
    }

    void open(const QString &title = QStringLiteral("Editar")) {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        field = new QLineEdit;
        field->setAccessibleName(QStringLiteral("Nome"));
        layout->addWidget(field);
        auto *card = new DialogCard(theme, QStringLiteral("edit"), title, content, 300);
        save = new QPushButton(QStringLiteral("Salvar"));
        // The lambda holds the Scene itself, so the Scene has to stay where it is while the button
        // can still be clicked.
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        layer = modal_dialogs::open(opener, card, save);
    }
};

} // namespace

class TestModalLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithFocusOnItsFirstField() {
        Scene scene;
        scene.open();
        QCOMPARE(QApplication::focusWidget(), scene.field);
    }

    void tabAndShiftTabCycleInsideTheDialog() {
        Scene scene;
        scene.open();
        QSet<QWidget *> reached;
        // Eight steps are more than the dialog's three controls, so focus has to wrap round in
        // both directions; a way out at either end would show up in the set.
        for (int step = 0; step < 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        for (int step = 0; step < 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            reached.insert(QApplication::focusWidget());
        }
        QVERIFY(!reached.contains(scene.behind));
        QVERIFY(!reached.contains(scene.opener));
        QVERIFY(reached.contains(scene.save));
        QVERIFY(reached.contains(scene.field));
        QVERIFY(!reached.contains(scene.layer));
    }

    void focusPushedBehindComesBack() {
        Scene scene;
        scene.open();
        // Focus is taken by code here, not by a key; its return may need the event loop, hence the
        // retried check.
        scene.behind->setFocus();
        QTRY_VERIFY(scene.layer->isAncestorOf(QApplication::focusWidget()));
        // Keys that reach a control behind do nothing there.
        QSignalSpy clicked(scene.behind, &QPushButton::clicked);
        // keyClick delivers to the named widget whatever has the focus, and Space would normally
        // click a QPushButton.
        QTest::keyClick(scene.behind, Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);
    }

    void enterInAFieldPressesTheDefaultButton() {
        Scene scene;
        scene.open();
        QTest::keyClicks(scene.field, QStringLiteral("Fonte"));
        QTest::keyClick(scene.field, Qt::Key_Return);
        QCOMPARE(scene.saves, 1);
    }

    void enterOnCancelCancels() {
        Scene scene;
        scene.open();
        QSignalSpy closed(scene.layer, &ModalLayer::closed);
        QPushButton *cancel = nullptr;
        for (auto *button : scene.layer->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Cancelar"))
                cancel = button;
        QVERIFY(cancel);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
        // Enter on a focused button must press that one and not the default button as well.
        QCOMPARE(scene.saves, 0);
    }

    void escapeClosesAndFocusReturnsToTheOpener() {
        Scene scene;
        scene.open();
        // The layer is deleted after closing; the QPointer turns null then, while scene.layer
        // would dangle.
        QPointer<ModalLayer> layer = scene.layer;
        QTest::keyClick(scene.field, Qt::Key_Escape);
        QTRY_VERIFY(!layer);
        QCOMPARE(QApplication::focusWidget(), scene.opener);
    }

    void aScreenReaderSeesAModalDialogNamedByItsTitle() {
        Scene scene;
        scene.open(QStringLiteral("Editar Fonte"));
        const QList<QAccessibleInterface *> dialogs =
            accessibleElements(scene.layer, QAccessible::Dialog);
        QCOMPARE(dialogs.size(), 1);
        QAccessibleInterface *card = dialogs.first();
        QCOMPARE(card->role(), QAccessible::Dialog);
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Editar Fonte"));
        QVERIFY(card->state().modal);
    }

    void titlesAreShownAsPlainText() {
        Scene scene;
        scene.open(QStringLiteral("<b>x</b><img src=y>"));
        // The label is looked up by object name, so that name has to stay as it is.
        auto *title = scene.layer->findChild<QLabel *>(QStringLiteral("dialogTitle"));
        // A QLabel left at its default AutoText would render these tags, yet text() would return
        // the same string; the format is what tells the two apart.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), QStringLiteral("<b>x</b><img src=y>"));
    }
};

QTEST_MAIN(TestModalLayer)
#include "tst_modal_layer.moc"
