#include "CombineLayout.h"
#include <algorithm>
#include "OpenTimes.h"
#include "PagesManage.h"

bool RunCombineLayout(CombineSettings& settings, COLORREF outlineColour, CPagesManage& model, CombineCanvasHost& host,
                      bool full)
{
    CombineSettings scaled = settings;
    scaled.cellWidth = int32_t(int64_t(settings.cellWidth) * settings.scale / 100);
    scaled.cellHeight = int32_t(int64_t(settings.cellHeight) * settings.scale / 100);
    if (scaled.cellWidth < 1 || scaled.cellHeight < 1 || !CanvasAllowed(scaled))
        return false;
    // The playback shows the cell layers' pictures, which the pass is about to replace.
    host.StopAnimation();
    if (full) {
        host.SetLayoutStarted();
        model.CancelRendering();
        model.ClearResults();
    }
    settings.outlineColour = RGBQUAD{GetBValue(outlineColour), GetGValue(outlineColour), GetRValue(outlineColour), 255};
    CellStyle style = host.GetCellStyle();
    style.outlineColour = settings.outlineColour;
    style.thickness = settings.thickness;
    style.radius = settings.radius;
    host.SetCellStyle(style);
    const int cells = settings.rows * settings.columns;
    // The light pass leaves the workers running: they must never find the grid half laid.
    std::vector<RECT> grid(size_t(std::max(0, cells)));
    for (int i = 0; i < cells; ++i)
        grid[size_t(i)] = CombineCellRect(scaled, i);
    model.LayGrid(grid);
    // Placeholders take the cells' own size under the combine layout.
    model.m_template.m_combineLayout = 1;
    if (full)
        model.SyncWithTemplate();
    model.m_template.m_move = 1;
    model.m_template.m_transparent = 0;
    style.opacity = settings.opacity;
    host.SetCellStyle(style);
    const CombineCanvas canvas = CanvasOf(scaled);
    settings.canvasWidth = int32_t(canvas.width);
    settings.canvasHeight = int32_t(canvas.height);
    if (full) {
        // The cells render on the model's workers while the canvas is made here; their results
        // are laid in on this thread, after it.
        model.FitMovedPictures();
        host.StartResultTimer();
        model.QueueAllPictures();
        open_times::Scope timed("combine-canvas");
        host.NewCanvas(long(canvas.width), long(canvas.height));
    } else {
        host.ResizeCanvas(long(canvas.width), long(canvas.height));
        model.FitMovedPictures();
        host.RepositionCellLayers();
        host.SetLayersOpacity(BYTE(std::clamp(settings.opacity, 0, 100) * 255 / 100));
    }
    host.MarkModified();
    return true;
}

bool RenderCellsHeadless(CombineSettings& settings, COLORREF outlineColour, CPagesManage& model,
                         std::vector<CZVImage>& cells)
{
    HeadlessCanvas canvas;
    if (!RunCombineLayout(settings, outlineColour, model, canvas, true))
        return false;
    model.StopSlotThreads();
    cells.clear();
    cells.resize(size_t(settings.rows) * size_t(settings.columns));
    for (RenderResult& result : model.TakeResults())
        if (result.slot >= 0 && size_t(result.slot) < cells.size())
            cells[size_t(result.slot)] = std::move(result.image);
    return true;
}
