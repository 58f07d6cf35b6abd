// What the picture list and the viewer ask of the application (IShowsApp): the main frame that
// hosts the list, the viewer opened over it and told of the list's changes, and the dialogs.
#include "LumivoShowsApp.h"
#include "DlgLumivoTools.h"
#include "MainFrame.h"
#include "PicFullScreenFrame.h"
#include "PicFullWnd.h"
#include "SheetOption.h"
#include "ZVUILibApp.h"

namespace {

// The main frame whose view the list is, or null.
CMainFrame* FrameOfList(CWnd* list)
{
    return list ? dynamic_cast<CMainFrame*>(list->GetParent()) : nullptr;
}

// The open viewer's picture window, or null.
CPicFullWnd* OpenViewerWnd()
{
    return g_pPicFullWnd && g_pPicFullWnd->GetSafeHwnd() ? g_pPicFullWnd : nullptr;
}

} // namespace

void CLumivoShowsApp::UpdateFolderInfo(CWnd* list)
{
    CMainFrame* frame = FrameOfList(list);
    if (frame && frame->m_bCreated)
        frame->UpdateFolderInfo();
}

void CLumivoShowsApp::ToggleFullScreen(CWnd* list)
{
    if (CMainFrame* frame = FrameOfList(list))
        frame->ToggleFullScreen();
}

void CLumivoShowsApp::FoldToolBar(CWnd* list)
{
    CMainFrame* frame = FrameOfList(list);
    if (frame && frame->m_wndToolBar.GetSafeHwnd() && frame->m_wndToolBar.m_bExpanded && frame->m_wndToolBar.m_bHoverExpanded)
        frame->m_wndToolBar.Collapse();
}

void CLumivoShowsApp::ShowBatchProgress(CWnd* list, int percent)
{
    if (CWnd* frame = list ? list->GetParent() : nullptr)
        frame->SendMessage(WM_SHOWS_BATCH_PROGRESS, static_cast<WPARAM>(percent));
}

void CLumivoShowsApp::ShowBatchText(CWnd* list, const wchar_t* text, bool atPicture)
{
    if (CWnd* frame = list ? list->GetParent() : nullptr)
        frame->SendMessage(atPicture ? WM_SHOWS_BATCH_FILE : WM_SHOWS_NOTE, 0, reinterpret_cast<LPARAM>(text));
}

void CLumivoShowsApp::OpenViewer(CWnd* list, int index)
{
    CMainFrame* frame = FrameOfList(list);
    if (frame && index >= 0)
        CPicFullScreenFrame::OpenOnItem(frame, &frame->m_wndList, index, frame->IsFullScreen() != FALSE);
}

void CLumivoShowsApp::ShowInstallDialog()
{
    ShowInstallToolsDialog();
}

void CLumivoShowsApp::ViewerTakesListPosition(bool forgetStartupFile)
{
    if (CPicFullWnd* viewer = OpenViewerWnd()) {
        viewer->AdoptListPosition();
        if (forgetStartupFile)
            viewer->ForgetStartupFile();
    }
}

HWND CLumivoShowsApp::ShownViewerWindow()
{
    CPicFullScreenFrame* viewer = g_pPicFullScreenFrame;
    return viewer && viewer->GetSafeHwnd() && viewer->IsWindowVisible() ? viewer->GetSafeHwnd() : nullptr;
}

void CLumivoShowsApp::ViewerIconLoaded(int index)
{
    CPicFullWnd* viewer = OpenViewerWnd();
    if (viewer && viewer->ShowsInStrip(index))
        viewer->PostMessage(KQLV_MSG_UPDATE_VIEW);
}

void CLumivoShowsApp::ShowOptions(CWnd* parent)
{
    CSheetOption sheet(TranslateString(L"Option"), parent);
    sheet.DoModal();
}
