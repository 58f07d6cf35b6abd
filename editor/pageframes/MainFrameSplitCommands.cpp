// CMainFrameSplit: the command map, the enable rules and the commands.
#include "MainFrameSplit.h"
#include "DlgEditorRotate.h"
#include "EditorRules.h"
#include "ModeApp.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "OpenerCodes.h"
#include "SplitBarIds.h"
#include "SplitFrameIds.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CMainFrameSplit, CModeFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_SPLIT_CAPTION_MENU, OnCaptionMenu)
    ON_COMMAND(ID_SPLIT_CAPTION_SKIN, OnCaptionSkin)
    ON_COMMAND(ID_SPLIT_OPEN, OnOpen)
    ON_COMMAND(ID_SPLIT_EXPORT, OnExport)
    ON_COMMAND(ID_SPLIT_EXPORT_CANCEL, OnCancelExport)
    ON_COMMAND(ID_SPLIT_TO_EDITOR, OnToEditor)
    ON_COMMAND(ID_SPLIT_TO_COSMET, OnToCosmet)
    ON_COMMAND(ID_SPLIT_TO_PAGE, OnToPage)
    ON_COMMAND(ID_SPLIT_TO_COMBINE, OnToCombine)
    ON_COMMAND(ID_EDIT_UNDO_STEP, OnUndo)
    ON_COMMAND(ID_EDIT_REDO_STEP, OnRedo)
    ON_COMMAND(ID_IMAGE_FLIP_HORIZONTAL, OnFlipHorizontal)
    ON_COMMAND(ID_IMAGE_FLIP_VERTICAL, OnFlipVertical)
    ON_COMMAND(ID_IMAGE_ROTATE, OnRotate)
    ON_COMMAND(ID_STATUS_EMAIL, OnSplitEmail)
    ON_COMMAND(ID_FILE_EMAIL, OnSplitEmail)
    ON_COMMAND_RANGE(ID_SPLIT_SHOW_SETTINGS, ID_SPLIT_SHOW_LIST, OnTogglePane)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SPLIT_SHOW_SETTINGS, ID_SPLIT_SHOW_LIST, OnUpdateTogglePane)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_TO_EDITOR, OnUpdateHandPicture)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_TO_COSMET, OnUpdateHandPicture)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_TO_PAGE, OnUpdateHandPieces)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_TO_COMBINE, OnUpdateHandPieces)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_OPEN, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_EXPORT, OnUpdateNeedsPicture)
    // The settings bar's buttons that act on the picture shown: grey while there is none.
    ON_UPDATE_COMMAND_UI(IDC_SPLIT_TO_COMBINE, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(IDC_SPLIT_CROP, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_HORIZONTAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_VERTICAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_FILE_EMAIL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_STEP, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_STEP, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PICTURE, OnUpdatePrint)
END_MESSAGE_MAP()

// ---- caption ----

void CMainFrameSplit::OnCaptionMenu()
{
    modeframe::ShowCaptionMenu(ribbon, ID_SPLIT_CAPTION_MENU, mainMenu, this);
}

void CMainFrameSplit::OnCaptionSkin()
{
    modeframe::ShowSkinMenu(ribbon, ID_SPLIT_CAPTION_SKIN, this);
}

// ---- enable rules ----

namespace {

// The picture goes to another mode only from a frame the start page or the command line opened:
// one opened by the editor hands its picture back there.
bool OpenedFreely(int32_t opener)
{
    return opener == kCaptureToSplit || opener == kCommandLineToSplit;
}

} // namespace

void CMainFrameSplit::OnUpdateHandPicture(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting && OpenedFreely(openerCode) && HasPicture());
}

void CMainFrameSplit::OnUpdateHandPieces(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting && OpenedFreely(openerCode) && HasPicture() && view.IsSplitMode());
}

void CMainFrameSplit::OnUpdateNeedsPicture(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting && HasPicture());
}

void CMainFrameSplit::OnUpdateAlways(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting);
}

void CMainFrameSplit::OnUpdateUndo(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting && HasPicture() && !view.IsSplitMode() &&
                  ApplyEditorRule(EditorRule::U, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameSplit::OnUpdateRedo(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting && HasPicture() && !view.IsSplitMode() &&
                  ApplyEditorRule(EditorRule::R, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameSplit::OnUpdatePrint(CCmdUI* cmdUI)
{
    cmdUI->Enable(!exporting && IsActiveFrame() && HasPicture());
}

// ---- panes ----

CBCGPDockingControlBar* CMainFrameSplit::PaneOfCommand(UINT id)
{
    switch (id) {
    case ID_SPLIT_SHOW_SETTINGS: return &splitBar;
    case ID_SPLIT_SHOW_PREVIEW: return &previewBar;
    case ID_SPLIT_SHOW_LIST: return &listBar;
    default: return nullptr;
    }
}

// ---- commands ----

void CMainFrameSplit::OnOpen()
{
    if (exporting)
        return;
    std::vector<std::wstring> paths;
    const bool chosen = choosePictures ? choosePictures(paths) : ChoosePictureFiles(this, L"Open", paths);
    if (chosen)
        OpenChosenFiles(paths);
}

void CMainFrameSplit::OnExport()
{
    ExportShown();
}

void CMainFrameSplit::OnToEditor()
{
    HandPictureTo(ModeKind::Editor);
}

void CMainFrameSplit::OnToCosmet()
{
    HandPictureTo(ModeKind::Cosmet);
}

void CMainFrameSplit::OnToPage()
{
    splitBar.SettleTyping();
    HandPiecesTo(ModeKind::Page);
}

void CMainFrameSplit::OnToCombine()
{
    splitBar.SettleTyping();
    HandPiecesTo(ModeKind::Combine);
}

void CMainFrameSplit::OnUndo()
{
    if (HasPicture() && !view.IsSplitMode())
        view.Undo();
}

void CMainFrameSplit::OnRedo()
{
    if (HasPicture() && !view.IsSplitMode())
        view.Redo();
}

void CMainFrameSplit::OnFlipHorizontal()
{
    if (!HasPicture())
        return;
    view.FlipLayerHorizontal();
    view.UpdatePreview();
}

void CMainFrameSplit::OnFlipVertical()
{
    if (!HasPicture())
        return;
    view.FlipLayerVertical();
    view.UpdatePreview();
}

void CMainFrameSplit::OnRotate()
{
    CLayerInfo* base = view.doc.layers.GetLayer(0);
    if (!HasPicture() || !base || base->locked || !base->source.IsValid())
        return;
    // The dialog turns the picture as it is now; a cancelled turn leaves it as it was.
    const CZVImage before(base->displayed);
    auto show = [&](const CZVImage& picture) {
        base->displayed = picture;
        base->width = static_cast<int32_t>(picture.GetWidth());
        base->height = static_cast<int32_t>(picture.GetHeight());
        base->ClearZoomedCopy();
        view.doc.RefitCanvas();
    };
    show(base->source);
    CDlgEditorRotate dialog;
    dialog.m_bRefit = 1;
    dialog.m_options.angle = static_cast<int>(rotateAngle);
    if (dialog.DoModal() == IDOK && dialog.m_options.angle % 360 != 0) {
        // The turn becomes the picture, as a crop does: a flip or a crop after it keeps it, the
        // next turn starts from it (so OK on an untouched dialog changes nothing), and in crop
        // mode it is a step of the history.
        CZVImage turned(base->displayed);
        view.ReplaceImage(turned);
        if (view.doc.historyOn)
            view.doc.history.AddHistory(view.doc.layers.GetLayer(0), HISTORY_MODIFY);
    } else {
        show(before);
    }
    rotateAngle = 0;
    // A quarter turn swaps the sides: the bar, the pieces and the preview follow.
    view.ClearCropRect();
    PictureShown(view.IsSplitMode());
    view.Invalidate(FALSE);
}

void CMainFrameSplit::OnSplitEmail()
{
    if (!HasPicture() || exporting)
        return;
    // The pieces written last go only while they are still those of the picture on screen as it
    // is cut now: after another picture, a change or another grid the export runs again.
    if (writtenFiles.empty() || writtenStamp != ExportStamp()) {
        writtenFiles.clear();
        exportForMail = true;
        const bool accepted = ExportShown();
        exportForMail = false;
        // A cancelled dialog or export sends nothing, as the user chose; an export that wrote
        // nothing of the picture says why in its own report.
        if (!accepted || writtenFiles.empty())
            return;
    }
    ALT::TList<ALT::TString<wchar_t, 0, 8>> paths;
    for (const std::wstring& file : writtenFiles)
        paths.AddTail(ALT::TString<wchar_t, 0, 8>(file.c_str()));
    SendMail(paths);
}
