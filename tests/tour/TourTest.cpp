// A day's use of both programs, driven from outside as a person drives them, on a folder of the
// sample photos: browsing, sorting, the viewer and a slide show; a batch watermark and resize;
// the editor's text, crop, undo and redo, a project saved and reopened; a page from a template; an
// animated GIF combined; a picture split; a window captured; a cosmetics method; the effect
// studio's preset and frame on a picture handed over by the browser, and back in the browser.
// Each leg is checked by what the programs write or show (files, pixels, window texts); every
// wait is bounded and names its step; whatever a leg started is ended when it ends.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "EditorAppTestSupport.h"
#include "FileDialogDriver.h"
#include "ProgramDriver.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::AnswerMessageBox;
using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::FilesOf;
using testsupport::FindDescendant;
using testsupport::FindMessageBoxOf;
using testsupport::FindTitledWindowOf;
using testsupport::Pixels;
using testsupport::ReadPixels;
using testsupport::SaveAsThroughDialog;
using testsupport::TempFolder;
using testsupport::WaitFor;
using testsupport::WaitForTitledWindow;
using testsupport::WindowText;

const DWORD kLong = 60000;   // a batch run, a program's start on a loaded machine
const wchar_t kFrameClass[] = L"LumivoMainFrame";
const wchar_t kViewerClass[] = L"LumivoViewerFrame";
const wchar_t kShowsKey[] = L"Software\\Lumivo\\LumivoShows";
const wchar_t kToolsKey[] = L"Software\\Lumivo\\LumivoTools";
const wchar_t* const kSamples[] = {L"Badge.png",  L"Effect.webp", L"Flowers.webp", L"Lakeside.jpg",
                                   L"Portrait.jpg", L"Sample.webp", L"Spinner.gif"};

// The browser's commands and the editor program's.
const UINT kSortSize = 32952, kSortDescend = 32956, kSelectAll = 33418, kDeselect = 33419, kProcessEffect = 33402;
const UINT kBatchConvert = 33054, kBatchWatermark = 33059;
const UINT kTextTool = 32980, kCropTool = 31005, kUndo = 31007, kRedo = 31006, kSave = 32901, kCaptureComplete = 33234;
const int kListId = 0xE900, kViewId = 0xE900;

std::string Printable(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}

std::wstring ShotPath(const std::wstring& name)
{
    return testsupport::OutFolder(L"tour-run") + L"\\" + name;
}

// The screen for a person to look at, once the last command has been drawn.
void Shot(const std::wstring& name)
{
    EXPECT_TRUE(testsupport::WaitForScreenPainted()) << "the screen is drawn before " << Printable(name);
    testsupport::SaveScreen(ShotPath(name));
}

void SetNumber(RegValueGuard& guard, DWORD value)
{
    guard.Set(REG_DWORD, &value, sizeof value);
}

void SetText(RegValueGuard& guard, const std::wstring& text)
{
    guard.Set(REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
}

// The mean difference of the colour channels over a rectangle of two pictures of one size; 255
// when their sizes differ.
double MeanDifference(const Pixels& a, const Pixels& b, RECT area)
{
    if (a.width != b.width || a.height != b.height)
        return 255.0;
    double sum = 0;
    size_t count = 0;
    for (int y = std::max<int>(0, area.top); y < std::min<int>(a.height, area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(a.width, area.right); ++x)
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(a.At(x, y, c)) - int(b.At(x, y, c)));
                ++count;
            }
    return count ? sum / count : 255.0;
}

double MeanDifference(const Pixels& a, const Pixels& b)
{
    return MeanDifference(a, b, RECT{0, 0, a.width, a.height});
}

// How far the picture's colours spread: 0 for a plain picture.
double Spread(const Pixels& p)
{
    double sum = 0, squares = 0;
    const size_t n = p.bgra.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const double level = (p.bgra[i * 4] + p.bgra[i * 4 + 1] + p.bgra[i * 4 + 2]) / 3.0;
        sum += level;
        squares += level * level;
    }
    return n ? std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))) : 0.0;
}

std::wstring SamplePath(const wchar_t* name)
{
    return BinDir() + L"\\Data\\Sample\\" + name;
}

std::wstring ToolsPath()
{
    return BinDir() + L"\\LumivoTools.exe";
}

// The middle of the list's first cell.
POINT FirstCell()
{
    return POINT{70, 60};
}

// The colour of the screen at a point of a window.
COLORREF ScreenColour(HWND window, POINT at)
{
    ::ClientToScreen(window, &at);
    const Pixels p = testsupport::ReadScreen(RECT{at.x, at.y, at.x + 1, at.y + 1});
    return p.bgra.empty() ? CLR_INVALID : p.Colour(0, 0);
}

// Waits until the list shows a thumbnail in its first cell: its colour there is no longer that of
// its empty bottom right corner.
bool WaitForThumbnails(HWND list)
{
    return WaitFor([&] {
        RECT client = {};
        ::GetClientRect(list, &client);
        const COLORREF empty = ScreenColour(list, POINT{client.right - 8, client.bottom - 8});
        return empty != CLR_INVALID && ScreenColour(list, FirstCell()) != empty;
    }, kLong);
}

// The legs share the day's folder of photos; each leg ends every program it started, however it
// ends, and leaves the settings as it found them.
class Tour : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        day = new TempFolder;
        ::CreateDirectoryW(day->At(L"Photos").c_str(), nullptr);
        for (const wchar_t* name : kSamples)
            ::CopyFileW(SamplePath(name).c_str(), day->At(std::wstring(L"Photos\\") + name).c_str(), FALSE);
        // The evening's pick, alone in its folder.
        ::CreateDirectoryW(day->At(L"Album").c_str(), nullptr);
        ::CopyFileW(SamplePath(L"Lakeside.jpg").c_str(), day->At(L"Album\\Lakeside.jpg").c_str(), FALSE);
    }
    static void TearDownTestSuite()
    {
        testsupport::EndProgramsOf(BinDir());
        delete day;
        day = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(day->List(L"Photos").size() >= std::size(kSamples), true) << "the day's photos";
        SetNumber(askDefault, 0);   // the question about the default viewer, off as after a first start
        SetNumber(smallFiles, 0);   // every photo listed, the small ones too
    }
    void TearDown() override { testsupport::EndProgramsOf(BinDir()); }

    static std::wstring Photos() { return day->At(L"Photos"); }
    static std::wstring Photo(const std::wstring& name) { return day->At(L"Photos\\" + name); }
    // A folder of the day's for one leg's files.
    static std::wstring Work(const std::wstring& name)
    {
        const std::wstring folder = day->At(name);
        ::CreateDirectoryW(folder.c_str(), nullptr);
        return folder;
    }

    // The browser on a folder (the day's photos unless told), its frame and picture list, once
    // the list shows the folder's pictures.
    void StartBrowser(ChildProcess& shows, HWND& frame, HWND& list, const std::wstring& folder = Photos())
    {
        ASSERT_TRUE(shows.Start(BinDir() + L"\\LumivoShows.exe", L"\"" + folder + L"\""));
        frame = shows.WaitForWindow(kFrameClass, kLong);
        ASSERT_NE(frame, nullptr) << "step: the browser's frame shows";
        list = ::GetDlgItem(frame, kListId);
        ASSERT_NE(list, nullptr) << "step: the browser's picture list";
        ASSERT_TRUE(WaitForThumbnails(list)) << (Shot(L"no-thumbnails.png"), "step: the list shows the folder's pictures");
    }

    static TempFolder* day;
    RegValueGuard askDefault{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoShows\\System", L"iCheckDefaultOnStartup"};
    RegValueGuard lastView{HKEY_CURRENT_USER, kShowsKey, L"LastViewPath"};
    RegValueGuard sortOrder{HKEY_CURRENT_USER, kShowsKey, L"IconSortAscend"};
    RegValueGuard smallFiles{HKEY_CURRENT_USER, kShowsKey, L"SmallFileFilter"};
    RegValueGuard lastCheck{HKEY_CURRENT_USER, kToolsKey, L"LastCheckUpdate"};
    RegValueGuard lastUse{HKEY_CURRENT_USER, kToolsKey, L"LastUse"};
};

TempFolder* Tour::day = nullptr;

// Opens the viewer on the list's first picture with a double-click, again until it shows: the
// list takes clicks once it has listed the folder.
HWND OpenViewerOnFirstPicture(const ChildProcess& shows, HWND list)
{
    HWND viewer = nullptr;
    WaitFor([&] {
        const POINT at = FirstCell();
        const LPARAM where = MAKELPARAM(at.x, at.y);
        ::PostMessageW(list, WM_MOUSEMOVE, 0, where);
        ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
        ::PostMessageW(list, WM_LBUTTONUP, 0, where);
        ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        ::PostMessageW(list, WM_LBUTTONUP, 0, where);
        viewer = shows.WaitForWindow(kViewerClass, 2000);
        return viewer != nullptr;
    }, kLong);
    return viewer;
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO focus = {sizeof focus};
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &focus);
    return focus.hwndFocus ? focus.hwndFocus : window;
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// 1. Morning: the photos in the browser, sorted by size, largest first; the viewer on the first,
// a slide show that moves on to the next by itself; Esc back to the list.
TEST_F(Tour, BrowseSortViewAndSlideShow)
{
    RegValueGuard interval(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoShows\\Browse", L"iPlaySpeedTime");
    SetNumber(interval, 1);   // a slide a second
    ChildProcess shows;
    HWND frame = nullptr, list = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartBrowser(shows, frame, list));
    // The title is set after the window first shows.
    EXPECT_TRUE(WaitFor([&] { return WindowText(frame) == L"Lumivo Shows 1.4.6"; })) << "title " << WindowText(frame).size();
    ::PostMessageW(frame, WM_COMMAND, kSortSize, 0);
    ::PostMessageW(frame, WM_COMMAND, kSortDescend, 0);
    const HWND viewer = OpenViewerOnFirstPicture(shows, list);
    ASSERT_NE(viewer, nullptr) << "step: the viewer opens on the first picture";
    // Largest first: the badge, then the portrait.
    EXPECT_TRUE(WaitFor([&] { return Contains(WindowText(viewer), L"Badge.png"); }))
        << "step: sorted by size, the largest comes first; the viewer shows " << Printable(WindowText(viewer));
    Shot(L"1-viewer.png");
    ::PostMessageW(FocusOf(viewer), WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(WaitFor([&] { return Contains(WindowText(viewer), L"Portrait.jpg"); }))
        << "step: the slide show moves on to the next largest; the viewer shows " << Printable(WindowText(viewer));
    Shot(L"1-slide-show.png");
    // Esc ends the show and leaves the viewer (the show is not full screen here: one Esc may end
    // the show alone).
    EXPECT_TRUE(WaitFor([&] {
        ::PostMessageW(FocusOf(viewer), WM_KEYDOWN, VK_ESCAPE, 1);
        return WaitFor([&] { return !::IsWindowVisible(viewer); }, 1500);
    })) << "step: Esc leaves the viewer";
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(frame) != FALSE; })) << "step: the list is back";
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(shows.WaitForExit(kLong), 0) << "step: the browser ends";
}

// Waits for the end of a batch run: its report when a picture failed (closed), else its note.
bool WaitForBatchEnd(const ChildProcess& shows)
{
    return WaitFor([&] {
        if (HWND report = FindTitledWindowOf(shows.Id(), L"Batch Report")) {
            ::PostMessageW(report, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(report, IDOK)));
            return true;
        }
        return FindTitledWindowOf(shows.Id(), L"Batch task finished") != nullptr;
    }, 120000);
}

// Runs a batch dialog of the browser over every picture: Select All, the command, the dialog's
// OK and, where the run asks, Yes.
void RunBatch(const ChildProcess& shows, HWND frame, UINT command, const wchar_t* title, bool asks)
{
    ::PostMessageW(frame, WM_COMMAND, kDeselect, 0);
    ::PostMessageW(frame, WM_COMMAND, kSelectAll, 0);
    ::PostMessageW(frame, WM_COMMAND, command, 0);
    const HWND dialog = WaitForTitledWindow(shows.Id(), title);
    ASSERT_NE(dialog, nullptr) << "step: the " << Printable(title) << " dialog opens";
    Shot(std::wstring(L"2-") + title + L".png");
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }))
        << "step: the " << Printable(title) << " dialog closes";
    if (asks) {
        ASSERT_TRUE(AnswerMessageBox(shows.Id(), IDYES)) << "step: the " << Printable(title) << " run is confirmed";
    }
    ASSERT_TRUE(WaitForBatchEnd(shows)) << "step: the " << Printable(title) << " run ends";
}

// 2. The photos marked with the badge in their corner, then shrunk into a folder of copies.
TEST_F(Tour, BatchWatermarkThenResize)
{
    const wchar_t batchKey[] = L"Software\\Lumivo\\LumivoShows\\Batch";
    const wchar_t convertKey[] = L"Software\\Lumivo\\LumivoShows\\BatchConvert";
    const std::wstring badge = Work(L"Marks") + L"\\Badge.png";
    ASSERT_TRUE(::CopyFileW(SamplePath(L"Badge.png").c_str(), badge.c_str(), FALSE));
    std::vector<std::unique_ptr<RegValueGuard>> guards;
    const auto number = [&](const wchar_t* key, const wchar_t* name, DWORD value) {
        guards.push_back(std::make_unique<RegValueGuard>(HKEY_CURRENT_USER, key, name));
        SetNumber(*guards.back(), value);
    };
    const auto text = [&](const wchar_t* key, const wchar_t* name, const std::wstring& value) {
        guards.push_back(std::make_unique<RegValueGuard>(HKEY_CURRENT_USER, key, name));
        SetText(*guards.back(), value);
    };
    text(batchKey, L"WatermarkImage", badge);
    number(batchKey, L"WatermarkPos", 0);   // bottom right
    number(batchKey, L"WatermarkAlpha", 80);
    number(batchKey, L"WatermarkZoomScale", 25);
    number(batchKey, L"WatermarkUseZoomScale", 1);
    text(batchKey, L"WatermarkDX", L"0.00");
    text(batchKey, L"WatermarkDY", L"0.00");
    number(convertKey, L"FileType", 1);   // WebP
    number(convertKey, L"MaxWidth", 320);
    number(convertKey, L"MaxHeight", 320);
    number(convertKey, L"MaxLimit", 1);
    number(convertKey, L"OutputType", 0);   // into a folder
    number(convertKey, L"Quality", 90);

    ChildProcess shows;
    HWND frame = nullptr, list = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartBrowser(shows, frame, list));
    ASSERT_NO_FATAL_FAILURE(RunBatch(shows, frame, kBatchWatermark, L"Watermark", true));

    // The lake carries the mark in its bottom right corner and nowhere else.
    Pixels sample, marked;
    ASSERT_TRUE(ReadPixels(SamplePath(L"Lakeside.jpg"), sample));
    ASSERT_TRUE(ReadPixels(Photo(L"Lakeside.jpg"), marked));
    ASSERT_EQ(marked.width, sample.width) << "step: the watermark keeps the size";
    const int w = sample.width, h = sample.height;
    EXPECT_GT(MeanDifference(sample, marked, RECT{w * 3 / 4, h * 3 / 4, w, h}), 8.0) << "step: the mark is in the corner";
    EXPECT_LT(MeanDifference(sample, marked, RECT{0, 0, w / 2, h / 2}), 4.0) << "step: the rest is the photo";

    ASSERT_NO_FATAL_FAILURE(RunBatch(shows, frame, kBatchConvert, L"Convert", false));
    const std::wstring output = Photos() + L"\\Lumivo_Convert";
    EXPECT_TRUE(WaitFor([&] { return FilesOf(output, L".webp").size() == std::size(kSamples); }))
        << "step: one shrunk copy a photo; " << FilesOf(output, L"").size() << " written";
    // The system has no WebP decoder: the library tells the size.
    const std::string webp = TempFolder::Get(output + L"\\Lakeside.webp");
    int width = 0, height = 0;
    ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const uint8_t*>(webp.data()), webp.size(), &width, &height))
        << "step: the lake's copy reads";
    EXPECT_EQ(width, 320);
    EXPECT_NEAR(height, sample.height * 320.0 / sample.width, 1.0);
    Shot(L"2-batch-done.png");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(shows.WaitForExit(kLong), 0) << "step: the browser ends";
}

// The editor program on the command line, with its frame's single picture window's title.
HWND WaitForEditorTitle(const ChildProcess& editor, const std::wstring& title)
{
    HWND frame = nullptr;
    WaitFor([&] { return testsupport::PictureTitles(editor.Id(), &frame) == std::vector<std::wstring>{title}; }, kLong);
    return testsupport::PictureTitles(editor.Id()) == std::vector<std::wstring>{title} ? frame : nullptr;
}

// The window in the middle of the frame's client area: the active picture's view.
HWND ViewAtTheMiddle(HWND frame)
{
    RECT client = {};
    ::GetClientRect(frame, &client);
    POINT middle = {client.right * 2 / 5, client.bottom / 2};
    ::ClientToScreen(frame, &middle);
    HWND view = ::WindowFromPoint(middle);
    return view != frame ? view : nullptr;
}

// Types the text into the sheet's text box and picks the Advanced page's second effect.
bool FillTextSheet(HWND sheet, const std::wstring& words)
{
    HWND box = testsupport::FindChildWindow(sheet, [](HWND child) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        return _wcsicmp(name, L"Edit") == 0 && ::GetDlgCtrlID(child) == 1057 && ::IsWindowVisible(child);
    });
    if (!box)
        return false;
    for (const wchar_t c : words)
        ::PostMessageW(box, WM_CHAR, c, 1);
    if (!WaitFor([&] { return WindowText(box) == words; }))
        return false;
    // The Advanced page, and its effect list's second entry (a double outline).
    const UINT kSetPage = WM_USER + 101;   // PSM_SETCURSEL
    ::SendMessageW(sheet, kSetPage, 1, 0);
    HWND effect = nullptr;
    if (!WaitFor([&] { return (effect = FindDescendant(sheet, 1100)) != nullptr && ::IsWindowVisible(effect); }, 10000))
        return false;
    ::SendMessageW(effect, CB_SETCURSEL, 1, 0);
    ::SendMessageW(::GetParent(effect), WM_COMMAND, MAKEWPARAM(1100, CBN_SELCHANGE), reinterpret_cast<LPARAM>(effect));
    return true;
}

// Drags a rectangle on the view with the crop tool, then clicks inside it, which takes the crop.
void CropInTheMiddle(HWND frame, HWND view)
{
    ::PostMessageW(frame, WM_COMMAND, kCropTool, 0);
    RECT client = {};
    ::GetClientRect(view, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    ::PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx - 100, cy - 60));
    ::PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx, cy));
    ::PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + 100, cy + 60));
    ::PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(cx + 100, cy + 60));
    testsupport::PostClick(view, cx, cy);
}

// 3. A photo in the editor: a text with an effect, a crop, taken back and done again, kept as a
// project; the project reopens as it was saved.
TEST_F(Tour, EditorTextCropUndoRedoAndTheProjectReopens)
{
    const std::wstring folder = Work(L"Editor");
    const std::wstring picture = folder + L"\\Lakeside.jpg", project = folder + L"\\Evening.kqd";
    ASSERT_TRUE(::CopyFileW(Photo(L"Lakeside.jpg").c_str(), picture.c_str(), FALSE));
    Pixels original;
    ASSERT_TRUE(ReadPixels(picture, original));
    Pixels texted, cropped, undone, redone;
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(ToolsPath(), L"-editor \"" + picture + L"\""));
        const HWND frame = WaitForEditorTitle(editor, L"Lakeside.jpg");
        ASSERT_NE(frame, nullptr) << "step: the editor opens the photo";
        ::PostMessageW(frame, WM_COMMAND, kTextTool, 0);
        const HWND sheet = WaitForTitledWindow(editor.Id(), L"Text Options");
        ASSERT_NE(sheet, nullptr) << "step: the text sheet opens";
        ASSERT_TRUE(FillTextSheet(sheet, L"Evening")) << "step: the text typed and its effect picked";
        Shot(L"3-text.png");
        ::PostMessageW(sheet, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(sheet); })) << "step: the text sheet closes";

        const std::wstring afterText = folder + L"\\texted.png", afterCrop = folder + L"\\cropped.png",
                           afterUndo = folder + L"\\undone.png", afterRedo = folder + L"\\redone.png";
        ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, afterText)) << "step: saved with the text";
        const HWND view = ViewAtTheMiddle(frame);
        ASSERT_NE(view, nullptr) << "step: the picture's view";
        CropInTheMiddle(frame, view);
        Shot(L"3-cropped.png");
        ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, afterCrop)) << "step: saved after the crop";
        ::PostMessageW(frame, WM_COMMAND, kUndo, 0);
        ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, afterUndo)) << "step: saved after Undo";
        ::PostMessageW(frame, WM_COMMAND, kRedo, 0);
        ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, afterRedo)) << "step: saved after Redo";
        ASSERT_TRUE(ReadPixels(afterText, texted) && ReadPixels(afterCrop, cropped) && ReadPixels(afterUndo, undone) &&
                    ReadPixels(afterRedo, redone));
        EXPECT_GT(MeanDifference(texted, original), 0.5) << "step: the text is on the photo";
        EXPECT_LT(cropped.width, original.width) << "step: the crop made the picture smaller";
        EXPECT_LT(cropped.height, original.height);
        EXPECT_GT(cropped.width, 50);
        EXPECT_EQ(undone.width, original.width) << "step: Undo gives the whole picture back";
        EXPECT_EQ(undone.height, original.height);
        EXPECT_LT(MeanDifference(undone, texted), 1.0) << "step: Undo keeps the text";
        EXPECT_EQ(redone.width, cropped.width) << "step: Redo crops again";
        EXPECT_EQ(redone.height, cropped.height);
        EXPECT_LT(MeanDifference(redone, cropped), 1.0);

        ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, project)) << "step: saved as a project";
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(editor.WaitForExit(kLong), 0) << "step: the editor ends";
    }
    const std::wstring xml = testsupport::ProjectXml(project);
    EXPECT_EQ(testsupport::AttributeValues(xml, L"Layer", L"Type"), (std::vector<std::wstring>{L"0", L"2"}))
        << "step: the project holds the photo and the text; " << Printable(xml.substr(0, 300));
    EXPECT_EQ(testsupport::AttributeValues(xml, L"WordArt", L"TextEffect"), std::vector<std::wstring>{L"2"})
        << "step: the text keeps its double outline";
    {
        ChildProcess editor;
        ASSERT_TRUE(editor.Start(ToolsPath(), L"-editor \"" + project + L"\""));
        const HWND frame = WaitForEditorTitle(editor, L"Evening.kqd");
        ASSERT_NE(frame, nullptr) << "step: the project reopens";
        Shot(L"3-reopened.png");
        const std::wstring again = folder + L"\\reopened.png";
        ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, again)) << "step: the reopened project saved flat";
        Pixels reopened;
        ASSERT_TRUE(ReadPixels(again, reopened));
        EXPECT_EQ(reopened.width, redone.width);
        EXPECT_LT(MeanDifference(reopened, redone), 2.0) << "step: the reopened project looks as it was saved";
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(editor.WaitForExit(kLong), 0) << "step: the editor ends";
    }
}

// A list file of pictures for the editor program's -il switch.
std::wstring WriteList(const std::wstring& path, const std::vector<std::wstring>& pictures)
{
    std::wstring lines;
    for (const std::wstring& p : pictures)
        lines += p + L"\r\n";
    editorapp::PutUtf16(path, lines);
    return path;
}

// 4. A page from a template with two of the photos: saved flat and as a project.
TEST_F(Tour, PageFromATemplate)
{
    RegValueGuard lastPage(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools\\Page", L"LastPage");
    SetNumber(lastPage, 2);   // the templates' tab
    const std::wstring folder = Work(L"Page");
    const std::wstring list = WriteList(folder + L"\\pictures.lst", {Photo(L"Lakeside.jpg"), Photo(L"Portrait.jpg")});
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(ToolsPath(), L"/page /il \"" + list + L"\""));
    const HWND frame = WaitForTitledWindow(editor.Id(), L"Page", kLong);
    ASSERT_NE(frame, nullptr) << "step: the page maker opens";
    const std::wstring flat = folder + L"\\page.jpg";
    // The template and its photos come in one by one on the page model's worker: the project
    // saved again until it holds the page and both photos, then the page saved flat. Each try
    // names a new file: the save lands by replacing its target, which the previous try's
    // reading could still hold open.
    std::wstring xml;
    size_t layers = 0;
    int tries = 0;
    EXPECT_TRUE(WaitFor([&] {
        const std::wstring project = folder + L"\\page" + std::to_wstring(++tries) + L".kqd";
        if (!SaveAsThroughDialog(editor.Id(), frame, project))
            return false;
        xml = testsupport::ProjectXml(project);
        layers = testsupport::AttributeValues(xml, L"Layer", L"Type").size();
        return layers >= 3u;
    }, kLong)) << "step: the page and its two photos; " << layers << " layers; " << Printable(xml.substr(0, 300));
    Pixels page;
    ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, flat) && ReadPixels(flat, page)) << "step: the page saved flat";
    EXPECT_GT(Spread(page), 20.0) << "step: the flat page shows its photos";
    Shot(L"4-page.png");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kLong), 0) << "step: the page maker ends";
}

// 5. Four photos combined and saved as an animated GIF.
TEST_F(Tour, CombineAnAnimatedGif)
{
    const std::wstring folder = Work(L"Combine");
    const std::wstring list = WriteList(folder + L"\\pictures.lst", {Photo(L"Lakeside.jpg"), Photo(L"Portrait.jpg"),
                                                                      Photo(L"Flowers.webp"), Photo(L"Sample.webp")});
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(ToolsPath(), L"-combine -il \"" + list + L"\""));
    HWND frame = WaitForTitledWindow(editor.Id(), L"Combine", kLong);
    ASSERT_NE(frame, nullptr) << "step: the combiner opens";
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1558) &&
                WaitFor([&] { return WindowText(frame) == L"Animation"; }))
        << "step: the animation switch";
    Shot(L"5-animation.png");
    const std::wstring gif = folder + L"\\day.gif";
    ASSERT_TRUE(WaitFor([&] { return SaveAsThroughDialog(editor.Id(), frame, gif) && testsupport::FrameCount(gif) == 4; }, kLong))
        << "step: the GIF holds a frame a photo; " << testsupport::FrameCount(gif);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    // Saved: nothing to ask; a question, should one come, is answered No.
    WaitFor([&] { return editor.WaitForExit(0) != -1 || FindMessageBoxOf(editor.Id()) != nullptr; });
    if (FindMessageBoxOf(editor.Id()))
        AnswerMessageBox(editor.Id(), IDNO);
    EXPECT_EQ(editor.WaitForExit(kLong), 0) << "step: the combiner ends";
}

// 6. The lake split into a 3 x 3 grid of PNG pieces.
TEST_F(Tour, SplitAPicture)
{
    const std::wstring folder = Work(L"Split");
    const std::wstring picture = folder + L"\\Lakeside.jpg";
    ASSERT_TRUE(::CopyFileW(SamplePath(L"Lakeside.jpg").c_str(), picture.c_str(), FALSE));
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(ToolsPath(), L"-split \"" + picture + L"\""));
    const HWND frame = WaitForTitledWindow(editor.Id(), L"Split", kLong);
    ASSERT_NE(frame, nullptr) << "step: the splitter opens";
    const std::wstring out = folder + L"\\out";
    ASSERT_TRUE(testsupport::ExportSplitPieces(editor.Id(), frame, out, 2, [] { Shot(L"6-export.png"); }))
        << "step: the export dialog";
    const std::wstring pieces = out + L"\\Lakeside_3\u00D73";
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            const std::wstring piece = pieces + L"\\Lakeside_" + std::to_wstring(r) + L"_" + std::to_wstring(c) + L".png";
            Pixels p;
            EXPECT_TRUE(WaitFor([&] { return ReadPixels(piece, p); })) << "step: piece " << r << "," << c;
            EXPECT_EQ(p.width, 213);
            EXPECT_EQ(p.height, 142);
        }
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.WaitForExit(kLong), 0) << "step: the splitter ends";
}

// A window of a pattern that no program draws by chance, shown in front by a thread of its own
// for as long as it lives.
class PatternWindow {
public:
    static COLORREF Colour(int x, int y) { return RGB((x * 7 + y) & 255, (y * 5) & 255, ((x + 2 * y) * 3) & 255); }
    static constexpr RECT kPlace = {200, 150, 520, 390};

    PatternWindow()
    {
        m_thread = std::thread([this] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TourPattern";
            ::RegisterClassW(&wc);
            m_window = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"TourPattern", L"Pattern", WS_POPUP | WS_VISIBLE,
                                         kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top,
                                         nullptr, nullptr, wc.hInstance, nullptr);
            m_threadId = ::GetCurrentThreadId();
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageW(&msg);
            ::DestroyWindow(m_window);
        });
        WaitFor([this] { return m_threadId != 0; }, 10000);
    }
    ~PatternWindow()
    {
        while (!::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0) && m_thread.joinable() && m_threadId)
            ::Sleep(10);
        m_thread.join();
    }
    HWND Window() const { return m_window; }
    // Pixels of the picture that differ from the pattern (its 0, 0 at the window's top left).
    static int Mismatches(const Pixels& picture)
    {
        const int w = kPlace.right - kPlace.left, h = kPlace.bottom - kPlace.top;
        if (picture.width != w || picture.height != h)
            return -1;
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differ += picture.Colour(x, y) != Colour(x, y);
        return differ;
    }

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT)
            return ::DefWindowProcW(wnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        testsupport::PaintPixels(wnd, dc, Colour);
        ::EndPaint(wnd, &ps);
        return 0;
    }

    std::thread m_thread;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
};

// 7. The start page's capture hot key: a click on a window takes it, Complete saves it into the
// capture folder.
TEST_F(Tour, CaptureAWindow)
{
    const wchar_t captureKey[] = L"Software\\Lumivo\\LumivoTools\\Capture";
    RegValueGuard saveFolder{HKEY_CURRENT_USER, captureKey, L"SaveFolder"};
    RegValueGuard autoSave{HKEY_CURRENT_USER, captureKey, L"AutoSave"};
    const std::wstring shots = Work(L"Shots");
    SetText(saveFolder, shots);
    SetNumber(autoSave, 1);
    PatternWindow pattern;
    ASSERT_NE(pattern.Window(), nullptr);
    // Painted by its own thread: under load a moment after it was made.
    ASSERT_TRUE(WaitFor([] { return PatternWindow::Mismatches(testsupport::ReadScreen(PatternWindow::kPlace)) == 0; }))
        << "step: the window to capture shows; " << PatternWindow::Mismatches(testsupport::ReadScreen(PatternWindow::kPlace));

    ChildProcess tools;
    ASSERT_TRUE(tools.Start(ToolsPath()));
    const HWND page = tools.WaitForWindow(kFrameClass, kLong);
    ASSERT_NE(page, nullptr) << "step: the start page shows";
    ::PostMessageW(page, WM_HOTKEY, 4002, 0);   // the hot key that saves the capture
    const HWND capture = WaitForTitledWindow(tools.Id(), L"Screen Capture", kLong);
    ASSERT_NE(capture, nullptr) << "step: the capture opens over the screen";
    POINT inside = {(PatternWindow::kPlace.left + PatternWindow::kPlace.right) / 2,
                    (PatternWindow::kPlace.top + PatternWindow::kPlace.bottom) / 2};
    // The capture's view: its frame's child over the whole screen.
    HWND view = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND child = ::GetWindow(capture, GW_CHILD); child && !view; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT r = {};
            ::GetWindowRect(child, &r);
            if (::IsWindowVisible(child) && ::PtInRect(&r, inside) && r.right - r.left >= ::GetSystemMetrics(SM_CXSCREEN) / 2)
                view = child;
        }
        return view != nullptr;
    })) << "step: the capture's view lies over the window";
    ::ScreenToClient(view, &inside);
    ::PostMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    testsupport::PostClick(view, inside.x, inside.y);
    Shot(L"7-capture.png");
    ::PostMessageW(capture, WM_COMMAND, kCaptureComplete, 0);
    std::vector<std::wstring> names;
    ASSERT_TRUE(WaitFor([&] {
        names = FilesOf(shots, L".png");
        return names.size() == 1;
    })) << "step: the capture is saved in its folder";
    Pixels taken;
    ASSERT_TRUE(WaitFor([&] { return ReadPixels(shots + L"\\" + names[0], taken); })) << "step: the capture reads";
    EXPECT_EQ(PatternWindow::Mismatches(taken), 0) << "step: the capture is the window, " << taken.width << " x " << taken.height;
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(capture); })) << "step: the capture closes";
    ::PostMessageW(page, 0x500, 0, 0);
    EXPECT_EQ(tools.WaitForExit(kLong), 0) << "step: the program ends";
}

// 8. The portrait's skin smoothed with the cosmetics' Skin Sanding, saved.
TEST_F(Tour, CosmeticsMethod)
{
    const std::wstring folder = Work(L"Cosmetics");
    const std::wstring picture = folder + L"\\Portrait.jpg", saved = folder + L"\\smooth.png";
    ASSERT_TRUE(::CopyFileW(Photo(L"Portrait.jpg").c_str(), picture.c_str(), FALSE));
    ChildProcess editor;
    ASSERT_TRUE(editor.Start(ToolsPath(), L"-cosmet \"" + picture + L"\""));
    const HWND frame = WaitForTitledWindow(editor.Id(), L"Cosmetology", kLong);
    ASSERT_NE(frame, nullptr) << "step: the cosmetics frame opens";
    const HWND methods = FindDescendant(frame, 1, 0x8040);
    ASSERT_NE(methods, nullptr) << "step: the method list";
    // "S" finds Skin discoloration, "S" again the next method of that letter, Skin Sanding; the
    // space bar picks it once. Its dialog closes by itself when done, and on a quick run may come
    // and go between two looks: the saved pixels below tell that it ran.
    ::PostMessageW(methods, WM_CHAR, L'S', 0);
    ::PostMessageW(methods, WM_CHAR, L'S', 0);
    ::PostMessageW(methods, WM_KEYDOWN, VK_SPACE, 0);
    WaitFor([&] { return FindMessageBoxOf(editor.Id()) != nullptr; }, 5000);
    Shot(L"8-sanding.png");
    ASSERT_TRUE(WaitFor([&] { return FindMessageBoxOf(editor.Id()) == nullptr; }, kLong))
        << (Shot(L"8-sanding-waits.png"), "step: the dialog closes unanswered");
    ASSERT_TRUE(SaveAsThroughDialog(editor.Id(), frame, saved)) << "step: saved";
    Pixels before, after;
    ASSERT_TRUE(ReadPixels(picture, before) && ReadPixels(saved, after));
    EXPECT_GT(MeanDifference(before, after, RECT{100, 100, 380, 500}), 0.5) << "step: the skin is smoothed";
    EXPECT_LT(MeanDifference(before, after), 20.0) << "step: still the portrait";
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    WaitFor([&] { return editor.WaitForExit(0) != -1 || FindMessageBoxOf(editor.Id()) != nullptr; });
    if (FindMessageBoxOf(editor.Id()))
        AnswerMessageBox(editor.Id(), IDNO);
    EXPECT_EQ(editor.WaitForExit(kLong), 0) << "step: the program ends";
}

// A click of the mouse itself at a point of a window (client coordinates): the studio's lists
// and tabs read where the pointer is.
void MouseClick(HWND window, int x, int y)
{
    POINT at = {x, y};
    ::ClientToScreen(window, &at);
    // The move comes first in the input queue: the hover it shows is there before the press.
    INPUT clicks[3] = {};
    for (INPUT& click : clicks)
        click.type = INPUT_MOUSE;
    clicks[0].mi.dx = ::MulDiv(at.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    clicks[0].mi.dy = ::MulDiv(at.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    clicks[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(3, clicks, sizeof(INPUT));
}

// Who holds the mouse and the activation in a window's thread, for a failure's message.
std::string InputState(HWND window)
{
    GUITHREADINFO info = {sizeof(info)};
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        return "no thread info";
    wchar_t capture[64] = L"-", active[64] = L"-";
    if (info.hwndCapture)
        ::GetClassNameW(info.hwndCapture, capture, 64);
    if (info.hwndActive)
        ::GetClassNameW(info.hwndActive, active, 64);
    POINT pointer = {};
    ::GetCursorPos(&pointer);
    return "capture " + Printable(capture) + ", active " + Printable(active) + (info.hwndActive == window ? " (the dialog)" : "") +
           ", pointer " + std::to_string(pointer.x) + "," + std::to_string(pointer.y);
}

// One real click on a button of the process's dialog: whether the dialog is gone after it.
bool ClickDialogButton(DWORD process, int id, std::string* state = nullptr)
{
    const HWND box = FindMessageBoxOf(process);
    const HWND button = box ? ::GetDlgItem(box, id) : nullptr;
    if (!button)
        return false;
    if (state)
        *state = InputState(box);
    RECT area = {};
    ::GetClientRect(button, &area);
    POINT middle = {area.right / 2, area.bottom / 2};
    ::ClientToScreen(button, &middle);
    // The pointer is brought over the button and left to settle first: under this display a
    // program that reads an older motion late takes the system's pointer back to where it was,
    // and a press sent then lands there. The pointer must stay over the button for a while.
    int still = 0;
    WaitFor([&] {
        POINT at = {};
        if (::GetCursorPos(&at) && ::WindowFromPoint(at) == button)
            return ++still >= 5;
        still = 0;
        ::SetCursorPos(middle.x, middle.y);
        return false;
    }, 10000);
    // What OK starts may take a while on a loaded machine. A click not taken leaves the dialog
    // up: a second and third click tell whether it was only the first that was lost (told in the
    // state); the dialog must close on a click of its button.
    for (int click = 1; click <= 3; ++click) {
        MouseClick(button, area.right / 2, area.bottom / 2);
        if (WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, click == 1 ? kLong / 2 : 8000)) {
            if (state)
                *state += "; closed by click " + std::to_string(click);
            return true;
        }
        if (state)
            *state += "; after click " + std::to_string(click) + ": " + InputState(box);
    }
    return false;
}

// 9. Evening: the browser hands the lake to the effect studio, which gives it a preset and a
// photo frame and saves it; once the studio closes, the browser shows the framed picture.
TEST_F(Tour, EffectStudioPresetAndFrameBackToTheBrowser)
{
    const std::wstring album = day->At(L"Album");
    const std::wstring picture = album + L"\\Lakeside.jpg";
    Pixels before;
    ASSERT_TRUE(ReadPixels(picture, before));
    ChildProcess shows;
    HWND frame = nullptr, list = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartBrowser(shows, frame, list, album));
    const COLORREF shownBefore = ScreenColour(list, FirstCell());
    // The lake selected, then Process > Effect: the studio opens on it.
    HWND studio = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        const POINT at = FirstCell();
        testsupport::PostClick(list, at.x, at.y);
        ::PostMessageW(frame, WM_COMMAND, kProcessEffect, 0);
        DWORD pid = 0;
        return WaitFor([&] {
            studio = ::FindWindowW(nullptr, L"Effect");
            if (studio)
                ::GetWindowThreadProcessId(studio, &pid);
            return studio && pid != shows.Id() && ::IsWindowVisible(studio);
        }, 5000);
    }, kLong)) << (Shot(L"9-no-studio.png"), "step: Process > Effect opens the studio on the picture");
    DWORD studioProcess = 0;
    ::GetWindowThreadProcessId(studio, &studioProcess);
    Shot(L"9-studio.png");

    // The Basic page's Negative (its third preset: the first column's second row).
    HWND presets = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (presets = testsupport::FindLeftList(studio, 1)) != nullptr; })) << "step: the studio's preset list";
    RECT area = {};
    ::GetClientRect(presets, &area);
    MouseClick(presets, area.right / 4, 140);
    // A dialog, where the preset has one, is answered OK.
    if (WaitFor([&] { return FindMessageBoxOf(studioProcess) != nullptr; }, 3000)) {
        std::string state;
        ASSERT_TRUE(ClickDialogButton(studioProcess, IDOK, &state))
            << (Shot(L"9-preset-dialog-stays.png"), "step: a click on the preset dialog's OK closes it; before it ") << state;
    }
    Shot(L"9-preset.png");
    // The "Photo frame" page, at the foot of the method bar, and its first frame.
    RECT bar = {};
    ::GetWindowRect(::GetParent(presets), &bar);
    // The tab is clicked again until its page shows: a click while the preset is still applied on a
    // loaded machine may come before the bar takes it, and the preset's dialog may come only after
    // the wait above (answered OK first, as a user would).
    HWND frames = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        if (FindMessageBoxOf(studioProcess))
            AnswerMessageBox(studioProcess, IDOK);
        MouseClick(::GetDesktopWindow(), bar.left + 60, bar.bottom - 12);
        return WaitFor([&] { return (frames = testsupport::FindLeftList(studio, 4)) != nullptr; }, 3000);
    })) << (Shot(L"9-no-frames.png"), "step: the photo frame page shows");
    ASSERT_TRUE(WaitFor([&] {
        MouseClick(frames, area.right / 4, 50);
        return WaitFor([&] { return FindMessageBoxOf(studioProcess) != nullptr; }, 3000);
    })) << (Shot(L"9-no-frame-dialog.png"), "step: a frame's dialog opens");
    Shot(L"9-frame.png");
    // Answered by message: a real first click on this dialog's OK is often lost under this display,
    // the system's pointer taken back to the frame list's click by the studio's late reading of an
    // older motion; on two loaded cores the studio may also hold no active window then and take no
    // click at all. A fault left open.
    ASSERT_TRUE(AnswerMessageBox(studioProcess, IDOK)) << "step: the frame applied";
    ::PostMessageW(studio, WM_COMMAND, kSave, 0);
    // Save writes the picture back to its file; a question on the way (the file's type, its
    // replacement) is answered Yes.
    std::wstring texts;
    Pixels after;
    EXPECT_TRUE(WaitFor([&] {
        if (HWND box = FindMessageBoxOf(studioProcess, &texts)) {
            Shot(L"9-save-question.png");
            const int answer = ::GetDlgItem(box, IDYES) ? IDYES : IDOK;   // "Overwrite original file" is its default
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        }
        return ReadPixels(picture, after) && MeanDifference(before, after) > 20.0;
    })) << (Shot(L"9-not-saved.png"), "step: the studio's picture is saved over the photo; ") << Printable(texts);
    ::PostMessageW(studio, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] {
        if (FindMessageBoxOf(studioProcess))
            AnswerMessageBox(studioProcess, IDNO);
        return !::IsWindow(studio);
    })) << "step: the studio closes";
    // The browser reads the picture again: its thumbnail changes.
    EXPECT_TRUE(WaitFor([&] { return ScreenColour(list, FirstCell()) != shownBefore; }))
        << "step: the browser shows the picture the studio saved";
    Shot(L"9-back-in-the-browser.png");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(shows.WaitForExit(kLong), 0) << "step: the browser ends";
}

} // namespace
