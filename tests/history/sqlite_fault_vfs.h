#pragma once

// SQLite's default file system with faults a test turns on and off: a disk that is full (every
// write fails as a full disk fails), or files and folders that cannot be written (files open
// read-only, new ones cannot be made). Installed as the default file system of the process,
// so every connection the code under test opens goes through it.
class SqliteFaultVfs {
public:
    enum class Fault { None, DiskFull, ReadOnly };

    // Once per process, before the first connection.
    static void install();
    static void set(Fault fault);
};
