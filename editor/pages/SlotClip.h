#pragma once
// A picture made into a slot's picture: scaled to cover the slot and cut to its size, and clipped
// to the slot's figure with the slot's border. KQBatch's Page command and the page maker's worker
// share these, so both draw one border.
#include <windows.h>

class CZVImage;
class CZVGraphicsPath;
struct PageSlot;

// Cuts the middle width x height of the picture after scaling it just large enough to cover that
// size.
bool CoverAndCut(CZVImage& picture, long width, long height);
// The slot's figure stroked with its border and made the picture's only visible part. The figure
// is laid out in box coordinates; offset is where the box's corner lies on the picture. A border
// of 0 draws nothing, which is no failure.
bool ClipToSlot(CZVImage& picture, const CZVGraphicsPath& figure, const PageSlot& slot, POINT offset);
