#pragma once
// CSplitPreviewBar: the splitter's "Image" pane, the preview of what an export would write.
#include "KQDockingControlBar.h"
#include "ZVPreviewWnd.h"

class CSplitPreviewBar : public CKQDockingControlBar {
public:
    // A copy of the picture shown, repainted.
    void SetPicture(const CZVImage& picture);
    void Reset();

    CZVPreviewWnd m_wndPreview;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
