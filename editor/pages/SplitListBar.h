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

// A row of the file list as it is known while rows come and go: the ID column is numbered again
// after a delete, and the same file may stand in several rows. 0 is no row.
using SplitRowKey = UINT;

// What the list asks of the split frame.
class ISplitListHost {
public:
    virtual ~ISplitListHost() = default;
    // The row's picture onto the screen (or kept off it, when the user keeps the one shown or
    // the file does not read).
    virtual void ShowListedPicture(SplitRowKey row) = 0;
    // The row whose picture is on screen; 0 when it is not one of the list's.
    virtual SplitRowKey ShownRow() const = 0;
    // Files the user chose to add: listed; shown as Open shows the files it lists when no
    // picture is on screen yet.
    virtual void AddChosenFiles(const std::vector<std::wstring>& paths) = 0;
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
    // A row with the next ID; its key.
    SplitRowKey AddFile(const wchar_t* path);
    // Where the row stands now, -1 when it is gone; the key of the row that stands there.
    int RowOf(SplitRowKey key) const;
    SplitRowKey KeyOf(int row) const;
    // The file of the row, empty when it is gone.
    std::wstring PathOf(SplitRowKey key) const;
    // The highlight on the row of the picture on screen alone (none when the picture is not
    // listed), scrolled into view.
    void FollowShown();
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
    afx_msg LRESULT OnShowFocusedRow(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Renumber();
    void ShowRow(int row);
    SplitRowKey m_nextKey = 1;
    ISplitListHost* m_host = nullptr;
};
