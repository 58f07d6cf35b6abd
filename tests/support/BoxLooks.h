#pragma once
// How a frame's buttons stand while a message box of the test's thread is up. The buttons are
// looked at each time the box's loop has told its owner of its idle time, the owner having
// updated its bars then: the look the user sees (a box whose loop tells nothing, as the system's
// may, is looked under at the timer's ticks). Nothing may be drawn live whose command is off at
// any look once the box shows. A state reached under the box (a picture that arrives or fails,
// a folder read) is waited for, and what shows it must stand right by the end. A timer makes the
// change once the box shows and answers the box once enough looks of the state reached are
// taken.
#include "TestSupport.h"

#include <windows.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct BoxLooks {
    std::function<void()> change;                      // made once the box shows
    std::function<bool()> settled;                     // the state the change leads to (null: at once)
    std::function<std::vector<UINT>()> liveButOff;     // at every look: what is drawn live though off
    std::function<std::vector<UINT>()> wrongSettled;   // what does not show the state reached yet
    std::vector<UINT> wrong;                           // all that was wrong, by id
    bool checked = false;                              // a box came up and the state reached was looked at
    int looks = 0;                                     // looks taken once the box showed
    int settledLooks = 0;                              // those of them of the state reached
    std::vector<UINT> lastSettled;                     // wrongSettled at the last of them
    int ticks = 0;
    bool byTicks = false;                              // the box tells of no idle time: looks at ticks
};

namespace boxlooks {
inline BoxLooks*& Current()
{
    static BoxLooks* current = nullptr;
    return current;
}

// The visible dialog or box of the test's thread, or null.
inline HWND ShownBox()
{
    return FindThreadWindow(::GetCurrentThreadId(), [](HWND w) {
        wchar_t cls[16] = {};
        ::GetClassNameW(w, cls, 16);
        return ::IsWindowVisible(w) && std::wstring(cls) == L"#32770";
    });
}

inline void Keep(std::vector<UINT>& wrong, const std::vector<UINT>& now)
{
    for (UINT id : now)
        if (std::find(wrong.begin(), wrong.end(), id) == wrong.end())
            wrong.push_back(id);
}

inline void TakeLook(BoxLooks& c)
{
    ++c.looks;
    if (c.liveButOff)
        Keep(c.wrong, c.liveButOff());
    if (!c.settled || c.settled()) {
        c.lastSettled = c.wrongSettled ? c.wrongSettled() : std::vector<UINT>{};
        ++c.settledLooks;
    }
}

inline LRESULT CALLBACK Look(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    BoxLooks* c = Current();
    if (code == HC_ACTION && c && !c->checked && !c->change && sent->message == WM_ENTERIDLE &&
        sent->wParam == MSGF_DIALOGBOX && ShownBox())
        TakeLook(*c);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

inline void Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    BoxLooks& c = *Current();
    const HWND box = ShownBox();
    if (!box)
        return;
    // The box is this check's: the answerers of a fixture leave it alone.
    ::SetPropW(box, L"answered", reinterpret_cast<HANDLE>(1));
    if (c.change) {
        c.change();
        c.change = nullptr;
        return;
    }
    // A box whose loop has told its owner of no idle time by now tells of none.
    if (++c.ticks > 5 && c.looks == 0)
        c.byTicks = true;
    if (c.byTicks)
        TakeLook(c);
    const bool done = c.settledLooks >= 10 && c.lastSettled.empty();
    if (!done && c.ticks < 200)
        return;
    Keep(c.wrong, c.lastSettled);
    c.checked = c.settledLooks > 0;
    ::KillTimer(nullptr, id);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
} // namespace boxlooks

// Runs raise, which puts up the box (and returns once it is answered), while the looks are
// taken.
inline void LookUnderBox(BoxLooks& looks, const std::function<void()>& raise)
{
    boxlooks::Current() = &looks;
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, boxlooks::Look, nullptr, ::GetCurrentThreadId());
    const UINT_PTR timer = SetThreadTimer(50, boxlooks::Tick);
    raise();
    ::KillTimer(nullptr, timer);
    ::UnhookWindowsHookEx(hook);
    boxlooks::Current() = nullptr;
}

} // namespace testsupport
