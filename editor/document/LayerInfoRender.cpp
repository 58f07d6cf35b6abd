// The renders of a layer's displayed picture from its source, and the resizes that re-render.
#include <cmath>
#include <cstdlib>
#include <utility>
#include "EditorAppState.h"
#include "ImageLimits.h"
#include "LayerInfo.h"
#include "ZVGraphics.h"
#include "ZVMatrix.h"

namespace {

// The same clamp as the commits' cap, for AlphaSetMax and the border pen's colour.
BYTE ClampAlpha(int32_t alpha)
{
    return static_cast<BYTE>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}


// The frame outline of a picture layer, top-down in the picture's rectangle.
void AddBorderFigure(CZVGraphicsPath& path, int32_t shape, int32_t cornerRadius, float w, float h)
{
    // Cases 0 to 8 are built-in figures. Any other value is looked up in the app's shape library,
    // and a value with no entry leaves the path empty.
    switch (shape) {
    case 0: path.AddRectangle(0, 0, w, h); break;
    // Only the rounded rectangle uses cornerRadius.
    case 1: path.AddRoundedRect(0, 0, w, h, static_cast<float>(cornerRadius)); break;
    case 2: path.AddEllipse(0, 0, w, h); break;
    case 3: path.AddTriangle(0, 0, w, h); break;
    case 4: path.AddRightTriangle(0, 0, w, h); break;
    case 5: path.AddDiamond(0, 0, w, h); break;
    case 6: path.AddPentagon(0, 0, w, h); break;
    case 7: path.AddHexagon(0, 0, w, h); break;
    case 8: path.AddBallonSW(0, 0, w, h); break;
    default:
        if (const ShapeLibraryEntry* entry = ShapeLibraryEntryFor(GetEditorAppState().shapeLibrary, shape))
            path.AddPathString(entry->path.c_str(), 0, 0, w, h);
    }
}

} // namespace

// The figure is taken by value, so the caller's path keeps its coordinates.
void OutlineFigure(CZVImage& picture, CZVGraphicsPath figure, const CZVPen& pen, bool maskOutside)
{
    // Drawing counts rows from the bottom of the picture.
    CZVMatrix upsideDown;
    upsideDown.Scale(1, -1);
    // Together with the shift below, y becomes height − y: in a 100-high picture, y 10 goes to -10
    // and then to 90.
    figure.Transform(upsideDown);
    CZVMatrix down;
    down.Translate(0, static_cast<float>(picture.GetHeight()));
    figure.Transform(down);
    CZVGraphics g(&picture);
    g.DrawPath(pen, figure);
    if (maskOutside) {
        // Built after the stroke from the same transformed figure, so the mask matches what was
        // stroked.
        g.ClearMask();
        g.CreateMask();
        g.FillPathMask(255, figure);
    }
}

void CLayerInfo::Rotate(CZVImage& picture, bool fast) const
{
    // A zero angle leaves the picture untouched, size included.
    if (angle == 0)
        return;
    const float degrees = LayerAngleToDegrees(angle);
    // The fast path uses the plain rotation for drags; the full one interpolates bilinearly and
    // leaves the uncovered corners transparent.
    if (fast)
        picture.Rotate(degrees);
    else
        picture.Rotate2(degrees, nullptr, CxImage::IM_BILINEAR, CxImage::OM_TRANSPARENT, nullptr, true, false);
}

void CLayerInfo::RenderImage()
{
    // Stops a long operation still running on the old picture; the copy clears the flag. A
    // failed copy empties the picture, so that no stale render stays, and clears it here.
    displayed.SetEscape(1);
    if (!RenderUnturned(displayed)) {
        displayed.SetEscape(0);
        return;
    }
    // Turned only after the unturned render, so adjustments, zoom and border work on an upright
    // rectangle. The zoomed copy is dropped because it was taken from the old displayed picture.
    Rotate(displayed, false);
    ClearZoomedCopy();
}

bool CLayerInfo::RenderUnturned(CZVImage& picture) const
{
    return RenderUnturnedAt(picture, ClampAlpha(alpha));
}

bool CLayerInfo::RenderUnturnedAt(CZVImage& picture, BYTE opacity) const
{
    // Each render starts from a fresh copy of the source, so adjustments never pile up across
    // renders.
    if (!picture.Copy(source))
        return false;
    // Adjustments run at the source's resolution, before the zoom to the layer's size.
    if (brightness != 0 || contrast != 0)
        picture.Light(brightness, contrast);
    if (saturation != 0)
        picture.Saturate(saturation, saturationSpace);
    if (colorizeBlend != 0)
        picture.Colorize(colorizeHue, 255, colorizeBlend);
    // A width or height under 1 skips the zoom and keeps the source's size.
    if (width >= 1 && height >= 1 &&
        (picture.GetWidth() != static_cast<DWORD>(width) || picture.GetHeight() != static_cast<DWORD>(height)))
        picture.Zoom(width, height);
    // Drawn after the zoom, so the border width is in layer pixels. Its colour carries the
    // opacity, so the line is no more opaque than the capped picture.
    if (borderOn) {
        const float w = static_cast<float>(picture.GetWidth()), h = static_cast<float>(picture.GetHeight());
        CZVGraphicsPath path;
        AddBorderFigure(path, borderShape, cornerRadius, w, h);
        CZVPen pen(ZVMakeARGB(opacity, RGB(borderColour.rgbRed, borderColour.rgbGreen, borderColour.rgbBlue)),
                   static_cast<float>(borderWidth));
        pen.m_nStyle = ZVPenInside;
        pen.m_nDashStyle = borderStyle;
        OutlineFigure(picture, std::move(path), pen, true);
    }
    if (!picture.AlphaIsValid())
        picture.AlphaCreate();
    // Last, so the cap covers the border too. Values above the cap are lowered to it, which is why
    // LiftOpacityCap finds capped pixels by equality.
    picture.AlphaSetMax(opacity);
    return true;
}

void LiftOpacityCap(const CZVImage& shown, BYTE cap, const CZVImage* before, CZVImage& target, RECT area)
{
    // Nothing to lift at full opacity, without alpha in both pictures, or when shown and target
    // differ in size.
    if (cap == 255 || !shown.AlphaIsValid() || !target.AlphaIsValid() || shown.GetWidth() != target.GetWidth() ||
        shown.GetHeight() != target.GetHeight())
        return;
    const long w = static_cast<long>(target.GetWidth()), h = static_cast<long>(target.GetHeight());
    // before only counts at target's size. Otherwise, or when it has no alpha, capped pixels come
    // back fully opaque.
    const bool reference = before && before->IsValid() && before->GetWidth() == target.GetWidth() &&
                           before->GetHeight() == target.GetHeight();
    const bool referenceAlpha = reference && before->AlphaIsValid();
    for (long row = std::max<long>(area.top, 0); row < std::min<long>(area.bottom, h); ++row) {
        const long left = std::max<long>(area.left, 0), right = std::min<long>(area.right, w);
        // The column range is the same for every row, so an empty one ends the loop at once.
        if (right <= left)
            break;
        const BYTE* from = shown.AlphaGetPointer(left, row);
        BYTE* to = target.AlphaGetPointer(left, row);
        const BYTE* old = referenceAlpha ? before->AlphaGetPointer(left, row) : nullptr;
        // Example: cap 100, an old alpha of 230 gives 230, an old 40 gives 100, and no reference
        // gives 255; a shown alpha under 100 leaves the target's value alone.
        for (long x = 0; x < right - left; ++x)
            if (from[x] == cap)
                to[x] = std::max<BYTE>(cap, old ? old[x] : BYTE(255));
    }
}

void CLayerInfo::Render()
{
    // Text and shape redraw from their settings, and picture kinds render from the source. A layer
    // with neither keeps its pixels and only takes the cap. The shadow cache is dropped in every
    // branch.
    if (type == LAYER_TEXT)
        RenderText();
    else if (type == LAYER_SHAPE)
        RenderShape();
    else if (source.IsValid())
        RenderImage();
    else if (displayed.IsValid()) {
        // Without a source the cap can only come down.
        if (!displayed.AlphaIsValid())
            displayed.AlphaCreate();
        // The cap only lowers values, so raising alpha here changes nothing.
        displayed.AlphaSetMax(ClampAlpha(alpha));
    }
    ClearShadowCache();
}

CZVImage CLayerInfo::RenderUncapped() const
{
    CZVImage shown;
    // An empty picture when there is no source or the render fails, so callers can test it with
    // IsValid.
    if (!source.IsValid() || !RenderUnturnedAt(shown, 255))
        return CZVImage();
    // Opacity 255 caps nothing. The turn is the same as RenderImage's, so the result lines up
    // pixel for pixel with displayed.
    Rotate(shown, false);
    return shown;
}

void CLayerInfo::RenderImageFast()
{
    double zoomX = 1.0, zoomY = 1.0;
    // The working copy is already reduced to the canvas zoom, so it is used at scale 1.
    const bool fromWorkingCopy = workingCopy.IsValid();
    if (!fromWorkingCopy) {
        // No zoom from a source of no width: nothing infinite reaches the library.
        if (!source.IsValid() || source.GetWidth() == 0 || source.GetHeight() == 0 || width < 1 || height < 1)
            return;
        // Example: a layer 200 wide over a 400-wide source scales by 0.5.
        zoomX = static_cast<double>(width) / source.GetWidth();
        zoomY = static_cast<double>(height) / source.GetHeight();
    }
    displayed.SetEscape(1);
    if (!displayed.Copy(fromWorkingCopy ? workingCopy : source)) {
        displayed.SetEscape(0);
        return;
    }
    if (!displayed.AlphaIsValid())
        displayed.AlphaCreate();
    // Turn and zoom in one pass. Adjustments, border and opacity cap are not applied here, and the
    // zoomed copy is kept.
    displayed.RotaryZoom(LayerAngleToDegrees(angle), static_cast<float>(zoomX), static_cast<float>(zoomY));
}

// The text and shape renders: the drawn picture becomes the source, then turns.
void CLayerInfo::RenderDrawn(bool shapeDrawing, bool fast)
{
    // The flags are applied to the fresh drawing at each render, not stored in the settings.
    if (flipHorizontal)
        displayed.Mirror(false, true);
    if (flipVertical)
        displayed.Flip(false, true);
    if (!displayed.AlphaIsValid())
        displayed.AlphaCreate();
    // Capped before it becomes the source, so a drawn layer's source keeps the cap;
    // RedrawSourceUncapped exists to make one without it.
    displayed.AlphaSetMax(ClampAlpha(alpha));
    // Shapes are drawn with rows counted upward.
    if (shapeDrawing)
        displayed.Flip(false, true);
    source.Copy(displayed);
    // The layer's size follows the drawing, replacing any width and height a resize set.
    width = static_cast<int32_t>(displayed.GetWidth());
    height = static_cast<int32_t>(displayed.GetHeight());
    Rotate(displayed, fast);
    // Fast renders keep the zoomed copy.
    if (!fast)
        ClearZoomedCopy();
}

void CLayerInfo::RenderText()
{
    wordArt.DrawEffectText(&displayed);
    RenderDrawn(false, false);
}

void CLayerInfo::RenderTextFast()
{
    wordArt.DrawEffectText(&displayed);
    RenderDrawn(false, true);
}

void CLayerInfo::RenderShape()
{
    // RenderDrawn runs only when the shape drew, so a failed draw leaves source and size as they
    // were.
    if (shape.DrawToImage(&displayed))
        RenderDrawn(true, false);
}

void CLayerInfo::RenderShapeFast()
{
    if (shape.DrawToImage(&displayed))
        RenderDrawn(true, true);
}

void CLayerInfo::RedrawSourceUncapped()
{
    // At full opacity the drawing caps nothing, and picture kinds are not drawn, so there is
    // nothing to redo.
    if (alpha >= 255 || (type != LAYER_TEXT && type != LAYER_SHAPE))
        return;
    // Drawn once more at full opacity for the source only: the shown picture stays as it is.
    CZVImage shown;
    shown.Transfer(displayed);
    const int32_t kept = alpha;
    // With alpha at 255, RenderDrawn's cap changes nothing, and the source it writes stays
    // uncapped.
    alpha = 255;
    if (type == LAYER_TEXT)
        RenderText();
    else
        RenderShape();
    alpha = kept;
    // The redraw's own turned picture is thrown away; the earlier shown one comes back, and alpha
    // was restored first.
    displayed.Transfer(shown);
}

void CLayerInfo::ResizeWith(int newWidth, int newHeight, bool keep, bool fast, bool dropShadow)
{
    // Sizes under 1 change nothing, not even the shadow.
    if (newWidth < 1 || newHeight < 1)
        return;
    if (IsRasterLayerKind(type)) {
        if (keep) {
            // The ratio is taken from the current size the first time it is needed; with no usable
            // size the resize is refused.
            if (aspect == 0) {
                if (width < 1 || height < 1)
                    return;
                aspect = static_cast<float>(width) / static_cast<float>(height);
            }
            // Example: 400×300 gives an aspect of 1.333, and a new width of 200 gives a height of
            // 150, truncated. !(h >= 1.0) also refuses NaN.
            const double h = newWidth / static_cast<double>(aspect);
            if (!(h >= 1.0) || h > zvimage::kMaxSide || !zvimage::SizeAllowed(newWidth, static_cast<uint64_t>(h)))
                return;
            newHeight = static_cast<int>(h);
        } else {
            if (!zvimage::SizeAllowed(newWidth, newHeight))
                return;
            // An unkept resize records its ratio, so a later kept resize follows the new shape.
            aspect = static_cast<float>(newWidth) / static_cast<float>(newHeight);
        }
        width = newWidth;
        height = newHeight;
        fast ? RenderImageFast() : RenderImage();
    } else if (type == LAYER_TEXT) {
        // The font follows the width; without a rendered text there is nothing to scale from.
        if (!source.IsValid() || source.GetWidth() == 0)
            return;
        // RenderDrawn replaces these with the drawn text's size; the font is what really scales.
        width = newWidth;
        height = newHeight;
        LOGFONTW font = *wordArt.GetLogFont();
        const int dpi = kWordArtPictureDpi;   // as the picture reads the height
        // A positive height (a cell height, from projects written elsewhere) is drawn by its
        // magnitude, and scales by it too; the height keeps its sign.
        const int points = MulDiv(std::abs(static_cast<int>(font.lfHeight)), 72, dpi);
        if (points > 0) {
            // The points scale by the new width over the drawn width, so doubling the width
            // doubles them, and the result goes back to height units through the same dpi. A
            // result of 0 leaves the font as it was.
            const int n = MulDiv(static_cast<int>(static_cast<double>(newWidth) / source.GetWidth() * points), dpi, 72);
            if (n != 0) {
                font.lfHeight = font.lfHeight > 0 ? n : -n;
                wordArt.SetLogFont(&font);
            }
        }
        fast ? RenderTextFast() : RenderText();
    } else if (type == LAYER_SHAPE) {
        if (!zvimage::SizeAllowed(newWidth, newHeight))
            return;
        // The shape settings get the size to draw at; RenderDrawn then reads the layer's size back
        // from the drawing.
        width = shape.width = newWidth;
        height = shape.height = newHeight;
        fast ? RenderShapeFast() : RenderShape();
    } else {
        // Slot pictures and drag ghosts are not resized, and their shadow stays.
        return;
    }
    // Only a resize that reached a render drops the shadow.
    if (dropShadow)
        ClearShadowCache();
}

void CLayerInfo::Resize(int newWidth, int newHeight, int, bool keep)
{
    // The reference argument is ignored; both resize forms drop the shadow.
    ResizeWith(newWidth, newHeight, keep, false, true);
}

void CLayerInfo::ResizeFast(int newWidth, int newHeight, int, bool keep)
{
    ResizeWith(newWidth, newHeight, keep, true, true);
}

void CLayerInfo::SetSize(int newWidth, int newHeight)
{
    if (newWidth < 1 || newHeight < 1)
        return;
    // Picture kinds ignore kept aspect here and record the new ratio; the shadow cache is kept.
    if (IsRasterLayerKind(type)) {
        if (!zvimage::SizeAllowed(newWidth, newHeight))
            return;
        width = newWidth;
        height = newHeight;
        aspect = static_cast<float>(newWidth) / static_cast<float>(newHeight);
        RenderImage();
        return;
    }
    // Text and shapes as a resize without kept aspect, but the shadow stays.
    ResizeWith(newWidth, newHeight, false, false, false);
}

void CLayerInfo::SetAngle(float radians)
{
    angle = radians;
    // The shadow cache is dropped because it was made for the old turn.
    RenderImage();
    ClearShadowCache();
}

void CLayerInfo::SetAngleFast(float radians)
{
    angle = radians;
    // The drag version of SetAngle: a fast render and the same shadow drop.
    RenderImageFast();
    ClearShadowCache();
}
