/*
 * Finds out whether the preferences file stays readable when a process is killed while saving it.
 * run writes a good file, then starts this same executable again as a saver, kills it after a
 * random wait and reads the file back, once per requested kill. The program's main has to pass
 * such a call, recognised by isSaverCall, on to runSaver with the path from saverPath. Both sides
 * share only the file and the saver's first line of output.
 */
#include "interrupted_saves.h"

#include "saved_equipment_builder.h"

#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/data/datasources/record_list_text.h"
#include "platform/preferences_file.h"
#include "platform/qt_preferences_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace zelk;

namespace {

const char *const saverFlag = "--save-loop";
const QString themeKey = QStringLiteral("is_dark_mode");
constexpr int startTimeoutMs = 60'000;
// The kills fall anywhere in the first few saves.
constexpr int longestWaitMs = 400;

QByteArray equipmentList() {
    const PreciseDateTime createdAt =
        PreciseDateTime::fromMicrosecondsSinceEpoch(1'718'000'000'000'000);
    QList<SavedEquipment> equipments;
    equipments.reserve(InterruptedSaves::equipmentCount);
    // Derives distinct values from the index: 300 would give a MAC ending in 01:2c and the address
    // 10.1.1.51. The last part of the address stays between 1 and 250.
    for (int i = 0; i < InterruptedSaves::equipmentCount; ++i)
        equipments.append(SavedEquipmentBuilder(QString::number(1'718'000'000'000LL + i))
                              .customName(QStringLiteral("Equipamento %1").arg(i))
                              .host(QStringLiteral("ZELK-%1").arg(i))
                              .mac(QStringLiteral("A4:C1:38:%1:%2")
                                       .arg(i / 256, 2, 16, QLatin1Char('0'))
                                       .arg(i % 256, 2, 16, QLatin1Char('0')))
                              .ip(QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250 + 1))
                              .hardware(QStringLiteral("HW 2.1"))
                              .groupId(QStringLiteral("1"))
                              .createdAt(createdAt)
                              .build());
    return record_list_text::encodeEquipments(equipments);
}

// Empty when the file holds the theme and a whole list of the saver.
QString problemWith(const QString &path) {
    // Returns the first problem found; a later check relies on the earlier ones having passed.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open: ") + file.errorString();
    const std::optional<platform::PreferencesFile::Values> values =
        platform::PreferencesFile::decode(file.readAll());
    if (!values)
        return QStringLiteral("not a JSON object");
    // The default is a byte array, so a missing theme fails just like one of the wrong type.
    if (!std::holds_alternative<bool>(values->value(themeKey, QByteArray())))
        return QStringLiteral("the theme is gone");
    const auto list = values->value(EquipmentStorageDatasource::equipmentsKey);
    if (!std::holds_alternative<QByteArray>(list))
        return QStringLiteral("the equipment list is gone");
    // A list that cannot be decoded becomes a text in the outcome, so the remaining kills still
    // run.
    try {
        const qsizetype count =
            record_list_text::decodeEquipments(std::get<QByteArray>(list)).size();
        // Catches a list that decodes but has lost or gained entries.
        if (count != InterruptedSaves::equipmentCount)
            return QStringLiteral("%1 equipment instead of %2")
                .arg(count)
                .arg(InterruptedSaves::equipmentCount);
    } catch (const std::exception &error) {
        return QStringLiteral("the equipment list does not read: ") +
               QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

bool InterruptedSaves::isSaverCall(int argc, char **argv) {
    // Program name, flag and path; saverPath may read argv[2] only after this returned true.
    return argc == 3 && qstrcmp(argv[1], saverFlag) == 0;
}

QString InterruptedSaves::saverPath(char **argv) {
    return QString::fromLocal8Bit(argv[2]);
}

// The list that run stored, and the same list with other names, saved in turn.
int InterruptedSaves::runSaver(const QString &path) {
    platform::QtPreferencesStore store(path);
    const QByteArray first =
        QCoro::waitFor(store.getUtf8(EquipmentStorageDatasource::equipmentsKey)).value_or("[]");
    // replace works in place, hence the copy. Both words have 11 letters, so the two lists differ
    // in content but not in length.
    const QByteArray lists[] = {first, QByteArray(first).replace("Equipamento", "Dispositivo")};
    // Tells run that the store is open and the list read, so the random wait starts with the saves
    // and not with the program.
    std::puts("saving");
    // Output to a pipe is buffered, and the endless loop would never flush it.
    std::fflush(stdout);
    // The turn goes 0, 1, 0 and so on, so a save always replaces the other list; only the kill
    // ends the loop.
    for (int turn = 0;; turn = 1 - turn)
        QCoro::waitFor(store.setUtf8(EquipmentStorageDatasource::equipmentsKey, lists[turn]));
}

InterruptedSaves::Outcome InterruptedSaves::run(const QString &path, int kills) {
    {
        // The block ends this store before a saver opens the same file.
        platform::QtPreferencesStore store(path);
        // The saver never sets the theme, so its loss would show that saving the list dropped
        // another value.
        QCoro::waitFor(store.setBool(themeKey, false));
        QCoro::waitFor(store.setUtf8(EquipmentStorageDatasource::equipmentsKey, equipmentList()));
    }
    Outcome outcome;
    for (int i = 0; i < kills; ++i) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(saverFlag), path});
        if (!saver.waitForReadyRead(startTimeoutMs)) {
            outcome.problems << QStringLiteral("the saver did not start: ") + saver.errorString();
            // A saver that does not start would most likely fail again, each time after the full
            // timeout; the kills made so far stay counted.
            break;
        }
        // From 0 to 399 ms, so a kill may land before, during or between writes.
        QThread::msleep(QRandomGenerator::global()->bounded(longestWaitMs));
        saver.kill(); // SIGKILL
        // The file is read only once the process is gone and can no longer write to it.
        saver.waitForFinished();
        ++outcome.kills;
        const QString problem = problemWith(path);
        if (!problem.isEmpty()) {
            ++outcome.unreadable;
            outcome.problems << QStringLiteral("after kill %1: %2").arg(i + 1).arg(problem);
        }
    }
    return outcome;
}
