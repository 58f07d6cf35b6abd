#pragma once
// The order of top-level windows on the screen, and real clicks, presses, moves and wheel turns
// through the system's input.
#include <windows.h>
#include <initializer_list>
#include <utility>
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

// Puts the cursor at a point of the screen and waits until the system has it there (a pointer
// event reported late can put it back where it was).
inline bool CursorAt(POINT at)
{
    return PumpUntil([at] {
        POINT now;
        if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y)
            return true;
        ::SetCursorPos(at.x, at.y);
        return false;
    });
}

// A click of the left button at a point of the screen, as the user's: through SendInput,
// handled once the button is seen up again. The button goes down once the system has the
// cursor there, and the move
// comes in the same input before the press, as a hand on the mouse makes it: a window that acts
// on what lies under the pointer hears of the move first.
inline bool ClickAtScreen(POINT at, ULONG_PTR mark = 0)
{
    if (!CursorAt(at))
        return false;
    INPUT input[3] = {};
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        i.mi.dwExtraInfo = mark;   // what the system tells of the input's source, as a touch's copies carry
    }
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

// One event of the mouse at a point of the screen, as the user's, through SendInput once the
// system has the cursor there: `flags` 0 only moves there (with a button held, a drag's step),
// a button's down or up flag presses or lets go of it (true once the system sees it so), and
// MOUSEEVENTF_WHEEL turns the wheel by `data`. What the window does with it is the caller's to
// wait for, as a state of that window.
inline bool MouseAtScreen(POINT at, DWORD flags, DWORD data = 0)
{
    if (!CursorAt(at))
        return false;
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE; // by nothing: the cursor is there already
    input[1].mi.dwFlags = flags;
    input[1].mi.mouseData = data;
    const UINT count = flags ? 2 : 1;
    if (::SendInput(count, input, sizeof(INPUT)) != count)
        return false;
    return PumpUntil([flags] {
        const auto held = [](int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; };
        if (flags & MOUSEEVENTF_LEFTDOWN)
            return held(VK_LBUTTON);
        if (flags & MOUSEEVENTF_LEFTUP)
            return !held(VK_LBUTTON);
        if (flags & MOUSEEVENTF_RIGHTDOWN)
            return held(VK_RBUTTON);
        if (flags & MOUSEEVENTF_RIGHTUP)
            return !held(VK_RBUTTON);
        return true;
    });
}

// The same at a point of the window's client area.
inline bool MouseAt(HWND wnd, POINT client, DWORD flags, DWORD data = 0)
{
    ::ClientToScreen(wnd, &client);
    return MouseAtScreen(client, flags, data);
}

// Lets go of the mouse buttons that are still down (a test that stopped mid-press), so that
// the next test starts with the mouse at rest.
inline void LetGoOfTheMouse()
{
    for (const auto& b : {std::pair<int, DWORD>{VK_LBUTTON, MOUSEEVENTF_LEFTUP}, {VK_RBUTTON, MOUSEEVENTF_RIGHTUP}}) {
        if (!(::GetAsyncKeyState(b.first) & 0x8000))
            continue;
        INPUT up = {};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = b.second;
        ::SendInput(1, &up, sizeof up);
        PumpUntil([key = b.first] { return !(::GetAsyncKeyState(key) & 0x8000); });
    }
    PumpPending();
}

// The same at a point of the window's client area.
inline bool ClickAt(HWND wnd, POINT client, ULONG_PTR mark = 0)
{
    ::ClientToScreen(wnd, &client);
    return ClickAtScreen(client, mark);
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
