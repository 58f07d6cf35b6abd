// CxImage: life of the container, facts, palette and pixel access, bit depth, histogram.
#include "CxImage.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "ImageLimits.h"
#include "RowScheduler.h"

using namespace zvimage;

// Releases with std::free, so only memory obtained from the malloc family may be handed to a
// holder that uses this deleter.
void CxFreeDeleter::operator()(void* p) const noexcept
{
    std::free(p);
}

CxImage::CxImage() = default;

CxImage::CxImage(const CxImage& src)
{
    *this = src;
}

CxImage& CxImage::operator=(const CxImage& src)
{
    if (this != &src) {
        // An empty source empties the target, so that no stale picture survives an assignment.
        if (!Copy(src))
            Destroy();
        // The source's settings are taken even when its picture is empty and the Copy above
        // failed.
        m_info = src.m_info;
        // Copy leaves frames out, so the frame list is copied here as a separate step.
        CopyFrames(src);
    }
    return *this;
}

CxImage::CxImage(CxImage&& src) noexcept
{
    *this = std::move(src);
}

CxImage& CxImage::operator=(CxImage&& src) noexcept
{
    if (this != &src) {
        // Passing true moves the frame list as well.
        Transfer(src, true);
        // The settings that Transfer leaves behind (type, resolution, quality) go too.
        src.m_info = Info{};
    }
    return *this;
}

CxImage::~CxImage() = default;

bool CxImage::Create(DWORD width, DWORD height, DWORD bpp, DWORD imageType)
{
    // Destroy leaves the type and resolutions in m_info, so the SetXDPI and SetYDPI calls below
    // carry the old resolution into the new header.
    Destroy();
    if (!SizeAllowed(width, height))
        return false;
    // Only two depths exist: any bpp up to 8 gives an 8-bit picture, and anything larger gives 24.
    // For example, 1 becomes 8 and 32 becomes 24.
    const WORD bits = bpp <= 8 ? 8 : 24;
    const uint64_t stride = DibStride(width, bits);
    const uint64_t paletteBytes = bits == 8 ? 256 * sizeof(RGBQUAD) : 0;
    // The layout is one block holding the header, then 256 palette entries of 4 bytes (1024 bytes)
    // for 8 bits only, then height rows of stride bytes; GetDIBSize computes the same sum.
    const uint64_t total = sizeof(BITMAPINFOHEADER) + paletteBytes + stride * height;
    CxBuffer dib(static_cast<BYTE*>(CheckedCalloc(total)));
    if (!dib)
        return false;
    auto* head = reinterpret_cast<BITMAPINFOHEADER*>(dib.get());
    head->biSize = sizeof(BITMAPINFOHEADER);
    head->biWidth = static_cast<LONG>(width);
    // Under the Windows DIB rules, a positive biHeight marks the rows as stored bottom-up.
    head->biHeight = static_cast<LONG>(height);
    head->biPlanes = 1;
    head->biBitCount = bits;
    head->biCompression = BI_RGB;
    head->biSizeImage = static_cast<DWORD>(stride * height);
    head->biClrUsed = bits == 8 ? 256 : 0;
    m_dib = std::move(dib);
    // m_bits points into m_dib and is only valid while that buffer lives; every method that moves
    // m_dib also moves or clears m_bits.
    m_bits = m_dib.get() + sizeof(BITMAPINFOHEADER) + paletteBytes;
    m_width = width;
    m_height = height;
    m_stride = static_cast<DWORD>(stride);
    m_bpp = bits;
    m_info.type = imageType;
    SetXDPI(m_info.xdpi);
    SetYDPI(m_info.ydpi);
    if (bits == 8)
        SetGrayPalette();
    // A picture this large will likely see an effect or a resample; the workers wake meanwhile.
    PrepareRows(uint64_t(width) * height);
    return true;
}

bool CxImage::Destroy()
{
    // Only the planes and the per-picture facts are reset; the type, resolutions and quality stay
    // in m_info.
    m_dib.reset();
    m_bits = nullptr;
    m_alpha.reset();
    m_selection.reset();
    m_frames.clear();
    m_width = m_height = m_stride = 0;
    m_bpp = 0;
    m_info.transIndex = -1;
    m_info.selectionBox = RECT{0, 0, 0, 0};
    m_info.numFrames = 0;
    m_info.frameDelay = 0;
    m_info.originalWidth = m_info.originalHeight = 0;
    m_exif = CX_IMAGE_EXIFINFO{};
    m_exifBlock.clear();
    m_fileName.clear();
    return true;
}

void CxImage::Clear(BYTE value)
{
    // Padding bytes at each row end are set too. At 8 bits the value is a palette index for every
    // pixel; at 24 bits it gives a grey of that level.
    if (m_bits)
        std::memset(m_bits, value, static_cast<size_t>(m_stride) * m_height);
}

bool CxImage::Copy(const CxImage& src, bool copyPixels, bool copySelection, bool copyAlpha)
{
    // Copying onto itself changes nothing and only reports whether there is a picture.
    if (&src == this)
        return IsValid();
    if (!src.IsValid()) {
        Destroy();
        return false;
    }
    const Info keep = src.m_info;
    // A picture of the same size and depth keeps its buffer, which the copy below overwrites
    // whole: a fresh one would be zeroed and faulted in page by page first.
    const bool sameBuffer = copyPixels && m_dib && m_width == src.m_width && m_height == src.m_height &&
                            m_bpp == src.m_bpp && m_bits - m_dib.get() == src.m_bits - src.m_dib.get();
    if (sameBuffer) {
        // The alpha and selection planes have the size of the source's too: kept where the
        // source has them, overwritten below.
        if (!(copyAlpha && src.m_alpha))
            m_alpha.reset();
        if (!(copySelection && src.m_selection))
            m_selection.reset();
        m_frames.clear();
    } else if (!Create(src.m_width, src.m_height, src.m_bpp, src.m_info.type)) {
        return false;
    }
    if (copyPixels)
        CopyBytes(m_dib.get(), src.m_dib.get(), src.GetDIBSize());
    else if (m_bpp == 8)
        std::memcpy(GetPalette(), src.GetPalette(), GetPaletteSize());
    // The source's settings overwrite those that Create derived from the type and the old
    // resolution.
    m_info = keep;
    m_escape = 0;
    m_info.selectionBox = RECT{0, 0, 0, 0};
    // The alpha and selection planes hold one byte per pixel with no row padding.
    const size_t plane = static_cast<size_t>(m_width) * m_height;
    // A plane that cannot be had fails the copy: no picture without the alpha it should have.
    if (copyAlpha && src.m_alpha) {
        if (!m_alpha)
            m_alpha.reset(static_cast<BYTE*>(std::malloc(plane)));
        if (!m_alpha) {
            Destroy();
            return false;
        }
        CopyBytes(m_alpha.get(), src.m_alpha.get(), plane);
    }
    if (copySelection && src.m_selection) {
        if (!m_selection)
            m_selection.reset(static_cast<BYTE*>(std::malloc(plane)));
        if (!m_selection) {
            Destroy();
            return false;
        }
        CopyBytes(m_selection.get(), src.m_selection.get(), plane);
        // The selection box is only taken along with its plane; without the plane it stays empty,
        // as set above.
        m_info.selectionBox = src.m_info.selectionBox;
    }
    m_exif = src.m_exif;
    m_exifBlock = src.m_exifBlock;
    m_fileName = src.m_fileName;
    return true;
}

void CxImage::CopyFrames(const CxImage& src)
{
    m_frames.clear();
    for (const auto& frame : src.m_frames) {
        auto copy = std::make_unique<CxImage>();
        // Copying stops at the first frame that fails; frames copied before it are kept.
        if (!copy->Copy(*frame))
            break;
        // Restores the frame's full settings, including a selection box that Copy cleared because
        // no selection plane came with it.
        copy->m_info = frame->m_info;
        m_frames.push_back(std::move(copy));
    }
}

bool CxImage::Transfer(CxImage& from, bool transferFrames)
{
    if (&from == this)
        return IsValid();
    // Nothing of this picture survives, not even its type or resolution: everything is replaced by
    // the source's.
    Destroy();
    m_dib = std::move(from.m_dib);
    m_bits = from.m_bits;
    m_alpha = std::move(from.m_alpha);
    m_selection = std::move(from.m_selection);
    m_width = from.m_width;
    m_height = from.m_height;
    m_stride = from.m_stride;
    m_bpp = from.m_bpp;
    m_info = from.m_info;
    m_exif = from.m_exif;
    m_exifBlock = std::move(from.m_exifBlock);
    m_fileName = std::move(from.m_fileName);
    if (transferFrames)
        m_frames = std::move(from.m_frames);
    from.m_bits = nullptr;
    // The source ends with no planes and no frames when they were moved; its m_info is kept, which
    // the move assignment then resets.
    from.Destroy();
    return IsValid();
}

void CxImage::TakePixels(CxImage& made)
{
    // Keeps this picture's settings and file facts; takes the planes of the new one and its
    // transparent colour, which a change of depth may have moved.
    m_dib = std::move(made.m_dib);
    m_bits = made.m_bits;
    m_alpha = std::move(made.m_alpha);
    m_selection = std::move(made.m_selection);
    m_width = made.m_width;
    m_height = made.m_height;
    m_stride = made.m_stride;
    m_bpp = made.m_bpp;
    m_info.selectionBox = made.m_info.selectionBox;
    m_info.transIndex = made.m_info.transIndex;
    m_info.transColor = made.m_info.transColor;
    made.m_bits = nullptr;
    made.Destroy();
    // Writes this picture's resolution into the header of the buffer just taken, which carries the
    // made picture's values.
    SetXDPI(m_info.xdpi);
    SetYDPI(m_info.ydpi);
}

DWORD CxImage::GetDIBSize() const
{
    if (!m_dib)
        return 0;
    // This sum must match the block that Create allocated, because Copy copies exactly this many
    // bytes from one buffer to the other.
    return static_cast<DWORD>(sizeof(BITMAPINFOHEADER) + GetPaletteSize() + static_cast<size_t>(m_stride) * m_height);
}

void CxImage::SetXDPI(long dpi)
{
    // Zero or negative falls back to 96 dpi.
    if (dpi <= 0)
        dpi = 96;
    m_info.xdpi = dpi;
    if (m_dib)
        reinterpret_cast<BITMAPINFOHEADER*>(m_dib.get())->biXPelsPerMeter = static_cast<LONG>(dpi * 10000.0 / 254.0 + 0.5);
}

void CxImage::SetYDPI(long dpi)
{
    if (dpi <= 0)
        dpi = 96;
    m_info.ydpi = dpi;
    if (m_dib)
        reinterpret_cast<BITMAPINFOHEADER*>(m_dib.get())->biYPelsPerMeter = static_cast<LONG>(dpi * 10000.0 / 254.0 + 0.5);
}

bool CxImage::IsInside(long x, long y) const
{
    return x >= 0 && y >= 0 && x < static_cast<long>(m_width) && y < static_cast<long>(m_height);
}

bool CxImage::IsGrayScale() const
{
    // A 24-bit picture always counts as colour here, even if every pixel is grey; only a palette
    // made entirely of greys qualifies.
    if (m_bpp != 8)
        return false;
    const RGBQUAD* pal = GetPalette();
    for (int i = 0; i < 256; ++i)
        if (pal[i].rgbRed != pal[i].rgbGreen || pal[i].rgbGreen != pal[i].rgbBlue)
            return false;
    return true;
}

void CxImage::SetJpegQuality(BYTE quality)
{
    m_info.jpegQuality = std::clamp<BYTE>(quality, 1, 100);
}

void CxImage::SetTransIndex(long index)
{
    // Any negative value switches transparency off as -1. At 8 bits the index is capped to the
    // palette, so 300 becomes 255; at 24 bits any non-negative value becomes 0, which only marks
    // that transColor applies.
    m_info.transIndex = index < 0 ? -1 : (m_bpp == 8 ? std::min(index, 255L) : 0);
}

RGBQUAD CxImage::GetTransColor() const
{
    // At 8 bits the colour comes from the palette entry, so it follows later palette changes;
    // otherwise the stored colour is returned.
    if (m_bpp == 8 && m_info.transIndex >= 0)
        return GetPaletteColor(static_cast<BYTE>(m_info.transIndex));
    return m_info.transColor;
}

void CxImage::SetTransColor(RGBQUAD colour)
{
    colour.rgbReserved = 0;
    m_info.transColor = colour;
}

RGBQUAD CxImage::RGBtoRGBQUAD(COLORREF colour)
{
    RGBQUAD q;
    // COLORREF keeps red in its low byte, while RGBQUAD is laid out blue, green, red, reserved, so
    // the channels are moved one by one.
    q.rgbRed = GetRValue(colour);
    q.rgbGreen = GetGValue(colour);
    q.rgbBlue = GetBValue(colour);
    q.rgbReserved = 0;
    return q;
}

COLORREF CxImage::RGBQUADtoRGB(RGBQUAD colour)
{
    return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

BYTE* CxImage::GetBits(DWORD row)
{
    if (!m_bits || row >= m_height)
        return nullptr;
    return Row(static_cast<long>(row));
}

const BYTE* CxImage::GetBits(DWORD row) const
{
    if (!m_bits || row >= m_height)
        return nullptr;
    return Row(static_cast<long>(row));
}

RGBQUAD* CxImage::GetPalette() const
{
    // A 24-bit picture has no palette, so every palette method below does nothing or returns black
    // for it.
    if (!m_dib || m_bpp != 8)
        return nullptr;
    return reinterpret_cast<RGBQUAD*>(m_dib.get() + sizeof(BITMAPINFOHEADER));
}

RGBQUAD CxImage::GetPaletteColor(BYTE index) const
{
    const RGBQUAD* pal = GetPalette();
    return pal ? pal[index] : RGBQUAD{0, 0, 0, 0};
}

void CxImage::SetPaletteColor(BYTE index, BYTE r, BYTE g, BYTE b, BYTE alpha)
{
    if (RGBQUAD* pal = GetPalette())
        pal[index] = RGBQUAD{b, g, r, alpha};
}

void CxImage::SetPaletteColor(BYTE index, RGBQUAD colour)
{
    if (RGBQUAD* pal = GetPalette())
        pal[index] = colour;
}

void CxImage::SetPalette(const RGBQUAD* colours, DWORD count)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !colours)
        return;
    count = std::min<DWORD>(count, 256);
    std::memcpy(pal, colours, count * sizeof(RGBQUAD));
    // Entries beyond count are zeroed, so a short table leaves black entries in the rest of the
    // palette; a count of 0 clears the whole palette.
    std::memset(pal + count, 0, (256 - count) * sizeof(RGBQUAD));
}

void CxImage::SetGrayPalette()
{
    if (RGBQUAD* pal = GetPalette())
        for (int i = 0; i < 256; ++i)
            pal[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
}

BYTE CxImage::GetNearestIndex(RGBQUAD c) const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal)
        return 0;
    // Uses squared distance in RGB. The strict comparison keeps the lowest index on a tie, and an
    // exact match ends the search early.
    long best = LONG_MAX;
    BYTE index = 0;
    for (int i = 0; i < 256; ++i) {
        const long db = long(pal[i].rgbBlue) - c.rgbBlue;
        const long dg = long(pal[i].rgbGreen) - c.rgbGreen;
        const long dr = long(pal[i].rgbRed) - c.rgbRed;
        const long d = db * db + dg * dg + dr * dr;
        if (d < best) {
            best = d;
            index = static_cast<BYTE>(i);
            if (d == 0)
                break;
        }
    }
    return index;
}

BYTE CxImage::GetPixelIndex(long x, long y) const
{
    if (m_bpp != 8 || !IsInside(x, y))
        return 0;
    return Row(y)[x];
}

void CxImage::SetPixelIndex(long x, long y, BYTE index)
{
    if (m_bpp == 8 && IsInside(x, y))
        Row(y)[x] = index;
}

RGBQUAD CxImage::GetPixelColor(long x, long y, bool getAlpha) const
{
    RGBQUAD c = {0, 0, 0, 0};
    if (!IsValid())
        return c;
    // Coordinates outside the picture are clamped to the nearest edge pixel instead of refused; x
    // = -5 reads column 0.
    x = std::clamp<long>(x, 0, m_width - 1);
    y = std::clamp<long>(y, 0, m_height - 1);
    if (m_bpp == 8) {
        c = GetPaletteColor(Row(y)[x]);
    } else {
        const BYTE* p = Row(y) + x * 3;
        c.rgbBlue = p[0];
        c.rgbGreen = p[1];
        c.rgbRed = p[2];
    }
    c.rgbReserved = 0;
    if (getAlpha)
        c.rgbReserved = m_alpha ? m_alpha.get()[static_cast<size_t>(y) * m_width + x] : 255;
    return c;
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD c, bool setAlpha)
{
    if (!IsInside(x, y))
        return;
    if (m_bpp == 8) {
        // At 8 bits the colour is mapped to its nearest palette entry, so the pixel reads back
        // that entry and not c.
        Row(y)[x] = GetNearestIndex(c);
    } else {
        BYTE* p = Row(y) + x * 3;
        p[0] = c.rgbBlue;
        p[1] = c.rgbGreen;
        p[2] = c.rgbRed;
    }
    if (setAlpha && m_alpha)
        m_alpha.get()[static_cast<size_t>(y) * m_width + x] = c.rgbReserved;
}

bool CxImage::SetRectColor(RECT rect, RGBQUAD colour, bool keepAlpha)
{
    if (!IsValid())
        return false;
    // The corners may come in either order; the rectangle is clipped to the picture, with right
    // and bottom exclusive.
    const long left = std::max<long>(0, std::min(rect.left, rect.right));
    const long right = std::min<long>(m_width, std::max(rect.left, rect.right));
    const long top = std::max<long>(0, std::min(rect.top, rect.bottom));
    const long bottom = std::min<long>(m_height, std::max(rect.top, rect.bottom));
    if (left >= right || top >= bottom)
        return false;
    const BYTE index = m_bpp == 8 ? GetNearestIndex(colour) : 0;
    // A grey colour has three equal bytes, so a 24-bit row can be filled with a single memset.
    const bool grey = colour.rgbBlue == colour.rgbGreen && colour.rgbGreen == colour.rgbRed;
    const BYTE* first = nullptr;   // the first row filled, copied into the others
    for (long row = top; row < bottom; ++row) {
        // Rectangle rows count from the top and are turned into the index Row takes: with a height
        // of 100, row 0 becomes y = 99.
        const long y = static_cast<long>(m_height) - 1 - row;
        BYTE* p = Row(y);
        if (m_bpp == 8) {
            std::memset(p + left, index, right - left);
        } else if (grey) {
            std::memset(p + left * 3, colour.rgbRed, size_t(right - left) * 3);
        } else if (first) {
            // Every colour row after the first copies the first filled span instead of writing
            // pixel by pixel.
            std::memcpy(p + left * 3, first, size_t(right - left) * 3);
        } else {
            for (long x = left; x < right; ++x) {
                p[x * 3] = colour.rgbBlue;
                p[x * 3 + 1] = colour.rgbGreen;
                p[x * 3 + 2] = colour.rgbRed;
            }
            first = p + left * 3;
        }
        if (!keepAlpha && m_alpha)
            std::memset(AlphaGetPointer(left, y), colour.rgbReserved, right - left);
    }
    return true;
}

bool CxImage::IncreaseBpp(DWORD bits)
{
    if (!IsValid())
        return false;
    // Asking for a depth no greater than the current one is treated as success and changes
    // nothing.
    if (bits <= m_bpp)
        return true;
    CxImage made;
    if (!made.Create(m_width, m_height, 24, m_info.type))
        return false;
    const RGBQUAD* pal = GetPalette();
    for (DWORD y = 0; y < m_height; ++y) {
        const BYTE* s = Row(y);
        BYTE* d = made.Row(y);
        for (DWORD x = 0; x < m_width; ++x, d += 3) {
            // Each 8-bit index is expanded through the palette into a blue, green, red triple.
            const RGBQUAD& c = pal[s[x]];
            d[0] = c.rgbBlue;
            d[1] = c.rgbGreen;
            d[2] = c.rgbRed;
        }
    }
    // The transparent index becomes the transparent colour of the 24-bit picture.
    const long trans = m_info.transIndex;
    const RGBQUAD transColour = trans >= 0 ? pal[trans] : m_info.transColor;
    made.m_alpha = std::move(m_alpha);
    made.m_selection = std::move(m_selection);
    made.m_info.selectionBox = m_info.selectionBox;
    TakePixels(made);
    // 0 is the marker SetTransIndex uses for a 24-bit picture whose transColor is in force.
    m_info.transIndex = trans >= 0 ? 0 : -1;
    m_info.transColor = transColour;
    m_info.transColor.rgbReserved = 0;
    return true;
}

namespace {

// The fixed palette for a reduction without a table: 6 x 7 x 6 levels of red, green and blue
// (green gets more, the eye tells its steps apart best) and four greys.
void FixedPalette(RGBQUAD* pal)
{
    int n = 0;
    // 6 × 7 × 6 = 252 colours plus the four greys fill all 256 entries. Red and blue step by 51 (0
    // to 255), green by 255 / 6 (0, 42, 85, 127, 170, 212, 255).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                pal[n++] = RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 255 / 6), static_cast<BYTE>(r * 51), 0};
    for (BYTE grey : {BYTE(32), BYTE(96), BYTE(160), BYTE(224)})
        pal[n++] = RGBQUAD{grey, grey, grey, 0};
}

// Nearest entries by 5-bit colour: a table of 32768 answers instead of a search a pixel. Its
// making costs as much as reducing a 600 x 400 picture, and the frames of an animation are
// reduced one after another with one palette: the thread keeps the last table it made.
const BYTE* NearestTable(const RGBQUAD* pal, DWORD used)
{
    thread_local RGBQUAD madeFor[256] = {};
    thread_local DWORD madeUsed = 0; // 0: no table yet
    thread_local BYTE nearest[32768];
    // The cache is reused only when the count and the used entries match exactly. The returned
    // pointer stays valid until the same thread asks for a table for another palette.
    if (madeUsed == used && std::memcmp(madeFor, pal, used * sizeof(RGBQUAD)) == 0)
        return nearest;
    std::memset(nearest, 0, sizeof nearest);
    for (int key = 0; key < 32768; ++key) {
        // The key holds red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; each 5-bit level
        // is spread back over 0 to 255, so level 25 gives 205.
        const int r = ((key >> 10) & 31) * 255 / 31, g = ((key >> 5) & 31) * 255 / 31, b = (key & 31) * 255 / 31;
        long best = LONG_MAX;
        for (DWORD i = 0; i < used; ++i) {
            const long dr = r - pal[i].rgbRed, dg = g - pal[i].rgbGreen, db = b - pal[i].rgbBlue;
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index among equally near entries, as
            // GetNearestIndex does.
            if (d < best) {
                best = d;
                nearest[key] = static_cast<BYTE>(i);
            }
        }
    }
    std::memcpy(madeFor, pal, used * sizeof(RGBQUAD));
    madeUsed = used;
    return nearest;
}

} // namespace

bool CxImage::DecreaseBpp(DWORD bits, bool errorDiffusion, const RGBQUAD* palette, DWORD colours)
{
    // Whatever bits value is accepted, the result is an 8-bit picture, because that is the only
    // depth below 24 that Create makes.
    if (!IsValid() || bits > 8)
        return false;
    // An 8-bit picture with no new palette is left as it is; with a palette, it is first expanded
    // to 24 bits so the loop below can read colour triples.
    if (m_bpp == 8 && !palette)
        return true;
    if (m_bpp == 8 && !IncreaseBpp(24))
        return false;
    CxImage made;
    if (!made.Create(m_width, m_height, 8, m_info.type))
        return false;
    RGBQUAD pal[256] = {};
    if (palette && colours > 0)
        std::memcpy(pal, palette, std::min<DWORD>(colours, 256) * sizeof(RGBQUAD));
    else
        FixedPalette(pal);
    made.SetPalette(pal, 256);
    // Only the entries supplied take part in the nearest search; the zeroed rest of pal is never
    // chosen.
    const DWORD used = palette && colours > 0 ? std::min<DWORD>(colours, 256) : 256;
    const BYTE* nearest = NearestTable(pal, used);
    auto lookup = [&](int r, int g, int b) {
        // Keeps the top five bits of each channel: r 200, g 100, b 50 become 25, 12 and 6, giving
        // key 25 × 1024 + 12 × 32 + 6 = 25990.
        return nearest[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)];
    };
    // Two error rows of width + 2 columns with three channels each. The extra column at each end
    // lets the spread to x - 1 and x + 1 go without bounds checks.
    std::vector<int> err(errorDiffusion ? (m_width + 2) * 3 * 2 : 0);
    for (long row = m_height - 1; row >= 0; --row) {
        const BYTE* s = Row(row);
        BYTE* d = made.Row(row);
        // The rows alternate between the two halves by their order of processing, so next becomes
        // cur on the following row; it is zeroed before it collects new error.
        int* cur = errorDiffusion ? &err[((m_height - 1 - row) & 1) * (m_width + 2) * 3] : nullptr;
        int* next = errorDiffusion ? &err[(((m_height - 1 - row) & 1) ^ 1) * (m_width + 2) * 3] : nullptr;
        if (next)
            std::fill(next, next + (m_width + 2) * 3, 0);
        for (DWORD x = 0; x < m_width; ++x) {
            int b = s[x * 3], g = s[x * 3 + 1], r = s[x * 3 + 2];
            if (cur) {
                // Errors are stored multiplied by 16 and divided here, so an error of 16 passed on
                // with weight 7 adds 7 to the pixel on the right.
                b = std::clamp(b + cur[(x + 1) * 3] / 16, 0, 255);
                g = std::clamp(g + cur[(x + 1) * 3 + 1] / 16, 0, 255);
                r = std::clamp(r + cur[(x + 1) * 3 + 2] / 16, 0, 255);
            }
            const BYTE index = lookup(r, g, b);
            d[x] = index;
            if (cur) {
                const int e[3] = {b - pal[index].rgbBlue, g - pal[index].rgbGreen, r - pal[index].rgbRed};
                for (int c = 0; c < 3; ++c) {
                    // The weights 7, 3, 5 and 1 out of 16 go to the right pixel, then below-left,
                    // below and below-right: Floyd–Steinberg diffusion, where pixel x sits in
                    // column x + 1.
                    cur[(x + 2) * 3 + c] += e[c] * 7;
                    next[x * 3 + c] += e[c] * 3;
                    next[(x + 1) * 3 + c] += e[c] * 5;
                    next[(x + 2) * 3 + c] += e[c];
                }
            }
        }
    }
    // A transparent colour becomes the index of its nearest entry in the new palette, so
    // transparency survives the reduction.
    const long trans = m_info.transIndex >= 0 ? made.GetNearestIndex(m_info.transColor) : -1;
    made.m_alpha = std::move(m_alpha);
    made.m_selection = std::move(m_selection);
    made.m_info.selectionBox = m_info.selectionBox;
    TakePixels(made);
    m_info.transIndex = trans;
    return true;
}

long CxImage::Histogram(long* red, long* green, long* blue, long* gray, long) const
{
    if (!IsValid())
        return 0;
    long r[256] = {}, g[256] = {}, b[256] = {}, k[256] = {};
    for (DWORD y = 0; y < m_height; ++y) {
        const BYTE* p = Row(y);
        for (DWORD x = 0; x < m_width; ++x) {
            RGBQUAD c;
            if (m_bpp == 8) {
                c = GetPalette()[p[x]];
            } else {
                c.rgbBlue = p[x * 3];
                c.rgbGreen = p[x * 3 + 1];
                c.rgbRed = p[x * 3 + 2];
            }
            ++r[c.rgbRed];
            ++g[c.rgbGreen];
            ++b[c.rgbBlue];
            // The grey level weighs red, green and blue by 299, 587 and 114 thousandths, with 500
            // added for rounding; white gives (255000 + 500) / 1000 = 255, which stays in range.
            ++k[(c.rgbRed * 299 + c.rgbGreen * 587 + c.rgbBlue * 114 + 500) / 1000];
        }
    }
    long largest = 0;
    // Only the arrays actually requested are filled; the result is the largest count among them,
    // or 0 when none was asked for.
    for (auto [out, counts] : {std::pair{red, r}, std::pair{green, g}, std::pair{blue, b}, std::pair{gray, k}}) {
        if (!out)
            continue;
        std::memcpy(out, counts, sizeof(r));
        largest = std::max(largest, *std::max_element(counts, counts + 256));
    }
    return largest;
}

CxImage* CxImage::GetFrame(long frame) const
{
    // Frame 0 is this picture itself; frame n from 1 up is m_frames[n - 1], so valid numbers run
    // from 0 to the frame count.
    if (frame == 0)
        return IsValid() ? const_cast<CxImage*>(this) : nullptr;
    if (frame < 0 || static_cast<size_t>(frame) > m_frames.size())
        return nullptr;
    return m_frames[frame - 1].get();
}
