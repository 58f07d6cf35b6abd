#pragma once
// CZVShotsCtrl: the crop control of the page maker's and the combiner's image bar. It shows the
// current picture fitted into its client area with the picture's crop frame over it; the user
// moves the frame, or drags one of its edges to resize it with the frame's aspect. Letting go
// writes the frame into the picture shown, in the page model in front, and queues that picture.
// The owner sets the picture, the frame and the aspect, all in control coordinates.
#include <memory>
#include "AppFrame.h"
#include "RotateTracker.h"
#include "ShotsGeometry.h"
#include "ZVImage.h"

class CKQImageFile;

class CZVShotsCtrl : public CWnd {
    DECLARE_DYNAMIC(CZVShotsCtrl)
public:
    CZVShotsCtrl();
    ~CZVShotsCtrl() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // The picture shown (an invalid one shows the placeholder); the layout follows. It stands
    // for no picture of the model until SetSource names one.
    void SetPicture(const CZVImage& picture);
    // The model's picture the control shows: its frame goes to that picture, wherever it is now.
    void SetSource(std::weak_ptr<const CKQImageFile> source) { m_source = std::move(source); }
    // Whether the control shows that very picture of the model.
    bool ShowsSource(const CKQImageFile* image) const { return image && !m_source.expired() && m_source.lock().get() == image; }
    CZVImage& GetPicture() { return m_image; }
    void SetFrame(const CRotateTracker& frame);
    const CRotateTracker& GetFrame() const { return m_frame; }
    void SetAspect(float aspect) { m_fAspect = aspect; }
    float GetAspect() const { return m_fAspect; }
    // Fits the picture into the client area.
    void CalcLayout();
    const ShotsLayout& GetLayout() const { return m_layout; }
    int HitTest(int x, int y) const { return ShotsHitTest(m_frame, x, y); }
    // Writes the frame into the picture shown (the model's current picture when the control
    // names none) of the page or combine model in front and queues it; nothing without a
    // picture or a page mode in front, or when the picture shown has left the model.
    void ApplyFrame();
    int GetCursorIndex() const { return m_nCursor; }
    const CZVImage& GetScaledPlaceholder() const { return m_imgScaled; }
    const CZVImage& GetPlaceholder() const { return m_imgPlaceholder; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc, const CRect& client);

    int m_nCursor = SHOTS_CURSOR_NONE;
    CPoint m_ptPress{0, 0};
    int m_nPressedHit = SHOTS_HIT_NONE;
    HCURSOR m_hCursors[5] = {};
    bool m_bDragging = false;
    bool m_bMoved = false;       // the frame differs from the one at the press
    CRotateTracker m_frameAtPress;
    CZVImage m_image;
    std::weak_ptr<const CKQImageFile> m_source;
    CZVImage m_imgScaled;        // the placeholder at the client's fitted size
    CZVImage m_imgPlaceholder;
    CRotateTracker m_frame;
    float m_fAspect = 1.0f;
    ShotsLayout m_layout;
};
