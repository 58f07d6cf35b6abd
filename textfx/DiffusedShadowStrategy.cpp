/*
 * Paints text as a fill over a diffused glow: the path is stroked at widths from 1 to the
 * thickness, batched into passes whose alpha stacks as their separate strokes would, then filled
 * either once or stacked the same way. Init sets what PaintPath and Margin read.
 */
#include "DiffusedShadowStrategy.h"

using namespace Gdiplus;

namespace TextDesigner {

void DiffusedShadowStrategy::Init(const Color& fillColour, const Color& glowColour, int thickness,
                                  bool singleFill)
{
    m_fillColour = fillColour;
    m_glowColour = glowColour;
    m_thickness = thickness;
    m_singleFill = singleFill;
}

std::unique_ptr<ITextStrategy> DiffusedShadowStrategy::Clone() const
{
    return std::make_unique<DiffusedShadowStrategy>(*this);
}

bool DiffusedShadowStrategy::PaintPath(Graphics* graphics, GraphicsPath* path) const
{
    for (const StrokePass& pass : StrokePasses(1, m_thickness))
        Stroke(graphics, path, StackedColour(m_glowColour, pass.count), pass.width);
    // The fills stack as the strokes do.
    bool filled = true;
    for (const StrokePass& pass : StrokePasses(1, m_singleFill ? 1 : m_thickness)) {
        SolidBrush brush(StackedColour(m_fillColour, pass.count));
        // Only the last fill's status survives into the result.
        filled = graphics->FillPath(&brush, path) == Ok;
    }
    return filled;
}

bool DiffusedShadowStrategy::Margin(int* units) const
{
    *units = m_thickness;
    return true;
}

} // namespace TextDesigner
