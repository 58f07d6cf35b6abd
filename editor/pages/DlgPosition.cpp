/*
 * Edits random placement settings and hands them to the page as a RandomPlacement. Picture sizes
 * are kept as ratios of m_reference, so switching between pixels and percent shows the same sizes.
 * OnInitDialog turns the caller's pixels into ratios, ShowSizes turns ratios into the shown unit,
 * and SizeEdited turns typed values back into ratios. Settings converts the ratios to pixels and
 * orders each range. OnPermutation reads the grid controls first and passes those settings to
 * m_onPermutation. m_updating stops values written in code from feeding back.
 */
#include "DlgPosition.h"
#include <algorithm>
#include <commctrl.h>
#include "DlgControls.h"
#include "PageViewIds.h"
#include "ZVUILibApp.h"

// Example: ratio 0.25 with an 800-pixel reference shows 200 in pixels (unit 1) and 25 in percent
// (any other unit). The result is truncated.
int PlacementSizeShown(float ratio, int reference, int unit)
{
    return int(ratio * float(unit == 1 ? reference : 100));
}

float PlacementSizeRatio(int shown, int reference, int unit)
{
    // Example: 25 percent gives 0.25 whatever the reference. 200 pixels of 800 also gives 0.25,
    // and a reference of 0 or below gives 0.
    if (unit != 1)
        return float(shown) / 100.0f;
    return reference > 0 ? float(shown) / float(reference) : 0.0f;
}

RandomPlacement PlacementFromRatios(RandomPlacement settings, float minRatio, float maxRatio, int reference)
{
    // Example: ratios 0.5 and 0.25 with an 800-pixel reference give 400 and 200, which are stored
    // as sizeMin 200 and sizeMax 400. Reversed angles are swapped the same way before
    // ClampPlacement.
    const int a = int(minRatio * float(reference)), b = int(maxRatio * float(reference));
    settings.sizeMin = std::min(a, b);
    settings.sizeMax = std::max(a, b);
    const int low = settings.angleMin, high = settings.angleMax;
    settings.angleMin = std::min(low, high);
    settings.angleMax = std::max(low, high);
    return ClampPlacement(settings);
}

BEGIN_MESSAGE_MAP(CDlgPosition, CKQDialog)
    ON_CBN_SELCHANGE(IDC_POSITION_UNIT, OnUnit)
    ON_EN_CHANGE(IDC_POSITION_SIZE_MIN, OnMinEdited)
    ON_EN_CHANGE(IDC_POSITION_SIZE_MAX, OnMaxEdited)
    ON_EN_CHANGE(IDC_POSITION_ANGLE_MIN, OnAnglesEdited)
    ON_EN_CHANGE(IDC_POSITION_ANGLE_MAX, OnAnglesEdited)
    ON_BN_CLICKED(IDC_POSITION_HORIZONTAL, OnHorizontal)
    ON_BN_CLICKED(IDC_POSITION_DEFAULT_ANGLE, OnDefaultAngle)
    ON_BN_CLICKED(IDC_POSITION_UNORDERED, OnUnordered)
    ON_BN_CLICKED(IDC_POSITION_PERMUTATION, OnPermutation)
    ON_BN_CLICKED(IDC_POSITION_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CDlgPosition::CDlgPosition(CWnd* pParent) : CKQDialog(IDD_PAGE_POSITION, pParent) {}

CDlgPosition::~CDlgPosition() = default;

BOOL CDlgPosition::OnInitDialog()
{
    m_updating = true;
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Option"));
    const struct {
        int id;
        const wchar_t* text;
    } captions[] = {{IDC_POSITION_SIZE_LABEL, L"Random image size"},
                    {IDC_POSITION_SIZE_MIN_LABEL, L"Minimum value"},
                    {IDC_POSITION_SIZE_MAX_LABEL, L"Maximum value"},
                    {IDC_POSITION_ANGLE_LABEL, L"Random rotation (Angle)"},
                    {IDC_POSITION_ANGLE_MIN_LABEL, L"Minimum value"},
                    {IDC_POSITION_ANGLE_MAX_LABEL, L"Maximum value"},
                    {IDC_POSITION_HORIZONTAL, L"Horizontal ( 0\u00B0)"},
                    {IDC_POSITION_DEFAULT_ANGLE, L"Default angle"},
                    {IDC_POSITION_LAYOUT_LABEL, L"Layout"},
                    {IDC_POSITION_ROWS_LABEL, L"Rows"},
                    {IDC_POSITION_COLUMNS_LABEL, L"Columns"},
                    {IDC_POSITION_UNORDERED, L"Unordered"},
                    {IDC_POSITION_OUTLINE, L"Outline"},
                    {IDC_POSITION_PERMUTATION, L"Permutation"},
                    {IDC_POSITION_DEFAULT, L"Default"},
                    {IDOK, L"Ok"},
                    {IDCANCEL, L"Cancel"}};
    for (const auto& c : captions)
        SetDlgItemText(c.id, TranslateString(c.text));
    KQSetCtrlWidth(this);
    // The caller's sizes are pixels.
    m_minRatio = PlacementSizeRatio(m_sizeMin, m_reference, 1);
    m_maxRatio = PlacementSizeRatio(m_sizeMax, m_reference, 1);
    for (const wchar_t* unit : {L"Pixel", L"Percent"})
        SendDlgItemMessage(IDC_POSITION_UNIT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TranslateString(unit)));
    // The combo lists Pixel first, so unit 1 selects item 0 and unit 0 selects item 1. OnUnit maps
    // the selection back the same way.
    SendDlgItemMessage(IDC_POSITION_UNIT, CB_SETCURSEL, m_unit == 1 ? 0 : 1);
    for (int spin : {IDC_POSITION_ROWS_SPIN, IDC_POSITION_COLUMNS_SPIN})
        SendDlgItemMessage(spin, UDM_SETRANGE32, 1, 6);
    m_rows = std::clamp(m_rows, 1, 6);
    m_columns = std::clamp(m_columns, 1, 6);
    SetDlgItemInt(IDC_POSITION_ROWS, UINT(m_rows), FALSE);
    SetDlgItemInt(IDC_POSITION_COLUMNS, UINT(m_columns), FALSE);
    CheckDlgButton(IDC_POSITION_UNORDERED, m_unordered ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_POSITION_OUTLINE, m_outline ? BST_CHECKED : BST_UNCHECKED);
    ShowSizes();
    ShowAngles(m_angleMin, m_angleMax);
    ShowState();
    m_updating = false;
    return TRUE;
}

void CDlgPosition::ShowSizes()
{
    // The previous m_updating value is restored rather than cleared, so calls from OnInitDialog
    // stay guarded until it ends.
    const bool was = m_updating;
    m_updating = true;
    // This rewrites m_sizeMin and m_sizeMax from the ratios, so from here on they hold shown
    // values, which are not always pixels.
    m_sizeMin = PlacementSizeShown(m_minRatio, m_reference, m_unit);
    m_sizeMax = PlacementSizeShown(m_maxRatio, m_reference, m_unit);
    SetDlgItemInt(IDC_POSITION_SIZE_MIN, UINT(m_sizeMin), FALSE);
    SetDlgItemInt(IDC_POSITION_SIZE_MAX, UINT(m_sizeMax), FALSE);
    const CString unit = TranslateString(m_unit == 1 ? L"Pixel" : L"%");
    SetDlgItemText(IDC_POSITION_SIZE_MIN_UNIT, unit);
    SetDlgItemText(IDC_POSITION_SIZE_MAX_UNIT, unit);
    m_updating = was;
}

void CDlgPosition::ShowAngles(int low, int high)
{
    const bool was = m_updating;
    m_updating = true;
    // Angles are limited to 0–720 degrees, in the fields and in the boxes.
    m_angleMin = std::clamp(low, 0, 720);
    m_angleMax = std::clamp(high, 0, 720);
    SetDlgItemInt(IDC_POSITION_ANGLE_MIN, UINT(m_angleMin), FALSE);
    SetDlgItemInt(IDC_POSITION_ANGLE_MAX, UINT(m_angleMax), FALSE);
    m_updating = was;
}

void CDlgPosition::ShowState()
{
    for (int id : {IDC_POSITION_ROWS_LABEL, IDC_POSITION_ROWS, IDC_POSITION_ROWS_SPIN, IDC_POSITION_COLUMNS_LABEL,
                   IDC_POSITION_COLUMNS, IDC_POSITION_COLUMNS_SPIN})
        GetDlgItem(id)->EnableWindow(!m_unordered);
}

void CDlgPosition::OnUnit()
{
    // Any selection other than item 1 (Percent), including none, means pixels.
    m_unit = SendDlgItemMessage(IDC_POSITION_UNIT, CB_GETCURSEL) == 1 ? 0 : 1;
    ShowSizes();
}

void CDlgPosition::SizeEdited(int id, float& ratio)
{
    if (m_updating)
        return;
    // Typed values above m_reference in pixels, or above 100 percent, are cut to that limit in the
    // fields. The box itself keeps what was typed.
    const int limit = m_unit == 1 ? std::max(0, m_reference) : 100;
    const int typed = std::min(int(GetDlgItemInt(id, nullptr, FALSE)), limit);
    (id == IDC_POSITION_SIZE_MIN ? m_sizeMin : m_sizeMax) = typed;
    // Example: typing 300 with a reference of 200, in pixels, stores 200 and a ratio of 1.0.
    ratio = PlacementSizeRatio(typed, m_reference, m_unit);
}

void CDlgPosition::OnMinEdited()
{
    SizeEdited(IDC_POSITION_SIZE_MIN, m_minRatio);
}

void CDlgPosition::OnMaxEdited()
{
    SizeEdited(IDC_POSITION_SIZE_MAX, m_maxRatio);
}

void CDlgPosition::OnAnglesEdited()
{
    if (m_updating)
        return;
    m_angleMin = std::clamp(int(GetDlgItemInt(IDC_POSITION_ANGLE_MIN, nullptr, FALSE)), 0, 720);
    m_angleMax = std::clamp(int(GetDlgItemInt(IDC_POSITION_ANGLE_MAX, nullptr, FALSE)), 0, 720);
}

void CDlgPosition::OnHorizontal()
{
    ShowAngles(0, 0);
    // m_applied is reset here and by the other option buttons, and OnPermutation is what sets it
    // to 1.
    m_applied = 0;
}

void CDlgPosition::OnDefaultAngle()
{
    ShowAngles(330, 390);
    m_applied = 0;
}

void CDlgPosition::OnUnordered()
{
    m_unordered = IsDlgButtonChecked(IDC_POSITION_UNORDERED) == BST_CHECKED;
    m_applied = 0;
    ShowState();
}

void CDlgPosition::OnDefault()
{
    // Default resets the angles, unordered and outline, and leaves the sizes, grid and unit as
    // they are.
    ShowAngles(0, 0);
    m_unordered = FALSE;
    m_outline = FALSE;
    CheckDlgButton(IDC_POSITION_UNORDERED, BST_UNCHECKED);
    CheckDlgButton(IDC_POSITION_OUTLINE, BST_UNCHECKED);
    m_applied = 0;
    ShowState();
}

void CDlgPosition::ReadGrid()
{
    // The grid boxes and check boxes are read here, on Permutation and on OK, and not as they
    // change.
    m_rows = std::clamp(int(GetDlgItemInt(IDC_POSITION_ROWS, nullptr, FALSE)), 1, 6);
    m_columns = std::clamp(int(GetDlgItemInt(IDC_POSITION_COLUMNS, nullptr, FALSE)), 1, 6);
    m_outline = IsDlgButtonChecked(IDC_POSITION_OUTLINE) == BST_CHECKED;
    m_unordered = IsDlgButtonChecked(IDC_POSITION_UNORDERED) == BST_CHECKED;
}

RandomPlacement CDlgPosition::Settings() const
{
    RandomPlacement settings;
    settings.angleMin = m_angleMin;
    settings.angleMax = m_angleMax;
    settings.columns = m_columns;
    settings.rows = m_rows;
    settings.unit = m_unit;
    settings.unordered = m_unordered != FALSE;
    settings.outline = m_outline != FALSE;
    return PlacementFromRatios(settings, m_minRatio, m_maxRatio, m_reference);
}

void CDlgPosition::OnPermutation()
{
    ReadGrid();
    // Without a callback the grid is still read into the fields, but m_applied keeps its value and
    // nothing is laid out.
    if (!m_onPermutation)
        return;
    m_applied = 1;
    m_onPermutation(Settings());
}

void CDlgPosition::OnOK()
{
    // ReadGrid runs before the base OnOK closes the dialog, so the last grid and check box values
    // are kept in the fields.
    ReadGrid();
    CKQDialog::OnOK();
}
