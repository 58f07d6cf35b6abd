/*
 * Gives the test programs a shared toolkit: folders and links on disk, child processes, window
 * walks, thread timers, tips, EXIF bytes in JPEG files, the clipboard picture and control layout.
 * The disk helpers ask UnixPathOf whether they run under Wine; when they do, they make or remove
 * links through the Linux ln and rm, then poll the disk until the change shows, because that host
 * program's process may end before its work does. A ChildProcess must be started before
 * ReadOutput, WaitForExit or WaitForWindow, which all use the handles the start filled in. The
 * window helpers share one collecting callback, and thread timers share one dispatching procedure
 * that looks up a thread-local map.
 */
#include "TestSupport.h"
#include <commctrl.h>
#include <map>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

namespace testsupport {

// Two folder levels come off the program's own path, so C:\x\build\tests\t.exe gives C:\x\build
// and then C:\x\build\bin.
std::wstring BinDir()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir.resize(dir.find_last_of(L'\\'));            // build\tests
    dir.resize(dir.find_last_of(L'\\'));            // build
    return dir + L"\\bin";
}

namespace {

// The Linux path of a path under Wine (its kernel32 tells it); empty elsewhere.
std::string UnixPathOf(const std::wstring& path)
{
    // Wine's export is looked up at run time; it hands back a name on the process heap, which is
    // copied and then freed with HeapFree.
    typedef char*(__cdecl * UnixName)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // The export is absent outside Wine, so an empty result is what the callers take to mean "not
    // under Wine".
    if (!unixName)
        return std::string();
    char* name = unixName(path.c_str());
    if (!name)
        return std::string();
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Each byte becomes one wide character, with no UTF-8 decoding: "/tmp/a" gives L"/tmp/a".
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Starts a program of the Linux side (Wine starts those too). Its process may end before the
// program does, so callers wait for what it does, not for the process.
bool RunHostProgram(const std::wstring& program, const std::wstring& arguments)
{
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // The line is passed through &line[0] because CreateProcessW may write into the command-line
    // buffer.
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // Wine answers a program of the Linux side with no process handle and a thread "handle" that
    // is no handle of ours: closed, it could close any handle the test holds (its registry key).
    if (info.hProcess) {
        // The wait's result is not checked: the function still returns true, and callers poll the
        // disk for the result instead.
        WaitForSingleObject(info.hProcess, 60000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    return true;
}

// Until the path's attributes say so, for at most a minute.
bool AwaitAttributes(const std::wstring& path, const std::function<bool(DWORD attributes)>& done)
{
    // The unsigned tick difference stays right when GetTickCount wraps. done gets
    // INVALID_FILE_ATTRIBUTES while the path is missing.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; Sleep(20))
        if (done(GetFileAttributesW(path.c_str())))
            return true;
    return false;
}

} // namespace

namespace {

// The link must hold a backslash, because the name after the last one becomes the Linux link's
// name inside the parent folder's Linux path.
bool MakeLink(const std::wstring& link, const std::wstring& target, bool folder)
{
    const std::wstring parent = link.substr(0, link.find_last_of(L'\\'));
    const std::string unixFolder = UnixPathOf(parent);
    if (!unixFolder.empty()) {
        std::string unixTarget;
        // A target with a drive letter (C:\data) is absolute and gets its own Linux path; any
        // other target stays relative, with backslashes turned to slashes, so ..\data becomes
        // ../data.
        if (target.size() > 1 && target[1] == L':')
            unixTarget = UnixPathOf(target);
        else
            for (wchar_t c : target)
                unixTarget += c == L'\\' ? '/' : char(c);
        const std::string unixLink = unixFolder + "/" + std::string(link.begin() + parent.size() + 1, link.end());
        // Z:\bin\ln reaches the Linux ln through the drive Wine maps to the Linux root.
        if (!RunHostProgram(L"Z:\\bin\\ln", L"-s \"" + Widen(unixTarget) + L"\" \"" + Widen(unixLink) + L"\""))
            return false;
    } else if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0)) {
        return false;
    }
    // A folder link counts as made only once it shows the reparse-point flag; a file link only
    // needs to exist.
    return AwaitAttributes(link, [folder](DWORD attributes) {
        return attributes != INVALID_FILE_ATTRIBUTES && (!folder || (attributes & FILE_ATTRIBUTE_REPARSE_POINT));
    });
}

} // namespace

bool MakeFolderLink(const std::wstring& link, const std::wstring& target)
{
    return MakeLink(link, target, true);
}

bool MakeFileLink(const std::wstring& link, const std::wstring& target)
{
    return MakeLink(link, target, false);
}

// Under Wine, rm without -r removes only the link; elsewhere RemoveDirectoryW removes a folder
// link without touching its target, and its result is ignored because the listing below decides.
bool RemoveFolderLink(const std::wstring& link)
{
    const std::string unixLink = UnixPathOf(link);
    if (!unixLink.empty()) {
        if (!RunHostProgram(L"Z:\\bin\\rm", L"-f \"" + Widen(unixLink) + L"\""))
            return false;
    } else {
        RemoveDirectoryW(link.c_str());
    }
    // A link whose target is gone is listed but has no attributes: its folder's listing tells.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; Sleep(20)) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(link.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return true;
        FindClose(search);
    }
    return false;
}

// Removes depth first: files, then subfolders, then the folder itself; the return value comes only
// from the final attribute check.
bool RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Without this skip, "." would recurse into the folder itself and ".." into its
            // parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            // The read-only flag is cleared first, as DeleteFileW and RemoveDirectoryW refuse
            // read-only entries.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(path.c_str());
            else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                RemoveFolderLink(path); // what it leads to is not ours
            else
                RemoveTree(path);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // The folder's own read-only flag goes too before it is removed.
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
    // A linked file left dangling (Wine deletes what a linked file leads to, and then cannot
    // delete the link) goes by the Linux side's own removal, which never follows a link.
    const std::string unixFolder = GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES ? UnixPathOf(folder) : std::string();
    if (!unixFolder.empty() && RunHostProgram(L"Z:\\bin\\rm", L"-rf \"" + Widen(unixFolder) + L"\""))
        AwaitAttributes(folder, [](DWORD attributes) { return attributes == INVALID_FILE_ATTRIBUTES; });
    return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// The serial is static and atomic, so folders made on several threads of one process still differ:
// process 4120's second folder ends in -4120-2.
TempFolder::TempFolder()
{
    static std::atomic<unsigned> serial{0};
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    // No other live process has this name; one that ended may have left it behind.
    m_root = std::wstring(temp, n) + L"lumivo-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    // Clears what an ended process with the same id may have left, so the folder starts empty. The
    // results of this call and of CreateDirectoryW are not checked.
    RemoveTree(m_root);
    CreateDirectoryW(m_root.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    RemoveTree(m_root);
}

// An empty relative lists the root. A missing folder gives an empty list, and names come in the
// order the system lists them, unsorted.
std::vector<std::wstring> TempFolder::List(const std::wstring& relative) const
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(((relative.empty() ? m_root : At(relative)) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool TempFolder::Put(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS makes the file or cuts an existing one to zero; share mode 0 keeps others out
    // while it is written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write fails the call, and so does a failed CloseHandle.
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    return CloseHandle(file) && ok;
}

std::string TempFolder::Get(const std::wstring& path)
{
    // Sharing read, write and delete lets the test read a file that the program under test still
    // holds open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // Reads 64 KiB at a time until ReadFile reports zero bytes, the end of the file.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

ChildProcess::~ChildProcess()
{
    if (m_output)
        CloseHandle(m_output);
    // A null process handle means no start succeeded, so there is nothing to end or close.
    if (!m_info.hProcess)
        return;
    // A zero-timeout wait tells whether the child still runs; only then is it ended, with exit
    // code 255.
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_info.hProcess, 255);
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

namespace {
// Both programs check for a new version as they start: a name lookup of the maker's update
// servers, which would go out to the network from a test. For the programs a test starts the
// check was made just now, unless the test said when it was.
void MarkUpdateCheckMade()
{
    const wchar_t key[] = L"Software\\Lumivo\\LumivoTools";
    // A value already there, of any type, is left alone, so a test that set its own time keeps it;
    // otherwise the current time goes in as 64-bit seconds.
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"LastCheckUpdate", RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        return;
    const int64_t now = _time64(nullptr);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, key, L"LastCheckUpdate", REG_QWORD, &now, sizeof now);
}
} // namespace

bool ChildProcess::Start(const std::wstring& program, const std::wstring& arguments, bool captureOutput)
{
    // Program C:\b\app.exe with arguments /x gives "C:\b\app.exe" /x; with no arguments only the
    // quoted path.
    std::wstring command = L"\"" + program + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    return StartCommandLine(program, command, captureOutput);
}

bool ChildProcess::StartCommandLine(const std::wstring& program, const std::wstring& commandLine, bool captureOutput)
{
    MarkUpdateCheckMade();
    // A writable copy, since CreateProcessW may change the command-line buffer.
    std::wstring command = commandLine;
    STARTUPINFOW si = { sizeof si };
    HANDLE childEnd = nullptr;
    if (captureOutput) {
        // Both pipe ends start inheritable; our read end is then made non-inheritable, so only the
        // write end reaches the child.
        SECURITY_ATTRIBUTES sa = { sizeof sa, nullptr, TRUE };
        if (!CreatePipe(&m_output, &childEnd, &sa, 0))
            return false;
        SetHandleInformation(m_output, HANDLE_FLAG_INHERIT, 0);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = childEnd;
        si.hStdError = childEnd;
    }
    // A start refused for want of resources on a loaded machine is tried again; a program that is
    // not there, or cannot be run, is told at once.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        // Handles are inherited only when capturing, so the pipe's write end reaches the child
        // through hStdOutput and hStdError.
        started = CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, captureOutput ? TRUE : FALSE, 0,
                                 nullptr, nullptr, &si, &m_info) != 0;
        // Holds the last attempt's error; it is 0 once an attempt succeeds, which also ends the
        // loop.
        m_startError = started ? 0 : GetLastError();
        if (m_startError == ERROR_FILE_NOT_FOUND || m_startError == ERROR_PATH_NOT_FOUND ||
            m_startError == ERROR_ACCESS_DENIED || m_startError == ERROR_BAD_EXE_FORMAT)
            break;
        if (!started)
            Sleep(500);
    }
    if (childEnd)
        CloseHandle(childEnd); // the child holds its own copy; ours would keep the pipe open
    return started;
}

std::string ChildProcess::ReadOutput(DWORD milliseconds)
{
    std::string text;
    if (!m_output)
        return text;
    // The pipe is looked into rather than read blind, so that a child that neither writes nor
    // ends cannot hold the test past the time.
    char buffer[4096];
    // Peeks first and reads no more than is waiting, so ReadFile never blocks. The lambda returns
    // the bytes read, 0 when none were waiting, and -1 once the peek fails.
    auto readWaiting = [&] {
        DWORD waiting = 0, got = 0;
        if (!PeekNamedPipe(m_output, nullptr, 0, nullptr, &waiting, nullptr))
            return -1; // closed by the child, and emptied
        if (waiting && ReadFile(m_output, buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr))
            text.append(buffer, got);
        return int(got);
    };
    // With 2000 ms asked at tick 10000, reading stops at tick 12000.
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const int got = readWaiting();
        if (got < 0)
            return text;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        // Sleeps only when nothing came, at most 10 ms, so output arriving in bursts is read back
        // to back.
        if (got == 0)
            Sleep(DWORD(std::min<ULONGLONG>(deadline - now, 10)));
    }
    // The child is ended with kEndedByTest (0xDEAD) and given up to 5 s to go before the pipe is
    // drained.
    TerminateProcess(m_info.hProcess, kEndedByTest);
    WaitForSingleObject(m_info.hProcess, 5000);
    m_endedByTest = true;
    // What it wrote before it was ended is still in the pipe.
    while (readWaiting() > 0) {
    }
    return text;
}

long ChildProcess::WaitForExit(DWORD milliseconds)
{
    // Also -1 when the wait fails, as with the null handle of a child that never started.
    if (WaitForSingleObject(m_info.hProcess, milliseconds) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_info.hProcess, &code);
    // long is 32 bits on Windows, so a code such as 0xC0000005 comes back negative; kEndedByTest
    // comes back as 57005.
    return static_cast<long>(code);
}

namespace {
// The process id and class name go in; found comes out, null until a match.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<WindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[256];
    if (pid == search->processId && IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 256) &&
        lstrcmpW(name, search->className) == 0) {
        search->found = hwnd;
        // FALSE stops EnumWindows at the first match. The class name is compared case-sensitively.
        return FALSE;
    }
    return TRUE;
}
} // namespace

HWND ChildProcess::WaitForWindow(const wchar_t* className, DWORD milliseconds) const
{
    const DWORD start = GetTickCount();
    // The do-while searches at least once, even with 0 milliseconds, then every 50 ms until the
    // time is up.
    do {
        WindowSearch search = { m_info.dwProcessId, className, nullptr };
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    } while (GetTickCount() - start < milliseconds);
    return nullptr;
}

int CountOpenHandles()
{
    int count = 0;
    // Handle values are multiples of 4, so 65535 values from 4 to 0x3FFFC are tried; handles above
    // that are not counted.
    for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

namespace {

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    // The LPARAM carries the vector to fill; returning TRUE keeps the walk going.
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

HWND FirstTaken(const std::vector<HWND>& windows, const std::function<bool(HWND)>& takes)
{
    for (HWND window : windows)
        if (takes(window))
            return window;
    return nullptr;
}

} // namespace

std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> windows;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> TopWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> ThreadWindows(DWORD threadId)
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(threadId, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The whole list is collected before takes runs, so a takes that makes or destroys windows does
// not disturb the system's walk.
HWND FindChildWindow(HWND parent, const std::function<bool(HWND)>& takes)
{
    return FirstTaken(ChildWindows(parent), takes);
}

HWND FindThreadWindow(DWORD threadId, const std::function<bool(HWND)>& takes)
{
    return FirstTaken(ThreadWindows(threadId), takes);
}

namespace {

// The ticks of this thread's timers by id (an id the system gives again replaces the old one).
thread_local std::map<UINT_PTR, TimerTick> t_ticks;

// A windowless timer's message goes to the thread that set it, so this thread's map holds its
// tick; an id with no entry is ignored. That thread's message loop must dispatch the message.
void CALLBACK CallTick(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    const auto found = t_ticks.find(id);
    if (found != t_ticks.end())
        found->second(window, message, id, time);
}

} // namespace

UINT_PTR SetThreadTimer(UINT milliseconds, TimerTick tick)
{
    // A null window and id 0 let the system pick the id, which keys the map only once the timer
    // exists.
    const UINT_PTR id = ::SetTimer(nullptr, 0, milliseconds, CallTick);
    if (id)
        t_ticks[id] = tick;
    return id;
}

std::vector<HWND> ThreadTips()
{
    std::vector<HWND> tips;
    for (HWND hwnd : ThreadWindows(::GetCurrentThreadId())) {
        wchar_t name[32] = {};
        // Class names compare case-insensitively; 32 characters hold TOOLTIPS_CLASSW.
        if (::GetClassNameW(hwnd, name, 32) && ::lstrcmpiW(name, TOOLTIPS_CLASSW) == 0)
            tips.push_back(hwnd);
    }
    return tips;
}

std::vector<HWND> ShownThreadTips()
{
    std::vector<HWND> shown;
    for (HWND tip : ThreadTips())
        if (::IsWindowVisible(tip))
            shown.push_back(tip);
    return shown;
}

// Only the initial delay changes, and only for tips that exist now; tips made later keep theirs.
void SetTipDelays(UINT milliseconds)
{
    for (HWND tip : ThreadTips())
        ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(milliseconds, 0));
}

std::vector<BYTE> ReadBytes(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    // A missing file and an empty file both give an empty vector.
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        BYTE block[4096];
        size_t n;
        while ((n = fread(block, 1, sizeof block, f)) > 0)
            bytes.insert(bytes.end(), block, block + n);
        fclose(f);
    }
    return bytes;
}

bool WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well, since it writes out data still buffered.
    return fclose(f) == 0 && written;
}

// An APP1 block whose IFD0 holds the entries, little-endian, values of four bytes or less inline.
bool AddExif(const std::wstring& path, int orientation, const char* dateTime)
{
    // "II" marks little-endian, 42 is the TIFF mark, and 8 is IFD0's offset, right after this
    // header.
    std::vector<BYTE> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const int entries = (orientation ? 1 : 0) + (dateTime ? 1 : 0);
    tiff.push_back(BYTE(entries));
    tiff.push_back(0);
    // Header 8, count 2, 12 bytes per entry and a 4-byte next-IFD link: with both entries 8+2+24+4
    // = 38, so the text starts just after the IFD.
    const size_t textOffset = 8 + 2 + 12 * entries + 4;
    if (orientation)
        tiff.insert(tiff.end(), {0x12, 0x01, 3, 0, 1, 0, 0, 0, BYTE(orientation), 0, 0, 0});
    if (dateTime)
        tiff.insert(tiff.end(), {0x32, 0x01, 2, 0, 20, 0, 0, 0, BYTE(textOffset), 0, 0, 0});
    // A next-IFD offset of 0 ends the chain.
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    if (dateTime) {
        char text[20] = {};   // the text's 19 characters and its ending zero
        // Copies at most 19 characters and zero-fills the rest, so shorter text is padded and
        // longer text is cut.
        snprintf(text, sizeof text, "%s", dateTime);
        tiff.insert(tiff.end(), text, text + sizeof text);
    }
    std::vector<BYTE> app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // The length counts its own two bytes but not the marker: with both entries the TIFF part is
    // 58 bytes, app1 is 64, and the length is 66.
    const size_t length = app1.size() + 2;
    std::vector<BYTE> segment = {0xFF, 0xE1, BYTE(length >> 8), BYTE(length)};
    segment.insert(segment.end(), app1.begin(), app1.end());
    std::vector<BYTE> jpeg = ReadBytes(path);
    // ReadBytes gives an empty vector for an unreadable file, so that fails here too. The segment
    // goes at offset 2; those two bytes are not checked to be the start marker.
    if (jpeg.size() <= 2)
        return false;
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return WriteBytes(path, jpeg);
}

std::vector<BYTE> ExifBlockWithSides(int orientation, long width, long height, WORD sideType)
{
    std::vector<BYTE> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](uint32_t v) { b.push_back(BYTE(v)); b.push_back(BYTE(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    // SHORT and SSHORT values take 2 bytes plus 2 zero bytes of padding in the 4-byte field; other
    // types take all 4.
    auto side = [&](WORD tag, long value) {
        u16(tag), u16(sideType), u32(1);
        if (sideType == 3 || sideType == 8)
            u16(uint32_t(value)), u16(0);
        else
            u32(uint32_t(value));
    };
    // IFD0 holds 4 entries: width, height, orientation and the EXIF link.
    u16(4);
    side(0x0100, width);
    side(0x0101, height);
    u16(0x0112), u16(3), u32(1), u16(uint32_t(orientation)), u16(0);
    // The EXIF IFD starts right after IFD0 and its link: 8+2+4*12+4 = 62. The whole block comes to
    // 62+2+24+4 = 92 bytes.
    u16(0x8769), u16(4), u32(1), u32(8 + 2 + 4 * 12 + 4);
    u32(0);
    u16(2);
    side(0xA002, width);
    side(0xA003, height);
    u32(0);
    return b;
}

bool AddExifBlock(const std::wstring& path, const std::vector<BYTE>& block)
{
    std::vector<BYTE> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), block.begin(), block.end());
    // The length is set once the segment is built: a 92-byte block gives 2+6+92 = 100. Blocks over
    // 65527 bytes do not fit 16 bits.
    segment[2] = BYTE((segment.size() - 2) >> 8);
    segment[3] = BYTE(segment.size() - 2);
    std::vector<BYTE> jpeg = ReadBytes(path);
    if (jpeg.size() <= 2)
        return false;
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return WriteBytes(path, jpeg);
}

std::vector<BYTE> ExifBlockOf(const std::vector<BYTE>& jpeg)
{
    size_t pos = 2;
    // Walks segment headers until the start-of-scan marker FF DA, after which compressed data
    // follows, or until bytes run out.
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA) {
        const size_t length = size_t(jpeg[pos + 2] << 8 | jpeg[pos + 3]);
        if (jpeg[pos + 1] == 0xE1 && length > 8 && pos + 2 + length <= jpeg.size() &&
            memcmp(&jpeg[pos + 4], "Exif\0\0", 6) == 0)
            return std::vector<BYTE>(jpeg.begin() + long(pos + 10), jpeg.begin() + long(pos + 2 + length));
        // The length includes its own two bytes, so the next marker is 2 + length further on.
        pos += 2 + length;
    }
    return {};
}

ExifSides ExifSidesOf(const std::vector<BYTE>& block)
{
    ExifSides sides;
    // The byte order comes from the first byte: 'I' for little-endian, 'M' for big-endian;
    // anything else leaves every side -1.
    if (block.size() < 8 || (block[0] != 'I' && block[0] != 'M'))
        return sides;
    const bool little = block[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        // Bytes past the end read as 0, so a cut-short block yields zeros instead of reading
        // outside it.
        return at + 2 > block.size() ? 0 : little ? block[at] | block[at + 1] << 8 : block[at] << 8 | block[at + 1];
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    auto value = [&](size_t entry) -> long {
        switch (u16(entry + 2)) {
        case 3: return long(u16(entry + 8));
        // SSHORT is sign-extended: 0xFFFF gives -1.
        case 8: return long(int16_t(u16(entry + 8)));
        // LONG and SLONG are read as 32 bits; long is 32 bits on Windows, so an SLONG keeps its
        // sign.
        case 4: case 9: return long(u32(entry + 8));
        default: return -1;
        }
    };
    auto walk = [&](size_t ifd, long* first, long* second, uint32_t firstTag, uint32_t* link) {
        const uint32_t count = u16(ifd);
        // Entries that would run past the block are not read, even when the count claims them.
        for (uint32_t i = 0; i < count && ifd + 2 + (i + 1) * 12 <= block.size(); ++i) {
            const size_t entry = ifd + 2 + i * 12;
            const uint32_t tag = u16(entry);
            // The pair is firstTag and firstTag+1: 0x0100/0x0101 in IFD0 and 0xA002/0xA003 in the
            // EXIF IFD.
            if (tag == firstTag)
                *first = value(entry);
            else if (tag == firstTag + 1)
                *second = value(entry);
            else if (link && tag == 0x8769)
                *link = u32(entry + 8);
        }
    };
    uint32_t exifIfd = 0;
    walk(u32(4), &sides.imageWidth, &sides.imageLength, 0x0100, &exifIfd);
    // exifIfd stays 0 when IFD0 has no link, so the pixel sides keep -1.
    if (exifIfd)
        walk(exifIfd, &sides.pixelX, &sides.pixelY, 0xA002, nullptr);
    return sides;
}

SIZE ClipboardPictureSize()
{
    SIZE size = {0, 0};
    if (!::OpenClipboard(nullptr))
        return size;
    if (HANDLE dib = ::GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib))) {
            // A negative height marks a top-down DIB; its absolute value is taken.
            size = SIZE{header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight};
            ::GlobalUnlock(dib);
        }
    }
    ::CloseClipboard();
    return size;
}

std::vector<std::string> ControlsNotWhole(HWND host, bool heightToo)
{
    RECT client;
    ::GetClientRect(host, &client);
    auto told = [](HWND control, const RECT& r) {
        return "control " + std::to_string(::GetDlgCtrlID(control)) + " at " + std::to_string(r.left) + "," +
               std::to_string(r.top) + "-" + std::to_string(r.right) + "," + std::to_string(r.bottom);
    };
    std::vector<std::string> faults;
    std::vector<std::pair<HWND, RECT>> shown;
    // Walks only the host's direct children, in z-order.
    for (HWND child = ::GetWindow(host, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
        if (r.left < 0 || r.right > client.right || (heightToo && (r.top < 0 || r.bottom > client.bottom)))
            faults.push_back(told(child, r) + " outside a client area of " + std::to_string(client.right) + "x" +
                             std::to_string(client.bottom));
        wchar_t cls[16] = {};
        ::GetClassNameW(child, cls, 16);
        // Group boxes get the bounds check, but they are neither compared nor kept, so the
        // controls inside them are not reported as overlaps.
        if (_wcsicmp(cls, L"Button") == 0 && (::GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
            continue;
        for (const auto& [other, o] : shown) {
            RECT both;
            // Each overlap is reported once, by the later control. Rectangles that only share an
            // edge do not meet: 0,0-10,10 and 10,0-20,10 give nothing.
            if (::IntersectRect(&both, &r, &o))
                faults.push_back(told(child, r) + " over " + told(other, o));
        }
        shown.push_back({child, r});
    }
    return faults;
}

} // namespace testsupport
