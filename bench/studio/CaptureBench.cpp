// The capture's Undo on a 3840 x 2160 frozen screen: replaying 299 of 300 records (pens of 200
// points, mosaic strokes, texts) against drawing the 300 once as the user's strokes do (each
// segment and block as the pointer moves, the committed copy at each release). The buffers are
// the capture's own; no window is needed.
#include <windows.h>
#include <gdiplus.h>
#include <cstdio>
#include <vector>
#include "../BenchClock.h"
#include "SCHistoryManage.h"

namespace {

// Three hundred records cycled over three tools give 100 pens, 100 mosaic strokes and 100 texts.
const int kWidth = 3840, kHeight = 2160, kRecords = 300;

// Writes a gradient into the first kWidth * 3 bytes of each row (three bytes a pixel at 24 bits),
// stepping rows by the buffer's stride.
void Fill(CKQMemDC& buffer)
{
    BYTE* bits = buffer.GetBits();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x)
            bits[static_cast<size_t>(y) * buffer.GetStride() + x] = static_cast<BYTE>(x * 7 + y * 3);
}

// Deterministic points kept 100 pixels inside the frame: x runs from 100 to 3739, so record 0's
// second point is (113, 107).
std::vector<POINT> Stroke(int record, int count)
{
    std::vector<POINT> points;
    for (int i = 0; i < count; ++i)
        points.push_back(POINT{100 + (record * 37 + i * 13) % (kWidth - 200), 100 + (record * 53 + i * 7) % (kHeight - 200)});
    return points;
}

} // namespace

int wmain()
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        CSCHistoryManage history;
        CKQMemDC working, committed;
        for (CKQMemDC* b : {&history.baseSnapshot, &working, &committed})
            b->AdjustGDIBitmap(kWidth, kHeight, 24);
        Fill(history.baseSnapshot);
        // The working and committed buffers start as copies of the base snapshot, so live drawing
        // and replay begin from the same picture.
        CopyCaptureBuffer(working, history.baseSnapshot);
        CopyCaptureBuffer(committed, working);
        Gdiplus::Graphics graphics(working.m_hDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);

        CWordArtInfo text;
        text.SetTextEffect(TE_NO_OUTLINE);
        LOGFONTW font = {};
        font.lfHeight = -72;
        wcscpy_s(font.lfFaceName, L"Arial");
        text.SetLogFont(&font);

        const double liveStart = benchclock::Milliseconds();
        for (int r = 0; r < kRecords; ++r) {
            // r % 3 picks the tool: 0 is a pen of 200 points (199 segments), 1 a mosaic of 20
            // blocks, 2 a text.
            switch (r % 3) {
            case 0: {
                const std::vector<POINT> p = Stroke(r, 200);
                for (size_t i = 1; i < p.size(); ++i)
                    DrawCapturePenSegment(graphics, p[i - 1], p[i], RGB(255, 0, 0), 4);
                history.AddShape(p.data(), static_cast<int>(p.size()), RGB(255, 0, 0), 4, kToolPen);
                break;
            }
            case 1: {
                const std::vector<POINT> p = Stroke(r, 20);
                // Pen segments queued on graphics are flushed into working before the mosaic works
                // on the buffers directly.
                graphics.Flush(Gdiplus::FlushIntentionSync);
                for (const POINT& at : p)
                    DrawCaptureMosaic(working, committed, at, 20);
                history.AddShape(p.data(), static_cast<int>(p.size()), RGB(255, 0, 0), 20, kToolMosaic);
                break;
            }
            default:
                text.m_strText = L"Hello";
                text.SetTextPosX(Stroke(r, 1)[0].x);
                text.SetTextPosY(Stroke(r, 1)[0].y);
                graphics.Flush(Gdiplus::FlushIntentionSync);
                DrawCaptureText(working, text);
                history.AddText(text);
                break;
            }
            // Each record ends as a release does: pending drawing flushed, then working copied
            // into committed.
            graphics.Flush(Gdiplus::FlushIntentionSync);
            CopyCaptureBuffer(committed, working);
        }
        const double live = benchclock::Milliseconds() - liveStart;

        const double undoStart = benchclock::Milliseconds();
        // Undo drops the last record and replays the other 299 onto working.
        history.RemoveLast();
        history.Replay(CaptureCanvas{working, graphics, committed});
        const double undo = benchclock::Milliseconds() - undoStart;
        // A ratio above 1 means the undo took longer than drawing all 300 records live.
        std::printf("capture %dx%d, %d records: drawn live %.0f ms, undo (replay of %d) %.0f ms, ratio %.2f\n", kWidth, kHeight,
                    kRecords, live, kRecords - 1, undo, undo / live);
    }
    // GDI+ shuts down after the braces close, once graphics has been destroyed.
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
