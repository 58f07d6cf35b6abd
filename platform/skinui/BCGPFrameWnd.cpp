/*
 * Gives MFC frames a full-screen mode, saving and loading of their placement and docking state in
 * the registry, and message handling that keeps floating bars and owned windows in step with the
 * frame. FrameImplOf finds a frame's CBCGPFrameImpl by sending it a registered query message,
 * which CBCGPFrameImpl::OnWndMsg answers with its own address; LoadFrameState and SaveFrameState
 * reach the impl that way. ShowFullScreen is a toggle: the first call saves placement, style and
 * menu and then strips the frame, and the next call puts them back in reverse order. The
 * full-screen bar posts its command to the frame, and OnWndMsg turns that command into
 * ShowFullScreen when the program has no handler of its own.
 */
#include "BCGPFrameWnd.h"
#include <windowsx.h>
#include "DockingControlBar.h"
#include "DrawManager.h"
#include "GlobalData.h"
#include "MiniFrameWnd.h"
#include "VisualManager.h"
#include "Win32Owners.h"
#include "Workspace.h"

namespace skinui {

UINT FrameImplQueryMessage();

// Registered once per process through the function-local static, so every window in the session
// gets the same value; sending it to a frame makes CBCGPFrameImpl::OnWndMsg lift the windows the
// frame owns.
UINT LiftOwnedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"SkinUI.LiftOwned");
    return message;
}

// Null for a null frame or one with no window yet; a frame that does not answer the query gets the
// default result of 0, which also comes back as null.
CBCGPFrameImpl* FrameImplOf(CFrameWnd* pFrame)
{
    return pFrame && pFrame->m_hWnd ? reinterpret_cast<CBCGPFrameImpl*>(pFrame->SendMessage(FrameImplQueryMessage())) : nullptr;
}

BOOL LoadFrameState(CFrameWnd* pFrame, LPCTSTR lpszKey)
{
    CBCGPFrameImpl* impl = FrameImplOf(pFrame);
    // False when the frame has no impl as well as when the impl's load fails.
    return impl && impl->LoadState(lpszKey);
}

BOOL SaveFrameState(CFrameWnd* pFrame, LPCTSTR lpszKey)
{
    CBCGPFrameImpl* impl = FrameImplOf(pFrame);
    return impl && impl->SaveState(lpszKey);
}

} // namespace skinui

namespace {

// The frame's place, in 32-bit values so that any build reads it.
const wchar_t* const kPlacementNames[] = { L"Left", L"Top", L"Right", L"Bottom", L"ShowCmd" };

// Five values, in the order that WritePlacement and ReadPlacement index them.
const size_t kPlacementCount = sizeof kPlacementNames / sizeof kPlacementNames[0];

bool WritePlacement(LPCTSTR key, const WINDOWPLACEMENT& wp)
{
    // Negative coordinates, as on a monitor left of the primary one, keep their bits through
    // DWORD: -1920 is stored as 0xFFFFF880 and the LONG cast in ReadPlacement gives -1920 back.
    const DWORD values[] = { static_cast<DWORD>(wp.rcNormalPosition.left), static_cast<DWORD>(wp.rcNormalPosition.top),
                             static_cast<DWORD>(wp.rcNormalPosition.right), static_cast<DWORD>(wp.rcNormalPosition.bottom),
                             wp.showCmd };
    return skinui::WriteRegistryDwords(key, kPlacementNames, values, kPlacementCount);
}

bool ReadPlacement(LPCTSTR key, WINDOWPLACEMENT& wp)
{
    DWORD values[kPlacementCount] = {};
    // Anything short of all five values counts as no record, and wp is then left exactly as the
    // caller filled it.
    if (skinui::ReadRegistryDwords(key, kPlacementNames, values, kPlacementCount) != static_cast<int>(kPlacementCount))
        return false;
    const RECT r = { static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
                     static_cast<LONG>(values[3]) };
    // A place of no size, of an absurd one, or far off every screen, is not worth restoring.
    if (!skinui::IsUsableScreenRect(r, 50))
        return false;
    wp.rcNormalPosition = r;
    // Only the maximized state is kept; a stored minimized or any other show command comes back as
    // SW_SHOWNORMAL, so a frame is never restored minimized.
    wp.showCmd = values[4] == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    return true;
}

// The mini frames of the frame's floating bars.
std::vector<CBCGPMiniFrameWnd*> FloatingFramesOf(const CBCGPDockManager& manager)
{
    // Only bars that float and whose mini frame has a live window are taken; docked bars are
    // skipped.
    std::vector<CBCGPMiniFrameWnd*> frames;
    for (CBCGPBaseControlBar* bar : manager.GetAllBars())
        if (CBCGPMiniFrameWnd* mini = bar->IsFloating() ? bar->GetParentMiniFrame() : nullptr; mini && mini->m_hWnd)
            frames.push_back(mini);
    return frames;
}

// Windows keeps the windows a frame owns (its floating bars, its boxes and dialogs) above it;
// Wine leaves them where they were when the frame comes up: behind it, out of sight and reach.
// The frame lifts those right above itself again, in the order they had.
void LiftOwnedWindows(HWND frame)
{
    // The walk goes down the z-order from the top. Windows above the frame need nothing, so only
    // visible windows after it whose root owner is the frame are gathered, in top-to-bottom order.
    std::vector<HWND> below;
    bool passed = false;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == frame)
            passed = true;
        else if (passed && ::IsWindowVisible(w) && ::GetAncestor(w, GA_ROOTOWNER) == frame)
            below.push_back(w);
    }
    // Each window goes just below whatever is directly above the frame at that moment. The first
    // one lands right over the frame, and the next then lands between the first and the frame, so
    // the gathered order is kept.
    for (HWND w : below) {
        // Placed under a window of the topmost band, the window would join that band.
        HWND over = ::GetWindow(frame, GW_HWNDPREV);
        // A window that is not topmost skips the topmost windows above the frame; when nothing
        // else is left, HWND_TOP puts it at the top of its own band.
        while (over && (::GetWindowLongPtrW(over, GWL_EXSTYLE) & WS_EX_TOPMOST) && !(::GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST))
            over = ::GetWindow(over, GW_HWNDPREV);
        ::SetWindowPos(w, over ? over : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CBCGPFullScreenBar

IMPLEMENT_DYNAMIC(CBCGPFullScreenBar, CBCGPBaseControlBar)

BOOL CBCGPFullScreenBar::Create(CFrameWnd* pFrame, UINT nCmdID)
{
    // The command id is stored before the bar is created; the default text is used only if no text
    // was set earlier through SetButtonText.
    m_nCmdID = nCmdID;
    if (m_strText.IsEmpty())
        m_strText = L"Close Full Screen";
    // 160x32 is only a first size; the dock manager floats the bar at CalcFloatingSize.
    return CreateBar(L"Full Screen", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 160, 32), pFrame, 0, CBRS_BCGP_FLOAT);
}

void CBCGPFullScreenBar::SetButtonText(LPCTSTR lpszText)
{
    // A null text leaves the button empty.
    m_strText = lpszText ? lpszText : L"";
    if (m_hWnd) {
        // The mini frame fits the new text.
        if (CBCGPMiniFrameWnd* frame = GetParentMiniFrame()) {
            CRect r;
            frame->GetWindowRect(&r);
            CRect client;
            frame->GetClientRect(&client);
            const CSize want = CalcFloatingSize();
            // The new outer size is the old one plus the change the client needs, so the borders
            // stay: a 180x60 window with a 160x32 client, wanting 200x36, becomes 220x64.
            frame->SetWindowPos(nullptr, 0, 0, r.Width() + want.cx - client.Width(), r.Height() + want.cy - client.Height(),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Invalidate();
    }
}

CSize CBCGPFullScreenBar::CalcFixedLayout(BOOL, BOOL)
{
    return CalcFloatingSize();
}

CSize CBCGPFullScreenBar::CalcFloatingSize()
{
    // Text is measured on the screen DC with the regular font, so the size is known before the bar
    // has a window of its own.
    const win32::ScreenDc dc(::GetDC(nullptr));
    const win32::ScopedSelect font(dc.Get(), globalData.fontRegular.GetSafeHandle());
    SIZE extent = {};
    ::GetTextExtentPoint32W(dc.Get(), m_strText, m_strText.GetLength(), &extent);
    // 16 px of padding on each side and 8 above and below: text 100 px wide with a text height of
    // 16 gives 132x32.
    return CSize(extent.cx + 32, globalData.GetTextHeight() + 16);
}

void CBCGPFullScreenBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    manager->OnFillBarBackground(pDC, this, client, client);
    CRect button = client;
    // The button sits 3 px inside the bar and is filled only while hot or pressed, with the
    // stronger accent mix while pressed.
    button.DeflateRect(3, 3);
    if (m_hover.Hot() || m_bPressed)
        pDC->FillSolidRect(button, m_bPressed ? skinui::Mix(globalData.clrBarFace, manager->GetAccentColor(), 0.45)
                                              : skinui::Mix(globalData.clrBarFace, manager->GetAccentColor(), 0.25));
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(globalData.clrBarText);
    pDC->DrawText(m_strText, button, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(old);
}

BOOL CBCGPFullScreenBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        // Move and Leave report whether the hover state changed, and the bar repaints only then.
        if (message == WM_MOUSEMOVE ? m_hover.Move(m_hWnd, TRUE) : m_hover.Leave())
            Invalidate();
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
        m_bPressed = TRUE;
        // The capture makes the button-up come here even when the mouse is released outside the
        // bar.
        SetCapture();
        Invalidate();
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONUP:
        if (m_bPressed) {
            m_bPressed = FALSE;
            ::ReleaseCapture();
            Invalidate();
            CRect client;
            GetClientRect(&client);
            // The command fires only on a release inside the client, so dragging off cancels it.
            // It is posted, so the frame handles it after this handler returns; leaving full
            // screen destroys this bar.
            if (client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
                if (CFrameWnd* frame = GetDockSiteFrameWnd())
                    frame->PostMessage(WM_COMMAND, MAKEWPARAM(m_nCmdID, 0), 0);
        }
        *pResult = 0;
        return TRUE;
    default:
        return CBCGPBaseControlBar::OnWndMsg(message, wParam, lParam, pResult);
    }
}

// ---------------------------------------------------------------------------------------------
// CBCGPFrameImpl

CBCGPFrameImpl::CBCGPFrameImpl(CFrameWnd* pFrame) : m_dockManager(pFrame), m_pFrame(pFrame)
{
}

CBCGPFrameImpl::~CBCGPFrameImpl() = default;

void CBCGPFrameImpl::ShowFullScreen()
{
    // A frame with no window is left as it is.
    if (!m_pFrame->m_hWnd)
        return;
    // Placement, style and menu are saved before anything changes, because the leaving branch
    // restores exactly these.
    if (!m_bFullScreen) {
        m_placementBefore.length = sizeof m_placementBefore;
        m_pFrame->GetWindowPlacement(&m_placementBefore);
        m_styleBefore = m_pFrame->GetStyle();
        m_menuBefore = ::GetMenu(m_pFrame->m_hWnd);
        m_bFullScreen = TRUE;
        m_dockManager.HideAllForFullScreen(TRUE);
        // The menu is removed unless m_bFullScreenMainMenu asks to keep it.
        if (!m_bFullScreenMainMenu && m_menuBefore)
            ::SetMenu(m_pFrame->m_hWnd, nullptr);
        MONITORINFO mi = { sizeof mi };
        ::GetMonitorInfoW(::MonitorFromWindow(m_pFrame->m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        // A maximized frame is restored first so the size set below applies to a normal window;
        // m_placementBefore still holds the maximized state for the way back.
        if (m_styleBefore & WS_MAXIMIZE)
            m_pFrame->ShowWindow(SW_RESTORE);
        m_pFrame->ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
        const CRect screen(mi.rcMonitor);
        // SWP_FRAMECHANGED makes the removed caption and border take effect. rcMonitor, not
        // rcWork, is used, so the frame covers the taskbar area too.
        m_pFrame->SetWindowPos(&CWnd::wndTop, screen.left, screen.top, screen.Width(), screen.Height(), SWP_FRAMECHANGED);
        // The bar is made only when a command id was set, floating 40,60 from the monitor's
        // corner; if it fails to create, the pointer is cleared so that leaving full screen skips
        // it.
        if (m_uiFullScreenCmd) {
            m_pFullScreenBar = std::make_unique<CBCGPFullScreenBar>();
            if (m_pFullScreenBar->Create(m_pFrame, m_uiFullScreenCmd)) {
                const CSize size = m_pFullScreenBar->CalcFloatingSize();
                m_dockManager.FloatControlBar(m_pFullScreenBar.get(), CRect(CPoint(screen.left + 40, screen.top + 60), size), true);
            } else {
                m_pFullScreenBar.reset();
            }
        }
    } else {
        // Leaving runs the steps in reverse: bar, style, menu, frame change, placement, then bars.
        m_bFullScreen = FALSE;
        if (m_pFullScreenBar) {
            if (m_pFullScreenBar->m_hWnd)
                m_pFullScreenBar->DestroyWindow();
            m_pFullScreenBar.reset();
        }
        // Only the caption and border bits the frame had before are put back.
        m_pFrame->ModifyStyle(0, m_styleBefore & (WS_CAPTION | WS_THICKFRAME));
        // The old menu returns only if no menu was set in the meantime.
        if (m_menuBefore && !::GetMenu(m_pFrame->m_hWnd))
            ::SetMenu(m_pFrame->m_hWnd, m_menuBefore);
        // The frame change is applied before SetWindowPlacement, so the restored rectangle is
        // measured with the borders in place.
        m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        m_pFrame->SetWindowPlacement(&m_placementBefore);
        m_dockManager.HideAllForFullScreen(FALSE);
    }
    // Both directions end with a new layout of the frame's bars and view.
    m_pFrame->RecalcLayout();
}

BOOL CBCGPFrameImpl::SaveState(LPCTSTR lpszKey)
{
    if (!m_pFrame->m_hWnd)
        return FALSE;
    const CString base = lpszKey;
    WINDOWPLACEMENT wp = { sizeof wp };
    m_pFrame->GetWindowPlacement(&wp);
    // While full screen, the placement from before is stored, so the next start does not come up
    // borderless over the whole monitor.
    if (m_bFullScreen)
        wp = m_placementBefore;
    // The suffixes are appended directly to lpszKey, with no separator added.
    bool ok = WritePlacement(base + L"MainFrame", wp);
    // The docking state is written even when the placement fails; the result is TRUE only if both
    // succeed.
    ok &= m_dockManager.SaveState(base + L"DockingManager") != FALSE;
    return ok;
}

BOOL CBCGPFrameImpl::LoadState(LPCTSTR lpszKey)
{
    if (!m_pFrame->m_hWnd)
        return FALSE;
    const CString base = lpszKey;
    WINDOWPLACEMENT wp = { sizeof wp };
    // wp starts from the current placement, so the fields ReadPlacement does not set (flags,
    // minimized and maximized positions) keep their present values.
    m_pFrame->GetWindowPlacement(&wp);
    const bool placed = ReadPlacement(base + L"MainFrame", wp);
    if (placed) {
        const UINT show = wp.showCmd;
        if (!m_pFrame->IsWindowVisible()) {
            // A frame not shown yet keeps hidden; the application shows it as it was.
            wp.showCmd = SW_HIDE;
            // Only the main window passes the maximized state on to the application; other hidden
            // frames come up normal when shown.
            if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == m_pFrame && show == SW_SHOWMAXIMIZED)
                app->m_nCmdShow = SW_SHOWMAXIMIZED;
        }
        m_pFrame->SetWindowPlacement(&wp);
    }
    const BOOL bars = m_dockManager.LoadState(base + L"DockingManager");
    // TRUE when either the placement or the docking state was loaded.
    return placed || bars;
}

BOOL CBCGPFrameImpl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // These queries are answered with addresses into this object; FrameImplOf and the dock manager
    // lookup depend on them.
    if (message == skinui::DockManagerQueryMessage()) {
        *pResult = reinterpret_cast<LRESULT>(&m_dockManager);
        return TRUE;
    }
    if (message == skinui::FrameImplQueryMessage()) {
        *pResult = reinterpret_cast<LRESULT>(this);
        return TRUE;
    }
    // WM_ENABLE is not consumed: the method goes on and returns FALSE, so the frame still handles
    // it.
    if (message == WM_ENABLE) {
        // Floating bars are the frame's too: a box modal to the frame holds them as well.
        for (CBCGPMiniFrameWnd* mini : FloatingFramesOf(m_dockManager))
            mini->EnableWindow(wParam != 0);
    }
    // lParam points to a WINDOWPOS only for WM_WINDOWPOSCHANGED; any other message gives no flags.
    const UINT posFlags = message == WM_WINDOWPOSCHANGED ? reinterpret_cast<const WINDOWPOS*>(lParam)->flags : 0;
    // Hidden (another mode took its place), the frame takes its floating bars along; shown
    // again, it brings back those it took.
    if (posFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        const bool shown = (posFlags & SWP_SHOWWINDOW) != 0;
        for (CBCGPMiniFrameWnd* mini : FloatingFramesOf(m_dockManager)) {
            // The property marks the bars this frame hid, and RemovePropW returns non-null only
            // for them, so a bar the user had closed stays closed when the frame comes back.
            const wchar_t* const kHiddenWithFrame = L"SkinUI.HiddenWithFrame";
            if (!shown && mini->IsWindowVisible()) {
                ::SetPropW(mini->m_hWnd, kHiddenWithFrame, reinterpret_cast<HANDLE>(1));
                mini->ShowWindow(SW_HIDE);
            } else if (shown && ::RemovePropW(mini->m_hWnd, kHiddenWithFrame)) {
                mini->ShowWindow(SW_SHOWNOACTIVATE);
            }
        }
    }
    // The windows the frame owns come back above it as it comes up, and when one of its floating
    // bars finds itself behind it (Wine may restack the frame over them later without a word).
    if ((message == WM_WINDOWPOSCHANGED && !(posFlags & SWP_NOZORDER)) ||
        (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE))
        LiftOwnedWindows(m_pFrame->m_hWnd);
    // The registered lift message is consumed here; the other branches above fall through.
    if (message == skinui::LiftOwnedMessage()) {
        LiftOwnedWindows(m_pFrame->m_hWnd);
        *pResult = 0;
        return TRUE;
    }
    // The message is not consumed, so the frame's own idle update still runs.
    if (message == WM_IDLEUPDATECMDUI) {
        // Floating bars are no descendants of the frame: they are asked here.
        for (CBCGPBaseControlBar* bar : m_dockManager.GetAllBars())
            if (bar->IsFloating() && bar->IsWindowVisible())
                bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    // A command from a menu, an accelerator or the full-screen bar (not a control's notification).
    if (message == WM_COMMAND && lParam == 0 && m_bFullScreen && m_pFullScreenBar &&
        LOWORD(wParam) == m_pFullScreenBar->GetCommandID() && !HasCommandHandler(LOWORD(wParam))) {
        ShowFullScreen();
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CBCGPFrameImpl::HasCommandHandler(UINT nID) const
{
    // With a handler-info record OnCmdMsg only looks the handler up; without one it would run it.
    AFX_CMDHANDLERINFO info = {};
    // Only the lookup result is returned: TRUE when some command target in the frame's routing
    // claims nID.
    return m_pFrame->OnCmdMsg(nID, CN_COMMAND, nullptr, &info);
}

void CBCGPFrameImpl::OnCreate()
{
    if (CBCGPWorkspace* workspace = CBCGPWorkspace::GetInstance())
        workspace->EnsurePreLoadState();
}

void CBCGPFrameImpl::OnLoadFrame()
{
    if (CBCGPWorkspace* workspace = CBCGPWorkspace::GetInstance())
        workspace->LoadState(m_pFrame);
}

BOOL CBCGPFrameImpl::OnClose()
{
    CWinApp* app = AfxGetApp();
    // For the main frame, a refusal to save modified documents cancels the close by returning
    // FALSE.
    if (app && app->m_pMainWnd == m_pFrame && !app->SaveAllModified())
        return FALSE;
    // The state is stored while the bars still stand.
    if (CBCGPWorkspace* workspace = CBCGPWorkspace::GetInstance(); workspace && app && app->m_pMainWnd == m_pFrame)
        workspace->SaveState(m_pFrame);
    // Full screen is left after the state was saved; SaveState already stored the pre-full-screen
    // placement.
    if (IsFullScreen())
        ShowFullScreen();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CBCGPFrameWnd

IMPLEMENT_DYNCREATE(CBCGPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CBCGPFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()
