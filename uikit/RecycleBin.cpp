#include "RecycleBin.h"
#include <algorithm>
#include <cwchar>
#include "LocalFileIO.h"
#include "ShellService.h"

std::vector<wchar_t> recyclebin::MakePathList(const KQPathSet& paths)
{
    std::vector<wchar_t> list;
    for (KQPathSet::Iter it = paths.Begin(); !it.IsEnd(); it.Next()) {
        const ALT::TString<wchar_t, 0, 8>& path = it.GetKey();
        // An empty entry would end the list early and leave the paths after it alone.
        if (path.IsEmpty())
            continue;
        list.insert(list.end(), path.GetString(), path.GetString() + path.GetLength());
        list.push_back(0);
    }
    list.push_back(0);
    return list;
}

void InitShellFileOp(SHFILEOPSTRUCTW& op)
{
    op = SHFILEOPSTRUCTW{};
}

// The shell's delete walks into a link as into a folder (Wine's resolves a relative one against
// the process's current folder, and empties that), so it is never given a link, nor a folder
// that holds one. A link chosen itself is removed as a link; the links inside a chosen folder go
// first, as links, and then the folder. Where the system cannot remove a link by itself (it would
// reach what the link leads to), the link, or the folder holding it, is left whole: the caller
// finds it still there and tells why (LinkThatKeeps).
bool DeleteToRecycleBin(SHFILEOPSTRUCTW& op, const KQPathSet& paths)
{
    CLocalFileIO& io = GetLocalFileIO();
    KQPathSet forShell;
    bool all = true, any = false;
    for (KQPathSet::Iter it = paths.Begin(); !it.IsEnd(); it.Next()) {
        const wchar_t* path = it.GetKey().GetString();
        if (!*path)
            continue;
        any = true;
        // The links at or below the path, found once: all of them go as links, or none does.
        const auto links = io.FindLinks(path);
        const bool removable =
            std::all_of(links.begin(), links.end(), [&io](const auto& link) { return io.CanRemoveLink(link.GetString()); });
        bool linksGone = removable;
        if (removable)
            for (const auto& link : links)
                linksGone = io.RemoveLink(link.GetString()) && linksGone;
        if (!linksGone) {
            all = false;
            continue;
        }
        // A link chosen itself is gone with its removal; a folder goes to the shell.
        if (!(links.size() == 1 && wcscmp(links.front().GetString(), path) == 0))
            forShell.Insert(it.GetKey());
    }
    if (forShell.GetCount() == 0)
        return all && any;
    const std::vector<wchar_t> list = recyclebin::MakePathList(forShell);
    op.wFunc = FO_DELETE;
    op.pFrom = list.data();
    op.pTo = nullptr;
    op.fFlags |= FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    op.fAnyOperationsAborted = FALSE;
    const int result = zvui::Shell().FileOperation(op);
    op.pFrom = nullptr;   // the list dies here; the record outlives it
    // The shell answers 0 also when it gave up part-way.
    return all && result == 0 && !op.fAnyOperationsAborted;
}

std::wstring LinkThatKeeps(const wchar_t* path)
{
    if (!path || !*path)
        return std::wstring();
    CLocalFileIO& io = GetLocalFileIO();
    const auto link = io.FindUnremovableLink(path);
    return link.IsEmpty() ? std::wstring() : std::wstring(link.GetString());
}

bool DeleteFileToRecycleBin(SHFILEOPSTRUCTW& op, const wchar_t* path)
{
    KQPathSet one;
    one.Insert(path ? path : L"");
    return DeleteToRecycleBin(op, one);
}

bool RecycleBinKeepsFiles(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    SHQUERYRBINFO info = {};
    info.cbSize = sizeof info;
    return SUCCEEDED(::SHQueryRecycleBinW(path, &info));
}
