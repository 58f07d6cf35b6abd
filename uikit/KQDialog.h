#pragma once
// CKQDialog: the base of the programs' dialogs, a skinned dialog that takes every colour from
// the visual manager. A track bar (or dial) moved by the keys or the wheel ends its move with
// TB_ENDTRACK and no capture; the dialog is told that end as NM_RELEASEDCAPTURE from the track
// bar, as a let-go drag, so that what a drop applies the keys apply too.
#include "SkinUI.h"
#include "ZVUILibDef.h"

class ZVUILIB_API CKQDialog : public CBCGPDialog {
    DECLARE_DYNAMIC(CKQDialog)
public:
    CKQDialog();
    explicit CKQDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    explicit CKQDialog(LPCTSTR lpszTemplateName, CWnd* pParent = nullptr);
    ~CKQDialog() override;

    // OK reads the boxes and ends the dialog; a box the exchange cannot read is named (by its
    // label), and the dialog stays with the caret in it.
    void OnOK() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
