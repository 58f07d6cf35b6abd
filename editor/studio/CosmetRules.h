#pragma once
// The cosmetics mode's rules, apart from any window: the nine methods and the picture file that
// names each, the tool and brush a method sets on the view, and the brush bar's palettes.
#include <windows.h>

enum class CosmetMethod : int {
    DyeHair,
    EyeColor,
    EyeEnlarge,
    SkinDiscoloration,
    LipGloss,
    RedEye,
    Eyelashes,
    RemoveAcne,
    SkinSanding,
    None,
};

// The brush bar's colour modes; a method without one leaves the bar's mode alone.
enum CosmetBrushMode : int { kBrushDyeHair = 0, kBrushSkin = 1, kBrushLipGloss = 2, kBrushEyeColor = 3, kBrushModeCount = 4 };
// The brush bar's kind selector value that paints the red-eye brush instead of the colour brush.
constexpr int kRedEyeSelector = 5;

struct CosmetMethodRow {
    CosmetMethod method;
    const wchar_t* file;   // the picture in Data\Cosmet\Cosmet that stands for the method
    const wchar_t* name;   // English; shown translated
    int tool;              // the view's tool; 0 keeps the tool
    int kind;              // the brush kind; -1 for none
    int fixedSize;         // the brush size the method always sets; 0: the bar's pen size
    int brushMode;         // the bar's colour mode; -1 leaves the bar alone
    bool showsBar;         // the brush bar is shown for the method
};

// The methods in the order of the table.
const CosmetMethodRow* CosmetMethodRows(int& count);
const CosmetMethodRow* FindCosmetMethod(CosmetMethod method);
// By the picture's file name, exactly (case counts); null for another name.
const CosmetMethodRow* FindCosmetMethodByFile(const wchar_t* fileName);

// What a method or the brush bar writes into the view's brush.
struct CosmetBrush {
    int tool;
    int kind;
    int size;
    int step;     // the stamp spacing: a quarter of the size
    int cursor;   // the round cursor's radius at the zoom
};
// The brush of a method that paints (not Skin Sanding): penSize is the bar's size, for the
// methods that take it.
CosmetBrush CosmetBrushFor(const CosmetMethodRow& row, int penSize, float zoom);
// The brush the bar gives at its pen size: the red-eye brush for the red-eye selector, else the
// colour brush.
CosmetBrush CosmetBarBrush(int selector, int penSize, float zoom);
// The pen size kept within the bar's range, 3 to 100.
int ClampPenSize(int size);
constexpr int kMinPenSize = 3;
constexpr int kMaxPenSize = 100;

// The palette of a colour mode (0 to 3): its colours and how many; the mode's default colour.
const COLORREF* CosmetPalette(int mode, int& count);
COLORREF CosmetDefaultColour(int mode);
// The colour as the view's brush takes it: blue, green, red, a zero fourth byte.
RGBQUAD CosmetBrushColour(COLORREF colour);
