/*
 * Keeps the brush options (mode, colour and pen size) and writes them into the target view's brush
 * on every settled change. Three inputs feed it: a released slider, a settled number in the edit,
 * and a picked colour. Each updates its field and the matching control, then calls ApplyToView,
 * which builds the brush from the selector, the size and the view's zoom.
 */
#include "DlgEditorBrush.h"
#include "CosmetIds.h"
#include "CosmetRules.h"
#include "DlgControls.h"
#include "KQDataExchange.h"
#include "MainFrameCosmet.h"
#include "ModeApp.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CDlgEditorBrush, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgEditorBrush, CKQDialog)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_BRUSH_SIZE_SLIDER, OnSliderReleased)
    ON_BN_CLICKED(IDC_BRUSH_COLOR, OnColorPicked)
    ON_MESSAGE(WM_KQ_VALUE_SETTLED, OnSizeSettled)
END_MESSAGE_MAP()

namespace {
const wchar_t* const kModeCaptions[kBrushModeCount] = {L"Dye hair", L"Skin discoloration", L"Lip gloss", L"Eye Color"};
} // namespace

CDlgEditorBrush::CDlgEditorBrush() : CKQDialog(IDD_EDITOR_BRUSH) {}

CDlgEditorBrush::~CDlgEditorBrush() = default;

void CDlgEditorBrush::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BRUSH_SIZE_SLIDER, slider);
    DDX_Control(pDX, IDC_BRUSH_SIZE_EDIT, sizeEdit);
    DDX_Control(pDX, IDC_BRUSH_COLOR, colourButton);
    // penSize is exchanged as text with the edit, so UpdateData moves it between the field and the
    // edit in either direction.
    KQ_DDX_Text(pDX, IDC_BRUSH_SIZE_EDIT, penSize);
}

BOOL CDlgEditorBrush::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    UpdateTexts();
    sizeEdit.SetMinMax(kMinPenSize, kMaxPenSize);
    // A typed size counts once it settles, like a slider let go.
    sizeEdit.m_bNotifyParent = TRUE;
    slider.SetRange(kMinPenSize, kMaxPenSize, TRUE);
    slider.SetPos(penSize);
    // The button starts on the hair palette and its default colour whatever the mode holds;
    // ApplyMode switches it later.
    ShowPalette(kBrushDyeHair);
    colourButton.SetColor(CosmetDefaultColour(kBrushDyeHair));
    colourButton.SetColumnsNumber(14);
    return TRUE;
}

void CDlgEditorBrush::UpdateTexts()
{
    // The caption follows the mode only while the mode indexes the caption table; otherwise the
    // old title stays.
    if (mode >= 0 && mode < kBrushModeCount)
        SetWindowText(TranslateString(kModeCaptions[mode]));
    colourButton.EnableOtherButton(TranslateString(L"Other"), TRUE, TRUE);
    SetDlgItemText(IDC_BRUSH_SIZE_LABEL, TranslateString(L"Pen size"));
    KQSetCtrlWidth(this);
    KQMoveWindows(this, 4, true, IDC_BRUSH_SIZE_LABEL, IDC_BRUSH_SIZE_EDIT, IDC_BRUSH_SIZE_SLIDER, 0);
}

void CDlgEditorBrush::ShowPalette(int paletteMode)
{
    int count = 0;
    if (const COLORREF* palette = CosmetPalette(paletteMode, count))
        colourButton.SetColors(palette, count);
}

void CDlgEditorBrush::ApplyMode()
{
    // The palette and colour change only for a known mode and a created button. The colour is read
    // back whenever the button exists, so a mode outside the range keeps the button's current
    // colour.
    if (mode >= 0 && mode < kBrushModeCount && colourButton.m_hWnd) {
        ShowPalette(mode);
        colourButton.SetColor(CosmetDefaultColour(mode));
    }
    if (colourButton.m_hWnd)
        colour = colourButton.GetColor();
    ApplyToView();
}

CPicEditView* CDlgEditorBrush::TargetView() const
{
    if (view)
        return view;
    IModeApp* app = GetModeApp();
    auto* cosmet = app ? dynamic_cast<CMainFrameCosmet*>(app->GetModeTarget(ModeKind::Cosmet)) : nullptr;
    return cosmet ? &cosmet->view : nullptr;
}

void CDlgEditorBrush::ApplyToView()
{
    CPicEditView* target = TargetView();
    if (!target)
        return;
    // Only a brush of kind 0 takes the paint colour; other kinds leave the view's colour as it is.
    const CosmetBrush brush = CosmetBarBrush(selector, penSize, target->doc.zoom);
    if (brush.kind == 0)
        target->paintColour = CosmetBrushColour(colour);
    target->SetBrushOptions(brush.kind, brush.size, 0, 255, TRUE, 0, 0);
    // The cursor is set again only while a brush tool is active, so other tools keep their
    // cursors.
    if (target->m_hWnd && CPicEditView::IsBrushTool(target->CurrentTool()))
        target->SetToolCursor();
}

void CDlgEditorBrush::TakeSliderSize()
{
    // UpdateData(TRUE) first pulls the edit's text into penSize. The clamped slider position then
    // replaces it, and UpdateData(FALSE) writes that back into the edit.
    UpdateData(TRUE);
    penSize = ClampPenSize(slider.GetPos());
    UpdateData(FALSE);
    ApplyToView();
}

void CDlgEditorBrush::OnSliderReleased(NMHDR*, LRESULT* pResult)
{
    TakeSliderSize();
    *pResult = 0;
}

void CDlgEditorBrush::OnColorPicked()
{
    colour = colourButton.GetColor();
    ApplyToView();
}

LRESULT CDlgEditorBrush::OnSizeSettled(WPARAM, LPARAM)
{
    CString text;
    sizeEdit.GetWindowText(text);
    // An empty edit leaves the size as it was. Otherwise the typed number is clamped and the
    // slider follows it.
    if (text.IsEmpty())
        return 0;
    penSize = ClampPenSize(_wtoi(text));
    slider.SetPos(penSize);
    ApplyToView();
    return 0;
}
