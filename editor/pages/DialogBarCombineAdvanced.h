#pragma once
// CDialogBarCombineAdvanced: the combiner's cell style bar: the outline's colour and thickness,
// the corner radius, the cells' opacity and their shadow. The colour button works only while
// there is an outline. Releasing the opacity slider moves nothing and lays out lightly; the
// other changes lay out fully. The record is copied whole into the other settings bars.
#include "CombineSettings.h"
#include "DialogBarCombine.h"
#include "KQNumEdit.h"
#include "ZVDialogBar.h"

class CDialogBarCombineAdvanced : public CCombineSettingsBar {
    DECLARE_DYNAMIC(CDialogBarCombineAdvanced)
public:
    explicit CDialogBarCombineAdvanced(CombineProfile* profile = nullptr) : CCombineSettingsBar(profile) {}

    void UpdateTexts();
    // The shadow dialog over the view's cell shadow; OK lays out, Cancel leaves all as it was.
    void OnShadow();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnColour();
    afx_msg void OnThicknessChange();
    afx_msg void OnRadiusChange();
    afx_msg void OnOpacityChange();
    afx_msg void OnRounded();
    afx_msg void OnOpacityReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnThicknessReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRadiusReleased(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSettings() override;
    // The colour button's colour, taken into the record (opaque).
    COLORREF OutlineColour() override;

    CKQNumEdit m_editThickness, m_editRadius, m_editOpacity;
    CBCGPSliderCtrl m_sliderThickness, m_sliderRadius, m_sliderOpacity;
    CBCGPColorButton m_btnColour;
    CBCGPButton m_btnShadow, m_btnRounded;
};
