#pragma once
// The local files, with every folder called "linked" marked as a junction would be marked.
#include <cwchar>
#include "LocalFileIO.h"

namespace testsupport {

class LinkingFileIO : public CLocalFileIO {
public:
    bool FindFirst(const wchar_t* path, ST_FindData& data) override { return Mark(CLocalFileIO::FindFirst(path, data), data); }
    bool FindNext(ST_FindData& data) override { return Mark(CLocalFileIO::FindNext(data), data); }

private:
    static bool Mark(bool found, ST_FindData& data)
    {
        if (found && wcscmp(data.name, L"linked") == 0)
            data.attributes |= FILEIO_ATTR_LINK;
        return found;
    }
};

} // namespace testsupport
