// The editor frame over one picture with a preset pane in front, for screenshots of the
// previews:
//   EffectListDemo [-filter] FILE
// The "Main" pane shows unless -filter brings the "Filter" pane to the front.
#include <windows.h>
#include <shellapi.h>
#include <cwchar>
#include <string>
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "StartupTables.h"
#include "ZVUILibApp.h"

namespace {

// Application object for the demo: all its work happens in InitInstance, which opens one editor
// frame and then hands control to the MFC message loop.
class CEffectListDemoApp : public CLumivoToolsApp {
public:
    CEffectListDemoApp() : CLumivoToolsApp(L"EffectListDemo") {}

    BOOL InitInstance() override
    {
        CBCGPWinApp::InitInstance();
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
        // The shipped data is seeded before the frame is created, so it is in place when the frame
        // loads.
        SeedShippedData(CModulePathStr(L"..\\bin\\Data").GetString());
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        // The path is copied into a std::wstring, so it stays valid after the argument array is
        // freed.
        std::wstring file;
        bool filter = false;
        // Argument 0, the program, is skipped; if several file names are given, the last one wins.
        for (int i = 1; i < count; ++i) {
            if (wcscmp(args[i], L"-filter") == 0)
                filter = true;
            else
                file = args[i];
        }
        ::LocalFree(args);

        auto* frame = new CMainFrame;
        if (!frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return FALSE;
        // With m_pMainWnd set, closing this frame ends the application.
        m_pMainWnd = frame;
        m_pEditorFrame = frame;
        frame->SetWindowPos(nullptr, 20, 20, 1180, 760, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        // With no file given, the frame stays open with no picture.
        if (!file.empty())
            frame->OpenFileInEditor(file.c_str());
        // If the filter pane is not in a tabbed bar, nothing changes and "Main" stays in front.
        if (filter)
            if (CBCGPTabbedControlBar* tabs = frame->filterBar.GetParentTabbedBar())
                tabs->SetActiveTab(tabs->FindTab(&frame->filterBar));
        return TRUE;
    }
};

CEffectListDemoApp theApp;

} // namespace

// AfxWinMain calls theApp's InitInstance and then runs the message loop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
