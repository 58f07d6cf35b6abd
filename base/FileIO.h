#pragma once
// CFileIO: the file-system interface that all file access goes through. The primitives are
// virtual and fail here; CLocalFileIO implements them on Win32. The composite operations
// (whole files, folder trees, the folder walk, MD5 and size texts) are built on the primitives.
// Failure is a result: false, 0, or all bits set for sizes, positions and attributes.
#include <windows.h>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "TMap.h"
#include "TString.h"
#include "ZVUILibDef.h"

// Library attribute bits; FILEIO_ATTR_INVALID means missing or unreadable.
enum : uint32_t {
    FILEIO_ATTR_READONLY = 1,
    FILEIO_ATTR_HIDDEN = 2,
    FILEIO_ATTR_SYSTEM = 4,
    FILEIO_ATTR_DIR = 16,
    FILEIO_ATTR_COMPRESSED = 32, // from GetAttr only
    FILEIO_ATTR_LINK = 0x400,    // from FindFirst and FindNext only: a junction or a symbolic link
    FILEIO_ATTR_INVALID = 0xFFFFFFFF,
};

// Open: read and write access, else read only; Create: replace an existing file, else fail.
const DWORD FILEIO_READWRITE = 1;
// Create: others may read while the file is open.
const DWORD FILEIO_SHARE_READ = 0x10000;
// Open: others may read and write, else only read; Create: others may write.
const DWORD FILEIO_SHARE_WRITE = 0x20000;

// The answer of a folder-walk callback.
enum XSCAN_RES {
    XSCAN_CONTINUE = 0, // go on; a folder just reported is entered
    XSCAN_STOP = 1,     // end the whole walk
    XSCAN_SKIP = 2,     // a folder is not entered, a file not counted
};

// A folder as the disk knows it, whatever path reached it (a junction, a linked folder).
struct FILEIO_FOLDER_ID {
    uint64_t volume = 0;
    uint64_t index = 0;
    uint64_t indexHigh = 0; // file ids of 128 bits (ReFS)
};

class CFileIO;
class CFolderWalkGuard;
// size: the low 32 bits of a file's size, all bits set for a folder.
typedef XSCAN_RES (*XScanCallback)(CFileIO* io, const wchar_t* path, unsigned long size, void* context);

// One entry of an enumeration, from FindFirst to FindClose.
struct ST_FindData {
    wchar_t name[MAX_PATH] = {};
    uint32_t attributes = 0;
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW* system = nullptr; // owned: made by FindFirst, freed by FindClose
    int64_t size = 0;
};

class ZVUILIB_API CFileIO {
public:
    CFileIO();

    virtual bool Open(const wchar_t* path, HANDLE& handle, DWORD flags);
    virtual bool Create(const wchar_t* path, HANDLE& handle, DWORD flags);
    virtual bool MakeDir(const wchar_t* path);
    virtual bool MakeDirTree(const wchar_t* path);
    virtual bool Close(HANDLE handle);
    virtual DWORD Read(HANDLE handle, void* buffer, DWORD count);
    virtual DWORD ReadAt(HANDLE handle, void* buffer, DWORD count, int64_t offset);
    virtual DWORD Write(HANDLE handle, const void* buffer, DWORD count);
    virtual DWORD WriteAt(HANDLE handle, const void* buffer, DWORD count, int64_t offset);
    virtual int64_t Seek(HANDLE handle, int64_t offset, int origin);
    virtual int64_t GetSize(HANDLE handle);
    virtual bool SetSize(HANDLE handle, int64_t size);
    virtual bool Copy(const wchar_t* source, const wchar_t* target);
    virtual bool Delete(const wchar_t* path);
    virtual bool Move(const wchar_t* source, const wchar_t* target);
    virtual bool GetTimes(const wchar_t* path, FILETIME* modified, FILETIME* created, FILETIME* accessed);
    virtual bool SetTimes(const wchar_t* path, const FILETIME* modified, const FILETIME* created, const FILETIME* accessed);
    virtual bool IsDir(const wchar_t* path);
    virtual bool RemoveDir(const wchar_t* path);
    virtual uint32_t GetAttr(const wchar_t* path);
    virtual bool FindFirst(const wchar_t* path, ST_FindData& data);
    virtual bool FindNext(ST_FindData& data);
    virtual bool FindClose(ST_FindData& data);
    virtual void Flush(HANDLE handle);
    virtual bool Touch(const wchar_t* path, bool creationToo);
    virtual ALT::TString<wchar_t, 0, 8> GetFileMD5Str(const wchar_t* path);
    virtual int64_t GetFileMD5(const wchar_t* path, ALT::TString<wchar_t, 0, 8>& text);
    virtual bool WriteWholeFile(const wchar_t* path, const void* data, DWORD count);
    virtual DWORD ReadWholeFile(const wchar_t* path, void* buffer, DWORD count);
    virtual int64_t GetPathSize(const wchar_t* path);
    virtual int FormatSize(int64_t size, wchar_t* text, int capacity);
    virtual int64_t FormatPathSize(const wchar_t* path, wchar_t* text, int capacity);
    virtual bool Exists(const wchar_t* path);
    virtual bool DeleteTree(const wchar_t* folder, bool keepFolder);
    virtual bool DeletePath(const wchar_t* path);
    virtual bool CopyTree(const wchar_t* source, const wchar_t* target);
    virtual int XScan(const wchar_t* path, XScanCallback callback, void* context, bool recurse, int* stop, bool reportFolders);
    virtual int GetSubFolderNames(const wchar_t* folder, ALT::TMap<ALT::TString<wchar_t, 0, 8>, ALT::ALT_EMPTY_STRUCT>& names);
    // Puts source in target's place in one step, replacing target (used by WriteWholeFile).
    virtual bool Replace(const wchar_t* source, const wchar_t* target);
    // The last-write time of an open file: the times of a file being read without a second open.
    virtual bool GetHandleTime(HANDLE handle, FILETIME* modified);
    // The folder (or file) path leads to, a link followed; false when the store cannot tell.
    virtual bool GetFolderId(const wchar_t* folder, FILEIO_FOLDER_ID& id);
    // The path of what path leads to, every link on the way followed; false when the store
    // cannot tell.
    virtual bool GetRealPath(const wchar_t* path, ALT::TString<wchar_t, 0, 8>& real);
    // Whether path itself is a junction or a symbolic link.
    virtual bool IsLink(const wchar_t* path);
    // Whether the store can remove the link at path itself, leaving what it leads to alone. A
    // store that reaches only the link's target (Wine opens the folder a link leads to, and
    // deletes or moves that) cannot.
    virtual bool CanRemoveLink(const wchar_t* path);
    // Removes the link at path itself, never what it leads to; false, with nothing touched,
    // where CanRemoveLink says no.
    virtual bool RemoveLink(const wchar_t* path);
    // The links at or below path, found without entering any, in walk order; stops after max.
    std::vector<ALT::TString<wchar_t, 0, 8>> FindLinks(const wchar_t* path, size_t max = SIZE_MAX);
    // The first link at or below path that the store cannot remove by itself; empty when none.
    ALT::TString<wchar_t, 0, 8> FindUnremovableLink(const wchar_t* path);
    // XScan with a guard the caller owns: several walks of one run share what they have covered,
    // and the folders the caller kept out of it (CFolderWalkGuard::KeepOut).
    int XScanGuarded(const wchar_t* path, XScanCallback callback, void* context, bool recurse, int* stop, bool reportFolders,
                     CFolderWalkGuard& guard);
    // A name for a temporary file beside path (in the current folder for a bare name), new
    // for each call in this process; nothing is created. Writers put it in place with Replace.
    ALT::TString<wchar_t, 0, 8> TempNameBeside(const wchar_t* path) const;
    virtual ~CFileIO();

protected:
    ALT::TString<wchar_t, 0, 8> Join(const wchar_t* folder, const wchar_t* name) const;
    // DeleteTree once its links are known to be removable.
    bool DeleteTreeChecked(const wchar_t* folder, bool keepFolder);

    char m_separator[2];

private:
    struct XScanWalk {
        XScanCallback callback;
        void* context;
        bool recurse;
        int* stop;
        bool reportFolders;
        const wchar_t* pattern;
    };
    // One folder of XScan: listing is what the enumeration is given (the folder, or a bare
    // pattern in the current folder), folder what the entries' paths begin with.
    int ScanFolder(const wchar_t* folder, const wchar_t* listing, const XScanWalk& walk, CFolderWalkGuard& guard);
};

// What one run of walks has covered, by what the folders and files are on the disk. A junction or
// a linked folder is not entered where the walk meets it: it is kept, and followed once the
// folders below the starts are all walked (NextLink), so that a folder the walk reaches by its own
// path is listed under that path, whichever the walk meets first. A link is followed only into a
// folder the run has not covered and was not kept out of: never to a start, to a folder above a
// start, or to a folder the caller kept out (the folder shown and those above it); there the walk
// would leave what the user chose, or never end. A link whose folder the store cannot tell is not
// followed. A store that tells no folder ids is guarded by the folders' paths.
class ZVUILIB_API CFolderWalkGuard {
public:
    explicit CFolderWalkGuard(CFileIO& io) : m_io(io) {}
    // No link leads the run into folder or into any folder above it, and no walk starts there:
    // the folder shown, which holds what was chosen.
    void KeepOut(const wchar_t* folder);
    // A chosen folder, walked from by its own path (Start), never through a link from another.
    void Choose(const wchar_t* folder);
    // A folder the run walks from: the folders above it are kept out of links, and it is entered
    // now, unless it lies at or above a folder kept out (a link chosen that leads there) or the run
    // has covered it already: false then, and it is not walked.
    bool Start(const wchar_t* folder);
    // Whether the walk goes into folder now; link: the enumeration marked it FILEIO_ATTR_LINK,
    // and it is kept for NextLink instead.
    bool Enter(const wchar_t* folder, bool link);
    // The next link kept whose folder the walk may go into, marked entered; false when none is
    // left. Links met while walking it are kept in turn.
    bool NextLink(ALT::TString<wchar_t, 0, 8>& folder);
    // Whether the run takes the file at path: false for a file it has taken under another path
    // (a link to it, a linked folder that holds it).
    bool TakeFile(const wchar_t* path);

private:
    typedef std::tuple<uint64_t, uint64_t, uint64_t> Id;
    // The folder's id, true, or false where the store tells none; key is its path as compared
    // (letter case ignored), by which a folder without id is guarded. A link without id is not
    // followed: where it leads cannot be told.
    bool Identify(const wchar_t* folder, Id& id, std::wstring& key);
    bool Covered(const Id& id, const std::wstring& key, bool hasId) const;
    enum Mark { ENTERED, KEPT_OUT, CHOSEN };
    void Cover(const Id& id, const std::wstring& key, bool hasId, Mark mark);
    // The folders above folder (by its path and by the path it resolves to), and with self the
    // folder too, kept out.
    void KeepOutFrom(const wchar_t* folder, bool self);

    CFileIO& m_io;
    std::set<Id> m_entered, m_keptOut, m_chosen, m_files;
    std::set<std::wstring> m_enteredPaths, m_keptOutPaths, m_chosenPaths;
    std::deque<ALT::TString<wchar_t, 0, 8>> m_links;
};

// Conversions through the ANSI code page; the length without terminator, 0 on failure.
ZVUILIB_API int WideToAnsi(const wchar_t* text, char* buffer, int capacity);
ZVUILIB_API int AnsiToWide(const char* text, wchar_t* buffer, int capacity);
// The size text of the picture lists; text holds 256 characters.
ZVUILIB_API void FormatFileSize(int64_t size, wchar_t* text);
