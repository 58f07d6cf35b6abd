#pragma once
// CDialogBarCombineAdvanced: the combiner's cell style bar: the outline's colour and thickness,
// the corner radius, the cells' opacity and their shadow. The colour button works only while
// there is an outline. Releasing the opacity slider moves nothing and lays out lightly; the
// other changes lay out fully. The record is copied whole into the other settings bars.
#include "CombineSettings.h"
#include "DialogBarCombine.h"
#include "KQNumEdit.h"
#include "ZVDialogBar.h"

class CDialogBarCombineAdvanced : public CZVDialogBar, public ICombineSettingsBar {
    DECLARE_DYNAMIC(CDialogBarCombineAdvanced)
public:
    explicit CDialogBarCombineAdvanced(CombineProfile* profile = nullptr);
    ~CDialogBarCombineAdvanced() override;

    void SetHost(ICombineBarHost* host) { m_host = host; }
    void AddPeer(ICombineSettingsBar* peer) { m_peers.push_back(peer); }
    const CombineSettings& Settings() const { return m_settings; }
    void TakeSettings(const CombineSettings& settings) override;

    void UpdateTexts();
    bool ApplyLayout();
    bool RefreshLayout();
    void SyncCombineBar();
    // The shadow dialog over the view's cell shadow; OK lays out, Cancel leaves all as it was.
    void OnShadow();
    int m_fullPasses = 0, m_lightPasses = 0;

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
    afx_msg LRESULT OnValueSettled(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSettings();
    int ReadNumber(int id) const;
    void Edited(const CombineSettings& next);
    // The colour button's colour into the record (opaque).
    COLORREF TakeOutlineColour();

    CombineSettings m_settings;
    CombineProfile* m_profile;
    CAppCombineProfile m_appProfile;
    ICombineBarHost* m_host = nullptr;
    std::vector<ICombineSettingsBar*> m_peers;
    CKQNumEdit m_editThickness, m_editRadius, m_editOpacity;
    CBCGPSliderCtrl m_sliderThickness, m_sliderRadius, m_sliderOpacity;
    CBCGPColorButton m_btnColour;
    CBCGPButton m_btnShadow, m_btnRounded;
    bool m_quiet = false;
};
