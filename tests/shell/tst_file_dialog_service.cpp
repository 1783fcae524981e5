/*
 * Checks which folder the save and open dialogs start in, with scripted functions in place of real
 * dialogs. One test runs a chain of saves and opens against a single service, and each step relies
 * on the folder left by the step before, so the order matters.
 */
#include "platform/desktop/qt_file_dialog_service.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk::platform;
using namespace Qt::StringLiterals;

namespace {

const FileType backup{u"Backup"_s, {u"json"_s}};

// Answers the dialogs in turn and keeps where each one started.
struct ScriptedDialogs {
    // Taken from the front, one per dialog; when none is left the dialog returns a null string,
    // which plays the part of a cancelled one.
    QStringList answers;
    QStringList starts;

    // The returned function points back to this struct, which must outlive its calls; the test
    // declares both scripts before the service for that.
    QtFileDialogService::Ask ask() {
        return [this](QWidget *, const QString &start, const QString &) {
            starts.append(start);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
};

} // namespace

class TestFileDialogService : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QTemporaryDir elsewhere;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(home.isValid() && elsewhere.isValid());
        // On Unix Qt reads the home folder from HOME, so the starts expected below lie in a
        // temporary folder.
        qputenv("HOME", home.path().toLocal8Bit());
        // Wherever the program was started from plays no part.
        QDir::setCurrent(elsewhere.path());
    }

    void dialogsStartWhereThePathWasLastChosen() {
        const QString first = elsewhere.filePath(u"first"_s);
        const QString second = elsewhere.filePath(u"second"_s);
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        ScriptedDialogs saves;
        ScriptedDialogs opens;
        QtFileDialogService service(nullptr, saves.ask(), opens.ask());
        const auto save = [&](const QString &name) {
            return QCoro::waitFor(service.getSavePath(name, backup)).value_or(QString());
        };
        const auto open = [&] {
            return QCoro::waitFor(service.getOpenPath(backup)).value_or(QString());
        };

        saves.answers = {first + u"/grupos.json"_s};
        QCOMPARE(save(u"backup.json"_s), first + u"/grupos.json"_s);
        // Nothing was chosen before this save, so it starts at home with the proposed name, not
        // the name in the answer.
        QCOMPARE(saves.starts.takeLast(), home.filePath(u"backup.json"_s));

        // An open dialog starts where the save went; a cancelled one changes nothing.
        QCOMPARE(open(), QString());
        QCOMPARE(opens.starts.takeLast(), first);
        opens.answers = {second + u"/antigo.json"_s};
        QCOMPARE(open(), second + u"/antigo.json"_s);
        QCOMPARE(opens.starts.takeLast(), first);

        saves.answers = {second + u"/lista.csv"_s};
        save(u"lista.csv"_s);
        // The last save was in the first folder, so this start shows that the open dialog's choice
        // moved the save dialog too.
        QCOMPARE(saves.starts.takeLast(), second + u"/lista.csv"_s);

        // A folder that has gone since: the home folder again.
        QVERIFY(QDir(second).removeRecursively());
        // No answer is left, so this save is cancelled; only its start matters.
        save(u"backup.json"_s);
        QCOMPARE(saves.starts.takeLast(), home.filePath(u"backup.json"_s));
    }
};

QTEST_MAIN(TestFileDialogService)
#include "tst_file_dialog_service.moc"
