// A mode frame over one picture, for screenshots of what every mode frame shows:
//   ModeFrameDemo [-zoom COMMAND] [-menu] FILE
// The picture opens fitted to the window; -zoom sends a zoom command after start (33197: 200 %),
// -menu opens the zoom pane's menu with the program's logo strip (a hidden start page gives it).
#include <windows.h>
#include <shellapi.h>
#include <cwchar>
#include <string>
#include "LumivoToolsApp.h"
#include "MainFrameIds.h"
#include "MainFrameStartPage.h"
#include "ModeFrame.h"
#include "PicEditView.h"
#include "ZVUILibApp.h"

namespace {

class CDemoModeFrame : public CModeFrame {
public:
    CDemoModeFrame() : CModeFrame(ModeKind::Cosmet, kStartPageToCosmet) { SetView(&view); }
    CPicEditView view;

protected:
    // The demonstration ends with its frame (the program goes on with its start page).
    void OnModeClosed() override
    {
        CLumivoToolsApp* app = GetLumivoToolsApp();
        if (!app->m_pStartPage || !app->m_pStartPage->m_hWnd)
            ::PostQuitMessage(0);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CModeFrame::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return -1;
        if (!CreateStatusBar())
            return -1;
        RecalcLayout();
        return 0;
    }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
    {
        CModeFrame::OnActivate(nState, pWndOther, bMinimized);
        if (nState != WA_INACTIVE)
            ActivateMode(L"Cosmet Settings");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDemoModeFrame, CModeFrame)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

class CModeFrameDemoApp : public CLumivoToolsApp {
public:
    CModeFrameDemoApp() : CLumivoToolsApp(L"ModeFrameDemo") {}

    BOOL InitInstance() override
    {
        CBCGPWinApp::InitInstance();
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        std::wstring file;
        for (int i = 1; i < count; ++i) {
            if (wcscmp(args[i], L"-zoom") == 0 && i + 1 < count)
                m_zoomCommand = static_cast<UINT>(_wtoi(args[++i]));
            else if (wcscmp(args[i], L"-menu") == 0)
                m_menu = true;
            else
                file = args[i];
        }
        ::LocalFree(args);

        // The pop-up menus take their logo strip from the start page, hidden as while a mode works.
        if (m_menu && CreateStartPage())
            m_pStartPage->ShowStartPage(SW_HIDE);
        auto* frame = new CDemoModeFrame;
        if (!frame->Create(nullptr, TranslateString(L"Cosmetology"), WS_OVERLAPPEDWINDOW, CRect(40, 30, 1000, 720)))
            return FALSE;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        if (!file.empty() && frame->view.OpenFile(file.c_str()))
            frame->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
        if (m_zoomCommand)
            frame->PostMessage(WM_COMMAND, m_zoomCommand);
        if (m_menu)
            frame->PostMessage(WM_COMMAND, ID_STATUS_ZOOM);
        return TRUE;
    }

private:
    UINT m_zoomCommand = 0;
    bool m_menu = false;
};

CModeFrameDemoApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
