/*
 * Binds CWnd objects to Win32 windows and routes their messages. A process-wide map from HWND to
 * object is filled in two ways: a thread's CBT hook, installed only around CreateWindowExW, binds
 * a window as it is created (BeginCreation, AppFrameCreationHook, AttachCreated), and Attach or
 * SubclassWindow bind windows that already exist. AfxWndProc finds the object, records the current
 * message in the thread state and calls WindowProc. WindowProc tries OnWndMsg (commands,
 * notifications, reflection to child controls, the message map) before falling back to the saved
 * previous procedure or DefWindowProcW, and WM_NCDESTROY unbinds the object and ends in
 * PostNcDestroy. The file also holds the modal message loop, the data exchange lockout, the
 * pre-translation walk for accelerators, touch and gesture decoding, window placement, and the
 * choice and release of owners for modal boxes.
 */
#include "Wnd.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>
#include "Controls.h"
#include "ModalOwner.h"
#include "DataExchange.h"
#include "FrameWnd.h"
#include "ThreadState.h"
#include "WinApp.h"

using appframe::CurrentThread;
using appframe::ThreadState;

namespace {

// HWND -> CWnd for every window with an object, one map for the process. Made once and
// never destroyed, so that objects destroyed late at exit can still look themselves up.
class WindowMap {
public:
    static WindowMap& Get()
    {
        static WindowMap* map = new WindowMap;
        return *map;
    }
    // A null handle gives null without locking. Lookups take the lock shared, so several threads
    // may read at once, while Insert and Remove take it exclusively.
    CWnd* Find(HWND hwnd)
    {
        if (!hwnd)
            return nullptr;
        AcquireSRWLockShared(&m_lock);
        auto it = m_windows.find(hwnd);
        CWnd* wnd = it == m_windows.end() ? nullptr : it->second;
        ReleaseSRWLockShared(&m_lock);
        return wnd;
    }
    // Returns false when the handle already has an object and leaves the first binding in place;
    // AttachCreated and Attach rely on this to refuse a second object for one window.
    bool Insert(HWND hwnd, CWnd* wnd)
    {
        AcquireSRWLockExclusive(&m_lock);
        const bool inserted = m_windows.emplace(hwnd, wnd).second;
        ReleaseSRWLockExclusive(&m_lock);
        return inserted;
    }
    void Remove(HWND hwnd)
    {
        AcquireSRWLockExclusive(&m_lock);
        m_windows.erase(hwnd);
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, CWnd*> m_windows;
};

// A null class name matches any window. An atom (IS_INTRESOURCE) is compared with the class's
// atom; a string is compared case-insensitively with the class name read into a 256-character
// buffer, so a failed GetClassNameW counts as no match.
bool ClassMatches(HWND hwnd, LPCWSTR className)
{
    if (!className)
        return true;
    if (IS_INTRESOURCE(className))
        return GetClassLongPtrW(hwnd, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(className);
    wchar_t name[256];
    return GetClassNameW(hwnd, name, 256) && lstrcmpiW(name, className) == 0;
}

// What a message returns when its handler threw: the creation messages fail the creation.
LRESULT ResultOfFailedHandler(UINT message)
{
    // Every other message returns 0.
    return message == WM_CREATE ? -1 : 0;
}

// The control a child notification comes from, or null.
HWND NotifyingChild(HWND self, UINT message, WPARAM wParam, LPARAM lParam)
{
    // For the owner-draw messages a zero wParam means a menu sent it, so only a nonzero wParam
    // with a non-menu CtlType names a control. WM_MEASUREITEM carries no handle, so the control is
    // found by its ID. The color, scroll and key-to-item messages carry the control's handle in
    // lParam directly, and that handle may be null.
    switch (message) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return wParam && item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return wParam && item && item->CtlType != ODT_MENU ? GetDlgItem(self, item->CtlID) : nullptr;
    }
    case WM_COMPAREITEM:
        return lParam ? reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
        return lParam ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return reinterpret_cast<HWND>(lParam);
    }
    return nullptr;
}

// Offers a notification to the control that sent it.
BOOL ReflectToChild(CWnd* parent, HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a control with a bound object can take the notification, and the parent itself is
    // excluded so that a window never reflects to itself.
    CWnd* control = CWnd::FromHandlePermanent(child);
    return control && control != parent && control->OnChildNotify(message, wParam, lParam, pResult);
}

// The enable state that a command's update handler gives, to hold back disabled accelerators.
class EnableProbe : public CCmdUI {
public:
    // m_enabled stays TRUE unless an update handler calls Enable(FALSE), so a command without an
    // update handler counts as enabled; check, radio and text updates are ignored.
    explicit EnableProbe(UINT id) { m_nID = id; }
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL m_enabled = TRUE;
};

} // namespace

// The creation hook binds the object to its window before the window's first message.
LRESULT CALLBACK AppFrameCreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Binds only while a creation is pending on this thread, and only to a window of the pending
    // class, so other windows created on the thread during the call do not take the object. The
    // pending record is cleared before AttachCreated, so the object binds to one window only. The
    // event is passed on in every case.
    ThreadState& state = CurrentThread();
    if (code == HCBT_CREATEWND && state.pending.wnd) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        if (ClassMatches(hwnd, state.pending.className)) {
            CWnd* wnd = state.pending.wnd;
            state.pending = appframe::PendingWindow();
            wnd->AttachCreated(hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// The window procedure and the creation hook.

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages for a handle with no object, whether before binding or after DetachDestroyed, go
    // straight to DefWindowProcW.
    CWnd* wnd = WindowMap::Get().Find(hWnd);
    if (!wnd)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    ThreadState& state = CurrentThread();
    // The outer message is saved and restored around the call. After a handler's nested
    // SendMessage returns, Default() and GetCurrentMessage see the outer message again.
    const MSG outer = state.current;
    state.current = MSG{ hWnd, message, wParam, lParam, 0, {} };
    LRESULT result;
    // No exception may cross the system's frames that called us.
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        appframe::ReportHandlerException(message);
        result = ResultOfFailedHandler(message);
    }
    // The last message: the object lets go of the window. It may have been deleted meanwhile,
    // so it is only touched while the map still leads to it.
    if (message == WM_NCDESTROY && WindowMap::Get().Find(hWnd) == wnd)
        wnd->DetachDestroyed();
    CurrentThread().current = outer;
    return result;
}

namespace appframe {

namespace {
// Default reporter: the message number as four hex digits, then the exception text, as one
// debugger line.
void WriteToDebugger(const char* what, UINT message)
{
    char line[96];
    snprintf(line, sizeof line, "a handler of message 0x%04X threw: ", message);
    OutputDebugStringA(line);
    OutputDebugStringA(what);
    OutputDebugStringA("\n");
}

// One for the process: the test programs put theirs in place before any window exists.
std::atomic<ExceptionReporter> exceptionReporter{WriteToDebugger};
} // namespace

// A null reporter puts the debugger writer back. The earlier reporter is returned with the default
// shown as null, so handing the returned value back restores the earlier state in either case.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter)
{
    ExceptionReporter before = exceptionReporter.exchange(reporter ? reporter : WriteToDebugger);
    return before == WriteToDebugger ? nullptr : before;
}

// Must be called from inside a catch block, because the bare throw rethrows the exception being
// handled in order to read its text.
void ReportHandlerException(UINT message)
{
    // The exception stays alive while the caller's handler runs, so its text may be kept.
    const char* what = "an exception that is no std::exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    exceptionReporter.load()(what, message);
}

// Nested creations, where a window is made from another window's creation handlers, share one
// hook. creationDepth counts them and only the outermost call installs the hook. pending is
// overwritten, so the hook binds the innermost creation's object next.
void BeginCreation(CWnd* wnd, LPCWSTR className)
{
    // The common controls' classes must exist before a template or a caller names them.
    static const bool controlsReady = [] {
        // Runs once per process through the static local's initialization; its result is not used.
        INITCOMMONCONTROLSEX init = { sizeof init, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES };
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)controlsReady;

    ThreadState& state = CurrentThread();
    if (state.creationDepth++ == 0)
        state.creationHook = SetWindowsHookExW(WH_CBT, AppFrameCreationHook, nullptr, GetCurrentThreadId());
    state.pending.wnd = wnd;
    state.pending.className = className;
}

// Clears pending even when the hook never matched, so a later window cannot be bound to this
// object. The hook comes off only when the outermost creation ends.
void EndCreation()
{
    ThreadState& state = CurrentThread();
    state.pending = PendingWindow();
    if (--state.creationDepth == 0 && state.creationHook) {
        UnhookWindowsHookEx(state.creationHook);
        state.creationHook = nullptr;
    }
}

// First offers the message to each bound window from its target up the chain of parents, stopping
// at the first one that takes it. Then it walks the owners from that top-level window to the first
// frame or the main window, skipping other windows. Example: a key in an edit inside a floating
// pane owned by the main frame goes to the edit, then to the pane (top), and then, if the main
// frame is enabled, to the main frame. If the pane were itself a frame, the result would be FALSE.
BOOL WalkPreTranslateTree(MSG* pMsg)
{
    HWND top = nullptr;
    for (HWND hwnd = pMsg->hwnd; hwnd;) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd))
            if (wnd->PreTranslateMessage(pMsg))
                return TRUE;
        top = hwnd;
        // A window without WS_CHILD is top-level; GetParent would return its owner, so the walk up
        // the parents stops here.
        if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
            break;
        hwnd = GetParent(hwnd);
    }
    // The main window's keys (accelerators) also work in the top-level windows it owns (its
    // floating panes and modeless boxes), but not while it is disabled by a modal window. Another
    // frame's keys stay that frame's: a frame over the main window, and every window that frame
    // owns (the bar floating over it, its boxes), must not delete the main window's layers.
    CWnd* main = AfxGetMainWnd();
    const HWND mainWnd = main ? main->m_hWnd : nullptr;
    for (HWND owner = top; owner; owner = GetWindow(owner, GW_OWNER)) {
        CWnd* wnd = owner == mainWnd ? main : CWnd::FromHandlePermanent(owner);
        if (owner != mainWnd && !DYNAMIC_DOWNCAST(CFrameWnd, wnd))
            continue;
        // The first frame up the owners takes the key; the top-level window has had it already.
        if (owner == top || !IsWindowEnabled(owner))
            return FALSE;
        return wnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

// A null handle gives null, as FromHandle does.
CScrollBar* ScrollBarFromHandle(HWND hWnd)
{
    return static_cast<CScrollBar*>(CWnd::FromHandle(hWnd));
}

// Decides whether a message ends idle time in RunModalLoop. Paints and the message named
// kSystemTimer never do, and a mouse move counts only when its kind or its screen point differs
// from the last one seen on this thread. Example: two WM_MOUSEMOVE messages at (10,20) in a row
// make the second return FALSE; a WM_NCMOUSEMOVE at (10,20) after them returns TRUE because the
// kind changed.
BOOL IsActivityMessage(const MSG& msg)
{
    const UINT kSystemTimer = 0x0118;
    if (msg.message == WM_PAINT || msg.message == kSystemTimer)
        return FALSE;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        ThreadState& state = CurrentThread();
        if (state.lastMouseMessage == msg.message && state.lastMousePoint.x == msg.pt.x && state.lastMousePoint.y == msg.pt.y)
            return FALSE;
        state.lastMouseMessage = msg.message;
        state.lastMousePoint = msg.pt;
    }
    return TRUE;
}

} // namespace appframe

// The class name is built from the style and the three handles in hex, so equal arguments give
// equal names; a null brush and a null icon end the name in ":0:0". The set is never freed and its
// nodes do not move, so the returned pointer stays valid for the life of the process. A name
// already in the set returns at once.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex lock;
    static std::set<std::wstring>* names = new std::set<std::wstring>;
    wchar_t name[96];
    wsprintfW(name, L"AppFrame:%x:%Ix:%Ix:%Ix", nClassStyle, reinterpret_cast<UINT_PTR>(hCursor),
              reinterpret_cast<UINT_PTR>(hbrBackground), reinterpret_cast<UINT_PTR>(hIcon));
    std::lock_guard<std::mutex> guard(lock);
    auto it = names->find(name);
    if (it != names->end())
        return it->c_str();
    // A global class of the framework's module: every module of the process may use it.
    WNDCLASSEXW wc = { sizeof wc };
    wc.style = nClassStyle | CS_GLOBALCLASS;
    // Windows of these classes reach AfxWndProc only through the subclassing done when an object
    // is bound.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = appframe::FrameworkModule();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    // A class of that name registered earlier, outside this set, is used as it is.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    return names->insert(name).first->c_str();
}

// ---------------------------------------------------------------------------------------------
// CWnd

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // Nothing is done unless the map still leads this handle to this object; a temporary object
    // from FromHandle, or one already detached, leaves the window alone.
    if (!m_hWnd || WindowMap::Get().Find(m_hWnd) != this)
        return;
    // A window made by this object goes with it; a window it only borrowed is given back.
    if (m_nFlags & kOwnsWindow)
        ::DestroyWindow(m_hWnd);
    // When DestroyWindow ran WM_NCDESTROY through AfxWndProc, DetachDestroyed has already nulled
    // m_hWnd, so this step only catches a borrowed window or one whose last message did not come
    // here. It restores the previous procedure if AfxWndProc is still installed, then drops the
    // map entry.
    if (m_hWnd && WindowMap::Get().Find(m_hWnd) == this) {
        if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
            SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        WindowMap::Get().Remove(m_hWnd);
    }
    m_hWnd = nullptr;
}

// Returns only bound objects and never makes one.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return WindowMap::Get().Find(hWnd);
}

// The fallback builds a bare CWnd that holds the handle without entering the map. It is never
// bound, so AfxWndProc does not route messages to it.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hWnd))
        return wnd;
    return appframe::TemporaryObject(CurrentThread().windows, hWnd, [hWnd] {
        CWnd* wnd = new CWnd;
        wnd->m_hWnd = hWnd;
        return wnd;
    });
}

// Points at the thread's record that AfxWndProc overwrites for every message, so what it shows is
// meaningful only while a handler runs.
const MSG* CWnd::GetCurrentMessage()
{
    return &CurrentThread().current;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                  CCreateContext* pContext)
{
    // WS_CHILD is always added, so this overload only makes child windows.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rectangle becomes a position and a size; the ID travels in the menu parameter, as child
    // windows expect.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                    int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object holds one window at a time; a second creation fails without touching the first
    // window.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    // The window belongs to the application's instance, whatever module the class came from.
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A refusal ends the object's life as a failed window would: objects that delete
    // themselves do it in PostNcDestroy.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The hook is in place only for the duration of CreateWindowExW, so the window is bound at
    // HCBT_CREATEWND, before WM_NCCREATE and WM_CREATE reach the object through AfxWndProc.
    appframe::BeginCreation(this, cs.lpszClass);
    HWND hwnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                                cs.hMenu, cs.hInstance, cs.lpCreateParams);
    appframe::EndCreation();
    // Success requires that m_hWnd is the new window, so a creation in which the object ended up
    // bound to some other window also reports FALSE.
    if (hwnd && m_hWnd != hwnd && !m_hWnd && SubclassWindow(hwnd))
        m_nFlags |= kOwnsWindow;  // the hook missed it: late, but bound all the same
    return hwnd && m_hWnd == hwnd;
}

// Without a class, registers one with double-clicks, the arrow cursor and the window color brush.
// A failed registration returns FALSE, which makes CreateEx end the object through PostNcDestroy.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return cs.lpszClass != nullptr;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    // The handle is copied first because WM_NCDESTROY, handled inside ::DestroyWindow, nulls
    // m_hWnd.
    HWND hwnd = m_hWnd;
    if (!hwnd)
        return FALSE;
    const BOOL destroyed = ::DestroyWindow(hwnd);
    // A window that was only attached (not subclassed) sends its last message elsewhere; the
    // object lets go here, unless it is gone already.
    if (destroyed && WindowMap::Get().Find(hwnd) == this)
        Detach();
    return destroyed;
}

// Called from the creation hook, and returns quietly if the handle already has an object. The
// window is marked owned so that the destructor destroys it. PreSubclassWindow runs before
// AfxWndProc is installed. The class procedure it replaces becomes m_pfnSuper for DefWindowProc to
// forward to; if that procedure is already AfxWndProc, none is kept and DefWindowProcW is used.
void CWnd::AttachCreated(HWND hWnd)
{
    if (!WindowMap::Get().Insert(hWnd, this))
        return;
    m_hWnd = hWnd;
    m_nFlags |= kOwnsWindow;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (old != AfxWndProc)
        m_pfnSuper = old;
}

// Run by AfxWndProc on WM_NCDESTROY. The previous procedure is put back only if AfxWndProc is
// still the installed one. The binding and flags are cleared, the object goes to
// MainWindowDestroyed, and PostNcDestroy comes last, because an object may delete itself there and
// nothing of it may be touched afterwards.
void CWnd::DetachDestroyed()
{
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    WindowMap::Get().Remove(m_hWnd);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    m_nFlags &= ~kOwnsWindow;
    appframe::MainWindowDestroyed(this);
    PostNcDestroy();
}

// Binds without subclassing, so messages keep going to the window's own procedure, not AfxWndProc.
// The window is not marked owned, so the destructor only unbinds it. Fails on a null handle, when
// this object already has a window, or when the handle belongs to another object.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd || !WindowMap::Get().Insert(hWndNew, this))
        return FALSE;
    m_hWnd = hWndNew;
    return TRUE;
}

// The map entry is removed only if it leads to this object; the handle is returned in any case.
HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd && WindowMap::Get().Find(hwnd) == this)
        WindowMap::Get().Remove(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

// Binds first so that messages arriving as soon as AfxWndProc is installed already find the
// object.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (!old || old == AfxWndProc) {
        // Not ours to subclass (another thread's, or bound elsewhere already).
        Detach();
        return FALSE;
    }
    m_pfnSuper = old;
    return TRUE;
}

// A null parent or a missing ID gives FALSE without touching anything.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND control = pParent ? ::GetDlgItem(pParent->m_hWnd, nID) : nullptr;
    return control && SubclassWindow(control);
}

// The previous procedure is restored only while AfxWndProc is still on top; the handle comes back
// unbound.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// The message map comes first; unhandled messages fall through to the previous procedure or to
// DefWindowProcW.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Replays the message AfxWndProc recorded, so it is correct only when called from a handler of the
// message being processed. The default handlers below rely on this and ignore their own arguments.
LRESULT CWnd::Default()
{
    const MSG& m = CurrentThread().current;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Order: WM_COMMAND, WM_NOTIFY, touch and gesture messages go to their own routers; next, child
// notifications are offered to the sending control; last comes the message map. FALSE leaves
// *pResult as it was and lets WindowProc call the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    case WM_NOTIFY:
        if (!lParam || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    case WM_TOUCH:
        if (!HandleTouch(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    case WM_GESTURE:
        if (!HandleGesture(lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }

    // Notifications of child controls go to the control first.
    HWND child = NotifyingChild(m_hWnd, message, wParam, lParam);
    if (child && child != m_hWnd && ReflectToChild(this, child, message, wParam, lParam, &result)) {
        *pResult = result;
        return TRUE;
    }

    // All WM_CTLCOLOR* messages share one entry under WM_CTLCOLOR, and the handler gets the real
    // message in the call record; WM_CTLCOLOREDIT, for example, is looked up as WM_CTLCOLOR.
    const UINT key = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(key, 0, 0);
    if (!entry)
        return FALSE;
    const AFX_MSGCALL call = { message, wParam, lParam, 0, nullptr };
    *pResult = entry->pfn(this, call);
    return TRUE;
}

// A control's notification is swallowed while data exchange runs on this window, then offered to
// the control, and if unclaimed routed with its notification code; an ID of 0 is never routed.
// Menu and accelerator commands go as CN_COMMAND after the update probe. Example: an accelerator
// for ID 100 whose update handler calls Enable(FALSE) returns TRUE as handled without running the
// command.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control) {
        // Notifications that data exchange causes (EN_CHANGE of a text it sets) are not news.
        if (CurrentThread().notifyLockout == m_hWnd)
            return TRUE;
        LRESULT ignored = 0;
        if (ReflectToChild(this, control, WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
        if (id == 0)
            return FALSE;
    } else {
        // Menu (0) and accelerator (1) commands: a command whose update handler disables it
        // does not run, whatever key reached it.
        code = CN_COMMAND;
        EnableProbe probe(id);
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (!probe.m_enabled)
            return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// OnWndMsg checks that lParam is not null before calling this. The route key is MAKELONG(code,
// WM_NOTIFY), and the handler writes its result through notify.pResult.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom && CurrentThread().notifyLockout == m_hWnd)
        return TRUE;
    if (header->hwndFrom && ReflectToChild(this, header->hwndFrom, WM_NOTIFY, header->idFrom, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = { pResult, header };
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks up the reflected entry keyed by the notification code with kReflected set: HIWORD(wParam)
// for WM_COMMAND, the low word of the NMHDR code for WM_NOTIFY. A reflected command always results
// in 0. For WM_NOTIFY the result is zeroed before the handler runs, and a local stands in when the
// caller gave no pResult, so the handler can always write one. Other messages are never reflected
// here.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    using appframe::msg::kReflected;
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, HIWORD(wParam) | kReflected, 0);
        if (!entry)
            return FALSE;
        const AFX_MSGCALL call = { message, wParam, lParam, LOWORD(wParam), nullptr };
        entry->pfn(this, call);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_NOTIFY, LOWORD(header->code) | kReflected, 0);
        if (!entry)
            return FALSE;
        LRESULT result = 0;
        AFX_NOTIFY notify = { pResult ? pResult : &result, header };
        *notify.pResult = 0;
        const AFX_MSGCALL call = { message, wParam, lParam, static_cast<UINT>(header->idFrom), &notify };
        entry->pfn(this, call);
        return TRUE;
    }
    return FALSE;
}

// Walks the children in z-order. With bDeep it recurses into every child that has children,
// through FromHandle, so unbound children are descended into as well; with bOnlyPerm they still
// receive no message themselves.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!bOnlyPerm || FromHandlePermanent(child))
            ::SendMessageW(child, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(child))
            CWnd::FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// If EndModalLoop ran before the loop started, its result returns at once. In the idle phase,
// while the queue is empty, the window is shown once, the owner gets WM_ENTERIDLE on the first
// pass, and WM_KICKIDLE goes out with a rising count until the window answers 0. The loop then
// pumps messages until the queue is empty; any activity message restarts idling with the count at
// 0.
int CWnd::RunModalLoop(DWORD)
{
    if (m_nFlags & kModalEnded)
        return m_nModalResult;
    m_nFlags |= kModalLoop;
    HWND hwnd = m_hWnd;
    bool idle = true;
    bool showPending = true;
    LPARAM idleCount = 0;
    MSG msg;
    for (;;) {
        // Idle time: the window shows once its first messages are done (and stays as it is
        // after that: a dialog may hide itself for a while); WM_KICKIDLE lets it update
        // itself for as long as it answers TRUE.
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showPending) {
                showPending = false;
                if (!::IsWindowVisible(hwnd)) {
                    ::ShowWindow(hwnd, SW_SHOWNORMAL);
                    ::UpdateWindow(hwnd);
                }
            }
            // The owner hears of the idle time once, as the system's dialogs tell theirs: its
            // bars follow what the window changed meanwhile.
            if (idleCount == 0)
                if (const HWND owner = ::GetWindow(hwnd, GW_OWNER))
                    ::SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hwnd));
            // Showing the window or the owner's WM_ENTERIDLE may destroy it.
            if (!::IsWindow(hwnd))
                return -1;
            if (!::SendMessageW(hwnd, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
        }
        do {
            if (!::IsWindow(hwnd))
                return -1;  // destroyed under the loop: the object may be gone as well
            // EndModalLoop clears kModalLoop, so its result comes back here; the WM_NULL it posts
            // wakes the GetMessage below.
            if (!ContinueModal())
                return m_nModalResult;
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                // WM_QUIT ends the modal loop and then the program's loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                m_nFlags &= ~kModalLoop;
                m_nModalResult = -1;
                return -1;
            }
            if (!appframe::PreTranslate(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (appframe::IsActivityMessage(msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & kModalLoop) != 0;
}

// May be called before RunModalLoop starts, in which case kModalEnded makes the loop return
// nResult at once. WM_NULL is posted only while the loop runs.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    m_nFlags |= kModalEnded;
    if (m_nFlags & kModalLoop) {
        m_nFlags &= ~kModalLoop;
        PostMessage(WM_NULL);  // wakes the loop's GetMessage
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}

// notifyLockout names this window for the length of the exchange, so OnCommand and OnNotify
// swallow the change notifications that setting controls causes. The previous value comes back on
// every exit, exceptions included, so nested exchanges on other windows keep their own lockout. A
// DataExchangeFailure gives FALSE; other exceptions pass through.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    struct NotificationLockout {
        explicit NotificationLockout(HWND hwnd) : outer(CurrentThread().notifyLockout) { CurrentThread().notifyLockout = hwnd; }
        ~NotificationLockout() { CurrentThread().notifyLockout = outer; }
        HWND outer;
    } lockout(m_hWnd);
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const appframe::DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

// Each direct child is asked about through pTarget's update handlers under its control ID;
// m_pOther lets the handler act on the control itself. Example: an edit without a handler stays
// enabled even when bDisableIfNoHndler is TRUE.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        state.m_nID = ::GetDlgCtrlID(child);
        state.m_pOther = FromHandle(child);
        // Only push buttons go grey for want of a handler: edits and lists never have one.
        const LRESULT code = ::SendMessageW(child, WM_GETDLGCODE, 0, 0);
        const bool pushButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

// Centers on the given window, or else on the parent for a child or the owner for a top-level
// window. A child stays inside its parent's client area. A top-level window stays inside the work
// area of the monitor nearest the window it centers on (or itself), and centers on the whole work
// area when that window is absent, hidden or minimized.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    const DWORD style = GetStyle();
    HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd
                                  : ((style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT area;
    RECT centerOn;
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        centerOn = area;
        if (center && center != parent) {
            ::GetWindowRect(center, &centerOn);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&centerOn), 2);
        }
    } else {
        MONITORINFO monitor = { sizeof monitor };
        GetMonitorInfoW(MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        area = monitor.rcWork;
        centerOn = area;
        if (center && ::IsWindowVisible(center) && !::IsIconic(center))
            ::GetWindowRect(center, &centerOn);
    }
    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    const int width = self.right - self.left, height = self.bottom - self.top;
    // Example: centering a 300x200 window on (0,0,1000,800) gives x = 500 - 150 = 350 and y = 400
    // - 100 = 300.
    const int x = (centerOn.left + centerOn.right) / 2 - width / 2;
    const int y = (centerOn.top + centerOn.bottom) / 2 - height / 2;
    const RECT placed = appframe::KeepRectInArea(RECT{x, y, x + width, y + height}, area);
    ::SetWindowPos(m_hWnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size is kept and only the position moves. Example: a 400-wide window at x=900 in an area
// from 0 to 1000 overruns (1300 > 1000), so x becomes 600. A 1200-wide window would go to -200 and
// is then clamped to 0, so its right edge sticks out.
RECT appframe::KeepRectInArea(const RECT& window, const RECT& area)
{
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    LONG x = window.left, y = window.top;
    // The right and bottom edges first, so that the top-left corner wins when both cannot.
    x = x + width > area.right ? area.right - width : x;
    x = x < area.left ? area.left : x;
    y = y + height > area.bottom ? area.bottom - height : y;
    y = y < area.top ? area.top : y;
    return RECT{x, y, x + width, y + height};
}

// Only top-level windows are moved, and only when the clamped position differs from the current
// one.
void appframe::KeepOnWorkArea(HWND hWnd)
{
    if (!::IsWindow(hWnd) || (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
        return;
    MONITORINFO monitor = {sizeof monitor};
    RECT self;
    if (!::GetWindowRect(hWnd, &self) || !::GetMonitorInfoW(::MonitorFromRect(&self, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT placed = KeepRectInArea(self, monitor.rcWork);
    if (placed.left != self.left || placed.top != self.top)
        ::SetWindowPos(hWnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns FALSE without touching the window when nothing changes. Removal is applied before
// addition, so a bit in both sets ends up set. A nonzero nFlags (such as SWP_FRAMECHANGED) is
// passed to SetWindowPos without moving, sizing, reordering or activating.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = GetStyle();
    const DWORD changed = (style & ~dwRemove) | dwAdd;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, nFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Works as ModifyStyle does, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~dwRemove) | dwAdd;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, nFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The size passed to GetWindowTextW includes its terminator. ReleaseBuffer trims the string to the
// count actually copied, which can be less than the length first reported.
void CWnd::GetWindowText(CString& rString) const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    const int copied = ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(length), length + 1);
    rString.ReleaseBuffer(copied);
}

// Gives an empty string and 0 when there is no item with that ID.
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item)
        FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

// Climbs parents while WS_CHILD is set; a top-level window returns itself and a null window gives
// null.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND hwnd = m_hWnd;
    while (hwnd && (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return FromHandle(hwnd);
}

// Breadth-first, so the shallowest match wins, and among siblings the first in z-order. With
// bOnlyPerm an unbound match is passed over and the search goes on below it.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    std::vector<HWND> level = { m_hWnd };
    while (!level.empty()) {
        std::vector<HWND> next;
        for (HWND parent : level)
            for (HWND child = ::GetTopWindow(parent); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (::GetDlgCtrlID(child) == nID && (!bOnlyPerm || FromHandlePermanent(child)))
                    return FromHandle(child);
                next.push_back(child);
            }
        level.swap(next);
    }
    return nullptr;
}

// The range is inclusive; the first checked ID wins, and 0 means none is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

// cbSize is filled in here so that callers only choose the mask.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

// ---------------------------------------------------------------------------------------------
// Touch and gestures

BOOL CWnd::HandleTouch(WPARAM wParam, LPARAM lParam)
{
    // The input count is the low word of wParam. The handle is closed only when the inputs were
    // handled; on FALSE, OnWndMsg lets the message reach the default procedure with the handle
    // still open.
    const UINT count = LOWORD(wParam);
    if (count == 0)
        return FALSE;
    std::vector<TOUCHINPUT> inputs(count);
    HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    if (!GetTouchInputInfo(handle, count, inputs.data(), sizeof(TOUCHINPUT)))
        return FALSE;
    if (!OnTouchInputs(count, inputs.data()))
        return FALSE;
    CloseTouchInputHandle(handle);
    return TRUE;
}

// Points arrive in screen coordinates and are turned into client coordinates; the result is TRUE
// if any single input was handled.
BOOL CWnd::OnTouchInputs(UINT nInputsCount, PTOUCHINPUT pInputs)
{
    BOOL handled = FALSE;
    for (UINT i = 0; i < nInputsCount; ++i) {
        // Touch points come in hundredths of a screen pixel.
        CPoint point(TOUCH_COORD_TO_PIXEL(pInputs[i].x), TOUCH_COORD_TO_PIXEL(pInputs[i].y));
        ScreenToClient(&point);
        if (OnTouchInput(point, static_cast<int>(i), static_cast<int>(nInputsCount), &pInputs[i]))
            handled = TRUE;
    }
    return handled;
}

BOOL CWnd::OnTouchInput(CPoint, int, int, PTOUCHINPUT) { return FALSE; }
BOOL CWnd::OnGestureZoom(CPoint, long) { return FALSE; }
BOOL CWnd::OnGesturePan(CPoint, CPoint) { return FALSE; }
BOOL CWnd::OnGestureRotate(CPoint, double) { return FALSE; }

// The thread's last point and argument link the steps of one gesture. Zoom reports the change in
// the distance argument, pan the previous and current client points, rotate the change in angle.
// Example: zoom steps with arguments 200 and then 260 give OnGestureZoom 60. Other gesture IDs are
// unhandled, and their handle stays open for the default procedure.
BOOL CWnd::HandleGesture(LPARAM lParam)
{
    HGESTUREINFO handle = reinterpret_cast<HGESTUREINFO>(lParam);
    GESTUREINFO info = { sizeof info };
    if (!GetGestureInfo(handle, &info))
        return FALSE;
    appframe::GestureState& last = CurrentThread().gesture;
    CPoint point(info.ptsLocation.x, info.ptsLocation.y);
    ScreenToClient(&point);
    BOOL handled = FALSE;
    // The first step of a gesture only sets the base that the following steps are measured from.
    const bool first = (info.dwFlags & GF_BEGIN) != 0;
    switch (info.dwID) {
    case GID_ZOOM:
        if (!first)
            handled = OnGestureZoom(point, static_cast<long>(info.ullArguments) - static_cast<long>(last.argument));
        else
            handled = TRUE;
        break;
    case GID_PAN:
        if (!first)
            handled = OnGesturePan(CPoint(last.point), point);
        else
            handled = TRUE;
        break;
    case GID_ROTATE:
        if (!first)
            handled = OnGestureRotate(point, GID_ROTATE_ANGLE_FROM_ARGUMENT(LOWORD(info.ullArguments)) -
                                                 GID_ROTATE_ANGLE_FROM_ARGUMENT(LOWORD(last.argument)));
        else
            handled = TRUE;
        break;
    }
    // Stored after every step, the first and unhandled ones included, so the next step measures
    // from here.
    last.point = point;
    last.argument = info.ullArguments;
    if (handled)
        CloseGestureInfoHandle(handle);
    return handled;
}

// ---------------------------------------------------------------------------------------------
// Default handlers: the window's own processing of the message.

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Each default ignores its arguments and replays the current message through Default(), so calling
// one from a handler of a different message passes on that other message.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnPowerBroadcast(UINT, LPARAM) { return static_cast<UINT>(Default()); }

// Climbs from a child to its top-level window, then from a floating tool window up its owners,
// stopping at a tool window of the system dialog class or one with no owner. Example: a button in
// a tool-window pane owned by the main frame gives the main frame.
HWND appframe::ModalOwnerOf(HWND hWnd)
{
    HWND owner = hWnd;
    while (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    // A floating tool window stands for the frame that owns it; a dialog is a box's owner itself.
    while (owner && (::GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        wchar_t cls[16] = {};
        ::GetClassNameW(owner, cls, 16);
        const HWND up = ::GetWindow(owner, GW_OWNER);
        if (!up || ::lstrcmpW(cls, L"#32770") == 0)
            break;
        owner = up;
    }
    return owner;
}

// The owner is enabled before it is activated, since a disabled window cannot be active.
// Activation moves to the owner only when the box or a window inside it is active on this thread,
// or no window of the thread is. The box is hidden after that, without activation, so hiding it
// does not hand activation to another window.
void appframe::ReleaseModalOwner(HWND modal, HWND owner, bool enableOwner)
{
    if (owner && enableOwner)
        ::EnableWindow(owner, TRUE);
    const HWND active = ::GetActiveWindow();
    const bool modalActive = modal && (active == modal || (active && ::IsChild(modal, active)));
    if (owner && ::IsWindowVisible(owner) && (modalActive || !active))
        ::SetActiveWindow(owner);
    if (modal && ::IsWindow(modal))
        ::SetWindowPos(modal, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

namespace {
// The innermost live SystemDialogOverOwner on this thread; the hook procedure has no context
// pointer, so it finds its object here.
thread_local appframe::SystemDialogOverOwner* t_dialogOverOwner = nullptr;
} // namespace

// With no owner nothing is hooked or registered, and the destructor then does nothing either.
// Instances nest: each keeps the outer one and restores it, so they must end in reverse order of
// creation, as scoped objects do.
appframe::SystemDialogOverOwner::SystemDialogOverOwner(HWND owner) : m_owner(owner), m_outer(t_dialogOverOwner)
{
    if (!owner)
        return;
    m_hook = ::SetWindowsHookExW(WH_CBT, OnActivate, nullptr, ::GetCurrentThreadId());
    t_dialogOverOwner = this;
}

appframe::SystemDialogOverOwner::~SystemDialogOverOwner()
{
    if (!m_owner)
        return;
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    t_dialogOverOwner = m_outer;
}

// Handles only the first activation of a system dialog owned by m_owner, once per instance. The
// dialog is centered over the owner and kept inside the owner's monitor work area. Example: owner
// (100,100,900,700) and a 400x300 box give x = 100 + (800 - 400) / 2 = 300 and y = 100 + (600 -
// 300) / 2 = 250.
LRESULT CALLBACK appframe::SystemDialogOverOwner::OnActivate(int code, WPARAM wParam, LPARAM lParam)
{
    SystemDialogOverOwner* self = t_dialogOverOwner;
    const HHOOK hook = self ? self->m_hook : nullptr;
    if (code == HCBT_ACTIVATE && self && !self->m_placed) {
        const HWND dialog = reinterpret_cast<HWND>(wParam);
        wchar_t cls[16] = {};
        ::GetClassNameW(dialog, cls, 16);
        // The dialog is activated once it has its size, before the user sees it at work.
        if (::lstrcmpW(cls, L"#32770") == 0 && ::GetWindow(dialog, GW_OWNER) == self->m_owner) {
            self->m_placed = true;
            RECT owner, box;
            ::GetWindowRect(self->m_owner, &owner);
            ::GetWindowRect(dialog, &box);
            const int width = box.right - box.left, height = box.bottom - box.top;
            int x = owner.left + (owner.right - owner.left - width) / 2;
            int y = owner.top + (owner.bottom - owner.top - height) / 2;
            MONITORINFO monitor = {sizeof monitor};
            if (::GetMonitorInfoW(::MonitorFromWindow(self->m_owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
                const RECT& work = monitor.rcWork;
                // max is applied after min, so the left and top edges win when the box is larger
                // than the work area.
                x = std::max<int>(work.left, std::min<int>(x, work.right - width));
                y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
            }
            ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

namespace {
thread_local appframe::BoxesHoldWindow* t_boxesHold = nullptr;
} // namespace

// While one lives, Current offers its owner to ModalOwnerFor for every box opened on this thread;
// nesting restores the outer instance.
appframe::BoxesHoldWindow::BoxesHoldWindow(HWND owner) : m_owner(owner), m_outer(t_boxesHold)
{
    t_boxesHold = this;
}

appframe::BoxesHoldWindow::~BoxesHoldWindow()
{
    t_boxesHold = m_outer;
}

// The held owner is used only while it exists and is visible and enabled; otherwise null, so
// ModalOwnerFor falls back to its usual choice.
HWND appframe::BoxesHoldWindow::Current()
{
    const HWND owner = t_boxesHold ? t_boxesHold->m_owner : nullptr;
    return owner && ::IsWindow(owner) && ::IsWindowVisible(owner) && ::IsWindowEnabled(owner) ? owner : nullptr;
}

// Chooses the window a modal box sits over. A held window comes first unless it is the box itself,
// then the given parent. Without a parent, the active window is taken only when ModalOwnerOf maps
// it to another window (a child or owned tool window); a plain top-level active window gives way
// to the main window. ModalOwnerOf reduces the choice, and a box never owns itself.
HWND appframe::ModalOwnerFor(const CWnd* dialog, CWnd* parent)
{
    if (const HWND held = BoxesHoldWindow::Current(); held && !(dialog && held == dialog->m_hWnd))
        return held;
    HWND given = parent ? parent->m_hWnd : nullptr;
    if (!parent) {
        const HWND active = ::GetActiveWindow();
        if (active && ModalOwnerOf(active) != active)
            given = active;
        else if (CWnd* main = AfxGetMainWnd())
            given = main->m_hWnd;
    }
    HWND owner = dialog && given == dialog->m_hWnd ? nullptr : ModalOwnerOf(given);
    // A box goes over what the user sees: an owner kept hidden (the main frame of a program that
    // shows only another frame, as the browser does behind its viewer) gives way to the window
    // the user works in, which the box then holds and hands the keys back to.
    if (owner && !::IsWindowVisible(owner)) {
        const HWND active = ::GetActiveWindow();
        const HWND shown = active ? ModalOwnerOf(active) : nullptr;
        if (shown && shown != owner && ::IsWindowVisible(shown) && !(dialog && shown == dialog->m_hWnd))
            owner = shown;
    }
    return owner;
}
