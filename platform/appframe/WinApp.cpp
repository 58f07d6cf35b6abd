/*
 * Keeps the process's application objects and runs the program. A mutex-guarded module table maps
 * each module to its first application object and to the module its resources are loaded from; the
 * thread's current module, set by ModuleScope, picks the entry that AfxGetApp,
 * AfxGetInstanceHandle and resource lookups use, else the program's. CWinApp registers itself from
 * its constructor. AfxWinMain then runs InitApplication, InitInstance and Run, whose loop
 * alternates OnIdle with pumping messages; DllMain drives a library's object the same way. It also
 * stores profile settings under HKEY_CURRENT_USER, shows message boxes, tracks OLE start-up and
 * hands out numbered global locks.
 */
#include "WinApp.h"
#include <cstring>
#include <mutex>
#include <vector>
#include "AppFrameIds.h"
#include "DataExchange.h"
#include "FrameWnd.h"
#include "ModalOwner.h"
#include "ThreadState.h"
#include "Wnd.h"

using appframe::CurrentThread;

namespace {

// The modules of the process that have an application object or resources of their own.
struct Module {
    // The key of the entry: the module's instance handle.
    HINSTANCE instance;
    // Where the module's resources are looked up; it starts as the module itself.
    HINSTANCE resources;
    // The first application object made in the module; null until one registers.
    CWinApp* app;
};

// Every query adds an entry for a module not seen before, so a lookup of any module answers its
// own instance for resources and null for the application object.
class ModuleTable {
public:
    static ModuleTable& Get()
    {
        // Allocated and never deleted, so the table is still there when a global application
        // object's destructor calls RemoveApp at process exit.
        static ModuleTable* table = new ModuleTable;
        return *table;
    }
    // A module has one application object: the first one made.
    void AddApp(HINSTANCE instance, CWinApp* app)
    {
        // Every member takes the lock, because Find may grow the vector and move the entries that
        // another thread is reading.
        std::lock_guard<std::mutex> guard(m_lock);
        Module& module = Find(instance);
        if (!module.app)
            module.app = app;
    }
    void RemoveApp(HINSTANCE instance, CWinApp* app)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Module& module = Find(instance);
        // Only the registered object clears the slot, so destroying a second object of the same
        // module, which AddApp ignored, keeps the first registered.
        if (module.app == app)
            module.app = nullptr;
    }
    CWinApp* App(HINSTANCE instance)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return Find(instance).app;
    }
    HINSTANCE Resources(HINSTANCE instance)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return Find(instance).resources;
    }
    void SetResources(HINSTANCE instance, HINSTANCE resources)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A null handle sends the lookups back to the module itself.
        Find(instance).resources = resources ? resources : instance;
    }

private:
    // A linear search; the reference it returns is only good under the lock and until the next
    // entry is added.
    Module& Find(HINSTANCE instance)
    {
        for (Module& m : m_modules)
            if (m.instance == instance)
                return m;
        m_modules.push_back(Module{ instance, instance, nullptr });
        return m_modules.back();
    }
    std::mutex m_lock;
    std::vector<Module> m_modules;
};

HINSTANCE ProgramModule()
{
    return GetModuleHandleW(nullptr);
}

HINSTANCE CurrentModule()
{
    // The module of a ModuleScope on this thread; without one, the program's executable.
    HINSTANCE module = CurrentThread().module;
    return module ? module : ProgramModule();
}

CWinApp* ProgramApp()
{
    return ModuleTable::Get().App(ProgramModule());
}

// The module whose image holds the address (a global application object), or the program.
HINSTANCE ModuleOfAddress(const void* address)
{
    HMODULE module = nullptr;
    // The address picks the module whose image holds it, so a global object is registered under
    // the executable or library that defines it; the reference count is left unchanged, so nothing
    // has to be released.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return ProgramModule();
    return module;
}

CString ModuleBaseName(HINSTANCE module)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A truncated path is cut at MAX_PATH - 1; for "C:\\Apps\\Tool.exe" the name becomes
    // "Tool.exe" and then "Tool". With no backslash, ReverseFind gives -1 and Mid(0) keeps the
    // whole string.
    CString name(path, static_cast<int>(length < MAX_PATH ? length : MAX_PATH - 1));
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    const int dot = name.ReverseFind(L'.');
    // A dot at 0 (a name like ".cfg") leaves the name whole.
    return dot > 0 ? name.Left(dot) : name;
}

// Set only when AfxOleInit's own call started OLE, so AfxWinMain uninitialises just once.
bool g_oleInitialized = false;

} // namespace

// ---------------------------------------------------------------------------------------------
// Modules and resources

namespace appframe {

// The previous module is kept, so nested scopes restore their outer one in turn.
ModuleScope::ModuleScope(HINSTANCE module) : m_previous(CurrentThread().module)
{
    CurrentThread().module = module;
}

ModuleScope::~ModuleScope()
{
    CurrentThread().module = m_previous;
}

HINSTANCE FindResourceModule(LPCWSTR name, LPCWSTR type)
{
    // Tried in this order: the current resource module, the current module, the program's resource
    // module, the program and the framework; null ones are skipped.
    const HINSTANCE candidates[] = { AfxGetResourceHandle(), CurrentModule(), ModuleTable::Get().Resources(ProgramModule()),
                                     ProgramModule(), FrameworkModule() };
    for (HINSTANCE module : candidates)
        if (module && FindResourceW(module, name, type))
            return module;
    // When no module holds the resource, the current resource module is returned and the later
    // load fails there.
    return candidates[0];
}

BOOL DllMain(HINSTANCE module, DWORD reason)
{
    // Libraries without an application object are left alone.
    CWinApp* app = ModuleTable::Get().App(module);
    if (!app)
        return TRUE;
    // The scope makes AfxGetApp and the resource calls inside InitInstance and ExitInstance answer
    // for this library.
    ModuleScope scope(module);
    if (reason == DLL_PROCESS_ATTACH) {
        app->m_hInstance = module;
        if (!app->InitInstance()) {
            app->ExitInstance();
            // FALSE from the attach makes the system refuse to load the library; ExitInstance has
            // already run. Thread attach and detach do nothing.
            return FALSE;
        }
    } else if (reason == DLL_PROCESS_DETACH) {
        app->ExitInstance();
    }
    return TRUE;
}

BOOL PreTranslate(MSG* pMsg)
{
    CWinApp* app = ProgramApp();
    return app ? app->PreTranslateMessage(pMsg) : WalkPreTranslateTree(pMsg);
}

// A destroyed main window ends the program's loop.
void MainWindowDestroyed(CWnd* wnd)
{
    CWinApp* app = ProgramApp();
    // Only the program's main window ends the loop: PostQuitMessage makes GetMessage return 0 in
    // PumpMessage, and Run returns ExitInstance.
    if (app && app->m_pMainWnd == wnd) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

} // namespace appframe

HINSTANCE AfxGetInstanceHandle()
{
    return CurrentModule();
}

HINSTANCE AfxGetResourceHandle()
{
    return ModuleTable::Get().Resources(CurrentModule());
}

void AfxSetResourceHandle(HINSTANCE resources)
{
    ModuleTable::Get().SetResources(CurrentModule(), resources);
}

// ---------------------------------------------------------------------------------------------
// CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CWinApp::OnAppExit()
{
    // The window may already be gone while the object remains; WM_CLOSE lets the window's own
    // close handling decide.
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd))
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // A global object lies in its module's image, so the object is bound to the executable or
    // library that defines it. The two name pointers point into member strings and live as long as
    // the object.
    m_hInstance = ModuleOfAddress(this);
    m_exeName = ModuleBaseName(m_hInstance);
    m_appName = lpszAppName ? CString(lpszAppName) : m_exeName;
    m_pszExeName = m_exeName;
    m_pszAppName = m_appName;
    ModuleTable::Get().AddApp(m_hInstance, this);
}

CWinApp::~CWinApp()
{
    FreePrinterSettings();
    ModuleTable::Get().RemoveApp(m_hInstance, this);
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance()
{
    // After a WM_QUIT, its wParam (PostQuitMessage's code) is the exit code; otherwise 0.
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
}

int CWinApp::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        // While the queue is empty, OnIdle runs with a rising count until it answers FALSE; with
        // the base version, count 0 updates the command states and count 1 frees temporary objects
        // and stops idling.
        while (idle && !PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = false;
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Only a message IsIdleMessage counts as activity starts idle work again from count 0;
            // other messages leave it stopped.
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage()
{
    const BOOL got = GetMessageW(&m_msgCur, nullptr, 0, 0);
    // GetMessageW returns -1 on failure: that message is neither translated nor dispatched, and
    // the loop goes on.
    if (got == 0)
        return FALSE;
    if (got > 0 && !PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        // The main window's bars show their commands' states, and so do those of the frame the
        // user works in when that is another one (a frame that came up while a hidden one was
        // still the main window): a button left live there would do nothing.
        CWnd* shown[2] = {};
        if (m_pMainWnd && m_pMainWnd->m_hWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd))
            shown[0] = m_pMainWnd;
        // The frame under a box or a dialog that is up is the one the user works in as well.
        CWnd* working = nullptr;
        // From the root of the active window up its owner chain, the first window that is a frame
        // object.
        for (HWND w = ::GetActiveWindow() ? ::GetAncestor(::GetActiveWindow(), GA_ROOT) : nullptr; w && !working;
             w = ::GetWindow(w, GW_OWNER)) {
            CWnd* wnd = CWnd::FromHandlePermanent(w);
            if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                working = wnd;
        }
        if (working && working != shown[0] && ::IsWindowVisible(working->m_hWnd))
            shown[1] = working;
        for (CWnd* frame : shown)
            if (frame) {
                // The frame and then all its descendants update their command states.
                frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            }
        return TRUE;
    }
    // Later counts run the temporary maps' lock and unlock pair once and answer FALSE, ending idle
    // work until the next activity.
    AfxLockTempMaps();
    AfxUnlockTempMaps(TRUE);
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    return appframe::WalkPreTranslateTree(pMsg);
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    return appframe::IsActivityMessage(*pMsg);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    // Over the window the user works in: the thread's active window (a dialog, or the frame of
    // an active floating bar), else the main one.
    // A window that boxes hold for the while goes first.
    HWND owner = appframe::BoxesHoldWindow::Current();
    if (!owner)
        owner = appframe::ModalOwnerOf(::GetActiveWindow());
    CWnd* main = AfxGetMainWnd();
    if (!owner && main)
        owner = main->m_hWnd;
    // Under the program's name, whichever of its libraries asks.
    const CWinApp* program = ProgramApp();
    // The program's name wins, so a box a library raises carries the program's title.
    const LPCTSTR title = program && program->m_pszAppName ? program->m_pszAppName : m_pszAppName;
    return ::MessageBoxW(owner, lpszPrompt, title, nType);
}

BOOL CWinApp::SaveAllModified() { return TRUE; }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey;
    m_pszRegistryKey = m_registryKey;
    // The profile name takes the application name only when none is set yet.
    if (!m_pszProfileName) {
        m_profileName = m_pszAppName;
        m_pszProfileName = m_profileName;
    }
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

win32::RegKey CWinApp::OpenSection(LPCTSTR lpszSection, bool create)
{
    win32::RegKey key;
    // Without a registry key, a profile name or a section, the returned key is invalid and every
    // profile call falls back. For key "K", profile "Tool" and section "Window" the path is
    // "Software\\K\\Tool\\Window"; an empty section opens the application's own key.
    if (!m_pszRegistryKey || !*m_pszRegistryKey || !m_pszProfileName || !lpszSection)
        return key;
    CString path = CString(L"Software\\") + m_pszRegistryKey + L"\\" + m_pszProfileName;
    if (*lpszSection)
        path += CString(L"\\") + lpszSection;
    if (create)
        key.Create(HKEY_CURRENT_USER, path, KEY_READ | KEY_WRITE);
    else
        key.Open(HKEY_CURRENT_USER, path, KEY_READ);
    return key;
}

HKEY CWinApp::GetAppRegistryKey()
{
    return OpenSection(L"", true).Release();
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    return OpenSection(lpszSection, true).Release();
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // Opened for reading only, so a read never creates a key; a missing key or value answers the
    // default, with -1 becoming 0xFFFFFFFF.
    const win32::RegKey key = OpenSection(lpszSection, false);
    DWORD value = 0;
    if (!key.IsValid() || !key.ReadDword(lpszEntry, value))
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    win32::RegKey key = OpenSection(lpszSection, true);
    return key.IsValid() && key.WriteDword(lpszEntry, static_cast<DWORD>(nValue));
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    const win32::RegKey key = OpenSection(lpszSection, false);
    std::wstring text;
    if (!key.IsValid() || !key.ReadString(lpszEntry, text))
        return CString(lpszDefault ? lpszDefault : L"");
    return CString(text.c_str());
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    // A null entry deletes the whole section, a null value deletes just the entry; a section or
    // entry that was not there counts as success.
    if (!lpszEntry) {
        const win32::RegKey app = OpenSection(L"", false);
        if (!app.IsValid())
            return FALSE;
        const LONG status = RegDeleteTreeW(app.Get(), lpszSection);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    win32::RegKey key = OpenSection(lpszSection, true);
    if (!key.IsValid())
        return FALSE;
    if (lpszValue)
        return key.WriteString(lpszEntry, lpszValue);
    const LONG status = RegDeleteValueW(key.Get(), lpszEntry);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    const win32::RegKey key = OpenSection(lpszSection, false);
    std::vector<BYTE> data;
    if (!key.IsValid() || !key.ReadBinary(lpszEntry, data) || data.empty())
        return FALSE;
    *ppData = new BYTE[data.size()];
    memcpy(*ppData, data.data(), data.size());
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    win32::RegKey key = OpenSection(lpszSection, true);
    return key.IsValid() && key.WriteBinary(lpszEntry, pData, nBytes);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIconW(appframe::FindResourceModule(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursorW(appframe::FindResourceModule(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

// ---------------------------------------------------------------------------------------------
// Globals

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* app = ProgramApp();
    // Without an application object, nothing runs and the program exits with -1.
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    int result;
    if (!app->InitApplication() || !app->InitInstance()) {
        // A failed start-up still destroys a main window it made before ExitInstance gives the
        // exit code.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    } else {
        result = app->Run();
    }
    // OLE is uninitialised after the loop, and only when AfxOleInit started it.
    if (g_oleInitialized) {
        OleUninitialize();
        g_oleInitialized = false;
    }
    return result;
}

CWinApp* AfxGetApp()
{
    // Inside a library's ModuleScope, that library's object when it has one; otherwise the
    // program's.
    if (HINSTANCE module = CurrentThread().module)
        if (CWinApp* app = ModuleTable::Get().App(module))
            return app;
    return ProgramApp();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    // A library's object without a main window falls back to the program's main window.
    if (app && app->m_pMainWnd)
        return app->m_pMainWnd;
    CWinApp* program = ProgramApp();
    return program ? program->m_pMainWnd : nullptr;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxW(appframe::ModalOwnerOf(::GetActiveWindow()), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    // A prompt of our resources speaks the user's language, as the data exchange's do.
    const CString prompt = appframe::DataExchangePrompt(nIDPrompt);
    // A help ID of -1 means the prompt's own ID.
    return AfxMessageBox(prompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

BOOL AfxOleInit()
{
    const HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr))
        return FALSE;
    // S_FALSE means OLE was already started on this thread; the call still counts, so it is
    // balanced at once and nothing is recorded.
    if (hr == S_OK)
        g_oleInitialized = true;
    else
        OleUninitialize();  // S_FALSE: initialised already, keep the count balanced
    return TRUE;
}

void AfxEnableControlContainer() {}

namespace {
const int kGlobalLocks = 32;
std::recursive_mutex& GlobalLock(int index)
{
    // Never freed; recursive, so one thread may take the same lock again, as long as it unlocks as
    // often.
    static std::recursive_mutex* locks = new std::recursive_mutex[kGlobalLocks];
    return locks[index];
}
} // namespace

void AfxLockGlobals(int nLockType)
{
    // Lock types outside 0 to 31 are ignored here and in AfxUnlockGlobals alike.
    if (nLockType >= 0 && nLockType < kGlobalLocks)
        GlobalLock(nLockType).lock();
}

void AfxUnlockGlobals(int nLockType)
{
    if (nLockType >= 0 && nLockType < kGlobalLocks)
        GlobalLock(nLockType).unlock();
}
