// The picture edit view under the display with a recording host: status texts, the canvas hooks,
// the delete question, the selection outline, the crop and the picture intake.
#include <cmath>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include "CanvasTestApp.h"
#include "DragDataSource.h"
#include "PicEditView.h"
#include "PopupMenu.h"
#include "BCGPMDIFrameWnd.h"
#include <vector>
#include "TestSupport.h"
#include "DlgShadowOption.h"
#include "ShadowOptionIds.h"
#include <commctrl.h>
#include <cstring>

namespace {

// Used to turn a layer by a quarter turn backwards, -π/2, which the status pane reports as
// A=270.0°.
const double kViewPi = 3.14159265358979323846;

// A picture file that the intake table opens.
std::wstring pictureFile;

// Builds a 24-bit picture of the given size filled with one colour; every picture, layer and
// dropped file in these tests comes from it, so pixel checks only need to tell colours apart.
CZVImage ViewPlain(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(width, height, 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

// Records what the view tells its host.
class RecordingHost : public IEditorHost {
public:
    // Both return -1 by default through fixedWidth and fixedHeight, so crop tests can switch a
    // fixed crop size on per case, 100 x 100 or 300 x 200 below.
    int GetFixedCropWidth() override { return fixedWidth; }
    int GetFixedCropHeight() override { return fixedHeight; }
    void SetCropFields(int width, int height) override { cropFields = SIZE{width, height}; }
    // Keeps only the last text per status element, so a test reads what the pane would show after
    // the call; status.clear() before a call keeps cases apart.
    void SetStatusText(UINT element, const wchar_t* text) override { status[element] = text; }
    void RefreshLayerList() override { ++refreshes; }
    ShapeSettings GetShapeSettings() override { return ShapeSettings(); }
    void SetShapeSettings(const ShapeSettings& settings) override { shape = settings; ++shapeSets; }
    void SetShapeSize(int width, int height) override { shapeSize = SIZE{width, height}; }
    void SelectDefaultTool() override { ++defaultTools; }
    void ShowShapeOptions() override { ++optionsShown; }
    CStringW GetBrushFile() override { return CStringW(); }
    // The view posts the shape's outline colour to this window; the shape test points it at the
    // view itself so the message can be taken back with PeekMessage.
    HWND GetColourTarget() override { return colourTarget; }

    ShapeSettings shape;
    int shapeSets = 0, defaultTools = 0, optionsShown = 0;
    SIZE shapeSize = {0, 0};
    HWND colourTarget = nullptr;

    // These defaults mark the fields as not yet written: cropFields stays {-1, -1} until the view
    // calls SetCropFields.
    int fixedWidth = -1, fixedHeight = -1;
    SIZE cropFields = {-1, -1};
    std::map<UINT, std::wstring> status;
    int refreshes = 0;
};

// A view that counts the layouts it is sent.
class CountingView : public CPicEditView {
public:
    // Counts each WM_SIZE and keeps the low word of each WM_COMMAND, the command id, then hands
    // every message on unchanged, so the counting never alters what the view does.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE)
            ++sizes;
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CPicEditView::WindowProc(message, wParam, lParam);
    }
    int sizes = 0;
    std::vector<UINT> commands;
};

// The answer the message box gets from the timer, whether one was shown and the texts it showed.
int boxAnswer = IDNO;
// Shared by every timer callback below, since a TIMERPROC gets no user data of its own; tests set
// boxAnswer and clear boxSeen before each call that can block in a box.
bool boxSeen = false;
std::wstring boxText;

// Called for each child of a box, it appends that child's text and a '|' so a test can search the
// joined text; each text is cut at 511 characters.
BOOL CALLBACK CollectBoxText(HWND wnd, LPARAM)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(wnd, text, 512);
    boxText += text;
    boxText += L"|";
    return TRUE;
}

// Acts only on the first visible window of the system dialog class that message boxes use: it
// records the box, collects its texts and posts a click of boxAnswer. Posting rather than sending
// lets the box's own modal loop handle the click; returning FALSE stops the enumeration, so one
// box is answered per tick.
BOOL CALLBACK AnswerBoxWindow(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (::IsWindowVisible(wnd) && std::wstring(cls) == L"#32770") {
        boxSeen = true;
        boxText.clear();
        ::EnumChildWindows(wnd, CollectBoxText, 0);
        ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(boxAnswer, BN_CLICKED), 0);
        return FALSE;
    }
    return TRUE;
}

// A thread timer with a callback is dispatched by whatever message loop runs on the thread, a
// message box's modal loop included, so this fires while the view is blocked in its question and
// answers it.
void CALLBACK AnswerBoxTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBoxWindow, 0);
}

// A 600 x 400 view at the screen's top left with a 400 x 300 white picture at zoom 1.0, so that
// the canvas is (100, 50) - (500, 350).
class PicEditViewTest : public ::testing::Test {
public:
    // The host is set before the window is created so the view can report from its first messages;
    // UpdateClientRect and Open then give the fixed 600 x 400 layout described above.
    void SetUp() override
    {
        SetEditorHost(&host);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, nullptr,
                                  nullptr));
        view.UpdateClientRect();
        Open(400, 300, 1.0f);
    }
    // The host is cleared first so nothing the dying view does reaches a fixture member;
    // PumpPending then drains posted messages before the next test.
    void TearDown() override
    {
        SetEditorHost(nullptr);
        view.DestroyWindow();
        PumpPending();
    }
    // The zoom is set before the WM_SIZE so the layout places the canvas for that zoom; the
    // counters are zeroed last so each test counts only its own refreshes and layouts. Example:
    // 400 x 300 at 1.0 in a 600 x 400 view puts the canvas at (100, 50).
    void Open(long width, long height, float zoom)
    {
        ASSERT_TRUE(view.doc.OpenImage(ViewPlain(width, height, RGB(255, 255, 255))));
        view.doc.zoom = zoom;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        view.Recompose();
        host.refreshes = 0;
        view.sizes = 0;
    }
    // Places a red layer at a picture offset: its location is the canvas origin plus the offset
    // times zoom, so (20, 30) at zoom 1.0 lands at window (120, 80), and UpdateLayerOrigin then
    // derives its drawing origin. Returns the new layer's id for GetLayer.
    int AddLayer(long width, long height, int x, int y)
    {
        CLayerDocument& doc = view.doc;
        EXPECT_TRUE(doc.AddImageLayer(ViewPlain(width, height, RGB(200, 30, 30)), FALSE));
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        layer->location = ZVPOINTF{doc.canvasRect.left + x * doc.zoom, doc.canvasRect.top + y * doc.zoom};
        doc.UpdateLayerOrigin(layer);
        return layer->id;
    }
    // A rectangle outline (five points, closed) in window coordinates.
    void Outline(float l, float t, float r, float b)
    {
        view.doc.pathPoints = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    }
    // Layer 0 is the background, the layer the selection and crop tests check.
    CLayerInfo& Background() { return *view.doc.layers.GetLayer(0); }

    RecordingHost host;
    CountingView view;
};

// ---- Status texts ----

TEST_F(PicEditViewTest, StatusTextsFollowToolAndPointer)
{
    // Each case picks a tool by number, the mouse flags and window point, an optional setup, and
    // the texts expected in the position and rectangle panes.
    struct Case {
        const char* name;
        int tool;
        UINT flags;
        POINT at;
        void (*prepare)(PicEditViewTest&, CPicEditView&);
        const wchar_t* position;
        const wchar_t* rect;   // null: not written
    };
    // With the canvas at (100, 50) and zoom 1.0, window (150, 60) is picture (50, 10), and a point
    // left of the canvas clears the position. The shape drag from (110, 60) to (210, 110) spans
    // picture (10, 10) to (110, 60): W=100, H=50, W/H=2.000. The crop case expects the tracker's
    // corners, (0, 0) to (200, 100), and 0:0 in the position pane. The turned layer reports -π/2
    // as 270.0° at its drawing origin, picture (20, 30), while the pointer is off the canvas.
    const Case cases[] = {
        {"inside", 0, 0, {150, 60}, nullptr, L"X:Y=50:10", nullptr},
        {"outside", 0, 0, {50, 10}, nullptr, L"", nullptr},
        {"shape drag", 1, MK_LBUTTON, {210, 110},
         [](PicEditViewTest&, CPicEditView& v) { v.dragStart = POINT{110, 60}; }, L"X:Y=110:60",
         L"10:10 ===>110:60 (W=100,H=50,W/H=2.000)"},
        {"crop drag", 13, MK_LBUTTON, {300, 150},
         [](PicEditViewTest&, CPicEditView& v) { v.selectionTracker.m_rect.SetRect(100, 50, 300, 150); }, L"X:Y=0:0",
         L"0:0 ===>200:100 (W=200,H=100,W/H=2.000)"},
        {"turned layer", 0, 0, {550, 380},
         [](PicEditViewTest& t, CPicEditView& v) {
             CLayerInfo* layer = v.doc.layers.GetLayer(t.AddLayer(100, 50, 20, 30));
             layer->angle = static_cast<float>(-kViewPi / 2);
             layer->drawOrigin = ZVPOINTF{v.doc.canvasRect.left + 20.0f, v.doc.canvasRect.top + 30.0f};
         },
         L"", L"X:Y=20:30 A=270.0\u00B0 (W=100,H=50,W/H=2.000)"},
    };
    // Every case starts from a fresh 400 x 300 picture with an empty tracker and drag start, so
    // one case's layer or tracker cannot carry into the next.
    for (const Case& c : cases) {
        Open(400, 300, 1.0f);
        view.selectionTracker.m_rect.SetRectEmpty();
        view.dragStart = POINT{0, 0};
        if (c.prepare)
            c.prepare(*this, view);
        host.status.clear();
        view.OnMouseNotify(ToolOfNumber(c.tool), c.flags, c.at.x, c.at.y);
        EXPECT_EQ(host.status[ID_STATUS_POSITION], c.position) << c.name;
        // A null rect means the case makes no claim about that pane.
        if (c.rect)
            EXPECT_EQ(host.status[ID_STATUS_RECT], c.rect) << c.name;
    }
}

// The tracker (100, 50) - (300, 150) is 200 x 100 window pixels at zoom 1.0, which the crop drag
// hands to the host as the crop size.
TEST_F(PicEditViewTest, CropDragFillsTheHostCropFields)
{
    view.selectionTracker.m_rect.SetRect(100, 50, 300, 150);
    view.OnMouseNotify(EditTool::Crop, MK_LBUTTON, 300, 150);
    EXPECT_EQ(host.cropFields.cx, 200);
    EXPECT_EQ(host.cropFields.cy, 100);
}

// With no host the mouse and layer notices write nothing to the recorder, and the view's own
// getters fall back to -1 and an empty brush file.
TEST_F(PicEditViewTest, WithoutHostNothingIsReported)
{
    SetEditorHost(nullptr);
    view.OnMouseNotify(EditTool::None, 0, 150, 60);
    view.NotifyLayersChanged();
    EXPECT_TRUE(host.status.empty());
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_EQ(view.GetFixedCropWidth(), -1);
    EXPECT_EQ(view.GetFixedCropHeight(), -1);
    EXPECT_TRUE(view.GetBrushFile().IsEmpty());
}

// ---- Hooks ----

TEST_F(PicEditViewTest, ScrollingMovesTheTrackerTheOtherWay)
{
    // A 1600 x 1200 picture does not fit the 600 x 400 view at zoom 1.0, so a horizontal scroll
    // has room to move.
    Open(1600, 1200, 1.0f);
    view.selectionTracker.m_rect.SetRect(100, 100, 200, 180);
    view.TrackerToCanvasRect();
    // The scroll offset in pixels is position times step; the change across the scroll is how far
    // the canvas moved, and the tracker must move left by the same amount with its width and top
    // unchanged.
    const int before = static_cast<int>(view.doc.hPos * view.doc.hStep);
    view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    const int moved = static_cast<int>(view.doc.hPos * view.doc.hStep) - before;
    ASSERT_GT(moved, 0);
    EXPECT_EQ(view.selectionTracker.m_rect.left, 100 - moved);
    EXPECT_EQ(view.selectionTracker.m_rect.Width(), 100);
    EXPECT_EQ(view.selectionTracker.m_rect.top, 100);
}

TEST_F(PicEditViewTest, ZoomMovesTheOutlineWithTheCanvas)
{
    // Four points with no closing point; each coordinate is scaled about the canvas origin, here
    // (0, 0).
    view.doc.pathPoints = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    view.doc.fitZoom = 1.0f;
    // From fit zoom 1.0 to 1.15 with the canvas origin unchanged, (100, 100) becomes (115, 115)
    // and (200, 200) becomes (230, 230).
    view.doc.zoom = 1.15f;
    const RECT origin = {0, 0, 400, 300};
    view.OnCanvasRectChanged(&origin, &origin);
    EXPECT_NEAR(view.doc.pathPoints[0].x, 115.0f, 0.01f);
    EXPECT_NEAR(view.doc.pathPoints[0].y, 115.0f, 0.01f);
    EXPECT_NEAR(view.doc.pathPoints[2].x, 230.0f, 0.01f);
    // The tracker follows the outline's bounds.
    EXPECT_EQ(view.selectionTracker.m_rect.left, 115);
    EXPECT_EQ(view.selectionTracker.m_rect.right, 230);
}

TEST_F(PicEditViewTest, BrushHotSpotFollowsSizeAndZoom)
{
    // Tool number, brush size, zoom, and the expected hot spot of the brush cursor.
    struct Case {
        int tool, size;
        float zoom;
        int hotSpot;
    };
    // Size 40 at zoom 0.5 draws a 20-pixel brush with its hot spot at 10, the centre; size 100 at
    // zoom 1.0 gives 50; size 10 expects 8; the tool numbered 4 expects 0.
    const Case cases[] = {{16, 10, 1.0f, 8}, {16, 40, 0.5f, 10}, {27, 100, 1.0f, 50}, {4, 40, 1.0f, 0}};
    for (const Case& c : cases) {
        view.SetTool(ToolOfNumber(c.tool));
        view.brushSize = c.size;
        view.doc.zoom = c.zoom;
        view.doc.fitZoom = c.zoom;
        // Passing the current canvas rect as both old and new runs the hook without moving the
        // canvas, so the brush is built for the new size and zoom.
        view.OnCanvasRectChanged(&view.doc.canvasRect, &view.doc.canvasRect);
        EXPECT_EQ(view.brushHotSpot, c.hotSpot) << c.tool << " size " << c.size;
        // Only the size 40, zoom 0.5 case checks the bitmap itself: 40 x 0.5 = 20 pixels each way.
        if (c.tool == 16 && c.size == 40) {
            BITMAP bm = {};
            ASSERT_TRUE(::GetObject(view.brushBitmap.Get(), sizeof(bm), &bm));
            EXPECT_EQ(bm.bmWidth, 20);
            EXPECT_EQ(bm.bmHeight, 20);
        }
    }
}

TEST_F(PicEditViewTest, MarchingAntsRunFourOnFourOff)
{
    view.SetTool(EditTool::RectSelect);
    // A flat two-point path along y = 100 from x 150 to 190, drawn over the white picture with the
    // selection tool current.
    view.doc.pathPoints = {{150, 100}, {190, 100}};
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(view.m_hWnd);
    // At phase 0 the dash runs four white then four black: x 150 - 153 white, 154 - 157 black,
    // repeating every 8 pixels.
    for (int x = 150; x < 190; ++x) {
        const bool black = ((x - 150) % 8) >= 4;
        EXPECT_EQ(::GetPixel(dc, x, 100), black ? RGB(0, 0, 0) : RGB(255, 255, 255)) << "x " << x;
    }
    // One step of the phase moves the runs by one pixel.
    view.antsPhase = 1;
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // At phase 1, x 152 counts as offset 3, still white, and x 153 as offset 4, black.
    EXPECT_EQ(::GetPixel(dc, 152, 100), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(dc, 153, 100), RGB(0, 0, 0));
    ::ReleaseDC(view.m_hWnd, dc);
}

TEST_F(PicEditViewTest, AntsTimerRunsWithTheSelection)
{
    // Whether the view's timer 1 was running; the probe stops it.
    auto antsRunning = [&] { return ::KillTimer(view.m_hWnd, CPicEditView::kAntsTimer) != FALSE; };
    view.SetTool(EditTool::RectSelect);
    Outline(150, 100, 250, 200);
    // A rectangle inside the canvas makes ApplySelection succeed and start the ants timer.
    ASSERT_TRUE(view.ApplySelection());
    // The probe kills the timer as it checks it, so the ticks below are sent by hand and no real
    // tick can move the phase between checks.
    EXPECT_TRUE(antsRunning());

    // Each tick moves the runs on by one pixel along the outline, on the screen at once.
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(view.m_hWnd);
    // Each WM_TIMER advances the phase by one and repaints at once; the eighth tick wraps it to 0.
    // Pixel x is black when (x - 150 + phase) mod 8 is 4 or more, e.g. phase 3 at x 151 gives 4,
    // black.
    for (int tick = 1; tick <= 8; ++tick) {
        view.SendMessage(WM_TIMER, CPicEditView::kAntsTimer);
        const int phase = tick % 8;
        ASSERT_EQ(view.antsPhase, phase);
        for (int x = 150; x < 166; ++x) {
            const bool black = (x - 150 + phase) % 8 >= 4;
            EXPECT_EQ(::GetPixel(dc, x, 100), black ? RGB(0, 0, 0) : RGB(255, 255, 255)) << "tick " << tick << " x " << x;
        }
    }
    ::ReleaseDC(view.m_hWnd, dc);

    // The selection is applied again so the timer runs before ClearSelection, which must stop it.
    ASSERT_TRUE(view.ApplySelection());
    view.ClearSelection();
    EXPECT_FALSE(antsRunning());

    // An outline that goes without ClearSelection stops the ants at the next tick.
    ASSERT_TRUE(view.ApplySelection());
    // One tick moves the phase; after CancelPolygon drops the outline the next tick must put the
    // phase back to 0 and kill the timer.
    view.SendMessage(WM_TIMER, CPicEditView::kAntsTimer);
    view.CancelPolygon();
    view.SendMessage(WM_TIMER, CPicEditView::kAntsTimer);
    EXPECT_EQ(view.antsPhase, 0);
    EXPECT_FALSE(antsRunning());

    // The canvas's own timers still reach it.
    view.RequestRedraw();
    // RequestRedraw set redrawPending; the canvas's redraw timer must still clear it, so the ants
    // handling passes other timer ids on.
    view.SendMessage(WM_TIMER, CLayeredViewWnd::kRedrawTimer);
    EXPECT_EQ(view.redrawPending.load(), 0);
}

// After Undo on a turned layer the status panes show its place on the picture: the state put
// back was kept at another zoom, and the panes are written before the next paint.
TEST_F(PicEditViewTest, UndoOnATurnedLayerShowsItsPlaceOnThePicture)
{
    // The layer sits at picture (20, 30); the quarter turn is written here as a literal rather
    // than kViewPi.
    AddLayer(100, 50, 20, 30);
    CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    layer->SetAngle(static_cast<float>(-3.14159265358979323846 / 2));
    view.doc.UpdateLayerOrigin(layer);
    // Committing keeps the turned state as a step; OnLayerLocked follows, and after Undo the layer
    // must read unlocked.
    view.doc.CommitCurrentLayer(FALSE);
    view.OnLayerLocked();
    // The zoom changes to 2.0 with a fresh layout after the state was kept, so the restored
    // layer's place must be worked out at the current zoom.
    view.doc.zoom = 2.0f;
    view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
    view.Undo();
    // The redraw timer makes the view paint, which writes the panes checked below.
    view.SendMessage(WM_TIMER, CLayeredViewWnd::kRedrawTimer);
    layer = view.doc.layers.GetCurrentLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->locked, 0);
    // A copy has its drawing origin recomputed at the current zoom; its offset from the canvas
    // divided by the zoom is the picture position the pane must begin with. rfind at 0 is a prefix
    // test, so the W/H part after it is not compared.
    CLayerInfo fresh(*layer);
    view.doc.UpdateLayerOrigin(&fresh);
    const float zoom = view.doc.zoom;
    wchar_t expected[64];
    std::swprintf(expected, 64, L"X:Y=%d:%d A=270.0", static_cast<int>((fresh.drawOrigin.x - view.doc.canvasRect.left) / zoom),
                  static_cast<int>((fresh.drawOrigin.y - view.doc.canvasRect.top) / zoom));
    EXPECT_EQ(host.status[ID_STATUS_RECT].rfind(expected, 0), 0u) << host.status[ID_STATUS_RECT];
}

// ---- The delete question ----

TEST_F(PicEditViewTest, DeleteQuestionNoKeepsYesDeletes)
{
    // Two layers now: the background and the red one, which is current.
    AddLayer(100, 50, 20, 30);
    // The host knows of the added layer, as after any step: only the question's outcome counts.
    view.NotifyLayersChanged();
    host.refreshes = 0;
    // The thread timer answers each box within about 200 ms; the calls below block in the box's
    // modal loop until then.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, AnswerBoxTimer);
    boxAnswer = IDNO;
    boxSeen = false;
    // No: the question must appear, both layers stay, and the host hears of no change.
    view.OnDeleteLayerRequest();
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(view.doc.layers.layers.size(), 2u);
    EXPECT_EQ(host.refreshes, 0);

    boxAnswer = IDYES;
    boxSeen = false;
    // Yes: the current layer goes and the host's layer list is refreshed once.
    view.OnDeleteLayerRequest();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(view.doc.layers.layers.size(), 1u);
    EXPECT_EQ(host.refreshes, 1);
}

// The x of a locked layer asks nothing it cannot do: it says why it refuses, and the layer stays.
TEST_F(PicEditViewTest, DeleteOfALockedLayerRefusesBeforeAsking)
{
    // Every route to a layer's removal: the note comes first and alone, nothing is removed, no
    // step is kept, and a Cut copies nothing.
    const struct {
        const char* name;
        EditTool tool;
        std::function<void(CPicEditView&)> run;
    } routes[] = {
        {"the frame's x", EditTool::Pointer, [](CPicEditView& v) { v.SendMessage(WM_CANVAS_DELETE_LAYER); }},
        {"Del / Edit > Delete", EditTool::Pointer, [](CPicEditView& v) { v.DeleteSelectionOrLayer(); }},
        {"Del with a selection tool", EditTool::RectSelect, [](CPicEditView& v) { v.DeleteSelectionOrLayer(); }},
        {"the layer list's Delete", EditTool::Pointer, [](CPicEditView& v) { v.SendMessage(WM_COMMAND, ID_LAYER_DELETE); }},
        // As the frame's Cut runs it.
        {"Cut", EditTool::Pointer,
         [](CPicEditView& v) {
             // Copy only when the view says it is ready, and delete only after a successful copy.
             if (v.ReadyToCutSelection() && v.CopyToClipboard())
                 v.DeleteSelectionOrLayer();
         }},
    };
    // OK for a note, Yes for a question: whichever comes is answered.
    struct Answer {
        // Each tick posts OK and then Yes to the visible dialog, so one timer closes a note or a
        // question, whichever shows; a question would also land in boxText and fail the check for
        // its words.
        static void CALLBACK Any(HWND, UINT, UINT_PTR, DWORD)
        {
            boxAnswer = IDOK;
            ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBoxWindow, 0);
            boxAnswer = IDYES;
            ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBoxWindow, 0);
        }
    };
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, Answer::Any);
    for (const auto& r : routes) {
        SCOPED_TRACE(r.name);
        // Each route gets a fresh picture with a locked red layer over the background and the tool
        // the route needs.
        Open(400, 300, 1.0f);
        AddLayer(100, 50, 20, 30);
        view.doc.layers.GetCurrentLayer()->locked = 1;
        view.SetTool(r.tool);
        // The history count before the route, to prove no step is kept.
        const int steps = view.doc.history.GetCount();
        // The clipboard is emptied first so any format counted afterwards came from the route.
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::CloseClipboard();
        boxSeen = false;
        boxText.clear();
        r.run(view);
        EXPECT_TRUE(boxSeen);
        // The text must hold the lock note and no delete question, while both layers, the history
        // count and the empty clipboard remain.
        EXPECT_NE(boxText.find(L"The layer is locked. Unlock it to delete it."), std::wstring::npos) << boxText;
        EXPECT_EQ(boxText.find(L"Are you sure"), std::wstring::npos) << boxText;
        EXPECT_EQ(view.doc.layers.layers.size(), 2u);
        EXPECT_EQ(view.doc.history.GetCount(), steps);
        EXPECT_EQ(::CountClipboardFormats(), 0) << "nothing copied";
    }
    ::KillTimer(nullptr, timer);
}

// A layer gone (deleted by its frame's x or by the layer menu) or hidden takes its frame's buttons
// with it: a press where its x was, after the canvas has repainted, asks nothing and deletes
// nothing.
TEST_F(PicEditViewTest, AGoneOrHiddenLayersButtonsGoWithIt)
{
    // A full click: button down, button up, then posted messages drained so anything the click
    // posts has run before the checks.
    const auto press = [&](POINT at) {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        PumpPending();
    };
    const struct {
        const char* name;
        int answer;   // to the delete question
        UINT command;   // of the layer menu, or 0 for the frame's x
        size_t layersAfter;
    } routes[] = {
        {"the frame's x, Yes", IDYES, 0, 1u},
        {"the layer menu's Delete", IDNO, ID_LAYER_DELETE, 1u},
        {"the layer menu's Visible", IDNO, ID_LAYER_VISIBLE, 2u},
    };
    // The thread timer answers every 100 ms with the route's answer.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, AnswerBoxTimer);
    for (const auto& r : routes) {
        SCOPED_TRACE(r.name);
        Open(400, 300, 1.0f);
        AddLayer(100, 50, 20, 30);
        // The paint lays out the frame around the current layer, which fills its handle
        // rectangles.
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // handleRects[1] is the rectangle the test presses as the frame's x; it must be non-empty
        // after the paint.
        const CRect x = view.frame.handleRects[1];
        ASSERT_FALSE(x.IsRectEmpty());
        const POINT at = x.CenterPoint();
        boxAnswer = r.answer;
        boxSeen = false;
        if (r.command)
            view.SendMessage(WM_COMMAND, r.command);
        else
            press(at);
        // Only the pressed x asks; the menu's commands act without a question.
        EXPECT_EQ(boxSeen, r.command == 0);
        ASSERT_EQ(view.doc.layers.layers.size(), r.layersAfter);
        // Once the layer is gone or hidden the canvas repaints, and a second press at the same
        // point with Yes ready must show no box, leave deletePressed at 0 and keep the layer
        // count.
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        boxAnswer = IDYES;
        boxSeen = false;
        press(at);
        EXPECT_FALSE(boxSeen) << "asked again";
        EXPECT_EQ(view.deletePressed, 0);
        EXPECT_EQ(view.doc.layers.layers.size(), r.layersAfter);
    }
    ::KillTimer(nullptr, timer);
}

// ---- Selection ----

TEST_F(PicEditViewTest, SelectionFromOutline)
{
    struct Case {
        const char* name;
        RECT outline;   // window coordinates; the canvas starts at (100, 50)
        BOOL result;
        bool selected;
        RECT box;   // bottom-up rows, right and top exclusive
    };
    // For "inside": window x 120 to 220 is picture 20 to 120, right exclusive 121; window y 70 to
    // 170 is picture rows 20 to 120, which bottom-up in a 300-row picture are 280 down to 180, top
    // exclusive 281. "partly left" is clipped at picture x 0 and gives right 51, top 291, bottom
    // 250. An outline wholly left of the canvas and one enclosing no area select nothing and
    // return FALSE.
    const Case cases[] = {
        {"wholly left", {10, 60, 60, 100}, FALSE, false, {}},
        {"partly left", {50, 60, 150, 100}, TRUE, true, {0, 291, 51, 250}},
        {"inside", {120, 70, 220, 170}, TRUE, true, {20, 281, 121, 180}},
        {"degenerate", {150, 100, 150, 100}, FALSE, false, {}},
    };
    view.SetTool(EditTool::RectSelect);
    for (const Case& c : cases) {
        Outline(static_cast<float>(c.outline.left), static_cast<float>(c.outline.top),
                static_cast<float>(c.outline.right), static_cast<float>(c.outline.bottom));
        // The degenerate case swaps the rectangle for a closed path that runs from (150, 100) to
        // (190, 140) and back, enclosing no area.
        if (std::string(c.name) == "degenerate")
            view.doc.pathPoints = {{150, 100}, {150, 100}, {190, 140}, {190, 140}, {150, 100}};
        EXPECT_EQ(view.ApplySelection(), c.result) << c.name;
        EXPECT_EQ(Background().displayed.SelectionIsValid(), c.selected) << c.name;
        // When the source picture is valid it must carry the same outcome as the displayed one;
        // when it is not, only the displayed one is checked.
        EXPECT_EQ(Background().source.IsValid() && Background().source.SelectionIsValid(),
                  c.selected && Background().source.IsValid())
            << c.name;
        if (c.selected) {
            RECT box;
            Background().displayed.SelectionGetBox(box);
            EXPECT_EQ(box.left, c.box.left) << c.name;
            EXPECT_EQ(box.right, c.box.right) << c.name;
            EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
            EXPECT_EQ(box.top, c.box.top) << c.name;
        }
    }
}

TEST_F(PicEditViewTest, LassoClosesAndSelectAllCoversThePicture)
{
    view.SetTool(EditTool::Lasso);
    // An open lasso of four points; applying it must append the first point to close it.
    view.doc.pathPoints = {{150, 100}, {250, 100}, {250, 200}, {150, 200}};
    EXPECT_TRUE(view.ApplySelection());
    ASSERT_EQ(view.doc.pathPoints.size(), 5u);
    EXPECT_EQ(view.doc.pathPoints.back().x, 150.0f);
    EXPECT_EQ(view.doc.pathPoints.back().y, 100.0f);

    view.SetTool(EditTool::SelectAll);
    // The tracker is emptied so SelectAll must set it itself, to the whole canvas (100, 50) -
    // (500, 350), with a closed five-point outline and a box of the full 400 x 300 picture.
    view.selectionTracker.m_rect.SetRectEmpty();
    view.SelectAll();
    EXPECT_EQ(view.doc.pathPoints.size(), 5u);
    EXPECT_EQ(view.selectionTracker.m_rect, CRect(100, 50, 500, 350));
    RECT box;
    Background().displayed.SelectionGetBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 400);
    EXPECT_EQ(box.top, 300);

    // ClearSelection empties the outline and the background's selection.
    view.ClearSelection();
    EXPECT_TRUE(view.doc.pathPoints.empty());
    EXPECT_FALSE(Background().displayed.SelectionIsValid());
}

TEST_F(PicEditViewTest, FlatOutlineFollowsTheTracker)
{
    // Every point has y 100, so the outline has no height to scale onto the tracker's 20-pixel
    // height; the points must stay finite, x 150 - 250 must map onto 160 - 360, and y must move to
    // the tracker's top, 120.
    view.doc.pathPoints = {{150, 100}, {250, 100}};
    view.selectionTracker.m_rect.SetRect(160, 120, 360, 140);
    view.FitOutlineToTracker();
    for (const ZVPOINTF& p : view.doc.pathPoints) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_EQ(view.doc.pathPoints[0].x, 160.0f);
    EXPECT_EQ(view.doc.pathPoints[1].x, 360.0f);
    EXPECT_EQ(view.doc.pathPoints[0].y, 120.0f);
}

// ---- Crop ----

TEST_F(PicEditViewTest, CropToTracker)
{
    struct Case {
        const char* name;
        long width, height;
        float zoom;
        int fixedWidth, fixedHeight;
        RECT tracker;
        SIZE result;
    };
    // At zoom 0.5 an 800 x 600 picture fills 400 x 300 window pixels from (100, 50), so the
    // tracker (100, 50) - (200, 100) is picture (0, 0) - (200, 100). A fixed 300 x 200 crop
    // ignores the tracker's size and starts at its top left, picture (10, 10). Near the edge it
    // starts at picture x 200, where only 200 columns remain up to 400, so the width is cut to
    // 200.
    const Case cases[] = {
        {"zoom 0.5", 800, 600, 0.5f, -1, -1, {100, 50, 200, 100}, {200, 100}},
        {"fixed", 400, 300, 1.0f, 300, 200, {110, 60, 130, 70}, {300, 200}},
        {"fixed near the edge", 400, 300, 1.0f, 300, 200, {300, 60, 320, 70}, {200, 200}},
    };
    for (const Case& c : cases) {
        Open(c.width, c.height, c.zoom);
        // The host's fixed size applies per case; -1 means none.
        host.fixedWidth = c.fixedWidth;
        host.fixedHeight = c.fixedHeight;
        const int records = view.doc.history.GetCount();
        view.selectionTracker.m_rect = c.tracker;
        EXPECT_TRUE(view.CropToTracker()) << c.name;
        EXPECT_EQ(static_cast<long>(Background().displayed.GetWidth()), c.result.cx) << c.name;
        EXPECT_EQ(static_cast<long>(Background().displayed.GetHeight()), c.result.cy) << c.name;
        EXPECT_EQ(view.doc.docWidth, c.result.cx) << c.name;
        // Each crop empties the tracker, sets the document width and keeps one canvas-kind history
        // step.
        EXPECT_TRUE(view.selectionTracker.m_rect.IsRectEmpty()) << c.name;
        ASSERT_EQ(view.doc.history.GetCount(), records + 1) << c.name;
        EXPECT_EQ(view.doc.history.RecordAt(records).kind, HISTORY_CANVAS) << c.name;
    }
}

TEST_F(PicEditViewTest, CropOutsideThePictureIsRefused)
{
    // Even with a fixed 100 x 100 size, a tracker at window x 550, right of the canvas's end at
    // 500, crops nothing and the picture stays 400 wide.
    host.fixedWidth = 100;
    host.fixedHeight = 100;
    view.selectionTracker.m_rect.SetRect(550, 60, 560, 70);
    EXPECT_FALSE(view.CropToTracker());
    EXPECT_EQ(Background().displayed.GetWidth(), 400u);
}

// ---- Intake ----

TEST_F(PicEditViewTest, IntakeLaysOutAndReports)
{
    // Each case runs one intake call and says whether it must send a layout, mark the current
    // layer changed and refresh the host's layer list.
    struct Case {
        const char* name;
        BOOL (*run)(CPicEditView&);
        bool size, current, refresh;
    };
    testsupport::TempFolder folder;
    // The lambdas below must convert to plain function pointers and so cannot capture; the file
    // path reaches them through this namespace variable.
    pictureFile = folder.At(L"Lake.bmp");
    // A 120 x 80 blue bitmap for the "open file" case to read.
    ASSERT_TRUE(ViewPlain(120, 80, RGB(0, 0, 200)).Save(pictureFile.c_str(), CXIMAGE_FORMAT_BMP));
    const Case cases[] = {
        {"open picture", [](CPicEditView& v) { return v.OpenImage(ViewPlain(300, 200, RGB(0, 0, 255))); }, true, false,
         false},
        {"open file", [](CPicEditView& v) { return v.OpenImageFile(pictureFile.c_str()); }, true, true, true},
        {"new document",
         [](CPicEditView& v) { return v.NewDocument(RGBQUAD{255, 255, 255, 0}, 320, 240, 96, 255); }, false, false,
         false},
        {"background",
         [](CPicEditView& v) {
             CZVImage p = ViewPlain(200, 100, RGB(0, 255, 0));
             return v.SetBackgroundImage(p);
         },
         true, true, true},
        {"refit", [](CPicEditView& v) { return v.RefitCanvas(); }, false, false, true},
        {"reopen", [](CPicEditView& v) { return v.ReopenWithImage(ViewPlain(200, 100, RGB(0, 0, 255))); }, true, true,
         true},
    };
    for (const Case& c : cases) {
        Open(400, 300, 1.0f);
        // currentChanged is cleared after Open, which itself zeroes sizes and refreshes, so each
        // flag comes from the case's own call.
        view.currentChanged = 0;
        EXPECT_TRUE(c.run(view)) << c.name;
        EXPECT_EQ(view.sizes > 0, c.size) << c.name;
        EXPECT_EQ(view.currentChanged != 0, c.current) << c.name;
        EXPECT_EQ(host.refreshes > 0, c.refresh) << c.name;
    }
}

TEST_F(PicEditViewTest, ReopenPutsThePictureBelowTheLayersAndKeepsTheHistory)
{
    // A red layer above the background, so the reopened picture has two layers to go under.
    AddLayer(100, 50, 20, 30);
    const int records = view.doc.history.GetCount();
    const int position = view.doc.history.position;
    // An empty picture is refused with the layers and the layout left as they were.
    EXPECT_FALSE(view.ReopenWithImage(CZVImage()));
    EXPECT_EQ(view.doc.layers.layers.size(), 2u);
    EXPECT_EQ(view.sizes, 0);

    // The 200-wide picture becomes the background at index 0; the old 400-wide background moves to
    // index 1 as a picture layer and the 100-wide layer stays at 2, with history count and
    // position unchanged.
    ASSERT_TRUE(view.ReopenWithImage(ViewPlain(200, 100, RGB(0, 0, 255))));
    ASSERT_EQ(view.doc.layers.layers.size(), 3u);
    EXPECT_EQ(Background().type, LAYER_BACKGROUND);
    EXPECT_EQ(Background().displayed.GetWidth(), 200u);
    EXPECT_EQ(view.doc.docWidth, 200);
    // The old background is a picture layer again, the layer above it still on top.
    EXPECT_EQ(view.doc.layers.GetLayer(1)->type, LAYER_IMAGE);
    EXPECT_EQ(view.doc.layers.GetLayer(1)->displayed.GetWidth(), 400u);
    EXPECT_EQ(view.doc.layers.GetLayer(2)->displayed.GetWidth(), 100u);
    EXPECT_EQ(view.doc.history.GetCount(), records);
    EXPECT_EQ(view.doc.history.position, position);
}

TEST_F(PicEditViewTest, FailedOpenKeepsTheDocument)
{
    // The large picture lets the view scroll, giving a nonzero scroll position for each failure to
    // leave alone.
    Open(1600, 1200, 1.0f);
    AddLayer(100, 50, 20, 30);
    view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    const int hPos = view.doc.hPos;
    ASSERT_GT(hPos, 0);
    // A file that is not there, an empty picture and a zero-size new document each fail and must
    // leave the layers, the scroll position, the layout count and the host's list alone.
    EXPECT_FALSE(view.OpenImageFile(L"data\\Sample\\NoSuchPicture.jpg"));
    EXPECT_FALSE(view.OpenImage(CZVImage()));
    EXPECT_FALSE(view.NewDocument(RGBQUAD{0, 0, 0, 0}, 0, 0, 96, 255));
    EXPECT_EQ(view.doc.layers.layers.size(), 2u);
    EXPECT_EQ(view.doc.hPos, hPos);
    EXPECT_EQ(view.sizes, 0);
    EXPECT_EQ(host.refreshes, 0);
}

}  // namespace

namespace {

// A view whose save before a replacing drop is counted and succeeds or fails as told.
class SavingView : public CPicEditView {
public:
    // Stands in for the save that runs before a drop replaces the document, counting calls and
    // returning saveWorks.
    BOOL SaveBeforeReplace() override
    {
        ++saves;
        return saveWorks;
    }
    int saves = 0;
    BOOL saveWorks = TRUE;
};

TEST(PicEditViewDrop, UnsavedChangesAskFirst)
{
    testsupport::TempFolder folder;
    const std::wstring dropped = folder.At(L"Dropped.bmp");
    ASSERT_TRUE(ViewPlain(120, 80, RGB(0, 0, 200)).Save(dropped.c_str(), CXIMAGE_FORMAT_BMP));
    struct Case {
        const char* name;
        bool modified;
        int answer;
        BOOL saveWorks;
        bool asked;
        int saves;
        bool replaced;
    };
    // Only a modified document asks. Yes saves and replaces only if the save works; No replaces
    // without saving; Cancel keeps the document; an unmodified view replaces without asking.
    const Case cases[] = {
        {"unmodified", false, IDNO, TRUE, false, 0, true},
        {"yes saves", true, IDYES, TRUE, true, 1, true},
        {"yes, save failed", true, IDYES, FALSE, true, 1, false},
        {"no replaces", true, IDNO, TRUE, true, 0, true},
        {"cancel keeps", true, IDCANCEL, TRUE, true, 0, false},
    };
    for (const Case& c : cases) {
        SavingView view;
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        ASSERT_TRUE(view.doc.OpenImage(ViewPlain(400, 300, RGB(255, 255, 255))));
        // Marking the current history position as saved leaves the modified flag as the only sign
        // of changes.
        view.doc.history.savedPosition = view.doc.history.position;
        view.modified = c.modified ? 1 : 0;
        view.saveWorks = c.saveWorks;
        boxAnswer = c.answer;
        boxSeen = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, AnswerBoxTimer);
        view.OnDropFile(dropped.c_str());
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(boxSeen, c.asked) << c.name;
        EXPECT_EQ(view.saves, c.saves) << c.name;
        // The dropped bitmap is 120 wide and the open picture 400, so the width tells whether the
        // drop replaced the document.
        EXPECT_EQ(view.doc.docWidth == 120, c.replaced) << c.name;
        // Each case builds and destroys its own view and drains pending messages, so no state
        // crosses cases.
        view.DestroyWindow();
        PumpPending();
    }
}

// A real drop of a project or of a file that does not read: a project opens whole (every layer,
// its path and title), as the frame's open does; a failure says so and changes nothing, so the
// next Save still writes where the picture came from.
TEST(PicEditViewDrop, ProjectsOpenWholeAndFailuresChangeNothing)
{
    testsupport::TempFolder folder;
    const std::wstring project = folder.At(L"Three.kqd");
    {
        // A project of a 200 x 100 green background with a 60 x 40 red and a 30 x 10 blue layer,
        // saved, then released when this block ends.
        CLayerDocument made;
        ASSERT_TRUE(made.OpenImage(ViewPlain(200, 100, RGB(0, 120, 0))));
        ASSERT_TRUE(made.AddImageLayer(ViewPlain(60, 40, RGB(200, 0, 0)), FALSE));
        ASSERT_TRUE(made.AddImageLayer(ViewPlain(30, 10, RGB(0, 0, 200)), FALSE));
        ASSERT_TRUE(made.SaveProject(project.c_str()));
    }
    const std::wstring damaged = folder.At(L"Damaged.jpg");
    // Bytes that do not read as a picture; the test later checks they are never written over.
    const std::string damagedBytes = "\xFF\xD8\xFF\xE0 not a picture at all";
    ASSERT_TRUE(testsupport::TempFolder::Put(damaged, damagedBytes));
    struct Case {
        const char* name;
        std::wstring dropped;
        bool opens;
        size_t layers;
        int width;
        COLORREF shown;   // the canvas at picture pixel (50, 32), clear of the frame's handles: the red layer, or the old picture
    };
    const Case cases[] = {
        {"a three-layer project", project, true, 3, 200, RGB(200, 0, 0)},
        {"a file that does not read", damaged, false, 1, 400, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // A path of "Old " plus the dropped file's name plus ".png" in the temp folder, given to
        // the view as where its picture came from; nothing is written there before Save.
        const std::wstring old = folder.At(std::wstring(L"Old ") + std::wstring(c.dropped.begin() + c.dropped.rfind(L'\\') + 1, c.dropped.end()) + L".png");
        SavingView view;
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        view.UpdateClientRect();
        ASSERT_TRUE(view.doc.OpenImage(ViewPlain(400, 300, RGB(255, 255, 255))));
        view.filePath = old.c_str();
        // MarkSaved makes the document read as unmodified, so the drop asks no save question.
        view.doc.history.MarkSaved();
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        boxAnswer = IDOK;
        boxSeen = false;
        // The timer answers OK to whichever box appears: the failure note during the drop and the
        // overwrite question during Save.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, AnswerBoxTimer);
        KQPathSet set;
        set.Insert(ALT::TString<wchar_t, 0, 8>(c.dropped.c_str()));
        // The path set is packed into a drop block and sent as a real WM_DROPFILES, so the view's
        // whole drop handling runs.
        view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(dragdrop::MakeDropFilesBlock(set)));
        EXPECT_EQ(boxSeen, !c.opens) << c.name << ": the failure is said, a success is not";
        if (!c.opens)
            EXPECT_NE(boxText.find(L"Damaged.jpg"), std::wstring::npos)
                << c.name << ": the box names the file that failed: " << testing::PrintToString(boxText);
        EXPECT_EQ(view.doc.layers.layers.size(), c.layers) << c.name;
        EXPECT_EQ(view.doc.docWidth, c.width) << c.name;
        // A project drop takes the dropped path; a failed drop keeps the old one, and the document
        // reads unmodified either way.
        EXPECT_EQ(std::wstring(view.filePath), c.opens ? c.dropped : old) << c.name;
        EXPECT_FALSE(view.IsModified()) << c.name;
        // The canvas shows the document it holds now, not the picture drawn before the drop.
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = ::GetDC(view.m_hWnd);
        const RECT& canvas = view.doc.canvasRect;
        // Picture pixel (50, 32) is turned into a window point through the canvas origin and zoom;
        // it must show red after the project opens and white after a failed drop.
        EXPECT_EQ(::GetPixel(dc, canvas.left + int(50 * view.doc.zoom), canvas.top + int(32 * view.doc.zoom)), c.shown)
            << c.name;
        ::ReleaseDC(view.m_hWnd, dc);
        // The next Save writes where the document came from, never over a file it did not read;
        // over a file dropped in it asks first (answered: overwrite), as over one opened.
        boxSeen = false;
        // Save runs while the timer is still set, so an overwrite question for the dropped project
        // gets its answer.
        const bool saved = view.Save() != FALSE;
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(boxSeen, c.opens) << c.name << ": the dropped file is asked about before it is written over";
        // The damaged file's bytes stay as they were in both cases; after a failed drop Save must
        // have written a file at the old path.
        EXPECT_EQ(testsupport::TempFolder::Get(damaged), damagedBytes) << c.name;
        if (!c.opens)
            EXPECT_NE(testsupport::TempFolder::Get(old), "<missing>") << c.name;
        view.DestroyWindow();
        PumpPending();
    }
}

}  // namespace

namespace {

// ---- Shadow ----

TEST(ShadowOffsets, AlongTheSquare)
{
    struct Case {
        int angle, distance;
        POINT offsets;
    };
    // Angle in degrees and distance give an (x, y) offset: 0° gives (0, 30), 90° (-29, 0), 180°
    // (0, -29), 270° (30, 0), 360° repeats 0°, and 45° gives (-14, 15).
    const Case cases[] = {{0, 30, {0, 30}},   {90, 30, {-29, 0}}, {180, 30, {0, -29}},
                          {270, 30, {30, 0}}, {45, 30, {-14, 15}}, {360, 30, {0, 30}}};
    for (const Case& c : cases) {
        const POINT p = ShadowOffsets(c.angle, c.distance);
        EXPECT_EQ(p.x, c.offsets.x) << c.angle;
        EXPECT_EQ(p.y, c.offsets.y) << c.angle;
    }
}

// What the test does to the running dialog, and how it closes it.
struct ShadowScript {
    // seen counts the dialogs the driver has acted on; each case expects exactly one.
    bool locked;
    int closeWith;
    int seen = 0;
};
// Points at the running case's script while EditLayerShadow blocks, since the timer callback has
// no other way to reach it.
ShadowScript* shadowScript = nullptr;

// Skips every window but a visible dialog holding the shadow angle control, so any other box is
// left alone.
BOOL CALLBACK DriveShadowWindow(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || !::GetDlgItem(wnd, IDC_SHADOW_ANGLE))
        return TRUE;
    ++shadowScript->seen;
    // The dial to 90 and released, the distance slider to 60 and released, opacity typed.
    HWND dial = ::GetDlgItem(wnd, IDC_SHADOW_ANGLE);
    ::SendMessageW(dial, TBM_SETPOS, TRUE, 90);
    // Setting a trackbar's position does not notify the dialog, so NM_RELEASEDCAPTURE is sent by
    // hand as if the user had let go of the control.
    NMHDR released = {dial, IDC_SHADOW_ANGLE, static_cast<UINT>(NM_RELEASEDCAPTURE)};
    ::SendMessageW(wnd, WM_NOTIFY, IDC_SHADOW_ANGLE, reinterpret_cast<LPARAM>(&released));
    HWND distance = ::GetDlgItem(wnd, IDC_SHADOW_DISTANCE_SLIDER);
    ::SendMessageW(distance, TBM_SETPOS, TRUE, 60);
    released = NMHDR{distance, IDC_SHADOW_DISTANCE_SLIDER, static_cast<UINT>(NM_RELEASEDCAPTURE)};
    ::SendMessageW(wnd, WM_NOTIFY, IDC_SHADOW_DISTANCE_SLIDER, reinterpret_cast<LPARAM>(&released));
    ::SetDlgItemTextW(wnd, IDC_SHADOW_OPACITY, L"50");
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(shadowScript->closeWith, BN_CLICKED), 0);
    // FALSE ends the enumeration once one dialog is driven; the close is posted so the dialog's
    // modal loop handles it.
    return FALSE;
}

void CALLBACK DriveShadowTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), DriveShadowWindow, 0);
}

// The shadow fields the dialog can change, copied out of a layer so the states before and after
// can be compared.
struct ShadowFields {
    int on, angle, distance, x, y;
    RGBQUAD colour;
};
ShadowFields FieldsOf(const CLayerInfo& l)
{
    return ShadowFields{l.shadowOn, l.shadowAngle, l.shadowDistance, l.shadowOffsetX, l.shadowOffsetY, l.shadowColour};
}
// The colour is compared byte by byte, rgbReserved included, which carries the shadow opacity.
bool operator==(const ShadowFields& a, const ShadowFields& b)
{
    return a.on == b.on && a.angle == b.angle && a.distance == b.distance && a.x == b.x && a.y == b.y &&
           memcmp(&a.colour, &b.colour, sizeof a.colour) == 0;
}

TEST_F(PicEditViewTest, ShadowDialogCancelRestoresOkWritesLockedKeeps)
{
    struct Case {
        const char* name;
        bool locked;
        int closeWith;
        bool changed;
    };
    // Cancel must put back whatever the dialog changed while open; OK writes it; a locked layer
    // keeps its fields even on OK, though the dialog still opens once.
    const Case cases[] = {{"cancel", false, IDCANCEL, false}, {"ok", false, IDOK, true}, {"locked", true, IDOK, false}};
    for (const Case& c : cases) {
        Open(400, 300, 1.0f);
        CLayerInfo& layer = *view.doc.layers.GetLayer(AddLayer(100, 50, 20, 30));
        layer.locked = c.locked ? 1 : 0;
        const ShadowFields before = FieldsOf(layer);
        ShadowScript script{c.locked, c.closeWith};
        shadowScript = &script;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, DriveShadowTimer);
        view.EditLayerShadow();
        ::KillTimer(nullptr, timer);
        shadowScript = nullptr;
        EXPECT_EQ(script.seen, 1) << c.name;
        const ShadowFields after = FieldsOf(layer);
        EXPECT_EQ(after == before, !c.changed) << c.name;
        if (c.changed) {
            EXPECT_EQ(after.on, 1) << c.name;
            EXPECT_EQ(after.angle, 90) << c.name;
            EXPECT_EQ(after.distance, 60) << c.name;
            // 90° at distance 60 gives (-59, 0), the same rule by which ShadowOffsets turns 30
            // into -29.
            EXPECT_EQ(after.x, -59) << c.name;
            EXPECT_EQ(after.y, 0) << c.name;
            EXPECT_EQ(after.colour.rgbReserved, 128) << c.name;   // 50 %, rounded as every opacity field
        }
    }
}

}  // namespace

namespace {

// ---- Layer menu and tool cursors ----

TEST(PicEditViewMenu, LayerMenuCaptionsAreTranslatedWithDialogDots)
{
    // The layer menu from the module's own resources, checked after translation.
    HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_LAYER_MENU));
    ASSERT_NE(menu, nullptr);
    TranslateLayerMenu(menu);
    struct Case {
        UINT id;
        const wchar_t* caption;
    };
    // Captions of items that open a dialog end in "..."; the others do not.
    const Case cases[] = {{ID_LAYER_VISIBLE, L"Visible"},       {ID_LAYER_DELETE, L"Delete"},
                          {ID_LAYER_EDIT_TEXT, L"Text..."},     {ID_LAYER_RENAME, L"Rename layer..."},
                          {ID_LAYER_OPTIONS, L"Options..."},    {ID_LAYER_BACK, L"Back"}};
    for (const Case& c : cases) {
        wchar_t text[64] = {};
        ::GetMenuStringW(menu, c.id, text, 64, MF_BYCOMMAND);
        EXPECT_STREQ(text, c.caption) << c.id;
    }
    // Visible stays checked through the translation.
    EXPECT_EQ(::GetMenuState(menu, ID_LAYER_VISIBLE, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    ::DestroyMenu(menu);
}

TEST_F(PicEditViewTest, LayerMenuStatesFollowTheCurrentLayer)
{
    // Items in this order: Visible, Locked, Duplicate, Delete, Front, Back, Edit text, Rename,
    // Options; '1' enabled.
    const UINT ids[] = {ID_LAYER_VISIBLE, ID_LAYER_LOCKED,    ID_LAYER_DUPLICATE, ID_LAYER_DELETE, ID_LAYER_FRONT,
                        ID_LAYER_BACK,    ID_LAYER_EDIT_TEXT, ID_LAYER_RENAME,    ID_LAYER_OPTIONS};
    struct Case {
        const char* name;
        int layers;   // above the background
        int current;
        bool text, hidden, locked;
        const char* enabled;
    };
    // Each string holds one '0' or '1' per id in the order above. The background enables only
    // Visible and Duplicate; the only layer adds Locked, Delete, Rename and Options; a middle
    // layer can go both to the front and back, the top one only back. A hidden, locked text layer
    // on top gets the same enabled set as a plain top layer.
    const Case cases[] = {
        {"background alone", 0, 0, false, false, false, "101000000"},
        {"background under a layer", 1, 0, false, false, false, "101000000"},
        {"the only layer", 1, 1, false, false, false, "111100011"},
        {"middle of two", 2, 1, false, false, false, "111110011"},
        {"top of two", 2, 2, false, false, false, "111101011"},
        {"hidden locked text", 2, 2, true, true, true, "111101011"},
    };
    for (const Case& c : cases) {
        Open(400, 300, 1.0f);
        for (int i = 0; i < c.layers; ++i)
            AddLayer(100, 50, 20 + 10 * i, 30);
        // The case picks the current layer by id; the case names say which layer each id is.
        view.doc.layers.currentId = c.current;
        CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
        if (c.text)
            layer->type = LAYER_TEXT;
        layer->visible = c.hidden ? 0 : 1;
        layer->locked = c.locked ? 1 : 0;
        for (size_t i = 0; i < std::size(ids); ++i) {
            const LayerMenuItemState state = GetLayerMenuItemState(ids[i], view.doc.layers);
            EXPECT_EQ(state.enabled, c.enabled[i] == '1') << c.name << ", item " << ids[i];
            // Visible is checked unless the layer is hidden and Locked only when it is locked; no
            // other item is expected checked.
            const bool checked = (ids[i] == ID_LAYER_VISIBLE && !c.hidden) || (ids[i] == ID_LAYER_LOCKED && c.locked);
            EXPECT_EQ(state.checked, checked) << c.name << ", item " << ids[i];
        }
    }
}

TEST_F(PicEditViewTest, LayerMenuShowsTheStatesAndSendsTheChoiceToTheView)
{
    AddLayer(100, 50, 20, 30);
    view.doc.layers.GetCurrentLayer()->visible = 0;
    // The main window pointer is kept so it can be put back before the test frame is destroyed.
    CWinApp* app = AfxGetApp();
    CWnd* oldMain = app->m_pMainWnd;

    // Only under the editor's kind of main window.
    view.OnLayerMenuRequest();
    EXPECT_EQ(CBCGPPopupMenu::GetActiveMenu(), nullptr);

    auto* frame = new CBCGPMDIFrameWnd;   // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    app->m_pMainWnd = frame;
    // With this frame as main window the request opens a popup for the current layer: a hidden top
    // layer, so Visible is unchecked, Delete enabled, Front disabled and, not being text, Edit
    // text disabled.
    view.OnLayerMenuRequest();
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
    ASSERT_NE(menu, nullptr);
    // Maps each command id to its position, since the popup's item calls take indexes.
    std::map<UINT, int> index;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        index[menu->GetMenuItemID(i)] = i;
    EXPECT_FALSE(menu->IsItemChecked(index[ID_LAYER_VISIBLE]));
    EXPECT_TRUE(menu->IsItemEnabled(index[ID_LAYER_DELETE]));
    EXPECT_FALSE(menu->IsItemEnabled(index[ID_LAYER_FRONT]));
    EXPECT_FALSE(menu->IsItemEnabled(index[ID_LAYER_EDIT_TEXT]));
    // Choosing Duplicate must close the menu and reach the view as a WM_COMMAND, which
    // CountingView records; PumpUntil waits for it.
    menu->ChooseItem(index[ID_LAYER_DUPLICATE]);
    PumpUntil([&] { return view.commands == std::vector<UINT>{ID_LAYER_DUPLICATE}; });
    EXPECT_EQ(CBCGPPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(view.commands, std::vector<UINT>{ID_LAYER_DUPLICATE});

    // The old main window is put back before the frame goes, so the application never points at a
    // destroyed window.
    app->m_pMainWnd = oldMain;
    frame->DestroyWindow();
    PumpPending();
}

TEST_F(PicEditViewTest, ToolCursorsFollowTheTool)
{
    struct Case {
        int tool;
        bool cursor;
        POINT hotSpot;
    };
    // The tool cursors point with their cross at (9, 9); the picker with its tip; the brush at
    // its centre (size 40 at zoom 1.0).
    const Case cases[] = {{0, false, {}},        {1, true, {9, 9}},   {10, true, {9, 9}}, {12, true, {9, 9}},
                          {13, true, {9, 9}},    {14, true, {3, 28}}, {21, true, {9, 9}}, {16, true, {20, 20}},
                          {26, true, {20, 20}},  {7, false, {}}};
    // Size 40 at zoom 1.0 puts the brush cursors' hot spot at (20, 20), their centre.
    view.brushSize = 40;
    for (const Case& c : cases) {
        view.SetTool(EditTool::RectSelect);   // a cursor first, which a tool without one must drop
        view.SetToolCursor();
        view.SetTool(ToolOfNumber(c.tool));
        view.SetToolCursor();
        // brushIcon must hold a cursor exactly when the case says the tool has one, so a tool
        // without one must have dropped the selection tool's cursor.
        ASSERT_EQ(view.brushIcon.IsValid(), c.cursor) << c.tool;
        if (!c.cursor)
            continue;
        // GetIconInfo creates mask and colour bitmaps that the caller owns, so both are deleted
        // after each check.
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(view.brushIcon.Get(), &info)) << c.tool;
        EXPECT_EQ(static_cast<LONG>(info.xHotspot), c.hotSpot.x) << c.tool;
        EXPECT_EQ(static_cast<LONG>(info.yHotspot), c.hotSpot.y) << c.tool;
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
}

}  // namespace

namespace {

// ---- Shape notifications ----

TEST_F(PicEditViewTest, ShapeLayerReleaseHandsItsSettingsToTheHost)
{
    // A picture layer current: nothing for the host.
    AddLayer(100, 50, 20, 30);
    // The colour target is the view, so a posted colour message lands in its own queue where
    // PeekMessage can take it.
    host.colourTarget = view.m_hWnd;
    // A picture layer is current, so the host gets neither settings nor options.
    view.OnCurrentLayerNotify();
    EXPECT_EQ(host.shapeSets, 0);
    EXPECT_EQ(host.optionsShown, 0);

    ShapeSettings shape;
    shape.width = 80;
    shape.height = 40;
    shape.outlineColour = RGB(10, 20, 30);
    // After an 80 x 40 shape layer with outline colour (10, 20, 30) is added, the notice must hand
    // those settings to the host once, show the options and post the colour to the target.
    ASSERT_TRUE(view.doc.AddShapeLayer(shape));
    view.OnCurrentLayerNotify();
    EXPECT_EQ(host.shapeSets, 1);
    EXPECT_EQ(host.shape.outlineColour, RGB(10, 20, 30));
    EXPECT_EQ(host.optionsShown, 1);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, view.m_hWnd, WM_EDITOR_SHAPE_COLOUR, WM_EDITOR_SHAPE_COLOUR, PM_REMOVE));
    EXPECT_EQ(static_cast<COLORREF>(msg.lParam), RGB(10, 20, 30));

    // Finishing a shape selects the default tool and shows the options a second time.
    view.OnShapeFinished();
    EXPECT_EQ(host.defaultTools, 1);
    EXPECT_EQ(host.optionsShown, 2);
    // A negative width reaches the host without its sign: -120 becomes 120.
    view.SetShapeSize(-120, 60);
    EXPECT_EQ(host.shapeSize.cx, 120);
    EXPECT_EQ(host.shapeSize.cy, 60);
}

}  // namespace
