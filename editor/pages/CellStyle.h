#pragma once
// The look of the combiner's cells: the canvas they lie on, the style laid on a cell's picture
// (outline inside the cell's edge, rounded corners, an opacity cap) and the canvas rectangle
// under a cell layer. The style is always applied to a copy of the unstyled picture, so that a
// raised opacity or a smaller radius gives back what an earlier style took.
#include <windows.h>
#include <cstdint>

class CxImage;
class CZVImage;

struct CellShadow {
    int32_t enabled = 0;
    int32_t angle = 315;
    int32_t distance = 30;
    int32_t offsetX = 15;
    int32_t offsetY = 15;
    uint32_t colour = 0xBF000000; // 0xAARRGGBB
};

// The shadow's colour as a layer takes it: the reserved byte is its opacity.
RGBQUAD ShadowColour(const CellShadow& shadow);

struct CellStyle {
    RGBQUAD outlineColour = {255, 255, 255, 255};
    int32_t thickness = 0; // pixels, 0: no outline
    int32_t radius = 0;    // pixels, 0: square corners
    int32_t opacity = 100; // percent
    CellShadow shadow;
};

// Percent to the cells' alpha cap: 100 % is fully opaque, 50 % is 127.
BYTE OpacityAlpha(int32_t percent);

// The canvas: width x height in the colour, its alpha the colour's (alpha 0: transparent).
// With a background picture, that picture as loaded resampled to the size instead.
bool MakeCanvasPicture(CZVImage& canvas, RGBQUAD colour, long width, long height, const CxImage* background = nullptr);
// The style on a copy of the unstyled cell picture.
bool StyleCellPicture(const CxImage& unstyled, const CellStyle& style, CZVImage& styled);
// A picture stretched to exactly the cell's size.
bool StretchToCell(const CxImage& picture, long width, long height, CZVImage& stretched);
// The canvas pixels under a layer at position (view pixels) of size (canvas pixels): relative
// to the canvas's start, divided by the zoom, rounded; widened by the shadow's offsets when the
// shadow is on. Rows counted from the bottom of a canvas of canvasHeight rows: top is the
// higher row, exclusive, bottom the lower, inclusive.
RECT CanvasRectUnderLayer(POINT layer, POINT canvasStart, double zoom, SIZE size, const CellShadow& shadow,
                          long canvasHeight);
