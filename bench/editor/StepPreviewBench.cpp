// The editor frame with its panes on a large photo: a brush stroke and an Undo as the interface
// thread runs them (the mouse messages or the command, then the step told to the frame, which
// makes the effect and frame previews follow the current layer). Each is timed with the previews
// following and with them held, so that the difference is what the user waits for the previews.
// Prints key-value lines (milliseconds, medians) for bench/editor/step-previews.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "ChildFrame.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "PicEditView.h"
#include "ToolPaletteIds.h"
#include "WindowTestApp.h"

namespace {

class CBenchApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CBenchApp() : CWindowTestApp(L"StepPreviewBench")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CBenchApp benchApp;

const int kRounds = 9;

double Ms(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A press, moves every 8 pixels along a diagonal of the window, and the release.
void Stroke(CPicEditView& view, int round)
{
    CRect client;
    view.GetClientRect(&client);
    const CPoint a(client.Width() / 5, client.Height() / 5 + round * 7), b(client.Width() * 4 / 5, client.Height() * 3 / 5 + round * 7);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    const int steps = std::max(1, int(std::hypot(double(b.x - a.x), double(b.y - a.y)) / 8));
    for (int i = 1; i <= steps; ++i)
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
}

struct Row {
    std::vector<double> stroke, strokeTold, undo, undoTold;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: step_preview_bench PHOTO\n");
        return 2;
    }
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        std::fprintf(stderr, "step_preview_bench: no editor frame\n");
        return 1;
    }
    benchApp.m_pEditorFrame = frame;
    benchApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    PumpPending();
    const double open = Ms([&] { frame->OpenFileInEditor(argv[1]); });
    CPicEditView* view = frame->GetActiveEditView();
    if (!view || view->doc.layers.layers.empty()) {
        std::fprintf(stderr, "step_preview_bench: the photo did not open\n");
        return 1;
    }
    const CZVImage* picture = view->doc.GetBackgroundImage();
    std::printf("photo %lux%lu open_ms %.1f\n", picture->GetWidth(), picture->GetHeight(), open);
    // What the panes do on the interface thread when a step changed the current layer: the two
    // preset lists start again from the picture, the frame list makes its preview source.
    std::vector<double> presets, frames;
    for (int round = 0; round < kRounds; ++round) {
        PumpPending();
        presets.push_back(Ms([&] { frame->RestartPresetPreviews(); }));
        frames.push_back(Ms([&] { frame->frameBar.list.UpdatePreviewSource(); }));
    }
    std::printf("previews preset_lists_ms %.1f frame_list_ms %.1f\n", Median(presets), Median(frames));
    frame->SendMessage(WM_COMMAND, ID_TOOL_BRUSH);
    PumpFor(500);

    // held: the previews do not follow (as while pictures open); following: as the user has it.
    for (const bool held : {false, true}) {
        Row row;
        frame->presetPreviewHolds = held ? 1 : 0;
        for (int round = 0; round < kRounds; ++round) {
            PumpPending();
            row.stroke.push_back(Ms([&] { Stroke(*view, round); }));
            row.strokeTold.push_back(Ms([&] { view->TellHostOfNewStep(); }));
            PumpPending();
            row.undo.push_back(Ms([&] { frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP); }));
            row.undoTold.push_back(Ms([&] { view->TellHostOfNewStep(); }));
        }
        const char* name = held ? "held" : "following";
        // A stroke that recorded no step (no brush to paint with) times nothing worth reading.
        if (view->doc.history.GetCount() < 2) {
            std::fprintf(stderr, "step_preview_bench: the strokes recorded no step (is the brush data there?)\n");
            break;
        }
        std::printf("%s stroke_ms %.1f stroke_told_ms %.1f undo_ms %.1f undo_told_ms %.1f\n", name, Median(row.stroke),
                    Median(row.strokeTold), Median(row.undo), Median(row.undoTold));
    }
    frame->presetPreviewHolds = 0;
    while (CMDIChildWnd* child = frame->MDIGetActive())
        child->DestroyWindow();
    benchApp.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    PumpPending();
    return 0;
}
