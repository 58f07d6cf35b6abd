// The picture edit view: construction, the canvas hooks, the host interface and the status texts.
#include "PicEditView.h"
#include <cmath>
#include <cwchar>
#include "MessageBox.h"
#include "BCGPMDIFrameWnd.h"
#include "PopupMenu.h"
#include "ZVUILibApp.h"

// Orders the corners so that left ≤ right and top ≤ bottom: {10,5,2,8} becomes {2,5,10,8}.
void NormalizeRect(RECT* rect)
{
    if (rect->left > rect->right)
        std::swap(rect->left, rect->right);
    if (rect->top > rect->bottom)
        std::swap(rect->top, rect->bottom);
}


BEGIN_MESSAGE_MAP(CPicEditView, CLayeredViewWnd)
    ON_WM_TIMER()
    // The mouse tools (PicEditViewTools.cpp).
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPicEditView::CPicEditView()
{
    // The rect starts empty, so no selection frame is drawn until a tool sets it.
    selectionTracker.m_nStyle = CZVRectTracker::hatchedBorder | CZVRectTracker::resizeOutside;
    selectionTracker.m_rect.SetRectEmpty();
    pickEnabled = 1;
    doc.historyOn = 1;
}

CPicEditView::~CPicEditView() { brushPicture.Destroy(); }

// Decides whether a tool gets the sized brush cursor and hot spot in OnCanvasRectChanged and
// SetToolCursor. The tools listed qualify, and so does every tool in the range from Lighten to
// BlurBrush.
bool CPicEditView::IsBrushTool(EditTool tool)
{
    switch (tool) {
    case EditTool::Brush: case EditTool::Pen: case EditTool::History: case EditTool::Eraser:
    case EditTool::ColourBrush: case EditTool::RedEye:
        return true;
    default:
        return ToolBetween(tool, EditTool::Lighten, EditTool::BlurBrush);
    }
}

// ---- hooks ----

namespace {

// State carried through LineDDA by its LPARAM. The counter runs on across segments, so the dash
// pattern stays unbroken at the outline's corners.
struct AntsWalk {
    HDC dc;
    int counter;
};

// One pixel of the marching ants: runs of four white and four black.
void CALLBACK AntsPixel(int x, int y, LPARAM data)
{
    AntsWalk* walk = reinterpret_cast<AntsWalk*>(data);
    // The counter goes 1 to 8 and then restarts, a cycle of eight pixels. Starting it at the
    // timer's phase shifts the pattern, and that makes the ants march.
    ++walk->counter;
    ::SetPixel(walk->dc, x, y, CPicEditView::AntsBlack(walk->counter) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    if (walk->counter >= 8)
        walk->counter = 0;
}

}  // namespace

// trackerAnchor holds the frame's corner with the scroll offset added (see TrackerPictureRect).
// Subtracting the new offset keeps the frame over the same part of the canvas, and its size is
// kept.
void CPicEditView::OnScrolled()
{
    CRect& r = selectionTracker.m_rect;
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const CSize size = r.Size();
    r.left = trackerAnchor.x - SX();
    r.top = trackerAnchor.y - SY();
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
}

void CPicEditView::OnDrawOverlay(CDC* memDC)
{
    if (ToolSelects(tool) || tool == EditTool::Crop) {
        if (!selectionTracker.m_rect.IsRectEmpty()) {
            // The dimmed surround covers the window as it is now, also for a frame that no drag
            // has placed (the crop options' sizes and ratios) and after the window was resized.
            if (m_hWnd)
                GetClientRect(&selectionTracker.m_rectClient);
            selectionTracker.Draw(memDC);
        }
    } else {
        // Any other tool drops the frame, so leaving a selection or crop tool clears it.
        selectionTracker.m_rect.SetRectEmpty();
    }
}

void CPicEditView::OnCanvasRectChanged(const RECT* newRect, const RECT* oldRect)
{
    // f is the zoom relative to the fit zoom; each point keeps its offset from the canvas origin,
    // scaled by f. Example: old left 100, new left 50, f 2 move x = 130 to (30)·2 + 50 = 110.
    const float f = doc.fitZoom > 0.0f ? doc.zoom / doc.fitZoom : 1.0f;
    auto move = [&](float& x, float& y) {
        x = (x - oldRect->left) * f + newRect->left;
        y = (y - oldRect->top) * f + newRect->top;
    };
    for (ZVPOINTF& p : doc.pathPoints)
        move(p.x, p.y);
    // Without an outline the tracker's float rect is moved and converted back, while an outline
    // rebuilds the tracker from its points.
    if (doc.pathPoints.empty()) {
        if (selectionTracker.m_rect.Width() >= 1 && selectionTracker.m_rect.Height() >= 1) {
            tracker::RectF& rf = selectionTracker.m_rectF;
            move(rf.left, rf.top);
            move(rf.right, rf.bottom);
            CanvasToTrackerRect();
        }
    } else {
        ResetTrackerToOutline();
    }
    if (IsBrushTool(tool)) {
        // The cursor follows the brush size on screen. The hot spot is 8 below 16 pixels,
        // otherwise half the brush: size 40 at zoom 0.5 gives 10.
        const float r = brushSize * doc.zoom;
        if (m_hWnd)
            SetBrushCursor(static_cast<int>(r), static_cast<int>(r));
        brushHotSpot = r < 16 ? 8 : static_cast<int>((brushSize / 2) * doc.zoom);
    } else {
        brushHotSpot = 0;
    }
}

void CPicEditView::TellHostOfNewStep()
{
    // The told* values are updated by NotifyLayersChanged, so the host hears of each step or layer
    // change once. The status* values are tracked separately and also watch the change count.
    const uint32_t appended = doc.history.appended;
    const int32_t position = doc.history.position;
    // The panel highlights the current layer whichever way it became current (a tool that works
    // on the background, a press on the canvas, a cancelled sheet).
    const CLayerInfo* current = doc.layers.GetCurrentLayer();
    const uint32_t layer = current ? current->serial : 0;
    if (appended != toldAppended || position != toldPosition || layer != toldLayer)
        NotifyLayersChanged();
    // The status panes tell the new current layer without waiting for the pointer to move, after
    // a step and after another layer became current (a click in the layer panel records none).
    const uint64_t changes = doc.history.GetChangeCount();
    if ((appended != statusAppended || position != statusPosition || layer != statusLayer || changes != statusChanges) &&
        m_hWnd) {
        statusAppended = appended;
        statusPosition = position;
        statusLayer = layer;
        statusChanges = changes;
        // The status is refreshed as if the pointer had moved to where it is now, with no button
        // held.
        CPoint at;
        ::GetCursorPos(&at);
        ScreenToClient(&at);
        OnMouseNotify(tool, 0, at.x, at.y);
        // The previews of the host's panes follow the layer, as the status panes do.
        if (IEditorHost* host = Host())
            host->OnCurrentLayerShown();
    }
}

void CPicEditView::OnAfterPaint()
{
    // Only for outlines of at least two points, and not for tools that work on a circle.
    if (ToolWorksOnCircle(tool) || doc.pathPoints.size() < 2 || !m_hWnd)
        return;
    // The ants are drawn straight onto the window after painting, so the timer can move them
    // without a full repaint.
    CClientDC dc(this);
    // The walk starts at antsPhase so that each tick shifts the dashes by one pixel.
    AntsWalk walk = {dc.m_hDC, antsPhase};
    const int sx = SX(), sy = SY();
    for (size_t i = 0; i + 1 < doc.pathPoints.size(); ++i) {
        const ZVPOINTF& a = doc.pathPoints[i];
        const ZVPOINTF& b = doc.pathPoints[i + 1];
        ::LineDDA(static_cast<int>(a.x - sx), static_cast<int>(a.y - sy), static_cast<int>(b.x - sx),
                  static_cast<int>(b.y - sy),
                  AntsPixel, reinterpret_cast<LPARAM>(&walk));
    }
    antsCounter = walk.counter;
}

void CPicEditView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRedrawTimer)
        TellHostOfNewStep();
    if (nIDEvent == kAntsTimer) {
        if (doc.pathPoints.size() < 2) {
            // The outline went another way than ClearSelection (a cancelled polygon, a new
            // picture): the ants stop with it.
            KillTimer(kAntsTimer);
            antsPhase = 0;
        } else {
            // The phase cycles 0 to 7, matching the eight-pixel dash cycle, and only the ants are
            // redrawn.
            antsPhase = (antsPhase + 1) % 8;
            OnAfterPaint();
        }
    }
    CLayeredViewWnd::OnTimer(nIDEvent);
}

bool CPicEditView::RefuseLockedDelete()
{
    const CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || !layer->locked)
        return false;
    // The press is released before the modal box opens.
    LetGoOfPress();
    BCGPMessageBox(TranslateString(L"The layer is locked. Unlock it to delete it."), MB_OK | MB_ICONINFORMATION);
    return true;
}

void CPicEditView::OnDeleteLayerRequest()
{
    // Asking first would make Yes look broken.
    if (RefuseLockedDelete())
        return;
    if (BCGPMessageBox(TranslateString(L"Are you sure to delete the layer ?"), MB_YESNO) != IDYES)
        return;
    // The canvas is redrawn only when a layer was actually deleted; the host is told either way.
    if (doc.DeleteCurrentLayer())
        RequestRedraw();
    NotifyLayersChanged();
}

void TranslateLayerMenu(HMENU menu)
{
    const struct {
        UINT id;
        const wchar_t* text;
        bool dialog;
    } captions[] = {{ID_LAYER_VISIBLE, L"Visible", false},    {ID_LAYER_LOCKED, L"Locked", false},
                    {ID_LAYER_DELETE, L"Delete", false},      {ID_LAYER_DUPLICATE, L"Duplicate", false},
                    {ID_LAYER_FRONT, L"Front", false},        {ID_LAYER_BACK, L"Back", false},
                    {ID_LAYER_EDIT_TEXT, L"Text", true},      {ID_LAYER_RENAME, L"Rename layer", true},
                    {ID_LAYER_OPTIONS, L"Options", true}};
    for (const auto& c : captions) {
        CStringW text = TranslateString(c.text);
        // The three items that open dialogs get an ellipsis added after translation.
        if (c.dialog)
            text += L"...";
        // Only the text: the items keep their check marks.
        MENUITEMINFOW item = {sizeof(item)};
        item.fMask = MIIM_STRING;
        item.dwTypeData = const_cast<wchar_t*>(static_cast<const wchar_t*>(text));
        ::SetMenuItemInfoW(menu, c.id, FALSE, &item);
    }
}

LayerMenuItemState GetLayerMenuItemState(UINT id, CLayeredManage& layers)
{
    // Without a current layer nothing applies.
    const CLayerInfo* layer = layers.GetCurrentLayer();
    // With no current layer the type is −1 and the flags are false; the item is then always
    // disabled, whatever the rule says.
    const CPicEditView::LayerMenuFacts facts = {layers.currentId, layer ? layer->type : -1, layer && layer->locked,
                                                layer && layer->visible, static_cast<int>(layers.layers.size())};
    const CPicEditView::LayerMenuItem item = CPicEditView::LayerMenuRule(id, facts);
    return {layer && item.enabled, item.checked};
}

void SetLayerMenuStates(HMENU menu, CLayeredManage& layers)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Submenus are walked recursively. Separators (id 0) and submenu entries (id −1) are
        // skipped, and items are changed by position.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            SetLayerMenuStates(sub, layers);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        const LayerMenuItemState state = GetLayerMenuItemState(id, layers);
        ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        ::CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (state.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CPicEditView::OnLayerMenuRequest()
{
    CWnd* main = AfxGetMainWnd();
    // The layer menu is shown only under the MDI frame window class.
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CBCGPMDIFrameWnd)))
        return;
    ShowLayerMenu(IDR_LAYER_MENU);
}

void CPicEditView::ShowLayerMenu(UINT menuId)
{
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!menu)
        return;
    TranslateLayerMenu(menu);
    SetLayerMenuStates(menu, doc.layers);
    CPoint at;
    ::GetCursorPos(&at);
    // The chosen item comes back to this view as WM_COMMAND; the menu window deletes itself
    // when it closes. The view's own update handlers, where it has them, have the last word.
    auto* popup = new CBCGPPopupMenu;
    // Shows the first submenu of the loaded menu at the cursor. The loaded menu is destroyed
    // afterwards whether or not Create succeeded.
    if (popup->Create(this, at.x, at.y, ::GetSubMenu(menu, 0), FALSE, TRUE))
        UpdateDialogControls(this, FALSE);
    ::DestroyMenu(menu);
}

UINT ToolCursorId(EditTool tool)
{
    switch (tool) {
    case EditTool::Shape: case EditTool::Line: return IDC_TOOL_SHAPE;
    case EditTool::RectSelect: case EditTool::Lasso: case EditTool::Polygon: case EditTool::CircleSelect:
    case EditTool::RoundRectSelect: case EditTool::HeartSelect: return IDC_TOOL_SELECT;
    case EditTool::MagicWand: return IDC_TOOL_WAND;
    case EditTool::Crop: return IDC_TOOL_CROP;
    case EditTool::ColourPicker: return IDC_CANVAS_PICKER;
    case EditTool::FloodFill: return IDC_TOOL_SOURCE;
    // Tools without their own cursor get 0, which leaves brushIcon empty in SetToolCursor.
    default: return 0;
    }
}

void CPicEditView::SetToolCursor()
{
    // RemoveAcne also uses the sized brush cursor, even though IsBrushTool leaves it out.
    if (IsBrushTool(tool) || tool == EditTool::RemoveAcne) {
        const int size = static_cast<int>(brushSize * doc.zoom);
        SetBrushCursor(size, size);
        return;
    }
    // Cleared first, so a tool without a cursor resource keeps none.
    brushIcon.Reset();
    if (const UINT id = ToolCursorId(tool))
        brushIcon.Reset(static_cast<HCURSOR>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
}

// ---- host interface ----

int CPicEditView::GetFixedCropWidth()
{
    IEditorHost* host = Host();
    // −1 when no host is attached; GetFixedCropHeight does the same.
    return host ? host->GetFixedCropWidth() : -1;
}

int CPicEditView::GetFixedCropHeight()
{
    IEditorHost* host = Host();
    return host ? host->GetFixedCropHeight() : -1;
}

void CPicEditView::NotifyLayersChanged()
{
    // The step the host now hears of: the redraw tick does not tell it again.
    toldAppended = doc.history.appended;
    toldPosition = doc.history.position;
    const CLayerInfo* current = doc.layers.GetCurrentLayer();
    toldLayer = current ? current->serial : 0;
    if (IEditorHost* host = Host())
        host->RefreshLayerList();
}

void CPicEditView::OnCurrentLayerNotify()
{
    // Focus moves to the view before the options are shown.
    if (m_hWnd)
        SetFocus();
    ShowCurrentLayerOptions();
}

void CPicEditView::ShowCurrentLayerOptions()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    IEditorHost* host = Host();
    if (!layer || !host)
        return;
    // The Shape tool's options are the next shape's whatever is current.
    if (layer->type != LAYER_SHAPE || layer->locked) {
        // A layer that is not a shape, or is locked, has no shape options to show. While the Shape
        // tool is active, its options stay shown for the next shape.
        if (tool != EditTool::Shape)
            host->ShapeOptionsDoNotApply();
        return;
    }
    host->SetShapeSettings(layer->shape);
    if (HWND target = host->GetColourTarget())
        ::PostMessage(target, WM_EDITOR_SHAPE_COLOUR, 0, static_cast<LPARAM>(layer->shape.outlineColour));
    host->ShowShapeOptions();
}

void CPicEditView::OnShapeFinished()
{
    if (IEditorHost* host = Host()) {
        host->SelectDefaultTool();
        host->ShowShapeOptions();
    }
}

void CPicEditView::SetShapeSize(int width, int height)
{
    if (IEditorHost* host = Host())
        host->SetShapeSize(std::abs(width), std::abs(height));
}

ShapeSettings CPicEditView::GetHostShapeSettings()
{
    IEditorHost* host = Host();
    // The Get functions fall back to defaults, or an empty file name, when no host is attached.
    return host ? host->GetShapeSettings() : ShapeSettings();
}

void CPicEditView::SetHostShapeSettings(ShapeSettings settings)
{
    if (IEditorHost* host = Host())
        host->SetShapeSettings(settings);
}

ShapeSettings CPicEditView::GetHostLineSettings()
{
    IEditorHost* host = Host();
    return host ? host->GetLineSettings() : DefaultLineSettings();
}

CStringW CPicEditView::GetBrushFile()
{
    IEditorHost* host = Host();
    return host ? host->GetBrushFile() : CStringW();
}

// ---- status texts ----

RECT CPicEditView::TrackerPictureRect()
{
    const float s = doc.fitZoom > 0.0f ? 1.0f / doc.fitZoom : 1.0f;
    const CRect& t = selectionTracker.m_rect;
    // Also updates trackerAnchor, the corner with the scroll offset added, which OnScrolled relies
    // on.
    trackerAnchor = POINT{t.left + SX(), t.top + SY()};
    RECT r;
    r.left = static_cast<int>((trackerAnchor.x - doc.canvasRect.left) * s);
    r.top = static_cast<int>((trackerAnchor.y - doc.canvasRect.top) * s);
    // Example: t.left 50, SX 20, canvas left 30, width 100, fitZoom 0.5 give anchor 70, left (70 −
    // 30)·2 = 80 and right (100 − 30 + 70)·2 = 280, so 200 picture pixels wide.
    r.right = static_cast<int>((t.Width() - doc.canvasRect.left + trackerAnchor.x) * s);
    r.bottom = static_cast<int>((t.Height() - doc.canvasRect.top + trackerAnchor.y) * s);
    NormalizeRect(&r);
    return r;
}

void CPicEditView::ShowCropFrameSize()
{
    IEditorHost* host = Host();
    if (!host)
        return;
    const RECT r = TrackerPictureRect();
    host->SetStatusText(ID_STATUS_POSITION, PositionText(r.left, r.top));
    host->SetStatusText(ID_STATUS_RECT, RectText(r.left, r.top, r.right - r.left, r.bottom - r.top));
    host->SetCropFields(r.right - r.left, r.bottom - r.top);
}

void CPicEditView::OnMouseNotify(EditTool tool, UINT flags, int x, int y)
{
    IEditorHost* host = Host();
    if (!host)
        return;
    // sx and sy are the scroll offset in canvas pixels. A picture coordinate is (window + scroll −
    // canvas origin) / zoom: x 150, scroll 50, left 100 and zoom 2 give 50.
    const float sx = doc.hPos * doc.hStep, sy = doc.vPos * doc.vStep;
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    auto pictureX = [&](float wx) { return (sx + wx - doc.canvasRect.left) / zoom; };
    auto pictureY = [&](float wy) { return (wy - doc.canvasRect.top + sy) / zoom; };
    const float px = pictureX(static_cast<float>(x)), py = pictureY(static_cast<float>(y));
    // Outside the picture the position text is empty.
    const bool inside = px >= 0 && px < doc.docWidth && py >= 0 && py < doc.docHeight;
    const CStringW position = inside ? PositionText(static_cast<int>(px), static_cast<int>(py)) : CStringW();
    host->SetStatusText(ID_STATUS_POSITION, position);
    // Counts as held only while the left button is down and no drag is in progress.
    const bool held = (flags & MK_LBUTTON) != 0 && !dragging;
    if (tool == EditTool::Shape && held) {
        // The size of the shape drag in picture pixels, measured from the press point.
        const int w = std::abs(static_cast<int>((x - dragStart.x) / zoom));
        const int h = std::abs(static_cast<int>((y - dragStart.y) / zoom));
        const int left = static_cast<int>(pictureX(static_cast<float>(std::min<int>(x, dragStart.x))));
        const int top = static_cast<int>(pictureY(static_cast<float>(std::min<int>(y, dragStart.y))));
        host->SetStatusText(ID_STATUS_RECT, RectText(left, top, w, h));
    } else if (tool == EditTool::Crop && held) {
        ShowCropFrameSize();
    } else if (!doc.pathPoints.empty()) {
        RECT r;
        // A tracker frame takes priority over the outline's bounds.
        if (!selectionTracker.m_rect.IsRectEmpty()) {
            r = TrackerPictureRect();
        } else {
            const PathBounds b = doc.GetPathBounds();
            r.left = static_cast<int>((b.x - doc.canvasRect.left + sx) / zoom);
            r.top = static_cast<int>((b.y - doc.canvasRect.top + sy) / zoom);
            r.right = static_cast<int>((b.x + b.width - doc.canvasRect.left + sx) / zoom);
            r.bottom = static_cast<int>((b.y + b.height - doc.canvasRect.top + sy) / zoom);
        }
        host->SetStatusText(ID_STATUS_RECT, RectText(r.left, r.top, r.right - r.left, r.bottom - r.top));
    } else {
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        // With no layer, or the layer with id 0, the rect text is cleared only when no tracker
        // frame needs it.
        if (!layer || layer->id == 0) {
            if (selectionTracker.m_rect.IsRectEmpty())
                host->SetStatusText(ID_STATUS_RECT, L"");
        } else {
            // The angle in degrees, moved into 0–360: −0.5 becomes about −28.6 and then 331.4.
            double degrees = layer->angle * 180.0 / 3.141592653549;
            if (degrees < 0)
                degrees += 360.0;
            // A zero height gives a ratio of 0 instead of a division by zero.
            const double ratio = layer->height != 0 ? static_cast<double>(layer->width) / layer->height : 0.0;
            CStringW text;
            text.Format(L"X:Y=%d:%d A=%0.1f\u00B0 (W=%d,H=%d,W/H=%0.3f)",
                        static_cast<int>((layer->drawOrigin.x - doc.canvasRect.left) / zoom),
                        static_cast<int>((layer->drawOrigin.y - doc.canvasRect.top) / zoom), degrees, layer->width,
                        layer->height, ratio);
            host->SetStatusText(ID_STATUS_POSITION, L"");
            host->SetStatusText(ID_STATUS_RECT, text);
        }
    }
}
