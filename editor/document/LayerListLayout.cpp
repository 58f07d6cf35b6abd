/*
 * Lays out the layer panel's grid of fixed-size cells. Arrange stores the window size and the cell
 * count, then derives the columns, gap, left edge, row pitch and total height. Every other member
 * reads those fields, so Arrange must run first and again after each resize or count change. Cells
 * turns a scroll position into the visible rectangles, and HitTest searches that list.
 */
#include "LayerListLayout.h"
#include <algorithm>

namespace {

// Columns of pitch `step` across width w, and the gap that spreads them evenly.
void Spread(int w, int cellWidth, int step, int& columns, int& gap)
{
    // With fewer than two columns the single column is centred; a negative gap from a narrow
    // window is raised to kMinGap later by Arrange.
    columns = step > 0 ? w / step : 0;
    if (columns > 1) {
        gap = w / columns - cellWidth;
    } else {
        gap = (w - cellWidth) / 2;
        columns = 1;
    }
}

} // namespace

void LayerListLayout::Arrange(int w, int h, int cells)
{
    width = w;
    height = std::max(h, 0);
    count = std::max(cells, 0);
    int c1, g1, c2, g2;
    Spread(w, cellWidth, cellWidth + 20, c1, g1);
    Spread(w, cellWidth, cellWidth + 10, c2, g2);
    // The wider gap, unless what it leaves over would hold another cell.
    if ((c1 + 1) * g1 < cellWidth) {
        columns = c1;
        gap = g1;
    } else {
        columns = c2;
        gap = g2;
    }
    gap = std::max(gap, int(kMinGap));
    // The columns centred: a window narrower than one cell shows its middle.
    left = (w - columns * cellWidth - (columns - 1) * gap) / 2;
    pitch = cellHeight + kRowGap;
    rowsFit = (height + pitch - 1) / pitch;
    total = (count + columns - 1) / columns * pitch;
}

int LayerListLayout::ClampScroll(int position) const
{
    return std::max(0, std::min(position, total - height));
}

int LayerListLayout::ScrollLimit() const
{
    return std::max(0, total - height + 1);
}

int LayerListLayout::Step(int position, int direction) const
{
    if (direction < 0)
        return std::max(0, position - pitch);
    // At or past ScrollLimit a step down returns the position unchanged rather than pulling it
    // back.
    return std::max(position, std::min(position + pitch, ScrollLimit()));
}

std::vector<LayerListCell> LayerListLayout::Cells(int position) const
{
    std::vector<LayerListCell> cells;
    if (pitch <= 0 || columns <= 0)
        return cells;
    // Rows wholly above the window are skipped. With pitch 110 and position 250, from is 2, whose
    // y is -20, so only its lower part shows.
    const int from = std::max(0, position - kTopMargin) / pitch;
    for (int row = from;; ++row) {
        const int y = kTopMargin + row * pitch - position;
        if (y >= height)
            break;
        int x = left;
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            if (index >= count)
                return cells;
            cells.push_back({index, {x, y, x + cellWidth, y + cellHeight}});
            x += cellWidth + gap;
        }
    }
    return cells;
}

int LayerListLayout::HitTest(const std::vector<LayerListCell>& cells, POINT point)
{
    for (const LayerListCell& cell : cells)
        if (::PtInRect(&cell.rect, point))
            return cell.index;
    return -1;
}

int LayerListLayout::CellWidthForName(int width, int nameWidth, int inset)
{
    // Grows one pixel at a time: width 100, name 80 and inset 10 return 119, where 119 - 29 - 10
    // first reaches 80.
    while (width - width / 4 - inset < nameWidth)
        ++width;
    return width;
}
