// Message maps: dispatch through the class chain, commands and their update handlers, a map of
// 258 entries, reflection of notifications to the controls that sent them, and the order in
// which PreTranslateMessage sees a message.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TestApp.h"

namespace {

// The call log is shared by every test in this file. Each test clears it just before the calls
// whose order it checks.
std::vector<std::wstring> g_calls;
// The value is 0 until a test registers the message. The map reads the variable when it
// dispatches, so setting it after the map is defined still works.
UINT g_registeredMessage = 0;

const UINT kBaseMessage = WM_APP + 1;
const UINT kUnmappedMessage = WM_APP + 5;
const UINT kDerivedCommand = 100;
const UINT kBaseCommand = 101;
const UINT kRangeFirst = 200, kRangeLast = 210;
const UINT kDisabledCommand = 300;
const UINT kEnabledCommand = 301;

// A popup window of the framework's default class.
BOOL CreatePopup(CWnd& wnd, const RECT& rect = CRect(10, 10, 210, 160), HWND parent = nullptr)
{
    // Converts the rectangle to a position and size. With no parent given, the window is
    // top-level.
    return wnd.CreateEx(0, nullptr, L"test", WS_POPUP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        parent, nullptr);
}

class CBaseView : public CWnd {
protected:
    afx_msg LRESULT OnNcCreateMessage(WPARAM, LPARAM)
    {
        g_calls.push_back(L"base nccreate");
        // Default passes WM_NCCREATE on to default processing. Window creation fails if this
        // message returns 0.
        return Default();
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        g_calls.push_back(std::wstring(L"base create ") + cs->lpszName);
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { g_calls.push_back(L"base size " + std::to_wstring(cx) + L"x" + std::to_wstring(cy)); }
    // Returns the sum of the two parameters; for example, 2 and 3 give the 5 the test expects.
    afx_msg LRESULT OnBaseMessage(WPARAM wParam, LPARAM lParam) { return wParam + lParam; }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) { return 1000 + wParam; }
    afx_msg void OnDerivedCommandInBase() { g_calls.push_back(L"base 100"); }
    afx_msg void OnBaseCommand() { g_calls.push_back(L"base 101"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseView, CWnd)
    ON_MESSAGE(WM_NCCREATE, OnNcCreateMessage)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(kBaseMessage, OnBaseMessage)
    ON_REGISTERED_MESSAGE(g_registeredMessage, OnRegistered)
    ON_COMMAND(kDerivedCommand, OnDerivedCommandInBase)
    ON_COMMAND(kBaseCommand, OnBaseCommand)
END_MESSAGE_MAP()

class CDerivedView : public CBaseView {
protected:
    // The derived class's size handler replaces the base one, so only "derived size" is logged.
    afx_msg void OnSize(UINT, int cx, int cy) { g_calls.push_back(L"derived size " + std::to_wstring(cx) + L"x" + std::to_wstring(cy)); }
    afx_msg void OnDerivedCommand() { g_calls.push_back(L"derived 100"); }
    // The handler receives the command id, so kRangeFirst + 5 is logged as "range 205".
    afx_msg void OnRange(UINT id) { g_calls.push_back(L"range " + std::to_wstring(id)); }
    afx_msg void OnDisabled() { g_calls.push_back(L"disabled ran"); }
    afx_msg void OnEnabled() { g_calls.push_back(L"enabled ran"); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedView, CBaseView)
    ON_WM_SIZE()
    ON_COMMAND(kDerivedCommand, OnDerivedCommand)
    ON_COMMAND_RANGE(kRangeFirst, kRangeLast, OnRange)
    ON_COMMAND(kDisabledCommand, OnDisabled)
    ON_UPDATE_COMMAND_UI(kDisabledCommand, OnUpdateDisabled)
    ON_COMMAND(kEnabledCommand, OnEnabled)
    ON_UPDATE_COMMAND_UI(kEnabledCommand, OnUpdateEnabled)
END_MESSAGE_MAP()

} // namespace

TEST(MessageMap, CreationMessagesReachTheObject)
{
    g_calls.clear();
    CDerivedView view;
    ASSERT_TRUE(CreatePopup(view));
    // Only the first two entries are checked: WM_NCCREATE reaches the base map before WM_CREATE
    // does.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], L"base nccreate");
    EXPECT_EQ(g_calls[1], L"base create test");
    // FromHandlePermanent returning the object shows that it was attached to its HWND during
    // creation.
    EXPECT_EQ(CWnd::FromHandlePermanent(view.m_hWnd), &view);
}

TEST(MessageMap, DerivedEntriesComeFirstAndBaseEntriesFollow)
{
    CDerivedView view;
    ASSERT_TRUE(CreatePopup(view));
    // The message is registered after the window exists. Dispatch works anyway because the map
    // entry reads g_registeredMessage at the time of the call.
    g_registeredMessage = RegisterWindowMessageW(L"AppFrameTests.Registered");
    g_calls.clear();

    view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(40, 30));
    EXPECT_EQ(view.SendMessage(kBaseMessage, 2, 3), 5);
    EXPECT_EQ(view.SendMessage(g_registeredMessage, 7), 1007);
    // No map entry handles this message, so DefWindowProc answers it with 0.
    EXPECT_EQ(view.SendMessage(kUnmappedMessage, 1, 1), 0);  // DefWindowProc
    view.SendMessage(WM_COMMAND, kDerivedCommand);
    view.SendMessage(WM_COMMAND, kBaseCommand);
    view.SendMessage(WM_COMMAND, kRangeFirst + 5);
    // 211 lies just past the range, so no handler runs and nothing is logged.
    view.SendMessage(WM_COMMAND, kRangeLast + 1);

    // The derived entries win for WM_SIZE and command 100. Command 101 falls through to the base
    // map, and 205 hits the range.
    const std::vector<std::wstring> expected = { L"derived size 40x30", L"derived 100", L"base 101", L"range 205" };
    EXPECT_EQ(g_calls, expected);
}

TEST(MessageMap, CommandsDisabledByTheirUpdateHandlerDoNotRun)
{
    CDerivedView view;
    ASSERT_TRUE(CreatePopup(view));
    g_calls.clear();
    // Menu commands (0) and accelerators (1) alike.
    for (WORD source : { 0, 1 }) {
        view.SendMessage(WM_COMMAND, MAKEWPARAM(kDisabledCommand, source));
        view.SendMessage(WM_COMMAND, MAKEWPARAM(kEnabledCommand, source));
    }
    const std::vector<std::wstring> expected = { L"enabled ran", L"enabled ran" };
    EXPECT_EQ(g_calls, expected);

    AFX_CMDHANDLERINFO info = {};
    // With a non-null info block, OnCmdMsg only looks up the handler: it fills in pTarget and does
    // not call the handler.
    EXPECT_TRUE(view.OnCmdMsg(kBaseCommand, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &view);
    // Command 999 has no handler anywhere, so the lookup returns FALSE.
    EXPECT_FALSE(view.OnCmdMsg(999, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(g_calls.size(), 2u) << "asking for a handler does not run it";
}

namespace {

const UINT kApplyButton = 41, kHelpButton = 42, kNameEdit = 43;

// Says what may run: Apply is disabled, Help has a handler, the edit has nothing.
class CCommandState : public CCmdTarget {
protected:
    afx_msg void OnUpdateApply(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnHelp() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandState, CCmdTarget)
    ON_UPDATE_COMMAND_UI(kApplyButton, OnUpdateApply)
    ON_COMMAND(kHelpButton, OnHelp)
END_MESSAGE_MAP()

} // namespace

TEST(MessageMap, UpdateDialogControlsAsksTheUpdateHandlers)
{
    CWnd panel;
    ASSERT_TRUE(CreatePopup(panel));
    CButton apply, help, other;
    CEdit name;
    ASSERT_TRUE(apply.Create(L"Apply", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 40, 20), &panel, kApplyButton));
    ASSERT_TRUE(help.Create(L"Help", BS_PUSHBUTTON | WS_VISIBLE, CRect(40, 0, 80, 20), &panel, kHelpButton));
    // Id 44 has no entry in CCommandState.
    ASSERT_TRUE(other.Create(L"Other", BS_PUSHBUTTON | WS_VISIBLE, CRect(80, 0, 120, 20), &panel, 44));
    ASSERT_TRUE(name.Create(WS_VISIBLE | WS_BORDER, CRect(0, 20, 80, 40), &panel, kNameEdit));
    CCommandState state;
    // With TRUE, controls that have no handler are disabled, while the others take their state
    // from the update handlers.
    panel.UpdateDialogControls(&state, TRUE);
    EXPECT_FALSE(apply.IsWindowEnabled()) << "its update handler disables it";
    EXPECT_TRUE(help.IsWindowEnabled()) << "it has a command handler";
    EXPECT_FALSE(other.IsWindowEnabled()) << "a push button without any handler";
    EXPECT_TRUE(name.IsWindowEnabled()) << "edits never have handlers and stay as they are";
}

// ---------------------------------------------------------------------------------------------
// A map of 258 entries, like the editor frame's: 256 commands, WM_CREATE and a registered message.

namespace {

const UINT kWideFirst = 1000;
std::vector<UINT> g_wideCommands;
UINT g_wideRegistered = 0;

// Each WIDE1 adds a one-id range of its own, and each level of nesting multiplies by four.
// WIDE256(0) therefore adds 256 entries, for ids 1000 to 1255.
#define WIDE1(n) ON_COMMAND_RANGE(kWideFirst + (n), kWideFirst + (n), OnWideCommand)
#define WIDE4(n) WIDE1(n) WIDE1(n + 1) WIDE1(n + 2) WIDE1(n + 3)
#define WIDE16(n) WIDE4(n) WIDE4(n + 4) WIDE4(n + 8) WIDE4(n + 12)
#define WIDE64(n) WIDE16(n) WIDE16(n + 16) WIDE16(n + 32) WIDE16(n + 48)
#define WIDE256(n) WIDE64(n) WIDE64(n + 64) WIDE64(n + 128) WIDE64(n + 192)

class CWideFrame : public CWnd {
public:
    // Exposes the protected map so that the test can walk its entries.
    static const AFX_MSGMAP* Map() { return GetThisMessageMap(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) { return wParam * 2; }
    afx_msg void OnWideCommand(UINT id) { g_wideCommands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWideFrame, CWnd)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(g_wideRegistered, OnRegistered)
    WIDE256(0)
END_MESSAGE_MAP()

} // namespace

TEST(MessageMap, A258EntryMapIsAConstantTableAndDispatchesEveryEntry)
{
    const AFX_MSGMAP* map = CWideFrame::Map();
    int entries = 0;
    // Counts entries up to the terminating entry, whose pfn is null: 256 commands, plus WM_CREATE,
    // plus the registered message, for 258.
    while (map->lpEntries[entries].pfn)
        ++entries;
    EXPECT_EQ(entries, 258);
    // Built by the compiler: the table lies in the module's read-only data, so nothing had to
    // run at start-up to fill it.
    for (const void* p : { static_cast<const void*>(map), static_cast<const void*>(map->lpEntries) }) {
        MEMORY_BASIC_INFORMATION info = {};
        // VirtualQuery reports the page protection and the allocation base of the page that holds
        // the pointer.
        ASSERT_TRUE(VirtualQuery(p, &info, sizeof info));
        EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
        EXPECT_EQ(info.AllocationBase, static_cast<void*>(GetModuleHandleW(nullptr)));
    }

    CWideFrame frame;
    ASSERT_TRUE(CreatePopup(frame));
    g_wideRegistered = RegisterWindowMessageW(L"AppFrameTests.Wide");
    // The message is registered after the map already exists. 21 doubled gives 42.
    EXPECT_EQ(frame.SendMessage(g_wideRegistered, 21), 42);
    g_wideCommands.clear();
    // Sending ids 1000 to 1255 in order should log each one once, in the same order.
    for (UINT id = kWideFirst; id < kWideFirst + 256; ++id)
        frame.SendMessage(WM_COMMAND, id);
    ASSERT_EQ(g_wideCommands.size(), 256u);
    for (UINT i = 0; i < 256; ++i)
        EXPECT_EQ(g_wideCommands[i], kWideFirst + i);
}

// ---------------------------------------------------------------------------------------------
// Reflection: a control's notification goes to the control first.

namespace {

const UINT kReflectingButton = 11, kPlainButton = 12, kReflectingList = 13, kPlainList = 14, kColourStatic = 15;
const UINT kOwnerDrawButton = 16;
const COLORREF kStaticBackground = RGB(10, 200, 30);

// The button handles its own BN_CLICKED when the parent reflects it back. The expected log shows
// that the parent's handler for this button never runs.
class CReflectingButton : public CButton {
protected:
    afx_msg void OnClicked() { g_calls.push_back(L"button handles its click"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CReflectingList : public CWnd {
protected:
    // The value placed in *pResult becomes the result of the parent's SendMessage, 7, and the
    // parent's own handler, which would give 3, does not run.
    afx_msg void OnRightClick(NMHDR*, LRESULT* pResult)
    {
        g_calls.push_back(L"list handles its right click");
        *pResult = 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingList, CWnd)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

// Colours itself, as a skinned static would.
class CColourStatic : public CStatic {
public:
    CColourStatic() : m_brush(kStaticBackground) {}
    // Answers only the reflected WM_CTLCOLORSTATIC, with its own brush. Every other message goes
    // to CStatic.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message != WM_CTLCOLORSTATIC)
            return CStatic::OnChildNotify(message, wParam, lParam, pResult);
        *pResult = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
        return TRUE;
    }
    CBrush m_brush;
};

class COwnerDrawButton : public CButton {
public:
    // Counts each draw and fills the item red.
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++m_draws;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, RGB(255, 0, 0));
    }
    int m_draws = 0;
};

class CNotifyParent : public CWnd {
protected:
    afx_msg void OnReflectingButton() { g_calls.push_back(L"parent got the reflecting button"); }
    afx_msg void OnPlainButton() { g_calls.push_back(L"parent got the plain button"); }
    afx_msg void OnListRightClick(NMHDR* header, LRESULT* pResult)
    {
        // Logs idFrom. In the expected log this appears only for kPlainList, because the
        // reflecting list keeps its own notification.
        g_calls.push_back(L"parent got right click of " + std::to_wstring(header->idFrom));
        *pResult = 3;
    }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor)
    {
        g_calls.push_back(L"parent colours kind " + std::to_wstring(nCtlColor));
        // Reached only for statics that do not answer the colour message themselves.
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyParent, CWnd)
    ON_BN_CLICKED(kReflectingButton, OnReflectingButton)
    ON_BN_CLICKED(kPlainButton, OnPlainButton)
    ON_NOTIFY(NM_RCLICK, kReflectingList, OnListRightClick)
    ON_NOTIFY(NM_RCLICK, kPlainList, OnListRightClick)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

LRESULT SendNotify(CWnd& parent, CWnd& from, UINT code)
{
    // The header lives on the stack, which holds only because SendMessage returns after the
    // handlers have run.
    NMHDR header = { from.m_hWnd, static_cast<UINT_PTR>(from.GetDlgCtrlID()), code };
    return parent.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

} // namespace

TEST(MessageMap, ControlsHandleTheirOwnNotificationsFirst)
{
    CNotifyParent parent;
    ASSERT_TRUE(CreatePopup(parent));
    CReflectingButton reflecting;
    CButton plain;
    CReflectingList reflectingList;
    CWnd plainList;
    CColourStatic colour;
    CStatic plainStatic;
    ASSERT_TRUE(reflecting.Create(L"R", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 40, 20), &parent, kReflectingButton));
    ASSERT_TRUE(plain.Create(L"P", BS_PUSHBUTTON | WS_VISIBLE, CRect(40, 0, 80, 20), &parent, kPlainButton));
    ASSERT_TRUE(reflectingList.Create(nullptr, L"", WS_VISIBLE, CRect(0, 20, 40, 40), &parent, kReflectingList));
    ASSERT_TRUE(plainList.Create(nullptr, L"", WS_VISIBLE, CRect(40, 20, 80, 40), &parent, kPlainList));
    ASSERT_TRUE(colour.Create(L"C", WS_VISIBLE, CRect(0, 40, 40, 60), &parent, kColourStatic));
    ASSERT_TRUE(plainStatic.Create(L"S", WS_VISIBLE, CRect(40, 40, 80, 60), &parent));
    g_calls.clear();

    for (CButton* button : { static_cast<CButton*>(&reflecting), &plain })
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
    EXPECT_EQ(SendNotify(parent, reflectingList, NM_RCLICK), 7);
    EXPECT_EQ(SendNotify(parent, plainList, NM_RCLICK), 3);
    CClientDC dc(&colour);
    // The colouring static answers with its own brush. The plain static falls back to the parent,
    // which returns the black stock brush and logs the colour kind.
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(colour.m_hWnd)),
              reinterpret_cast<LRESULT>(static_cast<HBRUSH>(colour.m_brush)));
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(plainStatic.m_hWnd)),
              reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));

    // The reflecting controls log their own handling, and only the plain ones reach the parent.
    const std::vector<std::wstring> expected = {
        L"button handles its click", L"parent got the plain button", L"list handles its right click",
        L"parent got right click of " + std::to_wstring(kPlainList), L"parent colours kind " + std::to_wstring(CTLCOLOR_STATIC),
    };
    EXPECT_EQ(g_calls, expected);
}

TEST(MessageMap, OwnerDrawnButtonsDrawThemselves)
{
    CNotifyParent parent;
    ASSERT_TRUE(CreatePopup(parent));
    COwnerDrawButton button;
    ASSERT_TRUE(button.Create(L"", BS_OWNERDRAW | WS_VISIBLE, CRect(5, 5, 45, 25), &parent, kOwnerDrawButton));
    // The parent is shown first so the button can paint at all. SW_SHOWNOACTIVATE shows it without
    // taking activation.
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    // RedrawWindow is expected to have run DrawItem at least once by the time it returns.
    button.RedrawWindow();
    EXPECT_GE(button.m_draws, 1);
    parent.ShowWindow(SW_HIDE);
}

// ---------------------------------------------------------------------------------------------
// PreTranslateMessage: from the target window up its parents to the top-level window, then
// the main window when it is another one.

namespace {

class CTranslating : public CWnd {
public:
    explicit CTranslating(const wchar_t* name) : m_name(name) {}
    // Logs the name for each WM_KEYDOWN and returns m_consume. When a window returns TRUE, the
    // message goes no further.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            g_calls.push_back(m_name);
        return m_consume;
    }
    const wchar_t* m_name;
    BOOL m_consume = FALSE;

protected:
    afx_msg void OnKeyDown(UINT, UINT, UINT) { g_calls.push_back(std::wstring(m_name) + L" got the key"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTranslating, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// A frame of its own over the main window, which the main window owns.
class CTranslatingFrame : public CFrameWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            g_calls.push_back(L"over");
        // Logs "over", then leaves the decision to CFrameWnd.
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
};

// The main window pointer is cleared before its window goes, or the test program would quit.
struct MainWindowScope {
    explicit MainWindowScope(CWnd* wnd) { TestApp().m_pMainWnd = wnd; }
    ~MainWindowScope() { TestApp().m_pMainWnd = nullptr; }
};

} // namespace

TEST(MessageMap, PreTranslateMessageWalksUpToTheTopLevelWindowThenTheMainWindow)
{
    // The window tree is: frame is the main window; panel is inside frame and field is inside
    // panel; owned is a popup owned by frame; other stands alone; over is a frame owned by frame;
    // and bar is owned by over.
    CTranslating frame(L"frame"), panel(L"panel"), field(L"field"), owned(L"owned"), other(L"other");
    ASSERT_TRUE(CreatePopup(frame));
    ASSERT_TRUE(panel.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 1));
    ASSERT_TRUE(field.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 50), &panel, 2));
    ASSERT_TRUE(CreatePopup(owned, CRect(20, 20, 120, 120), frame.m_hWnd));
    ASSERT_TRUE(CreatePopup(other));
    auto* over = new CTranslatingFrame;   // a frame deletes itself with its window
    ASSERT_TRUE(over->Create(nullptr, L"over", WS_POPUP, CRect(30, 30, 130, 130), &frame));
    CTranslating bar(L"bar");
    ASSERT_TRUE(CreatePopup(bar, CRect(40, 40, 90, 90), over->m_hWnd));
    // main is declared after the windows, so it is destroyed first, and m_pMainWnd is cleared
    // before frame's window goes.
    MainWindowScope main(&frame);
    PumpPending();

    struct Case {
        CWnd* target;
        CTranslating* consumer;
        bool mainEnabled;
        std::vector<std::wstring> expected;
    };
    // In the second case panel consumes the key, so frame and field's handler never see it. Key
    // handlers log only when no window in the chain consumed the key.
    const Case cases[] = {
        { &field, nullptr, true, { L"field", L"panel", L"frame", L"field got the key" } },
        { &field, &panel, true, { L"field", L"panel" } },
        // A window the main window owns (a floating pane, a modeless box) reaches its keys; a
        // top-level window of its own does not.
        { &owned, nullptr, true, { L"owned", L"frame", L"owned got the key" } },
        { &other, nullptr, true, { L"other", L"other got the key" } },
        // A disabled main window (under a modal dialog) is left out.
        { &owned, nullptr, false, { L"owned", L"owned got the key" } },
        // Another frame the main window owns keeps its keys, and so do the windows it owns (the
        // bar floating over it): they never reach the main window's.
        { &bar, nullptr, true, { L"bar", L"over", L"bar got the key" } },
        { over, nullptr, true, { L"over" } },
    };
    for (const Case& c : cases) {
        frame.EnableWindow(c.mainEnabled);
        for (CTranslating* w : { &frame, &panel, &field, &owned, &other, &bar })
            w->m_consume = w == c.consumer;
        g_calls.clear();
        ASSERT_TRUE(c.target->PostMessage(WM_KEYDOWN, 'A', 1));
        PumpPending();
        // The first expected name is narrowed so that the failure output shows which case failed.
        EXPECT_EQ(g_calls, c.expected) << "target " << std::string(c.expected.front().begin(), c.expected.front().end());
    }
    frame.EnableWindow(TRUE);
    // over deletes itself once its window is destroyed.
    over->DestroyWindow();
}
