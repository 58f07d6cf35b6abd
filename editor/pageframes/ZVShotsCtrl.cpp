/*
 * A crop control window that keeps its own copy of the picture, a weak link to the picture's
 * source, the crop frame and the fit layout. Callers set the picture, then its source and frame,
 * then call CalcLayout. Painting goes through a memory bitmap and draws the fitted picture with
 * the frame's outline, or the placeholder when no picture is held. A press records the frame and
 * the edge hit, and each move rebuilds the frame from that record. Only a release after a real
 * change writes the frame back to the host's model.
 */
#include "ZVShotsCtrl.h"
#include <gdiplus.h>
#include "EditorRules.h"
#include "PageModeHost.h"
#include "SkinUI.h"
#include "UIKitIds.h"
#include "ZVObjGraph.h"
#include "ZVUILibApp.h"

namespace {

const UINT kClassStyle = CS_DBLCLKS;

// GDI+ for the anti-aliased frame; started once for the process.
bool StartGdiplus()
{
    // The static is initialised once even across threads, so a failed start is remembered and the
    // frame is then never drawn.
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

SIZE SizeOf(const CZVImage& picture)
{
    return SIZE{long(picture.GetWidth()), long(picture.GetHeight())};
}

} // namespace

IMPLEMENT_DYNAMIC(CZVShotsCtrl, CWnd)

BEGIN_MESSAGE_MAP(CZVShotsCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CZVShotsCtrl::CZVShotsCtrl()
{
    // The order matches the cursor indexes: 0 hand, 1 west-east, 2 north-south.
    const LPCWSTR cursors[5] = {IDC_HAND, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZENWSE};
    for (int i = 0; i < 5; ++i)
        m_hCursors[i] = ::LoadCursorW(nullptr, cursors[i]);
    m_imgPlaceholder.LoadPNG(IDB_KQ_PLACEHOLDER, GetZVUILibModule());
}

CZVShotsCtrl::~CZVShotsCtrl()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CZVShotsCtrl::Create(const RECT& rect, CWnd* parent, UINT id)
{
    // CS_DBLCLKS lets double-clicks reach OnLButtonDblClk; the arrow is the cursor shown whenever
    // m_nCursor is -1.
    const CString cls = AfxRegisterWndClass(kClassStyle, ::LoadCursorW(nullptr, IDC_ARROW));
    return CWnd::Create(cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id);
}

void CZVShotsCtrl::SetPicture(const CZVImage& picture)
{
    // A new picture drops the link to the old source, so SetSource must come after this call.
    m_source.reset();
    if (picture.IsValid())
        m_image.Copy(picture);
    else
        m_image.Destroy();
    CalcLayout();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CZVShotsCtrl::SetFrame(const CRotateTracker& frame)
{
    m_frame = frame;
    m_frame.UpdateHandleRects();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CZVShotsCtrl::CalcLayout()
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    // Without a window the client rectangle is empty, and without a picture the layout is the
    // default one.
    m_layout = m_image.IsValid() ? ShotsFitLayout(SizeOf(m_image), client) : ShotsLayout();
}

void CZVShotsCtrl::ApplyFrame()
{
    IPageModeHost* host = FindPageModeHost(this);
    if (!host || !m_image.IsValid())
        return;
    // The frame is the picture's the control shows, whichever picture became the model's current
    // one meanwhile (the end of a layout pass chooses the first).
    int index = host->GetCurrentIndex();
    if (!m_source.expired()) {
        const std::shared_ptr<const CKQImageFile> shown = m_source.lock();
        index = shown ? host->GetPages().FindPictureByImage(shown.get()) : -1;
        if (index < 0)
            return;
    }
    // Without such a picture the model keeps its frames.
    if (!host->SetPictureFrame(index, m_frame))
        return;
    // The page is marked modified and the picture is queued only after the model has accepted the
    // frame.
    host->SetModified();
    host->QueuePicture(index);
}

BOOL CZVShotsCtrl::OnEraseBkgnd(CDC*)
{
    // Paint fills the whole client area, so skipping the erase avoids a flash of background.
    return TRUE;
}

void CZVShotsCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // An empty client area would ask for a zero-size bitmap.
    if (client.IsRectEmpty())
        return;
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    Paint(memory, client);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CZVShotsCtrl::Paint(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, SkinListColor(globalData.clrBarFace));
    if (!m_image.IsValid()) {
        // The copy zoomed in OnSize is preferred; otherwise the unzoomed original is fitted again
        // on every paint.
        const CZVImage& placeholder = m_imgScaled.IsValid() ? m_imgScaled : m_imgPlaceholder;
        if (placeholder.IsValid())
            placeholder.Draw(dc.m_hDC, CZVObjGraph::CalcFitWindowSize(SizeOf(placeholder), client), nullptr, true);
        return;
    }
    m_image.Draw(dc.m_hDC, m_layout.fitted, nullptr, true);
    if (!StartGdiplus())
        return;
    Gdiplus::Graphics graphics(dc.m_hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(Gdiplus::Color(0xFF46A2D1), 3.5f);
    Gdiplus::GraphicsPath path;
    // The frame's corners are in control coordinates and are drawn as they are, not through the
    // layout's scale.
    for (int i = 0; i < 4; ++i) {
        const POINT& a = m_frame.points[i];
        const POINT& b = m_frame.points[(i + 1) % 4];
        path.AddLine(int(a.x), int(a.y), int(b.x), int(b.y));
    }
    path.CloseFigure();
    graphics.DrawPath(&pen, &path);
}

void CZVShotsCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_ptPress = point;
    m_frameAtPress = m_frame;
    m_nPressedHit = HitTest(point.x, point.y);
    // The cursor follows the pressed edge until the next move recomputes it.
    m_nCursor = ShotsCursorOfHit(m_nPressedHit);
    m_bDragging = true;
    m_bMoved = false;
    SetCapture();
}

void CZVShotsCtrl::OnMouseMove(UINT flags, CPoint point)
{
    m_nCursor = ShotsCursorAt(m_frame, point.x, point.y);
    if (!(flags & MK_LBUTTON) || !m_bDragging)
        return;
    CRotateTracker frame;
    // Each step starts from the frame at the press, so dragging back to the starting point gives
    // false and the release writes nothing.
    m_bMoved = ShotsDragFrame(m_frameAtPress, m_nPressedHit, m_ptPress, point, m_fAspect, frame);
    m_frame = frame;
    Invalidate(FALSE);
}

void CZVShotsCtrl::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
    const bool write = m_bDragging && m_bMoved;
    m_bDragging = false;
    m_bMoved = false;
    m_nPressedHit = SHOTS_HIT_NONE;
    // A click without a drag leaves the picture and the page as they are.
    if (write)
        ApplyFrame();
}

void CZVShotsCtrl::OnLButtonDblClk(UINT, CPoint)
{
    IPageModeHost* host = FindPageModeHost(this);
    if (!host)
        return;
    const int current = host->GetCurrentIndex();
    // Only a current index inside the picture list asks the host for a replacement.
    if (current >= 0 && current < host->GetPictureCount())
        host->ReplaceCurrentPicture();
}

BOOL CZVShotsCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (wnd == this && m_nCursor >= 0 && m_nCursor < 5) {
        ::SetCursor(m_hCursors[m_nCursor]);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CZVShotsCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    const RECT client = {0, 0, cx, cy};
    const RECT fitted = CZVObjGraph::CalcFitWindowSize(SizeOf(m_imgPlaceholder), client);
    const SIZE size = {fitted.right - fitted.left, fitted.bottom - fitted.top};
    // The placeholder is zoomed again only when both of its fitted sides changed; a failed copy or
    // zoom keeps the last zoomed one.
    if (m_imgPlaceholder.IsValid() && ShotsPlaceholderRescales(size, SizeOf(m_imgScaled))) {
        CZVImage scaled;
        if (scaled.Copy(m_imgPlaceholder) && scaled.Zoom(size.cx, size.cy))
            m_imgScaled.Transfer(scaled);
    }
    CalcLayout();
}
