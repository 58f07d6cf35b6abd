// Sends a menu command to the program on the screen, for screenshots of what only a click opens:
//   PostCommand.exe ID [/delay MS] [/wait SECONDS]
// Waits until another program shows a top-level window, lets it settle for MS milliseconds
// (1000 unless given), then posts WM_COMMAND ID to the largest visible top-level window that is
// not its own. Exits 0 once posted, 1 when no window came within SECONDS (30 unless given).
#include <windows.h>
#include <cwchar>
#include <cstdlib>

namespace {

struct Largest {
    HWND window = nullptr;
    LONGLONG area = 0;
};

BOOL CALLBACK Consider(HWND window, LPARAM param)
{
    Largest& largest = *reinterpret_cast<Largest*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == ::GetCurrentProcessId() || !::IsWindowVisible(window))
        return TRUE;
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    const LONGLONG area = LONGLONG(rect.right - rect.left) * (rect.bottom - rect.top);
    if (area > largest.area) {
        largest.area = area;
        largest.window = window;
    }
    return TRUE;
}

HWND LargestWindow()
{
    Largest largest;
    ::EnumWindows(Consider, reinterpret_cast<LPARAM>(&largest));
    return largest.window;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: PostCommand ID [/delay MS] [/wait SECONDS]\n");
        return 2;
    }
    const UINT command = UINT(std::wcstoul(argv[1], nullptr, 0));
    DWORD delay = 1000;
    DWORD wait = 30;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!_wcsicmp(argv[i], L"/delay"))
            delay = DWORD(std::wcstoul(argv[i + 1], nullptr, 10));
        else if (!_wcsicmp(argv[i], L"/wait"))
            wait = DWORD(std::wcstoul(argv[i + 1], nullptr, 10));
    }
    const ULONGLONG end = ::GetTickCount64() + ULONGLONG(wait) * 1000;
    while (!LargestWindow()) {
        if (::GetTickCount64() > end)
            return 1;
        ::Sleep(200);
    }
    ::Sleep(delay);
    HWND window = LargestWindow();
    if (!window || !::PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0))
        return 1;
    return 0;
}
