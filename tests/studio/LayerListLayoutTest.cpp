// Where the layer panel puts its cells: columns and gaps by width, the rows that show at a
// scroll position (a row cut by the bottom edge included) and where scrolling stops.
#include <gtest/gtest.h>
#include <cstdlib>
#include "LayerListLayout.h"

namespace {

const int kCellW = 98, kCellH = 82, kPitch = kCellH + 10;

TEST(LayerListLayout, ColumnsAndGaps)
{
    const struct {
        int width;
        int columns;
        int gap;
        int left;
    } cases[] = {
        // Narrower than a cell: one column, centred (its middle shows).
        {60, 1, 10, -19},
        // One cell and a little: one column, centred.
        {130, 1, 16, 16},
        // 236 / 118 = 2 columns with 20 left over each: the wider gap holds.
        {236, 2, 20, 10},
        // 300: c1 = 2 with gap 52 leaves room for a cell; c2 is 2 columns too.
        {300, 2, 52, 26},
        // 330: c1 = 2 (gap 67) leaves room for a third cell: c2 = 3 columns, gap 12.
        {330, 3, 12, 6},
        // 600: c1 = 5 (gap 22); (5 + 1) x 22 = 132 >= 98, c2 = 5, gap 22.
        {600, 5, 22, 11},
    };
    for (const auto& c : cases) {
        LayerListLayout layout(kCellW, kCellH);
        layout.Arrange(c.width, 400, 7);
        EXPECT_EQ(c.columns, layout.columns) << c.width;
        EXPECT_EQ(c.gap, layout.gap) << c.width;
        EXPECT_GE(layout.gap, 10) << c.width;
        EXPECT_EQ(c.left, layout.left) << c.width;
        // The columns sit in the middle of the window.
        const int used = layout.columns * kCellW + (layout.columns - 1) * layout.gap;
        EXPECT_LE(std::abs((c.width - used) - 2 * layout.left), 1) << c.width;
    }
}

TEST(LayerListLayout, CellsAtScrollPositions)
{
    LayerListLayout layout(kCellW, kCellH);
    // Two columns, 9 layers: 5 rows, 460 high; the window shows 250.
    layout.Arrange(236, 250, 9);
    ASSERT_EQ(2, layout.columns);
    EXPECT_EQ(5 * kPitch, layout.total);
    EXPECT_EQ(3, layout.rowsFit);

    const struct {
        int position;
        int firstIndex;
        int firstTop;
        size_t cells;
    } cases[] = {
        {0, 0, 10, 6},                 // rows 0-2, the third cut by the bottom edge
        {10, 0, 0, 6},                 // row 0 at the very top
        {10 + kPitch / 2, 0, -kPitch / 2, 8},   // mid-row: row 0 half hidden, row 3 cut at the bottom
        {10 + kPitch, 2, 0, 6},
        {layout.total - 250 + 1, 4, 10 + 2 * kPitch - (layout.total - 250 + 1), 5},   // the last row
    };
    for (const auto& c : cases) {
        const std::vector<LayerListCell> cells = layout.Cells(c.position);
        ASSERT_FALSE(cells.empty()) << c.position;
        EXPECT_EQ(c.firstIndex, cells.front().index) << c.position;
        EXPECT_EQ(c.firstTop, cells.front().rect.top) << c.position;
        EXPECT_EQ(c.cells, cells.size()) << c.position;
        // Every cell that shows is built, the bottom one cut by the edge too; none lies wholly below.
        for (const LayerListCell& cell : cells) {
            EXPECT_LT(cell.rect.top, 250) << c.position;
            EXPECT_GT(cell.rect.bottom, 0) << c.position;
        }
        const int lastBottom = cells.back().rect.bottom;
        const bool lastLayer = cells.back().index == 8;
        EXPECT_TRUE(lastLayer || lastBottom >= 250 - 10) << c.position << " leaves a blank band";
    }
    // Hit test: inside a cell, in the gap between two, beside everything.
    const std::vector<LayerListCell> top = layout.Cells(0);
    EXPECT_EQ(0, LayerListLayout::HitTest(top, POINT{20, 20}));
    EXPECT_EQ(1, LayerListLayout::HitTest(top, POINT{top[1].rect.left + 1, 20}));
    EXPECT_EQ(-1, LayerListLayout::HitTest(top, POINT{top[0].rect.right + 2, 20}));
    EXPECT_EQ(-1, LayerListLayout::HitTest(top, POINT{20, 5}));
}

TEST(LayerListLayout, ScrollingStopsAndResizeClamp)
{
    LayerListLayout layout(kCellW, kCellH);
    layout.Arrange(236, 250, 9);
    const int limit = layout.total - 250 + 1;
    EXPECT_EQ(limit, layout.ScrollLimit());
    // Steps of a row pitch; up stops at 0, down at total - H + 1.
    EXPECT_EQ(0, layout.Step(30, -1));
    EXPECT_EQ(kPitch, layout.Step(0, 1));
    int position = 0;
    for (int i = 0; i < 10; ++i)
        position = layout.Step(position, 1);
    EXPECT_EQ(limit, position);
    EXPECT_EQ(limit, layout.Step(limit, 1));
    // A resize that fits everything brings the position back to 0; a smaller one keeps it
    // within total - H.
    layout.Arrange(236, 600, 9);
    EXPECT_EQ(0, layout.ClampScroll(position));
    EXPECT_FALSE(layout.NeedsScrollBar());
    layout.Arrange(236, 200, 9);
    EXPECT_EQ(layout.total - 200, layout.ClampScroll(10000));
    EXPECT_EQ(150, layout.ClampScroll(150));
    EXPECT_TRUE(layout.NeedsScrollBar());
    // No layers: nothing to build or scroll.
    layout.Arrange(236, 200, 0);
    EXPECT_TRUE(layout.Cells(0).empty());
    EXPECT_EQ(0, layout.ScrollLimit());
}

} // namespace

// A cell widens only as far as its name band, less a quarter for the corner mark and the margins,
// holds the name.
TEST(LayerListLayout, CellWidthForName)
{
    const struct {
        int width, name, inset, expected;
    } cases[] = {
        {98, 40, 6, 98},     // a short name keeps the width
        {98, 80, 6, 114},    // "Background" in the panel's font: 114 - 28 - 6 = 80
        {98, 0, 6, 98},
        {120, 200, 12, 282},
    };
    for (const auto& c : cases) {
        const int width = LayerListLayout::CellWidthForName(c.width, c.name, c.inset);
        EXPECT_EQ(c.expected, width) << c.name;
        EXPECT_GE(width - width / 4 - c.inset, c.name);
    }
}
