#pragma once
// CModeMethodBar: the side bar of tabbed lists that a mode frame docks beside its picture. The
// tabs are made once the bar's own window exists (OnCreateBar); the bar has no menu of its own.
#include "SkinUI.h"

class CModeMethodBar : public CBCGPOutlookBar {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CREATE) {
            if (!CBCGPOutlookBar::OnWndMsg(message, wParam, lParam, pResult) || (pResult && *pResult == -1))
                return TRUE;
            const int created = OnCreateBar();
            if (pResult)
                *pResult = created;
            return TRUE;
        }
        if (message == WM_CONTEXTMENU) {
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
        return CBCGPOutlookBar::OnWndMsg(message, wParam, lParam, pResult);
    }

protected:
    // Makes the tabs and their lists; 0, or -1 to fail the creation.
    virtual int OnCreateBar() = 0;
};
