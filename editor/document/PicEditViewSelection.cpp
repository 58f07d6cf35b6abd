// The picture edit view's selection: the outline as a pixel selection of the current layer, the
// tracker kept in step with the outline, select all, and the crop to the tracker.
#include <algorithm>
#include "CanvasDialogs.h"
#include "PicEditView.h"

namespace {

// The one outline on the canvas is the only selection the user sees: it is the pixel selection of
// the current layer alone. Every other layer's, left from an outline applied before another layer
// was picked, goes, so that nothing limits a Copy or an effect out of sight.
void DropPixelSelections(CLayeredManage& layers, const CLayerInfo* keep)
{
    for (CLayerInfo& layer : layers.layers)
        if (&layer != keep) {
            layer.source.SelectionDelete();
            layer.displayed.SelectionDelete();
        }
}

} // namespace

ZVPOINTF CPicEditView::PictureOrigin(CLayerInfo& layer)
{
    if (layer.angle != 0.0f) {
        // A turned layer's picture is drawn about the layer's own centre, not from its frame.
        doc.UpdateLayerOrigin(&layer);
        return layer.drawOrigin;
    }
    const POINT corner = layer.GetFrameTopLeft();
    return ZVPOINTF{static_cast<float>(corner.x + SX()), static_cast<float>(corner.y + SY())};
}

BOOL CPicEditView::ApplySelection()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.pathPoints.size() < 4)
        return TRUE;
    if (!ToolSelects(tool)) {
        ClearSelection();
        return TRUE;
    }
    if (tool == EditTool::Lasso)
        doc.pathPoints.push_back(doc.pathPoints.front());
    newSelection = 0;
    if (m_hWnd)
        SetTimer(kAntsTimer, kAntsPeriod, nullptr);

    const ZVPOINTF origin = PictureOrigin(*layer);
    const int width = static_cast<int>(layer->displayed.GetWidth());
    const int height = static_cast<int>(layer->displayed.GetHeight());
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    std::vector<POINT> pixels;
    pixels.reserve(doc.pathPoints.size());
    size_t left = 0, right = 0, below = 0, above = 0;
    for (const ZVPOINTF& p : doc.pathPoints) {
        int x = static_cast<int>((p.x - origin.x) / zoom);
        int y = static_cast<int>(height - (p.y - origin.y) / zoom);
        if (x < 0) { x = 0; ++left; }
        if (x > width - 1) { x = width - 1; ++right; }
        if (y < 0) { y = 0; ++below; }
        if (y > height - 1) { y = height - 1; ++above; }
        pixels.push_back(POINT{x, y});
    }
    DropPixelSelections(doc.layers, layer);
    layer->displayed.SelectionClear();
    layer->source.SelectionClear();
    const size_t n = pixels.size();
    if (left == n || right == n || below == n || above == n)
        return FALSE;
    if (n == 5 && pixels[1].x == pixels[0].x && pixels[1].y == pixels[0].y && pixels[3].x == pixels[2].x &&
        pixels[3].y == pixels[2].y)
        return FALSE;
    auto addTo = [&](CZVImage& picture) {
        if (!picture.IsValid())
            return;
        if (tool == EditTool::RectSelect || tool == EditTool::SelectAll)
            picture.SelectionAddRectZV(pixels[0], pixels[2], 255);
        else
            picture.SelectionAddPolygonZV(pixels.data(), static_cast<long>(n), 255);
    };
    addTo(layer->displayed);
    addTo(layer->source);
    return TRUE;
}

void CPicEditView::ClearSelection()
{
    if (m_hWnd)
        KillTimer(kAntsTimer);
    antsPhase = 0;
    doc.pathPoints.clear();
    DropPixelSelections(doc.layers, nullptr);
}

void CPicEditView::SelectAll()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer)
        return;
    // The whole picture as it is drawn: a turned one is larger than the layer's own sides.
    const ZVPOINTF origin = PictureOrigin(*layer);
    const bool turned = layer->angle != 0.0f && layer->displayed.IsValid();
    const float width = turned ? float(layer->displayed.GetWidth()) : float(layer->width);
    const float height = turned ? float(layer->displayed.GetHeight()) : float(layer->height);
    dragStart = POINT{static_cast<LONG>(origin.x) - SX(), static_cast<LONG>(origin.y) - SY()};
    const float l = origin.x, t = origin.y;
    const float r = static_cast<float>(static_cast<int>(l + width * doc.zoom));
    const float b = t + height * doc.zoom;
    doc.pathPoints = {ZVPOINTF{l, t}, ZVPOINTF{r, t}, ZVPOINTF{r, b}, ZVPOINTF{l, b}, ZVPOINTF{l, t}};
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    OnAfterPaint();
    if (selectionTracker.m_rect.IsRectEmpty())
        ResetTrackerToOutline();
    ApplySelection();
    RequestRedraw();
}

void CPicEditView::CancelPolygon()
{
    if (doc.pathPoints.empty())
        return;
    polygonClosed = 1;
    doc.pathPoints.clear();
    // The outline gone, nothing stays selected out of sight: effects, adjustments and Copy take
    // the whole layer again, whichever layer the outline was drawn on.
    DropPixelSelections(doc.layers, nullptr);
    ResetTrackerToOutline();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    OnAfterPaint();
}

void CPicEditView::FitOutlineToTracker()
{
    if (doc.pathPoints.empty())
        return;
    const CRect& t = selectionTracker.m_rect;
    const PathBounds b = doc.GetPathBounds();
    // A flat outline (a line) keeps its extent along the flat side.
    const float scaleX = b.width > 0.0f ? t.Width() / b.width : 1.0f;
    const float scaleY = b.height > 0.0f ? t.Height() / b.height : 1.0f;
    for (ZVPOINTF& p : doc.pathPoints) {
        p.x = static_cast<float>(static_cast<int>(p.x * scaleX));
        p.y = static_cast<float>(static_cast<int>(p.y * scaleY));
    }
    const PathBounds b2 = doc.GetPathBounds();
    const int sx = SX(), sy = SY();
    const int dx = static_cast<int>(sx + t.left - b2.x);
    const int dy = static_cast<int>(sy + t.top - b2.y);
    for (ZVPOINTF& p : doc.pathPoints) {
        p.x += dx;
        p.y += dy;
    }
    trackerAnchor = POINT{t.left + sx, t.top + sy};
}

void CPicEditView::ResetTrackerToOutline()
{
    const PathBounds b = doc.GetPathBounds();
    const int sx = SX(), sy = SY();
    selectionTracker.m_rect.SetRect(static_cast<int>(b.x) - sx, static_cast<int>(b.y) - sy,
                                    static_cast<int>(b.x + b.width) - sx, static_cast<int>(b.y + b.height) - sy);
    selectionTracker.m_bMask = FALSE;
    trackerAnchor = POINT{selectionTracker.m_rect.left + sx, selectionTracker.m_rect.top + sy};
}

void CPicEditView::TrackerToCanvasRect()
{
    const int sx = SX(), sy = SY();
    const CRect& t = selectionTracker.m_rect;
    trackerAnchor = POINT{t.left + sx, t.top + sy};
    selectionTracker.m_rectF = tracker::RectF{static_cast<float>(t.left + sx), static_cast<float>(t.top + sy),
                                              static_cast<float>(t.right + sx), static_cast<float>(t.bottom + sy)};
}

void CPicEditView::CanvasToTrackerRect()
{
    const int sx = SX(), sy = SY();
    const tracker::RectF& f = selectionTracker.m_rectF;
    selectionTracker.m_rect.SetRect(static_cast<int>(f.left) - sx, static_cast<int>(f.top) - sy,
                                    static_cast<int>(f.right) - sx, static_cast<int>(f.bottom) - sy);
    trackerAnchor = POINT{selectionTracker.m_rect.left + sx, selectionTracker.m_rect.top + sy};
}

BOOL CPicEditView::CropToTracker()
{
    if (selectionTracker.m_rect.Width() == 0)
        return FALSE;
    RECT crop = TrackerPictureRect();
    const int fixedWidth = GetFixedCropWidth(), fixedHeight = GetFixedCropHeight();
    if (fixedWidth != -1 && fixedHeight != -1) {
        const float s = doc.fitZoom > 0.0f ? 1.0f / doc.fitZoom : 1.0f;
        crop.left = static_cast<int>((trackerAnchor.x - doc.canvasRect.left) * s);
        crop.top = static_cast<int>((trackerAnchor.y - doc.canvasRect.top) * s);
        crop.right = crop.left + fixedWidth;
        crop.bottom = crop.top + fixedHeight;
    }
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (background && background->displayed.IsValid()) {
        CZVImage& picture = background->displayed;
        const long width = static_cast<long>(picture.GetWidth()), height = static_cast<long>(picture.GetHeight());
        // A fixed size near the right or bottom edge keeps to the picture.
        crop.left = std::clamp<long>(crop.left, 0, width);
        crop.top = std::clamp<long>(crop.top, 0, height);
        crop.right = std::clamp<long>(crop.right, 0, width);
        crop.bottom = std::clamp<long>(crop.bottom, 0, height);
        if (crop.right <= crop.left || crop.bottom <= crop.top)
            return FALSE;
        // One step for every layer: the upper layers go with the part of the picture they were on.
        if (doc.historyOn)
            doc.history.BeginCanvasHistory(doc.layers);
        // Their places in picture pixels, taken before the new background lays the canvas out
        // again: each moves by the cut's corner.
        const std::vector<std::pair<double, double>> places = doc.UpperLayerPlaces();
        picture.SelectionClear();
        CZVImage cropped;
        if (!picture.Crop(crop, &cropped) || !SetBackgroundImage(cropped)) {
            doc.history.CancelCanvasHistory();
            return FALSE;
        }
        doc.PlaceUpperLayers(places, -static_cast<double>(crop.left), -static_cast<double>(crop.top));
        if (doc.historyOn)
            doc.history.EndCanvasHistory(doc.layers);
        RequestRedraw();
    }
    selectionTracker.m_rect.SetRectEmpty();
    return TRUE;
}

void CPicEditView::EditLayerShadow()
{
    if (const auto run = GetCanvasDialogs().layerShadow)
        run(*this);
}
