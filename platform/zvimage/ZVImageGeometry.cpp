// CZVImage: exact-size zooms, fits, crops by proportion, pieces and polygons, rotary zoom and
// canvas expansion.
#include "ZVImage.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "ImageLimits.h"
#include "ImageMath.h"

using namespace zvimage;

// Returns false for an invalid image or a non-positive size; asking for the current size succeeds
// without touching the pixels, and any other size goes to Resample with mode 1.
bool CZVImage::Zoom(long width, long height)
{
    if (!IsValid() || width <= 0 || height <= 0)
        return false;
    if (width == static_cast<long>(m_width) && height == static_cast<long>(m_height))
        return true;
    return Resample(width, height, 1);
}

bool CZVImage::ZoomFast(long width, long height)
{
    if (!IsValid() || width <= 0 || height <= 0)
        return false;
    if (width == static_cast<long>(m_width) && height == static_cast<long>(m_height))
        return true;
    // Same checks and same-size shortcut as Zoom, but the new size is made by QIShrink instead of
    // Resample.
    return QIShrink(width, height);
}

bool CZVImage::ResampleInFrame(long width, long height, bool shrinkOnly)
{
    if (!IsValid() || width <= 0 || height <= 0)
        return false;
    const SIZE fit = FitSize(m_width, m_height, width, height, !shrinkOnly);
    if (fit.cx == static_cast<long>(m_width) && fit.cy == static_cast<long>(m_height))
        return true;
    return Resample(fit.cx, fit.cy, 1);
}

bool CZVImage::ResampleIncFrame(long width, long height, bool shrinkOnly)
{
    // The main image is fitted first, and if that fails no frame is touched. Each frame is then
    // fitted by its own size into the same box, so frames of different sizes can end at different
    // sizes. A frame that fails returns false, leaving the frames before it already resampled.
    if (!ResampleInFrame(width, height, shrinkOnly))
        return false;
    for (auto& frame : m_frames) {
        const SIZE fit = FitSize(frame->GetWidth(), frame->GetHeight(), width, height, !shrinkOnly);
        if ((fit.cx != static_cast<long>(frame->GetWidth()) || fit.cy != static_cast<long>(frame->GetHeight())) &&
            !frame->Resample(fit.cx, fit.cy, 1))
            return false;
    }
    return true;
}

bool CZVImage::CropMax(long aspectWidth, long aspectHeight)
{
    if (!IsValid() || aspectWidth <= 0 || aspectHeight <= 0)
        return false;
    const RECT part = CropMaxRect(m_width, m_height, aspectWidth, aspectHeight);
    // When CropMaxRect already spans the whole width and height, nothing is cropped and the call
    // still succeeds.
    if (part.right - part.left == static_cast<long>(m_width) && part.bottom - part.top == static_cast<long>(m_height))
        return true;
    return Crop(part);
}

bool CZVImage::CropZoomInFrame(long width, long height)
{
    // Zoom runs only when CropMax succeeded, so the image is cut to the width:height proportion
    // before being scaled to exactly that size.
    return CropMax(width, height) && Zoom(width, height);
}

bool CZVImage::CropImage(long pieceWidth, long pieceHeight, long row, long col, CxImage* dst)
{
    if (!IsValid() || pieceWidth <= 0 || pieceHeight <= 0 || row < 0 || col < 0)
        return false;
    // The origin is computed in long long so that col * pieceWidth cannot overflow long. For
    // example, pieceWidth 100 and col 3 give left 300; on a 350-wide image the right edge is
    // clamped to 350, so the last piece is 50 wide.
    const long long left = static_cast<long long>(col) * pieceWidth, top = static_cast<long long>(row) * pieceHeight;
    if (left >= m_width || top >= m_height)
        return false;
    const RECT piece = {static_cast<LONG>(left), static_cast<LONG>(top),
                        static_cast<LONG>(std::min<long long>(m_width, left + pieceWidth)),
                        static_cast<LONG>(std::min<long long>(m_height, top + pieceHeight))};
    return Crop(piece, dst);
}

bool CZVImage::FullImageRect(long pieceWidth, long pieceHeight, RECT* covered) const
{
    if (!IsValid() || pieceWidth <= 0 || pieceHeight <= 0 || !covered)
        return false;
    // As many pieces as the splitter cuts: a last piece of half a size or more counts.
    const long across = static_cast<long>(static_cast<double>(m_width) / pieceWidth + 0.5);
    const long down = static_cast<long>(static_cast<double>(m_height) / pieceHeight + 0.5);
    if (across < 1 || down < 1)
        return false;
    *covered = RECT{0, 0, static_cast<LONG>(std::min<long long>(m_width, 1LL * across * pieceWidth)),
                    static_cast<LONG>(std::min<long long>(m_height, 1LL * down * pieceHeight))};
    return true;
}

bool CZVImage::CropFullImage(long pieceWidth, long pieceHeight, CxImage* dst)
{
    RECT covered;
    return FullImageRect(pieceWidth, pieceHeight, &covered) && Crop(covered, dst);
}

bool CZVImage::CropPolygon(CxImage* dst)
{
    if (!IsValid() || !SelectionIsValid())
        return false;
    const RECT box = m_info.selectionBox;   // rows counted upward
    // The selection box counts rows upward, so both edges are flipped against the height. For
    // example, height 100 with box top 80 and bottom 20 gives a part from row 20 to row 80.
    const RECT part = {box.left, static_cast<LONG>(m_height) - box.top, box.right, static_cast<LONG>(m_height) - box.bottom};
    CZVImage cut;
    if (!Crop(part, &cut) || !cut.AlphaCreate())
        return false;
    // Outside the selection becomes transparent; a partial selection thins the alpha.
    for (DWORD y = 0; y < cut.GetHeight(); ++y) {
        BYTE* a = cut.AlphaGetPointer(0, y);
        const BYTE* s = cut.SelectionGetPointer(0, y);
        for (DWORD x = 0; x < cut.GetWidth(); ++x)
            a[x] = static_cast<BYTE>(a[x] * s[x] / 255);
    }
    // The selection is removed once it has been folded into alpha; the result then goes to dst
    // when one is given, and otherwise replaces this image's pixels.
    cut.SelectionDelete();
    if (dst)
        return dst->Transfer(cut);
    TakePixels(cut);
    return true;
}

bool CZVImage::RotaryZoom(float degrees, float zoomX, float zoomY, CxImage* dst)
{
    // Writing !(zoom > 0) also rejects NaN, as well as zero and negative zooms.
    if (!IsValid() || !std::isfinite(degrees) || !(zoomX > 0) || !(zoomY > 0) || !std::isfinite(zoomX) || !std::isfinite(zoomY))
        return false;
    // The size is rounded half up and kept at least 1 pixel. For example, width 101 at zoom 0.5
    // gives 51, and width 1 at zoom 0.1 gives floor(0.6) = 0, which is raised to 1.
    const double w = std::max(1.0, std::floor(m_width * static_cast<double>(zoomX) + 0.5));
    const double h = std::max(1.0, std::floor(m_height * static_cast<double>(zoomY) + 0.5));
    if (!SizeAllowed(static_cast<uint64_t>(w), static_cast<uint64_t>(h)))
        return false;
    // Scaling first keeps a shrinking zoom from aliasing; the turn then takes its exact path
    // for quarter turns and leaves transparent corners otherwise.
    CxImage scaled;
    CxImage* src = this;
    if (w != m_width || h != m_height) {
        if (!Resample(static_cast<long>(w), static_cast<long>(h), 1, &scaled))
            return false;
        src = &scaled;
    }
    CxImage turned;
    if (!src->Rotate2(degrees, &turned, IM_BILINEAR, OM_TRANSPARENT, nullptr, true, false))
        return false;
    return Deliver(turned, dst);
}

bool CZVImage::Expand(long left, long top, long right, long bottom, RGBQUAD colour, bool colourAlpha)
{
    if (!IsValid())
        return false;
    // A negative margin cuts that side instead of adding to it. For example, width 100 with left
    // -30 and right 10 gives a new width of 80.
    const long long w = static_cast<long long>(m_width) + left + right, h = static_cast<long long>(m_height) + top + bottom;
    if (w <= 0 || h <= 0 || !SizeAllowed(static_cast<uint64_t>(w), static_cast<uint64_t>(h)))
        return false;
    const BYTE newAlpha = colourAlpha ? colour.rgbReserved : 255;
    CxImage made;
    // An alpha channel is made when the source has one, or when the fill is not opaque.
    if (!MakeLike(made, static_cast<DWORD>(w), static_cast<DWORD>(h), m_alpha != nullptr || newAlpha < 255, false))
        return false;
    made.SetRectColor(RECT{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)}, RGBQUAD{colour.rgbBlue, colour.rgbGreen, colour.rgbRed, newAlpha});
    // The kept part: source columns from max(0, -left), rows counted upward from the bottom margin.
    const long sx0 = std::max(0L, -left), sx1 = std::min<long>(m_width, static_cast<long>(w) - left);
    const long sy0 = std::max(0L, -bottom), sy1 = std::min<long>(m_height, static_cast<long>(h) - bottom);
    const size_t pixel = m_bpp / 8;
    // When no columns overlap, sx0 >= sx1 and the loop copies nothing, so the canvas is fill only.
    for (long y = sy0; y < sy1 && sx0 < sx1; ++y) {
        std::memcpy(made.GetBits(y + bottom) + (sx0 + left) * pixel, Row(y) + sx0 * pixel, (sx1 - sx0) * pixel);
        // The kept part takes the source's alpha when it has one, and is otherwise made opaque
        // over the fill's alpha.
        if (BYTE* a = made.AlphaGetPointer(sx0 + left, y + bottom)) {
            if (m_alpha)
                std::memcpy(a, AlphaGetPointer(sx0, y), sx1 - sx0);
            else
                std::memset(a, 255, sx1 - sx0);
        }
    }
    // The transparency index and colour are copied before TakePixels replaces this image's pixels.
    made.SetTransIndex(m_info.transIndex);
    made.SetTransColor(m_info.transColor);
    TakePixels(made);
    return true;
}

bool CZVImage::ExpandZV(long left, long top, long right, long bottom, RGBQUAD colour)
{
    // The margins are filled with an opaque colour, whatever colour.rgbReserved holds.
    return Expand(left, top, right, bottom, colour, false);
}

bool CZVImage::ExpandFF(long left, long top, long right, long bottom, RGBQUAD colour)
{
    // Here colour.rgbReserved becomes the fill's alpha.
    return Expand(left, top, right, bottom, colour, true);
}
