#pragma once
// CDlgPageLayerRotate: the rotate dialog of the page maker, the combiner and the cosmetics view.
// A free picture (or any layer that is no slot picture) turns on the page; with a slot picture
// current, and in the combiner, the image bar's crop picture turns instead.
// The crop picture is always turned from the copy taken when the dialog opened, so moving the
// dial back and forth loses nothing. Cancel puts the starting angle or that copy back.
#include <functional>
#include "DlgEditorLayerRotate.h"
#include "ZVImage.h"

class CPageView;

class CDlgPageLayerRotate : public CDlgEditorLayerRotate {
public:
    explicit CDlgPageLayerRotate(CWnd* pParent = nullptr);
    ~CDlgPageLayerRotate() override;

    // The page maker's view; null in the combiner and the cosmetics view (those set m_view).
    CPageView* m_pageView = nullptr;
    // The image bar's crop picture and how its control repaints; null when there is none.
    CZVImage* m_cropPicture = nullptr;
    std::function<void()> m_onCropChanged;

    int m_startAngle = 0;
    CZVImage m_saved;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void Preview() override;

private:
    bool TurnsCrop() const;
    void Apply(int angle);
};
