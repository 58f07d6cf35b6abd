// CMainFramePage: the commands of its tool bars, menus, keys and status bar: saving, the
// clipboard, zoom, flips, the background, printing and mail, and handing the current picture to
// the other modes.
#include "MainFramePage.h"
#include <iterator>
#include "AppFrameIds.h"
#include "ClipboardPicture.h"
#include "DlgEditorInsertNewBG.h"
#include "EditorAppState.h"
#include "EditFilePaths.h"
#include "EditorUtils.h"
#include "FrameCommandMath.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "MessageBox.h"
#include "PicEditView.h"
#include "SplitListBar.h"
#include "TextPropSheet.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

namespace {

// A command's words: the kit's record of an id and its text.
using PageCommandText = modeframe::ToolTip;
// The words beside the tool bar's pictures.
const PageCommandText kPageButtonTexts[] = {
    {ID_PAGE_ADD_PICTURE, L"Add"},
    {ID_TOOL_TEXT_COMMAND, L"Text"},
    {ID_FILE_SAVE_PICTURE, L"Save"},
    {ID_FILE_SAVE_PICTURE_AS, L"Save as"},
};
// The words beside the hand-over buttons of the second row: what each opens.
const PageCommandText kPageModeTexts[] = {
    {ID_PAGE_TO_EDITOR, L"Editor"},
    {ID_PAGE_TO_COSMET, L"Cosmetology"},
    {ID_PAGE_TO_EFFECT, L"Effect"},
};
// The page maker's own tips; the others are every mode frame's.
const PageCommandText kPageToolTips[] = {
    {ID_PAGE_TO_EDITOR, L"Modify picture"},
    {ID_PAGE_ADD_PICTURE, L"Add picture"},
    {ID_PAGE_BACKGROUND, L"Background"},
};
const PageCommandText kPageMenuTexts[] = {
    {ID_PAGE_TO_EDITOR, L"Editor"},
    {ID_PAGE_SHOW_SOURCE_LIST, L"Image List View"},
    {ID_PAGE_SHOW_IMAGE_BAR, L"Image Bar"},
    {ID_FILE_EMAIL, L"Email"},
    {ID_LANGUAGE, L"Language"},
    {ID_APP_EXIT, L"Exit"},
    {ID_PAGE_BACKGROUND_CLEAR, L"Automatic transparency"},
};
// Menu items whose word is followed by "...".
const PageCommandText kPageEllipsisTexts[] = {
    {ID_FILE_PRINT_PICTURE, L"Print"},
    {ID_PAGE_BACKGROUND_OPEN, L"Open"},
    {ID_PAGE_BACKGROUND_COLOUR, L"Color"},
};

const DWORD kPageToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

void TellPageClipboardFailure(CWnd* owner)
{
    BCGPMessageBox(owner->m_hWnd, TranslateString(L"Unable to set clipboard data"), nullptr, MB_OK | MB_ICONWARNING);
}

} // namespace

// ---- tool bars and texts ----

BOOL CMainFramePage::CreateToolBars()
{
    // Programs without the frame's resources show the page without its tool bars.
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT, kPageToolBarStyle, CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR))
        return FALSE;
    if (toolBar.LoadToolBar(IDR_PAGE_TOOLBAR, IDB_PAGE_TOOLBAR, 0, TRUE, 0, 0, IDB_PAGE_TOOLBAR)) {
        toolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&toolBar);
    }
    if (!modeBar.CreateEx(this, TBSTYLE_FLAT, kPageToolBarStyle, CRect(1, 1, 1, 1), ID_PAGE_MODE_BAR))
        return FALSE;
    if (modeBar.LoadToolBar(IDR_PAGE_MODE_BAR, IDB_PAGE_MODE_BAR, 0, TRUE, 0, 0, IDB_PAGE_MODE_BAR)) {
        modeBar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&modeBar);
    }
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_PAGE_TOOLBAR));
    if (!pageMenu) {
        pageMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_PAGE_MENU));
        // The page maker's own menu also chooses the language, before "Exit".
        HMENU frameMenu = pageMenu ? ::GetSubMenu(pageMenu, 0) : nullptr;
        if (frameMenu && ::GetMenuState(frameMenu, ID_LANGUAGE, MF_BYCOMMAND) == UINT(-1))
            ::InsertMenuW(frameMenu, ID_APP_EXIT, MF_BYCOMMAND | MF_STRING, ID_LANGUAGE, L"Language");
    }
    return TRUE;
}

void CMainFramePage::UpdateCommandTexts()
{
    if (toolBar.m_hWnd) {
        toolBar.SetWindowText(TranslateString(L"Toolbar"));
        for (int i = 0; i < toolBar.GetCount(); ++i)
            for (const PageCommandText& t : kPageButtonTexts)
                if (toolBar.GetItemID(i) == t.id)
                    toolBar.SetToolBarBtnText(i, TranslateString(t.text), TRUE, TRUE);
        toolBar.AdjustLayout();
    }
    if (modeBar.m_hWnd) {
        modeBar.SetWindowText(TranslateString(L"Modes"));
        for (int i = 0; i < modeBar.GetCount(); ++i)
            for (const PageCommandText& t : kPageModeTexts)
                if (modeBar.GetItemID(i) == t.id)
                    modeBar.SetToolBarBtnText(i, TranslateString(t.text), TRUE, TRUE);
        modeBar.AdjustLayout();
    }
    if (zoomMenu)
        ::ModifyMenuW(zoomMenu, ID_ZOOM_FIT, MF_BYCOMMAND | MF_STRING, ID_ZOOM_FIT, TranslateString(L"Automatic"));
    if (!pageMenu)
        return;
    for (const PageCommandText& t : kPageMenuTexts)
        ::ModifyMenuW(pageMenu, t.id, MF_BYCOMMAND | MF_STRING, t.id, TranslateString(t.text));
    for (const PageCommandText& t : kPageEllipsisTexts) {
        CString text = TranslateString(t.text);
        text += L"...";
        ::ModifyMenuW(pageMenu, t.id, MF_BYCOMMAND | MF_STRING, t.id, text);
    }
    // The "Window" pop-up is found by its place in the frame's menu.
    HMENU frameMenu = ::GetSubMenu(pageMenu, 0);
    for (int i = 0; frameMenu && i < ::GetMenuItemCount(frameMenu); ++i)
        if (HMENU window = ::GetSubMenu(frameMenu, i))
            ::ModifyMenuW(frameMenu, i, MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(window),
                          TranslateString(L"Window"));
}

BOOL CMainFramePage::GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text)
{
    return OwnToolTip(kPageToolTips, button, text);
}

// ---- routing ----

PageFrameState CMainFramePage::CommandState()
{
    PageFrameState s;
    s.hasView = view.m_hWnd != nullptr;
    s.layerCount = view.GetLayerCount();
    s.currentLayerId = view.doc.layers.currentId;
    s.currentLayerKind = view.doc.layers.currentType;
    s.opener = openerCode;
    s.pictureCount = pages.GetPictureCount();
    s.currentIndex = pages.GetCurrentIndex();
    s.currentHasImage = pages.CurrentHasPicture();
    s.currentLocked = view.doc.layers.currentId > 0 && view.doc.layers.currentLocked != 0;
    s.zoom = view.doc.zoom;
    s.fitZoom = view.m_hWnd ? view.FitZoom() : view.doc.zoom;
    s.modified = modified != 0 || arrived != 0;
    // The page shown decides, not the tab clicked for the next layout.
    s.pageKind = view.m_hWnd && view.GetLayerCount() > 0 ? view.GetViewPageKind() : pageKind;
    s.clipboardHasPicture = IsClipboardPictureAvailable();
    s.sourceListShown = sourceBar.IsVisible() != FALSE;
    s.imageBarShown = imageBar.IsVisible() != FALSE;
    return s;
}

BOOL CMainFramePage::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The page view's own commands (its layer menu) come first, then the layout lists'.
    if (view.m_hWnd && view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (methodBar.m_hWnd && methodBar.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    const bool asking = nCode == CN_UPDATE_COMMAND_UI && pExtra;
    if ((asking || nCode == CN_COMMAND) && !(nCode == CN_COMMAND && pHandlerInfo)) {
        const PageCommandRule rule = PageFrameCommandRule(nID, CommandState());
        if (rule.handled) {
            if (asking) {
                auto* ui = static_cast<CCmdUI*>(pExtra);
                ui->Enable(rule.state.enabled);
                ui->SetCheck(rule.state.checked ? 1 : 0);
                // The idle update keeps slider and pane on the zoom, whoever changed it.
                if (nID == ID_ZOOM_IN_STEP && view.GetLayerCount() > 0)
                    zoom.Sync(&view);
            } else if (rule.state.enabled) {
                RunCommand(nID);
            }
            return TRUE;
        }
    }
    return CModeFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFramePage::RunCommand(UINT id)
{
    // The zoom commands (an empty page has nothing to zoom).
    if (view.GetLayerCount() > 0 && zoom.OnCommand(id, &view)) {
        zoom.Sync(&view);
        return;
    }
    switch (id) {
    case ID_PAGE_TO_EDITOR: HandPictureTo(ModeKind::Editor); break;
    case ID_PAGE_TO_COSMET: HandPictureTo(ModeKind::Cosmet); break;
    case ID_PAGE_TO_EFFECT: HandPictureTo(ModeKind::Effect); break;
    case ID_IMAGE_FLIP_HORIZONTAL:
    case ID_IMAGE_FLIP_VERTICAL: FlipCurrent(id == ID_IMAGE_FLIP_HORIZONTAL); break;
    case ID_IMAGE_ROTATE: OnRotate(); break;
    case ID_FILE_SAVE_PICTURE:
    case ID_FILE_SAVE_PICTURE_AS: SavePage(id == ID_FILE_SAVE_PICTURE_AS); break;
    case ID_PAGE_ADD_PICTURE: OnAddPicture(); break;
    case ID_TOOL_TEXT_COMMAND: {
        view.SetSelectedLayer(-1);
        CToolHost host;
        if (FindToolHost(host, this)) {
            const TextSheetRun run = RunTextPropSheet(host, true);
            if (run.result == IDOK && run.addedLayer)
                SetModified();
        }
        break;
    }
    case ID_PAGE_BACKGROUND: ShowBackgroundMenu(); break;
    case ID_PAGE_CAPTION_MENU: modeframe::ShowCaptionMenu(ribbon, ID_PAGE_CAPTION_MENU, pageMenu, this); break;
    case ID_PAGE_BACKGROUND_OPEN: {
        std::vector<std::wstring> paths;
        if (ChoosePictureFiles(this, L"Add Picture", paths) && !OpenBackground(paths.front()))
            modeframe::TellNotLoaded({paths.front()});
        break;
    }
    case ID_PAGE_BACKGROUND_COLOUR: {
        CDlgEditorInsertNewBG dialog(this);
        dialog.m_color = RGB(255, 255, 255);
        if (dialog.DoModal() == IDOK)
            SetBackgroundColour(0xFF000000u | (uint32_t(GetRValue(dialog.m_color)) << 16) |
                                (uint32_t(GetGValue(dialog.m_color)) << 8) | GetBValue(dialog.m_color));
        break;
    }
    case ID_PAGE_BACKGROUND_CLEAR: SetBackgroundColour(0x00FFFFFFu); break;
    case ID_PAGE_SHOW_SOURCE_LIST:
    case ID_PAGE_SHOW_IMAGE_BAR: {
        CBCGPBaseControlBar& bar = id == ID_PAGE_SHOW_SOURCE_LIST ? static_cast<CBCGPBaseControlBar&>(sourceBar) : imageBar;
        ShowControlBar(&bar, !bar.IsVisible(), FALSE, FALSE);
        RecalcLayout();
        break;
    }
    case ID_EDIT_CUT_SELECTION: CutCurrent(); break;
    case ID_EDIT_COPY_SELECTION: CopyCurrent(); break;
    case ID_EDIT_PASTE_LAYER: PasteFromClipboard(); break;
    case ID_EDIT_DELETE: view.OnDeleteLayerRequest(); break;
    case ID_STATUS_PRINT:
    case ID_FILE_PRINT_PICTURE:
        // An empty page has nothing to print.
        if (view.GetLayerCount() > 0) {
            LayInWholePage();
            PlaceholdersOut out(view);
            view.PrintImage();
        }
        break;
    case ID_STATUS_EMAIL:
    case ID_FILE_EMAIL:
        // The mail carries the file as saved: nothing goes after a failed or cancelled save.
        if (view.GetLayerCount() > 0 && (modified || arrived || documentPath.empty()) && !SavePage(false))
            break;
        if (!documentPath.empty()) {
            view.filePath = documentPath.c_str();
            view.SendByMail();
        }
        break;
    case ID_STATUS_CLIPBOARD:
        if (view.GetLayerCount() > 0) {
            LayInWholePage();
            PlaceholdersOut out(view);
            modeframe::CopyFlattened(view, m_hWnd);
        }
        break;
    case ID_STATUS_ZOOM: modeframe::ShowZoomMenu(statusBar, zoom, zoomMenu, this); break;
    case ID_APP_EXIT: PostMessage(WM_CLOSE); break;
    default: break;   // New: the page maker starts no new page
    }
}

void CMainFramePage::ShowBackgroundMenu()
{
    HMENU menu = pageMenu ? ::GetSubMenu(pageMenu, 1) : nullptr;
    CBCGPContextMenuManager* menus = g_pContextMenuManager;
    if (!menu || !menus || !toolBar.m_hWnd)
        return;
    CRect button;
    toolBar.GetItemRect(kBackgroundButtonIndex, &button);
    CPoint corner(button.left, button.bottom + 2);
    toolBar.ClientToScreen(&corner);
    menus->ShowPopupMenu(menu, corner.x, corner.y, this, FALSE, FALSE);
}

// ---- saving ----

void CMainFramePage::LayInWholePage()
{
    // Pictures still being rendered belong in what the page gives, those a stopped pass left too:
    // the worker finishes them and their images are laid in first.
    pages.FinishRendering();
    view.LayInResults();
}

void CMainFramePage::CopyUpperLayers(std::vector<CLayerInfo>& layers)
{
    // The page whole, so that the copy holds every picture's layer.
    LayInWholePage();
    view.CopyUpperLayers(layers);
    m_copiedLayouts = pages.GetPictureLayouts();
    const CLayerInfo* selected = view.doc.layers.GetCurrentLayer();
    m_copiedSelection = selected && view.doc.layers.currentId > 0 ? selected->serial : 0;
    m_copiedCurrent = pages.GetCurrentId();
    m_copiedZoom = view.doc.zoom;
}

void CMainFramePage::RestoreUpperLayers(const std::vector<CLayerInfo>& layers)
{
    // What laid the page out meanwhile stops and lays nothing more in: the layers copied come
    // back.
    pages.CancelRendering();
    pages.TakeDroppedJobs();
    pages.ClearResults();
    // The page at the zoom it was shown at (a new layout fits it to the window); the layers come
    // back to their places on it.
    if (m_copiedZoom > 0 && view.doc.zoom != m_copiedZoom) {
        zoom.Apply(view, m_copiedZoom);
        zoom.Sync(&view);
    }
    view.RestoreUpperLayers(layers);
    // Each picture bound to its own layer again, with the crop frame it had (the layout reset it).
    pages.SetPictureLayouts(m_copiedLayouts);
    m_copiedLayouts.clear();
    // The selection as it was: the same layer on the page, the same picture in the list, the
    // Image bar and the commands.
    const CLayerInfo* selected = view.doc.layers.GetLayerBySerial(m_copiedSelection);
    view.SetSelectedLayer(selected ? selected->id : 0);
    pages.SetCurrentId(m_copiedCurrent);
    RefreshImageBar();
    RefreshSourceList();
}

bool CMainFramePage::WritePage(const std::wstring& path)
{
    LayInWholePage();
    PlaceholdersOut out(view);
    return WriteDocumentFile(view.doc, path.c_str()) != FALSE;
}

bool CMainFramePage::SavePage(bool saveAs)
{
    std::wstring path = saveAs ? std::wstring() : documentPath;
    if (path.empty()) {
        const std::wstring filter = GetSaveFileFilter().GetString();
        CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter.c_str(), this);
        const CString title = TranslateString(saveAs ? L"Save as" : L"Save");
        dialog.m_ofn.lpstrTitle = title;
        CStringW& folder = GetEditorAppState().currentFolder;
        const CStringW start = folder;
        dialog.m_ofn.lpstrInitialDir = start.IsEmpty() ? nullptr : static_cast<const wchar_t*>(start);
        if (dialog.DoModal() != IDOK)
            return false;
        // A name typed without an extension takes the chosen type's (the first, JPG, by default).
        path = WithFilterExtension(static_cast<const wchar_t*>(dialog.GetPathName()), filter,
                                   static_cast<int>(dialog.m_ofn.nFilterIndex));
        const std::wstring chosenFolder = FolderOfPath(path);
        if (!chosenFolder.empty())
            folder = chosenFolder.c_str();
    }
    // A page that was not written stays changed, and Save keeps the path it had.
    if (!WritePage(path))
        return false;
    // The file written is the page's own from now on: Save, the question on closing and Email
    // take it, not a file written before it.
    modified = 0;
    arrived = 0;
    documentPath = path;
    ShowPageTitle();
    return true;
}

bool CMainFramePage::AskSaveBeforeClose()
{
    // Placeholders alone are no work to lose; a text or a material on them is.
    if (!AsksAboutWork(modified != 0, arrived != 0) || !view.m_hWnd || view.GetLayerCount() == 0 ||
        !(pages.HasAnyPicture() || view.HasUpperLayers()))
        return true;
    return modeframe::AskToSave([this] { return SavePage(false); });
}

// ---- pictures ----

void CMainFramePage::CurrentPictureChanged()
{
    PictureChanged(pages.GetCurrentIndex());
}

void CMainFramePage::PictureChanged(int index)
{
    pages.FitPictureToSlot(index, true);
    pages.QueuePicture(index);
    RefreshImageBar();
    DropSourceThumbnail(index);
}

void CMainFramePage::OnAddPicture()
{
    std::vector<std::wstring> paths;
    if (!ChoosePictureFiles(this, L"Add Picture", paths))
        return;
    const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    for (UINT id : {SRCLV_CMD_CLEAR_ALL, SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME})
        EnableSourceButton(id, true);
    modified = 1;
    AddFiles(paths, true);
    ::SetCursor(before);
}

void CMainFramePage::FlipCurrent(bool horizontal)
{
    CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    // Without slots nothing selected (or the background) names no picture: nothing flips.
    if (!layer || (view.HasNoTemplate() && view.doc.layers.currentId < 1))
        return;
    CZVImage& crop = imageBar.m_wndShots.GetPicture();
    // A picture of the page, a slot's or a free one's, turns where the page keeps it, in the crop
    // control, and is cut again by its frame: every later render of it (a crop, Clear frame, a
    // hand-back, a new layout) and every hand-over has it turned. Only its own layer is rendered
    // anew; a free one keeps its place, size, turn and border.
    const int picture = view.SelectedPictureIndex();
    const bool freePicture = layer->type == LAYER_IMAGE && picture >= 0;
    if (freePicture && picture != pages.GetCurrentIndex()) {
        pages.SetCurrentIndex(picture);
        RefreshImageBar();
    }
    if (view.doc.layers.currentType == 4 || freePicture) {
        // The pixels turned are the current picture's, never what the crop control still shows
        // of another (a swap whose render is not in yet moved the pictures under it).
        if (!imageBar.m_wndShots.ShowsSource(pages.GetCurrentImage().get()))
            RefreshImageBar();
        if (!imageBar.m_wndShots.ShowsSource(pages.GetCurrentImage().get()) || !crop.IsValid() ||
            !(horizontal ? crop.Mirror() : crop.Flip()))
            return;
        if (!pages.SetCurrentImage(crop, false)) {
            // The page kept its picture: so does the control.
            if (horizontal)
                crop.Mirror();
            else
                crop.Flip();
            return;
        }
        modified = 1;
        // The control shows the flipped picture now, and its next crop goes there: the one it
        // named is no longer the page's, though the list may hold it a while yet.
        imageBar.m_wndShots.SetSource(pages.GetCurrentImage());
        imageBar.m_wndShots.Invalidate(FALSE);
        pages.SetCurrentFrame(imageBar.m_wndShots.GetFrame());
        pages.QueuePicture(pages.GetCurrentIndex());
        DropSourceThumbnail(pages.GetCurrentIndex());
        return;
    }
    if (horizontal)
        layer->FlipHorizontal();
    else
        layer->FlipVertical();
    modified = 1;
    view.RequestRefresh();
}

// ---- the clipboard ----

int CMainFramePage::ChosenPictureWithoutLayer()
{
    // Chosen in the list with no layer selected on the page: a picture beyond the layout's slots,
    // or one whose layer is not in yet. The page's background is never what the user chose.
    const int index = pages.GetCurrentIndex();
    if (view.doc.layers.currentId >= 1 || index < 0 || index >= pages.GetPictureCount() || !pages.CurrentHasPicture() ||
        view.LayerOfPicture(index) >= 0)
        return -1;
    return index;
}

void CMainFramePage::CopyCurrent()
{
    if (view.IsSlotLayerSelected() || ChosenPictureWithoutLayer() >= 0) {
        if (!pages.CopyCurrentToClipboard(m_hWnd))
            TellPageClipboardFailure(this);
        return;
    }
    view.CopyLayerToClipboard();
}

void CMainFramePage::CutCurrent()
{
    // Nothing leaves the page before it is on the clipboard.
    if (view.IsSlotLayerSelected()) {
        if (!pages.CopyCurrentToClipboard(m_hWnd)) {
            TellPageClipboardFailure(this);
            return;
        }
        if (pages.ResetCurrentToPlaceholder()) {
            modified = 1;
            CurrentPictureChanged();
        }
        return;
    }
    if (const int chosen = ChosenPictureWithoutLayer(); chosen >= 0) {
        // A picture with no layer selected leaves as the list's delete takes it, once it is on
        // the clipboard.
        if (!pages.CopyCurrentToClipboard(m_hWnd)) {
            TellPageClipboardFailure(this);
            return;
        }
        DeletePictureWithoutLayer(chosen);
        return;
    }
    const int kind = view.doc.layers.currentType;
    const int selected = view.doc.layers.currentId;
    const CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    if (layer && layer->type == LAYER_SLOT_PICTURE && !view.HasNoTemplate() && view.GetViewPageKind() != PAGE_FREE_SCENE) {
        // A slot of a layout holding more pictures than slots: its picture leaves as Delete
        // takes it, the later ones moving up, once it is on the clipboard.
        const int index = view.SelectedPictureIndex();
        if (index < 0)
            return;
        pages.SetCurrentIndex(index);
        if (!pages.CopyCurrentToClipboard(m_hWnd)) {
            TellPageClipboardFailure(this);
            return;
        }
        modified = 1;
        RemoveFromLayout(index);
        ShowSelectedPicture();
        RefreshSourceList();
        return;
    }
    // A locked layer stays whole: nothing goes to the clipboard, nothing leaves.
    if (selected < 1 || view.RefuseLocked() || !view.CopyLayerToClipboard())
        return;
    // The layer goes with the free picture it shows; a text or a material alone.
    const int picture = view.SelectedPictureIndex();
    if (!view.DeleteLayerKeepSlots())
        return;
    modified = 1;
    if (kind != 2 && kind != 6) {
        DisableSourceButtonsWhenEmpty();
        if (picture >= 0)
            DropSourceThumbnail(picture);
    }
    ShowSelectedPicture();
    RefreshSourceList();
}

void CMainFramePage::PasteFromClipboard()
{
    if (!view.HasNoTemplate()) {
        const int current = pages.GetCurrentIndex();
        if (current < 0 || current >= pages.GetPictureCount()) {
            // No picture chosen yet: the paste fills an empty slot, as a drop does.
            const int target = view.EmptySlotTarget();
            if (target < 0)
                return;
            pages.SetCurrentIndex(target);
            if (target < view.GetSlotCount()) {
                view.SetSelectedLayer(target + 1);
                view.SetCurrentLayerKind(LAYER_SLOT_PICTURE);
            }
        }
        if (pages.PasteIntoCurrent(m_hWnd)) {
            modified = 1;
            CurrentPictureChanged();
        }
        return;
    }
    // A page without slots takes the picture as one more of its own, on its pictures' top.
    const std::vector<std::shared_ptr<const CKQImageFile>> before = BeginAdding();
    const bool pasted = pages.PasteAsPictures(m_hWnd);
    if (pasted) {
        modified = 1;
        pages.SyncWithTemplate();
        if (pageKind == PAGE_FREE_SCENE) {
            EnableSourceButton(SRCLV_CMD_SHADOW, true);
            EnableSourceButton(SRCLV_CMD_OUTLINE, true);
        }
    }
    // What a pass left undone is rendered again, a paste or none.
    QueueAdded(before);
    RefreshSourceList();
}

// ---- the background ----

bool CMainFramePage::OpenBackground(const std::wstring& path)
{
    CZVImage picture;
    if (!picture.LoadFile(path.c_str()) || !picture.IsValid())
        return false;
    const SIZE page = view.GetCanvasSize();
    if (page.cx > 0 && page.cy > 0 && (long(picture.GetWidth()) != page.cx || long(picture.GetHeight()) != page.cy))
        picture.Zoom(page.cx, page.cy);
    if (!view.UseBackgroundPicture(picture))
        return false;
    modified = 1;
    return true;
}

void CMainFramePage::SetBackgroundColour(uint32_t argb)
{
    const SIZE page = view.GetCanvasSize();
    view.CreateBackgroundImage(argb, page.cx, page.cy);
    view.ApplyBackgroundImage();
    modified = 1;
}
