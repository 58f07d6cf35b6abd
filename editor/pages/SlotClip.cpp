#include "SlotClip.h"
#include <algorithm>
#include "PageTemplate.h"
#include "ZVGraphics.h"
#include "ZVImage.h"
#include "ZVMatrix.h"

namespace {

// Outlines are drawn inside the figure, so the border never reaches past the slot's shape.
const int kSlotOutlineStyle = ZVPenInside;

} // namespace

bool CoverAndCut(CZVImage& picture, long width, long height)
{
    const double scale = std::max(double(width) / picture.GetWidth(), double(height) / picture.GetHeight());
    // Rounding may leave a product a hair below the side it was meant to reach.
    const long scaledWidth = std::max(width, long(picture.GetWidth() * scale));
    const long scaledHeight = std::max(height, long(picture.GetHeight() * scale));
    if (!picture.Zoom(scaledWidth, scaledHeight))
        return false;
    RECT cut;
    cut.left = (scaledWidth - width) / 2;
    cut.top = (scaledHeight - height) / 2;
    cut.right = cut.left + width;
    cut.bottom = cut.top + height;
    CZVImage made;
    if (!picture.Crop(cut, &made) || !made.IsValid())
        return false;
    picture = made;
    return true;
}

bool ClipToSlot(CZVImage& picture, const CZVGraphicsPath& figure, const PageSlot& slot, POINT offset)
{
    if (!picture.IncreaseBpp(24))
        return false;
    CZVGraphicsPath path = figure;
    CZVMatrix move;
    move.Translate(float(offset.x), float(offset.y));
    path.Transform(move);
    // The drawing counts rows from the top; the picture keeps them from the bottom.
    if (!picture.Flip(false, true))
        return false;
    {
        CZVGraphics outline(&picture);
        CZVPen pen(slot.borderColour, float(slot.border));
        pen.m_nStyle = kSlotOutlineStyle;
        outline.DrawPath(pen, path);
    }
    CZVGraphics mask(&picture);
    return mask.ClearMask() && mask.CreateMask() && mask.FillPathMask(255, path) && picture.Flip(false, true);
}
