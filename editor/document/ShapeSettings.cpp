/*
 * Compares shape settings, builds the line tool's defaults, and draws a shape into a picture.
 * DrawToImage finds the shape's library entry and, for later library shapes, derives the height
 * from the entry's proportions. It then checks the size, recreates the target as a 24-bit picture
 * with alpha, and fills it with the shape's colour at zero alpha. After that it runs a fill pass
 * and an outline pass, each ending in FillPathMask. Figures below SHAPE_FIRST_LIBRARY go through
 * tables of member pointers indexed by shape number. The rounded rectangle and the polygon have
 * their own calls, and higher numbers draw the entry's path string.
 */
#include "ShapeSettings.h"
#include <algorithm>
#include "EditorAppState.h"
#include "ImageLimits.h"
#include "ZVGraphics.h"
#include "ZVImage.h"
#include "ZVMatrix.h"

namespace {

typedef bool (CZVGraphics::*PenFigure)(const CZVPen&, float, float, float, float);
typedef bool (CZVGraphics::*BrushFigure)(const CZVBrushSolid&, float, float, float, float);

// Indexed by figure number; the rounded rectangle (1) takes a radius and is drawn apart.
const PenFigure kDrawFigures[] = {
    &CZVGraphics::DrawRectangle, nullptr, &CZVGraphics::DrawEllipse, &CZVGraphics::DrawTriangle,
    &CZVGraphics::DrawRightTriangle, &CZVGraphics::DrawDiamond, &CZVGraphics::DrawPentagon,
    &CZVGraphics::DrawHexagon, &CZVGraphics::DrawBallonSW,
};
// Kept in the same order as kDrawFigures, one slot per figure below SHAPE_FIRST_LIBRARY, because
// the shape number indexes both tables directly. The null slot 1 is never called, since the
// rounded rectangle is tested first.
const BrushFigure kFillFigures[] = {
    &CZVGraphics::FillRectangle, nullptr, &CZVGraphics::FillEllipse, &CZVGraphics::FillTriangle,
    &CZVGraphics::FillRightTriangle, &CZVGraphics::FillDiamond, &CZVGraphics::FillPentagon,
    &CZVGraphics::FillHexagon, &CZVGraphics::FillBallonSW,
};

} // namespace

bool SameShapeSettings(const ShapeSettings& a, const ShapeSettings& b)
{
    // The four-iterator std::equal also requires both lists of corners to have the same count.
    const auto samePoint = [](const ZVPOINTF& p, const ZVPOINTF& q) { return p.x == q.x && p.y == q.y; };
    return a.shape == b.shape && a.lineStyle == b.lineStyle && a.lineOption == b.lineOption && a.width == b.width &&
           a.height == b.height && a.outlineWidth == b.outlineWidth && a.cornerRadius == b.cornerRadius &&
           a.reserved1 == b.reserved1 && a.reserved2 == b.reserved2 && a.fillAlpha == b.fillAlpha &&
           a.fillOn == b.fillOn && a.outlineColour == b.outlineColour && a.fillColour == b.fillColour &&
           a.secondColour == b.secondColour &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), samePoint);
}

ShapeSettings DefaultLineSettings()
{
    ShapeSettings line;
    line.shape = 40;
    line.outlineWidth = 5;
    line.fillAlpha = 255;
    line.outlineColour = RGB(0, 0, 0);
    return line;
}

BOOL ShapeSettings::DrawToImage(CZVImage* target)
{
    // Uses the library loaded into the application state.
    return DrawToImage(target, GetEditorAppState().shapeLibrary);
}

BOOL ShapeSettings::DrawToImage(CZVImage* target, const ShapeLibrary& library)
{
    if (!target)
        return FALSE;
    const ShapeLibraryEntry* entry = ShapeLibraryEntryFor(library, shape);
    // The polygon is drawn from its own points; entry 32, which its number would name, is
    // reached by picture frames only, and must not reshape it.
    if (shape == SHAPE_POLYGON)
        entry = nullptr;
    // The later library shapes keep the entry's proportions; the first ones stretch.
    if (shape > 31 && entry && entry->width != 0 && entry->height != 0) {
        // The height is derived from the width and written back into the settings. For example, an
        // entry of 200×100 with width 300 gives a ratio of 2 and a height of 150. The negated
        // range test also rejects a NaN and a height below 1, such as from a width of 0.
        const double h = width / (double(entry->width) / entry->height);
        if (!(h >= 1.0 && h <= zvimage::kMaxSide))
            return FALSE;
        height = static_cast<int32_t>(h);
    }
    if (width < 1 || height < 1 || !zvimage::SizeAllowed(width, height))
        return FALSE;
    // The margin is half the outline, rounded, so the inside pen stays within the picture. For
    // example, an outline of 5 gives m = 3, and a width of 100 leaves an inner width of 94.
    const int m = outlineWidth > 0 ? static_cast<int>(outlineWidth * 0.5 + 0.5) : 0;
    const int innerWidth = width - 2 * m, innerHeight = height - 2 * m;
    if (innerWidth <= 0 || innerHeight <= 0)
        return FALSE;

    // The old picture is released before Create makes the new size.
    target->Clear(0);
    if (!target->Create(width, height, 24, 4) || !target->AlphaCreate())
        return FALSE;
    target->AlphaSet(0);
    // Soft edges blend toward the shape's own colour, not toward black.
    RGBQUAD under = CxImage::RGBtoRGBQUAD(outlineWidth > 0 ? outlineColour : fillColour);
    // Zero alpha keeps the background invisible; only its colour shows where edges blend.
    under.rgbReserved = 0;
    target->SetRectColor(RECT{0, 0, width, height}, under);

    const float x = float(m), y = float(m), w = float(innerWidth), h = float(innerHeight);
    if (shape == SHAPE_ROUNDED_RECT)
        cornerRadius = std::min(cornerRadius, std::min(innerWidth, innerHeight) / 2);
    const bool polygonDrawable = shape == SHAPE_POLYGON && !points.empty();
    auto polygon = [&] {
        CZVGraphicsPath path;
        path.AddPolygonPoints(points.data(), static_cast<long>(points.size()));
        CZVMatrix scale;
        // Corners are kept in 0..width and 0..height; this maps them into the inner rectangle. For
        // example, with width 100 and an outline of 10, m = 5 and w = 90, so the corner (100,0)
        // lands at (95,5).
        scale.Scale(w / width, h / height);
        scale.Translate(x, y, ZVMatrixOrderAppend);
        path.Transform(scale);
        return path;
    };

    if (fillOn) {
        CZVGraphics g(target);
        g.CreateMask();
        const CZVBrushSolid brush(ZVMakeARGB(255, fillColour));
        if (shape == SHAPE_ROUNDED_RECT)
            g.FillRoundedRect(brush, x, y, w, h, float(cornerRadius));
        else if (shape >= 0 && shape < SHAPE_FIRST_LIBRARY)
            (g.*kFillFigures[shape])(brush, x, y, w, h);
        else if (shape == SHAPE_POLYGON) {
            if (polygonDrawable)
                g.FillPath(brush, polygon());
        }
        else if (entry)
            g.FillPathString(brush, entry->path.c_str(), x, y, w, h);
        // Only the low byte of fillAlpha sets the fill's opacity.
        g.FillPathMask(static_cast<BYTE>(fillAlpha & 0xFF));
    }
    if (outlineWidth > 0) {
        CZVGraphics g(target);
        g.CreateMask();
        CZVPen pen(ZVMakeARGB(255, outlineColour), float(outlineWidth));
        pen.m_nStyle = ZVPenInside;
        pen.m_nDashStyle = lineStyle;
        if (shape == SHAPE_ROUNDED_RECT)
            g.DrawRoundedRect(pen, x, y, w, h, float(cornerRadius));
        else if (shape >= 0 && shape < SHAPE_FIRST_LIBRARY)
            (g.*kDrawFigures[shape])(pen, x, y, w, h);
        else if (shape == SHAPE_POLYGON) {
            if (polygonDrawable)
                g.DrawPath(pen, polygon());
        }
        else if (entry)
            g.DrawPathString(pen, entry->path.c_str(), x, y, w, h);
        // The outline is always laid on fully opaque.
        g.FillPathMask(255);
    }
    return TRUE;
}
