/*
 * Extends the MDI frame with optional tab groups and a windows dialog. Each Group holds child
 * handles, the child in front, and a strip window that paints the group's tabs. Children post a
 * registered message to the frame when created, destroyed, retitled or activated, and RecalcLayout
 * also leads to UpdateMDITabbedGroups. There SyncGroups matches the groups to the MDI client's
 * real children, and then each strip and front child is placed over its share of the client while
 * the other children are hidden. Splitting, moving and the strip's clicks change the groups and
 * then run the same update. The windows dialog is built in memory and lists the children by handle
 * for activating or closing.
 */
#include "BCGPMDIFrameWnd.h"
#include <windowsx.h>
#include <algorithm>
#include "DockManager.h"
#include "DrawManager.h"
#include "GlobalData.h"
#include "VisualManager.h"
#include "Workspace.h"

namespace {

// Posted to the frame when a child came, went, was activated or retitled.
UINT UpdateTabsMessage()
{
    // Registered once; the message is posted, so the tab update runs after the child's own message
    // has finished.
    static const UINT message = ::RegisterWindowMessageW(L"SkinUI.UpdateMDITabs");
    return message;
}

// These bits are removed from a child shown in the tabs and given back in plain MDI.
const DWORD kFrameBits = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The windows dialog, made in memory: a list of the children and its buttons.
enum { kListId = 100, kCloseWindowsId = 101 };

// Each character becomes one WORD, and the terminating zero is included: "AB" adds 'A', 'B', 0.
void AppendString(std::vector<WORD>& t, const wchar_t* s)
{
    do
        t.push_back(static_cast<WORD>(*s));
    while (*s++);
}

void AppendItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const wchar_t* text)
{
    // t counts WORDs, so an odd size means one pad word is needed to reach the next 4-byte offset.
    while (t.size() % 2)   // items start on DWORD boundaries
        t.push_back(0);
    DLGITEMTEMPLATE item = { style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id };
    const WORD* raw = reinterpret_cast<const WORD*>(&item);
    t.insert(t.end(), raw, raw + sizeof item / sizeof(WORD));
    // 0xFFFF followed by an atom names a predefined class by ordinal: 0x0080 is the button class
    // and 0x0083 the list box class.
    t.push_back(0xFFFF);
    t.push_back(cls);
    AppendString(t, text);
    t.push_back(0);   // no creation data
}

std::vector<WORD> WindowsDialogTemplate()
{
    std::vector<WORD> t;
    // Four items, in a 270x150 dialog-unit box; DS_SETFONT requires the point size and face name
    // after the title, which follow below.
    DLGTEMPLATE dlg = { DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 4, 0, 0, 270, 150 };
    const WORD* raw = reinterpret_cast<const WORD*>(&dlg);
    t.insert(t.end(), raw, raw + sizeof dlg / sizeof(WORD));
    t.push_back(0);   // no menu
    t.push_back(0);   // the dialog class
    AppendString(t, L"Windows");
    // The font's point size, read because of DS_SETFONT.
    t.push_back(8);
    AppendString(t, L"MS Shell Dlg");
    AppendItem(t, LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 186, 136,
               kListId, 0x0083, L"");
    AppendItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 200, 7, 63, 14, IDOK, 0x0080, L"&Activate");
    AppendItem(t, BS_PUSHBUTTON | WS_TABSTOP, 200, 25, 63, 14, kCloseWindowsId, 0x0080, L"&Close Window(s)");
    AppendItem(t, BS_PUSHBUTTON | WS_TABSTOP, 200, 129, 63, 14, IDCANCEL, 0x0080, L"Close");
    return t;
}

void FillWindowsList(HWND dlg, CBCGPMDIFrameWnd* frame)
{
    // The list is rebuilt from scratch. Each item carries its child's handle, so a selection maps
    // back to its window even when titles repeat.
    HWND list = ::GetDlgItem(dlg, kListId);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    CMDIChildWnd* active = frame->MDIGetActive();
    // Only windows with a permanent CMDIChildWnd object are listed; any other child of the MDI
    // client is skipped.
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(child)))
            continue;
        wchar_t title[256] = {};
        ::GetWindowTextW(child, title, 256);
        const LRESULT index = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
        ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(child));
        if (active && active->m_hWnd == child)
            ::SendMessageW(list, LB_SETSEL, TRUE, index);
    }
}

INT_PTR CALLBACK WindowsDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    // DWLP_USER is null until WM_INITDIALOG stores the frame passed through
    // DialogBoxIndirectParamW, so frame is used only in later messages.
    auto* frame = reinterpret_cast<CBCGPMDIFrameWnd*>(::GetWindowLongPtrW(dlg, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtrW(dlg, DWLP_USER, lParam);
        FillWindowsList(dlg, reinterpret_cast<CBCGPMDIFrameWnd*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        HWND list = ::GetDlgItem(dlg, kListId);
        const UINT id = LOWORD(wParam);
        if (id == IDOK || (id == kListId && HIWORD(wParam) == LBN_DBLCLK)) {
            int index = 0;
            // With room for one index, only the first selected item in list order is activated;
            // with nothing selected, the dialog still closes.
            if (::SendMessageW(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&index)) == 1) {
                HWND child = reinterpret_cast<HWND>(::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
                // The child may have closed since the list was filled.
                if (::IsWindow(child))
                    frame->MDIActivate(CWnd::FromHandle(child));
            }
            ::EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (id == kCloseWindowsId) {
            const int count = static_cast<int>(::SendMessageW(list, LB_GETSELCOUNT, 0, 0));
            // LB_GETSELCOUNT can return LB_ERR (-1), which is clamped to an empty selection.
            std::vector<int> chosen(static_cast<size_t>(std::max(count, 0)));
            if (count > 0)
                ::SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(chosen.data()));
            // All handles are read before any child is closed.
            std::vector<HWND> children;
            for (int index : chosen)
                children.push_back(reinterpret_cast<HWND>(::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
            // A child may refuse (unsaved work it asks about); it then stays in the list.
            for (HWND child : children)
                if (::IsWindow(child))
                    ::SendMessageW(child, WM_CLOSE, 0, 0);
            // The refill shows only the children that are still there.
            FillWindowsList(dlg, frame);
            return TRUE;
        }
        if (id == IDCANCEL) {
            ::EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    // FALSE leaves every other message to the default dialog processing.
    return FALSE;
}

} // namespace

namespace skinui {

void LayoutTabGroups(const RECT& client, int count, BOOL bVert, RECT* groups)
{
    // A zero or negative count leaves groups untouched; otherwise each group gets the weight 1, an
    // equal share along the chosen direction.
    if (count <= 0)
        return;
    std::vector<int> weights(static_cast<size_t>(count), 1);
    SplitAlong(client, bVert != FALSE, weights.data(), weights.size(), groups);
}

} // namespace skinui

// ---------------------------------------------------------------------------------------------
// CBCGPMDIFrameWnd

IMPLEMENT_DYNCREATE(CBCGPMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CBCGPMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CBCGPMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    // The tabs are laid out after the base layout has sized the MDI client, since the group
    // rectangles come from its client area.
    CBCGPFrameBase::RecalcLayout(bNotify);
    UpdateMDITabbedGroups();
}

BOOL CBCGPMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    if (!CMDIFrameWnd::CreateClient(lpCreateStruct, pWindowMenu))
        return FALSE;
    // Slid-out panes lie over the client: it must not paint over them.
    ::SetWindowLongPtrW(m_hWndMDIClient, GWL_STYLE, ::GetWindowLongPtrW(m_hWndMDIClient, GWL_STYLE) | WS_CLIPSIBLINGS);
    // Whether new children keep their own styles follows the current tab mode.
    KeepChildStyles(m_bTabbedGroups != FALSE);
    return TRUE;
}

void CBCGPMDIFrameWnd::KeepChildStyles(bool keep)
{
    // While the tabs lay the children out, a child keeps the styles it is made with (none of a
    // frame's: PlaceNewChild); plain MDI gives each child its caption and frame.
    if (!m_hWndMDIClient)
        return;
    const LONG_PTR style = ::GetWindowLongPtrW(m_hWndMDIClient, GWL_STYLE);
    ::SetWindowLongPtrW(m_hWndMDIClient, GWL_STYLE, keep ? (style | MDIS_ALLCHILDSTYLES) : (style & ~static_cast<LONG_PTR>(MDIS_ALLCHILDSTYLES)));
}

void CBCGPMDIFrameWnd::EnableMDITabbedGroups(BOOL bEnable, const CBCGPMDITabParams& params)
{
    // The params are stored even when the mode does not change; such a call does not lay anything
    // out again.
    m_tabParams = params;
    if (bEnable == m_bTabbedGroups)
        return;
    m_bTabbedGroups = bEnable;
    KeepChildStyles(bEnable != FALSE);
    if (!bEnable) {
        // Back to plain MDI: every child framed and shown again.
        for (Group& g : m_groups) {
            for (HWND child : g.children)
                if (::IsWindow(child)) {
                    SetChildFramed(child, true);
                    ::ShowWindow(child, SW_SHOWNOACTIVATE);
                }
            if (g.strip && g.strip->m_hWnd)
                g.strip->DestroyWindow();
        }
        // The group records and their strip objects are dropped together.
        m_groups.clear();
        // Plain MDI gets its client edge back and tab mode removes it; the SWP_FRAMECHANGED call
        // below makes either change take effect.
        if (m_hWndMDIClient)
            ::SetWindowLongPtrW(m_hWndMDIClient, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWndMDIClient, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    } else if (m_hWndMDIClient) {
        ::SetWindowLongPtrW(m_hWndMDIClient, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWndMDIClient, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    }
    if (m_hWndMDIClient)
        ::SetWindowPos(m_hWndMDIClient, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RecalcLayout();
}

void CBCGPMDIFrameWnd::SetChildFramed(HWND child, bool framed)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE));
    // Unframing also clears WS_MAXIMIZE, and a maximized child is first restored through the MDI
    // client, so the client leaves its maximized state rather than only losing the bit.
    const DWORD wanted = framed ? (style | kFrameBits) : (style & ~kFrameBits & ~WS_MAXIMIZE);
    if (!framed && (style & WS_MAXIMIZE))
        ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
    // Styles are written only when they change; SWP_FRAMECHANGED then recomputes the child's
    // non-client area.
    if (wanted != style) {
        ::SetWindowLongPtrW(child, GWL_STYLE, static_cast<LONG_PTR>(wanted));
        ::SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void CBCGPMDIFrameWnd::SyncGroups()
{
    std::vector<HWND> children;
    // The live children are those under the MDI client with a permanent CMDIChildWnd object.
    for (HWND child = m_hWndMDIClient ? ::GetWindow(m_hWndMDIClient, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(child)))
            children.push_back(child);
    const auto alive = [&children](HWND h) { return std::find(children.begin(), children.end(), h) != children.end(); };
    // Handles of closed children are dropped from every group first.
    for (Group& g : m_groups)
        g.children.erase(std::remove_if(g.children.begin(), g.children.end(), [&](HWND h) { return !alive(h); }), g.children.end());
    CMDIChildWnd* activeChild = MDIGetActive();
    const HWND active = activeChild ? activeChild->m_hWnd : nullptr;
    // Children that match no group go to the active child's group, or to group 0 when the active
    // child is in none.
    int target = std::max(0, FindMDITabGroup(activeChild));
    // Children new to the tabs join the group they were made in (PlaceNewChild put them in its
    // place), else the one the user works in, in the order they were made.
    std::vector<CMDIChildWnd*> fresh;
    for (HWND child : children)
        if (FindMDITabGroup(CWnd::FromHandle(child)) < 0)
            fresh.push_back(static_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(child)));
    // m_nCreationSerial keeps the new tabs in the order their children were made.
    std::sort(fresh.begin(), fresh.end(),
              [](const CMDIChildWnd* a, const CMDIChildWnd* b) { return a->m_nCreationSerial < b->m_nCreationSerial; });
    for (CMDIChildWnd* child : fresh) {
        if (m_groups.empty())
            m_groups.emplace_back();
        const int count = static_cast<int>(m_groups.size());
        // A target past the last group falls back to the last group.
        int group = std::min(target, count - 1);
        CRect place;
        child->GetWindowRect(&place);
        ::MapWindowPoints(nullptr, m_hWndMDIClient, reinterpret_cast<POINT*>(&place), 2);
        // A child whose rectangle, in client coordinates, equals a group body exactly joins that
        // group, because PlaceNewChild gave it that rectangle: with two groups, a child at
        // GroupBody(1, 2) goes to group 1.
        for (int i = 0; i < count; ++i)
            if (GroupBody(i, count) == place)
                group = i;
        m_groups[static_cast<size_t>(group)].children.push_back(child->m_hWnd);
    }
    // Empty groups are removed, but never the last one, so at least one group stays once any
    // exists.
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (it->children.empty() && m_groups.size() > 1) {
            if (it->strip && it->strip->m_hWnd)
                it->strip->DestroyWindow();
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
    // The application's active child becomes the front of its group; a group whose front child is
    // gone falls back to its first child, or to null when empty.
    for (Group& g : m_groups) {
        if (std::find(g.children.begin(), g.children.end(), active) != g.children.end())
            g.active = active;
        if (std::find(g.children.begin(), g.children.end(), g.active) == g.children.end())
            g.active = g.children.empty() ? nullptr : g.children.front();
    }
}

CRect CBCGPMDIFrameWnd::GroupArea(int nGroup, int count) const
{
    // The tabs lay every child out inside the client: it has nothing to scroll, and scroll bars
    // left from a child that stood out of it (before the tabs took it) would take its room.
    if (::GetWindowLongPtrW(m_hWndMDIClient, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL))
        ::ShowScrollBar(m_hWndMDIClient, SB_BOTH, FALSE);
    RECT client = {};
    ::GetClientRect(m_hWndMDIClient, &client);
    // At least one rectangle is made even for count 0, and nGroup is clamped, so an out-of-range
    // index gives the nearest group.
    std::vector<RECT> rects(static_cast<size_t>(std::max(count, 1)));
    skinui::LayoutTabGroups(client, static_cast<int>(rects.size()), m_bVertGroups, rects.data());
    return CRect(rects[static_cast<size_t>(std::clamp(nGroup, 0, static_cast<int>(rects.size()) - 1))]);
}

CRect CBCGPMDIFrameWnd::GroupBody(int nGroup, int count) const
{
    const CRect r = GroupArea(nGroup, count);
    // A thin gap parts groups that stand side by side.
    const int gap = nGroup + 1 < count ? 3 : 0;
    return CRect(r.left, r.top + CBCGPMDITabGroupWnd::GetHeight(), r.right - (m_bVertGroups ? gap : 0),
                 r.bottom - (m_bVertGroups ? 0 : gap));
}

bool CBCGPMDIFrameWnd::PlaceNewChild(RECT& rect, DWORD& style) const
{
    // False leaves the caller's rectangle and style as they were.
    if (!m_bTabbedGroups || !m_hWndMDIClient)
        return false;
    // New children join the group of the active child (SyncGroups).
    const int count = std::max(1, GetMDITabGroupCount());
    // A new child takes the body of the active child's group, or of group 0.
    rect = GroupBody(std::max(0, FindMDITabGroup(MDIGetActive())), count);
    // Framing bits and the maximized state are stripped so the child fits the body exactly.
    style &= ~(kFrameBits | WS_MAXIMIZE);
    return true;
}

void CBCGPMDIFrameWnd::UpdateMDITabbedGroups()
{
    // m_inTabLayout makes any nested call during the layout return at once; moving and showing
    // children sends messages back into the frame.
    if (!m_bTabbedGroups || !m_hWndMDIClient || m_inTabLayout)
        return;
    m_inTabLayout = true;
    SyncGroups();
    const int count = static_cast<int>(m_groups.size());
    const int stripHeight = CBCGPMDITabGroupWnd::GetHeight();
    for (size_t i = 0; i < m_groups.size(); ++i) {
        Group& g = m_groups[i];
        const CRect r = GroupArea(static_cast<int>(i), count);
        const CRect body = GroupBody(static_cast<int>(i), count);
        // Strips are made when first needed; a strip that fails to create skips its group this
        // time and is tried again on the next update.
        if (!g.strip) {
            g.strip = std::make_unique<CBCGPMDITabGroupWnd>(this, static_cast<int>(i));
            if (!g.strip->Create(m_hWndMDIClient)) {
                g.strip.reset();
                continue;
            }
        }
        // The index is set again on each pass because groups shift when one is inserted or erased.
        g.strip->SetGroup(static_cast<int>(i));
        // The MDI client activates the child it finds under a button press by position, hidden
        // or not: the shown child goes above its hidden tabs, and the strip above all children,
        // so that a press on either never finds a hidden one.
        for (HWND child : g.children) {
            SetChildFramed(child, false);
            if (child == g.active)
                ::SetWindowPos(child, HWND_TOP, body.left, body.top, body.Width(), body.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
            else
                ::ShowWindow(child, SW_HIDE);
        }
        // The strip has the body's width, so it leaves out the same gap, and it sits at the top of
        // the group's area.
        g.strip->SetWindowPos(&CWnd::wndTop, r.left, r.top, body.Width(), stripHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        g.strip->Invalidate();
    }
    // The guard is cleared before MDIActivate, whose activation message posts another update.
    m_inTabLayout = false;
    // The MDI client activates only a shown child when the active one closes, and the other
    // tabs are hidden: the tab now in front becomes the active child, not only the one shown.
    if (!MDIGetActive())
        for (const Group& g : m_groups)
            if (g.active && ::IsWindow(g.active)) {
                // The first group with a live front child supplies the new active child.
                MDIActivate(CWnd::FromHandle(g.active));
                break;
            }
}

std::vector<CMDIChildWnd*> CBCGPMDIFrameWnd::GetMDITabGroupChildren(int nGroup) const
{
    std::vector<CMDIChildWnd*> result;
    // An out-of-range group gives an empty list; handles with no permanent CMDIChildWnd object are
    // skipped.
    if (nGroup < 0 || nGroup >= GetMDITabGroupCount())
        return result;
    for (HWND child : m_groups[static_cast<size_t>(nGroup)].children)
        if (auto* frame = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(child)))
            result.push_back(frame);
    return result;
}

CMDIChildWnd* CBCGPMDIFrameWnd::GetMDITabGroupActive(int nGroup) const
{
    if (nGroup < 0 || nGroup >= GetMDITabGroupCount())
        return nullptr;
    return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(m_groups[static_cast<size_t>(nGroup)].active));
}

int CBCGPMDIFrameWnd::FindMDITabGroup(const CWnd* pChild) const
{
    // Null, or a child that is in no group, gives -1.
    if (!pChild)
        return -1;
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (std::find(m_groups[i].children.begin(), m_groups[i].children.end(), pChild->m_hWnd) != m_groups[i].children.end())
            return static_cast<int>(i);
    return -1;
}

void CBCGPMDIFrameWnd::TakeOutOfGroup(int nGroup, HWND child)
{
    // nGroup must be a valid index; callers pass the result of FindMDITabGroup after checking it.
    Group& g = m_groups[static_cast<size_t>(nGroup)];
    const auto it = std::find(g.children.begin(), g.children.end(), child);
    if (it == g.children.end())
        return;
    // The neighbour of the child that leaves comes to the front.
    const size_t index = static_cast<size_t>(it - g.children.begin());
    g.children.erase(it);
    if (g.active == child)
        g.active = g.children.empty() ? nullptr : g.children[std::min(index, g.children.size() - 1)];
}

BOOL CBCGPMDIFrameWnd::MDITabNewGroup(BOOL bVert)
{
    if (!m_bTabbedGroups)
        return FALSE;
    SyncGroups();
    CMDIChildWnd* active = MDIGetActive();
    const int from = FindMDITabGroup(active);
    // A group of one child cannot give it away: there would be an empty group left.
    if (from < 0 || m_groups[static_cast<size_t>(from)].children.size() < 2)
        return FALSE;
    if (m_groups.size() > 1 && (bVert != FALSE) != (m_bVertGroups != FALSE))
        return FALSE;   // groups go all one way
    // The first split sets the direction for all groups.
    m_bVertGroups = bVert;
    TakeOutOfGroup(from, active->m_hWnd);
    Group made;
    made.children.push_back(active->m_hWnd);
    made.active = active->m_hWnd;
    // The new group goes right after the group the child left.
    m_groups.insert(m_groups.begin() + from + 1, std::move(made));
    UpdateMDITabbedGroups();
    return TRUE;
}

BOOL CBCGPMDIFrameWnd::MDITabMoveToNextGroup(BOOL bNext)
{
    if (!m_bTabbedGroups)
        return FALSE;
    SyncGroups();
    CMDIChildWnd* active = MDIGetActive();
    const int from = FindMDITabGroup(active);
    // There is no wrapping: moving past the first or last group returns FALSE.
    const int to = from + (bNext ? 1 : -1);
    if (from < 0 || to < 0 || to >= GetMDITabGroupCount())
        return FALSE;
    TakeOutOfGroup(from, active->m_hWnd);
    // The moved child goes to the end of its new group and comes to the front there; a source
    // group left empty is removed by SyncGroups during the update.
    m_groups[static_cast<size_t>(to)].children.push_back(active->m_hWnd);
    m_groups[static_cast<size_t>(to)].active = active->m_hWnd;
    UpdateMDITabbedGroups();
    return TRUE;
}

BOOL CBCGPMDIFrameWnd::EnableWindowsDialog(UINT uiMenuId, UINT uiMenuTextResId, BOOL bShowAllways, BOOL bShowHelpButton,
                                           BOOL bShowSaveButton)
{
    CString text;
    // The default text is used when the string resource does not load.
    if (!text.LoadString(uiMenuTextResId))
        text = L"&Windows...";
    return EnableWindowsDialog(uiMenuId, text, bShowAllways, bShowHelpButton, bShowSaveButton);
}

// The last three flags are accepted but not used.
BOOL CBCGPMDIFrameWnd::EnableWindowsDialog(UINT uiMenuId, LPCTSTR lpszMenuText, BOOL, BOOL, BOOL)
{
    m_uiWindowsDlgMenuId = uiMenuId;
    m_strWindowsDlgMenuText = lpszMenuText ? lpszMenuText : L"&Windows...";
    // The item goes at the end of the window menu, once.
    if (HMENU window = m_hWnd ? FindWindowMenu(::GetMenu(m_hWnd)) : nullptr)
        if (::GetMenuState(window, uiMenuId, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
            ::AppendMenuW(window, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(window, MF_STRING, uiMenuId, m_strWindowsDlgMenuText);
        }
    // The result only tells whether a non-zero id was given.
    return uiMenuId != 0;
}

void CBCGPMDIFrameWnd::ShowWindowsDialog()
{
    // The template is built anew for each call and lives in this vector for as long as the modal
    // dialog runs.
    std::vector<WORD> tmpl = WindowsDialogTemplate();
    ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), m_hWnd,
                              WindowsDialogProc, reinterpret_cast<LPARAM>(this));
}

void CBCGPMDIFrameWnd::OnDestroy()
{
    // Tab mode is switched off before the base destroy runs, so any update arriving during
    // teardown returns at once.
    m_bTabbedGroups = FALSE;
    m_groups.clear();
    CMDIFrameWnd::OnDestroy();
}

BOOL CBCGPMDIFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The children's posted message is consumed here.
    if (message == UpdateTabsMessage()) {
        UpdateMDITabbedGroups();
        *pResult = 0;
        return TRUE;
    }
    // The windows dialog's command when the program did not take it over.
    if (message == WM_COMMAND && lParam == 0 && m_uiWindowsDlgMenuId && LOWORD(wParam) == m_uiWindowsDlgMenuId &&
        !m_Impl.HasCommandHandler(m_uiWindowsDlgMenuId)) {
        ShowWindowsDialog();
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_INITMENUPOPUP && m_uiWindowsDlgMenuId) {
        // The base pass runs first because it can grey items that no handler claims; the dialog's
        // item is enabled again afterwards.
        const BOOL handled = CBCGPFrameBase::OnWndMsg(message, wParam, lParam, pResult);
        // The windows dialog is always there to open, with a handler of its own or not.
        ::EnableMenuItem(reinterpret_cast<HMENU>(wParam), m_uiWindowsDlgMenuId, MF_BYCOMMAND | MF_ENABLED);
        return handled;
    }
    return CBCGPFrameBase::OnWndMsg(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------------
// CBCGPMDIChildWnd

IMPLEMENT_DYNCREATE(CBCGPMDIChildWnd, CMDIChildWnd)

CBCGPMDIFrameWnd* CBCGPMDIChildWnd::GetBCGPMDIFrame() const
{
    // Null when the MDI frame is not a CBCGPMDIFrameWnd.
    return DYNAMIC_DOWNCAST(CBCGPMDIFrameWnd, GetMDIFrame());
}

void CBCGPMDIChildWnd::OnChangeVisualManager()
{
    if (!m_hWnd)
        return;
    // RDW_FRAME repaints the caption too, and the posted update makes the strips repaint with the
    // new look.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->PostMessage(UpdateTabsMessage());
}

BOOL CBCGPMDIChildWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base runs first and the update is only posted, so after WM_DESTROY the frame looks at
    // the children once this one is gone.
    const BOOL handled = CMDIChildWnd::OnWndMsg(message, wParam, lParam, pResult);
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SETTEXT:
    case WM_MDIACTIVATE:
        if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->m_hWnd)
            frame->PostMessage(UpdateTabsMessage());
        break;
    default:
        break;
    }
    return handled;
}

// ---------------------------------------------------------------------------------------------
// CBCGPMDITabGroupWnd

BOOL CBCGPMDITabGroupWnd::Create(HWND hWndMDIClient)
{
    const CString cls = globalData.RegisterWindowClass(L"BCGPMDITabs");
    // The strip is a child of the MDI client with no size until UpdateMDITabbedGroups places it.
    return CreateEx(0, cls, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, hWndMDIClient, nullptr);
}

int CBCGPMDITabGroupWnd::GetHeight()
{
    // The strip is 12 px taller than the text.
    return globalData.GetTextHeight() + 12;
}

CRect CBCGPMDITabGroupWnd::GetTabRect(int nIndex) const
{
    const std::vector<CMDIChildWnd*> children = m_pFrame->GetMDITabGroupChildren(m_nGroup);
    if (nIndex < 0 || nIndex >= static_cast<int>(children.size()))
        return CRect();
    CRect client;
    GetClientRect(&client);
    CClientDC dc(const_cast<CBCGPMDITabGroupWnd*>(this));
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    std::vector<int> widths;
    int total = 0;
    for (CMDIChildWnd* child : children) {
        CString title;
        child->GetWindowText(title);
        // A tab's width is the text plus 24 and 18 px, plus the icon space when icons are shown,
        // capped at 260.
        const int w = dc.GetTextExtent(title).cx + 24 + 18 + (m_pFrame->GetMDITabParams().m_bTabIcons && child->GetIcon(FALSE) ? globalData.GetSmallIconSpace() : 0);
        widths.push_back(std::min(w, 260));
        total += widths.back();
    }
    dc.SelectObject(old);
    const int available = client.Width() - 4;
    int left = 2;
    for (int i = 0; i < nIndex; ++i)
        left += total > available ? widths[static_cast<size_t>(i)] * available / total : widths[static_cast<size_t>(i)];
    const int w = total > available ? widths[static_cast<size_t>(nIndex)] * available / total : widths[static_cast<size_t>(nIndex)];
    return CRect(left, client.top + 3, left + w, client.bottom);
}

CRect CBCGPMDITabGroupWnd::GetCloseRect(int nIndex) const
{
    const std::vector<CMDIChildWnd*> children = m_pFrame->GetMDITabGroupChildren(m_nGroup);
    // Only the front tab of the group has a close button, and only when the params ask for one.
    if (nIndex < 0 || nIndex >= static_cast<int>(children.size()) || !m_pFrame->GetMDITabParams().m_bActiveTabCloseButton ||
        children[static_cast<size_t>(nIndex)] != m_pFrame->GetMDITabGroupActive(m_nGroup))
        return CRect();
    const CRect tab = GetTabRect(nIndex);
    const CPoint c(tab.right - 12, tab.CenterPoint().y);
    // A 14x14 square centred 12 px inside the tab's right edge.
    return CRect(c.x - 7, c.y - 7, c.x + 7, c.y + 7);
}

int CBCGPMDITabGroupWnd::TabFromPoint(CPoint pt) const
{
    // The first tab containing the point wins; -1 when none does.
    const int count = static_cast<int>(m_pFrame->GetMDITabGroupChildren(m_nGroup).size());
    for (int i = 0; i < count; ++i)
        if (GetTabRect(i).PtInRect(pt))
            return i;
    return -1;
}

void CBCGPMDITabGroupWnd::Paint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    manager->OnFillTabArea(pDC, client, TRUE);
    const std::vector<CMDIChildWnd*> children = m_pFrame->GetMDITabGroupChildren(m_nGroup);
    CMDIChildWnd* front = m_pFrame->GetMDITabGroupActive(m_nGroup);
    CMDIChildWnd* active = m_pFrame->MDIGetActive();
    // hot is the tab under the mouse (or -1), and closeHot tells whether the mouse is over that
    // tab's close button.
    const auto [hot, closeHot] = m_hover.Hot();
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        CMDIChildWnd* child = children[static_cast<size_t>(i)];
        CRect r = GetTabRect(i);
        const BOOL isFront = child == front;
        // The front tab of the group the user works in carries the accent; other groups' front
        // tabs stay light.
        if (isFront && child != active) {
            pDC->FillSolidRect(r, skinui::Mix(globalData.clrBarFace, manager->GetAccentColor(), 0.35));
        } else {
            manager->OnDrawTab(pDC, r, isFront, i == hot, TRUE);
        }
        r.left += 10;
        if (m_pFrame->GetMDITabParams().m_bTabIcons)
            if (HICON icon = child->GetIcon(FALSE)) {
                ::DrawIconEx(pDC->m_hDC, r.left, r.CenterPoint().y - globalData.GetSmallIconSize() / 2, icon, globalData.GetSmallIconSize(), globalData.GetSmallIconSize(), 0, nullptr, DI_NORMAL);
                r.left += globalData.GetSmallIconSpace();
            }
        CString title;
        child->GetWindowText(title);
        // 22 px are kept free on the right for the close button.
        r.right -= 22;
        // White text goes only on the accent-filled front tab of the active child.
        pDC->SetTextColor(isFront && child == active ? RGB(255, 255, 255) : manager->GetTabTextColor(isFront, i == hot));
        pDC->DrawText(title, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        const CRect close = GetCloseRect(i);
        if (!close.IsRectEmpty()) {
            const COLORREF glyph = child == active ? RGB(255, 255, 255) : globalData.clrBarText;
            // closeHot can be true only for the tab that has a close rectangle, which is the front
            // one being drawn.
            if (closeHot)
                pDC->FillSolidRect(close, child == active ? skinui::Lighter(manager->GetAccentColor(), 0.25)
                                                          : skinui::Darker(globalData.clrBarFace, 0.1));
            const CPoint c = close.CenterPoint();
            CBCGPDrawManager dm(*pDC);
            // Two crossing lines draw the X.
            dm.DrawLine(c.x - 3, c.y - 3, c.x + 4, c.y + 4, glyph);
            dm.DrawLine(c.x + 3, c.y - 3, c.x - 4, c.y + 4, glyph);
        }
    }
    pDC->SelectObject(old);
}

BOOL CBCGPMDITabGroupWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_ERASEBKGND:
        *pResult = 1;
        return TRUE;
    case WM_PAINT:
        skinui::PaintBuffered(this, [this](CDC* dc) { Paint(dc); });
        *pResult = 0;
        return TRUE;
    case WM_MOUSEMOVE: {
        const int hot = TabFromPoint(pt);
        // A tab index of -1 gives an empty close rectangle, so the hover state is then (-1,
        // false); the strip repaints only when the state changes.
        if (m_hover.Move(m_hWnd, { hot, GetCloseRect(hot).PtInRect(pt) }))
            Invalidate();
        *pResult = 0;
        return TRUE;
    }
    case WM_MOUSELEAVE:
        if (m_hover.Leave())
            Invalidate();
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
    // The left button acts on press, the middle button on release.
    case WM_MBUTTONUP: {
        const int tab = TabFromPoint(pt);
        const std::vector<CMDIChildWnd*> children = m_pFrame->GetMDITabGroupChildren(m_nGroup);
        if (tab >= 0) {
            // The index is valid because the list comes from the same group that TabFromPoint just
            // measured.
            CMDIChildWnd* child = children[static_cast<size_t>(tab)];
            // The close button and a middle click close the child; a click brings it up.
            if (message == WM_MBUTTONUP || GetCloseRect(tab).PtInRect(pt))
                child->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
            else
                m_pFrame->MDIActivate(child);
        }
        *pResult = 0;
        return TRUE;
    }
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
}
