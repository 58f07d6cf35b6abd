#pragma once
// CPageMainBar: the "Image" pane of the page maker: the crop control showing the current picture
// of the page with its crop frame. The frames follow the control as the pane is resized.
#include "KQDockingControlBar.h"
#include "ZVShotsCtrl.h"

class CPageMainBar : public CKQDockingControlBar {
public:
    CPageMainBar();
    ~CPageMainBar() override;

    // The current picture and its crop frame into the control; false without a page frame.
    bool LoadCurrentPicture();
    // Makes index the current picture, shows it and lets the source list follow.
    void ShowPicture(int index);
    // The control shows no picture and a reset frame.
    void ClearPicture();

    CZVShotsCtrl m_wndShots;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// The crop control's width-to-height ratio for a frame: edge 0-1 over edge 1-2, each length
// truncated; 0 (keep the ratio) when edge 1-2 has no length.
float FrameAspect(const CRotateTracker& frame);
