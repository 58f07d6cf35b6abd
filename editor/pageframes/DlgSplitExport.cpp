/*
 * Collects where and how the split pieces are exported. OnInitDialog fills the folder from the
 * source path, the type list and the quality slider. The handlers keep m_folder, m_typeCode and
 * m_quality in step with the controls while the user edits. OnOK tidies and checks the folder,
 * creating it when missing, before the dialog closes, and Options() then copies those members out
 * for the caller.
 */
#include "DlgSplitExport.h"
#include <algorithm>
#include "LocalFileIO.h"
#include "SplitFrameIds.h"
#include "ZVUILibApp.h"

namespace {

struct ControlText {
    int id;
    const wchar_t* text;
};
const ControlText kTexts[] = {
    {IDC_EXPORT_FOLDER_LABEL, L"Output Folder"},
    {IDC_EXPORT_OPEN_FOLDER, L"Completed automatic open folder"},
    {IDC_EXPORT_TYPE_LABEL, L"File Type"},
    {IDC_EXPORT_QUALITY_LABEL, L"Quality"},
    {IDOK, L"Ok"},
    {IDCANCEL, L"Cancel"},
};
// Enabled and disabled together, only for types that have a quality.
const int kQualityControls[] = {IDC_EXPORT_QUALITY_SLIDER, IDC_EXPORT_QUALITY_EDIT, IDC_EXPORT_QUALITY_LABEL,
                                IDC_EXPORT_QUALITY_VALUE};
const int kMaxFolder = 1024;

// Two forms count as whole: a drive root ("D:\x" or "D:/x") or a path starting with two
// backslashes. "Pictures" and "\x" fail.
bool IsWholePath(const std::wstring& folder)
{
    if (folder.size() >= 3 && iswalpha(folder[0]) && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/'))
        return true;
    return folder.size() >= 3 && folder[0] == L'\\' && folder[1] == L'\\';
}

// No character Windows forbids in a folder's name past the root ("D:\" or "\\server\").
bool FolderNamesAllowed(const std::wstring& folder)
{
    // Starting at index 2 skips the drive's colon in "D:" and the leading "\\" of a share;
    // separators pass. For example, "D:\a:b" fails at its second colon.
    for (size_t i = 2; i < folder.size(); ++i) {
        const wchar_t c = folder[i];
        if (c < 32 || wcschr(L"<>:\"|?*", c))
            return false;
    }
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgSplitExport, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgSplitExport, CKQDialog)
    ON_CBN_SELCHANGE(IDC_EXPORT_TYPE, OnTypeChanged)
    ON_WM_HSCROLL()
    ON_EN_CHANGE(IDC_EXPORT_QUALITY_EDIT, OnQualityEdited)
    ON_EN_CHANGE(IDC_EXPORT_FOLDER, OnFolderEdited)
END_MESSAGE_MAP()

CDlgSplitExport::CDlgSplitExport(CWnd* pParent) : CKQDialog(IDD_SPLIT_EXPORT, pParent) {}

SplitExportOptions CDlgSplitExport::Options() const
{
    SplitExportOptions options;
    options.folder = m_folder;
    options.typeCode = m_typeCode;
    options.quality = m_quality;
    options.openFolder = m_openFolder != FALSE;
    return options;
}

void CDlgSplitExport::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPORT_FOLDER, m_folderEdit);
    DDX_Control(pDX, IDC_EXPORT_TYPE, m_typeCombo);
    DDX_Control(pDX, IDC_EXPORT_QUALITY_SLIDER, m_qualitySlider);
    DDX_Control(pDX, IDC_EXPORT_QUALITY_EDIT, m_qualityEdit);
    DDX_Check(pDX, IDC_EXPORT_OPEN_FOLDER, m_openFolder);
}

BOOL CDlgSplitExport::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Export"));
    for (const ControlText& t : kTexts)
        SetDlgItemText(t.id, TranslateString(t.text));
    m_folderEdit.EnableFolderBrowseButton(TranslateString(L"Output Folder"));
    // The folder is recomputed on every opening, so a value put in m_folder before DoModal is
    // replaced.
    m_folder = DefaultExportFolder(m_sourcePath);
    m_folderEdit.SetWindowText(m_folder.c_str());
    int count = 0;
    const SplitFileType* types = SplitFileTypes(count);
    for (int i = 0; i < count; ++i)
        m_typeCombo.AddString(types[i].translated ? CString(TranslateString(types[i].text)) : CString(types[i].text));
    // When no type matches m_typeCode, the first entry is selected; on duplicate codes the last
    // one wins.
    int selected = 0;
    for (int i = 0; i < count; ++i)
        if (types[i].typeCode == m_typeCode)
            selected = i;
    m_typeCombo.SetCurSel(selected);
    // The slider holds step indexes, not qualities, so m_quality is turned into its step before
    // being shown.
    m_qualitySlider.SetRange(0, kQualityStepCount - 1);
    const int step = StepOfQuality(m_quality);
    m_qualitySlider.SetPos(step);
    ShowQualityStep(step);
    EnableQuality(types[selected].quality);
    return TRUE;
}

void CDlgSplitExport::EnableQuality(bool enable)
{
    for (int id : kQualityControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
}

void CDlgSplitExport::ShowQualityStep(int step)
{
    const int quality = QualityOfStep(step);
    CString number;
    number.Format(L"%d", quality);
    // The flag stops OnQualityEdited from reacting to the change notice this write raises, so only
    // user typing sets m_quality. A quality of 0 shows "Automatic" beside the box while the box
    // shows "0".
    m_settingQuality = true;
    SetDlgItemText(IDC_EXPORT_QUALITY_EDIT, number);
    m_settingQuality = false;
    SetDlgItemText(IDC_EXPORT_QUALITY_VALUE, quality == 0 ? CString(TranslateString(L"Automatic")) : number);
}

void CDlgSplitExport::OnTypeChanged()
{
    int count = 0;
    const SplitFileType* types = SplitFileTypes(count);
    const int item = m_typeCombo.GetCurSel();
    if (item < 0 || item >= count)
        return;
    m_typeCode = types[item].typeCode;
    EnableQuality(types[item].quality);
}

void CDlgSplitExport::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CKQDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    // WM_HSCROLL comes from any horizontal scroller of the dialog; only the quality slider sets
    // the quality.
    if (!pScrollBar || pScrollBar->m_hWnd != m_qualitySlider.m_hWnd)
        return;
    const int step = m_qualitySlider.GetPos();
    m_quality = QualityOfStep(step);
    ShowQualityStep(step);
}

void CDlgSplitExport::OnQualityEdited()
{
    if (m_settingQuality)
        return;
    CString text;
    GetDlgItemText(IDC_EXPORT_QUALITY_EDIT, text);
    // A typed quality is a JPEG quality: 0 (the library's own) to 100.
    m_quality = std::clamp(_wtoi(text), 0, 100);
}

void CDlgSplitExport::OnFolderEdited()
{
    CString text;
    m_folderEdit.GetWindowText(text);
    // Longer text is cut to kMaxFolder characters.
    m_folder = std::wstring(text.GetString()).substr(0, kMaxFolder);
}

BOOL CDlgSplitExport::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+A selects the whole text of the folder and quality boxes.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'A' && ::GetKeyState(VK_CONTROL) < 0 &&
        (pMsg->hwnd == m_folderEdit.GetSafeHwnd() || pMsg->hwnd == m_qualityEdit.GetSafeHwnd())) {
        ::SendMessageW(pMsg->hwnd, EM_SETSEL, 0, -1);
        // Returning TRUE keeps the key from reaching the control, which would not select
        // everything on its own.
        return TRUE;
    }
    return CKQDialog::PreTranslateMessage(pMsg);
}

void CDlgSplitExport::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Rereads the box so the checks below work on its exact current text.
    OnFolderEdited();
    // Trailing separators go: "D:\Pics\\" becomes "D:\Pics". "D:\" becomes "D:", and the next step
    // restores "D:\" so a drive root still passes IsWholePath.
    while (!m_folder.empty() && (m_folder.back() == L'\\' || m_folder.back() == L'/'))
        m_folder.pop_back();
    if (m_folder.size() == 2 && m_folder[1] == L':')
        m_folder += L'\\';
    // The pieces go to a folder the user can find again: a whole path, made when missing.
    if (!IsWholePath(m_folder)) {
        BCGPMessageBox(TranslateString(L"Please choose a full folder path, such as D:\\Pictures."), MB_OK | MB_ICONWARNING);
        m_folderEdit.SetFocus();
        return;
    }
    CLocalFileIO files;
    // A name Windows refuses is named, never written (elsewhere it would make a folder "a:b").
    if (!FolderNamesAllowed(m_folder) || (!files.Exists(m_folder.c_str()) && !files.MakeDirTree(m_folder.c_str()))) {
        CString text;
        text.Format(TranslateString(L"The folder %s cannot be created."), m_folder.c_str());
        BCGPMessageBox(text, MB_OK | MB_ICONWARNING);
        m_folderEdit.SetFocus();
        return;
    }
    CKQDialog::OnOK();
}
