#pragma once
#include <functional>
// CMainFrame: the photo editor's window. An MDI frame whose children are the open pictures
// (CChildFrame); it owns the menu bar, the standard tool bar, the tool palette with its drop-down
// bars, the status bar with its zoom slider, the layer pane, the four function panes and the tool
// context bar, keeps the tool settings, and is the picture views' host while it exists.
#include <memory>
#include <optional>
#include <vector>
#include "ChildFrame.h"
#include "DlgEditorContextBar.h"
#include "EditorToolTable.h"
#include "EditorHost.h"
#include "EditorToolSettings.h"
#include "FuncFilterBar.h"
#include "FuncFrameBar.h"
#include "FuncMainBar.h"
#include "FuncMaterialBar.h"
#include "LayerBar.h"
#include "ModeFrame.h"
#include "ModeTarget.h"
#include "MainFrameLayerDialogs.h"
#include "MainFrameNewCommands.h"
#include "OpenerCodes.h"
#include "PaneFrames.h"
#include "PictureReadAhead.h"
#include "RibbonSlider.h"
#include "RibbonStatusBar.h"
#include "SkinUI.h"
#include "ZVDockToolbar.h"

class CMainFrame : public CBCGPMDIFrameWnd, public INewPictureFrame, public IEditorHost, public IModeTarget,
                   public IMaterialFrame {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Ctrl+Tab and Ctrl+F6 bring the next picture to the front, with Shift the previous one,
    // whichever window of the frame has the keyboard.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL GetToolbarButtonToolTipText(CBCGPToolbarButton* pButton, CString& text) override;
    CMDIChildWnd* CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu = nullptr, HACCEL hAccel = nullptr) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The picture view of the active child of the thread's main window, or null.
    static CPicEditView* ActiveEditView();
    // Opens a picture or project (".kqd") in a new child. False without a main window or child,
    // and for a file that could not be opened (the user is told; the empty child closes).
    bool OpenFileInEditor(const wchar_t* path) override;
    // Each in its own window, in order: a failed one is reported and the others still open.
    // The pictures are read ahead while the windows before them are set up.
    void OpenFilesInEditor(const std::vector<CString>& paths);
    static bool IsClipboardImageAvailable();
    // The folder of a file the user chose becomes the one the file dialogs open in, and the one
    // the program writes down at exit.
    static void RememberFolderOf(const wchar_t* path);
    // The folder the file dialogs open in; empty when none is known.
    static CString LastUsedFolder();
    // The pointer tool, pressed in the palette, for the frame and the active view.
    void SelectPointerTool() override;
    // The translated captions of the frame, its panes and its menus.
    void UpdateMenuCaptions();
    // Re-tints the pictures' canvas backgrounds and the panes' lists after a skin change.
    void ApplySkin();
    // With an active view: the context bar with the shape options, and the view's frames shown
    // with its tool cursor dropped; the tool stays.
    void ShowShapeToolOptions();
    // Runs the text sheet over the active picture: a new text, or the current text layer's.
    bool RunTextSheet(bool newText) override;

    // INewPictureFrame
    CPicEditView* GetActiveEditView() override { return ActiveEditView(); }
    void NameAsUntitled(CPicEditView& view) override;
    CPicEditView* CreatePictureWindow() override;
    void ShowPictureWindow(CPicEditView& view) override;
    void DiscardPictureWindow(CPicEditView& view) override;

    // IMaterialFrame: a material becomes a layer of the picture in front.
    CPicEditView* MaterialPicture() override { return ActiveEditView(); }
    bool AddMaterial(const wchar_t* path) override;

    // IEditorHost
    // The crop size is the context bar's crop dialog's (-1 without it); the brush file its
    // paint dialog's.
    int GetFixedCropWidth() override { return contextBar.crop ? contextBar.crop->GetCropWidth() : -1; }
    int GetFixedCropHeight() override { return contextBar.crop ? contextBar.crop->GetCropHeight() : -1; }
    void SetCropFields(int width, int height) override;
    void SetStatusText(UINT element, const wchar_t* text) override;
    void RefreshLayerList() override;
    ShapeSettings GetShapeSettings() override { return toolSettings.shape; }
    void SetShapeSettings(const ShapeSettings& settings) override;
    ShapeSettings GetLineSettings() override { return toolSettings.line; }
    void SetShapeSize(int width, int height) override;
    // The pointer once a shape is drawn: the selection and the frames stay as they are.
    void SelectDefaultTool() override { PointerTool(false); }
    void ShowShapeOptions() override { ShowShapeToolOptions(); }
    void ShapeOptionsDoNotApply() override;
    CStringW GetBrushFile() override { return contextBar.GetBrushFile(); }
    HWND GetColourTarget() override { return m_hWnd; }
    bool GetToolState(EditorToolState& state) override;
    // A picture window came to the front (or its picture was opened in it): the preset panes
    // preview it (once pictures being opened are all in), the frame pane's thumbnails follow it.
    void OnPictureActivated() override;
    void OpenPageMaker(const wchar_t* templatePath) override;

    // IModeTarget: a picture handed over opens in a new untitled window; one handed back
    // replaces the active picture's background.
    void SetOpenerCode(int32_t code) override { openerCode = code; }
    int32_t GetOpenerCode() const override { return openerCode; }
    void SetGiverCode(int32_t code) override;
    // The code the handed picture goes back by: the giver's, unless the program ends with the
    // editor.
    int32_t HandBackCode() const override;
    // The window the handed picture went into is still open.
    bool HoldsPictureToGiveBack() const override { return HandedChild() != nullptr; }
    bool TakeHandedOver(const CZVImage* picture) override;
    bool TakeNewPicture(const CZVImage* picture) override;
    // Called before the frame shows or comes to the front for a picture that another mode hands
    // in: its window is made now, in front, showing the loading state until the picture is in
    // (OpenHandedPicture fills it), so that neither an empty frame nor the picture before shows.
    void AwaitHandedPicture() override;
    void TakeHandedBack(const CZVImage& picture) override;
    void ComeToFront() override;
    // Pop-up menus look like the start page's, as in every mode.
    BOOL OnShowPopupMenu(CBCGPPopupMenu* menu) override;
    BOOL OnDrawMenuLogo(CDC* dc, CBCGPPopupMenu* menu, const CRect& rect) override;

    CZVDockToolbar toolPalette;
    CBCGPRibbonStatusBar statusBar;
    ZoomControls zoom;
    CBCGPMenuBar menuBar;
    CBCGPToolBar standardBar;
    CLayerBar layerBar;
    CBCGPDropDownToolBar dropDowns[4];
    int32_t viewCommand = 0;
    HMENU zoomMenu = nullptr;
    int32_t openerCode = kStartPageToEditor;
    // The transition of a picture handed over while the editor was open already (its own opener
    // stays); -1: none. The window whose picture goes back is marked as such (goesBackToGiver).
    int32_t giverCode = -1;
    // The picture window whose picture goes back to its giver, or null once the user closed it.
    CChildFrame* HandedChild() const;
    // Asks about each picture with unsaved changes, as closing it does, and keeps them all open;
    // false when the user cancelled or a picture was not saved.
    bool SaveModifiedPictures();

    EditorToolSettings toolSettings;
    // The colour button's paint and second colour, as its swatches show them from the tool
    // palette's making on (CLR_INVALID without a palette): every picture window takes them when
    // it comes to the front.
    COLORREF toolColours[2] = {CLR_INVALID, CLR_INVALID};
    CFuncMainBar mainBar;
    CFuncFilterBar filterBar;
    CFuncMaterialBar materialBar;
    CFuncFrameBar frameBar;
    CDlgEditorContextBar contextBar;
    CNewPictureCommands newPictures{*this};
    CLayerDialogCommands layerDialogs{[] { return ActiveEditView(); }};
    CBCGPToolBarImages paneIcons;

    // The idle pass at once: the bars' buttons and panes show the commands' states.
    void UpdateCommandStatesNow();
    // The preset panes make their previews again from the active picture.
    void RestartPresetPreviews();
    void OnCurrentLayerShown() override;
    void OnPictureClosed() override;
    // What the editor shows while no picture is open: the presets on the sample picture, the
    // frames on their own, no tool options, empty status panes and the zoom at its start.
    void ShowNoPicture();
    // Held while pictures open: their windows come to the front before their pictures are in,
    // and the previews start once, when the last is done.
    class PresetPreviewHold {
    public:
        explicit PresetPreviewHold(CMainFrame& frame) : m_frame(frame) { ++m_frame.presetPreviewHolds; }
        ~PresetPreviewHold()
        {
            if (--m_frame.presetPreviewHolds == 0) {
                m_frame.RestartPresetPreviews();
                m_frame.CloseIfAskedWhileOpening();
            }
        }

    private:
        CMainFrame& m_frame;
    };
    int presetPreviewHolds = 0;
    // A close asked for while pictures open (a box of the opening runs its own message loop)
    // waits until the opening is over: the frame must outlive the code that opens into it.
    bool closeAskedWhileOpening = false;
    void CloseIfAskedWhileOpening();
    // The menu a picture window is given: none while the menu bar shows the menu.
    HMENU ChildMenu(HMENU menu);
    // A picture window, named and shown, the active one; null when it could not be made.
    CChildFrame* NewPictureChild(const wchar_t* title);
    // A picture handed over, in a new untitled window: the giver's work, unmarked and the window
    // that goes back on close, or new work of the editor's, unsaved.
    bool OpenHandedPicture(const CZVImage* picture, bool giversWork);
    // The window AwaitHandedPicture made, taken once; null when there is none.
    CPicEditView* TakeAwaitedWindow();
    HWND awaitedWindow = nullptr;
    // Holds the previews back from the window that waits: they start once its picture is in.
    std::optional<PresetPreviewHold> awaitedHold;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg LRESULT OnQueryEndSession(WPARAM, LPARAM);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnResetToolbar(WPARAM, LPARAM) { return 0; }
    afx_msg void OnIdleCommand() {}
    afx_msg void OnUpdateIdleCommand(CCmdUI*) {}
    // The status bar's histogram, copy, mail and print work on a picture: without one they are
    // drawn off.
    afx_msg void OnUpdatePictureCommand(CCmdUI* pCmdUI);
    // Edit, flip, zoom and grid commands on the active picture view; silent without one.
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditDelete();
    afx_msg void OnEditPaste();
    afx_msg void OnFlipVertical();
    afx_msg void OnFlipHorizontal();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomSlider();
    afx_msg void OnToggleGrid();
    // The status bar's buttons: histogram, copy of the flattened picture, mail, print, zoom menu.
    afx_msg void OnHistogram();
    afx_msg void OnCopyFlattened();
    afx_msg void OnEmail();
    afx_msg void OnPrint();
    afx_msg void OnZoomPane();
    // A colour chosen (wParam 0 the paint colour, else the second colour; lParam the COLORREF).
    afx_msg LRESULT OnColorMessage(WPARAM which, LPARAM colour);
    afx_msg LRESULT OnPictureClosedMessage(WPARAM, LPARAM);
    // File, view, image and layer commands (MainFrameFileCommands.cpp, MainFrameViewCommands.cpp).
    afx_msg void OnFileOpen();
    afx_msg void OnFileFromClipboard();
    afx_msg void OnUpdateFileFromClipboard(CCmdUI* pCmdUI);
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnFileShapeToPage();
    // The active picture, flattened, to the splitter; it comes back when the splitter closes.
    afx_msg void OnSendToSplit();
    afx_msg void OnUpdateSendToSplit(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnImageResize();
    afx_msg void OnImageRotateLeft();
    afx_msg void OnImageRotateRight();
    afx_msg void OnLayerOpenAsLayer();
    afx_msg void OnLayerNewText();
    afx_msg void OnToolText();
    afx_msg void OnImageRotate();
    // The active picture's background goes to the cosmetics mode; its upper layers stay here and
    // the finished picture comes back as the new background.
    afx_msg void OnSendToCosmet();
    afx_msg void OnUpdateSendToCosmet(CCmdUI* pCmdUI);
    afx_msg void OnSendToPage();
    afx_msg void OnLayerDuplicate();
    afx_msg void OnLayerDelete();
    afx_msg void OnLayerConvertText();
    afx_msg void OnUpdateLayerConvertText(CCmdUI* pCmdUI);
    afx_msg void OnLayerTransparentBackground();
    afx_msg void OnLayerTurnLeft();
    afx_msg void OnLayerTurnRight();
    afx_msg void OnLayerCrop();
    afx_msg void OnLayerHideAll();
    afx_msg void OnLayerShowAll();
    afx_msg void OnLayerMergeVisible();
    afx_msg void OnLayerMergeAll();
    afx_msg void OnLayerShadow();
    afx_msg void OnTogglePane(UINT id);
    afx_msg void OnUpdateTogglePane(CCmdUI* pCmdUI);
    afx_msg void OnFullScreen();
    afx_msg void OnZoomFit();
    afx_msg void OnZoomPreset(UINT id);
    // The zoom pane, the slider, fit and the presets: on a picture only, fit and the presets
    // checked at the zoom in effect.
    afx_msg void OnUpdateZoomControl(CCmdUI* pCmdUI);
    afx_msg void OnDropFiles(HDROP drop);
    // F6 and Shift+F6: the keyboard goes round the picture and the shown panes.
    afx_msg void OnNextPane() { FocusNeighbourPane(true); }
    afx_msg void OnPrevPane() { FocusNeighbourPane(false); }
    DECLARE_MESSAGE_MAP()

private:
    // OpenFileInEditor with the picture's layer read before when read is not null.
    // take: the picture read ahead, asked for once the window shows its loading state (null:
    // the file is read here).
    bool OpenInNewChild(const wchar_t* path, const std::function<std::unique_ptr<ReadPicture>()>* take);
    BOOL CreateDockToolbar();
    BOOL CreateStatusBar();
    BOOL CreatePanes();
    // Sends WM_CLOSE to every child but spared, each shown as it is asked about; false when one
    // stays open (its user kept it).
    bool CloseAllChildren(HWND spared);
    // The pointer tool marked and set in the active view; asCommand: as its command, the selection
    // cleared and the frames shown.
    void PointerTool(bool asCommand);
    // The frame becomes the program's main window and its zoom pane shows the active picture's.
    void MakeMainWindow();
    // A tool command of the table (all but the text tool) on the active view.
    void RunToolCommand(const ToolCommand& command);
    // The Adjust and Filters commands and "Transparent color...": true for an id of theirs whose
    // dialog is there; run unless only asked about a handler.
    bool RouteEffectCommand(UINT id, AFX_CMDHANDLERINFO* pHandlerInfo);
    void RunEffectCommand(UINT id);
    // The context bar with an option page, or hidden for -1.
    void ShowContextBar(int options);
    void MarkToolCommand(UINT command);
    // Frames on or off, with one redraw when that changes.
    static void ShowFrames(CPicEditView& view, bool shown);
    // The background's picture turned a quarter, as one step of the history.
    void RotatePicture(bool left);
    // The current layer turned a quarter.
    void TurnLayer(bool left);
    // Merges the layers with the document's operation, then lists and redraws them.
    void MergeLayers(void (CLayerDocument::*merge)());
    void ShowAllLayers(bool show);
    // The pane of a Window menu command, or null.
    CBCGPBaseControlBar* PaneOfCommand(UINT id);
    // The picture after (or before) the active one in the order of their tabs, wrapping round.
    void ActivateNeighbourPicture(bool forward);
    void FocusNeighbourPane(bool forward);

    std::vector<HICON> m_statusIcons;
    HICON m_paneIconHandles[2] = {};
};
