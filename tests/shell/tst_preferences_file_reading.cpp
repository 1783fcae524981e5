// The preferences file is read member by member, its texts decoded without the JSON library;
// the library's reading of the whole file is what the file means. For every file both must
// give the same values, the same verbatim members, or both refuse it; and the texts must be
// written back as the library writes them.
#include "platform/preferences_file.h"
#include "platform/preferences_file_fast_reader.h"
#include "platform/preferences_file_library_reader.h"
#include "platform/preferences_file_string.h"

#include <QBuffer>
#include <QTest>

using namespace zelk::platform;
using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

// The values as text, for messages that show where two readings part.
QString described(const std::optional<PreferencesFile::Values> &values) {
    // A refusal has a text of its own, so two readers that both refuse a file compare as equal.
    if (!values)
        return QStringLiteral("(unreadable)");
    QStringList lines;
    for (auto it = values->cbegin(); it != values->cend(); ++it) {
        const PreferencesFile::Value &value = it.value();
        QString shown;
        // Each kind has its own prefix, so the text "1e400" and the verbatim number 1e400 do not
        // look alike. Bytes are shown in hex because some are not UTF-8 and would be altered in a
        // QString: caf\xE9 appears as 636166e9.
        if (const bool *flag = std::get_if<bool>(&value))
            shown = *flag ? u"bool true"_s : u"bool false"_s;
        else if (const QByteArray *text = std::get_if<QByteArray>(&value))
            shown = u"text "_s + QString::fromLatin1(text->toHex());
        else if (const auto *verbatim = std::get_if<PreferencesFile::Verbatim>(&value))
            shown = u"verbatim "_s + QString::fromLatin1(verbatim->json.toHex());
        else
            shown = u"json "_s + QString::fromStdString(std::get<Json>(value).dump());
        lines << it.key() + u" = "_s + shown;
    }
    return lines.join(u'\n');
}

// The value stands between two plain members, so a reader that misjudges where it ends also goes
// wrong on "z".
QByteArray member(const QByteArray &value) {
    return "{\n    \"a\": true,\n    \"k\": " + value + ",\n    \"z\": \"fim\"\n}\n";
}

QByteArray encoded(const PreferencesFile::Values &values) {
    QBuffer buffer;
    // encode() writes to a device, which has to be open for writing beforehand.
    buffer.open(QIODevice::WriteOnly);
    PreferencesFile::encode(values, buffer);
    return buffer.data();
}

} // namespace

class TestPreferencesFileReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row marked true also requires the library's reading to succeed, as the two are then
    // compared. A row marked false only says that the fast reader steps back; the combined decoder
    // must still match the library.
    void readingAgreesWithTheLibrary_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Whether the member-by-member reader answers itself rather than leaving the file to
        // the library.
        QTest::addColumn<bool>("answered");
        // A list stored as a text is JSON inside a JSON string, so the quotes around A carry three
        // backslashes in the file itself.
        QTest::newRow("as the program writes it")
            << member("\"[{\\\"id\\\":\\\"e1\\\",\\\"name\\\":\\\"Sala \\\\\\\"A\\\\\\\"\\\"}]\"")
            << true;
        QTest::newRow("compact") << QByteArray("{\"a\":true,\"b\":\"x\",\"c\":false}") << true;
        QTest::newRow("empty object") << QByteArray(" {  } \n") << true;
        // The pair D83D DE00 stands for 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, the same
        // character that also ends the text in plain UTF-8.
        QTest::newRow("every escape")
            << member("\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0000\\u00e9\\u20AC\\uD83D\\uDE00 é 😀\"")
            << true;
        QTest::newRow("an empty text") << member("\"\"") << true;
        QTest::newRow("a key with escapes") << QByteArray("{\"\\u0061\\n\": \"x\"}") << true;
        // The last value wins even when its type differs: k ends as true and j as the text y.
        QTest::newRow("a key met twice counts with its last value")
            << QByteArray("{\"k\": \"x\", \"k\": true, \"j\": 1, \"j\": \"y\"}") << true;
        // 18446744073709551615 is 2^64 - 1, the largest integer that an unsigned 64-bit number
        // holds.
        QTest::newRow("numbers, null, nested values")
            << member("{\"w\":640,\"h\":-0,\"f\":1.5e2,\"t\":[null,false,\"a\",-7,"
                      "18446744073709551615]}")
            << true;
        QTest::newRow("an integer beyond 64 bits")
            << member("123456789012345678901234567890") << true;
        // The largest double is about 1.8e308, so this number has no finite value to be stored as.
        QTest::newRow("a number beyond a double is kept verbatim") << member("1e400") << true;
        QTest::newRow("a 5,000-digit integer is kept verbatim")
            << member(QByteArray(5000, '7')) << true;
        QTest::newRow("a text that is not UTF-8 is kept verbatim")
            << member("\"caf\xE9 \xFF\"") << true;
        // C0 AF would be a slash spread over two bytes; UTF-8 allows only the shortest form.
        QTest::newRow("an overlong UTF-8 form") << member("\"\xC0\xAF\"") << true;
        // These three bytes would encode U+D800, a surrogate, which UTF-8 does not allow.
        QTest::newRow("a surrogate written as UTF-8") << member("\"\xED\xA0\x80\"") << true;
        QTest::newRow("a lone high surrogate") << member("\"\\ud83d\"") << true;
        QTest::newRow("a lone low surrogate") << member("\"\\ude00\"") << true;
        QTest::newRow("a high surrogate before a high one") << member("\"\\ud83d\\ud83d\"") << true;
        QTest::newRow("a high surrogate before another escape") << member("\"\\ud83d\\n\"") << true;
        QTest::newRow("a control character in a text") << member("\"a\tb\"") << true;
        QTest::newRow("an unknown escape") << member("\"\\x41\"") << true;
        QTest::newRow("a short unicode escape") << member("\"\\u12\"") << true;
        QTest::newRow("a unicode escape with a bad digit") << member("\"\\u12G4\"") << true;
        // The backslash escapes the closing quote, so the text runs on to the quote that opens "z"
        // and the members after it no longer line up.
        QTest::newRow("a text ending in a backslash") << member("\"abc\\\"") << false;
        // What this member holds is no single JSON value, but its end is still clear, so the rest
        // of the file can be read.
        QTest::newRow("two texts in one member") << member("\"a\" \"b\"") << true;
        QTest::newRow("a text and more") << member("\"a\" 1") << true;
        QTest::newRow("a literal cut short") << member("tru") << true;
        // The brace inside the text must not be counted as the end of the object.
        QTest::newRow("inside an object") << member("{\"a\": [1, -1e999], \"b\": \"}\"}") << true;
        // The enclosing object is a level too, so maxNesting - 1 arrays reach exactly the limit
        // and one more exceeds it.
        QTest::newRow("nested as deep as allowed")
            << member(QByteArray(PreferencesFile::maxNesting - 1, '[') +
                      QByteArray(PreferencesFile::maxNesting - 1, ']'))
            << true;
        QTest::newRow("nested one level too deep")
            << member(QByteArray(PreferencesFile::maxNesting, '[') +
                      QByteArray(PreferencesFile::maxNesting, ']'))
            << false;
        QTest::newRow("nested 60,000 deep")
            << member(QByteArray(60000, '[') + QByteArray(60000, ']')) << false;
        // Twenty bytes end in the indentation after the first member's comma, before the key "k"
        // begins.
        QTest::newRow("cut short") << member("\"abc\"").left(20) << false;
        QTest::newRow("an array") << QByteArray("[{\"is_dark_mode\": true}]") << false;
        QTest::newRow("a text") << QByteArray("\"x\"") << false;
        // The length is given because the first byte is zero, where a plain C string would end.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\x7f", 4) << false;
        QTest::newRow("a key that is not UTF-8") << QByteArray("{\"\xff\": true}") << false;
        QTest::newRow("a key with a control character") << QByteArray("{\"a\tb\": true}") << false;
        QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + member("true") << false;
        QTest::newRow("text after the object") << member("true") + "x" << false;
        QTest::newRow("a trailing comma") << QByteArray("{\"a\": true,}") << false;
        QTest::newRow("a missing value") << QByteArray("{\"a\": }") << false;
        QTest::newRow("a missing colon") << QByteArray("{\"a\" true}") << false;
    }

    void readingAgreesWithTheLibrary() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, answered);
        // Comparing descriptions rather than the values makes a failure print both readings.
        const QString library = described(preferences_file_library_reader::decode(bytes));
        QCOMPARE(described(PreferencesFile::decode(bytes)), library);
        const std::optional<PreferencesFile::Values> fast =
            preferences_file_fast_reader::decode(bytes);
        // Without this check a fast reader that gave up on every file would pass unnoticed, since
        // the fallback would always agree with the library.
        QCOMPARE(fast.has_value(), answered);
        if (fast)
            QCOMPARE(described(fast), library);
    }

    void textsDecodeAsTheLibraryDecodesThem_data() {
        QTest::addColumn<QByteArray>("json");
        for (int c = 0; c < 0x80; ++c) {
            const QByteArray raw(1, char(c));
            QTest::addRow("byte %02x", c) << '"' + raw + '"';
            QTest::addRow("escaped %02x", c) << "\"\\" + raw + '"';
        }
        QTest::newRow("upper-case hex") << QByteArray("\"\\u00E9\\uD83D\\uDE00\"");
        // The letter between the halves leaves two lone surrogates, which is an error and not a
        // character.
        QTest::newRow("a pair split by a letter") << QByteArray("\"\\ud83dx\\ude00\"");
        QTest::newRow("the last BMP character") << QByteArray("\"\\uffff\"");
        // DBFF DFFF is U+10FFFF, the highest code point. The four-byte row below holds the same
        // character, and the row after that the first value beyond it.
        QTest::newRow("the last character") << QByteArray("\"\\udbff\\udfff\"");
        QTest::newRow("four-byte UTF-8") << QByteArray("\"\xF4\x8F\xBF\xBF\"");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\"\xF4\x90\x80\x80\"");
        QTest::newRow("a cut sequence") << QByteArray("\"\xE2\x82\"");
        QTest::newRow("no closing quote") << QByteArray("\"abc");
        QTest::newRow("a lone quote") << QByteArray("\"");
        QTest::newRow("a quote inside") << QByteArray("\"a\"b\"");
    }

    void textsDecodeAsTheLibraryDecodesThem() {
        QFETCH(QByteArray, json);
        // Stays empty when the library throws or finds no string, and the decoder must then return
        // nothing too. An exception is an expected result for many rows, so the handler has
        // nothing to do.
        std::optional<QByteArray> library;
        try {
            const Json value = Json::parse(json.begin(), json.end());
            if (value.is_string())
                library = QByteArray::fromStdString(value.get<std::string>());
        } catch (const nlohmann::json::exception &) {
        }
        QCOMPARE(preferences_file_string::decode(json), library);
    }

    // In the long multi-byte row, a border at 131,072 bytes lies 61,072 bytes past the letters a.
    // The pattern é☃😀 is nine bytes long, so that is 7 bytes into a repetition, in the middle of
    // the last character.
    void textsAreWrittenAsTheLibraryWritesThem_data() {
        QTest::addColumn<QByteArray>("text");
        QByteArray everyAscii;
        for (int c = 0; c < 0x80; ++c)
            everyAscii += char(c);
        QTest::newRow("every ASCII character") << everyAscii;
        QTest::newRow("accents and characters outside the BMP")
            << QByteArray("é ☃ 😀 \xF4\x8F\xBF\xBF");
        // Pieces of 64 KB end between characters: a character across the border stays whole.
        QTest::newRow("a long text of multi-byte characters")
            << QByteArray(70000, 'a') + QByteArray("é☃😀").repeated(30000);
        QTest::newRow("a long text of escapes") << QByteArray("\"\\\n\x01").repeated(50000);
    }

    void textsAreWrittenAsTheLibraryWritesThem() {
        QFETCH(QByteArray, text);
        QByteArray escaped;
        preferences_file_string::appendEscaped(escaped, text);
        const std::string library = Json(text.toStdString()).dump();
        // dump() puts quotes around the text and appendEscaped() does not, so the first and last
        // characters are dropped before comparing.
        QCOMPARE(escaped, QByteArray::fromStdString(library.substr(1, library.size() - 2)));
        const PreferencesFile::Values values{{u"k"_s, text}};
        // The same text goes through the whole-file writer as well, which adds the quotes and the
        // layout with four spaces of indentation.
        QCOMPARE(encoded(values), "{\n    \"k\": " + QByteArray::fromStdString(library) + "\n}\n");
    }

    // Bytes that are not UTF-8 still go to the library, which writes them as U+FFFD.
    void textsThatAreNotUtf8AreWrittenWithReplacements() {
        // The bad bytes lie around 65,536: after 65,530 letters and "caf", E9 is at offset 65,533
        // and FF at 65,535, while the cut sequence E2 82 starts at 65,537.
        const QByteArray text = QByteArray(65530, 'a') + "caf\xE9 \xFF \xE2\x82 fim";
        // By default dump() throws on bytes that are not UTF-8; the replace handler is what makes
        // it write U+FFFD.
        const std::string library =
            Json(text.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace);
        const PreferencesFile::Values values{{u"k"_s, text}};
        QCOMPARE(encoded(values), "{\n    \"k\": " + QByteArray::fromStdString(library) + "\n}\n");
    }
};

QTEST_GUILESS_MAIN(TestPreferencesFileReading)
#include "tst_preferences_file_reading.moc"
