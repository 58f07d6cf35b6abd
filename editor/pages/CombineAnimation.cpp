/*
 * Builds the combiner's GIF in three steps: each real cell is flattened onto an opaque
 * canvas-coloured frame, all frames are quantized against one shared palette, and the encoded
 * bytes are built in memory before a single write to disk. Frame delays come from typed seconds
 * via DelayFromSecondsText.
 */
#include "CombineAnimation.h"
#include <algorithm>
#include <cwctype>
#include "CxImageGIF.h"
#include "CxMemFile.h"
#include "LocalFileIO.h"
#include "Quantizer.h"
#include "ZVImage.h"

namespace {

const int kAnimationPlays = 3;

} // namespace

int32_t DelayFromSecondsText(const wchar_t* text)
{
    if (!text)
        return 0;
    // Only leading blanks are skipped; a sign stops parsing, so "-1" gives 0.
    while (std::iswspace(*text))
        ++text;
    int64_t whole = 0;
    // Clamping at each digit keeps a long digit run from overflowing.
    for (; *text >= L'0' && *text <= L'9'; ++text)
        whole = std::min<int64_t>(whole * 10 + (*text - L'0'), INT32_MAX);
    int64_t hundredths = 0;
    if (*text == L'.' || *text == L',') {
        ++text;
        // Only two fraction digits count, tenths weighted 10: "2.3" gives whole 2 and hundredths
        // 30, returning 230.
        for (int digits = 0; *text >= L'0' && *text <= L'9'; ++text, ++digits)
            if (digits < 2)
                hundredths += (*text - L'0') * (digits == 0 ? 10 : 1);
    }
    return int32_t(std::min<int64_t>(whole * 100 + hundredths, INT32_MAX));
}

bool PrepareAnimationFrames(const std::vector<AnimationCell>& cells, RGBQUAD canvasColour, std::vector<CxImage>& frames)
{
    std::vector<CxImage> made;
    for (const AnimationCell& cell : cells) {
        if (!cell.real || !cell.picture || !cell.picture->IsValid())
            continue;
        // The cell as the canvas shows it; a GIF frame has no partial transparency.
        CZVImage frame;
        const long width = long(cell.picture->GetWidth()), height = long(cell.picture->GetHeight());
        RGBQUAD opaque = canvasColour;
        opaque.rgbReserved = 255;
        // Compositing over an opaque fill blends the cell's transparency into the canvas colour,
        // so dropping alpha afterwards loses nothing.
        if (!frame.Create(DWORD(width), DWORD(height), 24) || !frame.SetRectColor(RECT{0, 0, width, height}, opaque) ||
            !frame.CombineImage(*cell.picture, 0, 0))
            return false;
        frame.AlphaDelete();
        frame.SetFrameDelay(cell.delay);
        made.push_back(std::move(frame));
    }
    if (made.empty())
        return false;
    // Every frame is fed in before the table is built, so all frames share one palette.
    CQuantizer quantizer(256, 7);
    for (const CxImage& frame : made)
        if (!quantizer.ProcessImage(frame))
            return false;
    RGBQUAD table[256] = {};
    quantizer.SetColorTable(table);
    for (CxImage& frame : made)
        if (!frame.DecreaseBpp(8, false, table, quantizer.GetColorCount()))
            return false;
    // The caller's vector changes only on success.
    frames = std::move(made);
    return true;
}

bool ExportAnimatedGif(const wchar_t* path, const std::vector<AnimationCell>& cells, RGBQUAD canvasColour)
{
    std::vector<CxImage> frames;
    if (!path || !PrepareAnimationFrames(cells, canvasColour, frames))
        return false;
    std::vector<CxImage*> list;
    for (CxImage& frame : frames)
        list.push_back(&frame);
    CxImageGIF gif;
    gif.SetComment("LumivoTools");
    // Three plays: the file counts the repeats after the first, as readers (and ImageMagick's
    // "Iterations") understand it.
    gif.SetLoops(kAnimationPlays - 1);
    gif.SetDisposalMethod(2);
    CxMemFile file;
    // The size check keeps the DWORD cast exact; nothing touches disk until encoding has
    // succeeded.
    if (!gif.Encode(&file, list.data(), int(list.size())) || file.Size() <= 0 || file.Size() > INT32_MAX)
        return false;
    return GetLocalFileIO().WriteWholeFile(path, file.GetBuffer(), DWORD(file.Size()));
}
