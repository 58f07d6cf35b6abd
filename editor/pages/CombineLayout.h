#pragma once
// The combiner's layout pass, shared by both settings bars: the grid into the page model, the
// canvas and the cell style into the view, and the model's rendering started again (full pass),
// or only the cells moved and their opacity changed (light pass). The view is reached through
// CombineCanvasHost, which tests fake.
#include <windows.h>
#include <vector>
#include "CellStyle.h"
#include "CombineSettings.h"
#include "ZVImage.h"

class CPagesManage;

class CombineCanvasHost {
public:
    virtual ~CombineCanvasHost() = default;
    virtual void StopAnimation() = 0;
    // Raised by every full pass; the model's last worker answers it (the combiner's reset).
    virtual void SetLayoutStarted() = 0;
    virtual void SetCellStyle(const CellStyle& style) = 0;
    virtual CellStyle GetCellStyle() const = 0;
    virtual void NewCanvas(long width, long height) = 0;
    virtual void ResizeCanvas(long width, long height) = 0;
    // Polls the model's results until its render-done message.
    virtual void StartResultTimer() = 0;
    virtual void RepositionCellLayers() = 0;
    // Every layer above the canvas capped at alpha, the composite rebuilt and repainted.
    virtual void SetLayersOpacity(BYTE alpha) = 0;
    virtual void MarkModified() = 0;
};

// The canvas a pass without a view lays out on: nothing is shown, the style is kept.
class HeadlessCanvas : public CombineCanvasHost {
public:
    void StopAnimation() override {}
    void SetLayoutStarted() override {}
    void SetCellStyle(const CellStyle& s) override { style = s; }
    CellStyle GetCellStyle() const override { return style; }
    void NewCanvas(long, long) override {}
    void ResizeCanvas(long, long) override {}
    void StartResultTimer() override {}
    void RepositionCellLayers() override {}
    void SetLayersOpacity(BYTE) override {}
    void MarkModified() override {}
    CellStyle style;
};

// One pass; the outline colour comes from the colour button. False, with nothing changed, when
// the grid's canvas would pass the image library's caps.
bool RunCombineLayout(CombineSettings& settings, COLORREF outlineColour, CPagesManage& model, CombineCanvasHost& host,
                      bool full);

// A full pass without a view, waited for: cells[i] is cell i's rendered, unstyled picture (empty
// where none came). The model's owner is not told. False when the pass could not run.
bool RenderCellsHeadless(CombineSettings& settings, COLORREF outlineColour, CPagesManage& model,
                         std::vector<CZVImage>& cells);
