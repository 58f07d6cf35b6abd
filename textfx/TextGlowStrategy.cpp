/*
 * Draws text with a single glow: strokes of every width up to the thickness in the glow colour,
 * then the fill over them. Init stores the settings that PaintPath and Margin read.
 */
#include "TextGlowStrategy.h"

using namespace Gdiplus;

namespace TextDesigner {

void TextGlowStrategy::Init(const Color& textColour, const Color& glowColour, int thickness)
{
    m_fill.Set(textColour);
    m_outlineColour = glowColour;
    m_thickness = thickness;
}

void TextGlowStrategy::Init(Brush* brush, const Color& glowColour, int thickness)
{
    m_fill.Set(brush);
    m_outlineColour = glowColour;
    m_thickness = thickness;
}

std::unique_ptr<ITextStrategy> TextGlowStrategy::Clone() const
{
    return std::make_unique<TextGlowStrategy>(*this);
}

bool TextGlowStrategy::PaintPath(Graphics* graphics, GraphicsPath* path) const
{
    // Every width from 1 up: a translucent colour builds a halo densest next to the letters.
    for (const StrokePass& pass : StrokePasses(1, m_thickness))
        Stroke(graphics, path, StackedColour(m_outlineColour, pass.count), pass.width);
    // A thickness below 1 gives no passes, so only the fill is drawn.
    return m_fill.Paint(graphics, path);
}

bool TextGlowStrategy::Margin(int* units) const
{
    *units = m_thickness;
    return true;
}

} // namespace TextDesigner
