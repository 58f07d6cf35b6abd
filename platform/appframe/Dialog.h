#pragma once
// CDialog: a dialog box from a DIALOGEX template of the resources, modal (DoModal runs its own
// loop, so PreTranslateMessage works inside it) or modeless (Create). OnInitDialog fills the
// controls through data exchange; OK reads them back and ends the dialog only when they are valid.
#include "DataExchange.h"
#include "Wnd.h"

// Ctrl+A (without Alt) pressed in a text box inside the window: the box's whole text selected, and
// true (the key is used). The dialog box's own keys know nothing of Ctrl+A.
APPFRAME_API bool SelectAllOnCtrlA(HWND window, const MSG& msg);

class APPFRAME_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Modeless: the dialog stays until DestroyWindow.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);
    // Runs the dialog over its disabled owner until EndDialog; returns EndDialog's result, or
    // -1 when the template is missing or the dialog cannot be made.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The keys of a dialog box, and Ctrl+A in a text box.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A top-level dialog that its initialisation left where it was made, hidden and over a
    // disabled owner (a modal one) or none, opens centred over its owner.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

protected:
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    BOOL CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndParent, HINSTANCE hInst);
    HWND ModalOwner() const;

    DECLARE_MESSAGE_MAP()
};
