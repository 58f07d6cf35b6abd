#pragma once
// What the probes that start a program and watch it share: its step times (LUMIVO_OPEN_TIMES)
// and its main window.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace probe {

// The lines of step `mark` in the step-times file with a picture field of at least `count`.
inline int MarksIn(const wchar_t* steps, const char* mark, int count)
{
    FILE* file = _wfopen(steps, L"r");
    if (!file)
        return 0;
    int marks = 0;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        char thread[64], step[64];
        int picture = 0;
        if (std::sscanf(line, "%63s %63s %d", thread, step, &picture) == 3 && std::strcmp(step, mark) == 0 &&
            picture >= count)
            ++marks;
    }
    std::fclose(file);
    return marks;
}

struct MainWindowSearch {
    DWORD pid;
    HWND found;
};

inline BOOL CALLBACK TakeMainWindow(HWND hwnd, LPARAM lp)
{
    auto* s = reinterpret_cast<MainWindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == s->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The process's first visible top-level window that no other owns, or null.
inline HWND MainWindowOf(DWORD pid)
{
    MainWindowSearch search{pid, nullptr};
    EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The arguments every probe starts with: STEPS MARK COUNT (the step-times file, the step to wait
// for and the least picture field of its line).
struct MarkArguments {
    const wchar_t* steps = nullptr;
    char mark[64] = {};
    int count = 0;
};

// False when there are fewer than `least` arguments in all.
inline bool ReadMarkArguments(int argc, wchar_t** argv, int least, MarkArguments& out)
{
    if (argc < least || argc < 4)
        return false;
    out.steps = argv[1];
    WideCharToMultiByte(CP_ACP, 0, argv[2], -1, out.mark, sizeof out.mark, nullptr, nullptr);
    out.count = _wtoi(argv[3]);
    return true;
}

// The command line of a program and its arguments: switches as they are (the programs' parser
// takes no quoted switch), everything else in quotes.
inline std::wstring CommandLineOf(wchar_t** args, int count)
{
    std::wstring line;
    for (int i = 0; i < count; ++i) {
        const std::wstring arg = args[i];
        if (!line.empty())
            line += L" ";
        line += !arg.empty() && arg[0] == L'-' ? arg : L"\"" + arg + L"\"";
    }
    return line;
}

} // namespace probe
