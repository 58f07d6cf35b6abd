#pragma once
// Keys typed as the user types them, through SendInput to whatever window has the keys.
#include <windows.h>
#include <initializer_list>
#include <vector>

namespace testsupport {

// Each key pressed in the order given, then let go in the reverse order; true when all went in.
inline bool SendKeysInput(std::initializer_list<WORD> held)
{
    std::vector<INPUT> keys;
    for (WORD key : held) {
        INPUT k = {};
        k.type = INPUT_KEYBOARD;
        k.ki.wVk = key;
        keys.push_back(k);
    }
    for (auto key = held.end(); key != held.begin();) {
        INPUT k = {};
        k.type = INPUT_KEYBOARD;
        k.ki.wVk = *--key;
        k.ki.dwFlags = KEYEVENTF_KEYUP;
        keys.push_back(k);
    }
    return ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) == keys.size();
}

} // namespace testsupport
