// Full-screen mode, MDI tabbed groups, dialog bars, outlook bars and the workspace.
#include <initializer_list>
#include <memory>
#include <vector>
#include "FrameTestApp.h"
#include "ContextMenuManager.h"
#include "ShellManager.h"
#include "SkinFrameIds.h"

namespace {

// Command id shared by both counting frames' handlers and by the full-screen mode, so sending it
// tests how often a handler runs.
const UINT kFullScreenCmd = 0x9100;

struct PlainFrame {
    // Only the frame is a pointer; the view and pane are members, so they are torn down after the
    // destructor body has destroyed the frame window.
    CBCGPFrameWnd* frame = new CBCGPFrameWnd;
    CWnd view;
    CBCGPDockingControlBar pane;

    PlainFrame()
    {
        EXPECT_TRUE(frame->Create(nullptr, L"Full screen", WS_OVERLAPPEDWINDOW, CRect(40, 40, 840, 640)));
        // The pane-first id makes the frame's layout give the view whatever room the docked bars
        // leave, which is what the view-position checks read.
        EXPECT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST));
        // The pane is 200 pixels wide, so once it is docked on the left the view starts at x =
        // 200.
        EXPECT_TRUE(pane.Create(L"Pane", frame, CRect(0, 0, 200, 200), TRUE, 0x9201, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&pane);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
    }
    ~PlainFrame()
    {
        // The frame is destroyed only while its handle is still a window, so a frame that is
        // already gone is not destroyed twice.
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
    }
};

// Frames that count the runs of their handler of a command.
class CCountingFrame : public CBCGPFrameWnd {
public:
    // Counts the handler's runs so that a test can see whether the command ran once or twice.
    int m_nRuns = 0;

protected:
    afx_msg void OnFullScreen()
    {
        // Counts the run and then toggles full screen, so one run leaves the frame out of full
        // screen, while a second run would put it back in and raise the count to 2.
        ++m_nRuns;
        ShowFullScreen();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingFrame, CBCGPFrameWnd)
    ON_COMMAND(kFullScreenCmd, OnFullScreen)
END_MESSAGE_MAP()

class CCountingMDIFrame : public CBCGPMDIFrameWnd {
public:
    int m_nRuns = 0;

protected:
    // Only counts; it does not toggle anything, so the count alone shows how many times the MDI
    // frame ran it.
    afx_msg void OnCounted() { ++m_nRuns; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingMDIFrame, CBCGPMDIFrameWnd)
    ON_COMMAND(kFullScreenCmd, OnCounted)
END_MESSAGE_MAP()

class CTestOutlookBar : public CBCGPOutlookBar {
public:
    BOOL m_bRefuse = FALSE;
    // -1 until the bar is asked, so a test can tell that OnBeforeAnimation was reached and for
    // which page.
    int m_nAsked = -1;
    // Records the page about to be shown, and returns FALSE while m_bRefuse is set so the switch
    // does not happen.
    BOOL OnBeforeAnimation(int nPage) override
    {
        m_nAsked = nPage;
        return !m_bRefuse;
    }
};

// An MDI frame on the screen with a child for each title, the children grouped as tabs; null when
// a window could not be made.
// The tabs are turned on once the children are there, or first, as a program's frame does
// (its children are then made in their tab's place).
CBCGPMDIFrameWnd* TabbedFrame(std::initializer_list<const wchar_t*> titles, std::vector<CBCGPMDIChildWnd*>& children,
                              bool tabsFirst = false)
{
    // The frame is shown before any tabs or children exist, so layout happens on a visible window.
    auto* frame = new CBCGPMDIFrameWnd;
    if (!frame->Create(nullptr, L"MDI", WS_OVERLAPPEDWINDOW, CRect(30, 30, 930, 630)))
        return nullptr;
    frame->ShowWindow(SW_SHOW);
    if (tabsFirst)
        frame->EnableMDITabbedGroups(TRUE, CBCGPMDITabParams());
    for (const wchar_t* title : titles) {
        auto* child = new CBCGPMDIChildWnd;
        if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame)) {
            // A failed child destroys the frame and returns null; the children made before it are
            // left in the caller's vector.
            frame->DestroyWindow();
            return nullptr;
        }
        // Children are appended in title order, so the index matches the list and the last one
        // made is the active child.
        children.push_back(child);
    }
    // With tabsFirst false the existing children are taken into one group here, after all of them
    // exist.
    if (!tabsFirst)
        frame->EnableMDITabbedGroups(TRUE, CBCGPMDITabParams());
    return frame;
}

} // namespace

TEST(FullScreen, CoversTheMonitorWithoutBarsAndComesBack)
{
    PlainFrame f;
    // Full-screen mode is tied to the command id that the counting frames handle.
    f.frame->EnableFullScreenMode(kFullScreenCmd);
    CRect before;
    f.frame->GetWindowRect(&before);

    // The window rect was saved beforehand so the test can compare it once the mode ends.
    f.frame->ShowFullScreen();
    ASSERT_TRUE(f.frame->IsFullScreen());
    MONITORINFO mi = { sizeof mi };
    ::GetMonitorInfoW(::MonitorFromWindow(f.frame->m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    CRect window;
    f.frame->GetWindowRect(&window);
    // Full screen means the frame covers the whole monitor (rcMonitor, not the work area) and
    // loses its caption.
    EXPECT_EQ(window, CRect(mi.rcMonitor));
    EXPECT_FALSE(f.frame->GetStyle() & WS_CAPTION);
    EXPECT_FALSE(f.pane.IsWindowVisible());
    // With the pane hidden, the view starts at the left edge instead of at x = 200.
    EXPECT_EQ(RectInParent(&f.view).left, 0);
    CBCGPFullScreenBar* bar = f.frame->GetFullScreenBar();
    ASSERT_NE(bar, nullptr);
    // The full-screen bar floats in its own mini frame, which must be visible for its button to be
    // clicked.
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_TRUE(bar->GetParentMiniFrame()->IsWindowVisible());

    // Its button leaves the mode: the frame's place, caption and pane come back.
    CRect client;
    bar->GetClientRect(&client);
    // A press and release at the centre of the bar's client area land on its button; the mode ends
    // only after the posted messages are pumped.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.CenterPoint().x, client.CenterPoint().y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.CenterPoint().x, client.CenterPoint().y));
    ASSERT_TRUE(PumpUntil([&] { return !f.frame->IsFullScreen(); }));
    EXPECT_EQ(f.frame->GetFullScreenBar(), nullptr);
    f.frame->GetWindowRect(&window);
    // Leaving the mode restores the exact rect saved before the frame went full screen.
    EXPECT_EQ(window, before);
    EXPECT_TRUE(f.frame->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(f.pane.IsWindowVisible());
    EXPECT_EQ(RectInParent(&f.view).left, 200);
}

// The frames look for a handler before they answer a command themselves; the look-up must not
// run the handler as well.
TEST(FrameCommands, AHandledCommandRunsOnce)
{
    // The frame is made by hand because the counting subclass replaces the plain frame that
    // PlainFrame would give.
    auto* frame = new CCountingFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"Commands", WS_OVERLAPPEDWINDOW, CRect(40, 40, 840, 640)));
    frame->EnableFullScreenMode(kFullScreenCmd);
    frame->ShowWindow(SW_SHOW);
    // Entered directly, not through the command, so that only the following command is counted.
    frame->ShowFullScreen();
    frame->SendMessage(WM_COMMAND, kFullScreenCmd);
    // One run toggled full screen off; a second run from the handler look-up would count 2 and
    // leave the frame in full screen.
    EXPECT_EQ(frame->m_nRuns, 1);
    EXPECT_FALSE(frame->IsFullScreen());
    frame->DestroyWindow();

    auto* mdi = new CCountingMDIFrame;
    ASSERT_TRUE(mdi->Create(nullptr, L"MDI commands", WS_OVERLAPPEDWINDOW, CRect(30, 30, 930, 630)));
    // Enabling the windows dialog gives the MDI frame its own command handling, and the same
    // command must still reach the handler only once.
    mdi->EnableWindowsDialog(0x9101, L"Windows...");
    mdi->SendMessage(WM_COMMAND, kFullScreenCmd);
    EXPECT_EQ(mdi->m_nRuns, 1);
    mdi->DestroyWindow();
}

TEST(MDITabs, ChildrenBecomeTabsInGroups)
{
    std::vector<CBCGPMDIChildWnd*> children;
    CBCGPMDIFrameWnd* frame = TabbedFrame({L"One", L"Two", L"Three"}, children);
    ASSERT_NE(frame, nullptr);
    // The tabs hide the inactive children only after the queued messages are processed; the result
    // is not asserted because the counts below decide the test.
    PumpUntil([&] { return !children[0]->IsWindowVisible(); });
    ASSERT_EQ(frame->GetMDITabGroupCount(), 1);
    EXPECT_EQ(frame->GetMDITabGroupChildren(0).size(), 3u);
    // Only the active child shows, without a frame of its own, below the tab strip.
    CMDIChildWnd* active = frame->MDIGetActive();
    // The last child made is the active one, so it is the group's front tab.
    ASSERT_EQ(active, children[2]);
    EXPECT_FALSE(active->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(active->IsWindowVisible());
    EXPECT_FALSE(children[0]->IsWindowVisible());
    // The active child starts right below the tab strip, at the strip's height.
    EXPECT_EQ(RectInParent(active).top, CBCGPMDITabGroupWnd::GetHeight());

    // A new vertical group takes the active child to the right half.
    ASSERT_TRUE(frame->MDITabNewGroup(TRUE));
    // The new group holds only the child that was active, so group 1 has one child and group 0
    // keeps the other two.
    ASSERT_EQ(frame->GetMDITabGroupCount(), 2);
    EXPECT_EQ(frame->GetMDITabGroupChildren(1).size(), 1u);
    EXPECT_EQ(frame->FindMDITabGroup(children[2]), 1);
    CRect mdi;
    ::GetClientRect(frame->m_hWndMDIClient, &mdi);
    // The right group starts at half the MDI client's width; for an 881-pixel width that is 439,
    // the -1 allowing for the odd pixel of the split.
    EXPECT_GE(RectInParent(children[2]).left, mdi.Width() / 2 - 1);
    // Both groups show their front child.
    EXPECT_TRUE(children[1]->IsWindowVisible());
    EXPECT_TRUE(children[2]->IsWindowVisible());

    // A child made while the second group's tab is in front is made in that group's place,
    // without a frame, and stays there once the tabs take it.
    ASSERT_EQ(frame->MDIGetActive(), children[2]);
    auto* fourth = new CBCGPMDIChildWnd;
    ASSERT_TRUE(fourth->Create(nullptr, L"Four", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
    // The rect is taken right after creation, before the tabs adopt the child, so a later move
    // would show up as a difference.
    const CRect made = RectInParent(fourth);
    EXPECT_FALSE(fourth->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(fourth->GetStyle() & WS_CLIPSIBLINGS);
    // A negative group index means the new child has not been grouped yet, so the test waits until
    // it has.
    ASSERT_TRUE(PumpUntil([&] { return frame->FindMDITabGroup(fourth) >= 0; }));
    EXPECT_EQ(frame->FindMDITabGroup(fourth), 1);
    EXPECT_EQ(RectInParent(fourth), made);
    fourth->SendMessage(WM_CLOSE);
    // Closing the fourth child returns group 1 to its single child before the next step relies on
    // that.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetMDITabGroupChildren(1).size() == 1u; }));

    // Closing the only child of a group ends the group.
    children[2]->SendMessage(WM_CLOSE);
    // After Three closes, only group 0 remains, holding One and Two.
    PumpUntil([&] { return frame->GetMDITabGroupCount() == 1; });
    EXPECT_EQ(frame->GetMDITabGroupCount(), 1);
    EXPECT_EQ(frame->GetMDITabGroupChildren(0).size(), 2u);

    // Without tabs the children have their frames back.
    frame->EnableMDITabbedGroups(FALSE);
    EXPECT_TRUE(children[0]->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(children[0]->IsWindowVisible());
    frame->DestroyWindow();
}

TEST(MDITabs, TabClickActivatesTheChild)
{
    // Both orders are run because children made inside an existing tab group follow a different
    // path from children that the tabs take over later.
    for (const bool tabsFirst : {false, true}) {
        SCOPED_TRACE(tabsFirst ? "children made in their tabs" : "tabs turned on over the children");
        std::vector<CBCGPMDIChildWnd*> children;
        CBCGPMDIFrameWnd* frame = TabbedFrame({L"First", L"Second"}, children, tabsFirst);
        ASSERT_NE(frame, nullptr);
        CBCGPMDIChildWnd* first = children[0];
        CBCGPMDIChildWnd* second = children[1];
        ASSERT_EQ(frame->MDIGetActive(), second);
        // Walks the MDI client's child windows, skipping the MDI child frames, and returns the
        // first window of another kind, taken to be the tab strip.
        const auto findStrip = [&] {
            HWND strip = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD);
            while (strip && CWnd::FromHandlePermanent(strip) && DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(strip)))
                strip = ::GetWindow(strip, GW_HWNDNEXT);
            return strip;
        };
        // The tabs are laid out once the children's messages are through.
        ASSERT_TRUE(PumpUntil([&] { return findStrip() != nullptr; }));
        const HWND strip = findStrip();
        auto* tabs = static_cast<CBCGPMDITabGroupWnd*>(CWnd::FromHandlePermanent(strip));
        // Tab 0 belongs to First; the press lands 5 pixels inside its left edge, at its vertical
        // centre.
        const CRect tab = tabs->GetTabRect(0);
        ::SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.left + 5, tab.CenterPoint().y));
        // The tabs follow the activation once its messages are through.
        EXPECT_TRUE(PumpUntil([&] { return first->IsWindowVisible() && !second->IsWindowVisible(); }));
        // The press activates First, and the tabs then hide Second.
        EXPECT_EQ(frame->MDIGetActive(), first);
        EXPECT_TRUE(first->IsWindowVisible());
        EXPECT_FALSE(second->IsWindowVisible());
        // Closing the active tab makes the hidden one in front the active child, not only a shown one.
        first->SendMessage(WM_CLOSE);
        // Second was hidden behind First, so it must both show and become active; only the second
        // wait checks the activation.
        EXPECT_TRUE(PumpUntil([&] { return second->IsWindowVisible(); }));
        EXPECT_TRUE(PumpUntil([&] { return frame->MDIGetActive() == second; }));
        frame->DestroyWindow();
    }
}

// The MDI client activates the child under a button press (its parent notification) by position,
// hidden or not: a press finds the shown child of the group pressed, and none on a strip.
TEST(MDITabs, APressFindsTheShownChildOfItsGroup)
{
    std::vector<CBCGPMDIChildWnd*> children;
    CBCGPMDIFrameWnd* frame = TabbedFrame({L"One", L"Two", L"Three"}, children);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !children[0]->IsWindowVisible() && !children[1]->IsWindowVisible(); }));
    // Sends the press notification with a point in the MDI client's coordinates, then pumps so any
    // posted activation has run before the checks.
    const auto press = [&](CPoint at) {
        ::SendMessageW(frame->m_hWndMDIClient, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(at.x, at.y));
        PumpPending();
    };
    // One group: the press on the shown child keeps it.
    press(RectInParent(children[2]).CenterPoint());
    EXPECT_EQ(frame->MDIGetActive(), children[2]);
    EXPECT_TRUE(children[2]->IsWindowVisible());

    // Two groups side by side: One hidden behind Two on the left, Three on the right.
    ASSERT_TRUE(frame->MDITabNewGroup(TRUE));
    // Pumped so the group split has laid out and shown Two before the rects are read.
    PumpPending();
    ASSERT_TRUE(children[1]->IsWindowVisible());
    ASSERT_FALSE(children[0]->IsWindowVisible());
    // Rects are read once and reused, so every case presses the same spots.
    const CRect left = RectInParent(children[1]);
    const CRect right = RectInParent(children[2]);
    // active is an index into children; each case's expectation builds on the one before it, since
    // a press on the strip leaves the previous activation unchanged.
    struct Case {
        const char* where;
        CPoint at;
        int active;
    };
    // Past its tabs on the left strip, the press keeps Three, which the first case activated,
    // showing that a strip press finds no child.
    const Case cases[] = {
        { "right group", right.CenterPoint(), 2 },
        { "left strip past its tabs", CPoint(left.right - 10, CBCGPMDITabGroupWnd::GetHeight() / 2), 2 },
        { "left group", left.CenterPoint(), 1 },
        { "left group again", left.CenterPoint(), 1 },
        { "right group again", right.CenterPoint(), 2 },
    };
    // In every case One stays hidden, Two and Three stay shown, and only the activation changes.
    for (const Case& c : cases) {
        press(c.at);
        EXPECT_EQ(frame->MDIGetActive(), children[static_cast<size_t>(c.active)]) << c.where;
        EXPECT_TRUE(children[1]->IsWindowVisible()) << c.where;
        EXPECT_TRUE(children[2]->IsWindowVisible()) << c.where;
        EXPECT_FALSE(children[0]->IsWindowVisible()) << c.where;
    }
    frame->DestroyWindow();
}

// Drives the windows dialog from a timer while it runs: picks the child titled "Second",
// closes it, then closes the dialog.
namespace {
std::vector<CString> g_listed;
// A thread timer callback that runs inside the dialog's modal loop; until a window with the
// "Windows" title exists, it returns and waits for the next tick.
VOID CALLBACK DriveWindowsDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dlg = ::FindWindowW(nullptr, L"Windows");
    if (!dlg)
        return;
    ::KillTimer(nullptr, id);
    // Control 100 is read as a list box; its item texts are the child titles.
    HWND list = ::GetDlgItem(dlg, 100);
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    g_listed.clear();
    // Each title is stored in g_listed so the test can count them.
    for (int i = 0; i < count; ++i) {
        // The buffer is zeroed so a title that comes back empty still reads as an empty string.
        wchar_t text[64] = {};
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        g_listed.emplace_back(text);
        ::SendMessageW(list, LB_SETSEL, wcscmp(text, L"Second") == 0, i);
    }
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
} // namespace

TEST(MDITabs, WindowsDialogListsAndClosesChildren)
{
    auto* frame = new CBCGPMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"MDI", WS_OVERLAPPEDWINDOW, CRect(30, 30, 930, 630)));
    frame->ShowWindow(SW_SHOW);
    auto* first = new CBCGPMDIChildWnd;
    auto* second = new CBCGPMDIChildWnd;
    ASSERT_TRUE(first->Create(nullptr, L"First", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
    ASSERT_TRUE(second->Create(nullptr, L"Second", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame));
    // The handle is kept because the object behind second is not used once its window closes.
    const HWND secondHwnd = second->m_hWnd;
    // A 50 ms timer with no window calls DriveWindowsDialog from within the blocking
    // ShowWindowsDialog below.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveWindowsDialog);
    frame->ShowWindowsDialog();
    ::KillTimer(nullptr, timer);
    // Both children were listed before Second was closed.
    ASSERT_EQ(g_listed.size(), 2u);
    EXPECT_FALSE(::IsWindow(secondHwnd));
    EXPECT_TRUE(::IsWindow(first->m_hWnd));
    frame->DestroyWindow();
}

TEST(DialogBar, MadeFromATemplateWithAnchoredControls)
{
    PlainFrame f;
    CBCGPDialogBar bar;
    // Both settings are turned on before Create, which builds the bar from the dialog template.
    bar.EnableVisualManagerStyle(TRUE);
    bar.EnableLayout(TRUE);
    ASSERT_TRUE(bar.Create(L"", f.frame, TRUE, IDD_TEST_DIALOGBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9300));
    // The button moves horizontally at a fixed size, and the edit box stays in place but grows in
    // width.
    bar.GetLayout()->AddAnchor(IDC_BAR_BUTTON, CBCGPStaticLayout::e_MoveTypeHorz, CBCGPStaticLayout::e_SizeTypeNone);
    bar.GetLayout()->AddAnchor(IDC_BAR_EDIT, CBCGPStaticLayout::e_MoveTypeNone, CBCGPStaticLayout::e_SizeTypeHorz);
    // Records the current control rects as the base that later resizes are measured from, so it
    // must come after Create and the anchors.
    bar.GetLayout()->SetInitialState();
    ASSERT_NE(bar.GetDlgItem(IDC_BAR_EDIT), nullptr);
    f.frame->EnableDocking(CBRS_ALIGN_ANY);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    f.frame->DockControlBar(&bar);
    // A top bar without caption text spans the width at its template's height.
    const CRect placed = RectInParent(&bar);
    CRect client;
    f.frame->GetClientRect(&client);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.Width(), client.Width());
    // A top-docked bar without caption text takes its height from the template, as GetDockedSize
    // reports.
    EXPECT_EQ(placed.Height(), bar.GetDockedSize().cy);
    EXPECT_EQ(RectInParent(&f.view).top, placed.bottom);
    // Wider by 100 pixels: the button moves along, the edit box grows.
    const CRect button = RectInParent(bar.GetDlgItem(IDC_BAR_BUTTON));
    const CRect edit = RectInParent(bar.GetDlgItem(IDC_BAR_EDIT));
    // Only the size changes; SWP_NOMOVE keeps the position, so a 100-pixel widening should move
    // the button by 100 and widen the edit box by 100.
    bar.SetWindowPos(nullptr, 0, 0, placed.Width() + 100, placed.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(RectInParent(bar.GetDlgItem(IDC_BAR_BUTTON)).left, button.left + 100);
    EXPECT_EQ(RectInParent(bar.GetDlgItem(IDC_BAR_EDIT)).Width(), edit.Width() + 100);
}

TEST(OutlookBar, ButtonsChooseThePageUnlessTheBarRefuses)
{
    PlainFrame f;
    CTestOutlookBar bar;
    ASSERT_TRUE(bar.Create(L"Outlook", f.frame, CRect(0, 0, 220, 300), 0x9400, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    // The pages are children of this window, which shows one page at a time above its buttons.
    CBCGPOutlookWnd* tabs = bar.GetUnderlinedWindow();
    CWnd pages[2];
    for (CWnd& page : pages)
        ASSERT_TRUE(page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), tabs, 0));
    tabs->AddTab(&pages[0], L"Folders", 0);
    tabs->AddTab(&pages[1], L"Batch", 1);
    f.frame->EnableDocking(CBRS_ALIGN_ANY);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    f.frame->DockControlBar(&bar);
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_TRUE(pages[0].IsWindowVisible());
    EXPECT_FALSE(pages[1].IsWindowVisible());
    // The page fills what the buttons leave.
    CRect inner;
    tabs->GetClientRect(&inner);
    // With two tabs, two buttons are stacked below the page plus one pixel; for a bottom at 300
    // and buttons 20 high, the page ends at 259.
    EXPECT_EQ(RectInParent(&pages[0]).bottom, inner.bottom - 2 * CBCGPOutlookWnd::GetButtonHeight() - 1);

    const CRect second = tabs->GetButtonRect(1);
    // Refusing makes OnBeforeAnimation return FALSE, so the press on button 1 must leave tab 0
    // active.
    bar.m_bRefuse = TRUE;
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    // The bar was still asked about page 1 even though it refused.
    EXPECT_EQ(bar.m_nAsked, 1);
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    bar.m_bRefuse = FALSE;
    // With refusal off, the same press switches to page 1 and hides page 0.
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    EXPECT_TRUE(pages[1].IsWindowVisible());
    EXPECT_FALSE(pages[0].IsWindowVisible());
    EXPECT_EQ(tabs->GetTabWnd(1), &pages[1]);
    tabs->SetTabLabel(1, L"Tools");
    EXPECT_EQ(tabs->GetTabLabel(1), CString(L"Tools"));
}

TEST(Workspace, RegistryBaseSectionPathAndThemes)
{
    CFrameTestApp& app = TestApp();
    app.SetRegistryKey(L"LumivoTests");
    // SetRegistryBase returns the previous base, which is kept so it can be restored for the other
    // tests.
    const CString before = app.SetRegistryBase(L"Editor Settings");
    EXPECT_EQ(app.SetRegistryBase(L"Combine Settings"), CString(L"Editor Settings"));
    // The section path joins Software, the registry key, a part taken from the test app, the base
    // and the section, each followed by a backslash.
    EXPECT_EQ(app.GetRegSectionPath(L"Bars"), CString(L"Software\\LumivoTests\\SkinFrameTests\\Combine Settings\\Bars\\"));
    EXPECT_EQ(app.GetRegSectionPath(), CString(L"Software\\LumivoTests\\SkinFrameTests\\Combine Settings\\"));
    // Restores the base saved at the start.
    app.SetRegistryBase(before);
    EXPECT_EQ(CBCGPWorkspace::GetInstance(), &app);

    const struct {
        BCGP_VISUAL_THEME theme;
        CRuntimeClass* look;
    } themes[] = {
        { BCGP_VISUAL_THEME_OFFICE_2013_WHITE, RUNTIME_CLASS(CBCGPVisualManager2013) },
        { BCGP_VISUAL_THEME_VS_2012, RUNTIME_CLASS(CBCGPVisualManagerVS2012) },
        { BCGP_VISUAL_THEME_DEFAULT, RUNTIME_CLASS(CBCGPVisualManager) },
    };
    for (const auto& t : themes) {
        // Each theme installs a visual manager of the listed runtime class; the list ends with the
        // default theme so the plain manager is left in place afterwards.
        app.SetVisualTheme(t.theme);
        EXPECT_EQ(app.GetVisualTheme(), t.theme);
        EXPECT_EQ(CBCGPVisualManager::GetInstance()->GetRuntimeClass(), t.look);
    }
}

TEST(Workspace, ManagersAndTheTooltipsOfAKind)
{
    CFrameTestApp& app = TestApp();
    ASSERT_TRUE(app.InitTooltipManager());
    ASSERT_NE(app.GetTooltipManager(), nullptr);
    CBCGPToolTipParams params;
    params.m_nMaxDescrWidth = 150;
    params.m_clrFill = RGB(250, 240, 200);
    // Sets the width and fill for the default tooltip type before any tooltip of that type is
    // made.
    app.GetTooltipManager()->SetTooltipParams(BCGP_TOOLTIP_TYPE_DEFAULT, nullptr, &params);
    PlainFrame f;
    CToolTipCtrl* tip = nullptr;
    // A tooltip created for the default type picks up the parameters set above, which the TTM
    // queries then read back.
    ASSERT_TRUE(CBCGPTooltipManager::CreateToolTip(tip, &f.view, BCGP_TOOLTIP_TYPE_DEFAULT));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->SendMessage(TTM_GETMAXTIPWIDTH), 150);
    EXPECT_EQ(static_cast<COLORREF>(tip->SendMessage(TTM_GETTIPBKCOLOR)), RGB(250, 240, 200));
    // DeleteToolTip takes the pointer by reference and leaves it null.
    CBCGPTooltipManager::DeleteToolTip(tip);
    EXPECT_EQ(tip, nullptr);
    EXPECT_TRUE(app.InitShellManager());
    // Initializing the shell manager also sets the global pointer that the app's getter returns.
    EXPECT_EQ(app.GetShellManager(), g_pShellManager);
    EXPECT_TRUE(app.InitContextMenuManager());
    CBCGPContextMenuManager* menus = app.GetContextMenuManager();
    ASSERT_NE(menus, nullptr);
    EXPECT_TRUE(app.InitContextMenuManager());   // made once
    EXPECT_EQ(app.GetContextMenuManager(), menus);
    // The context menu manager is the same object through the app and through the global pointer.
    EXPECT_EQ(g_pContextMenuManager, menus);
}
