// The picture edit view's intake: the operations that put a picture into the view. Each sets the
// view rectangle, runs the document operation and, only when it succeeded, resets the scrolling,
// re-lays out the canvas and tells the layer list; a failure leaves the document and the view
// as they were.
#include "ChildFrame.h"
#include "DocumentFiles.h"
#include "EditFilePaths.h"
#include "MessageBox.h"
#include "OpenTimes.h"
#include "PicEditView.h"
#include "PictureReadAhead.h"
#include "ZVUILibApp.h"

void CPicEditView::BeginIntake()
{
    if (m_hWnd)
        GetClientRect(&doc.viewRect);
}

void CPicEditView::FinishIntake(bool relayout, bool markCurrent, bool refreshList)
{
    doc.hPos = 0;
    doc.vPos = 0;
    doc.hPosRatio = 0;
    doc.vPosRatio = 0;
    if (hBar.m_hWnd)
        hBar.SetScrollPos(0, TRUE);
    if (vBar.m_hWnd)
        vBar.SetScrollPos(0, TRUE);
    if (relayout && m_hWnd)
        SendMessage(WM_SIZE, SIZE_MAXSHOW, 0);
    if (markCurrent)
        currentChanged = 1;
    if (refreshList)
        NotifyLayersChanged();
}

bool CPicEditView::IsModified()
{
    return modified != 0 || doc.history.savedPosition != doc.history.position;
}

BOOL CPicEditView::OpenFile(const wchar_t* path)
{
    // The path becomes the document's only once its picture is in: a failed open must not
    // point the next Save at a file the user never saw here.
    if (!OpenImageFile(path))
        return FALSE;
    TakeOpenedPath(path);
    return TRUE;
}

void CPicEditView::TakeOpenedPath(const wchar_t* path)
{
    filePath = path;
    // Another file, however it came (a dialog, a drop, the command line): Save asks again how to
    // write over it, even where the last file was told not to ask.
    askBeforeOverwrite = 1;
}

BOOL CPicEditView::OpenImage(const CZVImage& picture)
{
    BeginIntake();
    if (!doc.OpenImage(picture))
        return FALSE;
    FinishIntake(true, false, false);
    return TRUE;
}

BOOL CPicEditView::OpenReadFile(const wchar_t* path, std::unique_ptr<ReadPicture> picture)
{
    if (!picture || !path || !*path || !OpenReadLayer(picture->layer, std::move(picture->undoStart)))
        return FALSE;
    TakeOpenedPath(path);
    return TRUE;
}

BOOL CPicEditView::OpenImageFile(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    CLayerInfo layer;
    if (!CLayerDocument::ReadBackgroundLayer(path, doc.keepSource != 0, layer) || !OpenReadLayer(layer))
        return FALSE;
    // The file as it is on disk: nothing of the picture it replaced is unsaved any more (a mode
    // frame keeps its view from one picture to the next).
    modified = 0;
    return TRUE;
}

BOOL CPicEditView::OpenReadLayer(CLayerInfo& layer, std::shared_ptr<PreparedPictures> undoStart)
{
    return IntakeReadLayer([&] { return doc.OpenReadLayer(layer, std::move(undoStart)); });
}

BOOL CPicEditView::OpenReadLayerLater(CLayerInfo& layer, UINT message)
{
    return IntakeReadLayer([&] { return doc.OpenReadLayerLater(layer, m_hWnd, message); });
}

BOOL CPicEditView::IntakeReadLayer(const std::function<BOOL()>& open)
{
    BeginIntake();
    {
        open_times::Scope timed("document");
        if (!open())
            return FALSE;
    }
    {
        open_times::Scope timed("lay-out");
        FinishIntake(true, true, true);
    }
    if (doc.history.limit < 2 && IsLowMemorySystem())
        BCGPMessageBox(TranslateString(L"Out of memory"), MB_OK | MB_ICONWARNING);
    return TRUE;
}

BOOL CPicEditView::NewDocument(RGBQUAD colour, int width, int height, int dpi, BYTE alpha)
{
    BeginIntake();
    if (!doc.NewBlankDocument(colour, width, height, dpi, alpha))
        return FALSE;
    FinishIntake(false, false, false);
    RequestRedraw();
    return TRUE;
}

BOOL CPicEditView::SetBackgroundImage(CZVImage& picture)
{
    BeginIntake();
    if (!doc.SetBackgroundImage(picture))
        return FALSE;
    FinishIntake(true, true, true);
    return TRUE;
}

BOOL CPicEditView::ReopenWithImage(const CZVImage& picture)
{
    // An empty picture would put a background without pixels under the layers.
    if (!picture.IsValid())
        return FALSE;
    BeginIntake();
    // The picture goes below the layers and the old background becomes a picture layer again, as
    // when the document was first made; the history is neither emptied nor written (the redo
    // that calls this has moved its layer ids up already).
    if (!doc.InsertBackground(picture, TRUE))
        return FALSE;
    FinishIntake(true, true, true);
    return TRUE;
}

BOOL CPicEditView::RefitCanvas()
{
    if (!doc.layers.GetLayer(0))
        return FALSE;
    BeginIntake();
    doc.RefitCanvas();
    FinishIntake(false, false, true);
    return TRUE;
}

BOOL CPicEditView::ChangeWholeCanvas(const std::function<bool(CLayerInfo& background)>& change)
{
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (!background || !background->displayed.IsValid())
        return FALSE;
    if (doc.historyOn)
        doc.history.BeginCanvasHistory(doc.layers);
    // The layers are placed here rather than through a pending rescale, which only the first
    // refit of a document would honour (a dialog may refit while it runs): each keeps its place
    // in picture pixels, taken now, over the canvas as it is placed at the end.
    const std::vector<std::pair<double, double>> places = doc.UpperLayerPlaces();
    doc.pendingRescale = 0;
    if (!change(*background)) {
        doc.history.CancelCanvasHistory();
        return FALSE;
    }
    background = doc.layers.GetLayer(0);
    background->width = static_cast<int32_t>(background->displayed.GetWidth());
    background->height = static_cast<int32_t>(background->displayed.GetHeight());
    RefitCanvas();
    doc.PlaceUpperLayers(places, 0.0, 0.0);
    if (CLayerInfo* base = doc.layers.GetLayer(0))
        doc.BakeTurn(*base);
    if (doc.historyOn)
        doc.history.EndCanvasHistory(doc.layers);
    RequestRedraw();
    return TRUE;
}

BOOL CPicEditView::CopyToBackgroundSource(const CZVImage& picture)
{
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (!background)
        return FALSE;
    background->source = picture;
    return TRUE;
}

bool AskToSaveChanges(const std::function<bool()>& save)
{
    const int answer = BCGPMessageBox(TranslateString(L"Save changes before continuing ?"), MB_YESNOCANCEL);
    if (answer == IDNO)
        return true;
    return answer == IDYES && save();
}

void TellPicturesNotLoaded(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    std::wstring text = TranslateString(L"Fail to load !");
    text += L"\n";
    for (const std::wstring& path : paths)
        text += L"\n" + path.substr(path.find_last_of(L"\\/") + 1);
    BCGPMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
}

void CPicEditView::OnDropFile(const wchar_t* path)
{
    if (m_hWnd)
        SetFocus();
    if (IsModified() && !AskToSaveChanges([this] { return SaveBeforeReplace() != FALSE; }))
        return;
    OpenDropped(path);
}

BOOL CPicEditView::WhileLoadingShown(const std::function<BOOL()>& read)
{
    ShowWaitingForPicture(true);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const BOOL done = read();
    ShowWaitingForPicture(false);
    // A read that failed leaves the document as it was, shown again at once under the failure's
    // message.
    if (!done && m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return done;
}

bool CPicEditView::OpenDropped(const wchar_t* path)
{
    // A project opens whole, as the frame opens it, not as its preview.
    const bool opened = path && WhileLoadingShown([&] { return IsProjectPath(path) ? OpenProject(path) : OpenFile(path); });
    if (!opened) {
        TellPicturesNotLoaded({path ? path : L""});
        return false;
    }
    modified = 0;
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CChildFrame))) {
        auto* child = static_cast<CChildFrame*>(parent);
        const std::wstring opened = path;
        child->SetDocumentTitle(opened.substr(opened.find_last_of(L"\\/") + 1).c_str());
        child->ClearTitleMark();
        // The file took the place of a picture another mode handed in: that picture is no longer
        // here to go back, and the file is nobody's but the editor's.
        child->goesBackToGiver = false;
    }
    return true;
}
