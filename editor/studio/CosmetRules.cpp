/*
 * Keeps the cosmetics methods in one fixed table and answers every lookup from it: by method, by
 * the file name that stands for it, or in table order. A row's tool, kind and fixed size become
 * the view's brush through CosmetBrushFor. The brush bar builds its own brush from its kind
 * selector and pen size. Both clamp the pen size the same way. Palettes are picked by colour mode,
 * and a mode without one yields no colours.
 */
#include "CosmetRules.h"
#include <algorithm>
#include <cwchar>
#include <iterator>
#include "BrushStroke.h"
#include "ChildFrame.h"

namespace {

// A fixed size above 0 overrides the bar's pen size: Eye Enlarge always gets 80, whatever the pen.
// Rows with brush mode -1 leave the bar's colour mode alone, and only Skin Sanding keeps the
// view's tool (0).
const CosmetMethodRow kMethods[] = {
    {CosmetMethod::DyeHair, L"DyeHair.png", L"Dye Hair", 22, 0, 0, kBrushDyeHair, true},
    {CosmetMethod::EyeColor, L"EyeColor.png", L"Eye Color", 22, 0, 0, kBrushEyeColor, true},
    // Its size is the circle the bulge stays in: wide enough for a whole eye of a portrait.
    {CosmetMethod::EyeEnlarge, L"EyeEnlarge.png", L"Eye Enlarge", 24, 6, 80, -1, false},
    {CosmetMethod::SkinDiscoloration, L"FaceWhite.png", L"Skin discoloration", 22, 0, 0, kBrushSkin, true},
    {CosmetMethod::LipGloss, L"LipGloss.png", L"Lip Gloss", 22, 0, 0, kBrushLipGloss, true},
    {CosmetMethod::RedEye, L"RedEye.png", L"Red Eye", 23, 5, 0, -1, true},
    {CosmetMethod::Eyelashes, L"Eyelashes.png", L"Eyelashes", 25, 7, 50, -1, false},
    {CosmetMethod::RemoveAcne, L"RemoveAcne.png", L"Remove Acne", 26, 8, 30, -1, false},
    {CosmetMethod::SkinSanding, L"SkinSanding.png", L"Skin Sanding", 0, -1, 0, -1, false},
};

const COLORREF kDyeHair[] = {RGB(47, 79, 79),   RGB(25, 25, 112),  RGB(165, 42, 42),   RGB(0, 128, 128),
                             RGB(128, 0, 128),  RGB(46, 139, 89),  RGB(120, 0, 0),     RGB(189, 183, 107),
                             RGB(112, 128, 144), RGB(255, 20, 147), RGB(210, 105, 30), RGB(218, 165, 32)};
const COLORREF kSkin[] = {RGB(112, 128, 144), RGB(188, 143, 143), RGB(70, 130, 180),
                          RGB(255, 105, 180), RGB(230, 230, 250), RGB(255, 192, 203)};
// Lip gloss and eye colour share their six colours.
const COLORREF kLips[] = {RGB(255, 20, 147), RGB(0, 0, 255), RGB(165, 42, 42), RGB(255, 0, 0), RGB(128, 0, 128), RGB(90, 0, 128)};

} // namespace

const CosmetMethodRow* CosmetMethodRows(int& count)
{
    count = static_cast<int>(std::size(kMethods));
    return kMethods;
}

const CosmetMethodRow* FindCosmetMethod(CosmetMethod method)
{
    for (const CosmetMethodRow& row : kMethods)
        if (row.method == method)
            return &row;
    return nullptr;
}

const CosmetMethodRow* FindCosmetMethodByFile(const wchar_t* fileName)
{
    // A null name matches no row.
    if (!fileName)
        return nullptr;
    for (const CosmetMethodRow& row : kMethods)
        if (std::wcscmp(row.file, fileName) == 0)
            return &row;
    return nullptr;
}

int ClampPenSize(int size)
{
    // For example, 1 becomes 3, 150 becomes 100 and 50 stays 50.
    return std::clamp(size, kMinPenSize, kMaxPenSize);
}

CosmetBrush CosmetBrushFor(const CosmetMethodRow& row, int penSize, float zoom)
{
    // The size is settled before the step and cursor are worked out, since both follow it: Remove
    // Acne always has 30, and Dye Hair with a pen of 150 gets 100.
    const int size = row.fixedSize > 0 ? row.fixedSize : ClampPenSize(penSize);
    return {row.tool, row.kind, size, BrushStepFor(size, true, 0), BrushCursorRadius(size, zoom)};
}

CosmetBrush CosmetBarBrush(int selector, int penSize, float zoom)
{
    const int size = ClampPenSize(penSize);
    // Selector 5 gives kind 5 with tool 23, the same pair as the Red Eye row. Any other selector
    // gives kind 0 with tool 22, the pair of Dye Hair, Eye Color, Skin discoloration and Lip
    // Gloss.
    const int kind = selector == kRedEyeSelector ? 5 : 0;
    return {kind == 5 ? 23 : 22, kind, size, BrushStepFor(size, true, 0), BrushCursorRadius(size, zoom)};
}

const COLORREF* CosmetPalette(int mode, int& count)
{
    switch (mode) {
    case kBrushDyeHair: count = static_cast<int>(std::size(kDyeHair)); return kDyeHair;
    case kBrushSkin: count = static_cast<int>(std::size(kSkin)); return kSkin;
    case kBrushLipGloss:
    case kBrushEyeColor: count = static_cast<int>(std::size(kLips)); return kLips;
    // Modes outside 0 to 3 give a count of 0 and null.
    default: count = 0; return nullptr;
    }
}

COLORREF CosmetDefaultColour(int mode)
{
    int count = 0;
    const COLORREF* palette = CosmetPalette(mode, count);
    // A mode without a palette gets RGB(47, 79, 79), the same colour as Dye Hair's first.
    return palette ? palette[0] : RGB(47, 79, 79);
}

RGBQUAD CosmetBrushColour(COLORREF colour)
{
    // RGB(255, 20, 147), for example, becomes blue 147, green 20 and red 255.
    return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}
