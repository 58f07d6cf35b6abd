// Starts LumivoTools with a command line and reports when the mode shows its pictures:
//   mode_open_probe STEPS MARK COUNT [COMMAND THEN] -- ARGUMENTS...
// The program runs with LUMIVO_OPEN_TIMES = STEPS (set by the caller); the probe waits until a
// line of step MARK with a picture field of at least COUNT is in that file and the program is
// idle again (its paint done). With COMMAND (a number) and THEN (a step), once MARK is in it
// posts WM_COMMAND COMMAND to the program's visible main window and waits for a line of THEN
// with at least COUNT pictures instead (the splitter's "Export to combine", whose combiner
// marks its own pass).
// Prints "ms N start_ms S" (from the start of the program, and when that was, in milliseconds
// of the system clock as the step lines give them), then ends the program.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "../ProbeSupport.h"

int wmain(int argc, wchar_t** argv)
{
    probe::MarkArguments wanted;
    if (!probe::ReadMarkArguments(argc, argv, 5, wanted))
        return 2;
    const wchar_t* steps = wanted.steps;
    const char* mark = wanted.mark;
    const int count = wanted.count;
    int next = 4;
    UINT command = 0;
    char then[64] = {};
    if (std::wstring(argv[next]) != L"--" && next + 1 < argc) {
        command = static_cast<UINT>(_wtoi(argv[next]));
        WideCharToMultiByte(CP_ACP, 0, argv[next + 1], -1, then, sizeof then, nullptr, nullptr);
        next += 2;
    }
    if (next >= argc || std::wstring(argv[next]) != L"--")
        return 2;
    std::wstring line = probe::CommandLineOf(argv + next + 1, argc - next - 1);
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    LARGE_INTEGER frequency, start, now;
    FILETIME started;
    QueryPerformanceFrequency(&frequency);
    GetSystemTimePreciseAsFileTime(&started);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 3;
    double ms = -1;
    bool commanded = command == 0;
    for (int i = 0; i < 24000; ++i) {
        const bool in = commanded ? probe::MarksIn(steps, command ? then : mark, count) > 0 : probe::MarksIn(steps, mark, 1) > 0;
        if (in && WaitForInputIdle(pi.hProcess, 0) == 0) {
            if (commanded) {
                QueryPerformanceCounter(&now);
                ms = (now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
                break;
            }
            if (HWND main = probe::MainWindowOf(pi.dwProcessId)) {
                // The clock runs on: the command is part of what is timed.
                PostMessageW(main, WM_COMMAND, command, 0);
                commanded = true;
            }
        }
        Sleep(5);
    }
    const double startMs = static_cast<double>((ULONGLONG(started.dwHighDateTime) << 32) | started.dwLowDateTime) / 10000.0;
    std::printf("ms %.0f start_ms %.3f\n", ms, startMs);
    std::fflush(stdout);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms < 0 ? 1 : 0;
}
