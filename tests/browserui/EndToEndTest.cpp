// The real program on a copy of the sample pictures: it starts on the folder, shows it in its
// frame, and a close ends it with code 0 after writing its settings.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include "CxImage.h"
#include "EditorAppTestSupport.h"
#include "ProgramDriver.h"
#include "TestSupport.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::ChildProcess;
using testsupport::SaveScreen;
using testsupport::TempFolder;

const wchar_t kShowsKey[] = L"Software\\Lumivo\\LumivoShows";
const wchar_t kShowsSystemKey[] = L"Software\\Lumivo\\LumivoShows\\System";

std::wstring ReadShowsText(const wchar_t* name)
{
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof text;
    if (::RegGetValueW(HKEY_CURRENT_USER, kShowsKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::wstring();
    return text;
}

bool HasShowsValue(const wchar_t* name)
{
    return ::RegGetValueW(HKEY_CURRENT_USER, kShowsKey, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The list's cells, left to right along its first row: the middle of the first one's thumbnail
// and the step to the next.
const int kFirstCellX = 70, kCellY = 58, kCellStep = 153;

// Whether the list shows a thumbnail around the point: most of the box there differs from the
// list's empty background, read near its bottom right corner. An entry whose thumbnail is still
// being read shows none.
bool ThumbnailShown(HWND list, int x, int y)
{
    const testsupport::Pixels shown = testsupport::ReadClientArea(list);
    if (shown.width < x + 60 || shown.height < y + 60)
        return false;
    const COLORREF empty = shown.Colour(shown.width - 30, shown.height - 30);
    const auto distinct = [&](COLORREF c) {
        return abs(GetRValue(c) - GetRValue(empty)) + abs(GetGValue(c) - GetGValue(empty)) + abs(GetBValue(c) - GetBValue(empty)) > 60;
    };
    int differing = 0, all = 0;
    for (int py = y - 30; py <= y + 30; py += 3)
        for (int px = x - 40; px <= x + 40; px += 4, ++all)
            differing += distinct(shown.Colour(px, py)) ? 1 : 0;
    return differing * 3 > all;
}

// The process's menus that show: a pop-up menu and each sub-menu opened from it are windows of
// the framework's menu class.
int ShownMenus(DWORD process)
{
    int shown = 0;
    testsupport::FirstWindowOf(process, [&](HWND, const wchar_t* cls) {
        shown += wcsncmp(cls, L"AppFrame:20800:", 15) == 0 ? 1 : 0;
        return false;
    });
    return shown;
}

TEST(ShowsProgram, StartsOnAFolderAndWritesItsSettingsOnClose)
{
    RegValueGuard values[] = {{HKEY_CURRENT_USER, kShowsKey, L"LastViewPath"},
                              {HKEY_CURRENT_USER, kShowsKey, L"MainFrameWidth"},
                              {HKEY_CURRENT_USER, kShowsKey, L"MainFrameHeight"},
                              {HKEY_CURRENT_USER, kShowsKey, L"ShowMax"}};
    // The question at start is modal: it is switched off as the user would after the first start.
    RegValueGuard askValue(HKEY_CURRENT_USER, kShowsSystemKey, L"iCheckDefaultOnStartup");
    const DWORD never = 0;
    ASSERT_TRUE(askValue.Set(REG_DWORD, &never, sizeof never));
    for (const wchar_t* name : {L"MainFrameWidth", L"MainFrameHeight"})
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kShowsKey, name);
    // The folder the user browsed last time: a window sent to another folder leaves it.
    TempFolder browsed;
    const std::wstring lastBrowsed = browsed.Root();
    ASSERT_TRUE(values[0].Set(REG_SZ, lastBrowsed.c_str(), DWORD((lastBrowsed.size() + 1) * sizeof(wchar_t))));
    TempFolder temp;
    const std::wstring samples = testsupport::BinDir() + L"\\Data\\Sample\\";
    int copied = 0;
    for (const wchar_t* name : {L"Lakeside.jpg", L"Flowers.webp", L"Effect.webp", L"Badge.png"})
        copied += ::CopyFileW((samples + name).c_str(), temp.At(name).c_str(), FALSE) ? 1 : 0;
    ASSERT_EQ(copied, 4);

    ChildProcess shows;
    ASSERT_TRUE(shows.Start(testsupport::BinDir() + L"\\LumivoShows.exe", L"\"" + temp.Root() + L"\""));
    const HWND frame = shows.WaitForWindow(L"LumivoMainFrame", 60000);
    ASSERT_NE(frame, nullptr);
    wchar_t title[64] = {};
    ::GetWindowTextW(frame, title, 64);
    EXPECT_STREQ(title, L"Lumivo Shows 1.4.6");
    // Pictures of the frame with its thumbnails, its options, its about box and its main menu
    // open, each once it had time to settle; nothing is measured on them.
    std::wstring shots = testsupport::BinDir();
    shots = shots.substr(0, shots.find_last_of(L'\\')) + L"\\out\\e2e"; // build\out\e2e
    ::SHCreateDirectoryExW(nullptr, shots.c_str(), nullptr);
    const HWND list = ::GetDlgItem(frame, 0xE900); // the frame's view
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(testsupport::WaitFor([&] {
        for (int cell = 0; cell < 4; ++cell)
            if (!ThumbnailShown(list, kFirstCellX + cell * kCellStep, kCellY))
                return false;
        return true;
    })) << "the folder's four thumbnails show";
    testsupport::PaintNow(frame);
    SaveScreen(shots + L"\\shows.png");
    // The options and the about box, each closed by its Cancel once pictured.
    const struct {
        UINT command;
        const wchar_t* title;
        const wchar_t* shot;
    } dialogs[] = {{32875, L"Option", L"\\shows-options.png"}, {0xE140, L"About", L"\\shows-about.png"}};
    for (const auto& d : dialogs) {
        ::PostMessageW(frame, WM_COMMAND, d.command, 0);
        HWND dialog = nullptr;
        EXPECT_TRUE(testsupport::WaitFor([&] { return (dialog = ::FindWindowW(L"#32770", d.title)) != nullptr; })) << d.title;
        if (!dialog)
            continue;
        testsupport::PaintNow(dialog);
        SaveScreen(shots + d.shot);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !::IsWindow(dialog); })) << d.title << " closes with Cancel";
    }
    ::PostMessageW(frame, WM_COMMAND, 32922, 0); // the Menu caption button
    EXPECT_TRUE(testsupport::WaitFor([&] { return ShownMenus(shows.Id()) > 0; })) << "the main menu opens";
    testsupport::PaintNow(frame);
    SaveScreen(shots + L"\\shows-menu.png");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(shows.WaitForExit(60000), 0);
    EXPECT_EQ(ReadShowsText(L"LastViewPath"), lastBrowsed);
    EXPECT_TRUE(HasShowsValue(L"MainFrameWidth"));
    EXPECT_TRUE(HasShowsValue(L"MainFrameHeight"));
}

COLORREF ScreenPixel(POINT at)
{
    HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, at.x, at.y);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

void PressKey(BYTE key)
{
    ::keybd_event(key, 0, 0, 0);
    ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

// The hovered picture shows its two buttons and the list's menu its sub-menus (pictured); Edit
// starts the real editor on the picture, and once the editor closes the browser reads the
// picture again: it was changed meanwhile, and its thumbnail shows the change.
TEST(ShowsProgram, EditHandsThePictureToTheEditorAndReadsItAgainWhenItCloses)
{
    // The pointer goes back where it was: the tests after this one hover nothing by chance.
    struct CursorGuard {
        POINT at = {0, 0};
        CursorGuard() { ::GetCursorPos(&at); }
        ~CursorGuard() { ::SetCursorPos(at.x, at.y); }
    } cursor;
    RegValueGuard values[] = {{HKEY_CURRENT_USER, kShowsKey, L"LastViewPath"},
                              {HKEY_CURRENT_USER, kShowsKey, L"MainFrameWidth"},
                              {HKEY_CURRENT_USER, kShowsKey, L"MainFrameHeight"},
                              {HKEY_CURRENT_USER, kShowsKey, L"ShowMax"}};
    RegValueGuard askValue(HKEY_CURRENT_USER, kShowsSystemKey, L"iCheckDefaultOnStartup");
    const DWORD never = 0;
    ASSERT_TRUE(askValue.Set(REG_DWORD, &never, sizeof never));
    TempFolder temp;
    const std::wstring picture = temp.At(L"Lakeside.jpg");
    ASSERT_TRUE(::CopyFileW((testsupport::BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str(), picture.c_str(), FALSE));
    std::wstring shots = testsupport::BinDir();
    shots = shots.substr(0, shots.find_last_of(L'\\')) + L"\\out\\e2e";
    ::SHCreateDirectoryExW(nullptr, shots.c_str(), nullptr);

    ChildProcess shows;
    ASSERT_TRUE(shows.Start(testsupport::BinDir() + L"\\LumivoShows.exe", L"\"" + temp.Root() + L"\""));
    const HWND frame = shows.WaitForWindow(L"LumivoMainFrame", 60000);
    ASSERT_NE(frame, nullptr);
    DWORD showsProcess = 0;
    ::GetWindowThreadProcessId(frame, &showsProcess);
    const HWND list = ::GetDlgItem(frame, 0xE900); // the frame's view
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testsupport::WaitFor([&] { return ThumbnailShown(list, kFirstCellX, kCellY); })) << "the folder is listed";

    // The pointer over the middle of the first cell, as the user moves it there.
    POINT onItem = {70, 60};
    ::ClientToScreen(list, &onItem);
    ::SetCursorPos(onItem.x, onItem.y);
    POINT client = {70, 60};
    const testsupport::Pixels plain = testsupport::ReadClientArea(list);
    ::PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    EXPECT_TRUE(testsupport::WaitForRedrawn(list, plain)) << "the hovered picture shows its buttons";
    // Selected, the picture is the menu's current item.
    const testsupport::Pixels hovered = testsupport::ReadClientArea(list);
    ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    ::PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_TRUE(testsupport::WaitForRedrawn(list, hovered)) << "the click selects the picture";
    // The tip comes up when the pointer's own move reaches the list after the click, which a
    // loaded machine may order before it: the picture waits for it a while, and nothing is
    // measured on it.
    testsupport::WaitFor([&] {
        return testsupport::FirstWindowOf(showsProcess, [](HWND, const wchar_t* cls) { return wcscmp(cls, L"tooltips_class32") == 0; });
    }, 5000);
    testsupport::PaintNow(list);
    SaveScreen(shots + L"\\list-buttons.png");
    // The keys go to the menu once it shows; before, the list would take them.
    ::PostMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(onItem.x, onItem.y));
    ASSERT_TRUE(testsupport::WaitFor([&] { return ShownMenus(showsProcess) == 1; })) << "the list's menu opens";
    // The Process sub-menu opened as well, for the picture: the menu starts on its first item,
    // and stays there while the pointer rests on it; two steps down, over the separator, reach
    // Process.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RIGHT);
    EXPECT_TRUE(testsupport::WaitFor([&] { return ShownMenus(showsProcess) == 2; })) << "the Process sub-menu opens";
    testsupport::PaintNow(frame);
    SaveScreen(shots + L"\\list-menu.png");
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(testsupport::WaitFor([&] { return ShownMenus(showsProcess) == 0; })) << "Esc twice closes the menus";
    testsupport::PaintNow(list);
    const COLORREF before = ScreenPixel(onItem);

    // The move and the command go to the list in this order, and it handles them so.
    ::SetCursorPos(onItem.x, onItem.y);
    ::PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    ::PostMessageW(list, WM_COMMAND, 33407, 0); // Process > Edit
    const HWND editor = testsupport::WaitForOtherProgramsWindow(L"Lakeside", showsProcess, 60000);
    ASSERT_NE(editor, nullptr) << "no editor on the picture";
    testsupport::PaintNow(editor);
    SaveScreen(shots + L"\\list-editor.png");
    // The picture changes while the editor has it: a red one of another size.
    CxImage red;
    ASSERT_TRUE(red.Create(200, 150, 24, CXIMAGE_FORMAT_JPG));
    for (long y = 0; y < 150; ++y)
        for (long x = 0; x < 200; ++x)
            red.SetPixelColor(x, y, RGBQUAD{0, 0, 230, 0});
    ASSERT_TRUE(red.Save(picture.c_str(), CXIMAGE_FORMAT_JPG));
    ::PostMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !::IsWindow(editor); })) << "the editor closes";
    // The browser reads the picture again: its thumbnail turns red.
    COLORREF after = before;
    const auto turnedRed = [&] {
        after = ScreenPixel(onItem);
        return GetRValue(after) > 150 && GetGValue(after) < 90 && GetBValue(after) < 90;
    };
    EXPECT_TRUE(testsupport::WaitFor(turnedRed)) << std::hex << before << " " << after;
    SaveScreen(shots + L"\\list-reread.png");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(shows.WaitForExit(60000), 0);
}

// A picture named at the start opens in the viewer, and the start's checks still run: the
// default-viewer question comes up as after a start on a folder.
TEST(ShowsProgram, APictureStartStillAsksAboutTheDefaultViewer)
{
    RegValueGuard askValue(HKEY_CURRENT_USER, kShowsSystemKey, L"iCheckDefaultOnStartup");
    const DWORD ask = 1;
    ASSERT_TRUE(askValue.Set(REG_DWORD, &ask, sizeof ask));
    TempFolder temp;
    const std::wstring samples = testsupport::BinDir() + L"\\Data\\Sample\\";
    ASSERT_TRUE(::CopyFileW((samples + L"Lakeside.jpg").c_str(), temp.At(L"Lakeside.jpg").c_str(), FALSE));
    ChildProcess shows;
    ASSERT_TRUE(shows.Start(testsupport::BinDir() + L"\\LumivoShows.exe", L"\"" + temp.At(L"Lakeside.jpg") + L"\""));
    const HWND question = testsupport::WaitForOtherProgramsWindow(L"isn't the default viewer", 0, 30000);
    EXPECT_NE(question, nullptr) << "the start's checks were skipped";
    if (question)
        ::PostMessageW(question, WM_COMMAND, IDNO, 0);
}

} // namespace
