// The library's application object: start-up, the language choice and the shipped language
// files, user folders, temporary names and named resources.
#include <algorithm>
#include <map>
#include <shlobj.h>
#include <cstdio>
#include <memory>
#include <thread>
#include <gtest/gtest.h>
#include "LangTestSupport.h"
#include "ZVUILibApp.h"

namespace {

// The registry value that holds the stored language choice, written in the form the test-support
// registry helpers and RegistryValueGuard take.
const wchar_t kStoredLanguage[] = L"HKCU\\Software\\Lumivo\\Language";

// The create flag asks the shell to make the folder if it is missing. On failure, the zeroed
// buffer yields an empty string.
std::wstring SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, path, csidl, TRUE);
    return path;
}

// The tests append file names straight onto this folder, so it is expected to end with a path
// separator.
std::wstring LanguageFolder()
{
    return std::wstring(CZVUILibApp::GetLanguageFolder().GetString());
}

bool IsDir(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(LibraryApp, StartsWithIconsAndTheShippedLanguageList)
{
    CZVUILibApp& app = CZVUILibApp::GetInstance();
    // The application object's instance is the loaded library's module, not the test executable.
    EXPECT_EQ(GetZVUILibModule(), GetModuleHandleW(L"ZVUILib.dll"));
    EXPECT_EQ(app.m_hInstance, GetZVUILibModule());
    EXPECT_NE(app.m_hIconMain, nullptr);
    EXPECT_NE(app.m_hIconSmall, nullptr);
    EXPECT_GT(app.m_nIconFontHeight, 0);
    // The shipped list holds exactly two languages. The Chinese entry's local name is its own
    // script.
    EXPECT_EQ(app.m_langTable.m_languages.GetCount(), 2);
    ASSERT_NE(app.m_langTable.FindLanguage(L"Simplified Chinese"), nullptr);
    EXPECT_STREQ(app.m_langTable.FindLanguage(L"Simplified Chinese")->localName.GetString(), L"\u7B80\u4F53\u4E2D\u6587");
}

// Every text of the English file has its Chinese translation, so that a text added to one
// file only shows up here. "English" stays English on purpose: it leads back to English; a
// program's own name ("Tarvex") is the same in every language.
TEST(ShippedLanguages, ChineseTranslatesEveryText)
{
    CLangTable english, chinese;
    ASSERT_TRUE(english.LoadLanguageFile((LanguageFolder() + L"English.txt").c_str()));
    ASSERT_TRUE(chinese.LoadLanguageFile((LanguageFolder() + L"Simplified Chinese.txt").c_str()));
    ASSERT_GT(english.m_translations.GetCount(), 10);
    for (CLangTable::Translations::Iter it = english.m_translations.Begin(); !it.IsEnd(); it.Next()) {
        const wchar_t* text = it.GetKey().GetString();
        // A key that names its place ("Print|…") shows the words after it; a few keys keep a
        // wording that the English file mends.
        const std::wstring key = text;
        // A '|' ends a place's name only when it is not the first character and every character
        // before it is a letter. "Page|Clear frame" shows "Clear frame", while a key like "A b|c"
        // keeps all its words because of the blank.
        size_t bar = key.find(L'|');
        if (bar == 0 || (bar != std::wstring::npos &&
                         !std::all_of(key.begin(), key.begin() + bar, [](wchar_t c) { return iswalpha(c) != 0; })))
            bar = std::wstring::npos;   // a '|' among the words, not a place's name
        // The mended wordings map a key's spelling to what the English file must show for it.
        const std::map<std::wstring, std::wstring> mended = {
            {L"Qriginal Format", L"Original Format"},
            {L"Please select a organizing method", L"Please select an organizing method"}};
        const auto wording = mended.find(key);
        const std::wstring shown = wording != mended.end() ? wording->second
                                   : bar != std::wstring::npos ? key.substr(bar + 1) : key;
        EXPECT_EQ(std::wstring(it.GetValue().GetString()), shown);
        // Texts without a letter ("%", "×") are the same in every language.
        const bool hasLetter = std::any_of(text, text + wcslen(text), [](wchar_t c) { return iswalpha(c) != 0; });
        // "English" and the program's own name are exempt, since a matching Chinese lookup is
        // correct for them.
        if (hasLetter && std::wstring(text) != L"English" && std::wstring(text) != L"Tarvex") {
            EXPECT_STRNE(chinese.Lookup(text), text) << text;
        }
    }
    EXPECT_STREQ(chinese.Lookup(L"%d Languages"), L"\u5171 %d \u79CD\u8BED\u8A00");
}

// The words a user reads, through the shipped files as the program reads them (keys without
// letter case, the first pair of a key), and with no file at all.
TEST(ShippedLanguages, TextsReadInEachLanguageAndInNone)
{
    // The table built without a file still mends the two wordings (see the "none" cases), so the
    // correction does not depend on any file being loaded.
    CLangTable none, english, chinese;
    ASSERT_TRUE(english.LoadLanguageFile((LanguageFolder() + L"English.txt").c_str()));
    ASSERT_TRUE(chinese.LoadLanguageFile((LanguageFolder() + L"Simplified Chinese.txt").c_str()));
    const struct {
        const char* language;
        const CLangTable& table;
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {"none", none, L"Qriginal Format", L"Original Format"},
        {"none", none, L"Please select a organizing method", L"Please select an organizing method"},
        {"none", none, L"Picture", L"Picture"},
        {"English", english, L"Qriginal Format", L"Original Format"},
        {"English", english, L"Please select a organizing method", L"Please select an organizing method"},
        // Texts whose words the file holds under other capitals keep their own.
        {"English", english, L"Picture", L"Picture"},
        {"English", english, L"picture", L"picture"},
        {"English", english, L"Save as", L"Save as"},
        {"English", english, L"Save As", L"Save As"},
        {"English", english, L"Ok", L"Ok"},
        {"English", english, L"Page|Clear frame", L"Clear frame"},
        {"Chinese", chinese, L"Qriginal Format", L"\u539F\u59CB\u683C\u5F0F"},
        {"Chinese", chinese, L"Picture", L"\u56FE\u7247"},
        // The studio takes a photo frame off; the page maker's source list clears a crop frame.
        {"Chinese", chinese, L"Clear frame", L"\u6E05\u9664\u76F8\u6846"},
        {"Chinese", chinese, L"Page|Clear frame", L"\u6E05\u9664\u88C1\u526A\u6846"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.table.Lookup(c.text), c.shown) << c.language << ": " << testing::PrintToString(std::wstring(c.text));
}

// The registry value is read by every program that starts meanwhile, so the tests store only
// choices that show English texts; Chinese is loaded straight from its file.
TEST(LanguageChoice, SelectStoresAndResolves)
{
    RegistryValueGuard guard(kStoredLanguage);
    const std::wstring before = GetLanguageName(true);
    CZVUILibApp& app = CZVUILibApp::GetInstance();

    SelectLanguage(L"English");
    ALT::TString<wchar_t, 0, 8> stored;
    EXPECT_TRUE(RegQueryString(kStoredLanguage, stored, nullptr));
    EXPECT_STREQ(stored.GetString(), L"English");
    EXPECT_STREQ(GetLanguageName(true), L"English");
    EXPECT_STREQ(GetLanguageName(false), L"English");
    EXPECT_STREQ(TranslateString(L"English Name"), L"English Name");

    // Chinese is loaded directly into the application's table, not selected, so the registry keeps
    // "English".
    ASSERT_TRUE(LoadLanguageFile((LanguageFolder() + L"Simplified Chinese.txt").c_str()));
    // TranslateString finds the key without letter case, and LookupLangString gives the same
    // result for the stored spelling.
    EXPECT_STREQ(TranslateString(L"english name"), L"\u82F1\u6587\u540D\u79F0");
    EXPECT_STREQ(LookupLangString(L"English Name"), L"\u82F1\u6587\u540D\u79F0");
    EXPECT_STREQ(TranslateString(L"English"), L"English");

    SelectLanguage(L"Auto");
    EXPECT_TRUE(RegQueryString(kStoredLanguage, stored, nullptr));
    EXPECT_STREQ(stored.GetString(), L"Auto");
    EXPECT_STREQ(GetLanguageName(true), L"Auto");
    // The choice stays "Auto", while the language in use is what the table resolves from the
    // system default LANGID.
    EXPECT_STREQ(GetLanguageName(false), app.m_langTable.ResolveAuto(GetSystemDefaultLangID()));

    // A choice with no file leaves the texts English.
    SelectLanguage(L"Klingon");
    // An unknown name is kept as the language in use, but the table is left with no pairs.
    EXPECT_STREQ(GetLanguageName(false), L"Klingon");
    EXPECT_EQ(app.m_langTable.m_translations.GetCount(), 0);

    // Start-up reads the stored choice.
    SelectLanguage(L"English");
    app.m_strLanguage = L"";
    AutoSelectLanguage();
    EXPECT_STREQ(GetLanguageName(false), L"English");

    SelectLanguage(before.c_str());
}

// Guards the four folder values in the registry and saves the application's cached folders so
// TearDown can restore both. It also records which default folders did not exist beforehand, so
// only folders made by the test are removed.
class UserFolders : public ::testing::Test {
protected:
    static const wchar_t* const kValues[KQ_FOLDER_COUNT];

    void SetUp() override
    {
        for (int i = 0; i < KQ_FOLDER_COUNT; ++i) {
            m_guards[i].reset(new RegistryValueGuard(kValues[i]));
            m_saved[i] = CZVUILibApp::GetInstance().m_folders[i];
        }
        // The default user-data folder is a subfolder of the Documents folder, and the other
        // defaults lie below it.
        m_userData = SpecialFolder(CSIDL_PERSONAL) + L"\\Lumivo";
        // Deepest last, so that the clean-up removes them deepest first.
        for (const wchar_t* tail : {L"", L"\\Wallpaper", L"\\Thumbnail", L"\\Lumivo", L"\\Lumivo\\Cache"})
            if (!IsDir(m_userData + tail))
                m_made.push_back(m_userData + tail);
    }
    void TearDown() override
    {
        for (int i = 0; i < KQ_FOLDER_COUNT; ++i)
            CZVUILibApp::GetInstance().m_folders[i] = m_saved[i];
        // Walking the list backwards removes children before parents, because RemoveDirectoryW
        // fails on a folder that is not empty.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            RemoveDirectoryW(it->c_str());
    }

    static std::wstring Folder(KQ_FOLDER_TYPE type, bool takeDefault)
    {
        wchar_t out[MAX_PATH] = L"untouched";
        GetKQFolder(out, type, takeDefault);
        return out;
    }

    std::unique_ptr<RegistryValueGuard> m_guards[KQ_FOLDER_COUNT];
    ALT::TString<wchar_t, 0, 8> m_saved[KQ_FOLDER_COUNT];
    std::wstring m_userData;
    std::vector<std::wstring> m_made;
    TempFolder m_temp;
};

// This array is indexed by KQ_FOLDER_TYPE, so its order must follow the enum: user data,
// wallpaper, thumbnail, cache.
const wchar_t* const UserFolders::kValues[KQ_FOLDER_COUNT] = {
    L"HKCU\\Software\\Lumivo\\UserDataFolder", L"HKCU\\Software\\Lumivo\\WallpaperFolder",
    L"HKCU\\Software\\Lumivo\\ThumbnailFolder", L"HKCU\\Software\\Lumivo\\LumivoCacheFolder"};

TEST_F(UserFolders, DefaultsAreMadeOnRequest)
{
    // Freeing the cached paths makes each request compute its default again and create the folder.
    for (auto& folder : CZVUILibApp::GetInstance().m_folders)
        folder.Free();
    const struct {
        KQ_FOLDER_TYPE type;
        const wchar_t* tail;
    } cases[] = {
        {KQ_FOLDER_USERDATA, L""},
        {KQ_FOLDER_WALLPAPER, L"\\Wallpaper"},
        {KQ_FOLDER_THUMBNAIL, L"\\Thumbnail"},
        {KQ_FOLDER_CACHE, L"\\Lumivo\\Cache"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Folder(c.type, false), m_userData + c.tail);
        EXPECT_TRUE(IsDir(m_userData + c.tail)) << c.tail;
    }
    // With four folder types, 4 is one past the last, and -1 is refused even when the default is
    // asked for.
    EXPECT_EQ(Folder(KQ_FOLDER_TYPE(4), false), L"");
    EXPECT_EQ(Folder(KQ_FOLDER_TYPE(-1), true), L"");
}

TEST_F(UserFolders, StoredSettingUntilTheDefaultIsAskedFor)
{
    const std::wstring stored = m_temp.At(L"stored thumbnails");
    ASSERT_TRUE(RegSetPath(kValues[KQ_FOLDER_THUMBNAIL], stored.c_str(), REG_SZ, DWORD(stored.size() + 1) * 2));
    const std::wstring tooLong = L"C:\\" + std::wstring(MAX_PATH, L'x');
    ASSERT_TRUE(RegSetPath(kValues[KQ_FOLDER_WALLPAPER], tooLong.c_str(), REG_SZ, DWORD(tooLong.size() + 1) * 2));
    // Reads the registry values into the application's cache so the settings just written take
    // effect.
    CZVUILibApp::GetInstance().ReadFolderSettings();

    EXPECT_EQ(Folder(KQ_FOLDER_THUMBNAIL, false), stored);
    EXPECT_FALSE(IsDir(stored)); // a stored folder is not made
    EXPECT_EQ(Folder(KQ_FOLDER_WALLPAPER, false), m_userData + L"\\Wallpaper");

    EXPECT_EQ(Folder(KQ_FOLDER_THUMBNAIL, true), m_userData + L"\\Thumbnail");
    EXPECT_TRUE(IsDir(m_userData + L"\\Thumbnail"));
    EXPECT_EQ(Folder(KQ_FOLDER_THUMBNAIL, false), m_userData + L"\\Thumbnail"); // for the rest of the run
}

TEST_F(UserFolders, SetStoresOrGoesBackToTheDefault)
{
    const std::wstring wallpaper = m_temp.At(L"walls\\mine");
    // Setting a folder stores it, creates it along with the intermediate "walls" folder, and
    // updates the cache.
    EXPECT_TRUE(SetKQFolder(wallpaper.c_str(), KQ_FOLDER_WALLPAPER));
    ALT::TString<wchar_t, 0, 8> value;
    EXPECT_TRUE(RegQueryString(kValues[KQ_FOLDER_WALLPAPER], value, nullptr));
    EXPECT_EQ(std::wstring(value.GetString()), wallpaper);
    EXPECT_TRUE(IsDir(wallpaper));
    EXPECT_EQ(Folder(KQ_FOLDER_WALLPAPER, false), wallpaper);

    ASSERT_TRUE(RegSetPath(kValues[KQ_FOLDER_CACHE], L"D:\\cache", REG_SZ, 18));
    // A null path deletes the stored value and returns the type to its default folder, which is
    // then created.
    EXPECT_TRUE(SetKQFolder(nullptr, KQ_FOLDER_CACHE));
    EXPECT_FALSE(RegQueryString(kValues[KQ_FOLDER_CACHE], value, nullptr));
    EXPECT_TRUE(IsDir(m_userData + L"\\Lumivo\\Cache"));
    EXPECT_EQ(Folder(KQ_FOLDER_CACHE, false), m_userData + L"\\Lumivo\\Cache");

    const std::wstring tooLong = L"C:\\" + std::wstring(MAX_PATH, L'x');
    // A path that is too long is refused, and the folder already in effect stays in use.
    EXPECT_FALSE(SetKQFolder(tooLong.c_str(), KQ_FOLDER_USERDATA));
    EXPECT_NE(Folder(KQ_FOLDER_USERDATA, false), L""); // the setting kept a usable folder
    EXPECT_FALSE(SetKQFolder(wallpaper.c_str(), KQ_FOLDER_TYPE(4)));
}

// Stands in for the shell's special-folder lookup by reporting failure with an empty path, so no
// default folder can be worked out.
BOOL WINAPI NoSystemFolder(HWND, LPWSTR path, int, BOOL)
{
    path[0] = 0;
    return FALSE;
}

TEST_F(UserFolders, WithoutTheSystemFoldersNoneIsMadeAtTheDriveRoot)
{
    wchar_t root[MAX_PATH] = {};
    // A leading backslash resolves against the current drive, which gives the folder a default
    // would create at the drive root. Recording whether it already existed lets the test remove
    // only what a run could have made.
    GetFullPathNameW(L"\\Lumivo", MAX_PATH, root, nullptr);
    const bool there = IsDir(root);
    for (auto& folder : CZVUILibApp::GetInstance().m_folders)
        folder.Free();
    const SpecialFolderLookup before = SetSpecialFolderLookup(NoSystemFolder);
    for (int type = 0; type < KQ_FOLDER_COUNT; ++type) {
        EXPECT_EQ(Folder(KQ_FOLDER_TYPE(type), false), L"") << type;
        EXPECT_EQ(Folder(KQ_FOLDER_TYPE(type), true), L"") << type;
    }
    EXPECT_FALSE(SetKQFolder(nullptr, KQ_FOLDER_WALLPAPER));
    EXPECT_STREQ(GetKQDataFolder(L"Frames").GetString(), L"");
    EXPECT_STREQ(GetKQResourceFolder(nullptr).GetString(), L"");
    SetSpecialFolderLookup(before);
    if (!there) {
        EXPECT_FALSE(IsDir(root)) << root;
        // The Thumbnail subfolder goes first, because a folder that still holds it cannot be
        // removed.
        RemoveDirectoryW((std::wstring(root) + L"\\Thumbnail").c_str());
        RemoveDirectoryW(root);
    }
    // With the system's folders back, the defaults are there again.
    EXPECT_EQ(Folder(KQ_FOLDER_USERDATA, false), m_userData);
}

TEST(DataFolder, BelowApplicationData)
{
    const std::wstring appData = SpecialFolder(CSIDL_APPDATA);
    // The data folder is the application-data folder plus the program's folder name, with any
    // given subpath appended after a backslash.
    EXPECT_EQ(std::wstring(GetKQDataFolder(nullptr).GetString()), appData + L"\\Lumivo");
    EXPECT_EQ(std::wstring(GetKQDataFolder(L"Frames\\Wood").GetString()), appData + L"\\Lumivo\\Frames\\Wood");
}

std::wstring TempName(const wchar_t* extension, const wchar_t* prefix)
{
    wchar_t out[MAX_PATH] = L"untouched";
    GetKQTempFileName(out, extension, prefix);
    return out;
}

// The name is the temp path + "_" + prefix + "_" + the thread id in hex + "_" + "." + extension.
// For example, thread 0x1A2C gives "_kqedit_1A2C_.png". A null prefix leaves "__", and a null
// extension leaves no dot.
TEST(TempFileNames, ThreadAndPrefix)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    wchar_t id[16] = {};
    swprintf(id, 16, L"%X", unsigned(GetCurrentThreadId()));
    const struct {
        const wchar_t* extension;
        const wchar_t* prefix;
        std::wstring expected;
    } cases[] = {
        {L"png", L"kqedit", std::wstring(temp) + L"_kqedit_" + id + L"_.png"},
        {nullptr, L"kqedit", std::wstring(temp) + L"_kqedit_" + id + L"_"},
        {L"jpg", nullptr, std::wstring(temp) + L"__" + id + L"_.jpg"},
    };
    for (const auto& c : cases) {
        const std::wstring name = TempName(c.extension, c.prefix);
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES); // not made
    }
    // The same thread always gets the same name, and another thread gets a different one, because
    // the name is built from the thread id.
    EXPECT_EQ(TempName(L"png", L"kqedit"), TempName(L"png", L"kqedit"));
    std::wstring other;
    std::thread([&] { other = TempName(L"png", L"kqedit"); }).join();
    EXPECT_NE(other, TempName(L"png", L"kqedit"));
}

TEST(NamedResources, CaseSensitiveTable)
{
    const struct {
        const char* name;
        UINT id;
    } cases[] = {
        {"Add64", 1049}, {"PNGLoading", 1031}, {"Select", 205}, {"Deselect", 1037}, {"Add", 270},
        {"Clear", 1040}, {"AlphaBG", 1055},  {"add", 0},       {"Add6", 0},       {"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetZVUILibRes(c.name), c.id) << (c.name ? c.name : "(null)");
}

} // namespace
