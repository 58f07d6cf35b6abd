#pragma once
// CDockBarSource: the combiner's "Source Pictures" pane: a folder tree above, the pictures of the
// chosen folder below, split one third to two thirds. Pictures go into the combination by the
// list's "Add" (every selected picture), by an item's add button (one picture, into the current
// or the first empty cell) or by dragging them out of the list (into the view, or as copies to
// other programs).
#include <functional>
#include <string>
#include <vector>
#include "KQDockingControlBar.h"
#include "KQPicListView.h"
#include "RecycleBin.h"
#include "ZVShellTree.h"

class CSrcPicListView;

// What the source pane does to the combination; the combine frame gives it.
class ISourcePaneHost {
public:
    virtual ~ISourcePaneHost() = default;
    // The selected files appended, in list order (the empty cells dropped first when any file
    // joins). The number that joined.
    virtual int AddSourceFiles(const std::vector<std::wstring>& paths) = 0;
    // One file into the current cell when it is empty, else into the first empty cell, else
    // appended. False when it did not decode.
    virtual bool AddSourceFile(const std::wstring& path) = 0;
};

class CCombineShellTree : public CZVShellTree {
public:
    CSrcPicListView* m_pList = nullptr;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CSrcPicListView : public CKQPicListView {
public:
    CSrcPicListView();
    ~CSrcPicListView() override;

    void SetHost(ISourcePaneHost* host) { m_host = host; }
    // Every file item shows its add button.
    bool GetItem(int index, KQ_PIC_LIST_ITEM* item) override;
    unsigned int GetItemState(int index) override;
    bool ItemAddBTClicked(int index) override;
    bool BeginDrag() override;
    bool OnToolBarItemClicked(unsigned int id) override;
    void UpdateTexts();
    // The paths of the last drag, in path order.
    const KQPathSet& DragSet() const { return m_dragSet; }
    // Replaced in tests: the drag of the set (the modal OLE drag by default).
    std::function<void(const KQPathSet&)> dragFiles;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    ISourcePaneHost* m_host = nullptr;
    KQPathSet m_dragSet;
};

class CDockBarSource : public CKQDockingControlBar {
public:
    CDockBarSource();
    ~CDockBarSource() override;

    void SetHost(ISourcePaneHost* host) { m_wndList.SetHost(host); }
    // The splitter fills the pane; a new height gives the tree one third of it.
    void AdjustLayout();
    // The tree reads the disk's folders and opens on the first, once (a few hundred
    // milliseconds).
    void FillTree();

    CBCGPSplitterWnd m_wndSplitter;
    CCombineShellTree m_wndTree;
    CSrcPicListView m_wndList;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    int m_splitterHeight = -1;
    bool m_treeFilled = false;
};
