#include "MainFrame.h"
#include "PaneFrames.h"
#include "ClipboardPicture.h"
#include <shlwapi.h>
#include <optional>
#include <vector>
#include "EditFilePaths.h"
#include "EditorRules.h"
#include "EditorUtils.h"
#include "KQPrintDialog.h"
#include "LumivoToolsApp.h"
#include "MainFrameIds.h"
#include "MainFrameStartPage.h"
#include "MenuCaptions.h"
#include "ContextBarIds.h"
#include "MessageBox.h"
#include "OpenTimes.h"
#include "PictureReadAhead.h"
#include "ShopToolbarColorPicker.h"
#include "ToolHost.h"
#include "ToolPaletteIds.h"
#include "ZVUILibApp.h"

namespace {

// Posted when a picture window goes: the frame then looks whether any is left.
constexpr UINT WM_EDITOR_PICTURE_CLOSED = WM_APP + 2;

// The pointer tool's number in the picture view.
const int kPointerTool = ToolNumber(EditTool::Pointer);

struct DropDownPlace {
    UINT bar, images, command;
    const wchar_t* caption;
};
const DropDownPlace kDropDowns[] = {
    {IDR_DROPDOWN_SELECT, IDB_DROPDOWN_SELECT, ID_TOOL_SELECT_RECT, L"Select Tool"},
    {IDR_DROPDOWN_MOSAIC, IDB_DROPDOWN_MOSAIC, ID_TOOL_MOSAIC, L"Mosaic Tool"},
    {IDR_DROPDOWN_BLUR, IDB_DROPDOWN_BLUR, ID_TOOL_BLUR, L"Blur Tool"},
    {IDR_DROPDOWN_LIGHT, IDB_DROPDOWN_LIGHT, ID_TOOL_LIGHTEN, L"Light Tool"},
};

// The editor's status bar buttons: its grid and histogram, then those of every mode.
const StatusPaneDef kButtonPanes[] = {
    {ID_STATUS_GRID, L"Grid", IDI_STATUS_GRID, nullptr, L"Draw Grid"},
    {ID_STATUS_HISTOGRAM, L"Histogram", IDI_STATUS_HISTOGRAM, nullptr, L"Histogram"},
    {ID_STATUS_CLIPBOARD, L"Copy to clipboard", IDI_STATUS_CLIPBOARD, nullptr, L"Copy to clipboard"},
    {ID_STATUS_EMAIL, L"Email", IDI_STATUS_EMAIL, nullptr, L"Email"},
    {ID_STATUS_PRINT, L"Print", IDI_STATUS_PRINT, nullptr, L"Print Preview"},
};

// The idle pass at once, where none runs before the user's next input (a picture being read, one
// handed over): the title and the bars show the picture in front as it is.
void UpdateBarsNow(CFrameWnd& frame)
{
    frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

} // namespace

IMPLEMENT_DYNAMIC(CMainFrame, CBCGPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CBCGPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    // The bars keep the buttons of their resources: a reset is answered and changes nothing.
    ON_REGISTERED_MESSAGE(BCGM_RESETTOOLBAR, OnResetToolbar)
    ON_COMMAND(ID_EDITOR_IDLE, OnIdleCommand)
    // The colour button works by itself; its command only keeps it enabled.
    ON_COMMAND(ID_TOOL_COLOR, OnIdleCommand)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_IDLE, OnUpdateIdleCommand)
    ON_COMMAND(ID_SEND_TO_COSMET, OnSendToCosmet)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_COSMET, OnUpdateSendToCosmet)
    ON_COMMAND(ID_SEND_TO_PAGE, OnSendToPage)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_PAGE, OnUpdateSendToCosmet)
    ON_COMMAND(ID_EDIT_UNDO_STEP, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO_STEP, OnEditRedo)
    ON_COMMAND(ID_EDIT_CUT_SELECTION, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY_SELECTION, OnEditCopy)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_COMMAND(ID_EDIT_PASTE_LAYER, OnEditPaste)
    ON_COMMAND(ID_IMAGE_FLIP_VERTICAL, OnFlipVertical)
    ON_COMMAND(ID_LAYER_FLIP_VERTICAL, OnFlipVertical)
    ON_COMMAND(ID_IMAGE_FLIP_HORIZONTAL, OnFlipHorizontal)
    ON_COMMAND(ID_LAYER_FLIP_HORIZONTAL, OnFlipHorizontal)
    ON_COMMAND(ID_ZOOM_IN_STEP, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT_STEP, OnZoomOut)
    ON_COMMAND(ID_STATUS_ZOOM_SLIDER, OnZoomSlider)
    ON_COMMAND(ID_STATUS_GRID, OnToggleGrid)
    ON_COMMAND(ID_VIEW_SHOW_GRID, OnToggleGrid)
    ON_COMMAND(ID_STATUS_HISTOGRAM, OnHistogram)
    ON_COMMAND(ID_STATUS_CLIPBOARD, OnCopyFlattened)
    ON_COMMAND(ID_STATUS_EMAIL, OnEmail)
    ON_COMMAND(ID_FILE_EMAIL, OnEmail)
    ON_COMMAND(ID_STATUS_PRINT, OnPrint)
    ON_COMMAND(ID_FILE_PRINT_PICTURE, OnPrint)
    ON_COMMAND(ID_STATUS_ZOOM, OnZoomPane)
    ON_UPDATE_COMMAND_UI(ID_STATUS_ZOOM, OnUpdateZoomControl)
    ON_UPDATE_COMMAND_UI(ID_STATUS_ZOOM_SLIDER, OnUpdateZoomControl)
    ON_UPDATE_COMMAND_UI(ID_STATUS_HISTOGRAM, OnUpdatePictureCommand)
    ON_UPDATE_COMMAND_UI(ID_STATUS_CLIPBOARD, OnUpdatePictureCommand)
    ON_UPDATE_COMMAND_UI(ID_STATUS_EMAIL, OnUpdatePictureCommand)
    ON_UPDATE_COMMAND_UI(ID_STATUS_PRINT, OnUpdatePictureCommand)
    ON_MESSAGE(WM_EDITOR_SHAPE_COLOUR, OnColorMessage)
    ON_MESSAGE(WM_EDITOR_PICTURE_CLOSED, OnPictureClosedMessage)
    // File, view, image and layer commands.
    ON_COMMAND(ID_FILE_OPEN_PICTURE, OnFileOpen)
    ON_COMMAND(ID_FILE_FROM_CLIPBOARD, OnFileFromClipboard)
    ON_UPDATE_COMMAND_UI(ID_FILE_FROM_CLIPBOARD, OnUpdateFileFromClipboard)
    ON_COMMAND(ID_FILE_SAVE_PICTURE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_PICTURE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_SHAPE_TO_PAGE, OnFileShapeToPage)
    ON_COMMAND(ID_SEND_TO_SPLIT, OnSendToSplit)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_SPLIT, OnUpdateSendToSplit)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_IMAGE_RESIZE, OnImageResize)
    ON_COMMAND(ID_IMAGE_ROTATE_LEFT, OnImageRotateLeft)
    ON_COMMAND(ID_IMAGE_ROTATE_RIGHT, OnImageRotateRight)
    ON_COMMAND(ID_LAYER_OPEN_AS_LAYER, OnLayerOpenAsLayer)
    ON_COMMAND(ID_LAYER_NEW_TEXT, OnLayerNewText)
    ON_COMMAND(ID_TOOL_TEXT_COMMAND, OnToolText)
    ON_COMMAND(ID_IMAGE_ROTATE, OnImageRotate)
    ON_COMMAND(ID_LAYER_DUPLICATE_LAYER, OnLayerDuplicate)
    ON_COMMAND(ID_LAYER_DELETE_LAYER, OnLayerDelete)
    ON_COMMAND(ID_LAYER_CONVERT_TEXT, OnLayerConvertText)
    ON_UPDATE_COMMAND_UI(ID_LAYER_CONVERT_TEXT, OnUpdateLayerConvertText)
    ON_COMMAND(ID_LAYER_TRANSPARENT_BACKGROUND, OnLayerTransparentBackground)
    ON_COMMAND(ID_LAYER_TURN_LEFT, OnLayerTurnLeft)
    ON_COMMAND(ID_LAYER_TURN_RIGHT, OnLayerTurnRight)
    ON_COMMAND(ID_LAYER_CROP, OnLayerCrop)
    ON_COMMAND(ID_LAYER_HIDE_ALL, OnLayerHideAll)
    ON_COMMAND(ID_LAYER_SHOW_ALL, OnLayerShowAll)
    ON_COMMAND(ID_LAYER_MERGE_VISIBLE, OnLayerMergeVisible)
    ON_COMMAND(ID_LAYER_MERGE_ALL, OnLayerMergeAll)
    ON_COMMAND(ID_LAYER_ADD_SHADOW, OnLayerShadow)
    ON_COMMAND_RANGE(ID_PANE_LAYER, ID_PANE_FRAME, OnTogglePane)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PANE_LAYER, ID_PANE_FRAME, OnUpdateTogglePane)
    ON_COMMAND(ID_VIEW_FULL_SCREEN, OnFullScreen)
    ON_COMMAND(ID_VIEW_FULL_SCREEN_TOO, OnFullScreen)
    ON_COMMAND(ID_ZOOM_FIT, OnZoomFit)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_FIT, OnUpdateZoomControl)
    ON_COMMAND_RANGE(ID_ZOOM_PRESET_FIRST, ID_ZOOM_PRESET_LAST, OnZoomPreset)
    ON_COMMAND_RANGE(ID_ZOOM_PRESET_MORE_FIRST, ID_ZOOM_PRESET_MORE_LAST, OnZoomPreset)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ZOOM_PRESET_FIRST, ID_ZOOM_PRESET_LAST, OnUpdateZoomControl)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ZOOM_PRESET_MORE_FIRST, ID_ZOOM_PRESET_MORE_LAST, OnUpdateZoomControl)
    ON_WM_DROPFILES()
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
    ON_COMMAND(ID_PREV_PANE, OnPrevPane)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // The zoom menu the status bar's zoom pane opens; the frame owns its copy.
    zoomMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MENU_ZOOM));
}

CMainFrame::~CMainFrame()
{
    if (GetEditorHost() == this)
        SetEditorHost(nullptr);
    if (zoomMenu)
        ::DestroyMenu(zoomMenu);
    for (HICON icon : m_statusIcons)
        ::DestroyIcon(icon);
    for (HICON icon : m_paneIconHandles)
        if (icon)
            ::DestroyIcon(icon);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CBCGPMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGPMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    DragAcceptFiles(TRUE);
    // The canvases print through the editor's print dialog.
    if (!GetPrintLayoutDialog())
        SetPrintLayoutDialog(&editorprint::EditorPrintLayoutDialog());
    // The dialogs shared by the picture modes find the editor's picture through this frame.
    RegisterToolHostFrame(RUNTIME_CLASS(CMainFrame), ToolHostKind::Editor, [](CWnd* frame) -> CPicEditView* {
        auto* child = DYNAMIC_DOWNCAST(CChildFrame, static_cast<CMainFrame*>(frame)->MDIGetActive());
        return child ? &child->view : nullptr;
    });
    if (CLumivoToolsApp* app = GetLumivoToolsApp(); app && app->m_hAppIcon)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app->m_hAppIcon));
    CBCGPToolBar::m_bAltCustomization = TRUE;
    CBCGPPopupMenu::m_bForceMenuFocus = FALSE;

    if (!menuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, AFX_IDW_MENUBAR))
        return -1;
    menuBar.SetBarStyle(menuBar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    if (!standardBar.CreateEx(this, TBSTYLE_FLAT,
                              WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                              CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !standardBar.LoadToolBar(IDR_EDITOR_FRAME, IDB_STANDARD_BAR, 0, TRUE, 0, 0, IDB_STANDARD_BAR))
        return -1;
    if (!CreateDockToolbar())
        return -1;
    toolPalette.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    if (!CreateStatusBar())
        return -1;
    if (!CreatePanes())
        return -1;
    contextBar.settings = &toolSettings;
    if (!contextBar.Create(L"", this, TRUE, IDD_EDITOR_CONTEXT_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_CONTEXT_BAR))
        return -1;
    CString standard;
    standard.LoadString(IDS_TOOLBAR_STANDARD);
    standardBar.SetWindowText(standard);

    menuBar.EnableDocking(CBRS_ALIGN_ANY);
    standardBar.EnableDocking(CBRS_ALIGN_ANY);
    layerBar.EnableDocking(CBRS_ALIGN_ANY);
    mainBar.EnableDocking(CBRS_ALIGN_ANY);
    filterBar.EnableDocking(CBRS_ALIGN_ANY);
    materialBar.EnableDocking(CBRS_ALIGN_ANY);
    frameBar.EnableDocking(CBRS_ALIGN_ANY);
    contextBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY, FALSE);

    DockControlBar(&mainBar, AFX_IDW_DOCKBAR_RIGHT);
    DockControlBar(&layerBar);
    filterBar.AttachToTabWnd(&mainBar, BCGP_DM_STANDARD, FALSE);
    materialBar.AttachToTabWnd(&mainBar, BCGP_DM_STANDARD, FALSE);
    frameBar.AttachToTabWnd(&mainBar, BCGP_DM_STANDARD, FALSE);
    DockControlBar(&toolPalette, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&menuBar);
    DockControlBar(&standardBar);
    DockControlBar(&contextBar, AFX_IDW_DOCKBAR_TOP);
    contextBar.ShowControlBar(FALSE, FALSE, TRUE);

    UpdateMenuCaptions();
    EnableMDITabbedGroups(TRUE, CBCGPMDITabParams());
    EnableWindowsDialog(ID_WINDOW_MANAGER, IDS_WINDOWS_MANAGER, TRUE, FALSE, FALSE);
    SetEditorHost(this);
    SelectPointerTool();
    ShowNoPicture();
    return 0;
}

void CMainFrame::ShowNoPicture()
{
    // Until a picture opens, "Basic" and "Filter" show their presets on the sample picture.
    for (CKQEffectListView* list : {&mainBar.list, &filterBar.list})
        if (list->m_hWnd)
            list->ShowSamplePreviews();
    if (frameBar.list.m_hWnd)
        frameBar.list.ShowDefaultPreview();
    if (contextBar.m_hWnd && contextBar.IsWindowVisible())
        ShowContextBar(-1);
    for (const UINT pane : {UINT(ID_STATUS_INFO), UINT(ID_STATUS_POSITION), UINT(ID_STATUS_RECT)})
        SetStatusText(pane, L"");
    zoom.ShowNoPicture();
}

void CMainFrame::OnPictureClosed()
{
    // Asked once the window has gone: only then is no other picture in front.
    if (m_hWnd)
        PostMessage(WM_EDITOR_PICTURE_CLOSED);
}

LRESULT CMainFrame::OnPictureClosedMessage(WPARAM, LPARAM)
{
    // The closing may still be under way (a loop within it passed the message on): the picture
    // going counts as gone.
    for (HWND at = ::GetWindow(m_hWndMDIClient, GW_CHILD); at; at = ::GetWindow(at, GW_HWNDNEXT)) {
        const auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at));
        if (child && ::IsWindow(child->view.m_hWnd))
            return 0;
    }
    ShowNoPicture();
    return 0;
}

BOOL CMainFrame::CreateDockToolbar()
{
    if (!toolPalette.CreateEx(this, TBSTYLE_FLAT,
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_BORDER_3D | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                              CRect(0, 0, 0, 0), ID_TOOL_PALETTE_BAR) ||
        !toolPalette.LoadToolBar(IDR_TOOL_PALETTE, IDB_TOOL_PALETTE_COLD, 0, TRUE, 0, 0, IDB_TOOL_PALETTE_HOT))
        return FALSE;
    for (size_t i = 0; i < std::size(kDropDowns); ++i) {
        const DropDownPlace& place = kDropDowns[i];
        if (!dropDowns[i].Create(this,
                                 WS_CHILD | CBRS_TOP | CBRS_GRIPPER | CBRS_BORDER_3D | CBRS_FLYBY | CBRS_TOOLTIPS |
                                     CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC,
                                 place.bar) ||
            !dropDowns[i].LoadToolBar(place.bar, place.images, 0, 0, 0, 0, place.images))
            return FALSE;
        toolPalette.ReplaceButton(place.command, CBCGPDropDownToolbarButton(TranslateString(place.caption), &dropDowns[i]));
    }
    CShopToolbarColorPicker colors(ID_TOOL_COLOR);
    colors.LoadImages();
    toolPalette.ReplaceButton(ID_TOOL_COLOR, colors);
    // The swatches are the working colours from the start: every picture paints what they show.
    toolColours[0] = colors.GetForeColor();
    toolColours[1] = colors.GetBackColor();
    return TRUE;
}

BOOL CMainFrame::CreateStatusBar()
{
    return modeframe::CreateStatusBar(statusBar, this, kButtonPanes, std::size(kButtonPanes), m_statusIcons, zoom);
}

BOOL CMainFrame::CreatePanes()
{
    // Pane icons: layers (0) and effects (2), scaled with the display.
    paneIcons.SetImageSize(CSize(16, 16));
    paneIcons.SetTransparentColor(RGB(255, 0, 255));
    if (paneIcons.Load(IDB_PANE_ICONS))
        paneIcons.SmoothResize(globalData.GetRibbonImageScale());
    m_paneIconHandles[0] = paneIcons.ExtractIcon(0);
    m_paneIconHandles[1] = paneIcons.ExtractIcon(2);

    // A row of layer cells high, the cells (and the caption) growing with the display's scale.
    const int layerBarSide = static_cast<int>(150 * std::max(1.0, globalData.m_dblImageScale) + 0.5);
    if (!layerBar.Create(L"Layer List View", this, CRect(0, 0, layerBarSide, layerBarSide), TRUE, ID_LAYER_BAR,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM | CBRS_FLOAT_MULTI, 0x20, 0xF))
        return FALSE;
    layerBar.list.SetViewSource([] { return ActiveEditView(); });
    if (m_paneIconHandles[0])
        layerBar.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_paneIconHandles[0]));
    const int width = CalcSidePaneWidth();
    const struct {
        CKQDockingControlBar* pane;
        const wchar_t* caption;
        UINT id;
    } panes[] = {{&mainBar, L"Main", ID_MAIN_BAR},
                 {&filterBar, L"Filter", ID_FILTER_BAR},
                 {&materialBar, L"Material", ID_MATERIAL_BAR},
                 {&frameBar, L"Frame", ID_FRAME_BAR}};
    for (const auto& p : panes) {
        if (!p.pane->Create(p.caption, this, CSize(width, width), TRUE, p.id, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0x20, 0xF))
            return FALSE;
        p.pane->FloatCenter(0.6f);
        if (m_paneIconHandles[1])
            p.pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_paneIconHandles[1]));
    }
    return TRUE;
}

void CMainFrame::UpdateMenuCaptions()
{
    // The title the framework puts before the active picture's name, too.
    m_strTitle = TranslateString(L"Editor");
    SetWindowText(m_strTitle);
    OnUpdateFrameTitle(TRUE);
    modeframe::UpdateStatusTips(statusBar, kButtonPanes, std::size(kButtonPanes));
    CString standard;
    standard.LoadString(IDS_TOOLBAR_STANDARD);
    standardBar.SetWindowText(TranslateString(standard));
    contextBar.UpdateTexts();
    materialBar.view.UpdateTexts();
    // The tool palette's drop-down buttons: their names, as given when the palette was made.
    for (int i = 0; i < toolPalette.GetCount(); ++i)
        if (auto* drop = DYNAMIC_DOWNCAST(CBCGPDropDownToolbarButton, toolPalette.GetButton(i)))
            for (size_t d = 0; d < std::size(kDropDowns); ++d)
                if (drop->GetDropDownToolBar() == &dropDowns[d])
                    drop->m_strText = TranslateString(kDropDowns[d].caption);
    filterBar.SetWindowText(TranslateString(L"Filter"));
    mainBar.SetWindowText(TranslateString(L"Basic"));
    layerBar.SetWindowText(TranslateString(L"Layer List View"));
    materialBar.SetWindowText(TranslateString(L"Material"));
    frameBar.SetWindowText(TranslateString(L"Frame"));
    // The tab group shows its front pane's caption as it was when it came to the front.
    if (CBCGPTabbedControlBar* tabs = mainBar.GetParentTabbedBar())
        tabs->SetActiveTab(tabs->GetActiveTab());
    if (zoomMenu)
        ::ModifyMenuW(zoomMenu, 33189, MF_BYCOMMAND | MF_STRING, 33189, TranslateString(L"Automatic"));
    const editorcaptions::Translator translate = [](const wchar_t* key) { return std::wstring(TranslateString(key)); };
    for (int i = 0; i < static_cast<int>(std::size(editorcaptions::kTopMenuKeys)); ++i) {
        CBCGPToolbarMenuButton* menu = menuBar.GetMenuItem(i);
        if (!menu)
            continue;
        const std::wstring before = menu->m_strText.GetString();
        menuBar.SetToolBarBtnText(i, editorcaptions::WithMnemonic(translate(editorcaptions::kTopMenuKeys[i]), before).c_str(), TRUE, TRUE);
        editorcaptions::ApplyMenuCaptions(menu->GetMenu(), i, translate);
    }
    if (menuBar.m_hWnd)
        menuBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RecalcLayout(TRUE);
}

void CMainFrame::ApplySkin()
{
    // The children as the client holds them: no activation, so none comes to the front and a
    // hidden one can't stall the walk.
    if (AfxGetMainWnd() == this && m_hWndMDIClient) {
        for (HWND at = ::GetWindow(m_hWndMDIClient, GW_CHILD); at; at = ::GetWindow(at, GW_HWNDNEXT)) {
            auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at));
            if (!child || !::IsWindow(child->view.m_hWnd))
                continue;
            child->view.RequestRedraw();
            child->view.Invalidate(FALSE);
        }
    }
    const COLORREF color = SkinListColor(globalData.clrBarFace);
    for (CKQPicListView* list : {static_cast<CKQPicListView*>(&filterBar.list), static_cast<CKQPicListView*>(&frameBar.list),
                                 static_cast<CKQPicListView*>(&mainBar.list), static_cast<CKQPicListView*>(&materialBar.view.list)}) {
        list->m_clrBackground = color;
        if (list->m_hWnd)
            list->DrawListView();
    }
    layerBar.list.background = color;
    if (layerBar.list.m_hWnd)
        layerBar.list.RedrawList();
    if (auto* app = dynamic_cast<CLumivoToolsApp*>(AfxGetApp()))
        if (app->m_pStartPage && app->m_pStartPage->m_hWnd)
            app->m_pStartPage->SetSkinBackground();
}

// ---- command routing ----

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The frame's own commands come before the view's routing: a press held in the view ends
    // before any of them acts, as it does for the view's.
    if (nCode == CN_COMMAND && !pHandlerInfo)
        if (CPicEditView* view = ActiveEditView())
            view->EndPress();
    if (newPictures.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (layerDialogs.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode == CN_COMMAND) {
        const ToolCommand* tool = FindToolCommand(nID);
        if (tool && tool->effect != ToolViewEffect::Text) {
            if (!pHandlerInfo)
                RunToolCommand(*tool);
            return TRUE;
        }
        if (RouteEffectCommand(nID, pHandlerInfo))
            return TRUE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
        // A tool works on the picture in front: with none open it has nothing to act on.
        const EditorRule rule = FindToolCommand(nID) ? EditorRule::A : RuleOfCommand(nID);
        if (rule == EditorRule::Keep)
            return CBCGPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        if (rule != EditorRule::None) {
            auto* cmdUI = static_cast<CCmdUI*>(pExtra);
            // An item whose command nobody handles yet stays disabled, whatever its rule says.
            AFX_CMDHANDLERINFO info = {};
            if (!OnCmdMsg(nID, CN_COMMAND, nullptr, &info)) {
                cmdUI->Enable(FALSE);
                return TRUE;
            }
            const bool clipboard = rule == EditorRule::P && IsClipboardImageAvailable();
            const RuleResult result = ApplyEditorRule(rule, modeframe::ViewStateOf(ActiveEditView()), clipboard);
            cmdUI->Enable(result.enabled);
            if (nID == ID_ZOOM_IN_STEP)
                zoom.Sync(ActiveEditView());
            if (rule == EditorRule::F)
                cmdUI->SetCheck(result.checked);
            return TRUE;
        }
    }
    return CBCGPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::GetToolbarButtonToolTipText(CBCGPToolbarButton* pButton, CString& text)
{
    if (!pButton)
        return TRUE;
    if (const ToolTipEntry* tip = FindToolTip(pButton->m_nID)) {
        text = TranslateString(tip->text);
        if (tip->longPress)
            text += CString(L"\n") + TranslateString(L"Long press,tool more...");
    }
    return TRUE;
}

HMENU CMainFrame::ChildMenu(HMENU menu)
{
    // The menu bar shows the menu. A child given a menu (or falling back on the frame's) would put
    // it on the frame at each activation, only to have it taken off again: two relayouts of the
    // frame and all its bars for every picture opened.
    if (!menuBar.m_hWnd)
        return menu;
    m_hMenuDefault = nullptr;
    return nullptr;
}

CMDIChildWnd* CMainFrame::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel)
{
    CMDIChildWnd* child = CBCGPMDIFrameWnd::CreateNewChild(pClass, nResource, ChildMenu(hMenu), hAccel);
    if (child)
        SetWindowText(TranslateString(L"Editor"));
    return child;
}

CChildFrame* CMainFrame::NewPictureChild(const wchar_t* title)
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    auto* child = new CChildFrame;
    child->titleAtCreation = title;
    child->m_hMenuShared = ChildMenu(app ? app->m_hMainMenu : nullptr);
    child->m_hAccelTable = app ? app->m_hAccel : nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = this;
    // Made before its picture is in: it shows the loading state from its making on, never an
    // empty canvas, until the picture is shown (ShowPictureWindow, OpenInNewChild).
    child->view.ShowWaitingForPicture(true);
    // A frame that fails to load has deleted itself.
    if (!child->LoadFrame(IDR_EDITOR_CHILD, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, &context))
        return nullptr;
    child->SetDocumentTitle(title);
    child->InitialUpdateFrame(nullptr, TRUE);
    SetWindowText(TranslateString(L"Editor"));
    return child;
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CBCGPMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    // An activated child puts its menu on the frame; the menu bar shows the editor's menu, so the
    // frame keeps none of its own.
    if (menuBar.m_hWnd && ::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
}

// ---- the active view and files ----

CPicEditView* CMainFrame::ActiveEditView()
{
    return MainWindowEditView();
}

bool CMainFrame::OpenFileInEditor(const wchar_t* path)
{
    return OpenInNewChild(path, nullptr);
}

void CMainFrame::OpenFilesInEditor(const std::vector<CString>& paths)
{
    std::vector<std::wstring> pictures;
    for (const CString& path : paths)
        if (!IsProjectPath(path.GetString()))
            pictures.emplace_back(path.GetString());
    if (pictures.size() < 2) {
        PresetPreviewHold hold(*this);
        for (const CString& path : paths)
            OpenFileInEditor(path);
        return;
    }
    PresetPreviewHold hold(*this);
    // Project files open as they come; the pictures are taken from the read-ahead in order.
    CPictureReadAhead ahead(std::move(pictures), true);
    int index = 0;
    for (const CString& path : paths) {
        if (IsProjectPath(path.GetString())) {
            OpenFileInEditor(path);
            continue;
        }
        // Taken once the picture's window shows its loading state: never the picture before
        // while the first file is still being read.
        const int picture = index++;
        const std::function<std::unique_ptr<ReadPicture>()> take = [&ahead, picture] {
            open_times::Scope timed("wait", picture);
            return ahead.Take();
        };
        open_times::Scope timed("child", picture);
        OpenInNewChild(path, &take);
    }
}

bool CMainFrame::OpenInNewChild(const wchar_t* path, const std::function<std::unique_ptr<ReadPicture>()>* take)
{
    // A picture read ahead for this file is taken whatever happens here: left in the read-ahead,
    // the next file's window would take it under that file's name.
    if (!m_hWnd) {
        if (take)
            (*take)();
        return false;
    }
    PresetPreviewHold hold(*this);
    CMDIChildWnd* before = MDIGetActive();
    const HWND beforeWindow = before ? before->m_hWnd : nullptr;
    std::optional<open_times::Scope> timed(std::in_place, "create-child");
    // The window made here, whichever frame is the program's main window just now (files dropped
    // on the editor while another frame is).
    CChildFrame* child = NewPictureChild(::PathFindFileNameW(path));
    if (!child) {
        if (take)
            (*take)();
        return false;
    }
    // No idle pass runs until the picture is read: the title and the bars show the new picture,
    // still empty (nothing to undo, cut or delete), rather than the one before.
    UpdateBarsNow(*this);
    CPicEditView& view = child->view;
    // Shown again once the bars follow it, in front in the loading state, and painted before
    // the read, which takes a while for a large picture: never the picture before.
    child->ShowWindow(SW_HIDE);
    child->ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    view.UpdateClientRect();
    timed.reset();
    const bool opened = IsProjectPath(path) ? view.OpenProject(path) != FALSE
                        : take            ? view.OpenReadFile(path, (*take)()) != FALSE
                                          : view.OpenFile(path) != FALSE;
    if (!opened) {
        child->SendMessage(WM_CLOSE);
        // The picture that was in front before comes back, with its layers in the list.
        if (!MDIGetActive() && beforeWindow && ::IsWindow(beforeWindow))
            MDIActivate(before);
        RefreshLayerList();
        // The title and the bars named the picture while it was read: they show what is in
        // front now (no idle pass runs before the user's next input).
        UpdateBarsNow(*this);
        if (!MDIGetActive())
            SetWindowText(m_strTitle);
        TellPicturesNotLoaded({path});
        SelectPointerTool();
        return false;
    }
    // The view laid the picture out and listed its layers while it loaded.
    view.ShowWaitingForPicture(false);
    view.askBeforeOverwrite = 1;
    open_times::Scope timedShow("show");
    child->ShowWindow(SW_SHOW);
    SelectPointerTool();
    OnPictureActivated();
    return true;
}

bool CMainFrame::IsClipboardImageAvailable()
{
    return IsClipboardPictureAvailable();
}

void CMainFrame::UpdateCommandStatesNow()
{
    UpdateBarsNow(*this);
}

void CMainFrame::SelectPointerTool()
{
    PointerTool(true);
}

void CMainFrame::PointerTool(bool asCommand)
{
    toolSettings.toolCommand = ID_TOOL_POINT;
    toolSettings.toolKind = kPointerTool;
    if (toolPalette.m_hWnd)
        toolPalette.SetCheckedCommand(ID_TOOL_POINT);
    if (contextBar.m_hWnd && contextBar.IsWindowVisible())
        contextBar.ShowControlBar(FALSE, FALSE, FALSE);
    if (CPicEditView* view = ActiveEditView()) {
        view->SetTool(EditTool::Pointer);
        view->SetToolCursor();
        // As the pointer command: no selection outline left from the tool before, and the layers'
        // frames and handles that a brush or selection tool had turned off shown again.
        if (asCommand) {
            view->ClearSelection();
            ShowFrames(*view, true);
        }
    }
}

// ---- new pictures ----

CPicEditView* CMainFrame::CreatePictureWindow()
{
    CString title;
    title.Format(L"%s-%d", TranslateString(L"Untitled"), toolSettings.untitledCounter);
    CChildFrame* child = NewPictureChild(title);
    if (!child)
        return nullptr;
    ++toolSettings.untitledCounter;
    MDIActivate(child);
    child->view.UpdateClientRect();
    return &child->view;
}

void CMainFrame::ShowPictureWindow(CPicEditView& view)
{
    view.ShowWaitingForPicture(false);
    // A new picture counts as unsaved until it is saved.
    view.modified = 1;
    view.SendMessage(WM_SIZE);
    view.Recompose();
    view.NotifyLayersChanged();
    OnPictureActivated();
}

void CMainFrame::DiscardPictureWindow(CPicEditView& view)
{
    if (CWnd* child = view.GetParent())
        child->DestroyWindow();
}

// ---- the views' host ----

void CMainFrame::SetStatusText(UINT element, const wchar_t* text)
{
    if (!statusBar.m_hWnd)
        return;
    if (CBCGPBaseRibbonElement* pane = statusBar.FindElement(element))
        pane->SetText(text);
    statusBar.Invalidate();
    statusBar.UpdateWindow();
}

void CMainFrame::RefreshLayerList()
{
    if (layerBar.list.m_hWnd)
        layerBar.list.SendMessage(WM_CANVAS_REFRESH, 0, 0);
}

bool CMainFrame::AddMaterial(const wchar_t* path)
{
    CPicEditView* view = ActiveEditView();
    if (!view || !view->AddMaterialLayer(path))
        return false;
    RefreshLayerList();
    return true;
}

void CMainFrame::SetShapeSize(int width, int height)
{
    toolSettings.shape.width = width;
    toolSettings.shape.height = height;
}

void CMainFrame::OnPictureActivated()
{
    if (frameBar.list.m_hWnd)
        frameBar.list.UpdatePreviewSource();
    if (presetPreviewHolds == 0)
        RestartPresetPreviews();
}

void CMainFrame::OnCurrentLayerShown()
{
    // The previews show the active picture's current layer: another layer, or one changed by a
    // step (a text edited, an effect kept), makes them again; the same pixels keep them. The
    // frame thumbnails likewise.
    if (presetPreviewHolds > 0)
        return;
    for (CKQEffectListView* list : {&mainBar.list, &filterBar.list})
        if (list->m_hWnd)
            list->FollowPreviewSource();
    if (frameBar.list.m_hWnd)
        frameBar.list.FollowPreviewSource();
}

void CMainFrame::RestartPresetPreviews()
{
    for (CKQEffectListView* list : {&mainBar.list, &filterBar.list})
        if (list->m_hWnd)
            list->StartPreviewThread();
}

bool CMainFrame::GetToolState(EditorToolState& state)
{
    state.tool = toolSettings.toolKind < 0 ? EditTool::Pointer : ToolOfNumber(toolSettings.toolKind);
    state.cropAspect = toolSettings.cropAspect;
    state.penSize = toolSettings.pen.size;
    state.paintColour = toolColours[0];
    state.secondColour = toolColours[1];
    int count = 0;
    const ToolCommand* commands = ToolCommands(count);
    for (int i = 0; i < count; ++i) {
        const ToolCommand& c = commands[i];
        if (c.tool != state.tool || c.source != BrushSource::Entry || !IsBrushCommand(c))
            continue;
        const BrushPick pick = PickBrush(c, toolSettings, 0);
        state.brushType = c.brushType;
        state.brushSize = pick.size;
        state.stampIndex = pick.stampIndex;
        state.opacity = pick.opacity;
        state.autoStep = pick.autoStep;
        state.step = pick.step;
        break;
    }
    return true;
}

void CMainFrame::OpenPageMaker(const wchar_t* templatePath)
{
    if (CLumivoToolsApp* app = GetLumivoToolsApp())
        app->OpenPageMakerOnLayout(templatePath);
}

// ---- closing and activation ----

bool CMainFrame::CloseAllChildren(HWND spared)
{
    if (!m_hWndMDIClient)
        return true;
    // Every picture, not only the active one: the tab layout hides the others, which would never
    // become active and would go with the frame unasked. Collected first: closing changes the
    // order of the windows.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != spared && DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(child)))
            children.push_back(child);
    for (HWND window : children) {
        auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(window));
        if (!child)
            continue;
        // The picture asked about is the one on screen.
        if (MDIGetActive() != child)
            MDIActivate(child);
        child->SendMessage(WM_CLOSE);
        // The user kept it open: the editor stays with it and the pictures not yet asked about.
        if (::IsWindow(window))
            return false;
    }
    return true;
}

bool CMainFrame::SaveModifiedPictures()
{
    if (!m_hWndMDIClient)
        return true;
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* picture = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(child)))
            if (!picture->SaveChangesFirst())
                return false;
    return true;
}

LRESULT CMainFrame::OnQueryEndSession(WPARAM, LPARAM)
{
    // The end of the session asks about every unsaved picture, as closing does; Cancel keeps it going.
    CLumivoToolsApp* app = GetLumivoToolsApp();
    if (!app || app->SessionAsker() != this)
        return TRUE;
    return app->SaveAllModified();
}

void CMainFrame::CloseIfAskedWhileOpening()
{
    if (closeAskedWhileOpening && m_hWnd) {
        closeAskedWhileOpening = false;
        PostMessage(WM_CLOSE);
    }
}

int32_t CMainFrame::HandBackCode() const
{
    // A program that ends with the editor takes nothing back: every picture is asked about.
    const bool quits = HandBackOf(ModeKind::Editor, openerCode).action == HandBack::Quit;
    return giverCode >= 0 && !quits ? giverCode : openerCode;
}

// A capture started while the editor was open is the editor's own window and would go with it,
// its drawings unasked and its hot keys left off: it closes first, by its own close, which asks
// about the drawings and gives the keys back. False when the user kept it.
static bool CloseOwnedCapture(const CWnd& editor)
{
    IModeApp* app = GetModeApp();
    CWnd* capture = app ? app->RunningCapture() : nullptr;
    const HWND window = capture ? capture->GetSafeHwnd() : nullptr;
    if (!window || ::GetWindow(window, GW_OWNER) != editor.m_hWnd)
        return true;
    capture->SendMessage(WM_CLOSE);
    return !::IsWindow(window);
}

void CMainFrame::OnClose()
{
    if (presetPreviewHolds > 0) {
        closeAskedWhileOpening = true;
        return;
    }
    CLumivoToolsApp* app = GetLumivoToolsApp();
    const int32_t back = HandBackCode();
    // The frame that handed its picture over gets it back finished: the window it was handed in,
    // taken before the windows close, which takes the pictures with them. That picture stays
    // unsaved work of its giver, so it is not asked about. Once the user closed that window the
    // giver keeps its own picture: no other picture takes its place unasked.
    CChildFrame* giving = modeframe::PictureGoesBack(ModeKind::Editor, back)
                              ? HandedChild()
                              : nullptr;
    CZVImage handBack;
    const bool picture = giving && ::IsWindow(giving->view.m_hWnd) && modeframe::FlattenedPicture(giving->view, handBack);
    // The capture over the editor is asked first: kept, it keeps the editor whole, its pictures
    // not asked about. Then every opener's editor asks about each unsaved picture that stays
    // behind; one kept open keeps the editor.
    if (!CloseOwnedCapture(*this))
        return;
    if (!CloseAllChildren(giving ? giving->m_hWnd : nullptr))
        return;
    // Ending the program asks about the other frames' unsaved work while it still runs.
    if (HandBackOf(ModeKind::Editor, openerCode).action == HandBack::Quit && app && !app->AskAboutUnsavedWork(this))
        return;
    for (CKQEffectListView* list : {&mainBar.list, &filterBar.list})
        list->StopAll();
    // The editor's own opener acts, then the picture goes back to its giver, in front.
    modeframe::HandBackToGiver(ModeKind::Editor, openerCode, back, picture ? &handBack : nullptr, this);
    if (app) {
        if (app->m_pEditorFrame == this)
            app->m_pEditorFrame = nullptr;
        app->SetRegistryBase(L"Editor Settings");
    }
    CBCGPMDIFrameWnd::OnClose();
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CBCGPMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        return;
    if (CLumivoToolsApp* app = GetLumivoToolsApp()) {
        app->SetRegistryBase(L"Editor Settings");
        app->m_pMainWnd = this;
    }
}

// ---- pictures from and back to the other modes ----

bool CMainFrame::TakeHandedOver(const CZVImage* picture)
{
    return OpenHandedPicture(picture, modeframe::PictureGoesBack(ModeKind::Editor, HandBackCode()));
}

bool CMainFrame::TakeNewPicture(const CZVImage* picture)
{
    return OpenHandedPicture(picture, false);
}

void CMainFrame::AwaitHandedPicture()
{
    if (awaitedWindow && ::IsWindow(awaitedWindow))
        return;
    awaitedHold.emplace(*this);
    CPicEditView* view = CreatePictureWindow();
    if (!view) {
        awaitedHold.reset();
        return;
    }
    awaitedWindow = view->GetParent()->m_hWnd;
}

CPicEditView* CMainFrame::TakeAwaitedWindow()
{
    const HWND window = awaitedWindow;
    awaitedWindow = nullptr;
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(window));
    return child && ::IsWindow(child->view.m_hWnd) ? &child->view : nullptr;
}

bool CMainFrame::OpenHandedPicture(const CZVImage* picture, bool giversWork)
{
    // The window made when the frame showed for this picture, or one made now; either shows
    // the loading state, painted at once, while the picture goes in.
    CPicEditView* view = TakeAwaitedWindow();
    if (!picture || !picture->IsValid()) {
        if (view)
            DiscardPictureWindow(*view);
        awaitedHold.reset();
        return !picture;
    }
    PresetPreviewHold hold(*this);
    awaitedHold.reset();
    if (!view)
        view = CreatePictureWindow();
    if (!view)
        return false;
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!view->OpenImage(*picture)) {
        DiscardPictureWindow(*view);
        return false;
    }
    ShowPictureWindow(*view);
    CWnd* child = view->GetParent();
    if (child)
        child->ShowWindow(SW_SHOW);
    // A picture that goes back to its giver is that frame's unsaved work, not a new picture of
    // the editor's; one nobody takes back (a capture's) counts as unsaved until it is saved, and
    // leaves the window that goes back as it was.
    if (giversWork) {
        view->modified = 0;
        if (CChildFrame* earlier = HandedChild())
            earlier->goesBackToGiver = false;
        if (auto* handed = DYNAMIC_DOWNCAST(CChildFrame, child))
            handed->goesBackToGiver = true;
    }
    SelectPointerTool();
    MakeMainWindow();
    // The giver's command may end without an idle pass of this frame.
    UpdateBarsNow(*this);
    return true;
}

CChildFrame* CMainFrame::HandedChild() const
{
    // A mark on the window itself, not its handle: a window made later under a reused handle is
    // never taken for it.
    if (!m_hWndMDIClient)
        return nullptr;
    for (HWND window = ::GetWindow(m_hWndMDIClient, GW_CHILD); window; window = ::GetWindow(window, GW_HWNDNEXT))
        if (auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(window)))
            if (child->goesBackToGiver)
                return child;
    return nullptr;
}

void CMainFrame::SetGiverCode(int32_t code)
{
    // A picture an earlier giver handed over and that no longer goes back to it is the editor's
    // own unsaved work from now on.
    if (CChildFrame* earlier = HandedChild()) {
        earlier->view.modified = 1;
        earlier->goesBackToGiver = false;
    }
    giverCode = code;
}

void CMainFrame::OnSendToCosmet()
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    if (!app)
        return;
    CPicEditView* view = ActiveEditView();
    CZVImage background;
    if (view) {
        CDocumentLockScope hold(view->doc.lock);
        if (CLayerInfo* layer = view->doc.layers.GetLayer(0))
            background.Copy(layer->displayed);
    }
    app->HandOver(ModeKind::Editor, ModeKind::Cosmet, this, background.IsValid() ? &background : nullptr);
}

// The picture as the user sees it joins the page maker's page.
void CMainFrame::OnSendToPage()
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    CPicEditView* view = ActiveEditView();
    CZVImage picture;
    if (!app || !view || !modeframe::FlattenedPicture(*view, picture))
        return;
    app->HandOver(ModeKind::Editor, ModeKind::Page, this, &picture);
}

void CMainFrame::OnUpdateSendToCosmet(CCmdUI* pCmdUI)
{
    CPicEditView* view = ActiveEditView();
    pCmdUI->Enable(CanSendPicture(openerCode, view != nullptr, view ? static_cast<int>(view->doc.layers.layers.size()) : 0));
}

void CMainFrame::TakeHandedBack(const CZVImage& picture)
{
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, MDIGetActive());
    if (!child || !::IsWindow(child->view.m_hWnd))
        return;
    // The frame given a picture back is the main window at once: its layer list reads the main
    // window's picture, and the giver closing still held that place.
    MakeMainWindow();
    CZVImage copy(picture);
    child->view.UpdateClientRect();
    child->view.SetBackgroundImage(copy);
    RefreshLayerList();
}

void CMainFrame::ComeToFront()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    MakeMainWindow();
    ActivateFrame();
}

void CMainFrame::MakeMainWindow()
{
    // Idle updates reach only the main window: the tool bar and the zoom pane would go on
    // showing the hidden giver's state until the first input.
    if (CLumivoToolsApp* app = GetLumivoToolsApp())
        app->m_pMainWnd = this;
    zoom.Sync(ActiveEditView());
}

BOOL CMainFrame::OnShowPopupMenu(CBCGPPopupMenu* menu)
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    if (app && app->m_pStartPage && app->m_pStartPage->m_hWnd)
        return app->m_pStartPage->OnShowPopupMenu(menu);
    return CBCGPMDIFrameWnd::OnShowPopupMenu(menu);
}

BOOL CMainFrame::OnDrawMenuLogo(CDC* dc, CBCGPPopupMenu* menu, const CRect& rect)
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    if (app && app->m_pStartPage && app->m_pStartPage->m_hWnd)
        return app->m_pStartPage->OnDrawMenuLogo(dc, menu, rect);
    return CBCGPMDIFrameWnd::OnDrawMenuLogo(dc, menu, rect);
}
