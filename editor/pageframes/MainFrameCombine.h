#pragma once
// CMainFrameCombine: the picture combiner. It owns the combination's model and shows it in the
// combine view as a grid of cells, with the settings bars (Basic, Advanced and Animation as one
// tabbed pane), the source pane to pick pictures from, the list of the combination's pictures,
// the current picture with its crop frame, a tool bar and the kit's status bar. Pictures come
// from the command line, "Add Picture", the source pane, files dropped on the view and the
// splitter; the current picture goes to the editor, the cosmetics or the effects mode and comes
// back when that mode closes. Closing goes back to the opener.
//
// This file's class is built in MainFrameCombine.cpp (creation, texts, skin, activation, the
// pictures in, the hand-overs, closing); the message map and the command handlers are in
// MainFrameCombineCommands.cpp.
#include <functional>
#include <string>
#include <vector>
#include "CombineCommandRules.h"
#include "CombineView.h"
#include "DialogBarCombine.h"
#include "DialogBarCombineAdvanced.h"
#include "DialogBarCombineAnimation.h"
#include "DockBarSource.h"
#include "KQRibbonBar.h"
#include "KQToolbar.h"
#include "MainFrameSplit.h"
#include "ModeFrame.h"
#include "PageMainBar.h"
#include "PageModeHost.h"
#include "PagesManage.h"
#include "SrcImageListBar.h"

// The last folder of the file dialogs after a path was chosen: the path up to its last
// backslash, trailing backslashes removed; empty when the path has none.
std::wstring LastFolderOf(const std::wstring& path);

class CMainFrameCombine : public CModeFrame,
                          public IPageModeHost,
                          public ICombineViewHost,
                          public ICombineBarHost,
                          public PagesOwner,
                          public IPiecesTarget,
                          public ISourcePaneHost {
    DECLARE_DYNAMIC(CMainFrameCombine)
public:
    CMainFrameCombine();
    ~CMainFrameCombine() override;

    void UpdateTexts();
    void ApplySkin();

    // The pictures in. Files that do not decode are named in one note and change nothing.
    void AddPictureFiles(const std::vector<std::wstring>& paths) override;
    void OnAddPicture() override;
    void ReplaceCurrentPicture() override;
    void DeleteCurrentPicture() override;
    void RefreshImageBar() override;
    void ExchangePictures(int a, int b) override;
    // The current picture replaced by a file (the dialog's choice, the source pane's add button
    // on an empty cell): false, with a note, when it does not decode.
    bool ReplaceCurrentWith(const std::wstring& path);
    // Whether any picture of the model is a real one (not a placeholder).
    bool HasRealPicture();

    // Hand-over of the current picture to the editor, the cosmetics or the effects mode: this
    // frame hides and the mode opens with it. False when nothing went.
    bool HandPictureTo(ModeKind kind);
    // The kind of the last hand-over; its picture comes back into the current cell.
    ModeKind HandedTo() const { return m_handedTo; }

    // Save (32901) and Save as (32923): true when the combination was written, which alone
    // clears the modified flag. The commands are in MainFrameCombineCommands.cpp.
    bool OnFileSave();
    bool OnFileSaveAs();
    // What the enable rules of the commands look at now (id: the command asking).
    CombineCommandState CommandState(UINT id);
    CLayeredViewWnd* CanvasView() const override;

    // IModeTarget: a picture handed over joins the combination; one handed back replaces the
    // current picture.
    bool TakeHandedOver(const CZVImage* picture) override;
    void TakeHandedBack(const CZVImage& picture) override;
    bool AskSaveBeforeClose() override;
    // Pieces take the place of the combination: its unsaved work is asked about before the
    // frames change places (Cancel leaves the giver in front); a picture joins it, unasked.
    bool AcceptHandOver() override;
    // IPiecesTarget: the splitter's pieces become the combination, in a grid of their own.
    bool TakePieces(std::vector<CZVImage>& pieces, int rows, int columns, SIZE cell) override;
    // ISourcePaneHost
    int AddSourceFiles(const std::vector<std::wstring>& paths) override;
    bool AddSourceFile(const std::wstring& path) override;

    // IPageModeHost
    PageMode GetPageMode() const override { return PageMode::Combiner; }
    CPagesManage& GetPages() override { return model; }
    void SetModified() override { modified = 1; }
    int32_t GetFramePageKind() override { return 2; }
    void ReloadTemplate() override { ApplyLayout(); }
    void ApplyLayout() override;
    // The crop control's new frame: the picture's cell, or its duplicate, made again.
    void QueuePicture(int index) override { view.PictureChanged(index); }
    CWnd* GetImageBar() override { return imageBar.m_hWnd ? &imageBar : nullptr; }
    CZVShotsCtrl* GetShotsCtrl() override { return imageBar.m_wndShots.m_hWnd ? &imageBar.m_wndShots : nullptr; }
    CKQSrcListView* GetSourceList() override { return listBar.m_wndList.m_hWnd ? &listBar.m_wndList : nullptr; }
    bool MaterialGatesSourceButtons() override { return false; }
    // Never asked: no material gates the combiner's source buttons.
    void DisableSourceShadowAndOutline() override {}
    void PostSourceListUpdate() override
    {
        if (CKQSrcListView* sources = GetSourceList())
            sources->PostUpdateView();
    }
    bool HasViewWindow() override { return view.m_hWnd != nullptr; }
    void FocusView() override;
    void SetSelectedLayer(int layer) override;
    void SetCurrentLayerKind(int) override {}
    void RequestRefresh() override { view.RequestRedraw(); }
    void SetLoadingState(int) override {}
    void ShowLoadingAnimation(bool, int, const wchar_t*) override {}
    int32_t GetViewPageKind() override { return 2; }
    void SetTemplateName(const wchar_t*) override {}
    void SetPaintingFlag() override {}
    bool LayOut(const wchar_t*) override { return false; }
    void SetBackgroundImage(const CZVImage&) override {}
    void RemoveSlotLayers() override {}
    void OnAddShadow() override {}
    void OnAddOutline() override {}
    bool AddImageLayer(const wchar_t*) override { return false; }
    int GetLayerCount() override { return int(view.doc.layers.layers.size()); }
    SIZE GetCanvasSize() override;
    void CopyUpperLayers(std::vector<CLayerInfo>&) override {}
    void RestoreUpperLayers(const std::vector<CLayerInfo>&) override {}
    RandomPlacement GetRandomPlacement() override { return RandomPlacement(); }
    void SetRandomPlacement(const RandomPlacement&) override {}
    INT_PTR RunPlacementDialog(PlacementDialogValues&) override { return IDCANCEL; }

    // ICombineViewHost
    CPagesManage& Model() override { return model; }
    bool IsActiveFrame() override;
    void RefreshSourceList() override;
    void DropSourceThumbnail(int index) override;
    void EnableSourceButton(UINT id) override;
    void ShowInImageBar(int index) override;
    void LoadCellDelay(DWORD delay) override;
    // IPageModeHost: the picture chosen in the list or on the canvas.
    void SetCurrentIndex(int index) override;
    void ShowNote(const wchar_t* text) override;
    void PassShown() override;

    // ICombineBarHost
    CCombineView* CombineView() override { return view.m_hWnd ? &view : nullptr; }
    CPagesManage& CombineModel() override { return model; }
    std::vector<SIZE> PictureSizes() override;
    void SetFrameTitle(const wchar_t* title) override;
    void ClearDocumentPath() override { documentPath.clear(); }
    void StopPlayback() override { animationBar.Stop(); }

    // PagesOwner
    void LockSourceList() override {}
    void UnlockSourceList() override {}
    void RenderDone() override;
    bool IsCombiner() const override { return true; }
    bool TakeResetRequest() override { return view.TakeLayoutStarted(); }
    // The model's current picture is the view's choice, stored nowhere else.
    bool SelectedPicture(uint32_t& id) override;
    bool SelectPicture(uint32_t id) override;

    // The members other parts of the program read and write (the commands, the other modes).
    CCombineView view;
    CPageMainBar imageBar;
    CSrcImageListBar listBar;
    CDockBarSource sourceBar;
    CDialogBarCombine basicBar;
    CDialogBarCombineAdvanced advancedBar;
    CDialogBarCombineAnimation animationBar;
    CKQToolbar toolBar;
    CKQRibbonBar ribbon;
    CPagesManage model;
    // A change by the user not yet saved; the pictures that came in (the command line's, the
    // splitter's pieces, a hand-over) not yet saved. Closing asks by CModeFrame::AsksAboutWork.
    int32_t modified = 0;
    int32_t arrived = 0;
    std::wstring documentPath;
    // Set before the window is made when pictures come at once (the command line's, a hand-over):
    // their pass is the first layout, with the grid they need, instead of the stored grid laid
    // out and painted first. A frame that got no picture lays the stored grid out once the
    // messages already posted have been handled.
    bool picturesFollow = false;
    static constexpr UINT WM_COMBINE_FIRST_LAYOUT = WM_APP + 0x2C1;
    HMENU mainMenu = nullptr;         // menu 449 (owned): pop-up 0 the main menu
    HMENU backgroundMenu = nullptr;   // its pop-up 1, "Insert new background"

    // Replaced in tests: the file choice of Add Picture and Replace (false when cancelled).
    std::function<bool(std::vector<std::wstring>&, bool multiple)> choosePictures;
    // The colour of the background's "Color..." (false when cancelled).
    std::function<bool(COLORREF&)> chooseBackgroundColour;

    BOOL GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text) override;
    // The pointer over the canvas and the selected cell go to the status bar.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnModeClosed() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnFirstLayout(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnAddPictureCommand() { OnAddPicture(); }
    // F6: the focus to the next of the view and the panes' lists.
    afx_msg void OnNextPane();
    // The commands (MainFrameCombineCommands.cpp).
    afx_msg void OnUpdateByRule(CCmdUI* cmdUI);
    afx_msg void OnCaptionMenu();
    afx_msg void OnCaptionSkin();
    afx_msg void OnToEditor();
    afx_msg void OnToCosmet();
    afx_msg void OnToEffect();
    afx_msg void OnSaveCommand();
    afx_msg void OnSaveAsCommand();
    afx_msg void OnCombineEmail();
    afx_msg void OnCopyComposition();
    afx_msg void OnCut();
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    afx_msg void OnDeleteKey();
    afx_msg void OnFlipHorizontal();
    afx_msg void OnFlipVertical();
    afx_msg void OnRotate();
    afx_msg void OnBackgroundMenu();
    afx_msg void OnBackgroundOpen();
    afx_msg void OnBackgroundColour();
    afx_msg void OnBackgroundTransparent();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateBars(const CRect& work);
    bool ChoosePictures(std::vector<std::wstring>& paths, bool multiple);
    // Files appended to the model; the names of those that did not decode go into failed.
    int AppendFiles(const std::vector<std::wstring>& paths, std::vector<std::wstring>& failed);
    // Every placeholder among the model's first count pictures removed.
    void DropPlaceholders(int count);
    void NoteUndecodable(const std::vector<std::wstring>& failed);
    // The layout pictures that came in need: the modified flag stays as it was, they are marked
    // arrived.
    void LayOutArrival();
    void StopWorkers();
    bool CommandEnabled(UINT id);
    bool SaveCombination(bool saveAs);
    CBCGPDockingControlBar* PaneOfCommand(UINT id) override;
    // The status panes: the pointer in canvas pixels (none off the canvas) and the current
    // cell's rectangle (none without one); written only when they change.
    void ShowPointer(POINT at);
    // The chosen cell's place and size in the status bar, as the grid lays it now.
    void ShowCellRect();
    void ShowStatus(UINT pane, const CStringW& text, CStringW& shown);
    CStringW m_shownPosition, m_shownRect;
    static constexpr UINT_PTR kFillSourceTimer = 0x5C31;
    bool m_sourceFillDue = false;
    ModeKind m_handedTo = ModeKind::Count;
    // The picture handed out, kept so that what comes back replaces that picture, wherever a
    // layout pass or the user moved the current one meanwhile.
    std::shared_ptr<const CKQImageFile> m_handedImage;
    // What went out when the mode got the part its cell shows (none when whole), and where that
    // part lies in the picture.
    CZVImage m_handedShown;
    RECT m_handedPart = {0, 0, 0, 0};
};
