#pragma once
// CMainFrameCosmet: the cosmetics mode, a mode frame over one portrait. On the left the methods
// (hair dye, eye colour, enlarged eyes, skin tone, lip gloss, red eye, eyelashes, acne, skin
// sanding) and the ornaments; above the picture the brush bar of the colour methods; a tool bar
// to open, save and hand the picture to the other modes.
#include "CosmetMethodBar.h"
#include "CosmetRules.h"
#include "CosmetView.h"
#include "DlgCosmetContextBar.h"
#include "EffectTables.h"
#include "ModeFrame.h"
#include "PaneFrames.h"

// The tool bar: no customising menu.
class CCosmetToolbar : public CBCGPToolBar {
    DECLARE_DYNAMIC(CCosmetToolbar)
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CMainFrameCosmet : public CModeFrame, public IMaterialFrame {
    DECLARE_DYNAMIC(CMainFrameCosmet)
public:
    CMainFrameCosmet();
    ~CMainFrameCosmet() override;

    // Loads a picture file: it becomes the document with its path, unchanged. An unreadable file
    // is told and changes nothing. Null or empty: false.
    bool OpenPicture(const wchar_t* path);
    // Captions, tool bar texts, the Menu drop-down and the side bar in the user's language.
    void UpdateTexts();
    // The side lists and the bars in the look in effect.
    void ApplySkin();

    // A method picked in the list: the view's tool and brush, the brush bar's mode, shown or
    // hidden; Skin Sanding runs at once over the picture. False when it was not taken: without a
    // picture (a note says why) or a view.
    bool ApplyMethod(CosmetMethod method);
    // The picked method let go: the pointer tool, no brush cursor, the brush bar hidden.
    void ReleaseMethod();
    // Skin Sanding over the picture; one undo step when the dialog ends with Ok.
    void RunSkinSanding();
    // A makeup picture as a new layer over the picture, the brush bar hidden, the pointer tool.
    // False without a picture or when the file cannot be read.
    bool AddOrnament(const wchar_t* path);
    // IMaterialFrame: the material list's pictures are ornaments on the portrait.
    CPicEditView* MaterialPicture() override { return &view; }
    bool AddMaterial(const wchar_t* path) override { return AddOrnament(path); }
    void ShowBrushBar(bool show);
    bool IsBrushBarShown() const;
    // The brush options of the brush bar; null before the bar exists.
    CDlgEditorBrush* Brush() const { return contextBar.brush.get(); }

    // The rules of the tool bar's commands: Save with unsaved changes, the hand-overs when the
    // frame was opened from the start page or the command line.
    bool CanSave() const;
    bool CanHandOver() const;

    CCosmetView view;
    // The picture's last turn: the next Rotate opens at it.
    RotateOptions lastRotate;
    CCosmetMethodBar methodBar;
    CCosmetToolbar toolBar;
    CDlgCosmetContextBar contextBar;
    HMENU dropMenu = nullptr;   // the Menu button's drop-down (its first sub-menu)

protected:
    void OnModeClosed() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnFlipVertical();
    afx_msg void OnFlipHorizontal();
    afx_msg void OnRotate();
    afx_msg void OnToEditor();
    afx_msg void OnToPage();
    afx_msg void OnToEffect();
    afx_msg void OnExit();
    // Open and the Menu drop-down stay enabled.
    afx_msg void OnUpdateAlways(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
    afx_msg void OnUpdateSave(CCmdUI* cmdUI);
    afx_msg void OnUpdateSaveAs(CCmdUI* cmdUI);
    afx_msg void OnUpdateHandOver(CCmdUI* cmdUI);
    afx_msg void OnUpdateUndo(CCmdUI* cmdUI);
    afx_msg void OnUpdateRedo(CCmdUI* cmdUI);
    afx_msg void OnUpdateNeedsPicture(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    bool IsMainWindow() const;
    void HandOver(ModeKind kind);
    // A method or an ornament picked with no picture to put it on: a note says why nothing happens.
    void TellNoPicture();
};
