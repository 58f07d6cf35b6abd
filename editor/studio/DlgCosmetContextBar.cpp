/*
 * Hosts the brush options dialog as a child of this bar. The dialog is made and shown when the bar
 * initializes. On destroy its window goes first, and only if it was created; then the object is
 * freed before the base class cleans up.
 */
#include "DlgCosmetContextBar.h"
#include "CosmetIds.h"

IMPLEMENT_DYNAMIC(CDlgCosmetContextBar, CZVDialogBar)

BEGIN_MESSAGE_MAP(CDlgCosmetContextBar, CZVDialogBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCosmetContextBar::CDlgCosmetContextBar()
{
    EnableVisualManagerStyle(TRUE);
    EnableLayout(TRUE);
}

CDlgCosmetContextBar::~CDlgCosmetContextBar() = default;

BOOL CDlgCosmetContextBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // This goes straight to CWnd, skipping the dialog bar base's own PreCreateWindow.
    return CWnd::PreCreateWindow(cs);
}

BOOL CDlgCosmetContextBar::OnInitDialog()
{
    CZVDialogBar::OnInitDialog();
    brush = std::make_unique<CDlgEditorBrush>();
    if (brush->Create(IDD_EDITOR_BRUSH, this))
        brush->ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgCosmetContextBar::OnDestroy()
{
    if (brush && brush->m_hWnd)
        brush->DestroyWindow();
    brush.reset();
    CZVDialogBar::OnDestroy();
}
