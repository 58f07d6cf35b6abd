#include "DlgLumivoTools.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "ShellService.h"
#include "ZVUILibApp.h"

CDlgLumivoTools::CDlgLumivoTools(CWnd* pParent) : CBCGPDialog(IDD_LUMIVO_TOOLS, pParent)
{
    EnableVisualManagerStyle(TRUE, TRUE);
}

BOOL CDlgLumivoTools::OnInitDialog()
{
    CBCGPDialog::OnInitDialog();
    m_hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_INSTALL_TOOLS), IMAGE_ICON, 0, 0,
                                              LR_DEFAULTSIZE | LR_SHARED));
    if (m_hIcon) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    SetWindowText(TranslateString(L"Please install"));
    SetDlgItemText(IDC_TOOLS_TEXT, TranslateString(L"Lumivo Tools"));
    SetDlgItemText(IDOK, TranslateString(L"Download"));
    SetDlgItemText(IDCANCEL, TranslateString(L"Cancel"));
    return TRUE;
}

void CDlgLumivoTools::OnOK()
{
    // Told over the browser once this dialog is gone, when nothing opens the page.
    const CString page = GetShowsLink(ShowsLink::HomePage);
    CWnd* owner = GetParent();
    CBCGPDialog::OnOK();
    OpenLink(owner ? owner->GetSafeHwnd() : nullptr, page);
}

int ShowInstallToolsDialog()
{
    // Over the viewer while it shows (its editor commands bring this up; the main frame is
    // hidden then), so that it holds the viewer and gives it the keys back.
    IShowsApp* app = GetShowsApp();
    const HWND viewer = app ? app->ShownViewerWindow() : nullptr;
    CDlgLumivoTools dialog(viewer ? CWnd::FromHandle(viewer) : AfxGetMainWnd());
    dialog.DoModal();
    return 0;
}
