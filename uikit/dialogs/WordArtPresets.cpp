/*
 * Loads the word-art presets from an XML file. Each element under the WordArts root becomes one
 * preset: every entry of kAttributes is looked up first as a child element and then as an
 * attribute of the element, and its setter is applied to a working record. The parsers stop at the
 * first character they cannot use and give 0 instead of an error. WordArtPresetFile picks the
 * user's file when it exists, else the one beside the library.
 */
#include "WordArtPresets.h"
#include <climits>
#include <cmath>
#include <cwchar>
#include "ZVUILibApp.h"

namespace wordart {

// Null gives 0, leading spaces are skipped, and reading stops at the first non-hex character:
// "ff00" gives 0xFF00.
uint32_t ParseHex(const wchar_t* text)
{
    if (!text)
        return 0;
    while (iswspace(*text))
        ++text;
    // The prefix is skipped only when a hex digit follows it, so "0x" alone reads its "0" and
    // gives 0.
    if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X') && iswxdigit(text[2]))
        text += 2;
    uint32_t value = 0;
    for (; iswxdigit(*text); ++text) {
        const wchar_t c = *text;
        const uint32_t digit = c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10;
        // Each digit shifts the earlier ones left, so past eight digits only the last eight
        // remain.
        value = (value << 4) | digit;
    }
    return value;
}

// This takes an optional sign and decimal digits and stops at the first other character: "12abc"
// gives 12.
int ParseInt(const wchar_t* text)
{
    if (!text)
        return 0;
    while (iswspace(*text))
        ++text;
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+')
        ++text;
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + (*text - L'0');
        // The value is held at INT_MAX + 1, which keeps the long long from overflowing and lets
        // "-2147483648" come out exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    // Examples: "-99999999999" gives -(INT_MAX + 1) = INT_MIN, and "3000000000" gives INT_MAX.
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int ParseTruncated(const wchar_t* text)
{
    if (!text)
        return 0;
    // wcstod also takes decimals and exponents and gives 0 when there is no number; the cast then
    // truncates toward zero, so "127.9" gives 127 and "-0.5" gives 0.
    const double value = std::wcstod(text, nullptr);
    if (std::isnan(value))
        return 0;
    // Values beyond the int range are held to its ends before the cast.
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace wordart

namespace {

using namespace wordart;

// The parsed number is taken as ARGB with alpha in the top byte, so a value written with six
// digits, such as "FF0000", comes out with alpha 0.
Gdiplus::Color HexColor(const wchar_t* text)
{
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>(ParseHex(text)));
}

// One field of a preset, by the name of its child element or attribute, and what it sets.
struct PresetAttribute {
    const wchar_t* name;
    // This receives the raw text of the child element or the attribute.
    void (*apply)(CWordArtInfo& info, const wchar_t* value);
};

// The setters run in this order for every element; a name that appears neither as a child nor as
// an attribute leaves its field untouched.
const PresetAttribute kAttributes[] = {
    {L"Name", [](CWordArtInfo& i, const wchar_t* v) { i.m_strName = v; }},
    {L"TextEffect", [](CWordArtInfo& i, const wchar_t* v) { i.SetTextEffect(static_cast<TextEffect>(ParseInt(v))); }},
    {L"TextColor", [](CWordArtInfo& i, const wchar_t* v) { i.SetTextColor1(HexColor(v)); }},
    {L"bTextGradient", [](CWordArtInfo& i, const wchar_t* v) { i.EnableTextGradient(ParseInt(v) != 0); }},
    {L"GradientColor", [](CWordArtInfo& i, const wchar_t* v) { i.SetTextColor2(HexColor(v)); }},
    {L"ExtrudedText", [](CWordArtInfo& i, const wchar_t* v) { i.SetExtrudedText(ParseInt(v) != 0); }},
    {L"OutlineColor1", [](CWordArtInfo& i, const wchar_t* v) { i.SetOutlineColor1(HexColor(v)); }},
    {L"OutlineThickness1", [](CWordArtInfo& i, const wchar_t* v) { i.SetOutlineThickness1(ParseInt(v)); }},
    {L"OutlineAlpha1", [](CWordArtInfo& i, const wchar_t* v) { i.SetOutlineAlpha1(static_cast<unsigned char>(ParseInt(v))); }},
    {L"OutlineColor2", [](CWordArtInfo& i, const wchar_t* v) { i.SetOutlineColor2(HexColor(v)); }},
    {L"OutlineThickness2", [](CWordArtInfo& i, const wchar_t* v) { i.SetOutlineThickness2(ParseInt(v)); }},
    {L"OutlineAlpha2", [](CWordArtInfo& i, const wchar_t* v) { i.SetOutlineAlpha2(static_cast<unsigned char>(ParseTruncated(v))); }},
    {L"bEnableShadow", [](CWordArtInfo& i, const wchar_t* v) { i.SetEnableShadow(ParseInt(v) != 0); }},
    {L"ShadowColor", [](CWordArtInfo& i, const wchar_t* v) { i.SetShadowColor(HexColor(v)); }},
    {L"ShadowThickness", [](CWordArtInfo& i, const wchar_t* v) { i.SetShadowThickness(ParseInt(v)); }},
    {L"ShadowAlpha", [](CWordArtInfo& i, const wchar_t* v) { i.SetShadowAlpha(ParseInt(v)); }},
    {L"ShadowX", [](CWordArtInfo& i, const wchar_t* v) { i.SetShadowOffsetX(ParseInt(v)); }},
    {L"ShadowY", [](CWordArtInfo& i, const wchar_t* v) { i.SetShadowOffsetY(ParseTruncated(v)); }},
};

} // namespace

// A document without a WordArts root gives no presets; non-element children such as text are
// skipped.
std::vector<CWordArtInfo> ReadWordArtPresets(XmlDocument& document)
{
    std::vector<CWordArtInfo> presets;
    XmlNode* root = document.FindChild(L"WordArts");
    if (!root)
        return presets;
    // One record is carried from element to element, so a field that an element leaves out keeps
    // the value the preceding preset gave it.
    CWordArtInfo working;
    for (XmlNode& element : root->children) {
        if (element.kind != XML_NODE_ELEMENT)
            continue;
        for (const PresetAttribute& attribute : kAttributes) {
            // When an element has both a child and an attribute of the same name, the child's
            // value wins.
            if (XmlNode* child = element.FindChild(attribute.name))
                attribute.apply(working, child->value);
            else if (XmlAttribute* found = element.FindAttribute(attribute.name))
                attribute.apply(working, found->value);
        }
        // The record is copied, so later elements do not change presets already pushed.
        presets.push_back(working);
    }
    return presets;
}

std::vector<CWordArtInfo> LoadWordArtPresets(const wchar_t* path)
{
    XmlDocument document;
    // A null path and a file that does not load both give an empty list, the same as a file with
    // no presets.
    if (!path || !XmlLoadFile(&document, path))
        return {};
    return ReadWordArtPresets(document);
}

CString WordArtPresetFile()
{
    CString user = GetKQResourceFolder(L"Editor\\WordArt").GetString();
    user += L"\\WordArt.xml";
    // The user's copy, when it exists, takes precedence over the shipped one.
    if (::GetFileAttributesW(user) != INVALID_FILE_ATTRIBUTES)
        return user;
    // The library lies in the program folder, beside Data\.
    wchar_t module[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(GetZVUILibModule(), module, MAX_PATH);
    // A length of 0 means the call failed and MAX_PATH means the path was cut short; both give an
    // empty path.
    if (!length || length >= MAX_PATH)
        return CString();
    CString shipped = module;
    // This keeps everything up to and including the last backslash: "C:\Prog\lib.dll" becomes
    // "C:\Prog\" and the result "C:\Prog\Data\Editor\WordArt\WordArt.xml". A name with no
    // backslash keeps nothing, which leaves a relative path.
    shipped = shipped.Left(shipped.ReverseFind(L'\\') + 1);
    return shipped + L"Data\\Editor\\WordArt\\WordArt.xml";
}
