// The combine frame's commands on a real view and model: the enable rules as a table, the save
// table (animation mode by path by write result, the dialogs answered through their windows and
// each written file read back), the clipboard, the flips and the turn, and the background.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "ClipboardPicture.h"
#include "CombineCommands.h"
#include "CombineFrameIds.h"
#include "MainFrameIds.h"
#include "CombineViewFixture.h"
#include "FileDialogDriver.h"
#include "CanvasDialogsIds.h"
#include "ZVUILibApp.h"

namespace {

// ---- the rules ----

CombineCommandState ComposedState()
{
    CombineCommandState s;
    s.hasView = true;
    s.layerCount = 10;
    s.currentLayer = 1;
    s.currentIndex = 0;
    s.pictureCount = 4;
    s.currentReal = true;
    s.paneHoldsCurrent = true;
    s.opener = 4;
    s.zoom = 1.0f;
    s.fitZoom = 0.75f;
    s.modified = true;
    s.clipboardHasPicture = true;
    return s;
}

TEST(CombineCommandRules, EveryCommandAgainstTheState)
{
    struct Case {
        const char* what;
        UINT id;
        std::function<void(CombineCommandState&)> change;
        bool enabled;
        bool checked;
    };
    const auto same = [](CombineCommandState&) {};
    std::vector<Case> cases;
    for (UINT id : {ID_COMBINE_TO_EDITOR, ID_COMBINE_TO_COSMET, ID_COMBINE_TO_EFFECT}) {
        cases.push_back({"hand-off from the start page", id, same, true, false});
        cases.push_back({"hand-off from the split frame", id, [](CombineCommandState& s) { s.opener = 24; }, false, false});
        cases.push_back({"hand-off from the command line", id, [](CombineCommandState& s) { s.opener = 29; }, true, false});
        cases.push_back({"hand-off without pictures", id, [](CombineCommandState& s) { s.pictureCount = 0; s.currentIndex = -1; }, false, false});
        cases.push_back({"hand-off of a placeholder", id, [](CombineCommandState& s) { s.currentReal = false; }, false, false});
    }
    const Case more[] = {
        {"add without a view", ID_COMBINE_ADD_PICTURE, [](CombineCommandState& s) { s.hasView = false; s.layerCount = 0; }, true, false},
        {"save modified", ID_COMBINE_SAVE, same, true, false},
        {"save unmodified", ID_COMBINE_SAVE, [](CombineCommandState& s) { s.modified = false; }, false, false},
        {"save without a view", ID_COMBINE_SAVE, [](CombineCommandState& s) { s.hasView = false; }, false, false},
        {"save as unmodified", ID_COMBINE_SAVE_AS, [](CombineCommandState& s) { s.modified = false; }, true, false},
        {"save as without layers", ID_COMBINE_SAVE_AS, [](CombineCommandState& s) { s.layerCount = 0; }, false, false},
        {"print", ID_FILE_PRINT_PICTURE, same, true, false},
        {"print without layers", ID_FILE_PRINT_PICTURE, [](CombineCommandState& s) { s.layerCount = 0; }, false, false},
        {"email without layers", ID_FILE_EMAIL, [](CombineCommandState& s) { s.layerCount = 0; }, false, false},
        {"cut a cell", ID_EDIT_CUT_SELECTION, same, true, false},
        {"cut the background", ID_EDIT_CUT_SELECTION, [](CombineCommandState& s) { s.currentLayer = 0; }, false, false},
        {"cut without a current picture", ID_EDIT_CUT_SELECTION, [](CombineCommandState& s) { s.currentIndex = -1; }, false, false},
        {"cut past the pictures", ID_EDIT_CUT_SELECTION, [](CombineCommandState& s) { s.currentIndex = 4; }, false, false},
        {"copy the background", ID_EDIT_COPY_SELECTION, [](CombineCommandState& s) { s.currentLayer = 0; }, true, false},
        {"copy without a current picture", ID_EDIT_COPY_SELECTION, [](CombineCommandState& s) { s.currentIndex = -1; }, false, false},
        {"paste a picture", ID_EDIT_PASTE_LAYER, same, true, false},
        {"paste with only text", ID_EDIT_PASTE_LAYER, [](CombineCommandState& s) { s.clipboardHasPicture = false; }, false, false},
        {"flip a cell", ID_IMAGE_FLIP_HORIZONTAL, same, true, false},
        {"flip with the background only", ID_IMAGE_FLIP_HORIZONTAL, [](CombineCommandState& s) { s.layerCount = 1; }, false, false},
        {"flip vertical with the background only", ID_IMAGE_FLIP_VERTICAL, [](CombineCommandState& s) { s.layerCount = 1; }, false, false},
        {"flip with another picture in the pane", ID_IMAGE_FLIP_VERTICAL, [](CombineCommandState& s) { s.paneHoldsCurrent = false; }, false, false},
        {"rotate with the background only", ID_IMAGE_ROTATE, [](CombineCommandState& s) { s.layerCount = 1; }, false, false},
        {"rotate a cell", ID_IMAGE_ROTATE, same, true, false},
        {"zoom in at 15", ID_ZOOM_IN_STEP, [](CombineCommandState& s) { s.zoom = 15.0f; }, true, false},
        {"zoom in at 16", ID_ZOOM_IN_STEP, [](CombineCommandState& s) { s.zoom = 16.0f; }, false, false},
        {"zoom in near 16", ID_ZOOM_IN_STEP, [](CombineCommandState& s) { s.zoom = 15.999f; }, false, false},
        {"zoom out at 0.05", ID_ZOOM_OUT_STEP, [](CombineCommandState& s) { s.zoom = 0.05f; }, false, false},
        {"zoom out at 0.06", ID_ZOOM_OUT_STEP, [](CombineCommandState& s) { s.zoom = 0.06f; }, true, false},
        {"zoom out near 0.05", ID_ZOOM_OUT_STEP, [](CombineCommandState& s) { s.zoom = 0.0504f; }, false, false},
        {"zoom out without layers", ID_ZOOM_OUT_STEP, [](CombineCommandState& s) { s.layerCount = 0; }, false, false},
        {"automatic at the fit", ID_ZOOM_FIT, [](CombineCommandState& s) { s.zoom = 0.75f; }, true, true},
        {"automatic elsewhere", ID_ZOOM_FIT, same, true, false},
        {"50 % at 0.5", 33191, [](CombineCommandState& s) { s.zoom = 0.5f; }, true, true},
        {"50 % at 1.0", 33191, same, true, false},
        {"background", ID_COMBINE_BACKGROUND, same, true, false},
        {"background colour without layers", ID_COMBINE_BACKGROUND_COLOR, [](CombineCommandState& s) { s.layerCount = 0; }, false, false},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const Case& c : cases) {
        CombineCommandState s = ComposedState();
        c.change(s);
        CombineRule rule;
        ASSERT_TRUE(CombineCommandRule(c.id, s, rule)) << c.what;
        EXPECT_EQ(c.enabled, rule.enabled) << c.what;
        EXPECT_EQ(c.checked, rule.checked) << c.what;
    }
    // Commands these rules leave to others.
    CombineRule rule;
    for (UINT id : {ID_COMBINE_CAPTION_MENU, ID_COMBINE_CAPTION_SKIN, ID_STATUS_CLIPBOARD, ID_STATUS_EMAIL, ID_STATUS_PRINT, ID_COMBINE_SHOW_LIST})
        EXPECT_FALSE(CombineCommandRule(id, ComposedState(), rule)) << id;
}

TEST(CombineCommandRules, WhatASaveWritesByTheNamesExtension)
{
    const struct {
        const wchar_t* path;
        bool animation;
        CombineFileKind kind;
    } cases[] = {
        {L"", false, CombineFileKind::None},        {L"", true, CombineFileKind::None},
        {L"c:\\a.gif", false, CombineFileKind::Picture}, {L"c:\\a.gif", true, CombineFileKind::Gif},
        {L"c:\\a.GIF", true, CombineFileKind::Gif},     {L"c:\\a.jpg", true, CombineFileKind::None},
        {L"c:\\a.kqd", false, CombineFileKind::Project}, {L"c:\\A.KQD", false, CombineFileKind::Project},
        {L"c:\\a.kqd", true, CombineFileKind::None},     {L"c:\\a.xyz", false, CombineFileKind::Picture},
        {L"c:\\a.", false, CombineFileKind::Picture},    {L"c:\\kqd", false, CombineFileKind::Picture},
        {L"c:\\x.kqd\\a", false, CombineFileKind::Picture}, {L"c:\\x.gif\\a", true, CombineFileKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, CombineFileKindOf(c.path, c.animation)) << c.path << " " << c.animation;
    EXPECT_FALSE(HasExtension(L"c:\\a.", L""));
    EXPECT_TRUE(HasExtension(L"a.b.Kqd", L"kqd"));
}

// ---- commands on a composed view ----

// What a written file turned out to be.
struct WrittenFile {
    bool exists = false;
    long frames = 0;            // a GIF's, decoded
    bool project = false;       // a zip that holds main.xml
    long width = 0, height = 0; // a picture's
};

WrittenFile ReadBack(const std::wstring& path)
{
    WrittenFile file;
    const std::string bytes = testsupport::TempFolder::Get(path);
    if (bytes == "<missing>")
        return file;
    file.exists = true;
    if (bytes.compare(0, 2, "PK") == 0) {
        file.project = bytes.find("main.xml") != std::string::npos;
        return file;
    }
    CZVImage picture;
    picture.SetRetreiveAllFrames(true);
    if (picture.LoadFile(path.c_str())) {
        file.frames = picture.GetNumFrames();
        file.width = long(picture.GetWidth());
        file.height = long(picture.GetHeight());
    }
    return file;
}

// A modal dialog of this thread answered by a step run from a timer until it returns true.
std::function<bool(HWND)> g_commandStep;
bool g_commandStepDone = false;

BOOL CALLBACK StepCommandDialog(HWND wnd, LPARAM)
{
    if (::IsWindowVisible(wnd) && !g_commandStepDone && g_commandStep(wnd)) {
        g_commandStepDone = true;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CommandStepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_commandStepDone)
        ::EnumThreadWindows(::GetCurrentThreadId(), StepCommandDialog, 0);
}

class CombineCommandsTest : public CombineViewTest {
public:
    void SetUp() override
    {
        CombineViewTest::SetUp();
        testsupport::g_boxTexts.clear();
        m_boxTimer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        AddPictures(4);
        Pass();
    }
    void TearDown() override
    {
        ::KillTimer(nullptr, m_boxTimer);
        CombineViewTest::TearDown();
    }
    // The boxes shown since the last call, joined.
    std::wstring TakeBoxTexts()
    {
        std::wstring all;
        for (const std::wstring& text : testsupport::g_boxTexts)
            all += text;
        testsupport::g_boxTexts.clear();
        return all;
    }
    bool RunWithStep(const std::function<bool()>& run, std::function<bool(HWND)> step)
    {
        // The box answerer would take the dialog for a message box.
        ::KillTimer(nullptr, m_boxTimer);
        g_commandStep = std::move(step);
        g_commandStepDone = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, CommandStepTimer);
        const bool result = run();
        ::KillTimer(nullptr, timer);
        m_boxTimer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        EXPECT_TRUE(g_commandStepDone);
        return result;
    }
    // The turn of the current cell with the pane's picture, its dialog answered with a quarter
    // turn and the button; whileOpen runs in the dialog first. What the turn returned.
    bool TurnAQuarter(CZVImage& pane, int button, const std::function<void()>& whileOpen = {})
    {
        return RunWithStep([&] { return combine::RotateCurrent(view, pane, nullptr, view.GetParent()); },
                           [&](HWND wnd) {
                               if (!::GetDlgItem(wnd, IDC_ROTATE_PRESET))
                                   return false;
                               if (whileOpen)
                                   whileOpen();
                               ::SendDlgItemMessageW(wnd, IDC_ROTATE_PRESET, CB_SETCURSEL, 4, 0);   // 90°
                               ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_ROTATE_PRESET, CBN_SELCHANGE),
                                              LPARAM(::GetDlgItem(wnd, IDC_ROTATE_PRESET)));
                               ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                               return true;
                           });
    }
    // Picture i of the model (a copy), invalid when there is none.
    CZVImage ModelPicture(int index)
    {
        PagePicture picture;
        CZVImage copy;
        if (frame.model.GetPicture(index, picture) && picture.image)
            copy.Copy(*picture.image);
        return copy;
    }
    bool IsReal(int index)
    {
        PagePicture picture;
        return frame.model.GetPicture(index, picture) && picture.hasPicture;
    }
    // A click on the cell; the image pane then shows its picture, which makes it the current one.
    void SelectCell(int cell)
    {
        Press(CellMiddle(cell));
        Release(CellMiddle(cell));
        frame.model.SetCurrentIndex(frame.imageBar);
    }

    testsupport::TempFolder folder;

private:
    UINT_PTR m_boxTimer = 0;
};

TEST_F(CombineCommandsTest, SaveTableByModePathAndWriteResult)
{
    enum Written { Nothing, Gif, Project, Picture };
    struct Case {
        bool animation;
        bool saveAs;
        const wchar_t* path;        // the document path before, in the row's folder ("" none)
        bool readOnly;              // the target exists read-only
        const wchar_t* answer;      // typed into the save dialog; null: no dialog may come
        const wchar_t* written;     // the file written, in the row's folder; null: none
        Written kind;
    } cases[] = {
        {false, false, L"", false, L"out.png", L"out.png", Picture},
        {false, false, L"", false, L"out", L"out.jpg", Picture},           // the selected type's extension
        {false, false, L"", false, L"", nullptr, Nothing},                 // cancelled
        {false, false, L"a.gif", false, nullptr, L"a.gif", Picture},       // a flat GIF
        {false, false, L"a.jpg", false, nullptr, L"a.jpg", Picture},
        {false, false, L"a.kqd", false, nullptr, L"a.kqd", Project},
        {false, false, L"A.KQD", false, nullptr, L"A.KQD", Project},
        {false, false, L"a.xyz", false, nullptr, nullptr, Nothing},        // no format takes it
        {false, false, L"a.", false, nullptr, nullptr, Nothing},
        {false, false, L"a", false, nullptr, nullptr, Nothing},
        {false, false, L"a.png", true, nullptr, nullptr, Nothing},
        {false, false, L"a.kqd", true, nullptr, nullptr, Nothing},
        {false, true, L"a.png", false, L"b.kqd", L"b.kqd", Project},
        {true, false, L"", false, L"out.gif", L"out.gif", Gif},
        {true, false, L"", false, L"anim", L"anim.gif", Gif},
        {true, false, L"", false, L"", nullptr, Nothing},
        {true, false, L"a.gif", false, nullptr, L"a.gif", Gif},
        {true, false, L"a.GIF", false, nullptr, L"a.GIF", Gif},
        {true, false, L"a.jpg", false, L"g.jpg", L"g.jpg.gif", Gif},     // a GIF name is asked for
        {true, false, L"a.kqd", false, L"g", L"g.gif", Gif},
        {true, false, L"A.KQD", false, L"", nullptr, Nothing},
        {true, false, L"a.xyz", false, L"g", L"g.gif", Gif},
        {true, false, L"a.", false, L"g", L"g.gif", Gif},
        {true, false, L"a", false, L"g", L"g.gif", Gif},
        {true, false, L"a.gif", true, nullptr, nullptr, Nothing},
        {true, true, L"a.gif", false, L"c.gif", L"c.gif", Gif},
    };
    int row = 0;
    for (const Case& c : cases) {
        const std::wstring dir = folder.At(L"r" + std::to_wstring(++row));
        ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
        const std::wstring before = *c.path ? dir + L"\\" + c.path : L"";
        if (c.readOnly) {
            ASSERT_TRUE(testsupport::TempFolder::Put(before, "old"));
            ::SetFileAttributesW(before.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        std::wstring documentPath = before;
        std::vector<std::wstring> answers;
        if (c.answer)
            answers.push_back(*c.answer ? dir + L"\\" + c.answer : L"");
        bool saved = false;
        std::vector<std::wstring> captions;
        {
            testsupport::FileDialogAnswers dialogs(answers);
            saved = combine::Save(nullptr, view, c.animation, c.saveAs, documentPath);
            captions = dialogs.Captions();
        }
        SCOPED_TRACE(testing::Message() << "row " << row << " animation " << c.animation << " path "
                                        << std::string(c.path, c.path + wcslen(c.path)));
        EXPECT_EQ(c.answer ? 1u : 0u, captions.size());
        if (c.answer && !captions.empty())
            EXPECT_EQ(TranslateString(c.saveAs ? L"Save as" : L"Save"), captions[0]);
        const std::wstring boxes = TakeBoxTexts();
        const bool written = c.written != nullptr;
        EXPECT_EQ(written, saved);
        // Saved: the file is the document's; anything else leaves the path (and the frame's flag).
        EXPECT_EQ(written ? dir + L"\\" + c.written : before, documentPath);
        const bool cancelled = c.answer && !*c.answer;
        EXPECT_EQ(!written && !cancelled, boxes.find(L"Fail to save") != std::wstring::npos) << std::string(boxes.begin(), boxes.end());
        if (c.readOnly) {
            EXPECT_EQ("old", testsupport::TempFolder::Get(before));
            ::SetFileAttributesW(before.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        if (!written) {
            EXPECT_EQ(c.readOnly ? 1u : 0u, folder.List(L"r" + std::to_wstring(row)).size());
            continue;
        }
        const WrittenFile file = ReadBack(dir + L"\\" + c.written);
        ASSERT_TRUE(file.exists);
        switch (c.kind) {
        case Gif: EXPECT_EQ(4, file.frames); EXPECT_EQ(320, file.width); break;
        case Project: EXPECT_TRUE(file.project); break;
        default: EXPECT_EQ(1040, file.width); EXPECT_EQ(800, file.height); break;
        }
    }
}

// Four pictures in 3 x 3: the five empty cells show their placeholder on screen, but a saved
// picture or project and the clipboard show the canvas there, as a GIF does; the screen keeps
// the placeholders.
TEST_F(CombineCommandsTest, PlaceholderCellsStayOutOfWhatLeavesTheView)
{
    ASSERT_FALSE(IsReal(8));
    const RECT empty = view.GetCellRect(8), real = view.GetCellRect(0);
    // Points of a picture in canvas pixels: the empty cell's middle and a corner, a real cell's middle.
    const auto check = [&](const CZVImage& picture, int tolerance, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(picture.IsValid());
        const long h = long(picture.GetHeight());
        const auto at = [&](long x, long y) { return picture.GetPixelColor(x, h - 1 - y); };
        const auto close = [&](RGBQUAD p, COLORREF c) {
            return std::abs(p.rgbRed - GetRValue(c)) <= tolerance && std::abs(p.rgbGreen - GetGValue(c)) <= tolerance &&
                   std::abs(p.rgbBlue - GetBValue(c)) <= tolerance;
        };
        EXPECT_TRUE(close(at((empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2), RGB(255, 255, 255)));
        EXPECT_TRUE(close(at(empty.left + 3, empty.top + 3), RGB(255, 255, 255)));
        EXPECT_TRUE(close(at((real.left + real.right) / 2, (real.top + real.bottom) / 2), kColours[0]));
    };
    std::wstring png = folder.At(L"c.png"), jpg = folder.At(L"c.jpg"), project = folder.At(L"c.kqd");
    ASSERT_TRUE(combine::Save(nullptr, view, false, false, png));
    ASSERT_TRUE(combine::Save(nullptr, view, false, false, jpg));
    ASSERT_TRUE(combine::Save(nullptr, view, false, false, project));
    CZVImage read;
    ASSERT_TRUE(read.LoadFile(png.c_str()));
    check(read, 0, "PNG");
    ASSERT_TRUE(read.LoadFile(jpg.c_str()));
    check(read, 12, "JPEG");
    CLayerDocument reopened;
    reopened.viewRect = view.doc.viewRect;
    reopened.zoom = 1.0f;
    ASSERT_TRUE(reopened.LoadProjectArchive(project.c_str()));
    // The project holds the canvas and the four pictures: no empty cell, hidden or not.
    EXPECT_EQ(5u, reopened.layers.layers.size());
    for (const CLayerInfo& layer : reopened.layers.layers)
        EXPECT_TRUE(layer.visible) << layer.id;
    // The view has its layers back.
    EXPECT_EQ(10u, view.doc.layers.layers.size());
    CZVImage flat;
    ASSERT_TRUE(reopened.RenderPreview(flat));
    check(flat, 0, "project");
    ASSERT_TRUE(combine::CopyComposition(view, view.m_hWnd));
    CZVImage copied;
    ASSERT_TRUE(ReadClipboardPicture(view.m_hWnd, copied));
    check(copied, 0, "clipboard");
    // The screen still shows every placeholder.
    for (int cell = 4; cell < 9; ++cell)
        EXPECT_TRUE(view.doc.layers.GetLayer(cell + 1)->visible) << cell;
    CZVImage printed;
    ASSERT_TRUE(view.PrintedPicture(printed));
    check(printed, 0, "print");
}

TEST_F(CombineCommandsTest, AnAnimationOfPlaceholdersIsNotWrittenAndTheDragGhostNever)
{
    // Every picture a placeholder: there is no frame to write.
    for (int i = 0; i < 4; ++i) {
        frame.model.SetCurrentIndex(i);
        ASSERT_TRUE(frame.model.ResetCurrentToPlaceholder());
    }
    std::wstring path = folder.At(L"empty.gif");
    EXPECT_FALSE(combine::Save(nullptr, view, true, false, path));
    EXPECT_NE(std::wstring::npos, TakeBoxTexts().find(L"Add pictures"));
    EXPECT_EQ("<missing>", testsupport::TempFolder::Get(path));

    // A save in the middle of a cell drag writes the combination as it is, without the ghost.
    std::wstring still = folder.At(L"still.png"), dragged = folder.At(L"dragged.png");
    ASSERT_TRUE(combine::Save(nullptr, view, false, false, still));
    Press(CellMiddle(0));
    MoveTo(CellMiddle(1));
    MoveTo(CellMiddle(4));
    ASSERT_TRUE(view.IsDraggingCell());
    ASSERT_TRUE(combine::Save(nullptr, view, false, false, dragged));
    EXPECT_FALSE(view.IsDraggingCell());
    Release(CellMiddle(4));
    CZVImage a, b;
    ASSERT_TRUE(a.LoadFile(still.c_str()));
    ASSERT_TRUE(b.LoadFile(dragged.c_str()));
    EXPECT_TRUE(SamePixels(a, b));
}

// The clipboard held open by another window for a while.
class ClipboardHolder {
public:
    ClipboardHolder()
    {
        m_window = ::CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        m_open = ::OpenClipboard(m_window) != FALSE;
    }
    ~ClipboardHolder()
    {
        if (m_open)
            ::CloseClipboard();
        ::DestroyWindow(m_window);
    }
    bool IsOpen() const { return m_open; }

private:
    HWND m_window = nullptr;
    bool m_open = false;
};

bool ClipboardPictureSize(HWND window, long& width, long& height)
{
    CZVImage picture;
    if (!ReadClipboardPicture(window, picture))
        return false;
    width = long(picture.GetWidth());
    height = long(picture.GetHeight());
    return true;
}

TEST_F(CombineCommandsTest, CutCopyAndPasteOnACellOnTheBackgroundAndWithTheClipboardHeld)
{
    const HWND owner = view.m_hWnd;
    long w = 0, h = 0;
    // Copy on a cell: its picture at its own size; nothing changes.
    SelectCell(1);
    ASSERT_EQ(1, frame.model.GetCurrentIndex());
    const int modifiedBefore = frame.modified;
    ASSERT_TRUE(combine::CopyCurrent(view, owner));
    ASSERT_TRUE(ClipboardPictureSize(owner, w, h));
    EXPECT_EQ(64, w);
    EXPECT_EQ(48, h);
    EXPECT_EQ(modifiedBefore, frame.modified);

    // Copy with the canvas current: the canvas.
    view.doc.layers.currentId = 0;
    ASSERT_TRUE(combine::CopyCurrent(view, owner));
    ASSERT_TRUE(ClipboardPictureSize(owner, w, h));
    EXPECT_EQ(1040, w);
    // Cut never takes the canvas.
    EXPECT_FALSE(combine::CutCurrent(view, owner));
    EXPECT_TRUE(IsReal(1));

    // Clipboard held by another window: the picture stays and the user is told.
    SelectCell(2);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.IsOpen());
        EXPECT_FALSE(combine::CutCurrent(view, owner));
        EXPECT_NE(std::wstring::npos, TakeBoxTexts().find(L"Unable to set clipboard data"));
        EXPECT_TRUE(IsReal(2));
        EXPECT_FALSE(combine::PasteIntoCurrent(view, owner));
        EXPECT_FALSE(TakeBoxTexts().empty());
    }
    EXPECT_EQ(modifiedBefore, frame.modified);

    // Cut on a cell: copied, then a placeholder in its place; the later cells keep theirs.
    const COLORREF third = Centre(ModelPicture(3));
    ASSERT_TRUE(combine::CutCurrent(view, owner));
    ASSERT_TRUE(ClipboardPictureSize(owner, w, h));
    EXPECT_EQ(64, w);
    EXPECT_FALSE(IsReal(2));
    EXPECT_EQ(9, frame.model.GetPictureCount());   // four pictures and five placeholders
    EXPECT_EQ(third, Centre(ModelPicture(3)));
    EXPECT_GT(frame.modified, modifiedBefore);

    // Paste into the cut cell: the clipboard's picture is the cell's again.
    ASSERT_TRUE(combine::PasteIntoCurrent(view, owner));
    EXPECT_TRUE(IsReal(2));
    EXPECT_EQ(kColours[2], Centre(ModelPicture(2)));

    // Only text on the clipboard: nothing pasted, nothing marked.
    {
        ClipboardLock lock(owner);
        ASSERT_TRUE(lock.IsOpen());
        ::EmptyClipboard();
        HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 8);
        memcpy(::GlobalLock(text), L"abc", 8);
        ::GlobalUnlock(text);
        ::SetClipboardData(CF_UNICODETEXT, text);
    }
    const int modifiedNow = frame.modified;
    EXPECT_FALSE(combine::PasteIntoCurrent(view, owner));
    EXPECT_EQ(modifiedNow, frame.modified);
    EXPECT_FALSE(TakeBoxTexts().empty());
}

TEST_F(CombineCommandsTest, FlipsRenderOnlyTheirCellAndRotateTurnsOrPutsBack)
{
    // Cell 1 red on the left, blue on the right.
    CZVImage halves = Solid(64, 48, RGB(255, 0, 0));
    halves.SetRectColor(RECT{32, 0, 64, 48}, CxImage::RGBtoRGBQUAD(RGB(0, 0, 255)));
    frame.model.SetCurrentIndex(1);
    ASSERT_TRUE(frame.model.SetCurrentImage(halves, false));
    frame.model.QueuePicture(1);
    Settle();
    SelectCell(1);
    std::vector<const void*> others;
    for (int layer : {1, 3, 4})
        others.push_back(view.doc.layers.layers[size_t(layer)].displayed.GetBits());

    ASSERT_TRUE(combine::FlipCurrent(view, true));
    Settle();
    const RGBQUAD left = ModelPicture(1).GetPixelColor(2, 24, false);
    EXPECT_EQ(255, left.rgbBlue);
    EXPECT_EQ(0, left.rgbRed);
    size_t i = 0;
    for (int layer : {1, 3, 4})
        EXPECT_EQ(others[i++], view.doc.layers.layers[size_t(layer)].displayed.GetBits()) << "layer " << layer;
    ASSERT_TRUE(combine::FlipCurrent(view, false));
    EXPECT_TRUE(IsReal(1));

    // The turn works on the pane's picture: Cancel leaves the model's, OK makes it the cell's.
    for (int button : {IDCANCEL, IDOK}) {
        CZVImage pane = ModelPicture(1);
        const bool turned = TurnAQuarter(pane, button);
        EXPECT_EQ(button == IDOK, turned);
        EXPECT_EQ(button == IDOK ? 48 : 64, long(ModelPicture(1).GetWidth())) << button;
        EXPECT_EQ(button == IDOK ? 48 : 64, long(pane.GetWidth())) << button;
    }

    // Cell 3 chosen; while the dialog is open another cell's render is laid in (which makes
    // that cell current): the turn still lands in cell 3.
    SelectCell(3);
    ASSERT_EQ(3, frame.model.GetCurrentIndex());
    CZVImage pane = ModelPicture(3);
    const bool turned = TurnAQuarter(pane, IDOK, [&] { view.LayInCell(Solid(64, 48, kColours[5]), 1, true); });
    EXPECT_TRUE(turned);
    EXPECT_EQ(48, long(ModelPicture(3).GetWidth()));
    EXPECT_EQ(48, long(ModelPicture(1).GetWidth())) << "cell 1 as turned before, not again";
}

TEST_F(CombineCommandsTest, BackgroundFromAFileAColourOrTransparent)
{
    // Another size becomes the canvas size.
    const std::wstring picture = folder.At(L"bg.png");
    ASSERT_TRUE(Solid(300, 100, RGB(10, 200, 30)).SaveFile(picture.c_str(), CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(combine::SetBackgroundPicture(view, picture.c_str()));
    const CLayerInfo& base = view.doc.layers.layers[0];
    EXPECT_EQ(1040u, base.displayed.GetWidth());
    EXPECT_EQ(800u, base.displayed.GetHeight());
    EXPECT_EQ(RGB(10, 200, 30), RGB(base.displayed.GetPixelColor(5, 5).rgbRed, base.displayed.GetPixelColor(5, 5).rgbGreen,
                                    base.displayed.GetPixelColor(5, 5).rgbBlue));

    // A file that does not load: told, and the canvas stays.
    const std::wstring broken = folder.At(L"broken.png");
    ASSERT_TRUE(testsupport::TempFolder::Put(broken, "not a picture"));
    EXPECT_FALSE(combine::SetBackgroundPicture(view, broken.c_str()));
    EXPECT_FALSE(TakeBoxTexts().empty());
    EXPECT_EQ(200, view.doc.layers.layers[0].displayed.GetPixelColor(5, 5).rgbGreen);

    ASSERT_TRUE(combine::SetBackgroundColour(view, RGB(0, 0, 250)));
    EXPECT_EQ(250, view.doc.layers.layers[0].displayed.GetPixelColor(5, 5).rgbBlue);

    // Transparent: an exported PNG has no alpha in the margins, full alpha in a cell.
    ASSERT_TRUE(combine::SetBackgroundTransparent(view));
    std::wstring path = folder.At(L"clear.png");
    ASSERT_TRUE(combine::Save(nullptr, view, false, false, path));
    CZVImage saved;
    ASSERT_TRUE(saved.LoadFile(path.c_str()));
    ASSERT_TRUE(saved.AlphaIsValid());
    // Rows count from the bottom: (5, 5) from the top is a margin, (180, 140) the first cell.
    EXPECT_EQ(0, saved.AlphaGet(5, long(saved.GetHeight()) - 1 - 5));
    EXPECT_EQ(255, saved.AlphaGet(180, long(saved.GetHeight()) - 1 - 140));
}

} // namespace
