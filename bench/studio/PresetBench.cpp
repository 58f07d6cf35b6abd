// The effect preset lists previewing a large photo: both shipped preset files at once, as the
// editor's two panes do, from the start of their previews to the end of the last. Prints the
// time, the window thread's processor time in it, and the preset count:
//   PresetBench.exe PHOTO BASIC.xml FILTER.xml
#include <cstdio>
#include <memory>
#include "KQEffectListView.h"
#include "../BenchClock.h"

namespace {

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp(L"PresetBench") {}
};
CBenchApp theApp;

double ThreadSeconds()
{
    FILETIME created, ended, kernel, user;
    ::GetThreadTimes(::GetCurrentThread(), &created, &ended, &kernel, &user);
    auto seconds = [](const FILETIME& t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        fwprintf(stderr, L"usage: PresetBench PHOTO BASIC.xml FILTER.xml\n");
        return 2;
    }
    CZVImage photo;
    if (!photo.LoadFile(argv[1])) {
        fwprintf(stderr, L"PresetBench: cannot read %ls\n", argv[1]);
        return 1;
    }
    std::unique_ptr<CKQEffectListView> lists[2];
    size_t presets = 0;
    for (int i = 0; i < 2; ++i) {
        lists[i] = std::make_unique<CKQEffectListView>();
        if (!lists[i]->CreateEx(0, nullptr, L"presets", WS_POPUP | WS_VISIBLE, CRect(i * 320, 0, i * 320 + 300, 700), nullptr, 0) ||
            !lists[i]->LoadPresets(argv[2 + i])) {
            fwprintf(stderr, L"PresetBench: no list for %ls\n", argv[2 + i]);
            return 1;
        }
        presets += lists[i]->m_presets.size();
    }
    benchclock::PumpAll();
    const double start = benchclock::Seconds(), startBusy = ThreadSeconds();
    for (auto& list : lists)
        list->StartPreviewThreadFrom(&photo);
    auto done = [&] {
        for (auto& list : lists)
            if (list->m_bPreviewRunning || list->GetItemCount() != int(list->m_presets.size()))
                return false;
        return true;
    };
    while (!done()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        benchclock::PumpAll();
    }
    const double seconds = benchclock::Seconds() - start, busy = ThreadSeconds() - startBusy;
    // Read by run-preset-bench.
    printf("previews %zu seconds %.3f window-thread %.3f\n", presets, seconds, busy);
    for (auto& list : lists)
        list->DestroyWindow();
    return 0;
}
