// The default-viewer test and registration, the viewer's stored settings, the question at start
// and the options' System page.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "BoxAnswer.h"
#include "DefaultViewer.h"
#include "DlgLumivoTools.h"
#include "EditorAppTestSupport.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "ScreenPicture.h"
#include "SheetOption.h"
#include "TestSupport.h"
#include "ViewerSettings.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::TempFolder;

const wchar_t kExtension[] = L"lumivotest";
const wchar_t kClassKey[] = L".lumivotest";
const wchar_t kChoiceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.lumivotest";

// Creates the key if it is missing and writes a REG_SZ value, where a null name writes the key's
// default value. The size counts the terminating null, so "abc" is written as (3 + 1) * 2 = 8
// bytes. A failed ASSERT here returns from this helper only, not from the calling test.
void SetDefault(HKEY root, const std::wstring& key, const wchar_t* name, const wchar_t* text)
{
    HKEY opened = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr), ERROR_SUCCESS);
    ::RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
    ::RegCloseKey(opened);
}

// An extension of our own, so that the user's associations stay as they are.
class ExtensionKeys {
public:
    // The constructor and destructor both clear, so every test using the keys starts and ends with
    // no association for the test extension, whatever an earlier failure left behind.
    ExtensionKeys() { Clear(); }
    ~ExtensionKeys() { Clear(); }
    // Clearing first means each case sees only the keys it names. A null argument leaves that key
    // absent instead of writing an empty value.
    void Set(const wchar_t* classId, const wchar_t* choice)
    {
        Clear();
        if (classId)
            SetDefault(HKEY_CLASSES_ROOT, kClassKey, nullptr, classId);
        if (choice)
            SetDefault(HKEY_CURRENT_USER, std::wstring(kChoiceKey) + L"\\UserChoice", L"ProgId", choice);
    }

private:
    // Deletes the tree and then the key under both roots, ignoring every return code, so clearing
    // keys that are not there does no harm.
    static void Clear()
    {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey);
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, kClassKey);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kChoiceKey);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kChoiceKey);
    }
};

TEST(DefaultViewer, ExtensionTable)
{
    ExtensionKeys keys;
    // classId is the default value of the extension's class key, and choice is the ProgId under
    // the per-user UserChoice key. The table shows the rule: the answer is true only when neither
    // key names another program, so either key naming OtherViewer gives false whatever the other
    // one says.
    const struct {
        const wchar_t* classId;
        const wchar_t* choice;
        bool associated;
    } cases[] = {
        {nullptr, nullptr, true},
        {L"OtherViewer.lumivotest", L"LumivoShows.lumivotest", false}, // the choice cannot outvote the extension's key
        {L"LumivoShows.lumivotest", nullptr, true},
        {L"LumivoShows.lumivotest", L"OtherViewer.lumivotest", false},
        {nullptr, L"LumivoShows.lumivotest", true},
        {nullptr, L"OtherViewer.lumivotest", false},
    };
    // Each case rewrites both keys through Set, so no value carries over from the previous row.
    for (const auto& c : cases) {
        keys.Set(c.classId, c.choice);
        // The streamed names identify the failing row, with "-" for a key that was left absent.
        EXPECT_EQ(IsExtensionAssociated(kExtension, kShowsAppName), c.associated)
            << (c.classId ? c.classId : L"-") << " " << (c.choice ? c.choice : L"-");
        // The list names the extension twice with a trailing separator, and it must give the same
        // answer as the single check.
        EXPECT_EQ(IsDefaultViewer(L"lumivotest;lumivotest;"), c.associated);
    }
}

// The registration's fixed machine-wide values, put back as they were.
struct RegistrationValues {
    // Both guards are constructed before the constructor body runs, so they record the values
    // before the body deletes them and can put them back on destruction.
    RegValueGuard description{HKEY_LOCAL_MACHINE, L"Software\\LumivoShows\\Capabilities", L"ApplicationDescription"};
    RegValueGuard registered{HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"LumivoShows"};
    RegistrationValues()
    {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\LumivoShows\\Capabilities", L"ApplicationDescription");
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"LumivoShows");
    }
};

// Wine has neither the installer nor the default-apps settings: the stand-in installer beside
// this program registers the browser, and the settings opener gives up without a window.
TEST(DefaultViewer, StandInInstallerMakesTheRegistrationCheckPass)
{
    // Deleting both values gives every registration test an unregistered starting state.
    RegistrationValues values;
    EXPECT_FALSE(IsRegisteredApplication(false));
    EXPECT_FALSE(OpenDefaultAppsSettings());

    // An empty folder has no installer, so the attempt still reports NoSettings and must leave
    // nothing registered.
    TempFolder empty;
    EXPECT_EQ(RegisterAsDefaultViewer(empty.Root().c_str()), RegisterResult::NoSettings);
    EXPECT_FALSE(IsRegisteredApplication(false)) << "registered without an installer";

    EXPECT_EQ(RegisterAsDefaultViewer(editorapp::TestProgramFolder().c_str()), RegisterResult::NoSettings);
    EXPECT_TRUE(IsRegisteredApplication(false));
    // Points the RegisteredApplications entry at another capabilities path, so the check must
    // compare the path and not only test that the value exists.
    SetDefault(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"LumivoShows", L"Software\\Other\\Capabilities");
    EXPECT_FALSE(IsRegisteredApplication(false)) << "an entry naming other capabilities";
}

// Make default where nothing can be opened tells the user so instead of doing nothing.
TEST(DefaultViewer, MakeDefaultWithoutSettingsShowsANote)
{
    RegistrationValues values;
    // m_nNotesShown counts notes shown, so one more note after the call proves the user was told
    // something.
    CLumivoShowsApp* app = GetLumivoShowsApp();
    const int notes = app->m_nNotesShown;
    app->MakeDefaultViewer();
    EXPECT_EQ(app->m_nNotesShown, notes + 1);
    // Closes the note so it does not stay open into later tests.
    CloseAllPopupWnd();
}

// No with the box cleared stores 0, and the next start does not ask.
TEST(DefaultViewer, NoWithTheBoxClearedIsNotAskedAgain)
{
    RegistrationValues values;
    CLumivoShowsApp* app = GetLumivoShowsApp();
    // Both the in-memory flag and the stored profile value are set to 1, so the first check is
    // certain to ask.
    app->m_bCheckDefaultOnStartup = true;
    app->WriteProfileInt(L"System", L"iCheckDefaultOnStartup", 1);

    g_answer = {IDNO, false, true};
    // A thread timer with no window posts WM_TIMER to this thread's queue, so the modal loop the
    // question runs in dispatches AnswerTimer every 50 ms.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AnswerTimer);
    app->CheckDefaultViewer();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_answer.answered) << "no question";
    EXPECT_FALSE(app->m_bCheckDefaultOnStartup);
    // The default of 7 tells a missing value apart from the stored 0 the answer must write.
    EXPECT_EQ(app->GetProfileInt(L"System", L"iCheckDefaultOnStartup", 7), 0u);

    // LoadSettings reloads the flag from the profile, so the second check is driven by the stored
    // 0 and not by the field the first check cleared.
    app->LoadSettings();
    g_answer = {IDNO, false, false};
    timer = ::SetTimer(nullptr, 0, 50, AnswerTimer);
    app->CheckDefaultViewer();
    // Pump, wait 120 ms (more than two 50 ms timer periods), then pump again, so a question that
    // did open would have been answered and counted.
    PumpPending();
    ::Sleep(120); // time itself: the answering timer's period passes, and no question is there
    PumpPending();
    ::KillTimer(nullptr, timer);
    EXPECT_FALSE(g_answer.answered) << "asked again";
    // Turns the flag back on so later tests start with the question enabled.
    app->m_bCheckDefaultOnStartup = true;
}

// A test-only key under HKEY_CURRENT_USER, deleted before and after each test that uses it.
const wchar_t kBrowseKey[] = L"Software\\Lumivo\\LumivoShowsTests\\Browse";

// The return code is ignored, and the starting value 0xDEAD lies outside the 0 to 100 volume range
// the tests expect.
DWORD ReadDword(const wchar_t* name)
{
    DWORD value = 0xDEAD, size = sizeof value;
    ::RegGetValueW(HKEY_CURRENT_USER, kBrowseKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// Creates the key if needed and writes a REG_DWORD, ignoring errors.
void PutDword(const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, kBrowseKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
}

// The stored DWORD must be cut to 0..100 when it is loaded: 150 becomes 100, and -5 stored as
// 4294967291 must load as 0, which requires the loader to read the value as signed.
TEST(ViewerSettings, VolumeIsCutToItsRange)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBrowseKey);
    const struct {
        DWORD stored;
        int volume;
    } cases[] = {{150, 100}, {static_cast<DWORD>(-5), 0}, {100, 100}, {0, 0}, {37, 37}};
    for (const auto& c : cases) {
        PutDword(L"iVolume", c.stored);
        // A fresh ViewerSettings in each pass keeps one case's volume from carrying into the next.
        // The music path names a file that does not exist, so music plays no part here.
        ViewerSettings settings;
        std::vector<std::wstring> music;
        LoadViewerSettings(settings, music, kBrowseKey, L"Z:\\no such tune.wma");
        EXPECT_EQ(settings.volume, c.volume) << static_cast<int>(c.stored);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBrowseKey);
}

TEST(ViewerSettings, FirstMusicDefaultsToTheDataTuneAndAShorterListLeavesNoStaleValue)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBrowseKey);
    TempFolder temp;
    const std::wstring tune = temp.At(L"Lilac.wma");
    ViewerSettings settings;
    std::vector<std::wstring> music;
    // While the tune file does not exist, loading must leave the music list empty instead of
    // storing the path.
    LoadViewerSettings(settings, music, kBrowseKey, tune.c_str());
    EXPECT_TRUE(music.empty()) << "a tune that is not there was stored";

    // Once the file exists, the same load must put the tune first in the list. The following
    // checks pin the other defaults of a fresh key.
    ASSERT_TRUE(TempFolder::Put(tune, "ASF"));
    LoadViewerSettings(settings, music, kBrowseKey, tune.c_str());
    EXPECT_EQ(music, std::vector<std::wstring>{tune});
    EXPECT_EQ(settings.playSpeedTime, 5);
    EXPECT_EQ(settings.volume, 50);
    EXPECT_TRUE(settings.folderThumb);
    EXPECT_EQ(settings.clrBackground, 0xFFFFFFFFu);

    settings.volume = 80;
    // The second save is shorter than the first, so the load must return only the new entry, and
    // BGMusic1 from the longer list must be gone from the registry.
    SaveViewerSettings(settings, {L"a.mp3", L"b.mp3", L"c.mp3"}, kBrowseKey);
    SaveViewerSettings(settings, {L"d.mp3"}, kBrowseKey);
    // The list now has a stored entry, so the tune, which now exists, is not put back by this
    // load.
    LoadViewerSettings(settings, music, kBrowseKey, tune.c_str());
    EXPECT_EQ(music, std::vector<std::wstring>{L"d.mp3"});
    EXPECT_EQ(ReadDword(L"iVolume"), 80u);
    EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, kBrowseKey, L"BGMusic1", RRF_RT_ANY, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBrowseKey);
}

// The System page inside the real sheet: Default puts both folders back, and clearing the cache
// leaves the user's own picture in a folder they chose.
CSheetOption* g_sheet;
// The timer callback gets no context pointer, so it shares the sheet and its readings with the
// test through these globals.
std::wstring g_wallpaperShown, g_thumbnailShown, g_wallpaperAfter, g_thumbnailAfter;
std::wstring g_thumbnails;
bool g_pictureKept, g_cacheGone, g_folderKept;

std::wstring EditText(CWnd& edit)
{
    CString text;
    edit.GetWindowText(text);
    return text.GetString();
}

// Runs on each timer tick inside the sheet's modal loop and returns early until the System page
// and its edit exist. It then kills its own timer so the steps run exactly once.
void CALLBACK DrivePage(HWND, UINT, UINT_PTR id, DWORD)
{
    CPageSystem& page = g_sheet->m_pageSystem;
    if (!page.GetSafeHwnd() || !page.m_editWallpaper.GetSafeHwnd())
        return;
    ::KillTimer(nullptr, id);
    g_wallpaperShown = EditText(page.m_editWallpaper);
    g_thumbnailShown = EditText(page.m_editThumbnail);
    // Sending BN_CLICKED runs the page's handler just as a real click would.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CLEAR_CACHE, BN_CLICKED), 0);
    // Both files carry the same trailer, and the test expects only the file with the
    // 32-hex-character name to be removed, leaving the user's picture and the folder in place.
    g_pictureKept = ::GetFileAttributesW((g_thumbnails + L"\\holiday.jpg").c_str()) != INVALID_FILE_ATTRIBUTES;
    g_cacheGone = ::GetFileAttributesW((g_thumbnails + L"\\0123456789abcdef0123456789abcdef..webp").c_str()) == INVALID_FILE_ATTRIBUTES;
    g_folderKept = ::GetFileAttributesW(g_thumbnails.c_str()) != INVALID_FILE_ATTRIBUTES;
    // Reads the edits again after Default, so the test can compare them with the default folders
    // and check that the stored choices were dropped.
    page.RestoreDefaults();
    g_wallpaperAfter = EditText(page.m_editWallpaper);
    g_thumbnailAfter = EditText(page.m_editThumbnail);
    // Posted, not sent, so this callback returns before the modal loop handles the cancel and ends
    // DoModal.
    g_sheet->PostMessage(WM_COMMAND, IDCANCEL);
}

TEST(SystemPage, DefaultResetsBothFoldersAndClearingTheCacheKeepsTheUsersPicture)
{
    RegValueGuard wallpaperValue{HKEY_CURRENT_USER, L"Software\\Lumivo", L"WallpaperFolder"};
    RegValueGuard thumbnailValue{HKEY_CURRENT_USER, L"Software\\Lumivo", L"ThumbnailFolder"};
    TempFolder temp;
    const std::wstring wallpapers = temp.At(L"walls");
    g_thumbnails = temp.At(L"thumbs");
    ASSERT_TRUE(::CreateDirectoryW(wallpapers.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(g_thumbnails.c_str(), nullptr));
    ASSERT_TRUE(SetKQFolder(wallpapers.c_str(), KQ_FOLDER_WALLPAPER));
    ASSERT_TRUE(SetKQFolder(g_thumbnails.c_str(), KQ_FOLDER_THUMBNAIL));
    // A 32-byte trailer of zeros with 32 at offset 20 and the tag KQTB at offsets 24 to 27. It is
    // appended to both files, so the files differ only in their leading bytes and their names.
    std::string trailer(32, '\0');
    trailer[20] = 32;
    memcpy(&trailer[24], "KQTB", 4);
    ASSERT_TRUE(TempFolder::Put(g_thumbnails + L"\\holiday.jpg", "\xFF\xD8\xFF\xE0" + trailer));
    ASSERT_TRUE(TempFolder::Put(g_thumbnails + L"\\0123456789abcdef0123456789abcdef..webp", "RIFF" + trailer));

    // The third argument selects page index 1, the page DriveBrowsePage also shows as the System
    // page.
    CSheetOption sheet(L"Option", nullptr, 1);
    g_sheet = &sheet;
    // The timer is armed before DoModal because DoModal blocks until DrivePage posts the cancel.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DrivePage);
    sheet.DoModal();
    ::KillTimer(nullptr, timer);
    g_sheet = nullptr;

    EXPECT_EQ(g_wallpaperShown, wallpapers);
    EXPECT_EQ(g_thumbnailShown, g_thumbnails);
    EXPECT_TRUE(g_pictureKept);
    EXPECT_TRUE(g_cacheGone);
    EXPECT_TRUE(g_folderKept);
    wchar_t folder[MAX_PATH] = {};
    // Passing true asks for the default folder and false for the stored one. After Default, the
    // edits must show the defaults and the stored folders must no longer be the ones this test
    // chose.
    GetKQFolder(folder, KQ_FOLDER_WALLPAPER, true);
    EXPECT_EQ(g_wallpaperAfter, folder);
    GetKQFolder(folder, KQ_FOLDER_WALLPAPER, false);
    EXPECT_NE(std::wstring(folder), wallpapers) << "the stored folder stayed";
    GetKQFolder(folder, KQ_FOLDER_THUMBNAIL, true);
    EXPECT_EQ(g_thumbnailAfter, folder);
    GetKQFolder(folder, KQ_FOLDER_THUMBNAIL, false);
    EXPECT_NE(std::wstring(folder), g_thumbnails) << "the stored folder stayed";
    SetKQFolder(nullptr, KQ_FOLDER_WALLPAPER);
    SetKQFolder(nullptr, KQ_FOLDER_THUMBNAIL);
}


// The Browse page inside the real sheet, driven from a timer in its modal loop: the interval's
// range and buttons, Clear then Apply, and Default.
struct BrowsePageSeen {
    // Each field starts opposite to the result the test expects, so a callback that never reached
    // a step fails that step's check.
    bool zeroRead = true, overRead = true, maxRead = false;
    int afterDown = 0, afterUp = 0;
    std::vector<std::wstring> musicAfterClear;
    bool clearedValueGone = false;
    int volumeAfterDefault = 0, intervalAfterDefault = 0;
    std::vector<std::wstring> musicAfterDefault;
    std::wstring volumeText;
    bool done = false;
};
BrowsePageSeen g_browse;

// Writes the text, arms an answering timer for any box that validation shows, and returns whether
// UpdateData(TRUE) accepted the edit. The test expects 0 and 1001 to be refused and 1000 to be
// taken.
bool ReadsInterval(CPagePicViewOption& page, const wchar_t* text)
{
    page.SetDlgItemText(IDC_SPEED_EDIT, text);
    g_answer = {IDOK, false, false};
    const UINT_PTR answer = ::SetTimer(nullptr, 0, 30, AnswerTimer);
    const bool read = page.UpdateData(TRUE) != FALSE;
    ::KillTimer(nullptr, answer);
    return read;
}

// done is set as the timer is killed, and the test asserts on it to know the callback ran.
void CALLBACK DriveBrowsePage(HWND, UINT, UINT_PTR id, DWORD)
{
    CPagePicViewOption& page = g_sheet->m_pagePicView;
    if (!page.GetSafeHwnd() || g_browse.done)
        return;
    ::KillTimer(nullptr, id);
    g_browse.done = true;
    // Forces a full repaint before each picture so the saved images show painted controls. The
    // sheet returns to page 0 before driving the Browse page.
    g_sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowPicture(g_sheet->GetSafeHwnd(), OutFolder(L"options") + L"\\browse.png");
    g_sheet->SetActivePage(1);
    g_sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowPicture(g_sheet->GetSafeHwnd(), OutFolder(L"options") + L"\\system.png");
    g_sheet->SetActivePage(0);
    CString volume;
    page.GetDlgItemText(IDC_VOLUME_TEXT, volume);
    g_browse.volumeText = volume.GetString();
    g_browse.zeroRead = ReadsInterval(page, L"0");
    g_browse.overRead = ReadsInterval(page, L"1001");
    g_browse.maxRead = ReadsInterval(page, L"1000");
    // After the accepted read the edit holds 1000, so the up button must stop there and not go to
    // 1001.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPEED_UP, BN_CLICKED), 0);
    g_browse.afterUp = static_cast<int>(page.GetDlgItemInt(IDC_SPEED_EDIT));
    // From 2, three presses of the down button must stop at 1: 2 to 1, then 1 and 1.
    page.SetDlgItemText(IDC_SPEED_EDIT, L"2");
    for (int i = 0; i < 3; ++i)
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPEED_DOWN, BN_CLICKED), 0);
    g_browse.afterDown = static_cast<int>(page.GetDlgItemInt(IDC_SPEED_EDIT));

    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MUSIC_CLEAR, BN_CLICKED), 0);
    // Apply must empty the app's music list and remove BGMusic0 from the registry.
    g_sheet->SendMessage(WM_COMMAND, ID_APPLY_NOW);
    g_browse.musicAfterClear = GetLumivoShowsApp()->m_backgroundMusic;
    g_browse.clearedValueGone = ::RegGetValueW(HKEY_CURRENT_USER, kBrowseKey, L"BGMusic0", RRF_RT_ANY, nullptr, nullptr, nullptr) ==
                                ERROR_FILE_NOT_FOUND;

    // SetPos alone sends no notification, so a WM_HSCROLL with TB_THUMBPOSITION makes the page
    // react as if the thumb had been dragged to 90.
    page.m_sliderVolume.SetPos(90);
    page.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 90), reinterpret_cast<LPARAM>(page.m_sliderVolume.GetSafeHwnd()));
    // IDYES answers the confirmation that Default asks. Afterwards volume, interval and music must
    // be back to their defaults.
    g_answer = {IDYES, false, false};
    const UINT_PTR answer = ::SetTimer(nullptr, 0, 30, AnswerTimer);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT, BN_CLICKED), 0);
    ::KillTimer(nullptr, answer);
    g_browse.volumeAfterDefault = page.m_sliderVolume.GetPos();
    g_browse.intervalAfterDefault = static_cast<int>(page.GetDlgItemInt(IDC_SPEED_EDIT));
    g_browse.musicAfterDefault = GetLumivoShowsApp()->m_backgroundMusic;
    g_sheet->PostMessage(WM_COMMAND, IDCANCEL);
}

// The sheet's own buttons come from the system in its language: they read in the program's.
std::vector<std::wstring> g_sheetButtons;

void CALLBACK ReadSheetButtons(HWND, UINT, UINT_PTR id, DWORD)
{
    // Waits until the sheet is visible before reading the button texts.
    if (!g_sheet->GetSafeHwnd() || !g_sheet->IsWindowVisible())
        return;
    ::KillTimer(nullptr, id);
    for (int button : {IDOK, IDCANCEL, int(ID_APPLY_NOW)}) {
        CString text;
        // A missing button still adds an empty string, so the list always has three entries in the
        // order IDOK, IDCANCEL, Apply.
        if (CWnd* control = g_sheet->GetDlgItem(button))
            control->GetWindowText(text);
        g_sheetButtons.push_back(text.GetString());
    }
    g_sheet->PostMessage(WM_COMMAND, IDCANCEL);
}

TEST(OptionSheet, ItsOwnButtonsReadInTheProgramsLanguage)
{
    // The guard restores the stored language value when the test ends.
    RegValueGuard language{HKEY_CURRENT_USER, L"Software\\Lumivo", L"Language"};
    SelectLanguage(L"Simplified Chinese");
    g_sheetButtons.clear();
    {
        CSheetOption sheet(TranslateString(L"Option"));
        g_sheet = &sheet;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadSheetButtons);
        sheet.DoModal();
        ::KillTimer(nullptr, timer);
        g_sheet = nullptr;
    }
    // Switches back to English before the check, so later tests run in English even if this check
    // fails.
    SelectLanguage(L"English");
    EXPECT_EQ(g_sheetButtons, (std::vector<std::wstring>{L"\u786e\u5b9a", L"\u53d6\u6d88", L"\u5e94\u7528"}));
}

TEST(BrowsePage, IntervalRangeClearThenApplyAndDefault)
{
    CLumivoShowsApp* app = GetLumivoShowsApp();
    TempFolder temp;
    // The page stores under the program's profile, which the start-up names.
    ASSERT_TRUE(app->Prepare((L"\"" + temp.Root() + L"\"").c_str()));
    // The app's settings and music are saved here and put back at the end, since the page changes
    // them.
    const ViewerSettings saved = app->m_viewerSettings;
    const std::vector<std::wstring> savedMusic = app->m_backgroundMusic;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBrowseKey);
    app->m_viewerSettings = ViewerSettings();
    app->m_viewerSettings.playMusic = true;
    // Two entries, so Clear has something to empty and Default must shrink the list to the single
    // default tune.
    app->m_backgroundMusic = {DefaultMusicPath(), L"C:\\tunes\\two.wma"};
    g_browse = BrowsePageSeen();

    CSheetOption sheet(L"Option");
    g_sheet = &sheet;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveBrowsePage);
    sheet.DoModal();
    ::KillTimer(nullptr, timer);
    g_sheet = nullptr;

    ASSERT_TRUE(g_browse.done);
    EXPECT_EQ(L"50%", g_browse.volumeText);
    EXPECT_FALSE(g_browse.zeroRead) << "0 seconds was taken";
    EXPECT_FALSE(g_browse.overRead) << "1001 seconds was taken";
    EXPECT_TRUE(g_browse.maxRead);
    EXPECT_EQ(1000, g_browse.afterUp) << "the up button went past what the page accepts";
    EXPECT_EQ(1, g_browse.afterDown);
    EXPECT_TRUE(g_browse.musicAfterClear.empty());
    EXPECT_TRUE(g_browse.clearedValueGone);
    EXPECT_EQ(50, g_browse.volumeAfterDefault);
    EXPECT_EQ(5, g_browse.intervalAfterDefault);
    const std::wstring tune = DefaultMusicPath();
    const bool tuneThere = ::GetFileAttributesW(tune.c_str()) != INVALID_FILE_ATTRIBUTES;
    // Default keeps the default tune only if the file exists on this machine, so the expected list
    // depends on that.
    EXPECT_EQ(tuneThere ? std::vector<std::wstring>{tune} : std::vector<std::wstring>{}, g_browse.musicAfterDefault);
    // The volume is read from the registry without pressing Apply, so Default must write it at
    // once.
    EXPECT_EQ(50u, ReadDword(L"iVolume")) << "Default saves at once";

    app->m_viewerSettings = saved;
    app->m_backgroundMusic = savedMusic;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBrowseKey);
}

// The about box and the editor's install note, as they open: caption and texts.
struct DialogSeen {
    // Holds what ReadAndCloseDialog reads from the first visible dialog it finds.
    std::wstring caption, text, ok, link;
};
DialogSeen g_seen;
// Set for each case before its dialog opens. A link id of 0 means the dialog has no link to read.
int g_textId, g_linkId;

// #32770 is the standard dialog window class. Returning FALSE stops the enumeration at the first
// visible dialog and leaves its handle in lParam.
BOOL CALLBACK FindVisibleDialog(HWND hwnd, LPARAM lParam)
{
    wchar_t cls[32] = {};
    ::GetClassNameW(hwnd, cls, 32);
    if (::IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Reads at most 127 characters, so longer texts come back cut short.
std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[128] = {};
    ::GetDlgItemTextW(dialog, id, text, 128);
    return text;
}

// Searches this thread's windows on each tick until a dialog is visible, reads it once, then posts
// IDCANCEL to close it.
void CALLBACK ReadAndCloseDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    ::KillTimer(nullptr, id);
    wchar_t caption[64] = {};
    ::GetWindowTextW(dialog, caption, 64);
    // The ok field reads the IDOK button, whose expected text differs per dialog.
    g_seen = {caption, ItemText(dialog, g_textId), ItemText(dialog, IDOK), g_linkId ? ItemText(dialog, g_linkId) : L""};
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(ShowsDialogs, AboutAndInstallNoteShowTheirTexts)
{
    CLumivoShowsApp* app = GetLumivoShowsApp();
    // open blocks in the dialog's modal loop until the posted cancel closes it.
    const struct {
        const char* name;
        std::function<void()> open;
        int textId, linkId;
        DialogSeen expected;
    } cases[] = {
        // About shows the home page's address whole, for a machine where no program opens links.
        {"about", [&] { app->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr); }, IDC_ABOUT_TEXT, IDC_ABOUT_LINK,
         {L"About", L"Lumivo Shows Version 1.4.6", L"OK", GetShowsLink(ShowsLink::HomePage).GetString()}},
        {"install", [] { EXPECT_EQ(ShowInstallToolsDialog(), 0); }, IDC_TOOLS_TEXT, 0,
         {L"Please install", L"Lumivo Tools", L"Download", L""}},
    };
    for (const auto& c : cases) {
        g_seen = {};
        g_textId = c.textId;
        g_linkId = c.linkId;
        // The timer is armed before open because open does not return while the dialog is showing.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadAndCloseDialog);
        c.open();
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(g_seen.caption, c.expected.caption) << c.name;
        EXPECT_EQ(g_seen.text, c.expected.text) << c.name;
        EXPECT_EQ(g_seen.ok, c.expected.ok) << c.name;
        EXPECT_EQ(g_seen.link, c.expected.link) << c.name;
    }
}

} // namespace
