// The page model's rendering: crop frames fitted to slots, the worker's job (cut, turn, scale,
// outline, clip), the results it posts and the synchronous cut of the current picture.
#include <algorithm>
#include <cstdlib>
#include "ImageLimits.h"
#include "PageGeometry.h"
#include "PagesManage.h"
#include "OpenTimes.h"
#include "SlotClip.h"

namespace {

void SetFrameRect(CRotateTracker& frame, const RECT& rect)
{
    const POINT corners[5] = {{rect.left, rect.top},
                              {rect.right, rect.top},
                              {rect.right, rect.bottom},
                              {rect.left, rect.bottom},
                              {(rect.left + rect.right) / 2, rect.top - frame.rotateGap}};
    frame.SetPoints(corners);
    frame.UpdateHandleRects();
}

// The picture pixels the frame cuts: those between its corners 0 and 2, or, for a frame still as
// it was fitted to its slot's box, exactly the fitted part.
RECT FramedPart(SIZE size, const CRotateTracker& frame, const RECT& cropArea, const RECT& box)
{
    if (box.right > box.left && box.bottom > box.top) {
        CRotateTracker fitted;
        SetFrameRect(fitted, FitFrameToBox(FittedPictureRect(size, cropArea), box, cropArea));
        if (std::equal(fitted.points, fitted.points + 4, frame.points,
                       [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }))
            return FittedCutInPicture(size, box, cropArea);
    }
    return MapFrameToPicture(frame.points[0], frame.points[2], size, cropArea);
}

// The part of the picture in `wanted`. Where it reaches beyond the picture, the cut keeps its
// proportions and the missing part takes the fill colour.
bool CutFrame(const CxImage& picture, RECT wanted, uint32_t fill, CZVImage& cut)
{
    const SIZE size = {long(picture.GetWidth()), long(picture.GetHeight())};
    wanted.right = std::max(wanted.right, wanted.left + 1);
    wanted.bottom = std::max(wanted.bottom, wanted.top + 1);
    const RECT whole = {0, 0, size.cx, size.cy};
    RECT inside;
    const bool overlaps = IntersectRect(&inside, &wanted, &whole) != FALSE;
    // Cut straight from the shared picture: a crop into another picture only reads this one.
    CxImage& shared = const_cast<CxImage&>(picture);
    if (overlaps && EqualRect(&inside, &wanted))
        return shared.Crop(wanted, &cut) && cut.IsValid();
    const long width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    if (!zvimage::SizeAllowed(uint64_t(width), uint64_t(height)) || !cut.Create(DWORD(width), DWORD(height), 24))
        return false;
    cut.SetRectColor(RECT{0, 0, width, height}, OpaqueQuad(fill));
    if (!overlaps)
        return true;
    CZVImage part;
    return shared.Crop(inside, &part) && cut.CombineImage(part, inside.left - wanted.left, inside.top - wanted.top);
}

// The picture as its frame cuts it for a box, as a cell shows it: where the frame reaches past
// the picture, the surround colour.
bool CutFramed(const CxImage& picture, const CRotateTracker& frame, const RECT& cropArea, const RECT& box,
               uint32_t surround, CZVImage& cut)
{
    const SIZE size = {long(picture.GetWidth()), long(picture.GetHeight())};
    return CutFrame(picture, FramedPart(size, frame, cropArea, box), surround, cut);
}

} // namespace

bool CPagesManage::FitLocked(int index, bool withSlot)
{
    if (index < 0 || index >= int(m_pictures.size()))
        return false;
    PagePicture& picture = *m_pictures[size_t(index)];
    if (!picture.image || !picture.image->IsValid())
        return false;
    const SIZE size = {long(picture.image->GetWidth()), long(picture.image->GetHeight())};
    picture.frame = WholePictureFrame(size, m_cropArea);
    picture.fittedBox = RECT{0, 0, 0, 0};
    if (!withSlot)
        return true;
    RECT box;
    {
        auto slots = m_template.Lock();
        if (size_t(index) >= slots.GetSlotCount())
            return false;
        box = slots[size_t(index)].box;
    }
    FitToBoxLocked(picture, box);
    return true;
}

CRotateTracker CPagesManage::FittedFrame(const PagePicture& picture, const RECT& cropArea) const
{
    const SIZE size = {long(picture.image->GetWidth()), long(picture.image->GetHeight())};
    CRotateTracker frame = WholePictureFrame(size, cropArea);
    const RECT& box = picture.fittedBox;
    if (box.right > box.left && box.bottom > box.top)
        SetFrameRect(frame, FitFrameToBox(FittedPictureRect(size, cropArea), box, cropArea));
    return frame;
}

void CPagesManage::FitToBoxLocked(PagePicture& picture, const RECT& box)
{
    const SIZE size = {long(picture.image->GetWidth()), long(picture.image->GetHeight())};
    SetFrameRect(picture.frame, FitFrameToBox(FittedPictureRect(size, m_cropArea), box, m_cropArea));
    picture.fittedBox = box;
}

PagePicture* CPagesManage::FittedToBoxLocked(int index, const RECT& box)
{
    if (index < 0 || index >= int(m_pictures.size()) || box.right <= box.left || box.bottom <= box.top)
        return nullptr;
    PagePicture& picture = *m_pictures[size_t(index)];
    if (!picture.image || !picture.image->IsValid())
        return nullptr;
    if (!FittedToSameSides(picture, box))
        FitToBoxLocked(picture, box);
    return &picture;
}

bool CPagesManage::FitPictureToBox(int index, const RECT& box)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return FittedToBoxLocked(index, box) != nullptr;
}

bool CPagesManage::FitPictureToSlot(int index, bool withSlot)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return FitLocked(index, withSlot);
}

void CPagesManage::FitAllPictures()
{
    const int slots = int(m_template.Lock().GetSlotCount());
    for (int i = 0; i < slots; ++i)
        FitPictureToSlot(i, true);
}

void CPagesManage::FitMovedPictures()
{
    std::vector<RECT> boxes;
    {
        auto slots = m_template.Lock();
        for (size_t i = 0; i < slots.GetSlotCount(); ++i)
            boxes.push_back(slots[i].box);
    }
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    for (size_t i = 0; i < boxes.size() && i < m_pictures.size(); ++i)
        if (!FittedToSameSides(*m_pictures[i], boxes[i]))
            FitLocked(int(i), true);
}

void CPagesManage::RenderJobNow(const RenderJob& job)
{
    const uint32_t id = job.pictureId;
    int index = -1;
    std::shared_ptr<const CKQImageFile> image;
    CRotateTracker frame;
    bool hasPicture = false;
    RECT cropArea;
    {
        // The picture is found where it stands now, whatever moved since the job was queued.
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        index = FindByIdLocked(id);
        if (index < 0)
            return;
        const PagePicture& picture = *m_pictures[size_t(index)];
        image = picture.image;
        frame = picture.frame;
        hasPicture = picture.hasPicture;
        cropArea = m_cropArea;
    }
    open_times::Scope timed("cell-render", index);
    if (!image || !image->IsValid())
        return;
    // A slot's picture goes to its slot; a free picture to the layer it is bound to, or, without
    // one yet, to a new layer on the pictures' top (the view finds which by the picture).
    const int updateSlot = index;
    if (!hasPicture && m_template.m_combineLayout) {
        // A cell's placeholder already has the cell's size; it is shown as it is.
        CZVImage whole;
        whole.Copy(*image);
        if (job.kind == kRenderNew) {
            PostPlaceholderResult(whole, index, id);
        } else {
            PostResult(whole, updateSlot, true, id);
        }
        return;
    }
    uint32_t fill = 0xFFFFFFFF;
    double angle = 0;
    RECT box = {0, 0, 0, 0};
    {
        auto slots = m_template.Lock();
        fill = slots.SurroundColour(size_t(index));
        if (size_t(index) < slots.GetSlotCount()) {
            angle = slots[size_t(index)].record.angle;
            box = slots[size_t(index)].box;
        }
    }
    CZVImage cut;
    if (!CutFramed(*image, frame, cropArea, box, fill, cut))
        return;
    if (m_template.m_pageKind == 1 && float(angle) != 0 &&
        !cut.Rotate2(float(angle), nullptr, CxImage::IM_BILINEAR, CxImage::OM_TRANSPARENT, nullptr, true, false))
        return;
    if (job.kind == kRenderNew) {
        PostResult(cut, index, false, id);
    } else {
        PostResult(cut, updateSlot, true, id);
    }
}

bool CPagesManage::PostResult(CZVImage& image, int slot, bool update, uint32_t pictureId)
{
    if (!image.IsValid())
        return false;
    if (m_template.m_noTemplate) {
        Append(RenderResult{update ? kResultUpdateFree : kResultNewFree, slot, std::move(image), pictureId});
        return true;
    }
    RECT box;
    CZVGraphicsPath figure;
    PageSlot record;
    {
        auto slots = m_template.Lock();
        if (slot < 0 || size_t(slot) >= slots.GetSlotCount())
            return false;
        box = slots[size_t(slot)].box;
        figure = slots[size_t(slot)].path;
        record = slots[size_t(slot)].record;
    }
    const int64_t width = int64_t(box.right) - box.left, height = int64_t(box.bottom) - box.top;
    if (width > 0 && height > 0 && zvimage::SizeAllowed(uint64_t(width), uint64_t(height)) &&
        !image.Zoom(long(width), long(height)))
        return false;
    if (!m_template.m_combineLayout && figure.GetPointCount() > 0) {
        // The slot's mask replaces the picture's alpha, so transparent parts are laid on white.
        if (image.AlphaIsValid() && !image.ChangeBackground(0xFFFFFFFF))
            return false;
        if (!ClipToSlot(image, figure, record, POINT{0, 0}))
            return false;
    }
    Append(RenderResult{update ? kResultUpdateSlot : kResultNewSlot, slot, std::move(image), pictureId});
    return true;
}

bool CPagesManage::PostPlaceholderResult(const CZVImage& image, int slot, uint32_t pictureId)
{
    if (!image.IsValid())
        return false;
    if (m_template.m_noTemplate) {
        Append(RenderResult{kResultNewFree, slot, image, pictureId});
        return true;
    }
    if (slot < 0 || size_t(slot) >= m_template.Lock().GetSlotCount())
        return false;
    Append(RenderResult{kResultNewSlot, slot, image, pictureId});
    return true;
}

bool CPagesManage::RenderCurrentPicture(CZVImage& out)
{
    return RenderPicture(GetCurrentIndex(), out);
}

bool CPagesManage::RenderPictureForBox(int index, const RECT& box, CZVImage& out)
{
    std::shared_ptr<const CKQImageFile> image;
    CRotateTracker frame;
    RECT cropArea;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        const PagePicture* picture = FittedToBoxLocked(index, box);
        if (!picture)
            return false;
        image = picture->image;
        frame = picture->frame;
        cropArea = m_cropArea;
    }
    // Surrounded as a cell is: a picture after the cells lies over them.
    const uint32_t surround = m_template.Lock().SurroundColour(size_t(index));
    return CutFramed(*image, frame, cropArea, box, surround, out) && out.IsValid();
}

bool CPagesManage::PictureToCut(int index, std::shared_ptr<const CKQImageFile>& image, CRotateTracker& frame,
                                RECT& cropArea)
{
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        if (index < 0 || index >= int(m_pictures.size()))
            return false;
        image = m_pictures[size_t(index)]->image;
        frame = m_pictures[size_t(index)]->frame;
        cropArea = m_cropArea;
    }
    return image && image->IsValid();
}

bool CPagesManage::CutShownPart(int index, CZVImage& out, RECT& part)
{
    std::shared_ptr<const CKQImageFile> image;
    CRotateTracker frame;
    RECT cropArea;
    if (!PictureToCut(index, image, frame, cropArea))
        return false;
    RECT box = {0, 0, 0, 0};
    {
        auto slots = m_template.Lock();
        if (size_t(index) < slots.GetSlotCount())
            box = slots[size_t(index)].box;
    }
    // The part the worker cuts for the slot, less what lies past the picture: the slot's bands
    // are the slot's, never the picture's.
    const SIZE size = {long(image->GetWidth()), long(image->GetHeight())};
    RECT framed = FramedPart(size, frame, cropArea, box);
    const RECT whole = {0, 0, size.cx, size.cy};
    if (!IntersectRect(&part, &framed, &whole))
        part = whole;
    // Cut straight from the shared picture: a crop into another picture only reads this one.
    CZVImage cut;
    if (!const_cast<CKQImageFile&>(*image).Crop(part, &cut) || !cut.IsValid())
        return false;
    out = std::move(cut);
    return true;
}

bool CPagesManage::FitsShownPart(SIZE picture, const RECT& part)
{
    // Of the part's shape to a pixel of either side: a mode that worked at another scale gives
    // its sides rounded, never another shape.
    const int64_t width = int64_t(part.right) - part.left, height = int64_t(part.bottom) - part.top;
    if (width < 1 || height < 1 || picture.cx < 1 || picture.cy < 1)
        return false;
    const int64_t cross = int64_t(picture.cx) * height - int64_t(picture.cy) * width;
    return std::llabs(cross) <= width + height;
}

bool CPagesManage::PutShownPart(int index, const CZVImage& image, const RECT& part)
{
    if (!image.IsValid())
        return false;
    std::shared_ptr<const CKQImageFile> picture;
    {
        std::lock_guard<std::mutex> lock(m_pictureMutex);
        if (index < 0 || index >= int(m_pictures.size()))
            return false;
        picture = m_pictures[size_t(index)]->image;
    }
    const long width = part.right - part.left, height = part.bottom - part.top;
    const bool inside = picture && picture->IsValid() && width > 0 && height > 0 && part.left >= 0 && part.top >= 0 &&
                        part.right <= long(picture->GetWidth()) && part.bottom <= long(picture->GetHeight());
    if (!inside || !FitsShownPart(SIZE{long(image.GetWidth()), long(image.GetHeight())}, part))
        return false;
    // Of another size (a mode that worked on it smaller or larger), it is scaled to the part: the
    // picture keeps its resolution and the slot shows the change where it showed the part.
    CZVImage laid;
    if (!laid.Copy(image))
        return false;
    if ((long(laid.GetWidth()) != width || long(laid.GetHeight()) != height) && !laid.Zoom(width, height))
        return false;
    // Laid in exactly, its alpha included: the picture's other pixels and its crop frame stay.
    CZVImage whole;
    if (!whole.Copy(*picture) || !whole.CombineImageNoBlended(laid, part.left, part.top))
        return false;
    return SetPictureImage(index, whole, false);
}

bool CPagesManage::RenderPicture(int current, CZVImage& out)
{
    std::shared_ptr<const CKQImageFile> image;
    CRotateTracker frame;
    RECT cropArea;
    if (!PictureToCut(current, image, frame, cropArea))
        return false;
    RECT slotBox = {0, 0, 0, 0};
    uint32_t surround = 0xFFFFFFFF;
    {
        auto slots = m_template.Lock();
        surround = slots.SurroundColour(size_t(current));
        if (size_t(current) < slots.GetSlotCount())
            slotBox = slots[size_t(current)].box;
    }
    const int64_t width = int64_t(slotBox.right) - slotBox.left, height = int64_t(slotBox.bottom) - slotBox.top;
    const bool scaled = width > 0 && height > 0 && zvimage::SizeAllowed(uint64_t(width), uint64_t(height));
    // A frame that is not turned cuts what the slot shows, the surround where it reaches past the
    // picture included, so that the cut, scaled to the slot, is the slot's picture before its
    // shape clips it.
    const POINT* p = frame.points;
    if (p[0].y == p[1].y && p[0].x == p[3].x && p[1].x == p[2].x && p[2].y == p[3].y) {
        CZVImage cut;
        if (!CutFramed(*image, frame, cropArea, scaled ? slotBox : RECT{0, 0, 0, 0}, surround, cut) || !cut.IsValid())
            return false;
        if (scaled && !cut.Zoom(long(width), long(height)))
            return false;
        out = std::move(cut);
        return true;
    }
    CZVImage work;
    if (!work.Copy(*image, true, false, true))
        return false;
    const SIZE size = {long(work.GetWidth()), long(work.GetHeight())};
    // The selection counts rows from the bottom; the whole quadrilateral, so a turned frame cuts
    // a turned region.
    ZVPOINTF corners[5];
    for (int i = 0; i < 4; ++i) {
        const ZVPOINTF p = MapToPicture(frame.points[i], size, cropArea);
        corners[i] = ZVPOINTF{float(long(p.x)), float(size.cy - long(p.y) - 1)};
    }
    corners[4] = corners[0];
    work.SelectionClear();
    if (!work.SelectionAddPolygonFF(corners, 5, 255) || !work.SelectionIsValid())
        return false;
    RECT box;
    work.SelectionGetBox(box);
    const RECT topDown = {box.left, size.cy - box.top, box.right, size.cy - box.bottom};
    CZVImage cut;
    if (!work.Crop(topDown, &cut) || !cut.IsValid())
        return false;
    cut.SelectionDelete();
    if (scaled)
        cut.Zoom(long(width), long(height));
    out = std::move(cut);
    return true;
}
