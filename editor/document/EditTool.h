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
    Idle = 7,          // answers no press: views that handle the mouse themselves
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
    ColourBrush = 22,
    RedEye = 23,
    EyeEnlarge = 24,
    Eyelashes = 25,
    RemoveAcne = 26,
    Lighten = 27,
    Darken = 28,
    Sharpen = 29,
    Blur = 30,
    Mosaic = 31,
    GreyScale = 32,
    Original = 33,
    BlurBrush = 34,
};

constexpr int ToolNumber(EditTool tool) { return static_cast<int>(tool); }
// The tool of a stored or table number; numbers outside the tools read as None.
constexpr EditTool ToolOfNumber(int number)
{
    return number >= 0 && number <= ToolNumber(EditTool::BlurBrush) ? static_cast<EditTool>(number) : EditTool::None;
}
// The tools from first to last, both included, in number order.
constexpr bool ToolBetween(EditTool tool, EditTool first, EditTool last)
{
    return ToolNumber(tool) >= ToolNumber(first) && ToolNumber(tool) <= ToolNumber(last);
}

// The tool makes a selection: its drag, click or command leaves a selection outline.
constexpr bool ToolSelects(EditTool tool)
{
    return ToolBetween(tool, EditTool::RectSelect, EditTool::MagicWand) && tool != EditTool::Idle;
}
// The tool's drag draws its outline as it goes (rectangle, lasso and the shaped selections);
// the polygon, select all and the magic wand make theirs by clicks.
constexpr bool ToolDrawsOutline(EditTool tool)
{
    return tool == EditTool::RectSelect || tool == EditTool::Lasso || tool == EditTool::CircleSelect ||
           tool == EditTool::RoundRectSelect || tool == EditTool::HeartSelect;
}
// The tool works on the layer with a brush as it is dragged (the paint, retouch and cosmetic tools).
constexpr bool ToolPaints(EditTool tool)
{
    return ToolBetween(tool, EditTool::Brush, EditTool::BlurBrush) && tool != EditTool::FloodFill;
}
// The retouch tools that work on a circle around the pointer (red eye to blur).
constexpr bool ToolWorksOnCircle(EditTool tool)
{
    return ToolBetween(tool, EditTool::RedEye, EditTool::Blur);
}
