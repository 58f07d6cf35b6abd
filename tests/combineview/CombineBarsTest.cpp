// The combiner's grid bar over a real view and model, driven by messages: typed values through
// the grid rules, the buttons, size modes and canvas presets, the custom canvas dialog, and the
// record handed whole to the other bars after every change.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "BCGPFrameWnd.h"
#include "CombineBarsIds.h"
#include "CombineView.h"
#include "CombineViewOwner.h"
#include "DialogBarCombine.h"
#include "DialogBarCombineAdvanced.h"
#include "KQNumEdit.h"
#include "NewPictureIds.h"
#include "NewPictureTest.h"
#include "PagesManage.h"
#include "WindowTestApp.h"

using namespace newpicturetest;

namespace {

class MapProfile : public CombineProfile {
public:
    int GetInt(const wchar_t* key, int defaultValue) override
    {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    void WriteInt(const wchar_t* key, int value) override { values[key] = value; }
    std::map<std::wstring, int> values;
};

class PeerBar : public ICombineSettingsBar {
public:
    void TakeSettings(const CombineSettings& settings) override
    {
        last = settings;
        ++taken;
    }
    CombineSettings last;
    int taken = 0;
};

bool SameRecord(const CombineSettings& a, const CombineSettings& b)
{
    return a.cellWidth == b.cellWidth && a.cellHeight == b.cellHeight && a.margin == b.margin && a.rows == b.rows &&
           a.columns == b.columns && a.canvasWidth == b.canvasWidth && a.canvasHeight == b.canvasHeight &&
           a.cellLimit == b.cellLimit && a.radiusLimit == b.radiusLimit && a.fixedCanvas == b.fixedCanvas &&
           a.thickness == b.thickness && a.radius == b.radius && a.opacity == b.opacity && a.sizeText == b.sizeText;
}

class BarFrame : public CBCGPFrameWnd, public QuietCombineViewHost, public CombineViewOwner, public ICombineBarHost {
public:
    explicit BarFrame(CombineProfile* profile) : bar(profile), advanced(profile) {}
    CPagesManage& Model() override { return model; }
    void RenderDone() override {}
    CCombineView* CombineView() override { return &view; }
    CPagesManage& CombineModel() override { return model; }
    std::vector<SIZE> PictureSizes() override { return pictures; }
    CCombineView& ChoosingView() override { return view; }

    CCombineView view;
    CPagesManage model;
    CDialogBarCombine bar;
    CDialogBarCombineAdvanced advanced;
    std::vector<SIZE> pictures;
};

class CombineBarTest : public ::testing::Test {
public:
    void SetUp() override
    {
        frame = new BarFrame(&profile);
        ASSERT_TRUE(frame->Create(nullptr, L"combine", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        frame->view.SetHost(frame);
        frame->model.SetOwner(frame);
        ASSERT_TRUE(frame->view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST));
        frame->bar.SetHost(frame);
        frame->bar.AddPeer(&peer);
        ASSERT_TRUE(frame->bar.Create(L"Basic", frame, FALSE, IDD_COMBINE_BAR, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE901));
        frame->advanced.SetHost(frame);
        frame->advanced.AddPeer(&frame->bar);
        frame->bar.AddPeer(&frame->advanced);
        ASSERT_TRUE(frame->advanced.Create(L"Advanced", frame, FALSE, IDD_COMBINE_ADVANCED_BAR,
                                           WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE902));
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        frame->model.CancelRendering();
        frame->DestroyWindow();
        PumpPending();
    }
    HWND Bar() { return frame->bar.GetSafeHwnd(); }
    HWND Advanced() { return frame->advanced.GetSafeHwnd(); }
    void Release(HWND bar, int slider, int position)
    {
        ::SendDlgItemMessageW(bar, slider, TBM_SETPOS, TRUE, position);
        NMHDR note = {::GetDlgItem(bar, slider), UINT_PTR(slider), UINT(NM_RELEASEDCAPTURE)};
        ::SendMessageW(bar, WM_NOTIFY, WPARAM(slider), LPARAM(&note));
    }
    void Command(int id, int code)
    {
        ::SendMessageW(Bar(), WM_COMMAND, MAKEWPARAM(id, code), LPARAM(::GetDlgItem(Bar(), id)));
    }
    void Select(int id, int index)
    {
        ::SendDlgItemMessageW(Bar(), id, CB_SETCURSEL, WPARAM(index), 0);
        Command(id, CBN_SELCHANGE);
    }
    int Number(int id) { return int(::GetDlgItemInt(Bar(), id, nullptr, FALSE)); }
    const CombineSettings& Record() { return frame->bar.Settings(); }

    MapProfile profile;
    PeerBar peer;
    BarFrame* frame = nullptr;
};

TEST_F(CombineBarTest, OpensWithTheRecordAndItsCanvas)
{
    EXPECT_EQ(Number(IDC_COMBINE_ROWS), 3);
    EXPECT_EQ(Number(IDC_COMBINE_COLUMNS), 3);
    EXPECT_EQ(Number(IDC_COMBINE_CELL_WIDTH), 320);
    EXPECT_EQ(Number(IDC_COMBINE_CELL_HEIGHT), 240);
    EXPECT_EQ(Number(IDC_COMBINE_MARGIN), 20);
    EXPECT_EQ(ItemText(Bar(), IDC_COMBINE_SIZE_TEXT), L"Canvas size 1040\u00D7800");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Bar(), IDC_COMBINE_CANVAS_PRESET)));
    EXPECT_EQ(ComboItems(Bar(), IDC_COMBINE_SIZE_MODE).size(), 5u);
}

TEST_F(CombineBarTest, EditsAndButtonsGoThroughTheRulesAndReachTheOtherBars)
{
    const struct {
        const char* what;
        std::function<void(CombineBarTest&)> act;
        int rows, columns, width, height, margin;
    } steps[] = {
        {"margin 500 shows 200", [](CombineBarTest& t) { Type(t.Bar(), IDC_COMBINE_MARGIN, L"500"); }, 3, 3, 320, 240, 200},
        {"margin back", [](CombineBarTest& t) { Type(t.Bar(), IDC_COMBINE_MARGIN, L"20"); }, 3, 3, 320, 240, 20},
        // The budget allows 36,000,000 / (9 × 260) − 20 = 15364; the widest side (32767) 10895.
        {"width over the budget is cut", [](CombineBarTest& t) { Type(t.Bar(), IDC_COMBINE_CELL_WIDTH, L"90000"); },
         3, 3, 10895, 240, 20},
        {"width back", [](CombineBarTest& t) { Type(t.Bar(), IDC_COMBINE_CELL_WIDTH, L"320"); }, 3, 3, 320, 240, 20},
        // A fixed canvas keeps its size when the margin changes: the cells give way.
        {"fixed canvas 1280 × 720", [](CombineBarTest& t) {
             ::SendDlgItemMessageW(t.Bar(), IDC_COMBINE_CANVAS_PRESET, CB_SETCURSEL, 0, 0);
             t.Select(IDC_COMBINE_SIZE_MODE, kSizeFixedCanvas);
         }, 3, 3, 400, 213, 20},
        {"fixed canvas, margin 40 typed", [](CombineBarTest& t) { Type(t.Bar(), IDC_COMBINE_MARGIN, L"40"); },
         3, 3, 373, 186, 40},
        {"fixed canvas, margin 20 slid", [](CombineBarTest& t) { t.Release(t.Bar(), IDC_COMBINE_MARGIN_SLIDER, 20); },
         3, 3, 400, 213, 20},
        {"fixed canvas 1920 × 1080", [](CombineBarTest& t) {
             ::SendDlgItemMessageW(t.Bar(), IDC_COMBINE_CANVAS_PRESET, CB_SETCURSEL, 2, 0);
             t.Select(IDC_COMBINE_SIZE_MODE, kSizeFixedCanvas);
         }, 3, 3, 613, 333, 20},
        {"reference size 640 × 480", [](CombineBarTest& t) {
             ::SendDlgItemMessageW(t.Bar(), IDC_COMBINE_CELL_PRESET, CB_SETCURSEL, 2, 0);
             t.Select(IDC_COMBINE_SIZE_MODE, kSizeReference);
         }, 3, 3, 640, 480, 20},
        {"widest picture, first of a tie", [](CombineBarTest& t) {
             t.frame->pictures = {{300, 200}, {500, 100}, {500, 400}, {200, 50}};
             t.Select(IDC_COMBINE_SIZE_MODE, kSizeWidestPicture);
         }, 3, 3, 500, 100, 20},
        {"narrowest picture", [](CombineBarTest& t) { t.Select(IDC_COMBINE_SIZE_MODE, kSizeNarrowestPicture); },
         3, 3, 200, 50, 20},
        {"rotate", [](CombineBarTest& t) {
             t.Command(IDC_COMBINE_GRID2, BN_CLICKED);
             t.Command(IDC_COMBINE_COLUMNS_PLUS, BN_CLICKED);
             t.Command(IDC_COMBINE_ROTATE, BN_CLICKED);
         }, 3, 2, 50, 200, 20},
        {"rotate again restores", [](CombineBarTest& t) { t.Command(IDC_COMBINE_ROTATE, BN_CLICKED); }, 2, 3, 200, 50, 20},
        {"4 × 4", [](CombineBarTest& t) { t.Command(IDC_COMBINE_GRID4, BN_CLICKED); }, 4, 4, 200, 50, 20},
        {"3 × 3", [](CombineBarTest& t) { t.Command(IDC_COMBINE_GRID3, BN_CLICKED); }, 3, 3, 200, 50, 20},
        {"rows − 1", [](CombineBarTest& t) { t.Command(IDC_COMBINE_ROWS_MINUS, BN_CLICKED); }, 2, 3, 200, 50, 20},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(Record().rows, step.rows);
        EXPECT_EQ(Record().columns, step.columns);
        EXPECT_EQ(Record().cellWidth, step.width);
        EXPECT_EQ(Record().cellHeight, step.height);
        EXPECT_EQ(Record().margin, step.margin);
        EXPECT_EQ(Number(IDC_COMBINE_MARGIN), step.margin);
        EXPECT_EQ(Number(IDC_COMBINE_CELL_WIDTH), step.width);
        EXPECT_EQ(Number(IDC_COMBINE_ROWS), step.rows);
        EXPECT_TRUE(SameRecord(peer.last, Record()));
        EXPECT_TRUE(SameRecord(frame->advanced.Settings(), Record()));
        EXPECT_EQ(ItemText(Bar(), IDC_COMBINE_SIZE_TEXT), Record().sizeText);
        EXPECT_EQ(Record().sizeText, CanvasSizeText(Record())) << "the canvas in force";
    }
}

TEST_F(CombineBarTest, ColumnsPlusAtTheCellLimitDoesNothing)
{
    // 400 × 400 cells with a margin of 200: the budget holds 100 cells.
    Type(Bar(), IDC_COMBINE_MARGIN, L"200");
    Type(Bar(), IDC_COMBINE_CELL_WIDTH, L"400");
    Type(Bar(), IDC_COMBINE_CELL_HEIGHT, L"400");
    ASSERT_EQ(Record().cellLimit, 100);
    Type(Bar(), IDC_COMBINE_ROWS, L"10");
    Type(Bar(), IDC_COMBINE_COLUMNS, L"12");
    EXPECT_EQ(Record().rows, 10);
    EXPECT_EQ(Record().columns, 10);
    EXPECT_EQ(Number(IDC_COMBINE_COLUMNS), 10);
    const int passes = frame->bar.m_fullPasses;
    Command(IDC_COMBINE_COLUMNS_PLUS, BN_CLICKED);
    EXPECT_EQ(Record().columns, 10);
    EXPECT_EQ(frame->bar.m_fullPasses, passes);
}

TEST_F(CombineBarTest, TypingLaysOutOnceSettledButtonsAtOnceHeldButtonsAtRelease)
{
    const int before = frame->bar.m_fullPasses;
    Type(Bar(), IDC_COMBINE_ROWS, L"1");
    Type(Bar(), IDC_COMBINE_ROWS, L"12");
    EXPECT_EQ(frame->bar.m_fullPasses, before);
    ::SendMessageW(Bar(), WM_KQ_VALUE_SETTLED, 0, 0);
    EXPECT_EQ(frame->bar.m_fullPasses, before + 1);
    // A click: pressed, released, clicked: +1 and one pass.
    ::SendMessageW(Bar(), WM_KQ_LONGPRESS_DOWN, 0, 0);
    ::SendMessageW(Bar(), WM_KQ_LONGPRESS_UP, 0, 0);
    Command(IDC_COMBINE_ROWS_MINUS, BN_CLICKED);
    EXPECT_EQ(Record().rows, 11);
    EXPECT_EQ(frame->bar.m_fullPasses, before + 2);
    // Held: the repeats change the count without passes; the click at release lays out once.
    ::SendMessageW(Bar(), WM_KQ_LONGPRESS_DOWN, 0, 0);
    for (int i = 0; i < 9; ++i)
        Command(IDC_COMBINE_ROWS_MINUS, BN_CLICKED);
    EXPECT_EQ(frame->bar.m_fullPasses, before + 2);
    ::SendMessageW(Bar(), WM_KQ_LONGPRESS_UP, 0, 0);
    Command(IDC_COMBINE_ROWS_MINUS, BN_CLICKED);
    EXPECT_EQ(Record().rows, 1);
    EXPECT_EQ(frame->bar.m_fullPasses, before + 3);
}

TEST_F(CombineBarTest, AnEmptiedBoxWaitsUntilItSettlesAndTakesTypingKeyByKey)
{
    // Each box emptied with Backspace stays empty and changes nothing until it settles, then
    // shows the value in force; the settles and passes of the other boxes and bars meanwhile
    // leave it empty (a value put in under the caret went before the next keys: 220 for 20).
    // Typed key by key from empty it reads what was typed.
    const struct {
        HWND bar;
        int id;
        int32_t CombineSettings::*field;
        int before;
        const wchar_t* typed;
        int after;
    } boxes[] = {
        {Bar(), IDC_COMBINE_MARGIN, &CombineSettings::margin, 20, L"35", 35},
        {Bar(), IDC_COMBINE_ROWS, &CombineSettings::rows, 3, L"12", 12},
        {Bar(), IDC_COMBINE_CELL_WIDTH, &CombineSettings::cellWidth, 320, L"640", 640},
        {Advanced(), IDC_COMBINE_OPACITY, &CombineSettings::opacity, 100, L"45", 45},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.id);
        const HWND box = ::GetDlgItem(b.bar, b.id);
        auto* edit = DYNAMIC_DOWNCAST(CKQNumEdit, CWnd::FromHandlePermanent(box));
        ASSERT_NE(edit, nullptr);
        edit->m_nSettleDelay = 50;
        ::SetFocus(box);
        ASSERT_EQ(::GetFocus(), box);
        ::SendMessageW(box, EM_SETSEL, 0, -1);
        ::SendMessageW(box, WM_CHAR, VK_BACK, 0);
        EXPECT_EQ(ItemText(b.bar, b.id), L"");
        EXPECT_EQ(Record().*b.field, b.before);
        for (HWND settled : {Bar(), Advanced()})
            ::SendMessageW(settled, WM_KQ_VALUE_SETTLED, 0, 0);
        EXPECT_EQ(ItemText(b.bar, b.id), L"") << "another box's settle";
        ASSERT_TRUE(PumpUntil([&] { return !edit->IsSettling(); }));
        PumpPending();
        EXPECT_EQ(ItemText(b.bar, b.id), std::to_wstring(b.before));
        EXPECT_EQ(Record().*b.field, b.before);

        ::SetFocus(box);
        ::SendMessageW(box, EM_SETSEL, 0, -1);
        ::SendMessageW(box, WM_CHAR, VK_BACK, 0);
        for (const wchar_t* key = b.typed; *key; ++key)
            ::SendMessageW(box, WM_CHAR, *key, 0);
        EXPECT_EQ(ItemText(b.bar, b.id), b.typed);
        EXPECT_EQ(Record().*b.field, b.after);
        EXPECT_TRUE(SameRecord(frame->advanced.Settings(), Record()));
    }
    // On a fixed canvas, 30 typed after a margin of 54 stays as typed, "5430", until it settles:
    // the margin cut to its range was not put under the caret for the 0 to replace. Typed over
    // it, 30 holds, and the cells fill the preset's canvas exactly.
    ::SendDlgItemMessageW(Bar(), IDC_COMBINE_CANVAS_PRESET, CB_SETCURSEL, kCanvas1280, 0);
    Select(IDC_COMBINE_SIZE_MODE, kSizeFixedCanvas);
    Command(IDC_COMBINE_GRID3, BN_CLICKED);
    const struct {
        int from, to;   // the selection typed over
        const wchar_t* typed;
        int margin;
    } typings[] = {{2, 2, L"5430", 200}, {0, -1, L"30", 30}};
    for (const auto& t : typings) {
        SCOPED_TRACE(testing::Message() << t.margin);
        Type(Bar(), IDC_COMBINE_MARGIN, L"54");
        ASSERT_EQ(Record().margin, 54);
        const HWND box = ::GetDlgItem(Bar(), IDC_COMBINE_MARGIN);
        auto* edit = DYNAMIC_DOWNCAST(CKQNumEdit, CWnd::FromHandlePermanent(box));
        ASSERT_NE(edit, nullptr);
        ::SetFocus(box);
        ::SendMessageW(box, EM_SETSEL, WPARAM(t.from), LPARAM(t.to));
        for (const wchar_t* key = L"30"; *key; ++key)
            ::SendMessageW(box, WM_CHAR, *key, 0);
        EXPECT_EQ(ItemText(Bar(), IDC_COMBINE_MARGIN), t.typed);
        ASSERT_TRUE(PumpUntil([&] { return !edit->IsSettling(); }));
        PumpPending();
        EXPECT_EQ(ItemText(Bar(), IDC_COMBINE_MARGIN), std::to_wstring(t.margin));
        EXPECT_EQ(Record().margin, t.margin);
    }
    EXPECT_EQ(CanvasOf(Record()).width, 1280);
    EXPECT_EQ(CanvasOf(Record()).height, 720);
    Select(IDC_COMBINE_SIZE_MODE, kSizeReference);
    // The rows box takes at most what the budget allows beside the columns (36 cells of
    // 1000 x 1000 with a margin of 0; 6 columns: 6 rows).
    Type(Bar(), IDC_COMBINE_MARGIN, L"0");
    Type(Bar(), IDC_COMBINE_CELL_WIDTH, L"1000");
    Type(Bar(), IDC_COMBINE_CELL_HEIGHT, L"1000");
    Type(Bar(), IDC_COMBINE_ROWS, L"3");
    Type(Bar(), IDC_COMBINE_COLUMNS, L"6");
    ASSERT_EQ(Record().cellLimit, 36);
    ASSERT_EQ(Record().columns, 6);
    auto* rows = DYNAMIC_DOWNCAST(CKQNumEdit, CWnd::FromHandlePermanent(::GetDlgItem(Bar(), IDC_COMBINE_ROWS)));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetMin(), 1);
    EXPECT_EQ(rows->GetMax(), 6);
}

TEST_F(CombineBarTest, CustomCanvasFromTheDialogAndCancelChangesNothing)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    ::SendDlgItemMessageW(Bar(), IDC_COMBINE_CANVAS_PRESET, CB_SETCURSEL, 0, 0);
    Select(IDC_COMBINE_SIZE_MODE, kSizeFixedCanvas);
    const CombineSettings before = Record();
    ActOnDialog([](HWND w) {
        Choose(w, IDC_NP_PRESET, 6);
        Click(w, IDCANCEL);
    });
    Select(IDC_COMBINE_CANVAS_PRESET, kCanvasCustom);
    EXPECT_TRUE(DialogActDone());
    EXPECT_TRUE(SameRecord(Record(), before));

    ActOnDialog([](HWND w) {
        Choose(w, IDC_NP_PRESET, 6);   // A4 portrait: 8.27 × 11.69 inches at 200
        CheckDlgButton(w, IDC_NP_TRANSPARENT, BST_CHECKED);
        Click(w, IDOK);
    });
    Select(IDC_COMBINE_CANVAS_PRESET, kCanvasCustom);
    EXPECT_TRUE(DialogActDone());
    // The cells share the 1654 × 2338 canvas, which keeps its size: the pixels whole cells
    // leave go to the outer margins.
    EXPECT_EQ(Record().cellWidth, (1654 - 4 * 20) / 3);
    EXPECT_EQ(Record().cellHeight, (2338 - 4 * 20) / 3);
    EXPECT_EQ(ItemText(Bar(), IDC_COMBINE_SIZE_TEXT), L"Canvas size 1654\u00D72338");
    EXPECT_EQ(frame->view.GetCanvasColor().rgbReserved, 0);
    EXPECT_TRUE(SameRecord(peer.last, Record()));
}

TEST_F(CombineBarTest, AdvancedBarStylesTheCellsAndKeepsBothRecordsEqual)
{
    // A stored outline, and the basic bar's pass first: the cells are drawn in the colour the
    // advanced bar's button shows.
    TearDown();
    profile.values[L"Thickness"] = 4;
    SetUp();
    auto* button = dynamic_cast<CBCGPColorButton*>(
        CWnd::FromHandlePermanent(::GetDlgItem(Advanced(), IDC_COMBINE_OUTLINE_COLOR)));
    ASSERT_NE(nullptr, button);
    const COLORREF shown = button->GetColor();
    ASSERT_TRUE(frame->bar.ApplyLayout());
    const RGBQUAD drawn = frame->view.GetCellStyle().outlineColour;
    EXPECT_EQ(shown, RGB(drawn.rgbRed, drawn.rgbGreen, drawn.rgbBlue));
    EXPECT_EQ(4, frame->view.GetCellStyle().thickness);
    TearDown();
    profile.values.clear();
    SetUp();

    const CombineSettings& style = frame->advanced.Settings();
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Advanced(), IDC_COMBINE_OUTLINE_COLOR)));
    Type(Advanced(), IDC_COMBINE_THICKNESS, L"150");
    EXPECT_EQ(style.thickness, 100);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Advanced(), IDC_COMBINE_OUTLINE_COLOR)));
    Type(Advanced(), IDC_COMBINE_THICKNESS, L"0");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Advanced(), IDC_COMBINE_OUTLINE_COLOR)));
    Type(Advanced(), IDC_COMBINE_OPACITY, L"140");
    EXPECT_EQ(style.opacity, 100);
    EXPECT_TRUE(SameRecord(Record(), style));

    // "Rounded rectangle": a quarter of the shorter side, laid out at once.
    int full = frame->advanced.m_fullPasses;
    ::SendMessageW(Advanced(), WM_COMMAND, MAKEWPARAM(IDC_COMBINE_ROUNDED, BN_CLICKED), 0);
    EXPECT_EQ(style.radius, 240 / 4);
    EXPECT_EQ(frame->advanced.m_fullPasses, full + 1);
    EXPECT_EQ(Record().radius, 60);

    // The opacity slider lays out lightly: the model renders nothing new.
    full = frame->advanced.m_fullPasses;
    const int light = frame->advanced.m_lightPasses;
    Release(Advanced(), IDC_COMBINE_OPACITY_SLIDER, 40);
    EXPECT_EQ(style.opacity, 40);
    EXPECT_EQ(frame->advanced.m_lightPasses, light + 1);
    EXPECT_EQ(frame->advanced.m_fullPasses, full);
    Release(Advanced(), IDC_COMBINE_THICKNESS_SLIDER, 6);
    Release(Advanced(), IDC_COMBINE_RADIUS_SLIDER, 30);
    EXPECT_EQ(style.thickness, 6);
    EXPECT_EQ(style.radius, 30);
    EXPECT_EQ(frame->advanced.m_fullPasses, full + 2);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Advanced(), IDC_COMBINE_OUTLINE_COLOR)));
    EXPECT_TRUE(SameRecord(Record(), style));
    EXPECT_EQ(Number(IDC_COMBINE_MARGIN), 20);
}

TEST_F(CombineBarTest, ShadowOkLaysOutCancelLeavesAllAsItWas)
{
    for (const int press : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(press);
        const int full = frame->advanced.m_fullPasses;
        const CellStyle before = frame->view.GetCellStyle();
        ActOnDialog([press](HWND w) {
            for (HWND child = ::GetWindow(w, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                wchar_t kind[32] = {};
                ::GetClassNameW(child, kind, 32);
                // The "on" box, whatever its number: the dialog's first check box.
                if (std::wstring(kind) == L"Button" && (::GetWindowLongW(child, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX) {
                    ::SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
                    Click(w, ::GetDlgCtrlID(child));
                    break;
                }
            }
            Click(w, press);
        });
        ::SendMessageW(Advanced(), WM_COMMAND, MAKEWPARAM(IDC_COMBINE_SHADOW, BN_CLICKED), 0);
        EXPECT_TRUE(DialogActDone());
        const CellStyle after = frame->view.GetCellStyle();
        if (press == IDCANCEL) {
            EXPECT_EQ(after.shadow.enabled, before.shadow.enabled);
            EXPECT_EQ(frame->advanced.m_fullPasses, full);
        } else {
            EXPECT_EQ(after.shadow.enabled, 1);
            EXPECT_EQ(frame->advanced.m_fullPasses, full + 1);
        }
    }
}

TEST(CombineBarProfile, StoredOnDestructionReadBackAndUnsoundValuesFallBack)
{
    MapProfile profile;
    {
        CDialogBarCombine bar(&profile);
        CombineSettings s = bar.Settings();
        s.rows = 5;
        s.cellWidth = 410;
        s.opacity = 70;
        bar.TakeSettings(s);
    }
    EXPECT_EQ(profile.values[L"Rows"], 5);
    EXPECT_EQ(profile.values[L"CellWidth"], 410);
    {
        CDialogBarCombine again(&profile);
        EXPECT_EQ(again.Settings().rows, 5);
        EXPECT_EQ(again.Settings().cellWidth, 410);
        EXPECT_EQ(again.Settings().opacity, 70);
    }
    profile.values[L"CellWidth"] = 0;
    CDialogBarCombine fallen(&profile);
    EXPECT_EQ(fallen.Settings().rows, 3);
    EXPECT_EQ(fallen.Settings().cellWidth, 320);
}

} // namespace
