#pragma once
// CLayerInfo: one layer of a layered picture (the background, a placed picture, a word-art text
// or a vector shape): its source picture, the displayed picture rendered from it, and the place,
// size, rotation, flips, opacity, shadow, border, adjustments and selection frame that the
// render applies. Held by value in CLayeredManage and copied whole into undo records.
#include <windows.h>
#include <cstdint>
#include "RotateTracker.h"
#include "ShapeSettings.h"
#include "StringW.h"
#include "WordArtInfo.h"
#include "ZVGraphicsPath.h"
#include "ZVImage.h"
#include "ZVPen.h"

// Values of CLayerInfo::type.
enum LayerKind : int32_t {
    LAYER_BACKGROUND = 0,
    LAYER_IMAGE = 1,
    LAYER_TEXT = 2,
    LAYER_SHAPE = 3,
    LAYER_SLOT_PICTURE = 4,   // placed in a page or combine slot: never resized here
    LAYER_PAGE_OVERLAY = 5,
    LAYER_PAGE_MATERIAL = 6,
    LAYER_DRAG_GHOST = 7,     // the see-through copy that follows the mouse during a drag; never saved
};

// The kinds rendered as pictures: background, image, page overlay and page material.
bool IsRasterLayerKind(int32_t type);

// The one conversion of a layer angle to the degrees the picture library takes, for every
// render, frame and file of the editor. Exact pi, so that a quarter turn is 90 degrees and takes
// the library's lossless right-angle path.
float LayerAngleToDegrees(float radians);
// Strokes a figure, given top-down in the picture's rectangle, inside its edge with the pen
// and, with maskOutside, makes the picture transparent outside it.
void OutlineFigure(CZVImage& picture, CZVGraphicsPath figure, const CZVPen& pen, bool maskOutside);
// A layer's drop shadow: the picture's shape in the colour, blurred, its opacity capped at the
// colour's reserved byte. Drawn at the layer's place moved by the shadow's offsets.
void MakeLayerShadow(const CZVImage& picture, RGBQUAD colour, CZVImage& shadow);
// The shown picture's alpha is the layer's own, capped at its opacity. A source taken from it
// must not keep the cap, or the opacity could never be raised again: in area (memory rows) of
// target, which holds shown's pixels there, wherever shown's alpha is the cap the alpha of
// before (the uncapped picture of the same size, or opaque without one) comes back.
void LiftOpacityCap(const CZVImage& shown, BYTE cap, const CZVImage* before, CZVImage& target, RECT area);

// A layer's word-art settings. Settings given from outside keep the layer's own name and text
// angle (CWordArtInfo's assignment); one layer assigned or moved to another takes them too.
struct LayerWordArt : CWordArtInfo {
    LayerWordArt() = default;
    LayerWordArt(const LayerWordArt&) = default;
    LayerWordArt& operator=(const LayerWordArt& other)
    {
        CWordArtInfo::operator=(other);
        m_strName = other.m_strName;
        m_nTextAngle = other.m_nTextAngle;
        return *this;
    }
    using CWordArtInfo::operator=;
};

class CLayerInfo {
public:
    CLayerInfo();
    CLayerInfo(const CLayerInfo& other);
    // Every field; a picture is copied when the source layer's is valid and emptied otherwise,
    // so that no stale shadow or source survives an assignment or an undo.
    CLayerInfo& operator=(const CLayerInfo& other);
    // Every field; the pictures change hands and the source's are left empty. The list grows,
    // inserts and sorts by these, so that no layer's pixels are copied on the way.
    CLayerInfo(CLayerInfo&& other) noexcept;
    CLayerInfo& operator=(CLayerInfo&& other) noexcept;
    virtual ~CLayerInfo();

    // Renders of the displayed picture from the source; the fast twins serve live drags.
    void RenderImage();
    void RenderImageFast();
    // The picture as RenderImage shows it, before its turn: the source with the adjustments, at
    // the layer's size, with its border and opacity. False when the source is missing.
    bool RenderUnturned(CZVImage& picture) const;
    // Turns a picture by the layer's angle as its render does.
    void TurnAsShown(CZVImage& picture) const { Rotate(picture, false); }
    void RenderText();
    void RenderTextFast();
    void RenderShape();
    void RenderShapeFast();

    // The third argument is not used. Sizes below 1 are refused without any change.
    void Resize(int width, int height, int reference, bool keepAspect);
    void ResizeFast(int width, int height, int reference, bool keepAspect);
    void SetSize(int width, int height);
    void SetAngle(float radians);
    void SetAngleFast(float radians);
    void FlipVertical();
    void FlipHorizontal();
    void ResetSizeFromImage();
    void RestoreImage();
    // The source takes the shown picture, the opacity cap lifted (LiftOpacityCap).
    void CommitImage();
    // The same for the pixels of area only (memory rows), source and shown of one size; FALSE,
    // with nothing copied, when they differ.
    bool CommitImageArea(RECT area);
    // The shown picture made again from the source by the layer's kind, at its opacity.
    void Render();
    // The shown picture as the fields make it from the source, at full opacity: what a change
    // of the shown pixels is measured against when the source takes them.
    CZVImage RenderUncapped() const;
    // A text or shape below full opacity: its source drawn again without the cap that its
    // drawing takes, the shown picture untouched. What a picture layer made of it starts from.
    void RedrawSourceUncapped();
    void ClearSourceImage();
    void ClearShadowCache();
    void ClearWorkingCopy();
    void ClearZoomedCopy();
    void ResetFrame();
    POINT GetFrameTopLeft() const;

    int32_t alpha = 255;   // 0..255, the displayed picture's maximum alpha
    int32_t type = LAYER_IMAGE;   // LayerKind
    int32_t id = 0;   // index in the list, from the bottom
    int32_t order = 0;   // kept equal to id by the list
    // Identifies the layer across renumbering (history records find it by this); unique within
    // a list, 0 until the list gives one. Copies carry it.
    uint32_t serial = 0;
    CStringW name;
    BYTE visible = 0;
    BYTE locked = 0;
    BYTE framed = 0;
    int32_t width = 0;   // before rotation, canvas pixels
    int32_t height = 0;
    float angle = 0;   // radians
    int32_t ownAlpha = 0;
    int32_t flipVertical = 0;
    int32_t flipHorizontal = 0;
    int32_t keepAspect = 0;
    float aspect = 0;   // width / height for kept-aspect resizing; 0: not yet taken
    CZVImage workingCopy;   // the source reduced to the canvas zoom during a drag
    CZVImage zoomedCopy;   // the displayed picture at the canvas zoom
    int32_t shadowOn = 0;
    int32_t shadowAngle = 315;
    int32_t shadowDistance = 30;
    int32_t shadowOffsetX = 15;
    int32_t shadowOffsetY = 15;
    RGBQUAD shadowColour = {0, 0, 0, 180};   // rgbReserved: the shadow's opacity
    CZVImage shadowCache;
    CZVImage zoomedShadowCache;
    int32_t borderOn = 0;
    int32_t borderShape = 0;   // 0..8 built-in figures, 9 on the shape library
    int32_t borderStyle = 0;
    RGBQUAD borderColour = {255, 255, 255, 255};   // the line's alpha is the layer's
    int32_t cornerRadius = 0;
    int32_t borderWidth = 0;
    int32_t brightness = 0;
    int32_t contrast = 0;
    int32_t saturation = 0;
    int32_t saturationSpace = 2;
    BYTE colorizeHue = 0;
    float colorizeBlend = 0;   // 0: off
    BYTE movable = 0;
    BYTE dragging = 0;
    POINT dragAnchor = {0, 0};
    ZVPOINTF location = {0, 0};   // top left of the unturned layer on the canvas
    ZVPOINTF drawOrigin = {0, 0};   // top left at which the turned displayed picture is drawn
    // The layer's place in picture pixels, as read from a project or kept across a change of
    // zoom, and the canvas place, canvas corner and zoom it was laid out at: while the layer
    // stays there on that canvas, that place is the layer's, whatever the zoom's rounding of the
    // canvas place (a move or a new canvas lays out a new one).
    double placeX = 0.0;
    double placeY = 0.0;
    ZVPOINTF placedAt = {0, 0};
    POINT placedCorner = {0, 0};
    float placedZoom = 0.0f;
    BYTE selectable = 0;
    BYTE picked = 0;
    LayerWordArt wordArt;
    ShapeSettings shape;
    CRotateTracker frame;   // view coordinates
    CZVImage displayed;
    CZVImage source;

private:
    void RenderDrawn(bool shapeDrawing, bool fast);
    void ResizeWith(int width, int height, bool keepAspect, bool fast, bool dropShadow);
    void Rotate(CZVImage& picture, bool fast) const;
    // RenderUnturned at the given opacity rather than the layer's.
    bool RenderUnturnedAt(CZVImage& picture, BYTE opacity) const;
};
