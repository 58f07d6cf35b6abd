/*
 * Routes the program's shell calls (file operations, folder browsing, connection state, starting
 * programs, opening addresses) through one replaceable service, which is the system implementation
 * unless SetShellService puts another in. SelectFolder, IsInternetConnected and OpenLink call
 * through zvui::Shell(), so a substitute service changes what they do. OpenLink keeps the
 * hand-over helper it gets in an unlocked global list that a 100 ms thread timer checks. When the
 * helper ends with a failure, the timer offers to copy the address. Both run on the thread that
 * opened the link, which needs a message loop for the timer to fire.
 */
#include "ShellService.h"
#include <shlobj.h>
#include <wininet.h>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>
#include "SkinUI.h"
#include "ZVUILibApp.h"

namespace {

// Opens the browser at the start folder once it is ready.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    // The start folder's string pointer arrives as data, 0 when none was given. TRUE tells the
    // browser it is a path, not an ID list.
    if (message == BFFM_INITIALIZED && data)
        ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// The system's helper that hands an address on to a program of its host (Wine's) ends with a
// failure when it finds none; a program the system started for the address itself says nothing
// by its exit code.
bool IsHandOverHelper(HANDLE process)
{
    wchar_t image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    // size counts characters both ways. A process whose image cannot be read is never taken for
    // the helper.
    if (!process || !::QueryFullProcessImageNameW(process, 0, image, &size))
        return false;
    const wchar_t* name = wcsrchr(image, L'\\');
    // The file name is compared without letter case, with or without a folder before it.
    return _wcsicmp(name ? name + 1 : image, L"winebrowser.exe") == 0;
}

class SystemShell : public zvui::ShellService {
public:
    int FileOperation(SHFILEOPSTRUCTW& op) override { return ::SHFileOperationW(&op); }

    bool BrowseForFolder(HWND owner, const wchar_t* title, UINT flags, const std::wstring& startFolder, std::wstring& path) override
    {
        path.clear();
        BROWSEINFOW info = {};
        info.hwndOwner = owner;
        info.lpszTitle = title;
        info.ulFlags = flags;
        info.lpfn = BrowseCallback;
        // The pointer stays valid because startFolder outlives the modal SHBrowseForFolderW call.
        info.lParam = startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(startFolder.c_str());
        PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
        if (!chosen)
            return false;
        wchar_t buffer[MAX_PATH] = {};
        // A virtual folder with no file-system path gives false here. The ID list is freed either
        // way.
        const bool ok = ::SHGetPathFromIDListW(chosen, buffer) != FALSE;
        ::CoTaskMemFree(chosen);
        if (ok)
            path = buffer;
        return ok && !path.empty();
    }

    bool ConnectedState(DWORD& state) override
    {
        DWORD size = sizeof state;
        return ::InternetQueryOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &state, &size) != FALSE;
    }

    win32::KernelHandle StartProgram(const wchar_t* program, const wchar_t* parameters, const wchar_t* folder, int show) override
    {
        SHELLEXECUTEINFOW info = { sizeof info };
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = program;
        info.lpParameters = parameters;
        info.lpDirectory = folder;
        info.nShow = show;
        // A null program returns an empty handle without calling the shell.
        if (!program || !::ShellExecuteExW(&info))
            return {};
        return win32::KernelHandle(info.hProcess);
    }

    bool OpenAddress(const wchar_t* address, win32::KernelHandle* launcher) override
    {
        if (!address || !*address)
            return false;
        SHELLEXECUTEINFOW info = { sizeof info };
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = address;
        info.nShow = SW_SHOWNORMAL;
        if (!::ShellExecuteExW(&info))
            return false;
        // The handle is passed on only when it is the helper. Otherwise it closes here and the
        // caller's launcher is left as it was.
        win32::KernelHandle process(info.hProcess);
        if (launcher && IsHandOverHelper(process.Get()))
            *launcher = std::move(process);
        return true;
    }
};

SystemShell g_systemShell;
zvui::ShellService* g_shell = &g_systemShell;

} // namespace

// Defaults for a substitute service: no program started, no address opened.
win32::KernelHandle zvui::ShellService::StartProgram(const wchar_t*, const wchar_t*, const wchar_t*, int)
{
    return {};
}

bool zvui::ShellService::OpenAddress(const wchar_t*, win32::KernelHandle*)
{
    return false;
}

zvui::ShellService& zvui::Shell()
{
    return *g_shell;
}

zvui::ShellService* zvui::SetShellService(ShellService* service)
{
    ShellService* before = g_shell;
    // Null puts the system shell back. The previous service is returned so that it can be
    // restored.
    g_shell = service ? service : &g_systemShell;
    return before;
}

bool SelectFolder(wchar_t* path, HWND owner, const wchar_t* title)
{
    if (!path)
        return false;
    // At most MAX_PATH - 1 characters are read, even without a terminator. The buffer is emptied
    // before browsing, so any failure leaves it empty, and it must hold MAX_PATH characters.
    const std::wstring start(path, wcsnlen(path, MAX_PATH - 1));
    path[0] = 0;
    std::wstring chosen;
    if (!zvui::Shell().BrowseForFolder(owner, title, BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE, start, chosen))
        return false;
    if (chosen.size() >= MAX_PATH)
        return false;
    wcscpy(path, chosen.c_str());
    return !chosen.empty();
}

bool IsInternetConnected()
{
    DWORD state = 0;
    // The machine counts as connected only when the query succeeds and the connected bit is set.
    return zvui::Shell().ConnectedState(state) && (state & INTERNET_STATE_CONNECTED);
}

bool PutTextOnClipboard(HWND owner, const wchar_t* text)
{
    if (!text || !::OpenClipboard(owner))
        return false;
    ::EmptyClipboard();
    bool put = false;
    // The terminator is included: "ab" takes 3 characters, so 6 bytes.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* data = ::GlobalLock(memory)) {
            memcpy(data, text, bytes);
            ::GlobalUnlock(memory);
            put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the clipboard owns the memory, so it is freed only on
        // failure.
        if (!put)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return put;
}

namespace {

// The address that no program opened, told with the offer to copy it.
void TellAddress(HWND owner, const std::wstring& address)
{
    std::wstring text = TranslateString(L"No program on this computer could open this address:");
    text += L"\n\n" + address + L"\n\n";
    text += TranslateString(L"Copy it to the clipboard?");
    if (BCGPMessageBox(owner, text.c_str(), nullptr, MB_YESNO | MB_ICONINFORMATION) == IDYES &&
        !PutTextOnClipboard(owner, address.c_str()))
        BCGPMessageBox(owner, TranslateString(L"Unable to set clipboard data"), nullptr, MB_OK | MB_ICONWARNING);
}

// The system's hand-over helper for an address may find no browser and end with a failure a
// moment later; when it keeps running or ends well it has handed the address on. Watched from a
// timer of the thread that opened the link.
struct WatchedLauncher {
    win32::KernelHandle process;
    HWND owner;
    std::wstring address;
    DWORD started;
};
// A helper still running after this long is taken to have handed the address on, and it is
// dropped.
const DWORD kLauncherWatch = 10000; // ms: a launcher that gives up does so at once
std::vector<WatchedLauncher> g_launchers;
UINT_PTR g_launcherTimer = 0;

void CALLBACK WatchLaunchers(HWND, UINT, UINT_PTR, DWORD)
{
    std::vector<WatchedLauncher> failed;
    for (size_t i = 0; i < g_launchers.size();) {
        WatchedLauncher& watched = g_launchers[i];
        DWORD code = 0;
        const bool ended = ::WaitForSingleObject(watched.process.Get(), 0) == WAIT_OBJECT_0;
        // Unsigned subtraction keeps the age right across a tick-count wrap. A helper that ended
        // with code 0, or whose code cannot be read, is dropped quietly.
        if (ended || ::GetTickCount() - watched.started > kLauncherWatch) {
            if (ended && ::GetExitCodeProcess(watched.process.Get(), &code) && code != 0)
                failed.push_back(std::move(watched));
            // i stays put, because the next entry moves into its place.
            g_launchers.erase(g_launchers.begin() + long(i));
        } else {
            ++i;
        }
    }
    // The timer stops once nothing is watched, and the next OpenLink starts a new one.
    if (g_launchers.empty() && g_launcherTimer) {
        ::KillTimer(nullptr, g_launcherTimer);
        g_launcherTimer = 0;
    }
    // Told after the list is settled: the box's own loop runs this timer again.
    for (const WatchedLauncher& watched : failed)
        TellAddress(::IsWindow(watched.owner) ? watched.owner : nullptr, watched.address);
}

} // namespace

void OpenLink(HWND owner, const wchar_t* address)
{
    if (!address || !*address)
        return;
    win32::KernelHandle launcher;
    // No program took the address at all, so the user is told at once.
    if (!zvui::Shell().OpenAddress(address, &launcher)) {
        TellAddress(owner, address);
        return;
    }
    // No helper handle means a program was started for the address itself, and there is nothing to
    // watch.
    if (!launcher.IsValid())
        return;
    g_launchers.push_back(WatchedLauncher{std::move(launcher), owner, address, ::GetTickCount()});
    if (!g_launcherTimer)
        g_launcherTimer = ::SetTimer(nullptr, 0, 100, WatchLaunchers);
}
