/*
 * Holds the dialogs' arithmetic apart from their windows: lengths convert through pixels per unit
 * at a given resolution, ToPixels turns dialog values into truncated integer pixels,
 * ProgressPercent scales a position in 64 bits, and the print code lists photo sizes, bounds the
 * gap and lays out photo rectangles from pitch, columns and rows. LayOutPhotos and MaxCount count
 * columns and rows by the same formula.
 */
#include "DialogRules.h"
#include "BaseUtil.h"

namespace resizeunits {

// At 300 per inch, a centimetre is 300 / kCmPerInch, about 118.11 pixels.
double PixelsPerUnit(int unit, double resolution, int resolutionUnit)
{
    if (unit == UNIT_PIXELS)
        return 1.0;
    // The negated test also treats NaN as no resolution.
    if (!(resolution > 0))
        return 0.0;
    const bool perCm = resolutionUnit == RES_PER_CM;
    if (unit == UNIT_CM)
        return perCm ? resolution : resolution / kCmPerInch;
    return perCm ? resolution * kCmPerInch : resolution;
}

double Convert(double value, int fromUnit, int toUnit, double resolution, int resolutionUnit)
{
    if (fromUnit == toUnit)
        return value;
    const double from = PixelsPerUnit(fromUnit, resolution, resolutionUnit);
    const double to = PixelsPerUnit(toUnit, resolution, resolutionUnit);
    // Without a usable resolution, lengths keep their value rather than becoming 0.
    if (from <= 0 || to <= 0)
        return value;
    // Between the two lengths the factor is exactly kCmPerInch, whatever the resolution.
    if (fromUnit == UNIT_INCHES && toUnit == UNIT_CM)
        return value * kCmPerInch;
    if (fromUnit == UNIT_CM && toUnit == UNIT_INCHES)
        return value / kCmPerInch;
    // Two inches at 300 per inch to pixels: from 300, to 1, giving 600.
    return value * from / to;
}

double ConvertResolution(double resolution, int fromUnit, int toUnit)
{
    if (fromUnit == toUnit)
        return resolution;
    // Any unit other than RES_PER_INCH counts as per centimetre: 100 per cm becomes about 254 per
    // inch.
    return toUnit == RES_PER_INCH ? resolution * kCmPerInch : resolution / kCmPerInch;
}

PixelSize ToPixels(double width, double height, int unit, double resolution, int resolutionUnit)
{
    // The resolution is always written back per inch.
    const double perInch = resolutionUnit == RES_PER_CM ? resolution * kCmPerInch : resolution;
    // A resolution that is not positive gives factor 0, so a length unit yields a 0 size.
    const double factor = unit == UNIT_PIXELS ? 1.0 : PixelsPerUnit(unit, resolution, resolutionUnit);
    return {int(width * factor), int(height * factor), int(perInch)};
}

} // namespace resizeunits

int ProgressPercent(int pos, int min, int max)
{
    if (max <= min)
        return 0;
    // 64-bit arithmetic keeps (pos - min) * 100 from overflowing; positions outside the range are
    // not clamped and give values below 0 or above 100.
    return int((int64_t(pos) - min) * 100 / (int64_t(max) - min));
}

namespace printlayout {

const std::vector<PhotoSize>& PhotoSizes()
{
    // Built once on the first call and shared by every caller afterwards.
    static const std::vector<PhotoSize> sizes = {
        {L"Automatic", nullptr, UNIT_CM, 0, 0, 1},
        {nullptr, L"2.5 \u00D7 3 ", UNIT_CM, 2.5, 3, 72},
        {nullptr, L"3 \u00D7 4 ", UNIT_CM, 3, 4, 42},
        {nullptr, L"3.5 \u00D7 4.5 ", UNIT_CM, 3.5, 4.5, 36},
        {nullptr, L"4 \u00D7 5 ", UNIT_CM, 4, 5, 25},
        {nullptr, L"5 \u00D7 5 ", UNIT_CM, 5, 5, 20},
        {nullptr, L"5 \u00D7 7 ", UNIT_CM, 5, 7, 12},
        {L"Wallet", L" 5.6 \u00D7 8.6 ", UNIT_CM, 5.6, 8.6, 9},
        {L"Pocket", L" s 5.2 \u00D7 7 ", UNIT_CM, 5.2, 7, 12},
        {L"Pocket", L" m 5.2 \u00D7 7.6 ", UNIT_CM, 5.2, 7.6, 12},
        {L"Pocket", L" b 6 \u00D7 9 ", UNIT_CM, 6, 9, 9},
        {nullptr, L"3 \u00D7 4 ", UNIT_INCHES, 3, 4, 4},
        {nullptr, L"3 \u00D7 5 ", UNIT_INCHES, 3, 5, 4},
        {nullptr, L"4 \u00D7 6 ", UNIT_INCHES, 4, 6, 2},
        {nullptr, L"5 \u00D7 7 ", UNIT_INCHES, 5, 7, 1},
        {nullptr, L"8 \u00D7 10 ", UNIT_INCHES, 8, 10, 1},
        {nullptr, L"D3 9.5 \u00D7 12.7 ", UNIT_CM, 9.5, 12.7, 4},
        {nullptr, L"D4 10.2 \u00D7 13.6 ", UNIT_CM, 10.2, 13.6, 4},
    };
    return sizes;
}

double MaxThickness(double paperWidth, double paperHeight, double width, double height)
{
    const double across = RoundDecimal(2, paperWidth - width), down = RoundDecimal(2, paperHeight - height);
    const double most = across < down ? across : down;
    // Floor of 0.1 even when the photo is larger than the paper.
    return most < 0.1 ? 0.1 : most;
}

Layout LayOutPhotos(SIZE page, SIZE cell, int gap, int count, bool center, POINT offset)
{
    Layout layout;
    // An empty cell or no photos returns the default: one column and no rectangles.
    if (cell.cx <= 0 || cell.cy <= 0 || count <= 0)
        return layout;
    if (gap < 0)
        gap = 0;
    const int px = cell.cx + gap, py = cell.cy + gap;
    // At an offset the columns and rows are those of the space it leaves: none is cut.
    const SIZE room = center ? page : SIZE{page.cx - (offset.x > 0 ? offset.x : 0), page.cy - (offset.y > 0 ? offset.y : 0)};
    // The last cell needs no trailing gap, hence room + gap: room 1000, cell 300, gap 20 gives
    // 1020 / 320 = 3 columns.
    layout.columns = (room.cx + gap) / px;
    if (layout.columns <= 0)
        layout.columns = 1;
    const int c = layout.columns;
    // r counts full rows; k photos fill a last partial row.
    const int r = layout.rows = count / c;
    const int k = layout.rest = count % c;
    const int rf = layout.rowsThatFit = (room.cy + gap) / py;
    POINT& o = layout.origin;
    if (!center) {
        o = offset;
    } else if (r > 0) {
        // The block is px * c - gap wide, so this centres it.
        o.x = (page.cx + gap - px * c) / 2;
        // When every row fits, the partial row counts in the centred height; otherwise only the
        // rows that fit are centred.
        if (r < rf)
            o.y = (page.cy + gap - py * (k > 0 ? r + 1 : r)) / 2;
        else
            o.y = rf > 0 ? (page.cy + gap - py * rf) / 2 : 0;
    } else {
        // Fewer photos than a row: that row is centred across and one cell high.
        o.x = (page.cx + gap - px * k) / 2;
        o.y = (page.cy - cell.cy) / 2;
    }
    if (o.x < 0)
        o.x = 0;
    if (o.y < 0)
        o.y = 0;
    layout.photos.reserve(size_t(count));
    auto place = [&](int x, int y) { layout.photos.push_back(RECT{x, y, x + cell.cx, y + cell.cy}); };
    // Full rows are placed column by column, then the partial row left to right; rows beyond
    // rowsThatFit are still placed.
    for (int i = 0; i < c; ++i)
        for (int j = 0; j < r; ++j)
            place(o.x + i * px, o.y + j * py);
    for (int i = 0; i < k; ++i)
        place(o.x + i * px, o.y + r * py);
    return layout;
}

int MaxCount(SIZE page, SIZE cell, int gap, POINT offset)
{
    // An empty cell still allows 1 photo.
    if (cell.cx <= 0 || cell.cy <= 0)
        return 1;
    if (gap < 0)
        gap = 0;
    page.cx -= offset.x > 0 ? offset.x : 0;
    page.cy -= offset.y > 0 ? offset.y : 0;
    int columns = (page.cx + gap) / (cell.cx + gap), rows = (page.cy + gap) / (cell.cy + gap);
    if (columns <= 0)
        columns = 1;
    const int most = rows * columns;
    return most < 1 ? 1 : most;
}

} // namespace printlayout
