#pragma once
// CMainFrameEffect: the effect studio, a mode frame over one picture. It opens a picture (the
// Open button, the command line, or one handed in by another mode), keeps the base copy its
// adjustments start from, saves, and hands the picture on or back like every mode frame.
#include <string>
#include "FrameView.h"
#include "ModeFrame.h"

class CMainFrameEffect : public CModeFrame {
    DECLARE_DYNAMIC(CMainFrameEffect)
public:
    CMainFrameEffect();

    // Loads a picture into the studio: the view opens it, the base copy and the source path follow
    // and the pointer tool is chosen. An unreadable file is told and changes nothing (path,
    // picture and base copy stay). Null or empty: nothing happens, false.
    bool OpenPicture(const wchar_t* path);
    // Re-translates the captions.
    void UpdateTexts();

    // A picture handed in is its own original: it becomes the base copy with no source file.
    void TakeHandedOver(const CZVImage* picture) override;
    void TakeHandedBack(const CZVImage& picture) override;

    CFrameView view;
    std::wstring documentPath;   // the file Save writes; empty for a picture from elsewhere
    int32_t mirrored = 0;
    int32_t flipped = 0;

protected:
    void OnModeClosed() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd*) {}
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnMirror();
    afx_msg void OnFlip();
    afx_msg void OnUpdateNeedsPicture(CCmdUI* cmdUI);
    afx_msg void OnUpdateSave(CCmdUI* cmdUI);
    afx_msg void OnUpdateUndo(CCmdUI* cmdUI);
    afx_msg void OnUpdateRedo(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void TakeAsOriginal();
};
