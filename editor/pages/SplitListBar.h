#pragma once
// CSplitListBar: the splitter's "File list" pane. The pictures an export processes, an ID and a
// path a row, with "Add" and "Delete" on its tool bar; a click on a row shows that picture.
#include <string>
#include <vector>
#include "KQDockingControlBar.h"

const UINT ID_SPLIT_LIST_ADD = 33215;
const UINT ID_SPLIT_LIST_DELETE = 33216;
const UINT IDC_SPLIT_LIST = 1;

// The multi-select open dialog of the splitter under the title: the program's picture filter,
// the last folder (which follows the choice), and room for a selection of any length. False
// when cancelled.
bool ChoosePictureFiles(CWnd* owner, const wchar_t* title, std::vector<std::wstring>& paths);

// What the list asks of the split frame.
class ISplitListHost {
public:
    virtual ~ISplitListHost() = default;
    virtual void ShowListedPicture(const wchar_t* path) = 0;
};

// The list's tool bar: its commands go to the list pane, not through the frame; "Delete" is
// enabled while the list has rows.
class CSplitToolBar : public CBCGPToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL OnSendCommand(const CBCGPToolbarButton* pButton) override;
};

class CSplitListBar : public CKQDockingControlBar {
public:
    CSplitListBar();
    ~CSplitListBar() override;

    void SetHost(ISplitListHost* host) { m_host = host; }
    // A row with the next ID.
    void AddFile(const wchar_t* path);
    // The selected rows removed, the IDs numbered again from 1.
    void DeleteSelected();
    std::vector<std::wstring> Files() const;
    // The tool bar on top at its height, the list below; "File Name" takes the width left.
    void AdjustLayout();
    // The pictures to add; the open dialog, replaced in tests. False when cancelled.
    virtual bool ChoosePictures(std::vector<std::wstring>& paths);
    void UpdateTexts();

    CSplitToolBar m_wndToolBar;
    CFont m_font;
    CBCGPListCtrl m_wndList;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Renumber();
    void ShowRow(int row);
    ISplitListHost* m_host = nullptr;
};
