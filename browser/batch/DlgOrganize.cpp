/*
 * Asks how to organize pictures, by date or by resolution, whether to copy or move them, and into
 * which folder, and writes the choice into the batch engine. There is no OK button: Date and
 * Resolution each finish the dialog through Finish. The output folder starts as the current folder
 * plus "\Lumivo_" and the translated word.
 */
#include "DlgOrganize.h"
#include "BatchDialogIds.h"
#include "BatchSettings.h"
#include "DlgControls.h"
#include "ShellService.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CDlgOrganize, CKQDialog)
    ON_BN_CLICKED(IDC_OG_DATE, OnDate)
    ON_BN_CLICKED(IDC_OG_RESOLUTION, OnResolution)
    ON_BN_CLICKED(IDC_OG_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CDlgOrganize::CDlgOrganize(CBatchEngine& engine, const std::wstring& currentFolder, CWnd* parent)
    : CKQDialog(IDD_ORGANIZE, parent), m_engine(engine), m_currentFolder(currentFolder)
{
}

BOOL CDlgOrganize::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    SetWindowText(TranslateString(L"Please select a organizing method"));
    SetDlgItemText(IDC_OG_DATE, TranslateString(L"Date"));
    SetDlgItemText(IDC_OG_RESOLUTION, TranslateString(L"Resolution"));
    SetDlgItemText(IDC_OG_FOLDER_LABEL, TranslateString(L"Output Folder"));
    SetDlgItemText(IDCANCEL, TranslateString(L"Cancel"));
    m_date.SubclassDlgItem(IDC_OG_DATE, this);
    m_resolution.SubclassDlgItem(IDC_OG_RESOLUTION, this);
    m_browse.SubclassDlgItem(IDC_OG_BROWSE, this);
    SetBmpBTStyle(m_date, IDB_ORGANIZE_DATE);
    SetBmpBTStyle(m_resolution, IDB_ORGANIZE_RESOLUTION);
    SetBmpBTStyle(m_browse, IDB_ORGANIZE_BROWSE);
    // Skinned once the controls of their own are attached.
    EnableVisualManagerStyle(TRUE, TRUE);
    std::wstring folder = m_currentFolder;
    // The trailing backslash is dropped so the joined path has a single separator: "C:\Pics\"
    // gives "C:\Pics\Lumivo_Organize" when the word is not translated.
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    SetDlgItemText(IDC_OG_FOLDER, (folder + L"\\Lumivo_" + TranslateString(L"Organize")).c_str());
    CComboBox* mode = static_cast<CComboBox*>(GetDlgItem(IDC_OG_MODE));
    // Copy is index 0 and Move is index 1; Finish relies on this order.
    mode->AddString(TranslateString(L"Copy"));
    mode->AddString(TranslateString(L"Move"));
    mode->SetCurSel(0);
    return TRUE;
}

void CDlgOrganize::OnBrowse()
{
    wchar_t path[MAX_PATH] = {};
    CString current;
    GetDlgItemText(IDC_OG_FOLDER, current);
    // At most MAX_PATH-1 characters are copied, so the zeroed last element keeps the path
    // terminated; longer text is cut.
    wcsncpy(path, current.GetString(), MAX_PATH - 1);
    // The edit changes only when a folder was chosen.
    if (SelectFolder(path, m_hWnd, TranslateString(L"Output Folder")))
        SetDlgItemText(IDC_OG_FOLDER, path);
}

// organizeBy is 0 for Date and 1 for Resolution.
void CDlgOrganize::Finish(int organizeBy)
{
    CString folder;
    GetDlgItemText(IDC_OG_FOLDER, folder);
    // The pictures would be copied or moved to where the user would not look for them. The
    // folder itself is made by the run, once the user has confirmed it.
    if (const wchar_t* problem = CheckOutputFolder(folder.GetString())) {
        // The dialog stays open so the user can change the folder.
        BCGPMessageBox(m_hWnd, TranslateString(problem), TranslateString(L"Organize"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int mode = static_cast<CComboBox*>(GetDlgItem(IDC_OG_MODE))->GetCurSel();
    // Only index 1 (Move) gives 1; any other value, including -1 for no selection, means copy.
    m_engine.m_organizeMove = mode == 1 ? 1 : 0;
    m_engine.m_outputFolder = folder.GetString();
    m_engine.m_organizeBy = organizeBy;
    EndDialog(IDOK);
}

void CDlgOrganize::OnDate()
{
    Finish(0);
}

void CDlgOrganize::OnResolution()
{
    Finish(1);
}
