// Sends a menu command to the program on the screen, for screenshots of what only a click opens:
//   PostCommand.exe ID [/delay MS] [/wait SECONDS] [/drag X1 Y1 X2 Y2] [/context X Y] [/drop X Y PATH]
// Waits until another program shows a top-level window, lets it settle for MS milliseconds
// (1000 unless given), then posts WM_COMMAND ID to the largest visible top-level window that is
// not its own (ID 0: no command). /context posts a right click's WM_CONTEXTMENU at X,Y of the
// screen to the window under that point, as a user opens a window's pop-up menu. /drag then presses the left button at X1,Y1 of the screen, moves to X2,Y2 and lets
// go there, posted to the window under the first point once that is another window of the same
// program (the window the command opened), looked for every second. /drop hands PATH to the window
// under X,Y of the screen as the shell drops a file there: WM_DROPFILES with the file list written
// into that program. Exits 0 once posted, 1 when no window
// came within SECONDS (30 unless given).
#include <windows.h>
#include <shlobj.h>
#include <cstdlib>
#include <cstring>
#include <cwchar>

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

// The button pressed at one screen point, moved and let go at another, as the window under the
// first point receives them when it is a window of the command's program other than the one the
// command went to.
bool PostDrag(POINT from, POINT to, HWND commanded)
{
    HWND target = ::WindowFromPoint(from);
    DWORD process = 0, program = 0;
    ::GetWindowThreadProcessId(target, &process);
    ::GetWindowThreadProcessId(commanded, &program);
    if (!target || process != program || ::GetAncestor(target, GA_ROOT) == commanded)
        return false;
    POINT a = from, b = to;
    ::ScreenToClient(target, &a);
    ::ScreenToClient(target, &b);
    ::PostMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(a.x, a.y));
    ::PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    for (int step = 1; step <= 4; ++step) {
        const int x = a.x + (b.x - a.x) * step / 4, y = a.y + (b.y - a.y) * step / 4;
        ::PostMessageW(target, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    ::PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    return true;
}

// WM_DROPFILES of one file to the window under the point. The list lives in the receiving program,
// as the shell's does: a block of its memory that DragQueryFile reads (a fixed block is its own
// handle).
bool PostDrop(POINT at, const wchar_t* path)
{
    HWND target = ::WindowFromPoint(at);
    DWORD process = 0;
    ::GetWindowThreadProcessId(target, &process);
    if (!target || process == ::GetCurrentProcessId())
        return false;
    const size_t chars = std::wcslen(path);
    const size_t bytes = sizeof(DROPFILES) + (chars + 2) * sizeof(wchar_t);
    BYTE* block = static_cast<BYTE*>(std::calloc(1, bytes));
    auto* header = reinterpret_cast<DROPFILES*>(block);
    header->pFiles = sizeof(DROPFILES);
    header->pt = at;
    header->fWide = TRUE;
    std::memcpy(block + sizeof(DROPFILES), path, chars * sizeof(wchar_t));
    HANDLE program = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    void* remote = program ? ::VirtualAllocEx(program, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) : nullptr;
    const bool written = remote && ::WriteProcessMemory(program, remote, block, bytes, nullptr);
    std::free(block);
    if (program)
        ::CloseHandle(program);
    return written && ::PostMessageW(target, WM_DROPFILES, WPARAM(remote), 0);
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
    bool drag = false, context = false;
    POINT from = {}, to = {}, menuAt = {}, dropAt = {};
    const wchar_t* dropped = nullptr;
    for (int i = 2; i + 1 < argc; ++i) {
        if (!_wcsicmp(argv[i], L"/delay"))
            delay = DWORD(std::wcstoul(argv[++i], nullptr, 10));
        else if (!_wcsicmp(argv[i], L"/wait"))
            wait = DWORD(std::wcstoul(argv[++i], nullptr, 10));
        else if (!_wcsicmp(argv[i], L"/drag") && i + 4 < argc) {
            drag = true;
            from = {std::wcstol(argv[i + 1], nullptr, 10), std::wcstol(argv[i + 2], nullptr, 10)};
            to = {std::wcstol(argv[i + 3], nullptr, 10), std::wcstol(argv[i + 4], nullptr, 10)};
            i += 4;
        } else if (!_wcsicmp(argv[i], L"/context") && i + 2 < argc) {
            context = true;
            menuAt = {std::wcstol(argv[i + 1], nullptr, 10), std::wcstol(argv[i + 2], nullptr, 10)};
            i += 2;
        } else if (!_wcsicmp(argv[i], L"/drop") && i + 3 < argc) {
            dropAt = {std::wcstol(argv[i + 1], nullptr, 10), std::wcstol(argv[i + 2], nullptr, 10)};
            dropped = argv[i + 3];
            i += 3;
        }
    }
    const ULONGLONG end = ::GetTickCount64() + ULONGLONG(wait) * 1000;
    while (!LargestWindow()) {
        if (::GetTickCount64() > end)
            return 1;
        ::Sleep(200);
    }
    ::Sleep(delay);
    HWND window = LargestWindow();
    if (!window || (command && !::PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0)))
        return 1;
    if (context) {
        HWND under = ::WindowFromPoint(menuAt);
        DWORD process = 0;
        ::GetWindowThreadProcessId(under, &process);
        if (!under || process == ::GetCurrentProcessId() ||
            !::PostMessageW(under, WM_CONTEXTMENU, WPARAM(under), MAKELPARAM(menuAt.x, menuAt.y)))
            return 1;
    }
    if (dropped && !PostDrop(dropAt, dropped))
        return 1;
    // The command's window (a capture's frozen screen) takes a moment to come up.
    for (int tries = 0; drag && tries < 10; ++tries) {
        ::Sleep(1000);
        if (PostDrag(from, to, window))
            break;
    }
    return 0;
}
