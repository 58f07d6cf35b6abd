// The document's files and memory: the open and save dialogs' filters, the save type of a name,
// and how many undo steps a picture keeps.
#include "DocumentFiles.h"
#include <string>
#include "AppFrame.h"
#include "WStr.h"
#include "ZVUILibApp.h"

namespace {

struct FilterFormat {
    const wchar_t* label;
    const wchar_t* patterns;
};

// The open dialog's formats in the order the dialog lists them.
const FilterFormat kOpenFormats[] = {
    {L"KQD", L"*.kqd"},
    {L"BMP", L"*.bmp;*.dib;*.rle"},
    {L"GIF", L"*.gif"},
    {L"ICO", L"*.ico;*.cur"},
    {L"JBG", L"*.jbg"},
    {L"JP2", L"*.jp2;*.j2k"},
    {L"JPC", L"*.jpc;*.j2c"},
    {L"JPG", L"*.jpg;*.jpe;*.jpeg"},
    {L"MNG", L"*.mng;*.jng;*.png"},
    {L"PCX", L"*.pcx"},
    {L"PGX", L"*.pgx"},
    {L"PNM", L"*.pnm;*.pgm;*.ppm"},
    {L"PSD", L"*.psd"},
    {L"RAS", L"*.ras"},
    {L"RAW", L"*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;*.x3f;*.arw;*.sr2;*.mef;*.orf"},
    {L"SKA", L"*.ska"},
    {L"TGA", L"*.tga"},
    {L"TIF", L"*.tif;*.tiff"},
    {L"WBM", L"*.wbm;*.wbmp"},
    {L"WEBP", L"*.webp"},
    {L"WMF EMF", L"*.wmf;*.emf"},
};

// Every pattern of the formats above, in the order of the first entry (not quite the formats' order).
const wchar_t kAllOpenPatterns[] =
    L"*.kqd;*.bmp;*.dib;*.rle;*.gif;*.ico;*.cur;*.jbg;*.jp2;*.j2k;*.jpc;*.j2c;*.jpg;*.jpe;*.jpeg;*.mng;*.jng;*.png;"
    L"*.pcx;*.pgx;*.pnm;*.pgm;*.ppm;*.psd;*.ras;*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;"
    L"*.x3f;*.arw;*.sr2;*.mef;*.orf;*.ska;*.tga;*.tif;*.tiff;*.wbm;*.wbmp;*.wmf;*.emf;*.webp";

// The save dialog's entries; a null label is the program's own document, whose label is translated.
// Their positions are the save types of GetSaveTypeFromFileName.
const FilterFormat kSaveFormats[] = {
    {L"JPG", L"jpg"}, {L"WebP", L"webp"}, {nullptr, L"kqd"}, {L"PNG", L"png"},
    {L"BMP", L"bmp"}, {L"GIF", L"gif"}, {L"ICO", L"ico"}, {L"TGA", L"tga"},
};

struct SaveExtension {
    const wchar_t* extension;
    int type;
};

const SaveExtension kSaveExtensions4[] = {{L"jpeg", 1}, {L"webp", 2}};
const SaveExtension kSaveExtensions3[] = {
    {L"kqd", 3}, {L"bmp", 5}, {L"gif", 6}, {L"jpg", 1}, {L"png", 4}, {L"mng", 4}, {L"jng", 4}, {L"ico", 7}, {L"tga", 8},
};

} // namespace

EditorText GetOpenFileFilter()
{
    const std::wstring files = TranslateString(L"Files");
    std::wstring filter = TranslateString(L"All Supported Picture Files");
    filter += L"|";
    filter += kAllOpenPatterns;
    filter += L"|";
    for (const FilterFormat& format : kOpenFormats) {
        filter += format.label;
        filter += L" " + files + L" (" + format.patterns + L")|" + format.patterns + L"|";
    }
    filter += TranslateString(L"All Files");
    filter += L" (*.*)|*.*||";
    return EditorText(filter.c_str());
}

// Each label, a blank and the translated word, as in the open filter ("JPG Files").
EditorText GetSaveFileFilter()
{
    const std::wstring files = TranslateString(L"files");
    std::wstring filter;
    for (const FilterFormat& format : kSaveFormats) {
        filter += format.label ? format.label : TranslateString(L"LumivoTools");
        filter += L" " + files + L" (*." + format.patterns + L")|*." + format.patterns + L"|";
    }
    filter += L"|";
    return EditorText(filter.c_str());
}

int GetSaveTypeFromFileName(const wchar_t* name)
{
    const int length = WStrLen(name);
    if (length < 3)
        return 0;
    if (length >= 4)
        for (const SaveExtension& e : kSaveExtensions4)
            if (WStrCompareNoCase(name + length - 4, e.extension) == 0)
                return e.type;
    for (const SaveExtension& e : kSaveExtensions3)
        if (WStrCompareNoCase(name + length - 3, e.extension) == 0)
            return e.type;
    return 0;
}

int GetHistoryLimit(int64_t pixels)
{
    // Every step may hold a whole layer, so larger pictures keep fewer steps.
    if (pixels > 25000000)
        return 1;
    if (pixels > 16000000)
        return 3;
    if (pixels > 9000000)
        return 5;
    if (pixels > 4000000)
        return 10;
    return 20;
}

// The reported total is cut to whole kilobytes first: machines sold as 2 GB report a little less
// or more than 2^31 bytes, and only the cut total is compared.
bool IsLowMemorySystem()
{
    MEMORYSTATUSEX status = { sizeof status };
    if (!::GlobalMemoryStatusEx(&status))
        return false;
    return (status.ullTotalPhys & ~DWORDLONG(0x3FF)) < (DWORDLONG(1) << 31);
}
