/*
 * Implements the caption elements that the ribbon bar lays out and draws: a base class with text,
 * state flags and command posting, and buttons, caption buttons, labels, check boxes, progress
 * bars and separators built on it. The bar asks each element for GetRegularSize, gives it a
 * rectangle through SetRect and calls OnDraw. Hot, pressed, disabled and checked states arrive
 * through setters and OnEnable/OnCheck, and each change invalidates only the element's rectangle.
 * A click ends in NotifyCommand, which posts WM_COMMAND with the element's ID. Two free helpers
 * work out a progress bar's filled part and draw a greyed icon for disabled buttons.
 */
#include "RibbonElement.h"
#include <algorithm>
#include <cstdint>
#include <vector>
#include "GlobalData.h"
#include "ToolBarImages.h"
#include "VisualManager.h"

namespace skinui {

// Returns the part of rect to fill for nPos within nMin..nMax. An empty or inverted range gives a
// zero-width chunk, and nPos is clamped first. The multiply is done in long long so wide
// rectangles and large ranges cannot overflow. For example, width 200, range 0–50 and position 25
// gives a chunk 100 wide.
CRect ProgressChunk(const CRect& rect, int nMin, int nMax, int nPos)
{
    CRect chunk = rect;
    if (nMax <= nMin) {
        chunk.right = chunk.left;
        return chunk;
    }
    const int pos = std::max(nMin, std::min(nMax, nPos));
    chunk.right = chunk.left + static_cast<int>(static_cast<long long>(rect.Width()) * (pos - nMin) / (nMax - nMin));
    return chunk;
}

} // namespace skinui

namespace {

// A disabled button's icon: each pixel the icon puts down is greyed and faded into what lies
// under it, as a tool bar's disabled images are.
void DrawDisabledIcon(HDC dc, int x, int y, HICON icon)
{
    // Works on a 16×16, 32-bit top-down DIB; the negative height makes row 0 the top. It copies
    // the background, keeps a copy, draws the icon over it and compares the two.
    constexpr int kSize = 16;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = dib && bits ? ::CreateCompatibleDC(dc) : nullptr;
    // If the DIB or memory DC cannot be made, the icon is drawn normally, not greyed.
    if (!mem) {
        if (dib)
            ::DeleteObject(dib);
        ::DrawIconEx(dc, x, y, icon, kSize, kSize, 0, nullptr, DI_NORMAL);
        return;
    }
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, kSize, kSize, dc, x, y, SRCCOPY);
    ::GdiFlush();
    auto* pixels = static_cast<uint32_t*>(bits);
    std::vector<uint32_t> under(pixels, pixels + kSize * kSize);
    ::DrawIconEx(mem, 0, 0, icon, kSize, kSize, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    for (size_t i = 0; i < under.size(); ++i) {
        const uint32_t drawn = pixels[i] & 0xFFFFFFu, below = under[i] & 0xFFFFFFu;
        // Pixels the icon left unchanged are skipped. An icon pixel that happens to match the
        // background's colour is also left as it is.
        if (drawn == below)
            continue;
        const uint32_t grey = skinui::DisabledPixel(0xFF000000u | drawn);
        const uint32_t alpha = grey >> 24, level = grey & 0xFFu;
        // Each channel becomes level plus the background scaled by (255 − alpha) / 255. For
        // example, alpha 128, level 100 and background 200 give 100 + 200·127/255 = 199.
        const auto channel = [&](int shift) { return (level + ((below >> shift) & 0xFFu) * (255 - alpha) / 255) << shift; };
        pixels[i] = channel(16) | channel(8) | channel(0);
    }
    ::BitBlt(dc, x, y, kSize, kSize, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(dib);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CBCGPBaseRibbonElement

IMPLEMENT_DYNAMIC(CBCGPBaseRibbonElement, CObject)

CBCGPBaseRibbonElement::CBCGPBaseRibbonElement() = default;

CBCGPBaseRibbonElement::~CBCGPBaseRibbonElement() = default;

void CBCGPBaseRibbonElement::SetText(LPCTSTR lpszText)
{
    // A null text is stored as an empty string.
    m_strText = lpszText ? lpszText : L"";
}

// The base element takes no room. Subclasses give their real size.
CSize CBCGPBaseRibbonElement::GetRegularSize(CDC*)
{
    return CSize(0, 0);
}

void CBCGPBaseRibbonElement::OnDraw(CDC*)
{
}

// Uses the regular font, transparent background, single-line vertical centring and an end
// ellipsis. Enabled caption elements take the caption text colour; all others take the status-bar
// colour, which greys disabled ones.
void CBCGPBaseRibbonElement::DrawText(CDC* pDC, const CString& text, CRect rect, UINT nFormat)
{
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    // A button whose command cannot act is drawn grey, on the caption as on the status bar.
    pDC->SetTextColor(m_bOnCaption && !m_bIsDisabled ? manager->GetRibbonCaptionTextColor(TRUE)
                                                     : manager->GetRibbonStatusBarTextColor(m_bIsDisabled));
    pDC->DrawText(text, rect, nFormat | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

// The text width in the regular font plus 2 pixels, so italic overhang or rounding is not clipped.
int CBCGPBaseRibbonElement::TextRoom(CDC* pDC, const CString& text)
{
    const int kOverhang = 2;
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    const int width = pDC->GetTextExtent(text).cx;
    pDC->SelectObject(old);
    return width + kOverhang;
}

void CBCGPBaseRibbonElement::OnMouseMove(CPoint)
{
}

// Static and disabled elements never become pressed.
void CBCGPBaseRibbonElement::OnLButtonDown(CPoint)
{
    if (!IsStatic() && !m_bIsDisabled) {
        m_bIsPressed = TRUE;
        Redraw();
    }
}

// A click happens only when the element was pressed, the release is inside its rectangle and it is
// still enabled. The pressed look is cleared in every case.
void CBCGPBaseRibbonElement::OnLButtonUp(CPoint point)
{
    const BOOL pressed = m_bIsPressed;
    m_bIsPressed = FALSE;
    Redraw();
    if (pressed && m_rect.PtInRect(point) && !m_bIsDisabled)
        OnClick(point);
}

void CBCGPBaseRibbonElement::OnClick(CPoint)
{
    NotifyCommand();
}

// Redraws only when the state really changes, so repeated idle updates cause no repaints.
void CBCGPBaseRibbonElement::OnEnable(BOOL bEnable)
{
    if (m_bIsDisabled != !bEnable) {
        m_bIsDisabled = !bEnable;
        Redraw();
    }
}

void CBCGPBaseRibbonElement::OnCheck(BOOL bCheck)
{
    if (m_bIsChecked != (bCheck != FALSE)) {
        m_bIsChecked = bCheck != FALSE;
        Redraw();
    }
}

// Returns FALSE for ID 0 or when there is no parent window. The command goes to the parent's
// frame, or else straight to its parent.
BOOL CBCGPBaseRibbonElement::NotifyCommand()
{
    if (m_nID == 0 || !m_pParentWnd || !m_pParentWnd->m_hWnd)
        return FALSE;
    CWnd* target = m_pParentWnd->GetParentFrame();
    if (!target)
        target = m_pParentWnd->GetParent();
    // Posted: the handler may change the bar and its elements.
    return target && target->PostMessage(WM_COMMAND, MAKEWPARAM(m_nID, 0), 0);
}

// Invalidates just the element's rectangle, without erasing. Nothing happens before the element
// has a rectangle.
void CBCGPBaseRibbonElement::Redraw()
{
    if (m_pParentWnd && m_pParentWnd->m_hWnd && !m_rect.IsRectEmpty())
        m_pParentWnd->InvalidateRect(&m_rect, FALSE);
}

// ---------------------------------------------------------------------------------------------
// CBCGPRibbonButton

IMPLEMENT_DYNCREATE(CBCGPRibbonButton, CBCGPBaseRibbonElement)

CBCGPRibbonButton::CBCGPRibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon, BOOL bAutoDestroyIcon)
    : m_hIcon(hIcon), m_bAutoDestroyIcon(bAutoDestroyIcon)
{
    m_nID = nID;
    SetText(lpszText);
}

// The icon is destroyed only when the button was told to own it.
CBCGPRibbonButton::~CBCGPRibbonButton()
{
    if (m_hIcon && m_bAutoDestroyIcon)
        ::DestroyIcon(m_hIcon);
}

// The old icon is destroyed before being replaced, if the button owned it. Ownership of the new
// icon follows bAutoDestroyIcon.
void CBCGPRibbonButton::SetIcon(HICON hIcon, BOOL bAutoDestroyIcon)
{
    if (m_hIcon && m_bAutoDestroyIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon;
    m_bAutoDestroyIcon = bAutoDestroyIcon;
}

// 8 pixels of padding, plus 16 for an icon, plus the text room and a 6-pixel gap when both are
// shown. For example, icon and text 50 wide gives 8 + 16 + 52 + 6 = 82. Text is shown when
// m_bShowText is set or there is no icon.
CSize CBCGPRibbonButton::GetRegularSize(CDC* pDC)
{
    int width = 8;
    if (m_hIcon)
        width += 16;
    if (!m_strText.IsEmpty() && (m_bShowText || !m_hIcon))
        width += TextRoom(pDC, m_strText) + (m_hIcon ? 6 : 0);
    return CSize(width, globalData.GetTextHeight() + 8);
}

void CBCGPRibbonButton::OnDraw(CDC* pDC)
{
    // Static buttons get no background, so they do not react to hover or press.
    if (!IsStatic())
        CBCGPVisualManager::GetInstance()->OnFillRibbonButton(pDC, m_rect, m_bIsHighlighted && !m_bIsDisabled,
                                                              m_bIsPressed && !m_bIsDisabled, m_bIsChecked, m_bOnCaption);
    CRect content = m_rect;
    content.DeflateRect(4, 0);
    if (m_hIcon) {
        const int y = content.top + (content.Height() - 16) / 2;
        // With no text shown, the icon is centred. Otherwise it sits at the left and the text
        // starts 6 pixels after it.
        const int x = (m_strText.IsEmpty() || !m_bShowText) ? content.left + (content.Width() - 16) / 2 : content.left;
        if (m_bIsDisabled)
            DrawDisabledIcon(pDC->m_hDC, x, y, m_hIcon);
        else
            ::DrawIconEx(pDC->m_hDC, x, y, m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
        content.left = x + 16 + 6;
    }
    if (!m_strText.IsEmpty() && (m_bShowText || !m_hIcon))
        DrawText(pDC, m_strText, content, m_hIcon ? DT_LEFT : DT_CENTER);
}

// ---------------------------------------------------------------------------------------------
// CBCGPRibbonCaptionCustomButton

IMPLEMENT_DYNCREATE(CBCGPRibbonCaptionCustomButton, CBCGPRibbonButton)

CBCGPRibbonCaptionCustomButton::CBCGPRibbonCaptionCustomButton(UINT nID, HICON hIcon, LPCTSTR lpszText, BOOL bAutoDestroyIcon)
    : CBCGPRibbonButton(nID, lpszText, hIcon, bAutoDestroyIcon)
{
    m_bOnCaption = TRUE;
}

// Adds 12 to the button's size, with a floor of 40. For example, an icon-only button (24) becomes
// 40, and one 82 wide becomes 94.
CSize CBCGPRibbonCaptionCustomButton::GetRegularSize(CDC* pDC)
{
    CSize size = CBCGPRibbonButton::GetRegularSize(pDC);
    // As wide as a window button at least, and with room round the text.
    size.cx = std::max<int>(size.cx + 12, 40);
    return size;
}

// ---------------------------------------------------------------------------------------------
// CBCGPRibbonLabel

IMPLEMENT_DYNCREATE(CBCGPRibbonLabel, CBCGPBaseRibbonElement)

CBCGPRibbonLabel::CBCGPRibbonLabel(LPCTSTR lpszText, BOOL)
{
    SetText(lpszText);
}

// Empty text is measured as a single space, so the label never sizes to just its padding.
CSize CBCGPRibbonLabel::GetRegularSize(CDC* pDC)
{
    return CSize(TextRoom(pDC, m_strText.IsEmpty() ? CString(L" ") : m_strText) + 10, globalData.GetTextHeight() + 8);
}

void CBCGPRibbonLabel::OnDraw(CDC* pDC)
{
    CRect text = m_rect;
    text.DeflateRect(5, 0);
    DrawText(pDC, m_strText, text, DT_LEFT);
}

// ---------------------------------------------------------------------------------------------
// CBCGPRibbonCheckBox

IMPLEMENT_DYNCREATE(CBCGPRibbonCheckBox, CBCGPBaseRibbonElement)

CBCGPRibbonCheckBox::CBCGPRibbonCheckBox(UINT nID, LPCTSTR lpszText)
{
    m_nID = nID;
    SetText(lpszText);
}

// Text width plus the 13-pixel box, a 6-pixel gap and 10 of padding. The 5-pixel left inset used
// in OnDraw falls within that padding.
CSize CBCGPRibbonCheckBox::GetRegularSize(CDC* pDC)
{
    CFont* old = pDC->SelectObject(&globalData.fontRegular);
    const CSize text = pDC->GetTextExtent(m_strText);
    pDC->SelectObject(old);
    return CSize(text.cx + 13 + 6 + 10, globalData.GetTextHeight() + 8);
}

void CBCGPRibbonCheckBox::OnDraw(CDC* pDC)
{
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    manager->OnFillRibbonButton(pDC, m_rect, m_bIsHighlighted && !m_bIsDisabled, m_bIsPressed && !m_bIsDisabled, FALSE, FALSE);
    // The 13-pixel box is centred on the element's mid-line: it starts 6 above the centre.
    const int y = m_rect.CenterPoint().y - 6;
    CRect box(m_rect.left + 5, y, m_rect.left + 5 + 13, y + 13);
    manager->OnDrawCheckBox(pDC, box, m_bIsHighlighted, m_bIsChecked ? 1 : 0, !m_bIsDisabled, FALSE);
    CRect text = m_rect;
    text.left = box.right + 6;
    DrawText(pDC, m_strText, text, DT_LEFT);
}

// ---------------------------------------------------------------------------------------------
// CBCGPRibbonProgressBar

IMPLEMENT_DYNCREATE(CBCGPRibbonProgressBar, CBCGPBaseRibbonElement)

CBCGPRibbonProgressBar::CBCGPRibbonProgressBar(UINT nID, int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    m_nID = nID;
}

CSize CBCGPRibbonProgressBar::GetRegularSize(CDC*)
{
    return CSize(m_nWidth + 8, std::max<int>(m_nHeight, globalData.GetTextHeight() + 8));
}

// A max below min is raised to min, and the current position is clamped into the new range.
void CBCGPRibbonProgressBar::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = std::max(nMin, nMax);
    m_nPos = std::max(m_nMin, std::min(m_nMax, m_nPos));
}

void CBCGPRibbonProgressBar::SetPos(int nPos, BOOL bRedraw)
{
    if (m_bInfiniteMode) {
        // The block wraps round the range.
        const int span = m_nMax - m_nMin + 1;
        // Infinite mode wraps nPos into the range instead of clamping it, and the modulo is made
        // non-negative. For example, range 0–9 and nPos −3 gives 7.
        m_nPos = span > 0 ? m_nMin + ((nPos - m_nMin) % span + span) % span : m_nMin;
    } else {
        m_nPos = std::max(m_nMin, std::min(m_nMax, nPos));
    }
    if (bRedraw)
        Redraw();
}

void CBCGPRibbonProgressBar::OnDraw(CDC* pDC)
{
    CRect bar = m_rect;
    bar.DeflateRect(4, 0);
    // The bar is at most 14 pixels tall and is centred in the element.
    const int height = std::min<int>(m_nHeight - 8, 14);
    bar.top = m_rect.CenterPoint().y - height / 2;
    bar.bottom = bar.top + height;
    CRect chunk = skinui::ProgressChunk(bar, m_nMin, m_nMax, m_nPos);
    // Infinite mode draws a block one fifth of the bar wide, ending where the normal chunk would
    // end and cut at the bar's left edge. For example, on a bar 100 wide at the midpoint, it runs
    // from 30 to 50.
    if (m_bInfiniteMode) {
        const int block = bar.Width() / 5;
        const int x = chunk.right;
        chunk = CRect(std::max<int>(bar.left, x - block), bar.top, std::min<int>(bar.right, x), bar.bottom);
    }
    CBCGPVisualManager::GetInstance()->OnDrawRibbonProgressBar(pDC, bar, chunk, m_bInfiniteMode);
}

// ---------------------------------------------------------------------------------------------
// CBCGPRibbonSeparator

IMPLEMENT_DYNCREATE(CBCGPRibbonSeparator, CBCGPBaseRibbonElement)

CSize CBCGPRibbonSeparator::GetRegularSize(CDC*)
{
    // A fixed 7 pixels wide, as tall as the other text elements.
    return CSize(7, globalData.GetTextHeight() + 8);
}

void CBCGPRibbonSeparator::OnDraw(CDC* pDC)
{
    // Drawing is left to the visual manager, which gets the parent window and the element's
    // rectangle.
    CBCGPVisualManager::GetInstance()->OnDrawSeparator(pDC, m_pParentWnd, m_rect, TRUE);
}
