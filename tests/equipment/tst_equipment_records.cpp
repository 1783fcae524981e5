/*
 * Checks the stored form of devices, groups and instants: which JSON or date text is read, which
 * input is refused and what is written back. The table tests change one part of a complete record,
 * or parse one text, and compare the result with the row. initTestCase fixes the zone at UTC-3,
 * because texts without an offset are local time and the rows state the matching UTC instants. The
 * comparison with Qt swaps in another zone through ZoneSetting, which puts the earlier one back,
 * so later tests still find UTC-3. copyWith and webUrl are checked on records built from the
 * shared fixtures.
 */
#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/precise_date_time.h"
#include "core/domain/entities/record_format_error.h"
#include "core/domain/entities/saved_equipment.h"
#include "core/domain/entities/zone_offsets.h"
#include "equipment_fixtures.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <limits>

using namespace zelk;
using Json = nlohmann::ordered_json;

namespace {

// Each call parses a new object, so a test can change it freely. porta and protocol differ from
// their defaults, 80 and http, so a default seen in a result can only come from the member being
// absent or null.
Json completeEquipment() {
    return Json::parse(
        R"({"id":"e1","customName":"Fonte","host":"ZELK-1","mac":"AA:BB","ip":"10.0.0.5",
        "porta":"8080","zelkOs":"3.1","hardware":"B","modelo":"0042","groupId":"g1",
        "protocol":"https","createdAt":"2024-03-05T14:07:09.123","updatedAt":"2024-03-06T08:00:00.000"})");
}

// The member as it is written back: its text, or "(none)" for JSON null.
QString writtenMember(const SavedEquipment &equipment, const QString &key) {
    // Going through toJson lets the table name a member by its JSON key, with no mapping from keys
    // to accessors. at() throws for a key that is not written, so callers must pass one that is.
    const Json value = equipment.toJson().at(key.toStdString());
    return value.is_null() ? QStringLiteral("(none)")
                           : QString::fromStdString(value.get<std::string>());
}

// QDateTime carries whole seconds here and micros holds the entire fraction: .123 is passed as
// 123000. The fraction is added forwards, which is also right for years before 1970, where the
// count is negative.
qint64 utcMicros(int year, int month, int day, int hour, int minute, int second, int micros) {
    const QDateTime utc(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
    return utc.toMSecsSinceEpoch() * 1000 + micros;
}

// Sets the machine's zone for the life of the object.
class ZoneSetting {
public:
    // The member initialiser saves the old value before the body overwrites it. The destructor
    // also runs when a failed check returns early from the test, so the row's zone does not reach
    // the next test.
    explicit ZoneSetting(const QByteArray &zone) : m_previous(qgetenv("TZ")) { set(zone); }
    ~ZoneSetting() { set(m_previous); }

private:
    // Changing the environment alone is not enough: tzset makes the C library read TZ again.
    static void set(const QByteArray &zone) {
        qputenv("TZ", zone);
        tzset();
    }
    QByteArray m_previous;
};

// Instants from 1900 to 2100 at a stride that falls on every time of day, and around every
// transition of the zone.
QList<qint64> instantsToWrite(const QTimeZone &zone) {
    const QDateTime first(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime last(QDate(2100, 12, 31), QTime(23, 59), QTimeZone::utc());
    // The step is 9 days, 13 hours, 7 minutes and 11.123456 seconds, which gives about 7,700
    // instants over the two centuries. As it is no whole number of milliseconds, the last three
    // digits of the fraction vary too.
    constexpr qint64 stride = ((9 * 24 + 13) * 60 + 7) * 60'000'000LL + 11'123'456;
    QList<qint64> micros;
    for (qint64 t = first.toMSecsSinceEpoch() * 1000; t < last.toMSecsSinceEpoch() * 1000;
         t += stride)
        micros << t;
    for (const QTimeZone::OffsetData &transition : zone.transitions(first, last)) {
        const qint64 at = transition.atUtc.toMSecsSinceEpoch() * 1000;
        // The offsets are one hour, one millisecond and one microsecond before the change, the
        // change itself, one microsecond after and half an hour after. Where clocks go back one
        // hour, the first and the fourth show the same local time, so the repeated hour is covered
        // from both sides.
        for (const qint64 delta : {-3'600'000'000LL, -1000LL, -1LL, 0LL, 1LL, 1'800'000'000LL})
            micros << at + delta;
    }
    return micros;
}

// Qt's own local text of the instant, in the writer's form.
QString qtLocalText(qint64 micros, const QTimeZone &zone) {
    // Division in C++ rounds towards zero, but the milliseconds must round down to leave a
    // remainder from 0 to 999. For -1 the result is -1 millisecond and a remainder of 999; plain
    // division would give 0 and -1.
    const qint64 millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    const int extra = int(micros - millis * 1000);
    QString text = QDateTime::fromMSecsSinceEpoch(millis, zone)
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // A whole millisecond keeps three digits. Otherwise the remainder is padded to three more: 1
    // becomes 001, since .1231 would be a different fraction from .123001.
    if (extra != 0)
        text += QStringLiteral("%1").arg(extra, 3, 10, QLatin1Char('0'));
    return text;
}

} // namespace

class TestEquipmentRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // A zone three hours behind UTC, without daylight saving, so local and UTC differ.
        qputenv("TZ", "<-03>3");
        tzset();
    }

    // The rows fall into three groups: members that have a default or may be missing, an unknown
    // key, and input that must be refused. id, customName, ip, createdAt and updatedAt have no
    // default.
    void readingTable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text; empty removes the key
        QTest::addColumn<bool>("reads");
        // Compared with writtenMember, so "(none)" stands for a JSON null. Empty means there is
        // nothing to compare.
        QTest::addColumn<QString>("expected");

        QTest::newRow("porta absent reads 80") << "porta"
                                               << "" << true << "80";
        QTest::newRow("porta null reads 80") << "porta"
                                             << "null" << true << "80";
        QTest::newRow("protocol absent reads http") << "protocol"
                                                    << "" << true << "http";
        QTest::newRow("host null reads ---") << "host"
                                             << "null" << true << "---";
        QTest::newRow("mac absent reads ---") << "mac"
                                              << "" << true << "---";
        QTest::newRow("zelkOs absent reads ---") << "zelkOs"
                                                 << "" << true << "---";
        QTest::newRow("hardware null reads ---") << "hardware"
                                                 << "null" << true << "---";
        QTest::newRow("modelo absent reads ---") << "modelo"
                                                 << "" << true << "---";
        QTest::newRow("groupId absent reads none") << "groupId"
                                                   << "" << true << "(none)";
        QTest::newRow("groupId null reads none") << "groupId"
                                                 << "null" << true << "(none)";
        // The JSON says true, yet readingTable requires isOnline() to be false after each
        // successful read. The expected text is empty because the member is not written back and
        // writtenMember could not find it.
        QTest::newRow("unknown key is ignored") << "isOnline"
                                                << "true" << true << "";
        QTest::newRow("id absent fails") << "id"
                                         << "" << false << "";
        QTest::newRow("id null fails") << "id"
                                       << "null" << false << "";
        QTest::newRow("customName absent fails") << "customName"
                                                 << "" << false << "";
        QTest::newRow("ip absent fails") << "ip"
                                         << "" << false << "";
        // A number is not turned into text, even when its digits would make a usable value, as
        // with porta 80 below.
        QTest::newRow("ip number fails") << "ip"
                                         << "10" << false << "";
        QTest::newRow("porta number fails") << "porta"
                                            << "80" << false << "";
        QTest::newRow("groupId number fails") << "groupId"
                                              << "7" << false << "";
        QTest::newRow("host boolean fails") << "host"
                                            << "false" << false << "";
        QTest::newRow("protocol object fails") << "protocol"
                                               << "{}" << false << "";
        QTest::newRow("createdAt absent fails") << "createdAt"
                                                << "" << false << "";
        QTest::newRow("updatedAt null fails") << "updatedAt"
                                              << "null" << false << "";
        QTest::newRow("createdAt number fails") << "createdAt"
                                                << "1709647629" << false << "";
        QTest::newRow("createdAt not a date fails") << "createdAt"
                                                    << "\"ontem\"" << false << "";
        // The text has the right shape, but February 2024 has 29 days, so the calendar has to be
        // checked as well as the digits.
        QTest::newRow("createdAt impossible date fails")
            << "createdAt"
            << "\"2024-02-30T10:00:00.000\"" << false << "";
    }

    void readingTable() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, reads);
        QFETCH(QString, expected);
        Json object = completeEquipment();
        // An empty value stands for an absent member, while the text null puts a JSON null in its
        // place. Assigning to a key the object lacks, such as isOnline, adds it.
        if (value.isEmpty())
            object.erase(key.toStdString());
        else
            object[key.toStdString()] = Json::parse(value.toStdString());

        // The JSON is parsed before this point, so the exception has to come from fromJson and be
        // a RecordFormatError. There is no record to look at afterwards.
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(RecordFormatError, SavedEquipment::fromJson(object));
            return;
        }
        const SavedEquipment equipment = SavedEquipment::fromJson(object);
        QCOMPARE(equipment.isOnline(), false);
        if (!expected.isEmpty())
            QCOMPARE(writtenMember(equipment, key), expected);
    }

    void writingKeepsKeyOrderAndEveryFieldButOnline_data() {
        QTest::addColumn<std::optional<QString>>("groupId");
        QTest::newRow("in a group") << std::optional<QString>(QStringLiteral("g1"));
        QTest::newRow("without group") << std::optional<QString>();
    }

    void writingKeepsKeyOrderAndEveryFieldButOnline() {
        QFETCH(std::optional<QString>, groupId);
        // The test edits a copy of the fields and builds the record from it, so the same fields
        // can later serve as the expected value.
        SavedEquipment::Fields fields = equipment_fixtures::equipment("e1", "AA:BB", "80").fields();
        fields.groupId = groupId;
        fields.customName = QStringLiteral("Nobreak Sala Técnica \"2\"");
        // Set to true so that its loss shows: a record read back with true would mean that the
        // online state had been stored.
        fields.isOnline = true;
        const SavedEquipment original(fields);

        const Json written = original.toJson();
        // Json is ordered_json, which keeps the order of insertion, so the list shows the order in
        // which toJson wrote the members. It also shows that no member for the online state is
        // among them.
        QStringList keys;
        for (const auto &member : written.items())
            keys << QString::fromStdString(member.key());
        QCOMPARE(keys, QStringList({"id", "customName", "host", "mac", "ip", "porta", "zelkOs",
                                    "hardware", "modelo", "groupId", "protocol", "createdAt",
                                    "updatedAt"}));
        QCOMPARE(written.at("groupId").is_null(), !groupId.has_value());

        // After writing and reading, the online state is the one field allowed to differ, so it is
        // reset before the comparison. Passing through dump() and parse() also tests the quotes
        // and the accent in the name.
        fields.isOnline = false;
        QCOMPARE(SavedEquipment::fromJson(Json::parse(written.dump())), SavedEquipment(fields));
    }

    void groupReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::newRow("id and name") << R"({"id":"1","name":"Geral","extra":1})" << true;
        QTest::newRow("name absent") << R"({"id":"1"})" << false;
        QTest::newRow("name number") << R"({"id":"1","name":3})" << false;
        QTest::newRow("id null") << R"({"id":null,"name":"Geral"})" << false;
        // Valid JSON of the wrong kind must raise the project's own error and not a type error of
        // the JSON library.
        QTest::newRow("not an object") << R"(["1","Geral"])" << false;
    }

    void groupReading() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        // Each row is valid JSON, so a refusal concerns the group's members and not the syntax.
        const Json object = Json::parse(text.toStdString());
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(RecordFormatError, EquipmentGroup::fromJson(object));
            return;
        }
        const EquipmentGroup group = EquipmentGroup::fromJson(object);
        QCOMPARE(group, EquipmentGroup("1", "Geral"));
        // The member extra of the first row is gone here: unknown members are dropped, not carried
        // along.
        QCOMPARE(QString::fromStdString(group.toJson().dump()), R"({"id":"1","name":"Geral"})");
    }

    // Each readable row gives the text, the instant it means and the text written back. With the
    // zone at UTC-3, 14:07:09 local is 17:07:09 UTC, which is why several rows share that instant.
    void dateTimeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("utcMicroseconds");
        QTest::addColumn<QString>("written"); // empty: not a date-time

        QTest::newRow("local, 3 digits")
            << "2024-03-05T14:07:09.123" << utcMicros(2024, 3, 5, 17, 7, 9, 123000)
            << "2024-03-05T14:07:09.123";
        QTest::newRow("local, 6 digits")
            << "2024-03-05T14:07:09.123456" << utcMicros(2024, 3, 5, 17, 7, 9, 123456)
            << "2024-03-05T14:07:09.123456";
        // The number of digits follows the value and not the text that was read: 120000
        // microseconds are a whole 120 milliseconds.
        QTest::newRow("6 digits with zero microseconds are written as 3")
            << "2024-03-05T14:07:09.120000" << utcMicros(2024, 3, 5, 17, 7, 9, 120000)
            << "2024-03-05T14:07:09.120";
        QTest::newRow("Z is UTC") << "2024-03-05T17:07:09.123Z"
                                  << utcMicros(2024, 3, 5, 17, 7, 9, 123000)
                                  << "2024-03-05T14:07:09.123";
        // 19:07 at +02:00 is 17:07 UTC and 14:07 here. The offset is used to find the instant and
        // is not kept. The single microsecond forces six digits.
        QTest::newRow("offset with colon")
            << "2024-03-05T19:07:09.000001+02:00" << utcMicros(2024, 3, 5, 17, 7, 9, 1)
            << "2024-03-05T14:07:09.000001";
        QTest::newRow("offset without colon, no fraction")
            << "2024-03-05T23:07:09+0600" << utcMicros(2024, 3, 5, 17, 7, 9, 0)
            << "2024-03-05T14:07:09.000";
        // Digits count from the left of the fraction, so .5 is 500000 microseconds and not 5.
        QTest::newRow("space separator, one digit")
            << "2024-03-05 14:07:09.5" << utcMicros(2024, 3, 5, 17, 7, 9, 500000)
            << "2024-03-05T14:07:09.500";
        QTest::newRow("day across midnight in local time")
            << "2024-03-06T01:00:00Z" << utcMicros(2024, 3, 6, 1, 0, 0, 0)
            << "2024-03-05T22:00:00.000";
        // utcMicros takes the local time as if it were UTC, and the three hours added make it the
        // true instant, which already lies in year 10000 in UTC.
        QTest::newRow("last instant of year 9999")
            << "9999-12-31T23:59:59.999999"
            << utcMicros(9999, 12, 31, 23, 59, 59, 999999) + 3 * 3'600'000'000LL
            << "9999-12-31T23:59:59.999999";
        QTest::newRow("first instant of year 1")
            << "0001-01-01T00:00:00" << utcMicros(1, 1, 1, 3, 0, 0, 0) << "0001-01-01T00:00:00.000";
        // The limit applies to the local year and not to the year in the text: 01:00 at +05:00 is
        // 20:00 UTC the day before, or 17:00 here, still in 9999.
        QTest::newRow("a later year text that is year 9999 here")
            << "10000-01-01T01:00:00+05:00" << utcMicros(9999, 12, 31, 20, 0, 0, 0)
            << "9999-12-31T17:00:00.000";
        // The reverse case: 23:00 at -05:00 is 04:00 UTC on the next day, or 01:00 here, so the
        // local year already has five digits although the text has four.
        QTest::newRow("year 10000 here") << "9999-12-31T23:00:00-05:00" << qint64(0) << "";
        QTest::newRow("year 0 here") << "0001-01-01T01:00:00+05:00" << qint64(0) << "";
        QTest::newRow("year 0") << "0000-06-01T00:00:00" << qint64(0) << "";
        QTest::newRow("six-digit year does not wrap") << "100000-01-01T00:00:00" << qint64(0) << "";
        QTest::newRow("expanded year") << "+010000-01-01T00:00:00" << qint64(0) << "";
        QTest::newRow("negative year") << "-0001-01-01T00:00:00" << qint64(0) << "";
        QTest::newRow("offset of 24 hours") << "2024-03-05T14:07:09+24:00" << qint64(0) << "";
        QTest::newRow("month 13") << "2024-13-05T14:07:09" << qint64(0) << "";
        QTest::newRow("hour 25") << "2024-03-05T25:07:09" << qint64(0) << "";
        QTest::newRow("time only") << "14:07:09" << qint64(0) << "";
        QTest::newRow("short offset") << "2024-03-05T14:07:09+2" << qint64(0) << "";
        QTest::newRow("empty") << "" << qint64(0) << "";
    }

    void dateTimeText() {
        QFETCH(QString, text);
        QFETCH(qint64, utcMicroseconds);
        QFETCH(QString, written);
        const std::optional<PreciseDateTime> parsed = PreciseDateTime::parseIso(text);
        // The empty text marks a row that must not parse. The count of 0 cannot serve as the mark,
        // because it is a valid instant, the start of 1970.
        if (written.isEmpty()) {
            QVERIFY(!parsed);
            return;
        }
        // QVERIFY leaves the function on failure, so the optional is not dereferenced when it is
        // empty.
        QVERIFY(parsed);
        QCOMPARE(parsed->microsecondsSinceEpoch(), utcMicroseconds);
        QCOMPARE(parsed->toLocalIsoString(), written);
    }

    void instantWithoutAFourDigitLocalYearIsNotWritten_data() {
        QTest::addColumn<qint64>("utcMicroseconds");
        // The sum is 03:00 UTC on 1 January 10000, which is midnight here: the first local instant
        // past the limit. The next row is 23:00 on the day before year 1 begins.
        QTest::newRow("year 10000") << utcMicros(9999, 12, 31, 23, 0, 0, 0) + 4 * 3'600'000'000LL;
        QTest::newRow("year 0") << utcMicros(1, 1, 1, 2, 0, 0, 0);
        // Some 292,000 years after 1970, the largest count the type can hold.
        QTest::newRow("far beyond") << std::numeric_limits<qint64>::max();
    }

    // Such an instant can be held in a record, and the refusal comes when it has to become text.
    // Setting the field stands outside the checked expression, so an exception from that step
    // would fail the test.
    void instantWithoutAFourDigitLocalYearIsNotWritten() {
        QFETCH(qint64, utcMicroseconds);
        SavedEquipment::Fields fields = equipment_fixtures::equipment("e1", "AA", "80").fields();
        fields.updatedAt = PreciseDateTime::fromMicrosecondsSinceEpoch(utcMicroseconds);
        QVERIFY_THROWS_EXCEPTION(RecordFormatError, SavedEquipment(fields).toJson());
    }

    // The writer against Qt's conversion with the zone's data, in zones whose offsets are not
    // whole hours or were not whole minutes, and every written text read back. The zone is the
    // machine's, set through TZ as a user would.
    void writtenLocalTimeAgreesWithQtAndReadsBack_data() {
        QTest::addColumn<QByteArray>("zone");
        // Kathmandu is 5:45 ahead of UTC, Lord Howe shifts by half an hour in summer, and Monrovia
        // was 44 minutes and 30 seconds behind UTC until 1972.
        for (const char *zone : {"Africa/Monrovia", "America/Sao_Paulo", "Asia/Kathmandu",
                                 "Australia/Lord_Howe", "Pacific/Chatham"})
            QTest::newRow(zone) << QByteArray(zone);
    }

    void writtenLocalTimeAgreesWithQtAndReadsBack() {
        QFETCH(QByteArray, zone);
        // The zone must be set before anything asks for local time and must last until the end of
        // the test, so the object needs a name; a temporary would restore the old zone at once.
        const ZoneSetting setting(zone);
        const QTimeZone timeZone(zone);
        QVERIFY(timeZone.isValid());
        // Confirms that ZoneOffsets has taken up the new TZ. With an earlier zone still in use,
        // the texts below would be compared against the wrong rules.
        QCOMPARE(ZoneOffsets::local().zone().id(), zone);

        // Differences are collected instead of ending the test at the first, so the message can
        // show whether they cluster around a transition.
        QStringList wrong;
        // Example: where clocks go back from 02:00 to 01:00, the text 01:30 belongs to two
        // instants. Reading gives the earlier one, so the later one does not come back as itself
        // and is counted here.
        int readAsEarlierTwin = 0;
        for (const qint64 micros : instantsToWrite(timeZone)) {
            const PreciseDateTime instant = PreciseDateTime::fromMicrosecondsSinceEpoch(micros);
            const QString written = instant.toLocalIsoString();
            const QString expected = qtLocalText(micros, timeZone);
            const std::optional<PreciseDateTime> back = PreciseDateTime::parseIso(written);
            // The checks go from writing to reading: a text that differs from Qt's is reported as
            // that alone, and only a matching one is tested for reading back.
            if (written != expected)
                wrong << QStringLiteral("%1: wrote %2, Qt says %3")
                             .arg(micros)
                             .arg(written, expected);
            else if (!back)
                wrong << QStringLiteral("%1: %2 does not read").arg(micros).arg(written);
            else if (*back != instant) {
                // Clocks turned back show this text twice: it reads as the earlier instant.
                if (*back < instant && back->toLocalIsoString() == written)
                    ++readAsEarlierTwin;
                else
                    wrong << QStringLiteral("%1: %2 reads as %3")
                                 .arg(micros)
                                 .arg(written)
                                 .arg(back->microsecondsSinceEpoch());
            }
        }
        // At most ten differences are printed, since one faulty rule could affect thousands of
        // instants.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(u'\n')));
        qInfo("%d instants written; %d read back as the earlier of two with the same local time",
              int(instantsToWrite(timeZone).size()), readAsEarlierTwin);
    }

    void copyWithAlwaysMovesUpdatedAt() {
        const SavedEquipment original = equipment_fixtures::equipment("e1", "AA:BB", "80");
        // Taken before the copy, so the new updatedAt can be required to be no earlier without
        // knowing its exact value.
        const PreciseDateTime before = PreciseDateTime::now();

        const SavedEquipment same = original.copyWith();
        QVERIFY(same.updatedAt() >= before);
        // The new time is copied into the expected fields, which leaves the comparison to prove
        // that nothing else changed.
        SavedEquipment::Fields expected = original.fields();
        expected.updatedAt = same.updatedAt();
        QCOMPARE(same, SavedEquipment(expected));

        // Designated initialisers must follow the order in which the members are declared, so an
        // added one has to go in its matching place.
        const SavedEquipment changed = original.copyWith({.customName = QStringLiteral("Novo"),
                                                          .groupId = QStringLiteral("g2"),
                                                          .ip = QStringLiteral("10.0.0.9"),
                                                          .isOnline = true,
                                                          .port = QStringLiteral("8080")});
        // Starts again from the original, so each difference from it is one of the assignments
        // below. Any field that copyWith changed without being asked would break the equality.
        expected = original.fields();
        expected.customName = "Novo";
        expected.groupId = "g2";
        expected.ip = "10.0.0.9";
        expected.isOnline = true;
        expected.port = "8080";
        expected.updatedAt = changed.updatedAt();
        QCOMPARE(changed, SavedEquipment(expected));
        QCOMPARE(changed.createdAt(), original.createdAt());
    }

    void webUrlJoinsTheStoredTexts_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("url");
        QTest::newRow("address and port") << "192.168.1.20"
                                          << "8080"
                                          << "http://192.168.1.20:8080";
        // The parts are joined as they stand: the scheme goes in front even when the stored text
        // already has one, and the port follows the path.
        QTest::newRow("typed with a scheme and path") << "http://rack/painel"
                                                      << "80"
                                                      << "http://http://rack/painel:80";
    }

    void webUrlJoinsTheStoredTexts() {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, url);
        // The port passes through the fixture, while ip is set on the fields afterwards.
        SavedEquipment::Fields fields = equipment_fixtures::equipment("e1", "---", port).fields();
        fields.ip = ip;
        QCOMPARE(SavedEquipment(fields).webUrl(), url);
    }
};

QTEST_GUILESS_MAIN(TestEquipmentRecords)
#include "tst_equipment_records.moc"
