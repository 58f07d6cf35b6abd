/*
 * Keeps one picture's layers in a vector, bottom first, together with the current layer and a
 * serial counter. Renumber sets each id and order to its index after bottom or indexed insertion,
 * deletion, sorting and merging, while AddLayer keeps the caller's id. Serials stay with a layer's
 * content through renumbering and swaps, and GiveSerial keeps them distinct with m_lastSerial at
 * or above the highest. SetPicturePlace records a place in picture pixels with the canvas corner,
 * zoom and location it produced. PlaceStands checks that record, so RelayLayerPlace can lay layers
 * out again without accumulated rounding.
 */
#include "LayeredManage.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Whether the layer still stands where its picture place laid it out, on that canvas.
bool PlaceStands(const CLayerInfo& layer, const RECT& canvas, float zoom)
{
    // This is exact float equality: any change to location, canvas corner or zoom since
    // SetPicturePlace makes it false, as does a placedZoom of 0 or less.
    return layer.placedZoom > 0.0f && layer.placedZoom == zoom && layer.placedCorner.x == canvas.left &&
           layer.placedCorner.y == canvas.top && layer.placedAt.x == layer.location.x && layer.placedAt.y == layer.location.y;
}

// Canvas coordinates at one zoom to those at another.
float MapX(float x, const RECT& oldCanvas, const RECT& newCanvas, float scale)
{
    // Example: x 150 on an old canvas at left 50, with scale 2 and new left 20, gives (150 - 50) ×
    // 2 + 20 = 220.
    return (x - oldCanvas.left) * scale + newCanvas.left;
}

float MapY(float y, const RECT& oldCanvas, const RECT& newCanvas, float scale)
{
    return (y - oldCanvas.top) * scale + newCanvas.top;
}

} // namespace

void CLayeredManage::Renumber()
{
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i].id = layers[i].order = static_cast<int32_t>(i);
}

void CLayeredManage::GiveSerial(CLayerInfo& layer, const CLayerInfo* replaced)
{
    // A serial the layer already has survives unless another layer holds it. The replaced layer is
    // excluded, so a replacement may take over its predecessor's serial.
    if (layer.serial != 0) {
        const bool taken = std::any_of(layers.begin(), layers.end(), [&](const CLayerInfo& other) {
            return &other != replaced && other.serial == layer.serial;
        });
        if (!taken) {
            // Raising m_lastSerial to a kept serial makes every later fresh serial start above it.
            m_lastSerial = std::max(m_lastSerial, layer.serial);
            return;
        }
    }
    layer.serial = ++m_lastSerial;
}

CLayeredManage CLayeredManage::CopyWithoutLayers() const
{
    CLayeredManage copy;
    copy.imageNameCounter = imageNameCounter;
    copy.textNameCounter = textNameCounter;
    copy.shapeNameCounter = shapeNameCounter;
    copy.currentId = currentId;
    copy.currentLocked = currentLocked;
    copy.currentHasAlpha = currentHasAlpha;
    copy.currentType = currentType;
    // The serial counter goes with the copy, so layers added to it get serials beyond those
    // already given out.
    copy.m_lastSerial = m_lastSerial;
    return copy;
}

BOOL CLayeredManage::AddLayer(CLayerInfo layer)
{
    // Duplicate ids are refused. The layer is appended without renumbering, so its id stays what
    // the caller set.
    if (GetLayer(layer.id))
        return FALSE;
    layer.order = static_cast<int32_t>(layers.size());
    GiveSerial(layer, nullptr);
    currentId = layer.id;
    currentType = layer.type;
    layers.push_back(std::move(layer));
    return TRUE;
}

BOOL CLayeredManage::InsertLayerAtBottom(CLayerInfo layer)
{
    GiveSerial(layer, nullptr);
    layers.insert(layers.begin(), std::move(layer));
    Renumber();
    return TRUE;
}

BOOL CLayeredManage::InsertLayerAt(int index, CLayerInfo layer)
{
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(layers.size())));
    GiveSerial(layer, nullptr);
    // Inserts a copy rather than moving the layer, so layer.type can still be read below.
    layers.insert(layers.begin() + at, layer);
    Renumber();
    currentId = static_cast<int32_t>(at);
    currentType = layer.type;
    return TRUE;
}

BOOL CLayeredManage::DeleteLayer(int id)
{
    const auto it = std::find_if(layers.begin(), layers.end(), [id](const CLayerInfo& l) { return l.id == id; });
    const bool found = it != layers.end();
    if (found)
        layers.erase(it);
    // currentId is not adjusted here; GetCurrentLayer pulls an id past the end back to the last
    // layer.
    Renumber();
    return found ? TRUE : FALSE;
}

BOOL CLayeredManage::SwapLayers(int idA, int idB)
{
    CLayerInfo* a = GetLayer(idA);
    CLayerInfo* b = GetLayer(idB);
    if (!a || !b)
        return FALSE;
    if (a == b)
        return TRUE;
    const int32_t aId = a->id, aOrder = a->order, bId = b->id, bOrder = b->order;
    // Swapping exchanges everything, serial included, so the ids and orders are put back
    // afterwards. Each position keeps its numbers while the contents trade places.
    std::swap(*a, *b);
    a->id = aId;
    a->order = aOrder;
    b->id = bId;
    b->order = bOrder;
    return TRUE;
}

BOOL CLayeredManage::MoveLayerTo(int id, ZVPOINTF point, int)
{
    CLayerInfo* layer = GetLayer(id);
    if (!layer)
        return FALSE;
    // The frame moves by whole pixels from the old location's whole part.
    const float oldX = std::trunc(layer->location.x), oldY = std::trunc(layer->location.y);
    // Example: location.x 10.7 truncates to 10, and a target of 15.2 gives dx = 5. The frame moves
    // by 5 while location takes 15.2 exactly.
    const int dx = static_cast<int>(point.x - oldX), dy = static_cast<int>(point.y - oldY);
    layer->location = point;
    // A turned layer is drawn from its frame's corner, not from its location: the picture moves
    // with the frame.
    if (layer->angle != 0.0f)
        layer->drawOrigin = ZVPOINTF{layer->drawOrigin.x + dx, layer->drawOrigin.y + dy};
    else
        layer->drawOrigin = point;
    layer->frame.Offset(dx, dy);
    return TRUE;
}

CLayerInfo* CLayeredManage::GetLayer(int id)
{
    for (CLayerInfo& layer : layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

CLayerInfo* CLayeredManage::GetLayerBySerial(uint32_t serial)
{
    // 0 is the value GiveSerial treats as no serial, so it never selects a layer.
    if (serial == 0)
        return nullptr;
    for (CLayerInfo& layer : layers)
        if (layer.serial == serial)
            return &layer;
    return nullptr;
}

CLayerInfo* CLayeredManage::GetCurrentLayer()
{
    const int count = static_cast<int>(layers.size());
    // An empty list sets currentId to -1.
    if (currentId >= count)
        currentId = count - 1;
    return GetLayer(currentId);
}

void CLayeredManage::ReplaceLayer(int id, CLayerInfo layer)
{
    CLayerInfo* existing = GetLayer(id);
    if (!existing)
        return;
    layer.id = layer.order = id;
    // A layer arriving without a serial inherits the replaced one's. Because GiveSerial excludes
    // the replaced layer, that serial is not counted as taken.
    if (layer.serial == 0)
        layer.serial = existing->serial;
    GiveSerial(layer, existing);
    *existing = std::move(layer);
}

BOOL CLayeredManage::SetBaseImage(const CZVImage& picture)
{
    CLayerInfo* base = GetLayer(0);
    if (!base)
        return FALSE;
    currentId = 0;
    base->displayed = picture;
    base->ClearZoomedCopy();
    // Width and height follow the new picture, and source is set to the same picture before
    // RenderImage runs.
    base->width = static_cast<int32_t>(base->displayed.GetWidth());
    base->height = static_cast<int32_t>(base->displayed.GetHeight());
    base->source = base->displayed;
    base->RenderImage();
    return TRUE;
}

BOOL CLayeredManage::SetBaseSourceImage(const CZVImage& picture)
{
    CLayerInfo* base = GetLayer(0);
    if (!base)
        return FALSE;
    // Only the source changes; the displayed picture, width and height are left as they were.
    base->source = picture;
    return TRUE;
}

void CLayeredManage::RemoveAllLayers()
{
    currentId = 0;
    layers.clear();
}

BOOL CLayeredManage::SortLayers()
{
    if (layers.empty())
        return FALSE;
    // Layers change places by moves: their pictures change hands, no pixel is copied.
    const auto byOrder = [](const CLayerInfo& a, const CLayerInfo& b) { return a.order < b.order; };
    // When the layers are already in order there is no sort, but they are still renumbered to
    // their indices.
    if (std::is_sorted(layers.begin(), layers.end(), byOrder)) {
        Renumber();
        return TRUE;
    }
    // stable_sort keeps layers with equal order in their current relative positions.
    std::stable_sort(layers.begin(), layers.end(), byOrder);
    Renumber();
    return TRUE;
}

void CLayeredManage::ShowAllLayers(bool show)
{
    // Starting at 1 leaves the background layer untouched, here and in the bulk operations below.
    for (size_t i = 1; i < layers.size(); ++i)
        layers[i].visible = show ? 1 : 0;
}

void CLayeredManage::SetLayersOpacity(BYTE alpha)
{
    for (size_t i = 1; i < layers.size(); ++i)
        layers[i].displayed.AlphaSetMax(alpha);
}

void CLayeredManage::SetFrameDelay(DWORD delay)
{
    for (size_t i = 1; i < layers.size(); ++i)
        layers[i].displayed.SetFrameDelay(delay);
}

void CLayeredManage::ScaleUpperLayers(float scaleX, float scaleY)
{
    // Rejects zero, negative, NaN (which fails > 0) and infinite factors.
    if (!(scaleX > 0) || !(scaleY > 0) || !std::isfinite(scaleX) || !std::isfinite(scaleY))
        return;
    for (size_t i = 1; i < layers.size(); ++i) {
        CLayerInfo& layer = layers[i];
        // A factor divides the size: width 300 with scaleX 2 becomes 150. A layer whose new size
        // would be under 1 or beyond int32 is skipped.
        const double w = layer.width / scaleX, h = layer.height / scaleY;
        if (w >= 1.0 && h >= 1.0 && w <= INT32_MAX && h <= INT32_MAX)
            layer.Resize(static_cast<int>(w), static_cast<int>(h), 0, false);
    }
}

void CLayeredManage::RemapLayerPositions(const RECT& oldCanvas, const RECT& newCanvas, float scale)
{
    RemapLayerPositionsXY(oldCanvas, newCanvas, scale, scale);
}

void CLayeredManage::RemapLayerPositionsXY(const RECT& oldCanvas, const RECT& newCanvas, float scaleX, float scaleY)
{
    for (CLayerInfo& layer : layers)
        RemapLayerPosition(layer, oldCanvas, newCanvas, scaleX, scaleY);
}

void CLayeredManage::RemapLayerPosition(CLayerInfo& layer, const RECT& oldCanvas, const RECT& newCanvas, float scaleX, float scaleY)
{
    const float x = MapX(layer.location.x, oldCanvas, newCanvas, scaleX);
    const float y = MapY(layer.location.y, oldCanvas, newCanvas, scaleY);
    // The frame moves by the truncated change while location keeps the exact float, so the two can
    // drift apart by a fraction.
    layer.frame.Offset(static_cast<int>(x - layer.location.x), static_cast<int>(y - layer.location.y));
    layer.location = ZVPOINTF{x, y};
}

void CLayeredManage::RelayLayerPlaces(const RECT& oldCanvas, float oldZoom, const RECT& newCanvas, float newZoom)
{
    for (CLayerInfo& layer : layers)
        RelayLayerPlace(layer, oldCanvas, oldZoom, newCanvas, newZoom);
}

void CLayeredManage::RelayLayerPlace(CLayerInfo& layer, const RECT& oldCanvas, float oldZoom, const RECT& newCanvas, float newZoom)
{
    // Without two positive zooms there is no ratio, so the layer is only carried from the old
    // canvas corner to the new one.
    if (!(oldZoom > 0.0f) || !(newZoom > 0.0f)) {
        RemapLayerPosition(layer, oldCanvas, newCanvas, 1.0f, 1.0f);
        return;
    }
    double x = 0.0, y = 0.0;
    // The picture place is read before location changes, because PlaceStands compares against the
    // current location.
    PicturePlace(layer, oldCanvas, oldZoom, x, y);
    const ZVPOINTF was = layer.location;
    if (PlaceStands(layer, oldCanvas, oldZoom)) {
        SetPicturePlace(layer, x, y, newCanvas, newZoom);
    } else {
        // Moved since it was laid out: its canvas place moves as it always has, and the picture
        // place it stood for is kept from now on.
        const float scale = newZoom / oldZoom;
        // Example: old zoom 1, new zoom 2, location.x 150, old left 50, new left 20. Location
        // becomes 220, and placeX keeps 100.
        layer.location = ZVPOINTF{MapX(was.x, oldCanvas, newCanvas, scale), MapY(was.y, oldCanvas, newCanvas, scale)};
        layer.placeX = x;
        layer.placeY = y;
        layer.placedAt = layer.location;
        layer.placedCorner = POINT{newCanvas.left, newCanvas.top};
        layer.placedZoom = newZoom;
    }
    layer.frame.Offset(static_cast<int>(layer.location.x - was.x), static_cast<int>(layer.location.y - was.y));
}

void CLayeredManage::PicturePlace(const CLayerInfo& layer, const RECT& canvas, float zoom, double& x, double& y)
{
    if (PlaceStands(layer, canvas, zoom)) {
        x = layer.placeX;
        y = layer.placeY;
        return;
    }
    // Example: location.x 130 on a canvas at left 30 and zoom 0.5 is picture x 200.
    const double z = zoom > 0.0f ? zoom : 1.0;
    x = (double(layer.location.x) - canvas.left) / z;
    y = (double(layer.location.y) - canvas.top) / z;
}

void CLayeredManage::SetPicturePlace(CLayerInfo& layer, double x, double y, const RECT& canvas, float zoom)
{
    const double z = zoom > 0.0f ? zoom : 1.0;
    // Example: place 40 at zoom 2 over left 30 gives location.x 110.
    layer.location = ZVPOINTF{float(z * x + canvas.left), float(z * y + canvas.top)};
    layer.placeX = x;
    layer.placeY = y;
    // Recording location, corner and zoom keeps PlaceStands true until one of them changes.
    layer.placedAt = layer.location;
    layer.placedCorner = POINT{canvas.left, canvas.top};
    layer.placedZoom = zoom > 0.0f ? zoom : 1.0f;
}

void CLayeredManage::DropMergedLayers(bool everyLayer)
{
    if (layers.empty())
        return;
    // Layer 0, which took the merge in, always stays. Above it, all layers go for a flatten and
    // only the visible ones for a merge.
    layers.erase(std::remove_if(layers.begin() + 1, layers.end(),
                                [everyLayer](const CLayerInfo& l) { return everyLayer || l.visible != 0; }),
                 layers.end());
    Renumber();
}
