#include "PageModeHost.h"
#include "KQPPopupWindow.h"
#include "ModeApp.h"
#include "ToolHost.h"

namespace {

IPageModeHost* PageModeHostOf(CWnd* frame)
{
    CToolHost host;
    if (!FindToolHost(host, frame))
        return nullptr;
    if (host.kind != ToolHostKind::PageMaker && host.kind != ToolHostKind::Combiner)
        return nullptr;
    return dynamic_cast<IPageModeHost*>(host.frame);
}

} // namespace

IPageModeHost* FindPageModeHost(CWnd* window)
{
    // A bar or a control finds the frame it lives in, docked or floating: while another mode has
    // a picture of the page, that mode's frame may be the main window.
    for (CWnd* frame = window; frame && frame->m_hWnd; frame = frame->GetParentFrame())
        if (IPageModeHost* host = PageModeHostOf(frame))
            return host;
    return PageModeHostOf(nullptr);
}

void NotifyAtCursor(const wchar_t* text)
{
    if (IModeApp* app = GetModeApp()) {
        app->ShowNotifyAtCursor(text);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    PopupNotifyWnd(text, 2, nullptr, &cursor);
}
