#pragma once
// The font a word-art record starts from when it was never given one: the first text of the
// editor and of the browser's text watermark alike.
#include "WordArtInfo.h"

// 36 points at 96 dpi.
constexpr LONG kWordArtFirstFontHeight = -48;

// A record without a face and a height takes Arial of normal weight at that height; one that has
// either keeps its own. True when the record took the first font.
ZVUILIB_API bool GiveFirstFont(CWordArtInfo& record, LONG height = kWordArtFirstFontHeight);
