#include "CombineCommands.h"
#include <commdlg.h>
#include "ClipboardPicture.h"
#include "CombineView.h"
#include "DlgPageLayerRotate.h"
#include "DocumentFiles.h"
#include "EditFilePaths.h"
#include "EditorAppState.h"
#include "MessageBox.h"
#include "PagesManage.h"
#include "ZVUILibApp.h"

namespace combine {

namespace {

void TellError(const CStringW& text)
{
    BCGPMessageBox(text, MB_OK | MB_ICONERROR);
}

void TellSaveFailure(const std::wstring& path)
{
    CStringW text = TranslateString(L"Fail to save !");
    text += L"\n";
    text += path.c_str();
    TellError(text);
}

CPagesManage* ModelOf(CCombineView& view)
{
    return view.Host() ? &view.Host()->Model() : nullptr;
}

// Whether a cell holds a picture of the user's: an animation of placeholders has no frame.
bool HasRealCell(CCombineView& view)
{
    CPagesManage* model = ModelOf(view);
    if (!model)
        return false;
    const int cells = view.GetCellCount();
    PagePicture picture;
    for (int i = 0; i < cells && model->GetPicture(i, picture); ++i)
        if (picture.hasPicture)
            return true;
    return false;
}

bool CurrentInRange(CPagesManage& model)
{
    const int index = model.GetCurrentIndex();
    return index >= 0 && index < model.GetPictureCount();
}

void TellClipboardRefused()
{
    TellError(TranslateString(L"Unable to set clipboard data"));
}

bool NewCanvas(CCombineView& view, RGBQUAD colour)
{
    if (!view.SetCanvasColor(colour, view.doc.docWidth, view.doc.docHeight))
        return false;
    view.UpdateBackgroundLayer();
    if (view.Host())
        view.Host()->SetModified();
    return true;
}

} // namespace

// ---- saving ----

bool AskSavePath(CWnd* owner, const wchar_t* title, bool animation, std::wstring& path)
{
    std::wstring filter;
    if (animation)
        filter = std::wstring(TranslateString(L"Animate Gif")) + L" " + TranslateString(L"files") + L" (*.gif)|*.gif||";
    else
        filter = GetSaveFileFilter().GetString();
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter.c_str(), owner);
    const CStringW caption = TranslateString(title);
    dialog.m_ofn.lpstrTitle = caption;
    const CStringW folder = GetEditorAppState().currentFolder;
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<const wchar_t*>(folder);
    if (dialog.DoModal() != IDOK)
        return false;
    path = WithFilterExtension(static_cast<const wchar_t*>(dialog.GetPathName()), filter,
                               static_cast<int>(dialog.m_ofn.nFilterIndex));
    // The animation is only ever written as a GIF, whatever the name typed.
    if (animation && !HasExtension(path, L"gif"))
        path += L".gif";
    return true;
}

bool WriteCombination(CCombineView& view, const std::wstring& path, CombineFileKind kind)
{
    if (kind == CombineFileKind::None || path.empty())
        return false;
    // A drag's ghost is only ever on screen: the drag ends before anything is written.
    if (view.IsDraggingCell())
        view.CancelCellDrag();
    view.LayInAllCells();
    if (kind == CombineFileKind::Gif && !HasRealCell(view)) {
        TellError(TranslateString(L"Add pictures to the cells to animate them."));
        return false;
    }
    BOOL written = FALSE;
    switch (kind) {
    case CombineFileKind::Gif: written = view.ExportAnimatedGif(path.c_str()); break;
    case CombineFileKind::Project: {
        CCombineView::PlaceholdersLeftOut out(view, true);
        written = view.doc.SaveProject(path.c_str());
        break;
    }
    default: {
        CCombineView::PlaceholdersLeftOut out(view);
        CDocumentLockScope hold(view.doc.lock);
        written = view.doc.ExportImage(path.c_str());
        break;
    }
    }
    if (!written)
        TellSaveFailure(path);
    return written != FALSE;
}

bool Save(CWnd* owner, CCombineView& view, bool animation, bool saveAs, std::wstring& documentPath)
{
    std::wstring target = documentPath;
    // A path the mode cannot write (none, or no GIF name for an animation) asks for one.
    if (saveAs || CombineFileKindOf(target, animation) == CombineFileKind::None) {
        if (!AskSavePath(owner, saveAs ? L"Save as" : L"Save", animation, target))
            return false;
    }
    if (!WriteCombination(view, target, CombineFileKindOf(target, animation)))
        return false;
    documentPath = target;
    return true;
}

// ---- the clipboard ----

bool CopyComposition(CCombineView& view, HWND owner)
{
    if (view.IsDraggingCell())
        view.CancelCellDrag();
    view.LayInAllCells();
    CZVImage flat;
    {
        CCombineView::PlaceholdersLeftOut out(view);
        CDocumentLockScope hold(view.doc.lock);
        if (view.doc.layers.layers.empty() || !view.doc.RenderPreview(flat))
            return false;
    }
    const ClipboardWrite written = WriteClipboardPicture(owner, flat, false);
    if (written.opened && written.failedSets == 0)
        return true;
    TellClipboardRefused();
    return false;
}

bool CopyCurrent(CCombineView& view, HWND owner)
{
    CPagesManage* model = ModelOf(view);
    if (!model)
        return false;
    bool copied = false;
    if (view.doc.layers.currentId == 0) {
        // The canvas is no picture of the model: its own picture goes.
        CZVImage canvas;
        {
            CDocumentLockScope hold(view.doc.lock);
            const CLayerInfo* base = view.doc.layers.GetLayer(0);
            if (!base || !canvas.Copy(base->displayed))
                return false;
        }
        const ClipboardWrite written = WriteClipboardPicture(owner, canvas, canvas.AlphaIsValid());
        copied = written.opened && written.failedSets == 0;
    } else {
        if (!CurrentInRange(*model))
            return false;
        copied = model->CopyCurrentToClipboard(owner);
    }
    if (!copied)
        TellClipboardRefused();
    return copied;
}

bool CutCurrent(CCombineView& view, HWND owner)
{
    CPagesManage* model = ModelOf(view);
    const int layer = view.doc.layers.currentId;
    if (!model || layer < 1 || !CurrentInRange(*model))
        return false;
    // The picture leaves the combination only once the clipboard holds it.
    if (!CopyCurrent(view, owner))
        return false;
    view.DeleteCell();
    return true;
}

bool PasteIntoCurrent(CCombineView& view, HWND owner)
{
    CPagesManage* model = ModelOf(view);
    if (!model || !CurrentInRange(*model))
        return false;
    CZVImage picture;
    if (!ReadClipboardPicture(owner, picture)) {
        TellError(TranslateString(L"Unable to get clipboard data"));
        return false;
    }
    const int index = model->GetCurrentIndex();
    if (!model->SetPictureImage(index, picture, false))
        return false;
    model->FitPictureToSlot(index, true);
    view.CurrentPictureChanged(index);
    return true;
}

// ---- the current picture ----

bool FlipCurrent(CCombineView& view, bool horizontal)
{
    CPagesManage* model = ModelOf(view);
    PagePicture current;
    const int index = model ? model->GetCurrentIndex() : -1;
    if (!model || !model->GetPicture(index, current) || !current.image || !current.image->IsValid())
        return false;
    CZVImage turned;
    if (!turned.Copy(*current.image) || !(horizontal ? turned.Mirror(false, true) : turned.Flip(false, true)))
        return false;
    // The crop frame stays where it is: it now cuts the mirrored picture at the same place.
    if (!model->SetPictureImage(index, turned, !current.hasPicture))
        return false;
    view.CurrentPictureChanged(index);
    return true;
}

bool RotateCurrent(CCombineView& view, CZVImage& panePicture, const std::function<void()>& paneChanged, CWnd* owner)
{
    CPagesManage* model = ModelOf(view);
    if (!model || !CurrentInRange(*model) || !panePicture.IsValid())
        return false;
    // The cell turned is the one chosen when the dialog opened, whatever is chosen while it is
    // open.
    const uint32_t shown = model->GetCurrentId();
    const CLayerInfo* chosen = view.doc.layers.GetCurrentLayer();
    const bool cell = chosen && chosen->type == LAYER_SLOT_PICTURE;
    // The dialog turns its own copy of the cell's picture: the pane is only its preview, and a
    // pass ending meanwhile reloads the pane from the combination.
    CZVImage turnedPicture;
    if (!turnedPicture.Copy(panePicture))
        return false;
    CDlgPageLayerRotate dialog(owner);
    dialog.m_cropPicture = &turnedPicture;
    dialog.m_onCropChanged = [&panePicture, &turnedPicture, &paneChanged] {
        panePicture.Copy(turnedPicture);
        if (paneChanged)
            paneChanged();
    };
    const bool turned = dialog.DoModal() == IDOK;
    if (paneChanged)
        paneChanged();
    // Found by what it is: a picture removed or moved meanwhile moves the others' places.
    const int index = model->FindPictureById(shown);
    if (!turned || index < 0)
        return false;
    // The turned picture is the cell's, cut by the crop frame it had.
    if (cell && turnedPicture.IsValid()) {
        PagePicture current;
        const bool placeholder = model->GetPicture(index, current) && !current.hasPicture;
        const bool sameSides = current.image && current.image->GetWidth() == turnedPicture.GetWidth() &&
                               current.image->GetHeight() == turnedPicture.GetHeight();
        model->SetCurrentIndex(index);
        if (!model->SetPictureImage(index, turnedPicture, placeholder))
            return false;
        // A picture turned onto other sides (a quarter turn, any slant) is framed afresh in its
        // cell: the frame it had was laid on the picture's old shape, and lay off the turned one.
        if (!sameSides)
            model->FitPictureToSlot(index, true);
    }
    view.CurrentPictureChanged(index);
    return true;
}

// ---- the background ----

bool SetBackgroundPicture(CCombineView& view, const wchar_t* path)
{
    if (!path || !*path)
        return false;
    if (!view.SetBackgroundFile(path)) {
        CStringW text = TranslateString(L"Cannot open the picture");
        text += L"\n";
        text += path;
        TellError(text);
        return false;
    }
    return NewCanvas(view, view.GetCanvasColor());
}

bool SetBackgroundColour(CCombineView& view, COLORREF colour)
{
    view.SetBackgroundFile(nullptr);
    return NewCanvas(view, RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255});
}

bool SetBackgroundTransparent(CCombineView& view)
{
    view.SetBackgroundFile(nullptr);
    return NewCanvas(view, RGBQUAD{255, 255, 255, 0});
}

} // namespace combine
