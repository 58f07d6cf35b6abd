#include "StudioRules.h"
#include <algorithm>

namespace {
int ShorterSide(int width, int height)
{
    return std::max(0, std::min(width, height));
}
} // namespace

int DefaultPenSize(int width, int height)
{
    return std::clamp(std::max(ShorterSide(width, height) / 8, 50), 1, 999);
}

int DefaultMosaicSize(int width, int height)
{
    return std::clamp(std::max(ShorterSide(width, height) / 100, 8), 1, 100);
}

bool StudioBrushOf(int tool, int mosaicSize, StudioBrush& brush)
{
    switch (tool) {
    case 23: brush = {5, 4}; return true;
    case 31: brush = {4, mosaicSize}; return true;
    case 32: brush = {13, 4}; return true;
    case 33: brush = {17, 4}; return true;
    case 34: brush = {14, 4}; return true;
    default: return false;
    }
}
