// CDockBarSource with its tree and its list: the source pictures of the combiner.
#include "DockBarSource.h"
#include "CombineFrameIds.h"
#include "DragDataSource.h"
#include "KQPPopupWindow.h"
#include "ZVUILibApp.h"

namespace {

// The list's button strip: text, command and the library's picture.
const struct {
    const wchar_t* text;
    unsigned id;
    const char* image;
} kSourceButtons[] = {
    {L"Select All", ID_SOURCE_SELECT_ALL, "Select"},
    {L"Deselect", ID_SOURCE_DESELECT, "Deselect"},
    {L"Add", ID_SOURCE_ADD, "Add"},
};

const UINT kTreeId = AFX_IDW_PANE_FIRST;   // pane (0, 0) of the splitter
const UINT kListId = AFX_IDW_PANE_FIRST + 16;   // pane (1, 0)

} // namespace

// ---- the tree ----

BOOL CCombineShellTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (header && header->code == NM_CUSTOMDRAW && pResult) {
        // The chosen folder keeps the highlight colours while the list has the focus: the
        // control's own unfocused selection takes the skin's text colour on a pale ground.
        auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *pResult = CDRF_NOTIFYITEMDRAW;
            return TRUE;
        }
        const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)) {
            draw->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw->clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
        } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && IsUnavailableFavorite(item)) {
            // A favourite whose folder is missing is greyed, as the browser's tree shows it.
            draw->clrText = ::GetSysColor(COLOR_GRAYTEXT);
        }
        *pResult = CDRF_DODEFAULT;
        return TRUE;
    }
    if (!header || header->code != TVN_SELCHANGEDW)
        return CZVShellTree::OnChildNotify(message, wParam, lParam, pResult);
    // While the tree fills itself its selection moves on its own: the list stays.
    if (!m_bCollapsing && m_pList) {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        CString path;
        // Virtual items (Computer, Network) have no folder on the disk: the list keeps its own.
        if (GetItemPath(path, change->itemNew.hItem) && !path.IsEmpty())
            m_pList->UpdateFolder(path.GetString(), false);
        else if (IsUnavailableFavorite(change->itemNew.hItem))
            PopupNotifyWnd(TranslateString(L"This folder does not exist"), 2, nullptr, nullptr);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

// ---- the list ----

BEGIN_MESSAGE_MAP(CSrcPicListView, CKQPicListView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CSrcPicListView::CSrcPicListView()
{
    // Items drag (out to the view and to other programs); no folder previews and no cache
    // files for a list that only picks pictures.
    EnableExchange(true);
    m_bFolderPreview = false;
    m_bThumbnailCache = false;
}

CSrcPicListView::~CSrcPicListView()
{
    m_dragSet.RemoveAll();
    if (GetSafeHwnd())
        DestroyWindow();
    StopAll();
}

int CSrcPicListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQPicListView::OnCreate(cs) == -1)
        return -1;
    EnableToolBar(KQ_TOOLBAR_BOTTOM, 24, KQ_BT_ALIGN_CENTER, false);
    const HINSTANCE library = reinterpret_cast<HINSTANCE>(-1);
    for (const auto& button : kSourceButtons)
        AddButton(TranslateString(button.text), button.id, GetZVUILibRes(button.image), library);
    return 0;
}

void CSrcPicListView::UpdateTexts()
{
    for (const auto& button : kSourceButtons)
        ChangeButtonText(button.id, TranslateString(button.text));
    PostUpdateView();
}

bool CSrcPicListView::GetItem(int index, KQ_PIC_LIST_ITEM* item)
{
    if (!CKQPicListView::GetItem(index, item))
        return false;
    if (!(item->nState & KQLS_FOLDER))
        item->nState |= KQLS_ADD_BUTTON;
    return true;
}

unsigned int CSrcPicListView::GetItemState(int index)
{
    const unsigned int state = CKQPicListView::GetItemState(index);
    return state & KQLS_FOLDER ? state : state | KQLS_ADD_BUTTON;
}

bool CSrcPicListView::ItemAddBTClicked(int index)
{
    const String path = GetItemFullFileName(index);
    if (m_host && !path.IsEmpty())
        m_host->AddSourceFile(path.GetString());
    return true;
}

bool CSrcPicListView::BeginDrag()
{
    m_dragSet.RemoveAll();
    if (m_nPressed < 0 || m_nPressed >= GetItemCount())
        return false;
    const auto add = [this](int index) {
        const String path = GetItemFullFileName(index);
        if (!path.IsEmpty())
            m_dragSet.Insert(path);
    };
    // A pressed item that is not selected drags alone, whatever else is selected.
    if (GetItemState(m_nPressed) & KQLS_SELECTED) {
        for (int i = GetNextSelectItem(-1); i >= 0; i = GetNextSelectItem(i))
            add(i);
    } else {
        add(m_nPressed);
    }
    // Out of the list the pictures are copies: the source folder keeps its files.
    if (dragFiles)
        dragFiles(m_dragSet);
    else
        DragDropFileList(m_dragSet, false);
    // The drag ran to its end here; the list's own item drag does not start.
    return false;
}

bool CSrcPicListView::OnToolBarItemClicked(unsigned int id)
{
    switch (id) {
    case ID_SOURCE_SELECT_ALL:
        SelectAll();
        break;
    case ID_SOURCE_DESELECT:
        Deselect();
        break;
    case ID_SOURCE_ADD: {
        std::vector<std::wstring> paths;
        for (int i = GetNextSelectItem(-1); i >= 0; i = GetNextSelectItem(i)) {
            const String path = GetItemFullFileName(i);
            if (!path.IsEmpty())
                paths.emplace_back(path.GetString());
        }
        // Nothing selected changes nothing: the empty cells keep their places.
        if (m_host && !paths.empty())
            m_host->AddSourceFiles(paths);
        Deselect();
        break;
    }
    default:
        break;
    }
    return true;
}

// ---- the pane ----

BEGIN_MESSAGE_MAP(CDockBarSource, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDockBarSource::CDockBarSource()
{
    m_wndTree.m_pList = &m_wndList;
}

CDockBarSource::~CDockBarSource() = default;

int CDockBarSource::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQDockingControlBar::OnCreate(cs) == -1)
        return -1;
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return -1;
    const DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS | TVS_LINESATROOT |
                            TVS_SHOWSELALWAYS;
    if (!m_wndTree.Create(treeStyle, CRect(0, 0, 0, 0), &m_wndSplitter, kTreeId))
        return -1;
    if (!m_wndList.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_wndSplitter, kListId))
        return -1;
    m_wndList.ChangeIconSize(CKQPicListView::KQ_LS_ICON_SMALL, false);
    return 0;
}

void CDockBarSource::FillTree()
{
    if (m_treeFilled || !m_wndTree.m_hWnd)
        return;
    m_treeFilled = true;
    m_wndTree.InitStyle();
    // The tree opens on its first folder, which the list then shows.
    if (HTREEITEM start = m_wndTree.GetPicturesItem() ? m_wndTree.GetPicturesItem() : m_wndTree.GetRootItem())
        m_wndTree.SelectItem(start);
}

void CDockBarSource::OnSize(UINT type, int cx, int cy)
{
    CKQDockingControlBar::OnSize(type, cx, cy);
    AdjustLayout();
}

void CDockBarSource::AdjustLayout()
{
    if (!m_wndSplitter.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CRect before;
    m_wndSplitter.GetWindowRect(&before);
    m_wndSplitter.SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    if (before.Height() != client.Height())
        m_wndSplitter.SetRowInfo(0, client.Height() / 3, 0);
    m_wndSplitter.RecalcLayout();
    if (m_wndList.GetSafeHwnd())
        m_wndList.PostMessage(KQLV_MSG_UPDATE_VIEW);
}
