/*
 * Groups docking panes as tabs of one docking bar. CreateGroup builds the group window from its
 * first pane's caption, position, docked size and docking settings. AddTab and RemoveTab then move
 * panes into and out of that window. m_tabs holds the panes in tab order and m_nActive the index
 * of the front pane; SetActiveTab and RecalcTabLayout show only that pane, sized to the client
 * area minus the tab strip. GetTabRect works out the strip's geometry again for every paint and
 * hit test, and OnWndMsg turns clicks, double clicks and drags on the strip into activating or
 * floating a single pane.
 */
#include "TabbedControlBar.h"
#include <windowsx.h>
#include <algorithm>
#include "DockManager.h"
#include "GlobalData.h"
#include "VisualManager.h"

IMPLEMENT_DYNCREATE(CBCGPTabbedControlBar, CBCGPDockingControlBar)

namespace {
// Closing a group hides every pane in it: a group has a close button only while each of its
// panes may be closed.
void FollowTabsOnClosing(CBCGPTabbedControlBar& group)
{
    // An empty group counts as closable, because the loop never runs.
    bool closable = true;
    for (int i = 0; i < group.GetTabsNum(); ++i)
        closable = closable && group.GetTab(i)->CanBeClosed();
    const DWORD style = group.GetControlBarStyle();
    group.SetControlBarStyle(closable ? style | CBRS_BCGP_CLOSE : style & ~CBRS_BCGP_CLOSE);
}
} // namespace

// One value for every group: TRUE puts the strip above the panes, FALSE puts it below them.
BOOL CBCGPTabbedControlBar::m_bTabsAlwaysTop = FALSE;

CBCGPTabbedControlBar::CBCGPTabbedControlBar(BOOL bAutoDestroy) : m_bAutoDestroy(bAutoDestroy)
{
}

CBCGPTabbedControlBar::~CBCGPTabbedControlBar() = default;

BOOL CBCGPTabbedControlBar::CreateGroup(CBCGPDockingControlBar* pFirst)
{
    // Fails for a missing or windowless pane, and also when this group already has a window, so
    // each group is created only once.
    if (!pFirst || !pFirst->m_hWnd || m_hWnd)
        return FALSE;
    CFrameWnd* site = pFirst->GetDockSiteFrameWnd();
    CString caption;
    pFirst->GetWindowText(caption);
    CRect placed;
    pFirst->GetWindowRect(&placed);
    // Converted to frame client coordinates because the group is created as a child of that frame,
    // in the pane's place.
    site->ScreenToClient(&placed);
    m_sizeDocked = pFirst->GetDockedSize();
    m_bHasGripper = pFirst->m_bHasGripper;
    m_dwTabbedStyle = pFirst->m_dwTabbedStyle;
    m_pMiniFrameRTC = pFirst->m_pMiniFrameRTC;
    const DWORD visible = pFirst->IsWindowVisible() ? WS_VISIBLE : 0;
    // The group takes the pane's visibility, alignment and bar style, and is sized to the pane's
    // docked size rather than its current window size.
    if (!CreateBar(caption, WS_CHILD | visible | pFirst->GetCurrentAlignment(), CRect(placed.TopLeft(), m_sizeDocked), site, 0,
                   pFirst->GetControlBarStyle()))
        return FALSE;
    m_pDockSite = site;
    m_bUserVisible = pFirst->IsBarVisible();
    EnableDocking(pFirst->GetEnabledAlignment());
    // AddTab makes the pane the first tab and shows it; its result becomes this method's result.
    return AddTab(pFirst, TRUE);
}

BOOL CBCGPTabbedControlBar::AddTab(CBCGPDockingControlBar* pBar, BOOL bSetActive)
{
    // A pane that is already a tab is refused, so no pane appears twice in m_tabs.
    if (!pBar || !pBar->m_hWnd || FindTab(pBar) >= 0)
        return FALSE;
    pBar->m_pParentTabbedBar = this;
    pBar->SetParent(this);
    pBar->SetCurrentAlignment(GetCurrentAlignment());
    // SWP_FRAMECHANGED makes the pane recompute its non-client area after the parent change,
    // without moving or resizing it; RecalcTabLayout places it afterwards.
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_tabs.push_back(pBar);
    FollowTabsOnClosing(*this);
    // The new tab becomes active when asked, or when there is no active tab yet (m_nActive below
    // zero); otherwise only the layout is redone.
    if (bSetActive || m_nActive < 0)
        SetActiveTab(static_cast<int>(m_tabs.size()) - 1);
    else
        RecalcTabLayout();
    return TRUE;
}

BOOL CBCGPTabbedControlBar::RemoveTab(CBCGPDockingControlBar* pBar)
{
    const int index = FindTab(pBar);
    if (index < 0)
        return FALSE;
    m_tabs.erase(m_tabs.begin() + index);
    FollowTabsOnClosing(*this);
    pBar->m_pParentTabbedBar = nullptr;
    // The removed pane is hidden and handed back to the dock site frame, not destroyed; a pane
    // whose window is already gone is only dropped from the list.
    if (pBar->m_hWnd) {
        pBar->ShowWindow(SW_HIDE);
        pBar->SetParent(GetDockSiteFrameWnd());
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Keeps m_nActive on the same pane or a neighbour. With tabs A, B, C and C active (2):
    // removing A gives 1, still C; removing C gives 1, now B. With B active (1), removing B leaves
    // 1, now C.
    if (m_nActive >= static_cast<int>(m_tabs.size()) || index < m_nActive)
        --m_nActive;
    // Removing the last tab leaves m_nActive at -1, and the SetActiveTab call below then returns
    // FALSE without a relayout.
    if (m_nActive < 0 && !m_tabs.empty())
        m_nActive = 0;
    SetActiveTab(m_nActive);
    return TRUE;
}

CBCGPDockingControlBar* CBCGPTabbedControlBar::GetTab(int nIndex) const
{
    // Out-of-range indices, including -1 from FindTab or TabFromPoint, give nullptr.
    return nIndex >= 0 && nIndex < GetTabsNum() ? m_tabs[static_cast<size_t>(nIndex)] : nullptr;
}

int CBCGPTabbedControlBar::FindTab(const CBCGPDockingControlBar* pBar) const
{
    const auto it = std::find(m_tabs.begin(), m_tabs.end(), pBar);
    return it == m_tabs.end() ? -1 : static_cast<int>(it - m_tabs.begin());
}

BOOL CBCGPTabbedControlBar::SetActiveTab(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetTabsNum())
        return FALSE;
    m_nActive = nIndex;
    CBCGPDockingControlBar* bar = m_tabs[static_cast<size_t>(nIndex)];
    // The group's caption is the front pane's.
    CString caption;
    bar->GetWindowText(caption);
    // The caption and icon are copied only once the group has a window; m_nActive is set either
    // way.
    if (m_hWnd) {
        SetWindowText(caption);
        SetIcon(bar->GetIcon(FALSE), FALSE);
    }
    RecalcTabLayout();
    RedrawCaption();
    return TRUE;
}

BOOL CBCGPTabbedControlBar::IsBarVisible() const
{
    if (!CBCGPDockingControlBar::IsBarVisible())
        return FALSE;
    // The group is visible only if its own base check passes and at least one tab is visible, so
    // an empty group is never visible.
    return std::any_of(m_tabs.begin(), m_tabs.end(), [](CBCGPDockingControlBar* t) { return t->IsBarVisible(); });
}

int CBCGPTabbedControlBar::GetTabAreaHeight()
{
    // The strip height follows the UI font: text height plus 10 pixels.
    return globalData.GetTextHeight() + 10;
}

CRect CBCGPTabbedControlBar::GetTabAreaRect() const
{
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    // The strip is clipped to the client area, so a client area shorter than the strip is taken up
    // entirely by the strip.
    if (m_bTabsAlwaysTop)
        client.bottom = std::min(client.bottom, client.top + GetTabAreaHeight());
    else
        client.top = std::max(client.top, client.bottom - GetTabAreaHeight());
    return client;
}

CRect CBCGPTabbedControlBar::GetTabRect(int nIndex) const
{
    const CRect area = GetTabAreaRect();
    // Hidden tabs and bad indices get an empty rectangle, which DoPaint skips and TabFromPoint
    // never hits.
    if (nIndex < 0 || nIndex >= GetTabsNum() || !m_tabs[static_cast<size_t>(nIndex)]->IsBarVisible())
        return CRect();
    CClientDC dc(const_cast<CBCGPTabbedControlBar*>(this));
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    std::vector<int> widths;
    int total = 0;
    for (CBCGPDockingControlBar* tab : m_tabs) {
        CString text;
        tab->GetWindowText(text);
        // Each visible tab asks for its text width plus 20 pixels, plus icon space when it has an
        // icon; hidden tabs take no width.
        const int w = tab->IsBarVisible() ? dc.GetTextExtent(text).cx + 20 + (tab->GetIcon(FALSE) ? globalData.GetSmallIconSpace() : 0) : 0;
        widths.push_back(w);
        total += w;
    }
    dc.SelectObject(old);
    // Tabs that do not fit share the width.
    const int available = area.Width() - 4;
    int left = area.left + 2;
    for (int i = 0; i < nIndex; ++i)
        left += total > available ? widths[static_cast<size_t>(i)] * available / std::max(total, 1) : widths[static_cast<size_t>(i)];
    const int w = widths[static_cast<size_t>(nIndex)];
    const int width = total > available ? w * available / std::max(total, 1) : w;
    // The 2-pixel gap sits on the side of the strip away from the panes.
    return m_bTabsAlwaysTop ? CRect(left, area.top + 2, left + width, area.bottom) : CRect(left, area.top, left + width, area.bottom - 2);
}

int CBCGPTabbedControlBar::TabFromPoint(CPoint ptClient) const
{
    // Each GetTabRect call measures every tab again, so hit testing grows with the square of the
    // tab count.
    for (int i = 0; i < GetTabsNum(); ++i)
        if (GetTabRect(i).PtInRect(ptClient))
            return i;
    return -1;
}

void CBCGPTabbedControlBar::RecalcTabLayout()
{
    if (!m_hWnd)
        return;
    // The front pane must be one the user has not hidden.
    if (CBCGPDockingControlBar* active = GetActiveBar(); active && !active->IsBarVisible())
        for (int i = 0; i < GetTabsNum(); ++i)
            if (m_tabs[static_cast<size_t>(i)]->IsBarVisible()) {
                m_nActive = i;
                break;
            }
    CRect client;
    GetClientRect(&client);
    // The panes fill the part of the client area that the strip does not cover.
    if (m_bTabsAlwaysTop)
        client.top = GetTabAreaRect().bottom;
    else
        client.bottom = GetTabAreaRect().top;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CBCGPDockingControlBar* tab = m_tabs[static_cast<size_t>(i)];
        // Every pane except the front one is hidden; if all tabs are hidden, none is shown.
        if (i == m_nActive && tab->IsBarVisible())
            tab->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            tab->ShowWindow(SW_HIDE);
    }
    Invalidate();
}

void CBCGPTabbedControlBar::DoPaint(CDC* pDC)
{
    // The base bar paints first; the strip is then filled and each tab is drawn over it.
    CBCGPDockingControlBar::DoPaint(pDC);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    const CRect area = GetTabAreaRect();
    manager->OnFillTabArea(pDC, area, m_bTabsAlwaysTop);
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetTabsNum(); ++i) {
        CRect r = GetTabRect(i);
        if (r.IsRectEmpty())
            continue;
        const BOOL active = i == m_nActive;
        manager->OnDrawTab(pDC, r, active, i == m_hover.Hot(), m_bTabsAlwaysTop);
        CBCGPDockingControlBar* tab = m_tabs[static_cast<size_t>(i)];
        // Text starts 10 pixels in, or after the icon when there is one, matching the 20 pixels of
        // padding that GetTabRect adds.
        r.left += 10;
        if (HICON icon = tab->GetIcon(FALSE)) {
            ::DrawIconEx(pDC->m_hDC, r.left, r.CenterPoint().y - globalData.GetSmallIconSize() / 2, icon, globalData.GetSmallIconSize(), globalData.GetSmallIconSize(), 0, nullptr, DI_NORMAL);
            r.left += globalData.GetSmallIconSpace();
        }
        CString text;
        tab->GetWindowText(text);
        pDC->SetTextColor(manager->GetTabTextColor(active, i == m_hover.Hot(), m_bTabsAlwaysTop));
        pDC->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
}

BOOL CBCGPTabbedControlBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Decoded for every message but used only by mouse messages, whose lParam holds client
    // coordinates.
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_SIZE:
        RecalcTabLayout();
        break;
    // A press on a tab activates it, focuses its pane and captures the mouse so that a later move
    // can start a drag; presses off the tabs go to the base bar.
    case WM_LBUTTONDOWN: {
        const int tab = TabFromPoint(pt);
        if (tab >= 0) {
            SetActiveTab(tab);
            m_nDragTab = tab;
            m_ptDragStart = pt;
            SetCapture();
            if (CBCGPDockingControlBar* bar = GetActiveBar())
                bar->SetFocus();
            *pResult = 0;
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDBLCLK: {
        // A double click on a tab floats that pane alone.
        const int tab = TabFromPoint(pt);
        if (CBCGPDockingControlBar* bar = GetTab(tab); bar && bar->CanFloat()) {
            CRect r;
            GetWindowRect(&r);
            bar->FloatControlBar(CRect(r.TopLeft() + CPoint(40, 40), bar->CalcFloatingSize()), BCGP_DM_DBL_CLICK);
            *pResult = 0;
            return TRUE;
        }
        break;
    }
    case WM_MOUSEMOVE: {
        // A drag starts only after the mouse moves more than twice the system drag distance on
        // either axis from the press point.
        if (m_nDragTab >= 0 && (std::abs(pt.x - m_ptDragStart.x) > 2 * ::GetSystemMetrics(SM_CXDRAG) ||
                                std::abs(pt.y - m_ptDragStart.y) > 2 * ::GetSystemMetrics(SM_CYDRAG))) {
            // Dragged off the tab strip: the pane leaves the group and floats under the cursor.
            CBCGPDockingControlBar* bar = GetTab(m_nDragTab);
            m_nDragTab = -1;
            ::ReleaseCapture();
            // The pane floats only if it may float and the cursor has left the strip; otherwise
            // the drag just ends and the move continues to hover handling.
            if (bar && bar->CanFloat() && !GetTabAreaRect().PtInRect(pt)) {
                CPoint screen;
                ::GetCursorPos(&screen);
                const CSize size = bar->CalcFloatingSize();
                // The floating frame is centred horizontally on the cursor, 8 pixels below it. The
                // posted SC_MOVE | HTCAPTION command then runs as a move of that frame, so the
                // drag continues with the mini frame under the mouse.
                if (bar->FloatControlBar(CRect(CPoint(screen.x - size.cx / 2, screen.y + 8), size), BCGP_DM_MOUSE) &&
                    bar->GetParentMiniFrame())
                    reinterpret_cast<CWnd*>(bar->GetParentMiniFrame())
                        ->PostMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(screen.x, screen.y));
                *pResult = 0;
                return TRUE;
            }
        }
        // Repaints only when m_hover.Move returns nonzero for the tab under the cursor, which is
        // -1 off the tabs.
        if (m_hover.Move(m_hWnd, TabFromPoint(pt)))
            Invalidate();
        break;
    }
    case WM_LBUTTONUP:
        // Ends a press that never became a drag and releases the capture taken on the press.
        if (m_nDragTab >= 0) {
            m_nDragTab = -1;
            ::ReleaseCapture();
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_MOUSELEAVE:
        if (m_hover.Leave())
            Invalidate();
        break;
    default:
        break;
    }
    return CBCGPDockingControlBar::OnWndMsg(message, wParam, lParam, pResult);
}
