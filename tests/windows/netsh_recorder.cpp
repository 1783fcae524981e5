// Stands in for netsh.exe in a Wine prefix: appends its command line to C:\netsh.log, one line
// per call, and succeeds.
#include <cstdio>
#include <cwchar>

#include <windows.h>

int wmain() {
    FILE *log = _wfopen(L"C:\\netsh.log", L"a, ccs=UTF-8");
    if (!log)
        return 1;
    std::fwprintf(log, L"%ls\n", ::GetCommandLineW());
    std::fclose(log);
    return 0;
}
