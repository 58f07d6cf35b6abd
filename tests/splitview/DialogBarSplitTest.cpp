// The split settings bar over a view: piece sizes of a grid and of typed sizes, quick grids, the
// spins' limits on a small picture, the profile's counts, and the ratio list reaching the tracker.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "BCGPFrameWnd.h"
#include "DialogBarSplit.h"
#include "QueuedBoxAnswers.h"
#include "SplitBarIds.h"
#include "SplitView.h"
#include "TestSupport.h"
#include "ToolOptionTables.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

class ScriptedBarHost : public ISplitBarHost {
public:
    bool AskRatio(unsigned& width, unsigned& height) override
    {
        ++asked;
        width = ratioWidth;
        height = ratioHeight;
        return answer;
    }
    bool answer = false;
    unsigned ratioWidth = 0, ratioHeight = 0;
    int asked = 0;
};

struct BarFrame {
    CBCGPFrameWnd* frame = new CBCGPFrameWnd;
    CSplitView view;
    CDialogBarSplit bar;
    ScriptedBarHost host;

    explicit BarFrame(long width = 1000, long height = 750)
    {
        EXPECT_TRUE(frame->Create(nullptr, L"Bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 700)));
        EXPECT_TRUE(view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST));
        bar.SetView(&view);
        bar.SetHost(&host);
        EXPECT_TRUE(bar.Create(L"Split bar", frame, FALSE, IDD_SPLIT_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9301));
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        CZVImage picture;
        picture.Create(width, height, 24);
        EXPECT_TRUE(view.SetImage(picture));
        view.doc.zoom = 1.0f;
        bar.SetPictureSize(width, height);
        PumpPending();
    }
    ~BarFrame()
    {
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        PumpPending();
    }
    int Edit(int id) { return static_cast<int>(bar.GetDlgItemInt(id, nullptr, TRUE)); }
};

TEST(DialogBarSplitTest, PieceSizesOfTheGrid)
{
    BarFrame f;
    f.bar.QuickGrid(3);
    EXPECT_EQ(333, f.Edit(IDC_SPLIT_PIECE_WIDTH));
    EXPECT_EQ(250, f.Edit(IDC_SPLIT_PIECE_HEIGHT));
    EXPECT_TRUE(f.view.IsSplitMode());
    EXPECT_FLOAT_EQ(1000.0f / 3, f.view.doc.gridCellWidth);   // the grid at exact thirds
    EXPECT_FLOAT_EQ(250.0f, f.view.doc.gridCellHeight);

    // Rows typed as 0 read as 1.
    f.bar.SetDlgItemInt(IDC_SPLIT_ROWS, 0);
    f.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_EQ(1, f.bar.m_rows);
    EXPECT_EQ(750u, f.bar.m_pieceHeight);

    // A typed piece width makes the grid that wide whatever the columns.
    f.bar.SetDlgItemInt(IDC_SPLIT_PIECE_WIDTH, 200);
    f.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_FLOAT_EQ(200.0f, f.view.doc.gridCellWidth);
    f.bar.SetDlgItemInt(IDC_SPLIT_PIECE_WIDTH, 0);
    f.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_FLOAT_EQ(1.0f, f.view.doc.gridCellWidth);

    // A quick grid already in force changes nothing.
    f.bar.QuickGrid(4);
    f.view.doc.gridCellWidth = 7.0f;
    f.bar.QuickGrid(4);
    EXPECT_FLOAT_EQ(7.0f, f.view.doc.gridCellWidth);
}

// A size or count box left holding no whole number ("2.", "3.0", a lone "-") is named by its
// label once it settles, and the grid in force stays; the number typed after it is taken.
TEST(DialogBarSplitTest, ABoxHoldingNoWholeNumberIsNamedWhenItSettles)
{
    BarFrame f;
    f.bar.QuickGrid(3);
    const struct {
        int id;
        const wchar_t* label;
        const wchar_t* typed;
    } cases[] = {{IDC_SPLIT_PIECE_WIDTH, L"Width", L"2."},
                 {IDC_SPLIT_PIECE_HEIGHT, L"Height", L"3.0"},
                 {IDC_SPLIT_COLUMNS, L"Columns", L"-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        testsupport::g_boxTexts.clear();
        testsupport::g_answers = {IDOK};
        f.bar.SetDlgItemText(c.id, c.typed);
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        f.bar.SendMessage(WM_KQ_VALUE_SETTLED);
        ::KillTimer(nullptr, answering);
        ASSERT_EQ(1u, testsupport::g_boxTexts.size());
        EXPECT_NE(testsupport::g_boxTexts[0].find(std::wstring(L"The box \"") + c.label + L"\" holds \"" + c.typed +
                                                  L"\", which is not a whole number."),
                  std::wstring::npos)
            << testing::PrintToString(testsupport::g_boxTexts[0]);
        EXPECT_FLOAT_EQ(1000.0f / 3, f.view.doc.gridCellWidth);
        EXPECT_FLOAT_EQ(250.0f, f.view.doc.gridCellHeight);
        f.bar.QuickGrid(4);
        f.bar.QuickGrid(3); // the boxes show the grid again
    }
    f.bar.SetDlgItemInt(IDC_SPLIT_PIECE_WIDTH, 200);
    f.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_FLOAT_EQ(200.0f, f.view.doc.gridCellWidth);
}

TEST(DialogBarSplitTest, CountsHeldToThePictureAndTheProfile)
{
    BarFrame f(50, 40);
    double low = 0, high = 0, step = 0;
    f.bar.m_spinColumns.GetRangeAndDelta(low, high, step);
    EXPECT_EQ(50.0, high);
    f.bar.m_spinRows.GetRangeAndDelta(low, high, step);
    EXPECT_EQ(40.0, high);
    EXPECT_EQ(1.0, low);

    CWinApp* app = AfxGetApp();
    if (!app->m_pszRegistryKey)
        app->SetRegistryKey(L"LumivoSplitTests");
    app->WriteProfileInt(L"Split", L"Rows", 0);
    app->WriteProfileInt(L"Split", L"Columns", 500);
    EXPECT_EQ(1, CDialogBarSplit::ReadCount(L"Rows"));
    EXPECT_EQ(100, CDialogBarSplit::ReadCount(L"Columns"));
    app->WriteProfileInt(L"Split", L"Rows", 3);
    app->WriteProfileInt(L"Split", L"Columns", 3);

    // Counts typed: the piece size in force shows, and a settle keeps it.
    BarFrame big(5120, 2880);
    big.bar.QuickGrid(3);
    ASSERT_EQ(1706, big.Edit(IDC_SPLIT_PIECE_WIDTH));
    big.bar.SetDlgItemInt(IDC_SPLIT_ROWS, 12);
    big.bar.SetDlgItemInt(IDC_SPLIT_COLUMNS, 12);
    EXPECT_EQ(426, big.Edit(IDC_SPLIT_PIECE_WIDTH));
    EXPECT_EQ(240, big.Edit(IDC_SPLIT_PIECE_HEIGHT));
    big.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_EQ(426, big.Edit(IDC_SPLIT_PIECE_WIDTH));
    EXPECT_EQ(240, big.Edit(IDC_SPLIT_PIECE_HEIGHT));
    EXPECT_NEAR(5120.0 / 12, big.view.doc.gridCellWidth, 0.01);
    EXPECT_NEAR(240.0, big.view.doc.gridCellHeight, 0.01);

    // The rows' settle arrives while the columns box is emptied and typed again: the box keeps
    // what the user has typed (the old count put back would have gone before the next keys,
    // 123 for 12), and its own settle takes both counts.
    big.bar.QuickGrid(3);
    big.bar.SetDlgItemInt(IDC_SPLIT_ROWS, 12);
    CWnd* columns = big.bar.GetDlgItem(IDC_SPLIT_COLUMNS);
    big.bar.m_editColumns.m_nSettleDelay = 50;
    columns->SendMessage(EM_SETSEL, 0, -1);
    columns->SendMessage(WM_CHAR, VK_BACK, 0);
    big.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    for (wchar_t key : {L'1', L'2'}) {
        columns->SendMessage(WM_CHAR, key, 0);
        big.bar.SendMessage(WM_KQ_VALUE_SETTLED);
    }
    CString typed;
    columns->GetWindowText(typed);
    EXPECT_EQ(L"12", std::wstring(typed));
    ASSERT_TRUE(PumpUntil([&] { return !big.bar.m_editColumns.IsSettling(); }));
    PumpPending();
    EXPECT_EQ(12, big.bar.m_rows);
    EXPECT_EQ(12, big.bar.m_columns);
    EXPECT_EQ(426, big.Edit(IDC_SPLIT_PIECE_WIDTH));
    EXPECT_NEAR(5120.0 / 12, big.view.doc.gridCellWidth, 0.01);
}

// A bar that never had a picture keeps the counts it read: closing it stores them unchanged
// (they were held to a picture of no pixels, 1 x 1).
TEST(DialogBarSplitTest, ABarWithoutAPictureKeepsItsCounts)
{
    CWinApp* app = AfxGetApp();
    if (!app->m_pszRegistryKey)
        app->SetRegistryKey(L"LumivoSplitTests");
    app->WriteProfileInt(L"Split", L"Rows", 4);
    app->WriteProfileInt(L"Split", L"Columns", 5);
    {
        auto* frame = new CBCGPFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"Bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 700)));
        CDialogBarSplit bar;
        ASSERT_TRUE(bar.Create(L"Split bar", frame, FALSE, IDD_SPLIT_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9301));
        bar.EnterSplitMode();
        EXPECT_EQ(4, bar.GetDlgItemInt(IDC_SPLIT_ROWS));
        EXPECT_EQ(5, bar.GetDlgItemInt(IDC_SPLIT_COLUMNS));
        frame->DestroyWindow();
        PumpPending();
    }
    EXPECT_EQ(4, CDialogBarSplit::ReadCount(L"Rows"));
    EXPECT_EQ(5, CDialogBarSplit::ReadCount(L"Columns"));
    app->WriteProfileInt(L"Split", L"Rows", 3);
    app->WriteProfileInt(L"Split", L"Columns", 3);
}

TEST(DialogBarSplitTest, RatioListReachesTheTracker)
{
    BarFrame f;
    int count = 0;
    const CropRatio* ratios = CropRatios(count);
    for (int i = 0; i < count; ++i) {
        if (i == kCropAssign)
            continue;
        f.bar.ChooseRatio(i);
        EXPECT_FLOAT_EQ(ratios[i].aspect, f.view.cropTracker.GetAspect()) << i;
    }
    f.bar.ChooseRatio(1);
    f.host.answer = false;   // "Assign Ratio" cancelled: 1:1 stays
    f.bar.ChooseRatio(kCropAssign);
    EXPECT_FLOAT_EQ(1.0f, f.view.cropTracker.GetAspect());
    EXPECT_EQ(1, f.bar.m_comboRatio.GetCurSel());
    f.host.answer = true;
    f.host.ratioWidth = 4;
    f.host.ratioHeight = 5;
    f.bar.ChooseRatio(kCropAssign);
    EXPECT_FLOAT_EQ(1.25f, f.view.cropTracker.GetAspect());
    EXPECT_EQ(2, f.host.asked);
}

} // namespace

namespace {

// Each control of the row holds its words (and picture), and none runs into the next.
void ExpectRowFits(CDialogBarSplit& bar, const std::vector<int>& row)
{
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(bar.GetFont());
    int right = -1;
    for (int id : row) {
        CWnd* item = bar.GetDlgItem(id);
        ASSERT_NE(nullptr, item) << id;
        CRect r;
        item->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        CString text;
        item->GetWindowText(text);
        wchar_t cls[16] = {};
        ::GetClassNameW(item->m_hWnd, cls, 16);
        if (_wcsicmp(cls, L"Static") == 0 || _wcsicmp(cls, L"Button") == 0)
            EXPECT_GE(r.Width(), dc.GetTextExtent(text).cx) << id;
        EXPECT_GE(r.left, right) << id;
        right = r.right;
    }
    dc.SelectObject(old);
}

} // namespace

// Longer words move the rest of the row along, in both layouts and both languages.
TEST(DialogBarSplitTest, CaptionsWidenToTheirWords)
{
    BarFrame f;
    const std::vector<int> split = {IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_SPLIT_ROWS_LABEL, IDC_SPLIT_ROWS,
                                    IDC_SPLIT_COLUMNS_LABEL, IDC_SPLIT_COLUMNS, IDC_SPLIT_WIDTH_LABEL, IDC_SPLIT_PIECE_WIDTH,
                                    IDC_SPLIT_HEIGHT_LABEL, IDC_SPLIT_PIECE_HEIGHT, IDC_SPLIT_GRID2, IDC_SPLIT_GRID3,
                                    IDC_SPLIT_GRID4, IDC_SPLIT_TO_COMBINE};
    const std::vector<int> crop = {IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_SPLIT_RATIO_LABEL, IDC_SPLIT_RATIO,
                                   IDC_CROP_WIDTH_LABEL, IDC_CROP_WIDTH, IDC_CROP_HEIGHT_LABEL, IDC_CROP_HEIGHT,
                                   IDC_SPLIT_CROP, IDC_SPLIT_RESET};
    ExpectRowFits(f.bar, split);
    ExpectRowFits(f.bar, crop);
    // A word far longer than the template's room: the label grows and its neighbours move; back
    // in the short words the row is as before.
    CRect before;
    f.bar.GetDlgItem(IDC_SPLIT_COLUMNS)->GetWindowRect(&before);
    testsupport::TempFolder temp;
    const std::wstring words = temp.At(L"Long.txt");
    const std::wstring text = L"\xFEFFRows\r\nRows of pieces down the picture\r\n\r\n";
    ASSERT_TRUE(testsupport::TempFolder::Put(words, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)));
    ASSERT_TRUE(LoadLanguageFile(words.c_str()));
    f.bar.UpdateTexts();
    CRect moved;
    f.bar.GetDlgItem(IDC_SPLIT_COLUMNS)->GetWindowRect(&moved);
    EXPECT_GT(moved.left, before.left + 40);
    ExpectRowFits(f.bar, split);
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    f.bar.UpdateTexts();
    ExpectRowFits(f.bar, split);
    ExpectRowFits(f.bar, crop);
    LoadCurrentLanguage();
    f.bar.UpdateTexts();
    CRect after;
    f.bar.GetDlgItem(IDC_SPLIT_COLUMNS)->GetWindowRect(&after);
    EXPECT_EQ(before, after);
}
