/*
 * Implements the grid rules as functions that take a CombineSettings by value and return it
 * corrected. Each edit sets its fields and usually clears the fixed canvas's leftover pixels, then
 * passes through Finish. Finish cuts the edited fields back until CanvasAllowed holds, renews the
 * cell limit unless told to keep it, clamps the radius and rebuilds the size text. Loading and
 * saving walk the kStored table of profile keys, member pointers, defaults and ranges. CanvasOf
 * and CombineCellRect hold the canvas geometry that every rule and the cell placement share.
 */
#include "CombineSettings.h"
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include "ImageLimits.h"
#include "ZVUILibApp.h"

namespace {

// Cells of a fixed canvas never get smaller than this.
const int32_t kMinFixedCell = 20;

// One stored field: its profile key, a pointer to its member, its default, and the inclusive range
// a loaded value must fall in.
struct Defaults {
    const wchar_t* key;
    int32_t CombineSettings::*field;
    int32_t value, low, high;
};
const Defaults kStored[] = {
    {L"Columns", &CombineSettings::columns, 3, 1, INT32_MAX},
    {L"Rows", &CombineSettings::rows, 3, 1, INT32_MAX},
    {L"CellWidth", &CombineSettings::cellWidth, 320, 1, INT32_MAX},
    {L"CellHeight", &CombineSettings::cellHeight, 240, 1, INT32_MAX},
    {L"Outer", &CombineSettings::margin, 20, 0, 200},
    {L"Thickness", &CombineSettings::thickness, 0, 0, 100},
    {L"Round", &CombineSettings::radius, 0, 0, INT32_MAX},
    {L"Opacity", &CombineSettings::opacity, 100, 0, 100},
};

// Canvases of the presets, in list order (the custom canvas is the record's).
const SIZE kCanvasPresets[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2338, 1654},
                               {1654, 2338}, {2024, 1434}, {1434, 2024}};
// Cell sizes of the reference mode; WithCellPreset clamps its index into this list.
const SIZE kCellPresets[] = {{320, 240}, {400, 240}, {640, 480}, {720, 405}, {800, 480}};

// One cell with one margin, in 64 bits: 320×240 with margin 20 gives 340×260 = 88400, and 36000000
// / 88400 = 407, the default cellLimit.
int64_t CellArea(const CombineSettings& s)
{
    return (int64_t(s.cellWidth) + s.margin) * (int64_t(s.cellHeight) + s.margin);
}

// Clamps while still 64-bit, so a large quotient becomes INT32_MAX instead of wrapping in the
// cast.
int32_t Clamp(int64_t value, int64_t low, int64_t high)
{
    return int32_t(std::clamp(value, low, high));
}

// The largest value of the field, from low up to its current value, that keeps the canvas
// allowed; the canvas grows with each of the grid's fields, so a halving search finds it.
void ShrinkToAllowed(CombineSettings& s, int32_t CombineSettings::*field, int32_t low)
{
    if (CanvasAllowed(s))
        return;
    // good starts at low, which is taken as fitting without a check; bad starts at the current
    // value, which failed. The loop halves the gap until they are adjacent.
    int32_t good = low, bad = s.*field;
    while (bad - good > 1) {
        const int32_t mid = good + (bad - good) / 2;
        s.*field = mid;
        (CanvasAllowed(s) ? good : bad) = mid;
    }
    s.*field = good;
}

// The cells set by their own size: no canvas to fill.
void NoOuterExtra(CombineSettings& s)
{
    s.outerExtraWidth = s.outerExtraHeight = 0;
}

// A canvas's cells: the space left by the margins shared by the rows and columns; what whole
// cells leave over goes to the outer margins, so that the canvas is the one chosen.
void CellsFromCanvas(CombineSettings& s, SIZE canvas)
{
    // Example: a 1920×1080 canvas, a 3×3 grid and margin 20 give (1080 − 80) / 3 = 333 and (1920 −
    // 80) / 3 = 613, with the remainders dropped.
    s.cellHeight = int32_t((int64_t(canvas.cy) - (int64_t(s.rows) + 1) * s.margin) / s.rows);
    s.cellWidth = int32_t((int64_t(canvas.cx) - (int64_t(s.columns) + 1) * s.margin) / s.columns);
    // Cells raised to 20 pixels can make the grid larger than the canvas; the cell limit is then
    // pinned to the current count.
    if (s.cellHeight < kMinFixedCell || s.cellWidth < kMinFixedCell) {
        s.cellHeight = std::max(s.cellHeight, kMinFixedCell);
        s.cellWidth = std::max(s.cellWidth, kMinFixedCell);
        s.cellLimit = s.rows * s.columns;
    }
    // The old leftover must be cleared first, or CanvasOf would count it in the cells' own size.
    NoOuterExtra(s);
    const CombineCanvas cells = CanvasOf(s);
    // For the example above, the cells span 1919×1079, so one pixel goes to each outer margin
    // pair. It stays 0 when raised cells overflow the canvas.
    s.outerExtraWidth = int32_t(std::max<int64_t>(0, canvas.cx - cells.width));
    s.outerExtraHeight = int32_t(std::max<int64_t>(0, canvas.cy - cells.height));
}

using Field = int32_t CombineSettings::*;
const Field kWidth = &CombineSettings::cellWidth, kHeight = &CombineSettings::cellHeight;
const Field kRows = &CombineSettings::rows, kColumns = &CombineSettings::columns;

// The limits and the text renewed after an edit, with the edited fields cut back until the
// canvas fits the caps.
CombineSettings Finish(CombineSettings s, bool keepLimit, std::initializer_list<Field> edited = {})
{
    // Only the margin may shrink to 0; the other fields stop at 1.
    for (Field field : edited)
        ShrinkToAllowed(s, field, field == &CombineSettings::margin ? 0 : 1);
    // Grid edits keep the limit their caller just checked the count against. Size edits recompute
    // it from the new cell area.
    if (!keepLimit)
        s.cellLimit = Clamp(s.pixelBudget / std::max<int64_t>(1, CellArea(s)), 1, INT32_MAX);
    // Half the shorter side: 320×240 cells allow corners of up to 120.
    s.radiusLimit = std::min(s.cellWidth, s.cellHeight) / 2;
    s.radius = std::clamp(s.radius, 0, s.radiusLimit);
    s.sizeText = CanvasSizeText(s);
    return s;
}

// The edited side shrunk so that the whole grid stays within the budget; when nothing is left
// of it, the other side gives way.
void FitSideToBudget(CombineSettings& s, int32_t CombineSettings::*side, int32_t CombineSettings::*other)
{
    // The grid's pixels are (side + m) × (other + m) × cells. With 3×3, margin 20 and height 240,
    // the width may reach 36000000 / (9 × 260) − 20 = 15364.
    const int64_t cells = int64_t(s.rows) * s.columns;
    const int64_t otherSpan = int64_t(s.*other) + s.margin;
    if (int64_t(s.*side + int64_t(s.margin)) * otherSpan * cells <= s.pixelBudget)
        return;
    const int64_t room = s.pixelBudget / (cells * otherSpan) - s.margin;
    if (room >= 1) {
        s.*side = int32_t(room);
        return;
    }
    // When not even a 1-pixel side fits, the side becomes 1 and the other side is sized for a span
    // of 1 + margin, floored at 1.
    s.*side = 1;
    s.*other = int32_t(std::max<int64_t>(1, s.pixelBudget / (cells * (1 + int64_t(s.margin))) - s.margin));
}

} // namespace

CombineCanvas CanvasOf(const CombineSettings& s)
{
    return CombineCanvas{(int64_t(s.cellWidth) + s.margin) * s.columns + s.margin + s.outerExtraWidth,
                         (int64_t(s.cellHeight) + s.margin) * s.rows + s.margin + s.outerExtraHeight};
}

bool CanvasAllowed(const CombineSettings& s)
{
    const CombineCanvas c = CanvasOf(s);
    return c.width > 0 && c.height > 0 && zvimage::SizeAllowed(uint64_t(c.width), uint64_t(c.height));
}

RECT CombineCellRect(const CombineSettings& s, int index)
{
    // At least one column, so index % columns never divides by zero.
    const int columns = std::max(1, s.columns);
    // A fixed canvas's outer margins are wider by half its pixels left over before the cells.
    const long left = long((int64_t(s.cellWidth) + s.margin) * (index % columns) + s.margin + s.outerExtraWidth / 2);
    // Cells run row by row. With 3 columns, index 4 is row 1, column 1; with 320×240 cells and
    // margin 20 it starts at (360, 280), plus half the leftover.
    const long top = long((int64_t(s.cellHeight) + s.margin) * (index / columns) + s.margin + s.outerExtraHeight / 2);
    return RECT{left, top, left + s.cellWidth, top + s.cellHeight};
}

std::wstring CanvasSizeText(const CombineSettings& s)
{
    const CombineCanvas c = CanvasOf(s);
    wchar_t size[64];
    swprintf(size, 64, L" %I64d\u00D7%I64d", c.width, c.height);
    return std::wstring(TranslateString(L"Canvas size")) + size;
}

CombineSettings LoadCombineSettings(CombineProfile& profile)
{
    CombineSettings s;
    // Any single value out of range resets all eight, not just the bad one.
    bool sound = true;
    for (const Defaults& d : kStored) {
        const int value = profile.GetInt(d.key, d.value);
        sound = sound && value >= d.low && value <= d.high;
        s.*d.field = value;
    }
    // The stored grid within the budget, in 64 bits: a product past 2^31 must not wrap to a small
    // one. (Against the initial cell limit instead, any cell larger than the default would count
    // as out of range.)
    sound = sound && CellArea(s) * s.rows * s.columns <= s.pixelBudget && CanvasAllowed(s);
    if (!sound) {
        for (const Defaults& d : kStored)
            s.*d.field = d.value;
    }
    // No edited fields, so nothing is cut back; the limits and the text are derived from the
    // loaded grid.
    return Finish(s, false);
}

void SaveCombineSettings(const CombineSettings& s, CombineProfile& profile)
{
    for (const Defaults& d : kStored)
        profile.WriteInt(d.key, s.*d.field);
}

CombineSettings Recalculated(CombineSettings s)
{
    return Finish(s, false, {kWidth, kHeight});
}

CombineSettings WithMargin(CombineSettings s, int32_t margin)
{
    NoOuterExtra(s);
    // The margin stays within 0..marginLimit.
    s.margin = std::clamp(margin, 0, s.marginLimit);
    return Finish(s, false, {&CombineSettings::margin});
}

CombineSettings WithRows(CombineSettings s, int32_t rows)
{
    NoOuterExtra(s);
    s.rows = std::max(1, rows);
    // The count is cut to the whole rows the limit allows: a limit of 407 with 10 columns turns a
    // request for 50 rows into 40.
    if (int64_t(s.rows) * s.columns > s.cellLimit)
        s.rows = std::max(1, s.cellLimit / s.columns);
    // The limit is kept because it was just applied.
    return Finish(s, true, {kRows});
}

CombineSettings WithColumns(CombineSettings s, int32_t columns)
{
    NoOuterExtra(s);
    s.columns = std::max(1, columns);
    if (int64_t(s.rows) * s.columns > s.cellLimit)
        s.columns = std::max(1, s.cellLimit / s.rows);
    return Finish(s, true, {kColumns});
}

CombineSettings WithCellWidth(CombineSettings s, int32_t width)
{
    NoOuterExtra(s);
    s.cellWidth = std::max(1, width);
    // The budget fit comes first; Finish then cuts the width further if the image caps need it.
    FitSideToBudget(s, kWidth, kHeight);
    return Finish(s, false, {kWidth});
}

CombineSettings WithCellHeight(CombineSettings s, int32_t height)
{
    NoOuterExtra(s);
    s.cellHeight = std::max(1, height);
    FitSideToBudget(s, kHeight, kWidth);
    return Finish(s, false, {kHeight});
}

static CombineSettings StepGrid(CombineSettings s, int32_t CombineSettings::*field, int32_t step, int32_t preset)
{
    NoOuterExtra(s);
    // Stepping down only stops at 1. Stepping up renews the limit first, then takes the +1 only
    // when the count before it is below the limit and the grown canvas passes the caps.
    if (step < 0) {
        s.*field = std::max(1, s.*field - 1);
    } else {
        s.cellLimit = Clamp(s.pixelBudget / std::max<int64_t>(1, CellArea(s)), 1, INT32_MAX);
        CombineSettings grown = s;
        grown.*field += 1;
        if (int64_t(s.rows) * s.columns < s.cellLimit && CanvasAllowed(grown))
            s = grown;
    }
    // In the fixed-canvas mode the cells are refitted, so the canvas keeps its chosen size while
    // the count changes.
    return Finish(FitCellsToCanvas(s, preset), true);
}

CombineSettings StepRows(CombineSettings s, int32_t step, int32_t canvasPreset)
{
    return StepGrid(s, &CombineSettings::rows, step, canvasPreset);
}

CombineSettings StepColumns(CombineSettings s, int32_t step, int32_t canvasPreset)
{
    return StepGrid(s, &CombineSettings::columns, step, canvasPreset);
}

CombineSettings WithGrid(CombineSettings s, int32_t n, int32_t canvasPreset)
{
    // An unchanged grid returns the record as it came, text included.
    if (s.rows == n && s.columns == n)
        return s;
    s.rows = s.columns = std::max(1, n);
    NoOuterExtra(s);
    return Finish(FitCellsToCanvas(s, canvasPreset), true, {kWidth, kHeight});
}

CombineSettings WithPieceGrid(CombineSettings s, int32_t rows, int32_t columns, SIZE cell, bool& shrunk)
{
    s.rows = std::max(1, rows);
    s.columns = std::max(1, columns);
    NoOuterExtra(s);
    const int32_t width = std::max<int32_t>(1, cell.cx), height = std::max<int32_t>(1, cell.cy);
    // Scales both sides by thousandths, each at least 1, and writes them into s as it tests the
    // budget and the caps.
    const auto fits = [&](int32_t permille) {
        s.cellWidth = std::max<int32_t>(1, int32_t(int64_t(width) * permille / 1000));
        s.cellHeight = std::max<int32_t>(1, int32_t(int64_t(height) * permille / 1000));
        return CellArea(s) * s.rows * s.columns <= s.pixelBudget && CanvasAllowed(s);
    };
    shrunk = !fits(1000);
    if (shrunk) {
        // The scale is searched in thousandths. For 2000×2000 pieces in 3×3 with margin 20, 2020²
        // × 9 ≈ 36.7 million passes the budget; by the budget alone 990 (1980-pixel cells) is the
        // largest scale that fits.
        int32_t good = 1, bad = 1000;
        while (bad - good > 1) {
            const int32_t mid = good + (bad - good) / 2;
            (fits(mid) ? good : bad) = mid;
        }
        // Run again at the found scale, because the last probe may have left a failing size in s.
        fits(good);
    }
    return Finish(s, false);
}

CombineSettings WithThickness(CombineSettings s, int32_t thickness)
{
    // Values below 1 turn the outline off; values above 100 are capped.
    s.thickness = thickness < 1 ? 0 : std::min(thickness, 100);
    return s;
}

CombineSettings WithRadius(CombineSettings s, int32_t radius)
{
    // radiusLimit is the one computed by the last Finish.
    s.radius = std::clamp(radius, 0, s.radiusLimit);
    return s;
}

CombineSettings WithOpacity(CombineSettings s, int32_t opacity)
{
    s.opacity = std::clamp(opacity, 0, 100);
    return s;
}

SIZE CanvasPresetSize(const CombineSettings& s, int32_t preset)
{
    // A preset index gives its table size; otherwise the record's custom canvas is used, or the
    // current grid's canvas when none is set.
    if (preset >= 0 && preset < kCanvasCustom)
        return kCanvasPresets[preset];
    if (s.canvasWidth > 0 && s.canvasHeight > 0)
        return SIZE{s.canvasWidth, s.canvasHeight};
    const CombineCanvas c = CanvasOf(s);
    return SIZE{long(c.width), long(c.height)};
}

CombineSettings FitCellsToCanvas(CombineSettings s, int32_t canvasPreset)
{
    // Outside the fixed-canvas mode the cells keep their size.
    if (!s.fixedCanvas)
        return s;
    // The cells give way; the text and the radius follow them, as after a canvas preset.
    CellsFromCanvas(s, CanvasPresetSize(s, canvasPreset));
    return Finish(s, true);
}

CombineSettings WithSizeMode(CombineSettings s, int32_t mode, int32_t cellPreset, int32_t canvasPreset, SIZE picture)
{
    s.fixedCanvas = 0;
    NoOuterExtra(s);
    if (mode == kSizeReference) {
        return WithCellPreset(s, cellPreset);
    } else if (mode == kSizeFixedCanvas) {
        s.fixedCanvas = 1;
        const SIZE canvas = CanvasPresetSize(s, canvasPreset);
        // A row count whose margins alone pass the canvas height falls back to one row, and
        // likewise for columns.
        if (int64_t(s.rows) * s.margin > canvas.cy)
            s.rows = 1;
        if (int64_t(s.columns) * s.margin > canvas.cx)
            s.columns = 1;
        CellsFromCanvas(s, canvas);
        return Finish(s, true, {kWidth, kHeight});
    } else if (picture.cx > 0 && picture.cy > 0) {
        s.cellWidth = picture.cx;
        s.cellHeight = picture.cy;
        FitSideToBudget(s, kWidth, kHeight);
    }
    return Finish(s, false, {kWidth, kHeight});
}

CombineSettings WithCellPreset(CombineSettings s, int32_t cellPreset)
{
    const SIZE cell = kCellPresets[std::clamp(cellPreset, 0, int32_t(std::size(kCellPresets)) - 1)];
    NoOuterExtra(s);
    s.cellWidth = cell.cx;
    s.cellHeight = cell.cy;
    FitSideToBudget(s, kWidth, kHeight);
    return Finish(s, false, {kWidth, kHeight});
}

CombineSettings WithCanvasPreset(CombineSettings s, int32_t canvasPreset)
{
    // The A4 and B5 presets set 200 pixels per inch; the others leave the resolution as it is.
    if (canvasPreset >= kCanvasA4Landscape && canvasPreset <= kCanvasB5Portrait)
        s.resolution = 200.0;
    CellsFromCanvas(s, CanvasPresetSize(s, canvasPreset));
    return Finish(s, true, {kWidth, kHeight});
}

bool ApplyCustomCanvas(CombineSettings& s, double width, double height, int32_t unit, double resolution, bool perCentimetre)
{
    // A per-centimetre resolution becomes per inch: 100 per centimetre is 254 per inch.
    const double r = perCentimetre ? resolution * 2.54 : resolution;
    double w = width, h = height;
    if (unit == kUnitInches) {
        w *= r;
        h *= r;
    } else if (unit == kUnitCentimetres) {
        w = w * r / 2.54;
        h = h * r / 2.54;
    }
    // A hair above, so that 2.54 cm at 100 per centimetre is 254 pixels, not 253.
    w += 1e-6;
    h += 1e-6;
    // The negated test also rejects NaN, for which every comparison is false.
    if (!(w >= 1 && h >= 1 && w <= zvimage::kMaxSide && h <= zvimage::kMaxSide) ||
        !zvimage::SizeAllowed(uint64_t(w), uint64_t(h)))
        return false;
    // Works on a copy, so s changes only once every check has passed.
    CombineSettings made = s;
    made.canvasWidth = int32_t(w);
    made.canvasHeight = int32_t(h);
    // The resolution is stored per inch.
    made.resolution = r;
    CellsFromCanvas(made, SIZE{made.canvasWidth, made.canvasHeight});
    s = Finish(made, true, {kWidth, kHeight});
    return true;
}

CombineSettings Rotated(CombineSettings s)
{
    // Every paired field is swapped, so the canvas is transposed. The cell area and the shorter
    // side are unchanged, so the limits still hold.
    std::swap(s.canvasWidth, s.canvasHeight);
    std::swap(s.cellWidth, s.cellHeight);
    std::swap(s.rows, s.columns);
    std::swap(s.outerExtraWidth, s.outerExtraHeight);
    s.sizeText = CanvasSizeText(s);
    return s;
}
