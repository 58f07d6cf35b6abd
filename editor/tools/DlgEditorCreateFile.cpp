/*
 * Asks for a new document's size, resolution and background, and turns the answer into a blank
 * canvas or the clipboard's picture. The dialog adds only the paste box to its size base class:
 * ApplyPreset ties the box to the clipboard preset, and ReadValues reads it along with the base
 * values. AskNewDocument converts the dialog's fields to pixels, dots per inch and fill.
 * NewDocumentFromDialog then either opens the clipboard picture or builds the canvas from them.
 */
#include "DlgEditorCreateFile.h"
#include "ClipboardImageSize.h"
#include "LayerDocument.h"
#include "NewPictureIds.h"
#include "ZVUILibApp.h"

using namespace newpicture;

IMPLEMENT_DYNAMIC(CDlgEditorCreateFile, CDlgPictureSizeBase)

BEGIN_MESSAGE_MAP(CDlgEditorCreateFile, CDlgPictureSizeBase)
    ON_CBN_SELCHANGE(IDC_NP_PRESET, OnPresetChange)
END_MESSAGE_MAP()

CDlgEditorCreateFile::CDlgEditorCreateFile(CWnd* pParent) : CDlgPictureSizeBase(IDD_EDITOR_CREATE_FILE, pParent) {}

CDlgEditorCreateFile::~CDlgEditorCreateFile() = default;

void CDlgEditorCreateFile::DoDataExchange(CDataExchange* pDX)
{
    CDlgPictureSizeBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_NP_PASTE, m_bPaste);
}

BOOL CDlgEditorCreateFile::OnInitDialog()
{
    // This is held over the base init and the first preset so that the preset list's selection
    // change doesn't apply a preset a second time.
    m_bUpdating = true;
    CDlgPictureSizeBase::OnInitDialog();
    SetUpControls(L"New");
    // The dialog opens on the clipboard preset, with the paste box ticked.
    ApplyPreset(PRESET_CLIPBOARD);
    m_bUpdating = false;
    return TRUE;
}

void CDlgEditorCreateFile::ApplyPreset(int index)
{
    // The paste box belongs to the clipboard preset alone.
    const bool clipboard = ApplyPresetValues(index) == PRESET_CLIPBOARD;
    // The box is ticked and enabled only for the clipboard preset; every other preset unticks and
    // disables it.
    m_bPaste = clipboard ? TRUE : FALSE;
    CheckDlgButton(IDC_NP_PASTE, clipboard ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_NP_PASTE)->EnableWindow(clipboard);
}

void CDlgEditorCreateFile::ReadValues()
{
    CDlgPictureSizeBase::ReadValues();
    m_bPaste = IsDlgButtonChecked(IDC_NP_PASTE) ? TRUE : FALSE;
}

void CDlgEditorCreateFile::OnPresetChange()
{
    const int index = m_comboPreset.GetCurSel();
    if (index >= 0 && !m_bUpdating)
        ApplyPreset(index);
}

bool AskNewDocument(CWnd* parent, NewDocumentRequest& request)
{
    CDlgEditorCreateFile dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    request.paste = dialog.m_bPaste != FALSE;
    const SizeI size = dialog.GetPixelSize();
    request.width = size.width;
    request.height = size.height;
    // A resolution per centimetre is converted to per inch, and then rounded by adding 0.5: 300.4
    // becomes 300 and 300.5 becomes 301.
    const double perInch = dialog.m_nResolutionUnit == RES_PER_CM ? dialog.m_dResolution * kCmPerInch : dialog.m_dResolution;
    request.dpi = int(perInch + 0.5);
    // Transparent ignores the chosen colour and uses white. The fill's own alpha byte is always 0;
    // the canvas opacity is carried separately in request.alpha.
    const COLORREF colour = dialog.m_bTransparent ? RGB(255, 255, 255) : dialog.m_crBackground;
    request.fill = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    request.alpha = dialog.m_bTransparent ? 0 : 255;
    return true;
}

BOOL NewDocumentFromDialog(CWnd* parent, CLayerDocument& document)
{
    NewDocumentRequest request;
    if (!AskNewDocument(parent, request))
        return FALSE;
    if (request.paste) {
        CZVImage picture;
        // A failed clipboard read returns FALSE and leaves the document untouched.
        if (!ReadClipboardPicture(parent ? parent->GetSafeHwnd() : nullptr, picture))
            return FALSE;
        return document.OpenImage(picture);
    }
    return document.NewBlankDocument(request.fill, request.width, request.height, request.dpi, request.alpha);
}
