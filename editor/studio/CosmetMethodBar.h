#pragma once
// CCosmetMethodBar: the cosmetics frame's side bar with two pages: "Cosmetology", the method
// thumbnails, and "Ornaments", the makeup materials that go onto the picture as layers.
#include "KQCosmetListView.h"
#include "KQMaterialListView.h"
#include "ModeMethodBar.h"
#include "SkinUI.h"

class CCosmetMethodBar : public CModeMethodBar {
    DECLARE_DYNCREATE(CCosmetMethodBar)
public:
    CKQCosmetListView methods;
    CKQMaterialListView ornaments;

    // The pages' labels and the method names in the user's language again.
    void UpdateTexts();
    // Both lists stop their folder walks and thumbnail workers.
    void StopLists();


private:
    int OnCreateBar() override;
};
