/*
 * Builds and reads the shell's dropped-file block: a DROPFILES header followed by zero-ended paths
 * and a closing zero. DragDropFileList builds the block from a path set and hands it to an OLE
 * drag as CF_HDROP. The reader accepts both wide and ANSI lists, plus a handle that is not a
 * global memory object.
 */
#include "DragDataSource.h"
#include <shlobj.h>
#include <shellapi.h>
#include <cstring>

HGLOBAL dragdrop::MakeDropFilesBlock(const KQPathSet& files)
{
    // The same list form as the shell's file operations: paths ended by zeros, one more zero.
    const std::vector<wchar_t> list = recyclebin::MakePathList(files);
    // A list shorter than two characters holds no path, so no block is made.
    if (list.size() < 2)
        return nullptr;
    const unsigned long long bytes = sizeof(DROPFILES) + static_cast<unsigned long long>(list.size()) * sizeof(wchar_t);
    // A size beyond MAXDWORD is refused before allocating.
    if (bytes > MAXDWORD)
        return nullptr;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, static_cast<SIZE_T>(bytes));
    if (!block)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    if (!header) {
        ::GlobalFree(block);
        return nullptr;
    }
    // The list starts straight after the header, and fWide marks it UTF-16. GMEM_ZEROINIT leaves
    // pt and fNC zero.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(block);
    return block;
}

std::vector<std::wstring> dragdrop::ReadDropFilesBlock(HGLOBAL block)
{
    std::vector<std::wstring> paths;
    const SIZE_T size = block ? ::GlobalSize(block) : 0;
    if (block && size == 0) {
        // No memory object of the system's, so no size to read within: a drop handed over by its
        // address, which only the system's own reader understands.
        const auto drop = static_cast<HDROP>(block);
        // Passing 0xFFFFFFFF as the index returns the number of files instead of a name.
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
            if (length == 0 || length > kMaxDropPath)
                continue;
            std::wstring path(length + 1, L'\0');
            // The resize trims the string to the characters actually copied, dropping the spare
            // terminator slot.
            path.resize(::DragQueryFileW(drop, i, path.data(), length + 1));
            paths.push_back(path);
        }
        return paths;
    }
    const auto* bytes = size >= sizeof(DROPFILES) ? static_cast<const BYTE*>(::GlobalLock(block)) : nullptr;
    if (!bytes)
        return paths;
    DROPFILES header;
    std::memcpy(&header, bytes, sizeof header);
    // The list offset must lie past the header and inside the block; otherwise nothing is read.
    if (header.pFiles >= sizeof(DROPFILES) && header.pFiles < size) {
        const size_t unit = header.fWide ? sizeof(wchar_t) : 1;
        // Reading is bounded by the block's size. A last path with no ending zero is never
        // collected.
        const size_t count = (size - header.pFiles) / unit;
        const BYTE* list = bytes + header.pFiles;
        std::string narrow;
        std::wstring path;
        for (size_t i = 0; i < count; ++i) {
            wchar_t c = 0;
            if (header.fWide)
                std::memcpy(&c, list + i * unit, sizeof c);
            else
                c = wchar_t(list[i]);
            if (c != 0) {
                if (header.fWide)
                    path += c;
                else
                    narrow += char(c);
                continue;
            }
            if (!header.fWide && !narrow.empty()) {
                const int length = ::MultiByteToWideChar(CP_ACP, 0, narrow.data(), int(narrow.size()), nullptr, 0);
                path.assign(size_t(length > 0 ? length : 0), L'\0');
                if (length > 0)
                    ::MultiByteToWideChar(CP_ACP, 0, narrow.data(), int(narrow.size()), &path[0], length);
                narrow.clear();
            }
            // An empty path means two zeros in a row, which ends the list.
            if (path.empty())
                break;
            // Paths longer than kMaxDropPath are skipped, while reading goes on.
            if (path.size() <= kMaxDropPath)
                paths.push_back(path);
            path.clear();
        }
    }
    ::GlobalUnlock(block);
    return paths;
}

void DragDropFileList(const KQPathSet& files, bool move)
{
    HGLOBAL block = dragdrop::MakeDropFilesBlock(files);
    if (!block)
        return;
    CDragDataSource dropSource(files);
    COleDataSource data;
    // The block is offered in the CF_HDROP format, which is what the shell's drop targets read.
    data.CacheGlobalData(CF_HDROP, block);
    data.DoDragDrop(move ? DROPEFFECT_MOVE : DROPEFFECT_COPY, nullptr, &dropSource);
}
