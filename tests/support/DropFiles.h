#pragma once
// A drop of files as the shell hands it over: a DROPFILES header and wide names, the list ending in
// two zeros. The receiver of WM_DROPFILES frees it with DragFinish.
#include <windows.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

inline HDROP MakeDrop(const std::vector<std::wstring>& paths)
{
    std::wstring list;
    for (const std::wstring& p : paths)
        list += p + L'\0';
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(header + 1, list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

} // namespace testsupport
