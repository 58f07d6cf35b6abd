#pragma once
// CPicEditView: the editor's picture view. A canvas window with the editing tools, the selection
// outline and its rectangle tracker, opening and cropping, and the host interface through which
// it asks the editor frame for settings and tells it about changes. The cosmetics, effect and
// split views derive from it and override parts of the host interface.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "EditTool.h"
#include "EditorHost.h"
#include "LayeredViewWnd.h"
#include "ZVRectTracker.h"

// The layer menu (Document.rc) and its commands.
const UINT IDR_LAYER_MENU = 438;
const UINT ID_LAYER_VISIBLE = 32994;
const UINT ID_LAYER_DUPLICATE = 32995;
const UINT ID_LAYER_DELETE = 32996;
const UINT ID_LAYER_FRONT = 32997;
const UINT ID_LAYER_BACK = 32998;
const UINT ID_LAYER_LOCKED = 33096;
const UINT ID_LAYER_RENAME = 33097;
const UINT ID_LAYER_OPTIONS = 33098;
const UINT ID_LAYER_EDIT_TEXT = 33204;
// The tool cursors (Document.rc).
const UINT IDC_TOOL_SELECT = 491;
const UINT IDC_TOOL_WAND = 492;
const UINT IDC_TOOL_CROP = 493;
const UINT IDC_TOOL_SHAPE = 494;
const UINT IDC_TOOL_SOURCE = 514;

// The layer menu's captions in the user's language.
void TranslateLayerMenu(HMENU menu);
// A layer menu item's state for the current layer of the list.
struct LayerMenuItemState {
    bool enabled;
    bool checked;
};
LayerMenuItemState GetLayerMenuItemState(UINT id, CLayeredManage& layers);
// Every item of the menu (and its sub-menus) in the state the list gives it.
void SetLayerMenuStates(HMENU menu, CLayeredManage& layers);
// The cursor resource of a tool; 0 for the brush tools and the tools without one.
UINT ToolCursorId(EditTool tool);

// The document written to path: a project for a ".kqd" name, a flat picture for the others. A
// failed write is told with the path.
BOOL WriteDocumentFile(CLayerDocument& doc, const wchar_t* path);

// Swaps x and then y so that left <= right and top <= bottom.
void NormalizeRect(RECT* rect);

// The status texts of the picture position and of a rectangle in picture pixels.
CStringW PositionText(int x, int y);
CStringW RectText(int left, int top, int width, int height);

// The one question before unsaved work goes, "Save changes before continuing ?" with Yes, No and
// Cancel: Yes runs save, whose result says whether to go on; No goes on. Any other end of the box
// (Cancel, Escape, a box the program's end broke off) stays, so work is only ever dropped by a No.
// True: go on.
bool AskToSaveChanges(const std::function<bool()>& save);
// Picture files that could not be read, told once in one box: "Fail to load !", then the files'
// names below it, one a line. Nothing for an empty list.
void TellPicturesNotLoaded(const std::vector<std::wstring>& paths);

class CBCGPPopupMenu;
struct ReadPicture;

class CPicEditView : public CLayeredViewWnd {
public:
    static constexpr UINT_PTR kAntsTimer = 1;
    static constexpr UINT kAntsPeriod = 333;

    CPicEditView();
    ~CPicEditView() override;

    // Canvas hooks.
    void OnScrolled() override;
    void OnDrawOverlay(CDC* memDC) override;
    void OnCanvasRectChanged(const RECT* newRect, const RECT* oldRect) override;
    void OnAfterPaint() override;
    // A committed step (or an undo or redo) since the last look: the host's layer panel and
    // status panes follow, whoever made the step. Looked at on every redraw tick.
    void TellHostOfNewStep();
    void OnDeleteLayerRequest() override;
    void OnLayerMenuRequest() override;
    void OnDropFile(const wchar_t* path) override;

    // The frame the view asks for settings and tells about changes: its own when its frame set
    // one, else the registered editor host; null without either.
    IEditorHost* Host() const { return host ? host : GetEditorHost(); }
    IEditorHost* host = nullptr;
    // Host interface: the host's answers, or the defaults without one.
    virtual int GetFixedCropWidth();
    virtual int GetFixedCropHeight();
    virtual void NotifyLayersChanged();
    virtual void OnMouseNotify(EditTool tool, UINT flags, int x, int y);
    virtual void OnHistoryApplied() {}
    // After an undo or redo: a current shape's settings to the host's shape options; when the
    // step made another layer current (currentBefore: the serial current before it), the
    // options follow that layer as a click on it makes them (ShowCurrentLayerOptions).
    void HandShapeToHost(uint32_t currentBefore);
    // The host's shape options for the current layer: its own for an unlocked shape, shown;
    // greyed for another layer unless the Shape tool draws the next shape.
    void ShowCurrentLayerOptions();
    // An undo or redo turned the layer at id once more (HistoryTurn), before OnHistoryApplied.
    virtual void OnHistoryTurn(int32_t turn, int32_t id) {}
    virtual void OnCurrentLayerNotify();
    virtual void OnShapeFinished();
    virtual void SetShapeSize(int width, int height);
    virtual ShapeSettings GetHostShapeSettings();
    virtual void SetHostShapeSettings(ShapeSettings settings);
    virtual ShapeSettings GetHostLineSettings();
    virtual CStringW GetBrushFile();

    // The tool's cursor, shown by the canvas; the brush tools get the round brush cursor.
    void SetToolCursor();

    // Selection outline, tracker and crop.
    // The top left of the layer's picture as it is drawn, in canvas coordinates (the window's
    // plus the scrolling): what the outline's points are measured from.
    ZVPOINTF PictureOrigin(CLayerInfo& layer);
    BOOL ApplySelection();
    void ClearSelection();
    void SelectAll();
    void CancelPolygon();
    void FitOutlineToTracker();
    void ResetTrackerToOutline();
    void TrackerToCanvasRect();
    void CanvasToTrackerRect();
    BOOL CropToTracker();
    // The current layer's drop shadow through its dialog, previewed while it runs; Cancel puts
    // the old values back, a locked layer keeps its shadow.
    void EditLayerShadow();

    // Picture intake (a failed one leaves the document and the scrolling as they were).
    BOOL OpenFile(const wchar_t* path);
    // A read that replaces the document (a file opened or dropped in place), with the loading
    // state shown, painted at once, until it is over: never the view empty nor the picture before
    // while a large photo is read. What the read returns.
    BOOL WhileLoadingShown(const std::function<BOOL()>& read);
    BOOL OpenImage(const CZVImage& picture);
    BOOL OpenImageFile(const wchar_t* path);
    // OpenFile with the file read before (CPictureReadAhead); null for one that failed.
    BOOL OpenReadFile(const wchar_t* path, std::unique_ptr<ReadPicture> picture);
    BOOL NewDocument(RGBQUAD colour, int width, int height, int dpi, BYTE alpha);
    BOOL SetBackgroundImage(CZVImage& picture);
    // The picture as the background below the layers, the history kept (redo of a new document).
    BOOL ReopenWithImage(const CZVImage& picture);
    BOOL RefitCanvas();
    // A change of the whole picture (turn, resize, canvas size) as one undo step: change alters
    // the background and says whether it did; the canvas is laid out again for the new size, the
    // upper layers keeping their places from its top left corner.
    BOOL ChangeWholeCanvas(const std::function<bool(CLayerInfo& background)>& change);
    BOOL CopyToBackgroundSource(const CZVImage& picture);
    // Unsaved changes: the modified flag or a history moved since the last save.
    bool IsModified();
    // The window is being destroyed: the layer panel no longer shows its layers.
    bool IsClosing() const { return closing; }
    // Saves before a dropped file replaces the document; FALSE keeps the document.
    virtual BOOL SaveBeforeReplace() { return Save(); }

    // Projects and files. The saves return TRUE when the file was written; only then does the
    // document count as saved.
    BOOL OpenProject(const wchar_t* path);
    BOOL OpenAsLayers();
    BOOL Save();
    BOOL SaveAs(const wchar_t* title);
    // Writes the picture to a file the user names, as a copy: the document keeps its path and
    // still counts as unsaved. TRUE when the file was written.
    BOOL SaveCopyAs(const wchar_t* title);
    void ExportShapeToPage();
    BOOL NewDocumentFromClipboard();
    // Set whenever a picture or project is opened from a file (TakeOpenedPath): Save asks how
    // to save over it until the user says not to ask.
    int32_t askBeforeOverwrite = 0;
    // The document came from the file at path: Save writes there and asks first.
    void TakeOpenedPath(const wchar_t* path);

    // ---- Layer commands, the clipboard, undo and redo ----
    // Before a raster operation: an editable text or shape layer becomes an image layer once the
    // user agrees. False when the user declines; the operation is then not done. An operation that
    // may still be cancelled (a dialog) passes `converted`: it then holds the layer as it was
    // before a conversion, for PutBackConvertedLayer.
    bool EnsureImageLayer(std::optional<CLayerInfo>* converted = nullptr);
    // Before pixels of the current layer change for good: EnsureImageLayer, then an editable
    // turned layer's turn goes into its pixels. False when the user declines the conversion.
    // `unturned`, when given, holds a picture layer as it was before its turn was baked.
    bool PlainLayerForPixels(std::optional<CLayerInfo>* unturned = nullptr);
    // Before a cut: a selection over a drawn layer asks to convert it; false when refused.
    bool ReadyToCutSelection();
    // A locked layer is never deleted nor cut, whichever route asks: the user is told why
    // before anything happens. TRUE when refused.
    bool RefuseLockedDelete();
    // The cancelled operation leaves no trace: the converted layer is its text or shape again,
    // turned as it was. Nothing when there was no conversion.
    void PutBackConvertedLayer(std::optional<CLayerInfo>& converted);
    BOOL AddTextLayer(CWordArtInfo settings);
    BOOL SetTextLayer(CWordArtInfo settings);
    BOOL AddShapeLayer(ShapeSettings settings);
    // run: the shape options' box typed into, whose changes one after another are one step.
    BOOL SetShapeSettings(ShapeSettings settings, int run = 0);
    // FALSE only when the picture cannot be loaded.
    BOOL AddMaterialLayer(const wchar_t* path);
    void DuplicateLayerImage();
    BOOL BringLayerForward();
    BOOL SendLayerBackward();
    void FlipLayerVertical();
    void FlipLayerHorizontal();
    void ApplyTransparentGradient(long start, long end, long mode);
    void ResizeLayer(int width, int height);
    // alpha's low byte; a negative width keeps the size.
    void SetLayerOptions(int alpha, int width, int height);
    // TRUE when a layer was deleted.
    BOOL DeleteSelectionOrLayer();
    // The layer menu's enable and check rules, from what they look at.
    struct LayerMenuFacts {
        int currentId;
        int type;
        bool locked;
        bool visible;
        int count;
    };
    struct LayerMenuItem {
        bool enabled;
        bool checked;
    };
    static LayerMenuItem LayerMenuRule(UINT id, const LayerMenuFacts& facts);
    // The Layer menu's transparency gradients (33090, 33092 to 33095): the start and end
    // opacity in percent and the library's mode. False for another command.
    static bool GradientOfCommand(UINT id, long& start, long& end, long& mode);
    // The layer menu's commands.
    void OnLayerVisible();
    void OnLayerLocked();
    void OnLayerDuplicate();
    void OnLayerDelete();
    void OnLayerFront();
    void OnLayerBack();
    void OnEditText();
    // The text tool's sheet for a new text: it opens with the background current, so that it
    // adds a text rather than restyling the current one; a cancelled sheet gives back the layer
    // that was current before. Whether the sheet was accepted.
    bool OnNewText();
    void OnRenameLayer();
    // The name a rename dialog gave the layer of that serial, still the current one: one step of
    // the history, and the layer list told. False when the layer is gone, no longer current, or
    // already so named. Every route of the rename ends here.
    bool CommitLayerName(uint32_t serial, const CString& name);
    void OnLayerOptions();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // FALSE without a layer, when the clipboard could not be opened, or when it refused a format
    // (the user is told); a Cut then keeps the layer.
    BOOL CopyToClipboard();
    void PasteAsLayer();
    void Undo();
    // FALSE always.
    BOOL Redo();
    // Old-to-new size ratios of the last resize, for the layer frame.
    float resizeRatioX = 1.0f;
    float resizeRatioY = 1.0f;

    // The marching ants' colour for the counter value after its increment: black above 4.
    static bool AntsBlack(int counter) { return counter > 4; }
    // Brush tools draw with the round brush cursor.
    static bool IsBrushTool(EditTool tool);
    // The tool the mouse works with from now on; frames and tests set it through here only.
    // A press still held ends first, as a release at the last point, so the tool that began
    // it records its step.
    void SetTool(EditTool next);
    EditTool CurrentTool() const { return tool; }
    // Where new text and shape layers go, in window coordinates.
    void SetInsertionPoint(POINT at) { doc.insertPoint = at; }

    // Mouse tools and the brush engine (PicEditViewTools.cpp, PicEditViewBrush.cpp).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void SetBrushOptions(int type, int size, int cellIndex, int opacity, BOOL automaticStep, int step, int unused);
    virtual void PrepareBrushImage();
    // One paint step of the current tool at the window point.
    void Dab(CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnMouseLeave();
    afx_msg void OnDestroy();
    // The window gone: a window made again on this object is no longer closing.
    void PostNcDestroy() override;
    // Every left press, whatever the tool and whichever view derives from this one, runs from
    // its button down to its one release: the view holds the mouse meanwhile, so the release
    // comes here wherever the pointer is, and a press whose mouse another window takes ends
    // there as a release at the last point seen.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A box or dialog shown mid-press takes the mouse and with it the press's release.
    void LetGoOfPress();
    // Ends a held press as its release at the last point seen would: a change of tool or of
    // the layers mid-press, or another window taking the mouse.
    void EndPress();
    bool LeftPressHeld() const override { return (pressHeld && !pressRight) || CLayeredViewWnd::LeftPressHeld(); }

    CZVRectTracker selectionTracker;
    POINT trackerAnchor = {0, 0};
    BYTE newSelection = 0;
    BYTE polygonClosed = 0;
    int32_t antsCounter = 0;
    int32_t antsPhase = 0;
    int32_t brushSize = 50;
    int32_t brushSizes[3] = {50, 50, 50};
    int32_t brushStep = 16;
    RGBQUAD paintColour = {0xFF, 0x2A, 0x2A, 0xA2};
    BYTE paintOpacity = 255;
    int32_t colourSlots[2] = {-1, -1};
    float brushScaleX = 1.0f;
    float brushScaleY = 1.0f;
    CZVImage brushPicture;
    POINT dragStart = {0, 0};
    int32_t modified = 0;

    // Mouse tools and the brush engine.
    int32_t brushType = 1;
    int32_t autoStep = 0;
    int32_t stampIndex = 0;
    RGBQUAD secondColour = {0xFF, 0xFF, 0xFF, 0};   // the eraser's
    int32_t typeSizes[5] = {50, 50, 50, 50, 50};   // types 0; 1-2; 3; 4; 5 and 9-17
    int32_t brushRadius = 8;
    int32_t mosaicSize = 10;
    BYTE brushStale = 1;
    uint32_t brushLayer = 0;   // serial of the layer a picture-made brush was made from
    float lastDab[2] = {0, 0};
    POINT lastStamp = {0, 0};
    // The history step and current layer (its serial) the host's layer panel was last told of,
    // and the step and current layer
    // (its serial) its status panes were last written for.
    uint32_t toldAppended = 0;
    int32_t toldPosition = 0;
    uint32_t toldLayer = 0;
    uint32_t statusAppended = 0;
    int32_t statusPosition = 0;
    uint32_t statusLayer = 0;
    // Every change of the history, a restyle folded into a layer's step included.
    uint64_t statusChanges = 0;
    int32_t cloneState = 1;   // 0 off, 1 waiting for the source click, 2 source chosen, 3 painting
    POINT cloneSource = {0, 0};
    POINT cloneOffset = {0, 0};
    POINT panStart = {0, 0};
    POINT panStartPos = {0, 0};
    int32_t panning = 0;
    POINT selectStart = {0, 0};
    int32_t selectionWidth = 0;
    int32_t selectionHeight = 0;
    POINT moveAnchor = {0, 0};
    int32_t shapeDragStarted = 0;
    uint32_t shapeDragLayer = 0;   // serial of the shape layer the running drag added
    int32_t lineDrawing = 0;
    POINT lastPoint = {0, 0};
    BYTE suppressContextMenu = 0;
    BYTE pressHeld = 0;   // a press is running and the view holds the mouse for it
    BYTE pressRight = 0;  // that press is the right button's (a layer picked up in place)
    BYTE rightSwallowed = 0;   // a right press dropped an outline or came during a left one: its release and menu go with it
    BYTE strokePainted = 0;   // the press changed pixels: its release records the step
    // The turned picture layer whose turn the press baked: a release that painted nothing
    // gives it back as it was.
    std::optional<CLayerInfo> strokeUnturned;
    BYTE eraseTransparent = 0;   // the eraser gives a picture without alpha an alpha to erase

    // Timer 1 moves the marching ants on by one pixel while there is an outline.
    afx_msg void OnTimer(UINT_PTR nIDEvent);

protected:
    DECLARE_MESSAGE_MAP()

    EditTool tool = EditTool::None;
    bool closing = false;
    // The press's own button-down handling is running; a loop or box in it took its release.
    bool pressStarting = false;
    bool pressTaken = false;
    // Ends a press whose release a loop or box of its own took: what the press did stays.
    void DropPress();
    // An outline still being drawn: a polygon not yet closed, or a selection's drag under way.
    bool DrawingOutline() const;
    // The right press's release and menu go with it; the view holds the mouse for that release.
    void SwallowRightClick();

    int SX() const { return static_cast<int>(doc.hPos * doc.hStep); }
    int SY() const { return static_cast<int>(doc.vPos * doc.vStep); }
    // Picture pixels of a tracker rectangle (the crop's arithmetic): left, top, right, bottom.
    RECT TrackerPictureRect();
    // The crop frame's place and size in picture pixels to the status bar and the crop options.
    void ShowCropFrameSize();
    void BeginIntake();
    void FinishIntake(bool relayout, bool markCurrent, bool refreshList);
    // A background layer read from a file becomes the document.
    BOOL OpenReadLayer(CLayerInfo& layer, std::shared_ptr<PreparedPictures> undoStart = nullptr);
    // The same for a layer read alone, shown before its original and undo starting point are
    // made (CLayerDocument::OpenReadLayerLater); the worker's end comes to this window as message.
    BOOL OpenReadLayerLater(CLayerInfo& layer, UINT message);
    // Both: the document opened by `open`, then the canvas laid out.
    BOOL IntakeReadLayer(const std::function<BOOL()>& open);
    // The project or the flattened picture to path, by its extension; then the document counts
    // as saved. A failure is told to the user and changes nothing.
    BOOL WriteDocument(const wchar_t* path);
    // The write alone: a failure is told, nothing is marked.
    BOOL WriteFileOnly(const wchar_t* path);
    // The save dialog from the file's name and type; false when cancelled.
    bool AskSavePath(const wchar_t* title, std::wstring& path);
    // The layer menu (the resource's first pop-up) at the cursor, translated and in the states of
    // the current layer, in the look of the view's frame.
    void ShowLayerMenu(UINT menuId);
    // Where a dropped picture file goes once unsaved work was dealt with; true once it is the
    // document.
    virtual bool OpenDropped(const wchar_t* path);
    // Mouse tool steps.
    void SelectionDown(CPoint point);
    void SelectionMove(UINT nFlags, CPoint point);
    void CropDown(CPoint point);
    void PaintDown(UINT nFlags, CPoint point);
    void PanTo(CPoint point);
    void ShapeMove(CPoint point);
    void LineMove(CPoint point);
    void LineUp();
    void RepaintOutline();
    // Brush engine steps on the current layer's picture, pixel coordinates rows from the bottom.
    RECT StrokeSegment(CZVImage& picture, POINT to);
    // Eye Enlarge: a bulge inside the circle of the brush's size round the pixel.
    RECT BulgeDab(CZVImage& picture, POINT pixel, int size);
    RECT RegionEffect(CZVImage& picture, CLayerInfo& layer);
    void BakeRotation(CLayerInfo& layer);
};
