#include "CombineCommandRules.h"
#include "CombineFrameIds.h"
#include "EditFilePaths.h"
#include "EditorRules.h"
#include "FrameCommandMath.h"
#include "MainFrameIds.h"
#include "OpenerCodes.h"

namespace {

// A picture goes to another mode only from a combination the user started here (start page or
// command line) and only when the current picture is one: an empty cell would open an empty mode.
bool CanHandOff(const CombineCommandState& s)
{
    return (s.opener == kStartPageToCombine || s.opener == kCommandLineToCombine) && s.pictureCount >= 1 &&
           s.currentReal;
}

bool ZoomEnabled(bool zoomIn, const CombineCommandState& s)
{
    EditorViewState view;
    view.hasView = s.hasView;
    view.currentLayerId = s.layerCount >= 1 ? 0 : -1;
    view.zoom = s.zoom;
    return ApplyEditorRule(zoomIn ? EditorRule::ZoomIn : EditorRule::ZoomOut, view, false).enabled;
}

} // namespace

bool CombineCommandRule(UINT id, const CombineCommandState& s, CombineRule& rule)
{
    const bool composed = s.layerCount >= 1;
    const bool withView = s.hasView && composed;
    const bool indexValid = s.currentIndex >= 0 && s.currentIndex < s.pictureCount;
    rule = CombineRule{};
    switch (id) {
    case ID_COMBINE_TO_EDITOR:
    case ID_COMBINE_TO_COSMET:
    case ID_COMBINE_TO_EFFECT: rule.enabled = CanHandOff(s); return true;
    case ID_COMBINE_ADD_PICTURE: return true;
    case ID_COMBINE_SAVE: rule.enabled = s.modified && withView; return true;
    case ID_COMBINE_SAVE_AS:
    case ID_FILE_PRINT_PICTURE:
    case ID_FILE_EMAIL:
    case ID_COMBINE_BACKGROUND:
    case ID_COMBINE_BACKGROUND_OPEN:
    case ID_COMBINE_BACKGROUND_COLOR:
    case ID_COMBINE_BACKGROUND_TRANSPARENT: rule.enabled = withView; return true;
    // Cut takes the picture out of the combination: never the canvas, which is no picture of it.
    case ID_EDIT_CUT_SELECTION: rule.enabled = indexValid && s.currentLayer > 0; return true;
    case ID_EDIT_COPY_SELECTION: rule.enabled = indexValid; return true;
    case ID_EDIT_PASTE_LAYER: rule.enabled = s.clipboardHasPicture && indexValid; return true;
    // The flips and the turn work on the image pane's picture, which must be the current one.
    case ID_IMAGE_FLIP_HORIZONTAL:
    case ID_IMAGE_FLIP_VERTICAL:
    case ID_IMAGE_ROTATE: rule.enabled = s.hasView && s.layerCount > 1 && s.paneHoldsCurrent && indexValid; return true;
    case ID_ZOOM_IN_STEP:
    case ID_ZOOM_OUT_STEP: rule.enabled = ZoomEnabled(id == ID_ZOOM_IN_STEP, s); return true;
    case ID_ZOOM_FIT: rule.checked = s.hasView && s.zoom * 100.0f == s.fitZoom * 100.0f; return true;
    default: break;
    }
    if (const ZoomPreset* preset = FindZoomPreset(id)) {
        rule.checked = s.hasView && ZoomPresetChecked(s.zoom, preset->percent);
        return true;
    }
    return false;
}

bool HasExtension(const std::wstring& path, const wchar_t* extension)
{
    const std::wstring own = ExtensionOf(path);
    return !own.empty() && extension && _wcsicmp(own.c_str(), extension) == 0;
}

CombineFileKind CombineFileKindOf(const std::wstring& path, bool animation)
{
    if (path.empty())
        return CombineFileKind::None;
    if (animation)
        return HasExtension(path, L"gif") ? CombineFileKind::Gif : CombineFileKind::None;
    return HasExtension(path, L"kqd") ? CombineFileKind::Project : CombineFileKind::Picture;
}
