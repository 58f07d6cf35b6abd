// The cosmetics frame with a method picked, for screenshots of its brush bar and ornaments:
//   CosmetDemo [-method N] [-ornaments] FILE
// N is the method's place in the table (0 Dye Hair ... 8 Skin Sanding); -ornaments brings the
// Ornaments tab to the front.
#include <windows.h>
#include <shellapi.h>
#include <cwchar>
#include <string>
#include "LumivoToolsApp.h"
#include "MainFrameCosmet.h"
#include "StartupTables.h"
#include "ZVUILibApp.h"

namespace {

class CCosmetDemoApp : public CLumivoToolsApp {
public:
    CCosmetDemoApp() : CLumivoToolsApp(L"CosmetDemo") {}

    BOOL InitInstance() override
    {
        CBCGPWinApp::InitInstance();
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        for (int i = 1; i < count; ++i) {
            if (wcscmp(args[i], L"-method") == 0 && i + 1 < count)
                m_method = _wtoi(args[++i]);
            else if (wcscmp(args[i], L"-ornaments") == 0)
                m_ornaments = true;
            else
                m_cmdInfo.m_fileList.AddTail(args[i]);
        }
        ::LocalFree(args);
        // The lists read the data folder the program fills at its start.
        wchar_t exe[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring data(exe);
        data = data.substr(0, data.find_last_of(L'\\'));
        SeedShippedData((data.substr(0, data.find_last_of(L'\\')) + L"\\bin\\Data").c_str());
        ShowCosmetFrame();
        if (!m_pCosmetFrame)
            return FALSE;
        m_pCosmetFrame->SetTimer(1, 1500, PickMethod);
        return TRUE;
    }

private:
    static void CALLBACK PickMethod(HWND window, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(window, id);
        auto* app = static_cast<CCosmetDemoApp*>(GetLumivoToolsApp());
        CMainFrameCosmet* frame = app->m_pCosmetFrame;
        int rows = 0;
        const CosmetMethodRow* table = CosmetMethodRows(rows);
        if (app->m_method >= 0 && app->m_method < rows) {
            CKQCosmetListView& list = frame->methodBar.methods;
            const int index = list.IndexOf(table[app->m_method].method);
            if (index >= 0)
                list.SetItemState(index, KQLS_SELECTED, 0);
            list.PostUpdateView();
        }
        if (app->m_ornaments)
            frame->methodBar.GetUnderlinedWindow()->SetActiveTab(1);
    }

    int m_method = -1;
    bool m_ornaments = false;
};

CCosmetDemoApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
