// The editor started as the browser starts it for combining: "-combine -il LIST" with a list of
// four pictures in the temporary folder, one a portrait stored on its side.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "EditorAppTestSupport.h"
#include "ProgramDriver.h"
#include "TestSupport.h"

// A namespace of its own: the run tests are compiled as one unit.
namespace combinerun {

using editorapp::FileExists;
using editorapp::PutUtf16;
using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::TempFolder;

using testsupport::FindMessageBoxOf;
using testsupport::FindTitledWindowOf;
using testsupport::WaitFor;

const DWORD kTimeout = 30000;

// The number of the window's descendants with the text.
int CountTexts(HWND parent, const wchar_t* text)
{
    int found = 0;
    for (HWND hwnd : testsupport::ChildWindows(parent)) {
        wchar_t buffer[128] = {};
        GetWindowTextW(hwnd, buffer, 128);
        if (wcscmp(buffer, text) == 0)
            ++found;
    }
    return found;
}

TEST(CombineRunTest, ListOfPicturesOpensTheCombinerAndClosingItEndsTheProgram)
{
    TempFolder temp;
    const std::wstring samples = BinDir() + L"\\Data\\Sample\\";
    const std::wstring side = temp.At(L"side.jpg");
    ASSERT_TRUE(CopyFileW((samples + L"Lakeside.jpg").c_str(), side.c_str(), FALSE));
    ASSERT_TRUE(testsupport::AddExif(side, 6, nullptr));
    std::wstring list;
    for (const std::wstring& picture : {samples + L"Lakeside.jpg", samples + L"Flowers.webp", side, samples + L"Badge.png"})
        list += picture + L"\r\n";
    // The browser's list file: in the temporary folder, which the editor empties.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring listPath = std::wstring(folder) + L"LumivoFileList_combine_run_.txt";
    ASSERT_TRUE(PutUtf16(listPath, list));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(BinDir() + L"\\LumivoTools.exe", L"-combine -il \"" + listPath + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = FindTitledWindowOf(editor.Id(), L"Combine")) != nullptr; }));
    EXPECT_TRUE(WaitFor([&] { return !FileExists(listPath); }));
    // Maximised, with its panes.
    EXPECT_TRUE(IsZoomed(frame));
    for (const wchar_t* pane : {L"Source Pictures", L"Image List View", L"Image", L"Basic"})
        EXPECT_LE(1, CountTexts(frame, pane)) << std::string(pane, pane + wcslen(pane));
    // The pictures are the user's files, still where they were: closing the combination unchanged
    // asks nothing and ends the program that was opened for them.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    EXPECT_EQ(nullptr, FindMessageBoxOf(editor.Id()));
    DeleteFileW(listPath.c_str());
}

} // namespace combinerun
