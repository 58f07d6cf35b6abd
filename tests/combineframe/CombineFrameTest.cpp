// The combine frame in real windows: what it is made of and how it reads in Chinese, activation
// and skin, the pictures that come in (files, "Add Picture", the source pane, the splitter),
// replace and delete, closing by opener, and the pictures handed to the other modes and back
// (recording targets stand for the cosmetics and the effects; the editor is the real one).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "BarScroll.h"
#include "CombineBarsIds.h"
#include "CombineFrameIds.h"
#include "CombineSettings.h"
#include "EditorAppState.h"
#include "EditorRules.h"
#include "KQSrcListView.h"
#include "KQTabbedBar.h"
#include "ChildFrame.h"
#include "CanvasDialogsIds.h"
#include "ClipboardPicture.h"
#include "ListScan.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameCombine.h"
#include "MainFrameIds.h"
#include "MainFrameSplit.h"
#include "ModalStep.h"
#include "OpenerCodes.h"
#include "PageGeometry.h"
#include "ProgramDriver.h"
#include "QueuedBoxAnswers.h"
#include "SamePicturePixels.h"
#include "TestSupport.h"
#include "WholeRows.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::AnswerBoxes;
using testsupport::BinDir;
using testsupport::ControlsNotWhole;
using testsupport::g_answers;
using testsupport::g_boxTexts;
using testsupport::TempFolder;

// The cosmetics or the effects as the combiner sees them.
struct RecordingTarget : IModeTarget {
    void SetOpenerCode(int32_t c) override { code = c; }
    int32_t GetOpenerCode() const override { return code; }
    bool TakeHandedOver(const CZVImage* picture) override
    {
        if (picture)
            given.Copy(*picture);
        return true;
    }
    void TakeHandedBack(const CZVImage&) override {}
    void ComeToFront() override {}
    int32_t code = -1;
    CZVImage given;
};

class CCombineTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CCombineTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        InitShellManager();
        RegisterContextMenus();
    }
    IModeTarget* GetModeTarget(ModeKind kind) override
    {
        if (kind == ModeKind::Cosmet || kind == ModeKind::Effect)
            return targets[int(kind)].get();
        return CLumivoToolsApp::GetModeTarget(kind);
    }
    IModeTarget* OpenModeTarget(ModeKind kind) override
    {
        if (kind == ModeKind::Cosmet || kind == ModeKind::Effect)
            return GetModeTarget(kind);
        return CLumivoToolsApp::OpenModeTarget(kind);
    }
    std::unique_ptr<RecordingTarget> targets[int(ModeKind::Count)];
};
CCombineTestApp theApp;

std::wstring Sample(const wchar_t* name)
{
    return BinDir() + L"\\Data\\Sample\\" + name;
}

// A picture file of the size in one colour.
std::wstring PutPicture(const TempFolder& folder, const wchar_t* name, int width, int height, RGBQUAD colour)
{
    CZVImage picture;
    picture.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixelColor(x, y, colour);
    const std::wstring path = folder.At(name);
    picture.SaveFile(path.c_str(), CXIMAGE_FORMAT_PNG);
    return path;
}

std::wstring TextOf(CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text.GetString();
}

// Polls a state while the thread's messages wait (a render-done message must not lay the cells
// in meanwhile).
bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds = 20000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > milliseconds)
            return false;
        ::Sleep(5);
    }
    return true;
}

// The model's pictures: 'R' real, 'P' placeholder.
std::string Kinds(CPagesManage& model)
{
    std::string kinds;
    for (int i = 0; i < model.GetPictureCount(); ++i) {
        PagePicture picture;
        model.GetPicture(i, picture);
        kinds += picture.hasPicture ? 'R' : 'P';
    }
    return kinds;
}

// The file names of the model's real pictures, in order.
std::vector<std::wstring> Names(CPagesManage& model)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < model.GetPictureCount(); ++i) {
        PagePicture picture;
        if (model.GetPicture(i, picture) && picture.hasPicture)
            names.push_back(picture.path.substr(picture.path.find_last_of(L'\\') + 1));
    }
    return names;
}

class CombineFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_boxTexts.clear();
        m_timer = ::SetTimer(nullptr, 0, 50, AnswerBoxes);
        for (ModeKind kind : {ModeKind::Cosmet, ModeKind::Effect})
            theApp.targets[int(kind)] = std::make_unique<RecordingTarget>();
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        // Every test starts from the default grid, whatever an earlier run left in the profile.
        for (const wchar_t* key : {L"Rows", L"Columns", L"Width", L"Height", L"Margin", L"CellWidth", L"CellHeight",
                                   L"Outer", L"Thickness"})
            theApp.WriteProfileInt(L"Combine", key, -1);
    }
    void TearDown() override
    {
        CloseCombineFrame();
        if (theApp.m_pEditorFrame && theApp.m_pEditorFrame->m_hWnd) {
            while (CMDIChildWnd* child = theApp.m_pEditorFrame->MDIGetActive())
                child->DestroyWindow();
            theApp.m_pEditorFrame->DestroyWindow();
        }
        theApp.m_pEditorFrame = nullptr;
        if (theApp.m_pSplitFrame && theApp.m_pSplitFrame->m_hWnd)
            theApp.m_pSplitFrame->DestroyWindow();
        theApp.m_pSplitFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        DrainQuit();
    }
    // The combine frame gone without a question, for the next case.
    static void CloseCombineFrame()
    {
        if (theApp.m_pCombineFrame && theApp.m_pCombineFrame->m_hWnd) {
            theApp.m_pMainWnd = nullptr;
            theApp.m_pCombineFrame->DestroyWindow();
        }
        theApp.m_pCombineFrame = nullptr;
        PumpPending();
    }
    CMainFrameCombine* OpenFrame()
    {
        theApp.ShowCombineFrame();
        CMainFrameCombine* frame = theApp.m_pCombineFrame;
        if (!frame)
            return nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(0, 0, 1200, 800);
        frame->RecalcLayout();
        Settle(*frame);
        return frame;
    }
    // The frame opened on the command line's pictures, laid out as a grid of rows x columns.
    CMainFrameCombine* OpenWithGrid(std::initializer_list<std::wstring> files, int rows, int columns)
    {
        for (const std::wstring& file : files)
            theApp.m_cmdInfo.m_fileList.AddTail(file.c_str());
        CMainFrameCombine* frame = OpenFrame();
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        if (!frame)
            return nullptr;
        frame->basicBar.TakeSettings(WithColumns(WithRows(frame->basicBar.Settings(), rows), columns));
        frame->ApplyLayout();
        Settle(*frame);
        return frame;
    }
    // The frame as the splitter's hand-over opens it, before it is given anything.
    CMainFrameCombine* OpenForPieces()
    {
        if (!theApp.OpenForHandOver(ModeKind::Split, ModeKind::Combine, nullptr))
            return nullptr;
        return theApp.m_pCombineFrame;
    }
    // The model's pass over and its cells laid into the view.
    static void Settle(CMainFrameCombine& frame)
    {
        PumpUntil([&] { return !frame.model.IsRendering(); }, 20000);
        frame.model.StopSlotThreads();
        if (frame.view.m_hWnd)
            frame.view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
        PumpPending();
    }
    // The middle of cell i (counted from 0) in the view's window.
    static CPoint CellCentre(CMainFrameCombine& frame, int cell)
    {
        const RECT rect = frame.view.GetCellRect(cell);
        const float zoom = frame.view.doc.zoom;
        return CPoint(LONG(frame.view.doc.canvasRect.left + (rect.left + rect.right) / 2 * zoom),
                      LONG(frame.view.doc.canvasRect.top + (rect.top + rect.bottom) / 2 * zoom));
    }
    // The frame's Rotate command answered with a quarter turn and OK; whileOpen runs in the
    // dialog before the answer. True when the dialog came and was answered.
    bool TurnCurrentAQuarter(CMainFrameCombine& frame, std::function<void()> whileOpen = {})
    {
        // The dialog is the step's alone: the answerer of boxes would cancel it.
        ::KillTimer(nullptr, m_timer);
        testsupport::ModalStep turn([&whileOpen](HWND dialog) {
            if (!::GetDlgItem(dialog, IDC_ROTATE_ANGLE))
                return false;
            ::SetDlgItemInt(dialog, IDC_ROTATE_ANGLE, 90, FALSE);
            if (whileOpen)
                whileOpen();
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return true;
        });
        frame.SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
        m_timer = ::SetTimer(nullptr, 0, 50, AnswerBoxes);
        return turn.Done();
    }
    // A click on the canvas at the point, or in the middle of cell i.
    static void ClickAt(CMainFrameCombine& frame, CPoint at)
    {
        frame.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        frame.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    static void ClickCell(CMainFrameCombine& frame, int cell) { ClickAt(frame, CellCentre(frame, cell)); }
    static bool DrainQuit()
    {
        MSG msg;
        bool quit = false;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            quit = true;
        return quit;
    }
    UINT_PTR m_timer = 0;
};

TEST_F(CombineFrameTest, CreationInventory)
{
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(static_cast<IModeTarget*>(frame), theApp.GetModeTarget(ModeKind::Combine));
    EXPECT_EQ(static_cast<IPageModeHost*>(frame), FindPageModeHost());
    EXPECT_EQ(kStartPageToCombine, frame->GetOpenerCode());
    EXPECT_EQ(std::wstring(TranslateString(L"Combine")), TextOf(*frame));
    EXPECT_EQ(0, frame->modified);
    // The panes: ids and captions.
    const struct {
        CWnd* pane;
        UINT id;
        const wchar_t* caption;
    } panes[] = {{&frame->sourceBar, ID_COMBINE_SOURCE_PANE, L"Source Pictures"},
                 {&frame->basicBar, ID_COMBINE_BASIC_BAR, L"Basic"},
                 {&frame->advancedBar, ID_COMBINE_ADVANCED_BAR, L"Advanced"},
                 {&frame->animationBar, ID_COMBINE_ANIMATION_BAR, L"Animation"},
                 {&frame->listBar, ID_COMBINE_LIST_PANE, L"Image List View"},
                 {&frame->imageBar, ID_COMBINE_IMAGE_PANE, L"Image"}};
    for (const auto& p : panes) {
        ASSERT_TRUE(p.pane->m_hWnd) << p.id;
        EXPECT_EQ(int(p.id), p.pane->GetDlgCtrlID()) << p.id;
        EXPECT_EQ(std::wstring(TranslateString(p.caption)), TextOf(*p.pane)) << p.id;
    }
    // Basic, Advanced and Animation are one tabbed pane with Basic in front; the image pane lies
    // below it, the source pane left of the view, the picture list below the view.
    CBCGPTabbedControlBar* tabs = frame->basicBar.GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs);
    // The programs' own tab group: its tabs above the bars.
    EXPECT_TRUE(tabs->IsKindOf(RUNTIME_CLASS(CKQTabbedBar)));
    CRect client;
    tabs->GetClientRect(&client);
    EXPECT_EQ(client.top, tabs->GetTabAreaRect().top);
    EXPECT_EQ(tabs, frame->advancedBar.GetParentTabbedBar());
    EXPECT_EQ(tabs, frame->animationBar.GetParentTabbedBar());
    EXPECT_EQ(0, tabs->GetActiveTab());
    CRect tabbed, image, view, source, list;
    tabs->GetWindowRect(&tabbed);
    frame->imageBar.GetWindowRect(&image);
    frame->view.GetWindowRect(&view);
    frame->sourceBar.GetWindowRect(&source);
    frame->listBar.GetWindowRect(&list);
    EXPECT_LE(tabbed.bottom, image.top);
    EXPECT_LE(source.right, view.left);
    EXPECT_GE(tabbed.left, view.right);
    EXPECT_GE(list.top, view.bottom);
    // The tool bar's buttons.
    const UINT order[] = {ID_COMBINE_ADD_PICTURE, ID_COMBINE_SAVE, ID_COMBINE_SAVE_AS, 0, ID_FILE_PRINT_PICTURE, ID_FILE_EMAIL, 0,
                          ID_EDIT_CUT_SELECTION, ID_EDIT_COPY_SELECTION, ID_EDIT_PASTE_LAYER, 0, ID_IMAGE_FLIP_HORIZONTAL,
                          ID_IMAGE_FLIP_VERTICAL, ID_IMAGE_ROTATE, 0, ID_ZOOM_IN_STEP, ID_ZOOM_OUT_STEP, 0, ID_COMBINE_BACKGROUND};
    ASSERT_EQ(int(std::size(order)), frame->toolBar.GetCount());
    for (int i = 0; i < frame->toolBar.GetCount(); ++i)
        EXPECT_EQ(order[i], frame->toolBar.GetItemID(i)) << i;
    // The picture list keeps Add and Clear all only.
    CKQSrcListView& pictures = frame->listBar.m_wndList;
    for (UINT id : {SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME, SRCLV_CMD_RANDOM})
        EXPECT_EQ(KQBT_HIDDEN, pictures.FindButton(id)->state) << id;
    EXPECT_NE(KQBT_HIDDEN, pictures.FindButton(SRCLV_CMD_ADD)->state);
    // The status bar and its zoom slider; the caption's buttons.
    for (UINT id : std::initializer_list<UINT>{ID_STATUS_READY, ID_STATUS_INFO, ID_STATUS_POSITION, ID_STATUS_RECT, ID_STATUS_CLIPBOARD,
                                               ID_STATUS_EMAIL, ID_STATUS_PRINT, ID_STATUS_ZOOM, ID_STATUS_ZOOM_SLIDER})
        EXPECT_NE(nullptr, frame->statusBar.FindElement(id)) << id;
    ASSERT_NE(nullptr, frame->zoom.slider);
    EXPECT_EQ(0, frame->zoom.slider->GetRangeMin());
    EXPECT_EQ(320, frame->zoom.slider->GetRangeMax());
    for (UINT id : {ID_COMBINE_CAPTION_MENU, ID_COMBINE_TO_EDITOR, ID_COMBINE_CAPTION_SKIN})
        EXPECT_NE(nullptr, frame->ribbon.FindByID(id)) << id;
    // The empty grid shows its nine cells.
    EXPECT_EQ(9, frame->view.GetCellCount());
    EXPECT_EQ("PPPPPPPPP", Kinds(frame->model));
    // A second opening raises the same frame.
    theApp.ShowCombineFrame();
    EXPECT_EQ(frame, theApp.m_pCombineFrame);
}

// At every display scale the side bars are as wide as their dialogs: no control of the front bar
// is cut at its right edge; where the column is shorter than the bar's controls reach, the bar
// scrolls each of them whole into view (the test list runs this at 192 dots per inch too).
TEST_F(CombineFrameTest, TheSideBarsHoldTheirControlsWhole)
{
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CDialogBarCombine& bar = frame->basicBar;
    ASSERT_TRUE(bar.IsWindowVisible());
    CRect client;
    bar.GetClientRect(&client);
    for (CWnd* child = bar.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible())
            continue;
        CRect r;
        child->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        EXPECT_LE(r.right, client.right) << "control " << child->GetDlgCtrlID() << " of a bar " << client.Width() << " wide";
    }
    for (UINT end : {SB_BOTTOM, SB_TOP}) {
        CScrollBar* scroll = bar.GetScrolling() ? bar.GetScrolling()->GetScroll() : nullptr;
        if (scroll)
            bar.SendMessage(WM_VSCROLL, MAKEWPARAM(end, 0), reinterpret_cast<LPARAM>(scroll->m_hWnd));
        int top = INT_MAX, bottom = INT_MIN;
        for (CWnd* child = bar.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
            if (child->IsWindowVisible() && child != scroll) {
                CRect r;
                child->GetWindowRect(&r);
                bar.ScreenToClient(&r);
                top = std::min(top, int(r.top));
                bottom = std::max(bottom, int(r.bottom));
            }
        if (end == SB_BOTTOM)
            EXPECT_LE(bottom, client.bottom) << "the lowest control, in a bar " << client.Height() << " high";
        else
            EXPECT_GE(top, 0);
        for (const std::string& fault : ControlsNotWhole(bar.m_hWnd, false))
            ADD_FAILURE() << fault;
    }
}

TEST_F(CombineFrameTest, ActivationSkinAndChineseCaptions)
{
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = nullptr;
    theApp.SetRegistryBase(L"StartPage Settings");
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(frame, theApp.m_pMainWnd);
    EXPECT_EQ(L"Combine Settings", std::wstring(theApp.GetRegistryBase()));
    EXPECT_EQ(frame->view.m_hWnd, ::GetFocus());
    // Deactivating changes neither.
    theApp.SetRegistryBase(L"Split Settings");
    CFrameWnd other;
    theApp.m_pMainWnd = &other;
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(&other, theApp.m_pMainWnd);
    EXPECT_EQ(L"Split Settings", std::wstring(theApp.GetRegistryBase()));
    theApp.m_pMainWnd = frame;

    // The skin colours both lists.
    globalData.clrBarFace = RGB(20, 60, 100);
    frame->ApplySkin();
    EXPECT_EQ(SkinListColor(RGB(20, 60, 100)), frame->listBar.m_wndList.m_clrBackground);
    EXPECT_EQ(SkinListColor(RGB(20, 60, 100)), frame->sourceBar.m_wndList.m_clrBackground);
    globalData.UpdateSysColors();

    auto captions = [&] {
        std::vector<std::wstring> texts = {TextOf(*frame), TextOf(frame->imageBar), TextOf(frame->listBar),
                                           TextOf(frame->sourceBar), TextOf(frame->basicBar), TextOf(frame->advancedBar),
                                           TextOf(frame->animationBar), TextOf(frame->toolBar)};
        for (UINT id : {ID_COMBINE_CAPTION_MENU, ID_COMBINE_TO_EDITOR, ID_COMBINE_CAPTION_SKIN})
            texts.push_back(frame->ribbon.FindByID(id)->GetText());
        wchar_t item[64] = {};
        HMENU main = ::GetSubMenu(frame->mainMenu, 0);
        for (UINT id : {ID_COMBINE_TO_EDITOR, ID_COMBINE_SHOW_LIST, ID_COMBINE_SHOW_IMAGE, ID_FILE_PRINT_PICTURE, ID_FILE_EMAIL, ID_APP_EXIT}) {
            ::GetMenuStringW(main, id, item, 64, MF_BYCOMMAND);
            texts.push_back(item);
        }
        ::GetMenuStringW(main, 2, item, 64, MF_BYPOSITION);
        texts.push_back(item);
        for (UINT id : {ID_COMBINE_BACKGROUND_OPEN, ID_COMBINE_BACKGROUND_COLOR, ID_COMBINE_BACKGROUND_TRANSPARENT}) {
            ::GetMenuStringW(frame->backgroundMenu, id, item, 64, MF_BYCOMMAND);
            texts.push_back(item);
        }
        ::GetMenuStringW(frame->zoomMenu, ID_ZOOM_FIT, item, 64, MF_BYCOMMAND);
        texts.push_back(item);
        for (int i = 0; i < frame->toolBar.GetCount(); ++i)
            for (UINT id : {ID_COMBINE_ADD_PICTURE, ID_COMBINE_SAVE, ID_COMBINE_SAVE_AS})
                if (frame->toolBar.GetItemID(i) == id)
                    texts.push_back(frame->toolBar.GetButton(i)->m_strText.GetString());
        for (UINT id : {ID_SOURCE_SELECT_ALL, ID_SOURCE_DESELECT, ID_SOURCE_ADD})
            texts.push_back(frame->sourceBar.m_wndList.FindButton(id)->text.GetString());
        texts.push_back(frame->statusBar.FindElement(ID_STATUS_CLIPBOARD)->GetText());
        return texts;
    };
    const std::vector<std::wstring> english = captions();
    EXPECT_EQ(L"Print...\tCtrl+P", english[14]);
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    frame->UpdateTexts();
    const std::vector<std::wstring> chinese = captions();
    // The outline's thickness reads as such, not as the print dialog's gap between photos.
    CString thickness;
    frame->advancedBar.GetDlgItemText(IDC_COMBINE_THICKNESS_LABEL, thickness);
    EXPECT_FALSE(thickness.IsEmpty());
    const std::wstring gap = LookupLangString(L"Print|Outline Thickness");
    EXPECT_NE(L"Print|Outline Thickness", gap);   // the print dialog's gap has words of its own
    EXPECT_NE(gap, std::wstring(thickness.GetString()));
    LoadCurrentLanguage();
    frame->UpdateTexts();
    ASSERT_EQ(english.size(), chinese.size());
    for (size_t i = 0; i < english.size(); ++i)
        EXPECT_NE(english[i], chinese[i]) << i << ": " << std::string(english[i].begin(), english[i].end());
    EXPECT_EQ(english, captions());
}

// The user goes to another window and comes back (Alt+Tab): the keys are where they were, in the
// source pane's tree or list, the picture list or an edit box of the settings bar, and a Delete
// typed in the edit box takes a digit there, not the chosen cell's picture.
TEST_F(CombineFrameTest, TheKeysStayWhereTheyWereWhenTheUserComesBack)
{
    TempFolder temp;
    theApp.m_cmdInfo.m_fileList.AddTail(PutPicture(temp, L"first.png", 64, 48, RGBQUAD{200, 0, 0, 0}).c_str());
    CMainFrameCombine* frame = OpenFrame();
    theApp.m_cmdInfo.m_fileList.RemoveAll();
    ASSERT_NE(nullptr, frame);
    // The first cell's picture chosen on the canvas: Delete on the canvas would ask to remove it.
    const CPoint chosen = CellCentre(*frame, 0);
    frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(chosen.x, chosen.y));
    frame->view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(chosen.x, chosen.y));
    ASSERT_EQ(1, frame->view.doc.layers.currentId);
    const std::string kinds = Kinds(frame->model);

    // Another program's window that takes the foreground.
    const HWND other = ::CreateWindowExW(0, L"Edit", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 300,
                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    const auto inFront = [](HWND wnd) {
        return PumpUntil([wnd] {
            if (::GetForegroundWindow() != wnd)
                ::SetForegroundWindow(wnd);
            return ::GetForegroundWindow() == wnd && ::GetActiveWindow() == wnd;
        });
    };
    CWnd* margin = frame->basicBar.GetDlgItem(IDC_COMBINE_MARGIN);
    ASSERT_NE(nullptr, margin);
    const struct {
        const char* what;
        CWnd* place;
        CBCGPDockingControlBar* pane;
    } places[] = {
        {"the source pane's tree", &frame->sourceBar.m_wndTree, &frame->sourceBar},
        {"the source pane's list", &frame->sourceBar.m_wndList, &frame->sourceBar},
        {"the picture list", &frame->listBar.m_wndList, &frame->listBar},
        {"the margin's edit box", margin, &frame->basicBar},
        {"the canvas", &frame->view, nullptr},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(inFront(frame->m_hWnd));
        if (p.pane && !p.pane->IsVisible()) {
            frame->ShowControlBar(p.pane, TRUE, FALSE, TRUE);
            frame->RecalcLayout();
        }
        ASSERT_TRUE(PumpUntil([&] { return p.place->IsWindowVisible() != FALSE; }));
        p.place->SetFocus();
        ASSERT_EQ(p.place->m_hWnd, ::GetFocus());
        ASSERT_TRUE(inFront(other));
        ASSERT_TRUE(inFront(frame->m_hWnd));
        EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == p.place->m_hWnd; }, 3000))
            << "the keys went to " << reinterpret_cast<uintptr_t>(::GetFocus()) << ", the canvas is "
            << reinterpret_cast<uintptr_t>(frame->view.m_hWnd);
    }

    // Delete typed in the edit box after coming back edits the box.
    ASSERT_TRUE(inFront(frame->m_hWnd));
    margin->SetWindowText(L"12");
    PumpPending();
    margin->SetFocus();
    margin->SendMessage(EM_SETSEL, 0, 0);
    ASSERT_TRUE(inFront(other));
    ASSERT_TRUE(inFront(frame->m_hWnd));
    g_boxTexts.clear();
    ASSERT_TRUE(testsupport::TypeKeyHere(VK_DELETE));
    PumpPending();
    EXPECT_EQ(L"2", TextOf(*margin));
    EXPECT_TRUE(g_boxTexts.empty()) << "a box asked on the canvas's behalf";
    EXPECT_EQ(kinds, Kinds(frame->model));
    ::DestroyWindow(other);
}

// The command line's pictures fill the first cells of the grid; the rest stay placeholders, and
// files that do not decode (no picture, or a photo cut short) are named together in one box and
// change nothing.
TEST_F(CombineFrameTest, CommandLinePicturesFillTheFirstCells)
{
    TempFolder temp;
    const std::wstring broken = temp.At(L"broken.jpg"), cut = temp.At(L"cut.jpg");
    ASSERT_TRUE(TempFolder::Put(broken, "not a picture"));
    const std::vector<BYTE> photo = testsupport::ReadBytes(Sample(L"Lakeside.jpg"));
    ASSERT_GT(photo.size(), 3000u);
    ASSERT_TRUE(TempFolder::Put(cut, std::string(photo.begin(), photo.begin() + 3000)));
    const auto toldOnce = [](std::vector<const wchar_t*> names) {
        if (g_boxTexts.size() != 1 || g_boxTexts[0].find(TranslateString(L"Fail to load !")) == std::wstring::npos)
            return false;
        return std::all_of(names.begin(), names.end(), [](const wchar_t* name) { return g_boxTexts[0].find(name) != std::wstring::npos; });
    };
    // A portrait stored on its side, as cameras write it.
    CZVImage side;
    side.Create(120, 80, 24);
    const std::wstring sidePath = temp.At(L"side.jpg");
    ASSERT_TRUE(side.SaveFile(sidePath.c_str(), CXIMAGE_FORMAT_JPG));
    ASSERT_TRUE(testsupport::AddExif(sidePath, 6, nullptr));
    for (const std::wstring& path : {Sample(L"Lakeside.jpg"), broken, Sample(L"Flowers.webp"), sidePath, cut, Sample(L"Badge.png")})
        theApp.m_cmdInfo.m_fileList.AddTail(path.c_str());
    g_answers = {IDOK};
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(toldOnce({L"broken.jpg", L"cut.jpg"})) << g_boxTexts.size();
    EXPECT_EQ(kCommandLineToCombine, frame->GetOpenerCode());
    EXPECT_EQ(0, frame->modified) << "pictures that come in are no change";
    EXPECT_EQ(1, frame->arrived);
    EXPECT_EQ("RRRRPPPPP", Kinds(frame->model));
    EXPECT_EQ((std::vector<std::wstring>{L"Lakeside.jpg", L"Flowers.webp", L"side.jpg", L"Badge.png"}), Names(frame->model));
    PagePicture portrait;
    ASSERT_TRUE(frame->model.GetPicture(2, portrait));
    EXPECT_EQ(80, long(portrait.image->GetWidth()));
    EXPECT_EQ(120, long(portrait.image->GetHeight()));
    for (int layer = 1; layer <= 9; ++layer)
        EXPECT_TRUE(frame->view.doc.layers.GetLayer(layer)->displayed.IsValid()) << layer;
    EXPECT_EQ(1040, frame->GetCanvasSize().cx);
    EXPECT_EQ(800, frame->GetCanvasSize().cy);
    // The pictures' pass is the first layout: the stored grid is not laid out and painted first.
    EXPECT_EQ(1, frame->basicBar.m_fullPasses);
    // The source pane's folders are read once the pictures show.
    EXPECT_TRUE(PumpUntil([&] { return frame->sourceBar.m_wndTree.GetRootItem() != nullptr; }, 5000));

    frame->modified = 0;
    g_boxTexts.clear();
    g_answers = {IDOK};
    frame->AddPictureFiles({broken});
    EXPECT_TRUE(toldOnce({L"broken.jpg"}));
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ("RRRRPPPPP", Kinds(frame->model));
}

// Thirty pictures named on the command line: all thirty come in, none left out silently.
TEST_F(CombineFrameTest, CommandLinePicturesAreAllTaken)
{
    TempFolder temp;
    for (int i = 0; i < 30; ++i) {
        const std::wstring name = L"p" + std::to_wstring(i) + L".png";
        theApp.m_cmdInfo.m_fileList.AddTail(PutPicture(temp, name.c_str(), 16, 12, RGBQUAD{BYTE(i * 8), 0, 0, 0}).c_str());
    }
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    const std::vector<std::wstring> names = Names(frame->model);
    ASSERT_EQ(30u, names.size());
    EXPECT_EQ(L"p29.png", names.back());
}

// The status bar names the pointer's canvas pixel and the selected cell's rectangle.
TEST_F(CombineFrameTest, StatusPanesShowThePointerAndTheCell)
{
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->SetSelectedLayer(5);   // the middle cell
    const CLayerDocument& doc = frame->view.doc;
    const int x = doc.canvasRect.left + int(400 * doc.zoom), y = doc.canvasRect.top + int(300 * doc.zoom);
    frame->view.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PumpPending();
    const std::wstring position = frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText();
    EXPECT_EQ(0u, position.find(L"X:Y="));
    int px = -1, py = -1;
    ASSERT_EQ(2, swscanf(position.c_str(), L"X:Y=%d:%d", &px, &py));
    // One screen pixel is more than one canvas pixel at the fitted zoom.
    EXPECT_NEAR(400, px, 4);
    EXPECT_NEAR(300, py, 4);
    EXPECT_EQ(std::wstring(CLayeredViewWnd::RectText(360, 280, 320, 240).GetString()), frame->statusBar.FindElement(ID_STATUS_RECT)->GetText());
    // Cells laid out anew show their new size at once, without the pointer moving.
    frame->basicBar.TakeSettings(WithCellHeight(WithCellWidth(frame->basicBar.Settings(), 600), 375));
    frame->ApplyLayout();
    Settle(*frame);
    const RECT cell = frame->view.GetCellRect(frame->view.doc.layers.currentId - 1);
    ASSERT_EQ(600, cell.right - cell.left);
    EXPECT_EQ(std::wstring(CLayeredViewWnd::RectText(cell.left, cell.top, 600, 375).GetString()),
              frame->statusBar.FindElement(ID_STATUS_RECT)->GetText());
    // Off the canvas, no position.
    frame->view.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(doc.canvasRect.left - 5, y));
    PumpUntil([&] { return std::wstring(frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText()).empty(); });
    EXPECT_EQ(L"", std::wstring(frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText()));
}

// "Add Picture": the placeholders go, the chosen pictures follow the real ones, the cells take
// the first picture's size and the last folder follows the chosen path.
// The picture list, a row high above its Add and Clear all, moves by whole rows: a wheel notch,
// the scroll bar's arrow and the end leave no row cut at the top, the buttons under whole
// pictures, and a taller pane keeps it on a whole row.
TEST_F(CombineFrameTest, ThePictureListScrollsByWholeRows)
{
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CKQSrcListView& list = frame->listBar.m_wndList;
    list.SendMessage(0x700);
    PumpPending();
    ASSERT_EQ(9, list.GetItemCount());
    ASSERT_TRUE(list.m_layout.scrollBar) << "the nine cells take more than the pane's row";
    const int pitch = list.m_layout.pitch;
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(pitch, list.m_nScrollPos);
    EXPECT_TRUE(testsupport::RestsOnWholeRows(list));
    list.SendMessage(WM_VSCROLL, SB_LINEUP, LPARAM(list.m_wndScrollBar.GetSafeHwnd()));
    EXPECT_EQ(0, list.m_nScrollPos);
    for (int notch = 0; notch < 12; ++notch)
        list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_TRUE(testsupport::RestsOnWholeRows(list));
    EXPECT_TRUE(testsupport::ShowsTheLastWhole(list));
    // The thumb let go part of a row down rests on the nearest row.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pitch / 3), LPARAM(list.m_wndScrollBar.GetSafeHwnd()));
    EXPECT_EQ(0, list.m_nScrollPos);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pitch * 2 / 3), LPARAM(list.m_wndScrollBar.GetSafeHwnd()));
    EXPECT_EQ(pitch, list.m_nScrollPos);
    // At the end, the pane made a little taller: still whole rows.
    list.SendMessage(WM_VSCROLL, SB_BOTTOM, LPARAM(list.m_wndScrollBar.GetSafeHwnd()));
    CRect pane;
    list.GetWindowRect(&pane);
    list.SetWindowPos(nullptr, 0, 0, pane.Width(), pane.Height() + pitch / 2, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(testsupport::RestsOnWholeRows(list)) << list.m_nScrollPos;
    EXPECT_TRUE(testsupport::ShowsTheLastWhole(list));
}

TEST_F(CombineFrameTest, AddPictureDropsPlaceholdersAndSizesTheCells)
{
    TempFolder temp;
    const std::wstring wide = PutPicture(temp, L"wide.png", 400, 200, RGBQUAD{0, 0, 255, 0});
    const std::wstring tall = PutPicture(temp, L"tall.png", 100, 300, RGBQUAD{0, 255, 0, 0});
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    std::vector<std::wstring> chosen;
    frame->choosePictures = [&](std::vector<std::wstring>& paths, bool multiple) {
        EXPECT_TRUE(multiple);
        paths = chosen;
        return !paths.empty();
    };
    // Cancelled: nothing changes.
    frame->OnAddPicture();
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ("PPPPPPPPP", Kinds(frame->model));

    chosen = {wide, tall};
    frame->OnAddPicture();
    Settle(*frame);
    EXPECT_EQ(1, frame->modified);
    EXPECT_EQ((std::vector<std::wstring>{L"wide.png", L"tall.png"}), Names(frame->model));
    EXPECT_EQ("RRPPPPPPP", Kinds(frame->model));
    EXPECT_EQ(400, frame->basicBar.Settings().cellWidth);
    EXPECT_EQ(200, frame->basicBar.Settings().cellHeight);
    EXPECT_EQ(temp.Root(), std::wstring(GetEditorAppState().currentFolder.GetString()));
    EXPECT_NE(KQBT_DISABLED, frame->listBar.m_wndList.FindButton(SRCLV_CMD_CLEAR_ALL)->state);

    // A name without a folder empties the last folder; one that does not decode changes nothing.
    chosen = {L"no-such-picture.png"};
    frame->modified = 0;
    frame->OnAddPicture();
    EXPECT_EQ(L"", std::wstring(GetEditorAppState().currentFolder.GetString()));
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ("RRPPPPPPP", Kinds(frame->model));

    // Pictures added to others keep the cells the user set and the crops: the tall picture's
    // frame moved up stays where it was.
    frame->basicBar.TakeSettings(WithCellHeight(WithCellWidth(frame->basicBar.Settings(), 300), 300));
    frame->ApplyLayout();
    Settle(*frame);
    PagePicture tallPicture;
    ASSERT_TRUE(frame->model.GetPicture(1, tallPicture));
    CRotateTracker moved = tallPicture.frame;
    POINT up[5];
    for (int i = 0; i < 5; ++i)
        up[i] = POINT{moved.points[i].x, moved.points[i].y - 3};
    moved.SetPoints(up);
    frame->model.SetCurrentIndex(1);
    ASSERT_TRUE(frame->model.SetCurrentFrame(moved));
    chosen = {wide, tall, wide, tall};
    frame->OnAddPicture();
    Settle(*frame);
    EXPECT_EQ("RRRRRRPPP", Kinds(frame->model));
    EXPECT_EQ(300, frame->basicBar.Settings().cellWidth);
    EXPECT_EQ(300, frame->basicBar.Settings().cellHeight);
    ASSERT_TRUE(frame->model.GetPicture(1, tallPicture));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(up[i].y, tallPicture.frame.points[i].y) << "corner " << i << " of the crop kept";
    frame->ApplyLayout();
    Settle(*frame);
    ASSERT_TRUE(frame->model.GetPicture(1, tallPicture));
    EXPECT_EQ(up[0].y, tallPicture.frame.points[0].y) << "a layout pass keeps the crop too";
    // A wider margin moves the cells without changing their size: the crop stays.
    frame->basicBar.TakeSettings(WithMargin(frame->basicBar.Settings(), frame->basicBar.Settings().margin + 10));
    frame->ApplyLayout();
    Settle(*frame);
    ASSERT_TRUE(frame->model.GetPicture(1, tallPicture));
    EXPECT_EQ(up[0].y, tallPicture.frame.points[0].y) << "a cell moved by the margin keeps its crop";

    // On a fixed canvas of 1280 × 720 the cells keep filling it.
    HWND bar = frame->basicBar.GetSafeHwnd();
    ::SendDlgItemMessageW(bar, IDC_COMBINE_CANVAS_PRESET, CB_SETCURSEL, 0, 0);
    ::SendDlgItemMessageW(bar, IDC_COMBINE_SIZE_MODE, CB_SETCURSEL, kSizeFixedCanvas, 0);
    ::SendMessageW(bar, WM_COMMAND, MAKEWPARAM(IDC_COMBINE_SIZE_MODE, CBN_SELCHANGE), LPARAM(::GetDlgItem(bar, IDC_COMBINE_SIZE_MODE)));
    Settle(*frame);
    ASSERT_EQ(1280, CanvasOf(frame->basicBar.Settings()).width);
    chosen = {wide};
    frame->OnAddPicture();
    Settle(*frame);
    EXPECT_EQ("RRR", Kinds(frame->model).substr(0, 3));
    EXPECT_EQ(1280, CanvasOf(frame->basicBar.Settings()).width);
    EXPECT_GE(720, CanvasOf(frame->basicBar.Settings()).height);
    EXPECT_LE(718, CanvasOf(frame->basicBar.Settings()).height);
}

TEST_F(CombineFrameTest, LastFolderOfAPath)
{
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {{L"C:\\Pictures\\a.jpg", L"C:\\Pictures"}, {L"C:\\Pictures\\\\a.jpg", L"C:\\Pictures"},
                 {L"a.jpg", L""}, {L"\\a.jpg", L""}, {L"", L""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, LastFolderOf(c.path)) << std::string(c.path, c.path + wcslen(c.path));
}

// A crop drag in the image pane at once after Flip, with no message handled in between, goes to
// the flipped picture: the combination keeps the frame as dragged and is marked changed.
TEST_F(CombineFrameTest, ACropDragRightAfterFlipIsKept)
{
    CMainFrameCombine* frame = OpenWithGrid({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")}, 1, 2);
    ASSERT_NE(nullptr, frame);
    CZVShotsCtrl& shots = frame->imageBar.m_wndShots;
    for (const UINT flip : {ID_IMAGE_FLIP_HORIZONTAL, ID_IMAGE_FLIP_VERTICAL}) {
        SCOPED_TRACE(flip == ID_IMAGE_FLIP_HORIZONTAL ? "mirrored" : "flipped");
        ClickCell(*frame, 1);
        Settle(*frame);
        ASSERT_EQ(1, frame->model.GetCurrentIndex());
        frame->SendMessage(WM_COMMAND, flip);
        PagePicture flipped;
        ASSERT_TRUE(frame->model.GetPicture(1, flipped));
        frame->modified = 0;
        const CRotateTracker before = shots.GetFrame();
        const POINT* p = before.points;
        const POINT from = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
        const POINT to = {from.x + 10, from.y + 8};
        shots.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        shots.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        shots.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        const CRotateTracker dragged = shots.GetFrame();
        ASSERT_EQ(before.points[0].x + 10, dragged.points[0].x) << "the pane moved its frame";
        PagePicture kept;
        ASSERT_TRUE(frame->model.GetPicture(1, kept));
        EXPECT_EQ(flipped.image, kept.image) << "the flipped picture stays the combination's";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dragged.points[i].x, kept.frame.points[i].x) << "the dragged crop, corner " << i;
            EXPECT_EQ(dragged.points[i].y, kept.frame.points[i].y) << "the dragged crop, corner " << i;
        }
        EXPECT_EQ(1, frame->modified) << "marked changed";
    }
}

// Replace puts the file into the selected cell; Delete empties a cell in place and takes a
// picture after the cells away; the image pane follows the current picture.
TEST_F(CombineFrameTest, ReplaceDeleteAndTheImagePane)
{
    TempFolder temp;
    const std::wstring red = PutPicture(temp, L"red.png", 320, 240, RGBQUAD{0, 0, 255, 0});
    const std::wstring broken = temp.At(L"broken.png");
    ASSERT_TRUE(TempFolder::Put(broken, "not a picture"));
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Flowers.webp").c_str());
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CZVShotsCtrl& shots = frame->imageBar.m_wndShots;

    // The image pane empties at no current picture.
    frame->model.SetCurrentIndex(-1);
    frame->RefreshImageBar();
    EXPECT_FALSE(shots.GetPicture().IsValid());

    // Replace on cell 2 (layer 2): a double click on it, after another picture was current.
    std::wstring chosen = red;
    frame->choosePictures = [&](std::vector<std::wstring>& paths, bool multiple) {
        EXPECT_FALSE(multiple);
        paths = {chosen};
        return true;
    };
    frame->model.SetCurrentIndex(0);
    frame->SetSelectedLayer(2);
    frame->modified = 0;
    const CPoint cell2 = CellCentre(*frame, 1);
    frame->view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell2.x, cell2.y));
    Settle(*frame);
    EXPECT_EQ(1, frame->model.GetCurrentIndex());
    EXPECT_EQ((std::vector<std::wstring>{L"Lakeside.jpg", L"red.png"}), Names(frame->model));
    EXPECT_EQ(1, frame->modified);
    EXPECT_TRUE(shots.GetPicture().IsValid());
    // A file that does not decode keeps the cell.
    chosen = broken;
    frame->modified = 0;
    frame->ReplaceCurrentPicture();
    EXPECT_EQ((std::vector<std::wstring>{L"Lakeside.jpg", L"red.png"}), Names(frame->model));
    EXPECT_EQ(0, frame->modified);

    // A double click on the picture list's first item replaces that picture: a cancelled dialog
    // leaves the combination unchanged, a picture taken changes it.
    {
        CKQSrcListView& list = frame->listBar.m_wndList;
        Settle(*frame);
        CRect client;
        list.GetClientRect(&client);
        CPoint onFirst(-1, -1);
        for (int y = client.top + 2; y < client.bottom && onFirst.x < 0; y += 6)
            for (int x = client.left + 2; x < client.right && onFirst.x < 0; x += 6)
                if (list.GetItemOnPoint(CPoint(x, y), nullptr) == 0)
                    onFirst = CPoint(x, y);
        ASSERT_GE(onFirst.x, 0) << "the list shows its first item";
        const struct {
            bool taken;
            int modified;
        } clicks[] = {{false, 0}, {true, 1}};
        for (const auto& click : clicks) {
            frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
                paths = {red};
                return click.taken;
            };
            frame->modified = 0;
            list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onFirst.x, onFirst.y));
            Settle(*frame);
            EXPECT_EQ(click.modified, frame->modified) << (click.taken ? "a picture taken" : "the dialog cancelled");
        }
        frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
            paths = {chosen};
            return true;
        };
    }

    // Delete on a cell leaves a placeholder in its place.
    frame->SetSelectedLayer(1);
    frame->model.SetCurrentIndex(0);
    frame->DeleteCurrentPicture();
    Settle(*frame);
    EXPECT_EQ("PRPPPPPPP", Kinds(frame->model));
    EXPECT_FALSE(shots.GetPicture().IsValid());
    // Delete on a picture after the cells removes it: a duplicate of the one cell of a 1 x 1 grid.
    frame->basicBar.TakeSettings(WithColumns(WithRows(frame->basicBar.Settings(), 1), 1));
    frame->ApplyLayout();
    Settle(*frame);
    ASSERT_EQ(1, frame->view.GetCellCount());
    frame->SetSelectedLayer(1);
    frame->view.DuplicateCell();
    Settle(*frame);
    const int pictures = frame->model.GetPictureCount();
    ASSERT_EQ(3, int(frame->view.doc.layers.layers.size()));
    frame->SetSelectedLayer(2);
    frame->model.SetCurrentIndex(pictures - 1);
    frame->DeleteCurrentPicture();
    Settle(*frame);
    EXPECT_EQ(pictures - 1, frame->model.GetPictureCount());
    EXPECT_EQ(2, int(frame->view.doc.layers.layers.size()));
}

// Twelve pictures in 3 x 3, told apart by their left half (red 20 x i + 10; the right half is
// black, so a mirror shows): the list's close button and the commands on a duplicate hit the
// picture meant and no other, whatever was selected before.
TEST_F(CombineFrameTest, CloseAndDuplicateHitThePictureMeant)
{
    TempFolder temp;
    std::vector<std::wstring> files;
    for (int i = 0; i < 12; ++i) {
        CZVImage picture;
        picture.Create(64, 48, 24);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                picture.SetPixelColor(x, y, x < 32 ? RGBQUAD{0, 0, BYTE(20 * i + 10), 0} : RGBQUAD{0, 0, 0, 0});
        files.push_back(temp.At(L"p" + std::to_wstring(i) + L".png"));
        picture.SaveFile(files.back().c_str(), CXIMAGE_FORMAT_PNG);
    }
    // Picture 0's colours on a square with a green band across its middle (rows 40 to 55): the
    // band's height on a layer shows whether the picture kept its proportions there.
    const std::wstring square = temp.At(L"square.png");
    {
        CZVImage picture;
        picture.Create(96, 96, 24);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                picture.SetPixelColor(x, y, RGBQUAD{0, BYTE(y >= 40 && y < 56 ? 255 : 0), BYTE(x < 48 ? 10 : 0), 0});
        picture.SaveFile(square.c_str(), CXIMAGE_FORMAT_PNG);
    }
    // "3" for picture 3, "3~" mirrored, "?" for anything else.
    const auto label = [](const CZVImage& picture) {
        if (!picture.IsValid())
            return std::string("?");
        const long w = long(picture.GetWidth()), h = long(picture.GetHeight());
        const RGBQUAD left = picture.GetPixelColor(2, h / 2), right = picture.GetPixelColor(w - 3, h / 2);
        const bool mirrored = left.rgbRed < 5;
        const int red = mirrored ? right.rgbRed : left.rgbRed;
        if ((red - 10) % 20 > 4 || red < 10)
            return std::string("?");
        return std::to_string((red - 10 + 4) / 20) + (mirrored ? "~" : "");
    };
    const auto pictures = [&](CPagesManage& model) {
        std::string all;
        for (int i = 0; i < model.GetPictureCount(); ++i) {
            PagePicture picture;
            model.GetPicture(i, picture);
            all += (i ? " " : "") + (picture.image ? label(*picture.image) : std::string("?"));
        }
        return all;
    };
    const auto cells = [&](CCombineView& view) {
        std::string all;
        for (size_t i = 1; i < view.doc.layers.layers.size(); ++i)
            all += (i > 1 ? " " : "") + label(view.doc.layers.layers[i].displayed);
        return all;
    };
    const std::string before = "0 1 2 3 4 5 6 7 8 9 10 11", shown = "0 1 2 3 4 5 6 7 8";
    // What changes a duplicate's picture shows on its layer at once, without a layout pass.
    const std::string p0AsDuplicate = "0 1 2 3 4 5 6 7 8 0 9 10 11";
    enum Act {
        kCloseWithCell2,
        kCloseWithCell2ThenFlip,
        kCloseWithCanvas,
        kDuplicateDelete,
        kDuplicateCut,
        kDuplicateFlip,
        kDuplicateCanvasReplace,
        kDuplicateSquareReplace,
        kDuplicatePaneReplace,
        kDuplicateCosmetBack,
        kDuplicateEffectBack,
        kDuplicateCropDrag,
        kListPastCellsPaneReplace,
        kDuplicateDuringAPass,
        kListClickBeforeARenderLands,
        kDuplicateThenPaneReplace,
        kDuplicateThenFlip,
        kHandedDuringAPass,
        kCropDragAfterAPassEnds,
        kCanvasClickThenFlip,
        kListPastCellsThenDeleteKey,
        kDragThenFlip,
        kFirstOfTwoDuplicatesDeletedThenFlip,
        kDuplicateListDragOntoCell1,
    };
    const struct {
        const char* what;
        Act act;
        std::string pictures, cells;
    } cases[] = {
        {"close picture 11, cell 2 selected", kCloseWithCell2, "0 1 2 3 4 5 6 7 8 9 10", shown},
        {"close picture 11 with cell 2 selected, then Flip", kCloseWithCell2ThenFlip, "0 1~ 2 3 4 5 6 7 8 9 10",
         "0 1~ 2 3 4 5 6 7 8"},
        {"close picture 11, the canvas selected", kCloseWithCanvas, "0 1 2 3 4 5 6 7 8 9 10", shown},
        {"Delete on a duplicate", kDuplicateDelete, before, shown},
        {"Cut on a duplicate", kDuplicateCut, before, shown},
        {"Flip on a duplicate", kDuplicateFlip, "0 1 2 3 4 5 6 7 8 1~ 9 10 11", shown + " 1~"},
        {"canvas double click on a duplicate, p0 chosen", kDuplicateCanvasReplace, p0AsDuplicate, shown + " 0"},
        // Cut to the layer's shape as a cell's picture is, never squashed into it.
        {"canvas double click on a duplicate, a square chosen", kDuplicateSquareReplace, p0AsDuplicate, shown + " 0"},
        {"image pane double click on a duplicate, p0 chosen", kDuplicatePaneReplace, p0AsDuplicate, shown + " 0"},
        {"a duplicate handed to the cosmetics, p0 back", kDuplicateCosmetBack, p0AsDuplicate, shown + " 0"},
        {"a duplicate handed to the effects, p0 back", kDuplicateEffectBack, p0AsDuplicate, shown + " 0"},
        // The frame dragged onto the black right half: the duplicate shows the black cut.
        {"a duplicate's crop frame dragged", kDuplicateCropDrag, "0 1 2 3 4 5 6 7 8 1 9 10 11", shown + " ?"},
        {"list click on picture 11, image pane double click, p0 chosen", kListPastCellsPaneReplace,
         "0 1 2 3 4 5 6 7 8 9 10 0", shown},
        // Cell 1 in, the others still on their way: the copy goes after the cells all the same.
        {"Duplicate while a pass lays the cells in", kDuplicateDuringAPass, p0AsDuplicate, shown + " 0"},
        // Cell 2 flipped, picture 6 chosen in the list before the flipped cell is laid in: the
        // image pane's Replace takes picture 6, the one it shows.
        {"Flip, a list click, the render lands, image pane double click", kListClickBeforeARenderLands,
         "0 1~ 2 3 4 5 0 7 8 9 10 11", "0 1~ 2 3 4 5 0 7 8"},
        // Right after Duplicate the copy, chosen on the canvas, is the picture the image pane
        // shows and the commands take, not the one it hides.
        {"Duplicate, then image pane double click at once, p0 chosen", kDuplicateThenPaneReplace, p0AsDuplicate,
         shown + " 0"},
        {"Duplicate, then Flip at once", kDuplicateThenFlip, "0 1 2 3 4 5 6 7 8 1~ 9 10 11", shown + " 1~"},
        // Picture 3 handed out, a layout pass ends meanwhile (making picture 0 the current one):
        // what comes back is picture 3's, and picture 0 stays as it was.
        {"picture 3 handed out while a pass runs, back mirrored", kHandedDuringAPass, "0 1 2 3~ 4 5 6 7 8 9 10 11",
         "0 1 2 3~ 4 5 6 7 8"},
        // Picture 5 in the image pane, a layout pass ends (making picture 0 the current one) before
        // the crop frame is let go: the frame is picture 5's, picture 0 keeps its own.
        {"a crop dragged on picture 5 while a pass ends", kCropDragAfterAPassEnds, before, "0 1 2 3 4 ? 6 7 8"},
        // A click on the canvas between the cells chooses none: the list, the image pane and Flip
        // are left with no picture, not the one the canvas let go.
        {"cell 2 chosen, a click between the cells, then Flip", kCanvasClickThenFlip, before, shown},
        // Picture 11 has no cell: the canvas lets cell 2 go, and the Delete key, which acts on
        // the canvas's cell, empties none.
        {"cell 2 chosen, list click on picture 11, then the Delete key", kListPastCellsThenDeleteKey, before, shown},
        // The dragged picture is the choice in its new cell.
        {"cell 2 dragged onto cell 5, then Flip", kDragThenFlip, "0 4 2 3 1~ 5 6 7 8 9 10 11",
         "0 4 2 3 1~ 5 6 7 8"},
        // The duplicate after it takes its layer's place and is the choice, on the canvas too.
        {"the first of two duplicates deleted, then Flip", kFirstOfTwoDuplicatesDeletedThenFlip,
         "0 1 2 3 4 5 6 7 8 2~ 9 10 11", shown + " 2~"},
        // The duplicate's row dragged onto cell 1's in the list: each picture shows in its new
        // place, the duplicate's layer too, and the moved one is the choice.
        {"a duplicate's list row dragged onto cell 1's", kDuplicateListDragOntoCell1, "1 1 2 3 4 5 6 7 8 0 9 10 11",
         "1 1 2 3 4 5 6 7 8 0"},
    };
    // The canvas's cell, the list's highlight and the image pane name the model's current
    // picture, the one the commands take; or all name none.
    const auto oneChoice = [&](CMainFrameCombine& frame) {
        const int index = frame.model.GetCurrentIndex();
        const int layer = frame.view.doc.layers.currentId;
        if (layer > 0) {
            EXPECT_EQ(layer - 1, index) << "the canvas's cell shows the current picture";
        } else if (index >= 0) {
            const CLayerInfo* own = frame.view.doc.layers.GetLayer(index + 1);
            EXPECT_FALSE(own && own->displayed.IsValid()) << "the current picture's layer is not left unselected";
        }
        PumpPending();
        CKQSrcListView* list = frame.GetSourceList();
        ASSERT_NE(nullptr, list);
        for (int i = 0; i < frame.model.GetPictureCount(); ++i)
            EXPECT_EQ(i == index, (list->GetItemState(i) & KQLS_SELECTED) != 0) << "list row " << i;
        CZVShotsCtrl& shown = frame.imageBar.m_wndShots;
        PagePicture current;
        if (frame.model.GetPicture(index, current) && current.hasPicture && current.image)
            EXPECT_EQ(label(*current.image), label(shown.GetPicture())) << "the image pane";
        else
            EXPECT_FALSE(shown.GetPicture().IsValid()) << "the image pane shows no picture";
    };
    CZVImage p0;
    ASSERT_TRUE(p0.LoadFile(files[0].c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::wstring& file : files)
            theApp.m_cmdInfo.m_fileList.AddTail(file.c_str());
        CMainFrameCombine* frame = OpenFrame();
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        ASSERT_NE(nullptr, frame);
        frame->basicBar.TakeSettings(WithColumns(WithRows(frame->basicBar.Settings(), 3), 3));
        frame->ApplyLayout();
        Settle(*frame);
        ASSERT_EQ(9, frame->view.GetCellCount());
        ASSERT_EQ(before, pictures(frame->model));
        ASSERT_EQ(shown, cells(frame->view));
        frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
            paths = {files[0]};
            return true;
        };
        CZVShotsCtrl& pane = frame->imageBar.m_wndShots;
        // The frame as a drag leaves it, over the right half of the pane's picture.
        const auto dragOntoTheRightHalf = [&] {
            const RECT fitted = pane.GetLayout().fitted;
            const LONG middle = (fitted.left + fitted.right) / 2;
            CRotateTracker dragged = pane.GetFrame();
            const POINT corners[5] = {{middle + 2, fitted.top},
                                      {fitted.right, fitted.top},
                                      {fitted.right, fitted.bottom},
                                      {middle + 2, fitted.bottom},
                                      {(middle + fitted.right) / 2, fitted.top - dragged.rotateGap}};
            dragged.SetPoints(corners);
            pane.SetFrame(dragged);
            pane.ApplyFrame();
        };
        if (c.act == kCanvasClickThenFlip || c.act == kListPastCellsThenDeleteKey || c.act == kDragThenFlip) {
            const CPoint cell2 = CellCentre(*frame, 1);
            frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell2.x, cell2.y));
            frame->view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell2.x, cell2.y));
            ASSERT_EQ(2, frame->view.doc.layers.currentId);
            ASSERT_EQ(1, frame->model.GetCurrentIndex());
            if (c.act == kCanvasClickThenFlip) {
                // Between cells 1 and 2: the margin, on the canvas.
                const RECT first = frame->view.GetCellRect(0), second = frame->view.GetCellRect(1);
                const float zoom = frame->view.doc.zoom;
                const CPoint gap(LONG(frame->view.doc.canvasRect.left + (first.right + second.left) / 2 * zoom),
                                 cell2.y);
                ASSERT_EQ(-1, frame->view.HitTestCell(gap.x, gap.y));
                frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(gap.x, gap.y));
                frame->view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(gap.x, gap.y));
                EXPECT_EQ(-1, frame->model.GetCurrentIndex()) << "nothing is chosen";
                oneChoice(*frame);
                frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
            } else if (c.act == kListPastCellsThenDeleteKey) {
                frame->GetSourceList()->OnItemClicked(11);
                EXPECT_EQ(11, frame->model.GetCurrentIndex());
                oneChoice(*frame);
                g_answers = {IDYES};
                frame->SendMessage(WM_COMMAND, ID_COMBINE_DELETE);
                g_answers.clear();
            } else {
                const CPoint cell5 = CellCentre(*frame, 4);
                frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell2.x, cell2.y));
                frame->view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((cell2.x + cell5.x) / 2, (cell2.y + cell5.y) / 2));
                // Held over another cell, the dragged picture is still the choice.
                EXPECT_EQ(1, frame->model.GetCurrentIndex()) << "during the drag";
                frame->view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cell5.x, cell5.y));
                frame->view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell5.x, cell5.y));
                EXPECT_EQ(4, frame->model.GetCurrentIndex()) << "the moved picture";
                oneChoice(*frame);
                frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
            }
        } else if (c.act == kFirstOfTwoDuplicatesDeletedThenFlip) {
            frame->SetSelectedLayer(2);
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
            frame->SetSelectedLayer(3);
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
            Settle(*frame);
            ASSERT_EQ("0 1 2 3 4 5 6 7 8 1 2", cells(frame->view));
            const CPoint at = CellCentre(*frame, 1);
            ASSERT_EQ(10, frame->view.HitTestCell(at.x, at.y)) << "the first duplicate lies over its cell";
            ClickAt(*frame, at);
            ASSERT_EQ(9, frame->model.GetCurrentIndex());
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
            EXPECT_EQ(9, frame->model.GetCurrentIndex()) << "the second duplicate's picture took the place";
            oneChoice(*frame);
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        } else if (c.act == kCropDragAfterAPassEnds) {
            frame->SetSelectedLayer(6);
            frame->model.SetCurrentIndex(5);
            frame->RefreshImageBar();
            ASSERT_EQ("5", label(pane.GetPicture()));
            frame->ApplyLayout();
            ASSERT_TRUE(WaitUntil([&] { return !frame->model.IsRendering(); }));
            // The view takes the pass in (choosing the first cell) before the pane hears of it.
            frame->view.TakeRenderResults();
            ASSERT_EQ(0, frame->model.GetCurrentIndex()) << "the pass's end chose picture 0";
            ASSERT_EQ("5", label(pane.GetPicture())) << "the pane has not heard of it yet";
            dragOntoTheRightHalf();
        } else if (c.act == kHandedDuringAPass) {
            frame->SetSelectedLayer(4);
            frame->model.SetCurrentIndex(3);
            ASSERT_TRUE(frame->HandPictureTo(ModeKind::Cosmet));
            frame->ApplyLayout();
            ASSERT_TRUE(WaitUntil([&] { return !frame->model.IsRendering(); }));
            Settle(*frame);
            ASSERT_EQ(0, frame->model.GetCurrentIndex()) << "the pass's end chose picture 0";
            CZVImage back;
            ASSERT_TRUE(back.LoadFile(files[3].c_str()));
            ASSERT_TRUE(back.Mirror());
            modeframe::HandBack(ModeKind::Cosmet, kCombineToCosmet, &back, nullptr);
        } else if (c.act == kDuplicateDuringAPass) {
            // A full pass whose results wait, the first cell laid in by hand.
            frame->ApplyLayout();
            ASSERT_TRUE(WaitUntil([&] { return !frame->model.IsRendering(); }));
            ASSERT_EQ(1u, frame->view.doc.layers.layers.size());
            ASSERT_TRUE(frame->view.LayInCell(p0, 0, true));
            frame->SetSelectedLayer(1);
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
        } else if (c.act == kDuplicateThenPaneReplace || c.act == kDuplicateThenFlip) {
            frame->SetSelectedLayer(2);
            frame->model.SetCurrentIndex(1);
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
            EXPECT_EQ(9, frame->model.GetCurrentIndex());
            EXPECT_EQ("1", label(pane.GetPicture())) << "the image pane shows the copy";
            if (c.act == kDuplicateThenPaneReplace)
                pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
            else
                frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        } else if (c.act == kListClickBeforeARenderLands) {
            frame->SetSelectedLayer(2);
            frame->model.SetCurrentIndex(1);
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
            ASSERT_TRUE(WaitUntil([&] { return !frame->model.IsRendering(); }));
            frame->GetSourceList()->OnItemClicked(6);
            ASSERT_EQ(6, frame->model.GetCurrentIndex());
            Settle(*frame);
            EXPECT_EQ("1~", label(frame->view.doc.layers.layers[2].displayed)) << "the flipped cell is laid in";
            EXPECT_EQ("6", label(pane.GetPicture())) << "the image pane shows the picture chosen";
            EXPECT_EQ(6, frame->model.GetCurrentIndex());
            EXPECT_EQ(7, frame->view.doc.layers.currentId);
            pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        } else if (c.act == kListPastCellsPaneReplace) {
            ASSERT_NE(nullptr, frame->GetSourceList());
            frame->GetSourceList()->OnItemClicked(11);
            pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
            EXPECT_EQ(11, frame->model.GetCurrentIndex());
        } else if (c.act == kCloseWithCell2 || c.act == kCloseWithCell2ThenFlip || c.act == kCloseWithCanvas) {
            frame->SetSelectedLayer(c.act == kCloseWithCanvas ? 0 : 2);
            ASSERT_NE(nullptr, frame->GetSourceList());
            g_answers = {IDYES};
            EXPECT_TRUE(frame->GetSourceList()->ItemCloseBTClicked(11));
            if (c.act == kCloseWithCell2ThenFlip) {
                Settle(*frame);
                frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
            }
        } else {
            // Cell 2's duplicate, chosen by a click on it (it lies over its cell) after another
            // cell was chosen.
            frame->SetSelectedLayer(2);
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
            Settle(*frame);
            ASSERT_EQ(11, int(frame->view.doc.layers.layers.size()));
            frame->SetSelectedLayer(4);   // another cell chosen meanwhile
            const CPoint at = CellCentre(*frame, 1);
            ASSERT_EQ(10, frame->view.HitTestCell(at.x, at.y)) << "the duplicate lies over its cell";
            ClickAt(*frame, at);
            ASSERT_EQ(10, frame->view.doc.layers.currentId);
            EXPECT_EQ(9, frame->model.GetCurrentIndex());
            switch (c.act) {
            case kDuplicateDelete:
                frame->view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
                break;
            case kDuplicateCut:
                frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
                break;
            case kDuplicateSquareReplace:
                frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
                    paths = {square};
                    return true;
                };
                [[fallthrough]];
            case kDuplicateCanvasReplace:
                frame->view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                break;
            case kDuplicatePaneReplace:
                pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
                break;
            case kDuplicateCosmetBack:
            case kDuplicateEffectBack: {
                const ModeKind mode = c.act == kDuplicateCosmetBack ? ModeKind::Cosmet : ModeKind::Effect;
                ASSERT_TRUE(frame->HandPictureTo(mode));
                frame->modified = 0;
                modeframe::HandBack(mode, mode == ModeKind::Cosmet ? kCombineToCosmet : kCombineToEffect, &p0, nullptr);
                EXPECT_EQ(1, frame->modified);
                break;
            }
            case kDuplicateCropDrag:
                dragOntoTheRightHalf();
                break;
            case kDuplicateListDragOntoCell1:
                ASSERT_TRUE(frame->GetSourceList()->ItemExchange(9, 0));
                break;
            default:
                frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
                break;
            }
            // Shown at once, before any pass lays the cells out again (a cell's own picture
            // changed comes with the next pass).
            if (c.act != kDuplicateListDragOntoCell1)
                EXPECT_EQ(c.cells, cells(frame->view));
        }
        Settle(*frame);
        EXPECT_EQ(c.pictures, pictures(frame->model));
        EXPECT_EQ(c.cells, cells(frame->view));
        oneChoice(*frame);
        if (c.act == kDuplicateSquareReplace) {
            // The whole width shown, the band as high as the width scales it, in the middle.
            const CZVImage& layer = frame->view.doc.layers.layers[10].displayed;
            const long w = long(layer.GetWidth()), h = long(layer.GetHeight());
            ASSERT_GT(std::abs(w - h), w / 10) << "a square cell shows no squash";
            long first = -1, rows = 0;
            for (long y = 0; y < h; ++y)
                if (layer.GetPixelColor(w / 4, y).rgbGreen > 128) {
                    first = first < 0 ? y : first;
                    ++rows;
                }
            EXPECT_NEAR(16.0 * w / 96, rows, 2);
            EXPECT_NEAR((h - rows) / 2.0, first, 2);
        }
        CloseCombineFrame();
    }
}

// A portrait (blue) and a landscape picture (red) in two landscape cells: the portrait's cell
// shows the cell colour at its sides. A duplicate over a cell shows the same colour around its
// picture, however its picture came to it, on the canvas and in the saved picture.
TEST_F(CombineFrameTest, ADuplicateIsSurroundedAsACellIs)
{
    TempFolder temp;
    const std::wstring portrait = PutPicture(temp, L"portrait.png", 48, 96, RGBQUAD{200, 0, 0, 0});
    const std::wstring landscape = PutPicture(temp, L"landscape.png", 64, 48, RGBQUAD{0, 0, 200, 0});
    CZVImage portraitPicture;
    ASSERT_TRUE(portraitPicture.LoadFile(portrait.c_str()));
    enum Act { kDuplicate, kDuplicateFlip, kCanvasReplace, kPaneReplace, kCosmetBack, kEffectBack, kPaste, kCropDrag };
    const struct {
        const char* what;
        Act act;
    } cases[] = {
        {"the portrait's cell duplicated", kDuplicate},
        {"the portrait's cell duplicated, then Flip", kDuplicateFlip},
        {"a duplicate, canvas double click, the portrait chosen", kCanvasReplace},
        {"a duplicate, image pane double click, the portrait chosen", kPaneReplace},
        {"a duplicate handed to the cosmetics, the portrait back", kCosmetBack},
        // The effects get the part the duplicate shows: a portrait cannot lie where that part
        // was; it joins the cells as a picture of its own, and the duplicate keeps its picture.
        {"a duplicate handed to the effects, the portrait back", kEffectBack},
        {"the portrait pasted on a duplicate", kPaste},
        // The frame's right half past the picture's right side.
        {"a duplicate's crop frame dragged half off its picture", kCropDrag},
    };
    const auto same = [](RGBQUAD a, RGBQUAD b) {
        return std::abs(a.rgbRed - b.rgbRed) < 8 && std::abs(a.rgbGreen - b.rgbGreen) < 8 &&
               std::abs(a.rgbBlue - b.rgbBlue) < 8;
    };
    const auto text = [](RGBQUAD c) {
        return std::to_string(c.rgbRed) + "," + std::to_string(c.rgbGreen) + "," + std::to_string(c.rgbBlue);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainFrameCombine* frame = OpenWithGrid({portrait, landscape}, 1, 2);
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(2, frame->view.GetCellCount());
        ASSERT_EQ(3u, frame->view.doc.layers.layers.size());
        const CZVImage& cell = frame->view.doc.layers.layers[1].displayed;
        ASSERT_TRUE(cell.IsValid());
        ASSERT_GT(cell.GetWidth(), cell.GetHeight()) << "landscape cells";
        const long cellWidth = long(cell.GetWidth()), cellHeight = long(cell.GetHeight());
        const RGBQUAD surround = cell.GetPixelColor(cellWidth / 10, cellHeight / 2);
        ASSERT_FALSE(same(surround, portraitPicture.GetPixelColor(24, 48))) << "the portrait's cell has sides";
        frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
            paths = {portrait};
            return true;
        };
        CZVShotsCtrl& pane = frame->imageBar.m_wndShots;
        // The portrait's cell or the landscape's, chosen and duplicated; the copy, over its cell,
        // chosen by a click on it.
        const bool ofPortrait = c.act == kDuplicate || c.act == kDuplicateFlip;
        const int duplicated = ofPortrait ? 0 : 1;
        frame->SetSelectedLayer(duplicated + 1);
        frame->view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
        Settle(*frame);
        ASSERT_EQ(4u, frame->view.doc.layers.layers.size());
        const CPoint at = CellCentre(*frame, duplicated);
        ClickAt(*frame, at);
        ASSERT_EQ(3, frame->view.doc.layers.currentId);
        switch (c.act) {
        case kDuplicateFlip:
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
            break;
        case kCanvasReplace:
            frame->view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            break;
        case kPaneReplace:
            pane.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
            break;
        case kCosmetBack:
            ASSERT_TRUE(frame->HandPictureTo(ModeKind::Cosmet));
            modeframe::HandBack(ModeKind::Cosmet, kCombineToCosmet, &portraitPicture, nullptr);
            break;
        case kEffectBack: {
            CZVImage landscapePicture;
            ASSERT_TRUE(landscapePicture.LoadFile(landscape.c_str()));
            const auto count = [&](const CZVImage& of) {
                int n = 0;
                for (int i = 0; i < frame->model.GetPictureCount(); ++i) {
                    PagePicture picture;
                    n += frame->model.GetPicture(i, picture) && picture.image && SamePicturePixels(of, *picture.image) ? 1 : 0;
                }
                return n;
            };
            const int portraits = count(portraitPicture), landscapes = count(landscapePicture);
            ASSERT_GE(landscapes, 1);
            ASSERT_TRUE(frame->HandPictureTo(ModeKind::Effect));
            modeframe::HandBack(ModeKind::Effect, kCombineToEffect, &portraitPicture, nullptr);
            Settle(*frame);
            EXPECT_EQ(portraits + 1, count(portraitPicture)) << "the portrait, a picture of its own";
            EXPECT_EQ(landscapes, count(landscapePicture)) << "the landscape pictures as they were";
            CloseCombineFrame();
            continue;
        }
        case kPaste:
            ASSERT_EQ(0, WriteClipboardPicture(frame->m_hWnd, portraitPicture, false).failedSets);
            frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
            break;
        case kCropDrag: {
            const RECT fitted = pane.GetLayout().fitted;
            const LONG middle = (fitted.left + fitted.right) / 2, right = middle + (fitted.right - fitted.left);
            CRotateTracker dragged = pane.GetFrame();
            const POINT corners[5] = {{middle, fitted.top},
                                      {right, fitted.top},
                                      {right, fitted.bottom},
                                      {middle, fitted.bottom},
                                      {(middle + right) / 2, fitted.top - dragged.rotateGap}};
            dragged.SetPoints(corners);
            pane.SetFrame(dragged);
            pane.ApplyFrame();
            break;
        }
        default:
            break;
        }
        // The side the surround shows on: either side of a portrait, the right of the dragged cut.
        const bool rightSide = c.act == kCropDrag;
        const auto side = [&](const CZVImage& picture, long left, long top, long width, long height) {
            return picture.GetPixelColor(left + (rightSide ? width - width / 10 : width / 10), top + height / 2);
        };
        for (const char* when : {"at once", "after the pass"}) {
            SCOPED_TRACE(when);
            const CZVImage& copy = frame->view.doc.layers.layers[3].displayed;
            ASSERT_TRUE(copy.IsValid());
            const long w = long(copy.GetWidth()), h = long(copy.GetHeight());
            const RGBQUAD shown = side(copy, 0, 0, w, h);
            EXPECT_TRUE(same(surround, shown)) << text(shown) << " beside the duplicate's picture, the cell's "
                                               << text(surround);
            Settle(*frame);
        }
        // The saved picture: the duplicate lies over its cell.
        const std::wstring saved = temp.At(L"saved.png");
        ::DeleteFileW(saved.c_str());
        frame->documentPath = saved;
        frame->modified = 1;
        frame->SendMessage(WM_COMMAND, ID_COMBINE_SAVE);
        CZVImage written;
        ASSERT_TRUE(written.LoadFile(saved.c_str()));
        const RECT place = frame->view.GetCellRect(duplicated);
        const RGBQUAD inFile = side(written, place.left, place.top, place.right - place.left, place.bottom - place.top);
        EXPECT_TRUE(same(surround, inFile)) << text(inFile) << " in the saved picture, the cell's " << text(surround);
        CloseCombineFrame();
    }
}

// A picture whose red grows from left to right and whose green grows from top to bottom (blue
// none), so that a pixel tells where on the picture it came from.
CZVImage Gradient(int width, int height)
{
    CZVImage picture;
    picture.Create(width, height, 24);
    // Rows count from the bottom.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixelColor(x, y, RGBQUAD{0, BYTE(30 + 200 * (height - 1 - y) / (height - 1)),
                                                BYTE(30 + 200 * x / (width - 1)), 0});
    return picture;
}

// Whether the cell's picture is the part of the image pane's picture (a gradient) that the pane's
// crop frame lies on, the surround where that part reaches past the picture. Points are looked
// at in the middle of the cell and towards its sides, each allowed the frame's pixel or two on the
// pane (the frame lies on the pane's pixels).
testing::AssertionResult CellShowsTheFrame(const CZVImage& cell, CZVShotsCtrl& pane)
{
    const CZVImage& picture = pane.GetPicture();
    const RECT fitted = pane.GetLayout().fitted;
    const CRotateTracker& frame = pane.GetFrame();
    if (!cell.IsValid() || !picture.IsValid() || fitted.right <= fitted.left)
        return testing::AssertionFailure() << "no picture in the pane or in the cell";
    const long pw = long(picture.GetWidth()), ph = long(picture.GetHeight());
    const double scale = double(fitted.right - fitted.left) / pw;
    const double left = (frame.points[0].x - fitted.left) / scale, top = (frame.points[0].y - fitted.top) / scale;
    const double right = (frame.points[2].x - fitted.left) / scale, bottom = (frame.points[2].y - fitted.top) / scale;
    const double slack = 2.5 / scale + 2;
    const long w = long(cell.GetWidth()), h = long(cell.GetHeight());
    const auto at = [&](double x, double y) { return picture.GetPixelColor(long(x), long(ph - 1 - y)); };
    for (double fy : {0.06, 0.3, 0.5, 0.7, 0.94})
        for (double fx : {0.06, 0.3, 0.5, 0.7, 0.94}) {
            const double px = left + fx * (right - left), py = top + fy * (bottom - top);
            const RGBQUAD c = cell.GetPixelColor(long(fx * (w - 1)), long((1 - fy) * (h - 1)));
            const auto where = [&] {
                return "cell point " + std::to_string(fx) + "," + std::to_string(fy) + " shows " +
                       std::to_string(c.rgbRed) + "," + std::to_string(c.rgbGreen) + "," + std::to_string(c.rgbBlue) +
                       "; the frame lies on " + std::to_string(left) + "," + std::to_string(top) + " - " +
                       std::to_string(right) + "," + std::to_string(bottom) + " of the picture, there " +
                       std::to_string(px) + "," + std::to_string(py);
            };
            const bool inside = px > slack && px < pw - 1 - slack && py > slack && py < ph - 1 - slack;
            const bool outside = px < -slack || px > pw + slack || py < -slack || py > ph + slack;
            if (outside && c.rgbBlue < 90)
                return testing::AssertionFailure() << where() << ", past the picture";
            if (!inside)
                continue;
            // The picture's colours within the slack around that point (a gradient: its corners).
            int low[2] = {255, 255}, high[2] = {0, 0};
            for (double dx : {-slack, slack})
                for (double dy : {-slack, slack}) {
                    const RGBQUAD p = at(px + dx, py + dy);
                    low[0] = std::min<int>(low[0], p.rgbRed), high[0] = std::max<int>(high[0], p.rgbRed);
                    low[1] = std::min<int>(low[1], p.rgbGreen), high[1] = std::max<int>(high[1], p.rgbGreen);
                }
            if (c.rgbBlue > 60 || c.rgbRed < low[0] - 3 || c.rgbRed > high[0] + 3 || c.rgbGreen < low[1] - 3 ||
                c.rgbGreen > high[1] + 3)
                return testing::AssertionFailure() << where() << ", whose colours run " << low[0] << "-" << high[0]
                                                   << "," << low[1] << "-" << high[1] << ",0";
        }
    return testing::AssertionSuccess();
}

// A portrait in a landscape cell and a landscape in a tall thin cell: the crop frame the image
// pane shows for the cell is the part of the picture the cell shows, before any touch, whichever
// way the picture or the cell came to be so; a small drag of the frame moves it by the drag, and
// the cell then shows the frame moved.
TEST_F(CombineFrameTest, TheCropFrameIsWhatTheCellShows)
{
    TempFolder temp;
    enum class Route { Click, CellResized, SourcePane, CosmetBack, Rotated, RotatedAfterADrag };
    const struct {
        const char* what;
        SIZE picture;
        SIZE cell;
        POINT drag;
        Route route;
    } cases[] = {
        {"a portrait in a landscape cell, chosen by a click", {400, 600}, {600, 375}, {0, -6}, Route::Click},
        {"a landscape in a tall cell, chosen by a click", {600, 400}, {600, 6431}, {4, 0}, Route::Click},
        {"a portrait, its square cell made landscape", {400, 600}, {600, 375}, {0, -6}, Route::CellResized},
        {"a landscape, its square cell made tall", {600, 400}, {600, 6431}, {4, 0}, Route::CellResized},
        {"a portrait put into its emptied landscape cell from the source pane", {400, 600}, {600, 375}, {0, -6},
         Route::SourcePane},
        {"a landscape cell, a portrait of another size back from the cosmetics", {400, 600}, {600, 375}, {0, -6},
         Route::CosmetBack},
        {"a landscape turned a quarter into a portrait in a landscape cell", {600, 400}, {600, 375}, {0, -6},
         Route::Rotated},
        // The frame the user moved lay on the picture before the turn: the turned picture is
        // framed afresh in its cell, not cut where the old frame lies off it.
        {"a landscape in a tall cell, its frame moved, turned a quarter", {600, 400}, {600, 6431}, {4, 0},
         Route::RotatedAfterADrag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = temp.At(L"gradient.png");
        ASSERT_TRUE(Gradient(c.picture.cx, c.picture.cy).SaveFile(path.c_str(), CXIMAGE_FORMAT_PNG));
        theApp.m_cmdInfo.m_fileList.AddTail(path.c_str());
        CMainFrameCombine* frame = OpenFrame();
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        ASSERT_NE(nullptr, frame);
        CZVShotsCtrl& pane = frame->imageBar.m_wndShots;
        const auto layOut = [&](SIZE cell) {
            CombineSettings settings = WithColumns(WithRows(frame->basicBar.Settings(), 1), 1);
            frame->basicBar.TakeSettings(WithCellHeight(WithCellWidth(settings, cell.cx), cell.cy));
            frame->ApplyLayout();
            Settle(*frame);
        };
        layOut(c.route == Route::CellResized ? SIZE{375, 375} : c.cell);
        ClickCell(*frame, 0);
        ASSERT_TRUE(pane.GetPicture().IsValid());
        switch (c.route) {
        case Route::CellResized:
            // The pane follows the pass's end on its own.
            layOut(c.cell);
            break;
        case Route::SourcePane: {
            frame->DeleteCurrentPicture();
            Settle(*frame);
            ASSERT_FALSE(pane.GetPicture().IsValid());
            CSrcPicListView& list = frame->sourceBar.m_wndList;
            list.UpdateFolder(temp.Root().c_str(), false);
            ASSERT_TRUE(testsupport::WaitForScan(list, [&] { return list.GetItemCount() == 1; }, 10000));
            ASSERT_TRUE(list.ItemAddBTClicked(0));
            Settle(*frame);
            ASSERT_EQ(DWORD(c.picture.cx), pane.GetPicture().GetWidth());
            break;
        }
        case Route::CosmetBack: {
            ASSERT_TRUE(frame->HandPictureTo(ModeKind::Cosmet));
            const CZVImage back = Gradient(c.picture.cx * 3 / 4, c.picture.cy * 3 / 4);
            modeframe::HandBack(ModeKind::Cosmet, kCombineToCosmet, &back, nullptr);
            Settle(*frame);
            ASSERT_EQ(DWORD(c.picture.cx * 3 / 4), pane.GetPicture().GetWidth());
            break;
        }
        case Route::Rotated:
        case Route::RotatedAfterADrag: {
            if (c.route == Route::RotatedAfterADrag) {
                const CRotateTracker placed = pane.GetFrame();
                const CPoint from((placed.points[0].x + placed.points[2].x) / 2,
                                  (placed.points[0].y + placed.points[2].y) / 2);
                pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
                pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 60, from.y));
                pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + 60, from.y));
                ASSERT_EQ(placed.points[0].x + 60, pane.GetFrame().points[0].x) << "the frame moved right";
                Settle(*frame);
            }
            ASSERT_TRUE(TurnCurrentAQuarter(*frame));
            Settle(*frame);
            ASSERT_EQ(DWORD(c.picture.cy), pane.GetPicture().GetWidth()) << "turned a quarter";
            if (c.route == Route::RotatedAfterADrag) {
                // Framed afresh: in the middle of the turned picture, as a new picture of that
                // shape in that cell is.
                const RECT fitted = pane.GetLayout().fitted;
                const CRotateTracker& framed = pane.GetFrame();
                EXPECT_NEAR((fitted.left + fitted.right) / 2.0, (framed.points[0].x + framed.points[2].x) / 2.0, 2);
                EXPECT_NEAR((fitted.top + fitted.bottom) / 2.0, (framed.points[0].y + framed.points[2].y) / 2.0, 2);
            }
            break;
        }
        default:
            break;
        }
        const RECT place = frame->view.GetCellRect(0);
        ASSERT_EQ(c.cell.cx, place.right - place.left);
        ASSERT_EQ(c.cell.cy, place.bottom - place.top);
        const CZVImage& cell = frame->view.doc.layers.layers[1].displayed;
        ASSERT_EQ(DWORD(c.cell.cx), cell.GetWidth());
        ASSERT_EQ(DWORD(c.cell.cy), cell.GetHeight());
        EXPECT_TRUE(CellShowsTheFrame(cell, pane)) << "before any touch";

        // The frame pressed in its middle and moved a little.
        const CRotateTracker before = pane.GetFrame();
        const CPoint middle((before.points[0].x + before.points[2].x) / 2, (before.points[0].y + before.points[2].y) / 2);
        ASSERT_GT(before.points[2].x - before.points[0].x, 12) << "room to press inside the frame";
        const CPoint to(middle.x + c.drag.x, middle.y + c.drag.y);
        pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
        pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(before.points[i].x + c.drag.x, pane.GetFrame().points[i].x) << "corner " << i;
            EXPECT_EQ(before.points[i].y + c.drag.y, pane.GetFrame().points[i].y) << "corner " << i;
        }
        Settle(*frame);
        EXPECT_TRUE(CellShowsTheFrame(frame->view.doc.layers.layers[1].displayed, pane)) << "after the drag";
        CloseCombineFrame();
    }
}

// Where the image pane drew its picture, as the screen shows it: the box of the pixels in the
// picture's colour, in the pane's client coordinates; empty when none is there.
RECT DrawnPicture(CPageMainBar& pane, RGBQUAD colour)
{
    CZVShotsCtrl& shots = pane.m_wndShots;
    pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect client;
    shots.GetClientRect(&client);
    const int width = client.Width(), height = client.Height();
    if (width <= 0 || height <= 0)
        return RECT{0, 0, 0, 0};
    const testsupport::Pixels shown = testsupport::ReadClientArea(shots.m_hWnd);
    if (shown.width != width || shown.height != height)
        return RECT{0, 0, 0, 0};
    const std::vector<BYTE>& pixels = shown.bgra;
    RECT box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (std::abs(p[2] - colour.rgbRed) > 12 || std::abs(p[1] - colour.rgbGreen) > 12 ||
                std::abs(p[0] - colour.rgbBlue) > 12)
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    if (box.right <= box.left)
        return RECT{0, 0, 0, 0};
    // The control lies in the pane's client area.
    shots.MapWindowPoints(&pane, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// A picture turned a quarter, by the Rotate command on its cell or by the Basic bar's Rotate of
// the grid: the image pane draws it whole inside the pane, at the picture's own shape, with the
// crop frame on it; so after the turn, after a pass and after another cell was chosen and this
// one again.
TEST_F(CombineFrameTest, TheImagePaneDrawsATurnedPictureWhole)
{
    TempFolder temp;
    const RGBQUAD colour = {200, 30, 230, 0};
    const std::wstring other = PutPicture(temp, L"other.png", 300, 200, RGBQUAD{20, 200, 20, 0});
    const struct {
        const char* what;
        SIZE picture;
        bool gridTurned;
        // Four pictures of the shape, in the frame as the program opens it (maximized, the
        // grid it chooses): the cells are landscape, and the turned picture is not.
        bool asOpened = false;
    } cases[] = {
        {"four landscapes as opened, one turned by Rotate", {600, 400}, false, true},
        {"a portrait turned by Rotate", {400, 600}, false},
        {"a landscape turned by Rotate", {600, 400}, false},
        {"a portrait in a grid turned by the Basic bar", {400, 600}, true},
        {"a landscape in a grid turned by the Basic bar", {600, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = PutPicture(temp, c.picture.cx > c.picture.cy ? L"landscape.png" : L"portrait.png",
                                             c.picture.cx, c.picture.cy, colour);
        CMainFrameCombine* frame = nullptr;
        if (c.asOpened) {
            for (int i = 0; i < 3; ++i)
                theApp.m_cmdInfo.m_fileList.AddTail(path.c_str());
            theApp.m_cmdInfo.m_fileList.AddTail(other.c_str());
            theApp.ShowCombineFrame();
            theApp.m_cmdInfo.m_fileList.RemoveAll();
            frame = theApp.m_pCombineFrame;
            ASSERT_NE(nullptr, frame);
            Settle(*frame);
            ASSERT_TRUE(frame->IsZoomed()) << "opened maximized";
            ASSERT_GE(frame->view.GetCellCount(), 4);
            const RECT cell = frame->view.GetCellRect(0);
            ASSERT_GT(cell.right - cell.left, cell.bottom - cell.top) << "landscape cells";
        } else {
            frame = OpenWithGrid({path, other}, 1, 2);
            ASSERT_NE(nullptr, frame);
            ASSERT_EQ(2, frame->view.GetCellCount());
        }
        CPageMainBar& pane = frame->imageBar;
        CZVShotsCtrl& shots = pane.m_wndShots;
        ASSERT_TRUE(pane.IsWindowVisible());
        const auto expectWhole = [&](const char* when, SIZE shape) {
            SCOPED_TRACE(when);
            const CZVImage& shown = shots.GetPicture();
            ASSERT_TRUE(shown.IsValid());
            ASSERT_EQ((shape.cx > shape.cy), (shown.GetWidth() > shown.GetHeight())) << "the picture the pane holds";
            CRect client;
            pane.GetClientRect(&client);
            const RECT drawn = DrawnPicture(pane, colour);
            const auto text = [](const RECT& r) {
                return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
                       std::to_string(r.bottom);
            };
            ASSERT_GT(drawn.right - drawn.left, 8) << "drawn";
            EXPECT_TRUE(drawn.left >= client.left && drawn.top >= client.top && drawn.right <= client.right &&
                        drawn.bottom <= client.bottom)
                << "drawn at " << text(drawn) << " in the pane's " << text(client);
            // Whole: at the picture's shape, so nowhere cut by the pane's sides.
            const double drawnAspect = double(drawn.right - drawn.left) / double(drawn.bottom - drawn.top);
            const double aspect = double(shown.GetWidth()) / double(shown.GetHeight());
            EXPECT_NEAR(aspect, drawnAspect, 0.04) << "drawn at " << text(drawn);
            EXPECT_TRUE(drawn.right - drawn.left >= client.Width() - 4 || drawn.bottom - drawn.top >= client.Height() - 4)
                << "fitted to the pane: drawn at " << text(drawn) << " in " << text(client);
            // The crop frame lies in the pane, as a picture of that shape is framed afresh in
            // that cell: its longer side the picture's as drawn, the other of the cell's aspect,
            // shrunk only as far as the pane asks; never carried over from another pane size or
            // another cell shape, where it would leave the picture reaching past it.
            const CRotateTracker& cut = shots.GetFrame();
            CRect shotsClient;
            shots.GetClientRect(&shotsClient);
            const SIZE size = {long(shown.GetWidth()), long(shown.GetHeight())};
            const RECT fresh = FitFrameToBox(FittedPictureRect(size, shotsClient), frame->view.GetCellRect(0), shotsClient);
            const RECT framed = {cut.points[0].x, cut.points[0].y, cut.points[2].x, cut.points[2].y};
            CRect inPane = framed;
            shots.MapWindowPoints(&pane, &inPane);
            EXPECT_TRUE(inPane.left >= client.left - 2 && inPane.top >= client.top - 2 && inPane.right <= client.right + 2 &&
                        inPane.bottom <= client.bottom + 2)
                << "the frame at " << text(inPane) << " in the pane's " << text(client);
            EXPECT_TRUE(std::abs(framed.left - fresh.left) <= 1 && std::abs(framed.top - fresh.top) <= 1 &&
                        std::abs(framed.right - fresh.right) <= 1 && std::abs(framed.bottom - fresh.bottom) <= 1)
                << "the frame at " << text(framed) << ", framed afresh at " << text(fresh) << ", the picture drawn at "
                << text(drawn);
        };
        ClickCell(*frame, 0);
        PumpPending();
        ASSERT_EQ(1, frame->view.doc.layers.currentId);
        expectWhole("chosen", c.picture);
        const SIZE turned = c.gridTurned ? c.picture : SIZE{c.picture.cy, c.picture.cx};
        if (c.gridTurned) {
            const SIZE cell = {frame->view.GetCellRect(0).right - frame->view.GetCellRect(0).left,
                               frame->view.GetCellRect(0).bottom - frame->view.GetCellRect(0).top};
            const HWND bar = frame->basicBar.GetSafeHwnd();
            ::SendMessageW(bar, WM_COMMAND, MAKEWPARAM(IDC_COMBINE_ROTATE, BN_CLICKED),
                           LPARAM(::GetDlgItem(bar, IDC_COMBINE_ROTATE)));
            Settle(*frame);
            const RECT now = frame->view.GetCellRect(0);
            ASSERT_EQ(cell.cy, now.right - now.left) << "the cells turned";
            ASSERT_EQ(cell.cx, now.bottom - now.top);
        } else {
            ASSERT_TRUE(TurnCurrentAQuarter(*frame));
            Settle(*frame);
        }
        expectWhole("turned", turned);
        frame->ApplyLayout();
        Settle(*frame);
        expectWhole("after a pass", turned);
        ClickCell(*frame, 1);
        PumpPending();
        ASSERT_EQ(2, frame->view.doc.layers.currentId);
        ClickCell(*frame, 0);
        PumpPending();
        ASSERT_EQ(1, frame->view.doc.layers.currentId);
        expectWhole("chosen again", turned);
        // The pane narrowed and given its place back: the frame goes with the pane.
        CRect place;
        pane.GetWindowRect(&place);
        pane.SetWindowPos(nullptr, 0, 0, place.Width() * 2 / 3, place.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        expectWhole("in a narrower pane", turned);
        frame->RecalcLayout();
        PumpPending();
        expectWhole("in its pane again", turned);
        CloseCombineFrame();
    }
}

// Picture 6 chosen in the list while a full pass of large pictures lays the cells out: the
// pass's end leaves it chosen, for the image pane and its Replace, and chooses no first cell.
TEST_F(CombineFrameTest, AChoiceDuringAFullPassStandsWhenItEnds)
{
    CMainFrameCombine* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    for (int i = 0; i < 9; ++i) {
        CZVImage picture;
        picture.Create(2400, 1800, 24);
        picture.Clear(BYTE(20 * i + 10));
        frame->model.AddImage(picture, false, nullptr);
    }
    frame->basicBar.TakeSettings(WithColumns(WithRows(frame->basicBar.Settings(), 3), 3));
    frame->ApplyLayout();
    frame->GetSourceList()->OnItemClicked(6);
    if (!frame->model.IsRendering())
        GTEST_SKIP() << "the pass ended before the click";
    ASSERT_TRUE(WaitUntil([&] { return !frame->model.IsRendering(); }));
    Settle(*frame);
    EXPECT_EQ(6, frame->model.GetCurrentIndex());
    EXPECT_EQ(7, frame->view.doc.layers.currentId) << "the canvas chooses the picture's cell, not the first or the last laid in";
    TempFolder temp;
    const std::wstring red = PutPicture(temp, L"red.png", 320, 240, RGBQUAD{0, 0, 255, 0});
    frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
        paths = {red};
        return true;
    };
    frame->imageBar.m_wndShots.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    Settle(*frame);
    PagePicture replaced, first;
    ASSERT_TRUE(frame->model.GetPicture(6, replaced));
    ASSERT_TRUE(frame->model.GetPicture(0, first));
    EXPECT_EQ(L"red.png", replaced.path.substr(replaced.path.find_last_of(L'\\') + 1));
    EXPECT_TRUE(first.path.empty()) << "the first picture is not the one replaced";
}

// Cell 1 chosen on the canvas, then a picture given to another cell (a file dropped on it, one
// added from the source pane into the first empty cell): the canvas chooses that cell with the
// image pane, at once and once its picture is laid in, so Delete and Cut act on the picture shown.
TEST_F(CombineFrameTest, ACellGivenAPictureIsChosenOnTheCanvas)
{
    TempFolder temp;
    const std::wstring first = PutPicture(temp, L"first.png", 64, 48, RGBQUAD{200, 0, 0, 0});
    const std::wstring second = PutPicture(temp, L"second.png", 64, 48, RGBQUAD{0, 200, 0, 0});
    const std::wstring given = PutPicture(temp, L"given.png", 64, 48, RGBQUAD{0, 0, 200, 0});
    const struct {
        const char* what;
        bool drop;
        int cell;
    } cases[] = {
        {"a file dropped on cell 4", true, 3},
        {"a picture added from the source pane", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainFrameCombine* frame = OpenWithGrid({first, second}, 2, 2);
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(4, frame->view.GetCellCount());
        ClickCell(*frame, 0);
        ASSERT_EQ(1, frame->view.doc.layers.currentId);
        if (c.drop)
            frame->view.DropFiles({given}, CellCentre(*frame, c.cell));
        else
            ASSERT_TRUE(frame->AddSourceFile(given));
        for (const char* when : {"at once", "after the pass"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(c.cell, frame->model.GetCurrentIndex());
            EXPECT_EQ(c.cell + 1, frame->view.doc.layers.currentId);
            Settle(*frame);
        }
        CloseCombineFrame();
    }
}

// Opener x modified x arrived x real picture x answer x save result: the question, whether the
// frame goes, the frame that comes next and the end of the program. Pictures that came in and
// were not changed ask only in a frame the start page opened.
TEST_F(CombineFrameTest, CloseTableByOpenerWorkAndAnswer)
{
    const struct {
        int32_t opener;
        bool modified;
        bool arrived;
        bool real;
        int answer;    // 0: no question expected
        bool saves;    // the save after Yes writes its file
        bool closes;
    } cases[] = {
        {kStartPageToCombine, false, false, true, 0, false, true},
        {kStartPageToCombine, true, false, false, 0, false, true},
        {kStartPageToCombine, true, false, true, IDNO, false, true},
        {kStartPageToCombine, true, false, true, IDCANCEL, false, false},
        {kStartPageToCombine, true, false, true, IDYES, true, true},
        {kStartPageToCombine, true, false, true, IDYES, false, false},
        {kStartPageToCombine, false, true, true, IDNO, false, true},
        {kSplitToCombine, true, false, true, IDNO, false, true},
        {kSplitToCombine, false, false, true, 0, false, true},
        {kSplitToCombine, false, true, true, 0, false, true},
        {kCommandLineToCombine, true, false, true, IDNO, false, true},
        {kCommandLineToCombine, true, true, true, IDCANCEL, false, false},
        {kCommandLineToCombine, true, false, false, 0, false, true},
        {kCommandLineToCombine, false, true, true, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opener " << c.opener << " modified " << c.modified << " arrived "
                                        << c.arrived << " real " << c.real << " answer " << c.answer << " saves "
                                        << c.saves);
        TempFolder temp;
        if (c.opener == kSplitToCombine) {
            theApp.ShowSplitFrame();
            ASSERT_NE(nullptr, theApp.m_pSplitFrame);
            theApp.m_pSplitFrame->ShowWindow(SW_HIDE);
        }
        if (c.real)
            theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
        CMainFrameCombine* frame = OpenFrame();
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        ASSERT_NE(nullptr, frame);
        const HWND hwnd = frame->m_hWnd;
        frame->openerCode = c.opener;
        frame->modified = c.modified ? 1 : 0;
        frame->arrived = c.arrived ? 1 : 0;
        // A save goes to the path kept, or fails on a folder that does not exist.
        frame->documentPath = c.saves ? temp.At(L"out.png") : temp.At(L"missing\\out.png");
        // Keep a pass running: closing must wait for it.
        frame->model.QueueAllPictures();
        g_boxTexts.clear();
        if (c.answer)
            g_answers = {c.answer};
        if (c.answer == IDYES && !c.saves)
            g_answers.push_back(IDOK);   // the note that the file could not be written
        frame->SendMessage(WM_CLOSE);
        PumpUntil([&] { return g_boxTexts.size() >= (c.answer ? 1u : 0u); });
        ASSERT_LE(c.answer ? 1u : 0u, g_boxTexts.size());
        if (c.answer)
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
        else
            EXPECT_TRUE(g_boxTexts.empty());
        EXPECT_EQ(c.closes, !::IsWindow(hwnd));
        EXPECT_EQ(c.closes, theApp.m_pCombineFrame == nullptr);
        EXPECT_EQ(c.saves, testsupport::ReadBytes(temp.At(L"out.png")).size() > 0);
        EXPECT_EQ(c.closes && c.opener == kCommandLineToCombine, DrainQuit());
        if (c.opener == kSplitToCombine) {
            EXPECT_EQ(c.closes, theApp.m_pSplitFrame->IsWindowVisible() != FALSE);
            theApp.m_pMainWnd = nullptr;
            theApp.m_pSplitFrame->DestroyWindow();
            theApp.m_pSplitFrame = nullptr;
        }
        if (::IsWindow(hwnd)) {
            EXPECT_FALSE(c.closes);
            theApp.m_pMainWnd = nullptr;
            ::DestroyWindow(hwnd);
        }
        theApp.m_pCombineFrame = nullptr;
        PumpPending();
    }
}

// Pictures that come in (the command line's, the splitter's pieces, a picture handed over) and the
// layout they bring are no change: closed as they came, the frame asks nothing; a change by the
// user (a flip, a settings bar's pass) asks, and only a save ends the mark.
TEST_F(CombineFrameTest, PicturesThatCameInAskOnlyAfterAChange)
{
    enum class Route { CommandLine, Pieces, HandOver };
    enum class Change { None, Flip, BarPass };
    for (Route route : {Route::CommandLine, Route::Pieces, Route::HandOver}) {
        for (Change change : {Change::None, Change::Flip, Change::BarPass}) {
            SCOPED_TRACE(testing::Message() << "route " << int(route) << " change " << int(change));
            CZVImage picture;
            picture.Create(60, 40, 24);
            picture.SetRectColor(RECT{0, 0, 30, 40}, RGBQUAD{0, 0, 255, 255});
            CMainFrameCombine* frame = nullptr;
            if (route == Route::CommandLine) {
                theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
                frame = OpenFrame();
                theApp.m_cmdInfo.m_fileList.RemoveAll();
            } else {
                theApp.ShowSplitFrame();
                ASSERT_NE(nullptr, theApp.m_pSplitFrame);
                theApp.m_pSplitFrame->ShowWindow(SW_HIDE);
                if (route == Route::Pieces) {
                    frame = OpenForPieces();
                    ASSERT_NE(nullptr, frame);
                    std::vector<CZVImage> pieces(2);
                    for (CZVImage& piece : pieces)
                        piece.Copy(picture);
                    ASSERT_TRUE(frame->TakePieces(pieces, 1, 2, SIZE{60, 40}));
                } else {
                    ASSERT_TRUE(theApp.HandOver(ModeKind::Split, ModeKind::Combine, theApp.m_pSplitFrame, &picture));
                    frame = theApp.m_pCombineFrame;
                }
            }
            ASSERT_NE(nullptr, frame);
            Settle(*frame);
            const HWND hwnd = frame->m_hWnd;
            EXPECT_EQ(0, frame->modified);
            EXPECT_TRUE(frame->CommandState(ID_COMBINE_SAVE).modified) << "what came in can be saved";
            if (change == Change::Flip) {
                frame->view.doc.layers.currentId = 1;
                frame->ShowInImageBar(0);
                frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
            } else if (change == Change::BarPass) {
                frame->basicBar.ApplyLayout();
            }
            Settle(*frame);
            EXPECT_EQ(change != Change::None, frame->modified != 0);
            g_boxTexts.clear();
            g_answers = {IDNO};
            frame->SendMessage(WM_CLOSE);
            PumpPending();
            if (change == Change::None) {
                EXPECT_TRUE(g_boxTexts.empty()) << (g_boxTexts.empty() ? L"" : g_boxTexts[0]).c_str();
            } else {
                ASSERT_EQ(1u, g_boxTexts.size());
                EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
            }
            EXPECT_FALSE(::IsWindow(hwnd));
            EXPECT_EQ(nullptr, theApp.m_pCombineFrame);
            if (::IsWindow(hwnd)) {
                theApp.m_pMainWnd = nullptr;
                ::DestroyWindow(hwnd);
            }
            theApp.m_pCombineFrame = nullptr;
            if (theApp.m_pSplitFrame && theApp.m_pSplitFrame->m_hWnd) {
                theApp.m_pMainWnd = nullptr;
                theApp.m_pSplitFrame->DestroyWindow();
            }
            theApp.m_pSplitFrame = nullptr;
            PumpPending();
            DrainQuit();
        }
    }
}

// A close that arrives while the close's question is up (dispatched by the box's own message
// loop, as a program's end or a second click sends it) is the same close: one question, and the
// frame goes once, after the answer. Both closes used to ask and end the frame, the outer one
// then running on a deleted frame.
TEST_F(CombineFrameTest, ACloseDuringTheCloseQuestionIsTheSameClose)
{
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    CMainFrameCombine* frame = OpenFrame();
    theApp.m_cmdInfo.m_fileList.RemoveAll();
    ASSERT_NE(nullptr, frame);
    const HWND hwnd = frame->m_hWnd;
    frame->openerCode = kStartPageToCombine;
    frame->modified = 1;
    g_boxTexts.clear();
    g_answers = {IDNO, IDNO};
    frame->PostMessage(WM_CLOSE);
    frame->SendMessage(WM_CLOSE);
    PumpUntil([&] { return !::IsWindow(hwnd); });
    EXPECT_EQ(1u, g_boxTexts.size());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, theApp.m_pCombineFrame);
}

// Closing with a pass running: the workers are stopped and joined before the model is emptied.
TEST_F(CombineFrameTest, ClosingJoinsTheWorkersBeforeClearingTheModel)
{
    for (const wchar_t* name : {L"Lakeside.jpg", L"Flowers.webp", L"Portrait.jpg", L"Badge.png", L"Sample.webp"})
        theApp.m_cmdInfo.m_fileList.AddTail(Sample(name).c_str());
    theApp.ShowCombineFrame();
    CMainFrameCombine* frame = theApp.m_pCombineFrame;
    ASSERT_NE(nullptr, frame);
    frame->modified = 0;
    frame->model.QueueAllPictures();
    EXPECT_TRUE(frame->model.IsRendering());
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, theApp.m_pCombineFrame);
    DrainQuit();
}

// A pass ending while the Rotate dialog is open reloads the Image bar from the combination: the
// picture turned on OK is still the one the dialog was opened for, turned as the dialog showed it.
TEST_F(CombineFrameTest, RotateSurvivesAPassEndingUnderTheDialog)
{
    for (int i = 0; i < 3; ++i)
        theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    CMainFrameCombine* frame = OpenFrame();
    theApp.m_cmdInfo.m_fileList.RemoveAll();
    ASSERT_NE(nullptr, frame);
    frame->SetSelectedLayer(2);
    frame->model.SetCurrentIndex(1);
    Settle(*frame);
    PagePicture before, first;
    ASSERT_TRUE(frame->model.GetPicture(1, before) && before.image);
    ASSERT_TRUE(frame->model.GetPicture(0, first) && first.image);
    const DWORD width = before.image->GetWidth(), height = before.image->GetHeight();
    ASSERT_NE(width, height);

    ASSERT_TRUE(TurnCurrentAQuarter(*frame, [frame] {
        // The pass ends as a render would end it: the Image bar reloads from the combination.
        frame->RenderDone();
        PumpPending();
    }));
    Settle(*frame);
    PagePicture after, firstAfter;
    ASSERT_TRUE(frame->model.GetPicture(1, after) && after.image);
    EXPECT_EQ(height, after.image->GetWidth()) << "the second cell turned a quarter";
    EXPECT_EQ(width, after.image->GetHeight());
    ASSERT_TRUE(frame->model.GetPicture(0, firstAfter));
    EXPECT_EQ(first.image, firstAfter.image) << "the first cell untouched";
}

// The editor takes the current picture and gives its flattened picture back into the cell; the
// cosmetics take its source picture, the effects the cell as it shows; each comes back in place.
TEST_F(CombineFrameTest, HandOffRoundTrips)
{
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Flowers.webp").c_str());
    CMainFrameCombine* frame = OpenFrame();
    theApp.m_cmdInfo.m_fileList.RemoveAll();
    ASSERT_NE(nullptr, frame);
    frame->SetSelectedLayer(2);
    frame->model.SetCurrentIndex(1);
    // Nothing goes from a placeholder.
    frame->model.SetCurrentIndex(4);
    EXPECT_FALSE(frame->HandPictureTo(ModeKind::Editor));
    frame->model.SetCurrentIndex(1);

    // The editor.
    ASSERT_TRUE(frame->HandPictureTo(ModeKind::Editor));
    EXPECT_FALSE(frame->IsWindowVisible());
    CMainFrame* editor = theApp.m_pEditorFrame;
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(kCombineToEditor, editor->openerCode);
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(nullptr, child);
    CLayerInfo* base = child->view.doc.layers.GetLayer(0);
    ASSERT_NE(nullptr, base);
    const long width = base->displayed.GetWidth();
    // The picture is the combiner's, waiting for it: the editor shows it unmarked.
    child->RefreshTitleMark();
    EXPECT_FALSE(child->view.IsModified());
    EXPECT_EQ(TextOf(*child).find(L'*'), std::wstring::npos) << TextOf(*child);
    // The editor turns it on its side and closes, its picture not saved.
    {
        CZVImage turned(base->displayed);
        turned.RotateLeft();
        child->view.OpenImage(turned);
    }
    frame->modified = 0;
    // Nothing is asked: the picture goes back to the combiner, which keeps it as unsaved work.
    g_answers = {IDNO, IDNO};
    g_boxTexts.clear();
    editor->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_TRUE(g_boxTexts.empty());
    Settle(*frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    PagePicture back;
    ASSERT_TRUE(frame->model.GetPicture(1, back));
    ASSERT_TRUE(back.image);
    EXPECT_EQ(width, long(back.image->GetHeight()));
    EXPECT_EQ(1, frame->modified);
    EXPECT_TRUE(frame->imageBar.m_wndShots.GetPicture().IsValid());

    // The cosmetics: the source picture; back into the current cell.
    RecordingTarget& cosmet = *theApp.targets[int(ModeKind::Cosmet)];
    frame->model.SetCurrentIndex(0);
    ASSERT_TRUE(frame->HandPictureTo(ModeKind::Cosmet));
    EXPECT_EQ(kCombineToCosmet, cosmet.code);
    PagePicture first;
    frame->model.GetPicture(0, first);
    EXPECT_EQ(long(first.image->GetWidth()), long(cosmet.given.GetWidth()));
    CZVImage made;
    made.Create(64, 32, 24);
    modeframe::HandBack(ModeKind::Cosmet, kCombineToCosmet, &made, nullptr);
    Settle(*frame);
    frame->model.GetPicture(0, first);
    EXPECT_EQ(64, long(first.image->GetWidth()));

    // The effects: the selected cell's picture; back into it.
    RecordingTarget& effect = *theApp.targets[int(ModeKind::Effect)];
    frame->SetSelectedLayer(2);
    frame->model.SetCurrentIndex(1);
    ASSERT_TRUE(frame->HandPictureTo(ModeKind::Effect));
    EXPECT_EQ(kCombineToEffect, effect.code);
    EXPECT_TRUE(effect.given.IsValid());
    // Back at half its size, greyed: scaled into the part it was, the picture keeps its size.
    PagePicture second;
    frame->model.GetPicture(1, second);
    const long secondWidth = long(second.image->GetWidth());
    CZVImage effected(effect.given);
    ASSERT_TRUE(effected.Zoom(long(effected.GetWidth()) / 2, long(effected.GetHeight()) / 2));
    ASSERT_TRUE(effected.GrayScale());
    frame->modified = 0;
    modeframe::HandBack(ModeKind::Effect, kCombineToEffect, &effected, nullptr);
    Settle(*frame);
    frame->model.GetPicture(1, second);
    EXPECT_EQ(secondWidth, long(second.image->GetWidth()));
    EXPECT_EQ(1, frame->modified) << "the finished picture is unsaved work";
}

// The editor and the cosmetics get the cell's picture whole, in its own shape; the effects get the
// part its cell shows, at the picture's own resolution and without the cell's surround, and what
// they give back goes to that part, the rest of the picture and its crop kept (scaled to the part
// when it comes back at another size; one of another shape joins the cells as a picture of its
// own, the picture kept whole). A picture back as it went changes nothing: the same picture, its
// crop, the combination unmarked. A whole picture changed in the same size keeps the crop the
// user gave; another size is fitted to its cell afresh.
TEST_F(CombineFrameTest, HandOversGiveThePictureWholeAndTakeBackOnlyAChange)
{
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Flowers.webp").c_str());
    CMainFrameCombine* frame = OpenFrame();
    theApp.m_cmdInfo.m_fileList.RemoveAll();
    ASSERT_NE(nullptr, frame);
    const auto sameFrame = [](const CRotateTracker& a, const CRotateTracker& b) {
        for (int i = 0; i < 4; ++i)
            if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
                return false;
        return true;
    };
    enum class Back { Unchanged, Mirrored, OtherSize, HalfSizeGreen, Turned };
    const struct {
        const char* what;
        ModeKind mode;
        int32_t code;
        Back back;
        bool half = true;   // the crop frame on the left half of what the cell showed; else as fitted
    } rows[] = {
        {"the editor, closed unchanged", ModeKind::Editor, kCombineToEditor, Back::Unchanged},
        {"the cosmetics, back unchanged", ModeKind::Cosmet, kCombineToCosmet, Back::Unchanged},
        {"the effects, back unchanged", ModeKind::Effect, kCombineToEffect, Back::Unchanged},
        {"the effects, back mirrored", ModeKind::Effect, kCombineToEffect, Back::Mirrored},
        // The landscape as its 4:3 cell fits it, the cell's surround above and below it: the
        // effects get the photo alone, at its own size, and it comes back so.
        {"the effects from a cell with a surround, back mirrored", ModeKind::Effect, kCombineToEffect, Back::Mirrored, false},
        {"the cosmetics, back in another size", ModeKind::Cosmet, kCombineToCosmet, Back::OtherSize},
        {"the effects, back green at half its size", ModeKind::Effect, kCombineToEffect, Back::HalfSizeGreen},
        {"the effects, back turned a quarter", ModeKind::Effect, kCombineToEffect, Back::Turned},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        frame->SetSelectedLayer(2);
        frame->model.SetCurrentIndex(1);
        Settle(*frame);
        // A crop of the left half of the cell's frame, which no fit gives.
        PagePicture before;
        ASSERT_TRUE(frame->model.GetPicture(1, before));
        ASSERT_TRUE(before.image);
        CRotateTracker half = before.frame;
        if (row.half) {
            for (int i : {1, 2})
                half.points[i].x = (half.points[0].x + half.points[i].x) / 2;
        } else {
            ASSERT_TRUE(frame->model.FitPictureToSlot(1, true));
            PagePicture fitted;
            ASSERT_TRUE(frame->model.GetPicture(1, fitted));
            half = fitted.frame;
        }
        ASSERT_TRUE(frame->model.SetCurrentFrame(half));
        const CZVImage kept(*before.image);
        frame->modified = 0;

        ASSERT_TRUE(frame->HandPictureTo(row.mode));
        CZVImage given;
        if (row.mode == ModeKind::Editor) {
            ASSERT_NE(nullptr, theApp.m_pEditorFrame);
            auto* child = DYNAMIC_DOWNCAST(CChildFrame, theApp.m_pEditorFrame->MDIGetActive());
            ASSERT_NE(nullptr, child);
            ASSERT_NE(nullptr, child->view.doc.layers.GetLayer(0));
            given.Copy(child->view.doc.layers.GetLayer(0)->displayed);
        } else {
            given.Copy(theApp.targets[int(row.mode)]->given);
        }
        const bool asShown = row.mode == ModeKind::Effect;
        CZVImage out;
        RECT part = {0, 0, long(kept.GetWidth()), long(kept.GetHeight())};
        if (asShown) {
            ASSERT_TRUE(frame->model.CutShownPart(1, out, part));
            CZVImage own;
            ASSERT_TRUE(PartOf(kept, part, own));
            EXPECT_TRUE(SamePicturePixels(own, out)) << "the part is the picture's own pixels";
            if (row.half) {
                EXPECT_LT(part.right - part.left, long(kept.GetWidth())) << "the half the cell shows";
            } else {
                // As fitted the frame takes the photo's whole width or height, and its cell's
                // surround beyond it stays out.
                EXPECT_TRUE(part.right - part.left == long(kept.GetWidth()) || part.bottom - part.top == long(kept.GetHeight()))
                    << "the photo at its own size";
            }
        } else {
            out.Copy(kept);
        }
        EXPECT_TRUE(SamePicturePixels(out, given)) << (asShown ? "the part its cell shows goes out" : "the whole picture goes out");
        CZVImage changed(out);
        const long partWidth = part.right - part.left, partHeight = part.bottom - part.top;
        if (row.back == Back::Mirrored) {
            ASSERT_TRUE(changed.Mirror());
        } else if (row.back == Back::OtherSize) {
            changed.Create(64, 32, 24);
        } else if (row.back == Back::HalfSizeGreen) {
            ASSERT_TRUE(changed.Create(DWORD(partWidth / 2), DWORD(partHeight / 2), 24));
            changed.SetRectColor(RECT{0, 0, partWidth / 2, partHeight / 2}, RGBQUAD{0, 255, 0, 0});
        } else if (row.back == Back::Turned) {
            ASSERT_GT(std::abs(partWidth - partHeight), 10) << "a part that is not square: turned, it has another shape";
            ASSERT_TRUE(changed.RotateLeft());
        }
        // Meanwhile another picture becomes the current one, chosen as the list chooses it.
        frame->SetCurrentIndex(0);
        if (row.mode == ModeKind::Editor) {
            g_answers = {IDNO, IDNO};
            theApp.m_pEditorFrame->SendMessage(WM_CLOSE);
            PumpPending();
        } else {
            modeframe::HandBack(row.mode, row.code, &changed, nullptr);
        }
        Settle(*frame);
        PagePicture back;
        ASSERT_TRUE(frame->model.GetPicture(1, back));
        ASSERT_TRUE(back.image);
        const bool inPart = asShown && (row.back == Back::Mirrored || row.back == Back::HalfSizeGreen);
        if (inPart) {
            // The change in the part the cell shows; the picture's size and the rest kept.
            EXPECT_EQ(kept.GetWidth(), back.image->GetWidth());
            EXPECT_EQ(kept.GetHeight(), back.image->GetHeight());
            CZVImage there, beside, besideBefore;
            ASSERT_TRUE(PartOf(*back.image, part, there));
            CZVImage expected(changed);
            if (row.back == Back::HalfSizeGreen) {
                ASSERT_TRUE(expected.Create(DWORD(partWidth), DWORD(partHeight), 24));
                expected.SetRectColor(RECT{0, 0, partWidth, partHeight}, RGBQUAD{0, 255, 0, 0});
            }
            EXPECT_TRUE(SamePicturePixels(expected, there)) << "the change where the cell shows it, scaled to the part";
            const RECT rest = {part.right, 0, long(kept.GetWidth()), long(kept.GetHeight())};
            if (rest.left < rest.right) {
                ASSERT_TRUE(PartOf(*back.image, rest, beside));
                ASSERT_TRUE(PartOf(kept, rest, besideBefore));
                EXPECT_TRUE(SamePicturePixels(besideBefore, beside)) << "the rest of the picture kept";
            }
        } else if (row.back == Back::Turned) {
            EXPECT_TRUE(SamePicturePixels(kept, *back.image)) << "the picture it came from kept whole";
            bool added = false;
            for (int i = 0; i < frame->model.GetPictureCount() && !added; ++i) {
                PagePicture other;
                added = frame->model.GetPicture(i, other) && other.image && SamePicturePixels(changed, *other.image);
            }
            EXPECT_TRUE(added) << "what came back, whole, as a picture of its own";
        } else {
            EXPECT_TRUE(SamePicturePixels(row.back == Back::Unchanged ? kept : changed, *back.image));
        }
        EXPECT_EQ(row.back != Back::Unchanged, frame->modified == 1);
        if (row.back == Back::Unchanged)
            EXPECT_TRUE(before.image == back.image) << "the picture itself, not a copy";
        const bool cropKept = row.back != Back::OtherSize;
        EXPECT_EQ(cropKept, sameFrame(half, back.frame)) << "the crop kept for a picture of its size";
        PagePicture first;
        ASSERT_TRUE(frame->model.GetPicture(0, first));
        EXPECT_EQ(Sample(L"Lakeside.jpg"), first.path) << "the other picture untouched";
        // The picture came back to its own cell; the one chosen meanwhile stays chosen, on the
        // canvas, in the list and in the image pane.
        EXPECT_EQ(0, frame->model.GetCurrentIndex()) << "the current picture";
        EXPECT_EQ(1, frame->view.doc.layers.currentId) << "the chosen cell";
        EXPECT_EQ(long(first.image->GetWidth()), long(frame->imageBar.m_wndShots.GetPicture().GetWidth())) << "the image pane";
    }
}

// The splitter's pieces become the combination in their own grid.
TEST_F(CombineFrameTest, PiecesFromTheSplitterMakeTheGrid)
{
    // Rows down, columns across, whatever cell size the combiner used before; piece i carries
    // its number in its colour (red i mod 256, green 100 + 50 x (i / 256)).
    const struct {
        int rows, columns;
        SIZE piece;
        int storedWidth, storedHeight;   // 0: the defaults
    } cases[] = {
        {2, 3, {50, 40}, 0, 0},
        {12, 12, {83, 62}, 600, 450},
        {20, 20, {83, 62}, 1706, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        // A sound stored record (any value out of range would give the defaults for all).
        const struct {
            const wchar_t* key;
            int value;
        } stored[] = {{L"Rows", 3}, {L"Columns", 3}, {L"CellWidth", c.storedWidth ? c.storedWidth : 320},
                      {L"CellHeight", c.storedHeight ? c.storedHeight : 240}, {L"Outer", 20}, {L"Thickness", 0},
                      {L"Round", 0}, {L"Opacity", 100}};
        for (const auto& value : stored)
            theApp.WriteProfileInt(L"Combine", value.key, value.value);
        CMainFrameCombine* frame = OpenForPieces();
        ASSERT_NE(nullptr, frame);
        if (c.storedWidth)
            ASSERT_EQ(c.storedWidth, frame->basicBar.Settings().cellWidth);
        const int count = c.rows * c.columns;
        std::vector<CZVImage> pieces(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            pieces[size_t(i)].Create(DWORD(c.piece.cx), DWORD(c.piece.cy), 24);
            pieces[size_t(i)].SetRectColor(RECT{0, 0, c.piece.cx, c.piece.cy},
                                           RGBQUAD{0, BYTE(100 + 50 * (i / 256)), BYTE(i % 256), 255});
        }
        frame->TakePieces(pieces, c.rows, c.columns, c.piece);
        Settle(*frame);
        const CombineSettings& s = frame->basicBar.Settings();
        EXPECT_EQ(c.rows, s.rows);
        EXPECT_EQ(c.columns, s.columns);
        EXPECT_EQ(c.piece.cx, s.cellWidth);
        EXPECT_EQ(c.piece.cy, s.cellHeight);
        EXPECT_EQ(std::string(size_t(count), 'R'), Kinds(frame->model));
        ASSERT_EQ(count, frame->view.GetCellCount());
        ASSERT_EQ(size_t(count) + 1, frame->view.doc.layers.layers.size());
        int misplaced = 0;
        for (int i = 0; i < count; ++i) {
            const CZVImage& cell = frame->view.doc.layers.layers[size_t(i) + 1].displayed;
            const RGBQUAD p = cell.IsValid() ? cell.GetPixelColor(long(cell.GetWidth()) / 2, long(cell.GetHeight()) / 2)
                                             : RGBQUAD{0, 0, 0, 0};
            misplaced += p.rgbRed + 256 * ((p.rgbGreen - 100) / 50) != i;
        }
        EXPECT_EQ(0, misplaced);
        // One layout, the pieces' own grid; the list follows the canvas.
        EXPECT_EQ(1, frame->basicBar.m_fullPasses);
        EXPECT_EQ(count, frame->listBar.m_wndList.GetItemCount());
        EXPECT_TRUE(PumpUntil([&] { return frame->sourceBar.m_wndTree.GetRootItem() != nullptr; }, 5000))
            << "the source pane reads its folders once the pieces show";
        CloseCombineFrame();
    }
}

// A frame opened for pictures that then bring none lays the stored grid out, once.
TEST_F(CombineFrameTest, AHandOverWithoutPicturesGetsTheStoredGrid)
{
    CMainFrameCombine* frame = OpenForPieces();
    ASSERT_NE(nullptr, frame);
    std::vector<CZVImage> none;
    EXPECT_FALSE(frame->TakePieces(none, 2, 2, SIZE{10, 10}));
    Settle(*frame);
    EXPECT_EQ(1, frame->basicBar.m_fullPasses);
    const CombineSettings& s = frame->basicBar.Settings();
    EXPECT_EQ(s.rows * s.columns, frame->view.GetCellCount());
    EXPECT_EQ(size_t(s.rows * s.columns) + 1, frame->view.doc.layers.layers.size());
    // The list waited for that pass only: pictures given later are listed.
    std::vector<CZVImage> two(2);
    for (CZVImage& piece : two)
        piece.Create(40, 30, 24);
    ASSERT_TRUE(frame->TakePieces(two, 1, 2, SIZE{40, 30}));
    Settle(*frame);
    EXPECT_EQ(2, frame->listBar.m_wndList.GetItemCount());
}

// The splitter's pieces take the place of the combination shown: with unsaved work there, the
// combiner asks first, as its close does; Cancel keeps the combination and takes no piece.
// A picture handed in joins the combination and asks nothing.
TEST_F(CombineFrameTest, PiecesForACombinationWithUnsavedWorkAskFirst)
{
    CMainFrameCombine* frame = OpenForPieces();
    ASSERT_NE(nullptr, frame);
    std::vector<CZVImage> two(2);
    for (CZVImage& piece : two)
        piece.Create(40, 30, 24);
    ASSERT_TRUE(frame->TakePieces(two, 1, 2, SIZE{40, 30}));
    Settle(*frame);
    frame->view.doc.layers.currentId = 1;
    frame->ShowInImageBar(0);
    frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    Settle(*frame);
    ASSERT_NE(0, frame->modified);
    for (const int answer : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(answer);
        g_boxTexts.clear();
        g_answers = {answer};
        std::vector<CZVImage> three(3);
        for (CZVImage& piece : three)
            piece.Create(40, 30, 24);
        // Asked while the splitter still shows: Cancel leaves it in front, the combiner as it was.
        theApp.ShowSplitFrame();
        CMainFrameSplit* splitter = theApp.m_pSplitFrame;
        ASSERT_NE(nullptr, splitter);
        IModeTarget* target = theApp.OpenForHandOver(ModeKind::Split, ModeKind::Combine, splitter);
        ASSERT_EQ(1u, g_boxTexts.size());
        EXPECT_EQ(answer == IDNO, target == frame);
        EXPECT_EQ(answer != IDNO, splitter->IsWindowVisible() != FALSE) << "the splitter stays in front";
        if (target)
            EXPECT_TRUE(frame->TakePieces(three, 1, 3, SIZE{40, 30}));
        EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
        Settle(*frame);
        EXPECT_EQ(answer == IDNO ? 3 : 2, frame->listBar.m_wndList.GetItemCount());
    }
    if (theApp.m_pSplitFrame && theApp.m_pSplitFrame->m_hWnd) {
        theApp.m_pMainWnd = nullptr;
        theApp.m_pSplitFrame->DestroyWindow();
    }
    theApp.m_pSplitFrame = nullptr;
    PumpPending();
}

class SourcePaneTest : public CombineFrameTest {
protected:
    void SetUp() override
    {
        CombineFrameTest::SetUp();
        for (const wchar_t* name : {L"a.png", L"b.png", L"c.png"})
            paths.push_back(PutPicture(temp, name, 80, 60, RGBQUAD{90, 60, 30, 0}));
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        CSrcPicListView& list = frame->sourceBar.m_wndList;
        list.UpdateFolder(temp.Root().c_str(), false);
        ASSERT_TRUE(testsupport::WaitForScan(list, [&] { return list.GetItemCount() == 3; }, 10000));
    }
    CSrcPicListView& List() { return frame->sourceBar.m_wndList; }
    TempFolder temp;
    std::vector<std::wstring> paths;
    CMainFrameCombine* frame = nullptr;
};

TEST_F(SourcePaneTest, AddTakesTheSelectedPicturesInListOrder)
{
    // Nothing selected: nothing changes, the empty cells keep their places.
    List().OnToolBarItemClicked(ID_SOURCE_ADD);
    EXPECT_EQ("PPPPPPPPP", Kinds(frame->model));
    EXPECT_EQ(0, frame->modified);

    List().OnToolBarItemClicked(ID_SOURCE_SELECT_ALL);
    EXPECT_EQ(0, List().GetNextSelectItem(-1));
    List().OnToolBarItemClicked(ID_SOURCE_ADD);
    Settle(*frame);
    EXPECT_EQ((std::vector<std::wstring>{L"a.png", L"b.png", L"c.png"}), Names(frame->model));
    EXPECT_EQ("RRRPPPPPP", Kinds(frame->model));
    EXPECT_EQ(1, frame->modified);
    EXPECT_EQ(-1, List().GetNextSelectItem(-1));
}

// The item's add button: into the current cell when it is empty, else into the first empty
// cell (which becomes current), else at the end.
TEST_F(SourcePaneTest, ItemAddButtonFillsTheCurrentOrFirstEmptyCell)
{
    const struct {
        const char* before;   // the model: R real, P placeholder
        int current;
        const char* after;
        int currentAfter;
    } cases[] = {
        {"PPP", 1, "PRP", 1},
        {"RPP", 0, "RRP", 1},
        {"RRR", 2, "RRRR", 3},
        {"PPP", -1, "PPPR", -1},
        {"RPR", 2, "RRR", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + std::string(" at ") + std::to_string(c.current));
        frame->model.Clear();
        CZVImage real;
        real.Create(40, 30, 24);
        for (const char* k = c.before; *k; ++k) {
            if (*k == 'R')
                frame->model.AddImage(real, false, nullptr);
            else
                frame->model.AddPlaceholder(0xFFFFFF, 40, 30);
        }
        frame->model.SetCurrentIndex(c.current);
        EXPECT_TRUE(List().ItemAddBTClicked(0));
        EXPECT_EQ(c.after, Kinds(frame->model));
        if (c.currentAfter >= 0) {
            EXPECT_EQ(c.currentAfter, frame->model.GetCurrentIndex());
        }
        frame->model.CancelRendering();
    }
}

TEST_F(SourcePaneTest, DragTakesTheSelectionOrThePressedItemAlone)
{
    std::vector<std::wstring> dragged;
    List().dragFiles = [&](const KQPathSet& set) {
        dragged.clear();
        for (auto it = set.Begin(); !it.IsEnd(); it.Next())
            dragged.push_back(it.GetKey().GetString());
    };
    List().SetItemState(0, KQLS_SELECTED, 0);
    List().SetItemState(1, KQLS_SELECTED, 0);
    // Pressed on the unselected third: only it goes.
    List().m_nPressed = 2;
    EXPECT_FALSE(List().BeginDrag());
    EXPECT_EQ((std::vector<std::wstring>{paths[2]}), dragged);
    // Pressed on a selected one: the whole selection.
    List().m_nPressed = 0;
    EXPECT_FALSE(List().BeginDrag());
    EXPECT_EQ((std::vector<std::wstring>{paths[0], paths[1]}), dragged);
}

TEST_F(SourcePaneTest, TreeSelectionLoadsTheListAndResizeGivesTheTreeAThird)
{
    CCombineShellTree& tree = frame->sourceBar.m_wndTree;
    // The top items: folders of the disk and virtual ones (Computer, Network).
    HTREEITEM folder = nullptr, virtualItem = nullptr;
    CString folderPath;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        CString path;
        if (tree.GetItemPath(path, item) && !path.IsEmpty()) {
            if (!folder) {
                folder = item;
                folderPath = path;
            }
        } else if (!virtualItem) {
            virtualItem = item;
        }
    }
    ASSERT_NE(nullptr, folder);
    ASSERT_NE(nullptr, virtualItem);
    tree.SelectItem(virtualItem);
    List().UpdateFolder(temp.Root().c_str(), false);
    PumpPending();
    // A folder of the disk: the list shows it.
    tree.SelectItem(folder);
    PumpPending();
    EXPECT_EQ(std::wstring(folderPath.GetString()), std::wstring(List().m_strFolder.GetString()));
    // A virtual item leaves the list as it was.
    tree.SelectItem(virtualItem);
    PumpPending();
    EXPECT_EQ(std::wstring(folderPath.GetString()), std::wstring(List().m_strFolder.GetString()));

    frame->sourceBar.SetWindowPos(nullptr, 0, 0, 300, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    frame->sourceBar.GetClientRect(&client);
    int tree_height = 0, least = 0;
    frame->sourceBar.m_wndSplitter.GetRowInfo(0, tree_height, least);
    EXPECT_NEAR(client.Height() / 3, tree_height, 1);
}

} // namespace

