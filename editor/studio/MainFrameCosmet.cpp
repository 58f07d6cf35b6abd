// CMainFrameCosmet: creation, the methods and ornaments on the picture, opening and saving, and
// the hand-overs to the other modes.
#include "MainFrameCosmet.h"
#include "ChildFrame.h"
#include "DlgEditorBrush.h"
#include "KQImageListView.h"
#include "CosmetIds.h"
#include "EditorDialogs.h"
#include "EditorRules.h"
#include "KQPPopupWindow.h"
#include "ModeApp.h"
#include "MainFrameIds.h"
#include "MessageBox.h"
#include "OpenerCodes.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

namespace {
const DWORD kViewStyle = 0x50800000;   // child, visible, border
const DWORD kContextBarStyle = 0x50002800 | CBRS_TOP;

// The tool bar's buttons that show their text beside the picture.
const struct {
    // Each text goes through TranslateString in UpdateTexts; a command that is not on the tool bar
    // is skipped.
    UINT id;
    const wchar_t* text;
} kButtonTexts[] = {{ID_FILE_OPEN_PICTURE, L"Open"}, {ID_FILE_SAVE_PICTURE, L"Save"}, {ID_FILE_SAVE_PICTURE_AS, L"Save as"},
                    {ID_MODE_TO_EDITOR, L"Editor"},  {ID_SEND_TO_PAGE, L"Page"},        {ID_MODE_TO_EFFECT, L"Effect"}};
// The Menu drop-down's items, in order; the Print item reads its word followed by dots.
const struct {
    UINT id;
    const wchar_t* text;
    // The dots are added after translation, so only the bare word is looked up.
    bool dots;
} kMenuTexts[] = {{ID_MODE_TO_EDITOR, L"Editor", false}, {ID_SEND_TO_PAGE, L"Page", false}, {ID_MODE_TO_EFFECT, L"Effect", false},
                  {ID_FILE_PRINT_PICTURE, L"Print", true},  {ID_APP_EXIT, L"Exit", false}};
} // namespace

IMPLEMENT_DYNAMIC(CCosmetToolbar, CBCGPToolBar)

BOOL CCosmetToolbar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Right-click menu requests are swallowed with a result of 0; every other message goes to the
    // base tool bar.
    if (message == WM_CONTEXTMENU) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CBCGPToolBar::OnWndMsg(message, wParam, lParam, pResult);
}

IMPLEMENT_DYNAMIC(CMainFrameCosmet, CModeFrame)

BEGIN_MESSAGE_MAP(CMainFrameCosmet, CModeFrame)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_FILE_OPEN_PICTURE, OnOpen)
    ON_COMMAND(ID_FILE_SAVE_PICTURE, OnSave)
    ON_COMMAND(ID_FILE_SAVE_PICTURE_AS, OnSaveAs)
    ON_COMMAND(ID_EDIT_UNDO_STEP, OnUndo)
    ON_COMMAND(ID_EDIT_REDO_STEP, OnRedo)
    ON_COMMAND(ID_IMAGE_FLIP_VERTICAL, OnFlipVertical)
    ON_COMMAND(ID_IMAGE_FLIP_HORIZONTAL, OnFlipHorizontal)
    ON_COMMAND(ID_IMAGE_ROTATE, OnRotate)
    ON_COMMAND(ID_MODE_TO_EDITOR, OnToEditor)
    ON_COMMAND(ID_SEND_TO_PAGE, OnToPage)
    ON_COMMAND(ID_MODE_TO_EFFECT, OnToEffect)
    ON_COMMAND(ID_APP_EXIT, OnExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_PICTURE, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_COSMET_MENU_BUTTON, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PICTURE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PICTURE_AS, OnUpdateSaveAs)
    ON_UPDATE_COMMAND_UI(ID_MODE_TO_EDITOR, OnUpdateHandOver)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_PAGE, OnUpdateHandOver)
    ON_UPDATE_COMMAND_UI(ID_MODE_TO_EFFECT, OnUpdateHandOver)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO_STEP, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO_STEP, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_VERTICAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_FLIP_HORIZONTAL, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_IMAGE_ROTATE, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PICTURE, OnUpdateNeedsPicture)
END_MESSAGE_MAP()

CMainFrameCosmet::CMainFrameCosmet() : CModeFrame(ModeKind::Cosmet, kStartPageToCosmet)
{
    SetView(&view);
    view.pickEnabled = 1;
    titleNamesPicture = true;
    // Save asks before it writes over the file the portrait came from, as the editor's does.
    view.askBeforeOverwrite = 1;
    // Destroyed in the destructor; if loading fails, dropMenu stays null and UpdateTexts leaves
    // the Menu button as it is.
    dropMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_COSMET_MENU));
    // methodBar is a member, so these lambdas that capture this live no longer than the frame.
    methodBar.methods.onPicked = [this](CosmetMethod method) { return ApplyMethod(method); };
    methodBar.methods.onReleased = [this](CosmetMethod) { ReleaseMethod(); };
    // After the view opens a file, the frame updates its own state and then the zoom control
    // follows the new picture.
    view.fileOpened = [this] {
        FileOpenedHere();
        zoom.Sync(&view);
    };
}

CMainFrameCosmet::~CMainFrameCosmet()
{
    if (dropMenu)
        ::DestroyMenu(dropMenu);
}

int CMainFrameCosmet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CModeFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The shared dialogs (skin sanding, layer options, rotation) work on this frame's picture.
    RegisterToolHostFrame(RUNTIME_CLASS(CMainFrameCosmet), ToolHostKind::Cosmetics,
                          [](CWnd* frame) -> CPicEditView* { return &static_cast<CMainFrameCosmet*>(frame)->view; });
    if (IModeApp* app = GetModeApp(); app && app->AppIcon())
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app->AppIcon()));
    SetModeCaption(TranslateString(L"Cosmetology"));
    // With the first pane ID, the frame's layout gives the view the client space that the bars
    // leave over.
    if (!view.CreateEx(0, nullptr, nullptr, kViewStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return -1;
    // If any bar fails to be created, -1 ends the window's creation.
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY,
                          CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !toolBar.LoadToolBar(IDR_COSMET_FRAME, IDB_COSMET_BAR, 0, TRUE, 0, 0, IDB_COSMET_BAR))
        return -1;
    if (!CreateStatusBar())
        return -1;
    if (!contextBar.Create(L"", this, TRUE, IDD_COSMET_CONTEXT_BAR, kContextBarStyle, ID_COSMET_CONTEXT_BAR))
        return -1;
    // Brush() is null until the context bar exists, so the brush is bound to the view only after
    // the bar is created.
    if (CDlgEditorBrush* brush = Brush())
        brush->view = &view;
    if (!methodBar.Create(L"", this, CRect(0, 0, 350, 600), ID_COSMET_METHOD_BAR,
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT))
        return -1;
    CString standard;
    standard.LoadString(IDS_TOOLBAR_STANDARD);
    toolBar.SetWindowText(standard);

    // Each bar and the frame allow docking before DockControlBar places the bars.
    methodBar.EnableDocking(CBRS_ALIGN_ANY);
    toolBar.EnableDocking(CBRS_ALIGN_ANY);
    contextBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY);
    DockControlBar(&methodBar, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&toolBar);
    DockControlBar(&contextBar, AFX_IDW_DOCKBAR_TOP);
    // The brush bar stays hidden until a method whose row has showsBar is picked.
    ShowBrushBar(false);
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_COSMET_FRAME));
    // Runs after all bars exist, because UpdateTexts stops early without the tool bar's window.
    UpdateTexts();
    RecalcLayout();
    SelectDefaultTool();
    return 0;
}

void CMainFrameCosmet::ApplySkin()
{
    const COLORREF color = SideListBackground();
    // Both side lists get the same colour; only lists that already have windows are redrawn.
    for (CKQPicListView* list : {static_cast<CKQPicListView*>(&methodBar.methods), static_cast<CKQPicListView*>(&methodBar.ornaments)}) {
        list->m_clrBackground = color;
        if (list->m_hWnd) {
            list->DrawListView();
            list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    if (view.m_hWnd)
        view.RequestRedraw();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CMainFrameCosmet::UpdateTexts()
{
    SetModeCaption(TranslateString(L"Cosmetology"));
    methodBar.UpdateTexts();
    UpdateStatusTips();
    if (CDlgEditorBrush* brush = Brush())
        if (brush->m_hWnd)
            brush->UpdateTexts();
    if (!toolBar.m_hWnd)
        return;
    toolBar.SetWindowText(TranslateString(L"Toolbar"));
    if (dropMenu) {
        // The drop-down shown is the first sub-menu; each item's text is replaced by command ID.
        HMENU items = ::GetSubMenu(dropMenu, 0);
        for (const auto& item : kMenuTexts) {
            CString text = TranslateString(item.text);
            if (item.dots)
                text += L"...";
            ::ModifyMenuW(items, item.id, MF_BYCOMMAND | MF_STRING, item.id, text);
        }
        // The menu button is rebuilt on every call, so its drop-down carries the texts just set.
        CBCGPToolbarMenuButton menuButton(ID_COSMET_MENU_BUTTON, items, 0, TranslateString(L"Menu"));
        menuButton.m_bText = TRUE;
        toolBar.ReplaceButton(ID_COSMET_MENU_BUTTON, menuButton);
    }
    for (const auto& button : kButtonTexts) {
        const int index = toolBar.CommandToIndex(button.id);
        if (index >= 0)
            toolBar.SetToolBarBtnText(static_cast<UINT>(index), TranslateString(button.text), TRUE, TRUE);
    }
    // Button widths change with the texts, so the layout is redone.
    toolBar.AdjustLayout();
    toolBar.Invalidate();
    if (zoomMenu)
        ::ModifyMenuW(zoomMenu, ID_ZOOM_FIT, MF_BYCOMMAND | MF_STRING, ID_ZOOM_FIT, TranslateString(L"Automatic"));
    RecalcLayout();
}

void CMainFrameCosmet::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CModeFrame::OnActivate(nState, pWndOther, bMinimized);
    // The settings section is switched only on activation, not on deactivation.
    if (nState != WA_INACTIVE)
        ActivateMode(L"Cosmet Settings");
}

void CMainFrameCosmet::OnModeClosed()
{
    // The lists are stopped before the app is told that the frame closed; afterwards the registry
    // base is set back to this mode's section.
    methodBar.StopLists();
    if (IModeApp* app = GetModeApp()) {
        app->FrameClosed(ModeKind::Cosmet, this);
        if (auto* workspace = dynamic_cast<CBCGPWinApp*>(AfxGetApp()))
            workspace->SetRegistryBase(L"Cosmet Settings");
    }
}

bool CMainFrameCosmet::IsMainWindow() const
{
    CWinApp* app = AfxGetApp();
    // Undo, redo, the turns, Save and the hand-over of states are gated on this frame being the
    // application's main window.
    return app && app->m_pMainWnd == this;
}

// ---- methods and ornaments ----

void CMainFrameCosmet::ShowBrushBar(bool show)
{
    if (!contextBar.m_hWnd)
        return;
    // Shown without the keys, which stay with the picture.
    contextBar.ShowControlBar(show ? TRUE : FALSE, show ? TRUE : FALSE, FALSE);
    // Lays the frame out again, so the view gains or loses the bar's height.
    RecalcLayout();
}

bool CMainFrameCosmet::IsBrushBarShown() const
{
    // False before the bar's window exists.
    return contextBar.m_hWnd && contextBar.IsWindowVisible();
}

void CMainFrameCosmet::TellNoPicture()
{
    // Where the user clicked, in the words the studio's bar uses for the same case.
    CPoint place;
    ::GetCursorPos(&place);
    IModeApp* app = GetModeApp();
    PopupNotifyWndQueued(TranslateString(L"Please add a picture file to be processed"), 2, app ? app->AppIcon() : nullptr,
                         &place);
}

bool CMainFrameCosmet::ApplyMethod(CosmetMethod method)
{
    const CosmetMethodRow* row = FindCosmetMethod(method);
    // A missing row or view refuses without a note; only a missing picture brings the note. A
    // refusal makes the method list let the item go.
    if (!row || !view.m_hWnd)
        return false;
    if (!HasPicture()) {
        TellNoPicture();
        return false;
    }
    // The bar's visibility follows the row before the Skin Sanding branch, so that method applies
    // showsBar too.
    ShowBrushBar(row->showsBar);
    if (method == CosmetMethod::SkinSanding) {
        RunSkinSanding();
        // Sanding has already run by this point, but the pick counts as taken and the item stays
        // selected.
        return true;
    }
    CDlgEditorBrush* brush = Brush();
    // The pen size is read before SetTool, from the brush bar when it exists and otherwise from
    // the view.
    const int penSize = brush ? brush->penSize : view.brushSize;
    view.SetTool(ToolOfNumber(row->tool));
    if (brush) {
        // Each colour method paints with the colour brush again, whatever the red eye chose before;
        // the red eye is the one method that paints with its own brush.
        brush->selector = method == CosmetMethod::RedEye ? kRedEyeSelector : 0;
        // A negative brushMode leaves the brush bar's mode unchanged.
        if (row->brushMode >= 0) {
            brush->mode = row->brushMode;
            brush->ApplyMode();
        }
    }
    // The brush kind and size come from the row, the pen size and the current zoom together.
    const CosmetBrush set = CosmetBrushFor(*row, penSize, view.doc.zoom);
    view.SetBrushOptions(set.kind, set.size, 0, 255, TRUE, 0, 0);
    view.SetToolCursor();
    // Focus moves to the picture so that the next keys and clicks go to it.
    view.SetFocus();
    return true;
}

void CMainFrameCosmet::ReleaseMethod()
{
    // The tool and the brush cursor are reset even without a window; only the cursor update needs
    // the window.
    view.SetTool(EditTool::Pointer);
    view.DestroyBrushCursor();
    if (view.m_hWnd)
        view.SetToolCursor();
    ShowBrushBar(false);
}

void CMainFrameCosmet::RunSkinSanding()
{
    if (!HasPicture())
        return;
    // The processing dialog closes by itself when the sanding is done; no OK to wait for.
    EffectRecord record = MakeEffectRecord(EditorDialog::EffectProcessing, 15, 1);
    record.processing.values.d1 = 4.0;
    record.processing.values.d2 = 8.0;
    // Only Ok commits the current layer as an undo step; the view is redrawn either way.
    if (Dialogs().Effect(view, record) == DialogResult::Ok)
        view.doc.CommitCurrentLayer(TRUE);
    view.RequestRedraw();
}

bool CMainFrameCosmet::AddOrnament(const wchar_t* path)
{
    // An empty path is refused before the picture check, so no note appears.
    if (!path || !*path)
        return false;
    if (!HasPicture()) {
        TellNoPicture();
        return false;
    }
    ShowBrushBar(false);
    // The brush bar is hidden even when adding the layer fails.
    if (!view.AddMaterialLayer(path))
        return false;
    SelectDefaultTool();
    view.SetFocus();
    return true;
}

// ---- files ----

bool CMainFrameCosmet::OpenPicture(const wchar_t* path)
{
    return OpenPictureFile(path);
}

void CMainFrameCosmet::OnOpen()
{
    const CString path = modeframe::AskPictureToOpen(this);
    // The file is chosen first and then the user is asked about unsaved changes; cancelling either
    // one leaves the current picture.
    if (!path.IsEmpty() && AskSaveChanges())
        OpenPicture(path);
}

void CMainFrameCosmet::OnSave()
{
    // The view's save names a failure and leaves the changes unsaved.
    if (HasPicture())
        view.Save();
}

void CMainFrameCosmet::OnSaveAs()
{
    if (HasPicture())
        view.SaveAs(L"Save as");
}

bool CMainFrameCosmet::CanSave() const
{
    // The const_cast is needed because IsModified is called on a const view.
    return IsMainWindow() && HasPicture() && const_cast<CCosmetView&>(view).IsModified();
}

bool CMainFrameCosmet::CanHandOver() const
{
    // Only the start page and command-line opener codes allow a hand-over, and there must be a
    // picture.
    return (openerCode == kStartPageToCosmet || openerCode == kCommandLineToCosmet) && HasPicture();
}

// ---- editing ----

void CMainFrameCosmet::OnUndo()
{
    if (IsMainWindow() && HasPicture())
        view.Undo();
}

void CMainFrameCosmet::OnRedo()
{
    if (IsMainWindow() && HasPicture())
        view.Redo();
}

void CMainFrameCosmet::OnFlipVertical()
{
    if (IsMainWindow() && HasPicture())
        view.FlipLayerVertical();
}

void CMainFrameCosmet::OnFlipHorizontal()
{
    if (IsMainWindow() && HasPicture())
        view.FlipLayerHorizontal();
}

void CMainFrameCosmet::OnRotate()
{
    if (IsMainWindow() && HasPicture())
        RotateWithDialog(view, &lastRotate);
}

// ---- hand-overs ----

void CMainFrameCosmet::HandOver(ModeKind kind)
{
    if (!CanHandOver())
        return;
    // What the user sees goes, ornaments included: layer 0 alone would lose them.
    CZVImage picture;
    const bool flattened = modeframe::FlattenedPicture(view, picture);
    // If flattening fails, HandOverTo receives null instead of a picture.
    HandOverTo(kind, flattened ? &picture : nullptr);
}

void CMainFrameCosmet::OnToEditor()
{
    HandOver(ModeKind::Editor);
}

void CMainFrameCosmet::OnToPage()
{
    HandOver(ModeKind::Page);
}

void CMainFrameCosmet::OnToEffect()
{
    HandOver(ModeKind::Effect);
}

void CMainFrameCosmet::OnExit()
{
    // The close is posted, so it runs after this command handler returns.
    PostMessage(WM_CLOSE);
}

// ---- command states ----

void CMainFrameCosmet::OnUpdateSave(CCmdUI* cmdUI)
{
    cmdUI->Enable(CanSave());
}

void CMainFrameCosmet::OnUpdateSaveAs(CCmdUI* cmdUI)
{
    // Unlike Save, Save as does not require the main window or any changes.
    cmdUI->Enable(HasPicture());
}

void CMainFrameCosmet::OnUpdateHandOver(CCmdUI* cmdUI)
{
    cmdUI->Enable(CanHandOver());
}

void CMainFrameCosmet::OnUpdateUndo(CCmdUI* cmdUI)
{
    // The undo state comes from the editor rule U applied to the view's state.
    cmdUI->Enable(IsMainWindow() && ApplyEditorRule(EditorRule::U, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameCosmet::OnUpdateRedo(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsMainWindow() && ApplyEditorRule(EditorRule::R, modeframe::ViewStateOf(&view), false).enabled);
}

void CMainFrameCosmet::OnUpdateNeedsPicture(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsMainWindow() && HasPicture());
}
