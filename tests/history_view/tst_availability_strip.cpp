/*
 * Checks how 24 hours of availability are summed up in words, painted and read out. The
 * table-driven test expands compact patterns into slot states and hands the same array to the
 * summary and to the painter, so text and picture are judged from one input. The last test goes
 * the long way round: results recorded in a history store, a view that is given this store, and
 * the description that the view's accessible item gives for a device row. A fixed clock keeps the
 * expected durations independent of the day the test runs.
 */
#include "core/history/history_store.h"
#include "core/models/equipment_group_list_model.h"
#include "core/models/saved_equipment_list_model.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/saved/availability_strip.h"
#include "ui/widgets/saved/saved_devices_view.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using history::SlotState;

namespace {

// "92o4x": 92 states online, then 4 offline; o online, x offline, m mixed, - not checked.
QList<SlotState> slotsOf(const QString &pattern) {
    // Text that does not fit "count, letter" is skipped without an error, so a mistyped pattern
    // gives too few states; the size check in slotsInWordsAndColours catches that.
    QList<SlotState> states;
    static const QRegularExpression run(QStringLiteral("(\\d+)([ox\\-m])"));
    for (const QRegularExpressionMatch &match : run.globalMatch(pattern)) {
        const QChar kind = match.captured(2).at(0);
        const SlotState state = kind == u'o'   ? SlotState::Online
                                : kind == u'x' ? SlotState::Offline
                                : kind == u'm' ? SlotState::Mixed
                                               : SlotState::NotChecked;
        // Appends a whole run at once: "4x" adds a list of four Offline states.
        states.append(QList<SlotState>(match.captured(1).toInt(), state));
    }
    return states;
}

// A difference of up to 2 per channel, alpha included, passes, which leaves room for rounding when
// the painter blends a colour into the image.
bool near(const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

} // namespace

class TestAvailabilityStrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slotsInWordsAndColours_data();
    void slotsInWordsAndColours();
    void statesAreTellableApartInBothThemes();
    void rowDescriptionFollowsTheRecordedResults();
};

void TestAvailabilityStrip::slotsInWordsAndColours_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("words");
    QTest::newRow("all online") << QStringLiteral("96o")
                                << QStringLiteral("Últimas 24 h: 100% online, 0 min offline");
    // A slot stands for 15 minutes, so four offline ones make 1 h, and 92 of 96 slots online is
    // 95.83%.
    QTest::newRow("offline stretch")
        << QStringLiteral("80o4x12o") << QStringLiteral("Últimas 24 h: 95,8% online, 1 h offline");
    // With no slot checked there is nothing to take a percentage of, so the words give none.
    QTest::newRow("not checked") << QStringLiteral("96-")
                                 << QStringLiteral("Últimas 24 h: sem dados");
    // Unchecked slots stay out of the percentage: 48 of the 48 checked ones are online, hence
    // 100%, and the other 48 make 12 h.
    QTest::newRow("checked since noon")
        << QStringLiteral("48-48o")
        << QStringLiteral("Últimas 24 h: 100% online, 0 min offline, 12 h sem verificação");
    // A mixed slot counts as checked but not as online: 47 of 49 is 95.9%, where leaving it out
    // would give 47 of 48, or 97.9%. The 47 unchecked slots are 705 minutes, or 11 h 45 min.
    QTest::newRow("mixed")
        << QStringLiteral("47-47o1m1x")
        << QStringLiteral("Últimas 24 h: 95,9% online, 15 min offline, 15 min com mudanças, "
                          "11 h 45 min sem verificação");
}

// Each slot is painted in its state's colour, at its place, and the same states read in words.
void TestAvailabilityStrip::slotsInWordsAndColours() {
    QFETCH(QString, pattern);
    QFETCH(QString, words);
    const QList<SlotState> states = slotsOf(pattern);
    QCOMPARE(states.size(), history::StripCache::slotCount);
    QCOMPARE(availability_strip::summary(states.data(), int(states.size())), words);

    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        // Two pixels per slot: slot 0 covers columns 0 and 1, slot 95 columns 190 and 191. The
        // samples below take the right-hand column of the pair, in row 4 of 8, where even the thin
        // line has to show.
        QImage image(2 * int(states.size()), 8, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; without this the alpha test on the top row would
        // mean nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        availability_strip::paint(painter, QRectF(image.rect()), states.data(), int(states.size()),
                                  *theme);
        painter.end();
        for (int i = 0; i < states.size(); ++i) {
            const QColor painted = image.pixelColor(2 * i + 1, 4);
            const QColor expected = availability_strip::colour(states.at(i), *theme);
            QVERIFY2(near(painted, expected), qPrintable(QStringLiteral("slot %1: %2, not %3")
                                                             .arg(i)
                                                             .arg(painted.name(QColor::HexArgb),
                                                                  expected.name(QColor::HexArgb))));
            // Not checked is a thin line: the strip's top row stays empty there.
            const bool filledAtTop = image.pixelColor(2 * i + 1, 0).alpha() > 0;
            QCOMPARE(filledAtTop, states.at(i) != SlotState::NotChecked);
        }
    }
}

// The four states never share a colour, in either theme.
void TestAvailabilityStrip::statesAreTellableApartInBothThemes() {
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        QSet<QRgb> colours;
        for (const SlotState state :
             {SlotState::Online, SlotState::Offline, SlotState::Mixed, SlotState::NotChecked})
            colours.insert(availability_strip::colour(state, *theme).rgba());
        // The set drops duplicates, so two states with the same colour would leave three entries.
        QCOMPARE(colours.size(), 4);
    }
}

// A screen reader hears the strip of a device row, as the results recorded make it.
void TestAvailabilityStrip::rowDescriptionFollowsTheRecordedResults() {
    // Declared first and so destroyed last, after the store that keeps its file in this folder.
    QTemporaryDir folder;
    const qint64 now = QDateTime(QDate(2025, 5, 12), QTime(12, 5)).toMSecsSinceEpoch();
    history::HistoryStore::Options options;
    options.path = folder.filePath(QStringLiteral("history.sqlite"));
    // The store sees 12:05 local time whenever the test runs, which fixes where the 24 hours begin
    // and end.
    options.clock = [now] { return now; };
    history::HistoryStore store(options);

    // Groups are top-level rows and devices their children, each with the roles of its own list
    // model. The id "7" is what ties the device row to the results recorded below.
    QStandardItemModel model;
    auto *group = new QStandardItem;
    group->setData(QStringLiteral("Rack"), EquipmentGroupListModel::NameRole);
    group->setData(true, EquipmentGroupListModel::ExpandedRole);
    auto *device = new QStandardItem;
    device->setData(QStringLiteral("7"), SavedEquipmentListModel::IdRole);
    device->setData(QStringLiteral("Fonte"), SavedEquipmentListModel::NameRole);
    device->setData(QStringLiteral("10.0.0.5"), SavedEquipmentListModel::IpRole);
    device->setData(QStringLiteral("80"), SavedEquipmentListModel::PortRole);
    device->setData(true, SavedEquipmentListModel::OnlineRole);
    group->appendRow(device);
    model.appendRow(group);

    CurrentTheme theme;
    SavedDevicesView view(theme, &store);
    view.setModel(&model);
    view.resize(1000, 400);
    view.show();
    // The row is looked up by its position on the screen, so the window has to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QModelIndex row = model.index(0, 0, model.index(0, 0));
    // Queries the accessible item anew at each call, so the second reading cannot return the first
    // one's text. Finding no item gives an empty string, which fails the comparison.
    const auto description = [&view, &row] {
        const QPoint centre = view.viewport()->mapToGlobal(view.visualRect(row).center());
        QAccessibleInterface *item =
            QAccessible::queryAccessibleInterface(&view)->childAt(centre.x(), centre.y());
        return item ? item->text(QAccessible::Description) : QString();
    };
    QCOMPARE(description(), QStringLiteral("Últimas 24 h: sem dados"));

    // Checked every 10 s from 10:00 until now (12:05): online until 11:30, offline since. The
    // strip's states of 15 minutes: six online, three offline (the last one, 12:00, under way).
    const qint64 tenOClock = QDateTime(QDate(2025, 5, 12), QTime(10, 0)).toMSecsSinceEpoch();
    const qint64 halfPastEleven = QDateTime(QDate(2025, 5, 12), QTime(11, 30)).toMSecsSinceEpoch();
    // The check at 11:30:00 is already offline, so the slot that starts there holds failures
    // alone; one success in it would make its results differ.
    for (qint64 at = tenOClock; at <= now; at += 10000)
        store.recordResult(QStringLiteral("7"), at < halfPastEleven, 5.0,
                           QStringLiteral("10.0.0.5"), at);
    // Read without waiting after the last recordResult, so the view has to reflect what the store
    // has just been given. Six of nine slots is 66.67%, cut to 66,6 and not rounded up; the other
    // 87 slots make 21 h 45 min.
    QCOMPARE(description(), QStringLiteral("Últimas 24 h: 66,6% online, 45 min offline, "
                                           "21 h 45 min sem verificação"));
}

QTEST_MAIN(TestAvailabilityStrip)
#include "tst_availability_strip.moc"
