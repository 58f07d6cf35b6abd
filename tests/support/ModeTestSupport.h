#pragma once
// What the mode frames' window tests share: another mode as a frame sees it, the mode frames, the
// editor frame and the start page closed after a test, and a waiting WM_QUIT taken.
#include <windows.h>
#include <vector>
#include "EditorDialogs.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameCombine.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFramePage.h"
#include "MainFrameSplit.h"
#include "MainFrameStartPage.h"
#include "ScreenCaptureFrame.h"
#include "ModeTarget.h"
#include "ZVImage.h"

namespace testsupport {

// Another mode as a frame sees it: its opener code, what it was handed and whether it came to
// the front. One that does not take pictures (takes false) refuses each hand-over.
struct RecordingTarget : IModeTarget {
    void SetOpenerCode(int32_t c) override { code = c; }
    int32_t GetOpenerCode() const override { return code; }
    bool TakeHandedOver(const CZVImage* picture) override
    {
        handedOver = true;
        if (picture && takes)
            received = *picture;
        return takes;
    }
    void TakeHandedBack(const CZVImage& picture) override
    {
        handedBack = true;
        received = picture;
    }
    void ComeToFront() override { inFront = true; }
    int32_t code = -1;
    bool takes = true;
    bool handedOver = false, handedBack = false, inFront = false;
    CZVImage received;
};

// A text sheet that notes whether each run was for a new text and answers Cancel, changing nothing.
struct RecordingTextSheet : StandardEditorDialogs {
    DialogResult TextSheet(CPicEditView&, TextSheetRecord& record) override
    {
        newText.push_back(record.newText);
        return DialogResult::Cancelled;
    }
    std::vector<bool> newText;
};

// The program's mode frames a test opened, gone without a question: one left open would be the
// frame the next test's hand-over finds already there.
inline void CloseModeFrames(CLumivoToolsApp& app)
{
    CFrameWnd* modes[] = {app.m_pPageFrame,    app.m_pCosmetFrame, app.m_pEffectFrame,
                          app.m_pCombineFrame, app.m_pSplitFrame,  app.m_pCaptureFrame};
    for (CFrameWnd* mode : modes)
        if (mode && mode->m_hWnd) {
            if (app.m_pMainWnd == mode)
                app.m_pMainWnd = nullptr;
            mode->DestroyWindow();
        }
    app.m_pPageFrame = nullptr;
    app.m_pCosmetFrame = nullptr;
    app.m_pEffectFrame = nullptr;
    app.m_pCombineFrame = nullptr;
    app.m_pSplitFrame = nullptr;
    app.m_pCaptureFrame = nullptr;
}

// The editor frame with its pictures and the start page closed; no main window is left.
inline void CloseEditorAndStartPage(CLumivoToolsApp& app)
{
    if (app.m_pEditorFrame && app.m_pEditorFrame->m_hWnd) {
        while (CMDIChildWnd* child = app.m_pEditorFrame->MDIGetActive())
            child->DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.m_pEditorFrame->DestroyWindow();
    }
    app.m_pEditorFrame = nullptr;
    if (app.m_pStartPage && app.m_pStartPage->m_hWnd) {
        app.m_pMainWnd = nullptr;
        app.m_pStartPage->DestroyWindow();
    }
    app.m_pStartPage = nullptr;
    app.m_pMainWnd = nullptr;
}

// Whether a WM_QUIT is waiting; every one is taken, as a nested loop's caller would.
inline bool TakeWaitingQuit()
{
    MSG msg;
    bool quit = false;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        quit = true;
    return quit;
}

} // namespace testsupport
