/*
 * Hosts one crop control that fills the pane and feeds it from the page-mode host found from the
 * window. The current picture's image, its source and its crop frame go into the control, followed
 * by a layout pass and a repaint. Resizing rescales every crop frame in the model to the new
 * client rectangle before the current frame is pushed again. ShowPicture moves the host's current
 * index before loading, then lets the source list follow.
 */
#include "PageMainBar.h"
#include <cmath>
#include "KQPicListView.h"
#include "KQSrcListView.h"
#include "PageModeHost.h"

namespace {
int EdgeLength(POINT a, POINT b)
{
    // Lengths are truncated: corners (0,0) and (3,4) give 5, while (0,0) and (1,1) give 1, not
    // 1.41.
    return int(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
}
} // namespace

float FrameAspect(const CRotateTracker& frame)
{
    const int across = EdgeLength(frame.points[0], frame.points[1]);
    const int down = EdgeLength(frame.points[1], frame.points[2]);
    // Corners (0,0), (40,0), (40,30) give 40 / 30, about 1.33; a frame whose edge 1-2 has
    // collapsed gives 0 instead of dividing by zero.
    return down > 0 ? float(across) / float(down) : 0.0f;
}

BEGIN_MESSAGE_MAP(CPageMainBar, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(KQLV_MSG_UPDATE_VIEW, OnRefresh)
END_MESSAGE_MAP()

CPageMainBar::CPageMainBar() = default;
CPageMainBar::~CPageMainBar() = default;

int CPageMainBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQDockingControlBar::OnCreate(cs) == -1)
        return -1;
    return m_wndShots.Create(CRect(0, 0, 0, 0), this, 1) ? 0 : -1;
}

void CPageMainBar::OnSize(UINT type, int cx, int cy)
{
    CKQDockingControlBar::OnSize(type, cx, cy);
    if (!m_wndShots.GetSafeHwnd())
        return;
    m_wndShots.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    IPageModeHost* host = FindPageModeHost(this);
    if (!host || cx <= 0 || cy <= 0)
        return;
    // The frames keep their place on their pictures; a render pass reads them under the same
    // lock, so it may go on.
    host->GetPages().RescaleCropFrames(RECT{0, 0, cx, cy});
    PagePicture picture;
    if (host->GetPicture(host->GetCurrentIndex(), picture) && picture.image)
        m_wndShots.SetFrame(picture.frame);
    m_wndShots.CalcLayout();
    m_wndShots.Invalidate();
}

bool CPageMainBar::LoadCurrentPicture()
{
    IPageModeHost* host = FindPageModeHost(this);
    if (!host)
        return false;
    PagePicture picture;
    if (host->GetPicture(host->GetCurrentIndex(), picture) && picture.image && picture.image->IsValid()) {
        // SetPicture empties the control's source link, so SetSource has to come after it or the
        // control would lose track of the picture it shows.
        m_wndShots.SetPicture(*picture.image);
        m_wndShots.SetSource(picture.image);
        m_wndShots.SetFrame(picture.frame);
        if (const float aspect = FrameAspect(picture.frame); aspect > 0)
            m_wndShots.SetAspect(aspect);
    }
    // Runs with or without a picture, so a failed lookup still lays out and repaints whatever the
    // control already holds.
    m_wndShots.CalcLayout();
    m_wndShots.Invalidate();
    return true;
}

void CPageMainBar::ShowPicture(int index)
{
    IPageModeHost* host = FindPageModeHost(this);
    if (!host)
        return;
    host->SetCurrentIndex(index);
    LoadCurrentPicture();
    if (CKQSrcListView* list = host->GetSourceList(); list && list->m_hWnd)
        list->PostMessage(KQLV_MSG_UPDATE_VIEW);
}

void CPageMainBar::ClearPicture()
{
    m_wndShots.SetPicture(CZVImage());
    m_wndShots.SetFrame(CRotateTracker());
    m_wndShots.CalcLayout();
    if (m_wndShots.m_hWnd)
        m_wndShots.Invalidate();
}

LRESULT CPageMainBar::OnRefresh(WPARAM, LPARAM)
{
    if (IPageModeHost* host = FindPageModeHost(this))
        host->RefreshImageBar();
    return 0;
}
