// CMainFrame: undo and redo, cut, copy, delete and paste, the flips, the zoom buttons, slider and pane, and the grid.
#include "MainFrame.h"
#include "MainFrameIds.h"

void CMainFrame::OnEditUndo()
{
    if (CPicEditView* view = ActiveEditView())
        view->Undo();
}

void CMainFrame::OnEditRedo()
{
    if (CPicEditView* view = ActiveEditView())
        view->Redo();
}

void CMainFrame::ShowFrames(CPicEditView& view, bool shown)
{
    const int32_t frames = shown ? 1 : 0;
    if (view.framesShown == frames)
        return;
    view.framesShown = frames;
    view.redrawPending.exchange(1);
}

void CMainFrame::OnEditCut()
{
    CPicEditView* view = ActiveEditView();
    if (!view)
        return;
    // A drawn layer becomes a picture before its area is copied, so a refusal copies nothing;
    // nothing goes when the clipboard did not take it.
    if (view->ReadyToCutSelection() && view->CopyToClipboard())
        view->DeleteSelectionOrLayer();
    ShowFrames(*view, false);
}

void CMainFrame::OnEditCopy()
{
    CPicEditView* view = ActiveEditView();
    if (!view)
        return;
    view->CopyToClipboard();
    ShowFrames(*view, false);
}

void CMainFrame::OnEditDelete()
{
    CPicEditView* view = ActiveEditView();
    if (!view)
        return;
    view->DeleteSelectionOrLayer();
    ShowFrames(*view, true);
}

void CMainFrame::OnEditPaste()
{
    CPicEditView* view = ActiveEditView();
    if (!view) {
        // Without a picture the clipboard's picture opens as a new one.
        SendMessage(WM_COMMAND, ID_FILE_FROM_CLIPBOARD);
        return;
    }
    // The pasted layer comes under the pointer's button but with no tool until one is picked.
    MarkToolCommand(kCommandPointer);
    view->SetTool(EditTool::None);
    view->ClearSelection();
    view->PasteAsLayer();
    view->SetToolCursor();
    ShowFrames(*view, true);
}

void CMainFrame::OnFlipVertical()
{
    if (CPicEditView* view = ActiveEditView())
        view->FlipLayerVertical();
}

void CMainFrame::OnFlipHorizontal()
{
    if (CPicEditView* view = ActiveEditView())
        view->FlipLayerHorizontal();
}

void CMainFrame::OnZoomIn()
{
    zoom.OnCommand(ID_ZOOM_IN_STEP, ActiveEditView());
}

void CMainFrame::OnZoomOut()
{
    zoom.OnCommand(ID_ZOOM_OUT_STEP, ActiveEditView());
}

void CMainFrame::OnZoomSlider()
{
    zoom.OnCommand(ID_STATUS_ZOOM_SLIDER, ActiveEditView());
}

void CMainFrame::OnToggleGrid()
{
    CPicEditView* view = ActiveEditView();
    if (!view)
        return;
    view->doc.gridOn = view->doc.gridOn ? 0 : 1;
    view->InvalidateRect(nullptr, TRUE);
}
