/*
 * Keeps the address bar and the picture list in step: a folder picked in the bar opens in the list
 * through m_pListView. The shell's top folders show the translated names the folder tree uses.
 * After a rename or a new folder, the selected item reads its children again.
 */
#include "BrowserShellBreadcrumb.h"
#include "ZVShellTree.h"
#include "ZVUILibApp.h"

CBrowserShellBreadcrumb::CBrowserShellBreadcrumb() = default;
CBrowserShellBreadcrumb::~CBrowserShellBreadcrumb() = default;

void CBrowserShellBreadcrumb::OnSelectionChanged(HBREADCRUMBITEM hSelectedItem)
{
    CString path = GetItemPath(hSelectedItem, L'\\');
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == L'\\')
        path.Delete(path.GetLength() - 1);
    if (m_pListView) {
        // A list not opened yet is left alone; one showing Computer or Network has no folder
        // either, and opens the pick.
        const CString current = m_pListView->GetCurrentFolder();
        if ((!current.IsEmpty() || m_pListView->ShowsShellItem()) && current != path)
            m_pListView->UpdateFolder(path, false);
    }
    CBCGPShellBreadcrumb::OnSelectionChanged(hSelectedItem);
}

CString CBrowserShellBreadcrumb::GetItemLabel(HBREADCRUMBITEM hItem) const
{
    if (UseOwnTopFolderNames())
        if (const wchar_t* name = TopFolderName(GetShellItem(hItem)))
            return TranslateString(name);
    return CBCGPShellBreadcrumb::GetItemLabel(hItem);
}

void CBrowserShellBreadcrumb::RenameChildItem(const CString& strOld, const CString& strNew)
{
    HBREADCRUMBITEM selected = GetSelectedItem();
    if (!selected)
        return;
    HBREADCRUMBITEM child = GetSubItemByName(selected, strOld);
    if (!child)
        return;
    SetItemText(child, strNew);
    // Resetting the parent makes the bar read its children again under the new name.
    ResetItem(selected);
}

void CBrowserShellBreadcrumb::UpdateNewFolder()
{
    if (HBREADCRUMBITEM selected = GetSelectedItem())
        ResetItem(selected);
}
