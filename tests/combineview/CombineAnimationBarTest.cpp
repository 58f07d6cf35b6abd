// The combiner's animation bar over a real view and model, driven by messages: the mode switch,
// typed delays for the clicked cell or for all, and the playback with its thread.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "BCGPFrameWnd.h"
#include "CombineBarsIds.h"
#include "CombineLayout.h"
#include "CombineView.h"
#include "CombineViewOwner.h"
#include "DialogBarCombineAnimation.h"
#include "PagesManage.h"
#include "WindowTestApp.h"

namespace {

class AnimationFrame : public CBCGPFrameWnd, public QuietCombineViewHost, public CombineViewOwner, public ICombineBarHost {
public:
    CPagesManage& Model() override { return model; }
    void LoadCellDelay(DWORD) override { bar.LoadCurrentDelay(); }
    void RenderDone() override {}
    CCombineView* CombineView() override { return &view; }
    CCombineView& ChoosingView() override { return view; }
    CPagesManage& CombineModel() override { return model; }
    std::vector<SIZE> PictureSizes() override { return {}; }
    void SetFrameTitle(const wchar_t* text) override { title = text; }
    void ClearDocumentPath() override { path.clear(); }
    void StopPlayback() override { bar.Stop(); }

    CCombineView view;
    CPagesManage model;
    CDialogBarCombineAnimation bar;
    std::wstring title, path;
};

class CombineAnimationBarTest : public ::testing::Test {
public:
    void SetUp() override
    {
        frame = new AnimationFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"combine", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        frame->view.SetHost(frame);
        frame->model.SetOwner(frame);
        ASSERT_TRUE(frame->view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST));
        frame->bar.SetHost(frame);
        ASSERT_TRUE(frame->bar.Create(L"Animation", frame, FALSE, IDD_COMBINE_ANIMATION_BAR,
                                      WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE903));
        frame->RecalcLayout();
        settings.rows = settings.columns = 2;
    }
    void TearDown() override
    {
        frame->view.StopAnimation();
        frame->model.CancelRendering();
        frame->DestroyWindow();
        PumpPending();
    }
    HWND Bar() { return frame->bar.GetSafeHwnd(); }
    bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(Bar(), id)) != FALSE; }
    void Click(int id) { ::SendMessageW(Bar(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(Bar(), id))); }
    void TypeDelay(const wchar_t* seconds) { ::SetDlgItemTextW(Bar(), IDC_COMBINE_DELAY, seconds); }
    void Target(int index)
    {
        ::SendDlgItemMessageW(Bar(), IDC_COMBINE_DELAY_TARGET, CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessageW(Bar(), WM_COMMAND, MAKEWPARAM(IDC_COMBINE_DELAY_TARGET, CBN_SELCHANGE),
                       LPARAM(::GetDlgItem(Bar(), IDC_COMBINE_DELAY_TARGET)));
    }
    // Pictures in the model, laid into the 2 x 2 grid and rendered.
    void LayOut(int pictures)
    {
        for (int i = 0; i < pictures; ++i) {
            CZVImage p;
            p.Create(64, 48, 24);
            p.SetRectColor(RECT{0, 0, 64, 48}, RGBQUAD{BYTE(60 * i), 90, BYTE(200 - 50 * i), 0});
            frame->model.AddImage(p, false, nullptr);
        }
        ASSERT_TRUE(RunBarLayout(frame, settings, RGB(255, 255, 255), true));
        ASSERT_TRUE(PumpUntil([&] { return !frame->model.IsRendering(); }, 20000));
        frame->model.StopSlotThreads();
        PumpPending();
        frame->view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    }
    DWORD CellDelay(int layer) { return frame->view.doc.layers.layers[size_t(layer)].displayed.GetFrameDelay(); }

    AnimationFrame* frame = nullptr;
    CombineSettings settings;
};

TEST_F(CombineAnimationBarTest, TheSwitchTitlesTheFrameDropsItsPathAndEnablesTheControls)
{
    const int modeControls[] = {IDC_COMBINE_DELAY, IDC_COMBINE_DELAY_SPIN, IDC_COMBINE_DELAY_TARGET, IDC_COMBINE_PLAY};
    for (int id : modeControls)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(IDC_COMBINE_STOP));
    EXPECT_TRUE(Enabled(IDC_COMBINE_TOGGLE_ANIMATION));
    frame->path = L"C:\\out\\grid.jpg";
    Click(IDC_COMBINE_TOGGLE_ANIMATION);
    EXPECT_TRUE(frame->bar.IsAnimationMode());
    EXPECT_EQ(frame->title, L"Animation");
    EXPECT_EQ(frame->path, L"");
    for (int id : modeControls)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(IDC_COMBINE_STOP)) << "nothing plays yet";
    frame->path = L"C:\\out\\cells.gif";
    Click(IDC_COMBINE_TOGGLE_ANIMATION);
    EXPECT_FALSE(frame->bar.IsAnimationMode());
    EXPECT_EQ(frame->title, L"Combine");
    EXPECT_EQ(frame->path, L"") << "a flat save must not overwrite the GIF";
    for (int id : modeControls)
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(CombineAnimationBarTest, TypedDelaysAreKeptInHundredthsForTheCurrentCellOrForAll)
{
    LayOut(3);
    Click(IDC_COMBINE_TOGGLE_ANIMATION);
    const struct {
        const wchar_t* typed;
        DWORD hundredths;
    } cases[] = {{L"0.25", 25}, {L"0.999", 99}, {L"2.3", 230}};
    for (const auto& c : cases) {
        Target(CDialogBarCombineAnimation::kAllFrames);
        TypeDelay(c.typed);
        EXPECT_EQ(frame->bar.Delay(), int32_t(c.hundredths)) << c.typed;
        for (int layer = 1; layer <= 4; ++layer)
            EXPECT_EQ(CellDelay(layer), c.hundredths) << c.typed << " layer " << layer;
        EXPECT_EQ(CellDelay(0), 0u) << "the canvas is no frame";

        TypeDelay(L"0");
        Target(CDialogBarCombineAnimation::kCurrentFrame);
        frame->view.doc.layers.currentId = 2;
        TypeDelay(c.typed);
        EXPECT_EQ(CellDelay(2), c.hundredths) << c.typed;
        EXPECT_EQ(CellDelay(1), 0u) << c.typed;
        EXPECT_EQ(CellDelay(3), 0u) << c.typed;
    }
    // A clicked cell shows its own delay; a re-render keeps it.
    frame->view.doc.layers.currentId = 1;
    frame->bar.LoadCurrentDelay();
    EXPECT_EQ(frame->bar.Delay(), 0);
    frame->view.doc.layers.currentId = 2;
    frame->bar.LoadCurrentDelay();
    EXPECT_EQ(frame->bar.Delay(), 230);
    ASSERT_TRUE(RunBarLayout(frame, settings, RGB(255, 255, 255), false));
    EXPECT_EQ(CellDelay(2), 230u);

    // Full passes (a row more, a picture added) make the cells again: the delays stay with their
    // pictures.
    const auto fullPass = [&] {
        ASSERT_TRUE(RunBarLayout(frame, settings, RGB(255, 255, 255), true));
        ASSERT_TRUE(PumpUntil([&] { return !frame->model.IsRendering(); }, 20000));
        frame->model.StopSlotThreads();
        PumpPending();
        frame->view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    };
    settings.rows = 3;
    fullPass();
    EXPECT_EQ(CellDelay(2), 230u);
    EXPECT_EQ(CellDelay(1), 0u);
    CZVImage more;
    more.Create(64, 48, 24);
    frame->model.AddImage(more, false, nullptr);
    fullPass();
    EXPECT_EQ(CellDelay(2), 230u);
    // A clicked cell's 0 reads as seconds with their tenth.
    frame->view.doc.layers.currentId = 1;
    frame->bar.LoadCurrentDelay();
    wchar_t shown[32] = {};
    ::GetDlgItemTextW(Bar(), IDC_COMBINE_DELAY, shown, 32);
    EXPECT_STREQ(L"0.0", shown);
}

TEST_F(CombineAnimationBarTest, PlaybackNeedsTwoRealCellsAndStopsOnStopAndBeforeALayout)
{
    LayOut(1);
    Click(IDC_COMBINE_TOGGLE_ANIMATION);
    Click(IDC_COMBINE_PLAY);
    EXPECT_FALSE(frame->bar.IsPlaying()) << "one real cell plays nothing";
    EXPECT_TRUE(Enabled(IDC_COMBINE_PLAY));
    EXPECT_FALSE(Enabled(IDC_COMBINE_STOP));

    LayOut(2);
    Click(IDC_COMBINE_PLAY);
    ASSERT_TRUE(frame->bar.IsPlaying());
    {
        // The frames play over the background alone: the pictures' colours show in one frame's
        // place, centred, never in the grid around it.
        CRect client;
        frame->view.GetClientRect(&client);
        const auto isCell = [](COLORREF c) {
            const auto like = [&](int r, int g, int b) {
                return std::abs(GetRValue(c) - r) <= 8 && std::abs(GetGValue(c) - g) <= 8 && std::abs(GetBValue(c) - b) <= 8;
            };
            return like(200, 90, 0) || like(150, 90, 60);   // the two pictures of LayOut
        };
        // Where the pictures' colours are on screen, once the playing thread shows frames and
        // a real cell's frame is shown.
        CRect cells;
        ASSERT_TRUE(PumpUntil([&] {
            if (frame->view.displayMode.load() != 1)
                return false;
            frame->view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            CPixelCanvas shown(client.Width(), client.Height(), RGB(0, 0, 0));
            HDC screen = ::GetDC(frame->view.m_hWnd);
            ::BitBlt(shown.DC().m_hDC, 0, 0, client.Width(), client.Height(), screen, 0, 0, SRCCOPY);
            ::ReleaseDC(frame->view.m_hWnd, screen);
            cells.SetRectEmpty();
            for (int y = 0; y < client.Height(); ++y)
                for (int x = 0; x < client.Width(); ++x)
                    if (isCell(shown.At(x, y)))
                        cells |= CRect(x, y, x + 1, y + 1);
            return !cells.IsRectEmpty();
        }, 10000)) << "a picture's frame is shown";
        const CZVImage& one = frame->view.doc.layers.layers[1].displayed;
        EXPECT_LE(cells.Width(), int(one.GetWidth() * frame->view.doc.zoom) + 2);
        EXPECT_LE(cells.Height(), int(one.GetHeight() * frame->view.doc.zoom) + 2);
        EXPECT_NEAR(cells.CenterPoint().x, client.CenterPoint().x, 2);
        EXPECT_NEAR(cells.CenterPoint().y, client.CenterPoint().y, 2);
    }
    EXPECT_FALSE(Enabled(IDC_COMBINE_PLAY));
    EXPECT_TRUE(Enabled(IDC_COMBINE_STOP));
    Click(IDC_COMBINE_STOP);
    EXPECT_FALSE(frame->bar.IsPlaying());
    EXPECT_EQ(frame->view.animThread, nullptr) << "the thread is joined and gone";
    EXPECT_TRUE(Enabled(IDC_COMBINE_PLAY));
    EXPECT_FALSE(Enabled(IDC_COMBINE_STOP));

    Click(IDC_COMBINE_PLAY);
    ASSERT_TRUE(frame->bar.IsPlaying());
    ASSERT_TRUE(RunBarLayout(frame, settings, RGB(255, 255, 255), false));
    EXPECT_FALSE(frame->bar.IsPlaying());
    EXPECT_EQ(frame->view.animThread, nullptr);
    EXPECT_TRUE(Enabled(IDC_COMBINE_PLAY));

    Click(IDC_COMBINE_PLAY);
    ASSERT_TRUE(frame->bar.IsPlaying());
    Click(IDC_COMBINE_TOGGLE_ANIMATION);
    EXPECT_FALSE(frame->bar.IsPlaying()) << "leaving the mode stops the playback";
}

} // namespace
