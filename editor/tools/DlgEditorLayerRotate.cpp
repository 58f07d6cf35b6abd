/*
 * Turns the current layer of a picture view by an angle from 0 to 360, set with a dial, a typed
 * number or a preset list, and previews the result on the view. If no view is given, OnInitDialog
 * takes the tool host's view, and a missing or locked current layer closes the dialog at once.
 * ShowAngle keeps the dial, the preset list and, when asked, the edit box on m_angle. Preview
 * hands the angle to the view's SetSelectedLayerAngle, except while m_updating is set.
 */
#include "DlgEditorLayerRotate.h"
#include <algorithm>
#include <iterator>
#include "CanvasDialogsIds.h"
#include "DlgControls.h"
#include "GlobalData.h"
#include "LayerInfo.h"
#include "PicEditView.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CDlgEditorLayerRotate, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgEditorLayerRotate, CKQDialog)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_ROTATE_DIAL, OnDialReleased)
    ON_WM_HSCROLL()
    ON_EN_CHANGE(IDC_ROTATE_ANGLE, OnAngleEdited)
    ON_CBN_SELCHANGE(IDC_ROTATE_PRESET, OnPreset)
END_MESSAGE_MAP()

namespace {
// These are the preset list's items in order, so an item's index is the index of its angle here.
const int kPresetAngles[] = {0, 30, 45, 60, 90, 180, 270};
} // namespace

CDlgEditorLayerRotate::CDlgEditorLayerRotate(CWnd* pParent) : CKQDialog(IDD_LAYER_ROTATE, pParent) {}

CDlgEditorLayerRotate::~CDlgEditorLayerRotate() = default;

void CDlgEditorLayerRotate::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROTATE_DIAL, m_dial);
    DDX_Control(pDX, IDC_ROTATE_SPIN, m_spin);
    DDX_Control(pDX, IDC_ROTATE_PRESET, m_presets);
    DDX_Text(pDX, IDC_ROTATE_ANGLE, m_angle);
}

BOOL CDlgEditorLayerRotate::OnInitDialog()
{
    // The flag is held over the init so that filling the angle box doesn't preview.
    m_updating = true;
    CKQDialog::OnInitDialog();
    if (!m_view) {
        CToolHost host;
        if (FindToolHost(host) && host.HasView())
            m_view = host.view;
    }
    if (m_view) {
        const CLayerInfo* layer = m_view->doc.layers.GetCurrentLayer();
        // Without a view the dialog opens anyway; with one, a missing or locked layer closes it
        // before any text is set.
        if (!layer || layer->locked) {
            SendMessage(WM_CLOSE);
            return FALSE;
        }
    }
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Rotate"));
    SetDlgItemText(IDC_ROTATE_LABEL, TranslateString(L"Angle"));
    SetDlgItemText(IDOK, TranslateString(L"Ok"));
    SetDlgItemText(IDCANCEL, TranslateString(L"Cancel"));
    KQSetCtrlWidth(this);
    m_dial.SetRange(0, 360);
    m_dial.SetDialColor(globalData.clrBarFace);
    m_dial.SetKnobColor(globalData.clrBarShadow);
    m_dial.SetTextColor(globalData.clrBtnText);
    m_spin.SetRangeAndDelta(0, 360, 1);
    for (int angle : kPresetAngles) {
        CString text;
        text.Format(L"%d\u00B0", angle);
        m_presets.AddString(text);
    }
    ShowAngle(true);
    m_updating = false;
    return TRUE;
}

void CDlgEditorLayerRotate::ShowAngle(bool inEdit)
{
    // The flag is saved and restored rather than cleared, so a call made during OnInitDialog stays
    // in the updating state.
    const bool was = m_updating;
    m_updating = true;
    m_dial.SetPos(m_angle);
    m_dial.Invalidate();
    // The preset list names the angle when it is one of its own, none otherwise: a typed 15
    // never reads "0°", and choosing a preset after it always counts as a change.
    const int* preset = std::find(std::begin(kPresetAngles), std::end(kPresetAngles), m_angle);
    if (m_presets.m_hWnd)
        m_presets.SetCurSel(preset != std::end(kPresetAngles) ? int(preset - std::begin(kPresetAngles)) : -1);
    // This is skipped when the angle came from the box itself, so the typed text stays as it is: a
    // typed 400 is kept in the box while m_angle is 360.
    if (inEdit)
        SetDlgItemInt(IDC_ROTATE_ANGLE, static_cast<UINT>(m_angle), FALSE);
    m_updating = was;
}

void CDlgEditorLayerRotate::OnDialReleased(NMHDR*, LRESULT* pResult)
{
    m_angle = m_dial.GetPos();
    ShowAngle(true);
    Preview();
    *pResult = 0;
}

void CDlgEditorLayerRotate::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CKQDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    if (!pScrollBar || pScrollBar->GetDlgCtrlID() != IDC_ROTATE_DIAL)
        return;
    // While the knob is dragged only the number follows; turning a big layer at every step
    // would lag behind the mouse.
    m_angle = m_dial.GetPos();
    ShowAngle(true);
    // Only the final thumb position previews.
    if (nSBCode == SB_THUMBPOSITION)
        Preview();
}

void CDlgEditorLayerRotate::OnAngleEdited()
{
    if (m_updating)
        return;
    // The box is read unsigned and clamped: 400 becomes 360, and empty or non-numeric text reads
    // as 0.
    m_angle = std::max(0, std::min(360, static_cast<int>(GetDlgItemInt(IDC_ROTATE_ANGLE, nullptr, FALSE))));
    ShowAngle(false);
    Preview();
}

void CDlgEditorLayerRotate::OnPreset()
{
    const int index = m_presets.GetCurSel();
    if (index < 0 || index >= static_cast<int>(std::size(kPresetAngles)))
        return;
    m_angle = kPresetAngles[index];
    ShowAngle(true);
    Preview();
}

void CDlgEditorLayerRotate::Preview()
{
    // Nothing turns while m_updating is set, or without a view.
    if (!m_updating && m_view)
        m_view->SetSelectedLayerAngle(m_angle);
}
