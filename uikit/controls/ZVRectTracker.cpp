/*
 * Implements CZVRectTracker, a rectangle on a window that the user moves and resizes by dragging
 * its handles with the mouse. Geometry (handle size, handle rectangles, hit tests, the true
 * rectangle) is delegated to tracker:: functions given m_nStyle, the handle size and m_rect. GDI
 * pens, a pattern brush and a cursor table live in one process-wide struct guarded by
 * tracker::kSharedLock: the first construction makes them, SetRectColor/CreatePen replace the pens
 * and SetResizeCursor replaces the cursors. Track and TrackRubberBand pick a handle and call
 * TrackHandle, whose modal loop writes mouse positions into m_rect, draws the drag rectangle
 * through DrawTrackerRect and calls OnChangedRect.
 */
#include "ZVRectTracker.h"
#include <cstdlib>
#include <stdexcept>
#include "TrackerDraw.h"

namespace {

// Pens, brush and cursors shared by every CZVRectTracker of the process. Made by the first
// construction; the pens are replaced (and the old ones released) by SetRectColor/CreatePen.
struct SharedObjects {
    // Set only after every object exists; Fail throws before this line, so the next construction
    // tries again.
    bool made = false;
    HBRUSH hatch = nullptr;
    HPEN dotted = nullptr;
    HPEN solid = nullptr;
    // Indexed by the normalized hit code in SetCursor; SetResizeCursor fills entries 0 to 8, and
    // entry 9 is the cursor shown between the handles of a hatched border.
    HCURSOR cursors[10] = {};
};
SharedObjects g_shared;

// The window of the drag that this thread's tracker loop runs.
thread_local HWND g_trackingWindow = nullptr;

// Saves the previous tracking window and restores it on scope exit, including by exception, so a
// tracking loop started from a handler inside another restores the outer window when it ends.
struct TrackingScope {
    explicit TrackingScope(HWND wnd) : before(g_trackingWindow) { g_trackingWindow = wnd; }
    ~TrackingScope() { g_trackingWindow = before; }
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;
    HWND before;
};

// Every caller holds the shared lock, so it is released here before the throw; the exception
// propagates out of the constructor or CreatePen.
void Fail()
{
    AfxUnlockGlobals(tracker::kSharedLock);
    throw std::runtime_error("tracker: a drawing object could not be made");
}

// Called with the lock held.
void ReplacePens(COLORREF color)
{
    // Both new pens are made before the old ones are deleted, so on failure the shared pens stay
    // as they were.
    HPEN dotted = ::CreatePen(PS_DOT, 0, color);
    HPEN solid = ::CreatePen(PS_SOLID, 0, color);
    if (!dotted || !solid) {
        if (dotted)
            ::DeleteObject(dotted);
        if (solid)
            ::DeleteObject(solid);
        Fail();
    }
    if (g_shared.dotted)
        ::DeleteObject(g_shared.dotted);
    if (g_shared.solid)
        ::DeleteObject(g_shared.solid);
    g_shared.dotted = dotted;
    g_shared.solid = solid;
}

void MakeSharedObjects(COLORREF color)
{
    // The check and the creation run under one lock, so concurrent constructions make the objects
    // once.
    AfxLockGlobals(tracker::kSharedLock);
    if (!g_shared.made) {
        static const WORD kHatch[8] = {0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888};
        // An 8x8 monochrome bitmap, one WORD per row, from the table above.
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, kHatch);
        if (!pattern)
            Fail();
        g_shared.hatch = ::CreatePatternBrush(pattern);
        ::DeleteObject(pattern);
        if (!g_shared.hatch)
            Fail();
        // The color comes from the constructing tracker, so the pens take the first tracker's
        // color until SetRectColor changes them.
        ReplacePens(color);
        tracker::LoadCursorTable(g_shared.cursors);
        g_shared.made = true;
    }
    AfxUnlockGlobals(tracker::kSharedLock);
}

} // namespace

CZVRectTracker::CZVRectTracker() { Construct(); }

CZVRectTracker::CZVRectTracker(const RECT* rect, UINT style)
{
    Construct();
    // rect is dereferenced, so it must not be null; Construct runs first and these values override
    // its empty rectangle and zero style.
    m_rect = *rect;
    m_nStyle = style;
}

CZVRectTracker::~CZVRectTracker() = default;

void CZVRectTracker::Construct()
{
    // m_rectColor already holds its in-class default because Construct runs in the constructor
    // body; a failure here throws and the tracker is not constructed.
    MakeSharedObjects(m_rectColor);
    m_nStyle = 0;
    m_nHandleSize = 32;
    m_sizeMin = CSize(64, 64);
    m_bMask = TRUE;
    m_rect.SetRectEmpty();
    m_rectClient.SetRectEmpty();
    m_rectLast.SetRectEmpty();
    m_sizeLast = CSize(0, 0);
    m_bErase = m_bFinalErase = FALSE;
    m_fAspect = 0;
}

int CZVRectTracker::GetHandleSize(LPCRECT lpRect) const
{
    // DrawTrackerRect passes the drag rectangle; every other caller sizes handles from m_rect.
    return tracker::HandleSize(m_nStyle, m_nHandleSize, lpRect ? *lpRect : static_cast<const RECT&>(m_rect));
}

UINT CZVRectTracker::GetHandleMask() const { return tracker::HandleMask(GetHandleSize(), m_rect); }

void CZVRectTracker::GetTrueRect(LPRECT lpTrueRect) const { *lpTrueRect = tracker::TrueRect(m_nStyle, GetHandleSize(), m_rect); }

int CZVRectTracker::NormalizeHit(int nHandle) const { return tracker::NormalizeHit(m_rect, nHandle); }

void CZVRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const
{
    *pHandleRect = tracker::HandleRect(m_nStyle, GetHandleSize(), m_rect, nHandle);
}

int CZVRectTracker::HitTestHandles(CPoint point) const
{
    return tracker::HitTestHandles(m_nStyle, GetHandleSize(), GetHandleMask(), m_rect, point);
}

int CZVRectTracker::HitTest(CPoint point) const
{
    return tracker::HitTest(m_nStyle, GetHandleSize(), GetHandleMask(), m_rect, point);
}

void CZVRectTracker::GetModifyPointers(int nHandle, LONG** ppx, LONG** ppy, LONG* px, LONG* py)
{
    int x = 0, y = 0;
    // ppx and ppy are written unchecked, so both must be valid; they receive pointers into
    // m_rect's coordinates that the handle moves, and TrackHandle writes through them.
    tracker::ModifyPointers(m_rect, nHandle, ppx, ppy, &x, &y);
    if (px)
        *px = x;
    if (py)
        *py = y;
}

void CZVRectTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
    // m_bAllowInvert is the value the last Track or TrackRubberBand stored.
    tracker::AdjustToMinimum(nHandle, *lpRect, m_sizeMin, m_bAllowInvert != FALSE);
}

void CZVRectTracker::OnChangedRect(const CRect&) {}

void CZVRectTracker::SetAspect(float aspect)
{
    m_fAspect = aspect;
    // The rectangle is emptied so that the caller sets one that fits the new aspect.
    m_rect.SetRect(0, 0, 0, 0);
}

void CZVRectTracker::RectToRectF() { m_rectF = tracker::ToRectF(m_rect); }

void CZVRectTracker::RectFToRect() { m_rect = tracker::FromRectF(m_rectF); }

void CZVRectTracker::SetRectColor(COLORREF color)
{
    m_rectColor = color;
    // The pens are shared, so the new color changes how every tracker of the process draws.
    CreatePen();
}

void CZVRectTracker::CreatePen()
{
    AfxLockGlobals(tracker::kSharedLock);
    ReplacePens(m_rectColor);
    AfxUnlockGlobals(tracker::kSharedLock);
}

void CZVRectTracker::SetResizeCursor(UINT nVert, UINT nHorz, UINT nNWSE, UINT nNESW, UINT nTrack)
{
    // Cursors load from the current resource module; a missing resource gives a null cursor, which
    // is stored as it is.
    HINSTANCE module = AfxGetResourceHandle();
    auto load = [module](UINT id) { return ::LoadCursorW(module, MAKEINTRESOURCEW(id)); };
    AfxLockGlobals(tracker::kSharedLock);
    g_shared.cursors[4] = g_shared.cursors[6] = load(nVert);
    g_shared.cursors[5] = g_shared.cursors[7] = load(nHorz);
    g_shared.cursors[0] = g_shared.cursors[2] = load(nNWSE);
    g_shared.cursors[1] = g_shared.cursors[3] = load(nNESW);
    g_shared.cursors[8] = load(nTrack);
    AfxUnlockGlobals(tracker::kSharedLock);
}

BOOL CZVRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    // Only client-area hits are handled; FALSE lets the caller set its default cursor.
    if (nHitTest != HTCLIENT)
        return FALSE;
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(pWnd->GetSafeHwnd(), &p);
    // A negative result means the point hits neither the rectangle nor a handle.
    int hit = HitTestHandles(p);
    if (hit < 0)
        return FALSE;
    hit = NormalizeHit(hit);
    // A middle hit outside the normalized rectangle lies on the hatched border, so the table's
    // move cursor at index 9 is chosen.
    const RECT inner = tracker::Normalized(m_rect);
    // Between the handles of a hatched border the cursor says "move".
    if (hit == hitMiddle && (m_nStyle & hatchedBorder) && !::PtInRect(&inner, p))
        hit = 9;
    ::SetCursor(g_shared.cursors[hit]);
    return TRUE;
}

void CZVRectTracker::Draw(CDC* pDC) const
{
    HDC dc = pDC->GetSafeHdc();
    // Map mode and origins are reset, so m_rect is drawn in device pixels whatever the caller's
    // mapping; RestoreDC undoes all of it.
    const int saved = ::SaveDC(dc);
    ::SetMapMode(dc, MM_TEXT);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    RECT r = tracker::Normalized(m_rect);

    if (m_nStyle & (solidLine | dottedLine)) {
        ::SelectObject(dc, (m_nStyle & dottedLine) ? g_shared.dotted : g_shared.solid);
        ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        // Forces a plain pen copy whatever raster mode the caller left; Rectangle excludes its
        // right and bottom edges, hence the +1.
        const int rop = ::SetROP2(dc, R2_COPYPEN);
        ::Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
        ::SetROP2(dc, rop);
    }
    // From here r has exclusive bounds, so the hatch below fills just inside the outline.
    ++r.right;
    ++r.bottom;
    if (m_nStyle & (hatchInside | hatchedBorder))
        ::UnrealizeObject(g_shared.hatch);
    if (m_nStyle & hatchInside) {
        ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        ::SelectObject(dc, g_shared.hatch);
        // Transparent background mode keeps the pattern's background bits from painting over the
        // picture.
        const int mode = ::SetBkMode(dc, TRANSPARENT);
        const int rop = ::SetROP2(dc, R2_MASKNOTPEN);
        ::Rectangle(dc, r.left + 1, r.top + 1, r.right, r.bottom);
        ::SetROP2(dc, rop);
        ::SetBkMode(dc, mode);
    }
    const bool frame = (m_nStyle & hatchedBorder) != 0;
    const bool handles = (m_nStyle & (resizeInside | resizeOutside)) != 0;
    if (frame || handles) {
        RECT handleRects[8];
        // Rectangles are computed for all eight handles; GetHandleMask tells DrawFrameAndHandles
        // which of them to use.
        for (int h = 0; h < 8; ++h)
            handleRects[h] = tracker::HandleRect(m_nStyle, GetHandleSize(), m_rect, h);
        tracker::DrawFrameAndHandles(dc, tracker::TrueRect(m_nStyle, GetHandleSize(), m_rect), m_rectClient, m_bMask != FALSE,
                                     frame, handles, GetHandleMask(), handleRects);
    }
    ::RestoreDC(dc, saved);
}

void CZVRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd)
{
    CRect rect = tracker::Normalized(*lpRect);
    if (pWndClipTo) {
        pWnd->ClientToScreen(&rect);
        // The rectangle moves from pWnd's client coordinates to those of the clip window the DC
        // belongs to.
        pWndClipTo->ScreenToClient(&rect);
    }
    CSize size(0, 0);
    // On the final erase size stays 0, so DrawDragRect only removes the last rectangle and draws
    // no new one.
    if (!m_bFinalErase) {
        if (m_nStyle & hatchedBorder) {
            // The drag frame's thickness comes from the handle size of the drag rectangle, at
            // least 1.
            const int border = std::max(1, GetHandleSize(rect) - 29);
            size = CSize(border, border);
            rect.InflateRect(size);
        } else {
            size = CSize(1, 1);
        }
    }
    // With m_bErase set and not final, nothing is drawn and only m_rectLast is updated; the next
    // draw then erases that rectangle while drawing the new one.
    if (m_bFinalErase || !m_bErase)
        pDC->DrawDragRect(rect, size, m_rectLast, m_sizeLast);
    m_rectLast = rect;
    m_sizeLast = size;
}

BOOL CZVRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo)
{
    // A press that misses the tracker ends no drag of it: nothing of the drag before is told.
    m_bReleased = FALSE;
    // Refreshed before each drag so Draw masks against the current client area.
    pWnd->GetClientRect(&m_rectClient);
    const int hit = HitTestHandles(point);
    // A miss returns FALSE without starting the loop.
    if (hit < 0)
        return FALSE;
    m_bAllowInvert = bAllowInvert;
    return TrackHandle(hit, pWnd, point, pWndClipTo);
}

HWND CZVRectTracker::TrackingWindow() { return g_trackingWindow; }

BOOL CZVRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    pWnd->GetClientRect(&m_rectClient);
    m_bAllowInvert = bAllowInvert;
    // A zero-size rectangle at the press point whose bottom-right corner follows the mouse, so the
    // band grows from the press.
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, pWnd, point, nullptr);
}

// The modal loop takes each message once and dispatches it once. A mouse move or the button's
// release sets the rectangle before the window's own handlers see it, so what they show of the
// rectangle is where the mouse is now; the drag rectangle is drawn after them. The loop ends on
// the button's release (applied even when the window let go of the mouse as it took it), on
// Escape or the right button (the rectangle goes back), and when the window loses the capture
// otherwise (the rectangle stays as it is). Only the release counts as the end of the drag.
BOOL CZVRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo)
{
    m_bReleased = FALSE;
    // If any window already holds the capture, no drag starts and m_bReleased stays FALSE.
    if (::GetCapture() != nullptr)
        return FALSE;
    // Keeps temporary MFC objects, such as the CDC from FromHandle below, alive while the loop
    // dispatches messages.
    AfxLockTempMaps();
    const int width = m_rect.Width(), height = m_rect.Height();
    HWND wnd = pWnd->GetSafeHwnd();
    ::SetCapture(wnd);
    // Pending paints are done before the drag rectangle is drawn, so a later repaint does not
    // overwrite it.
    pWnd->UpdateWindow();
    if (pWndClipTo)
        pWndClipTo->UpdateWindow();
    const CRect saved = m_rect;

    LONG *px = nullptr, *py = nullptr;
    LONG xDiff = 0, yDiff = 0;
    GetModifyPointers(nHandle, &px, &py, &xDiff, &yDiff);
    // The offset from the press to the edge being moved: pressing at x 105 on a left edge at 100
    // gives 5, so a mouse at 205 puts the left edge at 200.
    xDiff = point.x - xDiff;
    yDiff = point.y - yDiff;

    HWND drawWnd = pWndClipTo ? pWndClipTo->GetSafeHwnd() : wnd;
    HDC drawHdc = ::GetDCEx(drawWnd, nullptr, DCX_CACHE);
    CDC* drawDC = CDC::FromHandle(drawHdc);

    bool moved = false;
    const TrackingScope tracking(wnd);
    while (::GetCapture() == wnd) {
        MSG msg;
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // 0 is WM_QUIT, which is posted again so the outer message loop still ends; -1 is an error
        // and only ends the drag.
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const bool mouse = msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP;
        const CRect old = m_rect;
        if (mouse) {
            // Coordinates are signed 16-bit, so positions left of or above the window come out
            // negative.
            const LONG x = static_cast<short>(LOWORD(msg.lParam)), y = static_cast<short>(HIWORD(msg.lParam));
            if (px)
                *px = x - xDiff;
            if (py)
                *py = y - yDiff;
            if (nHandle == hitMiddle) {
                // Moving the whole rectangle sets only left and top; right and bottom follow to
                // keep the starting size.
                m_rect.right = m_rect.left + width;
                m_rect.bottom = m_rect.top + height;
            }
            if (m_fAspect != 0)
                m_rect.bottom = tracker::AspectBottom(m_rect, m_fAspect);
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        // The window's own release handling may let go of the mouse as it takes the release:
        // the release is still where the drag ends. Any other loss ends the drag where it is.
        if (::GetCapture() != wnd && !(msg.message == WM_LBUTTONUP && msg.hwnd == wnd)) {
            // The rectangle goes back to its value before this message and the drag ends without a
            // release.
            m_rect = old;
            break;
        }
        bool done = false;
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            m_bFinalErase = msg.message == WM_LBUTTONUP;
            // The previous drag rectangle is erased only if one was drawn; OnChangedRect gets the
            // rectangle from before this message.
            if (old != m_rect || m_bFinalErase) {
                if (moved) {
                    m_bErase = TRUE;
                    DrawTrackerRect(old, pWndClipTo, drawDC, pWnd);
                }
                OnChangedRect(old);
                if (!m_bFinalErase)
                    moved = true;
            }
            if (m_bFinalErase) {
                m_bReleased = TRUE;
                done = true;
                break;
            }
            if (old != m_rect) {
                m_bErase = FALSE;
                DrawTrackerRect(m_rect, pWndClipTo, drawDC, pWnd);
            }
            break;
        }
        case WM_KEYDOWN:
            if (msg.wParam != VK_ESCAPE)
                break;
            [[fallthrough]];
        case WM_RBUTTONDOWN:
            // Escape or the right button erases a drawn rectangle and restores the starting one.
            if (moved) {
                m_bErase = m_bFinalErase = TRUE;
                DrawTrackerRect(m_rect, pWndClipTo, drawDC, pWnd);
            }
            m_rect = saved;
            done = true;
            break;
        default:
            break;
        }
        if (done)
            break;
    }

    ::ReleaseDC(drawWnd, drawHdc);
    // The capture may already be lost, so it is released only when this window still holds it.
    if (::GetCapture() == wnd)
        ::ReleaseCapture();
    AfxUnlockTempMaps(FALSE);
    // A drag with no move before the release keeps the starting rectangle, even where the release
    // point differs.
    if (!moved)
        m_rect = saved;
    // Cleared so that later DrawTrackerRect calls outside a drag draw normally.
    m_bErase = m_bFinalErase = FALSE;
    // TRUE only when the rectangle ends different from where it started.
    return saved != m_rect;
}
