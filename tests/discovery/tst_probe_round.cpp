/*
 * Checks which datagrams a ProbeRound plans, and in what order, for hand-made network cards. Each
 * data row names a routed destination, the index of the card the routes lead out of, the probing
 * cards and the expected sends. The test function builds one round from a row, turns its sends
 * into short strings and compares the two lists whole, so a missing, extra or reordered send
 * fails.
 */
#include "core/data/network/probe_round.h"

#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

Ipv4Interface card(int index, const QString &name, const QString &address, int prefixLength) {
    Ipv4Interface entry;
    entry.index = index;
    entry.name = name;
    entry.address = QHostAddress(address);
    entry.prefixLength = prefixLength;
    const quint32 hostBits = prefixLength == 0 ? ~0U : (1U << (32 - prefixLength)) - 1;
    entry.broadcast = QHostAddress(entry.address.toIPv4Address() | hostBits);
    entry.isUp = true;
    entry.canBroadcast = true;
    return entry;
}

const Ipv4Interface eth0 = card(2, u"eth0"_s, u"10.0.0.5"_s, 24);
// Same index and name as eth0: one card with two addresses appears as two entries.
const Ipv4Interface eth0Second = card(2, u"eth0"_s, u"10.1.0.5"_s, 24);
const Ipv4Interface eth1 = card(3, u"eth1"_s, u"192.168.1.5"_s, 24);
const Ipv4Interface wholeNetwork = card(4, u"wan"_s, u"1.2.3.4"_s, 0);

// "card>destination", "routed>destination" for the routed send.
QStringList sendsOf(const ProbeRound &round) {
    QStringList sends;
    for (const ProbeRound::Send &send : round.sends())
        sends.append((send.card ? send.card->name : u"routed"_s) + u'>' +
                     send.destination.toString());
    return sends;
}

} // namespace

class TestProbeRound : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sendsEachCardAndDestinationOnce_data() {
        QTest::addColumn<QString>("routed");
        QTest::addColumn<int>("routedCard");
        QTest::addColumn<QList<Ipv4Interface>>("cards");
        QTest::addColumn<QStringList>("sends");
        const QString limited = u"255.255.255.255"_s;
        QTest::newRow("the routes lead out of a probing card: no second limited broadcast there")
            << limited << eth0.index << QList{eth0, eth1}
            << QStringList{u"eth0>255.255.255.255"_s, u"eth0>10.0.0.255"_s,
                           u"eth1>255.255.255.255"_s, u"eth1>192.168.1.255"_s};
        // Index 7 matches neither card (2 and 3), so the routed send stays, ahead of the cards'
        // own.
        QTest::newRow("the routes lead out of a card that does not probe")
            << limited << 7 << QList{eth0, eth1}
            << QStringList{u"routed>255.255.255.255"_s, u"eth0>255.255.255.255"_s,
                           u"eth0>10.0.0.255"_s, u"eth1>255.255.255.255"_s,
                           u"eth1>192.168.1.255"_s};
        QTest::newRow("no route: the routed send still goes and fails as before")
            << limited << 0 << QList{eth0}
            << QStringList{u"routed>255.255.255.255"_s, u"eth0>255.255.255.255"_s,
                           u"eth0>10.0.0.255"_s};
        // Both entries have index 2, so the limited broadcast is expected once and each subnet's
        // own broadcast once: three sends, not four.
        QTest::newRow("a card on two subnets")
            << limited << eth0.index << QList{eth0, eth0Second}
            << QStringList{u"eth0>255.255.255.255"_s, u"eth0>10.0.0.255"_s, u"eth0>10.1.0.255"_s};
        QTest::newRow("a subnet whose directed broadcast is the limited one")
            << limited << wholeNetwork.index << QList{wholeNetwork}
            << QStringList{u"wan>255.255.255.255"_s};
        // An empty text makes a null QHostAddress, and the expected list then has no routed entry.
        QTest::newRow("one card chosen: no routed send")
            << QString() << 0 << QList{eth1}
            << QStringList{u"eth1>255.255.255.255"_s, u"eth1>192.168.1.255"_s};
        QTest::newRow("probes aimed at one address go only where the routes lead")
            << u"10.0.0.9"_s << eth0.index << QList<Ipv4Interface>{}
            << QStringList{u"routed>10.0.0.9"_s};
    }

    void sendsEachCardAndDestinationOnce() {
        QFETCH(QString, routed);
        QFETCH(int, routedCard);
        QFETCH(QList<Ipv4Interface>, cards);
        QFETCH(QStringList, sends);
        const ProbeRound round(QHostAddress(routed), routedCard, cards);
        QCOMPARE(sendsOf(round), sends);
        // A card's sends leave from its own address on that subnet.
        for (const ProbeRound::Send &send : round.sends())
            if (send.card && send.destination != QHostAddress(QHostAddress::Broadcast))
                QVERIFY(send.destination.isInSubnet(send.card->address, send.card->prefixLength));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the .moc file has to be included at the
// end.
QTEST_GUILESS_MAIN(TestProbeRound)
#include "tst_probe_round.moc"
