#pragma once
// CBarScroll: a dialog bar's controls scrolled up and down where the bar is shorter than they
// reach (a larger display scale, a short frame): a scroll bar in a strip at the bar's right, the
// mouse wheel, and the bar's layout anchors kept. The bar hands it its size changes and its
// scroll and wheel messages.
#include "DialogBar.h"
#include "SkinControls.h"

class CBarScroll {
public:
    explicit CBarScroll(CBCGPDialogBar& bar) : m_bar(bar) {}

    // Lays the controls out again after the bar's size or its shown controls changed: the scroll
    // bar shown or hidden, the offset held to what the controls reach.
    void Arrange();
    // The bar's WM_VSCROLL from the scroll bar and its WM_MOUSEWHEEL: true when taken.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ScrollTo(int offset);
    // The scroll bar while it is shown, else null.
    CScrollBar* GetScroll();
    // How far the controls are scrolled up.
    int GetOffset() const { return m_offset; }

private:
    void Arrange(int wanted);
    CBCGPDialogBar& m_bar;
    CBCGPScrollBar m_scroll;
    int m_offset = 0;
    bool m_arranging = false;
};
