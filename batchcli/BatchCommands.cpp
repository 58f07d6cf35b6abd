// The command table and the handlers that share one frame: check the arguments, load, print
// the command word, apply the operation, save in place of the output, print "Complete". An
// operation that the image library refuses ends the command before anything is written.
#include "BatchCommands.h"
#include <cstdio>
#include <cstdlib>
#include "BaseUtil.h"
#include "PathFunc.h"
#include "WStr.h"
#include "ZVImage.h"

namespace {

// One file extension and the library format code it selects, compared with case folded by
// ImageTypeFromExtension.
struct ImageTypeRow {
    const wchar_t* extension;
    DWORD code;
};

// Several extensions share a code (jpg and jpeg, tif and tiff, emf under WMF, pgm and ppm under
// PNM), and the table is scanned front to back.
const ImageTypeRow kImageTypes[] = {
    {L"bmp", CXIMAGE_FORMAT_BMP},  {L"gif", CXIMAGE_FORMAT_GIF},   {L"jpg", CXIMAGE_FORMAT_JPG},
    {L"jpeg", CXIMAGE_FORMAT_JPG}, {L"png", CXIMAGE_FORMAT_PNG},   {L"mng", CXIMAGE_FORMAT_MNG},
    {L"jng", CXIMAGE_FORMAT_MNG},  {L"ico", CXIMAGE_FORMAT_ICO},   {L"tif", CXIMAGE_FORMAT_TIF},
    {L"tiff", CXIMAGE_FORMAT_TIF}, {L"tga", CXIMAGE_FORMAT_TGA},   {L"pcx", CXIMAGE_FORMAT_PCX},
    {L"wbmp", CXIMAGE_FORMAT_WBMP}, {L"wmf", CXIMAGE_FORMAT_WMF},  {L"emf", CXIMAGE_FORMAT_WMF},
    {L"j2k", CXIMAGE_FORMAT_JP2},  {L"jp2", CXIMAGE_FORMAT_JP2},   {L"j2c", CXIMAGE_FORMAT_JPC},
    {L"jpc", CXIMAGE_FORMAT_JPC},  {L"pgx", CXIMAGE_FORMAT_PGX},   {L"pnm", CXIMAGE_FORMAT_PNM},
    {L"pgm", CXIMAGE_FORMAT_PNM},  {L"ppm", CXIMAGE_FORMAT_PNM},   {L"ras", CXIMAGE_FORMAT_RAS},
    {L"psd", CXIMAGE_FORMAT_PSD},  {L"webp", CXIMAGE_FORMAT_WEBP},
};

// _wtoi reads leading digits only: "12px" gives 12, and "abc" or "2.5" give 0 and 2.
int Int(const wchar_t* text)
{
    return _wtoi(text);
}

// _wtof gives 0.0 for text that is not a number, and reads exponents: "1e3" gives 1000.
double Real(const wchar_t* text)
{
    return _wtof(text);
}

// Hexadecimal red, green, blue ("FF8000" is orange); anything else is black.
RGBQUAD Colour(const wchar_t* text)
{
    DWORD value = 0;
    // Text that does not parse ends as 0, black with a zero reserved byte.
    if (!ParseHexDWord(text, &value))
        value = 0;
    RGBQUAD colour;
    // Tracing "FF8000": value 0x00FF8000 gives blue 0x00, green 0x80 and red 0xFF.
    colour.rgbBlue = BYTE(value);
    colour.rgbGreen = BYTE(value >> 8);
    colour.rgbRed = BYTE(value >> 16);
    // An eighth and seventh digit land here: "40FF8000" puts 0x40 in rgbReserved.
    colour.rgbReserved = BYTE(value >> 24);
    return colour;
}

// The shared frame after the argument check: the picture is read whole before the output,
// which may be the input itself, is written. The operation answers whether every step of it
// succeeded. The operations work on one frame, so a picture of several is refused.
// The output is written in the type its extension names, else in the input's.
template <class Operation>
bool RunFramed(const wchar_t* word, const wchar_t* input, const wchar_t* output, Operation operation)
{
    // The format is settled before loading. For an output "a.xyz" and input "b.png" the picture is
    // written as PNG into a.xyz, and when both extensions are unknown the code stays
    // CXIMAGE_FORMAT_UNKNOWN.
    DWORD imageType = ImageTypeFromExtension(output);
    if (imageType == CXIMAGE_FORMAT_UNKNOWN)
        imageType = ImageTypeFromExtension(input);
    printf("Loading\r\n");
    CZVImage picture;
    if (!picture.LoadFile(input)) {
        printf("Error : fail to load %ls\n", input);
        return false;
    }
    // An invalid picture fails with no message; RefusesFrames prints its own.
    if (!picture.IsValid() || RefusesFrames(picture))
        return false;
    // The command word is printed only once the picture has loaded and been accepted.
    printf("%ls\r\n", word);
    // The upright turn comes first so that sizes and positions in the arguments match what the
    // user sees. If the turn fails the operation never runs, and both failures print the same
    // message.
    if (!TurnUpright(picture) || !operation(picture))
        return OperationFailed(word);
    return SaveAndComplete(picture, output, imageType);
}

bool ResizeCommand(const wchar_t* in, const wchar_t* out, const wchar_t** args, int count, int)
{
    if (!HasArguments(count, 2))
        return false;
    const long width = Int(args[0]), height = Int(args[1]);
    // Int gives 0 for text that is not a number, so "abc" is refused here like 0 or a negative
    // size.
    if (width <= 0 || height <= 0) {
        printf("Error : incorrect size\n");
        return false;
    }
    // The lambda holds width and height by reference, which is fine because RunFramed calls it
    // before returning.
    return RunFramed(L"Resize", in, out, [&](CZVImage& p) { return p.Zoom(width, height); });
}

bool RotaryZoomCommand(const wchar_t* in, const wchar_t* out, const wchar_t** args, int count, int)
{
    if (!HasArguments(count, 3))
        return false;
    // Parsed as doubles and narrowed to float at the call, with no range check here.
    const double degrees = Real(args[0]), zoomX = Real(args[1]), zoomY = Real(args[2]);
    return RunFramed(L"RotaryZoom", in, out, [&](CZVImage& p) {
        return p.RotaryZoom(float(degrees), float(zoomX), float(zoomY));
    });
}

bool FlipCommand(const wchar_t* in, const wchar_t* out, const wchar_t**, int, int)
{
    // The same call Grid3D and Bulge make on each side of their effects.
    return RunFramed(L"Flip", in, out, [](CZVImage& p) { return p.Flip(false, true); });
}

bool MirrorCommand(const wchar_t* in, const wchar_t* out, const wchar_t**, int, int)
{
    return RunFramed(L"Mirror", in, out, [](CZVImage& p) { return p.Mirror(false, true); });
}

// The effects below take their arguments as the table of the command words gives them; the
// library keeps each within its own range.

bool SkinSandingCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) && RunFramed(L"SkinSanding", in, out, [&](CZVImage& p) {
        // Both values are parsed as integers and then widened, so "2.5" arrives as 2.0.
        return p.SkinSanding(double(Int(a[0])), double(Int(a[1])));
    });
}

bool GrayScaleCommand(const wchar_t* in, const wchar_t* out, const wchar_t**, int, int)
{
    return RunFramed(L"GrayScale", in, out, [](CZVImage& p) { return p.EffectGrayScale(); });
}

bool ColorToneCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) &&
           RunFramed(L"ColorTone", in, out, [&](CZVImage& p) { return p.EffectColorTone(Colour(a[0]), Int(a[1])); });
}

bool MosaicCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Mosaic", in, out, [&](CZVImage& p) { return p.EffectMosaic(Int(a[0])); });
}

bool InvertCommand(const wchar_t* in, const wchar_t* out, const wchar_t**, int, int)
{
    return RunFramed(L"Invert", in, out, [](CZVImage& p) { return p.EffectInvert(); });
}

bool BlurMotionCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) &&
           RunFramed(L"BlurMotion", in, out, [&](CZVImage& p) { return p.EffectBlurMotion(Int(a[0]), Int(a[1])); });
}

bool BlurRadialCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"BlurRadial", in, out, [&](CZVImage& p) {
        // One integer followed by two reals; reals keep fractions that Int would drop.
        return p.EffectBlurRadial(Int(a[0]), Real(a[1]), Real(a[2]));
    });
}

bool BlurZoomCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"BlurZoom", in, out, [&](CZVImage& p) {
        return p.EffectBlurZoom(Int(a[0]), Real(a[1]), Real(a[2]));
    });
}

bool NoisifyCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) &&
           RunFramed(L"Noisify", in, out, [&](CZVImage& p) { return p.EffectNoisify(Int(a[0]), Int(a[1]) != 0); });
}

bool SplashCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Splash", in, out, [&](CZVImage& p) { return p.EffectSplash(Int(a[0])); });
}

bool PosterizeCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Posterize", in, out, [&](CZVImage& p) {
        return p.EffectPosterize(Int(a[0]));
    });
}

// The grid is laid out from the other end of the rows; flipping round it keeps its origin
// where the editor puts it.
bool Grid3DCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) && RunFramed(L"Grid3D", in, out, [&](CZVImage& p) {
        // If the effect fails, the second flip is skipped, but the command then fails and nothing
        // is saved, so the half-flipped picture is never written.
        return p.Flip(false, true) && p.Effect3DGrid(Int(a[0]), Int(a[1])) && p.Flip(false, true);
    });
}

bool ShiftCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Shift", in, out, [&](CZVImage& p) { return p.EffectShift(Int(a[0])); });
}

bool RibbonCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) && RunFramed(L"Ribbon", in, out, [&](CZVImage& p) {
        return p.EffectRibbon(Int(a[0]), Int(a[1]));
    });
}

// The centre is given with rows from the top; the library counts them from the bottom.
bool BulgeCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"Bulge", in, out, [&](CZVImage& p) {
        // Flip, effect, flip back, so the centre's row can be given from the top. A failure
        // anywhere stops the save.
        return p.Flip(false, true) && p.EffectBulge(Int(a[0]), Real(a[1]), Real(a[2])) && p.Flip(false, true);
    });
}

bool TwistCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 4) && RunFramed(L"Twist", in, out, [&](CZVImage& p) {
        // The second value goes through Real and is then truncated, so "1e3" gives 1000 where Int
        // would give 1, and "3.9" gives 3.
        return p.EffectTwist(Int(a[0]), long(Real(a[1])), Real(a[2]), Real(a[3]));
    });
}

bool IllusionCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Illusion", in, out, [&](CZVImage& p) {
        return p.EffectIllusion(Int(a[0]));
    });
}

bool WaveCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) &&
           RunFramed(L"Wave", in, out, [&](CZVImage& p) { return p.EffectWave(Int(a[0]), Int(a[1]), Real(a[2])); });
}

bool RippleCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"Ripple", in, out, [&](CZVImage& p) {
        // The third argument becomes a flag: any non-zero integer is true.
        return p.EffectRipple(Int(a[0]), Int(a[1]), Int(a[2]) != 0);
    });
}

bool TileReflectionCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"TileReflection", in, out, [&](CZVImage& p) {
        return p.EffectTileReflection(Int(a[0]), Int(a[1]), Int(a[2]));
    });
}

bool RaiseFrameCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"RaiseFrame", in, out, [&](CZVImage& p) {
        return p.EffectRaiseFrame(Int(a[0]));
    });
}

bool HalftoneM3Command(const wchar_t* in, const wchar_t* out, const wchar_t**, int, int)
{
    return RunFramed(L"HalftoneM3", in, out, [](CZVImage& p) { return p.EffectHalftoneM3(); });
}

// The level is the low byte of the number: 300 is 44.
bool ThresholdCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Threshold", in, out, [&](CZVImage& p) {
        // A negative number wraps as well: -1 becomes 255.
        return p.Threshold(BYTE(Int(a[0])));
    });
}

bool SolarizeCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Solarize", in, out, [&](CZVImage& p) {
        return p.EffectSolarize(Int(a[0]));
    });
}

bool BrightnessContrastCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) && RunFramed(L"BrightnessContrast", in, out, [&](CZVImage& p) {
        return p.EffectBrightnessContrast(Int(a[0]), Int(a[1]));
    });
}

bool HueSaturationCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 2) && RunFramed(L"HueSaturation", in, out, [&](CZVImage& p) {
        return p.EffectHueSaturation(Int(a[0]), Int(a[1]));
    });
}

bool GammaCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 1) && RunFramed(L"Gamma", in, out, [&](CZVImage& p) { return p.EffectGamma(Int(a[0])); });
}

bool ShiftRGBCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"ShiftRGB", in, out, [&](CZVImage& p) {
        return p.EffectShiftRGB(Int(a[0]), Int(a[1]), Int(a[2]));
    });
}

bool InvertedImageCommand(const wchar_t* in, const wchar_t* out, const wchar_t** a, int n, int)
{
    return HasArguments(n, 3) && RunFramed(L"InvertedImage", in, out, [&](CZVImage& p) {
        // Three reals, each narrowed to float.
        return p.EffectInvertedImage(float(Real(a[0])), float(Real(a[1])), float(Real(a[2])));
    });
}

} // namespace

// A frame picture that does not load leaves the picture unframed, and it is still written; a
// frame that loads but cannot be laid round the picture is a failure like any other.
bool FrameCommand(const wchar_t* in, const wchar_t* out, const wchar_t** args, int count, int)
{
    if (!HasArguments(count, 3))
        return false;
    const wchar_t* framePath = args[0];
    // The arguments are the frame picture's path, the frame's width (an integer widened to float
    // at the call) and its kind.
    const int width = Int(args[1]), kind = Int(args[2]);
    return RunFramed(L"Frame", in, out, [&](CZVImage& p) {
        CxImage frame;
        // The frame's format comes from its own extension. A frame that cannot be used returns
        // true, so the picture is still saved, turned upright.
        if (!frame.Load(framePath, ImageTypeFromExtension(framePath)) || !frame.IsValid())
            return true;
        return p.CombineFrame(frame, float(width), kind);
    });
}

// Searched in order up to the row with a null name. Every row's param is 0, and the handlers
// ignore it. Blinds and Threshold2 map to NoOpBatchCommand, so they succeed without loading or
// writing anything.
const BATCH_COMMAND g_batchCommands[] = {
    {L"Watermark", WatermarkCommand, 0},
    {L"SkinSanding", SkinSandingCommand, 0},
    {L"Resize", ResizeCommand, 0},
    {L"RotaryZoom", RotaryZoomCommand, 0},
    {L"Frame", FrameCommand, 0},
    {L"GrayScale", GrayScaleCommand, 0},
    {L"ColorTone", ColorToneCommand, 0},
    {L"Mosaic", MosaicCommand, 0},
    {L"Invert", InvertCommand, 0},
    {L"BlurMotion", BlurMotionCommand, 0},
    {L"BlurRadial", BlurRadialCommand, 0},
    {L"BlurZoom", BlurZoomCommand, 0},
    {L"Noisify", NoisifyCommand, 0},
    {L"Splash", SplashCommand, 0},
    {L"Posterize", PosterizeCommand, 0},
    {L"Grid3D", Grid3DCommand, 0},
    {L"Shift", ShiftCommand, 0},
    {L"Ribbon", RibbonCommand, 0},
    {L"Bulge", BulgeCommand, 0},
    {L"Twist", TwistCommand, 0},
    {L"Illusion", IllusionCommand, 0},
    {L"Wave", WaveCommand, 0},
    {L"Ripple", RippleCommand, 0},
    {L"TileReflection", TileReflectionCommand, 0},
    {L"Blinds", NoOpBatchCommand, 0},
    {L"RaiseFrame", RaiseFrameCommand, 0},
    {L"HalftoneM3", HalftoneM3Command, 0},
    {L"Threshold", ThresholdCommand, 0},
    {L"Threshold2", NoOpBatchCommand, 0},
    {L"Solarize", SolarizeCommand, 0},
    {L"BrightnessContrast", BrightnessContrastCommand, 0},
    {L"HueSaturation", HueSaturationCommand, 0},
    {L"Gamma", GammaCommand, 0},
    {L"ShiftRGB", ShiftRGBCommand, 0},
    {L"Flip", FlipCommand, 0},
    {L"Mirror", MirrorCommand, 0},
    {L"InvertedImage", InvertedImageCommand, 0},
    {L"Page", PageCommand, 0},
    {nullptr, nullptr, 0},
};

const BATCH_COMMAND* FindBatchCommand(const wchar_t* name)
{
    // A linear scan comparing with case folded, so "resize" finds the Resize row.
    for (const BATCH_COMMAND* row = g_batchCommands; row->name; ++row)
        if (WStrCompareNoCase(row->name, name) == 0)
            return row;
    return nullptr;
}

DWORD ImageTypeFromExtension(const wchar_t* path)
{
    // A path with no extension gives the unknown code. Otherwise the table is searched, so
    // "photo.JPEG" gives CXIMAGE_FORMAT_JPG.
    const wchar_t* extension = GetFileExtPtr(path);
    if (!extension)
        return CXIMAGE_FORMAT_UNKNOWN;
    for (const ImageTypeRow& row : kImageTypes)
        if (WStrCompareNoCase(row.extension, extension) == 0)
            return row.code;
    return CXIMAGE_FORMAT_UNKNOWN;
}

bool NoOpBatchCommand(const wchar_t*, const wchar_t*, const wchar_t**, int, int)
{
    // Prints nothing and leaves the output untouched.
    return true;
}

bool OperationFailed(const wchar_t* word)
{
    // Always false, so handlers can return its result directly.
    printf("Error : fail to apply %ls\n", word);
    return false;
}

bool Overlaps(const CxImage& under, const CxImage& over, long x, long y)
{
    // Half-open ranges: over spans [x, x+width) across and [y, y+height) down. With over 20 pixels
    // wide, x = -20 misses because x + 20 is 0, while x = -19 covers one column. An invalid over
    // never overlaps.
    return over.IsValid() && x < long(under.GetWidth()) && y < long(under.GetHeight()) &&
           x + long(over.GetWidth()) > 0 && y + long(over.GetHeight()) > 0;
}

bool RefusesFrames(const CxImage& picture)
{
    // A picture with one frame, or with none counted, passes silently.
    if (picture.GetNumFrames() <= 1)
        return false;
    printf("Error : The picture has several frames and was left as it is\n");
    return true;
}

bool TurnUpright(CxImage& picture)
{
    // An invalid picture counts as upright, so only a refused turn of a real picture fails.
    return !picture.IsValid() || picture.RotateExif(0);
}

bool HasArguments(int count, int needed)
{
    // Extra arguments beyond the number needed are accepted and ignored.
    if (count >= needed)
        return true;
    printf("Error : Not enough parameters\n");
    return false;
}

// A format code of 0 leaves the choice to the output's extension; when that names no format
// the library knows, the save fails like any other and the old output stays.
bool SaveAndComplete(CZVImage& picture, const wchar_t* output, DWORD imageType)
{
    // "Complete" is printed only after the save succeeds; a failed save prints the output path and
    // returns false.
    if (!picture.SaveFile(output, imageType)) {
        printf("Error : fail to save %ls\n", output);
        return false;
    }
    printf("Complete\r\n");
    return true;
}
