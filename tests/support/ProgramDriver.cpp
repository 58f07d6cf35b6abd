#include "ProgramDriver.h"
#include <shlobj.h>
#include <tlhelp32.h>
#include <gdiplus.h>
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include "FileDialogDriver.h"
#include "TestSupport.h"
#include "TypedKeys.h"

namespace testsupport {

namespace {

// GDI+ for the whole run, started once.
void StartGdiplus()
{
    static ULONG_PTR token = [] {
        ULONG_PTR started = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&started, &input, nullptr);
        return started;
    }();
    (void)token;
}

bool IsDialog(HWND hwnd)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(hwnd, cls, 16);
    return wcscmp(cls, L"#32770") == 0;
}

bool IsFileDialog(HWND hwnd)
{
    // The name field: the combo box of the Explorer-style dialogs or the edit of the old ones.
    return ::GetDlgItem(hwnd, 0x47c) || ::GetDlgItem(hwnd, 0x480);
}

DWORD ProcessOf(HWND hwnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// The first top-level window, front to back, for which the test holds.
HWND FindTopLevel(const std::function<bool(HWND)>& test)
{
    for (HWND at = ::GetTopWindow(nullptr); at; at = ::GetWindow(at, GW_HWNDNEXT))
        if (test(at))
            return at;
    return nullptr;
}

// A 32-bit bitmap's description, its rows top first.
BITMAPINFO TopDownBitmap(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

} // namespace

bool WaitFor(const std::function<bool()>& done, DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (!done()) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(50);
    }
    return true;
}

namespace {

// The window and its visible descendants, and one of them for each thread they belong to.
struct WindowsAndThreads {
    std::vector<HWND> windows, threads;
    void Add(HWND root)
    {
        Take(root);
        for (HWND child : ChildWindows(root))
            Take(child);
    }
    void Take(HWND window)
    {
        if (!::IsWindowVisible(window))
            return;
        windows.push_back(window);
        const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
        if (std::none_of(threads.begin(), threads.end(), [&](HWND at) { return ::GetWindowThreadProcessId(at, nullptr) == thread; }))
            threads.push_back(window);
    }
};

// The threads answer (a window that went meanwhile is no matter) and none of the windows has
// anything left to paint.
bool Painted(const WindowsAndThreads& set, ULONGLONG end)
{
    const auto answered = [&] {
        for (HWND window : set.threads) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= end || (!WaitForThreadOf(window, DWORD(end - now)) && ::IsWindow(window)))
                return false;
        }
        return true;
    };
    if (!answered())
        return false;
    for (HWND window : set.windows)
        if (::IsWindowVisible(window) && ::GetUpdateRect(window, nullptr, FALSE))
            return false;
    // A paint that began as the regions were read has ended once its thread answers again.
    return answered();
}

} // namespace

bool WaitForThreadOf(HWND window, DWORD milliseconds)
{
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, milliseconds, &answer) != 0;
}

bool WaitForPainted(HWND window, DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    return WaitFor([&] {
        if (!::IsWindow(window))
            return true;
        WindowsAndThreads set;
        set.Add(window);
        return Painted(set, end);
    }, milliseconds);
}

bool WaitForScreenPainted(DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    return WaitFor([&] {
        WindowsAndThreads set;
        for (HWND at = ::GetTopWindow(nullptr); at; at = ::GetWindow(at, GW_HWNDNEXT))
            if (ProcessOf(at) != ::GetCurrentProcessId() && ::IsWindowVisible(at) && !::IsIconic(at))
                set.Add(at);
        return Painted(set, end);
    }, milliseconds);
}

StepTimes::StepTimes()
{
    wchar_t folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"stp", 0, file);
    m_path = file;
    wchar_t before[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"LUMIVO_OPEN_TIMES", before, MAX_PATH);
    m_hadBefore = length > 0 && length < MAX_PATH;
    m_before = m_hadBefore ? before : L"";
    ::SetEnvironmentVariableW(L"LUMIVO_OPEN_TIMES", m_path.c_str());
}

StepTimes::~StepTimes()
{
    ::SetEnvironmentVariableW(L"LUMIVO_OPEN_TIMES", m_hadBefore ? m_before.c_str() : nullptr);
    ::DeleteFileW(m_path.c_str());
}

std::vector<StepTimes::Line> StepTimes::Read() const
{
    std::vector<Line> lines;
    // The programs keep the file open for writing.
    HANDLE file = ::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    ::CloseHandle(file);
    // Whole lines only: a line being written is taken on the next look.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        unsigned long thread = 0;
        char step[64] = {};
        int number = 0;
        if (std::sscanf(text.substr(start, end - start).c_str(), "%lu %63s %d", &thread, step, &number) == 3)
            lines.push_back({step, number});
    }
    return lines;
}

size_t StepTimes::Count() const
{
    return Read().size();
}

bool StepTimes::WaitFor(const std::string& step, size_t after, int atLeast, DWORD milliseconds, size_t* at) const
{
    return ::testsupport::WaitFor([&] {
        const std::vector<Line> lines = Read();
        for (size_t i = after; i < lines.size(); ++i)
            if (lines[i].step == step && lines[i].number >= atLeast) {
                if (at)
                    *at = i;
                return true;
            }
        return false;
    }, milliseconds);
}

std::string StepTimes::Since(size_t after) const
{
    const std::vector<Line> lines = Read();
    std::string text;
    for (size_t i = after; i < lines.size(); ++i) {
        // A run of the same step is told once, with its count.
        size_t same = i;
        while (same + 1 < lines.size() && lines[same + 1].step == lines[i].step && lines[same + 1].number == lines[i].number)
            ++same;
        text += (text.empty() ? "" : ", ") + lines[i].step + " " + std::to_string(lines[i].number);
        if (same > i)
            text += " x" + std::to_string(same - i + 1);
        i = same;
    }
    return text.empty() ? "no steps" : text;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return text;
}

HWND FindTitledWindowOf(DWORD processId, const std::wstring& title, bool prefix)
{
    return FindTopLevel([&](HWND at) {
        if (ProcessOf(at) != processId || !::IsWindowVisible(at))
            return false;
        wchar_t text[512] = {};
        ::GetWindowTextW(at, text, 512);
        return prefix ? std::wstring(text).rfind(title, 0) == 0 : title == text;
    });
}

HWND WaitForTitledWindow(DWORD processId, const std::wstring& title, DWORD milliseconds, bool prefix)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTitledWindowOf(processId, title, prefix)) != nullptr; }, milliseconds);
    return found;
}

HWND FindOtherProgramsWindow(const std::wstring& text, DWORD notProcess)
{
    return FindTopLevel([&](HWND at) {
        const DWORD process = ProcessOf(at);
        if (process == notProcess || process == ::GetCurrentProcessId() || !::IsWindowVisible(at))
            return false;
        wchar_t title[512] = {};
        ::GetWindowTextW(at, title, 512);
        return std::wstring(title).find(text) != std::wstring::npos;
    });
}

HWND WaitForOtherProgramsWindow(const std::wstring& text, DWORD notProcess, DWORD milliseconds)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = FindOtherProgramsWindow(text, notProcess)) != nullptr; }, milliseconds);
    return found;
}

HWND KeysOf(HWND window)
{
    GUITHREADINFO info = {sizeof info};
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

HWND FirstWindowOf(DWORD processId, const std::function<bool(HWND, const wchar_t*)>& takes)
{
    return FindTopLevel([&](HWND at) {
        if (ProcessOf(at) != processId || !::IsWindowVisible(at))
            return false;
        wchar_t cls[64] = {};
        ::GetClassNameW(at, cls, 64);
        return takes(at, cls);
    });
}

HWND FindDialogOf(DWORD processId)
{
    return FindTopLevel([&](HWND at) { return ProcessOf(at) == processId && ::IsWindowVisible(at) && IsDialog(at); });
}

HWND FindMessageBoxOf(DWORD processId, std::wstring* texts)
{
    HWND box = FindTopLevel(
        [&](HWND at) { return ProcessOf(at) == processId && ::IsWindowVisible(at) && IsDialog(at) && !IsFileDialog(at); });
    if (box && texts) {
        texts->clear();
        for (HWND child : ChildWindows(box))
            *texts += WindowText(child) + L"|";
    }
    return box;
}

bool AnswerMessageBox(DWORD processId, int button, std::wstring* texts, DWORD milliseconds)
{
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindMessageBoxOf(processId, texts)) != nullptr; }, milliseconds))
        return false;
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
    return WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, milliseconds);
}

HWND FindDescendant(HWND root, int id, int grandparentId)
{
    return FindChildWindow(root, [&](HWND hwnd) {
        if (::GetDlgCtrlID(hwnd) != id)
            return false;
        HWND grandparent = ::GetParent(::GetParent(hwnd));
        return !grandparentId || (grandparent && ::GetDlgCtrlID(grandparent) == grandparentId);
    });
}

HWND FindLeftList(HWND frame, int id)
{
    return FindChildWindow(frame, [&](HWND child) {
        RECT frameRect, rect;
        ::GetWindowRect(frame, &frameRect);
        ::GetWindowRect(child, &rect);
        const bool left = rect.right < frameRect.left + (frameRect.right - frameRect.left) / 2;
        return ::IsWindowVisible(child) && ::GetDlgCtrlID(child) == id && left && rect.bottom - rect.top > 150;
    });
}

HWND FindShownText(HWND root, const std::wstring& text)
{
    return FindChildWindow(root, [&](HWND hwnd) { return ::IsWindowVisible(hwnd) && WindowText(hwnd) == text; });
}

std::vector<std::wstring> PictureTitles(DWORD processId, HWND* editorOut)
{
    HWND editor = FindTopLevel(
        [&](HWND at) { return ProcessOf(at) == processId && ::FindWindowExW(at, nullptr, L"MDIClient", nullptr) != nullptr; });
    if (editorOut)
        *editorOut = editor;
    std::vector<std::wstring> titles;
    HWND client = editor ? ::FindWindowExW(editor, nullptr, L"MDIClient", nullptr) : nullptr;
    for (HWND child = client ? ::GetWindow(client, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t title[256] = {};
        ::GetWindowTextW(child, title, 256);
        if (::GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_MDICHILD)
            titles.push_back(title);
    }
    std::sort(titles.begin(), titles.end());
    return titles;
}

bool SaveAsThroughDialog(DWORD processId, HWND frame, const std::wstring& path)
{
    ::PostMessageW(frame, WM_COMMAND, 32923, 0);
    HWND dialog = WaitForFileDialog(processId, kProgramTimeout);
    if (!dialog || !ChooseFileInDialog(dialog, path))
        return false;
    return WaitFor([&] { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !::IsWindow(dialog); });
}

bool ExportSplitPieces(DWORD processId, HWND frame, const std::wstring& folder, int typeRow,
                       const std::function<void()>& whenOpen)
{
    ::PostMessageW(frame, WM_COMMAND, 32901, 0);   // "Export your pictures"
    HWND dialog = WaitForTitledWindow(processId, L"Export");
    if (!dialog)
        return false;
    if (whenOpen)
        whenOpen();
    HWND edit = ::GetDlgItem(dialog, 1102), type = ::GetDlgItem(dialog, 1104);
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1102, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    ::SendMessageW(type, CB_SETCURSEL, typeRow, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1104, CBN_SELCHANGE), reinterpret_cast<LPARAM>(type));
    ::SendMessageW(::GetDlgItem(dialog, 1109), BM_SETCHECK, BST_UNCHECKED, 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return WaitFor([&] { return !::IsWindow(dialog); });
}

bool ClickDescendantButton(HWND root, int id)
{
    HWND button = FindDescendant(root, id);
    if (!button)
        return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button),
                                 SMTO_NORMAL, kProgramTimeout, &result) != 0;
}

bool TypeControlKey(HWND window, WORD key)
{
    // Typed before the window is in front, the keys would go to whatever window is; on a busy
    // machine the switch can take seconds.
    if (!WaitFor([&] { return ::GetForegroundWindow() == window || (::SetForegroundWindow(window), false); }) ||
        !WaitForThreadOf(window))
        return false;
    return SendKeysInput({VK_CONTROL, key});
}

void PostClick(HWND window, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    ::PostMessageW(window, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(window, WM_LBUTTONUP, 0, at);
}

std::vector<std::wstring> FilesOf(const std::wstring& folder, const wchar_t* extension)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*" + extension).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring OutFolder(const std::wstring& sub)
{
    std::wstring folder = BinDir();
    folder = folder.substr(0, folder.find_last_of(L'\\')) + L"\\out\\" + sub;
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder;
}

void PaintNow(HWND window)
{
    // Without RDW_INVALIDATE nothing is painted again: the pending paints are sent to the
    // window's thread, which answers once each is done.
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool SaveScreen(const std::wstring& path)
{
    StartGdiplus();
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    bool saved = false;
    {
        Gdiplus::Bitmap picture(bitmap, nullptr);
        CLSID png;
        ::CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
        saved = picture.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return saved;
}

bool ReadPixels(const std::wstring& path, Pixels& pixels)
{
    StartGdiplus();
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return false;
    pixels.width = int(bitmap.GetWidth());
    pixels.height = int(bitmap.GetHeight());
    pixels.bgra.resize(size_t(pixels.width) * pixels.height * 4);
    Gdiplus::Color color;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            bitmap.GetPixel(x, y, &color);
            BYTE* p = &pixels.bgra[(size_t(y) * pixels.width + x) * 4];
            p[0] = color.GetB();
            p[1] = color.GetG();
            p[2] = color.GetR();
            p[3] = color.GetA();
        }
    return true;
}

Pixels ReadScreen(const RECT& area)
{
    Pixels pixels;
    pixels.width = area.right - area.left;
    pixels.height = area.bottom - area.top;
    if (pixels.width <= 0 || pixels.height <= 0)
        return Pixels();
    BITMAPINFO info = TopDownBitmap(pixels.width, pixels.height);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ old = ::SelectObject(memory, dib);
        ::BitBlt(memory, 0, 0, pixels.width, pixels.height, screen, area.left, area.top, SRCCOPY);
        ::GdiFlush();
        const BYTE* first = static_cast<const BYTE*>(bits);
        pixels.bgra.assign(first, first + size_t(pixels.width) * pixels.height * 4);
        ::SelectObject(memory, old);
    }
    if (dib)
        ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (pixels.bgra.empty())
        return Pixels();
    return pixels;
}

Pixels ReadClientArea(HWND window)
{
    RECT client = {};
    if (!::GetClientRect(window, &client))
        return Pixels();
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    return ReadScreen(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

bool WaitForRedrawn(HWND window, const Pixels& before, DWORD milliseconds)
{
    return WaitFor([&] {
        PaintNow(window);
        const Pixels now = ReadClientArea(window);
        return now.width != before.width || now.height != before.height || now.bgra != before.bgra;
    }, milliseconds);
}

void PaintPixels(HWND window, HDC dc, COLORREF (*colour)(int x, int y))
{
    RECT client;
    ::GetClientRect(window, &client);
    std::vector<DWORD> pixels(size_t(client.right) * client.bottom);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const COLORREF c = colour(x, y);
            pixels[size_t(y) * client.right + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    BITMAPINFO info = TopDownBitmap(client.right, client.bottom);
    ::SetDIBitsToDevice(dc, 0, 0, client.right, client.bottom, 0, 0, 0, client.bottom, pixels.data(), &info, DIB_RGB_COLORS);
}

unsigned FrameCount(const std::wstring& path)
{
    StartGdiplus();
    Gdiplus::Bitmap animation(path.c_str());
    if (animation.GetLastStatus() != Gdiplus::Ok)
        return 0;
    GUID dimension = Gdiplus::FrameDimensionTime;
    return animation.GetFrameCount(&dimension);
}

int EndProgramsOf(const std::wstring& folder)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    const std::wstring prefix = folder + L"\\";
    int ended = 0;
    PROCESSENTRY32W entry = {sizeof entry};
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == ::GetCurrentProcessId())
            continue;
        HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                       entry.th32ProcessID);
        if (!process)
            continue;
        wchar_t image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (::QueryFullProcessImageNameW(process, 0, image, &size) && _wcsnicmp(image, prefix.c_str(), prefix.size()) == 0 &&
            ::TerminateProcess(process, 255)) {
            ::WaitForSingleObject(process, 10000);
            ++ended;
        }
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
    return ended;
}

} // namespace testsupport
