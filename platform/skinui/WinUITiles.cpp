/*
 * Lays out and paints a scrollable board of tiles arranged in groups, with an optional page
 * caption and caption buttons, and provides the child window that hosts it. CBCGPWinUITiles holds
 * the tiles and relays them out through skinui::LayoutTiles after every change, storing each
 * tile's rectangle already shifted by the scroll offset so that hit tests and painting work in
 * client coordinates. Its OnDraw paints the background, captions, visible tiles and a thin scroll
 * bar, and each CBCGPWinUITile paints its own image, header, text, name, badge and border.
 * CBCGPWinUITilesCtrl makes the tiles object on first use and routes paint, hover, press, wheel
 * and tooltip messages to it. A click is reported to the parent with a registered message. Layout
 * waits for the owner window to exist, so Create runs it once the window is made.
 */
#include "WinUITiles.h"
#include <algorithm>
#include <cstdlib>
#include "DrawManager.h"
#include "GlobalData.h"
#include "GraphicsManager.h"
#include "SkinControls.h"

// Windows gives every caller that registers the same string the same message value. The parent
// receives the control's ID in wParam, and in lParam either the tile pointer (ClickTile) or the
// caption button ID (ClickCaptionButton).
const UINT BCGM_ON_CLICK_WINUI_UI_TILE = ::RegisterWindowMessageW(L"SkinUI.OnClickWinUITile");
const UINT BCGM_ON_CLICK_WINUI_UI_CAPTION_BUTTON = ::RegisterWindowMessageW(L"SkinUI.OnClickWinUICaptionButton");

namespace {

const int kGap = 8;         // between tiles
const int kGroupGap = 48;   // between groups
const int kMargin = 24;     // round the content
// The scroll bar's thickness for style 0; other styles double it. AdjustLayout keeps this height
// plus 4 pixels free below the tiles.
const int kScrollBar = 6;

int GroupCaptionHeight()
{
    // AdjustLayout reserves this height above each group only when at least one group has a
    // non-empty caption.
    return globalData.GetTextHeight() + 14;
}

// A font of the text format, or of the regular font at the given pixel height.
void MakeFont(CFont& font, const CBCGPTextFormat& tf, int fallbackHeight, int weight)
{
    // With an empty format, the regular font is copied and only its height and weight are
    // replaced; a negative lfHeight asks for that character height in pixels. With a format set,
    // its own size and weight apply and both fallback arguments are ignored. The CFont must hold
    // no font yet, which is why callers call DeleteObject before making it again.
    LOGFONTW lf = {};
    if (!tf.IsEmpty()) {
        tf.ExportToLogFont(lf);
    } else {
        globalData.fontRegular.GetLogFont(&lf);
        lf.lfHeight = -fallbackHeight;
        lf.lfWeight = weight;
    }
    lf.lfQuality = CLEARTYPE_QUALITY;
    font.CreateFontIndirect(&lf);
}

COLORREF Opaque(const CBCGPColor& color, COLORREF fallback)
{
    // A null colour yields the fallback. OnDraw passes -1 as the border fallback, to mean that no
    // border is drawn.
    return color.IsNull() ? fallback : static_cast<COLORREF>(color);
}

void DrawBadge(CDC* pDC, const CRect& rect, BCGP_WINUI_BADGE_GLYPH glyph, int number, COLORREF color)
{
    CBCGPDrawManager dm(*pDC);
    const CPoint c = rect.CenterPoint();
    // A number of 0 or more takes precedence over the glyph. It is drawn in the bold font,
    // right-aligned and vertically centred in the rectangle; 7 shows as "7". The function returns
    // before any pen is made.
    if (number >= 0) {
        CString text;
        text.Format(L"%d", number);
        CFont* old = pDC->SelectObject(&globalData.fontBold);
        pDC->SetTextColor(color);
        CRect r = rect;
        pDC->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        pDC->SelectObject(old);
        return;
    }
    // Glyphs use a 2-pixel pen and a solid brush of the given colour, about 12 pixels across
    // around the rectangle's centre. The brush is selected only for the shapes that are filled.
    // Any glyph not listed, BCGP_NONE included, draws nothing.
    CPen pen(PS_SOLID, 2, color);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush fill(color);
    switch (glyph) {
    case BCGP_AVAILABLE:
    case BCGP_NEW_MESSAGE: {
        CBrush* oldBrush = pDC->SelectObject(&fill);
        pDC->Ellipse(c.x - 5, c.y - 5, c.x + 6, c.y + 6);
        pDC->SelectObject(oldBrush);
        break;
    }
    case BCGP_PLAYING: {
        CBrush* oldBrush = pDC->SelectObject(&fill);
        POINT pts[] = { { c.x - 4, c.y - 6 }, { c.x + 6, c.y }, { c.x - 4, c.y + 6 } };
        pDC->Polygon(pts, 3);
        pDC->SelectObject(oldBrush);
        break;
    }
    case BCGP_PAUSED:
        dm.DrawRect(CRect(c.x - 5, c.y - 6, c.x - 1, c.y + 6), color, (COLORREF)-1);
        dm.DrawRect(CRect(c.x + 2, c.y - 6, c.x + 6, c.y + 6), color, (COLORREF)-1);
        break;
    case BCGP_ERROR:
    case BCGP_UNAVAILABLE:
        pDC->MoveTo(c.x - 5, c.y - 5);
        pDC->LineTo(c.x + 6, c.y + 6);
        pDC->MoveTo(c.x + 5, c.y - 5);
        pDC->LineTo(c.x - 6, c.y + 6);
        break;
    case BCGP_BUSY:
        pDC->MoveTo(c.x - 6, c.y);
        pDC->LineTo(c.x + 7, c.y);
        break;
    case BCGP_AWAY:
        // In GDI, an Arc whose start and end points are the same draws the whole ellipse, so this
        // is a full circle with two clock hands drawn inside it.
        pDC->Arc(c.x - 7, c.y - 7, c.x + 8, c.y + 8, c.x, c.y - 7, c.x, c.y - 7);
        pDC->MoveTo(c.x, c.y - 4);
        pDC->LineTo(c.x, c.y);
        pDC->LineTo(c.x + 4, c.y);
        break;
    case BCGP_ACTIVITY:
        // Three 3 x 3 dots, 5 pixels apart, centred on the middle one.
        for (int i = -1; i <= 1; ++i)
            dm.DrawRect(CRect(c.x + i * 5 - 1, c.y - 1, c.x + i * 5 + 2, c.y + 2), color, (COLORREF)-1);
        break;
    case BCGP_ALERT:
    case BCGP_ATTENTION:
        // An exclamation mark: a bar from 7 pixels above the centre to 3 below it, and a dot from
        // 5 to 8 below it.
        dm.DrawRect(CRect(c.x - 1, c.y - 7, c.x + 2, c.y + 3), color, (COLORREF)-1);
        dm.DrawRect(CRect(c.x - 1, c.y + 5, c.x + 2, c.y + 8), color, (COLORREF)-1);
        break;
    default:
        break;
    }
    pDC->SelectObject(oldPen);
}

} // namespace

namespace skinui {

// Fills rects in step with tiles and adds one TileGroupLayout per distinct group. It returns the
// content's length along the layout direction, measured from area's starting edge. For empty input
// it returns 0 and leaves groups empty.
int LayoutTiles(const std::vector<TileSlot>& tiles, const CRect& area, CSize square, int gap, int groupGap, int captionHeight,
                bool horizontal, std::vector<CRect>& rects, std::vector<TileGroupLayout>& groups)
{
    rects.assign(tiles.size(), CRect());
    groups.clear();
    // A wide tile spans two squares and the gap between them, so it lines up with two squares
    // placed side by side. With square 120 and gap 8 it is 248 wide.
    const int wideWidth = square.cx * 2 + gap;
    // Groups in the order of their first tile.
    std::vector<int> order;
    // Group IDs need not be sorted or contiguous; each appears once, at the position of its first
    // tile.
    for (const TileSlot& tile : tiles)
        if (std::find(order.begin(), order.end(), tile.group) == order.end())
            order.push_back(tile.group);
    int along = horizontal ? area.left : area.top;
    int extent = 0;
    for (int group : order) {
        const int left = horizontal ? along : area.left;
        // Tiles start below the group's caption band; with captionHeight 0 they start at the
        // area's top.
        const int top = (horizontal ? area.top : along) + captionHeight;
        int maxRight = left, maxBottom = top;
        if (horizontal) {
            // Columns two squares wide, filled top to bottom; a wide tile takes a whole row of
            // its column, two squares share one.
            const int rows = std::max(1, static_cast<int>((area.bottom - top + gap) / (square.cy + gap)));
            int column = 0, row = 0;
            // half means a square already sits in the left half of the current row and the right
            // half is still free.
            bool half = false;
            for (size_t i = 0; i < tiles.size(); ++i) {
                if (tiles[i].group != group)
                    continue;
                // A wide tile cannot share a row with a lone square, so that row is closed and its
                // right half stays empty.
                if (tiles[i].wide && half) {
                    half = false;
                    ++row;
                }
                // When the rows are used up, placement moves to the top of the next column.
                // Columns are wideWidth + gap apart.
                if (row >= rows) {
                    row = 0;
                    ++column;
                }
                int x = left + column * (wideWidth + gap);
                const int y = top + row * (square.cy + gap);
                if (half)
                    x += square.cx + gap;
                rects[i] = CRect(x, y, x + (tiles[i].wide ? wideWidth : square.cx), y + square.cy);
                // With 2 or more rows, square, square, wide places the first square on the left of
                // row 0, the second on the right of row 0, and the wide tile across row 1.
                if (tiles[i].wide || half) {
                    half = false;
                    ++row;
                } else {
                    half = true;
                }
                maxRight = std::max<int>(maxRight, rects[i].right);
                maxBottom = std::max<int>(maxBottom, rects[i].bottom);
            }
        } else {
            // Rows filled left to right, wrapping at the width.
            int x = left, y = top;
            for (size_t i = 0; i < tiles.size(); ++i) {
                if (tiles[i].group != group)
                    continue;
                const int width = tiles[i].wide ? wideWidth : square.cx;
                // A row wraps only when it already holds a tile, so a tile wider than the area
                // still gets a row of its own.
                if (x > left && x + width > area.right) {
                    x = left;
                    y += square.cy + gap;
                }
                rects[i] = CRect(x, y, x + width, y + square.cy);
                x += width + gap;
                maxRight = std::max<int>(maxRight, rects[i].right);
                maxBottom = std::max<int>(maxBottom, rects[i].bottom);
            }
        }
        TileGroupLayout g;
        g.group = group;
        if (horizontal) {
            // The caption spans the group's columns but is never narrower than one column, even
            // for a group with a single square. Each group overwrites extent, and later groups lie
            // further along, so the returned extent is the last group's far edge.
            g.captionRect = CRect(left, area.top, std::max(maxRight, left + wideWidth), area.top + captionHeight);
            along = maxRight + groupGap;
            extent = maxRight - area.left;
        } else {
            // In the vertical layout a caption spans the full width at the group's start, with its
            // tiles below it.
            g.captionRect = CRect(area.left, along, area.right, along + captionHeight);
            along = maxBottom + groupGap;
            extent = maxBottom - area.top;
        }
        groups.push_back(g);
    }
    return extent;
}

} // namespace skinui

// ---------------------------------------------------------------------------------------------
// CBCGPWinUITile

IMPLEMENT_DYNCREATE(CBCGPWinUITile, CObject)

CBCGPWinUITile::CBCGPWinUITile() = default;

CBCGPWinUITile::CBCGPWinUITile(const CString& strName, BCGP_WINUI_TILE_TYPE type, const CBCGPColor& colorText,
                               const CBCGPBrush& brushBackground, const CBCGPColor& colorBorder)
    : m_strName(strName), m_type(type), m_colorText(colorText), m_brushBackground(brushBackground), m_colorBorder(colorBorder)
{
}

CBCGPWinUITile::~CBCGPWinUITile() = default;

// The last argument is ignored. The effect and animation time are only stored; this drawing code
// does not use them.
void CBCGPWinUITile::SetImage(const CBCGPImage& image, int nImageEffect, int nAnimationTime, BOOL)
{
    m_image = image;
    m_nImageEffect = nImageEffect;
    m_nAnimationTime = nAnimationTime;
    Redraw();
}

void CBCGPWinUITile::Redraw()
{
    // Only the tile's own rectangle is invalidated. Nothing happens before the tile belongs to a
    // tiles object with a live owner window, or before layout has given it a non-empty rectangle.
    CWnd* owner = m_pParent ? m_pParent->GetOwner() : nullptr;
    if (owner && owner->m_hWnd && !m_rect.IsRectEmpty())
        owner->InvalidateRect(&m_rect, FALSE);
}

void CBCGPWinUITile::OnDraw(CDC* pDC, BOOL bHot, BOOL bPressed)
{
    // A pressed tile is drawn 2 pixels smaller on every side, border included. An empty background
    // brush falls back to the system highlight colour, and missing text colour to white.
    CRect rect = m_rect;
    if (bPressed)
        rect.DeflateRect(2, 2);
    const BOOL rounded = m_pParent && m_pParent->IsRoundedShapes();
    CBCGPGraphicsManager gm(pDC);
    CBCGPBrush back = m_brushBackground;
    if (back.IsEmpty())
        back = CBCGPBrush(CBCGPColor(globalData.clrHilite));
    if (rounded)
        gm.FillRoundedRectangle(rect, 6, back);
    else
        gm.FillRectangle(rect, back);

    const COLORREF text = Opaque(m_colorText, RGB(255, 255, 255));
    const CSize image = m_image.GetSize();
    // The band at the bottom that is reserved for the name.
    const int nameHeight = globalData.GetTextHeight() + 12;
    if (!m_image.IsEmpty()) {
        // Centred above the name, scaled down (never up) to fit.
        CRect room = rect;
        room.DeflateRect(12, 10);
        // Example: a 120 x 120 tile with text height 16 has a 28-pixel name band. Deflating leaves
        // 96 x 100, and removing 20 for the name leaves a 96 x 80 room for the image.
        room.bottom -= m_strName.IsEmpty() ? 0 : nameHeight - 8;
        // Beside the words on a wide tile, below the title on a square one.
        if (m_type == BCGP_TILE_WIDE && !m_strText.IsEmpty())
            room.left = rect.left + rect.Width() * 11 / 20;
        else if (!m_strHeader.IsEmpty())
            room.top += globalData.GetTextHeight() + 10;
        double scale = 1.0;
        // An image of 200 x 100 in a 96 x 80 room is scaled by min(0.48, 0.8) = 0.48 and drawn at
        // 96 x 48. The max(1, ...) keeps a very thin image from vanishing.
        if (image.cx > room.Width() || image.cy > room.Height())
            scale = std::min(room.Width() / static_cast<double>(image.cx), room.Height() / static_cast<double>(image.cy));
        const int w = std::max(1, static_cast<int>(image.cx * scale)), h = std::max(1, static_cast<int>(image.cy * scale));
        const CPoint c = room.CenterPoint();
        m_image.Draw(pDC, CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h));
    }
    if (!m_strHeader.IsEmpty() || !m_strText.IsEmpty()) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(text);
        // The name's line is kept free only on a tile that has a name.
        CRect room(rect.left + 12, rect.top + 10, rect.right - 12, rect.bottom - (m_strName.IsEmpty() ? 8 : nameHeight));
        if (m_type == BCGP_TILE_WIDE && !m_strText.IsEmpty() && !m_image.IsEmpty())
            room.right = rect.left + rect.Width() * 11 / 20;
        if (!m_strHeader.IsEmpty()) {
            CFont font;
            // Set apart by its size: a bold face may lack the glyphs that the linked faces give
            // the regular one. A header wider than its room (a large scale beside the picture of a
            // wide tile) takes a smaller size, down to the regular text's, then a second line
            // where its words allow one, before it is cut.
            int height = globalData.GetTextHeight() + 6;
            MakeFont(font, CBCGPTextFormat(), height, FW_NORMAL);
            CFont* old = pDC->SelectObject(&font);
            while (height > globalData.GetTextHeight() && pDC->GetTextExtent(m_strHeader).cx > room.Width()) {
                pDC->SelectObject(old);
                font.DeleteObject();
                MakeFont(font, CBCGPTextFormat(), --height, FW_NORMAL);
                pDC->SelectObject(&font);
            }
            // One line's height in the header's final font. room.top moves below the one or two
            // header lines, plus 6 pixels, so the text starts under the header.
            const int line = pDC->GetTextExtent(L"Ag", 2).cy;
            CRect header = room;
            if (pDC->GetTextExtent(m_strHeader).cx > room.Width()) {
                header.bottom = std::min(header.bottom, header.top + 2 * line);
                pDC->DrawText(m_strHeader, header, DT_TOP | DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL);
                room.top += 2 * line + 6;
            } else {
                pDC->DrawText(m_strHeader, header, DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
                room.top += line + 6;
            }
            pDC->SelectObject(old);
        }
        if (!m_strText.IsEmpty()) {
            // Words that take more lines than the room holds (a large scale) take a smaller size,
            // down to two thirds of the regular one, before their last lines are left off.
            const UINT flags = DT_TOP | DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
            CFont smaller;
            CFont* old = pDC->SelectObject(&globalData.fontRegular);
            // Measures the wrapped height at the room's width, in whatever font is selected at the
            // time of the call.
            const auto fits = [&] {
                CRect need(0, 0, room.Width(), 0);
                pDC->DrawText(m_strText, need, flags | DT_CALCRECT);
                return need.Height() <= room.Height();
            };
            LOGFONTW lf = {};
            globalData.fontRegular.GetLogFont(&lf);
            // lfHeight may be negative (character height) or positive (cell height), so its
            // absolute value is used, with the text height when it is 0. For regular 15, sizes 14
            // down to 10 are tried. fits() is checked first with the regular font, so no smaller
            // font is made when the text already fits.
            const int regular = lf.lfHeight ? std::abs(static_cast<int>(lf.lfHeight)) : globalData.GetTextHeight();
            for (int height = regular - 1; height >= regular * 2 / 3 && !fits(); --height) {
                // smaller is still selected at this point, so the regular font is put back before
                // smaller is deleted and made again.
                pDC->SelectObject(&globalData.fontRegular);
                smaller.DeleteObject();
                MakeFont(smaller, CBCGPTextFormat(), height, FW_NORMAL);
                pDC->SelectObject(&smaller);
            }
            pDC->DrawText(m_strText, room, flags | DT_END_ELLIPSIS);
            pDC->SelectObject(old);
        }
    }
    if (!m_strName.IsEmpty()) {
        CFont* old = pDC->SelectObject(&globalData.fontRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(text);
        // The badge's corner is kept clear only when there is a badge.
        const bool badge = m_badgeGlyph != BCGP_NONE || m_nBadgeNumber >= 0;
        CRect name(rect.left + 10, rect.bottom - nameHeight, rect.right - (badge ? 30 : 10), rect.bottom - 4);
        pDC->DrawText(m_strName, name, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
    }
    if (m_badgeGlyph != BCGP_NONE || m_nBadgeNumber >= 0)
        DrawBadge(pDC, CRect(rect.right - 28, rect.bottom - nameHeight, rect.right - 8, rect.bottom - 4), m_badgeGlyph,
                  m_nBadgeNumber, text);

    // The border; hot tiles get a lighter, thicker one.
    COLORREF border = Opaque(m_colorBorder, (COLORREF)-1);
    // -1 stands for no border. A hot tile with no border colour still gets one, lightened from its
    // background brush's colour. Hot tiles get a 2-pixel line, other tiles a 1-pixel line.
    if (bHot)
        border = skinui::Lighter(border != (COLORREF)-1 ? border : static_cast<COLORREF>(back.GetColor()), 0.45);
    if (border != (COLORREF)-1) {
        CBCGPBrush line{ CBCGPColor(border) };
        if (rounded)
            gm.DrawRoundedRectangle(rect, 6, line, bHot ? 2.0 : 1.0);
        else
            gm.DrawRectangle(rect, line, bHot ? 2.0 : 1.0);
    }
}

// ---------------------------------------------------------------------------------------------
// CBCGPScrollBarColorTheme

CBCGPScrollBarColorTheme::CBCGPScrollBarColorTheme(COLORREF clrBase)
    : m_clrFace(skinui::Lighter(clrBase, 0.3)), m_clrThumb(skinui::Darker(clrBase, 0.25)), m_clrThumbHot(skinui::Darker(clrBase, 0.4))
{
}

// ---------------------------------------------------------------------------------------------
// CBCGPWinUITiles

IMPLEMENT_DYNCREATE(CBCGPWinUITiles, CObject)

CBCGPWinUITiles::CBCGPWinUITiles() = default;

CBCGPWinUITiles::~CBCGPWinUITiles() = default;

// A null tile is ignored. The tile's group and parent are set before it is stored, so Redraw and
// AdjustLayout can reach the owner. Every add relays out, but AdjustLayout does nothing until the
// owner window exists.
void CBCGPWinUITiles::Add(CBCGPWinUITile* pTile, int nGroup)
{
    if (!pTile)
        return;
    pTile->m_nGroup = nGroup;
    pTile->m_pParent = this;
    m_tiles.emplace_back(pTile);
    AdjustLayout();
}

// Compares pointers only. Relays out and returns TRUE for the first match, and returns FALSE when
// the tile is not in the list.
BOOL CBCGPWinUITiles::Remove(CBCGPWinUITile* pTile)
{
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        if (it->get() == pTile) {
            m_tiles.erase(it);
            AdjustLayout();
            return TRUE;
        }
    }
    return FALSE;
}

void CBCGPWinUITiles::RemoveAll()
{
    m_tiles.clear();
    AdjustLayout();
}

CBCGPWinUITile* CBCGPWinUITiles::GetTile(int nIndex) const
{
    // An index out of range returns null.
    return nIndex >= 0 && nIndex < GetCount() ? m_tiles[static_cast<size_t>(nIndex)].get() : nullptr;
}

CBCGPWinUITile* CBCGPWinUITiles::HitTest(CPoint point) const
{
    // Returns the first tile in list order whose scrolled rectangle holds the point, so the point
    // is in client coordinates.
    for (const auto& tile : m_tiles)
        if (tile->m_rect.PtInRect(point))
            return tile.get();
    return nullptr;
}

void CBCGPWinUITiles::SetGroupCaption(int nGroup, const CString& strCaption)
{
    // Replaces the caption of a known group or appends a new entry. An empty caption keeps its
    // entry, but AdjustLayout reserves no caption band unless some group's caption is non-empty.
    for (auto& caption : m_groupCaptions) {
        if (caption.first == nGroup) {
            caption.second = strCaption;
            AdjustLayout();
            return;
        }
    }
    m_groupCaptions.emplace_back(nGroup, strCaption);
    AdjustLayout();
}

CString CBCGPWinUITiles::GetGroupCaption(int nGroup) const
{
    for (const auto& caption : m_groupCaptions)
        if (caption.first == nGroup)
            return caption.second;
    return CString();
}

void CBCGPWinUITiles::AddCaptionButton(UINT nID, const CBCGPImage& image, const CString& strName)
{
    // IDs are not checked for duplicates; lookups by ID find the first match. An ID of 0 cannot be
    // told from no button, because the hit tests return 0 for a miss and ClickCaptionButton
    // ignores 0.
    m_captionButtons.push_back({ nID, image, strName, CRect() });
    AdjustLayout();
}

UINT CBCGPWinUITiles::GetCaptionButtonID(int nIndex) const
{
    // An index out of range returns 0.
    return nIndex >= 0 && nIndex < GetCaptionButtonCount() ? m_captionButtons[nIndex].id : 0;
}

CString CBCGPWinUITiles::GetCaptionButtonName(UINT nID) const
{
    for (const auto& button : m_captionButtons)
        if (button.id == nID)
            return button.name;
    return CString();
}

BOOL CBCGPWinUITiles::SetCaptionButtonName(UINT nID, const CString& strName)
{
    for (auto& button : m_captionButtons)
        if (button.id == nID) {
            button.name = strName;
            return TRUE;
        }
    return FALSE;
}

CRect CBCGPWinUITiles::GetCaptionButtonRect(UINT nID) const
{
    for (const auto& button : m_captionButtons)
        if (button.id == nID)
            return button.rect;
    return CRect();
}

UINT CBCGPWinUITiles::CaptionButtonHitTest(CPoint point) const
{
    for (const auto& button : m_captionButtons)
        if (button.rect.PtInRect(point))
            return button.id;
    return 0;
}

void CBCGPWinUITiles::DrawCaptionButtons(CDC* pDC, UINT nHot, UINT nPressed)
{
    for (const auto& button : m_captionButtons) {
        CRect r = button.rect;
        // The hot or pressed fill uses the caption colour, or the bar text colour when none is
        // set, with a second brush argument of 0.35 when pressed and 0.2 when hot.
        if (button.id == nHot || button.id == nPressed) {
            const COLORREF base = m_clrCaption != (COLORREF)-1 ? m_clrCaption : globalData.clrBarText;
            CBCGPGraphicsManager gm(pDC);
            gm.FillRectangle(r, CBCGPBrush(CBCGPColor(base), button.id == nPressed ? 0.35 : 0.2));
        }
        if (button.image.IsEmpty())
            continue;
        // In the caption's colour (the pictures are one-colour line art), centred, scaled down
        // (never up) to fit.
        CBCGPImage image = button.image;
        // The image is tinted only when a caption colour is set; otherwise it is drawn as it is.
        if (m_clrCaption != (COLORREF)-1)
            image.Colorize(m_clrCaption, 1.0);
        const CSize size = image.GetSize();
        CRect room = r;
        room.DeflateRect(4, 4);
        double scale = 1.0;
        if (size.cx > room.Width() || size.cy > room.Height())
            scale = std::min(room.Width() / static_cast<double>(size.cx), room.Height() / static_cast<double>(size.cy));
        const int w = std::max(1, static_cast<int>(size.cx * scale)), h = std::max(1, static_cast<int>(size.cy * scale));
        const CPoint c = room.CenterPoint();
        image.Draw(pDC, CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h));
    }
}

void CBCGPWinUITiles::SetSquareSize(const CSize& size)
{
    // Each side is kept at 16 pixels or more before the tiles are relaid.
    m_sizeSquare = CSize(std::max<int>(16, size.cx), std::max<int>(16, size.cy));
    AdjustLayout();
}

void CBCGPWinUITiles::Redraw()
{
    if (m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->Invalidate(FALSE);
}

void CBCGPWinUITiles::SetScrollOffset(int nOffset)
{
    // The offset is clamped to 0 through m_nScrollRange. Layout reruns only on a real change,
    // because each tile's rectangle already includes the offset.
    const int offset = std::max(0, std::min(nOffset, m_nScrollRange));
    if (offset != m_nScrollOffset) {
        m_nScrollOffset = offset;
        AdjustLayout();
    }
}

void CBCGPWinUITiles::AdjustLayout()
{
    // Until the owner window exists there is no client size, so nothing is laid out; Create calls
    // this again afterwards.
    if (!m_pOwner || !m_pOwner->m_hWnd)
        return;
    CRect client;
    m_pOwner->GetClientRect(&client);
    CRect area = client;
    area.DeflateRect(kMargin, kMargin);
    m_rectCaption = CRect(0, 0, 0, 0);
    if (!m_strCaption.IsEmpty() || !m_captionButtons.empty()) {
        // The caption band is twice the text height plus 8, and the tile area moves down by that
        // plus 8 more.
        const int height = globalData.GetTextHeight() * 2 + 8;
        m_rectCaption = CRect(area.left, area.top, area.right, area.top + height);
        area.top += height + 8;
        // The buttons are squares of the caption's height, from the right end leftwards.
        int right = client.right - 8;
        for (auto& button : m_captionButtons) {
            button.rect = CRect(right - height, client.top + 4, right, client.top + 4 + height);
            right -= height + 2;
        }
        m_rectCaption.right = std::max<LONG>(m_rectCaption.left, std::min<LONG>(m_rectCaption.right, right - 8));
    }
    // Keeps the scroll bar's strip free in both layouts.
    area.bottom -= kScrollBar + 4;
    const bool anyCaption = std::any_of(m_groupCaptions.begin(), m_groupCaptions.end(), [](const auto& c) { return !c.second.IsEmpty(); });
    std::vector<skinui::TileSlot> slots;
    for (const auto& tile : m_tiles)
        slots.push_back({ tile->m_nGroup, tile->m_type == BCGP_TILE_WIDE });
    std::vector<CRect> rects;
    const int extent = skinui::LayoutTiles(slots, area, m_sizeSquare, kGap, kGroupGap, anyCaption ? GroupCaptionHeight() : 0,
                                           m_bHorizontalLayout != FALSE, rects, m_groupRects);
    // The scroll range is how far the content runs past the visible length: an extent of 1500 in a
    // width of 1000 gives 500. The offset is clamped again because a resize can shrink the range.
    const int visible = m_bHorizontalLayout ? area.Width() : area.Height();
    m_nScrollRange = std::max(0, extent - visible);
    m_nScrollOffset = std::min(m_nScrollOffset, m_nScrollRange);
    // The content moves against the offset, so tile and caption rectangles end up in client
    // coordinates.
    const CSize shift = m_bHorizontalLayout ? CSize(-m_nScrollOffset, 0) : CSize(0, -m_nScrollOffset);
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->m_rect = rects[i];
        m_tiles[i]->m_rect.OffsetRect(shift);
    }
    for (auto& group : m_groupRects)
        group.captionRect.OffsetRect(shift);
    m_pOwner->Invalidate(FALSE);
}

void CBCGPWinUITiles::OnDraw(CDC* pDC, const CRect& rectClient, CBCGPWinUITile* pHot, CBCGPWinUITile* pPressed)
{
    if (m_brFill.IsEmpty())
        pDC->FillSolidRect(rectClient, globalData.clrWindow);
    else
        m_brFill.Fill(pDC, rectClient);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrCaption != (COLORREF)-1 ? m_clrCaption : globalData.clrBarText);
    // The page caption is drawn in a light font twice the text height, and only when both the band
    // and the text exist.
    if (!m_rectCaption.IsRectEmpty() && !m_strCaption.IsEmpty()) {
        CFont font;
        MakeFont(font, CBCGPTextFormat(), globalData.GetTextHeight() * 2, FW_LIGHT);
        CFont* old = pDC->SelectObject(&font);
        CRect r = m_rectCaption;
        pDC->DrawText(m_strCaption, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        pDC->SelectObject(old);
    }
    {
        CFont font;
        // Group captions use m_tfCaption when it is set. A group without a caption entry draws an
        // empty string.
        MakeFont(font, m_tfCaption, globalData.GetTextHeight() + 3, FW_NORMAL);
        CFont* old = pDC->SelectObject(&font);
        for (const auto& group : m_groupRects) {
            CRect r = group.captionRect;
            pDC->DrawText(GetGroupCaption(group.group), r, DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        pDC->SelectObject(old);
    }
    // Only tiles that overlap the client area are painted.
    for (const auto& tile : m_tiles)
        if (CRect().IntersectRect(tile->m_rect, rectClient))
            tile->OnDraw(pDC, tile.get() == pHot, tile.get() == pPressed);
    if (m_nScrollRange > 0) {
        // A thin bar along the scroll direction: its thumb shows the visible part.
        const COLORREF face = m_scrollTheme.m_clrFace != (COLORREF)-1 ? m_scrollTheme.m_clrFace : globalData.clrBarLight;
        const COLORREF thumb = m_scrollTheme.m_clrThumb != (COLORREF)-1 ? m_scrollTheme.m_clrThumb : globalData.clrBarShadow;
        const int thickness = m_nScrollBarStyle == 0 ? kScrollBar : kScrollBar * 2;
        const BOOL horz = m_bHorizontalLayout;
        CRect bar = horz ? CRect(rectClient.left + kMargin, rectClient.bottom - thickness - 4, rectClient.right - kMargin,
                                 rectClient.bottom - 4)
                         : CRect(rectClient.right - thickness - 4, rectClient.top + kMargin, rectClient.right - 4,
                                 rectClient.bottom - kMargin);
        pDC->FillSolidRect(bar, face);
        // The thumb is scaled by visible length over total length, and is at least 20 pixels. For
        // length 952 and range 500, total is 1452 and the thumb is MulDiv(952, 952, 1452) = 624.
        // At offset 250 it starts at MulDiv(328, 250, 500) = 164.
        const int length = horz ? bar.Width() : bar.Height();
        const int total = length + m_nScrollRange;
        const int thumbLength = std::max(20, MulDiv(length, length, total));
        const int thumbStart = MulDiv(length - thumbLength, m_nScrollOffset, m_nScrollRange);
        CRect t = horz ? CRect(bar.left + thumbStart, bar.top, bar.left + thumbStart + thumbLength, bar.bottom)
                       : CRect(bar.left, bar.top + thumbStart, bar.right, bar.top + thumbStart + thumbLength);
        pDC->FillSolidRect(t, thumb);
    }
}

// ---------------------------------------------------------------------------------------------
// CBCGPWinUITilesCtrl

IMPLEMENT_DYNCREATE(CBCGPWinUITilesCtrl, CWnd)

CBCGPWinUITilesCtrl::CBCGPWinUITilesCtrl() = default;

CBCGPWinUITilesCtrl::~CBCGPWinUITilesCtrl() = default;

BOOL CBCGPWinUITilesCtrl::Create(const CRect& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    // The class is registered once, on the first Create. CS_DBLCLKS makes double clicks arrive as
    // WM_LBUTTONDBLCLK, which WindowProc treats as a second press. WS_CHILD is always added.
    static LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, L"", dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // One tooltip tool, ID 1, whose text is asked for through TTN_GETDISPINFOW. A tooltip that
    // cannot be made does not fail Create.
    if (m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
        m_toolTip.SetMaxTipWidth(320);
        m_toolTip.AddTool(this, LPSTR_TEXTCALLBACKW, nullptr, 1);
    }
    // The tiles object may already hold tiles added before the window existed. Now that m_hWnd is
    // set, AdjustLayout can place them.
    CBCGPWinUITiles* tiles = GetWinUITiles();
    tiles->SetOwner(this);
    tiles->AdjustLayout();
    return TRUE;
}

CBCGPWinUITiles* CBCGPWinUITilesCtrl::GetWinUITiles()
{
    // Made on first use, so callers can fill in tiles before Create.
    if (!m_pWinUITiles) {
        m_pWinUITiles = std::make_unique<CBCGPWinUITiles>();
        m_pWinUITiles->SetOwner(this);
    }
    return m_pWinUITiles.get();
}

void CBCGPWinUITilesCtrl::ClickTile(CBCGPWinUITile* pTile)
{
    if (!pTile || !m_hWnd)
        return;
    // SendMessage returns only after the parent has handled the click. Nothing is sent for a null
    // tile or before the window exists.
    if (CWnd* parent = GetParent())
        parent->SendMessage(BCGM_ON_CLICK_WINUI_UI_TILE, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(pTile));
}

void CBCGPWinUITilesCtrl::ClickCaptionButton(UINT nID)
{
    if (!nID || !m_hWnd)
        return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(BCGM_ON_CLICK_WINUI_UI_CAPTION_BUTTON, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(nID));
}

void CBCGPWinUITilesCtrl::UpdateToolTip()
{
    if (!m_toolTip.m_hWnd)
        return;
    // One tool for the whole window; its text follows the tile or caption button under the mouse.
    CRect client;
    GetClientRect(&client);
    // A hot caption button overrides the hot tile, and with neither the tool covers the whole
    // client area. Pop hides any tip that is showing, so the next tip shows the text for the new
    // item.
    CRect tool = GetHotTile() ? GetHotTile()->GetRect() : client;
    if (m_hoverButton.Hot())
        tool = GetWinUITiles()->GetCaptionButtonRect(m_hoverButton.Hot());
    m_toolTip.SetToolRect(this, 1, &tool);
    m_toolTip.Pop();
}

LRESULT CBCGPWinUITilesCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Mouse messages are passed to the tooltip before they are handled, so it can track hovering
    // over the window.
    if (m_toolTip.m_hWnd && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        MSG msg = { m_hWnd, message, wParam, lParam };
        m_toolTip.RelayEvent(&msg);
    }
    // The short casts keep coordinates negative when the mouse is left of or above the window
    // during capture. The point is used only by mouse-button and mouse-move handling.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CBCGPWinUITiles* tiles = GetWinUITiles();
    switch (message) {
    case WM_ERASEBKGND:
        // The background is never erased, because the buffered paint covers the whole client area.
        return 1;
    case WM_PAINT: {
        CRect client;
        GetClientRect(&client);
        skinui::PaintBuffered(this, [&](CDC* dc) {
            tiles->OnDraw(dc, client, GetHotTile(), m_pPressed);
            // Caption buttons are painted after the tiles, so their hover fill lies over the
            // caption band.
            tiles->DrawCaptionButtons(dc, m_hoverButton.Hot(), m_nPressedButton);
        });
        return 0;
    }
    case WM_SIZE:
        tiles->AdjustLayout();
        break;
    case WM_MOUSEMOVE: {
        // Both hit tests run on every move, so tile hover and button hover are both updated before
        // the check for a change.
        const bool tileChanged = m_hover.Move(m_hWnd, tiles->HitTest(point));
        const bool buttonChanged = m_hoverButton.Move(m_hWnd, tiles->CaptionButtonHitTest(point));
        if (tileChanged || buttonChanged) {
            UpdateToolTip();
            Invalidate(FALSE);
        }
        return 0;
    }
    case WM_MOUSELEAVE: {
        const bool tileLeft = m_hover.Leave();
        if (m_hoverButton.Leave() || tileLeft)
            Invalidate(FALSE);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A caption button takes the press before any tile. Capture makes sure the release arrives
        // even when it happens outside the window. A button press returns before the focus step.
        m_nPressedButton = tiles->CaptionButtonHitTest(point);
        if (m_nPressedButton) {
            SetCapture();
            Invalidate(FALSE);
            return 0;
        }
        m_pPressed = tiles->HitTest(point);
        if (m_pPressed) {
            SetCapture();
            Invalidate(FALSE);
        }
        // Focus is taken only when the control has WS_TABSTOP.
        if (GetStyle() & WS_TABSTOP)
            SetFocus();
        return 0;
    case WM_LBUTTONUP: {
        if (const UINT button = m_nPressedButton) {
            m_nPressedButton = 0;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            Invalidate(FALSE);
            // The click fires only when the release is over the same button that was pressed.
            if (tiles->CaptionButtonHitTest(point) == button)
                ClickCaptionButton(button);
            return 0;
        }
        CBCGPWinUITile* pressed = m_pPressed;
        m_pPressed = nullptr;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate(FALSE);
        // A press that is released over another tile, or outside any tile, is dropped without a
        // click.
        if (pressed && tiles->HitTest(point) == pressed)
            ClickTile(pressed);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that gains capture. When another window takes it, the press is
        // cancelled without a click.
        if ((m_pPressed || m_nPressedButton) && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_pPressed = nullptr;
            m_nPressedButton = 0;
            Invalidate(FALSE);
        }
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // One notch (delta 120) scrolls half a square: with square width 120, 120 * 120 / 2 / 120
        // = 60 pixels. Turning the wheel up lowers the offset, and the horizontal wheel's sign is
        // flipped. SetScrollOffset clamps the result.
        const int delta = static_cast<short>(HIWORD(wParam));
        tiles->SetScrollOffset(tiles->GetScrollOffset() - delta * tiles->GetSquareSize().cx / 2 / WHEEL_DELTA * (message == WM_MOUSEHWHEEL ? -1 : 1));
        return 0;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (m_toolTip.m_hWnd && header->hwndFrom == m_toolTip.m_hWnd && header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The static string keeps the text alive after the handler returns, since the tooltip
            // reads the pointer later; every control of this class shares it. A caption button's
            // name wins over a tile, and a tile's description follows its tooltip text on a new
            // line.
            static CString text;
            text.Empty();
            if (const UINT button = m_hoverButton.Hot()) {
                text = tiles->GetCaptionButtonName(button);
            } else if (CBCGPWinUITile* hot = GetHotTile()) {
                text = hot->GetToolTipText();
                if (!hot->GetToolTipDescription().IsEmpty())
                    text += (text.IsEmpty() ? L"" : L"\r\n") + hot->GetToolTipDescription();
            }
            info->lpszText = const_cast<LPWSTR>(text.GetString());
            return 0;
        }
        break;
    }
    default:
        // Switching the look changes only colours, so a repaint is enough and layout is kept.
        if (message == BCGM_CHANGEVISUALMANAGER) {
            Invalidate(FALSE);
            return 0;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
