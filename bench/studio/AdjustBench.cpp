// The effect studio's adjustments on a large photo: one slider change (the base copy copied,
// brightness and contrast, then hue and saturation, the background replaced and the canvas
// recomposed at its fit zoom), median of a few rounds. With the peer's time for the same
// adjustments it prints the ratio:
//   AdjustBench.exe PHOTO [PEER_SECONDS]
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "../BenchClock.h"

namespace {

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp(L"AdjustBench") {}
};
CBenchApp theApp;

const int kRounds = 5;

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: AdjustBench PHOTO [PEER_SECONDS]\n");
        return 2;
    }
    auto* studio = new CMainFrameEffect;
    if (!studio->Create(nullptr, L"Effect", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1600, 1000))) {
        fwprintf(stderr, L"AdjustBench: no studio window\n");
        return 1;
    }
    studio->ShowWindow(SW_SHOW);
    if (!studio->OpenPicture(argv[1])) {
        fwprintf(stderr, L"AdjustBench: cannot read %ls\n", argv[1]);
        return 1;
    }
    studio->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
    benchclock::PumpAll();
    CDialogBarEffect& bar = studio->parameterBar;
    // Saturation set beforehand: each timed change runs both adjustments.
    bar.SetRowValue(CDialogBarEffect::Saturation, 20);
    studio->view.Recompose();
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const double start = benchclock::Seconds();
        bar.SetRowValue(CDialogBarEffect::Brightness, round % 2 ? -30 : 30);
        studio->view.Recompose();
        times.push_back(benchclock::Seconds() - start);
    }
    std::sort(times.begin(), times.end());
    const double ours = times[times.size() / 2];
    const CZVImage& base = studio->view.baseCopy;
    wprintf(L"slider change on %lu x %lu: %.3f s\n", base.GetWidth(), base.GetHeight(), ours);
    if (argc > 2) {
        const double peer = _wtof(argv[2]);
        wprintf(L"peer: %.3f s\nratio: %.2f (target 0.5 or less)\n", peer, peer > 0 ? ours / peer : 0.0);
    }
    studio->DestroyWindow();
    return 0;
}
