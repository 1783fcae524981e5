/*
 * Takes the process's own memory figures from the kernel's status file, getrusage and the C
 * library's allocator, and scales each to mebibytes.
 */
#include "process_memory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>
#include <sys/resource.h>

double ProcessMemory::residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // From "VmRSS: 20480 kB" the label's 6 characters are cut, and 20480 / 1024 gives 20.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double ProcessMemory::peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kibibytes, so one division is enough.
    return usage.ru_maxrss / 1024.0;
}

double ProcessMemory::heapMegabytes() {
    return mallinfo2().uordblks / (1024.0 * 1024.0);
}
