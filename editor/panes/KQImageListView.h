#pragma once
// CKQImageListView: a thumbnail list whose items live in the list itself (a name and a picture
// each) rather than in a folder. Items are read and changed under the list's lock.
#include <memory>
#include <vector>
#include "KQPicListView.h"

// The background of the side panels' picture lists: the face colour half-way towards mid grey.
COLORREF SideListBackground();

class CKQImageListView : public CKQPicListView {
public:
    CKQImageListView();
    ~CKQImageListView() override;

    bool GetItem(int index, KQ_PIC_LIST_ITEM* item) override;
    String GetItemText(int index) override;
    int GetItemCount() override;
    // Notifies OnItemSelStateChanged only when the selected bit changed.
    bool SetItemState(int index, unsigned int set, unsigned int clear) override;
    unsigned int GetItemState(int index) override;
    void RemoveAllItem() override;

    // Appends an item, taking the picture (null: the loading picture shows); under the lock.
    void AppendItem(const wchar_t* name, std::unique_ptr<CKQImageFile> picture);

    int m_nThumbWidth = 140, m_nThumbHeight = 90;
    // The picture the items show when there is nothing else: the application's sample picture.
    CZVImage m_defaultImage;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        String name;
        std::unique_ptr<CKQImageFile> image;
        uint32_t state = 0;
    };
    std::vector<Item> m_items;
};
