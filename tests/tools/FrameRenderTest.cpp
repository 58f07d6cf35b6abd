// The photo frame dialogs' rules and render steps without windows: the types a mask allows, the
// first render's zoom, a picture framed, and the page maker's fit to a slot.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include "FrameRender.h"

namespace framerendertest {

// A picture with sharp edges, so that a turn by a slightly wrong angle shows.
CZVImage Checker(long width, long height)
{
    CZVImage p;
    p.Create(width, height, 24);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            // Cells are 5 pixels square, and a cell is dark when the sum of its column and row
            // numbers is odd: (7, 2) lies in cell (1, 0) and is dark.
            const bool dark = ((x / 5) + (y / 5)) % 2 != 0;
            // Green rises with x, so a pixel and its mirror image across the picture differ.
            p.SetPixelColor(x, y, RGBQUAD{BYTE(dark ? 30 : 220), BYTE(x * 3), BYTE(dark ? 200 : 40), 0});
        }
    return p;
}

// A frame of width x height with a border of the given depth in stripes and a clear middle.
CZVImage DrawnFrame(long width, long height, long border)
{
    CZVImage f;
    f.Create(width, height, 24);
    // The alpha plane is made before any pixel is set, because the border and the middle differ in
    // transparency.
    f.AlphaCreate();
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            // depth is the distance to the nearest edge: in a 40 x 30 frame, (3, 20) has depth 3
            // and (20, 15) has depth 14.
            const long depth = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
            // With a border of 6, depths 0 to 5 are opaque and every deeper pixel is fully clear.
            const bool inBorder = depth < border;
            f.SetPixelColor(x, y, RGBQUAD{BYTE(40 * depth), BYTE(255 - 9 * x), BYTE(7 * y), BYTE(inBorder ? 255 : 0)}, true);
        }
    return f;
}

bool SamePixels(const CZVImage& a, const CZVImage& b)
{
    // Images of a different size, bit depth or alpha presence never match. An invalid image
    // matches nothing, not even another invalid one.
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetBpp() != b.GetBpp() || a.AlphaIsValid() != b.AlphaIsValid())
        return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            // Pixels are read with their alpha, and all four bytes are compared, so a difference
            // only in transparency also fails.
            const RGBQUAD p = a.GetPixelColor(x, y, true), q = b.GetPixelColor(x, y, true);
            if (std::memcmp(&p, &q, sizeof p) != 0)
                return false;
        }
    return true;
}

TEST(FrameTypes, TheMaskDecidesTheRadiosTheCheckedOneTheZoomRowAndTheCallersType)
{
    // Each row gives a mask, the radios it enables in the order zoom, corners, surround, the radio
    // checked, whether the zoom row shows, and the type returned to the caller.
    const struct {
        int mask;
        bool radio[3];
        int checked;
        bool zoomRow;
        int callerType;
    } cases[] = {
        {0, {false, false, false}, -1, false, FRAME_ZOOM},
        {1, {true, false, false}, FRAME_ZOOM, false, FRAME_ZOOM},
        {2, {false, true, false}, FRAME_CORNERS, true, FRAME_CORNERS},
        {4, {false, false, true}, FRAME_SURROUND, true, FRAME_SURROUND},
        {6, {false, true, true}, FRAME_SURROUND, true, FRAME_SURROUND},
        {7, {true, true, true}, FRAME_SURROUND, true, FRAME_SURROUND},
        {3, {true, true, false}, FRAME_CORNERS, true, FRAME_CORNERS},
        {5, {true, false, true}, FRAME_SURROUND, true, FRAME_SURROUND},
    };
    // Bit 1 allows zoom, 2 corners and 4 surround. The checked radio prefers surround, then
    // corners. The zoom row shows only when corners or surround are allowed. Mask 0 checks nothing
    // (-1), yet the caller still gets FRAME_ZOOM.
    for (const auto& c : cases) {
        const FrameTypeControls got = FrameTypeControlsForMask(c.mask);
        for (int type = 0; type < 3; ++type)
            EXPECT_EQ(got.radio[type], c.radio[type]) << "mask " << c.mask << " radio " << type;
        EXPECT_EQ(got.checked, c.checked) << "mask " << c.mask;
        EXPECT_EQ(got.zoomRow, c.zoomRow) << "mask " << c.mask;
        EXPECT_EQ(FrameTypeFromMask(c.mask), c.callerType) << "mask " << c.mask;
    }
}

TEST(FrameFirstRunZoom, AFrameWiderThanThePictureIsLoweredToFit)
{
    // Each case gives the zoom percent, the picture and frame widths, and the zoom expected on the
    // first render.
    const struct {
        int zoom;
        long picture, frame;
        int expected;
    } cases[] = {
        {100, 640, 800, 80},    // photo / frame x 100
        {100, 799, 800, 99},    // truncated, not rounded
        {100, 800, 800, 100},   // as wide: kept
        {100, 4000, 1600, 100}, // narrower frames are never enlarged
        {250, 4000, 1600, 250},
        {100, 3, 800, 1},       // never below the zoom's smallest value
        {100, 640, 0, 100},     // nothing read: kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstRunZoom(c.zoom, c.picture, c.frame), c.expected) << c.picture << " / " << c.frame;
}

// The render is the library's laying of the frame.
TEST(FramePicture, EqualsTheLibrarysFrame)
{
    const CZVImage picture = Checker(60, 40), frame = DrawnFrame(40, 30, 6);
    const struct {
        int type, zoom;
    } cases[] = {
        {FRAME_ZOOM, 100},
        {FRAME_CORNERS, 80},
        {FRAME_SURROUND, 150},
        {FRAME_SURROUND, 60},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the picture, so one render cannot feed the next.
        CZVImage expected(picture);
        // The library takes the zoom as a factor, so 150 percent is passed as 1.5.
        ASSERT_TRUE(expected.CombineFrame(frame, c.zoom / 100.0f, c.type));

        CZVImage framed(picture);
        EXPECT_TRUE(FramePicture(framed, frame, c.zoom, c.type)) << "type " << c.type << " zoom " << c.zoom;
        EXPECT_TRUE(SamePixels(framed, expected)) << "type " << c.type << " zoom " << c.zoom;
        // The result must differ from the unframed picture, so a render that leaves it untouched
        // fails.
        EXPECT_FALSE(SamePixels(framed, picture)) << "type " << c.type;
    }
}

TEST(FramePicture, AStoppedRenderOrAMissingFrameMakesNothing)
{
    const CZVImage frame = DrawnFrame(40, 30, 6);
    CZVImage stopped = Checker(60, 40);
    // The escape flag is set before the call, and the render then reports failure.
    stopped.SetEscape(1);
    EXPECT_FALSE(FramePicture(stopped, frame, 100, FRAME_SURROUND));
    CZVImage unframed = Checker(60, 40);
    // A default CZVImage holds no pixels, so there is no frame to lay.
    EXPECT_FALSE(FramePicture(unframed, CZVImage(), 100, FRAME_SURROUND));
    // A failed render leaves the picture as it was.
    EXPECT_TRUE(SamePixels(unframed, Checker(60, 40)));
}

TEST(FrameFitToSlot, AtAngleZeroOnlySizedWithoutAlpha)
{
    const CZVImage framed = Checker(60, 40);
    CZVImage fitted;
    // At angle zero the fit is a plain resize to the slot's 120 x 80.
    ASSERT_TRUE(FitFrameToSlot(framed, 120, 80, 0.0f, fitted));
    EXPECT_EQ(fitted.GetWidth(), 120u);
    EXPECT_EQ(fitted.GetHeight(), 80u);
    EXPECT_FALSE(fitted.AlphaIsValid());
    CZVImage zoomed(framed);
    ASSERT_TRUE(zoomed.Zoom(120, 80));
    EXPECT_TRUE(SamePixels(fitted, zoomed));
}

TEST(FrameFitToSlot, TurnedByTheSlotAngleInRadiansWithClearCorners)
{
    // The slot angle is in radians. Here it is pi / 6, which the library's turn below takes as 30
    // degrees.
    const float sixth = float(3.14159265358979323846 / 6);
    const CZVImage framed = Checker(60, 40);
    CZVImage fitted;
    ASSERT_TRUE(FitFrameToSlot(framed, 120, 80, sixth, fitted));
    ASSERT_TRUE(fitted.AlphaIsValid());
    CZVImage expected(framed);
    ASSERT_TRUE(expected.Zoom(120, 80));
    // Alpha is made before turning, so OM_TRANSPARENT leaves the area outside the turned picture
    // clear: about 103.9 + 40 = 143.9 pixels wide.
    ASSERT_TRUE(expected.AlphaCreate());
    ASSERT_TRUE(expected.Rotate2(30.0f, nullptr, CxImage::IM_BILINEAR, CxImage::OM_TRANSPARENT, nullptr, true, false));
    EXPECT_TRUE(SamePixels(fitted, expected));
    // The turned picture's box: 120 cos 30 + 80 sin 30 wide, a corner of it clear.
    EXPECT_NEAR(double(fitted.GetWidth()), 120 * 0.8660254 + 80 * 0.5, 2.0);
    EXPECT_EQ(fitted.GetPixelColor(0, 0, true).rgbReserved, 0);
    CZVImage none;
    // No picture, or a slot of zero width, yields false.
    EXPECT_FALSE(FitFrameToSlot(CZVImage(), 120, 80, sixth, none));
    EXPECT_FALSE(FitFrameToSlot(framed, 0, 80, sixth, none));
}

} // namespace framerendertest
