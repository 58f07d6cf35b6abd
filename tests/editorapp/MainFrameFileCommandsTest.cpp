// The editor frame's File, View, Image and Layer commands in real windows: opening through the
// open dialog and by dropping, new pictures from the clipboard and their names, saving, the zoom
// menu, panes and full screen, the picture's resize and quarter turns, and the layer commands.
// Dialogs are answered from a timer, in the order they come.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "DropFiles.h"
#include "CommandState.h"
#include "DialogIds.h"
#include "DlgHistogram.h"
#include "EditorAppState.h"
#include "FakeMapi.h"
#include "FileDialogDriver.h"
#include "FrameCommandMath.h"
#include "LumivoToolsIds.h"
#include "LumivoToolsApp.h"
#include "MailClient.h"
#include "PrintDialog.h"
#include "SamePicturePixels.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "TestSupport.h"
#include "TextPropSheetIds.h"
#include "ToolPaletteIds.h"
#include "WordArtText.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

// The text sheet given a text, then closed by the button: the text goes into its edit box,
// whichever page holds it.
void TypeIntoTextSheet(HWND sheet, const wchar_t* text, UINT button)
{
    // Each direct child of the sheet is tried in turn, and the loop stops at the first one that
    // holds an IDC_TEXT_EDIT control. The caller therefore need not know which page of the sheet
    // carries the text box.
    HWND edit = nullptr;
    // The `!edit` test ends the walk as soon as a page yields the control. A null page also ends
    // it, so a sheet with no children leaves edit null.
    for (HWND page = ::GetWindow(sheet, GW_CHILD); page && !edit; page = ::GetWindow(page, GW_HWNDNEXT))
        edit = ::GetDlgItem(page, IDC_TEXT_EDIT);
    // EXPECT_NE records a missing box but lets the function go on. The button below is still
    // posted, so the sheet closes and the command that opened it can return.
    EXPECT_NE(nullptr, edit);
    // EM_SETSEL with 0 and -1 selects the whole box, so EM_REPLACESEL puts the new text in place
    // of the old one rather than inserting it at the caret.
    if (edit) {
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
    ::PostMessageW(sheet, WM_COMMAND, button, 0);
}

using testsupport::BinDir;
using testsupport::ClipboardPictureSize;
using testsupport::TempFolder;

// The test application is built over the real application class, so the frame, its views and its
// commands run as they do in the program, with the settings below made before any frame is loaded.
class CFileCommandsTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    // The name handed to CWindowTestApp identifies this test program to the base class.
    CFileCommandsTestApp() : CWindowTestApp(L"LumivoToolsFileCommandsTests")
    {
        // After SetRegistryKey, MFC stores the profile settings read and written through the app
        // in the registry under this key instead of in an ini file.
        SetRegistryKey(L"Lumivo");
        // This creates the application's context menu manager before the first frame is loaded, as
        // code that opens popup menus may expect it to exist.
        InitContextMenuManager();
    }
};
// MFC needs its one application object to be built at static initialisation; AfxGetApp returns
// this object, and each fixture sets its frame pointers on it.
CFileCommandsTestApp theApp;

// ---- dialogs answered from a timer ----

using Action = std::function<void(HWND)>;
// HandleDialog takes the actions from the front, one for each newly seen dialog. Once the queue is
// empty, every further dialog is cancelled, so a test that queues nothing sees each dialog
// dismissed.
std::deque<Action> g_actions;          // one for each dialog that comes, in order; then Cancel
// This holds one entry for each dialog handled, in the order they came, so its size counts the
// dialogs a command raised.
std::vector<std::wstring> g_captions;  // the titles of the dialogs that came
// Each entry runs in step with g_captions and holds the texts of the dialog's child windows, each
// followed by "|", so a test can search a box for its message or a file name.
std::vector<std::wstring> g_texts;     // and their texts
// These are the handles already acted on. A dialog that is still up on a later timer tick is
// skipped instead of being given a second action or a second Cancel.
std::vector<HWND> g_handled;

// This is the EnumChildWindows callback. It appends the text of each child control, and a
// separator, to the std::wstring whose address comes in through the LPARAM.
BOOL CALLBACK AppendText(HWND wnd, LPARAM text)
{
    // The zeroed buffer leaves an empty string if GetWindowTextW fails; a text longer than 511
    // characters is cut off there.
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    *reinterpret_cast<std::wstring*>(text) += std::wstring(buffer) + L"|";
    // Returning TRUE keeps the enumeration going over every child.
    return TRUE;
}

// This is the EnumThreadWindows callback. It looks for a visible window of the standard dialog
// class "#32770", the class used by message boxes, the common file dialogs and MFC dialogs, and
// acts on the first one not yet handled.
BOOL CALLBACK HandleDialog(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    // Hidden dialogs, such as ones still being created or already closing, are passed over, along
    // with every window of another class.
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770")
        return TRUE;
    // A handle already in g_handled is passed over, so each dialog gets exactly one action.
    for (HWND seen : g_handled)
        if (seen == wnd)
            return TRUE;
    // The handle is recorded before the action runs. A nested timer tick fired while the action
    // pumps messages then cannot handle the same dialog again.
    g_handled.push_back(wnd);
    wchar_t caption[256] = {};
    ::GetWindowTextW(wnd, caption, 256);
    // The caption is captured here, before any action can close the dialog.
    g_captions.push_back(caption);
    std::wstring text;
    ::EnumChildWindows(wnd, AppendText, reinterpret_cast<LPARAM>(&text));
    // The texts are collected at the first sight of the dialog, while its controls still exist.
    g_texts.push_back(text);
    // With no action queued, IDCANCEL is posted rather than sent, so the dialog's own modal loop
    // handles it after this timer callback has returned.
    if (g_actions.empty()) {
        ::PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
    } else {
        // The action is copied and popped before it is called. An action that pumps messages, and
        // so lets another tick run, cannot be taken a second time.
        Action action = g_actions.front();
        g_actions.pop_front();
        action(wnd);
    }
    // Returning FALSE stops the enumeration after one new dialog, so dialogs that open one after
    // another are answered one per tick, in the order they appear.
    return FALSE;
}

// This is a thread timer with no window, so it fires whenever any message loop on the thread
// dispatches WM_TIMER. That includes the modal loops of dialogs and menus, which is how a command
// blocked inside a dialog still gets answered.
void CALLBACK DriveDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), HandleDialog, 0);
}

// The action posts a BN_CLICKED WM_COMMAND for the control id, as a click on that button would.
Action Press(int id)
{
    // The id is captured by value, so the action stays valid after Press returns.
    return [id](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
}

// The work of typing the path and confirming is left to ChooseFileInDialog; if it reports a
// failure, the test fails at this point.
Action ChooseFile(const std::wstring& path)
{
    return [path](HWND dialog) { EXPECT_TRUE(testsupport::ChooseFileInDialog(dialog, path)); };
}

// The resize dialog: the width typed (the height follows the kept aspect), then OK.
Action ResizeToWidth(int width)
{
    // The width is captured by value. The action types it, lets the dialog react, then confirms.
    return [width](HWND dialog) {
        // IDC_KQ_WIDTH is looked up in the dialog given to the action, which the timer found.
        HWND field = ::GetDlgItem(dialog, IDC_KQ_WIDTH);
        ::SetWindowTextW(field, std::to_wstring(width).c_str());
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_KQ_WIDTH, EN_CHANGE), reinterpret_cast<LPARAM>(field));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

// RGBQUAD keeps its channels in blue, green, red order. Rebuilding a COLORREF through RGB lets the
// tests compare pixels against RGB(...) constants, with the fourth byte dropped.
COLORREF ColorOf(RGBQUAD c)
{
    // For example, an RGBQUAD of {0, 0, 255} (blue 0, green 0, red 255) gives RGB(255, 0, 0),
    // which is red.
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// The sample is looked up under Data\Sample in the folder that BinDir reports, so the tests depend
// on it being placed there.
std::wstring SamplePicture()
{
    return BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
}

// This turns the window text, read into an MFC CString, into a std::wstring, which the
// expectations compare directly.
std::wstring Title(CWnd* wnd)
{
    // CString converts implicitly to a wide string pointer when it builds the std::wstring.
    CString text;
    wnd->GetWindowText(text);
    // The title is returned as shown, so an unsaved picture keeps its " *" mark here; ChildTitles
    // is the one that removes it.
    return std::wstring(text);
}

using CheckedItem = testsupport::CommandState;

// Update wraps testsupport::UpdateOf, which reports the enabled and checked state that the frame's
// update handler gives the command id.
CheckedItem Update(CMainFrame& frame, UINT id)
{
    return testsupport::UpdateOf(frame, id);
}

// A picture of two colours on the clipboard: the left half red, the right half blue.
bool PutPictureOnClipboard(HWND owner, int width, int height)
{
    // A positive biHeight makes this a bottom-up DIB. The fields after BI_RGB are zero, which
    // BI_RGB allows for biSizeImage.
    BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB};
    // Each row of a DIB is padded to a multiple of 4 bytes. A width of 40 gives 120 bytes, already
    // a multiple; a width of 10 would give 30, rounded up to 32.
    const int stride = (width * 3 + 3) & ~3;
    // The block holds only the header and the pixel rows, because a 24-bit BI_RGB picture carries
    // no colour table.
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, sizeof header + stride * height);
    auto* bytes = static_cast<BYTE*>(::GlobalLock(data));
    // The header is copied in first, because CF_DIB data is a BITMAPINFOHEADER followed directly
    // by the pixels.
    memcpy(bytes, &header, sizeof header);
    // Every pixel is written, row by row, including those in the rows' padding-free part only; the
    // padding bytes stay as GlobalAlloc left them.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The byte offset of each pixel is the header, plus whole rows of stride bytes, plus 3
            // bytes for each column before it.
            BYTE* p = bytes + sizeof header + y * stride + x * 3;
            // Bytes go in blue, green, red order, so p[0] is blue and p[2] is red. With a width of
            // 40, columns 0 to 19 get red and columns 20 to 39 get blue.
            p[0] = x < width / 2 ? 0 : 255;
            p[1] = 0;
            p[2] = x < width / 2 ? 255 : 0;
        }
    ::GlobalUnlock(data);
    // If another window holds the clipboard, OpenClipboard fails and the function reports false.
    if (!::OpenClipboard(owner))
        return false;
    ::EmptyClipboard();
    // On success the clipboard takes ownership of the handle, which is why it is not freed here.
    const bool put = ::SetClipboardData(CF_DIB, data) != nullptr;
    ::CloseClipboard();
    // The result tells whether SetClipboardData accepted the data.
    return put;
}

// This empties the clipboard so that no picture format is offered, which turns the From Clipboard
// item off.
bool EmptyTheClipboard(HWND owner)
{
    // As in PutPictureOnClipboard, a clipboard held open by another window makes this return
    // false.
    if (!::OpenClipboard(owner))
        return false;
    ::EmptyClipboard();
    ::CloseClipboard();
    // Reaching this point means the clipboard was opened, emptied and closed.
    return true;
}

using testsupport::MakeDrop;

// Each test gets a new editor frame and a running dialog timer, so commands can be sent straight
// to the frame and any dialog they raise is answered from g_actions.
class FrameCommandsTest : public testing::Test {
protected:
    // SetUp runs before each test, resetting the shared dialog state and building a new frame.
    void SetUp() override
    {
        // The dialog globals live at namespace scope and outlast each test, so they are cleared
        // before the timer can add to them.
        g_actions.clear();
        g_captions.clear();
        g_texts.clear();
        g_handled.clear();
        // The 60 ms timer keeps answering dialogs for the whole test, including those opened
        // inside SetUp.
        m_timer = ::SetTimer(nullptr, 0, 60, DriveDialogs);
        // MFC frame windows delete their own C++ object when their window is destroyed, so
        // TearDown only calls DestroyWindow.
        frame = new CMainFrame;
        // The frame is built from the IDR_EDITOR_FRAME resources, which are its menu, accelerators
        // and icon.
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        // Code that reaches the editor frame through the application finds this frame.
        theApp.m_pEditorFrame = frame;
        // With m_pMainWnd pointing at this frame, it is the window that MFC treats as the main
        // window.
        theApp.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
        // Messages posted while the frame was shown are handled before the test starts.
        PumpPending();
    }
    // TearDown closes every child window, then the frame, then stops the timer.
    void TearDown() override
    {
        // Unsaved test pictures go without a question.
        while (CMDIChildWnd* child = frame->MDIGetActive())
            child->DestroyWindow();
        // m_pMainWnd is cleared first, because MFC posts WM_QUIT when the application's main
        // window is destroyed.
        theApp.m_pMainWnd = nullptr;
        // This also destroys the panes and status bar that belong to the frame.
        frame->DestroyWindow();
        // The editor frame pointer is cleared so that no later code reaches the destroyed frame.
        theApp.m_pEditorFrame = nullptr;
        // Messages posted during the destruction are handled while the timer still runs.
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        // The loop below drains any WM_QUIT left in the queue, so the next test's message pumps do
        // not stop early.
        MSG msg;
        // Only WM_QUIT is removed; other messages stay in the queue.
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // Each window under the MDI client is kept if a permanent MFC object of class CChildFrame
    // stands behind it, so other windows there are skipped.
    std::vector<CChildFrame*> Children() const
    {
        // The children are listed in z-order, with the active one first.
        std::vector<CChildFrame*> children;
        for (HWND at = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); at; at = ::GetWindow(at, GW_HWNDNEXT))
            if (auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at)))
                children.push_back(child);
        // An empty list means that no picture window is open.
        return children;
    }
    // The titles are sorted, so the expectations do not depend on which window is on top.
    std::vector<std::wstring> ChildTitles() const
    {
        // The list starts empty and gets one title for each child frame.
        std::vector<std::wstring> titles;
        for (CChildFrame* child : Children()) {
            // Without the mark of a picture not yet saved.
            std::wstring title = Title(child);
            // For example, "Untitled-1 *" becomes "Untitled-1". A title of two characters or fewer
            // is left as it is.
            if (title.size() > 2 && title.compare(title.size() - 2, 2, L" *") == 0)
                title.resize(title.size() - 2);
            // The trimmed title is added to the list.
            titles.push_back(title);
        }
        // The sort is by the wide-character values of the titles.
        std::sort(titles.begin(), titles.end());
        // The sorted list is returned to the caller.
        return titles;
    }
    // This opens Lakeside.jpg in a new child window. It returns the active edit view, or nullptr
    // if the opening fails.
    CPicEditView* OpenSample()
    {
        // A failed opening returns nullptr rather than some other view that happens to be active.
        if (!frame->OpenFileInEditor(SamplePicture().c_str()))
            return nullptr;
        // The window just opened is the active one, so its view is returned.
        return CMainFrame::ActiveEditView();
    }
    // SendMessage returns only after the handler has finished, including any modal dialog it ran,
    // which the timer has answered by then.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }

    // The frame is created in SetUp, and the frame's own window destruction frees it in TearDown.
    CMainFrame* frame = nullptr;
    // Each test gets its own TempFolder for the projects and copies it writes.
    TempFolder folder;

private:
    // This is the id of the dialog timer, kept for the KillTimer in TearDown.
    UINT_PTR m_timer = 0;
};

// ---- File ----

TEST_F(FrameCommandsTest, OpenTakesEverySelectedFileAndRemembersTheFolder)
{
    // A project of two layers next to a picture, in a folder of its own.
    CPicEditView* sample = OpenSample();
    // Every later step works on this window's document.
    ASSERT_NE(nullptr, sample);
    // The added file layer gives the project a second layer, which the check at the reopening
    // counts.
    ASSERT_TRUE(sample->doc.AddImageFileLayer(SamplePicture().c_str()));
    // The project is saved inside the test's own folder, the folder that the open dialog is then
    // expected to remember.
    const std::wstring project = folder.At(L"Two.kqd");
    // The project is written to the folder as it stands now.
    ASSERT_TRUE(sample->doc.SaveProject(project.c_str()));
    // The window that built the project is closed, so the opened project is the only child window.
    Children().front()->DestroyWindow();
    // The closing is finished before the open dialog runs.
    PumpPending();
    // A second file is placed in the same folder, for the second opening.
    const std::wstring picture = folder.At(L"Copy.jpg");
    // FALSE lets CopyFileW write over an existing file of that name.
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), picture.c_str(), FALSE));

    // The single action picks the project in the open dialog.
    g_actions = {ChooseFile(project)};
    Command(ID_FILE_OPEN_PICTURE);
    // One child window holds the opened project.
    ASSERT_EQ(1u, Children().size());
    // The reopened project keeps both the background and the added layer.
    EXPECT_EQ(2u, CMainFrame::ActiveEditView()->doc.layers.layers.size());
    // Both the editor's remembered folder and the app's current directory point at the folder of
    // the chosen file.
    EXPECT_EQ(folder.Root(), std::wstring(GetEditorAppState().currentFolder));
    // The app's own copy of the folder matches too.
    EXPECT_EQ(folder.Root(), std::wstring(theApp.m_strCurrentDirectory));
    // Opening a file leaves the point tool chosen.
    EXPECT_EQ(static_cast<UINT>(ID_TOOL_POINT), static_cast<UINT>(frame->toolSettings.toolCommand));

    // The next open picks the copied picture.
    g_actions = {ChooseFile(picture)};
    Command(ID_FILE_OPEN_PICTURE);
    // A second child window has opened for the picture.
    EXPECT_EQ((std::vector<std::wstring>{L"Copy.jpg", L"Two.kqd"}), ChildTitles());

    // Cancelled: nothing opens.
    Command(ID_FILE_OPEN_PICTURE);
    // With no action queued, the open dialog is cancelled and no window is added.
    EXPECT_EQ(2u, Children().size());
    // There were three dialogs in all: two picked a file and one was cancelled.
    EXPECT_EQ(3u, g_captions.size());
}

// The drop is sent straight to the frame, as a WM_DROPFILES message with an HDROP built by
// MakeDrop.
TEST_F(FrameCommandsTest, DropOpensEveryFileInDropOrderLongNamesToo)
{
    // The sample window is used to build the project to be dropped.
    CPicEditView* sample = OpenSample();
    ASSERT_NE(nullptr, sample);
    // The second layer makes the project one with more than a background.
    ASSERT_TRUE(sample->doc.AddImageFileLayer(SamplePicture().c_str()));
    const std::wstring project = folder.At(L"Dropped.kqd");
    // The project is saved in the test's folder.
    ASSERT_TRUE(sample->doc.SaveProject(project.c_str()));
    // The building window is closed, so the child windows after the drop are only those the drop
    // opened.
    Children().front()->DestroyWindow();
    // The closing is finished before the drop is sent.
    PumpPending();
    // More than 520 characters that still name the sample: "." steps in between.
    std::wstring longName = folder.Root();
    // Each "\." adds 2 characters and names the same folder, so the path grows past 600 characters
    // without moving. The loop stops at the first length over 600.
    while (longName.size() <= 600)
        longName += L"\\.";
    // The picture the long path points to is created in that same folder.
    const std::wstring picture = folder.At(L"Long.jpg");
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), picture.c_str(), FALSE));
    // The file name is appended after the "." steps, so the long path names Long.jpg.
    longName += L"\\Long.jpg";
    // The check confirms the path really is over 520 characters.
    ASSERT_GT(longName.size(), 520u);

    // Files are opened in the order they are listed in the drop: the project, the sample, then the
    // long path.
    frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({project, SamplePicture(), longName})));
    // No box came up, which means every file loaded.
    EXPECT_TRUE(g_captions.empty()) << "no failure reported";
    // The long path opened under its short file name.
    EXPECT_EQ((std::vector<std::wstring>{L"Dropped.kqd", L"Lakeside.jpg", L"Long.jpg"}), ChildTitles());
    // The last file dropped is the active window, which shows that the files opened in drop order.
    EXPECT_EQ(L"Long.jpg", Title(frame->MDIGetActive()));
}

// Five files are dropped, one of them damaged. Each of the good ones must open in a window of its
// own, showing its own colour.
TEST_F(FrameCommandsTest, DroppedPicturesOpenEachWithItsOwnPixelsAndADamagedOneIsReported)
{
    // Each file has a name, the colour it is filled with, and whether it is written as a damaged
    // file.
    struct File {
        const wchar_t* name;
        COLORREF colour;
        bool damaged;
    };
    // The names start with a to e, so the sorted titles follow the drop order.
    const File files[] = {
        {L"a red.png", RGB(255, 0, 0), false},
        {L"b damaged.jpg", 0, true},
        {L"c green.png", RGB(0, 255, 0), false},
        {L"d blue.bmp", RGB(0, 0, 255), false},
        {L"e grey.png", RGB(128, 128, 128), false},
    };
    // The paths are collected in the same order as files, and are dropped in that order.
    std::vector<std::wstring> paths;
    for (const File& file : files) {
        paths.push_back(folder.At(file.name));
        if (file.damaged) {
            // The damaged file gets a few bytes that are not a picture, under a .jpg name.
            ASSERT_TRUE(TempFolder::Put(paths.back(), "\xFF\xD8\xFF not a picture"));
            continue;
        }
        // Every other file is a 24-bit picture of 24 x 16 pixels, filled with its colour.
        CZVImage picture;
        ASSERT_TRUE(picture.Create(24, 16, 24));
        // RGBtoRGBQUAD turns the COLORREF into the channel order the image uses.
        picture.SetRectColor(RECT{0, 0, 24, 16}, CxImage::RGBtoRGBQUAD(file.colour));
        // The picture is written at its path with the name's extension.
        ASSERT_TRUE(picture.SaveFile(paths.back().c_str()));
    }

    // All five files are dropped at once.
    frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)));
    // Exactly one box came up, and it was for the damaged picture.
    ASSERT_EQ(1u, g_texts.size()) << "the damaged picture alone is reported";
    // The box text contains "Fail to load !".
    EXPECT_NE(std::wstring::npos, g_texts[0].find(L"Fail to load !"));
    // The box text also contains the name of the file that failed.
    EXPECT_NE(std::wstring::npos, g_texts[0].find(L"b damaged.jpg")) << "the box names the file that failed";
    // The four good files opened, and the damaged one did not.
    EXPECT_EQ((std::vector<std::wstring>{L"a red.png", L"c green.png", L"d blue.bmp", L"e grey.png"}), ChildTitles());
    // Each window is checked against the file its title names.
    for (CChildFrame* child : Children()) {
        const std::wstring title = Title(child);
        // The title is added to any failure message, so a failure shows which window it came from.
        SCOPED_TRACE(testing::PrintToString(title));
        // Each opened picture has one layer, its background.
        ASSERT_EQ(1u, child->view.doc.layers.layers.size());
        // The pixel checked below comes from the background's displayed picture.
        const CLayerInfo& background = child->view.doc.layers.layers[0];
        // The title is matched by its prefix, because an unsaved mark may follow the file name.
        for (const File& file : files)
            if (title.compare(0, wcslen(file.name), file.name) == 0)
                EXPECT_EQ(file.colour, ColorOf(background.displayed.GetPixelColor(3, 3)));
        // "e grey.png" is 10 characters long. Only the window of the file dropped last is active.
        EXPECT_EQ(title.compare(0, 10, L"e grey.png") == 0, child == frame->MDIGetActive());
    }
}

// Two new pictures are made through the New dialog, then a picture from the clipboard.
TEST_F(FrameCommandsTest, NewPicturesFromTheClipboardCountOnFromTheNews)
{
    // Two News with the dialog's own values, then From Clipboard.
    g_actions = {Press(IDOK), Press(IDOK)};
    // Each New command opens its own window.
    Command(ID_FILE_NEW_PICTURE);
    Command(ID_FILE_NEW_PICTURE);
    // The clipboard gets a picture of 40 x 30 pixels.
    ASSERT_TRUE(PutPictureOnClipboard(frame->m_hWnd, 40, 30));
    // The item is enabled while the clipboard holds a picture.
    EXPECT_TRUE(Update(*frame, ID_FILE_FROM_CLIPBOARD).enabled);
    Command(ID_FILE_FROM_CLIPBOARD);
    // The pasted picture is named after the two News, so it is Untitled-3.
    EXPECT_EQ((std::vector<std::wstring>{L"Untitled-1", L"Untitled-2", L"Untitled-3"}), ChildTitles());
    // The pasted picture's window is the active one.
    CPicEditView* pasted = CMainFrame::ActiveEditView();
    ASSERT_NE(nullptr, pasted);
    // The new document is as wide as the clipboard picture, 40 pixels.
    EXPECT_EQ(40, pasted->doc.docWidth);
    // The child window holding the pasted picture is shown.
    EXPECT_TRUE(pasted->GetParent()->IsWindowVisible());
    // New: Save is enabled before any change.
    EXPECT_TRUE(Update(*frame, ID_FILE_SAVE_PICTURE).enabled);

    // Nothing on the clipboard: the item is off; should the command come all the same (the
    // clipboard emptied after the menu showed), no window is left and the user is told.
    ASSERT_TRUE(EmptyTheClipboard(frame->m_hWnd));
    // With the clipboard empty, the item is disabled.
    EXPECT_FALSE(Update(*frame, ID_FILE_FROM_CLIPBOARD).enabled);
    // The lists are reset, so the indexes below count only the dialogs raised by this command.
    g_captions.clear();
    g_texts.clear();
    // The single IDOK is for the failure box.
    g_actions = {Press(IDOK)};
    // Going straight to OnCmdMsg with CN_COMMAND bypasses the check that CWnd::OnCommand makes for
    // a disabled item, so the handler runs as it would if the clipboard emptied after the menu was
    // shown.
    frame->OnCmdMsg(ID_FILE_FROM_CLIPBOARD, CN_COMMAND, nullptr, nullptr);
    // No window is added for the failed paste.
    EXPECT_EQ(3u, Children().size());
    // One box came up.
    ASSERT_EQ(1u, g_texts.size());
    // The box reported the failure.
    EXPECT_NE(std::wstring::npos, g_texts[0].find(L"Fail to load !"));
}

// A picture pasted from the clipboard has no file, so Save has to ask for a name.
TEST_F(FrameCommandsTest, SaveOfAnUntitledPictureAsksForANameAndSaveAsWritesIt)
{
    // The 40 x 30 picture is put on the clipboard.
    ASSERT_TRUE(PutPictureOnClipboard(frame->m_hWnd, 40, 30));
    // A new untitled picture is made from it.
    Command(ID_FILE_FROM_CLIPBOARD);
    // Its view is the one checked below.
    CPicEditView* view = CMainFrame::ActiveEditView();
    ASSERT_NE(nullptr, view);
    Command(ID_FILE_SAVE_PICTURE);   // cancelled
    // Save opened one dialog, cancelled because no action was queued.
    ASSERT_EQ(1u, g_captions.size());
    // The dialog came up under the "Save" title.
    EXPECT_EQ(L"Save", g_captions[0]);
    // The cancelled save leaves the picture without a path.
    EXPECT_TRUE(view->filePath.IsEmpty());

    // The path for Save As is set in the test's folder.
    const std::wstring target = folder.At(L"pasted.png");
    // The action chooses that path in the dialog.
    g_actions = {ChooseFile(target)};
    // Save As writes the picture to the chosen path.
    Command(ID_FILE_SAVE_PICTURE_AS);
    // A second dialog came up.
    ASSERT_EQ(2u, g_captions.size());
    // This dialog was titled "Save As".
    EXPECT_EQ(L"Save As", g_captions[1]);
    // The view now refers to the chosen path.
    EXPECT_EQ(target, std::wstring(view->filePath));
    // The file exists on disk.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(target.c_str()));
    // The picture is saved and unchanged, so Save is disabled.
    EXPECT_FALSE(Update(*frame, ID_FILE_SAVE_PICTURE).enabled) << "saved and unchanged";
}

// A file opened from disk and then renamed as untitled has to behave as a new picture.
TEST_F(FrameCommandsTest, CameraSnapshotOpensAsANewUntitledPicture)
{
    // The snapshot file the camera dialog wrote, opened in the one window the opening makes.
    const std::wstring snapshot = folder.At(L"2026-12-11_10_00_00.bmp");
    // The sample is copied under a snapshot-style bmp name.
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), snapshot.c_str(), FALSE));
    // Opening the file makes one window.
    ASSERT_TRUE(frame->OpenFileInEditor(snapshot.c_str()));
    // That window's view is used below.
    CPicEditView* view = CMainFrame::ActiveEditView();
    // The opening succeeded.
    ASSERT_NE(nullptr, view);
    // NameAsUntitled takes the picture's file away, so the window shows an untitled name.
    frame->NameAsUntitled(*view);
    // Only one window exists, and it is named Untitled-1.
    EXPECT_EQ(std::vector<std::wstring>{L"Untitled-1"}, ChildTitles());
    // Save is enabled although nothing has changed.
    EXPECT_TRUE(Update(*frame, ID_FILE_SAVE_PICTURE).enabled);
    // Save asks for a name: the snapshot is not written over.
    const std::string before = TempFolder::Get(snapshot);
    // Save asks for a name, and the dialog is cancelled.
    Command(ID_FILE_SAVE_PICTURE);
    // One dialog came up.
    ASSERT_EQ(1u, g_captions.size());
    // That dialog was titled "Save".
    EXPECT_EQ(L"Save", g_captions[0]);
    // The snapshot file kept its bytes.
    EXPECT_EQ(before, TempFolder::Get(snapshot));
}

// The keys are fed through the frame's PreTranslateMessage, as the message loop would feed them.
TEST_F(FrameCommandsTest, ControlKeysReachTheirCommands)
{
    // The sample is opened, so the view can receive the keys.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The whole 256-byte keyboard state of the thread is read, so only Ctrl is changed.
    BYTE keys[256] = {};
    // GetKeyboardState fills the array.
    ASSERT_TRUE(::GetKeyboardState(keys));
    // The Ctrl entry is saved so it can be put back.
    const BYTE saved = keys[VK_CONTROL];
    // The high bit 0x80 marks a key as down, so GetKeyState reports Ctrl as pressed.
    keys[VK_CONTROL] = 0x80;
    // The state is set on the thread, where the frame reads it.
    ASSERT_TRUE(::SetKeyboardState(keys));
    // The key-down message is addressed to the view with a repeat count of 1. A nonzero return
    // means the frame translated the key into a command.
    const auto press = [&](WPARAM key) {
        MSG msg = {view->m_hWnd, WM_KEYDOWN, key, 1};
        return frame->PreTranslateMessage(&msg) != FALSE;
    };
    // Ctrl+O: the open dialog (cancelled); Ctrl+A: everything selected.
    EXPECT_TRUE(press('O'));
    // Ctrl+A is handled too.
    EXPECT_TRUE(press('A'));
    // Ctrl is released before any ASSERT can leave the test with the key still down.
    keys[VK_CONTROL] = saved;
    ::SetKeyboardState(keys);
    // One dialog came up, from Ctrl+O.
    ASSERT_EQ(1u, g_captions.size());
    // That dialog was the Open dialog.
    EXPECT_EQ(L"Open", g_captions[0]);
    // Ctrl+A chose the select-all tool.
    EXPECT_EQ(EditTool::SelectAll, view->CurrentTool());
}

// ---- View ----

TEST_F(FrameCommandsTest, ZoomPresetsMoveTheSliderAndCheckOnlyThemselves)
{
    // Zoom needs an open picture.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The presets are run in table order. Each must move the slider to its position, set the zoom
    // and check only its own item.
    for (size_t i = 0; i < ZoomPresetCount(); ++i) {
        // The preset supplies the id, the slider position and the percent.
        const ZoomPreset& preset = *ZoomPresetAt(i);
        // The preset's id is sent.
        Command(preset.id);
        // The slider shows the preset's position.
        EXPECT_EQ(preset.sliderPosition, frame->zoom.slider->GetPos()) << preset.id;
        // The zoom is the percent divided by 100; for example, a preset of 50 gives 0.5.
        EXPECT_FLOAT_EQ(preset.percent / 100.0f, view->doc.zoom) << preset.id;
        // Every preset's item is checked after each command.
        for (size_t j = 0; j < ZoomPresetCount(); ++j) {
            // The id of the other preset.
            const UINT other = ZoomPresetAt(j)->id;
            // Only the item just chosen is checked.
            EXPECT_EQ(i == j, Update(*frame, other).checked) << preset.id << " checks " << other;
        }
    }
    Command(33197);
    EXPECT_STREQ(L" 200%", frame->zoom.pane->GetText());
    EXPECT_EQ(40, frame->zoom.slider->GetPos());
    // Choosing a fixed zoom clears the check from the automatic fit item.
    EXPECT_FALSE(Update(*frame, ID_ZOOM_FIT).checked);

    // Automatic: the fit zoom again, and its check.
    Command(ID_ZOOM_FIT);
    // Both values come from GetFitZoom, so they can be compared for exact equality.
    EXPECT_EQ(view->doc.GetFitZoom(), view->doc.zoom);
    // The sample is shown reduced when it is fitted to the window.
    EXPECT_LT(view->doc.zoom, 1.0f);
    // Fit is checked again.
    EXPECT_TRUE(Update(*frame, ID_ZOOM_FIT).checked);
    // The pane shows the zoom as ZoomPaneText formats it.
    EXPECT_EQ(ZoomPaneText(view->doc.zoom), std::wstring(frame->zoom.pane->GetText()));
}

// Each item is toggled twice. Its check must follow the pane's visibility, and the second toggle
// must restore the pane.
TEST_F(FrameCommandsTest, WindowMenuTogglesThePanesAndChecksThem)
{
    // Each row pairs a command id with the frame's pane.
    const struct {
        UINT id;
        // Any of the frame's control bars fits this field.
        CBCGPBaseControlBar* pane;
    } panes[] = {{ID_PANE_LAYER, &frame->layerBar},
                 {ID_PANE_MAIN, &frame->mainBar},
                 {ID_PANE_FILTER, &frame->filterBar},
                 {ID_PANE_MATERIAL, &frame->materialBar},
                 {ID_PANE_FRAME, &frame->frameBar}};
    // The rows are checked one after another.
    for (const auto& p : panes) {
        // The starting visibility is read from the pane itself.
        const bool before = p.pane->IsVisible() != FALSE;
        // The check agrees with it.
        EXPECT_EQ(before, Update(*frame, p.id).checked) << p.id;
        // The first command flips the pane.
        Command(p.id);
        // The pane's visibility has flipped.
        EXPECT_EQ(!before, p.pane->IsVisible() != FALSE) << p.id;
        // The check follows it.
        EXPECT_EQ(!before, Update(*frame, p.id).checked) << p.id;
        // The second command toggles it back.
        Command(p.id);
        // The starting state has returned.
        EXPECT_EQ(before, p.pane->IsVisible() != FALSE) << p.id;
    }
}

// The frame is maximised before full screen, so the check shows that leaving full screen gives a
// normal window, not a maximised one.
TEST_F(FrameCommandsTest, FullScreenTwiceGivesBackTheBorderInANormalWindow)
{
    // The frame starts maximised.
    frame->ShowWindow(SW_MAXIMIZE);
    // viewCommand is 1 while the frame is in full screen.
    Command(ID_VIEW_FULL_SCREEN);
    EXPECT_EQ(1, frame->viewCommand);
    // Full screen removes both border styles.
    EXPECT_EQ(0u, frame->GetStyle() & (WS_DLGFRAME | WS_THICKFRAME));
    // The second id leaves full screen.
    Command(ID_VIEW_FULL_SCREEN_TOO);
    // viewCommand returns to 0.
    EXPECT_EQ(0, frame->viewCommand);
    // Both border styles are back.
    EXPECT_EQ(static_cast<DWORD>(WS_DLGFRAME | WS_THICKFRAME), frame->GetStyle() & (WS_DLGFRAME | WS_THICKFRAME));
    // The frame is not maximised.
    EXPECT_FALSE(frame->IsZoomed());
    // Nor is it minimised.
    EXPECT_FALSE(frame->IsIconic());
}

// Select all must also switch the view to the selection tool.
TEST_F(FrameCommandsTest, SelectAllTakesTheSelectionTool)
{
    // The command needs an open picture.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The command is sent.
    Command(ID_EDIT_SELECT_ALL);
    // The select-all tool is current.
    EXPECT_EQ(EditTool::SelectAll, view->CurrentTool());
    // The selection has a path of at least three points, which encloses an area.
    EXPECT_GE(view->doc.pathPoints.size(), 3u);
}

// ---- Image ----

TEST_F(FrameCommandsTest, ResizeGoesThroughTheLibrarysDialog)
{
    // The resize dialog is opened while an upper layer is current.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The added layer becomes current, with id 1.
    ASSERT_TRUE(view->doc.AddImageFileLayer(SamplePicture().c_str()));
    // The document's size is kept from before the resize.
    const int width = view->doc.docWidth, height = view->doc.docHeight;
    // The added layer, not the background, is current.
    ASSERT_EQ(1, view->doc.layers.currentId);

    // One dialog came up.
    Command(ID_IMAGE_RESIZE);   // cancelled
    // It was cancelled.
    EXPECT_EQ(1u, g_captions.size());
    // Even a cancelled resize leaves the background as the current layer.
    EXPECT_EQ(0, view->doc.layers.currentId) << "a cancel leaves the background current";
    // The width is unchanged.
    EXPECT_EQ(width, view->doc.docWidth);

    // Layer 1 is made current again, so the Ok run can show that it stays current.
    view->doc.layers.currentId = 1;
    // This receives the height that the dialog showed.
    std::wstring shownHeight;
    // The action types the width and lets the dialog recompute. It reads the height before the OK
    // that ResizeToWidth posted is handled.
    g_actions = {[&](HWND dialog) {
        // The width 320 is typed.
        ResizeToWidth(320)(dialog);
        // The height is read back from the dialog.
        wchar_t text[32] = {};
        ::GetDlgItemTextW(dialog, IDC_KQ_HEIGHT, text, 32);
        // The text is kept for the comparison below.
        shownHeight = text;
    }};
    // The resize runs, and the dialog confirms with OK.
    Command(ID_IMAGE_RESIZE);
    // Layer 1 stays current after an OK.
    EXPECT_EQ(1, view->doc.layers.currentId);
    // The background is now 320 pixels wide.
    EXPECT_EQ(320, view->doc.layers.layers[0].width);
    // The height the dialog's kept aspect showed (half a pixel or less from the exact one).
    EXPECT_EQ(shownHeight, std::to_wstring(view->doc.layers.layers[0].height));
    // For a sample of width w and height h, the expected height is h * 320 / w, and the result
    // must be within half a pixel of it.
    EXPECT_NEAR(height * 320.0 / width, view->doc.layers.layers[0].height, 0.5);
    // The document's width follows its background.
    EXPECT_EQ(320, view->doc.docWidth);
}

// The Image menu's turns act on the background, and each turn is one history step.
TEST_F(FrameCommandsTest, PictureTurnsLeftAndRightAsOneStepEach)
{
    // The turns need an open picture.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The background is read before the turn.
    CLayerInfo& background = view->doc.layers.layers[0];
    // Its size is kept for the swap checks.
    const int width = background.width, height = background.height;
    // A copy of the original picture is kept, to compare pixels after the turn.
    CZVImage original(background.displayed);
    // The step count before the turns.
    const int steps = view->doc.history.GetCount();

    // The picture is turned left.
    Command(ID_IMAGE_ROTATE_LEFT);
    // Width and height swap.
    EXPECT_EQ(height, view->doc.layers.layers[0].width);
    // The new height is the old width.
    EXPECT_EQ(width, view->doc.layers.layers[0].height);
    // The turn added one step.
    EXPECT_EQ(steps + 1, view->doc.history.GetCount());
    // The background stays the current layer.
    EXPECT_EQ(0, view->doc.layers.currentId);
    // Turned left: the top row (stored bottom-up, so the last) is the original's right column.
    CZVImage& turned = view->doc.layers.layers[0].displayed;
    // Row r of the turned top row matches the original's right column, r rows below the top. The y
    // coordinates count from the bottom because the pictures are stored bottom-up. For example, r
    // = 0 pairs the turned top-left corner with the original's top-right corner.
    for (int row : {0, 10, height / 2, height - 1}) {
        // The turned picture's top row, read at column row.
        const RGBQUAD top = turned.GetPixelColor(row, turned.GetHeight() - 1, false);
        // The original's right column, read at height minus 1 minus row.
        const RGBQUAD right = original.GetPixelColor(width - 1, original.GetHeight() - 1 - row, false);
        // The two colours must match.
        EXPECT_EQ(ColorOf(right), ColorOf(top)) << row;
    }

    // A right turn undoes the left one.
    Command(ID_IMAGE_ROTATE_RIGHT);
    // The width is back.
    EXPECT_EQ(width, view->doc.layers.layers[0].width);
    // So is the height.
    EXPECT_EQ(height, view->doc.layers.layers[0].height);
    // There is one more step.
    EXPECT_EQ(steps + 2, view->doc.history.GetCount());
    // A sample pixel at (33, 44) matches the original.
    EXPECT_EQ(ColorOf(original.GetPixelColor(33, 44, false)),
              ColorOf(view->doc.layers.layers[0].displayed.GetPixelColor(33, 44, false)));
}

// ---- Layer ----

TEST_F(FrameCommandsTest, LayerTurnsAreQuarterTurnsThatComeBackToTheStart)
{
    // The Layer menu's turns act on the current upper layer.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The added layer is current.
    ASSERT_TRUE(view->doc.AddImageFileLayer(SamplePicture().c_str()));
    // Its pointer is read.
    CLayerInfo* layer = view->doc.layers.GetCurrentLayer();
    // It exists.
    ASSERT_NE(nullptr, layer);
    // A copy of the layer's picture as it was.
    const CZVImage original(layer->displayed);
    // The expected result of a left turn is that copy turned by the image's own RotateLeft.
    CZVImage left(original);
    // The reference turn must work.
    ASSERT_TRUE(left.RotateLeft());
    // The step count before the layer turns.
    const int steps = view->doc.history.GetCount();
    // Each turn is baked into the layer's picture: exactly the picture turned, no resampling.
    const auto samePixels = [](const CZVImage& a, const CZVImage& b) {
        // A size mismatch fails at once.
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
            return false;
        // Rows are sampled in steps of 7.
        for (DWORD y = 0; y < a.GetHeight(); y += 7)
            for (DWORD x = 0; x < a.GetWidth(); x += 5)
                if (ColorOf(a.GetPixelColor(x, y, false)) != ColorOf(b.GetPixelColor(x, y, false)))
                    return false;
        // Every sampled pixel matched.
        return true;
    };
    // exchange(0) clears the redraw counter, so the check below sees exactly the one redraw
    // request that the turn makes.
    view->redrawPending.exchange(0);
    // The layer is turned left.
    Command(ID_LAYER_TURN_LEFT);
    // The current layer is fetched again after the command rather than the earlier pointer being
    // reused.
    layer = view->doc.layers.GetCurrentLayer();
    // Turned left as the Image menu's turn does it.
    EXPECT_TRUE(samePixels(left, layer->displayed));
    // The turn requested a redraw.
    EXPECT_EQ(1, view->redrawPending.load());
    // The turn took one step.
    EXPECT_EQ(steps + 1, view->doc.history.GetCount());
    // Three more left turns make four in all.
    for (int i = 0; i < 3; ++i)
        Command(ID_LAYER_TURN_LEFT);
    // The picture is back to the original.
    EXPECT_TRUE(samePixels(original, view->doc.layers.GetCurrentLayer()->displayed)) << "four turns come back";
    // One right turn follows.
    Command(ID_LAYER_TURN_RIGHT);
    // The reference for the right turn.
    CZVImage right(original);
    // The reference is turned right.
    ASSERT_TRUE(right.RotateRight());
    // The layer matches it.
    EXPECT_TRUE(samePixels(right, view->doc.layers.GetCurrentLayer()->displayed));
}

// A text or a shape with a shadow, turned a quarter by the Layer menu, casts the shadow of its
// turned picture wherever the picture is laid flat: merged, it is the picture its layers give
// when composed afresh (as a reopened project composes them), also after it was laid flat once
// before the turn (printed, saved flat).
TEST_F(FrameCommandsTest, AQuarterTurnedTextOrShapeCastsItsTurnedShadow)
{
    // Each of the four cases, text or shape turned left or right, opens a new sample window, so
    // earlier layers do not carry into the case.
    for (const bool text : {true, false})
        for (const UINT turn : {UINT(ID_LAYER_TURN_LEFT), UINT(ID_LAYER_TURN_RIGHT)}) {
            // The trace names the case.
            SCOPED_TRACE(std::string(text ? "text, " : "shape, ") + (turn == ID_LAYER_TURN_LEFT ? "left" : "right"));
            // A new sample opens for each case.
            CPicEditView* view = OpenSample();
            // The opening worked.
            ASSERT_NE(nullptr, view);
            // The layer is a text of 40 in Arial.
            if (text) {
                ASSERT_TRUE(view->AddTextLayer(testsupport::ArialText(L"Shadowed", 40)));
            } else {
                // Or else a filled shape of 160 x 40.
                ShapeSettings shape;
                shape.width = 160;
                shape.height = 40;
                shape.fillOn = 1;
                ASSERT_TRUE(view->AddShapeLayer(shape));
            }
            // The new text or shape is current.
            CLayerInfo* layer = view->doc.layers.GetCurrentLayer();
            // It exists.
            ASSERT_NE(nullptr, layer);
            // The shadow is turned on directly in the layer.
            layer->shadowOn = 1;
            // CommitCurrentLayer applies the shadow setting to the layer.
            view->doc.CommitCurrentLayer(FALSE);
            // The flat picture is rendered before the turn, since the comment above requires that
            // it was laid flat once before turning.
            CZVImage flat;
            // RenderPreview must produce it.
            ASSERT_TRUE(view->doc.RenderPreview(flat));
            // The quarter turn from the Layer menu.
            Command(turn);
            // The layer now has an angle.
            ASSERT_NE(0.0f, view->doc.layers.GetCurrentLayer()->angle);
            // Merge all flattens the document to one layer.
            Command(ID_LAYER_MERGE_ALL);
            // Only one layer remains.
            ASSERT_EQ(1u, view->doc.layers.layers.size());
            // The merged picture is copied, to compare after the layers are rebuilt.
            const CZVImage merged(view->doc.layers.layers[0].displayed);
            // The merge undone gives the layers from their steps, their shadows made again.
            view->Undo();
            // Undo brings back the two layers.
            ASSERT_EQ(2u, view->doc.layers.layers.size());
            // The layers are merged again, this time composed from their steps.
            Command(ID_LAYER_MERGE_ALL);
            // Both merges give the same pixels.
            EXPECT_TRUE(SamePicturePixels(merged, view->doc.layers.layers[0].displayed));
        }
}

// Hide all and show all are checked as undoable steps that keep the zoom, the scroll position and
// the background's visibility.
TEST_F(FrameCommandsTest, HideAndShowAllRepaintAndMergesFlatten)
{
    // The sample with two file layers gives three layers.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The first added layer.
    ASSERT_TRUE(view->doc.AddImageFileLayer(SamplePicture().c_str()));
    // The second added layer.
    ASSERT_TRUE(view->doc.AddImageFileLayer(SamplePicture().c_str()));
    // Zoomed in, scrolled, the background hidden: Hide all, its Undo and Redo leave them so.
    for (int i = 0; i < 8 && !(view->doc.hScroll && view->doc.vScroll); ++i)
        view->ZoomStep(TRUE);
    // Both scroll bars must show before the scroll messages mean anything.
    ASSERT_TRUE(view->doc.hScroll && view->doc.vScroll);
    // SB_THUMBTRACK to 30 scrolls horizontally.
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    // And to 20 vertically.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
    // The horizontal position moved.
    ASSERT_GT(view->doc.hPos, 0);
    // The vertical position moved.
    ASSERT_GT(view->doc.vPos, 0);
    // The background is hidden directly, which is not a step, so the check can show the commands
    // leave it alone.
    view->doc.layers.layers[0].visible = 0;
    // The zoom before the commands.
    const float zoom = view->doc.zoom;
    // The scroll positions before the commands.
    const int hPos = view->doc.hPos, vPos = view->doc.vPos;
    // The check that the view and the background's hidden state stayed as they were.
    const auto expectViewKept = [&](const char* when) {
        EXPECT_EQ(zoom, view->doc.zoom) << when;
        EXPECT_EQ(hPos, view->doc.hPos) << when;
        EXPECT_EQ(vPos, view->doc.vPos) << when;
        EXPECT_EQ(0, view->doc.layers.layers[0].visible) << when;
    };
    // MarkSaved makes this point the unmodified state that the IsModified checks compare against.
    view->doc.history.MarkSaved();
    // The step count at that point.
    const int steps = view->doc.history.GetCount();
    // The redraw counter is cleared before Hide all.
    view->redrawPending.exchange(0);
    // Hide all is sent.
    Command(ID_LAYER_HIDE_ALL);
    // Layer 1 is hidden.
    EXPECT_FALSE(view->doc.layers.layers[1].visible);
    // Layer 2 is hidden.
    EXPECT_FALSE(view->doc.layers.layers[2].visible);
    // The existing expectation message states the redraw.
    EXPECT_EQ(1, view->redrawPending.load()) << "the canvas shows the change";
    // The view is kept.
    expectViewKept("hidden all");
    // One step of the whole list, which marks the picture and undoes whole.
    EXPECT_EQ(view->doc.history.GetCount(), steps + 1);
    // The picture is modified.
    EXPECT_TRUE(view->IsModified());
    // Undo of Hide all.
    view->Undo();
    // Layer 1 is visible again.
    EXPECT_TRUE(view->doc.layers.layers[1].visible);
    // Layer 2 is visible again.
    EXPECT_TRUE(view->doc.layers.layers[2].visible);
    // Undo back to the saved point clears the modified state.
    EXPECT_FALSE(view->IsModified());
    // The view is kept.
    expectViewKept("undone");
    // Redo of Hide all.
    view->Redo();
    // Layer 1 is hidden again.
    EXPECT_FALSE(view->doc.layers.layers[1].visible);
    // Layer 2 is hidden again.
    EXPECT_FALSE(view->doc.layers.layers[2].visible);
    // The view is kept.
    expectViewKept("redone");
    // The counter is cleared before Show all.
    view->redrawPending.exchange(0);
    // Show all is sent.
    Command(ID_LAYER_SHOW_ALL);
    // Layer 2 is visible.
    EXPECT_TRUE(view->doc.layers.layers[2].visible);
    // Show all also requested one redraw.
    EXPECT_EQ(1, view->redrawPending.load());
    // Show all is a second step.
    EXPECT_EQ(view->doc.history.GetCount(), steps + 2);

    // Layer 2 is hidden directly, without a step.
    view->doc.layers.layers[2].visible = 0;
    // Merge visible of three layers, with the top one hidden, leaves two: the merged picture and
    // the hidden layer.
    Command(ID_LAYER_MERGE_VISIBLE);
    // The hidden layer stays.
    EXPECT_EQ(2u, view->doc.layers.layers.size()) << "the hidden layer stays";
    // Merge all takes every layer, hidden or not.
    Command(ID_LAYER_MERGE_ALL);
    // One layer remains.
    EXPECT_EQ(1u, view->doc.layers.layers.size());
    // The background is current.
    EXPECT_EQ(0, view->doc.layers.currentId);
}

// The states of the Layer menu's items are checked on the active view.
TEST_F(FrameCommandsTest, LayerMenuRowsOnTheActiveView)
{
    // With only the background.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The background current: the rows for upper layers are off (E1, E2), the others on (E0).
    for (UINT id : {UINT(ID_LAYER_DELETE_LAYER), UINT(ID_LAYER_TURN_LEFT), UINT(ID_LAYER_TURN_RIGHT), UINT(ID_LAYER_ADD_SHADOW), 33092u, 33035u})
        EXPECT_FALSE(Update(*frame, id).enabled) << id;
    // These items act on the background or the whole picture, so they are enabled with only a
    // background.
    for (UINT id : {UINT(ID_LAYER_DUPLICATE_LAYER), UINT(ID_LAYER_HIDE_ALL), UINT(ID_LAYER_MERGE_ALL), UINT(ID_IMAGE_RESIZE),
                    UINT(ID_IMAGE_ROTATE_LEFT), UINT(ID_LAYER_TRANSPARENT_BACKGROUND), UINT(ID_LAYER_OPEN_AS_LAYER)})
        EXPECT_TRUE(Update(*frame, id).enabled) << id;

    // A transparent background goes below: two layers, the old background above it.
    Command(ID_LAYER_TRANSPARENT_BACKGROUND);
    // There are now two layers.
    ASSERT_EQ(2u, view->doc.layers.layers.size());
    // The bottom layer has ownAlpha set.
    EXPECT_EQ(1, view->doc.layers.layers[0].ownAlpha);
    // The view records that the current layer changed.
    EXPECT_EQ(1, view->currentChanged);

    // The upper layer is made current.
    view->doc.layers.currentId = 1;
    // It is duplicated.
    Command(ID_LAYER_DUPLICATE_LAYER);
    // Three layers.
    EXPECT_EQ(3u, view->doc.layers.layers.size());
    // Delete is enabled now that an upper layer is current.
    EXPECT_TRUE(Update(*frame, ID_LAYER_DELETE_LAYER).enabled);
    // The duplicate is deleted.
    Command(ID_LAYER_DELETE_LAYER);
    // Two layers remain.
    EXPECT_EQ(2u, view->doc.layers.layers.size());

}

// "Convert text to image layer" follows the current layer's own kind, whichever way it became
// current: only an unlocked text or shape converts, as one step, and every project saved after
// the command reopens with the layers it had.
TEST_F(FrameCommandsTest, ConvertTakesOnlyTheCurrentTextOrShapeOnEveryRoute)
{
    // The view is set anew for each route, and the lambdas below read it through the reference
    // capture.
    CPicEditView* view = nullptr;
    // The layer list in the frame's layer pane.
    CKQLayerListView& panel = frame->layerBar.list;
    // The helper adds a text and reports success.
    const auto addText = [&] { return view->AddTextLayer(testsupport::ArialText(L"Convert", 40)) != FALSE; };
    // The helper adds a filled shape of 60 x 40.
    const auto addShape = [&] {
        ShapeSettings shape;
        // The shape is 60 wide.
        shape.width = 60;
        // And 40 high.
        shape.height = 40;
        // It is filled.
        shape.fillOn = 1;
        // Whether the shape was added.
        return view->AddShapeLayer(shape) != FALSE;
    };
    // The panel is sized to 260 x 420 and its cells rebuilt, then a click at the centre of the
    // cell with the given index is sent. It returns false if no cell has that index.
    const auto clickCell = [&](int id) {
        // The size keeps its position and z-order.
        panel.SetWindowPos(nullptr, 0, 0, 260, 420, SWP_NOMOVE | SWP_NOZORDER);
        // Rebuild the cells.
        frame->RefreshLayerList();
        // The cell for the id is looked for.
        for (const CKQLayerListView::Item& item : panel.items)
            if (item.index == id) {
                // The centre of its rect.
                const CPoint at = item.rect.CenterPoint();
                // The button-down message is sent.
                panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                // Followed by the button-up.
                panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                // The click was sent.
                return true;
            }
        // No cell had that id.
        return false;
    };
    // The text tool's sheet: a letter typed (its preview is a new text), then Cancel.
    const auto textSheetCancelled = [&] {
        // The sheet gets "A" and is then cancelled.
        g_actions = {[](HWND sheet) { TypeIntoTextSheet(sheet, L"A", IDCANCEL); }};
        // The layer count before the sheet.
        const size_t layers = view->doc.layers.layers.size();
        // The text tool opens its sheet.
        Command(ID_TOOL_TEXT_COMMAND);
        // The result is true only if the action was used and the layer count is back where it was.
        return g_actions.empty() && view->doc.layers.layers.size() == layers;
    };
    // Each route ends with the background current.
    const struct {
        // The route's name.
        const char* name;
        // When set, a shape is added before the route runs.
        bool shapeBelow;   // a shape above the background, current before the route
        // The route reports whether it worked.
        std::function<bool()> route;
    } routes[] = {
        {"a click on the background's cell", false, [&] { return addText() && clickCell(0); }},
        {"an Undo of an added text", false, [&] { return addText() && (view->Undo(), view->doc.layers.layers.size() == 1); }},
        {"a Delete of the text", false, [&] {
             // The comma operator sends the delete and then reports whether a single layer
             // remains.
             return addText() && (Command(ID_LAYER_DELETE_LAYER), view->doc.layers.layers.size() == 1);
         }},
        {"the text sheet's Cancel", false, textSheetCancelled},
        // The background current before the text tool: Cancel gives that back, not the layer
        // below the preview.
        {"the text sheet's Cancel over a shape", true, [&] { return clickCell(0) && textSheetCancelled(); }},
    };
    // Each route opens a new sample window.
    for (const auto& r : routes) {
        // The trace names the route.
        SCOPED_TRACE(r.name);
        // A new window for each route.
        view = OpenSample();
        // The opening worked.
        ASSERT_NE(nullptr, view);
        // A shape is added when the route asks for one.
        if (r.shapeBelow)
            ASSERT_TRUE(addShape());
        // The route itself is run.
        ASSERT_TRUE(r.route());
        // The layer count after the route.
        const size_t layers = view->doc.layers.layers.size();
        // Each route ends with the background current.
        ASSERT_EQ(0, view->doc.layers.currentId);
        // Convert is disabled.
        EXPECT_FALSE(Update(*frame, ID_LAYER_CONVERT_TEXT).enabled);
        // The step count before the command.
        const int steps = view->doc.history.GetCount();
        // The command is sent anyway and takes no step.
        Command(ID_LAYER_CONVERT_TEXT);
        // The count is unchanged.
        EXPECT_EQ(steps, view->doc.history.GetCount());
        // The layers are unchanged.
        ASSERT_EQ(layers, view->doc.layers.layers.size());
        // The bottom layer is still the background.
        EXPECT_EQ(LAYER_BACKGROUND, view->doc.layers.layers[0].type);
        // The shape above it is still a shape.
        if (r.shapeBelow)
            EXPECT_EQ(LAYER_SHAPE, view->doc.layers.layers[1].type);
        // Saved and opened again: the same layers.
        const std::wstring project = folder.At(L"Converted.kqd");
        // SaveProject must succeed.
        ASSERT_TRUE(view->doc.SaveProject(project.c_str()));
        // A separate document reads it back.
        CLayerDocument reopened;
        // The view rect is copied before loading.
        reopened.viewRect = view->doc.viewRect;
        // The project loads.
        ASSERT_TRUE(reopened.LoadProjectArchive(project.c_str()));
        // The same number of layers.
        ASSERT_EQ(layers, reopened.layers.layers.size());
        // Each layer's type must match.
        for (size_t i = 0; i < layers; ++i)
            EXPECT_EQ(view->doc.layers.layers[i].type, reopened.layers.layers[i].type) << i;
    }

    // A locked text stays a text; unlocked, it converts as one step that Undo takes back.
    ASSERT_TRUE(addText());
    // The added text is locked.
    view->doc.layers.GetCurrentLayer()->locked = 1;
    // Convert is disabled for a locked layer.
    EXPECT_FALSE(Update(*frame, ID_LAYER_CONVERT_TEXT).enabled);
    // The command has no effect.
    Command(ID_LAYER_CONVERT_TEXT);
    // It stays a text.
    EXPECT_EQ(LAYER_TEXT, view->doc.layers.GetCurrentLayer()->type);
    // The lock is removed.
    view->doc.layers.GetCurrentLayer()->locked = 0;
    // Convert is enabled.
    ASSERT_TRUE(Update(*frame, ID_LAYER_CONVERT_TEXT).enabled);
    // The saved point is set before the conversion.
    view->doc.history.MarkSaved();
    // The count before the conversion.
    const int steps = view->doc.history.GetCount();
    // The text is converted.
    Command(ID_LAYER_CONVERT_TEXT);
    // It becomes an image layer.
    EXPECT_EQ(LAYER_IMAGE, view->doc.layers.GetCurrentLayer()->type);
    // In one step.
    EXPECT_EQ(steps + 1, view->doc.history.GetCount());
    // The conversion modified the picture.
    EXPECT_TRUE(view->IsModified());
    // An image layer cannot be converted.
    EXPECT_FALSE(Update(*frame, ID_LAYER_CONVERT_TEXT).enabled);
    // Undo of the conversion.
    view->Undo();
    // The text is back.
    EXPECT_EQ(LAYER_TEXT, view->doc.layers.GetCurrentLayer()->type);
    // Undo to the saved point clears the modified state.
    EXPECT_FALSE(view->IsModified());
}

// The layer panel highlights the layer the commands act on, whichever way it became current: a
// tool that works on the background, the text tool's sheet; the sheet's Cancel gives back the
// layer the user had chosen, its OK leaves the new text current.
TEST_F(FrameCommandsTest, ThePanelHighlightsTheCurrentLayerAfterEveryTool)
{
    // The panel checked for the highlight.
    CKQLayerListView& panel = frame->layerBar.list;
    // The ids of the cells that carry the STATE_CURRENT bit.
    const auto highlighted = [&] {
        // The result starts empty.
        std::vector<int> ids;
        for (const CKQLayerListView::Item& item : panel.items)
            if (item.state & CKQLayerListView::STATE_CURRENT)
                ids.push_back(item.index);
        // The highlighted ids.
        return ids;
    };
    // This builds an action that types "B" into the sheet and presses the given button.
    const auto sheetTyped = [](UINT button) {
        return [button](HWND sheet) { TypeIntoTextSheet(sheet, L"B", button); };
    };
    // Each row is a tool command and how its sheet is answered.
    const struct {
        const char* name;
        // The command to send.
        UINT command;
        UINT sheetButton;   // 0: the command opens no sheet
        bool textKept;      // the sheet's text stays as a new layer, current
    } tools[] = {
        {"the shape tool", ID_TOOL_SHAPE, 0, false},
        {"the text tool, cancelled", ID_TOOL_TEXT_COMMAND, IDCANCEL, false},
        {"the text tool, accepted", ID_TOOL_TEXT_COMMAND, IDOK, true},
    };
    // Each tool opens a new sample window.
    for (const auto& t : tools) {
        // The trace names the tool.
        SCOPED_TRACE(t.name);
        // A new window for each tool.
        CPicEditView* view = OpenSample();
        // The opening worked.
        ASSERT_NE(nullptr, view);
        // The panel is given a size, so its cells have rects.
        panel.SetWindowPos(nullptr, 0, 0, 260, 420, SWP_NOMOVE | SWP_NOZORDER);
        // A text is added and becomes current.
        ASSERT_TRUE(view->AddTextLayer(testsupport::ArialText(L"Chosen", 40)));
        // The serial identifies the chosen text even when its id changes.
        const uint32_t chosen = view->doc.layers.GetCurrentLayer()->serial;
        // The panel updates later, so messages are pumped until cell 1 alone is highlighted.
        ASSERT_TRUE(PumpUntil([&] { return highlighted() == std::vector<int>{1}; }));
        // An action is queued only when the tool opens a sheet.
        if (t.sheetButton)
            g_actions = {sheetTyped(t.sheetButton)};
        // The tool's command is sent.
        Command(t.command);
        // The sheet was answered.
        EXPECT_TRUE(g_actions.empty());
        // Clearing the queue keeps a leftover action from answering a dialog in the next case.
        g_actions.clear();
        // The current layer after the tool.
        const CLayerInfo* current = view->doc.layers.GetCurrentLayer();
        // It exists.
        ASSERT_NE(nullptr, current);
        // An accepted sheet leaves a third layer, with id 2, current.
        if (t.textKept) {
            // Three layers.
            ASSERT_EQ(3u, view->doc.layers.layers.size());
            // The new text is current.
            EXPECT_EQ(2, current->id);
        } else if (t.sheetButton) {
            // A cancelled sheet leaves two layers.
            ASSERT_EQ(2u, view->doc.layers.layers.size());
            // The chosen text is current again.
            EXPECT_EQ(chosen, current->serial);
        } else {
            // The shape tool makes the background current.
            EXPECT_EQ(0, current->id);
        }
        // The list's recorded type matches the current layer's type.
        EXPECT_EQ(current->type, view->doc.layers.currentType);
        // The one id that should be highlighted.
        const std::vector<int> expected{current->id};
        // The panel catches up and highlights it.
        EXPECT_TRUE(PumpUntil([&] { return highlighted() == expected; }));
        // The picture is marked saved before the next case.
        view->doc.history.MarkSaved();
        // And not modified.
        view->modified = 0;
    }
}

// A project whose background has no name (the page maker saves its page so): the panel calls
// the background what the editor calls its own, and the project keeps its layers as they were.
TEST_F(FrameCommandsTest, AnUnnamedBackgroundIsCalledBackgroundInThePanel)
{
    // A sample with a text layer above it.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The text layer is the second layer.
    ASSERT_TRUE(view->AddTextLayer(testsupport::ArialText(L"Page", 40)));
    // The background's name is emptied.
    view->doc.layers.layers[0].name = L"";
    // The project path.
    const std::wstring project = folder.At(L"Page.kqd");
    // The project is saved with the unnamed background.
    ASSERT_TRUE(view->doc.SaveProject(project.c_str()));
    // The window is marked saved.
    view->doc.history.MarkSaved();
    // And not modified.
    view->modified = 0;
    // The project opens in a new window.
    ASSERT_TRUE(frame->OpenFileInEditor(project.c_str()));
    // Its view becomes the one checked below.
    view = CMainFrame::ActiveEditView();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // Two layers.
    ASSERT_EQ(2u, view->doc.layers.layers.size());
    // The background's name is still empty after loading.
    EXPECT_TRUE(view->doc.layers.layers[0].name.IsEmpty());
    // The panel whose names are read.
    CKQLayerListView& panel = frame->layerBar.list;
    // It is sized, so its cells are laid out.
    panel.SetWindowPos(nullptr, 0, 0, 260, 420, SWP_NOMOVE | SWP_NOZORDER);
    // Its cells are rebuilt.
    frame->RefreshLayerList();
    // A map from each cell's index to its name, one entry per layer.
    std::map<int, CStringW> names;
    for (const CKQLayerListView::Item& item : panel.items)
        names[item.index] = item.name;
    // There are two cells.
    ASSERT_EQ(2u, names.size());
    // The background's cell shows the translated "Background".
    EXPECT_STREQ(TranslateString(L"Background"), names[0].GetString());
    // The text's cell shows its own name.
    EXPECT_STREQ(view->doc.layers.layers[1].name.GetString(), names[1].GetString());
}

// The crop's copy can fail when another window holds the clipboard, and then the old clipboard
// picture must not be pasted.
TEST_F(FrameCommandsTest, CropLayerPastesOnlyWhatItCopied)
{
    // The crop works on an open picture.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // The added layer is current.
    ASSERT_TRUE(view->doc.AddImageFileLayer(SamplePicture().c_str()));
    // Another program holds the clipboard open: the copy fails, the old contents stay unpasted.
    ASSERT_TRUE(PutPictureOnClipboard(frame->m_hWnd, 20, 20));
    // A hidden 1 x 1 popup window to hold the clipboard.
    CWnd holder;
    // It is created.
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    // While the holder has the clipboard open, other windows cannot open it.
    ASSERT_TRUE(::OpenClipboard(holder.m_hWnd));
    // The single IDOK is for the box that reports the copy's failure.
    g_actions = {Press(IDOK)};   // the copy's failure is told
    // The crop fails to copy.
    Command(ID_LAYER_CROP);
    ::CloseClipboard();
    // The holder is destroyed.
    holder.DestroyWindow();
    // The 20 x 20 picture was not pasted, so there are still two layers.
    EXPECT_EQ(2u, view->doc.layers.layers.size());

    // With the clipboard free, the crop pastes.
    Command(ID_LAYER_CROP);
    // It adds a third layer.
    EXPECT_EQ(3u, view->doc.layers.layers.size());
    // The crop leaves the point tool chosen.
    EXPECT_EQ(static_cast<UINT>(ID_TOOL_POINT), static_cast<UINT>(frame->toolSettings.toolCommand));
}

} // namespace

// ---- status bar buttons ----

namespace {

// LoadMapi loads the FakeMapi library from the tests folder beside the binary folder, so the mail
// commands call that library's functions.
class FakeMailClient : public IMailClient {
public:
    // Each call loads the library afresh.
    HMODULE LoadMapi() override { return ::LoadLibraryW(library.c_str()); }
    // The path of that library.
    std::wstring library = BinDir() + L"\\..\\tests\\FakeMapi.dll";
};

// The fake mail library held for a test, and what it was last handed.
class MailFake {
public:
    // Members are built in their declared order, so m_client, and with it its library path, exists
    // before m_held loads the library. This extra load keeps the module mapped for the life of
    // MailFake, so its record of calls lasts through the loads and frees the code under test
    // makes.
    MailFake() : m_held(::LoadLibraryW(m_client.library.c_str())), m_previous(SetMailClient(&m_client))
    {
        // The lookup goes through void* to turn the FARPROC into the typed function pointer.
        if (m_held)
            m_last = reinterpret_cast<FakeMapiLastCallFn>(reinterpret_cast<void*>(::GetProcAddress(m_held, "FakeMapiLastCall")));
    }
    // The previous mail client is restored before this hold on the library is released.
    ~MailFake()
    {
        // The previous mail client is put back.
        SetMailClient(m_previous);
        // The library is freed only if it was loaded.
        if (m_held)
            ::FreeLibrary(m_held);
    }
    // Ready is true when the library loaded and exports FakeMapiLastCall.
    bool Ready() const { return m_last != nullptr; }
    // The number of mail calls the library has recorded so far.
    int Calls() const { return m_last()->calls; }
    // The first attached file's path, or an empty string when none was attached.
    std::string LastFile() const { return m_last()->files.empty() ? std::string() : m_last()->files[0].path; }

private:
    // The client set on the mail code for this test.
    FakeMailClient m_client;
    // The library handle held by this object.
    HMODULE m_held;
    // The client to restore.
    IMailClient* m_previous;
    // The function that returns the library's record.
    FakeMapiLastCallFn m_last = nullptr;
};

// The file's size, or 0 if its attributes cannot be read, for example when it is missing.
ULONGLONG FileSize(const std::wstring& path)
{
    // The attributes are zeroed first.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // A failure returns 0.
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The high part is shifted 32 bits; a high part of 1 with a low part of 5 gives 4294967301.
    return (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Each wchar_t is cut to a char, so an ASCII path comes out the same as the path the library
// reports.
std::string Narrow(const std::wstring& text)
{
    // The narrow string built from the wide one.
    return std::string(text.begin(), text.end());
}

} // namespace

// Email mails only the picture as saved on disk, saving it first when needed.
TEST_F(FrameCommandsTest, EmailSendsOnlyASavedPicture)
{
    // The mail library is held for the test.
    MailFake mail;
    // Its function was found.
    ASSERT_TRUE(mail.Ready());
    // A copy of the sample, so the save may rewrite it.
    const std::wstring copy = folder.At(L"lake.jpg");
    // The copy is made.
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), copy.c_str(), FALSE));
    // It is opened.
    ASSERT_TRUE(frame->OpenFileInEditor(copy.c_str()));
    // Its view.
    CPicEditView* view = CMainFrame::ActiveEditView();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // With askBeforeOverwrite off, the save in place raises no question.
    view->askBeforeOverwrite = 0;

    // Saved and unchanged: mailed as it is, without a dialog.
    int calls = mail.Calls();
    // Email from the status bar.
    Command(ID_STATUS_EMAIL);
    // The library was called once.
    EXPECT_EQ(++calls, mail.Calls());
    // With the copy's path.
    EXPECT_EQ(Narrow(copy), mail.LastFile());
    // No dialog came up.
    EXPECT_TRUE(g_captions.empty());

    // Changed: saved in place first, then mailed.
    // A file the save will rewrite: another size afterwards.
    ASSERT_TRUE(testsupport::TempFolder::Put(copy, std::string(10, 'x')));
    // The picture is marked changed.
    view->modified = 1;
    // The File menu's email goes the same way.
    Command(ID_FILE_EMAIL);
    // The library was called.
    EXPECT_EQ(++calls, mail.Calls());
    // The save cleared the modified state.
    EXPECT_FALSE(view->IsModified());
    // The file was rewritten, so it is larger than the 10 bytes put there.
    EXPECT_GT(FileSize(copy), 10u);

    // Untitled: the name is asked for under "Save"; a cancelled save mails nothing.
    view->filePath.Empty();
    // Modified and without a path.
    view->modified = 1;
    // Email is sent.
    Command(ID_STATUS_EMAIL);
    // One dialog came up.
    ASSERT_EQ(1u, g_captions.size());
    // It was titled "Save".
    EXPECT_EQ(L"Save", g_captions[0]);
    // Cancelled, so nothing was mailed.
    EXPECT_EQ(calls, mail.Calls());

    // A path for the save.
    const std::wstring named = folder.At(L"named.png");
    // The action chooses it.
    g_actions = {ChooseFile(named)};
    // Email is sent again.
    Command(ID_STATUS_EMAIL);
    // The library was called.
    EXPECT_EQ(++calls, mail.Calls());
    // The mailed file is the chosen path.
    EXPECT_EQ(Narrow(named), mail.LastFile());

    // Untitled and unchanged (a picture handed over by the studio): it has no file to mail, so
    // the name is asked for all the same; a cancelled save mails nothing.
    view->filePath.Empty();
    // Untitled and not modified.
    view->modified = 0;
    // The saved point is set.
    view->doc.history.MarkSaved();
    // The view reports itself unmodified.
    ASSERT_FALSE(view->IsModified());
    // Earlier captions are cleared.
    g_captions.clear();
    // Email from the File menu.
    Command(ID_FILE_EMAIL);
    // It asked for a name.
    ASSERT_EQ(1u, g_captions.size());
    // Under "Save".
    EXPECT_EQ(L"Save", g_captions[0]);
    // Cancelled, so nothing was mailed.
    EXPECT_EQ(calls, mail.Calls());
    // Another path.
    const std::wstring handed = folder.At(L"handed.png");
    // The action chooses it.
    g_actions = {ChooseFile(handed)};
    // Email is sent.
    Command(ID_STATUS_EMAIL);
    // The library was called.
    EXPECT_EQ(++calls, mail.Calls());
    // With that path.
    EXPECT_EQ(Narrow(handed), mail.LastFile());

    // A save that fails (the folder is gone) mails nothing either.
    view->filePath = folder.At(L"gone\\lake.jpg").c_str();
    // Modified with that path, so the save is attempted and fails.
    view->modified = 1;
    // Email is sent.
    Command(ID_STATUS_EMAIL);
    // The failed save mails nothing.
    EXPECT_EQ(calls, mail.Calls());
}

// The whole picture is copied at its own size, whatever the zoom or the current layer.
TEST_F(FrameCommandsTest, CopyFlattenedPutsTheWholePictureOnTheClipboard)
{
    // The copy works on an open picture.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // A 30 x 20 layer smaller than the picture.
    CZVImage small;
    // It is created.
    ASSERT_TRUE(small.Create(30, 20, 24));
    // It becomes the current layer.
    ASSERT_TRUE(view->doc.AddImageLayer(small, FALSE));
    // The background gives the expected size.
    const CZVImage& background = view->doc.layers.layers[0].displayed;
    // A zoom of 0.5 shows that the copy ignores the zoom.
    view->doc.zoom = 0.5f;

    // The status bar's copy.
    Command(ID_STATUS_CLIPBOARD);
    // No box came up.
    EXPECT_TRUE(g_texts.empty());
    // The size of the clipboard picture.
    const SIZE copied = ClipboardPictureSize();
    // It is as wide as the background, not as the small layer.
    EXPECT_EQ(static_cast<LONG>(background.GetWidth()), copied.cx);
    // And as high.
    EXPECT_EQ(static_cast<LONG>(background.GetHeight()), copied.cy);

    // Another window holds the clipboard: the user is told.
    ASSERT_TRUE(::OpenClipboard(view->m_hWnd));
    // The copy fails while the view holds the clipboard open.
    Command(ID_STATUS_CLIPBOARD);
    ::CloseClipboard();
    // One box came up.
    ASSERT_EQ(1u, g_texts.size());
    // It reported the clipboard failure.
    EXPECT_NE(std::wstring::npos, g_texts[0].find(L"Unable to set clipboard data"));
}

TEST_F(FrameCommandsTest, HistogramOfTheCurrentLayerAndTheZoomMenuAtThePane)
{
    // With no picture open, no histogram dialog comes up.
    Command(ID_STATUS_HISTOGRAM);   // no picture
    // No dialog.
    EXPECT_TRUE(g_captions.empty());
    // A sample with a small layer.
    CPicEditView* view = OpenSample();
    // The opening worked.
    ASSERT_NE(nullptr, view);
    // A 30 x 20 picture.
    CZVImage small;
    // It is created.
    ASSERT_TRUE(small.Create(30, 20, 24));
    // It becomes the current layer.
    ASSERT_TRUE(view->doc.AddImageLayer(small, FALSE));
    // The width the dialog showed.
    long shownWidth = 0;
    // The dialog's MFC object is reached through its handle. dynamic_cast checks that it is the
    // histogram dialog before its picture is read, and then the dialog is cancelled.
    g_actions = {[&shownWidth](HWND dialog) {
        if (auto* histogram = dynamic_cast<CDlgHistogram*>(CWnd::FromHandlePermanent(dialog)))
            shownWidth = static_cast<long>(histogram->m_image.GetWidth());
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }};
    // The histogram is opened.
    Command(ID_STATUS_HISTOGRAM);
    // One dialog came up.
    EXPECT_EQ(1u, g_captions.size());
    // The histogram took the current 30-pixel-wide layer, not the background.
    EXPECT_EQ(30, shownWidth);

    // The zoom pane opens the zoom menu at its top-left corner.
    ASSERT_NE(nullptr, frame->zoom.pane);
    // The pane's top-left corner in the status bar's client coordinates.
    CPoint corner = frame->zoom.pane->GetRect().TopLeft();
    // Turned into screen coordinates, to compare with the menu's window rect.
    frame->statusBar.ClientToScreen(&corner);
    // The zoom command from the pane.
    Command(ID_STATUS_ZOOM);
    // The menu that is open now.
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
    // A menu is open.
    ASSERT_NE(nullptr, menu);
    // The menu has 14 items.
    EXPECT_EQ(14, menu->GetMenuItemCount());
    EXPECT_EQ(33189u, menu->GetMenuItemID(0));
    // The menu's screen rect.
    CRect placed;
    menu->GetWindowRect(&placed);
    // The menu's left edge is at the pane's corner.
    EXPECT_EQ(corner.x, placed.left);
    // The menu is closed.
    menu->CloseMenu();
    // Its destruction is handled before TearDown.
    PumpPending();
}

TEST_F(FrameCommandsTest, PrintLaysThePhotosOutAsTheDialogChose)
{
    // The page is kept in memory, 2480 x 3508 pixels, for the pixel checks below.
    appframe::MemoryPrinterService printer(2480, 3508, 300);   // A4 at 300 dpi
    // The previous printer service is kept, to restore at the end.
    appframe::PrinterService* before = appframe::SetPrinterService(&printer);
    // A 40 x 30 picture to print.
    ASSERT_TRUE(PutPictureOnClipboard(frame->m_hWnd, 40, 30));
    // It is opened from the clipboard.
    Command(ID_FILE_FROM_CLIPBOARD);
    // A picture is open.
    ASSERT_NE(nullptr, CMainFrame::ActiveEditView());

    // Two photos of 4 x 6 inches, 0.1 inch apart from the top left corner.
    g_actions = {[](HWND dialog) {
        ::SendDlgItemMessageW(dialog, IDC_KQ_PHOTO_SIZE, CB_SETCURSEL, 13, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_KQ_PHOTO_SIZE, CBN_SELCHANGE),
                       LPARAM(::GetDlgItem(dialog, IDC_KQ_PHOTO_SIZE)));
        ::SetDlgItemTextW(dialog, IDC_KQ_COUNT, L"2");
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }};
    // The print command.
    Command(ID_STATUS_PRINT);
    // One dialog came up.
    ASSERT_EQ(1u, g_captions.size());
    // It was titled "Print".
    EXPECT_EQ(L"Print", g_captions[0]);
    // The call log contains EndDoc, so the job ran to its end.
    EXPECT_NE(std::wstring::npos, printer.calls.find(L"EndDoc"));
    // The page has pixels.
    ASSERT_NE(nullptr, printer.PageBits());
    // A pixel is white when all three bytes are 255. Rows are PageStride bytes apart, and pixels
    // are 3 bytes each.
    auto white = [&printer](int x, int y) {
        // The offset of the pixel on the page.
        const BYTE* p = printer.PageBits() + size_t(y) * size_t(printer.PageStride()) + size_t(x) * 3;
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    };
    // At 300 dpi a 4 x 6 inch photo is 1200 x 1800 pixels and 0.1 inch is 30 pixels. The checks
    // take the first photo to cover x 0 to 1199, the gap x 1200 to 1229, and the second photo to
    // start at x 1230.
    EXPECT_FALSE(white(600, 900));           // the first photo, 1200 x 1800
    // The point 1830 lies 600 pixels into the second photo.
    EXPECT_FALSE(white(1230 + 600, 900));    // the second beside it
    // The point 1215 is in the middle of the 30-pixel gap.
    EXPECT_TRUE(white(1215, 900));           // the gap between them
    // The point y = 1900 lies below the photos' 1800 rows.
    EXPECT_TRUE(white(600, 1900));           // nothing below
    // The previous printer service is restored.
    appframe::SetPrinterService(before);
}
