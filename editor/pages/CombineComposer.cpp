/*
 * Builds the flattened combination without a view. It first checks the grid's canvas against the
 * caps and makes the canvas picture from the colour or the background. Each cell inside the grid
 * then has its picture stretched to the cell when the sizes differ, styled, and laid at the cell's
 * corner. Any failure returns false and leaves out untouched.
 */
#include "CombineComposer.h"
#include <algorithm>
#include "ZVImage.h"

bool ComposeCombination(const CombineSettings& settings, const CellStyle& style, RGBQUAD canvasColour,
                        const std::vector<const CxImage*>& cells, CZVImage& out, const CxImage* background)
{
    if (!CanvasAllowed(settings))
        return false;
    const CombineCanvas size = CanvasOf(settings);
    CZVImage canvas;
    if (!MakeCanvasPicture(canvas, canvasColour, long(size.width), long(size.height), background))
        return false;
    // Pictures past rows × columns are ignored: a 2×2 grid given six pictures composes four.
    const size_t count = std::min(cells.size(), size_t(settings.rows) * size_t(settings.columns));
    for (size_t i = 0; i < count; ++i) {
        if (!cells[i] || !cells[i]->IsValid())
            continue;
        const RECT cell = CombineCellRect(settings, int(i));
        const long width = cell.right - cell.left, height = cell.bottom - cell.top;
        CZVImage sized, styled;
        const bool fits = long(cells[i]->GetWidth()) == width && long(cells[i]->GetHeight()) == height;
        if (!fits && !StretchToCell(*cells[i], width, height, sized))
            return false;
        if (!StyleCellPicture(fits ? *cells[i] : sized, style, styled) || !canvas.CombineImage(styled, cell.left, cell.top))
            return false;
    }
    out = std::move(canvas);
    return true;
}
