/*
 * Runs the dialog that convert and optimize share: file type, an optional resolution limit,
 * quality, and overwriting the original or writing to an output folder. Settings come from the
 * profile section when the dialog is built and are put into the controls; sliders and typed boxes
 * follow each other, and WritingBoxes stops the dialog's own box writes from moving the sliders
 * back. OK validates, writes the engine's fields and the profile, makes sure the output folder can
 * be prepared, and clears test mode. The engine remembers the folder typed for each section
 * together with the list folder it was typed in.
 */
#include "DlgBatchConvert.h"
#include <algorithm>
#include "BatchDialogIds.h"
#include "DlgControls.h"
#include "LocalFileIO.h"
#include "ShellService.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CDlgBatchOutput, CKQDialog)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_BO_OVERWRITE, OnOverwrite)
    ON_BN_CLICKED(IDC_BO_TO_FOLDER, OnToFolder)
    ON_BN_CLICKED(IDC_BO_LIMIT, OnLimit)
    ON_BN_CLICKED(IDC_BO_BROWSE, OnBrowse)
    ON_EN_CHANGE(IDC_BO_WIDTH, OnSizeTyped)
    ON_EN_CHANGE(IDC_BO_HEIGHT, OnSizeTyped)
    ON_EN_CHANGE(IDC_BO_QUALITY, OnQualityTyped)
    ON_CBN_SELCHANGE(IDC_BO_TYPE, EnableControls)
END_MESSAGE_MAP()

namespace {

bool IsReadOnlyFolder(const std::wstring& folder)
{
    // True only for an existing directory with the read-only attribute; a path that does not exist
    // gives false.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

std::wstring QualityText(int quality)
{
    // 0 or less shows "Automatic", the quality AutoQuality picks by size.
    return quality <= 0 ? std::wstring(TranslateString(L"Automatic")) : std::to_wstring(quality);
}

// One folder, with or without its closing backslash, in any case.
bool SameFolderText(std::wstring a, std::wstring b)
{
    // Trailing backslashes are dropped, so "C:\Pics\" and "C:\Pics" match; CompareStringOrdinal
    // with TRUE ignores case.
    while (!a.empty() && a.back() == L'\\')
        a.pop_back();
    while (!b.empty() && b.back() == L'\\')
        b.pop_back();
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

CDlgBatchOutput::CDlgBatchOutput(UINT templateId, CBatchEngine& engine, const std::wstring& currentFolder,
                                 const wchar_t* section, int typeCount, const wchar_t* operation, ProfileStore& profile)
    : CKQDialog(templateId),
      m_engine(engine),
      m_currentFolder(currentFolder),
      m_section(section),
      m_typeCount(typeCount),
      m_operation(operation),
      m_profile(profile)
{
    m_settings.Load(profile, section, typeCount);
    // The engine takes overwrite and type from the profile here, before OK, so they hold even when
    // the dialog is cancelled.
    engine.m_overwriteOriginal = m_settings.overwriteOriginal;
    engine.m_outputType = m_settings.fileType;
    // A folder typed in this folder stays, whether the run went or was called off at its
    // question.
    const auto given = engine.m_givenOutputFolders.find(section);
    // The remembered folder is used only when it is not empty and was typed in this same list
    // folder; e.g. D:\Out typed in C:\Pics comes back in C:\Pics\, but in C:\Other the default
    // C:\Other\Lumivo_ plus the operation is shown.
    m_folder = given != engine.m_givenOutputFolders.end() && !given->second.folder.empty() &&
                       SameFolderText(given->second.shownFolder, currentFolder)
                   ? given->second.folder
                   : DefaultFolder();
}

std::wstring CDlgBatchOutput::DefaultFolder() const
{
    std::wstring folder = m_currentFolder;
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder + L"\\Lumivo_" + TranslateString(m_operation);
}

BOOL CDlgBatchOutput::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    SetWindowText(TranslateString(m_operation));
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {{IDC_BO_TYPE_LABEL, L"File Type"},        {IDC_BO_LIMIT, L"Limit the maximum resolution"},
                 {IDC_BO_QUALITY_LABEL, L"Quality"},       {IDC_BO_OVERWRITE, L"Overwrite original file"},
                 {IDC_BO_TO_FOLDER, L"Output Folder"},     {IDC_BO_SCHEME_LABEL, L"Default Scheme"},
                 {IDC_BO_REMOVE_EXIF, L"Remove EXIF Data"}, {IDC_BO_TEST, L"Test"},
                 {IDOK, m_operation},                      {IDCANCEL, L"Cancel"}};
    // A control the template lacks, such as Remove EXIF or Test, is skipped.
    for (const auto& t : texts)
        if (GetDlgItem(t.id))
            SetDlgItemText(t.id, TranslateString(t.text));
    m_resolutionSlider.SubclassDlgItem(IDC_BO_RES_SLIDER, this);
    m_qualitySlider.SubclassDlgItem(IDC_BO_QUALITY_SLIDER, this);
    m_browse.SubclassDlgItem(IDC_BO_BROWSE, this);
    SetBmpBTStyle(m_browse, IDB_BATCH_BROWSE);
    // Skinned once the controls of their own are attached.
    EnableVisualManagerStyle(TRUE, TRUE);
    // Slider positions are indexes into the step tables, not sizes or qualities.
    m_resolutionSlider.SetRange(0, kResolutionStepCount - 1, TRUE);
    m_qualitySlider.SetRange(0, kQualityStepCount - 1, TRUE);
    CComboBox* types = static_cast<CComboBox*>(GetDlgItem(IDC_BO_TYPE));
    // Only the first m_typeCount types are listed, so a combo index is the same number as
    // m_settings.fileType.
    for (int i = 0; i < m_typeCount; ++i)
        types->AddString(kBatchImageTypes[i].name);
    SetDlgItemText(IDC_BO_FOLDER, m_folder.c_str());
    ShowSettings();
    return TRUE;
}

void CDlgBatchOutput::ShowSettings()
{
    static_cast<CComboBox*>(GetDlgItem(IDC_BO_TYPE))->SetCurSel(m_settings.fileType);
    CheckDlgButton(IDC_BO_LIMIT, m_settings.limitSize ? BST_CHECKED : BST_UNCHECKED);
    if (GetDlgItem(IDC_BO_REMOVE_EXIF))
        CheckDlgButton(IDC_BO_REMOVE_EXIF, m_settings.removeExif ? BST_CHECKED : BST_UNCHECKED);
    {
        // While this guard lives, the EN_CHANGE of each box is ignored; the two calls after the
        // block then place the sliders once from the finished boxes. Negative stored values show
        // as 0.
        const WritingBoxes writing(m_writingBoxes);
        SetDlgItemInt(IDC_BO_WIDTH, UINT(std::max(0, m_settings.maxWidth)));
        SetDlgItemInt(IDC_BO_HEIGHT, UINT(std::max(0, m_settings.maxHeight)));
        SetDlgItemInt(IDC_BO_QUALITY, UINT(std::max(0, m_settings.quality)));
    }
    OnSizeTyped();
    OnQualityTyped();
    // Only 1 means overwrite; any other value selects the output folder.
    CheckRadioButton(IDC_BO_OVERWRITE, IDC_BO_TO_FOLDER,
                     m_settings.overwriteOriginal == 1 ? IDC_BO_OVERWRITE : IDC_BO_TO_FOLDER);
    EnableControls();
}

void CDlgBatchOutput::EnableControls()
{
    // The folder box and Browse work only when pictures go to a folder.
    const BOOL toFolder = m_settings.overwriteOriginal != 1;
    GetDlgItem(IDC_BO_FOLDER)->EnableWindow(toFolder);
    GetDlgItem(IDC_BO_BROWSE)->EnableWindow(toFolder);
    // Read from the check box rather than m_settings, so a click takes effect before OK.
    const BOOL limit = IsDlgButtonChecked(IDC_BO_LIMIT) == BST_CHECKED;
    for (int id : {IDC_BO_RES_SLIDER, IDC_BO_RES_LABEL, IDC_BO_WIDTH, IDC_BO_HEIGHT, IDC_BO_SIZE_X})
        GetDlgItem(id)->EnableWindow(limit);
    // PNG, BMP and GIF are written without a quality.
    const int type = static_cast<CComboBox*>(GetDlgItem(IDC_BO_TYPE))->GetCurSel();
    // Follows the type now selected in the combo; no selection counts as type 0.
    const BOOL quality = BatchImageTypeHasQuality(type < 0 ? 0 : type);
    for (int id : {IDC_BO_QUALITY_LABEL, IDC_BO_QUALITY_SLIDER, IDC_BO_QUALITY_VALUE, IDC_BO_QUALITY})
        GetDlgItem(id)->EnableWindow(quality);
}

void CDlgBatchOutput::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    const HWND from = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr;
    const WritingBoxes writing(m_writingBoxes);
    if (from == m_resolutionSlider.GetSafeHwnd()) {
        // Both boxes get the same step, e.g. a step of 1600 writes 1600 by 1600; the guard keeps
        // those writes from snapping the slider again.
        const int value = kResolutionSteps[std::clamp(m_resolutionSlider.GetPos(), 0, kResolutionStepCount - 1)];
        SetDlgItemInt(IDC_BO_WIDTH, UINT(value));
        SetDlgItemInt(IDC_BO_HEIGHT, UINT(value));
        SetDlgItemText(IDC_BO_RES_LABEL, std::to_wstring(value).c_str());
    } else if (from == m_qualitySlider.GetSafeHwnd()) {
        // A step of 0 is shown as "Automatic".
        const int value = kQualitySteps[std::clamp(m_qualitySlider.GetPos(), 0, kQualityStepCount - 1)];
        SetDlgItemInt(IDC_BO_QUALITY, UINT(value));
        SetDlgItemText(IDC_BO_QUALITY_VALUE, QualityText(value).c_str());
    }
}

// A size typed into either box takes the slider to the first step that holds the larger side,
// and the label shows that side; a box that does not read as a number leaves both as they are.
void CDlgBatchOutput::OnSizeTyped()
{
    if (m_writingBoxes)
        return;
    BOOL widthRead = FALSE, heightRead = FALSE;
    // Read as unsigned, so a minus sign or any other text counts as unread.
    const int width = int(GetDlgItemInt(IDC_BO_WIDTH, &widthRead, FALSE));
    const int height = int(GetDlgItemInt(IDC_BO_HEIGHT, &heightRead, FALSE));
    if (!widthRead && !heightRead)
        return;
    // An unread box counts as 0, e.g. 1920 with an empty height box gives a side of 1920.
    const int side = std::max(widthRead ? width : 0, heightRead ? height : 0);
    m_resolutionSlider.SetPos(StepPosition(kResolutionSteps, kResolutionStepCount, side));
    SetDlgItemText(IDC_BO_RES_LABEL, std::to_wstring(side).c_str());
}

void CDlgBatchOutput::OnQualityTyped()
{
    if (m_writingBoxes)
        return;
    BOOL read = FALSE;
    // A value over 100 places the slider and label as 100 but stays in the box; Validate clamps it
    // again.
    const int quality = std::min(int(GetDlgItemInt(IDC_BO_QUALITY, &read, FALSE)), 100);
    if (!read)
        return;
    m_qualitySlider.SetPos(StepPosition(kQualitySteps, kQualityStepCount, quality));
    SetDlgItemText(IDC_BO_QUALITY_VALUE, QualityText(quality).c_str());
}

void CDlgBatchOutput::OnOverwrite()
{
    // Kept in m_settings at once so EnableControls sees it; Validate reads the radio buttons again
    // anyway.
    m_settings.overwriteOriginal = 1;
    EnableControls();
}

void CDlgBatchOutput::OnToFolder()
{
    m_settings.overwriteOriginal = 0;
    EnableControls();
}

void CDlgBatchOutput::OnLimit()
{
    EnableControls();
}

void CDlgBatchOutput::Say(const wchar_t* text)
{
    BCGPMessageBox(m_hWnd, TranslateString(text), TranslateString(m_operation), MB_OK | MB_ICONEXCLAMATION);
}

void CDlgBatchOutput::OnBrowse()
{
    wchar_t path[MAX_PATH] = {};
    // The folder picker starts from the default folder, not the box's text; the copy keeps room
    // for the terminating zero.
    wcsncpy(path, DefaultFolder().c_str(), MAX_PATH - 1);
    if (!SelectFolder(path, m_hWnd, TranslateString(L"Output Folder")))
        return;
    // Here a read-only folder is only warned about and still goes into the box; Validate refuses
    // it.
    if (IsReadOnlyFolder(path))
        Say(L"Folder is readonly");
    SetDlgItemText(IDC_BO_FOLDER, path);
}

bool CDlgBatchOutput::Validate()
{
    BOOL translated = FALSE;
    const int width = int(GetDlgItemInt(IDC_BO_WIDTH, &translated, TRUE));
    // Height is read only when width read; a box that is unreadable, 0 or negative keeps the
    // dialog open.
    const int height = translated ? int(GetDlgItemInt(IDC_BO_HEIGHT, &translated, TRUE)) : 0;
    if (!translated || width <= 0 || height <= 0) {
        Say(L"Invalid Value");
        return false;
    }
    CString folder;
    GetDlgItemText(IDC_BO_FOLDER, folder);
    // m_folder takes the typed text even when the read-only check below then refuses it.
    m_folder = folder.GetString();
    if (IsReadOnlyFolder(m_folder)) {
        Say(L"Folder is readonly");
        return false;
    }
    const int type = static_cast<CComboBox*>(GetDlgItem(IDC_BO_TYPE))->GetCurSel();
    // A selection outside the listed types falls back to type 0.
    m_settings.fileType = type >= 0 && type < m_typeCount ? type : 0;
    m_settings.maxWidth = width;
    m_settings.maxHeight = height;
    // With no success flag, an unreadable box gives 0, the automatic quality; values are clamped
    // to 0 to 100.
    m_settings.quality = std::clamp(int(GetDlgItemInt(IDC_BO_QUALITY, nullptr, FALSE)), 0, 100);
    m_settings.limitSize = IsDlgButtonChecked(IDC_BO_LIMIT) == BST_CHECKED;
    m_settings.overwriteOriginal = IsDlgButtonChecked(IDC_BO_OVERWRITE) == BST_CHECKED ? 1 : 0;
    if (GetDlgItem(IDC_BO_REMOVE_EXIF))
        m_settings.removeExif = IsDlgButtonChecked(IDC_BO_REMOVE_EXIF) == BST_CHECKED;

    m_engine.m_outputFolder = m_folder;
    // Stored with the list folder, which the constructor compares the next time the dialog opens
    // for this section.
    m_engine.m_givenOutputFolders[m_section] = {m_currentFolder, m_folder};
    m_engine.m_maxWidth = width;
    m_engine.m_maxHeight = height;
    m_engine.m_quality = m_settings.quality;
    m_engine.m_limitSize = m_settings.limitSize;
    m_engine.m_removeExif = m_settings.removeExif;
    m_engine.m_outputType = m_settings.fileType;
    m_engine.m_overwriteOriginal = m_settings.overwriteOriginal;
    m_settings.Save(m_profile, m_section);
    return true;
}

void CDlgBatchOutput::OnOK()
{
    if (!Validate())
        return;
    // PrepareOutputFolder is called only when writing to a folder; a non-null result is the
    // message to show, and the dialog stays open.
    if (m_settings.overwriteOriginal != 1) {
        // A folder that cannot be made would send every picture into nothing.
        if (const wchar_t* problem = PrepareOutputFolder(m_folder)) {
            Say(problem);
            return;
        }
    }
    // OK is always the real run, never the test.
    m_engine.m_testOnly = false;
    EndDialog(IDOK);
}

// Convert offers every image type, under kConvertSection, with "Convert" naming the dialog, the OK
// button and the default folder.
CDlgBatchConvert::CDlgBatchConvert(CBatchEngine& engine, const std::wstring& currentFolder, ProfileStore& profile)
    : CDlgBatchOutput(IDD_BATCH_CONVERT, engine, currentFolder, kConvertSection, kBatchImageTypeCount, L"Convert", profile)
{
}
