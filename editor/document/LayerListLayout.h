#pragma once
// LayerListLayout: where the layer panel puts its cells. Cells of a fixed size sit in rows,
// as many columns as the width takes with even gaps; the first row starts kTopMargin below the
// top. Everything here is arithmetic on sizes, so the panel and its tests share it.
#include <windows.h>
#include <vector>

struct LayerListCell {
    int index;   // the layer's index in the document
    RECT rect;   // in window coordinates
};

// The panes' list colour for a skin: its face colour mixed half and half with a mid grey.
inline COLORREF SkinListColor(COLORREF face)
{
    return RGB((GetRValue(face) + 128) / 2, (GetGValue(face) + 128) / 2, (GetBValue(face) + 128) / 2);
}

class LayerListLayout {
public:
    static const int kTopMargin = 10;
    static const int kMinGap = 10;
    static const int kRowGap = 10;

    LayerListLayout(int cellWidth, int cellHeight) : cellWidth(cellWidth), cellHeight(cellHeight) {}

    // The cell width, at least `width`, whose name band holds a name `nameWidth` wide beside the
    // corner mark (a quarter of the cell) and `inset` pixels of margins.
    static int CellWidthForName(int width, int nameWidth, int inset);

    // Columns, gap, rows and the total height for a window of width x height holding count cells.
    void Arrange(int width, int height, int count);
    // A position brought within 0 .. total height - window height (0 when everything fits).
    int ClampScroll(int position) const;
    // How far line steps and the wheel may scroll down: total height - window height + 1.
    int ScrollLimit() const;
    // One step up (-1) or down (+1) by a row pitch, stopped at 0 and at ScrollLimit.
    int Step(int position, int direction) const;
    // Every cell that shows, wholly or in part, with the list scrolled to position.
    std::vector<LayerListCell> Cells(int position) const;
    // The layer under the point among the cells, -1 beside them.
    static int HitTest(const std::vector<LayerListCell>& cells, POINT point);
    // Whether the scroll bar is needed: the rows do not all fit.
    bool NeedsScrollBar() const { return total > height; }

    int cellWidth, cellHeight;
    int columns = 1;
    int gap = kMinGap;
    int left = 0;       // x of the first column
    int pitch = 0;      // row to row
    int rowsFit = 0;    // rows that fit the window, the last one in part
    int total = 0;      // height of every row
    int width = 0, height = 0, count = 0;
};
