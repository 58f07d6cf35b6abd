#pragma once
// The arithmetic of the page model: placeholder sizes and icons, the crop frame that shows a
// whole picture in the crop control, the frame fitted to a slot's aspect and the mapping of
// frame corners into the picture. Crop frames live in the crop control's client coordinates,
// where the picture is shown fitted and centred.
#include <windows.h>
#include <cstdint>
#include "RotateTracker.h"
#include "ZVImageDef.h"

// A slot colour, 0xAARRGGBB, as an opaque pixel.
inline RGBQUAD OpaqueQuad(uint32_t argb)
{
    return RGBQUAD{BYTE(argb), BYTE(argb >> 8), BYTE(argb >> 16), 255};
}

// The size of a slot's placeholder: the slot's own size under the combine layout, otherwise
// grown so that its shorter side is at least 128 pixels, aspect kept. Never below 1 x 1 and
// never beyond the image library's size limits, whatever the slot says.
SIZE PlaceholderSize(long width, long height, bool combineLayout);
// The side of the icon drawn on a placeholder of that size: 16, 32, 64 or 128.
int PlaceholderIconSide(SIZE placeholder);

// Where a picture of that size is shown in the crop area, relative to the area's corner.
RECT FittedPictureRect(SIZE picture, const RECT& cropArea);
// A frame of the aspect of box whose longer side keeps the frame's, fitted into the crop area.
// A box without area leaves the frame as it is.
RECT FitFrameToBox(const RECT& frame, const RECT& box, const RECT& cropArea);
// What the whole picture's frame fitted to box (FitFrameToBox) covers, in picture pixels and
// exactly: the picture's longer side (as shown in the crop area) whole, the other of the box's
// aspect, centred; when the crop area had to shrink that frame, the part the shrunk frame lies
// on, of the box's aspect, centred. It may reach beyond the picture. The frame itself lies on
// crop-area pixels, which map a pixel or so short of the picture's edges.
RECT FittedCutInPicture(SIZE picture, const RECT& box, const RECT& cropArea);
// A point of the crop area in picture pixels, rows counted from the top.
ZVPOINTF MapToPicture(POINT point, SIZE picture, const RECT& cropArea);
// The rectangle between two frame corners in picture pixels (truncated), rows from the top;
// it may reach beyond the picture.
RECT MapFrameToPicture(POINT corner0, POINT corner2, SIZE picture, const RECT& cropArea);

// A picture's crop frame carried from one crop area to another: the frame keeps its place on the
// picture as the fitted picture grows or shrinks, as an upright rectangle (a rotation is not
// kept). Rounded, so that growing and shrinking back gives the frame it was. An empty area or
// an empty picture leaves the frame as it is.
CRotateTracker RescaleCropFrame(const CRotateTracker& frame, SIZE picture, const RECT& oldArea, const RECT& newArea);
