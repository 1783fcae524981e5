// The stored equipment list is read with simdjson and written without building JSON values.
// Both must agree with the nlohmann_json forms they stand for: the same records or the same
// error for every text, and the same bytes for every record.
#include "saved_equipment_builder.h"

#include "core/data/datasources/equipment_json_writer.h"
#include "core/data/datasources/equipment_list_reader.h"
#include "core/data/datasources/json_text.h"
#include "core/data/datasources/record_list_text.h"
#include "core/domain/entities/record_format_error.h"
#include "core/domain/entities/record_limits.h"

#include <QTest>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// withMember edits this text by searching it, so its form matters: no white space around colons
// and commas, and no value that contains a comma followed by a quote. Otherwise a member would be
// missed or its value cut short.
const QByteArray record = "{\"id\":\"e1\",\"customName\":\"Fonte\",\"host\":\"ZELK-1\",\"mac\":"
                          "\"AA:BB\",\"ip\":\"10.0.0.5\","
                          "\"porta\":\"8080\",\"zelkOs\":\"3.1\",\"hardware\":\"B\",\"modelo\":"
                          "\"0042\",\"groupId\":\"g1\","
                          "\"protocol\":\"https\",\"createdAt\":\"2024-03-05T14:07:09.123\","
                          "\"updatedAt\":\"2024-03-06T08:00:00.000\"}";

// The record with one member's value replaced (or, with an empty value, left out).
QByteArray withMember(const char *key, const QByteArray &value) {
    // The quotes and the colon are part of the search, so a key matches and not the same word
    // inside a value. The key must be one the record holds, since the positions below are counted
    // from where it is found.
    const QByteArray name = QByteArray("\"") + key + "\":";
    QByteArray text = record;
    const qsizetype start = text.indexOf(name);
    // A value ends at the next comma that is followed by a quote. The last member, updatedAt, has
    // no such comma after it, so its value ends just before the closing brace, at size() - 1.
    const qsizetype end = text.indexOf(",\"", start + 1);
    const qsizetype valueEnd = end < 0 ? text.size() - 1 : end;
    // One comma has to go with a removed member or the text would no longer be JSON. For id, which
    // follows the brace, it is the comma after it; for the others it is the one before, which also
    // suits the last member.
    const bool first = text.at(start - 1) == '{';
    if (value.isEmpty() && first)
        text.remove(start, valueEnd + 1 - start); // with the comma after it
    else if (value.isEmpty())
        text.remove(start - 1, valueEnd - start + 1); // with the comma before it
    else
        text.replace(start + name.size(), valueEnd - start - name.size(), value);
    return text;
}

// Elements go in as raw text, so a row can pass one that is not a valid record. No elements give
// [].
QByteArray list(const QList<QByteArray> &elements) {
    return '[' + elements.join(',') + ']';
}

// What reading the text gives: the records written back, or the error's message.
QString outcome(const std::function<QList<SavedEquipment>()> &read) {
    // Turning records and errors alike into one text lets two readers be compared with a single
    // QCOMPARE. Only RecordFormatError is caught: another exception leaves the function and fails
    // the test.
    try {
        const QList<SavedEquipment> equipments = read();
        QStringList written;
        for (const SavedEquipment &equipment : equipments)
            written << QString::fromStdString(equipment.toJson().dump());
        // dump() escapes line breaks inside texts, so a line break here can only stand between two
        // records. An empty list gives an empty text.
        return written.join(u'\n');
    } catch (const RecordFormatError &error) {
        return QStringLiteral("error: ") + error.message();
    }
}

// The name goes into both customName and host, so its characters are escaped in two members.
// createdAt ends in 456 microseconds and updatedAt on a whole millisecond, which covers the
// six-digit and the three-digit fraction of the date text.
SavedEquipment equipmentNamed(const QString &name, std::optional<QString> groupId) {
    return SavedEquipmentBuilder(QStringLiteral("1718000000001"))
        .customName(name)
        .host(name)
        .ip(QStringLiteral("10.0.0.5"))
        .firmware(QStringLiteral("3.2.7"))
        .hardware(QStringLiteral("HW 2.1"))
        .groupId(std::move(groupId))
        .createdAt(PreciseDateTime::fromMicrosecondsSinceEpoch(1709647629123456LL))
        .updatedAt(PreciseDateTime::fromMicrosecondsSinceEpoch(1709647629123000LL))
        .build();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row, so the two names must be changed together.
class TestEquipmentListText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // POSIX counts the hours to add to local time to reach UTC, so the 3 means UTC-3. Dates
        // without an offset are local, and a fixed zone keeps them independent of the machine.
        // tzset makes the C library take up the new value.
        qputenv("TZ", "<-03>3");
        tzset();
    }

    // No row states the expected records or message, because the reference supplies them. A row
    // marked true must be answered by the simdjson reader, with records or with an error; one
    // marked false may be declined, but an answer still has to match.
    void readingAgreesWithTheReference_data() {
        QTest::addColumn<QByteArray>("text");
        // Whether simdjson answers itself rather than leaving the text to the reference.
        QTest::addColumn<bool>("answered");
        QTest::newRow("empty list") << QByteArray("[]") << true;
        QTest::newRow("white space around and inside") << QByteArray(" \n[ \t]\r\n") << true;
        QTest::newRow("records") << list({record, withMember("id", "\"e2\""),
                                          withMember("groupId", "null")})
                                 << true;
        QTest::newRow("white space between records")
            << QByteArray("[\n  " + record + " ,\n  " + record + "\n]") << true;
        QTest::newRow("defaults for absent members")
            << list({withMember("porta", {}), withMember("host", "null"), withMember("mac", {})})
            << true;
        QTest::newRow("escapes and characters outside the BMP")
            << list({withMember(
                   "customName",
                   "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u0000\\u00e9\\u20AC\\ud83d\\ude00 é 😀\"")})
            << true;
        QTest::newRow("a member met twice counts with its last value")
            << list({withMember("ip", "\"1.1.1.1\",\"ip\":\"2.2.2.2\"")}) << true;
        QTest::newRow("a member met twice, the last one null")
            << list({withMember("host", "\"x\",\"host\":null")}) << true;
        QTest::newRow("members in another order")
            << QByteArray(
                   "[{\"updatedAt\":\"2024-03-06T08:00:00.000\",\"ip\":\"1.2.3.4\","
                   "\"customName\":\"x\",\"createdAt\":\"2024-03-05T14:07:09\",\"id\":\"e\"}]")
            << true;
        // The reader has to step over a nested list, an object, a number with an exponent and a
        // null without losing its place among the known members.
        QTest::newRow("unknown members of every kind")
            << list({withMember("protocol", "\"http\",\"extra\":[1,{\"a\":-0.5e3}],\"n\":null")})
            << true;
        QTest::newRow("an escaped key")
            << list({withMember("id", {}).replace("{", "{\"\\u0069d\":\"e\",")}) << true;
        // The sound record before the faulty one shows that an error replaces the whole list:
        // records already read are not returned.
        QTest::newRow("a required member absent") << list({record, withMember("ip", {})}) << true;
        QTest::newRow("a required member null") << list({withMember("customName", "null")}) << true;
        QTest::newRow("a number for a text") << list({withMember("porta", "80")}) << true;
        QTest::newRow("a boolean for a text") << list({withMember("host", "true")}) << true;
        QTest::newRow("an object for a text") << list({withMember("protocol", "{}")}) << true;
        // Both id and updatedAt hold numbers here, so the message shows which member was checked
        // first.
        QTest::newRow("two members at fault: the first in order names the error")
            << list({withMember("updatedAt", "1").replace("\"id\":\"e1\"", "\"id\":2")}) << true;
        QTest::newRow("not a date") << list({withMember("createdAt", "\"ontem\"")}) << true;
        QTest::newRow("an element that is no object") << QByteArray("[1]") << true;
        // The first record lacks ip and the text breaks off its syntax only at the end. A reader
        // that goes record by record can meet the missing member first, so an answer is compared
        // with the reference too.
        QTest::newRow("a record error before a syntax error")
            << QByteArray("[" + withMember("ip", {}) + "," + record + ",{]") << false;
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << false;
        QTest::newRow("truncated") << record.left(40) << false;
        QTest::newRow("an object, not a list") << record << false;
        QTest::newRow("a text, not a list") << QByteArray("\"[]\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("empty text") << QByteArray() << false;
        QTest::newRow("an empty element") << QByteArray("[" + record + ",,]") << false;
        QTest::newRow("a trailing comma") << QByteArray("[" + record + ",]") << false;
        QTest::newRow("a leading comma") << QByteArray("[," + record + "]") << false;
        QTest::newRow("only a comma") << QByteArray("[,]") << false;
        QTest::newRow("two lists") << QByteArray("[][]") << false;
        QTest::newRow("text after the list") << QByteArray("[] x") << false;
        QTest::newRow("closed by a brace") << QByteArray("[1}") << false;
        QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF[]") << false;
        // This row and the next fix the boundary: maxNesting brackets must be answered, one more
        // may be left to the reference.
        QTest::newRow("nested one level too deep") << QByteArray(json_text::maxNesting + 1, '[') +
                                                          QByteArray(json_text::maxNesting + 1, ']')
                                                   << false;
        QTest::newRow("nested as deep as allowed")
            << QByteArray(json_text::maxNesting, '[') + QByteArray(json_text::maxNesting, ']')
            << true;
        // The depth inside skipped members counts as well. The list and the record add two levels
        // to the 100 brackets.
        QTest::newRow("nested far too deep inside a record")
            << list({withMember("host",
                                "\"x\",\"deep\":" + QByteArray(100, '[') + QByteArray(100, ']'))})
            << false;
        // The largest double is about 1.8e308, so 1e400 has no finite value, even though the
        // member is unknown and its value unused.
        QTest::newRow("a number beyond a double")
            << list({withMember("protocol", "\"http\",\"extra\":1e400")}) << false;
        QTest::newRow("an integer beyond 64 bits, which only nlohmann_json reads")
            << list({withMember("protocol", "\"http\",\"extra\":123456789012345678901234567890")})
            << false;
        // 0xE9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence that the closing quote
        // cannot continue.
        QTest::newRow("bytes that are not UTF-8")
            << list({withMember("customName", "\"caf\xE9\"")}) << false;
        // The bytes C0 AF would decode to a slash, which UTF-8 allows only as the single byte 2F.
        QTest::newRow("an overlong UTF-8 form")
            << list({withMember("customName", "\"\xC0\xAF\"")}) << false;
        QTest::newRow("a surrogate written as UTF-8")
            << list({withMember("customName", "\"\xED\xA0\x80\"")}) << false;
        QTest::newRow("a lone high surrogate")
            << list({withMember("customName", "\"\\ud83d\"")}) << false;
        QTest::newRow("a lone low surrogate")
            << list({withMember("customName", "\"\\ude00x\"")}) << false;
        QTest::newRow("a high surrogate before another escape")
            << list({withMember("customName", "\"\\ud83d\\n\"")}) << false;
        QTest::newRow("a control character in a text")
            << list({withMember("customName", "\"a\tb\"")}) << false;
        QTest::newRow("an unknown escape")
            << list({withMember("customName", "\"\\x41\"")}) << false;
        QTest::newRow("a short unicode escape")
            << list({withMember("customName", "\"\\u12\"")}) << false;
        QTest::newRow("a key that is not text") << QByteArray("[{1:2}]") << false;
        QTest::newRow("a number with a leading zero")
            << list({withMember("protocol", "\"http\",\"n\":01")}) << false;
        QTest::newRow("a literal cut short") << list({withMember("host", "nul")}) << false;
    }

    void readingAgreesWithTheReference() {
        QFETCH(QByteArray, text);
        QFETCH(bool, answered);
        const std::string_view view(text.constData(), std::size_t(text.size()));
        bool declined = false;
        const QString fast = outcome([&] {
            // An empty optional means the reader leaves the text to the reference. If read()
            // throws, the assignment to declined is not reached and it stays false, so an error
            // counts as an answer.
            std::optional<QList<SavedEquipment>> read = equipment_list_reader::read(view);
            declined = !read;
            return read.value_or(QList<SavedEquipment>{});
        });
        const QString reference =
            outcome([&text] { return record_list_text::decodeEquipmentsElementByElement(text); });
        // The entry point has to match for every row, whichever way the text was read.
        QCOMPARE(outcome([&text] { return record_list_text::decodeEquipments(text); }), reference);
        if (answered) {
            QVERIFY(!declined);
            QCOMPARE(fast, reference);
        } else if (!declined) {
            // Errors found before the text is parsed, or records that read, must agree too.
            QCOMPARE(fast, reference);
        }
    }

    // Past the limit, the error comes where the reference gives it, whatever follows.
    void longListsStopAtTheLimit_data() {
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("a record") << QByteArray("," + record + "]");
        // The id is a number, which would be an error of its own, so this row shows that the limit
        // is reported before the extra record is read.
        QTest::newRow("a record that does not read") << QByteArray(",{\"id\":1}]");
    }

    void longListsStopAtTheLimit() {
        QFETCH(QByteArray, after);
        QByteArray text = "[";
        // The loop fills the list to exactly maxEquipments records with ids from 0 upwards; the
        // row's text then adds the one that goes over.
        for (qsizetype i = 0; i < record_limits::maxEquipments; ++i)
            text += (i > 0 ? "," : "") + withMember("id", '"' + QByteArray::number(i) + '"');
        text += after;
        QCOMPARE(outcome([&text] { return record_list_text::decodeEquipments(text); }),
                 QStringLiteral("error: a lista tem mais de %1 dispositivos")
                     .arg(record_limits::maxEquipments));
    }

    void writingGivesTheBytesOfTheJsonValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("groupId");
        QTest::newRow("plain") << QStringLiteral("Fonte 1") << std::optional<QString>(u"g1"_s);
        QTest::newRow("without group") << QStringLiteral("Fonte") << std::optional<QString>();
        QTest::newRow("quotes, backslashes, slashes")
            << QStringLiteral("a\"b\\c/d") << std::optional<QString>(u"\"g\""_s);
        QTest::newRow("every control character")
            << QString::fromLatin1(
                   QByteArray("\x01\x02\x07\x08\x09\x0A\x0B\x0C\x0D\x1B\x1F\x7F", 12))
            << std::optional<QString>();
        QTest::newRow("a zero character") << QString(QChar(0)) + u"x"_s << std::optional<QString>();
        QTest::newRow("accents and characters outside the BMP")
            << QStringLiteral("Câmera 📷 ☃ é") << std::optional<QString>(u"Depósito"_s);
        // A lone surrogate has no UTF-8 form, so the writer must arrive at the same substitute
        // bytes as toJson does.
        QTest::newRow("a lone high surrogate")
            << QString(QChar(0xD83D)) + u"x"_s << std::optional<QString>();
        QTest::newRow("a lone high surrogate at the end")
            << u"x"_s + QChar(0xD83D) << std::optional<QString>();
        QTest::newRow("a lone low surrogate")
            << QString(QChar(0xDE00)) << std::optional<QString>(QString(QChar(0xDC00)));
        // The group is set but empty, which is a different value from the missing group of the
        // second row.
        QTest::newRow("empty") << QString() << std::optional<QString>(QString());
    }

    void writingGivesTheBytesOfTheJsonValue() {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, groupId);
        const SavedEquipment equipment = equipmentNamed(name, groupId);
        QByteArray written;
        EquipmentJsonWriter writer;
        writer.append(written, equipment);
        QCOMPARE(written, QByteArray::fromStdString(equipment.toJson().dump()));
        // And again with the same writer, as for the next record of a list.
        QByteArray second;
        writer.append(second, equipment);
        // Equality here shows that nothing left in the writer by the first record leaks into the
        // second.
        QCOMPARE(second, written);
    }
};

// The class is declared in a .cpp, so the moc output has to be included after it; without that
// include its Q_OBJECT functions would have no definition.
QTEST_GUILESS_MAIN(TestEquipmentListText)
#include "tst_equipment_list_text.moc"
