// Starts a program on photos, works it, and reports the most memory it held:
//   memory_probe STEPS MARK COUNT [COMMAND...] -- PROGRAM ARGUMENTS...
// The program runs with LUMIVO_OPEN_TIMES = STEPS (set by the caller). Once a line of step MARK
// with a picture field of at least COUNT is in that file and the program is idle, each COMMAND
// (a number) is sent to its main window as WM_COMMAND, one after the other, each done before
// the next; then the probe waits until the program has been quiet for two seconds (its workers
// done: less than a twentieth of a processor used), at most two minutes.
// Prints "peak_ws_mb W peak_commit_mb C ok 1" (the peak working set and the peak of the memory
// committed to it, which is what a 32-bit process's address space must hold), or "ok 0" when
// the mark never came or the program ended, then ends the program.
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "../ProbeSupport.h"

namespace {

ULONGLONG ProcessorTime(HANDLE process)
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
        return 0;
    return ((ULONGLONG(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime) +
           ((ULONGLONG(user.dwHighDateTime) << 32) | user.dwLowDateTime);
}

bool Running(HANDLE process)
{
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// Two seconds in a row in which the program used under a twentieth of a processor.
bool WaitQuiet(HANDLE process)
{
    const ULONGLONG kWindow = 2000, kTicksPerMs = 10000;
    ULONGLONG before = ProcessorTime(process), since = GetTickCount64();
    const ULONGLONG end = since + 120000;
    while (Running(process) && GetTickCount64() < end) {
        Sleep(250);
        const ULONGLONG now = GetTickCount64();
        if (now - since < kWindow)
            continue;
        const ULONGLONG used = ProcessorTime(process);
        if ((used - before) / kTicksPerMs < kWindow / 20)
            return true;
        before = used;
        since = now;
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    probe::MarkArguments wanted;
    if (!probe::ReadMarkArguments(argc, argv, 6, wanted))
        return 2;
    int next = 4;
    std::vector<UINT> commands;
    for (; next < argc && std::wstring(argv[next]) != L"--"; ++next)
        commands.push_back(static_cast<UINT>(_wtoi(argv[next])));
    if (next + 1 >= argc)
        return 2;
    std::wstring line = probe::CommandLineOf(argv + next + 1, argc - next - 1);
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 3;
    HWND main = nullptr;
    const ULONGLONG end = GetTickCount64() + 180000;
    while (!main && Running(pi.hProcess) && GetTickCount64() < end) {
        if (probe::MarksIn(wanted.steps, wanted.mark, wanted.count) > 0 && WaitForInputIdle(pi.hProcess, 0) == 0)
            main = probe::MainWindowOf(pi.dwProcessId);
        if (!main)
            Sleep(20);
    }
    bool ok = main != nullptr;
    for (UINT command : commands) {
        DWORD_PTR answer = 0;
        ok = ok && SendMessageTimeoutW(main, WM_COMMAND, command, 0, SMTO_BLOCK, 120000, &answer) != 0;
    }
    ok = ok && WaitQuiet(pi.hProcess);
    PROCESS_MEMORY_COUNTERS counters = {sizeof counters};
    GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters);
    std::printf("peak_ws_mb %.1f peak_commit_mb %.1f ok %d\n", counters.PeakWorkingSetSize / (1024.0 * 1024.0),
                counters.PeakPagefileUsage / (1024.0 * 1024.0), ok ? 1 : 0);
    std::fflush(stdout);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ok ? 0 : 1;
}
