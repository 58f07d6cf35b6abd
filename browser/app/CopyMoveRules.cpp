#include "CopyMoveRules.h"
#include <windows.h>
#include "LocalFileIO.h"

namespace {

std::wstring FolderText(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

} // namespace

int FavoriteIndexForCommand(unsigned id, unsigned firstFavoriteId, int favoriteCount)
{
    if (id < firstFavoriteId)
        return -1;
    const unsigned index = id - firstFavoriteId;
    return favoriteCount > 0 && index < unsigned(favoriteCount) ? int(index) : -1;
}

std::wstring TargetFolderName(const std::wstring& folder)
{
    const size_t slash = folder.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return folder;
    const std::wstring last = folder.substr(slash + 1);
    return last.empty() ? folder : last;
}

// The shell may move some files and leave others (a locked file, a refused overwrite); an item
// whose file is still there stays in the list.
std::vector<std::wstring> PathsMovedAway(const std::vector<std::wstring>& paths,
                                         const std::function<bool(const std::wstring&)>& exists)
{
    std::vector<std::wstring> gone;
    for (const std::wstring& path : paths)
        if (!exists(path))
            gone.push_back(path);
    return gone;
}

// Two texts of one folder (a junction, a linked folder, a short name) are told by what the disk
// says they lead to.
bool IsSameFolder(const std::wstring& a, const std::wstring& b)
{
    const std::wstring x = FolderText(a), y = FolderText(b);
    if (x.empty() || y.empty())
        return false;
    if (CompareStringOrdinal(x.c_str(), int(x.size()), y.c_str(), int(y.size()), TRUE) == CSTR_EQUAL)
        return true;
    CLocalFileIO io;
    FILEIO_FOLDER_ID idX, idY;
    // A drive's root keeps its backslash: "D:" alone is the drive's current folder.
    const std::wstring openX = x.size() == 2 && x[1] == L':' ? x + L"\\" : x;
    const std::wstring openY = y.size() == 2 && y[1] == L':' ? y + L"\\" : y;
    return io.GetFolderId(openX.c_str(), idX) && io.GetFolderId(openY.c_str(), idY) && idX.volume == idY.volume &&
           idX.index == idY.index && idX.indexHigh == idY.indexHigh;
}

bool IsDirectlyIn(const std::wstring& folder, const std::wstring& path)
{
    const std::wstring item = FolderText(path);
    const size_t slash = item.find_last_of(L'\\');
    return slash != std::wstring::npos && IsSameFolder(folder, item.substr(0, slash));
}
