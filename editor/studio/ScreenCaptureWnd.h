#pragma once
// CScreenCaptureWnd: the capture frame's view. It freezes the primary screen when it is made and
// shows that picture over the whole screen; on it the user picks a region (a drag, or a click on
// the window highlighted under the pointer), adjusts it with a tracker and draws on it with six
// tools. Drawing goes to off-screen buffers: the working picture (committed drawing plus the
// shape being dragged), the committed one (the picture before the current stroke) and the shown
// one, which a 50 ms timer composes from the working picture, the pending text, the tracker,
// the loupe and the highlight. Points are screen pixels throughout.
#include <atomic>
#include <memory>
#include <vector>
#include <gdiplus.h>
#include "AppFrame.h"
#include "BrushCursor.h"
#include "CaptureRules.h"
#include "KQMemDC.h"
#include "KQRectTracker.h"
#include "SCHistoryManage.h"
#include "WordArtInfo.h"

class CScreenCaptureFrame;

// The thread sees the screen in physical pixels while the scope lives (the program itself
// declares no DPI awareness, so at 144 DPI a screen copy would come scaled). The call is looked
// up at run time: systems before it have no scaling to undo.
class ThreadDpiAwareScope {
public:
    ThreadDpiAwareScope();
    ~ThreadDpiAwareScope();
    ThreadDpiAwareScope(const ThreadDpiAwareScope&) = delete;
    ThreadDpiAwareScope& operator=(const ThreadDpiAwareScope&) = delete;

private:
    HANDLE m_previous = nullptr;
};

// While it lives, the windows the thread makes are at the program's own awareness again, scaled
// as the rest of the program: what the capture opens that is not its own (the editor or splitter
// it hands over to, the save and colour dialogs, message boxes, notes). Nothing outside a capture.
class ProgramDpiScope {
public:
    ProgramDpiScope();
    ~ProgramDpiScope();
    ProgramDpiScope(const ProgramDpiScope&) = delete;
    ProgramDpiScope& operator=(const ProgramDpiScope&) = delete;

private:
    HANDLE m_previous = nullptr;
};

class CScreenCaptureWnd : public CWnd {
    DECLARE_DYNAMIC(CScreenCaptureWnd)
public:
    // Message that composes the shown picture (posted by the redraw timer).
    static const UINT kComposeMessage = 0x700;
    enum : UINT_PTR { kCaretTimer = 1, kRedrawTimer = 2 };

    CScreenCaptureWnd();
    ~CScreenCaptureWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A press runs from its button down to its one release: the view holds the mouse meanwhile,
    // and a press whose mouse another window takes ends there as its release at the last point.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetFrame(CScreenCaptureFrame* frame) { m_pFrame = frame; }

    // The region's pixels from the working picture (the whole screen without a region); the
    // caller owns the bitmap. With toClipboard it also goes to the clipboard; copied tells
    // whether it got there (a refusal is shown to the user).
    HBITMAP GetSelectionBitmap(BOOL toClipboard, bool* copied = nullptr);
    // Burns the pending text into the picture and records it.
    void CommitText();
    // Moves the frame's tool bar under the region and shows it.
    void PlaceToolbar();
    // The tool the mouse draws with from now on; the text caret shows with the text tool only.
    // A press still held ends first, as its release at the last point, with the tool that began it.
    void SetTool(ScreenCaptureTool next);
    // Ends a held press as its release at the last point seen would: a change of tool, a command
    // or key acting mid-press, or another window taking the mouse. Nothing without a press.
    void EndPress();
    bool IsPressHeld() const { return m_dragging; }
    // The mosaic tool's cursor for a block of that size.
    void SetMosaicCursor(int width, int height);
    void DestroyMosaicCursor() { m_mosaicCursor.Reset(); }
    // Takes the last record back and draws the others again on the frozen screen; a press held
    // ends first, so its stroke is the record taken back.
    void Undo();
    // The frozen screen again, the region kept: one record that Undo takes back, so the drawings
    // come back with it. Nothing without a drawing since the last reload.
    void Reload();
    // Whether closing would lose something the user made: a record Undo can still take back
    // (drawings hidden by a reload too), or a text still being typed.
    bool HoldsDrawings() const { return history.Count() != 0 || !m_text.full.empty(); }
    // The region, empty when none; setting it hides nothing by itself.
    CRect GetRegion() const { return selection.m_rect; }
    // Back to no region; a press held ends first.
    void ClearRegion();
    // Composes the shown picture now (what the redraw timer has posted).
    void Compose();

    // The buffers, screen-sized, 24 bits a pixel.
    const CKQMemDC& WorkingBuffer() const { return m_working; }
    const CKQMemDC& DisplayBuffer() const { return m_display; }
    // The highlighted window's rectangle, empty when none.
    CRect GetHoverRect() const { return m_hoverRect; }
    // The dashed box round the text being typed, as drawn: the text's extent with room round it.
    CRect GetTextBox() const;
    // The text's face: the family its letters are drawn with for the face asked for (what the
    // system gives for a face it lacks, or for one the text forms cannot draw the generic sans
    // serif they take), which it returns.
    CString SetTextFace(const wchar_t* face);
    bool IsTextEntryActive() const { return m_textEntryActive; }
    const capture::TypedText& GetTypedText() const { return m_text; }
    HCURSOR GetMosaicCursor() const { return m_mosaicCursor.Get(); }
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }

    CKQRectTracker selection;
    std::atomic<int> redrawPending{0};
    std::atomic<int> caretVisible{1};
    COLORREF penColor = RGB(255, 0, 0);
    int penWidth = 2;
    int loupeVisible = 1;
    int tool = kToolSelect;
    CWordArtInfo textStyle;
    CSCHistoryManage history;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnCompose(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CPoint ToScreen(CPoint client) const;
    void CommitStroke();
    void DrawLive(CPoint at);
    void DrawPendingText(CDC& dc);
    void DrawLoupe(CDC& dc);
    void DrawHighlight(Gdiplus::Graphics& graphics);
    // The first visible window under the point other than the capture's own; empty for none.
    CRect FindHighlightRect(CPoint at) const;
    void HideToolbar();

    CScreenCaptureFrame* m_pFrame = nullptr;
    CKQMemDC m_display, m_working, m_committed;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;   // on the working buffer
    int m_screenWidth = 0, m_screenHeight = 0;
    CRect m_hoverRect;
    CPoint m_press, m_current;
    // The tracker drag: hit at the press (negative: outside), the region's size then, and the
    // offsets between the press and the coordinates the handle moves.
    int m_pressHit = -1;
    CSize m_pressSize;
    CPoint m_pressOffset;
    bool m_dragging = false;
    std::vector<POINT> m_stroke;

    bool m_textEntryActive = false;
    CPoint m_textOrigin;
    capture::TypedText m_text;
    int m_lineWidth = 0, m_lineHeight = 0, m_spaceWidth = 0;
    CRect m_textBox;   // the text's extent (empty before the first letter)

    CursorHandle m_mosaicCursor;
};
