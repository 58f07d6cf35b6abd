/*
 * Draws text inside an outline whose colour shades from the first outline colour at the letters to
 * the second at the outer edge. MakeGradientColors samples a one-pixel-high gradient strip into
 * one opaque colour per width. PaintPath strokes those widths widest first and fills the text
 * last. Init and SetOutline store the settings with the outline colours made opaque.
 */
#include "TextGradOutlineStrategy.h"

using namespace Gdiplus;

namespace TextDesigner {

namespace {

// Keeps red, green and blue at full alpha, so the gradient outline ignores any alpha it is given.
Color Opaque(const Color& c)
{
    return Color(255, c.GetR(), c.GetG(), c.GetB());
}

} // namespace

void MakeGradientColors(const Color& colour1, const Color& colour2, int thickness,
                        std::vector<Color>* colours)
{
    // A thickness below 1 or no vector leaves the vector as it was, not cleared.
    if (thickness < 1 || !colours)
        return;
    colours->clear();
    // GDI+ samples the gradient at pixel centres, so the ends come out close to, not exactly
    // at, the two colours; the strokes use what is sampled.
    Bitmap strip(thickness, 1, PixelFormat32bppARGB);
    {
        Graphics graphics(&strip);
        LinearGradientBrush brush(Rect(0, 0, thickness, 1), colour1, colour2,
                                  LinearGradientModeHorizontal);
        brush.SetWrapMode(WrapModeTile);
        graphics.FillRectangle(&brush, 0, 0, thickness, 1);
    }
    BitmapBits bits(&strip, PixelFormat32bppARGB, ImageLockModeRead);
    // If the bits can't be read the vector stays empty, and PaintPath then draws no outline.
    if (!bits.Ok())
        return;
    const uint32_t* row = bits.Row(0);
    // Entry x is the colour at pixel x, used by the pen of width x + 1; alpha is forced to full.
    for (int x = 0; x < thickness; ++x)
        colours->push_back(Color(row[x] | 0xFF000000u));
}

void TextGradOutlineStrategy::Init(const Color& textColour, const Color& outlineColour1,
                                   const Color& outlineColour2, int thickness)
{
    m_fill.Set(textColour);
    SetOutline(outlineColour1, outlineColour2, thickness);
}

void TextGradOutlineStrategy::Init(Brush* brush, const Color& outlineColour1,
                                   const Color& outlineColour2, int thickness)
{
    m_fill.Set(brush);
    SetOutline(outlineColour1, outlineColour2, thickness);
}

void TextGradOutlineStrategy::SetOutline(const Color& outlineColour1, const Color& outlineColour2,
                                         int thickness)
{
    m_outlineColour1 = Opaque(outlineColour1);
    m_outlineColour2 = Opaque(outlineColour2);
    m_thickness = thickness;
}

std::unique_ptr<ITextStrategy> TextGradOutlineStrategy::Clone() const
{
    return std::make_unique<TextGradOutlineStrategy>(*this);
}

bool TextGradOutlineStrategy::PaintPath(Graphics* graphics, GraphicsPath* path) const
{
    std::vector<Color> colours;
    MakeGradientColors(m_outlineColour1, m_outlineColour2, m_thickness, &colours);
    // Widest first, so each narrower pen of a colour nearer colour 1 lies over the wider ones.
    std::vector<StrokePass> passes = StrokePasses(1, m_thickness);
    for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass) {
        // Skips a width with no sampled colour, as when sampling failed; above 64 widths each pass
        // takes the colour of its widest width.
        if (static_cast<size_t>(pass->width) <= colours.size())
            Stroke(graphics, path, colours[pass->width - 1], pass->width);
    }
    return m_fill.Paint(graphics, path);
}

bool TextGradOutlineStrategy::Margin(int* units) const
{
    *units = m_thickness;
    return true;
}

} // namespace TextDesigner
