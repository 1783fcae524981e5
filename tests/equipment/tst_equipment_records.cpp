#include "equipment_fixtures.h"
#include "equipment_group.h"
#include "precise_date_time.h"
#include "record_format_error.h"
#include "saved_equipment.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace zelk;
using Json = nlohmann::ordered_json;

namespace {

Json completeEquipment() {
    return Json::parse(
        R"({"id":"e1","customName":"Fonte","host":"ZELK-1","mac":"AA:BB","ip":"10.0.0.5",
        "porta":"8080","zelkOs":"3.1","hardware":"B","modelo":"0042","groupId":"g1",
        "protocol":"https","createdAt":"2024-03-05T14:07:09.123","updatedAt":"2024-03-06T08:00:00.000"})");
}

// The member as it is written back: its text, or "(none)" for JSON null.
QString writtenMember(const SavedEquipment &equipment, const QString &key) {
    const Json value = equipment.toJson().at(key.toStdString());
    return value.is_null() ? QStringLiteral("(none)")
                           : QString::fromStdString(value.get<std::string>());
}

qint64 utcMicros(int year, int month, int day, int hour, int minute, int second, int micros) {
    const QDateTime utc(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
    return utc.toMSecsSinceEpoch() * 1000 + micros;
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

    void readingTable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text; empty removes the key
        QTest::addColumn<bool>("reads");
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
        if (value.isEmpty())
            object.erase(key.toStdString());
        else
            object[key.toStdString()] = Json::parse(value.toStdString());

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
        SavedEquipment::Fields fields = equipment_fixtures::equipment("e1", "AA:BB", "80").fields();
        fields.groupId = groupId;
        fields.customName = QStringLiteral("Nobreak Sala Técnica \"2\"");
        fields.isOnline = true;
        const SavedEquipment original(fields);

        const Json written = original.toJson();
        QStringList keys;
        for (const auto &member : written.items())
            keys << QString::fromStdString(member.key());
        QCOMPARE(keys, QStringList({"id", "customName", "host", "mac", "ip", "porta", "zelkOs",
                                    "hardware", "modelo", "groupId", "protocol", "createdAt",
                                    "updatedAt"}));
        QCOMPARE(written.at("groupId").is_null(), !groupId.has_value());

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
        QTest::newRow("not an object") << R"(["1","Geral"])" << false;
    }

    void groupReading() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        const Json object = Json::parse(text.toStdString());
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(RecordFormatError, EquipmentGroup::fromJson(object));
            return;
        }
        const EquipmentGroup group = EquipmentGroup::fromJson(object);
        QCOMPARE(group, EquipmentGroup("1", "Geral"));
        QCOMPARE(QString::fromStdString(group.toJson().dump()), R"({"id":"1","name":"Geral"})");
    }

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
        QTest::newRow("6 digits with zero microseconds are written as 3")
            << "2024-03-05T14:07:09.120000" << utcMicros(2024, 3, 5, 17, 7, 9, 120000)
            << "2024-03-05T14:07:09.120";
        QTest::newRow("Z is UTC") << "2024-03-05T17:07:09.123Z"
                                  << utcMicros(2024, 3, 5, 17, 7, 9, 123000)
                                  << "2024-03-05T14:07:09.123";
        QTest::newRow("offset with colon")
            << "2024-03-05T19:07:09.000001+02:00" << utcMicros(2024, 3, 5, 17, 7, 9, 1)
            << "2024-03-05T14:07:09.000001";
        QTest::newRow("offset without colon, no fraction")
            << "2024-03-05T23:07:09+0600" << utcMicros(2024, 3, 5, 17, 7, 9, 0)
            << "2024-03-05T14:07:09.000";
        QTest::newRow("space separator, one digit")
            << "2024-03-05 14:07:09.5" << utcMicros(2024, 3, 5, 17, 7, 9, 500000)
            << "2024-03-05T14:07:09.500";
        QTest::newRow("day across midnight in local time")
            << "2024-03-06T01:00:00Z" << utcMicros(2024, 3, 6, 1, 0, 0, 0)
            << "2024-03-05T22:00:00.000";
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
        if (written.isEmpty()) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(parsed->microsecondsSinceEpoch(), utcMicroseconds);
        QCOMPARE(parsed->toLocalIsoString(), written);
    }

    void copyWithAlwaysMovesUpdatedAt() {
        const SavedEquipment original = equipment_fixtures::equipment("e1", "AA:BB", "80");
        const PreciseDateTime before = PreciseDateTime::now();

        const SavedEquipment same = original.copyWith();
        QVERIFY(same.updatedAt() >= before);
        SavedEquipment::Fields expected = original.fields();
        expected.updatedAt = same.updatedAt();
        QCOMPARE(same, SavedEquipment(expected));

        const SavedEquipment changed = original.copyWith({.customName = QStringLiteral("Novo"),
                                                          .groupId = QStringLiteral("g2"),
                                                          .ip = QStringLiteral("10.0.0.9"),
                                                          .isOnline = true,
                                                          .porta = QStringLiteral("8080")});
        expected = original.fields();
        expected.customName = "Novo";
        expected.groupId = "g2";
        expected.ip = "10.0.0.9";
        expected.isOnline = true;
        expected.porta = "8080";
        expected.updatedAt = changed.updatedAt();
        QCOMPARE(changed, SavedEquipment(expected));
        QCOMPARE(changed.createdAt(), original.createdAt());
    }

    void webUrlJoinsTheStoredTexts_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("url");
        QTest::newRow("address and port") << "192.168.1.20"
                                          << "8080"
                                          << "http://192.168.1.20:8080";
        QTest::newRow("typed with a scheme and path") << "http://rack/painel"
                                                      << "80"
                                                      << "http://http://rack/painel:80";
    }

    void webUrlJoinsTheStoredTexts() {
        QFETCH(QString, ip);
        QFETCH(QString, porta);
        QFETCH(QString, url);
        SavedEquipment::Fields fields = equipment_fixtures::equipment("e1", "---", porta).fields();
        fields.ip = ip;
        QCOMPARE(SavedEquipment(fields).webUrl(), url);
    }
};

QTEST_GUILESS_MAIN(TestEquipmentRecords)
#include "tst_equipment_records.moc"
