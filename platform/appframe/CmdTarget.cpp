/*
 * Routes commands and update-UI requests to handlers found in static message maps, and applies
 * update-UI results to menu items and controls. FindMessageEntry walks a class's map and then each
 * base map until an entry matches. OnCmdMsg turns a command code into a message and code pair,
 * then either only reports the target (when handler info is asked for) or calls the handler.
 * CCmdUI::DoUpdate asks the target for an update handler; when none enabled or disabled the item,
 * it enables the item only if a command handler exists.
 */
#include "CmdTarget.h"
#include "Menu.h"
#include "Wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map has only a terminating entry and no base, so every walk in FindMessageEntry
    // ends here.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, nullptr, nullptr } };
    static const AFX_MSGMAP map = { nullptr, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    // Derived maps are searched first, so a derived class's entry hides a base entry for the same
    // message, code and id.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // Each entry list ends at the first entry with no handler.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            // A registered message not registered yet reads as 0 and matches nothing.
            const UINT entryMessage = e->pfnMessage ? e->pfnMessage() : e->nMessage;
            // Ids match within nID..nLastID inclusive, so a single-id entry has both equal.
            if (entryMessage == message && entryMessage != 0 && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = appframe::msg::kUpdateCode;
    if (nCode != CN_UPDATE_COMMAND_UI) {
        // Other codes carry the message in the high word: WM_NOTIFY there selects notify entries,
        // anything else a command. The low word is the notification code.
        message = HIWORD(nCode) == WM_NOTIFY ? WM_NOTIFY : WM_COMMAND;
        code = LOWORD(nCode);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, nID);
    if (!entry)
        return FALSE;
    // With handler info the call only tests for a handler, as DoUpdate does, and runs nothing.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    // For an update request pExtra is the CCmdUI, which the handler uses to enable or check the
    // item.
    AFX_MSGCALL call = { message, 0, 0, nID, pExtra };
    entry->pfn(this, call);
    return TRUE;
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        // Popup items are left alone; only plain items are enabled or greyed.
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // Disabling the control that has the focus would leave the keyboard nowhere.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            if (parent)
                ::SendMessageW(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even for a popup item, so DoUpdate treats the call as handled.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu && !m_pSubMenu) {
        MENUITEMINFOW info = { sizeof info };
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (::GetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info)) {
            // The radio type draws a dot instead of a check mark; both bits are cleared together
            // when off.
            info.fType = bOn ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
            ::SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
        }
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (!lpszText)
        lpszText = L"";
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        MENUITEMINFOW info = { sizeof info };
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPWSTR>(lpszText);
        ::SetMenuItemInfoW(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    } else if (m_pOther) {
        CString current;
        m_pOther->GetWindowText(current);
        // Text is set only when it differs, so repeated update passes do not repaint the control.
        if (current != lpszText)
            m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Id 0 and ids whose low word is 0xFFFF are skipped and reported as handled.
    if (!pTarget || m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    // Cleared so that a call to Enable from the handler can be detected afterwards.
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Live again once a handler is there: the frame's route changes (a child comes, a
        // picture opens) after a pass that found none.
        AFX_CMDHANDLERINFO info = { nullptr };
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
