// The start page, its menus, skins, tray and hot keys, the options pages and the about box.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>
#include "AboutDlg.h"
#include "EditorAppTestSupport.h"
#include "LumivoToolsApp.h"
#include "LumivoToolsIds.h"
#include "MainFrameStartPage.h"
#include "ModeFrame.h"
#include "PopupMenu.h"
#include "QueuedBoxAnswers.h"
#include "SheetOption.h"
#include "ShellService.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using editorapp::RegValueGuard;

// A mode that opens without a frame of its own: it only says it is there.
struct CStandInMode : IModeTarget {
    void SetOpenerCode(int32_t c) override { code = c; }
    int32_t GetOpenerCode() const override { return code; }
    bool TakeHandedOver(const CZVImage*) override { return true; }
    void TakeHandedBack(const CZVImage&) override {}
    void ComeToFront() override {}
    int32_t code = -1;
};

class CStartPageTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CStartPageTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
    // While a test sets modes, the tiles open those stand-ins (null: the mode fails to open).
    IModeTarget* OpenModeTarget(ModeKind kind) override
    {
        if (!standIns)
            return CLumivoToolsApp::OpenModeTarget(kind);
        opened.push_back(kind);
        return modeOpens ? &mode : nullptr;
    }
    bool standIns = false;
    bool modeOpens = true;
    CStandInMode mode;
    std::vector<ModeKind> opened;
};
CStartPageTestApp theApp;

// Reads a DWORD at HKCU\key\name; -1 when missing.
long long ReadDword(const wchar_t* key, const wchar_t* name)
{
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, &type, &value, &size) != ERROR_SUCCESS)
        return -1;
    return value;
}

const wchar_t kToolsKey[] = L"Software\\Lumivo\\LumivoTools";
const wchar_t kShowsKey[] = L"Software\\Lumivo\\LumivoShows";
const wchar_t kTestProfileKey[] = L"Software\\Lumivo\\LumivoToolsTests";

// A start page made as the program makes it; the registry values it touches come back after.
class StartPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        theApp.m_nSkin = static_cast<unsigned>(-1);
        theApp.m_capture = CaptureSettings();
        ASSERT_TRUE(theApp.CreateStartPage());
        page = theApp.m_pStartPage;
        page->ShowStartPage(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        if (theApp.m_pStartPage) {
            theApp.m_pMainWnd = nullptr;   // not the end of the test program
            theApp.m_pStartPage->DestroyWindow();
        }
        PumpPending();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    RegValueGuard toolsSkin{HKEY_CURRENT_USER, kToolsKey, L"Skin"};
    RegValueGuard showsSkin{HKEY_CURRENT_USER, kShowsKey, L"Skin"};
    RegValueGuard newVersion{HKEY_CURRENT_USER, kTestProfileKey, L"NewVersion"};
    CMainFrameStartPage* page = nullptr;
};

TEST_F(StartPageTest, TilesCaptionButtonsAndTitle)
{
    CString title;
    page->GetWindowText(title);
    EXPECT_EQ(std::wstring(title), L"Lumivo Tools 1.4.6");
    CBCGPWinUITiles* tiles = page->GetTileControl().GetWinUITiles();
    const bool tarvex = IsTarvexInstalled();
    ASSERT_EQ(tiles->GetCount(), static_cast<int>(kStartTileCount) - (tarvex ? 1 : 0));
    int at = 0;
    for (size_t i = 0; i < kStartTileCount; ++i) {
        if (!StartTileShown(kStartTiles[i].tile, tarvex))
            continue;
        CBCGPWinUITile* tile = tiles->GetTile(at++);
        EXPECT_EQ(tile, page->GetTile(kStartTiles[i].tile)) << i;
        EXPECT_EQ(tile->GetUserData(), kStartTiles[i].userData) << i;
        EXPECT_EQ(tile->GetGroupID(), kStartTiles[i].group) << i;
        EXPECT_FALSE(tile->GetImage().IsEmpty()) << "picture " << kStartTiles[i].image;
        EXPECT_EQ(tile->GetType(), kStartTiles[i].kind == 0 ? BCGP_TILE_REGULAR : BCGP_TILE_WIDE) << i;
        EXPECT_FALSE(tile->GetRect().IsRectEmpty()) << i;
    }
    EXPECT_EQ(std::wstring(page->GetTile(StartTile::Capture)->GetText()), L"Ctrl+F5");
    EXPECT_EQ(std::wstring(page->GetTile(StartTile::Page)->GetHeader()), L"Page design");

    const UINT buttons[] = {ID_CAPTION_EXIT, ID_CAPTION_HELP, ID_CAPTION_SETTING, ID_CAPTION_SKIN};
    ASSERT_EQ(tiles->GetCaptionButtonCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles->GetCaptionButtonID(i), buttons[i]);
        EXPECT_FALSE(tiles->GetCaptionButtonRect(buttons[i]).IsRectEmpty());
    }
    // The first one added sits rightmost.
    EXPECT_GT(tiles->GetCaptionButtonRect(ID_CAPTION_EXIT).left, tiles->GetCaptionButtonRect(ID_CAPTION_SKIN).left);
}

TEST_F(StartPageTest, CaptionButtonMenusOpenTenRightAndFiveUpOfTheButton)
{
    CKQTileUI& control = page->GetTileControl();
    for (const UINT button : {ID_CAPTION_HELP, ID_CAPTION_SETTING, ID_CAPTION_SKIN}) {
        CRect r = control.GetWinUITiles()->GetCaptionButtonRect(button);
        control.ClientToScreen(&r);
        control.ClickCaptionButton(button);
        PumpPending();
        CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
        ASSERT_NE(menu, nullptr) << button;
        CRect shown;
        menu->GetWindowRect(&shown);
        EXPECT_EQ(shown.left, r.left + 10) << button;
        EXPECT_EQ(shown.top, r.bottom - 5) << button;
        menu->CloseMenu();
        PumpPending();
    }
}

TEST_F(StartPageTest, EachSkinWritesTheEditorsValueAndItsBackground)
{
    // A fresh machine where only the browser's value exists: the editor's own is written.
    ASSERT_TRUE(toolsSkin.Set(REG_DWORD, nullptr, 0));
    const DWORD browser = 4;
    ASSERT_TRUE(showsSkin.Set(REG_DWORD, &browser, sizeof browser));
    const struct {
        UINT command;
        unsigned skin;
        const wchar_t* file;
    } cases[] = {
        {ID_SKIN_WHITE, 0, L"BKWhite.webp"}, {ID_SKIN_PINK, 2, L"BKPink.webp"},     {ID_SKIN_YELLOW, 3, L"BKYellow.webp"},
        {ID_SKIN_GREEN, 4, L"BKGreen.webp"}, {ID_SKIN_BLUE, 5, L"BKBlue.webp"},     {ID_SKIN_PURPLE, 6, L"BKPurple.webp"},
        {ID_SKIN_BLACK, 1, L"BKBlack.webp"},
    };
    for (const auto& c : cases) {
        page->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(theApp.m_nSkin, c.skin);
        EXPECT_EQ(ReadDword(kToolsKey, L"Skin"), c.skin);
        const std::wstring background(page->m_strBackground);
        EXPECT_EQ(background.substr(background.size() - wcslen(c.file)), c.file);
        EXPECT_EQ(std::wstring(page->GetTileControl().m_strBackground), background) << "the shown page's tiles";
        for (const auto& other : cases) {
            // Only the current skin's menu item is checked.
            CCmdUI state;
            state.m_nID = other.command;
            struct Probe : CCmdUI {
                int checked = -1;
                void SetCheck(int nCheck) override { checked = nCheck; }
            } probe;
            probe.m_nID = other.command;
            probe.DoUpdate(&theApp, FALSE);
            EXPECT_EQ(probe.checked, other.skin == c.skin ? 1 : 0) << c.skin << " " << other.skin;
        }
    }
    EXPECT_EQ(ReadDword(kShowsKey, L"Skin"), 4) << "the browser's value is the browser's";

    // The same skin again writes nothing.
    const DWORD marker = 77;
    ASSERT_TRUE(toolsSkin.Set(REG_DWORD, &marker, sizeof marker));
    theApp.SetSkin(1);
    EXPECT_EQ(ReadDword(kToolsKey, L"Skin"), 77);

    // A skin chosen while the page is hidden (a mode in front) is the page's when it shows again.
    page->ShowStartPage(SW_HIDE);
    page->SendMessage(WM_COMMAND, ID_SKIN_PINK);
    page->ShowStartPage(SW_SHOW);
    const std::wstring shown(page->GetTileControl().m_strBackground);
    EXPECT_EQ(shown.substr(shown.size() - wcslen(L"BKPink.webp")), L"BKPink.webp");
}

TEST_F(StartPageTest, NewVersionMessageAddsTheTileOnceWithABadge)
{
    ASSERT_EQ(page->GetTile(StartTile::NewVersion), nullptr);
    const int before = page->GetTileControl().GetWinUITiles()->GetCount();
    page->SendMessage(WM_NEW_VERSION_FOUND);
    page->SendMessage(WM_NEW_VERSION_FOUND);
    CKQWinTile* tile = page->GetTile(StartTile::NewVersion);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(page->GetTileControl().GetWinUITiles()->GetCount(), before + 1);
    EXPECT_EQ(tile->GetBadgeNumber(), 1);
    EXPECT_EQ(tile->GetUserData(), 13u);
    wchar_t stored[64] = {};
    DWORD size = sizeof stored;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kTestProfileKey, L"NewVersion", RRF_RT_REG_SZ, nullptr, stored, &size), ERROR_SUCCESS);
}

TEST_F(StartPageTest, AStoredNewerVersionShowsTheTileAtOnce)
{
    TearDown();
    const wchar_t newer[] = L"9.0.0";
    ASSERT_TRUE(newVersion.Set(REG_SZ, newer, sizeof newer));
    SetUp();
    ASSERT_NE(page->GetTile(StartTile::NewVersion), nullptr);
    EXPECT_EQ(page->GetTile(StartTile::NewVersion)->GetBadgeNumber(), 1);
}

TEST_F(StartPageTest, AnimatedTilesMoveOnEverySecondTick)
{
    ASSERT_EQ(page->GetAnimationFrame(StartTile::Page), 0);
    page->SendMessage(WM_TIMER, CMainFrameStartPage::kAnimationTimer);
    EXPECT_EQ(page->GetAnimationFrame(StartTile::Page), 0);
    page->SendMessage(WM_TIMER, CMainFrameStartPage::kAnimationTimer);
    EXPECT_EQ(page->GetAnimationFrame(StartTile::Page), 1);
    EXPECT_EQ(page->GetAnimationFrame(StartTile::Browse), 1);
    EXPECT_EQ(page->GetAnimationFrame(StartTile::Editor), 0) << "a still tile";
    // Two frames: back to the first.
    page->SendMessage(WM_TIMER, CMainFrameStartPage::kAnimationTimer);
    page->SendMessage(WM_TIMER, CMainFrameStartPage::kAnimationTimer);
    EXPECT_EQ(page->GetAnimationFrame(StartTile::Page), 0);
}

TEST_F(StartPageTest, TrayCallbackAndTaskbarRestart)
{
    page->ShowStartPage(SW_HIDE);
    page->SendMessage(WM_TRAY_CALLBACK, 0, WM_LBUTTONUP);
    EXPECT_TRUE(page->IsWindowVisible());
    EXPECT_TRUE(page->m_bShown);
    if (page->HasTrayIcon()) {
        // A restarted task bar gets the icon again.
        page->SendMessage(static_cast<UINT>(page->m_nTaskbarCreatedMsg));
        EXPECT_TRUE(page->HasTrayIcon());
    }
}

TEST_F(StartPageTest, CloseHidesWithATrayIcon)
{
    if (!page->HasTrayIcon())
        GTEST_SKIP() << "no notification area here";
    page->SendMessage(WM_CLOSE);
    ASSERT_NE(theApp.m_pStartPage, nullptr);
    EXPECT_FALSE(page->IsWindowVisible());
    EXPECT_FALSE(page->m_bShown);
}

// A mode frame that keeps itself open when asked to close, as one with unsaved work whose user
// says Cancel.
class CStubbornFrame : public CFrameWnd {
public:
    bool keepOpen = true;
    int closes = 0;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) {
            ++closes;
            if (keepOpen)
                return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(StartPageTest, QuitAsksEveryModeFrameFirstAndOneThatStaysCancels)
{
    auto* frame = new CStubbornFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"Mode", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    ASSERT_EQ(theApp.GetModeFrames().size(), 1u);
    page->SendMessage(WM_START_PAGE_QUIT);
    EXPECT_EQ(frame->closes, 1);
    EXPECT_NE(theApp.m_pStartPage, nullptr) << "the quit was cancelled";
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

    frame->keepOpen = false;
    page->SendMessage(WM_START_PAGE_QUIT);
    EXPECT_EQ(theApp.m_pStartPage, nullptr);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// The visible dialog windows of this thread (the options sheet while it runs).
HWND FindThreadDialog()
{
    return testsupport::FindThreadWindow(GetCurrentThreadId(), [](HWND hwnd) {
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        return IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0;
    });
}

TEST_F(StartPageTest, TheOptionsSheetRunsWithTheHotKeysFreeAndTakesTheNewOnesAfter)
{
    static bool s_oldKeyFree, s_sheetSeen;
    s_oldKeyFree = s_sheetSeen = false;
    testsupport::SetThreadTimer(300, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND sheet = FindThreadDialog();
        s_sheetSeen = sheet != nullptr;
        s_oldKeyFree = RegisterHotKey(nullptr, 0x7010, MOD_CONTROL, VK_F5) != FALSE;
        UnregisterHotKey(nullptr, 0x7010);
        // As the capture page stores Shift+F7.
        theApp.m_capture.Hotkey = 0x10076;
        if (sheet)
            PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    page->SendMessage(WM_COMMAND, ID_OPTION);
    EXPECT_TRUE(s_sheetSeen);
    EXPECT_TRUE(s_oldKeyFree) << "the keys are let go while the sheet runs";
    EXPECT_FALSE(RegisterHotKey(nullptr, 0x7011, MOD_SHIFT, VK_F7)) << "the new key is the page's again, with Shift";
    EXPECT_TRUE(RegisterHotKey(nullptr, 0x7012, MOD_CONTROL, VK_F5)) << "the old key stays free";
    UnregisterHotKey(nullptr, 0x7012);
    EXPECT_EQ(std::wstring(page->GetTile(StartTile::Capture)->GetText()), L"Shift+F7");
}

// The capture page's output folder shows whole in its box, beside the box's Change button.
TEST_F(StartPageTest, TheCapturePageShowsItsOutputFolderWhole)
{
    static std::wstring s_shown;
    static LONG s_textWidth, s_boxWidth;
    s_shown.clear();
    s_textWidth = s_boxWidth = -1;
    const CaptureSettings before = theApp.m_capture;
    theApp.m_capture.SaveFolder = L"C:\\Users\\Administrator\\Pictures\\Lumivo Capture";
    testsupport::SetThreadTimer(300, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        HWND sheet = FindThreadDialog();
        if (!sheet)
            return;
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        HWND box = page ? GetDlgItem(page, IDC_CAPTURE_FOLDER) : nullptr;
        if (box) {
            wchar_t text[MAX_PATH] = {};
            GetWindowTextW(box, text, MAX_PATH);
            s_shown = text;
            RECT inside = {};
            SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
            s_boxWidth = inside.right - inside.left;
            HDC dc = GetDC(box);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
            SIZE extent = {};
            GetTextExtentPoint32W(dc, text, int(wcslen(text)), &extent);
            SelectObject(dc, old);
            ReleaseDC(box, dc);
            s_textWidth = extent.cx;
        }
        PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    page->SendMessage(WM_COMMAND, ID_OPTION);
    theApp.m_capture = before;
    EXPECT_EQ(s_shown, L"C:\\Users\\Administrator\\Pictures\\Lumivo Capture");
    EXPECT_GT(s_textWidth, 0);
    EXPECT_LE(s_textWidth, s_boxWidth) << "the folder is cut";
}

// Each page has its header picture (and bar icon) from the one strip.
TEST_F(StartPageTest, TheOptionsSheetHasAHeaderPictureForEachPage)
{
    CSheetOption sheet(L"Options");
    EXPECT_EQ(sheet.m_headerImages.GetCount(), sheet.GetPageCount());
}

TEST_F(StartPageTest, ChineseRetitlesTilesAndMenus)
{
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    page->SetTileTexts();
    EXPECT_EQ(std::wstring(page->GetTile(StartTile::Editor)->GetHeader()), L"编辑器");
    wchar_t text[64] = {};
    GetMenuStringW(page->GetPopupMenu(IDR_MENU_SKIN), ID_SKIN_BLACK, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"黑色");
    CString title;
    page->GetWindowText(title);
    EXPECT_EQ(std::wstring(title), L"Lumivo 图片工具 1.4.6");
    LoadCurrentLanguage();
    page->SetTileTexts();
}

// A browser that "runs" until the test lets it end: an event stands for its process.
class CFakeBrowserShell : public zvui::ShellService {
public:
    int FileOperation(SHFILEOPSTRUCTW&) override { return 1; }
    bool BrowseForFolder(HWND, const wchar_t*, UINT, const std::wstring&, std::wstring&) override { return false; }
    bool ConnectedState(DWORD&) override { return false; }
    win32::KernelHandle StartProgram(const wchar_t* program, const wchar_t* parameters, const wchar_t*, int) override
    {
        started = program ? program : L"";
        arguments = parameters ? parameters : L"";
        return win32::KernelHandle(CreateEventW(nullptr, TRUE, FALSE, running.c_str()));
    }
    std::wstring started, arguments;
    std::wstring running = L"StartPageTest.Browser";
};

TEST_F(StartPageTest, BrowseTilesRunTheBrowserWhileThePageHides)
{
    CFakeBrowserShell shell;
    zvui::ShellService* before = zvui::SetShellService(&shell);
    const struct {
        StartTile tile;
        const wchar_t* arguments;
    } cases[] = {{StartTile::Browse, L""}, {StartTile::Batch, L"/batch"}};
    for (const auto& c : cases) {
        // While the browser runs: the page is hidden and still answers; then the browser quits.
        static CMainFrameStartPage* s_page;
        static bool s_hiddenWhileRunning, s_answered;
        s_page = page;
        s_hiddenWhileRunning = s_answered = false;
        const UINT_PTR timer = testsupport::SetThreadTimer(200, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            s_hiddenWhileRunning = !s_page->IsWindowVisible();
            s_answered = s_page->SendMessage(WM_GETTEXTLENGTH) > 0;
            HANDLE browser = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"StartPageTest.Browser");
            SetEvent(browser);
            CloseHandle(browser);
        });
        ASSERT_NE(timer, 0u);
        page->GetTileControl().ClickTile(page->GetTile(c.tile));
        EXPECT_TRUE(s_hiddenWhileRunning);
        EXPECT_TRUE(s_answered);
        EXPECT_TRUE(page->IsWindowVisible()) << "back when the browser ends";
        EXPECT_EQ(shell.started.substr(shell.started.size() - 16), L"\\LumivoShows.exe");
        EXPECT_EQ(shell.arguments, c.arguments);
    }

    // A mode opened while the browser runs (from the tray) is the main window; the idle work
    // that sets its bars and title runs during the wait as in the program's own loop: a frame
    // given a new title shows it.
    {
        static CFrameWnd* s_mode;
        static CString s_shown;
        s_mode = nullptr;
        s_shown.Empty();
        const UINT_PTR openTimer = testsupport::SetThreadTimer(200, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            s_mode = new CFrameWnd;
            if (!s_mode->Create(nullptr, L"before", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300))) {
                s_mode = nullptr;
            } else {
                s_mode->ShowWindow(SW_SHOW);
                theApp.m_pMainWnd = s_mode;
                s_mode->SetTitle(L"after");
            }
            testsupport::SetThreadTimer(200, [](HWND, UINT, UINT_PTR next, DWORD) {
                // Three ticks: input came and the queue emptied in between.
                static int ticks;
                if (++ticks < 3 && s_mode)
                    return;
                ticks = 0;
                KillTimer(nullptr, next);
                if (s_mode)
                    s_mode->GetWindowText(s_shown);
                HANDLE browser = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"StartPageTest.Browser");
                SetEvent(browser);
                CloseHandle(browser);
            });
        });
        ASSERT_NE(openTimer, 0u);
        page->GetTileControl().ClickTile(page->GetTile(StartTile::Browse));
        ASSERT_NE(nullptr, s_mode);
        EXPECT_EQ(L"after", std::wstring(s_shown));
        theApp.m_pMainWnd = nullptr;
        s_mode->DestroyWindow();
        theApp.m_pMainWnd = page;
        PumpPending();
    }

    // Exit while the browser runs ends the program and the page with it: once its window is gone
    // nothing touches the page, and the end waits in the queue.
    static CMainFrameStartPage* s_quitting;
    s_quitting = page;
    const UINT_PTR exitTimer = testsupport::SetThreadTimer(200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        s_quitting->SendMessage(WM_START_PAGE_QUIT);
        HANDLE browser = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"StartPageTest.Browser");
        SetEvent(browser);
        CloseHandle(browser);
    });
    ASSERT_NE(exitTimer, 0u);
    const HWND pageWindow = page->m_hWnd;
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Browse));
    EXPECT_FALSE(::IsWindow(pageWindow));
    EXPECT_EQ(theApp.m_pStartPage, nullptr);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    page = nullptr;
    zvui::SetShellService(before);
}

// A browser that stands in this program: the process it "starts" is this one, whose end the
// wait never sees (a quit message ends the wait instead), and its frame a window of ours.
class CWindowBrowserShell : public CFakeBrowserShell {
public:
    win32::KernelHandle StartProgram(const wchar_t* program, const wchar_t* parameters, const wchar_t*, int) override
    {
        started = program ? program : L"";
        arguments = parameters ? parameters : L"";
        HANDLE self = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        return win32::KernelHandle(self);
    }
};

// The stand-in browser's window: what it was asked to show.
WNDPROC g_browserProc = nullptr;
int g_batchPageAsked = 0;

LRESULT CALLBACK StandInBrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_BROWSER_SHOW_BATCH)
        ++g_batchPageAsked;
    return ::CallWindowProcW(g_browserProc, window, message, wParam, lParam);
}

// With a window of the browser's minimised, the page brought back from the tray and a tile
// clicked: whether the page was back before the click, and the notes the click gave.
struct TrayClick {
    bool pageBack;
    size_t notes;
};
TrayClick ClickTileFromTray(CMainFrameStartPage& page, HWND minimised, StartTile tile)
{
    ::ShowWindow(minimised, SW_SHOWMINIMIZED);
    page.SendMessage(WM_COMMAND, ID_TRAY_SHOW);
    const bool back = page.IsWindowVisible() != FALSE;
    testsupport::g_boxTexts.clear();
    page.GetTileControl().ClickTile(page.GetTile(tile));
    return {back, testsupport::g_boxTexts.size()};
}

// The stand-in browser takes what the page posted it from its queue; the count of its Batch page
// requests so far, as a line's end.
std::wstring BrowserTakesRequests(HWND browser)
{
    MSG pending;
    while (::PeekMessageW(&pending, browser, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&pending);
    return L", batch page asked " + std::to_wstring(g_batchPageAsked);
}

// The page brought back from the tray while the browser it started still runs: Browse and Batch
// bring that browser forward and the page goes again, Batch with the browser's Batch page asked
// for; with no browser window to bring, or no browser started, the click says why.
TEST_F(StartPageTest, BrowseTilesWhileTheBrowserRunsBringItForwardOrSayWhyNot)
{
    CWindowBrowserShell shell;
    zvui::ShellService* before = zvui::SetShellService(&shell);
    static CMainFrameStartPage* s_page;
    static HWND s_browser;
    static HWND s_viewer;
    static std::vector<std::wstring> s_seen;
    s_page = page;
    s_seen.clear();
    s_browser = ::CreateWindowExW(0, L"Static", L"StartPageTest browser", WS_OVERLAPPEDWINDOW, 40, 40, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, s_browser);
    g_batchPageAsked = 0;
    g_browserProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(s_browser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandInBrowserProc)));
    // While the browser runs, minimised: the page comes back from the tray and a tile is clicked.
    const UINT_PTR timer = testsupport::SetThreadTimer(100, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (s_seen.size() < 2) {
            const StartTile tile = s_seen.empty() ? StartTile::Browse : StartTile::Batch;
            const TrayClick click = ClickTileFromTray(*s_page, s_browser, tile);
            std::wstring seen = click.pageBack ? L"shown" : L"hidden";
            seen += ::IsIconic(s_browser) ? L", browser minimised" : L", browser restored";
            seen += s_page->IsWindowVisible() ? L", page shown" : L", page hidden";
            // The request is posted: the browser takes it from its queue.
            s_seen.push_back(seen + BrowserTakesRequests(s_browser));
            return;
        }
        if (s_seen.size() < 3) {
            // The browser shows its viewer, a window of its own in the task bar over the frame,
            // which it hides meanwhile; the viewer minimised. Browse brings the viewer back.
            const StartTile tile = StartTile::Browse;
            ::ShowWindow(s_browser, SW_HIDE);
            if (!s_viewer)
                s_viewer = ::CreateWindowExW(WS_EX_APPWINDOW, L"Static", L"StartPageTest viewer", WS_OVERLAPPEDWINDOW, 60, 60,
                                             300, 200, s_browser, nullptr, nullptr, nullptr);
            const TrayClick click = ClickTileFromTray(*s_page, s_viewer, tile);
            std::wstring seen = ::IsIconic(s_viewer) ? L"viewer minimised" : L"viewer restored";
            seen += s_page->IsWindowVisible() ? L", page shown" : L", page hidden";
            seen += L", " + std::to_wstring(click.notes) + L" notes";
            s_seen.push_back(seen + BrowserTakesRequests(s_browser));
            return;
        }
        KillTimer(nullptr, id);
        ::PostQuitMessage(0);   // ends the wait, as the program's end would
    });
    ASSERT_NE(timer, 0u);
    // A note the page would show instead is answered, and counted.
    const UINT_PTR notes = SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Browse));
    ::KillTimer(nullptr, notes);
    MSG quit;
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    const std::vector<std::wstring> expected = {L"shown, browser restored, page hidden, batch page asked 0",
                                                L"shown, browser restored, page hidden, batch page asked 1",
                                                L"viewer restored, page hidden, 0 notes, batch page asked 1"};
    EXPECT_EQ(expected, s_seen);
    ::DestroyWindow(s_viewer);
    s_viewer = nullptr;
    ::DestroyWindow(s_browser);

    // A browser whose window cannot be found (the system did not name its process), and one that
    // did not start: each click says so.
    CFakeBrowserShell hidden;
    zvui::SetShellService(&hidden);
    const UINT_PTR answering = SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    testsupport::g_boxTexts.clear();
    testsupport::g_answers.clear();
    const UINT_PTR hiddenTimer = testsupport::SetThreadTimer(200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        s_page->SendMessage(WM_COMMAND, ID_TRAY_SHOW);
        s_page->GetTileControl().ClickTile(s_page->GetTile(StartTile::Batch));
        HANDLE browser = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"StartPageTest.Browser");
        SetEvent(browser);
        CloseHandle(browser);
    });
    ASSERT_NE(hiddenTimer, 0u);
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Browse));
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(L"still running")) << testsupport::g_boxTexts[0];

    struct CNoBrowserShell : CFakeBrowserShell {
        win32::KernelHandle StartProgram(const wchar_t*, const wchar_t*, const wchar_t*, int) override { return {}; }
    } none;
    zvui::SetShellService(&none);
    testsupport::g_boxTexts.clear();
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Batch));
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(L"LumivoShows.exe")) << testsupport::g_boxTexts[0];
    EXPECT_TRUE(page->IsWindowVisible());
    KillTimer(nullptr, answering);
    zvui::SetShellService(before);
}

// Without a browser or mail program the links are not lost silently: each says so, shows its
// address, and puts it on the clipboard when asked to.
TEST_F(StartPageTest, ALinkNothingOpensShowsItsAddress)
{
    CFakeBrowserShell shell;   // takes no address
    zvui::ShellService* before = zvui::SetShellService(&shell);
    const UINT_PTR answering = SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    page->SendMessage(WM_NEW_VERSION_FOUND);
    ASSERT_NE(page->GetTile(StartTile::NewVersion), nullptr);
    struct Link {
        std::function<void()> open;
        CString address;
    };
    std::vector<Link> links = {
        {[&] { page->SendMessage(WM_COMMAND, ID_HOMEPAGE); }, GetLinkAddress(LinkKind::HomePage)},
        {[&] { page->SendMessage(WM_COMMAND, ID_HELP_PAGE); }, GetLinkAddress(LinkKind::HelpEnglish)},
        {[&] { page->SendMessage(WM_COMMAND, ID_BUG_REPORT); }, GetLinkAddress(LinkKind::BugReport)},
        {[&] { page->GetTileControl().ClickTile(page->GetTile(StartTile::NewVersion)); }, GetLinkAddress(LinkKind::HomePage)},
    };
    if (page->GetTile(StartTile::Tarvex))
        links.push_back({[&] { page->GetTileControl().ClickTile(page->GetTile(StartTile::Tarvex)); },
                         GetLinkAddress(LinkKind::MakerSite)});
    for (const Link& link : links) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(link.address.GetString())));
        testsupport::g_boxTexts.clear();
        testsupport::g_answers = {IDNO};
        link.open();
        ASSERT_EQ(1u, testsupport::g_boxTexts.size());
        EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(link.address.GetString()));
    }
    // Yes: the address to paste elsewhere.
    testsupport::g_answers = {IDYES};
    links.front().open();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    const std::wstring copied = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : L"";
    if (data)
        ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ(std::wstring(links.front().address), copied);
    KillTimer(nullptr, answering);
    zvui::SetShellService(before);
}

// A mode tile hides the page, its animation stopped, once the mode's frame is open; the mode's
// close brings the page back. A mode that fails to open leaves the page as the way on.
TEST_F(StartPageTest, ModeTilesHideThePageWhileTheModeWorks)
{
    const struct {
        StartTile tile;
        ModeKind kind;
        int32_t code;
    } tiles[] = {{StartTile::Editor, ModeKind::Editor, kStartPageToEditor},
                 {StartTile::Page, ModeKind::Page, kStartPageToPage},
                 {StartTile::Effect, ModeKind::Effect, kStartPageToEffect},
                 {StartTile::Split, ModeKind::Split, kCaptureToSplit},
                 {StartTile::Combine, ModeKind::Combine, kStartPageToCombine}};
    theApp.standIns = true;
    for (const auto& t : tiles)
        for (bool opens : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(t.kind) << (opens ? " opens" : " fails"));
            ASSERT_NE(page->GetTile(t.tile), nullptr);
            page->ShowStartPage(SW_SHOW);
            theApp.modeOpens = opens;
            theApp.opened.clear();
            page->GetTileControl().ClickTile(page->GetTile(t.tile));
            PumpPending();
            EXPECT_EQ(theApp.opened, std::vector<ModeKind>{t.kind});
            EXPECT_EQ(page->IsWindowVisible() != FALSE, !opens);
            // The animation runs only while the page shows.
            EXPECT_EQ(::KillTimer(page->m_hWnd, CMainFrameStartPage::kAnimationTimer) != FALSE, !opens);
            if (opens) {
                // A hot-key capture over the mode finds the page hidden: its way out leaves it so.
                page->HideForCapture();
                EXPECT_FALSE(page->m_bShown);
                modeframe::HandBack(t.kind, t.code, nullptr, nullptr);
                EXPECT_TRUE(page->IsWindowVisible());
            }
        }
    theApp.standIns = false;
}

// A hot-key capture finds the page on the screen: with the page in front, or another program's
// window over it, the capture's way out shows it again; behind a frame of this program, where
// the user goes back to, it stays hidden, with that frame in front or another program over both.
TEST_F(StartPageTest, AHotKeyCaptureOverAnotherProgramShowsThePageAgainAfter)
{
    // Another program's window, as far as the page can tell: one of another thread.
    std::atomic<HWND> other{nullptr};
    std::atomic<DWORD> otherThread{0};
    std::thread program([&] {
        otherThread = ::GetCurrentThreadId();
        other = ::CreateWindowExW(0, L"Static", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageW(&msg);
        ::DestroyWindow(other);
    });
    struct Ending {
        std::thread& thread;
        std::atomic<DWORD>& id;
        ~Ending()
        {
            while (!id.load())
                ::Sleep(1);
            while (!::PostThreadMessageW(id, WM_QUIT, 0, 0))
                ::Sleep(1);
            thread.join();
        }
    } ending{program, otherThread};
    ASSERT_TRUE(PumpUntil([&] { return other.load() != nullptr; }));
    const HWND ownFrame = ::CreateWindowExW(0, L"Static", L"a mode frame", WS_OVERLAPPEDWINDOW, 80, 80, 420, 320, nullptr,
                                            nullptr, nullptr, nullptr);
    ASSERT_NE(ownFrame, nullptr);
    const struct {
        const char* front;
        HWND window;
        bool frameOverPage;
        bool shownAfter;
    } cases[] = {{"the page", page->m_hWnd, false, true},
                 {"another program", other.load(), false, true},
                 {"a frame of ours", ownFrame, true, false},
                 {"another program over a frame of ours", other.load(), true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.front);
        page->ShowStartPage(SW_SHOW);
        page->SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == page->m_hWnd; }));
        if (c.frameOverPage) {
            ::ShowWindow(ownFrame, SW_SHOW);
            ::SetForegroundWindow(ownFrame);
            ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == ownFrame; }));
        }
        ::SetForegroundWindow(c.window);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == c.window; }));
        page->HideForCapture();
        EXPECT_FALSE(page->IsWindowVisible());
        EXPECT_EQ(c.shownAfter, page->m_bShown);
        EXPECT_EQ(c.shownAfter, theApp.StartPageShownBeforeCapture());
        ::ShowWindow(ownFrame, SW_HIDE);
    }
    ::DestroyWindow(ownFrame);
}

// The options pages without their sheet: what they read and write.
TEST(OptionPages, GeneralPageReadsAndWritesTheRunValue)
{
    RegValueGuard run(HKEY_CURRENT_USER, kRunKey, kRunValueName);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::wstring own = L"\"" + std::wstring(program) + L"\" /start";
    const std::wstring other = std::wstring(program) + L" /start";
    auto set = [&](const std::wstring& text) { return run.Set(REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t))); };
    auto stored = [] { return std::wstring(ReadAutoStartValue().GetString()); };

    const struct {
        const wchar_t* name;
        const std::wstring* value;   // null: none stored
        int checkedAfterLoad;
        int checkBeforeSave;
        bool resetting;
        const std::wstring* after;   // null: none
    } cases[] = {
        {L"own value, kept", &own, 1, 1, false, &own},
        {L"other quoting, untouched", &other, 0, 0, false, &other},
        {L"other quoting, toggled on", &other, 0, 1, false, &own},
        {L"own value, toggled off", &own, 1, 0, false, nullptr},
        {L"none, checked", nullptr, 0, 1, false, &own},
        {L"reset writes though checked already", &own, 1, 1, true, &own},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.value ? set(*c.value) : run.Set(REG_SZ, nullptr, 0)) << c.name;
        CPageGeneral general;
        general.LoadSetting();
        EXPECT_EQ(general.m_bAutoStart, c.checkedAfterLoad) << c.name;
        if (c.resetting) {
            // The reset must write even a value that is right: make it wrong behind the page.
            ASSERT_TRUE(set(other));
            general.m_bResetting = true;
            theApp.m_bAutoStart = true;
            general.LoadSetting();
        }
        general.m_bAutoStart = c.checkBeforeSave;
        general.SaveSetting();
        EXPECT_EQ(stored(), c.after ? *c.after : std::wstring()) << c.name;
    }
    SetKQFolder(nullptr, KQ_FOLDER_USERDATA);
}

TEST(OptionPages, CapturePageStoresControlWordsAsHotKeyValues)
{
    RegValueGuard hotkey(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"Hotkey");
    RegValueGuard saveHotkey(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"SaveHotkey");
    RegValueGuard autoSave(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"AutoSave");
    RegValueGuard folder(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"SaveFolder");
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Options", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CPageCapture capture;
    ASSERT_TRUE(capture.m_hotkeyRun.Create(WS_CHILD, CRect(0, 0, 100, 20), &parent, 1));
    ASSERT_TRUE(capture.m_hotkeySave.Create(WS_CHILD, CRect(0, 30, 100, 50), &parent, 2));
    theApp.m_capture = CaptureSettings();
    capture.LoadSetting();
    EXPECT_EQ(capture.m_hotkeyRun.GetHotKey(), MAKEWORD(VK_F5, HOTKEYF_CONTROL));
    EXPECT_EQ(capture.m_hotkeySave.GetHotKey(), MAKEWORD(VK_F6, HOTKEYF_CONTROL));
    capture.m_hotkeyRun.SetHotKey(VK_F7, HOTKEYF_SHIFT);
    capture.m_bAutoSave = 0;
    capture.SaveSetting();
    EXPECT_EQ(theApp.m_capture.Hotkey, 0x10076u);
    EXPECT_EQ(ReadDword(L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"Hotkey"), 0x10076);
    EXPECT_EQ(ReadDword(L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"SaveHotkey"), 0x20075);
    EXPECT_EQ(ReadDword(L"Software\\Lumivo\\LumivoToolsTests\\Capture", L"AutoSave"), 0);
    parent.DestroyWindow();
    theApp.m_capture = CaptureSettings();
}

TEST(AboutBox, ShowsNameVersionAndTranslatedTitle)
{
    CAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    CString text, title, ok;
    about.GetDlgItemText(IDC_ABOUT_TEXT, text);
    about.GetWindowText(title);
    about.GetDlgItemText(IDOK, ok);
    EXPECT_EQ(std::wstring(text), L"Lumivo Tools Version 1.4.6");
    EXPECT_EQ(std::wstring(title), L"About");
    EXPECT_EQ(std::wstring(ok), L"OK");
    // The picture shows: the corner of its blue square, not the dialog's face.
    about.ShowWindow(SW_SHOW);
    about.UpdateWindow();
    PumpPending();
    CWnd* picture = about.GetDlgItem(IDC_ABOUT_PICTURE);
    ASSERT_NE(picture, nullptr);
    picture->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(picture->m_hWnd);
    const COLORREF corner = ::GetPixel(dc, 4, 4);
    ::ReleaseDC(picture->m_hWnd, dc);
    EXPECT_GT(int(GetBValue(corner)), int(GetRValue(corner)) + 40) << std::hex << corner;
    about.DestroyWindow();
}

} // namespace
