// Bounded EXIF parsing: the block comes from untrusted files, so each read names its offset
// and length and is checked in 64 bits; IFD chains are not followed beyond IFD0 and the one
// EXIF sub-directory, and entry counts are capped.
#include "ExifReader.h"
#include "ImageCodecs.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zvimage {

namespace {

// Caps the entries read from one directory: the stored count is 16 bits, so up to 65535 entries of
// 12 bytes could otherwise be walked.
constexpr uint32_t kMaxEntries = 1024;

enum : uint16_t {
    kTagImageWidth = 0x0100,
    kTagImageLength = 0x0101,
    kTagMake = 0x010F,
    kTagModel = 0x0110,
    kTagOrientation = 0x0112,
    kTagDateTime = 0x0132,
    kTagExifIfd = 0x8769,
    kTagDateTimeOriginal = 0x9003,
    kTagPixelX = 0xA002,
    kTagPixelY = 0xA003,
};

enum : uint16_t { kTypeAscii = 2, kTypeShort = 3, kTypeLong = 4, kTypeSShort = 8, kTypeSLong = 9 };

class Block {
public:
    Block(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    // Checks the 8-byte TIFF header: byte order from "II" (little-endian) or "MM" (big-endian),
    // then the magic 42 read in that order. For example, "II" followed by 0x2A 0x00 gives 42.
    bool Init()
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_little = false;
        else
            return false;
        return U16(2) == 42;
    }

    // Subtracts rather than adds, so offset + length cannot wrap: offset is first checked to be
    // inside the block, and m_size - offset is then the room that remains.
    bool Has(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    // Returns 0 for a read past the end, so a truncated block shows up as zero values instead of
    // failing.
    uint16_t U16(uint64_t at) const
    {
        if (!Has(at, 2))
            return 0;
        const BYTE* p = m_data + at;
        return m_little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
    }

    uint32_t U32(uint64_t at) const
    {
        if (!Has(at, 4))
            return 0;
        const BYTE* p = m_data + at;
        return m_little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                        : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }

    // An entry's whole number value (first of its values). Some writers store counts and sides
    // as signed numbers; a negative one means nothing and reads as 0.
    uint32_t Number(uint64_t entry) const
    {
        // The entry's type is at +2 and its first value at +8. A one-value SHORT sits in the first
        // two bytes of the value field in either byte order, so reading 16 bits at +8 fits both
        // orders.
        switch (U16(entry + 2)) {
        case kTypeShort: return U16(entry + 8);
        case kTypeLong: return U32(entry + 8);
        // For example, SSHORT 0xFFFF (-1) has its sign bit set and gives 0, while 0x0010 gives 16.
        case kTypeSShort: return U16(entry + 8) & 0x8000 ? 0 : U16(entry + 8);
        case kTypeSLong: return U32(entry + 8) & 0x80000000u ? 0 : U32(entry + 8);
        default: return 0;
        }
    }

    // An ASCII entry copied into a terminated buffer of the given size.
    void Text(uint64_t entry, char* out, size_t outSize) const
    {
        // The output is emptied first, so every early return leaves an empty string.
        out[0] = 0;
        if (U16(entry + 2) != kTypeAscii)
            return;
        const uint32_t count = U32(entry + 4);
        // A value of 4 bytes or fewer is stored in the entry itself; a longer one sits at the
        // offset given in the entry. For example, a count of 3 ("ab" plus NUL) is read inline.
        const uint64_t at = count <= 4 ? entry + 8 : U32(entry + 8);
        if (!Has(at, count))
            return;
        // Keeps one byte for the terminator, so a 20-byte buffer takes at most 19 characters.
        const size_t n = std::min<size_t>(count, outSize - 1);
        std::memcpy(out, m_data + at, n);
        out[n] = 0;
        // Cuts at the first NUL inside the copied bytes.
        out[strnlen(out, n)] = 0;
    }

    // Calls visit(entryOffset, tag) for each entry of the directory at offset.
    template <typename Visit>
    bool ForEachEntry(uint32_t offset, Visit visit) const
    {
        if (!Has(offset, 2))
            return false;
        // The directory is a 16-bit count followed by 12-byte entries. Entry i is at offset + 2 +
        // 12i, so with the directory at 8, entry 3 is at 46.
        const uint32_t count = std::min<uint32_t>(U16(offset), kMaxEntries);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t entry = uint64_t(offset) + 2 + uint64_t(i) * 12;
            // Stops at the first entry that runs past the block and returns false, after calling
            // visit for the entries before it.
            if (!Has(entry, 12))
                return false;
            visit(entry, U16(entry));
        }
        return true;
    }

    // The offset of IFD0 is stored at byte 4 of the header.
    uint32_t FirstIfd() const { return U32(4); }

private:
    const BYTE* m_data;
    size_t m_size;
    bool m_little = true;
};

} // namespace

bool ParseExif(const BYTE* data, size_t size, CX_IMAGE_EXIFINFO& info)
{
    // Resets every field; Orientation starts at 1, the value used when no valid tag is found.
    info = CX_IMAGE_EXIFINFO{};
    info.Orientation = 1;
    Block block(data, size);
    if (!data || !block.Init())
        return false;
    uint32_t exifIfd = 0;
    char dateTime[20] = {}, dateOriginal[20] = {};
    // Only a failure inside IFD0 makes the parse fail.
    const bool ok = block.ForEachEntry(block.FirstIfd(), [&](uint64_t entry, uint16_t tag) {
        switch (tag) {
        case kTagMake: block.Text(entry, info.CameraMake, sizeof info.CameraMake); break;
        case kTagModel: block.Text(entry, info.CameraModel, sizeof info.CameraModel); break;
        case kTagDateTime: block.Text(entry, dateTime, sizeof dateTime); break;
        case kTagOrientation: {
            const uint32_t o = block.Number(entry);
            // Values outside 1..8 are replaced by 1, so callers never see an orientation outside
            // that range.
            info.Orientation = o >= 1 && o <= 8 ? static_cast<int>(o) : 1;
            break;
        }
        case kTagExifIfd: exifIfd = block.Number(entry); break;
        default: break;
        }
    });
    if (!ok)
        return false;
    // Skips a link that points back to IFD0, so the same directory is not read twice.
    if (exifIfd && exifIfd != block.FirstIfd()) {
        // The result is not checked: a truncated EXIF directory keeps the entries read before the
        // cut, and the parse still succeeds.
        block.ForEachEntry(exifIfd, [&](uint64_t entry, uint16_t tag) {
            switch (tag) {
            case kTagDateTimeOriginal: block.Text(entry, dateOriginal, sizeof dateOriginal); break;
            // Clamped so the unsigned value fits the int field without turning negative.
            case kTagPixelX: info.Width = static_cast<int>(std::min<uint32_t>(block.Number(entry), 0x7FFFFFFF)); break;
            case kTagPixelY: info.Height = static_cast<int>(std::min<uint32_t>(block.Number(entry), 0x7FFFFFFF)); break;
            default: break;
            }
        });
    }
    // The moment the picture was taken, else when it was last written.
    std::memcpy(info.DateTime, dateOriginal[0] ? dateOriginal : dateTime, sizeof info.DateTime);
    info.IsExif = true;
    return true;
}

bool RewriteExif(std::vector<BYTE>& data, int orientation, DWORD width, DWORD height)
{
    Block block(data.data(), data.size());
    if (data.empty() || !block.Init())
        return false;
    // Init has already accepted only "II" or "MM", so the first byte is enough to know the order.
    const bool little = data[0] == 'I';
    auto put16 = [&](uint64_t at, uint16_t v) {
        // In little-endian order the low byte goes first; in big-endian it goes second.
        data[at + (little ? 0 : 1)] = static_cast<BYTE>(v);
        data[at + (little ? 1 : 0)] = static_cast<BYTE>(v >> 8);
    };
    auto put32 = [&](uint64_t at, uint32_t v) {
        // Byte i holds bits 8i..8i+7: it is written at at+i in little-endian order and at at+3-i
        // in big-endian.
        for (int i = 0; i < 4; ++i)
            data[at + (little ? i : 3 - i)] = static_cast<BYTE>(v >> (8 * i));
    };
    // A side in a one-value entry of any whole-number type a writer chose (SHORT, LONG or their
    // signed forms); a type too small for it becomes a LONG, which fits in the entry as well.
    auto putSide = [&](uint64_t entry, DWORD side) {
        // Only single-value whole-number entries are changed; a side of 0, a count other than 1,
        // or another type leaves the entry as it is.
        const uint16_t type = block.U16(entry + 2);
        if (side == 0 || block.U32(entry + 4) != 1 ||
            (type != kTypeShort && type != kTypeLong && type != kTypeSShort && type != kTypeSLong))
            return;
        // For example, 70000 does not fit a SHORT and 40000 does not fit an SSHORT, so both become
        // LONG. 300 stays in a SHORT.
        if ((type == kTypeShort && side <= 0xFFFF) || (type == kTypeSShort && side <= 0x7FFF)) {
            put16(entry + 8, static_cast<uint16_t>(side));
            // Zeroes the rest of the 4-byte value field, so no bytes of an old wider value stay
            // behind.
            put16(entry + 10, 0);
        } else {
            put16(entry + 2, kTypeLong);
            put32(entry + 8, side);
        }
    };
    const uint32_t ifd0 = block.FirstIfd();
    uint32_t exifIfd = 0;
    block.ForEachEntry(ifd0, [&](uint64_t entry, uint16_t tag) {
        // Orientation is written only where it is already a SHORT, which holds the value in two
        // bytes.
        if (tag == kTagOrientation && block.U16(entry + 2) == kTypeShort)
            put16(entry + 8, static_cast<uint16_t>(orientation));
        else if (tag == kTagImageWidth)
            putSide(entry, width);
        else if (tag == kTagImageLength)
            putSide(entry, height);
        else if (tag == kTagExifIfd)
            exifIfd = block.Number(entry);
    });
    if (exifIfd && exifIfd != ifd0) {
        block.ForEachEntry(exifIfd, [&](uint64_t entry, uint16_t tag) {
            if (tag == kTagPixelX)
                putSide(entry, width);
            else if (tag == kTagPixelY)
                putSide(entry, height);
        });
    }
    // The 4-byte link to the next directory follows IFD0's last entry. Zeroing it ends the chain
    // there, when those 4 bytes lie inside the block.
    const uint64_t next = uint64_t(ifd0) + 2 + uint64_t(std::min<uint32_t>(block.U16(ifd0), kMaxEntries)) * 12;
    if (block.Has(next, 4))
        std::memset(data.data() + next, 0, 4);
    return true;
}

} // namespace zvimage

DecodeRequest ForStoredPixels(const DecodeRequest& request, const std::vector<BYTE>& exif)
{
    CX_IMAGE_EXIFINFO info = {};
    // EXIF orientations 5 through 8 transpose the axes, so only they swap the box; any failure to
    // parse keeps the request as it is.
    if (exif.empty() || !zvimage::ParseExif(exif.data(), exif.size(), info) || info.Orientation < 5)
        return request;
    DecodeRequest stored = request;
    std::swap(stored.shrinkWidth, stored.shrinkHeight);
    return stored;
}
