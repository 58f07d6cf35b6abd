// The layer panel's repaints while the pointer moves over its cells, for a document of many
// large layers: the panel (one small copy per layer, kept while the layer is unchanged) against
// fitting every full-size layer into its cell at every repaint, on the same cells in the same run.
//   build/wine-run --isolated build/bench/LayerPanelBench.exe [layers] [megapixels]
// (default 40 layers of 12 megapixels; the panel is a window, so the run needs a display).
// Prints both times per repaint and their ratio (ours / peer).
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include "../BenchClock.h"
#include "KQLayerListView.h"
#include "LayerDocument.h"
#include "PicEditView.h"

namespace {

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp(L"LayerPanelBench") {}
};
CBenchApp theApp;

// A picture with a gradient, different per layer, so no two layers are alike.
CZVImage Gradient(long width, long height, int seed)
{
    CZVImage picture;
    picture.Create(DWORD(width), DWORD(height), 24);
    for (long y = 0; y < height; ++y) {
        BYTE* row = picture.GetBits(DWORD(y));
        for (long x = 0; x < width; ++x) {
            row[3 * x] = BYTE(x * 255 / width);
            row[3 * x + 1] = BYTE(y * 255 / height);
            row[3 * x + 2] = BYTE(seed * 37);
        }
    }
    return picture;
}

// What the panel would do without its small copies: every cell's full layer fitted at every
// repaint, into a memory picture of the panel's size.
void PaintFullLayers(CDC& dc, const CSize& size, CKQLayerListView& panel, CPicEditView& view)
{
    dc.FillSolidRect(0, 0, size.cx, size.cy, panel.background);
    for (const CKQLayerListView::Item& item : panel.items) {
        const CZVImage& full = view.doc.layers.layers[size_t(item.index)].displayed;
        CRect box = item.rect;
        box.DeflateRect(6, 5, 6, 30);
        const long w = long(full.GetWidth()), h = long(full.GetHeight());
        int fw = box.Width(), fh = int(int64_t(h) * fw / w);
        if (fh > box.Height()) {
            fh = box.Height();
            fw = int(int64_t(w) * fh / h);
        }
        const CRect fit(box.left, box.top, box.left + fw, box.top + fh);
        full.Draw(dc.m_hDC, fit);
        CBrush border(RGB(192, 192, 192));
        dc.FrameRect(&item.rect, &border);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int layers = argc > 1 ? std::max(2, _wtoi(argv[1])) : 40;
    const double megapixels = argc > 2 ? std::max(0.1, _wtof(argv[2])) : 12.0;
    const long width = long(std::sqrt(megapixels * 1e6 * 4 / 3)), height = width * 3 / 4;

    CWnd host;
    CPicEditView view;
    const bool hosted = host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0) != FALSE;
    if (!hosted || !view.Create(nullptr, L"canvas", WS_CHILD, CRect(0, 0, 400, 300), &host, 1)) {
        std::printf("LayerPanelBench: no canvas window (host %d)\n", int(hosted));
        return 1;
    }
    view.doc.keepSource = 0;
    view.doc.OpenImage(Gradient(width, height, 0));
    for (int i = 1; i < layers; ++i)
        view.doc.AddImageLayer(Gradient(width, height, i), FALSE);
    std::printf("LayerPanelBench: %d layers of %ld x %ld\n", int(view.doc.layers.layers.size()), width, height);

    CKQLayerListView panel;
    panel.SetViewSource([&] { return &view; });
    if (!panel.CreateEx(0, nullptr, L"layers", WS_POPUP | WS_VISIBLE, CRect(0, 0, 260, 700), nullptr, 0)) {
        std::printf("LayerPanelBench: no panel window\n");
        return 1;
    }
    panel.RedrawList();
    benchclock::PumpAll();
    const int cells = int(panel.items.size());
    const int repaints = 60;

    // Ours: the pointer moves from cell to cell; every move repaints.
    const double oursStart = benchclock::Milliseconds();
    for (int i = 0; i < repaints; ++i) {
        const CRect cell = panel.items[size_t(i % cells)].rect;
        panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    }
    const double ours = (benchclock::Milliseconds() - oursStart) / repaints;

    // The peer: the same repaints, each fitting the full layers of the cells that show.
    CClientDC screen(&panel);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CRect client;
    panel.GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    const int peerRepaints = std::max(3, repaints / 10);
    const double peerStart = benchclock::Milliseconds();
    for (int i = 0; i < peerRepaints; ++i) {
        PaintFullLayers(memory, client.Size(), panel, view);
        screen.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    }
    const double peer = (benchclock::Milliseconds() - peerStart) / peerRepaints;
    memory.SelectObject(old);

    std::printf("LayerPanelBench: %d cells shown, %d thumbnails made\n", cells, panel.thumbnailsMade);
    std::printf("LayerPanelBench: repaint while hovering: ours %.2f ms, full layers %.2f ms, ratio %.3f\n", ours, peer,
                peer > 0 ? ours / peer : 0.0);
    panel.DestroyWindow();
    view.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
