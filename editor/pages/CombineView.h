#pragma once
// CCombineView: the combiner's canvas. Layer 0 is the canvas; layers 1 to N are the grid's cells
// in cell order, layer i+1 showing the model's picture i with the cell style; pictures beyond the
// cells (duplicates) come after them. A cell drag adds a see-through ghost that follows the
// mouse; dropping it on another cell exchanges the two pictures in the model, which renders
// both again. The model's worker hands its rendered cells over through its result list; the
// view lays them in by cell index on the user-interface thread (timer 2 and the render-done
// message), so that the order in which workers finish never changes which cell shows what.
#include <atomic>
#include <string>
#include <vector>
#include "CellStyle.h"
#include "CombineAnimation.h"
#include "CombineLayout.h"
#include "LayeredViewWnd.h"

class CPagesManage;

// What the view asks of the combine frame around it.
class ICombineViewHost {
public:
    virtual ~ICombineViewHost() = default;
    virtual CPagesManage& Model() = 0;
    virtual void SetModified() = 0;
    // Whether the combine frame is the active main window; the handlers do nothing otherwise.
    virtual bool IsActiveFrame() { return true; }
    // The source-picture pane: shown again after the model's list changed; one thumbnail made
    // again; a button of its tool bar enabled (7007 after a drop).
    virtual void RefreshSourceList() = 0;
    virtual void DropSourceThumbnail(int index) = 0;
    virtual void EnableSourceButton(UINT id) = 0;
    // The image bar shows the model's picture of that index.
    virtual void ShowInImageBar(int index) = 0;
    // The frame's commands on the current picture.
    virtual void ReplaceCurrentPicture() = 0;
    virtual void DeleteCurrentPicture() = 0;
    // The animation bar shows the clicked cell's frame delay (hundredths of a second).
    virtual void LoadCellDelay(DWORD delay) = 0;
    // A short note for the user (already translated).
    virtual void ShowNote(const wchar_t* text) = 0;
    // A pass's cells are all in and shown.
    virtual void PassShown() {}
};

class CCombineView : public CLayeredViewWnd, public CombineCanvasHost {
public:
    static constexpr UINT_PTR kResultTimer = 2;
    static constexpr UINT kResultPollStart = 30;   // ms, from creation
    static constexpr UINT kResultPollPass = 200;   // ms, during a pass
    static constexpr UINT WM_COMBINE_RENDER_DONE = 0x8007;
    static constexpr UINT ID_SOURCE_REPLACE_BUTTON = 7007;

    CCombineView();
    ~CCombineView() override;

    void SetHost(ICombineViewHost* host) { m_host = host; }
    ICombineViewHost* Host() const { return m_host; }

    // The canvas. NewCanvas starts a composition (every layer goes); ResizeCanvas keeps the
    // cells. A canvas that cannot be made keeps the composition on screen and says so.
    void NewCanvas(long width, long height) override;
    void ResizeCanvas(long width, long height) override;
    // The colour for the next canvas, and that canvas made now; UpdateBackgroundLayer puts it
    // under the cells.
    BOOL SetCanvasColor(RGBQUAD colour, long width, long height);
    void UpdateBackgroundLayer();
    RGBQUAD GetCanvasColor() const { return m_canvasColour; }
    // A picture file as the canvas instead of the colour (empty: none); FALSE when it does not open.
    BOOL SetBackgroundFile(const wchar_t* path);
    const CxImage* BackgroundPicture() const { return m_backgroundPicture.IsValid() ? &m_backgroundPicture : nullptr; }

    // The cell style for the next pictures laid in.
    void SetCellStyle(const CellStyle& style) override { m_style = style; }
    CellStyle GetCellStyle() const override { return m_style; }

    // Cell i shows the picture (its unstyled render): its layer made or its picture replaced
    // (the frame delay kept). With makeCurrent the cell becomes the current one, also in the
    // model. FALSE for a cell of no size or a picture that could not be styled.
    BOOL LayInCell(const CZVImage& picture, int cell, bool makeCurrent);
    // The same with the picture taken over (a render result).
    BOOL LayInCell(CZVImage&& picture, int cell, bool makeCurrent);
    BOOL ReplaceCellImage(const CZVImage& picture, int cell) { return LayInCell(picture, cell, true); }
    // The current cell's picture replaced in the model and rendered again (a picture handed
    // back by another mode). FALSE when no cell is current.
    BOOL SetSelectedLayerImage(const CZVImage& picture);
    // Every cell layer placed on its cell at the current zoom.
    void RepositionCellLayers() override;
    // Every cell and duplicate re-styled from its unstyled picture with the cell style; the
    // opacity of the style's own wins over the argument, which the style already holds.
    void SetLayersOpacity(BYTE alpha) override;

    // The layers flattened, as the canvas and the saved picture show them.
    const CZVImage& Composite();
    // While one lives, the cells that show a placeholder stay out of what leaves the view (a
    // saved picture or project, the clipboard, the print, the mail): the canvas shows there, as
    // in a GIF. The screen keeps them. Hidden, they keep their places; taken out (a project,
    // which would keep a hidden layer), they are out of the document until they go back.
    class PlaceholdersLeftOut {
    public:
        explicit PlaceholdersLeftOut(CCombineView& view, bool takenOut = false);
        ~PlaceholdersLeftOut();
        PlaceholdersLeftOut(const PlaceholdersLeftOut&) = delete;
        PlaceholdersLeftOut& operator=(const PlaceholdersLeftOut&) = delete;

    private:
        CCombineView& m_view;
        std::vector<int> m_hidden;   // layer ids
        std::vector<std::pair<int, CLayerInfo>> m_taken;   // by id, in order
        int32_t m_current = 0, m_currentType = 0;
    };
    // Picture i of the model changed (replaced, handed back, turned, swapped, cut again by its
    // crop frame): its cell is rendered again by the workers; a picture after the cells that a
    // duplicate's layer shows is laid into that layer at once. Every route that changes a
    // picture comes here.
    void PictureChanged(int index);
    // The same for the current picture; the image pane, the picture list and the frame's
    // modified flag follow.
    void CurrentPictureChanged(int index);
    // A picture handed back to its cell: the same, the selection left where it is.
    void HandedBackChanged(int index);
    // Pictures a and b change places, as a drag of cell a onto cell b does (from the source list
    // too): each is shown in its new place, a picture after the cells in its duplicate's layer.
    bool ExchangePictures(int a, int b) { return ExchangeCells(a, b); }
    // The composition without its placeholder cells.
    BOOL PrintedPicture(CZVImage& picture) override;

    int GetCellCount();
    RECT GetCellRect(int cell);
    // The cell layer (id) under a window point; -1 on the canvas, a margin or none.
    int HitTestCell(int x, int y);
    bool IsCellSelected();
    // Whether the current cell can go one cell on or back.
    bool CanBringForward();
    bool CanSendBackward();

    // The model's rendered cells taken out and laid in; TRUE when any was.
    BOOL TakeRenderResults();
    // Every cell laid in before the combination leaves the view (a file, the clipboard, the
    // print): the pictures a pass is still rendering, and those a stopped pass left, are
    // rendered to the end and laid in.
    void LayInAllCells();
    // The worker's end of a pass: TRUE when a full pass asked for the first cell to be chosen
    // (the flag is cleared; the render-done message then selects it).
    bool TakeLayoutStarted();
    // A picture the user chose while a full pass runs: its end leaves the choice, choosing no
    // first cell.
    void KeepChoice() { m_layoutState = kNoLayout; }

    // The combination's one choice, held by what the picture is: the picture whose cell (or
    // duplicate) the canvas has selected, the dragged cell's during a drag, or one chosen without
    // a layer shown (past the cells, or while its cell is on its way, a layout pass included);
    // 0 for none. The model's current picture is this choice (the frame answers the model's
    // PagesOwner questions with it), so the canvas, the list's highlight, the image pane and every
    // command read one value. Window's thread, no lock held.
    uint32_t SelectedPictureId();
    // The picture (0: none) becomes the choice: its layer is selected when it shows, else it is
    // held by identity and its cell is selected as it is laid in.
    void SelectPicture(uint32_t id);

    // Commands of the layer menu.
    void DuplicateCell();
    // The current cell's picture: see DeletePicture.
    void DeleteCell();
    // Picture i of the model, whatever is selected: a cell's leaves a placeholder in its place;
    // one after the cells goes, with its layer when it has one.
    void DeletePicture(int index);
    void BringCellForward();
    void SendCellBackward();
    void OnLayerOptions();
    // Files dropped at a window point: the first replaces the cell under it, the next fill the
    // placeholders in order and then are added to the pictures. Files that are not pictures
    // are named in one note.
    void DropFiles(const std::vector<std::wstring>& paths, POINT at);

    // The cells as an animation: the playback frames, or a GIF file. FALSE without a real cell.
    BOOL PrepareAnimation();
    BOOL ExportAnimatedGif(const wchar_t* path);

    // The cell drag: a running one, its ghost and the dragged cell.
    bool IsDraggingCell() const { return m_cellDrag != 0; }
    int GhostLayerId() const { return m_ghostId; }
    void CancelCellDrag();

    // CombineCanvasHost
    void StopAnimation() override { CLayeredViewWnd::StopAnimation(); }
    void SetLayoutStarted() override { m_layoutState = kLayoutStarted; }
    void StartResultTimer() override;
    void MarkModified() override;

    // Canvas hooks.
    void OnDeleteLayerRequest() override;
    void OnLayerMenuRequest() override;
    void OnDropFile(const wchar_t* path) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    bool LeftPressHeld() const override { return m_cellDrag != 0 || CLayeredViewWnd::LeftPressHeld(); }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnKillFocusMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnCaptureChangedMessage(WPARAM, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg LRESULT OnRenderDone(WPARAM, LPARAM);
    afx_msg void OnDuplicate();
    afx_msg void OnDelete();
    afx_msg void OnFront();
    afx_msg void OnBack();
    afx_msg void OnOptions();
    DECLARE_MESSAGE_MAP()

private:
    bool Active() const { return m_host && m_host->IsActiveFrame(); }
    bool HandleKey(UINT key);
    // The canvas fitted into the client: zoom, the canvas's place per axis and the scroll bars.
    void FitCanvas(long width, long height);
    bool MakeCanvas(long width, long height, CZVImage& canvas) const;
    // Window place of a cell's top left at the current zoom (scroll not applied).
    ZVPOINTF CellOrigin(const RECT& cell) const;
    // A cell layer: style, size, place and shadow; the pictures are taken over.
    void SetUpCellLayer(CLayerInfo& layer, int cell, const RECT& rect, CZVImage& unstyled, CZVImage& styled);
    // A cell's picture fitted to its rectangle (taken over when it fits) and styled; safe on any
    // thread while the style stays.
    bool PrepareCell(CZVImage& picture, const RECT& rect, CZVImage& unstyled, CZVImage& styled) const;
    // A picture after the cells that a duplicate's layer shows: the layer takes the model's
    // picture again, cut by its crop frame, at the layer's size, with the cell style. FALSE when
    // it has no such layer.
    BOOL RefreshPictureAfterCells(int index);
    // The prepared pictures laid into cell `cell` (its layer made or replaced) and composed.
    BOOL PlaceCell(int cell, const RECT& rect, CZVImage& unstyled, CZVImage& styled, bool makeCurrent);
    // A cell layer not rendered yet: nothing drawn, nothing hit.
    void AddPendingCell(int cell, const RECT& rect);
    // The composite made again from the layers, or dropped until it is asked for where the canvas
    // shows reduced; the caller holds the document's lock.
    void StartComposite();
    // The composite from the layers (made again unless the cells were composed into it as they
    // came and full is false), and the canvas repainted.
    void Recomposed(bool full = true);
    // A cell just laid in composed onto the composite in its place, the canvas put back under it
    // first when it showed a picture before.
    void ComposeCellInPlace(CLayerInfo& layer, const RECT& cell, bool replaced);
    void StartCellDrag(CPoint point);
    // Ends a drag: the ghost removed and the dragged cell current again; the dragged cell's
    // id, -1 without a drag.
    int EndCellDrag();
    // Two cells' pictures exchanged in the model and both rendered again; the picture moved to
    // `to` is then current. FALSE when nothing was exchanged.
    bool ExchangeCells(int from, int to);
    // The current layer id when it is a cell layer, else -1.
    int CurrentCellLayer();
    std::wstring NotPicturesNote(const std::vector<std::wstring>& names) const;
    // The cells as the animation takes them; the caller holds the document's lock.
    std::vector<AnimationCell> AnimationCells();
    // The choice made (SelectPicture), also in a model that keeps its current picture itself.
    void Choose(uint32_t id);

    ICombineViewHost* m_host = nullptr;
    int32_t m_cellDrag = 0;
    int32_t m_dragMoved = 0;
    int32_t m_ghostId = -1;
    int32_t m_draggedId = -1;
    // The picture chosen while no layer of it is shown; 0 while a layer is the choice.
    uint32_t m_chosenPicture = 0;
    POINT m_lastMouse = {0, 0};
    std::wstring m_backgroundFile;
    CZVImage m_backgroundPicture;   // as loaded, resampled for each canvas
    CZVImage m_canvas;   // made by SetCanvasColor, until UpdateBackgroundLayer lays it
    RGBQUAD m_canvasColour = {255, 255, 255, 255};
    CellStyle m_style;
    // A full pass: started, then at its end asking for the first cell. One state, so that a
    // choice the user makes at any moment (KeepChoice) is never undone by the pass's end.
    enum : int32_t { kNoLayout = 0, kLayoutStarted = 1, kSelectFirstCell = 2 };
    std::atomic<int32_t> m_layoutState{kNoLayout};
    bool m_canvasMissing = true;
    bool m_composedInPlace = false;   // the composite holds every layer as it is   // no canvas for the grid: results wait for the next one
};
