#pragma once
// The combine view under test: a real page model behind a recording frame, and a fixture with an
// 800 x 600 view on them, the grid's passes and the mouse on its cells.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "CombineComposer.h"
#include "CombineLayout.h"
#include "CombineView.h"
#include "CombineViewOwner.h"
#include "PagesManage.h"
#include "QueuedBoxAnswers.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

// The combine frame as the view sees it, recording what it is told.
class RecordingFrame : public ICombineViewHost, public CombineViewOwner {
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
    void RenderDone() override { ::PostMessageW(m_view.m_hWnd, CCombineView::WM_COMBINE_RENDER_DONE, 0, 0); }

    CPagesManage model;
    int modified = 0, listRefreshes = 0, replaceCommands = 0, deleteCommands = 0, imageBar = -1;
    std::vector<int> thumbnailsDropped;
    std::vector<UINT> enabledButtons;
    std::vector<DWORD> delays;
    std::vector<std::wstring> notes;

protected:
    CCombineView& ChoosingView() override { return m_view; }

private:
    CCombineView& m_view;
};

inline const COLORREF kColours[] = {RGB(200, 30, 30),  RGB(30, 160, 40),  RGB(40, 60, 210),  RGB(220, 200, 20), RGB(150, 40, 160),
                             RGB(20, 170, 170), RGB(240, 120, 30), RGB(90, 90, 90),   RGB(250, 150, 190)};

inline CZVImage Solid(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(DWORD(width), DWORD(height), 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

inline COLORREF Centre(const CxImage& picture)
{
    const RGBQUAD c = picture.GetPixelColor(long(picture.GetWidth()) / 2, long(picture.GetHeight()) / 2, false);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// Same size, colours and alpha.
inline bool SamePixels(const CxImage& a, const CxImage& b)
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
        ASSERT_TRUE(ComposeCombination(settings, view.GetCellStyle(), view.GetCanvasColor(), sources, composed,
                                       view.BackgroundPicture()));
        // As composed while the cells came in, then made again from the layers.
        EXPECT_TRUE(SamePixels(view.Composite(), composed));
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
