// The crop control's arithmetic: hits and cursors on the frame, edge drags that keep the aspect
// about the opposite corner, the smallest side, moves, and the fitting of the picture.
#include <gtest/gtest.h>
#include "ShotsGeometry.h"

namespace {

// An upright frame from its top-left corner and its size.
CRotateTracker Frame(int left, int top, int width, int height)
{
    CRotateTracker frame;
    const POINT corners[5] = {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height},
                              {left + width / 2, top - frame.rotateGap}};
    frame.SetPoints(corners);
    frame.UpdateHandleRects();
    return frame;
}

RECT Box(const CRotateTracker& frame)
{
    return RECT{frame.points[0].x, frame.points[0].y, frame.points[2].x, frame.points[2].y};
}

bool Upright(const CRotateTracker& frame)
{
    const POINT* p = frame.points;
    return p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
}

TEST(ShotsGeometry, EdgeDragsKeepTheAspectAboutTheOppositeCorner)
{
    // The frame 100 x 50 at (50, 50): edges at x 50 and 150, y 50 and 100.
    const struct {
        const char* what;
        POINT press, now;
        float aspect;
        RECT expected;
    } cases[] = {
        {"right 40, r 2", {150, 75}, {190, 75}, 2.0f, {50, 50, 190, 120}},
        {"right -20, r 2", {150, 75}, {130, 75}, 2.0f, {50, 50, 130, 90}},
        {"left 40, r 2", {50, 75}, {10, 75}, 2.0f, {10, 50, 150, 120}},
        {"top 10, r 2", {100, 50}, {100, 40}, 2.0f, {50, 40, 170, 100}},
        {"bottom 25, r 2", {100, 100}, {100, 125}, 2.0f, {50, 50, 200, 125}},
        {"right 7, r 2 (half a pixel truncated)", {150, 75}, {157, 75}, 2.0f, {50, 50, 157, 103}},
        {"right 40, r 0: the height stays", {150, 75}, {190, 75}, 0.0f, {50, 50, 190, 100}},
        {"bottom 30, r -1: the width stays", {100, 100}, {100, 130}, -1.0f, {50, 50, 150, 130}},
        {"left far right: stops at 8 high (15 wide)", {50, 75}, {400, 75}, 2.0f, {135, 50, 150, 58}},
        {"top far down, r 0: stops at 8 high", {100, 50}, {100, 400}, 0.0f, {50, 92, 150, 100}},
    };
    const CRotateTracker pressed = Frame(50, 50, 100, 50);
    for (const auto& c : cases) {
        const int hit = ShotsHitTest(pressed, c.press.x, c.press.y);
        ASSERT_NE(SHOTS_HIT_NONE, hit) << c.what;
        CRotateTracker frame;
        EXPECT_TRUE(ShotsDragFrame(pressed, hit, c.press, c.now, c.aspect, frame)) << c.what;
        const RECT box = Box(frame);
        EXPECT_TRUE(Upright(frame)) << c.what;
        EXPECT_EQ(c.expected.left, box.left) << c.what;
        EXPECT_EQ(c.expected.top, box.top) << c.what;
        EXPECT_EQ(c.expected.right, box.right) << c.what;
        EXPECT_EQ(c.expected.bottom, box.bottom) << c.what;
    }
}

TEST(ShotsGeometry, MovesOnlyFromInsideAndNothingWithoutADrag)
{
    const CRotateTracker pressed = Frame(50, 50, 100, 50);
    CRotateTracker frame;
    // A press inside moves the frame with the mouse, handles and all.
    EXPECT_TRUE(ShotsDragFrame(pressed, SHOTS_HIT_NONE, POINT{100, 75}, POINT{130, 65}, 2.0f, frame));
    EXPECT_EQ(80, frame.points[0].x);
    EXPECT_EQ(40, frame.points[0].y);
    EXPECT_EQ(180, frame.points[2].x);
    EXPECT_EQ(90, frame.points[2].y);
    EXPECT_EQ(pressed.handleRects[0].left + 30, frame.handleRects[0].left);
    // From outside the frame and off its edges: nothing, wherever the mouse goes.
    for (const POINT now : {POINT{100, 75}, POINT{10, 10}, POINT{300, 300}}) {
        EXPECT_FALSE(ShotsDragFrame(pressed, SHOTS_HIT_NONE, POINT{300, 200}, now, 2.0f, frame));
        EXPECT_EQ(0, memcmp(pressed.points, frame.points, sizeof pressed.points));
    }
    // Back where it was pressed: the frame is the pressed one.
    EXPECT_FALSE(ShotsDragFrame(pressed, SHOTS_HIT_RIGHT, POINT{150, 75}, POINT{150, 90}, 2.0f, frame));
    EXPECT_EQ(0, memcmp(pressed.points, frame.points, sizeof pressed.points));
    // A frame already below the smallest side shrinks no further, and may grow.
    const CRotateTracker small = Frame(10, 10, 6, 6);
    EXPECT_FALSE(ShotsDragFrame(small, SHOTS_HIT_RIGHT, POINT{16, 13}, POINT{14, 13}, 1.0f, frame));
    EXPECT_TRUE(ShotsDragFrame(small, SHOTS_HIT_RIGHT, POINT{16, 13}, POINT{20, 13}, 1.0f, frame));
    EXPECT_EQ(10, Box(frame).right - Box(frame).left);
}

TEST(ShotsGeometry, HitsAndCursors)
{
    const CRotateTracker frame = Frame(50, 50, 100, 50);
    const struct {
        POINT at;
        int hit, cursor;
    } cases[] = {
        {{100, 50}, SHOTS_HIT_TOP, SHOTS_CURSOR_NS},
        {{150, 75}, SHOTS_HIT_RIGHT, SHOTS_CURSOR_WE},
        {{100, 100}, SHOTS_HIT_BOTTOM, SHOTS_CURSOR_NS},
        {{50, 75}, SHOTS_HIT_LEFT, SHOTS_CURSOR_WE},
        {{100, 53}, SHOTS_HIT_TOP, SHOTS_CURSOR_NS},          // within 5 pixels
        {{50, 50}, SHOTS_HIT_TOP, SHOTS_CURSOR_NS},           // a corner: edge 0 is tested first
        {{150, 97}, SHOTS_HIT_RIGHT, SHOTS_CURSOR_WE},
        {{100, 75}, SHOTS_HIT_NONE, SHOTS_CURSOR_HAND},
        {{100, 30}, SHOTS_HIT_NONE, SHOTS_CURSOR_NONE},
        {{200, 75}, SHOTS_HIT_NONE, SHOTS_CURSOR_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit, ShotsHitTest(frame, c.at.x, c.at.y)) << c.at.x << "," << c.at.y;
        EXPECT_EQ(c.cursor, ShotsCursorAt(frame, c.at.x, c.at.y)) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(SHOTS_CURSOR_NONE, ShotsCursorOfHit(SHOTS_HIT_NONE));
}

TEST(ShotsGeometry, FitLayoutAndPlaceholderScaling)
{
    const ShotsLayout wide = ShotsFitLayout(SIZE{400, 200}, RECT{0, 0, 200, 200});
    EXPECT_EQ(0, wide.left);
    EXPECT_EQ(50, wide.top);
    EXPECT_FLOAT_EQ(0.5f, wide.scale);
    EXPECT_EQ(150, wide.fitted.bottom);
    const ShotsLayout none = ShotsFitLayout(SIZE{0, 0}, RECT{0, 0, 200, 200});
    EXPECT_FLOAT_EQ(1.0f, none.scale);
    // Made again only when both sides change and the fitted width is not zero.
    EXPECT_TRUE(ShotsPlaceholderRescales(SIZE{100, 100}, SIZE{0, 0}));
    EXPECT_FALSE(ShotsPlaceholderRescales(SIZE{100, 120}, SIZE{100, 100}));
    EXPECT_FALSE(ShotsPlaceholderRescales(SIZE{0, 120}, SIZE{100, 100}));
}

} // namespace
