#pragma once
// The annotations of a screen capture as drawing records over one snapshot of the frozen screen:
// Undo draws all records but the last again onto a fresh copy of it. Each record kind has one
// drawing routine, which the capture window also draws with while the user drags, so that a
// replay gives the very pixels that were drawn.
#include <windows.h>
#include <gdiplus.h>
#include <deque>
#include <vector>
#include "KQMemDC.h"
#include "WordArtInfo.h"

// The capture's tools; a record keeps the tool that made it.
enum ScreenCaptureTool : int {
    kToolSelect = 0,
    kToolRectangle = 1,
    kToolEllipse = 2,
    kToolArrow = 3,
    kToolPen = 4,
    kToolText = 5,
    kToolMosaic = 6,
};
// A record of no tool: the picture goes back to the frozen screen there ("Reload"), so that
// Undo brings back what was drawn before it.
const int kRecordReload = 100;

class CSCHistoryData {
public:
    CSCHistoryData() = default;
    virtual ~CSCHistoryData() = default;
    CSCHistoryData(const CSCHistoryData&) = default;
    CSCHistoryData& operator=(const CSCHistoryData&) = default;

    CWordArtInfo wordArt;          // a text record's style, text and place
    std::vector<POINT> points;     // screen pixels
    COLORREF color = RGB(255, 0, 0);
    int width = 2;                 // pen width, or the mosaic block's side
    int type = kToolRectangle;     // a ScreenCaptureTool
};

// Where records are drawn: the working picture with its GDI+ graphics, and a picture of the same
// size that holds the picture as it was before the record (mosaic cells read their means there).
struct CaptureCanvas {
    CKQMemDC& working;
    Gdiplus::Graphics& graphics;
    CKQMemDC& before;
};

// The drawing routines, one per record kind.
void DrawCaptureShape(Gdiplus::Graphics& graphics, int type, POINT from, POINT to, COLORREF color, int width);
void DrawCapturePenSegment(Gdiplus::Graphics& graphics, POINT from, POINT to, COLORREF color, int width);
void DrawCaptureMosaic(CKQMemDC& working, const CKQMemDC& before, POINT at, int size);
void DrawCaptureText(CDC& dc, CWordArtInfo& text);
// One record drawn whole onto the canvas, whose before picture must hold the working picture.
void DrawCaptureRecord(const CaptureCanvas& canvas, CSCHistoryData& record);
// Copies a buffer's pixels into another of the same size (every byte of its padded rows).
void CopyCaptureBuffer(CKQMemDC& to, const CKQMemDC& from);

class CSCHistoryManage {
public:
    CSCHistoryManage() = default;
    virtual ~CSCHistoryManage() = default;
    CSCHistoryManage(const CSCHistoryManage&) = delete;
    CSCHistoryManage& operator=(const CSCHistoryManage&) = delete;

    void AddShape(const POINT* points, int count, COLORREF color, int width, int type);
    void AddText(const CWordArtInfo& text);
    void AddReload();
    void RemoveLast();
    void Clear()
    {
        m_records.clear();
        ++m_changes;
    }
    int Count() const { return static_cast<int>(m_records.size()); }
    const CSCHistoryData& At(int index) const { return m_records[static_cast<size_t>(index)]; }
    // Whether the picture shows something drawn since the snapshot or the last reload.
    bool HasDrawings() const { return !m_records.empty() && m_records.back().type != kRecordReload; }
    // Counts every change of the records (added, taken back, cleared): the same count, the same records.
    unsigned long long Changes() const { return m_changes; }

    // Resets the working picture from the snapshot and draws every record on it, oldest first;
    // the before picture ends equal to the working one.
    void Replay(const CaptureCanvas& canvas);

    CKQMemDC baseSnapshot;   // the frozen screen, never drawn on

private:
    std::deque<CSCHistoryData> m_records;
    unsigned long long m_changes = 0;
};
