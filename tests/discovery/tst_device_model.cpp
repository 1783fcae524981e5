/*
 * Checks how a device's text reply becomes a record and what is then derived from it: validity,
 * product name, picture and web addresses, an unconfigured MAC, a sender outside the card's
 * subnet. Qt Test pairs the slots by name: the one ending in _data fills a table, and its partner
 * runs once per row, fetching the columns by the names given there. Parsing is tried from text and
 * from the datagram's bytes, with and without a cache of lines. The tests share no state but the
 * constant for a missing value.
 */
#include "core/data/catalogue/product_catalogue.h"
#include "core/data/models/device_model.h"

#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

// Reply parsing, the validity test and the values derived from a record.
class TestDeviceModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesReply_data();
    void parsesReply();
    void readsRepliesInARowAsEachAlone();
    void derivesModelValues_data();
    void derivesModelValues();
    void detectsUnconfiguredMac_data();
    void detectsUnconfiguredMac();
    void webUrlAlwaysCarriesThePort();
    void tellsAnAddressOutsideTheReceivingSubnet_data();
    void tellsAnAddressOutsideTheReceivingSubnet();
};

namespace {

// What the parser puts in a field whose line is missing or empty. The derived values treat it like
// an empty text: no model number, no picture, an unconfigured MAC.
const QString absent = QStringLiteral("---");

// Payloads with NUL bytes cannot be written as plain literals.
template <std::size_t N> QString withNuls(const char (&bytes)[N]) {
    // N counts the NUL that ends the literal, so N - 1 keeps the embedded ones and drops that last
    // one: "h\nm\0\0\0" has N = 7 and gives 6 bytes. Without an explicit length the text would
    // stop at its first NUL.
    return QString::fromUtf8(QByteArray(bytes, N - 1));
}

} // namespace

void TestDeviceModel::tellsAnAddressOutsideTheReceivingSubnet_data() {
    QTest::addColumn<QString>("cardAddress");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("subnet");

    QTest::newRow("same /24") << u"192.168.1.10"_s << 24 << u"192.168.1.200"_s << false
                              << u"192.168.1.0/24"_s;
    QTest::newRow("factory address on another /24")
        << u"192.168.1.10"_s << 24 << u"192.168.0.100"_s << true << u"192.168.1.0/24"_s;
    QTest::newRow("inside a /20 across a byte")
        << u"10.1.16.1"_s << 20 << u"10.1.31.254"_s << false << u"10.1.16.0/20"_s;
    QTest::newRow("just past a /20")
        << u"10.1.16.1"_s << 20 << u"10.1.32.1"_s << true << u"10.1.16.0/20"_s;
    QTest::newRow("a /32 card holds only itself")
        << u"10.9.9.9"_s << 32 << u"10.9.9.8"_s << true << u"10.9.9.9/32"_s;
    // An IPv6 sender cannot be compared with an IPv4 subnet, so the answer is false, which here
    // means "no verdict" and not "inside".
    QTest::newRow("an address that is not IPv4 is not judged")
        << u"10.0.0.1"_s << 24 << u"fe80::1"_s << false << u"10.0.0.0/24"_s;
}

void TestDeviceModel::tellsAnAddressOutsideTheReceivingSubnet() {
    QFETCH(QString, cardAddress);
    QFETCH(int, prefix);
    QFETCH(QString, ip);
    QFETCH(bool, outside);
    QFETCH(QString, subnet);
    const ReceivingInterface card(u"eth0"_s, cardAddress, prefix);
    // Two lines are the shortest reply that parses; the sender address is the part that matters
    // here.
    const Device device = DeviceModel::fromPayload(u"h\nAA:BB"_s, ip).withReceivingInterface(card);
    QCOMPARE(device.isOutsideReceivingSubnet(), outside);
    QCOMPARE(card.subnet(), subnet);
    // A reply whose card the system did not name is never flagged.
    QVERIFY(!DeviceModel::fromPayload(u"h\nAA:BB"_s, ip).isOutsideReceivingSubnet());
}

// The rows fix the line order of a reply: host, MAC, hardware, model, firmware, port. The expected
// list has another order, given below. Replies of two, four, five or six lines are read; with one,
// three or seven, no line is used.
void TestDeviceModel::parsesReply_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QStringList>("expected"); // host, mac, ip, modelo, porta, zelkOs, hardware
    QTest::addColumn<bool>("valid");

    const QString mac = QStringLiteral("AA:BB:CC:00:11:22");
    QTest::newRow("two lines, CR LF")
        << u"Host1\r\nAA:BB:CC:00:11:22"_s << u"10.0.0.5"_s
        << QStringList{u"Host1"_s, mac, u"10.0.0.5"_s, absent, u"80"_s, absent, absent} << true;
    QTest::newRow("four lines") << u"h\nm\nrev B\nSW-12"_s << u"10.0.0.6"_s
                                << QStringList{u"h"_s,  u"m"_s, u"10.0.0.6"_s, u"SW-12"_s,
                                               u"80"_s, absent, u"rev B"_s}
                                << true;
    QTest::newRow("five lines") << u"h\nm\nB\n12\n3.1.4"_s << u"10.0.0.7"_s
                                << QStringList{u"h"_s,  u"m"_s,     u"10.0.0.7"_s, u"12"_s,
                                               u"80"_s, u"3.1.4"_s, u"B"_s}
                                << true;
    // The port stays text and is not checked for being a number, so "web" comes through as it was
    // sent.
    QTest::newRow("six lines, port taken as text")
        << u"h\nm\nB\n12\n3.1.4\nweb"_s << u"10.0.0.8"_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.8"_s, u"12"_s, u"web"_s, u"3.1.4"_s, u"B"_s}
        << true;
    // An empty line keeps its place: the model becomes absent, while 3.1 is still the firmware and
    // 8080 still the port.
    QTest::newRow("six lines, empty model line")
        << u"h\nm\nB\n\n3.1\n8080"_s << u"10.0.0.9"_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.9"_s, absent, u"8080"_s, u"3.1"_s, u"B"_s} << true;
    QTest::newRow("lines and sender trimmed")
        << u"  \t h \r\n\t m  \r\n"_s << u" 10.0.0.10 "_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.10"_s, absent, u"80"_s, absent, absent} << true;
    QTest::newRow("trailing line breaks add no line")
        << u"h\nm\n\n\r\n"_s << u"10.0.0.11"_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.11"_s, absent, u"80"_s, absent, absent} << true;
    QTest::newRow("NUL bytes at the end")
        << withNuls("h\nm\0\0\0") << u"10.0.0.12"_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.12"_s, absent, u"80"_s, absent, absent} << true;
    // NUL bytes are dropped wherever they stand, so "Ho\0st" reads as "Host" and the NUL after the
    // last line break does not count as a line.
    QTest::newRow("NUL bytes inside")
        << withNuls("Ho\0st\n\0m\0\n\0") << u"10.0.0.13"_s
        << QStringList{u"Host"_s, u"m"_s, u"10.0.0.13"_s, absent, u"80"_s, absent, absent} << true;
    // Trimming covers Unicode white space too, here a no-break space before the host and an em
    // space after the MAC. The space inside the host name stays.
    QTest::newRow("accented host, any white space trimmed")
        << u"\u00A0C\u00E2mera \u00E9\v\n\fm\u2003\n"_s << u"10.0.0.15"_s
        << QStringList{u"C\u00E2mera \u00E9"_s,
                       u"m"_s,
                       u"10.0.0.15"_s,
                       absent,
                       u"80"_s,
                       absent,
                       absent}
        << true;
    QTest::newRow("vertical tab and form feed trimmed")
        << u"\vh\f\r\n m\v"_s << u"10.0.0.16"_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.16"_s, absent, u"80"_s, absent, absent} << true;
    // Were the empty line dropped, three lines would remain and the reply would be rejected. It
    // stands for an absent hardware value instead, and 12 is the model.
    QTest::newRow("empty line inside counts: four lines")
        << u"h\nm\n\n12"_s << u"10.0.0.14"_s
        << QStringList{u"h"_s, u"m"_s, u"10.0.0.14"_s, u"12"_s, u"80"_s, absent, absent} << true;

    // A reply with an unusable number of lines still yields a record: it keeps the sender's
    // address and the default port 80, and everything else is absent.
    const auto rejected = [](const QString &ip) {
        return QStringList{absent, absent, ip, absent, u"80"_s, absent, absent};
    };
    QTest::newRow("one line") << u"Host1"_s << u"10.0.1.1"_s << rejected(u"10.0.1.1"_s) << false;
    QTest::newRow("three lines") << u"h\nm\nB"_s << u"10.0.1.2"_s << rejected(u"10.0.1.2"_s)
                                 << false;
    QTest::newRow("seven lines") << u"h\nm\nB\n12\n3.1\n80\nx"_s << u"10.0.1.3"_s
                                 << rejected(u"10.0.1.3"_s) << false;
    // Lines end at LF, and a CR before it is trimmed away. With no LF this is one line, hence
    // rejected.
    QTest::newRow("CR alone ends no line")
        << u"Host1\rAA:BB"_s << u"10.0.1.4"_s << rejected(u"10.0.1.4"_s) << false;
    // Parsing and validity are separate: the line count is accepted and the MAC is read, but a
    // record without a host is not a valid reply.
    QTest::newRow("empty first line")
        << u"\nAA:BB:CC:00:11:22"_s << u"10.0.1.5"_s
        << QStringList{absent, u"AA:BB:CC:00:11:22"_s, u"10.0.1.5"_s, absent, u"80"_s, absent,
                       absent}
        << false;
    // If the text were trimmed as a whole before splitting, the blank first line would vanish and
    // AA:BB would be read as the host of a five-line reply.
    QTest::newRow("empty first line shifts no value")
        << u" \r\nAA:BB\nB\n12\n3.1\n80"_s << u"10.0.1.10"_s
        << QStringList{absent, u"AA:BB"_s, u"10.0.1.10"_s, u"12"_s, u"80"_s, u"3.1"_s, u"B"_s}
        << false;
    QTest::newRow("empty payload")
        << QString() << u"10.0.1.6"_s << rejected(u"10.0.1.6"_s) << false;
    QTest::newRow("echoed probe") << u"Discovery: Tem dispositivo zelk na rede?"_s << u"10.0.1.7"_s
                                  << rejected(u"10.0.1.7"_s) << false;
    QTest::newRow("empty second line")
        << u"h\n\nB\n12"_s << u"10.0.1.8"_s
        << QStringList{u"h"_s, absent, u"10.0.1.8"_s, u"12"_s, u"80"_s, absent, u"B"_s} << false;
    // The fields are read as usual, yet the marker makes the reply invalid even in the middle of a
    // host name.
    QTest::newRow("probe marker in the host name")
        << u"x Discovery: y\nm"_s << u"10.0.1.9"_s
        << QStringList{u"x Discovery: y"_s, u"m"_s, u"10.0.1.9"_s, absent, u"80"_s, absent, absent}
        << false;
    // Any host may send replies: each line is cut to a length no device field needs.
    QTest::newRow("host line of 65,000 characters, MAC line of 100")
        << QString(65000, u'H') + u"\n"_s + QString(100, u'M') << u"10.0.1.10"_s
        << QStringList{QString(253, u'H'),
                       QString(64, u'M'),
                       u"10.0.1.10"_s,
                       absent,
                       u"80"_s,
                       absent,
                       absent}
        << true;
    // The limit counts UTF-16 units, not bytes: 253 of these letters take 506 bytes in UTF-8, and
    // all 253 are kept.
    QTest::newRow("long host line of accented letters")
        << QString(300, u'é') + u"\nm"_s << u"10.0.1.11"_s
        << QStringList{QString(253, u'é'), u"m"_s, u"10.0.1.11"_s, absent, u"80"_s, absent, absent}
        << true;
    // The emoji takes two UTF-16 units, the 253rd and the 254th. A plain cut at 253 would leave
    // half a surrogate pair, so the whole character goes and 252 letters remain.
    QTest::newRow("long host line cut before a character outside the BMP")
        << QString(252, u'a') + u"\U0001F600b\nm"_s << u"10.0.1.12"_s
        << QStringList{QString(252, u'a'), u"m"_s, u"10.0.1.12"_s, absent, u"80"_s, absent, absent}
        << true;
    // The first 253 units end in a space, so trimming has to act on the cut text as well; trimming
    // before the cut alone would leave that space at the end.
    QTest::newRow("long host line cut where white space follows")
        << QString(252, u'a') + u"  b\nm"_s << u"10.0.1.13"_s
        << QStringList{QString(252, u'a'), u"m"_s, u"10.0.1.13"_s, absent, u"80"_s, absent, absent}
        << true;
    // Both lines are good, but a record without an address is not valid; the address stays empty
    // and does not turn into the absent mark.
    QTest::newRow("no sender address")
        << u"h\nm"_s << QString()
        << QStringList{u"h"_s, u"m"_s, QString(), absent, u"80"_s, absent, absent} << false;
}

void TestDeviceModel::parsesReply() {
    QFETCH(QString, payload);
    QFETCH(QString, sender);
    QFETCH(QStringList, expected);
    QFETCH(bool, valid);

    // The order must match that of the "expected" column, since the two lists are compared
    // position by position.
    const auto fieldsOf = [](const DeviceModel &device) {
        return QStringList{device.host(), device.mac(),      device.ip(),      device.model(),
                           device.port(), device.firmware(), device.hardware()};
    };
    const DeviceModel device = DeviceModel::fromPayload(payload, sender);
    QCOMPARE(fieldsOf(device), expected);
    QCOMPARE(device.isValidDiscoveryResponse(), valid);

    // Read from the datagram's bytes (plain ASCII or not), the reply is the same; a datagram
    // holding the probe's marker is no reply at all.
    const std::optional<DeviceModel> read = DeviceModel::fromDatagram(payload.toUtf8(), sender);
    // The marker alone decides whether a record comes back. A three-line datagram still gives one,
    // so a caller has to ask isValidDiscoveryResponse() as well.
    QCOMPARE(read.has_value(), !DeviceModel::hasProbeMarker(payload));
    if (read)
        QCOMPARE(fieldsOf(*read), expected);
}

// Replies read one after another share the text of the lines they repeat; each still reads as
// it would alone.
void TestDeviceModel::readsRepliesInARowAsEachAlone() {
    // Neighbouring replies differ in small ways that a careless cache would miss: 3.2.0 against
    // 3.2.00 and 3.2, B against b, an empty hardware line, a reply of two lines, a host that is
    // not ASCII. The last reply repeats the first.
    const QList<QByteArray> replies{
        "host-a\n02:5B:00:00:00:01\nB\n12\n3.2.0\n80",
        "host-b\n02:5B:00:00:00:02\nB\n12\n3.2.0\n80",
        "host-c\n02:5B:00:00:00:03\nB\n13\n3.2.0\n8080",
        "host-d\n02:5B:00:00:00:04\n\n13\n3.2.0\n80",
        "host-e\n02:5B:00:00:00:05",
        "host-f\n02:5B:00:00:00:06\nB\n13\n3.2.00\n80",
        "h\u00f3st\n02:5B:00:00:00:07\nB\n13\n3.2.0\n80",
        "host-g\n02:5B:00:00:00:08\nb\n13\n3.2.0\n80",
        "host-h\n02:5B:00:00:00:09\nB\n13\n3.2\n80",
        "host-a\n02:5B:00:00:00:01\nB\n12\n3.2.0\n80",
    };
    const QString sender = u"10.0.0.2"_s;
    // One cache has to live through the whole loop, since it carries line texts from one reply to
    // the next.
    ReplyLineCache lines;
    QList<DeviceModel> read;
    for (const QByteArray &reply : replies) {
        const std::optional<DeviceModel> device = DeviceModel::fromDatagram(reply, sender, lines);
        QVERIFY(device);
        // The overload without a cache gives the reference value. The check above leaves the test
        // on failure, so the cached result is not dereferenced when empty.
        QCOMPARE(*device, *DeviceModel::fromDatagram(reply, sender));
        read.append(*device);
    }
    // Equal addresses, not just equal text, show that both records use one string buffer. Two
    // separately built strings would compare equal but have different addresses.
    QCOMPARE(read[1].firmware().constData(), read[0].firmware().constData());
    QCOMPARE(read[1].model().constData(), read[0].model().constData());
}

void TestDeviceModel::derivesModelValues_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("cleanModelId");
    QTest::addColumn<QString>("modelName");

    QTest::newRow("known number") << u"12"_s << u"12"_s << u"Zelk Fonte Nobreak 12V 10A"_s;
    // The number is made of the digits found in the model text, and the name is looked up by that
    // number, so SW-12 and 12 name the same product.
    QTest::newRow("digits among letters")
        << u"SW-12"_s << u"12"_s << u"Zelk Fonte Nobreak 12V 10A"_s;
    // Without a match the name falls back to the whole model text, X999, and not to the extracted
    // 999.
    QTest::newRow("number missing from the table") << u"X999"_s << u"999"_s << u"Modelo X999"_s;
    // The number is handled as text; a conversion to an integer would turn 007 into 7.
    QTest::newRow("leading zeros kept, no match") << u"007"_s << u"007"_s << u"Modelo 007"_s;
    QTest::newRow("no digits") << u"ABC"_s << QString() << u"Modelo ABC"_s;
    // QChar::isDigit() would accept these full-width digits, so the extraction has to test for
    // ASCII 0 to 9.
    QTest::newRow("non-ASCII digits are no digits")
        << u"\uFF11\uFF12"_s << QString() << u"Modelo \uFF11\uFF12"_s;
    QTest::newRow("absent") << absent << QString() << u"Modelo Desconhecido"_s;
    QTest::newRow("empty") << QString() << QString() << u"Modelo Desconhecido"_s;
}

void TestDeviceModel::derivesModelValues() {
    QFETCH(QString, model);
    QFETCH(QString, cleanModelId);
    QFETCH(QString, modelName);

    // The record is built directly because the parser turns an empty model line into the absent
    // mark, so the row with an empty model could not come from a reply.
    const Device device(u"h"_s, u"m"_s, u"10.0.0.1"_s, model, u"80"_s, absent, absent);

    QCOMPARE(device.cleanModelId(), cleanModelId);
    QCOMPARE(ProductCatalogue().modelNameOf(device), modelName);
    // The picture address depends on the number alone: X999 has no name in the table but still
    // gets 999.png, while a model without digits gets no address. The host macro must expand to a
    // string literal, as it is joined with its neighbours at compile time.
    const QString expectedImage = cleanModelId.isEmpty()
                                      ? QString()
                                      : u"https://" ZELK_PICTURE_HOST
                                        "/wp-content/uploads/zelk_discovery/devices/"_s +
                                            cleanModelId + u".png";
    QCOMPARE(device.imageUrl(), expectedImage);
}

// A MAC counts as unconfigured when it is empty, absent, made of zeros alone, or equal to the
// factory address. Dashes, colons, spaces and letter case do not matter.
void TestDeviceModel::detectsUnconfiguredMac_data() {
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("zero");

    QTest::newRow("zeros with dashes") << u"00-00-00-00-00-00"_s << true;
    QTest::newRow("zeros without separators") << u"000000000000"_s << true;
    QTest::newRow("zeros with spaces, any length") << u"00 00 0"_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("absent") << absent << true;
    QTest::newRow("factory address, lower case") << u"02:d7:e5:a0:00:00"_s << true;
    QTest::newRow("one past the factory address") << u"02D7E5A00001"_s << false;
    QTest::newRow("configured") << u"AA:BB:CC:00:11:22"_s << false;
    QTest::newRow("dots are no separators") << u"00.00.00"_s << false;
    // The factory address must match as a whole. This row and the next would pass wrongly if one
    // text merely had to start with the other.
    QTest::newRow("part of the factory address") << u"02:D7:E5:A0"_s << false;
    QTest::newRow("the factory address and more") << u"02:D7:E5:A0:00:00:00"_s << false;
    // These characters have the digit value 0 in Unicode, so the comparison must be with the ASCII
    // character and not with the digit value.
    QTest::newRow("full-width zeros are no zeros") << u"\uFF10\uFF10"_s << false;
}

void TestDeviceModel::detectsUnconfiguredMac() {
    QFETCH(QString, mac);
    QFETCH(bool, zero);

    const Device device(u"h"_s, mac, u"10.0.0.1"_s, absent, u"80"_s, absent, absent);
    QCOMPARE(device.hasZeroMac(), zero);
}

void TestDeviceModel::webUrlAlwaysCarriesThePort() {
    // Port 80 comes from the default here and is written out, although http would imply it; the
    // second record takes 8080 from its sixth line.
    const DeviceModel plain = DeviceModel::fromPayload(u"h\nm"_s, u"192.168.0.20"_s);
    QCOMPARE(plain.webUrl(), u"http://192.168.0.20:80"_s);
    const DeviceModel withPort =
        DeviceModel::fromPayload(u"h\nm\nB\n12\n3.1\n8080"_s, u"192.168.0.21"_s);
    QCOMPARE(withPort.webUrl(), u"http://192.168.0.21:8080"_s);
}

// Makes a main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDeviceModel)
#include "tst_device_model.moc"
