/*
 * Routes a captured picture to the editor or the splitter, unless a receiver installed with
 * SetCaptureReceiver takes it first. The receiver is a single function-local static shared by both
 * entry points. Without a receiver, the editor gets a new picture window and the splitter request
 * returns false.
 */
#include "CaptureHandOver.h"
#include <utility>
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "PicEditView.h"
#include "ScreenCaptureFrame.h"

namespace {

CaptureReceiver& Receiver()
{
    static CaptureReceiver receiver;
    return receiver;
}

bool OpenInEditor(const CZVImage& picture)
{
    CLumivoToolsApp* app = GetLumivoToolsApp();
    if (!app)
        return false;
    app->ShowEditorFrame();
    CMainFrame* editor = app->m_pEditorFrame;
    if (!editor || !editor->m_hWnd)
        return false;
    CPicEditView* view = editor->CreatePictureWindow();
    if (!view)
        return false;
    if (!view->OpenImage(picture)) {
        // A window whose image did not open is discarded, so no empty picture window is left
        // behind.
        editor->DiscardPictureWindow(*view);
        return false;
    }
    editor->ShowPictureWindow(*view);
    return true;
}

} // namespace

CaptureReceiver SetCaptureReceiver(CaptureReceiver receiver)
{
    // The old receiver is moved out and returned, so a caller can put it back later.
    return std::exchange(Receiver(), std::move(receiver));
}

bool HandCaptureOver(CaptureHandOverTarget target, const CZVImage& picture)
{
    // Only the splitter target gets the capture opener code; the editor target gets 0.
    const int code = target == CaptureHandOverTarget::Split ? kSplitOpenedByCapture : 0;
    if (Receiver())
        return Receiver()(target, code, picture);
    if (target == CaptureHandOverTarget::Editor)
        return OpenInEditor(picture);
    // The splitter is not part of this program yet: its opener says so.
    if (CLumivoToolsApp* app = GetLumivoToolsApp())
        app->ShowSplitFrame();
    return false;
}
