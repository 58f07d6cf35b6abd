#include "LumivoToolsApp.h"
#include <winsock.h>
#include <shlobj.h>
#include <algorithm>
#include <optional>
#include "EditorAppState.h"
#include "KQPPopupWindow.h"
#include "KQVisualManager.h"
#include "LumivoToolsIds.h"
#include "CombineFrameIds.h"
#include "MainFrame.h"
#include "MainFrameCombine.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "MainFramePage.h"
#include "MainFrameSplit.h"
#include "MainFrameStartPage.h"
#include "ModeFrame.h"
#include "OpenTimes.h"
#include "PictureReadAhead.h"
#include "ScreenCaptureFrame.h"
#include "ShapeLibrary.h"
#include "AboutDlg.h"
#include "ShellService.h"
#include "ZVUILibApp.h"

namespace {

const wchar_t kLinksSection[] = L"Links";

struct LinkSetting {
    LinkKind kind;
    const wchar_t* entry;
    const wchar_t* fallback;
};
// The addresses are settings so that a build for a real site only changes the registry.
const LinkSetting kLinks[] = {
    {LinkKind::HomePage, L"HomePage", L"https://lumivo.example/"},
    {LinkKind::HelpEnglish, L"HelpPage", L"https://lumivo.example/help/"},
    {LinkKind::HelpChinese, L"HelpPageChinese", L"https://lumivo.example/zh/help/"},
    {LinkKind::BugReport, L"BugReport", L"mailto:support@lumivo.example?subject=Bug%20Report"},
    {LinkKind::MakerSite, L"MakerSite", L"https://tarvex.example/"},
};

// Through the library's folder lookup, as every other user folder: empty when the system names
// no Pictures folder.
CString MyPicturesFolder()
{
    return GetSystemFolder(CSIDL_MYPICTURES).GetString();
}

bool IsFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CString DefaultCaptureFolder()
{
    // Without a Pictures folder there is no default: a capture saved then is told, not written
    // at the drive's root.
    const CString pictures = MyPicturesFolder();
    if (pictures.IsEmpty())
        return CString();
    CString folder = pictures + L"\\Lumivo Capture";
    ::CreateDirectoryW(folder, nullptr);
    return folder;
}

CString CaptureSettings::Folder() const
{
    return SaveFolder.IsEmpty() ? DefaultCaptureFolder() : SaveFolder;
}

CString GetLinkAddress(LinkKind kind)
{
    for (const auto& link : kLinks)
        if (link.kind == kind)
            return AfxGetApp()->GetProfileString(kLinksSection, link.entry, link.fallback);
    return CString();
}

CLumivoToolsApp* GetLumivoToolsApp()
{
    return static_cast<CLumivoToolsApp*>(AfxGetApp());
}

BEGIN_MESSAGE_MAP(CLumivoToolsApp, CBCGPWinApp)
    ON_COMMAND(ID_HOMEPAGE, OnHomePage)
    ON_COMMAND(ID_APP_ABOUT_BOX, OnAppAbout)
    ON_COMMAND(ID_HELP_PAGE, OnHelp)
    ON_COMMAND(ID_LANGUAGE, OnChangeLanguage)
    ON_COMMAND(ID_BUG_REPORT, OnBugReport)
    ON_COMMAND(ID_SKIN_WHITE, OnSkinWhite)
    ON_COMMAND(ID_SKIN_PINK, OnSkinPink)
    ON_COMMAND(ID_SKIN_YELLOW, OnSkinYellow)
    ON_COMMAND(ID_SKIN_GREEN, OnSkinGreen)
    ON_COMMAND(ID_SKIN_BLUE, OnSkinBlue)
    ON_COMMAND(ID_SKIN_PURPLE, OnSkinPurple)
    ON_COMMAND(ID_SKIN_BLACK, OnSkinBlack)
    ON_UPDATE_COMMAND_UI(ID_SKIN_WHITE, OnUpdateSkin)
    ON_UPDATE_COMMAND_UI(ID_SKIN_PINK, OnUpdateSkin)
    ON_UPDATE_COMMAND_UI(ID_SKIN_YELLOW, OnUpdateSkin)
    ON_UPDATE_COMMAND_UI(ID_SKIN_GREEN, OnUpdateSkin)
    ON_UPDATE_COMMAND_UI(ID_SKIN_BLUE, OnUpdateSkin)
    ON_UPDATE_COMMAND_UI(ID_SKIN_PURPLE, OnUpdateSkin)
    ON_UPDATE_COMMAND_UI(ID_SKIN_BLACK, OnUpdateSkin)
END_MESSAGE_MAP()

CLumivoToolsApp::CLumivoToolsApp() : CLumivoToolsApp(nullptr)
{
    m_hMutex = ::CreateMutexW(nullptr, TRUE, L"LumivoTools");
    m_bAnotherInstance = ::GetLastError() == ERROR_ALREADY_EXISTS;
}

CLumivoToolsApp::CLumivoToolsApp(LPCTSTR testAppName) : CBCGPWinApp(testAppName ? testAppName : L"LumivoTools")
{
    SetSkinVar(&m_nSkin);
    m_defaultFont.lfHeight = -48;
    m_defaultFont.lfWeight = FW_NORMAL;
    m_defaultFont.lfQuality = PROOF_QUALITY;
    wcscpy_s(m_defaultFont.lfFaceName, L"Arial Black");
}

CLumivoToolsApp::~CLumivoToolsApp()
{
    SetSkinVar(nullptr);
    if (m_hMutex) {
        ::ReleaseMutex(m_hMutex);
        ::CloseHandle(m_hMutex);
    }
    if (m_hAppIcon)
        ::DestroyIcon(m_hAppIcon);
}

BOOL CLumivoToolsApp::InitInstance()
{
    std::optional<open_times::Scope> timed(std::in_place, "start");
    // The command line first: the splitter's picture is read while the program starts. A command
    // line that does not parse ends the start below, once the program's settings are in place.
    const bool parsed = !m_lpCmdLine || !*m_lpCmdLine || m_cmdInfo.Parse(m_lpCmdLine);
    const StartMode early = parsed ? FirstModeFromSwitches(m_cmdInfo) : StartMode::None;
    if (early == StartMode::Split || early == StartMode::Crop) {
        const std::vector<std::wstring> files = CommandLineFiles();
        if (!files.empty())
            m_earlyRead = std::make_unique<CPictureReadAhead>(std::vector<std::wstring>{files.front()}, true, 1, 1, true);
    }
    WSADATA wsa;
    m_bWinsock = ::WSAStartup(MAKEWORD(1, 1), &wsa) == 0;
    INITCOMMONCONTROLSEX icc = {sizeof icc, 0xFF};
    ::InitCommonControlsEx(&icc);
    CBCGPWinApp::InitInstance();
    skinui::SetMessageBoxTitle(L"Lumivo Tools");
    if (!AfxOleInit()) {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    SetRegistryKey(L"Lumivo");
    SetRegistryBase(L"StartPage Settings");
    InitContextMenuManager();
    // The combiner's source pane reads its folder tree from the shell through it.
    InitShellManager();
    // As an installer would have: the shipped data where the program reads it, a user's own
    // files left alone.
    SeedShippedData();
    // The shape tool's figures from 9 up and the frames drawn on them come from the library.
    LoadShapeLibrary(GetEditorAppState().shapeLibrary);
    LoadSettings();
    InitResources();
    m_hMainMenu = ::LoadMenuW(m_hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    m_hAccel = ::LoadAcceleratorsW(m_hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (!parsed)
        return FALSE;
    if (!CreateStartPage())
        return FALSE;
    const StartMode first = FirstModeFromSwitches(m_cmdInfo);
    m_bDirectMode = first != StartMode::None;
    timed.reset();
    if (m_bDirectMode) {
        OpenMode(first);
        // A read its frame did not take is waited for and dropped.
        m_earlyRead.reset();
        // The pictures were the first frame's; one that failed to open leaves them to nobody.
        // A mode switch without pictures writes no code: closing that frame brings the start
        // page back, as every mode's does.
        m_cmdInfo.m_fileList.RemoveAll();
    } else if (m_cmdInfo.start) {
        m_pStartPage->ShowStartPage(SW_HIDE);
        // Without a tray icon nothing would lead back to a hidden page.
        if (!m_pStartPage->HasTrayIcon())
            m_pStartPage->ShowStartPage(SW_SHOWMINNOACTIVE);
    } else {
        m_pStartPage->ShowStartPage(m_nCmdShow);
        m_pStartPage->UpdateWindow();
    }
    TellUnreadCommandList();
    m_query.Statistics();
    return TRUE;
}

int CLumivoToolsApp::ExitInstance()
{
    CloseAllPopupWnd();
    // The folder the editor's file dialogs last went to (opening layers moves it too).
    if (!GetEditorAppState().currentFolder.IsEmpty())
        m_strCurrentDirectory = static_cast<const wchar_t*>(GetEditorAppState().currentFolder);
    WriteProfileString(L"Tools", L"CurrentDirectory", m_strCurrentDirectory);
    if (m_bWinsock)
        ::WSACleanup();
    m_bWinsock = false;
    if (m_bDirectMode)
        NotifyOtherWindowsAtExit();
    return CBCGPWinApp::ExitInstance();
}

BOOL CLumivoToolsApp::SaveAllModified()
{
    if (!AskAboutUnsavedWork(nullptr))
        return FALSE;
    CBCGPWinApp::SaveAllModified();
    return TRUE;
}

bool CLumivoToolsApp::AskAboutUnsavedWork(const CWnd* except)
{
    // Each unsaved picture of the editor, then each mode frame with unsaved work, is asked about
    // (Yes, No, Cancel); a Cancel, or a save that did not happen, stops there and keeps the
    // program, or the session, going.
    if (m_pEditorFrame && m_pEditorFrame->m_hWnd && m_pEditorFrame != except && !m_pEditorFrame->SaveModifiedPictures())
        return false;
    for (CFrameWnd* frame : GetModeFrames())
        if (auto* mode = DYNAMIC_DOWNCAST(CModeFrame, frame); mode && mode != except && !mode->AskSaveBeforeClose())
            return false;
    // The capture's drawings last (they cannot be saved from its question, only discarded or
    // kept): a Yes there lets them go with the program, which nothing else holds back by then.
    if (m_pCaptureFrame && m_pCaptureFrame->m_hWnd && m_pCaptureFrame != except && !m_pCaptureFrame->MayClose())
        return false;
    return true;
}

void CLumivoToolsApp::LoadSettings()
{
    m_bAutoStart = GetProfileInt(L"General", L"AutoStart", 1) != 0;
    LoadCaptureSettings();
    m_cfImage = ::RegisterClipboardFormatW(L"RCF_ZVIMAGE");
    m_strCurrentDirectory = GetProfileString(L"Tools", L"CurrentDirectory", L"");
    if (m_strCurrentDirectory.IsEmpty() || !IsFolder(m_strCurrentDirectory))
        m_strCurrentDirectory = MyPicturesFolder();
    GetEditorAppState().currentFolder = static_cast<const wchar_t*>(m_strCurrentDirectory);
    m_query.LoadSetting();
}

void CLumivoToolsApp::InitResources()
{
    m_hAppIcon = static_cast<HICON>(::LoadImageW(m_hInstance, MAKEINTRESOURCEW(IDR_APPICON), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    const CString sample = GetKQResourceFolder(L"Sample\\Effect.webp").GetString();
    if (!m_sampleImage.LoadFile(sample))
        BCGPMessageBox(TranslateString(L"Fail to load Data\\Sample\\Effect.webp"), MB_OK | MB_ICONWARNING);
    RegisterContextMenus();
    if (m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 8)) {
        CBitmap strip;
        if (strip.Attach(static_cast<HBITMAP>(::LoadImageW(m_hInstance, MAKEINTRESOURCEW(IDB_COMMANDS16), IMAGE_BITMAP, 0, 0,
                                                           LR_CREATEDIBSECTION))))
            m_imageList.Add(&strip, RGB(255, 0, 255));
    }
    m_toolbarImages.SetImageSize(CSize(24, 24));
    m_toolbarImages.Load(IDB_TOOLS24);
}

void CLumivoToolsApp::RegisterContextMenus()
{
    CBCGPContextMenuManager* menus = GetContextMenuManager();
    if (!menus)
        return;
    // Every menu the program pops up shows in the language in effect when it opens: the menus
    // are registered, or loaded, in English, and a language switch needs no walk over them.
    CBCGPPopupMenu::SetItemTextFilter(&TranslateMenuItemText);
    menus->AddMenu(L"Help", IDR_MENU_HELP);
    menus->AddMenu(L"Setting Menu", IDR_MENU_SETTING);
    menus->AddMenu(L"Skin Menu", IDR_MENU_SKIN);
    menus->AddMenu(L"Tray Menu", IDR_MENU_TRAY);
    // The page, frame, cosmetics, scene-sort, split and zoom menus come with their modes.
}

void CLumivoToolsApp::LoadCaptureSettings()
{
    m_capture.Hotkey = GetProfileInt(L"Capture", L"Hotkey", kDefaultCaptureHotkey);
    m_capture.SaveHotkey = GetProfileInt(L"Capture", L"SaveHotkey", kDefaultSaveCaptureHotkey);
    m_capture.AutoSave = GetProfileInt(L"Capture", L"AutoSave", 1) != 0;
    m_capture.SaveFolder = GetProfileString(L"Capture", L"SaveFolder", L"");
    if (m_capture.SaveFolder.IsEmpty())
        m_capture.SaveFolder = DefaultCaptureFolder();
}

void CLumivoToolsApp::SaveCaptureSettings()
{
    WriteProfileInt(L"Capture", L"Hotkey", static_cast<int>(m_capture.Hotkey));
    WriteProfileInt(L"Capture", L"SaveHotkey", static_cast<int>(m_capture.SaveHotkey));
    WriteProfileInt(L"Capture", L"AutoSave", m_capture.AutoSave ? 1 : 0);
    WriteProfileString(L"Capture", L"SaveFolder", m_capture.SaveFolder);
}

bool CLumivoToolsApp::CreateStartPage()
{
    auto* page = new CMainFrameStartPage;
    m_pStartPage = page;
    m_pMainWnd = page;
    NONCLIENTMETRICSW metrics = {sizeof metrics};
    ICONMETRICSW icons = {sizeof icons};
    ::SystemParametersInfoW(SPI_GETICONMETRICS, sizeof icons, &icons, 0);
    m_nUiFontHeight = std::abs(icons.lfFont.lfHeight);
    if (m_nUiFontHeight == 0 && ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_nUiFontHeight = std::abs(metrics.lfMessageFont.lfHeight);
    RECT work = {0, 0, 1024, 768};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const StartPageSize size = ChooseStartPageSize(m_nUiFontHeight, work.right - work.left, work.bottom - work.top);
    page->SetLayout(size);
    const POINT at = CenterInWorkArea(work, size.width, size.height);
    if (!page->CreateEx(0, nullptr, TranslateString(L"Lumivo Tools"), 0x02CA0000, at.x, at.y, size.width, size.height, nullptr,
                        nullptr)) {
        // The frame deleted itself.
        m_pStartPage = nullptr;
        m_pMainWnd = nullptr;
        return false;
    }
    return true;
}

namespace {
// The frames show maximized. Made maximized while still hidden, their bars are laid out at that
// size before any of them is on screen: maximizing a shown frame moves and repaints every bar again.
constexpr DWORD kModeFrameStyle = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;

// An opener finding its frame open: shown, raised, and the main window at once (idle updates
// reach only the main window).
void RaiseOpenFrame(CLumivoToolsApp& app, CFrameWnd* frame)
{
    app.m_pMainWnd = frame;
    // A minimised frame is restored: the start page hides behind it.
    frame->ActivateFrame();
}
} // namespace

std::vector<std::wstring> CLumivoToolsApp::CommandLineFiles() const
{
    std::vector<std::wstring> files;
    for (auto it = m_cmdInfo.m_fileList.Begin(); it != m_cmdInfo.m_fileList.End(); it.Next())
        files.emplace_back(it.Get().GetString());
    return files;
}

void CLumivoToolsApp::TellUnreadCommandList()
{
    if (m_cmdInfo.m_unreadList.empty())
        return;
    const std::wstring list = m_cmdInfo.m_unreadList;
    m_cmdInfo.m_unreadList.clear();
    modeframe::TellNotLoaded({list});
}

std::vector<std::wstring> CLumivoToolsApp::TakeCommandLineFiles()
{
    std::vector<std::wstring> files = CommandLineFiles();
    m_cmdInfo.m_fileList.RemoveAll();
    return files;
}

std::unique_ptr<CPictureReadAhead> CLumivoToolsApp::TakeEarlyRead()
{
    return std::move(m_earlyRead);
}

// The mode frames join the program with their own work; until then their openers say so. Each
// opener raises a frame that is open already, and releases a frame whose window fails to load.
// The page maker starts with a random layout unless the editor's shape export opened it; the
// pictures the command line named join its page.
void CLumivoToolsApp::OpenPageMakerOnLayout(const wchar_t* templatePath)
{
    // The exported layout is the page: no random one first.
    m_bPageFlag = false;
    ShowPagesFrame();
    if (!m_pPageFrame || !m_pPageFrame->m_hWnd || !templatePath)
        return;
    const std::wstring path = templatePath;
    const bool templateFolder = path.find(L"\\Template\\") != std::wstring::npos;
    m_pPageFrame->SetTemplate(templatePath, templateFolder ? 2 : 1);
}

void CLumivoToolsApp::ShowPagesFrame()
{
    if (m_pPageFrame && m_pPageFrame->m_hWnd) {
        RaiseOpenFrame(*this, m_pPageFrame);
        return;
    }
    std::optional<open_times::Scope> timed(std::in_place, "page-frame");
    auto* frame = new CMainFramePage;
    frame->randomStart = m_bPageFlag;
    m_pPageFrame = frame;
    if (!frame->Create(nullptr, TranslateString(L"Page"), kModeFrameStyle, CFrameWnd::rectDefault)) {
        // The frame deleted itself.
        m_pPageFrame = nullptr;
        return;
    }
    m_pMainWnd = frame;
    if (m_cmdInfo.m_fileList.GetCount() > 0)
        frame->openerCode = kCommandLineToPage;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    frame->ApplySkin();
    timed.reset();
    // The random layout's start takes the command line's pictures onto the page; they are
    // this frame's either way, never a later one's.
    open_times::Scope timedStart("page-start");
    frame->StartPage();
    m_cmdInfo.m_fileList.RemoveAll();
    TellUnreadCommandList();
}

// The combiner opens on the command line's pictures, at most as many as the browser hands over.
void CLumivoToolsApp::ShowCombineFrame()
{
    if (m_pCombineFrame && m_pCombineFrame->m_hWnd) {
        RaiseOpenFrame(*this, m_pCombineFrame);
        return;
    }
    auto* frame = new CMainFrameCombine;
    m_pCombineFrame = frame;
    frame->picturesFollow = m_cmdInfo.m_fileList.GetCount() > 0 || m_handOverOpening == ModeKind::Combine;
    std::optional<open_times::Scope> timed(std::in_place, "combine-create");
    if (!frame->LoadFrame(IDR_COMBINE_FRAME, kModeFrameStyle | FWS_ADDTOTITLE)) {
        // The frame deleted itself.
        m_pCombineFrame = nullptr;
        return;
    }
    m_pMainWnd = frame;
    timed.emplace("combine-show");
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    timed.emplace("combine-update");
    frame->UpdateWindow();
    timed.emplace("combine-skin");
    frame->ApplySkin();
    timed.reset();
    std::vector<std::wstring> paths = TakeCommandLineFiles();
    if (paths.empty())
        return;
    frame->openerCode = kCommandLineToCombine;
    // Every picture named: the browser sends at most 25, but a list given by hand is taken whole.
    frame->AddPictureFiles(paths);
}

namespace {
// Opens (or raises) a single-picture mode frame, maximised, as the main window; with pictures on
// the command line it opens the first, fitted, under the command line's opener code. For a
// picture handed in, its view shows the loading state from the frame's first paint, in place of
// an empty frame or the picture it showed before.
template <class Frame>
void ShowPictureFrame(CLumivoToolsApp& app, Frame*& slot, const wchar_t* caption, int32_t commandLineCode)
{
    if (slot && slot->m_hWnd) {
        if (app.OpensForHandedPicture(slot->Kind()))
            slot->AwaitHandedPicture();
        RaiseOpenFrame(app, slot);
        return;
    }
    auto* frame = new Frame;
    slot = frame;
    if (!frame->Create(nullptr, TranslateString(caption), kModeFrameStyle, CFrameWnd::rectDefault)) {
        // The frame deleted itself.
        slot = nullptr;
        return;
    }
    app.m_pMainWnd = frame;
    if (app.OpensForHandedPicture(frame->Kind()))
        frame->AwaitHandedPicture();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    frame->UpdateTexts();
    const std::vector<std::wstring> files = app.TakeCommandLineFiles();
    if (files.empty())
        return;
    frame->openerCode = commandLineCode;
    if (frame->OpenPicture(files.front().c_str()))
        frame->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
}
} // namespace

void CLumivoToolsApp::ShowCosmetFrame()
{
    ShowPictureFrame(*this, m_pCosmetFrame, L"Cosmetology", kCommandLineToCosmet);
}

void CLumivoToolsApp::ShowEffectFrame()
{
    ShowPictureFrame(*this, m_pEffectFrame, L"Effect", kCommandLineToEffect);
}

// The splitter opens on the command line's first picture, with every picture given listed, in
// split or crop layout.
static void OpenSplitFrame(CLumivoToolsApp& app, bool crop)
{
    // A picture handed in: the view shows the loading state from the frame's first paint.
    const bool awaitsPicture = app.OpensForHandedPicture(ModeKind::Split);
    if (app.m_pSplitFrame && app.m_pSplitFrame->m_hWnd) {
        if (awaitsPicture)
            app.m_pSplitFrame->AwaitHandedPicture();
        RaiseOpenFrame(app, app.m_pSplitFrame);
        if (crop)
            app.m_pSplitFrame->EnterCropMode();
        return;
    }
    // The picture is read on a worker while the frame is made and shown; its original and undo
    // starting point are made once it is shown.
    const std::vector<std::wstring> files = app.TakeCommandLineFiles();
    // Started with the program when the command line opened the splitter, else now.
    std::unique_ptr<CPictureReadAhead> ahead = app.TakeEarlyRead();
    if (!ahead && !files.empty())
        ahead = std::make_unique<CPictureReadAhead>(std::vector<std::wstring>{files.front()}, true, 1, 1, true);
    std::optional<open_times::Scope> timed(std::in_place, "split-frame");
    auto* frame = new CMainFrameSplit;
    app.m_pSplitFrame = frame;
    if (!frame->Create(nullptr, TranslateString(crop ? L"Crop" : L"Split"), kModeFrameStyle, CFrameWnd::rectDefault)) {
        // The frame deleted itself.
        app.m_pSplitFrame = nullptr;
        return;
    }
    timed.emplace("split-show");
    app.m_pMainWnd = frame;
    if (awaitsPicture)
        frame->AwaitHandedPicture();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    timed.reset();
    if (crop)
        frame->EnterCropMode();
    if (files.empty())
        return;
    frame->openerCode = kCommandLineToSplit;
    std::unique_ptr<ReadPicture> read;
    {
        open_times::Scope timed("wait");
        read = ahead->Take();
    }
    if (frame->OpenGivenFiles(files, std::move(read)))
        frame->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
}

void CLumivoToolsApp::ShowSplitFrame()
{
    OpenSplitFrame(*this, false);
}

void CLumivoToolsApp::ShowCropFrame()
{
    OpenSplitFrame(*this, true);
}

void CLumivoToolsApp::ShowEditorFrame()
{
    // A picture handed in has its window in front, waiting for it, from the frame's first paint.
    const bool awaitsPicture = OpensForHandedPicture(ModeKind::Editor);
    if (m_pEditorFrame && m_pEditorFrame->m_hWnd) {
        if (awaitsPicture)
            m_pEditorFrame->AwaitHandedPicture();
        RaiseOpenFrame(*this, m_pEditorFrame);
        return;
    }
    std::optional<open_times::Scope> timed(std::in_place, "frame");
    auto* frame = new CMainFrame;
    m_pEditorFrame = frame;
    if (!frame->LoadFrame(IDR_EDITOR_FRAME, kModeFrameStyle | FWS_ADDTOTITLE)) {
        // The frame deleted itself.
        m_pEditorFrame = nullptr;
        return;
    }
    m_pMainWnd = frame;
    if (awaitsPicture)
        frame->AwaitHandedPicture();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    // The first paint shows the commands' states, not the bars' resources (everything enabled)
    // while a picture of the command line is read.
    frame->UpdateCommandStatesNow();
    frame->UpdateMenuCaptions();
    // The side lists take the current skin's colour from the start.
    frame->ApplySkin();
    // Drawn whole now, its bars, panes and the picture's waiting window with it: a picture read
    // or handed in next keeps the thread a while, and a window shown undrawn shows nothing.
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    timed.reset();
    const std::vector<std::wstring> files = TakeCommandLineFiles();
    if (files.empty())
        return;
    frame->openerCode = kCommandLineToEditor;
    std::vector<CString> paths;
    for (const std::wstring& file : files)
        paths.emplace_back(file.c_str());
    frame->OpenFilesInEditor(paths);
}

static BOOL CALLBACK UpdateThreadWindow(HWND window, LPARAM)
{
    ::UpdateWindow(window);
    return TRUE;
}

void CLumivoToolsApp::ShowScreenCapture(bool saveDirectly)
{
    if (m_pCaptureFrame && m_pCaptureFrame->m_hWnd) {
        m_pCaptureFrame->ActivateFrame(SW_SHOW);
        return;
    }
    // A note of a mode tells of its work, not of the screen: it would be frozen into the capture
    // and taken for the window under the pointer.
    CloseAllPopupWnd();
    if (m_pStartPage && m_pStartPage->m_hWnd && m_pStartPage->m_bShown) {
        // The page hid just now: the windows it covered paint their part before the screen is
        // frozen. Looking at the queue lets the system deliver what uncovering them caused; this
        // thread's windows paint at once, other programs' get a moment.
        for (int round = 0; round < 10; ++round) {
            MSG pending;
            ::PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE);
            ::EnumThreadWindows(::GetCurrentThreadId(), UpdateThreadWindow, 0);
            ::GdiFlush();
            ::Sleep(25);
        }
    }
    // The program's window in front, the start page aside: the user comes back to it.
    HWND beneath = ::GetForegroundWindow();
    if (beneath && (::GetWindowThreadProcessId(beneath, nullptr) != ::GetCurrentThreadId() ||
                    (m_pStartPage && beneath == m_pStartPage->m_hWnd)))
        beneath = nullptr;
    // The screen is frozen as the frame is made.
    auto* frame = new CScreenCaptureFrame;
    frame->cameFrom = beneath;
    m_pCaptureFrame = frame;
    if (!frame->CreateFrame()) {
        m_pCaptureFrame = nullptr;
        delete frame;
        if (m_pStartPage && m_pStartPage->m_hWnd && m_pStartPage->m_bShown)
            m_pStartPage->ShowStartPage(SW_SHOW);
        return;
    }
    frame->CenterWindow();
    frame->ShowFullScreen();
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->SetupToolbar();
    frame->finishBySaving = saveDirectly ? 1 : 0;
    frame->SetForegroundWindow();
    frame->view.SetFocus();
}

void CLumivoToolsApp::OpenMode(StartMode mode)
{
    switch (mode) {
    case StartMode::Editor: ShowEditorFrame(); break;
    case StartMode::Cosmet: ShowCosmetFrame(); break;
    case StartMode::Page: ShowPagesFrame(); break;
    case StartMode::Effect: ShowEffectFrame(); break;
    case StartMode::Split: ShowSplitFrame(); break;
    case StartMode::Crop: ShowCropFrame(); break;
    case StartMode::Combine: ShowCombineFrame(); break;
    case StartMode::None: break;
    }
}

IModeTarget* CLumivoToolsApp::GetModeTarget(ModeKind kind)
{
    switch (kind) {
    case ModeKind::Editor: return m_pEditorFrame && m_pEditorFrame->m_hWnd ? m_pEditorFrame : nullptr;
    case ModeKind::Effect: return m_pEffectFrame && m_pEffectFrame->m_hWnd ? m_pEffectFrame : nullptr;
    case ModeKind::Split: return m_pSplitFrame && m_pSplitFrame->m_hWnd ? m_pSplitFrame : nullptr;
    case ModeKind::Cosmet: return m_pCosmetFrame && m_pCosmetFrame->m_hWnd ? m_pCosmetFrame : nullptr;
    case ModeKind::Page: return m_pPageFrame && m_pPageFrame->m_hWnd ? m_pPageFrame : nullptr;
    case ModeKind::Combine: return m_pCombineFrame && m_pCombineFrame->m_hWnd ? m_pCombineFrame : nullptr;
    // The other modes answer here as their frames join the program.
    default: return nullptr;
    }
}

IModeTarget* CLumivoToolsApp::OpenModeTarget(ModeKind kind)
{
    switch (kind) {
    case ModeKind::Editor: ShowEditorFrame(); break;
    case ModeKind::Cosmet: ShowCosmetFrame(); break;
    case ModeKind::Effect: ShowEffectFrame(); break;
    case ModeKind::Page: ShowPagesFrame(); break;
    case ModeKind::Combine: ShowCombineFrame(); break;
    case ModeKind::Split: ShowSplitFrame(); break;
    case ModeKind::Capture: ShowScreenCapture(); break;
    case ModeKind::Count: break;
    }
    return GetModeTarget(kind);
}

namespace {
void TellWaitsForPicture()
{
    BCGPMessageBox(TranslateString(L"This mode waits for its picture to come back from another mode. Close that mode first."),
                   MB_OK | MB_ICONINFORMATION);
}
} // namespace

IModeTarget* CLumivoToolsApp::OpenModeForWork(ModeKind kind)
{
    // The picture it waits for would come back over whatever it was given meanwhile, and that
    // work and its undo would be gone: it takes no other work until then.
    if (GetModeTarget(kind) && WaitsForPicture(kind)) {
        TellWaitsForPicture();
        return nullptr;
    }
    return OpenModeTarget(kind);
}

IModeTarget* CLumivoToolsApp::OpenForHandOver(ModeKind from, ModeKind to, CWnd* giver)
{
    IModeTarget* open = GetModeTarget(to);
    // A mode whose own picture is out with another mode, to come back in place of what it
    // shows, takes no other: the one rule for every mode, the editor's included.
    if (open && WaitsForPicture(to)) {
        TellWaitsForPicture();
        return nullptr;
    }
    // Asked while the giver still shows: its picture stays there when the target refuses.
    if (open && !open->AcceptHandOver())
        return nullptr;
    // A frame made for the hand-over knows that pictures follow.
    m_handOverOpening = to;
    IModeTarget* target = OpenModeTarget(to);
    m_handOverOpening = ModeKind::Count;
    if (!target)
        return nullptr;
    // The target takes the activation from the giver before the giver hides: a hidden active
    // window would pass it to whatever the system finds next, the shell's task bar when no
    // other window of ours shows, and the keys would stay with the shell.
    if (giver && giver->m_hWnd && giver->IsWindowVisible()) {
        target->ComeToFront();
        if (giver->m_hWnd)
            giver->ShowWindow(SW_HIDE);
    }
    const int32_t code = HandOverCode(from, to);
    if (!open && code >= 0)
        target->SetOpenerCode(code);
    else if (open && HandBackOf(to, code).action == HandBack::Target)
        target->SetGiverCode(code);
    return target;
}

bool CLumivoToolsApp::HandOver(ModeKind from, ModeKind to, CWnd* giver, const CZVImage* picture)
{
    const bool showing = giver && giver->m_hWnd && giver->IsWindowVisible();
    m_handOverPicture = picture && picture->IsValid();
    IModeTarget* target = OpenForHandOver(from, to, giver);
    m_handOverPicture = false;
    if (!target)
        return false;
    const bool goesBack = HandBackOf(to, HandOverCode(from, to)).action == HandBack::Target;
    const bool took = goesBack ? target->TakeHandedOver(picture) : target->TakeNewPicture(picture);
    // Taken or refused, the target waits no longer (when its frame is still there).
    if (GetModeTarget(to) == target)
        target->HandedPictureIn();
    if (took)
        return true;
    if (showing && giver->m_hWnd) {
        if (auto* frame = dynamic_cast<IModeTarget*>(giver))
            frame->ComeToFront();
        else
            giver->ShowWindow(SW_SHOW);
    }
    return false;
}

bool CLumivoToolsApp::WaitsForPicture(ModeKind kind)
{
    for (int k = 0; k < static_cast<int>(ModeKind::Count); ++k) {
        const auto other = static_cast<ModeKind>(k);
        IModeTarget* frame = other == kind ? nullptr : GetModeTarget(other);
        if (!frame)
            continue;
        const HandBackStep step = HandBackOf(other, frame->HandBackCode());
        if (step.action == HandBack::Target && step.target == kind && step.givesPicture && frame->HoldsPictureToGiveBack())
            return true;
    }
    return false;
}

void CLumivoToolsApp::SetSkin(unsigned skin)
{
    if (skin == m_nSkin)
        return;
    m_nSkin = skin;
    // Always the editor's own value: the browser reads it first, and the editor reads nothing else.
    SetSkinValue(kEditorSkinValue, skin);
    switch (NormalizeSkin(skin)) {
    case 0:
        globalData.m_bMenuFlatLook = TRUE;
        SetVisualTheme(BCGP_VISUAL_THEME_OFFICE_2013_WHITE);
        CBCGPVisualManagerVS2012::SetAccentColorRGB(RGB(128, 128, 128));
        globalData.clrBarShadow = CBCGPDrawManager::ColorMakeDarker(0xFFD8BB, 0.3);
        break;
    case 2:
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CKQVisualManager));
        CBCGPVisualManagerVS2012::SetAccentColor(CBCGPVisualManagerVS2012::VS2012_Pink);
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        static const COLORREF kAccents[] = {0x5096B4, 0x5C9348, 0x000000, 0xB45064};
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CKQVisualManager));
        CBCGPVisualManagerVS2012::SetAccentColorRGB(kAccents[NormalizeSkin(skin) - 3]);
        break;
    }
    default:
        SetVisualTheme(BCGP_VISUAL_THEME_VS_2012);
        CKQVisualManager::SetBlackStyle();
        break;
    }
    if (m_pEditorFrame && m_pEditorFrame->m_hWnd)
        m_pEditorFrame->ApplySkin();
    if (m_pEffectFrame && m_pEffectFrame->m_hWnd)
        m_pEffectFrame->ApplySkin();
    if (m_pCosmetFrame && m_pCosmetFrame->m_hWnd)
        m_pCosmetFrame->ApplySkin();
    if (m_pCombineFrame && m_pCombineFrame->m_hWnd)
        m_pCombineFrame->ApplySkin();
    if (m_pPageFrame && m_pPageFrame->m_hWnd)
        m_pPageFrame->ApplySkin();
    if (m_pSplitFrame && m_pSplitFrame->m_hWnd)
        m_pSplitFrame->ApplySkin();
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        if (m_pStartPage && m_pStartPage->m_hWnd)
            m_pStartPage->SetSkinBackground();
        m_pMainWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    }
}

void CLumivoToolsApp::ShowNotifyAtCursor(const wchar_t* text)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    PopupNotifyWnd(text, 2, m_hAppIcon, &cursor);
}

void CLumivoToolsApp::NotifyOtherWindowsAtExit()
{
    // Collected first: a window that answers by closing must not break the walk.
    std::vector<HWND> frames;
    for (HWND at = ::FindWindowExW(nullptr, nullptr, L"LumivoMainFrame", nullptr); at;
         at = ::FindWindowExW(nullptr, at, L"LumivoMainFrame", nullptr))
        frames.push_back(at);
    for (HWND frame : frames)
        ::PostMessageW(frame, WM_AT_EXIT_NOTIFY, 0, 0);
}

namespace {
struct ModeFrameWalk {
    const CWnd* startPage;
    std::vector<CFrameWnd*> frames;
};

// The thread's frames other than the start page (a stdcall function: a lambda would not convert
// to one in the 32-bit build).
BOOL CALLBACK CollectModeFrame(HWND hwnd, LPARAM lp)
{
    auto* walk = reinterpret_cast<ModeFrameWalk*>(lp);
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd && wnd != walk->startPage && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        walk->frames.push_back(static_cast<CFrameWnd*>(wnd));
    return TRUE;
}
} // namespace

std::vector<CFrameWnd*> CLumivoToolsApp::GetModeFrames() const
{
    ModeFrameWalk walk{reinterpret_cast<const CWnd*>(m_pStartPage), {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectModeFrame, reinterpret_cast<LPARAM>(&walk));
    return walk.frames;
}

CBCGPFrameWnd* CLumivoToolsApp::StartPage() const
{
    return m_pStartPage;
}

void CLumivoToolsApp::RefreshStartPageSkin()
{
    if (m_pStartPage && m_pStartPage->m_hWnd)
        m_pStartPage->SetSkinBackground();
}

void CLumivoToolsApp::FrameClosed(ModeKind kind, CWnd* frame)
{
    auto forget = [frame](auto*& held) {
        if (held && static_cast<CWnd*>(held) == frame)
            held = nullptr;
    };
    switch (kind) {
    case ModeKind::Page:
        m_bPageFlag = true;
        forget(m_pPageFrame);
        break;
    case ModeKind::Cosmet: forget(m_pCosmetFrame); break;
    case ModeKind::Effect: forget(m_pEffectFrame); break;
    case ModeKind::Combine: forget(m_pCombineFrame); break;
    case ModeKind::Split: forget(m_pSplitFrame); break;
    case ModeKind::Capture: forget(m_pCaptureFrame); break;
    default: break;
    }
}

CWnd* CLumivoToolsApp::RunningCapture() const
{
    return m_pCaptureFrame;
}

void CLumivoToolsApp::SetCaptureHotKeys(bool on)
{
    if (!m_pStartPage || !m_pStartPage->m_hWnd)
        return;
    if (on)
        m_pStartPage->RegisterCaptureHotKeys();
    else
        m_pStartPage->UnregisterCaptureHotKeys();
}

bool CLumivoToolsApp::StartPageShownBeforeCapture() const
{
    return m_pStartPage && m_pStartPage->m_hWnd && m_pStartPage->m_bShown;
}

void CLumivoToolsApp::BringBackStartPage()
{
    if (!m_pStartPage || !m_pStartPage->m_hWnd)
        return;
    m_pStartPage->ShowStartPage(SW_SHOW);
    m_pStartPage->UpdateWindow();
    m_pStartPage->ActivateFrame(SW_SHOW);
}

CWnd* CLumivoToolsApp::SessionAsker() const
{
    // Every top-level window hears of the end of the session; one of them asks about the
    // unsaved work of all, so that nothing is asked about twice.
    if (m_pEditorFrame && m_pEditorFrame->m_hWnd)
        return m_pEditorFrame;
    for (CFrameWnd* frame : GetModeFrames())
        if (DYNAMIC_DOWNCAST(CModeFrame, frame))
            return frame;
    // The capture alone (over the start page or another program) asks about its drawings.
    if (m_pCaptureFrame && m_pCaptureFrame->m_hWnd)
        return m_pCaptureFrame;
    return nullptr;
}

bool CLumivoToolsApp::QuitProgram()
{
    for (CFrameWnd* frame : GetModeFrames()) {
        const HWND hwnd = frame->m_hWnd;
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        if (::IsWindow(hwnd))
            return false;   // the user kept unsaved work open
    }
    if (m_pStartPage && m_pStartPage->m_hWnd) {
        m_pStartPage->RemoveTrayIcon();
        m_pStartPage->DestroyWindow();
    }
    ::PostQuitMessage(0);
    return true;
}

void CLumivoToolsApp::OpenLink(const wchar_t* address)
{
    // The library's route: an address no program opens is told, with the offer to copy it.
    CWnd* owner = AfxGetMainWnd();
    ::OpenLink(owner ? owner->GetSafeHwnd() : nullptr, address);
}

void CLumivoToolsApp::OnHomePage()
{
    OpenLink(GetLinkAddress(LinkKind::HomePage));
}

void CLumivoToolsApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CLumivoToolsApp::OnHelp()
{
    const wchar_t* language = GetLanguageName(false);
    const bool chinese = language && wcsstr(language, L"Chinese");
    OpenLink(GetLinkAddress(chinese ? LinkKind::HelpChinese : LinkKind::HelpEnglish));
}

void CLumivoToolsApp::OnChangeLanguage()
{
    if (ShowSelectLanguage())
        UpdateTexts();
}

void CLumivoToolsApp::UpdateTexts()
{
    if (m_pStartPage && m_pStartPage->m_hWnd)
        m_pStartPage->SetTileTexts();
    if (m_pEditorFrame && m_pEditorFrame->m_hWnd)
        m_pEditorFrame->UpdateMenuCaptions();
    if (m_pCosmetFrame && m_pCosmetFrame->m_hWnd)
        m_pCosmetFrame->UpdateTexts();
    if (m_pEffectFrame && m_pEffectFrame->m_hWnd)
        m_pEffectFrame->UpdateTexts();
    if (m_pSplitFrame && m_pSplitFrame->m_hWnd)
        m_pSplitFrame->UpdateTexts();
    if (m_pCombineFrame && m_pCombineFrame->m_hWnd)
        m_pCombineFrame->UpdateTexts();
    if (m_pPageFrame && m_pPageFrame->m_hWnd)
        m_pPageFrame->UpdateTexts();
}

void CLumivoToolsApp::OnBugReport()
{
    OpenLink(GetLinkAddress(LinkKind::BugReport));
}

void CLumivoToolsApp::OnUpdateSkin(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(static_cast<unsigned>(SkinFromCommand(pCmdUI->m_nID)) == m_nSkin);
}
