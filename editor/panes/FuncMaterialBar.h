#pragma once
// CFuncMaterialBar: the editor's "Material" pane, a docking bar around the material browser.
#include "FuncFrameBar.h"
#include "MaterialView.h"

class CFuncMaterialBar : public CKQDockingControlBar {
public:
    CMaterialView view;

    virtual void AdjustLayout();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
