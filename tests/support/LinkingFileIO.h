#pragma once
// The local files, with every folder called "linked" marked as a junction would be marked (it
// leads to itself), and every folder called "loop" marked so and leading to loopTarget, as a link
// back to a folder above it would.
#include <cwchar>
#include <string>
#include "LocalFileIO.h"

namespace testsupport {

class LinkingFileIO : public CLocalFileIO {
public:
    bool FindFirst(const wchar_t* path, ST_FindData& data) override { return Mark(CLocalFileIO::FindFirst(path, data), data); }
    bool FindNext(ST_FindData& data) override { return Mark(CLocalFileIO::FindNext(data), data); }
    bool GetFolderId(const wchar_t* folder, FILEIO_FOLDER_ID& id) override
    {
        const wchar_t* slash = wcsrchr(folder, L'\\');
        if (!loopTarget.empty() && slash && wcscmp(slash + 1, L"loop") == 0)
            return CLocalFileIO::GetFolderId(loopTarget.c_str(), id);
        return CLocalFileIO::GetFolderId(folder, id);
    }

    std::wstring loopTarget; // where every "loop" leads; empty: to itself

private:
    static bool Mark(bool found, ST_FindData& data)
    {
        if (found && (wcscmp(data.name, L"linked") == 0 || wcscmp(data.name, L"loop") == 0))
            data.attributes |= FILEIO_ATTR_LINK;
        return found;
    }
};

} // namespace testsupport
