/*
 * Keeps a frame's control bars in one ordered list of entries, each holding a bar, one side, a
 * column number and an auto-hide flag, and places them from that list: fixed bars outermost, then
 * the auto-hide strips, then one slot per column of resizable panes, which its members then share.
 * Docking, floating, tabbing and pinning calls each edit the list and then call
 * AdjustDockingLayout, which first registers frame children it has not seen. A tab group stands in
 * the list for all its panes, and the panes inside it have no entries of their own. SaveState and
 * LoadState write and read one registry record of DWORDs per bar id. The auto-hide strip draws one
 * button per pinned pane and slides a pane out on hover or click.
 */
#include "DockManager.h"
#include <windowsx.h>
#include <algorithm>
#include <map>
#include "DockingControlBar.h"
#include "GlobalData.h"
#include "MiniFrameWnd.h"
#include "TabbedControlBar.h"
#include "VisualManager.h"
#include "Win32Owners.h"

namespace {

// The index into this table is a side's number everywhere in the file: m_autoHideBars is indexed
// by it, and indices 0 and 1 are the horizontal sides.
const DWORD kSides[4] = { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT };

// Returns the first side set in the mask, in kSides order, so CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT
// gives 2 (left), and a mask with no side bit gives 0 (top).
int SideIndex(DWORD side)
{
    for (int i = 0; i < 4; ++i)
        if (side & kSides[i])
            return i;
    return 0;
}

// Reduces any alignment mask to exactly one side; an empty mask becomes CBRS_ALIGN_TOP.
DWORD SingleSide(DWORD align)
{
    return kSides[SideIndex(align)];
}

bool IsHorizontalSide(DWORD side)
{
    return side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
}

// True only for exactly one of the four side values, so 0 or a combined mask such as
// CBRS_ALIGN_ANY fails.
bool IsSingleSide(DWORD side)
{
    return std::find(std::begin(kSides), std::end(kSides), side) != std::end(kSides);
}

// Registry values of one bar, all 32-bit, so that a state written by one build reads in another.
struct BarRecord {
    // These defaults matter to ReadRecord: a value missing from the registry keeps its default
    // here, so an absent Visible reads as shown and every other absent field reads as 0.
    DWORD order = 0, side = 0, column = 0, width = 0, height = 0, visible = 1, floating = 0, autoHide = 0;
    LONG floatLeft = 0, floatTop = 0, floatRight = 0, floatBottom = 0;
    DWORD tabGroup = 0, tabIndex = 0, activeTab = 0;
};

// Exactly one of the two member pointers is set per field: udw for unsigned fields, l for the
// signed floating edges. This lets one table drive both writing and reading.
struct RecordField {
    const wchar_t* name;
    DWORD BarRecord::*udw;
    LONG BarRecord::*l;
};

// The order here is the order of names and values passed to the registry helpers; a BarRecord
// field with no entry here is neither saved nor loaded.
const RecordField kFields[] = {
    { L"Order", &BarRecord::order, nullptr },        { L"Side", &BarRecord::side, nullptr },
    { L"Column", &BarRecord::column, nullptr },      { L"Width", &BarRecord::width, nullptr },
    { L"Height", &BarRecord::height, nullptr },      { L"Visible", &BarRecord::visible, nullptr },
    { L"Floating", &BarRecord::floating, nullptr },  { L"AutoHide", &BarRecord::autoHide, nullptr },
    { L"FloatLeft", nullptr, &BarRecord::floatLeft }, { L"FloatTop", nullptr, &BarRecord::floatTop },
    { L"FloatRight", nullptr, &BarRecord::floatRight }, { L"FloatBottom", nullptr, &BarRecord::floatBottom },
    { L"TabGroup", &BarRecord::tabGroup, nullptr },  { L"TabIndex", &BarRecord::tabIndex, nullptr },
    { L"ActiveTab", &BarRecord::activeTab, nullptr },
};
// Sizes the fixed arrays of RecordValues, so it must follow kFields.
const size_t kFieldCount = sizeof kFields / sizeof kFields[0];

// A floating bar narrower or lower than this is no place to restore.
const int kMinFloatingSize = 8;

// One subkey per bar id under the base key: a base of Layout and id 1001 give Layout\Bar-1001.
CString BarKey(LPCTSTR base, UINT id)
{
    CString key;
    key.Format(L"%s\\Bar-%u", base, id);
    return key;
}

// Parallel arrays of names and values in kFields order, in the form the registry helpers take.
struct RecordValues {
    const wchar_t* names[kFieldCount];
    DWORD values[kFieldCount];
};

// The LONG floating edges are cast bit for bit to DWORD, so -10 is stored as 0xFFFFFFF6, and
// ReadRecord casts it back to -10.
RecordValues ValuesOf(const BarRecord& r)
{
    RecordValues v;
    for (size_t i = 0; i < kFieldCount; ++i) {
        v.names[i] = kFields[i].name;
        v.values[i] = kFields[i].udw ? r.*kFields[i].udw : static_cast<DWORD>(r.*kFields[i].l);
    }
    return v;
}

// True only if the key could be created and every value was written.
bool WriteRecord(LPCTSTR key, const BarRecord& r)
{
    const RecordValues v = ValuesOf(r);
    return skinui::WriteRegistryDwords(key, v.names, v.values, kFieldCount);
}

// The values found under the key replace the record's; the others stay.
bool ReadRecord(LPCTSTR key, BarRecord& r)
{
    // The values array starts from the record's current values, and each one is copied back into
    // the record afterwards. The call fails only when the key cannot be opened (a negative
    // result); a key holding none of the names still returns true.
    RecordValues v = ValuesOf(r);
    if (skinui::ReadRegistryDwords(key, v.names, v.values, kFieldCount) < 0)
        return false;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].udw)
            r.*kFields[i].udw = v.values[i];
        else
            r.*kFields[i].l = static_cast<LONG>(v.values[i]);
    }
    return true;
}

// A docked length counts only between the pane minimum and the screen extent; a negative screen
// metric becomes 0, and then no length passes.
bool IsPaneLength(DWORD length, int screen)
{
    return length >= static_cast<DWORD>(CBCGPDockingControlBar::GetMinSize()) && length <= static_cast<DWORD>(std::max(screen, 0));
}

// A record may have been left by an older build or edited by hand: what it says is taken only
// where it fits the bar it names, else the bar keeps what it has. A side is one side the bar may
// dock at; sizes, tab groups and auto-hide belong to docking panes, and a pane joins the group of
// another pane only; a floating place lies on a screen.
void MendRecord(BarRecord& r, CBCGPBaseControlBar* bar, const CBCGPDockManager& manager)
{
    // An enabled alignment of 0 puts no limit on the side. Otherwise a stored side that is not a
    // single side, or that the bar may not dock at, is replaced by the bar's current side reduced
    // to one.
    const DWORD enabled = bar->GetEnabledAlignment();
    if (!IsSingleSide(r.side) || (enabled && !(enabled & r.side)))
        r.side = SingleSide(bar->GetCurrentAlignment());
    const CRect floating(r.floatLeft, r.floatTop, r.floatRight, r.floatBottom);
    // A stored floating rectangle that is too small, too large or on no monitor is replaced by the
    // bar's own recent floating rectangle.
    if (!skinui::IsUsableScreenRect(floating, kMinFloatingSize)) {
        const CRect recent = bar->GetRecentFloatingRect();
        r.floatLeft = recent.left;
        r.floatTop = recent.top;
        r.floatRight = recent.right;
        r.floatBottom = recent.bottom;
    }
    // A bar that cannot float is restored docked.
    if (!bar->CanFloat())
        r.floating = 0;
    // Bars that are not docking panes get no auto-hide or tab data, so LoadState never tries to
    // pin or tab them.
    auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, bar);
    if (!pane) {
        r.autoHide = r.tabGroup = r.tabIndex = r.activeTab = 0;
        return;
    }
    const CSize docked = pane->GetDockedSize();
    // Widths and heights outside IsPaneLength fall back to the pane's current docked size.
    if (!IsPaneLength(r.width, ::GetSystemMetrics(SM_CXVIRTUALSCREEN)))
        r.width = static_cast<DWORD>(docked.cx);
    if (!IsPaneLength(r.height, ::GetSystemMetrics(SM_CYVIRTUALSCREEN)))
        r.height = static_cast<DWORD>(docked.cy);
    if (!(pane->GetControlBarStyle() & CBRS_BCGP_AUTOHIDE))
        r.autoHide = 0;
    // tabGroup holds the id of the group's first tab. The group is dropped when that id names no
    // docking pane, or when the pane names itself while not at index 0; a head naming itself at
    // index 0 is kept.
    if (r.tabGroup) {
        auto* head = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, manager.FindBarByID(r.tabGroup));
        if (!head || (head == pane && r.tabIndex > 0))
            r.tabGroup = r.tabIndex = 0;
    }
}

} // namespace

namespace skinui {

// Maps the MFC dock bar ids to a side; any other id gives 0 so that callers fall back to the bar's
// own alignment.
DWORD AlignmentOfDockBar(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
    }
}

// Cuts rect into count parts along one axis: along the width when horizontalEdge is set, along the
// height otherwise. Weights below 1 count as 1. Each part gets length * weight / total, rounded
// down, and the last part takes what is left, so the parts tile the rectangle exactly. Length 100
// with weights 1,1,1 gives 33, 33 and 34. A count of 0 writes nothing.
void SplitAlong(const RECT& rect, bool horizontalEdge, const int* weights, size_t count, RECT* parts)
{
    long long total = 0;
    for (size_t i = 0; i < count; ++i)
        total += std::max(weights[i], 1);
    const int length = horizontalEdge ? rect.right - rect.left : rect.bottom - rect.top;
    int pos = horizontalEdge ? rect.left : rect.top;
    const int end = horizontalEdge ? rect.right : rect.bottom;
    for (size_t i = 0; i < count; ++i) {
        // Rounding leaves the remainder to the last part, so the final edge always lands on end.
        const int share = i + 1 == count ? end - pos : static_cast<int>(length * std::max(weights[i], 1) / std::max(total, 1LL));
        parts[i] = rect;
        if (horizontalEdge) {
            parts[i].left = pos;
            parts[i].right = pos + share;
        } else {
            parts[i].top = pos;
            parts[i].bottom = pos + share;
        }
        pos += share;
    }
}

// Returns the side whose edge lies less than zone pixels from pt, or 0 when pt is outside the area
// or far from every edge.
DWORD DockZoneAtPoint(const RECT& area, POINT pt, int zone)
{
    if (pt.x < area.left || pt.x >= area.right || pt.y < area.top || pt.y >= area.bottom)
        return 0;
    // The nearest edge wins where two zones meet in a corner.
    const int distances[4] = { pt.y - area.top, area.bottom - 1 - pt.y, pt.x - area.left, area.right - 1 - pt.x };
    // The distances are ordered top, bottom, left, right, and a strict < keeps the earlier side on
    // a tie. In area (0,0)-(800,600) with zone 40, the point (10,300) gives distances
    // {300,299,10,789}, so left wins with 10 < 40.
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (distances[i] < distances[best])
            best = i;
    return distances[best] < zone ? kSides[best] : 0;
}

// A rectangle is usable when both sides are at least minSize, neither exceeds twice the larger of
// the virtual and primary screen, and some monitor intersects it (MONITOR_DEFAULTTONULL returns
// null otherwise).
bool IsUsableScreenRect(const RECT& rect, int minSize)
{
    // In 64 bits: stored edges may lie anywhere in 32.
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    // A window a little larger than the desktop is a place the user may leave it in.
    const long long maxWidth = 2LL * std::max(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CXSCREEN));
    const long long maxHeight = 2LL * std::max(::GetSystemMetrics(SM_CYVIRTUALSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    return width >= minSize && height >= minSize && width <= maxWidth && height <= maxHeight &&
           ::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr;
}

// Creates or opens the key under HKEY_CURRENT_USER. A failed value does not stop the later ones;
// the result is false if the key or any value failed.
bool WriteRegistryDwords(LPCTSTR key, const wchar_t* const names[], const DWORD values[], size_t count)
{
    win32::RegKey hkey;
    if (!hkey.Create(HKEY_CURRENT_USER, key, KEY_WRITE))
        return false;
    bool ok = true;
    for (size_t i = 0; i < count; ++i)
        ok &= hkey.WriteDword(names[i], values[i]);
    return ok;
}

// Returns -1 when the key cannot be opened, else how many of the names were read; callers treat
// any non-negative result as a found record.
int ReadRegistryDwords(LPCTSTR key, const wchar_t* const names[], DWORD values[], size_t count)
{
    win32::RegKey hkey;
    if (!hkey.Open(HKEY_CURRENT_USER, key, KEY_READ))
        return -1;
    int read = 0;
    for (size_t i = 0; i < count; ++i)
        read += hkey.ReadDword(names[i], values[i]) ? 1 : 0;
    return read;
}

// Shifts the window without resizing it: first far enough back that its far edge lies inside the
// area, then no lower than the area's near edge. A 200-wide window at 700 in area 0..800 moves to
// 600. A window wider than the area stays pinned to the area's left or top and overhangs the other
// edge.
RECT MovedInside(const RECT& window, const RECT& area)
{
    // In 64 bits: the edges may lie anywhere in 32.
    const long long width = static_cast<long long>(window.right) - window.left;
    const long long height = static_cast<long long>(window.bottom) - window.top;
    const auto place = [](long long low, long long size, long long areaLow, long long areaHigh) {
        if (low + size > areaHigh)
            low = areaHigh - size;
        return std::max(low, areaLow);
    };
    const long long left = place(window.left, width, area.left, area.right);
    const long long top = place(window.top, height, area.top, area.bottom);
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width), static_cast<LONG>(top + height)};
}

// With a positive fraction, the rectangle keeps that share of the screen and has equal margins on
// each side: a 1000x800 screen at 0.5 gives {250,200,750,600}. Otherwise size is centred, and a
// size larger than the screen gives negative left and top.
RECT CenteredRect(SIZE screen, double fraction, SIZE size)
{
    RECT r;
    if (fraction > 0) {
        const int mx = static_cast<int>((1.0 - fraction) * 0.5 * screen.cx);
        const int my = static_cast<int>((1.0 - fraction) * 0.5 * screen.cy);
        r = { mx, my, screen.cx - mx, screen.cy - my };
    } else {
        r.left = (screen.cx - size.cx) / 2;
        r.top = (screen.cy - size.cy) / 2;
        r.right = r.left + size.cx;
        r.bottom = r.top + size.cy;
    }
    return r;
}

} // namespace skinui

// ---------------------------------------------------------------------------------------------
// CBCGPDockManager

CBCGPDockManager::CBCGPDockManager(CFrameWnd* pFrame) : m_pFrame(pFrame)
{
}

CBCGPDockManager::~CBCGPDockManager()
{
    // The tab groups' windows are children of the frame and went with it; what is left of
    // them must not reach back into panes that are gone.
    for (auto& group : m_tabGroups)
        if (group->m_hWnd)
            group->DestroyWindow();
}

// A linear search; the pointer it returns lies in m_entries and becomes invalid after any insert
// or erase there.
CBCGPDockManager::Entry* CBCGPDockManager::Find(const CBCGPBaseControlBar* pBar)
{
    for (Entry& e : m_entries)
        if (e.bar == pBar)
            return &e;
    return nullptr;
}

const CBCGPDockManager::Entry* CBCGPDockManager::Find(const CBCGPBaseControlBar* pBar) const
{
    for (const Entry& e : m_entries)
        if (e.bar == pBar)
            return &e;
    return nullptr;
}

// A pane inside a tab group has no entry (its group has), yet counts as known, so
// RegisterChildBars does not add it a second time.
BOOL CBCGPDockManager::IsKnown(const CBCGPBaseControlBar* pBar) const
{
    if (Find(pBar))
        return TRUE;
    const auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, const_cast<CBCGPBaseControlBar*>(pBar));
    return pane && pane->IsTabbed();
}

// The entry goes at the end of the list, which makes it the innermost on its side when laid out. A
// side of 0 becomes top, and a negative column takes a new column number.
void CBCGPDockManager::AddEntry(CBCGPBaseControlBar* pBar, DWORD side, int column)
{
    m_entries.push_back({ pBar, SingleSide(side ? side : CBRS_ALIGN_TOP), column < 0 ? m_nextColumn++ : column, false });
    pBar->SetCurrentAlignment(m_entries.back().side);
}

// The side comes from the dock bar id, then the bar's current alignment, then its enabled
// alignment, then top. A floating bar keeps its entry and column and docks through DockToFrame. A
// docked bar is taken out of any tab group, removed and appended with a new column. The rectangle
// argument is not used.
void CBCGPDockManager::DockControlBar(CBCGPBaseControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    DWORD side = skinui::AlignmentOfDockBar(nDockBarID);
    if (!side)
        side = pBar->GetCurrentAlignment();
    if (!side)
        side = pBar->GetEnabledAlignment();
    side = SingleSide(side ? side : CBRS_ALIGN_TOP);
    if (pBar->IsFloating()) {
        if (Entry* e = Find(pBar))
            e->side = side;
        DockToFrame(pBar, side);
        return;
    }
    // Detaching first gives the pane an entry of its own, which the erase below then removes
    // before the pane is re-added.
    if (auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, pBar); pane && pane->IsTabbed())
        DetachFromTab(pane);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [pBar](const Entry& e) { return e.bar == pBar; }),
                    m_entries.end());
    AddEntry(pBar, side);
    AdjustDockingLayout();
}

// Puts the bar in the target's column, before the target when dwAlignment includes top or left and
// after it otherwise. It fails for an unknown or auto-hidden target, for a null bar, or for a bar
// placed beside itself.
BOOL CBCGPDockManager::DockBarBeside(CBCGPBaseControlBar* pBar, CBCGPBaseControlBar* pTarget, DWORD dwAlignment)
{
    // Beside a pane of a tab group is beside the group.
    if (auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, pTarget); pane && pane->IsTabbed())
        pTarget = pane->GetParentTabbedBar();
    const Entry* target = Find(pTarget);
    if (!pBar || !target || pBar == pTarget || target->autoHide)
        return FALSE;
    if (pBar->IsFloating())
        pBar->GetParentMiniFrame()->ReleaseBar();
    if (auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, pBar); pane && pane->IsTabbed())
        DetachFromTab(pane);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [pBar](const Entry& e) { return e.bar == pBar; }),
                    m_entries.end());
    // The target is looked up again because the erase above may have shifted the entries that
    // target pointed into.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [pTarget](const Entry& e) { return e.bar == pTarget; });
    const bool before = (dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT)) != 0;
    const Entry made = { pBar, it->side, it->column, false };
    m_entries.insert(before ? it : it + 1, made);
    pBar->SetCurrentAlignment(made.side);
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    AdjustDockingLayout();
    return TRUE;
}

// A bar without an entry is added with the given side, or its current one. A bar already docked on
// another side moves there in a new column at the end of the list. A call with no alignment, or
// with the same side, only shows the bar again and lays out.
BOOL CBCGPDockManager::DockToFrame(CBCGPBaseControlBar* pBar, DWORD dwAlignment)
{
    if (!pBar || !pBar->m_hWnd)
        return FALSE;
    if (pBar->IsFloating())
        pBar->GetParentMiniFrame()->ReleaseBar();
    Entry* e = Find(pBar);
    if (!e) {
        AddEntry(pBar, dwAlignment ? dwAlignment : pBar->GetCurrentAlignment());
        e = &m_entries.back();
    } else if (dwAlignment && SingleSide(dwAlignment) != e->side) {
        // A new side: the bar goes innermost there, in a column of its own.
        Entry moved = *e;
        moved.side = SingleSide(dwAlignment);
        moved.column = m_nextColumn++;
        // The index is taken from the pointer because erase needs an iterator.
        m_entries.erase(m_entries.begin() + (e - m_entries.data()));
        m_entries.push_back(moved);
        e = &m_entries.back();
    }
    pBar->SetCurrentAlignment(e->side);
    // A hidden or pinned bar stays out of sight; AdjustDockingLayout decides what is shown.
    if (pBar->IsBarVisible() && !e->autoHide)
        pBar->ShowWindow(SW_SHOWNOACTIVATE);
    AdjustDockingLayout();
    return TRUE;
}

// The bar leaves any tab group and is unpinned. It keeps an entry while floating, so that docking
// later returns it to its side. An empty rectangle becomes the bar's floating size at the cursor.
BOOL CBCGPDockManager::FloatControlBar(CBCGPBaseControlBar* pBar, CRect rectFloat, bool bShow)
{
    if (!pBar || !pBar->m_hWnd || !pBar->CanFloat())
        return FALSE;
    auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, pBar);
    if (pane && pane->IsTabbed())
        DetachFromTab(pane);
    if (pane && pane->IsAutoHideMode())
        SetAutoHide(pane, FALSE);
    if (!Find(pBar))
        AddEntry(pBar, pBar->GetCurrentAlignment());
    if (rectFloat.IsRectEmpty()) {
        const CSize size = pBar->CalcFloatingSize();
        CPoint at;
        ::GetCursorPos(&at);
        rectFloat = CRect(at, size);
    }
    pBar->m_rectRecentFloating = rectFloat;
    // A bar already in a mini frame is only moved: the frame is offset by its border and caption
    // so that the bar itself lands at rectFloat.left and rectFloat.top.
    if (CBCGPMiniFrameWnd* frame = pBar->GetParentMiniFrame()) {
        CRect r = rectFloat;
        ::AdjustWindowRectEx(&r, 0, FALSE, 0);
        frame->SetWindowPos(nullptr, rectFloat.left - CBCGPMiniFrameWnd::GetBorderSize(),
                            rectFloat.top - CBCGPMiniFrameWnd::GetBorderSize() - frame->GetCaptionHeight(), 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    CBCGPMiniFrameWnd* frame = nullptr;
    // The mini frame class comes from the bar's runtime class when that class derives from
    // CBCGPMiniFrameWnd, else the base class is used.
    if (pBar->m_pMiniFrameRTC && pBar->m_pMiniFrameRTC->IsDerivedFrom(RUNTIME_CLASS(CBCGPMiniFrameWnd)))
        frame = static_cast<CBCGPMiniFrameWnd*>(pBar->m_pMiniFrameRTC->CreateObject());
    if (!frame)
        frame = new CBCGPMiniFrameWnd;
    // The frame deletes itself with its window, a failed creation included.
    if (!frame->Create(pBar, rectFloat, bShow && pBar->IsBarVisible()))
        return FALSE;
    AdjustDockingLayout();
    return TRUE;
}

// Removes every trace of the bar: its entry, any auto-hide strip button and the full-screen list.
// It does not lay out again.
void CBCGPDockManager::RemoveControlBar(CBCGPBaseControlBar* pBar)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [pBar](const Entry& e) { return e.bar == pBar; }),
                    m_entries.end());
    for (auto& strip : m_autoHideBars)
        if (strip) {
            auto panes = strip->GetPanes();
            panes.erase(std::remove(panes.begin(), panes.end(), pBar), panes.end());
            strip->SetPanes(panes);
        }
    m_hiddenForFullScreen.erase(std::remove(m_hiddenForFullScreen.begin(), m_hiddenForFullScreen.end(), pBar),
                                m_hiddenForFullScreen.end());
}

// Searches GetAllBars, so a pane inside a tab group is found by its id, while the group itself is
// not.
CBCGPBaseControlBar* CBCGPDockManager::FindBarByID(UINT nID) const
{
    for (CBCGPBaseControlBar* bar : GetAllBars())
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

// Lists the bars in entry order, with each tab group replaced by its tabs in tab order.
std::vector<CBCGPBaseControlBar*> CBCGPDockManager::GetAllBars() const
{
    std::vector<CBCGPBaseControlBar*> bars;
    for (const Entry& e : m_entries) {
        if (auto* group = DYNAMIC_DOWNCAST(CBCGPTabbedControlBar, e.bar)) {
            for (int i = 0; i < group->GetTabsNum(); ++i)
                bars.push_back(group->GetTab(i));
        } else {
            bars.push_back(e.bar);
        }
    }
    return bars;
}

// Makes a group around pFirst using the pane's group runtime class when it derives from
// CBCGPTabbedControlBar. The group takes over the pane's entry, keeping its side, column and
// place, and m_tabGroups owns it. If CreateGroup fails, the unique_ptr deletes the object and null
// is returned.
CBCGPTabbedControlBar* CBCGPDockManager::MakeTabGroup(CBCGPDockingControlBar* pFirst)
{
    std::unique_ptr<CBCGPTabbedControlBar> group;
    if (pFirst->m_pTabbedControlBarRTC && pFirst->m_pTabbedControlBarRTC->IsDerivedFrom(RUNTIME_CLASS(CBCGPTabbedControlBar)))
        group.reset(static_cast<CBCGPTabbedControlBar*>(pFirst->m_pTabbedControlBarRTC->CreateObject()));
    if (!group)
        group = std::make_unique<CBCGPTabbedControlBar>();
    if (pFirst->IsFloating())
        pFirst->GetParentMiniFrame()->ReleaseBar();
    if (!group->CreateGroup(pFirst))
        return nullptr;
    // The group takes the pane's place.
    if (Entry* e = Find(pFirst))
        e->bar = group.get();
    else
        AddEntry(group.get(), pFirst->GetCurrentAlignment());
    m_tabGroups.push_back(std::move(group));
    return m_tabGroups.back().get();
}

// The target's group is its parent group, or the target itself when it is a group. A bar already
// in that group is left as it is. Otherwise the bar leaves its old group, is unpinned and
// unfloated; a group is made around the target if there is none, and the bar's own entry is
// removed because the group's entry now stands for it.
CBCGPTabbedControlBar* CBCGPDockManager::AttachToTab(CBCGPDockingControlBar* pBar, CBCGPDockingControlBar* pTarget, BOOL bSetActive)
{
    if (!pBar || !pTarget || pBar == pTarget || !pBar->m_hWnd || !pTarget->m_hWnd)
        return nullptr;
    CBCGPTabbedControlBar* group = pTarget->GetParentTabbedBar();
    if (!group)
        group = DYNAMIC_DOWNCAST(CBCGPTabbedControlBar, pTarget);
    if (group && group == pBar->GetParentTabbedBar())
        return group;
    if (pBar->IsTabbed())
        DetachFromTab(pBar);
    if (pBar->IsAutoHideMode())
        SetAutoHide(pBar, FALSE);
    if (pBar->IsFloating())
        pBar->GetParentMiniFrame()->ReleaseBar();
    if (!group) {
        if (pTarget->IsAutoHideMode())
            SetAutoHide(pTarget, FALSE);
        group = MakeTabGroup(pTarget);
        if (!group)
            return nullptr;
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [pBar](const Entry& e) { return e.bar == pBar; }),
                    m_entries.end());
    group->AddTab(pBar, bSetActive);
    UpdateAutoHideBars();
    AdjustDockingLayout();
    return group;
}

// The pane gets an entry at the group's side and column, appended at the end, and takes the
// group's docked size. A call for a pane in no group does nothing.
void CBCGPDockManager::DetachFromTab(CBCGPDockingControlBar* pBar)
{
    CBCGPTabbedControlBar* group = pBar ? pBar->GetParentTabbedBar() : nullptr;
    if (!group)
        return;
    Entry* ge = Find(group);
    const DWORD side = ge ? ge->side : group->GetCurrentAlignment();
    const int column = ge ? ge->column : -1;
    group->RemoveTab(pBar);
    pBar->SetDockedSize(group->GetDockedSize());
    AddEntry(pBar, side, column);
    // Once a group holds at most one pane it is dissolved: its remaining pane replaces it in its
    // entry, or the entry is dropped when no pane remains. The window is destroyed and the object
    // is freed from m_tabGroups.
    if (group->GetTabsNum() <= 1) {
        // A group of one is no group: its last pane takes its place.
        CBCGPDockingControlBar* last = group->GetTab(0);
        if (last) {
            group->RemoveTab(last);
            last->SetDockedSize(group->GetDockedSize());
        }
        if (Entry* e = Find(group)) {
            if (last)
                e->bar = last;
            else
                m_entries.erase(m_entries.begin() + (e - m_entries.data()));
        }
        if (group->IsFloating())
            group->GetParentMiniFrame()->ReleaseBar();
        group->DestroyWindow();
        m_tabGroups.erase(std::remove_if(m_tabGroups.begin(), m_tabGroups.end(),
                                         [group](const std::unique_ptr<CBCGPTabbedControlBar>& g) { return g.get() == group; }),
                          m_tabGroups.end());
        if (last)
            last->ShowWindow(last->IsBarVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    pBar->ShowWindow(SW_SHOWNOACTIVATE);
    UpdateAutoHideBars();
    AdjustDockingLayout();
}

// A pane in a group is pinned or unpinned as the whole group. Pinning fails for a floating bar or
// a side outside m_dwAutoHideAlignment; either call fails for a bar without an entry.
BOOL CBCGPDockManager::SetAutoHide(CBCGPDockingControlBar* pBar, BOOL bAutoHide)
{
    if (!pBar)
        return FALSE;
    if (CBCGPTabbedControlBar* group = pBar->GetParentTabbedBar())
        pBar = group;   // a group pins as one
    Entry* e = Find(pBar);
    if (!e)
        return FALSE;
    if (bAutoHide && !(m_dwAutoHideAlignment & e->side))
        return FALSE;
    if (bAutoHide && pBar->IsFloating())
        return FALSE;
    e->autoHide = bAutoHide != FALSE;
    pBar->m_bAutoHide = bAutoHide;
    pBar->m_bSlidOut = FALSE;
    // Any pending slide-out is cancelled, and SWP_FRAMECHANGED makes the window recompute its
    // non-client area for the new mode.
    pBar->KillTimer(1);
    pBar->ShowWindow(bAutoHide || !pBar->IsBarVisible() ? SW_HIDE : SW_SHOWNOACTIVATE);
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    UpdateAutoHideBars();
    AdjustDockingLayout();
    return TRUE;
}

// May return null: a strip exists only once a pane has been pinned on that side.
CBCGPAutoHideDockBar* CBCGPDockManager::GetAutoHideBar(DWORD dwAlignment) const
{
    return m_autoHideBars[SideIndex(dwAlignment)].get();
}

// Sorts the pinned entries into the four sides. A strip is made on first need and then kept even
// when empty; AdjustDockingLayout hides empty strips. A strip whose creation fails is dropped, and
// the next call tries again.
void CBCGPDockManager::UpdateAutoHideBars()
{
    std::vector<CBCGPDockingControlBar*> panes[4];
    for (const Entry& e : m_entries)
        if (e.autoHide)
            if (auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, e.bar))
                panes[SideIndex(e.side)].push_back(pane);
    for (int i = 0; i < 4; ++i) {
        if (panes[i].empty() && !m_autoHideBars[i])
            continue;
        if (!m_autoHideBars[i]) {
            m_autoHideBars[i] = std::make_unique<CBCGPAutoHideDockBar>(this, kSides[i]);
            if (!m_autoHideBars[i]->Create(m_pFrame)) {
                m_autoHideBars[i].reset();
                continue;
            }
        }
        m_autoHideBars[i]->SetPanes(panes[i]);
    }
}

// Bars with no entry are added at their current side, each in a new column. Auto-hide strips and
// tab groups are skipped, because they are placed by other means.
void CBCGPDockManager::RegisterChildBars()
{
    // Bars made in the frame but never docked take their place by their own style.
    for (HWND child = ::GetWindow(m_pFrame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = DYNAMIC_DOWNCAST(CBCGPBaseControlBar, CWnd::FromHandlePermanent(child));
        if (!bar || IsKnown(bar) || DYNAMIC_DOWNCAST(CBCGPAutoHideDockBar, bar))
            continue;
        bool group = false;
        for (auto& g : m_tabGroups)
            group |= g.get() == bar;
        if (!group)
            AddEntry(bar, bar->GetCurrentAlignment());
    }
}

// The pane slides out over m_rectInner, reaching its docked width or height inward from its side
// and clipped to that rectangle. With inner (200,50,1000,700), a left pane of width 300 gets right
// = 500. A bar without an entry gets the whole inner rectangle.
CRect CBCGPDockManager::GetSlideOutRect(CBCGPDockingControlBar* pBar) const
{
    const Entry* e = Find(pBar);
    CRect r = m_rectInner;
    if (!e)
        return r;
    const CSize size = pBar->GetDockedSize();
    switch (e->side) {
    case CBRS_ALIGN_LEFT: r.right = std::min(r.left + size.cx, r.right); break;
    case CBRS_ALIGN_RIGHT: r.left = std::max(r.right - size.cx, r.left); break;
    case CBRS_ALIGN_TOP: r.bottom = std::min(r.top + size.cy, r.bottom); break;
    default: r.top = std::max(r.bottom - size.cy, r.top); break;
    }
    return r;
}

// m_inLayout stops the recursion that window moves and the calls made from here could cause.
void CBCGPDockManager::AdjustDockingLayout()
{
    if (!m_pFrame || !m_pFrame->m_hWnd || m_inLayout)
        return;
    m_inLayout = true;
    RegisterChildBars();

    struct Placed {
        CBCGPBaseControlBar* bar;   // null for a column of panes
        int column;
        DWORD side;
    };
    std::vector<Placed> placed;
    std::vector<appframe::BarPlacement> placements;
    // Fixed bars outermost, then the auto-hide strips, then the columns of panes.
    for (const Entry& e : m_entries) {
        if (e.bar->IsResizable() || e.bar->IsFloating() || !e.bar->IsBarVisible())
            continue;
        const bool horz = IsHorizontalSide(e.side);
        placed.push_back({ e.bar, 0, e.side });
        // Fixed bars keep their own size along their side.
        placements.push_back({ e.side, e.bar->CalcFixedLayout(FALSE, horz) });
    }
    for (int i = 0; i < 4; ++i)
        if (m_autoHideBars[i] && !m_autoHideBars[i]->GetPanes().empty()) {
            placed.push_back({ m_autoHideBars[i].get(), 0, kSides[i] });
            placements.push_back({ kSides[i], m_autoHideBars[i]->CalcFixedLayout(FALSE, i < 2) });
        }
    // Placements before this index are the fixed bars and the strips; those from here on are pane
    // columns.
    const size_t innerStart = placed.size();
    std::vector<int> columnsDone;
    // One placement per column: the first visible, unpinned, docked entry of a column gives its
    // side and thickness, and later entries of the same column are skipped.
    for (const Entry& e : m_entries) {
        if (!e.bar->IsResizable() || e.bar->IsFloating() || !e.bar->IsBarVisible() || e.autoHide)
            continue;
        if (std::find(columnsDone.begin(), columnsDone.end(), e.column) != columnsDone.end())
            continue;
        columnsDone.push_back(e.column);
        placed.push_back({ nullptr, e.column, e.side });
        placements.push_back({ e.side, e.bar->CalcFixedLayout(FALSE, IsHorizontalSide(e.side)) });
    }

    CRect client;
    m_pFrame->GetClientRect(&client);
    std::vector<RECT> rects(placed.size());
    RECT rest;
    appframe::LayoutBars(client, placements.data(), placements.size(), rects.data(), &rest);
    // What the panes may slide out over: inside the fixed bars and the strips.
    std::vector<RECT> outer(innerStart);
    // Laying out only the outer placements again gives the area inside the fixed bars and strips,
    // which slide-out panes may cover.
    appframe::LayoutBars(client, placements.data(), innerStart, outer.data(), &m_rectInner);
    m_rectClientArea = rest;

    std::vector<std::pair<CBCGPBaseControlBar*, RECT>> moves;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].bar) {
            moves.push_back({ placed[i].bar, rects[i] });
            continue;
        }
        std::vector<CBCGPBaseControlBar*> members;
        std::vector<int> weights;
        // The column's members are its shown, docked, unpinned entries in list order. Each weight
        // is the member's length along the column: its width on top or bottom, its height on left
        // or right.
        for (const Entry& e : m_entries)
            if (e.column == placed[i].column && !e.bar->IsFloating() && e.bar->IsBarVisible() && !e.autoHide) {
                members.push_back(e.bar);
                const CSize s = e.bar->CalcFixedLayout(FALSE, !IsHorizontalSide(e.side));
                weights.push_back(IsHorizontalSide(e.side) ? s.cx : s.cy);
            }
        std::vector<RECT> parts(members.size());
        skinui::SplitAlong(rects[i], IsHorizontalSide(placed[i].side), weights.data(), weights.size(), parts.data());
        for (size_t k = 0; k < members.size(); ++k)
            moves.push_back({ members[k], parts[k] });
    }

    // The moves are deferred so that they apply together; the extra slot is for the view. If
    // DeferWindowPos fails it returns null, and the remaining moves and EndDeferWindowPos are
    // skipped.
    HDWP defer = ::BeginDeferWindowPos(static_cast<int>(moves.size()) + 1);
    for (auto& [bar, r] : moves) {
        if (!defer)
            break;
        defer = ::DeferWindowPos(defer, bar->m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // The view window, with id AFX_IDW_PANE_FIRST, fills what the bars leave.
    if (HWND pane = ::GetDlgItem(m_pFrame->m_hWnd, AFX_IDW_PANE_FIRST); pane && defer)
        defer = ::DeferWindowPos(defer, pane, nullptr, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (defer)
        ::EndDeferWindowPos(defer);
    // Docked bars that the user hid, and empty strips, stay out of sight.
    for (const Entry& e : m_entries)
        if (!e.bar->IsFloating() && (!e.bar->IsBarVisible() || (e.autoHide && !static_cast<CBCGPDockingControlBar*>(e.bar)->IsSlidOut())))
            e.bar->ShowWindow(SW_HIDE);
    for (auto& strip : m_autoHideBars)
        if (strip && strip->GetPanes().empty())
            strip->ShowWindow(SW_HIDE);
    // A pane that is slid out is put on top, over its slide-out rectangle.
    for (const Entry& e : m_entries)
        if (e.autoHide)
            if (auto* pane = static_cast<CBCGPDockingControlBar*>(e.bar); pane->IsSlidOut()) {
                const CRect r = GetSlideOutRect(pane);
                pane->SetWindowPos(&CWnd::wndTop, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
            }
    m_inLayout = false;
}

// Docking zones are 40 pixels deep inside the view area, in screen coordinates. The allowed sides
// are those both the bar and the manager enable; a manager alignment of 0 allows any side.
BOOL CBCGPDockManager::DockAtPoint(CBCGPBaseControlBar* pBar, CPoint ptScreen)
{
    if (!pBar || !m_pFrame->m_hWnd)
        return FALSE;
    CRect area = m_rectClientArea;
    m_pFrame->ClientToScreen(&area);
    const DWORD allowed = pBar->GetEnabledAlignment() & (m_dwEnabledAlignment ? m_dwEnabledAlignment : CBRS_ALIGN_ANY);
    const DWORD side = skinui::DockZoneAtPoint(area, ptScreen, 40) & allowed;
    if (side)
        return DockToFrame(pBar, side);
    // On another pane's caption: join it as a tab.
    auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, pBar);
    // A tab group cannot itself be dropped into another group as a tab.
    if (!pane || DYNAMIC_DOWNCAST(CBCGPTabbedControlBar, pane))
        return FALSE;
    for (const Entry& e : m_entries) {
        auto* target = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, e.bar);
        if (!target || target == pane || e.autoHide || target->IsFloating() || !target->IsWindowVisible())
            continue;
        CRect caption = target->GetCaptionRect();
        CRect window;
        target->GetWindowRect(&window);
        caption.OffsetRect(window.TopLeft());
        if (caption.PtInRect(ptScreen)) {
            CBCGPDockingControlBar* into = target;
            // Dropping on a group's caption attaches to its active pane, so that AttachToTab finds
            // the group through that pane.
            if (auto* group = DYNAMIC_DOWNCAST(CBCGPTabbedControlBar, target))
                into = group->GetActiveBar();
            return into && AttachToTab(pane, into, TRUE) != nullptr;
        }
    }
    return FALSE;
}

// Hiding records every visible bar; showing brings back only those still in the list, then forgets
// the record.
void CBCGPDockManager::HideAllForFullScreen(BOOL bHide)
{
    if (bHide) {
        m_hiddenForFullScreen.clear();
        for (const Entry& e : m_entries)
            if (e.bar->IsBarVisible()) {
                m_hiddenForFullScreen.push_back(e.bar);
                e.bar->ShowControlBar(FALSE, TRUE, FALSE);
            }
    } else {
        for (CBCGPBaseControlBar* bar : m_hiddenForFullScreen)
            if (Find(bar))
                bar->ShowControlBar(TRUE, TRUE, FALSE);
        m_hiddenForFullScreen.clear();
    }
    UpdateAutoHideBars();
    AdjustDockingLayout();
}

// Writes one record per bar id. A tab group writes one record per tab, each with the group's
// order, side, column, size and floating state, plus tabGroup (the first tab's id), its own tab
// index and the active tab. A repeated id is written only once. The result is false if any write
// failed.
BOOL CBCGPDockManager::SaveState(LPCTSTR lpszKey) const
{
    bool ok = true;
    std::map<UINT, bool> seen;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        BarRecord group;
        // order is the entry's index, which LoadState uses to restore the list order.
        group.order = static_cast<DWORD>(i);
        group.side = e.side;
        group.column = static_cast<DWORD>(e.column);
        CSize size = e.bar->CalcFixedLayout(FALSE, IsHorizontalSide(e.side));
        if (auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, e.bar))
            size = pane->GetDockedSize();
        group.width = static_cast<DWORD>(size.cx);
        group.height = static_cast<DWORD>(size.cy);
        group.visible = e.bar->IsBarVisible() ? 1 : 0;
        group.floating = e.bar->IsFloating() ? 1 : 0;
        group.autoHide = e.autoHide ? 1 : 0;
        const CRect f = e.bar->GetRecentFloatingRect();
        group.floatLeft = f.left;
        group.floatTop = f.top;
        group.floatRight = f.right;
        group.floatBottom = f.bottom;
        auto* tabs = DYNAMIC_DOWNCAST(CBCGPTabbedControlBar, e.bar);
        const int count = tabs ? tabs->GetTabsNum() : 1;
        for (int t = 0; t < count; ++t) {
            CBCGPBaseControlBar* bar = tabs ? tabs->GetTab(t) : e.bar;
            const UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
            if (!id || seen[id])
                continue;   // a bar without its own id cannot be found again
            seen[id] = true;
            BarRecord r = group;
            if (tabs) {
                r.tabGroup = static_cast<DWORD>(tabs->GetTab(0)->GetDlgCtrlID());
                r.tabIndex = static_cast<DWORD>(t);
                r.activeTab = static_cast<DWORD>(tabs->GetActiveTab());
                // A tab is stored as visible only when both it and its group are visible.
                r.visible = tabs->GetTab(t)->IsBarVisible() && group.visible;
            }
            ok &= WriteRecord(BarKey(lpszKey, id), r);
        }
    }
    return ok;
}

// Only bars with an id and a stored key take part, and each record is checked against its bar.
// When none is found nothing changes and the call returns FALSE.
BOOL CBCGPDockManager::LoadState(LPCTSTR lpszKey)
{
    struct Loaded {
        CBCGPBaseControlBar* bar;
        BarRecord r;
    };
    std::vector<Loaded> loaded;
    for (CBCGPBaseControlBar* bar : GetAllBars()) {
        BarRecord r;
        if (bar->GetDlgCtrlID() && ReadRecord(BarKey(lpszKey, static_cast<UINT>(bar->GetDlgCtrlID())), r)) {
            MendRecord(r, bar, *this);
            loaded.push_back({ bar, r });
        }
    }
    if (loaded.empty())
        return FALSE;
    // Every group comes apart first, then goes together as stored.
    while (!m_tabGroups.empty()) {
        CBCGPTabbedControlBar* group = m_tabGroups.front().get();
        if (group->IsAutoHideMode())
            SetAutoHide(group, FALSE);
        DetachFromTab(group->GetTab(group->GetTabsNum() - 1));
    }
    for (Loaded& l : loaded) {
        if (auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, l.bar)) {
            if (pane->IsAutoHideMode())
                SetAutoHide(pane, FALSE);
            pane->SetDockedSize(CSize(static_cast<int>(l.r.width), static_cast<int>(l.r.height)));
        }
        if (l.bar->IsFloating())
            l.bar->GetParentMiniFrame()->ReleaseBar();
        l.bar->m_rectRecentFloating = CRect(l.r.floatLeft, l.r.floatTop, l.r.floatRight, l.r.floatBottom);
    }
    // Places in the stored order; bars without a record keep theirs after them.
    std::stable_sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) {
        return a.r.order != b.r.order ? a.r.order < b.r.order : a.r.tabIndex < b.r.tabIndex;
    });
    std::vector<Entry> entries;
    std::map<DWORD, int> columns;
    // Tab members are skipped here and attached below. Stored column numbers are mapped to new
    // ones, so they cannot clash with columns of bars not loaded; stored columns 0, 0 and 3 become
    // two new columns, the first one shared.
    for (const Loaded& l : loaded) {
        if (l.r.tabGroup && l.r.tabIndex > 0)
            continue;
        int& column = columns[l.r.column];
        if (!column)
            column = m_nextColumn++;
        entries.push_back({ l.bar, l.r.side, column, false });
        l.bar->SetCurrentAlignment(entries.back().side);
    }
    // Entries of bars with no record follow the loaded ones in their old order.
    for (const Entry& e : m_entries)
        if (std::none_of(loaded.begin(), loaded.end(), [&e](const Loaded& l) { return l.bar == e.bar; }))
            entries.push_back(e);
    m_entries = entries;
    // Each member rejoins the pane whose id its record names. If that pane is missing it is docked
    // alone on its stored side.
    for (const Loaded& l : loaded)
        if (l.r.tabGroup && l.r.tabIndex > 0) {
            auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, l.bar);
            auto* first = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, FindBarByID(l.r.tabGroup));
            if (pane && first && first != pane)
                AttachToTab(pane, first, FALSE);
            else if (pane)
                AddEntry(pane, l.r.side);
        }
    for (const Loaded& l : loaded) {
        // Only docking panes have tab groups and auto-hide; MendRecord cleared them for others.
        auto* pane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, l.bar);
        CBCGPTabbedControlBar* group = pane ? pane->GetParentTabbedBar() : nullptr;
        // The head's record carries the active tab of the group it now heads.
        if (l.r.tabGroup && l.r.tabIndex == 0 && group)
            group->SetActiveTab(static_cast<int>(l.r.activeTab));
        if (pane && l.r.tabGroup && l.r.tabIndex > 0) {
            pane->m_bUserVisible = l.r.visible != 0;
            continue;
        }
        // For a group head the group is the unit, so visibility, pinning and floating apply to the
        // whole group; a member only sets its own visibility.
        CBCGPBaseControlBar* unit = group ? group : l.bar;
        unit->m_bUserVisible = l.r.visible != 0;
        auto* unitPane = DYNAMIC_DOWNCAST(CBCGPDockingControlBar, unit);
        if (l.r.autoHide && unitPane)
            SetAutoHide(unitPane, TRUE);
        else if (l.r.floating)
            FloatControlBar(unit, unit->m_rectRecentFloating, l.r.visible != 0);
    }
    UpdateAutoHideBars();
    AdjustDockingLayout();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CBCGPAutoHideDockBar

IMPLEMENT_DYNAMIC(CBCGPAutoHideDockBar, CBCGPBaseControlBar)

CBCGPAutoHideDockBar::CBCGPAutoHideDockBar(CBCGPDockManager* pManager, DWORD dwAlignment) : m_pManager(pManager)
{
    // The style carries the strip's side, which Create passes on and GetCurrentAlignment reads
    // back.
    m_dwStyle = dwAlignment;
}

// One line of text plus 12 pixels, the depth of the strip across its side.
int CBCGPAutoHideDockBar::Thickness()
{
    return globalData.GetTextHeight() + 12;
}

// Made square at its thickness; AdjustDockingLayout gives the strip its real length.
BOOL CBCGPAutoHideDockBar::Create(CFrameWnd* pFrame)
{
    return CreateBar(nullptr, WS_CHILD | (m_dwStyle & CBRS_ALIGN_ANY), CRect(0, 0, Thickness(), Thickness()), pFrame, 0, 0);
}

// The hot button is cleared because the indices may now point to other panes.
void CBCGPAutoHideDockBar::SetPanes(const std::vector<CBCGPDockingControlBar*>& panes)
{
    m_panes = panes;
    m_hover.Set(-1);
    if (m_hWnd)
        Invalidate();
}

CSize CBCGPAutoHideDockBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(Thickness(), Thickness());
}

// Buttons run from 4 pixels in, with 4 pixels between them. Each is as long as its text plus 24,
// plus 20 with an icon: a 60-pixel title without an icon gives 4..88, and the next starts at 92.
// An index past the end gives the last button, and no panes gives an empty rectangle.
CRect CBCGPAutoHideDockBar::GetButtonRect(int nIndex) const
{
    CRect client;
    GetClientRect(&client);
    const bool horz = IsHorizontal();
    CClientDC dc(const_cast<CBCGPAutoHideDockBar*>(this));
    CFont* old = dc.SelectObject(&globalData.fontRegular);
    int pos = 4;
    CRect r;
    for (int i = 0; i <= nIndex && i < static_cast<int>(m_panes.size()); ++i) {
        CString text;
        m_panes[static_cast<size_t>(i)]->GetWindowText(text);
        const int length = dc.GetTextExtent(text).cx + 24 + (m_panes[static_cast<size_t>(i)]->GetIcon(FALSE) ? 20 : 0);
        r = horz ? CRect(pos, 2, pos + length, client.bottom - 2) : CRect(2, pos, client.right - 2, pos + length);
        pos += length + 4;
    }
    dc.SelectObject(old);
    return r;
}

// Returns the button index under pt, or -1 when none.
int CBCGPAutoHideDockBar::HitTest(CPoint pt) const
{
    for (int i = 0; i < static_cast<int>(m_panes.size()); ++i)
        if (GetButtonRect(i).PtInRect(pt))
            return i;
    return -1;
}

void CBCGPAutoHideDockBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    manager->OnFillBarBackground(pDC, this, client, client);
    const bool horz = IsHorizontal();
    // Text runs down the left and right strips.
    LOGFONTW lf = {};
    ::GetObjectW(globalData.fontRegular.GetSafeHandle(), sizeof lf, &lf);
    // An escapement of 2700 (tenths of a degree) turns the text to run top to bottom on the left
    // and right strips.
    if (!horz)
        lf.lfEscapement = lf.lfOrientation = 2700;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < static_cast<int>(m_panes.size()); ++i) {
        CBCGPDockingControlBar* pane = m_panes[static_cast<size_t>(i)];
        const CRect r = GetButtonRect(i);
        // A button is lit while hovered or while its pane is slid out.
        const bool lit = i == m_hover.Hot() || pane->IsSlidOut();
        manager->OnDrawAutoHideButton(pDC, r, GetCurrentAlignment(), lit);
        CString text;
        pane->GetWindowText(text);
        int offset = 12;
        if (HICON icon = pane->GetIcon(FALSE)) {
            if (horz)
                ::DrawIconEx(pDC->m_hDC, r.left + 8, r.CenterPoint().y - 8, icon, 16, 16, 0, nullptr, DI_NORMAL);
            else
                ::DrawIconEx(pDC->m_hDC, r.CenterPoint().x - 8, r.top + 8, icon, 16, 16, 0, nullptr, DI_NORMAL);
            offset += 16;
        }
        pDC->SetTextColor(lit ? manager->GetAccentColor() : globalData.clrBarText);
        const int textHeight = globalData.GetTextHeight();
        if (horz)
            pDC->TextOut(r.left + offset, r.CenterPoint().y - textHeight / 2, text);
        else
            pDC->TextOut(r.CenterPoint().x + textHeight / 2, r.top + offset, text);
    }
    pDC->SelectObject(old);
}

// Mouse movement and clicks over the buttons slide panes out; the strip repaints when m_hover
// reports a change.
BOOL CBCGPAutoHideDockBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const int hit = HitTest(pt);
        if (m_hover.Move(m_hWnd, hit))
            Invalidate();
        if (hit >= 0) {
            CBCGPDockingControlBar* pane = m_panes[static_cast<size_t>(hit)];
            // A click brings the pane out at once; hovering does too, as a slide-out bar should.
            if (!pane->IsSlidOut()) {
                for (CBCGPDockingControlBar* other : m_panes)
                    if (other != pane && other->IsSlidOut())
                        other->Slide(FALSE);
                pane->Slide(TRUE);
            }
            // A click keeps it out: the focus goes into it.
            if (message == WM_LBUTTONDOWN) {
                // The focus goes to the pane's first child window when there is one, else to the
                // pane itself.
                if (CWnd* content = pane->GetWindow(GW_CHILD))
                    content->SetFocus();
                else
                    pane->SetFocus();
            }
        }
        *pResult = 0;
        return TRUE;
    }
    // Clears the hot button when the mouse leaves the strip.
    case WM_MOUSELEAVE:
        if (m_hover.Leave())
            Invalidate();
        *pResult = 0;
        return TRUE;
    default:
        return CBCGPBaseControlBar::OnWndMsg(message, wParam, lParam, pResult);
    }
}
