#include "ScreenCaptureFrame.h"
#include <ctime>
#include <cwchar>
#include <optional>
#include "EditFilePaths.h"
#include "EditorUtils.h"
#include "KQPPopupWindow.h"
#include "LayerDocument.h"
#include "LocalFileIO.h"
#include "MiniFrameWnd.h"
#include "ModalOwner.h"
#include "ModeApp.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

namespace {

// What each tool command shows of the option buttons, and the pen width it takes.
enum class ToolPen { Keep, Shape, Mosaic };
struct CaptureToolCommand {
    UINT id;
    ScreenCaptureTool tool;
    bool penWidth, color, font;   // the option buttons shown
    ToolPen pen;
    bool commitText;
};
const CaptureToolCommand kToolCommands[] = {
    {ID_SC_CROP, kToolSelect, false, false, false, ToolPen::Keep, true},
    {ID_SC_RECTANGLE, kToolRectangle, true, true, false, ToolPen::Shape, true},
    {ID_SC_CIRCLE, kToolEllipse, true, true, false, ToolPen::Shape, true},
    {ID_SC_LINE, kToolArrow, true, true, false, ToolPen::Shape, true},
    {ID_SC_PEN, kToolPen, true, true, false, ToolPen::Shape, true},
    {ID_SC_MOSAIC, kToolMosaic, true, false, false, ToolPen::Mosaic, false},
    {ID_SC_TEXT, kToolText, false, true, true, ToolPen::Keep, false},
};

const CaptureToolCommand* FindCaptureToolCommand(UINT id)
{
    for (const CaptureToolCommand& command : kToolCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// The start page while its window is there, or null.
CBCGPFrameWnd* CaptureStartPage()
{
    IModeApp* app = GetModeApp();
    CBCGPFrameWnd* page = app ? app->StartPage() : nullptr;
    return page && page->m_hWnd ? page : nullptr;
}

} // namespace

CScreenCaptureFrame* GetCaptureFrame()
{
    IModeApp* app = GetModeApp();
    return app ? static_cast<CScreenCaptureFrame*>(app->RunningCapture()) : nullptr;
}

IMPLEMENT_DYNAMIC(CScreenCaptureFrame, CBCGPFrameWnd)

BEGIN_MESSAGE_MAP(CScreenCaptureFrame, CBCGPFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_MESSAGE(kRaiseToolbar, OnRaiseToolbar)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
    ON_MESSAGE(WM_ENDSESSION, OnEndSession)
    ON_COMMAND(116, OnToggleFullScreen)
    ON_COMMAND_RANGE(ID_SC_CROP, ID_SC_PEN, OnToolCommand)
    ON_COMMAND_RANGE(ID_SC_TEXT, ID_SC_TEXT, OnToolCommand)
    ON_COMMAND_RANGE(ID_SC_MOSAIC, ID_SC_MOSAIC, OnToolCommand)
    ON_COMMAND(ID_SC_FONT, OnFontName)
    ON_CBN_SELENDOK(ID_SC_FONT, OnFontName)
    ON_COMMAND(ID_SC_FONT_SIZE, OnFontSize)
    ON_CBN_SELENDOK(ID_SC_FONT_SIZE, OnFontSize)
    ON_COMMAND(ID_SC_UNDO, OnUndo)
    ON_COMMAND(ID_SC_RELOAD, OnReload)
    ON_COMMAND(ID_SC_SAVE, OnSave)
    ON_COMMAND(ID_SC_COMPLETE, OnComplete)
    ON_COMMAND(ID_SC_EDITOR, OnEditor)
    ON_COMMAND(ID_SC_SPLIT, OnSplit)
    ON_COMMAND(ID_SC_CLOSE, OnCloseCommand)
    ON_UPDATE_COMMAND_UI(ID_SC_CROP, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_RECTANGLE, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_CIRCLE, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_LINE, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_PEN, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_TEXT, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_MOSAIC, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_SC_UNDO, OnUpdateHistory)
    ON_UPDATE_COMMAND_UI(ID_SC_RELOAD, OnUpdateReload)
    ON_MESSAGE(WM_SC_PEN_COLOR, OnPenColor)
END_MESSAGE_MAP()

CScreenCaptureFrame::CScreenCaptureFrame() = default;

CScreenCaptureFrame::~CScreenCaptureFrame()
{
    if (IModeApp* app = GetModeApp())
        app->FrameClosed(ModeKind::Capture, this);
}

void CScreenCaptureFrame::PostNcDestroy()
{
    // A window that failed to be made leaves the object to its opener, which deletes it.
    if (m_created)
        delete this;
}

bool CScreenCaptureFrame::CreateFrame()
{
    RECT work = {0, 0, 1024, 768};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int w = work.right - work.left, h = work.bottom - work.top;
    const RECT place = {work.left + w / 10, work.top + h / 10, work.right - w / 10, work.bottom - h / 10};
    IModeApp* app = GetModeApp();
    // The editor, while it is open, owns the capture.
    CWnd* parent = app ? dynamic_cast<CWnd*>(app->GetModeTarget(ModeKind::Editor)) : nullptr;
    if (!Create(nullptr, TranslateString(L"Screen Capture"), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place, parent, nullptr,
                WS_EX_APPWINDOW)) {
        BCGPMessageBox(TranslateString(L"Fail to CPicFullScreenFrame::Create !"), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_created = true;
    return true;
}

int CScreenCaptureFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGPFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    IModeApp* app = GetModeApp();
    if (app && app->AppIcon())
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app->AppIcon()));
    view.SetFrame(this);
    if (!view.Create(nullptr, L"View", WS_CHILD, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)) {
        BCGPMessageBox(TranslateString(L"Failed to Create Window"), MB_OK | MB_ICONWARNING);
        return -1;
    }
    EnableDocking(CBRS_ALIGN_ANY);
    view.ShowWindow(SW_SHOW);
    // No second capture starts while this one runs.
    if (app)
        app->SetCaptureHotKeys(false);
    return 0;
}

void CScreenCaptureFrame::SetupToolbar()
{
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, CRect(1, 1, 1, 1),
                          AFX_IDW_TOOLBAR) ||
        !toolBar.LoadToolBar(IDR_SCREEN_CAPTURE_BAR, IDB_SCREEN_CAPTURE_BAR, 0, TRUE, 0, 0, IDB_SCREEN_CAPTURE_BAR))
        return;
    toolBar.ReplaceButton(ID_SC_COLOR, CSCToolbarColorPicker(ID_SC_COLOR, view.penColor));
    const int fontImage = toolBar.GetButton(toolBar.CommandToIndex(ID_SC_FONT))->m_iImage;
    toolBar.ReplaceButton(ID_SC_FONT, CBCGPToolbarFontCombo(ID_SC_FONT, fontImage, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE,
                                                            DEFAULT_CHARSET, 0x10210252, 144, 0));
    const int sizeImage = toolBar.GetButton(toolBar.CommandToIndex(ID_SC_FONT_SIZE))->m_iImage;
    toolBar.ReplaceButton(ID_SC_FONT_SIZE, CBCGPToolbarFontSizeCombo(ID_SC_FONT_SIZE, sizeImage, 0x10210002, 100));
    toolBar.ReplaceButton(ID_SC_PEN_WIDTH, CSCToolbarPenOptions(ID_SC_PEN_WIDTH));
    if (auto* font = DYNAMIC_DOWNCAST(CBCGPToolbarFontCombo, toolBar.GetButton(toolBar.CommandToIndex(ID_SC_FONT))))
        font->SetFont(view.textStyle.m_LogFont.lfFaceName);
    if (auto* size = DYNAMIC_DOWNCAST(CBCGPToolbarFontSizeCombo, toolBar.GetButton(toolBar.CommandToIndex(ID_SC_FONT_SIZE)))) {
        size->RebuildFontSizes(view.textStyle.m_LogFont.lfFaceName);
        // The box tells the size the text is drawn at.
        CWindowDC screen(nullptr);
        CString points;
        points.Format(L"%d", ::MulDiv(-view.textStyle.m_LogFont.lfHeight, 72, screen.GetDeviceCaps(LOGPIXELSY)));
        size->SetText(points);
    }
    const int complete = toolBar.CommandToIndex(ID_SC_COMPLETE);
    toolBar.SetToolBarBtnText(static_cast<UINT>(complete), TranslateString(L"Complete"), TRUE, TRUE);
    toolBar.SetOwner(this);
    // The small frame the bar floats in takes its caption from the bar.
    toolBar.SetWindowText(TranslateString(L"Screen Capture"));
    const CSize size = toolBar.CalcFloatingSize();
    toolBar.m_pMiniFrameRTC = RUNTIME_CLASS(CSCMiniFrame);
    if (!toolBar.FloatControlBar(CRect(CPoint(0, 0), size), BCGP_DM_UNKNOWN, false))
        return;
    // Owned by this frame: the bar stays above the frozen screen and goes with it.
    if (CWnd* mini = toolBar.GetParentMiniFrame())
        ::SetWindowLongPtrW(mini->GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_hWnd));
    for (UINT id : {ID_SC_PEN_WIDTH, ID_SC_COLOR, ID_SC_FONT, ID_SC_FONT_SIZE})
        toolBar.ShowButton(id, FALSE);
    HideToolbar();
}

void CScreenCaptureFrame::PlaceToolbarUnder(const CRect& region)
{
    CBCGPMiniFrameWnd* mini = toolBar.GetParentMiniFrame();
    if (!mini || !mini->m_hWnd)
        return;
    toolBar.AdjustLayout();
    const CSize want = toolBar.CalcFloatingSize();
    CRect rc;
    mini->GetWindowRect(&rc);
    // The small frame keeps its borders round the bar's new size.
    CRect client;
    mini->GetClientRect(&client);
    const SIZE size = {rc.Width() - client.Width() + want.cx, rc.Height() - client.Height() + want.cy};
    CRect onScreen = region;
    view.ClientToScreen(&onScreen);
    RECT work = {0, 0, view.ScreenWidth(), view.ScreenHeight()};
    MONITORINFO monitor = {sizeof(monitor)};
    if (::GetMonitorInfoW(::MonitorFromRect(&onScreen, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    const POINT at = capture::ToolbarOrigin(onScreen, size, work);
    // Above the full-screen frame whatever the stacking of owned windows does.
    mini->SetWindowPos(&CWnd::wndTopMost, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    toolBar.ShowWindow(SW_SHOWNOACTIVATE);
    mini->RecalcLayout();
    toolBar.Invalidate();
}

void CScreenCaptureFrame::HideToolbar()
{
    if (CWnd* mini = toolBar.GetParentMiniFrame())
        if (mini->m_hWnd)
            mini->ShowWindow(SW_HIDE);
}

void CScreenCaptureFrame::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CBCGPFrameWnd::OnActivate(state, other, minimized);
    // Coming back from a dialog or box of its own, the frozen screen is raised over its bar: the
    // bar goes back over it once the activation is done.
    if (state != WA_INACTIVE)
        PostMessage(kRaiseToolbar);
}

LRESULT CScreenCaptureFrame::OnRaiseToolbar(WPARAM, LPARAM)
{
    RaiseToolbar();
    return 0;
}

void CScreenCaptureFrame::RaiseToolbar()
{
    CWnd* mini = toolBar.GetParentMiniFrame();
    if (!mini || !mini->m_hWnd || !mini->IsWindowVisible())
        return;
    // Shown again rather than only restacked: a window the system holds at the top already is left
    // where the screen has it.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    mini->SetWindowPos(nullptr, 0, 0, 0, 0, keep | SWP_NOZORDER | SWP_HIDEWINDOW);
    mini->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, keep | SWP_SHOWWINDOW);
}

void CScreenCaptureFrame::OnSetFocus(CWnd*)
{
    if (view.m_hWnd)
        view.SetFocus();
}

void CScreenCaptureFrame::OnToggleFullScreen()
{
    ShowFullScreen();
}

// ---- tools and options ----

void CScreenCaptureFrame::OnToolCommand(UINT id)
{
    const CaptureToolCommand* command = FindCaptureToolCommand(id);
    if (!command)
        return;
    toolBar.ShowButton(ID_SC_PEN_WIDTH, command->penWidth);
    toolBar.ShowButton(ID_SC_COLOR, command->color);
    toolBar.ShowButton(ID_SC_FONT, command->font);
    toolBar.ShowButton(ID_SC_FONT_SIZE, command->font);
    if (command->pen == ToolPen::Shape)
        view.penWidth = shapePenWidth;
    else if (command->pen == ToolPen::Mosaic)
        view.penWidth = mosaicSize;
    if (command->pen == ToolPen::Mosaic) {
        view.DestroyMosaicCursor();
        view.SetMosaicCursor(mosaicSize, mosaicSize);
    }
    if (command->pen != ToolPen::Keep)
        SetPenWidthText();
    if (command->commitText)
        view.CommitText();
    view.SetTool(command->tool);
    if (!view.GetRegion().IsRectEmpty())
        view.PlaceToolbar();
    view.redrawPending = 1;
    // Keys go to the picture again (typed text, Escape, the shortcuts), not to a box of the bar.
    if (view.m_hWnd)
        view.SetFocus();
}

void CScreenCaptureFrame::OnUpdateTool(CCmdUI* pCmdUI)
{
    const CaptureToolCommand* command = FindCaptureToolCommand(pCmdUI->m_nID);
    pCmdUI->SetCheck(command && command->tool == view.tool);
}

void CScreenCaptureFrame::OnUpdateHistory(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(view.history.Count() != 0);
}

void CScreenCaptureFrame::OnUpdateReload(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(view.history.HasDrawings());
}

void CScreenCaptureFrame::SetPenWidthText()
{
    if (auto* box = DYNAMIC_DOWNCAST(CBCGPToolbarEditBoxButton, toolBar.GetButton(toolBar.CommandToIndex(ID_SC_PEN_WIDTH)))) {
        CString text;
        text.Format(L"%d", view.penWidth);
        box->SetContents(text);
    }
}

void CScreenCaptureFrame::SetPenWidth(int width, bool showInBox)
{
    view.penWidth = width;
    if (view.tool == kToolMosaic) {
        mosaicSize = width;
        view.DestroyMosaicCursor();
        view.SetMosaicCursor(width, width);
    } else {
        shapePenWidth = width;
    }
    if (showInBox)
        SetPenWidthText();
}

void CScreenCaptureFrame::OnFontName()
{
    auto* font = DYNAMIC_DOWNCAST(CBCGPToolbarComboBoxButton, toolBar.GetButton(toolBar.CommandToIndex(ID_SC_FONT)));
    if (!font)
        return;
    const std::wstring face = capture::FontFaceName(static_cast<const wchar_t*>(font->GetText()));
    // The box names the face the letters are drawn with, whatever was typed or picked.
    if (!face.empty()) {
        const CString drawn = view.SetTextFace(face.c_str());
        if (drawn != face.c_str())
            if (auto* fonts = DYNAMIC_DOWNCAST(CBCGPToolbarFontCombo, font))
                fonts->SetFont(drawn);
    }
    view.redrawPending = 1;
    view.SetFocus();
}

bool CScreenCaptureFrame::ReadFontSize()
{
    auto* size = DYNAMIC_DOWNCAST(CBCGPToolbarComboBoxButton, toolBar.GetButton(toolBar.CommandToIndex(ID_SC_FONT_SIZE)));
    if (!size)
        return false;
    CWindowDC screen(nullptr);
    LONG height = 0;
    if (!capture::FontHeightOfSize(static_cast<const wchar_t*>(size->GetText()), screen.GetDeviceCaps(LOGPIXELSY), height))
        return false;
    view.textStyle.m_LogFont.lfHeight = height;
    return true;
}

void CScreenCaptureFrame::OnFontSize()
{
    ReadFontSize();
    view.redrawPending = 1;
    view.SetFocus();
}

BOOL CScreenCaptureFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // While a box holds the capture (its close question, a hand-over's) nothing of it acts: a
    // command that comes all the same (a click the bar took before it was held) is dropped, so
    // that no way out closes the capture under the box.
    if (m_held)
        return TRUE;
    // A command (a bar button, a menu or an accelerator, not a box's notification) acts on what
    // the press drew: the press ends first, as its release, and records its step.
    if (lParam == 0)
        view.EndPress();
    // Every notification of the size box (a typed size too) reaches the text font.
    if (LOWORD(wParam) == ID_SC_FONT_SIZE && lParam != 0)
        ReadFontSize();
    // A width typed into the width box counts as soon as it is one the slider could give; the
    // box shows the width in use again when it loses the focus.
    if (LOWORD(wParam) == ID_SC_PEN_WIDTH && lParam != 0) {
        if (HIWORD(wParam) == EN_CHANGE) {
            wchar_t text[16] = {};
            ::GetWindowTextW(reinterpret_cast<HWND>(lParam), text, 16);
            wchar_t* end = nullptr;
            const long width = std::wcstol(text, &end, 10);
            if (end != text && *end == 0 && width >= 1 && width <= 50 && width != view.penWidth)
                SetPenWidth(static_cast<int>(width), false);
        } else if (HIWORD(wParam) == EN_KILLFOCUS) {
            SetPenWidthText();
        }
    }
    return CBCGPFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CScreenCaptureFrame::OnPenColor(WPARAM, LPARAM lParam)
{
    view.penColor = static_cast<COLORREF>(lParam);
    // The swatch shows the colour whoever set it; it tells nobody of a colour it holds already.
    if (auto* swatch = DYNAMIC_DOWNCAST(CSCToolbarColorPicker, toolBar.GetButton(toolBar.CommandToIndex(ID_SC_COLOR))))
        swatch->SetColor(view.penColor);
    view.redrawPending = 1;
    return 0;
}

BOOL CScreenCaptureFrame::GetToolbarButtonToolTipText(CBCGPToolbarButton* pButton, CString& strTTText)
{
    const wchar_t* tip = pButton ? CaptureToolTip(pButton->m_nID) : nullptr;
    if (!tip)
        return FALSE;
    strTTText = TranslateString(tip);
    return TRUE;
}

void CScreenCaptureFrame::OnUndo()
{
    view.Undo();
}

void CScreenCaptureFrame::OnReload()
{
    view.Reload();
}

// ---- the ways out ----

bool CScreenCaptureFrame::TakeRegion(CZVImage& picture, bool toClipboard, bool* copied)
{
    // A text still being typed is drawn only on the screen's copy: it goes into the picture (one
    // step of the capture's undo) before the picture leaves, whichever way it leaves.
    view.CommitText();
    view.redrawPending = 1;
    win32::GdiObject<HBITMAP> bitmap(view.GetSelectionBitmap(toClipboard, copied));
    return bitmap.IsValid() && picture.CreateFromHBITMAP(bitmap.Get());
}

bool CScreenCaptureFrame::WriteCapture(CZVImage& picture, const std::wstring& path)
{
    if (IsProjectPath(path)) {
        CLayerDocument project;
        return project.OpenImage(picture) && project.SaveProject(path.c_str());
    }
    return picture.SaveFile(path.c_str(), 0);
}

static CString SaveFailedText(const std::wstring& path)
{
    CString text = TranslateString(L"Fail to save !");
    text += L"\n";
    text += path.c_str();
    return text;
}

void CScreenCaptureFrame::Tell(const CString& text, UINT type)
{
    // The capture's own box, as its close question is: nothing of the capture acts under it.
    WhileHeld([&] {
        ProgramDpiScope programDpi;
        BCGPMessageBox(m_hWnd, text, nullptr, type);
    });
}

bool CScreenCaptureFrame::SaveWithDialog()
{
    CZVImage picture;
    if (!TakeRegion(picture, false))
        return false;
    IModeApp* app = GetModeApp();
    const std::wstring filter = GetSaveFileFilter().GetString();
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t name[40];
    swprintf_s(name, L"%04u-%02u-%02u_%02u_%02u_%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    // The dialog and its boxes scale as the program's other windows.
    ProgramDpiScope programDpi;
    CFileDialog dialog(FALSE, nullptr, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this, 0, TRUE);
    dialog.m_ofn.nFilterIndex = 4;   // PNG
    const CString folder = app ? app->CaptureFolder() : CString();
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<const wchar_t*>(folder);
    const CString title = TranslateString(L"Save");
    dialog.m_ofn.lpstrTitle = title;
    // Held while the dialog is up: nothing closes the capture under it.
    INT_PTR answer = IDCANCEL;
    if (!WhileHeld([&] { answer = dialog.DoModal(); }) || answer != IDOK)
        return false;
    const std::wstring path = WithFilterExtension(static_cast<const wchar_t*>(dialog.GetPathName()), filter,
                                                  static_cast<int>(dialog.m_ofn.nFilterIndex));
    if (!WriteCapture(picture, path)) {
        Tell(SaveFailedText(path), MB_OK | MB_ICONERROR);
        return false;
    }
    MarkSaved();
    return true;
}

bool CScreenCaptureFrame::AutoSave()
{
    IModeApp* app = GetModeApp();
    const std::wstring folder = app ? static_cast<const wchar_t*>(app->CaptureFolder()) : L"";
    CZVImage picture;
    // Complete keeps the capture open when nothing was written: the user is told why.
    if (folder.empty()) {
        const wchar_t* const why =
            L"There is no Pictures folder to save the capture in. Save it with the bar's Save button or Ctrl+S.";
        Tell(TranslateString(why), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!TakeRegion(picture, false)) {
        Tell(SaveFailedText(folder), MB_OK | MB_ICONERROR);
        return false;
    }
    CLocalFileIO& files = GetLocalFileIO();
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::wstring path =
        capture::CaptureFileName(folder, now, [&files](const std::wstring& name) { return files.Exists(name.c_str()); });
    if ((!files.Exists(folder.c_str()) && !files.MakeDirTree(folder.c_str())) || !picture.SaveFile(path.c_str(), 0)) {
        Tell(SaveFailedText(path), MB_OK | MB_ICONERROR);
        return false;
    }
    MarkSaved();
    const CString note = CString(TranslateString(L"Save to")) + L" " + path.c_str();
    ProgramDpiScope programDpi;
    PopupNotifyWnd(note, 2, app ? app->AppIcon() : nullptr, nullptr);
    return true;
}

bool CScreenCaptureFrame::Complete()
{
    IModeApp* app = GetModeApp();
    bool done = false;
    if (finishBySaving == 0) {
        done = CopyToClipboard();
    } else if (app && !app->CaptureAutoSave()) {
        done = SaveWithDialog();
    } else {
        done = AutoSave();
    }
    if (done)
        LeaveWithPicture();
    return done;
}

bool CScreenCaptureFrame::CopyToClipboard()
{
    CZVImage picture;
    bool copied = false;
    TakeRegion(picture, true, &copied);
    if (copied) {
        IModeApp* app = GetModeApp();
        ProgramDpiScope programDpi;
        PopupNotifyWnd(TranslateString(L"Copy to clipboard"), 2, app ? app->AppIcon() : nullptr, nullptr);
    }
    return copied;
}

void CScreenCaptureFrame::OnComplete()
{
    Complete();
}

void CScreenCaptureFrame::OnSave()
{
    SaveWithDialog();
}

void CScreenCaptureFrame::HandOver(ModeKind kind)
{
    CZVImage picture;
    if (!TakeRegion(picture, false))
        return;
    int& handed = kind == ModeKind::Editor ? handedToEditor : handedToSplit;
    handed = 1;
    HideToolbar();
    IModeApp* app = GetModeApp();
    // The editor or splitter, made or shown here, lives on after the capture: it is made at the
    // program's own awareness, and takes the picture there.
    std::optional<ProgramDpiScope> programDpi(std::in_place);
    // The target may answer with a box first (it waits for its own picture, or asks about its
    // unsaved work) while the frozen screen still shows: the box is the capture's, and nothing
    // of the capture closes it under the box.
    bool took = false;
    if (!WhileHeld([&] { took = app && app->HandOver(ModeKind::Capture, kind, this, &picture); }))
        return;
    if (!took) {
        programDpi.reset();
        // Nothing took it: the capture goes on with its region.
        handed = 0;
        ShowWindow(SW_SHOW);
        if (!view.GetRegion().IsRectEmpty())
            view.PlaceToolbar();
        return;
    }
    // Back before the capture closes: its end gives the thread back its own awareness.
    programDpi.reset();
    m_mayClose = true;
    SendMessage(WM_CLOSE);
}

void CScreenCaptureFrame::OnEditor()
{
    HandOver(ModeKind::Editor);
}

void CScreenCaptureFrame::OnSplit()
{
    HandOver(ModeKind::Split);
}

void CScreenCaptureFrame::OnCloseCommand()
{
    EscapeFromCapture();
}

void CScreenCaptureFrame::MarkSaved()
{
    // The file holds the picture with every drawing made so far (a text being typed went in).
    m_saved = true;
    m_savedChanges = view.history.Changes();
}

bool CScreenCaptureFrame::SavedAsShown() const
{
    return m_saved && m_savedChanges == view.history.Changes() && view.GetTypedText().full.empty();
}

bool CScreenCaptureFrame::WhileHeld(const std::function<void()>& run)
{
    // The boxes go over the capture rather than the program's main window (the start page, the
    // editor, the frame a hand-over asks, or nobody), which would leave the frozen screen and the
    // bar's ways out live under them.
    const HWND window = m_hWnd;
    const bool outer = m_held;
    m_held = true;
    {
        const appframe::BoxesHoldWindow boxes(window);
        run();
    }
    if (!::IsWindow(window))
        return false;
    m_held = outer;
    return true;
}

bool CScreenCaptureFrame::MayClose()
{
    // A key, a click or a caller that comes while a box holds the capture closes nothing.
    if (m_held)
        return false;
    if (m_mayClose || !view.HoldsDrawings() || SavedAsShown())
        return true;
    int answer = IDNO;
    const bool stayed = WhileHeld([&] {
        ProgramDpiScope programDpi;
        answer = BCGPMessageBox(m_hWnd, TranslateString(L"Discard the drawings and close the screen capture?"), nullptr,
                                MB_YESNO | MB_ICONQUESTION);
    });
    if (!stayed)
        return false;
    m_mayClose = answer == IDYES;
    return m_mayClose;
}

void CScreenCaptureFrame::LeaveWithPicture()
{
    m_mayClose = true;
    EscapeFromCapture();
}

void CScreenCaptureFrame::EscapeFromCapture()
{
    // Asked before the start page comes back: a No leaves everything as it was.
    if (!MayClose())
        return;
    if (CBCGPFrameWnd* page = CaptureStartPage()) {
        CWinApp* program = AfxGetApp();
        if (!program->m_pMainWnd)
            program->m_pMainWnd = page;
    }
    SendMessage(WM_CLOSE);
}

void CScreenCaptureFrame::OnClose()
{
    // Alt+F4 and the task bar's Close ask as the bar's Close does.
    if (!MayClose())
        return;
    CWinApp* program = AfxGetApp();
    if (CBCGPFrameWnd* page = CaptureStartPage()) {
        IModeApp* app = GetModeApp();
        // With both the editor and the splitter open, the one the user comes back to becomes the
        // main window as it is activated.
        const bool editorAndSplitter = app->GetModeTarget(ModeKind::Editor) && app->GetModeTarget(ModeKind::Split);
        if (!handedToEditor && !handedToSplit && !program->m_pMainWnd && !editorAndSplitter)
            program->m_pMainWnd = page;
    }
    if (program && program->m_pMainWnd == this)
        program->m_pMainWnd = CaptureStartPage();
    // Closed, the capture would leave the activation to the system, which hands it to whatever
    // lies next, another program's window or none: the frame the capture was started over takes
    // it back first, with its keys.
    IModeApp* app = GetModeApp();
    const bool pageBack = CaptureStartPage() && app && app->StartPageShownBeforeCapture();
    // Every way of closing brings back the start page the capture hid (the bar's Close, Escape,
    // Alt+F4, the task bar's Close), unless the picture went on to another mode.
    if (pageBack && !handedToEditor && !handedToSplit)
        app->BringBackStartPage();
    const HWND back = !handedToEditor && !handedToSplit && !pageBack ? cameFrom : nullptr;
    if (back && ::IsWindow(back) && ::IsWindowVisible(back) && ::IsWindowEnabled(back) && !::IsIconic(back))
        ::SetForegroundWindow(back);
    DestroyWindow();
}

void CScreenCaptureFrame::OnDestroy()
{
    // The hot keys are the start page's again however the capture goes: by its own close, or
    // with the window that owns it.
    if (IModeApp* app = GetModeApp())
        app->SetCaptureHotKeys(true);
    CBCGPFrameWnd::OnDestroy();
}

LRESULT CScreenCaptureFrame::OnQueryEndSession(WPARAM, LPARAM)
{
    // The program's end-of-session routine asks about every unsaved work once, these drawings
    // among it, run by one window for all: this one while no other frame is open.
    IModeApp* app = GetModeApp();
    if (!app || app->SessionAsker() != this)
        return TRUE;
    return AfxGetApp()->SaveAllModified();
}

LRESULT CScreenCaptureFrame::OnEndSession(WPARAM ending, LPARAM)
{
    // The end was called off after the user let the drawings go: they are the user's again, and
    // the next close asks about them.
    if (!ending)
        m_mayClose = false;
    return 0;
}

// A key message's bit for the key having been down already: a repeat of a held key.
static const LPARAM kKeyWasDown = LPARAM(1) << 30;

BOOL CScreenCaptureFrame::PreTranslateMessage(MSG* pMsg)
{
    // The keys of the capture (Escape, Ctrl+Z, Ctrl+S, Ctrl+C) wait while a box holds it.
    if (pMsg->message == WM_KEYDOWN && !m_held) {
        const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // Keys typed into the bar's boxes stay theirs.
        const bool inView = pMsg->hwnd == view.m_hWnd || pMsg->hwnd == m_hWnd;
        const bool ours = pMsg->wParam == VK_ESCAPE ||
                          (control && inView && (pMsg->wParam == 'Z' || pMsg->wParam == 'S' || pMsg->wParam == 'C'));
        // The keys below act on the picture or leave it: a press held ends first, with its step.
        if (ours)
            view.EndPress();
        if (pMsg->wParam == VK_ESCAPE) {
            // One press, one step back: the repeats of a held key (a held Escape that cancelled a
            // dialog of the capture, too) would clear the region and then close the capture.
            if (pMsg->lParam & kKeyWasDown)
                return TRUE;
            if (!view.GetRegion().IsRectEmpty()) {
                // Back to choosing a region: a drawing tool kept here would draw where the user
                // picks one. "Crop" also commits a text being typed.
                view.ClearRegion();
                OnToolCommand(ID_SC_CROP);
                HideToolbar();
            } else {
                EscapeFromCapture();
            }
            return TRUE;
        }
        if (control && inView) {
            switch (pMsg->wParam) {
            case 'Z': OnUndo(); return TRUE;
            case 'S': OnSave(); return TRUE;
            case 'C':
                if (CopyToClipboard())
                    LeaveWithPicture();
                return TRUE;
            default: break;
            }
        }
    }
    return CBCGPFrameWnd::PreTranslateMessage(pMsg);
}
