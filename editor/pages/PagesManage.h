#pragma once
// CPagesManage: the model behind a page: the pictures the user put on it, the template they are
// matched to and the render workers that turn each picture into the image of its slot (cut by
// the picture's crop frame, scaled to the slot, turned, outlined and clipped to the slot's
// figure). Finished images wait in a result list until the view takes them. The combiner's
// cells, whose results the view places by index, render on several workers; a page's on one,
// in order (its free layout stacks them as they come). A picture is on one worker at a time,
// its jobs in the order queued, so its last result is always its newest.
//
// Locks, always in this order: the picture mutex, the owner's source list, the template's lock.
// The result mutex is taken alone. Every public operation takes the locks it needs; nothing joins
// a worker under a lock. Pictures are held as shared, immutable images: a worker takes a
// reference under the picture mutex and works on it outside.
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "KQImageFile.h"
#include "PageTemplate.h"
#include "RotateTracker.h"

// What the model asks of the frame that holds it. Without an owner nothing is posted.
class PagesOwner {
public:
    virtual ~PagesOwner() = default;
    // The frame's source-picture list, locked around changes of the picture list.
    virtual void LockSourceList() = 0;
    virtual void UnlockSourceList() = 0;
    // The end of a render pass, on the worker: posts the view's render-done message and the
    // refresh of the list and the image bar, and raises the view's re-compose flag. Posts only.
    virtual void RenderDone() = 0;
    // The combiner's model: a GIF gives one picture per frame, and a pass's end honours the
    // combiner's reset request.
    virtual bool IsCombiner() const = 0;
    // Clears the combiner's reset request; when one was made, the view selects its first cell
    // (and the model's picture 0 with it) on the window's thread, and true.
    virtual bool TakeResetRequest() { return false; }
    // A page: the page view's selection is the current picture. The picture the selected layer
    // (a slot's or a free one's) shows, or the one chosen in the list without a layer (before it
    // went in, or beyond the slots), 0 for none; false when the model keeps the current picture
    // itself. Window's thread only, with no lock of the model held.
    virtual bool SelectedPicture(uint32_t& id) { (void)id; return false; }
    // The picture (0: none) becomes the selection; false when the model keeps it itself.
    virtual bool SelectPicture(uint32_t id) { (void)id; return false; }
};

struct PagePicture {
    // The picture's identity in its model, never 0: it goes with the picture through every
    // removal, move and permutation, and with its photo when a slot's photo changes slot.
    uint32_t id = 0;
    bool hasPicture = false;                    // false for a placeholder
    std::shared_ptr<const CKQImageFile> image;
    CRotateTracker frame;                       // crop frame, crop-area coordinates
    std::wstring path;                          // empty for pasted pictures and placeholders
    // The free page's layer showing it, by the layer's serial (which stays with the layer however
    // the layers are ordered, added or deleted); 0 until its layer goes in. A slot's picture is
    // shown by its slot's layer.
    uint32_t layer = 0;
    RECT fittedBox = {0, 0, 0, 0};              // the slot box its frame was last fitted to
    uint32_t frameDelay = 0;                    // hundredths of a second, as an animation frame
};

enum RenderJobKind : int32_t { kRenderNew = 0, kRenderUpdate = 1 };

// A render waiting for a worker names its picture by identity: a removal, move or swap of other
// pictures while it waits leaves it on its own picture, found where it stands when it runs.
struct RenderJob {
    uint32_t pictureId = 0;
    int32_t kind = kRenderNew;
};

// 0 new slot layer, 1 new free layer, 2 slot layer's new image, 3 free layer's new image.
enum RenderResultKind : int32_t { kResultNewSlot = 0, kResultNewFree = 1, kResultUpdateSlot = 2, kResultUpdateFree = 3 };

struct RenderResult {
    int32_t kind = kResultNewSlot;
    int32_t slot = -1;   // the slot's box index where the picture stood as it was rendered
    CZVImage image;
    // The picture rendered: a free picture's image goes to that picture's layer, and a slot's is
    // laid in only while the picture still stands in that slot (one moved since has its own
    // render queued where it went).
    uint32_t pictureId = 0;
};

class CPagesManage {
public:
    CPagesManage();
    ~CPagesManage();
    CPagesManage(const CPagesManage&) = delete;
    CPagesManage& operator=(const CPagesManage&) = delete;

    void SetOwner(PagesOwner* owner) { m_owner = owner; }
    // The crop control's client rectangle, set by the image bar on the UI thread. An empty one
    // (the bar hidden or collapsed) is ignored: frames keep being measured in the last one.
    void SetCropArea(const RECT& client);
    RECT GetCropArea();
    // The crop area changes size: every picture's crop frame follows it, in the same hold.
    void RescaleCropFrames(const RECT& client);

    // Pictures
    bool AddImageFile(const wchar_t* path);
    // The files added in their order, as AddImageFile does one by one, but decoded on several
    // threads at once; added[i] says whether file i came in. Returns how many did.
    int AddImageFiles(const std::vector<std::wstring>& paths, std::vector<bool>& added);
    bool AddImage(const CZVImage& image, bool placeholder, const wchar_t* path);
    // The same, the picture taken over (left empty) in place of copied.
    bool AddImage(CZVImage&& image, bool placeholder, const wchar_t* path);
    // A picture (not a placeholder, no file) put in at index, the later ones moving on by one.
    bool InsertImage(int index, const CZVImage& image);
    bool AddPlaceholder(uint32_t fillColour, long width, long height);
    // Placeholders fill the slots without a picture. A picture keeps its crop frame while it stays
    // in the slot it was fitted to; one new to its slot (or to the slot's box) is fitted to it.
    bool SyncWithTemplate();
    // The picture goes with the render queued for it and its image not laid in yet; the later
    // pictures' renders and images stay theirs.
    void RemovePicture(int index);
    // The picture shown by that layer, if one is; none goes for a text or a material.
    void RemovePictureOnLayer(uint32_t layer);
    void Clear();
    // Every picture gone, the slots kept.
    void RemoveAllPictures();
    bool SwapPictureContents(int a, int b);
    // Pictures a and b change places in the list, each whole (its layer, crop, pending renders);
    // the current picture stays current.
    void SwapListPlaces(int a, int b);

    int GetPictureCount();
    // The picture the free layer with that serial shows; -1 for none (0 names none).
    int FindPictureByLayer(uint32_t layer);
    // The index of the picture holding that very image; -1 when none does any more.
    int FindPictureByImage(const CKQImageFile* image);
    // The serial of the free layer showing picture i; 0 for none.
    uint32_t GetPictureLayer(int index);
    // The free picture's layer went in: the picture is shown by it (and no other picture is).
    void BindLayer(int index, uint32_t layer);
    // Every picture's layer, in the pictures' order.
    std::vector<uint32_t> GetPictureLayers();
    // What laying a page out anew changes of each picture, by identity: its layer, its crop frame
    // and the box that frame was fitted to. Given back, each picture still there has its own again.
    struct PictureLayout {
        uint32_t id = 0;
        uint32_t layer = 0;
        CRotateTracker frame;
        RECT fittedBox = {0, 0, 0, 0};
    };
    std::vector<PictureLayout> GetPictureLayouts();
    void SetPictureLayouts(const std::vector<PictureLayout>& layouts);
    bool HasPictureOnLayer(uint32_t layer);
    bool HasAnyPicture();
    // A copy of the picture's record; false for an index out of range.
    bool GetPicture(int index, PagePicture& picture);
    bool GetFirstPictureSize(long& width, long& height);
    // A picture's frame delay (hundredths of a second), kept with it through every layout;
    // 0 for none. Index -1 sets every picture's.
    uint32_t GetFrameDelay(int index);
    void SetFrameDelay(int index, uint32_t delay);
    bool GetWidestPictureSize(long& width, long& height);
    bool GetNarrowestPictureSize(long& width, long& height);

    // The identity of picture i, 0 for none; the index of the picture of that identity, -1 for none.
    uint32_t GetPictureId(int index);
    int FindPictureById(uint32_t id);
    // The current picture: the one the user works on, 0 / -1 for none. It is held by identity,
    // so no removal, insertion or move of other pictures makes another one current; on a page
    // without slots it is the page view's selection (PagesOwner::SelectedPicture), stored
    // nowhere else. The worker never moves it. Window's thread, no lock of the model held.
    uint32_t GetCurrentId();
    int GetCurrentIndex();
    void SetCurrentId(uint32_t id);
    void SetCurrentIndex(int index);
    std::shared_ptr<const CKQImageFile> GetCurrentImage();
    bool CurrentHasPicture();
    bool SetCurrentImage(const CZVImage& image, bool placeholder);
    // The same for the picture named: a route that chose its picture gives it here, so that no
    // change of the current picture meanwhile sends the image elsewhere.
    bool SetPictureImage(int index, const CZVImage& image, bool placeholder);
    bool SetCurrentFrame(const CRotateTracker& frame);
    bool SetPictureFrame(int index, const CRotateTracker& frame);
    bool ReplaceCurrentFromFile(const wchar_t* path);
    bool ResetCurrentToPlaceholder();
    // The current picture cut by its crop frame and scaled to its slot's box, as the slot shows
    // it before its shape clips it (a frame reaching past the picture takes the surround there);
    // a turned frame cuts a turned region. Synchronous.
    bool RenderCurrentPicture(CZVImage& out);
    // The same for picture i (past the slots: not scaled).
    bool RenderPicture(int index, CZVImage& out);
    // What the slot (or cell) of picture i shows of it, as the picture's own pixels: the part its
    // crop frame cuts, at the picture's resolution, without the surround where the frame reaches
    // past the picture. `part` is where that lies in the picture. Another mode gets this.
    bool CutShownPart(int index, CZVImage& out, RECT& part);
    // That part, changed by another mode, goes back where it was cut: the rest of the picture and
    // its crop frame stay, so that its slot shows the change where it showed the part. Of another
    // size but the part's shape it is scaled to the part, the picture keeping its resolution. False,
    // the picture left as it was, for another shape (FitsShownPart), an index out of range or an
    // invalid image.
    bool PutShownPart(int index, const CZVImage& image, const RECT& part);
    // Whether a picture of that size has the part's shape, its sides rounded at another scale.
    static bool FitsShownPart(SIZE picture, const RECT& part);
    // A picture past the slots (a duplicated cell) cut for its layer's box and surrounded as a
    // cell's is for its slot (FitPictureToBox first).
    bool RenderPictureForBox(int index, const RECT& box, CZVImage& out);

    // The clipboard, opened for the window. A copy fails when the clipboard refuses a format.
    bool CopyCurrentToClipboard(HWND window);
    bool PasteIntoCurrent(HWND window);
    bool PasteAsPictures(HWND window);

    // Template and fitting
    bool ReadTemplate(const wchar_t* path);
    // Cell index of a grid (the combiner's layout), appended to the template's slots.
    void AddGridCell(int32_t cellWidth, int32_t cellHeight, int32_t margin, int32_t columns, int32_t index);
    // The slots replaced by the grid's cells in one hold of the template's lock: a worker
    // rendering meanwhile finds the old grid or the new one, never a part of it (its result for a
    // slot it does not find would be dropped).
    void LayGrid(const std::vector<RECT>& cells);
    bool FitPictureToSlot(int index, bool withSlot);
    // A picture past the slots has its frame fitted to its layer's box as a cell's is to its
    // slot, unless it was last fitted to a box of that size (a frame moved since stays).
    bool FitPictureToBox(int index, const RECT& box);
    void FitAllPictures();
    // Only the pictures whose slot is not the box they were fitted to: a crop the user set in a
    // slot that stays as it was is kept.
    void FitMovedPictures();

    // Jobs and the worker
    // Every picture laid in anew, each into a layer of its own, but the pictures shown by the
    // layers kept: they keep their layers as they are and are not rendered.
    void QueueAllPictures(const std::vector<uint32_t>& keptLayers = {});
    void QueuePicture(int index);
    void QueueFrom(int start);
    // The free pictures from start on get new layers: their layers, if any, are let go.
    void QueueUnlaid(int start);
    void SwapPictures(int a, int b);
    void StartSlotThreads();
    // Waits for the workers to finish their pass and releases them.
    void StopSlotThreads();
    // Stops the workers after the jobs in hand and waits for them; the jobs left are dropped.
    void CancelRendering();
    // The jobs the last stopped pass left undone (emptied); queued again, they run as they were.
    // Left where they are, the next pass to start renders them first.
    std::vector<RenderJob> TakeDroppedJobs();
    // A pass stopped by another action goes on with what it had left.
    void ResumeRendering();
    // The page whole: what a stopped pass left is rendered, and the pass waited for.
    void FinishRendering();
    void QueueJobs(const std::vector<RenderJob>& jobs);
    // Jobs taken from a stopped pass given back: the next pass renders them first, before the
    // jobs queued with it.
    void LeaveForNextPass(const std::vector<RenderJob>& jobs);
    bool IsRendering() const { return m_running; }
    // Whether the pass in hand was told to stop after its job.
    bool StopRequested() const { return m_stop; }
    // Run on the worker before each job, with the job's picture's identity (tests hold a pass open here).
    std::function<void(uint32_t pictureId)> beforeRender;
    // Workers for a pass of `jobs` jobs on a machine of `cores` processors: one for a page; for
    // the combiner's cells one less than the processors, which leaves one to the window thread,
    // at most kMaxWorkers and at most a job each.
    static size_t WorkersFor(size_t jobs, unsigned cores, bool cells);
    static constexpr unsigned kMaxWorkers = 4;
    // The finished slot images, taken out of the result list.
    std::vector<RenderResult> TakeResults();
    void ClearResults();

    PageTemplate m_template;

private:
    // Picture index's shared picture, crop frame and the crop area, read together under the
    // pictures' lock: false without a valid picture there.
    bool PictureToCut(int index, std::shared_ptr<const CKQImageFile>& image, CRotateTracker& frame, RECT& cropArea);
    bool AddPicture(std::shared_ptr<const CKQImageFile> image, bool placeholder, const wchar_t* path);
    bool MakePlaceholder(uint32_t fillColour, long width, long height, CZVImage& placeholder) const;
    CRotateTracker WholePictureFrame(SIZE picture, const RECT& cropArea) const;
    bool FitLocked(int index, bool withSlot);
    void FitToBoxLocked(PagePicture& picture, const RECT& box);
    // The frame the picture gets in that crop area: the whole picture, or, once fitted to a cell
    // or slot, fitted to that box.
    CRotateTracker FittedFrame(const PagePicture& picture, const RECT& cropArea) const;
    PagePicture* FittedToBoxLocked(int index, const RECT& box);
    // A frame fitted to a box depends on the box's sides only: a box moved keeps the user's crop.
    static bool FittedToSameSides(const PagePicture& picture, const RECT& box)
    {
        const RECT& fitted = picture.fittedBox;
        return fitted.right - fitted.left == box.right - box.left && fitted.bottom - fitted.top == box.bottom - box.top;
    }
    bool SwapContentsLocked(int a, int b);
    void RemoveLocked(int index);
    // Removes the picture `find` names (none when it answers -1).
    template <class Find>
    void RemoveFollowing(Find find);
    void TakeBackDroppedLocked();
    int FindByLayerLocked(uint32_t layer) const;
    int FindByIdLocked(uint32_t id) const;
    template <class Pick>
    bool PictureSize(long& width, long& height, Pick pick);
    void QueueRange(int start, bool unlaid);
    bool LoadForPage(const wchar_t* path, bool limitWidth, CZVImage& image) const;

    void SlotThreadProc();
    // The first job whose picture no worker is on, taken out of the list; false for none.
    bool TakeJobLocked(RenderJob& job);
    void RenderJobNow(const RenderJob& job);
    bool PostResult(CZVImage& image, int slot, bool update, uint32_t pictureId);
    bool PostPlaceholderResult(const CZVImage& image, int slot, uint32_t pictureId);
    void Append(RenderResult result);
    void NotifyDone();

    std::atomic<PagesOwner*> m_owner{nullptr};

    std::mutex m_pictureMutex;                   // guards the lists below and every PagePicture
    std::vector<std::unique_ptr<PagePicture>> m_pictures;
    std::vector<RenderJob> m_jobs;               // not taken by a worker yet
    std::vector<RenderJob> m_dropped;            // left by a stopped pass; under the picture mutex
    std::vector<uint32_t> m_inHand;              // the pictures the workers are on; under the picture mutex
    size_t m_workers = 0;                        // workers in their loop; under the picture mutex
    RECT m_cropArea = {0, 0, 256, 256};          // under the picture mutex

    // The current picture's identity where the model keeps it (no owner, or one that leaves it here).
    std::atomic<uint32_t> m_currentId{0};
    uint32_t m_nextId = 1;                       // under the picture mutex
    std::atomic<bool> m_running{false};          // a pass is on; set and cleared under the picture mutex
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;          // UI thread only

    std::mutex m_resultMutex;
    std::vector<RenderResult> m_results;

    CZVImage m_icons[4];                         // 128, 64, 32 and 16 pixels
};
