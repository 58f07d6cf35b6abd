/*
 * Selects or deselects the pictures of a list whose file name, file size or picture size match a
 * condition, and lets the user set that condition in a dialog. The dialog loads the condition from
 * the profile when it is made, shows it, reads every control back on OK, saves it and then applies
 * it to the list if one was given. ApplyConditionSelect first fills in picture sizes the list does
 * not know yet, when the condition uses them. It then walks the list under its lock, changes only
 * the items whose state differs from the wanted one, and posts WM_KQ_VALUE_SETTLED to the list.
 */
#include "DlgConditionSelect.h"
#include <cwchar>
#include <string>
#include <utility>
#include <vector>
#include "BatchDialogIds.h"
#include "DlgControls.h"
#include "LumivoShowsIds.h"
#include "BatchSettings.h"
#include "ColorOrganizeTasks.h"
#include "KQNumEdit.h"
#include "KQPicListView.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CDlgConditionSelect, CKQDialog)
    ON_BN_CLICKED(IDC_CS_NAME, OnCondition)
    ON_BN_CLICKED(IDC_CS_SIZE, OnCondition)
    ON_BN_CLICKED(IDC_CS_PICTURE, OnCondition)
END_MESSAGE_MAP()

namespace {

// A picture's size is known once its thumbnail was made or read from the cache; the others
// (those never scrolled into view) get theirs from their files, and the list keeps it.
void ReadMissingPictureSizes(CKQPicListView& list)
{
    // The lock is held only while collecting the index and path of each item; the files are read
    // after Unlock, and each result is written back under a fresh lock.
    std::vector<std::pair<int, std::wstring>> missing;
    list.Lock();
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i) {
        KQ_PIC_LIST_ITEM item = {};
        // Folders and items without info are skipped; a size counts as missing when either its
        // width or its height is zero.
        if (list.GetItem(i, &item) && !(item.nState & KQLS_FOLDER) && item.pInfo &&
            (!item.pInfo->nWidth || !item.pInfo->nHeight))
            missing.emplace_back(i, list.GetItemFullFileName(i).GetString());
    }
    list.Unlock();
    for (const auto& [index, path] : missing) {
        // The header says the size of the common types without a decode, which for a large
        // PNG would hold the window for a while; the others are decoded at the smallest scale
        // the format allows.
        IMAGR_FILE_INFO read = {};
        unsigned width = 0, height = 0;
        if (ReadPictureHeaderSize(path.c_str(), width, height)) {
            read.nWidth = width;
            read.nHeight = height;
        } else {
            CZVImage picture;
            picture.SetShrinkOnLoad(1, 1, true);
            // A file that fails to load or gives no info is skipped, and its size stays zero in
            // the list.
            if (!picture.LoadFile(path.c_str()) || !CKQListFile::GetImageInfo(&picture, read))
                continue;
        }
        list.Lock();
        KQ_PIC_LIST_ITEM item = {};
        // The folder may have been read again meanwhile: the size goes to the same file only.
        if (list.GetItem(index, &item) && item.pInfo && list.GetItemFullFileName(index).GetString() == path) {
            item.pInfo->nWidth = read.nWidth;
            item.pInfo->nHeight = read.nHeight;
        }
        list.Unlock();
    }
}

} // namespace

int ApplyConditionSelect(CKQPicListView& list, const ConditionSelect& condition)
{
    // Sizes are only read when the condition looks at them, because reading them can open many
    // files.
    if (condition.byPictureSize)
        ReadMissingPictureSizes(list);
    int changed = 0;
    list.Lock();
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i) {
        KQ_PIC_LIST_ITEM item = {};
        // Folders and items without info are never selected or deselected.
        if (!list.GetItem(i, &item) || (item.nState & KQLS_FOLDER) || !item.pInfo)
            continue;
        const std::wstring name = item.strText.GetString();
        if (!condition.Matches(name, item.pInfo->nFileSize, int(item.pInfo->nWidth), int(item.pInfo->nHeight)))
            continue;
        const bool selected = (item.nState & KQLS_SELECTED) != 0;
        // Items already in the wanted state are skipped, so the count holds only real changes:
        // with deselect false, an item that is already selected gives true == !false and is left
        // alone.
        if (selected == !condition.deselect)
            continue;
        list.SetItemState(i, condition.deselect ? 0 : KQLS_SELECTED, condition.deselect ? KQLS_SELECTED : 0);
        ++changed;
    }
    list.Unlock();
    // After a selection, the list scrolls to its first selected item, which need not be one this
    // call selected.
    if (!condition.deselect) {
        const int first = list.GetNextSelectItem(-1);
        if (first >= 0)
            list.EnsureVisible(first, false);
    }
    // The message is posted even when nothing changed, but only while the list has a window.
    if (list.GetSafeHwnd())
        list.PostMessage(WM_KQ_VALUE_SETTLED);
    return changed;
}

CDlgConditionSelect::CDlgConditionSelect(ProfileStore& profile, CKQPicListView* list, CWnd* parent)
    : CKQDialog(IDD_CONDITION_SELECT, parent), m_profile(profile), m_list(list)
{
    // The last saved condition is loaded here, so OnInitDialog shows it.
    m_condition.Load(profile);
}

// A bound of zero or less means none.
void CDlgConditionSelect::ShowBound(int id, int value)
{
    // No bound shows as an empty edit.
    SetDlgItemText(id, value > 0 ? std::to_wstring(value).c_str() : L"");
}

// _wtoi gives 0 for empty or non-numeric text, so an empty edit reads back as 0, which ShowBound
// shows as empty again.
int CDlgConditionSelect::ReadBound(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return _wtoi(text.GetString());
}

BOOL CDlgConditionSelect::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    m_ok.SubclassDlgItem(IDOK, this);
    EnableVisualManagerStyle(TRUE, TRUE);
    SetWindowText(TranslateString(L"Condition Select"));
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {{IDOK, L"OK"},         {IDCANCEL, L"Cancel"},       {IDC_CS_NAME, L"File Name"},
                 {IDC_CS_SIZE, L"File Size"}, {IDC_CS_PICTURE, L"Picture Size"}, {IDC_CS_DESELECT, L"Deselect"},
                 {IDC_CS_WIDTH_LABEL, L"Width"}, {IDC_CS_HEIGHT_LABEL, L"Height"}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, TranslateString(t.text));
    SetBmpBTStyle(m_ok, IDB_ABOUT_OK);
    CheckDlgButton(IDC_CS_NAME, m_condition.byName ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CS_SIZE, m_condition.bySize ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CS_PICTURE, m_condition.byPictureSize ? BST_CHECKED : BST_UNCHECKED);
    // Deselect starts unchecked each time, whatever the loaded condition says.
    CheckDlgButton(IDC_CS_DESELECT, BST_UNCHECKED);
    SetDlgItemText(IDC_CS_PATTERN, m_condition.namePattern.c_str());
    ShowBound(IDC_CS_MIN_K, m_condition.minSizeK);
    ShowBound(IDC_CS_MAX_K, m_condition.maxSizeK);
    ShowBound(IDC_CS_MIN_WIDTH, m_condition.minWidth);
    ShowBound(IDC_CS_MAX_WIDTH, m_condition.maxWidth);
    ShowBound(IDC_CS_MIN_HEIGHT, m_condition.minHeight);
    ShowBound(IDC_CS_MAX_HEIGHT, m_condition.maxHeight);
    // Must come after the check boxes are set, since it reads them.
    EnableEdits();
    return TRUE;
}

// Each group of edits is enabled only while its check box is checked.
void CDlgConditionSelect::EnableEdits()
{
    const BOOL name = IsDlgButtonChecked(IDC_CS_NAME) == BST_CHECKED;
    const BOOL size = IsDlgButtonChecked(IDC_CS_SIZE) == BST_CHECKED;
    const BOOL picture = IsDlgButtonChecked(IDC_CS_PICTURE) == BST_CHECKED;
    GetDlgItem(IDC_CS_PATTERN)->EnableWindow(name);
    for (int id : {IDC_CS_MIN_K, IDC_CS_MAX_K})
        GetDlgItem(id)->EnableWindow(size);
    for (int id : {IDC_CS_MIN_WIDTH, IDC_CS_MAX_WIDTH, IDC_CS_MIN_HEIGHT, IDC_CS_MAX_HEIGHT})
        GetDlgItem(id)->EnableWindow(picture);
}

// All three condition check boxes are routed here.
void CDlgConditionSelect::OnCondition()
{
    EnableEdits();
}

void CDlgConditionSelect::OnOK()
{
    // The pattern and bounds are read back even for unchecked conditions, so they are kept for the
    // next time.
    m_condition.byName = IsDlgButtonChecked(IDC_CS_NAME) == BST_CHECKED;
    m_condition.bySize = IsDlgButtonChecked(IDC_CS_SIZE) == BST_CHECKED;
    m_condition.byPictureSize = IsDlgButtonChecked(IDC_CS_PICTURE) == BST_CHECKED;
    m_condition.deselect = IsDlgButtonChecked(IDC_CS_DESELECT) == BST_CHECKED;
    CString pattern;
    GetDlgItemText(IDC_CS_PATTERN, pattern);
    m_condition.namePattern = pattern.GetString();
    m_condition.minSizeK = ReadBound(IDC_CS_MIN_K);
    m_condition.maxSizeK = ReadBound(IDC_CS_MAX_K);
    m_condition.minWidth = ReadBound(IDC_CS_MIN_WIDTH);
    m_condition.maxWidth = ReadBound(IDC_CS_MAX_WIDTH);
    m_condition.minHeight = ReadBound(IDC_CS_MIN_HEIGHT);
    m_condition.maxHeight = ReadBound(IDC_CS_MAX_HEIGHT);
    // The condition is saved before it is applied, so it is stored even when no list is given.
    m_condition.Save(m_profile);
    if (m_list)
        ApplyConditionSelect(*m_list, m_condition);
    // The dialog ends through EndDialog directly rather than the base OnOK.
    EndDialog(IDOK);
}
