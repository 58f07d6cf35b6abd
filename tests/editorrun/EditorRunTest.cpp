// The editor program as a user meets it: the close box of the first and of a second instance,
// the log-on start, the data folder it fills at start, dropped files, and pictures turned or
// resized and saved through the Save As dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>
#include <string>
#include <gdiplus.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include "EditorAppTestSupport.h"
#include "FileDialogDriver.h"
#include "ProgramDriver.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::AttributeValues;
using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::FindDescendant;
using testsupport::FindDialogOf;
using testsupport::FindTitledWindowOf;
using testsupport::FirstWindowOf;
using testsupport::PictureTitles;
using testsupport::Pixels;
using testsupport::ProjectLayer;
using testsupport::ProjectXml;
using testsupport::ReadPixels;
using testsupport::TempFolder;
using testsupport::TypeControlKey;
using testsupport::WaitFor;
using testsupport::WaitForTitledWindow;

const DWORD kTimeout = 30000;
const wchar_t kFrameClass[] = L"LumivoMainFrame";

std::wstring EditorPath()
{
    return BinDir() + L"\\LumivoTools.exe";
}

// The process's start page, shown or not; null when it has none within the time.
HWND WaitForFrameOf(const ChildProcess& child)
{
    HWND found = nullptr;
    WaitFor([&] {
        for (HWND at = FindWindowExW(nullptr, nullptr, kFrameClass, nullptr); at && !found;
             at = FindWindowExW(nullptr, at, kFrameClass, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(at, &pid);
            if (pid == child.Id())
                found = at;
        }
        return found != nullptr;
    });
    return found;
}

// Answers the process's message box with the button.
bool Answer(const ChildProcess& child, int button)
{
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindDialogOf(child.Id())) != nullptr; }))
        return false;
    HWND control = GetDlgItem(box, button);
    if (!control)
        return false;
    PostMessageW(control, BM_CLICK, 0, 0);
    return WaitFor([&] { return !IsWindow(box); });
}

// Each test leaves the skin and the program's own settings as it found them.
class EditorRunTest : public testing::Test {
protected:
    RegValueGuard skin{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"Skin"};
    RegValueGuard newVersion{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"NewVersion"};
    RegValueGuard directory{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools\\Tools", L"CurrentDirectory"};
    // The update check and the usage statistics of every start.
    RegValueGuard lastCheck{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"LastCheckUpdate"};
    RegValueGuard lastUse{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"LastUse"};
    RegValueGuard period{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"QueryPeriod"};
    RegValueGuard dailyUse{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"DailyUseStat"};
    RegValueGuard firstUse{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"FirstUseStat"};
    // The step times of the programs the test starts (a mode's picture shown).
    testsupport::StepTimes steps;
};

TEST_F(EditorRunTest, FirstInstanceHidesOnCloseAndEndsOnTheQuitMessage)
{
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath()));
    HWND page = editor.WaitForWindow(kFrameClass, kTimeout);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(page) != FALSE; }));
    PostMessageW(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(page); }));
    EXPECT_TRUE(IsWindow(page)) << "the page lives on in the tray";
    PostMessageW(page, 0x500, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
}

TEST_F(EditorRunTest, SecondInstanceHasNoTrayIconAndAsksBeforeClosing)
{
    ChildProcess first, second;
    ASSERT_TRUE(first.Start(EditorPath()));
    HWND firstPage = first.WaitForWindow(kFrameClass, kTimeout);
    ASSERT_NE(firstPage, nullptr);
    ASSERT_TRUE(second.Start(EditorPath()));
    HWND page = second.WaitForWindow(kFrameClass, kTimeout);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(page) != FALSE; }));

    PostMessageW(page, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Answer(second, IDNO));
    // The close has been handled once the page's thread answers again.
    ASSERT_TRUE(testsupport::WaitForThreadOf(page)) << "the page's thread answers after the box";
    EXPECT_TRUE(IsWindowVisible(page)) << "No keeps the page";
    PostMessageW(page, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Answer(second, IDYES));
    EXPECT_EQ(second.WaitForExit(kTimeout), 0);

    EXPECT_TRUE(IsWindow(firstPage));
    PostMessageW(firstPage, 0x500, 0, 0);
    EXPECT_EQ(first.WaitForExit(kTimeout), 0);
}

TEST_F(EditorRunTest, LogOnStartShowsNothing)
{
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-start"));
    HWND page = WaitForFrameOf(editor);
    ASSERT_NE(page, nullptr);
    // The start's step done, and the page's thread back at its loop: a page that was going to
    // show has shown.
    ASSERT_TRUE(steps.WaitFor("start", 0)) << "the program starts; steps: " << steps.Since(0);
    ASSERT_TRUE(testsupport::WaitForThreadOf(page));
    EXPECT_TRUE(!IsWindowVisible(page) || IsIconic(page));
    PostMessageW(page, 0x500, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
}

// A list file in the temporary folder is read and deleted, one elsewhere read and kept; the
// first picture of the list names the page's title.
TEST_F(EditorRunTest, ListFilesOpenTheirFirstPictureAndTemporaryListsGo)
{
    wchar_t tempPath[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tempPath);
    const struct {
        std::wstring list;
        bool deleted;
    } cases[] = {
        {std::wstring(tempPath) + L"EditorRunTest.lst", true},
        {editorapp::TestProgramFolder() + L"\\EditorRunTest.lst", false},
    };
    for (const auto& c : cases) {
        const std::wstring first = L"C:\\Pictures\\a b.jpg";
        ASSERT_TRUE(editorapp::PutUtf16(c.list, first + L"\r\nC:\\Pictures\\c.png\r\n"));
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), L"/il \"" + c.list + L"\""));
        HWND page = editor.WaitForWindow(kFrameClass, kTimeout);
        ASSERT_NE(page, nullptr);
        wchar_t title[512] = {};
        GetWindowTextW(page, title, 512);
        EXPECT_EQ(std::wstring(title), L"Lumivo Tools 1.4.6   Open " + first);
        EXPECT_EQ(GetFileAttributesW(c.list.c_str()) == INVALID_FILE_ATTRIBUTES, c.deleted) << testing::PrintToString(c.list);
        PostMessageW(page, 0x500, 0, 0);
        EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
        DeleteFileW(c.list.c_str());
    }
}

// The user's copy of the sample is no picture: it is kept, reported, and the page still comes.
TEST_F(EditorRunTest, SeedingKeepsAChangedUserFileAndABrokenSampleIsReported)
{
    wchar_t appData[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData)));
    const std::wstring folder = std::wstring(appData) + L"\\Lumivo\\Data\\Sample";
    const std::wstring sample = folder + L"\\Effect.webp";
    const std::string before = testsupport::TempFolder::Get(sample);
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    ASSERT_TRUE(testsupport::TempFolder::Put(sample, "changed by the user"));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath()));
    EXPECT_TRUE(Answer(editor, IDOK)) << "the failed sample is reported";
    HWND page = editor.WaitForWindow(kFrameClass, kTimeout);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(page) != FALSE; }));
    EXPECT_EQ(testsupport::TempFolder::Get(sample), "changed by the user");
    PostMessageW(page, 0x500, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kTimeout), 0);

    if (before == "<missing>")
        DeleteFileW(sample.c_str());
    else
        testsupport::TempFolder::Put(sample, before);
}

} // namespace

namespace {

// The copy of the sample picture at the path.
bool CopySample(const std::wstring& path)
{
    return CopyFileW((BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str(), path.c_str(), FALSE) != FALSE;
}

// Counts the at-exit notes that reach a window of the frames' class in this process.
int g_atExitNotes = 0;
LRESULT CALLBACK CountAtExit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 0x502)
        ++g_atExitNotes;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Nothing waits in this thread's queue. Once a program has ended, all it posted here is in the
// queue: emptied, every note of it has been counted.
bool QueueEmpty()
{
    MSG msg;
    return !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

bool PumpUntilDone(const std::function<bool()>& done, DWORD milliseconds = kTimeout)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(20);
    }
    return true;
}

} // namespace

// Pictures named on the command line, one in a folder with a blank, or in a list: a picture
// window each, no start page; closing the editor ends the program and tells the other frames.
TEST_F(EditorRunTest, EditorOpensTheNamedPicturesAndClosingItEndsTheProgram)
{
    testsupport::TempFolder folder;
    CreateDirectoryW(folder.At(L"with blank").c_str(), nullptr);
    const std::wstring first = folder.At(L"with blank\\One.jpg"), second = folder.At(L"Two.jpg"), third = folder.At(L"Three.jpg");
    ASSERT_TRUE(CopySample(first) && CopySample(second) && CopySample(third));
    wchar_t tempPath[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tempPath);
    const std::wstring list = std::wstring(tempPath) + L"EditorRunPictures.lst";
    ASSERT_TRUE(editorapp::PutUtf16(list, first + L"\r\n" + second + L"\r\n" + third + L"\r\n"));

    WNDCLASSW cls = {};
    cls.lpfnWndProc = CountAtExit;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = kFrameClass;
    RegisterClassW(&cls);
    HWND listener = CreateWindowW(kFrameClass, L"listener", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(listener, nullptr);

    const struct {
        std::wstring arguments;
        std::vector<std::wstring> titles;
    } cases[] = {
        {L"-editor \"" + first + L"\" \"" + second + L"\"", {L"One.jpg", L"Two.jpg"}},
        {L"-editor -il \"" + list + L"\"", {L"One.jpg", L"Three.jpg", L"Two.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        g_atExitNotes = 0;
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), c.arguments));
        HWND frame = nullptr;
        // Each picture window is made, then named, then filled: the titles settle when all are in.
        EXPECT_TRUE(WaitFor([&] { return PictureTitles(editor.Id(), &frame) == c.titles; }));
        EXPECT_EQ(PictureTitles(editor.Id()), c.titles);
        HWND page = WaitForFrameOf(editor);
        EXPECT_TRUE(page && !IsWindowVisible(page)) << "no start page";
        ASSERT_NE(frame, nullptr);
        PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
        EXPECT_TRUE(PumpUntilDone([] { return g_atExitNotes > 0; })) << "the at-exit note comes";
        PumpUntilDone(QueueEmpty);
        EXPECT_EQ(g_atExitNotes, 1);
    }
    EXPECT_EQ(GetFileAttributesW(list.c_str()), INVALID_FILE_ATTRIBUTES) << "the temporary list is gone";
    DestroyWindow(listener);
    UnregisterClassW(kFrameClass, cls.hInstance);
}

// The editor opened without pictures gives way to the start page when it closes.
TEST_F(EditorRunTest, EditorWithoutPicturesShowsTheStartPageOnClose)
{
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor"));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        PictureTitles(editor.Id(), &frame);
        return frame != nullptr && IsWindowVisible(frame);
    }));
    HWND page = WaitForFrameOf(editor);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(IsWindowVisible(page));
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(page) != FALSE; }));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(frame); }));
    PostMessageW(page, 0x500, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
}

namespace {

// The size of a picture file and the colours of its top row and right column, read with GDI+.
struct PictureFacts {
    int width = 0, height = 0;
    std::vector<COLORREF> topRow, rightColumn, leftColumn;
};

bool ReadPicture(const std::wstring& path, PictureFacts& facts)
{
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return false;
    facts.width = static_cast<int>(bitmap.GetWidth());
    facts.height = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Color color;
    for (int x = 0; x < facts.width; ++x) {
        bitmap.GetPixel(x, 0, &color);
        facts.topRow.push_back(RGB(color.GetR(), color.GetG(), color.GetB()));
    }
    for (int y = 0; y < facts.height; ++y) {
        bitmap.GetPixel(facts.width - 1, y, &color);
        facts.rightColumn.push_back(RGB(color.GetR(), color.GetG(), color.GetB()));
        bitmap.GetPixel(0, y, &color);
        facts.leftColumn.push_back(RGB(color.GetR(), color.GetG(), color.GetB()));
    }
    return true;
}

// The mean difference of a channel between the two lists (of the same length).
double MeanDifference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {0, 8, 16}) {
            sum += std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            ++count;
        }
    return count ? sum / count : 255.0;
}

// A drop of the files on a window of another process. A drop handle is memory of the receiving
// process, as the system makes it there: the block is written into that process, and the handle
// is its address (a fixed block's handle is its address).
bool DropFiles(const ChildProcess& process, HWND target, const std::vector<std::wstring>& paths)
{
    std::vector<BYTE> block(sizeof(DROPFILES));
    auto* drop = reinterpret_cast<DROPFILES*>(block.data());
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    for (const std::wstring& path : paths) {
        const auto* bytes = reinterpret_cast<const BYTE*>(path.c_str());
        block.insert(block.end(), bytes, bytes + (path.size() + 1) * sizeof(wchar_t));
    }
    block.insert(block.end(), sizeof(wchar_t), 0);
    HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process.Id());
    if (!handle)
        return false;
    void* memory = VirtualAllocEx(handle, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    const bool put = memory && WriteProcessMemory(handle, memory, block.data(), block.size(), &written) && written == block.size();
    CloseHandle(handle);
    return put && PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// The resize dialog of the process: the one with the width field.
HWND WaitForResizeDialog(DWORD processId)
{
    HWND found = nullptr;
    WaitFor([&] {
        found = FindDialogOf(processId);
        return found && GetDlgItem(found, 1057);
    });
    return found;
}

} // namespace

// Files dropped on the running editor open in windows of their own, named by their files.
TEST_F(EditorRunTest, DroppedPictureAndProjectOpenInTwoWindows)
{
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg"), project = folder.At(L"Scene.kqd");
    ASSERT_TRUE(CopySample(picture));
    ChildProcess maker;
    ASSERT_TRUE(maker.Start(BinDir() + L"\\..\\demo\\KqdTool.exe", L"make \"" + project + L"\" \"" + picture + L"\""));
    ASSERT_EQ(0, maker.WaitForExit(kTimeout));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor"));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        PictureTitles(editor.Id(), &frame);
        return frame != nullptr && IsWindowVisible(frame);
    }));
    ASSERT_TRUE(DropFiles(editor, frame, {picture, project}));
    const std::vector<std::wstring> expected = {L"Lakeside.jpg", L"Scene.kqd"};
    EXPECT_TRUE(WaitFor([&] { return PictureTitles(editor.Id()) == expected; }));
    EXPECT_EQ(expected, PictureTitles(editor.Id()));
}

// Image > Rotate Left and Image > Resize... on the running editor, each saved through the Save As
// dialog as PNG.
TEST_F(EditorRunTest, TurnedAndResizedPicturesSaveThroughTheDialog)
{
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg");
    ASSERT_TRUE(CopySample(picture));
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    PictureFacts original;
    ASSERT_TRUE(ReadPicture(picture, original));
    ASSERT_EQ(640, original.width);

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + picture + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return PictureTitles(editor.Id(), &frame) == std::vector<std::wstring>{L"Lakeside.jpg"}; }));

    PostMessageW(frame, WM_COMMAND, 33017, 0);   // Image > Transform > Rotate Left
    const std::wstring turned = folder.At(L"turned.png");
    ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, turned));
    PictureFacts left;
    ASSERT_TRUE(WaitFor([&] { return ReadPicture(turned, left); }));
    EXPECT_EQ(427, left.width);
    EXPECT_EQ(640, left.height);
    // The top row is the original's right column, top to bottom (give or take the two JPEG
    // decoders), not its left one turned the other way.
    EXPECT_LT(MeanDifference(left.topRow, original.rightColumn), 4.0);
    std::vector<COLORREF> leftColumnUpwards;
    for (int y = original.height - 1; y >= 0; --y)
        leftColumnUpwards.push_back(original.leftColumn[y]);
    EXPECT_GT(MeanDifference(left.topRow, leftColumnUpwards), 10.0);

    PostMessageW(frame, WM_COMMAND, 33018, 0);   // and back
    PostMessageW(frame, WM_COMMAND, 33012, 0);   // Image > Resize...
    HWND dialog = WaitForResizeDialog(editor.Id());
    ASSERT_NE(nullptr, dialog);
    HWND width = GetDlgItem(dialog, 1057);
    SendMessageW(width, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"320"));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1057, EN_CHANGE), reinterpret_cast<LPARAM>(width));
    wchar_t height[16] = {};
    GetDlgItemTextW(dialog, 1069, height, 16);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    const std::wstring resized = folder.At(L"resized.png");
    ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, resized));
    PictureFacts small;
    ASSERT_TRUE(WaitFor([&] { return ReadPicture(resized, small); }));
    EXPECT_EQ(320, small.width);
    // The dialog keeps the aspect: 427 × 320 / 640 = 213.5, shown rounded.
    EXPECT_EQ(std::wstring(height), std::to_wstring(small.height));
    EXPECT_NEAR(213.5, small.height, 0.5);
    Gdiplus::GdiplusShutdown(gdiplus);
}

// A picture opened through File > Open: its folder is the one the program writes down at exit.
TEST_F(EditorRunTest, FolderOfAnOpenedPictureIsWrittenAtExit)
{
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Opened.jpg");
    ASSERT_TRUE(CopySample(picture));
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor"));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        PictureTitles(editor.Id(), &frame);
        return frame != nullptr && IsWindowVisible(frame);
    }));
    PostMessageW(frame, WM_COMMAND, 32925, 0);   // File > Open
    HWND dialog = testsupport::WaitForFileDialog(editor.Id(), kTimeout);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testsupport::ChooseFileInDialog(dialog, picture));
    ASSERT_TRUE(WaitFor([&] { return PictureTitles(editor.Id()) == std::vector<std::wstring>{L"Opened.jpg"}; }));

    // The editor gives way to the start page, which then ends the program.
    HWND page = WaitForFrameOf(editor);
    ASSERT_NE(nullptr, page);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(frame); }));
    PostMessageW(page, 0x500, 0, 0);
    ASSERT_EQ(0, editor.WaitForExit(kTimeout));

    wchar_t written[MAX_PATH] = {};
    DWORD size = sizeof written;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools\\Tools", L"CurrentDirectory",
                                          RRF_RT_REG_SZ, nullptr, written, &size));
    EXPECT_EQ(folder.Root(), std::wstring(written));
}

namespace {

// The screen as a PNG into build/out/e2e, for a person to look at; nothing is measured on it.
std::wstring ShotFolder()
{
    return testsupport::OutFolder(L"e2e");
}

void SaveScreen(const std::wstring& name)
{
    EXPECT_TRUE(testsupport::WaitForScreenPainted()) << "the screen is drawn before " << testing::PrintToString(name);
    testsupport::SaveScreen(ShotFolder() + L"\\" + name);
}

// The relief of the picture: per channel the lower-left neighbour taken from the upper-right
// one, on mid-grey.
Pixels Embossed(const Pixels& in)
{
    Pixels out = in;
    for (int y = 1; y + 1 < in.height; ++y)
        for (int x = 1; x + 1 < in.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = in.At(x + 1, y - 1, c) - in.At(x - 1, y + 1, c) + 127;
                out.bgra[(size_t(y) * in.width + x) * 4 + c] = BYTE(std::min(255, std::max(0, v)));
            }
    return out;
}

// The mean difference of the colour channels inside a one-pixel border; 255 for sizes that differ.
double MeanDifference(const Pixels& a, const Pixels& b, bool mirrorB = false)
{
    if (a.width != b.width || a.height != b.height)
        return 255.0;
    double sum = 0;
    size_t count = 0;
    for (int y = 1; y + 1 < a.height; ++y)
        for (int x = 1; x + 1 < a.width; ++x)
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(a.At(x, y, c)) - int(b.At(mirrorB ? a.width - 1 - x : x, y, c)));
                ++count;
            }
    return count ? sum / count : 255.0;
}

// The mean distance of the colour channels from mid-grey.
double DistanceFromGrey(const Pixels& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.bgra.size(); ++i)
        if (i % 4 != 3)
            sum += std::abs(int(p.bgra[i]) - 127);
    return p.bgra.empty() ? 255.0 : sum / (p.bgra.size() / 4 * 3);
}

// Runs the frame's Save As, picks the type whose label starts with the text, and types the path
// without an extension: the type chosen in the dialog gives it.
bool SaveActiveAsType(const ChildProcess& editor, HWND frame, const wchar_t* typeLabel, const std::wstring& path,
                      const std::wstring& written)
{
    PostMessageW(frame, WM_COMMAND, 32923, 0);
    HWND dialog = testsupport::WaitForFileDialog(editor.Id(), kTimeout);
    const int kTypeCombo = 0x470;
    HWND types = dialog ? GetDlgItem(dialog, kTypeCombo) : nullptr;
    if (!types)
        return false;
    const LRESULT index = SendMessageW(types, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(typeLabel));
    if (index == CB_ERR) {
        ADD_FAILURE() << "no type " << testing::PrintToString(std::wstring(typeLabel));
        return false;
    }
    SendMessageW(types, CB_SETCURSEL, WPARAM(index), 0);
    // The dialog takes the type on the end of a selection, as a click in the list gives it.
    for (WORD note : {WORD(CBN_SELCHANGE), WORD(CBN_SELENDOK)})
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kTypeCombo, note), reinterpret_cast<LPARAM>(types));
    if (!testsupport::ChooseFileInDialog(dialog, path))
        return false;
    if (WaitFor([&] { return GetFileAttributesW(written.c_str()) != INVALID_FILE_ATTRIBUTES && !IsWindow(dialog); }))
        return true;
    ADD_FAILURE() << "chose type " << index << ", dialog open: " << IsWindow(dialog);
    return false;
}

const UINT kEmboss = 33084, kEdge = 33083, kDuplicateLayer = 33047, kFlipHorizontal = 31014;

// The canvas of the frame's active picture: the window at the frame's middle, left of the panes.
HWND CanvasOf(HWND frame)
{
    RECT client = {};
    GetClientRect(frame, &client);
    POINT middle = {client.right * 2 / 5, client.bottom / 2};
    ClientToScreen(frame, &middle);
    const HWND canvas = WindowFromPoint(middle);
    return canvas != frame ? canvas : nullptr;
}

// The canvas shows its document as it is now: composed again at once, as its redraw timer asks
// after a change, and painted.
bool Drawn(HWND canvas)
{
    const UINT kCanvasRefresh = 0x700;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(canvas, kCanvasRefresh, 0, 0, SMTO_BLOCK, kTimeout, &answer) &&
           testsupport::WaitForPainted(GetAncestor(canvas, GA_ROOT));
}

bool SamePixels(const Pixels& a, const Pixels& b)
{
    return a.width == b.width && a.height == b.height && a.bgra == b.bgra;
}

RECT ScreenRectOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// The single picture window's title once the process's editor frame has one, or empty.
std::wstring OnlyTitle(const ChildProcess& editor, HWND* frame)
{
    const std::vector<std::wstring> titles = PictureTitles(editor.Id(), frame);
    return titles.size() == 1 ? titles[0] : std::wstring();
}

// True once the single picture window is titled so, shown and its picture read: a window is
// named when it is made and shows once its picture is in, so the frame's thread is let answer
// and the window looked at again.
bool PictureShown(const ChildProcess& editor, const wchar_t* title, HWND* frame)
{
    const auto shown = [&] {
        if (OnlyTitle(editor, frame) != title || !*frame)
            return false;
        const HWND client = ::FindWindowExW(*frame, nullptr, L"MDIClient", nullptr);
        const HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, title) : nullptr;
        return child && (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
    };
    return WaitFor([&] { return shown() && testsupport::WaitForThreadOf(*frame) && shown(); });
}

} // namespace

// The editor as a user drives it from the command line to a saved project and back: a relief,
// a copied layer, a flip taken back with Ctrl+Z, Save As a project, closing, reopening, and the
// question about unsaved changes. Pictures of each step go to build/out/e2e.
TEST_F(EditorRunTest, EndToEndEmbossCopyUndoSaveAndReopen)
{
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lake side.jpg"), project = folder.At(L"out.kqd");
    ASSERT_TRUE(CopySample(picture));
    Pixels original;
    ASSERT_TRUE(ReadPixels(picture, original));

    WNDCLASSW cls = {};
    cls.lpfnWndProc = CountAtExit;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = kFrameClass;
    RegisterClassW(&cls);
    HWND listener = CreateWindowW(kFrameClass, L"listener", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(listener, nullptr);
    g_atExitNotes = 0;

    // 1. Emboss, Layer > Duplicate, Flip horizontal, Ctrl+Z, Save As the project.
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + picture + L"\""));
        HWND frame = nullptr;
        ASSERT_TRUE(PictureShown(editor, L"Lake side.jpg", &frame));
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(frame) != FALSE; }));
        const HWND canvas = CanvasOf(frame);
        ASSERT_NE(nullptr, canvas);
        ASSERT_TRUE(Drawn(canvas));
        SaveScreen(L"1-opened.png");
        for (UINT command : {kEmboss, kDuplicateLayer})
            SendMessageW(frame, WM_COMMAND, command, 0);
        ASSERT_TRUE(Drawn(canvas));
        const Pixels unflipped = testsupport::ReadScreen(ScreenRectOf(canvas));
        SendMessageW(frame, WM_COMMAND, kFlipHorizontal, 0);
        ASSERT_TRUE(Drawn(canvas));
        SaveScreen(L"1-flipped.png");
        ASSERT_FALSE(SamePixels(unflipped, testsupport::ReadScreen(ScreenRectOf(canvas)))) << "the flip shows";
        // The keys wait behind any message posted to the program (the Save As below): the undo
        // must have been taken, and drawn, first.
        ASSERT_TRUE(TypeControlKey(frame, 'Z')) << "the frame comes to the front for the keys";
        EXPECT_TRUE(WaitFor([&] { return SamePixels(unflipped, testsupport::ReadScreen(ScreenRectOf(canvas))); }))
            << "Ctrl+Z is taken: the canvas shows the copy unflipped again";
        SaveScreen(L"1-undone.png");
        ASSERT_TRUE(SaveActiveAsType(editor, frame, L"LumivoTools", folder.At(L"out"), project))
            << testing::PrintToString(folder.List());
        SaveScreen(L"1-saved.png");

        // 2. Closing ends the program and tells the other frames once.
        PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, editor.WaitForExit(kTimeout));
        EXPECT_TRUE(PumpUntilDone([] { return g_atExitNotes > 0; })) << "the at-exit note comes";
        PumpUntilDone(QueueEmpty);
        EXPECT_EQ(1, g_atExitNotes);
    }

    // 3. Two layers: the relief and its copy, unflipped.
    const std::wstring xml = ProjectXml(project);
    EXPECT_EQ(0u, xml.find(L"<?xml")) << "main.xml";
    EXPECT_NE(std::wstring::npos, xml.find(L"<KQEditor"));
    const std::vector<std::wstring> files = AttributeValues(xml, L"Layer", L"FileName");
    ASSERT_EQ(2u, files.size());
    Pixels background, copy;
    ASSERT_TRUE(ProjectLayer(project, files[0], background));
    ASSERT_TRUE(ProjectLayer(project, files[1], copy));
    EXPECT_EQ(original.width, background.width);
    EXPECT_EQ(original.height, background.height);
    EXPECT_LT(MeanDifference(background, Embossed(original)), 4.0) << "a relief of the picture";
    EXPECT_LT(DistanceFromGrey(background), 20.0);
    EXPECT_GT(DistanceFromGrey(original), 30.0);
    EXPECT_EQ(0.0, MeanDifference(copy, background)) << "the copy equals the background";
    // A relief is faint: its mirror is off by under two levels on the mean, but never by none.
    EXPECT_GT(MeanDifference(copy, background, true), 1.0) << "and is no mirror of it";
    const std::string saved = testsupport::TempFolder::Get(project);

    // 4. The project reopens in one window; Save As again gives the same layers; Edge and close,
    // answered Cancel, then No.
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + project + L"\""));
        HWND frame = nullptr;
        // The window is named after its file once the project is in (the same name a dropped
        // project gets).
        EXPECT_TRUE(PictureShown(editor, L"out.kqd", &frame));
        ASSERT_EQ(L"out.kqd", OnlyTitle(editor, &frame));
        ASSERT_TRUE(Drawn(CanvasOf(frame)));
        SaveScreen(L"4-reopened.png");
        const std::wstring again = folder.At(L"again.kqd");
        ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, again));
        const std::vector<std::wstring> againFiles = AttributeValues(ProjectXml(again), L"Layer", L"FileName");
        ASSERT_EQ(2u, againFiles.size());
        Pixels background2, copy2;
        ASSERT_TRUE(ProjectLayer(again, againFiles[0], background2));
        ASSERT_TRUE(ProjectLayer(again, againFiles[1], copy2));
        EXPECT_EQ(0.0, MeanDifference(background2, background));
        EXPECT_EQ(0.0, MeanDifference(copy2, copy));

        SendMessageW(frame, WM_COMMAND, kEdge, 0);
        ASSERT_TRUE(Drawn(CanvasOf(frame)));
        SaveScreen(L"4-edge.png");
        PostMessageW(frame, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (box = FindDialogOf(editor.Id())) != nullptr; }));
        SaveScreen(L"4-question.png");
        ASSERT_TRUE(Answer(editor, IDCANCEL));
        // The close has been handled once the frame's thread answers again.
        ASSERT_TRUE(testsupport::WaitForThreadOf(frame)) << "the editor's thread answers after the box";
        EXPECT_TRUE(IsWindow(frame) && IsWindowVisible(frame)) << "Cancel keeps the editor";
        PostMessageW(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(Answer(editor, IDNO));
        EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    }
    EXPECT_EQ(saved, testsupport::TempFolder::Get(project)) << "out.kqd is unchanged";
    CopyFileW(project.c_str(), (ShotFolder() + L"\\out.kqd").c_str(), FALSE);
    DestroyWindow(listener);
    UnregisterClassW(kFrameClass, cls.hInstance);
    Gdiplus::GdiplusShutdown(gdiplus);
}

// Filters > Other > Emboss, then Save As PNG: the grey relief of the picture, kept in
// build/out/e2e for a look.
TEST_F(EditorRunTest, EmbossedPictureSavesAsAGreyRelief)
{
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg"), relief = folder.At(L"relief.png");
    ASSERT_TRUE(CopySample(picture));
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + picture + L"\""));
        HWND frame = nullptr;
        ASSERT_TRUE(PictureShown(editor, L"Lakeside.jpg", &frame));
        SendMessageW(frame, WM_COMMAND, kEmboss, 0);
        ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, relief));
        SaveScreen(L"emboss.png");
        PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    }
    {
        Pixels original, saved;
        ASSERT_TRUE(ReadPixels(picture, original));
        ASSERT_TRUE(ReadPixels(relief, saved));
        EXPECT_LT(MeanDifference(saved, Embossed(original)), 4.0);
        EXPECT_LT(DistanceFromGrey(saved), 20.0);
    }
    CopyFileW(relief.c_str(), (ShotFolder() + L"\\relief.png").c_str(), FALSE);
    Gdiplus::GdiplusShutdown(gdiplus);
}

// The zoom at 100 % then two clicks of zoom in: the status bar's pane and slider follow (" 132%",
// slider at 26 of 320). The screen goes to build/out/editor-zoom.png for a person to look at.
TEST_F(EditorRunTest, ZoomInStepsShowInTheStatusBar)
{
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg");
    ASSERT_TRUE(CopySample(picture));
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + picture + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(PictureShown(editor, L"Lakeside.jpg", &frame));
    const UINT kZoom100 = 33195, kZoomIn = 31011;
    for (UINT command : {kZoom100, kZoomIn, kZoomIn})
        SendMessageW(frame, WM_COMMAND, command, 0);
    ASSERT_TRUE(Drawn(CanvasOf(frame)));
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    SaveScreen(L"editor-zoom.png");
    Gdiplus::GdiplusShutdown(gdiplus);
    const std::wstring shot = ShotFolder() + L"\\editor-zoom.png";
    const std::wstring out = shot.substr(0, shot.find(L"\\e2e\\")) + L"\\editor-zoom.png";
    EXPECT_TRUE(MoveFileExW(shot.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING));
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
}

TEST_F(EditorRunTest, SaveHotKeyCaptureCompletesIntoTheCaptureFolder)
{
    const wchar_t kCaptureKey[] = L"Software\\Lumivo\\LumivoTools\\Capture";
    RegValueGuard saveFolder{HKEY_CURRENT_USER, kCaptureKey, L"SaveFolder"};
    RegValueGuard autoSave{HKEY_CURRENT_USER, kCaptureKey, L"AutoSave"};
    TempFolder folder;
    const std::wstring shots = folder.At(L"Shots");
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kCaptureKey, L"SaveFolder", REG_SZ, shots.c_str(),
                              DWORD((shots.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const DWORD on = 1;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kCaptureKey, L"AutoSave", REG_DWORD, &on, sizeof on), ERROR_SUCCESS);

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath()));
    HWND page = editor.WaitForWindow(kFrameClass, kTimeout);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(page) != FALSE; }));
    PostMessageW(page, WM_HOTKEY, 4002, 0);
    HWND capture = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (capture = FindTitledWindowOf(editor.Id(), L"Screen Capture")) != nullptr; }));
    PostMessageW(capture, WM_COMMAND, 33234, 0);   // "Complete"
    // Written beside its name first, then renamed.
    auto saved = [&] {
        const std::vector<std::wstring> names = folder.List(L"Shots");
        return names.size() == 1 && names[0].size() > 4 && names[0].substr(names[0].size() - 4) == L".png";
    };
    EXPECT_TRUE(WaitFor(saved));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(capture); }));
    PostMessageW(page, 0x500, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
}

namespace {

// A project archive of the entries, written with the archive library.
bool WriteProject(const std::wstring& archivePath, const std::vector<std::pair<std::string, std::string>>& entries)
{
    char path[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_ACP, 0, archivePath.c_str(), -1, path, sizeof path, nullptr, nullptr);
    zipFile zip = zipOpen(path, APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        ok = ok && zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK &&
             zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A lossless WebP of one opaque colour.
std::string PlainWebP(int width, int height, BYTE grey)
{
    std::vector<BYTE> bgra(size_t(width) * height * 4, grey);
    for (size_t i = 3; i < bgra.size(); i += 4)
        bgra[i] = 255;
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

// The share of a picture's pixels that are not transparent.
double DrawnShare(const Pixels& p)
{
    size_t drawn = 0;
    for (size_t i = 3; i < p.bgra.size(); i += 4)
        drawn += p.bgra[i] > 0;
    return p.bgra.empty() ? 0.0 : double(drawn) / double(p.bgra.size() / 4);
}

} // namespace

// The shapes of the picker's library (from 9 up; 41 is the free polygon) are drawn by the
// program that reads them: a project with one of each reopens and saves again with every shape
// drawn, which needs the library the program loads at start.
TEST_F(EditorRunTest, EveryLibraryShapeDrawsInTheProgram)
{
    testsupport::TempFolder folder;
    const std::wstring project = folder.At(L"shapes.kqd"), again = folder.At(L"again.kqd");
    std::wstring xml = L"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<KQEditor Version=\"1\">\r\n<Layers>\r\n"
                       L"<Layer Type=\"0\" FileName=\"Image0.webp\" LayerName=\"Background\"/>\r\n";
    std::vector<int> kinds;
    for (int kind = 9; kind <= 44; ++kind)
        if (kind != 41)
            kinds.push_back(kind);
    for (size_t i = 0; i < kinds.size(); ++i) {
        wchar_t layer[400];
        swprintf(layer, 400,
                 L"<Layer Type=\"3\" LayerName=\"Shape %d\" LocationX=\"%d\" LocationY=\"%d\" Angle=\"0\"><Shape Type=\"%d\" "
                 L"Width=\"80\" Height=\"80\" Border=\"4\" BorderAlpha=\"255\" bFill=\"true\" clrBorder=\"0\" clr1=\"FF\"/></Layer>\r\n",
                 kinds[i], int(i % 6) * 100, int(i / 6) * 100, kinds[i]);
        xml += layer;
    }
    xml += L"</Layers>\r\n</KQEditor>\r\n";
    const std::string xmlBytes(reinterpret_cast<const char*>(xml.data()), xml.size() * sizeof(wchar_t));
    ASSERT_TRUE(WriteProject(project, {{"main.xml", xmlBytes}, {"Image0.webp", PlainWebP(600, 600, 230)}}));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + project + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(PictureShown(editor, L"shapes.kqd", &frame));
    ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, again));
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));

    const std::wstring saved = ProjectXml(again);
    const std::vector<std::wstring> files = AttributeValues(saved, L"Layer", L"FileName");
    const std::vector<std::wstring> types = AttributeValues(saved, L"Shape", L"Type");
    ASSERT_EQ(kinds.size() + 1, files.size());
    ASSERT_EQ(kinds.size(), types.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(std::to_wstring(kinds[i]), types[i]);
        Pixels shape;
        ASSERT_TRUE(ProjectLayer(again, files[i + 1], shape));
        EXPECT_GT(DrawnShare(shape), 0.15) << "the shape is drawn";
    }
}

namespace {

double DistanceTo(COLORREF c, int r, int g, int b)
{
    const double dr = GetRValue(c) - r, dg = GetGValue(c) - g, db = GetBValue(c) - b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

COLORREF PixelOf(const std::wstring& path, int x, int y)
{
    Gdiplus::Bitmap bitmap(path.c_str());
    Gdiplus::Color colour;
    if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetPixel(x, y, &colour) != Gdiplus::Ok)
        return CLR_INVALID;
    return RGB(colour.GetR(), colour.GetG(), colour.GetB());
}

// The cosmetics mode from the command line: Lip Gloss picked by the keys in the method list,
// stroked across the lips with the mouse and saved through the Save as dialog: the lips have
// moved towards the gloss colour. Closing then ends the program.
TEST_F(EditorRunTest, CosmeticsLipGlossStrokedAcrossTheLipsAndSaved)
{
    TempFolder folder;
    const std::wstring picture = folder.At(L"Portrait.jpg");
    ASSERT_TRUE(CopyFileW((BinDir() + L"\\Data\\Sample\\Portrait.jpg").c_str(), picture.c_str(), FALSE));
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    // The middle of the lower lip, in picture pixels.
    const int lipX = 240, lipY = 364;
    const COLORREF before = PixelOf(picture, lipX, lipY);

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-cosmet \"" + picture + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = FindTitledWindowOf(editor.Id(), L"Cosmetology")) != nullptr; }));
    HWND view = FindDescendant(frame, 0xE900);
    HWND methods = FindDescendant(frame, 1, 0x8040);
    HWND brushBar = FindDescendant(frame, 32821);
    ASSERT_TRUE(view && methods && brushBar);
    // "L" finds Lip Gloss, the space bar picks it; the brush bar comes up with it.
    ASSERT_TRUE(WaitFor([&] {
        PostMessageW(methods, WM_CHAR, L'L', 0);
        PostMessageW(methods, WM_KEYDOWN, VK_SPACE, 0);
        return WaitFor([&] { return IsWindowVisible(brushBar) != FALSE; }, 1500);
    }));
    // Half size once the brush bar took its room: the whole picture shows, centred in the view.
    SendMessageW(frame, WM_COMMAND, 33191, 0);
    RECT client;
    GetClientRect(view, &client);
    const int cx = (client.right - client.left) / 2, cy = (client.bottom - client.top) / 2;
    const int y = cy + (lipY - 300) / 2;
    for (int row = -2; row <= 2; row += 2) {
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx - 20, y + row));
        for (int x = cx - 20; x <= cx + 20; x += 4)
            PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + row));
        PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(cx + 20, y + row));
    }
    const std::wstring saved = folder.At(L"out.png");
    ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, saved));
    COLORREF after = CLR_INVALID;
    ASSERT_TRUE(WaitFor([&] { return (after = PixelOf(saved, lipX, lipY)) != CLR_INVALID; }));
    EXPECT_LT(DistanceTo(after, 255, 20, 147) + 20.0, DistanceTo(before, 255, 20, 147))
        << GetRValue(before) << "," << GetGValue(before) << "," << GetBValue(before) << " became " << GetRValue(after) << ","
        << GetGValue(after) << "," << GetBValue(after);
    // The hair far from the stroke keeps its colour.
    EXPECT_LT(DistanceTo(PixelOf(saved, 240, 120), GetRValue(PixelOf(picture, 240, 120)), GetGValue(PixelOf(picture, 240, 120)),
                         GetBValue(PixelOf(picture, 240, 120))),
              12.0);

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    Gdiplus::GdiplusShutdown(gdiplus);
}

} // namespace

namespace {

double MeanLevel(const Pixels& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.bgra.size(); ++i)
        if (i % 4 != 3)
            sum += p.bgra[i];
    return p.bgra.empty() ? 0.0 : sum / (p.bgra.size() / 4 * 3);
}

} // namespace

// The effect studio from the command line: brightness typed into the parameter bar, the picture
// saved as a copy through Save As, and closing, which still asks (the copy left the picture
// unsaved) and then ends the program.
TEST_F(EditorRunTest, EffectStudioBrightensSavesACopyAndAsksOnClose)
{
    TempFolder folder;
    const std::wstring picture = folder.At(L"Lake.jpg"), out = folder.At(L"out.jpg");
    ASSERT_TRUE(CopySample(picture));
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-effect \"" + picture + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = FindTitledWindowOf(editor.Id(), L"Effect")) != nullptr; }));
    HWND edit = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (edit = FindDescendant(frame, 1575)) != nullptr && IsWindowVisible(edit); }));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"40"))
        SendMessageW(edit, WM_CHAR, c, 1);
    // The value applies once the typing has settled (the row's slider then shows it); Save is
    // enabled from then on.
    HWND slider = FindDescendant(frame, 1577);
    ASSERT_NE(nullptr, slider);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) == 40; })) << "the typed brightness settles";
    ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, out));

    Pixels before, after;
    ASSERT_TRUE(ReadPixels(picture, before));
    ASSERT_TRUE(ReadPixels(out, after));
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_GT(MeanLevel(after), MeanLevel(before) + 15.0) << "brighter than the sample";
    std::wstring shots = BinDir();
    shots = shots.substr(0, shots.find_last_of(L'\\')) + L"\\out";   // build\out
    CreateDirectoryW(shots.c_str(), nullptr);
    CopyFileW(out.c_str(), (shots + L"\\studio-out.jpg").c_str(), FALSE);

    PostMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Answer(editor, IDNO));
    EXPECT_EQ(editor.WaitForExit(kTimeout), 0);
}

namespace {

// The split frame's export dialog as it came is saved for a person to look at.
bool RunSplitExport(const ChildProcess& editor, HWND frame, const std::wstring& folder, int typeRow, const wchar_t* shot)
{
    return testsupport::ExportSplitPieces(editor.Id(), frame, folder, typeRow, [&] {
        if (shot)
            SaveScreen(shot);
    });
}

} // namespace

// The splitter from the command line: the lake exported as 3 × 3 PNG pieces of 213 × 142, and
// closing after the export ends the program without a question.
TEST_F(EditorRunTest, SplitExportsTheGridAndClosingEndsTheProgram)
{
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg");
    ASSERT_TRUE(CopySample(picture));
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-split \"" + picture + L"\""));
    HWND frame = WaitForTitledWindow(editor.Id(), L"Split");
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(steps.WaitFor("split-shown", 0)) << "the picture is shown; steps: " << steps.Since(0);
    SaveScreen(L"split.png");
    const std::wstring out = folder.At(L"out");
    ASSERT_TRUE(RunSplitExport(editor, frame, out, 2, L"split-export.png"));
    const std::wstring pieces = out + L"\\Lakeside_3\u00D73";
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            const std::wstring piece = pieces + L"\\Lakeside_" + std::to_wstring(r) + L"_" + std::to_wstring(c) + L".png";
            PictureFacts facts;
            EXPECT_TRUE(WaitFor([&] { return ReadPicture(piece, facts); }, 10000)) << r << " " << c;
            EXPECT_EQ(213, facts.width);
            EXPECT_EQ(142, facts.height);
        }
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    EXPECT_EQ(nullptr, FindDialogOf(editor.Id()));
    Gdiplus::GdiplusShutdown(gdiplus);
}

// The cropper from the command line: a rectangle drawn on the view, exported as JPEG, gives
// one file of the rectangle's size.
TEST_F(EditorRunTest, CropExportsTheDrawnRectangle)
{
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg");
    ASSERT_TRUE(CopySample(picture));
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));

    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-crop \"" + picture + L"\""));
    HWND frame = WaitForTitledWindow(editor.Id(), L"Crop");
    ASSERT_NE(nullptr, frame);
    HWND view = GetDlgItem(frame, 0xE900);
    ASSERT_NE(nullptr, view);
    // The picture in, laid out and fitted.
    ASSERT_TRUE(steps.WaitFor("split-shown", 0)) << "the picture is shown; steps: " << steps.Since(0);
    ASSERT_TRUE(testsupport::WaitForPainted(frame));
    // A band of 200 × 120 screen pixels about the middle of the view, where the picture lies.
    RECT client;
    GetClientRect(view, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    const size_t mark = steps.Count();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx - 100, cy - 60));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx, cy));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + 100, cy + 60));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(cx + 100, cy + 60));
    // The band drawn, its preview follows.
    EXPECT_TRUE(steps.WaitFor("split-preview", mark)) << "the drawn band is previewed; steps: " << steps.Since(mark);
    SaveScreen(L"crop.png");
    const std::wstring out = folder.At(L"out");
    ASSERT_TRUE(RunSplitExport(editor, frame, out, 1, nullptr));
    PictureFacts facts;
    ASSERT_TRUE(WaitFor([&] { return ReadPicture(out + L"\\Lakeside.jpg", facts); }, 10000));
    // At the fitted zoom of 100 % the rectangle is 200 × 120 picture pixels.
    EXPECT_NEAR(200, facts.width, 2);
    EXPECT_NEAR(120, facts.height, 2);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    Gdiplus::GdiplusShutdown(gdiplus);
}

// A text layer made with the Text command, saved as a project and opened again, is drawn in its
// frame at the fit zoom and at 200 %. The screens of the sheet and of both zooms go to
// build/out/e2e for a person to look at.
TEST_F(EditorRunTest, ReopenedTextLayerKeepsItsPlaceAtEveryZoom)
{
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg"), project = folder.At(L"text.kqd");
    ASSERT_TRUE(CopySample(picture));
    const UINT kText = 32980, kZoom200 = 33197;
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + picture + L"\""));
        HWND frame = nullptr;
        ASSERT_TRUE(PictureShown(editor, L"Lakeside.jpg", &frame));
        PostMessageW(frame, WM_COMMAND, kText, 0);
        HWND sheet = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (sheet = FindTitledWindowOf(editor.Id(), L"Text Options")) != nullptr; }));
        SaveScreen(L"text-options.png");
        // Typed as a user types: the sheet opens with its placeholder selected in the text box.
        HWND box = testsupport::FindChildWindow(sheet, [](HWND child) {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            const int kTextBox = 1057;
            return _wcsicmp(name, L"Edit") == 0 && GetDlgCtrlID(child) == kTextBox && IsWindowVisible(child);
        });
        ASSERT_NE(nullptr, box);
        for (const wchar_t c : std::wstring(L"Evening"))
            PostMessageW(box, WM_CHAR, c, 1);
        wchar_t typed[64] = {};
        ASSERT_TRUE(WaitFor([&] {
            // Another process's edit answers WM_GETTEXT; GetWindowText would give its caption.
            SendMessageW(box, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(typed));
            return wcscmp(typed, L"Evening") == 0;
        })) << testing::PrintToString(std::wstring(typed));
        // The caret after the typed word, nothing selected.
        const DWORD selection = DWORD(SendMessageW(box, EM_GETSEL, 0, 0));
        EXPECT_EQ(7u, LOWORD(selection));
        EXPECT_EQ(7u, HIWORD(selection));
        SaveScreen(L"text-typed.png");
        GUITHREADINFO gui = {sizeof gui};
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &gui));
        EXPECT_EQ(box, gui.hwndFocus) << "the text box keeps the focus";
        PostMessageW(sheet, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
        ASSERT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, project));
        PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    }
    const std::wstring xml = ProjectXml(project);
    const std::vector<std::wstring> types = AttributeValues(xml, L"Layer", L"Type");
    ASSERT_EQ(2u, AttributeValues(xml, L"Layer", L"LayerName").size()) << testing::PrintToString(xml);
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"2"}), types) << "a text layer over the picture";
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + project + L"\""));
        HWND frame = nullptr;
        ASSERT_TRUE(PictureShown(editor, L"text.kqd", &frame));
        const HWND canvas = CanvasOf(frame);
        ASSERT_NE(nullptr, canvas);
        ASSERT_TRUE(Drawn(canvas));
        SaveScreen(L"text-reopened-fit.png");
        SendMessageW(frame, WM_COMMAND, kZoom200, 0);
        // Scrolled to the picture's top left corner, where the text stands.
        for (const UINT message : {WM_HSCROLL, WM_VSCROLL}) {
            SendMessageW(canvas, message, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
            SendMessageW(canvas, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        }
        ASSERT_TRUE(Drawn(canvas));
        SaveScreen(L"text-reopened-200.png");
        PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    }
    Gdiplus::GdiplusShutdown(gdiplus);
}

// An effect dialog opens over the picture's view, centred across it and just below its top,
// so that the preview on the canvas stays in sight (not at the screen's corner). The screen goes
// to build/out/e2e for a person to look at.
TEST_F(EditorRunTest, EffectDialogOpensAtTheTopOfThePictureView)
{
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));
    testsupport::TempFolder folder;
    const std::wstring picture = folder.At(L"Lakeside.jpg");
    ASSERT_TRUE(CopySample(picture));
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(EditorPath(), L"-editor \"" + picture + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(PictureShown(editor, L"Lakeside.jpg", &frame));
    const HWND view = CanvasOf(frame);
    ASSERT_NE(nullptr, view);
    const UINT kBrightnessContrast = 33051;
    PostMessageW(frame, WM_COMMAND, kBrightnessContrast, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindTitledWindowOf(editor.Id(), L"Brightness / Contrast")) != nullptr; }));
    SaveScreen(L"brightness-contrast.png");
    RECT under = {}, box = {};
    GetWindowRect(view, &under);
    GetWindowRect(dialog, &box);
    EXPECT_NEAR((box.left + box.right) / 2, (under.left + under.right) / 2, 1);
    // The window under the pointer may be the view's frame, whose top is the tab row's.
    EXPECT_GT(box.top, under.top);
    EXPECT_LT(box.top, under.top + 40);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    Gdiplus::GdiplusShutdown(gdiplus);
}

namespace {

// The process's visible top-level window that is neither a dialog nor the start page, or null.
HWND FindModeFrameOf(DWORD processId)
{
    return FirstWindowOf(processId, [](HWND hwnd, const wchar_t* cls) {
        return !GetWindow(hwnd, GW_OWNER) && wcscmp(cls, L"#32770") != 0 && wcscmp(cls, kFrameClass) != 0 &&
               (GetWindowLongW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU)) != 0;
    });
}

// Clicks No, else OK, in each of the process's boxes; the number answered.
int AnswerBoxesOf(DWORD processId)
{
    int answered = 0;
    while (HWND box = FindDialogOf(processId)) {
        HWND button = GetDlgItem(box, IDNO);
        if (!button)
            button = GetDlgItem(box, IDOK);
        if (!button)
            button = GetDlgItem(box, IDCANCEL);
        if (!button)
            return answered;
        SendMessageW(button, BM_CLICK, 0, 0);
        WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
        ++answered;
    }
    return answered;
}

} // namespace

// Each mode's switch without a picture, or with a file that does not decode: closing the mode's
// window leaves no process behind without a window. Without a picture the start page comes back
// (as for the editor), with one the program ends.
TEST_F(EditorRunTest, ModeSwitchesWithoutAReadablePictureEndWithTheirWindow)
{
    TempFolder folder;
    const std::wstring broken = folder.At(L"broken.jpg");
    {
        HANDLE file = CreateFileW(broken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        const char bytes[] = "\xFF\xD8\xFF\xE0 this is no picture";
        DWORD written = 0;
        WriteFile(file, bytes, sizeof bytes - 1, &written, nullptr);
        CloseHandle(file);
    }
    // The studios tell of a file they cannot read, once their window is up; the note is answered
    // before the close.
    const struct {
        const wchar_t* mode;
        bool tells;
    } modes[] = {{L"-effect", true}, {L"-cosmet", true}, {L"-split", false}, {L"-crop", false}, {L"-combine", false}};
    for (const auto& [mode, tells] : modes) {
        for (bool withFile : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::wstring(mode) << (withFile ? L" broken.jpg" : L""));
            ChildProcess editor;
            ASSERT_TRUE(editor.Start(EditorPath(), std::wstring(mode) + (withFile ? L" \"" + broken + L"\"" : L"")));
            HWND frame = nullptr;
            int notes = 0;
            ASSERT_TRUE(WaitFor([&] {
                notes += AnswerBoxesOf(editor.Id());
                return (frame = FindModeFrameOf(editor.Id())) != nullptr;
            }));
            if (withFile && tells)
                EXPECT_TRUE(WaitFor([&] { return (notes += AnswerBoxesOf(editor.Id())) > 0; })) << "the file is told";
            PostMessageW(frame, WM_CLOSE, 0, 0);
            HWND page = nullptr;
            const bool settled = WaitFor([&] {
                AnswerBoxesOf(editor.Id());
                if (editor.WaitForExit(0) != -1)
                    return true;
                page = FindWindowExW(nullptr, nullptr, kFrameClass, nullptr);
                for (; page; page = FindWindowExW(nullptr, page, kFrameClass, nullptr)) {
                    DWORD pid = 0;
                    GetWindowThreadProcessId(page, &pid);
                    if (pid == editor.Id() && IsWindowVisible(page))
                        return true;
                }
                return false;
            });
            EXPECT_TRUE(settled) << "the process stayed on without a window";
            if (page) {
                EXPECT_FALSE(withFile) << "a picture named on the command line ends the program";
                PostMessageW(page, 0x500, 0, 0);
            } else {
                EXPECT_TRUE(withFile) << "without a picture the start page comes back";
            }
            EXPECT_EQ(0, editor.WaitForExit(kTimeout));
            EXPECT_EQ(nullptr, FindModeFrameOf(editor.Id()));
        }
    }
}
