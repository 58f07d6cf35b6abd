/*
 * Writes and reads zip archives through minizip, using the Windows wide-character file functions
 * so that paths never pass through the ANSI code page. Entries can be added from bytes, from
 * files, or from whole folder trees. An archive can be extracted into a new folder within limits
 * on entry count and sizes, or indexed once by CZipReader and its entries read into memory by
 * name. Entry names are converted between UTF-16 and UTF-8 or the ANSI code page, and any name
 * read from an archive must pass IsSafeEntryName before it becomes a path. Extraction counts bytes
 * against a shared budget as they are written and removes partial files, or the whole new folder,
 * on failure.
 */
#include "ZipArchive.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include "LocalFileIO.h"

namespace {

// The buffer size for copying a file into an entry and an entry out to a file.
const DWORD kBlock = 4096;
// Entry names are read into a buffer of this size; a longer name is refused, never cut.
const uLong kMaxNameBytes = 259;
// One character is left for the terminator. The folder and the entry name together must fit within
// this.
const size_t kMaxPathChars = MAX_PATH - 1;
// Bit 11 of the zip general-purpose flags marks an entry name as UTF-8.
const int kUtf8Flag = 2048;

// The DOS date and time of a file's last write, in local time; 0 when it cannot be had.
uLong DosTimeOf(HANDLE file)
{
    FILETIME written, local;
    WORD date, time;
    if (!GetFileTime(file, nullptr, nullptr, &written) || !FileTimeToLocalFileTime(&written, &local) ||
        !FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    // The DOS date goes in the high word and the time in the low word. ZipAddBytes packs the same
    // way, and UnzipCurrentEntry splits it with HIWORD and LOWORD.
    return (uLong(date) << 16) | time;
}

// minizip cannot open an archive without entries: its end record stands at offset 0, which its
// search takes for "not found". Such an archive is exactly that record, all zeros after the mark.
bool IsEmptyArchive(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ScopeGuard closeFile(CloseHandle, file);
    // The 22-byte end record with no comment, zero after its signature. Asking for one byte more
    // and requiring exactly 22 read refuses any longer file.
    const char expected[22] = {'P', 'K', 5, 6};
    char bytes[sizeof(expected) + 1];
    DWORD read = 0;
    return ReadFile(file, bytes, sizeof(bytes), &read, nullptr) && read == sizeof(expected) &&
           std::memcmp(bytes, expected, sizeof(expected)) == 0;
}

} // namespace

std::string WideToMultiByte(const std::wstring& text, UINT codePage)
{
    const bool utf8 = codePage == CP_UTF8;
    // With CP_UTF8, WideCharToMultiByte requires a null used-default pointer; WC_ERR_INVALID_CHARS
    // makes a lone surrogate fail instead. With other code pages, any character replaced by the
    // default empties the result, so a name is never changed silently.
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* usedDefault = utf8 ? nullptr : &lossy;
    // A length of -1 includes the terminator in the count, which is why the result is cut by one
    // at the end.
    const int length = WideCharToMultiByte(codePage, flags, text.c_str(), -1, nullptr, 0, nullptr, usedDefault);
    if (length <= 0 || lossy)
        return std::string();
    std::string out(size_t(length), '\0');
    if (WideCharToMultiByte(codePage, flags, text.c_str(), -1, &out[0], length, nullptr, usedDefault) != length || lossy)
        return std::string();
    out.resize(size_t(length) - 1);
    return out;
}

std::wstring MultiByteToWide(const std::string& text, UINT codePage)
{
    // MB_ERR_INVALID_CHARS turns invalid bytes into a failure, which gives an empty string.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring out(size_t(length), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.c_str(), -1, &out[0], length) != length)
        return std::wstring();
    out.resize(size_t(length) - 1);
    return out;
}

namespace {

BOOL OpenEntry(zipFile archive, const wchar_t* entryName, uLong dosDate, uLong attributes, bool utf8, int level)
{
    zip_fileinfo info = {};
    info.dosDate = dosDate;
    info.external_fa = attributes;
    const std::string name = WideToMultiByte(entryName, utf8 ? CP_UTF8 : CP_ACP);
    // Both an empty name and one that could not be converted are refused.
    if (name.empty())
        return FALSE;
    // Level 9 makes minizip set the general-purpose bit that marks maximum compression; level 0
    // stores the entry.
    const int method = level == 0 ? 0 : Z_DEFLATED;
    // Negative window bits give the raw deflate stream the zip format holds. The UTF-8 flag goes
    // in as the flag base.
    return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                   -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, utf8 ? kUtf8Flag : 0,
                                   0) == ZIP_OK
               ? TRUE
               : FALSE;
}

} // namespace

BOOL ZipAddBytes(zipFile archive, const wchar_t* entryName, const void* bytes, size_t count, bool utf8, int level)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME local;
    WORD date = 0, time = 0;
    // An entry gets the current local time, or 0 when that cannot be converted.
    if (!SystemTimeToFileTime(&now, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        date = time = 0;
    if (!OpenEntry(archive, entryName, (uLong(date) << 16) | time, FILE_ATTRIBUTE_ARCHIVE, utf8, level))
        return FALSE;
    // The guard closes the entry on an early return. Dismissing it before the final close avoids a
    // second close and lets that close's result be returned.
    ScopeGuard closeEntry(zipCloseFileInZip, archive);
    const char* at = static_cast<const char*>(bytes);
    for (size_t left = count; left > 0;) {
        // At most 1 MiB is written per call, since the length is unsigned. For example, 2.5 MiB
        // goes in as 1, 1 and 0.5 MiB.
        const unsigned part = unsigned(left < (1u << 20) ? left : (1u << 20));
        if (zipWriteInFileInZip(archive, at, part) < 0)
            return FALSE;
        at += part;
        left -= part;
    }
    closeEntry.Dismiss();
    return zipCloseFileInZip(archive) == ZIP_OK;
}

BOOL ZipAddFile(zipFile archive, const wchar_t* entryName, const wchar_t* filePath, bool utf8, int level)
{
    const DWORD attributes = GetFileAttributesW(filePath);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A folder needs FILE_FLAG_BACKUP_SEMANTICS to be opened, so that its write time can stamp its
    // entry. A folder entry then gets no bytes.
    HANDLE file = CreateFileW(filePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    ScopeGuard closeFile(CloseHandle, file);

    if (!OpenEntry(archive, entryName, DosTimeOf(file), attributes, utf8, level))
        return FALSE;
    ScopeGuard closeEntry(zipCloseFileInZip, archive);
    if (folder)
        return TRUE;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return FALSE;
    char buffer[kBlock];
    for (LONGLONG left = size.QuadPart; left > 0;) {
        DWORD read = 0;
        // Running out of bytes before the stated size, for example because the file shrank, fails
        // the entry.
        if (!ReadFile(file, buffer, DWORD(left < kBlock ? left : kBlock), &read, nullptr) || read == 0)
            return FALSE;
        if (zipWriteInFileInZip(archive, buffer, read) < 0)
            return FALSE;
        left -= read;
    }
    closeEntry.Dismiss();
    return zipCloseFileInZip(archive) == ZIP_OK;
}

BOOL ZipAddFolder(zipFile archive, const wchar_t* prefix, const wchar_t* pattern, bool utf8, int level)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    ScopeGuard closeFind(FindClose, find);
    const std::wstring patternText = pattern;
    const size_t slash = patternText.rfind(L'\\');
    // This is the folder part of the pattern, including the backslash; for example, "C:\a\*.png"
    // gives "C:\a\". Found names are joined to it. Without a backslash, the paths stay relative.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : patternText.substr(0, slash + 1);
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring entry = prefix + name;
        const std::wstring path = folder + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A subfolder gets its own entry ending in "/". Its contents are then added with "*"
            // as the pattern, not the original one.
            if (!ZipAddFile(archive, (entry + L"/").c_str(), path.c_str(), utf8, level) ||
                !ZipAddFolder(archive, (entry + L"/").c_str(), (path + L"\\*").c_str(), utf8, level))
                return FALSE;
        } else if (!ZipAddFile(archive, entry.c_str(), path.c_str(), utf8, level)) {
            return FALSE;
        }
    } while (FindNextFileW(find, &found));
    // The loop ends when FindNextFileW fails, and only ERROR_NO_MORE_FILES means the listing is
    // complete.
    return GetLastError() == ERROR_NO_MORE_FILES;
}

BOOL ZipFolder(const wchar_t* pattern, const wchar_t* archivePath, int level)
{
    if (!pattern || !archivePath)
        return FALSE;
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    // The W functions take the path as it is: it never passes through the ANSI code page.
    zipFile archive = zipOpen2_64(archivePath, APPEND_STATUS_CREATE, nullptr, &io);
    if (!archive)
        return FALSE;
    const BOOL added = ZipAddFolder(archive, L"", pattern, true, level);
    // The archive is closed even when adding failed, so its handle is released before the file is
    // deleted.
    const bool closed = zipClose(archive, nullptr) == ZIP_OK;
    if (added && closed)
        return TRUE;
    DeleteFileW(archivePath);
    return FALSE;
}

bool IsSafeEntryName(const std::wstring& name)
{
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    // A leading separator would make the path absolute.
    if (name.empty() || name[0] == L'/' || name[0] == L'\\')
        return false;
    size_t begin = 0;
    while (begin < name.size()) {
        size_t end = name.find_first_of(L"/\\", begin);
        if (end == std::wstring::npos)
            end = name.size();
        const std::wstring segment = name.substr(begin, end - begin);
        // Empty segments, such as in "a//b", are refused. So are segments ending in a dot or a
        // blank, which covers "." and "..", because Windows strips those endings.
        if (segment.empty() || segment.back() == L'.' || segment.back() == L' ')
            return false;
        // A colon would name a drive or an alternate data stream.
        for (wchar_t c : segment)
            if (c < 0x20 || c == 0x7F || c == L':')
                return false;
        // A device name stays one with an extension ("NUL.txt") or trailing blanks ("NUL .txt").
        std::wstring stem = segment.substr(0, segment.find(L'.'));
        while (!stem.empty() && stem.back() == L' ')
            stem.pop_back();
        for (wchar_t& c : stem)
            c = wchar_t(std::towupper(c));
        for (const wchar_t* device : kDevices)
            if (stem == device)
                return false;
        // Digits 0 to 9, and the superscript 1, 2 and 3, complete a COM or LPT device name.
        if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
            ((stem[3] >= L'0' && stem[3] <= L'9') || stem[3] == 0xB9 || stem[3] == 0xB2 || stem[3] == 0xB3))
            return false;
        begin = end + 1;
    }
    return true;
}

namespace {

// Bytes that one extraction may still write.
struct UnzipBudget {
    // maxEntryBytes caps each entry alone. leftTotal is shared by all entries and shrinks as bytes
    // are written.
    uint64_t maxEntryBytes;
    uint64_t leftTotal;
};

// The current entry's name when it is a safe one, with its facts; empty otherwise.
std::wstring CurrentEntryName(unzFile archive, unz_file_info64& info)
{
    // The first call asks only for the name's length, so names over kMaxNameBytes are refused
    // before any copy.
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename == 0 || info.size_filename > kMaxNameBytes)
        return std::wstring();
    char rawName[kMaxNameBytes + 1] = {};
    // The buffer is zeroed and one byte longer than the name. A strlen shorter than the stated
    // length reveals an embedded NUL, and the name is refused.
    if (unzGetCurrentFileInfo64(archive, &info, rawName, sizeof(rawName), nullptr, 0, nullptr, 0) != UNZ_OK ||
        std::strlen(rawName) != info.size_filename)
        return std::wstring();
    std::wstring name = MultiByteToWide(rawName, (info.flag & kUtf8Flag) ? CP_UTF8 : CP_ACP);
    return IsSafeEntryName(name) ? name : std::wstring();
}

BOOL UnzipCurrentEntry(unzFile archive, const std::wstring& folder, UnzipBudget& budget)
{
    unz_file_info64 info;
    const std::wstring name = CurrentEntryName(archive, info);
    // The wide length of the name is what counts against the path limit.
    if (name.empty() || folder.size() + name.size() > kMaxPathChars)
        return FALSE;
    // A stated size is only a first check; the bytes are counted as they come.
    if (info.uncompressed_size > budget.maxEntryBytes || info.uncompressed_size > budget.leftTotal)
        return FALSE;

    std::wstring path = folder;
    size_t begin = 0;
    for (size_t end; (end = name.find_first_of(L"/\\", begin)) != std::wstring::npos; begin = end + 1) {
        path += name.substr(begin, end - begin);
        path += L'\\';
        CreateDirectoryW(path.c_str(), nullptr);
    }
    // A name ending in a separator is a folder entry, with nothing to write.
    if (begin == name.size())
        return TRUE;
    path += name.substr(begin);

    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return FALSE;
    ScopeGuard closeEntry(unzCloseCurrentFile, archive);
    // CREATE_ALWAYS replaces a file that an earlier entry of the same name wrote.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    bool done = false;
    {
        // The inner scope closes the handle before DeleteFileW, which could not remove an open
        // file.
        ScopeGuard closeFile(CloseHandle, file);
        char buffer[kBlock];
        uint64_t written = 0;
        for (;;) {
            const int read = unzReadCurrentFile(archive, buffer, kBlock);
            if (read < 0)
                break;
            if (read == 0) {
                // The CRC is checked when the entry is closed.
                closeEntry.Dismiss();
                // A CRC mismatch shows up here and leaves the file to be deleted.
                if (unzCloseCurrentFile(archive) != UNZ_OK)
                    break;
                // The stamp is kept where the entry has one; an entry written without a date
                // (0, which is no DOS date) is whole all the same.
                FILETIME local, stamp;
                if (DosDateTimeToFileTime(HIWORD(info.dosDate), LOWORD(info.dosDate), &local) &&
                    LocalFileTimeToFileTime(&local, &stamp))
                    SetFileTime(file, &stamp, &stamp, &stamp);
                done = true;
                break;
            }
            written += uint64_t(read);
            // written counts this entry alone; leftTotal counts all entries and the disk space
            // left.
            if (written > budget.maxEntryBytes || uint64_t(read) > budget.leftTotal)
                break;
            budget.leftTotal -= uint64_t(read);
            DWORD put = 0;
            if (!WriteFile(file, buffer, DWORD(read), &put, nullptr) || put != DWORD(read))
                break;
        }
    }
    if (!done)
        DeleteFileW(path.c_str());
    return done ? TRUE : FALSE;
}

std::wstring WithSeparator(const wchar_t* folder)
{
    std::wstring out = folder;
    if (out.empty() || out.back() != L'\\')
        out += L'\\';
    return out;
}

} // namespace

BOOL UnzipEntry(unzFile archive, const wchar_t* folder)
{
    if (!archive || !folder)
        return FALSE;
    // Extracting a single entry uses default limits and a fresh budget.
    const UnzipLimits limits;
    UnzipBudget budget = {limits.maxEntryBytes, limits.maxTotalBytes};
    return UnzipCurrentEntry(archive, WithSeparator(folder), budget);
}

BOOL UnzipToFolder(const wchar_t* archivePath, const wchar_t* folder, const UnzipLimits& limits)
{
    if (!archivePath || !folder || !*folder)
        return FALSE;
    // A fresh folder: everything in it is ours to remove when the archive is refused.
    if (GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES)
        return FALSE;
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    unzFile archive = unzOpen2_64(archivePath, &io);
    if (!archive)
        return IsEmptyArchive(archivePath) && CreateDirectoryW(folder, nullptr) ? TRUE : FALSE;
    ScopeGuard closeArchive(unzClose, archive);
    unz_global_info64 global;
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK || global.number_entry > limits.maxEntries)
        return FALSE;
    if (!CreateDirectoryW(folder, nullptr))
        return FALSE;
    const std::wstring root = WithSeparator(folder);
    UnzipBudget budget = {limits.maxEntryBytes, limits.maxTotalBytes};
    ULARGE_INTEGER freeBytes;
    // The total budget is lowered to the free disk space when that is smaller.
    if (GetDiskFreeSpaceExW(root.c_str(), &freeBytes, nullptr, nullptr) && freeBytes.QuadPart < budget.leftTotal)
        budget.leftTotal = freeBytes.QuadPart;

    bool ok = true;
    uint64_t count = 0;
    if (global.number_entry > 0) {
        int step = unzGoToFirstFile(archive);
        for (; ok && step == UNZ_OK; step = unzGoToNextFile(archive))
            ok = ++count <= limits.maxEntries && count <= global.number_entry &&
                 UnzipCurrentEntry(archive, root, budget);
        // Success needs the list to end normally, with exactly the stated number of entries.
        ok = ok && step == UNZ_END_OF_LIST_OF_FILE && count == global.number_entry;
    }
    if (ok)
        return TRUE;
    GetLocalFileIO().DeleteTree(folder, false);
    return FALSE;
}

CZipReader::~CZipReader()
{
    // An archive with no entries leaves m_archive null, so nothing is closed.
    if (m_archive)
        unzClose(m_archive);
}

BOOL CZipReader::Open(const wchar_t* archivePath, const UnzipLimits& limits)
{
    // Open works once per reader; a second call returns FALSE.
    if (m_archive || !archivePath)
        return FALSE;
    zlib_filefunc64_def io;
    fill_win32_filefunc64W(&io);
    m_archive = unzOpen2_64(archivePath, &io);
    if (!m_archive)
        return IsEmptyArchive(archivePath) ? TRUE : FALSE;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(m_archive, &global) != UNZ_OK || global.number_entry > limits.maxEntries)
        return FALSE;
    uint64_t total = 0;
    try {
        // reserve can throw for a large count, which is caught below.
        m_entries.reserve(size_t(global.number_entry));
        int step = global.number_entry > 0 ? unzGoToFirstFile(m_archive) : UNZ_END_OF_LIST_OF_FILE;
        for (; step == UNZ_OK; step = unzGoToNextFile(m_archive)) {
            unz_file_info64 info;
            Place place;
            place.name = CurrentEntryName(m_archive, info);
            // total never exceeds maxTotalBytes, because each entry added was checked against the
            // remainder, so the subtraction cannot wrap.
            if (place.name.empty() || m_entries.size() >= global.number_entry ||
                info.uncompressed_size > limits.maxEntryBytes || info.uncompressed_size > limits.maxTotalBytes - total ||
                unzGetFilePos64(m_archive, &place.position) != UNZ_OK)
                return FALSE;
            total += info.uncompressed_size;
            place.size = info.uncompressed_size;
            place.packed = info.compressed_size;
            m_entries.push_back(std::move(place));
        }
        if (step != UNZ_END_OF_LIST_OF_FILE || m_entries.size() != global.number_entry)
            return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CZipReader::Read(const std::wstring& name, std::vector<BYTE>& bytes, uint64_t maxBytes)
{
    bytes.clear();
    const Place* found = nullptr;
    // The comparison ignores case. When two names differ only in case, the last one listed wins.
    for (const Place& place : m_entries)
        if (CompareStringOrdinal(place.name.c_str(), int(place.name.size()), name.c_str(), int(name.size()), TRUE) ==
            CSTR_EQUAL)
            found = &place;
    if (!found || found->size > maxBytes || found->size > SIZE_MAX ||
        unzGoToFilePos64(m_archive, &found->position) != UNZ_OK || unzOpenCurrentFile(m_archive) != UNZ_OK)
        return FALSE;
    // Exactly the stated bytes: a longer entry fails at the byte after them, a shorter one
    // before, and closing checks the CRC. The buffer starts at what the packed bytes can
    // plausibly give and grows as more arrives, so that a small damaged entry stating a huge
    // size does not get that memory before its bytes come.
    const size_t size = size_t(found->size);
    bool ok = true;
    try {
        // For example, an entry stating 100 MiB with 10 KiB packed starts at 1 MiB + 10 KiB and
        // doubles as bytes arrive, capped at the stated size.
        bytes.resize(size_t(std::min<uint64_t>(found->size, found->packed + (uint64_t(1) << 20))));
        for (size_t done = 0; ok && done < size;) {
            if (done == bytes.size())
                bytes.resize(size_t(std::min<uint64_t>(size, uint64_t(done) * 2)));
            // Each read asks for at most 1 MiB, since the length is unsigned.
            const unsigned ask = unsigned(std::min<size_t>(bytes.size() - done, size_t(1) << 20));
            const int got = unzReadCurrentFile(m_archive, bytes.data() + done, ask);
            // A read of 0 before the stated size means a short entry, which fails.
            ok = got > 0;
            done += ok ? size_t(got) : 0;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    BYTE extra;
    // One more byte must read as 0, the end of the entry.
    ok = ok && unzReadCurrentFile(m_archive, &extra, 1) == 0;
    // The close comes first in the expression so that it runs even after a failure, and its CRC
    // check counts toward the result.
    ok = unzCloseCurrentFile(m_archive) == UNZ_OK && ok;
    if (!ok) {
        bytes.clear();
        // On failure the memory is released, not only emptied.
        bytes.shrink_to_fit();
    }
    return ok ? TRUE : FALSE;
}
