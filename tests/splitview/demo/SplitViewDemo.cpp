// The splitter's view, settings bar, file list and preview in a frame with a status bar:
//   SplitViewDemo PICTURE [/grid ROWS COLUMNS] [/crop LEFT TOP RIGHT BOTTOM]
//   [/lang LANGUAGE]
// /grid shows the split layout with that grid; /crop the crop layout with the rectangle drawn over
// those picture pixels. The picture is also the file list's first row.
#include <windows.h>
#include <shellapi.h>
#include <cmath>
#include <cwchar>
#include <string>
#include "BCGPFrameWnd.h"
#include "DialogBarSplit.h"
#include "KQPPopupWindow.h"
#include "RibbonStatusBar.h"
#include "SkinUI.h"
#include "SplitBarIds.h"
#include "SplitListBar.h"
#include "SplitPreviewBar.h"
#include "SplitView.h"
#include "ZVUILibApp.h"

namespace {

const UINT ID_DEMO_BAR = 0x7200, ID_DEMO_LIST = 0x7201, ID_DEMO_PREVIEW = 0x7202;

// The frame is the host on all three sides: the view sends it crop and picture sizes, the preview
// picture, status texts and notes; the list asks it to show a row and to add chosen files; the bar
// asks it to open pictures and to set the window title.
class CSplitDemoFrame : public CBCGPFrameWnd, public ISplitViewHost, public ISplitListHost, public ISplitBarHost {
public:
    CSplitView m_view;
    CDialogBarSplit m_bar;
    CSplitListBar m_list;
    // Starts at 0 and changes only when a row's picture opens, so a failed open leaves the row
    // that was shown before.
    SplitRowKey m_shownRow = 0;
    CSplitPreviewBar m_preview;
    CBCGPRibbonStatusBar m_status;

    // ISplitViewHost
    SIZE GetCropSize() override { return SIZE{static_cast<LONG>(m_bar.m_cropWidth), static_cast<LONG>(m_bar.m_cropHeight)}; }
    void SetCropSize(int width, int height) override { m_bar.SetCropSize(width, height); }
    void SetPictureSize(int width, int height) override { m_bar.SetPictureSize(width, height); }
    void EnterCropLayout() override { m_bar.EnterCropMode(); }
    void SetPreview(const CZVImage& picture) override { m_preview.SetPicture(picture); }
    void SetStatusText(UINT element, const wchar_t* text) override
    {
        // Texts for an element with no pane are dropped; only the position and rectangle panes are
        // added in Build. RecalcLayout before Invalidate lets the pane's new text be laid out
        // before it is repainted.
        if (CBCGPBaseRibbonElement* pane = m_status.FindElement(element)) {
            pane->SetText(text);
            m_status.RecalcLayout();
            m_status.Invalidate();
        }
    }
    void ShowNote(const wchar_t* text) override { PopupNotifyWnd(text, 2, nullptr, nullptr); }
    // ISplitListHost
    void ShowListedPicture(SplitRowKey row) override
    {
        // FollowShown runs whether or not the open works, so after a failure the list goes back to
        // the row still on screen.
        if (m_view.OpenPicture(m_list.PathOf(row).c_str()))
            m_shownRow = row;
        m_list.FollowShown();
    }
    SplitRowKey ShownRow() const override { return m_shownRow; }
    void AddChosenFiles(const std::vector<std::wstring>& paths) override
    {
        // With an empty list of paths, row 0 is passed on to ShowListedPicture.
        SplitRowKey last = 0;
        for (const std::wstring& path : paths)
            last = m_list.AddFile(path.c_str());
        ShowListedPicture(last);
    }
    // ISplitBarHost
    bool OpenPicture(const wchar_t* path) override { return m_view.OpenPicture(path) != FALSE; }
    void SetModeTitle(const wchar_t* title) override { SetWindowText(title); }

    BOOL Build()
    {
        if (!Create(nullptr, TranslateString(L"Split"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 1180, 760)))
            return FALSE;
        // The view's host is set before its window is made, and the bar gets its view and host
        // before its Create.
        m_view.SetHost(this);
        if (!m_view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                             AFX_IDW_PANE_FIRST))
            return FALSE;
        m_bar.SetView(&m_view);
        m_bar.SetHost(this);
        if (!m_bar.Create(L"Split bar", this, FALSE, IDD_SPLIT_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_DEMO_BAR))
            return FALSE;
        if (!m_list.Create(TranslateString(L"File list"), this, CRect(0, 0, 260, 300), TRUE, ID_DEMO_LIST,
                           WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return FALSE;
        m_list.SetHost(this);
        if (!m_preview.Create(TranslateString(L"Image"), this, CRect(0, 0, 300, 300), TRUE, ID_DEMO_PREVIEW,
                              WS_CHILD | WS_VISIBLE | CBRS_RIGHT))
            return FALSE;
        if (!m_status.Create(this))
            return FALSE;
        // The last text in each pane gives the widest text it is sized for, in the same format as
        // the view's position and rectangle texts.
        m_status.AddElement(new CBCGPRibbonStatusBarPane(ID_STATUS_POSITION, L"", TRUE, nullptr, L"X:Y=00000:00000"),
                            L"Position");
        m_status.AddElement(new CBCGPRibbonStatusBarPane(ID_STATUS_RECT, L"", TRUE, nullptr,
                                                         L"0000:0000 ===>0000:0000 (W=0000,H=0000,W/H=0.000)"),
                            L"Selection");
        m_bar.EnableDocking(CBRS_ALIGN_TOP);
        m_list.EnableDocking(CBRS_ALIGN_ANY);
        m_preview.EnableDocking(CBRS_ALIGN_ANY);
        // The frame's own EnableDocking has to come before the DockControlBar calls that place the
        // three bars.
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_bar);
        DockControlBar(&m_list);
        DockControlBar(&m_preview);
        RecalcLayout();
        return TRUE;
    }
};

class CSplitDemoApp : public CBCGPWinApp {
public:
    CSplitDemoApp() : CBCGPWinApp(L"SplitViewDemo") {}

    BOOL InitInstance() override
    {
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2013));
        int count = 0;
        // args[0] is the program, so the loop starts at 1. A flag without enough values after it
        // falls through to the last branch and is taken as a path. Each path replaces the one
        // before, so the last one wins.
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        std::wstring picture;
        int rows = 3, columns = 3;
        bool crop = false;
        RECT rect = {};
        for (int i = 1; i < count; ++i) {
            if (_wcsicmp(args[i], L"/grid") == 0 && i + 2 < count) {
                rows = _wtoi(args[++i]);
                columns = _wtoi(args[++i]);
            } else if (_wcsicmp(args[i], L"/lang") == 0 && i + 1 < count) {
                // For example, /lang "Simplified Chinese" loads the file "Simplified Chinese.txt"
                // from the language folder.
                CString path = CZVUILibApp::GetLanguageFolder().GetString();
                path += args[++i];
                path += L".txt";
                LoadLanguageFile(path);
            } else if (_wcsicmp(args[i], L"/crop") == 0 && i + 4 < count) {
                crop = true;
                rect.left = _wtoi(args[++i]);
                rect.top = _wtoi(args[++i]);
                rect.right = _wtoi(args[++i]);
                rect.bottom = _wtoi(args[++i]);
            } else {
                wchar_t full[MAX_PATH];
                // When GetFullPathNameW returns 0, the argument is kept exactly as typed.
                picture = ::GetFullPathNameW(args[i], MAX_PATH, full, nullptr) ? full : args[i];
            }
        }
        ::LocalFree(args);
        auto* frame = new CSplitDemoFrame;
        m_pMainWnd = frame;
        if (!frame->Build())
            return FALSE;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        if (!picture.empty()) {
            frame->m_view.OpenPicture(picture.c_str());
            // The row comes from AddFile even when the open above fails.
            frame->m_shownRow = frame->m_list.AddFile(picture.c_str());
            frame->m_list.FollowShown();
        }
        frame->m_bar.m_rows = rows;
        frame->m_bar.m_columns = columns;
        // UpdateData(FALSE) copies m_rows and m_columns into the bar's controls before the split
        // layout is entered.
        frame->m_bar.UpdateData(FALSE);
        frame->m_bar.EnterSplitMode();
        if (crop) {
            // The rectangle over those picture pixels, as a drawn one would lie: its corner on the
            // first screen pixel inside the corner's picture pixel.
            CSplitView& view = frame->m_view;
            const float zoom = view.doc.zoom;
            // The scroll offset in screen pixels is the scroll position times the step.
            const int sx = static_cast<int>(view.doc.hPos * view.doc.hStep), sy = static_cast<int>(view.doc.vPos * view.doc.vStep);
            // Screen x is canvas left minus the scroll, plus the picture x times the zoom. Left
            // and top round up, while right and bottom truncate. At zoom 0.5, canvas left 100 and
            // no scroll, picture columns 3 to 9 give screen 100+ceil(1.5)=102 to 100+4=104.
            view.cropTracker.m_rect.SetRect(view.doc.canvasRect.left - sx + static_cast<int>(std::ceil(rect.left * zoom)),
                                            view.doc.canvasRect.top - sy + static_cast<int>(std::ceil(rect.top * zoom)),
                                            view.doc.canvasRect.left - sx + static_cast<int>(rect.right * zoom),
                                            view.doc.canvasRect.top - sy + static_cast<int>(rect.bottom * zoom));
            frame->m_bar.EnterCropMode();
            // The bar and the rectangle get the same width and height in picture pixels.
            frame->SetCropSize(rect.right - rect.left, rect.bottom - rect.top);
            view.ResizeCropRect(rect.right - rect.left, rect.bottom - rect.top);
            view.UpdatePreview();
            // Passing MK_LBUTTON with the rectangle's bottom-right corner fills the rectangle pane
            // as if a drag had just ended there.
            view.UpdateStatusText(MK_LBUTTON, view.cropTracker.m_rect.right, view.cropTracker.m_rect.bottom);
        }
        return TRUE;
    }
};

CSplitDemoApp theApp;

} // namespace

// AfxWinMain runs theApp's InitInstance and then the message loop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
