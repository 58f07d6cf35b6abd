// Folders told apart by what the disk says they are, not by how their paths are written.
#include "FolderIdentity.h"
#include <windows.h>
#include <cwctype>
#include "LocalFileIO.h"
#include "ZVUILibApp.h"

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

// Whether the disk of a path answers at once: a local disk, fixed or removable, by its letter.
bool OnLocalDisk(const std::wstring& path)
{
    if (path.size() < 2 || path[1] != L':' || !std::iswalpha(path[0]))
        return false; // a share (\\server\share, \\?\UNC\...) or a relative text
    const wchar_t root[] = {path[0], L':', L'\\', 0};
    const UINT type = ::GetDriveTypeW(root);
    return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

} // namespace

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

bool IsSameFolderWithoutWaiting(const std::wstring& a, const std::wstring& b)
{
    const std::wstring x = FolderText(a), y = FolderText(b);
    if (!OnLocalDisk(x) || !OnLocalDisk(y))
        return !x.empty() && CompareStringOrdinal(x.c_str(), int(x.size()), y.c_str(), int(y.size()), TRUE) == CSTR_EQUAL;
    return IsSameFolder(x, y);
}

bool IsDirectlyIn(const std::wstring& folder, const std::wstring& path)
{
    const std::wstring item = FolderText(path);
    const size_t slash = item.find_last_of(L'\\');
    return slash != std::wstring::npos && IsSameFolder(folder, item.substr(0, slash));
}

std::wstring AlreadyThereText(const std::vector<std::wstring>& paths, const std::wstring& folder)
{
    std::wstring what;
    if (paths.size() == 1) {
        const size_t slash = paths[0].find_last_of(L"\\/");
        what = L"\"" + (slash == std::wstring::npos ? paths[0] : paths[0].substr(slash + 1)) + L"\"";
    } else {
        what = std::to_wstring(paths.size()) + L" " + TranslateString(L"Files(Folders)");
    }
    return what + L"\r\n" + TranslateString(L"Already in this folder, nothing moved.") + L"\r\n" + folder;
}
