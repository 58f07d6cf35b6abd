// Pop-up notes: one a second at most (queued ones wait for their turns), each closing itself on
// the clock the test moves, and all closed at once on request.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>
#include "KQPPopupWindow.h"
#include "TestApp.h"

namespace {

DWORD g_now = 0;
DWORD WINAPI FakeClock()
{
    return g_now;
}

BOOL CALLBACK CollectNote(HWND window, LPARAM notes)
{
    if (dynamic_cast<CKQPPopupWindow*>(CWnd::FromHandlePermanent(window)))
        reinterpret_cast<std::vector<HWND>*>(notes)->push_back(window);
    return TRUE;
}

std::vector<HWND> OpenNotes()
{
    std::vector<HWND> notes;
    EnumThreadWindows(GetCurrentThreadId(), CollectNote, reinterpret_cast<LPARAM>(&notes));
    return notes;
}

class PopupNotifyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pointer stays where it is: the display is shared with other test programs. The
        // notes that must close appear at the default place, away from where tests put it.
        m_before = SetPopupNotifyClock(FakeClock);
        g_now += 100000;        // far from any note of an earlier test
    }
    void TearDown() override
    {
        CloseAllPopupWnd();
        SetPopupNotifyClock(m_before);
    }
    CBCGPPopupWindow::Clock m_before = nullptr;
};

TEST(PopupThrottle, OneNoteASecondAcrossTheWrapOfTheTickCount)
{
    const struct {
        DWORD now;
        bool shown;
        DWORD wait;             // what is left of the second before the call
    } steps[] = {
        { 200, true, 0 },       // the first note, however soon after start
        { 700, false, 500 },    // 500 ms later
        { 1199, false, 1 },
        { 1200, true, 0 },      // 1000 ms after the last shown one
        { 0xFFFFFE00, true, 0 },
        { 0x00000100, false, 232 }, // 768 ms later, across the wrap
        { 0x000001E8, true, 0 },    // 1000 ms later
    };
    popupnotify::Throttle throttle;
    for (const auto& s : steps) {
        EXPECT_EQ(throttle.Wait(s.now), s.wait) << std::hex << s.now;
        EXPECT_EQ(throttle.Pass(s.now), s.shown) << std::hex << s.now;
    }
}

TEST_F(PopupNotifyTest, ANoteWithinASecondOfTheLastIsDropped)
{
    CPoint place(900, 60);
    PopupNotifyWnd(L"Copy to clipboard", 2, ::LoadIconW(nullptr, IDI_INFORMATION), &place);
    g_now += 500;
    PopupNotifyWnd(L"dropped", 2, nullptr, nullptr);
    std::vector<HWND> notes = OpenNotes();
    ASSERT_EQ(notes.size(), 1u);
    CRect rect;
    ::GetWindowRect(notes[0], &rect);
    EXPECT_EQ(rect.TopLeft(), place);
    EXPECT_TRUE(::IsWindowVisible(notes[0]));

    g_now += 500;
    PopupNotifyWnd(L"Batch task is running", 2, nullptr, nullptr);
    EXPECT_EQ(OpenNotes().size(), 2u);
}

HWND OpenNote(const std::wstring& text)
{
    for (HWND note : OpenNotes()) {
        wchar_t shown[128] = {};
        ::GetWindowTextW(note, shown, 128);
        if (text == shown)
            return note;
    }
    return nullptr;
}

// The end of a short run, or refusals in a burst, follow another note within the second: each
// waits for its turn, a second after the one before, in the order given and at the place given;
// none is dropped, and one that says what a waiting one says is shown once.
TEST_F(PopupNotifyTest, QueuedNotesWithinASecondOfTheLastEachWaitForTheirTurn)
{
    const std::wstring locked = L"The layer is locked: unlock it to remove it.";
    PopupNotifyWnd(L"Batch task is running", 0, nullptr, nullptr);
    g_now += 300;
    CPoint place(900, 60);
    PopupNotifyWndQueued(locked.c_str(), 0, nullptr, &place);
    PopupNotifyWndQueued(L"Cannot open the layout.", 0, nullptr, nullptr);
    PopupNotifyWndQueued(locked.c_str(), 0, nullptr, &place);
    PopupNotifyWndQueued(L"Batch task finished", 0, nullptr, nullptr);
    EXPECT_EQ(OpenNotes().size(), 1u) << "not within the second";
    PumpFor(200);
    EXPECT_EQ(OpenNotes().size(), 1u) << "the notes' clock has not moved";
    const struct {
        const wchar_t* text;
        size_t open;
    } turns[] = {{L"The layer is locked: unlock it to remove it.", 2}, {L"Cannot open the layout.", 3}, {L"Batch task finished", 4}};
    g_now += 700;
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::string(turn.text, turn.text + wcslen(turn.text)));
        ASSERT_TRUE(PumpUntil([&] { return OpenNotes().size() == turn.open; }, 3000));
        EXPECT_NE(nullptr, OpenNote(turn.text));
        PumpFor(300);
        EXPECT_EQ(OpenNotes().size(), turn.open) << "the next waits for its second";
        g_now += 1000;
    }
    CRect rect;
    ::GetWindowRect(OpenNote(locked), &rect);
    EXPECT_EQ(rect.TopLeft(), place) << "where it was to be shown";
    PumpFor(1300);
    EXPECT_EQ(OpenNotes().size(), 4u) << "the same refusal is shown once";

    // Once the second has passed and none waits a queued note shows at once; a plain note in
    // its second is still dropped.
    g_now += 1000;
    PopupNotifyWndQueued(L"at once", 0, nullptr, nullptr);
    PopupNotifyWnd(L"dropped", 0, nullptr, nullptr);
    EXPECT_EQ(OpenNotes().size(), 5u);
}

// A note about a state that has ended is forgotten while it waits; the others still show.
TEST_F(PopupNotifyTest, ClosingATextForgetsOnlyTheWaitingNotesThatSayIt)
{
    PopupNotifyWnd(L"first", 0, nullptr, nullptr);
    PopupNotifyWndQueued(L"Batch task is running", 0, nullptr, nullptr);
    PopupNotifyWndQueued(L"Batch task finished", 0, nullptr, nullptr);
    ClosePopupWnd(L"Batch task is running");
    g_now += 1000;
    ASSERT_TRUE(PumpUntil([] { return OpenNotes().size() == 2; }, 3000));
    EXPECT_NE(nullptr, OpenNote(L"Batch task finished"));
    g_now += 1000;
    PumpFor(1300);
    EXPECT_EQ(OpenNotes().size(), 2u);
}

TEST_F(PopupNotifyTest, CloseAllForgetsAWaitingNote)
{
    PopupNotifyWnd(L"Batch task is running", 0, nullptr, nullptr);
    PopupNotifyWndQueued(L"Batch task finished", 0, nullptr, nullptr);
    CloseAllPopupWnd();
    g_now += 1000;
    PumpFor(1300);
    EXPECT_TRUE(OpenNotes().empty());
}

TEST_F(PopupNotifyTest, ANoteClosesAfterItsSecondsAndLeavesTheList)
{
    PopupNotifyWnd(L"Please select the area you want to crop", 2, nullptr, nullptr);
    ASSERT_EQ(OpenNotes().size(), 1u);
    g_now += 1900;
    PumpFor(300);
    EXPECT_EQ(OpenNotes().size(), 1u) << "still within its two seconds";
    g_now += 100;
    EXPECT_TRUE(PumpUntil([] { return OpenNotes().empty(); }, 2000));
    CloseAllPopupWnd();   // the closed note is no longer listed: nothing left to destroy twice
}

TEST_F(PopupNotifyTest, CloseAllDestroysEveryOpenNote)
{
    for (int i = 0; i < 3; ++i) {
        PopupNotifyWnd(L"note", 0, nullptr, nullptr);
        g_now += 1000;
    }
    ASSERT_EQ(OpenNotes().size(), 3u);
    CloseAllPopupWnd();
    EXPECT_TRUE(OpenNotes().empty());
    CloseAllPopupWnd();
}

} // namespace
