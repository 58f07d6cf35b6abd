/*
 * The viewer's navigation toolbar: a BCGP toolbar built from one table of commands, pictures and
 * tool tips, whose buttons the bar paints itself. CreateBar loads every picture scaled once and
 * inserts a button per table row. Zoom rows become timer buttons that set a repeating timer on the
 * frame while held and kill it on release. AdjustLocations gives the client size and the unscaled
 * picture sizes to LayoutNavBar and places the buttons from its answer. OnFillBackground paints
 * from the same answer, swapping in other pictures for play, full screen and music by the bar's
 * state.
 */
#include "NavigationBar.h"
#include <uxtheme.h>
#include "PicFullWnd.h"
#include "ShowsApp.h"
#include "ViewerIds.h"
#include "ViewerLayout.h"
#include "ZVUILibApp.h"

using namespace viewer;

namespace {

// The zoom timers of the viewer frame.
const UINT_PTR kNavZoomInTimer = 1, kNavZoomOutTimer = 2;
// The interval handed to SetTimer, in milliseconds: a held zoom button fires about 12 times a
// second.
const UINT kZoomRepeat = 80;

// The buttons in the order the bar inserts them (the order of NavButton), with their tool tips:
// the name passes through the translation, the format adds the shortcut.
const struct {
    // FindButton reads this table as kButtons[which], so the rows must stay in NavButton order.
    NavButton which;
    UINT command;
    UINT picture;
    const wchar_t* name;
    // Only the name goes through the translation; the shortcut text in the format stays as
    // written.
    const wchar_t* format;
    // Nonzero makes the row a timer button that sets this timer on the frame while held; zero
    // makes it a plain command button.
    UINT_PTR timer;
} kButtons[] = {
    {NAV_PREVIOUS, ID_VIEWER_PREVIOUS, IDR_NAV_PREVIOUS, L"Previous", L"%s ( Left , Up)", 0},
    {NAV_EDIT, ID_VIEWER_EDIT, IDR_NAV_EDIT, L"Edit", L"%s", 0},
    {NAV_NEXT, ID_VIEWER_NEXT, IDR_NAV_NEXT, L"Next", L"%s ( Right, Down)", 0},
    {NAV_MUSIC, ID_VIEWER_MUSIC, IDR_NAV_MUSIC, L"Music", L"%s", 0},
    {NAV_PLAY, ID_VIEWER_PLAY, IDR_NAV_PLAY, L"Play", L"%s ( Space )", 0},
    {NAV_DISPLAY_OPTION, ID_VIEWER_DISPLAY_OPTION, IDR_NAV_DISPLAY_OPTION, L"Display Option", L"%s", 0},
    {NAV_ZOOM_OUT, ID_VIEWER_ZOOM_OUT, IDR_NAV_ZOOM_OUT, L"Zoom Out", L"%s ( Ctrl + Down )", kNavZoomOutTimer},
    {NAV_ZOOM_IN, ID_VIEWER_ZOOM_IN, IDR_NAV_ZOOM_IN, L"Zoom In", L"%s ( Ctrl + Up )", kNavZoomInTimer},
    {NAV_ROTATE_LEFT, ID_VIEWER_ROTATE_LEFT, IDR_NAV_ROTATE_LEFT, L"Rotate left", L"%s ( Ctrl + Left )", 0},
    {NAV_ROTATE_RIGHT, ID_VIEWER_ROTATE_RIGHT, IDR_NAV_ROTATE_RIGHT, L"Rotate Right", L"%s ( Ctrl + Right )", 0},
    {NAV_FULL_SCREEN, ID_VIEWER_FULL_SCREEN_BUTTON, IDR_NAV_FULL_SCREEN, L"Full Screen", L"%s ( Enter )", 0},
    {NAV_SAVE, ID_VIEWER_SAVE, IDR_NAV_SAVE, L"Save", L"%s ( Ctrl + S )", 0},
    {NAV_DELETE, ID_VIEWER_DELETE, IDR_NAV_DELETE, L"Delete", L"%s ( Delete )", 0},
    {NAV_OPTION, ID_VIEWER_OPTION, IDR_NAV_OPTION, L"Option", L"%s", 0},
    {NAV_EXPORT, ID_VIEWER_EXPORT, IDR_NAV_EXPORT, L"Export", L"%s", 0},
    {NAV_FOLDER, ID_VIEWER_FOLDER, IDR_NAV_FOLDER, L"Folder", L"%s", 0},
    {NAV_CLOSE, ID_VIEWER_CLOSE, IDR_NAV_CLOSE, L"Close", L"%s", 0},
};
// This checks the count only; the order against NavButton is kept by hand.
static_assert(sizeof kButtons / sizeof kButtons[0] == NAV_BUTTON_COUNT, "a row per button");

// Picture indexes in a button's strip, handed to Draw: 0 disabled, 1 normal, 2 hot, 3 pressed.
enum { STATE_DISABLED, STATE_NORMAL, STATE_HOT, STATE_PRESSED };

int WorkAreaWidth()
{
    // A query that writes nothing leaves these values, and the width is then 1920.
    RECT work = {0, 0, 1920, 1080};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work.right - work.left;
}

bool PlayMusicOn()
{
    IShowsApp* app = GetShowsApp();
    // With no app object, music counts as off and the music button shows its off picture.
    return app && app->GetViewerSettings().playMusic;
}

} // namespace

IMPLEMENT_DYNCREATE(CNavigationToolbarButton, CBCGPToolbarButton)
IMPLEMENT_DYNCREATE(CNavigationToolbarTimerButton, CNavigationToolbarButton)

CNavigationToolbarButton::CNavigationToolbarButton(UINT id, std::shared_ptr<CBCGPToolBarImages> pictures, const CString& tip,
                                                   float scale)
    : CBCGPToolbarButton(id, -1, tip), m_pictures(std::move(pictures)), m_fScale(scale)
{
}

void CNavigationToolbarButton::CopyFrom(const CBCGPToolbarButton& src)
{
    CBCGPToolbarButton::CopyFrom(src);
    // Only another navigation button brings pictures and scale; the shared pointer is copied, so
    // both buttons draw from one picture set.
    if (const auto* other = dynamic_cast<const CNavigationToolbarButton*>(&src)) {
        m_pictures = other->m_pictures;
        m_fScale = other->m_fScale;
    }
}

SIZE CNavigationToolbarButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // Separators are 8 units scaled: at a scale of 1.5 they are 12 pixels wide.
    if (IsSeparator())
        return SIZE{static_cast<LONG>(8 * m_fScale), sizeDefault.cy};
    // A button whose pictures failed to load is sized by the base class.
    if (!m_pictures || !m_pictures->IsValid())
        return CBCGPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    // The pictures were scaled when they were loaded.
    return m_pictures->GetImageSize();
}

CNavigationToolbarTimerButton::CNavigationToolbarTimerButton(UINT id, std::shared_ptr<CBCGPToolBarImages> pictures,
                                                             const CString& tip, float scale, CWnd* target, UINT_PTR timerId,
                                                             UINT interval)
    : CNavigationToolbarButton(id, std::move(pictures), tip, scale), m_pTarget(target), m_nTimerId(timerId), m_nInterval(interval)
{
}

void CNavigationToolbarTimerButton::CopyFrom(const CBCGPToolbarButton& src)
{
    CNavigationToolbarButton::CopyFrom(src);
    // InsertButton is given a temporary, so the button the bar keeps gets its target, timer and
    // interval only through this copy.
    if (const auto* other = dynamic_cast<const CNavigationToolbarTimerButton*>(&src)) {
        m_pTarget = other->m_pTarget;
        m_nTimerId = other->m_nTimerId;
        m_nInterval = other->m_nInterval;
    }
}

BOOL CNavigationToolbarTimerButton::OnClick(CWnd*, BOOL)
{
    // Only the two zoom timers raise the picture window's flag; Release lowers it again.
    if ((m_nTimerId == kNavZoomInTimer || m_nTimerId == kNavZoomOutTimer) && g_pPicFullWnd)
        g_pPicFullWnd->m_bZoomButtonHeld = true;
    // A target without a window gets no timer.
    if (m_pTarget && m_pTarget->GetSafeHwnd())
        m_pTarget->SetTimer(m_nTimerId, m_nInterval, nullptr);
    // The bar keeps the button pressed and tells it of the release.
    return FALSE;
}

// Undoes OnClick for a release inside or outside the button, so neither the flag nor the timer
// outlives the press.
void CNavigationToolbarTimerButton::Release()
{
    if ((m_nTimerId == kNavZoomInTimer || m_nTimerId == kNavZoomOutTimer) && g_pPicFullWnd)
        g_pPicFullWnd->m_bZoomButtonHeld = false;
    if (m_pTarget && m_pTarget->GetSafeHwnd())
        m_pTarget->KillTimer(m_nTimerId);
}

BOOL CNavigationToolbarTimerButton::OnClickUp()
{
    Release();
    return TRUE; // the zooms were the click; no command
}

void CNavigationToolbarTimerButton::OnClickUpOutside()
{
    // A release outside must not leave the picture window zooming as if still held.
    Release();
}

CNavigationBar::CNavigationBar(int workAreaWidth)
{
    // A width of zero or less is replaced by the work area's width.
    const int width = workAreaWidth > 0 ? workAreaWidth : WorkAreaWidth();
    m_fScale = ScreenScale(width);
    m_nRowHeight = NavBarRowHeight(width);
}

CNavigationBar::~CNavigationBar()
{
    // Cleared here and set only once CreateEx succeeds.
    m_bAlive = false;
}

std::shared_ptr<CBCGPToolBarImages> CNavigationBar::LoadPictures(UINT id, SIZE size)
{
    // Shared so that copies of a button use one picture set; a failed Load returns this empty
    // object, which IsValid rejects at paint time.
    auto pictures = std::make_shared<CBCGPToolBarImages>();
    if (size.cx > 0)
        pictures->SetImageSize(size);
    if (!pictures->Load(id))
        return pictures;
    // A size whose cx is zero or less marks a single picture rather than a strip, as for the
    // background and the separator.
    if (size.cx <= 0)
        pictures->SetSingleImage();
    // After this the image sizes are in pixels; AdjustLocations divides them back by the scale for
    // the layout.
    pictures->SmoothResize(m_fScale);
    return pictures;
}

bool CNavigationBar::CreateBar(CFrameWnd* frame)
{
    if (!CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, CRect(0, 0, 0, 0), ID_VIEWER_NAV_BAR))
        return false;
    m_bAlive = true;
    SetLocked(TRUE);
    // Pictures that PicturesOf draws in place of a button's own, by the bar's state.
    m_pause = LoadPictures(IDR_NAV_PAUSE, kNavPlaySize);
    m_restore = LoadPictures(IDR_NAV_RESTORE, kNavButtonSize);
    m_musicOff = LoadPictures(IDR_NAV_MUSIC_OFF, kNavButtonSize);
    m_background = LoadPictures(IDR_NAV_BACKGROUND, SIZE{0, 0});
    m_separator = LoadPictures(IDR_NAV_SEPARATOR, SIZE{0, 0});
    for (const auto& row : kButtons) {
        // The play row uses the play size, matching the pause picture that replaces it in a slide
        // show.
        auto pictures = LoadPictures(row.picture, row.which == NAV_PLAY ? kNavPlaySize : kNavButtonSize);
        CString tip;
        tip.Format(row.format, static_cast<LPCTSTR>(TranslateString(row.name)));
        if (row.timer)
            InsertButton(CNavigationToolbarTimerButton(row.command, pictures, tip, m_fScale, frame, row.timer, kZoomRepeat));
        else
            InsertButton(CNavigationToolbarButton(row.command, pictures, tip, m_fScale));
    }
    // Provisional sizes for the base toolbar; AdjustLocations sets each button's real rectangle.
    SetSizes(CSize(static_cast<int>(kNavButtonSize.cx * m_fScale), static_cast<int>(kNavButtonSize.cy * m_fScale)),
             CSize(static_cast<int>(kNavButtonSize.cx * m_fScale), static_cast<int>(kNavButtonSize.cy * m_fScale)));
    // Comes after the insertions because it finds the folder and close buttons by command.
    ShowFolderAndClose();
    return true;
}

CBCGPToolbarButton* CNavigationBar::FindButton(NavButton which) const
{
    // Null when the bar holds no button with that row's command.
    const int index = CommandToIndex(kButtons[which].command);
    return index >= 0 ? GetButton(index) : nullptr;
}

void CNavigationBar::ShowFolderAndClose()
{
    IShowsApp* app = GetShowsApp();
    // The folder button shows only in viewer-only mode, the close button only in full screen.
    if (CBCGPToolbarButton* folder = FindButton(NAV_FOLDER))
        folder->SetVisible(app && app->ViewerOnly());
    if (CBCGPToolbarButton* close = FindButton(NAV_CLOSE))
        close->SetVisible(m_bFullScreen);
}

CSize CNavigationBar::CalcFixedLayout(BOOL, BOOL)
{
    // The frame gives a docked bar the whole width; the height is one row.
    const CSize buttons = CalcSize(FALSE);
    // The width comes from the buttons; the height is always one row.
    return CSize(buttons.cx, m_nRowHeight);
}

void CNavigationBar::AdjustLocations()
{
    if (!GetSafeHwnd())
        return;
    // Visibility first: the layout reads whether folder and close are hidden.
    ShowFolderAndClose();
    CBCGPToolBar::AdjustLocations();
    CRect client;
    GetClientRect(&client);
    NavBarInput in;
    in.width = client.Width();
    in.height = client.Height();
    in.scale = m_fScale;
    if (m_background && m_background->IsValid()) {
        // Rounded back to unscaled units: a background 90 pixels wide at a scale of 1.5 gives 60.
        in.backgroundWidth = static_cast<int>(m_background->GetImageSize().cx / m_fScale + 0.5f);
        in.backgroundHeight = static_cast<int>(m_background->GetImageSize().cy / m_fScale + 0.5f);
    }
    if (m_separator && m_separator->IsValid()) {
        in.separatorWidth = static_cast<int>(m_separator->GetImageSize().cx / m_fScale + 0.5f);
        in.separatorHeight = static_cast<int>(m_separator->GetImageSize().cy / m_fScale + 0.5f);
    }
    const auto* close = dynamic_cast<CNavigationToolbarButton*>(FindButton(NAV_CLOSE));
    if (close && close->m_pictures && close->m_pictures->IsValid())
        in.closeWidth = static_cast<int>(close->m_pictures->GetImageSize().cx / m_fScale + 0.5f);
    in.closeShown = close && !close->IsHidden();
    const CBCGPToolbarButton* folder = FindButton(NAV_FOLDER);
    in.folderShown = folder && !folder->IsHidden();
    // Kept so that OnFillBackground paints the background and separators where the layout put
    // them.
    m_places = LayoutNavBar(in);
    for (int b = 0; b < NAV_BUTTON_COUNT; ++b)
        if (CBCGPToolbarButton* button = FindButton(static_cast<NavButton>(b)); button && !button->IsHidden())
            button->SetRect(CRect(m_places.buttons[b]));
    // The tool tip areas follow the moved rectangles.
    UpdateTooltips();
}

void CNavigationBar::AdjustLayout()
{
    CBCGPToolBar::AdjustLayout();
    // The frame's glass would reach under a docked bar only with a look that paints bars on
    // glass and with desktop composition on; neither is the case under Wine.
    const bool wantGlass = CBCGPVisualManager::GetInstance()->IsDWMCaptionSupported() && !m_bFullScreen;
    // m_bAero holds the glass state last applied, so nothing is redone while it matches, and
    // nothing is tried without composition.
    if (wantGlass == m_bAero || !globalData.IsDwmCompositionEnabled())
        return;
    // dwmapi is found at run time and its function resolved by name, so the bar still works where
    // it is missing.
    HMODULE dwm = ::GetModuleHandleW(L"dwmapi.dll");
    if (!dwm)
        dwm = ::LoadLibraryW(L"dwmapi.dll");
    typedef HRESULT(WINAPI * ExtendFrame)(HWND, const MARGINS*);
    auto extend = dwm ? reinterpret_cast<ExtendFrame>(reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmExtendFrameIntoClientArea")))
                      : nullptr;
    CWnd* frame = GetParentFrame();
    if (!extend || !frame)
        return;
    // A top margin of one row height reaches the glass under the bar; zero withdraws it, as in
    // full screen.
    const MARGINS margins = {0, 0, wantGlass ? m_nRowHeight : 0, 0};
    // The state changes only when the call succeeds, so a failed call is tried again at the next
    // layout.
    if (SUCCEEDED(extend(frame->GetSafeHwnd(), &margins))) {
        m_bAero = wantGlass;
        Invalidate();
    }
}

const CBCGPToolBarImages* CNavigationBar::PicturesOf(const CNavigationToolbarButton& button) const
{
    // The pause picture replaces play during a slide show, restore replaces full screen in full
    // screen, and music off shows while music is off.
    if (button.m_nID == ID_VIEWER_PLAY && m_bSlideShow)
        return m_pause.get();
    if (button.m_nID == ID_VIEWER_FULL_SCREEN_BUTTON && m_bFullScreen)
        return m_restore.get();
    if (button.m_nID == ID_VIEWER_MUSIC && !PlayMusicOn())
        return m_musicOff.get();
    return button.m_pictures.get();
}

void CNavigationBar::OnFillBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The solid fill comes first, then the background picture, the separators and the buttons,
    // each over the last.
    pDC->FillSolidRect(&client, globalData.clrBarFace);
    if (m_background && m_background->IsValid())
        m_background->Draw(pDC, m_places.background.left, m_places.background.top, 0);
    if (m_separator && m_separator->IsValid())
        for (const RECT& at : m_places.separators)
            m_separator->Draw(pDC, at.left, at.top, 0);
    for (int i = 0; i < GetCount(); ++i) {
        const auto* button = dynamic_cast<const CNavigationToolbarButton*>(GetButton(i));
        // Buttons without a rectangle from the layout are not drawn.
        if (!button || button->IsHidden() || button->Rect().IsRectEmpty())
            continue;
        const CBCGPToolBarImages* pictures = PicturesOf(*button);
        if (!pictures || !pictures->IsValid())
            continue;
        // Disabled wins over pressed, pressed over hot.
        int state = STATE_NORMAL;
        if (button->IsDisabled())
            state = STATE_DISABLED;
        else if (button->GetStyle() & TBBS_PRESSED)
            state = STATE_PRESSED;
        else if (i == m_iHighlighted)
            state = STATE_HOT;
        pictures->Draw(pDC, button->Rect().left, button->Rect().top, state);
    }
}

BOOL CNavigationBar::OnUserToolTip(CBCGPToolbarButton* pButton, CString& strTTText) const
{
    if (!pButton)
        return FALSE;
    // The text the button was built with, already translated and with its shortcut.
    strTTText = pButton->m_strText;
    return TRUE;
}

BOOL CNavigationBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // After an automatic resume from sleep the layout is computed again before the message goes on
    // to the base class.
    if (message == WM_POWERBROADCAST && wParam == PBT_APMRESUMEAUTOMATIC)
        AdjustLocations();
    return CBCGPToolBar::OnWndMsg(message, wParam, lParam, pResult);
}
