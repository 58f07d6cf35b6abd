#pragma once
// The order of top-level windows on the screen, and a real click through the system's input.
#include <windows.h>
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

// A click of the left button in the middle of the window, as the user's: through SendInput,
// handled once the button is seen up again.
inline bool ClickInto(HWND wnd)
{
    RECT r;
    ::GetWindowRect(wnd, &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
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

// Ctrl and the key typed as the user types them: through SendInput to whatever window has the
// keys, handled once the keys are seen up again.
inline bool TypeControlKeyHere(WORD key)
{
    if (!SendControlKeyInput(key))
        return false;
    const bool up = PumpUntil([key] { return !(::GetAsyncKeyState(VK_CONTROL) & 0x8000) && !(::GetAsyncKeyState(key) & 0x8000); });
    PumpPending();
    return up;
}

} // namespace testsupport
