#pragma once
// Word art that draws: a text in Arial at a height in pixels (a default record has no size).
#include <cwchar>
#include "WordArtInfo.h"

namespace testsupport {

inline CWordArtInfo ArialText(const wchar_t* text, LONG pixels)
{
    CWordArtInfo art;
    art.SetText(text);
    LOGFONTW font = *art.GetLogFont();
    font.lfHeight = -pixels;
    wcscpy_s(font.lfFaceName, L"Arial");
    art.SetLogFont(&font);
    return art;
}

} // namespace testsupport
