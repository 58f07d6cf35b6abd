/*
 * Shows a category drop-down over a material list and keeps the list on the chosen category's
 * folder. OnCreate fills the box, selects the default category and loads its folder. Selection
 * changes reload the list through OnCategoryChange. Layout, which runs on creation and on every
 * resize, puts the box at the top and gives the list the rest of the height. UpdateTexts refills
 * the box in the current language.
 */
#include "MaterialView.h"
#include <algorithm>
#include "EditorRules.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CMaterialView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_CBN_SELCHANGE(1, OnCategoryChange)
END_MESSAGE_MAP()

int CMaterialView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Control id 1 is the id the message map routes CBN_SELCHANGE from.
    if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | CBS_DROPDOWNLIST | WS_VSCROLL,
                      CRect(0, 0, 0, 0), this, 1))
        return -1;
    for (int i = 0; i < kMaterialCategoryCount; ++i)
        combo.AddString(TranslateString(MaterialCategoryAt(i)->name));
    combo.SetCurSel(kDefaultMaterialCategory);
    // The list must exist before Layout runs, because Layout returns early while either child
    // lacks a window.
    if (!list.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 2))
        return -1;
    SetComboFont();
    Layout();
    list.UpdateResFolder(MaterialCategoryAt(kDefaultMaterialCategory)->folder, -1);
    return 0;
}

void CMaterialView::UpdateTexts()
{
    if (!combo.m_hWnd)
        return;
    // ResetContent drops the selection, so the index is saved first. The same number of categories
    // goes back in, so the index still points at the same category.
    const int chosen = combo.GetCurSel();
    combo.ResetContent();
    for (int i = 0; i < kMaterialCategoryCount; ++i)
        combo.AddString(TranslateString(MaterialCategoryAt(i)->name));
    combo.SetCurSel(chosen);
    // The stickers' names are translated as they are drawn into the list.
    if (list.m_hWnd)
        list.DrawListView();
}

void CMaterialView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

void CMaterialView::SetComboFont()
{
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(globalData.fontRegular.GetSafeHandle()), TRUE);
    CRect rect;
    combo.GetWindowRect(&rect);
    // The box's height is measured after the font change, because the font sets the closed box's
    // height.
    comboHeight = rect.Height();
}

void CMaterialView::Layout()
{
    if (!m_hWnd || !combo.m_hWnd || !list.m_hWnd)
        return;
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd && main->IsIconic())
        return;
    CRect client;
    GetClientRect(&client);
    // A drop-down list takes the height it is given below its box: room for every category, or
    // the list would open empty.
    const int itemHeight = static_cast<int>(combo.SendMessage(CB_GETITEMHEIGHT, 0));
    // For example, an item height of 18 with 5 categories gives 92 pixels of drop-down below the
    // box.
    const int listHeight = std::max(itemHeight, 0) * kMaterialCategoryCount + 2;
    combo.SetWindowPos(nullptr, client.left, client.top, client.Width(), comboHeight + listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rect;
    combo.GetWindowRect(&rect);
    // After a drop-down list is sized, its window rectangle is only the closed box, so the box is
    // measured again here and the list starts just below it.
    comboHeight = rect.Height();
    // When the client area is shorter than the box, the list gets a height of 0 instead of a
    // negative one.
    list.SetWindowPos(nullptr, client.left, client.top + comboHeight, client.Width(),
                      std::max(0, static_cast<int>(client.Height()) - comboHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMaterialView::OnCategoryChange()
{
    // The folder is only reloaded when a category exists for the current selection.
    if (const MaterialCategory* category = MaterialCategoryAt(combo.GetCurSel()))
        list.UpdateResFolder(category->folder, -1);
}
