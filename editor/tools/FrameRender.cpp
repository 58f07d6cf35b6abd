/*
 * Holds the frame dialogs' rules and the two image steps they run. The mask helpers turn a frame's
 * allowed-type bits into the opening type and control states, FirstRunZoom picks the first zoom,
 * FramePicture lays the frame into the picture itself, and FitFrameToSlot works on a copy, leaving
 * the framed picture as it was.
 */
#include "FrameRender.h"
#include "LayerInfo.h"

int FrameTypeFromMask(int mask)
{
    if (mask & FRAME_BIT_SURROUND)
        return FRAME_SURROUND;
    return (mask & FRAME_BIT_CORNERS) ? FRAME_CORNERS : FRAME_ZOOM;
}

FrameTypeControls FrameTypeControlsForMask(int mask)
{
    FrameTypeControls c = {{false, false, false}, -1, false};
    const int bits[3] = {FRAME_BIT_ZOOM, FRAME_BIT_CORNERS, FRAME_BIT_SURROUND};
    // Types are scanned from the lowest bit up, so each allowed one overwrites checked; mask 3
    // leaves corners checked.
    for (int type = 0; type < 3; ++type) {
        if (!(mask & bits[type]))
            continue;
        c.radio[type] = true;
        c.checked = type;
        // Only laid borders have a size to choose; a stretched frame covers the picture.
        if (type != FRAME_ZOOM)
            c.zoomRow = true;
    }
    return c;
}

int FirstRunZoom(int zoom, long pictureWidth, long frameWidth)
{
    if (pictureWidth <= 0 || frameWidth <= 0)
        return zoom;
    const double ratio = double(pictureWidth) / double(frameWidth);
    if (ratio >= 1.0)
        return zoom;
    // At least 1, the zoom's smallest value, for a frame hundreds of times wider than the picture.
    const int lowered = int(ratio * 100.0);
    // A 300-pixel picture in a 1000-pixel frame gives ratio 0.3 and zoom 30.
    return lowered < 1 ? 1 : lowered;
}

bool FramePicture(CZVImage& picture, const CxImage& frame, int zoom, int type)
{
    if (!picture.IsValid() || !frame.IsValid())
        return false;
    if (picture.GetEscape())
        return false;
    // The escape flag is read again after CombineFrame, so a cancel during it reports failure.
    return picture.CombineFrame(frame, float(zoom) / 100.0f, type) && !picture.GetEscape();
}

bool FitFrameToSlot(const CZVImage& framed, long width, long height, float angle, CZVImage& fitted)
{
    if (!framed.IsValid() || width <= 0 || height <= 0 || !fitted.Copy(framed) || !fitted.Zoom(width, height))
        return false;
    if (angle == 0.0f)
        return true;
    if (!fitted.AlphaIsValid() && !fitted.AlphaCreate())
        return false;
    return fitted.Rotate2(LayerAngleToDegrees(angle), nullptr, CxImage::IM_BILINEAR, CxImage::OM_TRANSPARENT, nullptr,
                          true, false);
}
