/*
 * Rotates either the selected page layer or the image bar's crop picture, and TurnsCrop decides
 * which each time it acts. OnInitDialog records the starting angle and copies the crop picture.
 * Preview applies the dial's angle unless m_updating is set. OnCancel puts back the starting angle
 * or the copy.
 */
#include "DlgPageLayerRotate.h"
#include "PageView.h"

CDlgPageLayerRotate::CDlgPageLayerRotate(CWnd* pParent) : CDlgEditorLayerRotate(pParent) {}

CDlgPageLayerRotate::~CDlgPageLayerRotate() = default;

BOOL CDlgPageLayerRotate::OnInitDialog()
{
    // This is recorded before the base dialog starts, so Cancel can return the layer to it.
    m_startAngle = m_angle;
    if (m_cropPicture && m_cropPicture->IsValid())
        m_saved = *m_cropPicture;
    if (m_pageView && !TurnsCrop())
        m_view = m_pageView;
    return CDlgEditorLayerRotate::OnInitDialog();
}

// A slot picture keeps its slot's angle, however many pictures the page holds: the user turns
// the crop instead.
bool CDlgPageLayerRotate::TurnsCrop() const
{
    if (m_pageView)
        return m_pageView->doc.layers.currentType == LAYER_SLOT_PICTURE;
    return m_cropPicture != nullptr;
}

void CDlgPageLayerRotate::Apply(int angle)
{
    if (!TurnsCrop()) {
        if (m_view)
            m_view->SetSelectedLayerAngle(angle);
        return;
    }
    if (!m_cropPicture || !m_saved.IsValid())
        return;
    CZVImage turned;
    // A failed rotation leaves the crop picture as it was and skips the repaint callback.
    if (!m_saved.Rotate2(static_cast<float>(angle), &turned, CxImage::IM_BILINEAR, CxImage::OM_TRANSPARENT, nullptr,
                         true, false))
        return;
    *m_cropPicture = std::move(turned);
    if (m_onCropChanged)
        m_onCropChanged();
}

void CDlgPageLayerRotate::Preview()
{
    if (!m_updating)
        Apply(m_angle);
}

void CDlgPageLayerRotate::OnCancel()
{
    // The same TurnsCrop test as Apply picks what is restored, so Cancel undoes whichever object
    // the dial changed.
    if (TurnsCrop()) {
        if (m_cropPicture && m_saved.IsValid()) {
            *m_cropPicture = m_saved;
            if (m_onCropChanged)
                m_onCropChanged();
        }
    } else if (m_view) {
        m_view->SetSelectedLayerAngle(m_startAngle);
    }
    CDlgEditorLayerRotate::OnCancel();
}
