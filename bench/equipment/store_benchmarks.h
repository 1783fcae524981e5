#pragma once

// Benchmarks of the preferences file with long lists. Each measured step runs in a process of
// its own (this program started again with childArguments), so its peak memory is its own.
namespace store_benchmarks {

// True when main was started as one of those processes; runs it and gives its exit code.
bool runsAsChild(int argc, char **argv, int *exitCode);

// Loading and storing 200,000 equipment through the real preferences file.
void largeList();
// Saving processes killed at 50 random moments: how many files were left unreadable.
void interruptedSaves();

} // namespace store_benchmarks
