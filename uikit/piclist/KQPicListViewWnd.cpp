// The window of the picture list: layout, painting, scrolling, timers and the private messages.
// Everything runs on the window's thread; the scan and preview threads reach it by posting.
#include <algorithm>
#include <string>
#include <vector>
#include "FileIO.h"
#include "KQPicListView.h"
#include "PhotoDate.h"
#include "UIKitIds.h"
#include "ZVUILibApp.h"

namespace {
// Timer 0 only turns a raised m_bRepaintNeeded into one posted update a tick, so many repaint
// requests between ticks cost a single update. OnTimer hands every id to OnInputTimer first, whose
// smooth-scroll and type-ahead timers use 1 and 3.
const UINT_PTR kRepaintTimer = 0;
// Runs only while a visible picture animates. DrawListView starts it, and OnTimer stops it on a
// tick where no cell stepped.
const UINT_PTR kAnimateTimer = 2;
// At 40 ms a tick, an animation steps 25 times a second.
const UINT kAnimateMilliseconds = 40;
// Child id of the vertical bar created in OnCreate. Its messages reach OnVScroll.
const UINT kScrollBarId = 100;
// Colour of the size and date line under a file's name.
const COLORREF kGrey = RGB(128, 128, 128);
// From this content height on, the scroll messages' 16-bit position would overflow.
const int kTrackPosLimit = 30001;

// Cell width by icon size; the picture box is three quarters as high.
const int kCellWidths[] = {200, 128, 192, 256, 342};

// Badge pictures by cell size: s <= 96, 96 < s <= 192, s > 192. A zoom of 0 takes the
// picture's natural size; -1 zooms to s / 4.
struct BadgeRow {
    // Slot in m_imgBadge and m_szBadge that this row fills.
    CKQPicListView::Badge badge;
    // One resource per size column, in the column order that RecalclayoutTagSize derives from the
    // cell's smaller side.
    unsigned int ids[3];
    // Zoom per column: positive is a side in pixels before the screen scale, 0 is natural size, -1
    // is a quarter of the cell's smaller side.
    int zoom[3];
};
// Walked in full on each RecalclayoutTagSize. For example, the close row on a 150-pixel cell falls
// in column 1, has zoom -1 and becomes 37 pixels square (150 / 4).
const BadgeRow kBadges[] = {
    {CKQPicListView::BADGE_CLOSE, {IDB_KQ_PLV_CLOSE, IDB_KQ_PLV_CLOSE, IDB_KQ_PLV_CLOSE}, {24, -1, 0}},
    {CKQPicListView::BADGE_ADD, {IDB_KQ_PLV_ADD_S, IDB_KQ_PLV_ADD_L, IDB_KQ_PLV_ADD_L}, {0, -1, 0}},
    {CKQPicListView::BADGE_SELECT, {IDB_KQ_PLV_SELECT, IDB_KQ_PLV_SELECT, IDB_KQ_PLV_SELECT}, {24, -1, 0}},
    {CKQPicListView::BADGE_CUT, {IDB_KQ_PLV_CUT_S, IDB_KQ_PLV_CUT_M, IDB_KQ_PLV_CUT_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_COPY, {IDB_KQ_PLV_COPY_S, IDB_KQ_PLV_COPY_M, IDB_KQ_PLV_COPY_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_READONLY, {IDB_KQ_PLV_READONLY_S, IDB_KQ_PLV_READONLY_M, IDB_KQ_PLV_READONLY_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_HIDDEN, {IDB_KQ_PLV_HIDDEN_S, IDB_KQ_PLV_HIDDEN_M, IDB_KQ_PLV_HIDDEN_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_FAVORITE, {IDB_KQ_PLV_FAVORITE_S, IDB_KQ_PLV_FAVORITE_M, IDB_KQ_PLV_FAVORITE_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_DOWNLOAD, {IDB_KQ_PLV_DOWNLOAD_S, IDB_KQ_PLV_DOWNLOAD_S, IDB_KQ_PLV_DOWNLOAD_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_DOWNLOADING, {IDB_KQ_PLV_DOWNLOADING_S, IDB_KQ_PLV_DOWNLOADING_S, IDB_KQ_PLV_DOWNLOADING_L}, {0, 0, 0}},
    {CKQPicListView::BADGE_ALERT, {IDB_KQ_PLV_ALERT_S, IDB_KQ_PLV_ALERT_S, IDB_KQ_PLV_ALERT_L}, {0, 0, 0}},
};

// The folder picture by the smaller side of a cell.
unsigned int FolderPictureFor(int s)
{
    // Tests run from the largest size down and the first match wins. A cell whose smaller side is
    // 150 takes the 144 picture; anything under 64 takes the 48 one.
    if (s >= 256)
        return IDB_KQ_PLV_FOLDER_256;
    if (s >= 192)
        return IDB_KQ_PLV_FOLDER_192;
    if (s >= 144)
        return IDB_KQ_PLV_FOLDER_144;
    if (s >= 96)
        return IDB_KQ_PLV_FOLDER_96;
    if (s >= 64)
        return IDB_KQ_PLV_FOLDER_64;
    return IDB_KQ_PLV_FOLDER_48;
}

// True only for a picture that exists, when animation is on (animate non-zero), whose animate flag
// is set and which still has steps left.
bool IsAnimating(const CKQImageFile* picture, int animate)
{
    // A null picture or an animate setting of 0 gives false without touching the picture.
    return picture && animate && picture->m_bAnimate && picture->m_nAnimateSteps > 0;
}
} // namespace

// Besides the standard handlers, WM_CAPTURECHANGED goes through ON_MESSAGE so that the handler
// gets the raw lParam, the window taking the capture. The private KQLV messages are how the scan
// and preview threads reach this window.
BEGIN_MESSAGE_MAP(CKQPicListView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_MESSAGE(KQLV_MSG_PREVIEW_TIMER, OnPreviewTimer)
    ON_MESSAGE(KQLV_MSG_UPDATE_VIEW, OnUpdateView)
    ON_MESSAGE(KQLV_MSG_UPDATE_FOLDER, OnUpdateFolder)
    ON_MESSAGE(KQLV_MSG_FOLDER_CHANGED, OnFolderChanged)
    ON_MESSAGE(KQLV_MSG_SHOW_LOADING, OnShowLoading)
END_MESSAGE_MAP()

BOOL CKQPicListView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Painting copies whole bitmaps over the client. This style keeps that copy off the child
    // scroll bar.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

BOOL CKQPicListView::PreTranslateMessage(MSG* pMsg)
{
    // The tip control sees the list's mouse messages, so it can show and hide on hover.
    if (m_pToolTipCtrl && m_pToolTipCtrl->GetSafeHwnd())
        m_pToolTipCtrl->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// Order matters: the font and its line height come before ChangeIconSize, because cell heights add
// caption lines. The memory DC exists before anything draws, and m_bWindowAlive is set last.
int CKQPicListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The width that the layout keeps free for the bar when one is needed.
    m_nScrollBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    if (CBCGPTooltipManager::CreateToolTip(m_pToolTipCtrl, this, BCGP_TOOLTIP_TYPE_DEFAULT) && m_pToolTipCtrl) {
        m_pToolTipCtrl->Activate(TRUE);
        // A single tool covers the whole window with an empty text. OnHoverItem swaps that text as
        // the hovered entry changes.
        m_pToolTipCtrl->AddTool(this, L"");
        // Long names in the tip wrap at 150 pixels.
        m_pToolTipCtrl->SetMaxTipWidth(150);
        m_pToolTipCtrl->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Created without WS_VISIBLE and with a placeholder height. Recalclayout places and shows it
    // when the content is taller than the list.
    m_wndScrollBar.Create(WS_CHILD | SBS_VERT, CRect(0, 0, m_nScrollBarWidth, 10), this, kScrollBarId);
    m_clrBackground = globalData.clrWindow;
    m_clrText = globalData.clrWindowText;
    LOGFONTW lf = {};
    // Captions use the system's icon-title font when it can be read, else the default GUI font.
    if (globalData.fontIconTitle.m_hObject && ::GetObjectW(globalData.fontIconTitle.m_hObject, sizeof(lf), &lf))
        m_font.CreateFontIndirect(&lf);
    else
        m_font.CreateStockObject(DEFAULT_GUI_FONT);
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_font);
        // The height of one line of the caption font. Cell heights, text boxes and the band scroll
        // all count in it.
        m_szLine = dc.GetTextExtent(L"O", 1);
        dc.SelectObject(old);
    }
    // Compatible with the screen. Its bitmap gets a size in OnSize, and until then DrawListView
    // draws nothing.
    m_memDC.CreateCompatibleDC(nullptr);
    m_pOwner = this;
    m_pToolTip = m_pToolTipCtrl;
    m_pBkColor = &m_clrBackground;
    m_pFont = &m_font;
    m_nScrollPos = 0;
    // Leaves no size selected before the first ChangeIconSize. That call passes false, so nothing
    // is posted to a window not yet shown.
    m_nIconSize = -1;
    ChangeIconSize(KQ_LS_ICON_MEDIUM, false);
    m_visible.clear();
    m_nHover = -1;
    const HMODULE module = GetZVUILibModule();
    // All fixed pictures come from the UI library's module, not the program's.
    m_imgBackground.LoadPNG(IDB_KQ_PLV_BACKGROUND, module);
    m_imgFolder.LoadPNG(IDB_KQ_PLV_FOLDER_256, module);
    m_imgLoading[0].LoadPNG(IDB_KQ_PLV_LOADING, module);
    m_imgLoading[1].LoadPNG(IDB_KQ_PLV_LOADING2, module);
    m_imgBroken.LoadPNG(IDB_KQ_PLV_BROKEN, module);
    m_imgLargeFolder.LoadPNG(IDB_KQ_PLV_FOLDER_LARGE, module);
    m_animate.SetOwner(this);
    m_animate.OnCreate();
    RecalclayoutTagSize();
    // Set only once everything above exists. OnDestroy clears it before anything else.
    m_bWindowAlive = true;
    return 0;
}

void CKQPicListView::OnDestroy()
{
    // Cleared first, so the flag is down before StopAll and the timers go.
    m_bWindowAlive = false;
    // Work is stopped before the timers are killed and the tip is deleted.
    StopAll();
    KillTimer(kRepaintTimer);
    KillTimer(kAnimateTimer);
    m_animate.ShowLoading(false);
    m_animate.OnDestroy();
    // The tip goes, and the shared pointer copy is cleared with it.
    CBCGPTooltipManager::DeleteToolTip(m_pToolTipCtrl);
    m_pToolTip = nullptr;
    CWnd::OnDestroy();
}

// A minimised window has an empty client: it keeps no bitmap and paints nothing.
void CKQPicListView::OnSize(UINT type, int cx, int cy)
{
    // The list's bitmap excludes the strip. For example, cy 500 with a 40-pixel strip leaves 460
    // for the list.
    CWnd::OnSize(type, cx, cy);
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    if (m_nType != KQ_TOOLBAR_NONE) {
        // Never negative, so a window shorter than its strip has a list of height 0.
        m_nClientHeight = std::max(0, cy - m_nHeight);
        // The strip's bitmap is cut to the window when the window is lower than the strip.
        m_dcToolBar.AdjustGDIBitmap(cx, std::min(cy, m_nHeight), 32);
    }
    // A minimised window comes through with 0 height, and the bitmap then has no bits.
    m_memDC.AdjustGDIBitmap(cx, m_nClientHeight, 32);
    // A new size may show other rows, so the preview thread is told before the layout and the
    // repaint.
    RequestPreviewUpdate();
    Recalclayout();
    DrawListView();
}

BOOL CKQPicListView::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Nothing is erased. OnPaint copies the bitmaps, so an erase would only flash the background
    // first.
    return FALSE;
}

void CKQPicListView::OnPaint()
{
    CPaintDC dc(this);
    // The strip's bitmap height, or 0 when there is none.
    const int strip = m_dcToolBar.GetBits() ? m_dcToolBar.GetHeight() : 0;
    // Under a top strip, the list's bitmap starts below it.
    const int listTop = m_nType == KQ_TOOLBAR_TOP ? strip : 0;
    // With no bits (minimised), no list is copied.
    if (m_memDC.GetBits())
        ::BitBlt(dc.m_hDC, 0, listTop, m_memDC.GetWidth(), m_memDC.GetHeight(), m_memDC.m_hDC, 0, 0, SRCCOPY);
    if (strip && m_nType != KQ_TOOLBAR_NONE) {
        // A bottom strip sits right under the list, at the list's height.
        const int top = m_nType == KQ_TOOLBAR_TOP ? 0 : m_nClientHeight;
        ::BitBlt(dc.m_hDC, 0, top, m_dcToolBar.GetWidth(), strip, m_dcToolBar.m_hDC, 0, 0, SRCCOPY);
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

void CKQPicListView::ChangeIconSize(KQ_LS_ICON_SIZE size, bool redraw)
{
    // Sizes 0 to 4 index kCellWidths. Any other value is ignored and leaves the current size.
    const int index = int(size);
    if (index < 0 || index > 4)
        return;
    m_nIconSize = index;
    // Size 0 is the list of rows; the others are grids.
    m_bListMode = index == 0;
    // For example, size 2 starts at 192 wide and 144 high.
    int width = kCellWidths[index], height = width * 3 / 4;
    if (m_bListMode) {
        // Rows are 64 high. With no text at all, a row shrinks to a 64-pixel square.
        height = 64;
        if (!m_bShowName && !m_bShowSize && !m_bShowDate)
            width = 64;
    } else {
        // Grid cells add two lines for the name and one for size or date. Size 2 with a 16-pixel
        // line, names and dates becomes 144 + 32 + 16 = 192 high.
        if (m_bShowName)
            height += 2 * m_szLine.cy;
        if (m_bShowSize || m_bShowDate)
            height += m_szLine.cy;
    }
    // The pixel overload does the work, so callers giving pixels and callers giving a size end up
    // in the same place.
    ChangeIconSize(width, height, redraw);
}

void CKQPicListView::ChangeIconSize(int width, int height, bool redraw)
{
    m_nCellWidth = width;
    m_nCellHeight = height;
    if (m_bListMode) {
        // In list mode the picture box is a square of the row's height.
        m_nBoxWidth = height;
        m_nBoxHeight = height;
    } else {
        // Takes the text lines back off the cell, so the picture keeps its three-quarter box. With
        // 192 and the lines above, 192 - 48 = 144.
        int box = height;
        if (m_bShowName)
            box -= 2 * m_szLine.cy;
        if (m_bShowSize || m_bShowDate)
            box -= m_szLine.cy;
        m_nBoxWidth = width;
        m_nBoxHeight = box;
    }
    // The row pitch is the cell's height plus the gap between rows. The scroll position is
    // recomputed for it before any layout uses it.
    const int pitch = height + kListRowGap;
    m_nScrollPos = ListScrollAfterPitchChange(m_nScrollPos, pitch);
    // Only the thumb moves here, without a redraw. Recalclayout sets the bar's full range
    // afterwards.
    if (m_wndScrollBar.GetSafeHwnd())
        m_wndScrollBar.SetScrollPos(m_nScrollPos, FALSE);
    // Badge and folder pictures depend on the cell's smaller side, so they are reloaded for the
    // new size.
    RecalclayoutTagSize();
    Recalclayout();
    // With redraw, the repaint is posted rather than drawn within this call.
    if (redraw)
        PostUpdateView();
}

void CKQPicListView::Recalclayout()
{
    // Window state goes in; ComputeListLayout returns columns, pitch, content height, the clamped
    // scroll position and whether a bar is needed.
    KQListLayoutInput in;
    in.clientWidth = m_nClientWidth;
    in.clientHeight = m_nClientHeight;
    in.scrollBarWidth = m_nScrollBarWidth;
    in.cellWidth = m_nCellWidth;
    in.cellHeight = m_nCellHeight;
    in.itemCount = GetItemCount();
    // A list filling again holds the place it showed until the entries reach it; the user
    // scrolling meanwhile (the position moved from where the layout left it) ends the hold.
    if (m_bHoldPlace.exchange(false) && m_nHeldScroll < 0)
        m_nHeldScroll = m_nHeldShown = m_nScrollPos;
    // For example, holding 600 while only two rows exist clamps the layout to 0, and m_nHeldShown
    // becomes 0. A later user scroll to 100 differs from 0 and drops the hold; otherwise 600 is
    // asked again on each layout.
    if (m_nHeldScroll >= 0 && m_nScrollPos != m_nHeldShown)
        m_nHeldScroll = -1;
    // A request to start at the top wins over any held place.
    if (m_bStartAtTop.exchange(false)) {
        m_nScrollPos = 0;
        m_nHeldScroll = -1;
    }
    // While a place is held, the layout is asked for it and not for the clamped position last
    // shown.
    in.scrollPos = m_nHeldScroll >= 0 ? m_nHeldScroll : m_nScrollPos;
    m_layout = ComputeListLayout(in);
    // The layout's clamped position becomes the window's position.
    m_nScrollPos = m_layout.scrollPos;
    // The hold ends once the layout grants the held position. Until then, what it showed is noted
    // so that a user scroll can be told apart.
    if (m_nHeldScroll >= 0) {
        if (m_nScrollPos == m_nHeldScroll)
            m_nHeldScroll = -1;
        else
            m_nHeldShown = m_nScrollPos;
    }
    m_nColumns = m_layout.columns;
    // Cells are rebuilt for the new layout, taking the lock.
    RecalclayoutIcon(true);
    if (m_wndScrollBar.GetSafeHwnd()) {
        // The bar shows only when the content needs one and no loading, splash or animation covers
        // the list.
        if (m_layout.scrollBar && !m_bLoading && !m_animate.IsVisabled() && m_strSplash.IsEmpty()) {
            const int top = m_nType == KQ_TOOLBAR_TOP ? m_nHeight : 0;
            // The bar runs down past a bottom strip. A 460-pixel list with a 40-pixel bottom strip
            // gives a 500-pixel bar.
            const int height = m_nClientHeight + (m_nType == KQ_TOOLBAR_BOTTOM ? m_nHeight : 0);
            // Moved only when its place changes: each scroll step comes through here.
            const CRect place(m_layout.width, top, m_layout.width + m_nScrollBarWidth, top + height);
            CRect now;
            m_wndScrollBar.GetWindowRect(&now);
            ScreenToClient(&now);
            // Shown and moved only when it is hidden or elsewhere.
            if (!::EqualRect(&now, &place) || !m_wndScrollBar.IsWindowVisible())
                m_wndScrollBar.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            // The bar is drawn with the next paint, not here: a layout step (a folder filled,
            // each scroll step) does not wait for the bar's drawing.
            // The thumb's track ends at the last resting position, which may lie a part of a row
            // beyond the content's own end.
            const int range = std::max(m_layout.contentHeight, m_layout.scrollEnd + m_nClientHeight - 1);
            // The range ends so that the thumb's last position equals the last resting position.
            // With scrollEnd 650 and a 400 page, nMax 1049 gives a top of 1049 - 400 + 1 = 650,
            // even when the content is only 1000 high.
            SCROLLINFO si = {sizeof(si), SIF_ALL, 0, range, UINT(m_nClientHeight), m_nScrollPos, m_nScrollPos};
            // No redraw here. The invalidate lets the next paint draw the bar.
            m_wndScrollBar.SetScrollInfo(&si, FALSE);
            m_wndScrollBar.Invalidate(FALSE);
            m_bScrollBarShown = true;
        } else if (m_bScrollBarShown || m_wndScrollBar.IsWindowVisible()) {
            m_wndScrollBar.ShowWindow(SW_HIDE);
            m_bScrollBarShown = false;
        }
    }
    if (m_nType != KQ_TOOLBAR_NONE) {
        // The strip is given the list's width left of the bar while the bar shows, and 0
        // otherwise, before its own layout runs.
        m_nStripRoom = m_bScrollBarShown ? m_layout.width : 0;
        CKQPLVToolBar::Recalclayout();
    }
}

void CKQPicListView::RecalclayoutIcon(bool lock)
{
    // DrawListView already holds the lock and passes false.
    if (lock)
        Lock();
    const int count = GetItemCount();
    // Fills the layout's first visible index and count for the current scroll and height.
    ComputeVisibleRange(m_layout, m_nClientHeight, count);
    // Sized for the whole range first, then cut to the cells actually filled.
    m_visible.resize(size_t(std::max(m_layout.visibleCount, 0)));
    int filled = 0;
    for (int k = 0; k < m_layout.visibleCount; ++k) {
        KQ_PIC_LIST_VISIBLE& cell = m_visible[size_t(filled)];
        const int index = m_layout.firstIndex + k;
        cell.item = KQ_PIC_LIST_ITEM();
        // An entry that cannot be read ends the fill. The cells kept stay contiguous from the
        // first index.
        if (!GetItem(index, &cell.item))
            break;
        cell.index = index;
        cell.rect = ListCellRect(m_layout, index, m_nCellWidth, m_nCellHeight);
        ++filled;
    }
    m_visible.resize(size_t(filled));
    // -1 when no cell is visible.
    const int first = filled ? m_visible.front().index : -1;
    // Compared with the range noted last time; the fields are updated right after.
    const bool moved = first != m_nFirstVisible || filled != m_nVisibleCount;
    m_nVisibleCount = filled;
    m_nFirstVisible = first;
    // The lock is let go before the preview request.
    if (lock)
        Unlock();
    // The preview thread loads what shows; it hears of a new range only when there is one.
    if (moved)
        RequestPreviewUpdate();
}

void CKQPicListView::RequestPreviewUpdate()
{
    // A first index of -1 (nothing visible) is sent as 0 with a count of 0.
    UpdatePreviewImageList(std::max(int(m_nFirstVisible), 0), m_nVisibleCount, false);
}

bool CKQPicListView::RecalclayoutTagSize(CZVImage& picture, int size, unsigned int resId, HINSTANCE module)
{
    // A null module means the UI library's module.
    if (!picture.LoadPNG(resId, module ? module : GetZVUILibModule()))
        return false;
    // A size of 0 or less keeps the natural size. Otherwise the result is the zoom's, to a square
    // of that side.
    return size <= 0 || picture.Zoom(size, size);
}

bool CKQPicListView::RecalclayoutTagSize(CZVImage& picture, CSize& size, unsigned int resId, HINSTANCE module)
{
    // On a failed load the size is 0 by 0. DrawBadge skips any badge of width 0.
    if (!picture.LoadPNG(resId, module ? module : GetZVUILibModule())) {
        size = CSize(0, 0);
        return false;
    }
    // Reports the picture's natural size and zooms nothing.
    size = CSize(long(picture.GetWidth()), long(picture.GetHeight()));
    return true;
}

// Badges of a natural size grow with the screen's image scale, so that they stay legible at
// high resolutions; those zoomed to a quarter of the cell follow the cell already.
void CKQPicListView::RecalclayoutTagSize()
{
    // Badges and the folder picture follow the cell's smaller side.
    const int s = std::min(m_nCellWidth, m_nCellHeight);
    // For example, a side of 144 falls in column 1, a side of 96 in column 0.
    const int column = s <= 96 ? 0 : s <= 192 ? 1 : 2;
    // Scales under 1 are treated as 1, so badges never shrink below their natural size.
    const double scale = std::max(1.0, globalData.m_dblImageScale);
    m_imgFolder.LoadPNG(FolderPictureFor(s), GetZVUILibModule());
    m_imgFolder.ClearSmallImage();
    for (const BadgeRow& row : kBadges) {
        CKQImageFile& picture = m_imgBadge[row.badge];
        CSize& size = m_szBadge[row.badge];
        picture.ClearSmallImage();
        const int zoom = row.zoom[column];
        // A quarter of the smaller side: 36 pixels on a 144-pixel cell.
        if (zoom == -1) {
            RecalclayoutTagSize(picture, s / 4, row.ids[column], nullptr);
            size = CSize(s / 4, s / 4);
        } else if (zoom > 0) {
            // A fixed side grows with the screen scale: 24 at a scale of 1.5 gives 36.
            const int side = int(zoom * scale);
            RecalclayoutTagSize(picture, side, row.ids[column], nullptr);
            size = CSize(side, side);
        } else if (RecalclayoutTagSize(picture, size, row.ids[column], nullptr) && scale > 1.0) {
            size = CSize(int(size.cx * scale), int(size.cy * scale));
            picture.Zoom(size.cx, size.cy);
        }
    }
}

bool CKQPicListView::IsItemVisible(int index)
{
    // Only entries that have a cell in m_visible count, so an entry partly shown counts as visible
    // once a cell was built for it.
    return IndexToScrIndex(index) >= 0;
}

int CKQPicListView::IndexToScrIndex(int index)
{
    // A recursive mutex, so code already holding it can call in.
    std::lock_guard<std::recursive_mutex> lock(m_folderBrowser.m_lock);
    for (size_t i = 0; i < m_visible.size(); ++i)
        if (m_visible[i].index == index)
            return int(i);
    return -1;
}

// The point is in the window's client coordinates.
int CKQPicListView::GetItemOnPoint(const CPoint& point, int* cell)
{
    CPoint local = point;
    // Under a top strip, cells are placed from the strip's bottom.
    if (m_nType == KQ_TOOLBAR_TOP)
        local.y -= m_nHeight;
    std::lock_guard<std::recursive_mutex> lock(m_folderBrowser.m_lock);
    for (size_t i = 0; i < m_visible.size(); ++i)
        if (m_visible[i].rect.PtInRect(local)) {
            // The cell number is the position in m_visible, for callers that go on to read that
            // cell under the same lock.
            if (cell)
                *cell = int(i);
            return m_visible[i].index;
        }
    // A point on no cell gives -1 for both the entry and the cell.
    if (cell)
        *cell = -1;
    return -1;
}

bool CKQPicListView::EnsureVisible(int index, bool redraw)
{
    // The layout is refreshed first, so the visibility test sees current cells.
    Recalclayout();
    // An empty list, or a list of height 0, shows nothing to bring into view.
    if (m_nVisibleCount == 0)
        return false;
    if (IsItemVisible(index))
        return true;
    // The range is checked only after the visibility test, which finds no cell for an index out of
    // range anyway.
    if (index < 0 || index >= GetItemCount())
        return false;
    // Scrolls so that the entry's row is at the top, then clamps. For example, index 23 in 5
    // columns with a 150 pitch is row 4, so 600.
    m_nScrollPos = ClampListScroll(index / std::max(m_layout.columns, 1) * m_layout.pitch, m_layout.contentHeight,
                                   m_nClientHeight, m_layout.pitch);
    Recalclayout();
    // The hover moves only if the entry really came into view.
    if (IsItemVisible(index))
        m_nHover = index;
    if (redraw)
        DrawListView();
    return true;
}

void CKQPicListView::ScrollTo(int pos)
{
    // Without a bar everything fits, so the position is 0. Otherwise it rests where no row is cut
    // at the top.
    m_nScrollPos = m_layout.scrollBar ? RestListScroll(pos, m_layout.contentHeight, m_nClientHeight, m_layout.pitch) : 0;
    Recalclayout();
    // The items moved under a pointer at rest over one: the item hovered, and the tip, is the
    // one under it now (a keyboard page, which hovers none, leaves it so). A pointer on a button
    // of the strip keeps the button's tip.
    if (m_nHover >= 0 && !ButtonHovered())
        HoverUnderPointer();
    // A changed position may show other rows, so the preview thread is told before the repaint.
    RequestPreviewUpdate();
    DrawListView();
}

// ---------------------------------------------------------------------------------------------
// Painting

void CKQPicListView::DrawListView()
{
    // Without a bitmap (minimised) or a window, there is nothing to draw.
    if (!m_memDC.GetBits() || !m_hWnd)
        return;
    const CRect client(0, 0, m_memDC.GetWidth(), m_memDC.GetHeight());
    // The tiled background needs a valid picture; otherwise the background colour fills.
    if (m_bTileBackground && m_imgBackground.IsValid())
        m_imgBackground.Tile(m_memDC.m_hDC, &client);
    else
        m_memDC.FillSolidRect(&client, m_clrBackground);
    const bool strip = m_nType != KQ_TOOLBAR_NONE && m_dcToolBar.GetBits();
    // While loading, the animation replaces the cells and the strip is still drawn.
    if (m_bLoading) {
        m_animate.OnDrawLoading(&m_memDC, client);
        if (strip)
            DrawToolBar(m_nClientWidth, m_nHeight);
        return;
    }
    // A splash or animation also replaces the cells. It returns early, so it invalidates by
    // itself.
    if (!m_strSplash.IsEmpty() || m_animate.IsVisabled()) {
        m_animate.OnDrawSplash(&m_memDC, client);
        if (strip)
            DrawToolBar(m_nClientWidth, m_nHeight);
        Invalidate(FALSE);
        return;
    }
    // The lock is held across cells, band, drag and strip, so the preview thread cannot swap
    // pictures midway.
    Lock();
    // The pictures are taken again under this lock: those of the last layout may have been
    // replaced by the preview thread since.
    RecalclayoutIcon(false);
    bool animating = false;
    for (KQ_PIC_LIST_VISIBLE& cell : m_visible) {
        if (!cell.item.pImage)
            continue;
        // Any animating cell is enough to start the animation timer below.
        animating = animating || IsAnimating(cell.item.pImage, m_nAnimate);
        DrawListIcon(&cell);
        // The hover frame is for multi-select only. In single-select the frame marks the selected
        // entry.
        if (!m_bSingleSelect && cell.index == m_nHover)
            DrawFocusRect(cell.rect, &cell);
    }
    // The empty text shows only when the list has no entry at all, not merely none in view.
    if (m_visible.empty() && GetItemCount() == 0)
        DrawEmptyText(client);
    // Band and dragged entry are drawn last, over the cells.
    DrawInteraction();
    // m_bAnimating keeps the timer from being set again on each repaint. OnTimer clears it when it
    // stops.
    if (animating && !m_bAnimating) {
        SetTimer(kAnimateTimer, kAnimateMilliseconds, nullptr);
        m_bAnimating = true;
    }
    if (strip)
        DrawToolBar(m_nClientWidth, m_nHeight);
    Unlock();
    // The window is painted now rather than at the next idle paint.
    Invalidate(FALSE);
    UpdateWindow();
}

CKQPicListView::String CKQPicListView::GetEmptyText()
{
    // An empty text means DrawEmptyText draws nothing.
    return String();
}

void CKQPicListView::DrawEmptyText(const CRect& client)
{
    const String text = GetEmptyText();
    if (text.IsEmpty())
        return;
    HDC dc = m_memDC.m_hDC;
    CRect box(client);
    // The text stays within the list's height.
    box.bottom = std::min<LONG>(box.bottom, m_nClientHeight);
    // Margins of 12 pixels at the sides and 24 at the top.
    box.DeflateRect(12, 24, 12, 0);
    HGDIOBJ old = ::SelectObject(dc, m_font.m_hObject);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void CKQPicListView::DrawListIcon(KQ_PIC_LIST_VISIBLE* cell)
{
    if (!cell || !m_memDC.GetBits())
        return;
    HDC dc = m_memDC.m_hDC;
    // A tiled background was already laid by DrawListView. A solid one is filled per cell, which
    // lets the animation timer redraw a single cell over its old picture.
    if (!m_bTileBackground)
        m_memDC.FillSolidRect(&cell->rect, m_clrBackground);
    const bool anyText = m_bShowName || m_bShowSize || m_bShowDate;
    const bool fileLine = m_bShowSize || m_bShowDate;
    // Name lines count only when names show; size and date share one line.
    const int lines = (m_bShowName ? m_nNameLines : 0) + (fileLine ? 1 : 0);
    const KQCellBoxes boxes = ComputeCellBoxes(cell->rect, m_bListMode, anyText, lines, m_szLine.cy);
    const CRect picture(boxes.picture);
    // The caption keeps clear of the add button in the cell's corner.
    const CRect text((cell->item.nState & KQLS_ADD_BUTTON) ? TextBoxClearOfCornerButton(boxes.text, cell->rect, m_szBadge[BADGE_ADD])
                                                             : boxes.text);
    CKQImageFile* image = cell->item.pImage;
    CBCGPDrawManager dm(m_memDC);
    CRect drawn(picture);
    const bool animating = IsAnimating(image, m_nAnimate);
    // Folders and the folder picture go to DrawFolderIcon, whatever the fit mode.
    if (image == &m_imgFolder || (cell->item.nState & KQLS_FOLDER)) {
        DrawFolderIcon(dm, cell, picture, &drawn);
    } else if (image == &m_imgLoading[0] || m_nFitMode == 0) {
        RECT used = picture;
        image->DrawAutoFit(dc, picture, &used, animating);
        drawn = used;
    } else if (long(image->GetWidth()) >= picture.Width() && long(image->GetHeight()) >= picture.Height()) {
        image->DrawFullSupport(dc, picture, animating);
    } else {
        RECT used = picture;
        image->DrawAutoFit(dc, picture, &used, animating);
        drawn = used;
    }
    // No shadow while animating or when the picture has valid alpha. Its depth grows with the icon
    // size.
    if (!animating && !image->AlphaIsValid())
        dm.DrawShadow(drawn, std::max(m_nIconSize, 0) + 1, 100, 50);
    if (m_bListMode)
        DrawItemHorzText(picture, text, cell);
    else if (anyText)
        DrawItemText(picture, text, cell);
    // Badges draw in this order, so later ones cover earlier ones in a shared corner. Favorite
    // covers hidden and read-only top left; alert and add share the bottom left.
    const uint32_t state = cell->item.nState;
    const CRect& r = cell->rect;
    if (state & KQLS_CUT)
        DrawItemCut(picture, text, r);
    if (state & KQLS_COPIED)
        DrawItemCopy(picture, text, r);
    if (state & KQLS_SELECTED) {
        // In single-select a selected entry gets the frame rather than the select badge.
        if (m_bSingleSelect)
            DrawFocusRect(r, cell);
        else
            DrawItemSelect(picture, text, r);
    }
    if (state & KQLS_READONLY)
        DrawItemReadOnly(picture, text, r);
    if (state & KQLS_HIDDEN)
        DrawItemHidden(picture, text, r);
    // Downloading wins over download; only one of the two is drawn.
    if (state & KQLS_DOWNLOADING)
        DrawItemDownloading(picture, text, r);
    else if (state & KQLS_DOWNLOAD)
        DrawItemDownload(picture, text, r);
    if (state & KQLS_ALERT)
        DrawItemAlert(picture, text, r);
    if (state & KQLS_FAVORITE)
        DrawItemFavorite(picture, text, r);
    if (state & KQLS_CLOSE_BUTTON)
        DrawItemCloseBT(picture, text, r);
    if (state & KQLS_ADD_BUTTON)
        DrawItemAddBT(picture, text, r);
}

void CKQPicListView::DrawBadge(Badge badge, const CRect& /*picture*/, const CRect& text, const CRect& cell)
{
    const CKQImageFile& image = m_imgBadge[badge];
    const CSize size = m_szBadge[badge];
    // Badges that failed to load, or have no width, are skipped.
    if (!image.IsValid() || size.cx <= 0)
        return;
    CRect at;
    switch (badge) {
    case BADGE_CUT:
    case BADGE_COPY:
        // Cut and copy sit at the bottom left of the text box.
        at = CRect(text.left, text.bottom - size.cy, text.left + size.cx, text.bottom);
        break;
    case BADGE_SELECT:
        // The select badge sits at the bottom right of the text box.
        at = CRect(text.right - size.cx, text.bottom - size.cy, text.right, text.bottom);
        break;
    case BADGE_READONLY:
    case BADGE_HIDDEN:
    case BADGE_FAVORITE:
        // Read-only, hidden and favorite share the cell's top left corner.
        at = CRect(cell.left, cell.top, cell.left + size.cx, cell.top + size.cy);
        break;
    case BADGE_DOWNLOAD:
    case BADGE_DOWNLOADING:
    case BADGE_CLOSE:
        // The top right corner is the rectangle that OnBadge tests for the close button.
        at = CRect(cell.right - size.cx, cell.top, cell.right, cell.top + size.cy);
        break;
    default: // alert, add
        // The bottom left corner is the rectangle that OnBadge tests for the add button.
        at = CRect(cell.left, cell.bottom - size.cy, cell.left + size.cx, cell.bottom);
        break;
    }
    image.Draw(m_memDC.m_hDC, at, nullptr, true);
}

namespace {
// Draws a name centred in the box: on one line in the middle when it fits, else on as many lines
// as the box holds from its top, broken between words, with an ellipsis when it does not end. A
// word wider than the box (large type of a high-resolution screen in a narrow cell) is drawn in
// a smaller type, down to seven tenths, before it is broken.
void DrawName(HDC dc, const wchar_t* text, int length, const CRect& box, bool mayShrink = true)
{
    // An empty name or a box of no width draws nothing.
    if (length <= 0 || box.Width() <= 0)
        return;
    // GetTextExtentExPointW fills each entry with the width of the text up to and including that
    // character. The breaking code uses these widths.
    std::vector<int> extents(size_t(length), 0);
    SIZE whole = {}, dots = {};
    ::GetTextExtentExPointW(dc, text, length, 0, nullptr, extents.data(), &whole);
    const int widest = WidestWord(text, length, extents.data());
    LOGFONTW type = {};
    // It shrinks only once: the recursive call passes false and can only break lines.
    if (mayShrink && widest > box.Width() && ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof type, &type)) {
        // For example, a 70-pixel box and a 100-pixel word give 0.7; an 80-pixel word gives 0.875;
        // wider words stop at 0.7.
        const double scale = std::max(0.7, double(box.Width()) / widest);
        // The sign of the height is kept, and its size never reaches 0. -16 at 0.875 gives -14.
        type.lfHeight = type.lfHeight < 0 ? std::min(-1, int(type.lfHeight * scale)) : std::max(1, int(type.lfHeight * scale));
        // A width of 0 lets the font keep its own aspect.
        type.lfWidth = 0;
        if (HFONT smaller = ::CreateFontIndirectW(&type)) {
            HGDIOBJ old = ::SelectObject(dc, smaller);
            DrawName(dc, text, length, box, false);
            ::SelectObject(dc, old);
            ::DeleteObject(smaller);
            return;
        }
    }
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    // At least 1, since the box height is divided by it.
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    ::GetTextExtentPoint32W(dc, L"...", 3, &dots);
    const std::vector<KQCaptionLine> lines =
        BreakCaption(text, length, extents.data(), dots.cx, box.Width(), std::max(1, box.Height() / lineHeight));
    // A single line is centred vertically; several start at the box's top.
    int y = lines.size() == 1 ? box.top + (box.Height() - lineHeight) / 2 : box.top;
    for (const KQCaptionLine& line : lines) {
        std::wstring shown(text + line.begin, text + line.end);
        if (line.leadingEllipsis)
            shown.insert(0, L"...");
        if (line.ellipsis)
            shown += L"...";
        CRect row(box.left, y, box.right, y + lineHeight);
        ::DrawTextW(dc, shown.c_str(), int(shown.size()), &row, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += lineHeight;
    }
}

// Gives the size, then two spaces, then the date. Rows use a fixed year-month-day form; grids use
// TimeToStr.
ALT::TString<wchar_t, 0, 8> FileLine(const IMAGR_FILE_INFO& info, bool size, bool date, bool listMode)
{
    ALT::TString<wchar_t, 0, 8> line;
    if (size) {
        wchar_t text[256] = {};
        FormatFileSize(int64_t(info.nFileSize), text);
        line += text;
        line += L"  ";
    }
    if (date) {
        if (listMode) {
            wchar_t text[32] = {};
            const __time64_t t = info.tLastWrite;
            struct tm local = {};
            // If the conversion fails, the date stays empty.
            if (_localtime64_s(&local, &t) == 0)
                wcsftime(text, 32, L"%Y-%m-%d", &local);
            line += text;
        } else {
            ALT::TString<wchar_t, 0, 8> text;
            TimeToStr(info.tLastWrite, text);
            line += text;
        }
    }
    return line;
}
} // namespace

namespace {
// The texts of a cell: the name (wrapped when long) and, for a file, its size and date in grey on
// the last line. List rows inset the name less and wrap it later.
struct EntryTextStyle {
    // What PaintEntryText needs from the view, so that rows and grids share one painter.
    HFONT font;
    COLORREF text;
    int lineHeight;
    bool name, size, date, listMode;
};

void PaintEntryText(HDC dc, const EntryTextStyle& style, const CRect& box, const KQ_PIC_LIST_ITEM& item)
{
    // The font is selected for the call and put back at its end.
    HGDIOBJ old = ::SelectObject(dc, style.font);
    ::SetBkMode(dc, TRANSPARENT);
    const bool isFile = !(item.nState & KQLS_FOLDER);
    const bool fileLine = style.size || style.date;
    CRect name(box);
    // A file with a size or date line gives the bottom line to it. Folders keep the whole box for
    // the name.
    if (isFile && fileLine)
        name.bottom -= style.lineHeight;
    // Rows inset the name 3 pixels each side, grids 5.
    name.DeflateRect(style.listMode ? 3 : 5, 0);
    if (style.name) {
        ::SetTextColor(dc, style.text);
        DrawName(dc, item.strText.GetString(), item.strText.GetLength(), name);
    }
    // The file line needs the entry's file information; without it, only the name is drawn.
    if (fileLine && isFile && item.pInfo) {
        const auto line = FileLine(*item.pInfo, style.size, style.date, style.listMode);
        CRect strip(box.left, box.bottom - style.lineHeight, box.right, box.bottom);
        ::SetTextColor(dc, kGrey);
        ::DrawTextW(dc, line.GetString(), line.GetLength(), &strip, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    ::SelectObject(dc, old);
}
} // namespace

void CKQPicListView::DrawItemText(const CRect& /*picture*/, const CRect& text, KQ_PIC_LIST_VISIBLE* cell)
{
    // CaptionColorOn picks the caption colour from the text and background colours.
    const EntryTextStyle style = {HFONT(m_font.m_hObject), CaptionColorOn(m_clrText, m_clrBackground), int(m_szLine.cy), m_bShowName,
                                  m_bShowSize, m_bShowDate, false};
    PaintEntryText(m_memDC.m_hDC, style, text, cell->item);
}

void CKQPicListView::DrawItemHorzText(const CRect& /*picture*/, const CRect& text, KQ_PIC_LIST_VISIBLE* cell)
{
    const EntryTextStyle style = {HFONT(m_font.m_hObject), CaptionColorOn(m_clrText, m_clrBackground), int(m_szLine.cy), m_bShowName,
                                  m_bShowSize, m_bShowDate, true};
    PaintEntryText(m_memDC.m_hDC, style, text, cell->item);
}

void CKQPicListView::DrawFolderItemText(const CRect& area, KQ_PIC_LIST_VISIBLE* cell)
{
    HDC dc = m_memDC.m_hDC;
    CRect box(area);
    // When no folder is set, or it is not a directory, the name's box is cut to the last two lines
    // of the area.
    if (m_strFolder.IsEmpty() || !m_folderBrowser.m_pFileIO->IsDir(m_strFolder.GetString()))
        box.top = std::max(box.top, box.bottom - 2 * m_szLine.cy);
    const int s = std::min(box.Width(), box.Height());
    // Up to three lines within half the box. A 100-high box with 16-pixel lines gives 50 / 16 = 3.
    const int lines = std::min((box.Height() / 2) / std::max(int(m_szLine.cy), 1), 3);
    const int height = std::min(s, lines * int(m_szLine.cy));
    CRect text(0, 0, s, height);
    // Centred in the square, then half a line lower; 10 pixels are taken off each side next.
    text.OffsetRect(box.left + (box.Width() - s) / 2, box.top + (box.Height() - height) / 2 + m_szLine.cy / 2);
    text.DeflateRect(10, 0);
    HGDIOBJ old = ::SelectObject(dc, m_font.m_hObject);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    const auto& name = cell->item.strText;
    DrawName(dc, name.GetString(), name.GetLength(), text);
    ::SelectObject(dc, old);
}

void CKQPicListView::DrawFocusRect(const CRect& rect, KQ_PIC_LIST_VISIBLE* /*cell*/)
{
    CRect r(rect);
    // The highlight reaches 5 pixels outside the cell, and its border one pixel further.
    r.InflateRect(5, 5);
    CBCGPDrawManager dm(m_memDC);
    dm.HighlightRect(r, 30, (COLORREF)-1, 0, globalData.clrHilite);
    r.InflateRect(1, 1);
    dm.DrawRect(r, (COLORREF)-1, globalData.clrHilite);
}

void CKQPicListView::DrawFolderIcon(CBCGPDrawManager& dm, KQ_PIC_LIST_VISIBLE* cell, const CRect& box, CRect* drawn)
{
    HDC dc = m_memDC.m_hDC;
    // The folder's previews; the entry's own picture when it has one (SetFolderImage).
    ALT::TList<CKQImageFile>* previews = nullptr;
    // Folders take the first entries, so an entry index within the folder list's count names a
    // folder there.
    int folderIndex = cell->index;
    if (folderIndex >= 0 && folderIndex < m_folderBrowser.m_lstFolder.GetCount())
        previews = m_folderBrowser.m_lstFolder.GetAt(folderIndex)->m_pPreviews;
    const bool havePreviews = previews && previews->GetCount() > 0;
    CKQImageFile* folderPicture = cell->item.pImage ? cell->item.pImage : &m_imgFolder;
    // At the largest size without name lines every plain folder takes the large picture with its
    // name below, previews or not, so that the folders of a list look alike; a folder with a
    // picture of its own (a system icon) keeps it.
    const bool large = m_nIconSize == 4 && !m_bShowName && (havePreviews || folderPicture == &m_imgFolder);
    RECT used = box;
    if (large && m_imgLargeFolder.IsValid()) {
        m_imgLargeFolder.DrawAutoFit(dc, box, &used, false);
        // The name runs from a tenth of the drawn picture's height above its bottom, less 2
        // pixels, to the cell's bottom.
        CRect strip(cell->rect.left, used.bottom - (used.bottom - used.top) / 10 - 2, cell->rect.right, cell->rect.bottom);
        HGDIOBJ old = ::SelectObject(dc, m_font.m_hObject);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_clrText);
        ::DrawTextW(dc, cell->item.strText.GetString(), cell->item.strText.GetLength(), &strip,
                    DT_CENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
        ::SelectObject(dc, old);
    } else {
        folderPicture->DrawAutoFit(dc, box, &used, false);
    }
    if (drawn)
        *drawn = used;
    if (havePreviews) {
        // Up to four previews from size 2 up, one below that.
        const int count = std::min(previews->GetCount(), m_nIconSize >= 2 ? 4 : 1);
        // The previews take the folder's face: an eighth in from the sides and bottom, a third
        // down from the top. On 192 by 144 that is 24 in, 48 down and 18 up.
        CRect area(box.left + box.Width() / 8, box.top + box.Height() / 3, box.right - box.Width() / 8,
                   box.bottom - box.Height() / 8);
        if (large) {
            area.DeflateRect(box.Width() / 20, 0);
            area.top += box.Height() / 10;
            area.bottom -= box.Height() / 16;
        }
        // Half the icon size is kept clear on each side of the midlines: 1 pixel at size 3.
        const int g = std::max(m_nIconSize, 0) / 2;
        const int mx = (area.left + area.right) / 2, my = (area.top + area.bottom) / 2;
        std::vector<CRect> places;
        auto first = previews->Begin();
        if (count == 1) {
            places.push_back(area);
        } else if (count == 2) {
            // With two previews, a landscape first one stacks them; otherwise they sit side by
            // side.
            if (first->GetWidth() > first->GetHeight()) {
                places.push_back(CRect(area.left, area.top, area.right, my - g));
                places.push_back(CRect(area.left, my + g, area.right, area.bottom));
            } else {
                places.push_back(CRect(area.left, area.top, mx - g, area.bottom));
                places.push_back(CRect(mx + g, area.top, area.right, area.bottom));
            }
        } else {
            // Three or four take the quarters. With three, the loop stops before the fourth
            // quarter.
            places.push_back(CRect(area.left, area.top, mx - g, my - g));
            places.push_back(CRect(mx + g, area.top, area.right, my - g));
            places.push_back(CRect(area.left, my + g, mx - g, area.bottom));
            places.push_back(CRect(mx + g, my + g, area.right, area.bottom));
        }
        auto it = first;
        for (int k = 0; k < count && it != previews->End(); ++k, it.Next()) {
            RECT at = places[size_t(k)];
            it->DrawAutoFit(dc, places[size_t(k)], &at, false);
            if (m_nIconSize > 0 && !it->AlphaIsValid())
                dm.DrawShadow(CRect(at), m_nIconSize, 100, 50);
        }
    }
    // The name goes inside the folder picture only when names are off, the size is at least 1 and
    // nothing else fills the face.
    if (!m_bShowName && m_nIconSize >= 1 && !havePreviews && !(large && m_imgLargeFolder.IsValid()))
        DrawFolderItemText(box, cell);
}

void CKQPicListView::ShowSplash(const wchar_t* text, int pictureId)
{
    // A null text becomes empty. A non-empty splash makes DrawListView draw the splash and
    // Recalclayout hide the bar.
    m_strSplash = text ? text : L"";
    m_nSplashRes = pictureId;
    // A negative picture id means no picture.
    m_animate.SetSplashPage(text, pictureId < 0 ? CAnimateImage::kNoSplash : unsigned(pictureId));
    // Before the window exists, only the state is kept.
    if (m_hWnd) {
        Recalclayout();
        DrawListView();
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

void CKQPicListView::OnTimer(UINT_PTR id)
{
    // Smooth-scroll and type-ahead timers are handled by the input code and end here.
    if (OnInputTimer(id))
        return;
    if (id == kRepaintTimer) {
        // Cleared as it is read, so the next tick posts nothing unless the flag is raised again.
        if (m_bRepaintNeeded.exchange(false))
            PostUpdateView();
        return;
    }
    if (id == kAnimateTimer) {
        bool stepped = false;
        Lock();
        for (KQ_PIC_LIST_VISIBLE& cell : m_visible) {
            CKQImageFile* picture = cell.item.pImage;
            if (!IsAnimating(picture, m_nAnimate))
                continue;
            // Each tick uses one step. At 0 the animation ends, and a full repaint is flagged for
            // the repaint timer.
            --picture->m_nAnimateSteps;
            stepped = true;
            if (picture->m_nAnimateSteps <= 0) {
                picture->m_bAnimate = 0;
                m_bRepaintNeeded = true;
            }
            // Only animated cells are redrawn, with their hover frame, into the bitmap.
            DrawListIcon(&cell);
            if (!m_bSingleSelect && cell.index == m_nHover)
                DrawFocusRect(cell.rect, &cell);
        }
        Unlock();
        if (stepped) {
            Invalidate(FALSE);
            UpdateWindow();
        } else {
            // A tick with nothing to step stops the timer. Clearing the flag lets DrawListView
            // start it again.
            KillTimer(kAnimateTimer);
            m_bAnimating = false;
        }
        return;
    }
    // The loading and splash animation redraws the whole list each tick.
    if (id == CAnimateImage::kTimerId) {
        m_animate.OnTimer();
        DrawListView();
        Invalidate(FALSE);
        UpdateWindow();
        return;
    }
    CWnd::OnTimer(id);
}

void CKQPicListView::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // While scrolling is disabled, the default handler gets the message.
    if (IsOperateDisabled(1)) {
        CWnd::OnVScroll(code, pos, bar);
        return;
    }
    // Whole rows: the list rests where no row is cut at its top (ScrollTo).
    const int pitch = std::max(m_layout.pitch, 1);
    // A page is whole rows: a 460-pixel list with a 150 pitch pages 450. A 100-pixel list is less
    // than a row, so it gets 150.
    const int page = std::max(m_nClientHeight - m_nClientHeight % pitch, pitch);
    int target = m_nScrollPos;
    switch (code) {
    case SB_LINEUP:
        target -= pitch;
        break;
    case SB_LINEDOWN:
        target += pitch;
        break;
    case SB_PAGEUP:
        target -= page;
        break;
    case SB_PAGEDOWN:
        target += page;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        // Past the end on purpose; ScrollTo clamps it to the last resting place.
        target = m_layout.contentHeight;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The message's position is 16 bits. From 30001 on, the 32-bit track position is read from
        // the bar, so 40000 still works.
        if (m_layout.contentHeight >= kTrackPosLimit) {
            SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
            ::GetScrollInfo(m_wndScrollBar.GetSafeHwnd(), SB_CTL, &si);
            target = si.nTrackPos;
        } else {
            target = int(pos);
        }
        break;
    default:
        // Other codes, such as the end of a scroll, change nothing.
        return;
    }
    // Every target goes through ScrollTo, which clamps, rests on a row and updates hover and
    // previews.
    ScrollTo(target);
}

BOOL CKQPicListView::OnMouseWheel(UINT /*flags*/, short delta, CPoint /*pt*/)
{
    if (IsOperateDisabled(1))
        return TRUE;
    // A row a notch: a part of one would leave the captions over the next row's pictures.
    const int step = std::max(m_layout.pitch, 1);
    // A positive delta (away from the user) scrolls up.
    ScrollTo(m_nScrollPos + (delta > 0 ? -step : step));
    return TRUE;
}

// A walk through every sub-folder of a large tree (a drive's root) may take long before it
// finds its first picture: the list says that it is looking meanwhile.
void CKQPicListView::ShowWalkNote(bool show)
{
    // Without a live window, or with the note already in that state, nothing happens, so repeated
    // calls do not restart loading.
    if (!m_hWnd || !::IsWindow(m_hWnd) || show == m_bWalkNote)
        return;
    m_bWalkNote = show;
    // The text is set before the loading view shows, so it shows at once.
    m_animate.SetLoadingText(show ? TranslateString(L"Loading pictures...") : nullptr);
    // Calls the message handler directly, with the same effect as the message.
    OnShowLoading(show ? 1 : 0, 0);
}

LRESULT CKQPicListView::OnUpdateView(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The note goes once entries arrive or the scan has stopped with none.
    if (m_bWalkNote && (GetItemCount() > 0 || !IsScanning()))
        ShowWalkNote(false);
    // Items may have come, gone or changed: the next move over the list tells the hovered one
    // again, so that its tip names what is under the pointer.
    m_bHoverStale = true;
    Recalclayout();
    DrawListView();
    // With the pointer on a tool-bar button the tip is the button's: what the entries do
    // leaves it alone.
    if (ButtonHovered())
        return 0;
    // A tip on screen names what is under the pointer now, or goes with the item it named.
    if (m_pToolTipCtrl && m_pToolTipCtrl->GetSafeHwnd() && m_pToolTipCtrl->IsWindowVisible())
        HoverUnderPointer();
    // Emptied (another folder, a re-read, a run that moved the pictures away), the list has no
    // hovered item: the tip does not keep the text of one that was there, to show over nothing.
    if (m_nHover < 0)
        OnHoverItem(nullptr);
    return 0;
}

LRESULT CKQPicListView::OnUpdateFolder(WPARAM wParam, LPARAM lParam)
{
    // wParam carries the flag as a bool and lParam the folder's path.
    UpdateFolder(reinterpret_cast<const wchar_t*>(lParam), wParam != 0);
    return 0;
}

LRESULT CKQPicListView::OnFolderChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The message is acknowledged and nothing else is done.
    return 0;
}

LRESULT CKQPicListView::OnShowLoading(WPARAM wParam, LPARAM /*lParam*/)
{
    // DrawListView, Recalclayout and the mouse handlers all read this flag.
    m_bLoading = wParam != 0;
    m_animate.ShowLoading(m_bLoading);
    if (m_bLoading) {
        // The bar is hidden right away, since loading covers the list.
        if (m_wndScrollBar.GetSafeHwnd())
            m_wndScrollBar.ShowWindow(SW_HIDE);
        m_bScrollBarShown = false;
        DrawListView();
    } else {
        // Leaving loading lays out again, which brings the bar back when it is needed.
        Recalclayout();
        DrawListView();
    }
    return 0;
}
