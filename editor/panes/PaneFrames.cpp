#include "PaneFrames.h"
#include "ChildFrame.h"
#include "PicEditView.h"

IOnePictureFrame* OnePictureFrameOf(CWnd* pane)
{
    // Up through the parents, and from a floating bar's mini frame to the frame that owns it:
    // the pane belongs to that frame wherever the user put it.
    const HWND start = pane ? pane->m_hWnd : nullptr;
    bool inFrame = false;
    for (HWND wnd = start; wnd; wnd = (::GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(wnd) : ::GetWindow(wnd, GW_OWNER)) {
        if (wnd != start) {
            inFrame = true;
            if (auto* frame = dynamic_cast<IOnePictureFrame*>(CWnd::FromHandlePermanent(wnd)))
                return frame;
        }
    }
    return inFrame ? nullptr : dynamic_cast<IOnePictureFrame*>(AfxGetMainWnd());
}

CPicEditView* MainWindowEditView()
{
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    if (!frame || !frame->m_hWnd)
        return nullptr;
    CFrameWnd* active = frame->GetActiveFrame();
    if (!active || active == frame)
        return nullptr;
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, active->GetActiveFrame());
    if (!child || !::IsWindow(child->view.m_hWnd))
        return nullptr;
    return &child->view;
}
