/*
 * Handles the "/frame" switch, which opens an editor frame on a picture, shows the frame dialog
 * modally for a given frame file, and can save the result. RunFrameSwitch fills the dialog's path,
 * mask and type from the ".xml" beside the frame file, stores the "/zoom" and "/ok" choices in
 * g_acts, and starts a thread timer before DoModal. ActOnFrameDialog runs inside the modal loop,
 * acts once the dialog is active, then stops the timer. With "/ok", a dialog closed by OK saves
 * the current layer's displayed image.
 */
#include "FrameSwitches.h"
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include "DlgFrameMain.h"
#include "FrameFileList.h"
#include "FrameDialogIds.h"
#include "LayerInfo.h"
#include "DemoFrame.h"
#include "PicEditView.h"
#include "ToolHost.h"

namespace {

// The editor's part: a frame whose client is one edit view.
const wchar_t* ValueOf(int argc, wchar_t** argv, const wchar_t* name, int offset = 1)
{
    // The loop bound keeps argv[i + offset] inside argv; for "/frame a.png b.png", offset 1 gives
    // a.png and offset 2 gives b.png.
    for (int i = 1; i + offset < argc; ++i)
        if (_wcsicmp(argv[i], name) == 0)
            return argv[i + offset];
    return nullptr;
}

// The types of the frame's description (the ".xml" beside its picture), as the frame lists read
// them; 0 without a description.
int DescribedTypes(const std::wstring& framePath)
{
    const size_t slash = framePath.find_last_of(L"\\/");
    const size_t dot = framePath.find_last_of(L'.');
    // A dot counts only after the last slash, so "dir.v\frame" becomes "dir.v\frame.xml" while
    // "frame.png" becomes "frame.xml".
    const std::wstring xml = (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                  ? framePath.substr(0, dot)
                                  : framePath) + L".xml";
    CFrameFileList list;
    list.Load(xml.c_str());
    return list.FirstType();
}

// What is done to the dialog once it is up.
struct DemoActs {
    const wchar_t* zoom = nullptr;
    bool ok = false;
};
DemoActs g_acts;
UINT_PTR g_actTimer = 0;

void CALLBACK ActOnFrameDialog(HWND, UINT, UINT_PTR, DWORD)
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    // Until the active window is a CDlgFrameMain, this returns without killing the timer, so the
    // next tick tries again.
    CDlgFrameMain* dialog = active ? DYNAMIC_DOWNCAST(CDlgFrameMain, CWnd::FromHandlePermanent(active->m_hWnd)) : nullptr;
    if (!dialog)
        return;
    ::KillTimer(nullptr, g_actTimer);
    g_actTimer = 0;
    if (g_acts.zoom)
        dialog->SetDlgItemText(IDC_FRAME_ZOOM, g_acts.zoom);
    if (g_acts.ok)
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(dialog->GetDlgItem(IDOK)->m_hWnd));
}

} // namespace

bool RunFrameSwitch(int argc, wchar_t** argv, int& exitCode)
{
    const wchar_t* picture = ValueOf(argc, argv, L"/frame");
    const wchar_t* framePath = ValueOf(argc, argv, L"/frame", 2);
    if (!picture)
        return false;
    // Preset to failure so every early return reports 1, while returning true still marks the
    // switch as handled.
    exitCode = 1;
    if (!framePath) {
        fwprintf(stderr, L"usage: ToolsDemo /frame PICTURE FRAME [/zoom N] [/ok OUT]\n");
        return true;
    }
    wchar_t fullFrame[MAX_PATH] = {};
    ::GetFullPathNameW(framePath, MAX_PATH, fullFrame, nullptr);
    std::unique_ptr<CDemoEditorFrame> frameOwner = OpenDemoEditorFrame(picture, L"ToolsDemo - frame");
    if (!frameOwner)
        return true;
    CDemoEditorFrame* frame = frameOwner.get();
    CPicEditView& view = frame->view;
    frame->UpdateWindow();

    CDlgFrameMain dialog;
    dialog.m_strFramePath = fullFrame;
    dialog.m_nFrameMask = DescribedTypes(fullFrame);
    dialog.m_nFrameType = FrameTypeFromMask(dialog.m_nFrameMask);
    const wchar_t* out = ValueOf(argc, argv, L"/ok");
    g_acts.zoom = ValueOf(argc, argv, L"/zoom");
    g_acts.ok = out != nullptr;
    if (g_acts.zoom || g_acts.ok)
        g_actTimer = ::SetTimer(nullptr, 0, 100, ActOnFrameDialog);
    // The timer callback runs in the message loop that DoModal pumps.
    const INT_PTR result = dialog.DoModal();
    exitCode = result == IDOK ? 0 : 1;
    if (out && result == IDOK && !view.doc.layers.GetCurrentLayer()->displayed.Save(out, 0)) {
        fwprintf(stderr, L"ToolsDemo: cannot write %ls\n", out);
        exitCode = 1;
    }
    frame->DestroyWindow();
    return true;
}
