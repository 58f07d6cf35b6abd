/*
 * Keeps the list's items in a vector: each has a name, an owned picture and state bits. Every
 * accessor reads or changes the vector between Lock and Unlock, so a worker thread can append
 * items while the window reads them. The base list reaches the items by index through these
 * overrides, and out-of-range indexes give empty results.
 */
#include "KQImageListView.h"
#include <algorithm>
#include "EditorRules.h"
#include "ModeApp.h"

BEGIN_MESSAGE_MAP(CKQImageListView, CKQPicListView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CKQImageListView::CKQImageListView()
{
    m_bSingleSelect = true;
    m_bKeepSelect = true;
    m_bFolderPreview = false;
    m_bThumbnailCache = false;
    m_clrBackground = SideListBackground();
}

CKQImageListView::~CKQImageListView() = default;

COLORREF SideListBackground()
{
    // The look's face colour, which the skins set, not the system's.
    return SkinListColor(globalData.clrBarFace);
}

int CKQImageListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CKQPicListView::OnCreate(cs) == -1)
        return -1;
    IModeApp* app = GetModeApp();
    // Thumbnails grow with the interface font but never shrink below 140x90. A font 18 high gives
    // a scale of 1.5 and 210x135; a font 10 high keeps a scale of 1.
    const double scale = std::max(1.0, (app ? app->UiFontHeight() : 12) / 12.0);
    m_nThumbWidth = int(140 * scale);
    m_nThumbHeight = int(90 * scale);
    ChangeIconSize(m_nThumbWidth, m_nThumbHeight, true);
    if (app && app->SampleImage().IsValid())
        m_defaultImage.Copy(app->SampleImage());
    return 0;
}

bool CKQImageListView::GetItem(int index, KQ_PIC_LIST_ITEM* item)
{
    Lock();
    const bool inside = index >= 0 && index < int(m_items.size());
    if (inside && item) {
        const Item& it = m_items[size_t(index)];
        item->strText = it.name;
        // An item whose picture is still null shows the loading picture.
        item->pImage = it.image ? it.image.get() : GetLoadingImage();
        item->pInfo = nullptr;
        item->nState = it.state;
    }
    Unlock();
    return inside;
}

CKQPicListView::String CKQImageListView::GetItemText(int index)
{
    Lock();
    String text = index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].name : String();
    Unlock();
    return text;
}

int CKQImageListView::GetItemCount()
{
    Lock();
    const int count = int(m_items.size());
    Unlock();
    return count;
}

bool CKQImageListView::SetItemState(int index, unsigned int set, unsigned int clear)
{
    Lock();
    if (index < 0 || index >= int(m_items.size())) {
        Unlock();
        return false;
    }
    uint32_t& state = m_items[size_t(index)].state;
    const uint32_t before = state;
    // When a bit is both set and cleared, the clear wins.
    state = (state | set) & ~clear;
    // Only the selected bit is compared. Clearing KQLS_SELECTED on a selected item gives changed =
    // true and selected = false.
    const bool changed = ((before ^ state) & KQLS_SELECTED) != 0;
    const bool selected = (state & KQLS_SELECTED) != 0;
    Unlock();
    // The handler runs after Unlock, so it runs without the list's lock held.
    if (changed)
        OnItemSelStateChanged(index, selected);
    return true;
}

unsigned int CKQImageListView::GetItemState(int index)
{
    Lock();
    // An index outside the list reads as state 0.
    const unsigned int state = index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].state : 0;
    Unlock();
    return state;
}

void CKQImageListView::RemoveAllItem()
{
    Lock();
    m_items.clear();
    // The base forgets the cells (they point at the pictures just freed), the hover and the
    // scroll place, under the same lock that every use of those pictures holds.
    CKQPicListView::RemoveAllItem();
    Unlock();
}

void CKQImageListView::AppendItem(const wchar_t* name, std::unique_ptr<CKQImageFile> picture)
{
    Lock();
    // A null name becomes empty, and a new item starts with no state bits.
    m_items.push_back(Item{String(name ? name : L""), std::move(picture), 0});
    Unlock();
}
