// The page view's layers: a layout made into the background, the slot layers and the overlay;
// the worker's images laid in; free pictures placed at random; texts and materials kept on top.
#include <algorithm>
#include <cmath>
#include "CanvasDialogRules.h"
#include "EditorHost.h"
#include "OpenTimes.h"
#include "PageCommandRules.h"
#include "PageView.h"
#include "PagesManage.h"
#include "ZVObjGraph.h"
#include "ZVUILibApp.h"

namespace {

// The "Slots" file beside a layout's picture: its folder, its title and ".xml".
std::wstring SlotsFileOf(const std::wstring& picture)
{
    const size_t dot = picture.find_last_of(L'.');
    const size_t slash = picture.find_last_of(L"\\/");
    const bool extension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (extension ? picture.substr(0, dot) : picture) + L".xml";
}

bool BoxHasArea(const RECT& box)
{
    return box.right > box.left && box.bottom > box.top;
}

bool IsUpperKind(int32_t type)
{
    return type == LAYER_TEXT || type == LAYER_PAGE_MATERIAL;
}

// A picture that shows something through it: an alpha channel with a pixel below full opacity. A
// photo handed back from another mode may carry an alpha channel that hides nothing; it is framed
// as the photo it is.
bool ShowsThrough(const CZVImage& image)
{
    if (!image.AlphaIsValid())
        return false;
    const long width = long(image.GetWidth()), height = long(image.GetHeight());
    for (long y = 0; y < height; ++y) {
        const BYTE* row = const_cast<CZVImage&>(image).AlphaGetPointer(0, y);
        if (row && std::any_of(row, row + width, [](BYTE alpha) { return alpha < 255; }))
            return true;
    }
    return false;
}

} // namespace

CPagesManage* CPageView::Model()
{
    return m_host ? &m_host->GetPages() : nullptr;
}

bool CPageView::ApplyRandomPlacement(const RandomPlacement& settings)
{
    CPagesManage* model = Model();
    if (!model || GetLayerCount() == 0)
        return false;
    SetRandomPlacement(settings);
    // A layout that no longer opens leaves the page as it is: nothing is laid out anew over it.
    return LayOutAgain();
}

bool CPageView::LayOutAgain()
{
    // A copy: loading the layout sets the name.
    const std::wstring shown = m_templateName;
    return LayOut(shown.c_str(), m_pageKind);
}

bool CPageView::LayOut(const wchar_t* picturePath, int32_t pageKind)
{
    CPagesManage* model = Model();
    // The free pictures' layers, from the bottom up, with the pictures they show.
    std::vector<std::pair<uint32_t, CLayerInfo>> shown;
    const ShownFrame before = GetShownFrame();
    // The picture chosen stays chosen on the page laid out anew.
    const uint32_t chosen = model && m_noTemplate ? SelectedPictureId() : 0;
    // A locked picture keeps its crop with its layer: the layout frames the others afresh.
    std::vector<CPagesManage::PictureLayout> lockedCrops;
    if (model && m_noTemplate) {
        std::vector<uint32_t> lockedPictures;
        {
            CDocumentLockScope hold(doc.lock);
            for (size_t i = 1; i < doc.layers.layers.size(); ++i) {
                const CLayerInfo& layer = doc.layers.layers[i];
                if (layer.type != LAYER_IMAGE)
                    continue;
                if (const uint32_t id = model->GetPictureId(model->FindPictureByLayer(layer.serial)); id != 0) {
                    shown.emplace_back(id, layer);
                    if (layer.locked)
                        lockedPictures.push_back(id);
                }
            }
        }
        for (const CPagesManage::PictureLayout& layout : model->GetPictureLayouts())
            if (std::find(lockedPictures.begin(), lockedPictures.end(), layout.id) != lockedPictures.end())
                lockedCrops.push_back(layout);
    }
    if (!LoadTemplate(picturePath, pageKind))
        return false;
    if (!model)
        return true;
    if (!m_noTemplate) {
        model->QueueAllPictures();
        return true;
    }
    model->SetPictureLayouts(lockedCrops);
    // Each picture takes its place in the order again: a locked one in its own layer, as it was;
    // the others in a hidden stand-in that their new layer, placed anew, replaces.
    std::vector<uint32_t> locked;
    std::vector<std::pair<uint32_t, uint32_t>> standIns;   // picture, layer
    {
        CDocumentLockScope hold(doc.lock);
        // The selection the layout left stays, on its layer however the layers put back move it:
        // putting them back selects nothing (the picture chosen before is chosen again below).
        const CLayerInfo* selected = doc.layers.currentId > 0 ? doc.layers.GetCurrentLayer() : nullptr;
        const uint32_t currentSerial = selected ? selected->serial : 0;
        const int32_t currentType = doc.layers.currentType;
        for (auto& [picture, layer] : shown) {
            if (model->FindPictureById(picture) < 0)
                continue;
            if (layer.locked) {
                locked.push_back(layer.serial);
            } else {
                layer.visible = layer.framed = layer.selectable = 0;
                layer.ClearShadowCache();
                standIns.emplace_back(picture, layer.serial);
                m_standIns.push_back(layer.serial);
            }
            const int at = std::max(1, FirstUpperLayer());
            layer.id = layer.order = at;
            // The layout fits the page to the window: the layer keeps its place on the page, and a
            // locked one stays on a page of another shape.
            IntoShownFrame(layer, before);
            if (layer.locked)
                KeepOnPage(layer);
            doc.layers.InsertLayerAt(at, std::move(layer));
        }
        // A layer that became a hidden stand-in is not what stays selected: its picture is chosen
        // again below, until its new layer goes in.
        const CLayerInfo* again = currentSerial != 0 ? doc.layers.GetLayerBySerial(currentSerial) : nullptr;
        doc.layers.currentId = again && !IsStandIn(*again) ? again->id : 0;
        doc.layers.currentType = currentType;
    }
    model->QueueAllPictures(locked);
    // The pictures laid out anew go into their stand-ins (nothing is laid in before this returns:
    // the images are taken on this thread).
    for (const auto& [picture, layer] : standIns)
        model->BindLayer(model->FindPictureById(picture), layer);
    // Chosen again as a list click chooses it: its layer selected, or, while its layer waits in
    // a hidden stand-in, the picture chosen until its layer goes in.
    if (chosen != 0 && model->FindPictureById(chosen) >= 0)
        SelectPicture(chosen);
    Changed();
    return true;
}

bool CPageView::LoadTemplate(const wchar_t* picturePath, int32_t pageKind)
{
    open_times::Scope timed("page-layout");
    // A copy: ReloadTemplate passes the kept name itself.
    const std::wstring path = picturePath ? picturePath : L"";
    // The picture first: a layout that does not open leaves the page as it was.
    CZVImage picture;
    if (path.empty() || !picture.LoadFile(path.c_str()) || !picture.IsValid()) {
        if (m_host)
            m_host->ShowNote(TranslateString(L"Cannot open the layout."));
        return false;
    }
    picture.RotateExif(0);
    picture.IncreaseBpp(24);
    picture.ClearTransColor();
    const long width = long(picture.GetWidth()), height = long(picture.GetHeight());
    // Pictures keep their crops through a reload of the same layout; another one fits them all.
    // Another layout is one other than the page shows, whatever name was set for it beforehand.
    const bool anotherLayout = path != m_shownLayout || pageKind != m_pageKind;
    // A background chosen on a scene belongs to it: another scene shows its own picture.
    if (anotherLayout && pageKind != PAGE_TEMPLATE)
        m_backgroundImage.Destroy();
    if (pageKind == PAGE_TEMPLATE) {
        // A template's own picture only shows where its slots go: the page is plain.
        CZVImage page;
        if (m_backgroundImage.IsValid()) {
            page.Copy(m_backgroundImage);
            page.Zoom(width, height);
        } else {
            page.Create(DWORD(width), DWORD(height), 24);
            page.SetRectColor(RECT{0, 0, width, height}, RGBQUAD{255, 255, 255, 255});
        }
        if (!page.AlphaIsValid() && page.AlphaCreate())
            page.AlphaSet(255);
        if (!page.IsValid())
            return false;
        picture.Transfer(page);
    }
    m_pageKind = pageKind;
    m_templateName = path;
    m_shownLayout = path;
    // A grid sized for another page's shape does not hold for this one.
    if (anotherLayout)
        m_gridColumns = m_gridRows = 0;

    const std::wstring slotsFile = SlotsFileOf(m_templateName);
    // The picture current on the last layout stays current on a layout with slots, where it has
    // a slot; the selection is the current picture, so its slot is selected.
    const uint32_t kept = SelectedPictureId();
    if (CPagesManage* model = Model()) {
        // Images of the last layout's slots must not land in the new one's.
        model->CancelRendering();
        model->ClearResults();
        m_host->ResetCropControl();
        model->m_template.m_pageKind = pageKind;
        const bool read = model->ReadTemplate(slotsFile.c_str());
        m_noTemplate = read && model->m_template.Lock().GetSlotCount() > 0 ? 0 : 1;
        if (!read)
            model->m_template.Lock().ClearSlots();
        model->m_template.m_noTemplate = m_noTemplate;
        model->SyncWithTemplate();
        if (anotherLayout)
            model->FitAllPictures();
    } else {
        m_noTemplate = 1;
    }

    {
        CDocumentLockScope hold(doc.lock);
        SaveTextLayers();
        m_standIns.clear();
        doc.tracker = CRotateTracker();
        UpdateClientRect();
        doc.OpenImage(picture);
        // The page fits the window: the canvas is placed again at the fitted zoom.
        doc.zoom = doc.fitZoom = FitZoom();
        doc.pendingRescale = 0;
        doc.RefitCanvas();
        doc.layers.currentId = 0;
        doc.layers.currentType = LAYER_BACKGROUND;
        CLayerInfo* base = doc.layers.GetLayer(0);
        if (base) {
            base->name = L"";
            base->selectable = 0;
        }
        // One layer per slot, in slot order; each shows once its image arrives.
        std::vector<RECT> boxes;
        if (CPagesManage* model = Model())
            for (const TemplateSlot& slot : model->m_template.Lock())
                boxes.push_back(slot.box);
        for (const RECT& box : boxes)
            doc.layers.AddLayer(HiddenSlotLayer(box));
        AddBackgroundOverlay();
        RestoreSavedLayers();
        doc.layers.currentId = 0;
        doc.layers.currentType = LAYER_BACKGROUND;
        m_chosenPicture = 0;
    }
    if (CPagesManage* model = Model(); model && !m_noTemplate && kept != 0)
        if (const int slot = LayerOfPicture(model->FindPictureById(kept)); slot > 0)
            SetSelectedLayer(slot);
    FollowSelection();
    // The scene's background the user chose stays under its slots (its overlay keeps the scene's
    // own picture).
    if (pageKind != PAGE_TEMPLATE)
        ApplyBackgroundImage();
    UpdateCanvasSizeTexts();
    OnZoomChanged();
    if (m_host) {
        for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_RANDOM; ++id)
            m_host->ShowSourceButton(id, false);
        if (m_noTemplate) {
            CPagesManage* model = Model();
            const bool pictures = model->HasAnyPicture();
            for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_RANDOM; ++id)
                m_host->ShowSourceButton(id, true);
            for (UINT id = ID_SOURCE_FREE_FIRST; id <= ID_SOURCE_FREE_LAST; ++id)
                m_host->EnableSourceButton(id, pictures);
            const int count = model->GetPictureCount();
            for (int i = 0; i < count; ++i)
                model->FitPictureToSlot(i, false);
            // The pictures laid out afresh each get a cell of the page shown.
            SizeFreeGrid(count, false);
        }
        // The Image bar shows the current picture, the one the source list highlights, with its
        // frame on the layout shown now. A picture the layout has no slot for is not on the page:
        // none is current then, and nothing hands it out. Nothing is selected on the new page, so
        // the status bar shows no layer's box.
        CPagesManage* model = Model();
        if (model && !m_noTemplate && model->GetCurrentIndex() >= GetSlotCount())
            model->SetCurrentIndex(-1);
        m_host->SetStatusText(ID_STATUS_RECT, CurrentLayerRectText());
        m_host->RefreshImageBar();
    }
    backgroundStale = 1;
    Changed();
    return true;
}

bool CPageView::SetBackgroundImage(const CZVImage& given)
{
    if (!given.IsValid())
        return false;
    CZVImage image(given);
    const uint32_t selected = SelectedLayerSerial();
    // Another scene's own picture: a background chosen on the scene shown before goes with it.
    if (m_templateName != m_shownLayout) {
        m_backgroundImage.Destroy();
        m_shownLayout = m_templateName;
    }
    {
        CDocumentLockScope hold(doc.lock);
        // The layers on the page keep their places on it when it takes another size or zoom: the
        // middle of each at the same fraction of the page's width and height, as far as the layer
        // then stays whole on the page.
        struct Middle {
            float x, y;
        };
        std::vector<Middle> middles;
        const CLayerInfo* base = doc.layers.GetLayer(0);
        const float zoom = doc.zoom;
        if (base && zoom > 0 && doc.docWidth > 0 && doc.docHeight > 0)
            for (size_t i = 1; i < doc.layers.layers.size(); ++i) {
                const CLayerInfo& layer = doc.layers.layers[i];
                middles.push_back(Middle{(layer.location.x + float(layer.width) * zoom / 2 - base->location.x) / zoom / float(doc.docWidth),
                                         (layer.location.y + float(layer.height) * zoom / 2 - base->location.y) / zoom / float(doc.docHeight)});
            }
        UpdateClientRect();
        doc.docWidth = int32_t(image.GetWidth());
        doc.docHeight = int32_t(image.GetHeight());
        doc.zoom = doc.fitZoom = FitZoom();
        if (!doc.SetBackgroundImage(image))
            return false;
        base = doc.layers.GetLayer(0);
        for (size_t i = 1; base && i < doc.layers.layers.size() && i <= middles.size(); ++i) {
            CLayerInfo& layer = doc.layers.layers[i];
            const Middle& middle = middles[i - 1];
            const float x = std::clamp(middle.x * float(doc.docWidth) - float(layer.width) / 2, 0.0f,
                                       std::max(0.0f, float(doc.docWidth - layer.width)));
            const float y = std::clamp(middle.y * float(doc.docHeight) - float(layer.height) / 2, 0.0f,
                                       std::max(0.0f, float(doc.docHeight - layer.height)));
            PlaceOnPage(layer, x, y);
            doc.UpdateLayerOrigin(&layer);
        }
    }
    UpdateCanvasSizeTexts();
    OnZoomChanged();
    SelectLayerAgain(selected);
    backgroundStale = 1;
    if (m_pageKind == PAGE_FREE_SCENE) {
        for (size_t i = 1; i < doc.layers.layers.size(); ++i)
            doc.layers.layers[i].ClearShadowCache();
    }
    Changed();
    return true;
}

void CPageView::CreateBackgroundImage(uint32_t colour, int width, int height)
{
    m_backgroundColour = colour;
    m_backgroundImage.Destroy();
    if (width < 1 || height < 1 || !m_backgroundImage.Create(DWORD(width), DWORD(height), 24))
        return;
    const RGBQUAD quad = {BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16), BYTE(colour >> 24)};
    m_backgroundImage.SetRectColor(RECT{0, 0, width, height}, quad);
    if (m_backgroundImage.AlphaCreate())
        m_backgroundImage.AlphaSet(quad.rgbReserved);
}

void CPageView::ApplyBackgroundImage()
{
    if (!m_backgroundImage.IsValid())
        return;
    const uint32_t selected = SelectedLayerSerial();
    {
        CDocumentLockScope hold(doc.lock);
        CZVImage page;
        page.Copy(m_backgroundImage);
        if (doc.docWidth > 0 && doc.docHeight > 0)
            page.Zoom(doc.docWidth, doc.docHeight);
        doc.layers.SetBaseImage(page);
    }
    SelectLayerAgain(selected);
    backgroundStale = 1;
    RequestRedraw();
}

uint32_t CPageView::SelectedLayerSerial()
{
    CDocumentLockScope hold(doc.lock);
    const CLayerInfo* layer = doc.layers.currentId > 0 ? doc.layers.GetCurrentLayer() : nullptr;
    return layer ? layer->serial : 0;
}

void CPageView::SelectLayerAgain(uint32_t serial)
{
    // Another picture under the page leaves the layers above it as they are, but putting it in
    // lets go of the selection: the layer that was selected is selected again, wherever the page
    // put it, so that the page, the list, the Image bar and the commands keep one picture. With
    // none selected (or a picture chosen before its layer went in) the choice stays as it is.
    if (serial == 0)
        return;
    int id = 0;
    {
        CDocumentLockScope hold(doc.lock);
        if (const CLayerInfo* layer = doc.layers.GetLayerBySerial(serial))
            id = layer->id;
    }
    SetSelectedLayer(id);
}

bool CPageView::UseBackgroundPicture(const CZVImage& picture)
{
    if (!picture.IsValid() || !m_backgroundImage.Copy(picture))
        return false;
    ApplyBackgroundImage();
    return true;
}

RECT CPageView::PageCanvas() const
{
    // The page's own layer lies at the canvas's corner: a place on the page is one on the canvas.
    RECT canvas = doc.canvasRect;
    if (!doc.layers.layers.empty()) {
        canvas.left = static_cast<LONG>(doc.layers.layers[0].location.x);
        canvas.top = static_cast<LONG>(doc.layers.layers[0].location.y);
    }
    return canvas;
}

void CPageView::PlaceOnPage(CLayerInfo& layer, double x, double y)
{
    CLayeredManage::SetPicturePlace(layer, x, y, PageCanvas(), doc.zoom);
}

void CPageView::KeepOnPage(CLayerInfo& layer)
{
    // The picture as drawn stays whole on the page: a turned one by its turned box.
    const double pageWidth = double(doc.docWidth), pageHeight = double(doc.docHeight);
    if (pageWidth < 1 || pageHeight < 1 || layer.width < 1 || layer.height < 1)
        return;
    RECT box = DrawnBoxOnPage(layer);
    const bool inside = box.left >= 0 && box.top >= 0 && box.right <= pageWidth && box.bottom <= pageHeight;
    if (inside)
        return;
    double boxWidth = double(box.right - box.left), boxHeight = double(box.bottom - box.top);
    if (boxWidth > pageWidth || boxHeight > pageHeight) {
        const double middleX = (box.left + box.right) / 2.0, middleY = (box.top + box.bottom) / 2.0;
        const double scale = std::min(pageWidth / boxWidth, pageHeight / boxHeight);
        layer.Resize(std::max(1, int(double(layer.width) * scale)), std::max(1, int(double(layer.height) * scale)), 0, false);
        // Smaller about its middle, then moved whole onto the page.
        const ZVPOINTF corner = layer.displayed.IsValid() ? TurnedPictureCorner(layer) : ZVPOINTF{0, 0};
        boxWidth = layer.displayed.IsValid() ? double(layer.displayed.GetWidth()) : double(layer.width);
        boxHeight = layer.displayed.IsValid() ? double(layer.displayed.GetHeight()) : double(layer.height);
        const long left = std::lround(middleX - boxWidth / 2), top = std::lround(middleY - boxHeight / 2);
        box = RECT{left, top, left + long(boxWidth), top + long(boxHeight)};
        PlaceOnPage(layer, double(left) - corner.x, double(top) - corner.y);
    }
    double x = 0, y = 0;
    CLayeredManage::PicturePlace(layer, PageCanvas(), doc.zoom, x, y);
    const double left = std::clamp(double(box.left), 0.0, std::max(0.0, pageWidth - boxWidth));
    const double top = std::clamp(double(box.top), 0.0, std::max(0.0, pageHeight - boxHeight));
    PlaceOnPage(layer, x + left - double(box.left), y + top - double(box.top));
    layer.ClearZoomedCopy();
    doc.UpdateLayerOrigin(&layer);
}

void CPageView::PlaceAtBox(CLayerInfo& layer, const RECT& box)
{
    PlaceOnPage(layer, box.left, box.top);
    doc.UpdateLayerOrigin(&layer);
}

CLayerInfo CPageView::MakeSlotLayer(const CZVImage& image, const RECT& box)
{
    CLayerInfo layer;
    layer.type = LAYER_SLOT_PICTURE;
    layer.id = int32_t(doc.layers.layers.size());
    layer.order = layer.id;
    layer.displayed.Copy(image);
    layer.source.Copy(image);
    layer.ownAlpha = image.AlphaIsValid() ? 1 : 0;
    layer.width = int32_t(image.GetWidth());
    layer.height = int32_t(image.GetHeight());
    layer.alpha = 255;
    layer.visible = layer.framed = layer.movable = layer.selectable = 1;
    layer.name = TranslateString(L"Picture");
    PlaceAtBox(layer, box);
    return layer;
}

CLayerInfo CPageView::HiddenSlotLayer(const RECT& box)
{
    // Keeps the slot's place in the order until its image comes (or for good, without a box).
    CZVImage empty;
    empty.Create(1, 1, 24);
    empty.AlphaCreate();
    empty.AlphaSet(0);
    CLayerInfo layer = MakeSlotLayer(empty, box);
    layer.visible = layer.selectable = layer.framed = 0;
    return layer;
}

int CPageView::GetSlotCount()
{
    CPagesManage* model = Model();
    return model ? int(model->m_template.Lock().GetSlotCount()) : 0;
}

bool CPageView::IsSlotLayerSelected()
{
    CPagesManage* model = Model();
    const int slots = GetSlotCount();
    const int current = doc.layers.currentId;
    return model && current >= 1 && current <= slots && model->GetPictureCount() <= slots;
}

void CPageView::QueueNewFreePictures(int first)
{
    CPagesManage* model = Model();
    if (!model)
        return;
    SizeFreeGrid(model->GetPictureCount(), false);
    model->QueueUnlaid(first);
}

RandomPlacement CPageView::GetFreeGrid() const
{
    RandomPlacement placement = m_placement;
    if (m_gridColumns > 0 && m_gridRows > 0) {
        placement.columns = m_gridColumns;
        placement.rows = m_gridRows;
    }
    return placement;
}

void CPageView::SizeFreeGrid(int count, bool always)
{
    const RandomPlacement current = GetFreeGrid();
    if (!always && count <= current.columns * current.rows)
        return;
    const SIZE page = GetCanvasSize();
    const FreeLayoutGrid grid = FreeLayoutGridOf(page.cx, page.cy, count);
    if (grid.columns <= 0)
        return;
    // The page's grid, as many cells as the pictures need: the user's own settings stay as the
    // options dialog left them.
    m_gridColumns = grid.columns;
    // The proportions' grid may fall short of the count (2 x 2 for 5 on a 3:2 page): rows are added.
    m_gridRows = std::max(grid.rows, (count + grid.columns - 1) / grid.columns);
}

int CPageView::FirstUpperLayer()
{
    const std::vector<CLayerInfo>& list = doc.layers.layers;
    for (size_t i = 1; i < list.size(); ++i)
        if (IsUpperKind(list[i].type) || list[i].type == LAYER_DRAG_GHOST)
            return int(i);
    return int(list.size());
}

bool CPageView::HasUpperLayers() const
{
    return std::any_of(doc.layers.layers.begin(), doc.layers.layers.end(), [](const CLayerInfo& layer) {
        return layer.id != 0 && IsUpperKind(layer.type);
    });
}

bool CPageView::ReplaceSlotLayerImage(const CZVImage& image, int slot)
{
    CPagesManage* model = Model();
    if (!model || slot < 0 || !image.IsValid())
        return false;
    RECT box;
    {
        auto locked = model->m_template.Lock();
        if (size_t(slot) >= locked.GetSlotCount())
            return false;
        box = locked[size_t(slot)].box;
    }
    CDocumentLockScope hold(doc.lock);
    CLayerInfo* layer = doc.layers.GetLayer(slot + 1);
    if (!layer || layer->type != LAYER_SLOT_PICTURE) {
        // The slot's layer is gone (the slot layers were removed): it comes back at its place,
        // with hidden stand-ins for the slots before it that have none either.
        int at = 1;
        while (at <= slot) {
            CLayerInfo* before = doc.layers.GetLayer(at);
            if (!before || before->type != LAYER_SLOT_PICTURE)
                doc.layers.InsertLayerAt(at, HiddenSlotLayer(RECT{0, 0, 0, 0}));
            ++at;
        }
        doc.layers.InsertLayerAt(slot + 1, MakeSlotLayer(image, box));
        layer = doc.layers.GetLayer(slot + 1);
    } else {
        layer->source.Copy(image);
        layer->displayed.Copy(image);
        layer->ownAlpha = image.AlphaIsValid() ? 1 : 0;
        layer->width = int32_t(image.GetWidth());
        layer->height = int32_t(image.GetHeight());
        layer->RenderImage();
        PlaceAtBox(*layer, box);
    }
    const bool shown = BoxHasArea(box);
    layer->visible = layer->framed = layer->selectable = shown ? 1 : 0;
    layer->ClearShadowCache();
    doc.layers.currentType = LAYER_SLOT_PICTURE;
    return true;
}

bool CPageView::ReplaceFreeLayerImage(const CZVImage& image, int picture)
{
    if (!image.IsValid())
        return false;
    CDocumentLockScope hold(doc.lock);
    // The picture's own layer, wherever the layers around it went; none yet (or its layer gone
    // with a new layout), a new one.
    CPagesManage* model = Model();
    CLayerInfo* layer = model ? doc.layers.GetLayerBySerial(model->GetPictureLayer(picture)) : nullptr;
    if (!layer || layer->type != LAYER_IMAGE)
        return AddFreePictureLayer(image, picture);
    // Laid out again: the picture is placed anew where its stand-in holds its place.
    if (const auto standIn = std::find(m_standIns.begin(), m_standIns.end(), layer->serial); standIn != m_standIns.end()) {
        m_standIns.erase(standIn);
        return AddFreePictureLayer(image, picture, layer->id);
    }
    // The new picture keeps its own shape and the area the layer had, about the same middle, so
    // that handing a picture back and forth (a turn and its undoing, a swap and a swap back) gives
    // the layer its size again; its turn, shadow and outline stay the layer's.
    const int width = layer->width, height = layer->height;
    const float zoom = doc.zoom;
    const ZVPOINTF middle = {layer->location.x + float(width) * zoom / 2, layer->location.y + float(height) * zoom / 2};
    const double imageWidth = std::max<double>(image.GetWidth(), 1), imageHeight = std::max<double>(image.GetHeight(), 1);
    const double scale =
        std::sqrt(double(std::max(width, 1)) * double(std::max(height, 1)) / (imageWidth * imageHeight));
    const int fittedWidth = std::max(1, int(std::lround(imageWidth * scale)));
    const int fittedHeight = std::max(1, int(std::lround(imageHeight * scale)));
    layer->source.Copy(image);
    layer->displayed.Copy(image);
    layer->ownAlpha = image.AlphaIsValid() ? 1 : 0;
    layer->width = int32_t(image.GetWidth());
    layer->height = int32_t(image.GetHeight());
    layer->Resize(fittedWidth, fittedHeight, 0, false);
    layer->location = ZVPOINTF{middle.x - float(layer->width) * zoom / 2, middle.y - float(layer->height) * zoom / 2};
    layer->ClearShadowCache();
    doc.UpdateLayerOrigin(layer);
    doc.layers.currentType = LAYER_IMAGE;
    return true;
}

RECT CPageView::DrawnBoxOnPage(const CLayerInfo& layer) const
{
    // The picture as drawn: a turned one is its turned picture, centred on the layer's middle.
    double x = 0, y = 0;
    CLayeredManage::PicturePlace(layer, PageCanvas(), doc.zoom, x, y);
    const bool drawn = layer.displayed.IsValid();
    const ZVPOINTF corner = drawn ? TurnedPictureCorner(layer) : ZVPOINTF{0, 0};
    const long width = drawn ? long(layer.displayed.GetWidth()) : long(layer.width);
    const long height = drawn ? long(layer.displayed.GetHeight()) : long(layer.height);
    const long left = std::lround(x + double(corner.x)), top = std::lround(y + double(corner.y));
    return RECT{left, top, left + width, top + height};
}

std::vector<RECT> CPageView::LockedPictureBoxes() const
{
    std::vector<RECT> boxes;
    for (size_t i = 1; i < doc.layers.layers.size(); ++i) {
        const CLayerInfo& layer = doc.layers.layers[i];
        if (layer.type == LAYER_IMAGE && layer.locked && layer.visible)
            boxes.push_back(DrawnBoxOnPage(layer));
    }
    return boxes;
}

int CPageView::FreeCellFor(int number, const PageOnScreen& page, const std::vector<RECT>& locked) const
{
    const RandomPlacement s = GetFreeGrid();
    const int cells = s.columns * s.rows;
    if (s.unordered || cells <= 0 || page.page.cx < 1 || page.page.cy < 1)
        return number;
    // The cells holding the middle of a picture on the page, in the page's own place on the canvas.
    const float cellWidth = float(page.page.cx) / float(s.columns) * page.zoom;
    const float cellHeight = float(page.page.cy) / float(s.rows) * page.zoom;
    std::vector<bool> taken(size_t(cells), false);
    // Nothing is laid over a locked picture: it holds every cell it covers.
    std::vector<bool> covered(size_t(cells), false);
    const double pageCellWidth = double(page.page.cx) / s.columns, pageCellHeight = double(page.page.cy) / s.rows;
    for (const RECT& box : locked) {
        const int c0 = std::max(0, int(std::floor(box.left / pageCellWidth)));
        const int c1 = std::min(s.columns - 1, int(std::floor((box.right - 1) / pageCellWidth)));
        const int r0 = std::max(0, int(std::floor(box.top / pageCellHeight)));
        const int r1 = std::min(s.rows - 1, int(std::floor((box.bottom - 1) / pageCellHeight)));
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                covered[size_t(row * s.columns + column)] = taken[size_t(row * s.columns + column)] = true;
    }
    for (size_t i = 1; i < doc.layers.layers.size(); ++i) {
        const CLayerInfo& layer = doc.layers.layers[i];
        // A stand-in holds no cell: its picture is being placed.
        if (layer.type != LAYER_IMAGE || !layer.visible || layer.locked || cellWidth <= 0 || cellHeight <= 0)
            continue;
        const float x = layer.location.x + float(layer.width) * page.zoom / 2 - float(page.offsetX);
        const float y = layer.location.y + float(layer.height) * page.zoom / 2 - float(page.offsetY);
        const int column = int(std::floor(x / cellWidth)), row = int(std::floor(y / cellHeight));
        if (column >= 0 && column < s.columns && row >= 0 && row < s.rows)
            taken[size_t(row * s.columns + column)] = true;
    }
    // The picture's own cell, or the next one on that no picture holds: pictures kept where they
    // were (by the user, or in a grid grown since) may hold the cell its number gives. With every
    // cell held, the next one no locked picture covers (the placement moves it off one that does).
    for (const std::vector<bool>* held : {&taken, &covered})
        for (int step = 0; step < cells; ++step) {
            const int cell = (std::max(number, 0) + step) % cells;
            if (!(*held)[size_t(cell)])
                return cell;
        }
    return number;
}

bool CPageView::AddFreePictureLayer(const CZVImage& image, int picture, int standIn)
{
    if (!image.IsValid())
        return false;
    // The picture is the number-th from the bottom: on the top, or at its stand-in's place.
    const int upper = standIn > 0 ? standIn : FirstUpperLayer();
    const PageOnScreen page = {SIZE{doc.docWidth, doc.docHeight}, doc.zoom, doc.canvasRect.left, doc.canvasRect.top};
    const CLayerInfo* base = doc.layers.GetLayer(0);
    PageOnScreen onScreen = page;
    if (base) {
        onScreen.offsetX = int(base->location.x);
        onScreen.offsetY = int(base->location.y);
    }
    const SIZE size = {long(image.GetWidth()), long(image.GetHeight())};
    const std::vector<RECT> locked = LockedPictureBoxes();
    const FreePicturePlace place = PlaceFreePicture(size, onScreen, GetFreeGrid(), FreeCellFor(upper - 1, onScreen, locked),
                                                    m_outlineValue, m_random, locked);

    CLayerInfo layer;
    layer.type = LAYER_IMAGE;
    layer.source.Copy(image);
    layer.displayed.Copy(image);
    layer.ownAlpha = image.AlphaIsValid() ? 1 : 0;
    layer.width = place.width;
    layer.height = place.height;
    layer.alpha = 255;
    layer.visible = layer.framed = layer.movable = layer.selectable = 1;
    layer.name = TranslateString(L"Picture");
    layer.shadowOn = m_shadowOn;
    layer.shadowColour = m_shadowColour;
    layer.shadowOffsetX = m_shadowOffsetX;
    layer.shadowOffsetY = m_shadowOffsetY;
    layer.shadowDistance = m_shadowDistance;
    layer.angle = DegreesToRadians(place.angleDegrees);
    layer.borderOn = ShowsThrough(image) ? 0 : 1;
    layer.borderShape = m_placement.outline ? m_random(0, 23) : m_outlineStyle;
    layer.borderColour = m_outlineColour;
    layer.cornerRadius = m_outlineRadius;
    layer.borderWidth = place.outlineWidth;
    layer.RenderImage();
    layer.location = ZVPOINTF{place.x, place.y};
    doc.UpdateLayerOrigin(&layer);
    // On the pictures' top, below the texts and materials, or in its stand-in's place; the
    // picture is shown by this layer from now on, wherever it moves.
    const int at = std::max(1, upper);
    if (standIn > 0)
        doc.layers.ReplaceLayer(at, std::move(layer));
    else
        doc.layers.InsertLayerAt(at, std::move(layer));
    doc.layers.currentType = LAYER_IMAGE;
    CPagesManage* model = Model();
    const CLayerInfo* added = doc.layers.GetLayer(at);
    if (model && picture >= 0 && added)
        model->BindLayer(picture, added->serial);
    return true;
}

void CPageView::LayInOne(RenderResult& result)
{
    // The picture rendered, where it stands now: one removed since has nothing laid in, and a
    // slot's image goes in only while its picture still stands in that slot (a picture moved
    // to another has its own render queued there).
    CPagesManage* model = Model();
    const int picture = model ? model->FindPictureById(result.pictureId) : -1;
    switch (result.kind) {
    case kResultNewSlot:
    case kResultUpdateSlot:
        if (picture == result.slot)
            ReplaceSlotLayerImage(result.image, result.slot);
        break;
    case kResultNewFree:
    case kResultUpdateFree:
        if (picture >= 0)
            ReplaceFreeLayerImage(result.image, picture);
        break;
    default: break;
    }
    result.image.Destroy();
}

void CPageView::DropOrphanStandIns()
{
    CPagesManage* model = Model();
    if (!model || m_standIns.empty())
        return;
    CDocumentLockScope hold(doc.lock);
    for (auto it = m_standIns.begin(); it != m_standIns.end();) {
        if (model->FindPictureByLayer(*it) >= 0) {
            ++it;
            continue;
        }
        // Its picture went before its image came: the place it held goes too.
        if (const CLayerInfo* layer = doc.layers.GetLayerBySerial(*it)) {
            const int current = doc.layers.currentId;
            const int id = layer->id;
            doc.layers.DeleteLayer(id);
            doc.layers.currentId = current > id ? current - 1 : current;
        }
        it = m_standIns.erase(it);
    }
}

int CPageView::LayInResults()
{
    CPagesManage* model = Model();
    if (!model || m_resultsHeld > 0)
        return 0;
    DropOrphanStandIns();
    std::vector<RenderResult> results = model->TakeResults();
    if (results.empty())
        return 0;
    // 0: nothing selected (the background).
    const uint32_t currentSerial = doc.layers.currentId > 0 && doc.layers.GetCurrentLayer() ? doc.layers.GetCurrentLayer()->serial : 0;
    {
        CDocumentLockScope hold(doc.lock);
        for (RenderResult& result : results)
            LayInOne(result);
        // The selection stays on the layer it was on, wherever an insertion moved it. With none,
        // a picture chosen before its layer went in is selected once it has one, and stays
        // chosen while it has none.
        const uint32_t chosen = m_chosenPicture;
        const CLayerInfo* current = currentSerial != 0 ? doc.layers.GetLayerBySerial(currentSerial)
                                    : chosen != 0     ? doc.layers.GetLayer(LayerOfPicture(model->FindPictureById(chosen)))
                                                      : nullptr;
        SetSelectedLayer(current ? current->id : 0);
        if (!current && currentSerial == 0 && chosen != 0) {
            m_chosenPicture = chosen;
            FollowSelection();
        }
    }
    Changed();
    return int(results.size());
}

bool CPageView::SetSelectedLayerImage(const CZVImage& image)
{
    const int current = doc.layers.currentId;
    if (current <= 0)
        return false;
    const bool done = ReplaceSlotLayerImage(image, current - 1);
    Changed();
    return done;
}

void CPageView::RemoveSlotLayers()
{
    CPagesManage* model = Model();
    if (!model)
        return;
    model->ClearResults();
    {
        CDocumentLockScope hold(doc.lock);
        for (int i = int(doc.layers.layers.size()) - 1; i >= 1; --i) {
            PagePicture picture;
            if (model->GetPicture(PictureOfLayer(doc.layers.layers[size_t(i)]), picture) && picture.hasPicture)
                doc.layers.DeleteLayer(i);
        }
        SetSelectedLayer(0);
    }
    Changed();
}

void CPageView::SaveTextLayers()
{
    std::vector<CLayerInfo>& list = doc.layers.layers;
    // Those saved before, in another frame, follow to this one: all come back from one frame.
    for (CLayerInfo& saved : m_savedLayers.layers)
        IntoShownFrame(saved, m_savedFrame);
    m_savedFrame = GetShownFrame();
    for (const CLayerInfo& layer : list) {
        if (layer.id == 0 || !IsUpperKind(layer.type))
            continue;
        const bool kept = std::any_of(m_savedLayers.layers.begin(), m_savedLayers.layers.end(),
                                      [&](const CLayerInfo& saved) { return saved.serial == layer.serial; });
        if (!kept)
            m_savedLayers.layers.push_back(layer);
    }
    for (int i = int(list.size()) - 1; i >= 1; --i)
        if (IsUpperKind(list[size_t(i)].type))
            doc.layers.DeleteLayer(i);
}

void CPageView::AddBackgroundOverlay()
{
    CPagesManage* model = Model();
    if (!model || !model->m_template.m_transparent || m_pageKind == PAGE_TEMPLATE)
        return;
    std::vector<CLayerInfo>& list = doc.layers.layers;
    if (list.empty() || list.back().type == LAYER_PAGE_OVERLAY)
        return;
    CLayerInfo overlay(list[0]);
    overlay.serial = 0;
    overlay.type = LAYER_PAGE_OVERLAY;
    overlay.selectable = 0;
    overlay.framed = 0;
    overlay.id = overlay.order = int32_t(list.size());
    doc.layers.AddLayer(std::move(overlay));
}

void CPageView::RestoreSavedLayers()
{
    for (CLayerInfo& saved : m_savedLayers.layers) {
        saved.id = saved.order = int32_t(doc.layers.layers.size());
        // Where it lay on the page, at the zoom the page has now (a new layout fits the window).
        IntoShownFrame(saved, m_savedFrame);
        doc.layers.AddLayer(std::move(saved));
    }
    m_savedLayers.layers.clear();
}

void CPageView::UpdateCanvasSizeTexts()
{
    if (!m_host)
        return;
    m_host->SetStatusText(ID_STATUS_CANVAS_LABEL, TranslateString(L"Canvas size"));
    wchar_t size[64];
    swprintf(size, 64, L"%d \u00D7 %d", doc.docWidth, doc.docHeight);
    m_host->SetStatusText(ID_STATUS_CANVAS_SIZE, size);
}

std::vector<std::pair<int, CLayerInfo>> CPageView::TakePlaceholderLayers()
{
    std::vector<std::pair<int, CLayerInfo>> taken;
    CPagesManage* model = Model();
    if (!model)
        return taken;
    const int slots = std::min(GetSlotCount(), model->GetPictureCount());
    CDocumentLockScope hold(doc.lock);
    for (int slot = slots - 1; slot >= 0; --slot) {
        PagePicture picture;
        const CLayerInfo* layer = doc.layers.GetLayer(slot + 1);
        if (!layer || layer->type != LAYER_SLOT_PICTURE || !model->GetPicture(slot, picture) || picture.hasPicture)
            continue;
        taken.emplace_back(slot + 1, *layer);
        doc.layers.DeleteLayer(slot + 1);
    }
    std::reverse(taken.begin(), taken.end());
    return taken;
}

void CPageView::PutBackLayers(std::vector<std::pair<int, CLayerInfo>>& taken)
{
    if (taken.empty())
        return;
    {
        CDocumentLockScope hold(doc.lock);
        for (auto& [index, layer] : taken)
            doc.layers.InsertLayerAt(index, std::move(layer));
    }
    taken.clear();
}

PlaceholdersOut::PlaceholdersOut(CPageView& view)
    : m_view(view), m_current(view.doc.layers.currentId), m_currentType(view.doc.layers.currentType),
      m_taken(view.TakePlaceholderLayers())
{
    m_view.HoldResults(true);
}

PlaceholdersOut::~PlaceholdersOut()
{
    m_view.HoldResults(false);
    if (m_taken.empty())
        return;
    m_view.PutBackLayers(m_taken);
    m_view.doc.layers.currentId = m_current;
    m_view.doc.layers.currentType = m_currentType;
}

void CPageView::IntoShownFrame(CLayerInfo& layer, const ShownFrame& from)
{
    const ShownFrame now = GetShownFrame();
    const bool moved = from.zoom > 0 && now.zoom > 0 &&
                       (from.zoom != now.zoom || from.canvas.left != now.canvas.left || from.canvas.top != now.canvas.top);
    if (moved)
        CLayeredManage::RelayLayerPlace(layer, from.canvas, from.zoom, now.canvas, now.zoom);
    if (from.zoom != now.zoom)
        layer.ClearZoomedCopy();
    doc.UpdateLayerOrigin(&layer);
}

void CPageView::CopyUpperLayers(std::vector<CLayerInfo>& layers)
{
    layers.assign(doc.layers.layers.begin() + std::min<size_t>(1, doc.layers.layers.size()), doc.layers.layers.end());
    m_copiedFrame = GetShownFrame();
}

void CPageView::RestoreUpperLayers(const std::vector<CLayerInfo>& layers)
{
    {
        CDocumentLockScope hold(doc.lock);
        for (int i = int(doc.layers.layers.size()) - 1; i >= 1; --i)
            doc.layers.DeleteLayer(i);
        // The layers put back are whole: none stands in for a picture being laid out.
        m_standIns.clear();
        for (const CLayerInfo& layer : layers) {
            CLayerInfo copy(layer);
            copy.id = copy.order = int32_t(doc.layers.layers.size());
            IntoShownFrame(copy, m_copiedFrame);
            doc.layers.AddLayer(std::move(copy));
        }
        SetSelectedLayer(std::min(doc.layers.currentId, int(doc.layers.layers.size()) - 1));
    }
    Changed();
}
