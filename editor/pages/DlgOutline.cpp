/*
 * Edits a layer's outline and shows each change on the page's current layer at once. Every control
 * handler stores its field and then calls Apply. Apply refreshes which controls are shown or
 * enabled and, unless m_updating is set or there is no view, writes the fields into the current
 * layer through GiveTo and renders it again. m_updating is held during OnInitDialog and while edit
 * boxes are rewritten in code, so the change notifications those writes raise do not apply
 * half-set values.
 */
#include "DlgOutline.h"
#include <algorithm>
#include "DlgControls.h"
#include "LayerInfo.h"
#include "PageView.h"
#include "ToolOptionWindows.h"
#include "ToolOptionTables.h"
#include "ZVUILibApp.h"

// Example: 0 or a negative value gives 0, 150 gives 100, and 40 stays 40.
int OutlineThickness(int typed)
{
    return typed < 1 ? 0 : std::min(typed, 100);
}

// Example: a 300×120 picture allows a radius of 60, and a negative size gives 0.
int OutlineRadiusLimit(int width, int height)
{
    return std::max(0, std::min(width, height) / 2);
}

BEGIN_MESSAGE_MAP(CDlgOutline, CKQDialog)
    ON_BN_CLICKED(IDC_OUTLINE_ON, OnOutlineOn)
    ON_CONTROL(CBN_SELENDOK, IDC_OUTLINE_SHAPE, OnShapePicked)
    ON_CBN_SELCHANGE(IDC_OUTLINE_LINE, OnStyle)
    ON_EN_CHANGE(IDC_OUTLINE_ROUND, OnRadiusEdited)
    ON_EN_CHANGE(IDC_OUTLINE_WIDTH, OnThicknessEdited)
    ON_BN_CLICKED(IDC_OUTLINE_COLOUR, OnColour)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgOutline::CDlgOutline(CWnd* pParent) : CKQDialog(IDD_PAGE_OUTLINE, pParent) {}

CDlgOutline::~CDlgOutline() = default;

void CDlgOutline::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OUTLINE_SHAPE, m_picker);
    DDX_Control(pDX, IDC_OUTLINE_LINE, m_styles);
    DDX_Control(pDX, IDC_OUTLINE_ROUND, m_radiusEdit);
    DDX_Control(pDX, IDC_OUTLINE_WIDTH, m_thicknessEdit);
    DDX_Control(pDX, IDC_OUTLINE_ROUND_SLIDER, m_radiusSlider);
    DDX_Control(pDX, IDC_OUTLINE_WIDTH_SLIDER, m_thicknessSlider);
    DDX_Control(pDX, IDC_OUTLINE_COLOUR, m_colourButton);
}

BOOL CDlgOutline::OnInitDialog()
{
    // This is set before the base class runs, so change notifications raised while the controls
    // are filled return without reaching Apply.
    m_updating = true;
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Add outline"));
    const struct {
        int id;
        const wchar_t* text;
    } captions[] = {{IDC_OUTLINE_ON, L"Outline"},          {IDC_OUTLINE_SHAPE_LABEL, L"Shape"},
                    {IDC_OUTLINE_ROUND_LABEL, L"Round"},   {IDC_OUTLINE_LINE_LABEL, L"Line"},
                    {IDC_OUTLINE_WIDTH_LABEL, L"Thickness"}, {IDC_OUTLINE_COLOUR_LABEL, L"Outline color"},
                    {IDOK, L"Ok"},                         {IDCANCEL, L"Cancel"}};
    for (const auto& c : captions)
        SetDlgItemText(c.id, TranslateString(c.text));
    KQSetCtrlWidth(this);
    // The limit comes from m_width and m_height, so the caller sets those before the dialog opens.
    // The caller's radius and thickness are brought into range before any control shows them.
    m_radiusLimit = OutlineRadiusLimit(m_width, m_height);
    m_radius = std::clamp(m_radius, 0, m_radiusLimit);
    m_thickness = OutlineThickness(m_thickness);
    const CStringW strip = CStringW(GetKQResourceFolder(L"Editor\\Shapes").GetString()) + L"\\shape.bmp";
    m_picker.LoadImageW(strip.GetString());
    m_picker.SetColumns(9);
    m_picker.SetIndex(m_shape);
    LoadPngStrip(m_styles.GetImageList(), IDB_BORDER_STYLES);
    for (const wchar_t* item : {L"1", L"2", L"3"})
        m_styles.AddString(item);
    m_styles.SetItemHeight(0, 32);
    // Only three line styles are listed, so the stored style is clamped to 0–2 for the selection.
    m_styles.SetCurSel(std::clamp(m_style, 0, 2));
    // The edit and slider ranges match the clamps the handlers use, so typed, dragged and stored
    // values agree.
    m_radiusEdit.SetMinMax(0, m_radiusLimit);
    m_thicknessEdit.SetMinMax(0, 100);
    m_radiusSlider.SetRange(0, m_radiusLimit);
    m_radiusSlider.SetPos(m_radius);
    m_thicknessSlider.SetRange(0, 100);
    m_thicknessSlider.SetPos(m_thickness);
    SetDlgItemInt(IDC_OUTLINE_ROUND, UINT(m_radius), FALSE);
    SetDlgItemInt(IDC_OUTLINE_WIDTH, UINT(m_thickness), FALSE);
    CheckDlgButton(IDC_OUTLINE_ON, m_on ? BST_CHECKED : BST_UNCHECKED);
    m_colourButton.EnableAutomaticButton(TranslateString(L"Automatic"), RGB(255, 255, 255));
    m_colourButton.EnableOtherButton(TranslateString(L"Other"));
    m_colourButton.SetColor(RGB(m_colour.rgbRed, m_colour.rgbGreen, m_colour.rgbBlue));
    ShowState();
    m_updating = false;
    return TRUE;
}

void CDlgOutline::ShowState()
{
    // The radius controls are shown only for the round-cornered shape and hidden for every other
    // shape.
    const bool round = m_shape == kOutlineRoundShape;
    for (int id : {IDC_OUTLINE_ROUND_LABEL, IDC_OUTLINE_ROUND, IDC_OUTLINE_ROUND_SLIDER})
        GetDlgItem(id)->ShowWindow(round ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_OUTLINE_SHAPE_LABEL, IDC_OUTLINE_SHAPE, IDC_OUTLINE_ROUND_LABEL, IDC_OUTLINE_ROUND,
                   IDC_OUTLINE_ROUND_SLIDER, IDC_OUTLINE_LINE_LABEL, IDC_OUTLINE_LINE, IDC_OUTLINE_WIDTH_LABEL,
                   IDC_OUTLINE_WIDTH, IDC_OUTLINE_WIDTH_SLIDER, IDC_OUTLINE_COLOUR_LABEL})
        GetDlgItem(id)->EnableWindow(m_on);
    // The colour button also needs a thickness above 0, because a thickness of 0 means no outline.
    m_colourButton.EnableWindow(m_on && m_thickness > 0);
}

void CDlgOutline::GiveTo(CLayerInfo& layer) const
{
    layer.borderOn = m_on ? 1 : 0;
    layer.borderShape = m_shape;
    layer.borderStyle = m_style;
    layer.borderColour = m_colour;
    layer.cornerRadius = m_radius;
    layer.borderWidth = m_thickness;
}

void CDlgOutline::Apply()
{
    ShowState();
    // ShowState runs first, so the controls follow the fields even when nothing is written to a
    // layer.
    if (m_updating || !m_view)
        return;
    CLayerInfo* layer = m_view->doc.layers.GetCurrentLayer();
    // Nothing is written when there is no current layer, when the current id is 0 or below, or
    // when the layer is locked.
    if (!layer || m_view->doc.layers.currentId <= 0 || layer->locked)
        return;
    GiveTo(*layer);
    // The picture is rendered again with the new outline, and its cached shadow is dropped before
    // the view repaints.
    layer->RenderImage();
    layer->ClearShadowCache();
    m_view->RequestRefresh();
}

void CDlgOutline::OnOutlineOn()
{
    m_on = IsDlgButtonChecked(IDC_OUTLINE_ON) == BST_CHECKED;
    Apply();
}

void CDlgOutline::OnShapePicked()
{
    // A negative index from the picker falls back to shape 0.
    m_shape = std::max(0, m_picker.GetIndex());
    Apply();
}

void CDlgOutline::OnStyle()
{
    m_style = std::max(0, m_styles.GetCurSel());
    Apply();
}

void CDlgOutline::OnRadiusEdited()
{
    if (m_updating)
        return;
    const int typed = int(GetDlgItemInt(IDC_OUTLINE_ROUND, nullptr, FALSE));
    // Example: with a limit of 60, typing 85 stores 60, moves the slider to 60 and rewrites the
    // box to 60. That rewrite is guarded by m_updating, so its own change notification returns at
    // once.
    m_radius = std::clamp(typed, 0, m_radiusLimit);
    m_radiusSlider.SetPos(m_radius);
    if (typed != m_radius) {
        m_updating = true;
        SetDlgItemInt(IDC_OUTLINE_ROUND, UINT(m_radius), FALSE);
        m_updating = false;
    }
    Apply();
}

void CDlgOutline::OnThicknessEdited()
{
    if (m_updating)
        return;
    const int typed = int(GetDlgItemInt(IDC_OUTLINE_WIDTH, nullptr, FALSE));
    // Example: typing 250 stores 100 and rewrites the box to 100, while 0 stays 0 and leaves no
    // outline.
    m_thickness = OutlineThickness(typed);
    m_thicknessSlider.SetPos(m_thickness);
    if (typed != m_thickness) {
        m_updating = true;
        SetDlgItemInt(IDC_OUTLINE_WIDTH, UINT(m_thickness), FALSE);
        m_updating = false;
    }
    Apply();
}

void CDlgOutline::OnColour()
{
    const COLORREF c = m_colourButton.GetColor();
    // The button's red, green and blue are reordered into the RGBQUAD's blue, green, red order,
    // and the outline colour is always fully opaque.
    m_colour = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 255};
    Apply();
}

void CDlgOutline::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CKQDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    if (!pScrollBar)
        return;
    // Both sliders send WM_HSCROLL, and any other horizontal scroll control is ignored.
    const int id = pScrollBar->GetDlgCtrlID();
    const bool radius = id == IDC_OUTLINE_ROUND_SLIDER;
    if (!radius && id != IDC_OUTLINE_WIDTH_SLIDER)
        return;
    int& value = radius ? m_radius : m_thickness;
    value = (radius ? m_radiusSlider : m_thicknessSlider).GetPos();
    // The edit box is rewritten under m_updating, so the edit handlers do not run and call Apply
    // on every drag step.
    m_updating = true;
    SetDlgItemInt(radius ? IDC_OUTLINE_ROUND : IDC_OUTLINE_WIDTH, UINT(value), FALSE);
    m_updating = false;
    // Slider moves count when the thumb is let go.
    if (nSBCode == SB_ENDSCROLL || nSBCode == SB_THUMBPOSITION)
        Apply();
    else
        ShowState();
}
