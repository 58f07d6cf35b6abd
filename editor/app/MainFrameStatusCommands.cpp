// CMainFrame: the status bar's buttons and their menu twins: the current layer's histogram, the
// flattened picture copied to the clipboard, the picture mailed or printed, the zoom menu.
#include "DlgHistogram.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "ZVUILibApp.h"

void CMainFrame::OnHistogram()
{
    CPicEditView* view = ActiveEditView();
    if (!view || view->doc.layers.layers.empty())
        return;
    ShowDlgHistogram(view->doc.GetCurrentLayerImage());
}

void CMainFrame::OnCopyFlattened()
{
    if (CPicEditView* view = ActiveEditView(); view && !view->doc.layers.layers.empty())
        modeframe::CopyFlattened(*view, m_hWnd);
}

void CMainFrame::OnEmail()
{
    if (CPicEditView* view = ActiveEditView())
        modeframe::Email(*view);
}

void CMainFrame::OnPrint()
{
    if (CPicEditView* view = ActiveEditView())
        view->PrintImage();
}

void CMainFrame::OnUpdatePictureCommand(CCmdUI* pCmdUI)
{
    CPicEditView* view = ActiveEditView();
    pCmdUI->Enable(view && !view->doc.layers.layers.empty());
}

void CMainFrame::OnZoomPane()
{
    modeframe::ShowZoomMenu(statusBar, zoom, zoomMenu, this);
}
