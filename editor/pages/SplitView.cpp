#include "SplitView.h"
#include "OpenTimes.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "DragDataSource.h"
#include "GlobalData.h"
#include "HistoryManage.h"
#include "PictureReadAhead.h"
#include "ZVUILibApp.h"

namespace {

// The part of the picture for the preview pane: cut as it is, or, when it is longer than
// kPreviewSide, the picture shrunk first and the part cut from that, so that a large photo is
// never copied whole for a pane a few hundred pixels wide.
bool PreviewPart(CZVImage& picture, const RECT& part, CZVImage& out)
{
    const long width = part.right - part.left, height = part.bottom - part.top;
    const long longest = std::max(width, height);
    if (longest <= CSplitView::kPreviewSide)
        return picture.Crop(part, &out);
    const double f = static_cast<double>(CSplitView::kPreviewSide) / longest;
    const auto scaled = [f](long v) { return static_cast<long>(std::lround(v * f)); };
    const long shrunkWidth = std::max(1L, scaled(static_cast<long>(picture.GetWidth())));
    const long shrunkHeight = std::max(1L, scaled(static_cast<long>(picture.GetHeight())));
    CZVImage shrunk;
    if (!picture.QIShrink(shrunkWidth, shrunkHeight, &shrunk))
        return false;
    const RECT cut = {std::min(shrunkWidth - 1, scaled(part.left)), std::min(shrunkHeight - 1, scaled(part.top)),
                      std::min(shrunkWidth, std::max(scaled(part.left) + 1, scaled(part.right))),
                      std::min(shrunkHeight, std::max(scaled(part.top) + 1, scaled(part.bottom)))};
    if (cut.left == 0 && cut.top == 0 && cut.right == shrunkWidth && cut.bottom == shrunkHeight) {
        out.Transfer(shrunk);
        return true;
    }
    return shrunk.Crop(cut, &out);
}

// Posted by the document's worker once a shown picture's undo starting point is made.
const UINT kUndoStartMade = WM_APP + 21;
// Starts that worker: a timer comes after the paint, so the first paint does not share the
// processor with it.
const UINT_PTR kUndoStartTimer = 30;

} // namespace

BEGIN_MESSAGE_MAP(CSplitView, CPicEditView)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DROPFILES()
    ON_MESSAGE(kUndoStartMade, OnUndoStartMade)
END_MESSAGE_MAP()

CSplitView::CSplitView()
{
    // The base view's tools stay out of the way: the idle tool answers no press, and layer 0 is
    // never picked or framed.
    SetTool(EditTool::Idle);
    pickEnabled = 0;
    framesShown = 0;
    cropTracker.m_nStyle = CZVRectTracker::solidLine | CZVRectTracker::resizeOutside;
    // The handles grow with the display's scale, to stay as easy to take at 144 dpi.
    cropTracker.m_nHandleSize = static_cast<int>(std::lround(kCropHandleSize * std::max(1.0, globalData.GetRibbonImageScale())));
    cropTracker.m_rect.SetRectEmpty();
}

CSplitView::~CSplitView() = default;

SplitViewState CSplitView::ViewState() const
{
    SplitViewState s;
    s.zoom = doc.zoom;
    s.hPos = doc.hPos;
    s.vPos = doc.vPos;
    s.hStep = doc.hStep;
    s.vStep = doc.vStep;
    s.originX = doc.canvasRect.left;
    s.originY = doc.canvasRect.top;
    s.pictureWidth = doc.docWidth;
    s.pictureHeight = doc.docHeight;
    return s;
}

// ---- pictures in ----

void CSplitView::PictureChanged(bool newPicture)
{
    if (newPicture) {
        margins = CropMargins{};
        croppedAfterMargins = false;
        ClearCropRect();
    }
    if (m_host)
        m_host->SetPictureSize(doc.docWidth, doc.docHeight);
    if (m_hWnd)
        SendMessage(WM_SIZE, SIZE_MAXHIDE, 0);
    recentrePending = 1;
}

void ISplitViewHost::TellNotLoaded(const wchar_t*)
{
    ShowNote(TranslateString(L"Cannot open the picture"));
}

void CSplitView::OnDropFiles(HDROP hDropInfo)
{
    // The splitter's own open, for the whole drop at once, so that the file it names (for the
    // export, Reset and the list) is the one on screen and a changed picture is asked about once;
    // the host asks that itself.
    if (m_host) {
        const std::vector<std::wstring> paths = dragdrop::ReadDropFilesBlock(static_cast<HGLOBAL>(hDropInfo));
        if (m_hWnd)
            SetFocus();
        if (m_host->OpenDroppedFiles(paths)) {
            ::DragFinish(hDropInfo);
            return;
        }
    }
    CPicEditView::OnDropFiles(hDropInfo);
}

BOOL CSplitView::OpenPicture(const wchar_t* path)
{
    return OpenPicture(path, nullptr);
}

BOOL CSplitView::OpenPicture(const wchar_t* path, std::unique_ptr<ReadPicture> read)
{
    if (m_hWnd)
        GetClientRect(&doc.viewRect);
    // A picture read beforehand goes in as it is; without one, or when its read failed, the file
    // is read here, and a failure told. A picture read alone is shown before its original and its
    // undo starting point are made.
    bool opened = false;
    if (read && path && *path &&
        (read->startLater ? OpenReadLayerLater(read->layer, kUndoStartMade)
                          : OpenReadLayer(read->layer, std::move(read->undoStart)))) {
        modified = 0;   // the file as it is on disk, as OpenImageFile leaves it
        opened = true;
        if (doc.UndoStartPending())
            SetTimer(kUndoStartTimer, 0, nullptr);
    } else {
        opened = OpenImageFile(path) != FALSE;
    }
    if (!opened) {
        if (m_host)
            m_host->TellNotLoaded(path);
        return FALSE;
    }
    picturePath = pictureOrigin = path;
    PictureChanged(true);
    return TRUE;
}

BOOL CSplitView::SetImage(const CZVImage& image)
{
    doc.hPos = doc.vPos = 0;
    if (m_hWnd)
        GetClientRect(&doc.viewRect);
    if (!OpenImage(image))
        return FALSE;
    picturePath.Empty();
    pictureOrigin.Empty();
    PictureChanged(true);
    return TRUE;
}

BOOL CSplitView::ReplaceImage(CZVImage& image)
{
    doc.hPos = doc.vPos = 0;
    if (m_hWnd)
        GetClientRect(&doc.viewRect);
    if (!SetBackgroundImage(image))
        return FALSE;
    PictureChanged(false);
    return TRUE;
}

// ---- the crop rectangle ----

void CSplitView::ClearCropRect()
{
    cropTracker.m_rect.SetRectEmpty();
    cropTracker.m_rectF = tracker::RectF{};
}

void CSplitView::RememberCanvasRect()
{
    const int sx = SX(), sy = SY();
    const CRect& t = cropTracker.m_rect;
    cropTracker.m_rectF = tracker::RectF{static_cast<float>(t.left + sx), static_cast<float>(t.top + sy),
                                         static_cast<float>(t.right + sx), static_cast<float>(t.bottom + sy)};
    m_rectOrigin = POINT{doc.canvasRect.left, doc.canvasRect.top};
    m_rectZoom = doc.zoom;
}

RECT CSplitView::CropPictureRect()
{
    const SIZE size = m_host ? m_host->GetCropSize() : SplitTrackerSize(doc.zoom, cropTracker.m_rect);
    return SplitCropRect(ViewState(), cropTracker.m_rect, size.cx, size.cy);
}

void CSplitView::ResizeCropRect(int width, int height)
{
    if (!HasCropRect())
        return;
    CRect& r = cropTracker.m_rect;
    r.NormalizeRect();
    r.right = r.left + static_cast<int>(std::lround(std::max(0, width) * doc.zoom));
    r.bottom = r.top + static_cast<int>(std::lround(std::max(0, height) * doc.zoom));
    RememberCanvasRect();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CSplitView::PushCropSize()
{
    if (!m_host)
        return;
    const SIZE size = SplitTrackerSize(doc.zoom, cropTracker.m_rect);
    m_host->SetCropSize(size.cx, size.cy);
}

void CSplitView::SetSplitMode(bool split)
{
    doc.gridOn = split ? 1 : 0;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CSplitView::SetPieceSize(float width, float height)
{
    doc.gridCellWidth = width;
    doc.gridCellHeight = height;
    // The grid is drawn over the back buffer at every paint: the picture under it is not
    // composed again.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CSplitView::SetCropAspect(float aspect)
{
    // SetAspect empties the rectangle; a drawn one is kept and takes the aspect on its next drag.
    const CRect kept = cropTracker.m_rect;
    cropTracker.SetAspect(aspect);
    cropTracker.m_rect = kept;
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- crop and preview ----

BOOL CSplitView::ApplyCrop()
{
    doc.SettleUndoStart();
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (doc.layers.layers.empty() || !background || !background->displayed.IsValid())
        return FALSE;
    CZVImage& picture = background->displayed;
    if (HasCropRect()) {
        const RECT crop = CropPictureRect();
        ClearCropRect();
        if (IsEmptyCrop(crop)) {
            Invalidate(FALSE);
            return FALSE;
        }
        picture.SelectionClear();
        CZVImage cropped;
        if (!picture.Crop(crop, &cropped))
            return FALSE;
        if (m_host) {
            m_host->SetPictureSize(cropped.GetWidth(), cropped.GetHeight());
            m_host->SetPreview(cropped);
        }
        if (!ReplaceImage(cropped))
            return FALSE;
        if (doc.historyOn)
            doc.history.AddHistory(doc.layers.GetLayer(0), HISTORY_MODIFY);
        croppedAfterMargins = true;
        return TRUE;
    }
    if (!IsSplitMode()) {
        PreviewCropMargins();
        if (m_host)
            m_host->ShowNote(TranslateString(L"Please select the area you want to crop"));
        return FALSE;
    }
    return PreviewGridCover(picture, true) ? TRUE : FALSE;
}

bool CSplitView::PreviewGridCover(CZVImage& picture, bool pictureSize)
{
    // What the pieces cover, whole pixels each: the preview of a split.
    const int pieceWidth = std::max(1, static_cast<int>(doc.gridCellWidth));
    const int pieceHeight = std::max(1, static_cast<int>(doc.gridCellHeight));
    RECT covered;
    CZVImage shown;
    if (!picture.FullImageRect(pieceWidth, pieceHeight, &covered) || !PreviewPart(picture, covered, shown))
        return false;
    if (m_host) {
        if (pictureSize)
            m_host->SetPictureSize(covered.right - covered.left, covered.bottom - covered.top);
        m_host->SetPreview(shown);
    }
    return true;
}

bool CSplitView::PreviewCropMargins()
{
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (!m_host || !background || !background->displayed.IsValid())
        return false;
    CZVImage& picture = background->displayed;
    // The picture cut by the margins in force (all of it when none were drawn), or as shown when
    // it was cropped since they were taken.
    const RECT kept = croppedAfterMargins ? RECT{0, 0, doc.docWidth, doc.docHeight}
                                          : RectOfMargins(margins, doc.docWidth, doc.docHeight);
    CZVImage cut;
    picture.SelectionClear();
    if (IsEmptyCrop(kept) || !PreviewPart(picture, kept, cut))
        return false;
    m_host->SetPreview(cut);
    return true;
}

BOOL CSplitView::UpdatePreview()
{
    open_times::Scope timed("split-preview");
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (doc.layers.layers.empty() || !background || !background->displayed.IsValid())
        return FALSE;
    CZVImage& picture = background->displayed;
    if (HasCropRect()) {
        const RECT crop = CropPictureRect();
        margins = MarginsOfRect(crop, doc.docWidth, doc.docHeight);
        croppedAfterMargins = false;
        CZVImage cut;
        picture.SelectionClear();
        if (IsEmptyCrop(crop) || !PreviewPart(picture, crop, cut))
            return FALSE;
        if (m_host)
            m_host->SetPreview(cut);
        return TRUE;
    }
    if (!IsSplitMode()) {
        PreviewCropMargins();
        if (m_host)
            m_host->ShowNote(TranslateString(L"Please select the area you want to crop"));
        return FALSE;
    }
    PreviewGridCover(picture, false);
    return TRUE;
}

void CSplitView::UpdateStatusText(UINT flags, int x, int y)
{
    if (!m_host || !m_host->IsActiveFrame())
        return;
    const SplitViewState state = ViewState();
    POINT p;
    m_host->SetStatusText(ID_STATUS_POSITION, SplitPicturePoint(state, x, y, &p) ? PositionText(p.x, p.y) : CStringW());
    if (flags & MK_LBUTTON) {
        const RECT r = SplitStatusRect(state, cropTracker.m_rect);
        m_host->SetStatusText(ID_STATUS_RECT, RectText(r.left, r.top, r.right - r.left, r.bottom - r.top));
        m_host->SetStatusText(ID_STATUS_POSITION, PositionText(r.left, r.top));
    } else if (!HasCropRect()) {
        m_host->SetStatusText(ID_STATUS_RECT, L"");
    }
}

// ---- mouse ----

void CSplitView::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_pressPoint = point;
    m_pressPos = POINT{doc.hPos, doc.vPos};
    m_pressed = true;
    if (IsSplitMode()) {
        SetFocus();
        return;   // a drag scrolls the picture
    }
    dragging = 0;
    GetClientRect(&cropTracker.m_rectClient);
    const bool onRect = HasCropRect() && cropTracker.HitTest(point) >= 0;
    bool drawn = false;
    if (onRect) {
        const CRect before = cropTracker.m_rect;
        drawn = cropTracker.Track(this, point, TRUE) && cropTracker.m_rect != before;
        if (!drawn && !cropTracker.Released()) {
            // A drag given up with the right button or Escape leaves the rectangle as it was,
            // and its sizes with it.
            PushCropSize();
            UpdateStatusText(MK_LBUTTON, point.x, point.y);
            Invalidate(FALSE);
            CPicEditView::OnLButtonDown(nFlags, point);
            return;
        }
        if (!drawn) {
            // A click on the rectangle without a drag applies the crop.
            ApplyCrop();
            CPicEditView::OnLButtonDown(nFlags, point);
            return;
        }
    } else {
        // A band drawn up or left comes back inside out: it counts as drawn all the same.
        drawn = cropTracker.TrackRubberBand(this, point, TRUE) && cropTracker.m_rect.Width() != 0 &&
                cropTracker.m_rect.Height() != 0;
        if (!drawn) {
            ClearCropRect();
            Invalidate(FALSE);
            CPicEditView::OnLButtonDown(nFlags, point);
            return;
        }
    }
    m_pressed = false;   // the tracker's loop took the release
    cropTracker.m_rect.NormalizeRect();
    RememberCanvasRect();
    doc.gridOn = 0;
    if (m_host)
        m_host->EnterCropLayout();
    PushCropSize();
    UpdateStatusText(0, point.x, point.y);
    UpdatePreview();
    Invalidate(FALSE);
    CPicEditView::OnLButtonDown(nFlags, point);
}

void CSplitView::DragScroll(CPoint point, bool repaint)
{
    auto axis = [&](CBCGPScrollBar& bar, int start, int now, int startPos, int32_t& pos) {
        const int limit = bar.m_hWnd ? bar.GetScrollLimit() : 0;
        pos = DragScrollPosition(start, now, doc.zoom, startPos, limit);
        if (bar.m_hWnd)
            bar.SetScrollPos(pos, TRUE);
    };
    axis(hBar, m_pressPoint.x, point.x, m_pressPos.x, doc.hPos);
    axis(vBar, m_pressPoint.y, point.y, m_pressPos.y, doc.vPos);
    OnScrolled();
    if (repaint)
        Invalidate(FALSE);
}

void CSplitView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!IsSplitMode())
        UpdateStatusText(nFlags, point.x, point.y);
    if (cropTracker.m_rect.right - cropTracker.m_rect.left >= 1)
        PushCropSize();
    else if (IsSplitMode() && m_pressed && (nFlags & MK_LBUTTON) && !dragging)
        DragScroll(point, true);
    CPicEditView::OnMouseMove(nFlags, point);
}

void CSplitView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (std::abs(cropTracker.m_rect.right - cropTracker.m_rect.left) >= 1) {
        UpdateStatusText(nFlags, point.x, point.y);
        PushCropSize();
        UpdatePreview();
    } else {
        UpdateStatusText(nFlags, point.x, point.y);
        if (IsSplitMode() && m_pressed && !dragging) {
            DragScroll(point, false);
            doc.oldHPos = doc.hPos;
            doc.oldVPos = doc.vPos;
            const int hLimit = hBar.m_hWnd ? hBar.GetScrollLimit() : 0;
            const int vLimit = vBar.m_hWnd ? vBar.GetScrollLimit() : 0;
            doc.hPosRatio = hLimit > 0 ? static_cast<float>(doc.hPos) / hLimit : 0.0f;
            doc.vPosRatio = vLimit > 0 ? static_cast<float>(doc.vPos) / vLimit : 0.0f;
        }
    }
    m_pressed = false;
    CPicEditView::OnLButtonUp(nFlags, point);
}

// ---- canvas hooks ----

void CSplitView::OnDrawOverlay(CDC* memDC)
{
    CPicEditView::OnDrawOverlay(memDC);
    if (cropTracker.m_rect.Width() >= 1 && cropTracker.m_rect.Height() >= 1)
        cropTracker.Draw(memDC);
}

void CSplitView::OnZoomChanged()
{
    CPicEditView::OnZoomChanged();
    if (cropTracker.m_rect.Width() < 1 || cropTracker.m_rect.Height() < 1)
        return;
    const POINT origin = {doc.canvasRect.left, doc.canvasRect.top};
    cropTracker.m_rectF = RescaleForZoom(cropTracker.m_rectF, m_rectOrigin, m_rectZoom, origin, doc.zoom);
    m_rectOrigin = origin;
    m_rectZoom = doc.zoom;
    const int sx = SX(), sy = SY();
    const tracker::RectF& f = cropTracker.m_rectF;
    cropTracker.m_rect.SetRect(static_cast<int>(f.left) - sx, static_cast<int>(f.top) - sy, static_cast<int>(f.right) - sx,
                               static_cast<int>(f.bottom) - sy);
}

void CSplitView::OnHistoryApplied()
{
    CPicEditView::OnHistoryApplied();
    // Undo and redo of a crop change the picture: the bar's size and the preview follow.
    ClearCropRect();
    if (m_host)
        m_host->SetPictureSize(doc.docWidth, doc.docHeight);
    CLayerInfo* background = doc.layers.GetLayer(0);
    if (m_host && background && background->displayed.IsValid())
        m_host->SetPreview(background->displayed);
}

void CSplitView::KeyOnCrop(UINT key, bool shift)
{
    if (key == VK_RETURN) {
        ApplyCrop();
    } else if (key == VK_ESCAPE) {
        ClearCropRect();
        if (m_host)
            m_host->SetStatusText(ID_STATUS_RECT, L"");
    } else {
        const int step = shift ? 10 : 1;
        const int pixels = std::max(1, static_cast<int>(step * doc.zoom));
        const int dx = key == VK_LEFT ? -pixels : key == VK_RIGHT ? pixels : 0;
        const int dy = key == VK_UP ? -pixels : key == VK_DOWN ? pixels : 0;
        cropTracker.m_rect.OffsetRect(dx, dy);
        RememberCanvasRect();
        UpdatePreview();
    }
    Invalidate(FALSE);
}

LRESULT CSplitView::OnUndoStartMade(WPARAM, LPARAM)
{
    doc.SettleUndoStart();
    return 0;
}

void CSplitView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kUndoStartTimer) {
        KillTimer(kUndoStartTimer);
        doc.BeginUndoStart();
        return;
    }
    CPicEditView::OnTimer(nIDEvent);
}

BOOL CSplitView::PreTranslateMessage(MSG* pMsg)
{
    // A key or a click may edit the picture: its undo starting point is in place first.
    const UINT message = pMsg->message;
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE && message != WM_MOUSEWHEEL &&
         message != WM_MOUSEHWHEEL))
        doc.SettleUndoStart();
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && !IsSplitMode() && HasCropRect()) {
        const UINT key = static_cast<UINT>(pMsg->wParam);
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
            KeyOnCrop(key, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return TRUE;
        }
    }
    return CPicEditView::PreTranslateMessage(pMsg);
}
