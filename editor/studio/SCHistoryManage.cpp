/*
 * Keeps capture edits (shapes, pen strokes, mosaic blocks, text and reloads) as a list of records,
 * and redraws them by replaying that list onto a working buffer. Each add or removal bumps a
 * change count. Replay starts from the base snapshot. A reload record starts again from that
 * snapshot. Each mosaic record first copies the working buffer into the before buffer. GDI+ and
 * GDI drawing is flushed before pixels are read or copied.
 */
#include "SCHistoryManage.h"
#include <algorithm>
#include <cstring>
#include "CaptureRules.h"

using namespace Gdiplus;

namespace {

// Pens are always fully opaque: alpha 255 with the colour's red, green and blue.
Color OpaqueColor(COLORREF color)
{
    return Color(255, GetRValue(color), GetGValue(color), GetBValue(color));
}

// GDI+ and GDI may still hold drawing for the buffer; pixel reads and copies wait for it.
void FinishDrawing(Graphics* graphics)
{
    if (graphics)
        graphics->Flush(FlushIntentionSync);
    ::GdiFlush();
}

} // namespace

// The shape fills the box of the two points in either order: from (50,40) to (10,10) gives left
// 10, top 10, 40 wide, 30 high. Unknown types draw nothing.
void DrawCaptureShape(Graphics& graphics, int type, POINT from, POINT to, COLORREF color, int width)
{
    Pen pen(OpaqueColor(color), static_cast<REAL>(width));
    const int left = std::min(from.x, to.x), top = std::min(from.y, to.y);
    const int w = std::abs(to.x - from.x), h = std::abs(to.y - from.y);
    switch (type) {
    case kToolRectangle: graphics.DrawRectangle(&pen, left, top, w, h); break;
    case kToolEllipse: graphics.DrawEllipse(&pen, left, top, w, h); break;
    case kToolArrow: {
        // The filled arrow head is sized in units of the pen's width.
        AdjustableArrowCap cap(5.0f, 3.0f, TRUE);
        pen.SetCustomEndCap(&cap);
        graphics.DrawLine(&pen, static_cast<INT>(from.x), static_cast<INT>(from.y), static_cast<INT>(to.x),
                          static_cast<INT>(to.y));
        break;
    }
    default: break;
    }
}

void DrawCapturePenSegment(Graphics& graphics, POINT from, POINT to, COLORREF color, int width)
{
    Pen pen(OpaqueColor(color), static_cast<REAL>(width));
    // Round caps and joins let the short segments of one stroke meet without gaps or notches.
    pen.SetStartCap(LineCapRound);
    pen.SetEndCap(LineCapRound);
    pen.SetLineJoin(LineJoinRound);
    graphics.DrawLine(&pen, static_cast<INT>(from.x), static_cast<INT>(from.y), static_cast<INT>(to.x), static_cast<INT>(to.y));
}

void DrawCaptureMosaic(CKQMemDC& working, const CKQMemDC& before, POINT at, int size)
{
    // Nothing happens unless both buffers exist, match in size and are 24 bits per pixel.
    if (!working.GetBits() || !before.GetBits() || working.GetWidth() != before.GetWidth() ||
        working.GetHeight() != before.GetHeight() || working.GetBitsPerPixel() != 24 || before.GetBitsPerPixel() != 24)
        return;
    ::GdiFlush();
    const capture::PixelRows rows = {working.GetBits(), working.GetWidth(), working.GetHeight(), working.GetStride()};
    capture::ApplyMosaicBlock(rows, before.GetBits(), at.x, at.y, size);
}

void DrawCaptureText(CDC& dc, CWordArtInfo& text)
{
    text.DrawEffectText(&dc);
}

void DrawCaptureRecord(const CaptureCanvas& canvas, CSCHistoryData& record)
{
    const std::vector<POINT>& p = record.points;
    switch (record.type) {
    case kToolRectangle:
    case kToolEllipse:
    case kToolArrow:
        // A shape with fewer than two points is skipped.
        if (p.size() >= 2)
            DrawCaptureShape(canvas.graphics, record.type, p[0], p[1], record.color, record.width);
        break;
    case kToolPen:
        // Each pair of neighbouring points is one segment, so a single point draws nothing.
        for (size_t i = 1; i < p.size(); ++i)
            DrawCapturePenSegment(canvas.graphics, p[i - 1], p[i], record.color, record.width);
        break;
    case kToolMosaic:
        // Every block reads the cells as they were before the stroke, as while it was drawn.
        for (const POINT& at : p)
            DrawCaptureMosaic(canvas.working, canvas.before, at, record.width);
        break;
    case kToolText:
        // Text goes through the device context, so pending GDI+ drawing is flushed first to keep
        // the order of strokes.
        FinishDrawing(&canvas.graphics);
        DrawCaptureText(canvas.working, record.wordArt);
        break;
    default: break;
    }
    FinishDrawing(&canvas.graphics);
}

void CopyCaptureBuffer(CKQMemDC& to, const CKQMemDC& from)
{
    // Only stride and height are compared; the copy takes stride times height bytes.
    if (!to.GetBits() || !from.GetBits() || to.GetStride() != from.GetStride() || to.GetHeight() != from.GetHeight())
        return;
    ::GdiFlush();
    std::memcpy(to.GetBits(), from.GetBits(), static_cast<size_t>(from.GetStride()) * static_cast<size_t>(from.GetHeight()));
}

void CSCHistoryManage::AddShape(const POINT* points, int count, COLORREF color, int width, int type)
{
    CSCHistoryData record;
    // A null pointer or a count of zero or less gives a record with no points.
    if (points && count > 0)
        record.points.assign(points, points + count);
    record.color = color;
    record.width = width;
    record.type = type;
    m_records.push_back(std::move(record));
    ++m_changes;
}

void CSCHistoryManage::AddText(const CWordArtInfo& text)
{
    CSCHistoryData record;
    record.wordArt = text;
    record.type = kToolText;
    m_records.push_back(std::move(record));
    ++m_changes;
}

void CSCHistoryManage::AddReload()
{
    CSCHistoryData record;
    record.type = kRecordReload;
    m_records.push_back(std::move(record));
    ++m_changes;
}

void CSCHistoryManage::RemoveLast()
{
    // An empty list is left alone, and the change count stays as it is.
    if (m_records.empty())
        return;
    m_records.pop_back();
    ++m_changes;
}

void CSCHistoryManage::Replay(const CaptureCanvas& canvas)
{
    FinishDrawing(&canvas.graphics);
    CopyCaptureBuffer(canvas.working, baseSnapshot);
    for (CSCHistoryData& record : m_records) {
        if (record.type == kRecordReload) {
            FinishDrawing(&canvas.graphics);
            // A reload throws away everything drawn before it.
            CopyCaptureBuffer(canvas.working, baseSnapshot);
            continue;
        }
        if (record.type == kToolMosaic)
            CopyCaptureBuffer(canvas.before, canvas.working);
        DrawCaptureRecord(canvas, record);
    }
    // The before buffer ends equal to the working buffer, ready for the next mosaic stroke.
    CopyCaptureBuffer(canvas.before, canvas.working);
}
