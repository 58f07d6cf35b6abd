#pragma once
// Whether a layer is exactly as expected: every field the layer stores (place, size, turn, flips,
// look, shadow, border, adjustments, text and shape) and both its pictures, the source it is
// rendered from and the picture shown. Caches (shadow, reduced and working copies) are left out.
#include <string>
#include <gtest/gtest.h>
#include "LayerInfo.h"

namespace layertest {

// Same validity, size, alpha plane and pixels (alpha included); two empty pictures are the same.
// Without planes, a missing alpha plane counts as opaque (a file's reader may make one).
inline bool SameLayerPicture(const CZVImage& a, const CZVImage& b, bool planes = true)
{
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid();
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || (planes && a.AlphaIsValid() != b.AlphaIsValid()))
        return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, true), q = b.GetPixelColor(x, y, true);
            const int pa = a.AlphaIsValid() ? a.AlphaGet(x, y) : 255, qa = b.AlphaIsValid() ? b.AlphaGet(x, y) : 255;
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue || pa != qa)
                return false;
        }
    return true;
}

// Every word-art field a layer stores.
inline void ExpectSameWordArt(const CWordArtInfo& a, const CWordArtInfo& b)
{
    EXPECT_EQ(std::wstring(a.m_strText.GetString()), std::wstring(b.m_strText.GetString()));
    EXPECT_EQ(a.m_TextEffect, b.m_TextEffect);
    EXPECT_EQ(a.m_clrText1.GetValue(), b.m_clrText1.GetValue());
    EXPECT_EQ(a.m_bTextGradient, b.m_bTextGradient);
    EXPECT_EQ(a.m_clrText2.GetValue(), b.m_clrText2.GetValue());
    EXPECT_EQ(a.m_bExtrudedText, b.m_bExtrudedText);
    EXPECT_EQ(a.m_clrOutline1.GetValue(), b.m_clrOutline1.GetValue());
    EXPECT_EQ(a.m_nOutlineThickness1, b.m_nOutlineThickness1);
    EXPECT_EQ(a.m_nOutlineAlpha1, b.m_nOutlineAlpha1);
    EXPECT_EQ(a.m_clrOutline2.GetValue(), b.m_clrOutline2.GetValue());
    EXPECT_EQ(a.m_nOutlineThickness2, b.m_nOutlineThickness2);
    EXPECT_EQ(a.m_nOutlineAlpha2, b.m_nOutlineAlpha2);
    EXPECT_EQ(a.m_bEnableShadow, b.m_bEnableShadow);
    EXPECT_EQ(a.m_clrShadow.GetValue(), b.m_clrShadow.GetValue());
    EXPECT_EQ(a.m_nShadowThickness, b.m_nShadowThickness);
    EXPECT_EQ(a.m_nShadowAlpha, b.m_nShadowAlpha);
    EXPECT_EQ(a.m_nShadowOffsetX, b.m_nShadowOffsetX);
    EXPECT_EQ(a.m_nShadowOffsetY, b.m_nShadowOffsetY);
    EXPECT_EQ(std::wstring(a.m_LogFont.lfFaceName), std::wstring(b.m_LogFont.lfFaceName));
    EXPECT_EQ(a.m_LogFont.lfHeight, b.m_LogFont.lfHeight);
    EXPECT_EQ(a.m_LogFont.lfWeight, b.m_LogFont.lfWeight);
    EXPECT_EQ(a.m_LogFont.lfItalic, b.m_LogFont.lfItalic);
    EXPECT_EQ(a.m_LogFont.lfUnderline, b.m_LogFont.lfUnderline);
}

// Every shape field a layer stores.
inline void ExpectSameShape(const ShapeSettings& a, const ShapeSettings& b)
{
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.lineStyle, b.lineStyle);
    EXPECT_EQ(a.lineOption, b.lineOption);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.outlineWidth, b.outlineWidth);
    EXPECT_EQ(a.cornerRadius, b.cornerRadius);
    EXPECT_EQ(a.reserved1, b.reserved1);
    EXPECT_EQ(a.reserved2, b.reserved2);
    EXPECT_EQ(a.fillAlpha, b.fillAlpha);
    EXPECT_EQ(a.fillOn, b.fillOn);
    EXPECT_EQ(a.outlineColour, b.outlineColour);
    EXPECT_EQ(a.fillColour, b.fillColour);
    EXPECT_EQ(a.secondColour, b.secondColour);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_FLOAT_EQ(a.points[i].x, b.points[i].x);
        EXPECT_FLOAT_EQ(a.points[i].y, b.points[i].y);
    }
}

// What a comparison leaves out: the serial of a layer read from a file is the reader's.
struct SameLayerScope {
    bool serial = true;
    bool alphaPlanes = true;
};

inline bool SameQuad(RGBQUAD a, RGBQUAD b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue && a.rgbReserved == b.rgbReserved;
}

inline void ExpectSameLayer(const CLayerInfo& a, const CLayerInfo& e, const std::string& where,
                            SameLayerScope scope = SameLayerScope())
{
    SCOPED_TRACE(where);
    EXPECT_EQ(a.id, e.id);
    if (scope.serial)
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
    EXPECT_EQ(a.saturationSpace, e.saturationSpace);
    ExpectSameWordArt(a.wordArt, e.wordArt);
    ExpectSameShape(a.shape, e.shape);
    EXPECT_TRUE(SameLayerPicture(a.displayed, e.displayed, scope.alphaPlanes)) << "displayed";
    EXPECT_TRUE(SameLayerPicture(a.source, e.source, scope.alphaPlanes)) << "source";
}

} // namespace layertest
