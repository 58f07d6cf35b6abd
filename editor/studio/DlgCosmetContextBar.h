#pragma once
// CDlgCosmetContextBar: the thin bar the cosmetics frame docks above its picture; it holds the
// brush options (CDlgEditorBrush). The method list shows it for the colour methods and the red
// eye, and hides it for the others.
#include <memory>
#include "DlgEditorBrush.h"
#include "ZVDialogBar.h"

class CDlgCosmetContextBar : public CZVDialogBar {
    DECLARE_DYNAMIC(CDlgCosmetContextBar)
public:
    CDlgCosmetContextBar();
    ~CDlgCosmetContextBar() override;

    // The brush dialog, made when the bar is; null before.
    std::unique_ptr<CDlgEditorBrush> brush;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
