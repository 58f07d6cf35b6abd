#pragma once
// CDialogBarCombineAnimation: the combiner's animation bar: animation mode on and off (the
// frame's title follows and its document path is dropped both ways), the frame delay in
// seconds for the clicked cell or for all cells, and the playback of the real cells.
#include "CombineSettings.h"
#include "DialogBarCombine.h"
#include "KQNumEdit.h"
#include "KQNumSpinCtrl.h"
#include "ZVDialogBar.h"

class CDialogBarCombineAnimation : public CZVDialogBar, public ICombineSettingsBar {
    DECLARE_DYNAMIC(CDialogBarCombineAnimation)
public:
    enum DelayTarget { kAllFrames = 0, kCurrentFrame = 1 };

    void SetHost(ICombineBarHost* host) { m_host = host; }
    const CombineSettings& Settings() const { return m_settings; }
    void TakeSettings(const CombineSettings& settings) override;
    bool IsAnimationMode() const { return m_animationMode != 0; }
    bool IsPlaying() const;
    // The delay in hundredths of a second.
    int32_t Delay() const { return m_settings.barValue; }

    void UpdateTexts();
    void OnToggleAnimation();
    void OnPlay();
    // The playback ends; its thread is joined before this returns.
    void Stop();
    void OnDelayChange();
    // The current cell's delay shown on the bar.
    void LoadCurrentDelay();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDelayTargetChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDelay();
    void EnableControls();
    void ApplyCurrentFrameDelay(DWORD delay);
    CCombineView* View() const;

    CombineSettings m_settings;
    int32_t m_animationMode = 0;
    double m_delaySeconds = 0.0;
    ICombineBarHost* m_host = nullptr;
    CKQNumEdit m_editDelay;
    CKQNumSpinCtrl m_spinDelay;
    CBCGPButton m_btnToggle, m_btnPlay, m_btnStop;
    bool m_quiet = false;
};
