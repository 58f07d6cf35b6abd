#pragma once
// Keys typed as the user types them, through SendInput to whatever window has the keys.
#include <windows.h>

namespace testsupport {

// Ctrl down, the key down and up, Ctrl up; true when all four went in.
inline bool SendControlKeyInput(WORD key)
{
    INPUT keys[4] = {};
    for (INPUT& k : keys)
        k.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = key;
    keys[2].ki.wVk = key;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(4, keys, sizeof(INPUT)) == 4;
}

} // namespace testsupport
