/*
 * Keeps the settings of one piece of effect text and turns its effect kind into a strategy on an
 * outline-text engine. Most setters go through Change, which stores a value and raises m_bChanged
 * only when it differs; the text, font, angle and background setters raise it on every call. Copy
 * assigns the shared fields as one block. InstallTextEffect maps the kind, colours and thicknesses
 * onto the engine, and GiveFirstFont gives an unset record Arial through SetLogFont so that the
 * height bound holds.
 */
#include "WordArtInfo.h"
#include "WordArtFirstFont.h"
#include <algorithm>

#include "IOutlineText.h"

using namespace Gdiplus;

namespace {

// Stores the value and marks the record changed only when the value differs.
template <typename T>
void Change(T& field, const T& value, bool& changed)
{
    // Uses the type's own ==, so enums, ints and bools compare by value.
    if (!(field == value)) {
        field = value;
        changed = true;
    }
}

void Change(Color& field, const Color& value, bool& changed)
{
    // Compares the packed ARGB value, so a change of alpha alone counts.
    if (field.GetValue() != value.GetValue()) {
        field = value;
        changed = true;
    }
}

// Floats differ unless they compare equal, so a NaN always counts as a change.
void Change(float& field, float value, bool& changed)
{
    if (!(field == value)) {
        field = value;
        changed = true;
    }
}

Color WithAlpha(const Color& colour, BYTE alpha)
{
    return Color(alpha, colour.GetR(), colour.GetG(), colour.GetB());
}

} // namespace

CWordArtInfo::CWordArtInfo() = default;

// The copy constructor, unlike Copy and operator=, takes the name and the text angle too.
CWordArtInfo::CWordArtInfo(const CWordArtInfo& other) = default;

CWordArtInfo::~CWordArtInfo() = default;

CWordArtInfo& CWordArtInfo::Copy(const CWordArtInfo& other)
{
    // The name and the angle stay the target's: a preset applied to a text keeps the text's own
    // angle. They are this class's own members, so the fields below are everything else.
    static_cast<WordArtFields&>(*this) = other;
    return *this;
}

CString ConvertTextEscapes(const CString& text)
{
    CString result;
    int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        wchar_t ch = text[i];
        // i + 2 < length wants a character after the pair: in the three characters a, backslash, n
        // the pair stays as typed, while backslash, n, b gives a line feed then b.
        if (ch == L'\\' && i + 2 < length) {
            wchar_t next = text[i + 1];
            // Any other character after a backslash is no escape: both are copied, the second on
            // the next turn.
            wchar_t escaped = next == L'n' ? L'\n' : next == L'r' ? L'\r' : next == L't' ? L'\t' : 0;
            if (escaped) {
                result += escaped;
                ++i;
                continue;
            }
        }
        result += ch;
    }
    return result;
}

void CWordArtInfo::SetText(const CString& text)
{
    // Always marks the record changed, even for the same text.
    m_strText = ConvertTextEscapes(text);
    m_bChanged = true;
}

CString CWordArtInfo::ConvBackSlashToForwardSlash(const CString& text)
{
    CString result = text;
    result.Replace(L'\\', L'/');
    return result;
}

void CWordArtInfo::SetTextAngle(int degrees)
{
    // Stored in tenths: 45 degrees becomes 450.
    m_nTextAngle = degrees * 10;
    m_bChanged = true;
}

void CWordArtInfo::SetLogFont(LOGFONTW* logFont)
{
    // A null font leaves the font as it was but still marks the record changed.
    if (logFont) {
        m_LogFont = *logFont;
        // The bound holds in both signs: -3000 becomes -2000 and 2500 becomes 2000.
        m_LogFont.lfHeight = std::clamp(m_LogFont.lfHeight, -kMaxFontHeight, kMaxFontHeight);
    }
    m_bChanged = true;
}

void CWordArtInfo::SetBkgdColor(Color colour)
{
    // Unlike the setters below, stores the colour and marks the record changed with no comparison.
    m_clrBkgd = colour;
    m_bChanged = true;
}

void CWordArtInfo::SetTextColor1(Color colour) { Change(m_clrText1, colour, m_bChanged); }
void CWordArtInfo::SetTextColor2(Color colour) { Change(m_clrText2, colour, m_bChanged); }
void CWordArtInfo::SetOutlineColor1(Color colour) { Change(m_clrOutline1, colour, m_bChanged); }
void CWordArtInfo::SetOutlineColor2(Color colour) { Change(m_clrOutline2, colour, m_bChanged); }
void CWordArtInfo::SetTextEffect(TextEffect effect) { Change(m_TextEffect, effect, m_bChanged); }
void CWordArtInfo::SetTextPath(TextPath path) { Change(m_TextPath, path, m_bChanged); }
void CWordArtInfo::SetOutlineAlpha1(unsigned char alpha) { Change(m_nOutlineAlpha1, alpha, m_bChanged); }
void CWordArtInfo::SetOutlineAlpha2(unsigned char alpha) { Change(m_nOutlineAlpha2, alpha, m_bChanged); }
void CWordArtInfo::SetOutlineThickness1(int thickness) { Change(m_nOutlineThickness1, thickness, m_bChanged); }
void CWordArtInfo::SetOutlineThickness2(int thickness) { Change(m_nOutlineThickness2, thickness, m_bChanged); }
void CWordArtInfo::SetTextPosX(int x) { Change(m_nTextPosX, x, m_bChanged); }
void CWordArtInfo::SetTextPosY(int y) { Change(m_nTextPosY, y, m_bChanged); }
void CWordArtInfo::SetFontSize(int size) { Change(m_nFontSize, size, m_bChanged); }
void CWordArtInfo::SetEnableShadow(bool enable) { Change(m_bEnableShadow, enable, m_bChanged); }
void CWordArtInfo::SetShadowAlpha(int alpha) { Change(m_nShadowAlpha, alpha, m_bChanged); }
void CWordArtInfo::SetShadowOffsetX(int x) { Change(m_nShadowOffsetX, x, m_bChanged); }
void CWordArtInfo::SetShadowOffsetY(int y) { Change(m_nShadowOffsetY, y, m_bChanged); }
void CWordArtInfo::SetShadowColor(Color colour) { Change(m_clrShadow, colour, m_bChanged); }
void CWordArtInfo::SetShadowThickness(int thickness) { Change(m_nShadowThickness, thickness, m_bChanged); }
void CWordArtInfo::EnablePngRendering(bool enable) { Change(m_bPngRendering, enable, m_bChanged); }
void CWordArtInfo::EnableTextGradient(bool enable) { Change(m_bTextGradient, enable, m_bChanged); }
void CWordArtInfo::SetDiffusedShadow(bool diffused) { Change(m_bDiffusedShadow, diffused, m_bChanged); }
void CWordArtInfo::SetExtrudedText(bool extruded) { Change(m_bExtrudedText, extruded, m_bChanged); }
void CWordArtInfo::EnableReflection(bool enable) { Change(m_bReflection, enable, m_bChanged); }
void CWordArtInfo::SetBegAlpha(float alpha) { Change(m_fBegAlpha, alpha, m_bChanged); }
void CWordArtInfo::SetEndAlpha(float alpha) { Change(m_fEndAlpha, alpha, m_bChanged); }
void CWordArtInfo::SetShown(float shown) { Change(m_fShown, shown, m_bChanged); }
void CWordArtInfo::SetGap(int gap) { Change(m_nGap, gap, m_bChanged); }

bool CWordArtInfo::SetTextEffect(TextDesigner::IOutlineText* engine, Brush* brush)
{
    return InstallTextEffect(*this, engine, brush);
}

bool InstallTextEffect(const CWordArtInfo& info, TextDesigner::IOutlineText* engine, Brush* brush)
{
    if (!engine)
        return false;
    // The text is always drawn opaque; the outlines carry their own alphas.
    Color text = WithAlpha(info.m_clrText1, 255);
    // The outline alphas replace those of the stored colours, whatever they were.
    Color outline1 = WithAlpha(info.m_clrOutline1, info.m_nOutlineAlpha1);
    Color outline2 = WithAlpha(info.m_clrOutline2, info.m_nOutlineAlpha2);
    int t1 = info.m_nOutlineThickness1;
    int t2 = info.m_nOutlineThickness2;
    // Each kind picks the brush form when a brush is given, else the colour form, except
    // TE_ONLY_OUTLINE, which takes only the first outline colour and thickness and ignores both
    // brush and text colour.
    switch (info.m_TextEffect) {
    case TE_GLOW:
        brush ? engine->TextGlow(brush, outline1, t1) : engine->TextGlow(text, outline1, t1);
        break;
    case TE_OUTLINE:
        brush ? engine->TextOutline(brush, outline1, t1) : engine->TextOutline(text, outline1, t1);
        break;
    case TE_DBL_OUTLINE:
        brush ? engine->TextDblOutline(brush, outline1, outline2, t1, t2)
              : engine->TextDblOutline(text, outline1, outline2, t1, t2);
        break;
    case TE_GRAD_OUTLINE:
        // The gradient outline gets one thickness, t1 + t2: with the defaults of 4 and 4 it spans
        // 8 widths.
        brush ? engine->TextGradOutline(brush, outline1, outline2, t1 + t2)
              : engine->TextGradOutline(text, outline1, outline2, t1 + t2);
        break;
    case TE_NO_OUTLINE:
        brush ? engine->TextNoOutline(brush) : engine->TextNoOutline(text);
        break;
    case TE_ONLY_OUTLINE:
        engine->TextOnlyOutline(outline1, t1, false);
        break;
    case TE_DBL_GLOW:
        brush ? engine->TextDblGlow(brush, outline1, outline2, t1, t2)
              : engine->TextDblGlow(text, outline1, outline2, t1, t2);
        break;
    default:
        break;
    }
    return true;
}

bool GiveFirstFont(CWordArtInfo& record, LONG height)
{
    // A face or a height alone counts as set: a record with a face and height 0 keeps its font.
    if (record.m_LogFont.lfFaceName[0] || record.m_LogFont.lfHeight != 0)
        return false;
    // Starts from the record's own font, so its other fields, such as charset and italics, carry
    // over.
    LOGFONTW font = record.m_LogFont;
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    wcscpy_s(font.lfFaceName, L"Arial");
    // Goes through SetLogFont, so a height passed beyond kMaxFontHeight is clamped and the record
    // is marked changed.
    record.SetLogFont(&font);
    return true;
}
