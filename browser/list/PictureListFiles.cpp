// Copy, cut, paste, delete, rename and new folder on the list's files.
#include "PictureListView.h"
#include <shlobj.h>
#include <algorithm>
#include "BrowserUtil.h"
#include "FolderIdentity.h"
#include "DragDataSource.h"
#include "LocalFileIO.h"
#include "PathFunc.h"
#include "RecycleBin.h"
#include "ShowsApp.h"
#include "ZVUILibApp.h"

namespace {

// The application's batch rename.
const UINT kBatchRenameCommand = 32945;

// The clipboard format by which the shell tells a cut from a copy.
UINT PreferredDropEffectFormat()
{
    // Registered once, on the first call. The system gives the same id for this name in every
    // process, so other programs can read the value.
    static const UINT format = ::RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT);
    return format;
}

void PutFilesOnClipboard(HWND owner, const KQPathSet& files, bool cut)
{
    // When no drop block can be made, the clipboard is left untouched.
    HGLOBAL drop = dragdrop::MakeDropFilesBlock(files);
    if (!drop)
        return;
    // If this allocation fails, only CF_HDROP goes on the clipboard, and readers such as
    // TakeFilesFromClipboard then treat it as a copy.
    HGLOBAL effect = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
    if (effect) {
        *static_cast<DWORD*>(::GlobalLock(effect)) = cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        ::GlobalUnlock(effect);
    }
    // The clipboard could not be opened, so nothing owns the blocks yet and both are freed here.
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(drop);
        if (effect)
            ::GlobalFree(effect);
        return;
    }
    ::EmptyClipboard();
    // After SetClipboardData succeeds the system owns the memory, so each block is freed only when
    // its call fails.
    if (!::SetClipboardData(CF_HDROP, drop))
        ::GlobalFree(drop);
    if (effect && !::SetClipboardData(PreferredDropEffectFormat(), effect))
        ::GlobalFree(effect);
    ::CloseClipboard();
}

// The files another program put on the clipboard, and whether it asked for a move.
bool TakeFilesFromClipboard(HWND owner, PathSet& files, bool& cut)
{
    // cut is reset so that a missing effect format means a copy.
    cut = false;
    if (!::IsClipboardFormatAvailable(CF_HDROP) || !::OpenClipboard(owner))
        return false;
    if (HANDLE data = ::GetClipboardData(CF_HDROP)) {
        // Another program's block: read within its size, never past it.
        for (const std::wstring& path : dragdrop::ReadDropFilesBlock(static_cast<HGLOBAL>(data)))
            files.Insert(BrowserString(path.c_str()));
    }
    if (HANDLE effect = ::GetClipboardData(PreferredDropEffectFormat())) {
        if (const auto* value = static_cast<const DWORD*>(::GlobalLock(effect))) {
            // Tested bit by bit, so an effect that holds both move and copy counts as a cut.
            cut = (*value & DROPEFFECT_MOVE) != 0;
            ::GlobalUnlock(effect);
        }
    }
    ::CloseClipboard();
    // Paths are added to the caller's set without clearing it. The function reports true only when
    // that set holds at least one path.
    return files.GetCount() > 0;
}

// Only keys whose flag is true are returned.
PathSet HeldPaths(const CKQPicListView::PathFlags& held)
{
    PathSet paths;
    for (auto it = held.Begin(); !it.IsEnd(); it.Next())
        if (it.GetValue())
            paths.Insert(BrowserString(it.GetKey().GetString()));
    return paths;
}

} // namespace

// A name typed for a file or folder: one path component that Windows can create.
bool IsValidItemName(const wchar_t* name)
{
    // Null and empty names are refused.
    if (!name || !*name)
        return false;
    const size_t length = wcslen(name);
    // A name of MAX_PATH characters or more is refused outright.
    if (length >= MAX_PATH)
        return false;
    // Control characters below 32 and the characters reserved in Windows paths are refused.
    for (const wchar_t* p = name; *p; ++p)
        if (*p < 32 || wcschr(L"\\/:*?\"<>|", *p))
            return false;
    // "." and ".." name the folder itself and its parent; a trailing dot or blank is dropped by
    // the system, which would give another name than the one typed.
    const wchar_t last = name[length - 1];
    // For example, "a." and "b " are refused, and so are "." and "..", since they end in a dot.
    return last != L'.' && last != L' ';
}

void CPictureListView::AfterFileChange()
{
    // Layout, drawing, the status bar and command states are each brought up to date after a file
    // operation.
    RecalclayoutIcon(true);
    DrawListView();
    // The status bar's count and total follow what the list holds now.
    if (IShowsApp* app = GetShowsApp())
        app->UpdateFolderInfo(this);
    // Asks the frame to refresh its command states now rather than at the next idle time.
    if (CWnd* frame = GetParent())
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    if (m_editStateChanged)
        m_editStateChanged();
}

void CPictureListView::CopyOrCut(bool cut)
{
    // The source folder is recorded so that Paste can tell a paste into the same folder.
    m_strSourceFolder = m_strFolder;
    // Both sets are cleared, so a new copy replaces a pending cut and the other way round; at most
    // one of them holds paths afterwards.
    m_copyPaths.RemoveAll();
    m_cutPaths.RemoveAll();
    PathFlags& held = cut ? m_cutPaths : m_copyPaths;
    KQPathSet clip;
    // With no selection the hovered item is used. With neither, the cleared state is still
    // published before the user is prompted.
    if (GetNextSelectItem(-1) < 0) {
        const int index = CKQPicListView::GetHoverItem(false, false);
        if (index < 0) {
            UpdateItemCopyCutState();
            if (m_editStateChanged)
                m_editStateChanged();
            Note(TranslateString(L"Please select a picture file"));
            return;
        }
        const String path = GetCommandFileName(index);
        if (!path.IsEmpty())
            held.Insert(path, true);
    } else {
        for (int i = GetNextSelectItem(-1); i >= 0; i = GetNextSelectItem(i)) {
            const String path = GetCommandFileName(i);
            if (!path.IsEmpty())
                held.Insert(path, true);
        }
    }
    // The clipboard gets the same paths that are held for pasting inside the list.
    for (auto it = held.Begin(); !it.IsEnd(); it.Next())
        clip.Insert(BrowserString(it.GetKey().GetString()));
    UpdateItemCopyCutState();
    // If the clipboard cannot be written, the held set is still filled, so a paste inside this
    // list still works.
    PutFilesOnClipboard(GetSafeHwnd(), clip, cut);
    AfterFileChange();
}

void CPictureListView::Paste()
{
    const String folder = m_strFolder;
    if (folder.IsEmpty())
        return;
    PathSet sources;
    bool move = false;
    String sourceFolder = m_strSourceFolder;
    // Order of precedence: this list's own cut, then its own copy, and only then files another
    // program put on the clipboard.
    if (m_cutPaths.GetCount() > 0) {
        sources = HeldPaths(m_cutPaths);
        move = true;
    } else if (m_copyPaths.GetCount() > 0) {
        sources = HeldPaths(m_copyPaths);
    } else if (TakeFilesFromClipboard(GetSafeHwnd(), sources, move)) {
        // Files from another program: a copy onto themselves takes new names like ours.
        sourceFolder = String();
        // Only the first path is examined. For "C:\X\a.jpg", name points at "a.jpg", and the
        // length minus one drops the backslash, which gives "C:\X". A path with no backslash
        // leaves sourceFolder empty.
        for (PathSet::Iter it = sources.Begin(); !it.IsEnd(); it.Next()) {
            const wchar_t* name = GetFileNamePart(it.GetKey().GetString());
            if (name != it.GetKey().GetString())
                sourceFolder = String(std::wstring(it.GetKey().GetString(), name - it.GetKey().GetString() - 1).c_str());
            break;
        }
    }
    if (sources.GetCount() == 0)
        return;
    // A file moved into the folder it is in would only take a tilde name of its own: it stays as
    // it is, whichever program cut it. The folder is told by what the disk says, not by its text.
    std::vector<std::wstring> alreadyHere;
    // Only moves are filtered here, because copies into the same folder go on and take new names.
    if (move) {
        PathSet elsewhere;
        for (PathSet::Iter it = sources.Begin(); !it.IsEnd(); it.Next()) {
            if (IsDirectlyIn(folder.GetString(), it.GetKey().GetString()))
                alreadyHere.push_back(it.GetKey().GetString());
            else
                elsewhere.Insert(it.GetKey());
        }
        sources = elsewhere;
    }
    // Every moved file was already here: the held state is cleared and the user is told which
    // files stayed.
    if (sources.GetCount() == 0) {
        m_copyPaths.RemoveAll();
        m_cutPaths.RemoveAll();
        UpdateItemCopyCutState();
        AfterFileChange();
        Note(AlreadyThereText(alreadyHere, folder.GetString()).c_str());
        return;
    }
    // The pasted files come last, where the user looks for them, until the list is sorted again.
    gKQListView_SortType = KQ_LIST_SORT_NONE;
    // The item count before the paste goes to m_nRevealAfterScan just before the folder is read
    // again.
    const int before = GetItemCount();
    SHFILEOPSTRUCTW op;
    InitShellFileOp(op);
    op.hwnd = GetSafeHwnd();
    std::vector<std::pair<std::wstring, std::wstring>> kept;
    // The fifth argument is true when the files come from the folder being pasted into. For
    // example, C:\X\a.jpg pasted into C:\X gives true.
    const bool done = ShellFileOperation(op, folder.GetString(), sources, move,
                                         IsSameFolder(sourceFolder.GetString(), folder.GetString()), nullptr, &kept);
    // Moved files are gone from where the clipboard names them: a second paste would fail.
    if (move && ::OpenClipboard(GetSafeHwnd())) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    // What a link kept back is asked to be read, not shown in passing.
    if (!kept.empty())
        Ask((TranslateString(L"The operation failed") + LinkKeptText(kept, move)).c_str(), MB_OK | MB_ICONWARNING);
    else if (!done)
        Note(TranslateString(L"The operation failed"));
    // The held sets are cleared after every paste, whether it succeeded or not, so a copy also
    // pastes only once.
    m_copyPaths.RemoveAll();
    m_cutPaths.RemoveAll();
    UpdateItemCopyCutState();
    m_nRevealAfterScan = before;
    OpenFolder(folder.GetString(), true);
    AfterFileChange();
}

std::wstring CPictureListView::DeleteQuestion(const KQPathSet& paths)
{
    std::wstring question = TranslateString(L"Are you sure to delete the file(s) ?");
    if (paths.GetCount() == 0)
        return question;
    const wchar_t* first = paths.Begin().GetKey().GetString();
    question += L"\n\n";
    // One path is named. Several are counted, for example "3 files and folders".
    if (paths.GetCount() == 1) {
        question += GetFileNamePart(first);
    } else {
        wchar_t count[64] = {};
        _snwprintf(count, 63, TranslateString(L"%d files and folders"), int(paths.GetCount()));
        question += count;
    }
    // The recycle-bin warning depends on the first path only.
    if (!RecycleBinKeepsFiles(first)) {
        question += L"\n";
        question += TranslateString(L"No recycle bin keeps them: they cannot be restored.");
    }
    return question;
}

// Each path for which LinkThatKeeps reports a link is paired with that link; DeleteFiles collects
// them before anything is recycled.
std::vector<std::pair<std::wstring, std::wstring>> CPictureListView::LinksThatKeep(const KQPathSet& paths)
{
    std::vector<std::pair<std::wstring, std::wstring>> links;
    for (KQPathSet::Iter it = paths.Begin(); !it.IsEnd(); it.Next()) {
        const std::wstring link = LinkThatKeeps(it.GetKey().GetString());
        if (!link.empty())
            links.emplace_back(it.GetKey().GetString(), link);
    }
    return links;
}

std::wstring CPictureListView::NotDeletedText(const KQPathSet& paths, const std::vector<std::pair<std::wstring, std::wstring>>& links)
{
    std::wstring stayed;
    for (KQPathSet::Iter it = paths.Begin(); !it.IsEnd(); it.Next()) {
        const wchar_t* path = it.GetKey().GetString();
        // Paths that no longer exist on disk were deleted, so they are left out.
        if (!*path || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            continue;
        const auto kept = std::find_if(links.begin(), links.end(), [path](const auto& one) { return one.first == path; });
        const std::wstring link = kept != links.end() ? kept->second : std::wstring();
        const size_t length = wcslen(path);
        wchar_t line[3 * MAX_PATH] = {};
        // A link longer than the path lies inside it, and the text after the path and its
        // backslash is shown. For example, path "C:\P\Album" and link "C:\P\Album\sub\j" show
        // "sub\j". A link no longer than the path is the item itself.
        if (link.size() > length)
            _snwprintf(line, 3 * MAX_PATH - 1,
                       TranslateString(L"%s: it holds a link (%s) that cannot be removed here without reaching the folder it leads to, so nothing of it was deleted."),
                       GetFileNamePart(path), link.c_str() + length + 1);
        else if (!link.empty())
            _snwprintf(line, 3 * MAX_PATH - 1,
                       TranslateString(L"%s: it is a link that cannot be removed here without reaching what it leads to."),
                       GetFileNamePart(path));
        else
            _snwprintf(line, 3 * MAX_PATH - 1, TranslateString(L"%s: it could not be deleted whole: something in it is in use, protected or read-only."),
                       GetFileNamePart(path));
        stayed += L"\n";
        stayed += line;
    }
    if (stayed.empty())
        return stayed;
    // The heading is added only when at least one path stayed.
    return std::wstring(TranslateString(L"Not everything was deleted:")) + L"\n" + stayed;
}

void CPictureListView::DeleteFiles()
{
    const int current = GetCurrentItem(true);
    if (current < 0) {
        Ask(TranslateString(L"Please select picture files"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    KQPathSet paths;
    // The current item is always included. The selection joins it only when the current item is
    // part of that selection.
    paths.Insert(BrowserString(GetItemFullFileName(current).GetString()));
    if (GetItemState(current) & KQLS_SELECTED)
        for (int i = GetNextSelectItem(current); i >= 0; i = GetNextSelectItem(i))
            paths.Insert(BrowserString(GetItemFullFileName(i).GetString()));
    if (Ask(DeleteQuestion(paths).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Taken while every chosen path still exists.
    const auto keepingLinks = LinksThatKeep(paths);
    // m_recycle does the deletion. With no handler nothing is removed, and every path is then
    // reported as not deleted.
    if (m_recycle)
        m_recycle(paths);
    // Only what is gone leaves the list: a file the shell kept stays listed, and the user is
    // told what stayed and why.
    Lock();
    // The loop walks backwards, so DeleteItem does not shift the indexes still to be visited.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        const bool chosen = (GetItemState(i) & KQLS_SELECTED) || i == current;
        // An entry leaves the list only when its file is gone from disk.
        if (chosen && GetLocalFileIO().GetAttr(GetItemFullFileName(i).GetString()) == FILEIO_ATTR_INVALID)
            DeleteItem(i, false, false);
    }
    Unlock();
    ForgetDetails();
    AfterFileChange();
    const std::wstring stayed = NotDeletedText(paths, keepingLinks);
    if (!stayed.empty())
        Ask(stayed.c_str(), MB_OK | MB_ICONWARNING);
}

void CPictureListView::RenameItem()
{
    int index = GetNextSelectItem(-1);
    if (index >= 0) {
        const int second = GetNextSelectItem(index);
        // When the first two selected items are both files, the frame's batch rename takes over.
        if (second >= 0 && !(GetItemState(index) & KQLS_FOLDER) && !(GetItemState(second) & KQLS_FOLDER)) {
            // Several pictures: the application's batch rename.
            if (CWnd* frame = GetParent())
                frame->SendMessage(WM_COMMAND, kBatchRenameCommand);
            return;
        }
    } else {
        // With no selection the hovered item is renamed.
        index = CKQPicListView::GetHoverItem(false, true);
    }
    if (index < 0) {
        Note(TranslateString(L"Please select a picture file"));
        return;
    }
    const bool folder = (GetItemState(index) & KQLS_FOLDER) != 0;
    const String path = GetItemFullFileName(index);
    const wchar_t* namePart = GetFileNamePart(path.GetString());
    std::wstring name = namePart;
    std::wstring extension;
    if (!folder) {
        const size_t dot = name.rfind(L'.');
        // Only files lose their extension for editing, and a dot at index 0 is not taken as one.
        // For example, "photo.jpg" offers "photo" and ".jpg" is added back, while ".hidden" is
        // offered whole.
        if (dot != std::wstring::npos && dot > 0) {
            extension = name.substr(dot);
            name.erase(dot);
        }
    }
    wchar_t text[MAX_PATH] = {};
    wcsncpy(text, name.c_str(), MAX_PATH - 1);
    // Nothing happens with no input handler, a cancelled prompt or an empty answer.
    if (!m_inputText || !m_inputText(text, TranslateString(L"Rename"), TranslateString(L"Please input")) || !text[0])
        return;
    const std::wstring typed = std::wstring(text) + extension;
    // The check covers the full name with its extension.
    if (!IsValidItemName(typed.c_str())) {
        Ask(TranslateString(L"A name may not hold any of these characters: \\ / : * ? \" < > |"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The parent keeps its trailing backslash, because namePart starts after it.
    const std::wstring parent(path.GetString(), namePart - path.GetString());
    const std::wstring target = parent + typed;
    if (target == path.GetString())
        return;
    ::SetLastError(ERROR_SUCCESS);
    if (!GetLocalFileIO().Move(path.GetString(), target.c_str())) {
        CString message;
        message.Format(L"%s \r\n\"%s\"", TranslateString(L"Fail to rename"), typed.c_str());
        if (::GetLastError() == ERROR_CANT_ACCESS_FILE) {
            message += L"\r\n";
            message += TranslateString(L"It is a link: renaming it here would rename what it leads to.");
        }
        Ask(message, MB_OK | MB_ICONERROR);
        return;
    }
    // The list may have been read again or sorted while the prompt was up: the entry is found
    // again by its path, and when it is gone no other entry takes the name.
    const int renamed = FindItemByPath(path.GetString());
    if (renamed >= 0)
        m_folderBrowser.Rename(renamed, typed.c_str());
    // Paths handed over earlier follow the rename.
    for (std::wstring& handed : m_handedOver)
        if (handed == path.GetString())
            handed = target;
    // A renamed folder reports its old and new names. NewFolder reports two nulls for an added
    // folder.
    if (folder && m_subFoldersChanged)
        m_subFoldersChanged(namePart, typed.c_str());
    PostUpdateView();
}

void CPictureListView::NewFolder()
{
    if (m_strFolder.IsEmpty())
        return;
    wchar_t text[MAX_PATH] = {};
    wcsncpy(text, TranslateString(L"New Folder"), MAX_PATH - 1);
    if (!m_inputText || !m_inputText(text, TranslateString(L"New folder name"), TranslateString(L"Please input")) || !text[0])
        return;
    if (!IsValidItemName(text)) {
        Ask(TranslateString(L"A name may not hold any of these characters: \\ / : * ? \" < > |"), MB_OK | MB_ICONWARNING);
        return;
    }
    std::wstring path = m_strFolder.GetString();
    // A backslash is added only when the folder text does not already end with one.
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    path += text;
    // Full paths of MAX_PATH characters or more are refused, because the buffer below holds
    // MAX_PATH characters.
    if (path.size() >= MAX_PATH) {
        Ask(TranslateString(L"Fail to create this folder"), MB_OK | MB_ICONERROR);
        return;
    }
    wchar_t unique[MAX_PATH] = {};
    wcscpy(unique, path.c_str());
    // CreateUniqueDir may change the name in the buffer, so the list entry takes its name from
    // unique.
    if (CreateUniqueDir(unique) != ERROR_SUCCESS) {
        Ask(TranslateString(L"Fail to create this folder"), MB_OK | MB_ICONERROR);
        return;
    }
    Lock();
    // The entry is appended under the list's lock, and its index is kept for EnsureVisible.
    m_folderBrowser.m_lstFolder.AddTail(CKQListFolder(GetFileNamePart(unique)));
    const int last = m_folderBrowser.m_lstFolder.GetCount() - 1;
    Unlock();
    // A splash shown while loading or on an empty folder is hidden so that the new folder is seen.
    if (m_bLoading || !m_strSplash.IsEmpty())
        ShowSplash(nullptr, -1);
    RecalclayoutIcon(true);
    EnsureVisible(last, true);
    PostUpdateView();
    if (m_subFoldersChanged)
        m_subFoldersChanged(nullptr, nullptr);
}
