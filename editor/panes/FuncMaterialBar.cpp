/*
 * Wraps the material view in a docking pane. Creating it makes the view as child 1 and sizes it,
 * and each resize fits the view to the whole client area.
 */
#include "FuncMaterialBar.h"

BEGIN_MESSAGE_MAP(CFuncMaterialBar, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CFuncMaterialBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKQDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1))
        return -1;
    AdjustLayout();
    return 0;
}

void CFuncMaterialBar::OnSize(UINT nType, int cx, int cy)
{
    CKQDockingControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CFuncMaterialBar::AdjustLayout()
{
    FitPaneList(*this, view, 0);
}
