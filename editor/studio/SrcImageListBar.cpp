#include "SrcImageListBar.h"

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
    return 0;
}

void CSrcImageListBar::OnSize(UINT type, int cx, int cy)
{
    CKQDockingControlBar::OnSize(type, cx, cy);
    if (m_wndList.GetSafeHwnd())
        m_wndList.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}
