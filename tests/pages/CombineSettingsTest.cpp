// The combiner's grid rules: the canvas and its cells, each edit's clamp, the fixed-canvas
// presets, the caps of the image library and the stored profile.
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <string>
#include "CombineSettings.h"
#include "ImageLimits.h"

namespace {

class MapProfile : public CombineProfile {
public:
    int GetInt(const wchar_t* key, int defaultValue) override
    {
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    void WriteInt(const wchar_t* key, int value) override { values[key] = value; }
    std::map<std::wstring, int> values;
};

CombineSettings Initial()
{
    MapProfile empty;
    return LoadCombineSettings(empty);
}

TEST(CombineSettingsTest, CanvasAndCells)
{
    const CombineSettings s = Initial();
    EXPECT_EQ(s.cellLimit, 407);
    EXPECT_EQ(CanvasOf(s).width, 1040);
    EXPECT_EQ(CanvasOf(s).height, 800);
    EXPECT_EQ(s.sizeText, L"Canvas size 1040\u00D7800");
    const RECT cell = CombineCellRect(s, 4);
    EXPECT_EQ(cell.left, 360);
    EXPECT_EQ(cell.top, 280);
    EXPECT_EQ(cell.right, 680);
    EXPECT_EQ(cell.bottom, 520);
    EXPECT_EQ(CanvasOf(WithMargin(s, 0)).width, 960);
    EXPECT_EQ(WithMargin(s, 500).margin, 200);
    EXPECT_EQ(WithMargin(s, -3).margin, 0);
    EXPECT_EQ(s.radiusLimit, 120);
}

TEST(CombineSettingsTest, FixedCanvasCells)
{
    const struct {
        int rows, columns, margin, preset;
        int width, height, limit;
    } cases[] = {
        {3, 3, 20, kCanvas1920, 613, 333, -1},
        {3, 3, 0, kCanvas1280, 426, 240, -1},
        {2, 2, 20, kCanvasA4Portrait, 797, 1139, -1},
        {30, 30, 20, kCanvas1280, 22, 20, 900}, // too small a cell: 20 pixels, and the limit R x C
    };
    for (const auto& c : cases) {
        CombineSettings s = Initial();
        s.rows = c.rows;
        s.columns = c.columns;
        s.margin = c.margin;
        s = WithSizeMode(s, kSizeFixedCanvas, 0, c.preset, SIZE{0, 0});
        EXPECT_EQ(s.fixedCanvas, 1);
        EXPECT_EQ(s.cellWidth, c.width) << c.preset;
        EXPECT_EQ(s.cellHeight, c.height) << c.preset;
        if (c.limit > 0) {
            EXPECT_EQ(s.cellLimit, c.limit);
            continue;
        }
        // The canvas is the preset's: what whole cells leave over widens the outer margins,
        // half before the first cell, the rest after the last (1280 x 720 was 1278 x 720).
        const SIZE preset = CanvasPresetSize(s, c.preset);
        EXPECT_EQ(CanvasOf(s).width, preset.cx) << c.preset;
        EXPECT_EQ(CanvasOf(s).height, preset.cy) << c.preset;
        const RECT first = CombineCellRect(s, 0), last = CombineCellRect(s, c.rows * c.columns - 1);
        EXPECT_LE(std::abs((preset.cx - last.right) - first.left), 1) << c.preset;
        EXPECT_LE(std::abs((preset.cy - last.bottom) - first.top), 1) << c.preset;
        EXPECT_GE(first.left, c.margin);
        // An edit of the cells themselves gives up the canvas's size again.
        EXPECT_EQ(CanvasOf(WithCellWidth(s, s.cellWidth)).width,
                  (int64_t(s.cellWidth) + c.margin) * c.columns + c.margin);
    }
    // Turned on its side, the canvas keeps its size.
    CombineSettings fixed = WithSizeMode(Initial(), kSizeFixedCanvas, 0, kCanvas1280, SIZE{0, 0});
    EXPECT_EQ(CanvasOf(Rotated(fixed)).width, 720);
    EXPECT_EQ(CanvasOf(Rotated(fixed)).height, 1280);
    // A margin wider than the canvas leaves one row and one column.
    CombineSettings wide = Initial();
    wide.margin = 200;
    wide.rows = wide.columns = 8;
    wide = WithSizeMode(wide, kSizeFixedCanvas, 0, kCanvas1280, SIZE{0, 0});
    EXPECT_EQ(wide.rows, 1);
    EXPECT_EQ(wide.columns, 1);
    EXPECT_GE(wide.cellHeight, 20);
}

TEST(CombineSettingsTest, SizeModesAndPresets)
{
    CombineSettings s = Initial();
    s = WithSizeMode(s, kSizeReference, 2, 0, SIZE{0, 0});
    EXPECT_EQ(s.cellWidth, 640);
    EXPECT_EQ(s.cellHeight, 480);
    s = WithSizeMode(s, kSizeWidestPicture, 0, 0, SIZE{500, 375});
    EXPECT_EQ(s.cellWidth, 500);
    EXPECT_EQ(s.fixedCanvas, 0);
    // No picture: unchanged.
    EXPECT_EQ(WithSizeMode(s, kSizeFirstPicture, 0, 0, SIZE{0, 0}).cellWidth, 500);
    // A huge picture shrinks to the budget rather than passing it.
    const CombineSettings huge = WithSizeMode(s, kSizeFirstPicture, 0, 0, SIZE{30000, 20000});
    EXPECT_LE((int64_t(huge.cellWidth) + huge.margin) * (huge.cellHeight + huge.margin) * 9, huge.pixelBudget);
    EXPECT_TRUE(CanvasAllowed(huge));
    EXPECT_GE(huge.cellWidth, 1);
    s = WithCanvasPreset(s, kCanvasA4Landscape);
    EXPECT_EQ(s.resolution, 200.0);
}

TEST(CombineSettingsTest, EditsStayWithinBudgetAndCaps)
{
    CombineSettings s = Initial();
    // Rows + 1 below the limit, not at it.
    EXPECT_EQ(StepRows(s, 1, 0).rows, 4);
    EXPECT_EQ(StepRows(StepRows(s, -1, 0), -1, 0).rows, 1);
    EXPECT_EQ(StepRows(WithRows(s, 1), -1, 0).rows, 1);
    CombineSettings full = s;
    full.rows = 11;
    full.columns = 37; // 407 cells
    EXPECT_EQ(StepColumns(full, 1, 0).columns, 37);
    // One row of 407 cells would be 138,400 pixels wide: +1 stops at the side cap.
    CombineSettings row = WithRows(s, 1);
    for (int i = 0; i < 500; ++i)
        row = StepColumns(row, 1, 0);
    EXPECT_TRUE(CanvasAllowed(row));
    EXPECT_LE(CanvasOf(row).width, int64_t(zvimage::kMaxSide));
    EXPECT_EQ(CanvasOf(StepColumns(row, 1, 0)).width, CanvasOf(row).width);
    // A typed value is cut to the limit and to the cap.
    EXPECT_EQ(WithColumns(s, 1000).columns, 96); // 135 by the limit, 96 by the side cap
    EXPECT_LE(CanvasOf(WithColumns(WithRows(s, 1), 400)).width, int64_t(zvimage::kMaxSide));
    // Cell sides: the budget shrinks the edited side; nothing is left of it, the other gives.
    const CombineSettings wide = WithCellWidth(s, 100000);
    EXPECT_LE((int64_t(wide.cellWidth) + 20) * (240 + 20) * 9, wide.pixelBudget);
    EXPECT_EQ(wide.cellHeight, 240);
    CombineSettings many = s;
    many.rows = many.columns = 20;
    const CombineSettings tall = WithCellHeight(WithCellWidth(many, 1), 1000000);
    EXPECT_GE(tall.cellWidth, 1);
    EXPECT_GE(tall.cellHeight, 1);
    EXPECT_TRUE(CanvasAllowed(tall));
    EXPECT_EQ(WithCellWidth(s, 0).cellWidth, 1);
    EXPECT_EQ(WithThickness(s, 0).thickness, 0);
    EXPECT_EQ(WithThickness(s, 300).thickness, 100);
    EXPECT_EQ(WithRadius(s, 999).radius, 120);
    EXPECT_EQ(WithOpacity(s, -1).opacity, 0);
}

TEST(CombineSettingsTest, CustomCanvasAndRotate)
{
    CombineSettings s = Initial();
    s.fixedCanvas = 1;
    ASSERT_TRUE(ApplyCustomCanvas(s, 10, 5, kUnitInches, 100, false));
    EXPECT_EQ(s.canvasWidth, 1000);
    EXPECT_EQ(s.canvasHeight, 500);
    EXPECT_EQ(s.cellWidth, (1000 - 80) / 3);
    ASSERT_TRUE(ApplyCustomCanvas(s, 2.54, 2.54, kUnitCentimetres, 100, true));
    EXPECT_EQ(s.canvasWidth, 254);
    EXPECT_DOUBLE_EQ(s.resolution, 254.0);
    const CombineSettings before = s;
    EXPECT_FALSE(ApplyCustomCanvas(s, 40000, 100, kUnitPixels, 72, false));
    EXPECT_FALSE(ApplyCustomCanvas(s, 20000, 20000, kUnitPixels, 72, false));
    EXPECT_FALSE(ApplyCustomCanvas(s, 0, 100, kUnitPixels, 72, false));
    EXPECT_EQ(s.canvasWidth, before.canvasWidth);
    s.rows = 2;
    const CombineSettings turned = Rotated(s);
    EXPECT_EQ(turned.rows, s.columns);
    EXPECT_EQ(turned.cellWidth, s.cellHeight);
    EXPECT_EQ(turned.canvasWidth, s.canvasHeight);
    const CombineSettings back = Rotated(turned);
    EXPECT_EQ(back.rows, s.rows);
    EXPECT_EQ(back.columns, s.columns);
    EXPECT_EQ(back.cellWidth, s.cellWidth);
    EXPECT_EQ(back.cellHeight, s.cellHeight);
    EXPECT_EQ(back.canvasWidth, s.canvasWidth);
    EXPECT_EQ(back.sizeText, CanvasSizeText(s));
}

TEST(CombineSettingsTest, StoredProfile)
{
    MapProfile profile;
    CombineSettings s = Initial();
    s = WithRows(s, 4);
    s = WithCellWidth(s, 400);
    SaveCombineSettings(s, profile);
    EXPECT_EQ(profile.values[L"Rows"], 4);
    const CombineSettings loaded = LoadCombineSettings(profile);
    EXPECT_EQ(loaded.rows, 4);
    EXPECT_EQ(loaded.cellWidth, 400);
    const struct {
        const wchar_t* key;
        int value;
    } bad[] = {
        {L"CellWidth", 0},
        {L"Rows", -2},
        {L"Outer", -1},
        {L"Opacity", 101},
        {L"CellHeight", 70000}, // (w + m)(h + m) x 407 wraps in 32 bits
        {L"Columns", 5000},
    };
    for (const auto& b : bad) {
        MapProfile stored = profile;
        stored.values[b.key] = b.value;
        const CombineSettings d = LoadCombineSettings(stored);
        EXPECT_EQ(d.rows, 3) << std::string(b.key, b.key + wcslen(b.key));
        EXPECT_EQ(d.cellWidth, 320);
        EXPECT_EQ(d.cellHeight, 240);
        EXPECT_EQ(d.margin, 20);
        EXPECT_EQ(d.opacity, 100);
    }
}

} // namespace
