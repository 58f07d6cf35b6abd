#pragma once
// CDlgAddFavorite: a favourite folder's name, folder and icon. The folder comes from the tree or
// is typed; a folder that does not exist is made on OK. Closing the dialog cancels.
#include <functional>
#include <string>
#include "FavoriteDialogFn.h"
#include "KQDialog.h"
#include "ZVShellTree.h"

// The shell tree, with the favourites' icons reachable for the icon choice.
class CFavoriteIconTree : public CZVShellTree {
public:
    using CZVShellTree::CZVShellTree;
    int FirstFavoriteIcon() const { return m_nFirstOwnIcon; }
    int FavoriteIconCount() { return m_ownIcons.GetCount(); }
};

class CDlgAddFavorite : public CKQDialog {
public:
    // favoriteRoot: the favourites' registry root that the dialog's tree lists.
    explicit CDlgAddFavorite(CWnd* pParent = nullptr, const wchar_t* favoriteRoot = kZVFavoriteRegRoot);

    std::wstring m_strFolder, m_strName;
    int m_nIcon = 0;
    // The error box of a folder that cannot be made; tests put their own in place.
    std::function<void(const wchar_t* text)> m_errorBox;
    // Whether a folder is a favourite already (for an edit, another favourite's): OK then keeps
    // the dialog, and what the user typed, with the note below. None: every folder is taken.
    IsFavoriteFn m_isFavorite;
    std::function<void(const wchar_t* text)> m_warningBox;

    CFavoriteIconTree m_tree;
    CEdit m_editName, m_editFolder;
    CBCGPButton m_btnOK;
    CComboBoxEx m_comboIcon;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFolderChanged();
    afx_msg void OnNameChanged();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateOK();
    void TakeTreeItem(HTREEITEM item);
    // The name box follows the folder chosen or typed while the user has typed no name of their own.
    void FillName(const wchar_t* name);
    bool m_bIgnoreSelection = true; // the tree selecting its start item keeps the caller's folder
    bool m_bNameTyped = false;
    bool m_bFillingName = false;
};
