/*
 * Draws text with a double glow: a halo in the second glow colour reaching beyond a ring in the
 * first, with the fill painted over both. Init stores the settings that PaintPath and Margin read.
 */
#include "TextDblGlowStrategy.h"

using namespace Gdiplus;

namespace TextDesigner {

void TextDblGlowStrategy::Init(const Color& textColour, const Color& glowColour1,
                               const Color& glowColour2, int thickness1, int thickness2)
{
    m_fill.Set(textColour);
    m_outlineColour1 = glowColour1;
    m_outlineColour2 = glowColour2;
    m_thickness1 = thickness1;
    m_thickness2 = thickness2;
}

void TextDblGlowStrategy::Init(Brush* brush, const Color& glowColour1, const Color& glowColour2,
                               int thickness1, int thickness2)
{
    // The colour form sets the outlines first; Set(brush) then makes the brush the fill.
    Init(Color(), glowColour1, glowColour2, thickness1, thickness2);
    m_fill.Set(brush);
}

std::unique_ptr<ITextStrategy> TextDblGlowStrategy::Clone() const
{
    return std::make_unique<TextDblGlowStrategy>(*this);
}

bool TextDblGlowStrategy::PaintPath(Graphics* graphics, GraphicsPath* path) const
{
    // Widths t1 through t1 + t2, for example 4 to 8 as five passes; the ring at t1 and the fill
    // then cover the inner part.
    for (const StrokePass& pass : StrokePasses(m_thickness1, m_thickness1 + m_thickness2))
        Stroke(graphics, path, StackedColour(m_outlineColour2, pass.count), pass.width);
    Stroke(graphics, path, m_outlineColour1, m_thickness1);
    return m_fill.Paint(graphics, path);
}

bool TextDblGlowStrategy::Margin(int* units) const
{
    *units = m_thickness1 + m_thickness2;
    return true;
}

} // namespace TextDesigner
