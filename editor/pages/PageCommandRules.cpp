#include "PageCommandRules.h"
#include <algorithm>
#include <cmath>
#include "AppFrameIds.h"
#include "FrameCommandMath.h"
#include "MainFrameIds.h"

namespace {

// Zooms are compared rounded to two decimals: the steps land near, not on, their ends.
double Rounded(float zoom)
{
    return std::floor(static_cast<double>(zoom) * 100.0 + 0.5) / 100.0;
}

int Percent(float zoom)
{
    return static_cast<int>(std::floor(static_cast<double>(zoom) * 100.0 + 0.5));
}

PageCommandRule Rule(bool enabled, bool checked = false)
{
    PageCommandRule rule;
    rule.handled = true;
    rule.state.enabled = enabled;
    rule.state.checked = checked;
    return rule;
}

} // namespace

PageCommandRule PageFrameCommandRule(UINT id, const PageFrameState& s)
{
    const bool layers = s.hasView && s.layerCount > 0;
    const bool validCurrent = s.currentIndex >= 0 && s.currentIndex < s.pictureCount;
    // Flip and Rotate act on the selected layer: a slot's picture flips in the crop control, so a
    // placeholder has nothing to flip; the other layers flip themselves. With none selected (a
    // free picture chosen in the list before its layer went in included) nothing flips.
    // A locked layer keeps its picture: it neither flips, turns nor goes out to come back changed.
    const bool flippable = s.hasView && s.layerCount > 1 && s.currentLayerKind != 0 &&
                           (s.currentLayerKind != 4 || s.currentHasImage) && !s.currentLocked;
    switch (id) {
    case ID_PAGE_TO_EDITOR:
    case ID_PAGE_TO_COSMET:
    case ID_PAGE_TO_EFFECT:
        // Only a page the start page (or the command line) opened hands pictures on; a text or a
        // material has no picture of the page behind it.
        return Rule((s.opener == 3 || s.opener == 28) && validCurrent && s.currentHasImage &&
                    s.currentLayerKind != 2 && s.currentLayerKind != 6 && !s.currentLocked);
    case ID_IMAGE_FLIP_HORIZONTAL:
    case ID_IMAGE_FLIP_VERTICAL: return Rule(flippable);
    case ID_IMAGE_ROTATE: return Rule(flippable && s.currentLayerKind != 0);
    case ID_ZOOM_IN_STEP: return Rule(layers && Rounded(s.zoom) != 16.0);
    case ID_ZOOM_OUT_STEP: return Rule(layers && Rounded(s.zoom) != 0.05);
    case ID_ZOOM_FIT: return Rule(true, layers && Percent(s.zoom) == Percent(s.fitZoom));
    case ID_FILE_SAVE_PICTURE: return Rule(s.modified && layers);
    case ID_FILE_SAVE_PICTURE_AS:
    case ID_TOOL_TEXT_COMMAND: return Rule(layers);
    case ID_PAGE_BACKGROUND:
    case ID_PAGE_BACKGROUND_OPEN:
    case ID_PAGE_BACKGROUND_COLOUR:
    case ID_PAGE_BACKGROUND_CLEAR: return Rule(s.pageKind != 1 && layers);
    case ID_PAGE_SHOW_SOURCE_LIST: return Rule(true, s.sourceListShown);
    case ID_PAGE_SHOW_IMAGE_BAR: return Rule(true, s.imageBarShown);
    case ID_EDIT_CUT_SELECTION:
    // A text or a sticker is cut and copied as a layer, with no picture current.
    case ID_EDIT_COPY_SELECTION: return Rule(validCurrent || s.currentLayerId > 0);
    case ID_EDIT_PASTE_LAYER: return Rule(s.clipboardHasPicture);
    case ID_EDIT_DELETE: return Rule(layers && s.layerCount > 1 && s.currentLayerId > 0);
    // The status bar's buttons do what the menu's do: an empty page has nothing to print, mail,
    // copy or zoom, so they are off with it.
    case ID_FILE_PRINT_PICTURE:
    case ID_FILE_EMAIL:
    case ID_STATUS_PRINT:
    case ID_STATUS_EMAIL:
    case ID_STATUS_CLIPBOARD:
    case ID_STATUS_ZOOM:
    case ID_STATUS_ZOOM_SLIDER: return Rule(layers);
    case ID_EDIT_UNDO_STEP:
    case ID_EDIT_REDO_STEP: return Rule(false);
    case ID_PAGE_ADD_PICTURE:
    case ID_PAGE_NEW:
    case ID_PAGE_CAPTION_MENU:
    case ID_APP_EXIT: return Rule(true);
    default: break;
    }
    if (const ZoomPreset* preset = FindZoomPreset(id))
        return Rule(true, layers && ZoomPresetChecked(s.zoom, preset->percent));
    return PageCommandRule();
}

FreeLayoutGrid FreeLayoutGridOf(int width, int height, int pictures)
{
    FreeLayoutGrid grid;
    if (width <= 0 || height <= 0 || pictures <= 0)
        return grid;
    // The division inside the root is an integer one, as the page's cells are whole.
    grid.columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(width * pictures / height))));
    grid.rows = static_cast<int>(std::sqrt(static_cast<double>(height * pictures / width))) + 1;
    grid.cellHeight = static_cast<int>((height / grid.rows) * 0.9);
    grid.cellWidth = static_cast<int>((width / grid.columns) * 0.9);
    return grid;
}
