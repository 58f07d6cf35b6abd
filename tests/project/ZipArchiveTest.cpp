/*
 * Tests the folder zipping, folder extraction, single-file adding and in-memory entry reading that
 * ZipArchive.h declares. The tests build archives entry by entry with minizip through
 * WriteArchive, including raw entries whose headers state a chosen size and CRC. They read the
 * results back with ReadEntries, List and the file-time helpers. Every test works inside its own
 * TempFolder. The refusal tests also check that a failed extraction or zip leaves nothing in that
 * folder but the archive.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include <shlobj.h>
#include <zlib.h>
#include "TestSupport.h"
#include "ZipArchive.h"

namespace {

using testsupport::TempFolder;

// Bit 11 of the zip general-purpose flag, which marks an entry name as UTF-8; entries carry it
// unless a test clears it.
const int kUtf8 = 2048;
// 2021-06-15 10:20:30, local time, as zip stores it.
const uLong kDosDate = (uLong((2021 - 1980) << 9 | 6 << 5 | 15) << 16) | (10 << 11 | 20 << 5 | 30 / 2);
// Same packing as kDosDate: the high word holds years since 1980, month and day, and the low word
// holds hour, minute and seconds halved, since DOS time keeps two-second steps.
const uLong kOtherDosDate = (uLong((2019 - 1980) << 9 | 2 << 5 | 3) << 16) | (4 << 11 | 5 << 5 | 6 / 2);

// One entry as the test writes it with minizip. raw: data is already deflated (or stored) and the
// header gets statedSize and crc, true or not.
struct Entry {
    std::string name;
    std::string data;
    // Holding kUtf8 by default means the UTF-8 names the tests write are declared as UTF-8; a flag
    // of 0 makes the reader take the bytes in another code page.
    int flag = kUtf8;
    // A method of 0 writes the entry stored, that is, uncompressed.
    int method = Z_DEFLATED;
    uLong dosDate = kDosDate;
    bool raw = false;
    // Used only when raw is set; it goes into the header as the uncompressed size and may differ
    // from what the data inflates to.
    uLong statedSize = 0;
    uLong crc = 0;
};

// Seeding crc32 with 0 gives the CRC-32 of the whole string, the value a zip header records for
// that data.
uLong Crc(const std::string& data)
{
    return crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
}

std::string RawDeflate(const std::string& data)
{
    z_stream stream = {};
    // Negative window bits give a raw deflate stream without the zlib header and trailer, which is
    // the form zip entries hold.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so that the single Z_FINISH call below can write the whole
    // stream; total_out then trims it to the bytes written.
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Returns true only when the archive opened, every entry was written and the archive closed.
bool WriteArchive(const std::wstring& path, const std::vector<Entry>& entries)
{
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    // fill_win32_filefunc64W lets minizip open the wide path, so archive paths outside the ANSI
    // code page work.
    zipFile archive = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!archive)
        return false;
    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info = {};
        info.dosDate = entry.dosDate;
        // Arguments after the name are: no extra fields or comment, the entry's method, level 9,
        // the raw switch, raw window bits, memory level 8, no password, version 0, the entry's
        // flag and no zip64. Once ok is false, the remaining steps are skipped but the archive is
        // still closed below.
        ok = ok && zipOpenNewFileInZip4_64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           entry.method, 9, entry.raw, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                           0, entry.flag, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(archive, entry.data.data(), unsigned(entry.data.size())) == ZIP_OK;
        // A raw entry is closed with the stated size and CRC, so the header can state values that
        // do not match the data.
        ok = ok && (entry.raw ? zipCloseFileInZipRaw64(archive, entry.statedSize, entry.crc)
                              : zipCloseFileInZip(archive)) == ZIP_OK;
    }
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

struct StoredEntry {
    std::string name;
    uLong flag;
    uLong method;
    uLong dosDate;
};

// Yields entries in central directory order; an archive that cannot be opened gives an empty
// vector, and an entry whose info cannot be read is left out.
std::vector<StoredEntry> ReadEntries(const std::wstring& path)
{
    std::vector<StoredEntry> entries;
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    unzFile archive = unzOpen2_64(path.c_str(), &io);
    if (!archive)
        return entries;
    // The loop ends at the first status other than UNZ_OK, which is the end of the list or an
    // error.
    for (int step = unzGoToFirstFile(archive); step == UNZ_OK; step = unzGoToNextFile(archive)) {
        unz_file_info64 info;
        // A name longer than this buffer is cut, which the short names here never reach.
        char name[1024];
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) == UNZ_OK)
            entries.push_back({name, info.flag, info.compression_method, info.dosDate});
    }
    unzClose(archive);
    return entries;
}

// Gives the last-write time in the packed form zip stores, converting to local time first as zip
// keeps local times; 0 when the file cannot be opened or a conversion fails.
uLong DosDateOf(const std::wstring& path)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets the call open folders as well as files.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME written, local;
    WORD date = 0, time = 0;
    if (file != INVALID_HANDLE_VALUE) {
        if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local))
            FileTimeToDosDateTime(&local, &date, &time);
        CloseHandle(file);
    }
    return (uLong(date) << 16) | time;
}

// The inverse of DosDateOf: the high word is taken as the date and the low word as the time, the
// local time is made UTC and only the last-write time is set.
bool SetDosDate(const std::wstring& path, uLong dosDate)
{
    FILETIME local, stamp;
    if (!DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local) || !LocalFileTimeToFileTime(&local, &stamp))
        return false;
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs, so the file's data is never opened
    // for writing.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetFileTime(file, nullptr, nullptr, &stamp);
    CloseHandle(file);
    return set;
}

// Names in a folder, sorted; {"<absent>"} when it does not exist.
std::vector<std::wstring> List(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    // An existing empty folder gives an empty vector, which tests can tell apart from {"<absent>"}
    // for a folder that was never made.
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return {L"<absent>"};
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    // Sorting makes the comparisons independent of the order in which the file system lists names.
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring OutDir()
{
    // Creating a folder that already exists fails without harm, so the result is the path in both
    // cases.
    const std::wstring out = testsupport::BinDir() + L"\\..\\out";
    CreateDirectoryW(out.c_str(), nullptr);
    return out;
}

TEST(ZipArchive, EmptyFolderRoundTrip)
{
    TempFolder temp;
    const std::wstring source = temp.At(L"empty");
    ASSERT_TRUE(CreateDirectoryW(source.c_str(), nullptr));
    const std::wstring archive = temp.At(L"empty.zip");
    // ZipFolder takes a search pattern, folder plus "\\*.*", not a bare folder.
    ASSERT_TRUE(ZipFolder((source + L"\\*.*").c_str(), archive.c_str()));
    EXPECT_TRUE(ReadEntries(archive).empty());
    const std::wstring target = temp.At(L"target");
    ASSERT_TRUE(UnzipToFolder(archive.c_str(), target.c_str()));
    // Empty rather than {"<absent>"}: extracting an archive without entries still creates the
    // target folder.
    EXPECT_TRUE(List(target).empty());
}

// Names beyond the ANSI code page, in the tree and in the archive's own path.
TEST(ZipArchive, NestedFolderRoundTrip)
{
    const struct {
        const wchar_t* folder;
        const wchar_t* file;
        const wchar_t* archive;
        const char* folderEntry; // UTF-8
        const char* fileEntry;
    } cases[] = {
        {L"a\\b", L"c.txt", L"folder.zip", "a/b/", "a/b/c.txt"},
        {L"\x4E2D\x6587\\b", L"\xD83D\xDE00.txt", L"\x9879\x76EE\xD83D\xDE00.zip", "\xE4\xB8\xAD\xE6\x96\x87/b/",
         "\xE4\xB8\xAD\xE6\x96\x87/b/\xF0\x9F\x98\x80.txt"},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const std::wstring source = temp.At(L"source");
        const std::wstring folder = source + L"\\" + c.folder;
        ASSERT_EQ(SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr), ERROR_SUCCESS);
        const std::wstring file = folder + L"\\" + c.file;
        const std::string content(10000, 'x');
        ASSERT_TRUE(TempFolder::Put(file, content));
        // A known last-write time lets the test check the stored date of the file entry and the
        // time restored on extraction.
        ASSERT_TRUE(SetDosDate(file, kDosDate));
        const std::wstring archive = temp.At(c.archive);
        ASSERT_TRUE(ZipFolder((source + L"\\*.*").c_str(), archive.c_str()));

        // Keeps the folder entry up to and including its first '/', e.g. "a/b/" gives "a/", the
        // entry expected for the top folder.
        const std::string top = std::string(c.folderEntry).substr(0, std::string(c.folderEntry).find('/') + 1);
        const std::vector<StoredEntry> entries = ReadEntries(archive);
        // Three entries in this order show that each folder is written as its own entry before
        // what it holds.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, top);
        EXPECT_EQ(entries[1].name, c.folderEntry);
        EXPECT_EQ(entries[2].name, c.fileEntry);
        for (const StoredEntry& entry : entries) {
            EXPECT_EQ(entry.flag & kUtf8, uLong(kUtf8)) << entry.name;
            EXPECT_EQ(entry.flag & 2, 2u) << entry.name; // maximum compression
            EXPECT_EQ(entry.method, uLong(Z_DEFLATED)) << entry.name;
        }
        EXPECT_EQ(entries[2].dosDate, kDosDate);

        const std::wstring target = temp.At(L"target");
        ASSERT_TRUE(UnzipToFolder(archive.c_str(), target.c_str()));
        const std::wstring extracted = target + L"\\" + c.folder + L"\\" + c.file;
        EXPECT_EQ(TempFolder::Get(extracted), content);
        EXPECT_EQ(DosDateOf(extracted), kDosDate);
        // Compares contents, not pointers; only the plain-named archive is copied to the output
        // folder next to the binaries.
        if (c.archive == std::wstring(L"folder.zip")) {
            const std::wstring shown = OutDir() + L"\\folder.zip";
            DeleteFileW(shown.c_str());
            EXPECT_TRUE(CopyFileW(archive.c_str(), shown.c_str(), FALSE));
        }
    }
}

TEST(ZipArchive, EntryNamesInTheAnsiCodePage)
{
    TempFolder temp;
    const std::wstring name = L"caf\x00E9.txt";
    const std::string ansi = WideToMultiByte(name, CP_ACP);
    // Skips when the code page cannot hold the name or is UTF-8 itself, where ANSI bytes and UTF-8
    // bytes would be the same.
    if (ansi.empty() || MultiByteToWide(ansi, CP_UTF8) == name)
        GTEST_SKIP() << "the ANSI code page holds no such name apart from UTF-8";
    const std::wstring file = temp.At(name);
    ASSERT_TRUE(TempFolder::Put(file, "ansi"));
    const std::wstring archive = temp.At(L"ansi.zip");
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    zipFile zip = zipOpen2_64(archive.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    ASSERT_NE(zip, nullptr);
    // With false, the test expects the name stored as ANSI bytes with the UTF-8 bit clear;
    // extraction must then decode it in the ANSI code page.
    EXPECT_TRUE(ZipAddFile(zip, name.c_str(), file.c_str(), false));
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    const std::vector<StoredEntry> entries = ReadEntries(archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, ansi);
    EXPECT_EQ(entries[0].flag & kUtf8, 0u);

    const std::wstring target = temp.At(L"target");
    ASSERT_TRUE(UnzipToFolder(archive.c_str(), target.c_str()));
    EXPECT_EQ(TempFolder::Get(target + L"\\" + name), "ansi");
}

// Later entries of the same name replace earlier ones and take their own times; stored entries
// are read as deflated ones are.
TEST(ZipArchive, ExtractionReplacesFilesAndSetsStoredTimes)
{
    TempFolder temp;
    const std::wstring archive = temp.At(L"twice.zip");
    Entry first{"x.txt", "one"};
    first.dosDate = kOtherDosDate;
    Entry second{"x.txt", "second"};
    // The second x.txt is stored and keeps the default date, so its content and time both differ
    // from the first one's.
    second.method = 0;
    Entry folderEntry{"d/", ""};
    Entry inFolder{"d/y.txt", "why"};
    inFolder.dosDate = kOtherDosDate;
    ASSERT_TRUE(WriteArchive(archive, {first, second, folderEntry, inFolder}));
    const std::wstring target = temp.At(L"target");
    ASSERT_TRUE(UnzipToFolder(archive.c_str(), target.c_str()));
    EXPECT_EQ(TempFolder::Get(target + L"\\x.txt"), "second");
    // The time comes from the later entry, showing that the replacing entry's date, not the first
    // one's, ends on the file.
    EXPECT_EQ(DosDateOf(target + L"\\x.txt"), kDosDate);
    EXPECT_EQ(TempFolder::Get(target + L"\\d\\y.txt"), "why");
    EXPECT_EQ(DosDateOf(target + L"\\d\\y.txt"), kOtherDosDate);

    // The destination is always a fresh folder.
    EXPECT_FALSE(UnzipToFolder(archive.c_str(), target.c_str()));
    EXPECT_EQ(TempFolder::Get(target + L"\\x.txt"), "second");
}

// An entry written without a date (0, no valid DOS date) extracts whole; only its stamp is left.
TEST(ZipArchive, EntriesWithoutADateExtract)
{
    TempFolder temp;
    const std::wstring archive = temp.At(L"undated.zip");
    Entry undated{"main.xml", "<KQEditor/>"};
    // A date word of 0 has month and day 0, which no DOS date holds; extraction must still write
    // the data.
    undated.dosDate = 0;
    Entry stored{"Image0.webp", "RIFF"};
    stored.dosDate = 0;
    stored.method = 0;
    ASSERT_TRUE(WriteArchive(archive, {undated, stored}));
    const std::wstring target = temp.At(L"target");
    ASSERT_TRUE(UnzipToFolder(archive.c_str(), target.c_str()));
    EXPECT_EQ(TempFolder::Get(target + L"\\main.xml"), "<KQEditor/>");
    EXPECT_EQ(TempFolder::Get(target + L"\\Image0.webp"), "RIFF");
}

// Names that a careless join would put outside the folder or onto a device, and damaged or
// oversized archives. A good entry comes first, so that what was written must be removed.
TEST(ZipArchive, HostileArchivesAreRefusedWhole)
{
    // Two MiB of zeros deflate to very little, so only the inflated size can exceed the 1 MiB
    // entry cap set below.
    const std::string bomb(2 << 20, '\0');
    const std::string text(5000, 'a');
    const auto raw = [](const std::string& name, const std::string& data, int method, uLong statedSize, uLong crc) {
        Entry entry{name, data};
        entry.method = method;
        entry.raw = true;
        entry.statedSize = statedSize;
        entry.crc = crc;
        return entry;
    };
    Entry ansiEscape{"..\\evil.txt", "x"};
    ansiEscape.flag = 0;
    UnzipLimits small;
    small.maxEntryBytes = 1 << 20;
    // Four entries of 900 KiB each pass the per-entry cap of 1 MiB but sum to 3600 KiB, beyond the
    // 3 MiB total.
    small.maxTotalBytes = 3 << 20;
    // How the reader into memory takes the same archive: it has no folder to join names to.
    enum Reader { kOpenRefuses, kReadRefuses, kFolderOnly };
    const struct {
        const char* what;
        std::vector<Entry> entries;
        UnzipLimits limits;
        // Cases that list no reader take kOpenRefuses, and cases that list no limits take a
        // default UnzipLimits.
        Reader reader = kOpenRefuses;
    } cases[] = {
        {"parent", {{"../evil.txt", "x"}}, {}},
        {"parent inside", {{"a/../../evil.txt", "x"}}, {}},
        {"parent with backslash", {{"a\\..\\..\\evil.txt", "x"}}, {}},
        {"parent in the ANSI code page", {ansiEscape}, {}},
        {"parent as a folder", {{"../", ""}}, {}},
        {"current", {{"./evil.txt", "x"}}, {}},
        {"rooted", {{"/evil.txt", "x"}}, {}},
        {"rooted with backslash", {{"\\evil.txt", "x"}}, {}},
        {"network", {{"\\\\server\\share\\evil.txt", "x"}}, {}},
        {"drive", {{"C:/evil.txt", "x"}}, {}},
        {"drive relative", {{"C:evil.txt", "x"}}, {}},
        {"alternate stream", {{"good.txt:stream", "x"}}, {}},
        {"device", {{"CON", "x"}}, {}},
        {"device with extension", {{"a/nul.txt", "x"}}, {}},
        {"numbered device", {{"COM1", "x"}}, {}},
        {"printer device", {{"lpt9.log", "x"}}, {}},
        {"control character", {{"a\x01" "b.txt", "x"}}, {}},
        {"segment ending in a dot", {{"dir./evil.txt", "x"}}, {}},
        {"segment ending in a blank", {{"dir /evil.txt", "x"}}, {}},
        {"empty segment", {{"a//evil.txt", "x"}}, {}},
        {"name of 300 bytes", {{std::string(300, 'n'), "x"}}, {}},
        {"joined path too long", {{std::string(120, 'n') + "/" + std::string(120, 'n') + "/" + std::string(15, 'n'), "x"}}, {}, kFolderOnly},
        {"invalid UTF-8", {{"bad\xC3(.txt", "x"}}, {}},
        {"deflate bomb", {{"bomb.bin", bomb}}, small},
        {"total beyond the cap", {{"1.bin", std::string(900 << 10, 'z')}, {"2.bin", std::string(900 << 10, 'z')}, {"3.bin", std::string(900 << 10, 'z')}, {"4.bin", std::string(900 << 10, 'z')}}, small},
        {"understated size", {raw("short.txt", RawDeflate(text), Z_DEFLATED, 100, Crc(text))}, {}, kReadRefuses},
        {"bad CRC", {raw("crc.txt", "stored", 0, 6, Crc("stored") ^ 1)}, {}, kReadRefuses},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const std::wstring archive = temp.At(L"hostile.zip");
        // The harmless entry is written before the hostile one, so extraction has created files
        // before it meets the refusal and must remove them.
        std::vector<Entry> entries = {{"good.txt", "fine"}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        ASSERT_TRUE(WriteArchive(archive, entries)) << c.what;
        EXPECT_FALSE(UnzipToFolder(archive.c_str(), temp.At(L"target").c_str(), c.limits)) << c.what;
        // Only the archive may remain: the partly filled target folder itself must be gone after a
        // refusal.
        EXPECT_EQ(List(temp.Root()), std::vector<std::wstring>{L"hostile.zip"}) << c.what;
        CZipReader reader;
        const bool opened = reader.Open(archive.c_str(), c.limits) != FALSE;
        EXPECT_EQ(opened, c.reader != kOpenRefuses) << c.what;
        std::vector<BYTE> bytes;
        if (opened) {
            // The last entry is the hostile one; its name is decoded as UTF-8 and read without a
            // size cap, so only the entry's own fault can make Read fail.
            EXPECT_EQ(reader.Read(MultiByteToWide(c.entries.back().name, CP_UTF8), bytes, UINT64_MAX) != FALSE,
                      c.reader == kFolderOnly) << c.what;
        }
    }
}

// Entries into memory: by name without case, the later of two, within the caller's size, stored
// or deflated, and no entry from an archive without entries.
TEST(ZipArchive, ReaderGivesEntriesByName)
{
    TempFolder temp;
    const std::wstring archive = temp.At(L"entries.zip");
    Entry stored{"Image0.webp", std::string(70000, 'w')};
    stored.method = 0;
    // Holds main.xml, deflated with 5006 bytes, Image0.webp stored with 70000 bytes, the folder
    // entry "sub/", and a later IMAGE0.webp that differs only in case.
    ASSERT_TRUE(WriteArchive(archive, {{"main.xml", std::string(5000, 'x') + "<end/>"}, stored, {"sub/", ""},
                                        {"IMAGE0.webp", "later"}}));
    CZipReader reader;
    ASSERT_TRUE(reader.Open(archive.c_str()));
    const struct {
        const wchar_t* name;
        uint64_t maxBytes;
        bool found;
        std::string bytes;
    } cases[] = {
        {L"main.xml", 5006, true, std::string(5000, 'x') + "<end/>"},
        {L"MAIN.XML", UINT64_MAX, true, std::string(5000, 'x') + "<end/>"},
        {L"main.xml", 5005, false, ""},
        {L"image0.webp", UINT64_MAX, true, "later"},
        {L"sub/", UINT64_MAX, true, ""},
        {L"Image1.webp", UINT64_MAX, false, ""},
        {L"", UINT64_MAX, false, ""},
    };
    for (const auto& c : cases) {
        // Starting with bytes in the buffer shows that Read replaces them, and that a failed read
        // leaves the buffer empty.
        std::vector<BYTE> bytes = {1, 2, 3};
        EXPECT_EQ(reader.Read(c.name, bytes, c.maxBytes) != FALSE, c.found) << std::string(c.name, c.name + wcslen(c.name));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }

    ASSERT_TRUE(WriteArchive(temp.At(L"empty.zip"), {}));
    CZipReader empty;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(empty.Open(temp.At(L"empty.zip").c_str()));
    // An archive without entries opens, but no name is found in it.
    EXPECT_FALSE(empty.Read(L"main.xml", bytes, UINT64_MAX));
    CZipReader missing;
    EXPECT_FALSE(missing.Open(temp.At(L"missing.zip").c_str()));
}

TEST(ZipArchive, TooManyEntries)
{
    TempFolder temp;
    const std::wstring archive = temp.At(L"many.zip");
    // Entries "0" to "10000" make 10001 stored entries with no data. The first extraction is
    // refused whole, and with one entry fewer the same target path succeeds, so 10000 is accepted.
    std::vector<Entry> entries(10001);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = std::to_string(i);
        entries[i].method = 0;
    }
    ASSERT_TRUE(WriteArchive(archive, entries));
    EXPECT_FALSE(UnzipToFolder(archive.c_str(), temp.At(L"target").c_str()));
    EXPECT_EQ(List(temp.Root()), std::vector<std::wstring>{L"many.zip"});
    entries.pop_back();
    ASSERT_TRUE(WriteArchive(archive, entries));
    // Reusing the target path works because the refused run left no folder behind.
    EXPECT_TRUE(UnzipToFolder(archive.c_str(), temp.At(L"target").c_str()));
}

TEST(ZipArchive, DamagedArchives)
{
    TempFolder temp;
    const std::wstring archive = temp.At(L"damaged.zip");
    ASSERT_TRUE(WriteArchive(archive, {{"a.txt", std::string(3000, 'a')}, {"b.txt", "b"}}));
    const std::string whole = TempFolder::Get(archive);
    // Half the archive, the archive less ten bytes, which cuts into the end-of-central-directory
    // record, that record's four-byte signature alone, and an empty file.
    const std::string damaged[] = {
        whole.substr(0, whole.size() / 2),
        whole.substr(0, whole.size() - 10),
        "PK\x05\x06",
        "",
    };
    for (const std::string& bytes : damaged) {
        ASSERT_TRUE(TempFolder::Put(archive, bytes));
        EXPECT_FALSE(UnzipToFolder(archive.c_str(), temp.At(L"target").c_str())) << bytes.size();
        EXPECT_EQ(List(temp.Root()), std::vector<std::wstring>{L"damaged.zip"}) << bytes.size();
        CZipReader reader;
        std::vector<BYTE> entry;
        // Either Open or Read must fail; Read runs only when Open succeeds.
        EXPECT_FALSE(reader.Open(archive.c_str()) && reader.Read(L"a.txt", entry, UINT64_MAX)) << bytes.size();
    }
    EXPECT_FALSE(UnzipToFolder(temp.At(L"missing.zip").c_str(), temp.At(L"target").c_str()));
}

TEST(ZipArchive, FailedZipLeavesNoArchive)
{
    TempFolder temp;
    const std::wstring archive = temp.At(L"out.zip");
    ASSERT_TRUE(TempFolder::Put(archive, "old"));
    // The archive path held a file before; a zip that fails removes it, so no file is left at that
    // path.
    EXPECT_FALSE(ZipFolder(temp.At(L"missing\\*.*").c_str(), archive.c_str()));
    EXPECT_EQ(GetFileAttributesW(archive.c_str()), INVALID_FILE_ATTRIBUTES);

    // A file that cannot be read ends the walk.
    const std::wstring source = temp.At(L"source");
    ASSERT_TRUE(CreateDirectoryW(source.c_str(), nullptr));
    ASSERT_TRUE(TempFolder::Put(source + L"\\locked.txt", "x"));
    // Share mode 0 keeps any other open of the file from succeeding, so ZipFolder cannot read it
    // while this handle lives.
    HANDLE locked = CreateFileW((source + L"\\locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ZipFolder((source + L"\\*.*").c_str(), archive.c_str()));
    // The handle is closed before the check so that TempFolder can delete the file afterwards.
    CloseHandle(locked);
    EXPECT_EQ(GetFileAttributesW(archive.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ZipArchive, SafeNamesPass)
{
    // Names near the refused forms that the test expects to pass: "CONTENT" and "COM10" only begin
    // like device names, "nul_x" is not nul plus an extension, and "..", "." and blanks appear
    // only inside or at the start of a segment.
    const char* const names[] = {"a.b/c d.txt", "CONTENT.txt", "COM10", "nul_x.txt", ".hidden", "a..b.txt",
                                 "\xE4\xB8\xAD/\xF0\x9F\x98\x80"};
    TempFolder temp;
    const std::wstring archive = temp.At(L"safe.zip");
    std::vector<Entry> entries;
    for (const char* name : names)
        entries.push_back({name, "ok"});
    ASSERT_TRUE(WriteArchive(archive, entries));
    ASSERT_TRUE(UnzipToFolder(archive.c_str(), temp.At(L"target").c_str()));
    for (const char* name : names) {
        std::wstring path = temp.At(L"target\\" + MultiByteToWide(name, CP_UTF8));
        // Entry names use '/', so the path is made into a Windows path before reading.
        std::replace(path.begin(), path.end(), L'/', L'\\');
        EXPECT_EQ(TempFolder::Get(path), "ok") << name;
    }
}

} // namespace
