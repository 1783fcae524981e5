// history-tool-bench: times `zelk-discovery history` over a history file of N devices (100,000
// unless told) with a saved list that names every one of them: the whole report, and one
// device picked by its saved name with --device. Each device has a day of history: online,
// an outage of ten minutes, online again.
//
// Usage: history-tool-bench [devices] [runs]; $ZELK_DISCOVERY names another build of the tool.

#include "core/data/datasources/equipment_storage_datasource.h"
#include "core/domain/entities/equipment_group.h"
#include "core/domain/entities/saved_equipment.h"
#include "platform/preferences_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <array>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace zelk;

namespace {

constexpr qint64 hourMs = qint64(3600) * 1000;

// The statements run in this order on the new file. connect_times is created but gets no rows
// here; only devices and changes are filled.
constexpr const char *schema[] = {
    "PRAGMA journal_mode=WAL",
    "CREATE TABLE devices(key INTEGER PRIMARY KEY, equipment_id TEXT NOT NULL UNIQUE, "
    "last_checked INTEGER NOT NULL)",
    "CREATE TABLE changes(device INTEGER NOT NULL, at INTEGER NOT NULL, state INTEGER NOT NULL, "
    "address TEXT, PRIMARY KEY(device, at)) WITHOUT ROWID",
    "CREATE TABLE connect_times(device INTEGER NOT NULL, resolution INTEGER NOT NULL, chunk "
    "INTEGER NOT NULL, buckets BLOB NOT NULL, PRIMARY KEY(device, resolution, chunk)) WITHOUT "
    "ROWID",
    "PRAGMA user_version=1",
};

// The tool under test: $ZELK_DISCOVERY, or the one built beside this program.
QString toolPath() {
    // The quoted name is the environment variable; the bare ZELK_DISCOVERY below is a macro that
    // holds a path. An empty variable counts as not set.
    const QString given = qEnvironmentVariable("ZELK_DISCOVERY");
    return given.isEmpty() ? QStringLiteral(ZELK_DISCOVERY) : given;
}

// The history and the saved list both take their ids from here, which is what ties a saved name to
// its history.
QString idOf(int i) {
    return QString::number(1'700'000'000'000LL + i);
}

void printLoad(const char *when) {
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load averages %s: %s", when, load.readLine().constData());
}

// The program's schema, and rows written straight, which takes seconds instead of the minutes
// a simulated day would. The file is closed cleanly, as the program leaves it.
void writeHistory(const QString &path, int devices, qint64 nowMs) {
    // Qt wants the database object and its queries gone before a named connection is removed, and
    // warns that it is still in use otherwise. The inner block sees to that.
    const QString connection = QStringLiteral("bench-writer");
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        if (!database.open()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        for (const char *statement : schema)
            QSqlQuery(database).exec(QString::fromLatin1(statement));
        // One transaction holds all the rows: 100,000 devices make 400,000 inserts, and each would
        // otherwise be a commit of its own.
        database.transaction();
        QSqlQuery device(database);
        device.prepare(QStringLiteral("INSERT INTO devices VALUES(?, ?, ?)"));
        QSqlQuery change(database);
        change.prepare(QStringLiteral("INSERT INTO changes VALUES(?, ?, ?, ?)"));
        const qint64 start = nowMs - 24 * hourMs;
        for (int i = 0; i < devices; ++i) {
            // The key counts from 1 and is repeated as the device number in changes, which links
            // the two tables.
            device.addBindValue(i + 1);
            device.addBindValue(idOf(i));
            device.addBindValue(nowMs);
            device.exec();
            const QString address =
                QStringLiteral("10.%1.%2.%3:80").arg(i >> 16).arg(i >> 8 & 0xFF).arg(i & 0xFF);
            // Outages start 0 to 19 hours into the day, so each ends before nowMs: for i = 45 the
            // remainder is 5, and the outage starts 5 hours and 1 second after start. The extra
            // second keeps this row apart from the first one when the remainder is 0, since device
            // and time together are the primary key.
            const qint64 outage = start + (i % 20) * hourMs + 1000;
            const std::array<std::pair<qint64, int>, 3> rows{
                {{start, 2}, {outage, 1}, {outage + 10 * 60 * 1000, 2}}};
            for (const auto &[at, state] : rows) {
                change.addBindValue(i + 1);
                change.addBindValue(at);
                change.addBindValue(state);
                change.addBindValue(address);
                change.exec();
            }
        }
        database.commit();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Each list is saved as JSON text under its own key. Names count from 1 while ids count from 0, so
// idOf(0) is named "Dispositivo 1".
void writeSavedList(const QString &path, int devices) {
    auto groups = nlohmann::ordered_json::array();
    groups.push_back(EquipmentGroup(QStringLiteral("g1"), QStringLiteral("Rack")).toJson());
    auto equipments = nlohmann::ordered_json::array();
    for (int i = 0; i < devices; ++i) {
        SavedEquipment::Fields fields;
        fields.id = idOf(i);
        fields.customName = QStringLiteral("Dispositivo %1").arg(i + 1);
        fields.ip = QStringLiteral("10.0.0.1");
        fields.port = QStringLiteral("80");
        fields.groupId = QStringLiteral("g1");
        equipments.push_back(SavedEquipment(fields).toJson());
    }
    platform::PreferencesFile::Values values;
    values.insert(EquipmentStorageDatasource::groupsKey, QByteArray::fromStdString(groups.dump()));
    values.insert(EquipmentStorageDatasource::equipmentsKey,
                  QByteArray::fromStdString(equipments.dump()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    platform::PreferencesFile::encode(values, file);
}

struct Run {
    double seconds = 0;
    int exitCode = -1;
    qint64 outputBytes = 0;
    double peakMegabytes = 0;
};

// The child's peak resident size so far (VmHWM), in MB; 0 once it is gone.
double peakOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM: 204800 kB" loses its six-character label; its first word, in kB,
    // divided by 1,024 gives 200.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    // A process that has ended but is not yet reaped still has a status file, without this line.
    return 0;
}

Run runTool(const QTemporaryDir &folder, const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These two variables lead the tool to the files main wrote, so the folder names here and in
    // main must agree.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    // The file is truncated at each start, so its size afterwards is the output of this run alone.
    process.setStandardOutputFile(folder.filePath(QStringLiteral("out.txt")));
    QElapsedTimer clock;
    clock.start();
    process.start(toolPath(), QStringList{QStringLiteral("history")} + arguments);
    // The peak is sampled every few milliseconds while the tool runs (a rusage of children
    // would count what the tool shared with this process before it started).
    Run run;
    // The wait returns false after 5 ms with the tool still running, which sets the sampling pace.
    // max keeps the highest sample, so a 0 from a tool that has just ended does not lower the
    // result. Growth after the last sample is not seen.
    while (!process.waitForFinished(5))
        run.peakMegabytes = std::max(run.peakMegabytes, peakOf(process.processId()));
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.exitCode = process.exitCode();
    run.outputBytes = QFileInfo(folder.filePath(QStringLiteral("out.txt"))).size();
    return run;
}

// With an even count this is the upper of the two middle values: of 4 runs, the third fastest. The
// list must not be empty, which main ensures with at least one run.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    const int devices = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    printLoad("before");
    QTemporaryDir folder;
    // Any non-empty HISTORY_BENCH_KEEP leaves the files in place at the end.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("HISTORY_BENCH_KEEP"));
    if (!folder.autoRemove())
        std::printf("files kept in %s\n", qPrintable(folder.path()));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer setUp;
    setUp.start();
    writeHistory(folder.filePath(QStringLiteral("data/Zelk/history.sqlite")), devices, now);
    writeSavedList(folder.filePath(QStringLiteral("config/Zelk/ZelkDeviceDiscovery.json")),
                   devices);
    std::printf("%d devices with a day of history and saved names, written in %.1f s\n", devices,
                double(setUp.elapsed()) / 1000);

    // Picks from the middle of the list: number 50,001 of 100,000. The saved name starts with a
    // capital, so the tool has to match without regard to case.
    const QString picked = QStringLiteral("dispositivo %1").arg(devices / 2 + 1);
    QList<double> one;
    // Times are kept for each run, but the exit code, output size and peak printed below are those
    // of the last run only.
    Run last;
    for (int i = 0; i < runs; ++i) {
        last = runTool(folder, {QStringLiteral("--device"), picked});
        one << last.seconds;
    }
    std::printf("history --device \"%s\": median %.2f s of %d (exit %d, %lld bytes), peak %.0f MB "
                "(target < 1 s)\n",
                qPrintable(picked), median(one), runs, last.exitCode,
                static_cast<long long>(last.outputBytes), last.peakMegabytes);
    QList<double> all;
    for (int i = 0; i < runs; ++i) {
        last = runTool(folder, {});
        all << last.seconds;
    }
    std::printf("history, all %d devices: median %.2f s of %d (exit %d, %lld bytes), peak %.0f MB "
                "(target < 10 s)\n",
                devices, median(all), runs, last.exitCode, static_cast<long long>(last.outputBytes),
                last.peakMegabytes);
    printLoad("after");
    return 0;
}
