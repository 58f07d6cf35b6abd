// CMainFrameEffect: creation with its caption buttons, tool bar and parameter bar, opening and
// saving, text, undo and the flips, and what it takes from and gives to the other modes.
#include "MainFrameEffect.h"
#include <algorithm>
#include <iterator>
#include "DlgHistogram.h"
#include "DragDataSource.h"
#include "EditorDialogs.h"
#include "EditorUtils.h"
#include "EffectStudioIds.h"
#include "ModeApp.h"
#include "LumivoToolsIds.h"
#include "MainFrameIds.h"
#include "OpenerCodes.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

namespace {
const UINT kFrameViewId = AFX_IDW_PANE_FIRST;   // 59648
const DWORD kFrameViewStyle = 0x50800000;       // child, visible, border
const DWORD kParameterBarStyle = 0x54004100;    // child, visible, clipped, docked right

// The caption's buttons.
const CaptionButtonDef kCaptionButtons[] = {
    {ID_CAPTION_EFFECT_MENU, 0, L"Menu"},
    {ID_SEND_TO_PAGE, 4, L"Page"},
    {ID_SEND_TO_EDITOR, 3, L"Editor"},
    {ID_CAPTION_EFFECT_SKIN, 2, L"Skin"},
};

// The tool bar buttons that show their text beside the picture.
struct ToolText {
    UINT id;
    const wchar_t* text;
};
const ToolText kToolTexts[] = {
    {ID_FILE_OPEN_PICTURE, L"Open"},
    {ID_TOOL_TEXT_COMMAND, L"Text"},
    {ID_FILE_SAVE_PICTURE, L"Save"},
    {ID_FILE_SAVE_PICTURE_AS, L"Save as"},
};

// The items of the "Menu" pop-up that take translated texts; the print item keeps its dots.
const ToolText kMenuTexts[] = {
    {ID_SEND_TO_EDITOR, L"Editor"},
    {ID_SEND_TO_PAGE, L"Page"},
    {ID_LANGUAGE, L"Language"},
    {ID_APP_EXIT, L"Exit"},
};

CMainFrameEffect* StudioOf(CWnd* frame)
{
    return DYNAMIC_DOWNCAST(CMainFrameEffect, frame);
}

void RegisterStudioAsToolHost()
{
    ToolHostHooks hooks;
    hooks.emptyBrushPictures = [](CWnd* frame) {
        if (CMainFrameEffect* studio = StudioOf(frame)) {
            studio->view.brushPicture.Destroy();
            studio->view.brushStale = 1;
        }
    };
    hooks.takeBaseCopy = [](CWnd* frame, const CZVImage& result) {
        // The effect is in the background now: the rows start again from it.
        // The rows go to 0 first: retaking them reads the layer's source, which still holds the
        // picture from before the effect.
        if (CMainFrameEffect* studio = StudioOf(frame)) {
            studio->parameterBar.RetakeBaseCopy();
            studio->view.baseCopy = result;
        }
    };
    hooks.resetBrushTool = [](CWnd* frame) {
        if (CMainFrameEffect* studio = StudioOf(frame)) {
            studio->SelectDefaultTool();
            studio->view.DestroyBrushCursor();
            studio->parameterBar.ResetToolButtons();
        }
    };
    RegisterToolHostFrame(RUNTIME_CLASS(CMainFrameEffect), ToolHostKind::EffectStudio,
                          [](CWnd* frame) -> CPicEditView* {
                              CMainFrameEffect* studio = StudioOf(frame);
                              return studio ? &studio->view : nullptr;
                          },
                          hooks);
}

void SetMenuText(HMENU menu, UINT id, const CString& text)
{
    MENUITEMINFOW item = {sizeof(item)};
    item.fMask = MIIM_STRING;
    item.dwTypeData = const_cast<wchar_t*>(static_cast<const wchar_t*>(text));
    ::SetMenuItemInfoW(menu, id, FALSE, &item);
}
} // namespace

IMPLEMENT_DYNAMIC(CMainFrameEffect, CModeFrame)

BEGIN_MESSAGE_MAP(CMainFrameEffect, CModeFrame)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_WM_DROPFILES()
    ON_COMMAND(ID_FILE_OPEN_PICTURE, OnOpen)
    ON_COMMAND(ID_FILE_SAVE_PICTURE, OnSave)
    ON_COMMAND(ID_FILE_SAVE_PICTURE_AS, OnSaveAs)
    ON_COMMAND(ID_TOOL_TEXT_COMMAND, OnText)
    ON_COMMAND(ID_STATUS_HISTOGRAM, OnHistogram)
    ON_COMMAND(ID_EDIT_UNDO_STEP, OnUndo)
    ON_COMMAND(ID_EDIT_REDO_STEP, OnRedo)
    ON_COMMAND(ID_IMAGE_FLIP_HORIZONTAL, OnMirror)
    ON_COMMAND(ID_IMAGE_FLIP_VERTICAL, OnFlip)
    ON_COMMAND(ID_SEND_TO_EDITOR, OnToEditor)
    ON_COMMAND(ID_SEND_TO_PAGE, OnToPage)
    ON_COMMAND(ID_SEND_TO_COSMET, OnToCosmet)
    ON_COMMAND(ID_CAPTION_EFFECT_MENU, OnMenuButton)
    ON_COMMAND(ID_CAPTION_EFFECT_SKIN, OnSkinButton)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PICTURE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PICTURE_AS, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT_COMMAND, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_FILE_EMAIL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PICTURE, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_STEP, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_STEP, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_HORIZONTAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_VERTICAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_EDITOR, OnUpdateHandOver)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_PAGE, OnUpdateHandOver)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_COSMET, OnUpdateHandOver)
END_MESSAGE_MAP()

CMainFrameEffect::CMainFrameEffect() : CModeFrame(ModeKind::Effect, kStartPageToEffect)
{
    SetView(&view);
    titleNamesPicture = true;
    view.backgroundChanged = [this] { parameterBar.RetakeBaseCopy(); };
    view.openPicture = [this](const wchar_t* path) { return OpenPicture(path); };
    view.pictureTurned = [this](bool mirror) { (mirror ? mirrored : flipped) ^= 1; };
    // Save asks before it writes over the file the picture came from, however it was opened.
    view.askBeforeOverwrite = 1;
    parameterBar.SetStudio(this);
    m_mainMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_EFFECT_MENU));
}

CMainFrameEffect::~CMainFrameEffect()
{
    if (m_mainMenu)
        ::DestroyMenu(m_mainMenu);
}

int CMainFrameEffect::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CModeFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    RegisterStudioAsToolHost();
    DragAcceptFiles(TRUE);
    if (IModeApp* app = GetModeApp(); app && app->AppIcon())
        for (WPARAM size : {ICON_SMALL, ICON_BIG})
            SendMessage(WM_SETICON, size, reinterpret_cast<LPARAM>(app->AppIcon()));
    SetModeCaption(TranslateString(L"Effect"));
    if (!view.CreateEx(0, nullptr, nullptr, kFrameViewStyle, CRect(0, 0, 0, 0), this, kFrameViewId))
        return -1;
    CBCGPToolBar::m_bAltCustomization = TRUE;
    CBCGPPopupMenu::m_bForceMenuFocus = FALSE;
    if (!CreateCaptionButtons() || !CreateToolBar() || !CreateParameterBar() || !CreateMethodBar() ||
        !CreateStatusBar(true))
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY, FALSE);
    DockControlBar(&toolBar);
    DockControlBar(&parameterBar, AFX_IDW_DOCKBAR_RIGHT);
    DockControlBar(&methodBar, AFX_IDW_DOCKBAR_LEFT);
    parameterBar.ShowControlBar(TRUE, FALSE, TRUE);
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_EFFECT_TOOLBAR));
    ApplySkin();
    UpdateTexts();
    RecalcLayout();
    return 0;
}

BOOL CMainFrameEffect::CreateCaptionButtons()
{
    return modeframe::CreateCaptionButtons(ribbonBar, this, AFX_IDW_RIBBON_BAR, kCaptionButtons, std::size(kCaptionButtons),
                                           m_icons);
}

BOOL CMainFrameEffect::CreateToolBar()
{
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                          CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !toolBar.LoadToolBar(IDR_EFFECT_TOOLBAR, IDB_EFFECT_TOOLBAR, 0, TRUE, 0, 0, IDB_EFFECT_TOOLBAR))
        return FALSE;
    CString standard;
    standard.LoadString(IDS_TOOLBAR_STANDARD);
    toolBar.SetWindowText(standard);
    toolBar.EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

BOOL CMainFrameEffect::CreateParameterBar()
{
    if (!parameterBar.Create(TranslateString(L"Main"), this, FALSE, IDD_EFFECT_BAR, kParameterBarStyle, ID_EFFECT_BAR))
        return FALSE;
    // A quarter of the work area's width or so, never too narrow for the rows.
    RECT work = {0, 0, 1600, 900};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = std::max(320, static_cast<int>((work.right - work.left) / 4.8));
    parameterBar.SetWindowPos(nullptr, 0, 0, width, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    parameterBar.EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

BOOL CMainFrameEffect::CreateMethodBar()
{
    const int width = CalcSidePaneWidth();
    if (!methodBar.Create(TranslateString(L"Method"), this, CRect(0, 0, width, 600), ID_FRAME_METHOD_BAR,
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT))
        return FALSE;
    methodBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    return TRUE;
}

void CMainFrameEffect::RecalcLayout(BOOL bNotify)
{
    FitSidePanes();
    CModeFrame::RecalcLayout(bNotify);
}

void CMainFrameEffect::FitSidePanes()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0)
        return;
    // The method lists fold to fewer columns; the parameter bar's rows of buttons need a little
    // more room: together the panes leave the picture more than a third of the frame.
    auto fit = [&client](CBCGPDockingControlBar& pane, PaneWidth& width, int twentieths) {
        const int share = client.Width() * twentieths / 20;
        if (!pane.m_hWnd || pane.IsFloating())
            return;
        CSize size = pane.GetDockedSize();
        // A width other than the one given is the pane's own (at first, or dragged by the user).
        if (size.cx != width.given)
            width.wanted = size.cx;
        size.cx = std::min(width.wanted, share);
        width.given = size.cx;
        pane.SetDockedSize(size);
    };
    fit(methodBar, m_methodWidth, 6);
    fit(parameterBar, m_parameterWidth, 7);
}

void CMainFrameEffect::RefreshMethodBar()
{
    methodBar.refreshMark = 1;
    methodBar.RefreshPreviews();
}

void CMainFrameEffect::OnCurrentLayerShown()
{
    methodBar.FollowPicture();
}

void CMainFrameEffect::UpdateTexts()
{
    SetModeCaption(TranslateString(L"Effect"));
    modeframe::UpdateCaptionTexts(ribbonBar, kCaptionButtons, std::size(kCaptionButtons));
    UpdateStatusTips();
    if (toolBar.m_hWnd) {
        toolBar.SetWindowText(TranslateString(L"Toolbar"));
        for (const ToolText& t : kToolTexts) {
            const int index = toolBar.CommandToIndex(t.id);
            if (index >= 0)
                toolBar.SetToolBarBtnText(static_cast<UINT>(index), TranslateString(t.text));
        }
        toolBar.AdjustLayout();
        toolBar.Invalidate();
    }
    if (zoomMenu)
        SetMenuText(zoomMenu, ID_ZOOM_FIT, TranslateString(L"Automatic"));
    if (m_mainMenu) {
        for (const ToolText& t : kMenuTexts)
            SetMenuText(m_mainMenu, t.id, TranslateString(t.text));
        SetMenuText(m_mainMenu, ID_FILE_PRINT_PICTURE, CString(TranslateString(L"Print")) + L"...");
    }
    if (methodBar.m_hWnd) {
        methodBar.UpdateTexts();
        methodBar.SetWindowText(TranslateString(L"Method"));
    }
    if (parameterBar.m_hWnd) {
        parameterBar.UpdateTexts();
        parameterBar.SetWindowText(TranslateString(L"Main"));
    }
    if (m_hWnd)
        RecalcLayout();
}

void CMainFrameEffect::ApplySkin()
{
    parameterBar.ApplySkin();
    methodBar.ApplySkin();
    if (view.m_hWnd) {
        view.RequestRedraw();
        view.Invalidate(FALSE);
    }
    if (IModeApp* app = GetModeApp())
        app->RefreshStartPageSkin();
}

void CMainFrameEffect::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CModeFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        ActivateMode(L"Frame Settings");
}

void CMainFrameEffect::OnModeClosed()
{
    // No list worker may write into a list that goes with the frame.
    methodBar.StopAll();
    if (IModeApp* app = GetModeApp())
        app->FrameClosed(ModeKind::Effect, this);
}

CMainFrameEffect* CMainFrameEffect::OwningStudio(CWnd* wnd)
{
    CWnd* top = wnd && wnd->m_hWnd ? wnd->GetTopLevelParent() : nullptr;
    if (top && top != wnd)
        return DYNAMIC_DOWNCAST(CMainFrameEffect, top);
    return DYNAMIC_DOWNCAST(CMainFrameEffect, AfxGetMainWnd());
}

bool CMainFrameEffect::IsMainWindow() const
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd == this;
}

bool CMainFrameEffect::OpenPicture(const wchar_t* path)
{
    // The studio keeps its base copy and path when the file cannot be read.
    if (!OpenPictureFile(path))
        return false;
    view.sourcePath = path;
    view.TakeOriginal();
    mirrored = 0;
    flipped = 0;
    parameterBar.ResetBar();
    SelectDefaultTool();
    view.DestroyBrushCursor();
    documentPath = path;
    zoom.Sync(&view);
    RefreshMethodBar();
    return true;
}

void CMainFrameEffect::TakeAsOriginal()
{
    view.sourcePath.Empty();
    view.TakeOriginal();
    mirrored = 0;
    flipped = 0;
    parameterBar.ResetBar();
    SelectDefaultTool();
    RefreshMethodBar();
}

bool CMainFrameEffect::TakeHandedOver(const CZVImage* picture)
{
    if (!CModeFrame::TakeHandedOver(picture))
        return false;
    if (!picture)
        return true;
    // Another mode's picture has no file here: Save asks for one rather than writing it over
    // the file opened before.
    documentPath.clear();
    view.filePath.Empty();
    TakeAsOriginal();
    return true;
}

bool CMainFrameEffect::AddMaterial(const wchar_t* path)
{
    if (!view.AddMaterialLayer(path))
        return false;
    // The sticker is moved with the pointer; a brush would paint under it.
    view.SetTool(EditTool::Pointer);
    view.DestroyBrushCursor();
    return true;
}

void CMainFrameEffect::EffectApplied()
{
    // The brushes were working on the picture as it was: they are let go, and "Clear frame"
    // has nothing to go back to once an effect is in the picture.
    parameterBar.ResetToolButtons();
    if (view.CurrentTool() > EditTool::MagicWand) {
        view.SetTool(EditTool::Pointer);
        view.DestroyBrushCursor();
    }
    if (CWnd* clearFrame = parameterBar.m_hWnd ? parameterBar.GetDlgItem(IDC_CLEAR_FRAME) : nullptr)
        clearFrame->EnableWindow(FALSE);
}

void CMainFrameEffect::TakeHandedBack(const CZVImage& picture)
{
    // The picture comes back to the file it was opened from (the frame keeps it for Save): Reset
    // opens that file again. A picture handed in had none, and still has none.
    const CStringW source = view.sourcePath;
    CModeFrame::TakeHandedBack(picture);
    TakeAsOriginal();
    view.sourcePath = source;
}

void CMainFrameEffect::OnDropFiles(HDROP drop)
{
    // One picture at a time: the first file dropped.
    const std::vector<std::wstring> paths = dragdrop::ReadDropFilesBlock(static_cast<HGLOBAL>(drop));
    const std::wstring path = paths.empty() ? std::wstring() : paths.front();
    ::DragFinish(drop);
    if (!path.empty())
        view.OnDropFile(path.c_str());
    SetActiveWindow();
}

void CMainFrameEffect::OnOpen()
{
    const CString path = modeframe::AskPictureToOpen(this);
    if (path.IsEmpty() || !AskSaveChanges())
        return;
    OpenPicture(path);
}

void CMainFrameEffect::OnSave()
{
    if (!HasPicture())
        return;
    // The view's save writes first and moves path and saved position only once the file is written.
    const BOOL saved = view.filePath.IsEmpty() ? view.SaveAs(L"Save") : view.Save();
    if (saved)
        documentPath = view.filePath.GetString();
}

void CMainFrameEffect::OnSaveAs()
{
    // A copy: the document keeps its path and its unsaved state.
    if (HasPicture())
        view.SaveCopyAs(L"Save as");
}

void CMainFrameEffect::OnText()
{
    if (!HasPicture())
        return;
    view.SetTool(EditTool::Text);
    view.DestroyBrushCursor();
    view.SetInsertionPoint({view.doc.canvasRect.left, view.doc.canvasRect.top});
    view.OnNewText();
    parameterBar.ResetToolButtons();
}

void CMainFrameEffect::OnHistogram()
{
    if (!HasPicture())
        return;
    if (CLayerInfo* background = view.doc.layers.GetLayer(0))
        ShowDlgHistogram(&background->displayed);
}

void CMainFrameEffect::OnUndo()
{
    if (HasPicture() && IsMainWindow())
        view.Undo();
}

void CMainFrameEffect::OnRedo()
{
    if (HasPicture() && IsMainWindow())
        view.Redo();
}

void CMainFrameEffect::OnMirror()
{
    if (HasPicture())
        view.MirrorPicture();
}

void CMainFrameEffect::OnFlip()
{
    if (HasPicture())
        view.FlipPicture();
}

void CMainFrameEffect::HandOver(ModeKind kind)
{
    if (!HasPicture() || (openerCode != kStartPageToEffect && openerCode != kCommandLineToEffect))
        return;
    // The picture as the user sees it, texts and adjustments included.
    CZVImage picture;
    const bool flattened = modeframe::FlattenedPicture(view, picture);
    HandOverTo(kind, flattened ? &picture : nullptr);
}

void CMainFrameEffect::OnToEditor()
{
    HandOver(ModeKind::Editor);
}

void CMainFrameEffect::OnToPage()
{
    HandOver(ModeKind::Page);
}

void CMainFrameEffect::OnToCosmet()
{
    HandOver(ModeKind::Cosmet);
}

void CMainFrameEffect::OnMenuButton()
{
    modeframe::ShowCaptionMenu(ribbonBar, ID_CAPTION_EFFECT_MENU, m_mainMenu, this);
}

void CMainFrameEffect::OnSkinButton()
{
    modeframe::ShowSkinMenu(ribbonBar, ID_CAPTION_EFFECT_SKIN, this);
}

void CMainFrameEffect::OnUpdateNeedsPicture(CCmdUI* cmdUI)
{
    cmdUI->Enable(HasPicture());
}

void CMainFrameEffect::OnUpdatePrint(CCmdUI* cmdUI)
{
    cmdUI->Enable(HasPicture() && IsMainWindow());
}

void CMainFrameEffect::OnUpdateSave(CCmdUI* cmdUI)
{
    cmdUI->Enable(HasPicture() && view.IsModified());
}

void CMainFrameEffect::OnUpdateUndo(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsMainWindow() && ApplyEditorRule(EditorRule::U, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameEffect::OnUpdateRedo(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsMainWindow() && ApplyEditorRule(EditorRule::R, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameEffect::OnUpdateHandOver(CCmdUI* cmdUI)
{
    const bool openedHere = openerCode == kStartPageToEffect || openerCode == kCommandLineToEffect;
    cmdUI->Enable(openedHere && HasPicture());
}
