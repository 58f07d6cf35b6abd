#pragma once
// CDlgSCPenOptions: the pen-width box's pop-up, a slider of the capture's pen width (1 to 50),
// or of the mosaic block's side with the mosaic tool. A released slider sets the width; the
// dialog hides itself when it loses the activation or on Escape.
#include "KQDialog.h"
#include "SkinUI.h"

class CDlgSCPenOptions : public CKQDialog {
    DECLARE_DYNCREATE(CDlgSCPenOptions)
public:
    CDlgSCPenOptions();
    ~CDlgSCPenOptions() override;

    CBCGPSliderCtrl slider;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()
};
