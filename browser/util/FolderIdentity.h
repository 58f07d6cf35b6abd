#pragma once
// Folders told apart by what the disk says they are (a junction, a linked folder, a short name
// lead to the same one), and the note of a move that found its files where they were.
#include <string>
#include <vector>

// One folder, written with either separator, in any case, with a closing backslash or not.
bool IsSameFolder(const std::wstring& a, const std::wstring& b);
// The same for a rule asked while a menu opens: a folder on a share, or on a drive that is not a
// local disk, is told by its text alone, since asking a share that is gone holds the caller for
// as long as the network waits. The command itself asks IsSameFolder when it runs.
bool IsSameFolderWithoutWaiting(const std::wstring& a, const std::wstring& b);
// Whether path lies directly in folder: either separator, any case, a closing backslash or not.
// A move of such a path into folder has nothing to do.
bool IsDirectlyIn(const std::wstring& folder, const std::wstring& path);
// The note of a move that found every path already in its target folder: the file named, or the
// count of several, then what happened and the folder.
std::wstring AlreadyThereText(const std::vector<std::wstring>& paths, const std::wstring& folder);
