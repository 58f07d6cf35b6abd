/*
 * Finds the page-mode host behind a frame (a page maker or combiner tool host, nothing else) and
 * shows a short notice at the mouse pointer.
 */
#include "PageModeHost.h"
#include "KQPPopupWindow.h"
#include "LumivoToolsApp.h"
#include "ToolHost.h"

IPageModeHost* FindPageModeHost(CWnd* frame)
{
    CToolHost host;
    if (!FindToolHost(host, frame))
        return nullptr;
    if (host.kind != ToolHostKind::PageMaker && host.kind != ToolHostKind::Combiner)
        return nullptr;
    return dynamic_cast<IPageModeHost*>(host.frame);
}

void NotifyAtCursor(const wchar_t* text)
{
    if (auto* app = dynamic_cast<CLumivoToolsApp*>(AfxGetApp())) {
        app->ShowNotifyAtCursor(text);
        return;
    }
    // Outside that app, the notice pops up at the pointer's screen position.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    PopupNotifyWnd(text, 2, nullptr, &cursor);
}
