/*
 * Builds the browser's side pane: a tab window with a batch tab and a folder tab. The folder tab,
 * CBrowserMainBar, holds a shell tree with favourites buttons and a details panel; a selection in
 * the tree opens folders in the picture list through m_pList, and favourites are added, edited and
 * removed through the tree's favourite store and an injected dialog callback. The tree adds an
 * "Online Materials" root whose content comes from an online client's update thread, and
 * OnOnlineUpdated rebuilds that root when an expand was waiting for it. CPaneView creates both
 * tabs, passes tile clicks from the tab window on to batch runs, and hides itself with a
 * timer-driven slide that narrows the docked width step by step.
 */
#include "PaneView.h"
#include <commctrl.h>
#include <vector>
#include "KQPPopupWindow.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "MainFrame.h"
#include "OpenTimes.h"
#include "PicDetailLayout.h"
#include "PictureListView.h"
#include "ZVUILibApp.h"

namespace {

// Timer id for the hiding slide; OnWndMsg picks its ticks out by this id.
const UINT_PTR kSlideTimer = 0;
// Most timer ticks a slide takes; the step width is the pane width divided by this.
const int kSlideSteps = 10;

// The tiles tell the window that holds the pages; the pane answers them.
LRESULT CALLBACK ForwardTileClick(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR pane)
{
    // pane is the CPaneView pointer given as reference data in CreatePages; every other message
    // goes on to the next window procedure.
    if (message == BCGM_ON_CLICK_WINUI_UI_TILE) {
        reinterpret_cast<CPaneView*>(pane)->OnTileClick(reinterpret_cast<const CBCGPWinUITile*>(lParam));
        return 0;
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

// ---- the tree ----

BEGIN_MESSAGE_MAP(CKQShellTree, CZVShellTree)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CKQShellTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only expanding notifications are handled here; all other messages go to the base tree.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_ITEMEXPANDINGW) {
        // A batch walks the folders shown: the tree stays as it is until the run ends.
        if (m_batchRunning && m_batchRunning()) {
            // A TRUE result for TVN_ITEMEXPANDING cancels the expand or collapse.
            if (pResult)
                *pResult = TRUE;
            return TRUE;
        }
        const auto* nm = reinterpret_cast<NMTREEVIEWW*>(lParam);
        // Collapsing the online root drops a pending wait, so a later update does not refill and
        // reopen it.
        if (nm->action & TVE_COLLAPSE) {
            if (nm->itemNew.hItem == m_hOnline)
                m_bOnlineWaits = false;
        } else if (!m_bCollapsing && !m_bQuietExpand) {
            // OnExpand fills the children itself, so the base handler is not called; a result of 0
            // lets the expand go ahead.
            OnExpand(nm->itemNew.hItem);
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CZVShellTree::OnChildNotify(message, wParam, lParam, pResult);
}

void CKQShellTree::OnExpand(HTREEITEM item)
{
    // The directory of the online materials is read first when it was never stored: the update
    // thread reads it, shows the root in the list and then has the root list the cache folders.
    if (item == m_hOnline && !GetChildItem(item) && m_pOnlineClient) {
        // Directory file expected in the online cache folder; while it is missing the online
        // content has never been stored.
        const CString directory = m_strExtraPath + L"\\PicDir.xml";
        if (::GetFileAttributesW(directory) == INVALID_FILE_ATTRIBUTES) {
            // The wait flag tells OnOnlineUpdated to rebuild this root when the update ends.
            m_bOnlineWaits = true;
            // No second update thread starts while one is running.
            if (!m_pOnlineClient->IsUpdating())
                m_pOnlineClient->StartUpdateThread();
        }
    }
    // Expanding also selects the item, and the TVN_SELCHANGED that follows opens it in the list.
    if (GetSelectedItem() != item)
        SelectItem(item);
    if (!GetChildItem(item))
        GetChildItems(item);
    // A folder without sub-folders loses its button; the online root keeps it, its folders may
    // come with the next update.
    TVITEMW tvi = {TVIF_CHILDREN, item};
    // A folder that read no children gets cChildren 0 and loses its expand button; the online root
    // always gets 1.
    tvi.cChildren = GetChildItem(item) || item == m_hOnline ? 1 : 0;
    SetItem(&tvi);
}

BOOL CKQShellTree::GetRootItems()
{
    // Cleared before the base rebuilds the roots, so no handle from the old tree is kept.
    m_hOnline = nullptr;
    m_bOnlineWaits = false;
    m_strExtraPath.Empty();
    CZVShellTree::GetRootItems();
    AddOnlineRoot();
    return TRUE;
}

void CKQShellTree::AddOnlineRoot()
{
    // Without a client, or with a null or empty cache path, no online root is added.
    if (!m_pOnlineClient || !m_pOnlineClient->m_strLocalDirRoot.GetString())
        return;
    const CString folder = m_pOnlineClient->m_strLocalDirRoot.GetString();
    if (folder.IsEmpty())
        return;
    // The cache folder is made by the first update; the root is there before it.
    ::SHCreateDirectoryExW(nullptr, folder, nullptr);
    // The icon is loaded once into the tree's images; if loading fails, the shell's icon for the
    // folder is used.
    if (m_nOnlineImage < 0) {
        if (auto* icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_ONLINE_MATERIALS),
                                                         IMAGE_ICON, 16, 16, 0))) {
            m_nOnlineImage = AddTreeIcon(icon);
            ::DestroyIcon(icon);
        }
    }
    const int image = m_nOnlineImage >= 0 ? m_nOnlineImage : TreeImage(GetFolderIcon(folder, FALSE));
    // After the desktop, so that the favourites stay together at the end.
    m_hOnline = InsertPathItem(folder, TranslateString(L"Online Materials"), image, m_hDesktop ? m_hDesktop : TVI_LAST);
    // The path is kept only when the insert succeeded; OnExpand looks for the directory file under
    // it.
    if (m_hOnline)
        m_strExtraPath = folder;
}

void CKQShellTree::OnOnlineUpdated()
{
    // Acts only when an expand of the online root was waiting for this update.
    if (!m_bOnlineWaits || !m_hOnline)
        return;
    m_bOnlineWaits = false;
    // While the flag is set, OnChildNotify does not call OnExpand for notifications raised by the
    // deletes.
    m_bCollapsing = TRUE;
    while (HTREEITEM child = GetChildItem(m_hOnline))
        DeleteItem(child);
    m_bCollapsing = FALSE;
    // The children are read again from the updated cache folder, and the button is forced on even
    // if none came.
    GetChildItems(m_hOnline);
    TVITEMW tvi = {TVIF_CHILDREN, m_hOnline};
    tvi.cChildren = 1;
    SetItem(&tvi);
    // Opened as it was, without taking the selection again.
    m_bQuietExpand = true;
    Expand(m_hOnline, TVE_EXPAND);
    m_bQuietExpand = false;
}

bool CKQShellTree::IsOnlineItem(HTREEITEM item)
{
    // False for a null root or a null item.
    return m_hOnline && item && IsSubItem(m_hOnline, item);
}

void CKQShellTree::UpdateTexts()
{
    UpdateRootTexts();
    if (m_hOnline)
        SetItemText(m_hOnline, TranslateString(L"Online Materials"));
}

void CKQShellTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter calls the hook, and the base still gets the key.
    if (nChar == VK_RETURN && m_enter)
        m_enter();
    CZVShellTree::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKQShellTree::OnMouseMove(UINT nFlags, CPoint point)
{
    // The hook runs on every mouse move, before the base handling.
    if (m_mouseOver)
        m_mouseOver();
    CZVShellTree::OnMouseMove(nFlags, point);
}

HTREEITEM CKQShellTree::FindShellItem(LPCITEMIDLIST pidl)
{
    IShellFolder* desktop = nullptr;
    // A null pidl or a failure to get the desktop folder gives null.
    if (!pidl || FAILED(::SHGetDesktopFolder(&desktop)) || !desktop)
        return nullptr;
    // Only the items read so far: the roots and what was opened below them.
    HTREEITEM found = nullptr;
    // Depth-first walk with an explicit stack over the items the tree already holds; unread
    // folders are not read.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        pending.push_back(item);
    while (!found && !pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        const auto* data = reinterpret_cast<ZVTreeItemData*>(GetItemData(item));
        // Items without data or without a full pidl count as no match.
        const HRESULT order = data && data->pidlFQ ? desktop->CompareIDs(0, data->pidlFQ, pidl) : E_FAIL;
        // CompareIDs puts the signed order in the low word of its result; only 0 means the same
        // item.
        if (SUCCEEDED(order) && short(HRESULT_CODE(order)) == 0) {
            found = item;
            break;
        }
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
    }
    // The desktop folder is released whether the loop found an item or not.
    desktop->Release();
    return found;
}

// ---- the Folder page ----

CBrowserMainBar::CBrowserMainBar(const wchar_t* favoriteRoot) : m_tree(favoriteRoot)
{
    // Lets the anchors added in OnInitDialog move and size the controls when the bar is resized.
    EnableLayout(TRUE);
    // Default message box owned by this bar; the favourite commands show their notes only through
    // this member.
    m_messageBox = [this](const wchar_t* text, const wchar_t* caption, UINT type) {
        return BCGPMessageBox(m_hWnd, text, caption, type);
    };
}

BOOL CBrowserMainBar::OnInitDialog()
{
    CBCGPDialogBar::OnInitDialog();
    CRect place;
    // The template holds a placeholder where the tree goes; its rectangle is taken and the
    // placeholder destroyed so the tree can reuse the id, and without it the rectangle stays
    // empty.
    if (CWnd* holder = GetDlgItem(IDC_MAINBAR_TREE)) {
        holder->GetWindowRect(&place);
        ScreenToClient(&place);
        holder->DestroyWindow();
    }
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, place, this,
                  IDC_MAINBAR_TREE);
    // Filled once the frame is shown and its list has read the folder (CMainFrame::BindPane).
    m_tree.InitStyle(true);
    m_details.SubclassDlgItem(IDC_MAINBAR_DETAILS, this);
    m_details.Init(IDB_DETAIL_PLACEHOLDER);
    const struct {
        CKQFlatButton& button;
        UINT id, picture;
    } buttons[] = {{m_btnAdd, IDC_MAINBAR_ADD, IDB_FAVORITE_ADD},
                   {m_btnEdit, IDC_MAINBAR_EDIT, IDB_FAVORITE_EDIT},
                   {m_btnDelete, IDC_MAINBAR_DELETE, IDB_FAVORITE_DELETE}};
    for (const auto& b : buttons) {
        // Each button becomes flat with a bitmap and no caption; UpdateTexts gives it a tooltip
        // instead.
        b.button.SubclassDlgItem(b.id, this);
        b.button.m_nFlatStyle = CBCGPButton::BUTTONSTYLE_FLAT;
        b.button.SetImage(b.picture);
        b.button.SetWindowText(L"");
    }
    if (CBCGPStaticLayout* layout = GetLayout()) {
        // The tree grows both ways, the favourite row moves down, edit and delete also move right,
        // and the name and details widen.
        layout->AddAnchor(m_tree.GetSafeHwnd(), CBCGPStaticLayout::e_MoveTypeNone, CBCGPStaticLayout::e_SizeTypeBoth);
        layout->AddAnchor(IDC_MAINBAR_ADD, CBCGPStaticLayout::e_MoveTypeVert, CBCGPStaticLayout::e_SizeTypeNone);
        layout->AddAnchor(IDC_MAINBAR_EDIT, CBCGPStaticLayout::e_MoveTypeBoth, CBCGPStaticLayout::e_SizeTypeNone);
        layout->AddAnchor(IDC_MAINBAR_DELETE, CBCGPStaticLayout::e_MoveTypeBoth, CBCGPStaticLayout::e_SizeTypeNone);
        layout->AddAnchor(IDC_MAINBAR_NAME, CBCGPStaticLayout::e_MoveTypeVert, CBCGPStaticLayout::e_SizeTypeHorz);
        layout->AddAnchor(IDC_MAINBAR_DETAILS, CBCGPStaticLayout::e_MoveTypeVert, CBCGPStaticLayout::e_SizeTypeHorz);
    }
    // Name, edit and delete stay hidden until a favourite is selected.
    ShowFavoriteControls(nullptr);
    UpdateTexts();
    return TRUE;
}

void CBrowserMainBar::UpdateTexts()
{
    m_btnAdd.SetTooltip(TranslateString(L"Add Favorite"));
    m_btnEdit.SetTooltip(TranslateString(L"Edit"));
    m_btnDelete.SetTooltip(TranslateString(L"Delete"));
    m_tree.UpdateTexts();
}

ST_FavFolder* CBrowserMainBar::SelectedFavorite()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    // Null when nothing is selected or the selection is not a favourite.
    return item ? m_tree.GetFavorites().GetFavFolder(item) : nullptr;
}

void CBrowserMainBar::ShowFavoriteControls(HTREEITEM item)
{
    ST_FavFolder* favorite = item ? m_tree.GetFavorites().GetFavFolder(item) : nullptr;
    if (favorite) {
        CString label = m_tree.GetItemText(item);
        // E.g. a favourite "Photos" whose folder is gone shows as "Photos (Unavailable)", with the
        // word translated.
        if (m_tree.IsUnavailableFavorite(item))
            label += CString(L" (") + TranslateString(L"Unavailable") + L")";
        SetDlgItemText(IDC_MAINBAR_NAME, label);
    }
    const int show = favorite ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_MAINBAR_NAME)->ShowWindow(show);
    m_btnEdit.ShowWindow(show);
    m_btnDelete.ShowWindow(show);
}

void CBrowserMainBar::OnSelChanged(HTREEITEM item)
{
    // Without a selection, or before the frame exists, only the favourite controls change and the
    // list is left alone.
    if (!item || !m_bFrameCreated) {
        ShowFavoriteControls(item);
        return;
    }
    ShowFavoriteControls(item);
    // While the list itself fills the tree, selection changes must not reopen a folder.
    if (!m_pList || m_bListFillsTree)
        return;
    if (m_tree.IsUnavailableFavorite(item)) {
        ShowUnavailableFavorite(item);
        return;
    }
    CString path;
    if (m_tree.GetItemPath(path, item) && !path.IsEmpty()) {
        // While the client reads the online directory, its end shows the folder (OnOnlineUpdated).
        if (m_tree.IsOnlineItem(item) && m_tree.m_pOnlineClient && m_tree.m_pOnlineClient->IsUpdating())
            return;
        // The same folder, compared ignoring case, is not opened again; MarkTreeSetsFolder comes
        // right before each open so the list knows the tree asked for it.
        if (path.CompareNoCase(m_pList->GetCurrentFolder()) != 0) {
            m_pList->MarkTreeSetsFolder();
            m_pList->OpenFolder(path);
        }
    } else {
        // Computer, Network: the shell's children of the item; the tree keeps the item selected.
        m_pList->MarkTreeSetsFolder();
        m_pList->ShowShellItem(m_tree, item);
    }
}

// A favourite listed without its folder opens the folder once it is there again (the drive
// plugged back in); until then the note says the folder is missing, and the list stays.
void CBrowserMainBar::ShowUnavailableFavorite(HTREEITEM item)
{
    const ST_FavFolder* favorite = m_tree.GetFavorites().GetFavFolder(item);
    if (!favorite)
        return;
    const CString path = favorite->path.GetString();
    // A folder that is back opens like any other favourite; a missing path or a file gives the
    // note.
    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (path.CompareNoCase(m_pList->GetCurrentFolder()) != 0) {
            m_pList->MarkTreeSetsFolder();
            m_pList->OpenFolder(path);
        }
        return;
    }
    CRect rect;
    CPoint place;
    // The note sits under the item's text when the item is visible; otherwise a null place is
    // passed.
    const bool placed = m_tree.GetItemRect(item, &rect, TRUE) != FALSE;
    if (placed) {
        m_tree.ClientToScreen(&rect);
        place = CPoint(rect.left, rect.bottom);
    }
    m_pList->SayFolderMissing(path, placed ? &place : nullptr);
}

void CBrowserMainBar::OnOnlineUpdated()
{
    m_tree.OnOnlineUpdated();
    HTREEITEM item = m_tree.GetSelectedItem();
    CString path;
    // Acts only when the selection lies in the online part of the tree and has a path.
    if (!m_pList || !m_bFrameCreated || !m_tree.IsOnlineItem(item) || !m_tree.GetItemPath(path, item))
        return;
    // The update showed the root already, unless it failed or another folder was chosen meanwhile.
    if (path.CompareNoCase(m_pList->GetCurrentFolder()) != 0) {
        m_pList->MarkTreeSetsFolder();
        m_pList->OpenFolder(path);
    }
}

void CBrowserMainBar::OnAddFavorite()
{
    m_tree.EnsureFilled();
    // Folders selected in the list become favourites at once.
    int added = 0;
    if (m_pList && !m_pList->IsOnline()) {
        // Walks the selection from -1; each selected folder becomes a favourite named after its
        // last path part, e.g. "C:\Pics\Trip" gets "Trip", and each one is deselected whether or
        // not Add took it.
        for (int i = m_pList->GetNextSelectItem(-1); i >= 0; i = m_pList->GetNextSelectItem(i)) {
            if (!(m_pList->GetItemState(i) & KQLS_FOLDER))
                continue;
            const CString path = m_pList->GetItemFullFileName(i).GetString();
            // Without a backslash ReverseFind gives -1, and Mid(0) keeps the whole path as the
            // name.
            const int slash = path.ReverseFind(L'\\');
            if (ST_FavFolder* favorite = m_tree.GetFavorites().Add(path, path.Mid(slash + 1), 0)) {
                m_tree.AddFavoriteItemToTree(favorite, FALSE);
                ++added;
            }
            m_pList->SetItemState(i, 0, KQLS_SELECTED);
        }
        if (added) {
            // When at least one folder was added the list is posted 0x700 and the dialog is
            // skipped; when none was, the dialog opens.
            m_pList->PostMessage(0x700);
            return;
        }
    }
    std::wstring folder, name;
    int icon = 0;
    CFavoriteFolder& favorites = m_tree.GetFavorites();
    // A folder that is a favourite already keeps the dialog open with a note, the name typed kept.
    const auto isFavorite = [&favorites](const std::wstring& typed) { return favorites.Find(typed.c_str()) != nullptr; };
    // The callback fills folder, name and icon and returns false on cancel; with no callback set
    // nothing happens.
    if (!m_favoriteDialog || !m_favoriteDialog(folder, name, icon, isFavorite))
        return;
    ST_FavFolder* favorite = favorites.Add(folder.c_str(), name.c_str(), icon);
    // Add returning null is reported as a folder that is already a favourite.
    if (!favorite) {
        m_messageBox(TranslateString(L"This folder is a favorite already"), TranslateString(L"Favorite"), MB_OK | MB_ICONWARNING);
        return;
    }
    m_tree.AddFavoriteItemToTree(favorite, FALSE);
    // The new favourite is selected when the tree gave it an item.
    if (favorite->item)
        m_tree.SelectItem(static_cast<HTREEITEM>(favorite->item));
}

void CBrowserMainBar::OnEditFavorite()
{
    ST_FavFolder* favorite = SelectedFavorite();
    if (!favorite || !m_favoriteDialog)
        return;
    std::wstring folder = favorite->path.GetString(), name = favorite->name.GetString();
    int icon = favorite->icon;
    CFavoriteFolder& favorites = m_tree.GetFavorites();
    // Another favourite's folder keeps the dialog open with the note; its own folder is taken.
    const auto isFavorite = [&favorites, favorite](const std::wstring& typed) {
        const ST_FavFolder* found = favorites.Find(typed.c_str());
        return found && found != favorite;
    };
    if (!m_favoriteDialog(folder, name, icon, isFavorite))
        return;
    // The old handle is kept; Replace identifies the favourite by it and returns the updated
    // entry.
    HTREEITEM item = static_cast<HTREEITEM>(favorite->item);
    // An edit never costs a favourite: one onto another favourite's folder is refused.
    ST_FavFolder* edited = m_tree.GetFavorites().Replace(item, folder.c_str(), name.c_str(), icon);
    if (!edited) {
        m_messageBox(TranslateString(L"This folder is a favorite already"), TranslateString(L"Favorite"), MB_OK | MB_ICONWARNING);
        return;
    }
    // Cleared before the old node goes, so AddFavoriteItemToTree makes a new node for the edited
    // entry.
    edited->item = nullptr;
    m_tree.DeleteItem(item);
    m_tree.AddFavoriteItemToTree(edited, FALSE);
}

void CBrowserMainBar::OnDeleteFavorite()
{
    ST_FavFolder* favorite = SelectedFavorite();
    if (!favorite)
        return;
    HTREEITEM item = static_cast<HTREEITEM>(favorite->item);
    CString text;
    text.Format(L"\"%s\"\r\n%s ?", m_tree.GetItemText(item).GetString(), TranslateString(L"Do you want to remove it from favorites"));
    // Only a Yes answer removes the favourite.
    if (m_messageBox(text, TranslateString(L"This operation willn't delete your files"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Only the favourite goes; its folder and files stay.
    if (m_tree.GetFavorites().Remove(item))
        m_tree.DeleteItem(item);
}

BOOL CBrowserMainBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A call with pHandlerInfo only looks for a handler and goes to the base; real commands for
    // the three buttons are run here.
    if (nCode == CN_COMMAND && !pHandlerInfo) {
        switch (nID) {
        case IDC_MAINBAR_ADD: OnAddFavorite(); return TRUE;
        case IDC_MAINBAR_EDIT: OnEditFavorite(); return TRUE;
        case IDC_MAINBAR_DELETE: OnDeleteFavorite(); return TRUE;
        }
    }
    return CBCGPDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CBrowserMainBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        const auto* nm = reinterpret_cast<NMTREEVIEWW*>(lParam);
        if (nm->hdr.idFrom == IDC_MAINBAR_TREE) {
            // While a batch runs or the list fills the tree, a TRUE result refuses the selection
            // change.
            if (nm->hdr.code == TVN_SELCHANGINGW && m_pList && (m_pList->IsBatchRunning() || m_bListFillsTree)) {
                *pResult = TRUE;
                return TRUE;
            }
            // The selection change is handled here and then still passed on to the base.
            if (nm->hdr.code == TVN_SELCHANGEDW)
                OnSelChanged(nm->itemNew.hItem);
        }
    }
    // Context menus are swallowed on this bar.
    if (message == WM_CONTEXTMENU)
        return TRUE;
    const BOOL handled = CBCGPDialogBar::OnWndMsg(message, wParam, lParam, pResult);
    // Runs after the base, so the layout's anchors have already placed the controls.
    if (message == WM_SIZE)
        GiveTheTreeRoom();
    return handled;
}

// After the layout's anchors: on a short page the details give way, and the favourite row and
// the tree's bottom move down with them.
void CBrowserMainBar::GiveTheTreeRoom()
{
    CWnd* details = GetDlgItem(IDC_MAINBAR_DETAILS);
    if (!details || !m_tree.m_hWnd)
        return;
    CRect client, panel;
    GetClientRect(&client);
    details->GetWindowRect(&panel);
    ScreenToClient(&panel);
    // DetailsPanelShrink gives the amount; zero or less leaves the layout as the anchors set it.
    const int shrink = DetailsPanelShrink(client.Height(), panel.Height());
    if (shrink <= 0)
        return;
    // Moves a control's top down by top and its bottom by bottom; with shrink 40 the details lose
    // 40 from the top, the favourite row moves down 40 and the tree grows 40.
    const auto move = [this](HWND control, int top, int bottom) {
        CRect r;
        ::GetWindowRect(control, &r);
        ScreenToClient(&r);
        ::SetWindowPos(control, nullptr, r.left, r.top + top, r.Width(), r.Height() - top + bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    move(details->m_hWnd, shrink, 0);
    for (UINT id : {IDC_MAINBAR_ADD, IDC_MAINBAR_NAME, IDC_MAINBAR_EDIT, IDC_MAINBAR_DELETE})
        if (CWnd* control = GetDlgItem(id))
            move(control->m_hWnd, shrink, shrink);
    move(m_tree.m_hWnd, 0, shrink);
}

// ---- the pane ----

CPaneView::CPaneView(const wchar_t* favoriteRoot) : m_mainBar(favoriteRoot)
{
    // Default note: the text in a popup near the mouse cursor, with the application icon when
    // there is an application.
    m_note = [](const wchar_t* text) {
        CLumivoShowsApp* app = GetLumivoShowsApp();
        CPoint at;
        ::GetCursorPos(&at);
        PopupNotifyWnd(text, 2, app ? app->m_hAppIcon : nullptr, &at);
    };
}

CPaneView::~CPaneView() = default;

BOOL CPaneView::CreatePages(bool batchTab)
{
    CBCGPOutlookWnd* tabs = GetUnderlinedWindow();
    // Magenta is the transparent colour; image 0 is the batch tab's and image 1 the folder tab's.
    tabs->SetImageList(IDB_PANE_TABS, 32, RGB(255, 0, 255));
    {
        // Each scope records the time spent under its name.
        open_times::Scope timed("pane-folder");   // the shell tree and the details
        if (!m_mainBar.Create(tabs, IDD_BROWSER_MAINBAR, WS_CHILD | WS_VISIBLE, ID_PANE_FOLDER))
            return FALSE;
    }
    {
        open_times::Scope timed("pane-batch");
        if (!m_batchBar.Create(CRect(0, 0, 100, 100), tabs, ID_PANE_BATCH, WS_CHILD | WS_VISIBLE))
            return FALSE;
    }
    // The batch tab is index 0 and the folder tab index 1; UpdateTexts and SetActiveTab rely on
    // that order.
    tabs->AddTab(&m_batchBar, L"", 0, FALSE);
    tabs->AddTab(&m_mainBar, L"", 1, FALSE);
    UpdateTexts();
    tabs->SetActiveTab(batchTab ? 0 : 1);
    ::SetWindowSubclass(tabs->GetSafeHwnd(), ForwardTileClick, 1, reinterpret_cast<DWORD_PTR>(this));
    return TRUE;
}

void CPaneView::UpdateTexts()
{
    m_batchBar.UpdateTileText();
    if (m_mainBar.GetSafeHwnd())
        m_mainBar.UpdateTexts();
    if (CBCGPOutlookWnd* tabs = GetUnderlinedWindow(); tabs && tabs->GetSafeHwnd()) {
        tabs->SetTabLabel(0, TranslateString(L"Batch"));
        tabs->SetTabLabel(1, TranslateString(L"Folder"));
    }
}

void CPaneView::OnTileClick(const CBCGPWinUITile* tile)
{
    BatchOperation operation;
    // Tiles that map to no batch operation are ignored.
    if (!tile || !m_batchBar.OperationOf(tile, operation))
        return;
    // Batch operations refuse online lists with a note.
    if (m_pList && m_pList->IsOnline()) {
        m_note(TranslateString(L"Only support local files"));
        return;
    }
    // When the list reports operations disabled, nothing runs.
    if (m_pList && m_pList->IsOperateDisabled(1))
        return;
    if (CLumivoShowsApp* app = GetLumivoShowsApp())
        app->RunBatch(operation, true);
}

void CPaneView::ShowPane(bool show)
{
    CFrameWnd* frame = GetParentFrame();
    if (show) {
        // Showing stops any slide in progress and restores the width stored when it started.
        KillTimer(kSlideTimer);
        m_nSlideSteps = 0;
        SetDockedSize(CSize(m_nWidth, GetDockedSize().cy));
        ShowControlBar(TRUE, FALSE, FALSE);
        if (frame)
            frame->RecalcLayout();
        return;
    }
    // A pane that is already hidden does not slide.
    if (!(GetStyle() & WS_VISIBLE))
        return;
    CRect r;
    GetWindowRect(&r);
    m_nWidth = r.Width();
    // The step is a tenth of the width and at least 1; e.g. width 250 gives 25 pixels a tick,
    // width 5 gives 1.
    m_nSlideStep = m_nWidth / kSlideSteps > 0 ? m_nWidth / kSlideSteps : 1;
    m_nSlideSteps = kSlideSteps;
    // One tick every 15 ms.
    SetTimer(kSlideTimer, 15, nullptr);
}

void CPaneView::SlideStep()
{
    CRect r;
    GetWindowRect(&r);
    --m_nSlideSteps;
    const int width = r.Width() - m_nSlideStep;
    // With width 250 and step 25 the ticks set 225, 200 and so on down to 25, and the tenth tick
    // ends the slide.
    if (m_nSlideSteps <= 0 || width < m_nSlideStep) {
        EndSlide();
        return;
    }
    SetDockedSize(CSize(width, GetDockedSize().cy));
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
}

void CPaneView::EndSlide()
{
    KillTimer(kSlideTimer);
    m_nSlideSteps = 0;
    // The pane hides first, and then its docked width is reset.
    ShowControlBar(FALSE, FALSE, FALSE);
    // Shown again, the pane has its width back.
    SetDockedSize(CSize(m_nWidth, GetDockedSize().cy));
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
}

BOOL CPaneView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Slide ticks are handled here and not passed on.
    if (message == WM_TIMER && wParam == kSlideTimer) {
        SlideStep();
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_CONTEXTMENU)
        return TRUE;
    // The timer is killed on destroy, so no tick comes after the window is gone.
    if (message == WM_DESTROY)
        KillTimer(kSlideTimer);
    return CBCGPOutlookBar::OnWndMsg(message, wParam, lParam, pResult);
}
