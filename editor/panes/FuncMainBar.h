#pragma once
// CFuncMainBar: the editor's "Main" pane, the list of the basic effect presets.
#include "KQDockingControlBar.h"
#include "KQEffectListView.h"

class CFuncMainBar : public CKQDockingControlBar {
public:
    CKQEffectListView list;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
