/*
 * Sets the options of the rotate effect: an angle joined across a dial, an edit and a spin, a list
 * of preset angles, a background colour and two check boxes. Each handler reads the controls into
 * m_options, writes the controls back so they agree, and calls Rerun. BuildOptionProcessor builds
 * the effect's processor from a copy of the options with the angle held to its range.
 */
#include "DlgEditorRotate.h"
#include "EffectOptionDialogsIds.h"

IMPLEMENT_DYNAMIC(CDlgEditorRotate, CEffectOptionDialog)

BEGIN_MESSAGE_MAP(CDlgEditorRotate, CEffectOptionDialog)
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_FX_ANGLE_PRESETS, OnPreset)
    ON_BN_CLICKED(IDC_FX_BACKGROUND, OnBackground)
    ON_BN_CLICKED(IDC_FX_KEEP_SIZE, OnCheckBox)
    ON_BN_CLICKED(IDC_FX_AUTO_TRANSPARENT, OnCheckBox)
END_MESSAGE_MAP()

namespace {
const int kPresetAngles[kRotatePresetCount] = {0, 30, 45, 60, 90, 180, 270};
}

int RotatePresetAngle(int item)
{
    // An index outside the list, such as the -1 of a combo with no selection, gives 0 degrees.
    return item >= 0 && item < kRotatePresetCount ? kPresetAngles[item] : 0;
}

CDlgEditorRotate::CDlgEditorRotate()
    : CEffectOptionDialog(IDD_EDITOR_ROTATE),
      m_angle(IDC_FX_ANGLE_LABEL, IDC_FX_DIAL, IDC_FX_ANGLE_EDIT, IDC_FX_ANGLE_SPIN, m_options.angle)
{
    m_angle.UseSlider(m_dial);
    // The dial runs when its thumb is dropped.
    m_angle.releaseRuns = false;
    // Registering the triple lets the base dialog exchange and range the angle along with its
    // other triples.
    AddTriple(m_angle);
}

void CDlgEditorRotate::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FX_DIAL, m_dial);
    DDX_Control(pDX, IDC_FX_ANGLE_PRESETS, m_presets);
    DDX_Control(pDX, IDC_FX_BACKGROUND, m_background);
    CEffectOptionDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FX_KEEP_SIZE, m_options.keepSize);
    DDX_Check(pDX, IDC_FX_AUTO_TRANSPARENT, m_options.autoTransparency);
}

void CDlgEditorRotate::InitOptions()
{
    m_dial.SetZero(0);
    m_dial.SetRadioButtonStyle(true);
    CBCGPVisualManager* theme = CBCGPVisualManager::GetInstance();
    m_dial.SetDialColor(theme->GetSliderChannelColor());
    m_dial.SetKnobColor(theme->GetAccentColor());
    m_dial.SetTextColor(theme->GetDlgTextColor(this));
    // The angle runs from 0 to 360 degrees on every control of the triple.
    m_angle.SetRange({0, 360});
    m_presets.ResetContent();
    // The strings are added in the order of kPresetAngles, so a list index maps straight back
    // through RotatePresetAngle.
    for (int angle : kPresetAngles) {
        CString text;
        text.Format(L"%d\x00B0", angle);
        m_presets.AddString(text);
    }
    m_presets.SetCurSel(0);
    SetUpColorButton(m_background, m_options.background, RGB(0, 0, 0));
    SetTexts(L"Rotate", {{IDC_FX_ANGLE_LABEL, L"Angle"},
                         {IDC_FX_BACKGROUND_LABEL, L"Background color"},
                         {IDC_FX_KEEP_SIZE, L"Keep original size"},
                         {IDC_FX_AUTO_TRANSPARENT, L"Automatic transparency"}});
}

void CDlgEditorRotate::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CEffectOptionDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    if (!pScrollBar || pScrollBar->GetDlgCtrlID() != IDC_FX_DIAL)
        return;
    UpdateData(TRUE);
    // The dial's position is taken after the exchange, so the dial, not the edit's older text,
    // sets the angle.
    m_angle.TakeSliderPos();
    WriteControls();
    // A drag runs when the thumb is dropped; a move by the keys or the wheel when it ends.
    if (nSBCode == SB_THUMBPOSITION || nSBCode == TB_ENDTRACK)
        Rerun();
}

void CDlgEditorRotate::OnPreset()
{
    UpdateData(TRUE);
    // For example, the fifth item (index 4) gives 90, and the dial is moved to match.
    m_options.angle = RotatePresetAngle(m_presets.GetCurSel());
    m_angle.SetSliderPos(m_options.angle);
    WriteControls();
    Rerun();
}

void CDlgEditorRotate::OnBackground()
{
    m_options.background = m_background.GetColor();
    Rerun();
}

// Both boxes run at once: an OK right after ticking one keeps a picture that matches it.
void CDlgEditorRotate::OnCheckBox()
{
    UpdateData(TRUE);
    WriteControls();
    Rerun();
}

std::unique_ptr<CProcessBase> CDlgEditorRotate::BuildOptionProcessor()
{
    // The copy leaves m_options as the user set it; only the processor gets the clamped angle.
    RotateOptions options = m_options;
    options.angle = m_angle.Clamped();
    return BuildProcessor(options);
}
