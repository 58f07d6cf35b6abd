#include "LocalFileIO.h"
#include <cstring>
#include <string>
#include "PathFunc.h"
#include "Win32Owners.h"
#include "WStr.h"

namespace {

// Windows refuses such paths without long-path support; Wine would take them, so the limit is
// kept here to behave the same on both.
bool TooLong(const wchar_t* path, int limit = MAX_PATH)
{
    return !path || WStrLen(path) >= limit;
}

// CreateDirectoryW leaves room for an 8.3 name below the folder.
const int kMaxFolderPath = MAX_PATH - 12;

// Attribute-only access is not blocked by other programs' sharing modes; folders need the
// backup-semantics flag to be opened at all.
HANDLE OpenForAttributes(const wchar_t* path, DWORD access)
{
    if (TooLong(path))
        return INVALID_HANDLE_VALUE;
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

uint32_t LibraryAttributes(DWORD system, bool withCompressed)
{
    uint32_t bits = 0;
    if (system & FILE_ATTRIBUTE_READONLY)
        bits |= FILEIO_ATTR_READONLY;
    if (system & FILE_ATTRIBUTE_HIDDEN)
        bits |= FILEIO_ATTR_HIDDEN;
    if (system & FILE_ATTRIBUTE_SYSTEM)
        bits |= FILEIO_ATTR_SYSTEM;
    if (system & FILE_ATTRIBUTE_DIRECTORY)
        bits |= FILEIO_ATTR_DIR;
    if (withCompressed && (system & FILE_ATTRIBUTE_COMPRESSED))
        bits |= FILEIO_ATTR_COMPRESSED;
    return bits;
}

void FillEntry(ST_FindData& data)
{
    const WIN32_FIND_DATAW& found = *data.system;
    WStrCopyN(data.name, found.cFileName, MAX_PATH);
    data.attributes = LibraryAttributes(found.dwFileAttributes, false);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        data.attributes |= FILEIO_ATTR_LINK;
    data.size = int64_t((uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
}

// Windows refuses to overwrite a read-only file by copying or renaming; Wine would not, so
// the rule is kept here.
bool IsReadOnlyFile(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDriveRoot(const wchar_t* path)
{
    const int length = WStrLen(path);
    return (length == 2 || (length == 3 && path[2] == L'\\')) && path[1] == L':';
}

} // namespace

bool CLocalFileIO::Open(const wchar_t* path, HANDLE& handle, DWORD flags)
{
    handle = INVALID_HANDLE_VALUE;
    if (TooLong(path))
        return false;
    const DWORD access = (flags & FILEIO_READWRITE) ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const DWORD share = FILE_SHARE_READ | ((flags & FILEIO_SHARE_WRITE) ? FILE_SHARE_WRITE : 0);
    handle = CreateFileW(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE;
}

bool CLocalFileIO::Create(const wchar_t* path, HANDLE& handle, DWORD flags)
{
    handle = INVALID_HANDLE_VALUE;
    if (TooLong(path))
        return false;
    const DWORD share = ((flags & FILEIO_SHARE_READ) ? FILE_SHARE_READ : 0) | ((flags & FILEIO_SHARE_WRITE) ? FILE_SHARE_WRITE : 0);
    const DWORD disposition = (flags & FILEIO_READWRITE) ? CREATE_ALWAYS : CREATE_NEW;
    handle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE;
}

// Missing parents first; false when the folder cannot be made or exists already.
bool CLocalFileIO::MakeDir(const wchar_t* path)
{
    if (TooLong(path, kMaxFolderPath))
        return false;
    ALT::TString<wchar_t, 0, 8> parent;
    parent.Reserve(WStrLen(path) + 1, nullptr);
    if (GetParentFolderTrimmed(path, parent.GetBuffer()) > 0 && !IsDir(parent.GetBuffer()))
        MakeDir(parent.GetBuffer());
    return CreateDirectoryW(path, nullptr) != FALSE;
}

// A path too long to be made is refused before any of its parents is.
bool CLocalFileIO::MakeDirTree(const wchar_t* path)
{
    if (TooLong(path, kMaxFolderPath))
        return false;
    return CFileIO::MakeDirTree(path);
}

bool CLocalFileIO::Close(HANDLE handle)
{
    return handle != INVALID_HANDLE_VALUE && CloseHandle(handle) != FALSE;
}

DWORD CLocalFileIO::Read(HANDLE handle, void* buffer, DWORD count)
{
    DWORD read = 0;
    if (!ReadFile(handle, buffer, count, &read, nullptr))
        return 0;
    return read;
}

DWORD CLocalFileIO::ReadAt(HANDLE handle, void* buffer, DWORD count, int64_t offset)
{
    if (Seek(handle, offset, 0) == -1)
        return 0;
    return Read(handle, buffer, count);
}

DWORD CLocalFileIO::Write(HANDLE handle, const void* buffer, DWORD count)
{
    DWORD written = 0;
    if (!WriteFile(handle, buffer, count, &written, nullptr))
        return 0;
    return written;
}

DWORD CLocalFileIO::WriteAt(HANDLE handle, const void* buffer, DWORD count, int64_t offset)
{
    if (Seek(handle, offset, 0) == -1)
        return 0;
    return Write(handle, buffer, count);
}

int64_t CLocalFileIO::Seek(HANDLE handle, int64_t offset, int origin)
{
    static const DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (origin < 0 || origin > 2)
        return -1;
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handle, distance, &position, kMethods[origin]))
        return -1;
    return position.QuadPart;
}

int64_t CLocalFileIO::GetSize(HANDLE handle)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size))
        return -1;
    return size.QuadPart;
}

bool CLocalFileIO::SetSize(HANDLE handle, int64_t size)
{
    return Seek(handle, size, 0) != -1 && SetEndOfFile(handle) != FALSE;
}

bool CLocalFileIO::Copy(const wchar_t* source, const wchar_t* target)
{
    return !TooLong(source) && !TooLong(target) && !IsReadOnlyFile(target) && CopyFileW(source, target, FALSE) != FALSE;
}

bool CLocalFileIO::Delete(const wchar_t* path)
{
    return !TooLong(path) && DeleteFileW(path) != FALSE;
}

// A link is moved or renamed itself only where the system moves links themselves: Wine's move
// of a link takes what the link leads to.
bool CLocalFileIO::Move(const wchar_t* source, const wchar_t* target)
{
    if (TooLong(source) || TooLong(target))
        return false;
    if (IsLink(source) && !CanRemoveLink(source)) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return false;
    }
    return MoveFileW(source, target) != FALSE;
}

bool CLocalFileIO::GetTimes(const wchar_t* path, FILETIME* modified, FILETIME* created, FILETIME* accessed)
{
    win32::FileHandle file(OpenForAttributes(path, FILE_READ_ATTRIBUTES));
    return file.IsValid() && GetFileTime(file.Get(), created, accessed, modified) != FALSE;
}

bool CLocalFileIO::GetHandleTime(HANDLE handle, FILETIME* modified)
{
    return handle != INVALID_HANDLE_VALUE && GetFileTime(handle, nullptr, nullptr, modified) != FALSE;
}

// Opened through any link on the way: the folder the path ends in, by volume and file index.
// The long form first (Windows 8 on, and Wine, which gives the device and the inode, so that
// one folder reached through two drive letters is one); the short one before it.
bool CLocalFileIO::GetFolderId(const wchar_t* folder, FILEIO_FOLDER_ID& id)
{
    win32::FileHandle file(OpenForAttributes(folder, FILE_READ_ATTRIBUTES));
    if (!file.IsValid())
        return false;
    struct {
        ULONGLONG volume;
        BYTE index[16];
    } full = {};
    const auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
    if (GetFileInformationByHandleEx(file.Get(), kFileIdInfo, &full, sizeof full)) {
        id.volume = full.volume;
        memcpy(&id.index, full.index, 8);
        memcpy(&id.indexHigh, full.index + 8, 8);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file.Get(), &info))
        return false;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// The system's final path of what path leads to, without its "\\?\" prefix.
bool CLocalFileIO::GetRealPath(const wchar_t* path, ALT::TString<wchar_t, 0, 8>& real)
{
    win32::FileHandle file(OpenForAttributes(path, FILE_READ_ATTRIBUTES));
    if (!file.IsValid())
        return false;
    wchar_t buffer[MAX_PATH + 8] = {};
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), buffer, MAX_PATH + 8, 0);
    if (length == 0 || length >= MAX_PATH + 8)
        return false;
    const wchar_t* start = buffer;
    if (wcsncmp(start, L"\\\\?\\UNC\\", 8) == 0) {
        start += 6;
        buffer[6] = L'\\'; // "\\?\UNC\server" is "\\server"
    } else if (wcsncmp(start, L"\\\\?\\", 4) == 0) {
        start += 4;
    }
    real = start;
    return true;
}

// A junction or a linked folder carries the reparse mark. A linked file does not where the system
// shows it as the file it leads to (Wine): there it is told by the file's real path, which lies
// elsewhere than in its own folder.
bool CLocalFileIO::IsLink(const wchar_t* path)
{
    if (TooLong(path))
        return false;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    const wchar_t* name = GetFileNamePart(path);
    if (!name || name == path)
        return false;
    const ALT::TString<wchar_t, 0, 8> folder(std::wstring(path, size_t(name - path)).c_str());
    ALT::TString<wchar_t, 0, 8> realFolder, realFile;
    if (!GetRealPath(folder.GetString(), realFolder) || !GetRealPath(path, realFile))
        return false;
    std::wstring expected(realFolder.GetString());
    if (!expected.empty() && expected.back() != L'\\')
        expected += L'\\';
    expected += name;
    return _wcsicmp(expected.c_str(), realFile.GetString()) != 0;
}

namespace {

// A handle on the link at path itself, not on what it leads to: opened without following it, and
// told by the attributes of what was opened. Windows opens the link itself; Wine follows it
// whatever the flags say (its handle is the target folder's, and a delete or a move through it
// would reach the target), so there is no such handle there.
HANDLE OpenLinkItself(const wchar_t* path)
{
    if (TooLong(path))
        return INVALID_HANDLE_VALUE;
    HANDLE handle = CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return handle;
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
        !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace

bool CLocalFileIO::CanRemoveLink(const wchar_t* path)
{
    win32::FileHandle link(OpenLinkItself(path));
    return link.IsValid();
}

// Marked for deletion through the handle on the link itself, so that only the link goes.
bool CLocalFileIO::RemoveLink(const wchar_t* path)
{
    {
        win32::FileHandle link(OpenLinkItself(path));
        if (!link.IsValid())
            return false;
        FILE_DISPOSITION_INFO disposition = {TRUE};
        if (!SetFileInformationByHandle(link.Get(), FileDispositionInfo, &disposition, sizeof disposition))
            return false;
    }
    return GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES;
}

bool CLocalFileIO::SetTimes(const wchar_t* path, const FILETIME* modified, const FILETIME* created, const FILETIME* accessed)
{
    win32::FileHandle file(OpenForAttributes(path, FILE_WRITE_ATTRIBUTES));
    return file.IsValid() && SetFileTime(file.Get(), created, accessed, modified) != FALSE;
}

// A drive root whose attributes cannot be read (an empty card reader) still counts as a folder.
bool CLocalFileIO::IsDir(const wchar_t* path)
{
    if (TooLong(path))
        return false;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!IsDriveRoot(path))
        return false;
    const wchar_t root[4] = {path[0], L':', L'\\', 0};
    return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

bool CLocalFileIO::RemoveDir(const wchar_t* path)
{
    return !TooLong(path) && RemoveDirectoryW(path) != FALSE;
}

uint32_t CLocalFileIO::GetAttr(const wchar_t* path)
{
    if (TooLong(path))
        return FILEIO_ATTR_INVALID;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FILEIO_ATTR_INVALID;
    return LibraryAttributes(attributes, true);
}

// A folder named without wildcards lists its entries. A record still holding a search (its
// FindClose forgotten) is closed first rather than leaked.
bool CLocalFileIO::FindFirst(const wchar_t* path, ST_FindData& data)
{
    if (data.system)
        FindClose(data);
    data.name[0] = 0;
    ALT::TString<wchar_t, 0, 8> pattern(path);
    if (!WStrFindChar(path, L'*') && !WStrFindChar(path, L'?') && IsDir(path))
        pattern = Join(path, L"*");
    if (TooLong(pattern.GetBuffer()))
        return false;
    data.system = new WIN32_FIND_DATAW();
    data.search = FindFirstFileW(pattern.GetBuffer(), data.system);
    if (data.search == INVALID_HANDLE_VALUE) {
        delete data.system;
        data.system = nullptr;
        return false;
    }
    FillEntry(data);
    return true;
}

bool CLocalFileIO::FindNext(ST_FindData& data)
{
    if (data.search == INVALID_HANDLE_VALUE || !data.system || !FindNextFileW(data.search, data.system)) {
        data.name[0] = 0;
        return false;
    }
    FillEntry(data);
    return true;
}

bool CLocalFileIO::FindClose(ST_FindData& data)
{
    const bool searching = data.search != INVALID_HANDLE_VALUE;
    if (searching)
        ::FindClose(data.search);
    delete data.system;
    data.system = nullptr;
    data.search = INVALID_HANDLE_VALUE;
    data.name[0] = 0;
    return searching;
}

void CLocalFileIO::Flush(HANDLE handle)
{
    FlushFileBuffers(handle);
}

bool CLocalFileIO::Touch(const wchar_t* path, bool creationToo)
{
    win32::FileHandle file(OpenForAttributes(path, FILE_WRITE_ATTRIBUTES));
    if (!file.IsValid())
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetFileTime(file.Get(), creationToo ? &now : nullptr, &now, &now);
    return true;
}

bool CLocalFileIO::Exists(const wchar_t* path)
{
    if (TooLong(path))
        return false;
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CLocalFileIO::Replace(const wchar_t* source, const wchar_t* target)
{
    return !TooLong(source) && !TooLong(target) && !IsReadOnlyFile(target) &&
           MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

CLocalFileIO& GetLocalFileIO()
{
    static CLocalFileIO instance;
    return instance;
}
