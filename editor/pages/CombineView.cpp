// The combiner's canvas window: its messages, the cell drag, the layer commands, the options,
// the delete request and dropped files.
#include "CombineView.h"
#include "OpenTimes.h"
#include <algorithm>
#include <cmath>
#include "CanvasDialogRules.h"
#include "DlgEditorLayerOptions.h"
#include "DragDataSource.h"
#include "PagesManage.h"
#include "PicEditView.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CCombineView, CLayeredViewWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChangedMessage)
    ON_WM_TIMER()
    ON_WM_DROPFILES()
    ON_MESSAGE(CCombineView::WM_COMBINE_RENDER_DONE, OnRenderDone)
    ON_COMMAND(ID_LAYER_DUPLICATE, OnDuplicate)
    ON_COMMAND(ID_LAYER_DELETE, OnDelete)
    ON_COMMAND(ID_LAYER_FRONT, OnFront)
    ON_COMMAND(ID_LAYER_BACK, OnBack)
    ON_COMMAND(ID_LAYER_OPTIONS, OnOptions)
END_MESSAGE_MAP()

CCombineView::CCombineView()
{
    // Printing takes the whole composed picture, not the part on screen.
    printImageGiven = 1;
    doc.historyOn = 0;
}

CCombineView::~CCombineView() = default;

int CCombineView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CLayeredViewWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kResultTimer, kResultPollStart, nullptr);
    return 0;
}

void CCombineView::StartResultTimer()
{
    if (m_hWnd)
        SetTimer(kResultTimer, kResultPollPass, nullptr);
}

void CCombineView::MarkModified()
{
    if (m_host)
        m_host->SetModified();
}

bool CCombineView::TakeLayoutStarted()
{
    int32_t started = kLayoutStarted;
    return m_layoutState.compare_exchange_strong(started, kSelectFirstCell);
}

void CCombineView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kResultTimer) {
        if (Active())
            TakeRenderResults();
        return;
    }
    CLayeredViewWnd::OnTimer(nIDEvent);
}

LRESULT CCombineView::OnRenderDone(WPARAM, LPARAM)
{
    KillTimer(kResultTimer);
    if (!Active()) {
        if (m_host)
            m_host->PassShown();
        return 0;
    }
    const double start = open_times::Enabled() ? open_times::NowMs() : 0;
    TakeRenderResults();
    Recomposed(false);
    if (open_times::Enabled()) {
        // The benchmarks' mark: the pass is in, with this many cells showing a picture.
        int shown = 0;
        {
            CDocumentLockScope hold(doc.lock);
            for (const CLayerInfo& layer : doc.layers.layers)
                shown += layer.id > 0 && layer.type == LAYER_SLOT_PICTURE && layer.displayed.IsValid();
        }
        open_times::Record("combine-shown", shown, start);
    }
    m_host->PassShown();
    return 0;
}

// ---- cells under the mouse ----

int CCombineView::HitTestCell(int x, int y)
{
    CDocumentLockScope hold(doc.lock);
    const std::vector<CLayerInfo>& list = doc.layers.layers;
    // Layer places are kept without the scroll; the cells' own rectangles count, not their
    // frames, which reach into the margins.
    const float px = float(x) + float(doc.hPos) * doc.hStep, py = float(y) + float(doc.vPos) * doc.vStep;
    for (size_t i = list.size(); i-- > 1;) {
        const CLayerInfo& layer = list[i];
        if (!layer.visible || layer.type == LAYER_PAGE_OVERLAY || layer.type == LAYER_DRAG_GHOST)
            continue;
        const bool inside = layer.angle == 0.0f
                                ? px >= layer.location.x && py >= layer.location.y &&
                                      px < layer.location.x + float(layer.width) * doc.zoom &&
                                      py < layer.location.y + float(layer.height) * doc.zoom
                                : layer.frame.PtInFrame(x, y) != FALSE;
        if (inside)
            return layer.id;
    }
    return -1;
}

int CCombineView::CurrentCellLayer()
{
    CDocumentLockScope hold(doc.lock);
    const CLayerInfo* layer = doc.layers.currentId > 0 ? doc.layers.GetCurrentLayer() : nullptr;
    return layer && layer->type == LAYER_SLOT_PICTURE && layer->displayed.IsValid() ? layer->id : -1;
}

uint32_t CCombineView::SelectedPictureId()
{
    if (!m_host)
        return 0;
    // Layer i + 1 shows picture i: the layer chosen names its picture; during a drag the ghost
    // is the canvas's layer, the dragged cell the choice.
    int32_t chosenLayer = 0;
    {
        CDocumentLockScope hold(doc.lock);
        const int32_t id = m_cellDrag && m_draggedId > 0 ? m_draggedId : doc.layers.currentId;
        const CLayerInfo* layer = id > 0 ? doc.layers.GetLayer(id) : nullptr;
        if (layer && layer->type == LAYER_SLOT_PICTURE)
            chosenLayer = id;
    }
    CPagesManage& model = m_host->Model();
    if (chosenLayer > 0)
        return model.GetPictureId(chosenLayer - 1);
    const uint32_t chosen = m_chosenPicture;
    return chosen && model.FindPictureById(chosen) >= 0 ? chosen : 0;
}

void CCombineView::SelectPicture(uint32_t id)
{
    if (!m_host || id == SelectedPictureId())
        return;
    // A drag in hand ends first: its end would choose the dragged cell again.
    if (m_cellDrag)
        EndCellDrag();
    const int index = id ? m_host->Model().FindPictureById(id) : -1;
    {
        CDocumentLockScope hold(doc.lock);
        CLayerInfo* layer = index >= 0 ? doc.layers.GetLayer(index + 1) : nullptr;
        const bool shown = layer && layer->type == LAYER_SLOT_PICTURE && layer->displayed.IsValid();
        m_chosenPicture = !shown && index >= 0 ? id : 0;
        doc.layers.currentId = shown ? index + 1 : 0;
        doc.layers.currentType = shown ? LAYER_SLOT_PICTURE : LAYER_BACKGROUND;
        doc.layers.currentLocked = 0;
        if (shown)
            frame = layer->frame;
        else
            frame.Reset();
    }
    RequestRedraw();
    if (m_hWnd)
        Invalidate(FALSE);
    // The list's highlight follows the choice.
    m_host->RefreshSourceList();
}

void CCombineView::Choose(uint32_t id)
{
    SelectPicture(id);
    // A model that keeps its current picture itself takes it too; one that asks the view finds
    // it chosen already.
    if (m_host)
        m_host->Model().SetCurrentId(id);
}

bool CCombineView::IsCellSelected()
{
    if (!m_host)
        return false;
    const int cells = GetCellCount();
    const int current = doc.layers.currentId;
    return current >= 1 && current <= cells && m_host->Model().GetPictureCount() <= cells;
}

bool CCombineView::CanBringForward()
{
    const int layer = CurrentCellLayer();
    return layer >= 1 && layer < GetCellCount() && layer + 1 < int(doc.layers.layers.size());
}

bool CCombineView::CanSendBackward()
{
    const int layer = CurrentCellLayer();
    return layer > 1 && layer <= GetCellCount();
}

// ---- the mouse and the cell drag ----

void CCombineView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!Active()) {
        CLayeredViewWnd::OnLButtonDown(nFlags, point);
        return;
    }
    if (m_cellDrag)
        CancelCellDrag();
    CLayeredViewWnd::OnLButtonDown(nFlags, point);
    // The click decides the choice: a cell's picture, or none on the canvas.
    m_chosenPicture = 0;
    const int current = doc.layers.currentId;
    if (current > 0) {
        if (const CLayerInfo* layer = doc.layers.GetCurrentLayer())
            m_host->LoadCellDelay(layer->displayed.GetFrameDelay());
    }
    // Layer i + 1 shows picture i; the image pane and the list follow the choice.
    m_host->ShowInImageBar(m_host->Model().FindPictureById(SelectedPictureId()));
    const int hit = HitTestTracker(point.x, point.y);
    const bool onCorner = hit == HIT_MENU || hit == HIT_DELETE || hit == HIT_RESIZE || hit == HIT_ROTATE;
    if (!onCorner && !m_canvasMissing && GetCellCount() > 0 && HitTestCell(point.x, point.y) != -1)
        StartCellDrag(point);
}

void CCombineView::StartCellDrag(CPoint point)
{
    {
        CDocumentLockScope hold(doc.lock);
        std::vector<CLayerInfo>& list = doc.layers.layers;
        doc.layers.currentId = std::min<int32_t>(doc.layers.currentId, int32_t(list.size()) - 1);
        m_draggedId = doc.layers.currentId;
        const CLayerInfo* current = doc.layers.GetCurrentLayer();
        if (!current || current->type != LAYER_SLOT_PICTURE || !current->displayed.IsValid()) {
            m_draggedId = -1;
            return;
        }
        CLayerInfo ghost(*current);
        ghost.type = LAYER_DRAG_GHOST;
        ghost.serial = 0;
        ghost.id = int32_t(list.size());
        ghost.ClearSourceImage();
        ghost.ClearShadowCache();
        ghost.ClearZoomedCopy();
        ghost.shadowOn = 0;
        if (!ghost.displayed.AlphaIsValid())
            ghost.displayed.AlphaCreate();
        ghost.displayed.AlphaSetMax(125);
        ghost.alpha = 125;
        ghost.locked = 0;
        ghost.movable = 1;
        ghost.dragAnchor = point;
        ghost.dragging = 1;
        ghost.picked = 1;
        if (!doc.layers.AddLayer(std::move(ghost)))
            return;
        m_ghostId = int32_t(list.size()) - 1;
        doc.layers.currentId = m_ghostId;
        doc.layers.currentType = LAYER_DRAG_GHOST;
    }
    m_cellDrag = 1;
    m_dragMoved = 0;
    SetCapture();
}

int CCombineView::EndCellDrag()
{
    if (!m_cellDrag)
        return -1;
    m_cellDrag = 0;
    const int dragged = m_draggedId;
    {
        CDocumentLockScope hold(doc.lock);
        if (m_ghostId > 0) {
            const CLayerInfo* ghost = doc.layers.GetLayer(m_ghostId);
            if (ghost && ghost->type == LAYER_DRAG_GHOST)
                doc.layers.DeleteLayer(m_ghostId);
        }
        doc.layers.currentId = std::clamp<int32_t>(dragged, 0, int32_t(doc.layers.layers.size()) - 1);
        if (const CLayerInfo* current = doc.layers.GetCurrentLayer()) {
            doc.layers.currentType = current->type;
            frame = current->frame;
        }
    }
    m_ghostId = -1;
    m_draggedId = -1;
    dragging = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    RequestRedraw();
    if (m_hWnd)
        Invalidate(FALSE);
    return dragged;
}

void CCombineView::CancelCellDrag()
{
    EndCellDrag();
}

void CCombineView::OnMouseMove(UINT nFlags, CPoint point)
{
    m_lastMouse = point;
    if (m_cellDrag && !m_dragMoved)
        m_dragMoved = 1;
    CLayeredViewWnd::OnMouseMove(nFlags, point);
}

void CCombineView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_cellDrag) {
        CRect client;
        GetClientRect(&client);
        const int dragged = EndCellDrag();
        // A release outside the view drops nothing.
        const int target = client.PtInRect(point) ? HitTestCell(point.x, point.y) : -1;
        const int cells = GetCellCount();
        if (target != -1 && dragged != -1 && target != dragged && target <= cells && dragged <= cells)
            ExchangeCells(dragged - 1, target - 1);
    }
    CLayeredViewWnd::OnLButtonUp(nFlags, point);
}

void CCombineView::OnMouseLeave()
{
    // The mouse is captured during a cell drag: leaving the view ends nothing by itself.
    if (m_cellDrag) {
        leaveTracking = 0;
        return;
    }
    CLayeredViewWnd::OnMouseLeave();
}

LRESULT CCombineView::OnKillFocusMessage(WPARAM, LPARAM)
{
    if (m_cellDrag)
        CancelCellDrag();
    return Default();
}

LRESULT CCombineView::OnCaptureChangedMessage(WPARAM, LPARAM lParam)
{
    // Capture taken by another window (a menu, a message box) ends the drag without a drop.
    if (m_cellDrag && reinterpret_cast<HWND>(lParam) != m_hWnd)
        CancelCellDrag();
    return Default();
}

void CCombineView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (Active()) {
        const int layer = CurrentCellLayer();
        // The picture replaced is the one the cell clicked shows, the choice.
        if (layer > 0 && layer == HitTestCell(point.x, point.y))
            m_host->ReplaceCurrentPicture();
    }
    CLayeredViewWnd::OnLButtonDblClk(nFlags, point);
}

// ---- keys ----

bool CCombineView::HandleKey(UINT key)
{
    if (key == VK_ESCAPE && m_cellDrag) {
        CancelCellDrag();
        return true;
    }
    if (!Active())
        return false;
    if (key == VK_DELETE && CurrentCellLayer() > 0) {
        OnDeleteLayerRequest();
        return true;
    }
    if (key == VK_APPS || (key == VK_F10 && ::GetKeyState(VK_SHIFT) < 0)) {
        OnLayerMenuRequest();
        return true;
    }
    return false;
}

void CCombineView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!HandleKey(nChar))
        CLayeredViewWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CCombineView::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->hwnd == m_hWnd &&
        HandleKey(UINT(pMsg->wParam)))
        return TRUE;
    return CLayeredViewWnd::PreTranslateMessage(pMsg);
}

// ---- layer commands ----

bool CCombineView::ExchangeCells(int from, int to)
{
    if (!m_host)
        return false;
    CPagesManage& model = m_host->Model();
    // Each photo goes with its identity: the moved one stays the choice, in its new cell.
    const uint32_t moved = model.GetPictureId(from);
    if (!model.SwapPictureContents(from, to))
        return false;
    // The moved picture's cell comes last, so that it is the current one when both are in.
    PictureChanged(from);
    PictureChanged(to);
    Choose(moved);
    m_host->ShowInImageBar(model.FindPictureById(moved));
    m_host->RefreshSourceList();
    MarkModified();
    return true;
}

void CCombineView::OnDuplicate() { DuplicateCell(); }
void CCombineView::OnDelete() { DeleteCell(); }
void CCombineView::OnFront() { BringCellForward(); }
void CCombineView::OnBack() { SendCellBackward(); }
void CCombineView::OnOptions() { OnLayerOptions(); }

void CCombineView::DuplicateCell()
{
    if (!Active() || CurrentCellLayer() < 1)
        return;
    CZVImage source;
    int duplicateLayer = 0;
    DWORD duplicateDelay = 0;
    RECT duplicateBox = {0, 0, 0, 0};
    const int cells = GetCellCount();
    {
        CDocumentLockScope hold(doc.lock);
        // During a pass the cells still to come hold their places first: the copy goes after
        // every cell, never into the place of one on its way.
        std::vector<CLayerInfo>& list = doc.layers.layers;
        while (!list.empty() && int(list.size()) < cells + 1)
            AddPendingCell(int(list.size()) - 1, GetCellRect(int(list.size()) - 1));
        if (!doc.DuplicateCurrentLayer())
            return;
        const CLayerInfo* added = doc.layers.GetCurrentLayer();
        if (!added)
            return;
        source.Copy(added->source.IsValid() ? added->source : added->displayed);
        frame = added->frame;
        duplicateLayer = added->id;
        duplicateDelay = added->displayed.GetFrameDelay();
        duplicateBox = RECT{0, 0, long(added->displayed.GetWidth()), long(added->displayed.GetHeight())};
    }
    // The duplicate is a picture after the cells: it shows when the grid grows. Layer i + 1
    // shows picture i, so the copy goes in at its layer's place, before the pictures waiting
    // for a cell.
    CPagesManage& model = m_host->Model();
    const int index = std::min(duplicateLayer - 1, model.GetPictureCount());
    // Its frame is fitted to its layer as a cell's is to its slot: a picture given to it later,
    // or a frame moved, keeps its proportions there.
    if (model.InsertImage(index, source)) {
        model.SetFrameDelay(index, duplicateDelay);
        model.FitPictureToBox(index, duplicateBox);
        // The copy, chosen on the canvas, is the current picture too: the image pane, the list and
        // the commands take it, not the picture it hides.
        Choose(model.GetPictureId(index));
        m_host->ShowInImageBar(index);
    }
    m_host->RefreshSourceList();
    Recomposed();
    MarkModified();
}

void CCombineView::DeleteCell()
{
    if (!Active())
        return;
    const int layer = CurrentCellLayer();
    if (layer >= 1)
        DeletePicture(layer - 1);
}

void CCombineView::DeletePicture(int index)
{
    if (!Active())
        return;
    CPagesManage& model = m_host->Model();
    if (index < 0 || index >= model.GetPictureCount())
        return;
    const int layer = index + 1;
    const uint32_t deleted = model.GetPictureId(index);
    if (layer <= GetCellCount()) {
        // The cell keeps its place and shows a placeholder: every later cell keeps its picture.
        Choose(deleted);
        if (!model.ResetCurrentToPlaceholder())
            return;
        PictureChanged(index);
        m_host->ShowInImageBar(index);
        m_host->DropSourceThumbnail(index);
    } else {
        // A picture after the cells goes, with the layer of a duplicate that shows it; the
        // later layers and pictures move up together and stay paired.
        const uint32_t kept = SelectedPictureId();
        model.RemovePicture(index);
        {
            CDocumentLockScope hold(doc.lock);
            if (layer < int(doc.layers.layers.size())) {
                doc.layers.DeleteLayer(layer);
                doc.layers.currentId = 0;
                frame.Reset();
            }
        }
        // Another picture chosen stays the choice, wherever its layer moved, for the canvas, the
        // list, the image pane and the next command (a flip hit the picture after the closed
        // one); the picture closed leaves the choice to the one that took its place.
        const int count = model.GetPictureCount();
        m_chosenPicture = 0;
        Choose(kept != deleted && model.FindPictureById(kept) >= 0 ? kept
                                                                    : model.GetPictureId(std::min(index, count - 1)));
        model.QueueFrom(index);
        Recomposed();
    }
    m_host->RefreshSourceList();
    MarkModified();
}

void CCombineView::BringCellForward()
{
    if (Active() && CanBringForward()) {
        const int layer = CurrentCellLayer();
        ExchangeCells(layer - 1, layer);
    }
}

void CCombineView::SendCellBackward()
{
    if (Active() && CanSendBackward()) {
        const int layer = CurrentCellLayer();
        ExchangeCells(layer - 1, layer - 2);
    }
}

void CCombineView::OnLayerOptions()
{
    if (!Active() || CurrentCellLayer() < 1)
        return;
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    const uint32_t serial = layer->serial;
    const float zoom = doc.zoom > 0.0f ? doc.zoom : 1.0f;
    CDlgEditorLayerOptions dialog(this);
    dialog.m_width = dialog.m_layerWidth = layer->width;
    dialog.m_height = dialog.m_layerHeight = layer->height;
    dialog.m_opacity = doc.GetCurrentLayerOpacity();
    dialog.m_angle = AngleToDegrees(layer->angle);
    dialog.m_keepRatio = layer->keepAspect ? TRUE : FALSE;
    dialog.m_x = int((layer->location.x - doc.canvasRect.left) / zoom);
    dialog.m_y = int((layer->location.y - doc.canvasRect.top) / zoom);
    dialog.m_document = &doc;
    // A cell keeps its place and size in the grid; the opacity is the one value it takes, laid
    // on its unstyled picture with the rest of the cell style.
    dialog.m_onPreview = [&] {
        CLayerInfo* current = doc.layers.GetLayerBySerial(serial);
        if (!current || !current->source.IsValid())
            return;
        CellStyle style = m_style;
        style.opacity = dialog.m_opacity;
        CZVImage styled;
        if (!StyleCellPicture(current->source, style, styled))
            return;
        styled.SetFrameDelay(current->displayed.GetFrameDelay());
        current->displayed.Transfer(styled);
        current->alpha = OpacityAlpha(dialog.m_opacity);
        current->ClearZoomedCopy();
        current->ClearShadowCache();
        Recomposed();
    };
    dialog.m_onRestored = [this] { Recomposed(); };
    const INT_PTR result = dialog.DoModal();
    if (CLayerInfo* current = doc.layers.GetLayerBySerial(serial)) {
        current->ClearZoomedCopy();
        current->ClearShadowCache();
    }
    Recomposed();
    if (result == IDOK)
        MarkModified();
}

void CCombineView::OnDeleteLayerRequest()
{
    if (!Active() || CurrentCellLayer() < 1)
        return;
    // The picture asked about goes, whatever a pass ending under the question chose meanwhile.
    const uint32_t asked = SelectedPictureId();
    if (BCGPMessageBox(TranslateString(L"Are you sure to delete the layer ?"), MB_YESNO) == IDYES && asked &&
        m_host->Model().FindPictureById(asked) >= 0) {
        Choose(asked);
        m_host->DeleteCurrentPicture();
    }
}

void CCombineView::OnLayerMenuRequest()
{
    if (!Active() || CurrentCellLayer() < 1)
        return;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    const struct {
        UINT id;
        const wchar_t* caption;
        bool enabled;
    } items[] = {{ID_LAYER_DUPLICATE, L"Duplicate", true},
                 {ID_LAYER_DELETE, L"Delete", true},
                 {0, nullptr, true},
                 {ID_LAYER_FRONT, L"Front", CanBringForward()},
                 {ID_LAYER_BACK, L"Back", CanSendBackward()},
                 {0, nullptr, true},
                 {ID_LAYER_OPTIONS, L"Options", true}};
    for (const auto& item : items) {
        if (!item.id)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.id,
                          TranslateString(item.caption));
    }
    // The command acts on the picture the menu was opened on: the menu's loop runs the timer and
    // the render-done message, and the end of a layout pass chooses the first cell meanwhile.
    const uint32_t asked = SelectedPictureId();
    CPoint at;
    ::GetCursorPos(&at);
    const UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    if (!chosen || !asked || m_host->Model().FindPictureById(asked) < 0)
        return;
    Choose(asked);
    SendMessage(WM_COMMAND, chosen);
}

// ---- dropped files ----

void CCombineView::OnDropFiles(HDROP hDropInfo)
{
    POINT at = {0, 0};
    ::DragQueryPoint(hDropInfo, &at);
    const std::vector<std::wstring> paths = dragdrop::ReadDropFilesBlock(static_cast<HGLOBAL>(hDropInfo));
    ::DragFinish(hDropInfo);
    DropFiles(paths, at);
}

void CCombineView::OnDropFile(const wchar_t* path)
{
    if (!path)
        return;
    POINT at;
    ::GetCursorPos(&at);
    ScreenToClient(&at);
    DropFiles({path}, at);
}

std::wstring CCombineView::NotPicturesNote(const std::vector<std::wstring>& names) const
{
    std::wstring list;
    for (const std::wstring& name : names) {
        const size_t slash = name.find_last_of(L"\\/");
        list += (list.empty() ? L"" : L", ") + (slash == std::wstring::npos ? name : name.substr(slash + 1));
    }
    CStringW note;
    note.Format(TranslateString(L"These files are not pictures and were left out: %s"), list.c_str());
    return std::wstring(note.GetString());
}

void CCombineView::DropFiles(const std::vector<std::wstring>& paths, POINT at)
{
    if (!Active() || paths.empty())
        return;
    m_host->EnableSourceButton(ID_SOURCE_REPLACE_BUTTON);
    CPagesManage& model = m_host->Model();
    const int cells = GetCellCount();
    const int under = HitTestCell(at.x, at.y);
    int cell = under >= 1 && under <= cells ? under - 1 : -1;
    std::vector<std::wstring> refused;
    bool replaced = false, appended = false;
    for (const std::wstring& path : paths) {
        if (cell < 0) {
            // The next placeholder among the cells, in order.
            PagePicture picture;
            for (int i = 0; i < cells && model.GetPicture(i, picture); ++i)
                if (!picture.hasPicture) {
                    cell = i;
                    break;
                }
        }
        if (cell >= 0) {
            Choose(model.GetPictureId(cell));
            if (!model.ReplaceCurrentFromFile(path.c_str())) {
                refused.push_back(path);
                continue;
            }
            model.FitPictureToSlot(cell, true);
            PictureChanged(cell);
            m_host->ShowInImageBar(cell);
            m_host->DropSourceThumbnail(cell);
            replaced = true;
            cell = -1;
        } else if (model.AddImageFile(path.c_str())) {
            appended = true;
        } else {
            refused.push_back(path);
        }
    }
    if (appended)
        m_host->RefreshSourceList();
    if (replaced || appended)
        MarkModified();
    if (!refused.empty())
        m_host->ShowNote(NotPicturesNote(refused).c_str());
}
