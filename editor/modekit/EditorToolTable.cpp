/*
 * The table maps each tool command to its tool, its view effect and how its brush is found.
 * FindToolCommand and ToolCommands give callers access to the rows. PickBrush turns a row and the
 * editor's tool settings into brush parameters: brush, pen and eraser rows read their own entry,
 * while the others read a remembered or per-tool size. The zoom helpers convert between a zoom
 * factor and a slider position at 20 positions per 1.0, and format the zoom for the status pane.
 */
#include "EditorToolTable.h"
#include "BrushStroke.h"
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

using TtEffect = ToolViewEffect;
using TtSource = BrushSource;
using TtSlot = BrushSlot;

// The last column indexes retouchSizes, with -1 where the size comes from elsewhere. Command IDs
// must stay unique, because lookup returns the first row that matches.
const ToolCommand kTools[] = {
    {31001, EditTool::Pointer, -1, TtEffect::ClearSelection, 0, TtSource::None, TtSlot::None, -1},  // Point
    {31002, EditTool::RectSelect, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},         // Rectangle selection
    {32937, EditTool::Lasso, -1, TtEffect::Repaint, 0, TtSource::None, TtSlot::None, -1},           // Lasso
    {32935, EditTool::Polygon, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},            // Polygon
    {32854, EditTool::CircleSelect, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},       // Circle
    {32858, EditTool::RoundRectSelect, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},    // Round rectangle
    {32859, EditTool::HeartSelect, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},        // Heart
    {32934, EditTool::MagicWand, -1, TtEffect::Repaint, 0, TtSource::None, TtSlot::None, -1},       // Magic wand
    {31005, EditTool::Crop, 12, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},               // Crop
    {32992, EditTool::ColourPicker, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},       // Colour picker
    {32849, EditTool::Shape, 0, TtEffect::Background, 0, TtSource::None, TtSlot::None, -1},         // Shape
    {32981, EditTool::Line, 14, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},               // Line
    {32939, EditTool::FloodFill, -1, TtEffect::None, 0, TtSource::None, TtSlot::None, -1},          // Flood fill
    {32980, EditTool::Text, -1, TtEffect::Text, 0, TtSource::None, TtSlot::None, -1},               // Text
    {32833, EditTool::Brush, 15, TtEffect::None, 1, TtSource::Entry, TtSlot::Brush, -1},            // Brush
    {32933, EditTool::Pen, 16, TtEffect::None, 2, TtSource::Entry, TtSlot::Pen, -1},                // Pen
    {32942, EditTool::Stamp, 17, TtEffect::None, 16, TtSource::Stamp, TtSlot::None, 7},             // Stamp
    {32938, EditTool::History, 18, TtEffect::None, 15, TtSource::History, TtSlot::None, -1},        // History
    {32941, EditTool::Eraser, 19, TtEffect::None, 3, TtSource::Entry, TtSlot::Eraser, -1},          // Eraser
    {32850, EditTool::RedEye, 22, TtEffect::None, 5, TtSource::Retouch, TtSlot::None, -1},          // Red eye
    {32946, EditTool::Lighten, 26, TtEffect::None, 9, TtSource::Retouch, TtSlot::None, 1},          // Lighten
    {32945, EditTool::Darken, 27, TtEffect::None, 10, TtSource::Retouch, TtSlot::None, 2},          // Darken
    {32944, EditTool::Sharpen, 28, TtEffect::None, 11, TtSource::Retouch, TtSlot::None, 3},         // Sharpen
    {32943, EditTool::Blur, 29, TtEffect::None, 12, TtSource::Retouch, TtSlot::None, 4},            // Blur
    {32852, EditTool::Mosaic, 30, TtEffect::None, 4, TtSource::Retouch, TtSlot::None, 0},           // Mosaic
    {32855, EditTool::GreyScale, 31, TtEffect::None, 13, TtSource::Retouch, TtSlot::None, 5},       // Grey scale
    {32856, EditTool::BlurBrush, 33, TtEffect::None, 14, TtSource::Retouch, TtSlot::None, 6},       // Blur brush
};

} // namespace

const ToolCommand* FindToolCommand(UINT command)
{
    // This is a linear scan over the table; an unknown command gives null.
    for (const ToolCommand& c : kTools)
        if (c.command == command)
            return &c;
    return nullptr;
}

const ToolCommand* ToolCommands(int& count)
{
    // The count comes from the array itself, so adding a row needs no other change.
    count = static_cast<int>(std::size(kTools));
    return kTools;
}

bool IsPenTypeCommand(const ToolCommand& c)
{
    // Entry, Stamp and History rows are pen-type; Retouch and None rows are not.
    return c.source == BrushSource::Entry || c.source == BrushSource::Stamp || c.source == BrushSource::History;
}

BrushPick PickBrush(const ToolCommand& c, const EditorToolSettings& s, int rememberedPenSize)
{
    if (c.source == BrushSource::Entry) {
        // The Pen and Eraser slots pick their own entries; any other slot, Brush included, reads
        // s.brush.
        const EditorBrushEntry& e = c.slot == BrushSlot::Pen ? s.pen : c.slot == BrushSlot::Eraser ? s.eraser : s.brush;
        return {e.size, e.stampIndex, e.opacity, e.autoStep, BrushStepFor(e.size, e.autoStep != 0, e.step)};
    }
    int size = 0;
    // History uses the remembered pen size, and a row with a retouch index reads retouchSizes
    // (Stamp reads index 7). The rest, Red eye and the None-source tools, get redEyeSize.
    if (c.source == BrushSource::History)
        size = rememberedPenSize;
    else if (c.retouchIndex >= 0)
        size = s.retouchSizes[c.retouchIndex];
    else
        size = s.redEyeSize;
    // Non-entry brushes always use stamp 0, opacity 255 and an automatic step.
    return {size, 0, 255, 1, BrushStepFor(size, true, 0)};
}

int ZoomSliderPosition(float zoom)
{
    // The position is 20 times the zoom, truncated toward zero: 1.5 gives 30 and 0.33 gives 6.
    return static_cast<int>(zoom * 20.0);
}

bool ZoomOfSliderPosition(int position, float& zoom)
{
    // Position 0 is refused and zoom is left unchanged, so a zoom of 0 never comes from the
    // slider; position 30 gives 1.5.
    if (position == 0)
        return false;
    zoom = static_cast<float>(position * 0.05);
    return true;
}

std::wstring ZoomPaneText(float zoom)
{
    wchar_t text[32];
    // The zoom is shown as a whole percent after a leading blank, so 1.5 gives " 150%"; the
    // 32-character buffer holds any float result.
    swprintf(text, std::size(text), L" %0.0f%%", zoom * 100.0);
    return text;
}
