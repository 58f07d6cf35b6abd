/*
 * Pure geometry of the crop control with no state of its own. Hit tests check the frame's four
 * edges before its inside. A drag always rebuilds the frame from its copy at the press, and the
 * fit layout derives the picture's offset and scale within the client area.
 */
#include "ShotsGeometry.h"
#include <algorithm>
#include "ZVObjGraph.h"

namespace {

// Edge i's hit code.
const int kEdgeHit[4] = {SHOTS_HIT_TOP, SHOTS_HIT_RIGHT, SHOTS_HIT_BOTTOM, SHOTS_HIT_LEFT};

// The change of the other side when one side changes by `delta`; truncated like the frame's
// integer corners.
int Follow(int delta, float aspect, bool widthFollows)
{
    // Example: a delta of 10 with aspect 1.5 gives a width change of 15, or a height change of
    // int(6.67) = 6. An aspect of 0 or less leaves the other side unchanged.
    if (aspect <= 0)
        return 0;
    return int(widthFollows ? delta * aspect : delta / aspect);
}

} // namespace

int ShotsHitTest(const CRotateTracker& frame, int x, int y)
{
    // Edges are tried from 0 to 3, so near a corner where two edges are in reach, the
    // lower-numbered one wins.
    for (int edge = 0; edge < 4; ++edge)
        if (frame.PtOnEdge(edge, x, y))
            return kEdgeHit[edge];
    return SHOTS_HIT_NONE;
}

int ShotsCursorOfHit(int hit)
{
    switch (hit) {
    case SHOTS_HIT_TOP:
    case SHOTS_HIT_BOTTOM:
        return SHOTS_CURSOR_NS;
    case SHOTS_HIT_LEFT:
    case SHOTS_HIT_RIGHT:
        return SHOTS_CURSOR_WE;
    default:
        return SHOTS_CURSOR_NONE;
    }
}

int ShotsCursorAt(const CRotateTracker& frame, int x, int y)
{
    const int hit = ShotsHitTest(frame, x, y);
    // Edges are tested before the inside, so an edge that lies within the frame still shows a
    // resize cursor.
    if (hit != SHOTS_HIT_NONE)
        return ShotsCursorOfHit(hit);
    return frame.PtInFrame(x, y) ? SHOTS_CURSOR_HAND : SHOTS_CURSOR_NONE;
}

bool ShotsDragFrame(const CRotateTracker& pressed, int hit, POINT press, POINT now, float aspect, CRotateTracker& frame)
{
    // Every return leaves frame usable: the pressed copy on false, the rebuilt frame on true.
    frame = pressed;
    if (hit == SHOTS_HIT_NONE) {
        // Only a press inside the frame moves it: one outside drags nothing in.
        if (!pressed.PtInFrame(press.x, press.y) || (now.x == press.x && now.y == press.y))
            return false;
        // The offset is the whole distance from the press, not the last step, so repeated moves do
        // not add up.
        frame.Offset(now.x - press.x, now.y - press.y);
        frame.UpdateHandleRects();
        return true;
    }
    const bool horizontal = hit == SHOTS_HIT_LEFT || hit == SHOTS_HIT_RIGHT;
    if (!horizontal && hit != SHOTS_HIT_TOP && hit != SHOTS_HIT_BOTTOM)
        return false;
    // The growth of the dragged side: outwards is positive.
    int grow = 0;
    switch (hit) {
    case SHOTS_HIT_RIGHT: grow = now.x - press.x; break;
    case SHOTS_HIT_LEFT: grow = press.x - now.x; break;
    case SHOTS_HIT_TOP: grow = press.y - now.y; break;
    default: grow = now.y - press.y; break;
    }
    // Width runs from corner 0 to corner 1 along x, and height from corner 0 to corner 3 along y.
    const int width = pressed.points[1].x - pressed.points[0].x;
    const int height = pressed.points[3].y - pressed.points[0].y;
    auto sides = [&](int g, int& w, int& h) {
        w = width + (horizontal ? g : Follow(g, aspect, true));
        h = height + (horizontal ? Follow(g, aspect, false) : g);
    };
    int w = 0, h = 0;
    sides(grow, w, h);
    if (grow < 0 && (w < SHOTS_MIN_SIDE || h < SHOTS_MIN_SIDE)) {
        // Shrink no further than the smallest side allows; a frame already below it stays as it is.
        // (A step never exceeds the mouse's 16-bit coordinates, so the walk is short.)
        int g = grow;
        // Example: a 20 by 20 frame with aspect 1, dragged right by -15, would be 5 by 5. The walk
        // tries -15, -14, -13 and -12, and stops at 8 by 8. A frame only 6 wide walks up to 0 and
        // is left unchanged.
        while (g < 0) {
            sides(g, w, h);
            if (w >= SHOTS_MIN_SIDE && h >= SHOTS_MIN_SIDE)
                break;
            ++g;
        }
        grow = g;
    }
    if (grow == 0)
        return false;
    const int follow = Follow(grow, aspect, !horizontal);
    POINT* p = frame.points;
    // The corner opposite the dragged edge stays put: corner 0 for right and bottom, corner 1 for
    // left, corner 3 for top. The following side always changes towards the bottom or the right.
    switch (hit) {
    case SHOTS_HIT_RIGHT:
        p[1].x += grow;
        p[2].x += grow;
        p[2].y += follow;
        p[3].y += follow;
        break;
    case SHOTS_HIT_LEFT:
        p[0].x -= grow;
        p[3].x -= grow;
        p[2].y += follow;
        p[3].y += follow;
        break;
    case SHOTS_HIT_TOP:
        p[0].y -= grow;
        p[1].y -= grow;
        p[1].x += follow;
        p[2].x += follow;
        break;
    default:
        p[2].y += grow;
        p[3].y += grow;
        p[1].x += follow;
        p[2].x += follow;
        break;
    }
    frame.UpdateHandleRects();
    return true;
}

ShotsLayout ShotsFitLayout(SIZE picture, const RECT& client)
{
    ShotsLayout layout;
    layout.fitted = CZVObjGraph::CalcFitWindowSize(picture, client);
    layout.left = layout.fitted.left - client.left;
    layout.top = layout.fitted.top - client.top;
    const unsigned long width = picture.cx > 0 ? static_cast<unsigned long>(picture.cx) : 0;
    if (width > 0)
        layout.scale = float(layout.fitted.right - layout.fitted.left) / float(width);
    return layout;
}

bool ShotsPlaceholderRescales(SIZE fitted, SIZE scaled)
{
    return fitted.cx != 0 && fitted.cx != scaled.cx && fitted.cy != scaled.cy;
}
