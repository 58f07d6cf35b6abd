#pragma once
// A picture list's folder scan waited for to its end. The list stops saying that it scans
// (IsScanning() false) as the walk ends, before the scan's thread prunes, sorts and posts the end
// to the window: a check made then can see the list half done. The thread is joined and what it
// posted handled, then what the test waits for (listed) is waited for as long as it needs.
#include <windows.h>
#include <functional>
#include "WindowTestApp.h"

namespace testsupport {

template <class List>
bool WaitForScan(List& list, const std::function<bool()>& listed = {}, DWORD milliseconds = 5000)
{
    if (!PumpUntil([&] { return !list.IsScanning() && (!listed || listed()); }, milliseconds))
        return false;
    list.m_folderBrowser.StopSearch();   // joins the thread: the scan's end is posted
    PumpPending();
    return !listed || PumpUntil(listed, milliseconds);
}

} // namespace testsupport
