// The thumbnail cache: key, name and trailer bytes; a second visit served from the cache; what
// a changed source, a bad trailer, a cut-short cache file, a cache that cannot be written and a
// corrupt picture do.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include "LocalFileIO.h"
#include "MD5.h"
#include "PicListTestSupport.h"
#include "ThumbnailCache.h"
#include "ZVUILibApp.h"

using pltest::TestView;
using testsupport::TempFolder;

namespace {

// RGBQUAD fields run blue, green, red, reserved, so this fill is blue 160, green 128 and red 0;
// the pictures written by these tests use it.
const RGBQUAD kTeal = {160, 128, 0, 0};

// An in-memory source for thumbcache::MakeKey, reached through ReadMemory's context pointer.
struct MemoryFile {
    std::string bytes;
};

// Reader callback for MakeKey: copies at most count bytes from offset and returns how many it
// copied. For a 10-byte file, offset 7 and count 1024, it copies 3 bytes.
DWORD ReadMemory(void* context, int64_t offset, void* buffer, DWORD count)
{
    const std::string& bytes = static_cast<MemoryFile*>(context)->bytes;
    // An offset at or past the end gives 0 rather than a negative length.
    if (offset >= int64_t(bytes.size()))
        return 0;
    const DWORD n = DWORD(std::min<int64_t>(count, int64_t(bytes.size()) - offset));
    std::memcpy(buffer, bytes.data() + offset, n);
    return n;
}

// Byte i is (i * 7 + 3) wrapped to a byte, so bytes 0 and 1 are 3 and 10, and samples taken at
// different offsets differ.
std::string Pattern(size_t size)
{
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// A picture over the direct-load limit: it goes through the cache.
std::wstring LargePicture(const TempFolder& dir, const wchar_t* name, long width = 320, long height = 240)
{
    // An empty path reports a failed write, so callers assert that the result is not empty.
    const std::wstring path = dir.At(name);
    return pltest::WritePicture(path, width, height, kTeal) ? path : L"";
}

// The last count bytes of a file, or an empty string if the file is shorter. The tests use it to
// read the 32-byte trailer.
std::string Tail(const std::wstring& path, size_t count)
{
    const std::string bytes = TempFolder::Get(path);
    return bytes.size() < count ? std::string() : bytes.substr(bytes.size() - count);
}

// Reads a little-endian 32-bit value. For example, the bytes D0 07 00 00 give 2000.
uint32_t Le32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// A folder holding one large picture, scanned and loaded: its thumbnail shows at full size.
void ExpectLargeThumbnailShown(TestView& view, const std::wstring& folder)
{
    // The ASSERTs here end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test.
    ASSERT_TRUE(view.Scan(folder));
    ASSERT_TRUE(view.LoadAll());
    KQ_PIC_LIST_ITEM item = {};
    ASSERT_TRUE(view.GetItem(0, &item));
    // m_imgBroken is what the view shows for a picture it could not make; a real thumbnail must
    // differ from it.
    ASSERT_NE(item.pImage, &view.m_imgBroken);
    // A 320 x 240 picture comes out 256 wide, as the second-visit test also shows.
    EXPECT_EQ(item.pImage->GetWidth(), 256u);
}

} // namespace

// The key is 8 bytes of time and 8 bytes of size, both little-endian, then four 1024-byte samples:
// 16 + 4096 = 4112 bytes. The sample offsets fall at quarters of the size, rounded down: 10 gives
// 0, 2, 5, 7 and 5000 gives 0, 1250, 2500, 3750.
TEST(ThumbnailCacheKey, TimeSizeAndFourSamples)
{
    struct Case {
        size_t size;
        size_t offsets[4];
    } cases[] = {
        {10, {0, 2, 5, 7}},
        {5000, {0, 1250, 2500, 3750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        MemoryFile file = {Pattern(c.size)};
        const uint64_t time = 0x0123456789ABCDEFull;
        const std::vector<uint8_t> key = thumbcache::MakeKey(time, c.size, ReadMemory, &file);
        ASSERT_EQ(key.size(), 4112u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(key[i], uint8_t(time >> (8 * i)));
            EXPECT_EQ(key[8 + i], uint8_t(uint64_t(c.size) >> (8 * i)));
        }
        for (int s = 0; s < 4; ++s) {
            // A sample near the end is padded with zeros. With size 10 and offset 7, three file
            // bytes are followed by 1021 zeros.
            const size_t available = std::min<size_t>(1024, c.size - c.offsets[s]);
            for (size_t k = 0; k < 1024; ++k) {
                const uint8_t expected = k < available ? uint8_t(file.bytes[c.offsets[s] + k]) : 0;
                // Stopping at the first mismatch in a sample keeps one bad sample from reporting
                // 1024 failures.
                if (key[16 + s * 1024 + k] != expected) {
                    ADD_FAILURE() << "sample " << s << " byte " << k;
                    break;
                }
            }
        }

        // The same key from the file on disk.
        TempFolder dir;
        ASSERT_TRUE(pltest::WriteBytes(dir.At(L"f.bin"), file.bytes));
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExW(dir.At(L"f.bin").c_str(), GetFileExInfoStandard, &data));
        // FILETIME splits the 64-bit write time into high and low halves; MakeFileKey must use
        // this joined value as the key's time.
        const uint64_t written = uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
        std::vector<uint8_t> fromFile;
        ASSERT_TRUE(thumbcache::MakeFileKey(GetLocalFileIO(), dir.At(L"f.bin").c_str(), fromFile));
        EXPECT_EQ(fromFile, thumbcache::MakeKey(written, c.size, ReadMemory, &file));
    }
}

TEST(ThumbnailCacheKey, NameIsTheDigestWithTwoDots)
{
    // The name depends only on the key bytes, so any fixed key will do.
    const std::vector<uint8_t> key(4112, 0x5A);
    char digest[33];
    MD5String(key.data(), key.size(), digest);
    // The expected name is the folder, a backslash, the 32 hex digits of the key's MD5, then
    // "..webp".
    const std::wstring expected = L"C:\\thumbs\\" + std::wstring(digest, digest + 32) + L"..webp";
    EXPECT_EQ(std::wstring(thumbcache::CacheFileName(L"C:\\thumbs", key).GetString()), expected);
}

// The trailer layout is: 8 bytes of taken time, then 4-byte bpp, height and width, then the value
// 32, the magic "KQTB" and four zero bytes, all little-endian.
TEST(ThumbnailCacheKey, TrailerBytesAndTheirCheck)
{
    IMAGR_FILE_INFO info = {};
    info.tTaken = 0x1122334455667788ll;
    info.nBpp = 24;
    info.nHeight = 2000;
    info.nWidth = 3000;
    uint8_t trailer[32];
    thumbcache::MakeTrailer(info, trailer);
    const uint8_t expected[32] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 24, 0, 0, 0, 0xD0, 0x07, 0, 0,
                                  0xB8, 0x0B, 0, 0, 32, 0, 0, 0, 'K', 'Q', 'T', 'B', 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(trailer, expected, 32), 0);

    IMAGR_FILE_INFO read = {};
    ASSERT_TRUE(thumbcache::ReadTrailer(trailer, read));
    EXPECT_EQ(read.nWidth, 3000u);
    EXPECT_EQ(read.nHeight, 2000u);
    EXPECT_EQ(read.nBpp, 24);
    EXPECT_EQ(read.tTaken, info.tTaken);

    struct Bad {
        int at;
        uint8_t value;
    } bad[] = {{24, 'k'}, {27, 'X'}, {20, 31}, {21, 1}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.at);
        uint8_t broken[32];
        std::memcpy(broken, trailer, 32);
        broken[b.at] = b.value;
        IMAGR_FILE_INFO kept = {};
        kept.nWidth = 7;
        // A rejected trailer must leave the output untouched, so the width set beforehand stays 7.
        EXPECT_FALSE(thumbcache::ReadTrailer(broken, kept));
        EXPECT_EQ(kept.nWidth, 7u);
    }
}

TEST(ThumbnailCache, ASecondVisitDecodesNoSource)
{
    TempFolder dir, cache;
    const std::wstring source = LargePicture(dir, L"big.bmp");
    ASSERT_FALSE(source.empty());
    TestView view(cache.Root());
    view.m_strThumbnailFolder = cache.At(L"made\\here").c_str(); // created on demand

    CZVImage first;
    CKQListFile entry;
    CKQListFile::String cachePath;
    // The first load decodes the source, writes the cache file and fills the entry with the
    // source's own size, not the thumbnail's.
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &first, cachePath, &entry));
    EXPECT_EQ(view.m_nSourceDecodes, 1);
    EXPECT_EQ(first.GetWidth(), 256u);
    EXPECT_EQ(first.GetHeight(), 192u);
    EXPECT_EQ(entry.m_info.nWidth, 320u);

    const std::wstring name = cachePath.GetString();
    // That is the folder length, 1 for the backslash, 32 digest digits and 6 for "..webp".
    ASSERT_EQ(name.size(), cache.At(L"made\\here").size() + 1 + 32 + 6);
    EXPECT_EQ(name.substr(name.size() - 6), L"..webp");
    const std::string tail = Tail(name, 32);
    ASSERT_EQ(tail.size(), 32u);
    EXPECT_EQ(tail.substr(24, 4), "KQTB");
    // Width sits at offset 16 and height at offset 12, matching the layout checked in
    // TrailerBytesAndTheirCheck.
    EXPECT_EQ(Le32(tail, 16), 320u);
    EXPECT_EQ(Le32(tail, 12), 240u);
    EXPECT_EQ(Le32(tail, 20), 32u);
    // The cache file carries no Exif block.
    EXPECT_EQ(TempFolder::Get(name).find("Exif"), std::string::npos);

    CZVImage second;
    CKQListFile again;
    CKQListFile::String secondPath;
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &second, secondPath, &again));
    // The count stays at 1: the second load comes from the cache file at the same path, with the
    // source size taken from its trailer.
    EXPECT_EQ(view.m_nSourceDecodes, 1);
    EXPECT_EQ(std::wstring(secondPath.GetString()), name);
    EXPECT_EQ(second.GetWidth(), 256u);
    EXPECT_EQ(again.m_info.nWidth, 320u);
    EXPECT_EQ(again.m_info.nHeight, 240u);
}

TEST(ThumbnailCache, TouchingTheSourceGivesANewName)
{
    TempFolder dir, cache;
    const std::wstring source = LargePicture(dir, L"big.bmp");
    TestView view(cache.Root());
    CZVImage picture;
    CKQListFile entry;
    CKQListFile::String before, after;
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &picture, before, &entry));
    // Write-attribute access is enough to change the times; the contents stay as they were.
    HANDLE file = CreateFileW(source.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The fields are {low, high}. Any new write time changes the key's first 8 bytes, so the name
    // changes too.
    FILETIME later = {0x12345678, 0x01D00000};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &later));
    CloseHandle(file);
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &picture, after, &entry));
    EXPECT_NE(std::wstring(before.GetString()), std::wstring(after.GetString()));
    // A new name means no cache file is found, so the source is decoded a second time.
    EXPECT_EQ(view.m_nSourceDecodes, 2);
    EXPECT_NE(GetFileAttributesW(before.GetString()), INVALID_FILE_ATTRIBUTES); // the old one stays
}

TEST(ThumbnailCache, ABadTrailerStillServesAndACutShortFileIsReplaced)
{
    TempFolder dir, cache;
    const std::wstring source = LargePicture(dir, L"big.bmp");
    TestView view(cache.Root());
    CZVImage picture;
    CKQListFile entry;
    CKQListFile::String cachePath;
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &picture, cachePath, &entry));
    const std::wstring name = cachePath.GetString();
    std::string bytes = TempFolder::Get(name);

    std::string badTrailer = bytes;
    // Zeroing the whole trailer removes its magic, so ReadTrailer rejects it.
    std::memset(&badTrailer[badTrailer.size() - 32], 0, 32);
    ASSERT_TRUE(pltest::WriteBytes(name, badTrailer));
    CKQListFile kept;
    kept.m_info.nWidth = 11;
    kept.m_info.tTaken = 99;
    CZVImage served;
    // The image is still served from the cache with no decode, but the entry keeps its earlier
    // width and time because the trailer was rejected.
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &served, cachePath, &kept));
    EXPECT_EQ(view.m_nSourceDecodes, 1);
    EXPECT_EQ(served.GetWidth(), 256u);
    EXPECT_EQ(kept.m_info.nWidth, 11u);
    EXPECT_EQ(kept.m_info.tTaken, 99);

    // Cut to 100 bytes, the file can no longer be used: the source is decoded again and the file
    // is rewritten.
    ASSERT_TRUE(pltest::WriteBytes(name, bytes.substr(0, 100)));
    CZVImage remade;
    ASSERT_TRUE(view.LoadThumbnail(source.c_str(), &remade, cachePath, &entry));
    EXPECT_EQ(view.m_nSourceDecodes, 2);
    // The rewritten file matches the first one byte for byte, so the encoding is repeatable.
    EXPECT_EQ(TempFolder::Get(name), bytes);
}

TEST(ThumbnailCache, ThumbnailsShowWithTheCacheOffOrUnwritable)
{
    // CacheOff turns caching off. FolderIsAFile points the thumbnail folder at an existing file,
    // so no cache file can be created under it.
    enum Setup { CacheOff, FolderIsAFile };
    for (Setup setup : {CacheOff, FolderIsAFile}) {
        SCOPED_TRACE(int(setup));
        TempFolder dir, cache;
        ASSERT_FALSE(LargePicture(dir, L"big.bmp").empty());
        TestView view(cache.Root());
        if (setup == CacheOff) {
            view.m_bThumbnailCache = false;
        } else {
            ASSERT_TRUE(pltest::WriteBytes(cache.At(L"file"), "x"));
            view.m_strThumbnailFolder = cache.At(L"file").c_str();
        }
        ASSERT_NO_FATAL_FAILURE(ExpectLargeThumbnailShown(view, dir.Root()));
        // With the cache off the folder stays empty; otherwise the only entry is the file named
        // "file" itself.
        EXPECT_EQ(cache.List().size(), setup == CacheOff ? 0u : 1u);
    }
}

// A folder lookup that empties the path and reports failure, so no documents folder can be found.
BOOL WINAPI NoSystemFolder(HWND, LPWSTR path, int, BOOL)
{
    path[0] = 0;
    return FALSE;
}

// Without a documents folder there is no thumbnail folder: a large picture still shows, and its
// cache file is written nowhere (before, at the drive's root).
TEST(ThumbnailCache, WithoutADocumentsFolderNoCacheFileIsWritten)
{
    TempFolder dir, current;
    const std::wstring picture = LargePicture(dir, L"big.bmp");
    ASSERT_FALSE(picture.empty());
    std::vector<uint8_t> key;
    ASSERT_TRUE(thumbcache::MakeFileKey(GetLocalFileIO(), picture.c_str(), key));
    wchar_t was[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, was);
    ASSERT_TRUE(::SetCurrentDirectoryW(current.Root().c_str()));
    wchar_t atRoot[MAX_PATH] = {};
    ::GetFullPathNameW(thumbcache::CacheFileName(L"", key).GetString(), MAX_PATH, atRoot, nullptr);
    // Saves the app's thumbnail folder, clears it and installs the failing lookup so it cannot be
    // found again; both are restored after the view's scope.
    auto& folders = CZVUILibApp::GetInstance().m_folders;
    const ALT::TString<wchar_t, 0, 8> thumbnails = folders[KQ_FOLDER_THUMBNAIL];
    folders[KQ_FOLDER_THUMBNAIL].Free();
    const SpecialFolderLookup lookup = SetSpecialFolderLookup(NoSystemFolder);
    {
        TestView view(L"");
        ASSERT_NO_FATAL_FAILURE(ExpectLargeThumbnailShown(view, dir.Root()));
        // The workers are stopped before the view is destroyed, so any cache write has already
        // happened or never will before the check below.
        view.StopAll();
    }
    SetSpecialFolderLookup(lookup);
    folders[KQ_FOLDER_THUMBNAIL] = thumbnails;
    ::SetCurrentDirectoryW(was);
    // On failure the message prints the path that was written.
    EXPECT_EQ(::GetFileAttributesW(atRoot), INVALID_FILE_ATTRIBUTES) << std::string(atRoot, atRoot + wcslen(atRoot));
    ::DeleteFileW(atRoot);
    // Nothing may appear in the current directory either.
    EXPECT_TRUE(current.List().empty());
}

// A pass's threads write the cache files of its thumbnails after the thumbnails: each file as a
// thumbnail made alone writes it, and the next visit decodes no source.
TEST(ThumbnailCache, APassWritesTheCacheFileOfEveryThumbnail)
{
    TempFolder dir, cache, alone;
    const int count = 6;
    std::vector<std::wstring> sources;
    for (int i = 0; i < count; ++i)
        sources.push_back(LargePicture(dir, (L"big" + std::to_wstring(i) + L".bmp").c_str(), 300 + 10 * i, 240));
    // A view working alone writes the expected cache files one by one into a separate folder;
    // their names are reused below.
    TestView reference(alone.Root());
    for (const std::wstring& source : sources) {
        CZVImage picture;
        CKQListFile entry;
        CKQListFile::String cachePath;
        ASSERT_TRUE(reference.LoadThumbnail(source.c_str(), &picture, cachePath, &entry));
    }
    const std::vector<std::wstring> names = alone.List();
    ASSERT_EQ(names.size(), size_t(count));

    TestView view(cache.Root());
    // Three workers make thumbnails at once, so the cache files are written from several threads.
    view.m_nPreviewWorkers = 3;
    ASSERT_TRUE(view.Scan(dir.Root()));
    ASSERT_TRUE(view.LoadAll());
    // A file is listed as soon as its writer creates it, and cannot be read while it writes.
    EXPECT_TRUE(pltest::WaitFor([&] {
        for (const std::wstring& name : names)
            if (TempFolder::Get(cache.At(name.c_str())) != TempFolder::Get(alone.At(name.c_str())))
                return false;
        return cache.List().size() == size_t(count);
    }));
    for (const std::wstring& name : names)
        EXPECT_EQ(TempFolder::Get(cache.At(name.c_str())), TempFolder::Get(alone.At(name.c_str())));
    // Stops the workers before a second view opens the same cache.
    view.StopAll();

    TestView again(cache.Root());
    ASSERT_TRUE(again.Scan(dir.Root()));
    ASSERT_TRUE(again.LoadAll());
    // Every cache file is present and readable, so the new view decodes nothing.
    EXPECT_EQ(again.m_nSourceDecodes, 0);
}

TEST(ThumbnailCache, ACorruptPictureIsTriedOnce)
{
    TempFolder dir, cache;
    // Neither file is a picture: one small PNG and one 300,000-byte BMP, large enough to go
    // through the cache.
    ASSERT_TRUE(pltest::WriteBytes(dir.At(L"small.png"), "not a picture"));
    ASSERT_TRUE(pltest::WriteBytes(dir.At(L"large.bmp"), std::string(300000, 'B')));
    TestView view(cache.Root());
    ASSERT_TRUE(view.Scan(dir.Root()));
    ASSERT_TRUE(view.LoadAll());
    // Each file is tried exactly once.
    EXPECT_EQ(view.m_nSourceDecodes, 2);
    for (int i = 0; i < 2; ++i) {
        KQ_PIC_LIST_ITEM item = {};
        ASSERT_TRUE(view.GetItem(i, &item));
        EXPECT_EQ(item.pImage, &view.m_imgBroken);
        // LoadPreviewImage still returns true for an entry already tried, but it decodes nothing
        // more.
        EXPECT_TRUE(view.LoadPreviewImage(i)); // already tried: nothing more
    }
    EXPECT_EQ(view.m_nSourceDecodes, 2);
}

TEST(ThumbnailCache, PortraitsComeUpright)
{
    TempFolder cache;
    TestView view(cache.Root());
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        CZVImage picture;
        CKQListFile entry;
        CKQListFile::String cachePath;
        // The second visit comes from the cache, so the decode count stays 1 and the trailer must
        // give back the same 32 x 16 size and a nonzero taken time.
        ASSERT_TRUE(view.LoadThumbnail(pltest::Fixture(L"orient6.jpg").c_str(), &picture, cachePath, &entry));
        EXPECT_EQ(view.m_nSourceDecodes, 1);
        EXPECT_EQ(picture.GetWidth(), 32u);
        EXPECT_EQ(picture.GetHeight(), 16u);
        EXPECT_EQ(entry.m_info.nWidth, 32u);
        EXPECT_EQ(entry.m_info.nHeight, 16u);
        EXPECT_NE(entry.m_info.tTaken, 0);
    }
}

TEST(ThumbnailCache, ThumbnailsStayWithinTheBudget)
{
    TempFolder dir, cache;
    const int count = 40;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(pltest::WritePicture(dir.At(L"p" + std::to_wstring(100 + i) + L".png"), 64, 64, kTeal));
    TestView view(cache.Root());
    ASSERT_TRUE(view.Scan(dir.Root()));
    view.m_nBoxWidth = 32;
    view.m_nBoxHeight = 32;
    // A 64 x 64 thumbnail with its 32 x 32 copy takes 12,288 + 3,072 bytes: room for about eight.
    view.m_nThumbnailBudget = 8 * 15360;
    // Entries 0 to 3 form the preview range, which must survive any release.
    view.UpdatePreviewImageList(0, 4, true);
    for (int i = 0; i < count; ++i)
        view.LoadPreviewImage(i);
    int held = 0;
    view.Lock();
    for (int i = 0; i < count; ++i) {
        const CKQListFile* file = view.File(i);
        if (i < 4) {
            EXPECT_NE(file->m_pImage, nullptr) << i; // the preview range is kept
        }
        if (file->m_pImage) {
            ++held;
        } else {
            // A released thumbnail has its tried flag cleared, so it will be made again.
            EXPECT_EQ(file->m_bThumbTried, 0) << i; // released ones are made again later
        }
    }
    view.Unlock();
    // The budget allows about 8, and up to 16 may be attached between weighings, so the total
    // stays under 24.
    EXPECT_LT(held, 8 + 16);
}

// Scrolling asks for a pass at every step, so a pass's cache copies may wait long for their
// writing: they count in the budget with the held thumbnails.
TEST(ThumbnailCache, PendingCacheCopiesStayWithinTheBudgetWhileScrolling)
{
    TempFolder dir, cache;
    const int count = 40;
    for (int i = 0; i < count; ++i)
        ASSERT_FALSE(LargePicture(dir, (L"p" + std::to_wstring(100 + i) + L".bmp").c_str()).empty());
    TestView view(cache.Root());
    ASSERT_TRUE(view.Scan(dir.Root()));
    view.m_nBoxWidth = 32;
    view.m_nBoxHeight = 32;
    // A 256 x 192 thumbnail takes 147,456 bytes, its copy as many: room for about eight.
    view.m_nThumbnailBudget = 8 * 150000;
    std::atomic<bool> scrolling{true};
    // Wakes the preview every millisecond, as a scrolling wheel asks for a new pass at each step.
    std::thread wheel([&] {
        while (scrolling) {
            view.WakePreview();
            Sleep(1);   // time itself: the wheel's pace
        }
    });
    uint64_t most = 0;
    // Moves the preview range four entries at a time and waits until all four have thumbnails.
    for (int first = 0; first < count; first += 4) {
        view.UpdatePreviewImageList(first, 4, true);
        EXPECT_TRUE(pltest::WaitFor([&] {
            view.Lock();
            bool made = true;
            for (int i = first; i < first + 4; ++i)
                made = made && view.File(i)->m_pImage;
            view.Unlock();
            return made;
        }));
        uint64_t held = 0;
        view.Lock();
        // Each held thumbnail is weighed as row stride times height, plus its small copy if it has
        // one.
        for (int i = 0; i < count; ++i)
            if (const CKQImageFile* image = view.File(i)->m_pImage)
                held += uint64_t(image->GetEffWidth()) * image->GetHeight() +
                        (image->m_pSmallImage ? uint64_t(image->m_pSmallImage->GetEffWidth()) * image->m_pSmallImage->GetHeight() : 0);
        view.Unlock();
        uint64_t pending = 0;
        {
            // Pending cache copies are read under the lock their writers use.
            std::lock_guard<std::mutex> hold(view.m_cacheFilesLock);
            for (const auto& copy : view.m_cacheFiles)
                pending += uint64_t(copy.picture->GetEffWidth()) * copy.picture->GetHeight();
        }
        // Keeps the peak of held and pending bytes across every step.
        most = std::max(most, held + pending);
    }
    scrolling = false;
    wheel.join();
    // The held thumbnails are weighed every 16 attaches, so they may pass the budget by as many.
    EXPECT_LT(most, view.m_nThumbnailBudget + 16 * 150000);
}
