// The splitter's arithmetic: piece sizes and counts, the crop rectangle through scrolling, zoom and
// the picture's origin, margins on other sizes, the zoom rescale and drag-scrolling.
#include <gtest/gtest.h>
#include "SplitGeometry.h"

namespace {

TEST(SplitGeometryTest, PieceSizesOfGrids)
{
    struct Case {
        int width, height, rows, columns;
        int rowsHeld, columnsHeld, pieceWidth, pieceHeight;
        float exactWidth, exactHeight;
    } cases[] = {
        {1000, 750, 3, 3, 3, 3, 333, 250, 1000.0f / 3, 250.0f},
        {1000, 750, 0, 0, 1, 1, 1000, 750, 1000.0f, 750.0f},      // 0 counts as 1
        {1000, 750, -5, 4, 1, 4, 250, 750, 250.0f, 750.0f},
        {50, 40, 100, 100, 40, 50, 1, 1, 1.0f, 1.0f},             // never more than the pixels
        {0, 0, 3, 3, 1, 1, 0, 0, 0.0f, 0.0f},                     // no picture: nothing divides by 0
    };
    for (const Case& c : cases) {
        const SplitPieceSize s = PieceSizeOfGrid(c.width, c.height, c.rows, c.columns);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.rows << "x" << c.columns);
        EXPECT_EQ(c.rowsHeld, s.rows);
        EXPECT_EQ(c.columnsHeld, s.columns);
        EXPECT_EQ(c.pieceWidth, s.width);
        EXPECT_EQ(c.pieceHeight, s.height);
        EXPECT_FLOAT_EQ(c.exactWidth, s.exactWidth);
        EXPECT_FLOAT_EQ(c.exactHeight, s.exactHeight);
    }
    // The view draws the exact size, a typed one as typed, never below 1.
    const SplitPieceSize thirds = PieceSizeOfGrid(1000, 750, 3, 3);
    EXPECT_FLOAT_EQ(1000.0f / 3, ViewGridCell(thirds).width);
    const SplitPieceSize typed = PieceSizeTyped(thirds, 200, 0);
    EXPECT_EQ(200, typed.width);
    EXPECT_EQ(1, typed.height);
    EXPECT_FLOAT_EQ(200.0f, ViewGridCell(typed).width);
    EXPECT_FLOAT_EQ(1.0f, ViewGridCell(typed).height);
    EXPECT_EQ(100, MaxGridCount(1000));
    EXPECT_EQ(40, MaxGridCount(40));
    EXPECT_EQ(1, MaxGridCount(0));
}

TEST(SplitGeometryTest, PieceCountsAndExportSizes)
{
    struct Count {
        int width, pieceWidth, across;
    } counts[] = {
        {1000, 333, 3}, {1000, 200, 5}, {1100, 200, 6}, {1000, 16, 63}, {150, 1, 150}, {1000, 0, 1000},
        {1049, 100, 10}, {1050, 100, 11},   // half a piece or more counts
    };
    for (const Count& c : counts)
        EXPECT_EQ(c.across, CountPieces(c.width, 10, c.pieceWidth, 10).across) << c.width << " by " << c.pieceWidth;
    EXPECT_EQ(0, CountPieces(0, 0, 10, 10).across);

    // 60 columns on 1000 pixels: pieces of 16, 63 of them, the last 8 wide.
    const SplitPieceSize dense = PieceSizeOfGrid(1000, 750, 3, 60);
    const SIZE densePiece = ExportPieceSize(1000, 750, 3, 60, dense.exactWidth, dense.exactHeight, 1000, 750);
    EXPECT_EQ(16, densePiece.cx);
    EXPECT_EQ(63, CountPieces(1000, 750, densePiece.cx, densePiece.cy).across);

    struct Export {
        int width, height;      // the exported picture
        float viewWidth, viewHeight;
        LONG pieceWidth, pieceHeight;
    } exports[] = {
        {1200, 900, 1000.0f / 3, 250.0f, 400, 300},   // the grid follows the counts: own size
        {1000, 750, 200.0f, 250.0f, 200, 250},        // typed: the same size on every picture
        {1100, 750, 200.0f, 250.0f, 200, 250},
        {2, 2, 1000.0f / 3, 250.0f, 1, 1},            // never below 1
    };
    for (const Export& e : exports) {
        const SIZE s = ExportPieceSize(e.width, e.height, 3, 3, e.viewWidth, e.viewHeight, 1000, 750);
        EXPECT_EQ(e.pieceWidth, s.cx) << e.width << " with " << e.viewWidth;
        EXPECT_EQ(e.pieceHeight, s.cy) << e.height << " with " << e.viewHeight;
    }
}

TEST(SplitGeometryTest, CropRectangleInPicturePixels)
{
    SplitViewState view;
    view.pictureWidth = 1000;
    view.pictureHeight = 750;
    struct Case {
        const char* what;
        float zoom;
        int hPos, vPos;
        float step;
        int originX, originY;
        RECT tracker;
        int cropWidth, cropHeight;
        RECT expected;
    } cases[] = {
        {"plain", 1.0f, 0, 0, 0.0f, 0, 0, {100, 50, 300, 200}, 200, 150, {100, 50, 300, 200}},
        {"centred picture", 1.0f, 0, 0, 0.0f, 40, 30, {140, 80, 340, 230}, 200, 150, {100, 50, 300, 200}},
        {"scrolled and zoomed", 2.0f, 50, 25, 2.0f, 0, 0, {100, 50, 500, 350}, 200, 150, {100, 50, 300, 200}},
        {"reversed", 1.0f, 0, 0, 0.0f, 0, 0, {300, 200, 100, 50}, 200, 150, {100, 50, 300, 200}},
        {"typed size from the top left", 0.5f, 0, 0, 0.0f, 0, 0, {50, 25, 60, 30}, 400, 300, {100, 50, 500, 350}},
        {"clipped", 1.0f, 0, 0, 0.0f, 0, 0, {-50, 700, 100, 800}, 150, 100, {0, 700, 100, 750}},
        {"outside", 1.0f, 0, 0, 0.0f, 0, 0, {1100, 100, 1200, 200}, 100, 100, {0, 0, 0, 0}},
        {"no size", 1.0f, 0, 0, 0.0f, 0, 0, {100, 100, 100, 100}, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        view.zoom = c.zoom;
        view.hPos = c.hPos;
        view.vPos = c.vPos;
        view.hStep = view.vStep = c.step;
        view.originX = c.originX;
        view.originY = c.originY;
        const RECT r = SplitCropRect(view, c.tracker, c.cropWidth, c.cropHeight);
        EXPECT_EQ(c.expected.left, r.left) << c.what;
        EXPECT_EQ(c.expected.top, r.top) << c.what;
        EXPECT_EQ(c.expected.right, r.right) << c.what;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.what;
    }
    // The status bar's rectangle: the smaller corner first and the drawn size at the zoom.
    view = SplitViewState{};
    view.zoom = 2.0f;
    view.pictureWidth = 1000;
    view.pictureHeight = 750;
    const RECT status = SplitStatusRect(view, RECT{400, 300, 200, 100});
    EXPECT_EQ(100, status.left);
    EXPECT_EQ(50, status.top);
    EXPECT_EQ(200, status.right);
    EXPECT_EQ(150, status.bottom);
    const SIZE drawn = SplitTrackerSize(2.0f, RECT{400, 300, 200, 100});
    EXPECT_EQ(100, drawn.cx);
    EXPECT_EQ(100, drawn.cy);
    // At 0.3 the 60 screen pixels of a 60 x 45 rectangle from (3, 3) divide to a hair under 200
    // picture pixels in float; it is 200 x 150 from (10, 10), not 199 wide.
    view.zoom = 0.3f;
    const RECT fine = SplitStatusRect(view, RECT{3, 3, 63, 48});
    EXPECT_EQ(10, fine.left);
    EXPECT_EQ(10, fine.top);
    EXPECT_EQ(210, fine.right);
    EXPECT_EQ(160, fine.bottom);
}

TEST(SplitGeometryTest, PicturePointUnderTheCursor)
{
    SplitViewState view;
    view.zoom = 0.5f;
    view.originX = 100;
    view.originY = 20;
    view.hPos = 10;
    view.hStep = 1.0f;
    view.pictureWidth = 400;
    view.pictureHeight = 300;
    POINT p = {-1, -1};
    ASSERT_TRUE(SplitPicturePoint(view, 150, 70, &p));
    EXPECT_EQ(120, p.x);   // (150 - 100 + 10) / 0.5
    EXPECT_EQ(100, p.y);
    EXPECT_TRUE(SplitPicturePoint(view, 90, 20, &p));    // the scroll brings x to 0
    EXPECT_FALSE(SplitPicturePoint(view, 89, 20, &p));
    EXPECT_FALSE(SplitPicturePoint(view, 150, 19, &p));
    EXPECT_FALSE(SplitPicturePoint(view, 150, 170, &p));   // y = 300: past the last row
    EXPECT_FALSE(SplitPicturePoint(view, 290, 70, &p));    // x = 400
}

TEST(SplitGeometryTest, MarginsCarryTheCropToOtherSizes)
{
    const CropMargins m = MarginsOfRect(RECT{100, 75, 600, 450}, 1000, 750);
    EXPECT_FLOAT_EQ(0.1f, m.left);
    EXPECT_FLOAT_EQ(0.4f, m.right);
    EXPECT_FLOAT_EQ(0.1f, m.top);
    EXPECT_FLOAT_EQ(0.4f, m.bottom);
    struct Case {
        int width, height;
        RECT expected;
    } cases[] = {
        {1000, 750, {100, 75, 600, 450}},
        {2000, 1500, {200, 150, 1200, 900}},
        {10, 10, {1, 1, 6, 6}},
    };
    for (const Case& c : cases) {
        const RECT r = RectOfMargins(m, c.width, c.height);
        EXPECT_EQ(c.expected.left, r.left) << c.width;
        EXPECT_EQ(c.expected.top, r.top) << c.width;
        EXPECT_EQ(c.expected.right, r.right) << c.width;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.width;
    }
    // No crop: the whole picture; a crop that rounds away on a tiny picture keeps it whole.
    const RECT whole = RectOfMargins(MarginsOfRect(RECT{0, 0, 0, 0}, 1000, 750), 640, 480);
    EXPECT_EQ(640, whole.right);
    EXPECT_EQ(480, whole.bottom);
    const RECT tiny = RectOfMargins(MarginsOfRect(RECT{500, 500, 501, 501}, 1000, 1000), 3, 3);
    EXPECT_EQ(3, tiny.right);
    EXPECT_EQ(0, tiny.left);
}

TEST(SplitGeometryTest, ZoomRescaleKeepsTheArea)
{
    // A rectangle over picture pixels 100..300 x 50..200 at zoom 1, origin (20, 10).
    const tracker::RectF before{120, 60, 320, 210};
    const tracker::RectF after = RescaleForZoom(before, POINT{20, 10}, 1.0f, POINT{0, 0}, 2.0f);
    EXPECT_FLOAT_EQ(200, after.left);
    EXPECT_FLOAT_EQ(100, after.top);
    EXPECT_FLOAT_EQ(600, after.right);
    EXPECT_FLOAT_EQ(400, after.bottom);
    const tracker::RectF back = RescaleForZoom(after, POINT{0, 0}, 2.0f, POINT{20, 10}, 1.0f);
    EXPECT_FLOAT_EQ(before.left, back.left);
    EXPECT_FLOAT_EQ(before.bottom, back.bottom);
}

TEST(SplitGeometryTest, DragScrollStaysWithinTheBar)
{
    struct Case {
        int start, point;
        float zoom;
        int startPosition, limit, expected;
    } cases[] = {
        {100, 80, 1.0f, 10, 100, 30},
        {100, 120, 1.0f, 10, 100, 0},    // back to the very start, not 1
        {100, 150, 2.0f, 10, 100, 0},
        {100, 0, 2.0f, 10, 100, 100},    // held at the limit
        {100, 90, 0.5f, 0, 100, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DragScrollPosition(c.start, c.point, c.zoom, c.startPosition, c.limit))
            << c.start << " to " << c.point;
}

} // namespace
