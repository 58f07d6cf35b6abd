#pragma once
// The capture's floating tool bar and its own buttons: the pen-width box, which opens the
// pen-options dialog, and the colour swatch, which asks the system colour dialog and posts the
// chosen colour to the capture frame.
#include "MiniFrameWnd.h"
#include "SkinUI.h"

// The tool bar's commands and resources.
enum : UINT {
    IDR_SCREEN_CAPTURE_BAR = 631,
    IDB_SCREEN_CAPTURE_BAR = 633,
    IDD_SC_PEN_OPTIONS = 634,
    IDC_SC_PEN_SLIDER = 1603,
    ID_SC_CROP = 33229,
    ID_SC_RECTANGLE = 33230,
    ID_SC_CIRCLE = 33231,
    ID_SC_LINE = 33232,
    ID_SC_PEN = 33233,
    ID_SC_COMPLETE = 33234,
    ID_SC_EDITOR = 33235,
    ID_SC_CLOSE = 33236,
    ID_SC_UNDO = 33237,
    ID_SC_TEXT = 33238,
    ID_SC_COLOR = 33239,
    ID_SC_FONT = 33240,
    ID_SC_FONT_SIZE = 33241,
    ID_SC_PEN_WIDTH = 33243,
    ID_SC_MOSAIC = 33244,
    ID_SC_SPLIT = 33247,
    ID_SC_SAVE = 33264,
    ID_SC_RELOAD = 33265,
};

// The message that gives the capture frame a pen colour (the COLORREF in lParam).
constexpr UINT WM_SC_PEN_COLOR = WM_APP + 1;

// The tool tip of a command of the bar, untranslated; null for the others.
const wchar_t* CaptureToolTip(UINT id);

class CSCToolbar : public CBCGPToolBar {
    DECLARE_DYNCREATE(CSCToolbar)
public:
    // The buttons' states come from the owner (the frame) while the bar floats.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Shows or hides the button of the command; the bar lays out again.
    void ShowButton(UINT id, BOOL show);
};

// The small frame the bar floats in over the frozen screen. A click on it leaves the capture the
// active window, so that the capture never comes up over it. Owned by the capture, its keys (Escape
// anywhere in it) are the capture's.
class CSCMiniFrame : public CBCGPMiniFrameWnd {
    DECLARE_DYNCREATE(CSCMiniFrame)
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CSCToolbarPenOptions : public CBCGPToolbarEditBoxButton {
    DECLARE_DYNCREATE(CSCToolbarPenOptions)
public:
    CSCToolbarPenOptions();
    explicit CSCToolbarPenOptions(UINT uiID);
    CEdit* CreateEdit(CWnd* pWndParent, const CRect& rect) override;
};

class CSCToolbarColorPicker : public CBCGPToolbarButton {
    DECLARE_DYNCREATE(CSCToolbarColorPicker)
public:
    CSCToolbarColorPicker();
    CSCToolbarColorPicker(UINT uiID, COLORREF initial);

    void CopyFrom(const CBCGPToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CBCGPToolBarImages* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    // A new colour: the button repaints and the frame is told.
    void SetColor(COLORREF color);

    COLORREF color = RGB(255, 0, 0);
    int spare = 0;

private:
    CRect m_swatch;
};
