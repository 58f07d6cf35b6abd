// CZVImage: opacity gradients, transparent colours, backgrounds, shadow edges and selections
// from pixel positions.
#include "ZVImage.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "MaskRaster.h"

using namespace zvimage;

namespace {

// Running maximum (grow) or mean (soften) of a plane over a square of radius r, one axis at a
// time: O(pixels x r) at most, without a kernel table.
void GrowPlane(BYTE* plane, long w, long h, long r)
{
    // One scratch line sized to the longer side serves both the row pass and the column pass.
    std::vector<BYTE> line(std::max(w, h));
    for (long y = 0; y < h; ++y) {
        BYTE* row = plane + static_cast<size_t>(y) * w;
        // The row is copied out first because row[x] is overwritten in place; without the copy,
        // grown values would feed the windows of later pixels and spread further than r.
        std::copy(row, row + w, line.begin());
        // The window is [x - r, x + r], clipped to the row. For example, with w = 5 and r = 1, x =
        // 0 takes the maximum of elements 0 and 1, and x = 4 takes 3 and 4.
        for (long x = 0; x < w; ++x)
            row[x] = *std::max_element(line.begin() + std::max(0L, x - r), line.begin() + std::min(w, x + r + 1));
    }
    // The column pass runs on the row results, so each pixel ends as the maximum over the whole
    // (2r + 1) square around it.
    for (long x = 0; x < w; ++x) {
        for (long y = 0; y < h; ++y)
            line[y] = plane[static_cast<size_t>(y) * w + x];
        for (long y = 0; y < h; ++y)
            plane[static_cast<size_t>(y) * w + x] = *std::max_element(line.begin() + std::max(0L, y - r), line.begin() + std::min(h, y + r + 1));
    }
}

// The mean comes from a running sum, so each pixel costs two additions whatever r is; outside the
// edges the border pixel is repeated.
void BoxBlur(BYTE* plane, long w, long h, long r)
{
    std::vector<BYTE> line(std::max(w, h));
    // One loop serves both axes. at(i, k) hands back a reference into the plane for line i,
    // position k, so the result is written straight back.
    auto pass = [&](long count, long length, auto at) {
        for (long i = 0; i < count; ++i) {
            for (long k = 0; k < length; ++k)
                line[k] = at(i, k);
            long sum = 0;
            // The starting window for k = 0 covers -r..r with indices clamped to the line. For
            // example, r = 1 sums line[0] + line[0] + line[1].
            for (long k = -r; k <= r; ++k)
                sum += line[std::clamp(k, 0L, length - 1)];
            for (long k = 0; k < length; ++k) {
                // Adding r before dividing by 2r + 1 rounds to the nearest value. Writing in place
                // is safe because the sums read only the copy in line.
                at(i, k) = static_cast<BYTE>((sum + r) / (2 * r + 1));
                // The window slides one step: the pixel at k + r + 1 enters and the one at k - r
                // leaves, both clamped to the line's ends.
                sum += line[std::min(k + r + 1, length - 1)] - line[std::max(k - r, 0L)];
            }
        }
    };
    pass(h, w, [&](long y, long x) -> BYTE& { return plane[static_cast<size_t>(y) * w + x]; });
    pass(w, h, [&](long x, long y) -> BYTE& { return plane[static_cast<size_t>(y) * w + x]; });
}

} // namespace

// The gradient scales the existing alpha rather than replacing it. An unknown mode returns false
// at the first pixel.
bool CZVImage::MakeAlpha(long start, long end, long mode)
{
    if (!IsValid() || !AlphaCreate())
        return false;
    start = std::clamp(start, 0L, 100L);
    end = std::clamp(end, 0L, 100L);
    const double w = m_width, h = m_height;
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, reach = std::max(1.0, std::hypot(cx, cy));
    for (DWORD y = 0; y < m_height; ++y) {
        // Rows are stored bottom-up, so y = 0 is the bottom row; row turns it into a count from
        // the top.
        const double row = m_height - 1 - y;   // counted from the top
        BYTE* a = AlphaGetPointer(0, y);
        for (DWORD x = 0; x < m_width; ++x) {
            double t;
            switch (mode) {
            // For example, with w = 101 and x = 50, t = 0.5. With start 0 and end 100 the level is
            // 0.5, and alpha 255 becomes lround(127.5) = 128.
            case 1: t = w > 1 ? x / (w - 1) : 0; break;
            case 2: t = h > 1 ? row / (h - 1) : 0; break;
            // The sum x + row runs from 0 at the top left to w + h - 2 at the bottom right; the
            // max(1.0, ...) keeps a 1 x 1 picture from dividing by zero.
            case 4: t = (x + row) / std::max(1.0, w + h - 2); break;
            case 8: t = (w - 1 - x + row) / std::max(1.0, w + h - 2); break;
            // reach is the distance from the centre to a corner, so corners reach t = 1 and the
            // centre t = 0.
            case 16: t = std::hypot(x - cx, row - cy) / reach; break;
            default: return false;
            }
            const double level = (start + (end - start) * t) / 100.0;
            a[x] = static_cast<BYTE>(std::lround(a[x] * level));
        }
    }
    return true;
}

void CZVImage::ClearTransColor()
{
    SetTransIndex(-1);
}

bool CZVImage::TransColorToAlpha()
{
    // A valid picture with no transparent colour returns true unchanged.
    if (!IsValid() || !IsTransparent())
        return IsValid();
    if (!AlphaCreate())
        return false;
    const bool paletted = m_bpp == 8;
    const long index = GetTransIndex();
    const RGBQUAD key = GetTransColor();
    for (DWORD y = 0; y < m_height; ++y) {
        const BYTE* p = Row(y);
        BYTE* a = AlphaGetPointer(0, y);
        for (DWORD x = 0; x < m_width; ++x) {
            // 8-bit pixels compare by palette index; other pixels compare as blue-green-red
            // triples against the key colour.
            const bool clear = paletted ? p[x] == index
                                        : p[x * 3] == key.rgbBlue && p[x * 3 + 1] == key.rgbGreen && p[x * 3 + 2] == key.rgbRed;
            if (clear)
                a[x] = 0;
        }
    }
    ClearTransColor();
    return true;
}

bool CZVImage::SetTransparentColor(RGBQUAD colour, long tolerance, BYTE opacity)
{
    if (!IsValid() || !AlphaCreate())
        return false;
    // Tolerance percent becomes a channel difference. For example, 50 gives 127.
    const int limit = static_cast<int>(std::clamp(tolerance, 0L, 100L) * 255 / 100);
    for (DWORD y = 0; y < m_height; ++y) {
        BYTE* a = AlphaGetPointer(0, y);
        for (DWORD x = 0; x < m_width; ++x) {
            const RGBQUAD c = GetPixelColor(x, y, false);
            // The distance is the largest single-channel difference, so the match region is a cube
            // around the colour.
            const int d = std::max({std::abs(c.rgbRed - colour.rgbRed), std::abs(c.rgbGreen - colour.rgbGreen),
                                    std::abs(c.rgbBlue - colour.rgbBlue)});
            if (d <= limit)
                a[x] = std::min(a[x], opacity);
        }
    }
    return true;
}

bool CZVImage::ChangeBackground(DWORD argb)
{
    if (!IsValid())
        return false;
    // Without an alpha plane the picture returns true unchanged.
    if (!m_alpha)
        return true;
    // The loop below steps three bytes per pixel, so a paletted picture is widened first.
    if (m_bpp == 8 && !IncreaseBpp(24))
        return false;
    const unsigned bb = argb & 0xFF, bg = (argb >> 8) & 0xFF, br = (argb >> 16) & 0xFF, ba = argb >> 24;
    for (DWORD y = 0; y < m_height; ++y) {
        BYTE* p = Row(y);
        BYTE* a = AlphaGetPointer(0, y);
        for (DWORD x = 0; x < m_width; ++x, p += 3) {
            // The picture over the background: alpha out = a + ba (1 - a).
            const unsigned sa = a[x], under = ba * (255 - sa) / 255, out = sa + under;
            // When both alphas are 0, out is 0 and the colour bytes are kept. For example, sa = 0
            // and ba = 255 give under = 255, so the pixel takes the background colour exactly.
            if (out) {
                p[0] = static_cast<BYTE>((p[0] * sa + bb * under + out / 2) / out);
                p[1] = static_cast<BYTE>((p[1] * sa + bg * under + out / 2) / out);
                p[2] = static_cast<BYTE>((p[2] * sa + br * under + out / 2) / out);
            }
            a[x] = static_cast<BYTE>(out);
        }
    }
    return true;
}

bool CZVImage::SetSelectionColor(COLORREF colour)
{
    if (!IsValid() || !SelectionIsValid())
        return false;
    if (m_bpp == 8 && !IncreaseBpp(24))
        return false;
    // COLORREF keeps red in its low byte; c is reordered to the blue-green-red byte order of the
    // rows.
    const unsigned c[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (DWORD y = 0; y < m_height; ++y) {
        BYTE* p = Row(y);
        const BYTE* s = SelectionGetPointer(0, y);
        for (DWORD x = 0; x < m_width; ++x, p += 3)
            if (s[x])
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<BYTE>((p[k] * (255u - s[x]) + c[k] * s[x] + 127) / 255);
    }
    return true;
}

bool CZVImage::ColorEdge(RGBQUAD colour, long width)
{
    if (!IsValid())
        return false;
    if (m_bpp == 8 && !IncreaseBpp(24))
        return false;
    if (!AlphaCreate())
        return false;
    SetRectColor(RECT{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)}, colour, true);
    if (width > 0)
        GrowPlane(m_alpha.get(), m_width, m_height, std::min<long>(width, std::max(m_width, m_height)));
    return true;
}

bool CZVImage::AlphaEdge(RGBQUAD colour, long radius)
{
    if (!IsValid())
        return false;
    if (m_bpp == 8 && !IncreaseBpp(24))
        return false;
    if (!AlphaCreate())
        return false;
    SetRectColor(RECT{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)}, colour, true);
    if (radius > 0) {
        // Two box passes come close to a Gaussian edge.
        const long r = std::min<long>(radius / 2 + 1, std::max(m_width, m_height));
        BoxBlur(m_alpha.get(), m_width, m_height, r);
        BoxBlur(m_alpha.get(), m_width, m_height, r);
    }
    return true;
}

bool CZVImage::SelectionAddRectZV(POINT corner0, POINT corner1, BYTE level)
{
    if (!SelectionCreate())
        return false;
    // Corners may come in any order and are clipped to the picture; both are included.
    const long left = std::max(0L, std::min(corner0.x, corner1.x));
    const long right = std::min<long>(m_width - 1, std::max(corner0.x, corner1.x));
    const long bottom = std::max(0L, std::min(corner0.y, corner1.y));
    const long top = std::min<long>(m_height - 1, std::max(corner0.y, corner1.y));
    // A rectangle wholly outside returns false, but the selection made above stays.
    if (left > right || bottom > top)
        return false;
    for (long y = bottom; y <= top; ++y) {
        BYTE* m = SelectionGetPointer(left, y);
        for (long x = left; x <= right; ++x, ++m)
            *m = std::max(*m, level);
    }
    RecalcSelectionBox();
    return true;
}

bool CZVImage::SelectionAddRectFF(ZVPOINTF corner0, ZVPOINTF corner1, BYTE level)
{
    // The clamp keeps the cast within LONG, and the cast truncates toward zero: 2.7 becomes 2.
    auto whole = [](float v) { return static_cast<LONG>(std::clamp(v, -1e9f, 1e9f)); };
    // NaN or infinity would make the clamp and the cast meaningless, so such corners are refused
    // first.
    if (!std::isfinite(corner0.x) || !std::isfinite(corner0.y) || !std::isfinite(corner1.x) || !std::isfinite(corner1.y))
        return false;
    return SelectionAddRectZV(POINT{whole(corner0.x), whole(corner0.y)}, POINT{whole(corner1.x), whole(corner1.y)}, level);
}

bool CZVImage::SelectionAddPolygonZV(const POINT* points, long count, BYTE level)
{
    return SelectionAddPolygon(points, count, level);
}

bool CZVImage::SelectionAddPolygonFF(const ZVPOINTF* points, long count, BYTE level)
{
    if (!points || count < 1 || !SelectionCreate())
        return false;
    // The selection box is recomputed whether or not the fill touched a pixel.
    const bool touched = FillPolygon(m_selection.get(), m_width, m_height, points, count, level);
    RecalcSelectionBox();
    return touched;
}
