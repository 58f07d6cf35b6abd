#include "KQSceneListView.h"
#include <string>
#include <vector>
#include "EditorRules.h"
#include "EditorUtils.h"
#include "ModeApp.h"
#include "OpenTimes.h"
#include "PageModeHost.h"
#include "PagePanelsIds.h"
#include "ZVUILibApp.h"

const wchar_t kFreeSceneFolder[] = L"Page\\FreeScene";
const wchar_t kSceneFolder[] = L"Page\\Scene";
const wchar_t kTemplateFolder[] = L"Page\\Template";

namespace {

// Layouts whose names begin so are never picked at random.
const wchar_t kNoRandomPrefix[] = L"R_";

// The pages frame in front, or null (the combiner has no layout lists).
IPageModeHost* PagesHost()
{
    IPageModeHost* host = FindPageModeHost();
    return host && host->GetPageMode() == PageMode::Pages ? host : nullptr;
}

} // namespace

bool SceneSlotsPass(int filter, int slots)
{
    if (filter <= SCENE_FILTER_ALL)
        return true;
    return filter >= SCENE_FILTER_MORE ? slots >= SCENE_FILTER_MORE : slots == filter;
}

int SceneFilterOfCommand(UINT id)
{
    if (id == ID_SCENE_SHOW_ALL)
        return SCENE_FILTER_ALL;
    if (id == ID_SCENE_MORE)
        return SCENE_FILTER_MORE;
    if (id >= ID_SCENE_SLOT_1 && id <= ID_SCENE_SLOT_9)
        return int(id - ID_SCENE_SLOT_1) + 1;
    return -1;
}

bool SceneCommandChecked(int filter, UINT id)
{
    if (id == ID_SCENE_SHOW_ALL)
        return filter == SCENE_FILTER_ALL;
    if (id == ID_SCENE_MORE)
        return filter > 9;
    const int slots = SceneFilterOfCommand(id);
    return slots > 0 && filter == slots;
}

IMPLEMENT_DYNAMIC(CKQSceneListView, CKQResListView)

BEGIN_MESSAGE_MAP(CKQSceneListView, CKQResListView)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_SCENE_SLOT_1, ID_SCENE_MORE, OnSlotFilter)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SCENE_SLOT_1, ID_SCENE_MORE, OnUpdateSlotFilter)
    ON_MESSAGE(WM_SCENE_DOWNLOAD_FAILED, OnDownloadFailed)
    ON_MESSAGE(WM_SCENE_DOWNLOAD_PROGRESS, OnDownloadProgress)
END_MESSAGE_MAP()

CKQSceneListView::CKQSceneListView()
{
    // One chosen layout per list: a click moves the check mark, a second click keeps it.
    m_bSingleSelect = true;
    m_bKeepSelect = true;
}

CKQSceneListView::~CKQSceneListView()
{
    StopAll();
}

void CKQSceneListView::SetSceneFolder(const wchar_t* folder)
{
    m_strSceneFolder = folder ? folder : L"";
    // Free scenes come without a description: a picture alone is a whole layout.
    SetXmlInfo(!IsFreeSceneList());
}

bool CKQSceneListView::IsFreeSceneList() const
{
    return _wcsicmp(m_strSceneFolder.GetString(), kFreeSceneFolder) == 0;
}

void CKQSceneListView::ReloadScenes()
{
    if (!m_strSceneFolder.IsEmpty())
        UpdateResFolder(m_strSceneFolder.GetString(), -1);
}

int CKQSceneListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQResListView::OnCreate(cs) == -1)
        return -1;
    if (IsFreeSceneList())
        RemoveButton(KQRLV_CMD_SORT);
    m_bRandomStart = true;
    m_clrBackground = SkinListColor(globalData.clrBarFace);
    return 0;
}

bool CKQSceneListView::LoadFileList(const wchar_t* path)
{
    if (!CKQResListView::LoadFileList(path) || !LoadMyResFileList())
        return false;
    if (IsFreeSceneList() || m_nSlotFilter < 1)
        return true;
    Lock();
    for (auto it = m_listRes.Begin(); it != m_listRes.End(); it.Next())
        if (it->name.IsEmpty() || !SceneSlotsPass(m_nSlotFilter, it->nSlot))
            it = m_listRes.RemoveAt(it);
    Unlock();
    return true;
}

bool CKQSceneListView::OnUserPageFileFound(const wchar_t* path)
{
    if (!path)
        return false;
    const wchar_t* slash = wcsrchr(path, L'\\');
    CResFileItem entry;
    entry.name = slash ? slash + 1 : path;
    entry.date = GetFileDateNumber(path);
    entry.nSlot = CountSceneSlots(path);
    entry.bListed = false;
    Lock();
    m_listRes.AddTail(entry);
    Unlock();
    PostUpdateView();
    return true;
}

void CKQSceneListView::OnResDownloadProgress(const wchar_t*, int percent)
{
    // The download worker calls this: the page hears of it on the window's thread.
    PostToWindow(WM_SCENE_DOWNLOAD_PROGRESS, WPARAM(percent));
}

LRESULT CKQSceneListView::OnDownloadProgress(WPARAM wParam, LPARAM)
{
    if (IPageModeHost* host = PagesHost())
        host->ShowLoadingAnimation(true, int(wParam), TranslateString(L"Downloading..."));
    return 0;
}

void CKQSceneListView::OnDownloadFinish(CKQListFile* item, unsigned int result)
{
    if (result == 0) {
        CKQResListView::OnDownloadFinish(item, result);
        return;
    }
    // The layout the page waits for did not come: the page stops waiting instead of showing it.
    const int index = IndexOfEntry(item);
    if (index >= 0 && GetNextSelectItem(-1) == index)
        PostToWindow(WM_SCENE_DOWNLOAD_FAILED, WPARAM(index));
    PostToWindow(KQLV_MSG_UPDATE_VIEW, 0);
}

LRESULT CKQSceneListView::OnDownloadFailed(WPARAM, LPARAM)
{
    if (IPageModeHost* host = PagesHost()) {
        host->ShowLoadingAnimation(false, -1, nullptr);
        host->SetLoadingState(0);
    }
    return 0;
}

void CKQSceneListView::ShowSortMenu()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ShowSortMenuAt(cursor);
}

CBCGPPopupMenu* CKQSceneListView::ShowSortMenuAt(POINT screen)
{
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MENU_SCENE_SORT));
    if (!menu)
        return nullptr;
    HMENU popup = ::GetSubMenu(menu, 0);
    const int count = popup ? ::GetMenuItemCount(popup) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        const UINT id = ::GetMenuItemID(popup, i);
        if (::GetMenuStringW(popup, UINT(i), text, 128, MF_BYPOSITION) > 0)
            ::ModifyMenuW(popup, UINT(i), MF_BYPOSITION | MF_STRING, id, TranslateString(text));
    }
    // The menu shown keeps a copy of its items.
    CBCGPPopupMenu* shown = nullptr;
    if (popup && g_pContextMenuManager)
        shown = g_pContextMenuManager->ShowPopupMenu(popup, screen.x, screen.y, this, TRUE);
    ::DestroyMenu(menu);
    return shown;
}

void CKQSceneListView::OnSlotFilter(UINT id)
{
    const int filter = SceneFilterOfCommand(id);
    if (filter < 0)
        return;
    m_nSlotFilter = filter;
    ReloadScenes();
}

void CKQSceneListView::OnUpdateSlotFilter(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(SceneCommandChecked(m_nSlotFilter, pCmdUI->m_nID) ? 1 : 0);
}

void CKQSceneListView::ShowResContent(int index, bool available)
{
    IPageModeHost* host = PagesHost();
    if (!host)
        return;
    if (!available) {
        // The list calls again once the layout has arrived; until then the page keeps the layout
        // it has, and its pictures are laid in still.
        host->SetLoadingState(2);
        host->ShowLoadingAnimation(true, 0, TranslateString(L"Downloading..."));
        return;
    }
    const String path = GetResItemFileName(index);
    host->SetPaintingFlag();
    // The page lets go of the layout it had only once the new one opened: one that does not
    // leaves the page, its slots and the pass laying them in as they were.
    bool shown = false;
    if (m_nShownCount == 0 || host->GetViewPageKind() != 0) {
        // The page is laid out anew for the layout as "Permutation" lays it out: a locked picture
        // of a page without slots stays as it is, where it is, when the layout has none either.
        shown = host->LayOut(path.GetString());
    } else {
        // Another free scene only changes the background: the pictures stay where they are, and
        // a pass laying them in goes on.
        CZVImage background;
        if (background.LoadFile(path.GetString()) && background.IsValid()) {
            host->SetTemplateName(path.GetString());
            host->SetBackgroundImage(background);
            host->RequestRefresh();
            shown = true;
        } else {
            host->ShowNote(TranslateString(L"Cannot open the layout."));
        }
    }
    // The layout the user chose is the page's: Save writes it, closing asks for it.
    if (shown && !m_bRandomPicking)
        host->SetModified();
    host->ShowLoadingAnimation(false, -1, nullptr);
    host->SetLoadingState(0);
    if (GetSafeHwnd())
        SetFocus();
    if (shown)
        ++m_nShownCount;
}

CKQSceneListView::String CKQSceneListView::ShownName(const wchar_t* caption)
{
    std::wstring name = caption ? caption : L"";
    const size_t slash = name.find_last_of(L"\\/");
    const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    if (name.compare(start, 2, kNoRandomPrefix) == 0)
        name.erase(start, 2);
    return CKQResListView::ShownName(name.c_str());
}

void CKQSceneListView::SelectRandomScene()
{
    IModeApp* app = GetModeApp();
    // The command line's photos all belong on the page: a layout of fewer slots would leave some
    // off it, so the pick goes among the layouts that hold them all, when there are such.
    const int photos = app ? app->CommandLineFileCount() : 0;
    const bool slotted = !IsFreeSceneList();
    int count = 0;
    std::vector<int> holding;
    Lock();
    const int loaded = m_folderBrowser.m_lstFolder.GetCount() + m_folderBrowser.m_lstFile.GetCount();
    for (auto it = m_listRes.Begin(); it != m_listRes.End() && count < loaded; it.Next(), ++count) {
        if (wcsncmp(it->name.GetString(), kNoRandomPrefix, 2) == 0)
            break;
        if (!slotted || it->nSlot >= photos)
            holding.push_back(count);
    }
    Unlock();
    if (count > 0) {
        const int index = holding.empty() ? int(m_clock() % DWORD(count)) : holding[m_clock() % DWORD(holding.size())];
        {
            open_times::Scope timed("random-layout");
            m_bRandomPicking = true;
            OnItemClicked(index);
            m_bRandomPicking = false;
        }
        for (int chosen = GetNextSelectItem(-1); chosen >= 0; chosen = GetNextSelectItem(chosen))
            if (chosen != index)
                SetItemState(chosen, 0, KQLS_SELECTED);
        SetItemState(index, KQLS_SELECTED, 0);
        if (GetSafeHwnd())
            EnsureVisible(index, true);
    } else {
        QuietTipForNote();
        NotifyAtCursor(TranslateString(L"No page layout found."));
    }
    // The pictures the program was started with join the page whether or not a layout was found;
    // they are handed over once.
    IPageModeHost* host = PagesHost();
    if (!app || !host)
        return;
    const std::vector<std::wstring> files = app->TakeCommandLineFiles();
    if (!files.empty())
        host->AddPictureFiles(files);
}
