#pragma once
// The arithmetic of the crop control, without a window: where a point lies on the crop frame,
// which cursor it shows, how a drag rebuilds the frame, and how the picture is fitted into the
// control. Everything is in control coordinates.
#include <windows.h>
#include "RotateTracker.h"

// Hit codes: the frame's edges (edge i runs from corner i to corner i + 1).
enum : int { SHOTS_HIT_NONE = -1, SHOTS_HIT_TOP = 4, SHOTS_HIT_BOTTOM = 5, SHOTS_HIT_LEFT = 6, SHOTS_HIT_RIGHT = 7 };
// Cursor indexes: -1 the class cursor, 0 hand, 1 west-east, 2 north-south.
enum : int { SHOTS_CURSOR_NONE = -1, SHOTS_CURSOR_HAND = 0, SHOTS_CURSOR_WE = 1, SHOTS_CURSOR_NS = 2 };
// The smallest side a drag leaves the frame.
const int SHOTS_MIN_SIDE = 8;

// The first edge (0, 1, 2, 3 in that order) within reach of the point, as a hit code.
int ShotsHitTest(const CRotateTracker& frame, int x, int y);
// The cursor of a hit code: 2 for the top and bottom edges, 1 for the sides, else -1.
int ShotsCursorOfHit(int hit);
// The cursor for the point: its edge's, the hand inside the frame, else none.
int ShotsCursorAt(const CRotateTracker& frame, int x, int y);

// One drag step: the frame rebuilt from its copy at the press. An edge grows or shrinks the frame
// about the opposite corner, the other side following by the aspect (width / height; 0 or less
// leaves it alone); a shrink stops where a side would go below SHOTS_MIN_SIDE. With no edge pressed, a press inside the
// frame moves it with the mouse. False when the frame is the pressed one.
bool ShotsDragFrame(const CRotateTracker& pressed, int hit, POINT press, POINT now, float aspect, CRotateTracker& frame);

// The picture fitted into the client area.
struct ShotsLayout {
    RECT fitted = {0, 0, 0, 0};
    int left = 0;       // fitted left - client left
    int top = 0;        // fitted top - client top
    float scale = 1.0f; // fitted width / picture width
};
ShotsLayout ShotsFitLayout(SIZE picture, const RECT& client);
// Whether the placeholder zoomed to `scaled` is made again for the new fitted size: only when the
// fitted width is not zero and both sides differ.
bool ShotsPlaceholderRescales(SIZE fitted, SIZE scaled);
