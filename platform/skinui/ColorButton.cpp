/*
 * A colour-picker button that paints the current colour as a swatch beside a combo-style drop
 * arrow, and on click opens a borderless popup palette of colour cells, with an optional automatic
 * entry above the cells and an optional other entry below them that opens the system colour
 * dialog. LayoutPalette turns the colour count and options into rectangles, and HitTestPalette
 * maps a point to a cell index or to kHitAutomatic, kHitOther or kHitNone; the popup uses both for
 * painting, hover and picks. When a pick or dismissal ends the palette, the popup hides itself and
 * posts kPaletteDone with the hit. The button's handler then destroys the popup, applies the pick
 * and sends BN_CLICKED to the parent, and OnChildNotify lets that message through unreflected.
 */
#include "ColorButton.h"
#include <algorithm>
#include "Color.h"
#include "DrawManager.h"
#include "GlobalData.h"
#include "ModalOwner.h"
#include "VisualManager.h"
#include "Win32Owners.h"

namespace {
const int kMargin = 4;
const int kEntryHeight = 24;
// The palette tells its button of the pick by a posted message, so that the palette's window
// is gone only after its own message handling returned.
const UINT kPaletteDone = ::RegisterWindowMessageW(L"SkinUI.ColorPaletteDone");
} // namespace

// Lays out top to bottom: margin, automatic entry, grid rows, other entry, margin. For example, 10
// colours, 4 columns, cell 18 and both entries give width 8 + 72 = 80, automatic (4,4,76,28),
// cells from y 32 over 3 rows to 86, other (4,90,76,114), and size 80x118.
skinui::PaletteLayout skinui::LayoutPalette(int nColors, int nColumns, int nCell, BOOL bAutomatic, BOOL bOther)
{
    PaletteLayout layout;
    // Zero or negative columns become one, so the division and modulo below stay defined.
    nColumns = std::max(1, nColumns);
    nColors = std::max(0, nColors);
    // Rounds up, so a partly filled last row still gets its height.
    const int rows = (nColors + nColumns - 1) / nColumns;
    const int width = kMargin * 2 + nColumns * nCell;
    int y = kMargin;
    if (bAutomatic) {
        layout.automatic = CRect(kMargin, y, width - kMargin, y + kEntryHeight);
        y += kEntryHeight + kMargin;
    }
    for (int i = 0; i < nColors; ++i) {
        const int x = kMargin + (i % nColumns) * nCell, top = y + (i / nColumns) * nCell;
        layout.cells.emplace_back(x, top, x + nCell, top + nCell);
    }
    y += rows * nCell;
    if (bOther) {
        y += kMargin;
        layout.other = CRect(kMargin, y, width - kMargin, y + kEntryHeight);
        y += kEntryHeight;
    }
    layout.size = CSize(width, y + kMargin);
    return layout;
}

int skinui::HitTestPalette(const PaletteLayout& layout, CPoint pt)
{
    // Entries are tested before cells; a disabled entry keeps its default rectangle, and the
    // painter skips it when empty.
    if (layout.automatic.PtInRect(pt))
        return kHitAutomatic;
    if (layout.other.PtInRect(pt))
        return kHitOther;
    for (size_t i = 0; i < layout.cells.size(); ++i)
        if (layout.cells[i].PtInRect(pt))
            return static_cast<int>(i);
    return kHitNone;
}

// The drop-down palette of a colour button.
class CColorPalettePopup : public CWnd {
public:
    explicit CColorPalettePopup(CBCGPColorButton* button) : m_button(button) {}

    BOOL Open()
    {
        // The cell grows with the image scale but never below 16 pixels; a scale of 1.5 gives 27.
        const int cell = std::max(16, static_cast<int>(18 * globalData.GetRibbonImageScale()));
        m_layout = skinui::LayoutPalette(static_cast<int>(m_button->m_Colors.size()), m_button->m_nColumns, cell,
                                         m_button->m_bAutomatic, m_button->m_bOther);
        CRect anchor;
        m_button->GetWindowRect(&anchor);
        MONITORINFO mi = {sizeof(mi)};
        ::GetMonitorInfoW(::MonitorFromRect(&anchor, MONITOR_DEFAULTTONEAREST), &mi);
        const CRect work(mi.rcWork);
        CPoint pt(anchor.left, anchor.bottom);
        // Opens below the button unless that would pass the bottom of the monitor's work area, in
        // which case it opens above.
        if (pt.y + m_layout.size.cy > work.bottom)
            pt.y = anchor.top - m_layout.size.cy;
        // Keeps the palette inside the work area horizontally: with a right edge of 1920, a width
        // of 80 and an anchor left of 1900, x becomes 1840. A palette wider than the work area
        // starts at its left edge.
        pt.x = std::max(work.left, std::min(pt.x, work.right - m_layout.size.cx));
        return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, globalData.RegisterWindowClass(L"SkinUI.ColorPalette"), L"",
                        WS_POPUP | WS_VISIBLE, pt.x, pt.y, m_layout.size.cx, m_layout.size.cy, m_button->GetSafeHwnd(), nullptr);
    }

    const skinui::PaletteLayout& Layout() const { return m_layout; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: {
            CPaintDC dc(this);
            Paint(&dc);
            return 0;
        }
        case WM_ERASEBKGND:
            return TRUE;
        case WM_MOUSEMOVE: {
            const int hot = skinui::HitTestPalette(m_layout, CPoint(GET_X_LPARAM_(lParam), GET_Y_LPARAM_(lParam)));
            // Repaints only when the hot entry changes, not on every move.
            if (hot != m_hot) {
                m_hot = hot;
                Invalidate(FALSE);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            const int hit = skinui::HitTestPalette(m_layout, CPoint(GET_X_LPARAM_(lParam), GET_Y_LPARAM_(lParam)));
            // A release on the margin or between entries leaves the palette open.
            if (hit != skinui::kHitNone)
                Finish(hit);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE)
                Finish(skinui::kHitNone);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                Finish(skinui::kHitNone);
            break;
        case WM_MOUSEACTIVATE:
            // A click on the palette does not activate it, so the window that held activation
            // keeps it.
            return MA_NOACTIVATE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // The cast to short keeps coordinates left of or above the client area negative; a low word of
    // 0xFFFF gives -1, not 65535.
    static int GET_X_LPARAM_(LPARAM l) { return static_cast<short>(LOWORD(l)); }
    static int GET_Y_LPARAM_(LPARAM l) { return static_cast<short>(HIWORD(l)); }

    void Finish(int hit)
    {
        // Only the first outcome counts; later Escape keys, clicks or deactivation post nothing
        // more, so the button gets one kPaletteDone per opening.
        if (m_finished)
            return;
        m_finished = true;
        ShowWindow(SW_HIDE);
        m_button->PostMessage(kPaletteDone, static_cast<WPARAM>(hit));
    }

    void Paint(CDC* pDC)
    {
        CRect client;
        GetClientRect(&client);
        CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
        CBCGPDrawManager dm(*pDC);
        dm.DrawRect(client, globalData.clrWindow, globalData.clrBarShadow);
        const win32::ScopedSelect font(pDC->m_hDC, globalData.fontRegular.GetSafeHandle());
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(globalData.clrWindowText);
        auto entry = [&](const CRect& r, const CString& text, bool hot, COLORREF swatch) {
            if (r.IsRectEmpty())
                return;
            dm.DrawRect(r, hot ? skinui::Lighter(manager->GetAccentColor(), 0.82) : globalData.clrWindow,
                        hot ? manager->GetAccentColor() : globalData.clrBarShadow);
            CRect textRect = r;
            if (swatch != (COLORREF)-1) {
                // The swatch is a square inset 4 pixels inside the entry; a 24-pixel entry gives
                // 16x16. The text is then centred in the width to the right of it.
                CRect sw(r.left + 4, r.top + 4, r.left + r.Height() - 4, r.bottom - 4);
                dm.DrawRect(sw, swatch, globalData.clrBarShadow);
                textRect.left = sw.right;
            }
            pDC->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        };
        entry(m_layout.automatic, m_button->m_strAutoColorText, m_hot == skinui::kHitAutomatic, m_button->m_ColorAutomatic);
        entry(m_layout.other, m_button->m_strOtherText, m_hot == skinui::kHitOther, (COLORREF)-1);
        for (size_t i = 0; i < m_layout.cells.size(); ++i) {
            CRect cell = m_layout.cells[i];
            // A cell equal to the current colour is outlined unless the automatic entry was
            // picked; duplicate colours are all outlined.
            const bool selected = !m_button->m_bAutomaticPicked && m_button->m_Colors[i] == m_button->m_Color;
            if (static_cast<int>(i) == m_hot || selected)
                dm.DrawRect(cell, (COLORREF)-1, manager->GetAccentColor());
            // The inner swatch leaves a 2-pixel ring, so the accent outline stays visible around
            // it.
            cell.DeflateRect(2, 2);
            dm.DrawRect(cell, m_button->m_Colors[i], skinui::Darker(m_button->m_Colors[i], 0.25));
        }
    }

    CBCGPColorButton* m_button;
    skinui::PaletteLayout m_layout;
    int m_hot = skinui::kHitNone;
    bool m_finished = false;
};

IMPLEMENT_DYNCREATE(CBCGPColorButton, CBCGPButton)

BEGIN_MESSAGE_MAP(CBCGPColorButton, CBCGPButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_REGISTERED_MESSAGE(kPaletteDone, OnPaletteDone)
END_MESSAGE_MAP()

CBCGPColorButton::CBCGPColorButton()
{
    int count = 0;
    const COLORREF* colors = CBCGPColor::GetRGBArray(count);
    // The default palette is CBCGPColor's RGB array.
    m_Colors.assign(colors, colors + count);
}

CBCGPColorButton::~CBCGPColorButton()
{
    ClosePopup();
}

void CBCGPColorButton::ClosePopup()
{
    if (m_pPopup) {
        // The popup is destroyed and freed here, and the pointer is cleared so that OnClicked and
        // OnDraw see the palette as closed.
        m_pPopup->DestroyWindow();
        delete m_pPopup;
        m_pPopup = nullptr;
    }
}

CWnd* CBCGPColorButton::GetPopup() const
{
    return m_pPopup;
}

void CBCGPColorButton::SetColor(COLORREF color)
{
    m_Color = color;
    // Any explicit colour ends the automatic state, so OnDraw and the palette show m_Color from
    // then on.
    m_bAutomaticPicked = FALSE;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CBCGPColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable)
{
    m_bAutomatic = bEnable;
    m_strAutoColorText = lpszLabel ? lpszLabel : L"";
    m_ColorAutomatic = colorAutomatic;
}

void CBCGPColorButton::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable)
{
    m_bOther = bEnable;
    m_strOtherText = lpszLabel ? lpszLabel : L"";
    m_bAltColorDlg = bAltColorDlg;
}

void CBCGPColorButton::SetPalette(CPalette* pPalette)
{
    // A null palette or one without a handle leaves the colours unchanged; a palette with no
    // entries empties them.
    if (!pPalette || !pPalette->GetSafeHandle())
        return;
    const int count = pPalette->GetEntryCount();
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(std::max(count, 0)));
    if (count > 0)
        pPalette->GetPaletteEntries(0, static_cast<UINT>(count), entries.data());
    m_Colors.clear();
    for (const PALETTEENTRY& e : entries)
        m_Colors.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
}

void CBCGPColorButton::SetColors(const COLORREF* pColors, int nCount)
{
    // A zero or negative count gives an empty palette.
    m_Colors.assign(pColors, pColors + std::max(nCount, 0));
}

void CBCGPColorButton::SetColumnsNumber(int nColumns)
{
    m_nColumns = std::max(1, nColumns);
}

void CBCGPColorButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    const BOOL disabled = (uiState & ODS_DISABLED) != 0;
    CRect swatch = rect;
    swatch.DeflateRect(3, 3);
    // The arrow takes at most 14 pixels or a third of the inner width. For a 60-pixel button the
    // inner area spans 3 to 57, the arrow spans 43 to 57 and the swatch spans 3 to 41.
    const int arrow = std::min(14, swatch.Width() / 3);
    CRect arrowRect(swatch.right - arrow, swatch.top, swatch.right, swatch.bottom);
    swatch.right -= arrow + 2;
    CBCGPDrawManager dm(*pDC);
    const COLORREF color = m_bAutomaticPicked ? m_ColorAutomatic : m_Color;
    dm.DrawRect(swatch, disabled ? globalData.clrBarFace : color, disabled ? globalData.clrBarShadow : skinui::Darker(globalData.clrBarShadow, 0.2));
    // The drop arrow is drawn pressed while the palette is open.
    CBCGPVisualManager::GetInstance()->OnDrawComboDropButton(pDC, arrowRect, disabled, m_pPopup != nullptr, IsHighlighted());
}

BOOL CBCGPColorButton::OnOtherColor(COLORREF& color)
{
    // Custom colours are static, so every colour button shares them for the life of the process.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(cc);
    // Over the frame the user works in, holding it (from a floated bar: the frame, not the bar).
    cc.hwndOwner = appframe::ModalOwnerOf(m_hWnd);
    cc.rgbResult = color;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | (m_bAltColorDlg ? CC_FULLOPEN : 0);
    // Cancel leaves the passed colour untouched and reports no change.
    if (!::ChooseColorW(&cc))
        return FALSE;
    color = cc.rgbResult;
    return TRUE;
}

void CBCGPColorButton::OnClicked()
{
    // A click while the palette is open only closes it.
    if (m_pPopup) {
        ClosePopup();
        return;
    }
    m_pPopup = new CColorPalettePopup(this);
    // If the window cannot be created, the object is freed and the button stays closed.
    if (!m_pPopup->Open()) {
        delete m_pPopup;
        m_pPopup = nullptr;
    }
    Invalidate(FALSE);
}

LRESULT CBCGPColorButton::OnPaletteDone(WPARAM wParam, LPARAM)
{
    // The popup is gone before the colour dialog can open or the parent hears of a pick.
    ClosePopup();
    OnPalettePicked(static_cast<int>(wParam));
    Invalidate(FALSE);
    return 0;
}

void CBCGPColorButton::OnPalettePicked(int nHit)
{
    bool changed = false;
    // Automatic copies its colour into m_Color and sets the flag; it does not go through SetColor,
    // which would clear that flag.
    if (nHit == skinui::kHitAutomatic) {
        m_Color = m_ColorAutomatic;
        m_bAutomaticPicked = TRUE;
        changed = true;
    } else if (nHit == skinui::kHitOther) {
        COLORREF color = m_Color;
        if (OnOtherColor(color)) {
            SetColor(color);
            changed = true;
        }
    } else if (nHit >= 0 && static_cast<size_t>(nHit) < m_Colors.size()) {
        SetColor(m_Colors[static_cast<size_t>(nHit)]);
        changed = true;
    }
    // The parent hears of a new colour as a click; the click that opened the palette was kept
    // from it.
    if (changed && ::GetParent(m_hWnd)) {
        // The flag is set only for the synchronous send, so OnChildNotify can tell this message
        // from a real click.
        m_bNotifying = TRUE;
        ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        m_bNotifying = FALSE;
    }
}

BOOL CBCGPColorButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Our own notification of a new colour goes past the reflection to the parent.
    if (m_bNotifying && message == WM_COMMAND)
        return FALSE;
    return CBCGPButton::OnChildNotify(message, wParam, lParam, pResult);
}
