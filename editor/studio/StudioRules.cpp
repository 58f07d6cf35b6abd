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
