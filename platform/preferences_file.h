#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

class QIODevice;

namespace zelk::platform {

// The file behind the preferences: one JSON object whose members are the preferences. Booleans
// and texts are what the program stores; any other value that another version put there is
// kept as it is. A member that does not decode at all (a number beyond the range of a double,
// a text that is not UTF-8) is kept byte for byte, and the rest of the file still reads; the
// file's bytes are copied aside before such a member is replaced.
//
// A save writes a new file beside the old one and renames it over it, under the lock file that
// other running instances use too, so a crash at any moment leaves either the old or the new
// file. A file that exists but does not read as a JSON object is never written over: before
// anything else its bytes are copied beside it, under a name that says why and when.
class PreferencesFile {
public:
    // The JSON text of a member that did not decode, written back as it was read.
    struct Verbatim {
        QByteArray json;
        bool operator==(const Verbatim &) const = default;
    };
    using Value = std::variant<bool, QByteArray, nlohmann::ordered_json, Verbatim>;
    using Values = QMap<QString, Value>;

    // Deeper nesting than any value the program writes; a file nested deeper does not read.
    static constexpr int maxNesting = 64;
    // Far above what the longest saved lists take.
    static constexpr qint64 maxFileBytes = 256 * 1024 * 1024;

    explicit PreferencesFile(QString path);

    const QString &path() const { return m_path; }
    // The copy of an unreadable file that load made.
    std::optional<QString> keptAsideCopy() const { return m_keptAsideCopy; }
    // Why the file could be neither read nor copied aside (not a regular file, too large, no
    // permission): it is left as it is and every save is refused. Empty when it read.
    std::optional<QString> refusal() const { return m_refusal; }

    // The values in the file: none when it is missing, empty or unreadable.
    Values load();
    // The values in the file at path, read as load reads them but without copying anything
    // aside. Throws std::runtime_error with a readable message when the file cannot be read or
    // is not a JSON object; no values when it is missing or empty.
    static Values read(const QString &path);
    // Stores value under key; returns every value the file now holds. When another program
    // changed the file since it was last loaded or saved here, its values are read again and
    // the key is set among them; otherwise current is taken as the file's contents. Throws
    // PreferenceWriteError and leaves the file as it was when the save fails.
    Values save(const Values &current, const QString &key, const Value &value);

    // Empty when bytes is not a JSON object (or is nested deeper than maxNesting); no values
    // when it is empty.
    static std::optional<Values> decode(const QByteArray &bytes);
    // Writes the object, indented, member by member: long texts are escaped a piece at a time,
    // so they never exist twice in memory.
    static void encode(const Values &values, QIODevice &device);

private:
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &) const = default;
    };

    Stamp currentStamp() const;
    void keepAside(const QByteArray &bytes);
    void keepAsideBeforeReplacing(const Values &values, const QString &key);
    void makeFolder() const;
    void writeAtomically(const Values &values) const;

    QString m_path;
    Stamp m_seen;
    std::optional<QString> m_keptAsideCopy;
    // Why saving is refused: the file could not be read, and not copied either.
    std::optional<QString> m_refusal;
};

} // namespace zelk::platform
