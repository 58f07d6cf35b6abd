#pragma once
// CDlgOutline: the outline of the page's current free picture (shape, line style, thickness,
// colour and corner radius), shown on the picture while the dialog runs. A locked layer is left
// alone. The caller puts the values it opened with back on Cancel.
#include "GenericPicker.h"
#include "KQComboBox.h"
#include "KQDialog.h"
#include "KQNumEdit.h"

class CPageView;
struct CLayerInfo;

// The thickness as typed: above 100 it is 100, below 1 no outline.
int OutlineThickness(int typed);
// The largest corner radius of a picture: half its smaller side, never below 0.
int OutlineRadiusLimit(int width, int height);

// The round-cornered shape of the picker.
const int kOutlineRoundShape = 1;

class CDlgOutline : public CKQDialog {
public:
    explicit CDlgOutline(CWnd* pParent = nullptr);
    ~CDlgOutline() override;

    int m_shape = 0;
    int m_style = 0;
    int m_width = 200, m_height = 200;
    int m_thickness = 0;
    RGBQUAD m_colour = {255, 255, 255, 255};
    int m_radius = 0;
    int m_radiusLimit = 0;
    BOOL m_on = TRUE;

    // The page whose current layer shows the outline; null: the dialog keeps its fields only.
    CPageView* m_view = nullptr;

    // Writes the values into a layer's outline.
    void GiveTo(CLayerInfo& layer) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOutlineOn();
    afx_msg void OnShapePicked();
    afx_msg void OnStyle();
    afx_msg void OnRadiusEdited();
    afx_msg void OnThicknessEdited();
    afx_msg void OnColour();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void ShowState();
    void Apply();

    CImageListPicker m_picker;
    CKQComboBox m_styles;
    CKQNumEdit m_radiusEdit, m_thicknessEdit;
    CSliderCtrl m_radiusSlider, m_thicknessSlider;
    CBCGPColorButton m_colourButton;
    bool m_updating = false;
};
