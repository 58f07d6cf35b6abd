// The combiner's saves in the program itself: "-combine -il LIST" with four samples, then the
// animation saved as a GIF, the combination as a flat picture and as a project, each through the
// save dialog answered from outside.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <string>
#include <vector>
#include "EditorAppTestSupport.h"
#include "ProgramDriver.h"
#include "TestSupport.h"

// A namespace of its own: the run tests are compiled as one unit.
namespace combinesave {

using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::TempFolder;

using testsupport::FindTitledWindowOf;
using testsupport::SaveAsThroughDialog;
using testsupport::WaitFor;

const DWORD kSaveTimeout = 30000;

// The animation switch of the frame's animation bar, clicked.
bool ToggleAnimation(HWND frame, const wchar_t* titleAfter)
{
    // The switch renders every cell again: on a loaded machine that can take a while.
    return testsupport::ClickDescendantButton(frame, 1558) &&
           WaitFor([&] { return testsupport::WindowText(frame) == titleAfter; }, 2 * kSaveTimeout);
}

TEST(CombineSaveRun, FourSamplesSavedAsAnimationPictureAndProject)
{
    TempFolder folder;
    const std::wstring list = folder.At(L"list.txt");
    std::wstring lines;
    for (const wchar_t* name : {L"Lakeside.jpg", L"Portrait.jpg", L"Flowers.webp", L"Sample.webp"})
        lines += BinDir() + L"\\Data\\Sample\\" + name + L"\r\n";
    ASSERT_TRUE(editorapp::PutUtf16(list, lines));

    // The combiner's step times tell when its cells show the pictures.
    testsupport::StepTimes steps;
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(BinDir() + L"\\LumivoTools.exe", L"-combine -il \"" + list + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = FindTitledWindowOf(editor.Id(), L"Combine")) != nullptr; }));
    // The cells render on the model's worker; the saves below wait for nothing else.
    ASSERT_TRUE(steps.WaitFor("combine-shown", 0, 4, kSaveTimeout)) << "the four cells show; steps: " << steps.Since(0);

    ASSERT_TRUE(ToggleAnimation(frame, L"Animation"));
    const std::wstring gif = folder.At(L"out.gif");
    ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, gif));
    ASSERT_TRUE(ToggleAnimation(frame, L"Combine"));
    const std::wstring png = folder.At(L"out.png"), project = folder.At(L"out.kqd");
    ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, png));
    ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, project));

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
