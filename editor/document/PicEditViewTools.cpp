// The edit view's mouse tools: what the left button, the pointer and a few keys do with each
// tool (selections, pan, shapes and lines, the paint tools, fill and colour pick), and the small
// handlers around them (double click, cursor, context menu, mouse leave, destroy).
#include <algorithm>
#include <cstdlib>
#include "BrushStroke.h"
#include "PicEditView.h"

namespace {

bool IsArrowKey(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// Scales and moves the outline so that its bounds fill the rectangle between the two corners.
void FitPathInto(PathPoints& path, int x1, int y1, int x2, int y2)
{
    const PathBounds b = GetPathBounds(path);
    if (b.width <= 0.0f || b.height <= 0.0f)
        return;
    const float left = static_cast<float>(std::min(x1, x2)), top = static_cast<float>(std::min(y1, y2));
    const float sx = std::abs(x2 - x1) / b.width, sy = std::abs(y2 - y1) / b.height;
    for (ZVPOINTF& p : path) {
        p.x = left + (p.x - b.x) * sx;
        p.y = top + (p.y - b.y) * sy;
    }
}

} // namespace

void CPicEditView::RepaintOutline()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    OnAfterPaint();
}

// ---- button down ----

void CPicEditView::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    lastPoint = point;
    strokePainted = 0;
    if (ToolSelects(tool)) {
        SelectionDown(point);
        return;
    }
    switch (tool) {
    case EditTool::Idle:
        return;
    case EditTool::Crop:
        CropDown(point);
        return;
    case EditTool::ColourPicker: {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        if (!layer || layer->locked || !layer->displayed.IsValid())
            return;
        const POINT pixel = WindowPointToPixel(point.x, point.y, layer->location, static_cast<float>(SX()),
                                               static_cast<float>(SY()), doc.zoom,
                                               static_cast<int>(layer->displayed.GetHeight()));
        if (!layer->displayed.IsInside(pixel.x, pixel.y))
            return;
        const COLORREF colour = CxImage::RGBQUADtoRGB(layer->displayed.GetPixelColor(pixel.x, pixel.y, false));
        IEditorHost* host = Host();
        HWND target = host ? host->GetColourTarget() : nullptr;
        if (!target && AfxGetMainWnd())
            target = AfxGetMainWnd()->m_hWnd;
        if (target)
            ::PostMessage(target, WM_EDITOR_SHAPE_COLOUR, 0, static_cast<LPARAM>(colour));
        return;
    }
    default:
        break;
    }
    if (tool == EditTool::Line || ToolPaints(tool) || tool == EditTool::FloodFill) {
        PaintDown(nFlags, point);
        return;
    }
    if (tool == EditTool::Pointer) {
        panStart = point;
        panStartPos = POINT{doc.hPos, doc.vPos};
        panning = 1;
    }
    if (tool == EditTool::Shape && !dragging) {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        if (!layer || layer->id == 0) {
            dragStart = point;
            shapeDragStarted = 1;
            return;
        }
    }
    CLayeredViewWnd::OnLButtonDown(nFlags, point);
    NotifyLayersChanged();
}

void CPicEditView::SelectionDown(CPoint point)
{
    const CPoint canvas(point.x + SX(), point.y + SY());
    const bool onTracker =
        !selectionTracker.m_rect.IsRectEmpty() && selectionTracker.HitTest(point) != CZVRectTracker::hitNothing;
    if (onTracker) {
        const CRect before = selectionTracker.m_rect;
        if (selectionTracker.Track(this, point) && selectionTracker.m_rect != before) {
            FitOutlineToTracker();
            TrackerToCanvasRect();
            ApplySelection();
        }
        RepaintOutline();
        return;
    }
    selectionTracker.m_rect.SetRectEmpty();
    selectStart = canvas;
    const bool inside = doc.IsInsidePath(canvas.x, canvas.y);
    if (tool == EditTool::Polygon) {
        if (polygonClosed || doc.pathPoints.empty()) {
            if (!inside || doc.pathPoints.empty()) {
                // A closed polygon is dropped and a new one begun.
                ClearSelection();
                polygonClosed = 0;
                newSelection = 1;
            } else {
                moveAnchor = point;
                newSelection = 0;
            }
        }
        if (!polygonClosed)
            doc.pathPoints.push_back(ZVPOINTF{static_cast<float>(canvas.x), static_cast<float>(canvas.y)});
        RepaintOutline();
        return;
    }
    if (!inside) {
        ClearSelection();
        newSelection = 1;
        if (tool == EditTool::MagicWand) {
            doc.MagicWandSelect(point.x, point.y);
            RepaintOutline();
        }
    } else {
        moveAnchor = point;
        newSelection = 0;
    }
}

void CPicEditView::CropDown(CPoint point)
{
    doc.layers.currentId = 0;
    doc.layers.currentType = LAYER_BACKGROUND;
    CRect& r = selectionTracker.m_rect;
    if (r.IsRectEmpty() || selectionTracker.HitTest(point) == CZVRectTracker::hitNothing) {
        selectionTracker.TrackRubberBand(this, point, TRUE);
    } else {
        const CRect before = r;
        const BOOL changed = selectionTracker.Track(this, point);
        if (selectionTracker.Released() && (!changed || r == before)) {
            // A click inside that does not move the tracker takes the crop; a drag given up
            // with the right button or Escape does not.
            CropToTracker();
            RequestRedraw();
            return;
        }
    }
    NormalizeRect(&r);
    TrackerToCanvasRect();
    // The release may come past the last move: the sizes shown, which the crop takes, are the
    // frame's as the drag left it.
    ShowCropFrameSize();
    RequestRedraw();
}

void CPicEditView::PaintDown(UINT nFlags, CPoint point)
{
    const CLayerInfo* pressed = doc.layers.GetCurrentLayer();
    const bool drawn = pressed && !pressed->locked && (pressed->type == LAYER_TEXT || pressed->type == LAYER_SHAPE);
    if (!PlainLayerForPixels(&strokeUnturned))
        return;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (drawn) {
        // The question took the press (its button went up in the box): the text or shape made
        // a picture layer is a step of its own, as Convert makes it, and no stroke follows.
        if (layer && doc.historyOn)
            doc.history.AddHistory(layer, HISTORY_MODIFY);
        RequestRedraw();
        return;
    }
    if (tool == EditTool::Line) {
        dragStart = point;
        shapeDragStarted = 1;
        return;
    }
    // A brush made from a layer's picture is made again for another layer.
    if (IsPictureBrushType(StrokeBrushType(tool, brushType)) && (!layer || layer->serial != brushLayer))
        brushStale = 1;
    PrepareBrushImage();
    layer = doc.layers.GetCurrentLayer();
    if (!layer || !layer->displayed.IsValid())
        return;
    // Each stroke starts its own cover: a pixel painted by the last stroke can be painted again.
    layer->displayed.PathClear();
    const POINT pixel = WindowPointToPixel(point.x, point.y, layer->location, static_cast<float>(SX()),
                                           static_cast<float>(SY()), doc.zoom,
                                           static_cast<int>(layer->displayed.GetHeight()));
    lastDab[0] = static_cast<float>(pixel.x);
    lastDab[1] = static_cast<float>(pixel.y);
    const bool held = (nFlags & MK_LBUTTON) != 0;
    switch (tool) {
    case EditTool::FloodFill: {
        if (layer->locked || !layer->displayed.IsInside(pixel.x, pixel.y))
            return;
        RGBQUAD colour = paintColour;
        colour.rgbReserved = 255;
        CDocumentLockScope hold(doc.lock);
        if (layer->displayed.FloodFillZV(pixel.x, pixel.y, colour, 30, 255, false, 255)) {
            layer->ClearZoomedCopy();
            if (doc.keepSource)
                layer->CommitImage();
            else
                layer->ClearSourceImage();
            strokePainted = 1;
            RequestRedraw();
        }
        return;
    }
    case EditTool::Stamp:
        if (cloneState <= 1) {
            cloneSource = point;
            cloneState = 2;
            return;
        }
        if (cloneState == 2) {
            cloneState = 3;
            const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
            cloneOffset = POINT{static_cast<LONG>((point.x - cloneSource.x) / zoom),
                                static_cast<LONG>((point.y - cloneSource.y) / zoom)};
        }
        break;
    default:
        if (ToolWorksOnCircle(tool)) {
            const int radius = static_cast<int>(brushSize * doc.zoom * 0.5f);
            doc.MakeCirclePath(point.x + SX(), point.y + SY(), radius);
        }
        break;
    }
    if (held)
        Dab(point);
}

// ---- move ----

void CPicEditView::OnMouseMove(UINT nFlags, CPoint point)
{
    lastPoint = point;
    PrepareBrushImage();
    const bool held = (nFlags & MK_LBUTTON) != 0;
    if (ToolSelects(tool)) {
        SelectionMove(nFlags, point);
    } else if (tool == EditTool::Pointer && panning && held) {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        if (layer && layer->id == 0)
            PanTo(point);
    } else if (tool == EditTool::Shape && held && !dragging) {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        if (shapeDragStarted || (layer && layer->id == 0))
            ShapeMove(point);
    } else if (tool == EditTool::Line && held && !dragging && shapeDragStarted) {
        LineMove(point);
    } else if ((ToolPaints(tool) || tool == EditTool::FloodFill) && held) {
        // The fill and the eye, lash and acne tools work by presses only; the stamp paints once
        // its source is set.
        const bool paints = ToolPaints(tool) && !ToolBetween(tool, EditTool::EyeEnlarge, EditTool::RemoveAcne) &&
                            (tool != EditTool::Stamp || cloneState == 3);
        if (ToolWorksOnCircle(tool))
            doc.MakeCirclePath(point.x + SX(), point.y + SY(), static_cast<int>(brushSize * doc.zoom * 0.5f));
        if (paints)
            Dab(point);
    }
    OnMouseNotify(tool, nFlags, point.x, point.y);
    // Back in the window after leaving it: the tool's cursor, dropped on the way out, returns.
    if (!leaveTracking && !brushIcon.IsValid())
        SetToolCursor();
    // The canvas's handling asks for the mouse leaving again.
    CLayeredViewWnd::OnMouseMove(nFlags, point);
}

void CPicEditView::SelectionMove(UINT nFlags, CPoint point)
{
    if (!selectionTracker.m_rect.IsRectEmpty())
        return;
    const bool held = (nFlags & MK_LBUTTON) != 0;
    const CPoint canvas(point.x + SX(), point.y + SY());
    if (newSelection && held && ToolDrawsOutline(tool)) {
        const int sx = selectStart.x, sy = selectStart.y;
        int x = canvas.x, y = canvas.y;
        // Exactly the left button and Shift: height = width, in the direction dragged.
        if (nFlags == (MK_LBUTTON | MK_SHIFT) && tool != EditTool::Lasso) {
            const int side = std::abs(x - sx);
            y = sy + (y >= sy ? side : -side);
        }
        const float l = static_cast<float>(sx), t = static_cast<float>(sy);
        const float r = static_cast<float>(x), b = static_cast<float>(y);
        switch (tool) {
        case EditTool::RectSelect: doc.pathPoints = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}; break;
        case EditTool::Lasso:
            if (doc.pathPoints.empty())
                doc.pathPoints.push_back(ZVPOINTF{l, t});
            doc.pathPoints.push_back(ZVPOINTF{static_cast<float>(canvas.x), static_cast<float>(canvas.y)});
            break;
        case EditTool::CircleSelect: doc.MakeEllipsePath(sx, sy, x, y); break;
        case EditTool::RoundRectSelect: {
            const int corner = std::min(std::abs(x - sx), std::abs(y - sy)) / 8;
            doc.MakeRoundRectPath(sx, sy, x, y, corner, corner);
            break;
        }
        case EditTool::HeartSelect:
            // The heart is drawn round its notch at the first corner, larger than the drag:
            // fitted, it fills the dragged rectangle as the other figures do.
            doc.MakeHeartPath(sx, sy, x, y);
            FitPathInto(doc.pathPoints, sx, sy, x, y);
            break;
        default: break;
        }
        selectionWidth = std::abs(x - sx);
        selectionHeight = std::abs(y - sy);
        RepaintOutline();
        return;
    }
    if (tool == EditTool::Polygon && !polygonClosed && !doc.pathPoints.empty()) {
        // The rubber band: the pointer as a last point while it is drawn.
        doc.pathPoints.push_back(ZVPOINTF{static_cast<float>(canvas.x), static_cast<float>(canvas.y)});
        RepaintOutline();
        doc.pathPoints.pop_back();
        return;
    }
    if (held && doc.IsInsidePath(canvas.x, canvas.y)) {
        const float dx = static_cast<float>(point.x - moveAnchor.x), dy = static_cast<float>(point.y - moveAnchor.y);
        for (ZVPOINTF& p : doc.pathPoints) {
            p.x += dx;
            p.y += dy;
        }
        moveAnchor = point;
        RepaintOutline();
    }
}

void CPicEditView::PanTo(CPoint point)
{
    const float zoom = doc.zoom;
    auto axis = [&](CBCGPScrollBar& bar, int start, int now, int startPos, int32_t& pos) {
        const int limit = bar.m_hWnd ? bar.GetScrollLimit() : 0;
        // Never below 1, even when the picture fits.
        pos = std::max(std::min(static_cast<int>((start - now) * zoom + startPos), limit), 1);
        if (bar.m_hWnd)
            bar.SetScrollPos(pos, TRUE);
    };
    axis(vBar, panStart.y, point.y, panStartPos.y, doc.vPos);
    axis(hBar, panStart.x, point.x, panStartPos.x, doc.hPos);
    OnScrolled();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CPicEditView::ShapeMove(CPoint point)
{
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    SetShapeSize(static_cast<int>((point.x - dragStart.x) / zoom), static_cast<int>((point.y - dragStart.y) / zoom));
    // New and reshaped layers sit at the drag's top left.
    doc.insertPoint = POINT{std::min<LONG>(point.x, dragStart.x), std::min<LONG>(point.y, dragStart.y)};
    ShapeSettings settings = GetHostShapeSettings();
    if (settings.width < 1 || settings.height < 1)
        return;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (layer && layer->type == LAYER_SHAPE && shapeDragLayer != 0 && layer->serial == shapeDragLayer) {
        // The drag reshapes its own layer without a step each move: the release puts the final
        // shape into the layer's add step.
        CDocumentLockScope hold(doc.lock);
        layer->shape = settings;
        layer->location = layer->drawOrigin =
            ZVPOINTF{static_cast<float>(doc.insertPoint.x + SX()), static_cast<float>(doc.insertPoint.y + SY())};
        layer->RenderShape();
        doc.CalcLayerTracker(layer);
    } else if (!SetShapeSettings(settings)) {
        if (!AddShapeLayer(GetHostShapeSettings()))
            return;
        shapeDragLayer = doc.layers.GetCurrentLayer()->serial;
    }
    shapeDragStarted = 1;
    RequestRedraw();
}

void CPicEditView::LineMove(CPoint point)
{
    lineDrawing = 1;
    const int sx = SX(), sy = SY();
    doc.pathPoints = {ZVPOINTF{static_cast<float>(dragStart.x + sx), static_cast<float>(dragStart.y + sy)},
                      ZVPOINTF{static_cast<float>(point.x + sx), static_cast<float>(point.y + sy)}};
    RepaintOutline();
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    SetShapeSize(static_cast<int>((point.x - dragStart.x) / zoom), static_cast<int>((point.y - dragStart.y) / zoom));
    shapeDragStarted = 1;
}

// ---- button up ----

void CPicEditView::OnLButtonUp(UINT nFlags, CPoint point)
{
    const bool lineDragged = lineDrawing != 0;
    shapeDragStarted = 0;
    lineDrawing = 0;
    if (tool == EditTool::Pointer && panning) {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        if (layer && layer->id == 0) {
            PanTo(point);
            const auto keep = [](CBCGPScrollBar& bar, int pos, float& ratio) {
                const int limit = bar.m_hWnd ? bar.GetScrollLimit() : 0;
                ratio = limit > 0 ? static_cast<float>(pos) / limit : 0.0f;
            };
            keep(vBar, doc.vPos, doc.vPosRatio);
            keep(hBar, doc.hPos, doc.hPosRatio);
        }
        panning = 0;
    }
    ApplySelection();
    CLayeredViewWnd::OnLButtonUp(nFlags, point);
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if ((ToolPaints(tool) || tool == EditTool::FloodFill) && strokePainted && doc.historyOn && layer && !layer->locked)
        doc.history.AddHistory(layer, HISTORY_MODIFY);
    const bool lineDrawn = tool == EditTool::Line && lineDragged && !dragging && layer && !layer->locked;
    // A press that painted nothing leaves the turned picture it baked as it was.
    if (strokeUnturned && !strokePainted && !lineDrawn) {
        PutBackConvertedLayer(strokeUnturned);
        layer = doc.layers.GetCurrentLayer();
    }
    strokeUnturned.reset();
    strokePainted = 0;
    if (lineDrawn)
        LineUp();
    if (tool == EditTool::Shape) {
        CLayerInfo* shape = doc.layers.GetCurrentLayer();
        if (shape && shape->type == LAYER_SHAPE && shapeDragLayer != 0 && shape->serial == shapeDragLayer)
            doc.UpdateShapeLayer(shape->shape, FALSE);
        shapeDragLayer = 0;
        OnShapeFinished();
    }
    if ((ToolSelects(tool) && tool != EditTool::Polygon) && selectionTracker.m_rect.IsRectEmpty() && !doc.pathPoints.empty())
        ResetTrackerToOutline();
    OnCurrentLayerNotify();
    OnMouseNotify(tool, nFlags, point.x, point.y);
}

void CPicEditView::LineUp()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || !layer->displayed.IsValid())
        return;
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    const float ox = layer->location.x - SX(), oy = layer->location.y - SY();
    const ShapeSettings settings = GetHostLineSettings();
    {
        CDocumentLockScope hold(doc.lock);
        // Rows from the top: the line drawing turns the picture over itself.
        doc.DrawShapeLine(layer->displayed, (dragStart.x - ox) / zoom, (dragStart.y - oy) / zoom,
                          (lastPoint.x - ox) / zoom, (lastPoint.y - oy) / zoom, &settings);
        layer->ClearZoomedCopy();
        if (doc.keepSource)
            layer->CommitImage();
        else
            layer->ClearSourceImage();
    }
    if (doc.historyOn)
        doc.history.AddHistory(layer, HISTORY_MODIFY);
    ClearSelection();
    RequestRedraw();
}

// ---- the press: from button down to its one release ----

LRESULT CPicEditView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A press can only begin once the last has ended; the mouse is free for the trackers.
        // A double click is a press too: it may pick a layer up and hide it until its release.
        // A right click swallowed earlier whose release went to another window (one that took
        // the mouse) is over once the right button is up: it holds nothing past this press.
        if (!(wParam & MK_RBUTTON))
            rightSwallowed = 0;
        if (pressHeld && pressRight)
            EndPress();
        else if (pressHeld)
            DropPress();
        pressHeld = 1;
        pressTaken = false;
        pressStarting = true;
        const LRESULT result = CLayeredViewWnd::WindowProc(message, wParam, lParam);
        pressStarting = false;
        if (!m_hWnd)
            return result;
        // Taken once the press has begun: a tracker's loop in it captures the mouse itself,
        // and it or a question may take the release before the press is under way.
        if (pressHeld && pressTaken)
            DropPress();
        else if (pressHeld && ::GetCapture() != m_hWnd)
            SetCapture();
        // A right press that gave up a tracker's drag in this press is swallowed with its
        // release: the tracker let go of the mouse as it ended, and the view holds it again for
        // that release, wherever the button goes up (not when the loop already took it: the
        // mouse is never held for a release that will not come).
        if (rightSwallowed && ::GetCapture() != m_hWnd && (::GetKeyState(VK_RBUTTON) & 0x8000))
            SetCapture();
        return result;
    }
    case WM_RBUTTONDOWN: {
        rightSwallowed = 0;
        if (pressHeld && pressRight)
            return 0;
        // An outline still being drawn (a polygon not yet closed, a dragged rectangle, lasso or
        // shaped selection) is dropped as Escape drops it, and the click with it: no layer is
        // picked and no menu follows.
        if (DrawingOutline()) {
            if (pressHeld)
                DropPress();
            CancelPolygon();
            OnMouseNotify(tool, 0, 0, 0);   // the status bar lets go of the outline's size
            SwallowRightClick();
            return 0;
        }
        // A right press while the left button is down (a press of this view, or a tracker's drag
        // in it) is swallowed with its release and menu, whichever button goes up first: the
        // stroke goes on on its own layer and ends as one step.
        if (pressHeld || (wParam & MK_LBUTTON)) {
            SwallowRightClick();
            return 0;
        }
        // A finished outline goes the same way, and its selection with it; the next right click
        // is the layer menu's.
        if (!doc.pathPoints.empty()) {
            CancelPolygon();
            OnMouseNotify(tool, 0, 0, 0);
            SwallowRightClick();
            return 0;
        }
        // A right press picks the layer under it up in place, hidden until the button goes up:
        // it holds the mouse as a left press does, so that it ends wherever the button goes up.
        const LRESULT result = CLayeredViewWnd::WindowProc(message, wParam, lParam);
        if (!m_hWnd)
            return result;
        const bool pickedUp = std::any_of(doc.layers.layers.begin(), doc.layers.layers.end(),
                                          [](const CLayerInfo& layer) { return layer.dragging || layer.picked; });
        if (pickedUp) {
            pressHeld = 1;
            pressRight = 1;
            if (::GetCapture() != m_hWnd)
                SetCapture();
        }
        return result;
    }
    case WM_RBUTTONUP:
        if (rightSwallowed) {
            rightSwallowed = 0;
            if (!pressHeld && ::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            return 0;
        }
        if (pressHeld && pressRight) {
            pressHeld = 0;
            pressRight = 0;
            // The canvas lets the mouse go with the release; a hold of the view's own as well.
            const LRESULT result = CLayeredViewWnd::WindowProc(message, wParam, lParam);
            if (m_hWnd && ::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            return result;
        }
        if (pressHeld)
            return 0;
        break;
    case WM_RBUTTONDBLCLK:
        if ((pressHeld && !pressRight) || (wParam & MK_LBUTTON)) {
            SwallowRightClick();
            return 0;
        }
        break;
    case WM_CONTEXTMENU:
        // The menu key's menu (no point) belongs to no right click.
        if ((pressHeld && !pressRight) || (rightSwallowed && lParam != static_cast<LPARAM>(-1)))
            return 0;
        break;
    case WM_LBUTTONUP:
        if (pressHeld && pressRight)
            EndPress();
        if (pressHeld) {
            pressHeld = 0;
            // A right press swallowed during this one keeps the mouse for its own release.
            if (::GetCapture() == m_hWnd && !rightSwallowed)
                ::ReleaseCapture();
        }
        break;
    case WM_MOUSEMOVE:
        // The left button counts for a press of this view only: once its press has ended (a
        // command, a question or another window took it), the button still down moves nothing
        // and paints nothing until a new press.
        if (!pressHeld || pressRight)
            wParam &= ~static_cast<WPARAM>(MK_LBUTTON);
        break;
    case WM_CAPTURECHANGED:
        if (pressHeld && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            if (pressStarting) {
                pressTaken = true;
            } else {
                // Another window took the mouse (a menu, another program).
                EndPress();
            }
        }
        break;
    default:
        break;
    }
    return CLayeredViewWnd::WindowProc(message, wParam, lParam);
}

bool CPicEditView::DrawingOutline() const
{
    if (tool == EditTool::Polygon)
        return !polygonClosed && !doc.pathPoints.empty();
    return pressHeld && !pressRight && newSelection && ToolDrawsOutline(tool) && selectionTracker.m_rect.IsRectEmpty();
}

void CPicEditView::SwallowRightClick()
{
    // Held until the release, which goes with it wherever the button goes up.
    rightSwallowed = 1;
    if (m_hWnd && ::GetCapture() != m_hWnd)
        SetCapture();
}

void CPicEditView::EndPress()
{
    if (!pressHeld || pressStarting)
        return;
    if (pressRight) {
        // A right press ends as its release would, with no menu: the layer it picked up is put
        // back as it was.
        pressHeld = 0;
        pressRight = 0;
        CLayeredViewWnd::EndPress();
        if (m_hWnd && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return;
    }
    if (m_hWnd && !closing && ::IsWindowVisible(m_hWnd))
        SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(lastPoint.x, lastPoint.y));
    else
        DropPress();
}

void CPicEditView::SetTool(EditTool next)
{
    if (next != tool)
        EndPress();
    tool = next;
}

void CPicEditView::LetGoOfPress()
{
    if (!pressHeld)
        return;
    if (pressStarting)
        pressTaken = true;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CPicEditView::DropPress()
{
    if (pressRight) {
        EndPress();
        return;
    }
    pressHeld = 0;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // What the press did is kept: a turn it baked with its question is the question's step.
    strokeUnturned.reset();
    strokePainted = 0;
    shapeDragStarted = 0;
    lineDrawing = 0;
    panning = 0;
}

// ---- the other handlers ----

void CPicEditView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (tool == EditTool::Polygon && !doc.pathPoints.empty()) {
        polygonClosed = 1;
        doc.pathPoints.push_back(doc.pathPoints.front());
        RepaintOutline();
        if (selectionTracker.m_rect.IsRectEmpty())
            ApplySelection();
    }
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (layer && layer->type == LAYER_TEXT) {
        doc.insertPoint = point;
        // The sheet takes the button's release: the view does not hold the mouse for it.
        LetGoOfPress();
        OnEditText();
        // The sheet took the button's release: a drag begun now would never end, and the layer
        // it hides while dragged would stay hidden.
        return;
    }
    CLayeredViewWnd::OnLButtonDblClk(nFlags, point);
}

BOOL CPicEditView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!selectionTracker.m_rect.IsRectEmpty() && selectionTracker.SetCursor(this, nHitTest))
        return TRUE;
    return CLayeredViewWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CPicEditView::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    (void)pWnd;
    (void)pos;
    if (suppressContextMenu) {
        suppressContextMenu = 0;
        return;
    }
    OnLayerMenuRequest();
}

void CPicEditView::OnMouseLeave()
{
    DestroyBrushCursor();
    leaveTracking = 0;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    const bool background = layer && layer->id == 0;
    // A line or a pan that leaves the window ends where the pointer was last seen.
    if ((tool == EditTool::Line && lineDrawing) || (tool == EditTool::Pointer && panning && background)) {
        SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(lastPoint.x, lastPoint.y));
        return;
    }
    if (dragging)
        SendMessage(WM_LBUTTONUP, 0, 0);
}

void CPicEditView::OnDestroy()
{
    // The panel is told while the window still exists and may still be the active picture: it
    // must show the next picture's layers, or none, not this one's.
    closing = true;
    NotifyLayersChanged();
    CLayeredViewWnd::OnDestroy();
}

void CPicEditView::PostNcDestroy()
{
    // Told once the window is gone, so that the host finds no picture in it any more.
    if (IEditorHost* host = Host())
        host->OnPictureClosed();
    closing = false;
    CLayeredViewWnd::PostNcDestroy();
}

BOOL CPicEditView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        const WPARAM key = pMsg->wParam;
        // With an outline the arrows move the outline only; without one, the layer.
        const bool outlineMoves = IsArrowKey(key) && !doc.pathPoints.empty();
        if (outlineMoves) {
            const float unit = doc.zoom;
            const float dx = key == VK_LEFT ? -unit : key == VK_RIGHT ? unit : 0.0f;
            const float dy = key == VK_UP ? -unit : key == VK_DOWN ? unit : 0.0f;
            for (ZVPOINTF& p : doc.pathPoints) {
                p.x += dx;
                p.y += dy;
            }
            RepaintOutline();
        } else if (key == VK_ESCAPE) {
            CancelPolygon();
        }
        OnMouseNotify(tool, 0, 0, 0);
        if (outlineMoves)
            return CWnd::PreTranslateMessage(pMsg);
    } else if (pMsg->message == WM_KEYUP && IsArrowKey(pMsg->wParam)) {
        ApplySelection();
    }
    return CLayeredViewWnd::PreTranslateMessage(pMsg);
}
