#pragma once
// CMaterialView: the material browser shared by the editor's "Material" pane and the effect
// studio's method bar: a category box over the material list of that category's folder.
#include "KQMaterialListView.h"
#include "SkinUI.h"

class CMaterialView : public CWnd {
public:
    CBCGPComboBox combo;        // the categories, id 1
    int32_t comboHeight = 0;    // the box's window height, measured at creation and every layout
    CKQMaterialListView list;   // id 2

    // The combo's font: the visual manager's regular font, as the other boxes of the panes (it
    // follows the screen's scale).
    void SetComboFont();
    // The box across the top and the list below it; nothing while the view has no window or the
    // program's main window is minimised (the client area is empty then).
    void Layout();
    // The categories in the language in effect, the chosen one kept.
    void UpdateTexts();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnCategoryChange();
    DECLARE_MESSAGE_MAP()
};
