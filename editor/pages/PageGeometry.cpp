/*
 * Works out the page model's geometry: placeholder sizes and icon sides, where a picture sits when
 * fitted into the crop area, frames fitted to a slot's aspect, and the mapping of crop-area points
 * into picture pixels. FittedPictureRect underlies the rest: it takes the library's fit and makes
 * it relative to the crop area's corner, so that MapToPicture, FitFrameToBox, FittedCutInPicture
 * and RescaleCropFrame all work in those coordinates. FittedCutInPicture calls FitFrameToBox to
 * learn whether the crop area shrank the frame. No function keeps state.
 */
#include "PageGeometry.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "ImageLimits.h"
#include "ZVObjGraph.h"

namespace {

const double kPlaceholderMinSide = 128;

long Truncate(double value)
{
    // Clamped first, because converting a double beyond long's range is undefined behaviour.
    return long(std::clamp(value, double(LONG_MIN), double(LONG_MAX)));
}

// The picture's scale in the crop area; 0 when it is not shown at all.
double ShownScale(SIZE picture, const RECT& fitted)
{
    return picture.cx > 0 ? double(fitted.right - fitted.left) / picture.cx : 0.0;
}

} // namespace

SIZE PlaceholderSize(long width, long height, bool combineLayout)
{
    // A slot of no size still gets a picture: a template may declare one, and the rule below
    // divides by both sides.
    double w = std::max(1L, width), h = std::max(1L, height);
    if (!combineLayout) {
        if (w < kPlaceholderMinSide) {
            // Each step keeps the aspect. A 64 x 32 slot becomes 128 x 64 here, then 256 x 128 in
            // the next step.
            h = std::trunc(kPlaceholderMinSide / (w / h));
            w = kPlaceholderMinSide;
        }
        if (h < kPlaceholderMinSide) {
            w = std::trunc(w / h * kPlaceholderMinSide);
            h = kPlaceholderMinSide;
        }
    }
    // A sliver of a slot would ask for a picture of billions of pixels; shrink it, aspect kept.
    const double side = zvimage::kMaxSide, pixels = double(zvimage::kMaxPixels);
    // The smallest factor wins, so both sides and the pixel count stay within the limits. The
    // square root shrinks both sides alike, which keeps the aspect.
    const double shrink = std::min({1.0, side / w, side / h, std::sqrt(pixels / (w * h))});
    return SIZE{std::max(1L, long(w * shrink)), std::max(1L, long(h * shrink))};
}

int PlaceholderIconSide(SIZE placeholder)
{
    // The smaller side decides: 100 x 200 gets 64, because 100 is not below 97 but is below 145.
    if (placeholder.cx < 48 || placeholder.cy < 48)
        return 16;
    if (placeholder.cx < 97 || placeholder.cy < 97)
        return 32;
    if (placeholder.cx < 145 || placeholder.cy < 145)
        return 64;
    return 128;
}

RECT FittedPictureRect(SIZE picture, const RECT& cropArea)
{
    RECT fitted = CZVObjGraph::CalcFitWindowSize(picture, cropArea);
    OffsetRect(&fitted, -cropArea.left, -cropArea.top);
    return fitted;
}

RECT FitFrameToBox(const RECT& frame, const RECT& box, const RECT& cropArea)
{
    const int64_t boxWidth = int64_t(box.right) - box.left, boxHeight = int64_t(box.bottom) - box.top;
    if (boxWidth <= 0 || boxHeight <= 0)
        return frame;
    const double aspect = double(boxWidth) / double(boxHeight);
    long w = frame.right - frame.left, h = frame.bottom - frame.top;
    // The longer side is kept. A 200 x 100 frame against a square box becomes 200 x 200, which
    // FittedPictureRect may then shrink into the crop area.
    if (w >= h)
        h = Truncate(w / aspect);
    else
        w = Truncate(h * aspect);
    return FittedPictureRect(SIZE{w, h}, cropArea);
}

RECT FittedCutInPicture(SIZE picture, const RECT& box, const RECT& cropArea)
{
    const int64_t boxWidth = int64_t(box.right) - box.left, boxHeight = int64_t(box.bottom) - box.top;
    if (boxWidth <= 0 || boxHeight <= 0 || picture.cx <= 0 || picture.cy <= 0)
        return RECT{0, 0, picture.cx, picture.cy};
    // The side kept is the one FitFrameToBox keeps: the longer as shown.
    const RECT shown = FittedPictureRect(picture, cropArea);
    const long shownWidth = shown.right - shown.left, shownHeight = shown.bottom - shown.top;
    const double aspect = double(boxWidth) / double(boxHeight);
    long w = picture.cx, h = picture.cy;
    const RECT frame = FitFrameToBox(shown, box, cropArea);
    const long frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    // Only the kept side tells a shrink apart: FitFrameToBox changes the other side on purpose.
    const bool shrunk = shownWidth >= shownHeight ? frameWidth < shownWidth : frameHeight < shownHeight;
    if (shrunk && shownWidth > 0) {
        // A frame the crop area could not hold was shrunk into it, and covers that much less of
        // the picture: its longer side (the one the area bounds, the least rounded) as it maps
        // onto the picture, the other of the box's aspect.
        const double perShown = double(picture.cx) / shownWidth;
        if (frameWidth >= frameHeight) {
            w = std::max(1L, Truncate(std::round(frameWidth * perShown)));
            h = std::max(1L, Truncate(std::round(w / aspect)));
        } else {
            h = std::max(1L, Truncate(std::round(frameHeight * perShown)));
            w = std::max(1L, Truncate(std::round(h * aspect)));
        }
    } else if (shownWidth >= shownHeight) {
        // Example: a 400 x 200 picture with a square box gives h = 400, so the result is {0, -100,
        // 400, 300}, which reaches beyond the picture.
        h = std::max(1L, Truncate(std::round(w / aspect)));
    } else {
        w = std::max(1L, Truncate(std::round(h * aspect)));
    }
    const long left = (picture.cx - w) / 2, top = (picture.cy - h) / 2;
    return RECT{left, top, left + w, top + h};
}

ZVPOINTF MapToPicture(POINT point, SIZE picture, const RECT& cropArea)
{
    const RECT fitted = FittedPictureRect(picture, cropArea);
    const double scale = ShownScale(picture, fitted);
    if (scale <= 0)
        return ZVPOINTF{0, 0};
    // Undoes the fit: the point is taken relative to the shown picture's corner, then divided by
    // its scale.
    return ZVPOINTF{float((point.x - fitted.left) / scale), float((point.y - fitted.top) / scale)};
}

RECT MapFrameToPicture(POINT corner0, POINT corner2, SIZE picture, const RECT& cropArea)
{
    const ZVPOINTF a = MapToPicture(corner0, picture, cropArea), b = MapToPicture(corner2, picture, cropArea);
    // Min and max normalise the rectangle whatever order the corners come in.
    RECT rect = {Truncate(std::min(a.x, b.x)), Truncate(std::min(a.y, b.y)), Truncate(std::max(a.x, b.x)),
                 Truncate(std::max(a.y, b.y))};
    return rect;
}

CRotateTracker RescaleCropFrame(const CRotateTracker& frame, SIZE picture, const RECT& oldArea, const RECT& newArea)
{
    if (picture.cx <= 0 || picture.cy <= 0 || IsRectEmpty(&oldArea) || IsRectEmpty(&newArea))
        return frame;
    const RECT from = FittedPictureRect(picture, oldArea), to = FittedPictureRect(picture, newArea);
    const double fromWidth = double(from.right) - from.left, fromHeight = double(from.bottom) - from.top;
    if (fromWidth <= 0 || fromHeight <= 0 || to.right <= to.left || to.bottom <= to.top)
        return frame;
    const double sx = (double(to.right) - to.left) / fromWidth, sy = (double(to.bottom) - to.top) / fromHeight;
    // The offset from the old fitted picture's corner, scaled, is added to the new corner, so the
    // frame keeps its place on the picture.
    const auto mapX = [&](long x) { return long(std::lround((x - from.left) * sx + to.left)); };
    const auto mapY = [&](long y) { return long(std::lround((y - from.top) * sy + to.top)); };
    const POINT* p = frame.points;
    const long left = mapX(p[0].x), top = mapY(p[0].y);
    // The width comes from corners 0 and 1 and the height from corners 1 and 2, as magnitudes. The
    // frame is rebuilt as an upright rectangle, which drops any rotation.
    const long right = left + long(std::lround(std::abs(double(p[1].x) - p[0].x) * sx));
    const long bottom = top + long(std::lround(std::abs(double(p[2].y) - p[1].y) * sy));
    CRotateTracker rescaled = frame;
    // The fifth point sits rotateGap above the middle of the top edge. UpdateHandleRects then
    // follows SetPoints, so that the handles match the new corners.
    const POINT corners[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {(left + right) / 2, top - frame.rotateGap}};
    rescaled.SetPoints(corners);
    rescaled.UpdateHandleRects();
    return rescaled;
}
