// The effect studio with the rest of the program: turns undone with the picture as opened, Save
// through its dialogs, the close of a studio the command line opened, and the pictures it hands
// to the editor and the cosmetics frame and takes back.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "PreviewSample.h"
#include "ChildFrame.h"
#include "CosmetIds.h"
#include "EditorToolTable.h"
#include "CanvasPaints.h"
#include "DragDataSource.h"
#include "CommandState.h"
#include "EffectStudioIds.h"
#include "FileDialogDriver.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFrameCombine.h"
#include "MainFrameIds.h"
#include "MainFramePage.h"
#include "CombineFrameIds.h"
#include "PageCommandRules.h"
#include "MainFrameSplit.h"
#include "SplitFrameIds.h"
#include "MainFrameStartPage.h"
#include "QueuedBoxAnswers.h"
#include "ModeTestSupport.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

// Named: the test sources are compiled as one unit.
namespace studiorounds {

using testsupport::BinDir;
using testsupport::TempFolder;

std::wstring Sample()
{
    return BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
}

bool SamePixels(const CZVImage& a, const CZVImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (DWORD y = 0; y < a.GetHeight(); y += 7)
        for (DWORD x = 0; x < a.GetWidth(); x += 7) {
            const RGBQUAD p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue)
                return false;
        }
    return true;
}

CZVImage Turned(const CZVImage& picture, bool mirror)
{
    CZVImage out;
    out.Copy(picture);
    mirror ? out.Mirror() : out.Flip();
    return out;
}

std::string FileHead(const std::wstring& path)
{
    return TempFolder::Get(path).substr(0, 2);
}

// Dialogs of the test's thread, each given the next action of the queue (Cancel when none is
// left), with their texts kept.
std::deque<std::function<void(HWND)>> g_actions;
std::vector<std::wstring> g_dialogTexts;

BOOL CALLBACK DriveDialog(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"driven"))
        return TRUE;
    ::SetPropW(wnd, L"driven", reinterpret_cast<HANDLE>(1));
    std::wstring text;
    ::EnumChildWindows(wnd, testsupport::AppendBoxText, reinterpret_cast<LPARAM>(&text));
    g_dialogTexts.push_back(text);
    if (g_actions.empty()) {
        ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else {
        auto action = g_actions.front();
        g_actions.pop_front();
        action(wnd);
    }
    return FALSE;
}

void CALLBACK DriveDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), DriveDialog, 0);
}

// The save-changes dialog: overwrite or a time-stamped copy, "Do not ask me again." as given.
std::function<void(HWND)> SaveChangesAnswer(bool copy, bool dontAsk)
{
    return [copy, dontAsk](HWND dialog) {
        ::CheckRadioButton(dialog, 1596, 1597, copy ? 1597 : 1596);
        if (dontAsk)
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1558, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, 1558)));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

// What the frame of the mode a picture is handed to shows in front as it appears or comes to the
// front: the editor's active picture window as the next paint draws it, or no picture window; a
// mode frame's picture view as the next paint draws it.
struct FrameAppears {
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // A frame activated while hidden (as it is made) shows nothing.
        const bool appears = (call->message == WM_SHOWWINDOW && call->wParam) ||
                             (call->message == WM_ACTIVATE && LOWORD(call->wParam) != WA_INACTIVE && ::IsWindowVisible(call->hwnd));
        CWnd* frame = code == HC_ACTION && paints && appears ? CWnd::FromHandlePermanent(call->hwnd) : nullptr;
        auto* editor = kind == ModeKind::Editor ? DYNAMIC_DOWNCAST(CMainFrame, frame) : nullptr;
        auto* mode = kind != ModeKind::Editor ? DYNAMIC_DOWNCAST(CModeFrame, frame) : nullptr;
        if (editor) {
            // Shown with its frame: the frame itself is not visible yet while it is told it shows.
            auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
            if (child && (child->GetStyle() & WS_VISIBLE))
                paints->Add(child->view.m_hWnd, child->view.WhatPaintShows(), testsupport::CanvasPaints::PictureOf(child->view));
            else
                paints->Add(nullptr, CLayeredViewWnd::Shown::Empty);
        } else if (mode && mode->Kind() == kind && mode->View()) {
            const CPicEditView& view = *mode->View();
            paints->Add(view.m_hWnd, view.WhatPaintShows(), testsupport::CanvasPaints::PictureOf(view));
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline testsupport::CanvasPaints* paints = nullptr;
    static inline ModeKind kind = ModeKind::Editor;   // the mode handed to
};

class EffectStudioRoundsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_actions.clear();
        g_dialogTexts.clear();
        testsupport::g_answers.clear();
        testsupport::g_boxTexts.clear();
        app.m_cmdInfo.m_fileList.RemoveAll();
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        testsupport::CloseEditorAndStartPage(app);
        testsupport::CloseModeFrames(app);
        app.m_cmdInfo.m_fileList.RemoveAll();
        PumpPending();
        DrainQuit();
    }
    // The studio from the start page (code 1) with the picture opened.
    CMainFrameEffect* OpenStudio(const std::wstring& picture)
    {
        app.ShowEffectFrame();
        PumpPending();
        CMainFrameEffect* studio = app.m_pEffectFrame;
        if (!studio || !studio->OpenPicture(picture.c_str()))
            return nullptr;
        return studio;
    }
    // The frame of the mode with the sample picture, in front and the main window, as the user
    // has it before handing the picture on: the page maker's and the combiner's picture laid out
    // and chosen.
    CFrameWnd* OpenGiver(ModeKind kind)
    {
        CFrameWnd* giver = nullptr;
        switch (kind) {
        case ModeKind::Editor:
            app.ShowEditorFrame();
            PumpPending();
            if (!app.m_pEditorFrame || !app.m_pEditorFrame->OpenFileInEditor(Sample().c_str()))
                return nullptr;
            giver = app.m_pEditorFrame;
            break;
        case ModeKind::Effect:
            giver = OpenStudio(Sample());
            break;
        case ModeKind::Cosmet:
            app.ShowCosmetFrame();
            PumpPending();
            if (!app.m_pCosmetFrame || !app.m_pCosmetFrame->OpenPicture(Sample().c_str()))
                return nullptr;
            giver = app.m_pCosmetFrame;
            break;
        case ModeKind::Split:
            app.ShowSplitFrame();
            PumpPending();
            if (!app.m_pSplitFrame || !app.m_pSplitFrame->OpenPicture(Sample().c_str()))
                return nullptr;
            giver = app.m_pSplitFrame;
            break;
        case ModeKind::Page: {
            app.ShowPagesFrame();
            CMainFramePage* page = app.m_pPageFrame;
            if (!page)
                return nullptr;
            PumpPending();
            page->SetTemplate((BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg").c_str(), PAGE_TEMPLATE);
            page->AddPictureFiles({Sample()});
            // The worker's pictures laid into the page.
            if (!PumpUntil([page] { return !page->pages.IsRendering() && page->view.LayInResults() == 0; }, 30000))
                return nullptr;
            // The picture's slot chosen, as a click on it chooses it.
            page->view.SetSelectedLayer(1);
            page->view.SetCurrentLayerKind(4);
            page->pages.SetCurrentIndex(0);
            giver = page;
            break;
        }
        case ModeKind::Combine: {
            app.ShowCombineFrame();
            CMainFrameCombine* combine = app.m_pCombineFrame;
            if (!combine)
                return nullptr;
            PumpPending();
            combine->AddPictureFiles({Sample()});
            if (!PumpUntil([combine] { return !combine->model.IsRendering(); }, 30000))
                return nullptr;
            combine->view.TakeRenderResults();
            combine->SetSelectedLayer(1);
            combine->model.SetCurrentIndex(0);
            giver = combine;
            break;
        }
        default:
            return nullptr;
        }
        if (giver) {
            giver->ActivateFrame();
            app.m_pMainWnd = giver;
            PumpPending();
        }
        return giver;
    }
    // The picture handed from the frame of one mode to the frame of another by the command,
    // watched from the target's first paint until its picture paints.
    void HandOverAndWatch(ModeKind from, ModeKind to, UINT command, bool targetOpen);
    // Whether a WM_QUIT is waiting; it is taken.
    static bool DrainQuit()
    {
        MSG msg;
        bool quit = false;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            quit = true;
        return quit;
    }
    // Runs the command with the dialogs driven from the queue.
    static void WithDialogs(CWnd* frame, UINT command)
    {
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveDialogs);
        frame->SendMessage(WM_COMMAND, command);
        PumpPending();
        ::KillTimer(nullptr, timer);
    }

    CLumivoToolsApp& app = *GetLumivoToolsApp();
};

TEST_F(EffectStudioRoundsTest, AnUndoneTurnTurnsThePictureAsOpenedBack)
{
    const struct {
        UINT command;
        bool mirror;
    } turns[] = {{ID_IMAGE_FLIP_HORIZONTAL, true}, {ID_IMAGE_FLIP_VERTICAL, false}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.mirror ? "mirror" : "flip");
        CMainFrameEffect* studio = OpenStudio(Sample());
        ASSERT_NE(studio, nullptr);
        CFrameView& view = studio->view;
        int32_t& flag = turn.mirror ? studio->mirrored : studio->flipped;
        CZVImage opened;
        opened.Copy(view.original);
        const CZVImage turned = Turned(opened, turn.mirror);
        ASSERT_FALSE(SamePixels(opened, turned));

        studio->SendMessage(WM_COMMAND, turn.command);
        EXPECT_TRUE(SamePixels(view.original, turned));
        EXPECT_EQ(flag, 1);
        studio->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
        EXPECT_TRUE(SamePixels(view.doc.layers.GetLayer(0)->displayed, opened));
        EXPECT_TRUE(SamePixels(view.original, opened)) << "the Original brush paints the picture as it stands";
        EXPECT_TRUE(SamePixels(view.baseCopy, opened));
        EXPECT_EQ(flag, 0);
        studio->SendMessage(WM_COMMAND, ID_EDIT_REDO_STEP);
        EXPECT_TRUE(SamePixels(view.original, turned));
        EXPECT_EQ(flag, 1);
        TearDown();
    }
}

TEST_F(EffectStudioRoundsTest, SaveWritesByTheTypeAndAsksBeforeOverwritingTheOpenedFile)
{
    TempFolder temp;
    // A picture from elsewhere has no path: Save asks for one, and the type decides the format.
    const struct {
        const wchar_t* name;
        const char* head;
    } types[] = {{L"work.kqd", "PK"}, {L"work.jpg", "\xFF\xD8"}};
    for (const auto& type : types) {
        SCOPED_TRACE(std::string(type.head));
        CMainFrameEffect* studio = OpenStudio(Sample());
        ASSERT_NE(studio, nullptr);
        CZVImage handed;
        handed.Copy(studio->view.original);
        studio->TakeHandedOver(&handed);
        ASSERT_TRUE(studio->documentPath.empty());
        studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 20);
        const std::wstring target = temp.At(type.name);
        {
            testsupport::FileDialogAnswers answers({target});
            studio->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
            PumpUntil([&] { return answers.Captions().size() == 1u; });
            ASSERT_EQ(answers.Captions().size(), 1u);
        }
        EXPECT_EQ(FileHead(target), type.head);
        EXPECT_EQ(studio->documentPath, target);
        EXPECT_FALSE(studio->view.IsModified());
        TearDown();
    }

    // The opened file: Save asks first, whoever opened the studio.
    const std::wstring opened = temp.At(L"lake.jpg");
    ASSERT_TRUE(::CopyFileW(Sample().c_str(), opened.c_str(), FALSE));
    const std::string before = TempFolder::Get(opened);
    CMainFrameEffect* studio = OpenStudio(opened);
    ASSERT_NE(studio, nullptr);
    studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 20);

    g_actions.push_back([](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    WithDialogs(studio, ID_FILE_SAVE_PICTURE);
    ASSERT_EQ(g_dialogTexts.size(), 1u) << "the save-changes dialog";
    EXPECT_NE(g_dialogTexts[0].find(TranslateString(L"Do not ask me again.")), std::wstring::npos);
    EXPECT_TRUE(studio->view.IsModified());
    EXPECT_EQ(studio->documentPath, opened);

    // A time-stamped copy beside it, named to the user, and no more questions: later saves go
    // to the copy at once.
    g_actions.push_back(SaveChangesAnswer(true, true));
    WithDialogs(studio, ID_FILE_SAVE_PICTURE);
    ASSERT_EQ(g_dialogTexts.size(), 3u) << "the copy's name is told";
    const std::wstring copy = studio->documentPath;
    EXPECT_NE(g_dialogTexts[2].find(copy), std::wstring::npos) << testing::PrintToString(g_dialogTexts[2]);
    EXPECT_EQ(copy.compare(0, opened.size() - 4, opened, 0, opened.size() - 4), 0);
    EXPECT_EQ(copy.size(), opened.size() + 20) << "lake_YYYY-MM-DD_HH_MM_SS.jpg";
    EXPECT_EQ(FileHead(copy), "\xFF\xD8");
    EXPECT_EQ(TempFolder::Get(opened), before);
    EXPECT_FALSE(studio->view.IsModified());
    studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 40);
    WithDialogs(studio, ID_FILE_SAVE_PICTURE);
    EXPECT_EQ(g_dialogTexts.size(), 3u);
    EXPECT_FALSE(studio->view.IsModified());
    EXPECT_EQ(studio->documentPath, copy);
}

TEST_F(EffectStudioRoundsTest, ClosingAStudioTheCommandLineOpenedEndsTheProgram)
{
    const struct {
        bool commandLine;
        int32_t code;
    } cases[] = {{true, kCommandLineToEffect}, {false, kStartPageToEffect}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(app.CreateStartPage());
        app.m_pStartPage->ShowStartPage(SW_HIDE);
        const HWND page = app.m_pStartPage->m_hWnd;
        if (c.commandLine)
            app.m_cmdInfo.m_fileList.AddTail(Sample().c_str());
        app.ShowEffectFrame();
        PumpPending();
        CMainFrameEffect* studio = app.m_pEffectFrame;
        ASSERT_NE(studio, nullptr);
        EXPECT_EQ(studio->GetOpenerCode(), c.code);
        EXPECT_EQ(studio->HasPicture(), c.commandLine);
        if (!c.commandLine)
            ASSERT_TRUE(studio->OpenPicture(Sample().c_str()));
        EXPECT_TRUE(testsupport::UpdateOf(*studio, ID_SEND_TO_EDITOR).enabled);

        studio->SendMessage(WM_CLOSE);
        PumpUntil([&] { return app.m_pEffectFrame == nullptr; });
        EXPECT_EQ(app.m_pEffectFrame, nullptr);
        EXPECT_EQ(DrainQuit(), c.commandLine);
        // The command line's studio takes the start page with it; the start page's comes back.
        EXPECT_EQ(::IsWindow(page) && ::IsWindowVisible(page), !c.commandLine);
        TearDown();
    }

    // A modified picture in the editor beside it is asked about before the program ends: Cancel
    // keeps both frames and the program; a question that an end already waiting breaks off is a
    // Cancel too.
    for (bool quitWaiting : {false, true}) {
        SCOPED_TRACE(quitWaiting ? "WM_QUIT waiting" : "answered Cancel");
        ASSERT_TRUE(app.CreateStartPage());
        app.m_pStartPage->ShowStartPage(SW_HIDE);
        app.m_cmdInfo.m_fileList.AddTail(Sample().c_str());
        app.ShowEffectFrame();
        PumpPending();
        CMainFrameEffect* studio = app.m_pEffectFrame;
        ASSERT_NE(studio, nullptr);
        ASSERT_EQ(studio->GetOpenerCode(), kCommandLineToEffect);
        app.ShowEditorFrame();
        PumpPending();
        CMainFrame* editor = app.m_pEditorFrame;
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->OpenFileInEditor(Sample().c_str()));
        auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
        ASSERT_NE(child, nullptr);
        child->view.modified = 1;
        studio->ShowWindow(SW_SHOW);
        app.m_pMainWnd = studio;
        testsupport::g_answers.assign({IDCANCEL});
        testsupport::g_boxTexts.clear();
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        if (quitWaiting)
            ::PostQuitMessage(0);
        const HWND studioWindow = studio->m_hWnd;
        const HWND childWindow = child->m_hWnd;
        studio->SendMessage(WM_CLOSE);
        if (!quitWaiting)
            PumpPending();
        ::KillTimer(nullptr, answering);
        // A box that ended by itself left no text.
        EXPECT_EQ(testsupport::g_boxTexts.size(), quitWaiting ? 0u : 1u);
        EXPECT_TRUE(::IsWindow(studioWindow));
        EXPECT_TRUE(::IsWindow(childWindow));
        EXPECT_TRUE(child->view.IsModified());
        EXPECT_EQ(DrainQuit(), quitWaiting);
        TearDown();
    }
}

TEST_F(EffectStudioRoundsTest, HandOversPassThePictureAsShownAndTheCosmeticsHandItBack)
{
    // The command line's picture is the first frame's only: no frame opened later opens it again
    // (an unedited editor tab, cosmetics saving over the photo).
    TempFolder temp;
    const std::wstring photo = temp.At(L"photo.jpg");
    ASSERT_TRUE(::CopyFileW(Sample().c_str(), photo.c_str(), FALSE));
    const std::string photoBytes = TempFolder::Get(photo);
    for (bool commandLine : {false, true}) {
        SCOPED_TRACE(commandLine ? "studio from the command line" : "studio from the start page");
        // To the editor: a new picture window with the adjusted picture, under the editor's code.
        if (commandLine)
            app.m_cmdInfo.m_fileList.AddTail(photo.c_str());
        CMainFrameEffect* studio = OpenStudio(Sample());
        ASSERT_NE(studio, nullptr);
        EXPECT_EQ(app.m_cmdInfo.m_fileList.GetCount(), 0);
        studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 40);
        CZVImage shown;
        shown.Copy(studio->view.doc.layers.GetLayer(0)->displayed);
        ASSERT_FALSE(SamePixels(shown, studio->view.original));
        studio->SendMessage(WM_COMMAND, ID_SEND_TO_EDITOR);
        PumpPending();
        CMainFrame* editor = app.m_pEditorFrame;
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetOpenerCode(), kEffectToEditor);
        EXPECT_FALSE(studio->IsWindowVisible());
        int pictures = 0;
        for (HWND at = ::GetWindow(editor->m_hWndMDIClient, GW_CHILD); at; at = ::GetWindow(at, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CChildFrame, CWnd::FromHandlePermanent(at)))
                ++pictures;
        EXPECT_EQ(pictures, 1);
        auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child->view.doc.GetBackgroundImage(), nullptr);
        EXPECT_TRUE(SamePixels(*child->view.doc.GetBackgroundImage(), shown));
        // The frame the user works in is the main window at once, its zoom pane on the picture.
        app.OnIdle(0);
        EXPECT_EQ(app.m_pMainWnd, static_cast<CWnd*>(editor));
        ASSERT_NE(editor->zoom.pane, nullptr);
        EXPECT_EQ(std::wstring(editor->zoom.pane->GetText()), ZoomPaneText(child->view.doc.zoom));
        TearDown();

        // To the cosmetics frame and back: the studio takes the finished picture as its own original.
        if (commandLine)
            app.m_cmdInfo.m_fileList.AddTail(photo.c_str());
        studio = OpenStudio(Sample());
        ASSERT_NE(studio, nullptr);
        studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 40);
        shown.Copy(studio->view.doc.layers.GetLayer(0)->displayed);
        studio->SendMessage(WM_COMMAND, ID_SEND_TO_COSMET);
        PumpPending();
        CMainFrameCosmet* cosmet = app.m_pCosmetFrame;
        ASSERT_NE(cosmet, nullptr);
        EXPECT_EQ(cosmet->GetOpenerCode(), kEffectToCosmet);
        EXPECT_TRUE(cosmet->view.filePath.IsEmpty()) << "Save would write over the file";
        ASSERT_NE(cosmet->view.doc.GetBackgroundImage(), nullptr);
        EXPECT_TRUE(SamePixels(*cosmet->view.doc.GetBackgroundImage(), shown));
        cosmet->view.FlipLayerVertical();
        const CZVImage finished = Turned(shown, false);
        // Going back to the studio that waits for it, the picture is not asked about.
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        // As in the program, the cosmetics frame is the main window while it is up.
        app.m_pMainWnd = cosmet;
        cosmet->SendMessage(WM_CLOSE);
        PumpPending();
        ::KillTimer(nullptr, answering);
        EXPECT_TRUE(testsupport::g_boxTexts.empty());
        EXPECT_EQ(app.m_pCosmetFrame, nullptr);
        EXPECT_TRUE(studio->IsWindowVisible());
        EXPECT_TRUE(SamePixels(studio->view.doc.layers.GetLayer(0)->displayed, finished));
        EXPECT_TRUE(SamePixels(studio->view.original, finished));
        EXPECT_TRUE(SamePixels(studio->view.baseCopy, finished));
        EXPECT_EQ(studio->parameterBar.Value(CDialogBarEffect::Brightness), 0);
        // The method lists preview the returned picture, not the one handed over.
        CKQEffectListView& presets = studio->methodBar.basic;
        ASSERT_TRUE(PumpUntil([&] { return !presets.m_bPreviewRunning; }, 30000));
        const long width = presets.m_nThumbWidth;
        const long height = static_cast<long>(int64_t(finished.GetHeight()) * width / finished.GetWidth());
        CZVImage expected;
        ASSERT_TRUE(SampleDown(finished, width, height, expected));
        EXPECT_TRUE(SamePixels(presets.m_previewSource, expected));
        CZVImage framed;
        ASSERT_TRUE(studio->methodBar.frames.CopyPreviewSource(framed));
        // Nearer the returned picture than the one handed over (the two are each other upside down).
        auto distance = [&framed](const CZVImage& picture) {
            CZVImage sized;
            const_cast<CZVImage&>(picture).Resample(framed.GetWidth(), framed.GetHeight(), 1, &sized);
            double sum = 0;
            for (DWORD y = 0; y < framed.GetHeight(); y += 3)
                for (DWORD x = 0; x < framed.GetWidth(); x += 3)
                    sum += std::abs(int(framed.GetPixelColor(x, y).rgbGreen) - int(sized.GetPixelColor(x, y).rgbGreen));
            return sum;
        };
        EXPECT_LT(distance(finished), distance(shown));
        EXPECT_EQ(TempFolder::Get(photo), photoBytes);
        TearDown();
    }

    // Cosmetics open already with unsaved work: a picture from the studio asks first (Cancel
    // keeps both pictures where they were, No replaces it). While its own picture is out with
    // the editor, which gives it back on close, cosmetics takes none and says so.
    for (bool lent : {false, true}) {
        SCOPED_TRACE(lent ? "cosmetics' picture with the editor" : "cosmetics showing");
        app.ShowCosmetFrame();
        PumpPending();
        CMainFrameCosmet* cosmet = app.m_pCosmetFrame;
        ASSERT_NE(cosmet, nullptr);
        ASSERT_TRUE(cosmet->OpenPicture(Sample().c_str()));
        cosmet->view.FlipLayerVertical();
        ASSERT_TRUE(cosmet->view.IsModified());
        CZVImage edited;
        edited.Copy(cosmet->view.doc.layers.GetLayer(0)->displayed);
        if (lent) {
            cosmet->SendMessage(WM_COMMAND, ID_MODE_TO_EDITOR);
            PumpUntil([&] { return app.m_pEditorFrame != nullptr; });
            ASSERT_NE(app.m_pEditorFrame, nullptr);
            ASSERT_EQ(app.m_pEditorFrame->GetOpenerCode(), kCosmetToEditor);
            ASSERT_FALSE(cosmet->IsWindowVisible());
        }
        CMainFrameEffect* studio = OpenStudio(Sample());
        ASSERT_NE(studio, nullptr);
        studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 40);
        CZVImage shown;
        shown.Copy(studio->view.doc.layers.GetLayer(0)->displayed);
        struct Answer {
            int answer;
            bool replaced;
        };
        const std::vector<Answer> answers =
            lent ? std::vector<Answer>{{IDOK, false}} : std::vector<Answer>{{IDCANCEL, false}, {IDNO, true}};
        for (const Answer& a : answers) {
            SCOPED_TRACE(a.answer);
            testsupport::g_answers.assign({a.answer});
            testsupport::g_boxTexts.clear();
            const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
            studio->SendMessage(WM_COMMAND, ID_SEND_TO_COSMET);
            PumpPending();
            ::KillTimer(nullptr, answering);
            ASSERT_EQ(testsupport::g_boxTexts.size(), 1u);
            EXPECT_EQ(testsupport::g_boxTexts[0].find(L"waits for its picture") != std::wstring::npos, lent);
            EXPECT_EQ(app.m_pCosmetFrame, cosmet);
            EXPECT_EQ(studio->IsWindowVisible(), !a.replaced);
            EXPECT_EQ(cosmet->IsWindowVisible(), !lent);
            EXPECT_TRUE(SamePixels(cosmet->view.doc.layers.GetLayer(0)->displayed, a.replaced ? shown : edited));
            EXPECT_EQ(cosmet->GetOpenerCode(), kStartPageToCosmet);
        }
        TearDown();
    }

    // The editor the command line opened, then View > Split: the splitter lists nothing of the
    // command line's, and cuts only the picture it was handed.
    app.m_cmdInfo.m_fileList.AddTail(photo.c_str());
    app.ShowEditorFrame();
    PumpPending();
    CMainFrame* editor = app.m_pEditorFrame;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetOpenerCode(), kCommandLineToEditor);
    EXPECT_EQ(app.m_cmdInfo.m_fileList.GetCount(), 0);
    ASSERT_NE(editor->MDIGetActive(), nullptr);
    ASSERT_TRUE(testsupport::UpdateOf(*editor, ID_SEND_TO_SPLIT).enabled);
    editor->SendMessage(WM_COMMAND, ID_SEND_TO_SPLIT);
    PumpUntil([&] { return app.m_pSplitFrame != nullptr; });
    ASSERT_NE(app.m_pSplitFrame, nullptr);
    EXPECT_TRUE(app.m_pSplitFrame->listBar.Files().empty());
}

// The mode a picture is handed to shows it from the frame's first paint, or its loading state
// where the picture will be until it is in: never the mode empty, nor the picture it showed
// before. The routes into cosmetics and the effect studio from every mode that hands them a
// picture, the studio's into the editor and the editor's into the splitter; each into a frame the
// hand-over makes and into one open already with another picture (of another size, so that the
// two are told apart).
TEST_F(EffectStudioRoundsTest, EveryModeShowsTheHandedPictureOrItsLoadingStateFromItsFirstPaint)
{
    const struct Route {
        const char* name;
        ModeKind from, to;
        UINT command;
    } routes[] = {
        {"studio to editor", ModeKind::Effect, ModeKind::Editor, ID_SEND_TO_EDITOR},
        {"editor to cosmetics", ModeKind::Editor, ModeKind::Cosmet, ID_SEND_TO_COSMET},
        {"studio to cosmetics", ModeKind::Effect, ModeKind::Cosmet, ID_SEND_TO_COSMET},
        {"page maker to cosmetics", ModeKind::Page, ModeKind::Cosmet, ID_PAGE_TO_COSMET},
        {"combiner to cosmetics", ModeKind::Combine, ModeKind::Cosmet, ID_COMBINE_TO_COSMET},
        {"splitter to cosmetics", ModeKind::Split, ModeKind::Cosmet, ID_SPLIT_TO_COSMET},
        {"cosmetics to studio", ModeKind::Cosmet, ModeKind::Effect, ID_MODE_TO_EFFECT},
        {"page maker to studio", ModeKind::Page, ModeKind::Effect, ID_PAGE_TO_EFFECT},
        {"combiner to studio", ModeKind::Combine, ModeKind::Effect, ID_COMBINE_TO_EFFECT},
        {"editor to splitter", ModeKind::Editor, ModeKind::Split, ID_SEND_TO_SPLIT},
    };
    for (const Route& route : routes)
        for (bool targetOpen : {false, true}) {
            SCOPED_TRACE(std::string(route.name) + (targetOpen ? ", into a frame showing another picture" : ", into a new frame"));
            HandOverAndWatch(route.from, route.to, route.command, targetOpen);
            if (app.m_pPageFrame && app.m_pPageFrame->m_hWnd)
                app.m_pPageFrame->pages.StopSlotThreads();
            TearDown();
        }
}

void EffectStudioRoundsTest::HandOverAndWatch(ModeKind from, ModeKind to, UINT command, bool targetOpen)
{
    // The target first, with its own picture (another than the sample); then the giver with the
    // sample, in front.
    CWnd* earlier = nullptr;
    SIZE before = {};
    if (targetOpen && to == ModeKind::Editor) {
        app.ShowEditorFrame();
        // The frame is drawn whole as it appears, its bars and panes with it: nothing of it
        // waits for the work that follows (a picture handed in) to be painted.
        ASSERT_NE(app.m_pEditorFrame, nullptr);
        for (HWND part : testsupport::ChildWindows(app.m_pEditorFrame->m_hWnd))
            if (::IsWindowVisible(part)) {
                char name[64] = {};
                ::GetClassNameA(part, name, sizeof name);
                EXPECT_FALSE(::GetUpdateRect(part, nullptr, FALSE)) << "a window of class " << name << " not painted";
            }
        PumpPending();
        ASSERT_TRUE(app.m_pEditorFrame->OpenFileInEditor(Sample().c_str()));
        earlier = app.m_pEditorFrame->MDIGetActive();
    } else if (targetOpen) {
        auto* target = dynamic_cast<CModeFrame*>(app.OpenModeTarget(to));
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(modeframe::OpenPictureFile(*target->View(), (BinDir() + L"\\Data\\Sample\\Portrait.jpg").c_str()));
        PumpPending();
        before = testsupport::CanvasPaints::PictureOf(*target->View());
    }
    CFrameWnd* giver = OpenGiver(from);
    ASSERT_NE(giver, nullptr);
    ASSERT_TRUE(testsupport::UpdateOf(*giver, command).enabled);

    testsupport::CanvasPaints paints;
    FrameAppears::paints = &paints;
    FrameAppears::kind = to;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, FrameAppears::Hook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    giver->SendMessage(WM_COMMAND, command);
    CWnd* frame = nullptr;
    const CPicEditView* shown = nullptr;
    if (to == ModeKind::Editor) {
        frame = app.m_pEditorFrame;
        auto* handed = frame ? DYNAMIC_DOWNCAST(CChildFrame, app.m_pEditorFrame->MDIGetActive()) : nullptr;
        EXPECT_NE(static_cast<CWnd*>(handed), earlier);
        shown = handed ? &handed->view : nullptr;
    } else {
        auto* target = dynamic_cast<CModeFrame*>(app.GetModeTarget(to));
        frame = target;
        shown = target ? target->View() : nullptr;
    }
    const HWND view = shown ? shown->m_hWnd : nullptr;
    const SIZE picture = shown ? testsupport::CanvasPaints::PictureOf(*shown) : SIZE{};
    PumpUntil([&] { return paints.PicturePainted(view, picture); });
    ::UnhookWindowsHookEx(hook);
    FrameAppears::paints = nullptr;
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(picture.cx, 0) << "nothing was handed in";
    EXPECT_FALSE(giver->IsWindowVisible());
    if (targetOpen && to != ModeKind::Editor) {
        ASSERT_FALSE(picture.cx == before.cx && picture.cy == before.cy) << "the two pictures are told apart by their size";
    }
    paints.KeepOnly(frame->m_hWnd);
    const std::string fault = paints.FaultBeforePicture(view, picture);
    EXPECT_TRUE(fault.empty()) << fault;
    EXPECT_TRUE(paints.LoadingPaintedFirst(view)) << "the window was not painted while the picture was made ready";
    EXPECT_EQ(shown->WhatPaintShows(), CLayeredViewWnd::Shown::Picture);
}

// A file opened in cosmetics or the studio (its Open and the command line come to the frame's
// OpenPicture) or dropped on its picture shows the loading state while it is read, never the mode
// empty nor the picture before: in a frame just made and in one showing another picture.
TEST_F(EffectStudioRoundsTest, AFileOpenedInAModeShowsItsLoadingStateUntilItIsIn)
{
    const std::wstring other = BinDir() + L"\\Data\\Sample\\Portrait.jpg";
    for (ModeKind kind : {ModeKind::Cosmet, ModeKind::Effect})
        for (bool showing : {false, true})
            for (bool dropped : {false, true}) {
                SCOPED_TRACE(std::string(kind == ModeKind::Cosmet ? "cosmetics" : "studio") +
                             (showing ? ", showing another picture" : ", just made") + (dropped ? ", dropped" : ", opened"));
                auto* frame = dynamic_cast<CModeFrame*>(app.OpenModeTarget(kind));
                ASSERT_NE(frame, nullptr);
                if (showing)
                    ASSERT_TRUE(modeframe::OpenPictureFile(*frame->View(), other.c_str()));
                PumpPending();
                const SIZE before = testsupport::CanvasPaints::PictureOf(*frame->View());
                const HWND view = frame->View()->m_hWnd;
                testsupport::CanvasPaints paints;
                if (dropped) {
                    KQPathSet files;
                    files.Insert(ALT::TString<wchar_t, 0, 8>(Sample().c_str()));
                    frame->View()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(dragdrop::MakeDropFilesBlock(files)));
                } else {
                    ASSERT_TRUE(kind == ModeKind::Cosmet ? static_cast<CMainFrameCosmet*>(frame)->OpenPicture(Sample().c_str())
                                                         : static_cast<CMainFrameEffect*>(frame)->OpenPicture(Sample().c_str()));
                }
                const SIZE picture = testsupport::CanvasPaints::PictureOf(*frame->View());
                ASSERT_GT(picture.cx, 0) << "the file did not come in";
                ASSERT_FALSE(showing && picture.cx == before.cx && picture.cy == before.cy) << "the two pictures are told apart by their size";
                PumpUntil([&] { return paints.PicturePainted(view, picture); });
                paints.KeepOnly(frame->m_hWnd);
                const std::string fault = paints.FaultBeforePicture(view, picture);
                EXPECT_TRUE(fault.empty()) << fault;
                EXPECT_TRUE(paints.LoadingPaintedFirst(view)) << "nothing was painted while the file was read";
                TearDown();
            }
}

// The studio whose picture is out with the editor, which gives it back on close, is not raised
// for other work: the start page's tile says why and leaves it hidden, so that no picture opened
// there meanwhile is replaced by the one handed back, and the editor's close brings back the
// studio's own.
TEST_F(EffectStudioRoundsTest, AStudioWaitingForItsPictureIsNotRaisedForOtherWork)
{
    ASSERT_TRUE(app.CreateStartPage());
    app.m_pStartPage->ShowStartPage(SW_HIDE);
    CMainFrameEffect* studio = OpenStudio(Sample());
    ASSERT_NE(studio, nullptr);
    studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 40);
    CZVImage shown;
    shown.Copy(studio->view.doc.layers.GetLayer(0)->displayed);
    studio->SendMessage(WM_COMMAND, ID_SEND_TO_EDITOR);
    PumpPending();
    CMainFrame* editor = app.m_pEditorFrame;
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetOpenerCode(), kEffectToEditor);
    ASSERT_FALSE(studio->IsWindowVisible());
    // From the tray: the start page, then its Effect tile.
    CMainFrameStartPage* page = app.m_pStartPage;
    page->ShowStartPage(SW_SHOW);
    testsupport::g_answers.assign({IDOK});
    testsupport::g_boxTexts.clear();
    const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Effect));
    PumpPending();
    ::KillTimer(nullptr, answering);
    ASSERT_EQ(testsupport::g_boxTexts.size(), 1u);
    EXPECT_NE(testsupport::g_boxTexts[0].find(L"waits for its picture"), std::wstring::npos) << testsupport::g_boxTexts[0].c_str();
    EXPECT_EQ(app.m_pEffectFrame, studio);
    EXPECT_FALSE(studio->IsWindowVisible());
    EXPECT_TRUE(page->IsWindowVisible()) << "the page stays the way on";
    EXPECT_EQ(editor->GetOpenerCode(), kEffectToEditor);

    // The user closes the editor's window that held the picture: nothing goes back any more, so
    // the studio waits for nothing. Its tile raises it without a word, the page goes behind it.
    CWnd* handed = editor->MDIGetActive();
    ASSERT_NE(handed, nullptr);
    const HWND handedWindow = handed->m_hWnd;
    handed->SendMessage(WM_CLOSE);
    PumpUntil([&] { return !::IsWindow(handedWindow); });
    ASSERT_FALSE(::IsWindow(handedWindow));
    EXPECT_FALSE(app.WaitsForPicture(ModeKind::Effect));
    testsupport::g_boxTexts.clear();
    const UINT_PTR still = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Effect));
    PumpPending();
    ::KillTimer(nullptr, still);
    EXPECT_TRUE(testsupport::g_boxTexts.empty()) << testsupport::g_boxTexts[0].c_str();
    EXPECT_EQ(app.m_pEffectFrame, studio);
    EXPECT_TRUE(studio->IsWindowVisible());
    EXPECT_FALSE(page->IsWindowVisible());

    // Minimised, the studio comes back restored by its tile, over the page that goes.
    studio->ShowWindow(SW_MINIMIZE);
    PumpUntil([&] { return studio->IsIconic() != FALSE; });
    page->ShowStartPage(SW_SHOW);
    page->GetTileControl().ClickTile(page->GetTile(StartTile::Effect));
    PumpUntil([&] { return !studio->IsIconic(); });
    EXPECT_FALSE(studio->IsIconic());
    EXPECT_TRUE(studio->IsWindowVisible());
    EXPECT_FALSE(page->IsWindowVisible());
}

// The editor opened from the studio a second time, after the first gave the picture back and
// the studio was reset and changed again, closes by its close box at once, its picture back in
// the studio in front. The editor that opened the splitter has the keys again once the splitter
// closes: the focus is the editor's, which Ctrl+O reaches.
TEST_F(EffectStudioRoundsTest, AnEditorTheStudioOpensAgainClosesByItsCloseBoxAndTakesTheKeysAfterTheSplitter)
{
    CMainFrameEffect* studio = OpenStudio(Sample());
    ASSERT_NE(studio, nullptr);
    int resets = 0;
    studio->parameterBar.askReset = [&] {
        ++resets;
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "the second editor" : "the first editor");
        app.m_pMainWnd = studio;
        ASSERT_TRUE(studio->parameterBar.SetRowValue(CDialogBarEffect::Saturation, -60 + 30 * round));
        studio->SendMessage(WM_COMMAND, ID_SEND_TO_EDITOR);
        PumpPending();
        CMainFrame* editor = app.m_pEditorFrame;
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(studio->IsWindowVisible());
        CPicEditView* view = CMainFrame::ActiveEditView();
        ASSERT_NE(view, nullptr);
        view->FlipLayerVertical();
        CZVImage finished;
        finished.Copy(view->doc.layers.GetLayer(0)->displayed);
        // The close box, as the user presses it: the picture goes back to the studio unasked.
        testsupport::g_boxTexts.clear();
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        editor->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        PumpPending();
        ::KillTimer(nullptr, answering);
        EXPECT_TRUE(testsupport::g_boxTexts.empty());
        EXPECT_EQ(app.m_pEditorFrame, nullptr) << "the editor closed";
        EXPECT_TRUE(studio->IsWindowVisible());
        EXPECT_TRUE(SamePixels(studio->view.doc.layers.GetLayer(0)->displayed, finished));
        if (round == 0) {
            // Reset image, Yes: the file as opened.
            studio->parameterBar.ClickButton(IDC_RESET_IMAGE);
            EXPECT_EQ(resets, 1);
        }
    }
    TearDown();

    // The editor with a picture, View > Split, the splitter closed.
    app.ShowEditorFrame();
    PumpPending();
    CMainFrame* editor = app.m_pEditorFrame;
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->OpenFileInEditor(Sample().c_str()));
    editor->SetForegroundWindow();
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == editor->m_hWnd; }));
    editor->SendMessage(WM_COMMAND, ID_SEND_TO_SPLIT);
    PumpPending();
    CMainFrameSplit* split = app.m_pSplitFrame;
    ASSERT_NE(split, nullptr);
    split->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    PumpUntil([&] { return app.m_pSplitFrame == nullptr; });
    EXPECT_EQ(app.m_pSplitFrame, nullptr);
    EXPECT_EQ(app.m_pMainWnd, static_cast<CWnd*>(editor));
    // The activation that gives the editor the keys comes back through the display.
    EXPECT_TRUE(PumpUntil([&] {
        const HWND focus = ::GetFocus();
        return focus && (focus == editor->m_hWnd || ::IsChild(editor->m_hWnd, focus));
    })) << "the keys go nowhere";
}

} // namespace studiorounds
