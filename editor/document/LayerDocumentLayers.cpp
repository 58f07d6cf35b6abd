#include "LayerDocument.h"
#include <algorithm>
#include <functional>
#include "ZVUILibApp.h"

BOOL CLayerDocument::AddUpperLayer(CLayerInfo& layer, bool atInsertPoint)
{
    layer.id = static_cast<int32_t>(layers.layers.size());
    // The top left of the part of the picture in view, or the insertion point, on the canvas.
    const int x = atInsertPoint ? insertPoint.x : canvasRect.left;
    const int y = atInsertPoint ? insertPoint.y : canvasRect.top;
    layer.location = ZVPOINTF{static_cast<float>(ScrollX() + x), static_cast<float>(ScrollY() + y)};
    layer.drawOrigin = layer.location;
    layer.visible = layer.framed = layer.movable = layer.selectable = 1;
    layer.picked = 0;
    CalcLayerTracker(&layer);
    CLayerInfo* added = PutLayer(layer, false);
    if (!added)
        return FALSE;
    if (historyOn)
        history.AddHistory(added, HISTORY_ADD);
    return TRUE;
}

BOOL CLayerDocument::AddBlankLayer(RGBQUAD colour, int width, int height)
{
    if (!SidesAllowed(width, height))
        return FALSE;
    CLayerInfo layer;
    if (!layer.displayed.Create(width, height, 24))
        return FALSE;
    layer.displayed.SetRectColor(RECT{0, 0, width, height}, colour, true);
    // A see-through fill needs a plane to carry it: without one the layer shows opaque.
    if (colour.rgbReserved != 255 && layer.displayed.AlphaCreate())
        layer.displayed.AlphaSet(colour.rgbReserved);
    layer.ownAlpha = colour.rgbReserved != 255 ? 1 : 0;
    layer.type = LAYER_IMAGE;
    layer.width = width;
    layer.height = height;
    KeepOrDropSource(layer);
    layer.name = LayerName(TranslateString(L"Layer"), layers.imageNameCounter, true);
    return AddUpperLayer(layer, false);
}

BOOL CLayerDocument::AddImageLayer(const CZVImage& picture, BOOL ownAlpha)
{
    CLayerInfo layer;
    layer.displayed = picture;
    layer.ownAlpha = ownAlpha ? 1 : 0;
    layer.type = LAYER_IMAGE;
    layer.width = static_cast<int32_t>(layer.displayed.GetWidth());
    layer.height = static_cast<int32_t>(layer.displayed.GetHeight());
    KeepOrDropSource(layer);
    layer.name = LayerName(TranslateString(L"Layer"), layers.imageNameCounter, true);
    return AddUpperLayer(layer, false);
}

BOOL CLayerDocument::AddImageFileLayer(const wchar_t* path)
{
    CZVImage picture;
    if (!path || !picture.LoadFile(path))
        return FALSE;
    picture.RotateExif(0);
    picture.IncreaseBpp(24);
    picture.ClearTransColor();
    return AddImageLayer(picture, picture.AlphaIsValid());
}

BOOL CLayerDocument::AddTextLayer(CWordArtInfo settings)
{
    CLayerInfo layer;
    layer.type = LAYER_TEXT;
    layer.name = LayerName(TranslateString(L"Text"), layers.textNameCounter, true);
    layer.wordArt = settings;
    layer.alpha = 255;
    layer.RenderText();
    return AddUpperLayer(layer, true);
}

BOOL CLayerDocument::AddShapeLayer(ShapeSettings settings)
{
    CLayerInfo layer;
    layer.type = LAYER_SHAPE;
    layer.name = LayerName(TranslateString(L"Shape"), layers.shapeNameCounter, true);
    layer.shape = settings;
    layer.alpha = 255;
    layer.RenderShape();
    return AddUpperLayer(layer, true);
}

BOOL CLayerDocument::DuplicateCurrentLayer()
{
    CLayerInfo* current = CurrentLayer();
    if (!current)
        return FALSE;
    CLayerInfo copy(*current);
    // The copy is a layer of its own: the history must not take it for the original.
    copy.serial = 0;
    copy.id = static_cast<int32_t>(layers.layers.size());
    if (copy.type == LAYER_TEXT)
        copy.name = LayerName(TranslateString(L"Text"), layers.textNameCounter, true);
    else if (copy.type == LAYER_SHAPE)
        copy.name = LayerName(TranslateString(L"Shape"), layers.shapeNameCounter, true);
    else if (copy.type == LAYER_BACKGROUND)
        copy.type = LAYER_IMAGE;
    else
        copy.name = LayerName(TranslateString(L"Layer"), layers.imageNameCounter, true);
    CLayerInfo* added = PutLayer(copy, false);
    if (!added)
        return FALSE;
    if (historyOn)
        history.AddHistory(added, HISTORY_ADD);
    return TRUE;
}

int CLayerDocument::FirstStyleStepOf(const CLayerInfo& layer)
{
    const int index = std::min(history.position, history.GetCount() - 1);
    if (index < 0 || layer.serial == 0 || layer.serial == m_styledAddSerial)
        return -1;
    const CHistoryData& record = history.RecordAt(index);
    const bool sameLayerAdded =
        record.kind == HISTORY_LAYER && record.action == HISTORY_ADD && record.GetLayerSerial() == layer.serial;
    return sameLayerAdded ? index : -1;
}

void CLayerDocument::RecordRestyle(CLayerInfo& layer, const std::function<void(CLayerInfo&)>& restyle)
{
    if (!historyOn)
        return;
    const int added = FirstStyleStepOf(layer);
    if (added < 0 || !history.RecordAt(added).HasPixels()) {
        history.AddHistory(&layer, HISTORY_MODIFY);
        return;
    }
    CLayerInfo snapshot = history.RecordAt(added).GetLayer();
    restyle(snapshot);
    UpdateLayerOrigin(&snapshot);
    // The add step at the saved position stays as saved: the restyle is a step of its own.
    if (!history.ReplaceSnapshot(added, snapshot, HISTORY_ADD)) {
        history.AddHistory(&layer, HISTORY_MODIFY);
        return;
    }
    m_styledAddSerial = layer.serial;
}

BOOL CLayerDocument::UpdateTextLayer(CWordArtInfo settings)
{
    // A locked layer keeps its style: no route restyles it.
    CLayerInfo* layer = CurrentLayer();
    if (!layer || layer->type != LAYER_TEXT || layer->locked)
        return FALSE;
    layer->wordArt = settings;
    layer->RenderText();
    UpdateLayerOrigin(layer);
    layers.currentType = LAYER_TEXT;
    RecordRestyle(*layer, [&](CLayerInfo& added) {
        added.wordArt = settings;
        added.RenderText();
    });
    return TRUE;
}

BOOL CLayerDocument::UpdateShapeLayer(ShapeSettings settings, BOOL moveToInsertPoint, int run)
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer || layer->type != LAYER_SHAPE || layer->locked)
        return FALSE;
    const ZVPOINTF placed = {static_cast<float>(ScrollX() + insertPoint.x), static_cast<float>(ScrollY() + insertPoint.y)};
    // The layer's own settings handed back (a click on it in the panel or with the pointer): no
    // step, which would mark the picture and drop the redo steps.
    if (ShapeStandsRecorded(*layer, settings, moveToInsertPoint ? &placed : nullptr))
        return TRUE;
    layer->shape = settings;
    if (moveToInsertPoint)
        layer->location = layer->drawOrigin = placed;
    layer->RenderShape();
    UpdateLayerOrigin(layer);
    layers.currentType = LAYER_SHAPE;
    if (!historyOn)
        return TRUE;
    const bool goesOn = run != 0 && m_shapeRun == run && m_shapeRunSerial == layer->serial &&
                        m_shapeRunMark == history.GetChangeCount() && history.position == history.GetCount() - 1 &&
                        history.ReplaceSnapshot(history.position, *layer, HISTORY_MODIFY);
    if (!goesOn) {
        // The add step puts the shape where it is being drawn, whether or not it moved now.
        RecordRestyle(*layer, [&](CLayerInfo& added) {
            added.location = added.drawOrigin = placed;
            added.shape = settings;
            added.RenderShape();
        });
    }
    m_shapeRun = run;
    m_shapeRunSerial = layer->serial;
    m_shapeRunMark = history.GetChangeCount();
    return TRUE;
}

bool CLayerDocument::ShapeStandsRecorded(const CLayerInfo& layer, const ShapeSettings& settings, const ZVPOINTF* at)
{
    const auto samePlace = [](const ZVPOINTF& a, const ZVPOINTF& b) { return a.x == b.x && a.y == b.y; };
    if (!SameShapeSettings(layer.shape, settings) || (at && !samePlace(layer.location, *at)))
        return false;
    if (!historyOn)
        return true;
    // The layer's state as the history holds it at its position must be so too: a drawn shape
    // is reshaped live and recorded by the settings handed on release. The state may be that of
    // a step of its own, of a whole-canvas step, or the base kept for a layer that was opened
    // with the picture or whose steps went past the limit.
    const CLayerInfo* fields = history.FindRecordedLayerFields(layer.serial);
    return fields && fields->type == LAYER_SHAPE && SameShapeSettings(fields->shape, settings) &&
           samePlace(fields->location, layer.location);
}

void CLayerDocument::CommitCurrentLayer(BOOL bakeRotation)
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer)
        return;
    // The step holds the layer as it stays: its pictures agree before it is recorded.
    if (bakeRotation)
        BakeTurn(*layer);
    if (historyOn)
        history.AddHistory(layer, HISTORY_MODIFY);
}

bool CLayerDocument::CommitLayerOptions(const CLayerInfo& opened)
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer || layer->serial != opened.serial)
        return false;
    const bool same = layer->alpha == opened.alpha && layer->width == opened.width && layer->height == opened.height &&
                      layer->angle == opened.angle && layer->location.x == opened.location.x &&
                      layer->location.y == opened.location.y && layer->keepAspect == opened.keepAspect;
    if (!same) {
        CommitCurrentLayer(FALSE);
        return true;
    }
    const int id = layer->id;
    layers.ReplaceLayer(id, opened);
    CalcLayerTracker(layers.GetLayer(id));
    return false;
}

void CLayerDocument::BakeTurn(CLayerInfo& layer)
{
    // A text or a shape is drawn again from its settings at every change: pixels made its own
    // here would be drawn over, level, by the next one.
    if (layer.type == LAYER_TEXT || layer.type == LAYER_SHAPE)
        return;
    // The shown picture becomes the layer's own, unturned, where it is shown.
    UpdateLayerOrigin(&layer);
    const ZVPOINTF shown = layer.drawOrigin;
    // What the shown picture would be at full opacity, measured before the fields change: the
    // new source takes the shown pixels without the opacity cap.
    const bool capped = keepSource && layer.alpha < 255 && IsRasterLayerKind(layer.type);
    const CZVImage uncapped = capped ? layer.RenderUncapped() : CZVImage();
    layer.width = static_cast<int32_t>(layer.displayed.GetWidth());
    layer.height = static_cast<int32_t>(layer.displayed.GetHeight());
    layer.angle = 0.0f;
    layer.location = shown;
    layer.drawOrigin = layer.location;
    // The adjustments are in the pixels now: a render from the new source must not add them again.
    layer.brightness = layer.contrast = layer.saturation = 0;
    layer.colorizeBlend = 0;
    layer.borderOn = 0;
    layer.ClearZoomedCopy();
    layer.ClearShadowCache();
    CalcLayerTracker(&layer);
    KeepOrDropSource(layer);
    if (capped)
        LiftOpacityCap(layer.displayed, static_cast<BYTE>(std::max(layer.alpha, 0)), &uncapped, layer.source,
                       RECT{0, 0, layer.width, layer.height});
}

void CLayerDocument::ShowAllLayers(bool show)
{
    const auto differs = [show](const CLayerInfo& layer) { return (layer.visible != 0) != show; };
    if (layers.layers.size() < 2 || std::none_of(layers.layers.begin() + 1, layers.layers.end(), differs))
        return;
    if (historyOn)
        history.BeginCanvasHistory(layers);
    layers.ShowAllLayers(show);
    if (historyOn)
        history.EndCanvasHistory(layers);
}

BOOL CLayerDocument::NudgeCurrentLayer(int dx, int dy)
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer || layer->id == 0 || layer->locked || layer->type == LAYER_SLOT_PICTURE || (!dx && !dy))
        return FALSE;
    const float x = zoom * dx, y = zoom * dy;
    {
        CDocumentLockScope hold(lock);
        layer->location.x += x;
        layer->location.y += y;
        layer->drawOrigin.x += x;
        layer->drawOrigin.y += y;
        layer->dragAnchor.x = static_cast<LONG>(layer->dragAnchor.x + x);
        layer->dragAnchor.y = static_cast<LONG>(layer->dragAnchor.y + y);
        layer->frame.Offset(static_cast<int>(x), static_cast<int>(y));
    }
    if (!historyOn)
        return TRUE;
    // Nudges one after another, with nothing else between them, undo as one step.
    const bool goesOn = m_nudgeSerial == layer->serial && m_nudgeMark == history.GetChangeCount() &&
                        history.position == history.GetCount() - 1 &&
                        history.ReplaceSnapshot(history.position, *layer, HISTORY_MODIFY);
    if (!goesOn)
        history.AddHistory(layer, HISTORY_MODIFY);
    m_nudgeSerial = layer->serial;
    m_nudgeMark = history.GetChangeCount();
    return TRUE;
}

BOOL CLayerDocument::RasterizeCurrentLayer()
{
    CLayerInfo* layer = CurrentLayer();
    // Only what is drawn from settings converts: the background or a picture layer made a
    // picture layer again would lose its adjustments and turn, or leave the picture without
    // the background that its project is built on.
    if (!layer || layer->locked || (layer->type != LAYER_TEXT && layer->type != LAYER_SHAPE))
        return FALSE;
    // The drawn picture, turned as shown, becomes the picture layer's own, at full opacity: the
    // layer's opacity stays a setting of the picture layer.
    layer->RedrawSourceUncapped();
    layer->type = LAYER_IMAGE;
    layers.currentType = LAYER_IMAGE;
    BakeTurn(*layer);
    return TRUE;
}

namespace {

// A pixel operation on the layer's original picture, kept as the new original and shown.
template <class Operation>
bool ChangeLayerPixels(CLayerInfo& layer, const Operation& operation)
{
    // On the original itself when the layer keeps one (the shown picture is rendered from it
    // next), which spares two copies of the whole picture; else on the shown picture, which
    // becomes the original.
    if (layer.source.IsValid()) {
        if (!operation(layer.source))
            return false;
    } else {
        if (!layer.displayed.IsValid() || !operation(layer.displayed))
            return false;
        layer.source.Copy(layer.displayed);
    }
    layer.RenderImage();
    layer.ClearShadowCache();
    return true;
}

} // namespace

void CLayerDocument::EdgeCurrentLayer()
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer || !ChangeLayerPixels(*layer, [](CZVImage& p) { return p.Edge(2); }))
        return;
    if (historyOn)
        history.AddHistory(layer, HISTORY_MODIFY);
}

void CLayerDocument::FilterCurrentLayer(long kernel[9])
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer || !kernel || !ChangeLayerPixels(*layer, [kernel](CZVImage& p) { return p.Filter(kernel, 3, -1, 127); }))
        return;
    if (historyOn)
        history.AddHistory(layer, HISTORY_MODIFY);
}

BOOL CLayerDocument::DeleteCurrentLayer()
{
    CLayerInfo* layer = CurrentLayer();
    if (!layer || layers.currentId == 0 || layer->locked)
        return FALSE;
    if (historyOn)
        history.AddHistory(layer, HISTORY_DELETE);
    layers.DeleteLayer(layers.currentId);
    --layers.currentId;
    return TRUE;
}

void CLayerDocument::FlattenImage()
{
    if (layers.layers.empty())
        return;
    if (historyOn)
        history.AddLayersHistory(&layers);
    MergeIntoBackground(true);
    if (historyOn)
        history.KeepMergeResult(layers.layers[0]);
}

void CLayerDocument::MergeVisibleLayers()
{
    if (layers.layers.empty())
        return;
    if (historyOn)
        history.AddMergeHistory(&layers);
    MergeIntoBackground(false);
    if (historyOn)
        history.KeepMergeResult(layers.layers[0]);
}

void CLayerDocument::ApplyHistoryRecord(CHistoryData* record)
{
    if (!record)
        return;
    if (record->kind == HISTORY_FLATTEN || record->kind == HISTORY_MERGE) {
        const bool everyLayer = record->kind == HISTORY_FLATTEN;
        if (!record->HasMergeResult() || layers.layers.empty()) {
            MergeIntoBackground(everyLayer);
            return;
        }
        // The background exactly as the step made it, written into its own pictures.
        CLayerInfo state;
        state.displayed.Transfer(layers.layers[0].displayed);
        state.source.Transfer(layers.layers[0].source);
        record->GetLayerInto(state);
        layers.ReplaceLayer(0, std::move(state));
        layers.DropMergedLayers(everyLayer);
        layers.currentId = 0;
        return;
    }
    if (record->kind == HISTORY_CANVAS) {
        CLayeredManage after;
        if (record->GetLayerListAfter(after))
            layers = after;
        return;
    }
    if (record->kind != HISTORY_LAYER)
        return;
    if (record->action == HISTORY_SWAP) {
        if (layers.SwapLayers(record->swapIdA, record->swapIdB))
            layers.currentId += record->swapIdA < record->swapIdB ? 1 : -1;
        return;
    }
    // The layer is found by its serial wherever later changes have moved it; a record from
    // before serials existed falls back on the id.
    const uint32_t serial = record->GetLayerSerial();
    CLayerInfo* target = serial ? layers.GetLayerBySerial(serial) : layers.GetLayer(record->GetLayerId());
    switch (record->action) {
    case HISTORY_ADD: {
        CLayerInfo snapshot = record->GetLayer();
        snapshot.id = static_cast<int32_t>(layers.layers.size());
        layers.AddLayer(snapshot);
        break;
    }
    case HISTORY_DELETE:
        if (target)
            layers.DeleteLayer(target->id);
        break;
    case HISTORY_MODIFY:
        if (target) {
            // Written into the layer's own pictures, as an undo is.
            CLayerInfo state;
            state.displayed.Transfer(target->displayed);
            state.source.Transfer(target->source);
            record->GetLayerInto(state);
            const int id = target->id;
            layers.ReplaceLayer(id, std::move(state));
            layers.currentId = id;
        }
        break;
    default:
        break;
    }
}

float CLayerDocument::GetCurrentLayerAngle()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->angle : 0.0f;
}

ZVPOINTF CLayerDocument::GetCurrentLayerLocation()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->location : ZVPOINTF{0, 0};
}

ZVPOINTF CLayerDocument::GetCurrentLayerAngleOrigin()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->drawOrigin : ZVPOINTF{0, 0};
}

int CLayerDocument::GetCurrentLayerWidth()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->width : 0;
}

int CLayerDocument::GetCurrentLayerHeight()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->height : 0;
}

int CLayerDocument::GetCurrentLayerOpacity()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? static_cast<int>(layer->alpha / 2.55 + 0.5) : 0;
}

int CLayerDocument::GetCurrentLayerShadow()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->shadowOn : 0;
}

int CLayerDocument::GetCurrentLayerShadowAngle()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->shadowAngle : 0;
}

int CLayerDocument::GetCurrentLayerShadowDistance()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->shadowDistance : 0;
}

int CLayerDocument::GetCurrentLayerShadowOffsetX()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->shadowOffsetX : 0;
}

int CLayerDocument::GetCurrentLayerShadowOffsetY()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->shadowOffsetY : 0;
}

RGBQUAD CLayerDocument::GetCurrentLayerShadowColor()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->shadowColour : RGBQUAD{0x80, 0x80, 0x80, 0};
}

BOOL CLayerDocument::GetCurrentLayerKeepAspect()
{
    const CLayerInfo* layer = CurrentLayer();
    return layer ? layer->keepAspect : 0;
}

CZVImage* CLayerDocument::GetCurrentLayerImage()
{
    CLayerInfo* layer = CurrentLayer();
    return layer ? &layer->displayed : nullptr;
}

CZVImage* CLayerDocument::GetCurrentLayerSourceImage()
{
    CLayerInfo* layer = CurrentLayer();
    return layer ? &layer->source : nullptr;
}

void CLayerDocument::SetCurrentLayerLocation(float x, float y)
{
    if (CLayerInfo* layer = CurrentLayer())
        layer->location = ZVPOINTF{x, y};
}

void CLayerDocument::SetCurrentLayerAngleOrigin(float x, float y)
{
    if (CLayerInfo* layer = CurrentLayer())
        layer->drawOrigin = ZVPOINTF{x, y};
}

void CLayerDocument::SetCurrentLayerKeepAspect(BOOL keep)
{
    if (CLayerInfo* layer = CurrentLayer())
        layer->keepAspect = keep ? 1 : 0;
}

CZVImage* CLayerDocument::GetBackgroundImage()
{
    CLayerInfo* base = layers.GetLayer(0);
    return base ? &base->displayed : nullptr;
}

void CLayerDocument::SetImageDPI(int dpi)
{
    CLayerInfo* base = layers.GetLayer(0);
    if (!base)
        return;
    for (CZVImage* p : {&base->displayed, &base->source})
        if (p->IsValid()) {
            p->SetXDPI(dpi);
            p->SetYDPI(dpi);
        }
}

BOOL CLayerDocument::SaveCurrentLayerImage(const wchar_t* path, int type)
{
    CLayerInfo* layer = CurrentLayer();
    return layer && path && layer->displayed.SaveFile(path, static_cast<DWORD>(type)) ? TRUE : FALSE;
}
