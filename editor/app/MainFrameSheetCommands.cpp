// CMainFrame: the Text tool and the text sheet, and Image > Rotate (a layer above the background
// turns in the layer rotate dialog, the background in the picture rotate dialog).
#include "CanvasDialogRules.h"
#include "EditorDialogs.h"
#include "EditorToolTable.h"
#include "MainFrame.h"
#include "MainFrameIds.h"

void CMainFrame::OnToolText()
{
    ShowContextBar(-1);
    CPicEditView* view = ActiveEditView();
    if (!view)
        return;
    MarkToolCommand(ID_TOOL_TEXT_COMMAND);
    view->SetInsertionPoint({view->doc.canvasRect.left, view->doc.canvasRect.top});
    toolSettings.toolKind = ToolNumber(EditTool::Text);
    view->SetTool(EditTool::Text);
    view->DestroyBrushCursor();
    view->OnNewText();
}

bool CMainFrame::RunTextSheet(bool newText)
{
    CPicEditView* view = ActiveEditView();
    if (!view)
        return false;
    // A cancelled sheet has already taken back the layer it added for its preview.
    TextSheetRecord record;
    record.newText = newText;
    const bool accepted = Dialogs().TextSheet(*view, record) == DialogResult::Ok;
    view->RequestRedraw();
    RefreshLayerList();
    SelectPointerTool();
    return accepted;
}

DialogResult RotateLayerWithDialog(CPicEditView& view, BOOL bakeRotation)
{
    const CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    if (!layer || layer->locked)
        return DialogResult::Cancelled;
    const uint32_t serial = layer->serial;
    const float angle = layer->angle;
    const ZVPOINTF origin = layer->drawOrigin;
    LayerRotateRecord record;
    // A left turn is kept as a negative angle: the dialog counts 0-359.
    record.angle = AngleToDegrees(angle);
    const DialogResult result = Dialogs().LayerRotate(view, record);
    CLayerInfo* current = view.doc.layers.GetLayerBySerial(serial);
    if (!current)
        return result;
    const bool turned = current->angle != angle || current->drawOrigin.x != origin.x || current->drawOrigin.y != origin.y;
    if (result == DialogResult::Ok) {
        // OK on the angle the layer had is no edit: no step, nothing baked.
        if (turned)
            view.doc.CommitCurrentLayer(bakeRotation);
    } else if (turned) {
        // The dialog turned the layer while it was up; whole degrees would not give back an
        // angle the mouse set.
        current->SetAngle(angle);
        view.doc.UpdateLayerOrigin(current);
        current->drawOrigin = origin;
    }
    view.RequestRedraw();
    return result;
}

void RotateWithDialog(CPicEditView& view, RotateOptions* lastSetting)
{
    CLayerDocument& doc = view.doc;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || layer->locked)
        return;
    if (layer->type != 0) {
        RotateLayerWithDialog(view, TRUE);
    } else {
        doc.layers.currentId = 0;
        EffectRecord record = MakeEffectRecord(EditorDialog::RotatePicture, 0);
        if (lastSetting)
            record.rotate = *lastSetting;
        view.ChangeWholeCanvas([&](CLayerInfo&) {
            if (Dialogs().Effect(view, record) != DialogResult::Ok)
                return false;
            if (lastSetting)
                *lastSetting = record.rotate;
            return true;
        });
    }
    view.RequestRedraw();
}

void CMainFrame::OnImageRotate()
{
    if (CPicEditView* view = ActiveEditView())
        RotateWithDialog(*view);
}
