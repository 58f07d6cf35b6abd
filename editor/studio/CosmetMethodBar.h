#pragma once
// CCosmetMethodBar: the cosmetics frame's side bar with two pages: "Cosmetology", the method
// thumbnails, and "Ornaments", the makeup materials that go onto the picture as layers.
#include "KQCosmetListView.h"
#include "KQResListView.h"
#include "SkinUI.h"

class CCosmetMethodBar : public CBCGPOutlookBar {
    DECLARE_DYNCREATE(CCosmetMethodBar)
public:
    CKQCosmetListView methods;
    CKQResListView ornaments;

    // The pages' labels and the method names in the user's language again.
    void UpdateTexts();
    // Both lists stop their folder walks and thumbnail workers.
    void StopLists();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int OnCreateBar();
};
