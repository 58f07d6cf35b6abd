#pragma once
// CDlgPictureSizeBase: what the dialogs that ask for a picture size share: width and height in
// pixels, centimetres or inches at a resolution, a kept ratio, the background colour and the
// list of preset sizes. Each dialog keeps its own preset handler; the controls carry the
// NewPictureIds.h numbers in every template.
#include "KQDialog.h"
#include "KQNumEdit.h"
#include "KQNumSpinCtrl.h"
#include "NewPictureRules.h"

class CDlgPictureSizeBase : public CKQDialog {
    DECLARE_DYNAMIC(CDlgPictureSizeBase)
public:
    CDlgPictureSizeBase(UINT templateId, CWnd* pParent);
    ~CDlgPictureSizeBase() override;

    // The result, read after IDOK.
    int m_nUnit = newpicture::UNIT_PIXELS;
    int m_nResolutionUnit = newpicture::RES_PER_INCH;
    double m_dWidth = 800, m_dHeight = 600;
    float m_fRatio = 800.0f / 600.0f;      // 0: no ratio to keep
    float m_fPresetWidth = 800, m_fPresetHeight = 600;
    BOOL m_bKeepRatio = FALSE;
    BOOL m_bTransparent = FALSE;
    COLORREF m_crBackground = RGB(255, 255, 255);
    double m_dResolution = 72;
    // The size in pixels from the result, rounded to the nearest pixel.
    newpicture::SizeI GetPixelSize() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnColor();
    afx_msg void OnWidthChange();
    afx_msg void OnHeightChange();
    afx_msg void OnUnitChange();
    afx_msg void OnResolutionUnitChange();
    DECLARE_MESSAGE_MAP()

    // The title and captions translated and widened, the unit and preset lists, the
    // resolution's range and the colour button; called from OnInitDialog with updates held.
    void SetUpControls(const wchar_t* title);
    // The preset's values into the members and controls. The clipboard preset takes the
    // clipboard picture's size; without one it falls back to 800 × 600. Returns the index
    // applied.
    int ApplyPresetValues(int index);
    // Ranges, decimals and values of the controls from the members, without the change
    // handlers reacting.
    void ShowUnit();
    void ShowValues();
    virtual void ReadValues();

    CKQNumEdit m_editWidth, m_editHeight, m_editResolution;
    CKQNumSpinCtrl m_spinWidth, m_spinHeight, m_spinResolution;
    CBCGPComboBox m_comboUnit, m_comboResolutionUnit, m_comboPreset;
    CBCGPColorButton m_btnColor;
    bool m_bUpdating = false;

private:
    void OnSizeEdited(bool widthEdited);
};
