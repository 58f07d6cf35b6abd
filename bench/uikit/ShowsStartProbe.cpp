// The browser opened on a folder as a user opens it, timed by its own step times:
//   piclist_bench shows PROGRAM FOLDER CACHE STEPS [SECONDS]
// points the thumbnail folder at CACHE (put back afterwards), starts PROGRAM FOLDER with
// LUMIVO_OPEN_TIMES=STEPS, waits until the list has made every thumbnail in view (its
// "list-pass" step) or SECONDS are up (60), then ends the program without letting it close (no
// setting of the user's is written). Prints "start_ms S peak_ws_mb M passed 0|1": when the
// program was started, in milliseconds of the system clock as the steps give them, and its peak
// working set. The bench reads the steps (bench/uikit/run-thumb-bench).
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <string>
#include "ZVUILibApp.h"

namespace {

bool StepsHold(const wchar_t* steps, const char* step)
{
    FILE* file = _wfopen(steps, L"rb");
    if (!file)
        return false;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text.find(std::string(" ") + step + " ") != std::string::npos;
}

double SystemMs()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<double>((ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000.0;
}

} // namespace

int ShowsProbe(const wchar_t* program, const wchar_t* folder, const wchar_t* cache, const wchar_t* steps, int seconds)
{
    wchar_t kept[MAX_PATH] = {}, fallback[MAX_PATH] = {};
    GetKQFolder(kept, KQ_FOLDER_THUMBNAIL, false);
    GetKQFolder(fallback, KQ_FOLDER_THUMBNAIL, true);
    if (!SetKQFolder(cache, KQ_FOLDER_THUMBNAIL))
        return 3;
    DeleteFileW(steps);
    SetEnvironmentVariableW(L"LUMIVO_OPEN_TIMES", steps);
    std::wstring line = L"\"" + std::wstring(program) + L"\" \"" + folder + L"\"";
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    const double started = SystemMs();
    const bool running = CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
    bool passed = false;
    for (DWORD waited = 0; running && !passed && waited < DWORD(seconds) * 1000; waited += 10) {
        if (WaitForSingleObject(pi.hProcess, 10) == WAIT_OBJECT_0)
            break;
        passed = StepsHold(steps, "list-pass");
    }
    PROCESS_MEMORY_COUNTERS counters = {sizeof counters};
    if (running) {
        GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters);
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    SetKQFolder(_wcsicmp(kept, fallback) == 0 ? nullptr : kept, KQ_FOLDER_THUMBNAIL);
    std::printf("start_ms %.3f peak_ws_mb %.1f passed %d\n", started, counters.PeakWorkingSetSize / (1024.0 * 1024.0),
                passed ? 1 : 0);
    std::fflush(stdout);
    return running && passed ? 0 : 1;
}
