// The combiner's saves in the program itself: "-combine -il LIST" with four samples, then the
// animation saved as a GIF, the combination as a flat picture and as a project, each through the
// save dialog answered from outside.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <functional>
#include <string>
#include <vector>
#include "EditorAppTestSupport.h"
#include "FileDialogDriver.h"
#include "TestSupport.h"

// A namespace of its own: the run tests are compiled as one unit.
namespace combinesave {

using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::TempFolder;

const DWORD kSaveTimeout = 30000;

bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds = kSaveTimeout)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() > end)
            return false;
        Sleep(50);
    }
    return true;
}

// The process's visible top-level window with the title, or null.
HWND TitledWindow(DWORD processId, const wchar_t* title)
{
    struct Search {
        DWORD pid;
        const wchar_t* title;
        HWND found;
    } search{processId, title, nullptr};
    EnumWindows([](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t text[128] = {};
        GetWindowTextW(hwnd, text, 128);
        if (pid == s->pid && IsWindowVisible(hwnd) && wcscmp(text, s->title) == 0) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first descendant of the window with the control id.
HWND DescendantWithId(HWND root, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(root, [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (GetDlgCtrlID(hwnd) == s->id) {
            s->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The frame's Save as, answered with the path; true once the file is there.
bool SaveAs(const ChildProcess& editor, HWND frame, const std::wstring& path)
{
    PostMessageW(frame, WM_COMMAND, 32923, 0);
    HWND dialog = testsupport::WaitForFileDialog(editor.Id(), kSaveTimeout);
    if (!dialog || !testsupport::ChooseFileInDialog(dialog, path))
        return false;
    return WaitUntil([&] { return editorapp::FileExists(path) && !IsWindow(dialog); });
}

// The animation switch of the frame's animation bar, clicked.
bool ToggleAnimation(HWND frame, const wchar_t* titleAfter)
{
    HWND button = DescendantWithId(frame, 1558);
    if (!button)
        return false;
    // Sent as the button itself sends it.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetParent(button), WM_COMMAND, MAKEWPARAM(1558, BN_CLICKED), reinterpret_cast<LPARAM>(button),
                        SMTO_NORMAL, kSaveTimeout, &result);
    return WaitUntil([&] {
        wchar_t text[64] = {};
        GetWindowTextW(frame, text, 64);
        return wcscmp(text, titleAfter) == 0;
    });
}

TEST(CombineSaveRun, FourSamplesSavedAsAnimationPictureAndProject)
{
    TempFolder folder;
    const std::wstring list = folder.At(L"list.txt");
    std::wstring lines;
    for (const wchar_t* name : {L"Lakeside.jpg", L"Portrait.jpg", L"Flowers.webp", L"Sample.webp"})
        lines += BinDir() + L"\\Data\\Sample\\" + name + L"\r\n";
    ASSERT_TRUE(editorapp::PutUtf16(list, lines));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(BinDir() + L"\\LumivoTools.exe", L"-combine -il \"" + list + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = TitledWindow(editor.Id(), L"Combine")) != nullptr; }));
    // The cells render on the model's worker; the saves below wait for nothing else.
    Sleep(1500);

    ASSERT_TRUE(ToggleAnimation(frame, L"Animation"));
    const std::wstring gif = folder.At(L"out.gif");
    ASSERT_TRUE(SaveAs(editor, frame, gif));
    ASSERT_TRUE(ToggleAnimation(frame, L"Combine"));
    const std::wstring png = folder.At(L"out.png"), project = folder.At(L"out.kqd");
    ASSERT_TRUE(SaveAs(editor, frame, png));
    ASSERT_TRUE(SaveAs(editor, frame, project));

    // Saved: closing asks nothing and, opened from the command line, ends the program.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kSaveTimeout));

    // Read back by the system's decoders.
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    {
        Gdiplus::Bitmap animation(gif.c_str());
        ASSERT_EQ(Gdiplus::Ok, animation.GetLastStatus());
        GUID dimension = Gdiplus::FrameDimensionTime;
        EXPECT_EQ(4u, animation.GetFrameCount(&dimension));
        EXPECT_EQ(320u, animation.GetWidth());
        EXPECT_EQ(240u, animation.GetHeight());
        Gdiplus::Bitmap flat(png.c_str());
        ASSERT_EQ(Gdiplus::Ok, flat.GetLastStatus());
        EXPECT_EQ(1040u, flat.GetWidth());
        EXPECT_EQ(800u, flat.GetHeight());
    }
    Gdiplus::GdiplusShutdown(gdiplus);
    const std::string archive = TempFolder::Get(project);
    ASSERT_EQ(0u, archive.compare(0, 2, "PK"));
    EXPECT_NE(std::string::npos, archive.find("main.xml"));
}

} // namespace combinesave
