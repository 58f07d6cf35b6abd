#include "CombineCommandRules.h"
#include "EditFilePaths.h"
#include "EditorRules.h"
#include "FrameCommandMath.h"
#include "OpenerCodes.h"

namespace {

// The combiner opened from the start page (its code at construction).
constexpr int32_t kStartPageCombine = 4;

// A picture goes to another mode only from a combination the user started here (start page or
// command line) and only when the current picture is one: an empty cell would open an empty mode.
bool CanHandOff(const CombineCommandState& s)
{
    return (s.opener == kStartPageCombine || s.opener == kCommandLineToCombine) && s.pictureCount >= 1 &&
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
    using namespace combinecmd;
    const bool composed = s.layerCount >= 1;
    const bool withView = s.hasView && composed;
    const bool indexValid = s.currentIndex >= 0 && s.currentIndex < s.pictureCount;
    rule = CombineRule{};
    switch (id) {
    case ToEditor:
    case ToCosmet:
    case ToEffect: rule.enabled = CanHandOff(s); return true;
    case AddPicture: return true;
    case Save: rule.enabled = s.modified && withView; return true;
    case SaveAs:
    case Print:
    case Email:
    case Background:
    case BackgroundOpen:
    case BackgroundColour:
    case BackgroundTransparent: rule.enabled = withView; return true;
    // Cut takes the picture out of the combination: never the canvas, which is no picture of it.
    case Cut: rule.enabled = indexValid && s.currentLayer > 0; return true;
    case Copy: rule.enabled = indexValid; return true;
    case Paste: rule.enabled = s.clipboardHasPicture && indexValid; return true;
    // The flips and the turn work on the image pane's picture, which must be the current one.
    case FlipHorizontal:
    case FlipVertical:
    case Rotate: rule.enabled = s.hasView && s.layerCount > 1 && s.paneHoldsCurrent && indexValid; return true;
    case ZoomIn:
    case ZoomOut: rule.enabled = ZoomEnabled(id == ZoomIn, s); return true;
    case ZoomFit: rule.checked = s.hasView && s.zoom * 100.0f == s.fitZoom * 100.0f; return true;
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
