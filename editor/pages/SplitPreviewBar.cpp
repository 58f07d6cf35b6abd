/*
 * Docks one preview window that fills the pane: it is created at the client size and resized on
 * each WM_SIZE. SetPicture copies a picture into it and repaints when the window exists, and the
 * settled-value message is ignored.
 */
#include "SplitPreviewBar.h"
#include "KQNumEdit.h"

BEGIN_MESSAGE_MAP(CSplitPreviewBar, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_KQ_VALUE_SETTLED, OnRefresh)
END_MESSAGE_MAP()

int CSplitPreviewBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKQDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    return m_wndPreview.Create(WS_CHILD | WS_VISIBLE, client, this, 1) ? 0 : -1;
}

void CSplitPreviewBar::OnSize(UINT nType, int cx, int cy)
{
    CKQDockingControlBar::OnSize(nType, cx, cy);
    if (m_wndPreview.m_hWnd)
        m_wndPreview.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CSplitPreviewBar::OnRefresh(WPARAM, LPARAM)
{
    return 0;
}

void CSplitPreviewBar::SetPicture(const CZVImage& picture)
{
    // The copy is stored even before creation, so the first paint shows it.
    m_wndPreview.m_image = picture;
    if (m_wndPreview.m_hWnd)
        m_wndPreview.Invalidate(FALSE);
}

void CSplitPreviewBar::Reset()
{
    m_wndPreview.Reset();
}
