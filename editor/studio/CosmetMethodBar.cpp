/*
 * Builds the side bar's two pages inside the outlook window. The method list is filled from the
 * Cosmet data folder and the material list from the makeup folder, each a child tab with its own
 * id. UpdateTexts relabels both tabs by position but translates the names of the method list only.
 * StopLists halts both lists.
 */
#include "CosmetMethodBar.h"
#include "CosmetIds.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNCREATE(CCosmetMethodBar, CBCGPOutlookBar)

namespace {
const UINT kMethodListId = 1;
const UINT kOrnamentListId = 2;
} // namespace

int CCosmetMethodBar::OnCreateBar()
{
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    tabs->SetImageList(IDB_COSMET_TABS, 16, RGB(255, 0, 255));
    // If either list window cannot be created, the whole bar fails with -1. The tab images are set
    // first so the two tabs can take icons 0 and 1.
    if (!methods.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), tabs, kMethodListId))
        return -1;
    tabs->AddTab(&methods, TranslateString(L"Cosmetology"), 0, FALSE);
    methods.UpdateFolder(GetKQDataFolder(L"Data\\Cosmet\\Cosmet").GetString(), false);
    if (!ornaments.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), tabs, kOrnamentListId))
        return -1;
    tabs->AddTab(&ornaments, TranslateString(L"Ornaments"), 1, FALSE);
    ornaments.UpdateResFolder(L"Data\\Material\\Makeup", -1);
    tabs->SetActiveTab(0);
    return 0;
}

void CCosmetMethodBar::UpdateTexts()
{
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    // Labels are set only once the tab window exists; the method names are updated either way.
    if (tabs->m_hWnd) {
        tabs->SetTabLabel(0, TranslateString(L"Cosmetology"));
        tabs->SetTabLabel(1, TranslateString(L"Ornaments"));
    }
    methods.UpdateTexts();
}

void CCosmetMethodBar::StopLists()
{
    methods.StopAll();
    ornaments.StopAll();
}
