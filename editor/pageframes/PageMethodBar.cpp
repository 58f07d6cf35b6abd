/*
 * Builds an outlook-style bar of three tabs, each a scene list for one layout folder, and tracks
 * which tab is selected. OnWndMsg takes creation, focus, the context menu and destruction:
 * creation restores the stored tab, and destruction writes back the active one when it changed. A
 * tab change reaches SelectTab through OnBeforeAnimation, which passes the tab to setPageKind and
 * loads that tab's list on first use. While m_creating is set, tab switches select nothing.
 */
#include "PageMethodBar.h"
#include "PageViewIds.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNCREATE(CPageMethodBar, CBCGPOutlookBar)

namespace {
const wchar_t kSection[] = L"Page";
const wchar_t kLastPage[] = L"LastPage";
const wchar_t* const kTabCaptions[CPageMethodBar::kTabCount] = {L"Free Scene Page", L"Scene Page", L"Template Page"};
const wchar_t* const kTabFolders[CPageMethodBar::kTabCount] = {kFreeSceneFolder, kSceneFolder, kTemplateFolder};
} // namespace

int ClampLastPage(int value)
{
    return value >= 0 && value < CPageMethodBar::kTabCount ? value : 0;
}

BOOL CPageMethodBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_CREATE: {
        // A failed base creation or a -1 result ends here, before any tab list is built; otherwise
        // OnCreateBar's 0 or -1 becomes the create result.
        if (!CBCGPOutlookBar::OnWndMsg(message, wParam, lParam, pResult) || (pResult && *pResult == -1))
            return TRUE;
        const int created = OnCreateBar();
        if (pResult)
            *pResult = created;
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // The bar has no menu of its own.
        if (pResult)
            *pResult = 0;
        return TRUE;
    case WM_SETFOCUS: {
        // Focus given to the bar passes on to the list of the active tab.
        CWnd* tab = GetUnderlinedWindow()->GetTabWnd(GetUnderlinedWindow()->GetActiveTab());
        if (tab && tab->m_hWnd)
            tab->SetFocus();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    case WM_DESTROY:
        // Reads the active tab before the base handles the destruction, while the tab window still
        // exists.
        OnDestroyBar();
        break;
    default:
        break;
    }
    return CBCGPOutlookBar::OnWndMsg(message, wParam, lParam, pResult);
}

int CPageMethodBar::OnCreateBar()
{
    // A stored 2 opens the third tab; a stored 5 or -1 opens the first.
    m_lastPage = ClampLastPage(int(AfxGetApp()->GetProfileInt(kSection, kLastPage, 0)));
    m_creating = true;
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    // The pictures are drawn at the tab buttons' height, whatever the display's scale.
    tabs->SetImageList(IDB_PAGE_TABS, 128, RGB(255, 0, 255));
    for (int i = 0; i < kTabCount; ++i) {
        m_lists[i].SetSceneFolder(kTabFolders[i]);
        // The layouts are shipped data, seeded into the data folder.
        m_lists[i].SetResRoot(GetKQResourceFolder(nullptr).GetString());
        // Each list's control id is its tab index, and one list that fails to create fails the
        // whole bar's creation.
        if (!m_lists[i].CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), tabs, UINT(i)))
            return -1;
        tabs->AddTab(&m_lists[i], TranslateString(kTabCaptions[i]), UINT(i), FALSE);
    }
    // Adding made the first tab active without a change notification; the tab on screen is
    // selected once, explicitly.
    tabs->SetActiveTab(m_lastPage);
    m_creating = false;
    SelectTab(m_lastPage);
    return 0;
}

void CPageMethodBar::OnDestroyBar()
{
    // Only a tab different from the one read at creation is written, so an unchanged choice leaves
    // the profile alone.
    const int active = GetUnderlinedWindow()->m_hWnd ? GetUnderlinedWindow()->GetActiveTab() : -1;
    if (active >= 0 && active != m_lastPage)
        AfxGetApp()->WriteProfileInt(kSection, kLastPage, active);
}

BOOL CPageMethodBar::OnBeforeAnimation(int nPage)
{
    // Tab switches made while the bar is being created are ignored; OnCreateBar selects once by
    // itself.
    if (!m_creating && nPage >= 0 && nPage < kTabCount)
        SelectTab(nPage);
    return TRUE;
}

void CPageMethodBar::SelectTab(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    m_selectedTab = tab;
    if (setPageKind)
        setPageKind(tab);
    CKQSceneListView& list = m_lists[tab];
    // A list's scenes load on its first selection after its window exists, and never again through
    // this path.
    if (!m_loaded[tab] && list.m_hWnd) {
        m_loaded[tab] = true;
        list.ReloadScenes();
    }
    list.m_nShownCount = 0;
}

void CPageMethodBar::ShowTab(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    // A change of the active tab selects it through OnBeforeAnimation; the tab already active is
    // selected here.
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    // Returns early only when the switch happened and OnBeforeAnimation already selected tab. The
    // tab already active, a missing window, or a switch that did not select all fall through to
    // SelectTab. Example: with tab 1 active, ShowTab(1) skips the switch and calls SelectTab(1).
    if (tabs && tabs->m_hWnd && tabs->GetActiveTab() != tab && tabs->SetActiveTab(tab) && m_selectedTab == tab)
        return;
    SelectTab(tab);
}

void CPageMethodBar::SetRandomStart(bool random)
{
    for (CKQSceneListView& list : m_lists)
        list.m_bRandomStart = random;
}

void CPageMethodBar::SelectRandomScene()
{
    CKQSceneListView& list = m_lists[m_selectedTab];
    if (!list.m_hWnd)
        return;
    // The pick needs the list's entries.
    list.WaitFolderWorker();
    list.SelectRandomScene();
}

void CPageMethodBar::UpdateTexts()
{
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    if (!tabs->m_hWnd)
        return;
    for (int i = 0; i < kTabCount; ++i)
        tabs->SetTabLabel(i, TranslateString(kTabCaptions[i]));
    tabs->Invalidate();
    // The layouts' names are translated as they are drawn into the lists.
    for (CKQSceneListView& list : m_lists)
        if (list.m_hWnd)
            list.DrawListView();
}

void CPageMethodBar::StopLists()
{
    for (CKQSceneListView& list : m_lists)
        list.StopAll();
}

void CPageMethodBar::ApplySkin(COLORREF colour)
{
    for (CKQSceneListView& list : m_lists) {
        // The colour is stored even on lists without a window, so it is already in place when they
        // are created.
        list.m_clrBackground = colour;
        if (list.m_hWnd)
            list.Invalidate();
    }
}

BOOL CPageMethodBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands go to the active tab's list first; the bar's base handles them only when the list
    // does not.
    CWnd* tab = GetUnderlinedWindow()->m_hWnd ? GetUnderlinedWindow()->GetTabWnd(GetUnderlinedWindow()->GetActiveTab()) : nullptr;
    if (tab && tab->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CBCGPOutlookBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
