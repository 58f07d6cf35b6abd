// The page view's window side: its messages, the selection and the slot-picture drag, the layer
// order, the layer menu and its commands, shadow, options, texts, materials, clipboard, delete.
#include "PageView.h"
#include <algorithm>
#include "CanvasDialogRules.h"
#include "ClipboardPicture.h"
#include "DlgEditorLayerOptions.h"
#include "DlgOutline.h"
#include "DlgShadowOption.h"
#include "EditorAppState.h"
#include "EditorHost.h"
#include "MessageBox.h"
#include "OpenTimes.h"
#include "PopupMenu.h"
#include "PagesManage.h"
#include "TextPropSheet.h"
#include "ToolOptionTables.h"
#include "ZVUILibApp.h"

namespace {

// The application's profile, section "Page".
class AppPlacementProfile : public PlacementProfile {
public:
    int GetInt(const wchar_t* key, int defaultValue) override
    {
        CWinApp* app = AfxGetApp();
        return app ? int(app->GetProfileInt(L"Page", key, defaultValue)) : defaultValue;
    }
    void WriteInt(const wchar_t* key, int value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(L"Page", key, value);
    }
};

AppPlacementProfile g_appProfile;

bool IsPictureFile(const wchar_t* path)
{
    CZVImage probe;
    return path && probe.LoadFile(path) && probe.IsValid();
}

// Kinds that keep their place in the page's order: the background, the slots, the overlay and
// a drag's ghost.
bool IsFixedKind(int32_t type)
{
    return type == LAYER_BACKGROUND || type == LAYER_SLOT_PICTURE || type == LAYER_PAGE_OVERLAY ||
           type == LAYER_DRAG_GHOST;
}

// Kinds the user can select: all but the overlay and a drag's ghost.
bool IsChoosableKind(int32_t type)
{
    return type != LAYER_PAGE_OVERLAY && type != LAYER_DRAG_GHOST;
}

} // namespace

BEGIN_MESSAGE_MAP(CPageView, CLayeredViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChangedMessage)
    ON_WM_CONTEXTMENU()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_PAGE_RENDER_DONE, OnRenderDone)
END_MESSAGE_MAP()

CPageView::CPageView() : m_random(DefaultRandomSource())
{
    m_placement = LoadPlacement(g_appProfile);
}

CPageView::~CPageView() = default;

void CPageView::SetPlacementProfile(PlacementProfile* profile)
{
    m_profile = profile;
    m_placement = LoadPlacement(profile ? *profile : g_appProfile);
}

int CPageView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CLayeredViewWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kResultTimer, kResultPeriod, nullptr);
    return 0;
}

float CPageView::FitZoom()
{
    const RECT client = doc.viewRect;
    RECT inner = client;
    if (inner.right - inner.left > 4 * kFitMargin && inner.bottom - inner.top > 4 * kFitMargin)
        ::InflateRect(&inner, -kFitMargin, -kFitMargin);
    doc.viewRect = inner;
    const float zoom = doc.GetFitZoom();
    doc.viewRect = client;
    return zoom;
}

void CPageView::OnZoomChanged()
{
    if (m_host)
        m_host->PageZoomChanged();
}

void CPageView::OnDestroy()
{
    KillTimer(kResultTimer);
    SavePlacement(m_placement, m_profile ? *m_profile : g_appProfile);
    CLayeredViewWnd::OnDestroy();
}

void CPageView::OnPaint()
{
    const double start = open_times::Enabled() ? open_times::NowMs() : 0;
    CLayeredViewWnd::OnPaint();
    if (!open_times::Enabled())
        return;
    // The benchmarks' mark: the page painted, with this many of the user's pictures on it.
    int shown = 0;
    if (CPagesManage* model = Model()) {
        CDocumentLockScope hold(doc.lock);
        for (const CLayerInfo& layer : doc.layers.layers) {
            PagePicture picture;
            if (layer.displayed.IsValid() && model->GetPicture(PictureOfLayer(layer), picture))
                shown += picture.hasPicture;
        }
    }
    open_times::Record("page-paint", shown, start);
}

void CPageView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kResultTimer) {
        LayInResults();
        return;
    }
    CLayeredViewWnd::OnTimer(nIDEvent);
}

LRESULT CPageView::OnRenderDone(WPARAM, LPARAM)
{
    LayInResults();
    return 0;
}

void CPageView::Changed()
{
    RequestRedraw();
}

void CPageView::SetSelectedLayer(int index)
{
    CLayerInfo* layer = doc.layers.GetLayer(index);
    // Another layer chosen: the text added last is placed for good.
    if (!layer || layer->serial != m_newText)
        m_newText = 0;
    // The overlay copy of the background and a drag's ghost are drawn, never chosen: asking for
    // one selects nothing, as a click on it does.
    if (layer && !IsChoosableKind(layer->type))
        layer = nullptr;
    m_chosenPicture = 0;
    doc.layers.currentId = layer ? index : 0;
    layer = doc.layers.GetCurrentLayer();
    doc.layers.currentType = layer ? layer->type : 0;
    doc.layers.currentLocked = layer ? layer->locked : 0;
    // The background has no frame to press on: a press goes to the layers above it.
    if (layer && doc.layers.currentId > 0)
        frame = layer->frame;
    else
        frame.Reset();
    FollowSelection();
    // The status bar gives the selected layer's box, none when nothing is selected.
    if (m_host)
        m_host->SetStatusText(ID_STATUS_RECT, CurrentLayerRectText());
}

uint32_t CPageView::SelectedPictureId()
{
    CPagesManage* model = Model();
    if (!model)
        return 0;
    if (doc.layers.currentId > 0)
        return model->GetPictureId(SelectedPictureIndex());
    return model->FindPictureById(m_chosenPicture) >= 0 ? m_chosenPicture : 0;
}

void CPageView::SelectPicture(uint32_t id)
{
    CPagesManage* model = Model();
    if (!model || id == SelectedPictureId())
        return;
    // A locked picture's layer is selected too: it is how the user reaches it to unlock it (its
    // layer refuses moves, edits and removal all the same).
    const int layer = LayerOfPicture(model->FindPictureById(id));
    SetSelectedLayer(std::max(layer, 0));
    if (layer <= 0 && model->FindPictureById(id) >= 0) {
        m_chosenPicture = id;
        FollowSelection();
    }
}

// The current picture is the selection's: the Image bar follows it.
void CPageView::FollowSelection()
{
    if (!Model())
        return;
    const uint32_t picture = SelectedPictureId();
    if (picture == m_followedPicture)
        return;
    m_followedPicture = picture;
    if (m_host)
        m_host->RefreshImageBar();
}

bool CPageView::PictureLayerLocked(int index)
{
    const CLayerInfo* layer = doc.layers.GetLayer(LayerOfPicture(index));
    return layer && layer->id > 0 && layer->locked;
}

bool CPageView::RefuseLockedPicture(int index)
{
    if (!PictureLayerLocked(index))
        return false;
    if (m_host)
        m_host->ShowNote(TranslateString(L"The layer is locked: unlock it to remove it."));
    return true;
}

bool CPageView::RefuseLockedExchange(int a, int b)
{
    // A locked layer keeps the picture it shows: neither picture of the pair changes place.
    if (!PictureLayerLocked(a) && !PictureLayerLocked(b))
        return false;
    if (m_host)
        m_host->ShowNote(TranslateString(L"The layer is locked: unlock it to change its picture."));
    return true;
}

void CPageView::SetPaintingFlag()
{
    backgroundStale = 1;
    RequestRedraw();
}

// Selection and the slot drag.

int CPageView::PictureOfLayer(const CLayerInfo& layer)
{
    CPagesManage* model = Model();
    if (!model || layer.id <= 0)
        return -1;
    // A free picture knows its layer, wherever the layers moved it; a slot's picture is the
    // slot's, whose layer keeps its place above the background.
    if (layer.type == LAYER_IMAGE)
        return model->FindPictureByLayer(layer.serial);
    if (layer.type == LAYER_SLOT_PICTURE && layer.id - 1 < model->GetPictureCount())
        return layer.id - 1;
    return -1;
}

int CPageView::LayerOfPicture(int index)
{
    CPagesManage* model = Model();
    if (!model || index < 0 || index >= model->GetPictureCount())
        return -1;
    if (m_noTemplate) {
        // A stand-in only holds the place of a picture being laid out again: it shows none yet.
        const CLayerInfo* layer = doc.layers.GetLayerBySerial(model->GetPictureLayer(index));
        return layer && layer->type == LAYER_IMAGE && !IsStandIn(*layer) ? layer->id : -1;
    }
    const CLayerInfo* slot = doc.layers.GetLayer(index + 1);
    return index < GetSlotCount() && slot && slot->type == LAYER_SLOT_PICTURE ? index + 1 : -1;
}

bool CPageView::IsStandIn(const CLayerInfo& layer) const
{
    return std::find(m_standIns.begin(), m_standIns.end(), layer.serial) != m_standIns.end();
}

int CPageView::SelectedPictureIndex()
{
    const CLayerInfo* layer = doc.layers.GetCurrentLayer();
    return layer && doc.layers.currentId > 0 ? PictureOfLayer(*layer) : -1;
}

void CPageView::PictureClicked()
{
    CPagesManage* model = Model();
    if (!model)
        return;
    const int index = SelectedPictureIndex();
    if (index < 0) {
        if (m_pageKind == PAGE_FREE_SCENE)
            for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_FREE_LAST; ++id)
                m_host->EnableSourceButton(id, false);
        FollowSelection();
        if (m_noTemplate)
            m_host->RefreshImageBar();
        m_host->RefreshSourceList();
        return;
    }
    if (m_pageKind == PAGE_FREE_SCENE)
        for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_FREE_LAST; ++id)
            m_host->EnableSourceButton(id, true);
    model->SetCurrentIndex(index);
    m_host->RefreshImageBar();
    m_host->RefreshSourceList();
}

CLayerInfo* CPageView::SlotLayerAt(CPoint point)
{
    std::vector<CLayerInfo>& list = doc.layers.layers;
    for (size_t i = list.size(); i-- > 1;) {
        CLayerInfo& layer = list[i];
        if (layer.type == LAYER_SLOT_PICTURE && layer.visible && layer.selectable && layer.frame.PtInFrame(point.x, point.y))
            return &layer;
    }
    return nullptr;
}

void CPageView::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    CLayeredViewWnd::OnLButtonDown(nFlags, point);
    PictureClicked();
    CPagesManage* model = Model();
    const int hit = HitTestTracker(point.x, point.y);
    const bool onHandle = hit == HIT_MENU || hit == HIT_DELETE || hit == HIT_RESIZE || hit == HIT_ROTATE;
    if (!onHandle && !m_noTemplate && model && model->m_template.m_move && doc.layers.currentType == LAYER_SLOT_PICTURE)
        StartSlotDrag(point);
}

void CPageView::OnAfterPaint()
{
    ShowLayerRect();
}

void CPageView::ShowLayerRect()
{
    const CStringW text = CurrentLayerRectText();
    if (!m_host || text == m_shownRect)
        return;
    m_shownRect = text;
    m_host->SetStatusText(ID_STATUS_RECT, text);
}

void CPageView::StartSlotDrag(CPoint point)
{
    CLayerInfo* start = SlotLayerAt(point);
    if (!start)
        return;
    CLayerInfo ghost(*start);
    ghost.serial = 0;
    ghost.type = LAYER_DRAG_GHOST;
    ghost.alpha = 125;
    if (!ghost.displayed.AlphaIsValid() && ghost.displayed.AlphaCreate())
        ghost.displayed.AlphaSet(255);
    ghost.displayed.AlphaSetMax(125);
    ghost.selectable = ghost.framed = 0;
    // Drawn in place as it follows the mouse, never composed into the page.
    ghost.visible = 0;
    ghost.dragging = 1;
    ghost.id = ghost.order = int32_t(doc.layers.layers.size());
    m_dragStartId = start->id;
    {
        CDocumentLockScope hold(doc.lock);
        const int current = doc.layers.currentId;
        doc.layers.AddLayer(std::move(ghost));
        doc.layers.currentId = current;
    }
    m_ghostLayer = int32_t(doc.layers.layers.size()) - 1;
    m_dragging = 1;
    m_ghostMarked = 0;
    m_dragPoint = m_lastPoint = point;
    // The base's own drag has nothing to move.
    dragging = 0;
    SetCapture();
    Invalidate(FALSE);
}

void CPageView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_host)
        m_host->SetStatusText(ID_STATUS_POSITION, PointerText(point.x, point.y));
    ShowLayerRect();
    if (!m_dragging) {
        CLayeredViewWnd::OnMouseMove(nFlags, point);
        return;
    }
    m_lastPoint = point;
    m_ghostMarked = 1;
    if (CLayerInfo* ghost = doc.layers.GetLayer(m_ghostLayer)) {
        ghost->location.x += float(point.x - m_dragPoint.x);
        ghost->location.y += float(point.y - m_dragPoint.y);
        ghost->drawOrigin = ghost->location;
        m_dragPoint = point;
    }
    Invalidate(FALSE);
}

void CPageView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_dragging) {
        CLayeredViewWnd::OnLButtonUp(nFlags, point);
        return;
    }
    m_lastPoint = point;
    EndSlotDrag(true);
}

void CPageView::EndSlotDrag(bool drop)
{
    if (!m_dragging)
        return;
    m_dragging = 0;
    {
        CDocumentLockScope hold(doc.lock);
        for (int i = int(doc.layers.layers.size()) - 1; i >= 1; --i)
            if (doc.layers.layers[size_t(i)].type == LAYER_DRAG_GHOST)
                doc.layers.DeleteLayer(i);
        SetSelectedLayer(m_dragStartId);
    }
    m_ghostLayer = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CLayerInfo* target = drop ? SlotLayerAt(m_lastPoint) : nullptr;
    CPagesManage* model = Model();
    const bool swapped = target && model && target->id != m_dragStartId;
    if (swapped)
        model->SwapPictures(target->id - 1, m_dragStartId - 1);
    m_dragStartId = -1;
    Recompose();
    if (swapped && m_host) {
        // The selected slot holds the other picture now: the Image bar shows and crops that one.
        m_host->RefreshImageBar();
        m_host->SetModified();
    }
}

void CPageView::OnMouseLeave()
{
    // A drag holds the mouse: it ends on the release or is cancelled.
    if (!m_dragging)
        CLayeredViewWnd::OnMouseLeave();
}

LRESULT CPageView::OnKillFocusMessage(WPARAM, LPARAM)
{
    EndSlotDrag(false);
    return 0;
}

LRESULT CPageView::OnCaptureChangedMessage(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) != m_hWnd)
        EndSlotDrag(false);
    return 0;
}

void CPageView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CLayeredViewWnd::OnLButtonDblClk(nFlags, point);
    // The window opened here takes the button's release. A text lies above the slots: the one
    // the press chose is edited even where a slot's picture lies under it.
    CLayerInfo* current = doc.layers.GetCurrentLayer();
    if (current && current->type == LAYER_TEXT && current->frame.PtInFrame(point.x, point.y)) {
        EndPress();
        OnEditText();
        return;
    }
    CLayerInfo* slot = SlotLayerAt(point);
    if (slot && m_host) {
        EndPress();
        SetSelectedLayer(slot->id);
        m_host->EnableSourceButton(ID_SOURCE_REPLACE, true);
        m_host->ReplaceCurrentPicture();
    }
}

void CPageView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The layer menu acts on the layer under the pointer: it is selected as a left click selects
    // it, its picture the one the Image bar, the list and the other modes take.
    SetFocus();
    CLayeredViewWnd::OnRButtonDown(nFlags, point);
    SetSelectedLayer(doc.layers.currentId);
    PictureClicked();
    RequestRedraw();
}

BOOL CPageView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const WPARAM key = pMsg->wParam;
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        if (key == VK_ESCAPE && m_dragging) {
            EndSlotDrag(false);
            return TRUE;
        }
        if (key == VK_DELETE) {
            OnDeleteLayerRequest();
            return TRUE;
        }
        if (key == VK_APPS || (key == VK_F10 && shift)) {
            ShowLayerMenuFromKeyboard();
            return TRUE;
        }
    }
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->hwnd == m_hWnd && pMsg->wParam == VK_F10 && ::GetKeyState(VK_SHIFT) < 0) {
        ShowLayerMenuFromKeyboard();
        return TRUE;
    }
    return CLayeredViewWnd::PreTranslateMessage(pMsg);
}

void CPageView::OnContextMenu(CWnd*, CPoint point)
{
    if (point.x == -1 && point.y == -1)
        ShowLayerMenuFromKeyboard();
    else
        ShowLayerMenu(point);
}

// Layer order and the commands.

bool CPageView::MoveCurrentLayer(bool up)
{
    const int current = doc.layers.currentId;
    const int other = up ? current + 1 : current - 1;
    CLayerInfo* layer = doc.layers.GetLayer(current);
    CLayerInfo* neighbour = doc.layers.GetLayer(other);
    if (current <= 0 || !layer || !neighbour || layer->locked || IsFixedKind(layer->type) || IsFixedKind(neighbour->type))
        return false;
    // A locked layer does not move, not even by one passing it: the order stays, and the user is
    // told why.
    if (neighbour->locked) {
        if (m_host)
            m_host->ShowNote(TranslateString(L"The layer next to it is locked: unlock that layer to move this one past it."));
        return false;
    }
    // Each picture goes with its layer, which it knows by itself; two pictures passing each
    // other change places in the list too, so that the list stays in the page's order.
    const int moved = PictureOfLayer(*layer), passed = PictureOfLayer(*neighbour);
    {
        CDocumentLockScope hold(doc.lock);
        if (!doc.layers.SwapLayers(current, other))
            return false;
        SetSelectedLayer(other);
    }
    if (CPagesManage* model = Model()) {
        if (moved >= 0 && passed >= 0)
            model->SwapListPlaces(moved, passed);
        m_host->RefreshSourceList();
    }
    Recompose();
    if (m_host)
        m_host->SetModified();
    return true;
}

void CPageView::DuplicateCurrentLayer()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0 || layer->type == LAYER_SLOT_PICTURE)
        return;
    CPagesManage* model = Model();
    if (layer->type == LAYER_IMAGE && model) {
        const CZVImage& picture = layer->source.IsValid() ? layer->source : layer->displayed;
        if (!model->AddImage(picture, false, L""))
            return;
        model->SyncWithTemplate();
        const int index = model->GetPictureCount() - 1;
        if (m_noTemplate) {
            for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_FREE_LAST; ++id)
                m_host->EnableSourceButton(id, true);
            QueueNewFreePictures(index);
        } else {
            model->QueueFrom(index);
        }
        // The copy joins the page; the picture selected stays the current one, which adding may
        // have moved to the copy.
        PictureClicked();
        m_host->SetModified();
        return;
    }
    {
        CDocumentLockScope hold(doc.lock);
        doc.DuplicateCurrentLayer();
    }
    Recompose();
    if (m_host)
        m_host->SetModified();
}

void CPageView::ToggleCurrentLocked()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0)
        return;
    layer->locked = layer->locked ? 0 : 1;
    doc.layers.currentLocked = layer->locked;
    Recompose();
    if (m_host)
        m_host->SetModified();
}

bool CPageView::RefuseLocked()
{
    const CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0 || !layer->locked)
        return false;
    if (m_host)
        m_host->ShowNote(TranslateString(L"The layer is locked: unlock it to remove it."));
    return true;
}

bool CPageView::DeleteLayerKeepSlots()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    const int current = doc.layers.currentId;
    if (!layer || current <= 0 || layer->locked || layer->type == LAYER_SLOT_PICTURE || layer->type == LAYER_PAGE_OVERLAY)
        return false;
    uint32_t standInPicture = 0;
    // A free picture leaves the page whole: its layer and the picture it shows go together. No
    // other picture is touched; each knows its own layer.
    if (CPagesManage* model = Model(); model && layer->type == LAYER_IMAGE)
        model->RemovePictureOnLayer(layer->serial);
    {
        CDocumentLockScope hold(doc.lock);
        if (doc.historyOn)
            doc.history.AddHistory(layer, HISTORY_DELETE);
        doc.layers.DeleteLayer(current);
        // The selection goes down to the next layer a click could choose, past an overlay.
        int below = current - 1;
        while (below > 0 && doc.layers.GetLayer(below) && !IsChoosableKind(doc.layers.GetLayer(below)->type))
            --below;
        // A stand-in of a layout pass is not drawn and is never selected: the picture whose place
        // it holds is chosen instead, and its own layer is selected once it goes in, as the
        // delete would select that layer outside a pass.
        const CLayerInfo* under = doc.layers.GetLayer(below);
        standInPicture =
            under && below > 0 && IsStandIn(*under) && Model() ? Model()->GetPictureId(PictureOfLayer(*under)) : 0;
        SetSelectedLayer(standInPicture != 0 ? 0 : below);
        if (standInPicture != 0)
            SelectPicture(standInPicture);
    }
    // The selection moved down onto a picture: it is the one the list, the Image bar and the
    // commands take, as a click on it makes it; a picture chosen before its layer went in is
    // theirs as a click on it in the list makes it.
    if (m_host && SelectedPictureIndex() >= 0) {
        PictureClicked();
    } else if (m_host && standInPicture != 0 && SelectedPictureId() == standInPicture) {
        if (m_pageKind == PAGE_FREE_SCENE)
            for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_FREE_LAST; ++id)
                m_host->EnableSourceButton(id, true);
        m_host->RefreshImageBar();
        m_host->RefreshSourceList();
    }
    Recompose();
    if (m_host)
        m_host->SetModified();
    return true;
}

void CPageView::OnDeleteLayerRequest()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if ((!layer || doc.layers.currentId <= 0) && m_host && SelectedPictureId() != 0) {
        // A picture chosen in the list with no layer on the page (beyond the slots, or not laid
        // in yet) goes as the list's delete takes it.
        if (BCGPMessageBox(m_hWnd, TranslateString(L"Are you sure to delete the layer ?"), TranslateString(L"Delete"),
                           MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_host->DeleteCurrentPicture();
        return;
    }
    if (!layer || doc.layers.currentId <= 0)
        return;
    if (RefuseLocked())
        return;
    if (BCGPMessageBox(m_hWnd, TranslateString(L"Are you sure to delete the layer ?"), TranslateString(L"Delete"),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Texts and materials are the view's own; the frame deletes pictures with their layers.
    layer = doc.layers.GetCurrentLayer();
    if (!layer)
        return;
    if (layer->type == LAYER_TEXT || layer->type == LAYER_PAGE_MATERIAL || !m_host)
        DeleteLayerKeepSlots();
    else
        m_host->DeleteCurrentPicture();
}

void CPageView::OnLayerDragged()
{
    if (m_host)
        m_host->SetModified();
}

void CPageView::OnLayerMenuRequest()
{
    CPoint at;
    ::GetCursorPos(&at);
    ShowLayerMenu(at);
}

void CPageView::ShowLayerMenuFromKeyboard()
{
    // At the current layer's corner, where the user's attention is, not wherever the mouse rests.
    const CLayerInfo* layer = doc.layers.GetCurrentLayer();
    CPoint at = layer && doc.layers.currentId > 0 ? CPoint(layer->frame.points[0]) : CPoint(0, 0);
    ClientToScreen(&at);
    ShowLayerMenu(at);
}

void CPageView::ShowLayerMenu(POINT at)
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (layer && layer->type == LAYER_SLOT_PICTURE)
        return;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_PAGE_LAYER_MENU));
    if (!menu)
        return;
    HMENU items = ::GetSubMenu(menu, 0);
    static const struct {
        UINT id;
        const wchar_t* text;
        bool dialog;
    } kItems[] = {
        {ID_PAGE_LAYER_LOCKED, L"Locked", false},   {ID_PAGE_LAYER_DELETE, L"Delete", false},
        {ID_PAGE_LAYER_DUPLICATE, L"Duplicate", false}, {ID_PAGE_LAYER_FRONT, L"Front", false},
        {ID_PAGE_LAYER_BACK, L"Back", false},       {ID_PAGE_LAYER_TEXT, L"Text", true},
        {ID_PAGE_LAYER_SHADOW, L"Add shadow", true}, {ID_PAGE_LAYER_OUTLINE, L"Add outline", true},
        {ID_PAGE_LAYER_OPTIONS, L"Options", true},
    };
    for (const auto& item : kItems) {
        CStringW text = TranslateString(item.text);
        if (item.dialog)
            text += L"...";
        ::ModifyMenuW(items, item.id, MF_BYCOMMAND | MF_STRING, item.id, text);
    }
    // The menu asks this view for its items' states and sends the chosen command here; its
    // window deletes itself when it closes.
    auto* popup = new CBCGPPopupMenu;
    if (popup->Create(this, at.x, at.y, items, FALSE, TRUE))
        UpdateDialogControls(this, FALSE);
    ::DestroyMenu(menu);
}

BOOL CPageView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    static const struct {
        UINT id;
        void (CPageView::*handler)();
    } kCommands[] = {
        {ID_PAGE_LAYER_DUPLICATE, &CPageView::DuplicateCurrentLayer},
        {ID_PAGE_LAYER_DELETE, &CPageView::OnDeleteLayerRequest},
        {ID_PAGE_LAYER_LOCKED, &CPageView::ToggleCurrentLocked},
        {ID_PAGE_LAYER_OPTIONS, &CPageView::OnLayerOptions},
        {ID_PAGE_LAYER_SHADOW, &CPageView::OnAddShadow},
        {ID_PAGE_LAYER_OUTLINE, &CPageView::OnAddOutline},
        {ID_PAGE_LAYER_TEXT, &CPageView::OnEditText},
    };
    const bool front = nID == ID_PAGE_LAYER_FRONT, back = nID == ID_PAGE_LAYER_BACK;
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const auto& c) { return c.id == nID; });
    if (found == std::end(kCommands) && !front && !back)
        return CLayeredViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        const PageCommandState state = PageLayerCommandState(nID, doc.layers);
        ui->Enable(state.enabled);
        ui->SetCheck(state.checked ? 1 : 0);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return CLayeredViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!pHandlerInfo) {
        if (!PageLayerCommandState(nID, doc.layers).enabled)
            return TRUE;
        if (front || back)
            MoveCurrentLayer(front);
        else
            (this->*found->handler)();
    }
    return TRUE;
}

// The layer dialogs.

void CPageView::OnAddShadow()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0 || layer->locked)
        return;
    const uint32_t serial = layer->serial;
    CDlgShadowOption dialog(this);
    dialog.m_on = layer->shadowOn ? TRUE : FALSE;
    dialog.m_angle = layer->shadowAngle;
    dialog.m_distance = layer->shadowDistance;
    dialog.m_offsetX = layer->shadowOffsetX;
    dialog.m_offsetY = layer->shadowOffsetY;
    dialog.m_colour = layer->shadowColour;
    const CLayerInfo opened(*layer);
    dialog.m_previewDocument = &doc;
    dialog.m_onPreview = [this] { RequestRedraw(); };
    const bool accepted = dialog.DoModal() == IDOK;
    layer = doc.layers.GetLayerBySerial(serial);
    if (!layer)
        return;
    const auto give = [](CLayerInfo& target, int on, int angle, int distance, int dx, int dy, RGBQUAD colour) {
        target.shadowOn = on;
        target.shadowAngle = angle;
        target.shadowDistance = distance;
        target.shadowOffsetX = dx;
        target.shadowOffsetY = dy;
        target.shadowColour = colour;
        target.ClearShadowCache();
    };
    if (!accepted) {
        give(*layer, opened.shadowOn, opened.shadowAngle, opened.shadowDistance, opened.shadowOffsetX,
             opened.shadowOffsetY, opened.shadowColour);
        RequestRedraw();
        return;
    }
    const int on = dialog.m_on ? 1 : 0;
    bool all = false;
    if (doc.layers.layers.size() > 2)
        all = BCGPMessageBox(m_hWnd, TranslateString(L"Apply shadow to all layers ?"), TranslateString(L"Add shadow"),
                             MB_YESNO | MB_ICONQUESTION) == IDYES;
    layer = doc.layers.GetLayerBySerial(serial);
    if (all) {
        for (CLayerInfo& each : doc.layers.layers)
            if (each.type == LAYER_IMAGE && !each.locked)
                give(each, on, dialog.m_angle, dialog.m_distance, dialog.m_offsetX, dialog.m_offsetY, dialog.m_colour);
        m_shadowOn = on;
        m_shadowColour = dialog.m_colour;
        m_shadowOffsetX = dialog.m_offsetX;
        m_shadowOffsetY = dialog.m_offsetY;
        m_shadowDistance = dialog.m_distance;
    }
    if (layer)
        give(*layer, on, dialog.m_angle, dialog.m_distance, dialog.m_offsetX, dialog.m_offsetY, dialog.m_colour);
    Recompose();
    if (m_host)
        m_host->SetModified();
}

void CPageView::OnAddOutline()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0 || layer->locked)
        return;
    const uint32_t serial = layer->serial;
    const CLayerInfo opened(*layer);
    CDlgOutline dialog(this);
    dialog.m_width = layer->width;
    dialog.m_height = layer->height;
    dialog.m_on = layer->borderOn ? TRUE : FALSE;
    dialog.m_shape = layer->borderShape;
    dialog.m_style = layer->borderStyle;
    dialog.m_colour = layer->borderColour;
    dialog.m_radius = layer->cornerRadius;
    dialog.m_thickness = layer->borderWidth;
    dialog.m_view = this;
    const bool accepted = dialog.DoModal() == IDOK;
    layer = doc.layers.GetLayerBySerial(serial);
    if (!accepted) {
        if (layer) {
            layer->borderOn = opened.borderOn;
            layer->borderShape = opened.borderShape;
            layer->borderStyle = opened.borderStyle;
            layer->borderColour = opened.borderColour;
            layer->cornerRadius = opened.cornerRadius;
            layer->borderWidth = opened.borderWidth;
            layer->RenderImage();
            layer->ClearShadowCache();
        }
        Recompose();
        return;
    }
    m_outlineColour = dialog.m_colour;
    m_outlineValue = dialog.m_thickness;
    m_outlineRadius = dialog.m_radius;
    m_outlineStyle = dialog.m_style;
    // What the dialog showed on the picture stays: the page changed.
    if (m_host)
        m_host->SetModified();
    if (dialog.m_thickness == 0 && dialog.m_radius == 0) {
        Recompose();
        return;
    }
    bool all = false;
    if (doc.layers.layers.size() > 2)
        all = BCGPMessageBox(m_hWnd, TranslateString(L"Apply outline to all layers ?"), TranslateString(L"Add outline"),
                             MB_YESNO | MB_ICONQUESTION) == IDYES;
    layer = doc.layers.GetLayerBySerial(serial);
    for (CLayerInfo& each : doc.layers.layers) {
        if (all ? (each.type == LAYER_IMAGE && !each.locked) : &each == layer) {
            dialog.GiveTo(each);
            each.RenderImage();
            each.ClearShadowCache();
        }
    }
    Recompose();
}

void CPageView::OnLayerOptions()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || doc.layers.currentId <= 0 || layer->locked || layer->type == LAYER_SLOT_PICTURE)
        return;
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    const CLayerInfo* base = doc.layers.GetLayer(0);
    const ZVPOINTF origin = base ? base->location : ZVPOINTF{0, 0};
    CDlgEditorLayerOptions dialog(this);
    dialog.m_width = dialog.m_layerWidth = layer->width;
    dialog.m_height = dialog.m_layerHeight = layer->height;
    dialog.m_opacity = doc.GetCurrentLayerOpacity();
    dialog.m_angle = AngleToDegrees(layer->angle);
    dialog.m_keepRatio = layer->keepAspect ? TRUE : FALSE;
    dialog.m_x = int((layer->location.x - origin.x) / zoom);
    dialog.m_y = int((layer->location.y - origin.y) / zoom);
    dialog.m_document = &doc;
    dialog.m_onPreview = [&] {
        const CLayerInfo* opened = dialog.OpenedLayer();
        const int alpha = opened && dialog.m_opacity == dialog.m_openOpacity ? opened->alpha : PercentToByte(dialog.m_opacity);
        SetSelectedLayerAlpha(alpha, dialog.m_width, dialog.m_height);
        if (dialog.m_angle != dialog.m_openAngle)
            SetSelectedLayerAngle(dialog.m_angle);
        CLayerInfo* current = doc.layers.GetCurrentLayer();
        if (!current || current->locked)
            return;
        if (dialog.m_x != dialog.m_openX || dialog.m_y != dialog.m_openY)
            PlaceOnPage(*current, dialog.m_x, dialog.m_y);
        current->keepAspect = dialog.m_keepRatio ? 1 : 0;
        doc.UpdateLayerOrigin(current);
        RequestRedraw();
    };
    dialog.m_onRestored = [this] {
        if (CLayerInfo* current = doc.layers.GetCurrentLayer())
            doc.UpdateLayerOrigin(current);
        RequestRedraw();
    };
    const bool accepted = dialog.DoModal() == IDOK;
    Recompose();
    if (accepted && m_host)
        m_host->SetModified();
}

// Texts and materials.

void CPageView::OnEditText()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || layer->type != LAYER_TEXT || layer->locked)
        return;
    CToolHost host;
    if (!FindToolHost(host) || host.kind != ToolHostKind::PageMaker) {
        host = CToolHost();
        host.frame = GetParent();
        host.kind = ToolHostKind::PageMaker;
        host.hooks.pageHost = [this](CWnd*) -> IPageToolHost* { return this; };
    }
    // The shared style, as the other modes edit a text: what the sheet changes starts the next
    // new text.
    CTextLayerStyleEdit edit(layer->wordArt);
    CTextPropSheet sheet(host, GetEditorAppState().defaultWordArt);
    // The box opens on the layer's own text, not on the prompt that the first key replaces.
    sheet.m_pageMain.newText = 0;
    const bool accepted = sheet.DoModal() == IDOK;
    edit.End(accepted);
    Recompose();
    if (accepted && m_host)
        m_host->SetModified();
}

bool CPageView::AddTextLayer(const CWordArtInfo& style)
{
    if (doc.layers.layers.empty())
        return false;
    {
        CDocumentLockScope hold(doc.lock);
        if (!doc.AddTextLayer(style))
            return false;
        doc.layers.currentType = LAYER_TEXT;
        // A new text lies in the middle of the part of the page in view, where the user sees it.
        const CLayerInfo* base = doc.layers.GetLayer(0);
        CLayerInfo* text = doc.layers.GetCurrentLayer();
        if (base && text && text->type == LAYER_TEXT) {
            const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
            const float pageLeft = base->location.x, pageTop = base->location.y;
            const float pageRight = pageLeft + float(doc.docWidth) * zoom, pageBottom = pageTop + float(doc.docHeight) * zoom;
            const float viewLeft = float(int(float(doc.hPos) * doc.hStep) + doc.viewRect.left), viewTop = float(int(float(doc.vPos) * doc.vStep) + doc.viewRect.top);
            const float viewRight = float(int(float(doc.hPos) * doc.hStep) + doc.viewRect.right), viewBottom = float(int(float(doc.vPos) * doc.vStep) + doc.viewRect.bottom);
            const bool viewed = viewRight > viewLeft && viewBottom > viewTop;
            const float left = viewed ? std::max(pageLeft, viewLeft) : pageLeft;
            const float right = viewed ? std::min(pageRight, viewRight) : pageRight;
            const float top = viewed ? std::max(pageTop, viewTop) : pageTop;
            const float bottom = viewed ? std::min(pageBottom, viewBottom) : pageBottom;
            if (right > left && bottom > top) {
                text->location = ZVPOINTF{(left + right - float(text->width) * zoom) * 0.5f,
                                          (top + bottom - float(text->height) * zoom) * 0.5f};
                doc.UpdateLayerOrigin(text);
                doc.CalcLayerTracker(text);
                SetSelectedLayer(doc.layers.currentId);
                m_newText = text->serial;
            }
        }
    }
    // The text sheet adds it as the user types: the page is marked when the sheet is accepted.
    Recompose();
    return true;
}

bool CPageView::UpdateSelectedTextLayer(const CWordArtInfo& style)
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || layer->type != LAYER_TEXT || doc.layers.currentId <= 0)
        return false;
    {
        CDocumentLockScope hold(doc.lock);
        // The text just added grows about the middle it was placed on, as the user types it.
        const bool centred = m_newText != 0 && layer->serial == m_newText;
        const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
        const ZVPOINTF middle = {layer->location.x + float(layer->width) * zoom / 2, layer->location.y + float(layer->height) * zoom / 2};
        doc.UpdateTextLayer(style);
        layer = doc.layers.GetCurrentLayer();
        if (centred && layer && layer->serial == m_newText) {
            layer->location = ZVPOINTF{middle.x - float(layer->width) * zoom / 2, middle.y - float(layer->height) * zoom / 2};
            doc.UpdateLayerOrigin(layer);
            doc.CalcLayerTracker(layer);
            SetSelectedLayer(doc.layers.currentId);
        }
    }
    Recompose();
    return true;
}

bool CPageView::UpdateOrAddTextLayer(const CWordArtInfo& style)
{
    return UpdateSelectedTextLayer(style) || AddTextLayer(style);
}

uint32_t CPageView::SelectedTextLayer(CWordArtInfo& style)
{
    const CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer || layer->type != LAYER_TEXT || doc.layers.currentId <= 0)
        return 0;
    style = layer->wordArt;
    return layer->serial;
}

void CPageView::RestoreTextLayers(uint32_t edited, const CWordArtInfo& style, uint32_t added)
{
    {
        CDocumentLockScope hold(doc.lock);
        if (CLayerInfo* layer = added ? doc.layers.GetLayerBySerial(added) : nullptr)
            doc.layers.DeleteLayer(layer->id);
        if (CLayerInfo* layer = edited ? doc.layers.GetLayerBySerial(edited) : nullptr) {
            layer->wordArt = style;
            layer->RenderText();
            doc.UpdateLayerOrigin(layer);
        }
    }
    const CLayerInfo* layer = edited ? doc.layers.GetLayerBySerial(edited) : nullptr;
    SetSelectedLayer(layer ? layer->id : -1);
    Recompose();
}

bool CPageView::GetCurrentPictureUnframed(CZVImage& picture)
{
    CPagesManage* model = Model();
    return model && model->CurrentHasPicture() && model->RenderCurrentPicture(picture);
}

bool CPageView::AddImageLayer(const wchar_t* path)
{
    CZVImage picture;
    if (!path || !picture.LoadFile(path) || !picture.IsValid())
        return false;
    picture.RotateExif(0);
    picture.IncreaseBpp(24);
    // A sticker transparent by a colour keeps its shape, and casts the shadow of it.
    picture.TransColorToAlpha();
    CLayerInfo layer;
    layer.type = LAYER_PAGE_MATERIAL;
    layer.ownAlpha = picture.AlphaIsValid() ? 1 : 0;
    layer.source.Copy(picture);
    layer.displayed.Transfer(picture);
    layer.width = int32_t(layer.displayed.GetWidth());
    layer.height = int32_t(layer.displayed.GetHeight());
    layer.alpha = 255;
    layer.visible = layer.framed = layer.movable = layer.selectable = 1;
    layer.name = TranslateString(L"Material");
    const int third = std::max(1, doc.docWidth / 3);
    if (layer.width > third)
        layer.Resize(third, std::max(1, int(int64_t(layer.height) * third / layer.width)), 0, true);
    else
        layer.RenderImage();
    PlaceOnPage(layer, (doc.docWidth - layer.width) * 0.5, (doc.docHeight - layer.height) * 0.5);
    {
        CDocumentLockScope hold(doc.lock);
        doc.UpdateLayerOrigin(&layer);
        layer.id = layer.order = int32_t(doc.layers.layers.size());
        if (!doc.layers.AddLayer(std::move(layer)))
            return false;
        SetSelectedLayer(int(doc.layers.layers.size()) - 1);
    }
    Recompose();
    if (m_host)
        m_host->SetModified();
    return true;
}

bool CPageView::CopyLayerToClipboard()
{
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    if (!layer)
        return false;
    const CZVImage& picture = layer->source.IsValid() ? layer->source : layer->displayed;
    if (!picture.IsValid())
        return false;
    const bool privateBlock = picture.SelectionIsValid() || picture.AlphaIsValid() || picture.GetTransIndex() >= 0;
    const ClipboardWrite written = WriteClipboardPicture(m_hWnd, picture, privateBlock);
    if (!written.opened || written.failedSets > 0) {
        BCGPMessageBox(m_hWnd, TranslateString(L"Unable to set clipboard data"), nullptr, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

int CPageView::EmptySlotTarget()
{
    CPagesManage* model = Model();
    if (!model)
        return -1;
    if (doc.layers.currentType == LAYER_SLOT_PICTURE && doc.layers.currentId >= 1) {
        PagePicture selected;
        if (model->GetPicture(doc.layers.currentId - 1, selected) && !selected.hasPicture)
            return doc.layers.currentId - 1;
    }
    const int count = model->GetPictureCount();
    for (int i = 0; i < count; ++i) {
        PagePicture picture;
        if (model->GetPicture(i, picture) && !picture.hasPicture)
            return i;
    }
    return -1;
}

// A dropped file fills the selected empty slot, else the first placeholder; with none left it is
// a new picture.
void CPageView::OnDropFile(const wchar_t* path)
{
    CPagesManage* model = Model();
    if (!model || !path)
        return;
    if (!IsPictureFile(path)) {
        m_droppedOthers.push_back(path);
        return;
    }
    int target = EmptySlotTarget();
    if (target < 0) {
        if (!model->AddImageFile(path)) {
            m_droppedOthers.push_back(path);
            return;
        }
        target = model->GetPictureCount() - 1;
        // A new free picture has no layer yet: the selection, and so the current picture, stay.
        if (!m_noTemplate)
            model->SetCurrentIndex(target);
        model->SyncWithTemplate();
        if (m_noTemplate)
            QueueNewFreePictures(target);
        else
            model->QueueFrom(target);
    } else {
        model->SetCurrentIndex(target);
        if (!model->ReplaceCurrentFromFile(path)) {
            m_droppedOthers.push_back(path);
            return;
        }
        model->FitPictureToSlot(target, !m_noTemplate);
        model->QueuePicture(target);
    }
    // The picture dropped is the one the Image bar shows: its slot is the one selected.
    if (!m_noTemplate && target < GetSlotCount()) {
        SetSelectedLayer(target + 1);
        SetCurrentLayerKind(LAYER_SLOT_PICTURE);
    }
    FollowSelection();
    m_host->RefreshImageBar();
    m_host->DropSourceThumbnail(target);
    m_host->RefreshSourceList();
    m_host->SetModified();
}

void CPageView::OnDropFiles(HDROP hDropInfo)
{
    m_droppedOthers.clear();
    CLayeredViewWnd::OnDropFiles(hDropInfo);
    std::vector<std::wstring> failed;
    failed.swap(m_droppedOthers);
    if (!failed.empty() && m_host)
        m_host->TellNotLoaded(failed);
}

void IPageViewHost::TellNotLoaded(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return;
    CStringW note = TranslateString(L"These files are not pictures:");
    for (const std::wstring& path : paths) {
        const size_t slash = path.find_last_of(L"\\/");
        note += L"\n";
        note += (slash == std::wstring::npos ? path : path.substr(slash + 1)).c_str();
    }
    ShowNote(note);
}
