// CMainFrameCombine: creation, texts, skin, activation, the pictures in, the hand-overs to and
// from the other modes, and closing. The message map and the commands are in
// MainFrameCombineCommands.cpp.
#include "MainFrameCombine.h"
#include "KQTabbedBar.h"
#include "OpenTimes.h"
#include <windowsx.h>
#include <algorithm>
#include <iterator>
#include <optional>
#include "CombineBarsIds.h"
#include "CombineFrameIds.h"
#include "EditorAppState.h"
#include "EditorRules.h"
#include "EditorUtils.h"
#include "KQPPopupWindow.h"
#include "KQSrcListView.h"
#include "ModeApp.h"
#include "MainFrameIds.h"
#include "MessageBox.h"
#include "OpenerCodes.h"
#include "SplitFrameIds.h"
#include "SplitListBar.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

namespace {

const UINT kCombineRibbonId = 59398;
const DWORD kCombineViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
const wchar_t kCombineSettingsSection[] = L"Combine Settings";

// The caption's buttons and their pictures in the caption strip (menu, (spare), skin, editor).
const CaptionButtonDef kCombineCaptionButtons[] = {
    {ID_COMBINE_CAPTION_MENU, 0, L"Menu"},
    {ID_COMBINE_TO_EDITOR, 3, L"Editor"},
    {ID_COMBINE_CAPTION_SKIN, 2, L"Skin"},
};

const StatusPaneDef kCombineStatusButtons[] = {
    {ID_STATUS_CLIPBOARD, L"Copy to clipboard", IDI_STATUS_CLIPBOARD, nullptr, L"Copy to clipboard"},
    {ID_STATUS_EMAIL, L"Email", IDI_STATUS_EMAIL, nullptr, L"Email"},
    {ID_STATUS_PRINT, L"Print", IDI_STATUS_PRINT, nullptr, L"Print Preview"},
};

// Menu texts by command; "..." follows the ones that open a dialog, then the item's keys.
struct CombineMenuText {
    UINT id;
    const wchar_t* text;
    bool dialog;
    DWORD keys = 0;   // a hot key: MAKELONG(key, HOTKEYF_...)
};
const CombineMenuText kCombineMainMenuTexts[] = {
    {ID_COMBINE_TO_EDITOR, L"Editor", false},       {ID_COMBINE_SHOW_LIST, L"Image List View", false},
    {ID_COMBINE_SHOW_IMAGE, L"Image Bar", false},   {ID_FILE_PRINT_PICTURE, L"Print", true, MAKELONG('P', HOTKEYF_CONTROL)},
    {ID_FILE_EMAIL, L"Email", false},               {ID_APP_EXIT, L"Exit", false},
};
const CombineMenuText kCombineBackgroundMenuTexts[] = {
    {ID_COMBINE_BACKGROUND_OPEN, L"Open", true},
    {ID_COMBINE_BACKGROUND_COLOR, L"Color", true},
    {ID_COMBINE_BACKGROUND_TRANSPARENT, L"Automatic transparency", false},
};

// The buttons that show their words beside their pictures.
const CombineMenuText kCombineToolBarTexts[] = {
    {ID_COMBINE_ADD_PICTURE, L"Add", false},
    {ID_COMBINE_SAVE, L"Save", false},
    {ID_COMBINE_SAVE_AS, L"Save as", false},
};

// The picture list's buttons the combiner has no use for.
const UINT kCombineHiddenListButtons[] = {SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME, SRCLV_CMD_RANDOM};

void SetCombineMenuTexts(HMENU menu, const CombineMenuText* texts, size_t count)
{
    for (size_t i = 0; menu && i < count; ++i) {
        CString text = TranslateString(texts[i].text);
        if (texts[i].dialog)
            text += L"...";
        if (texts[i].keys)
            text += CString(L"\t") + HotKeyToText(texts[i].keys).GetString();
        ::ModifyMenuW(menu, texts[i].id, MF_BYCOMMAND | MF_STRING, texts[i].id, text);
    }
}

CRect CombineWorkArea()
{
    CRect area(0, 0, 1024, 768);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace

std::wstring LastFolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return std::wstring();
    std::wstring folder = path.substr(0, slash);
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

IMPLEMENT_DYNAMIC(CMainFrameCombine, CModeFrame)

CMainFrameCombine::CMainFrameCombine() : CModeFrame(ModeKind::Combine, kStartPageToCombine)
{
    view.SetHost(this);
    model.SetOwner(this);
    basicBar.SetHost(this);
    advancedBar.SetHost(this);
    animationBar.SetHost(this);
    basicBar.AddPeer(&advancedBar);
    basicBar.AddPeer(&animationBar);
    advancedBar.AddPeer(&basicBar);
    advancedBar.AddPeer(&animationBar);
    sourceBar.SetHost(this);
    mainMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_COMBINE_MENU));
    if (mainMenu)
        backgroundMenu = ::GetSubMenu(mainMenu, 1);
}

CMainFrameCombine::~CMainFrameCombine()
{
    // The workers post to this frame: they end before it goes.
    model.CancelRendering();
    model.SetOwner(nullptr);
    if (mainMenu)
        ::DestroyMenu(mainMenu);
}

// ---- creation ----

int CMainFrameCombine::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CModeFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CRect work = CombineWorkArea();
    if (IModeApp* app = GetModeApp(); app && app->AppIcon())
        for (WPARAM size : {ICON_SMALL, ICON_BIG})
            SendMessage(WM_SETICON, size, reinterpret_cast<LPARAM>(app->AppIcon()));
    // The panels beside the page find this frame through its registered class; the shared
    // picture dialogs have no edit view here.
    RegisterToolHostFrame(RUNTIME_CLASS(CMainFrameCombine), ToolHostKind::Combiner,
                          [](CWnd*) -> CPicEditView* { return nullptr; });
    std::optional<open_times::Scope> timed(std::in_place, "combine-caption");
    if (!modeframe::CreateCaptionButtons(ribbon, this, kCombineRibbonId, kCombineCaptionButtons,
                                         std::size(kCombineCaptionButtons), m_icons, IDB_SPLIT_CAPTION))
        return -1;
    timed.emplace("combine-view");
    if (!view.CreateEx(0, nullptr, L"", kCombineViewStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return -1;
    timed.emplace("combine-bars");
    if (!CreateBars(work))
        return -1;
    for (UINT id : kCombineHiddenListButtons)
        listBar.m_wndList.ShowButton(id, false);
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_COMBINE_TOOLBAR));
    timed.emplace("combine-texts");
    UpdateTexts();
    timed.emplace("combine-recalc");
    RecalcLayout();
    // The empty grid shows its cells from the start; pictures on their way lay out their own,
    // and the source pane reads the disk's folders once they show.
    if (picturesFollow) {
        listBar.m_wndList.HoldRefresh(true);
        PostMessage(WM_COMBINE_FIRST_LAYOUT);
    } else {
        sourceBar.FillTree();
        basicBar.ApplyLayout();
    }
    timed.reset();
    modified = 0;
    return 0;
}

LRESULT CMainFrameCombine::OnFirstLayout(WPARAM, LPARAM)
{
    picturesFollow = false;
    if (basicBar.m_fullPasses == 0) {
        // The stored grid of a frame that was given nothing is no change either.
        const int32_t changed = modified;
        basicBar.ApplyLayout();
        modified = changed;
    }
    // Without a pass under way no render ends to show the folders.
    if (basicBar.m_fullPasses == 0)
        PassShown();
    return 0;
}

BOOL CMainFrameCombine::CreateBars(const CRect& work)
{
    const int side = std::max(330, work.Width() / 5);
    if (!sourceBar.Create(TranslateString(L"Source Pictures"), this, CRect(0, 0, side, 300), TRUE, ID_COMBINE_SOURCE_PANE,
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI))
        return FALSE;
    struct Bar {
        CZVDialogBar* bar;
        const wchar_t* caption;
        UINT dialog;
        UINT id;
    };
    const Bar bars[] = {{&basicBar, L"Basic", IDD_COMBINE_BAR, ID_COMBINE_BASIC_BAR},
                        {&advancedBar, L"Advanced", IDD_COMBINE_ADVANCED_BAR, ID_COMBINE_ADVANCED_BAR},
                        {&animationBar, L"Animation", IDD_COMBINE_ANIMATION_BAR, ID_COMBINE_ANIMATION_BAR}};
    // The bars take the frame's share of the screen, or their dialogs' width and a scroll bar's
    // where that is more (a larger display scale): their controls show whole, and where the
    // column is shorter than a dialog its bar scrolls them.
    int barSide = side;
    for (const Bar& b : bars) {
        if (!b.bar->Create(TranslateString(b.caption), this, FALSE, b.dialog, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, b.id))
            return FALSE;
        b.bar->EnableScrolling();
        CRect window, client;
        b.bar->GetWindowRect(&window);
        b.bar->GetClientRect(&client);
        barSide = std::max(barSide, int(b.bar->GetTemplateSize().cx + window.Width() - client.Width() +
                                        ::GetSystemMetrics(SM_CXVSCROLL)));
    }
    for (const Bar& b : bars)
        b.bar->SetDockedSize(CSize(barSide, 400));
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                          CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !toolBar.LoadToolBar(IDR_COMBINE_TOOLBAR, IDB_COMBINE_TOOLBAR_COLD, 0, TRUE, 0, 0, IDB_COMBINE_TOOLBAR))
        return FALSE;
    if (!modeframe::CreateStatusBar(statusBar, this, kCombineStatusButtons, std::size(kCombineStatusButtons), m_icons, zoom))
        return FALSE;
    if (!listBar.Create(TranslateString(L"Image List View"), this, CRect(0, 0, 260, 185), FALSE, ID_COMBINE_LIST_PANE,
                        WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_FLOAT_MULTI))
        return FALSE;
    if (!imageBar.Create(TranslateString(L"Image"), this, CRect(0, 0, 300, work.Height() / 4), TRUE, ID_COMBINE_IMAGE_PANE,
                         WS_CHILD | WS_VISIBLE | CBRS_RIGHT | CBRS_FLOAT_MULTI))
        return FALSE;
    CString standard;
    standard.LoadString(IDS_TOOLBAR_STANDARD);
    toolBar.SetWindowText(standard);

    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY);
    for (CBCGPBaseControlBar* bar : std::initializer_list<CBCGPBaseControlBar*>{&sourceBar, &toolBar, &basicBar, &advancedBar,
                                                                                 &animationBar, &imageBar, &listBar})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&sourceBar, AFX_IDW_DOCKBAR_LEFT);
    sourceBar.FloatCenter(0.8f);
    DockControlBar(&toolBar);
    DockControlBar(&basicBar, AFX_IDW_DOCKBAR_RIGHT);
    DockControlBar(&advancedBar, AFX_IDW_DOCKBAR_RIGHT);
    DockControlBar(&animationBar, AFX_IDW_DOCKBAR_RIGHT);
    // The three bars' tab group is the programs' own, tabs on top, however it comes about (made
    // here or rebuilt from a stored layout): the plain group puts its tabs at the bottom unless
    // some other pane group was made before in the process.
    for (CBCGPDockingControlBar* bar : std::initializer_list<CBCGPDockingControlBar*>{&basicBar, &advancedBar, &animationBar})
        bar->m_pTabbedControlBarRTC = RUNTIME_CLASS(CKQTabbedBar);
    advancedBar.AttachToTabWnd(&basicBar, BCGP_DM_STANDARD, FALSE);
    animationBar.AttachToTabWnd(&basicBar, BCGP_DM_STANDARD, FALSE);
    if (CBCGPTabbedControlBar* tabs = basicBar.GetParentTabbedBar()) {
        tabs->SetActiveTab(0);
        imageBar.DockToWindow(tabs, CBRS_ALIGN_BOTTOM);
    } else {
        DockControlBar(&imageBar, AFX_IDW_DOCKBAR_RIGHT);
    }
    imageBar.FloatCenter(0.5f);
    DockControlBar(&listBar, AFX_IDW_DOCKBAR_BOTTOM);
    return TRUE;
}

// ---- texts, skin, activation ----

void CMainFrameCombine::UpdateTexts()
{
    imageBar.SetWindowText(TranslateString(L"Image"));
    listBar.SetWindowText(TranslateString(L"Image List View"));
    modeframe::UpdateStatusTips(statusBar, kCombineStatusButtons, std::size(kCombineStatusButtons));
    sourceBar.SetWindowText(TranslateString(L"Source Pictures"));
    toolBar.SetWindowText(TranslateString(L"Toolbar"));
    basicBar.SetWindowText(TranslateString(L"Basic"));
    advancedBar.SetWindowText(TranslateString(L"Advanced"));
    animationBar.SetWindowText(TranslateString(L"Animation"));
    if (listBar.m_wndList.m_hWnd)
        listBar.m_wndList.UpdateTexts();
    if (sourceBar.m_wndList.m_hWnd)
        sourceBar.m_wndList.UpdateTexts();
    basicBar.UpdateTexts();
    advancedBar.UpdateTexts();
    animationBar.UpdateTexts();
    for (int i = 0; toolBar.m_hWnd && i < toolBar.GetCount(); ++i)
        for (const CombineMenuText& t : kCombineToolBarTexts)
            if (toolBar.GetItemID(i) == t.id)
                toolBar.SetToolBarBtnText(i, TranslateString(t.text), TRUE, TRUE);
    if (toolBar.m_hWnd) {
        toolBar.AdjustLayout();
        toolBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    }
    if (zoomMenu)
        ::ModifyMenuW(zoomMenu, ID_ZOOM_FIT, MF_BYCOMMAND | MF_STRING, ID_ZOOM_FIT, TranslateString(L"Automatic"));
    SetCombineMenuTexts(backgroundMenu, kCombineBackgroundMenuTexts, std::size(kCombineBackgroundMenuTexts));
    if (HMENU popup = mainMenu ? ::GetSubMenu(mainMenu, 0) : nullptr) {
        SetCombineMenuTexts(popup, kCombineMainMenuTexts, std::size(kCombineMainMenuTexts));
        if (HMENU window = ::GetSubMenu(popup, 2))
            ::ModifyMenuW(popup, 2, MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(window),
                          TranslateString(L"Window"));
    }
    modeframe::UpdateCaptionTexts(ribbon, kCombineCaptionButtons, std::size(kCombineCaptionButtons));
    const struct {
        UINT id;
        const wchar_t* text;
    } panes[] = {{ID_STATUS_READY, L"Ready"}, {ID_STATUS_CLIPBOARD, L"Copy to clipboard"}, {ID_STATUS_EMAIL, L"Email"},
                 {ID_STATUS_PRINT, L"Print"}};
    for (const auto& p : panes)
        if (CBCGPBaseRibbonElement* pane = statusBar.m_hWnd ? statusBar.FindElement(p.id) : nullptr)
            pane->SetText(TranslateString(p.text));
    SetFrameTitle(TranslateString(animationBar.IsAnimationMode() ? L"Animation" : L"Combine"));
    if (ribbon.m_hWnd)
        ribbon.RecalcLayout();
    if (statusBar.m_hWnd)
        statusBar.RecalcLayout();
    if (m_hWnd)
        RecalcLayout();
}

void CMainFrameCombine::SetFrameTitle(const wchar_t* title)
{
    // The mode, followed by the name of the file the combination is saved to, as the page's.
    std::wstring shown = title ? title : L"";
    if (!documentPath.empty())
        shown += L" - " + documentPath.substr(documentPath.find_last_of(L"\\/") + 1);
    SetModeCaption(shown.c_str());
    if (ribbon.m_hWnd)
        ribbon.RedrawWindow();
}

void CMainFrameCombine::ApplySkin()
{
    if (view.m_hWnd) {
        view.backgroundStale = 1;
        view.RequestRedraw();
        view.Invalidate(FALSE);
    }
    const COLORREF colour = SkinListColor(globalData.clrBarFace);
    for (CKQPicListView* list : std::initializer_list<CKQPicListView*>{&listBar.m_wndList, &sourceBar.m_wndList}) {
        list->m_clrBackground = colour;
        if (list->m_hWnd) {
            list->DrawListView();
            list->Invalidate(FALSE);
        }
    }
    if (IModeApp* app = GetModeApp())
        app->RefreshStartPageSkin();
}

void CMainFrameCombine::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    // The shared frame's activation gives the keys back where they were (the lists, an edit
    // box); only when nothing of the frame had them do they go to the canvas.
    CModeFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        ActivateMode(kCombineSettingsSection);
}

void CMainFrameCombine::FocusView()
{
    if (view.m_hWnd)
        view.SetFocus();
}

void CMainFrameCombine::OnNextPane()
{
    // The view, then the lists of the panes that show, and round again.
    std::vector<CWnd*> stops{&view};
    for (CWnd* list : std::initializer_list<CWnd*>{&sourceBar.m_wndTree, &sourceBar.m_wndList, &listBar.m_wndList})
        if (list->m_hWnd && list->IsWindowVisible())
            stops.push_back(list);
    const HWND focus = ::GetFocus();
    size_t next = 0;
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i]->m_hWnd == focus || ::IsChild(stops[i]->m_hWnd, focus))
            next = (i + 1) % stops.size();
    if (stops[next]->m_hWnd)
        stops[next]->SetFocus();
}

bool CMainFrameCombine::IsActiveFrame()
{
    CWinApp* app = AfxGetApp();
    return !app || app->m_pMainWnd == this;
}

BOOL CMainFrameCombine::GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text)
{
    static const modeframe::ToolTip own[] = {{ID_COMBINE_TO_EDITOR, L"Modify picture"},
                                             {ID_COMBINE_ADD_PICTURE, L"Add picture"},
                                             {ID_COMBINE_BACKGROUND, L"Background"}};
    return OwnToolTip(own, button, text);
}

// ---- the status bar ----

BOOL CMainFrameCombine::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == view.m_hWnd && view.m_hWnd &&
        (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONUP || pMsg->message == WM_LBUTTONDOWN))
        ShowPointer(POINT{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)});
    return CModeFrame::PreTranslateMessage(pMsg);
}

void CMainFrameCombine::ShowPointer(POINT at)
{
    ShowStatus(ID_STATUS_POSITION, view.PointerText(at.x, at.y), m_shownPosition);
    ShowCellRect();
}

void CMainFrameCombine::ShowCellRect()
{
    if (!statusBar.m_hWnd)
        return;
    // The cell as the grid lays it, not its layer's picture, which a cell style may inset.
    const int cell = view.doc.layers.currentId - 1;
    CStringW rect;
    if (cell >= 0 && cell < view.GetCellCount()) {
        const RECT r = view.GetCellRect(cell);
        rect = CLayeredViewWnd::RectText(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    ShowStatus(ID_STATUS_RECT, rect, m_shownRect);
}

void CMainFrameCombine::ShowStatus(UINT pane, const CStringW& text, CStringW& shown)
{
    if (text == shown)
        return;
    shown = text;
    modeframe::SetStatusText(statusBar, pane, text);
}

// ---- the panes the view and the model talk to ----

void CMainFrameCombine::ApplyLayout()
{
    open_times::Scope timed("combine-layout");
    basicBar.ApplyLayout();
    RefreshSourceList();
}

void CMainFrameCombine::RefreshSourceList()
{
    if (listBar.m_wndList.m_hWnd)
        listBar.m_wndList.PostMessage(KQLV_MSG_UPDATE_VIEW);
}

void CMainFrameCombine::DropSourceThumbnail(int index)
{
    if (index >= 0 && listBar.m_wndList.m_hWnd)
        listBar.m_wndList.ClearImageCache(index);
    RefreshSourceList();
}

void CMainFrameCombine::EnableSourceButton(UINT id)
{
    if (listBar.m_wndList.m_hWnd)
        listBar.m_wndList.EnableButton(id, true);
}

void CMainFrameCombine::ShowInImageBar(int index)
{
    SetCurrentIndex(index);
    // The pane shows the choice, or nothing for none or a placeholder.
    RefreshImageBar();
}

void CMainFrameCombine::SetCurrentIndex(int index)
{
    // A choice made while a pass lays the cells out stands when the pass ends.
    view.KeepChoice();
    // The canvas chooses the picture's cell with it (a drop, a picture added from the source
    // pane, the list's close button): Delete and Cut act on what the image pane shows. A cell
    // still on its way is chosen as it is laid in.
    model.SetCurrentIndex(index);
    ShowCellRect();
}

bool CMainFrameCombine::SelectedPicture(uint32_t& id)
{
    id = view.SelectedPictureId();
    return true;
}

bool CMainFrameCombine::SelectPicture(uint32_t id)
{
    view.SelectPicture(id);
    return true;
}

void CMainFrameCombine::LoadCellDelay(DWORD)
{
    animationBar.LoadCurrentDelay();
}

void CMainFrameCombine::ShowNote(const wchar_t* text)
{
    NotifyAtCursor(text);
}

void CMainFrameCombine::PassShown()
{
    // A pass may have laid the cells out anew: the chosen cell's size is told as it is now.
    ShowCellRect();
    if (listBar.m_wndList.m_hWnd)
        listBar.m_wndList.HoldRefresh(false);
    // After the cells' paint, which the view's redraw timer brings.
    if (!m_sourceFillDue && m_hWnd && sourceBar.m_hWnd) {
        m_sourceFillDue = true;
        SetTimer(kFillSourceTimer, 60, nullptr);
    }
}

void CMainFrameCombine::OnTimer(UINT_PTR id)
{
    if (id != kFillSourceTimer) {
        CModeFrame::OnTimer(id);
        return;
    }
    KillTimer(kFillSourceTimer);
    sourceBar.FillTree();
}

void CMainFrameCombine::SetSelectedLayer(int layer)
{
    // Layer i + 1 shows picture i: the choice is that picture, none for the canvas.
    if (layer < 0)
        return;
    view.SelectPicture(layer > 0 ? model.GetPictureId(layer - 1) : 0);
    ShowCellRect();
}

SIZE CMainFrameCombine::GetCanvasSize()
{
    const CombineCanvas canvas = CanvasOf(basicBar.Settings());
    return SIZE{LONG(canvas.width), LONG(canvas.height)};
}

std::vector<SIZE> CMainFrameCombine::PictureSizes()
{
    std::vector<SIZE> sizes;
    const int count = model.GetPictureCount();
    for (int i = 0; i < count; ++i) {
        PagePicture picture;
        if (model.GetPicture(i, picture) && picture.hasPicture && picture.image)
            sizes.push_back(SIZE{LONG(picture.image->GetWidth()), LONG(picture.image->GetHeight())});
    }
    return sizes;
}

void CMainFrameCombine::RenderDone()
{
    if (view.m_hWnd)
        view.PostMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    RefreshSourceList();
    if (imageBar.m_hWnd)
        imageBar.PostMessage(KQLV_MSG_UPDATE_VIEW);
}

// ---- the pictures in ----

bool CMainFrameCombine::ChoosePictures(std::vector<std::wstring>& paths, bool multiple)
{
    if (choosePictures)
        return choosePictures(paths, multiple) && !paths.empty();
    if (multiple)
        return ChoosePictureFiles(this, L"Add Picture", paths);
    const CString filter(GetOpenFileFilter().GetString());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER, filter, this);
    std::vector<wchar_t> buffer(7800, L'\0');
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = DWORD(buffer.size());
    const CStringW caption = TranslateString(L"Add Picture");
    dialog.m_ofn.lpstrTitle = caption;
    const CStringW start = GetEditorAppState().currentFolder;
    dialog.m_ofn.lpstrInitialDir = start.IsEmpty() ? nullptr : static_cast<const wchar_t*>(start);
    if (dialog.DoModal() != IDOK)
        return false;
    paths.emplace_back(static_cast<const wchar_t*>(dialog.GetPathName()));
    return true;
}

bool CMainFrameCombine::HasRealPicture()
{
    const int count = model.GetPictureCount();
    for (int i = 0; i < count; ++i) {
        PagePicture picture;
        if (model.GetPicture(i, picture) && picture.hasPicture)
            return true;
    }
    return false;
}

int CMainFrameCombine::AppendFiles(const std::vector<std::wstring>& paths, std::vector<std::wstring>& failed)
{
    open_times::Scope timed("combine-decode", int(paths.size()));
    std::vector<std::wstring> files;
    for (const std::wstring& path : paths) {
        // Relative names (the command line's) are kept whole, so that the list names the file.
        wchar_t full[MAX_PATH] = {};
        const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
        files.push_back(length > 0 && length < MAX_PATH ? std::wstring(full) : path);
    }
    std::vector<bool> added;
    const int count = model.AddImageFiles(files, added);
    for (size_t i = 0; i < paths.size(); ++i)
        if (!added[i])
            failed.push_back(paths[i]);
    return count;
}

void CMainFrameCombine::DropPlaceholders(int count)
{
    // From the last down: each index is read again against the count the model has now.
    for (int i = count - 1; i >= 0; --i) {
        PagePicture picture;
        if (i < model.GetPictureCount() && model.GetPicture(i, picture) && !picture.hasPicture)
            model.RemovePicture(i);
    }
}

void CMainFrameCombine::NoteUndecodable(const std::vector<std::wstring>& failed)
{
    // Named together in one box, as the editor tells a file it cannot read: a note at the cursor
    // goes unseen while the frame is still opening. The box comes after the pictures that did
    // read are laid out, so that they show behind it and its wait lays out nothing first.
    modeframe::TellNotLoaded(failed);
}

void CMainFrameCombine::AddPictureFiles(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    std::vector<std::wstring> failed;
    if (AppendFiles(paths, failed) > 0)
        LayOutArrival();
    NoteUndecodable(failed);
}

void CMainFrameCombine::LayOutArrival()
{
    // The passes mark the combination as the bars' changes do; pictures coming in are no change.
    const int32_t changed = modified;
    arrived = 1;
    ApplyLayout();
    modified = changed;
}

int CMainFrameCombine::AddSourceFiles(const std::vector<std::wstring>& paths)
{
    const int before = model.GetPictureCount();
    std::vector<std::wstring> failed;
    const int added = AppendFiles(paths, failed);
    if (added > 0) {
        modified = 1;
        EnableSourceButton(SRCLV_CMD_CLEAR_ALL);
        // The empty cells go; the pictures keep their order, the new ones after them.
        DropPlaceholders(before);
        ApplyLayout();
    }
    NoteUndecodable(failed);
    return added;
}

void CMainFrameCombine::OnAddPicture()
{
    std::vector<std::wstring> paths;
    if (!ChoosePictures(paths, true))
        return;
    for (const std::wstring& path : paths)
        GetEditorAppState().currentFolder = LastFolderOf(path).c_str();
    const int before = model.GetPictureCount();
    const bool hadPictures = model.HasAnyPicture();
    std::vector<std::wstring> failed;
    if (AppendFiles(paths, failed) > 0) {
        EnableSourceButton(SRCLV_CMD_CLEAR_ALL);
        modified = 1;
        DropPlaceholders(before);
        // The first pictures give the cells their size, as far as the canvas allows; on a fixed
        // canvas they keep filling the canvas the user chose. Pictures added to others keep the
        // cells, and with them the crops, the user set.
        long width = 0, height = 0;
        if (!hadPictures && !basicBar.Settings().fixedCanvas && model.GetFirstPictureSize(width, height) && width > 0 &&
            height > 0) {
            CombineSettings s = WithCellHeight(WithCellWidth(basicBar.Settings(), int32_t(width)), int32_t(height));
            basicBar.TakeSettings(s);
            basicBar.SyncAdvancedBar();
        }
        model.ClearResults();
        ApplyLayout();
    }
    NoteUndecodable(failed);
}

bool CMainFrameCombine::ReplaceCurrentWith(const std::wstring& path)
{
    const int index = model.GetCurrentIndex();
    if (index < 0 || index >= model.GetPictureCount())
        return false;
    if (!model.ReplaceCurrentFromFile(path.c_str())) {
        NoteUndecodable({path});
        return false;
    }
    EnableSourceButton(SRCLV_CMD_CLEAR_ALL);
    model.FitPictureToSlot(index, true);
    view.CurrentPictureChanged(index);
    return true;
}

void CMainFrameCombine::ReplaceCurrentPicture()
{
    // The model's current picture: the one the image pane shows and the list chose, and the
    // cell the canvas double click made current (a picture after the cells has no layer).
    // It is held by what it is while the dialog is open: a pass or a removal meanwhile moves
    // places, not the picture to replace.
    const uint32_t chosen = model.GetCurrentId();
    if (model.FindPictureById(chosen) < 0)
        return;
    std::vector<std::wstring> paths;
    if (!ChoosePictures(paths, false))
        return;
    GetEditorAppState().currentFolder = LastFolderOf(paths.front()).c_str();
    if (model.FindPictureById(chosen) < 0)
        return;
    model.SetCurrentId(chosen);
    ReplaceCurrentWith(paths.front());
}

bool CMainFrameCombine::AddSourceFile(const std::wstring& path)
{
    const int count = model.GetPictureCount();
    const int current = model.GetCurrentIndex();
    int target = -1;
    if (current >= 0 && current < count) {
        if (!model.CurrentHasPicture()) {
            target = current;
        } else {
            for (int i = 0; i < count && target < 0; ++i) {
                PagePicture picture;
                if (model.GetPicture(i, picture) && !picture.hasPicture)
                    target = i;
            }
        }
    }
    if (target < 0) {
        std::vector<std::wstring> failed;
        if (AppendFiles({path}, failed) == 0) {
            NoteUndecodable(failed);
            return false;
        }
        // Past the cells it waits in the list until the grid grows.
        modified = 1;
        EnableSourceButton(SRCLV_CMD_CLEAR_ALL);
        RefreshSourceList();
        return true;
    }
    const uint32_t before = model.GetCurrentId();
    model.SetCurrentIndex(target);
    if (!ReplaceCurrentWith(path)) {
        model.SetCurrentId(before);
        return false;
    }
    ShowInImageBar(target);
    return true;
}

void CMainFrameCombine::DeleteCurrentPicture()
{
    // The current picture, as the list's close button or the cell's delete button set it, not
    // whatever the canvas has selected.
    const int index = model.GetCurrentIndex();
    if (index < 0 || index >= model.GetPictureCount())
        return;
    imageBar.ClearPicture();
    // A cell keeps its place with a placeholder; a picture after the cells goes with its layer.
    view.DeletePicture(index);
    RefreshImageBar();
}

void CMainFrameCombine::ExchangePictures(int a, int b)
{
    view.ExchangePictures(a, b);
}

void CMainFrameCombine::RefreshImageBar()
{
    if (!imageBar.m_hWnd)
        return;
    const int index = model.GetCurrentIndex();
    PagePicture picture;
    if (model.GetPicture(index, picture) && picture.hasPicture && picture.image && picture.image->IsValid()) {
        imageBar.ShowPicture(index);
        return;
    }
    imageBar.ClearPicture();
    RefreshSourceList();
}

// ---- hand-overs ----

bool CMainFrameCombine::HandPictureTo(ModeKind kind)
{
    PagePicture current;
    if (!model.GetPicture(model.GetCurrentIndex(), current) || !current.hasPicture || !current.image)
        return false;
    // The editor and cosmetics get the whole picture, whose crop the cell keeps; the effect
    // studio gets the part its cell shows (its crop frame's, at the picture's own resolution and
    // without the cell's surround), so that a frame drawn there lies around what the cell shows.
    // The picture is kept, so that what comes back goes to it.
    const bool asShown = kind == ModeKind::Effect;
    CZVImage picture;
    RECT part = {0, 0, 0, 0};
    if (asShown ? !model.CutShownPart(model.FindPictureByImage(current.image.get()), picture, part)
                : !picture.Copy(*current.image))
        return false;
    if (!picture.IsValid())
        return false;
    m_handedPart = part;
    m_handedShown.Destroy();
    if (asShown && !m_handedShown.Copy(picture))
        return false;
    animationBar.Stop();
    m_handedTo = kind;
    m_handedImage = current.image;
    if (!HandOverTo(kind, &picture)) {
        m_handedTo = ModeKind::Count;
        m_handedImage.reset();
        m_handedShown.Destroy();
        return false;
    }
    return true;
}

bool CMainFrameCombine::TakeHandedOver(const CZVImage* picture)
{
    if (!picture)
        return true;
    if (!picture->IsValid() || !model.AddImage(*picture, false, nullptr))
        return false;
    LayOutArrival();
    return true;
}

void CMainFrameCombine::TakeHandedBack(const CZVImage& picture)
{
    m_handedTo = ModeKind::Count;
    const std::shared_ptr<const CKQImageFile> handed = std::move(m_handedImage);
    CZVImage shown;
    shown.Transfer(m_handedShown);
    if (!picture.IsValid())
        return;
    // The picture comes back to the one that went out, from any mode, and is the combiner's
    // unsaved work once taken. One the user took away meanwhile comes back as a picture of its
    // own.
    const int index = model.FindPictureByImage(handed.get());
    if (index < 0) {
        if (handed && TakeHandedOver(&picture))
            SetModified();
        return;
    }
    // A picture the mode left as it was changes nothing: the cell keeps its picture and crop.
    if (shown.IsValid() ? modeframe::SameLook(shown, picture) : modeframe::SameLook(*handed, picture))
        return;
    // It goes to its own cell; the selection, moved meanwhile or not, stays where it is. The part
    // a cell showed goes back there, the rest of the picture and its crop kept.
    if (shown.IsValid()) {
        // One of another shape (turned, or framed wider) does not lie there without being bent:
        // it joins the cells as a picture of its own, and the picture it came from stays whole.
        if (!CPagesManage::FitsShownPart(SIZE{long(picture.GetWidth()), long(picture.GetHeight())}, m_handedPart)) {
            if (TakeHandedOver(&picture)) {
                SetModified();
                ShowNote(TranslateString(L"The picture came back in another shape: it was added as a picture of its own."));
            }
            return;
        }
        if (model.PutShownPart(index, picture, m_handedPart))
            view.HandedBackChanged(index);
        return;
    }
    const bool sameSize = picture.GetWidth() == handed->GetWidth() && picture.GetHeight() == handed->GetHeight();
    if (!model.SetPictureImage(index, picture, false))
        return;
    // Of the same size it keeps the crop the user gave it; another size is fitted afresh.
    if (!sameSize)
        model.FitPictureToSlot(index, true);
    view.HandedBackChanged(index);
}

bool CMainFrameCombine::AcceptHandOver()
{
    IModeApp* app = GetModeApp();
    return (app && app->HandOverBringsPicture()) || AskSaveBeforeClose();
}

bool CMainFrameCombine::TakePieces(std::vector<CZVImage>& pieces, int rows, int columns, SIZE cell)
{
    if (pieces.empty())
        return false;
    open_times::Scope timed("combine-pieces", int(pieces.size()));
    StopWorkers();
    model.Clear();
    for (CZVImage& piece : pieces)
        model.AddImage(std::move(piece), false, nullptr);
    // The grid as the splitter cut it: the limit left by earlier, larger cells must not cut it.
    bool shrunk = false;
    const CombineSettings s = WithPieceGrid(basicBar.Settings(), rows, columns, cell, shrunk);
    if (shrunk) {
        CString note;
        note.Format(TranslateString(L"The canvas is too large. The largest canvas is %d\u00D7%d pixels."),
                    int(CanvasOf(s).width), int(CanvasOf(s).height));
        ShowNote(note);
    }
    basicBar.TakeSettings(s);
    basicBar.SyncAdvancedBar();
    LayOutArrival();
    return true;
}

// ---- closing ----

bool CMainFrameCombine::AskSaveBeforeClose()
{
    if (IsClosing() || !AsksAboutWork(modified != 0, arrived != 0) || !HasRealPicture())
        return true;
    // Only a combination that was written lets the frame go.
    return modeframe::AskToSave([this] { return OnFileSave(); });
}

void CMainFrameCombine::StopWorkers()
{
    // The playback first (it reads the cells), then the model's pass.
    animationBar.Stop();
    view.StopAnimation();
    model.CancelRendering();
}

void CMainFrameCombine::OnClose()
{
    if (!StartClose())
        return;
    FinishClose(nullptr);
}

void CMainFrameCombine::OnModeClosed()
{
    StopWorkers();
    model.Clear();
    if (IModeApp* app = GetModeApp())
        app->FrameClosed(ModeKind::Combine, this);
}
