#include "equipment_benchmarks.h"
#include "fake_file_dialog_service.h"
#include "fake_preferences_store.h"
#include "store_benchmarks.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

// Every equipment holds a socket during a pass; the default limit of 1,024 files is too low
// for the largest pass here.
void raiseOpenFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

// "equipment-bench" runs every benchmark; "equipment-bench large-list" only loads and stores
// the longest list through the preferences file.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (int exitCode = 0; store_benchmarks::runsAsChild(argc, argv, &exitCode))
        return exitCode;
    raiseOpenFileLimit();

    double load[3] = {};
    getloadavg(load, 3);
    std::printf("machine load average %.1f on %d processors\n", load[0],
                QThread::idealThreadCount());
    store_benchmarks::largeList();
    if (argc == 2 && std::strcmp(argv[1], "large-list") == 0)
        return 0;
    store_benchmarks::interruptedSaves();
    equipment_benchmarks::connectionPass();
    equipment_benchmarks::hangingConnections();
    equipment_benchmarks::storing();
    // Last: the import ends by starting a pass over 40,000 equipment.
    equipment_benchmarks::importing();
    return 0;
}
