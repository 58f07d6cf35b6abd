// The page maker in the real program: started with a list of two pictures, a layout of two slots
// chosen in the layout list, zoomed to 200 % and saved twice through the Save as dialog, as a
// picture and as a project; then a save onto a read-only file fails, is told, and closing asks.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <gdiplus.h>
#include <minizip/unzip.h>
#include "EditorAppTestSupport.h"
#include "FileDialogDriver.h"
#include "ProgramDriver.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

namespace pagerun {

using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::ProjectXml;
using testsupport::SaveScreen;
using testsupport::WaitFor;

// Waits for the process's next message box, keeps its texts and presses the button.
bool AnswerBox(const ChildProcess& child, int button, std::wstring& texts)
{
    return testsupport::AnswerMessageBox(child.Id(), button, &texts);
}

std::wstring ShotPath(const std::wstring& name)
{
    return testsupport::OutFolder(L"e2e") + L"\\" + name;
}

const DWORD kTimeout = 30000;

// The process's largest visible top-level window that is no dialog, or null.
HWND MainWindowOf(DWORD processId)
{
    HWND best = nullptr;
    long bestArea = 0;
    for (HWND at = GetTopWindow(nullptr); at; at = GetWindow(at, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(at, &pid);
        wchar_t cls[64] = {};
        GetClassNameW(at, cls, 64);
        RECT rect;
        GetWindowRect(at, &rect);
        const long area = (rect.right - rect.left) * (rect.bottom - rect.top);
        if (pid == processId && IsWindowVisible(at) && wcscmp(cls, L"#32770") != 0 && area > bestArea) {
            best = at;
            bestArea = area;
        }
    }
    return best;
}

// Save as through the dialog: the command, the dialog's title, the name typed and OK.
void SaveAsThroughDialog(const ChildProcess& child, HWND frame, const std::wstring& path)
{
    PostMessageW(frame, WM_COMMAND, 32923, 0);
    HWND dialog = testsupport::WaitForFileDialog(child.Id(), kTimeout);
    ASSERT_NE(nullptr, dialog);
    // The translation of "Save as" (the word's case is the language file's).
    EXPECT_EQ(0, _wcsicmp(L"Save as", testsupport::FileDialogCaption(dialog).c_str()));
    ASSERT_TRUE(testsupport::ChooseFileInDialog(dialog, path));
    ASSERT_TRUE(WaitFor([&] { return editorapp::FileExists(path) && !IsWindow(dialog); }));
    // The file is whole once the frame's thread, which writes it, answers again.
    ASSERT_TRUE(testsupport::WaitForThreadOf(frame)) << "the save ends";
}

// Sends the command: it has been handled once this returns true.
bool Command(HWND frame, UINT id)
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(frame, WM_COMMAND, id, 0, SMTO_BLOCK, kTimeout, &answer) != 0;
}

// The mean colour of a 9 x 9 square around (x, y).
Gdiplus::Color MeanAround(Gdiplus::Bitmap& picture, int x, int y)
{
    int r = 0, g = 0, b = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            Gdiplus::Color c;
            picture.GetPixel(x + dx, y + dy, &c);
            r += c.GetR(), g += c.GetG(), b += c.GetB();
        }
    return Gdiplus::Color(BYTE(r / 81), BYTE(g / 81), BYTE(b / 81));
}

bool Near(const Gdiplus::Color& a, const Gdiplus::Color& b, int tolerance)
{
    return std::abs(a.GetR() - b.GetR()) <= tolerance && std::abs(a.GetG() - b.GetG()) <= tolerance &&
           std::abs(a.GetB() - b.GetB()) <= tolerance;
}

size_t Count(const std::wstring& text, const std::wstring& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(PageRunTest, TwoPicturesOnTwoSlotsSaveAsPictureAndProjectAndAReadOnlyFileIsTold)
{
    testsupport::TempFolder folder;
    const std::wstring samples = BinDir() + L"\\Data\\Sample\\";
    const std::wstring first = folder.At(L"Lakeside.jpg"), second = folder.At(L"Portrait.jpg");
    ASSERT_TRUE(CopyFileW((samples + L"Lakeside.jpg").c_str(), first.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((samples + L"Portrait.jpg").c_str(), second.c_str(), FALSE));
    const std::wstring list = folder.At(L"pictures.lst");
    ASSERT_TRUE(editorapp::PutUtf16(list, first + L"\r\n" + second + L"\r\n"));
    // The template tab opens.
    editorapp::RegValueGuard lastPage(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools\\Page", L"LastPage");
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools\\Page", 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    const DWORD templates = 2;
    RegSetValueExW(key, L"LastPage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&templates), sizeof templates);
    RegCloseKey(key);
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr));

    // The page's paints tell how many of the pictures they show.
    testsupport::StepTimes steps;
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(BinDir() + L"\\LumivoTools.exe", L"/page /il \"" + list + L"\""));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = testsupport::FindTitledWindowOf(editor.Id(), L"Page", true)) != nullptr; }));
    ASSERT_TRUE(steps.WaitFor("page-paint", 0, 2)) << "the random layout shows both pictures; steps: " << steps.Since(0);
    // Only the layouts of two slots are listed; the first is chosen once the list has read its
    // folder and drawn its thumbnails (a click before lands on no item).
    const size_t listed = steps.Count();
    ASSERT_TRUE(Command(frame, 33146));
    HWND layouts = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (layouts = testsupport::FindLeftList(frame, 2)) != nullptr; }));
    ASSERT_TRUE(steps.WaitFor("list-pass", listed)) << "the layouts are listed; steps: " << steps.Since(listed);
    ASSERT_TRUE(testsupport::WaitForPainted(layouts)) << "the layouts are drawn";
    // The first item's place: the window there takes the click (in its own coordinates).
    POINT item = {60, 50};
    ClientToScreen(layouts, &item);
    HWND target = WindowFromPoint(item);
    ASSERT_NE(nullptr, target);
    ScreenToClient(target, &item);
    size_t mark = steps.Count(), laidOut = 0;
    PostMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(item.x, item.y));
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.x, item.y));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(item.x, item.y));
    // The layout, then the pictures fitted, rendered and painted on it.
    ASSERT_TRUE(steps.WaitFor("page-layout", mark, -1, kTimeout, &laidOut)) << "the layout is taken; steps: " << steps.Since(mark);
    ASSERT_TRUE(steps.WaitFor("page-paint", laidOut, 2)) << "both pictures on the layout; steps: " << steps.Since(mark);

    mark = steps.Count();
    ASSERT_TRUE(Command(frame, 33197));   // 200%
    EXPECT_TRUE(steps.WaitFor("page-paint", mark, 2)) << "painted at 200 %; steps: " << steps.Since(mark);
    EXPECT_TRUE(testsupport::WaitForScreenPainted());
    SaveScreen(ShotPath(L"page-200.png"));

    const std::wstring flat = folder.At(L"out.jpg"), project = folder.At(L"out.kqd");
    ASSERT_NO_FATAL_FAILURE(SaveAsThroughDialog(editor, frame, project));
    ASSERT_NO_FATAL_FAILURE(SaveAsThroughDialog(editor, frame, flat));
    {
        // Each photo lies at its slot's centre, on a white page.
        Gdiplus::Bitmap page(flat.c_str());
        ASSERT_EQ(1200u, page.GetWidth());
        ASSERT_EQ(800u, page.GetHeight());
        Gdiplus::Bitmap lake(first.c_str()), portrait(second.c_str());
        EXPECT_TRUE(Near(MeanAround(page, 6, 6), Gdiplus::Color(255, 255, 255), 8));
        EXPECT_TRUE(Near(MeanAround(page, 305, 400), MeanAround(lake, lake.GetWidth() / 2, lake.GetHeight() / 2), 40));
        EXPECT_TRUE(Near(MeanAround(page, 895, 400), MeanAround(portrait, portrait.GetWidth() / 2, portrait.GetHeight() / 2), 40));
    }
    const std::wstring asSaved = folder.At(L"as-saved.jpg");
    ASSERT_TRUE(CopyFileW(flat.c_str(), asSaved.c_str(), FALSE));
    const std::wstring xml = ProjectXml(project);
    EXPECT_EQ(3u, Count(xml, L"<Layer ")) << std::string(xml.begin(), xml.end()).substr(0, 400);

    // Save writes the file saved last, the page's own since, without asking; once that file is
    // read-only, a save of a change is told, leaves the file alone and the page changed.
    const auto written = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExW(flat.c_str(), GetFileExInfoStandard, &data);
        return data.ftLastWriteTime;
    };
    const FILETIME savedAs = written();
    ASSERT_TRUE(Command(frame, 33046));   // automatic transparency: a change
    PostMessageW(frame, WM_COMMAND, 32901, 0);
    ASSERT_TRUE(WaitFor([&] {
        const FILETIME now = written();
        return CompareFileTime(&savedAs, &now) != 0;
    })) << "Save writes the page's file";
    ASSERT_TRUE(testsupport::WaitForThreadOf(frame)) << "the save ends";
    EXPECT_EQ(nullptr, testsupport::FindFileDialog(editor.Id()));
    HWND dialog = nullptr;
    std::wstring texts;
    ASSERT_TRUE(SetFileAttributesW(flat.c_str(), FILE_ATTRIBUTE_READONLY));
    const FILETIME before = written();
    ASSERT_TRUE(Command(frame, 33046));
    PostMessageW(frame, WM_COMMAND, 32901, 0);
    ASSERT_TRUE(AnswerBox(editor, IDOK, texts));
    EXPECT_NE(std::wstring::npos, texts.find(L"Fail to save !")) << std::string(texts.begin(), texts.end());
    const FILETIME after = written();
    EXPECT_EQ(0, CompareFileTime(&before, &after));
    PostMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(AnswerBox(editor, IDNO, texts));
    EXPECT_NE(std::wstring::npos, texts.find(L"Save changes before continuing ?"));
    // Started with pictures, the page maker's close ends the program.
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
    SetFileAttributesW(flat.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The editor opens the project with the same picture: saved again from there, it matches.
    ChildProcess reopen;
    ASSERT_TRUE(reopen.Start(BinDir() + L"\\LumivoTools.exe", L"/editor \"" + project + L"\""));
    HWND editorFrame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editorFrame = MainWindowOf(reopen.Id())) != nullptr; }));
    // The project is in once its window is named after it.
    ASSERT_TRUE(WaitFor([&] { return testsupport::PictureTitles(reopen.Id()) == std::vector<std::wstring>{L"out.kqd"}; }));
    const std::wstring again = folder.At(L"again.png");
    PostMessageW(editorFrame, WM_COMMAND, 32923, 0);
    dialog = testsupport::WaitForFileDialog(reopen.Id(), kTimeout);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(testsupport::ChooseFileInDialog(dialog, again));
    ASSERT_TRUE(WaitFor([&] { return editorapp::FileExists(again) && !IsWindow(dialog); }));
    ASSERT_TRUE(testsupport::WaitForThreadOf(editorFrame)) << "the save ends";
    {
        Gdiplus::Bitmap page(asSaved.c_str()), reopened(again.c_str());
        ASSERT_EQ(page.GetWidth(), reopened.GetWidth());
        ASSERT_EQ(page.GetHeight(), reopened.GetHeight());
        for (const POINT at : {POINT{305, 400}, POINT{895, 400}, POINT{200, 200}, POINT{1000, 650}})
            EXPECT_TRUE(Near(MeanAround(page, at.x, at.y), MeanAround(reopened, at.x, at.y), 16)) << at.x << "," << at.y;
    }
    PostMessageW(editorFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, reopen.WaitForExit(kTimeout));
    Gdiplus::GdiplusShutdown(gdiplus);
}

// Started with "/page" and no picture the page maker is the program's first frame under no code
// of the command line's: its close brings the start page back, and the program runs on until
// the start page ends it.
TEST(PageRunTest, APageMakerStartedWithoutPicturesClosesToTheStartPage)
{
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(BinDir() + L"\\LumivoTools.exe", L"/page"));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = testsupport::FindTitledWindowOf(editor.Id(), L"Page", true)) != nullptr; }));
    ASSERT_TRUE(testsupport::WaitForThreadOf(frame)) << "the page maker is open";
    PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND start = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        start = testsupport::FindTitledWindowOf(editor.Id(), L"Lumivo Tools", true);
        return start && !IsWindow(frame);
    })) << "the start page comes back";
    EXPECT_EQ(-1, editor.WaitForExit(0)) << "the program runs on";
    PostMessageW(start, 0x500, 0, 0);   // the start page's end of the program
    EXPECT_EQ(0, editor.WaitForExit(kTimeout));
}

} // namespace pagerun
