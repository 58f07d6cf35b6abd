// The visual manager's drawing of docking panes, tab strips, auto-hide strips, mini frames and
// outlook-bar buttons: flat faces with the look's accent colour on what is active.
#include "VisualManager.h"
#include "DrawManager.h"
#include "GlobalData.h"

// The active pane's caption takes the look's accent colour, and an inactive one a face 0.04 darker
// than the bar's. OnDrawPaneCaptionButton and OnDrawMiniFrame use the same pair, so captions and
// their buttons match. The bar pointer is not used.
void CBCGPVisualManager::OnDrawPaneCaption(CDC* pDC, CBCGPDockingControlBar*, BOOL bActive, CRect rectCaption)
{
    pDC->FillSolidRect(rectCaption, bActive ? GetAccentColor() : skinui::Darker(globalData.clrBarFace, 0.04));
}

COLORREF CBCGPVisualManager::GetPaneCaptionTextColor(BOOL bActive)
{
    // White is the text colour over the accent fill that OnDrawPaneCaption gives an active
    // caption. OnDrawPaneCaptionButton also uses this colour for its glyphs.
    return bActive ? RGB(255, 255, 255) : globalData.clrBarText;
}

CSize CBCGPVisualManager::GetCaptionButtonSize() const
{
    // The side is 14 pixels at scale 1, rounded to the nearest pixel: at a scale of 1.5, 14 * 1.5
    // + 0.5 = 21.5 truncates to 21, giving a 21 x 21 button.
    const int side = static_cast<int>(14 * globalData.GetRibbonImageScale() + 0.5);
    return CSize(side, side);
}

void CBCGPVisualManager::OnDrawPaneCaptionButton(CDC* pDC, CRect rect, UINT nHit, BOOL bPinned, BOOL bActive, BOOL bHighlighted,
                                                 BOOL bPressed)
{
    // The same face rule as OnDrawPaneCaption, so the hover fill is derived from the caption under
    // the button.
    const COLORREF back = bActive ? GetAccentColor() : skinui::Darker(globalData.clrBarFace, 0.04);
    COLORREF glyph = GetPaneCaptionTextColor(bActive);
    // Only a hot or pressed button gets a fill; otherwise the caption already painted shows
    // through. On an active caption the accent is lightened (0.2 hot, 0.35 pressed); on an
    // inactive one the face is darkened (0.1 hot, 0.2 pressed).
    if (bHighlighted || bPressed)
        pDC->FillSolidRect(rect, bActive ? skinui::Lighter(back, bPressed ? 0.35 : 0.2) : skinui::Darker(back, bPressed ? 0.2 : 0.1));
    const CPoint c = rect.CenterPoint();
    CBCGPDrawManager dm(*pDC);
    // The cross is drawn as two pairs of diagonals one pixel apart, giving a stroke two pixels
    // wide over about 9 x 9 pixels around the centre. An nHit other than HTCLOSE or HTMAXBUTTON
    // gets only the hover fill.
    if (nHit == HTCLOSE) {
        dm.DrawLine(c.x - 4, c.y - 4, c.x + 4, c.y + 4, glyph);
        dm.DrawLine(c.x + 4, c.y - 4, c.x - 4, c.y + 4, glyph);
        dm.DrawLine(c.x - 3, c.y - 4, c.x + 5, c.y + 4, glyph);
        dm.DrawLine(c.x + 5, c.y - 4, c.x - 3, c.y + 4, glyph);
    } else if (nHit == HTMAXBUTTON) {
        // A push pin: upright when the pane stays, lying down when it hides itself.
        if (bPinned) {
            dm.DrawRect(CRect(c.x - 3, c.y - 4, c.x + 3, c.y + 2), (COLORREF)-1, glyph);
            dm.DrawLine(c.x - 5, c.y + 2, c.x + 6, c.y + 2, glyph);
            dm.DrawLine(c.x, c.y + 2, c.x, c.y + 6, glyph);
            dm.DrawLine(c.x + 1, c.y - 4, c.x + 1, c.y + 2, glyph);
        } else {
            dm.DrawRect(CRect(c.x - 2, c.y - 3, c.x + 4, c.y + 3), (COLORREF)-1, glyph);
            dm.DrawLine(c.x - 2, c.y - 5, c.x - 2, c.y + 6, glyph);
            dm.DrawLine(c.x - 6, c.y, c.x - 2, c.y, glyph);
            dm.DrawLine(c.x - 2, c.y + 1, c.x + 4, c.y + 1, glyph);
        }
    }
}

void CBCGPVisualManager::OnFillTabArea(CDC* pDC, CRect rect, BOOL bTop)
{
    // The strip is filled with the bar face, then a line is added. For tabs on top it is a 2-pixel
    // accent line along the strip's bottom edge, under the tabs; for tabs below it is a 1-pixel
    // darker line along the top edge. For a strip 24 pixels high on top, the line covers rows 22
    // and 23.
    pDC->FillSolidRect(rect, globalData.clrBarFace);
    CRect line = rect;
    if (bTop)
        line.top = line.bottom - 2;
    else
        line.bottom = line.top + 1;
    pDC->FillSolidRect(line, bTop ? GetAccentColor() : skinui::Darker(globalData.clrBarFace, 0.15));
}

void CBCGPVisualManager::OnDrawTab(CDC* pDC, CRect rect, BOOL bActive, BOOL bHighlighted, BOOL bTop)
{
    // The front tab of a top row is filled with the accent, running into OnFillTabArea's accent
    // line. The front tab of a bottom row takes the window colour with a 2-pixel accent mark along
    // its bottom. Plain inactive tabs draw nothing and keep the strip's fill.
    if (bActive) {
        pDC->FillSolidRect(rect, bTop ? GetAccentColor() : globalData.clrWindow);
        if (!bTop) {
            CRect mark = rect;
            mark.top = mark.bottom - 2;
            pDC->FillSolidRect(mark, GetAccentColor());
        }
    } else if (bHighlighted) {
        pDC->FillSolidRect(rect, skinui::Mix(globalData.clrBarFace, GetAccentColor(), 0.25));
    }
}

COLORREF CBCGPVisualManager::GetTabTextColor(BOOL bActive, BOOL bHighlighted, BOOL bTop)
{
    if (bActive)
        return bTop ? skinui::ReadableOn(globalData.clrBarText, GetAccentColor(), RGB(255, 255, 255))
                    : skinui::ReadableOn(globalData.clrBarText, globalData.clrWindow, globalData.clrWindowText);
    // A hot back tab writes in the accent colour, echoing its accent-tinted fill from OnDrawTab.
    // Other back tabs mix the bar's text and face colours at 0.3.
    return bHighlighted ? GetAccentColor() : skinui::Mix(globalData.clrBarText, globalData.clrBarFace, 0.3);
}

void CBCGPVisualManager::OnDrawAutoHideButton(CDC* pDC, CRect rect, DWORD dwAlignment, BOOL bHighlighted)
{
    // A bar along the edge of the button that faces the frame's border.
    CRect mark = rect;
    // Only the alignment bits count. A bottom alignment, and any other value, falls to the default
    // and marks the bottom edge. The mark is 4 pixels thick and accent coloured while hot.
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT: mark.right = mark.left + 4; break;
    case CBRS_ALIGN_RIGHT: mark.left = mark.right - 4; break;
    case CBRS_ALIGN_TOP: mark.bottom = mark.top + 4; break;
    default: mark.top = mark.bottom - 4; break;
    }
    pDC->FillSolidRect(mark, bHighlighted ? GetAccentColor() : skinui::Darker(globalData.clrBarFace, 0.2));
}

void CBCGPVisualManager::OnDrawMiniFrame(CDC* pDC, CRect rectWindow, CRect rectCaption, BOOL bActive)
{
    // The whole window is filled with the bar face, outlined in the accent (active) or a face 0.3
    // darker, and the caption is then filled over it. The caption colours are the same as a docked
    // pane's.
    pDC->FillSolidRect(rectWindow, globalData.clrBarFace);
    CBCGPDrawManager(*pDC).DrawRect(rectWindow, (COLORREF)-1, bActive ? GetAccentColor() : skinui::Darker(globalData.clrBarFace, 0.3));
    pDC->FillSolidRect(rectCaption, bActive ? GetAccentColor() : skinui::Darker(globalData.clrBarFace, 0.04));
}

void CBCGPVisualManager::OnFillOutlookButton(CDC* pDC, CRect rect, BOOL bActive, BOOL bHighlighted)
{
    // The active button is the bar face mixed with the accent at 0.3, and a hot one at 0.15. After
    // the fill, a 1-pixel darker separator runs along the top, and an active button gets a 3-pixel
    // accent strip on its left edge.
    COLORREF fill = globalData.clrBarFace;
    if (bActive)
        fill = skinui::Mix(globalData.clrBarFace, GetAccentColor(), 0.3);
    else if (bHighlighted)
        fill = skinui::Mix(globalData.clrBarFace, GetAccentColor(), 0.15);
    pDC->FillSolidRect(rect, fill);
    CRect line = rect;
    line.bottom = line.top + 1;
    pDC->FillSolidRect(line, skinui::Darker(globalData.clrBarFace, 0.12));
    if (bActive) {
        CRect mark = rect;
        mark.right = mark.left + 3;
        pDC->FillSolidRect(mark, GetAccentColor());
    }
}
