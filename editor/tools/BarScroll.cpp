#include "BarScroll.h"
#include <algorithm>

namespace {
const UINT kScrollBarId = 0x7FF0;   // apart from the templates' ids
}

CScrollBar* CBarScroll::GetScroll()
{
    return m_scroll.m_hWnd && (m_scroll.GetStyle() & WS_VISIBLE) ? &m_scroll : nullptr;
}

void CBarScroll::ScrollTo(int offset)
{
    if (m_bar.m_hWnd)
        Arrange(std::max(offset, 0));
}

void CBarScroll::Arrange()
{
    if (m_bar.m_hWnd)
        Arrange(m_offset);
}

void CBarScroll::Arrange(int wanted)
{
    if (m_arranging)
        return;
    m_arranging = true;
    CBCGPStaticLayout* layout = m_bar.GetLayout();
    CRect client;
    m_bar.GetClientRect(&client);
    const int strip = ::GetSystemMetrics(SM_CXVSCROLL);
    // The anchored controls where the offset now puts them (the bar's own layout has just put
    // them unscrolled); the others keep the offset they were moved by.
    auto place = [&](bool scrolls, int offset) {
        CRect area = client;
        if (scrolls)
            area.right -= strip;
        area.OffsetRect(0, -offset);
        if (layout)
            layout->AdjustLayout(area);
    };
    place(GetScroll() != nullptr, m_offset);
    // How far down the shown controls reach, unscrolled, with a margin below them.
    CRect margin(0, 0, 0, 6);
    ::MapDialogRect(m_bar.m_hWnd, &margin);
    int reach = 0;
    for (CWnd* child = m_bar.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->m_hWnd == m_scroll.m_hWnd || !(child->GetStyle() & WS_VISIBLE))
            continue;
        CRect r;
        child->GetWindowRect(&r);
        m_bar.ScreenToClient(&r);
        reach = std::max(reach, static_cast<int>(r.bottom) + m_offset);
    }
    reach += margin.Height();
    const bool scrolls = client.Height() > 0 && reach > client.Height();
    const int offset = scrolls ? std::clamp(wanted, 0, reach - client.Height()) : 0;
    if (offset != m_offset) {
        ::ScrollWindowEx(m_bar.m_hWnd, 0, m_offset - offset, nullptr, nullptr, nullptr, nullptr,
                         SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        m_offset = offset;
    }
    place(scrolls, m_offset);
    if (scrolls) {
        if (!m_scroll.m_hWnd)
            m_scroll.Create(WS_CHILD | SBS_VERT, CRect(0, 0, strip, client.Height()), &m_bar, kScrollBarId);
        SCROLLINFO info = {sizeof info, SIF_ALL, 0, reach - 1, static_cast<UINT>(client.Height()), m_offset};
        m_scroll.SetScrollInfo(&info, TRUE);
        m_scroll.SetWindowPos(&CWnd::wndTop, client.right - strip, 0, strip, client.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (m_scroll.m_hWnd) {
        m_scroll.ShowWindow(SW_HIDE);
    }
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    m_arranging = false;
}

bool CBarScroll::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL && m_scroll.m_hWnd && reinterpret_cast<HWND>(lParam) == m_scroll.m_hWnd) {
        SCROLLINFO info = {sizeof info, SIF_ALL};
        m_scroll.GetScrollInfo(&info);
        CRect line(0, 0, 0, 12);
        ::MapDialogRect(m_bar.m_hWnd, &line);
        const int page = static_cast<int>(info.nPage);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollTo(m_offset - line.Height()); break;
        case SB_LINEDOWN: ScrollTo(m_offset + line.Height()); break;
        case SB_PAGEUP: ScrollTo(m_offset - page); break;
        case SB_PAGEDOWN: ScrollTo(m_offset + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(info.nTrackPos); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(info.nMax); break;
        default: break;
        }
        return true;
    }
    if (message == WM_MOUSEWHEEL && GetScroll()) {
        CRect step(0, 0, 0, 36);
        ::MapDialogRect(m_bar.m_hWnd, &step);
        ScrollTo(m_offset - GET_WHEEL_DELTA_WPARAM(wParam) * step.Height() / WHEEL_DELTA);
        return true;
    }
    return false;
}
