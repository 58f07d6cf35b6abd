// Picture windows in an MDI host: the child frame's title mark, close question and tool
// hand-over, the view's saving (driven through its dialogs' windows), projects opened from
// their archives, pictures added as layers through the open dialog, and the layer list.
#include <deque>
#include <functional>
#include <iomanip>
#include <string>
#include <vector>
#include "CanvasDialogs.h"
#include "CanvasTestApp.h"
#include "ChildFrame.h"
#include "EditFilePaths.h"
#include "EditorAppState.h"
#include "LayerBar.h"
#include "SameLayer.h"
#include "TestSupport.h"
#include "WordArtText.h"
#include "ZVUILibApp.h"
#include "ZipArchive.h"
#include "ProjectFiles.h"
#include "SamePicturePixels.h"

namespace {

using testsupport::TempFolder;

// Builds a 24-bit picture of the given size filled with one colour. The children's documents, the
// layers added by Edit, the pictures packed into projects and the files opened as layers are all
// made this way.
CZVImage FilesPicture(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(width, height, 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

// The running program's folder, with its trailing backslash, found by cutting the module path
// after its last backslash. With no backslash, find_last_of gives npos, and npos + 1 wraps to 0,
// so the result is empty.
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// The temporary folder as GetTempPathW gives it, ending with a backslash, so callers append names
// to it directly.
std::wstring TempPath()
{
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

// Names in the temporary folder that begin with the prefix.
std::vector<std::wstring> TempEntries(const std::wstring& prefix)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    // Matches "prefix*" in the temporary folder. When nothing matches, FindFirstFileW fails and
    // the empty list is returned. The project tests use this to check that no folder left from
    // unpacking an archive remains there.
    HANDLE find = ::FindFirstFileW((TempPath() + prefix + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.emplace_back(found.cFileName);
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

// The first count bytes of a file, as TempFolder::Get reads it. The saving tests tell which kind
// of file was written from these leading bytes; a shorter file simply yields fewer.
std::string Head(const std::wstring& path, size_t count)
{
    return TempFolder::Get(path).substr(0, count);
}

// ---- dialogs answered from a timer ----

// Each dialog or message box that opens on this thread gets the next action of the queue; its
// caption and texts are kept.
struct Shown {
    std::wstring caption;
    std::wstring text;
};
// The answers, used front first, one per dialog not seen before. Saving and closing run their
// dialogs modally inside the call under test, so tests push the answers before making that call.
std::deque<std::function<void(HWND)>> g_actions;
// Every dialog seen, in the order met. Tests read index 0 as the first dialog the call opened.
std::vector<Shown> g_shown;
// Dialogs already answered. The timer fires every 40 ms, and a dialog stays visible until its
// posted command is processed; without this list, the same dialog would take a second action from
// the queue.
std::vector<HWND> g_handled;

// EnumChildWindows callback whose LPARAM is the std::wstring to append to. Static texts and button
// labels both land in it; any text longer than 511 characters is cut.
BOOL CALLBACK AppendText(HWND wnd, LPARAM text)
{
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    *reinterpret_cast<std::wstring*>(text) += std::wstring(buffer) + L"|";
    return TRUE;
}

// Answers at most one dialog per enumeration. "#32770" is the system dialog class that message
// boxes and the common dialogs use, so other windows are skipped by returning TRUE. Returning
// FALSE after handling a dialog stops the enumeration, and a second dialog waits for the next
// timer tick.
BOOL CALLBACK HandleDialog(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770")
        return TRUE;
    for (HWND seen : g_handled)
        if (seen == wnd)
            return TRUE;
    g_handled.push_back(wnd);
    Shown shown;
    wchar_t caption[256] = {};
    ::GetWindowTextW(wnd, caption, 256);
    shown.caption = caption;
    ::EnumChildWindows(wnd, AppendText, reinterpret_cast<LPARAM>(&shown.text));
    g_shown.push_back(shown);
    // A dialog with no answer queued is cancelled, so an unexpected question cannot hold the test.
    // It is still recorded in g_shown, which lets tests assert that nothing was shown.
    if (g_actions.empty()) {
        ::PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
    } else {
        auto action = g_actions.front();
        g_actions.pop_front();
        action(wnd);
    }
    return FALSE;
}

// Timer procedure for a thread timer with no window. Any message loop on this thread dispatches
// it, including the modal loops of message boxes and common dialogs, so a dialog opened inside a
// synchronous call is answered while that call waits.
void CALLBACK DriveDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), HandleDialog, 0);
}

// Posted rather than sent, so the button is clicked from the dialog's own loop after the
// enumeration has returned, not from inside the callback.
std::function<void(HWND)> Press(int id)
{
    return [id](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
}

// The common dialogs' name field, typed into, then OK.
std::function<void(HWND)> TypeName(const std::wstring& name)
{
    // The field is looked up by either identifier and the first that exists is used. The typed
    // text may be a full path or several quoted names, as the open-as-layers test does.
    return [name](HWND dialog) {
        HWND field = ::GetDlgItem(dialog, 0x47c);   // the name combo box
        if (!field)
            field = ::GetDlgItem(dialog, 0x480);    // or its plain edit
        ::SetWindowTextW(field, name.c_str());
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

// The name the common dialog proposes, kept; then the name typed (none: Cancel).
std::function<void(HWND)> NoteProposedName(std::wstring& proposed, const std::wstring& typed)
{
    // Captures proposed by reference, so the string must outlive the action: tests declare it
    // before pushing the action and read it after Settle. An empty typed name cancels, which lets
    // a test see the proposal without saving anything.
    return [&proposed, typed](HWND dialog) {
        HWND field = ::GetDlgItem(dialog, 0x47c);
        if (!field)
            field = ::GetDlgItem(dialog, 0x480);
        wchar_t text[MAX_PATH] = {};
        ::GetWindowTextW(field, text, MAX_PATH);
        proposed = text;
        if (typed.empty()) {
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        ::SetWindowTextW(field, typed.c_str());
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

// The save-changes dialog: the copy under a new name, "do not ask" as given, then OK.
std::function<void(HWND)> SaveCopy(bool dontAsk)
{
    // The choice is set with CheckRadioButton among the group's identifiers, and nothing is
    // clicked for it.
    return [dontAsk](HWND dialog) {
        ::CheckRadioButton(dialog, 1596, 1597, 1597);
        if (dontAsk)
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1558, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 1558)));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

// ---- the host ----

class ToolHost : public IEditorHost {
public:
    // Returns -1 for both fixed crop sides; the view's use of these values is not exercised here.
    int GetFixedCropWidth() override { return -1; }
    int GetFixedCropHeight() override { return -1; }
    void SetCropFields(int, int) override {}
    void SetStatusText(UINT, const wchar_t*) override {}
    // Only counts calls. The activation test checks that bringing a child forward makes this count
    // grow.
    void RefreshLayerList() override { ++refreshes; }
    ShapeSettings GetShapeSettings() override { return ShapeSettings(); }
    void SetShapeSettings(const ShapeSettings&) override {}
    void SetShapeSize(int, int) override {}
    void SelectDefaultTool() override {}
    void ShowShapeOptions() override {}
    CStringW GetBrushFile() override { return CStringW(); }
    HWND GetColourTarget() override { return nullptr; }
    // Hands the view whatever state the test put in state and always reports success, so each
    // activation takes the case's tool, pen size and brush records.
    bool GetToolState(EditorToolState& out) override
    {
        out = state;
        return true;
    }
    // Records each page path instead of opening anything. The shape-to-page test expects this list
    // to stay empty.
    void OpenPageMaker(const wchar_t* path) override { pages.emplace_back(path); }

    EditorToolState state;
    int refreshes = 0;
    std::vector<std::wstring> pages;
};

class EditFilesTest : public ::testing::Test {
protected:
    // Clears the globals left by the previous test. The host is installed before the frame exists,
    // so anything the frame does while it is created already finds it. The frame becomes the
    // application's main window, then the timer starts.
    void SetUp() override
    {
        g_actions.clear();
        g_shown.clear();
        g_handled.clear();
        SetEditorHost(&host);
        frame = new CBCGPMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxGetApp()->m_pMainWnd = frame;
        // With a null window, SetTimer picks a new identifier and returns it; TearDown needs that
        // identifier to kill the timer.
        m_timer = ::SetTimer(nullptr, 0, 40, DriveDialogs);
        // Dialogs that begin in the current folder start in this test's temporary folder.
        GetEditorAppState().currentFolder = folder.Root().c_str();
    }
    // The timer goes first, so nothing is answered while windows are torn down.
    void TearDown() override
    {
        ::KillTimer(nullptr, m_timer);
        // Whatever is still open goes without questions.
        for (const auto& [wnd, child] : children)
            if (::IsWindow(wnd)) {
                // Each child still open is made to look saved: no mark, not modified, and the
                // history's saved position equal to its position. Destroying the frame then asks
                // nothing, and with the timer gone, a question would never be answered.
                child->titleMarked = 0;
                child->view.modified = 0;
                child->view.doc.history.savedPosition = child->view.doc.history.position;
            }
        // Not the main window when it goes, or it would end the message loop of the next test.
        AfxGetApp()->m_pMainWnd = nullptr;
        // Destroying the frame also destroys its MDI children along with their objects, which is
        // why TearDown checks IsWindow before touching a child.
        frame->DestroyWindow();
        SetEditorHost(nullptr);
        GetEditorAppState().currentFolder.Empty();
        // Runs the messages posted during destruction so they do not reach the next test.
        PumpPending();
    }
    // Makes a visible child of 500x400 inside the frame and records it for TearDown. The client
    // rect is updated before the picture opens, so the picture is laid out against the window's
    // real size. The picture is in one colour, 200x150 unless a size is given.
    CChildFrame* NewChild(const wchar_t* title, long width = 200, long height = 150)
    {
        auto* child = new CChildFrame;
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function with a
        // value; the test carries on and fails later if creation did fail.
        EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400), frame));
        children.emplace_back(child->m_hWnd, child);
        child->view.UpdateClientRect();
        EXPECT_TRUE(child->view.OpenImage(FilesPicture(width, height, RGB(40, 120, 200))));
        PumpPending();
        return child;
    }
    // Reads the text straight from the window, so it shows exactly what the frame set, including
    // the " *" mark.
    static std::wstring Title(CWnd* wnd)
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(wnd->m_hWnd, text, 256);
        return text;
    }
    // One edit: a layer added, which moves the history.
    static void Edit(CChildFrame* child) { ASSERT_TRUE(child->view.doc.AddImageLayer(FilesPicture(20, 20, RGB(250, 0, 0)), FALSE)); }
    // Pumps until the queued answers are used and the last dialog is gone.
    static void Settle() { PumpUntil([] { return g_actions.empty(); }, 8000); PumpPending(); }

    ToolHost host;
    TempFolder folder;
    CBCGPMDIFrameWnd* frame = nullptr;
    std::vector<std::pair<HWND, CChildFrame*>> children;   // the object lives while its window does

private:
    // The identifier SetTimer returned, needed by KillTimer.
    UINT_PTR m_timer = 0;
};

// ---- child frame ----

TEST_F(EditFilesTest, UnchangedPictureClosesWithoutQuestion)
{
    CChildFrame* child = NewChild(L"quiet.png");
    const HWND wnd = child->m_hWnd;
    // The close goes through the command; PumpUntil then waits until the window is really
    // destroyed. g_shown stays empty only if no dialog opened at all, since even an unanswered one
    // would have been recorded.
    child->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    PumpUntil([&] { return !::IsWindow(wnd); });
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_TRUE(g_shown.empty());
}

// The mark follows the history: an undo or redo back to the saved state takes it off, and a new
// step after an undo past the save keeps it although the position is the saved one again.
TEST_F(EditFilesTest, RoutedCommandMarksTheTitleOnce)
{
    CChildFrame* child = NewChild(L"lake.png");
    CPicEditView& view = child->view;
    // Trace of the history: open at 0; the edit moves to 1; undo to 0; redo to 1; saving sets the
    // saved position to 1; undo to 0; the new edit moves to 1 again, on a new branch, so the
    // picture still counts as modified.
    const struct {
        const char* what;
        std::function<void()> act;
        const wchar_t* title;
    } steps[] = {
        {"opened", [] {}, L"lake.png"},
        {"an edit", [&] { Edit(child); }, L"lake.png *"},
        {"undone to the opened state", [&] { view.Undo(); }, L"lake.png"},
        {"redone", [&] { view.Redo(); }, L"lake.png *"},
        {"saved", [&] { view.doc.history.MarkSaved(); }, L"lake.png"},
        {"undone past the save", [&] { view.Undo(); }, L"lake.png *"},
        {"another edit at the saved position", [&] { Edit(child); }, L"lake.png *"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Each step is followed by the same two commands. Every expected title has at most one "
        // *", so repeating the commands must never add a second mark.
        child->SendMessage(WM_COMMAND, 40123);
        child->SendMessage(WM_COMMAND, 40124);
        EXPECT_EQ(Title(child), step.title);
        // The frame's mark must agree with the view's own modified state after every step.
        EXPECT_EQ(child->titleMarked != 0, view.IsModified());
    }
    // Back at the saved state, closing asks nothing.
    view.doc.history.MarkSaved();
    Edit(child);
    child->SendMessage(WM_COMMAND, 40123);
    view.Undo();
    const HWND wnd = child->m_hWnd;
    child->SendMessage(WM_CLOSE);
    PumpUntil([&] { return !::IsWindow(wnd); });
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(EditFilesTest, CloseQuestionAnswers)
{
    const struct {
        const char* what;
        int answer;
        bool readOnlyTarget;
        bool closed;
    } cases[] = {{"cancel", IDCANCEL, false, false},
                 {"no", IDNO, false, true},
                 {"yes with a read-only target", IDYES, true, false}};
    // Each case uses a new child. The children that stay open are left for TearDown, which clears
    // their state before the frame goes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_shown.clear();
        CChildFrame* child = NewChild(L"trip.kqd");
        // The answer's number is part of the file name, so each case writes its own target.
        const std::wstring target = folder.At(std::wstring(L"target-") + std::to_wstring(c.answer) + L".kqd");
        ASSERT_TRUE(TempFolder::Put(target, "old"));
        if (c.readOnlyTarget)
            ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
        child->view.filePath = target.c_str();
        Edit(child);
        child->SendMessage(WM_COMMAND, 40123);
        const HWND wnd = child->m_hWnd;
        // The answer to the close question, then an OK for the failure message in the case that
        // shows one.
        g_actions.push_back(Press(c.answer));
        g_actions.push_back(Press(IDOK));   // the failure's message, when there is one
        child->SendMessage(WM_CLOSE);
        // WM_CLOSE is sent, so its question has already been answered inside the call; pumping
        // handles what the answers posted.
        PumpPending();
        // Drops the OK left unused when no failure message was shown, so it cannot answer the next
        // case's first dialog.
        g_actions.clear();
        ASSERT_GE(g_shown.size(), 1u);
        EXPECT_NE(g_shown[0].text.find(L"Save changes before continuing ?"), std::wstring::npos);
        EXPECT_EQ(!::IsWindow(wnd), c.closed);
        // The target still holds "old" in every case: Cancel and No write nothing, and the
        // read-only file cannot be written.
        EXPECT_EQ(TempFolder::Get(target), "old");
        if (!c.closed) {
            EXPECT_EQ(Title(child), L"trip.kqd *");
            EXPECT_TRUE(child->view.IsModified());
            // Two layers: the opened picture plus the layer Edit added, so the document the user
            // declined to lose is intact.
            EXPECT_EQ(child->view.doc.layers.layers.size(), 2u);
        }
        if (c.readOnlyTarget) {
            ASSERT_EQ(g_shown.size(), 2u);
            EXPECT_NE(g_shown[1].text.find(L"Fail to save !"), std::wstring::npos);
        }
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(EditFilesTest, ActivationHandsOverTheTools)
{
    // The frame's own records of the brush, the pen and the eraser (type 0: none given).
    struct Record {
        int type, size, step;
    };
    // In the rows without a record, the expected step is the pen size divided by four, rounded
    // down: 40 gives 10, 12 gives 3, and 6 gives 1. The expected type is each tool's own.
    const struct {
        EditTool tool;
        int penSize;
        Record record;
        int brushSize, brushStep;
        int brushType;
    } cases[] = {{EditTool::EyeEnlarge, 40, {0, 0, 0}, 50, 16, 1},   // no brush: only the tool and the crop ratio
                 {EditTool::Brush, 40, {0, 0, 0}, 50, 16, 1},        // no record: the brush keeps its own settings
                 {EditTool::Lighten, 40, {0, 0, 0}, 40, 10, 9},
                 {EditTool::Mosaic, 6, {0, 0, 0}, 6, 1, 4},
                 {EditTool::Eraser, 12, {0, 0, 0}, 12, 3, 3},
                 // With the frame's records, each takes its own.
                 {EditTool::Brush, 40, {1, 33, 7}, 33, 7, 1},
                 {EditTool::Pen, 40, {2, 21, 5}, 21, 5, 2},
                 {EditTool::Eraser, 12, {3, 18, 4}, 18, 4, 3}};
    CChildFrame* first = NewChild(L"one.png");
    CChildFrame* second = NewChild(L"two.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(ToolNumber(c.tool));
        host.state = EditorToolState();
        host.state.tool = c.tool;
        host.state.cropAspect = 1.5f;
        host.state.penSize = c.penSize;
        host.state.brushType = c.record.type;
        host.state.brushSize = c.record.size;
        host.state.autoStep = 0;
        host.state.step = c.record.step;
        // The view's brush is reset to 50, 16 and 1 before every case, so the rows that expect
        // these values show that nothing was handed over.
        first->view.brushSize = 50;
        first->view.brushStep = 16;
        first->view.brushType = 1;
        // Activating the other child first makes the next activation of first a real change, which
        // is what triggers the hand-over.
        frame->MDIActivate(second);
        const int before = host.refreshes;
        frame->MDIActivate(first);
        // Waits until the tool arrives, in case the hand-over runs through messages that are still
        // pending.
        PumpUntil([&] { return first->view.CurrentTool() == c.tool; });
        EXPECT_EQ(first->view.CurrentTool(), c.tool);
        // The crop ratio of 1.5 reaches the selection tracker in every case, including the tool
        // that takes no brush.
        EXPECT_FLOAT_EQ(first->view.selectionTracker.GetAspect(), 1.5f);
        EXPECT_EQ(first->view.brushSize, c.brushSize);
        EXPECT_EQ(first->view.brushStep, c.brushStep);
        EXPECT_EQ(first->view.brushType, c.brushType);
        EXPECT_GT(host.refreshes, before);
    }
}

TEST(ToolHandOver, BrushCursorRadius)
{
    const struct {
        int size;
        float zoom;
        int radius;
    } cases[] = {{10, 1.0f, 8}, {15, 1.0f, 8}, {16, 1.0f, 8}, {33, 1.0f, 16}, {33, 0.5f, 8}, {40, 0.5f, 10}};
    // The rows fit half the size times the zoom, rounded down and never below 8: 33 at 0.5 gives
    // 8.25, so 8; 10 at 1 gives 5, which is raised to 8.
    for (const auto& c : cases)
        EXPECT_EQ(BrushCursorRadius(c.size, c.zoom), c.radius) << c.size << " at " << c.zoom;
}

// ---- saving ----

TEST(EditFilePaths, Names)
{
    // A fixed time keeps the stamp predictable. The stamp is an underscore, the date and the time,
    // placed before the extension.
    SYSTEMTIME t = {};
    t.wYear = 2024;
    t.wMonth = 5;
    t.wDay = 1;
    t.wHour = 13;
    t.wMinute = 7;
    t.wSecond = 55;
    EXPECT_EQ(TimeStampedPath(L"D:\\Pics\\cat.jpg", t), L"D:\\Pics\\cat_2024-05-01_13_07_55.jpg");
    // A name that already carries a stamp is not recognised as stamped; it gets a second one.
    EXPECT_EQ(TimeStampedPath(L"D:\\Pics\\cat_2024-05-01_13_07_55.jpg", t),
              L"D:\\Pics\\cat_2024-05-01_13_07_55_2024-05-01_13_07_55.jpg");
    // The dot in the folder name is not taken as an extension, so the stamp goes at the end of the
    // name.
    EXPECT_EQ(TimeStampedPath(L"D:\\a.b\\noext", t), L"D:\\a.b\\noext_2024-05-01_13_07_55");
    const struct {
        const wchar_t* path;
        bool project;
    } kinds[] = {{L"C:\\x\\a.KqD", true}, {L"C:\\x\\a.kqd.png", false}, {L"C:\\x.kqd\\a", false}, {L"a.kqd", true}};
    for (const auto& k : kinds)
        EXPECT_EQ(IsProjectPath(k.path), k.project) << std::string(k.path, k.path + wcslen(k.path));
    const std::wstring filter = L"JPG files (*.jpg;*.jpeg)|*.jpg;*.jpeg|KQD files (*.kqd)|*.kqd|All|*.*||";
    // The index is 1-based over the filter's description and pattern pairs, and the first pattern
    // of the chosen pair gives the extension. "*.*" adds nothing, an index past the last pair adds
    // nothing, and a name that already has an extension keeps it.
    EXPECT_EQ(WithFilterExtension(L"C:\\x\\out", filter, 1), L"C:\\x\\out.jpg");
    EXPECT_EQ(WithFilterExtension(L"C:\\x\\out", filter, 2), L"C:\\x\\out.kqd");
    EXPECT_EQ(WithFilterExtension(L"C:\\x\\out", filter, 3), L"C:\\x\\out");
    EXPECT_EQ(WithFilterExtension(L"C:\\x\\out", filter, 9), L"C:\\x\\out");
    EXPECT_EQ(WithFilterExtension(L"C:\\x\\out.png", filter, 2), L"C:\\x\\out.png");
}

TEST_F(EditFilesTest, SaveWithoutPathIsSaveAsTitledSave)
{
    CChildFrame* child = NewChild(L"Untitled");
    Edit(child);
    // The title is marked directly, so the test can check that saving takes the mark off.
    child->MarkTitle();
    // The first save type is JPG: a name typed without an extension becomes a JPEG file.
    g_actions.push_back(TypeName(folder.At(L"typed")));
    // Save returns true even though it had to ask: the Save dialog was answered by the timer while
    // the call waited.
    EXPECT_TRUE(child->view.Save());
    Settle();
    // Exactly one dialog: no replace question, since the file did not exist yet.
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].caption, L"Save");
    EXPECT_EQ(std::wstring(child->view.filePath), folder.At(L"typed.jpg"));
    EXPECT_EQ(Head(folder.At(L"typed.jpg"), 3), "\xFF\xD8\xFF");
    EXPECT_FALSE(child->view.IsModified());
    // Both the mark and the title follow the save: the new file's name is shown, without " *".
    EXPECT_EQ(child->titleMarked, 0);
    EXPECT_EQ(Title(child), L"typed.jpg");
}

// A name typed without its extension, onto a file of the chosen type that exists, names that
// file: the dialog asks before it is replaced, and No writes nothing (also for Save As, which
// proposes the document's own name without its extension).
TEST_F(EditFilesTest, ANameTypedWithoutItsExtensionOntoAFileThatExistsIsAskedAbout)
{
    const std::wstring existing = folder.At(L"typed.jpg");
    ASSERT_TRUE(TempFolder::Put(existing, "the user's photo"));
    for (bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "Save without a file");
        CChildFrame* child = NewChild(L"Untitled");
        Edit(child);
        g_shown.clear();
        g_actions.push_back(TypeName(folder.At(L"typed")));
        // The replace question: No, then the dialog given up.
        g_actions.push_back([](HWND box) {
            const HWND dialog = ::GetWindow(box, GW_OWNER);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        // Both ways of saving return false once the dialog is given up.
        EXPECT_FALSE(saveAs ? child->view.SaveAs(nullptr) : child->view.Save());
        Settle();
        // Two dialogs: the Save dialog and the question about replacing the file.
        EXPECT_EQ(g_shown.size(), 2u) << "no question before the file was replaced";
        EXPECT_TRUE(TempFolder::Get(existing) == "the user's photo") << "the file was replaced";
        EXPECT_TRUE(child->view.IsModified());
        // Clears anything unused, so a leftover answer cannot reach the next round's dialog.
        g_actions.clear();
    }
}

// Each Save As proposes the name of the file the document was last read from or written to.
TEST_F(EditFilesTest, SaveAsProposesTheLastSavedName)
{
    CChildFrame* child = NewChild(L"cat.jpg");
    // The document is given a file name, so the first Save As has a name to propose.
    child->view.filePath = folder.At(L"cat.jpg").c_str();
    Edit(child);
    std::wstring first, second;
    // Trace: the first Save As proposes "cat", taken from cat.jpg without its extension. The typed
    // story.kqd is saved, so the second Save As proposes "story". That one is cancelled, so the
    // path stays story.kqd and the call returns false.
    g_actions.push_back(NoteProposedName(first, folder.At(L"story.kqd")));
    EXPECT_TRUE(child->view.SaveAs(nullptr));
    Settle();
    g_actions.push_back(NoteProposedName(second, L""));
    EXPECT_FALSE(child->view.SaveAs(nullptr));
    Settle();
    EXPECT_EQ(first, L"cat");
    EXPECT_EQ(second, L"story");
    EXPECT_EQ(std::wstring(child->view.filePath), folder.At(L"story.kqd"));
}

TEST_F(EditFilesTest, TheExtensionDecidesProjectOrPicture)
{
    const struct {
        const wchar_t* name;
        const char* head;
    } cases[] = {{L"story.KqD", "PK"}, {L"story.kqd.png", "\x89PNG"}};
    CChildFrame* child = NewChild(L"story");
    for (const auto& c : cases) {
        // An edit every round, so each Save has a change to write.
        Edit(child);
        // With the path set, Save writes straight to it without a dialog. The leading bytes then
        // show which kind of file the extension chose.
        child->view.filePath = folder.At(c.name).c_str();
        EXPECT_TRUE(child->view.Save());
        EXPECT_EQ(Head(folder.At(c.name), strlen(c.head)), c.head);
        EXPECT_FALSE(child->view.IsModified());
    }
    // No dialog in either round, including for the name whose last extension is a picture's.
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(EditFilesTest, SaveChangesDialog)
{
    CChildFrame* child = NewChild(L"cat.jpg");
    const std::wstring original = folder.At(L"cat.jpg");
    ASSERT_TRUE(TempFolder::Put(original, "original"));
    child->view.filePath = original.c_str();
    // With this set, a Save onto an existing file first shows the dialog answered below.
    child->view.askBeforeOverwrite = 1;

    // Cancel: nothing written, still unsaved.
    Edit(child);
    g_actions.push_back(Press(IDCANCEL));
    EXPECT_FALSE(child->view.Save());
    Settle();
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].caption, L"Save");
    EXPECT_NE(g_shown[0].text.find(L"Do not ask me again."), std::wstring::npos);
    EXPECT_TRUE(child->view.IsModified());
    EXPECT_EQ(TempFolder::Get(original), "original");

    // The time-stamped copy, twice: the second adds a second stamp.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        g_actions.push_back(SaveCopy(round == 2));
        EXPECT_TRUE(child->view.Save());
        Settle();
        const std::wstring saved = static_cast<const wchar_t*>(child->view.filePath);
        const std::wstring name = saved.substr(saved.find_last_of(L'\\') + 1);
        // cat(_YYYY-MM-DD_HH_MM_SS){round}.jpg
        EXPECT_EQ(name.size(), 7u + 20u * round) << std::string(name.begin(), name.end());
        EXPECT_EQ(name.compare(0, 4, L"cat_"), 0);
        EXPECT_EQ(Head(saved, 3), "\xFF\xD8\xFF");
        // The copies never touch the original file.
        EXPECT_EQ(TempFolder::Get(original), "original");
    }
    // "Do not ask me again." was ticked the second time.
    EXPECT_EQ(child->view.askBeforeOverwrite, 0);
}

// ---- projects ----

class ProjectOpenTest : public EditFilesTest {
protected:
    // The project opened in a child of its own, shown at that size; null when it did not open.
    CChildFrame* OpenProjectChild(const std::wstring& project, const wchar_t* title, int width = 900, int height = 640)
    {
        // The child is created hidden and small. The project opens into it first, and only then is
        // the child shown and sized, as the editor does. If Create fails, the object is deleted
        // here; after that, the window is in children, so a failed open returns null and TearDown
        // closes the window.
        auto* child = new CChildFrame;
        if (!child->Create(nullptr, title, WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150), frame)) {
            ADD_FAILURE() << "the child window";
            delete child;
            return nullptr;
        }
        children.emplace_back(child->m_hWnd, child);
        child->view.UpdateClientRect();
        if (!child->view.OpenProject(project.c_str())) {
            ADD_FAILURE() << "the project did not open";
            return nullptr;
        }
        child->ShowWindow(SW_SHOW);
        child->MoveWindow(0, 0, width, height);
        PumpPending();
        return child;
    }
    // The view at that zoom (0: the fit zoom), laid out again as a new window size lays it out.
    static void LayOut(CPicEditView& view, float zoom)
    {
        // Zoom 0 takes the document's fit zoom. WM_SIZE with the unchanged client size makes the
        // view lay out again at the zoom just set.
        view.doc.zoom = zoom > 0 ? zoom : view.doc.GetFitZoom();
        CRect client;
        view.GetClientRect(&client);
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    // The project file's fixture main.xml with its three pictures, packed as title.kqd in sub.
    std::wstring MakeProject(const std::wstring& sub, const std::wstring& title, bool withMainXml = true)
    {
        // The files are gathered in their own source folder, apart from the folder that gets the
        // archive. Two projects of one title can therefore lie in different subfolders. With
        // withMainXml false, the same XML is written as other.xml, making an archive without
        // main.xml.
        const std::wstring source = folder.At(sub + L"-src");
        ::CreateDirectoryW(folder.At(sub).c_str(), nullptr);
        ::CreateDirectoryW(source.c_str(), nullptr);
        // The fixture comes from the program's folder; EXPECT_NE fails the test if it was not
        // found.
        const std::string xml = TempFolder::Get(ProgramFolder() + L"project-fixtures\\golden-main.xml");
        EXPECT_NE(xml, "<missing>");
        EXPECT_TRUE(TempFolder::Put(source + (withMainXml ? L"\\main.xml" : L"\\other.xml"), xml));
        const struct {
            const wchar_t* name;
            long width, height;
        } pictures[] = {{L"Image0.webp", 1600, 800}, {L"Image1.webp", 2, 2}, {L"Image2.webp", 10, 6}};
        for (const auto& p : pictures)
            EXPECT_TRUE(FilesPicture(p.width, p.height, RGB(90, 160, 60)).SaveFile((source + L"\\" + p.name).c_str(), CXIMAGE_FORMAT_WEBP));
        const std::wstring archive = folder.At(sub + L"\\" + title + L".kqd");
        // The whole source folder, matched by "*.*", goes into the archive; its path is
        // folder/sub/title.kqd.
        EXPECT_TRUE(ZipFolder((source + L"\\*.*").c_str(), archive.c_str(), 0));
        return archive;
    }
};

TEST_F(ProjectOpenTest, TheFixtureOpens)
{
    // A folder of the project's title that the user keeps in the temporary folder stays as it is.
    const std::wstring kept = TempPath() + L"~golden";
    ::CreateDirectoryW(kept.c_str(), nullptr);
    ASSERT_TRUE(TempFolder::Put(kept + L"\\keep.txt", "mine"));
    const std::wstring project = MakeProject(L"a", L"golden");
    CChildFrame* child = NewChild(L"golden.kqd");
    // Opening into a child that already has a picture replaces its document.
    ASSERT_TRUE(child->view.OpenProject(project.c_str()));
    const std::vector<CLayerInfo>& layers = child->view.doc.layers.layers;
    ASSERT_EQ(layers.size(), 3u);
    // The layer names come from the fixture's XML.
    EXPECT_EQ(std::wstring(layers[0].name), L"Background");
    EXPECT_EQ(std::wstring(layers[2].name), L"Shape 1");
    EXPECT_EQ(std::wstring(child->view.filePath), project);
    // Fitted to the window, the layers moved with the canvas.
    const CLayerDocument& doc = child->view.doc;
    // The 1600-wide background cannot fit a 500x400 child at half size, so the zoom is the fit
    // zoom and below 0.5.
    EXPECT_LT(doc.zoom, 0.5f);
    EXPECT_FLOAT_EQ(doc.zoom, child->view.doc.GetFitZoom());
    // The expected place is 1.5 and 0.25 picture pixels from the canvas corner, scaled by the
    // zoom. At a zoom of 0.3, that is 0.45 window pixels across.
    EXPECT_NEAR(layers[1].location.x, doc.canvasRect.left + 1.5f * doc.zoom, 0.01f);
    EXPECT_NEAR(layers[1].location.y, doc.canvasRect.top + 0.25f * doc.zoom, 0.01f);
    // No folder unpacked for opening remains in the temporary folder.
    EXPECT_TRUE(TempEntries(L"~golden-").empty());
    EXPECT_EQ(TempFolder::Get(kept + L"\\keep.txt"), "mine");
    testsupport::RemoveTree(kept);
}

TEST_F(ProjectOpenTest, BadProjectsLeaveTheDocument)
{
    const std::wstring hostile = folder.At(L"hostile.kqd");
    {
        // An entry that climbs out of its folder.
        zlib_filefunc64_def functions;
        fill_win32_filefunc64W(&functions);
        // A zip made by hand whose only entry names a path above the folder it would be unpacked
        // into.
        zipFile zip = zipOpen2_64(hostile.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(zipOpenNewFileInZip64(zip, "../escaped.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
        zipWriteInFileInZip(zip, "x", 1);
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
    }
    // A real archive of the fixture's files but without main.xml. Next come 300 bytes that are no
    // archive, and then a path with no file at all.
    const std::wstring noMain = MakeProject(L"b", L"nomain", false);
    const std::wstring garbage = folder.At(L"garbage.kqd");
    ASSERT_TRUE(TempFolder::Put(garbage, std::string(300, '\x5A')));
    const std::wstring cases[] = {hostile, noMain, garbage, folder.At(L"missing.kqd")};
    CChildFrame* child = NewChild(L"kept.png", 120, 80);
    // A path that is not the project's, so a failed open that overwrote the path would show.
    child->view.filePath = L"C:\\pictures\\kept.png";
    for (const std::wstring& path : cases) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        // Every failed open returns false and leaves the document alone: one layer of the same
        // width, and the same path.
        EXPECT_FALSE(child->view.OpenProject(path.c_str()));
        ASSERT_EQ(child->view.doc.layers.layers.size(), 1u);
        EXPECT_EQ(child->view.doc.layers.layers[0].displayed.GetWidth(), 120u);
        EXPECT_EQ(std::wstring(child->view.filePath), L"C:\\pictures\\kept.png");
        // Checked by the archive's title, so that no folder was left for that title after the
        // failure.
        const std::wstring title = FileTitleOf(path);
        EXPECT_TRUE(TempEntries(L"~" + title).empty());
    }
    // The climbing entry was not written beside the temporary folder.
    EXPECT_EQ(TempFolder::Get(TempPath() + L"escaped.xml"), "<missing>");
}

// Two archives named "trip" in different folders, open in two windows: both load all three layers,
// so their unpacking does not clash, and nothing named "~trip" is left.
TEST_F(ProjectOpenTest, ProjectsOfOneTitleSideBySide)
{
    const std::wstring first = MakeProject(L"one", L"trip");
    const std::wstring second = MakeProject(L"two", L"trip");
    CChildFrame* left = NewChild(L"left");
    CChildFrame* right = NewChild(L"right");
    EXPECT_TRUE(left->view.OpenProject(first.c_str()));
    EXPECT_TRUE(right->view.OpenProject(second.c_str()));
    EXPECT_EQ(left->view.doc.layers.layers.size(), 3u);
    EXPECT_EQ(right->view.doc.layers.layers.size(), 3u);
    EXPECT_TRUE(TempEntries(L"~trip").empty());
}

namespace {

// The window's client pixels as top-down BGRA rows.
std::vector<BYTE> ClientPixels(CWnd& wnd, int width, int height)
{
    // A 32-bit DIB section with a negative height, so rows come top first. It is 4 bytes a pixel
    // with no row padding, which is why width * height * 4 bytes are copied.
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    HDC window = ::GetDC(wnd.m_hWnd);
    HDC memory = ::CreateCompatibleDC(window);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    ::GdiFlush();
    memcpy(pixels.data(), bits, pixels.size());
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(wnd.m_hWnd, window);
    return pixels;
}

// The share of pixels of a whose colour no pixel of b within two pixels matches (a turned
// layer's corner may round to the next pixel, which a zoom of 2 doubles), both width x height.
double ShareApart(const std::vector<BYTE>& a, const std::vector<BYTE>& b, int width, int height)
{
    // Different sizes or an empty capture give 1.0, the worst share, so a failed capture fails the
    // check.
    if (a.size() != b.size() || a.size() != size_t(width) * height * 4 || a.empty())
        return 1.0;
    // Blue, green and red must each be within 24 of each other; the fourth byte is ignored.
    const auto close = [&](size_t i, size_t j) {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[j + c])) > 24)
                return false;
        return true;
    };
    size_t apart = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * width + x) * 4;
            bool matched = false;
            // Each pixel of a is looked up in the 5x5 square of b around the same place, so up to
            // 25 comparisons a pixel. A client of about 500x400 can therefore have about 400
            // pixels apart and still pass a limit of 0.2 %.
            for (int dy = -2; dy <= 2 && !matched; ++dy)
                for (int dx = -2; dx <= 2 && !matched; ++dx) {
                    const int u = x + dx, v = y + dy;
                    matched = u >= 0 && v >= 0 && u < width && v < height && close(i, (size_t(v) * width + u) * 4);
                }
            apart += matched ? 0 : 1;
        }
    return double(apart) / double(size_t(width) * height);
}

} // namespace

// A document of every layer kind, turned and shadowed, saved as a project and reopened the way
// the editor opens one (in a hidden window, shown afterwards): the canvas shows the same at the
// fit zoom and at 200 %.
TEST_F(ProjectOpenTest, ReopenedProjectDrawsAsTheOriginal)
{
    const int w = 520, h = 420;
    const auto shot = [&](CChildFrame* child, float zoom) {
        CPicEditView& view = child->view;
        // Reset before every shot, along with the zoom and the layout.
        view.framesShown = 0;
        view.doc.zoom = zoom > 0 ? zoom : view.doc.GetFitZoom();
        CRect client;
        view.GetClientRect(&client);
        // Laid out and painted as a new size does it, without the full render a later change asks for.
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        // RDW_UPDATENOW paints right away, so the capture that follows reads the new frame.
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return ClientPixels(view, client.Width(), client.Height());
    };
    // Places the current layer from picture pixels to window coordinates: the canvas corner plus
    // the offset times the zoom. Degrees become radians before SetAngle. The origin is updated
    // after the place and angle change so the layer is drawn from them.
    const auto place = [](CLayerDocument& doc, int x, int y, double degrees) {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        layer->location = ZVPOINTF{doc.canvasRect.left + x * doc.zoom, doc.canvasRect.top + y * doc.zoom};
        if (degrees != 0)
            layer->SetAngle(float(degrees * 3.14159265358979323846 / 180.0));
        doc.UpdateLayerOrigin(layer);
    };
    const std::wstring project = folder.At(L"kinds.kqd");
    std::vector<BYTE> fitBefore, zoomedBefore;
    {
        CChildFrame* child = NewChild(L"kinds", 900, 640);
        child->MoveWindow(0, 0, w, h);
        CLayerDocument& doc = child->view.doc;
        // The layers are placed at 100 %, so place's offsets equal window pixels from the canvas
        // corner.
        doc.zoom = 1.0f;
        CRect client;
        child->view.GetClientRect(&client);
        child->view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        ASSERT_TRUE(doc.AddImageLayer(FilesPicture(160, 90, RGB(230, 60, 40)), FALSE));
        place(doc, 20, 190, 25);
        // The two text layers share one description: the second is the first with new text and a
        // shadow 6 to the right and 5 down, turned by -30 degrees.
        CWordArtInfo text = testsupport::ArialText(L"Lumivo", 90);
        text.m_clrText1 = Gdiplus::Color(255, 20, 40, 200);
        ASSERT_TRUE(doc.AddTextLayer(text));
        place(doc, 10, 10, 0);
        text.SetText(L"Turned");
        text.m_bEnableShadow = true;
        text.m_nShadowOffsetX = 6;
        text.m_nShadowOffsetY = 5;
        ASSERT_TRUE(doc.AddTextLayer(text));
        place(doc, 60, 100, -30);
        ShapeSettings shape;
        shape.shape = SHAPE_ELLIPSE;
        shape.width = 180;
        shape.height = 120;
        shape.fillOn = 1;
        shape.fillColour = RGB(40, 170, 60);
        shape.outlineWidth = 6;
        ASSERT_TRUE(doc.AddShapeLayer(shape));
        // Placed at 520 across, inside the picture's 900 width, and turned by 15 degrees.
        place(doc, 520, 60, 15);
        // Saved before the full render, so what the project holds does not depend on it.
        ASSERT_TRUE(doc.SaveProject(project.c_str()));
        // Rendered whole, as the editor does once the layers' changes are in.
        child->view.Recompose();
        fitBefore = shot(child, 0);
        zoomedBefore = shot(child, 2.0f);
        // The history marks the document as saved, so destroying the window asks nothing.
        child->view.doc.history.savedPosition = child->view.doc.history.position;
        child->DestroyWindow();
        PumpPending();
    }
    CChildFrame* child = OpenProjectChild(project, L"kinds.kqd", w, h);
    ASSERT_NE(nullptr, child);
    // Five layers: the background, the picture, the two texts and the shape.
    ASSERT_EQ(child->view.doc.layers.layers.size(), 5u);
    CRect client;
    child->view.GetClientRect(&client);
    // Both shots use the reopened window's client size, which must match the captures made before.
    EXPECT_LT(ShareApart(shot(child, 0), fitBefore, client.Width(), client.Height()), 0.002) << "at the fit zoom";
    EXPECT_LT(ShareApart(shot(child, 2.0f), zoomedBefore, client.Width(), client.Height()), 0.002) << "at 200 %";
}

// Texts and shapes turned left, right, by the frame's handle and in the rotate dialog stand where
// they were saved: the project saved while working at 100 % or at the fit zoom, reopened at the fit zoom and saved
// again writes every layer field as it was written, and the two projects export the same picture.
TEST_F(ProjectOpenTest, TurnedTextsAndShapesReopenAndSaveExactly)
{
    const double pi = 3.14159265358979323846;
    // The project is made while working at 100 % and, as a new picture opens, at the fit zoom.
    for (const float sessionZoom : {1.0f, 0.0f}) {
        SCOPED_TRACE(sessionZoom > 0 ? "made at 100 %" : "made at the fit zoom");
        // The tag keeps the files of the two session zooms apart in the one folder.
        const std::wstring tag = sessionZoom > 0 ? L"100" : L"fit";
        const std::wstring first = folder.At(L"turned1-" + tag + L".kqd"), second = folder.At(L"turned2-" + tag + L".kqd");
        const std::wstring firstFlat = folder.At(L"turned1-" + tag + L".png"), secondFlat = folder.At(L"turned2-" + tag + L".png");
        const std::wstring sessionFlat = folder.At(L"session-" + tag + L".png");
        enum class Turn { Left, Right, Handle, Dialog };
        const struct {
            const char* name;
            bool text;
            Turn turn;
            int x, y;
        } rows[] = {{"text left", true, Turn::Left, 700, 1300},    {"shape left", false, Turn::Left, 1200, 300},
                    {"text right", true, Turn::Right, 300, 200},   {"triangle right", false, Turn::Right, 1700, 900},
                    {"shape by the handle", false, Turn::Handle, 600, 700}, {"text in the dialog", true, Turn::Dialog, 1900, 400},
                    {"shape at the top left", false, Turn::Left, 23, 15}, {"text at the top", true, Turn::Handle, 1100, 9},
                    // Turned, their pictures' corners a few pixels from the top: written with
                    // six digits, the rounding of the places at the zoom would show.
                    {"shape a pixel from the top", false, Turn::Left, 300, 63}, {"shape near the top", false, Turn::Left, 800, 64},
                    {"shape turned right near the top", false, Turn::Left, 1300, 66}, {"shape further down", false, Turn::Left, 2000, 68}};
        {
            CChildFrame* child = NewChild(L"turned", 2560, 1440);
            child->MoveWindow(0, 0, 900, 640);
            CPicEditView& view = child->view;
            CLayerDocument& doc = view.doc;
            LayOut(view, sessionZoom);
            view.SetTool(EditTool::Pointer);
            for (const auto& row : rows) {
                SCOPED_TRACE(row.name);
                // The insert point is the row's picture place in window pixels: the canvas corner
                // plus the place times the zoom, less the scrolled distance, position times step.
                // At 100 % the 2560-wide picture does not fit the 900-wide window, so scrolling
                // can matter.
                doc.insertPoint = POINT{static_cast<LONG>(doc.canvasRect.left + row.x * doc.zoom - doc.hPos * doc.hStep),
                                        static_cast<LONG>(doc.canvasRect.top + row.y * doc.zoom - doc.vPos * doc.vStep)};
                if (row.text) {
                    ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"Turned", 60)));
                } else {
                    ShapeSettings shape;
                    // The rows turned right are right triangles and every other shape is an
                    // ellipse, so one form without symmetry is turned as well.
                    shape.shape = row.turn == Turn::Right ? SHAPE_RIGHT_TRIANGLE : SHAPE_ELLIPSE;
                    shape.width = 230;
                    shape.height = 110;
                    shape.fillOn = 1;
                    ASSERT_TRUE(view.AddShapeLayer(shape));
                }
                CLayerInfo* layer = doc.layers.GetCurrentLayer();
                // Works out the layer's frame first; the handle case clicks inside it, at the
                // middle of corners 0 and 2.
                doc.CalcLayerTracker(layer);
                switch (row.turn) {
                case Turn::Left:
                case Turn::Right:
                    // As the editor's turn commands do.
                    layer->SetAngle(static_cast<float>(row.turn == Turn::Left ? -pi / 2 : pi / 2));
                    doc.UpdateLayerOrigin(layer);
                    doc.CommitCurrentLayer(TRUE);
                    break;
                case Turn::Handle: {
                    // Picked, then its rotate handle dragged a little round.
                    const POINT inside = {(layer->frame.points[0].x + layer->frame.points[2].x) / 2,
                                          (layer->frame.points[0].y + layer->frame.points[2].y) / 2};
                    // A click inside picks the layer. Its rotate handle, handle 3, is then dragged
                    // 37 pixels across and 61 down.
                    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
                    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
                    const CRect handle = view.frame.handleRects[3];
                    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(handle.CenterPoint().x, handle.CenterPoint().y));
                    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(handle.CenterPoint().x + 37, handle.CenterPoint().y + 61));
                    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(handle.CenterPoint().x + 37, handle.CenterPoint().y + 61));
                    // A non-zero angle shows the drag really turned the layer.
                    ASSERT_NE(doc.layers.GetCurrentLayer()->angle, 0.0f);
                    break;
                }
                case Turn::Dialog:
                    // The angle goes in as degrees through the view, as the rotate dialog hands
                    // it.
                    view.SetSelectedLayerAngle(203);
                    doc.CommitCurrentLayer(FALSE);
                    break;
                }
                // Each row is rendered before the next is added, as the editor renders a change
                // once it is in.
                view.Recompose();
            }
            // The flat picture made while working, exported before the project is written, is
            // compared later with the reopened exports.
            ASSERT_TRUE(doc.ExportImage(sessionFlat.c_str()));
            ASSERT_TRUE(doc.SaveProject(first.c_str()));
            view.doc.history.MarkSaved();
            child->DestroyWindow();
            PumpPending();
        }
        // Opened at the fit zoom, or zoomed to 100 % after: saved again (from the first), or
        // exported flat.
        const auto reopen = [&](const std::wstring& project, const std::wstring& saveAs, const std::wstring& flat,
                                float zoom = 0.0f) {
            CChildFrame* child = OpenProjectChild(project, L"turned.kqd");
            ASSERT_NE(nullptr, child);
            LayOut(child->view, 0);
            child->view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            ASSERT_LT(child->view.doc.zoom, 0.5f);
            if (zoom > 0) {
                LayOut(child->view, zoom);
                child->view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            if (!saveAs.empty())
                ASSERT_TRUE(child->view.doc.SaveProject(saveAs.c_str()));
            ASSERT_TRUE(child->view.doc.ExportImage(flat.c_str()));
            child->view.doc.history.MarkSaved();
            child->DestroyWindow();
            PumpPending();
        };
        const std::wstring third = folder.At(L"turned3-" + tag + L".kqd"), thirdFlat = folder.At(L"turned3-" + tag + L".png");
        // The first project is reopened at the fit and saved as the second. The second is reopened
        // and only exported. The first is reopened again, zoomed to 100 % and saved as the third.
        reopen(first, second, firstFlat);
        reopen(second, L"", secondFlat);
        reopen(first, third, thirdFlat, 1.0f);
        const std::wstring before = testsupport::ProjectXml(first);
        ASSERT_FALSE(before.empty());
        for (const std::wstring& again : {second, third}) {
            SCOPED_TRACE(again == second ? "saved again at the fit zoom" : "saved again at 100 %");
            const std::wstring after = testsupport::ProjectXml(again);
            // Compared as the text written, so even a change in the last digit fails.
            for (const wchar_t* field : {L"Type", L"Width", L"Height", L"LocationX", L"LocationY", L"AngleX", L"AngleY",
                                         L"Angle", L"flipv", L"fliph", L"Alpha", L"Visible"}) {
                const std::vector<std::wstring> was = testsupport::AttributeValues(before, L"Layer", field);
                EXPECT_EQ(testsupport::AttributeValues(after, L"Layer", field), was) << field;
            }
        }
        CZVImage flatBefore, flatAfter;
        ASSERT_TRUE(flatBefore.Load(firstFlat.c_str()));
        ASSERT_TRUE(flatAfter.Load(secondFlat.c_str()));
        // The reopened first project and the reopened second must export the same pixels.
        EXPECT_TRUE(SamePicturePixels(flatBefore, flatAfter));
        CZVImage flatSession;
        ASSERT_TRUE(flatSession.Load(sessionFlat.c_str()));
        EXPECT_TRUE(SamePicturePixels(flatSession, flatBefore)) << "the export made while working";
    }
}

// The layers stay where they are on the picture through a change of the whole canvas and the
// zooms after it: a project reopened (its places exact as read), its canvas grown or cut, its
// picture resized or cropped, each at another zoom, then zoomed to 100 % and back to the fit,
// keeps every layer's place in picture pixels exactly (moved by a crop's corner), is saved with
// the places as read, and saved again from that, nothing moves.
TEST_F(ProjectOpenTest, LayersStayOnThePictureThroughACanvasChangeAndAZoom)
{
    // Opens the project the way the editor opens one, then lays it out at the fit zoom.
    const auto open = [&](const std::wstring& project) -> CChildFrame* {
        CChildFrame* child = OpenProjectChild(project, L"placed.kqd");
        if (child)
            LayOut(child->view, 0);
        return child;
    };
    // Marked saved before the window goes, so no question stops the destruction.
    const auto close = [](CChildFrame* child) {
        child->view.doc.history.MarkSaved();
        child->DestroyWindow();
        PumpPending();
    };
    // The picture-pixel place of every layer above the background, in order.
    const auto places = [](const CLayerDocument& doc) {
        std::vector<std::pair<double, double>> all;
        for (size_t i = 1; i < doc.layers.layers.size(); ++i) {
            double x = 0, y = 0;
            CLayeredManage::PicturePlace(doc.layers.layers[i], doc.canvasRect, doc.zoom, x, y);
            all.emplace_back(x, y);
        }
        return all;
    };
    // The project: layers of each kind at places that no zoom shows on whole window pixels.
    const std::wstring made = folder.At(L"placed.kqd");
    {
        CChildFrame* child = NewChild(L"placed", 2560, 1440);
        child->MoveWindow(0, 0, 900, 640);
        CPicEditView& view = child->view;
        CLayerDocument& doc = view.doc;
        LayOut(view, 0);
        const auto at = [&](int x, int y) {
            // No scroll terms here: at the fit zoom nothing is scrolled.
            doc.insertPoint = POINT{static_cast<LONG>(doc.canvasRect.left + x * doc.zoom), static_cast<LONG>(doc.canvasRect.top + y * doc.zoom)};
        };
        at(700, 1300);
        ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"Placed", 60)));
        // Places such as 1201, 301 or 1903, 407 times the fit zoom fall between window pixels, so
        // any rounding to whole pixels would move them.
        at(1201, 301);
        ShapeSettings shape;
        shape.shape = SHAPE_ELLIPSE;
        shape.width = 230;
        shape.height = 110;
        shape.fillOn = 1;
        ASSERT_TRUE(view.AddShapeLayer(shape));
        // The ellipse is turned by 0.4 radians and committed, so a turned layer's place is tested
        // too.
        doc.layers.GetCurrentLayer()->SetAngle(0.4f);
        doc.UpdateLayerOrigin(doc.layers.GetCurrentLayer());
        doc.CommitCurrentLayer(TRUE);
        at(1903, 407);
        ASSERT_TRUE(doc.AddImageLayer(FilesPicture(160, 90, RGB(230, 60, 40)), FALSE));
        ASSERT_TRUE(doc.SaveProject(made.c_str()));
        close(child);
    }
    const std::wstring read = testsupport::ProjectXml(made);
    ASSERT_FALSE(read.empty());
    // ExpandFF adds the given counts on the left, top, right and bottom, filled with white;
    // negative counts cut, as the second row does. ChangeWholeCanvas reports failure as FALSE.
    const auto grow = [](CPicEditView& view, long l, long t, long r, long b) {
        return view.ChangeWholeCanvas([=](CLayerInfo& background) {
            return background.displayed.ExpandFF(l, t, r, b, RGBQUAD{255, 255, 255, 255});
        }) != FALSE;
    };
    const struct {
        const char* name;
        float zoom;   // the change is made at; 0 the fit
        // Only the crop sets the cut; in the other rows it stays 0 and the layers must not move on
        // the picture.
        std::function<bool(CPicEditView&, POINT&)> change;   // sets the corner cut off, in picture pixels
    } rows[] = {
        {"canvas grown on every side", 0.0f, [&](CPicEditView& view, POINT&) { return grow(view, 37, 21, 113, 9); }},
        {"canvas cut at the right and bottom", 1.0f, [&](CPicEditView& view, POINT&) { return grow(view, 0, 0, -301, -97); }},
        {"picture resized", 0.75f,
         [](CPicEditView& view, POINT&) {
             return view.ChangeWholeCanvas([&](CLayerInfo&) {
                 // The background is made current, so the resize applies to it.
                 view.doc.layers.currentId = 0;
                 view.ResizeLayer(2200, 1300);
                 return true;
             }) != FALSE;
         }},
        {"picture cropped", 0.0f,
         [](CPicEditView& view, POINT& cut) {
             CLayerDocument& doc = view.doc;
             // At the fit nothing is scrolled: the tracker's corner is 23 and 17 window pixels in.
             view.selectionTracker.m_rect = CRect(CPoint(doc.canvasRect.left + 23, doc.canvasRect.top + 17), CSize(500, 300));
             // The cut corner in picture pixels is the window offset divided by the fit zoom,
             // truncated: at a fit zoom of 0.35, 23 gives 65.7, so 65.
             const float s = 1.0f / doc.fitZoom;
             cut = POINT{static_cast<LONG>(23 * s), static_cast<LONG>(17 * s)};
             return view.CropToTracker() != FALSE;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's index, taken from its place in the array, keeps each row's files apart.
        const std::wstring tag = std::to_wstring(&row - rows);
        const std::wstring changed = folder.At(L"changed" + tag + L".kqd"), again = folder.At(L"again" + tag + L".kqd");
        const std::wstring changedFlat = folder.At(L"changed" + tag + L".png"), againFlat = folder.At(L"again" + tag + L".png");
        POINT cut = {0, 0};
        {
            CChildFrame* child = open(made);
            ASSERT_NE(nullptr, child);
            CPicEditView& view = child->view;
            LayOut(view, row.zoom);
            const std::vector<std::pair<double, double>> before = places(view.doc);
            const int current = view.doc.layers.currentId;
            ASSERT_TRUE(row.change(view, cut));
            // The change may have selected the background, so the layer that was current before is
            // restored.
            view.doc.layers.currentId = current;
            // Zoomed to 100 % and back to the fit before the places are read, so any drift across
            // the zooms would show.
            LayOut(view, 1.0f);
            LayOut(view, 0);
            const std::vector<std::pair<double, double>> after = places(view.doc);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                // Exact equality on doubles: each place must come back bit for bit, less only the
                // crop's corner.
                EXPECT_EQ(after[i].first, before[i].first - cut.x)
                    << "layer " << i + 1 << " across: " << std::setprecision(17) << after[i].first;
                EXPECT_EQ(after[i].second, before[i].second - cut.y)
                    << "layer " << i + 1 << " down: " << std::setprecision(17) << after[i].second;
            }
            ASSERT_TRUE(view.doc.SaveProject(changed.c_str()));
            ASSERT_TRUE(view.doc.ExportImage(changedFlat.c_str()));
            close(child);
        }
        {
            CChildFrame* child = open(changed);
            ASSERT_NE(nullptr, child);
            LayOut(child->view, 1.0f);
            ASSERT_TRUE(child->view.doc.SaveProject(again.c_str()));
            ASSERT_TRUE(child->view.doc.ExportImage(againFlat.c_str()));
            close(child);
        }
        const std::wstring after = testsupport::ProjectXml(changed), second = testsupport::ProjectXml(again);
        const struct {
            const wchar_t* name;
            LONG cut;
        } fields[] = {{L"LocationX", cut.x}, {L"LocationY", cut.y}, {L"AngleX", cut.x}, {L"AngleY", cut.y},
                      {L"Angle", 0},         {L"Width", 0},          {L"Height", 0}};
        for (const auto& field : fields) {
            const std::vector<std::wstring> was = testsupport::AttributeValues(read, L"Layer", field.name);
            const std::vector<std::wstring> now = testsupport::AttributeValues(after, L"Layer", field.name);
            ASSERT_EQ(now.size(), was.size()) << field.name;
            // The background is the change's; the layers above it keep their places on the picture.
            for (size_t i = 1; i < was.size(); ++i) {
                std::wstring expected = was[i];
                if (field.cut != 0) {
                    wchar_t text[64];
                    // The value read, less the cut, is formatted with %g for the text comparison.
                    // When a field has no cut, the text read is expected unchanged.
                    std::swprintf(text, 64, L"%g", std::wcstod(was[i].c_str(), nullptr) - field.cut);
                    expected = text;
                }
                EXPECT_EQ(now[i], expected) << field.name << " of layer " << i;
            }
            // Saving the changed project again after a reopening writes every field exactly as the
            // first save did.
            EXPECT_EQ(testsupport::AttributeValues(second, L"Layer", field.name), now) << field.name << " saved again";
        }
        CZVImage flatChanged, flatAgain;
        ASSERT_TRUE(flatChanged.Load(changedFlat.c_str()));
        ASSERT_TRUE(flatAgain.Load(againFlat.c_str()));
        EXPECT_TRUE(SamePicturePixels(flatChanged, flatAgain));
    }
}

// The layers a project brings are where their first change undoes to: each opened layer, the
// hidden background too, changed once and undone, is as it was opened, and the picture is
// unmarked again.
TEST_F(ProjectOpenTest, EachOpenedLayersFirstChangeUndoesToItsOpenedState)
{
    const std::wstring project = folder.At(L"three.kqd");
    {
        CChildFrame* child = NewChild(L"three", 400, 300);
        CLayerDocument& doc = child->view.doc;
        // With the background, this makes four layers: a picture, a text and a shape.
        ASSERT_TRUE(doc.AddImageLayer(FilesPicture(60, 40, RGB(230, 60, 40)), FALSE));
        CWordArtInfo text;
        text.SetText(L"Opened");
        ASSERT_TRUE(doc.AddTextLayer(text));
        ShapeSettings shape;
        shape.shape = SHAPE_ELLIPSE;
        shape.width = 50;
        shape.height = 30;
        shape.fillOn = 1;
        ASSERT_TRUE(doc.AddShapeLayer(shape));
        // The background is hidden before saving, so the project brings a hidden layer.
        doc.layers.GetLayer(0)->visible = 0;
        ASSERT_TRUE(doc.SaveProject(project.c_str()));
        doc.history.MarkSaved();
        child->DestroyWindow();
        PumpPending();
    }
    CChildFrame* child = NewChild(L"three.kqd");
    CPicEditView& view = child->view;
    ASSERT_TRUE(view.OpenProject(project.c_str()));
    CLayerDocument& doc = view.doc;
    ASSERT_EQ(doc.layers.layers.size(), 4u);
    // A copy of all layers as opened, which every undo is compared against.
    const CLayeredManage opened = doc.layers;
    ASSERT_EQ(doc.layers.GetLayer(0)->visible, 0);
    // Each layer in turn is made current, moved 9 pixels across and has its visibility flipped,
    // which shows the hidden background. It is committed as one change, then undone: all four
    // layers must match the copy and the picture must be unmarked.
    for (int id = 0; id <= 3; ++id) {
        doc.layers.currentId = id;
        CLayerInfo& layer = *doc.layers.GetLayer(id);
        layer.location.x += 9;
        layer.visible = layer.visible ? 0 : 1;
        doc.UpdateLayerOrigin(&layer);
        doc.CommitCurrentLayer(FALSE);
        ASSERT_TRUE(view.IsModified());
        view.Undo();
        for (size_t i = 0; i < opened.layers.size(); ++i)
            layertest::ExpectSameLayer(doc.layers.layers[i], opened.layers[i],
                                       "layer " + std::to_string(id) + " changed and undone, layer " + std::to_string(i));
        EXPECT_FALSE(view.IsModified()) << id;
    }
}

// ---- shapes to a page ----

BOOL WINAPI NoSystemFolder(HWND, LPWSTR path, int, BOOL)
{
    path[0] = 0;
    return FALSE;
}

// Without a documents folder the user's pages have no place: Shape to Page says that it could
// not save and writes nothing, neither at the drive's root nor under the current folder.
TEST_F(EditFilesTest, ShapeToPageWithoutADocumentsFolderSaysSoAndWritesNothing)
{
    CChildFrame* child = NewChild(L"shapes.png");
    ShapeSettings square;
    square.width = square.height = 30;
    // A shape layer, so there is something to send to a page.
    ASSERT_TRUE(child->view.doc.AddShapeLayer(square));
    CanvasDialogs dialogs = GetCanvasDialogs();
    const CanvasDialogs before = dialogs;
    // The dialog is replaced by an answer given at once: target 1, with the pages to be opened.
    // The hooks in before are put back after the call.
    dialogs.shapesToPage = [](CPicEditView&, ShapePageChoice& choice) {
        choice.target = 1;
        choice.openPages = true;
        return true;
    };
    SetCanvasDialogs(dialogs);
    // An empty folder of its own becomes the current directory, so a page written relative to it
    // would show up in its list.
    TempFolder current;
    wchar_t was[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, was);
    ASSERT_TRUE(::SetCurrentDirectoryW(current.Root().c_str()));
    wchar_t root[MAX_PATH] = {};
    ::GetFullPathNameW(L"\\Data\\Page", MAX_PATH, root, nullptr);
    const bool there = ::GetFileAttributesW(root) != INVALID_FILE_ATTRIBUTES;
    auto& folders = CZVUILibApp::GetInstance().m_folders;
    // The user-data folder is kept, emptied for the call and restored afterwards, together with
    // the folder lookup and the current directory.
    const ALT::TString<wchar_t, 0, 8> userData = folders[KQ_FOLDER_USERDATA];
    folders[KQ_FOLDER_USERDATA].Free();
    const SpecialFolderLookup lookup = SetSpecialFolderLookup(NoSystemFolder);
    // The OK for the failure message the call is expected to show.
    g_actions.push_back(Press(IDOK));
    child->view.ExportShapeToPage();
    Settle();
    SetSpecialFolderLookup(lookup);
    folders[KQ_FOLDER_USERDATA] = userData;
    ::SetCurrentDirectoryW(was);
    SetCanvasDialogs(before);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_NE(g_shown[0].text.find(L"Fail to save !"), std::wstring::npos) << std::string(g_shown[0].text.begin(), g_shown[0].text.end());
    // No page was handed to the host to open.
    EXPECT_TRUE(host.pages.empty());
    EXPECT_TRUE(current.List().empty());
    if (!there) {
        EXPECT_EQ(::GetFileAttributesW(root), INVALID_FILE_ATTRIBUTES) << std::string(root, root + wcslen(root));
        const std::wstring my = std::wstring(root) + L"\\Template\\My\\";
        WIN32_FIND_DATAW found;
        HANDLE find = ::FindFirstFileW((my + L"*.*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                ::DeleteFileW((my + found.cFileName).c_str());
            while (::FindNextFileW(find, &found));
            ::FindClose(find);
        }
        // Files first, then the folders from the innermost out. The last removal cuts "\Page", 5
        // characters, to take away the Data folder itself.
        for (const wchar_t* tail : {L"\\Template\\My", L"\\Template", L""})
            ::RemoveDirectoryW((std::wstring(root) + tail).c_str());
        ::RemoveDirectoryW(std::wstring(root).substr(0, std::wstring(root).size() - 5).c_str());
    }
}

// ---- pictures as layers ----

TEST_F(EditFilesTest, OpenAsLayersAddsWhatReads)
{
    // Two readable pictures, red and green, and a file whose contents are not a picture.
    ASSERT_TRUE(FilesPicture(30, 20, RGB(255, 0, 0)).SaveFile(folder.At(L"a.png").c_str(), CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(FilesPicture(30, 20, RGB(0, 255, 0)).SaveFile(folder.At(L"b.png").c_str(), CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(TempFolder::Put(folder.At(L"c.png"), "not a picture"));
    CChildFrame* child = NewChild(L"base.png");
    // The dialog opens in the last picture folder; the files chosen set it again.
    GetEditorAppState().currentFolder = (folder.Root() + L"\\").c_str();
    // Several quoted names typed into the name field choose several files from the dialog's
    // folder.
    g_actions.push_back(TypeName(L"\"a.png\" \"b.png\" \"c.png\""));
    // False, since one file did not read, yet the two pictures were added: three layers with the
    // base.
    EXPECT_FALSE(child->view.OpenAsLayers());
    Settle();
    // At least one dialog: a further message about the unreadable file, if shown, has no answer
    // queued and is cancelled.
    ASSERT_GE(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].caption, L"Open");
    EXPECT_EQ(child->view.doc.layers.layers.size(), 3u);
    EXPECT_EQ(std::wstring(GetEditorAppState().currentFolder), folder.Root());
}

// ---- a document from the clipboard ----

// A 24-bit DIB of one colour on the clipboard; nothing at all when width is 0.
void PutClipboardDib(HWND owner, LONG width, LONG height, COLORREF colour)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    if (width > 0) {
        // DIB rows are padded to 4 bytes: a width of 30 needs 90 bytes, which become 92.
        const LONG stride = (width * 3 + 3) & ~3;
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + size_t(stride) * height);
        auto* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(block));
        *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB};
        BYTE* bits = reinterpret_cast<BYTE*>(header + 1);
        for (LONG y = 0; y < height; ++y)
            for (LONG x = 0; x < width; ++x) {
                // DIB pixels are stored blue, green, red.
                bits[y * stride + x * 3] = GetBValue(colour);
                bits[y * stride + x * 3 + 1] = GetGValue(colour);
                bits[y * stride + x * 3 + 2] = GetRValue(colour);
            }
        ::GlobalUnlock(block);
        ::SetClipboardData(CF_DIB, block);
    }
    ::CloseClipboard();
}

TEST_F(EditFilesTest, NewDocumentFromTheClipboard)
{
    CChildFrame* child = NewChild(L"clip.png", 120, 80);
    // An emptied clipboard: the call fails and the document keeps its width of 120.
    PutClipboardDib(child->m_hWnd, 0, 0, 0);
    EXPECT_FALSE(child->view.NewDocumentFromClipboard());
    EXPECT_EQ(child->view.doc.docWidth, 120);
    PutClipboardDib(child->m_hWnd, 30, 20, RGB(10, 200, 30));
    EXPECT_TRUE(child->view.NewDocumentFromClipboard());
    EXPECT_EQ(child->view.doc.docWidth, 30);
    EXPECT_EQ(child->view.doc.docHeight, 20);
    // A clipboard picture becomes a one-layer document of its size.
    EXPECT_EQ(child->view.doc.layers.layers.size(), 1u);
    // The clipboard is closed again: another window opens it.
    EXPECT_TRUE(::OpenClipboard(frame->m_hWnd));
    ::CloseClipboard();
}

// ---- the layer bar ----

TEST_F(EditFilesTest, LayerListShowsTheActiveWindowsLayers)
{
    CLayerBar layerBar;
    CLayerBar* bar = &layerBar;
    // The bar is created, docked and laid out before the list inside it is checked.
    ASSERT_TRUE(bar->Create(L"Layers", frame, CRect(0, 0, 220, 400), TRUE, 0x7001, WS_CHILD | WS_VISIBLE | CBRS_RIGHT));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar);
    frame->RecalcLayout();
    ASSERT_TRUE(bar->list.m_hWnd);
    EXPECT_EQ(bar->list.GetDlgCtrlID(), 1);
    // The list reads the layers of whatever child is active, or none when no child is.
    bar->list.SetViewSource([this]() -> CPicEditView* {
        auto* active = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
        return active ? &active->view : nullptr;
    });
    CChildFrame* child = NewChild(L"layers.png");
    Edit(child);
    Edit(child);
    // Layer 1 is the first Edit's layer; hidden and locked, it shows only the locked state. The
    // last edit's layer, 2, is the current one.
    CLayerInfo& hidden = child->view.doc.layers.layers[1];
    hidden.visible = 0;
    hidden.locked = 1;
    frame->MDIActivate(child);
    // The refresh makes the list read the layers again, giving one item per layer.
    bar->list.SendMessage(WM_CANVAS_REFRESH);
    ASSERT_EQ(bar->list.items.size(), 3u);
    using L = CKQLayerListView;
    EXPECT_EQ(bar->list.items[0].state, UINT(L::STATE_VISIBLE));
    EXPECT_EQ(bar->list.items[1].state, UINT(L::STATE_LOCKED));
    EXPECT_EQ(bar->list.items[2].state, UINT(L::STATE_VISIBLE | L::STATE_CURRENT));
    hidden.picked = 1;
    EXPECT_EQ(bar->list.GetItemState(1), UINT(L::STATE_VISIBLE | L::STATE_LOCKED));
    // The list follows the size of its bar.
    CRect barClient, listRect;
    bar->GetClientRect(&barClient);
    bar->list.GetClientRect(&listRect);
    // The list fills its bar's client area.
    EXPECT_EQ(listRect.Size(), barClient.Size());
}

} // namespace
