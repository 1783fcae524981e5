/*
 * Checks that a search field whose clear button is created late can't be told apart from one that
 * had it all along, and that focus, typing or a set text each bring the button. A small fixture
 * puts both kinds in one window, so they share style, width and focus policy and differ only in
 * when the button is made. One test types the same text into both and compares their pictures; the
 * other looks for the button right after a single use.
 */
#include "ui/kit/clear_button_on_first_use.h"
#include "ui/kit/form_inputs.h"
#include "ui/theme/current_theme.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

const QString clearName = u"Limpar pesquisa"_s;

using MakeField = std::function<QLineEdit *()>;

// Two fields side by side: one with its named clear button from the start, one that gets it at
// its first use.
struct Fields {
    // Adding the fields to the layout makes them children of this window, so it deletes them and
    // the two pointers below own nothing.
    QWidget window;
    QLineEdit *withButton;
    QLineEdit *onFirstUse;

    Fields(const MakeField &make, Qt::FocusPolicy focus) : withButton(make()), onFirstUse(make()) {
        auto *layout = new QHBoxLayout(&window);
        for (QLineEdit *field : {withButton, onFirstUse}) {
            field->setPlaceholderText(u"Pesquisar por host, MAC, IP ou modelo"_s);
            field->setFixedWidth(320);
            field->setFocusPolicy(focus);
            layout->addWidget(field);
        }
        // The button exists only after this call, so the search for it has to follow.
        withButton->setClearButtonEnabled(true);
        for (QToolButton *button : withButton->findChildren<QToolButton *>()) {
            button->setAccessibleName(clearName);
            if (QAction *action = button->defaultAction()) {
                action->setText(clearName);
                action->setToolTip(clearName);
            }
        }
        ClearButtonOnFirstUse::attach(onFirstUse, clearName);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Compares size hints as well as pixels: with the width fixed, a different natural size would
    // not show in the pictures.
    bool lookAlike() const {
        return withButton->sizeHint() == onFirstUse->sizeHint() &&
               withButton->grab().toImage() == onFirstUse->grab().toImage();
    }
};

// Null for no button and also for more than one, so a button added twice fails the test like a
// missing one.
QToolButton *clearButtonOf(const QLineEdit *field) {
    const QList<QToolButton *> buttons = field->findChildren<QToolButton *>();
    return buttons.size() == 1 ? buttons.first() : nullptr;
}

} // namespace

class TestClearButtonOnFirstUse : public QObject {
    Q_OBJECT

    zelk::CurrentTheme theme;

private Q_SLOTS:
    void initTestCase() { QApplication::setFont(QFont(u"DejaVu Sans"_s)); }

    // The placeholder and the text read the same as in a field that had its button all along.
    void looksLikeAFieldWithItsButton_data() {
        QTest::addColumn<MakeField>("make");
        QTest::addColumn<QString>("typed");
        const MakeField plain = [] { return new QLineEdit; };
        const MakeField themed = [this] {
            return form_inputs::themedLineEdit(theme, u"Pesquisar"_s, {});
        };
        QTest::newRow("plain, unused") << plain << QString();
        QTest::newRow("plain, typed in") << plain << u"sala 10.0.0.1"_s;
        QTest::newRow("themed, unused") << themed << QString();
        QTest::newRow("themed, typed in") << themed << u"sala 10.0.0.1"_s;
    }

    void looksLikeAFieldWithItsButton() {
        QFETCH(MakeField, make);
        QFETCH(QString, typed);
        // Without focus neither field draws a blinking cursor, which could differ between two
        // pictures. The key clicks below still arrive, as QTest sends them straight to the given
        // widget.
        Fields fields(make, Qt::NoFocus);
        if (!typed.isEmpty()) {
            QTest::keyClicks(fields.withButton, typed);
            QTest::keyClicks(fields.onFirstUse, typed);
        }
        // The button fades in with the text.
        QTRY_VERIFY(fields.lookAlike());
    }

    void theButtonComesAtTheFirstUse_data() {
        QTest::addColumn<std::function<void(QLineEdit *)>>("use");
        QTest::newRow("focus") << std::function<void(QLineEdit *)>(
            [](QLineEdit *field) { field->setFocus(Qt::TabFocusReason); });
        QTest::newRow("typing") << std::function<void(QLineEdit *)>(
            [](QLineEdit *field) { QTest::keyClicks(field, u"a"_s); });
        QTest::newRow("text set") << std::function<void(QLineEdit *)>(
            [](QLineEdit *field) { field->setText(u"a"_s); });
    }

    void theButtonComesAtTheFirstUse() {
        QFETCH(std::function<void(QLineEdit *)>, use);
        Fields fields([] { return new QLineEdit; }, Qt::StrongFocus);
        fields.window.activateWindow();
        // A widget gets keyboard focus only in an active window, so the focus row depends on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&fields.window));
        QVERIFY(fields.onFirstUse->findChildren<QToolButton *>().isEmpty());

        use(fields.onFirstUse);
        // Looked up without a retry: the button has to be there as soon as the use returns.
        QToolButton *button = clearButtonOf(fields.onFirstUse);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), clearName);
        QCOMPARE(button->toolTip(), clearName);
        // Zero on all four sides, the default of a QLineEdit: no extra text margin may remain
        // beside the real button.
        QCOMPARE(fields.onFirstUse->textMargins(), QMargins());
    }
};

QTEST_MAIN(TestClearButtonOnFirstUse)
#include "tst_clear_button_on_first_use.moc"
