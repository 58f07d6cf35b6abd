/*
 * Implements the capture's floating tool bar, the mini frame it floats in, and the bar's custom
 * pen-width and colour buttons. The bar takes its button states from its command target or parent
 * frame. ShowButton shows or hides a button together with its own control window. The colour
 * swatch opens the system colour dialog when its face is clicked and posts every new colour to the
 * running capture frame as WM_SC_PEN_COLOR.
 */
#include "SCToolbar.h"
#include "DlgSCPenOptions.h"
#include "ModeApp.h"
#include "ScreenCaptureFrame.h"
#include "Win32Owners.h"

namespace {

struct CaptureTipEntry {
    UINT id;
    const wchar_t* text;
};
const CaptureTipEntry kCaptureTips[] = {
    {ID_SC_CROP, L"Crop"},       {ID_SC_RECTANGLE, L"Rectangle"}, {ID_SC_CIRCLE, L"Circle"},
    {ID_SC_LINE, L"Line"},       {ID_SC_PEN, L"Pen"},             {ID_SC_TEXT, L"Text"},
    {ID_SC_MOSAIC, L"Mosaic"},   {ID_SC_COLOR, L"Color"},         {ID_SC_SAVE, L"Save"},
    {ID_SC_EDITOR, L"Editor"},   {ID_SC_SPLIT, L"Split"},         {ID_SC_UNDO, L"Undo"},
    {ID_SC_RELOAD, L"Reload"},   {ID_SC_CLOSE, L"Close"},         {ID_SC_COMPLETE, L"Copy to clipboard"},
};

} // namespace

// Linear scan that returns the first matching entry; a command with no entry, such as ID_SC_FONT,
// gets null.
const wchar_t* CaptureToolTip(UINT id)
{
    for (const CaptureTipEntry& tip : kCaptureTips)
        if (tip.id == id)
            return tip.text;
    return nullptr;
}

// ---- the bar ----

IMPLEMENT_DYNCREATE(CSCToolbar, CBCGPToolBar)

void CSCToolbar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CWnd* owner = GetCommandTarget();
    // Buttons are updated against the command target, else the parent, when that is a frame;
    // otherwise the frame MFC passed in is used.
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, owner ? owner : GetParent());
    CBCGPToolBar::OnUpdateCmdUI(frame ? frame : pTarget, bDisableIfNoHndler);
}

void CSCToolbar::ShowButton(UINT id, BOOL show)
{
    const int index = CommandToIndex(id);
    CBCGPToolbarButton* button = index >= 0 ? GetButton(index) : nullptr;
    // An unknown command, or a button already in the asked state, returns before any layout, so
    // repeated calls do no work.
    if (!button || button->IsVisible() == show)
        return;
    button->SetVisible(show);
    // A button with its own window, such as an edit or combo box, has that window shown or hidden
    // too, without activating it.
    if (HWND control = button->GetHwnd())
        ::ShowWindow(control, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    AdjustLayout();
}

// ---- the frame it floats in ----

IMPLEMENT_DYNCREATE(CSCMiniFrame, CBCGPMiniFrameWnd)

BOOL CSCMiniFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // MA_NOACTIVATE keeps the mini frame from being activated while the click itself still reaches
    // it.
    if (message == WM_MOUSEACTIVATE) {
        *pResult = MA_NOACTIVATE;
        return TRUE;
    }
    return CBCGPMiniFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- the pen-width box ----

IMPLEMENT_DYNCREATE(CSCToolbarPenOptions, CBCGPToolbarEditBoxButton)

static int PenBoxWidth()
{
    win32::ScreenDc screen(::GetDC(nullptr));
    // Scales 60 pixels at 96 DPI to the screen's DPI: 120 DPI gives MulDiv(60, 120, 96) = 75.
    // Without a screen DC, 96 is assumed, which gives 60.
    return ::MulDiv(60, screen.IsValid() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSX) : 96, 96);
}

CSCToolbarPenOptions::CSCToolbarPenOptions() : CBCGPToolbarEditBoxButton(0, -1, ES_AUTOHSCROLL, PenBoxWidth()) {}

CSCToolbarPenOptions::CSCToolbarPenOptions(UINT uiID) : CBCGPToolbarEditBoxButton(uiID, -1, ES_AUTOHSCROLL, PenBoxWidth()) {}

CEdit* CSCToolbarPenOptions::CreateEdit(CWnd* pWndParent, const CRect& rect)
{
    CEdit* edit = CBCGPToolbarEditBoxButton::CreateEdit(pWndParent, rect);
    if (auto* box = DYNAMIC_DOWNCAST(CBCGPEdit, edit)) {
        box->EnablePopupDialog(RUNTIME_CLASS(CDlgSCPenOptions), IDD_SC_PEN_OPTIONS);
        // Starts the box at the running capture's pen width; without a capture the box stays
        // empty.
        if (CScreenCaptureFrame* frame = GetCaptureFrame()) {
            CString text;
            text.Format(L"%d", frame->view.penWidth);
            box->SetWindowText(text);
        }
    }
    return edit;
}

// ---- the colour swatch ----

IMPLEMENT_DYNCREATE(CSCToolbarColorPicker, CBCGPToolbarButton)

CSCToolbarColorPicker::CSCToolbarColorPicker() = default;

CSCToolbarColorPicker::CSCToolbarColorPicker(UINT uiID, COLORREF initial) : CBCGPToolbarButton(uiID, -1), color(initial)
{
    // The frame is told the initial colour by a posted message, so it handles it from its message
    // loop rather than inside this constructor.
    if (CScreenCaptureFrame* frame = GetCaptureFrame(); frame && frame->m_hWnd)
        frame->PostMessage(WM_SC_PEN_COLOR, 0, static_cast<LPARAM>(color));
}

void CSCToolbarColorPicker::CopyFrom(const CBCGPToolbarButton& src)
{
    CBCGPToolbarButton::CopyFrom(src);
    // Only a source of this same class carries a colour and spare; the const_cast is there just
    // for the downcast.
    if (auto* other = DYNAMIC_DOWNCAST(CSCToolbarColorPicker, const_cast<CBCGPToolbarButton*>(&src))) {
        color = other->color;
        spare = other->spare;
    }
}

SIZE CSCToolbarColorPicker::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!IsVisible())
        return CBCGPToolbarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    // The swatch is the default button size inset by 2 pixels on each side.
    m_swatch = CRect(CPoint(0, 0), sizeDefault);
    m_swatch.DeflateRect(2, 2);
    return sizeDefault;
}

void CSCToolbarColorPicker::OnDraw(CDC* pDC, const CRect& rect, CBCGPToolBarImages*, BOOL, BOOL, BOOL, BOOL, BOOL)
{
    CRect swatch = rect;
    swatch.DeflateRect(2, 2);
    m_swatch = swatch;
    // At 8 bits per pixel or fewer, or in high contrast, the bar's system colours replace the
    // fixed grey and white.
    const bool plain = globalData.m_nBitsPerPixel < 9 || globalData.IsHighContrastMode();
    pDC->FillSolidRect(&swatch, plain ? globalData.clrBarFace : RGB(192, 192, 192));
    CRect inner = swatch;
    inner.DeflateRect(1, 1);
    win32::GdiObject<HBRUSH> fill(::CreateSolidBrush(color));
    win32::GdiObject<HPEN> outline(::CreatePen(PS_SOLID, 1, plain ? globalData.clrBarText : RGB(255, 255, 255)));
    // The selections are declared after the brush and pen, so they are destroyed before those
    // objects are.
    win32::ScopedSelect brush(pDC->m_hDC, fill.Get());
    win32::ScopedSelect pen(pDC->m_hDC, outline.Get());
    ::Rectangle(pDC->m_hDC, inner.left, inner.top, inner.right, inner.bottom);
}

BOOL CSCToolbarColorPicker::OnClick(CWnd* pWnd, BOOL)
{
    CWnd* parent = m_pWndParent ? m_pWndParent : pWnd;
    if (!parent || !parent->m_hWnd)
        return TRUE;
    CPoint point;
    ::GetCursorPos(&point);
    parent->ScreenToClient(&point);
    CRect inside = m_rect;
    inside.DeflateRect(2, 2);
    // The cursor, in the parent's client coordinates, must lie inside the button inset by 2
    // pixels; a click on the border opens nothing.
    if (!inside.PtInRect(point))
        return TRUE;
    ProgramDpiScope programDpi;
    CColorDialog dialog(color, CC_FULLOPEN | CC_ANYCOLOR, parent);
    // The capture is held while the dialog is up, so that nothing closes it (and this button
    // with it) under the dialog.
    IModeApp* app = GetModeApp();
    auto* capture = app ? dynamic_cast<CScreenCaptureFrame*>(app->RunningCapture()) : nullptr;
    INT_PTR answer = IDCANCEL;
    if (capture && capture->m_hWnd) {
        // A false result means the capture window is gone after the dialog, and this button may be
        // gone with it, so no member is touched.
        if (!capture->WhileHeld([&] { answer = dialog.DoModal(); }))
            return TRUE;
    } else {
        answer = dialog.DoModal();
    }
    if (answer == IDOK)
        SetColor(dialog.GetColor());
    return TRUE;
}

void CSCToolbarColorPicker::SetColor(COLORREF chosen)
{
    // Returning on an equal colour ends the round trip: the frame's OnPenColor calls SetColor back
    // with the colour it was posted.
    if (chosen == color)
        return;
    color = chosen;
    if (m_pWndParent && m_pWndParent->m_hWnd)
        m_pWndParent->InvalidateRect(&m_rect);
    if (CScreenCaptureFrame* frame = GetCaptureFrame(); frame && frame->m_hWnd)
        frame->PostMessage(WM_SC_PEN_COLOR, 0, static_cast<LPARAM>(color));
}
