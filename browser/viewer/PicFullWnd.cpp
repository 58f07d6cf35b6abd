/*
 * Shows one picture at a time from the main frame's list, skipping the folder items at its head,
 * and keeps a thumbnail strip of its neighbours. Each shown picture is decoded into the cache
 * entry that Advance() hands out, so the entry shown before stays as Other() for a slide or grow
 * transition. Picture, strip, loader and error text are drawn into m_memDC by Render, which
 * OnPaint copies to the screen. Keys, clicks, drags, the wheel and touch all end in ShowPicture,
 * the zoom methods or commands sent to the owning frame, which OnPictureShown and UpdateTitle keep
 * in step. Online pictures are fetched through the list's download queue, and its messages count
 * only when they carry the current ticket.
 */
#include "PicFullWnd.h"
#include <algorithm>
#include <mmsystem.h>
#include <string>
#include <vector>
#include "BrowserUtil.h"
#include "CxImageGIF.h"
#include "KQPPopupWindow.h"
#include "PicFullScreenFrame.h"
#include "PictureListView.h"
#include "ViewerIds.h"
#include "ZVUILibApp.h"

// Registered by PreCreateWindow the first time a window of this kind is created.
const wchar_t kViewerWndClass[] = L"LumivoViewerFullWnd";
// Set by the constructor; the destructor clears it only while it still names that window.
CPicFullWnd* g_pPicFullWnd = nullptr;

using namespace viewer;

BEGIN_MESSAGE_MAP(CPicFullWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_MESSAGE(KQLV_MSG_UPDATE_VIEW, OnUpdateView)
    ON_MESSAGE(WM_TOUCH, OnTouch)
    ON_MESSAGE(WM_SHOWS_VIEWER_LOADED, OnDownloaded)
    ON_MESSAGE(WM_SHOWS_VIEWER_PROGRESS, OnDownloadProgress)
END_MESSAGE_MAP()

CPicFullWnd::CPicFullWnd()
{
    g_pPicFullWnd = this;
    // The full-HD rectangle is kept if SystemParametersInfoW fails, and the strip's cell size
    // comes from the work area's width.
    RECT work = {0, 0, 1920, 1080};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    m_thumb = StripCellSize(work.right - work.left);
}

CPicFullWnd::~CPicFullWnd()
{
    // A newer window may already have taken the global over, so another window's destruction must
    // not clear it.
    if (g_pPicFullWnd == this)
        g_pPicFullWnd = nullptr;
}

BOOL CPicFullWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // GetClassInfoExW makes this run once per process; later windows reuse the class.
    WNDCLASSEXW wc = {sizeof wc};
    if (!::GetClassInfoExW(AfxGetInstanceHandle(), kViewerWndClass, &wc)) {
        wc = WNDCLASSEXW{sizeof wc};
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and OnLButtonDblClk would
        // never run.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kViewerWndClass;
        if (!::RegisterClassExW(&wc))
            return FALSE;
    }
    cs.lpszClass = kViewerWndClass;
    return TRUE;
}

// m_pTickCount lets tests drive the timing of quick moves and wheel steps; without it the system
// tick count is used.
unsigned CPicFullWnd::Now() const
{
    return m_pTickCount ? m_pTickCount() : ::GetTickCount();
}

int CPicFullWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // No current picture until ShowPicture or AdoptListPosition sets one; the first strip
    // placement starts from scratch and runs forward.
    m_nCurrent = -1;
    m_bFitMode = true;
    m_bStripDirty = true;
    m_nDirection = 1;
    ::RegisterTouchWindow(m_hWnd, 0);
    m_loader.SetOwner(this);
    m_loader.OnCreate();
    m_loader.SetLoadingText(TranslateString(L"Downloading"));
    return 0;
}

void CPicFullWnd::OnDestroy()
{
    for (UINT_PTR id : {TIMER_ANIMATION, TIMER_SLIDE, TIMER_GROW})
        KillTimer(id);
    // Only a pending download is registered with the queue, and unregistering stops its reports
    // from reaching a destroyed window.
    if (m_nDownloadTicket && m_pList)
        m_pList->GetDownloadQueue().RegisterViewer(nullptr, nullptr);
    m_nDownloadTicket = 0;
    m_loader.ShowLoading(false);
    m_loader.OnDestroy();
    CWnd::OnDestroy();
}

// Erasing would flash the background, and OnPaint covers the whole client from the memory DC.
BOOL CPicFullWnd::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

void CPicFullWnd::OnPaint()
{
    CPaintDC dc(this);
    // Until the first OnSize there is no buffer, so nothing is drawn.
    if (m_memDC.GetSafeHdc())
        dc.BitBlt(0, 0, m_nClientWidth, m_nClientHeight, &m_memDC, 0, 0, SRCCOPY);
}

void CPicFullWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised window reports zero size; the previous layout and buffer are kept for the
    // restore.
    if (cx <= 0 || cy <= 0)
        return;
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    // Windowed, the fit area leaves one strip column on each side. Example: a side of 120 and cx
    // 1000 give a fit area from 120 to 880, while cx 200 (not above 240) keeps the whole width.
    m_rcFit = RECT{0, 0, cx, cy};
    if (!m_bFullScreen) {
        const int side = m_thumb.cx + 2 * kStripMargin;
        if (cx > 2 * side) {
            m_rcFit.left += side;
            m_rcFit.right -= side;
        }
    }
    m_bStripDirty = true;
    // The buffer is resized to the client at 32 bits per pixel before anything is drawn into it.
    m_memDC.AdjustGDIBitmap(cx, cy, 32);
    if (m_bFitMode)
        m_cache.Shown().place.zoom = 1.0f;
    // LayoutStrip ends with LayoutPicture, so the picture's place is known before PrepareDisplay
    // resamples it for the new zoom.
    LayoutStrip();
    PrepareDisplay();
    Render();
}

// Turns a path into a picture index. Example: three folder items and a match at list index 5 give
// picture 2; no list, an empty path or no match give -1.
int CPicFullWnd::PictureIndexOf(const std::wstring& path)
{
    if (!m_pList || path.empty())
        return -1;
    const int item = m_pList->FindItemByPath(path.c_str());
    return item < 0 ? -1 : item - FirstPictureIndex();
}

// Needs a non-null m_pList. It counts folder items only up to the first non-folder, so pictures
// are taken to follow every folder.
int CPicFullWnd::FirstPictureIndex()
{
    // Sub-folders come first in the list; the viewer walks its pictures only.
    int first = 0;
    const int count = m_pList->GetItemCount();
    while (first < count && (m_pList->GetItemState(first) & KQLS_FOLDER))
        ++first;
    return first;
}

// -1 when the viewer was opened on a file not yet placed in the list.
int CPicFullWnd::GetCurrentListIndex()
{
    if (!m_pList || !m_pList->GetSafeHwnd() || m_nCurrent < 0)
        return -1;
    return FirstPictureIndex() + m_nCurrent;
}

int CPicFullWnd::GetPictureCount()
{
    if (!m_pList || !m_pList->GetSafeHwnd())
        return 0;
    return m_pList->GetItemCount() - FirstPictureIndex();
}

// The last text and the count are kept so that tests can see which note was given.
void CPicFullWnd::Note(const wchar_t* text)
{
    m_strLastNote = text;
    ++m_nNotes;
    PopupNotifyWnd(TranslateString(text), 2, ::LoadIconW(nullptr, IDI_INFORMATION), nullptr);
    // Without a sound device (Wine here) this stays silent.
    ::PlaySoundW(MAKEINTRESOURCEW(IDR_VIEWER_WARNING), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

// Fills entry from path and records the full size even when the decode is smaller. Returns false,
// with entry untouched past the decoder, when the file cannot be read.
bool CPicFullWnd::LoadInto(ViewerCacheEntry& entry, const std::wstring& path)
{
    // Decoded no larger than the fit area needs; the full picture comes when a zoom needs it.
    RECT fit = m_rcFit;
    // Before the first OnSize the fit area is empty, and the work area stands in for it.
    if (fit.right <= fit.left || fit.bottom <= fit.top)
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &fit, 0);
    // The smallest decode that still covers the fit; a quarter turn or a zoom past it decodes
    // the full picture (EnsureFullDecode).
    if (!m_bZoomLocked || m_fLockedZoom < 1.0f)
        entry.source->SetShrinkOnLoad(fit.right - fit.left, fit.bottom - fit.top, true);
    if (!entry.source->LoadFile(path.c_str()))
        return false;
    // The decoder's original size is used when it reports one, since a shrunk decode's own size is
    // smaller.
    entry.fullWidth = entry.source->GetOriginalWidth() ? entry.source->GetOriginalWidth() : entry.source->GetWidth();
    entry.fullHeight = entry.source->GetOriginalHeight() ? entry.source->GetOriginalHeight() : entry.source->GetHeight();
    // Shown upright as the camera's orientation tag says.
    const CX_IMAGE_EXIFINFO* exif = entry.source->GetExifInfo();
    // EXIF orientations 5 to 8 are the ones with a quarter turn, so width and height trade places.
    if (exif->IsExif && exif->Orientation >= 5)
        std::swap(entry.fullWidth, entry.fullHeight);
    entry.source->RotateExif(0);
    // shrunk tells EnsureFullDecode that a later zoom may need the file decoded again.
    entry.shrunk = entry.source->GetWidth() < static_cast<DWORD>(entry.fullWidth);
    entry.loaded = true;
    return true;
}

// Used by OpenFile and OnDownloaded, which always show in fit mode; ShowPicture applies a locked
// zoom itself.
void CPicFullWnd::FitLoadedEntry(ViewerCacheEntry& entry)
{
    entry.place.zoom = 1.0f;
    m_bFitMode = true;
    if (entry.loaded && entry.source->GetNumFrames() > 1) {
        StartAnimation();
        m_bAnimated = true;
    }
    LayoutStrip();
    PrepareDisplay();
}

// Returns false, so that the caller reads the file from disk, unless the list is online, a picture
// is current and its cache file does not exist yet.
bool CPicFullWnd::StartDownload(const std::wstring& path)
{
    if (!m_pList || !m_pList->IsOnline() || m_nCurrent < 0 || ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    CLumivoShowsDownloadFileList& queue = m_pList->GetDownloadQueue();
    const int first = FirstPictureIndex(), last = first + GetPictureCount() - 1;
    const int at = first + m_nCurrent;
    // The queue knows the picture by its name on the server, the viewer by its cached file.
    m_nDownloadTicket = queue.RegisterViewer(m_hWnd, m_pList->GetItemFullFileName(at).GetString());
    // Eight pictures ahead in the direction of travel come with it.
    const int to = m_nDirection < 0 ? std::max(first, at - 8) : std::min(last, at + 8);
    // While the loader is visible Render draws it instead of the picture or the splash text.
    m_loader.ShowLoading(true);
    queue.StartDownloadPicFile(at, to);
    m_strSplash = TranslateString(L"Downloading");
    return true;
}

// Called first by PrepareDisplay. Example: a 4000-wide picture decoded 1000 wide has scale 0.25; a
// zoom of 0.5 exceeds it, so the file is decoded again in full.
void CPicFullWnd::EnsureFullDecode()
{
    ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded || !e.shrunk || m_strPath.empty())
        return;
    const float decodedScale = static_cast<float>(e.source->GetWidth()) / e.fullWidth;
    if (e.place.zoom <= decodedScale)
        return;
    auto full = std::make_unique<CZVImage>();
    full->SetRetreiveAllFrames(true);
    // Upright as the decode it replaces, or a sideways photo would be stretched into its place.
    if (!full->LoadFile(m_strPath.c_str()) || !full->RotateExif(0))
        return;
    e.source = std::move(full);
    e.shrunk = false;
}

// target is a picture index or SHOW_NEXT / SHOW_PREVIOUS; flags may hold SHOW_QUICK and SHOW_WRAP.
// Returns false, leaving the current picture as it was, on an empty list, a bad index, the end of
// the list without wrapping or a picture with no file name.
bool CPicFullWnd::ShowPicture(int target, int flags)
{
    // A viewer opened on a file moves from that file's place in the list once it is listed.
    AdoptListPosition();
    const int count = GetPictureCount();
    if (target < SHOW_PREVIOUS || target >= count || count == 0)
        return false;
    // An explicit index (a strip click, Home, End) brings the strip back if a click had hidden it.
    if (target >= 0)
        m_bStripVisible = true;
    // m_nAngle is reset below, so any turn not yet saved is dropped with its picture.
    if (m_pFrame)
        m_pFrame->m_bRotationUnsaved = false;
    const unsigned now = Now();
    // Steps that follow each other closely count as quick and get no slide.
    const bool quick = (flags & SHOW_QUICK) || IsQuickMove(now, m_nLastNavigate);
    const bool sameOrQuick = quick || target == m_nCurrent;
    // Only an explicit index that was not asked to be quick grows into place.
    const bool jump = target >= 0 && !(flags & SHOW_QUICK);
    m_nLastNavigate = now;
    m_bLoop = (flags & SHOW_WRAP) != 0;
    if (target == SHOW_NEXT) {
        target = m_nCurrent + 1;
        if (target >= count) {
            if (!m_bLoop) {
                Note(L"This is the last one");
                return false;
            }
            // Example: ten pictures with the last shown, Next with SHOW_WRAP shows picture 0;
            // without it a note says this is the last one.
            target = 0;
        }
        m_nDirection = 1;
    } else if (target == SHOW_PREVIOUS) {
        target = m_nCurrent - 1;
        if (target < 0) {
            if (!m_bLoop) {
                Note(L"This is the first one");
                return false;
            }
            target = count - 1;
        }
        m_nDirection = -1;
    }
    // A copy of the path: the list's record may go while the picture shows.
    // Of an online picture, its file in the cache, whether there yet or not.
    const std::wstring path = m_pList->GetRelatedFileName(FirstPictureIndex() + target).GetString();
    if (path.empty())
        return false;
    m_nCurrent = target;
    m_strPath = path;

    // The previous entry is read before Advance, because afterwards Shown() names the new entry;
    // previousLoaded decides whether a transition has anything to move out.
    ViewerCacheEntry& previous = m_cache.Shown();
    const bool previousLoaded = previous.loaded;
    ViewerCacheEntry& entry = m_cache.Advance();
    m_nAngle = 0;
    m_bAnimated = m_bPlaying = m_bBackward = false;
    KillTimer(TIMER_ANIMATION);
    StopTransition();
    m_strSplash.clear();
    m_loader.ShowLoading(false);
    // A picture still online starts a download and shows the loader; otherwise the file is read
    // now.
    if (!StartDownload(m_strPath) && !LoadInto(entry, m_strPath))
        m_strSplash = TranslateString(L"Error");

    // A locked zoom shows every picture at that zoom and never slides.
    bool slide = true;
    if (m_bZoomLocked) {
        entry.place.zoom = m_fLockedZoom;
        m_bFitMode = false;
        slide = false;
    } else {
        entry.place.zoom = 1.0f;
        m_bFitMode = true;
    }
    if (entry.loaded && entry.source->GetNumFrames() > 1) {
        StartAnimation();
        m_bAnimated = true;
    }
    LayoutStrip();
    if (!m_bFitMode) {
        // A locked zoom keeps the picture about its middle.
        ZoomAboutCentre(entry.place, Frame(entry), true);
        LayoutPicture();
    }
    PrepareDisplay();

    // A transition needs both pictures decoded, a still picture and a sized window; grow for
    // jumps, slide for steps that are not quick or that a touch swipe made.
    if (!m_bAnimated && previousLoaded && entry.loaded && m_nClientWidth > 0) {
        if (jump)
            m_nTransitionTimer = TIMER_GROW;
        else if (slide && (!sameOrQuick || m_touch.IsDown()))
            m_nTransitionTimer = TIMER_SLIDE;
    }
    // The timer draws each step every 50 ms and renders the settled picture after the last one, so
    // Render is not called here.
    if (m_nTransitionTimer) {
        m_nTransitionStep = 0;
        SetTimer(m_nTransitionTimer, 50, nullptr);
    } else {
        Render();
    }
    if (m_pFrame)
        m_pFrame->OnPictureShown();
    return true;
}

// Shows one file that the list may not hold yet. m_bAwaitsListPosition makes AdoptListPosition
// take its place in the list once it appears. Returns whether the file decoded.
bool CPicFullWnd::OpenFile(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    m_nCurrent = -1;
    m_strPath = path;
    m_bAwaitsListPosition = true;
    ViewerCacheEntry& entry = m_cache.Advance();
    m_nAngle = 0;
    m_bAnimated = m_bPlaying = m_bBackward = false;
    KillTimer(TIMER_ANIMATION);
    StopTransition();
    m_strSplash.clear();
    // A file that cannot be read says so, as a step onto it does.
    if (!LoadInto(entry, m_strPath))
        m_strSplash = TranslateString(L"Error");
    FitLoadedEntry(entry);
    Render();
    if (m_pFrame)
        m_pFrame->OnPictureShown();
    return entry.loaded;
}

// Collects the state the viewer:: layout and zoom functions read, in full-picture pixels.
PictureFrame CPicFullWnd::Frame(const ViewerCacheEntry& entry) const
{
    PictureFrame f;
    f.sourceWidth = entry.fullWidth;
    f.sourceHeight = entry.fullHeight;
    f.angle = m_nAngle;
    f.fitMode = m_bFitMode;
    f.keepCentred = m_bKeepCentred;
    f.fitRect = m_rcFit;
    f.clientWidth = m_nClientWidth;
    f.clientHeight = m_nClientHeight;
    return f;
}

void CPicFullWnd::LayoutPicture()
{
    ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded)
        return;
    // A true result from the layout ends free view, so clicks on the strip and the side zones work
    // again.
    if (viewer::LayoutPicture(e.place, Frame(e)))
        m_bFreeView = false;
}

// Places the window of strip cells around the current picture and lays out the picture after it.
void CPicFullWnd::LayoutStrip()
{
    const int count = GetPictureCount();
    int usable = m_nClientHeight;
    RECT work = {0, 0, 1920, 1080};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // In full screen the navigation bar floats over the bottom, so the strip keeps out of its row.
    if (m_bFullScreen && m_bStripVisible)
        usable -= NavBarRowHeight(work.right - work.left);
    if (m_nCurrent >= 0 && count > 0) {
        const StripWindow before = m_strip;
        m_strip = PlaceStripWindow(m_strip, m_bStripDirty, m_nCurrent, count, m_nDirection, usable, m_thumb.cy);
        m_bStripDirty = false;
        LayoutStripCells(m_cells, m_strip, m_nCurrent, m_nClientWidth, usable, m_thumb);
        // Thumbnails are asked of the list only when the window of cells moves, not on every
        // layout.
        if (before.first != m_strip.first || before.end != m_strip.end)
            m_pList->UpdatePreviewImageList(m_strip.first, m_strip.end - m_strip.first, true);
    } else {
        m_cells.clear();
    }
    LayoutPicture();
}

// Builds the display copy from the current frame of the decoded source, resampled and turned.
// Example: a 4000x3000 picture at zoom 0.25 is resampled to 1000x750; at zoom 2 (8000 wide) it is
// left as decoded and drawn stretched.
void CPicFullWnd::PrepareDisplay(bool updateTitle)
{
    EnsureFullDecode();
    ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded || !e.source->IsValid())
        return;
    CxImage* frame = e.source.get();
    if (e.source->GetNumFrames() > 1) {
        long n = e.source->GetFrame();
        // An out-of-range frame number falls back to the first frame.
        if (n < 0 || n >= e.source->GetNumFrames())
            n = 0;
        if (CxImage* f = e.source->GetFrame(n))
            frame = f;
    }
    e.display->Copy(*frame);
    // Shrunk once here below 100 %; larger zooms are drawn stretched.
    int w = static_cast<int>(e.fullWidth * e.place.zoom), h = static_cast<int>(e.fullHeight * e.place.zoom);
    const bool shrink = w > 0 && h > 0 && w < static_cast<int>(e.display->GetWidth());
    if (shrink)
        e.display->Resample(w, h, 1);
    switch (m_nAngle) {
    case 90: e.display->RotateRight(); break;
    case 180: e.display->Rotate180(); break;
    case 270: e.display->RotateLeft(); break;
    default: break;
    }
    // A quarter turn or a resample changes the picture's shape, so its place is computed again.
    if (m_nAngle == 90 || m_nAngle == 270 || shrink)
        LayoutPicture();
    if (updateTitle && m_pFrame)
        m_pFrame->UpdateTitle();
}

// Transition steps may shrink a rectangle to nothing, which is skipped.
void CPicFullWnd::DrawPicture(CDC& dc, const ViewerCacheEntry& e, const RECT& rc)
{
    if (!e.loaded || !e.display->IsValid() || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    e.display->Draw(dc.GetSafeHdc(), rc, nullptr, true);
}

// Cell indexes are picture indexes, so each is offset by the folder count to reach the list item.
void CPicFullWnd::DrawStrip(CDC& dc)
{
    if (!m_bStripVisible || m_cells.empty() || !m_pList)
        return;
    const int first = FirstPictureIndex();
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    // The art is loaded on the first draw only, once the resource handle is set.
    if (!m_bStripArtLoaded) {
        m_bStripArtLoaded = true;
        HMODULE module = AfxGetResourceHandle();
        m_checker.LoadPNG(IDR_VIEWER_CHECKER, module);
        m_placeholders[0].LoadPNG(IDR_VIEWER_PLACEHOLDER_A, module);
        m_placeholders[1].LoadPNG(IDR_VIEWER_PLACEHOLDER_B, module);
    }
    // The list's thumbnail loader changes these items, so they are read under the list's lock
    // until the loop ends.
    m_pList->Lock();
    for (const StripCell& c : m_cells) {
        KQ_PIC_LIST_ITEM item = {};
        RECT frame = c.rect;
        if (m_pList->GetItem(first + c.index, &item) && item.pImage && item.pImage->IsValid()) {
            // The thumbnail keeps its aspect inside the cell, with a 5-pixel white frame around it
            // and the checker behind for transparent pictures.
            RECT fit = item.pImage->GetAutoFitRect(c.rect);
            frame = fit;
            ::InflateRect(&frame, 5, 5);
            // The shadow keeps the white frame apart from a light skin's background.
            CBCGPDrawManager(dc).DrawShadow(CRect(frame), 5, 100, 50);
            ::FillRect(dc.GetSafeHdc(), &frame, white);
            if (m_checker.IsValid())
                m_checker.Tile(dc.GetSafeHdc(), &fit);
            item.pImage->Draw(dc.GetSafeHdc(), fit, nullptr, true);
        } else {
            ::FillRect(dc.GetSafeHdc(), &frame, white);
            // Not loaded yet: a picture's placeholder, or a download's for a picture still online.
            const CZVImage& art = m_placeholders[(item.nState & (KQLS_DOWNLOAD | KQLS_DOWNLOADING)) ? 1 : 0];
            if (art.IsValid()) {
                // The placeholder is a centred square as large as the art but no larger than the
                // cell. Example: art 64 wide in a 100x80 cell gives a 64-pixel square 18 in from
                // the left and 8 down.
                const long side = std::min<long>({static_cast<long>(art.GetWidth()), frame.right - frame.left, frame.bottom - frame.top});
                const long x = (frame.left + frame.right - side) / 2, y = (frame.top + frame.bottom - side) / 2;
                art.Draw(dc.GetSafeHdc(), RECT{x, y, x + side, y + side}, nullptr, true);
            }
        }
        // The list's own state marks, with the list's own pictures.
        static const struct {
            unsigned bit;
            CKQPicListView::Badge badge;
        } kBadges[] = {{KQLS_DOWNLOADING, CKQPicListView::BADGE_DOWNLOADING},
                       {KQLS_DOWNLOAD, CKQPicListView::BADGE_DOWNLOAD},
                       {KQLS_ALERT, CKQPicListView::BADGE_ALERT}};
        for (const auto& b : kBadges) {
            const CKQImageFile& picture = m_pList->m_imgBadge[b.badge];
            const CSize size = m_pList->m_szBadge[b.badge];
            if ((StripBadgeBits(item.nState) & b.bit) && picture.IsValid() && size.cx > 0)
                picture.Draw(dc.GetSafeHdc(), StripBadgeRect(b.bit, c.rect, SIZE{size.cx, size.cy}), nullptr, true);
        }
        // Three one-pixel frames, each drawn one pixel further in.
        if (c.index == m_nCurrent || c.index == m_nHover) {
            // The current cell in orange; the hovered one in the skin's highlight, its innermost
            // line in the skin's highlighted text colour so that it reads on any thumbnail.
            const bool current = c.index == m_nCurrent;
            const COLORREF lines[3] = {current ? RGB(255, 128, 0) : globalData.clrHilite,
                                       current ? RGB(255, 128, 0) : globalData.clrHilite,
                                       current ? RGB(255, 128, 0) : globalData.clrTextHilite};
            RECT r = frame;
            for (COLORREF colour : lines) {
                HBRUSH brush = ::CreateSolidBrush(colour);
                ::FrameRect(dc.GetSafeHdc(), &r, brush);
                ::DeleteObject(brush);
                ::InflateRect(&r, -1, -1);
            }
        }
    }
    m_pList->Unlock();
}

// Redraws everything into the memory DC and shows it. When no picture is decoded, the loader comes
// before the splash text.
void CPicFullWnd::Render()
{
    if (!m_memDC.GetSafeHdc() || m_nClientWidth <= 0)
        return;
    RECT all = {0, 0, m_nClientWidth, m_nClientHeight};
    HBRUSH back = ::CreateSolidBrush(m_crBack);
    ::FillRect(m_memDC.GetSafeHdc(), &all, back);
    ::DeleteObject(back);
    const ViewerCacheEntry& e = m_cache.Shown();
    if (e.loaded && e.display->IsValid()) {
        if (m_bTileMode)
            e.display->Tile(m_memDC.GetSafeHdc(), &all);
        else
            DrawPicture(m_memDC, e, RECT{e.place.x, e.place.y, e.place.x + e.place.width, e.place.y + e.place.height});
    } else if (m_loader.IsVisabled()) {
        CRect area(m_rcFit.right > m_rcFit.left ? m_rcFit : all);
        m_loader.OnDrawLoading(&m_memDC, area);
    } else if (!m_strSplash.empty()) {
        RECT text = m_rcFit.right > m_rcFit.left ? m_rcFit : all;
        ::SetBkMode(m_memDC.GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(m_memDC.GetSafeHdc(), GetRValue(m_crBack) + GetGValue(m_crBack) + GetBValue(m_crBack) > 384 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        HGDIOBJ font = ::SelectObject(m_memDC.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        ::DrawTextW(m_memDC.GetSafeHdc(), m_strSplash.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(m_memDC.GetSafeHdc(), font);
    }
    DrawStrip(m_memDC);
    Present();
}

// UpdateWindow paints at once, so each transition step shows before the next tick.
void CPicFullWnd::Present()
{
    if (!GetSafeHwnd())
        return;
    Invalidate(FALSE);
    UpdateWindow();
}

// ShowPicture tests m_nTransitionTimer, so it must be zero once no transition runs.
void CPicFullWnd::StopTransition()
{
    if (m_nTransitionTimer)
        KillTimer(m_nTransitionTimer);
    m_nTransitionTimer = 0;
    m_nTransitionStep = 0;
}

void CPicFullWnd::StartAnimation()
{
    // The interval comes from the shown source's frame delay through FrameIntervalMs.
    const unsigned delay = m_cache.Shown().source->GetFrameDelay();
    SetTimer(TIMER_ANIMATION, FrameIntervalMs(delay), nullptr);
    m_bPlaying = true;
}

std::wstring CPicFullWnd::GetAniCaption() const
{
    if (!m_bAnimated)
        return std::wstring();
    // Shown() is called through a non-const cache here, so the const method casts.
    ViewerCache& cache = const_cast<ViewerCache&>(m_cache);
    return AniBarCaption(cache.Shown().source->GetNumFrames(), cache.Shown().source->GetFrameDelay());
}

void CPicFullWnd::StepFrame(bool backward)
{
    ViewerCacheEntry& e = m_cache.Shown();
    const long frames = e.source->GetNumFrames();
    if (frames < 2)
        return;
    long n = e.source->GetFrame();
    // Steps wrap around: with five frames, forward from 4 gives 0 and backward from 0 gives 4.
    n = backward ? (n <= 0 ? frames - 1 : n - 1) : (n + 1 >= frames ? 0 : n + 1);
    e.source->SetFrame(n);
    // false: stepping frames does not redo the frame's title.
    PrepareDisplay(false);
    Render();
}

void CPicFullWnd::OnTimer(UINT_PTR nIDEvent)
{
    // The loader's own animation timer only redraws.
    if (nIDEvent == CAnimateImage::kTimerId) {
        m_loader.OnTimer();
        Render();
        return;
    }
    const bool ours = nIDEvent == TIMER_ANIMATION || nIDEvent == TIMER_SLIDE || nIDEvent == TIMER_GROW;
    // A tick still queued when a picture began loading would draw over the animation.
    if (ours && m_loader.IsVisabled())
        return;
    if (nIDEvent == TIMER_ANIMATION) {
        // The animation stands still while the zoom button is held.
        if (!m_bZoomButtonHeld)
            StepFrame(m_bBackward);
        return;
    }
    if (nIDEvent != TIMER_SLIDE && nIDEvent != TIMER_GROW) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // A held zoom button pauses a slide; a grow goes on.
    if (nIDEvent == TIMER_SLIDE && m_bZoomButtonHeld)
        return;
    const int step = m_nTransitionStep++;
    // Steps 0 to kTransitionSteps - 1 are drawn; the next tick stops the timer and draws the
    // settled picture.
    if (step >= kTransitionSteps) {
        StopTransition();
        Render();
        return;
    }
    RECT all = {0, 0, m_nClientWidth, m_nClientHeight};
    HBRUSH back = ::CreateSolidBrush(m_crBack);
    ::FillRect(m_memDC.GetSafeHdc(), &all, back);
    ::DeleteObject(back);
    const ViewerCacheEntry& now = m_cache.Shown();
    // Other() is the entry shown before the last Advance, at the place it last had.
    ViewerCacheEntry& before = m_cache.Other();
    const PicturePlace& p = before.place;
    const PicturePlace& n = now.place;
    const RECT prevRect = {p.x, p.y, p.x + p.width, p.y + p.height};
    const RECT nextRect = {n.x, n.y, n.x + n.width, n.y + n.height};
    RECT prevOut, nextOut;
    if (nIDEvent == TIMER_SLIDE)
        SlideRects(step, m_nClientWidth, m_nDirection, prevRect, nextRect, prevOut, nextOut);
    else
        GrowRects(step, prevRect, nextRect, prevOut, nextOut);
    DrawPicture(m_memDC, before, prevOut);
    DrawPicture(m_memDC, now, nextOut);
    DrawStrip(m_memDC);
    Present();
}

// Leaving fit mode is passed on so the zoom starts from the fitted place. Free view is set, so the
// button-down that follows neither picks a strip cell nor steps.
void CPicFullWnd::ZoomIn()
{
    ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded)
        return;
    e.place.zoom = ZoomInStep(e.place.zoom);
    const bool leaving = m_bFitMode;
    m_bFitMode = false;
    ZoomAboutCentre(e.place, Frame(e), leaving);
    m_bFreeView = true;
    LayoutPicture();
    PrepareDisplay();
    Render();
}

void CPicFullWnd::ZoomOut()
{
    ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded)
        return;
    const float z = ZoomOutStep(e.place.zoom, e.fullWidth, e.fullHeight);
    // At the smallest step the zoom does not change, and nothing is redrawn.
    if (z == e.place.zoom)
        return;
    e.place.zoom = z;
    const bool leaving = m_bFitMode;
    m_bFitMode = false;
    ZoomAboutCentre(e.place, Frame(e), leaving);
    m_bFreeView = true;
    LayoutPicture();
    PrepareDisplay();
    Render();
}

// Unlike ZoomIn and ZoomOut this leaves free view as it was.
void CPicFullWnd::SetZoom(float zoom)
{
    ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded)
        return;
    const bool leaving = m_bFitMode;
    m_bFitMode = false;
    e.place.zoom = zoom;
    ZoomAboutCentre(e.place, Frame(e), leaving);
    LayoutPicture();
    PrepareDisplay();
    Render();
}

// Clears tiling and the zoom lock as well as the zoom.
void CPicFullWnd::SetFitMode()
{
    m_bTileMode = false;
    m_bZoomLocked = false;
    m_fLockedZoom = 1.0f;
    m_bFitMode = true;
    m_cache.Shown().place.zoom = 1.0f;
    LayoutPicture();
    PrepareDisplay();
    Render();
}

void CPicFullWnd::ToggleTile()
{
    // Turning tiling off leaves fit mode off until SetFitMode.
    m_bTileMode = !m_bTileMode;
    if (m_bTileMode)
        m_bFitMode = false;
    Render();
}

void CPicFullWnd::ToggleStrip()
{
    m_bStripVisible = !m_bStripVisible;
    Render();
}

void CPicFullWnd::ToggleZoomLock()
{
    // The zoom is read before the flag flips: locking keeps the current zoom, unlocking goes back
    // to 1.0.
    m_fLockedZoom = m_bZoomLocked ? 1.0f : GetZoom();
    m_bZoomLocked = !m_bZoomLocked;
}

void CPicFullWnd::SetFullScreen(bool on)
{
    // The strip a click cleared off the picture in full screen comes back with the window, as
    // the bar does.
    if (!on && m_bStripClickedAway) {
        m_bStripVisible = true;
        m_bStripDirty = true;
    }
    m_bStripClickedAway = false;
    m_bFullScreen = on;
}

void CPicFullWnd::Rotate(int degrees)
{
    // m_bKeepCentred is true for this one layout only, so the turned picture stays about its
    // middle.
    m_nAngle = NormalizeAngle(m_nAngle + degrees);
    m_bKeepCentred = true;
    LayoutPicture();
    m_bKeepCentred = false;
    PrepareDisplay();
    Render();
}

namespace {

// The times a GIF's animation repeats, from its loop block; -1 when it has none (it plays once).
int ReadGifLoops(const std::wstring& path)
{
    // The first 64 KiB are read and searched for the GIF looping block.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    // The block comes before the first frame, near the start.
    std::string head(64 * 1024, '\0');
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, &head[0], DWORD(head.size()), &read, nullptr);
    ::CloseHandle(file);
    if (!ok)
        return -1;
    head.resize(read);
    const std::string mark("NETSCAPE2.0\x03\x01", 13);
    const size_t at = head.find(mark);
    // Both count bytes must lie within what was read.
    if (at == std::string::npos || at + mark.size() + 2 > head.size())
        return -1;
    // The count is stored low byte first: bytes 5 and 0 give 5.
    return BYTE(head[at + mark.size()]) | (BYTE(head[at + mark.size() + 1]) << 8);
}

bool Turn(CxImage& picture, int angle)
{
    // Upright first as shown; the saved orientation tag then says the pixels are upright.
    picture.RotateExif(0);
    // Any angle other than 90, 180 and 270 leaves the pixels upright and succeeds.
    switch (angle) {
    case 90: return picture.RotateRight();
    case 180: return picture.Rotate180();
    case 270: return picture.RotateLeft();
    default: return true;
    }
}

// Every frame turned, each with its own delay, the loop count kept; the frames come composed,
// so each replaces the one before.
bool SaveTurnedAnimation(CZVImage& picture, int angle, const std::wstring& source, const std::wstring& target)
{
    // Frame 0 is the picture itself; the others come from GetFrame. One failed frame fails the
    // whole save before the file is opened.
    std::vector<CxImage*> frames;
    for (long i = 0; i < picture.GetNumFrames(); ++i) {
        CxImage* frame = i == 0 ? &picture : picture.GetFrame(i);
        if (!frame || !Turn(*frame, angle))
            return false;
        frames.push_back(frame);
    }
    CxImageGIF gif;
    gif.SetLoops(ReadGifLoops(source));
    // Disposal method 2 clears each frame's area before the next is drawn.
    gif.SetDisposalMethod(2);
    FILE* file = _wfopen(target.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = gif.Encode(file, frames.data(), int(frames.size()));
    // A failed close can leave the file short, so both it and the encode must succeed.
    return fclose(file) == 0 && written;
}

} // namespace

// A picture with several frames can be saved turned only into a GIF, judged by the path's
// extension.
bool CPicFullWnd::CanSaveRotated(const wchar_t* path)
{
    CZVImage probe;
    probe.SetRetreiveAllFrames(true);
    if (!probe.LoadFile(path))
        return true; // the save says what is wrong
    return probe.GetNumFrames() <= 1 || CxImage::TypeFromExtension(path) == CXIMAGE_FORMAT_GIF;
}

// Writes the turned picture next to the file and puts it in place; on any failure the original
// file stays as it was and false is returned.
bool CPicFullWnd::SaveRotated()
{
    if (m_strPath.empty())
        return false;
    // A read-only file is the user's to protect: it is not replaced.
    const DWORD attributes = ::GetFileAttributesW(m_strPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // Always from the file at its full size, never from a picture shrunk for the screen, and
    // with every frame: a picture written with one frame of several would lose the rest.
    CZVImage full;
    full.SetRetreiveAllFrames(true);
    if (!full.LoadFile(m_strPath.c_str()))
        return false;
    // The temporary file is removed on every failure after this point.
    const std::wstring temp = m_strPath + L".tmp";
    const DWORD type = CxImage::TypeFromExtension(m_strPath.c_str());
    bool saved = false;
    if (full.GetNumFrames() > 1)
        saved = type == CXIMAGE_FORMAT_GIF && SaveTurnedAnimation(full, m_nAngle, m_strPath, temp);
    else
        saved = Turn(full, m_nAngle) && full.SaveFile(temp.c_str(), type);
    if (!saved) {
        ::DeleteFileW(temp.c_str());
        return false;
    }
    if (!CxImage::PutInPlace(temp.c_str(), m_strPath.c_str())) {
        ::DeleteFileW(temp.c_str());
        return false;
    }
    const int listIndex = GetCurrentListIndex();
    // The list's thumbnail is redrawn from the changed file.
    if (listIndex >= 0)
        m_pList->UpdateItemIcon(listIndex);
    // The file holds the turned picture now: it is shown from there, unturned, so that a further
    // turn is saved on top of what the file holds and the title tells the file as it is.
    if (m_nCurrent >= 0) {
        // Showing the file again resets m_nAngle and the frame's unsaved flag.
        ShowPicture(m_nCurrent, SHOW_QUICK);
    } else {
        // OpenFile sets m_strPath from its argument, so the argument is a separate copy.
        const std::wstring path = m_strPath;
        OpenFile(path.c_str());
    }
    return true;
}

// The title is the path alone until a picture is decoded; then the file's time, size, full
// dimensions, bit depth and zoom follow. Example: zoom 0.5 shows 50%. Time and size stay blank
// when the file's attributes cannot be read.
std::wstring CPicFullWnd::GetTitleText()
{
    const ViewerCacheEntry& e = m_cache.Shown();
    if (!e.loaded || e.place.zoom == 0)
        return m_strPath;
    wchar_t when[64] = L"", size[64] = L"";
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (::GetFileAttributesExW(m_strPath.c_str(), GetFileExInfoStandard, &facts)) {
        FILETIME local;
        SYSTEMTIME t;
        if (::FileTimeToLocalFileTime(&facts.ftLastWriteTime, &local) && ::FileTimeToSystemTime(&local, &t))
            swprintf(when, 64, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
        FormatSizeText64(false, size, (static_cast<uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow);
    }
    wchar_t text[MAX_PATH + 256];
    swprintf(text, sizeof text / sizeof *text, L"%ls        %ls        %ls       %d x %d x %d       %d%%", m_strPath.c_str(), when, size,
             e.fullWidth, e.fullHeight, static_cast<int>(e.source->GetBpp()), static_cast<int>(e.place.zoom * 100));
    return text;
}

// Feeds the hit tests that pick a strip cell or the previous and next zones.
ZoneFrame CPicFullWnd::Zones()
{
    const PicturePlace& p = m_cache.Shown().place;
    ZoneFrame z;
    z.clientWidth = m_nClientWidth;
    z.clientHeight = m_nClientHeight;
    z.thumbWidth = m_thumb.cx;
    z.stripShown = m_bStripVisible && !m_cells.empty();
    z.freeView = m_bFreeView;
    z.picture = RECT{p.x, p.y, p.x + p.width, p.y + p.height};
    return z;
}

void CPicFullWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // Key steps are quick, so they never slide.
    switch (KeyToAction(nChar, ctrl)) {
    case KeyAction::Previous: ShowPicture(SHOW_PREVIOUS, SHOW_QUICK); break;
    case KeyAction::Next: ShowPicture(SHOW_NEXT, SHOW_QUICK); break;
    case KeyAction::First:
        if (GetPictureCount() > 0)
            ShowPicture(0, SHOW_QUICK);
        break;
    case KeyAction::Last:
        if (GetPictureCount() > 0)
            ShowPicture(GetPictureCount() - 1, SHOW_QUICK);
        break;
    case KeyAction::ZoomIn: ZoomIn(); break;
    case KeyAction::ZoomOut: ZoomOut(); break;
    case KeyAction::RotateLeft:
        // Turns go through the frame's commands so that its handlers, and its unsaved flag, run as
        // they do for the buttons.
        if (m_pFrame)
            m_pFrame->SendMessage(WM_COMMAND, ID_VIEWER_ROTATE_LEFT);
        break;
    case KeyAction::RotateRight:
        if (m_pFrame)
            m_pFrame->SendMessage(WM_COMMAND, ID_VIEWER_ROTATE_RIGHT);
        break;
    case KeyAction::Save:
        // Save does nothing unless the frame has a turn to save.
        if (m_pFrame && m_pFrame->m_bRotationUnsaved)
            m_pFrame->SendMessage(WM_COMMAND, ID_VIEWER_SAVE);
        break;
    case KeyAction::ToggleFullScreen:
        if (m_pFrame)
            m_pFrame->ToggleFullScreen();
        break;
    case KeyAction::SlideShow:
        if (m_pFrame)
            m_pFrame->ToggleSlideShow();
        break;
    case KeyAction::Escape:
        if (m_pFrame)
            m_pFrame->Escape();
        break;
    case KeyAction::Delete:
        // The frame's Delete asks first and deletes through the list.
        if (m_pFrame)
            m_pFrame->SendMessage(WM_COMMAND, ID_VIEWER_DELETE);
        break;
    case KeyAction::None:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
}

void CPicFullWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // '=' is the unshifted '+' key.
    if (nChar == '-')
        ZoomOut();
    else if (nChar == '=')
        ZoomIn();
    else
        CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CPicFullWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    // Focus is taken so the keys reach this window after a click.
    SetFocus();
    m_down = point;
    if (m_bFreeView)
        return;
    const int hit = StripHitTest(POINT{point.x, point.y}, m_cells, static_cast<int>(m_cells.size()), Zones());
    if (hit >= 0) {
        // The strip is not placed anew, so the clicked cell stays where it was.
        m_bStripDirty = false;
        if (hit != m_nCurrent)
            ShowPicture(hit, 0);
        // (-1, -1) marks the click as used, so the button-up neither swipes nor toggles the bars.
        m_down = CPoint(-1, -1);
        return;
    }
    const PicturePlace& p = m_cache.Shown().place;
    // A picture larger than the client is dragged, not stepped, and touch input handles its own
    // swipes.
    if (m_touch.IsDown() || p.width > m_nClientWidth || p.height > m_nClientHeight)
        return;
    if (InPreviousZone(POINT{point.x, point.y}, Zones())) {
        ShowPicture(SHOW_PREVIOUS, SHOW_QUICK);
        m_down = CPoint(-1, -1);
    } else if (InNextZone(POINT{point.x, point.y}, Zones())) {
        ShowPicture(SHOW_NEXT, SHOW_QUICK);
        m_down = CPoint(-1, -1);
    }
}

void CPicFullWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (!m_bFreeView && m_down.x >= 0) {
        const int dx = point.x - m_down.x, dy = point.y - m_down.y;
        // A horizontal drag longer than a sixteenth of the width is a swipe; on a 1600-wide client
        // that means more than 100 pixels. Dragging left shows the next picture.
        if (std::abs(dx) > m_nClientWidth / 16 && std::abs(dx) > std::abs(dy))
            ShowPicture(dx < 0 ? SHOW_NEXT : SHOW_PREVIOUS, 0);
        else if (m_bFullScreen && m_pFrame)
            ToggleFullScreenBars();
    }
    m_down = CPoint(-1, -1);
    // Every release ends free view, whether or not it swiped.
    m_bFreeView = false;
}

// In full screen a click on the picture clears the bar and the strip off it, or brings both
// back, so that the whole picture can be seen.
void CPicFullWnd::ToggleFullScreenBars()
{
    // The strip follows the bar; m_bStripClickedAway lets SetFullScreen(false) bring the strip
    // back.
    const bool hide = m_pFrame->IsNavBarShown();
    if (hide)
        m_pFrame->HideNavBar();
    else
        m_pFrame->ShowNavBar(false);
    m_bStripVisible = !hide;
    m_bStripClickedAway = hide;
    m_bStripDirty = true;
    LayoutStrip();
    PrepareDisplay(false);
    Render();
}

void CPicFullWnd::OnLButtonDblClk(UINT, CPoint)
{
    // Only a windowed viewer goes full screen on a double-click, through the frame's command.
    if (m_pFrame && !m_bFullScreen)
        m_pFrame->SendMessage(WM_COMMAND, ID_VIEWER_FULL_SCREEN);
}

void CPicFullWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    // Cursor kind 0 is the default, 1 and 2 the previous and next zones, 3 the hand over a picture
    // larger than the client; OnSetCursor reads it.
    m_nCursorKind = 0;
    const PicturePlace& p = m_cache.Shown().place;
    const bool large = p.width > m_nClientWidth || p.height > m_nClientHeight;
    if (nFlags & MK_LBUTTON) {
        if (large && m_down.x >= 0) {
            m_bFreeView = true;
            m_nCursorKind = 3;
            // The picture pans only along the axis where it overflows the client, and m_down
            // follows the mouse so that each move adds only its own distance.
            PicturePlace& place = m_cache.Shown().place;
            if (place.width > m_nClientWidth)
                place.x += point.x - m_down.x;
            if (place.height > m_nClientHeight)
                place.y += point.y - m_down.y;
            m_down = point;
            LayoutPicture();
            Render();
        }
        return;
    }
    const int hit = StripHitTest(POINT{point.x, point.y}, m_cells, static_cast<int>(m_cells.size()), Zones());
    if (hit >= 0) {
        // Redrawn only when the hovered cell changes.
        if (hit != m_nHover) {
            m_nHover = hit;
            Render();
        }
        return;
    }
    if (m_nHover >= 0) {
        m_nHover = -1;
        Render();
    }
    // With the bar hidden, the band it lay in (or the top one) brings it back there.
    if (m_bFullScreen && m_pFrame && !m_pFrame->IsNavBarShown()) {
        const int band = m_pFrame->m_wndNavBar.GetRowHeight();
        // The bottom band brings the bar back at the bottom and the top band at the top.
        if (point.y >= m_nClientHeight - band)
            m_pFrame->ShowNavBar(false);
        else if (point.y < band)
            m_pFrame->ShowNavBar(true);
    }
    if (large)
        m_nCursorKind = 3;
    else if (InPreviousZone(POINT{point.x, point.y}, Zones()))
        m_nCursorKind = 1;
    else if (InNextZone(POINT{point.x, point.y}, Zones()))
        m_nCursorKind = 2;
}

BOOL CPicFullWnd::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const unsigned now = Now();
    // WheelMayStep limits how often the wheel steps; ticks in between are swallowed.
    if (!WheelMayStep(now, m_nLastWheel))
        return TRUE;
    m_nLastWheel = now;
    ShowPicture(zDelta < 0 ? SHOW_NEXT : SHOW_PREVIOUS, SHOW_QUICK);
    return TRUE;
}

BOOL CPicFullWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && m_nCursorKind) {
        HCURSOR cursor = nullptr;
        if (m_nCursorKind == 1)
            cursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_VIEWER_PREVIOUS));
        else if (m_nCursorKind == 2)
            cursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_VIEWER_NEXT));
        // Kind 3 has no resource cursor and gets the hand, as does a cursor that fails to load.
        if (!cursor)
            cursor = ::LoadCursorW(nullptr, IDC_HAND);
        ::SetCursor(cursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CPicFullWnd::OnUpdateView(WPARAM, LPARAM lParam)
{
    // A non-zero lParam is passed on as show flags to reload the current picture; otherwise only a
    // redraw.
    if (lParam && m_nCurrent >= 0)
        ShowPicture(m_nCurrent, static_cast<int>(lParam));
    else
        Render();
    return 0;
}

// index is a picture index; returns the pictures left, or the unchanged count when nothing was
// removed.
int CPicFullWnd::RemoveItem(int index)
{
    if (!m_pList || index < 0 || index >= GetPictureCount())
        return GetPictureCount();
    // The list unlinks its own record under its lock: its thumbnail loader walks the same items.
    m_pList->Lock();
    const bool removed = m_pList->DeleteItem(FirstPictureIndex() + index, false, false);
    m_pList->Unlock();
    if (!removed)
        return GetPictureCount();
    m_pList->PostUpdateView();
    const int count = GetPictureCount();
    m_bStripDirty = true;
    if (index == m_nCurrent) {
        if (count > 0) {
            // The neighbour takes the removed picture's place, or the new last one. Example:
            // picture 5 of 6 removed gives 5 left, and picture 4 shows.
            ShowPicture(index < count ? index : count - 1, SHOW_QUICK);
            return count;
        }
        m_nCurrent = -1;
    } else if (index < m_nCurrent) {
        --m_nCurrent; // the same picture, one place earlier
    }
    LayoutStrip();
    Render();
    return count;
}

// Reports of a download the viewer no longer waits for are dropped.
LRESULT CPicFullWnd::OnDownloadProgress(WPARAM percent, LPARAM ticket)
{
    // Progress above 100 is clamped before it reaches the loader.
    if (!m_nDownloadTicket || static_cast<unsigned>(ticket) != m_nDownloadTicket || !m_loader.IsVisabled())
        return 0;
    m_loader.SetProgress(static_cast<int>(std::min<WPARAM>(percent, 100)));
    Render();
    return 0;
}

LRESULT CPicFullWnd::OnDownloaded(WPARAM result, LPARAM ticket)
{
    // A download the viewer no longer waits for: the list may have been read again since.
    if (!m_nDownloadTicket || static_cast<unsigned>(ticket) != m_nDownloadTicket || m_nCurrent < 0 || !m_pList) {
        Render();
        return 0;
    }
    // Named by its path, read again from the list: the picture shown may have moved in it.
    const std::wstring path = m_pList->GetRelatedFileName(FirstPictureIndex() + m_nCurrent).GetString();
    if (path != m_strPath) {
        Render();
        return 0;
    }
    // The ticket is cleared only once the report matches the shown picture.
    m_nDownloadTicket = 0;
    KillTimer(TIMER_ANIMATION);
    StopTransition();
    m_bPlaying = false;
    m_strSplash.clear();
    m_loader.ShowLoading(false);
    if (result != 0) {
        wchar_t text[96];
        // A non-zero result shows its code after the translated text.
        swprintf(text, 96, L"%ls:%u", TranslateString(L"Error Code"), static_cast<unsigned>(result));
        m_strSplash = text;
    } else if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        m_strSplash = TranslateString(L"File missing");
    } else {
        ViewerCacheEntry& entry = m_cache.Advance();
        if (!LoadInto(entry, path))
            m_strSplash = TranslateString(L"Error : Fail to load");
        FitLoadedEntry(entry);
    }
    Render();
    if (m_pFrame)
        m_pFrame->OnPictureShown();
    return 0;
}

bool CPicFullWnd::ShowsInStrip(int listIndex)
{
    if (!m_pList || m_nCurrent < 0)
        return false;
    // A list index turned into a picture index, tested against the strip window's half-open range.
    const int index = listIndex - FirstPictureIndex();
    return index >= m_strip.first && index < m_strip.end;
}

void CPicFullWnd::AdoptListPosition()
{
    if (m_nCurrent >= 0 || !m_bAwaitsListPosition || m_strPath.empty() || !m_pList)
        return;
    const int index = m_pList->FindItemByPath(m_strPath.c_str());
    const int first = FirstPictureIndex();
    // Covers a path not found (-1) as well as a match among the folder items; the viewer keeps
    // waiting.
    if (index < first)
        return;
    m_bAwaitsListPosition = false;
    m_nCurrent = index - first;
    m_bStripDirty = true;
    LayoutStrip();
    Render();
}

void CPicFullWnd::OnTouchRecord(const TouchRecord& record)
{
    // The touch tracker is told about free view so that a zoomed picture is not taken for a swipe.
    const TouchAction action = m_touch.Feed(record, m_bFreeView);
    // Lifting the fingers ends a zoom as releasing the button does.
    if (m_touch.TwoFingers() || record.event == TouchEvent::Up)
        m_bFreeView = false;
    switch (action) {
    case TouchAction::ZoomIn: ZoomIn(); break;
    case TouchAction::ZoomOut: ZoomOut(); break;
    case TouchAction::Previous: ShowPicture(SHOW_PREVIOUS, 0); break;
    case TouchAction::Next: ShowPicture(SHOW_NEXT, 0); break;
    case TouchAction::None: break;
    }
}

LRESULT CPicFullWnd::OnTouch(WPARAM wParam, LPARAM lParam)
{
    // At most five touch points are read; the rest of the message is dropped.
    const UINT count = std::min<UINT>(LOWORD(wParam), 5);
    TOUCHINPUT inputs[5] = {};
    HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    if (count == 0 || !::GetTouchInputInfo(handle, count, inputs, sizeof(TOUCHINPUT)))
        return Default();
    TouchRecord record;
    record.count = static_cast<int>(count);
    for (UINT i = 0; i < count; ++i) {
        POINT pt = {TOUCH_COORD_TO_PIXEL(inputs[i].x), TOUCH_COORD_TO_PIXEL(inputs[i].y)};
        ScreenToClient(&pt);
        record.points[i] = pt;
    }
    const DWORD flags = inputs[0].dwFlags;
    // The event kind is taken from the first point's flags alone.
    record.event = (flags & TOUCHEVENTF_DOWN) ? TouchEvent::Down : (flags & TOUCHEVENTF_UP) ? TouchEvent::Up : TouchEvent::Move;
    ::CloseTouchInputHandle(handle);
    OnTouchRecord(record);
    return 0;
}

void CPicFullWnd::AnimationCommand(UINT id)
{
    if (!m_bAnimated)
        return;
    switch (id) {
    case ID_VIEWER_ANI_PREVIOUS:
    case ID_VIEWER_ANI_NEXT:
        KillTimer(TIMER_ANIMATION);
        m_bPlaying = false;
        // The previous and next buttons pause the animation and step one frame; later playing
        // keeps that direction.
        m_bBackward = id == ID_VIEWER_ANI_PREVIOUS;
        StepFrame(m_bBackward);
        break;
    case ID_VIEWER_ANI_START:
        m_bBackward = false;
        // Start while playing rewinds to the first frame and plays forward; while paused it only
        // starts the timer.
        if (m_bPlaying) {
            m_cache.Shown().source->SetFrame(0);
            PrepareDisplay(false);
            Render();
        } else {
            StartAnimation();
        }
        break;
    case ID_VIEWER_ANI_PLAY:
        if (m_bPlaying) {
            KillTimer(TIMER_ANIMATION);
            m_bPlaying = false;
        } else {
            StartAnimation();
        }
        break;
    default:
        break;
    }
}
