// CMainFrameSplit: creation, texts, activation, pictures in, the export, the hand-overs and
// closing. The command map and the enable rules are in MainFrameSplitCommands.cpp.
#include "MainFrameSplit.h"
#include <algorithm>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include "DlgSaveChanges.h"
#include "DlgSplitExport.h"
#include "EditorHost.h"
#include "KQPPopupWindow.h"
#include "ModeApp.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "OpenerCodes.h"
#include "OpenTimes.h"
#include "PictureReadAhead.h"
#include "RunOnWorkers.h"
#include "SplitBarIds.h"
#include "SplitFrameIds.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

namespace {

const UINT kRibbonId = 59398;
const DWORD kSplitViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// The caption's buttons and their images in the caption strip.
struct CaptionButton {
    UINT id;
    const wchar_t* text;
    int image;
};
const CaptionButton kCaptionButtons[] = {
    {ID_SPLIT_CAPTION_MENU, L"Menu", 0},
    {ID_SPLIT_TO_PAGE, L"Page", 4},
    {ID_SPLIT_TO_EDITOR, L"Editor", 3},
    {ID_SPLIT_CAPTION_SKIN, L"Skin", 2},
};

// The status bar's buttons before the zoom: Cancel (shown while an export runs), then the kit's.
const StatusPaneDef kStatusButtons[] = {
    {ID_SPLIT_EXPORT_CANCEL, L"Cancel", 0, nullptr, L"Cancel"},
    {ID_STATUS_CLIPBOARD, L"Copy to clipboard", IDI_STATUS_CLIPBOARD, nullptr, L"Copy to clipboard"},
    {ID_STATUS_EMAIL, L"Email", IDI_STATUS_EMAIL, nullptr, L"Email"},
    {ID_STATUS_PRINT, L"Print", IDI_STATUS_PRINT, nullptr, L"Print Preview"},
};

// Menu 554: main menu items by command, the "Window" sub-menu by position.
struct MenuText {
    UINT id;
    const wchar_t* text;
};
const MenuText kSplitMenuTexts[] = {
    {ID_SPLIT_TO_EDITOR, L"Editor"},          {ID_SPLIT_TO_PAGE, L"Page"},
    {ID_SPLIT_SHOW_SETTINGS, L"Split bar"},   {ID_SPLIT_SHOW_PREVIEW, L"Preview bar"},
    {ID_SPLIT_SHOW_LIST, L"File list bar"},   {ID_APP_EXIT, L"Exit"},
};

} // namespace

SplitPieces CutPieces(CZVImage& picture, float pieceWidth, float pieceHeight)
{
    SplitPieces cut;
    if (!picture.IsValid())
        return cut;
    const int width = static_cast<int>(picture.GetWidth()), height = static_cast<int>(picture.GetHeight());
    // The export's own rule: whole pixels, at least one, and a last piece of half a size counts.
    cut.cell = SIZE{std::max(1, static_cast<int>(pieceWidth)), std::max(1, static_cast<int>(pieceHeight))};
    const SplitPieceCount count = CountPieces(width, height, cut.cell.cx, cut.cell.cy);
    if (count.down < 1 || count.across < 1)
        return cut;
    cut.rows = count.down;
    cut.columns = count.across;
    // Writing the pieces' fresh memory is most of the cost: a few threads share it.
    std::vector<CZVImage> pieces(static_cast<size_t>(cut.rows) * cut.columns);
    std::vector<char> made(pieces.size(), 0);
    RunOnWorkers(pieces.size(), 4, [&](size_t i) {
        const long row = static_cast<long>(i) / cut.columns, column = static_cast<long>(i) % cut.columns;
        made[i] = picture.CropImage(cut.cell.cx, cut.cell.cy, row, column, &pieces[i]);
    });
    cut.pieces.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        if (made[i])
            cut.pieces.push_back(std::move(pieces[i]));
    return cut;
}

IMPLEMENT_DYNAMIC(CMainFrameSplit, CModeFrame)

CMainFrameSplit::CMainFrameSplit() : CModeFrame(ModeKind::Split, kCaptureToSplit), exporter(*this)
{
    SetView(&view);
    view.SetHost(this);
    splitBar.SetView(&view);
    splitBar.SetHost(this);
    listBar.SetHost(this);
    mainMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_SPLIT_MENU));
}

CMainFrameSplit::~CMainFrameSplit()
{
    if (mainMenu)
        ::DestroyMenu(mainMenu);
}

// ---- creation ----

int CMainFrameSplit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CModeFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (IModeApp* app = GetModeApp(); app && app->AppIcon())
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app->AppIcon()));
    // The effect, rotate and flip dialogs shared by the modes find the split view through this.
    RegisterToolHostFrame(RUNTIME_CLASS(CMainFrameSplit), ToolHostKind::Splitter,
                          [](CWnd* frame) -> CPicEditView* { return &static_cast<CMainFrameSplit*>(frame)->view; });
    if (!ribbon.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kRibbonId))
        return -1;
    CBCGPToolBarImages captionImages;
    captionImages.SetImageSize(CSize(24, 24));
    captionImages.Load(IDB_SPLIT_CAPTION);
    for (const CaptionButton& b : kCaptionButtons) {
        HICON icon = captionImages.ExtractIcon(b.image);
        if (icon)
            m_icons.push_back(icon);
        const CString text = TranslateString(b.text);
        if (!ribbon.AddCaptionButton(text, text, b.id, icon))
            return -1;
    }
    if (!view.CreateEx(0, nullptr, L"", kSplitViewStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return -1;
    if (!CreateBars() || !CreateSplitStatusBar())
        return -1;
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_SPLIT_TOOLBAR));
    UpdateTexts();
    RecalcLayout();
    zoom.Sync(&view);
    return 0;
}

BOOL CMainFrameSplit::CreateBars()
{
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                          CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !toolBar.LoadToolBar(IDR_SPLIT_TOOLBAR, IDB_SPLIT_TOOLBAR, 0, TRUE, 0, 0, IDB_SPLIT_TOOLBAR))
        return FALSE;
    if (!splitBar.Create(L"Split bar", this, FALSE, IDD_SPLIT_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_SPLIT_SETTINGS_BAR))
        return FALSE;
    // The panes as wide at the display's scale as 260 pixels at 96 dpi.
    const int side = static_cast<int>(260 * std::max(1.0, globalData.GetRibbonImageScale()));
    if (!previewBar.Create(L"Image", this, CRect(0, 0, side, side), TRUE, ID_SPLIT_PREVIEW_BAR,
                           WS_CHILD | WS_VISIBLE | CBRS_RIGHT | CBRS_FLOAT_MULTI))
        return FALSE;
    if (!listBar.Create(L"File list", this, CRect(0, 0, side, side), TRUE, ID_SPLIT_LIST_BAR,
                        WS_CHILD | WS_VISIBLE | CBRS_RIGHT | CBRS_FLOAT_MULTI))
        return FALSE;
    toolBar.EnableDocking(CBRS_ALIGN_ANY);
    splitBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    previewBar.EnableDocking(CBRS_ALIGN_ANY);
    listBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&toolBar);
    DockControlBar(&splitBar);
    DockControlBar(&previewBar, AFX_IDW_DOCKBAR_RIGHT);
    listBar.AttachToTabWnd(&previewBar, BCGP_DM_STANDARD, FALSE);
    // The preview tab stays in front.
    if (CBCGPTabbedControlBar* tabs = previewBar.GetParentTabbedBar())
        tabs->SetActiveTab(0);
    return TRUE;
}

BOOL CMainFrameSplit::CreateSplitStatusBar()
{
    if (!modeframe::CreateStatusBar(statusBar, this, kStatusButtons, std::size(kStatusButtons), m_icons, zoom))
        return FALSE;
    if (CBCGPBaseRibbonElement* cancel = statusBar.FindElement(ID_SPLIT_EXPORT_CANCEL))
        cancel->SetVisible(FALSE);
    return TRUE;
}

void CMainFrameSplit::ApplySkin()
{
    if (view.m_hWnd)
        view.Invalidate(FALSE);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CMainFrameSplit::UpdateTexts()
{
    splitBar.UpdateTexts();
    // The info pane holds the export's longest words whole, in the language shown.
    if (auto* info = DYNAMIC_DOWNCAST(CBCGPRibbonStatusBarPane, statusBar.FindElement(ID_STATUS_INFO))) {
        CString widest;
        widest.Format(TranslateString(L"Export cancelled: %d files were written."), 99999);
        info->SetAlmostLargeText(widest);
    }
    modeframe::UpdateStatusTips(statusBar, kStatusButtons, std::size(kStatusButtons));
    previewBar.SetWindowText(TranslateString(L"Image"));
    listBar.SetWindowText(TranslateString(L"File list"));
    listBar.UpdateTexts();
    toolBar.SetWindowText(TranslateString(L"Toolbar"));
    splitBar.SetWindowText(TranslateString(L"Split bar"));
    // Open and Export show their words beside their pictures.
    for (int i = 0; i < toolBar.GetCount(); ++i) {
        const UINT id = toolBar.GetItemID(i);
        if (id == ID_SPLIT_OPEN || id == ID_SPLIT_EXPORT)
            toolBar.SetToolBarBtnText(i, TranslateString(id == ID_SPLIT_OPEN ? L"Open" : L"Export your pictures"), TRUE, TRUE);
    }
    toolBar.AdjustLayout();
    if (mainMenu) {
        for (const MenuText& m : kSplitMenuTexts)
            ::ModifyMenuW(mainMenu, m.id, MF_BYCOMMAND | MF_STRING, m.id, TranslateString(m.text));
        CString print = TranslateString(L"Print");
        print += L"...";
        ::ModifyMenuW(mainMenu, ID_FILE_PRINT_PICTURE, MF_BYCOMMAND | MF_STRING, ID_FILE_PRINT_PICTURE, print);
        HMENU popup = ::GetSubMenu(mainMenu, 0);
        for (int i = 0; popup && i < ::GetMenuItemCount(popup); ++i)
            if (HMENU window = ::GetSubMenu(popup, i))
                ::ModifyMenuW(popup, i, MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(window),
                              TranslateString(L"Window"));
    }
    for (const CaptionButton& b : kCaptionButtons)
        if (CBCGPBaseRibbonElement* button = ribbon.FindByID(b.id)) {
            button->SetText(TranslateString(b.text));
            button->SetToolTipText(TranslateString(b.text));
        }
    struct PaneText {
        UINT id;
        const wchar_t* text;
    };
    const PaneText panes[] = {{ID_SPLIT_EXPORT_CANCEL, L"Cancel"}, {ID_STATUS_CLIPBOARD, L"Copy to clipboard"},
                              {ID_STATUS_EMAIL, L"Email"},         {ID_STATUS_PRINT, L"Print"},
                              {ID_STATUS_READY, L"Ready"}};
    for (const PaneText& p : panes)
        if (CBCGPBaseRibbonElement* pane = statusBar.FindElement(p.id))
            pane->SetText(TranslateString(p.text));
    SetModeTitle(TranslateString(view.IsSplitMode() || splitBar.m_splitMode ? L"Split" : L"Crop"));
    ribbon.RecalcLayout();
    statusBar.RecalcLayout();
    if (m_hWnd)
        RecalcLayout();
}

void CMainFrameSplit::SetModeTitle(const wchar_t* title)
{
    SetModeCaption(title);
    if (ribbon.m_hWnd)
        ribbon.RedrawWindow();
}

void CMainFrameSplit::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CModeFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        ActivateMode(L"Split Settings");
}

void CMainFrameSplit::OnModeClosed()
{
    if (IModeApp* app = GetModeApp())
        app->FrameClosed(ModeKind::Split, this);
}

BOOL CMainFrameSplit::GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text)
{
    // Export keeps its own words, not the editor's "Save".
    static const modeframe::ToolTip own[] = {{ID_SPLIT_TO_PAGE, L"Split the picture to page"},
                                             {ID_SPLIT_TO_EDITOR, L"Modify picture"},
                                             {ID_SPLIT_OPEN, L"Add picture"},
                                             {ID_SPLIT_EXPORT, L"Export your pictures"}};
    return OwnToolTip(own, button, text);
}

BOOL CMainFrameSplit::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A zoom only shows the picture and a hand-over of the pieces only reads it; every other
    // command may change it or its history.
    const bool readsOnly = ZoomControls::IsZoomCommand(nID) || nID == ID_SPLIT_TO_COMBINE || nID == ID_SPLIT_TO_PAGE;
    if (nCode == CN_COMMAND && !pHandlerInfo && !readsOnly)
        view.doc.SettleUndoStart();
    return CModeFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- pictures in ----

void CMainFrameSplit::PictureShown(bool splitLayout)
{
    open_times::Scope timed("split-layout");
    ++shownSerial;
    splitBar.SetPictureSize(view.doc.docWidth, view.doc.docHeight);
    if (splitLayout) {
        if (!splitBar.m_splitMode)
            splitBar.EnterSplitMode();
        splitBar.ShowSplitLayout();
        splitBar.ApplySplit();
    } else {
        splitBar.ShowCropLayout();
    }
    previewBar.Reset();
    // A crop layout without a rectangle shows what the export saves, with no note at opening.
    if (view.IsSplitMode() || view.HasCropRect())
        view.UpdatePreview();
    else
        view.PreviewCropMargins();
    zoom.Sync(&view);
    listBar.FollowShown();
}

bool CMainFrameSplit::OpenPicture(const wchar_t* path)
{
    return OpenReadPicture(path, nullptr);
}

bool CMainFrameSplit::OpenReadPicture(const wchar_t* path, std::unique_ptr<ReadPicture> read)
{
    return OpenFile(path, std::move(read), 0);
}

bool CMainFrameSplit::OpenGivenFiles(const std::vector<std::wstring>& files, std::unique_ptr<ReadPicture> read)
{
    return !files.empty() && ListAndOpen(files, 0, std::move(read));
}

void CMainFrameSplit::OpenChosenFiles(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    if (exporting) {
        // The picture on screen is being exported: the files wait in the list.
        for (const std::wstring& path : paths)
            listBar.AddFile(path.c_str());
        return;
    }
    if (!LetChangedPictureGo())
        return;
    exported = 0;
    if (IModeApp* app = GetModeApp()) {
        const size_t slash = paths.back().find_last_of(L'\\');
        if (slash != std::wstring::npos && slash > 0)
            app->PictureFolder() = paths.back().substr(0, slash).c_str();
    }
    ListAndOpen(paths, paths.size() - 1, nullptr);
}

bool CMainFrameSplit::OpenDroppedFiles(const std::vector<std::wstring>& paths)
{
    // Files dropped on the picture are opened as files chosen with Open.
    OpenChosenFiles(paths);
    return true;
}

void CMainFrameSplit::AddChosenFiles(const std::vector<std::wstring>& paths)
{
    // Beside a picture on screen the files are listed, the picture stays; one that does not
    // read is named at once.
    if (!HasPicture() || exporting) {
        OpenChosenFiles(paths);
        return;
    }
    for (const std::wstring& path : paths)
        listBar.AddFile(path.c_str());
    TellUnreadable(paths, std::wstring(), true);
}

void CMainFrameSplit::TellUnreadable(const std::vector<std::wstring>& paths, const std::wstring& shown, bool shownRead)
{
    // A small decode reads a whole file (a photo's entropy data to its end) in a fraction of
    // the time; the one shown was read already.
    const auto sameFile = [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; };
    std::vector<char> readable(paths.size(), 1);
    RunOnWorkers(paths.size(), 4, [&](size_t i) {
        if (!shown.empty() && sameFile(paths[i], shown))
            return;
        CZVImage picture;
        picture.SetShrinkOnLoad(64, 64);
        readable[i] = picture.LoadFile(paths[i].c_str()) && picture.IsValid();
    });
    std::vector<std::wstring> unread;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!shown.empty() && sameFile(paths[i], shown) ? !shownRead : !readable[i])
            unread.push_back(paths[i]);
    TellNotLoaded(unread);
}

bool CMainFrameSplit::ListAndOpen(const std::vector<std::wstring>& paths, size_t shown, std::unique_ptr<ReadPicture> read)
{
    if (shown >= paths.size())
        return false;
    SplitRowKey shownKey = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const SplitRowKey row = listBar.AddFile(paths[i].c_str());
        if (i == shown)
            shownKey = row;
    }
    std::vector<std::wstring> held;
    m_heldNotLoaded = &held;
    const bool opened = OpenFile(paths[shown].c_str(), std::move(read), shownKey);
    m_heldNotLoaded = nullptr;
    // The other files are read now, once the one shown is on screen, not when their rows are
    // clicked or exported: the user hears at once of every one that does not read.
    TellUnreadable(paths, paths[shown], held.empty());
    return opened;
}

bool CMainFrameSplit::OpenFile(const wchar_t* path, std::unique_ptr<ReadPicture> read, SplitRowKey row)
{
    if (!path || !*path || !view.m_hWnd)
        return false;
    const double start = open_times::Enabled() ? open_times::NowMs() : 0;
    // "Reset image" opens the picture on screen again: it stays the one its row stands for.
    const bool again = !row && !view.pictureOrigin.IsEmpty() && view.pictureOrigin.CompareNoCase(path) == 0;
    bool opened = false;
    {
        open_times::Scope timed("split-open");
        opened = view.OpenPicture(path, std::move(read)) != FALSE;
    }
    if (opened && !again)
        shownRow = row;
    // A picture that does not open keeps the one shown; its layout and preview are renewed all
    // the same.
    PictureShown(splitBar.m_splitMode != 0);
    // The benchmarks' mark: the picture is in, laid out and previewed.
    if (opened && open_times::Enabled())
        open_times::Record("split-shown", 1, start);
    return opened;
}

bool CMainFrameSplit::SetImage(const CZVImage& image)
{
    if (!view.m_hWnd || !image.IsValid() || !view.SetImage(image))
        return false;
    PictureShown(true);
    return true;
}

void CMainFrameSplit::ShowListedPicture(SplitRowKey row)
{
    const std::wstring path = listBar.PathOf(row);
    if (!path.empty() && !exporting && LetChangedPictureGo()) {
        if (view.OpenPicture(path.c_str()))
            shownRow = row;
        PictureShown(view.IsSplitMode());
    }
    listBar.FollowShown();
}

bool CMainFrameSplit::LetChangedPictureGo()
{
    // A changed picture is asked about before another takes its place, as the editor asks:
    // Yes exports it first, Cancel (or a failed export) keeps it on screen.
    return !HasPicture() || !view.IsModified() || modeframe::AskToSave([this] { return ExportShown(true); });
}

std::wstring CMainFrameSplit::ExportStamp()
{
    std::wstringstream stamp;
    const CropMargins& m = view.margins;
    stamp << shownSerial << L'|' << view.doc.history.GetChangeCount() << L'|' << view.IsModified() << L'|'
          << view.pictureOrigin.GetString() << L'|' << view.doc.docWidth << L'x' << view.doc.docHeight << L'|'
          << view.IsSplitMode() << L'|' << splitBar.m_rows << L'x' << splitBar.m_columns << L'|'
          << view.doc.gridCellWidth << L'x' << view.doc.gridCellHeight << L'|' << m.left << L',' << m.top << L','
          << m.right << L',' << m.bottom << L'|' << view.croppedAfterMargins;
    return stamp.str();
}

bool CMainFrameSplit::ExportShown(bool shownOnly)
{
    if (!HasPicture() || exporting)
        return false;
    splitBar.SettleTyping();
    // A drawn rectangle is the crop the user means: it applies once the export goes ahead, so
    // that a cancelled export leaves the picture as it was.
    if (!view.IsSplitMode() && view.HasCropRect())
        return SavePieces([this] { view.ApplyCrop(); }, shownOnly);
    return SavePieces(nullptr, shownOnly);
}

void CMainFrameSplit::EnterCropMode()
{
    splitBar.EnterCropMode();
}

bool CMainFrameSplit::AcceptHandOver()
{
    // A picture handed in takes the place of the one shown: asked about as every other one.
    return LetChangedPictureGo();
}

bool CMainFrameSplit::TakeHandedOver(const CZVImage* picture)
{
    // The giver still has the picture: it comes in unchanged.
    const bool took = !picture || ShowHandedPicture(*picture);
    if (took && picture) {
        exported = 0;
        view.modified = 0;
    }
    ComeToFront();
    return took;
}

bool CMainFrameSplit::TakeNewPicture(const CZVImage* picture)
{
    // A capture is nowhere else: unsaved until its pieces or crop are exported.
    if (!TakeHandedOver(picture))
        return false;
    if (picture)
        view.modified = 1;
    return true;
}

void CMainFrameSplit::TakeHandedBack(const CZVImage& picture)
{
    // Unsaved when it left so or comes back changed. The picture this frame handed out keeps
    // the file it came from, whose rows in the file list now stand for it as shown.
    CZVImage before;
    const bool had = modeframe::FlattenedPicture(view, before);
    const bool unsaved = view.IsModified() || !had || !modeframe::SamePicture(before, picture);
    // The splitter stays in the mode it was in: a crop goes on in Crop, and Reset still reopens
    // the file.
    const CStringW origin = view.pictureOrigin;
    const bool split = view.IsSplitMode();
    if (!view.m_hWnd || !picture.IsValid() || !view.SetImage(picture))
        return;
    view.pictureOrigin = origin;
    PictureShown(split);
    view.modified = unsaved ? 1 : 0;
    if (unsaved)
        exported = 0;
}

bool CMainFrameSplit::ShowHandedPicture(const CZVImage& picture)
{
    if (!SetImage(picture))
        return false;
    // The picture handed in is none of the listed files: every row keeps its file and is cut
    // from it, and no row is highlighted while this picture is on screen.
    shownRow = 0;
    listBar.FollowShown();
    return true;
}

// ---- the view's host ----

SIZE CMainFrameSplit::GetCropSize()
{
    return SIZE{static_cast<LONG>(splitBar.m_cropWidth), static_cast<LONG>(splitBar.m_cropHeight)};
}

void CMainFrameSplit::SetCropSize(int width, int height)
{
    splitBar.SetCropSize(width, height);
}

void CMainFrameSplit::SetPictureSize(int width, int height)
{
    splitBar.SetPictureSize(width, height);
}

void CMainFrameSplit::EnterCropLayout()
{
    splitBar.EnterCropMode();
}

void CMainFrameSplit::SetPreview(const CZVImage& picture)
{
    previewBar.SetPicture(picture);
}

void CMainFrameSplit::SetStatusText(UINT element, const wchar_t* text)
{
    modeframe::SetStatusText(statusBar, element, text);
}

void CMainFrameSplit::ShowNote(const wchar_t* text)
{
    PopupNotifyWnd(text, 2, nullptr, nullptr);
}

void CMainFrameSplit::TellNotLoaded(const wchar_t* path)
{
    if (m_heldNotLoaded) {
        m_heldNotLoaded->push_back(path ? path : L"");
        return;
    }
    TellNotLoaded(std::vector<std::wstring>{path ? path : L""});
}

void CMainFrameSplit::TellNotLoaded(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    // The commands show what they can do while the box waits: no idle pass runs under it.
    if (m_hWnd) {
        SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    modeframe::TellNotLoaded(paths);
}

bool CMainFrameSplit::IsActiveFrame()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd == this;
}

// ---- the export ----

bool CMainFrameSplit::SavePieces(const std::function<void()>& accepted, bool shownOnly)
{
    CLayerInfo* base = view.doc.layers.GetLayer(0);
    if (exporting || !HasPicture() || !base || !base->displayed.IsValid())
        return false;
    splitBar.SettleTyping();
    const std::wstring shownPath = view.pictureOrigin.GetString();
    if (listBar.m_wndList.m_hWnd && listBar.m_wndList.GetItemCount() == 0 && !shownPath.empty()) {
        shownRow = listBar.AddFile(shownPath.c_str());
        listBar.FollowShown();
    }
    writtenFiles.clear();
    CDlgSplitExport dialog(this);
    dialog.m_sourcePath = shownPath;
    if ((runExportDialog ? runExportDialog(dialog) : dialog.DoModal()) != IDOK)
        return false;
    if (accepted) {
        accepted();
        base = view.doc.layers.GetLayer(0);
        if (!base || !base->displayed.IsValid())
            return false;
    }
    // The export cuts a copy: the shown picture may change while it runs.
    CZVImage shown(base->displayed);
    SplitExportSource source;
    source.shown = &shown;
    source.shownPath = shownPath;
    source.splitMode = view.IsSplitMode();
    source.rows = splitBar.m_rows;
    source.columns = splitBar.m_columns;
    source.pieceWidth = view.doc.gridCellWidth;
    source.pieceHeight = view.doc.gridCellHeight;
    source.margins = view.margins;
    source.shownCropped = view.croppedAfterMargins;
    if (!shownOnly)
        source.listed = listBar.Files();
    // A changed picture is written even when its row was taken off the list: the question
    // before a close or another picture asks about it.
    source.shownChanged = view.IsModified();
    source.shownWanted = exportForMail;

    // The window stays live while the files are written: Progress lets the messages through,
    // and the Cancel pane stops the export after the files under way.
    exporting = true;
    m_cancelExport = false;
    // The Cancel pane shows only while an export runs; no idle update comes meanwhile, so the
    // status bar is brought up to date here: Cancel live, the picture's buttons off.
    CBCGPBaseRibbonElement* cancel = statusBar.FindElement(ID_SPLIT_EXPORT_CANCEL);
    if (cancel)
        cancel->SetVisible(TRUE);
    statusBar.OnUpdateCmdUI(this, TRUE);
    statusBar.RecalcLayout();
    // Disabling the window with the keys leaves the keys nowhere: they go back where they were.
    const HWND hadKeys = ::GetFocus();
    for (CWnd* busy : std::initializer_list<CWnd*>{&view, &splitBar, &listBar, &toolBar})
        if (busy->m_hWnd)
            busy->EnableWindow(FALSE);
    const SplitExportResult result = exporter.Export(source, dialog.Options());
    for (CWnd* busy : std::initializer_list<CWnd*>{&view, &splitBar, &listBar, &toolBar})
        if (busy->m_hWnd)
            busy->EnableWindow(TRUE);
    if (m_hWnd && ::GetActiveWindow() == m_hWnd && (!::GetFocus() || ::GetFocus() == m_hWnd)) {
        if (hadKeys && ::IsWindow(hadKeys) && ::IsChild(m_hWnd, hadKeys) && ::IsWindowEnabled(hadKeys))
            ::SetFocus(hadKeys);
        else if (view.m_hWnd)
            view.SetFocus();
    }
    if (cancel)
        cancel->SetVisible(FALSE);
    exporting = false;
    statusBar.OnUpdateCmdUI(this, TRUE);
    statusBar.RecalcLayout();

    // An export stopped half way leaves part of a set: nothing of it is mailed.
    writtenFiles = result.cancelled ? std::vector<std::wstring>() : result.writtenCurrent;
    if (!result.written.empty())
        exported = 1;
    if (!result.writtenCurrent.empty()) {
        // What was changed is written now; the listed files alone leave the picture on screen
        // unsaved when it is none of them.
        view.modified = 0;
        view.doc.history.MarkSaved();
    }
    writtenStamp = writtenFiles.empty() ? std::wstring() : ExportStamp();
    const int count = static_cast<int>(result.written.size());
    CString done;
    if (count == 1)
        done = result.cancelled ? TranslateString(L"Export cancelled: 1 file was written.")
                                : TranslateString(L"1 file was written.");
    else if (result.cancelled)
        done.Format(TranslateString(L"Export cancelled: %d files were written."), count);
    else
        done.Format(TranslateString(L"%d files were written."), count);
    SetStatusText(ID_STATUS_INFO, done);
    const std::wstring failures = SplitFailureMessage(result);
    if (!failures.empty())
        BCGPMessageBox(failures.c_str(), MB_OK | MB_ICONWARNING);
    if (m_closeAfterExport) {
        m_closeAfterExport = false;
        PostMessage(WM_CLOSE);
    }
    // Done only when something was written and the changed picture is among it: the listed
    // files alone leave its changes unsaved.
    return !result.written.empty() && (!source.shownChanged || !result.writtenCurrent.empty());
}

SplitExportHost::Answer CMainFrameSplit::AskOverwrite(const std::wstring&, bool original, bool* dontAskAgain)
{
    CDlgSaveChanges dialog(this);
    // One Enter must not replace a photo with its crop: the question opens on the new name.
    if (original)
        dialog.m_choice = 1;
    if (dialog.DoModal() != IDOK)
        return kCancel;
    if (dontAskAgain)
        *dontAskAgain = dialog.m_dontAsk != FALSE;
    return dialog.m_choice == 0 ? kOverwrite : kNewName;
}

void CMainFrameSplit::OpenFolder(const std::wstring& folder)
{
    if (openFolder)
        openFolder(folder);
    else
        SplitExportHost::OpenFolder(folder);
}

bool CMainFrameSplit::Progress(int permille)
{
    CString text;
    text.Format(TranslateString(L"Exporting... %d%%"), permille / 10);
    SetStatusText(ID_STATUS_INFO, text);
    MSG msg;
    while (!m_cancelExport && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is ending: the export stops and the quit goes on after it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_cancelExport = true;
            break;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return !m_cancelExport;
}

void CMainFrameSplit::OnCancelExport()
{
    m_cancelExport = true;
}

// ---- hand-overs ----

bool CMainFrameSplit::HandPictureTo(ModeKind kind)
{
    CZVImage picture;
    if (exporting || !HasPicture() || !modeframe::FlattenedPicture(view, picture))
        return false;
    return HandOverTo(kind, &picture);
}

bool CMainFrameSplit::HandPiecesTo(ModeKind kind)
{
    CLayerInfo* base = view.doc.layers.GetLayer(0);
    if (exporting || !HasPicture() || !base)
        return false;
    CZVImage& picture = base->displayed;
    const float pieceWidth = view.doc.gridCellWidth, pieceHeight = view.doc.gridCellHeight;
    const SplitPieceCount count = CountPieces(int(picture.GetWidth()), int(picture.GetHeight()),
                                              std::max(1, int(pieceWidth)), std::max(1, int(pieceHeight)));
    IModeApp* app = GetModeApp();
    if (count.down < 1 || count.across < 1 || !app)
        return false;
    // A frame made for the pieces takes a while: they are cut meanwhile, and nothing changes the
    // picture (this frame hides and takes no command). A frame open already may ask first, with
    // this one still in use: the pieces are cut after.
    const auto policy = app->GetModeTarget(kind) ? std::launch::deferred : std::launch::async;
    std::future<SplitPieces> cutting = std::async(policy, [&picture, pieceWidth, pieceHeight] {
        open_times::Scope timed("pieces-cut");
        return CutPieces(picture, pieceWidth, pieceHeight);
    });
    std::optional<open_times::Scope> timed(std::in_place, "hand-over-frame");
    IModeTarget* target = app->OpenForHandOver(ModeKind::Split, kind, this);
    timed.reset();
    SplitPieces cut = cutting.get();
    if (!target)
        return false;
    // A mode that takes no piece (or pieces that could not be made) leaves the user here, with
    // the picture.
    auto* pieces = dynamic_cast<IPiecesTarget*>(target);
    if (cut.pieces.empty() || !pieces || !pieces->TakePieces(cut.pieces, cut.rows, cut.columns, cut.cell)) {
        ShowWindow(SW_SHOW);
        return false;
    }
    return true;
}

void CMainFrameSplit::ExportToCombine()
{
    splitBar.SettleTyping();
    HandPiecesTo(ModeKind::Combine);
}

// ---- closing ----

bool CMainFrameSplit::AskSaveBeforeClose()
{
    // A change not yet exported is the work a close would lose, whoever opened the frame; one
    // the start page opened asks as well about a picture nothing was exported from.
    if (IsClosing() || !HasPicture() || !AsksAboutWork(view.IsModified(), exported == 0))
        return true;
    // Only an export that wrote its files lets the frame go.
    return modeframe::AskToSave([this] { return ExportShown(); });
}

void CMainFrameSplit::OnClose()
{
    if (exporting) {
        // The export stops after the files under way, and the frame closes once it has.
        m_cancelExport = true;
        m_closeAfterExport = true;
        return;
    }
    if (!StartClose())
        return;
    // The frame that opened this one comes back as it was: no picture goes back.
    FinishClose(nullptr);
}
