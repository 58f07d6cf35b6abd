// The combine view over a real page model: every cell in its place with its own picture after
// each pass and command, the geometry on screen, the cell drag by messages, the render results,
// the cell style on the composite, the delete request, the options and dropped files.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "CombineViewFixture.h"
#include "PicEditView.h"
#include "QueuedBoxAnswers.h"
#include "SkinUI.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

namespace {

class CCombineTestApp : public CWindowTestApp<CBCGPWinApp> {
public:
    CCombineTestApp() : CWindowTestApp(L"CombineViewTests") {}
};
CCombineTestApp theApp;

TEST_F(CombineViewTest, FullPassFitsTheCanvasAndLaysEveryCellInOrder)
{
    AddPictures(7);
    Pass();
    ExpectCellsInPlace();
    // 1040 x 800 in 800 x 600: zoom 0.75, centred across, no scroll bar on either axis.
    EXPECT_FLOAT_EQ(view.doc.zoom, 0.75f);
    EXPECT_EQ(view.doc.canvasRect.left, 10);
    EXPECT_EQ(view.doc.canvasRect.top, 0);
    EXPECT_EQ(view.doc.canvasRect.right, 790);
    EXPECT_FALSE(view.doc.hScroll);
    EXPECT_FALSE(view.doc.vScroll);
    EXPECT_FALSE(view.vBar.IsWindowVisible());
    // Cell 4 spans (360, 280)-(680, 520) on the canvas.
    EXPECT_FLOAT_EQ(view.doc.layers.layers[5].location.x, 360 * 0.75f + 10);
    EXPECT_FLOAT_EQ(view.doc.layers.layers[5].location.y, 280 * 0.75f);
    // The two cells without a picture show placeholders.
    PagePicture picture;
    ASSERT_TRUE(frame.model.GetPicture(8, picture));
    EXPECT_FALSE(picture.hasPicture);
    // The pass's end chooses the first cell.
    EXPECT_EQ(view.doc.layers.currentId, 1);
    EXPECT_EQ(frame.model.GetCurrentIndex(), 0);
    EXPECT_GT(frame.modified, 0);

    // The composite is also what a model of its own, rendered without a window, composes to.
    CPagesManage alone;
    for (int i = 0; i < 7; ++i)
        alone.AddImage(Solid(64, 48, kColours[i]), false, nullptr);
    CombineSettings same = settings;
    std::vector<CZVImage> cells;
    ASSERT_TRUE(RenderCellsHeadless(same, RGB(255, 255, 255), alone, cells));
    std::vector<const CxImage*> list;
    for (const CZVImage& cell : cells)
        list.push_back(&cell);
    CZVImage composed;
    ASSERT_TRUE(ComposeCombination(same, view.GetCellStyle(), view.GetCanvasColor(), list, composed));
    EXPECT_TRUE(SamePixels(view.doc.composite, composed));

    // Zoomed in, the canvas scrolls and the cells stay on it.
    view.ZoomStep(TRUE);
    view.ZoomStep(TRUE);
    view.ZoomStep(TRUE);
    EXPECT_TRUE(view.doc.hScroll);
    EXPECT_TRUE(view.doc.vScroll);
    const CLayerInfo& cell4 = view.doc.layers.layers[5];
    EXPECT_NEAR(cell4.location.x - view.doc.layers.layers[0].location.x, 360 * view.doc.zoom, 1.0);
    EXPECT_NEAR(cell4.location.y - view.doc.layers.layers[0].location.y, 280 * view.doc.zoom, 1.0);
}

TEST_F(CombineViewTest, CellsArriveOutOfOrderAndStillLandOnTheirCells)
{
    AddPictures(9);
    Pass();
    // A new canvas, and the cells' pictures coming back in another order than the cells'.
    std::vector<CZVImage> rendered;
    for (int i = 0; i < 9; ++i)
        rendered.push_back(view.doc.layers.layers[size_t(i) + 1].source);
    view.NewCanvas(1040, 800);
    ASSERT_EQ(view.doc.layers.layers.size(), 1u);
    for (int cell : {5, 0, 8, 2, 1, 7, 3, 6, 4})
        EXPECT_TRUE(view.LayInCell(rendered[size_t(cell)], cell, false)) << cell;
    ExpectCellsInPlace();
    // A new picture for a cell whose layer is missing makes that cell's layer only.
    view.NewCanvas(1040, 800);
    EXPECT_TRUE(view.ReplaceCellImage(rendered[3], 3));
    ASSERT_EQ(view.doc.layers.layers.size(), 5u);
    EXPECT_EQ(Centre(view.doc.layers.layers[4].source), kColours[3]);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(view.HitTestCell(CellMiddle(i - 1).x, CellMiddle(i - 1).y), -1) << "no picture yet in cell " << i - 1;
    EXPECT_EQ(view.doc.layers.currentId, 4);
    EXPECT_EQ(frame.model.GetCurrentIndex(), 3);
}

TEST_F(CombineViewTest, LightPassesMoveAndRestyleTheCellsWithoutRendering)
{
    AddPictures(9);
    Pass();
    settings.opacity = 50;
    Pass(false);
    EXPECT_FALSE(frame.model.IsRendering());
    ExpectCellsInPlace();
    for (int x : {0, 100, 319})
        EXPECT_LE(view.doc.layers.layers[1].displayed.AlphaGet(x, 120), 127);
    settings.opacity = 100;
    settings.margin = 0;
    Pass(false);
    ExpectCellsInPlace();
    EXPECT_EQ(view.doc.docWidth, 960);
    EXPECT_EQ(view.doc.layers.layers[1].displayed.AlphaGet(100, 120), 255);
    // A canvas past the picture library's caps cannot be made: the cells stay, the user is told.
    view.NewCanvas(40000, 100);
    ASSERT_EQ(frame.notes.size(), 1u);
    ExpectCellsInPlace();
    // Other rows and columns: a full pass lays the new grid.
    settings.rows = 2;
    settings.columns = 4;
    Pass();
    ExpectCellsInPlace();
}

TEST_F(CombineViewTest, LightPassesWhileTheCellsStillRenderLoseNoCell)
{
    // The margin slider released again and again while large pictures render: the workers go on
    // and every cell still arrives on its place. The passes run back to back on a thread of their
    // own, on the model only, so that the workers meet the grid being laid again as often as can be.
    settings.rows = settings.columns = 4;
    for (int i = 0; i < 16; ++i)
        frame.model.AddImage(Solid(1600, 1200, kColours[i % 9]), false, nullptr);
    ASSERT_TRUE(RunCombineLayout(settings, RGB(255, 255, 255), frame.model, view, true));
    std::thread slider([&] {
        HeadlessCanvas quiet;
        quiet.style = view.GetCellStyle();
        CombineSettings moved = settings;
        while (frame.model.IsRendering()) {
            moved.margin = moved.margin == 20 ? 40 : 20;
            RunCombineLayout(moved, RGB(255, 255, 255), frame.model, quiet, false);
        }
        moved.margin = settings.margin;
        RunCombineLayout(moved, RGB(255, 255, 255), frame.model, quiet, false);
    });
    slider.join();
    Settle();
    ExpectCellsInPlace();
}

TEST_F(CombineViewTest, ResultsAreTakenOnTheTimerAndOnTheRenderDoneMessage)
{
    AddPictures(4);
    settings.rows = settings.columns = 2;
    ASSERT_TRUE(RunCombineLayout(settings, RGB(255, 255, 255), frame.model, view, true));
    // Waited for without handling messages: the results stay in the model until they are taken.
    WaitForModel();
    // New cells on the timer.
    view.SendMessage(WM_TIMER, CCombineView::kResultTimer);
    EXPECT_EQ(view.doc.layers.layers.size(), 5u);
    // A cell's new picture on the render-done message replaces it; the cell and the picture the
    // user chose meanwhile (the first) stay chosen.
    frame.model.SetCurrentIndex(2);
    ASSERT_TRUE(frame.model.SetCurrentImage(Solid(64, 48, kColours[8]), false));
    frame.model.QueuePicture(2);
    WaitForModel();
    frame.model.SetCurrentIndex(0);
    view.doc.layers.currentId = 1;
    view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    EXPECT_EQ(Centre(view.doc.layers.layers[3].source), kColours[8]);
    EXPECT_EQ(view.doc.layers.currentId, 1);
    EXPECT_EQ(frame.model.GetCurrentIndex(), 0);
    ExpectCellsInPlace();
    // A picture handed back by another mode goes into the model and its cell, which keeps the
    // frame delay it was given (the animation bar gives it to the picture and its cell).
    view.doc.layers.currentId = 3;
    frame.model.SetFrameDelay(2, 250);
    view.doc.layers.layers[3].displayed.SetFrameDelay(250);
    EXPECT_TRUE(view.SetSelectedLayerImage(Solid(64, 48, kColours[6])));
    Settle();
    EXPECT_EQ(ModelColour(2), kColours[6]);
    EXPECT_EQ(view.doc.layers.layers[3].displayed.GetFrameDelay(), 250u);
    ExpectCellsInPlace();
    view.doc.layers.currentId = 0;
    EXPECT_FALSE(view.SetSelectedLayerImage(Solid(64, 48, kColours[6])));
}

TEST_F(CombineViewTest, ACellRenderedAgainPutsBackTheCanvasPictureUnderIt)
{
    // A canvas picture that differs everywhere, seen through half-opaque cells.
    testsupport::TempFolder folder;
    CZVImage canvas;
    canvas.Create(104, 80, 24);
    for (long y = 0; y < 80; ++y)
        for (long x = 0; x < 104; ++x)
            canvas.SetPixelColor(x, y, RGBQUAD{BYTE(x * 2), BYTE(y * 3), BYTE(128 + x - y), 255});
    const std::wstring path = folder.At(L"canvas.png");
    ASSERT_TRUE(canvas.Save(path.c_str(), CXIMAGE_FORMAT_PNG));
    ASSERT_TRUE(view.SetBackgroundFile(path.c_str()));
    settings.opacity = 60;
    AddPictures(9);
    Pass();
    ExpectCellsInPlace();
    // The top row's cell: a canvas crop counted from the wrong edge would show here.
    view.doc.layers.currentId = 2;
    ASSERT_TRUE(view.SetSelectedLayerImage(Solid(64, 48, kColours[8])));
    Settle();
    EXPECT_EQ(ModelColour(1), kColours[8]);
    ExpectCellsInPlace();
}

TEST_F(CombineViewTest, TheRealCellsMakeTheAnimation)
{
    AddPictures(3);
    settings.rows = settings.columns = 2;
    Pass();
    view.doc.layers.layers[2].displayed.SetFrameDelay(40);
    ASSERT_TRUE(view.PrepareAnimation());
    ASSERT_EQ(view.frameCount, 3);
    EXPECT_EQ(view.frames[1]->GetFrameDelay(), 40u);
    EXPECT_EQ(view.frames[0]->GetBpp(), 8u);
    EXPECT_EQ(view.doc.layers.layers[1].displayed.GetBpp(), 24u) << "the cells themselves are not reduced";
    testsupport::TempFolder folder;
    const std::wstring gif = folder.At(L"cells.gif");
    ASSERT_TRUE(view.ExportAnimatedGif(gif.c_str()));
    CZVImage read;
    read.SetRetreiveAllFrames(true);
    ASSERT_TRUE(read.Load(gif.c_str(), CXIMAGE_FORMAT_GIF));
    EXPECT_EQ(read.GetNumFrames(), 3);
}

TEST_F(CombineViewTest, FrontBackDeleteAndDuplicateKeepEveryCellOnItsPicture)
{
    AddPictures(9);
    Pass();
    view.doc.layers.currentId = 1;
    EXPECT_FALSE(view.CanSendBackward());
    view.SendMessage(WM_COMMAND, ID_LAYER_BACK);
    EXPECT_FALSE(frame.model.IsRendering());
    view.SendMessage(WM_COMMAND, ID_LAYER_FRONT);
    Settle();
    EXPECT_EQ(ModelColour(0), kColours[1]);
    EXPECT_EQ(ModelColour(1), kColours[0]);
    EXPECT_EQ(view.doc.layers.currentId, 2);
    ExpectCellsInPlace();

    view.SendMessage(WM_COMMAND, ID_LAYER_BACK);
    Settle();
    EXPECT_EQ(ModelColour(0), kColours[0]);
    EXPECT_EQ(view.doc.layers.currentId, 1);
    ExpectCellsInPlace();

    view.doc.layers.currentId = 9;
    EXPECT_FALSE(view.CanBringForward());

    // Delete leaves a placeholder in the cell; the later cells keep their pictures.
    view.doc.layers.currentId = 4;
    view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    Settle();
    PagePicture picture;
    ASSERT_TRUE(frame.model.GetPicture(3, picture));
    EXPECT_FALSE(picture.hasPicture);
    EXPECT_EQ(frame.model.GetPictureCount(), 9);
    EXPECT_EQ(ModelColour(4), kColours[4]);
    ExpectCellsInPlace();

    // Duplicate: the copy comes after the cells, as a picture after them.
    view.doc.layers.currentId = 2;
    const int refreshes = frame.listRefreshes;
    view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
    EXPECT_EQ(frame.model.GetPictureCount(), 10);
    EXPECT_EQ(ModelColour(9), kColours[1]);
    EXPECT_EQ(view.doc.layers.layers.size(), 11u);
    EXPECT_GT(frame.listRefreshes, refreshes);
    EXPECT_FALSE(view.IsCellSelected());
    ExpectCellsInPlace();
    // Deleting the copy removes it with its layer.
    view.doc.layers.currentId = 10;
    view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    Settle();
    EXPECT_EQ(frame.model.GetPictureCount(), 9);
    EXPECT_EQ(view.doc.layers.layers.size(), 10u);
    ExpectCellsInPlace();
}

TEST_F(CombineViewTest, DraggingACellOntoAnotherExchangesTheirPictures)
{
    AddPictures(9);
    Pass();
    // Onto itself, onto the margin between two cells and onto the canvas's edge: nothing.
    const POINT margin = {LONG(view.doc.canvasRect.left + 350 * view.doc.zoom), CellMiddle(0).y};
    const POINT border = {LONG(view.doc.canvasRect.left + 5), LONG(view.doc.canvasRect.top + 5)};
    for (POINT target : {CellMiddle(0), margin, border, POINT{799, 599}}) {
        Drag(CellMiddle(0), target);
        EXPECT_FALSE(frame.model.IsRendering());
        EXPECT_EQ(ModelColour(0), kColours[0]);
        EXPECT_FALSE(view.IsDraggingCell());
        ExpectCellsInPlace();
    }
    // While it runs, a see-through copy follows the mouse above the cells; the dragged picture
    // stays the choice, and is it in its new cell, and through a full pass that lays the cells
    // out again until the pass's end chooses the first cell.
    const uint32_t dragged = frame.model.GetPictureId(0);
    Press(CellMiddle(0));
    EXPECT_EQ(dragged, frame.model.GetCurrentId()) << "the ghost is on the canvas, the dragged picture chosen";
    EXPECT_TRUE(view.IsDraggingCell());
    const int ghost = view.GhostLayerId();
    ASSERT_EQ(ghost, 10);
    EXPECT_EQ(view.doc.layers.layers[10].type, LAYER_DRAG_GHOST);
    EXPECT_LE(view.doc.layers.layers[10].displayed.AlphaGet(100, 100), 125);
    EXPECT_EQ(::GetCapture(), view.m_hWnd);
    EXPECT_EQ(frame.imageBar, 0);
    ASSERT_FALSE(frame.delays.empty());
    MoveTo(CellMiddle(4));
    EXPECT_GT(view.doc.layers.layers[10].location.x, view.doc.layers.layers[1].location.x);
    Release(CellMiddle(4));
    EXPECT_EQ(view.doc.layers.layers.size(), 10u);
    Settle();
    EXPECT_EQ(ModelColour(0), kColours[4]);
    EXPECT_EQ(ModelColour(4), kColours[0]);
    EXPECT_EQ(view.doc.layers.currentId, 5);
    EXPECT_EQ(dragged, frame.model.GetCurrentId());
    ExpectCellsInPlace();
    ASSERT_TRUE(RunCombineLayout(settings, RGB(255, 255, 255), frame.model, view, true));
    WaitForModel();
    ASSERT_EQ(1u, view.doc.layers.layers.size()) << "the cells not laid in yet";
    EXPECT_EQ(dragged, frame.model.GetCurrentId()) << "held while its cell is on its way";
    view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    EXPECT_EQ(view.doc.layers.currentId, 1);
    EXPECT_EQ(0, frame.model.GetCurrentIndex());
    // Escape ends a drag without a drop.
    Press(CellMiddle(1));
    MoveTo(CellMiddle(2));
    view.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(view.IsDraggingCell());
    EXPECT_EQ(view.doc.layers.layers.size(), 10u);
    Release(CellMiddle(2));
    EXPECT_FALSE(frame.model.IsRendering());
    EXPECT_EQ(ModelColour(2), kColours[2]);
    EXPECT_EQ(view.doc.layers.currentId, 2);
    // A double click on the current cell asks the frame to replace its picture.
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(CellMiddle(1).x, CellMiddle(1).y));
    EXPECT_EQ(frame.replaceCommands, 1);
}

// A right press on a cell picks it up until its button goes up: the view holds the mouse from
// the press to its release, so the press ends wherever the button goes up, and when another
// window takes the mouse first; the cells stay as they were.
TEST_F(CombineViewTest, ARightPressEndsWhereverItsButtonGoesUp)
{
    AddPictures(9);
    Pass();
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    for (const char* ending : {"released outside", "mouse taken"}) {
        SCOPED_TRACE(ending);
        const POINT at = CellMiddle(4);
        view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        ASSERT_EQ(view.doc.layers.layers[5].picked, 1) << "picked up";
        EXPECT_EQ(::GetCapture(), view.m_hWnd) << "the view holds the mouse";
        view.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(-30, -20));
        if (std::string(ending) == "mouse taken") {
            ::SetCapture(other);
            ::ReleaseCapture();
        } else {
            view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(-30, -20));   // where the held mouse brings it
        }
        PumpPending();
        EXPECT_NE(::GetCapture(), view.m_hWnd);
        for (const CLayerInfo& layer : view.doc.layers.layers) {
            EXPECT_EQ(layer.picked, 0) << layer.id;
            EXPECT_EQ(layer.dragging, 0) << layer.id;
        }
        ExpectCellsInPlace();
    }
    ::DestroyWindow(other);
}

// A right press during a cell's drag picks no other cell up, and the wheel
// does not zoom: the drag goes on and drops its own cell.
TEST_F(CombineViewTest, ARightPressOrTheWheelDuringACellDragLeavesTheDrag)
{
    AddPictures(9);
    Pass();
    Press(CellMiddle(1));
    ASSERT_TRUE(view.IsDraggingCell());
    const int ghost = view.GhostLayerId();
    ASSERT_EQ(view.doc.layers.currentId, ghost);
    const float zoom = view.doc.zoom;
    const POINT at = CellMiddle(4);
    view.SendMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(view.doc.layers.currentId, ghost) << "the right press picks nothing";
    EXPECT_EQ(view.doc.layers.layers[5].picked, 0);
    view.SendMessage(WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(view.doc.layers.layers[5].picked, 0);
    POINT screen = at;
    ::ClientToScreen(view.m_hWnd, &screen);
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(view.doc.zoom, zoom) << "no zoom mid-drag";
    ASSERT_TRUE(view.IsDraggingCell());
    EXPECT_EQ(view.doc.layers.layers[10].dragging, 1) << "the ghost still follows the mouse";
    MoveTo(CellMiddle(2));
    Release(CellMiddle(2));
    Settle();
    EXPECT_EQ(view.doc.layers.layers.size(), 10u);
    EXPECT_EQ(ModelColour(1), kColours[2]);
    EXPECT_EQ(ModelColour(2), kColours[1]);
    for (const CLayerInfo& layer : view.doc.layers.layers) {
        EXPECT_EQ(layer.picked, 0) << layer.id;
        EXPECT_EQ(layer.dragging, 0) << layer.id;
    }
    ExpectCellsInPlace();
}

TEST_F(CombineViewTest, CellStyleOnTheComposite)
{
    AddPictures(9);
    CellStyle style = view.GetCellStyle();
    view.SetCanvasColor(RGBQUAD{255, 255, 255, 0}, 1, 1);
    Pass();
    ExpectCellsInPlace();
    // A transparent canvas shows in the margins.
    EXPECT_EQ(view.doc.composite.AlphaGet(5, 5), 0);
    EXPECT_EQ(view.doc.composite.AlphaGet(350, 400), 0);
    EXPECT_EQ(view.doc.composite.AlphaGet(100, 100), 255);
    // Rounded without an outline: transparent corners, the edge's middle keeps the picture.
    settings.radius = 40;
    Pass(false);
    ExpectCellsInPlace();
    const CZVImage& cell = view.doc.layers.layers[1].displayed;
    EXPECT_EQ(cell.AlphaGet(0, 0), 0);
    EXPECT_EQ(cell.AlphaGet(160, 1), 255);
    const RGBQUAD edge = cell.GetPixelColor(160, 0, false);
    EXPECT_EQ(RGB(edge.rgbRed, edge.rgbGreen, edge.rgbBlue), kColours[0]);
    // The re-styled cells leave no old corner pixels on the canvas.
    EXPECT_EQ(view.doc.composite.AlphaGet(21, 21), 0);
    (void)style;
}

TEST_F(CombineViewTest, RoundedCellsKeepAPicturesOwnTransparency)
{
    // A picture transparent on its left half, rounded and outlined: the left half stays
    // transparent where the outline does not cover it, the outline shows on both halves.
    CZVImage picture = Solid(100, 80, RGB(0, 0, 0));
    picture.AlphaCreate();
    for (long y = 0; y < 80; ++y)
        for (long x = 0; x < 50; ++x)
            picture.AlphaSet(x, y, 0);
    CellStyle style;
    style.radius = 10;
    style.thickness = 4;
    CZVImage styled;
    ASSERT_TRUE(StyleCellPicture(picture, style, styled));
    EXPECT_EQ(styled.AlphaGet(25, 40), 0);
    EXPECT_EQ(styled.AlphaGet(75, 40), 255);
    EXPECT_EQ(styled.AlphaGet(1, 40), 255);
    EXPECT_EQ(styled.GetPixelColor(1, 40, false).rgbRed, 255);
    EXPECT_EQ(styled.AlphaGet(98, 40), 255);
    EXPECT_EQ(styled.AlphaGet(0, 0), 0);
}

TEST_F(CombineViewTest, SelectionDeleteRequestAndOptions)
{
    AddPictures(4);
    settings.rows = settings.columns = 2;
    Pass();
    struct Case {
        int current;
        bool selected;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{4, true}}) {
        view.doc.layers.currentId = c.current;
        EXPECT_EQ(view.IsCellSelected(), c.selected) << c.current;
    }
    frame.model.AddImage(Solid(64, 48, kColours[5]), false, nullptr);
    view.doc.layers.currentId = 1;
    EXPECT_FALSE(view.IsCellSelected()) << "more pictures than cells";
    frame.model.RemovePicture(4);

    // The delete request asks first; only Yes deletes.
    const UINT_PTR answerer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    testsupport::g_answers = {IDNO};
    view.SendMessage(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(frame.deleteCommands, 0);
    testsupport::g_answers = {IDYES};
    view.SendMessage(WM_CANVAS_DELETE_LAYER);
    EXPECT_EQ(frame.deleteCommands, 1);

    // Options, cancelled: the cell is as it was, pixel for pixel.
    const CZVImage before = view.doc.layers.layers[1].displayed;
    view.doc.RebuildComposite();
    const CZVImage composite = view.doc.composite;
    testsupport::g_answers = {IDCANCEL};
    view.SendMessage(WM_COMMAND, ID_LAYER_OPTIONS);
    ::KillTimer(nullptr, answerer);
    EXPECT_TRUE(SamePixels(view.doc.layers.layers[1].displayed, before));
    view.doc.RebuildComposite();
    EXPECT_TRUE(SamePixels(view.doc.composite, composite));
    ExpectCellsInPlace();
}

// What the cell menu's timer does while the menu is open: called with the menu's window until it
// answers true.
std::function<bool(HWND)> g_whileMenuOpen;

void DriveOpenMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (!menu || !::IsWindowVisible(menu) || !g_whileMenuOpen)
        return;
    if (g_whileMenuOpen(menu)) {
        ::KillTimer(nullptr, id);
        g_whileMenuOpen = nullptr;
    }
}

// The cell menu opened on cell 2 while a full pass is held on its last picture; the pass is let go
// with the menu open, and its end chooses the first cell inside the menu's loop. The command then
// chosen acts on cell 2, the cell the menu was opened on, and leaves the first cell's picture alone.
TEST_F(CombineViewTest, TheCellMenuActsOnTheCellItWasOpenedOn)
{
    struct Case {
        const char* name;
        int downs;        // arrow presses from the top of the menu to the command
        bool emptied;     // cell 2 shows a placeholder
        bool moved;       // cell 2's picture went one cell on
    };
    const Case cases[] = {
        {"Delete", 2, true, false},
        {"Front", 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.model.Clear();
        AddPictures(9);
        Pass();
        const uint32_t first = frame.model.GetPictureId(0), asked = frame.model.GetPictureId(2),
                       last = frame.model.GetPictureId(8);
        // The pass waits before the last picture until the menu lets it go; a test that stops
        // early lets it go too, before what the wait reads goes.
        std::mutex mutex;
        std::condition_variable wake;
        std::atomic<bool> released{false};
        frame.model.beforeRender = [&](uint32_t picture) {
            if (picture != last)
                return;
            std::unique_lock<std::mutex> lock(mutex);
            while (!released && !frame.model.StopRequested())
                wake.wait_for(lock, std::chrono::milliseconds(5));
        };
        struct LetGo {
            std::atomic<bool>& released;
            std::condition_variable& wake;
            CPagesManage& model;
            ~LetGo()
            {
                released = true;
                wake.notify_all();
                g_whileMenuOpen = nullptr;
                model.StopSlotThreads();
                model.beforeRender = nullptr;
            }
        } letGo{released, wake, frame.model};
        ASSERT_TRUE(RunCombineLayout(settings, RGB(255, 255, 255), frame.model, view, true));
        ASSERT_TRUE(PumpUntil([&] {
            return view.doc.layers.layers.size() > 3 && view.doc.layers.layers[3].displayed.IsValid();
        }, 20000)) << "cell 2 laid in while the pass waits";
        ASSERT_TRUE(frame.model.IsRendering());
        Press(CellMiddle(2));
        Release(CellMiddle(2));
        ASSERT_EQ(asked, view.SelectedPictureId());
        int ticks = 0;
        bool passEnded = false;
        g_whileMenuOpen = [&](HWND menu) {
            released = true;
            wake.notify_all();
            // The end of the pass, or a loaded machine's long wait for it.
            passEnded = !frame.model.IsRendering() && view.SelectedPictureId() == first;
            if (!passEnded && ++ticks < 400)
                return false;
            for (int i = 0; i < c.downs; ++i)
                ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
            return true;
        };
        const UINT_PTR driver = testsupport::SetThreadTimer(50, DriveOpenMenu);
        ASSERT_NE(0u, driver);
        view.SendMessage(WM_KEYDOWN, VK_APPS);
        ::KillTimer(nullptr, driver);
        g_whileMenuOpen = nullptr;
        released = true;
        wake.notify_all();
        EXPECT_TRUE(passEnded) << "the pass ended while the menu was open, choosing the first cell";
        Settle();
        PagePicture picture;
        ASSERT_TRUE(frame.model.GetPicture(0, picture));
        EXPECT_TRUE(picture.hasPicture) << "the first cell keeps its picture";
        EXPECT_EQ(ModelColour(0), kColours[0]);
        EXPECT_EQ(first, frame.model.GetPictureId(0));
        ASSERT_TRUE(frame.model.GetPicture(2, picture));
        EXPECT_EQ(!c.emptied, picture.hasPicture) << "cell 2";
        if (c.moved) {
            EXPECT_EQ(ModelColour(3), kColours[2]);
            EXPECT_EQ(ModelColour(2), kColours[3]);
        } else if (!c.emptied) {
            EXPECT_EQ(ModelColour(2), kColours[2]);
        }
        EXPECT_EQ(ModelColour(1), kColours[1]);
        ExpectCellsInPlace();
    }
}

TEST_F(CombineViewTest, DroppedFilesReplaceFillAndAppend)
{
    testsupport::TempFolder folder;
    std::vector<std::wstring> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(folder.At(L"p" + std::to_wstring(i) + L".png"));
        ASSERT_TRUE(Solid(64, 48, kColours[5 + i]).Save(files.back().c_str(), CXIMAGE_FORMAT_PNG));
    }
    const std::wstring text = folder.At(L"notes.txt");
    ASSERT_TRUE(testsupport::TempFolder::Put(text, "not a picture"));
    AddPictures(2);
    settings.rows = settings.columns = 2;
    Pass();
    // Onto a cell: that cell's picture is replaced.
    view.DropFiles({files[0]}, CellMiddle(1));
    Settle();
    EXPECT_EQ(ModelColour(1), kColours[5]);
    EXPECT_EQ(frame.enabledButtons.back(), CCombineView::ID_SOURCE_REPLACE_BUTTON);
    ExpectCellsInPlace();
    // Beside the cells with placeholders left: the first placeholder takes it.
    view.DropFiles({files[1]}, POINT{2, 2});
    Settle();
    EXPECT_EQ(ModelColour(2), kColours[6]);
    ExpectCellsInPlace();
    // Three files onto cell 0 and a text file: cell 0, then the last placeholder, then appended;
    // the text file is named in one note.
    const int modified = frame.modified, refreshes = frame.listRefreshes;
    view.DropFiles({files[2], text, files[3], files[0]}, CellMiddle(0));
    Settle();
    EXPECT_EQ(ModelColour(0), kColours[7]);
    EXPECT_EQ(ModelColour(3), kColours[8]);
    EXPECT_EQ(frame.model.GetPictureCount(), 5);
    EXPECT_EQ(ModelColour(4), kColours[5]);
    EXPECT_GT(frame.listRefreshes, refreshes);
    EXPECT_GT(frame.modified, modified);
    ASSERT_EQ(frame.notes.size(), 1u);
    EXPECT_NE(frame.notes[0].find(L"notes.txt"), std::wstring::npos);
    ExpectCellsInPlace();
    // Beside the cells with none left: appended.
    view.DropFiles({files[1]}, POINT{2, 2});
    EXPECT_EQ(frame.model.GetPictureCount(), 6);
}

} // namespace

