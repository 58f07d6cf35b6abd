// Files dragged out of the list and dropped onto it.
#include "PictureListView.h"
#include "BrowserUtil.h"
#include "DragDataSource.h"
#include "FolderIdentity.h"
#include "LocalFileIO.h"
#include "PathFunc.h"

namespace {

// A path that is missing or cannot be read gives INVALID_FILE_ATTRIBUTES, so it counts as no
// folder and is then treated as a file.
bool IsFolder(const wchar_t* path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder that holds path, without its last backslash.
std::wstring ParentOf(const std::wstring& path)
{
    // For "C:\Pics\a.jpg" this gives "C:\Pics". A path with no backslash gives an empty string,
    // which matches no folder in DropFiles.
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// One folder by what the disk says, however its path is written (a short name, a junction).
bool SameFolder(const std::wstring& a, const std::wstring& b)
{
    return IsSameFolder(a, b);
}

} // namespace

bool CPictureListView::BeginDrag()
{
    // The set is cleared first, so a drag that starts over empty space hands over nothing left
    // from the last drag.
    m_dragFiles.RemoveAll();
    const int hovered = CKQPicListView::GetHoverItem(false, true);
    if (hovered < 0)
        return true;
    // A hovered item inside the selection drags the whole selection. A hovered item outside it
    // drags alone, and the selection is left as it is.
    if (GetItemState(hovered) & KQLS_SELECTED) {
        for (int i = GetNextSelectItem(-1); i >= 0; i = GetNextSelectItem(i)) {
            const String path = GetCommandFileName(i);
            if (!path.IsEmpty())
                m_dragFiles.Insert(BrowserString(path.GetString()));
        }
    } else {
        const String path = GetCommandFileName(hovered);
        if (!path.IsEmpty())
            m_dragFiles.Insert(BrowserString(path.GetString()));
    }
    // The handler runs only when at least one path was gathered. The method returns true on every
    // path.
    if (m_dragDrop && m_dragFiles.GetCount() > 0)
        m_dragDrop(m_dragFiles);
    return true;
}

// Each path is read whole: a path longer than MAX_PATH cut short would name another file.
void CPictureListView::OnDropFiles(HDROP drop)
{
    // Paths and point are both read before DragFinish releases the drop handle.
    const std::vector<std::wstring> paths = dragdrop::ReadDropFilesBlock(static_cast<HGLOBAL>(drop));
    POINT point = {};
    ::DragQueryPoint(drop, &point);
    ::DragFinish(drop);
    m_droppedPaths = paths;
    DropFiles(paths, CPoint(point));
}

bool CPictureListView::DropFiles(const std::vector<std::wstring>& paths, const CPoint& point)
{
    const std::wstring listFolder = m_strFolder.GetString();
    // Nothing is done when there are no paths or the list shows no folder.
    if (paths.empty() || listFolder.empty())
        return false;
    if (IsOperateDisabled(1) || !TakesFileCommands())
        return false;
    // A drop on a folder item targets that folder. A drop anywhere else targets the list's own
    // folder.
    const int index = GetItemOnPoint(point, nullptr);
    const wchar_t* filter = m_strFilter.GetString();
    PathSet sources;
    bool move = false;
    std::wstring target;
    if (index >= 0 && (GetItemState(index) & KQLS_FOLDER)) {
        // Onto a sub-folder: a move when every file comes from the list's own folder.
        target = GetItemFullFileName(index).GetString();
        bool allFromHere = true;
        for (const std::wstring& path : paths) {
            const bool folder = IsFolder(path.c_str());
            // Folders always pass this test, while files must match the list's filter.
            if (!folder && !MatchWildcardList(filter, GetFileNamePart(path.c_str())))
                continue;
            // A folder dropped onto itself, or an item already directly in the target, is skipped.
            if (SameFolder(path, target) || SameFolder(ParentOf(path), target))
                continue;
            // One source from outside the list's folder makes the whole drop a copy. For example,
            // C:\A\x.jpg and C:\B\y.jpg dropped on a subfolder of C:\A are both copied.
            if (!SameFolder(ParentOf(path), listFolder))
                allFromHere = false;
            sources.Insert(BrowserString(path.c_str()));
        }
        move = allFromHere;
    } else {
        // When the list's folder is not a folder on disk, the drop is refused.
        if (!IsFolder(listFolder.c_str()))
            return false;
        target = listFolder;
        for (const std::wstring& path : paths) {
            // Onto the list's own folder only matching files are taken, and dropped folders are
            // skipped.
            if (IsFolder(path.c_str()) || !MatchWildcardList(filter, GetFileNamePart(path.c_str())))
                continue;
            // Files already in the list's folder are skipped.
            if (SameFolder(ParentOf(path), listFolder))
                continue;
            sources.Insert(BrowserString(path.c_str()));
        }
    }
    // Fails when the filters left nothing to copy or move.
    if (sources.GetCount() == 0)
        return false;
    SHFILEOPSTRUCTW op;
    InitShellFileOp(op);
    op.hwnd = GetSafeHwnd();
    std::vector<std::pair<std::wstring, std::wstring>> kept;
    // kept receives pairs that LinkKeptText turns into the warning below.
    const bool done = ShellFileOperation(op, target.c_str(), sources, move, true, nullptr, &kept);
    // The folder is read again whatever the outcome, so the list shows what is on disk.
    OpenFolder(listFolder.c_str(), true);
    if (!kept.empty())
        Ask((TranslateString(L"The operation failed") + LinkKeptText(kept, move)).c_str(), MB_OK | MB_ICONWARNING);
    return done;
}
