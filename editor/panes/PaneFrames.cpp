#include "PaneFrames.h"
#include "ChildFrame.h"
#include "PicEditView.h"

IOnePictureFrame* OnePictureFrameOf(CWnd* pane)
{
    CWnd* top = pane && pane->m_hWnd ? pane->GetTopLevelParent() : nullptr;
    if (top && top != pane)
        return dynamic_cast<IOnePictureFrame*>(top);
    return dynamic_cast<IOnePictureFrame*>(AfxGetMainWnd());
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
