#pragma once
// CScreenCaptureFrame: the screen-capture mode. A full-screen frame over the frozen screen (its
// view) with a floating tool bar of drawing tools, their options and the ways out: copy to the
// clipboard, save, hand the region to the editor or the splitter, undo, reload, close. While it
// runs the start page's capture hot keys are free; closing registers them again.
#include <functional>
#include <string>
#include "ModeTarget.h"
#include "SCToolbar.h"
#include "ScreenCaptureWnd.h"

class CZVImage;

class CScreenCaptureFrame;
// The capture that runs (the application's), or null; its bar's buttons and pop-up reach it here.
CScreenCaptureFrame* GetCaptureFrame();

class CScreenCaptureFrame : public CBCGPFrameWnd {
    DECLARE_DYNAMIC(CScreenCaptureFrame)
public:
    CScreenCaptureFrame();
    ~CScreenCaptureFrame() override;

    // The window over the work area less a tenth at each side (full screen comes after).
    bool CreateFrame();
    void SetupToolbar();
    // The floating bar under the region (kept on the screen), or hidden.
    void PlaceToolbarUnder(const CRect& region);
    void HideToolbar();
    // A shown bar back over the frozen screen, taking no activation.
    void RaiseToolbar();
    static const UINT kRaiseToolbar = WM_APP + 2;

    // The ways out; each is true when the capture is done with (and closing).
    bool Complete();
    // The region to the clipboard (told by a note); false when the clipboard refused it.
    bool CopyToClipboard();
    // The save dialog, then the file; false when cancelled or failed (a failure is told).
    bool SaveWithDialog();
    // The region as a file in the capture folder, named by the time; false when that failed.
    bool AutoSave();
    // The region to the editor (a new untitled window) or the splitter; the capture goes on
    // when the target cannot be opened or refuses. The boxes the hand-over raises (a target that
    // waits for its own picture, one that asks about its unsaved work) hold the capture.
    void HandOver(ModeKind kind);
    // The pen width the pen-options slider sets: the mosaic's block side with the mosaic tool,
    // else the shapes' width; the width box shows it unless the width was typed there.
    void SetPenWidth(int width, bool showInBox = true);
    // Writes the picture as the path's kind (a project of one layer for ".kqd").
    static bool WriteCapture(CZVImage& picture, const std::wstring& path);

    // True when the capture may close: nothing drawn would be lost (nothing drawn, or nothing
    // since the picture was saved), its picture has left, or the user chose to discard the
    // drawings, which the capture then closes without asking again. While the question, or any
    // other box that holds the capture, is up the capture does nothing else, and a caller is
    // told No.
    bool MayClose();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL GetToolbarButtonToolTipText(CBCGPToolbarButton* pButton, CString& strTTText) override;

private:
    ThreadDpiAwareScope m_dpiAware;   // made before the view freezes the screen, gone after it

public:
    CScreenCaptureWnd view;
    CSCToolbar toolBar;
    int handedToEditor = 0;
    int handedToSplit = 0;
    int shapePenWidth = 2;
    int mosaicSize = 20;
    int finishBySaving = 0;
    // The program's window the capture was started over: the user is back in it once the capture
    // closes without handing its picture on or showing the start page again.
    HWND cameFrom = nullptr;

protected:
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg LRESULT OnRaiseToolbar(WPARAM, LPARAM);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQueryEndSession(WPARAM, LPARAM);
    afx_msg LRESULT OnEndSession(WPARAM ending, LPARAM);
    afx_msg void OnToolCommand(UINT id);
    afx_msg void OnFontName();
    afx_msg void OnFontSize();
    afx_msg void OnUndo();
    afx_msg void OnReload();
    afx_msg void OnSave();
    afx_msg void OnComplete();
    afx_msg void OnEditor();
    afx_msg void OnSplit();
    afx_msg void OnCloseCommand();
    afx_msg void OnUpdateTool(CCmdUI* pCmdUI);
    afx_msg void OnUpdateHistory(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReload(CCmdUI* pCmdUI);
    afx_msg void OnToggleFullScreen();
    afx_msg LRESULT OnPenColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    // Runs what may show boxes with the capture held: every box and dialog shown meanwhile, by
    // the capture or by the frames it hands to, goes over the capture and holds it with its bar,
    // and no command, key or close of the capture acts until the run is over. False when the
    // capture went under it all the same (a window that owned it closed): nothing of it is left
    // to touch.
    bool WhileHeld(const std::function<void()>& run);

private:
    // The region as a picture; false (nothing made) without pixels.
    bool TakeRegion(CZVImage& picture, bool toClipboard, bool* copied = nullptr);
    void SetPenWidthText();
    // Reads the font-size box into the text font; false when it holds no size.
    bool ReadFontSize();
    // Closes the capture, the start page back when it was shown before; asks first while
    // something drawn would be lost.
    void EscapeFromCapture();
    // The picture has left (copied, saved or handed on): the capture closes without a question.
    void LeaveWithPicture();
    // The picture just went to a file; whether what shows is still what the file holds, nothing
    // drawn, taken back or typed since.
    void MarkSaved();
    bool SavedAsShown() const;
    // A box of the capture's own (a save that failed), held as above.
    void Tell(const CString& text, UINT type);

    bool m_created = false;
    bool m_saved = false;
    unsigned long long m_savedChanges = 0;   // the history's changes at the last save
    bool m_mayClose = false;
    bool m_held = false;   // a box holds the capture
};
