#pragma once
// CDlgEditorBrush: the cosmetics brush options in the brush bar: a palette colour button, the
// pen size as a slider and a number. The method list chooses the colour mode (hair, skin, lips,
// eyes) and whether the red-eye brush paints; every settled change is written at once into the
// cosmetics view's brush, so the next stroke uses it.
#include "KQDialog.h"
#include "KQNumEdit.h"

class CPicEditView;

class CDlgEditorBrush : public CKQDialog {
    DECLARE_DYNAMIC(CDlgEditorBrush)
public:
    CDlgEditorBrush();
    ~CDlgEditorBrush() override;

    // The mode's palette and default colour go into the colour button (modes 0 to 3; another
    // mode keeps the button), then the view's brush follows.
    void ApplyMode();
    // The brush of the pen size and colour (or the red-eye brush) into the view.
    void ApplyToView();
    void UpdateTexts();
    // The view the brush is written into: the one set here, else the cosmetics frame's.
    CPicEditView* TargetView() const;

    int mode = 1;
    int selector = 0;    // kRedEyeSelector: the red-eye brush paints
    int penSize = 50;    // 3 to 100
    COLORREF colour = RGB(47, 79, 79);
    CPicEditView* view = nullptr;

    CSliderCtrl slider;
    CKQNumEdit sizeEdit;
    CBCGPColorButton colourButton;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColorPicked();
    afx_msg LRESULT OnSizeSettled(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void TakeSliderSize();
    void ShowPalette(int paletteMode);
};
