/*
 * Gives property sheets and pages the visual manager's look, and can add a navigation list and a
 * page header to the sheet. Pages subclass their controls once the dialog exists, and paint their
 * background and control colours through the visual manager. The sheet's look, icons and header
 * height must be set before the sheet is first shown. On that first WM_SHOWWINDOW, ArrangeLook
 * moves every child, grows the window, builds a list view from the tab control's item texts and
 * hides the tabs. From then on WindowProc keeps the list and the active page in step both ways,
 * and paints the background and header.
 */
#include "PropertySheet.h"
#include <algorithm>
#include "Dialog.h"
#include "DrawManager.h"
#include "GlobalData.h"
#include "VisualManager.h"
#include "Win32Owners.h"

namespace {
// Control ID of the navigation list. WindowProc matches notifications against it, and ArrangeLook
// passes it as the one control to leave unskinned.
const UINT kNavListId = 0x3FF0;
// Margin round the navigation list, and the space between the list and the pages.
const int kGap = 6;
} // namespace

// Pages.

IMPLEMENT_DYNAMIC(CBCGPPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CBCGPPropertyPage, CPropertyPage)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBCGPPropertyPage::CBCGPPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}
CBCGPPropertyPage::CBCGPPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage(lpszTemplateName, nIDCaption) {}

// The window is destroyed here while this object still exists, so messages sent during destruction
// reach this object's handlers.
CBCGPPropertyPage::~CBCGPPropertyPage()
{
    if (m_hWnd)
        DestroyWindow();
}

// The base class runs first because the template's controls only exist after it returns. The empty
// list means no control is excluded from subclassing.
BOOL CBCGPPropertyPage::OnInitDialog()
{
    const BOOL result = CPropertyPage::OnInitDialog();
    skinui::SubclassSkinnedControls(m_hWnd, {}, m_subclassedControls);
    return result;
}

HBRUSH CBCGPPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return skinui::SkinCtlColor(pDC, pWnd, nCtlColor, this);
}

// Returning TRUE tells Windows the background is painted, so the default erase does not paint over
// the visual manager's fill.
BOOL CBCGPPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager::GetInstance()->OnFillDialog(pDC, this, client);
    return TRUE;
}

// Sheet.

IMPLEMENT_DYNAMIC(CBCGPPropertySheet, CPropertySheet)

CBCGPPropertySheet::CBCGPPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CBCGPPropertySheet::CBCGPPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

CBCGPPropertySheet::~CBCGPPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
}

// Only stored here. It takes effect when ArrangeLook runs on the first show, so a call after that
// does not move anything.
void CBCGPPropertySheet::SetLook(PropSheetLook look, int nNavControlWidth)
{
    m_look = look;
    // Widths below 40 are raised to 40. For example, 10 gives a 40-pixel list and a 46-pixel shift
    // of the pages.
    m_nNavWidth = std::max(40, nNavControlWidth);
}

// Builds an owned image list from a bitmap resource, with cx-wide images and clrTransparent as the
// mask colour. The earlier owned list is deleted first. Returns FALSE if the bitmap cannot be
// loaded.
BOOL CBCGPPropertySheet::SetIconsList(UINT uiImageListResID, int cx, COLORREF clrTransparent)
{
    m_icons.DeleteImageList();
    if (!m_icons.Create(uiImageListResID, cx, 0, clrTransparent))
        return FALSE;
    m_hIcons = m_icons.GetSafeHandle();
    return TRUE;
}

// Only the handle is stored, and m_icons does not take it over, so the caller keeps the list alive
// while the sheet uses it.
void CBCGPPropertySheet::SetIconsList(HIMAGELIST hIcons)
{
    m_hIcons = hIcons;
}

// Negative heights become 0, and 0 turns the header off (GetHeaderRect then returns an empty
// rectangle).
void CBCGPPropertySheet::EnablePageHeader(int nHeaderHeight)
{
    m_nHeaderHeight = std::max(0, nHeaderHeight);
}

// A sheet that already exists is redrawn with its children at once, so the switch shows without
// waiting for the next paint.
void CBCGPPropertySheet::EnableVisualManagerStyle(BOOL bEnable, BOOL bNCArea)
{
    m_bVisualManagerStyle = bEnable;
    m_bNCArea = bNCArea;
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Gives the header band at the top of the client area. An empty rectangle means there is nothing
// to draw.
CRect CBCGPPropertySheet::GetHeaderRect() const
{
    if (!m_nHeaderHeight || !m_hWnd)
        return CRect();
    CRect client;
    GetClientRect(&client);
    // With a list look the header starts right of the list. For example, a width of 120 gives left
    // = 126.
    const int left = m_look == PropSheetLook_Tabs ? 0 : m_nNavWidth + kGap;
    return CRect(left, 0, client.right, m_nHeaderHeight);
}

// Runs once, on the first show, after the pages and tab control exist. Setting m_bArranged first
// keeps a later show from running it again.
void CBCGPPropertySheet::ArrangeLook()
{
    m_bArranged = TRUE;
    const bool list = m_look != PropSheetLook_Tabs;
    // dx is the list width plus the gap, or 0 for plain tabs. dy is the header height.
    const int dx = list ? m_nNavWidth + kGap : 0, dy = m_nHeaderHeight;
    CRect window;
    GetWindowRect(&window);
    if (dx || dy) {
        // Everything moves right of the list and below the header; pages made later are put
        // where the (hidden) tab control says.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CRect r;
            ::GetWindowRect(child, &r);
            ScreenToClient(&r);
            ::SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The window grows by exactly the amount its children moved. With a 120-pixel list and a
        // 30-pixel header, it becomes 126 pixels wider and 30 taller.
        SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Grown right and down, a sheet over its owner would no longer sit centred on it.
        if (::GetWindow(m_hWnd, GW_OWNER))
            CenterWindow();
        else
            appframe::KeepOnWorkArea(m_hWnd);
    }
    if (list) {
        CWnd* tab = GetTabControl();
        CRect client;
        GetClientRect(&client);
        // The outlook bar shows big icons over their names; the list look one line per page,
        // with a small icon when there are icons.
        const bool outlook = m_look == PropSheetLook_OutlookBar;
        const DWORD view = outlook ? LVS_ICON | LVS_ALIGNTOP : LVS_REPORT | LVS_NOCOLUMNHEADER;
        // The list spans from kGap to kGap + m_nNavWidth across, and the full client height less a
        // gap at the top and bottom.
        m_navList.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SINGLESEL | LVS_SHOWSELALWAYS | view,
                         CRect(kGap, kGap, kGap + m_nNavWidth, client.bottom - kGap), this, kNavListId);
        // The window colours as a pair: a dark look's window keeps its light text.
        m_navList.SetBkColor(globalData.clrWindow);
        m_navList.SetTextBkColor(globalData.clrWindow);
        m_navList.SetTextColor(globalData.clrWindowText);
        if (m_hIcons)
            m_navList.SendMessage(LVM_SETIMAGELIST, outlook ? LVSIL_NORMAL : LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hIcons));
        if (outlook) {
            // One column of icons: each item takes the list's width.
            m_navList.SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(m_nNavWidth - 8, 0));
        } else {
            m_navList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
            // Report view needs a column to show text. It is 4 pixels narrower than the list, so
            // no horizontal scroll bar appears.
            m_navList.InsertColumn(0, L"", LVCFMT_LEFT, m_nNavWidth - 4);
        }
        for (int i = 0; i < GetPageCount(); ++i) {
            wchar_t text[128] = {};
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            // One character is kept back for the terminating zero. Titles longer than 127
            // characters are cut.
            item.cchTextMax = 127;
            if (tab)
                tab->SendMessage(TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            // Each page's item uses the image at the same index as the page, so the image list
            // must follow page order.
            m_navList.InsertItem(i, text, i);
        }
        // Selecting the active page raises LVN_ITEMCHANGED. WindowProc ignores it because the item
        // is already the active page.
        m_navList.SetItemState(GetActiveIndex(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (tab)
            tab->ShowWindow(SW_HIDE);
    }
    // The nav list is left out of skinning; its colours were just set directly.
    if (m_bVisualManagerStyle)
        skinui::SubclassSkinnedControls(m_hWnd, {static_cast<UINT>(kNavListId)}, m_subclassedButtons);
    Invalidate();
}

// Draws a bar-coloured band with a shadow line along its bottom. The page's tab text is drawn in
// bold, 12 pixels in from each side.
void CBCGPPropertySheet::OnDrawPageHeader(CDC* pDC, int nPage, CRect rectHeader)
{
    CBCGPDrawManager(*pDC).DrawRect(rectHeader, globalData.clrBarWindow, (COLORREF)-1);
    CBCGPDrawManager(*pDC).DrawLine(rectHeader.left, rectHeader.bottom - 1, rectHeader.right, rectHeader.bottom - 1,
                                   globalData.clrBarShadow);
    CPropertyPage* page = GetPage(nPage);
    CString title;
    if (CWnd* tab = GetTabControl()) {
        wchar_t text[128] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 127;
        tab->SendMessage(TCM_GETITEMW, static_cast<WPARAM>(nPage), reinterpret_cast<LPARAM>(&item));
        title = text;
    }
    (void)page;
    const win32::ScopedSelect font(pDC->m_hDC, globalData.fontBold.GetSafeHandle());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(globalData.clrBarText);
    rectHeader.DeflateRect(12, 0);
    pDC->DrawText(title, &rectHeader, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// Fills the whole client area, then draws the header on top. GetActiveIndex can be -1 before a
// page is active, so page 0's title is used then.
void CBCGPPropertySheet::Paint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBCGPVisualManager::GetInstance()->OnFillDialog(pDC, this, client);
    const CRect header = GetHeaderRect();
    if (!header.IsRectEmpty())
        OnDrawPageHeader(pDC, std::max(0, GetActiveIndex()), header);
}

LRESULT CBCGPPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With a skinned frame, m_frame sees each message first and may consume it before any handling
    // below.
    const bool skinnedFrame = m_bVisualManagerStyle && m_bNCArea;
    LRESULT frameResult = 0;
    if (skinnedFrame && m_frame.HandleMessage(this, message, wParam, lParam, &frameResult))
        return frameResult;
    switch (message) {
    // wParam is nonzero when the window is being shown rather than hidden.
    case WM_SHOWWINDOW:
        if (wParam && !m_bArranged)
            ArrangeLook();
        break;
    // With neither style nor header, default erasing is left to the base class.
    case WM_ERASEBKGND:
        if (m_bVisualManagerStyle || m_nHeaderHeight) {
            Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
        // Subtracting WM_CTLCOLORMSGBOX turns the message into its CTLCOLOR_ code, since both
        // ranges run in the same order. For example, WM_CTLCOLORSTATIC gives CTLCOLOR_STATIC.
        if (m_bVisualManagerStyle)
            return reinterpret_cast<LRESULT>(skinui::SkinCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                                  CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                                                  message - WM_CTLCOLORMSGBOX, this));
        break;
    case WM_NCHITTEST: {
        LRESULT hit = CPropertySheet::WindowProc(message, wParam, lParam);
        if (skinnedFrame)
            hit = m_frame.AdjustHitTest(this, lParam, hit);
        // With m_bDragClientArea, any spot reported as client area acts as the caption, so the
        // sheet can be dragged from its body.
        return m_bDragClientArea && hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from the nav list never reach the base class.
        if (hdr->idFrom == kNavListId && hdr->code == LVN_ITEMCHANGED) {
            const NMLISTVIEW* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Only a change into the selected state counts, and only for an item that is not
            // already the active page. This is what stops the list and the tab control from
            // ping-ponging when each updates the other.
            if ((lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED) && lv->iItem != GetActiveIndex()) {
                SetActivePage(lv->iItem);
                InvalidateRect(GetHeaderRect());
            }
            return 0;
        }
        // A page change through the keyboard (Ctrl+Tab) keeps the list in step.
        const LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
        // The base class has already switched pages, so GetActiveIndex gives the new page.
        if (hdr->code == TCN_SELCHANGE && m_navList.GetSafeHwnd()) {
            m_navList.SetItemState(GetActiveIndex(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            InvalidateRect(GetHeaderRect());
        }
        return result;
    }
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}
