#pragma once
// IPageModeHost: what the page maker's frame and the combiner's frame do for the panels beside
// their page: the crop control (CZVShotsCtrl), the layout lists (CKQSceneListView), the
// source-picture list (CKQSrcListView) and the page branches of the frame and material lists.
// The frame that is the application's main window implements it beside its CBCGPFrameWnd base and
// registers its class with RegisterToolHostFrame (kind PageMaker or Combiner); the panels find it
// with FindPageModeHost and never include a frame's header.
//
// All calls come on the user-interface thread. The model operations have bodies that forward to
// the frame's page model; a frame only gives GetPages and overrides none of them. Everything else
// belongs to the frame and its view and has no body.
#include <cstdint>
#include <string>
#include <vector>
#include "LayerInfo.h"
#include "PageLayout.h"
#include "PagesManage.h"

class CWnd;
class CZVShotsCtrl;
class CKQSrcListView;

enum class PageMode { Pages, Combiner };

// What the random placement dialog is given and gives back. The sizes go in as pixels; on OK the
// dialog gives the size ratios (size / reference) and whether the user placed the pictures while
// it was open ("Permutation"), which already wrote the view's settings and laid the page out again.
struct PlacementDialogValues {
    int32_t reference = 0;     // the larger of the canvas width and height
    RandomPlacement settings;
    float minRatio = 0;
    float maxRatio = 0;
    bool applied = false;
};

class IPageModeHost {
public:
    virtual ~IPageModeHost() = default;

    virtual PageMode GetPageMode() const = 0;

    // ---- the page model ----
    virtual CPagesManage& GetPages() = 0;
    PageTemplate& GetTemplate() { return GetPages().m_template; }
    virtual int GetPictureCount() { return GetPages().GetPictureCount(); }
    // A copy of picture i's record (source image, path, id, frame); false out of range.
    virtual bool GetPicture(int index, PagePicture& picture) { return GetPages().GetPicture(index, picture); }
    // The page's layer showing picture i; -1 while it has none (a new free picture not laid in).
    virtual int LayerOfPicture(int index) { return index + 1; }
    virtual int GetCurrentIndex() { return GetPages().GetCurrentIndex(); }
    // An atomic write: the model's worker reads the index.
    virtual void SetCurrentIndex(int index) { GetPages().SetCurrentIndex(index); }
    // The current picture's crop frame (control coordinates); false without a current picture.
    virtual bool SetCurrentFrame(const CRotateTracker& frame) { return GetPages().SetCurrentFrame(frame); }
    // Picture i's crop frame; false out of range.
    virtual bool SetPictureFrame(int index, const CRotateTracker& frame) { return GetPages().SetPictureFrame(index, frame); }
    virtual void QueuePicture(int index) { GetPages().QueuePicture(index); }
    virtual void QueueAllPictures() { GetPages().QueueAllPictures(); }
    // Raises the stop flag and waits for the worker; the jobs left are dropped.
    virtual void StopRendering() { GetPages().CancelRendering(); }
    // Every picture and every slot gone (the free layout).
    virtual void ClearPages() { GetPages().Clear(); }
    // Every picture gone; the template's slots stay.
    virtual void RemoveAllPictures() { GetPages().RemoveAllPictures(); }
    virtual void ClearResults() { GetPages().ClearResults(); }
    virtual bool SyncWithTemplate() { return GetPages().SyncWithTemplate(); }

    // ---- the frame ----
    virtual void SetModified() = 0;
    // The frame's page kind: 0 free scene, 1 scene, 2 template.
    virtual int32_t GetFramePageKind() = 0;
    // Shows the current picture in the image bar's crop control, or clears it, and posts 0x700.
    virtual void RefreshImageBar() = 0;
    // Pictures a and b change places, each with its identity, as a drag between two slots or
    // cells on the page does: the page shows each in its new place (a picture after the combiner's
    // cells too) and the image bar the current picture.
    virtual void ExchangePictures(int a, int b) = 0;
    virtual void ReloadTemplate() = 0;
    virtual void DeleteCurrentPicture() = 0;
    // The current picture, `index`, that has no layer yet (a new free picture whose layer has not
    // gone in) deleted by its index; the combiner's cells always go by theirs.
    virtual void DeletePictureWithoutLayer(int index) { (void)index; DeleteCurrentPicture(); }
    // Picture `index` shown by a locked layer: the user is told, and true (nothing is asked).
    virtual bool RefuseLockedPicture(int index) { (void)index; return false; }
    // Picture `a` or `b` shown by a locked layer: the user is told the two stay where they are,
    // and true.
    virtual bool RefuseLockedExchange(int a, int b) { (void)a; (void)b; return false; }
    // The "Add Picture" dialog that replaces the current picture.
    virtual void ReplaceCurrentPicture() = 0;
    // The "Add Picture" dialog (several files at once).
    virtual void OnAddPicture() = 0;
    virtual void AddPictureFiles(const std::vector<std::wstring>& paths) = 0;
    // The image bar (the combiner posts it 0x700) and its crop control; null while they are gone.
    virtual CWnd* GetImageBar() = 0;
    virtual CZVShotsCtrl* GetShotsCtrl() = 0;
    virtual CKQSrcListView* GetSourceList() = 0;
    // The combiner's bar and frame brought into step: the grid laid out again.
    virtual void ApplyLayout() = 0;
    // Whether applying a material disables the source list's shadow and outline buttons.
    virtual bool MaterialGatesSourceButtons() = 0;
    // The source list's shadow and outline buttons disabled; its items read again from the
    // model, posted. Nothing while the list is gone.
    virtual void DisableSourceShadowAndOutline() = 0;
    virtual void PostSourceListUpdate() = 0;

    // ---- the page (or combine) view ----
    virtual bool HasViewWindow() = 0;
    virtual void FocusView() = 0;
    virtual void SetSelectedLayer(int layer) = 0;
    // 1 free picture, 4 slot picture (the page layer kinds).
    virtual void SetCurrentLayerKind(int kind) = 0;
    // The refresh-request flag, raised with an atomic exchange.
    virtual void RequestRefresh() = 0;
    // 2 while a layout downloads, 0 otherwise.
    virtual void SetLoadingState(int state) = 0;
    // The loading animation over the page with a percentage (-1 none) and a line of text.
    virtual void ShowLoadingAnimation(bool show, int percent, const wchar_t* text) = 0;
    virtual int32_t GetViewPageKind() = 0;
    // The layout's path as the view's template name, and the painting flag its paint handler tests.
    virtual void SetTemplateName(const wchar_t* path) = 0;
    virtual void SetPaintingFlag() = 0;
    // The layout opened on the page and every picture laid out anew for it, as the view lays a
    // page out (the locked pictures of a page without slots kept); false when it does not open,
    // and the page stays as it was.
    virtual bool LayOut(const wchar_t* path) = 0;
    // A short note over the page, gone by itself.
    virtual void ShowNote(const wchar_t* text) { (void)text; }
    virtual void SetBackgroundImage(const CZVImage& picture) = 0;
    virtual void RemoveSlotLayers() = 0;
    virtual void OnAddShadow() = 0;
    virtual void OnAddOutline() = 0;
    // A material picture as a new free layer; false when the file cannot be read.
    virtual bool AddImageLayer(const wchar_t* path) = 0;
    // The page's layers, background first.
    virtual int GetLayerCount() = 0;
    virtual SIZE GetCanvasSize() = 0;
    // Copies of every layer above the background; putting them back replaces all of those.
    virtual void CopyUpperLayers(std::vector<CLayerInfo>& layers) = 0;
    virtual void RestoreUpperLayers(const std::vector<CLayerInfo>& layers) = 0;
    virtual RandomPlacement GetRandomPlacement() = 0;
    virtual void SetRandomPlacement(const RandomPlacement& settings) = 0;
    // Runs the random placement dialog modally; IDOK or IDCANCEL.
    virtual INT_PTR RunPlacementDialog(PlacementDialogValues& values) = 0;
};

// The page maker or the combiner that the window given is (or lies in), else the application's
// main window when it is one; null for any other frame.
IPageModeHost* FindPageModeHost(CWnd* window = nullptr);

// The application's note at the mouse pointer (the page panels' messages).
void NotifyAtCursor(const wchar_t* text);
