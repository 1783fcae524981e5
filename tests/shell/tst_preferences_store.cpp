/*
 * Checks the store that keeps typed preferences in a JSON file: what a restart finds, what a
 * failed save leaves behind, and what happens to files that cannot be read. The contract tests run
 * the same steps on the real store and on the in-memory fake through StoreUnderTest, so the two
 * stay alike. The other tests write files into a temporary folder, fresh for each test, and open a
 * second store on the same path to see what reached the disk. The program can also run as a saver
 * process, which main() decides before any test starts.
 */
#include "core/notifications/preferences_notice.h"
#include "fake_preferences_store.h"
#include "interrupted_saves.h"
#include "not_a_file.h"
#include "platform/preferences_file.h"
#include "platform/qt_preferences_store.h"
#include "recording_notifier.h"
#include "test_environment.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

using namespace zelk::platform;

namespace {

// The expected name of a kept copy and the text of the notice spell this name out again, so all of
// them change together.
const QString fileName = QStringLiteral("ZelkDeviceDiscovery.json");

// The task's result is dropped; only the two preference errors become text, and any other
// exception passes on to the caller.
template <typename T> QCoro::Task<> runNoting(QCoro::Task<T> task, QString *error) {
    try {
        co_await std::move(task);
    } catch (const PreferenceWriteError &failure) {
        *error = QStringLiteral("write: ") + QString::fromUtf8(failure.what());
    } catch (const PreferenceTypeError &failure) {
        *error = QStringLiteral("type: ") + QString::fromUtf8(failure.what());
    }
}

// "write: ..." or "type: ..." for a task that failed that way, empty when it succeeded
// (QCoro::waitFor never returns from a task that throws).
template <typename T> QString errorOf(QCoro::Task<T> task) {
    // The coroutine writes through a pointer to this local, which is sound because waitFor returns
    // only once the task has ended.
    QString error;
    QCoro::waitFor(runNoting(std::move(task), &error));
    return error;
}

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // The file is closed as the function returns, so a store opened afterwards finds all the
    // bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An object whose member "other" is an array nested `depth` deep, between two members that read.
QByteArray nestedFile(int depth) {
    // The object around the array counts as one level, so the file as a whole is depth + 1 deep.
    return "{\"is_dark_mode\": true, \"other\": " + QByteArray(depth, '[') +
           QByteArray(depth, ']') + ", \"saved_groups_v1\": \"[]\"}";
}

QStringList keptCopiesIn(const QString &folder) {
    // These are names without a folder; a caller that opens one has to add the path.
    return QDir(folder).entryList({fileName + QStringLiteral(".unreadable-*")}, QDir::Files);
}

// A small tmpfs of its own, mounted while the object lives (needs root).
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder) : m_folder(folder) {
        // The mount point must exist before the mount. Without root the mount fails and m_mounted
        // stays false, which callers check in order to skip their test.
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                            MS_NOSUID | MS_NODEV, "size=256k") == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }

    // Writes a filler file until the disk is full, then gives back room bytes.
    void fill(qint64 room = 0) {
        QFile filler(fillerPath());
        // Unbuffered, so that write() reports what the disk really took; with a buffer the loops
        // would not notice at once that it is full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Blocks of 4096 bytes fill most of the disk quickly, then single bytes take what is left.
        // Each loop ends at the first write that is cut short or fails.
        for (const qsizetype size : {4096, 1}) {
            const QByteArray block(size, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
        // Shrinking the filler is what gives the room back; with room 0 the disk stays completely
        // full.
        QVERIFY(filler.resize(filler.size() - room));
    }
    void makeRoom() { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    QString m_folder;
    bool m_mounted = false;
};

// One store of either kind for the contract table. The real one lives in "Zelk" under a
// configuration folder of a temporary folder, or on a small disk of its own.
class StoreUnderTest {
public:
    StoreUnderTest(const QString &kind, const QString &root) : m_kind(kind) {
        if (kind == QLatin1String("fake")) {
            m_fake = std::make_shared<FakePreferencesStore>();
            // Both pointers share one object: m_store offers the common interface, m_fake the
            // switch that makes writes fail. A set m_fake also marks this kind in the methods
            // below.
            m_store = m_fake;
            return;
        }
        if (kind == QLatin1String("real on a full disk")) {
            m_disk = std::make_unique<SmallDisk>(root + QStringLiteral("/disk"));
            m_folder = root + QStringLiteral("/disk/Zelk");
        } else {
            m_folder = root + QStringLiteral("/config/Zelk");
        }
        // The first opening goes the same way as a restart, so the store is made in one place
        // only.
        reopen();
    }

    // Only the kind on a small disk can be unavailable, when its mount was refused.
    bool isAvailable() const { return !m_disk || m_disk->isMounted(); }
    PreferencesStore &store() { return *m_store; }

    // What a restart finds: the real store reads its file again, the fake is the same memory.
    PreferencesStore &reopen() {
        if (!m_fake) {
            // The old store is destroyed before the new one opens the file, as in a real restart.
            m_store.reset();
            m_store = std::make_shared<QtPreferencesStore>(m_folder + QLatin1Char('/') + fileName);
        }
        return *m_store;
    }

    void breakWrites() {
        if (m_fake) {
            m_fake->failWrites = true;
        } else if (m_disk) {
            // Room for the lock file, not for the text.
            m_disk->fill(4096);
        } else {
            // The configuration folder becomes a file.
            QVERIFY(QDir().rename(m_folder, m_folder + QStringLiteral(".away")));
            // A file in the folder's place stops every user, even root, whom permission bits would
            // not hold back.
            writeFile(m_folder, "not a folder");
        }
    }

    void repair() {
        if (m_fake) {
            m_fake->failWrites = false;
        } else if (m_disk) {
            m_disk->makeRoom();
        } else {
            QFile::remove(m_folder);
            QDir().rename(m_folder + QStringLiteral(".away"), m_folder);
        }
    }

private:
    QString m_kind;
    QString m_folder;
    // Declared before m_store and therefore destroyed after it, so the store is gone before its
    // disk is unmounted.
    std::unique_ptr<SmallDisk> m_disk;
    std::shared_ptr<FakePreferencesStore> m_fake;
    std::shared_ptr<PreferencesStore> m_store;
};

} // namespace

class TestPreferencesStore : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    QString path() const { return dir->filePath(fileName); }

    // The row values are the kind names that StoreUnderTest's constructor compares with.
    void addStoreKinds() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fake") << "fake";
        QTest::newRow("real") << "real";
    }

private Q_SLOTS:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir.reset(); }

    // The contract that the application relies on, for the real store and the test fake.

    void valuesKeepTheirTypeAfterARestart_data() { addStoreKinds(); }
    void valuesKeepTheirTypeAfterARestart() {
        QFETCH(QString, kind);
        StoreUnderTest subject(kind, dir->path());
        // Quotes, backslashes, an accent, a line feed and a tab: each has to survive being escaped
        // in the file and read back.
        const QString text = QStringLiteral("[{\"name\":\"Sala Técnica \\\"2\\\"\"}]\n\t");
        QCOMPARE(errorOf(subject.store().setBool(QStringLiteral("flag"), false)), QString());
        QCOMPARE(errorOf(subject.store().setString(QStringLiteral("text"), text)), QString());
        QCOMPARE(errorOf(subject.store().setUtf8(QStringLiteral("utf8"), text.toUtf8())),
                 QString());

        PreferencesStore &restarted = subject.reopen();
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("flag"))),
                 std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(restarted.getString(QStringLiteral("text"))),
                 std::optional<QString>(text));
        // setString and setUtf8 store the same kind of value, so a key written with one reads with
        // the other.
        QCOMPARE(QCoro::waitFor(restarted.getUtf8(QStringLiteral("text"))),
                 std::optional<QByteArray>(text.toUtf8()));
        QCOMPARE(QCoro::waitFor(restarted.getString(QStringLiteral("utf8"))),
                 std::optional<QString>(text));
        // A key that is not there gives an empty result, not an error; errors are for values of
        // another type.
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("missing"))), std::nullopt);
        QCOMPARE(QCoro::waitFor(restarted.getUtf8(QStringLiteral("missing"))), std::nullopt);
    }

    void readingAnotherTypeIsAnError_data() { addStoreKinds(); }
    void readingAnotherTypeIsAnError() {
        QFETCH(QString, kind);
        StoreUnderTest subject(kind, dir->path());
        auto &store = subject.store();
        // The text "true" must not pass for the boolean, nor the boolean below for a text.
        QCoro::waitFor(store.setString(QStringLiteral("is_dark_mode"), QStringLiteral("true")));
        QCoro::waitFor(store.setBool(QStringLiteral("list"), true));
        QVERIFY(errorOf(store.getBool(QStringLiteral("is_dark_mode"))).startsWith(u"type"));
        QVERIFY(errorOf(store.getString(QStringLiteral("list"))).startsWith(u"type"));
        QVERIFY(errorOf(store.getUtf8(QStringLiteral("list"))).startsWith(u"type"));
    }

    void failedWriteReachesTheCallerAndKeepsTheOldValue_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fake, refusing") << "fake";
        QTest::newRow("real, the configuration folder is a file") << "real";
        QTest::newRow("real, full disk") << "real on a full disk";
    }

    void failedWriteReachesTheCallerAndKeepsTheOldValue() {
        QFETCH(QString, kind);
        StoreUnderTest subject(kind, dir->path());
        if (!subject.isAvailable())
            QSKIP("the full disk is a tmpfs that only root can mount");
        const QString key = QStringLiteral("saved_equipments_v1");
        // A good save comes first, so that there is an old value for the failed one to leave in
        // place.
        QCOMPARE(errorOf(subject.store().setString(key, QStringLiteral("[]"))), QString());

        subject.breakWrites();
        // 300,002 characters are more than the whole 256 KB disk holds (262,144 bytes), so this
        // text cannot fit whatever room is left.
        const QString longList = QStringLiteral("[") + QString(300000, QLatin1Char('x')) + u']';
        QVERIFY(errorOf(subject.store().setString(key, longList)).startsWith(u"write"));
        // A short value for a new key has to fail too, and it must not remain in memory as if it
        // had been saved.
        QVERIFY(errorOf(subject.store().setBool(QStringLiteral("is_dark_mode"), false))
                    .startsWith(u"write"));
        // Read from the same store while writes still fail: what it holds in memory must not run
        // ahead of the file.
        QCOMPARE(QCoro::waitFor(subject.store().getString(key)),
                 std::optional<QString>(QStringLiteral("[]")));

        // Writes work again before the store is reopened, so this reads what the failed saves left
        // on the disk: the old list and no trace of the new key.
        subject.repair();
        PreferencesStore &restarted = subject.reopen();
        QCOMPARE(QCoro::waitFor(restarted.getString(key)),
                 std::optional<QString>(QStringLiteral("[]")));
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("is_dark_mode"))), std::nullopt);
    }

    // The real store's file.

    void unreadableFileIsKeptAsideAndNeverWrittenOver_data() {
        QTest::addColumn<QByteArray>("contents");
        const QByteArray saved =
            "{\"is_dark_mode\": true, \"saved_equipments_v1\": \"[{\\\"id\\\":\\\"1\\\"}]\"}";
        // Half of the bytes end inside the object, so its closing brace is missing.
        QTest::newRow("cut short") << saved.left(saved.size() / 2);
        QTest::newRow("an array") << QByteArray(R"([{"is_dark_mode": true}])");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\x7f", 4);
        QTest::newRow("a key that is not UTF-8") << QByteArray("{\"\xff\": true}");
        // The bracket is closed by a brace, so there is no telling where this member ends, and the
        // good member after it cannot be relied on either.
        QTest::newRow("unbalanced member")
            << QByteArray("{\"other\": [1, 2}, \"is_dark_mode\": true}");
        // Deep enough to overflow the stack of a recursive copy.
        QTest::newRow("nested 60,000 deep") << nestedFile(60000);
        // One level more than deepestNestingReads uses, so the two tests hold the limit from both
        // sides.
        QTest::newRow("nested one level too deep") << nestedFile(PreferencesFile::maxNesting);
    }

    void unreadableFileIsKeptAsideAndNeverWrittenOver() {
        QFETCH(QByteArray, contents);
        writeFile(path(), contents);

        QtPreferencesStore store(path());
        // The copy is made while the store opens, before anything is saved.
        QVERIFY(store.keptAsideCopy());
        // The name ends in date and time, with a counter allowed after them, as in
        // .unreadable-20261217-101500 or the same with -1 added.
        QVERIFY2(QRegularExpression(QStringLiteral("/ZelkDeviceDiscovery\\.json\\.unreadable-"
                                                   "\\d{8}-\\d{6}(-\\d+)?$"))
                     .match(*store.keptAsideCopy())
                     .hasMatch(),
                 qPrintable(*store.keptAsideCopy()));
        QCOMPARE(contentsOf(*store.keptAsideCopy()), contents);
        // Nothing is salvaged from such a file: even where the key can be seen in it, the store
        // starts without values.
        QCOMPARE(QCoro::waitFor(store.getBool(QStringLiteral("is_dark_mode"))), std::nullopt);

        // With the copy in place a save may replace the file, and the next store finds a normal
        // one.
        QCOMPARE(errorOf(store.setBool(QStringLiteral("is_dark_mode"), false)), QString());
        QtPreferencesStore restarted(path());
        QCOMPARE(restarted.keptAsideCopy(), std::nullopt);
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("is_dark_mode"))),
                 std::optional<bool>(false));
        // Still one copy: neither the save nor the second opening made another, and the first
        // keeps its bytes.
        QCOMPARE(keptCopiesIn(dir->path()).size(), 1);
        QCOMPARE(contentsOf(*store.keptAsideCopy()), contents);
    }

    void unreadableFileThatCannotBeCopiedIsNotWrittenOver() {
        SmallDisk disk(dir->filePath(QStringLiteral("disk")));
        if (!disk.isMounted())
            QSKIP("the full disk is a tmpfs that only root can mount");
        const QString file = dir->filePath(QStringLiteral("disk/") + fileName);
        const QByteArray contents(R"({"is_dark_mode": tr)");
        writeFile(file, contents);
        // Filled after the file is written and before the store opens, so the file is there but a
        // copy of it finds no space.
        disk.fill();

        QtPreferencesStore store(file);
        QCOMPARE(store.keptAsideCopy(), std::nullopt);
        // There is room again when the save is tried, so the refusal comes from the missing copy
        // and not from a full disk.
        disk.makeRoom();
        QVERIFY(errorOf(store.setBool(QStringLiteral("is_dark_mode"), false)).startsWith(u"write"));
        QCOMPARE(contentsOf(file), contents);
    }

    void deepestNestingReads() {
        // With the object around them, maxNesting - 1 arrays make exactly the deepest nesting that
        // is read.
        writeFile(path(), nestedFile(PreferencesFile::maxNesting - 1));
        QtPreferencesStore store(path());
        QCOMPARE(store.keptAsideCopy(), std::nullopt);
        QCOMPARE(QCoro::waitFor(store.getBool(QStringLiteral("is_dark_mode"))),
                 std::optional<bool>(true));
    }

    // Members that another version wrote and the JSON library cannot decode: the program's own
    // members read, and the odd ones are written back byte for byte.
    void oddMembersAreKeptAsTheyAre_data() {
        QTest::addColumn<QByteArray>("odd");
        QTest::newRow("a number beyond a double") << QByteArray("1e400");
        QTest::newRow("a 5,000-digit integer") << QByteArray(5000, '7');
        QTest::newRow("a text that is not UTF-8") << QByteArray("\"caf\xe9 \xff\"");
        QTest::newRow("inside an object") << QByteArray("{\"a\": [1, -1e999], \"b\": \"}\"}");
    }

    void oddMembersAreKeptAsTheyAre() {
        QFETCH(QByteArray, odd);
        // Key, colon, space and value are kept as one piece, so the search after the save also
        // proves that no byte between them moved.
        const QByteArray member = "\"from_a_newer_version\": " + odd;
        writeFile(path(), "{\"is_dark_mode\": false, " + member +
                              ", \"saved_groups_v1\": \"[{\\\"id\\\":\\\"1\\\"}]\"}");
        QtPreferencesStore store(path());
        QCOMPARE(store.keptAsideCopy(), std::nullopt);
        QCOMPARE(QCoro::waitFor(store.getBool(QStringLiteral("is_dark_mode"))),
                 std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(store.getString(QStringLiteral("saved_groups_v1"))),
                 std::optional<QString>(QStringLiteral(R"([{"id":"1"}])")));

        // Saving another key rewrites the whole file, which is when the odd member could be lost
        // or altered.
        QCOMPARE(errorOf(store.setBool(QStringLiteral("is_dark_mode"), true)), QString());
        QVERIFY2(contentsOf(path()).contains(member), contentsOf(path()).constData());
        QtPreferencesStore restarted(path());
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("is_dark_mode"))),
                 std::optional<bool>(true));
        // An odd member that is only carried along is no reason for a copy; one is made when such
        // a member is itself replaced, as the next test shows.
        QVERIFY(keptCopiesIn(dir->path()).isEmpty());
    }

    // A key of the program's own that does not decode is another type for the program; the file
    // is copied aside before the key is written over.
    void oddMemberIsKeptAsideBeforeItIsReplaced() {
        const QByteArray contents(R"({"is_dark_mode": 1e400, "other": true})");
        writeFile(path(), contents);
        QtPreferencesStore store(path());
        // The key exists, so the answer is a type error and not an empty result.
        QVERIFY(errorOf(store.getBool(QStringLiteral("is_dark_mode"))).startsWith(u"type"));
        QCOMPARE(errorOf(store.setBool(QStringLiteral("is_dark_mode"), false)), QString());
        const QStringList copies = keptCopiesIn(dir->path());
        QCOMPARE(copies.size(), 1);
        // The copy holds the file as it was before the save, with 1e400 still in it.
        QCOMPARE(contentsOf(dir->filePath(copies.first())), contents);
        QtPreferencesStore restarted(path());
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("is_dark_mode"))),
                 std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(restarted.getBool(QStringLiteral("other"))),
                 std::optional<bool>(true));
    }

    // Names that do not lead to a file to read: the store opens at once, says why, and leaves
    // them as they are.
    void fileThatIsNoFileIsLeftAsItIs_data() { not_a_file::addRows(true); }

    void fileThatIsNoFileIsLeftAsItIs() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // This puts something at the path that the store must not take for its file, before the
        // store opens it.
        QVERIFY(not_a_file::make(kind, path()));

        QtPreferencesStore store(path());
        QCOMPARE(store.openingProblem(),
                 std::optional<QString>(QStringLiteral("o arquivo existente não pôde ser lido: ") +
                                        reason));
        // Nothing could be read, so there is nothing to copy, and saving has to stay refused for
        // as long as this store lives.
        QCOMPARE(store.keptAsideCopy(), std::nullopt);
        QVERIFY(errorOf(store.setBool(QStringLiteral("is_dark_mode"), false)).startsWith(u"write"));
        QVERIFY(keptCopiesIn(dir->path()).isEmpty());
        const QFileInfo after(path());
        // Only the "large" kind is a regular file. For the others this shows that the refused save
        // did not put a file in their place.
        QCOMPARE(after.isFile(), kind == u"large");
        // One byte above the limit is the smallest size refused, and the refused save must leave
        // that size unchanged.
        if (kind == u"large")
            QCOMPARE(after.size(), PreferencesFile::maxFileBytes + 1);
    }

    void emptyFileHoldsNoValuesAndIsNotKept_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("no bytes") << QByteArray();
        QTest::newRow("white space") << QByteArray(" \n\t\n");
    }

    void emptyFileHoldsNoValuesAndIsNotKept() {
        QFETCH(QByteArray, contents);
        writeFile(path(), contents);
        QtPreferencesStore store(path());
        // No bytes or only white space counts as a file without values, not as a damaged one, so a
        // save may go straight over it.
        QCOMPARE(store.keptAsideCopy(), std::nullopt);
        QCOMPARE(QCoro::waitFor(store.getBool(QStringLiteral("is_dark_mode"))), std::nullopt);
        QCOMPARE(errorOf(store.setBool(QStringLiteral("is_dark_mode"), true)), QString());
        QVERIFY(keptCopiesIn(dir->path()).isEmpty());
    }

    // Files written before: indented by four, keys in order, the lists as escaped texts. A value
    // of a type the program does not write is kept as it is.
    void olderFileReadsAndItsOtherValuesSurviveASave() {
        writeFile(path(), "{\n    \"is_dark_mode\": false,\n    \"other\": [1, 2.5, null],\n"
                          "    \"saved_groups_v1\": \"[{\\\"id\\\":\\\"1\\\",\\\"name\\\":"
                          "\\\"Sala \\u00c9\\\"}]\"\n}\n");
        QtPreferencesStore store(path());
        QCOMPARE(store.keptAsideCopy(), std::nullopt);
        QCOMPARE(QCoro::waitFor(store.getBool(QStringLiteral("is_dark_mode"))),
                 std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(store.getString(QStringLiteral("saved_groups_v1"))),
                 std::optional<QString>(QStringLiteral(R"([{"id":"1","name":"Sala É"}])")));

        QCoro::waitFor(store.setBool(QStringLiteral("is_dark_mode"), true));
        // The file is decoded directly here, since the store's getters offer only booleans and
        // texts and could not show the array.
        const auto values = PreferencesFile::decode(contentsOf(path()));
        QVERIFY(values);
        QCOMPARE(std::get<nlohmann::ordered_json>(values->value(QStringLiteral("other"))).dump(),
                 std::string("[1,2.5,null]"));
        // The list must remain a text that contains JSON; as a parsed array it would no longer
        // read through getString.
        QVERIFY(
            std::holds_alternative<QByteArray>(values->value(QStringLiteral("saved_groups_v1"))));
    }

    // Another running instance saved meanwhile: its values stay, the key saved here is set.
    void saveKeepsWhatAnotherInstanceSaved() {
        QtPreferencesStore first(path());
        // Opened before the first save, so this store has never seen "a". Its save of "b" has to
        // read the file again, or "a" would be lost; the same goes for "b" when the first store
        // saves "c".
        QtPreferencesStore second(path());
        QCoro::waitFor(first.setString(QStringLiteral("a"), QStringLiteral("1")));
        QCoro::waitFor(second.setString(QStringLiteral("b"), QStringLiteral("2")));
        QCoro::waitFor(first.setString(QStringLiteral("c"), QStringLiteral("3")));

        QtPreferencesStore restarted(path());
        for (const char *key : {"a", "b", "c"})
            QVERIFY2(QCoro::waitFor(restarted.getString(QString::fromLatin1(key))), key);
    }

    void killedWhileSavingNeverLeavesAnUnreadableFile() {
        // The count of kills is checked as well: had the savers finished undisturbed, finding no
        // unreadable file would prove nothing.
        const InterruptedSaves::Outcome outcome = InterruptedSaves::run(path(), 50);
        QVERIFY2(outcome.problems.isEmpty(), qPrintable(outcome.problems.join(u'\n')));
        QCOMPARE(outcome.kills, 50);
        QCOMPARE(outcome.unreadable, 0);
    }

    // The application side: the user learns where the unreadable bytes are.
    void noticeNamesTheKeptCopy() {
        TestEnvironment env;
        // Each call looks at the state of the store at that moment; with no problem recorded the
        // user is told nothing.
        zelk::preferences_notice::showLoadProblem(*env.preferences, *env.notifier);
        QVERIFY(env.notifier->shown.isEmpty());

        // The store reports a full path, while the notice names only the file and says that it is
        // in the same folder.
        env.preferences->keptAside = QStringLiteral("/home/u/.config/Zelk/") + fileName +
                                     QStringLiteral(".unreadable-20261217-101500");
        zelk::preferences_notice::showLoadProblem(*env.preferences, *env.notifier);
        QCOMPARE(env.notifier->shown.size(), 1);
        QCOMPARE(env.notifier->shown.first().title, QStringLiteral("Erro"));
        QVERIFY(env.notifier->shown.first().isError);
        QCOMPARE(env.notifier->shown.first().message,
                 QStringLiteral("Não foi possível ler as preferências salvas. O arquivo original "
                                "foi guardado como \"ZelkDeviceDiscovery.json.unreadable-"
                                "20261217-101500\", na mesma pasta."));

        // keptAside is still set here, so this also shows that a problem on opening decides the
        // message when both are present.
        env.preferences->problemOnOpening = QStringLiteral("não é um arquivo comum: é uma pasta");
        zelk::preferences_notice::showLoadProblem(*env.preferences, *env.notifier);
        QCOMPARE(env.notifier->shown.size(), 2);
        QCOMPARE(env.notifier->shown.last().message,
                 QStringLiteral("Não foi possível ler as preferências salvas (não é um arquivo "
                                "comum: é uma pasta). O arquivo foi deixado como está e nenhuma "
                                "alteração será gravada nele."));
    }
};

int main(int argc, char **argv) {
    // Both branches below run under this application object, whose event loop the asynchronous
    // calls rely on.
    QCoreApplication app(argc, argv);
    // Started with a saver's arguments, the program only saves to the path named in them and runs
    // no tests. This is decided before qExec, which would take those arguments for its own.
    if (InterruptedSaves::isSaverCall(argc, argv))
        return InterruptedSaves::runSaver(InterruptedSaves::saverPath(argv));
    TestPreferencesStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferences_store.moc"
