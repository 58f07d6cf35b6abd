#pragma once
// CPageMethodBar: the page maker's bar of layouts, three tabs of layout lists (free scenes,
// scenes, templates). Choosing a tab sets the kind the next applied layout takes; the tab in use
// is kept across runs ("Page"/"LastPage").
#include <functional>
#include "KQSceneListView.h"
#include "SkinUI.h"

class CPageMethodBar : public CBCGPOutlookBar {
    DECLARE_DYNCREATE(CPageMethodBar)
public:
    static constexpr int kTabCount = 3;

    // The tab-change routine: the frame's page kind becomes the tab's, its list loads when it
    // has not yet, and the next layout chosen from it is loaded whole.
    void SelectTab(int tab);
    // The tab shown on screen becomes tab, and the page kind with it.
    void ShowTab(int tab);
    int SelectedTab() const { return m_selectedTab; }
    int LastPage() const { return m_lastPage; }
    CKQSceneListView& List(int tab) { return m_lists[tab]; }
    void SetRandomStart(bool random);
    void SelectRandomScene();
    void UpdateTexts();
    void StopLists();
    // The frame takes the page kind of the chosen tab.
    std::function<void(int32_t kind)> setPageKind;
    // The lists take the skin's colour.
    void ApplySkin(COLORREF colour);

    BOOL OnBeforeAnimation(int nPage) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    int OnCreateBar();
    void OnDestroyBar();
    CKQSceneListView m_lists[kTabCount];
    bool m_loaded[kTabCount] = {false, false, false};
    int m_lastPage = -1;
    int m_selectedTab = 0;
    bool m_creating = false;
};

// "LastPage" as read: a value outside the three tabs opens the first.
int ClampLastPage(int value);
