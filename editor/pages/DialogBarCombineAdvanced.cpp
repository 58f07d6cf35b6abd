/*
 * Implements the combiner's style bar on the shared settings base: number boxes and sliders for
 * outline thickness, corner radius and opacity, a colour button for the outline, and a modal
 * dialog for the shadow. Thickness, radius and opacity live in the record; the shadow is written
 * into the view's cell style instead. Typed values change the record and lay out when the box
 * settles; releasing the thickness or radius slider, or pressing Rounded, runs a full pass, while
 * releasing the opacity slider runs a light one. This bar's OutlineColour reads the colour button
 * and stores it into the record, so every pass started here takes the button's colour first.
 */
#include "DialogBarCombineAdvanced.h"
#include <algorithm>
#include "CombineBarsIds.h"
#include "CombineView.h"
#include "DlgControls.h"
#include "DlgShadowOption.h"
#include "ZVUILibApp.h"

namespace {

// Caption texts are written, translated, by UpdateTexts.
const struct {
    int id;
    const wchar_t* text;
} kStyleCaptions[] = {
    {IDC_COMBINE_OUTLINE_COLOR_LABEL, L"Outline Color"}, {IDC_COMBINE_THICKNESS_LABEL, L"Outline Thickness"},
    {IDC_COMBINE_RADIUS_LABEL, L"Round"},               {IDC_COMBINE_OPACITY_LABEL, L"Opacity"},
    {IDC_COMBINE_SHADOW, L"Shadow"},                    {IDC_COMBINE_ROUNDED, L"Rounded rectangle"},
};

} // namespace

IMPLEMENT_DYNAMIC(CDialogBarCombineAdvanced, CCombineSettingsBar)

BEGIN_MESSAGE_MAP(CDialogBarCombineAdvanced, CCombineSettingsBar)
    ON_BN_CLICKED(IDC_COMBINE_SHADOW, OnShadow)
    ON_BN_CLICKED(IDC_COMBINE_OUTLINE_COLOR, OnColour)
    ON_BN_CLICKED(IDC_COMBINE_ROUNDED, OnRounded)
    ON_EN_CHANGE(IDC_COMBINE_THICKNESS, OnThicknessChange)
    ON_EN_CHANGE(IDC_COMBINE_RADIUS, OnRadiusChange)
    ON_EN_CHANGE(IDC_COMBINE_OPACITY, OnOpacityChange)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_COMBINE_OPACITY_SLIDER, OnOpacityReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_COMBINE_THICKNESS_SLIDER, OnThicknessReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_COMBINE_RADIUS_SLIDER, OnRadiusReleased)
END_MESSAGE_MAP()

void CDialogBarCombineAdvanced::DoDataExchange(CDataExchange* pDX)
{
    CZVDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBINE_THICKNESS, m_editThickness);
    DDX_Control(pDX, IDC_COMBINE_RADIUS, m_editRadius);
    DDX_Control(pDX, IDC_COMBINE_OPACITY, m_editOpacity);
    DDX_Control(pDX, IDC_COMBINE_THICKNESS_SLIDER, m_sliderThickness);
    DDX_Control(pDX, IDC_COMBINE_RADIUS_SLIDER, m_sliderRadius);
    DDX_Control(pDX, IDC_COMBINE_OPACITY_SLIDER, m_sliderOpacity);
    DDX_Control(pDX, IDC_COMBINE_OUTLINE_COLOR, m_btnColour);
    DDX_Control(pDX, IDC_COMBINE_SHADOW, m_btnShadow);
    DDX_Control(pDX, IDC_COMBINE_ROUNDED, m_btnRounded);
}

BOOL CDialogBarCombineAdvanced::OnInitDialog()
{
    // Quiet during setup, so the notifications of control creation do not change the record.
    m_quiet = true;
    CZVDialogBar::OnInitDialog();
    UpdateData(FALSE);
    EnableVisualManagerStyle(TRUE);
    // "Automatic" stands for black; the palette is laid out in 14 columns.
    m_btnColour.EnableAutomaticButton(TranslateString(L"Automatic"), RGB(0, 0, 0));
    m_btnColour.EnableOtherButton(TranslateString(L"Other"));
    m_btnColour.SetColumnsNumber(14);
    // The button shows the record's colour before the first ShowSettings.
    m_btnColour.SetColor(RGB(m_settings.outlineColour.rgbRed, m_settings.outlineColour.rgbGreen,
                             m_settings.outlineColour.rgbBlue));
    UpdateTexts();
    for (CKQNumEdit* edit : {&m_editThickness, &m_editRadius, &m_editOpacity})
        edit->m_bNotifyParent = TRUE;
    // Opacity and thickness have a fixed 0–100 slider range; the radius range comes from the
    // record in ShowSettings.
    m_sliderOpacity.SetRange(0, 100, TRUE);
    m_sliderThickness.SetRange(0, 100, TRUE);
    m_settings = Recalculated(m_settings);
    ShowSettings();
    m_quiet = false;
    return TRUE;
}

void CDialogBarCombineAdvanced::UpdateTexts()
{
    if (!m_hWnd)
        return;
    for (const auto& c : kStyleCaptions)
        SetDlgItemText(c.id, TranslateString(c.text));
    KQSetCtrlWidth(this);
}

void CDialogBarCombineAdvanced::ShowSettings()
{
    if (!m_hWnd)
        return;
    const bool quiet = m_quiet;
    m_quiet = true;
    ShowNumbers({{IDC_COMBINE_THICKNESS, m_settings.thickness},
                 {IDC_COMBINE_RADIUS, m_settings.radius},
                 {IDC_COMBINE_OPACITY, m_settings.opacity}});
    // Reset on every show, because radiusLimit depends on the current record.
    m_sliderRadius.SetRange(0, m_settings.radiusLimit, TRUE);
    m_sliderThickness.SetPos(m_settings.thickness);
    m_sliderRadius.SetPos(m_settings.radius);
    m_sliderOpacity.SetPos(m_settings.opacity);
    // With a thickness of 0 there is no outline, so the colour button is disabled.
    m_btnColour.EnableWindow(m_settings.thickness != 0);
    // The button shows the record's colour, which every pass of either bar draws with.
    m_btnColour.SetColor(RGB(m_settings.outlineColour.rgbRed, m_settings.outlineColour.rgbGreen,
                             m_settings.outlineColour.rgbBlue));
    m_quiet = quiet;
}

COLORREF CDialogBarCombineAdvanced::OutlineColour()
{
    // Before the button exists, the record's own colour is used.
    const COLORREF colour = m_btnColour.m_hWnd ? m_btnColour.GetColor()
                                               : RGB(m_settings.outlineColour.rgbRed, m_settings.outlineColour.rgbGreen,
                                                     m_settings.outlineColour.rgbBlue);
    // Stored as blue, green, red with alpha 255, so the record and the peers that receive it carry
    // the button's colour.
    m_settings.outlineColour = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255};
    return colour;
}

void CDialogBarCombineAdvanced::OnColour()
{
    // The chosen colour goes into the record of both bars, drawn now or at the next pass.
    OutlineColour();
    // With an outline, a full pass draws the colour now (and syncs). Without one, the record is
    // only synced, so a later pass of either bar uses the colour.
    if (m_settings.thickness != 0)
        ApplyLayout();
    else
        SyncPeers();
}

void CDialogBarCombineAdvanced::OnThicknessChange()
{
    if (!m_quiet && !Emptied(IDC_COMBINE_THICKNESS))
        Edited(WithThickness(m_settings, ReadNumber(IDC_COMBINE_THICKNESS)));
}

void CDialogBarCombineAdvanced::OnRadiusChange()
{
    if (!m_quiet && !Emptied(IDC_COMBINE_RADIUS))
        Edited(WithRadius(m_settings, ReadNumber(IDC_COMBINE_RADIUS)));
}

void CDialogBarCombineAdvanced::OnOpacityChange()
{
    if (!m_quiet && !Emptied(IDC_COMBINE_OPACITY))
        Edited(WithOpacity(m_settings, ReadNumber(IDC_COMBINE_OPACITY)));
}

void CDialogBarCombineAdvanced::OnOpacityReleased(NMHDR*, LRESULT* pResult)
{
    // Opacity moves nothing, so a light pass is enough.
    Released(WithOpacity(m_settings, m_sliderOpacity.GetPos()), false);
    *pResult = 0;
}

void CDialogBarCombineAdvanced::OnThicknessReleased(NMHDR*, LRESULT* pResult)
{
    Released(WithThickness(m_settings, m_sliderThickness.GetPos()), true);
    *pResult = 0;
}

void CDialogBarCombineAdvanced::OnRadiusReleased(NMHDR*, LRESULT* pResult)
{
    Released(WithRadius(m_settings, m_sliderRadius.GetPos()), true);
    *pResult = 0;
}

void CDialogBarCombineAdvanced::OnRounded()
{
    // The radius becomes a quarter of the shorter cell side: 320×240 cells give 60, which
    // WithRadius then applies.
    Released(WithRadius(m_settings, std::min(m_settings.cellWidth, m_settings.cellHeight) / 4), true);
}

void CDialogBarCombineAdvanced::OnShadow()
{
    // Without a view there is no cell style to edit, so nothing happens.
    CCombineView* view = m_host ? m_host->CombineView() : nullptr;
    if (!view)
        return;
    CellStyle style = view->GetCellStyle();
    CDlgShadowOption dialog(this);
    dialog.m_on = style.shadow.enabled ? TRUE : FALSE;
    dialog.m_angle = style.shadow.angle;
    dialog.m_distance = style.shadow.distance;
    dialog.m_offsetX = style.shadow.offsetX;
    dialog.m_offsetY = style.shadow.offsetY;
    dialog.m_colour = ShadowColour(style.shadow);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog's values are copied back only after OK.
    style.shadow.enabled = dialog.m_on ? 1 : 0;
    style.shadow.angle = dialog.m_angle;
    style.shadow.distance = dialog.m_distance;
    style.shadow.offsetX = dialog.m_offsetX;
    style.shadow.offsetY = dialog.m_offsetY;
    const RGBQUAD c = dialog.m_colour;
    // Packs alpha, red, green and blue from high byte to low: alpha 128 with pure red gives
    // 0x80FF0000.
    style.shadow.colour = uint32_t(c.rgbReserved) << 24 | uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
    // The shadow goes into the view's style, not the record, so neither SyncPeers nor SaveSettings
    // carries it.
    view->SetCellStyle(style);
    ApplyLayout();
}
