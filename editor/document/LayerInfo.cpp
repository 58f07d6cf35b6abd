/*
 * Keeps a layer's pixels and geometry in step outside the renders. Flips are baked into the source
 * and then re-rendered. The commits copy the shown picture, or one rectangle of it, back into the
 * source and lift the opacity cap that rendering put on its alpha. Size resets read the shown or
 * source picture, and the clears drop cached pictures. The selection frame is built from the
 * layer's size and angle. The source is what every render starts from and displayed is what a
 * render makes: commits go from displayed to source, and RestoreImage goes the other way.
 */
#include "LayerInfo.h"
#include <cstring>
#include <vector>
#include "BrushStroke.h"
#include <algorithm>

namespace {

// Narrows the layer's alpha field to the byte the commits cap with: 300 becomes 255, -5 becomes 0.
BYTE OpacityCap(int32_t alpha)
{
    return static_cast<BYTE>(std::clamp<int32_t>(alpha, 0, 255));
}

} // namespace

// Text, shape, slot picture and drag ghost layers give false, so ResizeWith and SetSize take other
// paths for them.
bool IsRasterLayerKind(int32_t type)
{
    return type == LAYER_BACKGROUND || type == LAYER_IMAGE || type == LAYER_PAGE_OVERLAY || type == LAYER_PAGE_MATERIAL;
}

float LayerAngleToDegrees(float radians)
{
    // The product and quotient are worked in double before narrowing, so no extra float rounding
    // enters between the steps.
    return static_cast<float>(radians * 180.0 / 3.14159265358979323846);
}

CLayerInfo::CLayerInfo() = default;

CLayerInfo::CLayerInfo(const CLayerInfo& other) = default;

// Member by member: a picture's own assignment empties the target when the source is empty.
CLayerInfo& CLayerInfo::operator=(const CLayerInfo& other) = default;

// The word-art settings have no move of their own and are copied: a few hundred bytes.
CLayerInfo::CLayerInfo(CLayerInfo&& other) noexcept = default;

CLayerInfo& CLayerInfo::operator=(CLayerInfo&& other) noexcept = default;

CLayerInfo::~CLayerInfo() = default;

void CLayerInfo::FlipVertical()
{
    // The flag only records the state; the flip itself goes into the source through the round trip
    // via displayed, and RenderImage then rebuilds adjustments, size, border and turn from the
    // flipped source. The shadow cache is dropped because its shape followed the old picture.
    flipVertical = !flipVertical;
    displayed.Copy(source);
    displayed.Flip(false, true);
    source.Copy(displayed);
    RenderImage();
    ClearShadowCache();
}

void CLayerInfo::FlipHorizontal()
{
    // The same bake as FlipVertical, left to right.
    flipHorizontal = !flipHorizontal;
    displayed.Copy(source);
    displayed.Mirror(false, true);
    source.Copy(displayed);
    RenderImage();
    ClearShadowCache();
}

void CLayerInfo::ResetSizeFromImage()
{
    // After a render, displayed is the turned picture, so its size is only the layer's unturned
    // size once the angle is zeroed here.
    width = static_cast<int32_t>(displayed.GetWidth());
    height = static_cast<int32_t>(displayed.GetHeight());
    angle = 0;
}

void CLayerInfo::RestoreImage()
{
    // Drops any uncommitted change to displayed; width and height follow the source's size, not
    // the last render's.
    displayed.Copy(source);
    width = static_cast<int32_t>(displayed.GetWidth());
    height = static_cast<int32_t>(displayed.GetHeight());
}

void CLayerInfo::CommitImage()
{
    // The old source is moved into before rather than copied, so it still holds the uncapped alpha
    // the lift gives back. If its size differs from the new source, LiftOpacityCap treats it as
    // opaque.
    CZVImage before;
    before.Transfer(source);
    source.Copy(displayed);
    const long w = static_cast<long>(source.GetWidth()), h = static_cast<long>(source.GetHeight());
    // The whole picture is the area: each pixel whose shown alpha equals the cap gets the larger
    // of the cap and its old alpha.
    LiftOpacityCap(displayed, OpacityCap(alpha), &before, source, RECT{0, 0, w, h});
}

// Copies a rectangle's colour bytes, and the one-byte-per-pixel alpha when present, between
// pictures of the same size, depth and alpha presence. Under 24 bits per pixel it refuses, because
// a pixel must be whole bytes. False only on such a mismatch; a rectangle clipped to nothing
// counts as done.
bool CopyPixelRect(const CxImage& from, CxImage& to, RECT rect)
{
    if (!from.IsValid() || !to.IsValid() || from.GetWidth() != to.GetWidth() ||
        from.GetHeight() != to.GetHeight() || from.GetBpp() != to.GetBpp() ||
        from.AlphaIsValid() != to.AlphaIsValid() || from.GetBpp() < 24)
        return false;
    const long w = static_cast<long>(from.GetWidth()), h = static_cast<long>(from.GetHeight());
    // Example: {-10, 5, 50, 20} on a 40×30 picture becomes {0, 5, 40, 20}, so rows 5 to 19 each
    // copy 40 pixels.
    rect.left = std::clamp<long>(rect.left, 0, w);
    rect.right = std::clamp<long>(rect.right, 0, w);
    rect.top = std::clamp<long>(rect.top, 0, h);
    rect.bottom = std::clamp<long>(rect.bottom, 0, h);
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return true;
    const size_t pixelBytes = from.GetBpp() / 8;
    const size_t bytes = static_cast<size_t>(rect.right - rect.left) * pixelBytes;
    for (long row = rect.top; row < rect.bottom; ++row) {
        std::memcpy(to.GetBits(row) + rect.left * pixelBytes, from.GetBits(row) + rect.left * pixelBytes, bytes);
        if (from.AlphaIsValid())
            std::memcpy(to.AlphaGetPointer(rect.left, row), from.AlphaGetPointer(rect.left, row),
                        static_cast<size_t>(rect.right - rect.left));
    }
    return true;
}

bool CLayerInfo::CommitImageArea(RECT area)
{
    const long w = static_cast<long>(source.GetWidth()), h = static_cast<long>(source.GetHeight());
    // Clipped by the source's size, the same clip CopyPixelRect makes when the sizes match, so the
    // saved rows line up with the copied ones.
    const RECT clipped = {std::clamp<long>(area.left, 0, w), std::clamp<long>(area.top, 0, h),
                          std::clamp<long>(area.right, 0, w), std::clamp<long>(area.bottom, 0, h)};
    const long across = clipped.right - clipped.left;
    // The source's alpha there before it takes the shown pixels: what the lifted cap gives back.
    const BYTE cap = OpacityCap(alpha);
    // With no cap, no alpha in either picture, or no width left after the clip, there is nothing
    // to lift and nothing is saved.
    const bool lift = cap < 255 && source.AlphaIsValid() && displayed.AlphaIsValid() && across > 0;
    std::vector<BYTE> before;
    if (lift)
        for (long row = clipped.top; row < clipped.bottom; ++row) {
            const BYTE* old = source.AlphaGetPointer(clipped.left, row);
            // Saved before the copy overwrites them, across bytes per row; row r starts at (r -
            // top) × across in the vector.
            before.insert(before.end(), old, old + across);
        }
    // A failed copy returns before any alpha changes, so the source stays as it was.
    if (!CopyPixelRect(displayed, source, area))
        return false;
    if (lift)
        for (long row = clipped.top; row < clipped.bottom; ++row) {
            const BYTE* shown = displayed.AlphaGetPointer(clipped.left, row);
            BYTE* to = source.AlphaGetPointer(clipped.left, row);
            const BYTE* old = before.data() + (row - clipped.top) * across;
            // Example: cap 128, a shown alpha of 128 where the old alpha was 200 gives 200; where
            // it was 50 it gives 128; a shown alpha of 90, under the cap, stays as copied.
            for (long x = 0; x < across; ++x)
                if (shown[x] == cap)
                    to[x] = std::max(cap, old[x]);
        }
    return true;
}

void CLayerInfo::ClearSourceImage()
{
    // Only a valid picture is destroyed, so clearing an empty one does nothing; the three clears
    // below follow the same rule.
    if (source.IsValid())
        source.Destroy();
}

void CLayerInfo::ClearShadowCache()
{
    if (shadowCache.IsValid())
        shadowCache.Destroy();
}

void CLayerInfo::ClearWorkingCopy()
{
    if (workingCopy.IsValid())
        workingCopy.Destroy();
}

void CLayerInfo::ClearZoomedCopy()
{
    if (zoomedCopy.IsValid())
        zoomedCopy.Destroy();
}

void CLayerInfo::ResetFrame()
{
    // The layer's rectangle from (0, -7) to (width, height) with the rotate handle above it,
    // shifted so that the handle squares of the top row stay inside the view.
    const int h = frame.handleSize, g = frame.rotateGap;
    // Example: handle size 8, gap 20 and a 100×50 layer give corners (4,25), (104,25), (104,74)
    // and (4,74), and the rotate handle at (54,4).
    const int half = h / 2;
    const POINT corners[5] = {
        {half, g + 5},
        {width + half, g + 5},
        {width + half, height + g + half},
        {half, height + g + half},
        {width / 2 + half, half},
    };
    frame.SetPoints(corners);
    // Turned before the handle rectangles are rebuilt, so the handles sit on the turned corners.
    frame.Rotate(angle);
    frame.UpdateHandleRects();
}

POINT CLayerInfo::GetFrameTopLeft() const
{
    // Only the four corners count: the rotate handle at index 4 is left out, so this is the top
    // left of the turned layer's bounding box.
    POINT p = frame.points[0];
    for (int i = 1; i < 4; ++i) {
        p.x = std::min(p.x, frame.points[i].x);
        p.y = std::min(p.y, frame.points[i].y);
    }
    return p;
}
