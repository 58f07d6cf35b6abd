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
// handled once the button is seen up again. The button goes down once the system has the
// cursor there (a pointer event reported late can put it back where it was), and the move
// comes in the same input before the press, as a hand on the mouse makes it: a window that acts
// on what lies under the pointer hears of the move first.
inline bool ClickAtScreen(POINT at)
{
    const bool there = PumpUntil([at] {
        POINT now;
        if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y)
            return true;
        ::SetCursorPos(at.x, at.y);
        return false;
    });
    if (!there)
        return false;
    INPUT input[3] = {};
    input[0].type = input[1].type = input[2].type = INPUT_MOUSE;
    // To the point itself, on the whole desktop's 0..65535 scale: the cursor is there already,
    // but a system that has not placed it yet still takes the press there.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0)
        return false;
    input[0].mi.dx = static_cast<LONG>((static_cast<LONGLONG>(at.x - left) * 65536 + width - 1) / width);
    input[0].mi.dy = static_cast<LONG>((static_cast<LONGLONG>(at.y - top) * 65536 + height - 1) / height);
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (::SendInput(3, input, sizeof(INPUT)) != 3)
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
