/*
 * A menu drawn by the visual manager in its own topmost window, shown for a copied HMENU. Create
 * reads the items into Item records, lets the command route update their states, lets the frame
 * add a logo strip, then measures the menu, places it on the work area, shows it without
 * activation and takes the mouse capture. PopupMenuSession holds state shared by all menus: the
 * open menus from outermost to innermost, a keyboard hook that exists while any menu is open, the
 * last chosen command and the last pointer position. Mouse input reaches the capturing menu and is
 * routed by screen point, and keys go to the innermost menu. Choosing a command closes every menu
 * from the outermost down, then posts WM_COMMAND, or in track mode leaves the command for
 * TrackPopupMenuModal, whose loop runs until the window is gone.
 */
#include "PopupMenu.h"
#include <commctrl.h>
#include <algorithm>
#include "BCGPFrameWnd.h"
#include "BCGPMDIFrameWnd.h"
#include "DrawManager.h"
#include "GlobalData.h"
#include "ToolBar.h"
#include "VisualManager.h"

namespace {

// Width of the left column that holds check marks and command images; item text and separator
// lines start after it.
const int kGutter = 34;       // the check column (and the command images)
// Reserved at the right both in Measure's width and in painting; the text rectangle stops before
// it.
const int kArrowColumn = 22;  // the sub-menu arrow
// Height of a separator item; its line is drawn at the vertical centre.
const int kSeparatorHeight = 7;

// Null when the handle has no permanent MFC object or that object is not a CBCGPFrameWnd.
CBCGPFrameWnd* AsFrame(HWND wnd)
{
    return DYNAMIC_DOWNCAST(CBCGPFrameWnd, CWnd::FromHandlePermanent(wnd));
}

CBCGPMDIFrameWnd* AsMDIFrame(HWND wnd)
{
    return DYNAMIC_DOWNCAST(CBCGPMDIFrameWnd, CWnd::FromHandlePermanent(wnd));
}

// A menu item's state as the command route sets it.
class MenuItemCmdUI : public CCmdUI {
public:
    // Point into the Item being updated; UpdateStates repoints them before each DoUpdate, so
    // handlers write straight into m_items.
    bool* disabled = nullptr;
    bool* checked = nullptr;
    bool* radio = nullptr;
    CString* text = nullptr;
    void Enable(BOOL bOn) override
    {
        // As the base Enable does, this marks the item as answered, so DoUpdate does not apply its
        // own enable-if-a-handler-exists rule.
        m_bEnableChanged = TRUE;
        *disabled = !bOn;
    }
    // Any nonzero check state counts as checked, and radio is cleared so a check mark rather than
    // a bullet is drawn.
    void SetCheck(int nCheck) override
    {
        *checked = nCheck != 0;
        *radio = false;
    }
    void SetRadio(BOOL bOn) override
    {
        *checked = bOn != FALSE;
        *radio = bOn != FALSE;
    }
    // Text set here is not passed through the item text filter, which ReadItems applies only once,
    // before the update.
    void SetText(LPCTSTR lpszText) override
    {
        // The text before a tab; the accelerator part stays.
        CString value = lpszText ? lpszText : L"";
        // For example "Save\tCtrl+S" gives "Save"; a null text gives an empty one, and the item's
        // accel is kept.
        const int tab = value.Find(L'\t');
        *text = tab >= 0 ? value.Left(tab) : value;
    }
};

}  // namespace

// The open menus of the thread, outermost first, and the keyboard hook that serves them.
struct PopupMenuSession {
    // The list runs in opening order, so a sub-menu follows its parent: front() is the outermost
    // menu and back() the innermost.
    static std::vector<CBCGPPopupMenu*>& Menus()
    {
        static std::vector<CBCGPPopupMenu*> menus;
        return menus;
    }
    // Set by the first Opened and cleared in Closed when the list empties; if the hook cannot be
    // set it stays null and the next Opened tries again.
    static HHOOK& Hook()
    {
        static HHOOK hook = nullptr;
        return hook;
    }
    // Reset to 0 when an outermost menu is created and set by Finish, so it reads 0 when the menus
    // closed with no choice.
    static UINT& LastCommand()
    {
        static UINT command = 0;
        return command;
    }
    // Where the pointer stood when the menus opened or last moved over them, on the screen.
    static POINT& LastPointer()
    {
        static POINT at = {};
        return at;
    }
    // Searches from the innermost menu outward, so where a sub-menu overlaps its parent the
    // sub-menu wins; null when the point is over no menu.
    static CBCGPPopupMenu* MenuAt(POINT screen)
    {
        auto& menus = Menus();
        for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
            CRect r;
            (*it)->GetWindowRect(&r);
            if (r.PtInRect(screen))
                return *it;
        }
        return nullptr;
    }
    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam)
    {
        // Bit 31 of lParam is set on key-up, so only key-downs and auto-repeats reach the
        // innermost menu.
        if (code == HC_ACTION && !(lParam & 0x80000000) && !Menus().empty()) {
            // HandleKey returns TRUE on every path, so every key-down is swallowed while a menu is
            // open.
            if (Menus().back()->HandleKey(static_cast<UINT>(wParam)))
                return 1;
        }
        // Key-ups, and all keys once the list is empty, go on down the hook chain.
        return ::CallNextHookEx(Hook(), code, wParam, lParam);
    }
    // A tip of the thread's windows goes when a menu opens, and one its pointer has timed to come
    // does not come: drawn above the menu, it would hide the entry under it. The pointer is told
    // to be over the menu, which is no tool of any tip.
    static BOOL CALLBACK PopTip(HWND hwnd, LPARAM menu)
    {
        wchar_t name[32] = {};
        if (!::GetClassNameW(hwnd, name, 32) || ::lstrcmpiW(name, TOOLTIPS_CLASSW) != 0)
            return TRUE;
        ::SendMessageW(hwnd, TTM_POP, 0, 0);
        MSG away = {reinterpret_cast<HWND>(menu), WM_MOUSEMOVE, 0, 0};
        ::SendMessageW(hwnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
        return TRUE;
    }
    // Tips are popped before the menu joins the list; the WH_KEYBOARD hook is installed for the
    // current thread only.
    static void Opened(CBCGPPopupMenu* menu)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), PopTip, reinterpret_cast<LPARAM>(menu->GetSafeHwnd()));
        Menus().push_back(menu);
        if (!Hook())
            Hook() = ::SetWindowsHookExW(WH_KEYBOARD, KeyboardProc, nullptr, ::GetCurrentThreadId());
    }
    // Called from WM_DESTROY; the hook is removed only when the last menu goes.
    static void Closed(CBCGPPopupMenu* menu)
    {
        auto& menus = Menus();
        menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
        if (menus.empty() && Hook()) {
            ::UnhookWindowsHookEx(Hook());
            Hook() = nullptr;
        }
    }
};

IMPLEMENT_DYNAMIC(CBCGPPopupMenu, CWnd)

BOOL CBCGPPopupMenu::m_bForceMenuFocus = TRUE;

namespace {
// Read each time ReadItems runs, so a filter set or changed later reaches the next menu opened,
// not the ones already open.
CBCGPPopupMenu::ItemTextFilter g_itemTextFilter = nullptr;
}

void CBCGPPopupMenu::SetItemTextFilter(ItemTextFilter filter)
{
    g_itemTextFilter = filter;
}

CBCGPPopupMenu::CBCGPPopupMenu() = default;

// m_hMenu is set only from skinui::CopyMenu in Create, so the caller's HMENU is never destroyed
// here.
CBCGPPopupMenu::~CBCGPPopupMenu()
{
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
}

CBCGPPopupMenu* CBCGPPopupMenu::GetActiveMenu()
{
    auto& menus = PopupMenuSession::Menus();
    return menus.empty() ? nullptr : menus.back();
}

CBCGPPopupMenu* CBCGPPopupMenu::GetTopMenu()
{
    auto& menus = PopupMenuSession::Menus();
    return menus.empty() ? nullptr : menus.front();
}

UINT CBCGPPopupMenu::GetLastTrackedCommand()
{
    return PopupMenuSession::LastCommand();
}

// FromHandle may return a temporary CWnd for a window without a permanent MFC object, so the
// pointer should not be kept beyond the current message.
CWnd* CBCGPPopupMenu::GetMessageWnd() const
{
    return m_hWndMessage ? CWnd::FromHandle(m_hWndMessage) : nullptr;
}

void CBCGPPopupMenu::ReadItems()
{
    m_items.clear();
    const int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < count; ++i) {
        // Room for 255 characters and the terminator; longer item strings come back shortened.
        wchar_t text[256] = {};
        MENUITEMINFOW info = { sizeof info };
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 255;
        // An item whose information cannot be read is skipped, so indices in m_items can then
        // differ from positions in the HMENU.
        if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        Item item;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.id = info.wID;
        item.hSubMenu = info.hSubMenu;
        item.disabled = (info.fState & MFS_DISABLED) != 0;
        item.checked = (info.fState & MFS_CHECKED) != 0;
        item.radio = (info.fType & MFT_RADIOCHECK) != 0;
        item.isDefault = (info.fState & MFS_DEFAULT) != 0;
        CString value = text;
        // Split at the first tab: "&Open\tCtrl+O" gives text "&Open" and accel "Ctrl+O"; without a
        // tab the accel is empty.
        const int tab = value.Find(L'\t');
        item.text = tab >= 0 ? value.Left(tab) : value;
        item.accel = tab >= 0 ? value.Mid(tab + 1) : CString();
        if (g_itemTextFilter && !item.separator && !item.text.IsEmpty())
            item.text = g_itemTextFilter(item.text);
        m_items.push_back(item);
    }
}

// Runs only when the message window has a permanent MFC object. Separators, sub-menu items and
// items with id 0 are left as read.
void CBCGPPopupMenu::UpdateStates()
{
    CWnd* target = CWnd::FromHandlePermanent(m_hWndMessage);
    if (!target)
        return;
    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, target);
    // Only a frame with m_bAutoMenuEnable disables commands nobody handles; other targets leave
    // such items as the HMENU had them.
    const BOOL disableIfNoHandler = frame ? frame->m_bAutoMenuEnable : FALSE;
    MenuItemCmdUI state;
    // m_pMenu stays null, and the overrides above write only into the Item, never into the HMENU.
    state.m_nIndexMax = static_cast<UINT>(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (item.separator || item.hSubMenu || item.id == 0)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = item.id;
        state.disabled = &item.disabled;
        state.checked = &item.checked;
        state.radio = &item.radio;
        state.text = &item.text;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// Lays the items out from y = 3. With a text height of 16, lineHeight is max(26, 24) = 26; an
// item, a separator and an item get tops 3, 29, 36, and cy = 62 + 3 = 65.
void CBCGPPopupMenu::Measure(CSize& size)
{
    // The desktop DC serves because Create measures before the menu's window exists.
    CClientDC dc(CWnd::GetDesktopWindow());
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    const int lineHeight = std::max(globalData.GetTextHeight() + 10, 24);
    // 80 is the least text width, however short the items are.
    int textWidth = 80, accelWidth = 0, y = 3;
    for (Item& item : m_items) {
        item.top = y;
        item.height = item.separator ? kSeparatorHeight : lineHeight;
        y += item.height;
        if (item.separator)
            continue;
        CString shown = item.text;
        shown.Remove(L'&');
        textWidth = std::max<int>(textWidth, dc.GetTextExtent(shown).cx);
        if (!item.accel.IsEmpty())
            accelWidth = std::max<int>(accelWidth, dc.GetTextExtent(item.accel).cx);
    }
    dc.SelectObject(old);
    // With no logo, text 120 and accel 50 wide: 2 + 0 + 34 + 120 + (50 + 32) + 22 + 2 = 262. The
    // 32-pixel gap is added only when some item has an accel.
    size.cx = 2 + m_nLogoWidth + kGutter + textWidth + (accelWidth ? accelWidth + 32 : 0) + kArrowColumn + 2;
    size.cy = y + 3;
}

BOOL CBCGPPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL bOwnMessage)
{
    if (m_hWnd || !hMenu || !::IsMenu(hMenu))
        return FALSE;
    // A new outermost menu replaces the menus that are open.
    if (!m_pParentMenu)
        while (CBCGPPopupMenu* top = GetTopMenu())
            top->CloseMenu();
    if (!m_pParentMenu) {
        // The pointer is recorded so the system's first WM_MOUSEMOVE at the same point does not
        // move the highlight.
        PopupMenuSession::LastCommand() = 0;
        ::GetCursorPos(&PopupMenuSession::LastPointer());
    }
    m_hMenu = skinui::CopyMenu(hMenu);
    m_pParentWnd = pWndParent;
    m_bOwnMessage = bOwnMessage;
    // A sub-menu inherits its parent's message window; otherwise it is the parent when
    // bOwnMessage, a tool bar's command target, or the top-level frame. With no parent it stays
    // null and no command is posted.
    if (m_pParentMenu) {
        m_hWndMessage = m_pParentMenu->m_hWndMessage;
    } else if (bOwnMessage && pWndParent) {
        m_hWndMessage = pWndParent->m_hWnd;
    } else if (auto* bar = DYNAMIC_DOWNCAST(CBCGPToolBar, pWndParent)) {
        CWnd* target = bar->GetCommandTarget();
        m_hWndMessage = target ? target->m_hWnd : nullptr;
    } else if (pWndParent) {
        // The frame the parent lives in: the top-level one.
        CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, pWndParent);
        if (!frame)
            frame = pWndParent->GetParentFrame();
        // Climbs to the outermost frame, so an MDI child's menu sends to the main frame.
        while (frame && frame->GetParentFrame())
            frame = frame->GetParentFrame();
        m_hWndMessage = frame ? frame->m_hWnd : pWndParent->GetTopLevelParent()->m_hWnd;
    }
    ReadItems();
    UpdateStates();
    // The frame has its say before the menu is measured: a logo strip widens it.
    // Found once: the opener may be gone before the menu paints again.
    m_hWndShownFor = FrameShownFor();
    if (CBCGPFrameWnd* frame = AsFrame(m_hWndShownFor))
        frame->OnShowPopupMenu(this);
    else if (CBCGPMDIFrameWnd* mdi = AsMDIFrame(m_hWndShownFor))
        mdi->OnShowPopupMenu(this);
    CSize size;
    Measure(size);

    // On the monitor's work area: flipped left or up where it would not fit.
    CRect rect(CPoint(m_bRightAlign ? x - size.cx : x, y), size);
    MONITORINFO monitor = { sizeof monitor };
    ::GetMonitorInfoW(::MonitorFromPoint(CPoint(x, y), MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work(monitor.rcWork);
    if (rect.right > work.right)
        rect.OffsetRect((m_pParentMenu ? x - size.cx - m_pParentMenu->GetItemRect(0).Width() : work.right - size.cx) - rect.left, 0);
    if (rect.left < work.left)
        rect.OffsetRect(work.left - rect.left, 0);
    // It is moved up to end at the work bottom, but never above the work top, so a menu taller
    // than the work area runs off the bottom.
    if (rect.bottom > work.bottom)
        rect.OffsetRect(0, std::max<int>(work.top, work.bottom - size.cy) - rect.top);

    // The class is registered once per process, with a drop shadow and an arrow cursor.
    static LPCTSTR cls = AfxRegisterWndClass(CS_DROPSHADOW | CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW));
    HWND owner = pWndParent && pWndParent->m_hWnd ? pWndParent->GetTopLevelParent()->m_hWnd : nullptr;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, L"", WS_POPUP, rect.left, rect.top, rect.Width(), rect.Height(), owner,
                  nullptr))
        return FALSE;
    PopupMenuSession::Opened(this);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The newest menu takes the capture, so mouse input for every open menu reaches it and is
    // routed by screen point in WindowProc.
    SetCapture();
    // A menu that takes the keyboard starts on its first item.
    if (m_bForceMenuFocus && !m_pParentMenu)
        Move(1);
    return TRUE;
}

UINT CBCGPPopupMenu::GetMenuItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetMenuItemCount())
        return 0;
    const Item& item = m_items[static_cast<size_t>(nIndex)];
    // A sub-menu item reports (UINT)-1; an index out of range gives 0.
    return item.hSubMenu ? static_cast<UINT>(-1) : item.id;
}

CString CBCGPPopupMenu::GetMenuItemText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetMenuItemCount() ? m_items[static_cast<size_t>(nIndex)].text : CString();
}

BOOL CBCGPPopupMenu::IsItemEnabled(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetMenuItemCount() && !m_items[static_cast<size_t>(nIndex)].disabled;
}

BOOL CBCGPPopupMenu::IsItemChecked(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetMenuItemCount() && m_items[static_cast<size_t>(nIndex)].checked;
}

CRect CBCGPPopupMenu::GetItemRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetMenuItemCount() || !m_hWnd)
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    const Item& item = m_items[static_cast<size_t>(nIndex)];
    // In client coordinates, inset 2 pixels at each side plus the logo strip at the left; empty
    // before the window exists.
    return CRect(client.left + 2 + m_nLogoWidth, item.top, client.right - 2, item.top + item.height);
}

HWND CBCGPPopupMenu::FrameShownFor() const
{
    if (AsFrame(m_hWndMessage) || AsMDIFrame(m_hWndMessage))
        return m_hWndMessage;
    // Starts at the root of the window that opened the menu and follows the owner chain until a
    // skinned frame is found.
    HWND at = m_pParentWnd && m_pParentWnd->m_hWnd ? ::GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT) : nullptr;
    while (at && !AsFrame(at) && !AsMDIFrame(at))
        at = ::GetWindow(at, GW_OWNER);
    return at;
}

int CBCGPPopupMenu::ItemFromPoint(CPoint ptClient) const
{
    for (int i = 0; i < GetMenuItemCount(); ++i)
        if (GetItemRect(i).PtInRect(ptClient))
            return i;
    // Separators can be hit too, and callers treat them as nothing; points in the 3-pixel margins
    // give -1.
    return -1;
}

void CBCGPPopupMenu::PaintMenu(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    manager->OnFillMenuBackground(pDC, client);
    manager->OnDrawMenuBorder(pDC, client);
    // The strip inside the border is drawn only by a skinned frame; otherwise it stays the menu
    // background.
    if (m_nLogoWidth > 0) {
        const CRect strip(client.left + 1, client.top + 1, client.left + 1 + m_nLogoWidth, client.bottom - 1);
        if (CBCGPFrameWnd* frame = AsFrame(m_hWndShownFor))
            frame->OnDrawMenuLogo(pDC, this, strip);
        else if (CBCGPMDIFrameWnd* mdi = AsMDIFrame(m_hWndShownFor))
            mdi->OnDrawMenuLogo(pDC, this, strip);
    }
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        CRect r = GetItemRect(i);
        if (item.separator) {
            const int y = r.CenterPoint().y;
            pDC->FillSolidRect(CRect(r.left + kGutter, y, r.right - 4, y + 1), globalData.clrBarShadow);
            continue;
        }
        const BOOL hot = i == m_iHighlighted;
        if (hot)
            manager->OnHighlightMenuItem(pDC, r, item.disabled);
        CBCGPToolBarImages* images = nullptr;
        int image = -1;
        // A checked item shows its check instead of a command image; sub-menu items never get an
        // image.
        if (item.checked) {
            manager->OnDrawMenuCheck(pDC, CRect(r.left, r.top, r.left + kGutter, r.bottom), item.radio, item.disabled);
        } else if (!item.hSubMenu && skinui::FindCommandImage(item.id, images, image)) {
            // The command's tool-bar image, at most 20 pixels, in the check column.
            const CSize size = images->GetImageSize();
            // The larger image side, capped at 20 and centred in the gutter: 16x16 gives 16, 24x24
            // gives 20.
            const int side = std::min<int>(20, std::max<int>(size.cx, size.cy));
            const CPoint c(r.left + kGutter / 2, r.CenterPoint().y);
            images->DrawEx(pDC, CRect(c.x - side / 2, c.y - side / 2, c.x - side / 2 + side, c.y - side / 2 + side), image,
                           CRect(0, 0, 0, 0), item.disabled);
        }
        pDC->SetTextColor(manager->GetMenuItemTextColor(hot, item.disabled));
        // A default item is drawn bold, and the previous font is restored after its text.
        CFont* itemFont = item.isDefault ? pDC->SelectObject(&globalData.fontBold) : nullptr;
        CRect text(r.left + kGutter, r.top, r.right - kArrowColumn, r.bottom);
        // Prefix processing underlines the letter after '&'; the accel uses DT_NOPREFIX, so its
        // '&' shows as written, right-aligned in the same rectangle.
        pDC->DrawText(item.text, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!item.accel.IsEmpty())
            pDC->DrawText(item.accel, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (itemFont)
            pDC->SelectObject(itemFont);
        if (item.hSubMenu) {
            const COLORREF color = manager->GetMenuItemTextColor(hot, item.disabled);
            const CPoint c(r.right - kArrowColumn / 2, r.CenterPoint().y);
            // Four 1-pixel columns 7, 5, 3 and 1 pixels high make a right-pointing triangle.
            for (int k = 0; k < 4; ++k)
                pDC->FillSolidRect(CRect(c.x - 2 + k, c.y - 3 + k, c.x - 1 + k, c.y + 4 - k), color);
        }
    }
    pDC->SelectObject(old);
}

void CBCGPPopupMenu::Highlight(int nIndex, BOOL bOpenSubMenu)
{
    // A separator cannot be highlighted and becomes -1.
    if (nIndex >= 0 && m_items[static_cast<size_t>(nIndex)].separator)
        nIndex = -1;
    if (nIndex != m_iHighlighted) {
        // Any open sub-menu closes when the highlight changes; it opens only on request, when the
        // item is enabled and no sub-menu is open.
        if (m_pSubMenu)
            CloseSubMenu();
        m_iHighlighted = nIndex;
        Invalidate(FALSE);
    }
    if (bOpenSubMenu && nIndex >= 0 && m_items[static_cast<size_t>(nIndex)].hSubMenu && !m_pSubMenu &&
        !m_items[static_cast<size_t>(nIndex)].disabled)
        OpenSubMenu(nIndex);
}

void CBCGPPopupMenu::OpenSubMenu(int nIndex)
{
    CRect item = GetItemRect(nIndex);
    ClientToScreen(&item);
    auto* sub = new CBCGPPopupMenu;
    // The parent is set before Create so Create keeps the open menus and inherits the message
    // window.
    sub->m_pParentMenu = this;
    sub->m_bTrackMode = m_bTrackMode;
    m_pSubMenu = sub;
    // Placed at the item's right edge, 3 pixels up so its first item, below Measure's 3-pixel top
    // margin, lines up with this one.
    if (!sub->Create(this, item.right, item.top - 3, m_items[static_cast<size_t>(nIndex)].hSubMenu, TRUE, m_bOwnMessage)) {
        m_pSubMenu = nullptr;
        // Without a window PostNcDestroy never runs, so the object is deleted here.
        delete sub;
    }
}

void CBCGPPopupMenu::CloseSubMenu()
{
    if (CBCGPPopupMenu* sub = m_pSubMenu) {
        m_pSubMenu = nullptr;
        sub->CloseMenu();
        // The sub-menu held the capture and released it in its WM_DESTROY, so this menu takes it
        // back.
        if (m_hWnd)
            SetCapture();
    }
}

void CBCGPPopupMenu::CloseMenu(BOOL)
{
    // The chain closes from the inside out, each sub-menu closing its own first.
    if (m_pSubMenu) {
        CBCGPPopupMenu* sub = m_pSubMenu;
        m_pSubMenu = nullptr;
        sub->CloseMenu();
    }
    if (m_hWnd)
        DestroyWindow();
}

void CBCGPPopupMenu::Move(int nDelta)
{
    const int count = GetMenuItemCount();
    if (count == 0)
        return;
    int index = m_iHighlighted;
    for (int step = 0; step < count; ++step) {
        // From no highlight, +1 starts at 0 and -1 at the last item; otherwise it wraps. With 4
        // items and item 0 highlighted, -1 gives (0 - 1 + 4) % 4 = 3.
        index = index < 0 ? (nDelta > 0 ? 0 : count - 1) : (index + nDelta + count) % count;
        // Separators are stepped over; after count steps with none found, the highlight stays.
        if (!m_items[static_cast<size_t>(index)].separator) {
            Highlight(index, FALSE);
            return;
        }
    }
}

void CBCGPPopupMenu::ChooseItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetMenuItemCount())
        return;
    const Item& item = m_items[static_cast<size_t>(nIndex)];
    if (item.separator || item.disabled)
        return;
    if (item.hSubMenu) {
        Highlight(nIndex, TRUE);
        // Opening from the keyboard or a click also highlights the sub-menu's first item.
        if (m_pSubMenu)
            m_pSubMenu->Move(1);
        return;
    }
    Finish(item.id);
}

void CBCGPPopupMenu::Finish(UINT nCommand)
{
    PopupMenuSession::LastCommand() = nCommand;
    // Read before closing, because this menu is among those closed and deleted.
    const HWND target = m_hWndMessage;
    const BOOL track = m_bTrackMode;
    if (CBCGPPopupMenu* top = GetTopMenu())
        top->CloseMenu();
    // Posted after the menus are gone, as a menu's command is.
    if (!track && nCommand && target && ::IsWindow(target))
        ::PostMessageW(target, WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
}

BOOL CBCGPPopupMenu::HandleKey(UINT nChar)
{
    switch (nChar) {
    // The innermost menu handles keys: Escape closes only it, back to its parent, or all menus
    // when it is the outermost.
    case VK_ESCAPE:
        if (m_pParentMenu)
            m_pParentMenu->CloseSubMenu();
        else
            CloseMenu();
        return TRUE;
    case VK_UP:
        Move(-1);
        return TRUE;
    case VK_DOWN:
        Move(1);
        return TRUE;
    case VK_RIGHT:
        if (m_iHighlighted >= 0 && m_items[static_cast<size_t>(m_iHighlighted)].hSubMenu)
            ChooseItem(m_iHighlighted);
        return TRUE;
    case VK_LEFT:
        // Left closes this sub-menu; in the outermost menu it does nothing.
        if (m_pParentMenu)
            m_pParentMenu->CloseSubMenu();
        return TRUE;
    case VK_RETURN:
    case VK_SPACE:
        if (m_iHighlighted >= 0)
            ChooseItem(m_iHighlighted);
        else
            CloseMenu();
        return TRUE;
    default:
        break;
    }
    // A mnemonic: the letter after '&'.
    const wchar_t key = static_cast<wchar_t>(::MapVirtualKeyW(nChar, MAPVK_VK_TO_CHAR));
    if (key) {
        for (int i = 0; i < GetMenuItemCount(); ++i) {
            const CString& text = m_items[static_cast<size_t>(i)].text;
            const int amp = text.Find(L'&');
            if (amp >= 0 && amp + 1 < text.GetLength() && ::towupper(text[amp + 1]) == ::towupper(key)) {
                ChooseItem(i);
                return TRUE;
            }
        }
    }
    // Other keys do nothing while a menu is open.
    return TRUE;
}

LRESULT CBCGPPopupMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Clicks never activate the menu, so the owner stays active.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Nothing is erased, since the buffered paint fills the whole client area.
        return 1;
    case WM_PAINT:
        skinui::PaintBuffered(this, [this](CDC* dc) { PaintMenu(dc); }, true);
        return 0;
    case WM_KEYDOWN:
        // Reached when a menu has the keyboard focus; the key goes to the innermost menu.
        if (CBCGPPopupMenu* active = GetActiveMenu())
            active->HandleKey(static_cast<UINT>(wParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        // The innermost menu holds the capture: the point goes to the menu under it.
        CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ClientToScreen(&screen);
        // A move that leaves the pointer where it stood is the system's own (a window came or went
        // under it), not the user pointing: the item the keys chose stays.
        if (message == WM_MOUSEMOVE) {
            POINT& last = PopupMenuSession::LastPointer();
            if (screen.x == last.x && screen.y == last.y)
                return 0;
            last = screen;
        }
        // Moves highlight and may open sub-menus; releases choose. Presses over a menu do nothing.
        CBCGPPopupMenu* menu = PopupMenuSession::MenuAt(screen);
        if (menu) {
            CPoint pt = screen;
            menu->ScreenToClient(&pt);
            const int item = menu->ItemFromPoint(pt);
            if (message == WM_MOUSEMOVE)
                menu->Highlight(item, TRUE);
            else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP)
                menu->ChooseItem(item);
            return 0;
        }
        // The pointer is outside every menu.
        CBCGPPopupMenu* top = GetTopMenu();
        CBCGPToolBar* bar = top ? top->m_pParentBar : nullptr;
        if (message == WM_MOUSEMOVE) {
            // Over another menu of the menu bar: that one opens instead.
            if (bar && bar->m_hWnd) {
                CPoint pt = screen;
                bar->ScreenToClient(&pt);
                auto* button = DYNAMIC_DOWNCAST(CBCGPToolbarMenuButton, bar->GetButton(bar->HitTest(pt)));
                if (button && !button->IsDroppedDown() && button->GetMenu() && !button->IsDisabled()) {
                    // The old menu closes first; its WM_DESTROY tells the bar before the new
                    // button drops down.
                    top->CloseMenu();
                    button->OnDropDown();
                }
            }
            return 0;
        }
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            // A press outside closes all menus; a release outside is ignored.
            if (top)
                top->CloseMenu();
        }
        return 0;
    }
    case WM_CAPTURECHANGED: {
        // Capture taken by a window that is none of the menus (another program, a dialog).
        HWND to = reinterpret_cast<HWND>(lParam);
        bool ours = false;
        for (CBCGPPopupMenu* menu : PopupMenuSession::Menus())
            ours = ours || menu->m_hWnd == to;
        if (!ours && to) {
            if (CBCGPPopupMenu* top = GetTopMenu())
                top->CloseMenu();
        }
        return 0;
    }
    case WM_CANCELMODE:
        // A system cancel closes all menus.
        if (CBCGPPopupMenu* top = GetTopMenu())
            top->CloseMenu();
        return 0;
    case WM_DESTROY: {
        // Leaves the session first, so the hook goes with the last menu, then clears the parent's
        // pointer so it does not point at a deleted menu.
        PopupMenuSession::Closed(this);
        if (m_pParentMenu && m_pParentMenu->m_pSubMenu == this)
            m_pParentMenu->m_pSubMenu = nullptr;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // Only the outermost menu tells its bar, and only while the bar window still exists.
        if (!m_pParentMenu && m_pParentBar && ::IsWindow(m_pParentBar->m_hWnd))
            m_pParentBar->OnPopupMenuClosed();
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CBCGPPopupMenu::PostNcDestroy()
{
    // Menus must therefore be made with new, as OpenSubMenu and TrackPopupMenuModal do.
    delete this;
}

namespace skinui {

UINT TrackPopupMenuModal(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bRightAlign)
{
    if (!hMenu)
        return 0;
    auto* popup = new CBCGPPopupMenu;
    // Track mode keeps the command from being posted; bOwnMessage makes pWndOwner the message
    // window.
    popup->m_bTrackMode = TRUE;
    popup->SetRightAlign(bRightAlign);
    if (!popup->Create(pWndOwner, x, y, hMenu, TRUE, TRUE)) {
        // Create failed, so no window exists and PostNcDestroy will not delete the menu.
        delete popup;
        return 0;
    }
    // The handle is kept because the object is deleted when its window closes; the loop tests only
    // the handle.
    const HWND hwnd = popup->m_hWnd;
    MSG msg;
    while (::IsWindow(hwnd)) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT and -1 on error.
        if (got <= 0) {
            // The program is ending: the quit goes back for the main loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            if (CBCGPPopupMenu* top = CBCGPPopupMenu::GetTopMenu())
                top->CloseMenu();
            return 0;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // 0 when the menus closed without a choice, since Create reset the command.
    return CBCGPPopupMenu::GetLastTrackedCommand();
}

} // namespace skinui
