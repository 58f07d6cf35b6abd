#pragma once
// CKQCosmetListView: the thumbnails of the cosmetic methods, one picture file per method in
// Data\Cosmet\Cosmet. The file's name decides the method; the shown text is the method's name in
// the user's language; the methods come in the order of their table. One method is chosen at a time: a click picks it, a second click on it
// releases it.
#include <functional>
#include "CosmetRules.h"
#include "KQPicListView.h"

class CKQCosmetListView : public CKQPicListView {
    DECLARE_DYNAMIC(CKQCosmetListView)
public:
    CKQCosmetListView();

    // The method of the item, by its file name; None for another file.
    CosmetMethod MethodOf(int index);
    // The item of a method; -1 when the folder has no picture for it.
    int IndexOf(CosmetMethod method);
    // Each method item shows its name in the user's language again.
    void UpdateTexts();

    // Told when a method was picked and when the picked one was released. A pick the frame could
    // not take (false: no picture to put it on) is let go at once, so that the next click on the
    // method picks it again.
    std::function<bool(CosmetMethod)> onPicked;
    std::function<void(CosmetMethod)> onReleased;

    void OnEndFolderSearch() override;
    bool OnItemSingleSelected(int index) override;
    void OnItemSelStateChanged(int index, bool selected) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The methods in the order of their table, whatever order the folder gave.
    void OrderByMethod();
    // The method items' texts, translated; on the scan thread too.
    void TranslateItems();

    bool m_pickRefused = false;   // the pick under way was not taken
    bool m_lettingGo = false;     // a refused pick is being let go: nothing to release
};
