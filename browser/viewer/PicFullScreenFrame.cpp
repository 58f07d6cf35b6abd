/*
 * The picture viewer frame. It opens over the browser's main frame and list, hides the main frame
 * while it shows, and shows it again when it closes. Only one viewer is open at a time:
 * g_pPicFullScreenFrame holds it, and opening another destroys the one before. The view child
 * draws the pictures. The navigation bar is docked in a window, or placed by hand at the top or
 * bottom in full screen, and a floating animation bar sits over the view. Timers drive the slide
 * show, the held zoom buttons and the animation bar's re-show. A slide show can play the
 * background tunes in turn, each stop notice starting the next.
 */
#include "PicFullScreenFrame.h"
#include <vfw.h>
#include "BatchCommands.h"
#include "MCIControl.h"
#include "PictureListView.h"
#include "ShowsApp.h"
#include "ViewerIds.h"
#include "ZVUILibApp.h"

// The open viewer. The destructor and OnDestroy clear it only while it still points at their own
// frame, so a newer frame is never forgotten.
CPicFullScreenFrame* g_pPicFullScreenFrame = nullptr;
// Indexed by command id minus ID_VIEWER_ZOOM_10, so the eight zoom ids must be consecutive; for
// example, the fourth id gives 1.0.
const float kViewerZoomValues[8] = {0.1f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};

namespace {
const UINT_PTR kSlideShowTimer = 0;
// The zoom timers repeat ZoomIn or ZoomOut on each tick while they run.
const UINT_PTR kZoomInTimer = 1;
const UINT_PTR kZoomOutTimer = 2;
// A one-shot timer: OnTimer kills it on its first tick.
const UINT_PTR kAniBarTimer = 3;
} // namespace

// The update handlers enable the editor hand-offs, resize and zoom only when a picture was read,
// while delete is always enabled. The range handlers index tables by id offset, so each range's
// ids must stay consecutive.
BEGIN_MESSAGE_MAP(CPicFullScreenFrame, CBCGPFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_COMMAND(ID_VIEWER_ZOOM_IN, OnZoomButton)
    ON_COMMAND(ID_VIEWER_ZOOM_OUT, OnZoomButton)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_ZOOM_IN, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_ZOOM_OUT, OnUpdateNeedsPicture)
    ON_COMMAND(ID_VIEWER_MUSIC, OnMusic)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_MUSIC, OnUpdateMusic)
    ON_MESSAGE(MCIWNDM_NOTIFYMODE, OnMusicNotify)
    ON_COMMAND(ID_VIEWER_EDIT, OnEditMenu)
    ON_COMMAND(ID_VIEWER_ONLINE_SIZE, OnOnlineSizeMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_ONLINE_SIZE, OnUpdateOnlineSizeMenu)
    ON_COMMAND_RANGE(ID_VIEWER_SIZE_SMALL, ID_VIEWER_SIZE_FULL, OnOnlineSize)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEWER_SIZE_SMALL, ID_VIEWER_SIZE_FULL, OnUpdateOnlineSize)
    ON_COMMAND(ID_VIEWER_FOLDER, OnFolder)
    ON_COMMAND(ID_VIEWER_EXPORT, OnExport)
    ON_COMMAND(ID_VIEWER_OPTION, OnOption)
    ON_COMMAND(ID_VIEWER_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_VIEWER_RENAME, OnRename)
    ON_COMMAND(ID_VIEWER_OPEN_FOLDER_WINDOWS, OnOpenFolderWindows)
    ON_COMMAND(ID_VIEWER_OPEN_FOLDER_LUMIVO, OnOpenFolderLumivo)
    ON_COMMAND(ID_VIEWER_HAND_EFFECT, OnHandEffect)
    ON_COMMAND(ID_VIEWER_HAND_PAGE, OnHandPage)
    ON_COMMAND(ID_VIEWER_HAND_SPLIT, OnHandSplit)
    ON_COMMAND(ID_VIEWER_HAND_COMBINE, OnHandCombine)
    ON_COMMAND(ID_VIEWER_HAND_CROP, OnHandCrop)
    ON_COMMAND(ID_VIEWER_HAND_EDIT, OnHandEdit)
    ON_COMMAND(ID_VIEWER_RESIZE, OnResize)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_HAND_EFFECT, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_HAND_PAGE, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_HAND_SPLIT, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_HAND_COMBINE, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_HAND_CROP, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_HAND_EDIT, OnUpdateNeedsPicture)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_RESIZE, OnUpdateNeedsPicture)
    ON_COMMAND_RANGE(ID_VIEWER_LAST_OPERATE, ID_VIEWER_LAST_OPERATE, OnFileCommand)
    ON_COMMAND_RANGE(ID_VIEWER_COPY_FAVORITE_FIRST, ID_VIEWER_MOVE_FAVORITE_LAST, OnFileCommand)
    ON_COMMAND_RANGE(ID_VIEWER_COPY_SELECT, ID_VIEWER_MOVE_SELECT, OnFileCommand)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_VIEWER_FULL_SCREEN, OnFullScreen)
    ON_COMMAND(ID_VIEWER_FULL_SCREEN_BUTTON, OnFullScreen)
    ON_COMMAND(ID_VIEWER_PREVIOUS, OnPrevious)
    ON_COMMAND(ID_VIEWER_NEXT, OnNext)
    ON_COMMAND(ID_VIEWER_PLAY, OnPlay)
    ON_COMMAND(ID_VIEWER_ROTATE_LEFT, OnRotateLeft)
    ON_COMMAND(ID_VIEWER_ROTATE_RIGHT, OnRotateRight)
    ON_COMMAND(ID_VIEWER_SAVE, OnSave)
    ON_COMMAND(ID_VIEWER_CLOSE, OnCloseCommand)
    ON_COMMAND(ID_VIEWER_AUTOMATIC, OnAutomatic)
    ON_COMMAND(ID_VIEWER_TILE, OnTile)
    ON_COMMAND(ID_VIEWER_PREVIEW_LIST, OnPreviewList)
    ON_COMMAND(ID_VIEWER_LOCK, OnLock)
    ON_COMMAND(ID_VIEWER_DISPLAY_OPTION, OnDisplayOption)
    ON_COMMAND_RANGE(ID_VIEWER_ZOOM_10, ID_VIEWER_ZOOM_400, OnZoomValue)
    ON_COMMAND_RANGE(ID_VIEWER_ANI_START, ID_VIEWER_ANI_PREVIOUS, OnAniCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_ROTATE_LEFT, OnUpdateRotate)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_ROTATE_RIGHT, OnUpdateRotate)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_AUTOMATIC, OnUpdateAutomatic)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_TILE, OnUpdateTile)
    ON_UPDATE_COMMAND_UI(ID_VIEWER_PREVIEW_LIST, OnUpdatePreviewList)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEWER_ZOOM_10, ID_VIEWER_ZOOM_400, OnUpdateZoomValue)
END_MESSAGE_MAP()

const wchar_t kViewerFrameClass[] = L"LumivoViewerFrame";

// The MCI player is the default; SetMusicPlayer can replace it.
CPicFullScreenFrame::CPicFullScreenFrame() : m_pMusic(std::make_unique<CMCIControl>()) {}

BOOL CPicFullScreenFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CBCGPFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Its own class, so that other programs and the tests find the viewer.
    WNDCLASSEXW wc = {sizeof wc};
    // The class is registered once per process: later frames find it here and skip the copy.
    if (!::GetClassInfoExW(AfxGetInstanceHandle(), kViewerFrameClass, &wc)) {
        // It copies the cursor, background and window procedure of the class the framework chose,
        // and only the name and instance are changed.
        if (!::GetClassInfoExW(AfxGetInstanceHandle(), cs.lpszClass, &wc))
            return FALSE;
        wc.cbSize = sizeof wc;
        wc.lpszClassName = kViewerFrameClass;
        wc.hInstance = AfxGetInstanceHandle();
        if (!::RegisterClassExW(&wc))
            return FALSE;
    }
    cs.lpszClass = kViewerFrameClass;
    // Removes the sunken client edge around the view.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

CPicFullScreenFrame::~CPicFullScreenFrame()
{
    if (g_pPicFullScreenFrame == this)
        g_pPicFullScreenFrame = nullptr;
}

// Records whether the main frame was maximized and visible before the viewer hides it, so ShowMain
// can bring it back the same way.
bool CPicFullScreenFrame::CreateOver(CBCGPFrameWnd* main, CPictureListView* list)
{
    m_pMain = main;
    m_pList = list;
    m_bMainWasMaximized = main && main->IsZoomed();
    m_bMainWasVisible = main && main->IsWindowVisible();
    // This size is kept if the work area cannot be read.
    RECT work = {0, 0, 1920, 1080};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int w = work.right - work.left, h = work.bottom - work.top;
    // Inset by a tenth on each side: a 1920x1040 work area at 0,0 gives 192,104 to 1728,936.
    const RECT place = {work.left + w / 10, work.top + h / 10, work.right - w / 10, work.bottom - h / 10};
    if (!CBCGPFrameWnd::Create(nullptr, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place, main, nullptr, WS_EX_APPWINDOW)) {
        BCGPMessageBox(L"Fail to CPicFullScreenFrame::Create !", MB_OK | MB_ICONWARNING);
        // No window was made, so PostNcDestroy never runs; the caller must delete the frame.
        return false;
    }
    return true;
}

// Destroying the old window runs its OnDestroy and PostNcDestroy, which delete it, before the new
// frame is recorded.
static CPicFullScreenFrame* OpenFrame()
{
    if (g_pPicFullScreenFrame)
        g_pPicFullScreenFrame->DestroyWindow();
    auto* frame = new CPicFullScreenFrame;
    g_pPicFullScreenFrame = frame;
    return frame;
}

// Shows the frame maximized or not as the user last left it, and gives the view the focus so it
// gets the keys. The main frame is hidden unless it is in full-screen mode.
static void ShowOverMain(CPicFullScreenFrame* frame, CBCGPFrameWnd* main)
{
    IShowsApp* app = GetShowsApp();
    frame->ShowWindow(app && app->ViewerMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    frame->UpdateWindow();
    frame->m_wndView.SetFocus();
    frame->UpdateAniBar();
    if (main && main->GetSafeHwnd() && !main->IsFullScreen())
        main->ShowWindow(SW_HIDE);
    // A newly shown frame is raised once more when its activation settles (under Wine, on the
    // display only: the window list keeps the bar above it), and then covers an animation bar
    // shown with it. The bar is shown again over it a moment later.
    frame->SetTimer(kAniBarTimer, 300, nullptr);
}

// On a failed creation the frame is deleted here, and its destructor clears the global that
// OpenFrame set. Full screen is switched on before the first show, so the window never appears in
// its windowed size.
CPicFullScreenFrame* CPicFullScreenFrame::OpenOnItem(CBCGPFrameWnd* main, CPictureListView* list, int index, bool fullScreen)
{
    CPicFullScreenFrame* frame = OpenFrame();
    if (!frame->CreateOver(main, list)) {
        delete frame;
        return nullptr;
    }
    frame->m_wndView.SetList(list);
    frame->m_wndView.ShowPicture(index, SHOW_QUICK);
    if (fullScreen)
        frame->ToggleFullScreen();
    ShowOverMain(frame, main);
    return frame;
}

// Like OpenOnItem, but starts on a file path rather than a list index, and never in full screen.
CPicFullScreenFrame* CPicFullScreenFrame::OpenOnFile(CBCGPFrameWnd* main, CPictureListView* list, const wchar_t* path)
{
    CPicFullScreenFrame* frame = OpenFrame();
    if (!frame->CreateOver(main, list)) {
        delete frame;
        return nullptr;
    }
    frame->m_wndView.SetList(list);
    frame->m_wndView.OpenFile(path);
    ShowOverMain(frame, main);
    return frame;
}

// The frame is given to the view and the background colour is stored before the view has a window;
// ApplyBackground then only stores it. Returning -1 fails the creation, so CreateOver returns
// false.
int CPicFullScreenFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGPFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    IShowsApp* app = GetShowsApp();
    if (app && app->AppIcon())
        SetIcon(app->AppIcon(), TRUE);
    // Without its window the slide show runs silently.
    m_pMusic->Create(this);
    m_wndView.SetFrame(this);
    ApplyBackground();
    // Clipped by its siblings: the navigation bar floats over it in full screen.
    if (!m_wndView.Create(nullptr, L"View", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)) {
        ::OutputDebugStringW(L"Failed to Create Window\n");
        return -1;
    }
    if (!m_wndNavBar.CreateBar(this)) {
        ::OutputDebugStringW(L"Failed to create navigation bar\n");
        return -1;
    }
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndNavBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndNavBar);
    EnableFullScreenMode(ID_VIEWER_FULL_SCREEN);
    // Without its animation bar the viewer still shows animations.
    if (!m_wndAniBar.CreateFloating(this))
        ::OutputDebugStringW(L"Failed to create the animation bar\n");
    return 0;
}

// Passes the focus on, so the view keeps the keys whenever the frame is activated.
void CPicFullScreenFrame::OnSetFocus(CWnd*)
{
    if (m_wndView.GetSafeHwnd())
        m_wndView.SetFocus();
}

void CPicFullScreenFrame::OnClose()
{
    IShowsApp* app = GetShowsApp();
    // The maximized state is written to the profile only when it differs from the stored one.
    const bool maximized = IsZoomed() != FALSE;
    if (app && maximized != app->ViewerMaximized()) {
        AfxGetApp()->WriteProfileInt(L"", L"ShowMaxFullPic", maximized);
        app->ViewerMaximized() = maximized;
    }
    // Stopping the show kills its timer and stops the music before the window goes.
    if (m_bSlideShow)
        ToggleSlideShow();
    const bool viewerOnly = app && app->ViewerOnly();
    // Copied first: DestroyWindow ends in PostNcDestroy, which deletes this frame, so no member
    // may be read after it.
    CBCGPFrameWnd* main = m_pMain;
    // The browser comes back in front while the viewer still shows: hidden first, the viewer
    // would pass the activation to another program, which would keep the keys.
    ShowMain();
    DestroyWindow();
    // When the viewer was the whole program, the hidden main frame is closed with it.
    if (viewerOnly && main && main->GetSafeHwnd())
        main->PostMessage(WM_CLOSE);
}

// The music index is set to -1 before Close, so a stop notice from the closing player does not
// start the next tune (OnMusicNotify ignores it). ShowMain runs again for a destroy that did not
// come through OnClose; on a main frame that already shows, it only raises it.
void CPicFullScreenFrame::OnDestroy()
{
    KillTimer(kSlideShowTimer);
    m_nMusicIndex = -1;
    m_pMusic->Close();
    if (g_pPicFullScreenFrame == this)
        g_pPicFullScreenFrame = nullptr;
    ShowMain();
    CBCGPFrameWnd::OnDestroy();
}

// When the viewer is the whole program, the main frame stays hidden. A visible main frame is only
// raised; a hidden one has its list refreshed and is shown maximized or normal, as it was before
// the viewer opened.
void CPicFullScreenFrame::ShowMain()
{
    IShowsApp* app = GetShowsApp();
    if (!m_pMain || !m_pMain->GetSafeHwnd() || (app && app->ViewerOnly()))
        return;
    if (m_pMain->IsWindowVisible()) {
        m_pMain->BringWindowToTop();
        return;
    }
    if (m_pList && m_pList->GetSafeHwnd())
        m_pList->PostMessage(KQLV_MSG_UPDATE_VIEW);
    m_pMain->ShowWindow(m_bMainWasMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    m_pMain->UpdateWindow();
}

void CPicFullScreenFrame::PostNcDestroy()
{
    // The frame deletes itself, so it must be created with new, as OpenFrame does.
    delete this;
}

void CPicFullScreenFrame::ToggleFullScreen()
{
    // A maximized window is restored first, so the framework's toggle starts from a normal window.
    if (IsZoomed())
        ShowWindow(SW_RESTORE);
    m_bFullScreen = !m_bFullScreen;
    m_wndView.SetFullScreen(m_bFullScreen);
    m_wndNavBar.m_bFullScreen = m_bFullScreen;
    ShowFullScreen();
    // Each switch puts the navigation bar at the bottom.
    ShowNavBar(false);
}

// Redraw is off while the bar moves, then the whole frame is repainted once. In full screen the
// bar is one row high, across the client area: with a client 1080 high and a row of 40, it goes at
// 1040, or at 0 when atTop.
void CPicFullScreenFrame::ShowNavBar(bool atTop)
{
    if (!m_wndNavBar.GetSafeHwnd())
        return;
    SetRedraw(FALSE);
    m_wndNavBar.ShowFolderAndClose();
    if (!m_bFullScreen) {
        RecalcLayout();
    } else {
        // The full-screen bar of the framework stays hidden: Esc and Enter leave the mode.
        if (CBCGPFullScreenBar* bar = GetFullScreenBar())
            if (bar->GetSafeHwnd())
                bar->ShowControlBar(FALSE, FALSE, FALSE); // its floating frame too
        // The framework hid the bar for full screen, so the docking layout leaves it where it
        // is put here.
        CRect client;
        GetClientRect(&client);
        const int height = m_wndNavBar.GetRowHeight();
        const int top = atTop ? client.top : client.bottom - height;
        m_wndNavBar.SetWindowPos(&CWnd::wndTop, client.left, top, client.Width(), height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    SetRedraw(TRUE);
    m_wndNavBar.AdjustLocations();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    UpdateAniBar();
}

// The windowed bar is docked and always shown; only the full-screen bar hides.
void CPicFullScreenFrame::HideNavBar()
{
    if (!m_bFullScreen || !m_wndNavBar.GetSafeHwnd())
        return;
    m_wndNavBar.ShowWindow(SW_HIDE);
    UpdateAniBar();
}

void CPicFullScreenFrame::OnSize(UINT nType, int cx, int cy)
{
    CBCGPFrameWnd::OnSize(nType, cx, cy);
    // After a size change, the full-screen bar is placed again at the new bottom; a minimized
    // frame has no client area to place it in.
    if (m_bFullScreen && nType != SIZE_MINIMIZED)
        ShowNavBar(false);
}

void CPicFullScreenFrame::OnZoomButton()
{
    // The zoom buttons act while held (the frame's zoom timers); the command has no work.
}

// The first Escape leaves full screen and the second closes. The close is posted, so it runs after
// the key's handler returns.
void CPicFullScreenFrame::Escape()
{
    if (m_bFullScreen)
        ToggleFullScreen();
    else
        PostMessage(WM_CLOSE);
}

// Turning off kills the timer and stops any tune. Turning on resets the once-per-show music note
// and starts the first tune only when music is on and there are tunes.
void CPicFullScreenFrame::ToggleSlideShow()
{
    IShowsApp* app = GetShowsApp();
    if (m_bSlideShow) {
        m_bSlideShow = false;
        KillTimer(kSlideShowTimer);
        if (m_nMusicIndex >= 0) {
            m_nMusicIndex = -1;
            m_pMusic->Stop();
        }
    } else {
        m_bSlideShow = true;
        m_bMusicNoted = false;
        // The interval the options page shows and keeps, 5 seconds unless the user set another.
        const int stored = app ? app->GetViewerSettings().playSpeedTime : ViewerSettings().playSpeedTime;
        // Kept from 1 to 1000 seconds: a stored 0 gives 1, and 5000 gives 1000, so the 1,000,000
        // ms timer fits.
        const int seconds = std::min(1000, std::max(1, stored));
        m_nSlideSeconds = seconds;
        SetTimer(kSlideShowTimer, seconds * 1000, nullptr);
        if (app && app->GetViewerSettings().playMusic && !app->BackgroundMusic().empty())
            PlayTune(0);
    }
    m_wndNavBar.m_bSlideShow = m_bSlideShow;
    if (m_wndNavBar.GetSafeHwnd())
        m_wndNavBar.Invalidate();
}

void CPicFullScreenFrame::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kSlideShowTimer:
        // The last picture stops the show; its note is up already.
        if (!IsIconic() && !m_wndView.ShowPicture(SHOW_NEXT, 0))
            ToggleSlideShow();
        break;
    case kZoomInTimer: m_wndView.ZoomIn(); break;
    case kZoomOutTimer: m_wndView.ZoomOut(); break;
    case kAniBarTimer:
        // Hidden and shown again, the bar is put back on top of the display as well.
        KillTimer(kAniBarTimer);
        // Hidden first, so the re-show puts the bar back on top of the display.
        m_wndAniBar.Place(false, L"", CRect(), false);
        UpdateAniBar();
        break;
    default: CBCGPFrameWnd::OnTimer(nIDEvent); break;
    }
}

void CPicFullScreenFrame::UpdateTitle()
{
    SetWindowText(m_wndView.GetTitleText().c_str());
}

// Keeps the title and the animation bar in step with the picture shown.
void CPicFullScreenFrame::OnPictureShown()
{
    UpdateTitle();
    UpdateAniBar();
}

void CPicFullScreenFrame::UpdateAniBar()
{
    if (!m_wndAniBar.GetSafeHwnd() || !m_wndView.GetSafeHwnd())
        return;
    CRect area;
    // The view's rectangle is in screen coordinates, matching a floating bar.
    m_wndView.GetWindowRect(&area);
    // Shown only over a frame that shows: a bar mapped before its owner stays unseen.
    const bool shown = m_wndView.IsAnimated() && IsWindowVisible() && !IsIconic();
    m_wndAniBar.Place(shown, m_wndView.GetAniCaption().c_str(), area, m_bFullScreen);
}

// The unsaved flag follows the total angle: a turn right and then left brings it back to 0 and
// clears the flag.
void CPicFullScreenFrame::Rotate(int degrees)
{
    // Nothing to turn: a turn would only light Save for a picture that cannot be written.
    if (!m_wndView.HasPicture())
        return;
    m_wndView.Rotate(degrees);
    m_bRotationUnsaved = m_wndView.GetAngle() != 0;
}

// Returns true only when the file now holds the turned picture. It returns false with nothing to
// save, a picture that cannot be saved turned, a declined question or a failed write. m_pShowError
// and m_pConfirmModify take the place of the message boxes when they are set.
bool CPicFullScreenFrame::SaveRotation()
{
    if (!m_bRotationUnsaved)
        return false;
    // Said before the question: nothing the user could answer would save it.
    if (!CPicFullWnd::CanSaveRotated(m_wndView.GetPath().c_str())) {
        const CString text = TranslateString(L"An animated picture cannot be turned and saved here");
        if (m_pShowError)
            m_pShowError(text);
        else
            BCGPMessageBox(GetSafeHwnd(), text, nullptr, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The viewer's own question: it waits for the answer and has the keys back after it.
    if (m_pConfirmModify ? !m_pConfirmModify()
                         : BCGPMessageBox(GetSafeHwnd(), ContinueQuestion(L"This operation will modify your files").c_str(),
                                          nullptr, kContinueQuestionStyle) != IDYES)
        return false;
    // Marked saved only once the file holds the turned picture.
    if (!m_wndView.SaveRotated()) {
        CString text = TranslateString(L"Fail to save");
        text += L"\n\"";
        text += m_wndView.GetPath().c_str();
        text += L"\"";
        if (m_pShowError)
            m_pShowError(text);
        else
            BCGPMessageBox(GetSafeHwnd(), text, nullptr, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_bRotationUnsaved = false;
    return true;
}

void CPicFullScreenFrame::OnFullScreen() { ToggleFullScreen(); }
void CPicFullScreenFrame::OnPrevious() { m_wndView.ShowPicture(SHOW_PREVIOUS, SHOW_QUICK); }
void CPicFullScreenFrame::OnNext() { m_wndView.ShowPicture(SHOW_NEXT, SHOW_QUICK); }
void CPicFullScreenFrame::OnPlay() { ToggleSlideShow(); }
void CPicFullScreenFrame::OnRotateLeft() { Rotate(-90); }
void CPicFullScreenFrame::OnRotateRight() { Rotate(90); }
void CPicFullScreenFrame::OnSave() { SaveRotation(); }
void CPicFullScreenFrame::OnCloseCommand() { PostMessage(WM_CLOSE); }
void CPicFullScreenFrame::OnAutomatic() { m_wndView.SetFitMode(); }
void CPicFullScreenFrame::OnTile() { m_wndView.ToggleTile(); }
void CPicFullScreenFrame::OnPreviewList() { m_wndView.ToggleStrip(); }
void CPicFullScreenFrame::OnLock() { m_wndView.ToggleZoomLock(); }

void CPicFullScreenFrame::OnZoomValue(UINT nID)
{
    // The id's offset picks the factor: ID_VIEWER_ZOOM_10 + 3 sets 1.0.
    m_wndView.SetZoom(kViewerZoomValues[nID - ID_VIEWER_ZOOM_10]);
}

void CPicFullScreenFrame::OnDisplayOption()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_VIEWER_SHOW_MODE))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    PrepareShowModeMenu(popup);
    CPoint at;
    ::GetCursorPos(&at);
    // Up and left of the cursor, as with the edit menu, so the pointer rests on the first item.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x - 20, at.y - 10, this);
}

void CPicFullScreenFrame::PrepareShowModeMenu(CMenu* popup)
{
    CString lock;
    if (m_wndView.m_bZoomLocked)
        lock = TranslateString(L"Unlock Zoom");
    else
        lock.Format(L"%s %d%%", static_cast<LPCTSTR>(TranslateString(L"Lock")), static_cast<int>(m_wndView.GetZoom() * 100));
    popup->ModifyMenu(ID_VIEWER_LOCK, MF_BYCOMMAND | MF_STRING, ID_VIEWER_LOCK, lock);
    popup->ModifyMenu(ID_VIEWER_AUTOMATIC, MF_BYCOMMAND | MF_STRING, ID_VIEWER_AUTOMATIC, TranslateString(L"Automatic"));
    popup->ModifyMenu(ID_VIEWER_TILE, MF_BYCOMMAND | MF_STRING, ID_VIEWER_TILE, TranslateString(L"Tile"));
    popup->ModifyMenu(ID_VIEWER_PREVIEW_LIST, MF_BYCOMMAND | MF_STRING, ID_VIEWER_PREVIEW_LIST, TranslateString(L"Preview List"));
    popup->CheckMenuItem(ID_VIEWER_AUTOMATIC, MF_BYCOMMAND | (m_wndView.m_bFitMode ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(ID_VIEWER_TILE, MF_BYCOMMAND | (m_wndView.m_bTileMode ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(ID_VIEWER_PREVIEW_LIST, MF_BYCOMMAND | (m_wndView.m_bStripVisible ? MF_CHECKED : MF_UNCHECKED));
    for (UINT id = ID_VIEWER_ZOOM_10; id <= ID_VIEWER_ZOOM_400; ++id)
        popup->CheckMenuItem(id, MF_BYCOMMAND | (m_wndView.GetZoom() == kViewerZoomValues[id - ID_VIEWER_ZOOM_10] ? MF_CHECKED : MF_UNCHECKED));
}

void CPicFullScreenFrame::OnAniCommand(UINT nID)
{
    m_wndView.AnimationCommand(nID);
}

// Save is lit only for a turn not yet written, on a picture that was read.
void CPicFullScreenFrame::OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRotationUnsaved && m_wndView.HasPicture()); }
void CPicFullScreenFrame::OnUpdateRotate(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndView.HasPicture()); }
// Zooming, resizing and handing the picture to the editor work on a picture that was read: a
// file that is gone or did not load has none. Rename, Open Folder and Delete work on the file.
void CPicFullScreenFrame::OnUpdateNeedsPicture(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndView.HasPicture()); }
void CPicFullScreenFrame::OnUpdateAutomatic(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndView.m_bFitMode); }
void CPicFullScreenFrame::OnUpdateTile(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndView.m_bTileMode); }
void CPicFullScreenFrame::OnUpdatePreviewList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndView.m_bStripVisible); }

void CPicFullScreenFrame::OnUpdateZoomValue(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndView.HasPicture());
    // The same exact comparison as the display menu, so only a zoom set from the table is checked.
    pCmdUI->SetCheck(m_wndView.GetZoom() == kViewerZoomValues[pCmdUI->m_nID - ID_VIEWER_ZOOM_10]);
}

// The old player is closed with the index at -1, so its stop starts no tune. The new player gets
// its window now if the frame has one; otherwise OnCreate creates it.
void CPicFullScreenFrame::SetMusicPlayer(std::unique_ptr<MusicPlayer> player)
{
    m_nMusicIndex = -1;
    m_pMusic->Close();
    m_pMusic = std::move(player);
    if (GetSafeHwnd())
        m_pMusic->Create(this);
}

// An index outside the tune list returns false and changes nothing. On a failed open the index
// goes back to -1, and the note is shown only once per slide show.
bool CPicFullScreenFrame::PlayTune(int index)
{
    IShowsApp* app = GetShowsApp();
    if (!app || index < 0 || index >= static_cast<int>(app->BackgroundMusic().size()))
        return false;
    m_nMusicIndex = index;
    // The player stops what plays before it opens the tune, and its window reports that stop.
    m_bOpeningTune = true;
    const bool playing = m_pMusic->OpenAndPlay(app->BackgroundMusic()[static_cast<size_t>(index)].c_str());
    m_bOpeningTune = false;
    if (playing) {
        m_pMusic->SetVolume(app->GetViewerSettings().volume);
        return true;
    }
    m_nMusicIndex = -1;
    if (!m_bMusicNoted) {
        m_bMusicNoted = true;
        m_wndView.Note(L"Background music is not available");
    }
    return false;
}

// The setting is saved to the profile at once. With no tune open and music now on, the first tune
// starts; an open tune is played or paused to match. The command is enabled only during a slide
// show.
void CPicFullScreenFrame::OnMusic()
{
    IShowsApp* app = GetShowsApp();
    if (!app)
        return;
    bool& on = app->GetViewerSettings().playMusic;
    on = !on;
    AfxGetApp()->WriteProfileInt(L"Browse", L"iPlayMusic", on ? 1 : 0);
    if (!m_pMusic->IsOpened() && !app->BackgroundMusic().empty() && on)
        PlayTune(0);
    if (m_nMusicIndex >= 0 && m_pMusic->IsOpened()) {
        if (on)
            m_pMusic->Play();
        else
            m_pMusic->Pause();
    }
    m_wndNavBar.Invalidate();
    m_wndView.Render();
}

void CPicFullScreenFrame::OnUpdateMusic(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bSlideShow);
}

// Only a stop starts the next tune, and that is ignored while PlayTune opens a tune, when no tune
// is current or when the list is empty. The next tune wraps around: with three tunes, index 2 goes
// to 0.
LRESULT CPicFullScreenFrame::OnMusicNotify(WPARAM, LPARAM lParam)
{
    IShowsApp* app = GetShowsApp();
    if (lParam != MCI_MODE_STOP || m_bOpeningTune || m_nMusicIndex < 0 || !app || app->BackgroundMusic().empty())
        return 0;
    const int next = m_nMusicIndex + 1 < static_cast<int>(app->BackgroundMusic().size()) ? m_nMusicIndex + 1 : 0;
    PlayTune(next);
    return 0;
}

void CPicFullScreenFrame::SetMusicVolume(int percent)
{
    // Only a tune that is playing is changed; the next PlayTune applies the stored volume.
    if (m_nMusicIndex >= 0 && m_pMusic->IsOpened())
        m_pMusic->SetVolume(percent);
}

void CPicFullScreenFrame::ApplyBackground()
{
    IShowsApp* app = GetShowsApp();
    // -1 means automatic, and it is also the value used when there is no app.
    const COLORREF chosen = app ? app->GetViewerSettings().clrBackground : static_cast<COLORREF>(-1);
    // Automatic: the skin's window colour, as behind the browser's list.
    m_wndView.m_crBack = chosen == static_cast<COLORREF>(-1) ? globalData.clrWindow : chosen;
    // Rendered and repainted only for the windows that exist, since OnCreate calls this before the
    // view is created.
    if (m_wndView.GetSafeHwnd())
        m_wndView.Render();
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
