#pragma once
// CMainFrameSplit: the splitter and cropper mode. It shows one picture in the split view with the
// settings bar, the preview and file-list panes, a tool bar and the kit's status bar; opens
// pictures, takes pictures handed over (editor, capture) and back (editor, cosmetics), exports
// the pieces or the crops of every listed picture, hands the picture or its pieces on to the
// other modes, and goes back to its opener when it closes.
#include <functional>
#include <string>
#include <vector>
#include "DialogBarSplit.h"
#include "ModeFrame.h"
#include "SplitExport.h"
#include "SplitListBar.h"
#include "SplitPreviewBar.h"
#include "ModeTarget.h"
#include "SplitView.h"
#include "KQRibbonBar.h"
#include "KQToolbar.h"

class CDlgSplitExport;

// The pieces a picture is cut into for the page maker and the combiner: as many as the export
// writes (a last piece of half a size or more counts), each at least 1 pixel.
struct SplitPieces {
    std::vector<CZVImage> pieces;
    int rows = 0, columns = 0;
    SIZE cell = {0, 0};
};
SplitPieces CutPieces(CZVImage& picture, float pieceWidth, float pieceHeight);

class CMainFrameSplit : public CModeFrame,
                        public ISplitViewHost,
                        public ISplitBarHost,
                        public ISplitListHost,
                        public SplitExportHost {
    DECLARE_DYNAMIC(CMainFrameSplit)
public:
    CMainFrameSplit();
    ~CMainFrameSplit() override;

    // A file into the view: its path kept, the bar's layout and the preview renewed. False, with
    // the picture on screen kept, when it does not open.
    bool OpenPicture(const wchar_t* path) override;
    // The same with the file's picture as a read-ahead read it while the frame was made (null:
    // the file is read here).
    bool OpenReadPicture(const wchar_t* path, std::unique_ptr<ReadPicture> read);
    // The files the program was started with: every one listed, in the order given, and the
    // first shown from its row (with the picture a read-ahead read of it; null: read here).
    bool OpenGivenFiles(const std::vector<std::wstring>& files, std::unique_ptr<ReadPicture> read);
    // A picture from another mode: no file, the split layout.
    bool SetImage(const CZVImage& image);
    // A picture handed over or back: shown without a file, in place of the listed file it
    // replaces. False when it could not be shown.
    bool ShowHandedPicture(const CZVImage& picture);
    // A listed file shown: its path kept, the layout the view is in. Refused (a changed picture
    // kept, a file that does not read), the picture on screen stays, and so does its row.
    void ShowListedPicture(SplitRowKey row) override;
    SplitRowKey ShownRow() const override { return shownRow; }
    // Files chosen with Open or the file list's Add: a changed picture on screen asked about
    // first, then every file listed and the last one shown. Every file that does not read is named
    // at once, all in one box.
    void OpenChosenFiles(const std::vector<std::wstring>& paths);
    void AddChosenFiles(const std::vector<std::wstring>& paths) override;
    // Names at once every file of paths that does not read (shown: the file just opened, read or
    // not as shownRead says).
    void TellUnreadable(const std::vector<std::wstring>& paths, const std::wstring& shown, bool shownRead);
    // The export of every listed picture (the shown one when the list is empty). True when files
    // were written.
    // The export with its dialog; accepted runs once the user chose OK, before the pieces are cut.
    // With shownOnly only the picture on screen is exported, not the other listed ones.
    bool SavePieces(const std::function<void()>& accepted = nullptr, bool shownOnly = false);
    // The export as the user sees it, a drawn crop rectangle applied once the dialog is
    // accepted: the tool bar's Export, Email before any export and every Yes to "save changes"
    // (the question before another picture takes the screen saves the picture on screen alone).
    bool ExportShown(bool shownOnly = false);
    // The picture on screen, its changes and what its export would cut, as one text.
    std::wstring ExportStamp();
    // Whether the picture on screen may be replaced: a changed one is asked about first (Yes
    // exports it). False when the user keeps it.
    bool LetChangedPictureGo();
    void UpdateTexts();
    // The bars and the list in the look in effect.
    void ApplySkin();
    // Enters crop mode (the "/crop" switch).
    void EnterCropMode();

    // Hand-overs: the picture to the editor or the cosmetics, the pieces to the page maker or
    // the combiner. False when nothing went.
    bool HandPictureTo(ModeKind kind);
    bool HandPiecesTo(ModeKind kind);

    // IModeTarget: a picture handed over comes in unchanged (its giver keeps it), a capture as a
    // change; one handed back is a change when it comes back changed.
    bool AcceptHandOver() override;
    bool TakeHandedOver(const CZVImage* picture) override;
    bool TakeNewPicture(const CZVImage* picture) override;
    void TakeHandedBack(const CZVImage& picture) override;
    bool AskSaveBeforeClose() override;
    // An export under way holds the picture.
    bool IsBusy() const override { return exporting; }

    // ISplitViewHost
    SIZE GetCropSize() override;
    void SetCropSize(int width, int height) override;
    void SetPictureSize(int width, int height) override;
    void EnterCropLayout() override;
    void SetPreview(const CZVImage& picture) override;
    void SetStatusText(UINT element, const wchar_t* text) override;
    void ShowNote(const wchar_t* text) override;
    // As the editor tells it, in a box: at the start the window may not be there to see a note.
    void TellNotLoaded(const wchar_t* path) override;
    void TellNotLoaded(const std::vector<std::wstring>& paths);
    bool OpenDroppedFiles(const std::vector<std::wstring>& paths) override;
    bool IsActiveFrame() override;
    // ISplitBarHost
    void ExportToCombine() override;
    void SetModeTitle(const wchar_t* title) override;
    // SplitExportHost
    Answer AskOverwrite(const std::wstring& path, bool original, bool* dontAskAgain) override;
    void OpenFolder(const std::wstring& folder) override;
    bool Progress(int permille) override;

    CSplitView view;
    CDialogBarSplit splitBar;
    CKQToolbar toolBar;
    CSplitPreviewBar previewBar;
    CSplitListBar listBar;
    CKQRibbonBar ribbon;
    int exported = 0;                       // files written since the last Open
    SplitExporter exporter;                 // its overwrite question's "Do not ask me again." lasts the frame's life
    std::vector<std::wstring> writtenFiles;   // of the shown picture, by the last export
    // What writtenFiles were cut from (the picture, its changes, the grid, the crop, the list):
    // the mail sends them only while it is still what the frame shows.
    std::wstring writtenStamp;
    // Counts the pictures and layouts shown, so that two pictures without a file differ.
    uint64_t shownSerial = 0;
    bool exportForMail = false;
    // The file list's row whose picture is on screen (0: none of them); the list's highlight
    // follows it.
    SplitRowKey shownRow = 0;
    HMENU mainMenu = nullptr;               // menu 554
    float rotateAngle = 0;                  // the rotate dialog opens at it; 0 once a turn is made
    bool exporting = false;

    // Replaced in tests: the export dialog (IDOK or IDCANCEL), the shell's folder window, the
    // file choice of Open (false when cancelled).
    std::function<INT_PTR(CDlgSplitExport&)> runExportDialog;
    std::function<void(const std::wstring&)> openFolder;
    std::function<bool(std::vector<std::wstring>&)> choosePictures;

    BOOL GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text) override;
    // A command may edit the picture: an undo starting point still being made is waited for.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void OnModeClosed() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnCaptionMenu();
    afx_msg void OnCaptionSkin();
    afx_msg void OnOpen();
    afx_msg void OnExport();
    afx_msg void OnCancelExport();
    afx_msg void OnToEditor();
    afx_msg void OnToCosmet();
    afx_msg void OnToPage();
    afx_msg void OnToCombine();
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnFlipHorizontal();
    afx_msg void OnFlipVertical();
    afx_msg void OnRotate();
    afx_msg void OnSplitEmail();
    afx_msg void OnUpdateHandPicture(CCmdUI* cmdUI);
    afx_msg void OnUpdateHandPieces(CCmdUI* cmdUI);
    afx_msg void OnUpdateNeedsPicture(CCmdUI* cmdUI);
    afx_msg void OnUpdateUndo(CCmdUI* cmdUI);
    afx_msg void OnUpdateRedo(CCmdUI* cmdUI);
    afx_msg void OnUpdatePrint(CCmdUI* cmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateBars();
    BOOL CreateSplitStatusBar();
    // The view's new picture into the bar and the preview; the layout by the view's mode or split.
    void PictureShown(bool splitLayout);
    // A file into the view; opened, the row it was listed in (0: none) becomes the shown one,
    // unless it is the picture on screen opened again.
    bool OpenFile(const wchar_t* path, std::unique_ptr<ReadPicture> read, SplitRowKey row);
    // Every file listed and the one at `shown` opened from its row; the files that do not read,
    // that one among them, named together.
    bool ListAndOpen(const std::vector<std::wstring>& paths, size_t shown, std::unique_ptr<ReadPicture> read);
    CBCGPDockingControlBar* PaneOfCommand(UINT id) override;
    // While set, a file the view cannot read is kept here to be named with others.
    std::vector<std::wstring>* m_heldNotLoaded = nullptr;
    bool m_cancelExport = false;
    bool m_closeAfterExport = false;   // a close came while the export ran
};
