/*
 * Drives the combiner's animation bar: a mode toggle, a frame-delay box with spin, a choice of all
 * frames or the current frame, and Play and Stop buttons, all working against the host's combine
 * view and model. The delay is held in hundredths of a second in m_settings.barValue, with a
 * seconds copy in m_delaySeconds for the spin. m_quiet is raised whenever the bar writes its own
 * controls, so the resulting edit-change notifications do not read the box back and push a delay
 * into the frames. EnableControls is called after every mode or playback change so Play and Stop
 * follow the view's running flag.
 */
#include "DialogBarCombineAnimation.h"
#include <algorithm>
#include "CombineAnimation.h"
#include "CombineBarsIds.h"
#include "CombineView.h"
#include "DlgControls.h"
#include "PagesManage.h"
#include "ZVUILibApp.h"

namespace {

// Upper bound for the delay in hundredths; OnDelayChange clamps to it, so typed text worth 15000
// hundredths is stored as 9900 and shown as 99.0.
const int32_t kLongestDelay = 9900; // 99 seconds

const struct {
    int id;
    const wchar_t* text;
} kAnimationCaptions[] = {
    {IDC_COMBINE_TOGGLE_ANIMATION, L"Animation"}, {IDC_COMBINE_DELAY_LABEL, L"Frame delay"},
    {IDC_COMBINE_SECONDS_LABEL, L"sec."},         {IDC_COMBINE_PLAY, L"Play"},
    {IDC_COMBINE_STOP, L"Stop"},
};

// The controls that work only in animation mode ("Stop" follows the playback).
const int kModeControls[] = {IDC_COMBINE_DELAY_LABEL,   IDC_COMBINE_DELAY,       IDC_COMBINE_DELAY_SPIN,
                             IDC_COMBINE_SECONDS_LABEL, IDC_COMBINE_DELAY_TARGET, IDC_COMBINE_PLAY};

} // namespace

IMPLEMENT_DYNAMIC(CDialogBarCombineAnimation, CZVDialogBar)

BEGIN_MESSAGE_MAP(CDialogBarCombineAnimation, CZVDialogBar)
    ON_BN_CLICKED(IDC_COMBINE_TOGGLE_ANIMATION, OnToggleAnimation)
    ON_BN_CLICKED(IDC_COMBINE_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_COMBINE_STOP, Stop)
    ON_EN_CHANGE(IDC_COMBINE_DELAY, OnDelayChange)
    ON_CBN_SELCHANGE(IDC_COMBINE_DELAY_TARGET, OnDelayTargetChange)
END_MESSAGE_MAP()

void CDialogBarCombineAnimation::DoDataExchange(CDataExchange* pDX)
{
    CZVDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBINE_DELAY, m_editDelay);
    DDX_Control(pDX, IDC_COMBINE_DELAY_SPIN, m_spinDelay);
    DDX_Control(pDX, IDC_COMBINE_TOGGLE_ANIMATION, m_btnToggle);
    DDX_Control(pDX, IDC_COMBINE_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_COMBINE_STOP, m_btnStop);
}

BOOL CDialogBarCombineAnimation::OnInitDialog()
{
    // Kept up through the whole setup, so that filling the edit and spin raises no OnDelayChange
    // that would write a delay into the frames.
    m_quiet = true;
    CZVDialogBar::OnInitDialog();
    UpdateData(FALSE);
    EnableVisualManagerStyle(TRUE);
    SetCombineButtonPicture(*this, IDC_COMBINE_PLAY, IDB_COMBINE_PLAY);
    SetCombineButtonPicture(*this, IDC_COMBINE_STOP, IDB_COMBINE_STOP);
    UpdateTexts();
    m_editDelay.SetDecimalPlaces(1);
    // Typed hundredths are kept: the shown value is not rounded back into the edit.
    m_editDelay.m_bFitOnSettle = FALSE;
    m_spinDelay.SetDecimalPlaces(1);
    // Seconds always with their tenth ("0.0", "2.5"): the box reads as a time, not a count.
    m_editDelay.m_bTrimZeros = FALSE;
    m_spinDelay.m_bTrimZeros = FALSE;
    // Matches kLongestDelay: 0 to 99 seconds in tenths.
    m_spinDelay.SetRangeAndDelta(0.0, 99.0, 0.1);
    m_settings = Recalculated(m_settings);
    // Shows the delay before the controls are enabled; m_delaySeconds still holds its default
    // here.
    ShowDelay();
    EnableControls();
    m_quiet = false;
    return TRUE;
}

void CDialogBarCombineAnimation::UpdateTexts()
{
    if (!m_hWnd)
        return;
    for (const auto& c : kAnimationCaptions)
        SetDlgItemText(c.id, TranslateString(c.text));
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_COMBINE_DELAY_TARGET));
    // The current choice survives a change of language; with nothing chosen the list falls back to
    // "Set all frames".
    const int chosen = list->GetCurSel();
    list->ResetContent();
    list->AddString(TranslateString(L"Set all frames"));
    list->AddString(TranslateString(L"Set current frame"));
    list->SetCurSel(chosen < 0 ? kAllFrames : chosen);
    KQSetCtrlWidth(this);
}

void CDialogBarCombineAnimation::TakeSettings(const CombineSettings& settings)
{
    // The delay is this bar's own; the rest is the shared record.
    const int32_t delay = m_settings.barValue;
    m_settings = settings;
    m_settings.barValue = delay;
}

CCombineView* CDialogBarCombineAnimation::View() const
{
    // Null when there is no host; every caller checks for null before using the view.
    return m_host ? m_host->CombineView() : nullptr;
}

bool CDialogBarCombineAnimation::IsPlaying() const
{
    const CCombineView* view = View();
    // The view's playback flag is read atomically.
    return view && view->animRunning.load() != 0;
}

void CDialogBarCombineAnimation::ShowDelay()
{
    if (!m_hWnd)
        return;
    // The caller's quiet state is restored afterwards rather than cleared, so a ShowDelay made
    // during OnInitDialog keeps that setup quiet.
    const bool quiet = m_quiet;
    m_quiet = true;
    // The value being typed stays as typed.
    CStringW typed;
    m_editDelay.GetWindowText(typed);
    // Written only when the box is not focused or its text reads as a different delay: while the
    // user types "2.30", the box is left alone because it already reads as 230.
    if (GetFocus() != &m_editDelay || DelayFromSecondsText(typed) != m_settings.barValue)
        m_spinDelay.SetPos(m_delaySeconds);
    m_quiet = quiet;
}

void CDialogBarCombineAnimation::EnableControls()
{
    if (!m_hWnd)
        return;
    const bool on = m_animationMode != 0;
    const bool playing = IsPlaying();
    for (int id : kModeControls)
        GetDlgItem(id)->EnableWindow(on);
    // These two lines come after the loop and override it for Play, which is also in
    // kModeControls: Play is ready only when not playing, Stop only while playing, and both are
    // off outside animation mode.
    GetDlgItem(IDC_COMBINE_PLAY)->EnableWindow(on && !playing);
    GetDlgItem(IDC_COMBINE_STOP)->EnableWindow(on && playing);
}

void CDialogBarCombineAnimation::OnToggleAnimation()
{
    m_animationMode = m_animationMode ? 0 : 1;
    // Leaving animation mode stops a running playback before the buttons are re-enabled.
    if (!m_animationMode) {
        if (CCombineView* view = View())
            view->StopAnimation();
    }
    if (m_host) {
        // A GIF and a flat picture never overwrite each other: the next save asks for a name.
        m_host->ClearDocumentPath();
        m_host->SetFrameTitle(TranslateString(m_animationMode ? L"Animation" : L"Combine"));
    }
    EnableControls();
}

void CDialogBarCombineAnimation::OnPlay()
{
    CCombineView* view = View();
    if (!m_animationMode || !view)
        return;
    // Fewer than two real cells play nothing and "Play" stays ready.
    if (view->PrepareAnimation())
        view->StartAnimation();
    // Runs whether or not playback started, so Play stays enabled when PrepareAnimation refuses.
    EnableControls();
}

void CDialogBarCombineAnimation::Stop()
{
    if (CCombineView* view = View())
        view->StopAnimation();
    EnableControls();
}

void CDialogBarCombineAnimation::ApplyCurrentFrameDelay(DWORD delay)
{
    CCombineView* view = View();
    if (!view)
        return;
    // Only a shown, valid layer that is not layer 0 gets the delay; with no current layer nothing
    // changes.
    CLayerInfo* layer = view->doc.layers.GetCurrentLayer();
    // The background is no frame.
    if (layer && layer != view->doc.layers.GetLayer(0) && layer->displayed.IsValid()) {
        layer->displayed.SetFrameDelay(delay);
        // The model's frame index is the layer id minus one; ids below 1 update only the layer.
        if (m_host && layer->id >= 1)
            m_host->CombineModel().SetFrameDelay(layer->id - 1, delay);
    }
}

void CDialogBarCombineAnimation::OnDelayChange()
{
    // Ignores the notifications the bar raises itself and any that arrive before the window
    // exists.
    if (m_quiet || !m_hWnd)
        return;
    CStringW text;
    m_editDelay.GetWindowText(text);
    // Hundredths from the text as typed: 2.3 s is 230, not the 229 of its binary double.
    m_settings.barValue = std::min(DelayFromSecondsText(text), kLongestDelay);
    // For example, text read as 250 hundredths gives 2.5 seconds for the spin.
    m_delaySeconds = m_settings.barValue / 100.0;
    CCombineView* view = View();
    if (!view)
        return;
    const DWORD delay = DWORD(m_settings.barValue);
    // Only "Set current frame" goes to the clicked cell; "Set all frames" or no choice at all sets
    // every layer and passes -1 to the model.
    const int target = static_cast<CComboBox*>(GetDlgItem(IDC_COMBINE_DELAY_TARGET))->GetCurSel();
    if (target == kCurrentFrame)
        ApplyCurrentFrameDelay(delay);
    else {
        view->doc.layers.SetFrameDelay(delay);
        if (m_host)
            m_host->CombineModel().SetFrameDelay(-1, delay);
    }
}

void CDialogBarCombineAnimation::OnDelayTargetChange()
{
    // Switching the target applies the delay in the box to the newly chosen frames at once.
    OnDelayChange();
    ShowDelay();
}

void CDialogBarCombineAnimation::LoadCurrentDelay()
{
    CCombineView* view = View();
    CLayerInfo* layer = view ? view->doc.layers.GetCurrentLayer() : nullptr;
    // With no view, no current layer or an invalid one, the bar keeps the delay it shows.
    if (!layer || !layer->displayed.IsValid())
        return;
    m_settings.barValue = int32_t(layer->displayed.GetFrameDelay());
    // The layer's hundredths go to the spin as seconds: a delay of 120 shows as 1.2.
    m_delaySeconds = m_settings.barValue / 100.0;
    ShowDelay();
}
