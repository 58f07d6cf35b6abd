// A hand trial of the combiner and the splitter in the program itself, run by a person and not
// under CTest: real-size photos in, the steps a user takes done from outside, the screen saved
// after each step for a person to look at and the written files left for reading back.
//   wine-run --isolated combine_split_trial.exe [--gtest_filter=Trial.NAME]
// LUMIVO_TRIAL_IN: the folder of the photos (wide5120.jpg, lake4000.jpg, photo4000.jpg) and of
// what the trial writes (out-LANGUAGE); LUMIVO_TRIAL_SHOTS: where the screens go;
// LUMIVO_TRIAL_LANGUAGE: "zh" for Simplified Chinese, English otherwise.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>
#include "EditorAppTestSupport.h"
#include "FileDialogDriver.h"
#include "ProgramDriver.h"
#include "TestSupport.h"

namespace {

using testsupport::BinDir;
using testsupport::ChildProcess;
using testsupport::FindDescendant;
using testsupport::FindDialogOf;
using testsupport::WaitFor;
using testsupport::WindowText;

const DWORD kLong = 120000;

std::wstring Env(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

bool Chinese() { return Env(L"LUMIVO_TRIAL_LANGUAGE") == L"zh"; }
std::wstring Language() { return Chinese() ? L"zh" : L"en"; }
std::wstring In(const std::wstring& name) { return Env(L"LUMIVO_TRIAL_IN") + L"\\" + name; }
std::wstring Out(const std::wstring& name)
{
    const std::wstring folder = In(L"out-" + Language());
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return folder + L"\\" + name;
}

// The screen once every program on it has painted, as SHOTS\NAME-LANGUAGE.png.
void Shot(const std::wstring& name)
{
    testsupport::WaitForScreenPainted(20000);
    testsupport::SaveScreen(Env(L"LUMIVO_TRIAL_SHOTS") + L"\\" + name + L"-" + Language() + L".png");
}

void Note(const std::wstring& text) { std::printf("trial: %ls\n", text.c_str()); }

// The process's largest visible top-level window that is no dialog: the frame in front.
HWND FrameOf(DWORD process)
{
    HWND best = nullptr;
    LONGLONG area = 0;
    testsupport::FirstWindowOf(process, [&](HWND window, const wchar_t* cls) {
        RECT r;
        ::GetWindowRect(window, &r);
        const LONGLONG a = LONGLONG(r.right - r.left) * (r.bottom - r.top);
        if (wcscmp(cls, L"#32770") != 0 && a > area) {
            area = a;
            best = window;
        }
        return false;
    });
    return best;
}

HWND WaitForFrame(DWORD process, HWND other = nullptr)
{
    HWND frame = nullptr;
    WaitFor([&] { return (frame = FrameOf(process)) != nullptr && frame != other; }, kLong);
    return frame != other ? frame : nullptr;
}

HWND WaitForDialog(DWORD process, HWND other = nullptr)
{
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = FindDialogOf(process)) != nullptr && dialog != other; }, kLong);
    return dialog != other ? dialog : nullptr;
}

// Typed into a number box as a user types: clicked, everything selected, the characters one by
// one (a backspace first when `clear`). Each is sent, so that it is handled in this order and
// before the box is read (a posted click came after a sent selection and put the caret first).
void TypeInto(HWND edit, const std::wstring& text, bool clear = true)
{
    ::SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    if (clear)
        ::SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text) {
        ::SendMessageW(edit, WM_CHAR, c, 0);
        std::printf("trial: typed '%lc', the box reads '%ls'\n", c, WindowText(edit).c_str());
    }
}

// The control's text once it reads `expected`, or what it read last.
std::wstring WaitForText(HWND control, const std::wstring& expected, DWORD ms = 20000)
{
    WaitFor([&] { return WindowText(control) == expected; }, ms);
    return WindowText(control);
}

void Command(HWND frame, UINT id) { ::PostMessageW(frame, WM_COMMAND, id, 0); }

std::wstring Hash(const std::wstring& path) { return std::to_wstring(std::hash<std::string>{}(testsupport::TempFolder::Get(path))); }

class Trial : public testing::Test {
protected:
    void SetUp() override
    {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Lumivo", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        const std::wstring language = Chinese() ? L"Simplified Chinese" : L"English";
        ::RegSetValueExW(key, L"Language", 0, REG_SZ, reinterpret_cast<const BYTE*>(language.c_str()),
                         DWORD((language.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    // LumivoTools started on a photo in the splitter or the cropper: its frame, once the photo shows.
    HWND OpenSplitter(const wchar_t* mode, const std::wstring& photo)
    {
        if (!editor.Start(program, std::wstring(mode) + L" \"" + photo + L"\""))
            return nullptr;
        HWND frame = WaitForFrame(editor.Id());
        EXPECT_TRUE(steps.WaitFor("split-shown", 0, -1, kLong)) << steps.Since(0);
        return frame;
    }
    testsupport::StepTimes steps;
    ChildProcess editor;
    std::wstring program = BinDir() + L"\\LumivoTools.exe";
};

// 1: a crop of a 4000 × 3000 photo exported with the dialog's defaults, the question that
// follows answered as it opened.
TEST_F(Trial, CropExportWithTheDefaults)
{
    const std::wstring folder = Out(L"crop"), photo = folder + L"\\lake.jpg";
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    ASSERT_TRUE(::CopyFileW(In(L"lake4000.jpg").c_str(), photo.c_str(), FALSE));
    const std::wstring before = Hash(photo);
    HWND frame = OpenSplitter(L"-crop", photo);
    ASSERT_TRUE(frame);
    HWND view = ::GetDlgItem(frame, 0xE900);
    ASSERT_TRUE(testsupport::WaitForPainted(frame));
    RECT client;
    ::GetClientRect(view, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    const size_t mark = steps.Count();
    ::PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx - 150, cy - 100));
    ::PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx, cy));
    ::PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + 150, cy + 100));
    ::PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(cx + 150, cy + 100));
    EXPECT_TRUE(steps.WaitFor("split-preview", mark, -1, kLong));
    Shot(L"01-crop-drawn");
    Command(frame, 32901);
    HWND dialog = WaitForDialog(editor.Id());
    ASSERT_TRUE(dialog);
    Note(L"export folder as opened: " + WindowText(::GetDlgItem(dialog, 1102)) + L", type: " +
         WindowText(::GetDlgItem(dialog, 1104)));
    Shot(L"01-crop-export-dialog");
    ::SendMessageW(::GetDlgItem(dialog, 1109), BM_SETCHECK, BST_UNCHECKED, 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The question about the photo of the same name, answered with OK as it opened.
    HWND question = WaitForDialog(editor.Id(), dialog);
    if (question && ::IsWindow(dialog) == FALSE) {
        std::wstring texts;
        testsupport::FindMessageBoxOf(editor.Id(), &texts);
        Note(L"question: " + texts);
        Shot(L"01-crop-overwrite-question");
        ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        WaitFor([&] { return !::IsWindow(question); });
    } else {
        Note(L"no question came");
    }
    WaitFor([&] { return testsupport::FilesOf(folder, L".jpg").size() >= 2; }, 20000);
    for (const std::wstring& name : testsupport::FilesOf(folder, L".jpg"))
        Note(L"in the photo's folder: " + name);
    EXPECT_EQ(before, Hash(photo)) << "the photo stays as it was";
    Shot(L"01-crop-after-export");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    editor.WaitForExit(kLong);
}

// 3, 4, 7 and the sizes in force: a 5120 × 2880 photo split 12 × 12 and handed to the combiner,
// then 3 × 3 to the page maker, then turned and flipped.
TEST_F(Trial, SplitToCombinePageRotateFlip)
{
    HWND frame = OpenSplitter(L"-split", In(L"wide5120.jpg"));
    ASSERT_TRUE(frame);
    Shot(L"03-split-open");
    // Each count settles (its preview follows) before the next is typed.
    size_t mark = steps.Count();
    TypeInto(FindDescendant(frame, 1004), L"12");
    steps.WaitFor("split-preview", mark, -1, kLong);
    mark = steps.Count();
    TypeInto(FindDescendant(frame, 1007), L"12");
    steps.WaitFor("split-preview", mark, -1, kLong);
    // The sizes in force once the counts settle.
    EXPECT_EQ(L"426", WaitForText(FindDescendant(frame, 1010), L"426"));
    EXPECT_EQ(L"240", WaitForText(FindDescendant(frame, 1012), L"240"));
    Shot(L"03-split-12x12");

    mark = steps.Count();
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1016));
    HWND combine = WaitForFrame(editor.Id(), frame);
    ASSERT_TRUE(combine);
    EXPECT_TRUE(steps.WaitFor("combine-shown", mark, 144, kLong)) << steps.Since(mark);
    EXPECT_EQ(L"12", WindowText(FindDescendant(combine, 1070))) << "rows";
    EXPECT_EQ(L"12", WindowText(FindDescendant(combine, 1071))) << "columns";
    // As the user sees it once the program is idle again: the source pane's folders read, the zoom
    // pane and the bars updated.
    const HWND tree = testsupport::FindChildWindow(combine, [](HWND window) {
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        return std::wstring(name) == WC_TREEVIEWW;
    });
    WaitFor([&] { return tree && TreeView_GetCount(tree) > 0; }, kLong);
    testsupport::WaitForThreadOf(combine);
    Shot(L"03-combine-144-pieces");
    const std::wstring combined = Out(L"pieces-12x12.png");
    ::DeleteFileW(combined.c_str());
    EXPECT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), combine, combined));
    ::PostMessageW(combine, WM_CLOSE, 0, 0);
    if (HWND box = WaitForDialog(editor.Id()); box && ::IsWindowVisible(combine)) {
        Shot(L"03-combine-close-question");
        ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return FrameOf(editor.Id()) == frame; }, kLong)) << "the splitter comes back";

    // 4: 3 × 3 to the page maker.
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1014));
    EXPECT_EQ(L"1706", WaitForText(FindDescendant(frame, 1010), L"1706"));
    Shot(L"04-split-3x3");
    mark = steps.Count();
    Command(frame, 33002);
    HWND page = WaitForFrame(editor.Id(), frame);
    ASSERT_TRUE(page);
    steps.WaitFor("page-paint", mark, -1, kLong);
    testsupport::WaitForPainted(page);
    Shot(L"04-page-with-pieces");
    ::PostMessageW(page, WM_CLOSE, 0, 0);
    if (HWND box = WaitForDialog(editor.Id()); box) {
        Shot(L"04-page-close-question");
        ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return FrameOf(editor.Id()) == frame; }, kLong)) << "the splitter comes back";

    // 7: turned a quarter, then flipped: still turned. The flattened picture goes on the
    // clipboard, where its size tells.
    Command(frame, 31015);
    HWND rotate = WaitForDialog(editor.Id());
    ASSERT_TRUE(rotate);
    HWND presets = ::GetDlgItem(rotate, 1428);
    ::SendMessageW(presets, CB_SETCURSEL, 4, 0);
    ::SendMessageW(rotate, WM_COMMAND, MAKEWPARAM(1428, CBN_SELCHANGE), LPARAM(presets));
    Shot(L"07-rotate-dialog");
    ::PostMessageW(rotate, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(rotate); }, kLong));
    testsupport::WaitForThreadOf(frame);
    Shot(L"07-turned");
    Command(frame, 31014);
    testsupport::WaitForThreadOf(frame);
    Shot(L"07-turned-then-flipped");
    // Exported as one 1 × 1 piece: its size and pixels are read back.
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1013));  // 2 × 2 first, then 1 × 1 typed
    TypeInto(FindDescendant(frame, 1004), L"1");
    TypeInto(FindDescendant(frame, 1007), L"1");
    WaitForText(FindDescendant(frame, 1010), L"2880");
    Shot(L"07-one-piece");
    const std::wstring folder = Out(L"turned");
    // The export dialog, found by its class (its title is translated), filled in as a user does.
    Command(frame, 32901);
    HWND dialog = WaitForDialog(editor.Id());
    ASSERT_TRUE(dialog);
    HWND edit = ::GetDlgItem(dialog, 1102), type = ::GetDlgItem(dialog, 1104);
    ::SendMessageW(edit, WM_SETTEXT, 0, LPARAM(folder.c_str()));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1102, EN_CHANGE), LPARAM(edit));
    ::SendMessageW(type, CB_SETCURSEL, 2, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1104, CBN_SELCHANGE), LPARAM(type));
    ::SendMessageW(::GetDlgItem(dialog, 1109), BM_SETCHECK, BST_UNCHECKED, 0);
    Shot(L"07-export-dialog");
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(dialog); }));
    // The export runs on after the dialog; a close meanwhile would cancel it.
    WaitFor([&] { return !testsupport::FilesOf(folder + L"\\wide5120_1\u00D71", L".png").empty(); }, kLong);
    testsupport::WaitForThreadOf(frame);
    Shot(L"07-exported");
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    editor.WaitForExit(kLong);
}

// The split bar's counts typed key by key, read until they settle.
TEST_F(Trial, SplitCountsTyped)
{
    HWND frame = OpenSplitter(L"-split", In(L"wide5120.jpg"));
    ASSERT_TRUE(frame);
    TypeInto(FindDescendant(frame, 1004), L"12");
    TypeInto(FindDescendant(frame, 1007), L"12");
    for (int i = 0; i < 10; ++i) {
        Sleep(300);
        Note(L"rows " + WindowText(FindDescendant(frame, 1004)) + L" columns " + WindowText(FindDescendant(frame, 1007)) +
             L" width " + WindowText(FindDescendant(frame, 1010)) + L" height " + WindowText(FindDescendant(frame, 1012)));
    }
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    editor.WaitForExit(kLong);
}

// 2: twelve photos in 3 × 3, the list's close button and the view's duplicate. The points are
// the screen's, read off the first screens.
std::vector<std::wstring> TwelvePhotos()
{
    std::vector<std::wstring> photos;
    const wchar_t* sources[] = {L"lake4000.jpg", L"photo4000.jpg", L"wide5120.jpg"};
    for (int i = 0; i < 12; ++i) {
        const std::wstring copy = Out(L"twelve-" + std::to_wstring(i + 1) + L".jpg");
        if (::GetFileAttributesW(copy.c_str()) == INVALID_FILE_ATTRIBUTES)
            ::CopyFileW(In(sources[i % 3]).c_str(), copy.c_str(), FALSE);
        photos.push_back(copy);
    }
    return photos;
}

std::wstring ListFile(const std::vector<std::wstring>& photos)
{
    std::wstring lines;
    for (const std::wstring& p : photos)
        lines += p + L"\r\n";
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring list = std::wstring(folder) + L"trial-list.txt";
    editorapp::PutUtf16(list, lines);
    return list;
}

int EnvInt(const wchar_t* name, int fallback)
{
    const std::wstring v = Env(name);
    return v.empty() ? fallback : _wtoi(v.c_str());
}

void ClickScreen(int x, int y)
{
    POINT p{x, y};
    HWND target = ::WindowFromPoint(p);
    ::ScreenToClient(target, &p);
    testsupport::PostClick(target, p.x, p.y);
    testsupport::WaitForThreadOf(target);
}

TEST_F(Trial, TwelvePhotosCloseAndDuplicate)
{
    // Four photos in 1 × 2: pictures 3 and 4 wait past the cells, in the list's first row.
    std::vector<std::wstring> photos = TwelvePhotos();
    photos.resize(4);
    ASSERT_TRUE(editor.Start(program, L"-combine -il \"" + ListFile(photos) + L"\""));
    HWND frame = WaitForFrame(editor.Id());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(steps.WaitFor("combine-shown", 0, 4, kLong)) << steps.Since(0);
    size_t mark = steps.Count();
    TypeInto(FindDescendant(frame, 1070), L"1");
    steps.WaitFor("combine-shown", mark, 1, kLong);
    mark = steps.Count();
    TypeInto(FindDescendant(frame, 1071), L"2");
    steps.WaitFor("combine-shown", mark, 2, kLong);
    testsupport::WaitForThreadOf(frame);
    Shot(L"02-four-in-1x2");
    // LUMIVO_TRIAL_CELL2 and LUMIVO_TRIAL_CLOSE11: screen points of cell 2 and of the close
    // button of the list's picture 4, read off the first screen.
    const int cellX = EnvInt(L"LUMIVO_TRIAL_CELL2_X", 0), cellY = EnvInt(L"LUMIVO_TRIAL_CELL2_Y", 0);
    const int closeX = EnvInt(L"LUMIVO_TRIAL_CLOSE11_X", 0), closeY = EnvInt(L"LUMIVO_TRIAL_CLOSE11_Y", 0);
    if (!cellX || !closeX) {
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        if (HWND box = WaitForDialog(editor.Id()))
            ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
        editor.WaitForExit(kLong);
        return;
    }
    ClickScreen(cellX, cellY);
    Shot(L"02-cell2-selected");
    // The pointer over the picture first, so that its close button shows, then the click.
    POINT p{closeX, closeY};
    HWND list = ::WindowFromPoint(p);
    ::ScreenToClient(list, &p);
    ::PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    testsupport::WaitForThreadOf(list);
    Shot(L"02-close-button-shown");
    ClickScreen(closeX, closeY);
    if (HWND box = WaitForDialog(editor.Id())) {
        std::wstring texts;
        testsupport::FindMessageBoxOf(editor.Id(), &texts);
        Note(L"close asks: " + texts);
        Shot(L"02-close-question");
        ::PostMessageW(::GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
        WaitFor([&] { return !::IsWindow(box); });
    }
    testsupport::WaitForThreadOf(frame);
    Shot(L"02-picture4-closed");
    // Flip right after: the picture the view shows selected turns round.
    if (EnvInt(L"LUMIVO_TRIAL_FLIP_AFTER_CLOSE", 0)) {
        const size_t before = steps.Count();
        Command(frame, 31014);
        steps.WaitFor("combine-shown", before, -1, 20000);
        testsupport::WaitForThreadOf(frame);
        Shot(L"02-flip-after-close");
    }
    // Duplicate of cell 2 (the view's pop-up "Duplicate"), then the duplicate flipped.
    ClickScreen(cellX, cellY);
    HWND view = ::GetDlgItem(frame, 0xE900);
    mark = steps.Count();
    ::PostMessageW(view, WM_COMMAND, 32995 /* the view pop-up's "Duplicate" */, 0);
    testsupport::WaitForThreadOf(view);
    steps.WaitFor("combine-shown", mark, -1, 20000);
    Shot(L"02-duplicated");
    // 2 × 2: the duplicate gets the fourth cell; pressed and flipped, only it turns round.
    mark = steps.Count();
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1418));
    steps.WaitFor("combine-shown", mark, 4, kLong);
    testsupport::WaitForThreadOf(frame);
    Shot(L"02-duplicate-in-2x2");
    const int cell4X = EnvInt(L"LUMIVO_TRIAL_CELL4_X", 0), cell4Y = EnvInt(L"LUMIVO_TRIAL_CELL4_Y", 0);
    if (cell4X) {
        ClickScreen(cell4X, cell4Y);
        mark = steps.Count();
        Command(frame, 31014);
        steps.WaitFor("combine-shown", mark, -1, 20000);
        testsupport::WaitForThreadOf(frame);
        Shot(L"02-duplicate-flipped");
        Command(frame, 32857);  // Delete
        if (HWND box = WaitForDialog(editor.Id())) {
            Shot(L"02-delete-question");
            ::PostMessageW(::GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
            WaitFor([&] { return !::IsWindow(box); });
        }
        testsupport::WaitForThreadOf(frame);
        Shot(L"02-duplicate-deleted");
    }
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    if (HWND box = WaitForDialog(editor.Id()))
        ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    editor.WaitForExit(kLong);
}

// 5, 6, 9, 10 and the emptied box: three photos in 2 × 2, saved; an outline; a fixed canvas with a
// wider margin; delays kept through passes.
TEST_F(Trial, ThreePhotosSavedOutlinedFixedAndAnimated)
{
    const std::vector<std::wstring> photos = {In(L"lake4000.jpg"), In(L"photo4000.jpg"), In(L"wide5120.jpg")};
    ASSERT_TRUE(editor.Start(program, L"-combine -il \"" + ListFile(photos) + L"\""));
    HWND frame = WaitForFrame(editor.Id());
    ASSERT_TRUE(frame);
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1418));  // 2 × 2
    EXPECT_TRUE(steps.WaitFor("combine-shown", 0, 3, kLong)) << steps.Since(0);
    Shot(L"05-three-in-2x2");

    // S1: the cell width emptied and 640 typed key by key.
    HWND width = FindDescendant(frame, 1073);
    TypeInto(width, L"");
    Note(L"cell width emptied reads '" + WindowText(width) + L"'");
    for (const wchar_t* c : {L"6", L"4", L"0"}) {
        ::SendMessageW(width, WM_CHAR, c[0], 0);
        Note(L"cell width reads '" + WindowText(width) + L"'");
    }
    size_t mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    Note(L"cell width settled: " + WindowText(width) + L" x " + WindowText(FindDescendant(frame, 1072)));
    Shot(L"S1-cell-width-640");

    // 5: saved as JPEG and PNG with the empty fourth cell.
    const std::wstring jpeg = Out(L"three.jpg"), png = Out(L"three.png");
    ::DeleteFileW(jpeg.c_str());
    ::DeleteFileW(png.c_str());
    EXPECT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, jpeg));
    EXPECT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, png));

    // 6: the advanced bar's thickness 4, then a basic pass (rows + 1, back): the outline is
    // the colour button's.
    HWND thickness = FindDescendant(frame, 1550);
    Note(L"outline colour button reads '" + WindowText(FindDescendant(frame, 1549)) + L"'");
    TypeInto(thickness, L"4");
    mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1440));
    mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1441));
    mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    Shot(L"06-outlined-after-basic-pass");
    const std::wstring outlined = Out(L"outlined.png");
    ::DeleteFileW(outlined.c_str());
    EXPECT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, outlined));

    // 9: fixed 1280 × 720, margin 20 then 40 typed.
    HWND mode = FindDescendant(frame, 1161);
    ::SendMessageW(mode, CB_SETCURSEL, 4, 0);
    ::SendMessageW(::GetParent(mode), WM_COMMAND, MAKEWPARAM(1161, CBN_SELCHANGE), LPARAM(mode));
    HWND preset = FindDescendant(frame, 1436);
    ::SendMessageW(preset, CB_SETCURSEL, 0, 0);
    ::SendMessageW(::GetParent(preset), WM_COMMAND, MAKEWPARAM(1436, CBN_SELCHANGE), LPARAM(preset));
    TypeInto(FindDescendant(frame, 1069), L"20");
    mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    TypeInto(FindDescendant(frame, 1069), L"40");
    mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    Note(L"fixed canvas, margin 40: size text '" + WindowText(FindDescendant(frame, 1593)) + L"'");
    Shot(L"09-fixed-1280x720-margin-40");
    const std::wstring fixed = Out(L"fixed.png");
    ::DeleteFileW(fixed.c_str());
    EXPECT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, fixed));

    // 10: the animation tab's delay: 0.0 at start; 1.5 for all, then rows + 1 and a picture
    // dropped on the canvas.
    HWND delay = FindDescendant(frame, 1425);
    Note(L"delay at start reads '" + WindowText(delay) + L"'");
    HWND target = FindDescendant(frame, 1428);
    Note(L"delay target reads '" + WindowText(target) + L"'");
    ::SendMessageW(target, CB_SETCURSEL, 0, 0);
    ::SendMessageW(::GetParent(target), WM_COMMAND, MAKEWPARAM(1428, CBN_SELCHANGE), LPARAM(target));
    TypeInto(delay, L"1.5");
    testsupport::WaitForThreadOf(frame);
    Shot(L"10-delay-typed");
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1440));
    mark = steps.Count();
    steps.WaitFor("combine-shown", mark, 3, kLong);
    // A fourth picture through "Add" and its open dialog.
    mark = steps.Count();
    Command(frame, 33104);
    HWND open = testsupport::WaitForFileDialog(editor.Id(), kLong);
    ASSERT_TRUE(open);
    Shot(L"10-add-dialog");
    ASSERT_TRUE(testsupport::ChooseFileInDialog(open, In(L"lake4000.jpg")));
    steps.WaitFor("combine-shown", mark, 4, kLong);
    Note(L"delay after rows + 1 and a drop reads '" + WindowText(delay) + L"'");
    ASSERT_TRUE(testsupport::ClickDescendantButton(frame, 1558));
    testsupport::WaitForThreadOf(frame);
    Shot(L"10-animation-after-passes");
    const std::wstring gif = Out(L"delays.gif");
    ::DeleteFileW(gif.c_str());
    EXPECT_TRUE(testsupport::SaveAsThroughDialog(editor.Id(), frame, gif));
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    if (HWND box = WaitForDialog(editor.Id()); box && ::IsWindowVisible(frame)) {
        Shot(L"10-close-question");
        ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    }
    editor.WaitForExit(kLong);
}

} // namespace
