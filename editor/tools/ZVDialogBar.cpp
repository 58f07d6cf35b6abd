/*
 * Gives the dialog bars a command-update pass that never greys controls lacking a handler, plus an
 * optional scroller that sees each window message before the base bar and is rearranged after
 * resizes.
 */
#include "ZVDialogBar.h"
#include "BarScroll.h"

IMPLEMENT_DYNAMIC(CZVDialogBar, CBCGPDialogBar)

CZVDialogBar::CZVDialogBar() = default;

CZVDialogBar::~CZVDialogBar() = default;

void CZVDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    UpdateBarControls(*this, pTarget);
}

void CZVDialogBar::UpdateBarControls(CBCGPDialogBar& bar, CFrameWnd* target)
{
    // FALSE replaces the frame's request, so controls keep the state their bar gives them.
    bar.CBCGPDialogBar::OnUpdateCmdUI(target, FALSE);
}

void CZVDialogBar::EnableScrolling()
{
    if (!m_scroll)
        m_scroll = std::make_unique<CBarScroll>(*this);
    m_scroll->Arrange();
}

BOOL CZVDialogBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (m_scroll && m_scroll->OnMessage(message, wParam, lParam)) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    const BOOL done = CBCGPDialogBar::OnWndMsg(message, wParam, lParam, pResult);
    // Arranged only after the base handled WM_SIZE, so the new size is in place.
    if (message == WM_SIZE && m_scroll)
        m_scroll->Arrange();
    return done;
}
