// The editor frame in a real window: what it creates, its tool tips and status texts, the view
// lookups, opening files, the clipboard test, its panes, closing by opener and children, and a
// language and skin switch reaching every mode frame open beside it.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cwchar>
#include <deque>
#include <iterator>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "CanvasDialogsIds.h"
#include "CanvasPaints.h"
#include "ClipboardPicture.h"
#include "DlgFrameMain.h"
#include "DlgEditorShape.h"
#include "EditorAppTestSupport.h"
#include "EditorRules.h"
#include "KQLayerListView.h"
#include "KQPicListView.h"
#include "LangTable.h"
#include "LayerGeometry.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "PictureReadAhead.h"
#include "ToolHost.h"
#include "MainFrameIds.h"
#include "MainFrameCombine.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFramePage.h"
#include "MainFrameSplit.h"
#include "MainFrameStartPage.h"
#include "ModalStep.h"
#include "ModeTestSupport.h"
#include "PicEditView.h"
#include "ProgramDriver.h"
#include "ShopToolbarColorPicker.h"
#include "StartupTables.h"
#include "TestSupport.h"
#include "ToolOptionsIds.h"
#include "WordArtText.h"
#include "ToolPaletteIds.h"
#include "QueuedBoxAnswers.h"
#include "SamePicturePixels.h"
#include "WindowTestApp.h"
#include "WindowOrder.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;
using testsupport::TempFolder;

class CFrameTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CFrameTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CFrameTestApp theApp;

// ---- message boxes answered from a timer ----

using testsupport::AnswerBoxes;
using testsupport::g_answers;
using testsupport::g_boxTexts;

std::wstring SamplePicture()
{
    return BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
}

std::wstring Title(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return std::wstring(text);
}

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_boxTexts.clear();
        m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        theApp.m_pEditorFrame = frame;
        theApp.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        // Unsaved test pictures go without a question; so do the mode frames a test opened
        // beside the editor.
        testsupport::CloseEditorAndStartPage(theApp);
        testsupport::CloseModeFrames(theApp);
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            ++quits;
    }
    // The idle pass, as the message loop runs it: the title and the bars follow the picture in front.
    void IdlePass()
    {
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    bool StandardButtonEnabled(UINT id) const
    {
        return !(frame->standardBar.GetButtonStyle(frame->standardBar.CommandToIndex(id)) & TBBS_DISABLED);
    }
    int ChildCount() const
    {
        int count = 0;
        for (HWND at = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); at; at = ::GetWindow(at, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at)))
                ++count;
        return count;
    }
    CChildFrame* Open(const std::wstring& path)
    {
        if (!frame->OpenFileInEditor(path.c_str()))
            return nullptr;
        return DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
    }

    CMainFrame* frame = nullptr;
    TempFolder folder;
    int quits = 0;
    UINT_PTR m_timer = 0;   // the box answerer's
};

TEST_F(MainFrameTest, CreatesItsBarsPanesAndStatusBar)
{
    const struct {
        UINT id;
        CWnd* bar;
    } bars[] = {{AFX_IDW_MENUBAR, &frame->menuBar},         {AFX_IDW_TOOLBAR, &frame->standardBar},
                {ID_TOOL_PALETTE_BAR, &frame->toolPalette}, {AFX_IDW_STATUS_BAR, &frame->statusBar},
                {ID_LAYER_BAR, &frame->layerBar},           {ID_MAIN_BAR, &frame->mainBar},
                {ID_FILTER_BAR, &frame->filterBar},         {ID_MATERIAL_BAR, &frame->materialBar},
                {ID_FRAME_BAR, &frame->frameBar},           {ID_CONTEXT_BAR, &frame->contextBar}};
    for (const auto& b : bars) {
        ASSERT_TRUE(::IsWindow(b.bar->m_hWnd)) << b.id;
        EXPECT_EQ(static_cast<int>(b.id), ::GetDlgCtrlID(b.bar->m_hWnd)) << b.id;
    }
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));   // the menu bar shows the menu
    EXPECT_EQ(8, frame->menuBar.GetCount());
    EXPECT_EQ(L"Editor", Title(frame));
    // Sides: the palette at the left, the panes at the right, the layers below the pictures.
    CRect client, palette, main, layers, tools;
    frame->GetClientRect(&client);
    frame->toolPalette.GetWindowRect(&palette);
    frame->mainBar.GetParentTabbedBar()->GetWindowRect(&main);
    frame->layerBar.GetWindowRect(&layers);
    frame->standardBar.GetWindowRect(&tools);
    frame->ScreenToClient(&palette);
    frame->ScreenToClient(&main);
    frame->ScreenToClient(&layers);
    frame->ScreenToClient(&tools);
    EXPECT_EQ(client.left, palette.left);
    EXPECT_EQ(client.right, main.right);
    EXPECT_LT(tools.bottom, layers.top);
    EXPECT_GT(layers.top, client.Height() / 2);
    // The four function panes are tabs of one group, "Basic" in front; the context bar is hidden.
    CBCGPTabbedControlBar* tabs = frame->mainBar.GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(4, tabs->GetTabsNum());
    EXPECT_EQ(tabs, frame->frameBar.GetParentTabbedBar());
    EXPECT_EQ(L"Basic", Title(tabs));
    EXPECT_FALSE(frame->contextBar.IsWindowVisible());
    EXPECT_EQ(static_cast<UINT>(ID_TOOL_POINT), static_cast<UINT>(frame->toolSettings.toolCommand));
    EXPECT_EQ(frame, GetEditorHost());

    const struct {
        UINT id;
        const wchar_t* text;
    } panes[] = {{ID_STATUS_READY, L"Ready"}, {ID_STATUS_INFO, L""}, {ID_STATUS_POSITION, L""},
                 {ID_STATUS_RECT, L""},       {ID_STATUS_GRID, L"Grid"}, {ID_STATUS_HISTOGRAM, L"Histogram"},
                 {ID_STATUS_CLIPBOARD, L"Copy to clipboard"}, {ID_STATUS_EMAIL, L"Email"},
                 {ID_STATUS_PRINT, L"Print"}, {ID_STATUS_ZOOM, L"100%"}};
    for (const auto& p : panes) {
        CBCGPBaseRibbonElement* element = frame->statusBar.FindElement(p.id);
        ASSERT_NE(nullptr, element) << p.id;
        EXPECT_EQ(std::wstring(p.text), std::wstring(element->GetText())) << p.id;
    }
    for (UINT id : {ID_STATUS_GRID, ID_STATUS_HISTOGRAM, ID_STATUS_CLIPBOARD, ID_STATUS_EMAIL, ID_STATUS_PRINT, ID_STATUS_ZOOM}) {
        auto* pane = DYNAMIC_DOWNCAST(CBCGPRibbonStatusBarPane, frame->statusBar.FindElement(id));
        ASSERT_NE(nullptr, pane) << id;
        EXPECT_NE(nullptr, pane->GetIcon()) << id;
    }
    ASSERT_NE(nullptr, frame->zoom.slider);
    EXPECT_EQ(frame->zoom.slider, frame->statusBar.FindElement(ID_STATUS_ZOOM_SLIDER));
    EXPECT_EQ(0, frame->zoom.slider->GetRangeMin());
    EXPECT_EQ(320, frame->zoom.slider->GetRangeMax());
    EXPECT_EQ(10, frame->zoom.slider->GetPos());
    EXPECT_EQ(frame->zoom.pane, frame->statusBar.FindElement(ID_STATUS_ZOOM));
}

TEST_F(MainFrameTest, ToolTipsNameTheToolsAndLeaveOtherButtons)
{
    const struct {
        UINT id;
        const wchar_t* given;
        const wchar_t* expected;
    } cases[] = {{ID_TOOL_POINT, L"x", L"Point"},
                 {ID_TOOL_SELECT_RECT, L"x", L"Select Tool: Rect\nLong press,tool more..."},
                 {32946, L"x", L"Lighten\nLong press,tool more..."},
                 {32901, L"x", L"Save the active image"},
                 {33219, L"x", L"Print"},
                 {40000, L"as given", L"as given"}};
    for (const auto& c : cases) {
        CBCGPToolbarButton button(c.id, -1);
        CString text = c.given;
        EXPECT_TRUE(frame->GetToolbarButtonToolTipText(&button, text));
        EXPECT_EQ(std::wstring(c.expected), std::wstring(text)) << c.id;
    }
}

TEST_F(MainFrameTest, StatusTextsAndLayerListWithoutTheirWindows)
{
    frame->SetStatusText(ID_STATUS_POSITION, L"X:Y=12:34");
    EXPECT_EQ(std::wstring(L"X:Y=12:34"), std::wstring(frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText()));
    // An id without an element only repaints.
    frame->SetStatusText(12345, L"nowhere");
    EXPECT_EQ(nullptr, frame->statusBar.FindElement(12345));

    // Before the layer pane exists the refresh goes nowhere.
    CMainFrame unmade;
    unmade.RefreshLayerList();
    EXPECT_EQ(nullptr, unmade.layerBar.list.m_hWnd);
}

TEST_F(MainFrameTest, ActiveViewOnlyFromTheMainWindowsPictureChild)
{
    EXPECT_EQ(nullptr, CMainFrame::ActiveEditView());   // no child
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(&child->view, CMainFrame::ActiveEditView());

    theApp.m_pMainWnd = nullptr;
    EXPECT_EQ(nullptr, CMainFrame::ActiveEditView());
    CFrameWnd other;
    ASSERT_TRUE(other.Create(nullptr, L"other"));
    theApp.m_pMainWnd = &other;
    EXPECT_EQ(nullptr, CMainFrame::ActiveEditView());
    other.DestroyWindow();
    theApp.m_pMainWnd = frame;

    // A child whose view window is gone.
    child->view.DestroyWindow();
    EXPECT_EQ(nullptr, CMainFrame::ActiveEditView());
}

TEST_F(MainFrameTest, SharedDialogsFindTheEditorsActivePicture)
{
    CToolHost host;
    Open(SamplePicture());
    CChildFrame* child = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
    ASSERT_NE(nullptr, child);
    ASSERT_TRUE(FindToolHost(host, frame));
    EXPECT_EQ(host.kind, ToolHostKind::Editor);
    EXPECT_EQ(host.view, &child->view);
}

// The frame dialog in the editor: the active picture's current layer takes the frame of our
// data folder, lowered on the first render to the picture's width (640 / 800), and keeps it on OK.
// A number box left empty is said in the user's language when OK reads it.
TEST_F(MainFrameTest, AnEmptiedNumberBoxIsSaidInTheUsersLanguage)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    child->view.DuplicateLayerImage();
    ASSERT_GT(child->view.doc.layers.currentId, 0);
    const std::wstring languages = std::wstring(CZVUILibApp::GetLanguageFolder().GetString());
    ASSERT_TRUE(LoadLanguageFile((languages + L"Simplified Chinese.txt").c_str()));
    g_boxTexts.clear();
    bool stayed = false;
    // Boxes are answered only once the step holds the dialog, which the answerer would take for one.
    ::KillTimer(nullptr, m_timer);
    m_timer = 0;
    {
        testsupport::ModalStep step([&](HWND dialog) {
            if (!::GetDlgItem(dialog, IDC_ROTATE_ANGLE))
                return false;
            ::SetDlgItemTextW(dialog, IDC_ROTATE_ANGLE, L"");
            m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
            // The box that OK brings is answered from inside its own loop; the dialog stays.
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(dialog, IDOK)));
            stayed = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        frame->SendMessage(WM_COMMAND, ID_LAYER_ROTATE_DIALOG);
        EXPECT_TRUE(step.Done());
    }
    LoadCurrentLanguage();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"\u8bf7\u8f93\u5165\u6574\u6570")) << g_boxTexts[0];
    EXPECT_EQ(std::wstring::npos, g_boxTexts[0].find(L"Enter a whole number")) << g_boxTexts[0];
}

TEST_F(MainFrameTest, TheFrameDialogFramesTheActivePicturesCurrentLayer)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CZVImage original, frameFile;
    original.Copy(child->view.doc.layers.GetCurrentLayer()->source);
    const std::wstring corners = BinDir() + L"\\Data\\Frame\\Frame\\Corners.png";
    ASSERT_TRUE(frameFile.LoadFile(corners.c_str()));
    CZVImage expected(original);
    ASSERT_TRUE(FramePicture(expected, frameFile, 640 * 100 / int(frameFile.GetWidth()), FRAME_CORNERS));
    CDlgFrameMain dialog;
    dialog.m_strFramePath = corners.c_str();
    dialog.m_nFrameMask = FRAME_BIT_CORNERS;
    dialog.m_nFrameType = FrameTypeFromMask(FRAME_BIT_CORNERS);
    // OK as soon as the dialog is up: it waits for the render and keeps it.
    g_answers.push_back(IDOK);
    EXPECT_EQ(IDOK, dialog.DoModal());
    const CZVImage& framed = child->view.doc.layers.GetCurrentLayer()->displayed;
    ASSERT_EQ(framed.GetWidth(), expected.GetWidth());
    ASSERT_EQ(framed.GetHeight(), expected.GetHeight());
    int differing = 0, framedPixels = 0;
    for (long y = 0; y < long(framed.GetHeight()); ++y)
        for (long x = 0; x < long(framed.GetWidth()); ++x) {
            const RGBQUAD a = framed.GetPixelColor(x, y, false), b = expected.GetPixelColor(x, y, false);
            const RGBQUAD o = original.GetPixelColor(x, y, false);
            differing += a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue;
            framedPixels += a.rgbRed != o.rgbRed || a.rgbGreen != o.rgbGreen || a.rgbBlue != o.rgbBlue;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(framedPixels, 1000);   // the corners and the rule
}

// What the editor's window and bars show while a picture opens: the texts its windows are given,
// and at each show of the new picture's window the Undo and Delete buttons.
struct OpenWatch {
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && watched && (call->hwnd == watched->m_hWnd || ::IsChild(watched->m_hWnd, call->hwnd))) {
            if (call->message == WM_SETTEXT && call->lParam)
                texts.push_back(reinterpret_cast<const wchar_t*>(call->lParam));
            auto* shown = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(call->hwnd));
            if (call->message == WM_SHOWWINDOW && call->wParam && shown && shown != before[0] && shown != before[1]) {
                CString title;
                shown->GetWindowText(title);
                texts.push_back(title.GetString());
                CBCGPToolBar& bar = watched->standardBar;
                undoOn = !(bar.GetButtonStyle(bar.CommandToIndex(ID_EDIT_UNDO_STEP)) & TBBS_DISABLED);
                deleteOn = !(bar.GetButtonStyle(bar.CommandToIndex(ID_EDIT_DELETE)) & TBBS_DISABLED);
                ++shows;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline CMainFrame* watched = nullptr;
    static inline CChildFrame* before[2] = {};
    static inline std::vector<std::wstring> texts;
    static inline bool undoOn = true, deleteOn = true;
    static inline int shows = 0;   // of the new picture's window; the last one counts
};

// A picture or project opened beside another shows its own window in front from the first paint,
// in the loading state while it is read: never the picture before, nor an empty canvas.
TEST_F(MainFrameTest, AFileOpenedBesideAnotherShowsItsLoadingStateUntilItIsIn)
{
    CChildFrame* first = Open(SamplePicture());
    ASSERT_NE(nullptr, first);
    const std::wstring project = folder.At(L"beside.kqd");
    ASSERT_TRUE(first->view.doc.SaveProject(project.c_str()));
    for (const std::wstring& path : {SamplePicture(), project}) {
        SCOPED_TRACE(testing::PrintToString(path));
        PumpPending();
        CMDIChildWnd* before = frame->MDIGetActive();
        testsupport::CanvasPaints paints;
        ASSERT_TRUE(frame->OpenFileInEditor(path.c_str()));
        auto* opened = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
        ASSERT_NE(nullptr, opened);
        ASSERT_NE(before, opened);
        const HWND view = opened->view.m_hWnd;
        PumpUntil([&] { return paints.PicturePainted(view); });
        PumpPending();
        const std::string fault = paints.FaultBeforePicture(view);
        EXPECT_TRUE(fault.empty()) << fault;
        EXPECT_EQ(CLayeredViewWnd::Shown::Picture, opened->view.WhatPaintShows());
    }

    // Several files: the first file's window shows its loading state before the wait for the
    // first picture read ahead, not the picture before until that one is in.
    PumpPending();
    CMDIChildWnd* before = frame->MDIGetActive();
    std::vector<HWND> views;
    for (HWND at = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); at; at = ::GetWindow(at, GW_HWNDNEXT))
        if (auto* child = DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at)))
            views.push_back(child->view.m_hWnd);
    testsupport::CanvasPaints paints;
    static testsupport::CanvasPaints* s_paints;
    static std::vector<testsupport::CanvasPaints::Paint> s_atFirstTake;
    static bool s_taken;
    s_paints = &paints;
    s_atFirstTake.clear();
    s_taken = false;
    CPictureReadAhead::takeWatch = [] {
        if (!s_taken)
            s_atFirstTake = s_paints->paints;
        s_taken = true;
    };
    frame->OpenFilesInEditor({CString(SamplePicture().c_str()), CString(SamplePicture().c_str())});
    CPictureReadAhead::takeWatch = nullptr;
    auto* opened = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
    ASSERT_NE(nullptr, opened);
    ASSERT_NE(before, opened);
    const bool loadingShown = std::any_of(s_atFirstTake.begin(), s_atFirstTake.end(), [&](const testsupport::CanvasPaints::Paint& p) {
        return p.shown == CLayeredViewWnd::Shown::Loading && std::find(views.begin(), views.end(), p.view) == views.end();
    });
    EXPECT_TRUE(loadingShown) << s_atFirstTake.size() << " paints before the first picture was awaited, none of a new window loading";
}

// A picture handed over that cannot be read (the browser's Edit on a damaged file) leaves the
// editor empty, and its title names no file: the one that failed is not open.
TEST_F(MainFrameTest, APictureThatCannotBeReadLeavesItsNameOutOfTheTitle)
{
    const std::wstring broken = folder.At(L"damaged.jpg");
    ASSERT_TRUE(TempFolder::Put(broken, "\xFF\xD8\xFF not a picture"));
    const std::wstring empty = Title(frame);
    g_answers = {IDOK};
    EXPECT_FALSE(frame->OpenFileInEditor(broken.c_str()));
    PumpUntil([this] { return ChildCount() == 0 && !g_boxTexts.empty(); }, 3000);
    EXPECT_EQ(0, ChildCount());
    EXPECT_EQ(std::wstring::npos, Title(frame).find(L"damaged")) << testing::PrintToString(Title(frame));
    EXPECT_EQ(empty, Title(frame));
}

TEST_F(MainFrameTest, OpensPicturesAndProjectsAndReportsDamagedFiles)
{
    CChildFrame* picture = Open(SamplePicture());
    ASSERT_NE(nullptr, picture);
    EXPECT_TRUE(picture->IsWindowVisible());
    EXPECT_EQ(L"Lakeside.jpg", Title(picture));
    EXPECT_EQ(1, picture->view.askBeforeOverwrite);
    EXPECT_EQ(1u, picture->view.doc.layers.layers.size());

    // A project named in capitals is still a project: its two layers come back.
    ASSERT_TRUE(picture->view.doc.AddImageFileLayer(SamplePicture().c_str()));
    const std::wstring project = folder.At(L"Two.KQD");
    ASSERT_TRUE(picture->view.doc.SaveProject(project.c_str()));
    CChildFrame* reopened = Open(project);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(2u, reopened->view.doc.layers.layers.size());
    EXPECT_EQ(2, ChildCount());

    const std::wstring broken = folder.At(L"broken.jpg");
    {
        const char bytes[] = "\xFF\xD8\xFF not a picture";
        HANDLE file = ::CreateFileW(broken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        ::WriteFile(file, bytes, sizeof bytes - 1, &written, nullptr);
        ::CloseHandle(file);
    }
    g_answers = {IDOK};
    EXPECT_FALSE(frame->OpenFileInEditor(broken.c_str()));
    PumpUntil([this] { return ChildCount() == 2; }, 3000);
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"Fail to load !"));
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"broken.jpg")) << "the box names the file that failed";
    EXPECT_EQ(2, ChildCount());   // the empty child is gone
    EXPECT_EQ(reopened, frame->MDIGetActive()) << "the picture in front before comes back";

    // In Chinese, the next picture's window is named before it shows, and while the picture is
    // read (no idle pass runs) the title and the bars show it as it is, empty: nothing to undo
    // or delete, where the picture in front before had both.
    const std::wstring languages = std::wstring(CZVUILibApp::GetLanguageFolder().GetString());
    ASSERT_TRUE(LoadLanguageFile((languages + L"Simplified Chinese.txt").c_str()));
    theApp.m_pMainWnd = frame;
    reopened->view.doc.layers.currentId = 1;
    reopened->view.FlipLayerHorizontal();
    IdlePass();
    ASSERT_TRUE(StandardButtonEnabled(ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(StandardButtonEnabled(ID_EDIT_DELETE));
    OpenWatch::watched = frame;
    OpenWatch::before[0] = picture;
    OpenWatch::before[1] = reopened;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, OpenWatch::Hook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    const bool opened = frame->OpenFileInEditor(SamplePicture().c_str());
    ::UnhookWindowsHookEx(hook);
    OpenWatch::watched = nullptr;
    LoadCurrentLanguage();
    ASSERT_TRUE(opened);
    EXPECT_GT(OpenWatch::shows, 0);
    EXPECT_FALSE(OpenWatch::undoOn);
    EXPECT_FALSE(OpenWatch::deleteOn);
    for (const std::wstring& text : OpenWatch::texts) {
        EXPECT_EQ(std::wstring::npos, text.find(L"Untitled")) << testing::PrintToString(text);
        EXPECT_EQ(std::wstring::npos, text.find(TranslateString(L"Untitled"))) << testing::PrintToString(text);
    }
    EXPECT_EQ(3, ChildCount());

    // The editor opens into itself whichever frame is the main window, none included.
    theApp.m_pMainWnd = nullptr;
    EXPECT_TRUE(frame->OpenFileInEditor(SamplePicture().c_str()));
    EXPECT_EQ(4, ChildCount());
}

TEST_F(MainFrameTest, ClipboardPictureFormats)
{
    const UINT zvimage = ::RegisterClipboardFormatW(L"RCF_ZVIMAGE");
    const UINT formats[] = {0, CF_DIB, CF_ENHMETAFILE, zvimage, CF_UNICODETEXT};
    for (UINT format : formats) {
        ASSERT_TRUE(::OpenClipboard(frame->m_hWnd));
        ::EmptyClipboard();
        if (format) {
            HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, 64);
            if (format == CF_ENHMETAFILE) {
                ::GlobalFree(data);
                HDC dc = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
                ::SetClipboardData(format, ::CloseEnhMetaFile(dc));
            } else {
                ::SetClipboardData(format, data);
            }
        }
        ::CloseClipboard();
        const bool picture = format == CF_DIB || format == CF_ENHMETAFILE || format == zvimage;
        EXPECT_EQ(picture, CMainFrame::IsClipboardImageAvailable()) << format;
        // Held open by another owner, the answer stays the same.
        ASSERT_TRUE(::OpenClipboard(nullptr));
        EXPECT_EQ(picture, CMainFrame::IsClipboardImageAvailable()) << format;
        ::CloseClipboard();
    }
}

TEST_F(MainFrameTest, MaterialPaneStartsOnTextAndKeepsItsLayoutWhileMinimised)
{
    CFuncMaterialBar& pane = frame->materialBar;
    CMaterialView& material = pane.view;
    ASSERT_EQ(kMaterialCategoryCount, material.combo.GetCount());
    EXPECT_EQ(kDefaultMaterialCategory, material.combo.GetCurSel());
    CString entry;
    material.combo.GetLBText(9, entry);
    EXPECT_EQ(L"Vegetable", std::wstring(entry));
    EXPECT_GT(material.comboHeight, 0);

    CBCGPTabbedControlBar* tabs = pane.GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs);
    tabs->SetActiveTab(tabs->FindTab(&pane));
    PumpPending();
    // The view fills the pane; the list fills the view below the box.
    const auto place = [&pane, &material] {
        CRect view, list;
        material.GetWindowRect(&view);
        pane.ScreenToClient(&view);
        material.list.GetWindowRect(&list);
        material.ScreenToClient(&list);
        return std::make_pair(view, list);
    };
    const auto before = place();
    CRect client;
    pane.GetClientRect(&client);
    EXPECT_TRUE(before.first == client);
    EXPECT_EQ(material.comboHeight, before.second.top);
    EXPECT_EQ(client.Width(), before.second.Width());
    EXPECT_EQ(client.Height() - material.comboHeight, before.second.Height());
    // The category list opens with room for its entries.
    CRect dropped;
    material.combo.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const int itemHeight = static_cast<int>(material.combo.SendMessage(CB_GETITEMHEIGHT, 0));
    EXPECT_GT(itemHeight, 0);
    EXPECT_GE(dropped.Height(), material.comboHeight + 5 * itemHeight);
    frame->ShowWindow(SW_MINIMIZE);
    PumpPending();
    pane.SetWindowPos(nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pane.AdjustLayout();
    material.SetWindowPos(nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    material.Layout();
    EXPECT_TRUE(before.second == place().second);
}

// What stays after the editor's close box, by opener and the answer to an unsaved picture.
TEST_F(MainFrameTest, CloseByOpenerAndUnsavedPictures)
{
    enum Kind { None, Saved, Modified };
    const struct {
        int opener;
        Kind child;
        int answer;
        bool startPage;
        bool editorStays;
        bool quits;
        bool pageShown;
        bool splitterWaits = false;   // a splitter handed the editor its picture and waits for it
    } cases[] = {
        {kStartPageToEditor, None, 0, true, false, false, true},
        {kStartPageToEditor, None, 0, true, false, false, true, true},
        {kStartPageToEditor, Saved, 0, true, false, false, true},
        {kStartPageToEditor, Modified, IDNO, true, false, false, true},
        {kStartPageToEditor, Modified, IDCANCEL, true, true, false, false},
        {kStartPageToEditor, None, 0, false, false, false, false},
        {kCommandLineToEditor, None, 0, true, false, true, false},
        {kCommandLineToEditor, Modified, IDCANCEL, true, true, false, false},
        {kCommandLineToEditor, Modified, IDNO, false, false, true, false},
        {kEffectToEditor, Modified, IDCANCEL, true, true, false, false},
        {kPageToEditor, Modified, IDNO, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opener " << c.opener << " child " << c.child << " answer " << c.answer);
        if (!theApp.m_pEditorFrame) {
            frame = new CMainFrame;
            ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
            theApp.m_pEditorFrame = frame;
            frame->ShowWindow(SW_SHOW);
        }
        theApp.m_pMainWnd = frame;
        frame->openerCode = c.opener;
        if (c.startPage && !theApp.m_pStartPage) {
            ASSERT_TRUE(theApp.CreateStartPage());
            theApp.m_pStartPage->ShowStartPage(SW_HIDE);
            theApp.m_pMainWnd = frame;
        }
        if (c.child != None) {
            CChildFrame* child = Open(SamplePicture());
            ASSERT_NE(nullptr, child);
            if (c.child == Modified)
                child->view.modified = 1;
        }
        CMainFrameSplit* splitter = nullptr;
        if (c.splitterWaits) {
            theApp.ShowSplitFrame();
            splitter = theApp.m_pSplitFrame;
            ASSERT_NE(nullptr, splitter);
            CZVImage picture;
            ASSERT_TRUE(picture.Load(SamplePicture().c_str()));
            ASSERT_TRUE(splitter->SetImage(picture));
            ASSERT_TRUE(splitter->HandPictureTo(ModeKind::Editor));
            ASSERT_FALSE(splitter->IsWindowVisible());
            EXPECT_EQ(kSplitToEditor, frame->giverCode);
        }
        g_answers.clear();
        if (c.answer)
            g_answers.push_back(c.answer);
        g_boxTexts.clear();
        HWND editor = frame->m_hWnd;
        frame->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(c.child == Modified ? 1u : 0u, g_boxTexts.size());
        EXPECT_EQ(c.editorStays, ::IsWindow(editor) != FALSE);
        EXPECT_EQ(c.editorStays, theApp.m_pEditorFrame != nullptr);
        MSG msg;
        const bool quit = ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(c.quits, quit);
        const bool pageShown = theApp.m_pStartPage && theApp.m_pStartPage->m_hWnd && theApp.m_pStartPage->IsWindowVisible();
        EXPECT_EQ(c.pageShown, pageShown);
        if (splitter) {
            // The giver ends in front of the start page the editor's opener brought back, and is
            // the frame the user works in.
            EXPECT_TRUE(splitter->IsWindowVisible());
            EXPECT_EQ(static_cast<CWnd*>(splitter), theApp.m_pMainWnd);
            HWND above = ::GetTopWindow(nullptr);
            while (above && above != splitter->m_hWnd && above != theApp.m_pStartPage->m_hWnd)
                above = ::GetWindow(above, GW_HWNDNEXT);
            EXPECT_EQ(splitter->m_hWnd, above);
            theApp.m_pMainWnd = nullptr;   // not the end of the test program
            splitter->DestroyWindow();
            theApp.m_pSplitFrame = nullptr;
        }
        if (c.editorStays) {
            while (CMDIChildWnd* child = frame->MDIGetActive())
                child->DestroyWindow();
        }
        if (theApp.m_pStartPage && theApp.m_pStartPage->m_hWnd) {
            theApp.m_pMainWnd = nullptr;
            theApp.m_pStartPage->DestroyWindow();
        }
        theApp.m_pStartPage = nullptr;
        if (c.editorStays) {
            theApp.m_pMainWnd = nullptr;
            frame->DestroyWindow();
            theApp.m_pEditorFrame = nullptr;
        }
        PumpPending();
    }

    // Every picture is asked about, the ones hidden behind the active tab too; a Cancel keeps
    // the editor with the pictures not yet let go.
    const struct {
        std::vector<bool> modified;   // the pictures in the order they open; the last is in front
        std::vector<int> answers;
        size_t boxes;
        int left;                     // pictures left open; -1: the editor closed
    } pictures[] = {
        {{true, true}, {IDNO, IDNO}, 2, -1},
        {{true, true}, {IDNO, IDCANCEL}, 2, 1},
        {{true, false}, {IDNO}, 1, -1},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(testing::Message() << "pictures " << p.modified.size() << " answers " << p.answers.size() << " left " << p.left);
        if (!theApp.m_pEditorFrame) {
            frame = new CMainFrame;
            ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
            theApp.m_pEditorFrame = frame;
            frame->ShowWindow(SW_SHOW);
        }
        theApp.m_pMainWnd = frame;
        frame->openerCode = kStartPageToEditor;
        for (bool modified : p.modified) {
            CChildFrame* child = Open(SamplePicture());
            ASSERT_NE(nullptr, child);
            child->view.modified = modified ? 1 : 0;
        }
        g_answers.assign(p.answers.begin(), p.answers.end());
        g_boxTexts.clear();
        const HWND editor = frame->m_hWnd;
        frame->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(p.boxes, g_boxTexts.size());
        EXPECT_EQ(p.left >= 0, ::IsWindow(editor) != FALSE);
        if (p.left >= 0) {
            EXPECT_EQ(p.left, ChildCount());
            for (HWND at = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); at;) {
                const HWND next = ::GetWindow(at, GW_HWNDNEXT);
                if (DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at)))
                    ::DestroyWindow(at);
                at = next;
            }
            theApp.m_pMainWnd = nullptr;
            frame->DestroyWindow();
            theApp.m_pEditorFrame = nullptr;
        }
        PumpPending();
    }
}

// Files dropped on the editor while another frame is the program's main window open as in front.
TEST_F(MainFrameTest, PicturesOpenWhileAnotherFrameIsTheMainWindow)
{
    ASSERT_TRUE(theApp.CreateStartPage());
    theApp.m_pStartPage->ShowStartPage(SW_SHOW);
    theApp.m_pMainWnd = theApp.m_pStartPage;
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(1, ChildCount());
    ASSERT_NE(nullptr, child->view.doc.GetBackgroundImage());
    theApp.m_pMainWnd = frame;
}

// An arrow-key nudge after a save is a change of its own: closing the picture asks about it.
TEST_F(MainFrameTest, ANudgeAfterASaveIsAskedAboutAtClose)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    CZVImage square;
    ASSERT_TRUE(square.Create(20, 20, 24));
    ASSERT_TRUE(view.doc.AddImageLayer(square, FALSE));
    const auto nudge = [&] {
        view.SetFocus();
        view.PostMessage(WM_KEYDOWN, VK_RIGHT, 0);
        view.PostMessage(WM_KEYUP, VK_RIGHT, 0);
        PumpPending();
    };
    nudge();
    // As a save leaves it.
    view.doc.history.MarkSaved();
    view.modified = 0;
    child->ClearTitleMark();
    const float saved = view.doc.layers.GetCurrentLayer()->location.x;
    nudge();
    ASSERT_GT(view.doc.layers.GetCurrentLayer()->location.x, saved);
    g_answers.clear();
    g_answers.push_back(IDCANCEL);
    g_boxTexts.clear();
    child->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(g_boxTexts.size(), 1u);
    EXPECT_TRUE(::IsWindow(child->m_hWnd)) << "Cancel keeps the picture";
    // Leaving without a question for the fixture.
    view.doc.history.MarkSaved();
    child->ClearTitleMark();
}

// A close that comes while a press's button is still down (Ctrl+F4, Alt+F4, the end of the
// session) ends the stroke first: the first stroke on a saved picture is asked about on every
// close route, and Cancel keeps it.
TEST_F(MainFrameTest, AStrokeStillHeldAtACloseIsAskedAbout)
{
    for (const char* route : {"picture", "editor", "session"}) {
        SCOPED_TRACE(route);
        const std::string how = route;
        CChildFrame* child = Open(SamplePicture());
        ASSERT_NE(nullptr, child);
        CPicEditView& view = child->view;
        ASSERT_FALSE(view.IsModified());
        view.SetTool(EditTool::FloodFill);
        view.paintColour = RGBQUAD{3, 250, 7, 0};
        view.SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
        const int steps = view.doc.history.GetCount();
        view.doc.layers.currentId = 0;
        // On the picture, wherever the view shows it.
        const RECT canvas = view.doc.canvasRect;
        const int x = (canvas.left + canvas.right) / 2, y = (canvas.top + canvas.bottom) / 2;
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 10, y + 5));
        ASSERT_EQ(view.pressHeld, 1);
        g_answers.clear();
        g_answers.push_back(IDCANCEL);
        g_boxTexts.clear();
        if (how == "picture")
            child->SendMessage(WM_CLOSE);
        else if (how == "editor")
            frame->SendMessage(WM_CLOSE);
        else
            EXPECT_EQ(frame->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
        PumpPending();
        EXPECT_EQ(g_boxTexts.size(), 1u) << "the stroke is asked about";
        ASSERT_TRUE(::IsWindow(child->m_hWnd)) << "Cancel keeps the picture";
        EXPECT_EQ(view.pressHeld, 0);
        EXPECT_TRUE(view.IsModified());
        EXPECT_EQ(view.doc.history.GetCount(), steps + 1) << "the stroke is one step";
        // Leaving without a question.
        view.doc.history.MarkSaved();
        view.modified = 0;
        child->ClearTitleMark();
        child->SendMessage(WM_CLOSE);
        PumpPending();
    }
}

// The layer pane shows the active picture's layers, the next picture's once the active one
// closes (that tab becomes the active picture), and none once the last one has closed: never
// the closed picture's.
TEST_F(MainFrameTest, TheLayerPaneLetsAClosedPictureGo)
{
    CChildFrame* first = Open(SamplePicture());
    CChildFrame* second = Open(SamplePicture());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    CZVImage square;
    ASSERT_TRUE(square.Create(20, 20, 24));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(second->view.doc.AddImageLayer(square, FALSE));
    second->view.doc.history.MarkSaved();   // closes without a question
    PumpPending();                          // the first picture is a hidden tab behind the second
    CKQLayerListView& list = frame->layerBar.list;
    list.SendMessage(WM_CANVAS_REFRESH);
    ASSERT_EQ(3u, list.items.size());
    const struct {
        const char* what;
        CChildFrame* closed;
        size_t cells;
    } closes[] = {{"the active picture closed", second, 1}, {"the last picture closed", first, 0}};
    for (const auto& c : closes) {
        SCOPED_TRACE(c.what);
        c.closed->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(c.cells == 0 ? nullptr : first, frame->MDIGetActive());
        EXPECT_EQ(c.cells, list.items.size());
        EXPECT_EQ(c.cells, size_t(list.GetItemCount()));
    }
}

// The last picture closed leaves the editor as it stood before any opened: no status texts, the
// zoom at its start, no shape bar, the presets and the frames on their own pictures again.
TEST_F(MainFrameTest, ClosingTheLastPictureShowsNoPicture)
{
    const auto paneText = [&](UINT id) { return std::wstring(frame->statusBar.FindElement(id)->GetText()); };
    const std::wstring zoomAtStart = paneText(ID_STATUS_ZOOM);
    const int sliderAtStart = frame->zoom.slider->GetPos();
    const CZVImage presetsAtStart(frame->mainBar.list.m_previewSource);
    CZVImage framesAtStart;
    ASSERT_TRUE(frame->frameBar.list.CopyPreviewSource(framesAtStart));
    const std::wstring red = folder.At(L"red.png");
    CZVImage picture;
    ASSERT_TRUE(picture.Create(300, 200, 24));
    picture.SetRectColor(RECT{0, 0, 300, 200}, CxImage::RGBtoRGBQUAD(RGB(220, 20, 20)));
    ASSERT_TRUE(picture.Save(red.c_str(), CXIMAGE_FORMAT_PNG));
    CChildFrame* child = Open(red);
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    frame->SendMessage(WM_COMMAND, ID_TOOL_SHAPE);
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(view.doc.canvasRect.left + 5, view.doc.canvasRect.top + 5));
    frame->frameBar.list.UpdatePreviewSource();
    ASSERT_NE(zoomAtStart, paneText(ID_STATUS_ZOOM));
    ASSERT_FALSE(paneText(ID_STATUS_POSITION).empty());
    ASSERT_TRUE(frame->contextBar.IsVisible());
    ASSERT_FALSE(SamePicturePixels(presetsAtStart, frame->mainBar.list.m_previewSource));
    child->SendMessage(WM_CLOSE);
    PumpPending();
    ASSERT_EQ(nullptr, frame->MDIGetActive());
    EXPECT_EQ(zoomAtStart, paneText(ID_STATUS_ZOOM));
    EXPECT_EQ(sliderAtStart, frame->zoom.slider->GetPos());
    for (const UINT id : {UINT(ID_STATUS_INFO), UINT(ID_STATUS_POSITION), UINT(ID_STATUS_RECT)})
        EXPECT_EQ(L"", paneText(id)) << id;
    EXPECT_FALSE(frame->contextBar.IsVisible());
    // The sample picture's previews, or none where the sample is missing: never the closed picture's.
    EXPECT_TRUE(presetsAtStart.IsValid() ? SamePicturePixels(presetsAtStart, frame->mainBar.list.m_previewSource)
                                         : !frame->mainBar.list.m_previewSource.IsValid());
    CZVImage framesNow;
    ASSERT_TRUE(frame->frameBar.list.CopyPreviewSource(framesNow));
    EXPECT_TRUE(SamePicturePixels(framesAtStart, framesNow));
}

// The end of the session asks about each unsaved picture as closing does: Cancel vetoes it and
// keeps every picture; No lets it end; saved pictures are not asked about.
TEST_F(MainFrameTest, TheEndOfTheSessionAsksAboutEachUnsavedPicture)
{
    const struct {
        std::vector<int> answers;
        size_t boxes;
        bool ends;
    } cases[] = {
        {{IDCANCEL}, 1, false},
        {{IDNO, IDCANCEL}, 2, false},
        {{IDNO, IDNO}, 2, true},
    };
    CChildFrame* first = Open(SamplePicture());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, Open(SamplePicture()));   // saved: never asked about
    CChildFrame* third = Open(SamplePicture());
    ASSERT_NE(nullptr, third);
    first->view.modified = 1;
    third->view.modified = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        g_answers.assign(c.answers.begin(), c.answers.end());
        g_boxTexts.clear();
        const LRESULT ends = frame->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        EXPECT_EQ(c.ends, ends != FALSE);
        EXPECT_EQ(c.boxes, g_boxTexts.size());
        EXPECT_EQ(3, ChildCount());
        EXPECT_TRUE(first->view.IsModified());
    }
}

TEST_F(MainFrameTest, ActivationMakesTheEditorTheMainWindow)
{
    CFrameWnd other;
    ASSERT_TRUE(other.Create(nullptr, L"other"));
    theApp.m_pMainWnd = &other;
    other.ShowWindow(SW_SHOW);
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(other.m_hWnd));
    EXPECT_EQ(frame, theApp.m_pMainWnd);
    theApp.m_pMainWnd = &other;
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(other.m_hWnd));
    EXPECT_EQ(&other, theApp.m_pMainWnd);
    theApp.m_pMainWnd = frame;
    other.DestroyWindow();
}

// The enabled state an update handler gives.
class EnabledItem : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        enabled = on != FALSE;
    }
    bool enabled = true;
};

bool UpdateEnables(CMainFrame& frame, UINT id)
{
    EnabledItem item;
    item.m_nID = id;
    frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item, nullptr);
    return item.enabled;
}

TEST_F(MainFrameTest, ZoomButtonsSliderAndPaneStayInStep)
{
    EXPECT_FALSE(UpdateEnables(*frame, ID_ZOOM_IN_STEP));   // no picture
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    ASSERT_NE(nullptr, frame->zoom.slider);
    ASSERT_NE(nullptr, frame->zoom.pane);
    CPicEditView& view = child->view;

    // The slider at 0 leaves the zoom; at 20 the picture shows at 100 %.
    const float before = view.doc.zoom;
    frame->zoom.slider->SetPos(0, FALSE);
    frame->SendMessage(WM_COMMAND, ID_STATUS_ZOOM_SLIDER);
    EXPECT_EQ(before, view.doc.zoom);
    frame->zoom.slider->SetPos(20, FALSE);
    frame->SendMessage(WM_COMMAND, ID_STATUS_ZOOM_SLIDER);
    EXPECT_EQ(1.0f, view.doc.zoom);
    EXPECT_STREQ(L" 100%", frame->zoom.pane->GetText());

    // Two clicks of zoom in; the idle update moves slider and pane along.
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    EXPECT_TRUE(UpdateEnables(*frame, ID_ZOOM_IN_STEP));
    EXPECT_EQ(26, frame->zoom.slider->GetPos());
    EXPECT_STREQ(L" 132%", frame->zoom.pane->GetText());
    frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
    EXPECT_TRUE(UpdateEnables(*frame, ID_ZOOM_IN_STEP));
    EXPECT_STREQ(L" 115%", frame->zoom.pane->GetText());

    // At 16 the zoom-in button gives up, at 0.05 the zoom-out one.
    view.doc.zoom = 15.0f;
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    EXPECT_EQ(16.0f, view.doc.zoom);
    EXPECT_FALSE(UpdateEnables(*frame, ID_ZOOM_IN_STEP));
    EXPECT_EQ(320, frame->zoom.slider->GetPos());
    // 0.055 already counts as the end (two decimals); 0.056 is one step above it.
    view.doc.zoom = 0.055f;
    EXPECT_FALSE(UpdateEnables(*frame, ID_ZOOM_OUT_STEP));
    view.doc.zoom = 0.056f;
    EXPECT_TRUE(UpdateEnables(*frame, ID_ZOOM_OUT_STEP));
    frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
    EXPECT_FLOAT_EQ(0.05f, view.doc.zoom);
    EXPECT_FALSE(UpdateEnables(*frame, ID_ZOOM_OUT_STEP));
}

TEST_F(MainFrameTest, GridToggleChecksItsMenuItem)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    const int32_t was = child->view.doc.gridOn;
    frame->SendMessage(WM_COMMAND, ID_STATUS_GRID);
    EXPECT_NE(was, child->view.doc.gridOn);
    frame->SendMessage(WM_COMMAND, ID_VIEW_SHOW_GRID);
    EXPECT_EQ(was, child->view.doc.gridOn);
    EXPECT_TRUE(UpdateEnables(*frame, ID_VIEW_SHOW_GRID));
}

TEST_F(MainFrameTest, ToolCommandsSetTheViewAndTheContextBar)
{
    // Without a picture the tools are off and a command of theirs changes nothing. Their
    // handlers, run all the same, leave the tool: those with options change nothing, the others
    // hide the bar.
    frame->contextBar.ShowControlBar(TRUE, FALSE, TRUE);
    const int32_t before = frame->toolSettings.toolCommand;
    for (UINT id : {UINT(ID_TOOL_BRUSH), UINT(ID_TOOL_CROP), UINT(ID_TOOL_STRAW)})
        EXPECT_FALSE(UpdateEnables(*frame, id)) << id;
    frame->SendMessage(WM_COMMAND, ID_TOOL_STRAW);
    EXPECT_TRUE(frame->contextBar.IsVisible());
    frame->OnCmdMsg(ID_TOOL_BRUSH, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_TOOL_CROP, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(before, frame->toolSettings.toolCommand);
    EXPECT_TRUE(frame->contextBar.IsVisible());
    frame->OnCmdMsg(ID_TOOL_STRAW, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(before, frame->toolSettings.toolCommand);
    EXPECT_FALSE(frame->contextBar.IsVisible());

    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    int count = 0;
    const ToolCommand* tools = ToolCommands(count);
    for (int i = 0; i < count; ++i) {
        const ToolCommand& c = tools[i];
        if (c.effect == ToolViewEffect::Text)
            continue;
        SCOPED_TRACE(c.command);
        frame->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(c.tool, view.CurrentTool());
        EXPECT_EQ(static_cast<int>(c.command), frame->toolSettings.toolCommand);
        EXPECT_EQ(ToolNumber(c.tool), frame->toolSettings.toolKind);
        EXPECT_EQ(c.options >= 0, frame->contextBar.IsVisible() != FALSE);
        if (c.options >= 0)
            EXPECT_EQ(c.options, frame->contextBar.GetToolOptions());
        EXPECT_EQ(c.tool == EditTool::Pointer ? 1 : 0, view.framesShown);
        if (IsBrushCommand(c))
            EXPECT_EQ(c.brushType, view.brushType);
    }

    // The pen takes its entry; the brush its automatic step of a quarter of its size.
    frame->toolSettings.pen.size = 30;
    frame->toolSettings.pen.autoStep = 0;
    frame->toolSettings.pen.step = 7;
    frame->SendMessage(WM_COMMAND, ID_TOOL_PEN);
    EXPECT_EQ(30, view.brushSize);
    EXPECT_EQ(7, view.brushStep);
    EXPECT_EQ(BrushSlot::Pen, frame->toolSettings.brushSlot);
    frame->SendMessage(WM_COMMAND, ID_TOOL_BRUSH);
    EXPECT_EQ(50, view.brushSize);
    EXPECT_EQ(12, view.brushStep);
    EXPECT_EQ(BrushSlot::Brush, frame->toolSettings.brushSlot);

    // The pointer twice asks for one redraw.
    frame->SendMessage(WM_COMMAND, ID_TOOL_POINT);
    EXPECT_EQ(1, view.redrawPending.exchange(0));
    frame->SendMessage(WM_COMMAND, ID_TOOL_POINT);
    EXPECT_EQ(0, view.redrawPending.load());

    // The shape tool works on the background.
    frame->SendMessage(WM_COMMAND, ID_TOOL_SHAPE);
    EXPECT_EQ(0, view.doc.layers.currentId);

    // A command that ends on the pointer is the pointer command: the frames and handles a brush
    // turned off come back.
    ASSERT_TRUE(view.doc.AddBlankLayer(RGBQUAD{0, 0, 255, 255}, 40, 40));
    view.doc.layers.currentId = static_cast<int>(view.doc.layers.layers.size()) - 1;
    frame->SendMessage(WM_COMMAND, ID_TOOL_BRUSH);
    ASSERT_EQ(0, view.framesShown);
    frame->SendMessage(WM_COMMAND, ID_LAYER_CROP);
    EXPECT_EQ(EditTool::Pointer, view.CurrentTool());
    EXPECT_EQ(1, view.framesShown);
    EXPECT_TRUE(view.doc.pathPoints.empty());
}

// The colour messages of the palette's button and of the view: the pending echoes of the button.
int PendingColourMessages(HWND frame)
{
    int count = 0;
    MSG msg;
    while (::PeekMessageW(&msg, frame, WM_EDITOR_SHAPE_COLOUR, WM_EDITOR_SHAPE_COLOUR, PM_REMOVE)) {
        ++count;
        ::DispatchMessageW(&msg);
    }
    return count;
}

COLORREF ColorOf(RGBQUAD c)
{
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

TEST_F(MainFrameTest, ColourMessagesReachTheButtonTheViewAndTheShapes)
{
    auto* picker = DYNAMIC_DOWNCAST(
        CShopToolbarColorPicker, frame->toolPalette.GetButton(frame->toolPalette.CommandToIndex(ID_TOOL_COLOR)));
    ASSERT_NE(nullptr, picker);
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    PendingColourMessages(frame->m_hWnd);

    // The paint colour (wParam 0): button, view, shape outline and line, then one echo from the
    // button that changes nothing more.
    const COLORREF red = RGB(200, 10, 20);
    frame->SendMessage(WM_EDITOR_SHAPE_COLOUR, 0, red);
    EXPECT_EQ(red, picker->GetForeColor());
    EXPECT_EQ(red, ColorOf(view.paintColour));
    EXPECT_EQ(red, frame->toolSettings.shape.outlineColour);
    EXPECT_EQ(red, frame->toolSettings.line.outlineColour);
    EXPECT_EQ(1, PendingColourMessages(frame->m_hWnd));
    EXPECT_EQ(0, PendingColourMessages(frame->m_hWnd));

    // The second colour (wParam 1): button's background and the view's second colour only.
    const COLORREF green = RGB(5, 180, 40);
    frame->SendMessage(WM_EDITOR_SHAPE_COLOUR, 1, green);
    EXPECT_EQ(green, picker->GetBackColor());
    EXPECT_EQ(green, ColorOf(view.secondColour));
    EXPECT_EQ(red, picker->GetForeColor());
    EXPECT_EQ(red, frame->toolSettings.shape.outlineColour);
    EXPECT_EQ(1, PendingColourMessages(frame->m_hWnd));

    // Without the colour button nothing changes.
    ASSERT_TRUE(frame->toolPalette.RemoveButton(frame->toolPalette.CommandToIndex(ID_TOOL_COLOR)));
    frame->SendMessage(WM_EDITOR_SHAPE_COLOUR, 0, RGB(1, 2, 3));
    frame->SendMessage(WM_EDITOR_SHAPE_COLOUR, 1, RGB(1, 2, 3));
    EXPECT_EQ(red, ColorOf(view.paintColour));
    EXPECT_EQ(green, ColorOf(view.secondColour));
    EXPECT_EQ(red, frame->toolSettings.shape.outlineColour);
    EXPECT_EQ(red, frame->toolSettings.line.outlineColour);
    EXPECT_EQ(0, PendingColourMessages(frame->m_hWnd));
}

// The colours picked on the button follow the user: the picture brought to the front and a
// picture opened later paint with them, not with an older colour of their own.
TEST_F(MainFrameTest, PickedColoursReachEveryPictureWindow)
{
    CChildFrame* first = Open(SamplePicture());
    ASSERT_NE(nullptr, first);
    CChildFrame* second = Open(SamplePicture());
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    const RGBQUAD old = {1, 2, 3, 0};
    first->view.paintColour = first->view.secondColour = old;
    const COLORREF red = RGB(200, 10, 20), green = RGB(5, 180, 40);
    frame->SendMessage(WM_EDITOR_SHAPE_COLOUR, 0, red);
    frame->SendMessage(WM_EDITOR_SHAPE_COLOUR, 1, green);
    PendingColourMessages(frame->m_hWnd);
    EXPECT_EQ(red, ColorOf(second->view.paintColour));
    EXPECT_EQ(ColorOf(old), ColorOf(first->view.paintColour));

    frame->MDIActivate(first);
    PumpPending();
    ASSERT_EQ(first, frame->MDIGetActive());
    EXPECT_EQ(red, ColorOf(first->view.paintColour)) << "after a tab switch";
    EXPECT_EQ(green, ColorOf(first->view.secondColour)) << "after a tab switch";

    CChildFrame* later = Open(SamplePicture());
    ASSERT_NE(nullptr, later);
    EXPECT_EQ(red, ColorOf(later->view.paintColour)) << "opened later";
    EXPECT_EQ(green, ColorOf(later->view.secondColour)) << "opened later";
}

// Before any colour is picked the button's swatches are the working colours: a picture opened
// then fills with the colour the foreground swatch shows (and the colour dialog opens with), and
// erases to the background swatch's.
TEST_F(MainFrameTest, APictureOpenedBeforeAnyPickPaintsTheColourTheButtonShows)
{
    auto* picker = DYNAMIC_DOWNCAST(
        CShopToolbarColorPicker, frame->toolPalette.GetButton(frame->toolPalette.CommandToIndex(ID_TOOL_COLOR)));
    ASSERT_NE(nullptr, picker);
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    EXPECT_EQ(picker->GetBackColor(), ColorOf(view.secondColour));
    frame->SendMessage(WM_COMMAND, ID_TOOL_FLOOD_FILL);
    frame->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(frame->m_hWnd);
    PumpPending();
    const RECT canvas = view.doc.canvasRect;
    const POINT at = {(canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2};
    const int steps = view.doc.history.GetCount();
    ASSERT_TRUE(testsupport::ClickAt(view.m_hWnd, at));
    ASSERT_TRUE(PumpUntil([&] { return view.doc.history.GetCount() > steps; })) << "the click filled nothing";
    CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    ASSERT_NE(nullptr, layer);
    const POINT pixel = WindowPointToPixel(at.x, at.y, layer->location, float(view.doc.hPos * view.doc.hStep),
                                           float(view.doc.vPos * view.doc.vStep), view.doc.zoom,
                                           int(layer->displayed.GetHeight()));
    ASSERT_TRUE(layer->displayed.IsInside(pixel.x, pixel.y));
    EXPECT_EQ(picker->GetForeColor(), CxImage::RGBQUADtoRGB(layer->displayed.GetPixelColor(pixel.x, pixel.y, false)))
        << "the fill's colour is not the one the swatch shows";
}

TEST_F(MainFrameTest, CopyPasteAndCutOfLayers)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    const size_t layers = view.doc.layers.layers.size();
    frame->SendMessage(WM_COMMAND, ID_TOOL_BRUSH);

    // A layer above the background, copied and pasted as a new one.
    CZVImage picture;
    ASSERT_TRUE(picture.Create(30, 20, 24));
    ASSERT_TRUE(view.doc.AddImageLayer(picture, FALSE));
    frame->SendMessage(WM_COMMAND, ID_EDIT_COPY_SELECTION);
    EXPECT_EQ(0, view.framesShown);
    frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
    ASSERT_EQ(layers + 2, view.doc.layers.layers.size());
    EXPECT_EQ(EditTool::None, view.CurrentTool());
    EXPECT_EQ(static_cast<int>(ID_TOOL_POINT), frame->toolSettings.toolCommand);
    EXPECT_EQ(16, frame->toolSettings.toolKind);   // the paste keeps the frame's tool kind
    EXPECT_EQ(1, view.framesShown);

    // Another window holds the clipboard: cut copies nothing and so deletes nothing.
    ASSERT_TRUE(::OpenClipboard(frame->m_hWnd));
    frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
    ::CloseClipboard();
    EXPECT_EQ(layers + 2, view.doc.layers.layers.size());
    frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
    EXPECT_EQ(layers + 1, view.doc.layers.layers.size());

    // A selection over a text: Cut asks to make it a picture first; Cancel copies nothing and
    // leaves the text as it was.
    ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"WWW", 40)));
    const int text = view.doc.layers.currentId;
    frame->SendMessage(WM_COMMAND, ID_TOOL_SELECT_RECT);
    view.doc.pathPoints = {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}};
    ASSERT_TRUE(::OpenClipboard(frame->m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
    const int steps = view.doc.history.GetCount();
    g_boxTexts.clear();
    g_answers = {IDCANCEL};
    frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
    EXPECT_EQ(1u, g_boxTexts.size());
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(steps, view.doc.history.GetCount());
    const CLayerInfo* kept = view.doc.layers.GetLayer(text);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(LAYER_TEXT, kept->type);
}

} // namespace

void PressKey(WPARAM key, bool ctrl, bool shift);

namespace {

// The caption of an item of the menu bar's drop-down menu `top`, by place (a sub-menu's items
// after the sub-menu's place).
std::wstring MenuText(CMainFrame* frame, int top, int place, int subPlace = -1)
{
    HMENU menu = frame->menuBar.GetMenuItem(top)->GetMenu();
    if (subPlace >= 0)
        menu = ::GetSubMenu(menu, place);
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(subPlace >= 0 ? subPlace : place), text, 255, MF_BYPOSITION);
    return text;
}

// A command that reaches the frame while the button is held (an accelerator: a flip, Ctrl+V,
// Ctrl+Z) ends the press first, as its release: the line is one step recorded before the command
// acts (Undo takes back the line itself), and the release that follows adds nothing.
TEST_F(MainFrameTest, ACommandWhileTheButtonIsHeldActsAfterThePressEnds)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    for (const UINT command : {UINT(ID_IMAGE_FLIP_VERTICAL), UINT(ID_EDIT_PASTE_LAYER), UINT(ID_EDIT_UNDO_STEP)}) {
        SCOPED_TRACE(command);
        if (command == ID_EDIT_PASTE_LAYER) {
            CZVImage picture;
            ASSERT_TRUE(picture.Create(30, 20, 24));
            ASSERT_TRUE(WriteClipboardPicture(frame->m_hWnd, picture, false).opened);
        }
        frame->SendMessage(WM_COMMAND, ID_TOOL_LINE);
        view.doc.layers.currentId = 0;
        const RECT canvas = view.doc.canvasRect;
        const POINT a = {(canvas.left * 3 + canvas.right) / 4, (canvas.top + canvas.bottom) / 2};
        const POINT b = {(canvas.left + canvas.right * 3) / 4, a.y + 10};
        const int records = view.doc.history.GetCount();
        const int position = view.doc.history.position;
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((a.x + b.x) / 2, a.y + 5));
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
        ASSERT_EQ(view.pressHeld, 1);
        frame->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(view.pressHeld, 0) << "the press ended before the command";
        const int afterCommand = view.doc.history.GetCount();
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
        EXPECT_EQ(view.doc.history.GetCount(), afterCommand) << "the release adds nothing";
        if (command == ID_EDIT_UNDO_STEP) {
            // The line was recorded, then taken back: it waits to be redone.
            EXPECT_EQ(view.doc.history.GetCount(), records + 1);
            EXPECT_EQ(view.doc.history.position, position);
        } else {
            EXPECT_EQ(view.doc.history.GetCount(), records + 2) << "the line's step, then the command's";
            EXPECT_EQ(view.doc.history.position, position + 2);
        }
    }
    // The brush: a stroke finished, then a second one held while Ctrl+Z is pressed on the
    // keyboard. The held stroke ends as a step of its own and Undo takes exactly it; the moves
    // that follow with the button still down paint nothing until a new press, and the release
    // adds nothing: the next Undo takes the first stroke alone.
    {
        SCOPED_TRACE("brush, Ctrl+Z");
        view.SetTool(EditTool::Brush);
        view.paintColour = RGBQUAD{3, 250, 7, 0};
        view.SetBrushOptions(4, 30, 0, 255, TRUE, 0, 0);
        view.doc.layers.currentId = 0;
        ::SetFocus(view.m_hWnd);
        const RECT canvas = view.doc.canvasRect;
        const int left = (canvas.left * 3 + canvas.right) / 4, right = (canvas.left + canvas.right * 3) / 4;
        const auto row = [&](int share) { return canvas.top + (canvas.bottom - canvas.top) * share / 4; };
        const auto moves = [&](int y) {
            for (int x = left; x <= right; x += 8)
                view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        };
        const auto shown = [&] {
            CZVImage copy;
            copy.Copy(view.doc.layers.GetLayer(0)->displayed);
            return copy;
        };
        const CZVImage before = shown();
        const int position = view.doc.history.position;
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left, row(1)));
        moves(row(1));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(right, row(1)));
        ASSERT_EQ(view.doc.history.position, position + 1);
        const CZVImage first = shown();
        ASSERT_FALSE(SamePicturePixels(before, first)) << "the brush paints";
        const int records = view.doc.history.GetCount();

        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left, row(2)));
        moves(row(2));
        ASSERT_EQ(view.pressHeld, 1);
        PressKey('Z', true, false);
        EXPECT_EQ(view.pressHeld, 0) << "the press ended before the Undo";
        EXPECT_EQ(view.doc.history.position, position + 1) << "Undo took the held stroke";
        EXPECT_TRUE(SamePicturePixels(shown(), first));
        moves(row(3));
        EXPECT_TRUE(SamePicturePixels(shown(), first)) << "the button still down paints nothing";
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(right, row(3)));
        EXPECT_EQ(view.doc.history.position, position + 1) << "the release adds nothing";
        EXPECT_EQ(view.doc.history.GetCount(), records + 1) << "the held stroke waits to be redone";
        EXPECT_TRUE(SamePicturePixels(shown(), first));
        PressKey('Z', true, false);
        EXPECT_EQ(view.doc.history.position, position);
        EXPECT_TRUE(SamePicturePixels(shown(), before)) << "the next Undo takes the first stroke alone";
    }
}

// Undo on a turned layer of a wide photo, by Ctrl+Z and by the tool bar's Undo, zoomed in and out
// between the steps: the status bar's X:Y is the layer's place on the picture, inside it.
TEST_F(MainFrameTest, UndoOnATurnedLayerShowsItsPlaceInsideThePicture)
{
    const std::wstring wide = folder.At(L"wide.png");
    CZVImage picture;
    ASSERT_TRUE(picture.Create(2560, 1440, 24));
    picture.SetRectColor(RECT{0, 0, 2560, 1440}, CxImage::RGBtoRGBQUAD(RGB(40, 90, 160)));
    ASSERT_TRUE(picture.Save(wide.c_str(), CXIMAGE_FORMAT_PNG));
    CChildFrame* child = Open(wide);
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    ASSERT_TRUE(view.doc.AddBlankLayer(RGBQUAD{0, 200, 0, 255}, 600, 300));
    view.doc.layers.currentId = static_cast<int>(view.doc.layers.layers.size()) - 1;
    view.NotifyLayersChanged();
    // Turned a quarter left as the turn handle leaves it (its angle kept), then locked and
    // unlocked, zoomed in between the steps and out again after them.
    CLayerInfo* turned = view.doc.layers.GetCurrentLayer();
    // Well inside the picture, at (1000, 500).
    turned->location.x = view.doc.canvasRect.left + 1000 * view.doc.zoom;
    turned->location.y = view.doc.canvasRect.top + 500 * view.doc.zoom;
    turned->SetAngle(static_cast<float>(-3.14159265358979323846 / 2));
    view.doc.UpdateLayerOrigin(turned);
    view.doc.CommitCurrentLayer(FALSE);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
    ASSERT_EQ(view.doc.layers.GetCurrentLayer()->locked, 0);
    PumpPending();
    const auto paneText = [&] { return std::wstring(frame->statusBar.FindElement(ID_STATUS_RECT)->GetText()); };
    // The place the pane must show: the current layer's drawn corner worked out afresh.
    const auto expected = [&] {
        CLayerInfo fresh(*view.doc.layers.GetCurrentLayer());
        view.doc.UpdateLayerOrigin(&fresh);
        const float zoom = view.doc.zoom;
        return POINT{static_cast<int>((fresh.drawOrigin.x - view.doc.canvasRect.left) / zoom),
                     static_cast<int>((fresh.drawOrigin.y - view.doc.canvasRect.top) / zoom)};
    };
    const auto shown = [&] {
        POINT at = {-1, -1};
        std::swscanf(paneText().c_str(), L"X:Y=%ld:%ld", &at.x, &at.y);
        return at;
    };
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "Ctrl+Z" : "the tool bar's Undo");
        const int position = view.doc.history.position;
        if (keyboard) {
            ::SetFocus(view.m_hWnd);
            PressKey('Z', true, false);
        } else {
            // A real click on the bar's button, enabled as the idle pass leaves it.
            IdlePass();
            ASSERT_TRUE(StandardButtonEnabled(ID_EDIT_UNDO_STEP));
            const int index = frame->standardBar.CommandToIndex(ID_EDIT_UNDO_STEP);
            ASSERT_GE(index, 0);
            const CRect button = frame->standardBar.GetButton(index)->Rect();
            frame->standardBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
            frame->standardBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
            frame->standardBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
        }
        ASSERT_TRUE(PumpUntil([&] { return view.doc.history.position == position - 1; }));
        PumpUntil([&] { return view.redrawPending.load() == 0; });
        const CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->angle, 0.0f) << "the layer is still turned";
        const POINT at = shown(), want = expected();
        EXPECT_EQ(at.x, want.x) << paneText();
        EXPECT_EQ(at.y, want.y) << paneText();
        EXPECT_TRUE(at.x >= 0 && at.x < 2560 && at.y >= 0 && at.y < 1440) << paneText();
    }
}

TEST_F(MainFrameTest, MenuCaptionsFollowTheLanguageWithTheirKeyboardLetters)
{
    struct Expected {
        int top, place, subPlace;
        const wchar_t* english;
        const wchar_t* chinese;
    };
    const Expected items[] = {
        {0, 6, -1, L"Save as...", L"另存为..."},
        {0, 9, -1, L"Export", L"导出"},
        {0, 9, 0, L"Shape to Page", L"形状转为页面"},
        {1, 4, -1, L"Copy...\tCtrl+C", L"复制...\tCtrl+C"},
        {0, 0, -1, L"&New\tCtrl+N", L"新建(&N)\tCtrl+N"},
        {3, 6, 4, L"Radial", L"径向"},
        {6, 6, 0, L"Layer List View", L"图层列表"},
        {6, 1, -1, L"Set the grid width...", L"设置网格宽度..."},
    };
    auto check = [&](bool chinese) {
        for (const Expected& e : items)
            EXPECT_EQ(std::wstring(chinese ? e.chinese : e.english), MenuText(frame, e.top, e.place, e.subPlace))
                << e.top << "/" << e.place << "/" << e.subPlace;
    };
    const std::wstring folder = std::wstring(CZVUILibApp::GetLanguageFolder().GetString());
    ASSERT_TRUE(LoadLanguageFile((folder + L"English.txt").c_str()));
    frame->UpdateMenuCaptions();
    frame->UpdateMenuCaptions();   // a second run gives the same captions
    check(false);
    EXPECT_EQ(L"&File", std::wstring(frame->menuBar.GetMenuItem(0)->m_strText));
    EXPECT_EQ(L"F&ilters", std::wstring(frame->menuBar.GetMenuItem(5)->m_strText));

    ASSERT_TRUE(LoadLanguageFile((folder + L"Simplified Chinese.txt").c_str()));
    frame->UpdateMenuCaptions();
    check(true);
    EXPECT_EQ(L"文件(&F)", std::wstring(frame->menuBar.GetMenuItem(0)->m_strText));
    EXPECT_EQ(L"滤镜(&I)", std::wstring(frame->menuBar.GetMenuItem(5)->m_strText));
    EXPECT_EQ(L"基础", Title(&frame->mainBar));
    ASSERT_NE(nullptr, Open(SamplePicture()));
    EXPECT_EQ(0u, Title(frame).find(L"编辑器"));   // the picture's name follows the translated title

    ASSERT_TRUE(LoadLanguageFile((folder + L"English.txt").c_str()));
    frame->UpdateMenuCaptions();
    check(false);
    EXPECT_EQ(L"F&ilters", std::wstring(frame->menuBar.GetMenuItem(5)->m_strText));
    LoadCurrentLanguage();
}

// ---- every text the program's frames show ----

// A text on the screen and where it was read.
struct ShownText {
    std::wstring where, text;
};

// What a text is looked up by: without its keyboard letter ("&F", "(&F)"), its shortcut after a
// tab, its trailing dots, colon and blanks.
std::wstring LookupKey(std::wstring text)
{
    if (const size_t tab = text.find(L'\t'); tab != std::wstring::npos)
        text.erase(tab);
    if (text.size() >= 4 && text.compare(text.size() - 4, 2, L"(&") == 0 && text.back() == L')')
        text.erase(text.size() - 4);
    std::wstring key;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] != L'&')
            continue;
        key += text[i];
        if (text[i] == L'&')
            ++i;
    }
    while (!key.empty() && (key.back() == L'.' || key.back() == L':' || key.back() == L' ' || key.back() == L'\uff1a'))
        key.pop_back();
    return key;
}

// Two letters in a row: a word, not a number, a size or a sign.
bool HasWord(const std::wstring& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (::IsCharAlphaW(text[i]) && ::IsCharAlphaW(text[i + 1]))
            return true;
    return false;
}

bool HasChinese(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
    });
}

// Every item of a menu as it shows (the program's filter applied when it opens), its sub-menus
// opened the same way, under the given name.
void ReadShownMenu(HMENU menu, CWnd* owner, const std::wstring& where, std::vector<ShownText>& texts)
{
    CBCGPPopupMenu* popup = g_pContextMenuManager->ShowPopupMenu(menu, 20, 20, owner, FALSE, FALSE);
    if (!popup)
        return;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        texts.push_back({where, popup->GetMenuItemText(i).GetString()});
    popup->CloseMenu();
    PumpPending();
    // The shown menu copies the items: its sub-menus are the given menu's, at the same places.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            wchar_t text[256] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
            ReadShownMenu(sub, owner, where + L" > " + text, texts);
        }
}

// The menu a command of the frame pops up, read as it shows; nothing when none opens.
void ReadCommandMenu(CWnd* frame, UINT command, const std::wstring& where, std::vector<ShownText>& texts)
{
    frame->SendMessage(WM_COMMAND, command, 0);
    PumpPending();
    CBCGPPopupMenu* popup = CBCGPPopupMenu::GetTopMenu();
    if (!popup)
        return;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        texts.push_back({where, popup->GetMenuItemText(i).GetString()});
    // Its sub-menus open from it, each item chosen in turn.
    const HMENU shown = popup->GetHMenu();
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        if (!::GetSubMenu(shown, i))
            continue;
        popup->ChooseItem(i);
        PumpPending();
        CBCGPPopupMenu* sub = CBCGPPopupMenu::GetActiveMenu();
        if (sub && sub != popup)
            for (int j = 0; j < sub->GetMenuItemCount(); ++j)
                texts.push_back({where + L" > " + popup->GetMenuItemText(i).GetString(), sub->GetMenuItemText(j).GetString()});
    }
    if (CBCGPPopupMenu* top = CBCGPPopupMenu::GetTopMenu())
        top->CloseMenu();
    PumpPending();
}

// The text a tool of a tip window shows: its own, or what its window answers when asked.
std::wstring ToolTipOf(HWND tip, TOOLINFOW info)
{
    if (info.lpszText != LPSTR_TEXTCALLBACKW)
        return info.lpszText && !IS_INTRESOURCE(info.lpszText) ? info.lpszText : L"";
    NMTTDISPINFOW ask = {};
    ask.hdr.hwndFrom = tip;
    ask.hdr.idFrom = info.uId;
    ask.hdr.code = TTN_GETDISPINFOW;
    ask.uFlags = info.uFlags;
    ::SendMessageW(info.hwnd, WM_NOTIFY, info.uId, reinterpret_cast<LPARAM>(&ask));
    if (ask.lpszText && !IS_INTRESOURCE(ask.lpszText))
        return ask.lpszText;
    return ask.szText;
}

struct TextWalk {
    std::vector<ShownText>* texts;
    std::wstring frame;
};

BOOL CALLBACK ReadChildTexts(HWND hwnd, LPARAM lp)
{
    auto& walk = *reinterpret_cast<TextWalk*>(lp);
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 64);
    const std::wstring where = walk.frame + L" / " + className + L" " + std::to_wstring(::GetDlgCtrlID(hwnd));
    // The user's own words (a number, a name) are no text of the program's.
    if (_wcsicmp(className, L"Edit") != 0) {
        CString text;
        CWnd::FromHandle(hwnd)->GetWindowText(text);
        walk.texts->push_back({where, text.GetString()});
    }
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (auto* status = DYNAMIC_DOWNCAST(CBCGPRibbonStatusBar, wnd)) {
        for (int i = 0; i < status->GetCount(); ++i)
            if (CBCGPBaseRibbonElement* e = status->GetElement(i))
                walk.texts->insert(walk.texts->end(), {{where + L" pane", e->GetText()}, {where + L" tip", e->GetToolTipText()}});
        for (int i = 0; i < status->GetExCount(); ++i)
            if (CBCGPBaseRibbonElement* e = status->GetExElement(i))
                walk.texts->insert(walk.texts->end(), {{where + L" pane", e->GetText()}, {where + L" tip", e->GetToolTipText()}});
    } else if (auto* ribbon = DYNAMIC_DOWNCAST(CBCGPRibbonBar, wnd)) {
        for (int i = 0; i < ribbon->GetTabElementCount(); ++i)
            if (CBCGPBaseRibbonElement* e = ribbon->GetTabElement(i))
                walk.texts->insert(walk.texts->end(), {{where + L" button", e->GetText()}, {where + L" tip", e->GetToolTipText()}});
    } else if (auto* bar = DYNAMIC_DOWNCAST(CBCGPToolBar, wnd)) {
        for (int i = 0; i < bar->GetCount(); ++i)
            if (CBCGPToolbarButton* button = bar->GetButton(i))
                walk.texts->push_back({where + L" button", button->m_strText.GetString()});
    } else if (auto* pane = DYNAMIC_DOWNCAST(CBCGPOutlookBar, wnd)) {
        CBCGPOutlookWnd* tabs = pane->GetUnderlinedWindow();
        for (int i = 0; tabs && i < tabs->GetTabsNum(); ++i)
            walk.texts->push_back({where + L" tab", tabs->GetTabLabel(i).GetString()});
    } else if (auto* list = DYNAMIC_DOWNCAST(CKQPicListView, wnd)) {
        for (int i = 0; i < list->GetItemCount(); ++i)
            walk.texts->push_back({where + L" item", list->GetItemText(i).GetString()});
    } else if (_wcsicmp(className, L"ComboBox") == 0) {
        const int count = static_cast<int>(::SendMessageW(hwnd, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring item(static_cast<size_t>(std::max<LRESULT>(0, ::SendMessageW(hwnd, CB_GETLBTEXTLEN, i, 0))) + 1, L'\0');
            ::SendMessageW(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            walk.texts->push_back({where + L" item", item.c_str()});
        }
    }
    return TRUE;
}

struct TipWalk {
    HWND frame;
    std::vector<ShownText>* texts;
    std::wstring name;
};

BOOL CALLBACK ReadFrameTips(HWND hwnd, LPARAM lp)
{
    auto& walk = *reinterpret_cast<TipWalk*>(lp);
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 64);
    const HWND owner = ::GetWindow(hwnd, GW_OWNER);
    if (_wcsicmp(className, TOOLTIPS_CLASSW) != 0 || !owner || ::GetAncestor(owner, GA_ROOT) != walk.frame)
        return TRUE;
    const int count = static_cast<int>(::SendMessageW(hwnd, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        TOOLINFOW info = {sizeof info};
        info.lpszText = text;
        if (::SendMessageW(hwnd, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)))
            walk.texts->push_back({walk.name + L" / tool tip", ToolTipOf(hwnd, info)});
    }
    return TRUE;
}

// The frame's title, every child window's text, its bars' buttons, panes, tabs and tips, and its
// side lists' items.
void ReadFrameTexts(CWnd* frame, const std::wstring& name, std::vector<ShownText>& texts)
{
    texts.push_back({name + L" title", Title(frame)});
    TextWalk walk{&texts, name};
    ::EnumChildWindows(frame->m_hWnd, ReadChildTexts, reinterpret_cast<LPARAM>(&walk));
    TipWalk tips{frame->m_hWnd, &texts, name};
    ::EnumThreadWindows(::GetCurrentThreadId(), ReadFrameTips, reinterpret_cast<LPARAM>(&tips));
}

// With every mode frame open, a language switch to Chinese and back reaches every text of each:
// its title, menus (the pop-up ones as they show), tool bar and caption buttons with their tips,
// status panes and tips, and the side panes' labels and lists. Shown in Chinese, no text is
// English that the language file translates; back in English, no Chinese is left. A skin switch
// tints every side list of every frame.
TEST_F(MainFrameTest, EveryModeFrameFollowsALanguageAndSkinSwitch)
{
    editorapp::RegValueGuard language{HKEY_CURRENT_USER, L"Software\\Lumivo", L"Language"};
    editorapp::RegValueGuard skin{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"Skin"};
    ASSERT_NE(nullptr, Open(SamplePicture()));
    theApp.ShowCosmetFrame();
    theApp.ShowEffectFrame();
    theApp.ShowCombineFrame();
    theApp.ShowPagesFrame();
    theApp.ShowSplitFrame();
    PumpPending();
    const struct {
        CFrameWnd* frame;
        const wchar_t* name;
    } frames[] = {
        {frame, L"editor"},
        {theApp.m_pCosmetFrame, L"cosmetics"},
        {theApp.m_pEffectFrame, L"effect studio"},
        {theApp.m_pCombineFrame, L"combiner"},
        {theApp.m_pPageFrame, L"page maker"},
        {theApp.m_pSplitFrame, L"splitter"},
    };
    for (const auto& f : frames)
        ASSERT_TRUE(f.frame && f.frame->m_hWnd) << std::wstring(f.name);
    CMainFrameCosmet& cosmet = *theApp.m_pCosmetFrame;
    cosmet.OpenPicture(SamplePicture().c_str());
    CChildFrame* picture = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
    ASSERT_NE(nullptr, picture);

    const auto readAll = [&] {
        std::vector<ShownText> texts;
        for (const auto& f : frames) {
            // An idle pass first: the title it writes back is the one the user sees.
            f.frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            ReadFrameTexts(f.frame, f.name, texts);
            // The pop-up menus of the frame's caption, skin and zoom buttons, as they show.
            if (f.frame != frame)
                for (UINT command : {33222u, 334u})
                    ReadCommandMenu(f.frame, command, std::wstring(f.name) + L" menu " + std::to_wstring(command), texts);
            ReadCommandMenu(f.frame, ID_STATUS_ZOOM, std::wstring(f.name) + L" zoom menu", texts);
        }
        for (int top = 0; top < frame->menuBar.GetCount(); ++top)
            if (CBCGPToolbarMenuButton* item = frame->menuBar.GetMenuItem(top))
                if (item->GetMenu())
                    ReadShownMenu(item->GetMenu(), frame, L"editor menu " + std::to_wstring(top), texts);
        if (cosmet.dropMenu)
            ReadShownMenu(::GetSubMenu(cosmet.dropMenu, 0), &cosmet, L"cosmetics menu", texts);
        // The canvas's own menu.
        theApp.m_pMainWnd = frame;
        picture->view.OnLayerMenuRequest();
        PumpPending();
        if (CBCGPPopupMenu* popup = CBCGPPopupMenu::GetTopMenu()) {
            for (int i = 0; i < popup->GetMenuItemCount(); ++i)
                texts.push_back({L"editor canvas menu", popup->GetMenuItemText(i).GetString()});
            popup->CloseMenu();
            PumpPending();
        }
        return texts;
    };
    CLangTable chinese;
    ASSERT_TRUE(chinese.LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));

    SelectLanguage(L"Simplified Chinese");
    theApp.UpdateTexts();
    PumpPending();
    size_t chineseTexts = 0;
    for (const ShownText& shown : readAll()) {
        const std::wstring key = LookupKey(shown.text);
        chineseTexts += HasChinese(shown.text);
        // A file's name is the user's, in whatever language.
        const bool fileName = key.size() > 4 && key[key.size() - 4] == L'.';
        if (key.empty() || HasChinese(key) || !HasWord(key) || fileName)
            continue;
        // English shows only where the Chinese file keeps the text as it is (a name, a file type):
        // a text with a translation that did not reach the screen, or one without any entry, is
        // English left.
        const bool entered = !chinese.m_translations.Find(CLangTable::Key(key.c_str())).IsEnd();
        EXPECT_TRUE(entered && _wcsicmp(chinese.Lookup(key.c_str()), key.c_str()) == 0)
            << (entered ? "English left at " : "English without a Chinese entry at ") << testing::PrintToString(shown.where)
            << ": " << testing::PrintToString(shown.text);
    }
    EXPECT_GT(chineseTexts, 0u);

    SelectLanguage(L"English");
    theApp.UpdateTexts();
    PumpPending();
    for (const ShownText& shown : readAll())
        EXPECT_FALSE(HasChinese(shown.text)) << "Chinese left at " << testing::PrintToString(shown.where) << ": "
                                             << testing::PrintToString(shown.text);

    // Another look: every side list of every frame takes its colour, and every canvas's surround
    // its tint.
    const auto pixelsOf = [](HBITMAP bitmap) {
        BITMAP info = {};
        ::GetObjectW(bitmap, sizeof(info), &info);
        BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB}};
        std::vector<DWORD> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
        HDC screen = ::GetDC(nullptr);
        ::GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, screen);
        return pixels;
    };
    std::vector<DWORD> lastTile;
    for (unsigned look : {4u, 1u}) {
        theApp.m_nSkin = static_cast<unsigned>(-1);
        theApp.SetSkin(look);
        PumpPending();
        const COLORREF expected = SkinListColor(globalData.clrBarFace);
        const HBITMAP made = CLayeredViewWnd::MakeSurroundTile(globalData.clrBarFace);
        const std::vector<DWORD> tile = pixelsOf(made);
        ::DeleteObject(made);
        EXPECT_NE(lastTile, tile) << "look " << look << " tints the surround as the last did";
        lastTile = tile;
        for (const auto& f : frames) {
            const std::vector<HWND> children = testsupport::ChildWindows(f.frame->m_hWnd);
            int canvases = 0;
            for (HWND child : children) {
                if (auto* list = DYNAMIC_DOWNCAST(CKQPicListView, CWnd::FromHandlePermanent(child)))
                    EXPECT_EQ(expected, list->m_clrBackground) << std::wstring(f.name) << " look " << look << " list " << ::GetDlgCtrlID(child);
                if (auto* canvas = dynamic_cast<CLayeredViewWnd*>(CWnd::FromHandlePermanent(child))) {
                    ++canvases;
                    EXPECT_EQ(globalData.clrBarFace, canvas->surroundFace) << std::wstring(f.name) << " look " << look;
                    EXPECT_TRUE(pixelsOf(canvas->backgroundTile.Get()) == tile) << std::wstring(f.name) << " look " << look;
                }
            }
            if (f.frame != theApp.m_pPageFrame)
                EXPECT_GT(canvases, 0) << std::wstring(f.name);
        }
    }

    for (const auto& f : frames)
        if (f.frame != frame)
            f.frame->DestroyWindow();
    theApp.m_pCosmetFrame = nullptr;
    theApp.m_pEffectFrame = nullptr;
    theApp.m_pCombineFrame = nullptr;
    theApp.m_pPageFrame = nullptr;
    theApp.m_pSplitFrame = nullptr;
    theApp.m_pMainWnd = frame;
    LoadCurrentLanguage();
}

TEST_F(MainFrameTest, ApplySkinTintsThePaneListsAndKeepsTheActivePicture)
{
    CChildFrame* first = Open(SamplePicture());
    CChildFrame* second = Open(SamplePicture());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    first->ShowWindow(SW_HIDE);   // a hidden child must not stall the walk
    const COLORREF face = globalData.clrBarFace;
    frame->ApplySkin();
    EXPECT_EQ(second, frame->MDIGetActive());
    const COLORREF expected = SkinListColor(face);
    EXPECT_EQ(expected, frame->mainBar.list.m_clrBackground);
    EXPECT_EQ(expected, frame->filterBar.list.m_clrBackground);
    EXPECT_EQ(expected, frame->materialBar.view.list.m_clrBackground);
    EXPECT_EQ(expected, frame->frameBar.list.m_clrBackground);
    EXPECT_EQ(expected, frame->layerBar.list.background);
}

// On a fresh profile the program's seeding puts the shipped frames where the Frame pane looks
// for them, and the pane lists them.
TEST_F(MainFrameTest, FramePaneListsTheShippedFramesOnAFreshProfile)
{
    testsupport::RemoveTree(GetKQDataFolder(nullptr).GetString());
    SeedShippedData((BinDir() + L"\\Data").c_str());
    CKQResListView& list = frame->frameBar.list;
    list.UpdateResFolder(L"Data\\Frame\\Frame", -1);
    list.WaitFolderWorker();
    const wchar_t* const shippedFrames[] = {L"Classic.png", L"Corners.png", L"Polaroid.png", L"Silver.png",
                                            L"Walnut.png",  L"Lace.png",    L"Ink.png",      L"Stamp.png"};
    ASSERT_EQ(int(std::size(shippedFrames)), list.GetItemCount());
    std::wstring names;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names += std::wstring(list.GetResItemFileName(i).GetString()) + L"|";
    for (const wchar_t* shipped : shippedFrames)
        EXPECT_NE(std::wstring::npos, names.find(shipped)) << testing::PrintToString(names);
}

// The same seeding lays out the shipped page layouts where their lists look: each folder keeps its
// list file, and a resource list opened on it lists the shipped entries.
TEST_F(MainFrameTest, PageLayoutListsShowTheShippedLayoutsOnAFreshProfile)
{
    testsupport::RemoveTree(GetKQDataFolder(nullptr).GetString());
    SeedShippedData((BinDir() + L"\\Data").c_str());
    struct Case {
        const wchar_t* folder;
        int entries;
        std::vector<const wchar_t*> some;
    };
    const Case cases[] = {
        {L"Data\\Page\\Scene", 11, {L"Bunting.webp", L"Classic.jpg", L"R_CollageWall.webp"}},
        {L"Data\\Page\\Template", 14, {L"Grid2x2.jpg", L"OnePhoto.jpg", L"Window.png"}},
        {L"Data\\Page\\FreeScene", 8, {L"Chalkboard.webp", L"WoodenTable.webp"}},
    };
    CKQResListView& list = frame->frameBar.list;
    for (const Case& c : cases) {
        const std::wstring folder = GetKQDataFolder(c.folder).GetString();
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((folder + L"\\FileList.xml").c_str()))
            << testing::PrintToString(folder);
        list.UpdateResFolder(c.folder, -1);
        list.WaitFolderWorker();
        ASSERT_EQ(c.entries, list.GetItemCount()) << testing::PrintToString(std::wstring(c.folder));
        std::wstring names;
        for (int i = 0; i < c.entries; ++i)
            names += std::wstring(list.GetResItemFileName(i).GetString()) + L"|";
        for (const wchar_t* shipped : c.some)
            EXPECT_NE(std::wstring::npos, names.find(shipped)) << testing::PrintToString(names);
    }
    // Free scenes have no description: each counts as present only once their list stops asking
    // for one.
    list.SetXmlInfo(false);
    list.UpdateResFolder(L"Data\\Page\\FreeScene", -1);
    list.WaitFolderWorker();
    ASSERT_EQ(8, list.GetItemCount());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(list.IsFilesCached(i)) << list.GetResItemFileName(i).GetString();
    list.SetXmlInfo(true);
    EXPECT_FALSE(list.IsFilesCached(0));
}

} // namespace

TEST_F(MainFrameTest, TheBarsResetIsAnsweredByTheFrameItself)
{
    const int buttons = frame->standardBar.GetCount();
    LRESULT result = 1;
    EXPECT_TRUE(frame->OnWndMsg(BCGM_RESETTOOLBAR, IDR_EDITOR_FRAME, 0, &result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(buttons, frame->standardBar.GetCount());
}

// A key pressed where the keyboard is, through the message loop's pre-translation, with Ctrl and
// Shift held as given.
void PressKey(WPARAM key, bool ctrl, bool shift)
{
    BYTE keys[256] = {};
    ASSERT_TRUE(::GetKeyboardState(keys));
    BYTE held[256];
    std::copy(std::begin(keys), std::end(keys), held);
    held[VK_CONTROL] = ctrl ? 0x80 : 0;
    held[VK_SHIFT] = shift ? 0x80 : 0;
    held[VK_MENU] = 0;
    ASSERT_TRUE(::SetKeyboardState(held));
    MSG msg = {::GetFocus(), WM_KEYDOWN, key, 1};
    if (!theApp.PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::SetKeyboardState(keys);
    PumpPending();
}

TEST_F(MainFrameTest, CtrlTabAndCtrlF6GoRoundThePicturesInTabOrder)
{
    std::vector<CChildFrame*> pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(Open(SamplePicture()));
    for (CChildFrame* picture : pictures)
        ASSERT_NE(nullptr, picture);
    ASSERT_EQ(pictures[2], frame->MDIGetActive());
    ::SetFocus(pictures[2]->view.m_hWnd);
    struct Case {
        WPARAM key;
        bool shift;
        int active;
    };
    // From the last picture: back, forward, forward round to the first, and the same with F6.
    const Case cases[] = {
        {VK_TAB, true, 1}, {VK_TAB, false, 2}, {VK_TAB, false, 0}, {VK_TAB, true, 2},
        {VK_F6, false, 0}, {VK_F6, false, 1}, {VK_F6, true, 0},
    };
    for (const Case& c : cases) {
        PressKey(c.key, true, c.shift);
        EXPECT_EQ(pictures[c.active], frame->MDIGetActive()) << "key " << c.key << " shift " << c.shift;
    }
    // From a pane's list the keys still change the picture.
    ::SetFocus(frame->layerBar.list.m_hWnd);
    PressKey(VK_TAB, true, false);
    EXPECT_EQ(pictures[1], frame->MDIGetActive());
}

// Left buttons released, as the thread takes them from its queue while the hook listens.
int g_buttonsUp = 0;

LRESULT CALLBACK CountButtonsUp(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_LBUTTONUP)
        ++g_buttonsUp;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A real click on the picture in front, as the system delivers it (mouse activation first), with
// the pointer tool: the picture clicked stays the active one and the tab in front, each click.
TEST_F(MainFrameTest, AClickOnThePictureInFrontKeepsItInFront)
{
    CChildFrame* first = Open(SamplePicture());
    CChildFrame* second = Open(SamplePicture());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    PumpPending();
    ASSERT_EQ(second, frame->MDIGetActive());
    const auto click = [](CWnd& view) {
        CRect r;
        view.GetWindowRect(&r);
        ::SetCursorPos(r.CenterPoint().x, r.CenterPoint().y);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        g_buttonsUp = 0;
        HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, CountButtonsUp, nullptr, ::GetCurrentThreadId());
        ::SendInput(2, input, sizeof(INPUT));
        const bool seen = PumpUntil([] { return g_buttonsUp > 0; });
        PumpPending();
        ::UnhookWindowsHookEx(hook);
        return seen;
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(click(second->view)) << "click " << i;
        EXPECT_EQ(second, frame->MDIGetActive()) << "click " << i;
        EXPECT_EQ(second, frame->GetMDITabGroupActive(0)) << "click " << i;
        EXPECT_TRUE(second->IsWindowVisible()) << "click " << i;
        EXPECT_FALSE(first->IsWindowVisible()) << "click " << i;
    }
}

// Window menus handed to the MDI client while the hook listens.
int g_menusSet = 0;

LRESULT CALLBACK CountMenusSet(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_MDISETMENU && call->wParam)
        ++g_menusSet;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The menu lives in the menu bar. Each window menu put on the frame (and taken off again) re-lays
// out the frame and all its bars, which made opening many pictures slow: opening, making and
// switching pictures put none there, not even for a moment.
TEST_F(MainFrameTest, PicturesComingAndGoingPutNoMenuOnTheFrame)
{
    g_menusSet = 0;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountMenusSet, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    CChildFrame* first = Open(SamplePicture());
    CChildFrame* second = Open(SamplePicture());
    CPicEditView* made = frame->CreatePictureWindow();
    if (first)
        frame->MDIActivate(first);
    if (made)
        made->GetParent()->DestroyWindow();
    PumpPending();
    ::UnhookWindowsHookEx(hook);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0, g_menusSet);
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
    EXPECT_EQ(first, frame->MDIGetActive());
}

// Which stop of the F6 round holds the keyboard: the picture, the layer pane or a function pane.
std::wstring FocusStop(CMainFrame& frame)
{
    const HWND focus = ::GetFocus();
    const auto in = [focus](CWnd& wnd) { return focus && (focus == wnd.m_hWnd || ::IsChild(wnd.m_hWnd, focus)); };
    if (CPicEditView* view = CMainFrame::ActiveEditView(); view && in(*view))
        return L"picture";
    if (in(frame.layerBar))
        return L"layers";
    for (CWnd* pane : {static_cast<CWnd*>(&frame.mainBar), static_cast<CWnd*>(&frame.filterBar),
                       static_cast<CWnd*>(&frame.materialBar), static_cast<CWnd*>(&frame.frameBar)})
        if (in(*pane) && ::IsWindowVisible(pane->m_hWnd))
            return L"function pane";
    return L"elsewhere";
}

TEST_F(MainFrameTest, F6GoesRoundThePictureAndTheShownPanes)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    ::SetFocus(child->view.m_hWnd);
    ASSERT_EQ(L"picture", FocusStop(*frame));
    const wchar_t* forward[] = {L"layers", L"function pane", L"picture", L"layers"};
    for (const wchar_t* stop : forward) {
        PressKey(VK_F6, false, false);
        EXPECT_EQ(stop, FocusStop(*frame));
    }
    const wchar_t* back[] = {L"picture", L"function pane", L"layers"};
    for (const wchar_t* stop : back) {
        PressKey(VK_F6, false, true);
        EXPECT_EQ(stop, FocusStop(*frame));
    }
    // A hidden pane is passed over.
    frame->layerBar.ShowControlBar(FALSE, FALSE, TRUE);
    PumpPending();
    ::SetFocus(child->view.m_hWnd);
    PressKey(VK_F6, false, false);
    EXPECT_EQ(L"function pane", FocusStop(*frame));
    PressKey(VK_F6, false, false);
    EXPECT_EQ(L"picture", FocusStop(*frame));
}

// A close that arrives while a picture opens (here through the failure box's own message loop,
// as when the program is closed while a damaged file loads) waits for the opening to finish:
// the frame must not go while the code that opens into it still runs.
TEST_F(MainFrameTest, ACloseWhileAPictureOpensWaitsForTheOpening)
{
    const std::wstring broken = folder.At(L"cut.png");
    {
        const char bytes[] = "\x89PNG\r\n\x1A\n cut short";
        HANDLE file = ::CreateFileW(broken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        ::WriteFile(file, bytes, sizeof bytes - 1, &written, nullptr);
        ::CloseHandle(file);
    }
    const HWND window = frame->m_hWnd;
    g_answers = {IDOK};
    frame->PostMessage(WM_CLOSE);
    EXPECT_FALSE(frame->OpenFileInEditor(broken.c_str()));
    ASSERT_TRUE(::IsWindow(window)) << "closed under the opening";
    EXPECT_EQ(1u, g_boxTexts.size());
    EXPECT_TRUE(PumpUntil([window] { return !::IsWindow(window); }, 5000)) << "the close asked for is lost";
    EXPECT_EQ(nullptr, theApp.m_pEditorFrame);
}

// A picture's own menus (the canvas's in each frame, the layer panel's) take the start page's
// logo strip as the menu bar's do, and are measured with it: every item's whole text shows.
TEST_F(MainFrameTest, LayerMenusShowTheLogoStripAndEveryWholeText)
{
    ASSERT_TRUE(theApp.CreateStartPage());
    theApp.m_pStartPage->ShowStartPage(SW_HIDE);
    const int logo = theApp.m_pStartPage->m_menuLogo.GetBitmapSize().cx;
    ASSERT_GT(logo, 0);
    CChildFrame* picture = Open(SamplePicture());
    ASSERT_NE(nullptr, picture);
    CKQLayerListView& list = frame->layerBar.list;
    theApp.ShowEffectFrame();
    theApp.ShowCosmetFrame();
    PumpPending();
    ASSERT_TRUE(theApp.m_pEffectFrame && theApp.m_pEffectFrame->OpenPicture(SamplePicture().c_str()));
    ASSERT_TRUE(theApp.m_pCosmetFrame && theApp.m_pCosmetFrame->OpenPicture(SamplePicture().c_str()));
    const struct {
        const char* what;
        CWnd* main;
        std::function<void()> open;
    } menus[] = {
        {"the editor's canvas", frame, [&] { picture->view.OnLayerMenuRequest(); }},
        {"the layer panel", frame,
         [&] {
             // A right click on the picture's cell.
             list.SendMessage(WM_CANVAS_REFRESH);
             ASSERT_FALSE(list.items.empty());
             CPoint at = list.items[0].rect.CenterPoint();
             list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
             list.ClientToScreen(&at);
             list.SendMessage(WM_CONTEXTMENU, WPARAM(list.m_hWnd), MAKELPARAM(at.x, at.y));
         }},
        {"the effect studio's canvas", theApp.m_pEffectFrame, [&] { theApp.m_pEffectFrame->view.OnLayerMenuRequest(); }},
        {"the cosmetics canvas", theApp.m_pCosmetFrame, [&] { theApp.m_pCosmetFrame->view.OnLayerMenuRequest(); }},
    };
    CClientDC dc(CWnd::GetDesktopWindow());
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    for (const auto& m : menus) {
        SCOPED_TRACE(m.what);
        theApp.m_pMainWnd = m.main;
        m.open();
        PumpPending();
        CBCGPPopupMenu* popup = CBCGPPopupMenu::GetTopMenu();
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(logo, popup->GetLogoWidth());
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            const CString text = popup->GetMenuItemText(i);
            if (text.IsEmpty())
                continue;
            // The text column: the item less its check column (34) and arrow column (22).
            EXPECT_LE(dc.GetTextExtent(text).cx, popup->GetItemRect(i).Width() - 34 - 22) << testing::PrintToString(std::wstring(text.GetString()));
        }
        popup->CloseMenu();
        PumpPending();
    }
    dc.SelectObject(old);
}

// A picture handed over (one that goes back, and a capture) shows in the title and the bars as it
// arrives, where no idle pass runs before the user's next input: nothing to undo or delete, where
// the picture in front before had both.
TEST_F(MainFrameTest, AHandedPictureShowsInTheTitleAndBarsAsItArrives)
{
    CChildFrame* before = Open(SamplePicture());
    ASSERT_NE(nullptr, before);
    CZVImage square;
    ASSERT_TRUE(square.Create(20, 20, 24));
    ASSERT_TRUE(before->view.doc.AddImageLayer(square, FALSE));
    before->view.doc.layers.currentId = 1;
    before->view.FlipLayerHorizontal();
    before->view.doc.history.MarkSaved();   // closes without a question
    CZVImage picture;
    ASSERT_TRUE(picture.Create(40, 30, 24));
    const struct {
        const char* what;
        std::function<bool()> take;
    } routes[] = {
        {"a picture that goes back", [&] { return frame->TakeHandedOver(&picture); }},
        {"a capture", [&] { return frame->TakeNewPicture(&picture); }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.what);
        frame->MDIActivate(before);
        IdlePass();
        ASSERT_TRUE(StandardButtonEnabled(ID_EDIT_UNDO_STEP));
        ASSERT_TRUE(StandardButtonEnabled(ID_EDIT_DELETE));
        ASSERT_TRUE(r.take());
        CChildFrame* handed = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
        ASSERT_NE(nullptr, handed);
        ASSERT_NE(before, handed);
        EXPECT_FALSE(StandardButtonEnabled(ID_EDIT_UNDO_STEP));
        EXPECT_FALSE(StandardButtonEnabled(ID_EDIT_DELETE));
        CString title;
        frame->GetWindowText(title);
        const CString name = handed->GetTitle();
        ASSERT_FALSE(name.IsEmpty());
        EXPECT_NE(-1, title.Find(name)) << testing::PrintToString(std::wstring(title.GetString()));
        PumpPending();
    }
}

// The editor waits for its picture only while a mode that gives one back holds it: handed to
// cosmetics, another mode's picture is refused with the message every other mode gives, and
// nothing opens. The page maker and the splitter only bring the editor back: while they are
// open the editor takes the picture.
TEST_F(MainFrameTest, AnEditorWaitsForItsPictureOnlyFromAModeThatGivesItBack)
{
    const struct {
        const char* name;
        UINT command;
        ModeKind mode;
        int32_t code;
        bool waits;
    } cases[] = {
        {"cosmetics", ID_SEND_TO_COSMET, ModeKind::Cosmet, kEditorToCosmet, true},
        {"page maker", ID_SEND_TO_PAGE, ModeKind::Page, kEditorToPage, false},
        {"splitter", ID_SEND_TO_SPLIT, ModeKind::Split, kEditorToSplit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, Open(SamplePicture()));
        frame->SendMessage(WM_COMMAND, c.command);
        PumpPending();
        IModeTarget* lent = theApp.GetModeTarget(c.mode);
        ASSERT_NE(nullptr, lent);
        ASSERT_EQ(c.code, lent->GetOpenerCode());
        const int children = ChildCount();
        CZVImage picture;
        ASSERT_TRUE(picture.Create(40, 30, 24));
        g_boxTexts.clear();
        EXPECT_EQ(!c.waits, theApp.HandOver(ModeKind::Effect, ModeKind::Editor, nullptr, &picture));
        PumpPending();
        if (c.waits) {
            ASSERT_EQ(1u, g_boxTexts.size());
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"waits for its picture")) << g_boxTexts[0];
            EXPECT_EQ(children, ChildCount());
        } else {
            EXPECT_TRUE(g_boxTexts.empty());
            EXPECT_EQ(children + 1, ChildCount());
            EXPECT_TRUE(frame->IsWindowVisible());
        }
        EXPECT_EQ(0, frame->GetOpenerCode());
        frame->giverCode = -1;
        theApp.m_pMainWnd = frame;
        dynamic_cast<CWnd*>(lent)->DestroyWindow();
        theApp.m_pCosmetFrame = nullptr;
        theApp.m_pPageFrame = nullptr;
        theApp.m_pSplitFrame = nullptr;
        frame->ShowWindow(SW_SHOW);
        while (CMDIChildWnd* child = frame->MDIGetActive()) {
            DYNAMIC_DOWNCAST(CChildFrame, child)->view.doc.history.MarkSaved();
            child->DestroyWindow();
        }
        PumpPending();
    }
}

// The shape options on show follow the current layer: a shape's own settings, to change; a
// text, a picture or a locked shape greys them where they are, showing the next shape's, and the
// bar stays, so that the panes under the pointer that chose the layer do not move.
TEST_F(MainFrameTest, ShapeOptionsGreyForALayerTheyCannotChange)
{
    CChildFrame* child = Open(SamplePicture());
    ASSERT_NE(nullptr, child);
    CPicEditView& view = child->view;
    ShapeSettings filled;
    filled.width = 90;
    filled.height = 30;
    filled.fillOn = 1;
    filled.outlineWidth = 9;
    ASSERT_TRUE(view.AddShapeLayer(filled));
    const int shape = view.doc.layers.currentId;
    ShapeSettings thin = filled;
    thin.outlineWidth = 2;
    thin.fillOn = 0;
    ASSERT_TRUE(view.AddShapeLayer(thin));
    const int locked = view.doc.layers.currentId;
    view.doc.layers.GetCurrentLayer()->locked = 1;
    ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"Words", 40)));
    const int text = view.doc.layers.currentId;
    frame->SendMessage(WM_COMMAND, ID_TOOL_POINT);
    const auto choose = [&](int id) {
        view.doc.layers.currentId = id;
        view.OnCurrentLayerNotify();
        PumpPending();
    };
    choose(shape);
    CDlgEditorShape* options = frame->contextBar.shape.get();
    ASSERT_NE(nullptr, options);
    ASSERT_TRUE(frame->contextBar.IsVisible());
    EXPECT_TRUE(options->OptionsEnabled());
    EXPECT_EQ(9, options->m_borderWidth);
    CRect pane;
    frame->layerBar.GetWindowRect(&pane);
    const struct {
        const char* name;
        int id;
    } others[] = {{"a text", text}, {"a locked shape", locked}, {"the picture", 0}};
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        choose(o.id);
        EXPECT_TRUE(frame->contextBar.IsVisible());
        EXPECT_FALSE(options->OptionsEnabled());
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(options->m_hWnd, IDC_OPTION_SIZE)));
        CRect now;
        frame->layerBar.GetWindowRect(&now);
        EXPECT_EQ(pane, now);
        choose(shape);
        EXPECT_TRUE(options->OptionsEnabled());
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(options->m_hWnd, IDC_OPTION_SIZE)));
    }
    // An undo or redo that makes another layer current is a choice of that layer: the options
    // go live for a shape and grey for a text, as a click on it makes them.
    choose(text);
    ASSERT_TRUE(view.AddShapeLayer(filled));
    view.OnCurrentLayerNotify();
    EXPECT_TRUE(options->OptionsEnabled());
    const auto liveFor = [&] {
        const CLayerInfo* current = view.doc.layers.GetCurrentLayer();
        return current && current->type == LAYER_SHAPE && !current->locked;
    };
    int changes = 0;
    for (UINT step : {UINT(ID_EDIT_UNDO_STEP), UINT(ID_EDIT_REDO_STEP)}) {
        SCOPED_TRACE(step == ID_EDIT_UNDO_STEP ? "undo" : "redo");
        const bool wasLive = liveFor();
        frame->SendMessage(WM_COMMAND, step);
        PumpPending();
        changes += liveFor() != wasLive;
        EXPECT_EQ(liveFor(), options->OptionsEnabled());
        EXPECT_EQ(liveFor(), ::IsWindowEnabled(::GetDlgItem(options->m_hWnd, IDC_OPTION_SIZE)) != FALSE);
    }
    EXPECT_GE(changes, 1) << "the undo made the text current again";

    // The Shape tool's options are the next shape's: a text chosen meanwhile leaves them live.
    frame->SendMessage(WM_COMMAND, ID_TOOL_SHAPE);
    choose(text);
    EXPECT_TRUE(options->OptionsEnabled());
}

// The pop-up menus' logo strip names the program in the user's language: the English picture in
// English, the translated name over the picture's colours in Chinese.
TEST_F(MainFrameTest, TheMenuLogoStripNamesTheProgramInTheUsersLanguage)
{
    ASSERT_TRUE(theApp.CreateStartPage());
    theApp.m_pStartPage->ShowStartPage(SW_HIDE);
    const CSize logo = theApp.m_pStartPage->m_menuLogo.GetBitmapSize();
    ASSERT_GT(logo.cx, 0);
    const CRect strip(0, 0, logo.cx, logo.cy + 200);
    // The strip as drawn, its pixels read back.
    const auto drawn = [&] {
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, strip.Width(), strip.Height());
        CBitmap* old = dc.SelectObject(&bitmap);
        EXPECT_TRUE(theApp.m_pStartPage->OnDrawMenuLogo(&dc, nullptr, strip));
        std::vector<COLORREF> pixels;
        for (int y = strip.bottom - logo.cy; y < strip.bottom; ++y)
            for (int x = 0; x < strip.right; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(old);
        return pixels;
    };
    const std::vector<COLORREF> english = drawn();
    const std::wstring languages = std::wstring(CZVUILibApp::GetLanguageFolder().GetString());
    ASSERT_TRUE(LoadLanguageFile((languages + L"Simplified Chinese.txt").c_str()));
    const std::vector<COLORREF> chinese = drawn();
    LoadCurrentLanguage();
    ASSERT_EQ(english.size(), chinese.size());
    size_t differing = 0;
    for (size_t i = 0; i < english.size(); ++i)
        differing += english[i] != chinese[i];
    EXPECT_GT(differing, english.size() / 50) << "the Chinese strip shows the English picture";
    EXPECT_EQ(english, drawn()) << "back in English, the picture again";
}

namespace {

// The menu button on the frame of a layer, clicked as the user clicks it, for each kind of layer,
// level and turned: the layer menu shows, drawn on the screen over the picture, with all its
// items; Escape closes it and hands the keys back, so the next Ctrl+Z takes a step back.
TEST_F(MainFrameTest, TheLayerFramesMenuButtonShowsTheMenuAndGivesTheKeysBack)
{
    const struct {
        const char* name;
        bool shape;
        int angle;
        bool drawn;   // with the Shape tool, by a drag
    } rows[] = {
        {"shape drawn with the tool", true, 0, true},
        {"shape drawn with the tool, turned 30", true, 30, true},
        {"shape", true, 0},
        {"shape turned 30", true, 30},
        {"text", false, 0},
        {"text turned 30", false, 30},
    };
    // As in the program, the start page is there, hidden: the menus carry its logo strip.
    ASSERT_TRUE(theApp.CreateStartPage());
    theApp.m_pStartPage->ShowStartPage(SW_HIDE);
    theApp.m_pMainWnd = frame;
    HMENU resource = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_LAYER_MENU));
    ASSERT_NE(resource, nullptr);
    const int items = ::GetMenuItemCount(::GetSubMenu(resource, 0));
    ::DestroyMenu(resource);
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CChildFrame* child = Open(SamplePicture());
        ASSERT_NE(nullptr, child);
        CPicEditView& view = child->view;
        frame->SendMessage(WM_COMMAND, r.drawn ? ID_TOOL_SHAPE : ID_TOOL_POINT);
        if (r.drawn) {
            const RECT canvas = view.doc.canvasRect;
            const CPoint a((canvas.left * 3 + canvas.right) / 4, (canvas.top * 3 + canvas.bottom) / 4);
            const CPoint b((canvas.left + canvas.right * 3) / 4, (canvas.top + canvas.bottom * 3) / 4);
            view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
            view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((a.x + b.x) / 2, (a.y + b.y) / 2));
            view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
            view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
            // The shape options that came up with the shape left the keys with the picture.
            EXPECT_EQ(::GetFocus(), view.m_hWnd) << "the shape bar took the keys";
            PumpPending();
            ASSERT_NE(view.doc.layers.GetCurrentLayer(), nullptr);
            ASSERT_EQ(view.doc.layers.GetCurrentLayer()->type, LAYER_SHAPE);
        } else if (r.shape) {
            ShapeSettings shape;
            shape.width = 160;
            shape.height = 100;
            shape.outlineWidth = 2;
            ASSERT_TRUE(view.AddShapeLayer(shape));
        } else {
            ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"Menu", 40)));
        }
        CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
        ASSERT_NE(layer, nullptr);
        if (!r.drawn) {
            // In the middle of the picture, where the user would put it.
            const RECT canvas = view.doc.canvasRect;
            layer->location.x = (canvas.left + canvas.right - layer->width * view.doc.zoom) / 2.0f;
            layer->location.y = (canvas.top + canvas.bottom - layer->height * view.doc.zoom) / 2.0f;
            view.doc.UpdateLayerOrigin(layer);
            view.doc.CalcLayerTracker(layer);
        }
        if (r.angle) {
            ASSERT_TRUE(view.SetSelectedLayerAngle(r.angle));
            view.doc.CommitCurrentLayer(FALSE);
        }
        const int position = view.doc.history.position;
        ASSERT_GT(position, 0);
        view.SendMessage(WM_CANVAS_REFRESH);
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpPending();
        CRect client;
        view.GetClientRect(&client);
        const CRect button = view.frame.handleRects[0];
        // Each row's click a little aside of the last one's: two rows never make a double-click.
        CPoint at = button.CenterPoint();
        at.x += (row++ % 2 ? 1 : -1) * std::max(1, button.Width() / 4);
        ASSERT_TRUE(client.PtInRect(at)) << "the button is on the window";
        ASSERT_EQ(view.HitTestTracker(at.x, at.y), HIT_MENU);
        // The screen where the menu will open, at the pointer: the picture and the frame.
        const CRect around(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        const testsupport::Pixels before = testsupport::ReadScreen(around);
        ASSERT_TRUE(testsupport::ClickAt(view.m_hWnd, at));
        ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetTopMenu() != nullptr; })) << "no menu";
        CBCGPPopupMenu* menu = CBCGPPopupMenu::GetTopMenu();
        EXPECT_TRUE(menu->IsWindowVisible());
        EXPECT_EQ(menu->GetMenuItemCount(), items);
        EXPECT_TRUE(PumpUntil([menu] { return !::GetUpdateRect(menu->m_hWnd, nullptr, FALSE); })) << "never drawn";
        // What the user sees there is the menu: most of its place shows other pixels than the
        // picture did before it opened.
        CRect shown;
        menu->GetWindowRect(&shown);
        shown &= around;
        const auto covered = [&] {
            const testsupport::Pixels now = testsupport::ReadScreen(around);
            size_t inside = 0, changed = 0;
            for (int y = around.top; y < around.bottom; ++y)
                for (int x = around.left; x < around.right; ++x)
                    if (shown.PtInRect(CPoint(x, y))) {
                        ++inside;
                        changed += now.Colour(x - around.left, y - around.top) != before.Colour(x - around.left, y - around.top);
                    }
            return inside > 0 && changed * 4 > inside * 3;
        };
        EXPECT_TRUE(PumpUntil(covered)) << "the menu is not on the screen";
        ASSERT_TRUE(testsupport::TypeKeyHere(VK_ESCAPE));
        ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetTopMenu() == nullptr; })) << "Escape left the menu";
        ASSERT_TRUE(testsupport::TypeControlKeyHere('Z'));
        EXPECT_TRUE(PumpUntil([&] { return view.doc.history.position == position - 1; }))
            << "the first Ctrl+Z after the menu took no step back";
    }
}

}  // namespace
