/*
 * Floats one docking bar in its own popup frame. Create reparents the bar into a tool window owned
 * by the dock site's top-level window, and the frame draws its own border, caption and close
 * button in the non-client area. Frame and bar point at each other through m_pBar and the bar's
 * m_pMiniFrame; ReleaseBar and PostNcDestroy clear those links. OnWndMsg drives the frame: a
 * caption drag moves it under mouse capture and asks the dock manager to dock at the drop point,
 * and the close button is tracked from press to release. A timer keeps the frame above its owner,
 * and AdjustLayout keeps the bar filling the client area and the caption in step with the bar's
 * title.
 */
#include "MiniFrameWnd.h"
#include <windowsx.h>
#include "DockManager.h"
#include "DockingControlBar.h"
#include "GlobalData.h"
#include "VisualManager.h"

IMPLEMENT_DYNCREATE(CBCGPMiniFrameWnd, CWnd)

namespace skinui {
// Returns the message ID that the keep-above timer sends to the owning frame.
UINT LiftOwnedMessage();
} // namespace skinui

namespace {
// Now and then a floating frame makes sure that it still lies above the frame that owns it.
const UINT_PTR kKeepAboveTimer = 0x5E1F;
// Interval, in milliseconds, between checks that the frame still lies above its owner.
const UINT kKeepAboveMs = 250;

// GW_HWNDPREV steps to the window above, so this walks the z-order from lower upward and is true
// only if upper is met on the way.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND w = ::GetWindow(lower, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (w == upper)
            return true;
    return false;
}
} // namespace

void CBCGPMiniFrameWnd::RecalcCaptionHeight()
{
    // Called from Create before the window rectangle is derived, because that rectangle includes
    // the caption height.
    m_nCaptionHeight = globalData.GetTextHeight() + 10;
}

// Empty when the frame holds no bar or the bar has no window.
CString CBCGPMiniFrameWnd::GetCaptionText() const
{
    CString caption;
    if (m_pBar && m_pBar->m_hWnd)
        m_pBar->GetWindowText(caption);
    return caption;
}

BOOL CBCGPMiniFrameWnd::Create(CBCGPBaseControlBar* pBar, const CRect& rectClient, bool bShow)
{
    // Fails when the bar is missing, has no window, or this frame already exists.
    if (!pBar || !pBar->m_hWnd || m_hWnd)
        return FALSE;
    CFrameWnd* site = pBar->GetDockSiteFrameWnd();
    CWnd* owner = site ? site->GetTopLevelParent() : nullptr;
    RecalcCaptionHeight();
    const int border = GetBorderSize();
    // Outer rectangle from the wanted client rectangle. With border 3 and caption 26, client
    // (100,100,300,400) gives (97,71,303,403).
    CRect window(rectClient.left - border, rectClient.top - border - GetCaptionHeight(), rectClient.right + border,
                 rectClient.bottom + border);
    // The frame opens wholly on the screen nearest to it: its caption and close button in reach.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor))
        window = skinui::MovedInside(window, monitor.rcWork);
    const CString cls = globalData.RegisterWindowClass(L"BCGPMiniFrame");
    // The caption text comes with the first layout, once the frame holds the bar.
    if (!CreateEx(WS_EX_TOOLWINDOW, cls, L"", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, window.left, window.top,
                  window.Width(), window.Height(), owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // Both links are set before reparenting, so messages the bar gets while moving in already find
    // its frame.
    m_pBar = pBar;
    pBar->m_pMiniFrame = this;
    pBar->SetParent(this);
    // SWP_FRAMECHANGED makes the bar recompute its non-client area in its new parent.
    pBar->SetWindowPos(nullptr, 0, 0, rectClient.Width(), rectClient.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    AdjustLayout();
    if (bShow)
        ShowWindow(SW_SHOWNOACTIVATE);
    // The keep-above check starts with the frame and is handled in OnWndMsg's WM_TIMER.
    SetTimer(kKeepAboveTimer, kKeepAboveMs, nullptr);
    return TRUE;
}

void CBCGPMiniFrameWnd::AdjustLayout()
{
    if (!m_hWnd || !m_pBar || !m_pBar->m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    m_pBar->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    const CString caption = GetCaptionText();
    CString mine;
    GetWindowText(mine);
    // The caption is repainted only when the bar's title has changed.
    if (caption != mine) {
        SetWindowText(caption);
        // wParam 1 asks for the whole non-client area; the caption text is drawn by DrawFrame, not
        // by the system.
        SendMessage(WM_NCPAINT, 1);
    }
    // Where the bar floats next time.
    ClientToScreen(&client);
    m_pBar->m_rectRecentFloating = client;
}

void CBCGPMiniFrameWnd::RecalcLayout()
{
    if (!m_hWnd || !m_pBar || !m_pBar->m_hWnd)
        return;
    // Example: a floating size of 200 x 300 with border 3 and caption 26 gives a 206 x 332 frame.
    const CSize size = m_pBar->CalcFloatingSize();
    const int border = GetBorderSize();
    SetWindowPos(nullptr, 0, 0, size.cx + 2 * border, size.cy + 2 * border + GetCaptionHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustLayout();
}

void CBCGPMiniFrameWnd::OnMoveUpdate()
{
    AdjustLayout();
}

// point is in screen coordinates; pt is relative to the window's top-left, as the caption and
// close rectangles are.
LRESULT CBCGPMiniFrameWnd::HitTest(CPoint point, BOOL bDetectCaption)
{
    CRect window;
    GetWindowRect(&window);
    const CPoint pt(point.x - window.left, point.y - window.top);
    // The resize band is two pixels wider than the drawn border.
    const int b = GetBorderSize() + 2;
    const bool left = pt.x < b, right = pt.x >= window.Width() - b, top = pt.y < b, bottom = pt.y >= window.Height() - b;
    // Corners are tested before edges so a corner press resizes in both directions.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    // The close button lies inside the caption, so it is tested first. With bDetectCaption FALSE,
    // the caption reports as client.
    if (GetCloseButtonRect().PtInRect(pt)) return HTCLOSE;
    if (GetCaptionRect().PtInRect(pt)) return bDetectCaption ? HTCAPTION : HTCLIENT;
    return HTCLIENT;
}

void CBCGPMiniFrameWnd::OnCapture(BOOL bOnOff)
{
    m_bCaptured = bOnOff;
    if (bOnOff) {
        // Capture is released only if this window still holds it, so another window's capture is
        // left alone.
        SetCapture();
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
}

void CBCGPMiniFrameWnd::ReleaseBar()
{
    CBCGPBaseControlBar* bar = m_pBar;
    // m_pBar is cleared first so that nothing the frame does while being destroyed reaches the
    // bar.
    m_pBar = nullptr;
    if (bar && bar->m_hWnd) {
        // The floating rectangle is recorded before the bar is hidden and moved out.
        AdjustLayoutOf(bar);
        bar->m_pMiniFrame = nullptr;
        bar->ShowWindow(SW_HIDE);
        // The bar returns hidden to its dock site; the caller decides where it shows next.
        bar->SetParent(bar->GetDockSiteFrameWnd());
        bar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // DestroyWindow ends in PostNcDestroy, which deletes this object, so nothing may use the frame
    // after ReleaseBar.
    if (m_hWnd)
        DestroyWindow();
}

void CBCGPMiniFrameWnd::AdjustLayoutOf(CBCGPBaseControlBar* pBar)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    pBar->m_rectRecentFloating = client;
}

void CBCGPMiniFrameWnd::CloseMiniFrame()
{
    // A pane that cannot be closed is not closed another way either (Alt+F4): nothing would show
    // it again.
    if (m_pBar && !m_pBar->CanBeClosed())
        return;
    // With a bar, closing hides the bar; an empty frame destroys itself.
    if (m_pBar)
        m_pBar->ShowControlBar(FALSE, FALSE, FALSE);
    else
        DestroyWindow();
}

CRect CBCGPMiniFrameWnd::GetCaptionRect() const
{
    CRect window;
    GetWindowRect(&window);
    const int border = GetBorderSize();
    // Window-relative coordinates, matching HitTest and the non-client DC.
    return CRect(border, border, window.Width() - border, border + GetCaptionHeight());
}

CRect CBCGPMiniFrameWnd::GetCloseButtonRect() const
{
    // A pane that cannot be closed shows no close button floating either.
    if (m_pBar && !m_pBar->CanBeClosed())
        return CRect();
    const CRect caption = GetCaptionRect();
    // A square of caption height minus 6, set 3 pixels down and 2 from the right. A 26-pixel
    // caption gives a 20-pixel button from right - 22 to right - 2.
    const int size = caption.Height() - 6;
    return CRect(caption.right - size - 2, caption.top + 3, caption.right - 2, caption.top + 3 + size);
}

void CBCGPMiniFrameWnd::DrawFrame(CDC* pDC)
{
    CRect window;
    GetWindowRect(&window);
    // Window-relative, as the window DC from WM_NCPAINT draws.
    window.OffsetRect(-window.left, -window.top);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    const CRect caption = GetCaptionRect();
    manager->OnDrawMiniFrame(pDC, window, caption, m_bActive);
    CString text;
    GetWindowText(text);
    CRect textRect = caption;
    textRect.left += 6;
    if (m_pBar)
        if (HICON icon = m_pBar->GetIcon(FALSE)) {
            ::DrawIconEx(pDC->m_hDC, textRect.left, textRect.CenterPoint().y - globalData.GetSmallIconSize() / 2, icon, globalData.GetSmallIconSize(), globalData.GetSmallIconSize(), 0, nullptr, DI_NORMAL);
            textRect.left += globalData.GetSmallIconSpace();
        }
    const CRect close = GetCloseButtonRect();
    // The title stops 2 pixels before the close button, or 4 before the caption's end when there
    // is none, and is cut with an ellipsis.
    textRect.right = close.IsRectEmpty() ? caption.right - 4 : close.left - 2;
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(manager->GetPaneCaptionTextColor(m_bActive));
    pDC->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
    if (!close.IsRectEmpty())
        manager->OnDrawPaneCaptionButton(pDC, close, HTCLOSE, FALSE, m_bActive, m_closeHover.Hot(), m_bClosePressed);
}

BOOL CBCGPMiniFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        // The client area is the window inset by the border on each side and by the caption at the
        // top. The clamps keep a tiny window from getting a negative client size.
        RECT* r = reinterpret_cast<RECT*>(lParam);
        const int border = GetBorderSize();
        r->left += border;
        r->right -= border;
        r->top += border + GetCaptionHeight();
        r->bottom -= border;
        r->right = std::max(r->right, r->left);
        r->bottom = std::max(r->bottom, r->top);
        *pResult = 0;
        return TRUE;
    }
    case WM_NCPAINT: {
        CWindowDC dc(this);
        CRect client;
        GetClientRect(&client);
        ClientToScreen(&client);
        CRect window;
        GetWindowRect(&window);
        client.OffsetRect(-window.left, -window.top);
        // The bar's area is clipped out so drawing the frame does not paint over it.
        dc.ExcludeClipRect(client);
        DrawFrame(&dc);
        *pResult = 0;
        return TRUE;
    }
    case WM_NCACTIVATE:
        // The active state picks the caption colours in DrawFrame; the message is answered without
        // default handling.
        m_bActive = wParam != 0;
        SendMessage(WM_NCPAINT, 1);
        *pResult = TRUE;
        return TRUE;
    case WM_NCHITTEST:
        *pResult = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), TRUE);
        return TRUE;
    case WM_NCMOUSEMOVE:
        // The frame is repainted only when the hover check reports a change.
        if (m_closeHover.Move(m_hWnd, wParam == HTCLOSE))
            SendMessage(WM_NCPAINT, 1);
        break;
    case WM_NCMOUSELEAVE:
        if (m_closeHover.Leave())
            SendMessage(WM_NCPAINT, 1);
        break;
    case WM_NCLBUTTONDOWN:
        // Capture makes the button-up arrive even if the mouse leaves the frame.
        if (wParam == HTCLOSE) {
            m_bClosePressed = TRUE;
            SendMessage(WM_NCPAINT, 1);
            SetCapture();
            *pResult = 0;
            return TRUE;
        }
        // A press on the caption moves the frame while the mouse stays captured.
        if (wParam == HTCAPTION) {
            // Non-client mouse messages carry screen coordinates; the press point and the frame's
            // corner are the reference for WM_MOUSEMOVE.
            m_ptCaptureStart = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            CRect window;
            GetWindowRect(&window);
            m_ptFrameStart = window.TopLeft();
            m_bMovedSinceCapture = FALSE;
            OnCapture(TRUE);
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        if (m_bCaptured) {
            CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            ClientToScreen(&pt);
            // Example: frame at (100,100), pressed at (150,110), mouse now at (170,130): the frame
            // moves to (120,120).
            const CPoint to = m_ptFrameStart + (pt - m_ptCaptureStart);
            CRect window;
            GetWindowRect(&window);
            if (to != window.TopLeft()) {
                m_bMovedSinceCapture = TRUE;
                SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the drag without docking.
        if (m_bCaptured && reinterpret_cast<HWND>(lParam) != m_hWnd)
            OnCapture(FALSE);
        break;
    case WM_LBUTTONUP:
        if (m_bCaptured) {
            OnCapture(FALSE);
            // Dropped over a docking zone of the frame: docked there.
            if (m_bMovedSinceCapture && m_pBar) {
                CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                ClientToScreen(&pt);
                if (CBCGPDockManager* manager = m_pBar->GetDockManager())
                    manager->DockAtPoint(m_pBar, pt);
            }
            *pResult = 0;
            return TRUE;
        }
        if (m_bClosePressed) {
            m_bClosePressed = FALSE;
            ::ReleaseCapture();
            CPoint pt;
            ::GetCursorPos(&pt);
            CRect window;
            GetWindowRect(&window);
            SendMessage(WM_NCPAINT, 1);
            // The close acts only when released over the button. A press on it dragged off and
            // released elsewhere just repaints.
            if (GetCloseButtonRect().PtInRect(CPoint(pt.x - window.left, pt.y - window.top)))
                CloseMiniFrame();
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        // Back where the bar was docked last.
        if (wParam == HTCAPTION && m_pBar) {
            m_pBar->DockToFrameWindow(0);
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_SIZE:
        AdjustLayout();
        break;
    case WM_MOVE:
        OnMoveUpdate();
        break;
    case WM_MOVING:
        // Set during the system's move loop, so WM_EXITSIZEMOVE can tell a move from a resize.
        m_bMoving = TRUE;
        break;
    case WM_EXITSIZEMOVE:
        // Only a frame that was moved docks where it was dropped, not one that was resized.
        if (m_pBar && m_bMoving) {
            m_bMoving = FALSE;
            CPoint pt;
            ::GetCursorPos(&pt);
            if (CBCGPDockManager* manager = m_pBar->GetDockManager())
                manager->DockAtPoint(m_pBar, pt);
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_TIMER:
        if (wParam == kKeepAboveTimer) {
            // Behind the frame that owns it, the frame lifts it back (with any box it owns).
            const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
            if (owner && IsWindowVisible() && ::IsWindowVisible(owner) && !IsAbove(m_hWnd, owner))
                ::SendMessageW(owner, skinui::LiftOwnedMessage(), 0, 0);
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // Alt+F4 and other WM_CLOSE sources go through the same check as the close button.
        CloseMiniFrame();
        *pResult = 0;
        return TRUE;
    case WM_COMMAND:
    case WM_NOTIFY:
        // The bar's commands are its frame's.
        if (m_pBar)
            if (CFrameWnd* site = m_pBar->GetDockSiteFrameWnd()) {
                *pResult = site->SendMessage(message, wParam, lParam);
                return TRUE;
            }
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CBCGPMiniFrameWnd::PostNcDestroy()
{
    // Clears the bar's link unless ReleaseBar already did. delete this requires every frame to be
    // allocated with new.
    if (m_pBar)
        m_pBar->m_pMiniFrame = nullptr;
    delete this;
}
