#include "FileIO.h"
#include <atomic>
#include <cwchar>
#include <memory>
#include <vector>
#include "MD5.h"
#include "PathFunc.h"
#include "WStr.h"

namespace {

typedef ALT::TString<wchar_t, 0, 8> WString;

// A handle of a CFileIO, closed on scope exit unless closed before.
class ScopedFile {
public:
    explicit ScopedFile(CFileIO* io) : m_io(io) {}
    ~ScopedFile() { Close(); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    bool Open(const wchar_t* path, DWORD flags) { return m_open = m_io->Open(path, m_handle, flags); }
    bool Create(const wchar_t* path, DWORD flags) { return m_open = m_io->Create(path, m_handle, flags); }
    HANDLE Get() const { return m_handle; }
    bool Close()
    {
        if (!m_open)
            return false;
        m_open = false;
        return m_io->Close(m_handle);
    }

private:
    CFileIO* m_io;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    bool m_open = false;
};

// An enumeration ended on scope exit.
class ScopedFind {
public:
    explicit ScopedFind(CFileIO* io) : m_io(io) {}
    ~ScopedFind()
    {
        if (m_open)
            m_io->FindClose(m_data);
    }
    ScopedFind(const ScopedFind&) = delete;
    ScopedFind& operator=(const ScopedFind&) = delete;
    bool First(const wchar_t* path) { return m_open = m_io->FindFirst(path, m_data); }
    bool Next() { return m_io->FindNext(m_data); }
    const ST_FindData& Data() const { return m_data; }
    // "." and ".." are listed like any entry; the tree operations skip them.
    bool IsDots() const
    {
        const wchar_t* n = m_data.name;
        return n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0));
    }
    // A junction or symbolic link to a folder: its target lies outside the tree.
    bool IsLink() const
    {
        return m_data.system && (m_data.system->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

private:
    CFileIO* m_io;
    ST_FindData m_data;
    bool m_open = false;
};

bool IsWild(const wchar_t* text)
{
    return WStrFindChar(text, L'*') || WStrFindChar(text, L'?');
}

// True when path lies inside folder (case-insensitive, as Windows paths compare).
bool IsInside(const wchar_t* path, const wchar_t* folder)
{
    const int length = WStrLen(folder);
    if (length == 0 || WStrLen(path) <= length)
        return false;
    for (int i = 0; i < length; ++i)
        if (towlower(path[i]) != towlower(folder[i]))
            return false;
    return folder[length - 1] == L'\\' || path[length] == L'\\';
}

XSCAN_RES CallAlways0(CFileIO*, const wchar_t*, unsigned long, void*)
{
    return XSCAN_CONTINUE;
}

XSCAN_RES CollectFolderName(CFileIO*, const wchar_t* path, unsigned long size, void* context)
{
    if (size != 0xFFFFFFFFul)
        return XSCAN_SKIP;
    auto* names = static_cast<ALT::TMap<WString, ALT::ALT_EMPTY_STRUCT>*>(context);
    names->Insert(GetFileNamePart(path));
    return XSCAN_CONTINUE;
}

int PrintSize(wchar_t* text, int capacity, const wchar_t* format, double value)
{
    const int n = std::swprintf(text, size_t(capacity), format, value);
    if (n < 0 || n >= capacity) { // a cut size text would misstate the size
        text[0] = 0;
        return 0;
    }
    return n;
}

int PrintSize(wchar_t* text, int capacity, const wchar_t* format, int value)
{
    const int n = std::swprintf(text, size_t(capacity), format, value);
    if (n < 0 || n >= capacity) { // a cut size text would misstate the size
        text[0] = 0;
        return 0;
    }
    return n;
}

} // namespace

CFileIO::CFileIO() : m_separator{'\\', 0}
{
}

CFileIO::~CFileIO() = default;

bool CFileIO::Open(const wchar_t*, HANDLE&, DWORD) { return false; }
bool CFileIO::Create(const wchar_t*, HANDLE&, DWORD) { return false; }
bool CFileIO::MakeDir(const wchar_t*) { return false; }
bool CFileIO::Close(HANDLE) { return false; }
DWORD CFileIO::Read(HANDLE, void*, DWORD) { return 0; }
DWORD CFileIO::ReadAt(HANDLE, void*, DWORD, int64_t) { return 0; }
DWORD CFileIO::Write(HANDLE, const void*, DWORD) { return 0; }
DWORD CFileIO::WriteAt(HANDLE, const void*, DWORD, int64_t) { return 0; }
int64_t CFileIO::Seek(HANDLE, int64_t, int) { return 0; }
int64_t CFileIO::GetSize(HANDLE) { return 0; }
bool CFileIO::SetSize(HANDLE, int64_t) { return false; }
bool CFileIO::Copy(const wchar_t*, const wchar_t*) { return false; }
bool CFileIO::Delete(const wchar_t*) { return false; }
bool CFileIO::Move(const wchar_t*, const wchar_t*) { return false; }
bool CFileIO::GetTimes(const wchar_t*, FILETIME*, FILETIME*, FILETIME*) { return false; }
bool CFileIO::SetTimes(const wchar_t*, const FILETIME*, const FILETIME*, const FILETIME*) { return false; }
bool CFileIO::GetHandleTime(HANDLE, FILETIME*) { return false; }
bool CFileIO::GetFolderId(const wchar_t*, FILEIO_FOLDER_ID&) { return false; }

bool CFileIO::GetRealPath(const wchar_t*, WString&) { return false; }
bool CFileIO::IsLink(const wchar_t*) { return false; }
bool CFileIO::CanRemoveLink(const wchar_t*) { return false; }
bool CFileIO::RemoveLink(const wchar_t*) { return false; }

namespace {

// A folder's path as the guard takes it: a drive named alone is its root ("C:" names the current
// folder of drive C, not the drive), no separator at the end otherwise.
std::wstring FolderPath(const wchar_t* folder)
{
    std::wstring path(folder ? folder : L"");
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    if (path.size() == 2 && path[1] == L':')
        path += L'\\';
    return path;
}

// The path as compared, in any case: only for comparing, never for opening (a disk may hold
// names that differ by case alone).
std::wstring FolderKey(const std::wstring& path)
{
    std::wstring key(path);
    for (wchar_t& c : key)
        c = wchar_t(towlower(c));
    return key;
}

// The folder above, by the text: "" above a drive's root or a bare server share.
std::wstring ParentPath(const std::wstring& key)
{
    const size_t slash = key.rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 == key.size())
        return std::wstring(); // a root
    if (slash < 2 && key.compare(0, 2, L"\\\\") == 0)
        return std::wstring();
    if (slash == 2 && key[1] == L':')
        return key.substr(0, 3);
    const std::wstring parent = key.substr(0, slash);
    // "\\server" alone is no folder.
    if (parent.size() > 2 && parent.compare(0, 2, L"\\\\") == 0 && parent.find(L'\\', 2) == std::wstring::npos)
        return std::wstring();
    return parent;
}

} // namespace

void CFolderWalkGuard::KeepOut(const wchar_t* folder)
{
    KeepOutFrom(folder, true);
}

void CFolderWalkGuard::KeepOutFrom(const wchar_t* folder, bool self)
{
    // By the path given and by the path the disk resolves it to: a folder reached through a link
    // has the folders above its target above it too.
    std::vector<std::wstring> starts{FolderPath(folder)};
    WString real;
    if (m_io.GetRealPath(starts[0].c_str(), real) && real.GetLength())
        starts.push_back(FolderPath(real.GetBuffer()));
    for (const std::wstring& start : starts)
        for (std::wstring key = self ? start : ParentPath(start); !key.empty(); key = ParentPath(key)) {
            Id id;
            std::wstring pathKey;
            const bool hasId = Identify(key.c_str(), id, pathKey);
            Cover(id, pathKey, hasId, KEPT_OUT);
        }
}

void CFolderWalkGuard::Choose(const wchar_t* folder)
{
    Id id;
    std::wstring key;
    const bool hasId = Identify(folder, id, key);
    Cover(id, key, hasId, CHOSEN);
}

bool CFolderWalkGuard::Start(const wchar_t* folder)
{
    Id id;
    std::wstring key;
    const bool hasId = Identify(folder, id, key);
    if (hasId ? m_keptOut.count(id) != 0 : m_keptOutPaths.count(key) != 0)
        return false;
    KeepOutFrom(folder, false);
    return Enter(folder, false);
}

bool CFolderWalkGuard::Enter(const wchar_t* folder, bool link)
{
    if (link) {
        m_links.emplace_back(folder);
        return false;
    }
    Id id;
    std::wstring key;
    const bool hasId = Identify(folder, id, key);
    if (hasId ? m_entered.count(id) != 0 : m_enteredPaths.count(key) != 0)
        return false;
    Cover(id, key, hasId, ENTERED);
    return true;
}

bool CFolderWalkGuard::NextLink(WString& folder)
{
    while (!m_links.empty()) {
        WString link = m_links.front();
        m_links.pop_front();
        Id id;
        std::wstring key;
        if (!Identify(link.GetBuffer(), id, key) || Covered(id, key, true))
            continue;
        Cover(id, key, true, ENTERED);
        folder = link;
        return true;
    }
    return false;
}

bool CFolderWalkGuard::TakeFile(const wchar_t* path)
{
    FILEIO_FOLDER_ID file;
    if (!m_io.GetFolderId(path, file))
        return true;
    return m_files.insert(std::make_tuple(file.volume, file.index, file.indexHigh)).second;
}

bool CFolderWalkGuard::Identify(const wchar_t* folder, Id& id, std::wstring& key)
{
    const std::wstring path = FolderPath(folder);
    key = FolderKey(path);
    FILEIO_FOLDER_ID found;
    if (!m_io.GetFolderId(path.c_str(), found))
        return false;
    id = std::make_tuple(found.volume, found.index, found.indexHigh);
    return true;
}

bool CFolderWalkGuard::Covered(const Id& id, const std::wstring& key, bool hasId) const
{
    if (hasId)
        return m_entered.count(id) != 0 || m_keptOut.count(id) != 0 || m_chosen.count(id) != 0;
    return m_enteredPaths.count(key) != 0 || m_keptOutPaths.count(key) != 0 || m_chosenPaths.count(key) != 0;
}

void CFolderWalkGuard::Cover(const Id& id, const std::wstring& key, bool hasId, Mark mark)
{
    std::set<Id>& ids = mark == ENTERED ? m_entered : mark == KEPT_OUT ? m_keptOut : m_chosen;
    std::set<std::wstring>& paths = mark == ENTERED ? m_enteredPaths : mark == KEPT_OUT ? m_keptOutPaths : m_chosenPaths;
    if (hasId)
        ids.insert(id);
    else
        paths.insert(key);
}

bool CFileIO::IsDir(const wchar_t*) { return false; }
bool CFileIO::RemoveDir(const wchar_t*) { return false; }
uint32_t CFileIO::GetAttr(const wchar_t*) { return FILEIO_ATTR_INVALID; }
void CFileIO::Flush(HANDLE) {}
bool CFileIO::Touch(const wchar_t*, bool) { return false; }

bool CFileIO::FindFirst(const wchar_t*, ST_FindData& data)
{
    data.name[0] = 0;
    return false;
}

bool CFileIO::FindNext(ST_FindData& data)
{
    data.name[0] = 0;
    return false;
}

bool CFileIO::FindClose(ST_FindData& data)
{
    data.name[0] = 0;
    return false;
}

// The separator goes between folder and name unless the folder ends with it; a name without
// folder stays as it is.
WString CFileIO::Join(const wchar_t* folder, const wchar_t* name) const
{
    WString path(folder);
    const int length = path.GetLength();
    if (length > 0 && path.GetBuffer()[length - 1] != wchar_t(m_separator[0])) {
        const wchar_t separator[2] = {wchar_t(m_separator[0]), 0};
        path.AppendStr(separator);
    }
    path.AppendStr(name);
    return path;
}

// Every prefix up to a backslash, and the whole path, is made unless it is a folder already or a
// bare server prefix (\\server), which cannot be made.
bool CFileIO::MakeDirTree(const wchar_t* path)
{
    const int length = WStrLen(path);
    if (length == 0)
        return false;
    int start = 0;
    while (path[start] == L'\\')
        ++start;
    for (int i = start; i <= length; ++i) {
        if (i < length && path[i] != L'\\')
            continue;
        if (i == start)
            continue;
        WString prefix;
        prefix.Reserve(i + 1, path);
        const bool serverPrefix = start == 2 && !WStrFindChar(prefix.GetBuffer() + 2, L'\\');
        if (serverPrefix || IsDir(prefix.GetBuffer()))
            continue;
        if (!MakeDir(prefix.GetBuffer()))
            return false;
    }
    return true;
}

WString CFileIO::GetFileMD5Str(const wchar_t* path)
{
    WString text;
    GetFileMD5(path, text);
    return text;
}

// The file is hashed in pieces, so its size is not limited by the memory free for one block.
int64_t CFileIO::GetFileMD5(const wchar_t* path, WString& text)
{
    text.Free();
    ScopedFile file(this);
    if (!file.Open(path, 0))
        return 0;
    const int64_t size = GetSize(file.Get());
    if (size <= 0)
        return 0;
    MD5_CTX context;
    MD5Init(&context);
    const DWORD kPiece = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kPiece]);
    for (int64_t done = 0; done < size;) {
        const DWORD want = size - done < kPiece ? DWORD(size - done) : kPiece;
        const DWORD got = Read(file.Get(), buffer.get(), want);
        if (got == 0)
            return 0; // a file that cannot be read whole has no digest
        MD5Update(&context, buffer.get(), got);
        done += got;
    }
    uint8_t digest[16];
    MD5Final(digest, &context);
    char hex[33];
    MD5DigestText(digest, hex);
    wchar_t wide[33];
    WStrWidenCopy(wide, hex);
    text.AssignStr(wide);
    return size;
}

ALT::TString<wchar_t, 0, 8> CFileIO::TempNameBeside(const wchar_t* path) const
{
    static std::atomic<unsigned> serial{0};
    WString folder;
    folder.Reserve(WStrLen(path) + 1, nullptr);
    PathFindLastSlash(path, folder.GetBuffer());
    WString temp;
    const unsigned id = serial++;
    if (folder.GetBuffer()[0])
        temp.Format(L"%s\\~%x-%x.tmp", folder.GetBuffer(), GetCurrentProcessId(), id);
    else
        temp.Format(L"~%x-%x.tmp", GetCurrentProcessId(), id);
    return temp;
}

// The data goes to a temporary file beside the target, which replaces the target only when
// every byte was written: a failed write leaves the old file as it was.
bool CFileIO::WriteWholeFile(const wchar_t* path, const void* data, DWORD count)
{
    const WString temp = TempNameBeside(path);
    ScopedFile file(this);
    if (!file.Create(temp.GetBuffer(), FILEIO_READWRITE | FILEIO_SHARE_READ))
        return false;
    const DWORD written = count ? WriteAt(file.Get(), data, count, 0) : 0;
    Flush(file.Get());
    const bool closed = file.Close();
    if (written == count && closed && Replace(temp.GetBuffer(), path))
        return true;
    Delete(temp.GetBuffer());
    return false;
}

// Count 0 reads the whole file: the buffer must then hold all of it.
DWORD CFileIO::ReadWholeFile(const wchar_t* path, void* buffer, DWORD count)
{
    ScopedFile file(this);
    if (!buffer || !file.Open(path, FILEIO_SHARE_READ))
        return 0;
    if (count == 0) {
        const int64_t size = GetSize(file.Get());
        if (size <= 0)
            return 0;
        count = size < int64_t(MAXDWORD) ? DWORD(size) : MAXDWORD;
    }
    return ReadAt(file.Get(), buffer, count, 0);
}

// A drive name (C: or C:\) gives the drive's capacity, anything else the file's size.
int64_t CFileIO::GetPathSize(const wchar_t* path)
{
    const int length = WStrLen(path);
    if ((length == 2 || length == 3) && path[1] == L':') {
        const wchar_t root[4] = {path[0], L':', L'\\', 0};
        ULARGE_INTEGER total;
        if (!GetDiskFreeSpaceExW(root, nullptr, &total, nullptr))
            return -1;
        return int64_t(total.QuadPart);
    }
    ScopedFile file(this);
    if (!file.Open(path, 0))
        return -1;
    return GetSize(file.Get());
}

// Whole mebibytes above 1024 give gigabytes, whole kibibytes from 1024 megabytes (so exactly
// 1 GiB reads 1024.00M), in single precision as the lists always showed.
int CFileIO::FormatSize(int64_t size, wchar_t* text, int capacity)
{
    if (!text || capacity < 1)
        return 0;
    const int64_t mebibytes = size >> 20;
    const int64_t kibibytes = size >> 10;
    if (mebibytes > 1024)
        return PrintSize(text, capacity, L"%.2fG", double(float(mebibytes) / 1024.0f));
    if (kibibytes >= 1024)
        return PrintSize(text, capacity, L"%.2fM", double(float(kibibytes) / 1024.0f));
    if (kibibytes >= 1)
        return PrintSize(text, capacity, L"%dK", int(kibibytes));
    return PrintSize(text, capacity, L"<1K", 0);
}

int64_t CFileIO::FormatPathSize(const wchar_t* path, wchar_t* text, int capacity)
{
    if (text && capacity > 0)
        text[0] = 0;
    const int64_t size = GetPathSize(path);
    if (size != -1)
        FormatSize(size, text, capacity);
    return size;
}

bool CFileIO::Exists(const wchar_t* path)
{
    ScopedFile file(this);
    return file.Open(path, 0);
}

// Files that cannot be deleted do not stop the work but make the answer false (the folder is
// not empty then). A link inside is removed itself, never entered: what it leads to lies outside.
// Where the store cannot remove a link by itself (it would delete what the link leads to),
// nothing of the tree is deleted.
bool CFileIO::DeleteTree(const wchar_t* folder, bool keepFolder)
{
    if (!FindUnremovableLink(folder).IsEmpty())
        return false;
    return DeleteTreeChecked(folder, keepFolder);
}

bool CFileIO::DeleteTreeChecked(const wchar_t* folder, bool keepFolder)
{
    bool all = true;
    {
        ScopedFind find(this);
        if (find.First(Join(folder, L"*").GetBuffer())) {
            do {
                if (find.IsDots())
                    continue;
                const WString entry = Join(folder, find.Data().name);
                const bool folder = (find.Data().attributes & FILEIO_ATTR_DIR) != 0;
                if (find.IsLink() || (!folder && IsLink(entry.GetBuffer()))) {
                    if (!RemoveLink(entry.GetBuffer()))
                        return false;
                } else if (folder) {
                    if (!DeleteTreeChecked(entry.GetBuffer(), false))
                        return false;
                } else if (!Delete(entry.GetBuffer())) {
                    all = false;
                }
            } while (find.Next());
        } else {
            all = false; // missing or unreadable: even an empty folder lists "."
        }
    }
    if (keepFolder)
        return all;
    return RemoveDir(folder);
}

// A link given itself is removed as a link, never followed.
bool CFileIO::DeletePath(const wchar_t* path)
{
    if (IsLink(path))
        return RemoveLink(path);
    return IsDir(path) ? DeleteTree(path, false) : Delete(path);
}

std::vector<WString> CFileIO::FindLinks(const wchar_t* path, size_t max)
{
    std::vector<WString> links;
    if (max == 0)
        return links;
    if (IsLink(path)) {
        links.emplace_back(path);
        return links;
    }
    if (!IsDir(path))
        return links;
    std::deque<WString> folders{WString(path)};
    while (!folders.empty() && links.size() < max) {
        const WString folder = folders.front();
        folders.pop_front();
        ScopedFind find(this);
        if (!find.First(Join(folder.GetBuffer(), L"*").GetBuffer()))
            continue;
        do {
            if (find.IsDots())
                continue;
            const WString entry = Join(folder.GetBuffer(), find.Data().name);
            const bool isFolder = (find.Data().attributes & FILEIO_ATTR_DIR) != 0;
            if (find.IsLink() || (!isFolder && IsLink(entry.GetBuffer())))
                links.push_back(entry);
            else if (isFolder)
                folders.push_back(entry);
        } while (find.Next() && links.size() < max);
    }
    return links;
}

WString CFileIO::FindUnremovableLink(const wchar_t* path)
{
    for (const WString& link : FindLinks(path))
        if (!CanRemoveLink(link.GetBuffer()))
            return link;
    return WString();
}

// A copy of a tree into itself would never end; a link inside is not copied, nor followed (the
// copy is not whole then).
bool CFileIO::CopyTree(const wchar_t* source, const wchar_t* target)
{
    if (IsLink(source))
        return false;
    if (!IsDir(source))
        return Copy(source, target);
    if (IsInside(target, source))
        return false;
    if (!IsDir(target) && !MakeDir(target))
        return false;
    ScopedFind find(this);
    if (!find.First(Join(source, L"*").GetBuffer()))
        return false;
    do {
        if (find.IsDots())
            continue;
        const WString from = Join(source, find.Data().name);
        const WString to = Join(target, find.Data().name);
        if (!CopyTree(from.GetBuffer(), to.GetBuffer()))
            return false;
    } while (find.Next());
    return true;
}

// A pattern in the last part of path (a ";" list allowed) filters files by name; folders are
// walked whatever their names. The answer counts the files whose callback answered 0.
int CFileIO::XScan(const wchar_t* path, XScanCallback callback, void* context, bool recurse, int* stop, bool reportFolders)
{
    CFolderWalkGuard guard(*this);
    return XScanGuarded(path, callback, context, recurse, stop, reportFolders, guard);
}

int CFileIO::XScanGuarded(const wchar_t* path, XScanCallback callback, void* context, bool recurse, int* stop,
                          bool reportFolders, CFolderWalkGuard& guard)
{
    if (!callback)
        callback = CallAlways0;
    int localStop = 0;
    if (!stop)
        stop = &localStop;

    WString folder(path);
    const wchar_t* pattern = nullptr;
    const wchar_t* name = GetFileNamePart(path);
    if (name && IsWild(name)) {
        pattern = name;
        folder.Reserve(int(name - path), path); // the text before the last backslash
    } else if (!IsDir(path) && Exists(path)) {
        const int64_t size = GetPathSize(path);
        return callback(this, path, static_cast<unsigned long>(size), context) == XSCAN_CONTINUE ? 1 : 0;
    }
    const XScanWalk walk = {callback, context, recurse, stop, reportFolders, pattern};
    if (recurse && folder.GetLength() && !guard.Start(folder.GetBuffer()))
        return 0; // the run has walked it already
    int count = ScanFolder(folder.GetBuffer(), folder.GetLength() ? folder.GetBuffer() : path, walk, guard);
    // The folders below walked, the links met on the way lead only where the walk has not been.
    WString link;
    while (*stop != 1 && guard.NextLink(link))
        count += ScanFolder(link.GetBuffer(), link.GetBuffer(), walk, guard);
    return count;
}

int CFileIO::ScanFolder(const wchar_t* folder, const wchar_t* listing, const XScanWalk& walk, CFolderWalkGuard& guard)
{
    int count = 0;
    ScopedFind find(this);
    if (!find.First(listing))
        return 0;
    do {
        if (find.IsDots())
            continue;
        const ST_FindData& entry = find.Data();
        const WString full = Join(folder, entry.name);
        if (entry.attributes & FILEIO_ATTR_DIR) {
            XSCAN_RES answer = XSCAN_CONTINUE;
            if (walk.reportFolders) {
                answer = walk.callback(this, full.GetBuffer(), 0xFFFFFFFFul, walk.context);
                if (answer == XSCAN_STOP) {
                    *walk.stop = 1;
                    return count;
                }
            }
            if (!walk.recurse || answer != XSCAN_CONTINUE)
                continue;
            if (!guard.Enter(full.GetBuffer(), (entry.attributes & FILEIO_ATTR_LINK) != 0))
                continue;
            count += ScanFolder(full.GetBuffer(), full.GetBuffer(), walk, guard);
            if (*walk.stop == 1)
                return count;
        } else {
            // The name is matched, not the full path, so "IMG*.jpg" works as well as "*.jpg".
            if (walk.pattern && !MatchWildcardList(walk.pattern, entry.name))
                continue;
            const XSCAN_RES answer = walk.callback(this, full.GetBuffer(), static_cast<unsigned long>(entry.size), walk.context);
            if (answer == XSCAN_STOP) {
                *walk.stop = 1;
                return count;
            }
            if (answer == XSCAN_CONTINUE)
                ++count;
        }
    } while (find.Next());
    return count;
}

int CFileIO::GetSubFolderNames(const wchar_t* folder, ALT::TMap<WString, ALT::ALT_EMPTY_STRUCT>& names)
{
    XScan(folder, CollectFolderName, &names, false, nullptr, true);
    return names.GetCount();
}

// Here made of the primitives, so a file store without its own replace still works: the
// target is deleted, then the source takes its name.
bool CFileIO::Replace(const wchar_t* source, const wchar_t* target)
{
    if (Exists(target) && !Delete(target))
        return false;
    return Move(source, target);
}

int WideToAnsi(const wchar_t* text, char* buffer, int capacity)
{
    if (!buffer || capacity < 1)
        return 0;
    buffer[0] = 0;
    if (!text)
        return 0;
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, capacity, nullptr, nullptr);
    if (n <= 0) {
        buffer[0] = 0; // a text that did not fit may have been written in part
        return 0;
    }
    return n - 1;
}

int AnsiToWide(const char* text, wchar_t* buffer, int capacity)
{
    if (!buffer || capacity < 1)
        return 0;
    buffer[0] = 0;
    if (!text)
        return 0;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, capacity);
    if (n <= 0) {
        buffer[0] = 0;
        return 0;
    }
    return n - 1;
}

void FormatFileSize(int64_t size, wchar_t* text)
{
    if (!text)
        return;
    const int capacity = 256;
    const int64_t kibibytes = size >> 10;
    if (size == 0)
        PrintSize(text, capacity, L"0", 0);
    else if (kibibytes >= 1048576)
        PrintSize(text, capacity, L"%.2fG", double(kibibytes) / 1048576.0);
    else if (kibibytes >= 1024)
        PrintSize(text, capacity, L"%.2fM", double(kibibytes) / 1024.0);
    else if (kibibytes < 1)
        PrintSize(text, capacity, L"1K", 0);
    else
        PrintSize(text, capacity, L"%dK", int(kibibytes));
}
