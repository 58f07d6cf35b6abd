#pragma once
// CombineSettings: the collage grid of the combiner (cell size, margin, rows, columns, canvas)
// and its cell style, with the rules that keep it sound. Each rule takes a record and returns
// it corrected; both settings bars call them, so a value is clamped one way wherever it is
// edited. The canvas always stays within the image library's size limits and the pixel budget.
#include <windows.h>
#include <cstdint>
#include <string>

struct CombineSettings {
    int32_t applyImmediately = 1;
    int32_t canvasWidth = 0;     // of the last custom canvas
    int32_t canvasHeight = 0;
    int32_t radiusLimit = 0;
    int32_t marginLimit = 200;
    int64_t pixelBudget = 36000000;
    int32_t cellLimit = 407;     // most cells the budget allows
    int32_t cellWidth = 320;
    int32_t cellHeight = 240;
    int32_t scale = 100;         // percent
    int32_t margin = 20;
    int32_t rows = 3;
    int32_t columns = 3;
    int32_t thickness = 0;       // outline, 0..100
    RGBQUAD outlineColour = {255, 192, 0, 255};   // blue, green, red: the colour button's first colour
    int32_t fixedCanvas = 0;
    int32_t radius = 0;          // corners, 0..radiusLimit
    int32_t opacity = 100;       // percent
    int32_t barValue = 0;        // the animation bar's frame delay
    double resolution = 72.0;
    std::wstring sizeText;
    // The pixels of a fixed canvas that whole cells leave over, added to the outer margins (half
    // before the first cell, the rest after the last), so that the canvas is the size chosen.
    int32_t outerExtraWidth = 0;
    int32_t outerExtraHeight = 0;
};

// The profile section "Combine", behind an interface so that tests use a map.
class CombineProfile {
public:
    virtual ~CombineProfile() = default;
    virtual int GetInt(const wchar_t* key, int defaultValue) = 0;
    virtual void WriteInt(const wchar_t* key, int value) = 0;
};

// Canvas presets of the fixed-canvas mode, in list order; the last is the custom canvas.
enum CombineCanvasPreset { kCanvas1280, kCanvas1600, kCanvas1920, kCanvasA4Landscape, kCanvasA4Portrait,
                           kCanvasB5Landscape, kCanvasB5Portrait, kCanvasCustom };
enum CombineSizeMode { kSizeReference, kSizeFirstPicture, kSizeWidestPicture, kSizeNarrowestPicture, kSizeFixedCanvas };
// Numbered as the canvas dialog numbers its units (newpicture::UNIT_PIXELS, UNIT_CM, UNIT_INCHES),
// so that the dialog's choice can be passed as it is.
enum CombineUnit { kUnitPixels = 0, kUnitCentimetres = 1, kUnitInches = 2 };

// The grid's canvas: W = (w + m) x C + m, H = (h + m) x R + m, in 64 bits, and a fixed
// canvas's pixels left over.
struct CombineCanvas {
    int64_t width, height;
};
CombineCanvas CanvasOf(const CombineSettings& s);
// Within the library's side and pixel caps and the budget.
bool CanvasAllowed(const CombineSettings& s);
// The cell of index (row by row) on the canvas, before the layout's scale.
RECT CombineCellRect(const CombineSettings& s, int index);
// "Canvas size W×H", translated.
std::wstring CanvasSizeText(const CombineSettings& s);

// Reads the eight stored values; any outside its range, or a grid past the budget, gives the
// defaults for all eight.
CombineSettings LoadCombineSettings(CombineProfile& profile);
void SaveCombineSettings(const CombineSettings& s, CombineProfile& profile);

// The rules of the edits. Each returns the corrected record with its limits and text renewed.
CombineSettings Recalculated(CombineSettings s);
CombineSettings WithMargin(CombineSettings s, int32_t margin);
CombineSettings WithRows(CombineSettings s, int32_t rows);
CombineSettings WithColumns(CombineSettings s, int32_t columns);
CombineSettings WithCellWidth(CombineSettings s, int32_t width);
CombineSettings WithCellHeight(CombineSettings s, int32_t height);
// +1 only while the cell count stays below the limit and the canvas within the caps.
CombineSettings StepRows(CombineSettings s, int32_t step, int32_t canvasPreset);
CombineSettings StepColumns(CombineSettings s, int32_t step, int32_t canvasPreset);
CombineSettings WithGrid(CombineSettings s, int32_t n, int32_t canvasPreset);
// The splitter's pieces as a grid: rows down, columns across, cells of the pieces' size, checked
// against the budget at that size. The count is never cut; past the budget the cells shrink,
// keeping their shape, and shrunk says so.
CombineSettings WithPieceGrid(CombineSettings s, int32_t rows, int32_t columns, SIZE cell, bool& shrunk);
CombineSettings WithThickness(CombineSettings s, int32_t thickness);
CombineSettings WithRadius(CombineSettings s, int32_t radius);
CombineSettings WithOpacity(CombineSettings s, int32_t opacity);

// The canvas of a preset; the custom one is the record's.
SIZE CanvasPresetSize(const CombineSettings& s, int32_t preset);
// In the fixed-canvas mode: the cells that fill the preset's canvas, at least 20 pixels.
CombineSettings FitCellsToCanvas(CombineSettings s, int32_t canvasPreset);
// A size mode chosen; picture is the size the picture modes read from the model (cx 0: none).
CombineSettings WithSizeMode(CombineSettings s, int32_t mode, int32_t cellPreset, int32_t canvasPreset, SIZE picture);
CombineSettings WithCellPreset(CombineSettings s, int32_t cellPreset);
CombineSettings WithCanvasPreset(CombineSettings s, int32_t canvasPreset);
// A custom canvas in the unit at the resolution (per inch, or per centimetre for centimetres);
// false, with the record unchanged, when the canvas would pass the caps.
bool ApplyCustomCanvas(CombineSettings& s, double width, double height, int32_t unit, double resolution, bool perCentimetre);
CombineSettings Rotated(CombineSettings s);
