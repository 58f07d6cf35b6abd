/*
 * Turns a standard edit control into a skinned box with a browse button in the non-client area to
 * the right of the text. Each Enable call records a mode and a label, then forces the frame to be
 * recalculated. OnNcCalcSize narrows the client rectangle by the button width, and OnNcPaint draws
 * the skin frame and the button into the strip this frees. Hit testing, clicks and hover tracking
 * all find the button through GetBrowseButtonRect. A click goes through OnBrowse to a folder
 * picker, a file picker or a popup dialog, and a picked path becomes the box's text.
 */
#include "Edit.h"
#include <algorithm>
#include <string>
#include <shlobj.h>
#include <commdlg.h>
#include "DrawManager.h"
#include "GlobalData.h"
#include "ModalOwner.h"
#include "VisualManager.h"
#include "Win32Owners.h"

namespace {
// Folder-picker callback: once the dialog is up, it preselects the path passed as the dialog's
// lParam, which BrowseForFolder sets to the box's current text.
int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data)
        ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}
} // namespace

IMPLEMENT_DYNCREATE(CBCGPEdit, CEdit)

BEGIN_MESSAGE_MAP(CBCGPEdit, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
    ON_MESSAGE(WM_NCMOUSEMOVE, OnNcMouseMove)
    ON_MESSAGE(WM_NCMOUSELEAVE, OnNcMouseLeave)
END_MESSAGE_MAP()

void CBCGPEdit::EnableBrowseButton(BOOL bEnable, LPCTSTR szLabel)
{
    // BrowseMode_Default shows the button, but the base OnBrowse picks nothing in this mode, so a
    // click only has an effect through an override.
    m_Mode = bEnable ? BrowseMode_Default : BrowseMode_None;
    m_strLabel = szLabel ? szLabel : L"...";
    RefreshFrame();
}

void CBCGPEdit::EnableFolderBrowseButton(LPCTSTR lpszTitle, UINT ulBrowseFolderFlags)
{
    m_Mode = BrowseMode_Folder;
    m_strBrowseTitle = lpszTitle ? lpszTitle : L"";
    m_ulBrowseFolderFlags = ulBrowseFolderFlags;
    m_strLabel = L"...";
    RefreshFrame();
}

void CBCGPEdit::EnableFileBrowseButton(LPCTSTR lpszDefExt, LPCTSTR lpszFilter)
{
    m_Mode = BrowseMode_File;
    m_strDefExt = lpszDefExt ? lpszDefExt : L"";
    m_strFilter = lpszFilter ? lpszFilter : L"";
    m_strLabel = L"...";
    RefreshFrame();
}

void CBCGPEdit::RefreshFrame()
{
    // The width follows the image scale: 20 pixels at 96 dpi and 30 at a scale of 1.5.
    // BrowseMode_None gives 0, so the client area is not narrowed.
    m_nBrowseButtonWidth = m_Mode == BrowseMode_None ? 0 : static_cast<int>(20 * globalData.GetRibbonImageScale());
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so a mode set after creation
    // takes effect at once; before creation the first frame calculation picks it up.
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect CBCGPEdit::GetBrowseButtonRect() const
{
    // An empty rectangle stands for "no button", and every caller tests for it with IsRectEmpty.
    if (m_Mode == BrowseMode_None || !m_hWnd)
        return CRect();
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // The button is as tall as the client area and sits right of it, in window coordinates.
    // Example: window at screen (100, 50), client right 300, top 52, bottom 72 in screen
    // coordinates, width 20 gives (200, 2, 220, 22).
    return CRect(client.right - window.left, client.top - window.top, client.right + m_nBrowseButtonWidth - window.left,
                 client.bottom - window.top);
}

void CBCGPEdit::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
    // Covers a frame calculation that arrives before RefreshFrame has set the width.
    if (m_Mode != BrowseMode_None && m_nBrowseButtonWidth == 0)
        m_nBrowseButtonWidth = static_cast<int>(20 * globalData.GetRibbonImageScale());
    // The clamp keeps the client rectangle from turning inside out when the box is narrower than
    // the button.
    if (m_Mode != BrowseMode_None)
        lpncsp->rgrc[0].right = std::max(lpncsp->rgrc[0].left, lpncsp->rgrc[0].right - m_nBrowseButtonWidth);
}

void CBCGPEdit::OnNcPaint()
{
    // The system frame is painted first, so the skin's border and button are drawn over it.
    Default();
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    const BOOL disabled = !IsWindowEnabled();
    // The flat frame over the system's 3-D one, and the inner line in the field's colour.
    if ((GetExStyle() & WS_EX_CLIENTEDGE) || (GetStyle() & WS_BORDER)) {
        manager->OnDrawControlBorder(&dc, window, this, ::GetFocus() == m_hWnd, disabled);
        if (GetExStyle() & WS_EX_CLIENTEDGE) {
            CRect inner = window;
            inner.DeflateRect(1, 1);
            const BOOL editable = !disabled && !(GetStyle() & ES_READONLY);
            CBCGPDrawManager(dc).DrawRect(inner, (COLORREF)-1, editable ? globalData.clrField : globalData.clrBarLight);
        }
    }
    const CRect button = GetBrowseButtonRect();
    if (!button.IsRectEmpty()) {
        manager->OnDrawEditBrowseButton(&dc, button, m_browseHover.Hot(), FALSE, disabled);
        const win32::ScopedSelect font(dc.m_hDC, globalData.fontRegular.GetSafeHandle());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(disabled ? globalData.clrGrayedText : globalData.clrBarText);
        CRect text = button;
        dc.DrawText(m_strLabel, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

LRESULT CBCGPEdit::OnNcHitTest(CPoint point)
{
    CRect button = GetBrowseButtonRect();
    if (!button.IsRectEmpty()) {
        CRect window;
        GetWindowRect(&window);
        // The button rectangle is in window coordinates and point is in screen coordinates, so the
        // rectangle is shifted by the window origin before the test. Returning HTBORDER stops the
        // edit from treating the button as text and sends the click to the non-client handlers.
        button.OffsetRect(window.left, window.top);
        if (button.PtInRect(point))
            return HTBORDER;
    }
    return CEdit::OnNcHitTest(point);
}

LRESULT CBCGPEdit::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    CRect button = GetBrowseButtonRect();
    // A click on the real border also arrives as HTBORDER, so the point is tested against the
    // button as well. The coordinates are cast through short because positions left of or above
    // the primary monitor are negative.
    if (wParam == HTBORDER && !button.IsRectEmpty() && IsWindowEnabled()) {
        CRect window;
        GetWindowRect(&window);
        button.OffsetRect(window.left, window.top);
        if (button.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))) {
            SetFocus();
            OnBrowse();
            return 0;
        }
    }
    return Default();
}

LRESULT CBCGPEdit::OnNcMouseMove(WPARAM wParam, LPARAM)
{
    // The button is hot only while the cursor is on the non-client border in a mode with a button.
    // When Move returns TRUE, the whole frame is repainted (wParam 1).
    if (m_browseHover.Move(m_hWnd, wParam == HTBORDER && m_Mode != BrowseMode_None))
        SendMessage(WM_NCPAINT, 1);
    return Default();
}

LRESULT CBCGPEdit::OnNcMouseLeave(WPARAM, LPARAM)
{
    // Leaving the non-client area clears the hot state; the frame is repainted only when Leave
    // reports a change.
    if (m_browseHover.Leave())
        SendMessage(WM_NCPAINT, 1);
    return Default();
}

void CBCGPEdit::EnablePopupDialog(CRuntimeClass* pDialogClass, UINT nDialogId, LPCTSTR szLabel)
{
    // A null class switches the button off.
    m_Mode = pDialogClass ? BrowseMode_PopupDialog : BrowseMode_None;
    m_pPopupDialogClass = pDialogClass;
    m_nPopupDialogId = nDialogId;
    m_strLabel = szLabel ? szLabel : L"...";
    RefreshFrame();
}

void CBCGPEdit::OpenPopupDialog()
{
    // Any dialog from an earlier click is destroyed first, so a box has at most one popup at a
    // time.
    m_pPopupDialog.reset();
    // The object stays in a unique_ptr until its type is checked, so one that is not a CDialog is
    // deleted rather than leaked.
    std::unique_ptr<CObject> made(m_pPopupDialogClass ? m_pPopupDialogClass->CreateObject() : nullptr);
    if (!made || !made->IsKindOf(RUNTIME_CLASS(CDialog)))
        return;
    m_pPopupDialog.reset(static_cast<CDialog*>(made.release()));
    // If Create fails, the object is dropped and nothing appears.
    if (!m_pPopupDialog->Create(m_nPopupDialogId, this)) {
        m_pPopupDialog.reset();
        return;
    }
    // Under the box, kept on its monitor's work area.
    CRect box, dialog;
    GetWindowRect(&box);
    m_pPopupDialog->GetWindowRect(&dialog);
    MONITORINFO monitor = {sizeof monitor};
    ::GetMonitorInfoW(::MonitorFromRect(&box, MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work(monitor.rcWork);
    // The dialog starts at the box's left edge and is pulled left to end inside the work area, but
    // never past the work area's left edge. Example: work area 0–1920, box left 1800, dialog width
    // 300 gives min(1800, 1620) = 1620.
    int x = std::max(work.left, std::min(box.left, work.right - dialog.Width()));
    int y = box.bottom;
    // If the dialog would run past the bottom of the work area below the box, it goes above the
    // box instead.
    if (y + dialog.Height() > work.bottom)
        y = box.top - dialog.Height();
    // SWP_NOSIZE keeps the template's size, and SWP_SHOWWINDOW makes the modeless dialog visible.
    m_pPopupDialog->SetWindowPos(&CWnd::wndTop, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CBCGPEdit::OnBrowse()
{
    // Popup mode returns without touching the box's text.
    if (m_Mode == BrowseMode_PopupDialog) {
        OpenPopupDialog();
        return;
    }
    CString text;
    GetWindowText(text);
    // In BrowseMode_Default neither picker runs, so picked stays FALSE and the text is kept.
    BOOL picked = FALSE;
    if (m_Mode == BrowseMode_Folder)
        picked = BrowseForFolder(text);
    else if (m_Mode == BrowseMode_File)
        picked = BrowseForFile(text);
    if (!picked)
        return;
    SetWindowText(text);
    // The modified flag is raised so that GetModify reports the browsed value as an edit; then the
    // hook runs.
    SetModify(TRUE);
    OnAfterUpdate();
}

// Empty by default; a derived class can react to a browsed value here.
void CBCGPEdit::OnAfterUpdate() {}

BOOL CBCGPEdit::BrowseForFolder(CString& strFolder)
{
    BROWSEINFOW bi = {};
    bi.hwndOwner = appframe::ModalOwnerOf(m_hWnd);   // from a floated bar: its frame
    bi.lpszTitle = m_strBrowseTitle.IsEmpty() ? nullptr : m_strBrowseTitle.GetString();
    bi.ulFlags = m_ulBrowseFolderFlags;
    bi.lpfn = BrowseCallback;
    // The current text's buffer goes to the callback. It stays valid because strFolder is not
    // changed until the picker returns.
    bi.lParam = reinterpret_cast<LPARAM>(strFolder.GetString());
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&bi);
    // A null PIDL means the picker was cancelled, and strFolder is left untouched.
    if (!pidl)
        return FALSE;
    wchar_t path[MAX_PATH] = {};
    // This fails for items with no file-system path; the text is then kept and FALSE is returned.
    // The PIDL is freed either way.
    const BOOL ok = ::SHGetPathFromIDListW(pidl, path);
    ::CoTaskMemFree(pidl);
    if (ok)
        strFolder = path;
    return ok;
}

BOOL CBCGPEdit::BrowseForFile(CString& strFile)
{
    // "Text|*.txt|All|*.*||" becomes the double-zero list of the dialog.
    std::wstring filter(m_strFilter.GetString());
    // Each bar becomes a zero. Example: "Text|*.txt" becomes "Text\0*.txt", and the pushed zero
    // plus the string's own terminator close the list with two zeros.
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.push_back(L'\0');
    // A 32768-character buffer is seeded with the current text as the initial file name, truncated
    // if longer.
    std::wstring buffer(32768, L'\0');
    wcsncpy_s(&buffer[0], buffer.size(), strFile.GetString(), _TRUNCATE);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = appframe::ModalOwnerOf(m_hWnd);
    // An empty filter passes null, so the dialog shows no type list.
    ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : filter.c_str();
    ofn.lpstrFile = &buffer[0];
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
    // The flags require the file and its path to exist, so only an existing file comes back.
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    // Cancel or error returns FALSE and leaves strFile as it was.
    if (!::GetOpenFileNameW(&ofn))
        return FALSE;
    strFile = buffer.c_str();
    return TRUE;
}
