#pragma once
// Deleting files to the recycle bin, quietly (no confirmation, no error boxes), on an operation
// record the caller owns, so that it may name the owner window first.
#include <windows.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include "TMap.h"
#include "ZVUILibDef.h"

typedef ALT::TMap<ALT::TString<wchar_t, 0, 8>, ALT::ALT_EMPTY_STRUCT> KQPathSet;

// Zeroes the record.
ZVUILIB_API void InitShellFileOp(SHFILEOPSTRUCTW& op);
// True when every path went; a set without a path deletes nothing and fails. A link is removed
// as a link and never entered; a folder holding a link this system cannot remove by itself is
// left whole (LinkThatKeeps names the link).
ZVUILIB_API bool DeleteToRecycleBin(SHFILEOPSTRUCTW& op, const KQPathSet& paths);
ZVUILIB_API bool DeleteFileToRecycleBin(SHFILEOPSTRUCTW& op, const wchar_t* path);
// The link at or below path that keeps it from being deleted: one this system cannot remove by
// itself, without reaching what it leads to; empty when none.
ZVUILIB_API std::wstring LinkThatKeeps(const wchar_t* path);
// Whether the volume of path has a recycle bin that keeps what is deleted there; without one
// the shell's delete removes the files for good.
ZVUILIB_API bool RecycleBinKeepsFiles(const wchar_t* path);

namespace recyclebin {
// The shell's list form: each non-empty path ended by a zero, then one more zero.
ZVUILIB_API std::vector<wchar_t> MakePathList(const KQPathSet& paths);
} // namespace recyclebin
