/*
 * These are the text sheet's conversions as free functions with no shared state. Each returns a
 * value from its arguments, except ApplyPreset, which writes into the record it is given.
 * EffectComboIndex and EffectFromComboIndex both read the one table kComboEffects, so index and
 * kind invert each other for indices 0 to 6.
 */
#include "TextSheetRules.h"
#include <cstdio>
#include <cwchar>

namespace textsheet {

CString FormatPointSize(double points)
{
    CString text;
    text.Format(L"%.2f", points);
    // The search starts at index 1 and keeps whatever precedes the match: 12 formats as "12.00",
    // the match is at 2, and "12" stays; 0 gives "0.00", a match at 1, and "0"; 10.5 gives
    // "10.50", which has no ".00" and stays whole.
    const int cut = text.Find(L".00", 1);
    if (cut > 0)
        text = text.Left(cut);
    return text;
}

int PointsFromHeight(float size, int dpi)
{
    // Example: size -16 at 96 dpi gives trunc(1600) = 1600, and MulDiv(72, 1600, 9600) = 12
    // points; MulDiv rounds to the nearest rather than truncating.
    return ::MulDiv(72, static_cast<int>(size * -100), dpi * 100);
}

LONG HeightFromPoints(double points, int dpi)
{
    // Example: 12 points at 96 dpi give 96 * 12 / -72 = -16, and 10.5 points give -14; the cast
    // truncates toward zero.
    return static_cast<LONG>(dpi * points / -72);
}

double ParsePointSize(const wchar_t* text)
{
    double value = 0;
    // swscanf returns 1 only when a number was read, so "abc", an empty text and null all give 0.
    if (!text || swscanf(text, L"%lf", &value) != 1)
        return 0;
    return value;
}

unsigned char AlphaFromPercent(int percent)
{
    // percent * 2.55 + 0.5 in whole numbers: 2.55 has no exact double, and 50 % must give 128.
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // Examples: 50 gives (12750 + 50) / 100 = 128, 100 gives 255, and -5 is first held to 0.
    return static_cast<unsigned char>((percent * 255 + 50) / 100);
}

int PercentFromAlpha(int alpha)
{
    // alpha / 2.55 + 0.5 in whole numbers.
    return (alpha * 200 + 255) / 510;
}

namespace {
// Effect kind of each combo index 0 to 6.
const TextEffect kComboEffects[] = {TE_OUTLINE, TE_DBL_OUTLINE, TE_GLOW, TE_GRAD_OUTLINE,
                                    TE_ONLY_OUTLINE, TE_NO_OUTLINE, TE_DBL_GLOW};
} // namespace

int EffectComboIndex(TextEffect effect)
{
    // A kind that is not in the table gives -1.
    for (int i = 0; i < static_cast<int>(sizeof(kComboEffects) / sizeof(kComboEffects[0])); ++i)
        if (kComboEffects[i] == effect)
            return i;
    return -1;
}

TextEffect EffectFromComboIndex(int index)
{
    // An index outside 0 to 6 gives the table's first kind.
    if (index < 0 || index >= static_cast<int>(sizeof(kComboEffects) / sizeof(kComboEffects[0])))
        return TE_OUTLINE;
    return kComboEffects[index];
}

bool SecondOutlineEnabled(TextEffect effect)
{
    return effect == TE_DBL_OUTLINE || effect == TE_GRAD_OUTLINE || effect == TE_DBL_GLOW;
}

LONG ToggledBoldWeight(LONG weight)
{
    // A weight of exactly 600 already counts as bold and becomes normal.
    return weight < FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
}

CString InsertTag(const CString& text, const CString& placeholder, const wchar_t* tag)
{
    // The comparison is exact, so a text differing from the placeholder only in case gets the tag
    // appended.
    if (text == placeholder)
        return CString(tag);
    return text + tag;
}

COLORREF ButtonColor(Gdiplus::Color colour)
{
    return RGB(colour.GetR(), colour.GetG(), colour.GetB());
}

Gdiplus::Color RecordColor(COLORREF colour)
{
    return Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

void ApplyPreset(CWordArtInfo& record, const CWordArtInfo& preset)
{
    // The kept fields are saved first because Copy overwrites all of them with the preset's.
    const CString text = record.m_strText;
    const int x = record.m_nTextPosX, y = record.m_nTextPosY;
    const LOGFONTW font = record.m_LogFont;
    const int size = record.m_nFontSize;
    const float width = record.m_fWidth, height = record.m_fHeight;
    record.Copy(preset);   // name and angle stay by Copy's own rule
    record.m_strText = text;
    record.m_nTextPosX = x;
    record.m_nTextPosY = y;
    record.m_LogFont = font;
    record.m_nFontSize = size;
    record.m_fWidth = width;
    record.m_fHeight = height;
    record.m_bChanged = true;
}

RECT FitThumbnail(int width, int height)
{
    int w = width, h = height;
    // A missing size gives an empty rectangle at the cell's centre, (48, 32, 48, 32).
    if (width <= 0 || height <= 0) {
        w = h = 0;
    } else if (width > kThumbWidth || height > kThumbHeight) {
        const double aspect = static_cast<double>(height) / width;
        // Examples: 200 x 50 has aspect 0.25, below 64 / 96, so it becomes 96 x 24 at top 20; 50 x
        // 200 has aspect 4, so it becomes 16 x 64 at left 40.
        if (aspect > static_cast<double>(kThumbHeight) / kThumbWidth) {
            h = kThumbHeight;
            w = static_cast<int>(kThumbHeight / aspect);
        } else {
            w = kThumbWidth;
            h = static_cast<int>(kThumbWidth * aspect);
        }
    }
    const int left = (kThumbWidth - w) / 2, top = (kThumbHeight - h) / 2;
    return RECT{left, top, left + w, top + h};
}

} // namespace textsheet
