#include "CellStyle.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include "ImageLimits.h"
#include "LayerInfo.h"
#include "RunOnWorkers.h"
#include "ZVImage.h"

BYTE OpacityAlpha(int32_t percent)
{
    return BYTE(std::clamp(percent, 0, 100) * 255 / 100);
}

bool MakeCanvasPicture(CZVImage& canvas, RGBQUAD colour, long width, long height, const CxImage* background)
{
    if (!zvimage::SizeAllowed(uint64_t(width > 0 ? width : 0), uint64_t(height > 0 ? height : 0)))
        return false;
    if (background && background->IsValid()) {
        // From the picture as it was loaded each time: a canvas resampled from the last canvas
        // would blur with each layout and keep a squashed aspect after two turns.
        CZVImage made;
        if (!made.Copy(*background) || !made.Resample(width, height, 1) || (!made.AlphaIsValid() && !made.AlphaCreate()))
            return false;
        canvas = std::move(made);
        return true;
    }
    // The bands below write every pixel and alpha value.
    if (!canvas.Create(DWORD(width), DWORD(height), 24) || !canvas.AlphaAllocate())
        return false;
    // A large canvas is filled in bands of rows on a few threads: writing its memory the first
    // time is most of its cost.
    const long bands = std::clamp<long>(height / 512, 1, 4);
    std::atomic<bool> filled{true};
    RunOnWorkers(size_t(bands), unsigned(bands), [&](size_t band) {
        const RECT rows = {0, LONG(height * long(band) / bands), LONG(width), LONG(height * long(band + 1) / bands)};
        if (!canvas.SetRectColor(rows, colour, false))
            filled = false;
    });
    return filled;
}

bool StyleCellPicture(const CxImage& unstyled, const CellStyle& style, CZVImage& styled)
{
    CZVImage made;
    if (!made.Copy(unstyled) || !made.IsValid() || !made.IncreaseBpp(24))
        return false;
    if (style.thickness != 0 || style.radius != 0) {
        CZVGraphicsPath figure;
        figure.AddRoundedRect(0, 0, float(made.GetWidth()), float(made.GetHeight()), float(style.radius));
        const RGBQUAD c = style.outlineColour;
        CZVPen pen(ZVMakeARGB(255, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue)), float(style.thickness));
        pen.m_nStyle = ZVPenInside;
        // The rounded mask replaces the alpha plane: a picture's own transparency is kept
        // beside it, and with it where the outline covers it.
        const long width = long(made.GetWidth()), height = long(made.GetHeight());
        std::vector<BYTE> own;
        CZVImage stroke;
        if (style.radius != 0 && made.AlphaIsValid()) {
            own.resize(size_t(width) * size_t(height));
            for (long y = 0; y < height; ++y)
                for (long x = 0; x < width; ++x)
                    own[size_t(y) * size_t(width) + size_t(x)] = made.AlphaGet(x, y);
            if (style.thickness > 0 && stroke.Create(DWORD(width), DWORD(height), 24)) {
                stroke.SetRectColor(RECT{0, 0, width, height}, RGBQUAD{0, 0, 0, 255});
                CZVPen white(ZVMakeARGB(255, RGB(255, 255, 255)), float(style.thickness));
                white.m_nStyle = ZVPenInside;
                OutlineFigure(stroke, figure, white, false);
            }
        }
        // Without a thickness nothing is stroked; a radius alone only rounds the corners.
        OutlineFigure(made, std::move(figure), pen, style.radius != 0);
        if (!own.empty() && made.AlphaIsValid())
            for (long y = 0; y < height; ++y)
                for (long x = 0; x < width; ++x) {
                    const BYTE covered = stroke.IsValid() ? stroke.GetPixelColor(x, y, false).rgbRed : 0;
                    const BYTE kept = std::max(own[size_t(y) * size_t(width) + size_t(x)], covered);
                    made.AlphaSet(x, y, std::min(made.AlphaGet(x, y), kept));
                }
    }
    if (!made.AlphaIsValid() && !made.AlphaCreate())
        return false;
    made.AlphaSetMax(OpacityAlpha(style.opacity));
    styled = std::move(made);
    return true;
}

bool StretchToCell(const CxImage& picture, long width, long height, CZVImage& stretched)
{
    CZVImage made;
    if (width < 1 || height < 1 || !made.Copy(picture) || !made.Zoom(width, height))
        return false;
    stretched = std::move(made);
    return true;
}

RECT CanvasRectUnderLayer(POINT layer, POINT canvasStart, double zoom, SIZE size, const CellShadow& shadow,
                          long canvasHeight)
{
    const double z = zoom > 0 ? zoom : 1.0;
    const long x = std::lround((layer.x - canvasStart.x) / z), y = std::lround((layer.y - canvasStart.y) / z);
    long width = size.cx, height = size.cy;
    if (shadow.enabled) {
        width += std::max(0L, long(shadow.offsetX));
        height += std::max(0L, long(shadow.offsetY));
    }
    return RECT{x, canvasHeight - y, x + width, canvasHeight - y - height};
}

RGBQUAD ShadowColour(const CellShadow& shadow)
{
    const uint32_t c = shadow.colour;
    return RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), BYTE(c >> 24)};
}
