#pragma once
// CModeFrame: the base of the program's single-picture mode frames (cosmetics, effect studio and
// the later modes). It shows one picture view, hosts that view (its own status panes and shape
// settings, the pointer tool, no fixed crop), gives the status bar every mode shows with its zoom
// controls, copy, mail and print, asks about unsaved work before it goes, and moves its picture
// to and from the other modes by its opener code.
//
// The status bar's zoom, the flattened copy, the mail and the print are the same routines the
// editor frame uses on its active picture (ZoomControls and the modeframe functions below).
#include <functional>
#include <string>
#include <vector>
#include "EditorHost.h"
#include "EditorRules.h"
#include "ModeTarget.h"
#include "SkinUI.h"

class CKQRibbonBar;
class CLayeredViewWnd;
class CPicEditView;

// A button of a mode frame's caption: its command, its picture in the caption strip, its text.
struct CaptionButtonDef {
    UINT id;
    int image;
    const wchar_t* text;
};

// A pane of a mode frame's status bar.
struct StatusPaneDef {
    UINT id;
    const wchar_t* text;       // translated; empty stays empty
    UINT icon;                 // 0: a static text pane
    const wchar_t* widthText;  // null: the text itself
    const wchar_t* label;
};

// The zoom of a canvas (any picture view) as a status bar shows it: the slider (20 steps to 100 %), the pane's
// percentage and the view's zoom kept in step. Slider and pane belong to the status bar.
class ZoomControls {
public:
    CBCGPRibbonSlider* slider = nullptr;
    CBCGPRibbonStatusBarPane* pane = nullptr;

    // The view lays out again around its centre and repaints at the zoom.
    static void Apply(CLayeredViewWnd& view, float zoom);
    // The zoom commands on the view: in, out, the slider, fit ("Automatic") and the presets of
    // the zoom menu. False for another command, and without a view.
    bool OnCommand(UINT id, CLayeredViewWnd* view);
    // The state of the zoom pane, the slider, fit and the presets: they act on a picture only
    // (picture), and fit and the presets carry a check at the zoom in effect. False for another
    // command.
    bool UpdateState(CCmdUI* cmdUI, CLayeredViewWnd* view, bool picture) const;
    // Puts slider and pane on the view's zoom; redraws only what changed.
    void Sync(CLayeredViewWnd* view);
    // Slider and pane as they stand before any picture opens.
    void ShowNoPicture();
    // The zoom commands: in, out, the slider, fit and the presets.
    static bool IsZoomCommand(UINT id);

private:
    void FromSlider(CLayeredViewWnd& view);
    int m_shownPosition = -1;
    std::wstring m_shownText;
};

namespace modeframe {
// The status bar: the four text panes the views write, the given button panes, then the zoom
// pane and slider. Icons loaded for the panes go into icons (the caller destroys them). The
// info pane is as wide as infoWidth (none: it only shows where a text was set).
BOOL CreateStatusBar(CBCGPRibbonStatusBar& bar, CWnd* frame, const StatusPaneDef* buttons, size_t buttonCount,
                     std::vector<HICON>& icons, ZoomControls& zoom, const wchar_t* infoWidth = nullptr);
// The status bar's button texts and tips, the zoom's tips and the ready pane in the language in
// effect (each button's tip is its label); called at creation and after a language switch.
void UpdateStatusTips(CBCGPRibbonStatusBar& bar, const StatusPaneDef* buttons, size_t buttonCount);
// The ribbon over the frame's caption with the buttons, their pictures taken from the 24 x 24
// caption strip images (0: the kit's own); the icons made go into icons (the caller destroys them).
BOOL CreateCaptionButtons(CKQRibbonBar& ribbon, CWnd* frame, UINT ribbonId, const CaptionButtonDef* buttons,
                          size_t count, std::vector<HICON>& icons, UINT images = 0);
// The buttons' texts and tool tips in the language chosen now.
void UpdateCaptionTexts(CKQRibbonBar& ribbon, const CaptionButtonDef* buttons, size_t count);
// The menu's first pop-up under the caption button, 2 pixels lower.
void ShowCaptionMenu(CKQRibbonBar& ribbon, UINT buttonId, HMENU menu, CWnd* owner);
// The skin menu (522) under the caption button, as ShowCaptionMenu shows a menu.
void ShowSkinMenu(CKQRibbonBar& ribbon, UINT buttonId, CWnd* owner);
// Sets a status pane's text and shows it at once.
void SetStatusText(CBCGPRibbonStatusBar& bar, UINT element, const wchar_t* text);
// The zoom menu (its first sub-menu) under the zoom pane's top-left corner.
void ShowZoomMenu(CBCGPRibbonStatusBar& bar, const ZoomControls& zoom, HMENU zoomMenu, CWnd* owner);
// The flattened picture at its own size on the clipboard; a clipboard that could not be opened
// or refused the picture is told. False then.
bool CopyFlattened(CLayeredViewWnd& view, HWND owner);
// Mails the picture's file, saving first what is unsaved; nothing goes when that save fails or
// is cancelled.
void Email(CPicEditView& view);
// What the user sees at the picture's own size: the background with the visible layers over it,
// whatever the zoom. False without layers.
bool FlattenedPicture(CLayeredViewWnd& view, CZVImage& picture);
// What the enable rules look at in a view (no view: nothing open).
EditorViewState ViewStateOf(CPicEditView* view);
// A closing frame of kind self, opened with code, acts on it: the start page comes back (as the
// program's main window when closing was that), the picture goes to the frame that handed it
// over and that frame comes to the front (nothing when it is gone), or the program ends
// (WM_QUIT, and the start page is closed).
void HandBack(ModeKind self, int32_t code, const CZVImage* picture, CWnd* closing);
// The same for a frame opened with opener whose picture goes back by back (a giver's code when
// another frame handed it a picture while it was open): the opener acts, then the giver takes the
// picture and comes to the front. With back the opener, as HandBack. The open notes go first.
void HandBackToGiver(ModeKind self, int32_t opener, int32_t back, const CZVImage* picture, CWnd* closing);
// Whether a frame of kind self opened with code gives its picture back when it closes: the
// transition names a giver that takes the picture and that frame is still open.
bool PictureGoesBack(ModeKind self, int32_t code);
// Same size, depth, pixels and transparency; two empty pictures are the same.
bool SamePicture(const CZVImage& a, const CZVImage& b);
// Whether two valid pictures look the same, pixel by pixel, whatever depth holds them: a picture
// without transparency is opaque.
bool SameLook(const CZVImage& a, const CZVImage& b);
// The file into the view as its document, with its path: an unreadable one is told and leaves the
// view as it was. False then, and for a null or empty path or a view without a window.
bool OpenPictureFile(CPicEditView& view, const wchar_t* path);
// Picture files that could not be read, told once as the editor tells one: "Fail to load !" in a
// box, the files' names below it. Nothing for an empty list.
void TellNotLoaded(const std::vector<std::wstring>& paths);
// A picture came into a mode's view: the note asking for one ("Please add a picture file to be
// processed") goes, shown or waiting, so that it takes no click meant for the tile under it.
void PictureCameIn();
// The picture the user chooses in the Open dialog, which starts in the remembered folder; that
// folder then becomes the chosen file's. Empty when the dialog was cancelled.
CString AskPictureToOpen(CWnd* owner);
// A tool bar button's tip, by command.
struct ToolTip {
    UINT id;
    const wchar_t* text;
};
// The translated tool tip of a mode frame's tool bar button; null for a button that keeps its
// text.
const wchar_t* ToolTipText(UINT id);
// Asks "Save changes before continuing ?" (AskToSaveChanges): Yes runs save, whose result says
// whether to go on; No goes on; anything else stays. True: go on.
bool AskToSave(const std::function<bool()>& save);
// The title of a frame whose picture is its document: the mode, " - " and the file's name when
// the picture has a file, and " *" while it holds unsaved work.
std::wstring PictureTitle(const wchar_t* mode, const wchar_t* path, bool modified);
} // namespace modeframe

class CModeFrame : public CBCGPFrameWnd, public IEditorHost, public IModeTarget {
    DECLARE_DYNAMIC(CModeFrame)
public:
    // kind: which mode the frame is; opener: its opener code at construction.
    CModeFrame(ModeKind kind, int32_t opener);
    ~CModeFrame() override;

    ModeKind Kind() const { return m_kind; }
    // The picture view (borrowed; usually a member of the derived frame), hosted by this frame.
    void SetView(CPicEditView* view);
    CPicEditView* View() const { return m_view; }
    // The canvas the status bar's zoom, copy, print and the view-first routing work on: the
    // picture view, or a mode's own canvas that is no picture view.
    virtual CLayeredViewWnd* CanvasView() const;
    // A canvas window with at least one layer.
    bool HasPicture() const;
    // Work under way that holds the picture while the window stays live (the splitter's export):
    // the status bar's picture buttons are off meanwhile, whatever the mode's own rule says.
    virtual bool IsBusy() const { return false; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Pop-up menus look like the start page's: both calls go to it, or to this frame's own
    // defaults without a start page.
    BOOL OnShowPopupMenu(CBCGPPopupMenu* menu) override;
    BOOL OnDrawMenuLogo(CDC* dc, CBCGPPopupMenu* menu, const CRect& rect) override;
    BOOL GetToolbarButtonToolTipText(CBCGPToolbarButton* button, CString& text) override;

    // The mode becomes the program's main window, its settings kept under section.
    void ActivateMode(const wchar_t* section);
    // The status bar of every mode frame (id AFX_IDW_STATUS_BAR): text panes, the histogram
    // when asked for, copy, mail, print, zoom pane and slider.
    BOOL CreateStatusBar(bool withHistogram = false);
    // Its button texts, tips and ready pane in the language in effect, after a language switch.
    void UpdateStatusTips();
    // The frame's title in the language in effect: kept as the title the idle refresh writes
    // back, so a mode switch or a language switch is not undone by the next idle pass.
    void SetModeCaption(const wchar_t* title);
    // With titleNamesPicture, the mode's title followed by the picture's file and the unsaved
    // mark (PictureTitle), written when it changes; else the mode's title.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // With unsaved work, asks "Save changes before continuing ?": Yes saves (a failed or
    // cancelled save keeps the frame), No goes on without. False: the frame stays. Once the
    // frame is closing it asks no more; its own close asks nothing when the picture goes back
    // to the frame that handed it over.
    virtual bool AskSaveBeforeClose();
    // The same question before another picture replaces unsaved work in the view. False: the
    // work stays.
    bool AskSaveChanges();
    // The one rule of the frames that save or export what they make (splitter, page maker,
    // combiner) for whether their close and the program's end ask: a change not yet saved or
    // exported (changed) asks from every opener; what opening or a hand-over brought in
    // (arrived), still where it came from, asks only in a frame the start page opened, as it
    // always asked there.
    bool AsksAboutWork(bool changed, bool arrived) const;
    // Hands the picture (null: none) to the target by the program's one route
    // (IModeApp::HandOver). False when the target refused, could not be opened or took
    // nothing; this frame is in front again then.
    bool HandOverTo(ModeKind kind, const CZVImage* picture);
    // What closing does by the opener code: the start page comes back, the picture goes to the
    // frame that handed it over (skipped when that frame is gone), or the program ends. A picture
    // handed over while the frame was open already goes back to its giver once the opener has
    // acted: the giver ends in front.
    void HandBackByOpener(const CZVImage* picture);
    // The code the picture goes back by: the giver's, unless the program ends with the frame.
    int32_t HandBackCode() const override;
    // The picture handed in goes back only while the frame still holds it: a file opened here
    // since (OpenPictureFile, FileOpenedHere) is not the giver's, and is never given back over the
    // giver's picture; the giver waits for nothing then. A picture handed in again holds again.
    bool HoldsPictureToGiveBack() const override { return m_holdsHanded; }

    // IModeTarget: a picture handed over has no file here (Save asks for one); one handed back
    // keeps the file this frame had for it, and counts as unsaved when it left so or comes back
    // changed.
    void SetOpenerCode(int32_t code) override { openerCode = code; }
    int32_t GetOpenerCode() const override { return openerCode; }
    void SetGiverCode(int32_t code) override { m_giverCode = code; }
    // A frame whose picture is out with another mode that gives it back refuses, telling the
    // user: that picture would replace this one. Otherwise unsaved work is asked about first.
    bool AcceptHandOver() override;
    bool TakeHandedOver(const CZVImage* picture) override;
    void TakeHandedBack(const CZVImage& picture) override;
    void ComeToFront() override;
    // The picture view shows the loading state until the picture handed in is in; nothing in a
    // frame without a picture view.
    void AwaitHandedPicture() override;
    void HandedPictureIn() override;

    // IEditorHost: the view's pointer and selection texts go to this frame's status bar; its
    // shapes and lines keep settings of their own; no fixed crop size and no brush file.
    int GetFixedCropWidth() override { return -1; }
    int GetFixedCropHeight() override { return -1; }
    void SetCropFields(int, int) override {}
    void SetStatusText(UINT element, const wchar_t* text) override;
    void RefreshLayerList() override {}
    ShapeSettings GetShapeSettings() override { return m_shape; }
    void SetShapeSettings(const ShapeSettings& settings) override { m_shape = settings; }
    ShapeSettings GetLineSettings() override { return m_line; }
    void SetShapeSize(int width, int height) override;
    void SelectDefaultTool() override;
    // The text sheet over the view's picture; newText false edits its current text layer, which
    // a cancelled sheet leaves as it was.
    bool RunTextSheet(bool newText) override;
    void ShowShapeOptions() override {}
    CStringW GetBrushFile() override { return CStringW(); }
    HWND GetColourTarget() override { return m_hWnd; }

    CBCGPRibbonStatusBar statusBar;
    ZoomControls zoom;
    HMENU zoomMenu = nullptr;
    int32_t openerCode;

protected:
    // Closing: StartClose, then FinishClose.
    afx_msg void OnClose();
    // Asks about unsaved work, and when the close ends the program about every other frame's as
    // well; false when the frame stays. A close that arrives while one is under way (from the question's own message loop, or from the program's end that the
    // hand-back starts) is the same close and gets false at once.
    bool StartClose();
    // The close once asked about: hides, hands the picture back by the opener code, runs
    // OnModeClosed and ends the window; nothing of the frame is touched once its window is gone.
    void FinishClose(const CZVImage* picture);
    bool IsClosing() const { return m_closing; }
    // The mode's own clean-up once its picture is handed back: its application pointer, its
    // lists' workers, its settings section.
    virtual void OnModeClosed() {}
    afx_msg void OnCopyFlattened();
    afx_msg void OnEmail();
    afx_msg void OnPrint();
    afx_msg void OnZoomPane();
    // The pane a show/hide command stands for; none in a frame without such panes.
    virtual CBCGPDockingControlBar* PaneOfCommand(UINT) { return nullptr; }
    // Show/hide commands of the frame's panes (the frame maps its range to them): the pane
    // shows or hides, and its menu item carries a check mark while it shows.
    afx_msg void OnTogglePane(UINT id);
    afx_msg void OnUpdateTogglePane(CCmdUI* cmdUI);
    // A picture file the user opens here (the Open command, a drop, the command line) into the
    // view as the frame's document (modeframe::OpenPictureFile); once it is in, the frame holds
    // its own file and not the picture handed in. False, and nothing changes, when it is not read.
    bool OpenPictureFile(const wchar_t* path);
    // The same for a file the view opened by its own way in (a file dropped on it).
    void FileOpenedHere() { m_holdsHanded = false; }
    // The translated tip of a button from the frame's own table, else the kit's.
    BOOL OwnToolTip(const modeframe::ToolTip* own, size_t count, CBCGPToolbarButton* button, CString& text);
    template <size_t N>
    BOOL OwnToolTip(const modeframe::ToolTip (&own)[N], CBCGPToolbarButton* button, CString& text)
    {
        return OwnToolTip(own, N, button, text);
    }
    // Log-off and shut-down: the program's end-of-session routine, run by its main window.
    afx_msg LRESULT OnQueryEndSession(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The icons made for the frame's caption buttons and status panes; destroyed with the frame.
    std::vector<HICON> m_icons;
    // The picture view holds the document the frame opens and saves (cosmetics, the studio):
    // the title names its file and marks unsaved work.
    bool titleNamesPicture = false;

private:
    ModeKind m_kind;
    CPicEditView* m_view = nullptr;
    bool m_closing = false;
    bool m_asking = false;   // the close's question is up
    bool m_awaitingPicture = false;   // the view shows the loading state for a picture handed in
    int32_t m_giverCode = -1;   // the transition of a picture handed over while open; -1: none
    bool m_holdsHanded = true;   // false once a file opened here replaced the picture handed in
    ShapeSettings m_shape;
    ShapeSettings m_line = DefaultLineSettings();
};
