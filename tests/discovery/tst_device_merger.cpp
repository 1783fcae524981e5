#include "core/data/catalogue/product_catalogue.h"
#include "core/discovery/device_merger.h"

#include <QTest>

#include <thread>

using namespace zelk;
using namespace Qt::StringLiterals;

// Merging replies by MAC address away from the list: what a batch replaces and adds, the limit,
// and results worked out for a list that has since been emptied.
class TestDeviceMerger : public QObject {
    Q_OBJECT
    const zelk::ProductCatalogue catalogue;

private Q_SLOTS:
    void keepsFirstReplyOrderAndTheNewestAnswer();
    void mergesOnlyTheSameMacText_data();
    void mergesOnlyTheSameMacText();
    void turnsNewDevicesAwayAtTheLimit();
    void restartsAfterTheListIsEmptied();
};

namespace {

Device reply(const QString &host, const QString &mac) {
    return Device(host, mac, u"10.0.0.1"_s, u"12"_s, u"80"_s, u"1.0"_s, u"A"_s);
}

QStringList hosts(const std::vector<std::unique_ptr<DeviceRow>> &rows) {
    QStringList names;
    for (const std::unique_ptr<DeviceRow> &row : rows)
        names.append(row->device.host());
    return names;
}

QStringList replacedHosts(const DeviceMerger::Result &result) {
    QStringList names;
    for (const auto &[row, device] : result.replaced)
        names.append(QString::number(row) + u':' + device.host());
    return names;
}

} // namespace

void TestDeviceMerger::keepsFirstReplyOrderAndTheNewestAnswer() {
    DeviceMerger merger(100, catalogue);
    // A device answering twice in one batch keeps the place of its first answer; replies
    // without a MAC address stay apart.
    const DeviceMerger::Result first =
        merger.merge({reply(u"a1"_s, u"AA"_s), reply(u"b1"_s, u"BB"_s), reply(u"n1"_s, u"---"_s),
                      reply(u"a2"_s, u"AA"_s), reply(u"n2"_s, u"---"_s)});
    QCOMPARE(hosts(first.fresh), QStringList({u"a2"_s, u"b1"_s, u"n1"_s, u"n2"_s}));
    QVERIFY(first.replaced.empty());

    // Known devices replace their rows, in row order, once each with their newest answer; MAC
    // addresses that differ only in case are different devices.
    const DeviceMerger::Result second =
        merger.merge({reply(u"b2"_s, u"BB"_s), reply(u"c1"_s, u"CC"_s), reply(u"a3"_s, u"AA"_s),
                      reply(u"b3"_s, u"BB"_s), reply(u"c2"_s, u"CC"_s), reply(u"x"_s, u"aa"_s)});
    QCOMPARE(replacedHosts(second), QStringList({u"0:a3"_s, u"1:b3"_s}));
    QCOMPARE(hosts(second.fresh), QStringList({u"c2"_s, u"x"_s}));
    QVERIFY(!second.refused);
    QCOMPARE(second.generation, first.generation);
}

void TestDeviceMerger::mergesOnlyTheSameMacText_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameDevice");
    QTest::newRow("same full address") << u"02:5B:00:0A:FF:10"_s << u"02:5B:00:0A:FF:10"_s << true;
    QTest::newRow("same, small letters")
        << u"02:5b:0a:ff:c3:1e"_s << u"02:5b:0a:ff:c3:1e"_s << true;
    QTest::newRow("one digit's case") << u"02:5B:00:0A:FF:10"_s << u"02:5B:00:0a:FF:10"_s << false;
    QTest::newRow("last digit's case") << u"02:5B:00:0A:FF:1E"_s << u"02:5B:00:0A:FF:1e"_s << false;
    QTest::newRow("first digit") << u"02:5B:00:0A:FF:10"_s << u"12:5B:00:0A:FF:10"_s << false;
    QTest::newRow("last digit") << u"02:5B:00:0A:FF:10"_s << u"02:5B:00:0A:FF:11"_s << false;
    QTest::newRow("other separator") << u"02:5B:00:0A:FF:10"_s << u"02-5B-00-0A-FF-10"_s << false;
    QTest::newRow("same, other separator")
        << u"02-5B-00-0A-FF-10"_s << u"02-5B-00-0A-FF-10"_s << true;
    QTest::newRow("not hexadecimal") << u"02:5B:00:0A:FF:1G"_s << u"02:5B:00:0A:FF:10"_s << false;
    QTest::newRow("same, not hexadecimal")
        << u"02:5B:00:0A:FF:1G"_s << u"02:5B:00:0A:FF:1G"_s << true;
}

// Full addresses are merged by a number made from their text; it must tell apart exactly the
// texts that differ.
void TestDeviceMerger::mergesOnlyTheSameMacText() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, sameDevice);
    DeviceMerger merger(10, catalogue);
    merger.merge({reply(u"first"_s, first)});
    const DeviceMerger::Result result = merger.merge({reply(u"second"_s, second)});
    QCOMPARE(replacedHosts(result), sameDevice ? QStringList{u"0:second"_s} : QStringList{});
    QCOMPARE(hosts(result.fresh), sameDevice ? QStringList{} : QStringList{u"second"_s});
}

void TestDeviceMerger::turnsNewDevicesAwayAtTheLimit() {
    DeviceMerger merger(2, catalogue);
    const DeviceMerger::Result full =
        merger.merge({reply(u"a"_s, u"AA"_s), reply(u"b"_s, u"BB"_s), reply(u"c"_s, u"CC"_s)});
    QCOMPARE(hosts(full.fresh), QStringList({u"a"_s, u"b"_s}));
    QVERIFY(full.refused);
    // Known devices are still updated.
    const DeviceMerger::Result update = merger.merge({reply(u"b2"_s, u"BB"_s)});
    QCOMPARE(replacedHosts(update), QStringList({u"1:b2"_s}));
    QVERIFY(!update.refused);
}

void TestDeviceMerger::restartsAfterTheListIsEmptied() {
    DeviceMerger merger(2, catalogue);
    const DeviceMerger::Result before =
        merger.merge({reply(u"a"_s, u"AA"_s), reply(u"f"_s, u"02:5B:00:0A:FF:10"_s)});
    // Emptied from another thread than the one that merges.
    quint64 generation = 0;
    std::thread([&] { generation = merger.restart(); }).join();
    QVERIFY(generation != before.generation);
    const DeviceMerger::Result after =
        merger.merge({reply(u"b"_s, u"BB"_s), reply(u"g"_s, u"02:5B:00:0A:FF:11"_s),
                      reply(u"a"_s, u"AA"_s), reply(u"f"_s, u"02:5B:00:0A:FF:10"_s)});
    QCOMPARE(after.generation, generation);
    QCOMPARE(hosts(after.fresh), QStringList({u"b"_s, u"g"_s}));
    QVERIFY(after.refused);
}

QTEST_GUILESS_MAIN(TestDeviceMerger)
#include "tst_device_merger.moc"
