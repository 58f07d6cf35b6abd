#pragma once
// CZVDialogBar: the programs' dialog bars (the editor's tool context bar, the cosmetics, effect
// studio, combine and split bars). Their controls are never greyed for lack of a command
// handler: they talk to their own dialogs, not to the frame's command route. A bar may scroll
// its controls where it is shorter than they reach.
#include <memory>
#include "DialogBar.h"

class CBarScroll;

class CZVDialogBar : public CBCGPDialogBar {
    DECLARE_DYNAMIC(CZVDialogBar)
public:
    CZVDialogBar();
    ~CZVDialogBar() override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The rule itself, for the bars built on another dialog bar class: the controls keep the
    // state their bar gives them.
    static void UpdateBarControls(CBCGPDialogBar& bar, CFrameWnd* target);
    // From now on the bar scrolls its controls up and down where it is shorter than they reach.
    void EnableScrolling();
    // The scrolling, null unless enabled.
    CBarScroll* GetScrolling() { return m_scroll.get(); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    std::unique_ptr<CBarScroll> m_scroll;
};
