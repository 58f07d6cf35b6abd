/*
 * Keeps the library's state in one global CWinApp object and exports functions that read and
 * change it. InitInstance reads the folder settings, loads the language list, resolves the stored
 * language choice, loads that language's file, and then hands TranslateString to the message-box
 * and data-exchange code. The translation functions all read that same table. User folders live in
 * m_folders: they are filled from the registry at start, replaced by defaults below the documents
 * folder when asked, and written back by SetKQFolder. Every system-folder lookup goes through one
 * replaceable function pointer, so all the path helpers here follow whatever
 * SetSpecialFolderLookup installed.
 */
#include "ZVUILibApp.h"
#include <cwctype>
#include <shlobj.h>
#include <cstdlib>
#include "BaseUtil.h"
#include "DlgLangList.h"
#include "LocalFileIO.h"
#include "MessageBox.h"
#include "RegPath.h"
#include "WStr.h"
#include "ZVUILibAppIds.h"

namespace {

typedef ALT::TString<wchar_t, 0, 8> String;

// The library's single application object; GetInstance and every exported function below reach the
// members through it.
CZVUILibApp theApp;

const wchar_t kLanguageValue[] = L"HKCU\\Software\\Lumivo\\Language";
const wchar_t kAuto[] = L"Auto";

// Each user folder: its registry value and its place below the user-data default.
const struct {
    // kFolders is indexed by KQ_FOLDER_TYPE, so its rows must stay in the enum's order.
    const wchar_t* registryPath;
    // Appended to the user-data folder; the empty tail of the first row makes the user-data
    // default that folder itself.
    const wchar_t* defaultTail;
} kFolders[KQ_FOLDER_COUNT] = {
    {L"HKCU\\Software\\Lumivo\\UserDataFolder", L""},
    {L"HKCU\\Software\\Lumivo\\WallpaperFolder", L"\\Wallpaper"},
    {L"HKCU\\Software\\Lumivo\\ThumbnailFolder", L"\\Thumbnail"},
    // The product folder twice: caches of earlier versions live there.
    {L"HKCU\\Software\\Lumivo\\LumivoCacheFolder", L"\\Lumivo\\Cache"},
};

// The names GetZVUILibRes answers; the ids are the values UIKitIds.h defines, e.g. "Add64" is
// IDB_KQ_PLV_ADD_L and "AlphaBG" is IDB_KQ_PLV_BACKGROUND.
const struct {
    const char* name;
    UINT id;
} kNamedResources[] = {
    {"Add64", 1049},
    {"PNGLoading", 1031},
    {"Select", 205},
    {"Deselect", 1037},
    {"Add", 270},
    {"Clear", 1040},
    {"AlphaBG", 1055},
};

// Guards every index into kFolders and m_folders; with any other value the callers return empty or
// false.
bool IsFolderType(KQ_FOLDER_TYPE type)
{
    return type >= 0 && type < KQ_FOLDER_COUNT;
}

// Every system folder in this file is asked through this pointer, which SetSpecialFolderLookup
// swaps.
SpecialFolderLookup g_specialFolderLookup = SHGetSpecialFolderPathW;

// Empty when the system cannot name the folder.
String SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    // TRUE asks the lookup to create a missing folder; on failure the buffer is cleared, so the
    // result does not depend on what the failed call left in it.
    if (!g_specialFolderLookup(nullptr, path, csidl, TRUE))
        path[0] = 0;
    return String(path);
}

// The product's folder below a system folder; empty (unavailable) when the system folder is
// unknown, rather than one at the root of the current drive.
String ProductFolder(int csidl)
{
    const String system = SpecialFolder(csidl);
    return system.IsEmpty() ? String() : system + L"\\Lumivo";
}

void MakeFolder(const String& path)
{
    CLocalFileIO& io = GetLocalFileIO();
    // Only a non-empty path is created, so an unavailable folder never becomes a directory below
    // the current one.
    if (!path.IsEmpty() && !io.IsDir(path.GetString()))
        io.MakeDirTree(path.GetString());
}

// The default of a type; building it makes the user-data folder that all defaults lie in.
String DefaultFolder(KQ_FOLDER_TYPE type)
{
    // E.g. documents at D:\Docs give D:\Docs\Lumivo\Wallpaper for the wallpaper type and
    // D:\Docs\Lumivo\Lumivo\Cache for the cache.
    const String userData = ProductFolder(CSIDL_PERSONAL);
    if (userData.IsEmpty())
        return String();
    MakeFolder(userData);
    return userData + kFolders[type].defaultTail;
}

// A path that does not fit the callers' MAX_PATH buffers would arrive cut, naming another
// folder: it is given as empty instead.
void CopyPath(wchar_t* out, const String& path)
{
    // GetLength excludes the terminator, so MAX_PATH - 1 characters is the longest path that fits.
    if (path.GetLength() < MAX_PATH)
        WStrCopy(out, path.GetString());
    else
        out[0] = 0;
}

} // namespace

CZVUILibApp::CZVUILibApp() = default;
CZVUILibApp::~CZVUILibApp() = default;

CZVUILibApp& CZVUILibApp::GetInstance()
{
    return theApp;
}

BOOL CZVUILibApp::InitInstance()
{
    ReadFolderSettings();
    CWinApp::InitInstance();
    m_hIconSmall = LoadIcon(IDI_ZVUILIB_SMALL);
    m_hIconMain = LoadIcon(IDI_ZVUILIB_MAIN);
    // The list must be loaded before AutoSelectLanguage, whose ResolveAuto looks in it; the
    // resolved language's file is loaded only after that.
    m_langTable.LoadLanguageList((GetLanguageFolder() + L"Language.lst").GetString());
    ICONMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    // lfHeight may be negative, a character height; the absolute value serves either way. If the
    // call fails the field keeps 0.
    if (SystemParametersInfoW(SPI_GETICONMETRICS, sizeof(metrics), &metrics, 0))
        m_nIconFontHeight = std::abs(metrics.lfFont.lfHeight);
    AutoSelectLanguage();
    LoadCurrentLanguage();
    // The translators are handed over last, once the table holds the chosen language's texts.
    skinui::SetMessageBoxTranslator(TranslateString);
    appframe::SetDataExchangeTranslator(TranslateString);
    return TRUE;
}

void CZVUILibApp::ReadFolderSettings()
{
    for (int type = 0; type < KQ_FOLDER_COUNT; ++type) {
        RegQueryString(kFolders[type].registryPath, m_folders[type], nullptr);
        // A missing value leaves the setting empty, which GetKQFolder treats as the default.
        // Overlong values are dropped so that every stored setting fits the callers' MAX_PATH
        // buffers.
        if (m_folders[type].GetLength() >= MAX_PATH)
            m_folders[type].Free();
    }
}

void CZVUILibApp::AutoSelectLanguage()
{
    RegQueryString(kLanguageValue, m_strLanguage, kAuto);
    // The setting keeps "Auto" for the chooser to show, while m_strLanguage is replaced by the
    // resolved name.
    m_strLanguageSetting = m_strLanguage;
    if (m_strLanguage == kAuto)
        m_strLanguage = m_langTable.ResolveAuto(GetSystemDefaultLangID());
}

// "English" and "Auto" have no file: the table stays empty and texts stay English.
void CZVUILibApp::LoadCurrentLanguage()
{
    m_langTable.LoadLanguageFile((GetLanguageFolder() + m_strLanguage + L".txt").GetString());
}

void CZVUILibApp::SelectLanguage(const wchar_t* name)
{
    m_strLanguage = name && name[0] ? name : kAuto;
    m_strLanguageSetting = m_strLanguage;
    // The stored choice is the unresolved one, so "Auto" is resolved again by the system language
    // at each start.
    SetLanguageSetting(m_strLanguage.GetString());
    if (m_strLanguage == kAuto)
        m_strLanguage = m_langTable.ResolveAuto(GetSystemDefaultLangID());
    LoadCurrentLanguage();
}

CZVUILibApp::String CZVUILibApp::GetLanguageFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetModuleDir(folder);
    return String(folder) + L"Language\\";
}

// ---------------------------------------------------------------------------------------------
// Translation

const wchar_t* TranslateString(const wchar_t* text)
{
    return theApp.m_langTable.Lookup(text);
}

const wchar_t* LookupLangString(const wchar_t* text)
{
    return theApp.m_langTable.Lookup(text);
}

namespace {

// The keyboard letter of a caption: the character after its first single '&'.
wchar_t MnemonicOf(const std::wstring& caption)
{
    // Example: "&&Save &As" skips the "&&" pair and returns 'A'. A trailing '&' is never read,
    // because i + 1 must stay in range.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (caption[i + 1] != L'&')
            return caption[i + 1];
        ++i;
    }
    return 0;
}

} // namespace

std::wstring MenuCaptionWithMnemonic(const std::wstring& translated, const std::wstring& before)
{
    // Without a tab, substr(0, npos) below takes the whole caption and the shortcut stays empty.
    const size_t tab = before.find(L'\t');
    const std::wstring shortcut = tab == std::wstring::npos ? std::wstring() : before.substr(tab);
    const wchar_t letter = MnemonicOf(before.substr(0, tab));
    std::wstring caption = translated;
    // A translation that already carries an '&' keeps its own letter.
    if (letter && caption.find(L'&') == std::wstring::npos) {
        size_t at = std::wstring::npos;
        // Takes the first match ignoring case: before "&Print" and translation "Imprimer" give
        // "Im&primer".
        for (size_t i = 0; i < caption.size() && at == std::wstring::npos; ++i)
            if (std::towlower(caption[i]) == std::towlower(letter))
                at = i;
        if (at != std::wstring::npos) {
            caption.insert(at, 1, L'&');
        } else {
            // The letter goes before the dots of an item that opens a window: "打印(&P)...".
            const bool dots = caption.size() > 3 && caption.compare(caption.size() - 3, 3, L"...") == 0;
            // Example: before "&Print" and translation "印刷", which has no 'p' and no dots, give
            // "印刷(&P)".
            const std::wstring mark = std::wstring(L"(&") + static_cast<wchar_t>(std::towupper(letter)) + L")";
            caption.insert(dots ? caption.size() - 3 : caption.size(), mark);
        }
    }
    return caption + shortcut;
}

CString TranslateMenuItemText(const CString& text)
{
    std::wstring key;
    // Builds the lookup key: a single '&' is dropped and "&&" becomes one '&'. "Save &As..." gives
    // "Save As...", and the dots are then removed, so "Save As" is looked up.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'&' && i + 1 < text.GetLength() && text[i + 1] != L'&')
            continue;
        key += text[i];
        if (text[i] == L'&')
            ++i;   // "&&" is one '&'
    }
    const bool dots = key.size() > 3 && key.compare(key.size() - 3, 3, L"...") == 0;
    if (dots)
        key.erase(key.size() - 3);
    const wchar_t* translated = TranslateString(key.c_str());
    if (wcscmp(translated, key.c_str()) == 0)
        return text;   // no entry, or the same words: the caption keeps its letter as it is
    std::wstring caption = translated;
    if (dots)
        caption += L"...";
    // The original text, '&' included, is passed as before so that its letter carries over.
    return CString(MenuCaptionWithMnemonic(caption, static_cast<const wchar_t*>(text)).c_str());
}

bool LoadLanguageFile(const wchar_t* path)
{
    return theApp.m_langTable.LoadLanguageFile(path);
}

bool LoadLanguageList(const wchar_t* path)
{
    return theApp.m_langTable.LoadLanguageList(path);
}

void AutoSelectLanguage()
{
    theApp.AutoSelectLanguage();
}

void LoadCurrentLanguage()
{
    theApp.LoadCurrentLanguage();
}

void SelectLanguage(const wchar_t* name)
{
    theApp.SelectLanguage(name);
}

const wchar_t* ShowSelectLanguage()
{
    // The owner is the program's main window, found before the library's application becomes
    // the current one.
    CWnd* owner = AfxGetMainWnd();
    appframe::ModuleScope scope(GetZVUILibModule());
    CDlgLangList dialog(owner);
    // A double-click stores and loads its language before the dialog ends: Cancel after one still
    // leaves a new language in effect, which the programs must show everywhere.
    const std::wstring before = theApp.m_strLanguage.GetString(), settingBefore = theApp.m_strLanguageSetting.GetString();
    const bool ok = dialog.DoModal() == IDOK;
    const bool changed = before != theApp.m_strLanguage.GetString() || settingBefore != theApp.m_strLanguageSetting.GetString();
    return ok || changed ? theApp.m_strLanguage.GetString() : nullptr;
}

const wchar_t* GetLanguageName(bool setting)
{
    return (setting ? theApp.m_strLanguageSetting : theApp.m_strLanguage).GetString();
}

// ---------------------------------------------------------------------------------------------
// User folders

void GetKQFolder(wchar_t* out, KQ_FOLDER_TYPE type, bool takeDefault)
{
    if (!out)
        return;
    out[0] = 0;
    if (!IsFolderType(type))
        return;
    // A reference: taking the default writes it into the in-memory setting for the rest of the
    // session, while the registry value stays as it was.
    String& setting = theApp.m_folders[type];
    if (setting.IsEmpty() || takeDefault) {
        setting = DefaultFolder(type);
        MakeFolder(setting);
    }
    CopyPath(out, setting);
}

bool SetKQFolder(const wchar_t* path, KQ_FOLDER_TYPE type)
{
    if (!IsFolderType(type))
        return false;
    const bool useDefault = !path || !path[0];
    const String folder = useDefault ? DefaultFolder(type) : String(path);
    // An empty folder here means the documents folder could not be named; then nothing is changed.
    if (folder.IsEmpty() || folder.GetLength() >= MAX_PATH)
        return false;
    theApp.m_folders[type] = folder;
    // A default is not stored. Deleting the value lets each start rebuild it, while a chosen path
    // is written with its terminator counted in the byte size.
    if (useDefault)
        RegDeletePath(kFolders[type].registryPath);
    else
        RegSetPath(kFolders[type].registryPath, path, REG_SZ, DWORD(folder.GetLength() + 1) * sizeof(wchar_t));
    MakeFolder(folder);
    return true;
}

SpecialFolderLookup SetSpecialFolderLookup(SpecialFolderLookup lookup)
{
    const SpecialFolderLookup before = g_specialFolderLookup;
    // Null restores the system lookup, so SpecialFolder never calls through a null pointer.
    g_specialFolderLookup = lookup ? lookup : SHGetSpecialFolderPathW;
    return before;
}

ALT::TString<wchar_t, 0, 8> GetSystemFolder(int csidl)
{
    return SpecialFolder(csidl);
}

ALT::TString<wchar_t, 0, 8> GetKQDataFolder(const wchar_t* subPath)
{
    String folder = ProductFolder(CSIDL_APPDATA);
    if (folder.IsEmpty())
        return folder;
    if (subPath)
        folder = folder + L"\\" + subPath;
    return folder;
}

ALT::TString<wchar_t, 0, 8> GetKQResourceFolder(const wchar_t* subPath)
{
    // Example: subPath "Fonts" gives <application data>\Lumivo\Data\Fonts. Going through
    // GetKQDataFolder keeps the result empty when that folder cannot be named.
    String folder = L"Data";
    if (subPath)
        folder = folder + L"\\" + subPath;
    return GetKQDataFolder(folder.GetString());
}

void GetKQTempFileName(wchar_t* out, const wchar_t* extension, const wchar_t* prefix)
{
    if (!out)
        return;
    wchar_t temp[MAX_PATH + 1] = {};
    // GetTempPathW returns the length without the terminator, or the size needed when the buffer
    // is too small, so n above MAX_PATH means the path did not fit.
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) {
        out[0] = 0;
        return;
    }
    String name;
    // Example: temp C:\Temp\, prefix "img", thread 0x1A4 and extension "png" give
    // C:\Temp\_img_1A4_.png; a null prefix gives C:\Temp\__1A4_.png.
    if (extension)
        name.Format(L"%s_%s_%X_.%s", temp, prefix ? prefix : L"", GetCurrentThreadId(), extension);
    else
        name.Format(L"%s_%s_%X_", temp, prefix ? prefix : L"", GetCurrentThreadId());
    CopyPath(out, name);
}

// ---------------------------------------------------------------------------------------------
// Module and resources

HINSTANCE GetZVUILibModule()
{
    return appframe::ThisModule();
}

UINT GetZVUILibRes(const char* name)
{
    // The first match wins; an unknown name falls through to 0.
    for (const auto& entry : kNamedResources)
        if (AStrCompare(entry.name, name) == 0)
            return entry.id;
    return 0;
}
