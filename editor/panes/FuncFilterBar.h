#pragma once
// CFuncFilterBar: the editor's "Filter" pane, the list of the filter presets.
#include "KQDockingControlBar.h"
#include "KQEffectListView.h"

class CFuncFilterBar : public CKQDockingControlBar {
public:
    CKQEffectListView list;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
