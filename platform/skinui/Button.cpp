/*
 * Skins buttons: push buttons are switched to owner drawing, and both WM_DRAWITEM and
 * WM_PRINTCLIENT end in Render, which calls the overridable steps in a fixed order: fill the
 * background, draw the border (shrinking the rectangle), draw image and text, then the focus
 * rectangle. Other button types keep their native drawing. Images are bitmaps or icons, owned or
 * borrowed according to m_bAutoDestroyImage. The hover tracker and the BM_SETSTATE flag feed the
 * highlighted and pressed looks. The link button reuses that pipeline but replaces the fill,
 * border, content and sizing steps, and opens its target through the shell on click.
 */
#include "Button.h"
#include "ToolBarImages.h"
#include <algorithm>
#include "DrawManager.h"
#include "GlobalData.h"
#include "VisualManager.h"
#include "Win32Owners.h"

namespace {
// Gives 0 x 0 for a null handle or when GetObject fails, so callers can size and blit without
// checking first.
CSize BitmapSize(HBITMAP bitmap)
{
    BITMAP bm = {};
    return bitmap && ::GetObjectW(bitmap, sizeof(bm), &bm) ? CSize(bm.bmWidth, bm.bmHeight) : CSize(0, 0);
}

// Only a 32-bit DIB section with readable bits qualifies; GetObject fills a full DIBSECTION only
// for DIB sections. A bitmap whose alpha bytes are all zero counts as having no alpha, so it takes
// the transparent-colour path instead of drawing invisibly.
bool HasAlpha(HBITMAP bitmap)
{
    DIBSECTION ds = {};
    if (::GetObjectW(bitmap, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return false;
    const auto* p = static_cast<const BYTE*>(ds.dsBm.bmBits);
    // abs() because a top-down DIB has a negative height. For 16 x -16 the loop checks 256 pixels:
    // bytes 3, 7, ... 1023.
    const size_t count = static_cast<size_t>(ds.dsBm.bmWidth) * static_cast<size_t>(std::abs(ds.dsBm.bmHeight));
    for (size_t i = 0; i < count; ++i)
        if (p[i * 4 + 3] != 0)
            return true;
    return false;
}

// Id 0 yields null. Otherwise it tries the resource module, then the executable, then a PNG
// resource. The caller owns whatever it returns.
HBITMAP LoadBitmapResource(UINT id)
{
    if (!id)
        return nullptr;
    HINSTANCE module = AfxGetResourceHandle();
    // LR_CREATEDIBSECTION keeps the bitmap a DIB section, so HasAlpha can read its pixels.
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        bitmap = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) {
        // A PNG resource of that id, with its alpha.
        CBCGPToolBarImages png;
        if (png.Load(id))
            bitmap = png.CopyBitmap();
    }
    return bitmap;
}
} // namespace

IMPLEMENT_DYNCREATE(CBCGPButton, CButton)

BEGIN_MESSAGE_MAP(CBCGPButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(BM_SETSTATE, OnSetState)
END_MESSAGE_MAP()

CBCGPButton::~CBCGPButton()
{
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
    FreeImages();
}

void CBCGPButton::SetTooltip(LPCTSTR lpszToolTipText)
{
    // A null text becomes empty, which deactivates an existing tip instead of showing nothing.
    m_strTooltip = lpszToolTipText ? lpszToolTipText : L"";
    ShowTooltipText();
}

// The tip is the button's own: the tip control watches the button's mouse messages itself.
void CBCGPButton::ShowTooltipText()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = ::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    info.lpszText = const_cast<LPWSTR>(m_strTooltip.GetString());
    // The tip control is created lazily and only for non-empty text; after that, each call just
    // updates the text and turns the tip on or off.
    if (!m_toolTip.m_hWnd) {
        if (m_strTooltip.IsEmpty() || !m_toolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX))
            return;
        m_toolTip.SetMaxTipWidth(400);
        m_toolTip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    m_toolTip.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    m_toolTip.Activate(!m_strTooltip.IsEmpty());
}

// Handles are deleted only when owned, but cleared in every case, so a borrowed handle is never
// drawn after it is replaced.
void CBCGPButton::FreeImages()
{
    if (m_bAutoDestroyImage) {
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
        if (m_hBitmapHot)
            ::DeleteObject(m_hBitmapHot);
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
    }
    m_hBitmap = m_hBitmapHot = nullptr;
    m_hIcon = nullptr;
}

void CBCGPButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot)
{
    // The old images are freed under the old ownership flag before the new flag is stored.
    // bAutoDestroy covers both the normal and the hot bitmap.
    FreeImages();
    m_hBitmap = hBitmap;
    m_hBitmapHot = hBitmapHot;
    m_bAutoDestroyImage = bAutoDestroy;
    if (m_hWnd)
        Invalidate();
}

void CBCGPButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId)
{
    // Bitmaps loaded from resources are always owned by the button, so FreeImages deletes them.
    SetImage(LoadBitmapResource(uiBmpResId), TRUE, LoadBitmapResource(uiBmpHotResId));
}

void CBCGPButton::SetImage(HICON hIcon, BOOL bAutoDestroy)
{
    FreeImages();
    m_hIcon = hIcon;
    m_bAutoDestroyImage = bAutoDestroy;
    if (m_hWnd)
        Invalidate();
}

CSize CBCGPButton::GetImageSize() const
{
    CSize size(0, 0);
    // A bitmap takes precedence over an icon when both are set.
    if (m_hBitmap) {
        size = BitmapSize(m_hBitmap);
    } else if (m_hIcon) {
        ICONINFO ii = {};
        if (::GetIconInfo(m_hIcon, &ii)) {
            const win32::GdiObject<HBITMAP> color(ii.hbmColor), mask(ii.hbmMask);
            size = BitmapSize(ii.hbmColor ? ii.hbmColor : ii.hbmMask);
            // A monochrome icon stacks its AND and XOR masks in one bitmap, so a 32 x 64 mask
            // gives a 32 x 32 image.
            if (!ii.hbmColor)
                size.cy /= 2;
        }
    }
    // Scaling truncates: a 16 x 16 image at scale 1.5 reports 24 x 24, and at 1.3 reports 20 x 20.
    if (m_bAutoScale && globalData.GetRibbonImageScale() > 1.0) {
        size.cx = static_cast<int>(size.cx * globalData.GetRibbonImageScale());
        size.cy = static_cast<int>(size.cy * globalData.GetRibbonImageScale());
    }
    return size;
}

void CBCGPButton::SetFaceColor(COLORREF crFace, BOOL bRedraw)
{
    m_clrFace = crFace;
    if (bRedraw && m_hWnd)
        Invalidate();
}

BOOL CBCGPButton::PreCreateWindow(CREATESTRUCT& cs)
{
    const DWORD type = cs.style & BS_TYPEMASK;
    // Push, default-push and owner-draw buttons are drawn here; check boxes, radios and group
    // boxes keep their native look.
    m_bPushButton = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
    if (m_bPushButton)
        cs.style = (cs.style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CBCGPButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ShowTooltipText();
    const DWORD type = GetStyle() & BS_TYPEMASK;
    // Controls subclassed from a dialog template already exist, so their style is changed in place
    // rather than in PreCreateWindow.
    m_bPushButton = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
    if (m_bPushButton && type != BS_OWNERDRAW) {
        // The default-button state is read from the dialog (DM_GETDEFID) once owner drawn.
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, (GetStyle() & ~BS_TYPEMASK) | BS_OWNERDRAW);
        Invalidate();
    }
}

void CBCGPButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    Render(pDC, lpDIS->rcItem, lpDIS->itemState);
}

LRESULT CBCGPButton::OnPrintClient(WPARAM wParam, LPARAM)
{
    // WM_PRINTCLIENT carries no DRAWITEMSTRUCT, so the owner-draw state flags are rebuilt from the
    // window itself.
    if (!m_bPushButton)
        return Default();
    CRect client;
    GetClientRect(&client);
    UINT state = 0;
    if (!IsWindowEnabled())
        state |= ODS_DISABLED;
    if (GetState() & BST_PUSHED)
        state |= ODS_SELECTED;
    if (::GetFocus() == m_hWnd)
        state |= ODS_FOCUS;
    Render(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client, state);
    return 0;
}

LRESULT CBCGPButton::OnSetState(WPARAM wParam, LPARAM)
{
    // Default runs first so the native pushed state changes; m_bPushed mirrors it, and
    // OnDrawBorder then draws the button pressed.
    const LRESULT result = Default();
    m_bPushed = wParam != 0;
    return result;
}

void CBCGPButton::Render(CDC* pDC, CRect rect, UINT uiState)
{
    // SaveDC/RestoreDC undo the fonts and colours the steps select, whichever overrides run. The
    // focus rectangle uses the full rect, not the one shrunk by the border.
    const int saved = pDC->SaveDC();
    OnFillBackground(pDC, rect);
    CRect inner = rect;
    OnDrawBorder(pDC, inner, uiState);
    OnDraw(pDC, inner, uiState);
    if ((uiState & ODS_FOCUS) && m_bDrawFocus && !(uiState & ODS_NOFOCUSRECT))
        OnDrawFocusRect(pDC, rect);
    pDC->RestoreDC(saved);
}

void CBCGPButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    // What lies around a flat button: the parent's skin.
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    // A custom face colour applies only to non-3D styles; for 3D the visual manager paints the
    // face over the dialog background.
    if (m_clrFace != (COLORREF)-1 && m_nFlatStyle != BUTTONSTYLE_3D)
        pDC->FillSolidRect(rectClient, m_clrFace);
    else
        ::FillRect(pDC->m_hDC, rectClient, manager->GetDlgBackBrush(GetParent()));
}

void CBCGPButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    CBCGPVisualManager* manager = CBCGPVisualManager::GetInstance();
    const BOOL disabled = (uiState & ODS_DISABLED) != 0;
    const BOOL pressed = (uiState & ODS_SELECTED) != 0 || m_bPushed;
    BOOL isDefault = FALSE;
    if (m_hWnd && GetParent() && GetParent()->GetSafeHwnd()) {
        // DM_GETDEFID returns DC_HASDEFID in the high word and the default control id in the low
        // word.
        const DWORD def = static_cast<DWORD>(::SendMessageW(::GetParent(m_hWnd), DM_GETDEFID, 0, 0));
        isDefault = HIWORD(def) == DC_HASDEFID && LOWORD(def) == GetDlgCtrlID();
    }
    switch (m_nFlatStyle) {
    case BUTTONSTYLE_3D:
        manager->OnDrawPushButton(pDC, rectClient, this, IsHighlighted(), pressed, disabled, isDefault);
        break;
    case BUTTONSTYLE_FLAT:
    case BUTTONSTYLE_SEMIFLAT:
        // Flat buttons show a face only under the pointer or while pressed.
        if (IsHighlighted() || pressed || m_nFlatStyle == BUTTONSTYLE_SEMIFLAT)
            manager->OnDrawPushButton(pDC, rectClient, this, IsHighlighted(), pressed, disabled, FALSE);
        break;
    case BUTTONSTYLE_NOBORDERS:
        break;
    }
    // The 2-pixel inset applies to every style, including no-border buttons.
    rectClient.DeflateRect(2, 2);
}

void CBCGPButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient)
{
    CRect focus = rectClient;
    focus.DeflateRect(3, 3);
    pDC->SetTextColor(globalData.clrBarText);
    pDC->SetBkColor(globalData.clrBarFace);
    pDC->DrawFocusRect(focus);
}

void CBCGPButton::DrawImage(CDC* pDC, CRect rect, BOOL bDisabled)
{
    const CSize size = rect.Size();
    if (m_hIcon) {
        ::DrawIconEx(pDC->m_hDC, rect.left, rect.top, m_hIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    // Icons have no hot variant. The hot bitmap is used only when it exists and the pointer is
    // over the button.
    HBITMAP bitmap = IsHighlighted() && m_hBitmapHot ? m_hBitmapHot : m_hBitmap;
    const CSize source = BitmapSize(bitmap);
    const win32::MemoryDc mem(::CreateCompatibleDC(pDC->m_hDC));
    const win32::ScopedSelect selected(mem.Get(), bitmap);
    if (HasAlpha(bitmap)) {
        // A disabled alpha bitmap is drawn at a constant alpha of 110 out of 255 instead of being
        // washed with a highlight.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(bDisabled ? 110 : 255), AC_SRC_ALPHA};
        ::GdiAlphaBlend(pDC->m_hDC, rect.left, rect.top, size.cx, size.cy, mem.Get(), 0, 0, source.cx, source.cy, blend);
    } else {
        // Bitmaps without alpha: the top-left pixel's colour is the background.
        ::SetStretchBltMode(pDC->m_hDC, HALFTONE);
        ::GdiTransparentBlt(pDC->m_hDC, rect.left, rect.top, size.cx, size.cy, mem.Get(), 0, 0, source.cx, source.cy,
                            ::GetPixel(mem.Get(), 0, 0));
        // Bitmaps without alpha are greyed by blending the face colour over the drawn image.
        if (bDisabled)
            CBCGPDrawManager(*pDC).HighlightRect(rect, 100, (COLORREF)-1, 0, globalData.clrBarFace);
    }
}

void CBCGPButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    const BOOL disabled = (uiState & ODS_DISABLED) != 0;
    CString text;
    GetWindowText(text);
    CRect area = rect;
    if (HasImage()) {
        const CSize image = GetImageSize();
        CRect imageRect;
        // Without text the image is centred. With text there is a 4-pixel margin and a 4-pixel
        // gap: in a 100-wide area from 0, a 16-wide left image sits at 4..20 and the text starts
        // at 24.
        if (text.IsEmpty()) {
            imageRect = CRect(CPoint(area.left + (area.Width() - image.cx) / 2, area.top + (area.Height() - image.cy) / 2), image);
        } else if (m_bRightImage) {
            imageRect = CRect(CPoint(area.right - image.cx - 4, area.top + (area.Height() - image.cy) / 2), image);
            area.right = imageRect.left - 4;
        } else {
            imageRect = CRect(CPoint(area.left + 4, area.top + (area.Height() - image.cy) / 2), image);
            area.left = imageRect.right + 4;
        }
        DrawImage(pDC, imageRect, disabled);
    }
    if (text.IsEmpty())
        return;
    CFont* font = GetFont();
    const win32::ScopedSelect selected(pDC->m_hDC, font && font->GetSafeHandle() ? font->GetSafeHandle() : globalData.fontRegular.GetSafeHandle());
    pDC->SetBkMode(TRANSPARENT);
    COLORREF color = CBCGPVisualManager::GetInstance()->GetButtonTextColor(this, disabled);
    if (m_clrText != (COLORREF)-1 && !disabled)
        color = m_clrText;
    pDC->SetTextColor(color);
    const UINT align = HasImage() ? DT_LEFT : DT_CENTER;
    // Words wider together than the button go on two or more lines where the button is high
    // enough for them (a narrow pane, a larger display scale); only what does not fit even so
    // ends in dots.
    if (pDC->GetTextExtent(text).cx > area.Width()) {
        CRect lines = area;
        pDC->DrawText(text, &lines, align | DT_WORDBREAK | DT_CALCRECT);
        // The wrapped block is used only if it fits both ways; otherwise the single-line call
        // below cuts it with an ellipsis.
        if (lines.Width() <= area.Width() && lines.Height() <= area.Height()) {
            lines.OffsetRect(0, (area.Height() - lines.Height()) / 2);
            // Left and right are reset after DT_CALCRECT narrowed them, so centred text centres
            // across the whole area.
            lines.left = area.left;
            lines.right = area.right;
            pDC->DrawText(text, &lines, align | DT_WORDBREAK);
            return;
        }
    }
    pDC->DrawText(text, &area, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

CSize CBCGPButton::SizeToContent(BOOL bCalcOnly)
{
    CString text;
    GetWindowText(text);
    CSize textSize(0, 0);
    if (!text.IsEmpty()) {
        CClientDC dc(this);
        CFont* font = GetFont();
        const win32::ScopedSelect selected(dc.m_hDC, font && font->GetSafeHandle() ? font->GetSafeHandle() : globalData.fontRegular.GetSafeHandle());
        textSize = dc.GetTextExtent(text);
    }
    const CSize image = GetImageSize();
    // For text of 60 x 15 and an image of 16 x 16: 60 + 16 + 8 gap + 12 = 96 wide, and max(15, 16)
    // + 10 = 26 high.
    CSize size(textSize.cx + image.cx + (text.IsEmpty() || !HasImage() ? 0 : 8), std::max(textSize.cy, image.cy));
    size.cx += 12;   // border and padding on both sides
    size.cy += 10;
    if (!bCalcOnly)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CBCGPButton::OnMouseMove(UINT nFlags, CPoint point)
{
    // Repaints only when the tracker reports a change, not on every mouse move.
    if (m_hover.Move(m_hWnd, TRUE))
        Invalidate(FALSE);
    CButton::OnMouseMove(nFlags, point);
}

void CBCGPButton::OnMouseLeave()
{
    if (m_hover.Leave())
        Invalidate(FALSE);
    CButton::OnMouseLeave();
}

BOOL CBCGPButton::OnEraseBkgnd(CDC* pDC)
{
    // Owner-drawn buttons paint every pixel.
    return m_bPushButton ? TRUE : CButton::OnEraseBkgnd(pDC);
}

// Link button.

IMPLEMENT_DYNCREATE(CBCGPURLLinkButton, CBCGPButton)

BEGIN_MESSAGE_MAP(CBCGPURLLinkButton, CBCGPButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CBCGPURLLinkButton::CBCGPURLLinkButton()
{
    // Links draw no border and no focus rectangle by default; the border step below draws nothing.
    m_nFlatStyle = BUTTONSTYLE_NOBORDERS;
    m_bDrawFocus = FALSE;
}

// m_strURL falls back to the window text, and the prefix is put in front: prefix "P" with text "T"
// gives "PT".
CString CBCGPURLLinkButton::GetTarget() const
{
    CString target = m_strURL;
    if (target.IsEmpty())
        GetWindowText(target);
    CString result = m_strPrefix;
    result += target;
    return result;
}

// The link ignores m_clrFace and always shows the parent's dialog background.
void CBCGPURLLinkButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    ::FillRect(pDC->m_hDC, rectClient, CBCGPVisualManager::GetInstance()->GetDlgBackBrush(GetParent()));
}

// It also leaves the rectangle unshrunk, so the link text uses the whole client area.
void CBCGPURLLinkButton::OnDrawBorder(CDC*, CRect&, UINT) {}

void CBCGPURLLinkButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    CString text;
    GetWindowText(text);
    const win32::ScopedSelect font(pDC->m_hDC, globalData.fontUnderline.GetSafeHandle());
    pDC->SetBkMode(TRANSPARENT);
    // Disabled links are grey; under the pointer the link colour is darkened by 0.2.
    pDC->SetTextColor((uiState & ODS_DISABLED) ? globalData.clrGrayedText
                      : IsHighlighted() ? skinui::Darker(globalData.clrHotLinkText, 0.2) : globalData.clrHotLinkText);
    CRect area = rect;
    pDC->DrawText(text, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

CSize CBCGPURLLinkButton::SizeToContent(BOOL bCalcOnly)
{
    CString text;
    GetWindowText(text);
    CSize size;
    {
        CClientDC dc(this);
        const win32::ScopedSelect font(dc.m_hDC, globalData.fontUnderline.GetSafeHandle());
        size = dc.GetTextExtent(text);
    }
    // Links get 4 pixels of slack each way, against 12 and 10 for buttons, since they have no
    // border.
    size.cx += 4;
    size.cy += 4;
    if (!bCalcOnly)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CBCGPURLLinkButton::OpenTarget(const CString& target)
{
    ::ShellExecuteW(m_hWnd, L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

void CBCGPURLLinkButton::OnClicked()
{
    const CString target = GetTarget();
    // An empty target, with no URL, prefix or text, opens nothing.
    if (!target.IsEmpty())
        OpenTarget(target);
}

BOOL CBCGPURLLinkButton::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(globalData.m_hcurHand);
    // Returning TRUE stops default handling from putting back the arrow cursor.
    return TRUE;
}
