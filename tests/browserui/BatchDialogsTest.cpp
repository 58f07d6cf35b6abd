// The batch dialogs and the batch panel in real windows, driven through their controls from
// inside their modal loops, on a profile kept in memory.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include "BatchDialogIds.h"
#include "BatchRenameMethod.h"
#include "BatchTilePanel.h"
#include "DlgBatchColor.h"
#include "DlgBatchConvert.h"
#include "DlgBatchRename.h"
#include "DlgBatchReport.h"
#include "DlgConditionSelect.h"
#include "DlgBatchRotate.h"
#include "DlgBatchWatermark.h"
#include "DlgOptimize.h"
#include "DlgOptimizeReport.h"
#include "DlgOrganize.h"
#include "FileDialogDriver.h"
#include "KQTextPropIds.h"
#include "KQTextPropSheet.h"
#include "LumivoShowsApp.h"
#include "QueuedBoxAnswers.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::TempFolder;

// Gives the application class its test harness under the name L"LumivoShowsBatchTests"; the
// dialogs below run inside this application.
class CBatchDialogsTestApp : public CWindowTestApp<CLumivoShowsApp> {
public:
    CBatchDialogsTestApp() : CWindowTestApp(L"LumivoShowsBatchTests") {}
};
// The program's single application object, built as a global before any test runs.
CBatchDialogsTestApp theApp;

// A profile held in two maps keyed "section/name", so a test can seed values before a dialog opens
// and read back what the dialog wrote, with nothing touching the disk. A key never written gives
// the caller's fallback.
class MemoryProfile : public ProfileStore {
public:
    // Written and read directly by the tests, under keys built the way Key builds them, for
    // example L"BatchConvert/Quality".
    std::map<std::wstring, int> ints;
    std::map<std::wstring, std::wstring> strings;
    // Uses find rather than operator[], so reading a missing key adds nothing to the map and later
    // checks still see it as missing.
    int GetInt(const wchar_t* section, const wchar_t* name, int fallback) override
    {
        auto found = ints.find(Key(section, name));
        return found == ints.end() ? fallback : found->second;
    }
    void WriteInt(const wchar_t* section, const wchar_t* name, int value) override { ints[Key(section, name)] = value; }
    // A missing key turns the fallback pointer into a new wstring.
    std::wstring GetString(const wchar_t* section, const wchar_t* name, const wchar_t* fallback) override
    {
        auto found = strings.find(Key(section, name));
        return found == strings.end() ? fallback : found->second;
    }
    // Overwrites any earlier value under the same key.
    void WriteString(const wchar_t* section, const wchar_t* name, const wchar_t* value) override
    {
        strings[Key(section, name)] = value;
    }
    // No escaping is applied: Key(L"BatchConvert", L"MaxWidth") gives exactly
    // L"BatchConvert/MaxWidth", which is why the tests can write such keys by hand.
    static std::wstring Key(const wchar_t* section, const wchar_t* name) { return std::wstring(section) + L"/" + name; }
};

// The engine's host is not asked anything by the dialogs.
class IdleHost : public BatchHost {
public:
    // Every query gives an empty answer: no selection and a default hover item.
    std::vector<BatchListItem> GetSelectedItems() override { return {}; }
    BatchListItem GetHoverItem() override { return {}; }
    // Matches any file name.
    std::wstring GetPictureFilter() override { return L"*.*"; }
    // Every notice and post from the engine is dropped, so a run started through this host reports
    // nothing.
    void ShowBatchRunningNote() override {}
    void PostProgress(int) override {}
    void PostNote(const std::wstring&) override {}
    void PostFolderReload(int, const std::wstring&) override {}
    void PostItemDone(const BatchItemDone&) override {}
    void PostSummary(const BatchSummary&) override {}
};

// Runs act on the first shown dialog of this thread other than except, from inside its modal
// loop (a thread timer looks for it).
std::function<void(HWND)> g_act;
// Set by ActOnDialog; the window FindDialog skips, so a box opened over a dialog is found instead
// of the dialog beneath it.
HWND g_except = nullptr;
// The thread timer's id, or zero when no search is pending; ActOnDialog and PressExpectingMessage
// check it before killing.
UINT_PTR g_timer = 0;

// EnumThreadWindows callback that writes the first match into the HWND that param points at. It
// matches only windows of class "#32770", the standard dialog class that message boxes share, and
// only those that are visible and enabled. A dialog disabled under its own modal box is therefore
// passed over.
BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    // Sixteen characters holds "#32770" with room to spare; a longer class name is cut short and
    // can never compare equal.
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (window != g_except && wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        *reinterpret_cast<HWND*>(param) = window;
        // Returning FALSE ends the enumeration, so the first matching window wins.
        return FALSE;
    }
    return TRUE;
}

// Thread timer callback fired every 30 ms. Thread timers are dispatched by whatever message loop
// the thread is in, so it runs inside DoModal's modal loop. While no dialog is found, or no action
// is set, it returns and tries again on the next tick.
void CALLBACK LookForDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
    if (!found || !g_act)
        return;
    ::KillTimer(nullptr, g_timer);
    // Cleared so later code sees that no search is pending.
    g_timer = 0;
    // The action is moved out and the global cleared before it runs. An action that arms another
    // search, as PressExpectingMessage does, then installs its own without losing it. A tick that
    // arrives while the action pumps messages finds no action and returns.
    std::function<void(HWND)> act = std::move(g_act);
    g_act = nullptr;
    act(found);
}

// Arms a one-shot search: the next matching dialog gets act, once, from inside its own loop. It
// must be armed before DoModal or a Click that opens a dialog, because those calls do not return
// until the dialog closes. A search still pending is replaced.
void ActOnDialog(std::function<void(HWND)> act, HWND except = nullptr)
{
    // Only one search is kept at a time: the old timer is stopped so two timers never share the
    // single g_act.
    if (g_timer)
        ::KillTimer(nullptr, g_timer);
    g_act = std::move(act);
    g_except = except;
    // With no window given, SetTimer picks the id and returns it; the id is kept so the timer can
    // be killed.
    g_timer = ::SetTimer(nullptr, 0, 30, LookForDialog);
}

// With id 0 it reads the window's own text; otherwise it reads the child with that id. A missing
// child gives an empty string, and text past 1023 characters is cut.
std::wstring Text(HWND window, int id = 0)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(id ? ::GetDlgItem(window, id) : window, text, 1024);
    return text;
}

// Sends only the BN_CLICKED notification that a click would send the dialog. The button itself is
// not pressed, so a check box or radio button keeps its check state unless the handler changes it.
void Click(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dialog, id)));
}

// CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE is sent afterwards to run the
// dialog's handler as a user's choice would.
void Choose(HWND dialog, int id, int index)
{
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(::GetDlgItem(dialog, id)));
}

// Setting an edit control's text makes it send EN_CHANGE to the dialog, so handlers tied to typing
// run straight away.
void Type(HWND dialog, int id, const wchar_t* text)
{
    ::SetDlgItemTextW(dialog, id, text);
}

// TBM_SETPOS with TRUE only moves and redraws the thumb. The WM_HSCROLL carrying TB_ENDTRACK then
// tells the dialog that a drag ended, which runs its slider handler. This assumes a horizontal
// slider.
void Slide(HWND dialog, int id, int position)
{
    const HWND slider = ::GetDlgItem(dialog, id);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(slider));
}

// The slider's current step, read straight from the control.
int SliderPos(HWND dialog, int id)
{
    return int(::SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

// BST_INDETERMINATE reads as unchecked.
bool Checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A control that is missing reads as disabled.
bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

// Presses the button and answers the message box it opens; the box's text, empty when none came.
std::wstring PressExpectingMessage(HWND dialog, int id)
{
    // Filled by the action once the box shows; while it stays empty, PumpUntil keeps waiting.
    std::wstring said;
    // Passing dialog as except keeps the search from finding the dialog itself, which is still
    // visible and enabled while its own handler runs, until the box takes over.
    ActOnDialog(
        [&said](HWND box) {
            // 0xFFFF is the id of the text control in a standard message box.
            said = Text(box, 0xFFFF);
            // The box is closed by a posted IDOK, not a sent one, so it closes from its own loop
            // after this action has returned.
            if (said.empty()) {
                // The skinned box keeps its text elsewhere: read every static.
                for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                    said += Text(child);
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        },
        dialog);
    // A handler that opens a modal box does not return until the box closes; by then the timer has
    // fired inside the box's loop and filled said.
    Click(dialog, id);
    // Returns at once when the box came during Click; otherwise it waits in case the box opens
    // later.
    PumpUntil([&said] { return !said.empty(); });
    // No box came: the timer is still armed, so it is stopped and the action dropped, or it would
    // fire on whatever dialog next appears.
    if (g_timer) {
        ::KillTimer(nullptr, g_timer);
        g_timer = 0;
        g_act = nullptr;
    }
    // Empty when the button opened no box.
    return said;
}

// A file from the samples kept under the build's Data\Sample folder.
std::wstring SamplePicture(const wchar_t* name)
{
    return testsupport::BinDir() + L"\\Data\\Sample\\" + name;
}

// Each test gets a fresh host, engine, in-memory profile and temporary folder, so settings never
// carry from one test to the next.
class BatchDialogsTest : public testing::Test {
protected:
    // Members are built in the order they are declared: host comes before engine, so the engine is
    // handed a host that is already constructed.
    BatchDialogsTest() : engine(host) {}
    IdleHost host;
    CBatchEngine engine;
    MemoryProfile profile;
    TempFolder temp;
};

TEST_F(BatchDialogsTest, ConvertPlacesItsSlidersOnTheStepsAndWritesTheEngineAndProfile)
{
    // Profile values paired with the steps the two sliders are expected to show for them.
    struct Row {
        int maxWidth, maxHeight, quality;
        int resolutionPos, qualityPos;
    } const rows[] = {{1500, 1000, 80, 4, 5}, {800, 5000, 0, 6, 0}, {640, 640, 95, 0, 7}, {9000, 10, 100, 6, 7}};
    // Each row opens a fresh dialog that reads the profile the row has just seeded, for example
    // 1500 x 1000 at quality 80 expecting resolution step 4 and quality step 5.
    for (const Row& row : rows) {
        profile.ints[L"BatchConvert/MaxWidth"] = row.maxWidth;
        profile.ints[L"BatchConvert/MaxHeight"] = row.maxHeight;
        profile.ints[L"BatchConvert/Quality"] = row.quality;
        CDlgBatchConvert dialog(engine, temp.Root(), profile);
        int resolution = -1, quality = -1;
        // Armed before DoModal, because DoModal blocks until the action's Cancel closes the
        // dialog.
        ActOnDialog([&](HWND w) {
            resolution = SliderPos(w, IDC_BO_RES_SLIDER);
            quality = SliderPos(w, IDC_BO_QUALITY_SLIDER);
            Click(w, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(row.resolutionPos, resolution) << row.maxWidth << "x" << row.maxHeight;
        EXPECT_EQ(row.qualityPos, quality) << row.quality;
    }

    // The sliders write their steps; OK makes the folder and stores what it took.
    const std::wstring out = temp.At(L"out\\deeper");
    // Opens on the profile left by the last row, 9000 x 10 at quality 100.
    CDlgBatchConvert dialog(engine, temp.Root(), profile);
    std::wstring folderShown, width, qualityText;
    ActOnDialog([&](HWND w) {
        folderShown = Text(w, IDC_BO_FOLDER);
        // Step 2 writes 1024 into the width box. Quality step 0 shows "Automatic" and stores
        // quality 0.
        Slide(w, IDC_BO_RES_SLIDER, 2);
        Slide(w, IDC_BO_QUALITY_SLIDER, 0);
        width = Text(w, IDC_BO_WIDTH);
        qualityText = Text(w, IDC_BO_QUALITY_VALUE);
        Choose(w, IDC_BO_TYPE, 1);
        // Only the notification is sent; what follows shows the output then goes to the typed
        // folder rather than over the originals.
        Click(w, IDC_BO_TO_FOLDER);
        Type(w, IDC_BO_FOLDER, out.c_str());
        Click(w, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The folder read before anything was typed: the root with Lumivo_Convert added.
    EXPECT_EQ(temp.Root() + L"\\Lumivo_Convert", folderShown);
    EXPECT_EQ(L"1024", width);
    EXPECT_EQ(L"Automatic", qualityText);
    // OK made the whole path, including the inner "deeper" folder that did not yet exist.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.c_str()));
    EXPECT_EQ(out, engine.m_outputFolder);
    EXPECT_EQ(1024, engine.m_maxWidth);
    EXPECT_EQ(0, engine.m_quality);
    EXPECT_EQ(1, engine.m_outputType);
    EXPECT_EQ(0, engine.m_overwriteOriginal);
    EXPECT_FALSE(engine.m_testOnly);
    // The resolution step wrote its value to the height as well as the width.
    EXPECT_EQ(1024, profile.ints[L"BatchConvert/MaxHeight"]);
    EXPECT_EQ(0, profile.ints[L"BatchConvert/Quality"]);
    EXPECT_EQ(1, profile.ints[L"BatchConvert/FileType"]);

    // Read back by the next dialog.
    CDlgBatchConvert again(engine, temp.Root(), profile);
    // The combo's selection; -1 would mean nothing was selected.
    int type = -1;
    ActOnDialog([&](HWND w) {
        type = int(::SendDlgItemMessageW(w, IDC_BO_TYPE, CB_GETCURSEL, 0, 0));
        width = Text(w, IDC_BO_WIDTH);
        Click(w, IDCANCEL);
    });
    again.DoModal();
    EXPECT_EQ(1, type);
    EXPECT_EQ(L"1024", width);
}

// What is typed into the boxes moves the sliders to the first step that holds it, and the
// labels show it; the slider writes its step back into the boxes.
TEST_F(BatchDialogsTest, ConvertSlidersAndLabelsFollowTypedValues)
{
    // Values typed into the three boxes, with the steps and labels expected for them.
    struct Row {
        const wchar_t *width, *height, *quality;
        int resolutionPos, qualityPos;
        const wchar_t *resolutionLabel, *qualityLabel;
    } const rows[] = {
        {L"1000", L"1500", L"55", 4, 3, L"1500", L"55"},
        {L"3000", L"20", L"100", 6, 7, L"3000", L"100"},
        {L"640", L"", L"0", 0, 0, L"640", L"Automatic"},
        {L"1", L"1", L"41", 0, 2, L"1", L"41"},
    };
    // Rows show that the resolution label takes the larger side. Width 1000 with height 1500 gives
    // label 1500 at step 4; width 3000 with height 20 gives 3000 at step 6; an empty height leaves
    // 640.
    for (const Row& row : rows) {
        // Narrows each wide character to a char, which holds for the digits used here.
        SCOPED_TRACE(testing::Message() << std::string(row.width, row.width + wcslen(row.width)));
        CDlgBatchConvert dialog(engine, temp.Root(), profile);
        int resolution = -1, quality = -1, slid = -1;
        std::wstring resolutionLabel, qualityLabel, widthAfterSlide, labelAfterSlide;
        ActOnDialog([&](HWND w) {
            // The limit option is clicked first, before the width and height boxes are typed into.
            Click(w, IDC_BO_LIMIT);
            Type(w, IDC_BO_WIDTH, row.width);
            Type(w, IDC_BO_HEIGHT, row.height);
            Type(w, IDC_BO_QUALITY, row.quality);
            resolution = SliderPos(w, IDC_BO_RES_SLIDER);
            quality = SliderPos(w, IDC_BO_QUALITY_SLIDER);
            resolutionLabel = Text(w, IDC_BO_RES_LABEL);
            qualityLabel = Text(w, IDC_BO_QUALITY_VALUE);
            // After the typed values, step 1 is expected to write 800 back into the height box and
            // its label, whatever was typed.
            Slide(w, IDC_BO_RES_SLIDER, 1);
            slid = SliderPos(w, IDC_BO_RES_SLIDER);
            widthAfterSlide = Text(w, IDC_BO_HEIGHT);
            labelAfterSlide = Text(w, IDC_BO_RES_LABEL);
            Click(w, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(row.resolutionPos, resolution);
        EXPECT_EQ(row.qualityPos, quality);
        EXPECT_EQ(row.resolutionLabel, resolutionLabel);
        EXPECT_EQ(row.qualityLabel, qualityLabel);
        EXPECT_EQ(1, slid);
        EXPECT_EQ(L"800", widthAfterSlide);
        EXPECT_EQ(L"800", labelAfterSlide);
    }

    // Quality is offered for the types written with one: JPG and WebP, not PNG, BMP, GIF.
    CDlgBatchConvert dialog(engine, temp.Root(), profile);
    // One entry per type index 0 to 4, true where the quality box is enabled.
    std::vector<bool> offered;
    ActOnDialog([&](HWND w) {
        for (int type = 0; type < 5; ++type) {
            Choose(w, IDC_BO_TYPE, type);
            // Each of the four quality controls must be enabled exactly when the quality box is,
            // so none of them is left on for a type that has no quality.
            for (int id : {IDC_BO_QUALITY_LABEL, IDC_BO_QUALITY_SLIDER, IDC_BO_QUALITY_VALUE, IDC_BO_QUALITY})
                EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(w, IDC_BO_QUALITY)), ::IsWindowEnabled(::GetDlgItem(w, id)))
                    << type << " " << id;
            offered.push_back(::IsWindowEnabled(::GetDlgItem(w, IDC_BO_QUALITY)) != FALSE);
        }
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false}), offered);
}

// Each row needs its own message, and the dialog must stay open after the box is answered.
TEST_F(BatchDialogsTest, ConvertRefusesAZeroSizeAReadOnlyFolderAndAFolderItCannotMake)
{
    // A read-only folder for the "Folder is readonly" row.
    const std::wstring readOnly = temp.At(L"locked");
    ASSERT_TRUE(CreateDirectoryW(readOnly.c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // A plain file, so that a folder below it, "file\below", cannot be made.
    ASSERT_TRUE(TempFolder::Put(temp.At(L"file"), "x"));
    struct Row {
        const wchar_t* width;
        std::wstring folder;
        const wchar_t* said;
    } const rows[] = {
        {L"0", temp.At(L"a"), L"Invalid Value"},
        {L"", temp.At(L"a"), L"Invalid Value"},
        {L"800", readOnly, L"Folder is readonly"},
        {L"800", temp.At(L"file\\below"), L"Fail to create folder"},
    };
    // Wine keeps no read-only mark on folders; there that row has nothing to show.
    const bool marksFolders = (GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
    // Width 0 and an empty width both count as invalid values.
    for (const Row& row : rows) {
        if (row.folder == readOnly && !marksFolders)
            continue;
        // A fresh dialog each row, so one refusal does not carry into the next.
        CDlgBatchConvert dialog(engine, temp.Root(), profile);
        std::wstring said;
        // OK clears the test flag only when it closes the dialog.
        engine.m_testOnly = true;
        // Reads back the test flag, which stays true only while OK did not close the dialog.
        bool stayed = false;
        ActOnDialog([&](HWND w) {
            Click(w, IDC_BO_TO_FOLDER);
            Type(w, IDC_BO_WIDTH, row.width);
            Type(w, IDC_BO_FOLDER, row.folder.c_str());
            // Runs inside the dialog's loop. The box opens over the dialog and is answered, and
            // the dialog stays open afterwards.
            said = PressExpectingMessage(w, IDOK);
            stayed = engine.m_testOnly;
            // The dialog survived the refusal, so Cancel is what closes it.
            Click(w, IDCANCEL);
        });
        // Ending with Cancel rather than OK also shows that the refusal never closed the dialog.
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << row.said;
        EXPECT_NE(std::wstring::npos, said.find(row.said)) << row.said << ": " << testing::PrintToString(said);
        EXPECT_TRUE(stayed) << row.said;
    }
    // Clears the read-only mark.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Rows give, for each scheme index, the quality, limit and width its choice puts in the boxes.
TEST_F(BatchDialogsTest, OptimizeSchemesAndTheTestButton)
{
    struct Row {
        int scheme;
        const wchar_t* quality;
        bool limit;
        const wchar_t* width;
    } const rows[] = {{0, L"0", false, L"1920"}, {1, L"100", false, L"1920"}, {2, L"0", true, L"1200"}, {3, L"0", true, L"1920"}};
    // Seeded as on, yet each scheme is expected to show the option unchecked.
    profile.ints[L"BatchOptimize/RemoveEXIF"] = 1;
    for (const Row& row : rows) {
        CDlgOptimize dialog(engine, temp.Root(), profile);
        std::wstring quality, width;
        // Set to the opposite of what is expected, so a value the action never read fails the
        // check.
        bool limit = !row.limit, exif = true;
        ActOnDialog([&](HWND w) {
            Choose(w, IDC_BO_SCHEME, row.scheme);
            quality = Text(w, IDC_BO_QUALITY);
            width = Text(w, IDC_BO_WIDTH);
            limit = Checked(w, IDC_BO_LIMIT);
            exif = Checked(w, IDC_BO_REMOVE_EXIF);
            Click(w, IDCANCEL);
        });
        // The result is not checked; only what the action read matters here.
        dialog.DoModal();
        EXPECT_EQ(row.quality, quality) << row.scheme;
        EXPECT_EQ(row.limit, limit) << row.scheme;
        EXPECT_EQ(row.width, width) << row.scheme;
        EXPECT_FALSE(exif) << row.scheme;
    }

    // Test closes with OK in test mode and makes no folder.
    const std::wstring out = temp.At(L"never");
    // Test is pressed with a folder that does not exist yet.
    CDlgOptimize dialog(engine, temp.Root(), profile);
    ActOnDialog([&](HWND w) {
        Click(w, IDC_BO_TO_FOLDER);
        Type(w, IDC_BO_FOLDER, out.c_str());
        Click(w, IDC_BO_TEST);
    });
    // Test ends the dialog with IDOK and sets m_testOnly, yet the folder is not made.
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(engine.m_testOnly);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.c_str()));
}

// OK here closes the dialog even though the output folder is the very folder shown.
TEST_F(BatchDialogsTest, AnOutputFolderGivenStaysForTheNextRunInThatFolder)
{
    // The folder shown itself, typed into Optimize: OK closes the dialog and the question "will
    // modify your files" follows; answered No, the run is called off. Opened again, the dialog
    // keeps what was typed; Convert, and Optimize in another folder, start from their own.
    const std::wstring typed = temp.Root();
    {
        // The typed folder is the dialog's own folder, temp.Root().
        CDlgOptimize dialog(engine, temp.Root(), profile);
        ActOnDialog([&](HWND w) {
            Click(w, IDC_BO_TO_FOLDER);
            Type(w, IDC_BO_FOLDER, typed.c_str());
            Click(w, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
    }
    // Reads the folder box as the dialog opens, then cancels, so nothing is stored.
    const auto shownFolder = [&](CDlgBatchOutput& dialog) {
        std::wstring folder;
        ActOnDialog([&](HWND w) {
            folder = Text(w, IDC_BO_FOLDER);
            Click(w, IDCANCEL);
        });
        dialog.DoModal();
        return folder;
    };
    // Opened again in the same folder, it shows what was typed before.
    CDlgOptimize again(engine, temp.Root(), profile);
    EXPECT_EQ(typed, shownFolder(again));
    // Convert keeps its own default and does not take what Optimize kept.
    CDlgBatchConvert convert(engine, temp.Root(), profile);
    EXPECT_EQ(temp.Root() + L"\\Lumivo_Convert", shownFolder(convert));
    const std::wstring other = temp.At(L"other");
    // In another folder, Optimize starts from that folder with Lumivo_Optimize added.
    CDlgOptimize elsewhere(engine, other, profile);
    EXPECT_EQ(other + L"\\Lumivo_Optimize", shownFolder(elsewhere));
}

// Every pattern index is chosen in turn and its preview read, then More is pressed twice to
// measure the dialog.
TEST_F(BatchDialogsTest, RenamePreviewsEveryPatternOnTheSampleName)
{
    CBatchRenameMethod method;
    // Index 2 selects "_", the delimiter that appears in every expected name.
    method.m_delimiterIndex = 2; // "_"
    // One expected name for each pattern index, in the order the combo lists them.
    const wchar_t* const wanted[kRenamePatternCount] = {
        L"2024-05-06_1.jpg",           L"2024-05-06_MyPicture.jpg",       L"2024-05-06_07-08_MyPicture.jpg",
        L"2024-05-06_07-08_1.jpg",     L"MyPicture.jpg",                  L"MyPicture_2024-05-06_07-08.jpg",
        L"MyPicture_2024-05-06.jpg",   L"MyPicture_1.jpg",                L"1_MyPicture.jpg",
        L"1_2024-05-06.jpg",           L"1_2024-05-06_07-08.jpg",         L"XXXX_MD5_STRING_XXXX.jpg",
    };
    CDlgBatchRename dialog(method, profile);
    // A fixed clock of 2024-05-06 07:08:09 makes the dates in the previews known. The seconds
    // appear in none of them.
    dialog.m_clock = [] { return CTime(2024, 5, 6, 7, 8, 9); };
    std::vector<std::wstring> seen;
    // Window heights in pixels: before More, after More, and after pressing More again.
    int collapsed = 0, expanded = 0, foldedAgain = 0;
    std::wstring unfoldedButton, foldedButton;
    ActOnDialog([&](HWND w) {
        for (int i = 0; i < kRenamePatternCount; ++i) {
            Choose(w, IDC_RN_PATTERN, i);
            seen.push_back(Text(w, IDC_RN_PREVIEW));
        }
        RECT r;
        ::GetWindowRect(w, &r);
        // Height measured with the extra options folded.
        collapsed = r.bottom - r.top;
        // More unfolds the extra options and, pressed again, folds them back.
        Click(w, IDC_RN_MORE);
        ::GetWindowRect(w, &r);
        expanded = r.bottom - r.top;
        // Read only while visible, so a hidden button leaves the string empty and the check fails.
        if (::IsWindowVisible(::GetDlgItem(w, IDC_RN_MORE)))
            unfoldedButton = Text(w, IDC_RN_MORE);
        Click(w, IDC_RN_MORE);
        ::GetWindowRect(w, &r);
        foldedAgain = r.bottom - r.top;
        foldedButton = Text(w, IDC_RN_MORE);
        Click(w, IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(size_t(kRenamePatternCount), seen.size());
    for (int i = 0; i < kRenamePatternCount; ++i)
        EXPECT_EQ(std::wstring(L"MyPicture.jpg -> ") + wanted[i], seen[i]) << i;
    // Unfolding must add more than 40 pixels of height.
    EXPECT_GT(expanded, collapsed + 40);
    EXPECT_EQ(L"Less", unfoldedButton);
    EXPECT_EQ(collapsed, foldedAgain);
    EXPECT_EQ(L"More", foldedButton);
}

// Start number 1 with two clicks on the lower arrow: the first gives 0, and the second must not go
// below 0.
TEST_F(BatchDialogsTest, RenameStartNumberSpinStopsAtZeroAndOkStoresTheRule)
{
    CBatchRenameMethod method;
    CDlgBatchRename dialog(method, profile);
    std::wstring afterOne, afterZero;
    ActOnDialog([&](HWND w) {
        // The spin button next to the start number box.
        const HWND spin = ::GetDlgItem(w, IDC_RN_START_SPIN);
        RECT r;
        ::GetClientRect(spin, &r);
        // Clicks on the lower arrow, as the mouse makes them.
        const LPARAM down = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) * 3 / 4);
        // Typed first, so the clicks count down from 1.
        Type(w, IDC_RN_START, L"1");
        for (int i = 0; i < 2; ++i) {
            ::SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, down);
            ::SendMessageW(spin, WM_LBUTTONUP, 0, down);
            (i == 0 ? afterOne : afterZero) = Text(w, IDC_RN_START);
        }
        // Index 7 should store the rule "[File Name][Number]".
        Choose(w, IDC_RN_PATTERN, 7);
        Click(w, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(L"0", afterOne);
    EXPECT_EQ(L"0", afterZero);
    EXPECT_EQ(0, method.m_startNumber);
    EXPECT_EQ(7, method.m_patternIndex);
    EXPECT_EQ(L"[File Name][Number]", method.m_pattern);
    // The profile key is spelled "FilnameIndex", as the dialog writes it.
    EXPECT_EQ(7, profile.ints[L"BatchRename/FilnameIndex"]);
}

// A phone photo stored on its side previews as the portrait the list shows and KQBatch stamps,
// turns and colours.
TEST_F(BatchDialogsTest, ASampleTaggedOnItsSidePreviewsUpright)
{
    // Stored as 120 x 80, wider than tall, then tagged with EXIF orientation 6, one of the values
    // that stand the picture on its side.
    const std::wstring photo = temp.At(L"phone.jpg");
    CZVImage stored;
    ASSERT_TRUE(stored.Create(120, 80, 24));
    // One flat grey, so only the shape matters and not the content.
    stored.Clear(200);
    ASSERT_TRUE(stored.SaveFile(photo.c_str(), CXIMAGE_FORMAT_JPG));
    ASSERT_TRUE(testsupport::AddExif(photo, 6, nullptr));
    // The size of a control's window on screen, the box that holds a dialog's preview.
    const auto boxShape = [](HWND dialog, int id) {
        RECT box = {};
        ::GetWindowRect(::GetDlgItem(dialog, id), &box);
        return SIZE{box.right - box.left, box.bottom - box.top};
    };
    // The watermark dialog's shape comes from its preview window, while rotate and colour are
    // measured from their picture boxes.
    struct Row {
        const char* name;
        std::function<SIZE()> run; // the shape the preview gave the sample
    } const rows[] = {
        {"watermark",
         [&] {
             CDlgBatchWatermark dialog(photo, profile);
             SIZE shape = {};
             ActOnDialog([&](HWND w) {
                 shape = dialog.Preview().SampleSize();
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return shape;
         }},
        {"rotate",
         [&] {
             CDlgBatchRotate dialog(photo);
             SIZE shape = {};
             ActOnDialog([&](HWND w) {
                 shape = boxShape(w, IDC_RT_PICTURE);
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return shape;
         }},
        {"colour",
         [&] {
             CDlgBatchColor dialog(photo);
             SIZE shape = {};
             ActOnDialog([&](HWND w) {
                 shape = boxShape(w, IDC_BC_PICTURE);
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return shape;
         }},
    };
    // An upright preview is taller than wide: cx must be positive and less than cy.
    for (const Row& row : rows) {
        const SIZE shape = row.run();
        EXPECT_GT(shape.cx, 0) << row.name;
        EXPECT_LT(shape.cx, shape.cy) << row.name << ": " << shape.cx << " x " << shape.cy;
    }
}

// A first picture that cannot be read leaves no blank preview: each dialog says so and names
// it; a picture that can be read shows with no word over it.
TEST_F(BatchDialogsTest, ASampleThatCannotBeReadIsNamedInThePreview)
{
    // A file that begins like a JPEG and then stops, so it is taken for a picture but fails to
    // read.
    const std::wstring good = SamplePicture(L"Lakeside.jpg"), broken = temp.At(L"broken.jpg");
    {
        FILE* out = _wfopen(broken.c_str(), L"wb");
        ASSERT_NE(out, nullptr);
        fputs("\xFF\xD8\xFF\xE0 cut short", out);
        fclose(out);
    }
    // Only a control with a permanent MFC object is one of the dialog's image boxes; anything else
    // gives "(no box)", which matches neither expected text.
    const auto boxText = [](HWND dialog, int id) {
        auto* box = static_cast<CZVImageStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
        return box ? std::wstring(box->m_strText.GetString()) : std::wstring(L"(no box)");
    };
    struct Row {
        const char* name;
        std::function<std::wstring(const std::wstring&)> run; // what the preview says
    } const rows[] = {
        {"watermark",
         [&](const std::wstring& sample) {
             CDlgBatchWatermark dialog(sample, profile);
             std::wstring said;
             ActOnDialog([&](HWND w) {
                 said = dialog.Preview().m_note;
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return said;
         }},
        {"rotate",
         [&](const std::wstring& sample) {
             CDlgBatchRotate dialog(sample);
             std::wstring said;
             ActOnDialog([&](HWND w) {
                 said = boxText(w, IDC_RT_PICTURE);
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return said;
         }},
        {"colour",
         [&](const std::wstring& sample) {
             CDlgBatchColor dialog(sample);
             std::wstring said;
             ActOnDialog([&](HWND w) {
                 said = boxText(w, IDC_BC_PICTURE);
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return said;
         }},
    };
    // Each dialog is tried with the broken file and then with a good sample, so a note left
    // showing over a good picture is caught as well.
    for (const Row& row : rows) {
        EXPECT_EQ(L"The picture cannot be read: broken.jpg", row.run(broken)) << row.name;
        EXPECT_EQ(L"", row.run(good)) << row.name;
    }
}

// A watermark file chosen with Browse that cannot be read is told by its name, and the
// watermark stays as it was.
TEST_F(BatchDialogsTest, AWatermarkFileThatCannotBeReadIsToldByName)
{
    // A .png name over text that is no picture at all.
    const std::wstring broken = temp.At(L"mark.png");
    {
        FILE* out = _wfopen(broken.c_str(), L"wb");
        ASSERT_NE(out, nullptr);
        fputs("not a picture", out);
        fclose(out);
    }
    CDlgBatchWatermark dialog(SamplePicture(L"Lakeside.jpg"), profile);
    // Starts true, so a read that never happened fails the check.
    bool okAfter = true;
    // One IDOK queued to answer the box that is expected; the list of box texts is cleared so only
    // this test's boxes are counted.
    testsupport::g_answers = {IDOK};
    testsupport::g_boxTexts.clear();
    ActOnDialog([&](HWND w) {
        // Kept for the length of the action, so the Browse button's file dialog is answered with
        // the broken file.
        testsupport::FileDialogAnswers files({broken});
        ::SetPropW(w, L"answered", reinterpret_cast<HANDLE>(1)); // the dialog is no box to answer
        // Polls every 50 ms for boxes to answer while the Browse handler below blocks.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_WM_BROWSE, BN_CLICKED), LPARAM(::GetDlgItem(w, IDC_WM_BROWSE)));
        ::KillTimer(nullptr, timer);
        // Read after Browse has returned, once the box has been answered.
        okAfter = ::IsWindowEnabled(::GetDlgItem(w, IDOK)) != FALSE;
        Click(w, IDCANCEL);
    });
    dialog.DoModal();
    // Exactly one box: a second box, or none at all, would show up here.
    ASSERT_EQ(testsupport::g_boxTexts.size(), 1u) << testing::PrintToString(testsupport::g_boxTexts);
    EXPECT_NE(testsupport::g_boxTexts[0].find(L"Fail to load !"), std::wstring::npos) << testing::PrintToString(testsupport::g_boxTexts[0]);
    EXPECT_NE(testsupport::g_boxTexts[0].find(L"mark.png"), std::wstring::npos) << testing::PrintToString(testsupport::g_boxTexts[0]);
    // The broken file must not have become the watermark.
    EXPECT_TRUE(dialog.m_settings.path.empty() || dialog.m_settings.path != broken);
    EXPECT_FALSE(okAfter) << "no watermark, yet OK";
}

TEST_F(BatchDialogsTest, WatermarkDragTypingAndTheArgumentText)
{
    // Seeded so the dialog opens with a watermark already chosen and OK enabled.
    profile.strings[L"Batch/WatermarkImage"] = SamplePicture(L"Badge.png");
    CDlgBatchWatermark dialog(SamplePicture(L"Lakeside.jpg"), profile);
    int dragged = -1, combo = -1;
    std::wstring typed, zoomTyped;
    bool okEnabled = false;
    ActOnDialog([&](HWND w) {
        okEnabled = Enabled(w, IDOK);
        CWatermarkWnd& preview = dialog.Preview();
        // The mark's box inside the preview, as laid out when the dialog opened.
        const CRect mark = preview.m_markRect;
        const CPoint grab = mark.CenterPoint();
        preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
        // The move that would put the mark's top-left corner at (6, 5) of the preview, dragging it
        // by its middle.
        const CPoint to(grab.x - mark.left + 6, grab.y - mark.top + 5);
        preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        preview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        // Read straight after the drop; the expected 8 must also appear in the position combo.
        dragged = preview.m_place.position;
        combo = int(::SendDlgItemMessageW(w, IDC_WM_POSITION, CB_GETCURSEL, 0, 0));
        // Opacity 0 is expected to come back as 1, and zoom 250 as 100.
        Type(w, IDC_WM_OPACITY, L"0");
        Type(w, IDC_WM_ZOOM, L"250");
        // The dialog puts the values back in range a moment after typing (later on a busy machine).
        PumpUntil([&] { return Text(w, IDC_WM_OPACITY) == L"1" && Text(w, IDC_WM_ZOOM) == L"100"; }, 6000);
        typed = Text(w, IDC_WM_OPACITY);
        zoomTyped = Text(w, IDC_WM_ZOOM);
        Choose(w, IDC_WM_POSITION, 0);
        // Default is pressed last, after position 0 was chosen, which is why the arguments below
        // carry zoom 10 and /alpha=80 rather than the typed 100 and 1.
        Click(w, IDC_WM_DEFAULT);
        Click(w, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(8, dragged);
    EXPECT_EQ(8, combo);
    EXPECT_EQ(L"1", typed);
    EXPECT_EQ(L"100", zoomTyped);
    // The run stamps from a copy of the picture, its own to delete: the picture itself may be
    // among those stamped.
    ASSERT_FALSE(dialog.m_tempFile.empty());
    // The copy is a file of its own, never the chosen picture.
    EXPECT_NE(dialog.m_tempFile, SamplePicture(L"Badge.png"));
    EXPECT_EQ(L"\"" + dialog.m_tempFile + L"\" 0.00 0.00 0 10 /alpha=80", dialog.m_arguments);
    // Byte for byte the same as the chosen picture.
    EXPECT_EQ(TempFolder::Get(SamplePicture(L"Badge.png")), TempFolder::Get(dialog.m_tempFile));
    EXPECT_EQ(SamplePicture(L"Badge.png"), profile.strings[L"Batch/WatermarkImage"]) << "the picture stays the one chosen";
    DeleteFileW(dialog.m_tempFile.c_str());
}

// Starts from a fresh profile with no watermark picture, so OK begins disabled.
TEST_F(BatchDialogsTest, ATextWatermarkGoesToATemporaryFileAndItsPositionIsKept)
{
    CZVImage text;
    ASSERT_TRUE(text.LoadFile(SamplePicture(L"Badge.png").c_str()));
    CDlgBatchWatermark dialog(SamplePicture(L"Lakeside.jpg"), profile);
    bool okBefore = true;
    ActOnDialog([&](HWND w) {
        okBefore = Enabled(w, IDOK);
        // The picture loaded from Badge.png stands in as the text's rendering; 30 reappears in the
        // arguments.
        dialog.UseTextWatermark(text, 30);
        // Position 6 goes into both the arguments and the profile.
        Choose(w, IDC_WM_POSITION, 6);
        Click(w, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FALSE(okBefore);
    ASSERT_FALSE(dialog.m_tempFile.empty());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dialog.m_tempFile.c_str()));
    EXPECT_EQ(L"\"" + dialog.m_tempFile + L"\" 0.00 0.00 6 30 /alpha=80", dialog.m_arguments);
    EXPECT_EQ(6, profile.ints[L"Batch/WatermarkPos"]);
    // A text mark leaves the picture path in the profile empty.
    EXPECT_EQ(L"", profile.strings[L"Batch/WatermarkImage"]);
    DeleteFileW(dialog.m_tempFile.c_str());
}

// Text: the sheet goes over the watermark dialog and holds it; a text typed into a sheet that
// was never given a font shows in the preview, and OK gives a watermark file that carries it.
TEST_F(BatchDialogsTest, ATypedTextWatermarkShowsOverTheDialogThatAskedForIt)
{
    // The sheet is found by its title, filled in and confirmed from a thread timer while its modal
    // loop runs.
    CDlgBatchWatermark dialog(SamplePicture(L"Lakeside.jpg"), profile);
    HWND sheetOwner = nullptr;
    bool dialogHeld = false, okAfter = false;
    // The count of preview pixels whose alpha is above 0.
    long visible = 0;
    CString caption;
    ActOnDialog([&](HWND w) {
        // A lambda with no captures converts to a timer procedure. It therefore reports back
        // through a window property on the owner rather than through locals.
        const UINT_PTR timer = testsupport::SetThreadTimer(50, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND sheet = ::FindWindowW(nullptr, L"Text Options");
            // The title alone is not trusted: the window must be the MFC text sheet.
            auto* opened = sheet ? dynamic_cast<CKQTextPropSheet*>(CWnd::FromHandlePermanent(sheet)) : nullptr;
            if (!opened)
                return;
            ::KillTimer(nullptr, id);
            // The owner marked: 1 while it takes clicks, 2 while the sheet holds it.
            const HWND owner = ::GetWindow(sheet, GW_OWNER);
            ::SetPropW(owner, L"sheet seen", reinterpret_cast<HANDLE>(INT_PTR(::IsWindowEnabled(owner) ? 1 : 2)));
            // Filled with text while the sheet holds its owner disabled.
            opened->m_pageMain.SetDlgItemText(IDC_KQ_TEXT_EDIT, L"TOUR 138");
            // OK ends the sheet's loop, which lets the sent IDC_WM_TEXT command below return.
            opened->PressButton(PSBTN_OK);
        });
        ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_WM_TEXT, BN_CLICKED), LPARAM(::GetDlgItem(w, IDC_WM_TEXT)));
        ::KillTimer(nullptr, timer);
        // 0 when the timer never found the sheet, because GetPropW gives null for a property never
        // set.
        const INT_PTR seen = reinterpret_cast<INT_PTR>(::GetPropW(w, L"sheet seen"));
        sheetOwner = seen ? w : nullptr;
        dialogHeld = seen == 2;
        okAfter = Enabled(w, IDOK);
        caption = dialog.MarkCaption();
        // Every pixel of the shown mark is counted, and more than 50 must carry alpha.
        const CZVImage& shown = dialog.Preview().m_shown;
        for (long y = 0; y < long(shown.GetHeight()); ++y)
            for (long x = 0; x < long(shown.GetWidth()); ++x)
                visible += shown.AlphaGet(x, y) > 0 ? 1 : 0;
        Click(w, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_NE(sheetOwner, nullptr) << "the sheet went over another window than the dialog";
    EXPECT_TRUE(dialogHeld) << "the dialog took clicks under its sheet";
    EXPECT_TRUE(okAfter);
    // The mark's box names the text, no longer asking for a picture.
    EXPECT_STREQ(L"TOUR 138", caption.GetString());
    EXPECT_GT(visible, 50) << "the preview shows no text";
    EXPECT_EQ(profile.strings[L"Batch/WatermarkImage"], L"");
    ASSERT_FALSE(dialog.m_tempFile.empty());
    CZVImage written;
    ASSERT_TRUE(written.LoadFile(dialog.m_tempFile.c_str()));
    // A picture with no alpha counts every pixel as inked.
    long inked = 0;
    for (long y = 0; y < long(written.GetHeight()); ++y)
        for (long x = 0; x < long(written.GetWidth()); ++x)
            inked += !written.AlphaIsValid() || written.AlphaGet(x, y) > 0 ? 1 : 0;
    EXPECT_GT(inked, 50) << "the watermark file carries no text";
    DeleteFileW(dialog.m_tempFile.c_str());
}

// Radio index i, counted from IDC_RT_LEFT, must give the command and arguments of row i.
TEST_F(BatchDialogsTest, RotateChoicesGiveTheirCommands)
{
    struct Row {
        const wchar_t* command;
        const wchar_t* arguments;
    } const rows[] = {{L"RotaryZoom", L"-90 1 1"}, {L"RotaryZoom", L"90 1 1"}, {L"RotaryZoom", L"180 1 1"},
                      {L"Mirror", L""},           {L"Flip", L""}};
    // A fresh dialog for each choice, so no earlier choice is still set.
    for (int i = 0; i < 5; ++i) {
        CDlgBatchRotate dialog(SamplePicture(L"Lakeside.jpg"));
        bool okBefore = true;
        ActOnDialog([&](HWND w) {
            okBefore = Enabled(w, IDOK);
            ::CheckRadioButton(w, IDC_RT_LEFT, IDC_RT_LEFT + 4, IDC_RT_LEFT + i);
            Click(w, IDC_RT_LEFT + i);
            Click(w, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        // No choice was made when the dialog opened, so OK began disabled.
        EXPECT_FALSE(okBefore);
        EXPECT_EQ(rows[i].command, dialog.m_command);
        EXPECT_EQ(rows[i].arguments, dialog.m_arguments);
    }
}

TEST_F(BatchDialogsTest, ColourEditsMoveTheSlidersAndOkReadsThem)
{
    // Typing into an edit must move its slider, and OK reads the values back.
    CDlgBatchColor dialog(SamplePicture(L"Lakeside.jpg"));
    int slider = 0, start = -1, lowest = 0;
    ActOnDialog([&](HWND w) {
        start = SliderPos(w, IDC_BC_SLIDER_0);
        lowest = int(::SendDlgItemMessageW(w, IDC_BC_SLIDER_0, TBM_GETRANGEMIN, 0, 0));
        // Edit 3 gets 30, which its slider must follow.
        Type(w, IDC_BC_EDIT_0 + 3, L"30");
        // -150 is below the slider's lowest value of -100, so saturation is kept at -100.
        Type(w, IDC_BC_EDIT_0 + 2, L"-150");
        slider = SliderPos(w, IDC_BC_SLIDER_0 + 3);
        Click(w, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0, start);
    EXPECT_EQ(-100, lowest);
    EXPECT_EQ(30, slider);
    EXPECT_EQ(30, dialog.m_values.hue);
    EXPECT_EQ(-100, dialog.m_values.saturation);
    // Brightness was never typed into and stays 0.
    EXPECT_EQ(0, dialog.m_values.brightness);
}

// Index 0 is by date and 1 by resolution; each button ends the dialog with its own method.
TEST_F(BatchDialogsTest, OrganizeButtonsEndTheDialogWithTheirMethod)
{
    for (int by = 0; by < 2; ++by) {
        CDlgOrganize dialog(engine, temp.Root());
        std::wstring folder;
        bool stayed = false;
        ActOnDialog([&](HWND w) {
            folder = Text(w, IDC_OG_FOLDER);
            // Enter alone picks no method: the dialog stays.
            ::SendMessageW(w, WM_COMMAND, IDOK, 0);
            stayed = dialog.ContinueModal() != FALSE;
            Choose(w, IDC_OG_MODE, by);
            Click(w, by ? IDC_OG_RESOLUTION : IDC_OG_DATE);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_TRUE(stayed);
        EXPECT_EQ(temp.Root() + L"\\Lumivo_Organize", folder);
        // Both the method and the move flag take the mode index chosen.
        EXPECT_EQ(by, engine.m_organizeBy);
        EXPECT_EQ(by, engine.m_organizeMove);
        // The engine takes the folder the dialog showed.
        EXPECT_EQ(folder, engine.m_outputFolder);
        // Made by the run once it is confirmed: a Move answered No leaves no folder behind.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
    }

    // A folder the pictures could not go to, or would go where the user would not look for
    // them (the root of the drive, below the program's folder), keeps the dialog open.
    const std::wstring readOnly = temp.At(L"locked");
    ASSERT_TRUE(CreateDirectoryW(readOnly.c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"file"), "x"));
    const bool marksFolders = (GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
    // An empty folder, a relative name, a path at the root of the drive, and a path below a file
    // each give "Fail to create folder".
    struct Row {
        std::wstring folder;
        const wchar_t* said;
    } const rows[] = {
        {L"", L"Fail to create folder"},
        {L"photos", L"Fail to create folder"},
        {L"\\2015", L"Fail to create folder"},
        {temp.At(L"file\\below"), L"Fail to create folder"},
        {readOnly, L"Folder is readonly"},
    };
    for (const Row& row : rows) {
        // Wine keeps no read-only mark on folders; there that row has nothing to show.
        if (row.folder == readOnly && !marksFolders)
            continue;
        CDlgOrganize dialog(engine, temp.Root());
        // A value no refusal writes, so any change to the engine shows up.
        engine.m_outputFolder = L"untouched";
        std::wstring said;
        bool stayed = false;
        ActOnDialog([&](HWND w) {
            Type(w, IDC_OG_FOLDER, row.folder.c_str());
            // Date is the button pressed; it must answer with a message and leave the dialog open.
            said = PressExpectingMessage(w, IDC_OG_DATE);
            stayed = dialog.ContinueModal() != FALSE;
            Click(w, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << row.said;
        EXPECT_NE(std::wstring::npos, said.find(row.said)) << testing::PrintToString(row.folder) << ": " << testing::PrintToString(said);
        EXPECT_TRUE(stayed) << testing::PrintToString(row.folder);
        // A refused folder leaves the engine's folder as it was.
        EXPECT_EQ(L"untouched", engine.m_outputFolder);
    }
    // The relative "photos" was not made in the current directory.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"photos"));
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The selection of a text box holding the text, with the caret put after its third character,
// once Ctrl+A is pressed in it (posted, as the keyboard does, through the dialog's message loop).
std::pair<DWORD, DWORD> SelectionAfterCtrlA(HWND edit, const wchar_t* text)
{
    ::SetWindowTextW(edit, text);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 3, 3);
    // The thread's keyboard state is changed so that Ctrl reads as held while the key is handled.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // Saved so the real state of Ctrl can be put back.
    const BYTE control = keys[VK_CONTROL];
    // 0x80 is the high bit, which GetKeyState reads as the key being down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageW(edit, WM_KEYDOWN, 'A', 0x001E0001);
    // Runs the posted key through the message loop before the state is restored.
    PumpPending();
    keys[VK_CONTROL] = control;
    ::SetKeyboardState(keys);
    // Starts as an empty span with its end before its start, so an EM_GETSEL that writes nothing
    // cannot look like a selection from 0.
    DWORD start = 1, end = 0;
    ::SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {start, end};
}

// Global because the sheet's timer lambda cannot capture a local.
std::pair<DWORD, DWORD> g_sheetSelection;

// Ctrl+A in a text box takes the whole text, in every kind of dialog: a text typed over is
// replaced, not added to. The file name pattern of Condition Select, and the text of the
// watermark's Text Options, a page in a sheet of its own.
TEST_F(BatchDialogsTest, CtrlATakesTheWholeTextOfABox)
{
    struct Row {
        const char* name;
        // Eleven for L"*.jpg;*.png" and nine for L"mark 2026".
        DWORD length;   // of the text typed into the box
        std::function<std::pair<DWORD, DWORD>()> run;
    };
    const Row rows[] = {
        {"Condition Select's pattern", 11,
         [this] {
             CDlgConditionSelect dialog(profile, nullptr);
             std::pair<DWORD, DWORD> selection;
             ActOnDialog([&](HWND w) {
                 selection = SelectionAfterCtrlA(::GetDlgItem(w, IDC_CS_PATTERN), L"*.jpg;*.png");
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return selection;
         }},
        {"the watermark's Text Options", 9,
         [this] {
             CDlgBatchWatermark dialog(SamplePicture(L"Lakeside.jpg"), profile);
             // Reset to the same unwritten pair, so a sheet never found fails the check.
             g_sheetSelection = {1, 0};
             ActOnDialog([&](HWND w) {
                 // Finds the Text Options sheet and runs Ctrl+A inside its page, then cancels the
                 // sheet so the Text button's handler returns.
                 const UINT_PTR timer = testsupport::SetThreadTimer(50, [](HWND, UINT, UINT_PTR id, DWORD) {
                     HWND sheet = ::FindWindowW(nullptr, L"Text Options");
                     auto* opened = sheet ? dynamic_cast<CKQTextPropSheet*>(CWnd::FromHandlePermanent(sheet)) : nullptr;
                     if (!opened)
                         return;
                     ::KillTimer(nullptr, id);
                     g_sheetSelection = SelectionAfterCtrlA(::GetDlgItem(opened->m_pageMain.m_hWnd, IDC_KQ_TEXT_EDIT), L"mark 2026");
                     opened->PressButton(PSBTN_CANCEL);
                 });
                 ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_WM_TEXT, BN_CLICKED), LPARAM(::GetDlgItem(w, IDC_WM_TEXT)));
                 ::KillTimer(nullptr, timer);
                 Click(w, IDCANCEL);
             });
             dialog.DoModal();
             return g_sheetSelection;
         }},
    };
    for (const Row& row : rows) {
        const std::pair<DWORD, DWORD> selection = row.run();
        EXPECT_EQ(selection.first, 0u) << row.name;
        EXPECT_EQ(selection.second, row.length) << row.name << ": the whole text";
    }
}

TEST_F(BatchDialogsTest, ReportsShowTheLinesAndTheFailures)
{
    // 2048 bytes show as "-2K" in the gain line.
    CDlgOptimizeReport optimize(0, 2048, 0);
    std::wstring gain;
    ActOnDialog([&](HWND w) {
        gain = Text(w, IDC_OR_GAIN);
        Click(w, IDOK);
    });
    optimize.DoModal();
    EXPECT_EQ(L"Reduce file size -2K , -0.00%", gain);

    BatchSummary summary;
    summary.total = 3;
    // Two failures out of three pictures give "2 of 3 pictures failed".
    summary.failures = {{L"C:\\p\\a.jpg", L"The picture cannot be written"}, {L"C:\\p\\b.jpg", L"The picture cannot be read"}};
    CDlgBatchReport report(summary);
    int rows = 0;
    std::wstring title;
    ActOnDialog([&](HWND w) {
        rows = int(::SendDlgItemMessageW(w, IDC_BR_LIST, LVM_GETITEMCOUNT, 0, 0));
        title = Text(w, IDC_BR_TITLE);
        Click(w, IDOK);
    });
    report.DoModal();
    EXPECT_EQ(2, rows);
    EXPECT_EQ(L"2 of 3 pictures failed", title);
    // Each row is the path, a tab and the reason, followed by CR LF.
    EXPECT_EQ(L"C:\\p\\a.jpg\tThe picture cannot be written\r\nC:\\p\\b.jpg\tThe picture cannot be read\r\n",
              report.CopyText());

    // Pictures a run left as they were are named too, each with its reason.
    BatchSummary kept;
    kept.total = 2;
    // A kept picture is reported with its reason, in a list of its own.
    kept.kept = {{L"C:\\p\\c.jpg", L"Left as it was: the optimized file would not be smaller"}};
    CDlgBatchReport keptReport(kept);
    // The two columns' widths added together, against the list's client width.
    int columnsWidth = 0, listWidth = 0;
    ActOnDialog([&](HWND w) {
        rows = int(::SendDlgItemMessageW(w, IDC_BR_LIST, LVM_GETITEMCOUNT, 0, 0));
        title = Text(w, IDC_BR_TITLE);
        const HWND list = ::GetDlgItem(w, IDC_BR_LIST);
        RECT client = {};
        ::GetClientRect(list, &client);
        listWidth = int(client.right - client.left);
        for (int i = 0; i < 2; ++i)
            columnsWidth += int(::SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
        Click(w, IDOK);
    });
    keptReport.DoModal();
    EXPECT_EQ(1, rows);
    EXPECT_EQ(L"1 of 2 pictures were left as they were", title);
    // The file and the whole reason are in sight, without scrolling sideways.
    EXPECT_LE(columnsWidth, listWidth);
    EXPECT_GT(columnsWidth, 0);
    EXPECT_EQ(L"C:\\p\\c.jpg\tLeft as it was: the optimized file would not be smaller\r\n", keptReport.CopyText());

    // Copied as the list shows them: the reasons in the user's language.
    SelectLanguage(L"Simplified Chinese");
    const std::wstring copied = report.CopyText(), keptCopied = keptReport.CopyText();
    SelectLanguage(L"English");
    EXPECT_EQ(L"C:\\p\\a.jpg\t\u65e0\u6cd5\u5199\u5165\u56fe\u7247\r\nC:\\p\\b.jpg\t\u65e0\u6cd5\u8bfb\u53d6\u56fe\u7247\r\n", copied);
    EXPECT_EQ(L"C:\\p\\c.jpg\t\u4fdd\u6301\u539f\u6837\uff1a\u4f18\u5316\u540e\u7684\u6587\u4ef6\u4e0d\u4f1a\u66f4\u5c0f\r\n",
              keptCopied);
}

// The panel must hold eight tiles in this order, each naming its operation both through
// OperationOf and through its user data.
TEST(BatchTilePanel, EightCaptionedTilesInTheirOrder)
{
    CWnd host;
    // A 160 x 1000 popup, tall enough for one column of tiles.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"Batch", WS_POPUP | WS_VISIBLE, CRect(0, 0, 160, 1000), nullptr, 0));
    CDockBarBatch panel;
    ASSERT_TRUE(panel.Create(CRect(0, 0, 160, 1000), &host, 1));
    panel.UpdateTileText();
    // Lets any pending messages run before the tiles are read.
    PumpPending();
    const wchar_t* const captions[] = {L"Color", L"Optimize", L"Resize Convert", L"Organize",
                                       L"Watermark", L"Rename", L"Gray", L"Rotate"};
    const BatchOperation operations[] = {BatchOperation::Color,     BatchOperation::Optimize, BatchOperation::Convert,
                                         BatchOperation::Organize,  BatchOperation::Watermark, BatchOperation::Rename,
                                         BatchOperation::Gray,      BatchOperation::Rotate};
    CBCGPWinUITiles* tiles = panel.GetWinUITiles();
    ASSERT_EQ(8, tiles->GetCount());
    int lastTop = -1;
    for (int i = 0; i < 8; ++i) {
        CBCGPWinUITile* tile = tiles->GetTile(i);
        EXPECT_EQ(captions[i], std::wstring(tile->GetName().GetString()));
        BatchOperation operation;
        ASSERT_TRUE(panel.OperationOf(tile, operation));
        EXPECT_EQ(operations[i], operation);
        // The user data holds the operation's own value.
        EXPECT_EQ(DWORD_PTR(operations[i]), tile->GetUserData());
        // One column, top to bottom.
        EXPECT_GT(tile->GetRect().top, lastTop);
        lastTop = tile->GetRect().top;
    }
    // The side given for 24 is exactly twice the side given for 12.
    EXPECT_EQ(110, CDockBarBatch::TileSide(12));
    EXPECT_EQ(220, CDockBarBatch::TileSide(24));

    // The panel as it shows, for the record.
    panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect area;
    panel.GetClientRect(&area);
    // The panel is copied from its window DC into a bitmap of the same size.
    HDC screen = ::GetDC(panel.GetSafeHwnd());
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, area.Width(), area.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, area.Width(), area.Height(), screen, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    CZVImage shot;
    shot.CreateFromHBITMAP(bitmap);
    // A folder beside the build's program folder; CreateDirectoryW simply fails when it is already
    // there.
    const std::wstring out = testsupport::BinDir() + L"\\..\\out";
    CreateDirectoryW(out.c_str(), nullptr);
    EXPECT_TRUE(shot.SaveFile((out + L"\\BatchTilePanel.png").c_str(), 4));
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(panel.GetSafeHwnd(), screen);
    // The panel is destroyed before its host window.
    panel.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
