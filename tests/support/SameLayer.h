#pragma once
// Whether a layer is exactly as expected: every field the layer stores (place, size, turn, flips,
// look, shadow, border, adjustments, text and shape) and both its pictures, the source it is
// rendered from and the picture shown. Caches (shadow, reduced and working copies) are left out.
#include <string>
#include <gtest/gtest.h>
#include "LayerInfo.h"

namespace layertest {

// Same validity, size, alpha plane and pixels (alpha included); two empty pictures are the same.
inline bool SameLayerPicture(const CZVImage& a, const CZVImage& b)
{
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid();
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.AlphaIsValid() != b.AlphaIsValid())
        return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, true), q = b.GetPixelColor(x, y, true);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue || p.rgbReserved != q.rgbReserved)
                return false;
        }
    return true;
}

inline bool SameQuad(RGBQUAD a, RGBQUAD b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue && a.rgbReserved == b.rgbReserved;
}

inline void ExpectSameLayer(const CLayerInfo& a, const CLayerInfo& e, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.serial, e.serial);
    EXPECT_EQ(a.type, e.type);
    EXPECT_EQ(std::wstring(a.name.GetString()), std::wstring(e.name.GetString()));
    EXPECT_EQ(a.visible, e.visible);
    EXPECT_EQ(a.locked, e.locked);
    EXPECT_EQ(a.alpha, e.alpha);
    EXPECT_EQ(a.ownAlpha, e.ownAlpha);
    EXPECT_EQ(a.width, e.width);
    EXPECT_EQ(a.height, e.height);
    EXPECT_FLOAT_EQ(a.angle, e.angle);
    EXPECT_EQ(a.flipVertical, e.flipVertical);
    EXPECT_EQ(a.flipHorizontal, e.flipHorizontal);
    EXPECT_EQ(a.keepAspect, e.keepAspect);
    EXPECT_FLOAT_EQ(a.location.x, e.location.x);
    EXPECT_FLOAT_EQ(a.location.y, e.location.y);
    EXPECT_FLOAT_EQ(a.drawOrigin.x, e.drawOrigin.x);
    EXPECT_FLOAT_EQ(a.drawOrigin.y, e.drawOrigin.y);
    EXPECT_EQ(a.shadowOn, e.shadowOn);
    EXPECT_EQ(a.shadowAngle, e.shadowAngle);
    EXPECT_EQ(a.shadowDistance, e.shadowDistance);
    EXPECT_EQ(a.shadowOffsetX, e.shadowOffsetX);
    EXPECT_EQ(a.shadowOffsetY, e.shadowOffsetY);
    EXPECT_TRUE(SameQuad(a.shadowColour, e.shadowColour));
    EXPECT_EQ(a.borderOn, e.borderOn);
    EXPECT_EQ(a.borderShape, e.borderShape);
    EXPECT_EQ(a.borderStyle, e.borderStyle);
    EXPECT_TRUE(SameQuad(a.borderColour, e.borderColour));
    EXPECT_EQ(a.cornerRadius, e.cornerRadius);
    EXPECT_EQ(a.borderWidth, e.borderWidth);
    EXPECT_EQ(a.brightness, e.brightness);
    EXPECT_EQ(a.contrast, e.contrast);
    EXPECT_EQ(a.saturation, e.saturation);
    EXPECT_EQ(a.colorizeHue, e.colorizeHue);
    EXPECT_FLOAT_EQ(a.colorizeBlend, e.colorizeBlend);
    EXPECT_EQ(std::wstring(a.wordArt.m_strText.GetString()), std::wstring(e.wordArt.m_strText.GetString()));
    EXPECT_EQ(a.wordArt.m_LogFont.lfHeight, e.wordArt.m_LogFont.lfHeight);
    EXPECT_EQ(a.shape.shape, e.shape.shape);
    EXPECT_EQ(a.shape.width, e.shape.width);
    EXPECT_EQ(a.shape.height, e.shape.height);
    EXPECT_EQ(a.shape.fillColour, e.shape.fillColour);
    EXPECT_TRUE(SameLayerPicture(a.displayed, e.displayed)) << "displayed";
    EXPECT_TRUE(SameLayerPicture(a.source, e.source)) << "source";
}

} // namespace layertest
