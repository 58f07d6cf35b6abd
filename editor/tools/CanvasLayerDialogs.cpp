#include "CanvasLayerDialogs.h"
#include <algorithm>
#include <cstring>
#include "CanvasDialogRules.h"
#include "CanvasDialogs.h"
#include "DlgEditorLayerOptions.h"
#include "DlgEditorRenLayer.h"
#include "DlgSaveChanges.h"
#include "DlgShadowOption.h"
#include "EffectTables.h"
#include "PicEditView.h"

namespace {

// The layer that the options may change: present and not locked.
CLayerInfo* EditableLayer(CLayerDocument& doc)
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    return layer && !layer->locked ? layer : nullptr;
}

void RenameLayer(CPicEditView& view)
{
    CLayerDocument& doc = view.doc;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0)
        return;
    const uint32_t serial = layer->serial;
    CDlgEditorRenLayer dialog(&view);
    dialog.m_name = layer->name;
    if (dialog.DoModal() != IDOK)
        return;
    view.CommitLayerName(serial, dialog.m_name);
}

void LayerOptions(CPicEditView& view)
{
    CLayerDocument& doc = view.doc;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0)
        return;
    const uint32_t serial = layer->serial;
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;

    CDlgEditorLayerOptions dialog(&view);
    dialog.m_width = dialog.m_layerWidth = layer->width;
    dialog.m_height = dialog.m_layerHeight = layer->height;
    dialog.m_opacity = doc.GetCurrentLayerOpacity();
    dialog.m_angle = AngleToDegrees(layer->angle);
    dialog.m_keepRatio = layer->keepAspect ? TRUE : FALSE;
    dialog.m_x = static_cast<int>((layer->location.x - doc.canvasRect.left) / zoom);
    dialog.m_y = static_cast<int>((layer->location.y - doc.canvasRect.top) / zoom);
    dialog.m_document = &doc;
    dialog.m_onPreview = [&] { PreviewLayerOptions(view, dialog); };
    dialog.m_onRestored = [&view] {
        // The restored layer's shape settings go back to the host's shape options too.
        if (CLayerInfo* current = view.doc.layers.GetCurrentLayer(); current && current->type == LAYER_SHAPE)
            view.SetHostShapeSettings(current->shape);
        view.RequestRedraw();
    };
    const INT_PTR result = dialog.DoModal();
    CLayerInfo* current = doc.layers.GetLayerBySerial(serial);
    if (result == IDOK && current && !current->locked) {
        // OK over values left as they were changes nothing and records nothing.
        const CLayerInfo* opened = dialog.OpenedLayer();
        if (opened ? doc.CommitLayerOptions(*opened) : (doc.CommitCurrentLayer(FALSE), true))
            view.NotifyLayersChanged();
        else
            view.RequestRedraw();
    }
}

void LayerShadow(CPicEditView& view)
{
    CLayerDocument& doc = view.doc;
    CDlgShadowOption dialog(&view);
    dialog.m_on = doc.GetCurrentLayerShadow();
    dialog.m_angle = doc.GetCurrentLayerShadowAngle();
    dialog.m_distance = doc.GetCurrentLayerShadowDistance();
    dialog.m_offsetX = doc.GetCurrentLayerShadowOffsetX();
    dialog.m_offsetY = doc.GetCurrentLayerShadowOffsetY();
    dialog.m_colour = doc.GetCurrentLayerShadowColor();
    const int opened[5] = {dialog.m_on, dialog.m_angle, dialog.m_distance, dialog.m_offsetX, dialog.m_offsetY};
    const RGBQUAD openedColour = dialog.m_colour;
    dialog.m_previewDocument = &doc;
    dialog.m_onPreview = [&view] { view.RequestRedraw(); };
    const bool accepted = dialog.DoModal() == IDOK;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || layer->locked)
        return;
    if (accepted) {
        layer->shadowOn = dialog.m_on ? 1 : 0;
        layer->shadowAngle = dialog.m_angle;
        layer->shadowDistance = dialog.m_distance;
        layer->shadowOffsetX = dialog.m_offsetX;
        layer->shadowOffsetY = dialog.m_offsetY;
        layer->shadowColour = dialog.m_colour;
        const int chosen[5] = {layer->shadowOn, layer->shadowAngle, layer->shadowDistance, layer->shadowOffsetX,
                               layer->shadowOffsetY};
        if (!std::equal(chosen, chosen + 5, opened) || memcmp(&openedColour, &layer->shadowColour, sizeof(RGBQUAD)) != 0)
            doc.CommitCurrentLayer(FALSE);
    } else {
        layer->shadowOn = opened[0];
        layer->shadowAngle = opened[1];
        layer->shadowDistance = opened[2];
        layer->shadowOffsetX = opened[3];
        layer->shadowOffsetY = opened[4];
        layer->shadowColour = openedColour;
    }
    layer->ClearShadowCache();
    view.RequestRedraw();
}

bool ConfirmOverwrite(CPicEditView& view, bool& stampName, bool& dontAsk)
{
    CDlgSaveChanges dialog(&view);
    if (dialog.DoModal() != IDOK)
        return false;
    stampName = dialog.m_choice == 1;
    dontAsk = dialog.m_dontAsk != FALSE;
    return true;
}

bool ShapesToPage(CPicEditView& view, ShapePageChoice& choice)
{
    CDlgExportShapeToPage dialog(&view);
    if (dialog.DoModal() != IDOK)
        return false;
    choice.target = dialog.m_target;
    choice.alpha = dialog.m_alpha != FALSE;
    choice.openPages = dialog.m_runPages != FALSE;
    return true;
}

} // namespace

void RegisterCanvasDialogs()
{
    CanvasDialogs dialogs;
    dialogs.renameLayer = RenameLayer;
    dialogs.layerOptions = LayerOptions;
    dialogs.layerShadow = LayerShadow;
    dialogs.confirmOverwrite = ConfirmOverwrite;
    dialogs.shapesToPage = ShapesToPage;
    SetCanvasDialogs(dialogs);
}

void PreviewLayerOptions(CPicEditView& view, const CDlgEditorLayerOptions& dialog)
{
    CLayerDocument& doc = view.doc;
    const CLayerInfo* opened = dialog.OpenedLayer();
    // An opacity left alone keeps the exact alpha; a percentage gives round(p * 255 / 100), so
    // that 100 % is 255.
    const int alpha = opened && dialog.m_opacity == dialog.m_openOpacity ? opened->alpha
                                                                         : PercentToAlpha(dialog.m_opacity);
    view.SetLayerOptions(alpha, dialog.m_width, dialog.m_height);
    CLayerInfo* current = EditableLayer(doc);
    if (!current)
        return;
    // A place left alone stays exact: the fields hold it only to whole picture pixels.
    if (dialog.m_x != dialog.m_openX || dialog.m_y != dialog.m_openY) {
        const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
        const float x = CanvasLocation(static_cast<float>(doc.canvasRect.left), zoom, dialog.m_x);
        const float y = CanvasLocation(static_cast<float>(doc.canvasRect.top), zoom, dialog.m_y);
        doc.SetCurrentLayerLocation(x, y);
        doc.SetCurrentLayerAngleOrigin(x, y);
    }
    doc.SetCurrentLayerKeepAspect(dialog.m_keepRatio);
    if (dialog.m_angle != dialog.m_openAngle)
        current->SetAngle(DegreesToRadians(dialog.m_angle));
    else if (opened && current->angle != opened->angle)
        current->SetAngle(opened->angle);
    doc.UpdateLayerOrigin(current);
    view.RequestRedraw();
}
