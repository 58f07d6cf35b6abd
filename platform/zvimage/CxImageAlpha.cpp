// CxImage: the alpha plane.
#include "CxImage.h"
#include <algorithm>
#include <cstring>

// Keeps the optional alpha plane: one byte a pixel in bottom-up rows of exactly m_width bytes, so
// pixel x, y sits at y * m_width + x. AlphaCreate builds on AlphaAllocate and fills the new plane
// with 255. Neither replaces a plane that already exists, so AlphaCreate keeps the values of an
// existing plane. Per-pixel reads and writes do nothing outside the picture or without a plane,
// and return 0 or null there. AlphaStrip blends the colour onto the transparent colour and then
// drops the plane.
bool CxImage::AlphaCreate()
{
    if (m_alpha)
        return true;
    if (!AlphaAllocate())
        return false;
    std::memset(m_alpha.get(), 255, static_cast<size_t>(m_width) * m_height);
    return true;
}

bool CxImage::AlphaAllocate()
{
    if (!IsValid())
        return false;
    if (m_alpha)
        return true;
    m_alpha.reset(static_cast<BYTE*>(std::malloc(static_cast<size_t>(m_width) * m_height)));
    return m_alpha != nullptr;
}

void CxImage::AlphaDelete()
{
    m_alpha.reset();
}

void CxImage::AlphaSet(BYTE level)
{
    if (m_alpha)
        std::memset(m_alpha.get(), level, static_cast<size_t>(m_width) * m_height);
}

void CxImage::AlphaSet(long x, long y, BYTE level)
{
    if (m_alpha && IsInside(x, y))
        m_alpha.get()[static_cast<size_t>(y) * m_width + x] = level;
}

BYTE CxImage::AlphaGet(long x, long y) const
{
    if (!m_alpha || !IsInside(x, y))
        return 0;
    return m_alpha.get()[static_cast<size_t>(y) * m_width + x];
}

bool CxImage::AlphaSetMax(BYTE max)
{
    // A picture without a plane is opaque everywhere, so capping it gives a plane of max.
    if (!AlphaCreate())
        return false;
    BYTE* a = m_alpha.get();
    const size_t plane = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < plane; ++i)
        a[i] = std::min(a[i], max);
    return true;
}

bool CxImage::AlphaStrip()
{
    if (!IsValid())
        return false;
    if (!m_alpha)
        return true;
    // Blending needs three bytes a pixel, so a palette picture is widened first. Row(y) skips the
    // padding of each colour row, while the alpha pointer simply runs on, since its rows have no
    // gaps.
    if (m_bpp == 8 && !IncreaseBpp(24))
        return false;
    const RGBQUAD bg = m_info.transColor;
    const BYTE* a = m_alpha.get();
    for (DWORD y = 0; y < m_height; ++y) {
        BYTE* p = Row(y);
        for (DWORD x = 0; x < m_width; ++x, p += 3, ++a) {
            const unsigned alpha = *a, rest = 255 - alpha;
            // The blend is rounded: alpha 128 puts blue 200 over 255 as (25600 + 32385 + 127) /
            // 255 = 227.
            p[0] = static_cast<BYTE>((p[0] * alpha + bg.rgbBlue * rest + 127) / 255);
            p[1] = static_cast<BYTE>((p[1] * alpha + bg.rgbGreen * rest + 127) / 255);
            p[2] = static_cast<BYTE>((p[2] * alpha + bg.rgbRed * rest + 127) / 255);
        }
    }
    AlphaDelete();
    return true;
}

BYTE* CxImage::AlphaGetPointer(long x, long y) const
{
    if (!m_alpha || !IsInside(x, y))
        return nullptr;
    return m_alpha.get() + static_cast<size_t>(y) * m_width + x;
}
