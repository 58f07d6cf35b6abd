#include "MainFrameStartPage.h"
#include <shellapi.h>
#include <algorithm>
#include <string>
#include "EditorUtils.h"
#include "LumivoToolsApp.h"
#include "LumivoToolsIds.h"
#include "PageModeHost.h"
#include "SheetOption.h"
#include "ShellService.h"
#include "ZVUILibApp.h"

namespace {

const wchar_t kStartPageClass[] = L"LumivoMainFrame";
const UINT kTilesId = 1;

CLumivoToolsApp* App()
{
    return GetLumivoToolsApp();
}

CString Translated(const wchar_t* text)
{
    return TranslateString(text);
}

// Whether a colour is so light that a bar drawn in it would vanish on white.
bool IsPale(COLORREF color)
{
    return GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114 > 200 * 1000;
}

} // namespace

IMPLEMENT_DYNAMIC(CMainFrameStartPage, CBCGPFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrameStartPage, CBCGPFrameWnd)
    ON_WM_TIMER()
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_TRAY_CAPTURE, OnTrayCapture)
    ON_COMMAND(ID_TRAY_SHOW, OnTrayShow)
    ON_COMMAND(ID_OPTION, OnOption)
    ON_COMMAND(ID_TRAY_EXIT, OnTrayExit)
END_MESSAGE_MAP()

CMainFrameStartPage::CMainFrameStartPage() = default;

CMainFrameStartPage::~CMainFrameStartPage()
{
    if (m_hTrayIcon)
        ::DestroyIcon(m_hTrayIcon);
}

BOOL CMainFrameStartPage::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CBCGPFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The browser's frame has the same class: the exit notification looks for both.
    WNDCLASSEXW wc = {sizeof wc};
    if (!::GetClassInfoExW(AfxGetInstanceHandle(), kStartPageClass, &wc)) {
        if (!::GetClassInfoExW(AfxGetInstanceHandle(), cs.lpszClass, &wc))
            return FALSE;
        wc.cbSize = sizeof wc;
        wc.lpszClassName = kStartPageClass;
        wc.hInstance = AfxGetInstanceHandle();
        if (!::RegisterClassExW(&wc))
            return FALSE;
    }
    cs.lpszClass = kStartPageClass;
    return TRUE;
}

int CMainFrameStartPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGPFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CLumivoToolsApp* app = App();
    m_nTaskbarCreatedMsg = static_cast<int>(::RegisterWindowMessageW(L"TaskbarCreated"));
    app->m_query.SetMainWnd(m_hWnd);
    if (app->m_hAppIcon)
        SetIcon(app->m_hAppIcon, TRUE);

    CRect client;
    GetClientRect(&client);
    if (!m_tiles.Create(client, this, kTilesId, WS_CHILD | WS_VISIBLE))
        return 0;
    RegisterCaptureHotKeys();

    m_menuLogo.Load(IDB_MENU_LOGO);
    CBCGPWinUITiles* tiles = m_tiles.GetWinUITiles();
    tiles->SetSquareSize(CSize(m_size.tileWidth, m_size.tileHeight));
    tiles->SetCaption(Translated(L"Lumivo Tools"));
    const struct {
        UINT id, image;
        const wchar_t* name;
    } kButtons[] = {
        {ID_CAPTION_EXIT, IDB_CAPTION_EXIT, L"Exit"},
        {ID_CAPTION_HELP, IDB_CAPTION_HELP, L"Help"},
        {ID_CAPTION_SETTING, IDB_CAPTION_SETTING, L"Setting"},
        {ID_CAPTION_SKIN, IDB_CAPTION_SKIN, L"Skin"},
    };
    for (const auto& b : kButtons)
        tiles->AddCaptionButton(b.id, CBCGPImage(b.image, AfxGetResourceHandle()), Translated(b.name));

    const bool tarvex = IsTarvexInstalled();
    for (size_t i = 0; i < kStartTileCount; ++i)
        if (StartTileShown(kStartTiles[i].tile, tarvex))
            AddStartTile(kStartTiles[i]);

    CheckNewVersion();
    m_tiles.ModifyTiles();
    SetTileTexts();

    DWORD stored = kDefaultSkin;
    GetLumivoToolsSkin(stored);
    app->SetSkin(NormalizeSkin(stored));
    SetSkinBackground();

    if (!app->m_bAnotherInstance)
        AddTrayIcon(m_strTrayTip, m_nTrayIconId);
    return 0;
}

void CMainFrameStartPage::AddStartTile(const StartTileInfo& info)
{
    const BCGP_WINUI_TILE_TYPE type = info.kind == 0 ? BCGP_TILE_REGULAR : BCGP_TILE_WIDE;
    CKQWinTile* tile = m_tiles.AddTile(L"", info.image, CBCGPColor(info.background), CBCGPColor(RGB(255, 255, 255)), info.group,
                                       info.userData, type);
    if (info.frames > 0)
        tile->SetAnimationRes(info.image, info.frames);
    m_tileList[static_cast<size_t>(info.tile)] = tile;
}

void CMainFrameStartPage::RegisterCaptureHotKeys()
{
    const CaptureSettings& capture = App()->m_capture;
    ::RegisterHotKey(m_hWnd, kHotkeyCapture, HotKeySystemModifiers(capture.Hotkey), HotKeyVirtualKey(capture.Hotkey));
    ::RegisterHotKey(m_hWnd, kHotkeySaveCapture, HotKeySystemModifiers(capture.SaveHotkey), HotKeyVirtualKey(capture.SaveHotkey));
}

void CMainFrameStartPage::UnregisterCaptureHotKeys()
{
    ::UnregisterHotKey(m_hWnd, kHotkeyCapture);
    ::UnregisterHotKey(m_hWnd, kHotkeySaveCapture);
}

void CMainFrameStartPage::ShowStartPage(int showCommand)
{
    ShowWindow(showCommand);
    if (showCommand == SW_HIDE)
        KillTimer(kAnimationTimer);
    else
        SetTimer(kAnimationTimer, 3000, nullptr);
}

void CMainFrameStartPage::SetSkinBackground()
{
    const unsigned skin = App()->m_nSkin;
    const SkinLook& look = GetSkinLook(skin);
    m_strBackground = GetKQResourceFolder((CString(L"StartPage\\") + look.background).GetString()).GetString();
    m_clrCaption = look.systemCaptionColour ? globalData.clrBarText : look.captionColour;
    m_nHoverIndex = -1;
    if (!m_tiles.m_hWnd)
        return;
    // Scaling the background picture takes long enough to hold up a mode started from the command
    // line or a mode frame taking the skin, for a page nobody sees.
    if (!IsWindowVisible()) {
        m_bBackgroundDue = true;
        return;
    }
    ApplySkinBackground();
}

void CMainFrameStartPage::ApplySkinBackground()
{
    m_bBackgroundDue = false;
    CRect client;
    m_tiles.GetClientRect(&client);
    m_tiles.m_szBackground.cx = client.Width();
    m_tiles.m_szBackground.cy = client.Height();
    m_tiles.m_strBackground = m_strBackground;
    m_tiles.ChangeSkin();
    CBCGPWinUITiles* tiles = m_tiles.GetWinUITiles();
    tiles->SetCaptionForegroundColor(m_clrCaption);
    COLORREF bar = globalData.clrBarFace;
    if (IsPale(bar))
        bar = CBCGPDrawManager::ColorMakeDarker(bar, 0.3);
    tiles->SetScrollBarColorTheme(CBCGPScrollBarColorTheme(bar));
    m_tiles.Invalidate(FALSE);
}

void CMainFrameStartPage::SetTileTexts()
{
    CLumivoToolsApp* app = App();
    const CKQCmdUI::FileList& files = app->m_cmdInfo.m_fileList;
    const wchar_t* firstFile = files.GetCount() > 0 ? files.Begin().Get().GetString() : nullptr;
    SetWindowText(MakeStartPageTitle(TranslateString(L"Lumivo Tools"), ZVQUERY_CURRENT_VERSION_W, TranslateString(L"Open"), firstFile)
                      .GetString());
    if (!m_tiles.m_hWnd)
        return;
    CBCGPWinUITiles* tiles = m_tiles.GetWinUITiles();
    tiles->SetCaption(Translated(L"Lumivo Tools"));
    tiles->SetCaptionButtonName(ID_CAPTION_SKIN, Translated(L"Skin"));
    tiles->SetCaptionButtonName(ID_CAPTION_SETTING, Translated(L"Setting"));
    tiles->SetCaptionButtonName(ID_CAPTION_HELP, Translated(L"Help"));
    tiles->SetCaptionButtonName(ID_CAPTION_EXIT, Translated(L"Exit"));

    const struct {
        StartTile tile;
        const wchar_t* header;
    } kHeaders[] = {
        {StartTile::Page, L"Page design"}, {StartTile::Batch, L"Batch"},     {StartTile::Effect, L"Effect"},
        {StartTile::Editor, L"Editor"},    {StartTile::Combine, L"Combine"}, {StartTile::Split, L"Split"},
        {StartTile::Capture, L"Screen Capture"}, {StartTile::Browse, L"Browse"},
    };
    for (const auto& h : kHeaders)
        if (CKQWinTile* tile = GetTile(h.tile)) {
            tile->SetHeader(Translated(h.header));
            tile->SetToolTipText(Translated(h.header));
        }
    if (CKQWinTile* tile = GetTile(StartTile::Tarvex)) {
        tile->SetName(Translated(L"Tarvex"));
        tile->SetToolTipText(Translated(L"Tarvex"));
    }
    if (CKQWinTile* tile = GetTile(StartTile::NewVersion)) {
        tile->SetName(Translated(L"New Version"));
        tile->SetToolTipText(Translated(L"New Version"));
    }
    CString text;
    if (CKQWinTile* tile = GetTile(StartTile::Page)) {
        text.Format(L"%s\r\n%s", TranslateString(L"Combine your pictures"), TranslateString(L"Make poster and cover"));
        tile->SetText(text);
    }
    if (CKQWinTile* tile = GetTile(StartTile::Batch)) {
        text.Format(L"%s\r\n%s,%s,\r\n%s,%s ...", TranslateString(L"Operate multiple pictures."), TranslateString(L"Organize"),
                    TranslateString(L"Optimize"), TranslateString(L"Add watermark"), TranslateString(L"Rotate"));
        tile->SetText(text);
    }
    if (CKQWinTile* tile = GetTile(StartTile::Effect)) {
        text.Format(L"%s\r\n%s", TranslateString(L"Add effect and frame to pictures."), TranslateString(L"Make pictures look more vivid."));
        tile->SetText(text);
    }
    UpdateCaptureTileText();

    // The menus' own texts: every pop-up the page opens.
    const struct {
        UINT menu, command;
        const wchar_t* text;
    } kItems[] = {
        {IDR_MENU_SKIN, ID_SKIN_WHITE, L"White"},   {IDR_MENU_SKIN, ID_SKIN_PINK, L"Pink"},
        {IDR_MENU_SKIN, ID_SKIN_YELLOW, L"Yellow"}, {IDR_MENU_SKIN, ID_SKIN_GREEN, L"Green"},
        {IDR_MENU_SKIN, ID_SKIN_BLUE, L"Blue"},     {IDR_MENU_SKIN, ID_SKIN_PURPLE, L"Purple"},
        {IDR_MENU_SKIN, ID_SKIN_BLACK, L"Black"},   {IDR_MENU_SETTING, ID_OPTION, L"Option"},
        {IDR_MENU_SETTING, ID_LANGUAGE, L"Language"}, {IDR_MENU_HELP, ID_HOMEPAGE, L"Homepage"},
        {IDR_MENU_HELP, ID_HELP_PAGE, L"Help"},     {IDR_MENU_HELP, ID_BUG_REPORT, L"Bug Report"},
        {IDR_MENU_HELP, ID_APP_ABOUT_BOX, L"About"}, {IDR_MENU_TRAY, ID_TRAY_CAPTURE, L"Capture"},
        {IDR_MENU_TRAY, ID_TRAY_SHOW, L"Show Start Page"}, {IDR_MENU_TRAY, ID_OPTION, L"Option"},
        {IDR_MENU_TRAY, ID_TRAY_EXIT, L"Exit"},
    };
    for (const auto& item : kItems)
        if (HMENU menu = GetPopupMenu(item.menu))
            ::ModifyMenuW(menu, item.command, MF_BYCOMMAND | MF_STRING, item.command, TranslateString(item.text));
    m_tiles.GetWinUITiles()->Redraw();
}

void CMainFrameStartPage::UpdateCaptureTileText()
{
    CKQWinTile* tile = GetTile(StartTile::Capture);
    const EditorText text = HotKeyToText(App()->m_capture.Hotkey);
    if (tile && !text.IsEmpty())
        tile->SetText(text.GetString());
}

HMENU CMainFrameStartPage::GetPopupMenu(UINT menuId) const
{
    return g_pContextMenuManager ? g_pContextMenuManager->GetMenuById(menuId) : nullptr;
}

CPoint CMainFrameStartPage::CaptionMenuPoint(UINT buttonId) const
{
    CRect r = const_cast<CKQTileUI&>(m_tiles).GetWinUITiles()->GetCaptionButtonRect(buttonId);
    CPoint at(r.left + 10, r.bottom - 5);
    ::ClientToScreen(m_tiles.m_hWnd, &at);
    return at;
}

bool CMainFrameStartPage::AddTrayIcon(const wchar_t* tip, UINT iconId)
{
    if (!m_hTrayIcon)
        m_hTrayIcon = static_cast<HICON>(::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                      ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    NOTIFYICONDATAW data = {sizeof data};
    data.hWnd = m_hWnd;
    data.uID = 0;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_CALLBACK;
    data.hIcon = m_hTrayIcon;
    wcsncpy_s(data.szTip, tip, _TRUNCATE);
    // After "TaskbarCreated" the icon may still be there (the notification area did not lose it).
    m_bTrayIconAdded = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE || ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    return m_bTrayIconAdded;
}

void CMainFrameStartPage::RemoveTrayIcon()
{
    if (m_bTrayIconAdded) {
        NOTIFYICONDATAW data = {sizeof data};
        data.hWnd = m_hWnd;
        data.uID = 0;
        ::Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (m_hTrayIcon)
        ::DestroyIcon(m_hTrayIcon);
    m_hTrayIcon = nullptr;
    m_bTrayIconAdded = false;
}

void CMainFrameStartPage::CheckNewVersion()
{
    CLumivoToolsApp* app = App();
    const CString stored = app->GetProfileString(L"", L"NewVersion", L"");
    if (StoredVersionIsNewer(stored, ZVQUERY_CURRENT_VERSION_W)) {
        if (!GetTile(StartTile::NewVersion)) {
            AddStartTile(kNewVersionTile);
            GetTile(StartTile::NewVersion)->SetBadgeNumber(1);
            m_tiles.GetWinUITiles()->AdjustLayout();
        }
        return;
    }
    app->m_query.CheckUpdateStartup();
}

void CMainFrameStartPage::OnNewVersion()
{
    if (GetTile(StartTile::NewVersion))
        return;
    CLumivoToolsApp* app = App();
    AddStartTile(kNewVersionTile);
    CKQWinTile* tile = GetTile(StartTile::NewVersion);
    tile->SetName(Translated(L"New Version"));
    tile->SetToolTipText(Translated(L"New Version"));
    app->WriteProfileString(L"", L"NewVersion", app->m_query.GetLatestVersion().GetString());
    tile->SetBadgeNumber(1);
    m_tiles.ModifyTiles();
    m_tiles.GetWinUITiles()->AdjustLayout();
    app->m_query.Statistics();
}

void CMainFrameStartPage::OnAnimationTick()
{
    for (size_t i = 0; i < m_tileList.size(); ++i) {
        CKQWinTile* tile = m_tileList[i];
        if (!tile || tile->m_nAnimationRes[0] == 0)
            continue;
        if (++m_animationTicks[i] % 2 != 0)
            continue;
        int next = m_animationFrame[i] + 1;
        if (next >= 5 || tile->m_nAnimationRes[next] == 0)
            next = 0;
        m_animationFrame[i] = next;
        CBCGPImage image(tile->m_nAnimationRes[next], AfxGetResourceHandle());
        image.Resize(m_tiles.GetWinUITiles()->GetSquareSize());
        tile->SetImage(image, 0, 1000, TRUE);
        CRect r = tile->GetRect();
        r.InflateRect(1, 1);
        m_tiles.InvalidateRect(&r, FALSE);
    }
}

void CMainFrameStartPage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAnimationTimer)
        OnAnimationTick();
    CBCGPFrameWnd::OnTimer(nIDEvent);
}

void CMainFrameStartPage::OnSetFocus(CWnd*)
{
    // The frame's own focus handling would hand the focus to a view it does not have.
}

void CMainFrameStartPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Sent before the page appears: its first paint has the skin's background.
    if (bShow && m_bBackgroundDue && m_tiles.m_hWnd)
        ApplySkinBackground();
    CBCGPFrameWnd::OnShowWindow(bShow, nStatus);
}

void CMainFrameStartPage::OnSize(UINT nType, int cx, int cy)
{
    CBCGPFrameWnd::OnSize(nType, cx, cy);
    if (m_tiles.m_hWnd && cx > 0 && cy > 0)
        m_tiles.MoveWindow(0, 0, cx, cy);
}

bool CMainFrameStartPage::AskExit()
{
    return BCGPMessageBox(TranslateString(L"Do you want to exit ?"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CMainFrameStartPage::OnShowPopupMenu(CBCGPPopupMenu* menu)
{
    CBCGPFrameWnd::OnShowPopupMenu(menu);
    if (menu && m_menuLogo.IsValid())
        menu->EnableMenuLogo(m_menuLogo.GetBitmapSize().cx);
    return TRUE;
}

BOOL CMainFrameStartPage::OnDrawMenuLogo(CDC* dc, CBCGPPopupMenu*, const CRect& rect)
{
    if (!dc)
        return FALSE;
    CBCGPDrawManager draw(*dc);
    const CSize logo = m_menuLogo.GetBitmapSize();
    // A short menu keeps the plain strip: the logo would be cut.
    if (rect.Height() <= kMenuLogoMinHeight || !m_menuLogo.IsValid()) {
        draw.FillGradient(rect, globalData.clrBarDkShadow, globalData.clrBarShadow, TRUE);
        return TRUE;
    }
    // Above the logo the strip runs from the bar's shadow into the logo's own top colour, so that
    // the two meet without a seam.
    const auto colourAt = [this](int x, int y) {
        const uint32_t pixel = m_menuLogo.GetPixels().At(x, y);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    };
    const COLORREF logoTop = colourAt(logo.cx / 2, 0);
    draw.FillGradient(CRect(rect.left, rect.top, rect.right, rect.bottom - logo.cy + 1), logoTop, globalData.clrBarShadow, TRUE);
    const CRect place(CPoint(rect.left + (rect.Width() - logo.cx) / 2, rect.bottom - logo.cy), logo);
    // The picture carries the program's name in English; another language writes its own name
    // up the strip, on the picture's colours.
    const CString name = TranslateString(L"Lumivo Tools");
    if (name == L"Lumivo Tools") {
        m_menuLogo.Draw(dc, place.left, place.top, 0);
        return TRUE;
    }
    draw.FillGradient(place, colourAt(logo.cx / 2, logo.cy - 1), logoTop, TRUE);
    LOGFONTW font = {};
    globalData.fontBold.GetLogFont(&font);
    font.lfHeight = -std::max(1L, logo.cx * 3 / 5);
    font.lfWidth = 0;
    font.lfEscapement = font.lfOrientation = 900;
    CFont upward;
    if (!upward.CreateFontIndirect(&font))
        return TRUE;
    const int saved = dc->SaveDC();
    dc->SelectObject(&upward);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->IntersectClipRect(place);
    // Turned a quarter left, the text runs up from the bottom with the tops of its letters to
    // the left: its height lies across the strip.
    dc->TextOut(place.left + (place.Width() + font.lfHeight) / 2, place.bottom - logo.cx / 3, name);
    dc->RestoreDC(saved);
    return TRUE;
}

void CMainFrameStartPage::OnClose()
{
    if (m_bTrayIconAdded) {
        // The tray icon leads back.
        ShowStartPage(SW_HIDE);
        m_bShown = false;
        return;
    }
    // A second instance, or the system refused the icon: hiding would lose the way back.
    if (AskExit())
        App()->QuitProgram();
}

void CMainFrameStartPage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CBCGPFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE) {
        App()->SetRegistryBase(L"StartPage Settings");
        App()->m_pMainWnd = this;
    }
}

void CMainFrameStartPage::OnDestroy()
{
    if (m_bTrayIconAdded)
        RemoveTrayIcon();
    UnregisterCaptureHotKeys();
    KillTimer(kAnimationTimer);
    CBCGPFrameWnd::OnDestroy();
}

void CMainFrameStartPage::PostNcDestroy()
{
    CLumivoToolsApp* app = App();
    if (app && app->m_pStartPage == this)
        app->m_pStartPage = nullptr;
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    CBCGPFrameWnd::PostNcDestroy();
}

namespace {
// A window of this program with a title bar (a mode frame, not a tip or a note) stands on the
// screen above the page, whatever other program is in front of both.
bool OwnFrameAbove(HWND page)
{
    for (HWND above = ::GetWindow(page, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
        const bool ours = ::GetWindowThreadProcessId(above, nullptr) == ::GetCurrentThreadId();
        const bool titled = (::GetWindowLongW(above, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        if (ours && titled && ::IsWindowVisible(above) && !::IsIconic(above) && !::GetWindow(above, GW_OWNER))
            return true;
    }
    return false;
}
} // namespace

void CMainFrameStartPage::HideForCapture()
{
    // The capture shows the page again on its way out when it was on the screen. A page left
    // behind a frame of this program stays hidden, whether that frame or another program (a hot
    // key's capture) was in front: brought back in front, it would cover the frame, where the
    // user returns.
    const HWND front = ::GetForegroundWindow();
    const bool ownFrameInFront = front && front != m_hWnd && ::GetWindowThreadProcessId(front, nullptr) == ::GetCurrentThreadId();
    m_bShown = IsWindowVisible() && (::GetActiveWindow() == m_hWnd || (!ownFrameInFront && !OwnFrameAbove(m_hWnd)));
    ShowStartPage(SW_HIDE);
}

void CMainFrameStartPage::OnTrayCapture()
{
    HideForCapture();
    App()->ShowScreenCapture();
}

void CMainFrameStartPage::OnTrayShow()
{
    SetForegroundWindow();
    ShowStartPage(SW_SHOW);
    m_bShown = true;
}

void CMainFrameStartPage::OnOption()
{
    // The keys are free while the sheet runs, so that the user can pick the same ones again.
    UnregisterCaptureHotKeys();
    {
        CSheetOption sheet(TranslateString(L"Option"), this);
        sheet.DoModal();
    }
    RegisterCaptureHotKeys();
    UpdateCaptureTileText();
}

void CMainFrameStartPage::OnTrayExit()
{
    App()->QuitProgram();
}

void CMainFrameStartPage::HideBehindMode(const IModeTarget* opened)
{
    // A mode that failed to open leaves the page as the way on; one that opened takes its place
    // on screen and in the task bar until it closes and shows the page again.
    if (!opened || !m_hWnd)
        return;
    ShowStartPage(SW_HIDE);
}

void CMainFrameStartPage::RunBrowser(bool batch)
{
    // One wait at a time: a second would show the page while the first browser still runs.
    // The page brought back from the tray meanwhile hands the click to the browser it waits for.
    if (m_bWaitingForBrowser) {
        if (const HWND browser = BringBrowserForward()) {
            // Batch asks a browser started for browsing to show its Batch page, as "/batch" starts it.
            if (batch)
                ::PostMessageW(browser, WM_BROWSER_SHOW_BATCH, 0, 0);
            ShowStartPage(SW_HIDE);
        } else {
            BCGPMessageBox(TranslateString(L"The picture browser is still running. Close it before starting it again."),
                           MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    m_bWaitingForBrowser = true;
    const HWND window = m_hWnd;
    ShowStartPage(SW_HIDE);
    const CModulePathStr browser(L"LumivoShows.exe");
    const bool ran = RunAndWait(browser.GetString(), batch ? L"/batch" : nullptr, true, &m_browserProcess);
    // The wait handles messages: an Exit meanwhile ends the page, and its object with it.
    if (!::IsWindow(window) || CWnd::FromHandlePermanent(window) != this)
        return;
    m_bWaitingForBrowser = false;
    m_browserProcess = 0;
    ShowStartPage(SW_SHOW);
    if (!ran) {
        CString text = TranslateString(L"Cannot start the picture browser:");
        text += L"\n";
        text += browser.GetString();
        BCGPMessageBox(text, MB_OK | MB_ICONWARNING);
    }
}

namespace {

struct ProgramWindowSearch {
    DWORD process;
    HWND page;    // never the browser's, though its class is the same
    HWND found;   // its front window
    HWND frame;   // its main frame, which may stand behind its viewer or be hidden by it
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ProgramWindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || window == search->page)
        return TRUE;
    // The main frame takes the requests, shown or hidden behind its viewer.
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    if (std::wstring(name) == L"LumivoMainFrame")
        search->frame = window;
    // The window to bring forward is one the task bar shows: shown or minimised, and owned by
    // no other window unless it asks for a button of its own (the viewer over the frame).
    const bool ownButton = !::GetWindow(window, GW_OWNER) || (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    if (!search->found && ::IsWindowVisible(window) && ownButton)
        search->found = window;
    return !(search->frame && search->found);
}

} // namespace

HWND CMainFrameStartPage::BringBrowserForward()
{
    if (!m_browserProcess)
        return nullptr;
    ProgramWindowSearch search = {m_browserProcess, m_hWnd, nullptr, nullptr};
    ::EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return nullptr;
    if (::IsIconic(search.found))
        ::ShowWindow(search.found, SW_RESTORE);
    // A dialog the browser has open comes forward with it, as the task bar brings it.
    ::SetForegroundWindow(::GetLastActivePopup(search.found));
    return search.frame ? search.frame : search.found;
}

void CMainFrameStartPage::OnTileClick(CBCGPWinUITile* pTile)
{
    const StartTileInfo* info = pTile ? FindStartTile(static_cast<unsigned>(pTile->GetUserData())) : nullptr;
    if (!info)
        return;
    CLumivoToolsApp* app = App();
    switch (info->tile) {
    case StartTile::Browse: RunBrowser(false); break;
    case StartTile::Batch: RunBrowser(true); break;
    // A mode waiting for its picture from another mode stays hidden and says why.
    case StartTile::Editor: HideBehindMode(app->OpenModeForWork(ModeKind::Editor)); break;
    case StartTile::Page: HideBehindMode(app->OpenModeForWork(ModeKind::Page)); break;
    case StartTile::Effect: HideBehindMode(app->OpenModeForWork(ModeKind::Effect)); break;
    case StartTile::Split: HideBehindMode(app->OpenModeForWork(ModeKind::Split)); break;
    case StartTile::Combine: {
        IModeTarget* combiner = app->OpenModeForWork(ModeKind::Combine);
        // An open combiner shows its current layout afresh.
        if (auto* host = dynamic_cast<IPageModeHost*>(combiner))
            host->ApplyLayout();
        HideBehindMode(combiner);
        break;
    }
    case StartTile::Capture:
        HideForCapture();
        app->ShowScreenCapture();
        break;
    case StartTile::Tarvex: app->OpenLink(GetLinkAddress(LinkKind::MakerSite)); break;
    case StartTile::NewVersion: {
        const CString url = app->m_query.GetLatestURL().GetString();
        app->OpenLink(url.Left(4) == L"http" ? url : GetLinkAddress(LinkKind::HomePage));
        break;
    }
    }
}

void CMainFrameStartPage::OnCaptionButtonClick(UINT nID)
{
    UINT menu = 0;
    switch (nID) {
    case ID_CAPTION_EXIT:
        if (AskExit())
            App()->QuitProgram();
        return;
    case ID_CAPTION_HELP: menu = IDR_MENU_HELP; break;
    case ID_CAPTION_SETTING: menu = IDR_MENU_SETTING; break;
    case ID_CAPTION_SKIN: menu = IDR_MENU_SKIN; break;
    default: return;
    }
    const CPoint at = CaptionMenuPoint(nID);
    if (g_pContextMenuManager)
        g_pContextMenuManager->ShowPopupMenu(menu, at.x, at.y, this, TRUE);
}

void CMainFrameStartPage::OnTrayNotify(LPARAM lParam)
{
    if (lParam == WM_LBUTTONUP) {
        OnTrayShow();
    } else if (lParam == WM_RBUTTONUP) {
        CPoint at;
        ::GetCursorPos(&at);
        SetForegroundWindow();
        if (HMENU menu = GetPopupMenu(IDR_MENU_TRAY))
            ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
        PostMessage(WM_NULL);
    }
}

LRESULT CMainFrameStartPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HOTKEY:
        // Posted to this window even while it is hidden and another frame is the main window.
        if (wParam == kHotkeyCapture || wParam == kHotkeySaveCapture) {
            HideForCapture();
            App()->ShowScreenCapture(wParam == kHotkeySaveCapture);
            return 0;
        }
        break;
    case WM_TRAY_CALLBACK:
        OnTrayNotify(lParam);
        return 0;
    case WM_START_PAGE_QUIT:
        App()->QuitProgram();
        return 0;
    case WM_NEW_VERSION_FOUND:
        OnNewVersion();
        return 0;
    default:
        if (message == BCGM_ON_CLICK_WINUI_UI_TILE) {
            OnTileClick(reinterpret_cast<CBCGPWinUITile*>(lParam));
            return 0;
        }
        if (message == BCGM_ON_CLICK_WINUI_UI_CAPTION_BUTTON) {
            OnCaptionButtonClick(static_cast<UINT>(lParam));
            return 0;
        }
        if (m_nTaskbarCreatedMsg && message == static_cast<UINT>(m_nTaskbarCreatedMsg) && m_bTrayIconAdded) {
            m_bTrayIconAdded = false;
            AddTrayIcon(m_strTrayTip, m_nTrayIconId);
            return 0;
        }
        break;
    }
    return CBCGPFrameWnd::WindowProc(message, wParam, lParam);
}
