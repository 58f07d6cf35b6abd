// The split view: rubber bands and the crop they give, the note without a rectangle, undo of a
// crop, the zoom keeping the rectangle on its area, status texts, drag-scrolling in split mode,
// the picture path through opens and hand-overs, and the crop keys.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "SkinUI.h"
#include "SplitView.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

namespace {

class CSplitTestApp : public CWindowTestApp<CBCGPWinApp> {
public:
    CSplitTestApp() : CWindowTestApp(L"SplitViewTests") {}
};
CSplitTestApp theApp;

// What the view tells the frame, and the crop size the bar holds.
class RecordingSplitHost : public ISplitViewHost {
public:
    SIZE GetCropSize() override { return crop; }
    void SetCropSize(int width, int height) override { crop = SIZE{width, height}; }
    void SetPictureSize(int width, int height) override { picture = SIZE{width, height}; }
    void EnterCropLayout() override { ++cropLayouts; }
    void SetPreview(const CZVImage& image) override { preview = SIZE{static_cast<LONG>(image.GetWidth()), static_cast<LONG>(image.GetHeight())}; }
    void SetStatusText(UINT element, const wchar_t* text) override { status[element] = text; }
    void ShowNote(const wchar_t* text) override { notes.emplace_back(text); }

    SIZE crop = {0, 0}, picture = {0, 0}, preview = {0, 0};
    int cropLayouts = 0;
    std::map<UINT, std::wstring> status;
    std::vector<std::wstring> notes;
};

CZVImage Plain(long width, long height)
{
    CZVImage p;
    p.Create(width, height, 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(RGB(90, 160, 220)));
    return p;
}

// A 600 x 400 view with a 400 x 300 picture at zoom 1: the canvas is (100, 50) - (500, 350).
class SplitViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        view.SetHost(&host);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"split", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, nullptr,
                                  nullptr));
        view.UpdateClientRect();
        Show(400, 300, 1.0f);
    }
    void TearDown() override
    {
        view.DestroyWindow();
        PumpPending();
    }
    void Show(long width, long height, float zoom)
    {
        ASSERT_TRUE(view.SetImage(Plain(width, height)));
        view.doc.zoom = zoom;
        view.doc.historyOn = 1;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        view.Recompose();
    }
    // A press at from; the tracker's loop takes the queued moves and the release.
    void Drag(POINT from, POINT to)
    {
        view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
        view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        PumpPending();
    }
    void Click(POINT at)
    {
        view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PumpPending();
    }

    RecordingSplitHost host;
    CSplitView view;
};

TEST_F(SplitViewTest, RubberBandsGiveTheCrop)
{
    struct Case {
        const char* what;
        POINT from, to;
        RECT expected;   // picture pixels
    } cases[] = {
        {"down right", {150, 100}, {350, 250}, {50, 50, 250, 200}},
        {"up left", {350, 250}, {150, 100}, {50, 50, 250, 200}},
        {"past the picture", {400, 300}, {580, 390}, {300, 250, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.ClearCropRect();
        host.cropLayouts = 0;
        Drag(c.from, c.to);
        ASSERT_TRUE(view.HasCropRect());
        EXPECT_LE(view.cropTracker.m_rect.left, view.cropTracker.m_rect.right);   // normalised
        EXPECT_FALSE(view.IsSplitMode());
        EXPECT_EQ(1, host.cropLayouts);
        const RECT r = view.CropPictureRect();
        EXPECT_EQ(c.expected.left, r.left);
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
        EXPECT_EQ(c.expected.right - c.expected.left, host.preview.cx);
    }
    // A click outside that draws nothing empties the rectangle and the rectangle pane.
    host.status[ID_STATUS_RECT] = L"old";
    Click(POINT{20, 20});
    EXPECT_FALSE(view.HasCropRect());
    EXPECT_EQ(L"", host.status[ID_STATUS_RECT]);
}

// A drag of the rectangle's corner given up with the right button or Escape puts the rectangle
// and its sizes back and crops nothing; a click inside it crops.
TEST_F(SplitViewTest, ACornerDragGivenUpCropsNothing)
{
    enum class End { RightButton, Escape, Click };
    for (const End end : {End::RightButton, End::Escape, End::Click}) {
        SCOPED_TRACE(end == End::RightButton ? "right button" : end == End::Escape ? "Escape" : "a click inside");
        Show(400, 300, 1.0f);
        view.ClearCropRect();
        Drag(POINT{150, 100}, POINT{350, 250});
        const CRect drawn = view.cropTracker.m_rect;
        const SIZE size = host.crop;
        ASSERT_EQ(200, size.cx);
        CPoint press = drawn.BottomRight();
        if (end == End::Click) {
            press = drawn.CenterPoint();
        } else {
            ASSERT_NE(CZVRectTracker::hitNothing, view.cropTracker.HitTest(press));
            ASSERT_NE(CZVRectTracker::hitMiddle, view.cropTracker.HitTest(press));
            view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 60, press.y + 40));
            if (end == End::Escape)
                view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            else
                view.PostMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(press.x + 60, press.y + 40));
        }
        view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        PumpPending();
        if (end == End::Click) {
            EXPECT_EQ(200, view.doc.docWidth);
            continue;
        }
        EXPECT_EQ(400, view.doc.docWidth) << "no crop";
        EXPECT_EQ(300, view.doc.docHeight);
        EXPECT_EQ(drawn, view.cropTracker.m_rect);
        EXPECT_EQ(size.cx, host.crop.cx);
        EXPECT_EQ(size.cy, host.crop.cy);
    }
}

TEST_F(SplitViewTest, CropTypedSizeUndoAndTheNote)
{
    // Crop mode without a rectangle: only the note.
    view.SetSplitMode(false);
    EXPECT_FALSE(view.ApplyCrop());
    EXPECT_EQ(1u, host.notes.size());
    EXPECT_EQ(400, view.doc.docWidth);

    Drag(POINT{150, 100}, POINT{350, 250});
    host.crop = SIZE{120, 80};   // typed into the bar: from the rectangle's top left
    ASSERT_TRUE(view.ApplyCrop());
    EXPECT_EQ(120, view.doc.docWidth);
    EXPECT_EQ(80, view.doc.docHeight);
    EXPECT_EQ(120, host.picture.cx);
    EXPECT_EQ(120, host.preview.cx);
    EXPECT_FALSE(view.HasCropRect());
    EXPECT_TRUE(view.croppedAfterMargins);

    view.Undo();
    EXPECT_EQ(400, view.doc.docWidth);
    EXPECT_EQ(400, host.picture.cx);
    EXPECT_EQ(300, host.picture.cy);
    EXPECT_EQ(400, host.preview.cx);
}

TEST_F(SplitViewTest, ZoomKeepsTheRectangleOnItsArea)
{
    Drag(POINT{150, 100}, POINT{350, 250});
    host.crop = SIZE{200, 150};
    const RECT before = view.CropPictureRect();
    view.ZoomStep(FALSE);
    PumpPending();
    const float zoom = view.doc.zoom;
    ASSERT_LT(zoom, 1.0f);
    host.crop = SplitTrackerSize(zoom, view.cropTracker.m_rect);
    const RECT after = view.CropPictureRect();
    EXPECT_NEAR(before.left, after.left, 2);
    EXPECT_NEAR(before.top, after.top, 2);
    EXPECT_NEAR(before.right, after.right, 3);
    EXPECT_NEAR(before.bottom, after.bottom, 3);
}

TEST_F(SplitViewTest, StatusTexts)
{
    view.SetSplitMode(false);
    view.UpdateStatusText(0, 150, 60);
    EXPECT_EQ(L"X:Y=50:10", host.status[ID_STATUS_POSITION]);
    view.UpdateStatusText(0, 50, 10);
    EXPECT_EQ(L"", host.status[ID_STATUS_POSITION]);
    view.cropTracker.m_rect.SetRect(300, 200, 100, 50);   // while dragging, reversed
    view.UpdateStatusText(MK_LBUTTON, 300, 200);
    EXPECT_EQ(L"0:0 ===>200:150 (W=200,H=150,W/H=1.333)", host.status[ID_STATUS_RECT]);
    EXPECT_EQ(L"X:Y=0:0", host.status[ID_STATUS_POSITION]);
}

TEST_F(SplitViewTest, SplitModeDragScrollsBackToZero)
{
    Show(2000, 1500, 1.0f);
    view.SetSplitMode(true);
    ASSERT_TRUE(view.hBar.m_hWnd && view.hBar.GetScrollLimit() > 0);
    view.doc.hPos = 0;
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 200));
    EXPECT_EQ(50, view.doc.hPos);
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(320, 200));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(320, 200));
    EXPECT_EQ(0, view.doc.hPos);
    EXPECT_FALSE(view.HasCropRect());
}

TEST_F(SplitViewTest, PicturePathFollowsThePictureOnScreen)
{
    testsupport::TempFolder temp;
    const std::wstring a = temp.At(L"a.png"), b = temp.At(L"b.png");
    ASSERT_TRUE(Plain(64, 48).SaveFile(a.c_str()));
    ASSERT_TRUE(Plain(32, 24).SaveFile(b.c_str()));
    ASSERT_TRUE(view.OpenPicture(a.c_str()));
    EXPECT_EQ(a.c_str(), view.picturePath);
    EXPECT_EQ(64, host.picture.cx);
    ASSERT_TRUE(view.OpenPicture(b.c_str()));   // a listed row shown
    EXPECT_EQ(b.c_str(), view.picturePath);
    // A file that does not open keeps the picture and its path, and says so.
    EXPECT_FALSE(view.OpenPicture(temp.At(L"missing.png").c_str()));
    EXPECT_EQ(b.c_str(), view.picturePath);
    EXPECT_EQ(32, view.doc.docWidth);
    EXPECT_EQ(1u, host.notes.size());
    // Handed over from another frame: no file.
    view.margins.left = 0.5f;
    ASSERT_TRUE(view.SetImage(Plain(10, 10)));
    EXPECT_TRUE(view.picturePath.IsEmpty());
    EXPECT_FLOAT_EQ(0.0f, view.margins.left);
}

TEST_F(SplitViewTest, CropKeys)
{
    Drag(POINT{150, 100}, POINT{350, 250});
    const CRect drawn = view.cropTracker.m_rect;
    MSG key = {view.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0};
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    EXPECT_EQ(drawn.left + 1, view.cropTracker.m_rect.left);
    key.wParam = VK_ESCAPE;
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    EXPECT_FALSE(view.HasCropRect());
    Drag(POINT{150, 100}, POINT{350, 250});
    host.crop = SplitTrackerSize(1.0f, view.cropTracker.m_rect);
    key.wParam = VK_RETURN;
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    EXPECT_EQ(200, view.doc.docWidth);
}

} // namespace

namespace {

// How much darker than the plain picture a column of the view is over rows y0 to y1: the grid
// line's ink, summed.
double InkAcross(CSplitView& view, int x, int y0, int y1)
{
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(view.m_hWnd);
    const COLORREF plain = ::GetPixel(dc, x, y0);
    double ink = 0;
    for (int y = y0; y <= y1; ++y) {
        const COLORREF c = ::GetPixel(dc, x, y);
        const int drop = (GetRValue(plain) + GetGValue(plain) + GetBValue(plain)) - (GetRValue(c) + GetGValue(c) + GetBValue(c));
        ink += std::max(0, drop) / 3.0;
    }
    ::ReleaseDC(view.m_hWnd, dc);
    return ink;
}

} // namespace

// At twice the display's scale the crop handles and the grid's lines are twice as large.
TEST(SplitViewScaleTest, HandlesAndGridLinesGrowWithTheDisplay)
{
    const double kept = globalData.m_dblImageScale;
    double ink[2] = {};
    int handles[2] = {};
    for (int i = 0; i < 2; ++i) {
        globalData.m_dblImageScale = i == 0 ? 1.0 : 2.0;
        RecordingSplitHost host;
        CSplitView view;
        view.SetHost(&host);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"split", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, nullptr,
                                  nullptr));
        view.UpdateClientRect();
        ASSERT_TRUE(view.SetImage(Plain(400, 300)));
        view.doc.zoom = 1.0f;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        view.SetSplitMode(true);
        view.SetPieceSize(400.0f / 3, 100.0f);
        view.Recompose();
        handles[i] = view.cropTracker.m_nHandleSize;
        // The line at 100 picture pixels down, looked at between two vertical lines.
        const RECT& c = view.doc.canvasRect;
        ink[i] = InkAcross(view, c.left + 60, c.top + 90, c.top + 110);
        view.DestroyWindow();
        PumpPending();
    }
    globalData.m_dblImageScale = kept;
    EXPECT_EQ(CSplitView::kCropHandleSize, handles[0]);
    EXPECT_EQ(2 * CSplitView::kCropHandleSize, handles[1]);
    ASSERT_GT(ink[0], 20.0);
    EXPECT_GT(ink[1] / ink[0], 1.6);
    EXPECT_LT(ink[1] / ink[0], 2.4);
}
