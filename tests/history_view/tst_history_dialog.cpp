/*
 * Drives the history dialog as a user would, over a real store filled with a known morning of
 * checks. Before a test, or a row of its data, init records that morning, commits it and moves the
 * clock to noon; cleanup then takes everything down from the dialog to the folder. Most tests open
 * the dialog through openFor, which returns once the report is shown, and then look widgets up by
 * accessible name or label text. The expected figures all follow from the checks recorded in init,
 * so a change there has to be carried through the tests.
 */
#include "core/history/history_store.h"
#include "fake_file_dialog_service.h"
#include "recording_notifier.h"
#include "theme_switch.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/kit/modal_layer.h"
#include "ui/theme/current_theme.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zelk;

namespace {

// init records results for knownId alone; unknownId stands for a device that has no history.
const QString knownId = QStringLiteral("1718000001000");
const QString unknownId = QStringLiteral("1718000002000");
const QString address = QStringLiteral("10.0.0.5");

// Milliseconds since the epoch for a local time on the one day the tests use.
qint64 at(int hour, int minute) {
    return QDateTime(QDate(2025, 5, 12), QTime(hour, minute)).toMSecsSinceEpoch();
}

// Visibility is judged relative to root, so a widget hidden inside it is passed over even if its
// name fits. Gives the first match, or null when there is none.
template <typename T> T *shownNamed(QWidget *root, const QString &name) {
    for (T *widget : root->findChildren<T *>())
        if (widget->accessibleName() == name && widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

// The accessible names that start with prefix, of the widgets shown in root.
QStringList namesStartingWith(QWidget *root, const QString &prefix) {
    // Names come in the order findChildren yields the widgets; the availability test compares that
    // order too.
    QStringList names;
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (widget->accessibleName().startsWith(prefix) && widget->isVisibleTo(root))
            names.append(widget->accessibleName());
    return names;
}

bool showsText(QWidget *root, const QString &text) {
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->text() == text && label->isVisibleTo(root))
            return true;
    return false;
}

} // namespace

class TestHistoryDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function, and around each data row of
    // exportsCsv, so no history carries over.
    void init();
    void cleanup();
    void showsAvailabilityWithTimeNotCheckedApart();
    void listsTheOutagesForAScreenReader();
    void chartFiguresFollowTheChosenSpan();
    void deviceWithoutHistorySaysSo();
    void aHistoryThatCannotBeReadSaysWhy();
    void exportsCsv_data();
    void exportsCsv();
    void keyboardReachesEveryControlAndEscapeCloses();

private:
    // Opens the dialog for the device and waits for its report.
    HistoryDialog *openFor(const QString &id);

    std::unique_ptr<QTemporaryDir> m_folder;
    // Shared with the store's clock function, so a test can move the time the store sees after the
    // store is built.
    std::shared_ptr<qint64> m_clock;
    std::unique_ptr<history::HistoryStore> m_store;
    std::unique_ptr<CurrentTheme> m_theme;
    std::unique_ptr<QWidget> m_window;
    FakeFileDialogService m_fileDialogs;
    RecordingNotifier m_notifier;
    // Turns null by itself when the layer is deleted, for instance after Escape has closed it.
    QPointer<ModalLayer> m_layer;
};

// The device was checked every 10 s from 10:00 to 11:50 on 12 May 2025 and is looked at at
// noon: online until 11:00, offline until 11:20 (one outage of 20 minutes), online until 11:50,
// when the checks stopped. Every connect took 5 ms but one, which took 40 ms.
void TestHistoryDialog::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_clock = std::make_shared<qint64>(at(11, 50));
    history::HistoryStore::Options options;
    options.path = m_folder->filePath(QStringLiteral("history.sqlite"));
    options.commitDelay = std::chrono::milliseconds(10);
    options.clock = [clock = m_clock] { return *clock; };
    m_store = std::make_unique<history::HistoryStore>(options);
    // Both ends are included: 110 minutes at six checks a minute, plus one, is 661 checks.
    for (qint64 t = at(10, 0); t <= at(11, 50); t += 10000) {
        // The check at 11:00:00 is the first to fail and the one at 11:20:00 the first to succeed
        // again, which makes the outage exactly 20 minutes.
        const bool online = t < at(11, 0) || t >= at(11, 20);
        const double connect = t == at(10, 30) ? 40.0 : 5.0;
        // An offline check carries no connect time, so it adds nothing to the measurements the
        // chart counts.
        m_store->recordResult(knownId, online, online ? std::optional(connect) : std::nullopt,
                              address, t);
    }
    // Ends the checked time while the clock still stands at 11:50, so the ten minutes up to noon
    // count as not checked and not as online.
    m_store->recordChecksStopped();
    // Runs the event loop until the store has committed, so the dialog opens on stored results.
    // The clock moves to noon only after this.
    QCoro::waitFor(m_store->committed());
    *m_clock = at(12, 0);

    m_theme = std::make_unique<CurrentTheme>(ThemeMode::Light);
    switchTheme(*m_theme, ThemeMode::Light);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The fakes are plain members that outlive a single test, so a path or message left by an
    // earlier one is cleared here; exportsCsv counts on exactly one message.
    m_fileDialogs.savePath.reset();
    m_notifier.shown.clear();
}

// The order matters: the dialog was given a reference to the store, so layer and window go first,
// and the store goes before the folder that holds its file. The theme stays until the next init
// replaces it, when the window is already gone.
void TestHistoryDialog::cleanup() {
    if (m_layer)
        m_layer->close();
    m_window.reset();
    m_store.reset();
    m_folder.reset();
}

HistoryDialog *TestHistoryDialog::openFor(const QString &id) {
    m_layer = HistoryDialog::open(*m_theme, m_window.get(), {*m_store, m_fileDialogs, m_notifier},
                                  id, QStringLiteral("Fonte Rack 01"));
    auto *dialog = m_layer->findChild<HistoryDialog *>();
    // The spy is attached after open has returned, so this relies on the report arriving later,
    // from the event loop. After 10 seconds without it the result is null, which callers check
    // before using the dialog.
    QSignalSpy shown(dialog, &HistoryDialog::reportShown);
    if (!shown.wait(10000))
        return nullptr;
    return dialog;
}

void TestHistoryDialog::showsAvailabilityWithTimeNotCheckedApart() {
    // Opened directly and not through openFor, which would wait until the loading text had gone.
    m_layer = HistoryDialog::open(*m_theme, m_window.get(), {*m_store, m_fileDialogs, m_notifier},
                                  knownId, QStringLiteral("Fonte Rack 01"));
    QVERIFY(showsText(m_layer, QStringLiteral("Carregando…")));
    QTRY_VERIFY(!showsText(m_layer, QStringLiteral("Carregando…")));

    // Online for 60 + 30 of 110 checked minutes is 81.8%. The unchecked rest of 24 h is 22 h 10
    // min; from a day upwards the minutes are dropped, so 7 days less 1 h 50 min reads 6 d 22 h.
    QCOMPARE(namesStartingWith(m_layer, QStringLiteral("Últim")),
             (QStringList{
                 QStringLiteral("Últimas 24 h: 81,8% online, 20 min offline, 22 h 10 min sem "
                                "verificação"),
                 QStringLiteral("Últimos 7 dias: 81,8% online, 20 min offline, 6 d 22 h sem "
                                "verificação"),
                 QStringLiteral("Últimos 30 dias: 81,8% online, 20 min offline, 29 d 22 h sem "
                                "verificação"),
                 QStringLiteral("Últimos 365 dias: 81,8% online, 20 min offline, 364 d 22 h "
                                "sem verificação"),
             }));
}

void TestHistoryDialog::listsTheOutagesForAScreenReader() {
    HistoryDialog *dialog = openFor(knownId);
    QVERIFY(dialog);
    auto *list = shownNamed<QAbstractItemView>(dialog, QStringLiteral("Quedas no último ano"));
    QVERIFY(list);
    // The 120 failed checks in a row make one outage and not one entry each.
    QCOMPARE(list->model()->rowCount(), 1);
    // The first cell's accessible text speaks for the whole row; the cells are compared one by one
    // below.
    QCOMPARE(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Queda de 20 min, de 12/05/2025 11:00:00 até 12/05/2025 11:20:00, "
                            "em 10.0.0.5"));
    QStringList cells;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        cells.append(list->model()->index(0, column).data().toString());
    QCOMPARE(cells, (QStringList{QStringLiteral("12/05/2025 11:00:00"),
                                 QStringLiteral("12/05/2025 11:20:00"), QStringLiteral("20 min"),
                                 address}));
}

// The chart's figures are text too; choosing another span reads that span.
void TestHistoryDialog::chartFiguresFollowTheChosenSpan() {
    HistoryDialog *dialog = openFor(knownId);
    QVERIFY(dialog);
    // 360 checks succeed before 11:00 and 181 from 11:20 to 11:50, together 541. The mean is (540
    // × 5 + 40) / 541 = 5.06 ms, shown as 5,1.
    const QString day =
        QStringLiteral("Tempo de resposta, últimas 24 h: mínimo 5 ms, média 5,1 ms, "
                       "máximo 40 ms, 541 medições");
    QCOMPARE(namesStartingWith(dialog, QStringLiteral("Tempo de resposta, ")), QStringList{day});

    auto *week = shownNamed<QPushButton>(dialog, QStringLiteral("Período do gráfico: 7 dias"));
    QVERIFY(week);
    // Attached before the click, so the signal cannot slip by unseen.
    QSignalSpy timesShown(dialog, &HistoryDialog::timesShown);
    QTest::mouseClick(week, Qt::LeftButton);
    QVERIFY(timesShown.wait(10000));
    QVERIFY(week->isChecked());
    // All the checks lie within the last 24 hours, so the wider span changes the words for the
    // period and none of the figures.
    QCOMPARE(namesStartingWith(dialog, QStringLiteral("Tempo de resposta, ")),
             QStringList{QString(day).replace(QStringLiteral("últimas 24 h"),
                                              QStringLiteral("últimos 7 dias"))});
}

void TestHistoryDialog::deviceWithoutHistorySaysSo() {
    // An empty history still counts as a report: reportShown arrives, and the message takes the
    // place of the availability figures.
    HistoryDialog *dialog = openFor(unknownId);
    QVERIFY(dialog);
    QVERIFY(showsText(m_layer, QStringLiteral("Sem histórico ainda")));
    QVERIFY(!showsText(m_layer, QStringLiteral("Carregando…")));
    QVERIFY(namesStartingWith(m_layer, QStringLiteral("Últim")).isEmpty());
    QVERIFY(!shownNamed<QPushButton>(m_layer, QStringLiteral("Exportar CSV"))->isEnabled());
}

// A folder where the history file should be: the dialog says that the history cannot be read,
// and why, instead of "Sem histórico ainda".
void TestHistoryDialog::aHistoryThatCannotBeReadSaysWhy() {
    // Replaces the store from init with one whose path is taken by a directory. The dialog must
    // still emit reportShown, or openFor would time out.
    m_store.reset();
    history::HistoryStore::Options options;
    options.path = m_folder->filePath(QStringLiteral("in-the-way/history.sqlite"));
    QVERIFY(QDir().mkpath(options.path));
    m_store = std::make_unique<history::HistoryStore>(options);
    QVERIFY(openFor(knownId));
    QVERIFY(showsText(m_layer, QStringLiteral("Não foi possível ler o histórico")));
    QVERIFY(showsText(m_layer, options.path + QStringLiteral(" é uma pasta, não um arquivo")));
    QVERIFY(!showsText(m_layer, QStringLiteral("Sem histórico ainda")));
}

void TestHistoryDialog::exportsCsv_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("written");
    QTest::newRow("a writable folder") << QStringLiteral("historico.csv") << true;
    // The parent folder is never created, so the file cannot be opened for writing.
    QTest::newRow("a folder that does not exist")
        << QStringLiteral("no-such-folder/historico.csv") << false;
}

void TestHistoryDialog::exportsCsv() {
    QFETCH(QString, fileName);
    QFETCH(bool, written);
    const QString path = m_folder->filePath(fileName);
    // Set before the click, as the fake file dialog has no user to pick a path.
    m_fileDialogs.savePath = path;
    QVERIFY(openFor(knownId));
    auto *exportButton = shownNamed<QPushButton>(m_layer, QStringLiteral("Exportar CSV"));
    QVERIFY(exportButton && exportButton->isEnabled());
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // Polls, since the export may finish after the click has returned. Success and failure both
    // give one message, told apart by isError.
    QTRY_COMPARE(m_notifier.shown.size(), 1);
    QCOMPARE(m_notifier.shown.first().isError, !written);
    QCOMPARE(QFile::exists(path), written);
    if (written) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(address.toUtf8()));
    } else {
        QVERIFY(m_notifier.shown.first().message.contains(path));
    }
}

// Tab goes round the chosen span, the outages, "Exportar CSV" and "Fechar"; within the span
// choice the arrows move and Space chooses, as in a group of radio buttons.
void TestHistoryDialog::keyboardReachesEveryControlAndEscapeCloses() {
    HistoryDialog *dialog = openFor(knownId);
    QVERIFY(dialog);
    QStringList reached;
    // Starts from whichever control has the focus and notes four stops; the names are sorted
    // afterwards, so the starting point does not matter. The span buttons count as one stop, the
    // chosen 24 h.
    for (int step = 0; step < 4; ++step) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        reached.append(focus->accessibleName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    reached.sort();
    QCOMPARE(reached, (QStringList{QStringLiteral("Exportar CSV"), QStringLiteral("Fechar"),
                                   QStringLiteral("Período do gráfico: 24 h"),
                                   QStringLiteral("Quedas no último ano")}));

    // Goes on until the focus is back on the span choice; the comparison above has shown that Tab
    // gets there.
    while (!QApplication::focusWidget()->accessibleName().startsWith(QStringLiteral("Período")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The arrow moves the focus alone; the new span is read when Space chooses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->accessibleName(),
             QStringLiteral("Período do gráfico: 7 dias"));
    QSignalSpy timesShown(dialog, &HistoryDialog::timesShown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(timesShown.wait(10000));
    QCOMPARE(namesStartingWith(dialog, QStringLiteral("Gráfico do tempo de resposta, ")),
             QStringList{QStringLiteral("Gráfico do tempo de resposta, últimos 7 dias")});

    // The spy needs the live layer, so it is made before Escape; closing may take a few turns of
    // the event loop, hence the polling.
    QSignalSpy closed(m_layer.data(), &ModalLayer::closed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(closed.size(), 1);
}

QTEST_MAIN(TestHistoryDialog)
#include "tst_history_dialog.moc"
