#pragma once
// CKQSrcListView: the pictures a page (or a combination) is made from, one thumbnail each, in the
// order of the page model of the frame in front. It stores no pictures: it shows the model as it
// was at the last refresh (0x700), and every click, delete, drag and double-click reads the model
// at that moment. Its tool bar adds pictures, clears them all and opens the
// shadow, outline, crop-frame and random-placement commands.
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "KQPicListView.h"

class IPageModeHost;

// Tool bar commands.
enum : unsigned {
    SRCLV_CMD_ADD = 7006,
    SRCLV_CMD_CLEAR_ALL = 7007,
    SRCLV_CMD_SHADOW = 7009,
    SRCLV_CMD_OUTLINE = 7010,
    SRCLV_CMD_CLEAR_FRAME = 7011,
    SRCLV_CMD_RANDOM = 7012,
};

class CKQSrcListView : public CKQPicListView {
    DECLARE_DYNAMIC(CKQSrcListView)
public:
    CKQSrcListView();
    ~CKQSrcListView() override;

    bool GetItem(int index, KQ_PIC_LIST_ITEM* item) override;
    int GetItemCount() override;
    bool SetItemState(int index, unsigned int set, unsigned int clear) override;
    unsigned int GetItemState(int index) override;
    bool OnItemClicked(int index) override;
    bool ItemCloseBTClicked(int index) override;
    bool ItemExchange(int a, int b) override;
    bool OnToolBarItemClicked(unsigned int id) override;
    // The item's text is its picture's path; a cell has room for the file name only.
    void DrawItemText(const CRect& picture, const CRect& text, KQ_PIC_LIST_VISIBLE* cell) override;
    // The tool bar's texts in the language chosen now.
    void UpdateTexts();
    // Takes the model's pictures as the list shows them (on every refresh).
    void ReadModel();
    // While held, refreshes wait: a frame opened for pictures shows its first pass before the list
    // makes its thumbnails on the same thread. Releasing makes the refresh that waited.
    void HoldRefresh(bool hold);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Shown {
        std::shared_ptr<const CKQImageFile> image; // held so that the list may draw it
        std::wstring path;
    };
    void ClearAll(IPageModeHost& host);
    void RunRandomPlacement(IPageModeHost& host);

    // The model as last read; its own lock, taken alone (the model's locks come before the list's).
    std::mutex m_shownLock;
    std::vector<Shown> m_shown;
    int m_nShownCurrent = -1;
    bool m_refreshHeld = false, m_refreshDue = false;
};
