// The page model's pictures, their placeholders, the match to the template and the job protocol
// of its one render worker.
#include "PagesManage.h"
#include <algorithm>
#include <thread>
#include <cstring>
#include <cwchar>
#include "ImageLimits.h"
#include "OpenTimes.h"
#include "PageGeometry.h"
#include "PagesIds.h"
#include "RunOnWorkers.h"

namespace {

// Pictures are kept at most this wide: rendering stays cheap, and a slot of a page rarely
// shows more.
const long kMaxPictureWidth = 600;

const int kIconSides[4] = {128, 64, 32, 16};

// The source list's lock for a scope, when there is an owner.
class SourceListLock {
public:
    explicit SourceListLock(PagesOwner* owner) : m_owner(owner)
    {
        if (m_owner)
            m_owner->LockSourceList();
    }
    ~SourceListLock()
    {
        if (m_owner)
            m_owner->UnlockSourceList();
    }
    SourceListLock(const SourceListLock&) = delete;
    SourceListLock& operator=(const SourceListLock&) = delete;

private:
    PagesOwner* m_owner;
};

bool HasExtension(const wchar_t* path, const wchar_t* extension)
{
    const wchar_t* dot = std::wcsrchr(path, L'.');
    return dot && !std::wcschr(dot, L'\\') && _wcsicmp(dot + 1, extension) == 0;
}

bool Turned(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The picture at most kMaxPictureWidth wide, its height from the size a full decode gives, so
// that a picture shrunk while it was decoded keeps the same size.
bool LimitWidth(CZVImage& image, SIZE full)
{
    if (long(image.GetWidth()) <= kMaxPictureWidth || full.cx <= 0)
        return true;
    const long height = std::max(1L, long(int64_t(full.cy) * kMaxPictureWidth / full.cx));
    return image.Zoom(kMaxPictureWidth, height);
}

// The model's own copy of a picture. One that shows through by a transparent colour keeps that
// shape as alpha: the cuts, zooms, layers and shadows made of it later read the alpha plane.
std::shared_ptr<CKQImageFile> OwnCopy(const CZVImage& image)
{
    auto copy = std::make_shared<CKQImageFile>();
    if (!copy->Copy(image) || !copy->TransColorToAlpha())
        return nullptr;
    return copy;
}

std::shared_ptr<CKQImageFile> OwnCopy(CZVImage&& image)
{
    auto taken = std::make_shared<CKQImageFile>();
    if (!taken->Transfer(image) || !taken->TransColorToAlpha())
        return nullptr;
    return taken;
}

} // namespace

CPagesManage::CPagesManage()
{
    HMODULE program = ::GetModuleHandleW(nullptr);
    if (m_icons[0].LoadPNG(IDB_PAGE_PLACEHOLDER, program)) {
        for (int i = 1; i < 4; ++i) {
            m_icons[i] = m_icons[0];
            m_icons[i].Zoom(kIconSides[i], kIconSides[i]);
        }
    }
}

CPagesManage::~CPagesManage()
{
    // The owner, being destroyed around its model, must not hear of a pass that ends now.
    m_owner = nullptr;
    CancelRendering();
}

void CPagesManage::SetCropArea(const RECT& client)
{
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_cropArea = client;
}

void CPagesManage::RescaleCropFrames(const RECT& client)
{
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    const auto samePlace = [](const CRotateTracker& a, const CRotateTracker& b) {
        return std::equal(a.points, a.points + 4, b.points, [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; });
    };
    for (auto& picture : m_pictures) {
        if (!picture || !picture->image || !picture->image->IsValid())
            continue;
        // A frame as it was fitted is fitted afresh in the new area: carried along with the
        // picture, one the old area had to shrink would stay shrunk where the new one has room,
        // and one it held whole could reach past the new one. A frame the user placed keeps its
        // place on the picture.
        if (samePlace(picture->frame, FittedFrame(*picture, m_cropArea)))
            picture->frame = FittedFrame(*picture, client);
        else
            picture->frame = RescaleCropFrame(picture->frame, SIZE{long(picture->image->GetWidth()), long(picture->image->GetHeight())},
                                              m_cropArea, client);
    }
    m_cropArea = client;
}

RECT CPagesManage::GetCropArea()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return m_cropArea;
}

bool CPagesManage::LoadForPage(const wchar_t* path, bool limitWidth, CZVImage& image) const
{
    if (HasExtension(path, L"kqd")) {
        if (!image.LoadKQDPreview(path))
            return false;
    } else {
        if (limitWidth) {
            // Decoded no smaller than needed to cover the kept width once turned upright.
            image.SetShrinkOnLoad(kMaxPictureWidth, long(zvimage::kMaxSide), true);
        }
        if (!image.LoadFile(path) || !image.IsValid())
            return false;
        const bool turned = image.GetExifInfo()->IsExif && Turned(image.GetExifInfo()->Orientation);
        const SIZE full = turned ? SIZE{long(image.GetOriginalHeight()), long(image.GetOriginalWidth())}
                                 : SIZE{long(image.GetOriginalWidth()), long(image.GetOriginalHeight())};
        if (!image.RotateExif(0) || (image.GetBpp() <= 8 && !image.IncreaseBpp(24)))
            return false;
        // A transparent colour (a GIF's, a PNG's) is kept as the shape it gives.
        if (!image.TransColorToAlpha())
            return false;
        if (limitWidth && !LimitWidth(image, full))
            return false;
    }
    return image.IsValid();
}

bool CPagesManage::AddImageFile(const wchar_t* path)
{
    if (!path)
        return false;
    PagesOwner* owner = m_owner;
    if (owner && owner->IsCombiner() && !HasExtension(path, L"kqd") &&
        CZVImage::GetTypeFromFile(path) == CXIMAGE_FORMAT_GIF) {
        // The combiner takes every frame of an animation as a picture of its own.
        CZVImage animation;
        animation.SetRetreiveAllFrames(true);
        if (!animation.Load(path, CXIMAGE_FORMAT_GIF) || !animation.IsValid())
            return false;
        const long frames = std::max(1L, animation.GetNumFrames());
        bool added = false;
        for (long i = 0; i < frames; ++i) {
            const CxImage* frame = i == 0 ? &animation : animation.GetFrame(i);
            if (!frame)
                continue;
            CZVImage picture;
            picture.Copy(*frame);
            if (picture.GetBpp() <= 8)
                picture.IncreaseBpp(24);
            picture.ClearTransColor();
            if (LimitWidth(picture, SIZE{long(picture.GetWidth()), long(picture.GetHeight())}))
                added = AddImage(picture, false, path) || added;
        }
        return added;
    }
    CZVImage image;
    return LoadForPage(path, true, image) && AddImage(image, false, path);
}

int CPagesManage::AddImageFiles(const std::vector<std::wstring>& paths, std::vector<bool>& added)
{
    // Plain pictures are decoded ahead on a few threads (the decode is most of the time); a
    // project preview or an animation goes through AddImageFile in its turn.
    const size_t count = paths.size();
    std::vector<CZVImage> decoded(count);
    std::vector<char> plain(count, 0), ok(count, 0);
    PagesOwner* owner = m_owner;
    for (size_t i = 0; i < count; ++i)
        plain[i] = !HasExtension(paths[i].c_str(), L"kqd") &&
                   !(owner && owner->IsCombiner() && CZVImage::GetTypeFromFile(paths[i].c_str()) == CXIMAGE_FORMAT_GIF);
    RunOnWorkers(count, 4, [&](size_t i) {
        if (plain[i]) {
            open_times::Scope timed("decode-file", int(i));
            ok[i] = LoadForPage(paths[i].c_str(), true, decoded[i]);
        }
    });
    added.assign(count, false);
    int total = 0;
    for (size_t i = 0; i < count; ++i) {
        added[i] = plain[i] ? ok[i] && AddImage(std::move(decoded[i]), false, paths[i].c_str()) : AddImageFile(paths[i].c_str());
        decoded[i].Destroy();
        total += added[i];
    }
    return total;
}

CRotateTracker CPagesManage::WholePictureFrame(SIZE picture, const RECT& cropArea) const
{
    const RECT fitted = FittedPictureRect(picture, cropArea);
    CRotateTracker frame;
    const long middle = (fitted.left + fitted.right) / 2;
    const POINT corners[5] = {{fitted.left, fitted.top},
                              {fitted.right, fitted.top},
                              {fitted.right, fitted.bottom},
                              {fitted.left, fitted.bottom},
                              {middle, fitted.top - frame.rotateGap}};
    frame.SetPoints(corners);
    frame.UpdateHandleRects();
    return frame;
}

bool CPagesManage::AddPicture(std::shared_ptr<const CKQImageFile> image, bool placeholder, const wchar_t* path)
{
    if (!image || !image->IsValid())
        return false;
    auto picture = std::make_unique<PagePicture>();
    picture->hasPicture = !placeholder;
    picture->path = path ? path : L"";
    // The combiner's choice is its view's, asked before the lock (the answer reads the model)
    // and given after it. A page's view places a new picture's layer and chooses it itself.
    PagesOwner* owner = m_owner;
    const bool ownerChooses = owner && owner->IsCombiner();
    const uint32_t chosen = ownerChooses ? GetCurrentId() : 0;
    uint32_t madeCurrent = 0;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        picture->frame = WholePictureFrame(SIZE{long(image->GetWidth()), long(image->GetHeight())}, m_cropArea);
        picture->image = std::move(image);
        // Placeholders appear while the list shows the pictures; the list is held while they do.
        SourceListLock list(placeholder ? m_owner.load() : nullptr);
        // The picture the user works on stays current; with none, or with the last one current,
        // the new picture is. A placeholder only fills a slot.
        picture->id = m_nextId++;
        const int current = FindByIdLocked(ownerChooses ? chosen : m_currentId.load());
        if (!placeholder && (current < 0 || current == int(m_pictures.size()) - 1))
            madeCurrent = picture->id;
        if (madeCurrent && !ownerChooses)
            m_currentId = madeCurrent;
        m_pictures.push_back(std::move(picture));
    }
    if (madeCurrent && ownerChooses)
        SetCurrentId(madeCurrent);
    return true;
}

bool CPagesManage::AddImage(const CZVImage& image, bool placeholder, const wchar_t* path)
{
    if (!image.IsValid())
        return false;
    auto copy = OwnCopy(image);
    return copy && AddPicture(std::move(copy), placeholder, path);
}

bool CPagesManage::AddImage(CZVImage&& image, bool placeholder, const wchar_t* path)
{
    if (!image.IsValid())
        return false;
    auto taken = OwnCopy(std::move(image));
    return taken && AddPicture(std::move(taken), placeholder, path);
}

bool CPagesManage::InsertImage(int index, const CZVImage& image)
{
    if (!image.IsValid())
        return false;
    auto copy = OwnCopy(image);
    if (!copy)
        return false;
    auto picture = std::make_unique<PagePicture>();
    picture->hasPicture = true;
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    picture->frame = WholePictureFrame(SIZE{long(copy->GetWidth()), long(copy->GetHeight())}, m_cropArea);
    picture->image = std::move(copy);
    picture->id = m_nextId++;
    index = std::clamp(index, 0, int(m_pictures.size()));
    m_pictures.insert(m_pictures.begin() + index, std::move(picture));
    return true;
}

bool CPagesManage::MakePlaceholder(uint32_t fillColour, long width, long height, CZVImage& placeholder) const
{
    const SIZE size = PlaceholderSize(width, height, m_template.m_combineLayout != 0);
    if (!placeholder.Create(DWORD(size.cx), DWORD(size.cy), 24))
        return false;
    placeholder.SetRectColor(RECT{0, 0, size.cx, size.cy}, OpaqueQuad(fillColour));
    const int side = PlaceholderIconSide(size);
    const CZVImage& icon = m_icons[std::find(kIconSides, kIconSides + 4, side) - kIconSides];
    if (icon.IsValid())
        placeholder.CombineImage(icon, (size.cx - side) / 2, (size.cy - side) / 2);
    return true;
}

bool CPagesManage::AddPlaceholder(uint32_t fillColour, long width, long height)
{
    CZVImage placeholder;
    return MakePlaceholder(fillColour, width, height, placeholder) && AddImage(placeholder, true, nullptr);
}

bool CPagesManage::SyncWithTemplate()
{
    struct SlotSize {
        uint32_t fill;
        long width, height;
    };
    std::vector<SlotSize> slots;
    {
        auto locked = m_template.Lock();
        for (const TemplateSlot& slot : locked) {
            // A template may leave the figure's size out; the box then gives it.
            const bool sized = slot.record.width > 0 && slot.record.height > 0;
            slots.push_back(SlotSize{slot.record.fillColour, sized ? long(slot.record.width) : slot.box.right - slot.box.left,
                                     sized ? long(slot.record.height) : slot.box.bottom - slot.box.top});
        }
    }
    const int slotCount = int(slots.size());
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        SourceListLock list(m_owner);
        for (int i = int(m_pictures.size()) - 1; i >= 0; --i)
            if (!m_pictures[size_t(i)]->hasPicture)
                RemoveLocked(i);
    }
    for (int i = GetPictureCount(); i < slotCount; ++i)
        AddPlaceholder(slots[size_t(i)].fill, slots[size_t(i)].width, slots[size_t(i)].height);
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        SourceListLock list(m_owner);
        for (int i = int(m_pictures.size()) - 1; i >= slotCount; --i)
            if (!m_pictures[size_t(i)]->hasPicture)
                RemoveLocked(i);
    }
    std::vector<RECT> boxes;
    {
        auto locked = m_template.Lock();
        for (const TemplateSlot& slot : locked)
            boxes.push_back(slot.box);
    }
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    boxes.resize(std::min(boxes.size(), m_pictures.size()));
    for (int i = 0; i < int(boxes.size()); ++i)
        if (!FittedToSameSides(*m_pictures[size_t(i)], boxes[size_t(i)]))
            FitLocked(i, true);
    return true;
}

void CPagesManage::RemoveLocked(int index)
{
    if (index < 0 || index >= int(m_pictures.size()))
        return;
    // The current picture is held by identity: another one's removal leaves it current; gone,
    // none is.
    if (m_pictures[size_t(index)]->id == m_currentId)
        m_currentId = 0;
    m_pictures.erase(m_pictures.begin() + index);
}

void CPagesManage::RemovePicture(int index)
{
    RemoveFollowing([index](const auto&) { return index; });
}

void CPagesManage::RemovePictureOnLayer(uint32_t layer)
{
    if (layer == 0)
        return;
    RemoveFollowing([this, layer](const auto&) { return FindByLayerLocked(layer); });
}

template <class Find>
void CPagesManage::RemoveFollowing(Find find)
{
    // The workers leave first, so that none is on the picture that goes. The renders queued or
    // left for it, and its images not laid in yet, go with it; every other picture's stay its
    // own, as they name it by identity; a pass this stopped goes on with the rest. No other
    // picture's layer changes: each is bound to its layer itself, not to a place among them.
    const bool running = IsRendering();
    CancelRendering();
    uint32_t gone = 0;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        const int index = find(m_pictures);
        if (index >= 0 && index < int(m_pictures.size())) {
            gone = m_pictures[size_t(index)]->id;
            const auto follow = [gone](std::vector<RenderJob>& jobs) {
                jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [gone](const RenderJob& job) { return job.pictureId == gone; }),
                           jobs.end());
            };
            follow(m_jobs);
            follow(m_dropped);
            SourceListLock list(m_owner);
            RemoveLocked(index);
        }
    }
    if (gone != 0) {
        std::lock_guard<std::mutex> lock(m_resultMutex);
        m_results.erase(std::remove_if(m_results.begin(), m_results.end(),
                                       [gone](const RenderResult& result) { return result.pictureId == gone; }),
                        m_results.end());
    }
    if (running)
        ResumeRendering();
}

void CPagesManage::Clear()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_template.Lock().ClearSlots();
    m_pictures.clear();
    m_dropped.clear();
    m_currentId = 0;
}

void CPagesManage::RemoveAllPictures()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    SourceListLock list(m_owner);
    m_pictures.clear();
    m_dropped.clear();
    m_currentId = 0;
}

bool CPagesManage::SwapContentsLocked(int a, int b)
{
    const int count = int(m_pictures.size());
    if (a < 0 || b < 0 || a >= count || b >= count)
        return false;
    PagePicture& first = *m_pictures[size_t(a)];
    PagePicture& second = *m_pictures[size_t(b)];
    if (!first.image || !second.image || !first.image->IsValid() || !second.image->IsValid())
        return false;
    if (!first.hasPicture && !second.hasPicture)
        return false;
    // The photos change slots, each with its identity (a picture handed out comes back to its
    // photo); the current picture stays the one in the slot the user chose.
    std::swap(first.id, second.id);
    if (m_currentId == first.id)
        m_currentId = second.id;
    else if (m_currentId == second.id)
        m_currentId = first.id;
    std::swap(first.image, second.image);
    std::swap(first.hasPicture, second.hasPicture);
    std::swap(first.path, second.path);
    std::swap(first.frameDelay, second.frameDelay);
    FitLocked(a, true);
    FitLocked(b, true);
    return true;
}

bool CPagesManage::SwapPictureContents(int a, int b)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    SourceListLock list(m_owner);
    return SwapContentsLocked(a, b);
}

void CPagesManage::SwapListPlaces(int a, int b)
{
    // The renders queued and the images not laid in name their pictures by identity: they go
    // with them.
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    const int count = int(m_pictures.size());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return;
    SourceListLock list(m_owner);
    std::swap(m_pictures[size_t(a)], m_pictures[size_t(b)]);
}

int CPagesManage::FindByLayerLocked(uint32_t layer) const
{
    for (size_t i = 0; layer != 0 && i < m_pictures.size(); ++i)
        if (m_pictures[i]->layer == layer)
            return int(i);
    return -1;
}

int CPagesManage::GetPictureCount()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return int(m_pictures.size());
}

uint32_t CPagesManage::GetFrameDelay(int index)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return index >= 0 && index < int(m_pictures.size()) ? m_pictures[size_t(index)]->frameDelay : 0;
}

void CPagesManage::SetFrameDelay(int index, uint32_t delay)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (index < 0 || size_t(index) == i)
            m_pictures[i]->frameDelay = delay;
}

int CPagesManage::FindByIdLocked(uint32_t id) const
{
    for (size_t i = 0; id != 0 && i < m_pictures.size(); ++i)
        if (m_pictures[i]->id == id)
            return int(i);
    return -1;
}

uint32_t CPagesManage::GetPictureId(int index)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return index >= 0 && index < int(m_pictures.size()) ? m_pictures[size_t(index)]->id : 0;
}

int CPagesManage::FindPictureById(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return FindByIdLocked(id);
}

int CPagesManage::FindPictureByLayer(uint32_t layer)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return FindByLayerLocked(layer);
}

int CPagesManage::FindPictureByImage(const CKQImageFile* image)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    for (size_t i = 0; image && i < m_pictures.size(); ++i)
        if (m_pictures[i]->image.get() == image)
            return int(i);
    return -1;
}

uint32_t CPagesManage::GetPictureLayer(int index)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return index >= 0 && index < int(m_pictures.size()) ? m_pictures[size_t(index)]->layer : 0;
}

void CPagesManage::BindLayer(int index, uint32_t layer)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (index < 0 || index >= int(m_pictures.size()))
        return;
    for (auto& picture : m_pictures)
        if (layer != 0 && picture->layer == layer)
            picture->layer = 0;
    m_pictures[size_t(index)]->layer = layer;
}

std::vector<uint32_t> CPagesManage::GetPictureLayers()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    std::vector<uint32_t> layers;
    for (const auto& picture : m_pictures)
        layers.push_back(picture->layer);
    return layers;
}

std::vector<CPagesManage::PictureLayout> CPagesManage::GetPictureLayouts()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    std::vector<PictureLayout> layouts;
    for (const auto& picture : m_pictures)
        layouts.push_back(PictureLayout{picture->id, picture->layer, picture->frame, picture->fittedBox});
    return layouts;
}

void CPagesManage::SetPictureLayouts(const std::vector<PictureLayout>& layouts)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    for (const PictureLayout& layout : layouts)
        if (const int index = FindByIdLocked(layout.id); index >= 0) {
            PagePicture& picture = *m_pictures[size_t(index)];
            picture.layer = layout.layer;
            picture.frame = layout.frame;
            picture.fittedBox = layout.fittedBox;
        }
}

bool CPagesManage::HasPictureOnLayer(uint32_t layer)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    const int index = FindByLayerLocked(layer);
    return index >= 0 && m_pictures[size_t(index)]->hasPicture;
}

bool CPagesManage::HasAnyPicture()
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return std::any_of(m_pictures.begin(), m_pictures.end(), [](const auto& p) { return p->hasPicture; });
}

bool CPagesManage::GetPicture(int index, PagePicture& picture)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (index < 0 || index >= int(m_pictures.size()))
        return false;
    picture = *m_pictures[size_t(index)];
    return true;
}

template <class Pick>
bool CPagesManage::PictureSize(long& width, long& height, Pick pick)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    const CKQImageFile* chosen = nullptr;
    for (const auto& picture : m_pictures)
        if (picture->image && (!chosen || pick(*picture->image, *chosen)))
            chosen = picture->image.get();
    if (!chosen)
        return false;
    width = long(chosen->GetWidth());
    height = long(chosen->GetHeight());
    return true;
}

bool CPagesManage::GetFirstPictureSize(long& width, long& height)
{
    return PictureSize(width, height, [](const CxImage&, const CxImage&) { return false; });
}

bool CPagesManage::GetWidestPictureSize(long& width, long& height)
{
    return PictureSize(width, height, [](const CxImage& a, const CxImage& b) { return a.GetWidth() > b.GetWidth(); });
}

bool CPagesManage::GetNarrowestPictureSize(long& width, long& height)
{
    return PictureSize(width, height, [](const CxImage& a, const CxImage& b) { return a.GetWidth() < b.GetWidth(); });
}

uint32_t CPagesManage::GetCurrentId()
{
    uint32_t id = 0;
    if (PagesOwner* owner = m_owner; owner && owner->SelectedPicture(id))
        return id;
    return m_currentId;
}

int CPagesManage::GetCurrentIndex()
{
    return FindPictureById(GetCurrentId());
}

void CPagesManage::SetCurrentId(uint32_t id)
{
    if (PagesOwner* owner = m_owner; owner && owner->SelectPicture(id))
        return;
    m_currentId = id;
}

void CPagesManage::SetCurrentIndex(int index)
{
    SetCurrentId(GetPictureId(index));
}

std::shared_ptr<const CKQImageFile> CPagesManage::GetCurrentImage()
{
    const uint32_t id = GetCurrentId();
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    const int index = FindByIdLocked(id);
    return index >= 0 ? m_pictures[size_t(index)]->image : nullptr;
}

bool CPagesManage::CurrentHasPicture()
{
    const uint32_t id = GetCurrentId();
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    const int index = FindByIdLocked(id);
    return index >= 0 && m_pictures[size_t(index)]->hasPicture;
}

bool CPagesManage::SetCurrentImage(const CZVImage& image, bool placeholder)
{
    return SetPictureImage(GetCurrentIndex(), image, placeholder);
}

bool CPagesManage::SetPictureImage(int index, const CZVImage& image, bool placeholder)
{
    if (!image.IsValid())
        return false;
    auto copy = OwnCopy(image);
    if (!copy)
        return false;
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (index < 0 || index >= int(m_pictures.size()))
        return false;
    PagePicture& picture = *m_pictures[size_t(index)];
    picture.image = std::move(copy);
    picture.hasPicture = !placeholder;
    if (placeholder)
        picture.path.clear();
    return true;
}

bool CPagesManage::SetCurrentFrame(const CRotateTracker& frame)
{
    return SetPictureFrame(GetCurrentIndex(), frame);
}

bool CPagesManage::SetPictureFrame(int index, const CRotateTracker& frame)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (index < 0 || index >= int(m_pictures.size()))
        return false;
    m_pictures[size_t(index)]->frame = frame;
    return true;
}

bool CPagesManage::ReplaceCurrentFromFile(const wchar_t* path)
{
    const uint32_t id = GetCurrentId();
    CZVImage image;
    if (!path || !LoadForPage(path, false, image) || !SetPictureImage(FindPictureById(id), image, false))
        return false;
    // The picture now comes from this file: the list and a saved page name it.
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    if (const int index = FindByIdLocked(id); index >= 0)
        m_pictures[size_t(index)]->path = path;
    return true;
}

bool CPagesManage::ResetCurrentToPlaceholder()
{
    const int current = GetCurrentIndex();
    uint32_t fill = 0;
    long width = 0, height = 0;
    {
        auto slots = m_template.Lock();
        if (current < 0 || size_t(current) >= slots.GetSlotCount())
            return false;
        const TemplateSlot& slot = slots[size_t(current)];
        fill = slot.record.fillColour;
        const bool sized = slot.record.width > 0 && slot.record.height > 0;
        width = sized ? long(slot.record.width) : slot.box.right - slot.box.left;
        height = sized ? long(slot.record.height) : slot.box.bottom - slot.box.top;
    }
    CZVImage placeholder;
    return MakePlaceholder(fill, width, height, placeholder) && SetPictureImage(current, placeholder, true) &&
           FitPictureToSlot(current, true);
}

bool CPagesManage::ReadTemplate(const wchar_t* path)
{
    return m_template.Lock().ParseTemplate(path);
}

void CPagesManage::AddGridCell(int32_t cellWidth, int32_t cellHeight, int32_t margin, int32_t columns, int32_t index)
{
    m_template.Lock().AddGridSlot(cellWidth, cellHeight, margin, columns, index);
}

void CPagesManage::LayGrid(const std::vector<RECT>& cells)
{
    auto slots = m_template.Lock();
    slots.ClearSlots();
    for (const RECT& cell : cells)
        slots.AddRectSlot(cell);
}

// Jobs and the worker.

void CPagesManage::CancelRendering()
{
    m_stop = true;
    StopSlotThreads();
}

std::vector<RenderJob> CPagesManage::TakeDroppedJobs()
{
    std::vector<RenderJob> dropped;
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    dropped.swap(m_dropped);
    return dropped;
}

void CPagesManage::ResumeRendering()
{
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        if (m_dropped.empty())
            return;
    }
    StartSlotThreads();
}

void CPagesManage::FinishRendering()
{
    ResumeRendering();
    StopSlotThreads();
}

void CPagesManage::TakeBackDroppedLocked()
{
    // Whatever stopped the last pass, every picture it had not rendered is rendered in the next,
    // before the jobs queued since, in the order it had them; a picture queued again meanwhile
    // is rendered once.
    std::vector<RenderJob> jobs;
    for (const RenderJob& job : m_dropped) {
        const auto same = [&job](const RenderJob& other) { return other.pictureId == job.pictureId; };
        if (FindByIdLocked(job.pictureId) < 0 || std::any_of(m_jobs.begin(), m_jobs.end(), same) ||
            std::any_of(jobs.begin(), jobs.end(), same))
            continue;
        jobs.push_back(job);
    }
    m_dropped.clear();
    m_jobs.insert(m_jobs.begin(), jobs.begin(), jobs.end());
}

void CPagesManage::LeaveForNextPass(const std::vector<RenderJob>& jobs)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_dropped.insert(m_dropped.begin(), jobs.begin(), jobs.end());
}

void CPagesManage::QueueJobs(const std::vector<RenderJob>& jobs)
{
    if (jobs.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_jobs.insert(m_jobs.end(), jobs.begin(), jobs.end());
    }
    StartSlotThreads();
}

void CPagesManage::QueueAllPictures(const std::vector<uint32_t>& keptLayers)
{
    CancelRendering();
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        // Every picture is rendered anew: what a stopped pass left is in this one.
        m_jobs.clear();
        m_dropped.clear();
        int count = int(m_pictures.size());
        if (!m_template.m_noTemplate)
            count = std::min(count, int(m_template.Lock().GetSlotCount()));
        // Laid out anew, each free picture gets a layer of its own as its image comes in; one
        // whose layer is kept stays in it as it is.
        const auto kept = [&](uint32_t layer) {
            return layer != 0 && std::find(keptLayers.begin(), keptLayers.end(), layer) != keptLayers.end();
        };
        for (auto& picture : m_pictures)
            if (!kept(picture->layer))
                picture->layer = 0;
        for (int i = 0; i < count; ++i)
            if (!kept(m_pictures[size_t(i)]->layer))
                m_jobs.push_back(RenderJob{m_pictures[size_t(i)]->id, kRenderNew});
    }
    StartSlotThreads();
}

void CPagesManage::QueuePicture(int index)
{
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        if (index >= 0 && index < int(m_pictures.size()))
            m_jobs.push_back(RenderJob{m_pictures[size_t(index)]->id, kRenderUpdate});
    }
    StartSlotThreads();
}

void CPagesManage::QueueRange(int start, bool unlaid)
{
    CancelRendering();
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        int count = int(m_pictures.size());
        if (!m_template.m_noTemplate)
            count = std::min(count, int(m_template.Lock().GetSlotCount()));
        for (int i = std::max(start, 0); i < count; ++i) {
            // New free pictures have no layer yet: each is bound to its own as it goes in.
            if (unlaid)
                m_pictures[size_t(i)]->layer = 0;
            m_jobs.push_back(RenderJob{m_pictures[size_t(i)]->id, kRenderUpdate});
        }
    }
    StartSlotThreads();
}

void CPagesManage::QueueFrom(int start)
{
    QueueRange(start, false);
}

void CPagesManage::QueueUnlaid(int start)
{
    QueueRange(start, true);
}

void CPagesManage::SwapPictures(int a, int b)
{
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        SourceListLock list(m_owner);
        SwapContentsLocked(a, b);
        const int count = int(m_pictures.size());
        if (a >= 0 && b >= 0 && a < count && b < count) {
            // Each slot is rendered with the picture it holds now.
            m_jobs.push_back(RenderJob{m_pictures[size_t(b)]->id, kRenderUpdate});
            m_jobs.push_back(RenderJob{m_pictures[size_t(a)]->id, kRenderUpdate});
        }
    }
    StartSlotThreads();
}

size_t CPagesManage::WorkersFor(size_t jobs, unsigned cores, bool cells)
{
    if (!cells)
        return 1;
    const size_t spare = cores > 1 ? cores - 1 : 1;
    return std::clamp<size_t>(std::min<size_t>(spare, kMaxWorkers), 1, std::max<size_t>(jobs, 1));
}

void CPagesManage::StartSlotThreads()
{
    size_t workers = 1;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        TakeBackDroppedLocked();
        // A running worker re-reads the job list after every job, under this mutex, and the last
        // one leaves only once no job is left: the jobs just queued are theirs.
        if (m_running)
            return;
        SYSTEM_INFO system = {};
        ::GetSystemInfo(&system);
        workers = WorkersFor(m_jobs.size(), unsigned(system.dwNumberOfProcessors), m_template.m_combineLayout != 0);
        m_running = true;
        m_workers = workers;
    }
    // The workers of the last pass have left their loop; the last may still be telling the owner.
    StopSlotThreads();
    m_stop = false;
    size_t started = 0;
    try {
        for (; started < workers; ++started)
            m_threads.emplace_back([this] { SlotThreadProc(); });
    } catch (...) {
        // The workers that did start run the pass; where they all left meanwhile (or none
        // started), it ends here.
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_workers -= workers - started;
        if (m_workers == 0) {
            m_dropped.assign(m_jobs.begin(), m_jobs.end());
            m_jobs.clear();
            m_inHand.clear();
            m_running = false;
        }
        if (started == 0)
            throw;
    }
}

void CPagesManage::StopSlotThreads()
{
    for (std::thread& thread : m_threads)
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
            thread.join();
    m_threads.clear();
}

bool CPagesManage::TakeJobLocked(RenderJob& job)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
        if (std::find(m_inHand.begin(), m_inHand.end(), it->pictureId) == m_inHand.end()) {
            job = *it;
            m_jobs.erase(it);
            m_inHand.push_back(job.pictureId);
            return true;
        }
    return false;
}

void CPagesManage::SlotThreadProc()
{
    for (;;) {
        RenderJob job;
        {
            std::lock_guard<std::mutex> lock(m_pictureMutex);
            // The check and the end of the pass are one step under the mutex, so a job queued
            // meanwhile either is taken by a worker still in its loop or finds the pass over and
            // starts the next one. A job whose picture another worker is on waits for that
            // worker, which takes it next; the last worker to leave ends the pass.
            if (m_stop || !TakeJobLocked(job)) {
                if (--m_workers > 0)
                    return;
                m_dropped.assign(m_jobs.begin(), m_jobs.end());
                m_jobs.clear();
                m_inHand.clear();
                m_running = false;
                break;
            }
        }
        if (beforeRender)
            beforeRender(job.pictureId);
        RenderJobNow(job);
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        m_inHand.erase(std::find(m_inHand.begin(), m_inHand.end(), job.pictureId));
    }
    NotifyDone();
}

void CPagesManage::NotifyDone()
{
    PagesOwner* owner = m_owner;
    if (!owner)
        return;
    // The current picture is the window's to change: the view chooses the first cell as it lays
    // the pass in.
    if (owner->IsCombiner())
        owner->TakeResetRequest();
    owner->RenderDone();
}

void CPagesManage::Append(RenderResult result)
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    m_results.push_back(std::move(result));
}

std::vector<RenderResult> CPagesManage::TakeResults()
{
    std::vector<RenderResult> taken;
    std::lock_guard<std::mutex> lock(m_resultMutex);
    taken.swap(m_results);
    return taken;
}

void CPagesManage::ClearResults()
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    m_results.clear();
}
