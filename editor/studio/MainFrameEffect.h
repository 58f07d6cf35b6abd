#pragma once
// CMainFrameEffect: the effect studio, a mode frame over one picture. It opens a picture (the
// Open button, the command line, a dropped file, or one handed in by another mode), adjusts it
// and paints on it with the parameter bar, saves, and hands the picture on or back like every
// mode frame.
#include <string>
#include "DialogBarEffect.h"
#include "FrameMethodBar.h"
#include "FrameView.h"
#include "KQRibbonBar.h"
#include "KQToolbar.h"
#include "ModeFrame.h"
#include "PaneFrames.h"

class CMainFrameEffect : public CModeFrame, public IOnePictureFrame, public IMaterialFrame {
    DECLARE_DYNAMIC(CMainFrameEffect)
public:
    CMainFrameEffect();
    ~CMainFrameEffect() override;

    // The studio a window of its own belongs to, whichever frame is the main window (a hand-back
    // gives the main window to the start page first); for a window outside any frame, the studio
    // when it is the main window. Null for the editor's windows.
    static CMainFrameEffect* OwningStudio(CWnd* wnd);

    // Loads a picture into the studio: the view opens it, the base copy, the original and the
    // source path follow, the bar starts afresh and the pointer tool is chosen. An unreadable
    // file is told and changes nothing (path, picture, base copy and bar stay). Null or empty:
    // nothing happens, false.
    bool OpenPicture(const wchar_t* path);
    // Re-translates the captions.
    void UpdateTexts();
    // Takes the colours of the skin now in use.
    void ApplySkin();
    // The status pane's text, shown at once.
    void SetStatusPaneText(UINT element, const wchar_t* text) { SetStatusText(element, text); }
    // The side panes fitted to the frame (FitSidePanes), then the bars and the picture laid out.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // A picture handed in is its own original: it becomes the base copy with no source file.
    bool TakeHandedOver(const CZVImage* picture) override;
    void TakeHandedBack(const CZVImage& picture) override;

    // IOnePictureFrame: the side lists work on the studio's one picture.
    CPicEditView& OnePicture() override { return view; }
    void EffectApplied() override;
    // "Clear frame" goes back to the picture as it was before the frame.
    void FrameApplied(CZVImage&& unframed) override { parameterBar.TakeFramedPicture(std::move(unframed)); }
    // IEditorHost: the method bar's previews and frame thumbnails follow every step that changes
    // the picture (an adjustment, a preset, a stroke, Undo).
    void OnCurrentLayerShown() override;
    // IMaterialFrame: a sticker onto the one picture, moved with the pointer.
    CPicEditView* MaterialPicture() override { return &view; }
    bool AddMaterial(const wchar_t* path) override;

    CFrameView view;
    CDialogBarEffect parameterBar;
    CFrameMethodBar methodBar;
    CKQToolbar toolBar;
    CKQRibbonBar ribbonBar;
    std::wstring documentPath;   // the file Save writes; empty for a picture from elsewhere
    int32_t mirrored = 0;
    int32_t flipped = 0;

protected:
    void OnModeClosed() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnText();
    afx_msg void OnHistogram();
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnMirror();
    afx_msg void OnFlip();
    afx_msg void OnToEditor();
    afx_msg void OnToPage();
    afx_msg void OnToCosmet();
    afx_msg void OnMenuButton();
    afx_msg void OnSkinButton();
    afx_msg void OnUpdateNeedsPicture(CCmdUI* cmdUI);
    afx_msg void OnUpdatePrint(CCmdUI* cmdUI);
    afx_msg void OnUpdateSave(CCmdUI* cmdUI);
    afx_msg void OnUpdateUndo(CCmdUI* cmdUI);
    afx_msg void OnUpdateRedo(CCmdUI* cmdUI);
    afx_msg void OnUpdateHandOver(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateCaptionButtons();
    BOOL CreateToolBar();
    BOOL CreateParameterBar();
    BOOL CreateMethodBar();
    // The preset previews and frame thumbnails follow a newly taken picture.
    void RefreshMethodBar();
    void TakeAsOriginal();
    void HandOver(ModeKind kind);
    bool IsMainWindow() const;
    // Each side pane as wide as it asks (its contents, or the width the user dragged it to), but
    // never wider than its share of the frame: the picture keeps more than a third.
    void FitSidePanes();

    HMENU m_mainMenu = nullptr;
    struct PaneWidth {
        int wanted = 0;   // the pane's own width
        int given = 0;    // the width last given to it
    };
    PaneWidth m_methodWidth, m_parameterWidth;
};
