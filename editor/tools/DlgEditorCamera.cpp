/*
 * Takes one snapshot from a capture device and saves it as a file. OnInitDialog fills the device
 * and size lists through the preview control and proposes a path in the snapshot folder, named
 * from the given clock or the local time. OK is enabled only while the preview's camera is open,
 * and changing the device or size reopens the camera and checks again. OnOK grabs a frame, shows
 * it and saves the preview's back buffer to the path, keeping the dialog open on every failure;
 * TakeCameraSnapshot then hands the path back.
 */
#include "DlgEditorCamera.h"
#include <shlobj.h>
#include "DlgControls.h"
#include "NewPictureIds.h"
#include "NewPictureRules.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CDlgEditorCamera, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgEditorCamera, CKQDialog)
    ON_BN_CLICKED(IDC_NP_CAMERA_SAVE_AS, OnSaveAs)
    ON_CBN_SELCHANGE(IDC_NP_CAMERA_DEVICES, OnDeviceChange)
    ON_CBN_SELCHANGE(IDC_NP_CAMERA_SIZES, OnSizeChange)
END_MESSAGE_MAP()

CString SnapshotFolder()
{
    // OnOK treats an empty result as having no Pictures folder when it explains an empty path.
    return GetSystemFolder(CSIDL_MYPICTURES).GetString();
}

bool TakeCameraSnapshot(CWnd* parent, CString& path)
{
    CDlgEditorCamera dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    // This happens only on IDOK, which OnOK gives only after the file was written.
    path = dialog.m_strPath;
    return true;
}

CDlgEditorCamera::CDlgEditorCamera(CWnd* pParent, std::function<SYSTEMTIME()> clock)
    : CKQDialog(IDD_EDITOR_CAMERA, pParent), m_clock(std::move(clock))
{
}

CDlgEditorCamera::~CDlgEditorCamera() = default;

void CDlgEditorCamera::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NP_CAMERA_SAVE_AS, m_btnSaveAs);
    DDX_Control(pDX, IDC_NP_CAMERA_PREVIEW, m_preview);
    DDX_Control(pDX, IDC_NP_CAMERA_DEVICES, m_comboDevices);
    DDX_Control(pDX, IDC_NP_CAMERA_SIZES, m_comboSizes);
    DDX_Text(pDX, IDC_NP_CAMERA_PATH, m_strPath);
}

BOOL CDlgEditorCamera::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Camera"));
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {{IDOK, L"Ok"}, {IDCANCEL, L"Cancel"}, {IDC_NP_CAMERA_SAVE_AS, L"Save As"},
                 {IDC_NP_CAMERA_DEVICE_LABEL, L"Device"}, {IDC_NP_CAMERA_SIZE_LABEL, L"Size"},
                 {IDC_NP_CAMERA_PATH_LABEL, L"File"}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, TranslateString(t.text));
    m_preview.InitCameraList(&m_comboDevices, &m_comboSizes);
    SYSTEMTIME now;
    // When a clock is set, it replaces the local time in the proposed file name.
    if (m_clock)
        now = m_clock();
    else
        ::GetLocalTime(&now);
    m_strPath = newpicture::SnapshotPath(SnapshotFolder(), now);
    UpdateData(FALSE);
    // OK starts enabled only if InitCameraList left a camera open.
    EnableOk();
    return TRUE;
}

void CDlgEditorCamera::EnableOk()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(m_preview.GetCamera().IsOpen());
}

void CDlgEditorCamera::OnDeviceChange()
{
    const int device = m_comboDevices.GetCurSel();
    // With no device selected nothing is reopened, but OK is still checked again.
    if (device >= 0)
        m_preview.OpenCamera(device, 0, 0);
    EnableOk();
}

void CDlgEditorCamera::OnSizeChange()
{
    const int device = m_comboDevices.GetCurSel(), item = m_comboSizes.GetCurSel();
    if (device >= 0 && item >= 0) {
        // Each size item's data packs two values: the low word is passed before the high word, so
        // data 0x01E00280 passes 640, then 480.
        const DWORD size = DWORD(m_comboSizes.GetItemData(item));
        m_preview.OpenCamera(device, LOWORD(size), HIWORD(size));
    }
    EnableOk();
}

CString CDlgEditorCamera::SaveFilter()
{
    return CString(TranslateString(L"BMP Files")) + L" (*.bmp)|*.bmp|" + TranslateString(L"All Files") + L" (*.*)|*.*||";
}

void CDlgEditorCamera::OnSaveAs()
{
    // The typed path is read first so that the file dialog starts from it rather than from the
    // proposed one.
    UpdateData(TRUE);
    // OFN_OVERWRITEPROMPT asks before replacing an existing file chosen here; a path typed in the
    // box is saved without that question.
    CFileDialog dialog(FALSE, nullptr, m_strPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, SaveFilter(), this);
    if (dialog.DoModal() == IDOK) {
        m_strPath = dialog.GetPathName();
        UpdateData(FALSE);
    }
}

void CDlgEditorCamera::OnOK()
{
    // The path box may have been edited by hand.
    UpdateData(TRUE);
    CCameraDS& camera = m_preview.GetCamera();
    // Without an open camera this does nothing and leaves the dialog up.
    if (!camera.IsOpen())
        return;
    // Without a Pictures folder the dialog proposes no file; a box the user emptied is only a
    // missing name. Either way the user names one first.
    m_strPath.Trim();
    if (m_strPath.IsEmpty()) {
        const wchar_t* why = SnapshotFolder().IsEmpty()
                                 ? L"There is no Pictures folder to save the snapshot in. Choose a file with Save As."
                                 : L"Enter the file to save the snapshot in, or choose one with Save As.";
        AfxMessageBox(TranslateString(why), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A grab that brings nothing new saves the frame on show.
    camera.QueryFrame();
    if (!m_preview.ShowFrame()) {
        AfxMessageBox(TranslateString(L"The camera sent no picture."), MB_OK | MB_ICONERROR);
        return;
    }
    if (!m_preview.GetBackBuffer().SaveToFile(m_strPath)) {
        // The dialog stays open so that another path can be chosen.
        CString text = TranslateString(L"The snapshot could not be saved:");
        text += L"\n" + m_strPath;
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    // This is reached only after the file is written, so m_strPath names a saved file.
    EndDialog(IDOK);
}
