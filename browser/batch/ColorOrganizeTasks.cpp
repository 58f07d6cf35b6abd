/*
 * Reads picture sizes from the headers of JPEG, PNG, GIF, BMP and WebP files and runs two batch
 * tasks, each called once per item with a path and once more with a null path to finish.
 * ReadPictureHeaderSize opens the file and hands it to ReadStoredPictureSize, which picks a reader
 * by the first bytes; the JPEG, PNG and WebP readers walk markers or chunks to find an EXIF block
 * whose orientation tag may swap the sides. OrganizeFiles asks OrganizeFolderFor for a sub-folder,
 * by size or by the date taken, then copies or moves the file below the output folder. When the
 * header gives no size, a shrunk decode is used instead. AdjustColors decodes, turns upright,
 * applies the engine's colour settings and saves over the file.
 */
#include "ColorOrganizeTasks.h"
#include <windows.h>
#include <cstring>
#include <utility>
#include <vector>
#include "BatchEngine.h"
#include "BrowserUtil.h"
#include "ExifReader.h"
#include "LocalFileIO.h"
#include "PhotoDate.h"
#include "PictureType.h"
#include "Win32Owners.h"
#include "ZVImage.h"

namespace {

unsigned Le16(const BYTE* p) { return p[0] | (p[1] << 8); }
unsigned Be16(const BYTE* p) { return (p[0] << 8) | p[1]; }
unsigned Le24(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
// The top byte is made unsigned before the 24-bit shift so that it never lands in an int's sign
// bit.
unsigned Be32(const BYTE* p) { return (unsigned(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

unsigned Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24); }

// Reads count bytes at offset; false when the file has fewer.
bool ReadAt(HANDLE file, DWORD offset, void* buffer, DWORD count)
{
    // Succeeds only when exactly count bytes arrive, so a short file counts as a failure rather
    // than leaving stale bytes.
    DWORD read = 0;
    return SetFilePointer(file, LONG(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(file, buffer, count, &read, nullptr) && read == count;
}

// The orientation an EXIF block (with or without its "Exif" header) states; 1 when none.
int ExifOrientationAt(HANDLE file, DWORD offset, DWORD size)
{
    // 8 bytes is the smallest TIFF header, and the 64 KiB cap bounds the buffer that a damaged
    // length could otherwise make huge.
    if (size < 8 || size > 0x10000)
        return 1;
    std::vector<BYTE> block(size);
    if (!ReadAt(file, offset, block.data(), size))
        return 1;
    // A JPEG APP1 block starts with "Exif\0\0" and a PNG eXIf chunk does not; skipping it lets the
    // parser start at the TIFF header either way.
    size_t skip = 0;
    if (size > 6 && memcmp(block.data(), "Exif\0\0", 6) == 0)
        skip = 6;
    CX_IMAGE_EXIFINFO info = {};
    return zvimage::ParseExif(block.data() + skip, block.size() - skip, info) && info.IsExif ? info.Orientation : 1;
}

// Walks the JPEG markers up to the first frame header; only the markers' lengths are read,
// and the EXIF block for the orientation.
bool JpegSize(HANDLE file, unsigned& width, unsigned& height, int& orientation)
{
    // Offset 2 passes the FF D8 start marker, which the caller has checked.
    DWORD offset = 2;
    // The cap ends the walk on a damaged file whose lengths never reach a frame header.
    for (int markers = 0; markers < 1000; ++markers) {
        // Nine bytes hold the marker, its length and, for a frame header, precision, height and
        // width.
        BYTE head[9];
        DWORD read = 0;
        if (SetFilePointer(file, LONG(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
            !ReadFile(file, head, sizeof head, &read, nullptr) || read < 4 || head[0] != 0xFF)
            return false;
        const BYTE marker = head[1];
        if (marker == 0xFF) { // fill byte
            ++offset;
            continue;
        }
        // The length counts itself but not the two marker bytes, hence the step of 2 + length
        // below.
        const unsigned length = Be16(head + 2);
        // The block starts after the marker and length bytes and is length - 2 long; a segment is
        // read only while no turn has been found yet.
        if (marker == 0xE1 && orientation == 1 && length > 8 && memcmp(head + 4, "Exif", 4) == 0)
            orientation = ExifOrientationAt(file, offset + 4, length - 2);
        // C4, C8 and CC share the range but are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (read < 9)
                return false;
            height = Be16(head + 5);
            width = Be16(head + 7);
            return width && height;
        }
        // Reaching the scan data or the end before any frame header means no size.
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return false;
        offset += 2 + length;
    }
    return false;
}

// The orientation in a PNG's eXIf chunk, which comes before the picture data.
int PngOrientation(HANDLE file)
{
    // Offset 8 passes the signature; each chunk is length, type, data and a 4-byte CRC, so it
    // takes 12 + length bytes.
    DWORD offset = 8;
    for (int chunks = 0; chunks < 1000; ++chunks) {
        BYTE head[8];
        if (!ReadAt(file, offset, head, sizeof head))
            return 1;
        const unsigned length = Be32(head);
        // The search stops at the picture data, before which eXIf must come.
        if (memcmp(head + 4, "IDAT", 4) == 0 || memcmp(head + 4, "IEND", 4) == 0 || length > 0x7FFFFFFF)
            return 1;
        if (memcmp(head + 4, "eXIf", 4) == 0)
            return ExifOrientationAt(file, offset + 8, length);
        offset += 12 + length;
    }
    return 1;
}

// The orientation in an extended WebP's EXIF chunk.
int WebpOrientation(HANDLE file)
{
    // Offset 12 passes "RIFF", its size and "WEBP"; an odd chunk size is followed by one pad byte.
    DWORD offset = 12;
    for (int chunks = 0; chunks < 1000; ++chunks) {
        BYTE head[8];
        if (!ReadAt(file, offset, head, sizeof head))
            return 1;
        const unsigned length = Le32(head + 4);
        if (length > 0x7FFFFFFF)
            return 1;
        if (memcmp(head, "EXIF", 4) == 0)
            return ExifOrientationAt(file, offset + 8, length);
        offset += 8 + length + (length & 1);
    }
    return 1;
}

bool ReadStoredPictureSize(HANDLE file, unsigned& width, unsigned& height, int& orientation);

} // namespace

// The sides as the picture is shown: stored sides turned by the orientation tag, as the list,
// the viewer and the tasks turn the pixels.
bool ReadPictureHeaderSize(const wchar_t* path, unsigned& width, unsigned& height)
{
    // Both sides are zeroed first, so a file that cannot be opened reports 0 x 0.
    width = height = 0;
    win32::FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    int orientation = 1;
    if (!ReadStoredPictureSize(file.Get(), width, height, orientation))
        return false;
    // Orientations 5 to 8 include a quarter turn, so a stored 4000x3000 is shown as 3000x4000.
    if (orientation >= 5 && orientation <= 8)
        std::swap(width, height);
    return true;
}

namespace {

bool ReadStoredPictureSize(HANDLE file, unsigned& width, unsigned& height, int& orientation)
{
    // Zeroed so that fields past a short read compare as zero.
    BYTE h[32] = {};
    DWORD read = 0;
    if (!ReadFile(file, h, sizeof h, &read, nullptr) || read < 26)
        return false;
    // JpegSize repositions the file itself, so the 32 bytes read here are not reused.
    if (h[0] == 0xFF && h[1] == 0xD8)
        return JpegSize(file, width, height, orientation);
    if (memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(h + 12, "IHDR", 4) == 0) {
        width = Be32(h + 16);
        height = Be32(h + 20);
        orientation = PngOrientation(file);
    } else if (memcmp(h, "GIF8", 4) == 0) {
        width = Le16(h + 6);
        height = Le16(h + 8);
    } else if (h[0] == 'B' && h[1] == 'M') {
        width = Le16(h + 18) | (Le16(h + 20) << 16);
        const int rows = int(Le16(h + 22) | (Le16(h + 24) << 16));
        height = unsigned(rows < 0 ? -rows : rows); // negative: stored top-down
    } else if (memcmp(h, "RIFF", 4) == 0 && memcmp(h + 8, "WEBP", 4) == 0 && read >= 30) {
        if (memcmp(h + 12, "VP8X", 4) == 0) {
            // The canvas sides are stored minus one in 24 bits.
            width = Le24(h + 24) + 1;
            height = Le24(h + 27) + 1;
            if (h[20] & 0x08) // an EXIF chunk follows
                orientation = WebpOrientation(file);
        } else if (memcmp(h + 12, "VP8L", 4) == 0 && h[20] == 0x2F) {
            const unsigned bits = h[21] | (h[22] << 8) | (h[23] << 16) | (unsigned(h[24]) << 24);
            width = (bits & 0x3FFF) + 1;
            height = ((bits >> 14) & 0x3FFF) + 1;
        } else if (memcmp(h + 12, "VP8 ", 4) == 0 && h[23] == 0x9D && h[24] == 0x01 && h[25] == 0x2A) {
            // The upper two bits of each 16-bit field are masked off, leaving the 14-bit side.
            width = Le16(h + 26) & 0x3FFF;
            height = Le16(h + 28) & 0x3FFF;
        }
    }
    // An unrecognised type leaves both zero and so fails.
    return width && height;
}

} // namespace

BatchItemResult AdjustColors(CBatchEngine& engine, int, const wchar_t* path)
{
    // The finish call has nothing to do for this task.
    if (!path)
        return BatchItemResult::Done();
    CZVImage image;
    if (!image.LoadFile(path))
        return BatchItemResult::Failed(L"The picture cannot be read");
    if (image.GetNumFrames() > 1)
        return BatchItemResult::Kept(L"The picture has several frames and was left as it is");
    // Upright, as every task works: a type that keeps no EXIF would lie on its side otherwise.
    image.RotateExif();
    // Each effect runs only when one of its two settings is non-zero.
    if (engine.m_brightness != 0 || engine.m_contrast != 0)
        image.EffectBrightnessContrast(engine.m_brightness, engine.m_contrast);
    if (engine.m_saturation != 0 || engine.m_hue != 0)
        image.EffectHueSaturation(engine.m_hue, engine.m_saturation);
    // Written beside and put in the file's place in one step.
    if (!image.SaveFile(path, DWORD(GetTypeFromFileName(path))))
        return BatchItemResult::Failed(L"The picture cannot be written");
    return BatchItemResult::Done();
}

bool OrganizeFolderFor(const wchar_t* path, int organizeBy, std::wstring& subFolder)
{
    // Cleared so that a false return leaves it empty.
    subFolder.clear();
    // 64 characters hold two 10-digit sides with their separators, or the date form.
    wchar_t text[64];
    if (organizeBy == 1) {
        unsigned width = 0, height = 0;
        if (!ReadPictureHeaderSize(path, width, height)) {
            // Other types: the smallest decode the library allows.
            CZVImage image;
            // GetOriginalWidth and GetOriginalHeight give the stored sides whatever size the
            // decode was shrunk to.
            image.SetShrinkOnLoad(1, 1);
            if (!image.LoadFile(path))
                return false;
            width = image.GetOriginalWidth();
            height = image.GetOriginalHeight();
            if (!width || !height)
                return false;
            const CX_IMAGE_EXIFINFO* exif = image.GetExifInfo();
            if (exif->IsExif && exif->Orientation >= 5 && exif->Orientation <= 8)
                std::swap(width, height);
        }
        swprintf(text, 64, L"\\%ux%u", width, height);
    } else {
        CTime taken;
        if (!GetPhotoDateEx(path, taken))
            return false;
        struct tm local;
        if (!taken.GetLocalTm(&local))
            return false;
        // tm_year counts from 1900 and tm_mon from 0, so January becomes "01".
        swprintf(text, 64, L"\\%04d\\%02d", local.tm_year + 1900, local.tm_mon + 1);
    }
    subFolder = text;
    return true;
}

BatchItemResult OrganizeFiles(CBatchEngine& engine, const std::wstring& currentFolder, int, const wchar_t* path)
{
    // No per-item icon refresh; the reload at the finish call shows the result.
    engine.m_refreshIcon = false;
    if (!path) {
        // Read again with the items kept: pictures copied away stay selected as they were,
        // pictures moved away leave, new date folders appear.
        engine.Host().PostFolderReload(1, currentFolder);
        return BatchItemResult::Done();
    }
    std::wstring subFolder;
    if (!OrganizeFolderFor(path, engine.m_organizeBy, subFolder))
        return BatchItemResult::Failed(engine.m_organizeBy == 1 ? L"The picture size cannot be read"
                                                                : L"The picture has no date");
    std::wstring folder = engine.m_outputFolder;
    // Trailing backslashes go because subFolder starts with one.
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    folder += subFolder;
    const wchar_t* slash = wcsrchr(path, L'\\');
    // Sorting a folder into itself: a picture already where it belongs stays as it is.
    if (slash && size_t(slash - path) == folder.size() &&
        CompareStringOrdinal(path, int(folder.size()), folder.c_str(), int(folder.size()), TRUE) == CSTR_EQUAL)
        return BatchItemResult::Skipped();
    // An existing folder is not made again.
    if (!GetLocalFileIO().IsDir(folder.c_str()) && !GetLocalFileIO().MakeDirTree(folder.c_str()))
        return BatchItemResult::Failed(L"The folder cannot be created");
    const std::wstring full = folder + L"\\" + (slash ? slash + 1 : path);
    // The target buffer must also hold the terminator, so a path of MAX_PATH characters is
    // refused.
    if (full.size() >= MAX_PATH)
        return BatchItemResult::Failed(L"The target path is too long");
    wchar_t target[MAX_PATH] = {};
    wcsncpy(target, full.c_str(), MAX_PATH - 1);
    // A move to another volume copies whole before it deletes the source.
    const DWORD error = engine.m_organizeMove == 1 ? MoveToUniqueName(path, target) : CopyToUniqueName(path, target);
    if (error != ERROR_SUCCESS)
        return BatchItemResult::Failed(L"The file cannot be copied or moved");
    BatchItemResult done = BatchItemResult::Done();
    // For a move, the new path is read from target as the call leaves it.
    if (engine.m_organizeMove == 1)
        done.newPath = target;
    return done;
}
