#pragma once
// CKQMaterialListView: the list of material pictures (stickers, ornaments) of one folder. Every
// item carries a 32 x 32 add button; the button or a double-click adds the item's picture to the
// picture in front as a new layer. A single click only selects.
//
// The mode frames that hold this list decide what "adding" means for their picture: the editor
// adds a layer to the active picture's document, the page maker a free layer to its page, the
// cosmetics frame an ornament over its portrait. AddMaterial(index) is the one entry point; the
// main window takes the picture as the page maker (IPageModeHost) or as an IMaterialFrame.
#include "KQResListView.h"
#include "ZVImage.h"

class IPageModeHost;

// The picture of a material item until its preview arrives.
const UINT IDB_MATERIAL_PLACEHOLDER = 454;
// The side of the add button on each item, before the screen's scale.
const int MATERIAL_ADD_BUTTON_SIZE = 32;

class CKQMaterialListView : public CKQResListView {
    DECLARE_DYNAMIC(CKQMaterialListView)
public:
    CKQMaterialListView();
    ~CKQMaterialListView() override;

    // Adds the item's picture to the main window's picture: true when a layer was added. A
    // material that cannot be read, or a frame with no picture to put it on, is told to the user
    // in a translated note.
    bool AddMaterial(int index);

    bool OnItemDBClicked(int index) override;
    bool ItemAddBTClicked(int index) override;
    bool OnItemSingleSelected(int index) override;
    bool OnFileSearched(const wchar_t* path, unsigned int& state) override;
    void RecalclayoutTagSize() override;
    using CKQResListView::RecalclayoutTagSize;

    const CZVImage& Placeholder() const { return m_imagePlaceholder; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    // The page maker's branch: a free layer on the page.
    bool AddMaterialToPage(IPageModeHost& host, int index);
    // "Please add a picture file to be processed", at the pointer.
    void TellNoPicture();
    // The material's file once it is on this machine; empty while it is fetched (started here).
    String CachedMaterialFile(int index);

    CZVImage m_imagePlaceholder;
};
