// GIF through giflib. The first frame alone stays an 8-bit picture with its transparent
// index; any later frame, or all of them, are composed on the logical screen as the frames'
// disposal methods say and come out as 24-bit pictures with alpha.
#include "ImageCodecs.h"
#include <algorithm>
#include <cstring>
#include "CxMemFile.h"
#include "ImageLimits.h"
#include <gif_lib.h>

using namespace zvimage;

namespace {

// A file claiming more image descriptors than this is refused outright.
constexpr long kMaxFrames = 10000;
// The composed frames of one retrieval may take this much; a longer animation is refused
// rather than exhausting memory.
constexpr uint64_t kMaxFrameBytes = uint64_t(512) * 1024 * 1024;

struct MemoryReader {
    const BYTE* data;
    size_t size;
    size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    // A negative length is treated as 0, and a request is cut to the bytes left. Near the end this
    // returns fewer bytes than giflib asked for.
    const size_t n = std::min<size_t>(std::max(length, 0), r->size - r->pos);
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

int WriteToFile(GifFileType* gif, const GifByteType* data, int length)
{
    // Element size 1, so the count Write returns is passed back to giflib as the byte count.
    return static_cast<int>(static_cast<CxFile*>(gif->UserData)->Write(data, 1, length));
}

// Graphics control values from the latest extension; they apply to the next image and are reset
// after it. A transparent index of -1 means none.
struct FrameControl {
    int delay = 0;
    int transparent = -1;
    int disposal = 0;
};

// Whether the bytes left can code a frame of that many pixels. Each LZW code takes at least two
// bits (a code size of 1 plus one) and gives at most 4096 pixels (the longest string its table
// holds), so a frame that needs more codes than the rest of the file has cannot be whole. The
// decoder refuses it before it allocates the frame's picture: a small file that claims a huge
// frame would otherwise cost the whole picture's memory before its data ran out.
bool FrameFitsData(uint64_t width, uint64_t height, size_t bytesLeft)
{
    // For example, 100 bytes left allow 400 codes, at most 1,638,400 pixels, so a claimed
    // 2000x2000 frame (4,000,000) is refused.
    const uint64_t codes = uint64_t(bytesLeft) * 8 / 2;
    return width * height <= codes * 4096;
}

// Rows of an interlaced frame arrive in four passes.
int InterlacedRow(int index, int height)
{
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // Counts the rows in this pass and moves the index past them. For height 10 the passes
        // hold rows 0,8 / 4 / 2,6 / 1,3,5,7,9, so index 3 maps to row 2.
        const int rows = height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (index < rows)
            return start[pass] + index * step[pass];
        index -= rows;
    }
    // Reached only when the index is at or beyond height.
    return 0;
}

// The logical screen of an animation: colours and coverage, rows from the top.
struct Canvas {
    long width = 0, height = 0;
    std::vector<BYTE> bgr;
    std::vector<BYTE> alpha;

    bool Init(long w, long h)
    {
        width = w;
        height = h;
        // Everything starts black with alpha 0, so areas no frame covers stay transparent.
        bgr.assign(static_cast<size_t>(w) * h * 3, 0);
        alpha.assign(static_cast<size_t>(w) * h, 0);
        return true;
    }

    // Clears the half-open rectangle [l,r) by [t,b); the caller clamps it to the screen first.
    void Clear(long l, long t, long r, long b)
    {
        for (long y = t; y < b; ++y) {
            std::memset(&bgr[(static_cast<size_t>(y) * width + l) * 3], 0, (r - l) * 3);
            std::memset(&alpha[static_cast<size_t>(y) * width + l], 0, r - l);
        }
    }

    bool Snapshot(CxImage& out, const FrameControl& control) const
    {
        if (!out.Create(width, height, 24, CXIMAGE_FORMAT_GIF) || !out.AlphaCreate())
            return false;
        for (long y = 0; y < height; ++y) {
            // The canvas keeps rows from the top, while the picture is addressed bottom-up, so row
            // y goes to height-1-y.
            std::memcpy(out.GetBits(height - 1 - y), &bgr[static_cast<size_t>(y) * width * 3], width * 3);
            std::memcpy(out.AlphaGetPointer(0, height - 1 - y), &alpha[static_cast<size_t>(y) * width], width);
        }
        out.SetFrameDelay(control.delay);
        out.SetDisposalMethod(static_cast<BYTE>(control.disposal));
        return true;
    }
};

} // namespace

bool GifCodec::Decode(const BYTE* data, size_t size, const DecodeRequest& request, CxImage& out, DecodeResult& result)
{
    MemoryReader reader{data, size, 0};
    int error = 0;
    // The deleter closes the decoder on every return path.
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&reader, ReadFromMemory, &error),
                                                             [](GifFileType* g) { int e = 0; DGifCloseFile(g, &e); });
    if (!gif)
        return false;
    long width = gif->SWidth, height = gif->SHeight;
    if (!SizeAllowed(width, height))
        return false;
    result.originalWidth = width;
    result.originalHeight = height;
    // Any frame past the first needs the earlier frames drawn beneath it, so it is composed on the
    // canvas.
    const bool compose = request.allFrames || request.frame > 0;
    // The screen is made when the first frame is drawn on it.
    Canvas canvas, previous;
    FrameControl control;
    long frame = 0;
    bool gotWanted = false;
    uint64_t storedBytes = 0;
    // Sized to the screen width and grown when a frame is wider.
    std::vector<GifPixelType> line(width);
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return false;
        if (record == TERMINATE_RECORD_TYPE)
            break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                // ext[0] is the block length. ext[1] packs the disposal method in bits 2-4 and the
                // transparency flag in bit 0, so 0x09 gives disposal 2 with transparency.
                control.disposal = (ext[1] >> 2) & 7;
                // The delay is a little-endian 16-bit value.
                control.delay = ext[2] | (ext[3] << 8);
                control.transparent = (ext[1] & 1) ? ext[4] : -1;
            }
            // Reads the remaining sub-blocks so the decoder stays positioned at the next record.
            while (ext)
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR)
                    return false;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR || frame >= kMaxFrames)
            return false;
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // Composition draws every frame up to the one requested, since later frames build on
        // earlier ones; a single first-frame decode wants frame 0 alone.
        const bool wanted = compose ? (request.allFrames || frame <= request.frame) : frame == 0;
        if (!wanted || !map || desc.Width <= 0 || desc.Height <= 0 || !SizeAllowed(desc.Width, desc.Height)) {
            // Skip the frame's data without decoding it.
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR)
                return false;
            while (block)
                if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            // Skipped frames are still counted, so numFrames covers the whole file.
            ++frame;
            control = FrameControl();
            continue;
        }
        // The frame's rectangle, clipped to the screen.
        const long left = desc.Left, top = desc.Top, fw = desc.Width, fh = desc.Height;
        // Bytes giflib has not read yet.
        if (!FrameFitsData(uint64_t(fw), uint64_t(fh), reader.size - reader.pos))
            return false;
        if (compose && canvas.bgr.empty())
            canvas.Init(width, height);
        if (static_cast<long>(line.size()) < fw)
            line.resize(fw);
        if (!compose) {
            if (!out.Create(width, height, 8, CXIMAGE_FORMAT_GIF))
                return false;
            for (int i = 0; i < 256; ++i) {
                const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
                out.SetPaletteColor(static_cast<BYTE>(i), c.Red, c.Green, c.Blue);
            }
            // Uncovered pixels get the transparent index when there is one, else the screen's
            // background index.
            const BYTE fill = static_cast<BYTE>(control.transparent >= 0 ? control.transparent : gif->SBackGroundColor);
            out.Clear(fill);
            if (control.transparent >= 0)
                out.SetTransIndex(control.transparent);
        } else if (control.disposal == 3) {
            // Disposal 3 restores the screen as it was before this frame, so a copy is taken
            // before drawing.
            previous = canvas;
        }
        for (long i = 0; i < fh; ++i) {
            // Every line is read, even one that falls off the screen, so the decoder moves on to
            // the next row.
            if (DGifGetLine(gif.get(), line.data(), static_cast<int>(fw)) == GIF_ERROR)
                return false;
            const long y = top + (desc.Interlace ? InterlacedRow(static_cast<int>(i), static_cast<int>(fh)) : i);
            if (y < 0 || y >= height)
                continue;
            // Starts at -left when the frame begins left of the screen, and stops at the screen's
            // right edge.
            for (long x = std::max(0L, -left); x < fw && left + x < width; ++x) {
                const int index = line[x];
                // Transparent pixels leave what is beneath them: the fill, or earlier frames on
                // the canvas.
                if (index == control.transparent)
                    continue;
                if (!compose) {
                    out.GetBits(height - 1 - y)[left + x] = static_cast<BYTE>(index);
                    continue;
                }
                // An index past the colour table is drawn black.
                const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                const size_t at = static_cast<size_t>(y) * width + left + x;
                canvas.bgr[at * 3] = c.Blue;
                canvas.bgr[at * 3 + 1] = c.Green;
                canvas.bgr[at * 3 + 2] = c.Red;
                canvas.alpha[at] = 255;
            }
        }
        if (!compose) {
            out.SetFrameDelay(control.delay);
            out.SetDisposalMethod(static_cast<BYTE>(control.disposal));
            gotWanted = true;
        } else if (request.allFrames || frame == request.frame) {
            // Each kept frame counts as width*height*4 bytes. At 1000x1000 that is 4,000,000 per
            // frame, so the 135th frame passes 512 MiB and the decode fails.
            storedBytes += static_cast<uint64_t>(width) * height * 4;
            if (storedBytes > kMaxFrameBytes)
                return false;
            // The first kept frame goes into out; later ones go into result.frames.
            if (frame == (request.allFrames ? 0 : request.frame)) {
                if (!canvas.Snapshot(out, control))
                    return false;
                gotWanted = true;
            } else {
                auto next = std::make_unique<CxImage>();
                if (!canvas.Snapshot(*next, control))
                    return false;
                result.frames.push_back(std::move(next));
            }
        }
        if (compose) {
            // Disposal runs after the snapshot, so it affects only what the next frame is drawn
            // on: 2 clears the frame's clipped rectangle to transparent, and 3 restores the copy
            // taken before drawing.
            const long l = std::clamp(left, 0L, width), r = std::clamp(left + fw, 0L, width);
            const long t = std::clamp(top, 0L, height), b = std::clamp(top + fh, 0L, height);
            if (control.disposal == 2 && l < r && t < b)
                canvas.Clear(l, t, r, b);
            else if (control.disposal == 3 && !previous.bgr.empty())
                canvas = previous;
        }
        ++frame;
        control = FrameControl();
    }
    result.numFrames = frame;
    // For example, a request for a frame past the last one ends here, with out emptied.
    if (!gotWanted) {
        out.Destroy();
        return false;
    }
    return true;
}

bool GifCodec::Encode(const CxImage& image, CxFile& file, const EncodeRequest&)
{
    if (!image.IsValid())
        return false;
    CxImage work;
    const CxImage* src = &image;
    if (image.GetBpp() != 8) {
        // A picture that is not 8-bit is reduced on a copy, so the caller's image is not changed.
        if (!work.Copy(image) || !work.DecreaseBpp(8, true))
            return false;
        src = &work;
    }
    const long w = src->GetWidth(), h = src->GetHeight();
    // GIF stores sides in 16 bits.
    if (w > 65535 || h > 65535)
        return false;
    // Transparency: the picture's index, or an index no pixel uses for pixels under half alpha.
    int trans = src->GetTransIndex();
    if (trans < 0 && src->AlphaIsValid()) {
        std::vector<bool> used(256, false);
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                used[src->GetBits(y)[x]] = true;
        // Takes the highest unused index. When all 256 are used, there is no transparency.
        for (int i = 255; i >= 0 && trans < 0; --i)
            if (!used[i])
                trans = i;
    }
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD c = src->GetPaletteColor(static_cast<BYTE>(i));
        colours[i] = GifColorType{c.rgbRed, c.rgbGreen, c.rgbBlue};
    }
    int error = 0;
    GifFileType* gif = EGifOpen(&file, WriteToFile, &error);
    if (!gif)
        return false;
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = map != nullptr;
    // The graphics control extension written below needs the GIF89 version.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR;
    // Clamped to the 16-bit delay field; the control bytes use the same layout the decoder reads.
    const DWORD delay = std::min<DWORD>(image.GetFrameDelay(), 65535);
    const GifByteType control[4] = {
        static_cast<GifByteType>(((image.GetDisposalMethod() & 7) << 2) | (trans >= 0 ? 1 : 0)),
        static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>(delay >> 8),
        static_cast<GifByteType>(trans >= 0 ? trans : 0)};
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR;
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(w);
    for (long row = 0; ok && row < h; ++row) {
        // Rows are written from the top, while the picture is addressed bottom-up.
        const long y = h - 1 - row;
        std::memcpy(line.data(), src->GetBits(y), w);
        if (trans >= 0 && src->AlphaIsValid()) {
            const BYTE* a = src->AlphaGetPointer(0, y);
            for (long x = 0; x < w; ++x)
                if (a[x] < 128)
                    line[x] = static_cast<GifPixelType>(trans);
        }
        ok = EGifPutLine(gif, line.data(), w) != GIF_ERROR;
    }
    // Close runs even after a failure, and a failed close fails the encode.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    GifFreeMapObject(map);
    return ok && file.Good();
}
