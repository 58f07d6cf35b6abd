#pragma once
// CSrcImageListBar: the docking pane of the source-picture list, which fills its client area.
#include "KQDockingControlBar.h"
#include "KQSrcListView.h"

class CSrcImageListBar : public CKQDockingControlBar {
public:
    CSrcImageListBar();
    ~CSrcImageListBar() override;

    CKQSrcListView m_wndList;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
