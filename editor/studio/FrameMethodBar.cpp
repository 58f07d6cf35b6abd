/*
 * Builds the outlook bar's four pages under its tab strip, then drives them together: captions,
 * skin colours, stopping workers and refreshing previews. The two preset lists load their XML from
 * the editor's filter data folder and start previews at once. The material page loads itself, and
 * the frame list reads the frame folder. A failed preset or material list fails the bar's creation
 * with -1, while a failed frame list only leaves its tab out.
 */
#include "FrameMethodBar.h"
#include "EditorRules.h"
#include "EffectStudioIds.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNCREATE(CFrameMethodBar, CBCGPOutlookBar)

namespace {
const DWORD kListStyle = WS_CHILD | WS_VISIBLE;
const int kTabImageWidth = 128;
const wchar_t* const kTabCaptions[] = {L"Basic", L"Filter", L"Material", L"Photo frame"};
const wchar_t* const kFrameFolder = L"Data\\Frame\\Frame";

CString PresetFile(const wchar_t* name)
{
    // Joins the filter data folder with a name that begins with a backslash, for example
    // \Basic.xml.
    return CString((GetKQDataFolder(L"Data\\Editor\\Filter") + name).GetString());
}
} // namespace

int CFrameMethodBar::OnCreateBar()
{
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    tabs->SetImageList(IDB_FRAME_METHOD_TABS, kTabImageWidth, RGB(255, 0, 255));
    CKQEffectListView* presetLists[] = {&basic, &filter};
    const wchar_t* presetFiles[] = {L"\\Basic.xml", L"\\Filter.xml"};
    for (int i = 0; i < 2; ++i) {
        CKQEffectListView& list = *presetLists[i];
        // Control ids start at 1: the preset lists get 1 and 2, material 3 and frames 4. Tab image
        // indexes follow the page index.
        if (!list.CreateEx(0, nullptr, nullptr, kListStyle, CRect(0, 0, 0, 0), tabs, 1 + i))
            return -1;
        tabs->AddTab(&list, TranslateString(kTabCaptions[i]), i, FALSE);
        list.LoadPresets(PresetFile(presetFiles[i]));
        list.StartPreviewThread();
    }
    // The material view loads its starting category itself.
    if (!material.CreateEx(0, nullptr, nullptr, kListStyle, CRect(0, 0, 0, 0), tabs, 3))
        return -1;
    tabs->AddTab(&material, TranslateString(kTabCaptions[2]), 2, FALSE);
    // A frame list that cannot be made leaves its page empty; the studio still opens.
    if (frames.CreateEx(0, nullptr, nullptr, kListStyle, CRect(0, 0, 0, 0), tabs, 4)) {
        tabs->AddTab(&frames, TranslateString(kTabCaptions[3]), 3, FALSE);
        frames.UpdateResFolder(kFrameFolder, -1);
    }
    tabs->SetActiveTab(0);
    return 0;
}

BOOL CFrameMethodBar::OnBeforeAnimation(int nPage)
{
    animationArgument = nPage;
    return TRUE;
}

void CFrameMethodBar::UpdateTexts()
{
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    if (!tabs->m_hWnd)
        return;
    // The caption table has one caption per tab index, four in all. The layout is recalculated
    // after each new label.
    for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        tabs->SetTabLabel(i, TranslateString(kTabCaptions[i]));
        tabs->RecalcLayout();
    }
    tabs->Invalidate();
    material.UpdateTexts();
}

void CFrameMethodBar::ApplySkin()
{
    const COLORREF color = SkinListColor(globalData.clrBarFace);
    for (CKQPicListView* list : {static_cast<CKQPicListView*>(&basic), static_cast<CKQPicListView*>(&filter),
                                 static_cast<CKQPicListView*>(&material.list), static_cast<CKQPicListView*>(&frames)}) {
        list->m_clrBackground = color;
        if (list->m_hWnd) {
            list->DrawListView();
            list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
}

void CFrameMethodBar::StopAll()
{
    basic.StopAll();
    filter.StopAll();
    material.list.StopAll();
    frames.StopAll();
}

void CFrameMethodBar::RefreshPreviews()
{
    if (basic.m_hWnd)
        basic.StartPreviewThread();
    if (filter.m_hWnd)
        filter.StartPreviewThread();
    // The frame list is rebuilt only while refreshMark is set, and the mark is then cleared, so
    // later calls refresh just the preset lists.
    if (frames.m_hWnd && refreshMark) {
        frames.UpdatePreviewSource();
        frames.UpdateResFolder(kFrameFolder, -1);
        refreshMark = 0;
    }
}

void CFrameMethodBar::FollowPicture()
{
    // Unlike RefreshPreviews, this leaves refreshMark alone and asks each created list to follow
    // its preview source.
    for (CKQEffectListView* list : {&basic, &filter})
        if (list->m_hWnd)
            list->FollowPreviewSource();
    if (frames.m_hWnd)
        frames.FollowPreviewSource();
}
