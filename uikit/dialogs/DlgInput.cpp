/*
 * Asks the user for one line of text in a modal dialog, optionally with an "Apply to all" check
 * box. GetInputText loads the caller's buffer, prompt, caption and check flag into the dialog's
 * members and runs it under the library's module. It writes the text and check state back only
 * when the user confirms with OK. OnInitDialog hides the check box when no flag pointer is given.
 */
#include "DlgInput.h"
#include "DialogIds.h"
#include "ModuleState.h"
#include "ZVUILibApp.h"

CDlgInput::CDlgInput(CWnd* pParent) : CKQDialog(IDD_KQ_INPUT, pParent) {}

CDlgInput::~CDlgInput() = default;

void CDlgInput::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KQ_INPUT_TEXT, m_strText);
    DDX_Check(pDX, IDC_KQ_APPLY_ALL, m_nCheck);
}

BOOL CDlgInput::OnInitDialog()
{
    // Set before the base OnInitDialog, whose UpdateData(FALSE) puts this value into the box.
    if (m_pCheck)
        m_nCheck = *m_pCheck ? 1 : 0;
    CKQDialog::OnInitDialog();
    SetIcon(CZVUILibApp::GetInstance().m_hIconSmall, FALSE);
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Please input"));
    SetDlgItemText(IDOK, TranslateString(L"OK"));
    SetDlgItemText(IDCANCEL, TranslateString(L"Cancel"));
    SetDlgItemText(IDC_KQ_APPLY_ALL, TranslateString(L"Apply to all"));
    // Caller texts replace the translated defaults set just above.
    if (m_pszCaption)
        SetWindowText(m_pszCaption);
    if (m_pszPrompt)
        SetDlgItemText(IDC_KQ_MSG_TEXT, m_pszPrompt);
    // Zero leaves the edit's own limit; GetInputText sets capacity - 1 so the text always fits
    // with its terminator.
    if (m_nLimit > 0)
        SendDlgItemMessage(IDC_KQ_INPUT_TEXT, EM_LIMITTEXT, WPARAM(m_nLimit));
    if (!m_pCheck) {
        // The buttons take the check box's place, and the window is shorter by as much.
        CWnd* check = GetDlgItem(IDC_KQ_APPLY_ALL);
        check->ShowWindow(SW_HIDE);
        CRect box, ok;
        check->GetWindowRect(&box);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        // Screen distance from the check box's top to OK's top. For example, the box at 200 and OK
        // at 230 give 30: the buttons rise onto the box's row and the window loses 30.
        const int lift = ok.top - box.top;
        for (int id : {IDOK, IDCANCEL}) {
            CWnd* button = GetDlgItem(id);
            CRect at;
            button->GetWindowRect(&at);
            // SetWindowPos places a child in the dialog's client coordinates.
            ScreenToClient(&at);
            button->SetWindowPos(nullptr, at.left, at.top - lift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - lift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

bool GetInputText(wchar_t* text, size_t capacity, const wchar_t* prompt, const wchar_t* caption, bool* check)
{
    // A capacity of 0 would make capacity - 1 wrap around.
    if (!text || capacity == 0)
        return false;
    appframe::ModuleScope scope(GetZVUILibModule());
    CDlgInput dialog(CWnd::GetActiveWindow());
    // Reads at most capacity - 1 characters, so a buffer with no terminator is not read past its
    // end.
    dialog.m_strText = CString(text, int(wcsnlen(text, capacity - 1)));
    dialog.m_pszPrompt = prompt;
    dialog.m_pszCaption = caption;
    dialog.m_pCheck = check;
    // Clamped to fit an int; a capacity of 260 gives a limit of 259.
    dialog.m_nLimit = capacity - 1 > 0x7FFFFFFE ? 0x7FFFFFFE : int(capacity - 1);
    if (dialog.DoModal() != IDOK)
        return false;
    // _TRUNCATE cuts the text to fit and always terminates it.
    wcsncpy_s(text, capacity, dialog.m_strText, _TRUNCATE);
    if (check)
        *check = dialog.m_nCheck != 0;
    return true;
}

bool GetInputText(wchar_t* text, const wchar_t* prompt, const wchar_t* caption, bool* check)
{
    // The buffer must hold at least MAX_PATH characters.
    return GetInputText(text, MAX_PATH, prompt, caption, check);
}
