#pragma once
// The combiner's cells as an animation: one frame per cell that holds a real picture, in cell
// order, each the cell as the canvas shows it (its styled picture over the canvas colour),
// reduced to one common 256-colour table and written as a looping GIF.
#include <windows.h>
#include <cstdint>
#include <vector>
#include "CxImage.h"

struct AnimationCell {
    const CxImage* picture = nullptr; // the styled cell picture
    bool real = false;                // false for a placeholder
    DWORD delay = 0;                  // hundredths of a second
};

// A delay typed in seconds as hundredths, from the text as typed: "0.25" is 25, "0.999" 99 and
// "2.3" 230 (the binary double of 2.3 times 100 would give 229). Negative or unreadable is 0.
int32_t DelayFromSecondsText(const wchar_t* text);

// The frames, each an 8-bit copy under one table; the cells' pictures are not touched. False
// when no cell is real.
bool PrepareAnimationFrames(const std::vector<AnimationCell>& cells, RGBQUAD canvasColour, std::vector<CxImage>& frames);
// The GIF (comment "LumivoTools", played three times, restore to background), written whole or not
// at all: false with no real cell or a failed write, and an older file stays.
bool ExportAnimatedGif(const wchar_t* path, const std::vector<AnimationCell>& cells, RGBQUAD canvasColour);
