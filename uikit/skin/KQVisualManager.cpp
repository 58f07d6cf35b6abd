/*
 * Computes a colour set for the BCGP framework from one of seven skins and applies it.
 * CKQVisualManager::ModifyGlobalColors reads the framework's global colours, passes them through
 * ApplyKQSkin for the skin found through the variable given to SetSkinVar, writes them back and
 * rebuilds the brushes. Until SetSkinVar is called, skin 1 is used, which leaves the framework's
 * look as it is. The manager also draws scroll-bar thumbs and sliders as flat rectangles in the
 * skin's accent and bar colours, and leaves them to the base managers when plain drawing is on.
 */
#include "KQVisualManager.h"
#include <iterator>

namespace {
// Marks "no colour" for a skin's base or accent; it is also passed to DrawRect in place of a fill
// or border colour.
const COLORREF kNone = static_cast<COLORREF>(-1);
const COLORREF kBarText = RGB(30, 30, 30);
const COLORREF kBlue = RGB(187, 216, 255);

// Skin 0 keeps the framework's colours but for the text and a darker blue accent; skin 1 is
// the framework's look untouched; 2 to 6 colour everything from their base.
const KQSkinEntry kSkins[] = {
    {kNone, CBCGPDrawManager::ColorMakeDarker(kBlue, 0.3), false},
    {kNone, kNone, false},
    {RGB(255, 200, 230), kNone, true},
    {RGB(242, 213, 154), RGB(255, 128, 0), true},
    {RGB(201, 241, 211), kNone, true},
    {kBlue, kNone, true},
    {RGB(189, 170, 253), kNone, true},
};

// Stays null until SetSkinVar. It is read again on each ModifyGlobalColors, so a later change to
// the program's variable takes effect the next time the colours are modified.
unsigned int* g_pSkin = nullptr;   // the program's; never written here

// The accent is taken from the VS2012 manager rather than from globalData, so it can be compared
// with the skin's accent before it is set.
KQSkinColors ReadGlobalColors()
{
    KQSkinColors c;
    c.barFace = globalData.clrBarFace;
    c.barShadow = globalData.clrBarShadow;
    c.barHilite = globalData.clrBarHilite;
    c.barDkShadow = globalData.clrBarDkShadow;
    c.barLight = globalData.clrBarLight;
    c.barText = globalData.clrBarText;
    c.barWindow = globalData.clrBarWindow;
    c.window = globalData.clrWindow;
    c.windowText = globalData.clrWindowText;
    c.textHilite = globalData.clrTextHilite;
    c.accent = CBCGPVisualManagerVS2012::GetAccentColorRGB();
    c.flatLook = globalData.m_bMenuFlatLook;
    return c;
}

// Writes everything except the accent, which ModifyGlobalColors sets on its own through
// SetAccentColorRGB.
void WriteGlobalColors(const KQSkinColors& c)
{
    globalData.clrBarFace = c.barFace;
    globalData.clrBarShadow = c.barShadow;
    globalData.clrBarHilite = c.barHilite;
    globalData.clrBarDkShadow = c.barDkShadow;
    globalData.clrBarLight = c.barLight;
    globalData.clrBarText = c.barText;
    globalData.clrBarWindow = c.barWindow;
    globalData.clrWindow = c.window;
    globalData.clrWindowText = c.windowText;
    globalData.clrTextHilite = c.textHilite;
    globalData.m_bMenuFlatLook = c.flatLook;
}

BOOL PlainDrawing()
{
    return globalData.IsPlainDrawing();
}
} // namespace

// nCount receives the number of entries in kSkins, which is 7.
const KQSkinEntry* GetKQSkinTable(int& nCount)
{
    nCount = static_cast<int>(std::size(kSkins));
    return kSkins;
}

// Returns current unchanged for an index past the table and for skin 1. A full skin keeps the read
// barWindow, windowText and flatLook. For example, skin 2 has no accent, so its accent becomes its
// pink base darkened by 0.3, while skin 3 keeps its own orange.
KQSkinColors ApplyKQSkin(unsigned int nSkin, const KQSkinColors& current)
{
    KQSkinColors c = current;
    if (nSkin >= std::size(kSkins))
        return c;
    const KQSkinEntry& skin = kSkins[nSkin];
    if (!skin.fullSet) {
        if (skin.accent == kNone)
            return c;   // the framework's own colours
        c.barText = kBarText;
        c.accent = skin.accent;
        c.flatLook = TRUE;
        return c;
    }
    const COLORREF b = skin.base;
    c.barText = kBarText;
    c.barFace = b;
    c.barShadow = CBCGPDrawManager::ColorMakeDarker(b, 0.1);
    c.barHilite = CBCGPDrawManager::ColorMakeLighter(b, 0.3);
    c.textHilite = CBCGPDrawManager::ColorMakeLighter(b, 0.2);
    c.barDkShadow = RGB(192, 192, 192);
    c.barLight = CBCGPDrawManager::ColorMakeLighter(b, 0.02);
    c.window = CBCGPDrawManager::ColorMakePale(b, 0.97);
    c.accent = skin.accent != kNone ? skin.accent : CBCGPDrawManager::ColorMakeDarker(b, 0.3);
    return c;
}

void SetSkinVar(unsigned int* pSkin)
{
    g_pSkin = pSkin;
}

// Falls back to 1, the framework's untouched look, when no variable has been set.
unsigned int GetKQSkin()
{
    return g_pSkin ? *g_pSkin : 1;
}

IMPLEMENT_DYNCREATE(CKQVisualManager, CBCGPVisualManager2013)

CKQVisualManager::~CKQVisualManager() = default;

// The accent is set first, as in ModifyGlobalColors, so the colour recomputation it triggers
// cannot overwrite the dark window colours written after it. These colours bypass the skin table.
void CKQVisualManager::SetBlackStyle()
{
    CBCGPVisualManagerVS2012::SetAccentColorRGB(RGB(80, 80, 80));
    globalData.clrWindow = globalData.clrBarWindow = RGB(50, 50, 50);
    globalData.clrWindowText = RGB(255, 255, 255);
    globalData.RebuildBrushes();
}

void CKQVisualManager::ModifyGlobalColors()
{
    // SetAccentColorRGB calls back into this method; the flag makes that nested call return at
    // once.
    if (m_bInModifyColors)
        return;
    m_bInModifyColors = 1;
    const KQSkinColors before = ReadGlobalColors();
    const KQSkinColors after = ApplyKQSkin(GetKQSkin(), before);
    // The accent first: setting it makes the framework recompute its colours (this call is
    // then refused by the flag), which would overwrite colours written before it.
    if (after.accent != before.accent)
        CBCGPVisualManagerVS2012::SetAccentColorRGB(after.accent);
    WriteGlobalColors(after);
    // The brushes follow the colours just written.
    globalData.RebuildBrushes();
    m_bInModifyColors = 0;
}

void CKQVisualManager::OnDrawCaptionButton(CDC* pDC, CRect rect, BCGP_CAPTION_BUTTON nButton, BOOL bHighlighted, BOOL bPressed,
                                           BOOL bDisabled)
{
    CBCGPVisualManager2013::OnDrawCaptionButton(pDC, rect, nButton, bHighlighted, bPressed, bDisabled);
}

// Trees take the window colours whatever their state, so both a skin's window colour and
// SetBlackStyle reach them.
COLORREF CKQVisualManager::GetTreeControlFillColor(CBCGPTreeCtrl*, BOOL, BOOL, BOOL)
{
    return globalData.clrWindow;
}

COLORREF CKQVisualManager::GetTreeControlTextColor(CBCGPTreeCtrl*, BOOL, BOOL, BOOL)
{
    return globalData.clrWindowText;
}

// Draws with the 2003 manager, skipping the 2013 manager's version of this method.
void CKQVisualManager::OnDrawRibbonProgressBar(CDC* pDC, CRect rectProgress, CRect rectChunk, BOOL bInfinite)
{
    CBCGPVisualManager2003::OnDrawRibbonProgressBar(pDC, rectProgress, rectChunk, bInfinite);
}

void CKQVisualManager::OnScrollBarDrawThumb(CDC* pDC, CBCGPScrollBar*, CRect rect, BOOL, BOOL bHighlighted, BOOL bPressed,
                                            BOOL bDisabled)
{
    // With plain drawing, no thumb is drawn at all.
    if (PlainDrawing())
        return;
    // Disabled thumbs use the hilite colour, hovered ones the face colour, and the rest the light
    // colour; a pressed thumb gets a hilite border.
    const COLORREF fill = bDisabled ? globalData.clrBarHilite : bHighlighted ? globalData.clrBarFace : globalData.clrBarLight;
    const COLORREF border = bPressed ? globalData.clrBarHilite : CBCGPVisualManager::GetControlBorderColor(FALSE, FALSE);
    CBCGPDrawManager(*pDC).DrawRect(rect, fill, border);
}

void CKQVisualManager::OnDrawSliderChannel(CDC* pDC, CBCGPSliderCtrl* pSlider, BOOL bVert, CRect rect, BOOL bDrawOnGlass)
{
    if (PlainDrawing()) {
        CBCGPVisualManager::OnDrawSliderChannel(pDC, pSlider, bVert, rect, bDrawOnGlass);
        return;
    }
    // A slider without a window is drawn as a plain filled channel, because its style and range
    // cannot be read.
    const bool live = pSlider && pSlider->GetSafeHwnd();
    const COLORREF c = live && pSlider->IsWindowEnabled() ? GetAccentColor() : globalData.clrBarDkShadow;
    CBCGPDrawManager dm(*pDC);
    if (!live || !(pSlider->GetStyle() & TBS_ENABLESELRANGE)) {
        dm.DrawRect(rect, c, c);
        return;
    }
    dm.DrawRect(rect, CBCGPVisualManager::GetSliderChannelColor(), kNone);
    int lo = 0, hi = 0;
    pSlider->GetRange(lo, hi);
    const int start = static_cast<int>(pSlider->SendMessage(TBM_GETSELSTART));
    const int end = static_cast<int>(pSlider->SendMessage(TBM_GETSELEND));
    // An empty range or an empty selection draws no selection band.
    if (hi > lo && end > start) {
        CRect sel = rect;
        const int length = bVert ? rect.Height() : rect.Width();
        // For example, with range 0 to 100, selection 20 to 60 and a horizontal channel 200 pixels
        // wide: a = 40 and b = 120, so the band runs from left+40 to left+120 and is then narrowed
        // by one pixel at top and bottom.
        const int a = MulDiv(start - lo, length, hi - lo), b = MulDiv(end - lo, length, hi - lo);
        if (bVert) {
            sel.top = rect.top + a;
            sel.bottom = rect.top + b;
            sel.DeflateRect(1, 0);
        } else {
            sel.left = rect.left + a;
            sel.right = rect.left + b;
            sel.DeflateRect(0, 1);
        }
        dm.DrawRect(sel, CBCGPVisualManager::GetSliderSelectionColor(), kNone);
    }
    // The outline is drawn last so that it stays on top of the selection band.
    dm.DrawRect(rect, kNone, globalData.clrBarShadow);
}

// For example, a horizontal rect of (0,0,10,20) is deflated to (1,2,9,18), giving width 8. The top
// is 10-8 = 2 and the bottom is 2+16 = 18. The left is 5-2 = 3 and the right is (3+9)/2+2 = 8, so
// the result is (3,2,8,18).
CRect KQSliderThumbShape(CRect rect, BOOL bVert)
{
    CRect r;
    if (bVert) {
        rect.DeflateRect(2, 1);
        r.left = (rect.left + rect.right) / 2 - rect.Height();
        r.right = r.left + 2 * rect.Height();
        r.top = (rect.top + rect.bottom) / 2 - 2;
        r.bottom = (r.top + rect.bottom) / 2 + 2;
    } else {
        rect.DeflateRect(1, 2);
        r.top = (rect.top + rect.bottom) / 2 - rect.Width();
        r.bottom = r.top + 2 * rect.Width();
        r.left = (rect.left + rect.right) / 2 - 2;
        r.right = (r.left + rect.right) / 2 + 2;
    }
    return r;
}

void CKQVisualManager::OnDrawSliderThumb(CDC* pDC, CBCGPSliderCtrl* pSlider, CRect rect, BOOL bIsHighlighted, BOOL bIsPressed,
                                         BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop, BOOL bRightBottom, BOOL bDrawOnGlass)
{
    if (PlainDrawing()) {
        CBCGPVisualManager::OnDrawSliderThumb(pDC, pSlider, rect, bIsHighlighted, bIsPressed, bIsDisabled, bVert, bLeftTop,
                                              bRightBottom, bDrawOnGlass);
        return;
    }
    // A disabled thumb uses the dark shadow colour for both its fill and its border.
    const COLORREF fill = bIsDisabled ? globalData.clrBarDkShadow : GetAccentColor();
    const COLORREF border = bIsDisabled ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    CBCGPDrawManager(*pDC).DrawRect(KQSliderThumbShape(rect, bVert), fill, border);
}
