// The effect studio handing a large photo to the editor, beside the editor opening the same photo
// from its file (the peer), each until the editor's new picture window has painted the picture,
// as the user waits for it, and until its first paint (the loading state). Both into an editor
// that is open already and into one the step makes (for the peer: the editor made, then the
// photo opened in it). Prints key-value lines (milliseconds, medians) for
// bench/studio/run-handover-bench.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>
#include "ChildFrame.h"
#include "EffectStudioIds.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameEffect.h"
#include "QueuedBoxAnswers.h"
#include "WindowTestApp.h"

namespace {

class CBenchApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CBenchApp() : CWindowTestApp(L"HandOverBench")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CBenchApp benchApp;

const int kRounds = 5;
using Clock = std::chrono::steady_clock;

// When each view first painted anything and first painted a picture.
struct Paints {
    std::map<HWND, Clock::time_point> first, picture;
};
Paints g_paints;

void WatchPaint(CLayeredViewWnd& view, CLayeredViewWnd::Shown shown)
{
    const auto now = Clock::now();
    g_paints.first.emplace(view.m_hWnd, now);
    if (shown == CLayeredViewWnd::Shown::Picture)
        g_paints.picture.emplace(view.m_hWnd, now);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Row {
    std::vector<double> firstPaint, picture;
    bool failed = false;
};

// Runs the step and waits until the editor's picture window in front has painted its picture.
void Time(Row& row, const std::function<void()>& step)
{
    g_paints = {};
    const auto start = Clock::now();
    step();
    CMainFrame* editor = benchApp.m_pEditorFrame;
    auto* child = editor ? DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive()) : nullptr;
    const HWND view = child ? child->view.m_hWnd : nullptr;
    if (!view || !PumpUntil([view] { return g_paints.picture.count(view) > 0; }, 60000)) {
        row.failed = true;
        return;
    }
    const auto ms = [start](Clock::time_point at) { return std::chrono::duration<double, std::milli>(at - start).count(); };
    row.firstPaint.push_back(ms(g_paints.first[view]));
    row.picture.push_back(ms(g_paints.picture[view]));
}

void Print(const char* name, const Row& row)
{
    if (row.failed)
        std::printf("%s failed\n", name);
    else
        std::printf("%s first_paint_ms %.1f picture_ms %.1f\n", name, Median(row.firstPaint), Median(row.picture));
}

// Closes the editor's picture windows (the studio's goes back unasked; a file's is unchanged).
void CloseEditorPictures()
{
    if (CMainFrame* editor = benchApp.m_pEditorFrame)
        while (CMDIChildWnd* child = editor->MDIGetActive()) {
            const HWND window = child->m_hWnd;
            child->SendMessage(WM_CLOSE);
            PumpUntil([window] { return !::IsWindow(window); });
            if (::IsWindow(window))
                break;
        }
    PumpPending();
}

void CloseEditor()
{
    if (CMainFrame* editor = benchApp.m_pEditorFrame) {
        editor->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        PumpUntil([] { return benchApp.m_pEditorFrame == nullptr; });
    }
    PumpPending();
}

// The studio in front with the photo, ready to hand it on.
CMainFrameEffect* StudioInFront()
{
    CMainFrameEffect* studio = benchApp.m_pEffectFrame;
    if (!studio)
        return nullptr;
    studio->ComeToFront();
    benchApp.m_pMainWnd = studio;
    PumpPending();
    return studio;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: HandOverBench PHOTO\n");
        return 2;
    }
    const wchar_t* photo = argv[1];
    // A question nobody expects is answered No and does not hold the run.
    const UINT_PTR answering = ::SetTimer(nullptr, 0, 100, testsupport::AnswerBoxes);
    CLayeredViewWnd::paintWatch = WatchPaint;

    benchApp.ShowEffectFrame();
    PumpPending();
    CMainFrameEffect* studio = benchApp.m_pEffectFrame;
    if (!studio || !studio->OpenPicture(photo)) {
        std::fprintf(stderr, "HandOverBench: the studio did not open the photo\n");
        return 1;
    }
    const CZVImage* picture = studio->view.doc.GetBackgroundImage();
    std::printf("photo %lux%lu\n", picture->GetWidth(), picture->GetHeight());

    Row openNew, handNew, openOpen, handOpen;
    for (int round = 0; round < kRounds; ++round) {
        // Into an editor the step makes: the editor made and the photo opened in it, and the
        // studio's hand-over, which makes it. Closing the editor gives the studio its picture back.
        Time(openNew, [photo] {
            benchApp.ShowEditorFrame();
            if (benchApp.m_pEditorFrame)
                benchApp.m_pEditorFrame->OpenFileInEditor(photo);
        });
        CloseEditorPictures();
        CloseEditor();
        if ((studio = StudioInFront()) == nullptr)
            break;
        Time(handNew, [studio] { studio->SendMessage(WM_COMMAND, ID_SEND_TO_EDITOR); });
        CloseEditor();

        // Into an editor that is open with no picture: File > Open's work, and the hand-over.
        benchApp.ShowEditorFrame();
        PumpPending();
        CMainFrame* editor = benchApp.m_pEditorFrame;
        if (!editor)
            break;
        Time(openOpen, [editor, photo] { editor->OpenFileInEditor(photo); });
        CloseEditorPictures();
        if ((studio = StudioInFront()) == nullptr)
            break;
        Time(handOpen, [studio] { studio->SendMessage(WM_COMMAND, ID_SEND_TO_EDITOR); });
        CloseEditor();
        if ((studio = StudioInFront()) == nullptr)
            break;
    }
    Print("open_new", openNew);
    Print("handover_new", handNew);
    Print("open_open", openOpen);
    Print("handover_open", handOpen);

    CLayeredViewWnd::paintWatch = nullptr;
    ::KillTimer(nullptr, answering);
    CloseEditor();
    if (benchApp.m_pEffectFrame) {
        benchApp.m_pEffectFrame->view.doc.history.savedPosition = benchApp.m_pEffectFrame->view.doc.history.position;
        benchApp.m_pEffectFrame->SendMessage(WM_CLOSE);
    }
    benchApp.m_pMainWnd = nullptr;
    PumpPending();
    return 0;
}
