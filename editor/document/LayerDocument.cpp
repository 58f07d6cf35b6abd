#include "LayerDocument.h"
#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include "DocumentFiles.h"
#include "ImageLimits.h"
#include "OpenTimes.h"
#include "ZVUILibApp.h"

namespace {

// Above this many pixels a picture keeps no undo steps: each step may hold a whole layer.
const int64_t kMaxHistoryPixels = 36000000;

// The background layer takes the picture over: alpha made opaque when missing, the original
// kept or not.
void TakeBackgroundPicture(CLayerInfo& layer, CZVImage& picture, bool keepSource)
{
    layer.displayed.Transfer(picture);
    layer.ownAlpha = layer.displayed.AlphaIsValid() ? 1 : 0;
    // A new alpha plane is opaque already.
    if (!layer.displayed.AlphaIsValid())
        layer.displayed.AlphaCreate();
    layer.width = static_cast<int32_t>(layer.displayed.GetWidth());
    layer.height = static_cast<int32_t>(layer.displayed.GetHeight());
    if (keepSource)
        layer.source.Copy(layer.displayed);
    else
        layer.ClearSourceImage();
}

int32_t HistoryLimitFor(int width, int height)
{
    const int64_t pixels = int64_t(width) * int64_t(height);
    return pixels <= kMaxHistoryPixels ? GetHistoryLimit(pixels) : 0;
}

// The picture's original copied into `original` (when given) on a second thread while its undo
// starting point is prepared (when `start`); the copy is joined on every way out, a failed
// store's too.
std::shared_ptr<PreparedPictures> CopyOriginalBesideUndoStart(const CLayerInfo& layer, CZVImage* original, bool start)
{
    const auto copyOriginal = [&layer, original] {
        open_times::Scope timed("original");
        original->Copy(layer.displayed);
    };
    struct Joined {
        std::thread thread;
        ~Joined()
        {
            if (thread.joinable())
                thread.join();
        }
    } copier;
    if (original && start) {
        try {
            copier.thread = std::thread(copyOriginal);
        } catch (const std::system_error&) {
            copyOriginal();
        }
    } else if (original) {
        copyOriginal();
    }
    if (!start)
        return nullptr;
    open_times::Scope timed("undo-start");
    return CHistoryStore::PrepareDisplayed(layer, CHistoryManage::kDefaultTileSize);
}

} // namespace

bool CLayerDocument::SidesAllowed(int width, int height)
{
    return width >= 1 && height >= 1 && zvimage::SizeAllowed(uint64_t(width), uint64_t(height));
}

CDocumentLock::CDocumentLock()
{
    InitializeCriticalSection(&m_section);
}

CDocumentLock::~CDocumentLock()
{
    DeleteCriticalSection(&m_section);
}

void CDocumentLock::Enter()
{
    EnterCriticalSection(&m_section);
}

void CDocumentLock::Leave()
{
    LeaveCriticalSection(&m_section);
}

CLayerDocument::CLayerDocument()
{
    history.limit = 20;
}

// The worker of OpenReadLayerLater. It only reads the shown picture, which nothing changes until
// SettleUndoStart has joined it.
struct CLayerDocument::LaterStart {
    CZVImage original;
    std::shared_ptr<PreparedPictures> prepared;
    std::function<void()> work;
    std::thread thread;
    ~LaterStart()
    {
        if (thread.joinable())
            thread.join();
    }
};

CLayerDocument::~CLayerDocument()
{
    // The worker reads the background: it ends before the layers go.
    m_laterStart.reset();
}

void CLayerDocument::ResetScroll()
{
    hPos = 0;
    vPos = 0;
}

void CLayerDocument::ClearLayersAndHistory()
{
    // A starting point still being made belongs to the picture going.
    m_laterStart.reset();
    history.Clear();
    layers.RemoveAllLayers();
    // The composites were made of the layers just gone: a document read into a shown view (a
    // dropped file) must be composed anew, not drawn as the picture it replaced.
    composite.Destroy();
    scaledComposite.Destroy();
}

void CLayerDocument::SetHistoryLimitFor(int width, int height)
{
    history.limit = HistoryLimitFor(width, height);
}

void CLayerDocument::PlaceCanvas(int width, int height)
{
    const CanvasAxis x = PlaceCanvasAxis(width, zoom, viewRect.left, viewRect.right);
    const CanvasAxis y = PlaceCanvasAxis(height, zoom, viewRect.top, viewRect.bottom);
    hScroll = x.scroll;
    hStep = x.step;
    canvasRect.left = x.start;
    canvasRect.right = x.end;
    vScroll = y.scroll;
    vStep = y.step;
    canvasRect.top = y.start;
    canvasRect.bottom = y.end;
    docWidth = width;
    docHeight = height;
    canvasView = viewRect;
    history.SetCanvasSize(SIZE{width, height});
}

void CLayerDocument::SetUpBackground(CLayerInfo& layer)
{
    layer.type = LAYER_BACKGROUND;
    layer.visible = layer.framed = layer.movable = layer.selectable = 1;
    layer.picked = 0;
    layer.location = ZVPOINTF{static_cast<float>(canvasRect.left), static_cast<float>(canvasRect.top)};
    layer.drawOrigin = layer.location;
    CalcLayerTracker(&layer);
}

void CLayerDocument::SetUpBackgroundInPlace(CLayerInfo& layer)
{
    const BYTE visible = layer.visible;
    SetUpBackground(layer);
    layer.visible = visible;
}

void CLayerDocument::KeepOrDropSource(CLayerInfo& layer)
{
    if (keepSource)
        layer.source.Copy(layer.displayed);
    else
        layer.ClearSourceImage();
}

CLayerInfo CLayerDocument::MakeBackgroundLayer(CZVImage& picture, const wchar_t* name)
{
    CLayerInfo layer;
    TakeBackgroundPicture(layer, picture, keepSource != 0);
    layer.name = name;
    return layer;
}

// The pictures travel by transfer: a large layer is never held twice on the way in.
CLayerInfo* CLayerDocument::PutLayer(CLayerInfo& layer, bool atBottom)
{
    CZVImage displayed, source;
    displayed.Transfer(layer.displayed);
    source.Transfer(layer.source);
    CLayerInfo* placed = nullptr;
    if (atBottom) {
        layer.id = 0;
        layers.InsertLayerAtBottom(layer);
        layers.currentId = 0;
        placed = layers.GetLayer(0);
    } else if (layers.AddLayer(layer)) {
        placed = layers.GetCurrentLayer();
    }
    CLayerInfo& owner = placed ? *placed : layer;
    owner.displayed.Transfer(displayed);
    owner.source.Transfer(source);
    return placed;
}

BOOL CLayerDocument::StartWithBackground(CLayerInfo& layer, bool record, bool fit)
{
    PlaceCanvas(layer.width, layer.height);
    SetUpBackground(layer);
    PutLayer(layer, true);
    if (record && historyOn)
        history.AddHistory(layers.GetLayer(0), HISTORY_ADD);
    if (fit)
        zoom = fitZoom = GetFitZoom();
    return TRUE;
}

BOOL CLayerDocument::OpenImage(const CZVImage& picture)
{
    // An empty picture would leave a document without a background.
    if (!picture.IsValid())
        return FALSE;
    CZVImage copy(picture);
    CLayerInfo layer = MakeBackgroundLayer(copy, L"");
    ResetScroll();
    ClearLayersAndHistory();
    return StartWithBackground(layer, true, true);
}

BOOL CLayerDocument::ReadBackgroundLayer(const wchar_t* path, bool keepSource, CLayerInfo& layer)
{
    CZVImage picture;
    {
        open_times::Scope timed("decode");
        if (!path || !picture.LoadFile(path))
            return FALSE;
    }
    {
        open_times::Scope timed("turn+bpp");
        picture.RotateExif(0);
        picture.IncreaseBpp(24);
        picture.ClearTransColor();
    }
    open_times::Scope timed("alpha+original");
    TakeBackgroundPicture(layer, picture, keepSource);
    return TRUE;
}

BOOL CLayerDocument::OpenImageFile(const wchar_t* path)
{
    CLayerInfo layer;
    return ReadBackgroundLayer(path, keepSource != 0, layer) && OpenReadLayer(layer);
}

std::shared_ptr<PreparedPictures> CLayerDocument::PrepareUndoStart(const CLayerInfo& layer)
{
    if (!layer.displayed.IsValid() || HistoryLimitFor(layer.width, layer.height) <= 0)
        return nullptr;
    return CHistoryStore::PreparePictures(layer, CHistoryManage::kDefaultTileSize, true);
}

BOOL CLayerDocument::ReadLayerWithUndoStart(const wchar_t* path, bool keepSource, CLayerInfo& layer,
                                            std::shared_ptr<PreparedPictures>& undoStart)
{
    undoStart.reset();
    if (!ReadBackgroundLayer(path, false, layer))
        return FALSE;
    if (!keepSource || HistoryLimitFor(layer.width, layer.height) <= 0) {
        CopyOriginalBesideUndoStart(layer, keepSource ? &layer.source : nullptr, false);
        undoStart = PrepareUndoStart(layer);
        return TRUE;
    }
    std::shared_ptr<PreparedPictures> prepared = CopyOriginalBesideUndoStart(layer, &layer.source, true);
    CHistoryStore::PrepareCopiedSource(*prepared, layer);
    undoStart = std::move(prepared);
    return TRUE;
}

BOOL CLayerDocument::OpenReadLayer(CLayerInfo& layer, std::shared_ptr<PreparedPictures> undoStart)
{
    if (!layer.displayed.IsValid())
        return FALSE;
    if (!keepSource && layer.source.IsValid()) {
        // The starting point was stored with the original.
        layer.ClearSourceImage();
        undoStart.reset();
    }
    StartWithReadLayer(layer);
    if (historyOn)
        history.AddPreparedHistory(layers.GetLayer(0), std::move(undoStart), HISTORY_ADD);
    return TRUE;
}

void CLayerDocument::StartWithReadLayer(CLayerInfo& layer)
{
    layer.name = TranslateString(L"Background");
    ResetScroll();
    ClearLayersAndHistory();
    SetHistoryLimitFor(layer.width, layer.height);
    StartWithBackground(layer, false, true);
}

BOOL CLayerDocument::OpenReadLayerLater(CLayerInfo& layer, HWND window, UINT message)
{
    if (!layer.displayed.IsValid())
        return FALSE;
    layer.ClearSourceImage();
    StartWithReadLayer(layer);
    const CLayerInfo* shown = layers.GetLayer(0);
    const bool original = keepSource != 0;
    const bool start = historyOn && history.limit > 0;
    if (!shown || (!original && !start)) {
        if (historyOn)
            history.AddHistory(shown, HISTORY_ADD);
        return TRUE;
    }
    auto later = std::make_unique<LaterStart>();
    LaterStart* job = later.get();
    const auto work = [job, shown, original, start, window, message] {
        try {
            job->prepared = CopyOriginalBesideUndoStart(*shown, original ? &job->original : nullptr, start);
        } catch (const std::bad_alloc&) {
            // Stored when settled, as a picture opened without one is.
            job->prepared.reset();
        }
        if (window)
            ::PostMessageW(window, message, 0, 0);
    };
    later->work = work;
    m_laterStart = std::move(later);
    return TRUE;
}

void CLayerDocument::BeginUndoStart()
{
    if (!m_laterStart || m_laterStart->thread.joinable() || !m_laterStart->work)
        return;
    try {
        m_laterStart->thread = std::thread(m_laterStart->work);
    } catch (const std::system_error&) {
        // Made when settled.
    }
}

void CLayerDocument::SettleUndoStart()
{
    if (!m_laterStart)
        return;
    const std::unique_ptr<LaterStart> later = std::move(m_laterStart);
    if (later->thread.joinable())
        later->thread.join();
    else if (later->work)
        later->work();
    CLayerInfo* shown = layers.GetLayer(0);
    if (!shown)
        return;
    if (later->original.IsValid())
        shown->source.Transfer(later->original);
    // The original is the picture's copy: its tiles are the picture's, unread.
    if (later->prepared)
        CHistoryStore::PrepareCopiedSource(*later->prepared, *shown);
    if (historyOn)
        history.AddPreparedHistory(shown, std::move(later->prepared), HISTORY_ADD);
}

BOOL CLayerDocument::NewBlankDocument(RGBQUAD colour, int width, int height, int dpi, BYTE alpha)
{
    if (!SidesAllowed(width, height))
        return FALSE;
    CZVImage picture;
    if (!picture.Create(width, height, 24))
        return FALSE;
    picture.SetXDPI(dpi);
    picture.SetYDPI(dpi);
    if (picture.AlphaCreate())
        picture.AlphaSet(alpha);
    picture.SetRectColor(RECT{0, 0, width, height}, colour, true);
    CLayerInfo layer = MakeBackgroundLayer(picture, TranslateString(L"Background"));
    layer.ownAlpha = alpha != 255 ? 1 : 0;
    ResetScroll();
    ClearLayersAndHistory();
    SetHistoryLimitFor(width, height);
    return StartWithBackground(layer, true, false);
}

void CLayerDocument::RenameOldBackground()
{
    CLayerInfo* old = layers.GetLayer(1);
    if (!old)
        return;
    old->type = LAYER_IMAGE;
    old->name = LayerName(TranslateString(L"Layer"), layers.imageNameCounter, false);
    layers.currentId = 1;
}

BOOL CLayerDocument::NewDocument(RGBQUAD colour, int width, int height)
{
    if (!SidesAllowed(width, height))
        return FALSE;
    CLayerInfo layer;
    if (!layer.displayed.Create(width, height, 24))
        return FALSE;
    layer.displayed.SetRectColor(RECT{0, 0, width, height}, colour, true);
    layer.ownAlpha = colour.rgbReserved != 255 ? 1 : 0;
    layer.name = TranslateString(L"Background");
    layer.width = width;
    layer.height = height;
    KeepOrDropSource(layer);
    // The canvas and the document size stay as they are: the caller refits the canvas.
    SetUpBackground(layer);
    const bool hadLayers = !layers.layers.empty();
    PutLayer(layer, true);
    RenameOldBackground();
    if (historyOn && hadLayers) {
        history.ShiftIdsUp();
        history.AddHistory(layers.GetLayer(0), HISTORY_NEW_DOCUMENT);
    }
    return TRUE;
}

BOOL CLayerDocument::InsertBackground(const CZVImage& picture, BOOL keepOldAsLayer)
{
    CZVImage copy(picture);
    CLayerInfo layer = MakeBackgroundLayer(copy, TranslateString(L"Background"));
    ResetScroll();
    StartWithBackground(layer, false, true);
    if (keepOldAsLayer)
        RenameOldBackground();
    return TRUE;
}

BOOL CLayerDocument::SetBackgroundImage(CZVImage& picture)
{
    const bool hadAlpha = picture.AlphaIsValid();
    CZVImage opaque(picture);
    if (!hadAlpha && opaque.AlphaCreate())
        opaque.AlphaSet(255);
    if (!layers.SetBaseImage(opaque))
        return InsertBackground(picture, FALSE);
    // The composites were made over the picture just replaced: the canvas composes anew, never
    // draws the old picture at the new one's place (a crop shown uncut).
    composite.Destroy();
    scaledComposite.Destroy();
    ResetScroll();
    CLayerInfo* base = layers.GetLayer(0);
    PlaceCanvas(base->width, base->height);
    base->name = TranslateString(L"Background");
    base->ownAlpha = hadAlpha ? 1 : 0;
    SetUpBackgroundInPlace(*base);
    return TRUE;
}

void CLayerDocument::RefitCanvas()
{
    CLayerInfo* base = layers.GetLayer(0);
    if (!base)
        return;
    ResetScroll();
    composite.Destroy();
    scaledComposite.Destroy();
    base->ClearZoomedCopy();
    // A pending rescale shrinks the upper layers and their places on the picture by its factors,
    // laid out over the canvas placed again; without one the caller places them.
    const bool rescale = pendingRescale && rescaleX > 0 && rescaleY > 0;
    std::vector<std::pair<double, double>> places = rescale ? UpperLayerPlaces() : std::vector<std::pair<double, double>>();
    PlaceCanvas(static_cast<int>(base->displayed.GetWidth()), static_cast<int>(base->displayed.GetHeight()));
    if (rescale) {
        layers.ScaleUpperLayers(rescaleX, rescaleY);
        for (auto& place : places)
            place = {place.first / rescaleX, place.second / rescaleY};
        PlaceUpperLayers(places, 0.0, 0.0);
    }
    pendingRescale = 0;
    base = layers.GetLayer(0);
    base->name = TranslateString(L"Background");
    base->width = docWidth;
    base->height = docHeight;
    SetUpBackgroundInPlace(*base);
    if (zoom < 1.0f)
        RebuildScaledComposite();
    else
        RebuildComposite();
}

std::vector<std::pair<double, double>> CLayerDocument::UpperLayerPlaces() const
{
    std::vector<std::pair<double, double>> places;
    for (size_t i = 1; i < layers.layers.size(); ++i) {
        double x = 0.0, y = 0.0;
        CLayeredManage::PicturePlace(layers.layers[i], canvasRect, zoom, x, y);
        places.emplace_back(x, y);
    }
    return places;
}

void CLayerDocument::PlaceUpperLayers(const std::vector<std::pair<double, double>>& places, double dx, double dy)
{
    for (size_t i = 1; i < layers.layers.size() && i <= places.size(); ++i) {
        CLayerInfo& layer = layers.layers[i];
        const ZVPOINTF was = layer.location;
        CLayeredManage::SetPicturePlace(layer, places[i - 1].first + dx, places[i - 1].second + dy, canvasRect, zoom);
        layer.frame.Offset(static_cast<int>(layer.location.x - was.x), static_cast<int>(layer.location.y - was.y));
        UpdateLayerOrigin(&layer);
    }
}

CStringW CLayerDocument::LayerName(const wchar_t* word, int32_t& counter, bool space)
{
    // The number follows the highest one the picture's layers carry after the same word (with
    // or without the space): an opened project's layers count, and a layer taken away again (a
    // cancelled preview) frees its number.
    const CStringW prefix = word ? word : L"";
    int highest = 0;
    for (const CLayerInfo& layer : layers.layers) {
        const CStringW& name = layer.name;
        if (name.GetLength() <= prefix.GetLength() || name.Left(prefix.GetLength()) != prefix)
            continue;
        CStringW digits = name.Mid(prefix.GetLength());
        if (digits[0] == L' ')
            digits = digits.Mid(1);
        if (digits.IsEmpty())
            continue;
        if (digits.GetLength() > 9 || digits.SpanIncluding(L"0123456789") != digits)
            continue;
        highest = std::max(highest, _wtoi(digits));
    }
    const int number = highest + 1;
    CStringW name;
    name.Format(space ? L"%s %d" : L"%s%d", word, number);
    counter = number + 1;
    return name;
}
