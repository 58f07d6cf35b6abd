// The page view's arithmetic.
#include "PageLayout.h"
#include <algorithm>
#include <cmath>
#include "EditorUtils.h"
#include "LayerGeometry.h"
#include "LayeredManage.h"
#include "ZVObjGraph.h"

PageFit FitPageToClient(SIZE page, const RECT& client)
{
    PageFit fit;
    if (page.cx < 1 || page.cy < 1)
        return fit;
    const RECT fitted = CZVObjGraph::CalcFitWindowSize(page, client);
    const long width = fitted.right - fitted.left;
    if (width > 0)
        fit.zoom = float(width) / float(page.cx);
    const CanvasAxis x = PlaceCanvasAxis(page.cx, fit.zoom, client.left, client.right);
    const CanvasAxis y = PlaceCanvasAxis(page.cy, fit.zoom, client.top, client.bottom);
    fit.scrollX = x.scroll != FALSE;
    fit.scrollY = y.scroll != FALSE;
    fit.offsetX = fit.scrollX ? 0 : x.start - client.left;
    fit.offsetY = fit.scrollY ? 0 : y.start - client.top;
    return fit;
}

RandomPlacement ClampPlacement(RandomPlacement p)
{
    p.columns = std::clamp(p.columns, 1, 6);
    p.rows = std::clamp(p.rows, 1, 6);
    p.sizeMin = std::max(p.sizeMin, 1);
    p.sizeMax = std::max(p.sizeMax, p.sizeMin);
    p.angleMin = std::clamp(p.angleMin, 0, 720);
    p.angleMax = std::clamp(p.angleMax, p.angleMin, 720);
    return p;
}

namespace {

struct StoredValue {
    const wchar_t* key;
    int32_t RandomPlacement::*field;
};
const StoredValue kStored[] = {
    {L"RandomSizeMin", &RandomPlacement::sizeMin},   {L"RandomSizeMax", &RandomPlacement::sizeMax},
    {L"RandomAngleMin", &RandomPlacement::angleMin}, {L"RandomAngleMax", &RandomPlacement::angleMax},
    {L"RandomColumns", &RandomPlacement::columns},   {L"RandomRows", &RandomPlacement::rows},
};

// A window coordinate limited to the page: at most where the layer's far side meets the page's,
// never before the page's near side (a layer larger than the page starts at it).
float KeepOnPage(float position, int page, int layer, float zoom, int offset)
{
    const float last = float(page - layer) * zoom + float(offset);
    return std::max(float(offset), std::min(position, last));
}

// The box a picture turned by its angle covers, about its middle.
struct Extent {
    double width, height;
};
Extent TurnedExtent(double width, double height, int degrees)
{
    const double radians = double(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    return Extent{width * c + height * s, width * s + height * c};
}

bool Overlaps(double x, double y, const Extent& e, const RECT& box)
{
    return x < double(box.right) && double(box.left) < x + e.width && y < double(box.bottom) && double(box.top) < y + e.height;
}

// A picture is made smaller down to this side, no further, to find room between kept boxes.
const int kSmallestSide = 16;

} // namespace

bool PlaceOffKeptBoxes(FreePicturePlace& place, const PageOnScreen& page, const std::vector<RECT>& kept)
{
    const double pw = double(page.page.cx), ph = double(page.page.cy);
    if (kept.empty() || pw < 1 || ph < 1)
        return true;
    const double zoom = page.zoom > 0 ? double(page.zoom) : 1.0;
    // The middle where the picture was put, in page pixels: the free place nearest to it wins.
    const double middleX = (double(place.x) - page.offsetX) / zoom + double(place.width) / 2;
    const double middleY = (double(place.y) - page.offsetY) / zoom + double(place.height) / 2;
    const int firstWidth = std::max(place.width, 1);
    for (int width = place.width, height = place.height;;) {
        const Extent e = TurnedExtent(width, height, place.angleDegrees);
        if (e.width <= pw && e.height <= ph) {
            // Where it would lie, and every place where it touches the page's edge or a kept box's
            // (a free place slid up and left until it meets something is one of these), a pixel apart.
            std::vector<double> xs = {std::clamp(middleX - e.width / 2, 0.0, pw - e.width), 0.0, pw - e.width};
            std::vector<double> ys = {std::clamp(middleY - e.height / 2, 0.0, ph - e.height), 0.0, ph - e.height};
            for (const RECT& box : kept) {
                xs.insert(xs.end(), {double(box.right) + 1, double(box.left) - e.width - 1});
                ys.insert(ys.end(), {double(box.bottom) + 1, double(box.top) - e.height - 1});
            }
            bool found = false;
            double bestX = 0, bestY = 0, bestDistance = 0;
            for (double x : xs)
                for (double y : ys) {
                    if (x < 0 || y < 0 || x + e.width > pw || y + e.height > ph)
                        continue;
                    if (std::any_of(kept.begin(), kept.end(), [&](const RECT& box) { return Overlaps(x, y, e, box); }))
                        continue;
                    const double dx = x + e.width / 2 - middleX, dy = y + e.height / 2 - middleY;
                    if (!found || dx * dx + dy * dy < bestDistance) {
                        found = true;
                        bestX = x, bestY = y, bestDistance = dx * dx + dy * dy;
                    }
                }
            if (found) {
                if (width == place.width && bestDistance < 0.25)
                    return true;   // where it was put: nothing kept lies there
                place.outlineWidth = place.outlineWidth * width / firstWidth;
                place.width = width, place.height = height;
                // The unturned top left, the turned box about the same middle.
                place.x = float((bestX + (e.width - double(width)) / 2) * zoom + page.offsetX);
                place.y = float((bestY + (e.height - double(height)) / 2) * zoom + page.offsetY);
                return true;
            }
        }
        if (std::min(width, height) <= kSmallestSide)
            return false;
        width = std::max(1, width * 4 / 5), height = std::max(1, height * 4 / 5);
    }
}

RandomPlacement LoadPlacement(PlacementProfile& profile)
{
    RandomPlacement p;
    for (const StoredValue& v : kStored)
        p.*v.field = profile.GetInt(v.key, p.*v.field);
    return ClampPlacement(p);
}

void SavePlacement(const RandomPlacement& p, PlacementProfile& profile)
{
    for (const StoredValue& v : kStored)
        profile.WriteInt(v.key, p.*v.field);
}

RandomSource DefaultRandomSource()
{
    return [](int low, int high) {
        if (high <= low)
            return low;
        return int(RandomRange(0, uint32_t(int64_t(high) - low)) + int64_t(low));
    };
}

FreePicturePlace PlaceFreePicture(SIZE picture, const PageOnScreen& page, const RandomPlacement& given, int cell,
                                  int outlinePercent, const RandomSource& random, const std::vector<RECT>& kept)
{
    // The grid given is kept however many cells it has: it was sized for the pictures it holds.
    RandomPlacement s = ClampPlacement(given);
    s.columns = std::max(given.columns, 1);
    s.rows = std::max(given.rows, 1);
    FreePicturePlace place;
    const int boxWidth = random(s.sizeMin, s.sizeMax), boxHeight = random(s.sizeMin, s.sizeMax);
    const long w = std::max<long>(picture.cx, 1), h = std::max<long>(picture.cy, 1);
    double scale = w > h ? double(w) / boxWidth : double(h) / boxHeight;
    if (!s.unordered && page.page.cx > 0 && page.page.cy > 0) {
        // In a grid a picture stays inside its cell, with a tenth of the cell to spare.
        const double cellWidth = std::max(1.0, double(page.page.cx) / s.columns * 0.9);
        const double cellHeight = std::max(1.0, double(page.page.cy) / s.rows * 0.9);
        scale = std::max({scale, double(w) / cellWidth, double(h) / cellHeight});
    }
    place.width = int32_t(w), place.height = int32_t(h);
    int shorter = std::min(boxWidth, boxHeight);
    if (scale > 1) {
        place.width = std::max(1, int32_t(w / scale));
        place.height = std::max(1, int32_t(h / scale));
        shorter = std::min(place.width, place.height);
    }
    place.outlineWidth = shorter * outlinePercent / 100;
    place.angleDegrees = random(s.angleMin, s.angleMax);

    const float zoom = page.zoom;
    const long pw = page.page.cx, ph = page.page.cy;
    if (!s.unordered) {
        const int c = std::max(cell, 0) % (s.columns * s.rows);
        float marginX = float(pw) * zoom * 0.02f, marginY = float(ph) * zoom * 0.02f;
        if (s.columns == 1)
            marginX = (float(pw) / 2 - float(place.width) / 2) * zoom;
        else if (s.columns == 2)
            marginX = zoom * 0.1f * float(ph);
        if (s.rows == 1)
            marginY = (float(ph) / 2 - float(place.height) / 2) * zoom;
        else if (s.rows == 2)
            marginY = zoom * 0.1f * float(ph);
        const int cellWidth = int(float(pw) / float(s.columns) * zoom);
        const int cellHeight = int(float(ph) / float(s.rows) * zoom);
        place.x = float(random(10, 50)) * zoom + float((c % s.columns) * cellWidth) + marginX + float(page.offsetX);
        place.y = float(random(10, 50)) * zoom + float((c / s.columns) * cellHeight) + marginY + float(page.offsetY);
        // The margins and the random step never take a picture out of its cell.
        const float cellLeft = float((c % s.columns) * cellWidth + page.offsetX);
        const float cellTop = float((c / s.columns) * cellHeight + page.offsetY);
        place.x = std::max(cellLeft, std::min(place.x, cellLeft + float(cellWidth) - float(place.width) * zoom));
        place.y = std::max(cellTop, std::min(place.y, cellTop + float(cellHeight) - float(place.height) * zoom));
    } else {
        place.x = float(random(10, int(pw - place.width))) * zoom + float(page.offsetX);
        place.y = float(random(10, int(ph - place.height))) * zoom + float(page.offsetY);
    }
    place.x = KeepOnPage(place.x, int(pw), place.width, zoom, page.offsetX);
    place.y = KeepOnPage(place.y, int(ph), place.height, zoom, page.offsetY);
    // A page covered by kept boxes leaves the picture where it was put.
    PlaceOffKeptBoxes(place, page, kept);
    return place;
}

PageCommandState PageLayerCommandState(UINT id, CLayeredManage& layers)
{
    PageCommandState state;
    const CLayerInfo* layer = layers.GetCurrentLayer();
    const int count = int(layers.layers.size());
    const int current = layers.currentId;
    if (id == ID_PAGE_LAYER_TEXT) {
        state.enabled = layer && layer->type == LAYER_TEXT;
        return state;
    }
    if (!layer || current <= 0)
        return state;
    const bool several = count > 1;
    const bool slot = layer->type == LAYER_SLOT_PICTURE;
    switch (id) {
    case ID_PAGE_LAYER_DUPLICATE:
    case ID_PAGE_LAYER_OPTIONS: state.enabled = several && !slot; break;
    case ID_PAGE_LAYER_DELETE:
    case ID_PAGE_LAYER_SHADOW: state.enabled = several; break;
    case ID_PAGE_LAYER_FRONT: state.enabled = several && current < count - 1 && !slot; break;
    case ID_PAGE_LAYER_BACK: state.enabled = several && current > 1 && !slot; break;
    case ID_PAGE_LAYER_LOCKED:
        state.enabled = several;
        state.checked = layer->locked && !slot;
        break;
    case ID_PAGE_LAYER_OUTLINE: state.enabled = !slot && layer->type != LAYER_PAGE_MATERIAL; break;
    default: break;
    }
    return state;
}
