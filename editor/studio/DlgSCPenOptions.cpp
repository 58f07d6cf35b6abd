/*
 * Shows a slider whose position becomes the capture frame's pen width on release or on Enter. It
 * starts at the view's width, or at 2 when there is no capture frame, and it hides itself whenever
 * it loses activation.
 */
#include "DlgSCPenOptions.h"
#include "SCToolbar.h"
#include "ScreenCaptureFrame.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNCREATE(CDlgSCPenOptions, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgSCPenOptions, CKQDialog)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SC_PEN_SLIDER, OnSliderReleased)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CDlgSCPenOptions::CDlgSCPenOptions() : CKQDialog(IDD_SC_PEN_OPTIONS) {}

CDlgSCPenOptions::~CDlgSCPenOptions() = default;

void CDlgSCPenOptions::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SC_PEN_SLIDER, slider);
}

BOOL CDlgSCPenOptions::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Pen width"));
    slider.SetRange(1, 50);
    CScreenCaptureFrame* frame = GetCaptureFrame();
    slider.SetPos(frame ? frame->view.penWidth : 2);
    return TRUE;
}

void CDlgSCPenOptions::OnOK()
{
    // Enter hides the pop-up with the width it shows.
    LRESULT result = 0;
    // Sends the slider's position as if it were released, so Enter keeps the shown width before
    // the base class ends the dialog.
    OnSliderReleased(nullptr, &result);
    CKQDialog::OnOK();
}

void CDlgSCPenOptions::OnSliderReleased(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (CScreenCaptureFrame* frame = GetCaptureFrame())
        frame->SetPenWidth(slider.GetPos());
}

void CDlgSCPenOptions::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CKQDialog::OnActivate(nState, pWndOther, bMinimized);
    // Only a visible dialog is hidden, so further deactivations do nothing.
    if (nState == WA_INACTIVE && IsWindowVisible())
        ShowWindow(SW_HIDE);
}
