// The combiner's view and its model in a frame, the pictures laid into a grid:
//   CombineViewDemo ROWS COLUMNS PICTURE... [/margin M] [/radius R] [/thickness T] [/opacity P]
//   [/shadow] [/canvas RRGGBBAA] [/save A.png] [/compose B.png] [/lang LANGUAGE]
//   [/bars [/tab Basic|Advanced|Animation]] [/canvas-dialog]
// /bars docks the settings bars beside the view; /canvas-dialog opens the custom canvas dialog
// over the frame.
// /save writes the view's composite once every cell is in; /compose the same grid composed
// without a window from a model of its own. Both saved, the demo ends.
#include <windows.h>
#include <shellapi.h>
#include <cwchar>
#include <string>
#include <vector>
#include "BCGPFrameWnd.h"
#include "CombineComposer.h"
#include "CombineLayout.h"
#include "CombineView.h"
#include "CombineViewOwner.h"
#include "CombineBarsIds.h"
#include "DialogBarCombine.h"
#include "DialogBarCombineAdvanced.h"
#include "DialogBarCombineAnimation.h"
#include "DlgCanvasSize.h"
#include "PagesManage.h"
#include "SkinUI.h"
#include "ZVUILibApp.h"

namespace {

const UINT WM_DEMO_CANVAS_DIALOG = WM_APP + 40;

class CCombineDemoFrame : public CBCGPFrameWnd, public QuietCombineViewHost, public CombineViewOwner, public ICombineBarHost {
public:
    CCombineView m_view;
    CPagesManage m_model;
    CDialogBarCombine m_barCombine;
    CDialogBarCombineAdvanced m_barAdvanced;
    CDialogBarCombineAnimation m_barAnimation;
    std::wstring m_note;

    // ICombineBarHost
    CCombineView* CombineView() override { return &m_view; }
    CPagesManage& CombineModel() override { return m_model; }
    std::vector<SIZE> PictureSizes() override { return {}; }
    void SetFrameTitle(const wchar_t* title) override { SetWindowText(title); }
    void StopPlayback() override { m_barAnimation.Stop(); }

    // ICombineViewHost
    CPagesManage& Model() override { return m_model; }
    void DeleteCurrentPicture() override { m_view.DeleteCell(); }
    void LoadCellDelay(DWORD) override { m_barAnimation.LoadCurrentDelay(); }
    void ShowNote(const wchar_t* text) override { m_note = text; }
    // PagesOwner
    void RenderDone() override
    {
        if (m_view.m_hWnd)
            m_view.PostMessage(CCombineView::WM_COMBINE_RENDER_DONE);
    }
    CCombineView& ChoosingView() override { return m_view; }

    // The settings bars docked at the right as one tabbed pane; tab: the one in front.
    BOOL BuildBars(const CombineSettings& settings, int tab)
    {
        m_barCombine.TakeSettings(settings);
        m_barAdvanced.TakeSettings(settings);
        m_barCombine.SetHost(this);
        m_barAdvanced.SetHost(this);
        m_barAnimation.TakeSettings(settings);
        m_barAnimation.SetHost(this);
        m_barCombine.AddPeer(&m_barAdvanced);
        m_barAdvanced.AddPeer(&m_barCombine);
        if (!m_barCombine.Create(TranslateString(L"Basic"), this, FALSE, IDD_COMBINE_BAR,
                                 WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE901) ||
            !m_barAdvanced.Create(TranslateString(L"Advanced"), this, FALSE, IDD_COMBINE_ADVANCED_BAR,
                                  WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE902) ||
            !m_barAnimation.Create(TranslateString(L"Animation"), this, FALSE, IDD_COMBINE_ANIMATION_BAR,
                                   WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0xE903))
            return FALSE;
        m_barCombine.EnableDocking(CBRS_ALIGN_ANY);
        m_barAdvanced.EnableDocking(CBRS_ALIGN_ANY);
        m_barAnimation.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_barCombine, AFX_IDW_DOCKBAR_RIGHT);
        m_barAdvanced.AttachToTabWnd(&m_barCombine, BCGP_DM_STANDARD, FALSE);
        m_barAnimation.AttachToTabWnd(&m_barCombine, BCGP_DM_STANDARD, FALSE);
        if (CBCGPTabbedControlBar* tabs = m_barCombine.GetParentTabbedBar())
            tabs->SetActiveTab(tab);
        RecalcLayout();
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DEMO_CANVAS_DIALOG) {
            CDlgCanvasSize dialog(this);
            dialog.DoModal();
            return 0;
        }
        return CBCGPFrameWnd::WindowProc(message, wParam, lParam);
    }

    BOOL Build()
    {
        if (!Create(nullptr, TranslateString(L"Combine"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 720)))
            return FALSE;
        m_view.SetHost(this);
        m_model.SetOwner(this);
        if (!m_view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                             AFX_IDW_PANE_FIRST))
            return FALSE;
        RecalcLayout();
        return TRUE;
    }
    void OnDestroyFrame() { m_model.CancelRendering(); }
};

// Messages handled until the model's pass is over and its results are in the view.
void WaitForCells(CCombineDemoFrame& frame)
{
    for (int i = 0; i < 3000; ++i) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!frame.m_model.IsRendering())
            break;
        ::Sleep(10);
    }
    frame.m_model.StopSlotThreads();
    frame.m_view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
}

class CCombineDemoApp : public CBCGPWinApp {
public:
    CCombineDemoApp() : CBCGPWinApp(L"CombineViewDemo") {}

    BOOL InitInstance() override
    {
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        CombineSettings settings;
        CellStyle style;
        RGBQUAD canvas = {255, 255, 255, 255};
        std::vector<std::wstring> pictures;
        std::wstring save, compose;
        int numbers = 0;
        bool bars = false, canvasDialog = false;
        int tab = 0;
        for (int i = 1; i < count; ++i) {
            const std::wstring a = args[i];
            const bool more = i + 1 < count;
            if (a == L"/margin" && more) {
                settings.margin = _wtoi(args[++i]);
            } else if (a == L"/radius" && more) {
                settings.radius = _wtoi(args[++i]);
            } else if (a == L"/thickness" && more) {
                settings.thickness = _wtoi(args[++i]);
            } else if (a == L"/opacity" && more) {
                settings.opacity = _wtoi(args[++i]);
            } else if (a == L"/bars") {
                bars = true;
            } else if (a == L"/tab" && more) {
                const std::wstring name = args[++i];
                tab = name == L"Advanced" ? 1 : name == L"Animation" ? 2 : 0;
            } else if (a == L"/canvas-dialog") {
                canvasDialog = true;
            } else if (a == L"/shadow") {
                style.shadow.enabled = 1;
            } else if (a == L"/canvas" && more) {
                const unsigned long v = std::wcstoul(args[++i], nullptr, 16);
                canvas = RGBQUAD{BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24), BYTE(v)};
            } else if (a == L"/save" && more) {
                save = args[++i];
            } else if (a == L"/compose" && more) {
                compose = args[++i];
            } else if (a == L"/lang" && more) {
                CString path = CZVUILibApp::GetLanguageFolder().GetString();
                path += args[++i];
                path += L".txt";
                LoadLanguageFile(path);
            } else if (numbers < 2 && !a.empty() && iswdigit(a[0])) {
                (numbers++ == 0 ? settings.rows : settings.columns) = _wtoi(a.c_str());
            } else {
                wchar_t full[MAX_PATH];
                pictures.push_back(::GetFullPathNameW(args[i], MAX_PATH, full, nullptr) ? full : args[i]);
            }
        }
        ::LocalFree(args);
        auto* frame = new CCombineDemoFrame;
        m_pMainWnd = frame;
        if (!frame->Build() || (bars && !frame->BuildBars(settings, tab)))
            return FALSE;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        for (const std::wstring& picture : pictures)
            frame->m_model.AddImageFile(picture.c_str());
        const COLORREF outline = RGB(style.outlineColour.rgbRed, style.outlineColour.rgbGreen, style.outlineColour.rgbBlue);
        frame->m_view.SetCanvasColor(canvas, 1, 1);
        frame->m_view.SetCellStyle(style);
        CombineSettings shown = settings;
        RunCombineLayout(shown, outline, frame->m_model, frame->m_view, true);
        WaitForCells(*frame);
        bool done = false;
        if (!save.empty()) {
            CZVImage composite(frame->m_view.Composite());
            composite.Save(save.c_str(), CXIMAGE_FORMAT_PNG);
            done = true;
        }
        if (!compose.empty()) {
            // A model of its own, laid out and rendered without a window.
            CPagesManage model;
            for (const std::wstring& picture : pictures)
                model.AddImageFile(picture.c_str());
            CombineSettings alone = settings;
            std::vector<CZVImage> cells;
            std::vector<const CxImage*> shownCells;
            CZVImage out;
            if (RenderCellsHeadless(alone, outline, model, cells)) {
                for (const CZVImage& cell : cells)
                    shownCells.push_back(cell.IsValid() ? &cell : nullptr);
                CellStyle composed = frame->m_view.GetCellStyle();
                if (ComposeCombination(alone, composed, canvas, shownCells, out))
                    out.Save(compose.c_str(), CXIMAGE_FORMAT_PNG);
            }
            done = true;
        }
        if (done) {
            frame->OnDestroyFrame();
            frame->DestroyWindow();
            return FALSE;
        }
        if (canvasDialog)
            frame->PostMessage(WM_DEMO_CANVAS_DIALOG);
        return TRUE;
    }
};

CCombineDemoApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
