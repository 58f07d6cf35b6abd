#pragma once
// CPageView: the page maker's canvas. A layout's picture becomes the background layer, each of
// its slots one slot-picture layer (in slot order, right above the background), the
// "Transparent" layouts' copy of the background lies over the slots, and texts and material
// pictures stay on top. Free layouts hold free pictures placed at random instead of slots; each
// free picture knows the layer showing it by its serial. The view lays in the images that the
// page model's worker finishes, lets the user swap slot pictures by dragging one onto another,
// and edits the upper layers (order, lock, shadow, options, texts, clipboard, delete).
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "LayeredViewWnd.h"
#include "PageLayout.h"
#include "PageViewIds.h"
#include "ToolHost.h"

class CPagesManage;
struct RenderResult;

// The page's render-done message (posted by the pages frame when the worker ends a pass).
const UINT WM_PAGE_RENDER_DONE = 0x8007;
// The source-picture list's tool buttons the view drives.
const UINT ID_SOURCE_REPLACE = 7007;
const UINT ID_SOURCE_FREE_FIRST = 7009;   // 7009 to 7011: the free pictures' buttons
const UINT ID_SOURCE_FREE_LAST = 7011;
const UINT ID_SOURCE_RANDOM = 7012;
// The status bar's canvas texts.
const UINT ID_STATUS_CANVAS_LABEL = 32961;
const UINT ID_STATUS_CANVAS_SIZE = 32962;
// The page layer menu (PageView.rc).
const UINT IDR_PAGE_LAYER_MENU = IDR_PAGE_LAYER_MENU_RES;

// What the view asks of the pages frame around it. The names it shares with the page panels'
// seam (IPageModeHost) mean the same, so that one override of the frame serves both.
class IPageViewHost {
public:
    virtual ~IPageViewHost() = default;
    virtual CPagesManage& GetPages() = 0;
    // Something that Save writes changed on the page: it is marked, so that Save is offered and
    // closing asks. A dialog cancelled changes nothing and marks nothing.
    virtual void SetModified() = 0;
    // The source list's tool buttons.
    virtual void ShowSourceButton(UINT id, bool show) = 0;
    virtual void EnableSourceButton(UINT id, bool enable) = 0;
    // The source list repaints from the model; one picture's cached thumbnail is dropped.
    virtual void RefreshSourceList() = 0;
    virtual void DropSourceThumbnail(int index) = 0;
    // The crop control shows no picture and no frame; or shows the current picture.
    virtual void ResetCropControl() = 0;
    virtual void RefreshImageBar() = 0;
    // The frame's own handling of the current picture (its question already asked).
    virtual void DeleteCurrentPicture() = 0;
    virtual void ReplaceCurrentPicture() = 0;
    virtual void SetStatusText(UINT element, const wchar_t* text) = 0;
    // A short note to the user ("Cannot open the layout.").
    virtual void ShowNote(const wchar_t* text) = 0;
    // The files of one drop that could not be read, named together; by default in a note.
    virtual void TellNotLoaded(const std::vector<std::wstring>& paths);
    // The page is shown at another zoom (a layout loaded, the window resized, a zoom command).
    virtual void PageZoomChanged() {}
};

class CPageView;

// While it lives, the slots' placeholders are out of the page: what the page gives away (a
// file, its preview, the clipboard, the printer, the mail) shows the page under an empty slot.
class PlaceholdersOut {
public:
    explicit PlaceholdersOut(CPageView& view);
    ~PlaceholdersOut();
    PlaceholdersOut(const PlaceholdersOut&) = delete;
    PlaceholdersOut& operator=(const PlaceholdersOut&) = delete;

private:
    CPageView& m_view;
    int m_current, m_currentType;
    std::vector<std::pair<int, CLayerInfo>> m_taken;
};

// Layout kinds.
enum PageKind : int32_t { PAGE_FREE_SCENE = 0, PAGE_SCENE = 1, PAGE_TEMPLATE = 2 };

class CPageView : public CLayeredViewWnd, public IPageToolHost {
public:
    static constexpr UINT_PTR kResultTimer = 2;
    static constexpr UINT kResultPeriod = 200;
    static constexpr int kFitMargin = 12;   // pixels around a fitted page

    CPageView();
    ~CPageView() override;

    void SetHost(IPageViewHost* host) { m_host = host; }
    // The random settings come from and go back to this profile (the application's when none).
    void SetPlacementProfile(PlacementProfile* profile);
    void SetRandomSource(RandomSource random) { m_random = std::move(random); }

    // Building the page. The layout's kind is the kind of the layout being applied.
    bool LoadTemplate(const wchar_t* picturePath, int32_t pageKind);
    bool ReloadTemplate() { return LoadTemplate(m_templateName.c_str(), m_pageKind); }
    // The layout given shown with every picture queued anew for it, but for the locked pictures
    // of a page without slots going to a layout without slots: each stays in its layer as it is,
    // where it is on the page, and the pictures keep their order. Every route that opens a
    // layout and lays the page out (a layout chosen, "Permutation", a reload) goes through here.
    // False when the layout does not open: the page stays as it was.
    bool LayOut(const wchar_t* picturePath, int32_t pageKind);
    // The layout shown laid out again so ("Permutation").
    bool LayOutAgain();
    int32_t GetPageKind() const { return m_pageKind; }
    const std::wstring& GetTemplateName() const { return m_templateName; }
    bool HasNoTemplate() const { return m_noTemplate != 0; }
    bool SetBackgroundImage(const CZVImage& image);
    void CreateBackgroundImage(uint32_t colour, int width, int height);
    void ApplyBackgroundImage();
    // The selected layer's serial (0: none), and that layer selected again after the page's
    // background changed under it.
    uint32_t SelectedLayerSerial();
    void SelectLayerAgain(uint32_t serial);
    // The picture becomes the page's background (zoomed to the page) and stays it through
    // reloads: of template pages, and of a scene until another layout is loaded.
    bool UseBackgroundPicture(const CZVImage& picture);
    // Takes the model's finished images into the page; the number taken.
    int LayInResults();
    bool SetSelectedLayerImage(const CZVImage& image);
    bool ReplaceSlotLayerImage(const CZVImage& image, int slot);
    // The free picture's image, into its own layer (a new one on the pictures' top without one).
    bool ReplaceFreeLayerImage(const CZVImage& image, int picture);
    void RemoveSlotLayers();
    int GetSlotCount();
    bool IsSlotLayerSelected();
    // The picture a dropped or pasted picture fills: the selected empty slot's, else the first
    // placeholder's; -1 when every picture is the user's.
    int EmptySlotTarget();
    // The cell of the free grid for the picture laid out as the number-th: its own, unless a
    // picture on the page has its middle there or a locked one covers it; then the next cell on
    // that holds none (all held: the next one no locked picture covers, else its own).
    int FreeCellFor(int number, const PageOnScreen& page, const std::vector<RECT>& locked) const;
    // A picture layer's drawn box on the page (page pixels), turned as it is shown.
    RECT DrawnBoxOnPage(const CLayerInfo& layer) const;
    // The drawn boxes of the locked pictures: nothing new is laid over them.
    std::vector<RECT> LockedPictureBoxes() const;
    // The model's pictures from `first` on are new to a page without slots: the grid grows to
    // hold them all, so that each lands in a cell of its own, and they are queued for layers on
    // the pictures' top. Every route that adds free pictures ends here.
    void QueueNewFreePictures(int first);
    // The free pictures' grid, of about the page's proportions, sized for `count` pictures:
    // always, or only when they outnumber its cells.
    void SizeFreeGrid(int count, bool always);
    // The page model's index of the picture whose layer is selected; -1 when none is.
    int SelectedPictureIndex();
    // The page's selection is the model's current picture, kept here alone: the picture the
    // selected layer (a slot's or a free one's) shows, or one chosen (in the list) without a
    // layer: a free one before its layer went in, which is selected on the page once it does, or
    // one beyond the slots. 0 for none.
    uint32_t SelectedPictureId();
    // The picture's layer selected; one without a layer yet is chosen until its layer goes in.
    void SelectPicture(uint32_t id);
    // The picture a layer shows (-1 for none: a text, a material, the background), and the layer
    // index showing picture i (-1 while it has none). Every view of the page and every command
    // goes from one to the other through these: a free picture by its layer's serial, which
    // stays with the layer however the layers move; a slot's picture by its slot.
    int PictureOfLayer(const CLayerInfo& layer);
    int LayerOfPicture(int index);
    void UpdateCanvasSizeTexts();

    // Editing.
    bool AddImageLayer(const wchar_t* path);
    bool AddTextLayer(const CWordArtInfo& style);
    bool CopyLayerToClipboard();
    // The selected layer goes, with the free picture it shows; a locked one, a slot or the
    // overlay stays (false).
    bool DeleteLayerKeepSlots();
    // The selected layer is locked: the user is told it stays, and true.
    bool RefuseLocked();
    // Picture `index`'s layer locked: the note says so, and true.
    bool RefuseLockedPicture(int index);
    // Picture `a` or `b` shown by a locked layer: the note says the pair is not exchanged, and true.
    bool RefuseLockedExchange(int a, int b);
    // The selection changed: the Image bar shows the picture it now names.
    void FollowSelection();
    bool MoveCurrentLayer(bool up);
    void DuplicateCurrentLayer();
    void ToggleCurrentLocked();
    void OnAddShadow();
    void OnAddOutline();
    void OnLayerOptions();
    void OnEditText();
    bool IsSlotDragging() const { return m_dragging != 0; }

    // What the pages frame forwards from the page panels.
    void SetSelectedLayer(int layer);
    void SetCurrentLayerKind(int kind) { doc.layers.currentType = kind; }
    void RequestRefresh() { RequestRedraw(); }
    void SetLoadingState(int state) { displayMode = state; }
    int32_t GetViewPageKind() const { return m_pageKind; }
    void SetTemplateName(const wchar_t* path) { m_templateName = path ? path : L""; }
    void SetPaintingFlag();
    int GetLayerCount() const { return int(doc.layers.layers.size()); }
    // A text or a material of the user's lies on the page.
    bool HasUpperLayers() const;
    SIZE GetCanvasSize() const { return SIZE{doc.docWidth, doc.docHeight}; }
    // The layers of the slots that hold no picture of the user's (their "+" placeholders) are
    // taken out, with their places, and put back; see PlaceholdersOut.
    std::vector<std::pair<int, CLayerInfo>> TakePlaceholderLayers();
    void PutBackLayers(std::vector<std::pair<int, CLayerInfo>>& taken);
    // While layers are out, the worker's images wait: laid in then, they would land at places
    // shifted by the layers missing.
    void HoldResults(bool hold) { m_resultsHeld += hold ? 1 : -1; }
    // Where the page lies on the screen: a layer's place is a screen place in this frame (the
    // canvas's corner, the zoom its layers are laid out at).
    struct ShownFrame {
        RECT canvas = {0, 0, 0, 0};
        float zoom = 0.0f;
    };
    ShownFrame GetShownFrame() const { return ShownFrame{doc.canvasRect, doc.zoom}; }
    // A layer taken off the page in the frame `from` comes back to the same place on the page in
    // the frame shown now (another zoom, the page placed elsewhere): its screen place follows,
    // and its reduced copy, made for the other zoom, goes.
    void IntoShownFrame(CLayerInfo& layer, const ShownFrame& from);
    // Copies of every layer above the background; putting them back replaces all of those, each
    // where it lay on the page when copied, whatever zoom the page took meanwhile.
    void CopyUpperLayers(std::vector<CLayerInfo>& layers);
    void RestoreUpperLayers(const std::vector<CLayerInfo>& layers);
    // The user's settings, as the options dialog shows and stores them.
    RandomPlacement GetRandomPlacement() const { return m_placement; }
    void SetRandomPlacement(const RandomPlacement& settings)
    {
        m_placement = ClampPlacement(settings);
        m_gridColumns = m_gridRows = 0;
    }
    // The settings free pictures are laid out with: the user's, with the grid sized for the
    // pictures on the page when the user's has too few cells.
    RandomPlacement GetFreeGrid() const;
    // Takes the settings and lays the page out again with them ("Permutation"): the worker is
    // stopped, the layout reloaded and every picture queued; false on an empty page.
    bool ApplyRandomPlacement(const RandomPlacement& settings);

    // IPageToolHost
    bool UpdateOrAddTextLayer(const CWordArtInfo& style) override;
    bool UpdateSelectedTextLayer(const CWordArtInfo& style) override;
    bool GetCurrentPictureUnframed(CZVImage& picture) override;
    uint32_t SelectedTextLayer(CWordArtInfo& style) override;
    void RestoreTextLayers(uint32_t edited, const CWordArtInfo& style, uint32_t added) override;

    // The page fits inside a margin: fitted edge to edge, an axis would show a scroll bar with
    // nothing to scroll. A page shown fitted stays fitted as the window changes size.
    float FitZoom() override;
    void OnZoomChanged() override;

    // Canvas hooks.
    void OnDeleteLayerRequest() override;
    void OnLayerDragged() override;
    void OnLayerMenuRequest() override;
    void OnDropFile(const wchar_t* path) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Defaults of new free pictures.
    RGBQUAD m_outlineColour = {255, 255, 255, 255};
    int32_t m_outlineValue = 10;       // percent of the picture's smaller side
    int32_t m_outlineRadius = 0;
    int32_t m_outlineStyle = 1;
    int32_t m_shadowOn = 1;
    RGBQUAD m_shadowColour = {0, 0, 0, 191};
    int32_t m_shadowOffsetX = 15, m_shadowOffsetY = 15;
    int32_t m_shadowDistance = 30;
    RandomPlacement m_placement;       // with the placement mode, size unit and random outlines
    int m_gridColumns = 0, m_gridRows = 0;   // the grid sized for the pictures; 0: the user's
    int m_resultsHeld = 0;             // the worker's images wait while above 0

protected:
    bool LeftPressHeld() const override { return m_dragging != 0 || CLayeredViewWnd::LeftPressHeld(); }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnKillFocusMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnCaptureChangedMessage(WPARAM, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg LRESULT OnRenderDone(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
    // Each paint shows the current layer's place and size, whatever chose or changed it.
    void OnAfterPaint() override;

private:
    // Picture `index` shown by a locked layer.
    bool PictureLayerLocked(int index);
    // A hidden layer holding the place of a picture being laid out again (see m_standIns).
    bool IsStandIn(const CLayerInfo& layer) const;
    CPagesManage* Model();
    // The current layer's place and size in the status bar, when it differs from what shows.
    void ShowLayerRect();
    // Layers.
    CLayerInfo MakeSlotLayer(const CZVImage& image, const RECT& box);
    CLayerInfo HiddenSlotLayer(const RECT& box);
    // A layer laid out at its place on the page in page pixels, which the zooms keep.
    void PlaceOnPage(CLayerInfo& layer, double x, double y);
    // The canvas rectangle a place on the page is measured from (the page layer's corner).
    RECT PageCanvas() const;
    // A layer kept through a layout of another shape lies on the page whole: moved onto it, and
    // made smaller when it is larger than the page.
    void KeepOnPage(CLayerInfo& layer);
    void PlaceAtBox(CLayerInfo& layer, const RECT& box);
    // A free picture placed at random, on the pictures' top; or in place of the stand-in layer
    // `standIn` (above the background), which keeps its place in the order for it.
    bool AddFreePictureLayer(const CZVImage& image, int picture, int standIn = 0);
    void LayInOne(RenderResult& result);
    // The stand-ins whose pictures went meanwhile are taken off the page.
    void DropOrphanStandIns();
    int FirstUpperLayer();   // the first text or material layer, or the count
    void SaveTextLayers();
    void AddBackgroundOverlay();
    void RestoreSavedLayers();
    // The drag of a slot picture onto another slot.
    CLayerInfo* SlotLayerAt(CPoint point);
    void StartSlotDrag(CPoint point);
    void EndSlotDrag(bool drop);
    void PictureClicked();
    void ShowLayerMenu(POINT screen);
    void ShowLayerMenuFromKeyboard();
    void Changed();

    IPageViewHost* m_host = nullptr;
    CStringW m_shownRect;
    PlacementProfile* m_profile = nullptr;
    RandomSource m_random;
    int32_t m_pageKind = PAGE_FREE_SCENE;
    int32_t m_noTemplate = 0;
    uint32_t m_chosenPicture = 0;      // chosen without a layer yet (see SelectedPictureId)
    uint32_t m_newText = 0;            // the text just added, kept centred on its middle as it is typed
    uint32_t m_followedPicture = 0;    // the picture the Image bar was last told of
    std::wstring m_templateName;
    std::wstring m_shownLayout;        // the layout the page shows: loaded, or a free scene's picture
    CZVImage m_backgroundImage;
    uint32_t m_backgroundColour = 0;
    CLayeredManage m_savedLayers;
    ShownFrame m_savedFrame;           // the frame the saved layers were taken off in
    ShownFrame m_copiedFrame;          // the frame the layers copied (CopyUpperLayers) were in
    int32_t m_dragging = 0;
    int32_t m_ghostMarked = 0;
    int32_t m_ghostLayer = -1;
    int32_t m_dragStartId = -1;
    POINT m_lastPoint = {0, 0};
    POINT m_dragPoint = {0, 0};
    std::vector<std::wstring> m_droppedOthers;   // the files of one drop that could not be read
    // The hidden layers holding the places of pictures laid out again (LayOutAgain) until their
    // images come, by serial.
    std::vector<uint32_t> m_standIns;
};
