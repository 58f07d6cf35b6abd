/*
 * Asks for the size and fill of a blank layer and adds it to a layer document. NewBlankLayer makes
 * layer id 0 current only while it reads the sizes to offer, runs the dialog, and on OK makes id 0
 * current again before AddBlankLayer. Inside the dialog, each edit of width or height goes through
 * OnSizeEdited, which reads both spin positions and lets AfterBlankEdit adjust them with the ratio
 * taken in OnInitDialog. m_bUpdating keeps the box writes it makes from re-entering it. OnOK reads
 * the controls directly, and GetFillColor turns the colour and transparency into the pixel fill.
 */
#include "DlgEditorBlank.h"
#include "DlgControls.h"
#include "LayerDocument.h"
#include "NewPictureIds.h"
#include "ZVUILibApp.h"

using namespace newpicture;

IMPLEMENT_DYNAMIC(CDlgEditorBlank, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgEditorBlank, CKQDialog)
    ON_BN_CLICKED(IDC_NP_COLOR, OnColor)
    ON_EN_CHANGE(IDC_NP_WIDTH, OnWidthChange)
    ON_EN_CHANGE(IDC_NP_HEIGHT, OnHeightChange)
END_MESSAGE_MAP()

RGBQUAD BlankLayerFill(COLORREF color, bool transparent)
{
    // A transparent fill is white at alpha 0, so the chosen colour is ignored. Otherwise the
    // COLORREF's bytes go into RGBQUAD's blue, green, red order at full alpha: RGB(10,20,30)
    // becomes {30,20,10,255}.
    if (transparent)
        return RGBQUAD{255, 255, 255, 0};
    return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 255};
}

BOOL NewBlankLayer(CWnd* parent, CLayerDocument& document)
{
    // The size offered is the background's. The layer that was current stays so while the
    // dialog is up, and after Cancel: the blank layer goes over the background.
    const auto current = document.layers.currentId;
    document.layers.currentId = 0;
    CDlgEditorBlank dialog(parent);
    // The shown size and the ratio pair come from the same layer; OnInitDialog derives m_fRatio
    // from the pair, not from the boxes.
    dialog.m_nWidth = dialog.m_nRatioWidth = document.GetCurrentLayerWidth();
    dialog.m_nHeight = dialog.m_nRatioHeight = document.GetCurrentLayerHeight();
    document.layers.currentId = current;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // This is set only on OK. If the add fails, id 0 stays current rather than the layer that was
    // current before.
    document.layers.currentId = 0;
    if (document.AddBlankLayer(dialog.GetFillColor(), dialog.m_nWidth, dialog.m_nHeight))
        return TRUE;
    // Too large for a picture, or for the memory left: the user hears which size failed.
    CString text;
    text.Format(TranslateString(L"The new layer of %d\u00D7%d pixels could not be made."), dialog.m_nWidth, dialog.m_nHeight);
    BCGPMessageBox(text, MB_OK | MB_ICONWARNING);
    return FALSE;
}

CDlgEditorBlank::CDlgEditorBlank(CWnd* pParent) : CKQDialog(IDD_EDITOR_BLANK, pParent) {}

CDlgEditorBlank::~CDlgEditorBlank() = default;

RGBQUAD CDlgEditorBlank::GetFillColor() const
{
    return BlankLayerFill(m_crColor, m_bTransparent != FALSE);
}

void CDlgEditorBlank::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NP_WIDTH, m_editWidth);
    DDX_Control(pDX, IDC_NP_HEIGHT, m_editHeight);
    DDX_Control(pDX, IDC_NP_WIDTH_SPIN, m_spinWidth);
    DDX_Control(pDX, IDC_NP_HEIGHT_SPIN, m_spinHeight);
    DDX_Control(pDX, IDC_NP_COLOR, m_btnColor);
    DDX_Text(pDX, IDC_NP_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_NP_HEIGHT, m_nHeight);
    DDX_Check(pDX, IDC_NP_KEEP_RATIO, m_bKeepRatio);
    DDX_Check(pDX, IDC_NP_TRANSPARENT, m_bTransparent);
}

BOOL CDlgEditorBlank::OnInitDialog()
{
    // This is set before the base init so that change notifications raised while the boxes are
    // filled, here and by UpdateData below, don't reach OnSizeEdited.
    m_bUpdating = true;
    m_fRatio = RatioOf(m_nRatioWidth, m_nRatioHeight);
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"New"));
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {{IDC_NP_SIZE_GROUP, L"Size"},   {IDC_NP_BACK_GROUP, L"Layer"},
                 {IDC_NP_WIDTH_LABEL, L"Width"}, {IDC_NP_HEIGHT_LABEL, L"Height"},
                 {IDC_NP_COLOR_LABEL, L"Color"}, {IDC_NP_KEEP_RATIO, L"Keep Ratio"},
                 {IDC_NP_TRANSPARENT, L"Automatic transparency"}, {IDOK, L"Ok"}, {IDCANCEL, L"Cancel"}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, TranslateString(t.text));
    KQSetCtrlWidth(this);
    // Both boxes and both spins share the range 1 to kMaxPixels.
    for (CKQNumEdit* edit : {&m_editWidth, &m_editHeight})
        edit->SetMinMax(1, kMaxPixels);
    for (CKQNumSpinCtrl* spin : {&m_spinWidth, &m_spinHeight})
        spin->SetRangeAndDelta(1, kMaxPixels, 1);
    // The Automatic choice of the colour button gives black.
    m_btnColor.EnableAutomaticButton(TranslateString(L"Automatic"), RGB(0, 0, 0));
    m_btnColor.EnableOtherButton(TranslateString(L"Other"));
    m_btnColor.SetColumnsNumber(14);
    m_btnColor.SetColor(m_crColor);
    UpdateData(FALSE);
    m_bUpdating = false;
    return TRUE;
}

void CDlgEditorBlank::OnSizeEdited(bool widthEdited)
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    // An empty or partial box reads as 0 rather than stopping at a validation message.
    m_nWidth = int(m_spinWidth.GetPos());
    m_nHeight = int(m_spinHeight.GetPos());
    // The check box is read from the control, because the member is otherwise refreshed only by
    // UpdateData.
    m_bKeepRatio = IsDlgButtonChecked(IDC_NP_KEEP_RATIO) ? TRUE : FALSE;
    const SizeI before = {m_nWidth, m_nHeight};
    const SizeI after = AfterBlankEdit(before, widthEdited, m_bKeepRatio != FALSE, m_fRatio);
    m_nWidth = after.width;
    m_nHeight = after.height;
    // The box being typed in is rewritten only when AfterBlankEdit changed its value. The other
    // box is always rewritten, so typing is not overwritten needlessly.
    if (!widthEdited || after.width != before.width)
        SetDlgItemInt(IDC_NP_WIDTH, UINT(m_nWidth));
    if (widthEdited || after.height != before.height)
        SetDlgItemInt(IDC_NP_HEIGHT, UINT(m_nHeight));
    m_bUpdating = false;
}

void CDlgEditorBlank::OnWidthChange()
{
    OnSizeEdited(true);
}

void CDlgEditorBlank::OnHeightChange()
{
    OnSizeEdited(false);
}

void CDlgEditorBlank::OnOK()
{
    // The final size is read again from the spin positions through AfterBlankEdit with keep-ratio
    // off, rather than taken from what the last edit left in the members.
    const SizeI size = AfterBlankEdit({int(m_spinWidth.GetPos()), int(m_spinHeight.GetPos())}, true, false, 0);
    m_nWidth = size.width;
    m_nHeight = size.height;
    m_bKeepRatio = IsDlgButtonChecked(IDC_NP_KEEP_RATIO) ? TRUE : FALSE;
    m_bTransparent = IsDlgButtonChecked(IDC_NP_TRANSPARENT) ? TRUE : FALSE;
    m_crColor = m_btnColor.GetColor();
    // The base OnOK is not called, so the members set above are not read again from the controls.
    EndDialog(IDOK);
}

void CDlgEditorBlank::OnColor()
{
    // The colour is kept as soon as it is picked; OnOK reads it again in any case.
    m_crColor = m_btnColor.GetColor();
}
