#include "ClipboardPicture.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "CxImage.h"
#include "ImageLimits.h"

namespace {

bool DecodePrivateBlock(CxImage& picture)
{
    if (!::IsClipboardFormatAvailable(PrivateImageClipboardFormat()))
        return false;
    HANDLE block = ::GetClipboardData(PrivateImageClipboardFormat());
    const SIZE_T size = block ? ::GlobalSize(block) : 0;
    // A block larger than a DWORD can describe is no dump of ours.
    if (size == 0 || size > 0xFFFFFFFFu)
        return false;
    const BYTE* data = static_cast<const BYTE*>(::GlobalLock(block));
    if (!data)
        return false;
    const bool ok = picture.UnDump(data, DWORD(size)) != 0;
    ::GlobalUnlock(block);
    return ok;
}

bool DecodeDib(CxImage& picture)
{
    if (!::IsClipboardFormatAvailable(CF_DIB))
        return false;
    HANDLE block = ::GetClipboardData(CF_DIB);
    return block && picture.CreateFromHANDLE(block);
}

// Drawn on white into a 24-bit section, so that the screen's depth plays no part.
bool DrawMetafile(CxImage& picture)
{
    int width = 0, height = 0;
    if (!ClipboardMetafileSize(width, height) || width < 1 || height < 1 || !zvimage::SizeAllowed(uint64_t(width), uint64_t(height)))
        return false;
    HENHMETAFILE metafile = static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP section = dc ? ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool ok = false;
    if (section && bits) {
        HGDIOBJ old = ::SelectObject(dc, section);
        const RECT all = {0, 0, width, height};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ok = metafile && ::PlayEnhMetaFile(dc, metafile, &all);
        ::SelectObject(dc, old);
        ok = ok && picture.CreateFromHBITMAP(section);
    }
    if (section)
        ::DeleteObject(section);
    if (dc)
        ::DeleteDC(dc);
    return ok;
}

// A moveable, zeroed block of the picture's dump; null when it cannot be made.
HGLOBAL DumpBlock(const CxImage& picture)
{
    const DWORD size = picture.DumpSize();
    if (size == 0)
        return nullptr;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* data = block ? static_cast<BYTE*>(::GlobalLock(block)) : nullptr;
    if (!data) {
        if (block)
            ::GlobalFree(block);
        return nullptr;
    }
    const bool ok = picture.Dump(data) == size;
    ::GlobalUnlock(block);
    if (!ok) {
        ::GlobalFree(block);
        return nullptr;
    }
    return block;
}

// The clipboard owns the block once it is set; otherwise it is ours to free.
bool SetBlock(UINT format, HANDLE block)
{
    if (block && ::SetClipboardData(format, block))
        return true;
    if (block)
        ::GlobalFree(block);
    return false;
}

} // namespace

UINT PrivateImageClipboardFormat()
{
    static const UINT format = ::RegisterClipboardFormatW(L"RCF_ZVIMAGE");
    return format;
}

bool IsClipboardPictureAvailable()
{
    return ::IsClipboardFormatAvailable(PrivateImageClipboardFormat()) || ::IsClipboardFormatAvailable(CF_DIB) ||
           ::IsClipboardFormatAvailable(CF_ENHMETAFILE);
}

bool ClipboardMetafileSize(int& width, int& height)
{
    if (!::IsClipboardFormatAvailable(CF_ENHMETAFILE))
        return false;
    HENHMETAFILE metafile = static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE));
    BYTE header[sizeof(ENHMETAHEADER)] = {};
    const UINT read = metafile ? ::GetEnhMetaFileHeader(metafile, sizeof header, reinterpret_cast<ENHMETAHEADER*>(header)) : 0;
    return MetafileHeaderSize(header, read, width, height);
}

ClipboardWrite WriteClipboardPicture(HWND owner, const CxImage& picture, bool withPrivateBlock)
{
    ClipboardWrite result;
    HANDLE dib = picture.CopyToHandle();
    HGLOBAL dump = withPrivateBlock ? DumpBlock(picture) : nullptr;
    ClipboardLock clipboard(owner);
    if (!clipboard.IsOpen()) {
        if (dib)
            ::GlobalFree(dib);
        if (dump)
            ::GlobalFree(dump);
        return result;
    }
    result.opened = true;
    ::EmptyClipboard();
    if (!SetBlock(CF_DIB, dib))
        ++result.failedSets;
    if (withPrivateBlock && !SetBlock(PrivateImageClipboardFormat(), dump))
        ++result.failedSets;
    return result;
}

bool ReadClipboardPicture(HWND window, CxImage& picture)
{
    ClipboardLock clipboard(window);
    if (!clipboard.IsOpen())
        return false;
    CxImage read;
    if (!DecodePrivateBlock(read) && !DecodeDib(read) && !DrawMetafile(read))
        return false;
    return picture.Transfer(read);
}

bool MetafileHeaderSize(const BYTE* header, size_t size, int& width, int& height)
{
    ENHMETAHEADER h;
    // The fixed part: up to and including szlMillimeters, 88 bytes; the rest is optional.
    const size_t fixedPart = offsetof(ENHMETAHEADER, cbPixelFormat);
    if (!header || size < fixedPart)
        return false;
    std::memset(&h, 0, sizeof h);
    std::memcpy(&h, header, size < sizeof h ? size : sizeof h);
    if (h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE)
        return false;
    // The frame is in hundredths of a millimetre, inclusive at both ends; the reference device's
    // pixels per millimetre turn it into the pixels it was drawn at (96 dpi without them).
    const auto pixels = [](LONG low, LONG high, LONG devicePixels, LONG deviceMillimetres) {
        // A frame of no extent (or turned inside out) has no size to draw at.
        if (high <= low)
            return 0;
        const double perMillimetre =
            devicePixels > 0 && deviceMillimetres > 0 ? double(devicePixels) / deviceMillimetres : 96.0 / 25.4;
        const double across = (double(high) - low) / 100.0 * perMillimetre + 1.0;
        return across >= 1.0 && across < double(INT32_MAX) ? int(std::lround(across)) : 0;
    };
    width = pixels(h.rclFrame.left, h.rclFrame.right, h.szlDevice.cx, h.szlMillimeters.cx);
    height = pixels(h.rclFrame.top, h.rclFrame.bottom, h.szlDevice.cy, h.szlMillimeters.cy);
    return true;
}
