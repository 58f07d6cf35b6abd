/*
 * Supplies the drawing look that the skinned controls share. A single manager object, held in
 * g_manager and created on first use by GetInstance, answers every paint and colour request. Most
 * methods paint with the colours in globalData, so a look is defined mainly by
 * OnUpdateSystemColors, which overwrites those colours, and by GetAccentColor. Changing the look
 * through SetDefaultManager, or changing the VS2012 accent, runs RecalcGlobalColors: it reloads
 * the system colours, applies the look's overrides, rebuilds the brushes, then sends
 * BCGM_CHANGEVISUALMANAGER to every window of the process and repaints it. CBCGPVisualManager2003
 * adds gradients, CBCGPVisualManagerVS2012 draws flat with a settable accent, and
 * CBCGPVisualManager2013 adjusts the VS2012 colours.
 */
#include "VisualManager.h"
#include <algorithm>
#include <memory>
#include "Button.h"
#include "DrawManager.h"
#include "GlobalData.h"
#include "SkinControls.h"
#include "Win32Owners.h"

// Registered by name, so every module that registers the same string gets the same message ID for
// the look-change broadcast.
const UINT BCGM_CHANGEVISUALMANAGER = ::RegisterWindowMessageW(L"SkinUI.ChangeVisualManager");

namespace {
// Owns the current look; SetDefaultManager replaces it, and GetInstance creates it while it is
// still empty.
std::unique_ptr<CBCGPVisualManager> g_manager;
// The accent used by the VS2012 looks; it lives outside any manager object, so it survives a
// change of look.
COLORREF g_accent = RGB(0, 122, 204);

void FillRect(CDC* pDC, const CRect& rect, COLORREF color)
{
    pDC->FillSolidRect(rect, color);
}

void Frame(CDC* pDC, const CRect& rect, COLORREF color)
{
    CBCGPDrawManager(*pDC).DrawRect(rect, (COLORREF)-1, color);
}

BOOL CALLBACK NotifyChild(HWND hWnd, LPARAM)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hWnd, BCGM_CHANGEVISUALMANAGER, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    return TRUE;
}

BOOL CALLBACK NotifyTopLevel(HWND hWnd, LPARAM)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(hWnd, &process);
    // EnumWindows lists the top-level windows of every process; windows of other processes are
    // skipped.
    if (process != ::GetCurrentProcessId())
        return TRUE;
    // The top-level window is notified first, then all its descendants; the whole tree, frames
    // included, is then invalidated so it repaints in the new colours.
    NotifyChild(hWnd, 0);
    ::EnumChildWindows(hWnd, NotifyChild, 0);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// The system's colours with the look's laid over them; the boxes keep the look's window colours.
void TakeLookColors(CBCGPVisualManager* manager)
{
    // The order matters: system colours load first, so the look's OnUpdateSystemColors overwrites
    // them, and TakeFieldColors runs after both.
    globalData.UpdateSysColors();
    manager->OnUpdateSystemColors();
    globalData.TakeFieldColors();
}
} // namespace

IMPLEMENT_DYNCREATE(CBCGPVisualManager, CObject)
IMPLEMENT_DYNCREATE(CBCGPVisualManager2003, CBCGPVisualManager)
IMPLEMENT_DYNCREATE(CBCGPVisualManagerVS2012, CBCGPVisualManager2003)
IMPLEMENT_DYNCREATE(CBCGPVisualManager2013, CBCGPVisualManagerVS2012)

CBCGPVisualManager::CBCGPVisualManager() = default;
CBCGPVisualManager::~CBCGPVisualManager() = default;

void CBCGPVisualManager::SetDefaultManager(CRuntimeClass* pRTI)
{
    // A null class, or one not derived from CBCGPVisualManager, falls back to the base look.
    if (!pRTI || !pRTI->IsDerivedFrom(RUNTIME_CLASS(CBCGPVisualManager)))
        pRTI = RUNTIME_CLASS(CBCGPVisualManager);
    std::unique_ptr<CObject> made(pRTI->CreateObject());
    // CreateObject returns null for a class without dynamic creation; the previous look then stays
    // and no colours are recalculated.
    if (!made)
        return;   // not creatable: keep the current look
    // Resetting deletes the old manager, so any pointer obtained from an earlier GetInstance call
    // must not be used after this.
    g_manager.reset(static_cast<CBCGPVisualManager*>(made.release()));
    RecalcGlobalColors();
}

CBCGPVisualManager* CBCGPVisualManager::GetInstance()
{
    // First use creates the base look and sets up colours and brushes, but sends no broadcast and
    // repaints nothing.
    if (!g_manager) {
        g_manager = std::make_unique<CBCGPVisualManager>();
        TakeLookColors(g_manager.get());
        g_manager->ModifyGlobalColors();
        globalData.RebuildBrushes();
    }
    return g_manager.get();
}

void CBCGPVisualManager::RecalcGlobalColors()
{
    CBCGPVisualManager* manager = GetInstance();
    TakeLookColors(manager);
    globalData.RebuildBrushes();
    // After the brushes, so that a hook that makes a brush of its own keeps it.
    manager->ModifyGlobalColors();
    // Every window of the process is told of the change and repainted, so callers need no repaint
    // of their own.
    RedrawAll();
}

void CBCGPVisualManager::RedrawAll()
{
    ::EnumWindows(NotifyTopLevel, 0);
}

void CBCGPVisualManager::OnUpdateSystemColors() {}
void CBCGPVisualManager::ModifyGlobalColors() {}

COLORREF CBCGPVisualManager::GetAccentColor()
{
    // In the base look the accent is the system highlight colour as globalData currently holds it.
    return globalData.clrHilite;
}

void CBCGPVisualManager::OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect)
{
    ::FillRect(pDC->m_hDC, rect, GetDlgBackBrush(pDlg));
}

CBrush& CBCGPVisualManager::GetDlgBackBrush(CWnd*)
{
    return globalData.brBarFace;
}

COLORREF CBCGPVisualManager::GetDlgTextColor(CWnd*)
{
    return globalData.clrBarText;
}

void CBCGPVisualManager::OnDrawPushButton(CDC* pDC, CRect rect, CBCGPButton*, BOOL bHighlighted, BOOL bPressed, BOOL bDisabled,
                                          BOOL bDefault)
{
    const COLORREF accent = GetAccentColor();
    // Pressed takes priority over highlighted; an idle button uses a lightened face colour.
    COLORREF fill = skinui::Lighter(globalData.clrBarFace, 0.35);
    if (bPressed)
        fill = skinui::Lighter(accent, 0.6);
    else if (bHighlighted)
        fill = skinui::Lighter(accent, 0.82);
    // The border shows the accent for a default, hot or pressed button, but a disabled button
    // always gets a faded shadow colour.
    const COLORREF border = bDisabled ? skinui::Lighter(globalData.clrBarShadow, 0.4)
                            : (bDefault || bHighlighted || bPressed) ? accent : globalData.clrBarShadow;
    CBCGPDrawManager(*pDC).DrawRect(rect, fill, border);
    // An enabled default button gets a second, paler accent frame one pixel inside its border.
    if (bDefault && !bDisabled) {
        rect.DeflateRect(1, 1);
        Frame(pDC, rect, skinui::Lighter(accent, 0.5));
    }
}

COLORREF CBCGPVisualManager::GetButtonTextColor(CBCGPButton*, BOOL bDisabled)
{
    return bDisabled ? globalData.clrGrayedText : globalData.clrBarText;
}

void CBCGPVisualManager::OnDrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled, BOOL bRadio)
{
    const COLORREF border = !bEnabled ? globalData.clrBarShadow : bHighlighted ? GetAccentColor() : globalData.clrBarDkShadow;
    CBCGPDrawManager dm(*pDC);
    dm.DrawRect(rect, globalData.clrWindow, border);
    // Any nonzero nState draws the same mark, a filled square inset 3 pixels, so checked and
    // indeterminate states look alike.
    if (nState) {
        CRect mark = rect;
        mark.DeflateRect(3, 3);
        const COLORREF fill = skinui::ReadableOn(GetAccentColor(), globalData.clrWindow, globalData.clrWindowText);
        dm.DrawRect(mark, bEnabled ? fill : globalData.clrBarShadow, (COLORREF)-1);
    }
    (void)bRadio;
}

COLORREF CBCGPVisualManager::GetControlBorderColor(BOOL bHighlighted, BOOL bDisabled)
{
    if (bDisabled)
        return skinui::Lighter(globalData.clrBarShadow, 0.3);
    return bHighlighted ? GetAccentColor() : globalData.clrBarShadow;
}

void CBCGPVisualManager::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd*, BOOL bHighlighted, BOOL bDisabled)
{
    Frame(pDC, rect, GetControlBorderColor(bHighlighted, bDisabled));
}

void CBCGPVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted)
{
    COLORREF fill = globalData.clrWindow;
    // Dropped takes priority over highlighted.
    if (bIsDropped)
        fill = skinui::Lighter(GetAccentColor(), 0.6);
    else if (bIsHighlighted)
        fill = skinui::Lighter(GetAccentColor(), 0.82);
    FillRect(pDC, rect, fill);
    // A dark window colour (a black skin) would swallow the bar's dark text colour.
    DrawArrow(pDC, rect, 1,
              bDisabled ? globalData.clrGrayedText : skinui::ReadableOn(globalData.clrBarText, fill, globalData.clrWindowText));
}

void CBCGPVisualManager::OnDrawEditBrowseButton(CDC* pDC, CRect rect, BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    COLORREF fill = skinui::Lighter(globalData.clrBarFace, 0.35);
    if (bPressed)
        fill = skinui::Lighter(GetAccentColor(), 0.6);
    else if (bHighlighted && !bDisabled)
        fill = skinui::Lighter(GetAccentColor(), 0.82);
    FillRect(pDC, rect, fill);
    // A single line on the left edge divides the button from the edit text; its colour never shows
    // the highlight.
    CBCGPDrawManager(*pDC).DrawLine(rect.left, rect.top, rect.left, rect.bottom, GetControlBorderColor(FALSE, bDisabled));
}

void CBCGPVisualManager::OnDrawCaptionButton(CDC* pDC, CRect rect, BCGP_CAPTION_BUTTON nButton, BOOL bHighlighted, BOOL bPressed,
                                             BOOL bDisabled)
{
    COLORREF fill = globalData.clrBarFace, glyph = bDisabled ? globalData.clrGrayedText : globalData.clrBarText;
    // Close uses the same red fill when hot or pressed; the other buttons darken the face, by 0.2
    // when pressed and by 0.1 when hot.
    if (bHighlighted || bPressed) {
        fill = nButton == BCGP_CAPTION_CLOSE ? RGB(232, 17, 35) : skinui::Darker(globalData.clrBarFace, bPressed ? 0.2 : 0.1);
        if (nButton == BCGP_CAPTION_CLOSE)
            glyph = RGB(255, 255, 255);
    }
    FillRect(pDC, rect, fill);
    const CPoint c = rect.CenterPoint();
    CBCGPDrawManager dm(*pDC);
    // Glyphs are drawn about ten pixels across, around the rectangle's centre; button values not
    // listed here get only the fill.
    switch (nButton) {
    case BCGP_CAPTION_CLOSE:
        dm.DrawLine(c.x - 4, c.y - 4, c.x + 5, c.y + 5, glyph);
        dm.DrawLine(c.x + 4, c.y - 4, c.x - 5, c.y + 5, glyph);
        break;
    case BCGP_CAPTION_MINIMIZE:
        dm.DrawLine(c.x - 5, c.y, c.x + 5, c.y, glyph);
        break;
    case BCGP_CAPTION_MAXIMIZE:
        dm.DrawRect(CRect(c.x - 5, c.y - 5, c.x + 5, c.y + 5), (COLORREF)-1, glyph);
        break;
    case BCGP_CAPTION_RESTORE:
        dm.DrawRect(CRect(c.x - 5, c.y - 3, c.x + 3, c.y + 5), (COLORREF)-1, glyph);
        dm.DrawLine(c.x - 3, c.y - 5, c.x + 5, c.y - 5, glyph);
        dm.DrawLine(c.x + 5, c.y - 5, c.x + 5, c.y + 3, glyph);
        break;
    }
}

COLORREF CBCGPVisualManager::GetTreeControlFillColor(CBCGPTreeCtrl*, BOOL bIsSelected, BOOL bIsFocused, BOOL bIsDisabled)
{
    // A selected item shows the accent only while focused and enabled; otherwise it shows the
    // shadow colour.
    if (bIsSelected)
        return bIsFocused && !bIsDisabled ? GetAccentColor() : globalData.clrBarShadow;
    return globalData.clrWindow;
}

COLORREF CBCGPVisualManager::GetTreeControlTextColor(CBCGPTreeCtrl*, BOOL bIsSelected, BOOL bIsFocused, BOOL bIsDisabled)
{
    if (bIsDisabled)
        return globalData.clrGrayedText;
    // White text goes only with a focused selection, matching the accent fill from
    // GetTreeControlFillColor.
    if (bIsSelected && bIsFocused)
        return RGB(255, 255, 255);
    return globalData.clrWindowText;
}

void CBCGPVisualManager::OnDrawProgressBar(CDC* pDC, CBCGPProgressCtrl*, CRect rectProgress, CRect rectChunk, BOOL bInfinite)
{
    OnDrawRibbonProgressBar(pDC, rectProgress, rectChunk, bInfinite);
}

void CBCGPVisualManager::OnDrawRibbonProgressBar(CDC* pDC, CRect rectProgress, CRect rectChunk, BOOL)
{
    CBCGPDrawManager dm(*pDC);
    dm.DrawRect(rectProgress, globalData.clrWindow, globalData.clrBarShadow);
    // An empty chunk, such as zero progress, leaves only the track.
    if (!rectChunk.IsRectEmpty())
        dm.DrawRect(rectChunk, GetAccentColor(), (COLORREF)-1);
}

void CBCGPVisualManager::OnScrollBarFillBackground(CDC* pDC, CBCGPScrollBar*, CRect rect, BOOL, BOOL, BOOL, BOOL, BOOL)
{
    FillRect(pDC, rect, skinui::Lighter(globalData.clrBarFace, 0.4));
}

void CBCGPVisualManager::OnScrollBarDrawThumb(CDC* pDC, CBCGPScrollBar*, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed,
                                              BOOL bDisabled)
{
    // A disabled bar draws no thumb at all, only the track.
    if (bDisabled)
        return;
    // A slim bar inside the track, as flat looks have it.
    rect.DeflateRect(bHorz ? 0 : 3, bHorz ? 3 : 0);
    const COLORREF fill = bPressed ? skinui::Darker(globalData.clrBarShadow, 0.25)
                          : bHighlighted ? skinui::Darker(globalData.clrBarShadow, 0.1) : globalData.clrBarShadow;
    CBCGPDrawManager(*pDC).DrawRect(rect, fill, (COLORREF)-1);
}

void CBCGPVisualManager::OnScrollBarDrawButton(CDC* pDC, CBCGPScrollBar*, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed,
                                               BOOL bFirst, BOOL bDisabled)
{
    COLORREF fill = skinui::Lighter(globalData.clrBarFace, 0.4);
    if (bPressed)
        fill = skinui::Darker(fill, 0.2);
    else if (bHighlighted)
        fill = skinui::Darker(fill, 0.1);
    FillRect(pDC, rect, fill);
    // Arrow codes follow DrawArrow: the first button points left on a horizontal bar and up on a
    // vertical one; the second points right or down.
    const int direction = bHorz ? (bFirst ? 2 : 3) : (bFirst ? 0 : 1);
    DrawArrow(pDC, rect, direction, bDisabled ? globalData.clrGrayedText : skinui::Darker(globalData.clrBarShadow, 0.3));
}

COLORREF CBCGPVisualManager::GetSliderChannelColor()
{
    return globalData.clrBarShadow;
}

COLORREF CBCGPVisualManager::GetSliderSelectionColor()
{
    return skinui::Lighter(GetAccentColor(), 0.4);
}

void CBCGPVisualManager::OnDrawSliderChannel(CDC* pDC, CBCGPSliderCtrl* pSlider, BOOL bVert, CRect rect, BOOL)
{
    // A thin line centred in the channel the control reports.
    CRect line = rect;
    if (bVert) {
        // A vertical channel becomes a 2-pixel-wide column at its centre, a horizontal one a
        // 2-pixel-tall row.
        const int c = line.CenterPoint().x;
        line.left = c - 1;
        line.right = c + 1;
    } else {
        const int c = line.CenterPoint().y;
        line.top = c - 1;
        line.bottom = c + 1;
    }
    CBCGPDrawManager dm(*pDC);
    dm.DrawRect(line, GetSliderChannelColor(), (COLORREF)-1);
    // The selection is read from the live control, and only when it has TBS_ENABLESELRANGE.
    if (pSlider && pSlider->GetSafeHwnd() && (pSlider->GetStyle() & TBS_ENABLESELRANGE)) {
        int start = 0, end = 0;
        start = static_cast<int>(pSlider->SendMessage(TBM_GETSELSTART));
        end = static_cast<int>(pSlider->SendMessage(TBM_GETSELEND));
        int lo = 0, hi = 0;
        pSlider->GetRange(lo, hi);
        // An empty or inverted range or selection draws nothing, which also keeps MulDiv below
        // from dividing by zero.
        if (hi > lo && end > start) {
            CRect sel = line;
            const int length = bVert ? rect.Height() : rect.Width();
            // Maps values onto the channel length. A range of 0 to 100, a selection of 20 to 60
            // and a 200-pixel channel give a = 40 and b = 120 pixels from the start; MulDiv works
            // in 64 bits and rounds.
            const int a = MulDiv(start - lo, length, hi - lo), b = MulDiv(end - lo, length, hi - lo);
            if (bVert) {
                sel.top = rect.top + a;
                sel.bottom = rect.top + b;
            } else {
                sel.left = rect.left + a;
                sel.right = rect.left + b;
            }
            dm.DrawRect(sel, GetSliderSelectionColor(), (COLORREF)-1);
        }
    }
}

void CBCGPVisualManager::OnDrawSliderThumb(CDC* pDC, CBCGPSliderCtrl*, CRect rect, BOOL bIsHighlighted, BOOL bIsPressed,
                                           BOOL bIsDisabled, BOOL, BOOL, BOOL, BOOL)
{
    COLORREF fill = GetAccentColor();
    // The priority is disabled, then pressed, then highlighted.
    if (bIsDisabled)
        fill = globalData.clrBarShadow;
    else if (bIsPressed)
        fill = skinui::Darker(fill, 0.2);
    else if (bIsHighlighted)
        fill = skinui::Lighter(fill, 0.2);
    CBCGPDrawManager(*pDC).DrawRect(rect, fill, (COLORREF)-1);
}

void CBCGPVisualManager::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    FillRect(pDC, rect, globalData.clrWindow);
}

void CBCGPVisualManager::OnDrawPopupWindowBorder(CDC* pDC, CRect rect)
{
    Frame(pDC, rect, globalData.clrBarShadow);
}

COLORREF CBCGPVisualManager::GetPopupWindowTextColor()
{
    return globalData.clrWindowText;
}

void CBCGPVisualManager::OnDrawSpinButton(CDC* pDC, CRect rect, BOOL bUp, BOOL bHorz, BOOL bHighlighted, BOOL bPressed,
                                          BOOL bDisabled)
{
    COLORREF fill = skinui::Lighter(globalData.clrBarFace, 0.35);
    if (bPressed)
        fill = skinui::Lighter(GetAccentColor(), 0.6);
    else if (bHighlighted)
        fill = skinui::Lighter(GetAccentColor(), 0.82);
    CBCGPDrawManager(*pDC).DrawRect(rect, fill, globalData.clrBarShadow);
    const int direction = bHorz ? (bUp ? 3 : 2) : (bUp ? 0 : 1);
    DrawArrow(pDC, rect, direction, bDisabled ? globalData.clrGrayedText : globalData.clrBarText);
}

void CBCGPVisualManager::OnDrawSplitterBar(CDC* pDC, CRect rect)
{
    FillRect(pDC, rect, globalData.clrBarFace);
}

void CBCGPVisualManager::OnFillBarBackground(CDC* pDC, CBCGPBaseControlBar*, CRect rectClient, CRect, BOOL)
{
    FillRect(pDC, rectClient, globalData.clrBarFace);
}

void CBCGPVisualManager::DrawArrow(CDC* pDC, CRect rect, int nDirection, COLORREF clr)
{
    // A small solid triangle centred in the rectangle: 0 up, 1 down, 2 left, 3 right.
    const CPoint c = rect.CenterPoint();
    // The arrow size h is a fifth of the shorter side, at least 2. A 20 by 15 rectangle gives h =
    // 3: a base 6 pixels wide, and for an up arrow the base 1 pixel below centre and the tip 2
    // pixels above.
    const int h = std::max(2, std::min(rect.Width(), rect.Height()) / 5);
    POINT pts[3];
    switch (nDirection) {
    case 0: pts[0] = {c.x - h, c.y + h / 2}; pts[1] = {c.x + h, c.y + h / 2}; pts[2] = {c.x, c.y - h / 2 - 1}; break;
    case 1: pts[0] = {c.x - h, c.y - h / 2}; pts[1] = {c.x + h, c.y - h / 2}; pts[2] = {c.x, c.y + h / 2 + 1}; break;
    case 2: pts[0] = {c.x + h / 2, c.y - h}; pts[1] = {c.x + h / 2, c.y + h}; pts[2] = {c.x - h / 2 - 1, c.y}; break;
    default: pts[0] = {c.x - h / 2, c.y - h}; pts[1] = {c.x - h / 2, c.y + h}; pts[2] = {c.x + h / 2 + 1, c.y}; break;
    }
    // Pen and brush share the colour, so the outline blends into the fill; the selections are
    // declared after the objects, so C++ destroys them first.
    const win32::GdiObject<HBRUSH> brush(::CreateSolidBrush(clr));
    const win32::GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, clr));
    const win32::ScopedSelect selectBrush(pDC->m_hDC, brush.Get()), selectPen(pDC->m_hDC, pen.Get());
    ::Polygon(pDC->m_hDC, pts, 3);
}

// 2003: soft blue-grey faces and gentle gradients.

void CBCGPVisualManager2003::OnUpdateSystemColors()
{
    // Plain drawing keeps the system colours that TakeLookColors has just loaded.
    if (globalData.IsPlainDrawing())
        return;
    globalData.clrBarFace = globalData.clrBtnFace = RGB(221, 231, 242);
    globalData.clrBarShadow = RGB(158, 178, 204);
    globalData.clrBarDkShadow = RGB(110, 130, 160);
    globalData.clrBarHilite = RGB(255, 255, 255);
    globalData.clrBarLight = RGB(236, 242, 249);
    globalData.clrBarText = globalData.clrBtnText = RGB(21, 35, 56);
    globalData.clrBarWindow = RGB(250, 252, 255);
    globalData.clrWindow = RGB(255, 255, 255);
    globalData.clrWindowText = RGB(0, 0, 0);
    globalData.clrHilite = RGB(51, 94, 168);
    globalData.clrTextHilite = RGB(255, 255, 255);
}

COLORREF CBCGPVisualManager2003::GetAccentColor()
{
    // Unlike the VS2012 accent, this one ignores plain drawing.
    return RGB(51, 94, 168);
}

void CBCGPVisualManager2003::OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect)
{
    // Flat: static texts and check boxes draw over the same brush.
    CBCGPVisualManager::OnFillDialog(pDC, pDlg, rect);
}

void CBCGPVisualManager2003::OnDrawPushButton(CDC* pDC, CRect rect, CBCGPButton* pButton, BOOL bHighlighted, BOOL bPressed,
                                              BOOL bDisabled, BOOL bDefault)
{
    // Plain drawing falls back to the base look's flat button.
    if (globalData.IsPlainDrawing()) {
        CBCGPVisualManager::OnDrawPushButton(pDC, rect, pButton, bHighlighted, bPressed, bDisabled, bDefault);
        return;
    }
    COLORREF top = RGB(255, 255, 255), bottom = globalData.clrBarLight;
    // Pressed and highlighted each replace the idle white-to-light pair with a gradient pair of
    // their own.
    if (bPressed) {
        top = RGB(254, 145, 78);
        bottom = RGB(255, 211, 142);
    } else if (bHighlighted) {
        top = RGB(255, 244, 204);
        bottom = RGB(255, 208, 145);
    }
    CBCGPDrawManager dm(*pDC);
    dm.FillGradient(rect, bottom, top, TRUE);
    // The border darkens only for an enabled default button.
    dm.DrawRect(rect, (COLORREF)-1, bDisabled ? globalData.clrBarShadow : bDefault ? globalData.clrBarDkShadow : globalData.clrBarShadow);
}

void CBCGPVisualManager2003::OnDrawProgressBar(CDC* pDC, CBCGPProgressCtrl*, CRect rectProgress, CRect rectChunk, BOOL bInfinite)
{
    // Routed to this class's own ribbon progress drawing, not to the base class's.
    OnDrawRibbonProgressBar(pDC, rectProgress, rectChunk, bInfinite);
}

void CBCGPVisualManager2003::OnDrawRibbonProgressBar(CDC* pDC, CRect rectProgress, CRect rectChunk, BOOL bInfinite)
{
    if (globalData.IsPlainDrawing()) {
        CBCGPVisualManager::OnDrawRibbonProgressBar(pDC, rectProgress, rectChunk, bInfinite);
        return;
    }
    CBCGPDrawManager dm(*pDC);
    dm.DrawRect(rectProgress, globalData.clrWindow, globalData.clrBarShadow);
    if (!rectChunk.IsRectEmpty())
        dm.FillGradient(rectChunk, RGB(51, 94, 168), RGB(125, 166, 223), TRUE);
}

void CBCGPVisualManager2003::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    // Popups get the face-to-white gradient even under plain drawing, since no IsPlainDrawing
    // check is made here.
    CBCGPDrawManager(*pDC).FillGradient(rect, globalData.clrBarFace, RGB(255, 255, 255), TRUE);
}

// VS2012: flat, light grey, with the accent colour of the process.

void CBCGPVisualManagerVS2012::SetAccentColor(AccentColor color)
{
    static const COLORREF kAccents[] = {
        RGB(0, 122, 204),  // blue
        RGB(160, 80, 0),   // brown
        RGB(51, 153, 51),  // green
        RGB(141, 188, 35), // lime
        RGB(216, 0, 115),  // magenta
        RGB(241, 108, 33), // orange
        RGB(230, 113, 184),// pink
        RGB(104, 33, 122), // purple
        RGB(229, 20, 0),   // red
        RGB(0, 171, 169),  // teal
    };
    const size_t index = static_cast<size_t>(color);
    // Values outside the table fall back to the first entry; the cast to size_t turns negative
    // values into huge ones, so they fall back too.
    SetAccentColorRGB(index < std::size(kAccents) ? kAccents[index] : kAccents[0]);
}

void CBCGPVisualManagerVS2012::SetAccentColorRGB(COLORREF color)
{
    // Only the low 24 bits are kept, which drops COLORREF's high-byte flags.
    g_accent = color & 0xFFFFFF;
    // The current look may use it already.
    if (g_manager && g_manager->IsKindOf(RUNTIME_CLASS(CBCGPVisualManagerVS2012)))
        RecalcGlobalColors();
}

COLORREF CBCGPVisualManagerVS2012::GetAccentColorRGB()
{
    return g_accent;
}

COLORREF CBCGPVisualManagerVS2012::GetAccentColor()
{
    // Under plain drawing the system highlight replaces the stored accent, while g_accent keeps
    // its value.
    return globalData.IsPlainDrawing() ? globalData.clrHilite : g_accent;
}

void CBCGPVisualManagerVS2012::OnUpdateSystemColors()
{
    if (globalData.IsPlainDrawing())
        return;
    globalData.clrBarFace = globalData.clrBtnFace = RGB(239, 239, 242);
    globalData.clrBarShadow = RGB(204, 206, 219);
    globalData.clrBarDkShadow = RGB(160, 160, 170);
    globalData.clrBarHilite = RGB(255, 255, 255);
    globalData.clrBarLight = RGB(245, 245, 247);
    globalData.clrBarText = globalData.clrBtnText = RGB(30, 30, 30);
    globalData.clrGrayedText = RGB(162, 164, 165);
    globalData.clrBarWindow = RGB(246, 246, 246);
    globalData.clrWindow = RGB(255, 255, 255);
    globalData.clrWindowText = RGB(30, 30, 30);
    // The highlight and hot-link colours follow g_accent, which is why a new accent only takes
    // effect after RecalcGlobalColors.
    globalData.clrHilite = g_accent;
    globalData.clrTextHilite = RGB(255, 255, 255);
    globalData.clrHotLinkText = g_accent;
}

void CBCGPVisualManagerVS2012::OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect)
{
    CBCGPVisualManager::OnFillDialog(pDC, pDlg, rect);
}

void CBCGPVisualManagerVS2012::OnDrawPushButton(CDC* pDC, CRect rect, CBCGPButton* pButton, BOOL bHighlighted, BOOL bPressed,
                                                BOOL bDisabled, BOOL bDefault)
{
    // Although this class derives from CBCGPVisualManager2003, these forwarding overrides call
    // CBCGPVisualManager directly and so skip the 2003 gradients.
    CBCGPVisualManager::OnDrawPushButton(pDC, rect, pButton, bHighlighted, bPressed, bDisabled, bDefault);
}

void CBCGPVisualManagerVS2012::OnDrawProgressBar(CDC* pDC, CBCGPProgressCtrl* pProgress, CRect rectProgress, CRect rectChunk,
                                                 BOOL bInfinite)
{
    CBCGPVisualManager::OnDrawProgressBar(pDC, pProgress, rectProgress, rectChunk, bInfinite);
}

void CBCGPVisualManagerVS2012::OnDrawRibbonProgressBar(CDC* pDC, CRect rectProgress, CRect rectChunk, BOOL bInfinite)
{
    CBCGPVisualManager::OnDrawRibbonProgressBar(pDC, rectProgress, rectChunk, bInfinite);
}

void CBCGPVisualManagerVS2012::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    CBCGPVisualManager::OnFillPopupWindowBackground(pDC, rect);
}

void CBCGPVisualManagerVS2012::OnDrawPopupWindowBorder(CDC* pDC, CRect rect)
{
    // The popup border uses the accent instead of the base look's shadow colour.
    Frame(pDC, rect, GetAccentColor());
}

// 2013: white and light grey, the accent on selections.

void CBCGPVisualManager2013::OnUpdateSystemColors()
{
    // The VS2012 colours run first; this look then overrides only some of them and keeps VS2012's
    // grayed text, window, highlight, highlight text and hot-link colours.
    CBCGPVisualManagerVS2012::OnUpdateSystemColors();
    // Under plain drawing the VS2012 step has already returned without changes, so this one
    // returns as well.
    if (globalData.IsPlainDrawing())
        return;
    globalData.clrBarFace = globalData.clrBtnFace = RGB(248, 248, 248);
    globalData.clrBarShadow = RGB(198, 198, 198);
    globalData.clrBarDkShadow = RGB(171, 171, 171);
    globalData.clrBarLight = RGB(252, 252, 252);
    globalData.clrBarText = globalData.clrBtnText = RGB(38, 38, 38);
    globalData.clrBarWindow = RGB(255, 255, 255);
    globalData.clrWindowText = RGB(38, 38, 38);
}
