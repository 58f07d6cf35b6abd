/*
 * Runs the size controls shared by the picture-size dialogs: the members hold width, height,
 * resolution and their units, and the controls only show them. ShowUnit and ShowValues push the
 * members into the controls, and ReadValues pulls them back. Every path that writes controls
 * raises m_bUpdating first, so the change notes caused by its own writes return at once instead of
 * recomputing. A derived dialog calls SetUpControls from OnInitDialog, then ApplyPresetValues, or
 * ShowUnit and ShowValues. OnOK reads the boxes one last time, and GetPixelSize turns that result
 * into pixels.
 */
#include "DlgPictureSizeBase.h"
#include "ClipboardImageSize.h"
#include "DlgControls.h"
#include "NewPictureIds.h"
#include "ZVUILibApp.h"

using namespace newpicture;

IMPLEMENT_DYNAMIC(CDlgPictureSizeBase, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgPictureSizeBase, CKQDialog)
    ON_BN_CLICKED(IDC_NP_COLOR, OnColor)
    ON_EN_CHANGE(IDC_NP_WIDTH, OnWidthChange)
    ON_EN_CHANGE(IDC_NP_HEIGHT, OnHeightChange)
    ON_CBN_SELCHANGE(IDC_NP_UNIT, OnUnitChange)
    ON_CBN_SELCHANGE(IDC_NP_RES_UNIT, OnResolutionUnitChange)
END_MESSAGE_MAP()

CDlgPictureSizeBase::CDlgPictureSizeBase(UINT templateId, CWnd* pParent) : CKQDialog(templateId, pParent) {}

CDlgPictureSizeBase::~CDlgPictureSizeBase() = default;

// Only the two check boxes move through DDX_Check. The number boxes are bound just as controls,
// and their values move only through ReadValues and ShowValues.
void CDlgPictureSizeBase::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NP_WIDTH, m_editWidth);
    DDX_Control(pDX, IDC_NP_HEIGHT, m_editHeight);
    DDX_Control(pDX, IDC_NP_RESOLUTION, m_editResolution);
    DDX_Control(pDX, IDC_NP_WIDTH_SPIN, m_spinWidth);
    DDX_Control(pDX, IDC_NP_HEIGHT_SPIN, m_spinHeight);
    DDX_Control(pDX, IDC_NP_RES_SPIN, m_spinResolution);
    DDX_Control(pDX, IDC_NP_UNIT, m_comboUnit);
    DDX_Control(pDX, IDC_NP_RES_UNIT, m_comboResolutionUnit);
    DDX_Control(pDX, IDC_NP_PRESET, m_comboPreset);
    DDX_Control(pDX, IDC_NP_COLOR, m_btnColor);
    DDX_Check(pDX, IDC_NP_KEEP_RATIO, m_bKeepRatio);
    DDX_Check(pDX, IDC_NP_TRANSPARENT, m_bTransparent);
}

void CDlgPictureSizeBase::SetUpControls(const wchar_t* title)
{
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(title));
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {{IDC_NP_SIZE_GROUP, L"Size"},          {IDC_NP_WIDTH_LABEL, L"Width"},
                 {IDC_NP_HEIGHT_LABEL, L"Height"},      {IDC_NP_KEEP_RATIO, L"Keep Ratio"},
                 {IDC_NP_BACK_GROUP, L"Background"},    {IDC_NP_COLOR_LABEL, L"Color"},
                 {IDC_NP_TRANSPARENT, L"Automatic transparency"},
                 {IDC_NP_RESOLUTION_LABEL, L"Resolution"}, {IDC_NP_PRESET_LABEL, L"Default size"},
                 {IDC_NP_PASTE, L"Paste an image from clipboard"}, {IDOK, L"Ok"}, {IDCANCEL, L"Cancel"}};
    // A template may lack some of these controls; only those present get a caption.
    for (const auto& t : texts)
        if (GetDlgItem(t.id))
            SetDlgItemText(t.id, TranslateString(t.text));
    KQSetCtrlWidth(this);
    // A string's place in each list is the unit number itself: ShowUnit selects by m_nUnit, and
    // OnUnitChange takes GetCurSel as the new unit. The order of these strings must therefore
    // match the unit constants.
    for (const wchar_t* unit : {L"pixels", L"cm", L"inches"})
        m_comboUnit.AddString(TranslateString(unit));
    for (const wchar_t* unit : {L"pixels/inch", L"pixels/cm"})
        m_comboResolutionUnit.AddString(TranslateString(unit));
    // Combo positions match the indexes that ApplyPresetValues takes into Presets().
    for (const Preset& preset : Presets())
        m_comboPreset.AddString(TranslateString(preset.text));
    m_spinWidth.m_bTrimZeros = m_spinHeight.m_bTrimZeros = m_spinResolution.m_bTrimZeros = FALSE;
    m_editResolution.SetMinMax(0, kMaxPixels);
    m_spinResolution.SetRangeAndDelta(0, kMaxPixels, 1);
    m_editResolution.SetDecimalPlaces(2);
    m_spinResolution.SetDecimalPlaces(2);
    m_btnColor.EnableAutomaticButton(TranslateString(L"Automatic"), RGB(0, 0, 0));
    m_btnColor.EnableOtherButton(TranslateString(L"Other"));
    m_btnColor.SetColumnsNumber(14);
    m_btnColor.SetColor(m_crBackground);
}

int CDlgPictureSizeBase::ApplyPresetValues(int index)
{
    // The earlier flag is saved and restored rather than cleared, so a call made inside another
    // held update, such as OnInitDialog's, leaves it held.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    int width = 0, height = 0;
    // When the clipboard has no picture, the 800 × 600 preset is applied instead. That index is
    // the one the combo shows and the one returned.
    if (index == PRESET_CLIPBOARD && !GetClipboardImageSize(m_hWnd, width, height))
        index = PRESET_800_600;
    const Preset& preset = Presets()[size_t(index)];
    m_nUnit = preset.unit;
    m_nResolutionUnit = RES_PER_INCH;
    m_dResolution = preset.resolution;
    if (index == PRESET_CLIPBOARD) {
        m_fPresetWidth = float(width);
        m_fPresetHeight = float(height);
    } else {
        m_fPresetWidth = preset.width;
        m_fPresetHeight = preset.height;
    }
    // A metafile without height has no ratio, and its 0 side shows as 1.
    m_fRatio = RatioOf(m_fPresetWidth, m_fPresetHeight);
    m_dWidth = m_fPresetWidth > 0 ? double(m_fPresetWidth) : 1.0;
    m_dHeight = m_fPresetHeight > 0 ? double(m_fPresetHeight) : 1.0;
    m_comboPreset.SetCurSel(index);
    // ShowUnit comes first, so the values below are set against the new unit's limits and
    // decimals.
    ShowUnit();
    ShowValues();
    m_bUpdating = updating;
    return index;
}

void CDlgPictureSizeBase::ShowUnit()
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_comboUnit.SetCurSel(m_nUnit);
    m_comboResolutionUnit.SetCurSel(m_nResolutionUnit);
    // MaxLength takes the resolution as well as the unit, so the limit is worked out again after
    // every unit or resolution-unit change.
    const double limit = MaxLength(m_nUnit, m_dResolution, m_nResolutionUnit);
    const int decimals = LengthDecimals(m_nUnit);
    for (CKQNumEdit* edit : {&m_editWidth, &m_editHeight}) {
        edit->SetMinMax(0, limit);
        edit->SetDecimalPlaces(decimals);
    }
    for (CKQNumSpinCtrl* spin : {&m_spinWidth, &m_spinHeight}) {
        spin->SetRangeAndDelta(0, limit, 1);
        spin->SetDecimalPlaces(decimals);
    }
    m_bUpdating = updating;
}

void CDlgPictureSizeBase::ShowValues()
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_spinWidth.SetPos(m_dWidth);
    m_spinHeight.SetPos(m_dHeight);
    m_spinResolution.SetPos(m_dResolution);
    m_bUpdating = updating;
}

// Every handler calls this virtual method before using the members, so a derived dialog can read
// its own controls here too.
void CDlgPictureSizeBase::ReadValues()
{
    // An empty box reads as 0.
    m_dWidth = m_spinWidth.GetPos();
    m_dHeight = m_spinHeight.GetPos();
    m_dResolution = m_spinResolution.GetPos();
    m_bKeepRatio = IsDlgButtonChecked(IDC_NP_KEEP_RATIO) ? TRUE : FALSE;
    m_bTransparent = IsDlgButtonChecked(IDC_NP_TRANSPARENT) ? TRUE : FALSE;
}

// Width and height edits share this path. After both boxes are read, AfterSizeEdit works out the
// pair from the edited side, the kept ratio and the unit's decimals.
void CDlgPictureSizeBase::OnSizeEdited(bool widthEdited)
{
    // The SetPos calls below raise change notes again, and this check makes those notes return.
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    ReadValues();
    const SizeD before = {m_dWidth, m_dHeight};
    const SizeD after = AfterSizeEdit(before, widthEdited, m_bKeepRatio != FALSE, m_fRatio, LengthDecimals(m_nUnit));
    m_dWidth = after.width;
    m_dHeight = after.height;
    // The box being typed in is rewritten only when its value had to change.
    if (!widthEdited || after.width != before.width)
        m_spinWidth.SetPos(m_dWidth);
    if (widthEdited || after.height != before.height)
        m_spinHeight.SetPos(m_dHeight);
    m_bUpdating = false;
}

void CDlgPictureSizeBase::OnWidthChange()
{
    OnSizeEdited(true);
}

void CDlgPictureSizeBase::OnHeightChange()
{
    OnSizeEdited(false);
}

void CDlgPictureSizeBase::OnUnitChange()
{
    const int unit = m_comboUnit.GetCurSel();
    // GetCurSel gives -1 when nothing is selected.
    if (unit < 0 || m_bUpdating)
        return;
    m_bUpdating = true;
    ReadValues();
    // Values are converted at the resolution in force, then rounded to the new unit's decimals.
    // Choosing the unit already in use leaves them as typed.
    if (unit != m_nUnit) {
        m_dWidth = RoundShown(ConvertLength(m_dWidth, m_nUnit, unit, m_dResolution, m_nResolutionUnit), LengthDecimals(unit));
        m_dHeight = RoundShown(ConvertLength(m_dHeight, m_nUnit, unit, m_dResolution, m_nResolutionUnit), LengthDecimals(unit));
        m_nUnit = unit;
    }
    // The unit in use changes only the range.
    ShowUnit();
    ShowValues();
    m_bUpdating = false;
}

void CDlgPictureSizeBase::OnResolutionUnitChange()
{
    const int unit = m_comboResolutionUnit.GetCurSel();
    if (unit < 0 || unit == m_nResolutionUnit || m_bUpdating)
        return;
    m_bUpdating = true;
    ReadValues();
    // Only the resolution is converted, kept to the two decimals set up in SetUpControls. Width
    // and height keep their values and unit, and ShowUnit works out their limit again from the new
    // resolution.
    m_dResolution = RoundShown(ConvertResolution(m_dResolution, m_nResolutionUnit, unit), 2);
    m_nResolutionUnit = unit;
    ShowUnit();
    ShowValues();
    m_bUpdating = false;
}

void CDlgPictureSizeBase::OnColor()
{
    m_crBackground = m_btnColor.GetColor();
}

void CDlgPictureSizeBase::OnOK()
{
    ReadValues();
    m_crBackground = m_btnColor.GetColor();
    // Treating the width as the edited side, with ratio 0 and 0 decimals, AfterSizeEdit settles
    // the final pair that callers read after IDOK.
    const SizeD size = AfterSizeEdit({m_dWidth, m_dHeight}, true, false, 0, 0);
    m_dWidth = size.width;
    m_dHeight = size.height;
    // EndDialog is called directly, not the base OnOK, so no exchange runs on closing; ReadValues
    // above has already done the reading.
    EndDialog(IDOK);
}

newpicture::SizeI CDlgPictureSizeBase::GetPixelSize() const
{
    // The members as OnOK left them are converted, so the result is meaningful after IDOK.
    return DocumentPixels(m_dWidth, m_dHeight, m_nUnit, m_dResolution, m_nResolutionUnit);
}
