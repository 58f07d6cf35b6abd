// The combine view over a real page model: every cell in its place with its own picture after
// each pass and command, the geometry on screen, the cell drag by messages, the render results,
// the cell style on the composite, the delete request, the options and dropped files.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "CombineComposer.h"
#include "CombineLayout.h"
#include "CombineView.h"
#include "PagesManage.h"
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

// The combine frame as the view sees it, recording what it is told.
class RecordingFrame : public ICombineViewHost, public PagesOwner {
public:
    explicit RecordingFrame(CCombineView& view) : m_view(view) {}
    CPagesManage& Model() override { return model; }
    void SetModified() override { ++modified; }
    void RefreshSourceList() override { ++listRefreshes; }
    void DropSourceThumbnail(int index) override { thumbnailsDropped.push_back(index); }
    void EnableSourceButton(UINT id) override { enabledButtons.push_back(id); }
    void ShowInImageBar(int index) override { imageBar = index; }
    void ReplaceCurrentPicture() override { ++replaceCommands; }
    void DeleteCurrentPicture() override { ++deleteCommands; }
    void LoadCellDelay(DWORD delay) override { delays.push_back(delay); }
    void ShowNote(const wchar_t* text) override { notes.emplace_back(text); }
    void LockSourceList() override {}
    void UnlockSourceList() override {}
    void RenderDone() override { ::PostMessageW(m_view.m_hWnd, CCombineView::WM_COMBINE_RENDER_DONE, 0, 0); }
    bool IsCombiner() const override { return true; }
    bool TakeResetRequest() override { return m_view.TakeLayoutStarted(); }

    CPagesManage model;
    int modified = 0, listRefreshes = 0, replaceCommands = 0, deleteCommands = 0, imageBar = -1;
    std::vector<int> thumbnailsDropped;
    std::vector<UINT> enabledButtons;
    std::vector<DWORD> delays;
    std::vector<std::wstring> notes;

private:
    CCombineView& m_view;
};

const COLORREF kColours[] = {RGB(200, 30, 30),  RGB(30, 160, 40),  RGB(40, 60, 210),  RGB(220, 200, 20), RGB(150, 40, 160),
                             RGB(20, 170, 170), RGB(240, 120, 30), RGB(90, 90, 90),   RGB(250, 150, 190)};

CZVImage Solid(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(DWORD(width), DWORD(height), 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

COLORREF Centre(const CxImage& picture)
{
    const RGBQUAD c = picture.GetPixelColor(long(picture.GetWidth()) / 2, long(picture.GetHeight()) / 2, false);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// Same size, colours and alpha.
bool SamePixels(const CxImage& a, const CxImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, true), q = b.GetPixelColor(x, y, true);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue || p.rgbReserved != q.rgbReserved)
                return false;
        }
    return true;
}

// A 800 x 600 view; the default grid is 3 x 3 cells of 320 x 240 with a margin of 20.
class CombineViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        view.SetHost(&frame);
        frame.model.SetOwner(&frame);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"combine", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        view.UpdateClientRect();
        settings.rows = settings.columns = 3;
    }
    void TearDown() override
    {
        frame.model.CancelRendering();
        testsupport::g_answers.clear();
        view.DestroyWindow();
        PumpPending();
    }
    void AddPictures(int count)
    {
        for (int i = 0; i < count; ++i)
            frame.model.AddImage(Solid(64, 48, kColours[i % 9]), false, nullptr);
    }
    // The model's work finished and its results laid in through the render-done message.
    void Settle()
    {
        ASSERT_TRUE(PumpUntil([&] { return !frame.model.IsRendering(); }, 20000));
        frame.model.StopSlotThreads();
        PumpPending();
        view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    }
    void WaitForModel()
    {
        for (int i = 0; i < 2000 && frame.model.IsRendering(); ++i)
            ::Sleep(10);
        frame.model.StopSlotThreads();
    }
    void Pass(bool full = true)
    {
        ASSERT_TRUE(RunCombineLayout(settings, RGB(255, 255, 255), frame.model, view, full));
        if (full)
            Settle();
    }
    // Layer 0 is the canvas; layer i+1 sits on cell i and shows model picture i, styled as the
    // view's style says, and the composite is the composer's picture of those cells.
    void ExpectCellsInPlace()
    {
        const int cells = view.GetCellCount();
        ASSERT_EQ(cells, settings.rows * settings.columns);
        std::vector<CLayerInfo>& layers = view.doc.layers.layers;
        ASSERT_GE(int(layers.size()), cells + 1);
        EXPECT_EQ(layers[0].type, LAYER_BACKGROUND);
        std::vector<const CxImage*> sources;
        for (int i = 0; i < cells; ++i) {
            const CLayerInfo& layer = layers[size_t(i) + 1];
            EXPECT_EQ(layer.type, LAYER_SLOT_PICTURE) << i;
            EXPECT_EQ(layer.id, i + 1);
            const RECT cell = view.GetCellRect(i);
            EXPECT_NEAR(layer.location.x, cell.left * view.doc.zoom + view.doc.canvasRect.left, 0.01) << i;
            EXPECT_NEAR(layer.location.y, cell.top * view.doc.zoom + view.doc.canvasRect.top, 0.01) << i;
            PagePicture picture;
            ASSERT_TRUE(frame.model.GetPicture(i, picture)) << i;
            ASSERT_TRUE(layer.source.IsValid()) << i;
            EXPECT_EQ(Centre(layer.source), Centre(*picture.image)) << "cell " << i;
            EXPECT_EQ(long(layer.source.GetWidth()), cell.right - cell.left);
            sources.push_back(&layer.source);
        }
        for (size_t i = size_t(cells) + 1; i < layers.size(); ++i)
            EXPECT_NE(layers[i].type, LAYER_DRAG_GHOST);
        CZVImage composed;
        ASSERT_TRUE(ComposeCombination(settings, view.GetCellStyle(), view.GetCanvasColor(), sources, composed));
        view.doc.RebuildComposite();
        EXPECT_TRUE(SamePixels(view.doc.composite, composed));
    }
    // The window point at the middle of a cell.
    POINT CellMiddle(int cell)
    {
        const RECT r = view.GetCellRect(cell);
        const float z = view.doc.zoom;
        return POINT{LONG(view.doc.canvasRect.left + (r.left + r.right) / 2 * z),
                     LONG(view.doc.canvasRect.top + (r.top + r.bottom) / 2 * z)};
    }
    void Press(POINT at) { view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
    void MoveTo(POINT at) { view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
    void Release(POINT at) { view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
    void Drag(POINT from, POINT to)
    {
        Press(from);
        MoveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        Release(to);
    }
    COLORREF ModelColour(int index)
    {
        PagePicture picture;
        return frame.model.GetPicture(index, picture) && picture.image ? Centre(*picture.image) : CLR_INVALID;
    }

    CCombineView view;
    RecordingFrame frame{view};
    CombineSettings settings;
};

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
    // Other rows and columns: a full pass lays the new grid.
    settings.rows = 2;
    settings.columns = 4;
    Pass();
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
    // A cell's new picture on the render-done message replaces it and makes it current.
    frame.model.SetCurrentIndex(2);
    ASSERT_TRUE(frame.model.SetCurrentImage(Solid(64, 48, kColours[8]), false));
    frame.model.QueuePicture(2);
    WaitForModel();
    frame.model.SetCurrentIndex(0);
    view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    EXPECT_EQ(Centre(view.doc.layers.layers[3].source), kColours[8]);
    EXPECT_EQ(view.doc.layers.currentId, 3);
    EXPECT_EQ(frame.model.GetCurrentIndex(), 2);
    ExpectCellsInPlace();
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
    // While it runs, a see-through copy follows the mouse above the cells.
    Press(CellMiddle(0));
    EXPECT_TRUE(view.IsDraggingCell());
    const int ghost = view.GhostLayerId();
    ASSERT_EQ(ghost, 10);
    EXPECT_EQ(view.doc.layers.layers[10].type, LAYER_DRAG_GHOST);
    EXPECT_LE(view.doc.layers.layers[10].displayed.AlphaGet(100, 100), 125);
    EXPECT_EQ(::GetCapture(), view.m_hWnd);
    MoveTo(CellMiddle(4));
    EXPECT_GT(view.doc.layers.layers[10].location.x, view.doc.layers.layers[1].location.x);
    Release(CellMiddle(4));
    EXPECT_EQ(view.doc.layers.layers.size(), 10u);
    Settle();
    EXPECT_EQ(ModelColour(0), kColours[4]);
    EXPECT_EQ(ModelColour(4), kColours[0]);
    EXPECT_EQ(view.doc.layers.currentId, 5);
    ExpectCellsInPlace();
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
