/*
 * Holds the browser's start-up rules that need no window: frame size, first folder, first icon
 * size and where the skin is kept. The size and folder rules are pure apart from one attribute
 * query. The skin functions read DWORDs through ReadDwordAtPath, which turns an "HKCU\..." path
 * into a subkey and a value name, and both reads and writes prefer the editor's value whenever it
 * can be read.
 */
#include "ShowsSettings.h"
#include "EditorUtils.h"
#include "StartupTables.h"

const wchar_t kBrowserSkinValue[] = L"HKCU\\Software\\Lumivo\\LumivoShows\\Skin";

namespace {

const int kMinShowsFrameWidth = 800;
const int kMinShowsFrameHeight = 600;

} // namespace

bool NamesExistingFolder(const wchar_t* path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FrameSize DefaultFrameSize(int workWidth, int workHeight)
{
    // Integer division rounds down, so a 1920 x 1040 work area gives 1536 x 866.
    return {workWidth * 4 / 5, workHeight * 5 / 6};
}

FrameSize FitFrameSize(int storedWidth, int storedHeight, int workWidth, int workHeight)
{
    FrameSize size = {storedWidth, storedHeight};
    // One short side replaces both sides, so 700 x 900 becomes the full default. A stored 2000 x
    // 700 on a 1920-wide area keeps its height and is cut to 1920 wide.
    if (size.width < kMinShowsFrameWidth || size.height < kMinShowsFrameHeight)
        size = DefaultFrameSize(workWidth, workHeight);
    if (size.width > workWidth)
        size.width = workWidth;
    if (size.height > workHeight)
        size.height = workHeight;
    return size;
}

int DefaultIconSize(int screenWidth)
{
    // A width of 3840 gives 4, 2560 gives 3, 1920 gives 2, and 1500 or less gives 1.
    if (screenWidth > 3000)
        return 4;
    if (screenWidth > 2000)
        return 3;
    if (screenWidth <= 1500)
        return 1;
    return 2;
}

StartFolder ResolveStartFolder(const wchar_t* stored, const wchar_t* myPictures)
{
    // A null or empty value, the lone "\" or a path that is not an existing folder falls back with
    // rewrite set. A null myPictures gives an empty folder.
    if (stored && *stored && wcscmp(stored, L"\\") != 0 && NamesExistingFolder(stored))
        return {stored, false};
    return {myPictures ? myPictures : L"", true};
}

bool ReadDwordAtPath(const wchar_t* fullPath, DWORD& value)
{
    static const wchar_t kUserRoot[] = L"HKCU\\";
    const size_t rootLength = wcslen(kUserRoot);
    // The prefix match ignores case. "HKCU\Software\A\Skin" splits at its last backslash into
    // subkey "Software\A" and value name "Skin". On any failure value is left untouched.
    if (!fullPath || _wcsnicmp(fullPath, kUserRoot, rootLength) != 0)
        return false;
    const std::wstring rest = fullPath + rootLength;
    const size_t slash = rest.rfind(L'\\');
    if (slash == std::wstring::npos)
        return false;
    const std::wstring key = rest.substr(0, slash);
    const std::wstring name = rest.substr(slash + 1);
    DWORD data = 0;
    DWORD size = sizeof data;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &data, &size) != ERROR_SUCCESS)
        return false;
    value = data;
    return true;
}

const wchar_t* SkinValueToWrite()
{
    DWORD ignored = 0;
    // Only whether the value can be read decides; the DWORD itself is discarded.
    return ReadDwordAtPath(kEditorSkinValue, ignored) ? kEditorSkinValue : kBrowserSkinValue;
}

unsigned ReadStartSkin()
{
    DWORD stored = kDefaultSkin;
    if (!ReadDwordAtPath(kEditorSkinValue, stored) && !ReadDwordAtPath(kBrowserSkinValue, stored))
        stored = kDefaultSkin;
    return NormalizeSkin(stored);
}

bool StoreSkinChoice(unsigned& current, unsigned skin)
{
    // current changes before the write, so the result reports the change of choice and not the
    // outcome of the registry write.
    if (skin == current)
        return false;
    current = skin;
    SetSkinValue(SkinValueToWrite(), skin);
    return true;
}

COLORREF SkinTextColor(unsigned skin)
{
    return NormalizeSkin(skin) == 1 ? RGB(200, 200, 200) : RGB(50, 50, 50);
}
