/*
 * Tests the search of another subnet in two parts. The parser is driven by a table of texts, each
 * leading either to a first and last address or to the exact error shown to the user. The search
 * itself runs against a fake repository that records the probed addresses, while the tests let the
 * event loop run until the search stops. They check pacing, cancelling and the report of a failure
 * that only comes up after the start.
 */
#include "core/discovery/subnet_search.h"
#include "core/domain/entities/discovery_failure.h"
#include "core/domain/entities/subnet_range.h"
#include "fake_device_repository.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

quint32 ip(const QString &text) {
    return QHostAddress(text).toIPv4Address();
}

} // namespace

// "Procurar em outra rede": which subnets are accepted, and the paced, cancellable unicast.
class TestSubnetSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesTheSubnet_data();
    void parsesTheSubnet();
    void probesEveryAddressPacedAndReportsProgress();
    void cancellingStopsTheProbes();
    void aPortThatCannotBeBoundIsReported();
};

void TestSubnetSearch::parsesTheSubnet_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first"); // empty: refused
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("error");

    // The spaces around the text are ignored and the host part 77 is dropped; the network address
    // .0 and the broadcast .255 are left out of the range.
    QTest::newRow("a /24, host bits cleared")
        << u" 192.168.20.77/24 "_s << u"192.168.20.1"_s << u"192.168.20.254"_s << QString();
    QTest::newRow("the widest, /20")
        << u"10.1.16.0/20"_s << u"10.1.16.1"_s << u"10.1.31.254"_s << QString();
    // With only two addresses, both ends are usable, so nothing is cut off.
    QTest::newRow("a /31 has no network or broadcast address")
        << u"10.0.0.4/31"_s << u"10.0.0.4"_s << u"10.0.0.5"_s << QString();
    QTest::newRow("a single address")
        << u"10.0.0.9/32"_s << u"10.0.0.9"_s << u"10.0.0.9"_s << QString();
    // A /19 holds 8,192 addresses, twice the limit.
    QTest::newRow("too wide") << u"10.0.0.0/19"_s << QString() << QString()
                              << u"Rede grande demais: use um prefixo de /20 a /32 (até 4.096 "
                                 u"endereços)."_s;
    // Gets its own message, apart from the one for a valid prefix that is too wide.
    QTest::newRow("prefix beyond 32")
        << u"10.0.0.0/33"_s << QString() << QString() << u"Prefixo inválido: use de /20 a /32."_s;
    QTest::newRow("no prefix")
        << u"10.0.0.0"_s << QString() << QString()
        << u"Formato inválido: use endereço/prefixo, como 192.168.20.0/24."_s;
    QTest::newRow("not an address") << u"10.0.300.0/24"_s << QString() << QString()
                                    << u"Formato inválido: use endereço/prefixo, como "
                                       u"192.168.20.0/24."_s;
    QTest::newRow("empty")
        << u""_s << QString() << QString()
        << u"Informe a rede no formato endereço/prefixo, como 192.168.20.0/24."_s;
    QTest::newRow("loopback") << u"127.0.0.0/24"_s << QString() << QString()
                              << u"Esta rede não pode conter dispositivos: informe uma rede IPv4 "
                                 u"comum."_s;
    QTest::newRow("multicast") << u"239.1.1.0/24"_s << QString() << QString()
                               << u"Esta rede não pode conter dispositivos: informe uma rede IPv4 "
                                  u"comum."_s;
}

void TestSubnetSearch::parsesTheSubnet() {
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, error);
    const ParsedSubnet parsed = SubnetRange::parse(text);
    QCOMPARE(parsed.error, error);
    // Range and error exclude each other: a range is there exactly when no error is expected.
    QCOMPARE(parsed.range.has_value(), error.isEmpty());
    if (parsed.range) {
        QCOMPARE(parsed.range->first(), ip(first));
        QCOMPARE(parsed.range->last(), ip(last));
    }
}

void TestSubnetSearch::probesEveryAddressPacedAndReportsProgress() {
    FakeDeviceRepository repository;
    // 254 probes at 1,000 a second: spread over about a quarter of a second of ticks.
    SubnetSearch search(repository, 10ms, 1000);
    // Attached before the start so that no progress signal is missed.
    QSignalSpy progress(&search, &SubnetSearch::progressChanged);

    // An empty string means the search was accepted; otherwise the text is the reason for refusing
    // it.
    QCOMPARE(search.start(u"10.9.0.0/24"_s), QString());
    QVERIFY(search.isRunning());
    // The refused second start must not disturb the running search; the address checks below would
    // show it.
    QVERIFY(!search.start(u"10.9.1.0/24"_s).isEmpty()); // one at a time
    QTRY_VERIFY_WITH_TIMEOUT(!search.isRunning(), 10000);

    QCOMPARE(repository.probedAddresses.size(), 254);
    QCOMPARE(repository.probedAddresses.first(), ip(u"10.9.0.1"_s));
    QCOMPARE(repository.probedAddresses.last(), ip(u"10.9.0.254"_s));
    QCOMPARE(search.sent(), 254);
    QCOMPARE(search.total(), 254);
    // Sent over many ticks, never all at once, the count only growing.
    QVERIFY2(progress.size() > 10, qPrintable(QString::number(progress.size())));
    int previous = 0;
    for (const auto &each : progress) {
        QVERIFY(each.at(0).toInt() >= previous);
        previous = each.at(0).toInt();
    }
    // By the second signal the sending must still be under way. The size check above makes this
    // index valid.
    QVERIFY(progress.at(1).at(0).toInt() < 254);
}

void TestSubnetSearch::cancellingStopsTheProbes() {
    FakeDeviceRepository repository;
    SubnetSearch search(repository, 1h, 1000);
    // 4,094 probes at 1,000 a second take about four seconds, which leaves time to cancel after
    // the first ones.
    QCOMPARE(search.start(u"10.9.0.0/20"_s), QString());
    QTRY_VERIFY(search.sent() > 0);
    search.cancel();
    QTRY_VERIFY(!search.isRunning());
    // Counted only once the search has stopped. At this rate the 50 ms wait below would let some
    // 50 more probes through if the sending went on.
    const qsizetype sent = repository.probedAddresses.size();
    QVERIFY(sent < 4094);
    QTest::qWait(50);
    QCOMPARE(repository.probedAddresses.size(), sent);
}

void TestSubnetSearch::aPortThatCannotBeBoundIsReported() {
    FakeDeviceRepository repository;
    repository.failure = std::make_exception_ptr(
        DiscoveryFailure(DiscoveryFailure::Kind::PortInUse, u"outro (PID 7)"_s));
    SubnetSearch search(repository, 10ms, 1000);
    // The start still succeeds: the failure arrives later and is read from problem().
    QCOMPARE(search.start(u"10.9.0.0/30"_s), QString());
    QTRY_VERIFY(!search.isRunning());
    QVERIFY(repository.probedAddresses.isEmpty());
    QCOMPARE(search.problem(), u"A porta UDP 30303 está em uso por outro (PID 7)"_s);
}

QTEST_GUILESS_MAIN(TestSubnetSearch)
#include "tst_subnet_search.moc"
