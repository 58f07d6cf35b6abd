#pragma once
// CDialogBarEffect: the effect studio's parameter bar. Four adjustments (brightness, contrast,
// saturation, hue) that rebuild the background from the view's base copy, six effect brushes
// with their pen and mosaic sizes, eight selection tools, "Reset image" and "Clear frame".
//
// The adjustment rows always describe the background relative to the base copy: whatever else
// changes the background (a stroke, undo or redo, an effect, a picture handed in) makes the
// background as it is the new base copy and puts the rows back to 0, so no adjustment is ever
// applied twice.
#include <functional>
#include "BarScroll.h"
#include "KQDialogBar.h"
#include "KQFlatButton.h"
#include "KQNumEdit.h"
#include "ZVImage.h"

class CMainFrameEffect;
class CFrameView;

class CDialogBarEffect : public CKQDialogBar {
    DECLARE_DYNAMIC(CDialogBarEffect)
public:
    // The value rows, in the bar's order.
    enum Row { Brightness, Contrast, Saturation, Hue, PenSize, MosaicSize, RowCount };

    CDialogBarEffect();
    ~CDialogBarEffect() override;

    // The controls keep the state the bar gives them (the frame's command route has no
    // handlers for them): the adjustments and "Reset image" are on while there is a picture.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    void SetStudio(CMainFrameEffect* studio) { m_studio = studio; }
    // A new picture: the adjustments to 0, "Pointer" pushed, the size rows hidden, the
    // selection cleared, no frame to clear.
    void ResetBar();
    // Releases the brush buttons and hides the size rows.
    void ResetToolButtons();
    void UpdateTexts();
    void ApplySkin();
    // The background as it is becomes the base copy and the adjustments go back to 0.
    void RetakeBaseCopy();
    // A photo frame was laid on the background: the framed picture becomes the base copy, the
    // picture from before it is kept for "Clear frame", which is enabled.
    void TakeFramedPicture(CZVImage&& unframed);

    // A row takes a value as the user gave it (held to its range) and acts on it: the
    // adjustments are applied, the brush made again. Nothing when the value is the row's
    // already; false when it was refused (no picture).
    bool SetRowValue(Row row, int value);
    int Value(Row row) const { return m_values[row]; }
    // Rebuilds the background from the base copy with the four adjustments.
    void ApplyAdjustments();
    // The brush of the view's tool with the pen and mosaic sizes.
    void ApplyBrushSettings();
    // What a click on one of the bar's buttons does.
    void ClickButton(UINT id);
    // Whether a brush or select button is pushed.
    bool IsPushed(UINT id) const;
    // Where the bar is shorter than its shown controls, it scrolls them.
    CBarScroll& Scroll() { return m_scroll; }

    // Shows the note the bar gives when there is no picture; at the screen point.
    std::function<void(const wchar_t* text, CPoint at)> showNote;
    // Asks whether to reset the picture; true for Yes.
    std::function<bool()> askReset;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnValueSettled(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    // Anchors every control to the bar's width.
    void AnchorControls();
    CBarScroll m_scroll{*this};
    CFrameView* View() const;
    bool HasPicture() const;
    // The note when there is no picture, at the point (the cursor when null); false then.
    bool Guard(const CPoint* at = nullptr);
    bool GuardButton(UINT id);
    // The button's tip keeps quiet until the pointer leaves the button: a note opened under the
    // button is where the tip would open over it.
    void QuietTipOf(UINT id);
    void ShowRow(Row row, bool show);
    // Puts the row's controls on its value.
    void ShowValue(Row row);
    void PushOnly(UINT id);
    // The picture from before the last frame is dropped and "Clear frame" disabled.
    void ForgetUnframed();
    void ClearViewSelection();
    void OnBrush(UINT id, int tool);
    void OnSelectTool(UINT id, int tool);
    void OnResetImage();
    void OnClearFrame();

    CMainFrameEffect* m_studio = nullptr;
    int m_values[RowCount] = {0, 0, 0, 0, 50, 8};
    CBCGPSliderCtrl m_sliders[RowCount];
    CBCGPSpinButtonCtrl m_spins[RowCount];
    CKQNumEdit m_edits[RowCount];
    CKQFlatButton m_buttons[16];
    bool m_quiet = false;
    int m_quietTip = -1;   // the button whose tip keeps quiet, -1 for none
    CZVImage m_work;
};
