/*
 * Lists a folder's files and subfolders on a worker thread into m_lstFolder and m_lstFile, which
 * the owning view also reads under m_lock. StartSearch runs SearchThread, and StopSearch sets
 * m_bStop and joins it. Walk enumerates entries and hands each one to TakeEntry, which works out
 * its facts before taking the lock to append. When the owner keeps its items, the old entries stay
 * and their names go into the known sets; every name met again is erased from them, so after a
 * complete walk the sets hold what vanished, and TakeMissing hands them out.
 */
#include "FolderBrowser.h"
#include <cwchar>
#include <memory>
#include <vector>
#include "KQPicListView.h"
#include "LocalFileIO.h"
#include "OpenTimes.h"
#include "PathFunc.h"

namespace {
// Every time the file count reaches a multiple of this, the owner's preview is woken and one view
// update is posted, so a long scan shows entries before it ends.
const int kEarlyRefreshEvery = 300;

bool IsDots(const wchar_t* name)
{
    // This matches only "." and ".."; a name such as "..a" is a real entry.
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}
} // namespace

CFolderBrowser::CFolderBrowser() : m_pFileIO(&GetLocalFileIO())
{
}

CFolderBrowser::~CFolderBrowser()
{
    // The thread is joined first, so nothing is appended while the lists are emptied.
    StopSearch();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ClearList();
}

void CFolderBrowser::StartSearch(const wchar_t* folder)
{
    // A null folder scans an empty root.
    m_strRoot = folder ? folder : L"";
    m_nTotalSize = 0;
    // The flags are reset before the thread starts, because it reads them from its first line.
    m_bStop = false;
    m_bPosted = false;
    try {
        // Any earlier search must be stopped first: replacing a joinable std::thread ends the
        // process. When the thread cannot be made, m_bStop marks the search as over and StopSearch
        // returns at once.
        m_pThread.reset(new std::thread(&CFolderBrowser::SearchThread, this));
    } catch (...) {
        m_pThread.reset();
        m_bStop = true;
    }
}

void CFolderBrowser::StopSearch()
{
    if (!m_pThread)
        return;
    m_bStop = true;
    if (m_pThread->joinable())
        m_pThread->join();
    m_pThread.reset();
}

void CFolderBrowser::ClearList()
{
    // Each entry's image is released before the lists drop the entries.
    for (auto it = m_lstFolder.Begin(); it != m_lstFolder.End(); it.Next())
        it->ReleaseImage();
    for (auto it = m_lstFile.Begin(); it != m_lstFile.End(); it.Next())
        it->ReleaseImage();
    m_lstFolder.RemoveAll();
    m_lstFile.RemoveAll();
}

bool CFolderBrowser::Rename(int index, const wchar_t* name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int folders = m_lstFolder.GetCount();
    // The index runs over the folders first and then the files: with 2 folders, index 3 is file 1.
    if (index < 0 || index >= folders + m_lstFile.GetCount())
        return false;
    auto& stored = index < folders ? m_lstFolder.GetAt(index)->m_strName : m_lstFile.GetAt(index - folders)->m_strName;
    // In the recursive mode an entry is named by its path below the root ("sub\\a.jpg"): the
    // rename changes the last part only, or the entry would stand for a file of the root.
    std::wstring renamed = stored.GetString();
    const size_t slash = renamed.rfind(L'\\');
    // "sub\a.jpg" renamed to "b.jpg" becomes "sub\b.jpg", and "a.jpg" becomes "b.jpg"; a null name
    // leaves only the folder part.
    renamed = (slash == std::wstring::npos ? std::wstring() : renamed.substr(0, slash + 1)) + (name ? name : L"");
    stored = renamed.c_str();
    return true;
}

void CFolderBrowser::SearchThread()
{
    // Whether to keep the entries is decided once for each search.
    m_bRefreshing = m_pOwner && m_pOwner->m_bKeepItems;
    m_knownFiles.clear();
    m_knownFolders.clear();
    m_knownFacts.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Size and last write time are recorded so that RenewChangedEntry can tell which kept
        // files changed.
        if (!m_bRefreshing) {
            ClearList();
        } else {
            for (auto it = m_lstFile.Begin(); it != m_lstFile.End(); it.Next()) {
                m_knownFiles.insert(it->m_strName.GetString());
                m_knownFacts[it->m_strName.GetString()] = KnownFacts{it->m_info.nFileSize, it->m_info.tLastWrite};
            }
            for (auto it = m_lstFolder.Begin(); it != m_lstFolder.End(); it.Next())
                m_knownFolders.insert(it->m_strName.GetString());
        }
    }
    m_bWalkStopped = false;
    m_bMissingKnown = false;
    {
        open_times::Scope timed("list-scan");
        // A link below never leads back to the folder shown or above it: what is listed lies
        // below the folder shown, or where a link below leads elsewhere.
        CFolderWalkGuard guard(*m_pFileIO);
        // The guard is started only when recursing; without recursion Walk gets no guard, which
        // also keeps it from entering folders.
        if (m_bRecursive)
            guard.Start(m_strRoot.GetString());
        Walk(m_strRoot, m_bRecursive ? &guard : nullptr);
        // The folders below walked, the links met on the way lead only where the walk has not
        // been: a folder below is listed under its own path, not a link's.
        String link;
        // Each link the guard deferred is walked in turn until none is left or the walk stops.
        while (m_bRecursive && !m_bStop && !m_bWalkStopped && guard.NextLink(link))
            Walk(link, &guard);
    }
    // Only a complete walk makes the leftover names missing; a stopped one leaves names that may
    // still exist.
    m_bMissingKnown = m_bRefreshing && !m_bWalkStopped && !m_bStop;
    // m_bStop also marks the search as finished, so TakeEntry refuses any later entry.
    m_bStop = true;
    if (m_pOwner && !m_pOwner->m_bPreviewStop) {
        m_pOwner->WakePreview();
        m_pOwner->OnEndFolderSearch();
    }
}

bool CFolderBrowser::TakeMissing(std::unordered_set<std::wstring>& files, std::unordered_set<std::wstring>& folders)
{
    // This gives false until a complete refresh walk ends, and true only once for each search.
    if (!m_bMissingKnown)
        return false;
    files.swap(m_knownFiles);
    folders.swap(m_knownFolders);
    // The sets the caller passed in come back in the members and are cleared, so nothing of them
    // stays.
    m_knownFiles.clear();
    m_knownFolders.clear();
    m_bMissingKnown = false;
    return true;
}

void CFolderBrowser::Walk(const String& folder, CFolderWalkGuard* guard)
{
    ST_FindData data;
    // An unreadable folder adds nothing.
    if (!m_pFileIO->FindFirst(folder.GetString(), data))
        return;
    // A link is kept by the guard, and walked once the folders below the root are.
    const auto enterNow = [&](const String& path, uint32_t attributes) {
        // The guard decides whether to descend now; it keeps a link for later and returns false
        // for it.
        if (guard->Enter(path.GetString(), (attributes & FILEIO_ATTR_LINK) != 0))
            Walk(path, guard);
    };
    do {
        // A stop ends this level, and every level above it through m_bWalkStopped; FindClose still
        // runs.
        if (m_bStop || m_bWalkStopped)
            break;
        // Inside do/while, continue still runs FindNext.
        if (IsDots(data.name))
            continue;
        String path(folder);
        path += L"\\";
        path += data.name;
        const bool isFolder = (data.attributes & FILEIO_ATTR_DIR) != 0;
        const bool enter = isFolder && m_bRecursive && guard;
        // Folders that are not reported skip TakeEntry: they are only entered, and never when
        // hidden or system.
        if (isFolder && !m_bReportFolder) {
            if (enter && !(data.attributes & (FILEIO_ATTR_HIDDEN | FILEIO_ATTR_SYSTEM)))
                enterNow(path, data.attributes);
            continue;
        }
        // A folder passes the size 0xFFFFFFFF, which TakeEntry never adds to the total.
        const XSCAN_RES answer = TakeEntry(path.GetString(), isFolder ? 0xFFFFFFFFull : uint64_t(data.size),
                                           data.attributes, data.system);
        // XSCAN_SKIP from TakeEntry keeps a folder from being entered.
        if (answer == XSCAN_STOP)
            m_bWalkStopped = true;
        else if (enter && answer == XSCAN_CONTINUE)
            enterNow(path, data.attributes);
    } while (m_pFileIO->FindNext(data));
    m_pFileIO->FindClose(data);
}

// The callback form of an entry, for a walk by CFileIO::XScan: the facts are asked for.
XSCAN_RES CFolderBrowser::XScanCallback(CFileIO* io, const wchar_t* path, unsigned long size, CFolderBrowser* browser)
{
    if (!browser || !io)
        return XSCAN_STOP;
    // The 32-bit folder size widens to the 64-bit one, and the attributes are asked for each
    // entry; with no find data, TakeEntry reads times through GetFileInfo.
    return browser->TakeEntry(path, size == 0xFFFFFFFFul ? 0xFFFFFFFFull : size, io->GetAttr(path), nullptr);
}

// Everything about an entry is learnt before the lock is taken: the lock only covers the
// append, so the window's thread never waits on the disk.
XSCAN_RES CFolderBrowser::TakeEntry(const wchar_t* path, uint64_t size, uint32_t attr, const WIN32_FIND_DATAW* found)
{
    if (m_bStop)
        return XSCAN_STOP;
    CKQPicListView* owner = m_pOwner;
    const wchar_t* name = GetFileNamePart(path);
    if (m_bRecursive) {
        // Recursive names are paths below the root: root "C:\P" and path "C:\P\sub\a.jpg" give
        // "sub\a.jpg".
        name = path + m_strRoot.GetLength();
        if (*name == L'\\')
            ++name;
    }
    // Unknown attributes count as a file.
    const bool isFolder = attr != FILEIO_ATTR_INVALID && (attr & FILEIO_ATTR_DIR);
    bool listed = false;
    if (m_bRefreshing) {
        std::unordered_set<std::wstring>& known = isFolder ? m_knownFolders : m_knownFiles;
        // The name is erased before the hidden and filter checks, so an entry that still exists
        // but is now skipped does not count as missing.
        listed = known.erase(name) != 0;
    }
    if (attr != FILEIO_ATTR_INVALID && (attr & (FILEIO_ATTR_HIDDEN | FILEIO_ATTR_SYSTEM)))
        return XSCAN_SKIP;

    if (!isFolder) {
        if (owner && !owner->m_strFilter.IsEmpty() && !MatchWildcardList(owner->m_strFilter.GetString(), name))
            return XSCAN_SKIP;
        // A file already listed only has its facts renewed.
        if (listed) {
            RenewChangedEntry(name, path, size, attr, found);
            return XSCAN_CONTINUE;
        }
        unsigned int state = 0;
        // The owner may refuse a file: it is not listed, and the walk goes on; the state bits it
        // returns are ORed into the entry.
        if (owner && !owner->OnFileSearched(path, state))
            return XSCAN_CONTINUE;
        CKQListFile entry(name);
        entry.m_nState |= state;
        if (found) {
            entry.m_info.nFileSize = size;
            entry.m_info.tCreate = FileTimeToUnixSeconds(found->ftCreationTime);
            entry.m_info.tLastWrite = FileTimeToUnixSeconds(found->ftLastWriteTime);
            entry.m_info.bReadOnly = (attr & FILEIO_ATTR_READONLY) ? 1 : 0;
            entry.m_info.bHidden = (attr & FILEIO_ATTR_HIDDEN) ? 1 : 0;
        } else {
            GetFileInfo(path, static_cast<unsigned long>(size), &entry.m_info);
        }
        int count;
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            m_lstFile.AddTail(std::move(entry));
            m_nTotalSize += size;
            count = m_lstFile.GetCount();
        }
        // The count is read under the lock. The update is posted only while m_bPosted is still
        // false, and exchange sets it; StartSearch clears it.
        if (count % kEarlyRefreshEvery == 0 && owner && !owner->m_bPreviewStop) {
            owner->WakePreview();
            if (!m_bPosted.exchange(true))
                owner->PostUpdateView();
        }
        return XSCAN_CONTINUE;
    }
    // In recursive mode folders are only entered: the CONTINUE lets Walk descend.
    if (m_bRecursive)
        return XSCAN_CONTINUE;
    if (listed) {
        if (owner)
            RenewFolderPreviews(name, path);
        return XSCAN_CONTINUE;
    }
    CKQListFolder folder(name);
    if (owner) {
        std::unique_ptr<ALT::TList<CKQImageFile>> previews(new ALT::TList<CKQImageFile>);
        // The owner is asked for up to 4 preview files; the entry takes the list only when any
        // were found, and the unique_ptr frees it otherwise.
        if (owner->GetFolderPicSubFiles(path, 4, previews.get()) != 0) {
            folder.m_pPreviews = previews.release();
            owner->m_bFolderPreviewPresent = true;
        }
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_lstFolder.AddTail(folder);
    return XSCAN_CONTINUE;
}

void CFolderBrowser::RenewFolderPreviews(const wchar_t* name, const wchar_t* path)
{
    std::unique_ptr<ALT::TList<CKQImageFile>> previews(new ALT::TList<CKQImageFile>);
    // The previews are gathered before the lock is taken; when no entry has the name, the
    // unique_ptr frees them.
    const bool found = m_pOwner->GetFolderPicSubFiles(path, 4, previews.get()) != 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_lstFolder.Begin(); it != m_lstFolder.End(); it.Next()) {
        if (wcscmp(it->m_strName.GetString(), name) != 0)
            continue;
        delete it->m_pPreviews;
        it->m_pPreviews = found ? previews.release() : nullptr;
        if (found)
            m_pOwner->m_bFolderPreviewPresent = true;
        return;
    }
}

void CFolderBrowser::RenewChangedEntry(const wchar_t* name, const wchar_t* path, uint64_t size, uint32_t attr,
                                       const WIN32_FIND_DATAW* found)
{
    const auto known = m_knownFacts.find(name);
    if (known == m_knownFacts.end())
        return;
    IMAGR_FILE_INFO now = {};
    if (found) {
        now.nFileSize = size;
        now.tCreate = FileTimeToUnixSeconds(found->ftCreationTime);
        now.tLastWrite = FileTimeToUnixSeconds(found->ftLastWriteTime);
        now.bReadOnly = (attr & FILEIO_ATTR_READONLY) ? 1 : 0;
        now.bHidden = (attr & FILEIO_ATTR_HIDDEN) ? 1 : 0;
    } else {
        GetFileInfo(path, static_cast<unsigned long>(size), &now);
    }
    // Unchanged size and write time end here without taking the lock.
    if (now.nFileSize == known->second.size && now.tLastWrite == known->second.lastWrite)
        return;
    // Rare: only a changed file looks for its entry.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_lstFile.Begin(); it != m_lstFile.End(); it.Next()) {
        if (wcscmp(it->m_strName.GetString(), name) != 0)
            continue;
        IMAGR_FILE_INFO& info = it->m_info;
        // The total moves by the difference: 1000 with a file going from 100 to 150 becomes 1150.
        m_nTotalSize += now.nFileSize;
        m_nTotalSize -= info.nFileSize;
        info.nFileSize = now.nFileSize;
        info.tCreate = now.tCreate;
        info.tLastWrite = now.tLastWrite;
        info.bReadOnly = now.bReadOnly;
        info.bHidden = now.bHidden;
        // The thumbnail shown stays until the new one is made.
        it->m_bThumbTried = 0;
        break;
    }
}

void CFolderBrowser::GetFileInfo(const wchar_t* path, unsigned long size, IMAGR_FILE_INFO* info)
{
    if (!info)
        return;
    info->nFileSize = size;
    FILETIME written = {}, created = {};
    // Times and flags are written only when their calls succeed; otherwise the caller's values
    // stay.
    if (m_pFileIO->GetTimes(path, &written, &created, nullptr)) {
        info->tCreate = FileTimeToUnixSeconds(created);
        info->tLastWrite = FileTimeToUnixSeconds(written);
    }
    const uint32_t attr = m_pFileIO->GetAttr(path);
    if (attr != FILEIO_ATTR_INVALID) {
        info->bReadOnly = (attr & FILEIO_ATTR_READONLY) ? 1 : 0;
        info->bHidden = (attr & FILEIO_ATTR_HIDDEN) ? 1 : 0;
    }
}
