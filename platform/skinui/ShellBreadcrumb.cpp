/*
 * Shows a path through a lazily loaded tree as clickable steps: a step selects its item, its arrow
 * opens a menu of sub-items, and a click elsewhere opens an edit box for a typed path. Items live
 * in BreadcrumbItem nodes owned by their parents, and the root is never deleted. Layout rebuilds
 * m_steps from the root down to m_hSelected, and Paint and the mouse handling read those steps. A
 * node's children are loaded on first count through OnLoadSubItems, and OnDeleteItem releases each
 * node's data before it goes. The shell variant stores an owned absolute item list in each node's
 * data and walks shell folders.
 */
#include "ShellBreadcrumb.h"
#include <algorithm>
#include "DrawManager.h"
#include "GlobalData.h"
#include "PopupMenu.h"
#include "ShellManager.h"
#include "SkinControls.h"
#include "ToolbarButton.h"
#include "VisualManager.h"

// A node of the tree; each child is owned through its unique_ptr, and parent is a back pointer
// that is null only for the root.
struct BreadcrumbItem {
    CString text;
    int image = -1;
    LPARAM data = 0;
    BreadcrumbItem* parent = nullptr;
    std::vector<std::unique_ptr<BreadcrumbItem>> children;
    bool loaded = false;   // OnLoadSubItems ran (or children were inserted by hand)
};

namespace {

const int kArrowWidth = 16;
const int kPadding = 8;
const UINT kEditId = 1;
// The edit's own notices to the breadcrumb: Enter and Escape.
const WORD kEditAccept = 0x7E01;
const WORD kEditCancel = 0x7E02;

// The shell's display name of an absolute list.
CString DisplayName(LPCITEMIDLIST pidl)
{
    SHFILEINFOW info = {};
    if (pidl && ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return info.szDisplayName;
    return CString();
}

bool SameItem(LPCITEMIDLIST a, LPCITEMIDLIST b)
{
    IShellFolder* desktop = nullptr;
    if (!a || !b || FAILED(::SHGetDesktopFolder(&desktop)))
        return false;
    const HRESULT hr = desktop->CompareIDs(0, a, b);
    desktop->Release();
    return SUCCEEDED(hr) && static_cast<short>(HRESULT_CODE(hr)) == 0;
}

CBCGPShellManager& ShellHelpers()
{
    // The program's manager when it made one; else one of our own for the process.
    static CBCGPShellManager fallback;
    return g_pShellManager ? *g_pShellManager : fallback;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CBCGPBreadcrumb

IMPLEMENT_DYNCREATE(CBCGPBreadcrumb, CWnd)

CBCGPBreadcrumb::CBCGPBreadcrumb() : m_root(std::make_unique<BreadcrumbItem>())
{
    m_root->loaded = false;
    // The root is the selection until something else is chosen, so Layout always has at least one
    // step.
    m_hSelected = m_root.get();
}

CBCGPBreadcrumb::~CBCGPBreadcrumb()
{
    // Subclasses release their item data in their own destructors (OnDeleteItem is theirs).
}

BOOL CBCGPBreadcrumb::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    // WS_CLIPCHILDREN keeps the buffered paint from covering the in-place edit.
    if (!CreateEx(0, cls, L"", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID))
        return FALSE;
    // Layout returns early until the window exists, so the first steps are built here.
    Layout();
    return TRUE;
}

HBREADCRUMBITEM CBCGPBreadcrumb::GetRootItem() const
{
    return m_root.get();
}

void CBCGPBreadcrumb::SetItemText(HBREADCRUMBITEM hItem, const CString& strText)
{
    if (!hItem)
        return;
    hItem->text = strText;
    // Re-measures the steps, because a step's width comes from its label.
    Layout();
}

CString CBCGPBreadcrumb::GetItemText(HBREADCRUMBITEM hItem) const
{
    return hItem ? hItem->text : CString();
}

// The label that Layout, Paint and the sub-items menu show; here it is the text itself.
CString CBCGPBreadcrumb::GetItemLabel(HBREADCRUMBITEM hItem) const
{
    return GetItemText(hItem);
}

LPARAM CBCGPBreadcrumb::GetItemData(HBREADCRUMBITEM hItem) const
{
    return hItem ? hItem->data : 0;
}

void CBCGPBreadcrumb::SetItemData(HBREADCRUMBITEM hItem, LPARAM lParam)
{
    if (hItem)
        hItem->data = lParam;
}

HBREADCRUMBITEM CBCGPBreadcrumb::GetItemParent(HBREADCRUMBITEM hItem) const
{
    return hItem ? hItem->parent : nullptr;
}

HBREADCRUMBITEM CBCGPBreadcrumb::InsertItem(HBREADCRUMBITEM hParent, const CString& strText, int iImage, LPARAM lParam)
{
    // A null parent means the root. The new node is appended, so it comes last in its parent's
    // list.
    BreadcrumbItem* parent = hParent ? hParent : m_root.get();
    auto item = std::make_unique<BreadcrumbItem>();
    item->text = strText;
    item->image = iImage;
    item->data = lParam;
    item->parent = parent;
    parent->children.push_back(std::move(item));
    return parent->children.back().get();
}

// Depth first: each descendant's OnDeleteItem runs before its parent's, while the node still
// exists. The item passed in is not given to OnDeleteItem, and clear destroys the nodes.
void CBCGPBreadcrumb::DeleteChildren(BreadcrumbItem* item)
{
    for (auto& child : item->children) {
        DeleteChildren(child.get());
        OnDeleteItem(child.get());
    }
    item->children.clear();
}

BOOL CBCGPBreadcrumb::DeleteItem(HBREADCRUMBITEM hItem)
{
    // The root cannot be deleted, and neither can any node without a parent.
    if (!hItem || hItem == m_root.get() || !hItem->parent)
        return FALSE;
    // The selection moves up out of what goes.
    for (BreadcrumbItem* p = m_hSelected; p; p = p->parent) {
        if (p == hItem) {
            m_hSelected = hItem->parent;
            break;
        }
    }
    DeleteChildren(hItem);
    OnDeleteItem(hItem);
    auto& siblings = hItem->parent->children;
    // Erasing destroys the node, so hItem dangles from here on.
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [hItem](const auto& c) { return c.get() == hItem; }),
                   siblings.end());
    Layout();
    return TRUE;
}

int CBCGPBreadcrumb::GetSubItemsCount(HBREADCRUMBITEM hParent)
{
    BreadcrumbItem* parent = hParent ? hParent : m_root.get();
    // The flag is set before loading, so a load that adds nothing or fails is not retried until
    // ResetItem clears it.
    if (!parent->loaded) {
        parent->loaded = true;
        OnLoadSubItems(parent);
    }
    return static_cast<int>(parent->children.size());
}

HBREADCRUMBITEM CBCGPBreadcrumb::GetSubItem(HBREADCRUMBITEM hParent, int nIndex)
{
    BreadcrumbItem* parent = hParent ? hParent : m_root.get();
    // Counting first makes sure the children are loaded before they are indexed.
    if (nIndex < 0 || nIndex >= GetSubItemsCount(parent))
        return nullptr;
    return parent->children[static_cast<size_t>(nIndex)].get();
}

HBREADCRUMBITEM CBCGPBreadcrumb::GetSubItemByName(HBREADCRUMBITEM hParent, const CString& strText)
{
    BreadcrumbItem* parent = hParent ? hParent : m_root.get();
    const int count = GetSubItemsCount(parent);
    // Case-insensitive; the first match wins when names repeat.
    for (int i = 0; i < count; ++i)
        if (parent->children[static_cast<size_t>(i)]->text.CompareNoCase(strText) == 0)
            return parent->children[static_cast<size_t>(i)].get();
    return nullptr;
}

void CBCGPBreadcrumb::ResetItem(HBREADCRUMBITEM hItem)
{
    BreadcrumbItem* item = hItem ? hItem : m_root.get();
    // The selection, when it lies below, comes back up to the item.
    for (BreadcrumbItem* p = m_hSelected; p; p = p->parent) {
        if (p->parent == item) {
            m_hSelected = item;
            break;
        }
    }
    DeleteChildren(item);
    // The next count calls OnLoadSubItems again.
    item->loaded = false;
    Layout();
}

void CBCGPBreadcrumb::SelectItem(HBREADCRUMBITEM hItem)
{
    if (!hItem)
        hItem = m_root.get();
    // Layout always runs, but the notice goes out only on a real change.
    const bool changed = hItem != m_hSelected;
    m_hSelected = hItem;
    Layout();
    if (changed)
        OnSelectionChanged(hItem);
}

CString CBCGPBreadcrumb::GetItemPath(HBREADCRUMBITEM hItem, TCHAR delimiter) const
{
    CString path;
    // Stops before the root, so the root's own text is never part of the path. For root > C >
    // Users with '\\', the result is "C\\Users"; for the root, it is empty.
    for (BreadcrumbItem* p = hItem; p && p->parent; p = p->parent)
        path = p->text + (path.IsEmpty() ? CString() : CString(delimiter) + path);
    return path;
}

BOOL CBCGPBreadcrumb::SelectPath(const CString& strPath, TCHAR delimiter)
{
    BreadcrumbItem* item = m_root.get();
    int start = 0;
    const wchar_t delimiters[2] = { delimiter, 0 };
    // Tokenize skips repeated delimiters and returns an empty string at the end. A path with no
    // steps therefore selects the root. Each step loads its parent's children through
    // GetSubItemByName.
    for (CString step = strPath.Tokenize(delimiters, start); start >= 0 && !step.IsEmpty(); step = strPath.Tokenize(delimiters, start)) {
        item = GetSubItemByName(item, step);
        // A step with no match fails the whole path, and the selection stays as it was.
        if (!item)
            return FALSE;
    }
    SelectItem(item);
    return TRUE;
}

void CBCGPBreadcrumb::OnLoadSubItems(HBREADCRUMBITEM)
{
}

void CBCGPBreadcrumb::OnDeleteItem(HBREADCRUMBITEM)
{
}

void CBCGPBreadcrumb::OnSelectionChanged(HBREADCRUMBITEM)
{
    if (!m_hWnd)
        return;
    // Sent, not posted, so the parent handles it before SelectItem returns.
    NMHDR header = { m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), BCCN_SELECTIONCHANGED };
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

CRect CBCGPBreadcrumb::GetItemRect(HBREADCRUMBITEM hItem) const
{
    for (const Step& step : m_steps)
        if (step.item == hItem)
            return CRect(step.text.left, step.text.top, step.arrow.right, step.text.bottom);
    return CRect(0, 0, 0, 0);
}

void CBCGPBreadcrumb::Layout()
{
    m_steps.clear();
    // Hover indices point into m_steps, so they go stale when the steps are rebuilt.
    m_hover.Set(-1);
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(2, 2);
    std::vector<BreadcrumbItem*> path;
    for (BreadcrumbItem* p = m_hSelected; p; p = p->parent)
        path.insert(path.begin(), p);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    std::vector<int> widths;
    int total = 0;
    for (BreadcrumbItem* item : path) {
        const CString label = GetItemLabel(item);
        // An empty label takes no width, so that step shows only its arrow.
        const int width = (label.IsEmpty() ? 0 : dc.GetTextExtent(label).cx + 2 * kPadding);
        widths.push_back(width);
        total += width + kArrowWidth;
    }
    dc.SelectObject(old);
    // Leading steps give way when the path is too long; the selected one always shows.
    size_t first = 0;
    // At least 24 pixels past the last arrow stay free, where a click hits no part.
    const int room = client.Width() - 24;
    // For example, with widths 0, 40 and 60, each plus a 16-pixel arrow, the total is 148; with
    // room 100, dropping the root gives 132 and dropping the next gives 76, so only the last step
    // shows. The last step is kept even when it alone is too wide.
    while (first + 1 < path.size() && total > room) {
        total -= widths[first] + kArrowWidth;
        ++first;
    }
    int x = client.left;
    for (size_t i = first; i < path.size(); ++i) {
        Step step;
        step.item = path[i];
        step.text = CRect(x, client.top, x + widths[i], client.bottom);
        x += widths[i];
        step.arrow = CRect(x, client.top, x + kArrowWidth, client.bottom);
        x += kArrowWidth;
        m_steps.push_back(step);
    }
    Invalidate(FALSE);
}

CRect CBCGPBreadcrumb::GetInplaceEditRect() const
{
    CRect client;
    GetClientRect(&client);
    // One pixel deeper than the steps' inset, so the edit sits inside the border.
    client.DeflateRect(3, 3);
    return client;
}

namespace {

// The edit box for a typed path: Enter takes the path, Escape drops the edit.
class CBreadcrumbEdit : public CEdit {
public:
    explicit CBreadcrumbEdit(CBCGPBreadcrumb& owner) : m_owner(owner) {}

protected:
    // DLGC_WANTALLKEYS keeps a dialog from taking Enter and Escape for its default and cancel
    // buttons.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETDLGCODE)
            return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            // The breadcrumb ends the edit once this window is no longer busy: it goes then.
            m_owner.PostMessage(WM_COMMAND, MAKEWPARAM(kEditId, wParam == VK_RETURN ? kEditAccept : kEditCancel),
                                LPARAM(m_hWnd));
            return 0;
        }
        if (message == WM_CHAR && (wParam == L'\r' || wParam == 27))
            return 0; // no beep for the keys taken above
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    CBCGPBreadcrumb& m_owner;
};

} // namespace

// The caller owns the returned edit. It is created hidden, and StartEdit shows it after filling
// it.
CEdit* CBCGPBreadcrumb::CreateInplaceEdit(CWnd* pParent, const CRect& rect, UINT uiControlID)
{
    auto* edit = new CBreadcrumbEdit(*this);
    if (!edit->Create(WS_CHILD | ES_AUTOHSCROLL, rect, pParent, uiControlID)) {
        delete edit;
        return nullptr;
    }
    edit->SetFont(&globalData.fontRegular, FALSE);
    return edit;
}

void CBCGPBreadcrumb::StartEdit()
{
    // Only one edit at a time; the window must already exist.
    if (m_pEdit || !m_hWnd)
        return;
    m_pEdit.reset(CreateInplaceEdit(this, GetInplaceEditRect(), kEditId));
    if (!m_pEdit)
        return;
    // The edit starts with the selected path joined by backslashes, all selected and scrolled to
    // the caret.
    m_pEdit->SetWindowText(GetSelectedPath(L'\\'));
    m_pEdit->SendMessage(EM_SETSEL, 0, -1);
    m_pEdit->SendMessage(EM_SCROLLCARET);
    m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->SetFocus();
}

void CBCGPBreadcrumb::EndEdit(BOOL bAccept)
{
    if (!m_pEdit)
        return;
    CString text;
    // The text is read before the window is destroyed.
    m_pEdit->GetWindowText(text);
    // Destroyed first: selecting may lay the bar out again.
    std::unique_ptr<CEdit> edit = std::move(m_pEdit);
    edit->DestroyWindow();
    // SelectPath runs in the class that defines it, so the shell variant parses a real path. Empty
    // text or Escape only closes the edit.
    if (bAccept && !text.IsEmpty() && !SelectPath(text, L'\\')) {
        // A path that leads nowhere stays in a new edit box, for the user to mend.
        ::MessageBeep(MB_ICONWARNING);
        StartEdit();
        if (m_pEdit) {
            m_pEdit->SetWindowText(text);
            m_pEdit->SendMessage(EM_SETSEL, 0, -1);
        }
    }
    Invalidate(FALSE);
}

void CBCGPBreadcrumb::ShowSubItemsMenu(HBREADCRUMBITEM hItem)
{
    const int count = GetSubItemsCount(hItem);
    if (count == 0)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    // Long lists are cut: a folder with thousands of sub-folders is reached by typing its path.
    const int shown = std::min(count, 500);
    for (int i = 0; i < shown; ++i)
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(i) + 1, GetItemLabel(hItem->children[static_cast<size_t>(i)].get()));
    CRect rect = GetItemRect(hItem);
    ClientToScreen(&rect);
    // Steps may change while the menu is open (a reload): the choice is looked up again after.
    const UINT command = skinui::TrackPopupMenuModal(menu.m_hMenu, rect.right - kArrowWidth, rect.bottom, this);
    // Re-checked against the current children, so an index beyond them is ignored.
    if (command >= 1 && static_cast<int>(command) <= static_cast<int>(hItem->children.size()))
        SelectItem(hItem->children[command - 1].get());
}

void CBCGPBreadcrumb::Paint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    pDC->FillSolidRect(client, globalData.clrWindow);
    // The hot part is 2i for step i's text and 2i + 1 for its arrow, as hitPart in WindowProc
    // builds it.
    const int hot = m_hover.Hot();
    // The border counts as hot while any part is hovered.
    manager->OnDrawControlBorder(pDC, client, this, hot >= 0, !IsWindowEnabled());
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const Step& step = m_steps[i];
        const bool hotText = hot == static_cast<int>(i * 2), hotArrow = hot == static_cast<int>(i * 2 + 1);
        if (hotText || hotArrow) {
            CRect whole(step.text.left, step.text.top, step.arrow.right, step.text.bottom);
            manager->OnFillRibbonButton(pDC, whole, TRUE, FALSE, FALSE, FALSE);
            // On a hot arrow, a one-pixel line splits it from its text. It is drawn only when
            // there is text to split from.
            if (hotArrow && !step.text.IsRectEmpty())
                pDC->FillSolidRect(CRect(step.arrow.left, step.arrow.top + 2, step.arrow.left + 1, step.arrow.bottom - 2),
                                   skinui::Lighter(manager->GetAccentColor(), 0.45));
        }
        pDC->SetTextColor(globalData.clrWindowText);
        CRect text = step.text;
        pDC->DrawText(GetItemLabel(step.item), text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        // The arrow: right-pointing, or down while its list could open.
        const CPoint c = step.arrow.CenterPoint();
        const COLORREF color = globalData.clrBarDkShadow;
        // Draws columns 7, 5, 3 and 1 pixels tall, each one pixel further right, which makes a
        // small right-pointing triangle.
        for (int k = 0; k < 4; ++k)
            pDC->FillSolidRect(CRect(c.x - 1 + k, c.y - 3 + k, c.x + k, c.y + 4 - k), color);
    }
    pDC->SelectObject(old);
}

LRESULT CBCGPBreadcrumb::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Signed, so points left of or above the window come out negative.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    auto hitPart = [this](CPoint pt) {
        for (size_t i = 0; i < m_steps.size(); ++i) {
            if (m_steps[i].text.PtInRect(pt))
                return static_cast<int>(i * 2);
            if (m_steps[i].arrow.PtInRect(pt))
                return static_cast<int>(i * 2 + 1);
        }
        return -1;
    };
    switch (message) {
    case WM_ERASEBKGND:
        // Buffered painting covers the whole client, so skipping the erase avoids flicker.
        return 1;
    case WM_PAINT:
        skinui::PaintBuffered(this, [this](CDC* dc) { Paint(dc); });
        return 0;
    case WM_SIZE:
        Layout();
        // After Layout, the edit is moved to the new inset rect, and the message goes on to CWnd.
        if (m_pEdit && m_pEdit->m_hWnd) {
            const CRect r = GetInplaceEditRect();
            m_pEdit->MoveWindow(&r);
        }
        break;
    case WM_MOUSEMOVE:
        if (m_hover.Move(m_hWnd, hitPart(point)))
            Invalidate(FALSE);
        return 0;
    case WM_MOUSELEAVE:
        if (m_hover.Leave())
            Invalidate(FALSE);
        return 0;
    case WM_LBUTTONUP: {
        const int part = hitPart(point);
        // A click on no step opens the edit box; a text part selects its item; an arrow part opens
        // its list.
        if (part < 0) {
            StartEdit();
        } else {
            HBREADCRUMBITEM item = m_steps[static_cast<size_t>(part / 2)].item;
            if (part % 2)
                ShowSubItemsMenu(item);
            else
                SelectItem(item);
        }
        return 0;
    }
    case WM_COMMAND:
        // The edit losing focus drops the edit without taking its text.
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_KILLFOCUS && m_pEdit) {
            EndEdit(FALSE);
            return 0;
        }
        // Only for the edit still open: a notice posted before it went is stale.
        if (LOWORD(wParam) == kEditId && (HIWORD(wParam) == kEditAccept || HIWORD(wParam) == kEditCancel)) {
            if (m_pEdit && reinterpret_cast<HWND>(lParam) == m_pEdit->GetSafeHwnd())
                EndEdit(HIWORD(wParam) == kEditAccept);
            return 0;
        }
        break;
    case WM_SETFONT:
        // Swallowed: text is always drawn in globalData.fontRegular.
        return 0;
    case WM_ENABLE:
        Invalidate(FALSE);
        break;
    default:
        // A new visual manager changes the colors, so the control repaints.
        if (message == BCGM_CHANGEVISUALMANAGER) {
            Invalidate(FALSE);
            return 0;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// CBCGPShellBreadcrumb

IMPLEMENT_DYNCREATE(CBCGPShellBreadcrumb, CBCGPBreadcrumb)

CBCGPShellBreadcrumb::CBCGPShellBreadcrumb()
{
    LPITEMIDLIST desktop = nullptr;
    // On success, the root owns the desktop's list and shows its display name. On failure, the
    // root has no data and no text.
    if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) && desktop) {
        m_root->data = reinterpret_cast<LPARAM>(desktop);
        m_root->text = DisplayName(desktop);
    }
}

CBCGPShellBreadcrumb::~CBCGPShellBreadcrumb()
{
    // Runs while the object is still this class, so each list, the root's included, is freed by
    // this class's OnDeleteItem.
    DeleteChildren(m_root.get());
    OnDeleteItem(m_root.get());
}

BOOL CBCGPShellBreadcrumb::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    return CBCGPBreadcrumb::Create(rect, pParentWnd, nID, dwStyle);
}

LPCITEMIDLIST CBCGPShellBreadcrumb::GetShellItem(HBREADCRUMBITEM hItem) const
{
    return hItem ? reinterpret_cast<LPCITEMIDLIST>(hItem->data) : nullptr;
}

void CBCGPShellBreadcrumb::OnDeleteItem(HBREADCRUMBITEM hItem)
{
    if (hItem && hItem->data) {
        // Data is zeroed after it is freed, so a second call for the same node frees nothing.
        ShellHelpers().FreeItem(reinterpret_cast<LPITEMIDLIST>(hItem->data));
        hItem->data = 0;
    }
}

HBREADCRUMBITEM CBCGPShellBreadcrumb::InsertShellItem(HBREADCRUMBITEM hParent, LPITEMIDLIST pidlAbsolute)
{
    CString name = DisplayName(pidlAbsolute);
    if (name.IsEmpty())
        name = L"???";
    return InsertItem(hParent, name, -1, reinterpret_cast<LPARAM>(pidlAbsolute));
}

void CBCGPShellBreadcrumb::OnLoadSubItems(HBREADCRUMBITEM hItem)
{
    LPCITEMIDLIST pidl = GetShellItem(hItem);
    IShellFolder* desktop = nullptr;
    // An item with no list loads nothing, and its loaded flag stays set.
    if (!pidl || FAILED(::SHGetDesktopFolder(&desktop)))
        return;
    IShellFolder* folder = nullptr;
    // A list with no entries is the desktop itself, which is used directly. The AddRef balances
    // the Release of folder at the end.
    HRESULT hr = ShellHelpers().GetItemCount(pidl) == 0
                     ? (desktop->AddRef(), folder = desktop, S_OK)
                     : desktop->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    desktop->Release();
    if (FAILED(hr) || !folder)
        return;
    IEnumIDList* list = nullptr;
    hr = folder->EnumObjects(m_hWnd, m_dwShellFlags, &list);
    // Only S_OK carries a list; S_FALSE means there are no items.
    if (hr == S_OK && list) {
        std::vector<std::pair<CString, LPITEMIDLIST>> children;
        LPITEMIDLIST child = nullptr;
        ULONG fetched = 0;
        while (list->Next(1, &child, &fetched) == S_OK && fetched == 1) {
            // The relative child entry is joined to the parent's list into an absolute one, and
            // the relative one is freed. Each node keeps only the absolute list.
            LPITEMIDLIST absolute = ShellHelpers().ConcatenateItem(pidl, child);
            ShellHelpers().FreeItem(child);
            if (!absolute)
                continue;
            CString name = DisplayName(absolute);
            children.emplace_back(name.IsEmpty() ? CString(L"???") : name, absolute);
        }
        list->Release();
        // File-system folders in name order; the desktop's own items keep the shell's order.
        if (ShellHelpers().GetItemCount(pidl) > 0)
            std::sort(children.begin(), children.end(),
                      [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
        for (auto& entry : children)
            InsertItem(hItem, entry.first, -1, reinterpret_cast<LPARAM>(entry.second));
    }
    folder->Release();
}

BOOL CBCGPShellBreadcrumb::SelectShellItem(LPCITEMIDLIST lpidl)
{
    if (!lpidl)
        return FALSE;
    // A list of three entries is walked as prefixes of one, two and three entries. A list with no
    // entries selects the root.
    const UINT count = ShellHelpers().GetItemCount(lpidl);
    HBREADCRUMBITEM item = m_root.get();
    // Down the list one entry at a time: each prefix is a step.
    for (UINT depth = 1; depth <= count; ++depth) {
        UINT size = 0;
        LPCITEMIDLIST p = lpidl;
        for (UINT i = 0; i < depth; ++i) {
            size += p->mkid.cb;
            p = ShellHelpers().GetNextItem(p);
        }
        // Room for the copied entries plus the two-byte terminator that ends a list.
        LPITEMIDLIST prefix = ShellHelpers().CreateItem(size + sizeof(USHORT));
        if (!prefix)
            return FALSE;
        memcpy(prefix, lpidl, size);
        HBREADCRUMBITEM found = nullptr;
        // Counting loads this level's children, so their lists can be compared with the prefix.
        const int subItems = GetSubItemsCount(item);
        for (int i = 0; i < subItems && !found; ++i) {
            HBREADCRUMBITEM sub = item->children[static_cast<size_t>(i)].get();
            if (SameItem(GetShellItem(sub), prefix))
                found = sub;
        }
        if (found) {
            // A matching step already holds its own list, so the prefix is freed.
            ShellHelpers().FreeItem(prefix);
        } else {
            // A folder the enumeration does not list (hidden ones, for one): added as a step.
            found = InsertShellItem(item, prefix);
        }
        item = found;
    }
    // If an allocation fails partway, this is never reached: the selection stays, but steps
    // already added remain.
    SelectItem(item);
    return TRUE;
}

// The delimiter is ignored: the trimmed text goes to the shell's own parser.
BOOL CBCGPShellBreadcrumb::SelectPath(const CString& strPath, TCHAR)
{
    CString path = strPath;
    path.Trim();
    if (path.IsEmpty())
        return FALSE;
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(ShellHelpers().ItemFromPath(path, pidl)) || !pidl)
        return FALSE;
    const BOOL selected = SelectShellItem(pidl);
    // SelectShellItem copies what it keeps, so the parsed list is freed here.
    ShellHelpers().FreeItem(pidl);
    return selected;
}

CString CBCGPShellBreadcrumb::GetItemPath(HBREADCRUMBITEM hItem, TCHAR delimiter) const
{
    CString path;
    // A file-system path when the shell gives one, with backslashes swapped for the delimiter,
    // e.g. "C:\\Users" becomes "C:/Users" with '/'. Otherwise, the chain of display names.
    if (ShellHelpers().GetPathFromItem(GetShellItem(hItem), path)) {
        if (delimiter != L'\\')
            path.Replace(L'\\', delimiter);
        return path;
    }
    return CBCGPBreadcrumb::GetItemPath(hItem, delimiter);
}
