// The combiner's canvas and cells: the canvas picture fitted into the window, the rendered cells
// laid in by index with their style, the cells placed again after a new margin, and re-styled.
#include <algorithm>
#include <cmath>
#include "CanvasViewMath.h"
#include "CombineAnimation.h"
#include "CombineView.h"
#include "OpenTimes.h"
#include "PagesManage.h"
#include "RunOnWorkers.h"
#include "ZVUILibApp.h"

bool CCombineView::MakeCanvas(long width, long height, CZVImage& canvas) const
{
    return MakeCanvasPicture(canvas, m_canvasColour, width, height,
                             m_backgroundPicture.IsValid() ? &m_backgroundPicture : nullptr);
}

BOOL CCombineView::SetBackgroundFile(const wchar_t* path)
{
    if (!path || !*path) {
        m_backgroundFile.clear();
        m_backgroundPicture.Destroy();
        return TRUE;
    }
    CZVImage picture;
    if (!picture.LoadFile(path) || !picture.IsValid())
        return FALSE;
    picture.IncreaseBpp(24);
    m_backgroundPicture = std::move(picture);
    m_backgroundFile = path;
    return TRUE;
}

void CCombineView::FitCanvas(long width, long height)
{
    if (m_hWnd)
        GetClientRect(&doc.viewRect);
    const RECT client = doc.viewRect;
    doc.docWidth = int32_t(width);
    doc.docHeight = int32_t(height);
    doc.zoom = doc.fitZoom = doc.GetFitZoom();
    // Fitted, the canvas never reaches past the client on either axis: it is centred, without
    // a scroll bar even where it fills the client exactly.
    const auto place = [&](long extent, LONG start, LONG end) {
        const int shown = int(float(extent) * doc.zoom);
        const int first = int((float(end - start) - float(extent) * doc.zoom) * 0.5f + float(start));
        return ViewAxis{FALSE, 0.0f, std::max<int>(first, start), std::max<int>(first, start) + shown};
    };
    const ViewAxis x = place(width, client.left, client.right);
    const ViewAxis y = place(height, client.top, client.bottom);
    doc.hScroll = x.scroll;
    doc.hStep = x.step;
    doc.vScroll = y.scroll;
    doc.vStep = y.step;
    doc.hPos = doc.vPos = 0;
    doc.canvasRect = RECT{x.start, y.start, x.end, y.end};
    doc.composite.Destroy();
    doc.scaledComposite.Destroy();
}

void CCombineView::NewCanvas(long width, long height)
{
    CZVImage canvas;
    bool made = false;
    {
        open_times::Scope timed("canvas-make");
        made = MakeCanvas(width, height, canvas);
    }
    if (!made) {
        m_canvasMissing = true;
        if (m_host)
            m_host->ShowNote(TranslateString(L"The canvas could not be made; the combination stays as it was."));
        return;
    }
    EndCellDrag();
    // The choice outlives the cells: held by identity, its cell is chosen again as it comes.
    const uint32_t chosen = SelectedPictureId();
    {
        CDocumentLockScope hold(doc.lock);
        m_chosenPicture = chosen;
        doc.history.Clear();
        doc.layers.RemoveAllLayers();
        doc.layers.currentId = 0;
        FitCanvas(width, height);
        CLayerInfo layer;
        layer.id = 0;
        layer.type = LAYER_BACKGROUND;
        // The canvas goes into the layer: a large canvas is never held twice.
        layer.displayed.Transfer(canvas);
        layer.ownAlpha = 1;
        layer.width = int32_t(width);
        layer.height = int32_t(height);
        layer.visible = layer.framed = layer.movable = layer.selectable = 1;
        layer.location = ZVPOINTF{float(doc.canvasRect.left), float(doc.canvasRect.top)};
        layer.drawOrigin = layer.location;
        doc.CalcLayerTracker(&layer);
        doc.layers.AddLayer(std::move(layer));
        doc.layers.SortLayers();
        doc.layers.currentId = 0;
        doc.layers.currentType = LAYER_BACKGROUND;
        frame.Reset();
        StartComposite();
    }
    m_canvas.Destroy();
    m_canvasMissing = false;
    UpdateScrollBars();
    if (m_hWnd)
        Invalidate(FALSE);
    RequestRedraw();
}

void CCombineView::ResizeCanvas(long width, long height)
{
    CZVImage canvas;
    if (!MakeCanvas(width, height, canvas)) {
        if (m_host)
            m_host->ShowNote(TranslateString(L"The canvas could not be made; the combination stays as it was."));
        return;
    }
    {
        CDocumentLockScope hold(doc.lock);
        const int32_t current = doc.layers.currentId;
        FitCanvas(width, height);
        if (doc.layers.layers.empty()) {
            doc.SetBackgroundImage(canvas);
        } else {
            doc.layers.SetBaseImage(canvas);
            CLayerInfo& layer = doc.layers.layers[0];
            layer.ownAlpha = 1;
            layer.location = ZVPOINTF{float(doc.canvasRect.left), float(doc.canvasRect.top)};
            layer.drawOrigin = layer.location;
            doc.CalcLayerTracker(&layer);
        }
        doc.layers.currentId = std::min<int32_t>(current, int32_t(doc.layers.layers.size()) - 1);
        StartComposite();
    }
    m_canvasMissing = false;
    UpdateScrollBars();
    RequestRedraw();
}

BOOL CCombineView::SetCanvasColor(RGBQUAD colour, long width, long height)
{
    m_canvasColour = colour;
    CZVImage canvas;
    if (!MakeCanvas(width, height, canvas))
        return FALSE;
    m_canvas = std::move(canvas);
    return TRUE;
}

void CCombineView::UpdateBackgroundLayer()
{
    if (!m_canvas.IsValid())
        return;
    {
        CDocumentLockScope hold(doc.lock);
        const int32_t current = doc.layers.currentId;
        if (!doc.layers.SetBaseImage(m_canvas))
            return;
        doc.layers.layers[0].ownAlpha = 1;
        doc.layers.currentId = current;
        doc.scaledComposite.Destroy();
        StartComposite();
    }
    RequestRedraw();
}

int CCombineView::GetCellCount()
{
    if (!m_host)
        return 0;
    return int(m_host->Model().m_template.Lock().GetSlotCount());
}

RECT CCombineView::GetCellRect(int cell)
{
    if (!m_host || cell < 0)
        return RECT{0, 0, 0, 0};
    auto slots = m_host->Model().m_template.Lock();
    return size_t(cell) < slots.GetSlotCount() ? slots[size_t(cell)].box : RECT{0, 0, 0, 0};
}

ZVPOINTF CCombineView::CellOrigin(const RECT& cell) const
{
    return ZVPOINTF{cell.left * doc.zoom + float(doc.canvasRect.left), cell.top * doc.zoom + float(doc.canvasRect.top)};
}

void CCombineView::SetUpCellLayer(CLayerInfo& layer, int cell, const RECT& rect, CZVImage& unstyled, CZVImage& styled)
{
    // The delay the animation bar gave the picture is the model's: it outlives every layout.
    const DWORD delay = m_host ? DWORD(m_host->Model().GetFrameDelay(cell)) : 0;
    layer.source.Transfer(unstyled);
    layer.displayed.Transfer(styled);
    layer.displayed.SetFrameDelay(delay);
    layer.ClearZoomedCopy();
    layer.ClearShadowCache();
    layer.ClearWorkingCopy();
    layer.type = LAYER_SLOT_PICTURE;
    layer.id = cell + 1;
    layer.width = int32_t(layer.displayed.GetWidth());
    layer.height = int32_t(layer.displayed.GetHeight());
    layer.angle = 0;
    layer.alpha = OpacityAlpha(m_style.opacity);
    layer.ownAlpha = 1;
    layer.visible = layer.framed = layer.selectable = layer.movable = 1;
    layer.keepAspect = 1;
    layer.location = CellOrigin(rect);
    layer.drawOrigin = layer.location;
    layer.shadowOn = m_style.shadow.enabled;
    layer.shadowAngle = m_style.shadow.angle;
    layer.shadowDistance = m_style.shadow.distance;
    layer.shadowOffsetX = m_style.shadow.offsetX;
    layer.shadowOffsetY = m_style.shadow.offsetY;
    layer.shadowColour = ShadowColour(m_style.shadow);
    doc.CalcLayerTracker(&layer);
}

void CCombineView::AddPendingCell(int cell, const RECT& rect)
{
    CLayerInfo layer;
    layer.type = LAYER_SLOT_PICTURE;
    layer.id = cell + 1;
    layer.width = std::max<LONG>(1, rect.right - rect.left);
    layer.height = std::max<LONG>(1, rect.bottom - rect.top);
    layer.location = CellOrigin(rect);
    layer.drawOrigin = layer.location;
    layer.visible = layer.framed = 0;
    doc.CalcLayerTracker(&layer);
    // A place held is never chosen: the choice stays where it was.
    const int32_t chosen = doc.layers.currentId, chosenType = doc.layers.currentType;
    doc.layers.AddLayer(std::move(layer));
    doc.layers.currentId = chosen;
    doc.layers.currentType = chosenType;
}

BOOL CCombineView::LayInCell(const CZVImage& picture, int cell, bool makeCurrent)
{
    CZVImage copy;
    return picture.IsValid() && copy.Copy(picture) ? LayInCell(std::move(copy), cell, makeCurrent) : FALSE;
}

bool CCombineView::PrepareCell(CZVImage& picture, const RECT& rect, CZVImage& unstyled, CZVImage& styled) const
{
    open_times::Scope timed("cell-style");
    const long width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || !picture.IsValid())
        return false;
    const bool fits = long(picture.GetWidth()) == width && long(picture.GetHeight()) == height;
    if (fits ? !unstyled.Transfer(picture) : !StretchToCell(picture, width, height, unstyled))
        return false;
    return StyleCellPicture(unstyled, m_style, styled);
}

BOOL CCombineView::LayInCell(CZVImage&& picture, int cell, bool makeCurrent)
{
    if (!m_host || m_canvasMissing || !picture.IsValid())
        return FALSE;
    const RECT rect = GetCellRect(cell);
    CZVImage unstyled, styled;
    if (!PrepareCell(picture, rect, unstyled, styled))
        return FALSE;
    return PlaceCell(cell, rect, unstyled, styled, makeCurrent);
}

BOOL CCombineView::PlaceCell(int cell, const RECT& rect, CZVImage& unstyled, CZVImage& styled, bool makeCurrent)
{
    open_times::Scope timed("cell-compose", cell);
    // Its picture chosen (in the list, by a drop, before a pass) while the cell was not laid in:
    // the cell is the canvas's choice as it comes.
    const uint32_t waiting = m_chosenPicture;
    const bool pictureChosen = waiting && waiting == m_host->Model().GetPictureId(cell);
    {
        CDocumentLockScope hold(doc.lock);
        std::vector<CLayerInfo>& list = doc.layers.layers;
        if (list.empty())
            return FALSE;
        const int32_t chosen = doc.layers.currentId, chosenType = doc.layers.currentType;
        // Cells whose pictures come later hold their places, so that layer i+1 is always cell i.
        while (int(list.size()) < cell + 1)
            AddPendingCell(int(list.size()) - 1, GetCellRect(int(list.size()) - 1));
        const bool added = int(list.size()) == cell + 1;
        const bool shown = !added && list[size_t(cell) + 1].displayed.IsValid();
        if (added) {
            CLayerInfo layer;
            SetUpCellLayer(layer, cell, rect, unstyled, styled);
            doc.layers.AddLayer(std::move(layer));
        } else {
            SetUpCellLayer(list[size_t(cell) + 1], cell, rect, unstyled, styled);
        }
        ComposeCellInPlace(list[size_t(cell) + 1], rect, shown);
        // A cell laid in leaves the cell the user chose meanwhile chosen (a layer added takes the
        // choice: it is given back); the chosen one takes its new frame.
        if (makeCurrent || pictureChosen) {
            doc.layers.currentId = cell + 1;
            doc.layers.currentType = LAYER_SLOT_PICTURE;
            doc.layers.currentLocked = 0;
            m_chosenPicture = 0;
        } else {
            doc.layers.currentId = chosen;
            doc.layers.currentType = chosenType;
        }
        if (doc.layers.currentId == cell + 1)
            frame = list[size_t(cell) + 1].frame;
    }
    if (makeCurrent)
        Choose(m_host->Model().GetPictureId(cell));
    return TRUE;
}

BOOL CCombineView::SetSelectedLayerImage(const CZVImage& picture)
{
    const int layer = CurrentCellLayer();
    if (!m_host || layer < 1 || !picture.IsValid())
        return FALSE;
    // The picture goes into the model, whose render of it the cell (or the duplicate after the
    // cells) then shows: the layer keeps showing the model's picture.
    CPagesManage& model = m_host->Model();
    if (layer > model.GetPictureCount())
        return FALSE;
    if (!model.SetPictureImage(layer - 1, picture, false))
        return FALSE;
    model.FitPictureToSlot(layer - 1, true);
    CurrentPictureChanged(layer - 1);
    return TRUE;
}

void CCombineView::RepositionCellLayers()
{
    const int cells = GetCellCount();
    {
        CDocumentLockScope hold(doc.lock);
        for (int i = 0; i < cells && i + 1 < int(doc.layers.layers.size()); ++i) {
            const RECT rect = GetCellRect(i);
            if (rect.right <= rect.left || rect.bottom <= rect.top)
                continue;
            doc.layers.MoveLayerTo(i + 1, CellOrigin(rect));
            doc.CalcLayerTracker(doc.layers.GetLayer(i + 1));
        }
        if (CLayerInfo* current = doc.layers.GetCurrentLayer())
            frame = current->frame;
    }
    RequestRedraw();
}

void CCombineView::SetLayersOpacity(BYTE)
{
    {
        CDocumentLockScope hold(doc.lock);
        std::vector<CLayerInfo>& list = doc.layers.layers;
        for (size_t i = 1; i < list.size(); ++i) {
            CLayerInfo& layer = list[i];
            if (layer.type != LAYER_SLOT_PICTURE || !layer.source.IsValid())
                continue;
            CZVImage styled;
            if (!StyleCellPicture(layer.source, m_style, styled))
                continue;
            styled.SetFrameDelay(layer.displayed.GetFrameDelay());
            layer.displayed.Transfer(styled);
            layer.alpha = OpacityAlpha(m_style.opacity);
            layer.ClearZoomedCopy();
            layer.ClearShadowCache();
        }
    }
    Recomposed();
}

void CCombineView::ComposeCellInPlace(CLayerInfo& layer, const RECT& cell, bool replaced)
{
    // Cells never overlap and their outline lies inside them: without shadows a cell's place on
    // the composite holds the canvas and that cell only. A shadow reaches into its neighbours,
    // and then the whole composite is made again.
    CLayerInfo* base = doc.layers.GetLayer(0);
    // Nothing may lie above the cells either (a duplicate, a drag's ghost).
    const bool cellsOnly = int(doc.layers.layers.size()) - 1 <= GetCellCount();
    if (!m_composedInPlace || layer.shadowOn || !base || !doc.composite.IsValid() || !cellsOnly) {
        m_composedInPlace = false;
        return;
    }
    CZVImage under;
    if (replaced && (!base->displayed.Crop(cell, &under) || !doc.composite.CombineImageNoBlended(under, cell.left, cell.top))) {
        m_composedInPlace = false;
        return;
    }
    if (!doc.composite.CombineImage(layer.displayed, cell.left, cell.top))
        m_composedInPlace = false;
}

void CCombineView::StartComposite()
{
    // The cells that follow are composed onto the full-size composite one by one where the
    // canvas shows at full size. Shown reduced, the screen draws the composite at the view's
    // zoom, made from reduced copies of the layers; the full-size one is made only when it is
    // asked for (a save, a copy, a print) and then kept up to date as the cells come.
    if (doc.zoom >= 1.0f) {
        doc.RebuildComposite();
        m_composedInPlace = true;
    } else {
        doc.composite.Destroy();
        m_composedInPlace = false;
    }
}

const CZVImage& CCombineView::Composite()
{
    CDocumentLockScope hold(doc.lock);
    if (!m_composedInPlace || !doc.composite.IsValid()) {
        doc.RebuildComposite();
        m_composedInPlace = true;
    }
    return doc.composite;
}

CCombineView::PlaceholdersLeftOut::PlaceholdersLeftOut(CCombineView& view, bool takenOut) : m_view(view)
{
    if (!view.m_host)
        return;
    CPagesManage& model = view.m_host->Model();
    const int cells = view.GetCellCount();
    CDocumentLockScope hold(view.doc.lock);
    CLayeredManage& layers = view.doc.layers;
    for (CLayerInfo& layer : layers.layers) {
        PagePicture picture;
        if (layer.id < 1 || layer.id > cells || layer.type != LAYER_SLOT_PICTURE || !layer.visible ||
            !model.GetPicture(layer.id - 1, picture) || picture.hasPicture)
            continue;
        m_hidden.push_back(layer.id);
    }
    if (!takenOut) {
        for (int id : m_hidden)
            layers.GetLayer(id)->visible = 0;
        return;
    }
    m_current = layers.currentId;
    m_currentType = layers.currentType;
    // From the last down, so that the ids of those still to go stay as they were.
    for (auto id = m_hidden.rbegin(); id != m_hidden.rend(); ++id) {
        m_taken.emplace_back(*id, std::move(*layers.GetLayer(*id)));
        layers.DeleteLayer(*id);
    }
    std::reverse(m_taken.begin(), m_taken.end());
    m_hidden.clear();
}

CCombineView::PlaceholdersLeftOut::~PlaceholdersLeftOut()
{
    CDocumentLockScope hold(m_view.doc.lock);
    CLayeredManage& layers = m_view.doc.layers;
    for (int id : m_hidden)
        if (CLayerInfo* layer = layers.GetLayer(id))
            layer->visible = 1;
    if (m_taken.empty())
        return;
    for (auto& [id, layer] : m_taken)
        layers.InsertLayerAt(id, std::move(layer));
    layers.currentId = m_current;
    layers.currentType = m_currentType;
}

BOOL CCombineView::RefreshPictureAfterCells(int index)
{
    if (!m_host || index < GetCellCount())
        return FALSE;
    // The picture cut for the layer's shape as a cell's is for its slot, so it keeps its
    // proportions.
    RECT box = {0, 0, 0, 0};
    {
        CDocumentLockScope hold(doc.lock);
        const CLayerInfo* layer = doc.layers.GetLayer(index + 1);
        if (!layer || layer->type != LAYER_SLOT_PICTURE || !layer->displayed.IsValid())
            return FALSE;
        box = RECT{0, 0, long(layer->displayed.GetWidth()), long(layer->displayed.GetHeight())};
    }
    CZVImage cut;
    if (!m_host->Model().RenderPictureForBox(index, box, cut))
        return FALSE;
    {
        CDocumentLockScope hold(doc.lock);
        CLayerInfo* layer = doc.layers.GetLayer(index + 1);
        if (!layer || layer->type != LAYER_SLOT_PICTURE || !layer->displayed.IsValid())
            return FALSE;
        CZVImage unstyled, styled;
        if (!StretchToCell(cut, long(layer->displayed.GetWidth()), long(layer->displayed.GetHeight()), unstyled) ||
            !StyleCellPicture(unstyled, m_style, styled))
            return FALSE;
        const DWORD delay = layer->displayed.GetFrameDelay();
        layer->source.Transfer(unstyled);
        layer->displayed.Transfer(styled);
        layer->displayed.SetFrameDelay(delay);
        layer->ClearZoomedCopy();
        layer->ClearShadowCache();
        layer->ClearWorkingCopy();
    }
    Recomposed();
    return TRUE;
}

void CCombineView::PictureChanged(int index)
{
    if (!m_host || RefreshPictureAfterCells(index))
        return;
    m_host->Model().QueuePicture(index);
    StartResultTimer();
}

void CCombineView::CurrentPictureChanged(int index)
{
    if (!m_host)
        return;
    PictureChanged(index);
    m_host->ShowInImageBar(index);
    m_host->DropSourceThumbnail(index);
    m_host->RefreshSourceList();
    m_host->SetModified();
}

void CCombineView::HandedBackChanged(int index)
{
    if (!m_host)
        return;
    PictureChanged(index);
    if (index == m_host->Model().GetCurrentIndex())
        m_host->ShowInImageBar(index);
    m_host->DropSourceThumbnail(index);
    m_host->RefreshSourceList();
    m_host->SetModified();
}

BOOL CCombineView::PrintedPicture(CZVImage& picture)
{
    LayInAllCells();
    PlaceholdersLeftOut out(*this);
    return doc.RenderPreview(picture);
}

void CCombineView::Recomposed(bool full)
{
    {
        CDocumentLockScope hold(doc.lock);
        // Every layer's reduced copy is made again after a full change; cells just laid in come
        // with none, and only theirs are made at the next paint.
        if (full)
            doc.scaledComposite.Destroy();
        if (full || !m_composedInPlace)
            StartComposite();
    }
    RequestRedraw();
    if (m_hWnd)
        Invalidate(FALSE);
}

BOOL CCombineView::TakeRenderResults()
{
    if (!m_host)
        return FALSE;
    // Taken out under the result mutex, laid in after it is released.
    std::vector<RenderResult> results = m_host->Model().TakeResults();
    // Each cell is fitted and styled on its own (a few threads for a batch), then laid in in
    // the order the results came.
    struct Cell {
        RenderResult* result;
        RECT rect;
        CZVImage unstyled, styled;
        bool ready = false;
    };
    std::vector<Cell> cells;
    // A cell's image goes in only while its picture still stands in that cell: a picture moved
    // or removed since has its own render queued where it went.
    CPagesManage& model = m_host->Model();
    if (!m_canvasMissing)
        for (RenderResult& result : results)
            if ((result.kind == kResultNewSlot || result.kind == kResultUpdateSlot) && result.image.IsValid() &&
                model.FindPictureById(result.pictureId) == result.slot)
                cells.push_back(Cell{&result, GetCellRect(result.slot)});
    RunOnWorkers(cells.size(), 4, [&](size_t i) {
        cells[i].ready = PrepareCell(cells[i].result->image, cells[i].rect, cells[i].unstyled, cells[i].styled);
    });
    // A result may come after the user chose another picture (a large one renders for a while):
    // the route that changed the picture chose it then, so laying it in changes no choice, of the
    // model's current picture (what the image pane and the list act on) or of the canvas's cell.
    bool laid = false;
    for (Cell& cell : cells)
        if (cell.ready)
            laid = PlaceCell(cell.result->slot, cell.rect, cell.unstyled, cell.styled, false) || laid;
    // The end of a full pass chooses the first cell, whichever of the timer and the render-done
    // message takes its last pictures.
    if (m_layoutState == kSelectFirstCell && !m_cellDrag) {
        bool first = false;
        {
            CDocumentLockScope hold(doc.lock);
            int32_t asked = kSelectFirstCell;
            first = doc.layers.layers.size() > 1 && m_layoutState.compare_exchange_strong(asked, kNoLayout);
        }
        // The first cell's picture, as it is now, becomes the one choice.
        if (first)
            Choose(model.GetPictureId(0));
    }
    if (laid)
        Recomposed(false);
    return laid ? TRUE : FALSE;
}

void CCombineView::LayInAllCells()
{
    if (!m_host)
        return;
    m_host->Model().FinishRendering();
    TakeRenderResults();
}

std::vector<AnimationCell> CCombineView::AnimationCells()
{
    const int cells = std::min(GetCellCount(), int(doc.layers.layers.size()) - 1);
    std::vector<AnimationCell> list;
    PagePicture picture;
    for (int i = 0; i < cells; ++i) {
        const CLayerInfo& layer = doc.layers.layers[size_t(i) + 1];
        const bool real = m_host->Model().GetPicture(i, picture) && picture.hasPicture;
        list.push_back(AnimationCell{&layer.displayed, real && layer.displayed.IsValid(), layer.displayed.GetFrameDelay()});
    }
    return list;
}

BOOL CCombineView::PrepareAnimation()
{
    if (!m_host)
        return FALSE;
    std::vector<CxImage> made;
    {
        CDocumentLockScope hold(doc.lock);
        if (!PrepareAnimationFrames(AnimationCells(), m_canvasColour, made))
            return FALSE;
    }
    if (frames) {
        for (int i = 0; i < frameCount; ++i)
            delete frames[i];
        delete[] frames;
        frames = nullptr;
    }
    frameCount = int32_t(made.size());
    frames = new CZVImage*[made.size()];
    for (size_t i = 0; i < made.size(); ++i) {
        frames[i] = new CZVImage;
        frames[i]->Copy(made[i]);
    }
    frameIndex = 0;
    return TRUE;
}

BOOL CCombineView::ExportAnimatedGif(const wchar_t* path)
{
    if (!m_host)
        return FALSE;
    CDocumentLockScope hold(doc.lock);
    return ::ExportAnimatedGif(path, AnimationCells(), m_canvasColour) ? TRUE : FALSE;
}
