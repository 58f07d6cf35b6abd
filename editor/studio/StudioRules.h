#pragma once
// The effect studio's brush sizes as pure functions of the picture.

// The pen size a brush starts with on a picture of that size: an eighth of its shorter side, at
// least 50, within the pen row's range 1 to 999.
int DefaultPenSize(int width, int height);
// The mosaic size the mosaic brush starts with: a hundredth of the shorter side, at least 8, within
// the mosaic row's range 1 to 100.
int DefaultMosaicSize(int width, int height);
// The brush size of "Repair", which keeps no pen size of its own.
const int kRepairBrushSize = 20;

// The brush a studio brush tool paints with: the view's brush kind and the mosaic size its
// brush picture is made with (the mosaic row's for the mosaic brush, else 4). Tools without a
// settable brush ("Repair" and the selection tools) have none.
struct StudioBrush {
    int kind;
    int mosaic;
};
bool StudioBrushOf(int tool, int mosaicSize, StudioBrush& brush);
// The kind and step of the "Repair" brush.
const int kRepairBrushKind = 8;
const int kRepairBrushStep = 5;
