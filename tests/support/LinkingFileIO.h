#pragma once
// The local files, with every folder called "linked" marked as a junction would be marked (it
// leads to itself), every folder called "loop" marked so and leading to loopTarget, as a link
// back to a folder above it would, and every folder named in leadsTo marked so and leading to
// the folder given there.
#include <cwchar>
#include <map>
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
        if (slash) {
            if (!loopTarget.empty() && wcscmp(slash + 1, L"loop") == 0)
                return CLocalFileIO::GetFolderId(loopTarget.c_str(), id);
            const auto target = leadsTo.find(slash + 1);
            if (target != leadsTo.end())
                return CLocalFileIO::GetFolderId(target->second.c_str(), id);
        }
        return CLocalFileIO::GetFolderId(folder, id);
    }

    std::wstring loopTarget;                      // where every "loop" leads; empty: to itself
    std::map<std::wstring, std::wstring> leadsTo; // folder name: where a folder of that name leads

private:
    bool Mark(bool found, ST_FindData& data) const
    {
        if (found && (wcscmp(data.name, L"linked") == 0 || wcscmp(data.name, L"loop") == 0 || leadsTo.count(data.name)))
            data.attributes |= FILEIO_ATTR_LINK;
        return found;
    }
};

} // namespace testsupport
