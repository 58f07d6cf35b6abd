#pragma once
// CMainFramePage: the page maker. The user picks a layout in the layout bar, fills its slots with
// pictures from files, the clipboard or another mode, adjusts each picture's crop and decorates
// the page. The frame owns the page model, hosts the page view, the layout bar, the source-picture
// list and the status bar, and goes back to its opener when it closes.
#include <string>
#include <vector>
#include "FuncFrameBar.h"
#include "FuncMaterialBar.h"
#include "KQRibbonBar.h"
#include "KQToolbar.h"
#include "ModeFrame.h"
#include "PageCommandRules.h"
#include "PageMainBar.h"
#include "PageMethodBar.h"
#include "PageModeHost.h"
#include "PageView.h"
#include "PagesManage.h"
#include "SrcImageListBar.h"

class CMainFramePage : public CModeFrame,
                       public IPageModeHost,
                       public IPageViewHost,
                       public PagesOwner,
                       public IPiecesTarget {
    DECLARE_DYNAMIC(CMainFramePage)
public:
    CMainFramePage();
    ~CMainFramePage() override;

    // The front doors of the other modes and lists: the picture joins the page, a change.
    bool AddImageFromFrame(const CZVImage& image);
    // A layout the editor exported, of the kind of the folder written to (1 scene, 2 template).
    void SetTemplate(const wchar_t* name, int32_t kind);
    void UpdateTexts();
    void ApplySkin();
    // The end of opening: a random layout when asked for, and the command line's pictures.
    void StartPage();

    // IModeTarget: a picture handed over joins the page; one handed back (edited in another
    // mode) replaces the current picture.
    bool TakeHandedOver(const CZVImage* picture) override;
    void TakeHandedBack(const CZVImage& picture) override;
    // IPiecesTarget: the splitter's pieces join the page as pictures without a file, rows first.
    bool TakePieces(std::vector<CZVImage>& pieces, int rows, int columns, SIZE cell) override;

    // The page model and its view (IPageModeHost and IPageViewHost share these).
    PageMode GetPageMode() const override { return PageMode::Pages; }
    CPagesManage& GetPages() override { return pages; }
    void SetModified() override { modified = 1; }
    int32_t GetFramePageKind() override { return pageKind; }
    void RefreshImageBar() override;
    void ExchangePictures(int a, int b) override;
    void ReloadTemplate() override;
    void DeleteCurrentPicture() override;
    void DeletePictureWithoutLayer(int index) override;
    void DisableSourceButtonsWhenEmpty();
    // Takes a picture out of a layout's slots; the later pictures move up and are laid in again.
    void RemoveFromLayout(int index);
    // The current picture when it is chosen with no layer selected on the page (beyond the
    // layout's slots, or its layer not in yet), else -1.
    int ChosenPictureWithoutLayer();
    void ReplaceCurrentPicture() override;
    void OnAddPicture() override;
    // The current picture (the selected layer's) from a file; false when none or unreadable.
    bool ReplaceCurrentWith(const std::wstring& path);
    void AddPictureFiles(const std::vector<std::wstring>& paths) override;
    // The commands of the tool bars, menus, keys and status bar (MainFramePageCommands.cpp).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text) override;
    PageFrameState CommandState();
    void RunCommand(UINT id);
    // Save (the document's path, asking for one when there is none) and Save as (always asks,
    // keeps the document's path). The modified flag clears, and Save takes the path, only when
    // the page was written; a failed write is told. False when nothing was written.
    bool SavePage(bool saveAs);
    // "Page", followed by the name of the file the page is saved to, when it has one.
    void ShowPageTitle();
    // The page with every picture rendered and laid in, as Save, Print and Copy give it.
    void LayInWholePage();
    // The page written to path: a project for ".kqd", else a flat picture. Failures are told.
    bool WritePage(const std::wstring& path);
    // A changed page with pictures of the user's asks before it goes; Yes closes only when the
    // page was saved.
    bool AskSaveBeforeClose() override;
    // The current picture changed in the model: fitted to its slot again, rendered, shown.
    void CurrentPictureChanged();
    // The same for picture `index`, current or not.
    void PictureChanged(int index);
    // The page's background from a picture file (zoomed to the page), a colour, or none.
    bool OpenBackground(const std::wstring& path);
    void SetBackgroundColour(uint32_t argb);
    void CutCurrent();
    void CopyCurrent();
    void PasteFromClipboard();
    void FlipCurrent(bool horizontal);
    CWnd* GetImageBar() override { return imageBar.m_hWnd ? &imageBar : nullptr; }
    CZVShotsCtrl* GetShotsCtrl() override { return imageBar.m_wndShots.m_hWnd ? &imageBar.m_wndShots : nullptr; }
    CKQSrcListView* GetSourceList() override { return sourceBar.m_wndList.m_hWnd ? &sourceBar.m_wndList : nullptr; }
    void ApplyLayout() override {}
    // A material laid on a free page takes the shadow and outline buttons from the pictures.
    bool MaterialGatesSourceButtons() override { return pictureButtonsLive; }
    void DisableSourceShadowAndOutline() override;
    void PostSourceListUpdate() override;
    bool HasViewWindow() override { return view.m_hWnd != nullptr; }
    void FocusView() override;
    void SetSelectedLayer(int layer) override { view.SetSelectedLayer(layer); }
    int LayerOfPicture(int index) override { return view.LayerOfPicture(index); }
    bool RefuseLockedPicture(int index) override { return view.RefuseLockedPicture(index); }
    bool RefuseLockedExchange(int a, int b) override { return view.RefuseLockedExchange(a, b); }
    void SetCurrentLayerKind(int kind) override { view.SetCurrentLayerKind(kind); }
    void RequestRefresh() override { view.RequestRefresh(); }
    void SetLoadingState(int state) override { view.SetLoadingState(state); }
    void ShowLoadingAnimation(bool show, int percent, const wchar_t* text) override { view.ShowLoadingAnimation(show, percent, text); }
    int32_t GetViewPageKind() override { return view.GetViewPageKind(); }
    void SetTemplateName(const wchar_t* path) override { view.SetTemplateName(path); }
    void SetPaintingFlag() override { view.SetPaintingFlag(); }
    bool LayOut(const wchar_t* path) override;
    void SetBackgroundImage(const CZVImage& picture) override { view.SetBackgroundImage(picture); }
    void RemoveSlotLayers() override { view.RemoveSlotLayers(); }
    void OnAddShadow() override { view.OnAddShadow(); }
    void OnAddOutline() override { view.OnAddOutline(); }
    bool AddImageLayer(const wchar_t* path) override { return view.AddImageLayer(path); }
    int GetLayerCount() override { return view.GetLayerCount(); }
    SIZE GetCanvasSize() override { return view.GetCanvasSize(); }
    void CopyUpperLayers(std::vector<CLayerInfo>& layers) override;
    void RestoreUpperLayers(const std::vector<CLayerInfo>& layers) override;
    RandomPlacement GetRandomPlacement() override { return view.GetRandomPlacement(); }
    void SetRandomPlacement(const RandomPlacement& settings) override { view.SetRandomPlacement(settings); }
    INT_PTR RunPlacementDialog(PlacementDialogValues& values) override;

    // IPageViewHost
    void ShowSourceButton(UINT id, bool show) override;
    void EnableSourceButton(UINT id, bool enable) override;
    void RefreshSourceList() override;
    void DropSourceThumbnail(int index) override;
    void ResetCropControl() override { imageBar.ClearPicture(); }
    void SetStatusText(UINT element, const wchar_t* text) override;
    void ShowNote(const wchar_t* text) override;
    void TellNotLoaded(const std::vector<std::wstring>& paths) override;
    // The status bar's zoom pane and slider follow the page's zoom.
    void PageZoomChanged() override { zoom.Sync(&view); }

    // PagesOwner
    void LockSourceList() override {}
    void UnlockSourceList() override {}
    void RenderDone() override;
    bool IsCombiner() const override { return false; }
    // Without slots the page view's selection is the current picture.
    bool SelectedPicture(uint32_t& id) override;
    bool SelectPicture(uint32_t id) override;

    CPagesManage pages;
    CPageView view;
    CPageMethodBar methodBar;
    CPageMainBar imageBar;
    CSrcImageListBar sourceBar;
    CFuncMaterialBar materialBar;
    CFuncFrameBar frameBar;
    CKQToolbar toolBar;
    CBCGPToolBar modeBar;
    HMENU pageMenu = nullptr;
    CKQRibbonBar ribbon;
    std::wstring documentPath;
    std::wstring lastFile;
    bool randomStart = true;
    // The free pictures' buttons of the source list are shown (a free page): set as the view
    // shows or hides them.
    bool pictureButtonsLive = false;
    int modified = 0;
    // Pictures the command line or another mode brought in since the page was last saved: they
    // are still where they came from, so only a page the start page opened asks about them
    // (AsksAboutWork); Save counts them as unsaved all the same.
    int arrived = 0;
    int32_t pageKind = PAGE_FREE_SCENE;

protected:
    void OnModeClosed() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSkinButton();
    void OnRotate();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateBars();
    // Adding pictures: the pass in hand is stopped and the pictures as they were noted; then only
    // what changed is rendered, so that the others keep their crops and places.
    std::vector<std::shared_ptr<const CKQImageFile>> BeginAdding();
    void QueueAdded(const std::vector<std::shared_ptr<const CKQImageFile>>& before);
    void AddFiles(const std::vector<std::wstring>& paths, bool sizeGrid);
    // A picture joins the page (synced with its layout, queued); marks nothing.
    bool JoinPicture(const CZVImage& image);
    // The current picture handed to another mode: whole to the editor, as its slot shows it to
    // cosmetics and the effect studio; false when there is none.
    bool HandPictureTo(ModeKind kind);
    // The free page's grid sized to the pictures: always, or when they outnumber its cells.
    void SizeFreeGrid(bool always);
    // The picture selected on the page, when one is, becomes the current one; the Image bar shows
    // the current picture (none: it is empty) and the source list highlights it.
    void ShowSelectedPicture();
    BOOL CreateToolBars();
    // The texts of the tool bars and of the frame's menus (with the page's commands).
    void UpdateCommandTexts();
    void ShowBackgroundMenu();

    // The picture handed to another mode, which what comes back replaces.
    std::shared_ptr<const CKQImageFile> m_handedImage;
    // What went out when the mode got the part its slot shows (none when whole), and where that
    // part lies in the picture.
    CZVImage m_handedShown;
    RECT m_handedPart = {0, 0, 0, 0};
    // The layer each picture had when the layers were copied, to go with them when they come back.
    // What the random placement dialog's Cancel puts back: each picture's layer, the layer
    // selected and the current picture.
    std::vector<CPagesManage::PictureLayout> m_copiedLayouts;
    uint32_t m_copiedSelection = 0;
    uint32_t m_copiedCurrent = 0;      // the current picture's identity
    float m_copiedZoom = 0.0f;         // the zoom the page was shown at
};
