#include "ZVDialogBar.h"

IMPLEMENT_DYNAMIC(CZVDialogBar, CBCGPDialogBar)

void CZVDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    UpdateBarControls(*this, pTarget);
}

void CZVDialogBar::UpdateBarControls(CBCGPDialogBar& bar, CFrameWnd* target)
{
    bar.CBCGPDialogBar::OnUpdateCmdUI(target, FALSE);
}
