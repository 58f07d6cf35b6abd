/*
 * Builds a folder tree from the Windows shell: fixed roots, then the user's favourites. Children
 * are read from the shell only when a node opens, and dropped again when it closes. Each shell
 * node carries a ZVTreeItemData record that the tree owns once the node is inserted and frees in
 * OnDeleteitem. Icons come from the system image list, copied on demand into a private list that
 * starts with the library's own icons. InitStyle can defer filling until a posted message or a
 * timer calls EnsureFilled; a volume arriving or leaving rebuilds Computer.
 */
#include "ZVShellTree.h"
#include <dbt.h>
#include <uxtheme.h>
#include <cstdlib>
#include <shlwapi.h>
#include "KQPPopupWindow.h"
#include "OpenTimes.h"
#include "UIKitIds.h"
#include "ZVUILibApp.h"
#include "ZVUILibAppIds.h"

const wchar_t kZVFavoriteRegRoot[] = L"Software\\LumivoUserData\\LumivoShow\\FavoriteData\\";
// Shared by every tree; non-null only while one tree's shell menu is open.
IContextMenu2* CZVShellTree::m_pContextMenu2 = nullptr;

namespace {
// Volumes arriving and leaving.
const GUID kVolumeInterface = {0x53f5630d, 0xb6bf, 0x11d0, {0x94, 0xf2, 0x00, 0xa0, 0xc9, 0x1e, 0xfb, 0x8b}};

// Allocates a zeroed record (GPTR) that takes both item lists and holds its own reference to the
// parent folder; on allocation failure it returns null and fq and rel stay the caller's.
ZVTreeItemData* NewItemData(IShellFolder* folder, LPITEMIDLIST fq, LPITEMIDLIST rel)
{
    auto* data = static_cast<ZVTreeItemData*>(::GlobalAlloc(GPTR, sizeof(ZVTreeItemData)));
    if (!data)
        return nullptr;
    data->pParentFolder = folder;
    if (folder)
        folder->AddRef();
    data->pidlFQ = fq;
    data->pidlRel = rel;
    return data;
}

// Undoes NewItemData: both lists go back through the shell manager when there is one, else to the
// COM allocator, and the folder reference is dropped. A null record is accepted, which is what
// unavailable favourites carry.
void FreeItemData(ZVTreeItemData* data)
{
    if (!data)
        return;
    if (g_pShellManager) {
        g_pShellManager->FreeItem(data->pidlFQ);
        g_pShellManager->FreeItem(data->pidlRel);
    } else {
        ::CoTaskMemFree(data->pidlFQ);
        ::CoTaskMemFree(data->pidlRel);
    }
    if (data->pParentFolder)
        data->pParentFolder->Release();
    ::GlobalFree(data);
}

// The shell's name of an absolute list.
CString DisplayName(LPCITEMIDLIST pidl)
{
    SHFILEINFOW info = {};
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return CString();
    return info.szDisplayName;
}

// A fill left for later is done at the latest after this long.
const UINT_PTR kFillTimer = 0x5A17;
// Upper bound only: PostFill can bring the fill sooner.
const UINT kLatestFillMs = 1000;

// Posted to a tree whose fill was left for later.
UINT FillMessage()
{
    // Registered once, on first use; zero means registration failed, which PostFill and WindowProc
    // check so that message 0 is never taken for it.
    static const UINT message = ::RegisterWindowMessageW(L"ZVShellTreeFill");
    return message;
}

} // namespace

BEGIN_MESSAGE_MAP(CZVShellTree, CBCGPTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemexpanding)
    ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteitem)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChangeMessage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZVShellTree::CZVShellTree(const wchar_t* favoriteRoot)
{
    // Favourites are loaded from the settings under favoriteRoot before the window exists; their
    // tree items come later, in GetRootItems.
    m_favorites.SetRootRegPath(favoriteRoot);
    m_favorites.LoadSetting();
}

CZVShellTree::~CZVShellTree()
{
    if (m_hTreeImages)
        ImageList_Destroy(m_hTreeImages);
}

// Maps a system image list index to one in the tree's own list, copying the icon across on first
// use and caching the result in m_treeImageOf. A negative index, or one asked for before InitTree
// made both lists, is returned unchanged; -1 when the icon cannot be taken. Example: with 12 own
// icons at 0..11, the first call for system index 3 adds it at 12, and later calls for 3 return
// 12.
int CZVShellTree::TreeImage(int nSystemIndex)
{
    if (nSystemIndex < 0 || !m_hSysImageList || !m_hTreeImages)
        return nSystemIndex;
    const auto known = m_treeImageOf.find(nSystemIndex);
    if (known != m_treeImageOf.end())
        return known->second;
    HICON icon = ImageList_GetIcon(m_hSysImageList, nSystemIndex, ILD_NORMAL);
    if (!icon)
        return -1;
    const int image = ImageList_AddIcon(m_hTreeImages, icon);
    ::DestroyIcon(icon);
    m_treeImageOf[nSystemIndex] = image;
    return image;
}

// Must run after the window exists, since the device notification and the timer go to m_hWnd. With
// fillLater, filling waits for EnsureFilled; if the timer cannot be set, the tree fills at once.
void CZVShellTree::InitStyle(bool fillLater)
{
    RegisterDeviceNotify();
    if (!g_pShellManager)
        return;
    // The shell's answers for the roots take half a second under Wine: a window that holds the
    // tree is shown and painted, and starts its own work, first.
    if (fillLater && SetTimer(kFillTimer, kLatestFillMs, nullptr))
        m_bFillPending = true;
    else
        InitTree();
    NONCLIENTMETRICSW metrics = {sizeof(metrics)};
    LOGFONTW lf = {};
    // The indent is twice the icon-title font's height, e.g. an lfHeight of -12 gives 24 pixels.
    if (::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        SetIndent(2 * std::abs(lf.lfHeight));
    if (globalData.bIsWindowsVista()) {
        // On Vista and later the control double-buffers and takes the explorer visual style.
        SendMessage(TVM_SETEXTENDEDSTYLE, TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
        ::SetWindowTheme(m_hWnd, L"explorer", nullptr);
    }
}

// Asks, once per tree, for volume arrivals and removals to reach this window as WM_DEVICECHANGE;
// OnDestroy releases the handle.
void CZVShellTree::RegisterDeviceNotify()
{
    if (m_hDevNotify)
        return;
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kVolumeInterface;
    m_hDevNotify = ::RegisterDeviceNotificationW(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

// Gets the system small-icon list by asking for the Windows directory's icon. Only the first time,
// it builds the private 16x16 list with the library's own icons first, so m_nFirstOwnIcon is 0 and
// a favourite's icon number is its index. Shell icons are appended after them by TreeImage. Ends
// by rebuilding every item.
void CZVShellTree::InitTree()
{
    open_times::Scope timed("tree-fill");
    {
        open_times::Scope timedImages("tree-images");
        wchar_t windows[MAX_PATH] = {};
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        SHFILEINFOW info = {};
        m_hSysImageList = reinterpret_cast<HIMAGELIST>(
            ::SHGetFileInfoW(windows, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    }
    if (m_hSysImageList && !m_hTreeImages) {
        m_hTreeImages = ImageList_Create(16, 16, ILC_COLOR32, 32, 32);
        m_nFirstOwnIcon = 0;
        m_ownIcons.SetImageSize(CSize(16, 16));
        if (m_ownIcons.Load(IDB_ZV_TREE_ICONS, GetZVUILibModule()))
            for (int i = 0; i < m_ownIcons.GetCount(); ++i)
                if (HICON icon = m_ownIcons.ExtractIcon(i)) {
                    ImageList_AddIcon(m_hTreeImages, icon);
                    ::DestroyIcon(icon);
                }
        SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_hTreeImages));
    }
    Refresh();
}

// Brings a deferred fill forward to the next turn of the message loop; nothing happens when no
// fill is pending.
void CZVShellTree::PostFill()
{
    if (m_bFillPending && FillMessage())
        PostMessage(FillMessage());
}

// The flag is cleared first, so whichever of the timer tick and the posted message comes second
// does nothing. m_filled lets the owner act once the items exist.
void CZVShellTree::EnsureFilled()
{
    if (!m_bFillPending)
        return;
    m_bFillPending = false;
    KillTimer(kFillTimer);
    InitTree();
    if (m_filled)
        m_filled();
}

void CZVShellTree::Refresh()
{
    // Deleting every item first lets OnDeleteitem free each record before the roots are inserted
    // again.
    DeleteAllItems();
    GetRootItems();
    SendMessage(TVM_SETSCROLLTIME, 100);
}

// m_dwFlags are the enumeration flags EnumObjects hands to the shell. bRefresh drops every child
// read so far, so each folder is read with the new flags when it opens.
void CZVShellTree::SetFlags(DWORD dwFlags, BOOL bRefresh)
{
    m_dwFlags = dwFlags;
    if (bRefresh && m_hWnd)
        Refresh();
}

BOOL CZVShellTree::GetRootItems()
{
    // Inserted in this order; remembered as Pictures, Documents, Network, Computer.
    m_hPictures = AddRootItem(CSIDL_MYPICTURES);
    m_hDocuments = AddRootItem(CSIDL_PERSONAL);
    m_hComputer = AddRootItem(CSIDL_DRIVES);
    m_hNetwork = AddRootItem(CSIDL_NETWORK);
    // Desktop goes in last: AddDesktopItems builds the root paths from the texts of the items
    // above, and UpdateRootTexts renames them only afterwards, so the paths keep the shell's
    // names.
    m_hDesktop = AddDesktopItems();
    UpdateRootTexts();
    if (m_bShowFavorites)
        AddAllFavorite();
    return TRUE;
}

// True for any language other than English, so the top folders take translated names; false when
// no language name is set.
bool UseOwnTopFolderNames()
{
    const wchar_t* language = GetLanguageName(false);
    return language && _wcsicmp(language, L"English") != 0;
}

// Says which of the five special folders an absolute list is, as an English key for
// TranslateString; null for other lists and for null input. Each call asks the shell for every
// folder's location afresh.
const wchar_t* TopFolderName(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return nullptr;
    static const struct {
        int folder;
        const wchar_t* name;
    } kFolders[] = {{CSIDL_DESKTOP, L"Desktop"},           {CSIDL_DRIVES, L"My Computer"}, {CSIDL_NETWORK, L"Network"},
                    {CSIDL_MYPICTURES, L"My Pictures"}, {CSIDL_PERSONAL, L"My Documents"}};
    for (const auto& f : kFolders) {
        LPITEMIDLIST special = nullptr;
        if (FAILED(::SHGetSpecialFolderLocation(nullptr, f.folder, &special)) || !special)
            continue;
        const bool same = ::ILIsEqual(special, pidl) != FALSE;
        ::CoTaskMemFree(special);
        if (same)
            return f.name;
    }
    return nullptr;
}

void CZVShellTree::UpdateRootTexts()
{
    // English puts back the shell's own name and any other language puts the translated key;
    // missing roots and roots that match no special folder are skipped.
    const bool english = !UseOwnTopFolderNames();
    for (HTREEITEM item : {m_hPictures, m_hDocuments, m_hComputer, m_hNetwork, m_hDesktop}) {
        const auto* data = item ? reinterpret_cast<ZVTreeItemData*>(GetItemData(item)) : nullptr;
        const wchar_t* name = data ? TopFolderName(data->pidlFQ) : nullptr;
        if (!name)
            continue;
        SetItemText(item, english ? OnGetItemText(data->pidlFQ) : CString(TranslateString(name)));
    }
}

// On failure the record is freed here, so callers must not free it again; on success the tree owns
// it until TVN_DELETEITEM. bHasChildren shows the expand button without reading the folder.
HTREEITEM CZVShellTree::InsertShellItem(HTREEITEM hParent, ZVTreeItemData* pData, const CString& strText, int nImage, int nSelected,
                                        BOOL bHasChildren, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    tvis.item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(strText));
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelected;
    tvis.item.lParam = reinterpret_cast<LPARAM>(pData);
    tvis.item.cChildren = bHasChildren ? 1 : 0;
    HTREEITEM item = InsertItem(&tvis);
    if (!item)
        FreeItemData(pData);
    return item;
}

// For a special folder, the location relative to the desktop is also its absolute list, so a copy
// serves as pidlFQ and the original as pidlRel. Null when the shell has no such folder; every root
// shows an expand button.
HTREEITEM CZVShellTree::AddRootItem(int nFolder)
{
    open_times::Scope timed("tree-root", nFolder);
    IShellFolder* desktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&desktop)))
        return nullptr;
    LPITEMIDLIST pidl = nullptr;
    HTREEITEM item = nullptr;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, nFolder, &pidl)) && pidl) {
        LPITEMIDLIST copy = g_pShellManager ? g_pShellManager->CopyItem(pidl) : ::ILClone(pidl);
        ZVTreeItemData* data = NewItemData(desktop, copy, pidl);
        if (data) {
            const CString text = OnGetItemText(data, nullptr);
            item = InsertShellItem(TVI_ROOT, data, text, OnGetItemIcon(data, FALSE), OnGetItemIcon(data, TRUE), TRUE);
        } else {
            ::CoTaskMemFree(copy);
            ::CoTaskMemFree(pidl);
        }
    }
    // NewItemData took its own reference, so the desktop folder is released on every path.
    desktop->Release();
    return item;
}

HTREEITEM CZVShellTree::AddDesktopItems()
{
    HTREEITEM desktop = AddRootItem(CSIDL_DESKTOP);
    if (!desktop)
        return nullptr;
    const CString name = GetItemText(desktop);
    // Example: Desktop and Pictures give Desktop\Pictures; a missing root leaves just Desktop\.
    m_strPicturesPath = name + L"\\" + (m_hPictures ? GetItemText(m_hPictures) : CString());
    m_strDocumentsPath = name + L"\\" + (m_hDocuments ? GetItemText(m_hDocuments) : CString());
    m_strNetworkPath = name + L"\\" + (m_hNetwork ? GetItemText(m_hNetwork) : CString());
    m_strComputerPath = name + L"\\" + (m_hComputer ? GetItemText(m_hComputer) : CString());
    return desktop;
}

void CZVShellTree::AddAllFavorite()
{
    open_times::Scope timed("tree-favorites");
    // A favourite whose folder is not there now (a drive unplugged, a share away, the folder
    // removed) is listed as unavailable: it stays the user's until the user removes it.
    CFavoriteFolder::FolderMap& folders = m_favorites.GetFolders();
    for (CFavoriteFolder::FolderMap::Iter it = folders.Begin(); !it.IsEnd(); it.Next())
        AddFavoriteItemToTree(&it.GetValue(), FALSE);
}

// A root item with no record, so IsUnavailableFavorite can tell it apart, OnDeleteitem has nothing
// to free, and it never expands.
HTREEITEM CZVShellTree::InsertUnavailableFavorite(const ST_FavFolder& fav)
{
    CString text = fav.name.GetString();
    if (text.IsEmpty()) {
        text = fav.path.GetString();
        text.TrimRight(L'\\');
        text = text.Mid(text.ReverseFind(L'\\') + 1);
    }
    TVINSERTSTRUCTW tvis = {};
    tvis.hParent = TVI_ROOT;
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
    tvis.item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
    tvis.item.iImage = tvis.item.iSelectedImage = fav.icon + m_nFirstOwnIcon;
    tvis.item.lParam = 0; // no shell item: nothing to open or list below it
    tvis.item.cChildren = 0;
    tvis.item.state = tvis.item.stateMask = TVIS_CUT; // the icon ghosted
    return InsertItem(&tvis);
}

bool CZVShellTree::IsUnavailableFavorite(HTREEITEM item)
{
    // A shell node always has a record, so a null one that the favourites know marks the ghost
    // item.
    return item && !GetItemData(item) && m_favorites.GetFavFolder(item) != nullptr;
}

void CZVShellTree::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Per-item notifications are asked for at prepaint; only unselected unavailable favourites
    // change, so a selected one keeps the selection colours.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
               IsUnavailableFavorite(reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec)) &&
               !(draw->nmcd.uItemState & CDIS_SELECTED)) {
        // The name of an unavailable favourite in grey.
        draw->clrText = ::GetSysColor(COLOR_GRAYTEXT);
    }
}

// Parses the path against the desktop. This fails when the folder cannot be reached now, and that
// null is what makes AddFavoriteItemToTree fall back to a ghost item. The text defaults to the
// shell's name, and one image serves both states.
HTREEITEM CZVShellTree::InsertPathItem(const wchar_t* path, const CString& strText, int nImage, HTREEITEM hInsertAfter)
{
    IShellFolder* desktop = nullptr;
    if (!path || !*path || FAILED(::SHGetDesktopFolder(&desktop)))
        return nullptr;
    LPITEMIDLIST pidl = nullptr;
    const HRESULT hr = desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path), nullptr, &pidl, nullptr);
    if (FAILED(hr) || !pidl) {
        desktop->Release();
        return nullptr;
    }
    LPITEMIDLIST copy = g_pShellManager ? g_pShellManager->CopyItem(pidl) : ::ILClone(pidl);
    ZVTreeItemData* data = NewItemData(desktop, copy, pidl);
    desktop->Release();
    if (!data) {
        ::CoTaskMemFree(copy);
        ::CoTaskMemFree(pidl);
        return nullptr;
    }
    const CString text = strText.IsEmpty() ? OnGetItemText(copy) : strText;
    return InsertShellItem(TVI_ROOT, data, text, nImage, nImage, TRUE, hInsertAfter);
}

// Appends after the own and shell icons and returns the new index; -1 before InitTree or for a
// null icon. The caller keeps the icon.
int CZVShellTree::AddTreeIcon(HICON icon)
{
    if (!icon || !m_hTreeImages)
        return -1;
    return ImageList_AddIcon(m_hTreeImages, icon);
}

// Stores the new item in pFav->item, which GetFavFolder looks up. With bNotify, the item is
// scrolled into view and a note pops up a quarter of a row below it, e.g. 5 pixels under a
// 20-pixel row.
BOOL CZVShellTree::AddFavoriteItemToTree(ST_FavFolder* pFav, BOOL bNotify)
{
    if (!pFav)
        return FALSE;
    const CString name = pFav->name.GetLength() > 0 ? CString(pFav->name.GetString()) : CString();
    HTREEITEM item = InsertPathItem(pFav->path.GetString(), name, pFav->icon + m_nFirstOwnIcon, TVI_LAST);
    if (!item)
        item = InsertUnavailableFavorite(*pFav);
    if (!item)
        return FALSE;
    const CString text = GetItemText(item);
    pFav->item = item;
    if (bNotify) {
        EnsureVisible(item);
        CRect rect;
        if (GetItemRect(item, &rect, TRUE)) {
            ClientToScreen(&rect);
            CPoint place(rect.left, rect.bottom + rect.Height() / 4);
            CString note = TranslateString(L"Add Favorite");
            note += L"\n\"" + text + L"\"";
            PopupNotifyWnd(note, 2, ::LoadIconW(GetZVUILibModule(), MAKEINTRESOURCEW(IDI_ZVUILIB_SMALL)), &place);
        }
    }
    return TRUE;
}

void CZVShellTree::OnItemexpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    *pResult = 0;
    // Deleting children and the Expand calls in OnDeviceChangeMessage send this notification
    // again; the flag keeps those sends from acting.
    if (m_bCollapsing)
        return;
    HTREEITEM item = nm->itemNew.hItem;
    if (nm->action & TVE_COLLAPSE) {
        // A selection inside the closing branch moves to the branch itself, since its children are
        // about to be deleted.
        if (IsSubItem(item, GetSelectedItem()) && GetSelectedItem() != item)
            SelectItem(item);
        // Collapse-reset: the children go, to be read from the disk again when it opens.
        m_bCollapsing = TRUE;
        while (HTREEITEM child = GetChildItem(item))
            DeleteItem(child);
        m_bCollapsing = FALSE;
        TVITEMW tvi = {TVIF_CHILDREN | TVIF_STATE, item};
        tvi.cChildren = 1;   // announced, so that it can open again
        tvi.state = 0;
        // Clearing TVIS_EXPANDEDONCE makes the control send TVN_ITEMEXPANDING on the next open,
        // which reads the folder again.
        tvi.stateMask = TVIS_EXPANDEDONCE | TVIS_EXPANDED;
        SetItem(&tvi);
        return;
    }
    // Reads only a node that has no children yet, so a filled node is not doubled.
    if (!GetChildItem(item))
        GetChildItems(item);
}

// Binds the node's folder through its parent, lists its children, and sorts them in the shell's
// order. Redraw is off and the wait cursor is on while it reads; both are restored on every exit
// after that point. Returns FALSE for a ghost favourite or a failed bind.
BOOL CZVShellTree::GetChildItems(HTREEITEM hItem)
{
    auto* data = reinterpret_cast<ZVTreeItemData*>(GetItemData(hItem));
    if (!data || !data->pidlRel)
        return FALSE;
    const HCURSOR cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    SetRedraw(FALSE);
    IShellFolder* folder = nullptr;
    HRESULT hr;
    // An empty absolute list (the Desktop's) has nothing to bind, so the desktop folder itself is
    // used. Without the shell manager the count taken is 1, so the bind through the parent is
    // always tried.
    if (!data->pParentFolder || (g_pShellManager ? g_pShellManager->GetItemCount(data->pidlFQ) : 1) == 0) {
        hr = ::SHGetDesktopFolder(&folder);   // the Desktop itself
    } else {
        hr = data->pParentFolder->BindToObject(data->pidlRel, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    }
    if (FAILED(hr) || !folder) {
        SetRedraw(TRUE);
        ::SetCursor(cursor);
        return FALSE;
    }
    EnumObjects(hItem, folder, data->pidlFQ);
    folder->Release();
    TVSORTCB sort = {hItem, CompareProc, 0};
    SortChildrenCB(&sort);
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    ::SetCursor(cursor);
    return TRUE;
}

// Each child the filter lets through gets a record holding pFolder (with its own reference), the
// combined absolute list and the shell's relative one. Returns the enumerator's failure, else S_OK
// even when no child was added.
HRESULT CZVShellTree::EnumObjects(HTREEITEM hParent, IShellFolder* pFolder, LPITEMIDLIST pidlParent)
{
    IEnumIDList* items = nullptr;
    HRESULT hr = pFolder->EnumObjects(m_hWnd, m_dwFlags, &items);
    if (FAILED(hr) || !items)
        return hr;
    LPITEMIDLIST rel = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &rel, &fetched) == S_OK && rel) {
        if (IsControlPanel(pFolder, rel)) {
            ::CoTaskMemFree(rel);
            continue;
        }
        // In and out: the bits asked for are replaced by the shell's answer. SFGAO_HASSUBFOLDER
        // decides the expand button and SFGAO_SHARE the overlay.
        ULONG attributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_DISPLAYATTRMASK | SFGAO_CANRENAME | SFGAO_SHARE;
        LPCITEMIDLIST one = rel;
        pFolder->GetAttributesOf(1, &one, &attributes);
        LPITEMIDLIST fq = g_pShellManager ? g_pShellManager->ConcatenateItem(pidlParent, rel) : ::ILCombine(pidlParent, rel);
        ZVTreeItemData* data = NewItemData(pFolder, fq, rel);
        if (!data) {
            ::CoTaskMemFree(fq);
            ::CoTaskMemFree(rel);
            continue;
        }
        const CString text = OnGetItemText(data, hParent);
        HTREEITEM item = InsertShellItem(hParent, data, text, OnGetItemIcon(data, FALSE), OnGetItemIcon(data, TRUE),
                                         (attributes & SFGAO_HASSUBFOLDER) != 0);
        // Overlay image 1 marks a shared folder.
        if (item && (attributes & SFGAO_SHARE))
            SetItemState(item, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
    }
    items->Release();
    return S_OK;
}

// A listed name found anywhere in the parsing name, in any case, hides the item; a name the shell
// cannot give counts as not hidden.
BOOL CZVShellTree::IsControlPanel(IShellFolder* pFolder, LPCITEMIDLIST pidl)
{
    // By the parsing name: the Control Panel (classic and category views) and the Recycle Bin.
    static const wchar_t* const kHidden[] = {
        L"::{21EC2020-3AEA-1069-A2DD-08002B30309D}",   // Control Panel
        L"::{26EE0668-A00A-44D7-9371-BEB064C98683}",   // Control Panel, category view
        L"::{645FF040-5081-101B-9F08-00AA002F954E}",   // Recycle Bin
    };
    STRRET str = {};
    if (FAILED(pFolder->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &str)))
        return FALSE;
    wchar_t name[MAX_PATH] = {};
    if (FAILED(::StrRetToBufW(&str, pidl, name, MAX_PATH)))
        return FALSE;
    for (const wchar_t* hidden : kHidden)
        if (::StrStrIW(name, hidden))
            return TRUE;
    return FALSE;
}

// Sorts siblings in the shell's own order through the first record's parent folder, which siblings
// share. CompareIDs puts the sign in the low 16 bits, so the short cast turns 0xFFFF into -1. A
// failure or a missing record counts as equal.
int CALLBACK CZVShellTree::CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    auto* a = reinterpret_cast<ZVTreeItemData*>(lParam1);
    auto* b = reinterpret_cast<ZVTreeItemData*>(lParam2);
    if (!a || !b || !a->pParentFolder)
        return 0;
    const HRESULT hr = a->pParentFolder->CompareIDs(0, a->pidlRel, b->pidlRel);
    if (FAILED(hr))
        return 0;
    return static_cast<short>(HRESULT_CODE(hr));
}

CString CZVShellTree::OnGetItemText(LPCITEMIDLIST pidl)
{
    const CString name = DisplayName(pidl);
    return name.IsEmpty() ? CString(L"???") : name;
}

// With a parent given, the name is translated when that parent lies at or under an item in
// m_lstTranslateItems; roots, which pass no parent, keep the shell's name.
CString CZVShellTree::OnGetItemText(ZVTreeItemData* pItem, HTREEITEM hItem)
{
    CString text = OnGetItemText(pItem->pidlFQ);
    if (!hItem)
        return text;
    for (int i = 0; i < m_lstTranslateItems.GetCount(); ++i)
        if (IsSubItem(m_lstTranslateItems.GetAt(i).Get(), hItem))
            return TranslateString(text);
    return text;
}

int CZVShellTree::OnGetItemIcon(ZVTreeItemData* pItem, BOOL bSelected)
{
    // The shortcut overlay is not asked of the shell: some shells answer the overlay's own
    // index for it. Folders here are seldom shortcuts.
    SHFILEINFOW info = {};
    const UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (bSelected ? SHGFI_OPENICON : 0);
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pItem->pidlFQ), 0, &info, sizeof(info), flags))
        return -1;
    // A failed lookup gives -1; otherwise the index goes through TreeImage into the private list.
    return TreeImage(info.iIcon);
}

// Returns the raw system image list index, not one in the tree's list; -1 on failure.
int CZVShellTree::GetFolderIcon(LPCTSTR lpszPath, BOOL bOpen)
{
    SHFILEINFOW info = {};
    if (!::SHGetFileInfoW(lpszPath, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (bOpen ? SHGFI_OPENICON : 0)))
        return -1;
    return info.iIcon;
}

// 0 when the special folder is unknown and -1 when its icon is; like the path form, the result
// indexes the system list.
int CZVShellTree::GetFolderIcon(int nFolder, BOOL bOpen)
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, nFolder, &pidl)) || !pidl)
        return 0;
    SHFILEINFOW info = {};
    const UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (bOpen ? SHGFI_OPENICON : 0);
    const int icon = ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info), flags) ? info.iIcon : -1;
    ::CoTaskMemFree(pidl);
    return icon;
}

// Empty and FALSE for a ghost favourite or a virtual folder such as Computer, which has no
// file-system path; a null hItem means the selection.
BOOL CZVShellTree::GetItemPath(CString& strPath, HTREEITEM hItem)
{
    strPath.Empty();
    if (!hItem)
        hItem = GetSelectedItem();
    if (!hItem)
        return FALSE;
    auto* data = reinterpret_cast<ZVTreeItemData*>(GetItemData(hItem));
    if (!data || !data->pidlFQ || !data->pidlRel)
        return FALSE;
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(data->pidlFQ, path))
        return FALSE;
    strPath = path;
    return TRUE;
}

BOOL CZVShellTree::IsSubItem(HTREEITEM hAncestor, HTREEITEM hItem)
{
    // An item counts as under itself; the walk ends at a root, where the parent is null.
    for (; hItem; hItem = GetParentItem(hItem))
        if (hItem == hAncestor)
            return TRUE;
    return FALSE;
}

HTREEITEM CZVShellTree::GetChildItemByName(HTREEITEM hParent, const CString& strName)
{
    for (HTREEITEM child = GetChildItem(hParent); child; child = GetNextSiblingItem(child))
        if (GetItemText(child) == strName)
            return child;
    return nullptr;
}

void CZVShellTree::OnDeleteitem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    // The control sends this for every item it deletes, DeleteAllItems included, so every record
    // is freed here; ghost favourites carry 0.
    FreeItemData(reinterpret_cast<ZVTreeItemData*>(nm->itemOld.lParam));
    *pResult = 0;
}

void CZVShellTree::OnDestroy()
{
    KillTimer(kFillTimer);
    m_bFillPending = false;
    // While the parent still hears the deletions, so that every record is freed.
    DeleteAllItems();
    if (m_hDevNotify) {
        ::UnregisterDeviceNotification(m_hDevNotify);
        m_hDevNotify = nullptr;
    }
    CBCGPTreeCtrl::OnDestroy();
}

void CZVShellTree::OnRButtonDown(UINT, CPoint point)
{
    // Selects the item under the cursor, so the selection follows the right-click.
    SetFocus();
    if (HTREEITEM item = HitTest(point))
        SelectItem(item);
}

void CZVShellTree::OnContextMenu(CWnd*, CPoint point)
{
    // With m_bContextMenu off, Default leaves the message to the control's own handling.
    if (m_bContextMenu)
        OnShowContextMenu(point);
    else
        Default();
}

void CZVShellTree::OnShowContextMenu(CPoint point)
{
    HTREEITEM item = nullptr;
    // (-1, -1) means the menu was called from the keyboard; it then opens below the selected item.
    // Ghost favourites and items without a parent folder get no menu.
    if (point == CPoint(-1, -1)) {
        item = GetSelectedItem();
        CRect rect;
        if (item && GetItemRect(item, &rect, TRUE)) {
            point = CPoint(rect.left, rect.bottom);
            ClientToScreen(&point);
        }
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        item = HitTest(client);
    }
    auto* data = item ? reinterpret_cast<ZVTreeItemData*>(GetItemData(item)) : nullptr;
    if (!data || !data->pParentFolder)
        return;
    IContextMenu* menu = nullptr;
    LPCITEMIDLIST rel = data->pidlRel;
    if (FAILED(data->pParentFolder->GetUIObjectOf(m_hWnd, 1, &rel, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))))
        return;
    HMENU popup = ::CreatePopupMenu();
    // Commands are numbered from 1 so that 0 from TrackPopupMenu means cancelled; the verb handed
    // back is the command less 1.
    if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE))) {
        // Held in m_pContextMenu2 only while the menu is open, so WindowProc can hand owner-drawn
        // and submenu messages to the shell.
        menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&m_pContextMenu2));
        const UINT command = ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd,
                                              nullptr);
        if (m_pContextMenu2) {
            m_pContextMenu2->Release();
            m_pContextMenu2 = nullptr;
        }
        if (command) {
            CMINVOKECOMMANDINFO invoke = {sizeof(invoke)};
            invoke.hwnd = m_hWnd;
            invoke.lpVerb = MAKEINTRESOURCEA(command - 1);
            invoke.nShow = SW_SHOWNORMAL;
            menu->InvokeCommand(&invoke);
            if (CWnd* parent = GetParent())
                parent->SendMessage(BCGPM_ON_AFTER_SHELL_COMMAND, command);
            SetFocus();
        }
    }
    if (popup)
        ::DestroyMenu(popup);
    menu->Release();
}

LRESULT CZVShellTree::OnDeviceChangeMessage(WPARAM, LPARAM)
{
    // Rebuilds Computer only while it is selected: collapsed, emptied, read again and reopened
    // under a locked update, with m_bCollapsing keeping OnItemexpanding out of it.
    if (m_hComputer && GetSelectedItem() == m_hComputer) {
        LockWindowUpdate();
        m_bCollapsing = TRUE;
        Expand(m_hComputer, TVE_COLLAPSE | TVE_COLLAPSERESET);
        while (HTREEITEM child = GetChildItem(m_hComputer))
            DeleteItem(child);
        m_bCollapsing = FALSE;
        GetChildItems(m_hComputer);
        Expand(m_hComputer, TVE_EXPAND);
        OnDeviceChange();
        UnlockWindowUpdate();
        RedrawWindow();
    }
    return TRUE;
}

LRESULT CZVShellTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A deferred fill runs on whichever comes first, the posted message or the timer.
    if ((message == FillMessage() && message) || (message == WM_TIMER && wParam == kFillTimer)) {
        EnsureFilled();
        return 0;
    }
    if (m_pContextMenu2 && (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_INITMENUPOPUP)) {
        m_pContextMenu2->HandleMenuMsg(message, wParam, lParam);
        return 0;
    }
    return CBCGPTreeCtrl::WindowProc(message, wParam, lParam);
}
