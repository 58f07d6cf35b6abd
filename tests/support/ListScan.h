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

// A point of the list's window over the item: on its add button (addButton), or on the item off
// its buttons. (-1, -1) when the item is not laid out on screen.
template <class List>
POINT PointOnItem(List& list, int index, bool addButton = false)
{
    RECT client;
    list.GetClientRect(&client);
    for (long y = client.top + 1; y < client.bottom; y += 3)
        for (long x = client.left + 1; x < client.right; x += 3) {
            const POINT at{x, y};
            if (list.GetItemOnPoint(at, nullptr) == index && list.TestItemAddBTHover(at) == addButton)
                return POINT{x, y};
        }
    return POINT{-1, -1};
}

// The mouse as the user moves it there, presses and lets go: a click, or a double click.
template <class List>
void ClickListAt(List& list, POINT at, bool twice = false)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    list.SendMessage(WM_MOUSEMOVE, 0, where);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, where);
    list.SendMessage(WM_LBUTTONUP, 0, where);
    if (twice) {
        list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        list.SendMessage(WM_LBUTTONUP, 0, where);
    }
}

} // namespace testsupport
