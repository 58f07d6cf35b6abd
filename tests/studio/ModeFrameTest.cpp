// The mode-frame kit in real windows: the view's own host, hand-over and hand-back by opener code
// (with recording targets in place of the other modes), closing with unsaved work, the shared
// zoom, the flattened copy, tool tips and activation.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "ClipboardPicture.h"
#include "BoxLooks.h"
#include "CommandState.h"
#include "DragDataSource.h"
#include "DlgSplitExport.h"
#include "FrameCommandMath.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "MainFrameCombine.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "EffectStudioIds.h"
#include "ToolPaletteIds.h"
#include "MainFramePage.h"
#include "MainFrameSplit.h"
#include "MainFrameStartPage.h"
#include "ModeFrame.h"
#include "ScreenCaptureFrame.h"
#include "SplitFrameIds.h"
#include "FileDialogDriver.h"
#include "ModeTestSupport.h"
#include "TestSupport.h"
#include "QueuedBoxAnswers.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;
using testsupport::RecordingTarget;
using testsupport::TempFolder;

class CKitTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CKitTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
    // A recording target stands for each mode the test put one in for; the editor is the real
    // one unless a test replaced it, and so is every other mode in a test of the real frames.
    IModeTarget* GetModeTarget(ModeKind kind) override
    {
        if (RecordingTarget* target = targets[static_cast<size_t>(kind)].get())
            return target;
        return kind == ModeKind::Editor || realModes ? CLumivoToolsApp::GetModeTarget(kind) : nullptr;
    }
    IModeTarget* OpenModeTarget(ModeKind kind) override
    {
        opened.push_back(kind);
        if (realModes && !targets[static_cast<size_t>(kind)])
            return CLumivoToolsApp::OpenModeTarget(kind);
        return GetModeTarget(kind);
    }
    std::array<std::unique_ptr<RecordingTarget>, static_cast<size_t>(ModeKind::Count)> targets;
    std::vector<ModeKind> opened;
    bool realModes = false;
};
CKitTestApp theApp;

// ---- message boxes answered from a timer ----

using testsupport::AnswerBoxes;
using testsupport::g_answers;
using testsupport::g_boxTexts;

std::wstring SamplePicture()
{
    return BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
}

// A mode frame as the modes build on the kit: the view as its client, the shared status bar.
class CTestModeFrame : public CModeFrame {
public:
    explicit CTestModeFrame(ModeKind kind = ModeKind::Cosmet, int32_t opener = kStartPageToCosmet) : CModeFrame(kind, opener)
    {
        SetView(&view);
    }
    using CModeFrame::OpenPictureFile;
    CPicEditView view;
    int closedHooks = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CModeFrame::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return -1;
        return CreateStatusBar() ? 0 : -1;
    }
    void OnModeClosed() override { ++closedHooks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestModeFrame, CModeFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class ModeFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_boxTexts.clear();
        m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
        for (auto& target : theApp.targets)
            target.reset();
        theApp.opened.clear();
        theApp.realModes = false;
    }
    void TearDown() override
    {
        for (HWND frame : m_frames)
            if (::IsWindow(frame))
                ::DestroyWindow(frame);
        CloseRealFrames();
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        DrainQuit();
    }
    // The frame with the sample picture (none for an empty path), shown and the main window.
    CTestModeFrame* MakeFrame(const std::wstring& picture, ModeKind kind = ModeKind::Cosmet, int32_t opener = kStartPageToCosmet)
    {
        auto* frame = new CTestModeFrame(kind, opener);
        if (!frame->Create(nullptr, L"mode", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)))
            return nullptr;
        m_frames.push_back(frame->m_hWnd);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        theApp.m_pMainWnd = frame;
        if (!picture.empty() && !frame->view.OpenFile(picture.c_str()))
            return nullptr;
        PumpPending();
        return frame;
    }
    void MakeStartPage()
    {
        ASSERT_TRUE(theApp.CreateStartPage());
        theApp.m_pStartPage->ShowStartPage(SW_HIDE);
    }
    // A new editor frame, the program's, beside the giver, which is shown and the main window.
    static CMainFrame* NewEditorBeside(CTestModeFrame& giver)
    {
        auto* editor = new CMainFrame;
        if (!editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return nullptr;
        theApp.m_pEditorFrame = editor;
        giver.ShowWindow(SW_SHOW);
        theApp.m_pMainWnd = &giver;
        return editor;
    }
    RecordingTarget& Target(ModeKind kind)
    {
        auto& slot = theApp.targets[static_cast<size_t>(kind)];
        slot = std::make_unique<RecordingTarget>();
        return *slot;
    }
    static bool DrainQuit() { return testsupport::TakeWaitingQuit(); }
    // A row's start page and main window gone, and the quit that left, so that the next row
    // starts as the first.
    static void EndRow()
    {
        if (theApp.m_pStartPage && theApp.m_pStartPage->m_hWnd)
            theApp.m_pStartPage->DestroyWindow();
        theApp.m_pStartPage = nullptr;
        theApp.m_pMainWnd = nullptr;
        PumpPending();
        DrainQuit();
    }
    // The frame closed with unsaved work, No answered to any question, and gone.
    static void CloseChangedAnsweringNo(CTestModeFrame* frame)
    {
        frame->view.modified = 1;
        g_answers.assign({IDNO});
        g_boxTexts.clear();
        const HWND hwnd = frame->m_hWnd;
        frame->SendMessage(WM_CLOSE);
        PumpUntil([&] { return !::IsWindow(hwnd); });
        EXPECT_FALSE(::IsWindow(hwnd));
    }
    // The program's own frame of the mode, opened as the start page opens it; not yet idle, as
    // the user first sees it.
    static CFrameWnd* OpenRealFrame(ModeKind kind)
    {
        theApp.realModes = true;
        if (kind == ModeKind::Capture) {
            theApp.ShowScreenCapture(false);
            return theApp.m_pCaptureFrame;
        }
        return dynamic_cast<CFrameWnd*>(theApp.OpenModeTarget(kind));
    }
    // The program's mode frames a test opened, gone without a question.
    static void CloseRealFrames()
    {
        testsupport::CloseModeFrames(theApp);
        theApp.realModes = false;
    }
    // A test that answers its boxes itself stops the fixture's answerer for the while.
    void PauseBoxAnswers() { ::KillTimer(nullptr, m_timer); }
    void ResumeBoxAnswers() { m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes); }

private:
    UINT_PTR m_timer = 0;
    std::vector<HWND> m_frames;
};

// Each code names one transition: the frame it is written into hands its picture back to the
// frame that wrote it; the start page's and the command line's codes bring the page back or end.
TEST(OpenerCodesTest, EachCodeHandsBackToTheFrameThatWroteIt)
{
    const struct {
        int32_t code;
        ModeKind self;
        HandBack action;
        ModeKind target;
    } cases[] = {
        {kStartPageToEditor, ModeKind::Editor, HandBack::StartPage, ModeKind::Count},
        {kStartPageToEffect, ModeKind::Effect, HandBack::StartPage, ModeKind::Count},
        {kCaptureToSplit, ModeKind::Split, HandBack::StartPage, ModeKind::Count},
        {kCosmetToEditor, ModeKind::Editor, HandBack::Target, ModeKind::Cosmet},
        {kSplitToEditor, ModeKind::Editor, HandBack::Target, ModeKind::Split},
        {kEditorToSplit, ModeKind::Split, HandBack::Target, ModeKind::Editor},
        {kCombineToEffect, ModeKind::Effect, HandBack::Target, ModeKind::Combine},
        {kCommandLineToEditor, ModeKind::Editor, HandBack::Quit, ModeKind::Count},
        {kCommandLineToSplit, ModeKind::Split, HandBack::Quit, ModeKind::Count},
        {kCosmetToEditor, ModeKind::Cosmet, HandBack::Nothing, ModeKind::Count},   // the editor's code
        {kStartPageToCosmet, ModeKind::Effect, HandBack::Nothing, ModeKind::Count},
        {kStartPageToCombine, ModeKind::Combine, HandBack::StartPage, ModeKind::Count},
        {31, ModeKind::Combine, HandBack::Nothing, ModeKind::Count},   // no code at all
        {kStartPageToCombine, ModeKind::Page, HandBack::Nothing, ModeKind::Count},
        {-1, ModeKind::Editor, HandBack::Nothing, ModeKind::Count},
    };
    for (const auto& c : cases) {
        const HandBackStep step = HandBackOf(c.self, c.code);
        EXPECT_EQ(c.action, step.action) << c.code;
        if (c.action == HandBack::Target) {
            EXPECT_EQ(c.target, step.target) << c.code;
        }
    }
    // Whatever one frame writes into another, the other gives back to it.
    const int kinds = static_cast<int>(ModeKind::Count);
    int transitions = 0;
    for (int from = 0; from < kinds; ++from)
        for (int to = 0; to < kinds; ++to) {
            const int32_t code = HandOverCode(static_cast<ModeKind>(from), static_cast<ModeKind>(to));
            if (code < 0 || static_cast<ModeKind>(from) == ModeKind::Capture)
                continue;
            ++transitions;
            const HandBackStep step = HandBackOf(static_cast<ModeKind>(to), code);
            EXPECT_EQ(HandBack::Target, step.action) << code;
            EXPECT_EQ(static_cast<ModeKind>(from), step.target) << code;
            // The page maker, the splitter and the combiner bring the giver back without a
            // picture; every other frame gives its picture back.
            const auto target = static_cast<ModeKind>(to);
            const bool makesOther = target == ModeKind::Page || target == ModeKind::Split || target == ModeKind::Combine;
            EXPECT_EQ(!makesOther, step.givesPicture) << code;
        }
    EXPECT_EQ(19, transitions);
    EXPECT_EQ(kCaptureToSplit, HandOverCode(ModeKind::Capture, ModeKind::Split));
    EXPECT_EQ(-1, HandOverCode(ModeKind::Effect, ModeKind::Split));
}

TEST_F(ModeFrameTest, PointerTextGoesToTheModesOwnBarWhileTheEditorIsOpen)
{
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    ASSERT_EQ(editor, GetEditorHost());
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(frame, frame->view.Host());

    const CRect canvas(frame->view.doc.canvasRect);
    frame->view.OnMouseNotify(EditTool::None, 0, canvas.CenterPoint().x, canvas.CenterPoint().y);
    EXPECT_NE(L"", std::wstring(frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText()));
    EXPECT_EQ(L"", std::wstring(editor->statusBar.FindElement(ID_STATUS_POSITION)->GetText()));
    // A view whose frame set no host still asks the editor.
    CPicEditView loose;
    EXPECT_EQ(editor, loose.Host());
}

TEST_F(ModeFrameTest, StatusBarOfEveryModeWithItsZoomControls)
{
    CTestModeFrame* frame = MakeFrame(L"");
    ASSERT_NE(nullptr, frame);
    const struct {
        UINT id;
        const wchar_t* text;
    } panes[] = {{ID_STATUS_READY, L"Ready"},          {ID_STATUS_INFO, L""}, {ID_STATUS_POSITION, L""},
                 {ID_STATUS_RECT, L""},                {ID_STATUS_CLIPBOARD, L"Copy to clipboard"},
                 {ID_STATUS_EMAIL, L"Email"},          {ID_STATUS_PRINT, L"Print"}, {ID_STATUS_ZOOM, L"100%"}};
    for (const auto& p : panes) {
        CBCGPBaseRibbonElement* element = frame->statusBar.FindElement(p.id);
        ASSERT_NE(nullptr, element) << p.id;
        EXPECT_EQ(std::wstring(p.text), std::wstring(element->GetText())) << p.id;
    }
    EXPECT_EQ(nullptr, frame->statusBar.FindElement(ID_STATUS_GRID));
    ASSERT_NE(nullptr, frame->zoom.slider);
    EXPECT_EQ(frame->zoom.slider, frame->statusBar.FindElement(ID_STATUS_ZOOM_SLIDER));
    EXPECT_EQ(320, frame->zoom.slider->GetRangeMax());
    EXPECT_EQ(10, frame->zoom.slider->GetPos());
    // Without a picture the zoom commands change nothing.
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    EXPECT_EQ(10, frame->zoom.slider->GetPos());
}

using StateItem = testsupport::CommandState;

StateItem Update(CWnd& frame, UINT id)
{
    return testsupport::UpdateOf(frame, id);
}

TEST_F(ModeFrameTest, SharedZoomOnTheModesView)
{
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    CPicEditView& view = frame->view;

    const float before = view.doc.zoom;
    frame->zoom.slider->SetPos(0, FALSE);
    frame->SendMessage(WM_COMMAND, ID_STATUS_ZOOM_SLIDER);
    EXPECT_EQ(before, view.doc.zoom);

    view.doc.zoom = 15.0f;
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    EXPECT_EQ(16.0f, view.doc.zoom);
    EXPECT_FALSE(Update(*frame, ID_ZOOM_IN_STEP).enabled);
    EXPECT_EQ(320, frame->zoom.slider->GetPos());
    view.doc.zoom = 0.056f;
    EXPECT_TRUE(Update(*frame, ID_ZOOM_OUT_STEP).enabled);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
    EXPECT_FLOAT_EQ(0.05f, view.doc.zoom);
    EXPECT_FALSE(Update(*frame, ID_ZOOM_OUT_STEP).enabled);

    // Each preset sets its zoom, and only its own item is checked then.
    for (size_t i = 0; const ZoomPreset* preset = ZoomPresetAt(i); ++i) {
        frame->SendMessage(WM_COMMAND, preset->id);
        EXPECT_EQ(preset->sliderPosition, frame->zoom.slider->GetPos()) << preset->id;
        EXPECT_EQ(ZoomPaneText(view.doc.zoom), std::wstring(frame->zoom.pane->GetText())) << preset->id;
        for (size_t j = 0; const ZoomPreset* other = ZoomPresetAt(j); ++j)
            EXPECT_EQ(i == j, Update(*frame, other->id).checked) << preset->id << " " << other->id;
    }
    frame->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
    EXPECT_EQ(view.doc.GetFitZoom(), view.doc.zoom);
    EXPECT_TRUE(Update(*frame, ID_ZOOM_FIT).checked);
}

TEST_F(ModeFrameTest, CopyPutsThePictureAtItsOwnSizeWhateverTheZoom)
{
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    const CZVImage* background = frame->view.doc.GetBackgroundImage();
    ASSERT_NE(nullptr, background);
    frame->zoom.slider->SetPos(40, FALSE);
    frame->SendMessage(WM_COMMAND, ID_STATUS_ZOOM_SLIDER);
    ASSERT_EQ(2.0f, frame->view.doc.zoom);
    frame->SendMessage(WM_COMMAND, ID_STATUS_CLIPBOARD);
    EXPECT_TRUE(g_boxTexts.empty());
    CZVImage copied;
    ASSERT_TRUE(ReadClipboardPicture(frame->m_hWnd, copied));
    EXPECT_EQ(background->GetWidth(), copied.GetWidth());
    EXPECT_EQ(background->GetHeight(), copied.GetHeight());

    // A clipboard another program holds open is told, as a refused picture would be.
    HANDLE opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        ClipboardLock held(nullptr);
        ::SetEvent(opened);
        ::WaitForSingleObject(release, 10000);
    });
    ::WaitForSingleObject(opened, 5000);
    EXPECT_FALSE(modeframe::CopyFlattened(frame->view, frame->m_hWnd));
    ::SetEvent(release);
    holder.join();
    ::CloseHandle(opened);
    ::CloseHandle(release);
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"Unable to set clipboard data"));
}

TEST_F(ModeFrameTest, ToolTipsActivationAndPopupForwarding)
{
    CTestModeFrame* frame = MakeFrame(L"");
    ASSERT_NE(nullptr, frame);
    const struct {
        UINT id;
        const wchar_t* text;
    } tips[] = {{31006, L"Redo"}, {31015, L"Rotate"}, {32923, L"Save the active image with a new name"},
                {32925, L"Add picture"}, {32980, L"Add text"}, {40000, L"kept"}};
    for (const auto& t : tips) {
        CBCGPToolbarButton button(t.id, -1);
        CString text = L"kept";
        EXPECT_TRUE(frame->GetToolbarButtonToolTipText(&button, text));
        EXPECT_EQ(std::wstring(t.text), std::wstring(text)) << t.id;
    }

    CFrameWnd other;
    ASSERT_TRUE(other.Create(nullptr, L"other"));
    theApp.m_pMainWnd = &other;
    theApp.SetRegistryBase(L"StartPage Settings");
    frame->ActivateMode(L"Cosmet Settings");
    EXPECT_EQ(frame, theApp.m_pMainWnd);
    EXPECT_EQ(L"Cosmet Settings", std::wstring(theApp.GetRegistryBase()));
    other.DestroyWindow();

    // Pop-up menus take the start page's logo strip; without a start page, no strip.
    auto* plain = new CBCGPPopupMenu;
    EXPECT_TRUE(frame->OnShowPopupMenu(plain));
    EXPECT_EQ(0, plain->GetLogoWidth());
    delete plain;
    MakeStartPage();
    auto* menu = new CBCGPPopupMenu;
    frame->OnShowPopupMenu(menu);
    EXPECT_EQ(theApp.m_pStartPage->m_menuLogo.GetBitmapSize().cx, menu->GetLogoWidth());
    EXPECT_GT(menu->GetLogoWidth(), 0);
    delete menu;
}

// What closing does by the opener code, with the other modes as recording targets.
TEST_F(ModeFrameTest, HandBackByEveryOpenerCode)
{
    enum Expect { StartPage, ToTarget, Quit, Nothing };
    const struct {
        int32_t code;
        ModeKind target;   // the recording target put in place, Count: none
        Expect expect;
    } cases[] = {
        {kStartPageToCosmet, ModeKind::Count, StartPage},
        {kEditorToCosmet, ModeKind::Editor, ToTarget},
        {kEffectToCosmet, ModeKind::Effect, ToTarget},
        {kPageToCosmet, ModeKind::Page, ToTarget},
        {kCombineToCosmet, ModeKind::Combine, ToTarget},
        {kSplitToCosmet, ModeKind::Split, ToTarget},
        {kPageToCosmet, ModeKind::Count, Nothing},   // the page maker closed meanwhile: skipped
        {kCommandLineToCosmet, ModeKind::Count, Quit},
        {kCosmetToEditor, ModeKind::Editor, Nothing},   // a code of another frame's
        {77, ModeKind::Count, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        for (auto& target : theApp.targets)
            target.reset();
        RecordingTarget* target = c.target != ModeKind::Count ? &Target(c.target) : nullptr;
        MakeStartPage();
        CTestModeFrame* frame = MakeFrame(SamplePicture(), ModeKind::Cosmet, c.code);
        ASSERT_NE(nullptr, frame);
        const HWND hwnd = frame->m_hWnd;
        const CSize size(static_cast<int>(frame->view.doc.GetBackgroundImage()->GetWidth()),
                         static_cast<int>(frame->view.doc.GetBackgroundImage()->GetHeight()));
        frame->SendMessage(WM_CLOSE);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(c.expect == Quit, DrainQuit());
        const bool pageShown = theApp.m_pStartPage && theApp.m_pStartPage->m_hWnd && theApp.m_pStartPage->IsWindowVisible();
        EXPECT_EQ(c.expect == StartPage, pageShown);
        if (c.expect == StartPage) {
            EXPECT_EQ(theApp.m_pStartPage, theApp.m_pMainWnd);
        }
        if (target) {
            EXPECT_EQ(c.expect == ToTarget, target->handedBack);
            EXPECT_EQ(c.expect == ToTarget, target->inFront);
            if (c.expect == ToTarget) {
                EXPECT_EQ(static_cast<DWORD>(size.cx), target->received.GetWidth());
                EXPECT_EQ(static_cast<DWORD>(size.cy), target->received.GetHeight());
            }
        }
        EndRow();
    }
}

TEST_F(ModeFrameTest, HandOverWritesTheTransitionsCodeAndGivesThePicture)
{
    RecordingTarget& editor = Target(ModeKind::Editor);
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    CZVImage picture(*frame->view.doc.GetBackgroundImage());
    EXPECT_TRUE(frame->HandOverTo(ModeKind::Editor, &picture));
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(kCosmetToEditor, editor.code);
    EXPECT_TRUE(editor.handedOver);
    EXPECT_EQ(picture.GetWidth(), editor.received.GetWidth());
    // A mode that does not open keeps this frame in front.
    frame->ShowWindow(SW_SHOW);
    EXPECT_FALSE(frame->HandOverTo(ModeKind::Page, &picture));
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ((std::vector<ModeKind>{ModeKind::Editor, ModeKind::Page}), theApp.opened);
}

TEST_F(ModeFrameTest, TheEditorTakesPicturesOverAndBack)
{
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    const CZVImage picture(*frame->view.doc.GetBackgroundImage());
    ASSERT_TRUE(frame->HandOverTo(ModeKind::Editor, &picture));
    // The editor was open already: the code names the picture's giver, its own opener stays.
    EXPECT_EQ(kCosmetToEditor, editor->giverCode);
    EXPECT_EQ(kStartPageToEditor, editor->openerCode);
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(nullptr, child);
    ASSERT_NE(nullptr, child->view.doc.GetBackgroundImage());
    EXPECT_EQ(picture.GetWidth(), child->view.doc.GetBackgroundImage()->GetWidth());
    EXPECT_TRUE(child->view.IsModified());   // a new picture, unsaved

    // Given back smaller, the picture in front takes it as its background. The giver closing is
    // still the main window: the editor takes that place at once, and its layer list, which reads
    // the main window's picture, lists the picture's layer.
    CZVImage smaller(picture);
    ASSERT_TRUE(smaller.Resample(picture.GetWidth() / 2, picture.GetHeight() / 2));
    theApp.m_pMainWnd = frame;
    editor->TakeHandedBack(smaller);
    EXPECT_EQ(smaller.GetWidth(), child->view.doc.GetBackgroundImage()->GetWidth());
    EXPECT_EQ(smaller.GetHeight(), child->view.doc.GetBackgroundImage()->GetHeight());
    EXPECT_EQ(static_cast<CWnd*>(editor), theApp.m_pMainWnd);
    EXPECT_EQ(1u, editor->layerBar.list.items.size());
    testsupport::CloseEditorAndStartPage(theApp);
    PumpPending();

    // With its giver waiting the picture is the giver's work: it arrives unmarked, the editor is
    // the main window at once, and the close asks only about the editor's own other picture; the
    // giver gets back the picture it handed over, not the one in front.
    RecordingTarget& giver = Target(ModeKind::Cosmet);
    editor = NewEditorBeside(*frame);
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(frame->HandOverTo(ModeKind::Editor, &smaller));
    EXPECT_EQ(static_cast<CWnd*>(editor), theApp.m_pMainWnd);
    auto* handed = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(nullptr, handed);
    EXPECT_FALSE(handed->view.IsModified());
    handed->view.modified = 1;   // worked on in the editor
    ASSERT_TRUE(editor->OpenFileInEditor(SamplePicture().c_str()));
    auto* own = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(handed, own);
    own->view.modified = 1;
    g_answers.assign({IDNO});
    g_boxTexts.clear();
    const HWND editorWindow = editor->m_hWnd;
    editor->SendMessage(WM_CLOSE);
    PumpUntil([&] { return g_boxTexts.size() == 1u && !::IsWindow(editorWindow); });
    EXPECT_EQ(1u, g_boxTexts.size());
    EXPECT_FALSE(::IsWindow(editorWindow));
    ASSERT_TRUE(giver.handedBack);
    EXPECT_EQ(smaller.GetWidth(), giver.received.GetWidth());
    EXPECT_EQ(smaller.GetHeight(), giver.received.GetHeight());

    // A file dropped on the window the giver's picture came in takes that picture's place there:
    // the giver's picture is no longer in the editor, so the giver stops waiting for it, and the
    // editor's close gives the dropped file to nobody.
    {
        for (auto& target : theApp.targets)
            target.reset();
        RecordingTarget& dropGiver = Target(ModeKind::Cosmet);
        editor = NewEditorBeside(*frame);
        ASSERT_NE(nullptr, editor);
        ASSERT_TRUE(frame->HandOverTo(ModeKind::Editor, &smaller));
        auto* window = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(editor->HoldsPictureToGiveBack());
        KQPathSet dropped;
        dropped.Insert(ALT::TString<wchar_t, 0, 8>(SamplePicture().c_str()));
        window->view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(dragdrop::MakeDropFilesBlock(dropped)));
        ASSERT_TRUE(PumpUntil([&] {
            const CZVImage* shown = window->view.doc.GetBackgroundImage();
            return shown && shown->GetWidth() == picture.GetWidth();
        })) << "the dropped file did not come in";
        EXPECT_FALSE(editor->HoldsPictureToGiveBack()) << "the dropped file would go back as the giver's picture";
        g_answers.clear();
        g_boxTexts.clear();
        const HWND closing = editor->m_hWnd;
        editor->SendMessage(WM_CLOSE);
        PumpUntil([&] { return !::IsWindow(closing); });
        EXPECT_FALSE(::IsWindow(closing));
        EXPECT_TRUE(g_boxTexts.empty()) << "the dropped file, saved as it is, was asked about";
        EXPECT_FALSE(dropGiver.handedBack) << "the dropped file went back in place of the giver's picture";
        theApp.m_pMainWnd = nullptr;
    }

    // A capture handed to the editor while a giver waits writes no code to go back by: it is the
    // editor's new work, unsaved, and asked about at the close, which gives the giver its own
    // picture back; so whether the giver opened the editor or handed its picture to an editor
    // open already.
    CZVImage capture(picture);
    ASSERT_TRUE(capture.Resample(picture.GetWidth() / 4, picture.GetHeight() / 4));
    for (bool asOpener : {true, false}) {
        SCOPED_TRACE(asOpener ? "the giver opened the editor" : "the giver came later");
        for (auto& target : theApp.targets)
            target.reset();
        RecordingTarget& waiting = Target(ModeKind::Cosmet);
        editor = NewEditorBeside(*frame);
        ASSERT_NE(nullptr, editor);
        if (asOpener) {
            // As the route opens an editor for the giver: the code first, then the picture.
            editor->SetOpenerCode(kCosmetToEditor);
            ASSERT_TRUE(editor->TakeHandedOver(&smaller));
        } else {
            ASSERT_TRUE(frame->HandOverTo(ModeKind::Editor, &smaller));
        }
        auto* given = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
        ASSERT_NE(nullptr, given);
        EXPECT_FALSE(given->view.IsModified());
        ASSERT_TRUE(theApp.HandOver(ModeKind::Capture, ModeKind::Editor, nullptr, &capture));
        auto* captured = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
        ASSERT_NE(nullptr, captured);
        ASSERT_NE(given, captured);
        EXPECT_TRUE(captured->view.IsModified());
        EXPECT_EQ(asOpener ? kCosmetToEditor : kStartPageToEditor, editor->openerCode);
        EXPECT_EQ(asOpener ? -1 : kCosmetToEditor, editor->giverCode);
        g_answers.assign({IDNO});
        g_boxTexts.clear();
        const HWND closing = editor->m_hWnd;
        editor->SendMessage(WM_CLOSE);
        PumpUntil([&] { return !::IsWindow(closing) && g_boxTexts.size() == 1u; });
        EXPECT_FALSE(::IsWindow(closing));
        EXPECT_EQ(1u, g_boxTexts.size());
        ASSERT_TRUE(waiting.handedBack);
        EXPECT_EQ(smaller.GetWidth(), waiting.received.GetWidth());
        EXPECT_EQ(smaller.GetHeight(), waiting.received.GetHeight());
        theApp.m_pMainWnd = nullptr;
    }
}

// A hand-over whose target takes nothing leaves the giver in front, the frame the user works
// in: the editor's three commands and a mode frame's hand-over.
TEST_F(ModeFrameTest, AGiverWhosePictureNothingTookComesBack)
{
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    ASSERT_TRUE(editor->OpenFileInEditor(SamplePicture().c_str()));
    const struct {
        UINT command;
        ModeKind target;
    } commands[] = {{ID_SEND_TO_PAGE, ModeKind::Page}, {ID_SEND_TO_SPLIT, ModeKind::Split}, {ID_SEND_TO_COSMET, ModeKind::Cosmet}};
    for (const auto& c : commands) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        RecordingTarget& target = Target(c.target);
        target.takes = false;
        editor->ShowWindow(SW_SHOW);
        theApp.m_pMainWnd = editor;
        editor->SendMessage(WM_COMMAND, c.command);
        PumpUntil([&] { return target.handedOver; });
        EXPECT_TRUE(target.handedOver);
        EXPECT_TRUE(editor->IsWindowVisible());
        EXPECT_EQ(static_cast<CWnd*>(editor), theApp.m_pMainWnd);
        // It took nothing: no picture of the editor's waits there to come back.
        target.code = -1;
    }
    RecordingTarget& refusing = Target(ModeKind::Editor);
    refusing.takes = false;
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    const CZVImage picture(*frame->view.doc.GetBackgroundImage());
    EXPECT_FALSE(frame->HandOverTo(ModeKind::Editor, &picture));
    EXPECT_TRUE(refusing.handedOver);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(static_cast<CWnd*>(frame), theApp.m_pMainWnd);
}

// A picture handed over has no file in the frame that takes it, so that Save asks for one; the
// frame's own picture handed back keeps the file it had there (none for one that came from
// elsewhere). One handed back is unsaved work when it left unsaved or comes back changed.
TEST_F(ModeFrameTest, PicturesTakenOverHaveNoPathThoseBackKeepTheirsAndCountAsUnsaved)
{
    TempFolder folder;
    const std::wstring path = folder.At(L"photo.jpg");
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), path.c_str(), FALSE));
    CTestModeFrame* frame = MakeFrame(path);
    ASSERT_NE(nullptr, frame);
    ASSERT_FALSE(frame->view.filePath.IsEmpty());
    CZVImage other(*frame->view.doc.GetBackgroundImage());
    ASSERT_TRUE(other.Resample(other.GetWidth() / 2, other.GetHeight() / 2));
    frame->TakeHandedOver(&other);
    EXPECT_TRUE(frame->view.filePath.IsEmpty());

    const struct {
        bool hasFile;
        bool leftUnsaved;
        bool changed;
    } cases[] = {{true, false, false}, {true, false, true}, {true, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.hasFile << " left unsaved " << c.leftUnsaved << " changed "
                                        << c.changed);
        if (c.hasFile) {
            ASSERT_TRUE(frame->view.OpenFile(path.c_str()));
        } else {
            ASSERT_TRUE(frame->TakeHandedOver(&other));
        }
        frame->view.modified = c.leftUnsaved ? 1 : 0;
        frame->view.doc.history.savedPosition = frame->view.doc.history.position;
        CZVImage back;
        ASSERT_TRUE(modeframe::FlattenedPicture(frame->view, back));
        if (c.changed)
            back.Flip();
        frame->TakeHandedBack(back);
        EXPECT_EQ(c.leftUnsaved || c.changed, frame->view.IsModified());
        EXPECT_EQ(c.hasFile ? path : std::wstring(), std::wstring(frame->view.filePath.GetString()));
    }
}

// The frame's own close asks nothing about a picture that goes back to the frame that handed it
// over (that frame keeps it as unsaved work); with the giver gone it asks as any close does.
TEST_F(ModeFrameTest, APictureGoingBackToItsGiverIsNotAskedAbout)
{
    for (bool giverOpen : {true, false}) {
        SCOPED_TRACE(giverOpen ? "giver open" : "giver gone");
        for (auto& target : theApp.targets)
            target.reset();
        RecordingTarget* giver = giverOpen ? &Target(ModeKind::Effect) : nullptr;
        CTestModeFrame* frame = MakeFrame(SamplePicture(), ModeKind::Cosmet, kEffectToCosmet);
        ASSERT_NE(nullptr, frame);
        CloseChangedAnsweringNo(frame);
        EXPECT_EQ(giverOpen ? 0u : 1u, g_boxTexts.size());
        if (giver) {
            EXPECT_TRUE(giver->handedBack);
        }
        theApp.m_pMainWnd = nullptr;
    }
}

// Only the picture handed in goes back: a file opened in the frame since replaces it, and the close
// gives nothing back and asks about that file's unsaved work; a file that could not be read changes
// nothing, and a picture handed in again, or one back from a trip to a further mode, goes back as
// the picture handed in would. So whether the giver opened the frame or handed it a picture while
// it was open.
TEST_F(ModeFrameTest, OnlyThePictureHandedInGoesBackToItsGiver)
{
    enum Step { HandIn, OpenFile, OpenBroken, BackFromTrip };
    const struct {
        bool giverOpened;   // else the start page opened the frame, and the giver came later
        std::vector<Step> steps;
        bool goesBack;
    } cases[] = {
        {true, {HandIn}, true},
        {true, {HandIn, OpenFile}, false},
        {false, {HandIn, OpenFile}, false},
        {true, {HandIn, OpenBroken}, true},
        {true, {HandIn, OpenFile, HandIn}, true},
        {false, {HandIn, OpenFile, HandIn}, true},
        {true, {HandIn, BackFromTrip}, true},
        {true, {HandIn, OpenFile, BackFromTrip}, false},
    };
    TempFolder temp;
    const std::wstring broken = temp.At(L"broken.jpg");
    ASSERT_TRUE(TempFolder::Put(broken, "not a picture"));
    CZVImage handed;
    ASSERT_TRUE(handed.Load(SamplePicture().c_str()));
    const DWORD fileWidth = handed.GetWidth();
    ASSERT_TRUE(handed.Resample(fileWidth / 2, handed.GetHeight() / 2));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "giver opened " << c.giverOpened << " steps " << testing::PrintToString(c.steps));
        for (auto& target : theApp.targets)
            target.reset();
        RecordingTarget& giver = Target(ModeKind::Effect);
        MakeStartPage();
        CTestModeFrame* frame = MakeFrame(L"", ModeKind::Cosmet, c.giverOpened ? kEffectToCosmet : kStartPageToCosmet);
        ASSERT_NE(nullptr, frame);
        for (Step step : c.steps) {
            switch (step) {
            case HandIn:
                if (!c.giverOpened)
                    frame->SetGiverCode(kEffectToCosmet);
                ASSERT_TRUE(frame->TakeHandedOver(&handed));
                break;
            case OpenFile: ASSERT_TRUE(frame->OpenPictureFile(SamplePicture().c_str())); break;
            case OpenBroken:
                g_answers.assign({IDOK});
                EXPECT_FALSE(frame->OpenPictureFile(broken.c_str()));
                break;
            case BackFromTrip: {
                CZVImage back;
                ASSERT_TRUE(modeframe::FlattenedPicture(frame->view, back));
                frame->TakeHandedBack(back);
                break;
            }
            }
        }
        CZVImage held;
        ASSERT_TRUE(modeframe::FlattenedPicture(frame->view, held));
        EXPECT_EQ(c.goesBack ? handed.GetWidth() : fileWidth, held.GetWidth());
        CloseChangedAnsweringNo(frame);
        // The picture going back is the giver's unsaved work; a file of the frame's own is asked about.
        EXPECT_EQ(c.goesBack ? 0u : 1u, g_boxTexts.size());
        EXPECT_EQ(c.goesBack, giver.handedBack);
        if (c.goesBack) {
            EXPECT_EQ(handed.GetWidth(), giver.received.GetWidth());
        }
        EXPECT_TRUE(giver.inFront);
        EndRow();
    }
}

// Closing with unsaved work: the answer, whether the save could write (a read-only file cannot)
// and the opener code, quitting ones included.
TEST_F(ModeFrameTest, CloseAsksAboutUnsavedWorkAndStaysWhenTheSaveFails)
{
    TempFolder folder;
    const std::wstring path = folder.At(L"picture.jpg");
    const struct {
        bool modified;
        int answer;
        bool readOnly;
        int32_t code;
        bool stays;
    } cases[] = {
        {false, 0, false, kStartPageToCosmet, false},
        {true, IDCANCEL, false, kStartPageToCosmet, true},
        {true, IDNO, false, kStartPageToCosmet, false},
        {true, IDYES, false, kStartPageToCosmet, false},
        {true, IDYES, true, kStartPageToCosmet, true},
        {true, IDCANCEL, false, kCommandLineToCosmet, true},
        {true, IDYES, true, kCommandLineToCosmet, true},
        {true, IDNO, false, kCommandLineToCosmet, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << " answer " << c.answer << " read-only " << c.readOnly
                                        << " code " << c.code);
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), path.c_str(), FALSE));
        CTestModeFrame* frame = MakeFrame(path, ModeKind::Cosmet, c.code);
        ASSERT_NE(nullptr, frame);
        frame->view.askBeforeOverwrite = 0;
        frame->view.modified = c.modified ? 1 : 0;
        if (c.readOnly)
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        g_answers.clear();
        if (c.answer)
            g_answers.push_back(c.answer);
        g_boxTexts.clear();
        const HWND hwnd = frame->m_hWnd;
        frame->SendMessage(WM_CLOSE);
        PumpUntil([&] { return (::IsWindow(hwnd) != FALSE) == c.stays; });
        EXPECT_EQ(c.stays, ::IsWindow(hwnd) != FALSE);
        ASSERT_EQ(c.modified ? (c.readOnly ? 2u : 1u) : 0u, g_boxTexts.size());
        if (c.modified) {
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"Save changes before continuing ?"));
        }
        if (c.stays) {
            EXPECT_TRUE(frame->view.IsModified());   // a failed save leaves the work unsaved
            EXPECT_EQ(0, frame->closedHooks);
            frame->DestroyWindow();
        }
        theApp.m_pMainWnd = nullptr;
        DrainQuit();
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Log-off and shut-down ask the main window's question for every mode once; the frames stay.
TEST_F(ModeFrameTest, EndOfSessionAsksAboutUnsavedWorkAndCancelKeepsTheSession)
{
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    frame->view.modified = 1;
    const struct {
        int answer;
        LRESULT goOn;
    } cases[] = {{IDCANCEL, FALSE}, {IDNO, TRUE}};
    for (const auto& c : cases) {
        g_answers.assign(1, c.answer);
        g_boxTexts.clear();
        EXPECT_EQ(c.goOn, frame->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)) << c.answer;
        EXPECT_EQ(1u, g_boxTexts.size()) << c.answer;
        EXPECT_TRUE(::IsWindow(frame->m_hWnd));
    }
}

// A close that comes while a press's button is still down (Alt+F4, the end of the session) ends
// the stroke first in the program's effect studio and cosmetics frames, as in the editor: the
// first stroke on a picture opened from its file is asked about, and Cancel keeps it as one step.
TEST_F(ModeFrameTest, AStrokeStillHeldAtACloseIsAskedAbout)
{
    const struct {
        ModeKind kind;
        const char* name;
    } frames[] = {{ModeKind::Effect, "effect studio"}, {ModeKind::Cosmet, "cosmetics"}};
    for (const auto& f : frames) {
        for (const char* route : {"Alt+F4", "session"}) {
            SCOPED_TRACE(std::string(f.name) + ", " + route);
            CFrameWnd* frame = OpenRealFrame(f.kind);
            ASSERT_NE(nullptr, frame);
            auto* mode = dynamic_cast<CModeFrame*>(frame);
            ASSERT_NE(nullptr, mode);
            CPicEditView* view = mode->View();
            ASSERT_NE(nullptr, view);
            ASSERT_TRUE(view->OpenFile(SamplePicture().c_str()));
            PumpPending();
            ASSERT_FALSE(view->IsModified());
            view->SetTool(EditTool::FloodFill);
            view->paintColour = RGBQUAD{3, 250, 7, 0};
            view->SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
            view->doc.layers.currentId = 0;
            const int steps = view->doc.history.GetCount();
            // On the picture, wherever the view shows it.
            const RECT canvas = view->doc.canvasRect;
            const int x = (canvas.left + canvas.right) / 2, y = (canvas.top + canvas.bottom) / 2;
            view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 10, y + 5));
            ASSERT_EQ(view->pressHeld, 1);
            g_answers.assign(1, IDCANCEL);
            g_boxTexts.clear();
            if (std::string(route) == "Alt+F4")
                frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            else
                EXPECT_EQ(frame->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
            PumpPending();
            EXPECT_EQ(g_boxTexts.size(), 1u) << "the stroke is asked about";
            ASSERT_TRUE(::IsWindow(frame->m_hWnd)) << "Cancel keeps the picture";
            EXPECT_EQ(view->pressHeld, 0);
            EXPECT_TRUE(view->IsModified());
            EXPECT_EQ(view->doc.history.GetCount(), steps + 1) << "the stroke is one step";
            // Leaving without a question.
            view->doc.history.MarkSaved();
            view->modified = 0;
            CloseRealFrames();
            testsupport::CloseEditorAndStartPage(theApp);
            PumpPending();
            DrainQuit();
        }
    }
}

// The editor opened by another mode gives that mode its picture back, all layers flattened.
TEST_F(ModeFrameTest, EditorHandsBackAFlattenedPicture)
{
    RecordingTarget& cosmet = Target(ModeKind::Cosmet);
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    theApp.m_pMainWnd = editor;
    editor->ShowWindow(SW_SHOW);
    // Handed over as the route hands it: the code first, then the picture.
    CZVImage handed;
    ASSERT_TRUE(handed.Load(SamplePicture().c_str()));
    editor->SetOpenerCode(kCosmetToEditor);
    ASSERT_TRUE(editor->TakeHandedOver(&handed));
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(nullptr, child);
    CLayerDocument& doc = child->view.doc;
    const CSize size(static_cast<int>(doc.GetBackgroundImage()->GetWidth()), static_cast<int>(doc.GetBackgroundImage()->GetHeight()));
    ASSERT_TRUE(doc.AddBlankLayer(RGBQUAD{0, 0, 255, 255}, size.cx, size.cy));
    ASSERT_EQ(2u, doc.layers.layers.size());
    child->view.modified = 0;
    doc.history.savedPosition = doc.history.position;

    const HWND hwnd = editor->m_hWnd;
    editor->SendMessage(WM_CLOSE);
    PumpUntil([&] { return !::IsWindow(hwnd); });
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, theApp.m_pEditorFrame);
    ASSERT_TRUE(cosmet.handedBack);
    EXPECT_TRUE(cosmet.inFront);
    ASSERT_EQ(static_cast<DWORD>(size.cx), cosmet.received.GetWidth());
    ASSERT_EQ(static_cast<DWORD>(size.cy), cosmet.received.GetHeight());
    // The red layer covers the picture: what goes back is the flattened picture, not layer 0.
    const RGBQUAD centre = cosmet.received.GetPixelColor(size.cx / 2, size.cy / 2, false);
    EXPECT_EQ(255, centre.rgbRed);
    EXPECT_EQ(0, centre.rgbGreen);
    DrainQuit();
}

// ---- coming back to a frame ----

// What reaches a frame after the user comes back to it: the commands of its typed keys and the
// button presses that reach each window.
constexpr UINT kTypedCommand = 0xE7F0;
int g_typedCommands = 0;
// Each time the program's windows hear that another program has the foreground.
int g_foregroundLost = 0;
std::vector<HWND> g_pressedWindows;

LRESULT CALLBACK CountTypedCommands(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_COMMAND && LOWORD(call->wParam) == kTypedCommand)
        ++g_typedCommands;
    if (code == HC_ACTION && call->message == WM_ACTIVATEAPP && !call->wParam)
        ++g_foregroundLost;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CountPresses(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK))
        g_pressedWindows.push_back(msg->hwnd);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string ClassOf(HWND wnd)
{
    char name[128] = {};
    ::GetClassNameA(wnd, name, 128);
    char parent[128] = {};
    ::GetClassNameA(::GetParent(wnd), parent, 128);
    return std::string(name) + " in " + parent;
}

std::string DescribePresses(HWND view)
{
    RECT r;
    ::GetWindowRect(view, &r);
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT cursor;
    ::GetCursorPos(&cursor);
    std::string text = " (view " + std::to_string(reinterpret_cast<uintptr_t>(view)) + ", under the centre " +
                       std::to_string(reinterpret_cast<uintptr_t>(::WindowFromPoint(centre))) + ", cursor " +
                       std::to_string(cursor.x) + "," + std::to_string(cursor.y) + ", presses on";
    for (HWND w : g_pressedWindows)
    {
        RECT wr = {};
        ::GetWindowRect(w, &wr);
        char title[80] = {};
        ::GetWindowTextA(w, title, 80);
        text += " " + std::to_string(reinterpret_cast<uintptr_t>(w)) + " (" + ClassOf(w) + (::IsWindowVisible(w) ? "" : ", hidden") +
                ", \"" + title + "\" at " + std::to_string(wr.left) + "," + std::to_string(wr.top) + ")";
    }
    if (const HWND capture = ::GetCapture())
        text += ", the mouse held by " + ClassOf(capture);
    return text + ")";
}


// A frame under test: its window, the view that must hold the keys, and its accelerators.
struct ComingBack {
    CFrameWnd* frame = nullptr;
    HWND view = nullptr;
};

// Ways the user leaves the frame and comes back to it.
enum class Away {
    OpenDialog,
    SkinnedBox,
    SystemBox,
    HandOverAndBack,
    ChildModeClosed,
    EditorAndBack,
    ModeAndBack,
    SplitExport,
    Minimized,
    CaptureClosed,
    CaptureCompleted,
    BarButtonDialog
};

const char* AwayName(Away away)
{
    switch (away) {
    case Away::OpenDialog: return "the Open dialog";
    case Away::SkinnedBox: return "a skinned message box";
    case Away::SystemBox: return "the system's message box";
    case Away::HandOverAndBack: return "a hand-over out and back";
    case Away::ChildModeClosed: return "a child mode closed";
    case Away::EditorAndBack: return "the editor opened with the frame's picture and closed";
    case Away::ModeAndBack: return "another mode opened with the frame's picture and closed";
    case Away::SplitExport: return "the splitter's export of its pieces";
    case Away::Minimized: return "the frame minimized and restored";
    case Away::CaptureClosed: return "the screen capture started over the frame and left with Esc";
    case Away::CaptureCompleted:
        return "the screen capture started by its hot key over the frame, the start page behind, a region picked and "
               "completed to the clipboard";
    case Away::BarButtonDialog: return "a file dialog opened by a click on the tool bar's button";
    }
    return "?";
}

// A button of the frame's tool bars that opens a file dialog (Open, Add picture, Save as), by
// its bar and place; false when the frame shows none.
bool FileDialogButton(CFrameWnd& frame, CBCGPToolBar*& bar, int& index)
{
    constexpr UINT kFileButtons[] = {ID_FILE_OPEN_PICTURE, ID_SPLIT_OPEN, ID_PAGE_ADD_PICTURE, ID_FILE_SAVE_PICTURE_AS};
    for (UINT id : kFileButtons)
        for (HWND child : testsupport::ChildWindows(frame.m_hWnd)) {
            auto* shown = DYNAMIC_DOWNCAST(CBCGPToolBar, CWnd::FromHandlePermanent(child));
            if (!shown || !::IsWindowVisible(child))
                continue;
            for (int i = 0; i < shown->GetCount(); ++i)
                if (CBCGPToolbarButton* button = shown->GetButton(i);
                    button && button->m_nID == id && !button->IsHidden() && !button->IsDisabled() && !button->Rect().IsRectEmpty()) {
                    bar = shown;
                    index = i;
                    return true;
                }
        }
    return false;
}

class ComeBackTest : public ModeFrameTest {
protected:
    void SetUp() override
    {
        ModeFrameTest::SetUp();
        ACCEL accel = {FCONTROL | FVIRTKEY, 'K', static_cast<WORD>(kTypedCommand)};
        m_accel = ::CreateAcceleratorTableW(&accel, 1);
        m_commandHook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountTypedCommands, nullptr, ::GetCurrentThreadId());
        m_pressHook = ::SetWindowsHookExW(WH_GETMESSAGE, CountPresses, nullptr, ::GetCurrentThreadId());
    }
    void TearDown() override
    {
        ::UnhookWindowsHookEx(m_commandHook);
        ::UnhookWindowsHookEx(m_pressHook);
        ModeFrameTest::TearDown();
        ::DestroyAcceleratorTable(m_accel);
    }
    // The frame in front with the user's attention, as after working in it.
    static bool InFront(CFrameWnd* frame)
    {
        return PumpUntil([frame] {
            if (::GetForegroundWindow() != frame->m_hWnd)
                ::SetForegroundWindow(frame->m_hWnd);
            return ::GetForegroundWindow() == frame->m_hWnd && ::GetActiveWindow() == frame->m_hWnd;
        });
    }
    // The user leaves the frame the way named and comes back.
    void GoAwayAndBack(CFrameWnd* frame, IModeTarget* target, Away away)
    {
        g_foregroundLost = 0;
        GoAway(frame, target, away);
        PumpPending();
        // Under an X display the keyboard follows the foreground: had the shell's task bar or
        // desktop had it for a moment, the keys would stay with the shell while the frame is
        // drawn active, and no click on the frame would bring them back.
        EXPECT_EQ(0, g_foregroundLost) << AwayName(away) << ": another program had the foreground on the way";
    }
    // The mode the frame hands its picture to, from its menu (ModeAndBack).
    ModeKind m_handsTo = ModeKind::Split;

private:
    void GoAway(CFrameWnd* frame, IModeTarget* target, Away away)
    {
        switch (away) {
        case Away::OpenDialog: {
            testsupport::FileDialogAnswers answers({L""});
            CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Pictures|*.jpg||", frame);
            EXPECT_EQ(IDCANCEL, open.DoModal());
            break;
        }
        case Away::SkinnedBox:
            g_answers.push_back(IDOK);
            BCGPMessageBox(frame->m_hWnd, L"Fail to load !", L"Lumivo", MB_OK);
            break;
        case Away::SystemBox:
            g_answers.push_back(IDOK);
            AfxMessageBox(L"Fail to load !");
            break;
        case Away::HandOverAndBack:
        case Away::ChildModeClosed: {
            // The other mode comes up in front and the frame hides (a hand-over) or stays
            // behind (a child mode); the other mode gives the frame back and hides as it goes.
            auto* other = new CTestModeFrame(ModeKind::Split, kStartPageToCosmet);
            ASSERT_TRUE(other->Create(nullptr, L"other", WS_OVERLAPPEDWINDOW, CRect(40, 40, 700, 500)));
            other->ComeToFront();
            if (away == Away::HandOverAndBack)
                frame->ShowWindow(SW_HIDE);
            ASSERT_TRUE(InFront(other));
            other->view.SetFocus();
            target->ComeToFront();
            other->ShowWindow(SW_HIDE);
            other->DestroyWindow();
            break;
        }
        case Away::EditorAndBack: {
            // The program's own route: the picture goes to the editor, which the user closes
            // unchanged; the editor hands the picture back and the frame comes back.
            auto* mode = dynamic_cast<CModeFrame*>(frame);
            ASSERT_NE(nullptr, mode);
            CZVImage picture;
            ASSERT_TRUE(picture.Load(SamplePicture().c_str()));
            ASSERT_TRUE(mode->HandOverTo(ModeKind::Editor, &picture));
            CMainFrame* editor = theApp.m_pEditorFrame;
            ASSERT_NE(nullptr, editor);
            ASSERT_TRUE(InFront(editor));
            editor->SendMessage(WM_CLOSE);
            ASSERT_EQ(nullptr, theApp.m_pEditorFrame) << "the editor stayed";
            break;
        }
        case Away::ModeAndBack: {
            // As the user goes from the menu (the editor's View > Split, a mode's caption
            // button): the picture goes to the other mode, which comes up in the frame's place
            // by itself; the user closes it unchanged and the frame comes back.
            theApp.realModes = true;
            CZVImage picture;
            ASSERT_TRUE(picture.Load(SamplePicture().c_str()));
            if (auto* mode = dynamic_cast<CModeFrame*>(frame))
                ASSERT_TRUE(mode->HandOverTo(m_handsTo, &picture));
            else
                ASSERT_TRUE(theApp.HandOver(ModeKind::Editor, m_handsTo, frame, &picture));
            auto* other = dynamic_cast<CFrameWnd*>(theApp.GetModeTarget(m_handsTo));
            ASSERT_NE(nullptr, other);
            ASSERT_TRUE(PumpUntil([other] { return ::GetForegroundWindow() == other->m_hWnd; }))
                << "the other mode did not come to the front";
            ASSERT_FALSE(frame->IsWindowVisible()) << "the frame stayed on screen behind the other mode";
            other->SendMessage(WM_CLOSE);
            ASSERT_EQ(nullptr, theApp.GetModeTarget(m_handsTo)) << "the other mode stayed";
            break;
        }
        case Away::CaptureClosed: {
            // The capture's hot key over the frame: its frozen screen comes up in front with the
            // keys; the user leaves it with Esc and is back where the capture began.
            theApp.ShowScreenCapture(false);
            CFrameWnd* capture = theApp.m_pCaptureFrame;
            ASSERT_NE(nullptr, capture);
            ASSERT_TRUE(InFront(capture));
            const HWND captureView = ::GetDlgItem(capture->m_hWnd, AFX_IDW_PANE_FIRST);
            ASSERT_TRUE(PumpUntil([captureView] { return ::GetFocus() == captureView; }));
            ASSERT_TRUE(testsupport::TypeKeyHere(VK_ESCAPE));
            ASSERT_TRUE(PumpUntil([] { return theApp.m_pCaptureFrame == nullptr; })) << "Esc left the capture open";
            break;
        }
        case Away::CaptureCompleted: {
            // The start page left on the screen behind the frame (a mode opened over it keeps it
            // there while its picture comes); the capture's hot key reaches the page, and the
            // capture's Complete copies the region picked and closes it.
            if (!theApp.m_pStartPage || !theApp.m_pStartPage->m_hWnd)
                MakeStartPage();
            CMainFrameStartPage* page = theApp.m_pStartPage;
            page->ShowWindow(SW_SHOWNOACTIVATE);
            page->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ASSERT_TRUE(InFront(frame)) << "the page came before the frame";
            page->SendMessage(WM_HOTKEY, CMainFrameStartPage::kHotkeyCapture);
            CScreenCaptureFrame* capture = theApp.m_pCaptureFrame;
            ASSERT_NE(nullptr, capture);
            ASSERT_TRUE(InFront(capture));
            const HWND captureView = capture->view.m_hWnd;
            ASSERT_TRUE(PumpUntil([captureView] { return ::GetFocus() == captureView; }));
            RECT client;
            ::GetClientRect(captureView, &client);
            ASSERT_TRUE(testsupport::ClickAt(captureView, POINT{client.right / 2, client.bottom / 2}));
            ASSERT_TRUE(PumpUntil([capture] { return !capture->view.GetRegion().IsRectEmpty(); })) << "no region picked";
            capture->SendMessage(WM_COMMAND, ID_SC_COMPLETE);
            ASSERT_TRUE(PumpUntil([] { return theApp.m_pCaptureFrame == nullptr; })) << "Complete left the capture open";
            break;
        }
        case Away::BarButtonDialog: {
            // The user's click on the bar's button; the dialog is cancelled.
            CBCGPToolBar* bar = nullptr;
            int index = -1;
            ASSERT_TRUE(FileDialogButton(*frame, bar, index));
            testsupport::FileDialogAnswers answers({L""});
            g_pressedWindows.clear();
            ASSERT_TRUE(testsupport::ClickAt(bar->m_hWnd, bar->GetButton(index)->Rect().CenterPoint()));
            ASSERT_TRUE(PumpUntil([&answers] {
                return answers.Captions().size() == 1 && !testsupport::FindFileDialog(::GetCurrentProcessId());
            })) << "no file dialog came and went: " << answers.Captions().size() << " answered, the frame "
                << (frame->IsWindowEnabled() ? "enabled" : "disabled") << ", the button "
                << (bar->GetButton(index)->IsDisabled() ? "disabled" : "live") << ", the mouse held by "
                << ClassOf(::GetCapture()) << DescribePresses(bar->m_hWnd);
            break;
        }
        case Away::Minimized:
            frame->ShowWindow(SW_MINIMIZE);
            ASSERT_TRUE(PumpUntil([frame] { return frame->IsIconic() != FALSE; })) << "the frame stayed";
            frame->ShowWindow(SW_RESTORE);
            ASSERT_TRUE(PumpUntil([frame] { return !frame->IsIconic(); })) << "the frame stayed minimized";
            break;
        case Away::SplitExport: {
            // The splitter's windows wait, disabled, while its pieces are written.
            auto* split = dynamic_cast<CMainFrameSplit*>(frame);
            ASSERT_NE(nullptr, split);
            ASSERT_TRUE(split->OpenPicture(SamplePicture().c_str()));
            PumpPending();
            split->view.SetFocus();
            TempFolder folder;
            split->openFolder = [](const std::wstring&) {};
            split->runExportDialog = [&folder](CDlgSplitExport& dialog) {
                dialog.m_folder = folder.Root();
                dialog.m_openFolder = FALSE;
                return static_cast<INT_PTR>(IDOK);
            };
            split->SendMessage(WM_COMMAND, ID_SPLIT_EXPORT);
            split->runExportDialog = nullptr;
            EXPECT_FALSE(folder.List().empty()) << "no piece was written";
            break;
        }
        }
    }

protected:
    // After coming back: the frame is active, its view has the keys, a typed key acts and the
    // first click reaches the view.
    void ExpectTheUserIsBack(const ComingBack& back, Away away)
    {
        SCOPED_TRACE(AwayName(away));
        EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == back.frame->m_hWnd; }, 3000));
        EXPECT_EQ(back.view, ::GetFocus()) << "the keys are with " << ClassOf(::GetFocus());
        g_typedCommands = 0;
        ASSERT_TRUE(testsupport::TypeControlKeyHere('K'));
        EXPECT_TRUE(PumpUntil([] { return g_typedCommands > 0; }, 3000)) << "the typed key did nothing";
        g_pressedWindows.clear();
        // Each click a little to the side of the one before, so that two rows' clicks never
        // make a double-click (which opens a picture dialog in a cell of the page maker).
        RECT client;
        ::GetClientRect(back.view, &client);
        const int aside = (m_clicks++ % 2 ? 1 : -1) * 4 * ::GetSystemMetrics(SM_CXDOUBLECLK);
        ASSERT_TRUE(testsupport::ClickAt(back.view, POINT{(client.left + client.right) / 2 + aside, (client.top + client.bottom) / 2}));
        EXPECT_TRUE(PumpUntil([&] { return std::count(g_pressedWindows.begin(), g_pressedWindows.end(), back.view) > 0; }, 3000))
            << "the first click was lost" << DescribePresses(back.view);
    }
    HACCEL m_accel = nullptr;
    int m_clicks = 0;

private:
    HHOOK m_commandHook = nullptr;
    HHOOK m_pressHook = nullptr;
};

const Away kAways[] = {Away::OpenDialog, Away::SkinnedBox, Away::SystemBox, Away::HandOverAndBack, Away::ChildModeClosed};

// A mode frame of the kit (cosmetics, effect studio, page maker, combiner, splitter build on it).
TEST_F(ComeBackTest, TheModeFrameTakesTheKeysAndTheFirstClickWhenTheUserComesBack)
{
    CTestModeFrame* frame = MakeFrame(SamplePicture());
    ASSERT_NE(nullptr, frame);
    frame->m_hAccelTable = m_accel;
    for (Away away : kAways) {
        ASSERT_TRUE(InFront(frame)) << AwayName(away);
        GoAwayAndBack(frame, frame, away);
        ExpectTheUserIsBack({frame, frame->view.m_hWnd}, away);
    }
    frame->m_hAccelTable = nullptr;
}

// The editor frame: its picture's view in the MDI child holds the keys.
TEST_F(ComeBackTest, TheEditorTakesTheKeysAndTheFirstClickWhenTheUserComesBack)
{
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    theApp.m_pMainWnd = editor;
    editor->ShowWindow(SW_SHOW);
    CZVImage handed;
    ASSERT_TRUE(handed.Load(SamplePicture().c_str()));
    ASSERT_TRUE(editor->TakeHandedOver(&handed));
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(nullptr, child);
    child->view.modified = 0;
    child->view.doc.history.savedPosition = child->view.doc.history.position;
    const HACCEL own = editor->m_hAccelTable;
    editor->m_hAccelTable = m_accel;
    // The user's View > Split and View > Page, besides the ways every frame has.
    std::vector<std::pair<Away, ModeKind>> aways;
    for (Away away : kAways)
        aways.emplace_back(away, ModeKind::Split);
    aways.emplace_back(Away::BarButtonDialog, ModeKind::Split);
    aways.emplace_back(Away::ModeAndBack, ModeKind::Split);
    aways.emplace_back(Away::ModeAndBack, ModeKind::Page);
    aways.emplace_back(Away::CaptureClosed, ModeKind::Split);
    aways.emplace_back(Away::CaptureCompleted, ModeKind::Split);
    for (const auto& [away, handsTo] : aways) {
        m_handsTo = handsTo;
        ASSERT_TRUE(InFront(editor)) << AwayName(away);
        GoAwayAndBack(editor, editor, away);
        ExpectTheUserIsBack({editor, child->view.m_hWnd}, away);
    }
    editor->m_hAccelTable = own;
    DrainQuit();
}

// The program's frames of every mode, each with the ways out and back it has: the capture has its
// Save dialog and boxes; the others also hand their picture over and take it back, and have child
// modes. The keys go to the frame's canvas, its client pane.
const struct {
    ModeKind kind;
    const char* name;
    ModeKind handsTo;   // a mode its menu hands the picture to
} kRealFrames[] = {{ModeKind::Page, "page maker", ModeKind::Cosmet},     {ModeKind::Combine, "combiner", ModeKind::Cosmet},
                   {ModeKind::Split, "splitter", ModeKind::Page},        {ModeKind::Effect, "effect studio", ModeKind::Cosmet},
                   {ModeKind::Cosmet, "cosmetics", ModeKind::Effect},    {ModeKind::Capture, "screen capture", ModeKind::Count}};

TEST_F(ComeBackTest, EveryFrameOfTheProgramTakesTheKeysAndTheFirstClickWhenTheUserComesBack)
{
    const Away kCaptureAways[] = {Away::OpenDialog, Away::SkinnedBox, Away::SystemBox};
    const Away kModeAways[] = {Away::OpenDialog,      Away::SkinnedBox,    Away::SystemBox,   Away::HandOverAndBack,
                               Away::ChildModeClosed, Away::EditorAndBack, Away::ModeAndBack, Away::Minimized,
                               Away::CaptureClosed,   Away::CaptureCompleted};
    for (const auto& f : kRealFrames) {
        SCOPED_TRACE(f.name);
        CFrameWnd* frame = OpenRealFrame(f.kind);
        ASSERT_NE(nullptr, frame);
        PumpPending();
        const HWND view = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST);
        ASSERT_NE(nullptr, view);
        auto* target = dynamic_cast<IModeTarget*>(frame);
        const HACCEL own = frame->m_hAccelTable;
        frame->m_hAccelTable = m_accel;
        m_handsTo = f.handsTo;
        const bool capture = f.kind == ModeKind::Capture;
        std::vector<Away> aways = capture ? std::vector<Away>(std::begin(kCaptureAways), std::end(kCaptureAways))
                                          : std::vector<Away>(std::begin(kModeAways), std::end(kModeAways));
        if (f.kind == ModeKind::Split)
            aways.push_back(Away::SplitExport);
        CBCGPToolBar* bar = nullptr;
        int index = -1;
        if (FileDialogButton(*frame, bar, index))
            aways.insert(aways.begin() + 1, Away::BarButtonDialog);
        for (Away away : aways) {
            ASSERT_TRUE(InFront(frame)) << AwayName(away);
            GoAwayAndBack(frame, target, away);
            if (HasFatalFailure())
                return;
            ExpectTheUserIsBack({frame, view}, away);
        }
        frame->m_hAccelTable = own;
        CloseRealFrames();
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
        DrainQuit();
    }
}

// ---- buttons drawn as their commands stand ----

// The status bar's buttons that act on the picture: its histogram, copy, mail and print, and the
// zoom pane and slider.
constexpr UINT kPictureButtons[] = {ID_STATUS_HISTOGRAM, ID_STATUS_CLIPBOARD, ID_STATUS_EMAIL,
                                    ID_STATUS_PRINT,     ID_STATUS_ZOOM,      ID_STATUS_ZOOM_SLIDER};

// The status bar's picture buttons that are drawn live (on) or off (!on), by command.
std::vector<UINT> PictureButtonsNot(const CBCGPRibbonStatusBar& bar, bool on)
{
    std::vector<UINT> wrong;
    for (UINT id : kPictureButtons)
        if (const CBCGPBaseRibbonElement* element = bar.FindElement(id); element && (element->IsDisabled() == on))
            wrong.push_back(id);
    return wrong;
}

class ButtonStateTest : public ModeFrameTest {
protected:
    // Runs raise (which puts up a box) while the looks are taken and the box answered.
    void UnderBox(testsupport::BoxLooks& looks, const std::function<void()>& raise)
    {
        PauseBoxAnswers();
        testsupport::LookUnderBox(looks, raise);
        ResumeBoxAnswers();
    }
    // An Open dialog over the frame leaves its menu and tool bars painted.
    static void ExpectBarsPaintedUnderAnOpenDialog(CFrameWnd& frame);
    // The frame's file dialog that raise puts up leaves its menu and tool bars painted.
    static void ExpectBarsPaintedUnderDialog(CFrameWnd& frame, const char* dialog, const std::function<void()>& raise);
    // The program's idle time once the messages are handled, as its message loop gives it.
    static void Idle()
    {
        for (LONG count = 0; theApp.OnIdle(count) && count < 10; ++count) {
        }
    }
};

// A mode frame of the kit: no picture, a load that failed, a picture arriving while a box is up.
TEST_F(ButtonStateTest, TheModeFramesPictureButtonsFollowThePictureAlsoUnderABox)
{
    // Shown before any idle time: no picture, so nothing is drawn live.
    CTestModeFrame* frame = MakeFrame(L"");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(std::vector<UINT>{}, PictureButtonsNot(frame->statusBar, false)) << "no picture";

    TempFolder temp;
    const std::wstring broken = temp.At(L"broken.jpg");
    ASSERT_TRUE(TempFolder::Put(broken, "not a picture"));
    testsupport::BoxLooks failed;
    failed.liveButOff = [frame] { return PictureButtonsNot(frame->statusBar, false); };
    UnderBox(failed, [&] { EXPECT_FALSE(modeframe::OpenPictureFile(frame->view, broken.c_str())); });
    EXPECT_TRUE(failed.checked);
    EXPECT_EQ(std::vector<UINT>{}, failed.wrong) << "a failed load";

    testsupport::BoxLooks arrived;
    arrived.change = [frame] { frame->view.OpenFile(SamplePicture().c_str()); };
    arrived.settled = [frame] { return frame->HasPicture(); };
    arrived.wrongSettled = [frame] { return PictureButtonsNot(frame->statusBar, true); };
    UnderBox(arrived, [&] { BCGPMessageBox(frame->m_hWnd, L"box", L"Lumivo", MB_OK); });
    EXPECT_TRUE(arrived.checked);
    EXPECT_EQ(std::vector<UINT>{}, arrived.wrong) << "a picture arrived under a box";
}

// The buttons of the frame's tool bars and of its status bar that are drawn live though their
// command is off, as the frame's idle pass asks the frame: by command.
std::vector<UINT> LiveButtonsWhoseCommandIsOff(CFrameWnd& frame)
{
    const auto off = [&frame](UINT id, bool disableWithoutHandler) {
        StateItem state;
        state.m_nID = id;
        state.DoUpdate(&frame, disableWithoutHandler);
        return !state.enabled;
    };
    std::vector<UINT> wrong;
    for (HWND child : testsupport::ChildWindows(frame.m_hWnd)) {
        if (!::IsWindowVisible(child))
            continue;
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (auto* bar = DYNAMIC_DOWNCAST(CBCGPToolBar, wnd)) {
            for (int i = 0; i < bar->GetCount(); ++i) {
                CBCGPToolbarButton* button = bar->GetButton(i);
                if (!button || button->IsSeparator() || button->m_nID == 0 || button->IsHidden() || button->IsDisabled())
                    continue;
                // Menu-bar items open menus: no command of their own.
                if (auto* menu = DYNAMIC_DOWNCAST(CBCGPToolbarMenuButton, button); menu && menu->m_bMenuBarItem)
                    continue;
                if (off(button->m_nID, !button->GetHwnd()))
                    wrong.push_back(button->m_nID);
            }
        }
        if (auto* status = DYNAMIC_DOWNCAST(CBCGPRibbonStatusBar, wnd))
            for (UINT id : kPictureButtons)
                if (const CBCGPBaseRibbonElement* element = status->FindElement(id); element && !element->IsDisabled() && off(id, true))
                    wrong.push_back(id);
    }
    return wrong;
}

// Whether the window shows more than one colour on the screen: painted, not left blank.
bool PaintedOnScreen(HWND window)
{
    RECT r;
    ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 2 || height <= 2)
        return false;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool painted = false;
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int i = 1; i < width * height && !painted; ++i)
            painted = (pixels[i] & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
        ::SelectObject(memory, old);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return painted;
}

// The frame's menu and tool bars on the screen.
std::vector<HWND> ShownBars(CFrameWnd& frame)
{
    std::vector<HWND> bars;
    for (HWND child : testsupport::ChildWindows(frame.m_hWnd))
        if (::IsWindowVisible(child) && DYNAMIC_DOWNCAST(CBCGPToolBar, CWnd::FromHandlePermanent(child)))
            bars.push_back(child);
    return bars;
}

// While a file dialog is up, a check runs from a timer until the frame's bars are painted and in
// sight beside the dialog, then cancels the dialog; the bars still blank or covered at the end
// are kept.
struct BarsUnderDialog {
    CFrameWnd* frame = nullptr;
    std::vector<HWND> blank;
    std::vector<HWND> covered;
    bool checked = false;
};
BarsUnderDialog* g_barsUnderDialog = nullptr;

void CheckBarsUnderDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    static int ticks = 0;
    BarsUnderDialog& c = *g_barsUnderDialog;
    HWND dialog = testsupport::FindFileDialog(::GetCurrentProcessId());
    if (!dialog) {
        ticks = 0;
        return;
    }
    c.blank.clear();
    c.covered.clear();
    RECT box, seen;
    ::GetWindowRect(dialog, &box);
    for (HWND bar : ShownBars(*c.frame)) {
        RECT place;
        ::GetWindowRect(bar, &place);
        if (::IntersectRect(&seen, &place, &box))
            c.covered.push_back(bar);
        else if (!PaintedOnScreen(bar))
            c.blank.push_back(bar);
    }
    if (!(c.blank.empty() && c.covered.empty()) && ++ticks < 60)
        return;
    ticks = 0;
    c.checked = true;
    ::KillTimer(nullptr, id);
    testsupport::CancelFileDialog(dialog);
}

void ButtonStateTest::ExpectBarsPaintedUnderDialog(CFrameWnd& frame, const char* dialog, const std::function<void()>& raise)
{
    SCOPED_TRACE(dialog);
    ASSERT_FALSE(ShownBars(frame).empty());
    BarsUnderDialog bars{&frame};
    g_barsUnderDialog = &bars;
    const UINT_PTR timer = testsupport::SetThreadTimer(50, CheckBarsUnderDialog);
    raise();
    ::KillTimer(nullptr, timer);
    g_barsUnderDialog = nullptr;
    EXPECT_TRUE(bars.checked) << "no dialog came up";
    EXPECT_EQ(0u, bars.blank.size()) << "bars left blank under the dialog";
    EXPECT_EQ(0u, bars.covered.size()) << "bars hidden by the dialog";
}

void ButtonStateTest::ExpectBarsPaintedUnderAnOpenDialog(CFrameWnd& frame)
{
    ExpectBarsPaintedUnderDialog(frame, "the Open dialog", [&frame] {
        CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, L"Pictures|*.jpg||", &frame);
        EXPECT_EQ(IDCANCEL, open.DoModal());
    });
}

// The controls of a frame that act on its picture only: the status bar's picture buttons (in the
// page maker and the combiner, on their page: live while it has layers, pictures or not), its
// tool bars' buttons and the controls of its panes.
struct PictureControls {
    std::vector<UINT> buttons;
    UINT pane = 0;   // the dialog bar, by its id
    std::vector<UINT> paneControls;
};

// The editor's palette tools and its grid; the effect studio's adjustment rows and "Reset image".
PictureControls PictureControlsOf(ModeKind kind)
{
    switch (kind) {
    case ModeKind::Editor:
        return {{ID_STATUS_GRID,       ID_TOOL_POINT,        ID_TOOL_SELECT_RECT, ID_TOOL_LASSO,     ID_TOOL_MAGIC_WAND,
                 ID_TOOL_CROP,         ID_TOOL_POLYGON,      ID_TOOL_STRAW,       ID_TOOL_PEN,       ID_TOOL_LINE,
                 ID_TOOL_BRUSH,        ID_TOOL_ERASER,       ID_TOOL_BLUR,        ID_TOOL_FLOOD_FILL, ID_TOOL_LIGHTEN,
                 ID_TOOL_RED_EYE,      ID_TOOL_MOSAIC,       ID_TOOL_TEXT,        ID_TOOL_SHAPE}};
    case ModeKind::Effect:
        return {{},
                ID_EFFECT_BAR,
                {IDC_RESET_IMAGE, IDC_BRIGHTNESS_EDIT, IDC_BRIGHTNESS_SPIN, IDC_BRIGHTNESS_SLIDER, IDC_CONTRAST_EDIT,
                 IDC_CONTRAST_SPIN, IDC_CONTRAST_SLIDER, IDC_SATURATION_EDIT, IDC_SATURATION_SPIN, IDC_SATURATION_SLIDER,
                 IDC_HUE_EDIT, IDC_HUE_SPIN, IDC_HUE_SLIDER}};
    default: return {};
    }
}

// Whether the frame has a picture for these controls to act on: the editor's picture in front,
// a mode frame's canvas with layers.
bool FrameHasPicture(CFrameWnd& frame)
{
    if (auto* editor = dynamic_cast<CMainFrame*>(&frame))
        return IsPictureOpen(modeframe::ViewStateOf(editor->ActiveEditView()));
    auto* mode = dynamic_cast<CModeFrame*>(&frame);
    return mode && mode->HasPicture();
}

// The frame's controls that act on its picture only and are drawn otherwise than the picture
// stands: live without one, off with one.
std::vector<UINT> PictureControlsNotAsThePicture(CFrameWnd& frame, ModeKind kind)
{
    const bool picture = FrameHasPicture(frame);
    const PictureControls controls = PictureControlsOf(kind);
    const auto listed = [](const std::vector<UINT>& ids, UINT id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<UINT> wrong;
    for (HWND child : testsupport::ChildWindows(frame.m_hWnd)) {
        if (!::IsWindowVisible(child))
            continue;
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (auto* bar = DYNAMIC_DOWNCAST(CBCGPToolBar, wnd))
            for (int i = 0; i < bar->GetCount(); ++i) {
                CBCGPToolbarButton* button = bar->GetButton(i);
                if (button && !button->IsHidden() && listed(controls.buttons, button->m_nID) &&
                    (button->IsDisabled() != FALSE) == picture)
                    wrong.push_back(button->m_nID);
            }
        if (auto* status = DYNAMIC_DOWNCAST(CBCGPRibbonStatusBar, wnd); status) {
            std::vector<UINT> ids(std::begin(kPictureButtons), std::end(kPictureButtons));
            ids.insert(ids.end(), controls.buttons.begin(), controls.buttons.end());
            for (UINT id : ids)
                if (const CBCGPBaseRibbonElement* element = status->FindElement(id); element && (element->IsDisabled() != FALSE) == picture)
                    wrong.push_back(id);
        }
        if (controls.pane && ::GetDlgCtrlID(child) == static_cast<int>(controls.pane))
            for (UINT id : controls.paneControls)
                if (HWND control = ::GetDlgItem(child, id); control && ::IsWindowVisible(control) && (::IsWindowEnabled(control) != FALSE) != picture)
                    wrong.push_back(id);
    }
    return wrong;
}

// Both looks at once: no button drawn live whose command is off, and the picture's controls as
// the picture stands.
std::vector<UINT> WronglyDrawn(CFrameWnd& frame, ModeKind kind)
{
    std::vector<UINT> wrong = LiveButtonsWhoseCommandIsOff(frame);
    const std::vector<UINT> picture = PictureControlsNotAsThePicture(frame, kind);
    wrong.insert(wrong.end(), picture.begin(), picture.end());
    return wrong;
}

// The program's frames, the editor's among them: as they come up, with no picture, with a failed
// load's box up and after it, while the command line's picture loads, with a picture and (the
// editor) once its last picture closed, no button is drawn live whose command is off and the
// controls that act on the picture only are drawn live just while there is one; and an Open
// dialog over a frame leaves its bars painted. The capture's bar shows its tools only, each of
// them live.
TEST_F(ButtonStateTest, EveryFrameOfTheProgramDrawsLiveOnlyTheButtonsThatAct)
{
    TempFolder temp;
    const std::wstring broken = temp.At(L"broken.jpg");
    ASSERT_TRUE(TempFolder::Put(broken, "not a picture"));
    std::vector<std::pair<ModeKind, const char*>> frames = {{ModeKind::Editor, "editor"}};
    for (const auto& f : kRealFrames)
        if (f.kind != ModeKind::Capture)
            frames.emplace_back(f.kind, f.name);
    for (const auto& [kind, name] : frames) {
        SCOPED_TRACE(name);
        CFrameWnd* frame = OpenRealFrame(kind);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(std::vector<UINT>{}, WronglyDrawn(*frame, kind)) << "as it comes up";
        PumpPending();
        Idle();
        EXPECT_EQ(std::vector<UINT>{}, WronglyDrawn(*frame, kind)) << "no picture";

        // The frame's own route of a picture file: its box waits for the user when it does not load.
        const auto open = [&](const std::wstring& file) {
            switch (kind) {
            case ModeKind::Editor: return static_cast<CMainFrame*>(frame)->OpenFileInEditor(file.c_str()) && FrameHasPicture(*frame);
            case ModeKind::Page: return static_cast<CMainFramePage*>(frame)->AddPictureFiles({file}), true;
            case ModeKind::Combine: return static_cast<CMainFrameCombine*>(frame)->AddPictureFiles({file}), true;
            case ModeKind::Split: return static_cast<CMainFrameSplit*>(frame)->OpenPicture(file.c_str());
            case ModeKind::Effect: return static_cast<CMainFrameEffect*>(frame)->OpenPicture(file.c_str());
            case ModeKind::Cosmet: return static_cast<CMainFrameCosmet*>(frame)->OpenPicture(file.c_str());
            default: return false;
            }
        };
        testsupport::BoxLooks failed;
        failed.liveButOff = [frame, kind = kind] { return WronglyDrawn(*frame, kind); };
        UnderBox(failed, [&] {
            const bool loaded = open(broken);
            // The page maker and the combiner take what loads of several files and tell the rest.
            if (kind != ModeKind::Page && kind != ModeKind::Combine)
                EXPECT_FALSE(loaded);
        });
        EXPECT_TRUE(failed.checked) << "no box told of the failed load";
        EXPECT_EQ(std::vector<UINT>{}, failed.wrong) << "a failed load, its box up";
        PumpPending();
        Idle();
        EXPECT_EQ(std::vector<UINT>{}, WronglyDrawn(*frame, kind)) << "after a failed load";

        ExpectBarsPaintedUnderAnOpenDialog(*frame);

        EXPECT_TRUE(open(SamplePicture()));
        PumpPending();
        Idle();
        // The page maker's picture waits in its list until a layout holds it.
        if (kind != ModeKind::Page)
            EXPECT_TRUE(FrameHasPicture(*frame));
        EXPECT_EQ(std::vector<UINT>{}, WronglyDrawn(*frame, kind)) << "with a picture";
        if (kind == ModeKind::Editor) {
            // The editor left empty: its last picture closed.
            auto* editor = static_cast<CMainFrame*>(frame);
            if (auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive()))
                child->SendMessage(WM_CLOSE);
            PumpPending();
            Idle();
            EXPECT_EQ(nullptr, editor->ActiveEditView());
            EXPECT_EQ(std::vector<UINT>{}, WronglyDrawn(*frame, kind)) << "its last picture closed";
        }
        CloseRealFrames();
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
        DrainQuit();

        // Started on a picture of the command line that does not load: the frame is painted
        // while it loads and its box comes up as the frame comes up.
        theApp.m_cmdInfo.m_fileList.AddTail(broken.c_str());
        testsupport::BoxLooks starting;
        starting.liveButOff = [kind = kind] {
            CFrameWnd* shown = dynamic_cast<CFrameWnd*>(theApp.GetModeTarget(kind));
            return shown ? WronglyDrawn(*shown, kind) : std::vector<UINT>{};
        };
        UnderBox(starting, [&] { frame = OpenRealFrame(kind); });
        ASSERT_NE(nullptr, frame);
        EXPECT_TRUE(starting.checked) << "no box told of the failed load";
        EXPECT_EQ(std::vector<UINT>{}, starting.wrong) << "loading the command line's picture, its box up";
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        PumpPending();
        Idle();
        EXPECT_EQ(std::vector<UINT>{}, WronglyDrawn(*frame, kind)) << "after the command line's picture failed";
        CloseRealFrames();
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
        DrainQuit();
    }
}

// The program's frames with a picture: the frame's own Save as puts its file dialog up beside the
// frame's menu and tool bars, which stay in sight and painted. The splitter has no Save as, and
// the page maker saves only a page: theirs is the dialog that adds a picture.
TEST_F(ButtonStateTest, EveryFrameOfTheProgramKeepsItsBarsInSightUnderItsFileDialog)
{
    for (const auto& f : kRealFrames) {
        if (f.kind == ModeKind::Capture)
            continue;
        SCOPED_TRACE(f.name);
        CFrameWnd* frame = OpenRealFrame(f.kind);
        ASSERT_NE(nullptr, frame);
        const std::wstring picture = SamplePicture();
        UINT command = ID_FILE_SAVE_PICTURE_AS;
        const char* dialog = "the Save as dialog";
        switch (f.kind) {
        case ModeKind::Page:
            command = ID_PAGE_ADD_PICTURE;
            dialog = "the Add picture dialog";
            break;
        case ModeKind::Combine: static_cast<CMainFrameCombine*>(frame)->AddPictureFiles({picture}); break;
        case ModeKind::Split:
            command = ID_SPLIT_OPEN;
            dialog = "the Open dialog";
            break;
        case ModeKind::Effect: EXPECT_TRUE(static_cast<CMainFrameEffect*>(frame)->OpenPicture(picture.c_str())); break;
        case ModeKind::Cosmet: EXPECT_TRUE(static_cast<CMainFrameCosmet*>(frame)->OpenPicture(picture.c_str())); break;
        default: break;
        }
        // The picture may arrive from a worker: the command acts once it is there.
        EXPECT_TRUE(PumpUntil([&] {
            Idle();
            StateItem state;
            state.m_nID = command;
            state.DoUpdate(frame, true);
            return state.enabled;
        }, 10000)) << "the frame's file command never came on";
        ExpectBarsPaintedUnderDialog(*frame, dialog, [frame, command] { frame->SendMessage(WM_COMMAND, command); });
        CloseRealFrames();
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
        DrainQuit();
    }
}

// The editor: no picture open, a picture opened under a box, and the system's box.
TEST_F(ButtonStateTest, TheEditorsPictureButtonsFollowThePictureAlsoUnderABox)
{
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    theApp.m_pMainWnd = editor;
    editor->ShowWindow(SW_SHOW);
    EXPECT_EQ(std::vector<UINT>{}, PictureButtonsNot(editor->statusBar, false)) << "no picture";

    CZVImage handed;
    ASSERT_TRUE(handed.Load(SamplePicture().c_str()));
    testsupport::BoxLooks arrived;
    arrived.change = [&] { editor->TakeHandedOver(&handed); };
    arrived.settled = [editor] { return editor->ActiveEditView() != nullptr; };
    arrived.wrongSettled = [editor] { return PictureButtonsNot(editor->statusBar, true); };
    UnderBox(arrived, [] { AfxMessageBox(L"box"); });
    EXPECT_TRUE(arrived.checked);
    EXPECT_EQ(std::vector<UINT>{}, arrived.wrong) << "a picture arrived under the system's box";
    ExpectBarsPaintedUnderAnOpenDialog(*editor);
    ExpectBarsPaintedUnderDialog(*editor, "the Save As dialog", [editor] { editor->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE_AS); });
    if (auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive())) {
        child->view.modified = 0;
        child->view.doc.history.savedPosition = child->view.doc.history.position;
    }
    DrainQuit();
}

} // namespace

