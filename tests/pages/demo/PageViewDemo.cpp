// The page view in a frame with a status bar:
//   PageViewDemo LAYOUT-PICTURE [PICTURE ...] [/lang LANGUAGE] [/menu]
// The layout's kind is its folder's (FreeScene, Scene, Template). The pictures fill the slots in
// order (a free layout takes them all), and a text "Hello" lies above them; /menu opens the text's
// layer menu as the menu key does.
#include <windows.h>
#include <shellapi.h>
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>
#include "BCGPFrameWnd.h"
#include "KQPPopupWindow.h"
#include "PageView.h"
#include "DlgOutline.h"
#include "DlgPageLayerRotate.h"
#include "DlgPosition.h"
#include "PagesManage.h"
#include "RibbonStatusBar.h"
#include "SkinUI.h"
#include "ZVUILibApp.h"

namespace {

// Turns a path given on the command line into an absolute one against the current directory, and
// falls back to the text as given when GetFullPathNameW returns 0.
std::wstring FullPath(const wchar_t* path)
{
    wchar_t full[MAX_PATH];
    return ::GetFullPathNameW(path, MAX_PATH, full, nullptr) ? full : path;
}

// Takes its own copy and lowers each wide character, so the folder names below match in any case.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = wchar_t(std::towlower(c));
    return text;
}

int32_t KindOfLayout(const std::wstring& path)
{
    const std::wstring lower = Lower(path);
    if (lower.find(L"\\freescene\\") != std::wstring::npos || lower.find(L"/freescene/") != std::wstring::npos)
        return PAGE_FREE_SCENE;
    if (lower.find(L"\\template\\") != std::wstring::npos || lower.find(L"/template/") != std::wstring::npos)
        return PAGE_TEMPLATE;
    return PAGE_SCENE;
}

// The frame is both the view's host and the model's owner, so the view and model reach each other
// through it; most host callbacks deliberately do nothing here.
class CPageDemoFrame : public CBCGPFrameWnd, public IPageViewHost, public PagesOwner {
public:
    CPageView m_view;
    CPagesManage m_model;
    CBCGPRibbonStatusBar m_status;

    // Runs before the members are destroyed, so rendering stops while m_view and m_model still
    // exist.
    ~CPageDemoFrame() override { m_model.CancelRendering(); }

    // IPageViewHost
    CPagesManage& GetPages() override { return m_model; }
    void SetModified() override {}
    void ShowSourceButton(UINT, bool) override {}
    void EnableSourceButton(UINT, bool) override {}
    void RefreshSourceList() override {}
    void DropSourceThumbnail(int) override {}
    void ResetCropControl() override {}
    void RefreshImageBar() override {}
    void DeleteCurrentPicture() override {}
    void ReplaceCurrentPicture() override {}
    // Only the two panes added in Build can be found, and other ids are ignored; the layout is
    // recalculated because the new text may change a pane's width.
    void SetStatusText(UINT element, const wchar_t* text) override
    {
        if (CBCGPBaseRibbonElement* pane = m_status.FindElement(element)) {
            pane->SetText(text);
            m_status.RecalcLayout();
            m_status.Invalidate();
        }
    }
    void ShowNote(const wchar_t* text) override { PopupNotifyWnd(text, 2, nullptr, nullptr); }
    // PagesOwner
    void LockSourceList() override {}
    void UnlockSourceList() override {}
    // Posts instead of calling so the view handles the finished render from its own message queue,
    // and skips it once the view's window is gone.
    void RenderDone() override
    {
        if (m_view.GetSafeHwnd())
            m_view.PostMessage(WM_PAGE_RENDER_DONE);
    }
    bool IsCombiner() const override { return false; }

    // The owner and host are set before the view's window is created, so calls made while it is
    // being created already have a frame to reach. AFX_IDW_PANE_FIRST lets the frame's
    // RecalcLayout size the view to the space the status bar leaves.
    BOOL Build()
    {
        if (!Create(nullptr, TranslateString(L"Page"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 760)))
            return FALSE;
        m_model.SetOwner(this);
        m_view.SetHost(this);
        if (!m_view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                             AFX_IDW_PANE_FIRST))
            return FALSE;
        if (!m_status.Create(this))
            return FALSE;
        m_status.AddElement(new CBCGPRibbonStatusBarPane(ID_STATUS_CANVAS_LABEL, L"", TRUE, nullptr, L"Canvas size"),
                            L"Canvas");
        // The placeholder text sets the pane's width, wide enough for five-digit sizes.
        m_status.AddElement(new CBCGPRibbonStatusBarPane(ID_STATUS_CANVAS_SIZE, L"", TRUE, nullptr, L"00000 \u00D7 00000"),
                            L"Size");
        RecalcLayout();
        return TRUE;
    }

    // A layout that fails to load leaves the frame empty. A free layout takes every picture;
    // otherwise the first pictures replace the slots' pictures and are fitted, and the rest are
    // appended. With 3 slots and 5 pictures, pictures 0 to 2 replace and 3 and 4 are added.
    void Show(const std::wstring& layout, const std::vector<std::wstring>& pictures)
    {
        if (!m_view.LoadTemplate(layout.c_str(), KindOfLayout(layout)))
            return;
        if (m_view.HasNoTemplate()) {
            for (const std::wstring& picture : pictures)
                m_model.AddImageFile(picture.c_str());
        } else {
            const int slots = m_model.GetPictureCount();
            for (int i = 0; i < int(pictures.size()); ++i) {
                if (i >= slots) {
                    m_model.AddImageFile(pictures[size_t(i)].c_str());
                    continue;
                }
                m_model.SetCurrentIndex(i);
                m_model.ReplaceCurrentFromFile(pictures[size_t(i)].c_str());
                m_model.FitPictureToSlot(i, true);
            }
        }
        m_model.QueueAllPictures();
        CWordArtInfo hello;
        hello.SetText(TranslateString(L"Hello"));
        LOGFONTW font = *hello.GetLogFont();
        // A negative lfHeight asks GDI for a character height of 72 logical units.
        font.lfHeight = -72;
        font.lfWeight = FW_BOLD;
        wcscpy_s(font.lfFaceName, L"Arial");
        hello.SetLogFont(&font);
        hello.m_clrText1 = Gdiplus::Color(255, 233, 30, 99);
        hello.m_clrOutline1 = Gdiplus::Color(255, 255, 255, 255);
        CRect client;
        m_view.GetClientRect(&client);
        // The insert point is relative to the view's client area; a 1000 x 700 client gives (390,
        // 530).
        m_view.doc.insertPoint = POINT{client.Width() / 2 - 110, client.Height() - 170};
        m_view.AddTextLayer(hello);
    }
};

class CPageDemoApp : public CBCGPWinApp {
public:
    CPageDemoApp() : CBCGPWinApp(L"PageViewDemo") {}

    // Arguments start at 1 to skip the program. /lang consumes the next argument as a file name in
    // the language folder with .txt added; a trailing /lang with nothing after it is taken as a
    // layout or picture. The first other argument is the layout and the rest are pictures.
    BOOL InitInstance() override
    {
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        std::wstring layout;
        std::vector<std::wstring> pictures;
        bool menu = false;
        for (int i = 1; i < count; ++i) {
            if (_wcsicmp(args[i], L"/menu") == 0) {
                menu = true;
                continue;
            }
            if (_wcsicmp(args[i], L"/outline") == 0 || _wcsicmp(args[i], L"/rotate") == 0 ||
                _wcsicmp(args[i], L"/option") == 0) {
                s_dialog = _wcsicmp(args[i], L"/outline") == 0 ? 1 : _wcsicmp(args[i], L"/rotate") == 0 ? 2 : 3;
                continue;
            }
            if (_wcsicmp(args[i], L"/lang") == 0 && i + 1 < count) {
                CString path = CZVUILibApp::GetLanguageFolder().GetString();
                path += args[++i];
                path += L".txt";
                LoadLanguageFile(path);
            } else if (layout.empty()) {
                layout = FullPath(args[i]);
            } else {
                pictures.push_back(FullPath(args[i]));
            }
        }
        ::LocalFree(args);
        auto* frame = new CPageDemoFrame;
        m_pMainWnd = frame;
        if (!frame->Build())
            return FALSE;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        // Runs only after the frame is shown and updated, so the view's client rectangle used for
        // the text's insert point has its real size.
        if (!layout.empty())
            frame->Show(layout, pictures);
        if (menu) {
            // Once the frame is up and active, as a user would press the key.
            ::SetTimer(nullptr, 0, 1500, PressMenuKey);
        }
        if (s_dialog) {
            // The first photo's outline or rotate dialog, once its picture is on the page.
            ::SetTimer(nullptr, 0, 2500, OpenDialog);
        }
        return TRUE;
    }
    // Kills its timer first so it fires once. The focus goes to the view so the posted menu key
    // reaches it as a real key press would.
    static void CALLBACK PressMenuKey(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        auto* shown = static_cast<CPageDemoFrame*>(AfxGetMainWnd());
        shown->m_view.SetFocus();
        shown->m_view.PostMessage(WM_KEYDOWN, VK_APPS, 0);
    }
    // Selects layer 1 and does nothing if there is none. The options dialog takes the canvas's
    // larger side as its reference, so 1200 x 800 gives 1200. Its callback captures view by
    // reference, which holds while DoModal runs. The outline case draws a round border first, and
    // the rotate dialog opens at the 90 degrees already applied.
    static void CALLBACK OpenDialog(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        auto* shown = static_cast<CPageDemoFrame*>(AfxGetMainWnd());
        CPageView& view = shown->m_view;
        view.SetSelectedLayer(1);
        CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
        if (!layer)
            return;
        if (s_dialog == 3) {
            const SIZE canvas = view.GetCanvasSize();
            const RandomPlacement settings = view.GetRandomPlacement();
            CDlgPosition dialog(&view);
            dialog.m_reference = std::max(canvas.cx, canvas.cy);
            dialog.m_sizeMin = settings.sizeMin;
            dialog.m_sizeMax = settings.sizeMax;
            dialog.m_unit = 0;
            dialog.m_onPermutation = [&](const RandomPlacement& chosen) { view.ApplyRandomPlacement(chosen); };
            dialog.DoModal();
        } else if (s_dialog == 1) {
            layer->borderShape = kOutlineRoundShape;
            layer->borderWidth = 12;
            layer->cornerRadius = 30;
            layer->RenderImage();
            view.RequestRefresh();
            view.OnAddOutline();
        } else {
            view.SetSelectedLayerAngle(90);
            CDlgPageLayerRotate dialog(&view);
            dialog.m_pageView = &view;
            dialog.m_angle = 90;
            dialog.DoModal();
        }
    }
    // 0 opens no dialog; when several of these switches are given, the last one wins.
    static inline int s_dialog = 0;   // 1 the outline dialog, 2 the rotate dialog, 3 the options
};

// The single application object that AfxWinMain finds and runs.
CPageDemoApp theApp;

} // namespace

// Hands control to MFC, which calls InitInstance and then runs the message loop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
