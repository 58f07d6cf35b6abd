/*
 * Runs the combiner's canvas dialog on the shared picture-size base. OnInitDialog applies the
 * clipboard preset while m_bUpdating is set, so OnPresetChange ignores that start-up selection.
 * Later combo picks go through ApplyPreset, and GetCanvas reads the final size and colour.
 */
#include "DlgCanvasSize.h"
#include "NewPictureIds.h"
#include "ZVUILibApp.h"

using namespace newpicture;

IMPLEMENT_DYNAMIC(CDlgCanvasSize, CDlgPictureSizeBase)

BEGIN_MESSAGE_MAP(CDlgCanvasSize, CDlgPictureSizeBase)
    ON_CBN_SELCHANGE(IDC_NP_PRESET, OnPresetChange)
END_MESSAGE_MAP()

CDlgCanvasSize::CDlgCanvasSize(CWnd* pParent) : CDlgPictureSizeBase(IDD_CANVAS_SIZE, pParent) {}

CDlgCanvasSize::~CDlgCanvasSize() = default;

BOOL CDlgCanvasSize::OnInitDialog()
{
    m_bUpdating = true;
    CDlgPictureSizeBase::OnInitDialog();
    SetUpControls(L"Custom canvas size");
    // The clipboard picture's size when there is one, else 800 × 600.
    ApplyPreset(PRESET_CLIPBOARD);
    m_bUpdating = false;
    return TRUE;
}

void CDlgCanvasSize::ApplyPreset(int index)
{
    // An out-of-range index, such as -1 from a combo with nothing selected, leaves every field as
    // it was.
    if (index < 0 || index >= int(Presets().size()))
        return;
    m_bClipboard = ApplyPresetValues(index) == PRESET_CLIPBOARD ? TRUE : FALSE;
}

void CDlgCanvasSize::OnPresetChange()
{
    if (!m_bUpdating)
        ApplyPreset(m_comboPreset.GetCurSel());
}

CDlgCanvasSize::Canvas CDlgCanvasSize::GetCanvas() const
{
    const SizeI size = GetPixelSize();
    const COLORREF colour = m_crBackground;
    // RGBQUAD orders blue, green, red, alpha, so the COLORREF's channels are reordered; alpha 0
    // marks a transparent canvas.
    return {size.width, size.height,
            RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), BYTE(m_bTransparent ? 0 : 255)}};
}
