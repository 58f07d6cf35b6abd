// The picture edit view's layer commands: adding text, shape and material layers, duplicating,
// reordering, flipping, the transparency gradient, resizing, the options and rename dialogs,
// locking, showing, deleting, the conversion of drawn layers before raster operations, and the
// layer menu with its enable rules.
#include <algorithm>
#include <cmath>
#include "CanvasDialogs.h"
#include "EditorAppState.h"
#include "MessageBox.h"
#include "PicEditView.h"
#include "ZVUILibApp.h"

namespace {

// The layer that commands may change: present and not locked.
CLayerInfo* EditableLayer(CLayerDocument& doc)
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    return layer && !layer->locked ? layer : nullptr;
}

} // namespace

CPicEditView::LayerMenuItem CPicEditView::LayerMenuRule(UINT id, const LayerMenuFacts& f)
{
    const bool upper = f.currentId != 0;
    switch (id) {
    case ID_LAYER_VISIBLE: return {true, f.visible};
    case ID_LAYER_LOCKED: return {upper, f.locked};
    case ID_LAYER_DUPLICATE: return {true, false};
    case ID_LAYER_FRONT: return {upper && f.currentId != f.count - 1, false};
    case ID_LAYER_BACK: return {upper && f.currentId != 1, false};
    case ID_LAYER_EDIT_TEXT: return {f.type == LAYER_TEXT && !f.locked, false};
    case ID_LAYER_DELETE:
    case ID_LAYER_RENAME:
    case ID_LAYER_OPTIONS: return {upper, false};
    default: return {false, false};
    }
}

bool CPicEditView::GradientOfCommand(UINT id, long& start, long& end, long& mode)
{
    static const struct {
        UINT id;
        long start, end, mode;
    } gradients[] = {{33092, 100, 0, 1}, {33093, 100, 0, 2}, {33094, 100, 0, 4}, {33095, 100, 0, 8}, {33090, 0, 100, 16}};
    for (const auto& g : gradients)
        if (g.id == id) {
            start = g.start;
            end = g.end;
            mode = g.mode;
            return true;
        }
    return false;
}

bool CPicEditView::EnsureImageLayer(std::optional<CLayerInfo>* converted)
{
    if (converted)
        converted->reset();
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer || (layer->type != LAYER_TEXT && layer->type != LAYER_SHAPE))
        return true;
    LetGoOfPress();
    const int answer =
        BCGPMessageBox(m_hWnd, TranslateString(L"Only the converted image layer can continue to operate. Whether to convert?"),
                       TranslateString(L"Continue"), MB_OKCANCEL);
    if (answer != IDOK)
        return false;
    // The box may have let messages through: look the layer up again.
    CLayerInfo* asked = EditableLayer(doc);
    if (!asked)
        return false;
    if (converted)
        converted->emplace(*asked);
    doc.RasterizeCurrentLayer();
    doc.layers.currentType = LAYER_IMAGE;
    NotifyLayersChanged();
    return true;
}

void CPicEditView::PutBackConvertedLayer(std::optional<CLayerInfo>& converted)
{
    if (!converted)
        return;
    // Found by serial: the dialog may have moved the current layer, never the list.
    if (CLayerInfo* layer = doc.layers.GetLayerBySerial(converted->serial)) {
        const int id = layer->id;
        const int32_t type = converted->type;
        doc.layers.ReplaceLayer(id, std::move(*converted));
        doc.layers.currentId = id;
        doc.layers.currentType = type;
        NotifyLayersChanged();
        RequestRedraw();
    }
    converted.reset();
}

// ---- adding layers ----

BOOL CPicEditView::AddTextLayer(CWordArtInfo settings)
{
    if (m_hWnd)
        SetFocus();
    if (!doc.AddTextLayer(settings))
        return FALSE;
    RequestRedraw();
    currentChanged = 1;
    NotifyLayersChanged();
    return TRUE;
}

BOOL CPicEditView::SetTextLayer(CWordArtInfo settings)
{
    if (!doc.UpdateTextLayer(settings))
        return FALSE;
    RequestRedraw();
    return TRUE;
}

BOOL CPicEditView::AddShapeLayer(ShapeSettings settings)
{
    if (m_hWnd)
        SetFocus();
    if (!doc.AddShapeLayer(settings))
        return FALSE;
    RequestRedraw();
    currentChanged = 1;
    NotifyLayersChanged();
    return TRUE;
}

BOOL CPicEditView::SetShapeSettings(ShapeSettings settings, int run)
{
    if (!doc.UpdateShapeLayer(settings, FALSE, run))
        return FALSE;
    RequestRedraw();
    return TRUE;
}

BOOL CPicEditView::AddMaterialLayer(const wchar_t* path)
{
    if (m_hWnd)
        SetFocus();
    CLayerInfo layer;
    if (!path || !layer.displayed.LoadFile(path))
        return FALSE;
    layer.displayed.RotateExif(0);
    layer.displayed.IncreaseBpp(24);
    layer.displayed.ClearTransColor();
    layer.ownAlpha = layer.displayed.AlphaIsValid() ? 1 : 0;
    layer.id = static_cast<int32_t>(doc.layers.layers.size());
    layer.type = LAYER_IMAGE;
    // Named as every other picture layer, so the layer list and the rename dialog show a name.
    layer.name = doc.LayerName(TranslateString(L"Layer"), doc.layers.imageNameCounter, true);
    layer.width = static_cast<int32_t>(layer.displayed.GetWidth());
    layer.height = static_cast<int32_t>(layer.displayed.GetHeight());
    if (doc.keepSource)
        layer.source.Copy(layer.displayed);
    // Wider than a third of the canvas: fitted into a square of that third.
    const int third = doc.docWidth / 3;
    if (third >= 1 && layer.width > third) {
        const double scale = static_cast<double>(third) / std::max(layer.width, layer.height);
        const int w = std::max(1, static_cast<int>(layer.width * scale));
        const int h = std::max(1, static_cast<int>(layer.height * scale));
        layer.Resize(w, h, w, false);
    }
    // Centred on the picture: its place in picture pixels, which the zooms keep.
    CLayeredManage::SetPicturePlace(layer, (doc.docWidth - layer.width) * 0.5, (doc.docHeight - layer.height) * 0.5,
                                    doc.canvasRect, doc.zoom);
    layer.drawOrigin = layer.location;
    layer.angle = 0;
    layer.visible = layer.framed = layer.movable = layer.selectable = 1;
    doc.CalcLayerTracker(&layer);
    if (!doc.layers.AddLayer(layer))
        return TRUE;
    doc.layers.currentType = LAYER_IMAGE;
    if (doc.historyOn)
        doc.history.AddHistory(doc.layers.GetCurrentLayer(), HISTORY_ADD);
    RequestRedraw();
    currentChanged = 1;
    NotifyLayersChanged();
    return TRUE;
}

void CPicEditView::DuplicateLayerImage()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || !layer->displayed.IsValid())
        return;
    const CZVImage copy(layer->displayed);
    if (doc.AddImageLayer(copy, copy.AlphaIsValid()))
        RequestRedraw();
    NotifyLayersChanged();
}

// ---- order ----

BOOL CPicEditView::BringLayerForward()
{
    doc.layers.GetCurrentLayer();
    const int id = doc.layers.currentId;
    if (id <= 0)
        return FALSE;
    if (doc.layers.SwapLayers(id, id + 1)) {
        if (doc.historyOn)
            doc.history.AddSwapHistory(id, id + 1);
        doc.layers.currentId = id + 1;
    }
    RequestRedraw();
    return TRUE;
}

BOOL CPicEditView::SendLayerBackward()
{
    doc.layers.GetCurrentLayer();
    const int id = doc.layers.currentId;
    if (id <= 0)
        return FALSE;
    // The background stays at the bottom.
    if (id > 1 && doc.layers.SwapLayers(id, id - 1)) {
        if (doc.historyOn)
            doc.history.AddSwapHistory(id, id - 1);
        doc.layers.currentId = id - 1;
    }
    RequestRedraw();
    return TRUE;
}

// ---- pixels and size ----

void CPicEditView::FlipLayerVertical()
{
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer)
        return;
    ClearSelection();
    frame.Reset();
    layer->FlipVertical();
    if (doc.historyOn) {
        doc.history.AddHistory(layer, HISTORY_MODIFY);
        doc.history.MarkNewestTurn(HISTORY_TURN_FLIP);
    }
    RequestRedraw();
}

void CPicEditView::FlipLayerHorizontal()
{
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer)
        return;
    ClearSelection();
    frame.Reset();
    layer->FlipHorizontal();
    if (doc.historyOn) {
        doc.history.AddHistory(layer, HISTORY_MODIFY);
        doc.history.MarkNewestTurn(HISTORY_TURN_MIRROR);
    }
    RequestRedraw();
}

void CPicEditView::ApplyTransparentGradient(long start, long end, long mode)
{
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer)
        return;
    if (layer->source.IsValid())
        layer->displayed.Copy(layer->source);
    if (!layer->displayed.MakeAlpha(start, end, mode))
        return;
    layer->source.Copy(layer->displayed);
    layer->RenderImage();
    layer->ClearShadowCache();
    if (doc.historyOn)
        doc.history.AddHistory(layer, HISTORY_MODIFY);
    RequestRedraw();
}

void CPicEditView::ResizeLayer(int width, int height)
{
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer || width < 1 || height < 1)
        return;
    resizeRatioX = static_cast<float>(layer->width) / width;
    resizeRatioY = static_cast<float>(layer->height) / height;
    layer->Resize(width, height, width, false);
}

void CPicEditView::SetLayerOptions(int alpha, int width, int height)
{
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer)
        return;
    if (width >= 1 && height >= 1) {
        resizeRatioX = static_cast<float>(layer->width) / width;
        resizeRatioY = static_cast<float>(layer->height) / height;
    }
    SetSelectedLayerAlpha(alpha, width, height);
    if (layer->type == LAYER_SHAPE)
        SetHostShapeSettings(layer->shape);
}

// ---- deleting ----

bool CPicEditView::PlainLayerForPixels(std::optional<CLayerInfo>* unturned)
{
    if (unturned)
        unturned->reset();
    // The whitened pixels become the layer's own picture: a drawn layer turns into a picture
    // layer first (the user may refuse), and a turned one keeps its turn in its pixels, or every
    // later render and a reopened project would turn the already turned picture again.
    if (!EnsureImageLayer())
        return false;
    CLayerInfo* layer = EditableLayer(doc);
    if (layer && layer->angle != 0.0f) {
        if (unturned)
            unturned->emplace(*layer);
        BakeRotation(*layer);
    }
    return true;
}

bool CPicEditView::ReadyToCutSelection()
{
    // Refused whole: a Cut that copies and keeps the layer would look like it worked.
    if (RefuseLockedDelete())
        return false;
    CLayerInfo* layer = EditableLayer(doc);
    if (!ToolSelects(tool) || !layer || doc.pathPoints.size() < 4 || !ApplySelection())
        return true;
    return PlainLayerForPixels();
}

BOOL CPicEditView::DeleteSelectionOrLayer()
{
    // The press that was running ends first, with its own step.
    EndPress();
    if (RefuseLockedDelete())
        return FALSE;
    BOOL deleted = FALSE;
    CLayerInfo* layer = EditableLayer(doc);
    if (ToolSelects(tool)) {
        // A selection that misses the layer changes nothing, not even the layer's kind.
        if (layer && doc.pathPoints.size() >= 4 && ApplySelection() && PlainLayerForPixels() &&
            (layer = EditableLayer(doc)) != nullptr) {
            layer->ClearZoomedCopy();
            if (ApplySelection() && layer->displayed.SetSelectionColor(RGB(255, 255, 255))) {
                if (doc.keepSource)
                    layer->CommitImage();
                else
                    layer->ClearSourceImage();
                layer->displayed.SelectionDelete();
                layer->source.SelectionDelete();
                doc.pathPoints.clear();
                selectionTracker.m_rect.SetRectEmpty();
                RequestRedraw();
                if (doc.historyOn)
                    doc.history.AddHistory(layer, HISTORY_MODIFY);
            }
        }
    } else if (layer && doc.layers.currentId != 0) {
        if (doc.historyOn)
            doc.history.AddHistory(layer, HISTORY_DELETE);
        doc.layers.DeleteLayer(doc.layers.currentId);
        if (--doc.layers.currentId == 0)
            frame.Reset();
        RequestRedraw();
        deleted = TRUE;
    }
    currentChanged = 1;
    NotifyLayersChanged();
    return deleted;
}

// ---- the layer menu ----

void CPicEditView::OnLayerVisible()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer)
        return;
    layer->visible = layer->visible ? 0 : 1;
    doc.CommitCurrentLayer(FALSE);
    RequestRedraw();
    NotifyLayersChanged();
}

void CPicEditView::OnLayerLocked()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0)
        return;
    layer->locked = layer->locked ? 0 : 1;
    doc.layers.currentLocked = layer->locked;
    doc.CommitCurrentLayer(FALSE);
    RequestRedraw();
    NotifyLayersChanged();
}

void CPicEditView::OnLayerDuplicate()
{
    if (doc.DuplicateCurrentLayer())
        RequestRedraw();
    NotifyLayersChanged();
}

void CPicEditView::OnLayerDelete()
{
    EndPress();
    if (RefuseLockedDelete())
        return;
    if (doc.DeleteCurrentLayer())
        RequestRedraw();
    NotifyLayersChanged();
}

void CPicEditView::OnLayerFront()
{
    BringLayerForward();
    NotifyLayersChanged();
}

void CPicEditView::OnLayerBack()
{
    SendLayerBackward();
    NotifyLayersChanged();
}

void CPicEditView::OnEditText()
{
    CLayerInfo* layer = EditableLayer(doc);
    if (!layer || layer->type != LAYER_TEXT)
        return;
    IEditorHost* host = Host();
    if (!host)
        return;
    // The text sheet starts from the layer's settings.
    CTextLayerStyleEdit edit(layer->wordArt);
    edit.End(host->RunTextSheet(false));
}

bool CPicEditView::OnNewText()
{
    IEditorHost* host = Host();
    if (!host)
        return false;
    const CLayerInfo* before = doc.layers.GetCurrentLayer();
    const uint32_t selected = before ? before->serial : 0;
    doc.layers.currentId = 0;
    doc.layers.currentType = LAYER_BACKGROUND;
    if (host->RunTextSheet(true))
        return true;
    if (const CLayerInfo* layer = doc.layers.GetLayerBySerial(selected)) {
        doc.layers.currentId = layer->id;
        doc.layers.currentType = layer->type;
        doc.layers.currentLocked = layer->locked;
        doc.layers.currentHasAlpha = layer->displayed.AlphaIsValid() ? 1 : 0;
    }
    RequestRedraw();
    NotifyLayersChanged();
    return false;
}

void CPicEditView::OnRenameLayer()
{
    if (const auto run = GetCanvasDialogs().renameLayer)
        run(*this);
}

bool CPicEditView::CommitLayerName(uint32_t serial, const CString& name)
{
    // The step records the current layer: the dialog may have let messages through, so the
    // layer is looked up again and must still be the one it opened on.
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || layer->serial != serial || layer->name == name)
        return false;
    layer->name = name;
    doc.CommitCurrentLayer(FALSE);
    NotifyLayersChanged();
    return true;
}

void CPicEditView::OnLayerOptions()
{
    if (const auto run = GetCanvasDialogs().layerOptions)
        run(*this);
}

BOOL CPicEditView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Every command the frame routes here acts after the press it may interrupt (an accelerator
    // while the button is held): the press ends first, as its release, with its own step.
    if (nCode == CN_COMMAND && !pHandlerInfo)
        EndPress();
    static const struct {
        UINT id;
        void (CPicEditView::*handler)();
    } commands[] = {{ID_LAYER_VISIBLE, &CPicEditView::OnLayerVisible},   {ID_LAYER_LOCKED, &CPicEditView::OnLayerLocked},
                    {ID_LAYER_DUPLICATE, &CPicEditView::OnLayerDuplicate}, {ID_LAYER_DELETE, &CPicEditView::OnLayerDelete},
                    {ID_LAYER_FRONT, &CPicEditView::OnLayerFront},       {ID_LAYER_BACK, &CPicEditView::OnLayerBack},
                    {ID_LAYER_EDIT_TEXT, &CPicEditView::OnEditText},     {ID_LAYER_RENAME, &CPicEditView::OnRenameLayer},
                    {ID_LAYER_OPTIONS, &CPicEditView::OnLayerOptions}};
    for (const auto& c : commands) {
        if (c.id != nID)
            continue;
        if (nCode == CN_COMMAND) {
            if (!pHandlerInfo)
                (this->*c.handler)();
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            const LayerMenuItemState item = GetLayerMenuItemState(nID, doc.layers);
            CCmdUI* state = static_cast<CCmdUI*>(pExtra);
            state->Enable(item.enabled);
            state->SetCheck(item.checked ? 1 : 0);
            return TRUE;
        }
        break;
    }
    long start, end, mode;
    if (GradientOfCommand(nID, start, end, mode)) {
        if (nCode == CN_COMMAND) {
            // A raster operation: a drawn layer is converted first, or nothing happens.
            if (!pHandlerInfo && EnsureImageLayer())
                ApplyTransparentGradient(start, end, mode);
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(EditableLayer(doc) != nullptr);
            return TRUE;
        }
    }
    return CLayeredViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
