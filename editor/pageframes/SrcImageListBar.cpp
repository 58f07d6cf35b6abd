/*
 * Hosts one source list that fills the pane and, on creation, sets the docked size to the bar's
 * fixed-layout width and to OneRowHeight.
 */
#include "SrcImageListBar.h"
#include "PicListLayout.h"

BEGIN_MESSAGE_MAP(CSrcImageListBar, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSrcImageListBar::CSrcImageListBar() = default;
CSrcImageListBar::~CSrcImageListBar() = default;

int CSrcImageListBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQDockingControlBar::OnCreate(cs) == -1)
        return -1;
    if (!m_wndList.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1))
        return -1;
    SetDockedSize(CSize(CalcFixedLayout(FALSE, TRUE).cx, OneRowHeight()));
    return 0;
}

// Example: caption 20, sizing edge 4, row gap 6, cell 80 and tool strip 24 give 20 + 4 + 12 + 80 +
// 24 = 140.
int CSrcImageListBar::OneRowHeight() const
{
    // The list starts its first row one row gap down and its second one gap below the first.
    return (HasCaption() ? GetCaptionHeight() : 0) + GetSizingEdge() + 2 * kListRowGap + m_wndList.m_nCellHeight +
           m_wndList.GetToolBarHeight();
}

void CSrcImageListBar::OnSize(UINT type, int cx, int cy)
{
    CKQDockingControlBar::OnSize(type, cx, cy);
    if (m_wndList.GetSafeHwnd())
        m_wndList.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
