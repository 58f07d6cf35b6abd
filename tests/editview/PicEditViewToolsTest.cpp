// The edit view's mouse tools under the display, driven by button and move messages with their
// key flags: brushes on a strip fixture, stamp, fill, colour pick, region effects, selections,
// pan, shapes and lines, the context menu and leaving the window; and the brush arithmetic.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "BrushStroke.h"
#include "CanvasTestApp.h"
#include "PicEditView.h"
#include "QueuedBoxAnswers.h"
#include "SamePicturePixels.h"
#include "TestSupport.h"
#include "WordArtText.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "ZVGraphics.h"

namespace {

CZVImage ToolsPlain(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(width, height, 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

// A strip of three 32-pixel cells: a hard black disc, a soft disc fading from black to white,
// and an empty cell.
CZVImage BrushStrip()
{
    CZVImage strip = ToolsPlain(96, 32, RGB(255, 255, 255));
    for (long y = 0; y < 32; ++y)
        for (long x = 0; x < 32; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5);
            if (d < 14)
                strip.SetPixelColor(x, y, RGBQUAD{0, 0, 0, 0});
            const BYTE soft = static_cast<BYTE>(std::clamp(d / 16.0 * 255.0, 0.0, 255.0));
            strip.SetPixelColor(32 + x, y, RGBQUAD{soft, soft, soft, 0});
        }
    return strip;
}

// The editor frame's side: a brush file, shape settings that take the dragged size, a colour
// target, and counts of the hooks.
class ToolHost : public IEditorHost {
public:
    int GetFixedCropWidth() override { return -1; }
    int GetFixedCropHeight() override { return -1; }
    void SetCropFields(int, int) override {}
    void SetStatusText(UINT id, const wchar_t* text) override { status[id] = text ? text : L""; }
    void RefreshLayerList() override {}
    ShapeSettings GetShapeSettings() override { return shape; }
    void SetShapeSettings(const ShapeSettings& settings) override { shape = settings; }
    ShapeSettings GetLineSettings() override { return line; }
    void SetShapeSize(int width, int height) override
    {
        shape.width = width;
        shape.height = height;
    }
    void SelectDefaultTool() override { ++shapesFinished; }
    void ShowShapeOptions() override {}
    CStringW GetBrushFile() override { return brushFile.c_str(); }
    HWND GetColourTarget() override { return colourTarget; }

    std::wstring brushFile;
    ShapeSettings shape;
    ShapeSettings line = DefaultLineSettings();
    HWND colourTarget = nullptr;
    int shapesFinished = 0;
    std::map<UINT, std::wstring> status;   // the status bar's panes as last set
};

class MenuCountingView : public CPicEditView {
public:
    void OnLayerMenuRequest() override { ++menus; }
    int menus = 0;
};

// A 600 x 400 view with a 400 x 300 white picture at zoom 1.0: the canvas is (100, 50) - (500, 350),
// so window (x, y) is picture pixel (x - 100, y - 50) counted from the top.
class ToolsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        SetEditorHost(&host);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"tools", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                                  nullptr, nullptr));
        view.UpdateClientRect();
        ASSERT_TRUE(BrushStrip().Save(temp.At(L"strip.png").c_str(), CXIMAGE_FORMAT_PNG));
        host.brushFile = temp.At(L"strip.png");
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
    }
    void TearDown() override
    {
        SetEditorHost(nullptr);
        view.DestroyWindow();
        PumpPending();
    }
    void Open(const CZVImage& picture, float zoom)
    {
        ASSERT_TRUE(view.doc.OpenImage(picture));
        view.doc.zoom = zoom;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        view.Recompose();
    }
    CLayerInfo& Current() { return *view.doc.layers.GetCurrentLayer(); }
    // The pixel of the current layer at picture (x, y), y from the top.
    COLORREF At(int x, int y)
    {
        CZVImage& p = Current().displayed;
        return CxImage::RGBQUADtoRGB(p.GetPixelColor(x, static_cast<long>(p.GetHeight()) - 1 - y, false));
    }
    void Down(int x, int y, UINT flags = MK_LBUTTON) { view.SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(x, y)); }
    void Move(int x, int y, UINT flags = MK_LBUTTON) { view.SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(x, y)); }
    void Up(int x, int y) { view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // A press, moves every `every` pixels along the straight path, and the release.
    void Stroke(POINT a, POINT b, int every = 10, UINT flags = MK_LBUTTON)
    {
        Down(a.x, a.y, flags);
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)) / every);
        for (int i = 1; i <= steps; ++i)
            Move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps, flags);
        Up(b.x, b.y);
    }
    void Key(UINT message, WPARAM key)
    {
        MSG msg = {view.m_hWnd, message, key, 0};
        view.PreTranslateMessage(&msg);
    }
    int Steps() { return view.doc.history.GetCount(); }
    // One finger's touch input at a point of the view (the system gives it in hundredths of a
    // screen pixel), as the window gets it.
    BOOL Touch(DWORD flags, POINT at)
    {
        ::ClientToScreen(view.m_hWnd, &at);
        TOUCHINPUT input = {};
        input.x = at.x * 100;
        input.y = at.y * 100;
        input.dwFlags = flags | TOUCHEVENTF_PRIMARY;
        return view.OnTouchInputs(1, &input);
    }
    // The 400 x 300 white picture with the crop tool and nothing framed; with `band`, the crop
    // frame from (50, 40) to (200, 150) of the picture drawn through the tracker's own loop. The
    // history is marked saved; the frame drawn is returned.
    CRect CropToolOnPlainPicture(bool band)
    {
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        view.SetTool(EditTool::Crop);
        view.selectionTracker.m_rect.SetRectEmpty();
        if (band) {
            const CRect canvas = view.doc.canvasRect;
            view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(canvas.left + 200, canvas.top + 150));
            view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(canvas.left + 200, canvas.top + 150));
            Down(canvas.left + 50, canvas.top + 40);
            EXPECT_EQ(CRect(canvas.left + 50, canvas.top + 40, canvas.left + 200, canvas.top + 150),
                      view.selectionTracker.m_rect);
        }
        view.doc.history.MarkSaved();
        return view.selectionTracker.m_rect;
    }

    testsupport::TempFolder temp;
    ToolHost host;
    MenuCountingView view;
};

// ---- the brush arithmetic ----

TEST(BrushStroke, StampsAlongTheLine)
{
    struct Case {
        const char* name;
        POINT from, to, lastStamped;
        int step;
        size_t stamps;
    };
    const Case cases[] = {
        {"step 0 stamps every pixel", {0, 0}, {10, 3}, {0, 0}, 0, 10},
        {"step 0, steep", {0, 0}, {2, 9}, {0, 0}, 0, 9},
        {"step 4", {0, 0}, {20, 0}, {0, 0}, 4, 4},
        {"length 0 stamps once", {5, 5}, {5, 5}, {5, 5}, 4, 1},
        {"backwards", {20, 0}, {0, 0}, {25, 0}, 4, 5},
    };
    for (const Case& c : cases) {
        POINT last = c.lastStamped;
        const std::vector<POINT> stamps = StrokeStamps(c.from, c.to, last, c.step);
        EXPECT_EQ(stamps.size(), c.stamps) << c.name;
        // Every stamp lies on the segment's bounding box and the last one is remembered.
        for (const POINT& p : stamps) {
            EXPECT_GE(p.x, std::min(c.from.x, c.to.x)) << c.name;
            EXPECT_LE(p.x, std::max(c.from.x, c.to.x)) << c.name;
        }
        if (!stamps.empty()) {
            EXPECT_EQ(last.x, stamps.back().x) << c.name;
            EXPECT_EQ(last.y, stamps.back().y) << c.name;
        }
        if (c.step == 0)
            for (size_t i = 1; i < stamps.size(); ++i)
                EXPECT_LE(std::max(std::labs(stamps[i].x - stamps[i - 1].x), std::labs(stamps[i].y - stamps[i - 1].y)), 1)
                    << c.name;
    }
}

TEST(BrushStroke, StepAndSizeSlots)
{
    EXPECT_EQ(BrushStepFor(3, true, 9), 0);
    EXPECT_EQ(BrushStepFor(50, true, 9), 12);
    EXPECT_EQ(BrushStepFor(50, false, 9), 9);
    EXPECT_EQ(BrushStepFor(0, true, 9), 0);
    const int slots[18] = {0, 1, 1, 2, 3, 4, -1, -1, -1, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int type = 0; type < 18; ++type)
        EXPECT_EQ(BrushSizeSlot(type), slots[type]) << type;
}

TEST(BrushStroke, StripCells)
{
    CxImage cell;
    const CZVImage strip = BrushStrip();
    ASSERT_TRUE(BrushStripCell(strip, 1, cell));
    EXPECT_EQ(cell.GetWidth(), 32u);
    EXPECT_EQ(cell.GetHeight(), 32u);
    // The soft cell: black in the middle.
    EXPECT_LT(cell.GetPixelColor(16, 16).rgbRed, 20);
    EXPECT_FALSE(BrushStripCell(strip, 3, cell));
    EXPECT_FALSE(cell.IsValid());
    EXPECT_FALSE(BrushStripCell(CZVImage(), 0, cell));
}

TEST(BrushStroke, CopyPixelRectCopiesOnlyTheRectangle)
{
    CZVImage from = ToolsPlain(20, 10, RGB(10, 20, 30));
    CZVImage to = ToolsPlain(20, 10, RGB(200, 200, 200));
    ASSERT_TRUE(CopyPixelRect(from, to, RECT{-5, 2, 4, 5}));
    EXPECT_EQ(to.GetPixelColor(0, 2, false).rgbRed, 10);
    EXPECT_EQ(to.GetPixelColor(3, 4, false).rgbRed, 10);
    EXPECT_EQ(to.GetPixelColor(4, 4, false).rgbRed, 200);
    EXPECT_EQ(to.GetPixelColor(3, 5, false).rgbRed, 200);
    EXPECT_EQ(to.GetPixelColor(3, 1, false).rgbRed, 200);
    CZVImage other = ToolsPlain(21, 10, RGB(0, 0, 0));
    EXPECT_FALSE(CopyPixelRect(from, other, RECT{0, 0, 5, 5}));
}

// ---- brushes ----

TEST_F(ToolsTest, ShippedStripsAreStripsThatPaint)
{
    const std::wstring folder = testsupport::BinDir() + L"\\Data\\Editor\\Brushes\\";
    const wchar_t* names[] = {L"Rounds.png", L"Chalk.png", L"Splatter.png", L"Star.png",
                              L"Heart.png",  L"Leaf.png",  L"Grass.png",    L"Snow.png"};
    for (const wchar_t* name : names) {
        CZVImage strip;
        ASSERT_TRUE(strip.Load((folder + name).c_str())) << name;
        const long h = static_cast<long>(strip.GetHeight()), cells = static_cast<long>(strip.GetWidth()) / h;
        EXPECT_GE(h, 64) << name;
        EXPECT_LE(h, 128) << name;
        EXPECT_EQ(strip.GetWidth() % h, 0u) << name;
        EXPECT_GE(cells, 8) << name;
        EXPECT_LE(cells, 12) << name;
        // The last cell paints through the view.
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        host.brushFile = folder + name;
        view.SetTool(EditTool::Brush);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 40, static_cast<int>(cells - 1), 255, TRUE, 0, 0);
        Stroke(POINT{150, 100}, POINT{350, 250});
        int painted = 0;
        for (int y = 30; y < 230; y += 2)
            for (int x = 30; x < 270; x += 2)
                painted += At(x, y) != RGB(255, 255, 255);
        EXPECT_GT(painted, 200) << name;
    }
}

TEST_F(ToolsTest, BrushesPaintAlongThePathOnly)
{
    struct Case {
        const char* name;
        int tool, type;
        bool alpha;
        COLORREF expected;   // the colour in the middle of the path
        BYTE expectedAlpha;
    };
    // The eraser paints the second colour on a picture without alpha and clears the alpha of
    // one with it.
    const Case cases[] = {{"brush", 16, 1, true, RGB(255, 0, 0), 255},
                          {"pen", 17, 2, true, RGB(255, 0, 0), 255},
                          {"eraser", 20, 3, false, RGB(0, 160, 0), 255},
                          {"eraser on alpha", 20, 3, true, RGB(255, 255, 255), 0}};
    for (const Case& c : cases) {
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        if (!c.alpha) {
            Current().displayed.AlphaDelete();
            Current().source.AlphaDelete();
        }
        ASSERT_EQ(Current().displayed.AlphaIsValid(), c.alpha) << c.name;
        view.SetTool(ToolOfNumber(c.tool));
        view.paintColour = RGBQUAD{0, 0, 255, 0};
        view.secondColour = RGBQUAD{0, 160, 0, 0};
        view.SetBrushOptions(c.type, 10, 0, 255, TRUE, 0, 0);
        Stroke(POINT{150, 100}, POINT{300, 100});
        CZVImage& p = Current().displayed;
        for (int x = 50; x <= 200; x += 5) {
            EXPECT_EQ(At(x, 50), c.expected) << c.name << " at " << x;
            if (c.alpha)
                EXPECT_EQ(p.AlphaGet(x, 299 - 50), c.expectedAlpha) << c.name << " at " << x;
        }
        // Off the path and past its ends nothing changed.
        for (POINT off : {POINT{120, 60}, POINT{120, 40}, POINT{40, 50}, POINT{210, 50}, POINT{300, 200}}) {
            EXPECT_EQ(At(off.x, off.y), RGB(255, 255, 255)) << c.name << " at " << off.x << "," << off.y;
            if (c.alpha)
                EXPECT_EQ(p.AlphaGet(off.x, 299 - off.y), 255) << c.name << " at " << off.x << "," << off.y;
        }
    }
}

TEST_F(ToolsTest, PenKeepsOnlyFullCoverAndBrushBlends)
{
    // The soft cell gives partial cover at its rim: blended colours with the brush, none with
    // the pen.
    for (int type : {1, 2}) {
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        view.SetTool(type == 1 ? EditTool::Brush : EditTool::Pen);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(type, 32, 1, 255, TRUE, 0, 0);
        Stroke(POINT{200, 150}, POINT{200, 150});
        int between = 0;
        for (int x = 84; x <= 116; ++x) {
            const BYTE r = GetRValue(At(x, 100));
            if (r != 0 && r != 255)
                ++between;
        }
        if (type == 1)
            EXPECT_GT(between, 0);
        else
            EXPECT_EQ(between, 0);
    }
}

TEST_F(ToolsTest, SmallAutomaticBrushStampsEveryPixel)
{
    view.SetTool(EditTool::Brush);
    view.paintColour = RGBQUAD{0, 0, 0, 0};
    view.SetBrushOptions(1, 3, 0, 255, TRUE, 7, 0);
    EXPECT_EQ(view.brushStep, 0);
    // One long move: the segment itself must leave no gaps.
    Down(110, 60);
    Move(290, 130);
    Up(290, 130);
    for (int x = 10; x <= 190; ++x) {
        const int y = 10 + (x - 10) * 70 / 180;
        bool painted = false;
        for (int dy = -1; dy <= 1; ++dy)
            painted = painted || At(x, y + dy) == RGB(0, 0, 0);
        EXPECT_TRUE(painted) << "x " << x;
    }
}

TEST_F(ToolsTest, SizeBelowOneIsOne)
{
    view.SetTool(EditTool::Brush);
    view.paintColour = RGBQUAD{0, 0, 0, 0};
    view.SetBrushOptions(1, 0, 0, 255, TRUE, 0, 0);
    EXPECT_EQ(view.brushSize, 1);
    EXPECT_EQ(view.brushStep, 0);
    Stroke(POINT{150, 100}, POINT{170, 100}, 5);
    EXPECT_NE(At(60, 50), RGB(255, 255, 255));
}

TEST_F(ToolsTest, MissingOrBadStripPaintsNothing)
{
    CZVImage flat = ToolsPlain(40, 32, RGB(0, 0, 0));   // one cell and a bit
    ASSERT_TRUE(flat.Save(temp.At(L"short.png").c_str(), CXIMAGE_FORMAT_PNG));
    const struct {
        std::wstring file;
        int index;
    } cases[] = {{temp.At(L"none.png"), 0}, {temp.At(L"short.png"), 1}, {temp.At(L"strip.png"), 7}, {L"", 0}};
    for (const auto& c : cases) {
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        host.brushFile = c.file;
        view.SetTool(EditTool::Brush);
        view.SetBrushOptions(1, 10, c.index, 255, TRUE, 0, 0);
        const int before = Steps();
        Stroke(POINT{150, 100}, POINT{300, 100});
        EXPECT_FALSE(view.brushPicture.IsValid());
        EXPECT_EQ(At(100, 50), RGB(255, 255, 255));
        EXPECT_EQ(Steps(), before);
    }
}

TEST_F(ToolsTest, LockedLayerTakesNoPaintAndNoStep)
{
    ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(200, 100, RGB(255, 255, 255)), FALSE));
    Current().locked = 1;
    for (int tool : {16, 21, 15}) {
        view.SetTool(ToolOfNumber(tool));
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 10, 0, 255, TRUE, 0, 0);
        const int before = Steps();
        const POINT origin = {static_cast<LONG>(Current().location.x), static_cast<LONG>(Current().location.y)};
        Stroke(POINT{origin.x + 20, origin.y + 50}, POINT{origin.x + 180, origin.y + 50});
        EXPECT_EQ(At(100, 50), RGB(255, 255, 255)) << tool;
        EXPECT_EQ(Steps(), before) << tool;
    }
}

TEST_F(ToolsTest, TurnedLayerIsBakedBeforeTheFirstDab)
{
    ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(200, 100, RGB(255, 255, 255)), FALSE));
    CLayerInfo& layer = Current();
    layer.SetAngle(0.5f);
    view.doc.CalcLayerTracker(&layer);
    const long turnedWidth = static_cast<long>(layer.displayed.GetWidth());
    ASSERT_GT(turnedWidth, 200);
    view.SetTool(EditTool::Brush);
    view.paintColour = RGBQUAD{0, 0, 0, 0};
    view.SetBrushOptions(1, 10, 0, 255, TRUE, 0, 0);
    const POINT corner = layer.GetFrameTopLeft();
    ASSERT_EQ(At(turnedWidth / 2, 60), RGB(255, 255, 255));
    Down(corner.x + turnedWidth / 2, corner.y + 60);
    EXPECT_EQ(layer.angle, 0.0f);
    EXPECT_EQ(layer.width, turnedWidth);
    // The dab lands where it was pressed on the baked picture, and the source follows it.
    EXPECT_EQ(At(turnedWidth / 2, 60), RGB(0, 0, 0));
    Up(corner.x + turnedWidth / 2, corner.y + 60);
    ASSERT_TRUE(layer.source.IsValid());
    EXPECT_EQ(layer.source.GetWidth(), layer.displayed.GetWidth());
}

// A paint press on a text or a shape converts it first, with the question. The question takes the
// press (its button goes up in the box): wherever the press was, the conversion is a step of its
// own that marks the picture and that Undo takes back, and the next press paints as one more.
TEST_F(ToolsTest, APaintPressConvertsATextOrShapeAsAStepOfItsOwn)
{
    const struct {
        const char* name;
        EditTool tool;
        bool text;
        bool onLayer;   // else beside it, on the photo
    } cases[] = {
        {"brush beside a text", EditTool::Brush, true, false},   {"pen beside a shape", EditTool::Pen, false, false},
        {"eraser beside a text", EditTool::Eraser, true, false}, {"fill beside a shape", EditTool::FloodFill, false, false},
        {"line beside a text", EditTool::Line, true, false},     {"brush on a shape", EditTool::Brush, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        view.doc.insertPoint = POINT{150, 100};
        if (c.text) {
            ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"Ab", 40)));
        } else {
            ShapeSettings shape;
            shape.width = 80;
            shape.height = 40;
            shape.fillOn = 1;
            ASSERT_TRUE(view.AddShapeLayer(shape));
        }
        const CLayerInfo added = Current();
        view.SetTool(c.tool);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 10, 0, 255, TRUE, 0, 0);
        const POINT at = c.onLayer ? POINT{LONG(added.location.x) + added.width / 2, LONG(added.location.y) + added.height / 2}
                                   : POINT{450, 300};
        view.doc.history.MarkSaved();
        const int steps = Steps();
        testsupport::g_answers = {IDOK};   // "convert?"
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        Down(at.x, at.y);
        Up(at.x, at.y);
        ::KillTimer(nullptr, answering);
        EXPECT_TRUE(testsupport::g_answers.empty()) << "the question was asked";
        testsupport::g_answers.clear();
        ASSERT_EQ(Current().type, LAYER_IMAGE);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_TRUE(view.IsModified());
        const CZVImage converted(Current().displayed);
        if (c.onLayer) {
            // The next press paints the picture layer, as a step of its own.
            Down(at.x, at.y);
            Up(at.x, at.y);
            EXPECT_EQ(Steps(), steps + 2);
            EXPECT_FALSE(SamePicturePixels(Current().displayed, converted)) << "painted";
            view.Undo();
            EXPECT_TRUE(SamePicturePixels(Current().displayed, converted));
        }
        view.Undo();
        EXPECT_EQ(Current().serial, added.serial);
        EXPECT_EQ(Current().type, added.type);
        EXPECT_FALSE(view.IsModified());
    }
}

// A press beside a turned picture paints nothing: the picture keeps its turn, with no step.
TEST_F(ToolsTest, APressBesideATurnedPictureLeavesItTurned)
{
    for (const EditTool tool : {EditTool::Brush, EditTool::FloodFill, EditTool::Line}) {
        SCOPED_TRACE(ToolNumber(tool));
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(200, 100, RGB(255, 255, 255)), FALSE));
        CLayerInfo& layer = Current();
        layer.SetAngle(0.5f);
        view.doc.CalcLayerTracker(&layer);
        const CLayerInfo turned = layer;
        view.SetTool(tool);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 10, 0, 255, TRUE, 0, 0);
        const int steps = Steps();
        Down(480, 330);
        Up(480, 330);
        EXPECT_EQ(Current().angle, turned.angle);
        EXPECT_EQ(Current().width, turned.width);
        EXPECT_EQ(Current().height, turned.height);
        EXPECT_EQ(Steps(), steps);
    }
}

TEST_F(ToolsTest, OneStepPerStrokeAndTheSourceFollowsTheDabs)
{
    view.SetTool(EditTool::Brush);
    view.paintColour = RGBQUAD{0, 0, 0, 0};
    view.SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
    const int before = Steps();
    Stroke(POINT{150, 100}, POINT{400, 250}, 7);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(CxImage::RGBQUADtoRGB(view.doc.history.RecordAt(Steps() - 1).GetLayer().displayed.GetPixelColor(
                  50, 299 - 50, false)),
              RGB(0, 0, 0));
    // Copy-on-edit: the source holds exactly the painted picture.
    CZVImage& shown = Current().displayed;
    CZVImage& source = Current().source;
    ASSERT_TRUE(source.IsValid());
    for (long row = 0; row < 300; ++row)
        ASSERT_EQ(std::memcmp(shown.GetBits(row), source.GetBits(row), 400 * 3), 0) << "row " << row;
    // Without copy-on-edit the source goes.
    view.doc.keepSource = 0;
    Stroke(POINT{150, 300}, POINT{200, 300});
    EXPECT_FALSE(Current().source.IsValid());
}

// ---- stamp, fill, straw, region effects ----

TEST_F(ToolsTest, StampChoosesItsSourceFirstThenClonesAtZoomHalf)
{
    CZVImage picture = ToolsPlain(800, 600, RGB(255, 255, 255));
    picture.SetRectColor(RECT{100, 100, 160, 160}, CxImage::RGBtoRGBQUAD(RGB(0, 0, 200)));
    Open(picture, 0.5f);
    const CPoint canvas(view.doc.canvasRect.left, view.doc.canvasRect.top);
    view.SetTool(EditTool::Stamp);
    view.SetBrushOptions(16, 20, 0, 255, FALSE, 2, 0);
    ASSERT_EQ(view.cloneState, 1);
    const int before = Steps();
    // The source: picture (130, 130) is window canvas + (65, 65).
    Stroke(POINT{canvas.x + 65, canvas.y + 65}, POINT{canvas.x + 65, canvas.y + 65});
    EXPECT_EQ(view.cloneState, 2);
    EXPECT_EQ(Steps(), before);
    for (int x = 0; x < 800; x += 20)
        for (int y = 0; y < 600; y += 20)
            if (!(x >= 100 && x < 160 && y >= 100 && y < 160))
                ASSERT_EQ(At(x, y), RGB(255, 255, 255)) << x << "," << y;
    // The target 150 window pixels right: 300 picture pixels.
    Stroke(POINT{canvas.x + 215, canvas.y + 65}, POINT{canvas.x + 215, canvas.y + 65});
    EXPECT_EQ(view.cloneState, 3);
    EXPECT_EQ(view.cloneOffset.x, 300);
    EXPECT_EQ(view.cloneOffset.y, 0);
    EXPECT_EQ(At(430, 130), RGB(0, 0, 200));
    EXPECT_EQ(Steps(), before + 1);
}

TEST_F(ToolsTest, FloodFillKeepsToItsToleranceAsOneStep)
{
    CZVImage picture = ToolsPlain(400, 300, RGB(200, 200, 200));
    picture.SetRectColor(RECT{100, 0, 200, 300}, CxImage::RGBtoRGBQUAD(RGB(215, 215, 215)));
    picture.SetRectColor(RECT{200, 0, 300, 300}, CxImage::RGBtoRGBQUAD(RGB(250, 250, 250)));
    Open(picture, 1.0f);
    view.SetTool(EditTool::FloodFill);
    view.paintColour = RGBQUAD{0, 0, 255, 0};
    const int before = Steps();
    Down(150, 200);
    Up(150, 200);
    EXPECT_EQ(At(50, 150), RGB(255, 0, 0));
    EXPECT_EQ(At(150, 150), RGB(255, 0, 0));
    EXPECT_EQ(At(250, 150), RGB(250, 250, 250));
    EXPECT_EQ(Steps(), before + 1);
    // The step holds the filled picture: undoing it goes back to the unfilled one.
    const CLayerInfo recorded = view.doc.history.RecordAt(Steps() - 1).GetLayer();
    EXPECT_EQ(CxImage::RGBQUADtoRGB(recorded.displayed.GetPixelColor(50, 150, false)), RGB(255, 0, 0));
}

TEST_F(ToolsTest, StrawPostsThePixelColourToTheHost)
{
    CZVImage picture = ToolsPlain(400, 300, RGB(255, 255, 255));
    picture.SetRectColor(RECT{40, 20, 60, 40}, CxImage::RGBtoRGBQUAD(RGB(12, 34, 56)));
    Open(picture, 1.0f);
    HWND target = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    host.colourTarget = target;
    view.SetTool(EditTool::ColourPicker);
    Down(150, 80);
    Up(150, 80);
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageW(&msg, target, 0x8001, 0x8001, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(static_cast<COLORREF>(msg.lParam), RGB(12, 34, 56));
    ::DestroyWindow(target);
}

TEST_F(ToolsTest, RegionEffectsChangeOnlyTheirCircle)
{
    // A fine checker of two reds so that every effect finds something to change.
    CZVImage picture = ToolsPlain(400, 300, RGB(200, 40, 40));
    for (long y = 0; y < 300; ++y)
        for (long x = (y & 1); x < 400; x += 2)
            picture.SetPixelColor(x, y, CxImage::RGBtoRGBQUAD(RGB(120, 30, 30)));
    for (int tool : {23, 24, 27, 28, 29, 30}) {
        Open(picture, 1.0f);
        view.SetTool(ToolOfNumber(tool));
        view.SetBrushOptions(5, 40, 0, 255, TRUE, 0, 0);
        Stroke(POINT{300, 200}, POINT{300, 200});
        // Circle of radius 20 round picture (200, 150).
        EXPECT_NE(At(200, 150), CxImage::RGBQUADtoRGB(picture.GetPixelColor(200, 149, false))) << tool;
        for (POINT away : {POINT{200, 120}, POINT{170, 150}, POINT{231, 150}, POINT{200, 180}, POINT{10, 10}})
            EXPECT_EQ(At(away.x, away.y), CxImage::RGBQUADtoRGB(picture.GetPixelColor(away.x, 299 - away.y, false)))
                << tool << " at " << away.x << "," << away.y;
    }
}

TEST_F(ToolsTest, CosmeticAndPictureBrushesWorkAroundThePress)
{
    // A coloured checker of 3-pixel squares: tinting, greying, blurring, mosaic and the face
    // tools all find something to change.
    CZVImage picture = ToolsPlain(400, 300, RGB(200, 120, 90));
    for (long y = 0; y < 300; ++y)
        for (long x = 0; x < 400; ++x)
            if (((x / 3) + (y / 3)) % 2)
                picture.SetPixelColor(x, y, CxImage::RGBtoRGBQUAD(RGB(60, 90, 150)));
    const struct {
        const char* name;
        int tool, type;
        bool local;   // nothing changes far from the press
    } cases[] = {{"colour brush", 22, 0, true}, {"enlarge eyes", 24, 6, false}, {"eyelashes", 25, 7, true},
                 {"acne", 26, 8, true},         {"mosaic", 31, 4, true},         {"grey", 32, 13, true},
                 {"blur brush", 34, 14, true}};
    for (const auto& c : cases) {
        Open(picture, 1.0f);
        view.SetTool(ToolOfNumber(c.tool));
        view.paintColour = RGBQUAD{0, 200, 0, 0};
        view.SetBrushOptions(c.type, 30, 0, 255, TRUE, 0, 0);
        const int before = Steps();
        Stroke(POINT{300, 200}, POINT{300, 200});
        int changed = 0;
        for (int y = 140; y <= 160; ++y)
            for (int x = 190; x <= 210; ++x)
                changed += At(x, y) != CxImage::RGBQUADtoRGB(picture.GetPixelColor(x, 299 - y, false));
        EXPECT_GT(changed, 20) << c.name;
        EXPECT_EQ(Steps(), before + 1) << c.name;
        if (c.local)
            for (POINT away : {POINT{150, 150}, POINT{250, 150}, POINT{200, 100}, POINT{10, 10}})
                EXPECT_EQ(At(away.x, away.y), CxImage::RGBQUADtoRGB(picture.GetPixelColor(away.x, 299 - away.y, false)))
                    << c.name << " at " << away.x << "," << away.y;
    }
}

TEST_F(ToolsTest, PictureBrushFollowsTheCurrentLayer)
{
    // The grey brush made on the background must not paint its picture into another layer.
    view.SetTool(EditTool::GreyScale);
    view.SetBrushOptions(13, 30, 0, 255, TRUE, 0, 0);
    Stroke(POINT{300, 200}, POINT{300, 200});
    CZVImage red = ToolsPlain(200, 150, RGB(220, 0, 0));
    ASSERT_TRUE(view.doc.AddImageLayer(red, FALSE));
    CLayerInfo& layer = Current();
    layer.location = ZVPOINTF{150, 100};
    view.doc.UpdateLayerOrigin(&layer);
    view.doc.CalcLayerTracker(&layer);
    Stroke(POINT{250, 175}, POINT{250, 175});
    // Red in grey: every channel alike, and not the white of the background.
    const COLORREF c = At(100, 75);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_LT(GetRValue(c), 200);
}

// ---- selections ----

TEST_F(ToolsTest, RectangleSquareWithShiftOnly)
{
    const struct {
        const char* name;
        UINT flags;
        float width, height;
    } cases[] = {{"free", MK_LBUTTON, 100, 60},
                 {"shift", MK_LBUTTON | MK_SHIFT, 100, 100},
                 {"shift and control", MK_LBUTTON | MK_SHIFT | MK_CONTROL, 100, 60}};
    view.SetTool(EditTool::RectSelect);
    for (const auto& c : cases) {
        view.ClearSelection();
        view.selectionTracker.m_rect.SetRectEmpty();
        Down(150, 100, c.flags);
        Move(200, 130, c.flags);
        Move(250, 160, c.flags);
        Up(250, 160);
        const PathBounds b = view.doc.GetPathBounds();
        EXPECT_EQ(b.width, c.width) << c.name;
        EXPECT_EQ(b.height, c.height) << c.name;
        EXPECT_EQ(view.doc.pathPoints.size(), 5u) << c.name;
        // Released with an empty tracker: the tracker is put round the outline.
        EXPECT_EQ(view.selectionTracker.m_rect.Width(), static_cast<int>(c.width)) << c.name;
        EXPECT_TRUE(Current().displayed.SelectionIsValid()) << c.name;
    }
}

TEST_F(ToolsTest, FiguresFillTheDraggedRectangle)
{
    for (int tool : {8, 9, 10}) {
        view.SetTool(ToolOfNumber(tool));
        view.ClearSelection();
        view.selectionTracker.m_rect.SetRectEmpty();
        Down(150, 100);
        Move(200, 160);
        Move(300, 220);
        Up(300, 220);
        const PathBounds b = view.doc.GetPathBounds();
        EXPECT_NEAR(b.x, 150, 1.5) << tool;
        EXPECT_NEAR(b.y, 100, 1.5) << tool;
        EXPECT_NEAR(b.width, 150, 1.5) << tool;
        EXPECT_NEAR(b.height, 120, 1.5) << tool;
    }
}

TEST_F(ToolsTest, LassoCloses)
{
    view.SetTool(EditTool::Lasso);
    Down(150, 100);
    Move(250, 100);
    Move(250, 200);
    Move(160, 190);
    Up(160, 190);
    ASSERT_GE(view.doc.pathPoints.size(), 4u);
    EXPECT_EQ(view.doc.pathPoints.front().x, view.doc.pathPoints.back().x);
    EXPECT_EQ(view.doc.pathPoints.front().y, view.doc.pathPoints.back().y);
    EXPECT_TRUE(Current().displayed.SelectionIsValid());
}

TEST_F(ToolsTest, PolygonPointsRubberBandAndDoubleClick)
{
    view.SetTool(EditTool::Polygon);
    for (POINT p : {POINT{150, 100}, POINT{300, 100}, POINT{300, 250}}) {
        Down(p.x, p.y);
        Up(p.x, p.y);
    }
    ASSERT_EQ(view.doc.pathPoints.size(), 3u);
    // The band follows the pointer without staying.
    Move(200, 240, 0);
    EXPECT_EQ(view.doc.pathPoints.size(), 3u);
    EXPECT_FALSE(Current().displayed.SelectionIsValid());
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 250));
    EXPECT_EQ(view.polygonClosed, 1);
    ASSERT_EQ(view.doc.pathPoints.size(), 4u);
    EXPECT_EQ(view.doc.pathPoints.back().x, 150.0f);
    EXPECT_TRUE(Current().displayed.SelectionIsValid());
    // A press outside a closed polygon starts a new one.
    view.selectionTracker.m_rect.SetRectEmpty();
    Down(450, 300);
    Up(450, 300);
    EXPECT_EQ(view.doc.pathPoints.size(), 1u);
}

// The right button over an outline, as Escape, drops it, and the click with it: no layer is
// picked and no menu follows, wherever the button goes up and whichever button goes up first.
// That holds for an outline still being drawn (a polygon not yet closed, or the drag of a
// rectangle, a lasso or a shaped selection) and for a finished one; the next right click is the
// layer menu's.
TEST_F(ToolsTest, ARightPressDropsAnOutlineBeingDrawnAndOpensNoMenu)
{
    const struct {
        const char* name;
        EditTool tool;
        bool closed;
        POINT release;
        bool leftUpFirst;
        bool otherLayerPicked = false;   // the layer list's pick of another layer once the outline is closed
    } cases[] = {{"polygon unfinished, released in place", EditTool::Polygon, false, {380, 250}, false},
                 {"polygon unfinished, released outside", EditTool::Polygon, false, {700, 500}, false},
                 {"polygon closed", EditTool::Polygon, true, {380, 250}, false},
                 {"rectangle dragged, right button up first", EditTool::RectSelect, false, {380, 250}, false},
                 {"rectangle dragged, left button up first", EditTool::RectSelect, false, {380, 250}, true},
                 {"lasso dragged, released outside", EditTool::Lasso, false, {700, 500}, false},
                 {"lasso dragged, left button up first", EditTool::Lasso, false, {380, 250}, true},
                 {"ellipse dragged", EditTool::CircleSelect, false, {380, 250}, false},
                 {"rectangle finished", EditTool::RectSelect, true, {380, 250}, false},
                 {"rectangle finished, another layer picked since", EditTool::RectSelect, true, {380, 250}, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(200, 150, RGB(0, 0, 255)), TRUE));
        const int layer = view.doc.layers.currentId;
        view.doc.layers.currentId = 0;
        view.SetTool(c.tool);
        view.polygonClosed = 0;
        view.doc.pathPoints.clear();
        view.selectionTracker.m_rect.SetRectEmpty();   // a closed outline's tracker would take the press
        const bool dragged = c.tool != EditTool::Polygon;
        const bool dragging = dragged && !c.closed;
        UINT rightFlags = MK_RBUTTON;
        if (dragged) {
            Down(150, 100);
            Move(250, 150);
            Move(300, 250);
            if (c.closed)
                Up(300, 250);
            ASSERT_FALSE(view.doc.pathPoints.empty());
            if (dragging)
                rightFlags |= MK_LBUTTON;
        } else {
            for (POINT p : {POINT{150, 100}, POINT{300, 100}, POINT{300, 250}}) {
                Down(p.x, p.y);
                Up(p.x, p.y);
            }
            if (c.closed) {
                view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 250));
                Up(300, 250);
            }
            ASSERT_EQ(view.polygonClosed, c.closed ? 1 : 0);
        }
        if (c.otherLayerPicked) {
            ASSERT_TRUE(view.doc.layers.GetLayer(0)->displayed.SelectionIsValid());
            view.doc.layers.currentId = layer;
            view.OnCurrentLayerNotify();
        }
        const int menus = view.menus;
        const std::wstring outlineSize = host.status[ID_STATUS_RECT];
        view.SendMessage(WM_RBUTTONDOWN, rightFlags, MAKELPARAM(200, 150));
        if (dragging) {
            Move(320, 260);
            if (c.leftUpFirst)
                Up(320, 260);
            view.SendMessage(WM_RBUTTONUP, c.leftUpFirst ? 0 : MK_LBUTTON, MAKELPARAM(c.release.x, c.release.y));
            if (!c.leftUpFirst)
                Up(320, 260);
        } else {
            view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(c.release.x, c.release.y));
        }
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        EXPECT_EQ(view.pressHeld, 0);
        if (!outlineSize.empty())
            EXPECT_NE(host.status[ID_STATUS_RECT], outlineSize) << "the status bar still gives the outline's size";
        if (c.closed) {
            EXPECT_TRUE(view.doc.pathPoints.empty()) << "the outline is dropped, as Escape drops it";
            for (int id : {0, layer})
                EXPECT_FALSE(view.doc.layers.GetLayer(id)->displayed.SelectionIsValid() ||
                             view.doc.layers.GetLayer(id)->source.SelectionIsValid())
                    << "nothing stays selected out of sight, in layer " << id;
            EXPECT_EQ(view.menus, menus) << "no menu";
            EXPECT_FALSE(outlineSize.empty());
            view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 150));
            view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(200, 150));
            EXPECT_EQ(view.menus, menus + 1) << "the next right click is the layer menu's";
        } else {
            EXPECT_TRUE(view.doc.pathPoints.empty()) << "the outline is dropped";
            EXPECT_FALSE(Current().displayed.SelectionIsValid()) << "nothing selected";
            EXPECT_EQ(view.menus, menus) << "no menu";
            EXPECT_EQ(view.doc.layers.currentId, 0) << "no layer picked under the press";
            EXPECT_NE(view.doc.layers.GetLayer(layer), nullptr);
            // The next left press starts a new outline.
            Down(160, 110);
            if (dragged)
                Move(260, 200);
            Up(260, 200);
            EXPECT_FALSE(view.doc.pathPoints.empty());
            if (!dragged)
                EXPECT_EQ(view.doc.pathPoints.size(), 1u);
        }
    }
}

TEST_F(ToolsTest, MagicWandTakesTheRegionAtThePoint)
{
    CZVImage picture = ToolsPlain(400, 300, RGB(255, 255, 255));
    picture.SetRectColor(RECT{50, 40, 150, 100}, CxImage::RGBtoRGBQUAD(RGB(0, 100, 0)));
    Open(picture, 1.0f);
    view.SetTool(EditTool::MagicWand);
    Down(200, 120);
    Up(200, 120);
    const PathBounds b = view.doc.GetPathBounds();
    EXPECT_NEAR(b.x, 150, 1.5);
    EXPECT_NEAR(b.width, 100, 1.5);
    EXPECT_NEAR(b.height, 60, 1.5);
}

TEST_F(ToolsTest, SelectionMovesByDragAndArrowsEscapeCancelsKeyUpApplies)
{
    view.SetTool(EditTool::SelectAll);
    view.doc.pathPoints = {{150, 100}, {250, 100}, {250, 200}, {150, 200}, {150, 100}};
    view.selectionTracker.m_rect.SetRectEmpty();
    Down(200, 150);
    Move(210, 155);
    Move(220, 160);
    view.selectionTracker.m_rect.SetRectEmpty();
    Up(220, 160);
    EXPECT_EQ(view.doc.pathPoints[0].x, 170.0f);
    EXPECT_EQ(view.doc.pathPoints[0].y, 110.0f);

    Current().displayed.SelectionDelete();
    Key(WM_KEYDOWN, VK_RIGHT);
    Key(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(view.doc.pathPoints[0].x, 171.0f);
    EXPECT_EQ(view.doc.pathPoints[0].y, 109.0f);
    EXPECT_FALSE(Current().displayed.SelectionIsValid());
    Key(WM_KEYUP, VK_UP);
    EXPECT_TRUE(Current().displayed.SelectionIsValid());

    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(view.doc.pathPoints.empty());
}

// ---- pan, shape, line ----

TEST_F(ToolsTest, PanNeverGoesBelowOne)
{
    Open(ToolsPlain(1600, 1200, RGB(255, 255, 255)), 1.0f);
    view.SetTool(EditTool::Pointer);
    view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
    Down(300, 200);
    Move(320, 210);
    EXPECT_EQ(view.doc.hPos, 1);
    EXPECT_EQ(view.doc.vPos, 1);
    Move(280, 195);
    EXPECT_EQ(view.doc.hPos, 30);
    EXPECT_EQ(view.doc.vPos, 15);
    Up(600, 600);
    EXPECT_EQ(view.doc.hPos, 1);
    EXPECT_EQ(view.doc.vPos, 1);
    EXPECT_EQ(view.panning, 0);
}

TEST_F(ToolsTest, ShapeDragMakesALayerOfTheDraggedSize)
{
    Open(ToolsPlain(800, 600, RGB(255, 255, 255)), 0.5f);
    host.shape.outlineWidth = 2;
    host.shape.fillOn = 1;
    view.SetTool(EditTool::Shape);
    const size_t layers = view.doc.layers.layers.size();
    const int before = Steps();
    Down(150, 100);
    Move(200, 130);
    Move(230, 150);
    Move(250, 160);
    Up(250, 160);
    ASSERT_EQ(view.doc.layers.layers.size(), layers + 1);
    EXPECT_EQ(Current().type, LAYER_SHAPE);
    EXPECT_EQ(Current().shape.width, 200);
    EXPECT_EQ(Current().shape.height, 120);
    EXPECT_EQ(host.shapesFinished, 1);
    // One step for the drag: the layer's add step, holding the final shape where it was drawn.
    ASSERT_EQ(Steps(), before + 1);
    const CLayerInfo added = view.doc.history.RecordAt(Steps() - 1).GetLayer();
    EXPECT_EQ(added.shape.width, 200);
    EXPECT_EQ(added.location.x, 150.0f);
    EXPECT_EQ(added.location.y, 100.0f);
}

TEST_F(ToolsTest, LineIsDrawnWithItsArrowAsOneStep)
{
    // The line's own settings, not the shape tool's.
    host.shape.outlineColour = RGB(0, 255, 0);
    host.shape.outlineWidth = 9;
    host.line.outlineColour = RGB(0, 0, 255);
    host.line.outlineWidth = 3;
    host.line.lineOption = ZVArrowEnd;
    view.SetTool(EditTool::Line);
    const int before = Steps();
    Down(150, 150);
    Move(250, 150);
    Move(350, 150);
    Up(350, 150);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(At(100, 100), RGB(0, 0, 255));
    EXPECT_EQ(At(100, 90), RGB(255, 255, 255));
    // The arrow head near the end is wider than the line.
    bool head = false;
    for (int x = 230; x < 250; ++x)
        head = head || At(x, 97) == RGB(0, 0, 255) || At(x, 103) == RGB(0, 0, 255);
    EXPECT_TRUE(head);
    EXPECT_TRUE(view.doc.pathPoints.empty());
}

// A layer at 50 % painted with the brush, filled or drawn on keeps its opacity a setting: set
// back to 100 %, a pixel the tool left alone is opaque again.
TEST_F(ToolsTest, PaintingAHalfTransparentLayerLeavesItsOpacityASetting)
{
    const struct {
        const char* name;
        EditTool tool;
    } cases[] = {{"brush", EditTool::Brush}, {"fill", EditTool::FloodFill}, {"line", EditTool::Line}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        CZVImage picture = ToolsPlain(300, 200, RGB(200, 30, 30));
        picture.SetRectColor(RECT{200, 0, 300, 200}, CxImage::RGBtoRGBQUAD(RGB(20, 30, 200)));
        ASSERT_TRUE(view.doc.AddImageLayer(picture, FALSE));
        CLayerInfo& layer = Current();
        layer.location = ZVPOINTF{float(view.doc.canvasRect.left), float(view.doc.canvasRect.top)};
        layer.alpha = 128;
        layer.RenderImage();
        view.doc.UpdateLayerOrigin(&layer);
        view.SetTool(c.tool);
        view.paintColour = RGBQUAD{0, 160, 0, 255};
        if (c.tool == EditTool::Brush) {
            view.SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
            Stroke(POINT{150, 100}, POINT{200, 120}, 7);
        } else if (c.tool == EditTool::FloodFill) {
            Down(150, 100);
            Up(150, 100);
        } else {
            Down(150, 150);
            Move(200, 150);
            Up(250, 150);
        }
        CLayerInfo& painted = Current();
        ASSERT_EQ(painted.alpha, 128);
        painted.alpha = 255;
        painted.Render();
        // Picture (350, 30) of the window is layer (250, 170) from the bottom: the blue half, untouched.
        ASSERT_TRUE(painted.displayed.AlphaIsValid());
        EXPECT_EQ(painted.displayed.AlphaGet(250, 170), 255);
    }
}

// ---- context menu and leaving ----

TEST_F(ToolsTest, ContextMenuSuppressionIsUsedOnce)
{
    view.suppressContextMenu = 1;
    view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ(view.suppressContextMenu, 0);
    EXPECT_EQ(view.menus, 0);
    view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ(view.menus, 1);
}

TEST_F(ToolsTest, LeavingDropsTheToolCursorAndComingBackRestoresIt)
{
    view.SetTool(EditTool::Brush);
    view.SetBrushOptions(1, 40, 0, 255, TRUE, 0, 0);
    view.SetToolCursor();
    ASSERT_TRUE(view.brushIcon.IsValid());
    Move(200, 200, 0);
    view.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(view.brushIcon.IsValid());
    Move(210, 200, 0);
    EXPECT_TRUE(view.brushIcon.IsValid());
}

TEST_F(ToolsTest, LeavingMidLineOrMidPanFinishesIt)
{
    view.SetTool(EditTool::Line);
    host.line.outlineWidth = 3;
    const int before = Steps();
    Down(150, 150);
    Move(300, 150);
    view.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(view.lineDrawing, 0);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(At(120, 100), RGB(0, 0, 0));

    Open(ToolsPlain(1600, 1200, RGB(255, 255, 255)), 1.0f);
    view.SetTool(EditTool::Pointer);
    Down(300, 200);
    Move(290, 190);
    view.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(view.panning, 0);
}

// A press whose button goes up outside the window, or whose mouse another window takes, ends
// once: the view holds the mouse from the press on, so the release finds it wherever the pointer
// is, and a mouse taken away ends the press as its release would. Brush, fill, retouch, stamp and
// shape: each press is one step, marks the picture, and leaves no press behind (a shape drag no
// start corner).
TEST_F(ToolsTest, APressReleasedOutsideOrWhoseMouseIsTakenEndsOnce)
{
    const struct {
        const char* name;
        EditTool tool;
        int brushType;
    } tools[] = {{"brush", EditTool::Brush, 1},   {"fill", EditTool::FloodFill, 1}, {"lighten", EditTool::Lighten, 5},
                 {"stamp", EditTool::Stamp, 16}, {"shape", EditTool::Shape, 1}};
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    for (const auto& t : tools) {
        // How the press is ended: its release outside, its mouse taken, the tool changed (as
        // Ctrl+A or a tool key does) or the layers changed (Del) before the release.
        for (const char* ending : {"released outside", "mouse taken", "tool changed", "deleted"}) {
            SCOPED_TRACE(std::string(t.name) + ", " + ending);
            const std::string how = ending;
            CZVImage picture = ToolsPlain(400, 300, RGB(255, 255, 255));
            picture.SetRectColor(RECT{0, 0, 100, 300}, CxImage::RGBtoRGBQUAD(RGB(0, 0, 200)));
            Open(picture, 1.0f);
            view.SetTool(t.tool);
            view.paintColour = RGBQUAD{0, 0, 0, 0};
            view.SetBrushOptions(t.brushType, 20, 0, 255, TRUE, 0, 0);
            host.shape = ShapeSettings();
            host.shape.fillOn = 1;
            if (t.tool == EditTool::Stamp) {
                // The source on the blue side; the press clones it.
                Down(130, 150);
                Up(130, 150);
            }
            view.doc.history.MarkSaved();
            int before = Steps();
            Down(300, 150);
            EXPECT_EQ(::GetCapture(), view.m_hWnd) << "the view holds the mouse";
            Move(330, 170);
            Move(-40, 180);
            view.SendMessage(WM_MOUSELEAVE);
            if (how == "mouse taken") {
                ::SetCapture(other);
                ::ReleaseCapture();
            } else if (how == "released outside") {
                Up(-40, 180);   // where the held mouse brings it
            } else {
                // The shape's drag made its layer: its deletion is a step of its own.
                if (how == "tool changed")
                    view.SetTool(EditTool::SelectAll);
                else if (view.DeleteSelectionOrLayer())
                    ++before;
                EXPECT_EQ(view.pressHeld, 0) << "ended before the change";
                Up(-40, 180);   // the release that follows adds nothing
            }
            EXPECT_EQ(view.pressHeld, 0);
            EXPECT_NE(::GetCapture(), view.m_hWnd);
            EXPECT_EQ(view.shapeDragStarted, 0);
            EXPECT_EQ(Steps(), before + 1);
            EXPECT_TRUE(view.IsModified());
            // A later click elsewhere is a press of its own.
            view.SetTool(EditTool::Pointer);
            Down(450, 300);
            Up(450, 300);
            EXPECT_EQ(Steps(), before + 1);
        }
    }
    ::DestroyWindow(other);
}

// One finger on the screen is the mouse, a press of the view as a mouse press is: the window's
// touch input (points in hundredths of a screen pixel) paints a brush stroke or draws a shape,
// held from the touch to the lift, and each is one step that marks the picture.
TEST_F(ToolsTest, AFingersStrokeIsAPressOfTheViewAsTheMouses)
{
    const auto touch = [&](DWORD flags, int x, int y) { return Touch(flags, POINT{x, y}); };
    for (EditTool tool : {EditTool::Brush, EditTool::Shape}) {
        const bool brush = tool == EditTool::Brush;
        SCOPED_TRACE(brush ? "brush" : "shape");
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        view.SetTool(tool);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
        host.shape = ShapeSettings();
        host.shape.fillOn = 1;
        view.doc.history.MarkSaved();
        const int before = Steps();
        const size_t layers = view.doc.layers.layers.size();
        ASSERT_TRUE(touch(TOUCHEVENTF_DOWN, 150, 100));
        EXPECT_EQ(view.pressHeld, 1) << "the touch is a press of the view";
        EXPECT_EQ(::GetCapture(), view.m_hWnd);
        for (int x = 160; x <= 250; x += 10)
            touch(TOUCHEVENTF_MOVE, x, 100 + (x - 150) / 2);
        touch(TOUCHEVENTF_UP, 250, 150);
        EXPECT_EQ(view.pressHeld, 0);
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        EXPECT_EQ(Steps(), before + 1);
        EXPECT_TRUE(view.IsModified());
        if (brush) {
            EXPECT_EQ(At(100, 75), RGB(0, 0, 0)) << "the stroke is painted";   // window 200, 125
        } else {
            EXPECT_EQ(view.doc.layers.layers.size(), layers + 1) << "the drag drew a shape";
            EXPECT_EQ(view.shapeDragStarted, 0);
        }
    }
    // The mouse messages the system makes of the same touch, marked as such, press nothing a
    // second time; a click of the mouse itself still paints. Each is a click through the system's
    // input; the second one's step shows that the first was taken.
    Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
    view.SetTool(EditTool::Brush);
    view.paintColour = RGBQUAD{0, 0, 0, 0};
    view.SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
    ::SetForegroundWindow(view.m_hWnd);
    const auto click = [&](ULONG_PTR mark, int x, int y) {
        ASSERT_TRUE(testsupport::ClickAt(view.m_hWnd, POINT{x, y}, mark));
    };
    const int before = Steps();
    click(0xFF515780, 150, 100);   // the system's copy of a touch at window 150, 100
    click(0, 250, 200);            // the mouse at window 250, 200
    ASSERT_TRUE(PumpUntil([&] { return Steps() > before; })) << "the mouse's click never came";
    PumpPending();
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(At(150, 150), RGB(0, 0, 0)) << "the mouse paints";
    EXPECT_EQ(At(50, 50), RGB(255, 255, 255)) << "the touch's copy pressed a second time";
    EXPECT_EQ(view.pressHeld, 0);
}

// A second finger while the first one paints: the first finger's press ends where that finger
// was, so the stroke is one step and the view lets go of the mouse; the two fingers then pinch,
// and neither presses again, whichever lifts first. A tap afterwards is a press of its own.
TEST_F(ToolsTest, ASecondFingerEndsTheFirstFingersPressAsOneStep)
{
    // The contacts of one touch message, each (flags, window x, window y).
    struct Contact {
        DWORD flags;
        int x, y;
    };
    const auto touches = [&](std::initializer_list<Contact> contacts) {
        std::vector<TOUCHINPUT> inputs;
        for (const Contact& c : contacts) {
            POINT screen = {c.x, c.y};
            ::ClientToScreen(view.m_hWnd, &screen);
            TOUCHINPUT input = {};
            input.x = screen.x * 100;
            input.y = screen.y * 100;
            input.dwID = static_cast<DWORD>(inputs.size());
            input.dwFlags = c.flags | (inputs.empty() ? TOUCHEVENTF_PRIMARY : 0);
            inputs.push_back(input);
        }
        return view.OnTouchInputs(static_cast<UINT>(inputs.size()), inputs.data());
    };
    for (bool firstLiftsFirst : {true, false}) {
        SCOPED_TRACE(firstLiftsFirst ? "the first finger lifts first" : "the second finger lifts first");
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        view.SetTool(EditTool::Brush);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 20, 0, 255, TRUE, 0, 0);
        view.doc.history.MarkSaved();
        const int before = Steps();
        ASSERT_TRUE(touches({{TOUCHEVENTF_DOWN, 150, 100}}));
        for (int x = 160; x <= 250; x += 10)
            touches({{TOUCHEVENTF_MOVE, x, 100}});
        ASSERT_EQ(view.pressHeld, 1);
        // The second finger.
        touches({{TOUCHEVENTF_MOVE, 250, 100}, {TOUCHEVENTF_DOWN, 300, 250}});
        EXPECT_EQ(view.pressHeld, 0) << "the first finger's press ended";
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        EXPECT_EQ(Steps(), before + 1) << "the stroke is one step";
        EXPECT_EQ(At(140, 50), RGB(0, 0, 0)) << "the stroke stays painted";   // window 240, 100
        touches({{TOUCHEVENTF_MOVE, 240, 100}, {TOUCHEVENTF_MOVE, 310, 260}});
        if (firstLiftsFirst) {
            touches({{TOUCHEVENTF_UP, 240, 100}, {TOUCHEVENTF_MOVE, 320, 260}});
            touches({{TOUCHEVENTF_MOVE, 330, 270}});
            touches({{TOUCHEVENTF_UP, 330, 270}});
        } else {
            touches({{TOUCHEVENTF_MOVE, 230, 100}, {TOUCHEVENTF_UP, 310, 260}});
            touches({{TOUCHEVENTF_MOVE, 220, 110}});
            touches({{TOUCHEVENTF_UP, 220, 110}});
        }
        EXPECT_EQ(view.pressHeld, 0) << "the finger left pressed nothing";
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        EXPECT_EQ(Steps(), before + 1);
        EXPECT_EQ(At(230, 220), RGB(255, 255, 255)) << "nothing painted where the fingers pinched";   // window 330, 270
        // A tap afterwards paints as one step of its own.
        touches({{TOUCHEVENTF_DOWN, 350, 300}});
        EXPECT_EQ(view.pressHeld, 1);
        touches({{TOUCHEVENTF_UP, 350, 300}});
        EXPECT_EQ(view.pressHeld, 0);
        EXPECT_EQ(Steps(), before + 2);
        // Fingers that land one after the other pinch: spread apart, they zoom in.
        const float zoomBefore = view.doc.zoom;
        touches({{TOUCHEVENTF_DOWN, 250, 100}});
        touches({{TOUCHEVENTF_MOVE, 250, 100}, {TOUCHEVENTF_DOWN, 300, 250}});
        touches({{TOUCHEVENTF_MOVE, 200, 60}, {TOUCHEVENTF_MOVE, 350, 290}});
        EXPECT_GT(view.doc.zoom, zoomBefore) << "the fingers pinch";
        touches({{TOUCHEVENTF_UP, 200, 60}, {TOUCHEVENTF_UP, 350, 290}});
        EXPECT_EQ(view.pressHeld, 0);
    }
}

// A right press and a double click pick the layer under them up in place, hidden until the
// button goes up: they hold the mouse as a left press does, so the layer is shown again however
// the press ends (released outside, its mouse taken), and it is saved shown.
TEST_F(ToolsTest, ALayerPickedUpByARightPressOrADoubleClickIsShownAgainWhereverItEnds)
{
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    for (const char* button : {"right", "double click"}) {
        for (const char* ending : {"released outside", "mouse taken", "released inside"}) {
            SCOPED_TRACE(std::string(button) + ", " + ending);
            const bool right = std::string(button) == "right";
            const std::string how = ending;
            Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
            ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(100, 80, RGB(0, 0, 200)), FALSE));
            CLayerInfo& layer = Current();
            const uint32_t serial = layer.serial;
            view.SetTool(EditTool::Pointer);
            const POINT corner = layer.GetFrameTopLeft();
            const int x = corner.x + 50, y = corner.y + 40;
            if (right) {
                view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
            } else {
                Down(x, y);
                Up(x, y);
                view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
            }
            const CLayerInfo* picked = view.doc.layers.GetLayerBySerial(serial);
            ASSERT_TRUE(picked);
            ASSERT_EQ(picked->visible, 0) << "picked up, hidden while the button is down";
            EXPECT_EQ(::GetCapture(), view.m_hWnd) << "the view holds the mouse";
            view.SendMessage(WM_MOUSELEAVE);
            const int ux = how == "released inside" ? x : -40, uy = how == "released inside" ? y : 180;
            if (how == "mouse taken") {
                ::SetCapture(other);
                ::ReleaseCapture();
            } else if (right) {
                view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(ux, uy));
            } else {
                Up(ux, uy);
            }
            picked = view.doc.layers.GetLayerBySerial(serial);
            ASSERT_TRUE(picked);
            EXPECT_EQ(picked->visible, 1);
            EXPECT_EQ(picked->dragging, 0);
            EXPECT_EQ(view.pressHeld, 0);
            EXPECT_NE(::GetCapture(), view.m_hWnd);
            // A later press is a press of its own and ends as usual.
            Down(20, 20);
            Up(20, 20);
            picked = view.doc.layers.GetLayerBySerial(serial);
            ASSERT_TRUE(picked);
            EXPECT_EQ(picked->visible, 1);
        }
    }
    ::DestroyWindow(other);

    // A turned text dragged with the right button, then turned by its handle, then dragged twice
    // with the left: it is shown after each press, and where the last drag put it.
    SCOPED_TRACE("turned text: right drag, turn, two drags");
    Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
    view.doc.insertPoint = POINT{200, 150};
    ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"Turned", 40)));
    CLayerInfo& text = Current();
    const uint32_t serial = text.serial;
    text.SetAngle(0.6f);
    view.doc.UpdateLayerOrigin(&text);
    view.doc.CommitCurrentLayer(TRUE);
    view.SetTool(EditTool::Pointer);
    const auto layer = [&]() -> const CLayerInfo& { return *view.doc.layers.GetLayerBySerial(serial); };
    const auto middle = [&] {
        const POINT* p = layer().frame.points;
        return POINT{(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
    };
    const auto shown = [&](const char* after) {
        ASSERT_TRUE(view.doc.layers.GetLayerBySerial(serial));
        EXPECT_EQ(layer().visible, 1) << after;
        EXPECT_EQ(layer().dragging, 0) << after;
        EXPECT_EQ(view.pressHeld, 0) << after;
        EXPECT_NE(::GetCapture(), view.m_hWnd) << after;
    };
    POINT at = middle();
    view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(layer().visible, 0) << "picked up by the right press";
    view.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(at.x + 20, at.y + 10));
    view.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(at.x + 40, at.y + 20));
    view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x + 40, at.y + 20));
    shown("the right drag");
    at = middle();
    Down(at.x, at.y);
    Up(at.x, at.y);
    const CRect handle = view.frame.handleRects[3];
    const float turned = layer().angle;
    Down(handle.CenterPoint().x, handle.CenterPoint().y);
    Move(handle.CenterPoint().x + 30, handle.CenterPoint().y + 45);
    Up(handle.CenterPoint().x + 30, handle.CenterPoint().y + 45);
    EXPECT_NE(layer().angle, turned) << "turned by the handle";
    shown("the turn");
    for (const int drag : {1, 2}) {
        at = middle();
        const ZVPOINTF was = layer().location;
        Down(at.x, at.y);
        Move(at.x + 15, at.y + 5);
        Move(at.x + 30, at.y + 10);
        Up(at.x + 30, at.y + 10);
        EXPECT_FLOAT_EQ(layer().location.x, was.x + 30) << "drag " << drag;
        EXPECT_FLOAT_EQ(layer().location.y, was.y + 10) << "drag " << drag;
        shown(drag == 1 ? "the first drag" : "the second drag");
    }
}

// A right press during a left one is swallowed with its release and menu, whichever button goes
// up first: the stroke goes on on the layer it began on, whether the layer under the right press
// is locked or not, and ends as one step of that layer.
TEST_F(ToolsTest, ARightPressDuringAStrokeLeavesTheStrokeOnItsLayer)
{
    const struct {
        const char* name;
        bool locked;
        bool leftUpFirst;
    } cases[] = {{"other layer unlocked", false, false},
                 {"other layer locked", true, false},
                 {"left button up first", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool locked = c.locked;
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(120, 100, RGB(255, 255, 255)), FALSE));
        CLayerInfo& b = Current();
        b.location = ZVPOINTF{320, 200};
        view.doc.UpdateLayerOrigin(&b);
        view.doc.CalcLayerTracker(&b);
        b.locked = locked ? 1 : 0;
        const uint32_t bSerial = b.serial;
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(120, 100, RGB(255, 255, 255)), FALSE));
        CLayerInfo& a = Current();
        a.location = ZVPOINTF{130, 70};
        view.doc.UpdateLayerOrigin(&a);
        view.doc.CalcLayerTracker(&a);
        const int aId = a.id;
        const uint32_t aSerial = a.serial;
        view.SetTool(EditTool::Brush);
        view.paintColour = RGBQUAD{0, 0, 0, 0};
        view.SetBrushOptions(1, 10, 0, 255, TRUE, 0, 0);
        view.doc.history.MarkSaved();
        const int before = Steps();
        const int menus = view.menus;
        Down(170, 110);
        Move(180, 115);
        view.SendMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(380, 250));
        EXPECT_EQ(view.doc.layers.currentId, aId) << "the right press picks nothing";
        if (c.leftUpFirst) {
            Move(200, 120, MK_LBUTTON | MK_RBUTTON);
            Up(200, 120);
            EXPECT_EQ(::GetCapture(), view.m_hWnd) << "held for the right button's release";
            view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(380, 250));
            EXPECT_NE(::GetCapture(), view.m_hWnd);
        } else {
            view.SendMessage(WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(380, 250));
            POINT screen = {380, 250};
            ::ClientToScreen(view.m_hWnd, &screen);
            view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.m_hWnd), MAKELPARAM(screen.x, screen.y));
            EXPECT_EQ(view.pressHeld, 1) << "the stroke goes on";
            Move(200, 120);
            Up(200, 120);
        }
        EXPECT_EQ(view.menus, menus) << "no menu";
        EXPECT_EQ(view.doc.layers.currentId, aId);
        const CLayerInfo* other = view.doc.layers.GetLayerBySerial(bSerial);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->visible, 1);
        EXPECT_EQ(other->dragging, 0);
        ASSERT_EQ(Steps(), before + 1);
        EXPECT_EQ(view.doc.history.RecordAt(Steps() - 1).GetLayerSerial(), aSerial) << "one step, for the stroked layer";
        EXPECT_TRUE(view.IsModified());
        const CLayerInfo* stroked = view.doc.layers.GetLayerBySerial(aSerial);
        ASSERT_TRUE(stroked);
        EXPECT_EQ(CxImage::RGBQUADtoRGB(stroked->displayed.GetPixelColor(
                      50, static_cast<long>(stroked->displayed.GetHeight()) - 1 - 45, false)),
                  RGB(0, 0, 0)) << "the dabs after the right press are on the stroked layer";
        // Once the stroke is over, a right press picks as before.
        view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(380, 250));
        view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(380, 250));
        EXPECT_EQ(view.doc.layers.GetCurrentLayer()->serial, bSerial);
    }
}

// A right press during a crop band's drag cancels the band in the tracker's own loop; with the
// left button down it opens no menu when it goes up, after the left button or before it. A right
// release that never comes (another window took the mouse) holds nothing past the next click.
TEST_F(ToolsTest, ARightPressDuringACropBandOpensNoMenu)
{
    enum class Release { LeftFirst, RightFirst, RightLost };
    for (const Release release : {Release::LeftFirst, Release::RightFirst, Release::RightLost}) {
        SCOPED_TRACE(release == Release::LeftFirst    ? "left button up first"
                     : release == Release::RightFirst ? "right button up first"
                                                      : "the right release taken by another window");
        const bool leftUpFirst = release != Release::RightFirst;
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(200, 150, RGB(0, 0, 255)), TRUE));
        view.SetTool(EditTool::Crop);
        view.selectionTracker.m_rect.SetRectEmpty();
        int menus = view.menus;
        // Read by the band's loop once the press below starts it.
        view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 250));
        view.PostMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(300, 250));
        Down(150, 100);
        EXPECT_TRUE(view.selectionTracker.m_rect.IsRectEmpty()) << "the band is cancelled";
        if (leftUpFirst)
            Up(300, 250);
        if (release == Release::RightLost) {
            ::ReleaseCapture();
            // The menu key opens the layer menu: it belongs to no right click.
            view.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view.m_hWnd), static_cast<LPARAM>(-1));
            EXPECT_EQ(view.menus, ++menus) << "the menu key's menu";
            // The next click, well after the right button went up elsewhere.
            view.SetTool(EditTool::ColourPicker);
            Down(120, 90);
            Up(120, 90);
        } else {
            view.SendMessage(WM_RBUTTONUP, leftUpFirst ? 0 : MK_LBUTTON, MAKELPARAM(300, 250));
        }
        if (!leftUpFirst)
            Up(300, 250);
        EXPECT_EQ(view.menus, menus) << "no menu";
        EXPECT_EQ(view.pressHeld, 0);
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        // The next right click is the layer menu's.
        view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 300));
        view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(400, 300));
        EXPECT_EQ(view.menus, menus + 1);
    }
}

// A drag of the crop frame's handle given up with the right button (its release inside the view
// or taken by another window) or with Escape puts the frame back and crops nothing; a click
// inside the frame still crops.
TEST_F(ToolsTest, ACropHandleDragGivenUpCropsNothing)
{
    enum class End { RightUpInside, RightUpElsewhere, Escape, Click };
    for (const End end : {End::RightUpInside, End::RightUpElsewhere, End::Escape, End::Click}) {
        SCOPED_TRACE(end == End::RightUpInside      ? "right button, released inside"
                     : end == End::RightUpElsewhere ? "right button, released elsewhere"
                     : end == End::Escape           ? "Escape"
                                                    : "a click inside");
        const CRect band = CropToolOnPlainPicture(true);
        ASSERT_FALSE(band.IsRectEmpty());
        const int steps = Steps();
        CPoint press = band.BottomRight();
        if (end == End::Click) {
            press = band.CenterPoint();
            view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        } else {
            const int hit = view.selectionTracker.HitTest(press);
            ASSERT_NE(hit, CZVRectTracker::hitNothing);
            ASSERT_NE(hit, CZVRectTracker::hitMiddle);
            view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 60, press.y + 40));
            if (end == End::Escape)
                view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            else
                view.PostMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(press.x + 60, press.y + 40));
        }
        Down(press.x, press.y);
        if (end == End::RightUpInside) {
            view.SendMessage(WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(press.x + 60, press.y + 40));
            Up(press.x + 60, press.y + 40);
        } else if (end != End::Click) {
            Up(press.x + 60, press.y + 40);
            ::ReleaseCapture();
        }
        CLayerInfo* background = view.doc.layers.GetLayer(0);
        ASSERT_TRUE(background);
        if (end == End::Click) {
            EXPECT_EQ(150u, background->displayed.GetWidth());
            EXPECT_EQ(110u, background->displayed.GetHeight());
            EXPECT_TRUE(view.IsModified());
            continue;
        }
        EXPECT_EQ(band, view.selectionTracker.m_rect) << "the frame goes back";
        EXPECT_EQ(400u, background->displayed.GetWidth()) << "no crop";
        EXPECT_EQ(300u, background->displayed.GetHeight());
        EXPECT_EQ(steps, Steps());
        EXPECT_FALSE(view.IsModified());
        EXPECT_NE(::GetCapture(), view.m_hWnd);
    }
}

// Input that comes while a loop other than the test's own takes the thread's messages (a
// tracker's drag holds the mouse in its loop): each step acts on a turn of whatever loop runs,
// once its state holds, one step a turn and in order. Timer turns come only when the queue holds
// nothing else, so what a step posted or put in is taken before the next step acts.
class StepsInLoop {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    explicit StepsInLoop(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        Current() = this;
        m_timer = testsupport::SetThreadTimer(10, Tick);
    }
    ~StepsInLoop()
    {
        ::KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    StepsInLoop(const StepsInLoop&) = delete;
    StepsInLoop& operator=(const StepsInLoop&) = delete;
    size_t Taken() const { return m_next; }

private:
    static StepsInLoop*& Current()
    {
        static StepsInLoop* current = nullptr;
        return current;
    }
    static void Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        StepsInLoop* self = Current();
        if (!self || self->m_next >= self->m_steps.size() || !self->m_steps[self->m_next].ready())
            return;
        self->m_steps[self->m_next++].act();
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
};

// One event of the mouse through the system's input at a point of the screen, with nothing
// pumped: for a step taken inside another loop.
void RawMouse(POINT screen, DWORD flags)
{
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(screen.x - left) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(screen.y - top) * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | flags;
    ::SendInput(1, &input, sizeof input);
}

// A top-level window that counts the right button's releases and the menus asked of it.
LRESULT CALLBACK CountRightClicks(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONUP || message == WM_CONTEXTMENU) {
        const auto count = reinterpret_cast<INT_PTR>(::GetPropW(wnd, L"right"));
        ::SetPropW(wnd, L"right", reinterpret_cast<HANDLE>(count + 1));
    }
    return ::DefWindowProcW(wnd, message, wParam, lParam);
}

// A finger on the crop frame works as the mouse does through the frame's own loop, which holds
// the mouse from the touch to the lift: a tap inside crops to the frame, and a finger dragging a
// handle moves that corner to where it lifts, cropping nothing. The finger's moves and lift come
// as the system's touch messages do, taken by whatever loop runs.
TEST_F(ToolsTest, AFingerOnTheCropFrameTapsAndDragsAsTheMouse)
{
    const auto touch = [&](DWORD flags, CPoint at) { return Touch(flags, at); };
    // Two fingers at once, as the system sends them: the first moved, the second landing or both
    // lifting.
    const auto fingers2 = [&](DWORD first, CPoint at, DWORD second, CPoint other) {
        POINT screens[2] = {at, other};
        TOUCHINPUT inputs[2] = {};
        for (int i = 0; i < 2; ++i) {
            ::ClientToScreen(view.m_hWnd, &screens[i]);
            inputs[i].x = screens[i].x * 100;
            inputs[i].y = screens[i].y * 100;
            inputs[i].dwID = static_cast<DWORD>(i);
        }
        inputs[0].dwFlags = first | TOUCHEVENTF_PRIMARY;
        inputs[1].dwFlags = second;
        return view.OnTouchInputs(2, inputs);
    };
    const struct {
        const char* name;
        bool tap;
        CSize lift;   // from the press
        bool pinch = false;   // a second finger lands while the first is on the frame: no crop
    } cases[] = {{"a tap inside the frame", true, {0, 0}},
                 {"a handle dragged", false, {60, 40}},
                 {"a second finger landing for a pinch", true, {0, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect band = CropToolOnPlainPicture(true);
        ASSERT_FALSE(band.IsRectEmpty());
        const int steps = Steps();
        const CPoint press = c.tap ? band.CenterPoint() : band.BottomRight();
        ASSERT_NE(view.selectionTracker.HitTest(press), CZVRectTracker::hitNothing);
        const CPoint half = press + CSize(c.lift.cx / 2, c.lift.cy / 2), lift = press + c.lift;
        const auto holding = [&] { return ::GetCapture() == view.m_hWnd; };
        std::vector<StepsInLoop::Step> fingers;
        if (c.pinch) {
            const CPoint second = press + CSize(80, 0);
            fingers.push_back({holding, [&, second] { fingers2(TOUCHEVENTF_MOVE, press, TOUCHEVENTF_DOWN, second); }});
            fingers.push_back({[] { return true; }, [&, second] { fingers2(TOUCHEVENTF_UP, press, TOUCHEVENTF_UP, second); }});
        } else if (!c.tap) {
            fingers.push_back({holding, [&] { touch(TOUCHEVENTF_MOVE, half); }});
            fingers.push_back({holding, [&] { touch(TOUCHEVENTF_MOVE, lift); }});
        }
        if (!c.pinch)
            fingers.push_back({holding, [&] { touch(TOUCHEVENTF_UP, lift); }});
        // A drag still held after the lift is ended, so that the case fails rather than waits.
        bool heldAfterLift = false;
        fingers.push_back({[] { return true; }, [&] {
                               heldAfterLift = holding();
                               if (heldAfterLift)
                                   view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
                           }});
        StepsInLoop loop(std::move(fingers));
        ASSERT_TRUE(touch(TOUCHEVENTF_DOWN, press));
        ASSERT_TRUE(PumpUntil([&] { return loop.Taken() == (c.pinch ? 3u : c.tap ? 2u : 4u); }));
        PumpPending();
        EXPECT_FALSE(heldAfterLift) << "the lift ends the drag";
        EXPECT_EQ(view.pressHeld, 0);
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        CLayerInfo* background = view.doc.layers.GetLayer(0);
        ASSERT_TRUE(background);
        if (c.pinch) {
            EXPECT_EQ(400u, background->displayed.GetWidth()) << "a pinch crops nothing";
            EXPECT_EQ(steps, Steps());
            continue;
        }
        if (c.tap) {
            EXPECT_EQ(150u, background->displayed.GetWidth()) << "the tap crops to the frame";
            EXPECT_EQ(110u, background->displayed.GetHeight());
            EXPECT_EQ(steps + 1, Steps());
            continue;
        }
        EXPECT_EQ(CRect(band.TopLeft(), band.BottomRight() + c.lift), view.selectionTracker.m_rect)
            << "the corner goes where the finger lifted";
        EXPECT_EQ(400u, background->displayed.GetWidth()) << "no crop";
        EXPECT_EQ(steps, Steps());
    }
}

// A right press that gives up a drag of a tracker (the crop frame's handle, the crop band) is
// used up whole, through the system's input: its release over another window reaches nothing
// there, no menu opens anywhere, and the frame goes back. The next right click is the view's
// layer menu.
TEST_F(ToolsTest, ARightPressThatGivesUpATrackerDragIsUsedUpWhole)
{
    WNDCLASSW cls = {};
    cls.lpfnWndProc = CountRightClicks;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = L"RightClickCounter";
    ::RegisterClassW(&cls);
    HWND other = ::CreateWindowExW(WS_EX_NOACTIVATE, cls.lpszClassName, L"other", WS_POPUP | WS_VISIBLE, 620, 0, 200,
                                   200, nullptr, nullptr, cls.hInstance, nullptr);
    ASSERT_TRUE(other);
    const auto rightsOther = [&] { return static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropW(other, L"right"))); };
    for (const bool handle : {true, false}) {
        SCOPED_TRACE(handle ? "the crop frame's handle" : "the crop band");
        CropToolOnPlainPicture(handle);
        const CRect canvas = view.doc.canvasRect;
        CPoint press(canvas.left + 20, canvas.top + 20);
        if (handle) {
            press = view.selectionTracker.m_rect.BottomRight();
            ASSERT_NE(view.selectionTracker.HitTest(press), CZVRectTracker::hitNothing);
        }
        const CRect before = view.selectionTracker.m_rect;
        view.doc.history.MarkSaved();
        const int steps = Steps(), menus = view.menus, rights = rightsOther();
        ::SetForegroundWindow(view.m_hWnd);
        const CPoint dragged = press + CSize(60, 40);
        POINT moved = dragged;
        ::ClientToScreen(view.m_hWnd, &moved);
        // A loop that never ends would hold the test: the turns it still takes are counted, and
        // one that outlives the right press by many is ended with Escape, so that the case fails
        // rather than waits. A move the system dropped on a loaded machine is put in again.
        int turnsWaiting = 0;
        bool stuck = false;
        const auto tracking = [&] { return CZVRectTracker::TrackingWindow() == view.m_hWnd; };
        StepsInLoop hand({{[&] { return ::GetCapture() == view.m_hWnd; }, [&] { RawMouse(moved, 0); }},
                          // Once the loop took the move, wherever the system put it.
                          {[&] {
                               if (view.selectionTracker.m_rect.BottomRight() != press)
                                   return true;
                               if (++turnsWaiting % 50 == 0)
                                   RawMouse(moved, 0);
                               return false;
                           },
                           [&] {
                               turnsWaiting = 0;
                               RawMouse(moved, MOUSEEVENTF_RIGHTDOWN);
                           }},
                          {[&] { return !tracking() || ++turnsWaiting > 500; },
                           [&] {
                               stuck = tracking();
                               if (stuck)
                                   view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
                           }}});
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, press, MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(PumpUntil([&] { return hand.Taken() == 3 && (::GetAsyncKeyState(VK_RBUTTON) & 0x8000); }));
        EXPECT_FALSE(stuck) << "the right press did not end the drag";
        PumpPending();
        const auto frameBack = [&] {
            return handle ? view.selectionTracker.m_rect == before : view.selectionTracker.m_rect.IsRectEmpty();
        };
        EXPECT_TRUE(frameBack()) << "the frame goes back";
        // The right button goes up over the other window, then the left.
        ASSERT_TRUE(testsupport::MouseAt(other, POINT{100, 100}, MOUSEEVENTF_RIGHTUP));
        ASSERT_TRUE(testsupport::MouseAt(other, POINT{100, 100}, MOUSEEVENTF_LEFTUP));
        PumpPending();
        EXPECT_EQ(rights, rightsOther()) << "the release reached the other window";
        EXPECT_EQ(menus, view.menus) << "no menu";
        EXPECT_TRUE(frameBack());
        const CLayerInfo* background = view.doc.layers.GetLayer(0);
        ASSERT_TRUE(background);
        EXPECT_EQ(400u, background->displayed.GetWidth()) << "no crop";
        EXPECT_EQ(steps, Steps());
        EXPECT_EQ(view.pressHeld, 0);
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        // The next right click in the view is the layer menu's.
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, POINT{450, 350}, MOUSEEVENTF_RIGHTDOWN));
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, POINT{450, 350}, MOUSEEVENTF_RIGHTUP));
        ASSERT_TRUE(PumpUntil([&] { return view.menus > menus; })) << "the next right click opens the menu";
    }
    testsupport::LetGoOfTheMouse();
    ::DestroyWindow(other);
}

// The wheel does not zoom while a press is held: a press that paints nothing on a turned layer
// puts the layer back as it found it, at the zoom it found it at, and leaves no step.
TEST_F(ToolsTest, TheWheelWaitsForAPressToEnd)
{
    for (const EditTool tool : {EditTool::Line, EditTool::Stamp}) {
        SCOPED_TRACE(tool == EditTool::Line ? "line without a drag" : "stamp source picked");
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(120, 80, RGB(0, 0, 200)), FALSE));
        CLayerInfo& layer = Current();
        layer.location = ZVPOINTF{200, 120};
        layer.SetAngle(0.5f);
        view.doc.UpdateLayerOrigin(&layer);
        view.doc.CalcLayerTracker(&layer);
        const uint32_t serial = layer.serial;
        // Where the layer is on the picture, whatever the zoom.
        const auto place = [&](const CLayerInfo& l) {
            return ZVPOINTF{(l.location.x - view.doc.canvasRect.left) / view.doc.zoom,
                            (l.location.y - view.doc.canvasRect.top) / view.doc.zoom};
        };
        const ZVPOINTF was = place(layer);
        const float zoom = view.doc.zoom;
        view.SetTool(tool);
        view.SetBrushOptions(tool == EditTool::Stamp ? 16 : 1, 10, 0, 255, TRUE, 0, 0);
        view.doc.history.MarkSaved();
        const int before = Steps();
        POINT screen = {260, 160};
        ::ClientToScreen(view.m_hWnd, &screen);
        Down(260, 160);
        view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        EXPECT_EQ(view.doc.zoom, zoom) << "no zoom mid-press";
        Up(260, 160);
        const CLayerInfo* after = view.doc.layers.GetLayerBySerial(serial);
        ASSERT_TRUE(after);
        EXPECT_EQ(view.doc.zoom, zoom);
        EXPECT_FLOAT_EQ(after->angle, 0.5f);
        EXPECT_NEAR(place(*after).x, was.x, 0.5f) << "where it was on the picture";
        EXPECT_NEAR(place(*after).y, was.y, 0.5f);
        EXPECT_EQ(Steps(), before);
        EXPECT_FALSE(view.IsModified());
        // Released, the wheel zooms again.
        view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        EXPECT_NE(view.doc.zoom, zoom);
    }
}

// On a turned picture the press bakes the turn before its first dab: a stroke whose mouse was
// taken keeps the stroke and the bake after a later click of another tool.
TEST_F(ToolsTest, AStrokeOnATurnedPictureIsKeptAfterALaterClick)
{
    ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(200, 100, RGB(255, 255, 255)), FALSE));
    CLayerInfo& layer = Current();
    layer.SetAngle(0.5f);
    view.doc.CalcLayerTracker(&layer);
    const uint32_t serial = layer.serial;
    const long turnedWidth = static_cast<long>(layer.displayed.GetWidth());
    view.SetTool(EditTool::Brush);
    view.paintColour = RGBQUAD{0, 0, 0, 0};
    view.SetBrushOptions(1, 10, 0, 255, TRUE, 0, 0);
    const POINT corner = layer.GetFrameTopLeft();
    const int before = Steps();
    Down(corner.x + turnedWidth / 2, corner.y + 60);
    Move(corner.x + turnedWidth / 2 + 10, corner.y + 60);
    ::ReleaseCapture();
    EXPECT_EQ(view.pressHeld, 0);
    EXPECT_EQ(Steps(), before + 1);
    view.SetTool(EditTool::Pointer);
    view.doc.layers.currentId = 0;
    Down(120, 330);
    Up(120, 330);
    const CLayerInfo* painted = view.doc.layers.GetLayerBySerial(serial);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->angle, 0.0f);
    const CZVImage& p = painted->displayed;
    EXPECT_EQ(CxImage::RGBQUADtoRGB(p.GetPixelColor(turnedWidth / 2, static_cast<long>(p.GetHeight()) - 1 - 60, false)),
              RGB(0, 0, 0));
    EXPECT_EQ(Steps(), before + 1);
}

// A selection over a turned picture is taken where the picture is drawn, about the layer's own
// centre, not from its frame's corner: the part a Cut copies (taken while the layer is turned)
// is the part it whitens (taken once the turn is in the pixels), and Select All takes the whole
// drawn picture, which is larger than the layer's own sides.
TEST_F(ToolsTest, ASelectionOverATurnedPictureIsTakenWhereItIsDrawn)
{
    for (const float angle : {0.5f, 1.5707964f, -0.35f, 2.9f, 4.0f}) {
        SCOPED_TRACE(angle);
        Open(ToolsPlain(400, 300, RGB(255, 255, 255)), 1.0f);
        ASSERT_TRUE(view.doc.AddImageLayer(ToolsPlain(91, 37, RGB(0, 0, 200)), FALSE));
        CLayerInfo& layer = Current();
        layer.location = ZVPOINTF{view.doc.canvasRect.left + 150.0f, view.doc.canvasRect.top + 120.0f};
        layer.SetAngle(angle);
        view.doc.UpdateLayerOrigin(&layer);
        view.SetTool(EditTool::RectSelect);

        view.SelectAll();
        const long w = static_cast<long>(layer.displayed.GetWidth()), h = static_cast<long>(layer.displayed.GetHeight());
        EXPECT_TRUE(layer.displayed.SelectionIsInside(0, 0));
        EXPECT_TRUE(layer.displayed.SelectionIsInside(w - 1, h - 1));
        EXPECT_TRUE(layer.displayed.SelectionIsInside(w - 1, 0));
        view.ClearSelection();

        const ZVPOINTF o = layer.drawOrigin;
        view.doc.pathPoints = {{o.x + 9, o.y + 7}, {o.x + 30, o.y + 7}, {o.x + 30, o.y + 29}, {o.x + 9, o.y + 29}, {o.x + 9, o.y + 7}};
        ASSERT_TRUE(view.ReadyToCutSelection());
        ASSERT_EQ(layer.angle, 0.0f) << "the turn went into the pixels";
        RECT copied = {};
        layer.displayed.SelectionGetBox(copied);
        ASSERT_TRUE(view.ApplySelection());
        RECT whitened = {};
        layer.displayed.SelectionGetBox(whitened);
        const auto sides = [](const RECT& r) { return std::vector<LONG>{r.left, r.top, r.right, r.bottom}; };
        EXPECT_EQ(sides(copied), sides(whitened)) << "the part copied is the part whitened";
        view.ClearSelection();
    }
}

// ---- a session ----

// A scripted session on a sample picture; the view's pixels, marching ants included, go to
// build/out/tools.png for a look.
TEST_F(ToolsTest, SessionPicture)
{
    view.MoveWindow(0, 0, 900, 620);
    CZVImage sample;
    ASSERT_TRUE(sample.Load((testsupport::BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()));
    Open(sample, 1.0f);
    host.brushFile = testsupport::BinDir() + L"\\Data\\Editor\\Brushes\\Rounds.png";
    const POINT o = {view.doc.canvasRect.left, view.doc.canvasRect.top};
    const auto at = [&](int x, int y) { return POINT{o.x + x, o.y + y}; };
    const auto paint = [&](int tool, int type, int size, int cell, RGBQUAD colour, POINT a, POINT b) {
        view.SetTool(ToolOfNumber(tool));
        view.paintColour = colour;
        view.SetBrushOptions(type, size, cell, 255, FALSE, 2, 0);
        Stroke(a, b, 6);
    };
    const int before = Steps();
    paint(16, 1, 18, 7, RGBQUAD{30, 30, 230, 0}, at(40, 40), at(200, 80));
    paint(17, 2, 10, 2, RGBQUAD{230, 80, 20, 0}, at(40, 100), at(200, 130));
    paint(20, 3, 22, 3, RGBQUAD{}, at(240, 40), at(360, 70));
    // A second sun: the source click on the sun, the patch painted to its right.
    paint(18, 16, 70, 0, RGBQUAD{}, at(440, 120), at(440, 120));
    paint(18, 16, 70, 0, RGBQUAD{}, at(570, 60), at(580, 62));
    view.SetTool(EditTool::FloodFill);
    view.paintColour = RGBQUAD{160, 160, 20, 0};
    Down(at(60, 400).x, at(60, 400).y);
    Up(at(60, 400).x, at(60, 400).y);
    // Lighten and blur work a little per dab: many dabs on one spot.
    for (int tool : {27, 30}) {
        view.SetTool(ToolOfNumber(tool));
        view.SetBrushOptions(5, 80, 0, 255, TRUE, 0, 0);
        const POINT c = at(tool == 27 ? 110 : 300, 250);
        Down(c.x, c.y);
        for (int i = 0; i < (tool == 27 ? 60 : 25); ++i)
            Move(c.x + (i & 1), c.y);
        Up(c.x, c.y);
    }
    host.shape = ShapeSettings();
    host.shape.outlineColour = RGB(220, 20, 60);
    host.shape.outlineWidth = 5;
    host.shape.lineOption = ZVArrowEnd;
    view.SetTool(EditTool::Line);
    Stroke(at(380, 395), at(600, 345), 20);
    EXPECT_EQ(Steps(), before + 8);
    host.shape.shape = SHAPE_ELLIPSE;
    host.shape.fillOn = 1;
    host.shape.fillColour = RGB(250, 210, 60);
    host.shape.outlineColour = RGB(120, 60, 0);
    host.shape.outlineWidth = 3;
    view.SetTool(EditTool::Shape);
    Stroke(at(470, 190), at(610, 290), 20);
    ASSERT_EQ(Current().type, LAYER_SHAPE);
    // The heart on the background, with its ants.
    view.doc.layers.currentId = 0;
    view.SetTool(EditTool::HeartSelect);
    Stroke(at(180, 290), at(330, 415), 15);
    ASSERT_GT(view.doc.pathPoints.size(), 10u);
    PumpPending();
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    CRect client;
    view.GetClientRect(&client);
    HDC screen = ::GetDC(view.m_hWnd);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, client.Width(), client.Height(), screen, 0, 0, SRCCOPY);
    // The ants lie on the outline: black and white runs.
    int black = 0, white = 0;
    for (const ZVPOINTF& p : view.doc.pathPoints) {
        const COLORREF c = ::GetPixel(memory, static_cast<int>(p.x), static_cast<int>(p.y));
        black += c == RGB(0, 0, 0);
        white += c == RGB(255, 255, 255);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(view.m_hWnd, screen);
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    CZVImage shot;
    ASSERT_TRUE(shot.CreateFromHBITMAP(bitmap));
    ::DeleteObject(bitmap);
    const std::wstring out = testsupport::BinDir() + L"\\..\\out";
    ::CreateDirectoryW(out.c_str(), nullptr);
    EXPECT_TRUE(shot.Save((out + L"\\tools.png").c_str(), CXIMAGE_FORMAT_PNG));
}

} // namespace
