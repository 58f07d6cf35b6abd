#pragma once
// The picture view's tools, by the numbers the view, the tool table and the saved settings use,
// and what each does with the mouse.
#include <cstdint>

enum class EditTool : int32_t {
    None = 0,
    Shape = 1,
    Text = 2,
    Pointer = 3,
    RectSelect = 4,
    Lasso = 5,
    Polygon = 6,
    CircleSelect = 8,
    RoundRectSelect = 9,
    HeartSelect = 10,
    SelectAll = 11,
    MagicWand = 12,
    Crop = 13,
    ColourPicker = 14,
    Line = 15,
    Brush = 16,
    Pen = 17,
    Stamp = 18,
    History = 19,
    Eraser = 20,
    FloodFill = 21,
    RedEye = 23,
    Lighten = 27,
    Darken = 28,
    Sharpen = 29,
    Blur = 30,
    Mosaic = 31,
    GreyScale = 32,
    BlurBrush = 34,
};

inline int ToolNumber(EditTool tool) { return static_cast<int>(tool); }

// The tool makes a selection: its drag, click or command leaves a selection outline.
constexpr bool ToolSelects(int tool)
{
    return (tool >= 4 && tool <= 12) && tool != 7;
}
// The tool's drag draws its outline as it goes (rectangle, lasso and the shaped selections);
// the polygon, select all and the magic wand make theirs by clicks.
constexpr bool ToolDrawsOutline(int tool)
{
    return tool == 4 || tool == 5 || tool == 8 || tool == 9 || tool == 10;
}
// The tool paints on the layer with a brush as it is dragged.
constexpr bool ToolPaints(int tool)
{
    return tool >= 16 && tool <= 34 && tool != 21;
}
