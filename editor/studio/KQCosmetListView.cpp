/*
 * Shows one thumbnail per cosmetic method file and maps each item to its method by its file name
 * through FindCosmetMethodByFile. When a folder scan ends, OnEndFolderSearch sorts the files by
 * their method's value in the table and sets translated names before the base handler runs. A
 * click reaches OnItemSingleSelected, which asks onPicked; OnItemSelStateChanged then either drops
 * a refused pick at once or reports a deselection to onReleased. The refusal is only seen if the
 * base handler calls OnItemSingleSelected while OnItemSelStateChanged runs, because m_pickRefused
 * is cleared just before that call.
 */
#include "KQCosmetListView.h"
#include "KQImageListView.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CKQCosmetListView, CKQPicListView)

BEGIN_MESSAGE_MAP(CKQCosmetListView, CKQPicListView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CKQCosmetListView::CKQCosmetListView()
{
    m_clrBackground = SideListBackground();
    m_bSingleSelect = true;
    m_bFolderPreview = false;
    m_bThumbnailCache = false;
}

int CKQCosmetListView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKQPicListView::OnCreate(lpCreateStruct) == -1)
        return -1;
    ChangeIconSize(KQ_LS_ICON_SMALL, false);
    return 0;
}

// Item indexes count the folders first, then the files: with 2 folders and 5 files, indexes 2 to 6
// map to files 0 to 4, and indexes below 2 or from 7 on give None.
CosmetMethod CKQCosmetListView::MethodOf(int index)
{
    String name;
    {
        // The lock is held only while the name is read; the name is copied out so that the table
        // lookup runs after the lock is released.
        std::lock_guard<std::recursive_mutex> lock(m_folderBrowser.m_lock);
        const int folders = m_folderBrowser.m_lstFolder.GetCount();
        if (index < folders || index >= folders + m_folderBrowser.m_lstFile.GetCount())
            return CosmetMethod::None;
        name = m_folderBrowser.m_lstFile.GetAt(index - folders)->m_strName;
    }
    const CosmetMethodRow* row = FindCosmetMethodByFile(name.GetString());
    return row ? row->method : CosmetMethod::None;
}

// A linear scan that locks and looks up once per item; the first match wins, so if two files map
// to one method the lower index is returned.
int CKQCosmetListView::IndexOf(CosmetMethod method)
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (MethodOf(i) == method)
            return i;
    return -1;
}

// Items for which FindCosmetMethod finds no row keep whatever text they already had.
void CKQCosmetListView::TranslateItems()
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (const CosmetMethodRow* row = FindCosmetMethod(MethodOf(i)))
            SetItemText(i, TranslateString(row->name));
}

void CKQCosmetListView::UpdateTexts()
{
    TranslateItems();
    // The texts change even before the window exists; layout and drawing wait for it.
    if (m_hWnd) {
        Recalclayout();
        DrawListView();
    }
}

// Selection sort by rank, which moves the contents of the list entries rather than the entries
// themselves; ranks [3,1,2] become [1,3,2] after i=0 and [1,2,3] after i=1. Ranks are looked up
// again at each comparison, and equal ranks keep no guaranteed order.
void CKQCosmetListView::OrderByMethod()
{
    std::lock_guard<std::recursive_mutex> lock(m_folderBrowser.m_lock);
    auto& files = m_folderBrowser.m_lstFile;
    const int count = files.GetCount();
    // Other pictures go after the methods.
    auto rank = [&](int i) {
        const CosmetMethodRow* row = FindCosmetMethodByFile(files.GetAt(i)->m_strName.GetString());
        return row ? static_cast<int>(row->method) : static_cast<int>(CosmetMethod::None);
    };
    for (int i = 0; i < count; ++i) {
        int first = i;
        for (int j = i + 1; j < count; ++j)
            if (rank(j) < rank(first))
                first = j;
        if (first == i)
            continue;
        CKQListFile& a = files.GetAt(i).Get();
        CKQListFile& b = files.GetAt(first).Get();
        // A three-way move swap through a temporary.
        CKQListFile held(std::move(a));
        a = std::move(b);
        b = std::move(held);
    }
}

void CKQCosmetListView::OnEndFolderSearch()
{
    // Sorting and translating happen before the base handler, so whatever the base does next sees
    // the final order and texts.
    OrderByMethod();
    TranslateItems();
    CKQPicListView::OnEndFolderSearch();
}

bool CKQCosmetListView::OnItemSingleSelected(int index)
{
    const CosmetMethod method = MethodOf(index);
    // Files that are not methods never reach onPicked; with no onPicked set, a pick counts as
    // taken.
    if (method != CosmetMethod::None && onPicked && !onPicked(method))
        m_pickRefused = true;
    return true;
}

void CKQCosmetListView::OnItemSelStateChanged(int index, bool selected)
{
    // Cleared before the base call, so only a refusal raised during this call counts.
    m_pickRefused = false;
    CKQPicListView::OnItemSelStateChanged(index, selected);
    if (selected && m_pickRefused) {
        // The frame took nothing (it said why): the method does not stay highlighted, or the
        // first click on it once a picture is open would let it go instead of applying it.
        m_pickRefused = false;
        // If SetItemState reports the deselection back through this method, this flag keeps that
        // deselection from reaching onReleased.
        m_lettingGo = true;
        SetItemState(index, 0, KQLS_SELECTED);
        m_lettingGo = false;
        if (m_hWnd)
            PostUpdateView();
        return;
    }
    // A second click on the picked method takes it back: the view returns to the pointer.
    if (!selected && !m_lettingGo && onReleased)
        onReleased(MethodOf(index));
}
