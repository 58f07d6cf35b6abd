// The message box, the text input and the resize dialog through their front doors, driven from
// inside their modal loops.
#include "DialogIds.h"
#include "DialogsTest.h"
#include "DlgEditorResize.h"
#include "DlgInput.h"
#include "DlgMsg.h"

namespace {

int WindowHeight(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// True only when the control exists and it and its parents are visible; an id with no control
// gives a null handle, and IsWindowVisible returns FALSE for it.
bool Shown(HWND dialog, int id)
{
    return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE;
}

TEST(MyMessageBox, ButtonsByKindAndTheirResults)
{
    // Each row gives the box kind, the button to click and what MyMessageBox must return.
    // yesNoShown true means Yes and No are visible and OK hidden; false means the reverse.
    const struct {
        UINT kind;
        int press;
        int expected;
        bool yesNoShown;
    } cases[] = {{MB_YESNO, IDYES, IDYES, true}, {MB_YESNO, IDNO, IDNO, true}, {MB_OK, IDOK, IDOK, false}};
    for (const auto& c : cases) {
        bool yesShown = false, noShown = false, okShown = false;
        // The action is queued before the call because MyMessageBox does not return until a button
        // closes it. Visibility is read inside the modal loop, before the click ends it.
        ActOnDialog([&](HWND dialog) {
            yesShown = Shown(dialog, IDYES);
            noShown = Shown(dialog, IDNO);
            okShown = Shown(dialog, IDOK);
            Click(dialog, c.press);
        });
        EXPECT_EQ(MyMessageBox(L"Delete?", c.kind), c.expected) << "kind " << c.kind;
        EXPECT_EQ(yesShown, c.yesNoShown);
        EXPECT_EQ(noShown, c.yesNoShown);
        EXPECT_EQ(okShown, !c.yesNoShown);
    }
}

TEST(MyMessageBox, CheckBoxShownOnlyWithAFlagAndStoredWhateverTheButton)
{
    int withCheck = 0, withoutCheck = 0;
    bool checkShown = true;
    // This first run passes no flag pointer, so its height is the baseline without the check box.
    ActOnDialog([&](HWND dialog) {
        withoutCheck = WindowHeight(dialog);
        checkShown = Shown(dialog, IDC_KQ_APPLY_ALL);
        Click(dialog, IDOK);
    });
    MyMessageBox(L"Saved.", MB_OK);
    EXPECT_FALSE(checkShown);

    bool all = false;
    // This run passes &all and checks the box but presses No. That shows the flag is written back
    // even when the button is not OK.
    ActOnDialog([&](HWND dialog) {
        withCheck = WindowHeight(dialog);
        checkShown = Shown(dialog, IDC_KQ_APPLY_ALL);
        ::CheckDlgButton(dialog, IDC_KQ_APPLY_ALL, BST_CHECKED);
        Click(dialog, IDNO);
    });
    EXPECT_EQ(MyMessageBox(L"Replace?", MB_YESNO, 1, L"Caption", &all), IDNO);
    EXPECT_TRUE(checkShown);
    EXPECT_TRUE(all);
    // The check box row adds exactly 30 pixels to the outer window height.
    EXPECT_EQ(withCheck - withoutCheck, 30);
}

TEST(GetInputText, OkCopiesTheTextCancelLeavesIt)
{
    // Both passes type new text and check the box. Only OK may copy "Harbour" and set the flag;
    // Cancel must leave "Lakeside" and false as they were.
    for (const int button : {IDOK, IDCANCEL}) {
        wchar_t text[MAX_PATH] = L"Lakeside";
        bool all = false;
        std::wstring shown;
        ActOnDialog([&](HWND dialog) {
            shown = ItemText(dialog, IDC_KQ_INPUT_TEXT);
            Type(dialog, IDC_KQ_INPUT_TEXT, L"Harbour");
            ::CheckDlgButton(dialog, IDC_KQ_APPLY_ALL, BST_CHECKED);
            Click(dialog, button);
        });
        const bool ok = GetInputText(text, L"Name", L"Rename", &all);
        // The edit box opens holding the buffer's current contents.
        EXPECT_EQ(shown, L"Lakeside");
        EXPECT_EQ(ok, button == IDOK);
        EXPECT_STREQ(text, button == IDOK ? L"Harbour" : L"Lakeside");
        EXPECT_EQ(all, button == IDOK);
    }
}

TEST(GetInputText, CheckBoxHiddenAndWindowShorterWithoutAFlag)
{
    int heights[2] = {};
    bool checkShown[2] = {};
    // Both start true and are and-ed for each button, so one badly placed button makes the result
    // false.
    bool buttonsWhole[2] = {true, true};
    for (int i = 0; i < 2; ++i) {
        wchar_t text[MAX_PATH] = L"";
        bool all = false;
        ActOnDialog([&](HWND dialog) {
            heights[i] = WindowHeight(dialog);
            checkShown[i] = Shown(dialog, IDC_KQ_APPLY_ALL);
            // The buttons stay whole in the window, below the text box.
            RECT client = {}, edit = {};
            ::GetClientRect(dialog, &client);
            ::GetWindowRect(::GetDlgItem(dialog, IDC_KQ_INPUT_TEXT), &edit);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit), 2);
            // Rectangles are mapped from screen to dialog client coordinates. A button is whole
            // when its top is at or below the edit's bottom and its bottom is inside the client
            // area. For example, a button from 60 to 83, under an edit ending at 50, in a client
            // area 90 high, passes.
            for (int id : {IDOK, IDCANCEL}) {
                RECT button = {};
                ::GetWindowRect(::GetDlgItem(dialog, id), &button);
                ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
                buttonsWhole[i] = buttonsWhole[i] && button.top >= edit.bottom && button.bottom <= client.bottom;
            }
            Click(dialog, IDCANCEL);
        });
        // Pass 0 gives no flag pointer and a null caption; pass 1 gives a flag pointer. The window
        // must grow only in pass 1.
        GetInputText(text, L"Name", nullptr, i == 0 ? nullptr : &all);
    }
    EXPECT_FALSE(checkShown[0]);
    EXPECT_TRUE(checkShown[1]);
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_TRUE(buttonsWhole[0]) << "without the check box";
    EXPECT_TRUE(buttonsWhole[1]) << "with the check box";
}

TEST(GetInputText, TextBoundedByTheBuffer)
{
    // The form without a size takes the MAX_PATH buffers its callers pass.
    LRESULT limit = 0;
    wchar_t path[MAX_PATH] = L"";
    ActOnDialog([&](HWND dialog) {
        limit = ::SendDlgItemMessageW(dialog, IDC_KQ_INPUT_TEXT, EM_GETLIMITTEXT, 0, 0);
        Click(dialog, IDCANCEL);
    });
    GetInputText(path, L"Name");
    // MAX_PATH is 260, so 259 characters plus the terminator exactly fill the caller's buffer.
    EXPECT_EQ(limit, MAX_PATH - 1);

    // The sized form never writes past its capacity, even when the text was set around the limit.
    wchar_t small[8] = {L'x', L'x', L'x', L'x', L'x', L'x', L'x', L'x'};
    // The buffer starts as an empty string, while elements 1 to 7 still hold 'x'.
    small[0] = 0;
    const wchar_t guard = L'#';
    // There are nine elements: the eight the dialog may use, and a guard at index 8 that it must
    // never touch.
    wchar_t buffer[9];
    wmemcpy(buffer, small, 8);
    buffer[8] = guard;
    ActOnDialog([&](HWND dialog) {
        ::SetDlgItemTextW(dialog, IDC_KQ_INPUT_TEXT, L"A much longer name");
        Click(dialog, IDOK);
    });
    // An 18-character name in a capacity of 8 must come back as 7 characters plus the terminator,
    // leaving the guard '#' in place.
    EXPECT_TRUE(GetInputText(buffer, 8, L"Name"));
    EXPECT_EQ(wcslen(buffer), 7u);
    EXPECT_EQ(buffer[8], guard);
}

// The resize dialog on a 3000 x 2000 picture at 72 pixels/inch: what steps show, then OK.
struct ResizeRun {
    // These steps run inside the dialog before Run presses its button.
    std::function<void(HWND)> steps;
    int option = 0;
    int width = 3000, height = 2000, resolution = 72;
    // The value stays -1 until Run stores the return value; the tests expect 1 for OK and 0 for
    // Cancel.
    int result = -1;
    void Run(int press = IDOK)
    {
        ActOnDialog([this, press](HWND dialog) {
            steps(dialog);
            Click(dialog, press);
        });
        // Width, height and resolution go in by pointer, so the checks after Run read what the
        // dialog left in them.
        result = ShowDlgResize(&width, &height, &resolution, option);
        EXPECT_TRUE(DialogActDone());
    }
};

TEST(ShowDlgResize, UnitChangesRoundTrip)
{
    std::wstring inches[2], pixels[2];
    ResizeRun run;
    run.steps = [&](HWND dialog) {
        // Unit index 2 shows inches: 3000/72 = 41.666 becomes "41.67", and 2000/72 = 27.777
        // becomes "27.78". Switching back to index 0, pixels, must show 3000 and 2000 exactly.
        Choose(dialog, IDC_KQ_UNIT, 2);
        inches[0] = ItemText(dialog, IDC_KQ_WIDTH);
        inches[1] = ItemText(dialog, IDC_KQ_HEIGHT);
        Choose(dialog, IDC_KQ_UNIT, 0);
        pixels[0] = ItemText(dialog, IDC_KQ_WIDTH);
        pixels[1] = ItemText(dialog, IDC_KQ_HEIGHT);
    };
    run.Run();
    EXPECT_EQ(inches[0], L"41.67");
    EXPECT_EQ(inches[1], L"27.78");
    EXPECT_EQ(pixels[0], L"3000");
    EXPECT_EQ(pixels[1], L"2000");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.width, 3000);
    EXPECT_EQ(run.height, 2000);
}

TEST(ShowDlgResize, KeepsAspectAndNeverFallsToZero)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* width;
        const wchar_t* height;
    } cases[] = {{L"300", L"300", L"200"}, {L"", L"1", L"1"}, {L"0", L"1", L"1"}};
    for (const auto& c : cases) {
        std::wstring width, height;
        ResizeRun run;
        run.steps = [&](HWND dialog) {
            // With the 3:2 aspect, typing 300 gives a height of 300*2000/3000 = 200. Empty and "0"
            // are raised to a width of 1, and the height, 0.67 by the ratio, is kept at 1 rather
            // than 0.
            Type(dialog, IDC_KQ_WIDTH, c.typed);
            width = ItemText(dialog, IDC_KQ_WIDTH);
            height = ItemText(dialog, IDC_KQ_HEIGHT);
        };
        run.Run();
        EXPECT_EQ(width, c.width) << "typed " << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(height, c.height) << "typed " << testing::PrintToString(std::wstring(c.typed));
    }
}

TEST(ShowDlgResize, ReadBackInEachUnit)
{
    const struct {
        int unit, resolutionUnit;
        int width, height, resolution;
    } cases[] = {
        {0, 0, 3000, 2000, 72},
        {2, 0, 3000, 2000, 72},   // 41.67 x 27.78 inches
        {1, 0, 2999, 2000, 72},   // 105.83 x 70.56 cm
        {2, 1, 3000, 2000, 72},   // 28.35 pixels/cm: 72.009 per inch
    };
    // Unit 1 is centimetres. 105.83 cm is 105.83/2.54*72 = 2999.9 pixels and comes back as 2999,
    // so reading back drops the fraction. The 41.67 inches give 3000.24, which comes back as 3000.
    for (const auto& c : cases) {
        ResizeRun run;
        run.steps = [&](HWND dialog) {
            Choose(dialog, IDC_KQ_UNIT, c.unit);
            Choose(dialog, IDC_KQ_RES_UNIT, c.resolutionUnit);
        };
        run.Run();
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.width, c.width) << "unit " << c.unit << "/" << c.resolutionUnit;
        EXPECT_EQ(run.height, c.height) << "unit " << c.unit << "/" << c.resolutionUnit;
        EXPECT_EQ(run.resolution, c.resolution) << "unit " << c.unit << "/" << c.resolutionUnit;
    }
    // Cancel returns 0 and leaves the width at its input value, even though 10 was typed.
    ResizeRun cancelled;
    cancelled.steps = [](HWND dialog) { Type(dialog, IDC_KQ_WIDTH, L"10"); };
    cancelled.Run(IDCANCEL);
    EXPECT_EQ(cancelled.result, 0);
    EXPECT_EQ(cancelled.width, 3000);
}

TEST(ShowDlgResize, PixelsOnlyHidesTheResolutionRow)
{
    // Option 1 hides the unit combo and every control of the resolution row; option 0 shows all
    // five.
    for (const int option : {0, 1}) {
        bool shown[5] = {};
        ResizeRun run;
        run.option = option;
        run.steps = [&](HWND dialog) {
            int i = 0;
            for (int id : {IDC_KQ_UNIT, IDC_KQ_RESOLUTION, IDC_KQ_RES_SPIN, IDC_KQ_RES_UNIT, IDC_KQ_RESOLUTION_LABEL})
                shown[i++] = Shown(dialog, id);
        };
        run.Run();
        for (bool s : shown)
            EXPECT_EQ(s, option == 0) << "option " << option;
    }
}

} // namespace
