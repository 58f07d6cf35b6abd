/*
 * Shows the watermark dialog's preview: the sample picture fitted into the window, with the
 * watermark drawn over it and dragged with the mouse. LoadSample keeps a reduced copy of the
 * sample and its full size, and SetSource stores the watermark. SetWatermarkParams then derives
 * the shown picture from the source's opacity and zoom, and LayoutWatermark turns m_place into
 * m_markRect. A drag moves m_markRect and writes back m_place. Painting goes into a memory DC that
 * is copied to the screen in one BitBlt.
 */
#include "WatermarkWnd.h"
#include "BatchPreview.h"
#include <algorithm>
#include "ImageMath.h"

BEGIN_MESSAGE_MAP(CWatermarkWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CWatermarkWnd::CWatermarkWnd() = default;

CWatermarkWnd::~CWatermarkWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CWatermarkWnd::Create(CWnd* parent, const RECT& rect, UINT id)
{
    const LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(windowClass, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

SIZE CWatermarkWnd::ClientSize() const
{
    CRect client;
    GetClientRect(&client);
    return SIZE{client.Width(), client.Height()};
}

bool CWatermarkWnd::LoadSample(const wchar_t* path, SIZE maxSize)
{
    // The note is cleared first, so a successful load removes the text of an earlier failure.
    m_note.clear();
    if (!LoadSampleUpright(m_sample, path)) {
        m_note = UnreadableSampleText(path);
        return false;
    }
    // The full size is taken before the reduction, so the watermark's scale follows the real
    // picture rather than the preview copy.
    m_sampleSize = SIZE{long(m_sample.GetWidth()), long(m_sample.GetHeight())};
    // A non-positive maxSize keeps the sample at full size.
    if (maxSize.cx > 0 && maxSize.cy > 0)
        m_sample.ResampleInFrame(maxSize.cx, maxSize.cy, true);
    return true;
}

void CWatermarkWnd::SetSource(const CZVImage& source)
{
    m_source = source;
}

void CWatermarkWnd::ClearSource()
{
    // Both are cleared, so the next paint shows no mark.
    m_source = CZVImage();
    m_shown = CZVImage();
}

void CWatermarkWnd::SetWatermarkParams(int opacity, bool useZoom, int zoomScale)
{
    m_opacity = opacity;
    m_useZoom = useZoom;
    m_zoomScale = zoomScale;
    // The parameters are stored even without a source, because OnSize passes the stored values
    // back in.
    if (!m_source.IsValid()) {
        m_shown = CZVImage();
        return;
    }
    m_shown = m_source;
    // An alpha channel is made when missing, so the opacity has something to cap; an opacity above
    // 100 leaves the alpha as it is.
    if (!m_shown.AlphaIsValid())
        m_shown.AlphaCreate();
    if (opacity <= 100)
        m_shown.AlphaSetMax(WatermarkAlpha(opacity));
    const SIZE shown = WatermarkShownSize(SIZE{long(m_source.GetWidth()), long(m_source.GetHeight())}, m_sampleSize,
                                          ClientSize(), useZoom, zoomScale);
    // The picture is only resampled with zoom on, and only when the computed size is positive and
    // differs from its current one.
    if (useZoom && shown.cx > 0 && (shown.cx != long(m_shown.GetWidth()) || shown.cy != long(m_shown.GetHeight())))
        m_shown.Resample(shown.cx, shown.cy, 1);
}

void CWatermarkWnd::LayoutWatermark()
{
    if (!m_source.IsValid()) {
        m_markRect.SetRectEmpty();
        return;
    }
    const SIZE mark = WatermarkShownSize(SIZE{long(m_source.GetWidth()), long(m_source.GetHeight())}, m_sampleSize,
                                         ClientSize(), m_useZoom, m_zoomScale);
    // The free function of the same name computes the rectangle from the place, the client size
    // and the mark's size.
    m_markRect = ::LayoutWatermark(m_place, ClientSize(), mark);
}

void CWatermarkWnd::UpdateOffsetsFromRect()
{
    m_place = ::UpdateOffsetsFromRect(m_markRect, ClientSize());
}

void CWatermarkWnd::Repaint()
{
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Returning TRUE skips erasing, since OnPaint fills the whole client area anyway.
BOOL CWatermarkWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CWatermarkWnd::OnSize(UINT, int cx, int cy)
{
    if (cx > 0 && cy > 0)
        m_memDC.AdjustGDIBitmap(cx, cy, 32);
    // The shown watermark and its rectangle both depend on the client size, so they are rebuilt on
    // each resize.
    SetWatermarkParams(m_opacity, m_useZoom, m_zoomScale);
    LayoutWatermark();
}

void CWatermarkWnd::OnPaint()
{
    CPaintDC dc(this);
    const SIZE client = ClientSize();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    // The memory bitmap is resized here too, in case OnSize skipped a zero size.
    if (m_memDC.GetWidth() != client.cx || m_memDC.GetHeight() != client.cy)
        m_memDC.AdjustGDIBitmap(client.cx, client.cy, 32);
    if (!m_memDC.GetSafeHdc())
        return;
    const RECT all = {0, 0, client.cx, client.cy};
    // Gray shows around the fitted sample and over the whole area when there is none.
    m_memDC.FillSolidRect(&all, RGB(128, 128, 128));
    if (m_sample.IsValid()) {
        const RECT fit = zvimage::FitRect(long(m_sample.GetWidth()), long(m_sample.GetHeight()), all, true);
        m_sample.Draw(m_memDC.GetSafeHdc(), fit, nullptr, true);
    }
    if (m_shown.IsValid() && !m_markRect.IsRectEmpty())
        m_shown.Draw(m_memDC.GetSafeHdc(), m_markRect, nullptr, true);
    if (!m_note.empty()) {
        // The note uses the parent's font, or the global regular font when the parent has none.
        CFont* font = GetParent() ? GetParent()->GetFont() : nullptr;
        const HGDIOBJ old = ::SelectObject(m_memDC.GetSafeHdc(), font && font->GetSafeHandle() ? font->GetSafeHandle()
                                                                                               : globalData.fontRegular.GetSafeHandle());
        ::SetBkMode(m_memDC.GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(m_memDC.GetSafeHdc(), RGB(255, 255, 255));
        RECT text = all;
        ::DrawTextW(m_memDC.GetSafeHdc(), m_note.c_str(), -1, &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        ::SelectObject(m_memDC.GetSafeHdc(), old);
    }
    dc.BitBlt(0, 0, client.cx, client.cy, &m_memDC, 0, 0, SRCCOPY);
}

void CWatermarkWnd::OnLButtonDown(UINT, CPoint point)
{
    // Only a press inside the mark starts a drag.
    if (!m_markRect.PtInRect(point))
        return;
    m_dragging = true;
    // The grab offset keeps the same point of the mark under the cursor: with the mark at (100,50)
    // and a press at (110,60), the grab is (10,10), so a move to (200,80) puts the mark's corner
    // at (190,70).
    m_grab = CPoint(point.x - m_markRect.left, point.y - m_markRect.top);
    SetCapture();
}

void CWatermarkWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // Moves without the left button held are ignored, even if a drag was not ended.
    if (!m_dragging || !(nFlags & MK_LBUTTON))
        return;
    m_markRect.OffsetRect(point.x - m_grab.x - m_markRect.left, point.y - m_grab.y - m_markRect.top);
    // The place is recomputed on each step, so m_place always matches the dragged rectangle.
    UpdateOffsetsFromRect();
    Repaint();
    if (m_onDragged)
        m_onDragged();
}

void CWatermarkWnd::OnLButtonUp(UINT, CPoint)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    ReleaseCapture();
}
