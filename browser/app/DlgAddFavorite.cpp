#include "DlgAddFavorite.h"
#include <cwctype>
#include "DlgControls.h"
#include "LocalFileIO.h"
#include "LumivoShowsIds.h"
#include "ZVUILibApp.h"

namespace {

CString Text(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

// A folder as typed, "D:/Photos/" as "D:\\Photos": both separators are one, and a closing one
// names no other folder (a drive's root keeps its own).
std::wstring TypedFolder(const CString& typed)
{
    std::wstring folder = typed.GetString();
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

// A drive's path ("D:\\Photos") or a share's ("\\\\server\\photos"): a folder typed without either
// would be taken from the program's current folder, and stand for another one later.
bool IsWholePath(const std::wstring& path)
{
    return (path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\') ||
           (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\');
}

bool IsFolder(const wchar_t* path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgAddFavorite, CKQDialog)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_FAVORITE_TREE, OnTreeSelChanged)
    ON_EN_CHANGE(IDC_FAVORITE_FOLDER, OnFolderChanged)
    ON_EN_CHANGE(IDC_FAVORITE_NAME, OnNameChanged)
END_MESSAGE_MAP()

CDlgAddFavorite::CDlgAddFavorite(CWnd* pParent, const wchar_t* favoriteRoot)
    : CKQDialog(IDD_ADD_FAVORITE, pParent), m_tree(favoriteRoot)
{
    EnableVisualManagerStyle(TRUE, TRUE);
    m_errorBox = [this](const wchar_t* text) { BCGPMessageBox(m_hWnd, text, TranslateString(L"Error"), MB_OK | MB_ICONERROR); };
    m_warningBox = [this](const wchar_t* text) {
        BCGPMessageBox(m_hWnd, text, TranslateString(L"Favorite"), MB_OK | MB_ICONWARNING);
    };
}

void CDlgAddFavorite::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FAVORITE_TREE, m_tree);
    DDX_Control(pDX, IDC_FAVORITE_NAME, m_editName);
    DDX_Control(pDX, IDC_FAVORITE_FOLDER, m_editFolder);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_FAVORITE_ICON, m_comboIcon);
}

BOOL CDlgAddFavorite::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    if (HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_ADD_FAVORITE), IMAGE_ICON, 16, 16, 0)))
        SetIcon(icon, FALSE);
    SetWindowText(TranslateString(L"Add Favorite"));
    m_btnOK.SetWindowText(TranslateString(L"OK"));
    SetBmpBTStyle(m_btnOK, IDB_ABOUT_OK);
    SetDlgItemText(IDC_FAVORITE_NAME_LABEL, TranslateString(L"Name"));
    SetDlgItemText(IDC_FAVORITE_FOLDER_LABEL, TranslateString(L"Folder"));
    SetDlgItemText(IDC_FAVORITE_ICON_LABEL, TranslateString(L"Icon"));
    m_tree.InitStyle();

    // One entry per favourite icon, drawn from the tree's own list.
    m_comboIcon.SendMessage(CBEM_SETIMAGELIST, 0, m_tree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
    const int first = m_tree.FirstFavoriteIcon();
    for (int i = 0; i < m_tree.FavoriteIconCount(); ++i) {
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_TEXT;
        item.iItem = i;
        item.iImage = item.iSelectedImage = first + i;
        // A blank, not an empty text: the control keeps no text for an empty one, and its
        // end-of-edit notice after a click in the list reads the entry's text.
        item.pszText = const_cast<wchar_t*>(L" ");
        m_comboIcon.InsertItem(&item);
    }
    int height = m_tree.GetItemHeight() * 5 / 3;
    if (height < 25)
        height = 24;
    m_comboIcon.SendMessage(CB_SETITEMHEIGHT, 0, height);
    m_comboIcon.SendMessage(CB_SETCURSEL, m_nIcon);

    m_editFolder.SetWindowText(m_strFolder.c_str());
    FillName(m_strName.c_str());
    if (m_strFolder.empty())
        if (HTREEITEM start = m_tree.GetSelectedItem())
            TakeTreeItem(start);
    UpdateOK();
    return TRUE;
}

void CDlgAddFavorite::UpdateOK()
{
    m_btnOK.EnableWindow(!Text(m_editName).IsEmpty() && !Text(m_editFolder).IsEmpty());
}

void CDlgAddFavorite::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The tree selecting its start item keeps the caller's folder; with none, the start item
    // is the choice, since clicking the item selected already tells nothing.
    if (m_bIgnoreSelection) {
        m_bIgnoreSelection = false;
        if (!m_strFolder.empty())
            return;
    }
    TakeTreeItem(reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem);
}

// The folder box (and the name, unless typed) follow the item chosen in the tree.
void CDlgAddFavorite::TakeTreeItem(HTREEITEM item)
{
    CString path;
    if (item && m_tree.GetItemPath(path, item) && IsFolder(path)) {
        m_editFolder.SetWindowText(path);
        FillName(m_tree.GetItemText(item));
    } else {
        // Computer, Network and the like: no folder to keep.
        const wchar_t* unavailable = TranslateString(L"Unavailable");
        m_editFolder.SetWindowText(unavailable);
        FillName(unavailable);
        m_btnOK.EnableWindow(FALSE);
        return;
    }
    UpdateOK();
}

void CDlgAddFavorite::OnFolderChanged()
{
    const std::wstring folder = TypedFolder(Text(m_editFolder));
    const size_t slash = folder.find_last_of(L'\\');
    FillName(slash != std::wstring::npos ? folder.substr(slash + 1).c_str() : folder.c_str());
    UpdateOK();
}

// A name the user typed is theirs: the folder no longer names the favourite until the box is
// emptied again.
void CDlgAddFavorite::FillName(const wchar_t* name)
{
    if (m_bNameTyped)
        return;
    m_bFillingName = true;
    m_editName.SetWindowText(name);
    m_bFillingName = false;
}

void CDlgAddFavorite::OnNameChanged()
{
    if (!m_bFillingName)
        m_bNameTyped = !Text(m_editName).IsEmpty();
    UpdateOK();
}

void CDlgAddFavorite::OnOK()
{
    const int icon = static_cast<int>(m_comboIcon.SendMessage(CB_GETCURSEL));
    m_nIcon = icon >= 0 && icon < m_comboIcon.GetCount() ? icon : 0;
    m_strName = Text(m_editName).GetString();
    m_strFolder = TypedFolder(Text(m_editFolder));
    const bool whole = IsWholePath(m_strFolder);
    if (whole && m_isFavorite && m_isFavorite(m_strFolder)) {
        m_warningBox(TranslateString(L"This folder is a favorite already"));
        return;
    }
    if (whole && !IsFolder(m_strFolder.c_str()))
        GetLocalFileIO().MakeDirTree(m_strFolder.c_str());
    if (whole && IsFolder(m_strFolder.c_str())) {
        EndDialog(IDOK);
        return;
    }
    CString text;
    text.Format(L"%s !\r\n%s", TranslateString(L"Fail to create this folder"), m_strFolder.c_str());
    m_errorBox(text);
}
