#include "ConvertTasks.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "BatchEngine.h"
#include "BatchSettings.h"
#include "BrowserUtil.h"
#include "LocalFileIO.h"
#include "PictureType.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

namespace {

uint64_t FileSizeOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// Writes the picture beside target, then takes target's name or the next free tilde name
// without ever replacing what is there. final receives the name taken.
bool SaveToNewName(CZVImage& image, const std::wstring& target, DWORD type, std::wstring& final)
{
    const BrowserString temp = GetLocalFileIO().TempNameBeside(target.c_str());
    if (!image.SaveFile(temp.GetString(), type)) {
        DeleteFileW(temp.GetString());
        return false;
    }
    wchar_t name[MAX_PATH] = {};
    wcsncpy(name, target.c_str(), MAX_PATH - 1);
    const DWORD error = ClaimUniqueName(name, false, [&temp](const wchar_t* candidate) -> DWORD {
        return MoveFileExW(temp.GetString(), candidate, 0) ? ERROR_SUCCESS : GetLastError();
    });
    if (error != ERROR_SUCCESS) {
        DeleteFileW(temp.GetString());
        return false;
    }
    final = name;
    return true;
}

// Optimizing exists to make files smaller: a re-encoded picture takes the original's place only
// when it saves at least one part in a hundred. A barely smaller file is not worth the quality a
// second lossy encoding costs, and a larger one would damage the user's picture.
bool WorthReplacing(uint64_t original, uint64_t optimized)
{
    return optimized + original / 100 < original;
}

// The name part of a path, for the report.
std::wstring NameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// What an optimize over a picture of another type wrote beside it, in the user's language.
std::wstring BesideText(const std::wstring& written, bool measuredOnly)
{
    wchar_t text[MAX_PATH + 256] = {};
    _snwprintf(text, MAX_PATH + 255,
               TranslateString(measuredOnly ? L"Would be written as %s beside the original, which would stay as it was"
                                            : L"Written as %s beside the original, which stays as it was"),
               NameOf(written).c_str());
    return text;
}

uint16_t BigEndian16(const BYTE* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

// The JPEG without its APP1 segments, the EXIF block and the XMP packet, where cameras and
// phones write the date, the device and the place a photo was taken; every other byte as it
// was, the compressed picture included. False when the file is no JPEG or its markers break
// off before the picture data.
bool JpegWithoutMetadata(const std::vector<BYTE>& jpeg, std::vector<BYTE>& stripped)
{
    stripped.clear();
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return false;
    stripped.insert(stripped.end(), jpeg.begin(), jpeg.begin() + 2);
    size_t pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (jpeg[pos] != 0xFF)
            return false;
        const BYTE marker = jpeg[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) { // the picture data: the rest goes as it is
            stripped.insert(stripped.end(), jpeg.begin() + long(pos), jpeg.end());
            return true;
        }
        const size_t length = BigEndian16(&jpeg[pos + 2]);
        if (length < 2 || pos + 2 + length > jpeg.size())
            return false;
        if (marker != 0xE1)
            stripped.insert(stripped.end(), jpeg.begin() + long(pos), jpeg.begin() + long(pos + 2 + length));
        pos += 2 + length;
    }
    return false;
}

// An EXIF block reduced to the one thing a picture's pixels need: the orientation tag that
// turns them upright. Nothing else of the camera's or the phone's (the date, the device, the
// place) goes with it.
std::vector<BYTE> OrientationOnlyBlock(int orientation)
{
    return {'I', 'I', 42, 0, 8, 0, 0, 0,                 // TIFF header, IFD0 at 8
            1, 0,                                        // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0,                // orientation, SHORT, one value
            BYTE(orientation), 0, 0, 0, 0, 0, 0, 0};     // the value; no next IFD
}

// Put right after the start of a JPEG.
void InsertOrientationOnly(std::vector<BYTE>& jpeg, int orientation)
{
    const std::vector<BYTE> block = OrientationOnlyBlock(orientation);
    std::vector<BYTE> segment = {0xFF, 0xE1, 0, BYTE(2 + 6 + block.size()), 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), block.begin(), block.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
}

uint32_t LittleEndian32(const BYTE* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLittleEndian32(BYTE* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(v >> (8 * i));
}

// The WebP without its EXIF and XMP chunks (and their flags in the VP8X header), with, for a
// picture stored on its side, an EXIF chunk of the orientation alone; every other chunk as it
// was, the compressed picture included. False when the file is no WebP, a chunk breaks off, or
// an orientation is wanted in a file of the simple kind, which has no place for it.
bool WebpWithoutMetadata(const std::vector<BYTE>& webp, int orientation, std::vector<BYTE>& stripped)
{
    stripped.clear();
    if (webp.size() < 12 || memcmp(webp.data(), "RIFF", 4) != 0 || memcmp(webp.data() + 8, "WEBP", 4) != 0)
        return false;
    const uint64_t riffEnd = uint64_t(LittleEndian32(&webp[4])) + 8;
    if (riffEnd > webp.size() || riffEnd < 12)
        return false;
    stripped.assign(webp.begin(), webp.begin() + 12);
    size_t extended = 0; // where the VP8X chunk's flags are in stripped; 0 when none
    size_t pos = 12;
    while (pos < riffEnd) {
        if (pos + 8 > riffEnd)
            return false;
        const uint64_t size = LittleEndian32(&webp[pos + 4]);
        const uint64_t next = pos + 8 + size + (size & 1);
        if (pos + 8 + size > riffEnd)
            return false;
        const bool metadata = memcmp(&webp[pos], "EXIF", 4) == 0 || memcmp(&webp[pos], "XMP ", 4) == 0;
        if (!metadata) {
            if (memcmp(&webp[pos], "VP8X", 4) == 0 && size >= 1)
                extended = stripped.size() + 8;
            stripped.insert(stripped.end(), webp.begin() + long(pos), webp.begin() + long(std::min<uint64_t>(next, riffEnd)));
        }
        pos = size_t(next);
    }
    if (extended)
        stripped[extended] &= BYTE(~(0x08 | 0x04)); // the EXIF and XMP flags
    if (orientation != 1) {
        if (!extended)
            return false;
        const std::vector<BYTE> block = OrientationOnlyBlock(orientation);
        const BYTE head[] = {'E', 'X', 'I', 'F', BYTE(block.size()), 0, 0, 0};
        stripped.insert(stripped.end(), std::begin(head), std::end(head));
        stripped.insert(stripped.end(), block.begin(), block.end());
        stripped[extended] |= 0x08;
    }
    PutLittleEndian32(&stripped[4], uint32_t(stripped.size() - 8));
    // Whatever followed the RIFF chunk stays after it.
    stripped.insert(stripped.end(), webp.begin() + long(riffEnd), webp.end());
    return true;
}

std::vector<BYTE> ReadBytes(const wchar_t* path)
{
    std::vector<BYTE> bytes;
    const int64_t size = GetLocalFileIO().GetPathSize(path);
    if (size <= 0 || size > 0x7FFFFFFF)
        return bytes;
    bytes.resize(size_t(size));
    bytes.resize(GetLocalFileIO().ReadWholeFile(path, bytes.data(), DWORD(bytes.size())));
    return bytes;
}

} // namespace

OptimizedFile ChooseOptimizedFile(uint64_t original, uint64_t stripped, uint64_t reencoded, bool mustStrip)
{
    if (mustStrip && stripped > 0)
        return WorthReplacing(stripped, reencoded) ? OptimizedFile::Reencoded : OptimizedFile::Stripped;
    return WorthReplacing(original, reencoded) ? OptimizedFile::Reencoded : OptimizedFile::Original;
}

int AutoQuality(int chosen, int width, int height, int sourceJpegQuality)
{
    int quality = chosen;
    if (quality <= 0) {
        const int larger = width > height ? width : height;
        quality = larger >= 2560 ? 90 : larger >= 1600 ? 80 : larger >= 800 ? 70 : 60;
        if (sourceJpegQuality > 0 && quality > sourceJpegQuality)
            quality = sourceJpegQuality;
    }
    return quality >= 100 ? 0 : quality;
}

bool MakeBatchTargetPath(const std::wstring& source, const std::wstring& currentFolder,
                         const std::wstring& outputFolder, bool overwriteOriginal, const wchar_t* extension,
                         std::wstring& target)
{
    const size_t slash = source.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : source.substr(0, slash);
    const std::wstring name = slash == std::wstring::npos ? source : source.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    const std::wstring title = dot == std::wstring::npos ? name : name.substr(0, dot);

    std::wstring base;
    if (overwriteOriginal) {
        base = folder;
    } else {
        base = outputFolder;
        while (!base.empty() && (base.back() == L'\\' || base.back() == L'/'))
            base.pop_back();
        std::wstring current = currentFolder;
        while (!current.empty() && (current.back() == L'\\' || current.back() == L'/'))
            current.pop_back();
        // Only a folder below the current one is mirrored; the rest goes straight in.
        if (!current.empty() && folder.size() > current.size() && IsPathInFolder(current.c_str(), folder.c_str()))
            base += folder.substr(current.size());
    }
    target = base.empty() ? std::wstring() : base + L"\\";
    target += title;
    target += L".";
    target += extension;
    return target.size() < MAX_PATH;
}

BatchItemResult SaveOptimizedImage(CBatchEngine& engine, const wchar_t* source, const std::wstring& target,
                                   KeepOriginal keep, bool optimizing)
{
    const bool inPlace = SamePath(source, target);
    CZVImage image;
    // Decode just large enough to cover the limit; the resample below makes the exact size.
    // The larger side bounds both: a photo turned upright afterwards swaps its sides.
    if (engine.m_limitSize) {
        const DWORD side = DWORD(engine.m_maxWidth > engine.m_maxHeight ? engine.m_maxWidth : engine.m_maxHeight);
        image.SetShrinkOnLoad(side, side, true);
    }
    if (!image.LoadFile(source))
        return BatchItemResult::Failed(L"The picture cannot be read");
    const uint64_t sourceSize = FileSizeOf(source); // before an in-place save replaces it
    // Only the first frame is written: rewriting an animation in place would lose the rest.
    if ((inPlace || optimizing) && image.GetNumFrames() > 1)
        return BatchItemResult::Kept(L"The picture has several frames and was left as it is");
    const bool jpegSource = image.GetType() == CXIMAGE_FORMAT_JPG;
    const bool webpSource = image.GetType() == CXIMAGE_FORMAT_WEBP;
    const CX_IMAGE_EXIFINFO* exif = image.GetExifInfo();
    const int orientation = exif->IsExif ? exif->Orientation : 1;
    long uprightWidth = long(image.GetOriginalWidth() ? image.GetOriginalWidth() : image.GetWidth());
    long uprightHeight = long(image.GetOriginalHeight() ? image.GetOriginalHeight() : image.GetHeight());
    if (orientation >= 5)
        std::swap(uprightWidth, uprightHeight);
    // The picture is worked on as it is shown: a phone photo's tag turns it upright first, so
    // the limit meets the sides seen and a type without EXIF (BMP, GIF, PNG) keeps it upright;
    // where EXIF is written its tag says so.
    image.RotateExif();
    if (engine.m_removeExif)
        image.DisableEXIF();
    if (engine.m_limitSize && !image.ResampleInFrame(engine.m_maxWidth, engine.m_maxHeight))
        return BatchItemResult::Failed(L"The picture cannot be resized");

    if (BatchImageTypeHasQuality(engine.m_outputType)) {
        const int quality = AutoQuality(engine.m_quality, int(image.GetWidth()), int(image.GetHeight()),
                                        jpegSource ? image.GetJpegQuality() : 0);
        if (quality > 0)
            image.SetJpegQuality(BYTE(quality));
    }
    const std::wstring folder = FolderOf(target);
    if (!folder.empty() && !GetLocalFileIO().IsDir(folder.c_str()) && !GetLocalFileIO().MakeDirTree(folder.c_str()))
        return BatchItemResult::Failed(L"The output folder cannot be created");

    const DWORD type = DWORD(BatchImageTypeAt(engine.m_outputType).code);
    // "Remove EXIF Data" is done whatever the sizes: an original that carries EXIF (the place a
    // phone photo was taken among it) may be kept only without it. A JPEG or WebP kept at its
    // own type, size and pixels loses it without a second lossy encoding; one stored on its side
    // keeps just the tag that turns it upright.
    std::vector<BYTE> withoutExif;
    bool mustStrip = false;
    if (keep == KeepOriginal::UnlessSmaller && engine.m_removeExif) {
        const std::vector<BYTE> original = jpegSource || webpSource ? ReadBytes(source) : std::vector<BYTE>();
        const bool strippable = jpegSource ? JpegWithoutMetadata(original, withoutExif)
                                           : webpSource && WebpWithoutMetadata(original, orientation, withoutExif);
        mustStrip = exif->IsExif || (strippable && withoutExif.size() < original.size());
        const bool samePixels = type == image.GetType() && long(image.GetWidth()) == uprightWidth &&
                                long(image.GetHeight()) == uprightHeight;
        if (!strippable || !samePixels)
            withoutExif.clear();
        else if (jpegSource && orientation != 1)
            InsertOrientationOnly(withoutExif, orientation);
    }
    uint64_t sizeAfter = 0;
    bool changed = true;
    std::wstring why;
    if (inPlace && keep == KeepOriginal::UnlessSmaller) {
        // Measured beside the original first; the original stays byte for byte unless the new
        // file is worth it.
        const BrowserString temp = GetLocalFileIO().TempNameBeside(target.c_str());
        if (!image.SaveFile(temp.GetString(), type)) {
            DeleteFileW(temp.GetString());
            return BatchItemResult::Failed(L"The picture cannot be written");
        }
        sizeAfter = FileSizeOf(temp.GetString());
        const OptimizedFile kept = ChooseOptimizedFile(sourceSize, withoutExif.size(), sizeAfter, mustStrip);
        // The original's own picture without its EXIF spares the photo a second lossy encoding.
        if (kept == OptimizedFile::Stripped) {
            if (!GetLocalFileIO().WriteWholeFile(temp.GetString(), withoutExif.data(), DWORD(withoutExif.size()))) {
                DeleteFileW(temp.GetString());
                return BatchItemResult::Failed(L"The picture cannot be written");
            }
            sizeAfter = withoutExif.size();
        }
        if (kept == OptimizedFile::Original) {
            DeleteFileW(temp.GetString());
            sizeAfter = sourceSize;
            changed = false;
            why = mustStrip ? L"Left as it was, with its EXIF data: only a new encoding could take it away, and it would not be smaller"
                            : L"Left as it was: the optimized file would not be smaller";
        } else if (!CxImage::PutInPlace(temp.GetString(), target.c_str())) {
            // As every save over a picture: the replacement keeps the day the photo was made.
            DeleteFileW(temp.GetString());
            return BatchItemResult::Failed(L"The picture cannot be written");
        }
    } else {
        std::wstring written = target;
        const bool saved = inPlace ? image.SaveFile(target.c_str(), type) : SaveToNewName(image, target, type, written);
        if (!saved)
            return BatchItemResult::Failed(L"The picture cannot be written");
        sizeAfter = FileSizeOf(written);
        // A test run measures what the real one would keep.
        if (keep == KeepOriginal::UnlessSmaller) {
            switch (ChooseOptimizedFile(sourceSize, withoutExif.size(), sizeAfter, mustStrip)) {
            case OptimizedFile::Stripped: sizeAfter = withoutExif.size(); break;
            case OptimizedFile::Original: sizeAfter = sourceSize; break;
            case OptimizedFile::Reencoded: break;
            }
        }
        // Beside its original, which stays: no smaller version of it, so not counted.
        if (keep == KeepOriginal::Beside) {
            BatchItemResult done = BatchItemResult::Done();
            done.reason = BesideText(written, false);
            return done;
        }
    }
    engine.m_sizeBefore += sourceSize;
    engine.m_sizeAfter += sizeAfter;
    ++engine.m_optimizedCount;
    if (changed)
        return BatchItemResult::Done();
    BatchItemResult kept = BatchItemResult::Unchanged();
    kept.reason = why;
    return kept;
}

namespace {

// Whether the run rewrites the picture itself: overwriting, into the type it has already.
// "photo.JPEG" rewritten as JPG stays itself rather than gaining a "photo.jpg" beside it.
bool RewritesInPlace(const CBatchEngine& engine, const wchar_t* path)
{
    return engine.m_overwriteOriginal == 1 && GetTypeFromFileName(path) == BatchImageTypeAt(engine.m_outputType).code;
}

// Where the run writes the picture: over itself, beside it or into the output folder.
bool RunTargetPath(const CBatchEngine& engine, const std::wstring& currentFolder, const wchar_t* path,
                   const wchar_t* extension, std::wstring& target)
{
    if (RewritesInPlace(engine, path)) {
        target = path;
        return true;
    }
    return MakeBatchTargetPath(path, currentFolder, engine.m_outputFolder, engine.m_overwriteOriginal == 1, extension,
                               target);
}

// How a picture whose target is itself is treated; any other target is a new file. An output
// folder that is the folder shown, or above a picture's sub-folder, lands on the picture too.
// Optimized over its original into another type, the picture goes beside the original.
KeepOriginal KeepFor(const CBatchEngine& engine, const wchar_t* path, const std::wstring& target, KeepOriginal keep)
{
    if (SamePath(path, target))
        return keep;
    return keep == KeepOriginal::UnlessSmaller && engine.m_overwriteOriginal == 1 ? KeepOriginal::Beside
                                                                                   : KeepOriginal::Never;
}

BatchItemResult RunPictureTask(CBatchEngine& engine, const std::wstring& currentFolder, const wchar_t* path,
                               const wchar_t* extension, KeepOriginal keep)
{
    engine.m_refreshIcon = false;
    std::wstring target;
    if (!RunTargetPath(engine, currentFolder, path, extension, target))
        return BatchItemResult::Failed(L"The target path is too long");
    return SaveOptimizedImage(engine, path, target, KeepFor(engine, path, target, keep), keep == KeepOriginal::UnlessSmaller);
}

} // namespace

BatchItemResult ConvertImages(CBatchEngine& engine, const std::wstring& currentFolder, int, const wchar_t* path)
{
    if (!path) {
        engine.Host().PostFolderReload(1, currentFolder);
        return BatchItemResult::Done();
    }
    return RunPictureTask(engine, currentFolder, path, BatchImageTypeAt(engine.m_outputType).extension,
                          KeepOriginal::Never);
}

BatchItemResult OptimizeImages(CBatchEngine& engine, const std::wstring& currentFolder, int, const wchar_t* path)
{
    const wchar_t* extension = engine.m_outputType == 1 ? L"webp" : L"jpg";
    if (!path) {
        if (!engine.m_testOnly)
            engine.Host().PostFolderReload(1, currentFolder);
        return BatchItemResult::Done();
    }
    if (!engine.m_testOnly)
        return RunPictureTask(engine, currentFolder, path, extension, KeepOriginal::UnlessSmaller);

    engine.m_refreshIcon = false;
    engine.m_deselectDone = false;
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH)
        return BatchItemResult::Failed(L"No temporary folder");
    std::wstring target = folder;
    if (!target.empty() && target.back() == L'\\')
        target.pop_back();
    // A name of its own per picture: several test runs, or browsers, may measure at once.
    target += L"\\_KQOptimized_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
              std::to_wstring(GetCurrentThreadId()) + L"." + extension;
    DeleteFileW(target.c_str());
    // Measured as the real run would keep it.
    std::wstring runTarget;
    const KeepOriginal keep = RunTargetPath(engine, currentFolder, path, extension, runTarget)
                                  ? KeepFor(engine, path, runTarget, KeepOriginal::UnlessSmaller)
                                  : KeepOriginal::Never;
    BatchItemResult result = SaveOptimizedImage(engine, path, target, keep, true);
    DeleteFileW(target.c_str());
    // Written beside: the report names the file the run would write, not the measuring one.
    if (keep == KeepOriginal::Beside && result.result == BATCH_ITEM_DONE && result.changed)
        result.reason = BesideText(runTarget, true);
    result.changed = false; // only measured
    return result;
}
