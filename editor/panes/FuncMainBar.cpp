/*
 * Holds the basic effect presets in a docking pane. Creating it makes the list and loads Basic.xml
 * from the Editor\Filter resource folder, and each resize fills the whole client area with the
 * list.
 */
#include "FuncMainBar.h"
#include "FuncFrameBar.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CFuncMainBar, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CFuncMainBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKQDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!list.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 2))
        return -1;
    list.LoadPresets((GetKQResourceFolder(L"Editor\\Filter") + L"\\Basic.xml").GetString());
    return 0;
}

void CFuncMainBar::OnSize(UINT nType, int cx, int cy)
{
    CKQDockingControlBar::OnSize(nType, cx, cy);
    FitPaneList(*this, list, 0);
}
