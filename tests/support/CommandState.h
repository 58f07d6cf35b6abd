#pragma once
// What an update handler says of a command: the enabled and checked state it gives, asked of a
// window's command route (a frame, a view) as the framework's idle update asks it.
#include "AppFrame.h"

namespace testsupport {

class CommandState : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        enabled = on != FALSE;
    }
    void SetCheck(int check) override { checked = check != 0; }
    bool enabled = true;
    bool checked = false;
};

inline CommandState UpdateOf(CCmdTarget& target, UINT id)
{
    CommandState item;
    item.m_nID = id;
    target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item, nullptr);
    return item;
}

} // namespace testsupport
