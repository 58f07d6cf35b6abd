// The real program started on a picture: the viewer shows it with the main frame hidden, the
// arrow keys move on, and leaving the viewer ends the program; coming back from the editor the
// viewer handed its picture to, the viewer takes the keys and the first click.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "EditorAppTestSupport.h"
#include "ProgramDriver.h"
#include "ScreenPicture.h"
#include "LumivoShowsIds.h"
#include "TestSupport.h"
#include "ViewerIds.h"
#include "WindowOrder.h"
#include "ZVImage.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::ChildProcess;
using testsupport::TempFolder;

const wchar_t kShowsProfile[] = L"Software\\Lumivo\\LumivoShows";

std::wstring Caption(HWND hwnd)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(hwnd, text, 1024);
    return text;
}

bool WaitForCaption(HWND hwnd, const wchar_t* part, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (Caption(hwnd).find(part) == std::wstring::npos) {
        if (::GetTickCount() - start > milliseconds)
            return false;
        ::Sleep(50);
    }
    return true;
}

// Whether the view's strip marks the shown picture as its current cell: a frame of the strip's
// orange round it, found as a column of that orange.
bool StripMarksTheShownPicture(HWND view)
{
    const testsupport::Pixels shown = testsupport::ReadClientArea(view);
    for (int x = 0; x < shown.width; ++x)
        for (int y = 0, run = 0; y < shown.height; ++y)
            if ((run = shown.Colour(x, y) == RGB(255, 128, 0) ? run + 1 : 0) >= 20)
                return true;
    return false;
}

TEST(ShowsViewer, StartsOnAPictureAndLeavingTheViewerEndsTheProgram)
{
    RegValueGuard values[] = {{HKEY_CURRENT_USER, kShowsProfile, L"LastViewPath"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"MainFrameWidth"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"MainFrameHeight"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"ShowMax"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"ShowMaxFullPic"}};
    TempFolder temp;
    const std::wstring samples = testsupport::BinDir() + L"\\Data\\Sample\\";
    for (const wchar_t* name : {L"Lakeside.jpg", L"Flowers.webp", L"Effect.webp", L"Badge.png", L"Spinner.gif"})
        ASSERT_TRUE(::CopyFileW((samples + name).c_str(), temp.At(name).c_str(), FALSE)) << name;
    const std::wstring picture = temp.At(L"Lakeside.jpg");

    for (bool byKey : {true, false}) {
        ChildProcess shows;
        ASSERT_TRUE(shows.Start(testsupport::BinDir() + L"\\LumivoShows.exe", L"\"" + picture + L"\""));
        // A start on a loaded machine takes its time.
        const HWND frame = shows.WaitForWindow(L"LumivoViewerFrame", 60000);
        ASSERT_NE(frame, nullptr) << "the program's exit code, -1 while it runs: " << shows.WaitForExit(0);
        EXPECT_TRUE(WaitForCaption(frame, L"640 x 427 x 24", 30000)) << Caption(frame);
        EXPECT_EQ(0u, Caption(frame).find(picture)) << Caption(frame);
        const HWND mainFrame = ::FindWindowW(L"LumivoMainFrame", nullptr);
        ASSERT_NE(mainFrame, nullptr);
        EXPECT_FALSE(::IsWindowVisible(mainFrame)) << "the main frame stays hidden";
        const HWND view = ::FindWindowExW(frame, nullptr, L"LumivoViewerFullWnd", nullptr);
        ASSERT_NE(view, nullptr);
        if (byKey) {
            // Right moves on from the picture's place in the folder, which the folder's scan gives.
            EXPECT_TRUE(testsupport::WaitFor([&] { return StripMarksTheShownPicture(view); }))
                << "the folder's scan places the picture in the strip";
            EXPECT_TRUE(SaveWindowPicture(frame, OutFolder(L"e2e") + L"\\viewer.png"));
            ::PostMessageW(view, WM_KEYDOWN, VK_RIGHT, 0);
            EXPECT_TRUE(WaitForCaption(frame, L"Spinner.gif", 30000)) << Caption(frame);
            ::PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 0);
        } else {
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(shows.WaitForExit(60000), 0) << (byKey ? "Esc" : "close");
    }
}

// Edit from the pencil menu hands the picture to the editor; the user closes the editor without a
// change and is back in the viewer: its title is active, the picture has the keys (Left shows
// the picture before, Esc leaves), and the first click acts (in the left zone it shows the
// picture before that). The viewer opened on the picture the program started on, and from the
// browser's list.
TEST(ShowsViewer, BackFromTheEditorTheViewerTakesTheKeysAndTheFirstClick)
{
    RegValueGuard values[] = {{HKEY_CURRENT_USER, kShowsProfile, L"LastViewPath"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"MainFrameWidth"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"MainFrameHeight"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"ShowMax"},
                              {HKEY_CURRENT_USER, kShowsProfile, L"ShowMaxFullPic"}};
    // The start's question is answered as the user would after the first start.
    RegValueGuard askValue(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoShows\\System", L"iCheckDefaultOnStartup");
    const DWORD never = 0;
    ASSERT_TRUE(askValue.Set(REG_DWORD, &never, sizeof never));
    TempFolder temp;
    const std::wstring samples = testsupport::BinDir() + L"\\Data\\Sample\\";
    for (const wchar_t* name : {L"Lakeside.jpg", L"Flowers.webp", L"Effect.webp", L"Badge.png"})
        ASSERT_TRUE(::CopyFileW((samples + name).c_str(), temp.At(name).c_str(), FALSE)) << name;

    for (bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "opened from the list" : "started on the picture");
        ChildProcess shows;
        ASSERT_TRUE(shows.Start(testsupport::BinDir() + L"\\LumivoShows.exe",
                                L"\"" + (fromList ? temp.Root() : temp.At(L"Lakeside.jpg")) + L"\""));
        HWND frame = nullptr;
        if (fromList) {
            const HWND main = shows.WaitForWindow(L"LumivoMainFrame", 60000);
            ASSERT_NE(main, nullptr);
            const HWND list = ::GetDlgItem(main, 0xE900);
            ASSERT_NE(list, nullptr);
            // Lakeside, the fourth picture by name, chosen and viewed once the folder is listed.
            for (int attempt = 0; attempt < 30 && !frame; ++attempt) {
                testsupport::PostClick(list, 70 + 3 * 153, 58);
                ::PostMessageW(list, WM_COMMAND, ID_LIST_VIEW, 0);
                testsupport::WaitForThreadOf(list);
                frame = shows.WaitForWindow(L"LumivoViewerFrame", 2000);
            }
        }
        if (!frame)
            frame = shows.WaitForWindow(L"LumivoViewerFrame", 60000);
        ASSERT_NE(frame, nullptr) << "the program's exit code, -1 while it runs: " << shows.WaitForExit(0);
        const HWND view = ::FindWindowExW(frame, nullptr, L"LumivoViewerFullWnd", nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitForCaption(frame, L"Lakeside.jpg", 30000)) << Caption(frame);
        ASSERT_TRUE(WaitForCaption(frame, L"640 x 427 x 24", 30000)) << Caption(frame);
        ASSERT_TRUE(testsupport::WaitFor([&] { return StripMarksTheShownPicture(view); })) << "the folder's scan places the picture";

        // The pencil button's menu, at the pointer over the picture; Edit is its seventh entry.
        // The editor comes up in front with the picture.
        EXPECT_TRUE(testsupport::WaitFor([&] { return ::GetForegroundWindow() == frame || (::SetForegroundWindow(frame), false); }));
        RECT area = {};
        ::GetWindowRect(view, &area);
        ::SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        ::PostMessageW(frame, WM_COMMAND, ID_VIEWER_EDIT, 0);
        ASSERT_TRUE(testsupport::WaitFor([&] {
            return testsupport::FirstWindowOf(shows.Id(), [](HWND, const wchar_t* cls) { return wcscmp(cls, L"#32768") == 0; }) != nullptr;
        })) << "the pencil's menu did not open";
        for (int step = 0; step < 7; ++step)
            ASSERT_TRUE(testsupport::TypeKeyHere(VK_DOWN));
        ASSERT_TRUE(testsupport::TypeKeyHere(VK_RETURN));
        // A second program starting under Wine on a loaded machine takes a while: the cap is wide.
        const HWND editor = testsupport::WaitForOtherProgramsWindow(L"Lakeside", shows.Id(), 180000);
        ASSERT_NE(editor, nullptr) << "no editor on the picture";
        EXPECT_TRUE(testsupport::WaitFor([&] { return ::GetForegroundWindow() == editor || (::SetForegroundWindow(editor), false); }))
            << "the editor never came to the front";
        DWORD editorProcess = 0;
        ::GetWindowThreadProcessId(editor, &editorProcess);
        const HANDLE editorHandle = ::OpenProcess(SYNCHRONIZE, FALSE, editorProcess);
        ASSERT_NE(editorHandle, nullptr);
        // Closed as the user closes it, from the keyboard.
        ASSERT_TRUE(testsupport::WaitForThreadOf(editor));
        ASSERT_TRUE(testsupport::TypeKeysHere({VK_MENU, VK_F4}));
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(editorHandle, 180000)) << "the editor did not end";
        ::CloseHandle(editorHandle);

        EXPECT_TRUE(testsupport::WaitFor([&] { return ::GetForegroundWindow() == frame; }, 10000))
            << "the viewer's title is inactive; in front: " << Caption(::GetForegroundWindow());
        EXPECT_TRUE(testsupport::WaitFor([&] { return testsupport::KeysOf(frame) == view; }, 10000)) << "the picture has not the keys";
        ASSERT_TRUE(testsupport::WaitForThreadOf(frame));
        ASSERT_TRUE(testsupport::TypeKeyHere(VK_LEFT));
        EXPECT_TRUE(WaitForCaption(frame, L"Flowers.webp", 10000)) << "Left did nothing: " << Caption(frame);
        // The left zone: right of the strip's left column, within a tenth of the width past it.
        RECT client = {};
        ::GetClientRect(view, &client);
        ASSERT_TRUE(testsupport::WaitForThreadOf(frame));
        ASSERT_TRUE(testsupport::ClickAt(view, POINT{150 + client.right / 20, client.bottom / 2}));
        EXPECT_TRUE(WaitForCaption(frame, L"Effect.webp", 10000)) << "the first click was lost: " << Caption(frame);
        ASSERT_TRUE(testsupport::WaitForThreadOf(frame));
        ASSERT_TRUE(testsupport::TypeKeyHere(VK_ESCAPE));
        if (fromList) {
            EXPECT_TRUE(testsupport::WaitFor([&] { return !::IsWindow(frame); })) << "Esc did not leave the viewer";
            if (const HWND main = ::FindWindowW(L"LumivoMainFrame", nullptr))
                ::PostMessageW(main, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(shows.WaitForExit(30000), 0) << "the program did not end";
    }
}

} // namespace
