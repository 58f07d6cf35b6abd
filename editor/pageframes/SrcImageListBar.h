#pragma once
// CSrcImageListBar: the docking pane of the source-picture list, which fills its client area. It
// is made as high as one whole row of pictures above the list's tool strip, so that no cut-off
// part of a second row shows under the first.
#include "KQDockingControlBar.h"
#include "KQSrcListView.h"

class CSrcImageListBar : public CKQDockingControlBar {
public:
    CSrcImageListBar();
    ~CSrcImageListBar() override;

    CKQSrcListView m_wndList;

    // The docked height that shows one whole row of the list's pictures, its caption and tool strip.
    int OneRowHeight() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
