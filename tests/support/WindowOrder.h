#pragma once
// The order of top-level windows on the screen, and a real click through the system's input.
#include <windows.h>
#include <initializer_list>
#include "TypedKeys.h"
#include "WindowTestApp.h"

namespace testsupport {

// Whether the window `upper` lies above `lower` among the top-level windows.
inline bool IsAbove(HWND upper, HWND lower)
{
    for (HWND w = ::GetWindow(lower, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
        if (w == upper)
            return true;
    return false;
}

// A click of the left button at a point of the screen, as the user's: through SendInput,
// handled once the button is seen up again.
inline bool ClickAtScreen(POINT at)
{
    ::SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (::SendInput(2, input, sizeof(INPUT)) != 2)
        return false;
    const bool up = PumpUntil([] { return !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000); });
    PumpPending();
    return up;
}

// The same at a point of the window's client area.
inline bool ClickAt(HWND wnd, POINT client)
{
    ::ClientToScreen(wnd, &client);
    return ClickAtScreen(client);
}

// The same in the middle of the window.
inline bool ClickInto(HWND wnd)
{
    RECT r;
    ::GetWindowRect(wnd, &r);
    return ClickAtScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The keys typed as the user types them, each pressed in the order given and let go in the
// reverse order: through SendInput to whatever window has the keys, handled once they are seen
// up again.
inline bool TypeKeysHere(std::initializer_list<WORD> held)
{
    if (!SendKeysInput(held))
        return false;
    const bool up = PumpUntil([held] {
        for (WORD key : held)
            if (::GetAsyncKeyState(key) & 0x8000)
                return false;
        return true;
    });
    PumpPending();
    return up;
}

// One key, and Ctrl with a key.
inline bool TypeKeyHere(WORD key)
{
    return TypeKeysHere({key});
}
inline bool TypeControlKeyHere(WORD key)
{
    return TypeKeysHere({VK_CONTROL, key});
}

} // namespace testsupport
