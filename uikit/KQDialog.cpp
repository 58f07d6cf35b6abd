/*
 * Gives the programs' dialogs a base class. Its OK reads the boxes through KQ_UpdateDataOrSay and
 * ends the dialog only when they all read. Its window procedure turns a track bar's key or wheel
 * end of move into the NM_RELEASEDCAPTURE that a mouse drag sends.
 */
#include "KQDialog.h"
#include <commctrl.h>
#include "KQDataExchange.h"

IMPLEMENT_DYNAMIC(CKQDialog, CBCGPDialog)

BEGIN_MESSAGE_MAP(CKQDialog, CBCGPDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CKQDialog::CKQDialog() = default;
CKQDialog::CKQDialog(UINT nIDTemplate, CWnd* pParent) : CBCGPDialog(nIDTemplate, pParent) {}
CKQDialog::CKQDialog(LPCTSTR lpszTemplateName, CWnd* pParent) : CBCGPDialog(lpszTemplateName, pParent) {}
CKQDialog::~CKQDialog() = default;

// Exchanges nothing; a dialog with boxes overrides it.
void CKQDialog::DoDataExchange(CDataExchange*) {}

void CKQDialog::OnOK()
{
    CString caption;
    // The dialog's own title becomes the caption of the message that names an unreadable box.
    GetWindowText(caption);
    if (KQ_UpdateDataOrSay(this, caption))
        EndDialog(IDOK);
}

namespace {
bool IsTrackBar(HWND wnd)
{
    wchar_t name[32] = {};
    return ::GetClassNameW(wnd, name, 32) && ::lstrcmpiW(name, TRACKBAR_CLASSW) == 0;
}
} // namespace

LRESULT CKQDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base handles the scroll first, so the owner sees TB_ENDTRACK before the release made
    // here.
    const LRESULT result = CBCGPDialog::WindowProc(message, wParam, lParam);
    // A drag ends with TB_ENDTRACK while the track bar still holds the mouse, and then tells
    // NM_RELEASEDCAPTURE itself; the keys and the wheel end without the capture.
    const HWND bar = reinterpret_cast<HWND>(lParam);
    // IsWindow covers a base handler that closed the dialog, and the parent check limits this to
    // the dialog's own controls. The capture test skips mouse drags, which send their own release,
    // so the owner is told only once.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && LOWORD(wParam) == TB_ENDTRACK && bar &&
        ::IsWindow(m_hWnd) && ::GetParent(bar) == m_hWnd && ::GetCapture() != bar && IsTrackBar(bar)) {
        NMHDR released = {bar, static_cast<UINT_PTR>(::GetDlgCtrlID(bar)), static_cast<UINT>(NM_RELEASEDCAPTURE)};
        SendMessage(WM_NOTIFY, released.idFrom, reinterpret_cast<LPARAM>(&released));
    }
    return result;
}

HBRUSH CKQDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CBCGPDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
