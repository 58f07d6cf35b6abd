#include "LayerDocument.h"
#include <algorithm>
#include <cmath>
#include "ZVObjGraph.h"

namespace {

// The picture reduced to the zoom, at least one pixel each way; the shadow made from the old
// reduced copy goes with it.
void ReduceToZoom(CLayerInfo& layer, float zoom)
{
    layer.ClearZoomedCopy();
    if (layer.zoomedShadowCache.IsValid())
        layer.zoomedShadowCache.Destroy();
    if (!layer.displayed.IsValid())
        return;
    const long w = std::max(1L, static_cast<long>(layer.displayed.GetWidth() * zoom));
    const long h = std::max(1L, static_cast<long>(layer.displayed.GetHeight() * zoom));
    layer.displayed.QIShrink(w, h, &layer.zoomedCopy);
}

// The reduced copy is the picture at this zoom: one made at another zoom (a layer copied and put
// back, a picture replaced) or of another picture has another size and is made again.
bool ReducedCopyFits(const CLayerInfo& layer, float zoom)
{
    if (!layer.zoomedCopy.IsValid() || !layer.displayed.IsValid())
        return false;
    const long w = std::max(1L, static_cast<long>(layer.displayed.GetWidth() * zoom));
    const long h = std::max(1L, static_cast<long>(layer.displayed.GetHeight() * zoom));
    return static_cast<long>(layer.zoomedCopy.GetWidth()) == w && static_cast<long>(layer.zoomedCopy.GetHeight()) == h;
}

} // namespace

void MakeLayerShadow(const CZVImage& picture, RGBQUAD colour, CZVImage& shadow)
{
    shadow = picture;
    shadow.ColorEdge(colour, 5);
    shadow.GaussianBlur(8.0f);
    shadow.AlphaEdge(colour);
    shadow.AlphaSetMax(colour.rgbReserved);
}

void CLayerDocument::ComposeOnto(CZVImage& target, CLayerInfo& layer, POINT offset, bool reduced)
{
    const CZVImage& picture = reduced ? layer.zoomedCopy : layer.displayed;
    if (layer.shadowOn) {
        CZVImage& cache = reduced ? layer.zoomedShadowCache : layer.shadowCache;
        // The blur is the costly step: each shadow is made once and kept until the layer's
        // look changes or its reduced copy is made again.
        if (!cache.IsValid() && picture.IsValid()) {
            CZVImage shadow;
            MakeLayerShadow(picture, layer.shadowColour, shadow);
            cache.Transfer(shadow);
        }
        // The shadow's offset is in picture pixels; the reduced composite's pixels are view
        // pixels, so there it shrinks with the zoom.
        const double scale = reduced ? zoom : 1.0;
        const long sx = static_cast<long>(std::floor(layer.shadowOffsetX * scale + 0.5));
        const long sy = static_cast<long>(std::floor(layer.shadowOffsetY * scale + 0.5));
        if (cache.IsValid())
            target.CombineImage(cache, offset.x + sx, offset.y + sy);
    }
    if (picture.IsValid())
        target.CombineImage(picture, offset.x, offset.y);
}

POINT CLayerDocument::ComposeOffset(const CLayerInfo& layer, bool reduced) const
{
    // Every composition places a layer by its draw origin, where the canvas shows its turned
    // picture, relative to the background.
    const ZVPOINTF base = layers.layers[0].location;
    return reduced ? ScaledCompositeOffset(layer.drawOrigin, base)
                   : CompositeOffset(layer.drawOrigin, base, canvasRect, zoom);
}

void CLayerDocument::ComposeUpperLayers(CZVImage& target, bool reduced, ComposeSet set)
{
    std::vector<CLayerInfo>& list = layers.layers;
    for (size_t i = 1; i < list.size(); ++i) {
        CLayerInfo& layer = list[i];
        if (set != ComposeSet::Every && !layer.visible)
            continue;
        // The canvas draws a layer that it is dragging itself, as it moves.
        if (set == ComposeSet::Canvas && layer.dragging)
            continue;
        if (reduced && (!scaledComposite.IsValid() || !ReducedCopyFits(layer, zoom)))
            ReduceToZoom(layer, zoom);
        ComposeOnto(target, layer, ComposeOffset(layer, reduced), reduced);
    }
}

void CLayerDocument::RebuildComposite()
{
    std::vector<CLayerInfo>& list = layers.layers;
    if (list.empty())
        return;
    if (list.size() == 1 && !composeSingle) {
        composite.Destroy();
        return;
    }
    composite.Copy(list[0].displayed);
    ComposeUpperLayers(composite, false, ComposeSet::Canvas);
}

void CLayerDocument::RebuildScaledComposite()
{
    std::vector<CLayerInfo>& list = layers.layers;
    if (zoom >= 1.0f || list.empty())
        return;
    // Reduced copies outlive a rebuild; dropping the reduced composite (a zoom change) makes
    // every one again.
    if (!scaledComposite.IsValid() || !ReducedCopyFits(list[0], zoom))
        ReduceToZoom(list[0], zoom);
    CZVImage reduced;
    reduced.Copy(list[0].zoomedCopy);
    ComposeUpperLayers(reduced, true, ComposeSet::Canvas);
    scaledComposite.Transfer(reduced);
}

void CLayerDocument::RefreshDrawOrigins()
{
    // As the canvas does before it paints: a turn changed since leaves no stale origin.
    for (size_t i = 1; i < layers.layers.size(); ++i)
        if (!layers.layers[i].dragging)
            UpdateLayerOrigin(&layers.layers[i]);
}

BOOL CLayerDocument::RenderPreview(CZVImage& output)
{
    std::vector<CLayerInfo>& list = layers.layers;
    if (list.empty() || zoom <= 0 || !list[0].displayed.IsValid())
        return FALSE;
    RefreshDrawOrigins();
    CZVImage flat;
    if (!flat.Copy(list[0].displayed))
        return FALSE;
    ComposeUpperLayers(flat, false, ComposeSet::Visible);
    output.Transfer(flat);
    return TRUE;
}

void CLayerDocument::MergeIntoBackground(bool everyLayer)
{
    std::vector<CLayerInfo>& list = layers.layers;
    if (list.empty())
        return;
    RefreshDrawOrigins();
    CLayerInfo& base = list[0];
    ComposeUpperLayers(base.displayed, false, everyLayer ? ComposeSet::Every : ComposeSet::Visible);
    base.ClearZoomedCopy();
    base.ClearShadowCache();
    if (base.displayed.IsValid())
        base.source.Copy(base.displayed);
    layers.DropMergedLayers(everyLayer);
    layers.currentId = 0;
}

void CLayerDocument::CalcLayerTracker(CLayerInfo* layer)
{
    if (!layer)
        return;
    POINT points[5];
    LayerFramePoints(layer->location, layer->width, layer->height, zoom, ScrollX(), ScrollY(), frameMargin, points);
    CRotateTracker frame;
    frame.SetPoints(points);
    frame.Rotate(layer->angle);
    frame.UpdateHandleRects();
    layer->frame = frame;
}

void CLayerDocument::UpdateLayerOrigin(CLayerInfo* layer)
{
    if (!layer)
        return;
    CalcLayerTracker(layer);
    if (layer->angle != 0.0f && layer->displayed.IsValid()) {
        // The turned picture is centred on the layer's own centre. Taken from the frame's whole
        // window pixels its corner would move with the zoom, and so would the place a project
        // writes and the picture an export draws.
        // Whole picture pixels from the place: a half pixel would round either way by the zoom.
        const ZVPOINTF corner = TurnedPictureCorner(*layer);
        layer->drawOrigin = ZVPOINTF{layer->location.x + corner.x * zoom, layer->location.y + corner.y * zoom};
    } else if (layer->angle != 0.0f) {
        const POINT corner = layer->GetFrameTopLeft();
        layer->drawOrigin = ZVPOINTF{static_cast<float>(ScrollX() + corner.x), static_cast<float>(ScrollY() + corner.y)};
    } else {
        layer->drawOrigin = layer->location;
    }
}

float CLayerDocument::GetFitZoom()
{
    if (docWidth < 1 || docHeight < 1)
        return 1.0f;
    const RECT fit = CZVObjGraph::CalcFitWindowSize(SIZE{docWidth, docHeight}, viewRect);
    const long width = fit.right - fit.left;
    return width > 0 ? static_cast<float>(width) / static_cast<float>(docWidth) : 1.0f;
}
