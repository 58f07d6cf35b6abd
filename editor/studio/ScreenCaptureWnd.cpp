/*
 * Freezes the primary screen into memory buffers and lets the capture's tools draw on them. The
 * constructor copies the screen into a working buffer and seeds a display buffer, a committed
 * buffer and the history's base snapshot from it. A press, moves and a release draw a tool's
 * stroke on the working buffer with GDI+, then the release records it in the history and copies
 * working into committed, which the next live shape starts from. Any change only sets
 * redrawPending; a 50 ms timer turns that into one Compose, which rebuilds the display buffer with
 * its overlays and repaints. The DPI scopes make the capture's thread per-monitor aware and let
 * message boxes run under the program's own awareness.
 */
#include "ScreenCaptureWnd.h"
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>
#include "ClipboardPicture.h"
#include "EditorUtils.h"
#include "ScreenCaptureFrame.h"
#include "SkinUI.h"
#include "Win32Owners.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

using namespace Gdiplus;

namespace {

// Registered once by PreCreateWindow, with a null class cursor so that OnSetCursor alone picks the
// cursor.
const wchar_t kWindowClass[] = L"ScreenCaptureWnd";

// Windows that a cloaking shell keeps out of sight answer DWMWA_CLOAKED (14) with a non-zero
// value; the call is looked up at run time, as systems without the compositor lack it.
bool IsCloaked(HWND window)
{
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    // The lookup runs once per process through the static's initialiser; the library stays loaded,
    // and a null result makes every window count as not cloaked.
    static const GetAttribute get = [] {
        HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
        return dwm ? reinterpret_cast<GetAttribute>(reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    DWORD cloaked = 0;
    // A failed query counts as not cloaked, so the window can still be highlighted.
    return get && SUCCEEDED(get(window, 14, &cloaked, sizeof cloaked)) && cloaked != 0;
}

// GDI+ runs from the first capture to the end of the process.
void StartGdiplus()
{
    // The static's initialiser runs the startup on the first call only; the token is not kept, so
    // nothing shuts GDI+ down.
    static const bool started = [] {
        ULONG_PTR token = 0;
        GdiplusStartupInput input;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    (void)started;
}

// Walks the owner chain starting at the window itself: true when the window is the owner or is
// owned by it directly or through other owned windows.
bool IsOwnedBy(HWND window, HWND owner)
{
    for (HWND w = window; w; w = ::GetWindow(w, GW_OWNER))
        if (w == owner)
            return true;
    return false;
}

using SetDpiContext = HANDLE(WINAPI*)(HANDLE);

// Looked up once; null on systems without per-thread awareness, which turns both DPI scopes into
// no-ops.
SetDpiContext DpiContextSetter()
{
    static const SetDpiContext set = reinterpret_cast<SetDpiContext>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    return set;
}

// The family of the font the system gives for a LOGFONT: the face asked for, or what stands in
// for it where it is not installed (the face name the system answers is the one asked); empty
// for a font without outlines.
CString SystemFontFamily(HDC dc, const LOGFONTW& font)
{
    win32::GdiObject<HFONT> made(::CreateFontIndirectW(&font));
    if (!made.IsValid())
        return CString();
    win32::ScopedSelect select(dc, made.Get());
    // Called with no buffer it returns the size needed; zero or less than the fixed part means a
    // font without outline metrics.
    const UINT size = ::GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size < sizeof(OUTLINETEXTMETRICW))
        return CString();
    std::vector<BYTE> buffer(size);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (!::GetOutlineTextMetricsW(dc, size, metrics))
        return CString();
    // The name's place is an offset into the metrics.
    const size_t at = reinterpret_cast<UINT_PTR>(metrics->otmpFamilyName);
    // The offset must lie past the fixed structure and leave room for at least one character
    // inside the buffer.
    if (at < sizeof(OUTLINETEXTMETRICW) || at + sizeof(wchar_t) > size)
        return CString();
    const auto* name = reinterpret_cast<const wchar_t*>(buffer.data() + at);
    // The length is bounded by what is left of the buffer, so a name without a terminator cannot
    // be read past its end.
    return CString(name, static_cast<int>(wcsnlen(name, (size - at) / sizeof(wchar_t))));
}

// The awareness the program had before the running capture made its thread aware; null without one.
HANDLE g_programDpiContext = nullptr;

} // namespace

// Makes the thread per-monitor aware for as long as the scope lives, keeping what it replaced.
ThreadDpiAwareScope::ThreadDpiAwareScope()
{
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, or per monitor aware (-3) where the system
    // that has the call does not know the second version yet.
    if (SetDpiContext set = DpiContextSetter()) {
        // A context the system does not know is refused with null, which is why the older value is
        // tried next.
        m_previous = set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
        if (!m_previous)
            m_previous = set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)));
        // Only the first scope to change the thread records the program's awareness; a nested
        // scope would otherwise record the already aware context.
        if (m_previous && !g_programDpiContext)
            g_programDpiContext = m_previous;
    }
}

// Puts back the awareness this scope replaced and forgets the program's record when it was this
// scope's.
ThreadDpiAwareScope::~ThreadDpiAwareScope()
{
    if (SetDpiContext set = DpiContextSetter(); set && m_previous) {
        set(m_previous);
        if (g_programDpiContext == m_previous)
            g_programDpiContext = nullptr;
    }
}

// Switches the thread back to the program's awareness, so boxes shown from the capture scale as
// the program's do; without a running capture scope it changes nothing.
ProgramDpiScope::ProgramDpiScope()
{
    if (SetDpiContext set = DpiContextSetter(); set && g_programDpiContext)
        m_previous = set(g_programDpiContext);
}

ProgramDpiScope::~ProgramDpiScope()
{
    if (SetDpiContext set = DpiContextSetter(); set && m_previous)
        set(m_previous);
}

IMPLEMENT_DYNAMIC(CScreenCaptureWnd, CWnd)

BEGIN_MESSAGE_MAP(CScreenCaptureWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CHAR()
    ON_WM_TIMER()
    ON_MESSAGE(CScreenCaptureWnd::kComposeMessage, OnCompose)
END_MESSAGE_MAP()

static const RECT kNoRegion = {0, 0, 0, 0};

// The tracker starts on an empty rectangle, so no region is chosen until a press makes one.
CScreenCaptureWnd::CScreenCaptureWnd() : selection(&kNoRegion, CKQRectTracker::resizeOutside | CKQRectTracker::hatchedBorder)
{
    StartGdiplus();
    // The buffers cover the primary screen from (0,0); every point the view keeps is in those
    // screen coordinates.
    m_screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    m_screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The picture is taken once, here; nothing refreshes it.
    win32::ScreenDc screen(::GetWindowDC(nullptr));
    // All four buffers are 24 bits deep, the depth the loupe and GetSelectionBitmap read.
    for (CKQMemDC* buffer : {&m_working, &m_display, &m_committed, &history.baseSnapshot})
        buffer->AdjustGDIBitmap(m_screenWidth, m_screenHeight, 24);
    ::BitBlt(m_working.m_hDC, 0, 0, m_screenWidth, m_screenHeight, screen.Get(), 0, 0, SRCCOPY);
    // Display, committed and the base snapshot start as copies of the working buffer.
    for (CKQMemDC* buffer : {&m_display, &m_committed, &history.baseSnapshot})
        CopyCaptureBuffer(*buffer, m_working);
    // Without a working buffer there is no graphics; every drawing path checks m_graphics first.
    if (m_working.m_hDC) {
        m_graphics = std::make_unique<Graphics>(m_working.m_hDC);
        m_graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    }

    // The text starts in the pen's colour; DrawPendingText sets it again from the pen on every
    // composition.
    textStyle.SetTextColor1(Color(255, GetRValue(penColor), GetGValue(penColor), GetBValue(penColor)));
    textStyle.SetTextColor2(Color(0xFFFF0000));
    textStyle.SetOutlineColor1(Color(0xFFFF0000));
    textStyle.SetOutlineColor2(Color(0xFFFF0000));
    textStyle.SetTextEffect(TE_NO_OUTLINE);
    LOGFONTW font = {};
    // MulDiv(72, dpi, 72) is the screen's dpi, so at 96 dpi lfHeight is -96; a negative height
    // asks for a character height, here 72 points.
    font.lfHeight = -::MulDiv(72, ::GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
    font.lfWeight = FW_NORMAL;
    font.lfQuality = PROOF_QUALITY;
    textStyle.SetLogFont(&font);
    SetTextFace(L"Arial Black");
}

// Returns the face the text style ends up with: a null face is taken as empty, then replaced by
// the family the system answers, then passed through WordArtDrawnFamily.
CString CScreenCaptureWnd::SetTextFace(const wchar_t* face)
{
    LOGFONTW font = textStyle.m_LogFont;
    wcsncpy_s(font.lfFaceName, LF_FACESIZE, face ? face : L"", _TRUNCATE);
    win32::ScreenDc screen(::GetWindowDC(nullptr));
    const CString system = SystemFontFamily(screen.Get(), font);
    // An empty answer (no outlines) leaves the asked name in place.
    if (!system.IsEmpty())
        wcsncpy_s(font.lfFaceName, LF_FACESIZE, system, _TRUNCATE);
    wcsncpy_s(font.lfFaceName, LF_FACESIZE, WordArtDrawnFamily(font.lfFaceName), _TRUNCATE);
    textStyle.SetLogFont(&font);
    return font.lfFaceName;
}

CScreenCaptureWnd::~CScreenCaptureWnd()
{
    // The graphics draws on the working buffer: it goes first.
    m_graphics.reset();
}

// Registers a class of the view's own, copied from the base class, so that it can carry no cursor.
BOOL CScreenCaptureWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    WNDCLASSEXW wc = {sizeof wc};
    // Already registered by an earlier capture: the class is reused as it is.
    if (!::GetClassInfoExW(AfxGetInstanceHandle(), kWindowClass, &wc)) {
        // The base class is looked for among the program's classes, then among the system's.
        if (!::GetClassInfoExW(AfxGetInstanceHandle(), cs.lpszClass, &wc) &&
            !::GetClassInfoExW(nullptr, cs.lpszClass, &wc))
            return FALSE;
        wc.cbSize = sizeof wc;
        wc.lpszClassName = kWindowClass;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = nullptr;   // the cursor follows the tool
        if (!::RegisterClassExW(&wc))
            return FALSE;
    }
    cs.lpszClass = kWindowClass;
    return TRUE;
}

// The caret blinks every 500 ms; compositions are asked for every 50 ms, at most twenty a second.
int CScreenCaptureWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kCaretTimer, 500, nullptr);
    SetTimer(kRedrawTimer, 50, nullptr);
    return 0;
}

CPoint CScreenCaptureWnd::ToScreen(CPoint client) const
{
    ::ClientToScreen(m_hWnd, &client);
    return client;
}

// The check needs the handle that took the mouse, which only this message carries.
LRESULT CScreenCaptureWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Another window took the mouse (a menu, a box, another program): the press ends here.
    if (message == WM_CAPTURECHANGED && m_dragging && reinterpret_cast<HWND>(lParam) != m_hWnd)
        EndPress();
    return CWnd::WindowProc(message, wParam, lParam);
}

// Finishes a press as if the button came up at the last point seen, so the tool records its stroke
// instead of leaving it half drawn.
void CScreenCaptureWnd::EndPress()
{
    if (!m_dragging)
        return;
    // m_current is in screen coordinates; the synthetic release carries client ones like a real
    // one.
    CPoint last = m_current;
    if (m_hWnd) {
        ::ScreenToClient(m_hWnd, &last);
        SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    }
    // Without a window, or a release that did not come: the press is over all the same.
    m_dragging = false;
}

// Changing the tool ends any press first, so a stroke is recorded by the tool that drew it.
void CScreenCaptureWnd::SetTool(ScreenCaptureTool next)
{
    if (next != tool)
        EndPress();
    caretVisible = next == kToolText ? 1 : 0;
    tool = next;
}

// Starts a press for the current tool; every stroke, region change and text entry begins here.
void CScreenCaptureWnd::OnLButtonDown(UINT, CPoint point)
{
    const CPoint p = ToScreen(point);
    // A press can only begin once the last has ended.
    EndPress();
    // Read before CommitText empties the box, so a press inside the text being typed keeps it
    // open.
    const CRect box = GetTextBox();
    const bool inTextBox = tool == kToolText && box.Width() > 0 && box.PtInRect(p);
    m_stroke.clear();
    m_stroke.push_back(p);
    m_press = m_current = p;
    m_dragging = true;
    // With the mouse held, moves and the release outside the window still arrive here.
    SetCapture();
    if (!inTextBox) {
        CommitText();
        redrawPending = 1;
    }
    switch (tool) {
    case kToolSelect:
        // The tracker's coordinates are screen ones, so its client area is the whole screen.
        selection.m_rectClient.SetRect(0, 0, m_screenWidth, m_screenHeight);
        loupeVisible = 1;
        // -1 when there is no region yet or the press misses its handles and inside: a new region
        // begins.
        m_pressHit = selection.m_rect.IsRectEmpty() ? -1 : selection.HitTest(p);
        if (m_pressHit < 0) {
            // A plain click picks the highlighted window; a drag replaces it by its rectangle.
            m_hoverRect = FindHighlightRect(p);
            selection.m_rect = m_hoverRect;
            HideToolbar();
            return;
        }
        // The press is kept relative to the moved edge; pressing at x = 105 on a left edge at 100
        // gives an offset of 5, so the edge follows the cursor minus 5.
        m_pressSize = selection.m_rect.Size();
        {
            LONG* px = nullptr;
            LONG* py = nullptr;
            selection.GetModifyPointers(m_pressHit, &px, &py);
            m_pressOffset.x = px ? p.x - *px : 0;
            m_pressOffset.y = py ? p.y - *py : 0;
        }
        HideToolbar();
        break;
    case kToolText:
        // A press outside the box starts a new, empty text at the press point.
        if (!inTextBox) {
            m_textEntryActive = true;
            m_text.Clear();
            m_textOrigin = p;
            m_textBox.SetRectEmpty();
        }
        break;
    case kToolMosaic:
        // The press point gets its block at once, as the replay draws it.
        DrawCaptureMosaic(m_working, m_committed, p, penWidth);
        break;
    default: break;
    }
}

void CScreenCaptureWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The class keeps double clicks: a quick second click is a press like the first.
    OnLButtonDown(nFlags, point);
}

void CScreenCaptureWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    const CPoint c = ToScreen(point);
    m_current = c;
    // Both are needed: a move with the button down after the press ended (capture lost) draws
    // nothing.
    const bool held = (nFlags & MK_LBUTTON) && m_dragging;
    if (tool == kToolSelect) {
        if (held) {
            selection.m_rectClient.SetRect(0, 0, m_screenWidth, m_screenHeight);
            if (m_pressHit < 0) {
                const RECT drag = capture::RegionFromDrag(m_press, c);
                // Under the least drag the press stays a click on the highlighted window.
                selection.m_rect = ::IsRectEmpty(&drag) ? m_hoverRect : CRect(drag);
            } else {
                selection.m_rect = capture::TrackerDrag(selection.m_rect, m_pressHit, m_pressOffset, m_pressSize, c,
                                                        selection.m_fAspect);
            }
        }
        // While no region is chosen the loupe shows and, without a press, the highlight follows
        // the window under the cursor.
        if (selection.m_rect.Width() <= 0 || selection.m_rect.Height() < 1) {
            loupeVisible = 1;
            if (!held)
                m_hoverRect = FindHighlightRect(c);
        }
    } else {
        // Drawing tools hide the loupe.
        loupeVisible = 0;
    }
    if (held)
        DrawLive(c);
    redrawPending = 1;
}

// Draws the stroke as it stands at this point onto the working buffer.
void CScreenCaptureWnd::DrawLive(CPoint at)
{
    if (!m_graphics)
        return;
    switch (tool) {
    case kToolRectangle:
    case kToolEllipse:
    case kToolArrow:
        // The shape is redrawn from the committed buffer each move, so only the latest outline
        // shows.
        CopyCaptureBuffer(m_working, m_committed);
        DrawCaptureShape(*m_graphics, tool, m_press, at, penColor, penWidth);
        break;
    case kToolPen:
        // The pen adds one segment from the last point kept, building the stroke out of segments.
        DrawCapturePenSegment(*m_graphics, m_stroke.back(), at, penColor, penWidth);
        m_stroke.push_back(at);
        break;
    case kToolMosaic:
        // Pending GDI+ drawing is flushed before the mosaic writes to the same buffer.
        m_graphics->Flush(FlushIntentionSync);
        DrawCaptureMosaic(m_working, m_committed, at, penWidth);
        m_stroke.push_back(at);
        break;
    default: break;
    }
    m_graphics->Flush(FlushIntentionSync);
}

// Ignored without a press of this view's, so a stray release records nothing.
void CScreenCaptureWnd::OnLButtonUp(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Released only when still held by this view; another window may have taken it.
    if (GetCapture() == this)
        ReleaseCapture();
    const CPoint r = ToScreen(point);
    m_current = r;
    switch (tool) {
    case kToolRectangle:
    case kToolEllipse:
    case kToolArrow:
        // The record keeps the press and the release: the shape is drawn once more to it.
        DrawLive(r);
        // A rectangle dragged through forty moves is stored as two points, the press and the
        // release.
        m_stroke.resize(1);
        m_stroke.push_back(r);
        break;
    case kToolPen:
    case kToolMosaic: DrawLive(r); break;
    default: break;
    }
    // Runs for every tool; only the drawing tools add a record, but the committed buffer is
    // brought up to date each time.
    CommitStroke();
    // A drag up and to the left gives a rectangle with negative width until normalised.
    selection.m_rect.NormalizeRect();
    if (!selection.m_rect.IsRectEmpty()) {
        PlaceToolbar();
        loupeVisible = 0;
    }
    redrawPending = 1;
}

void CScreenCaptureWnd::CommitStroke()
{
    if (tool == kToolRectangle || tool == kToolEllipse || tool == kToolArrow || tool == kToolPen || tool == kToolMosaic)
        history.AddShape(m_stroke.data(), static_cast<int>(m_stroke.size()), penColor, penWidth, tool);
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    // The next live shape restores from this copy, so the finished stroke stays under it.
    CopyCaptureBuffer(m_committed, m_working);
}

// Burns the typed text into the working buffer and the history, then resets the entry.
void CScreenCaptureWnd::CommitText()
{
    // Nothing typed: no record, and the entry stays as it is.
    if (m_text.full.empty())
        return;
    textStyle.SetTextPosX(m_textOrigin.x);
    textStyle.SetTextPosY(m_textOrigin.y);
    textStyle.m_strText = m_text.full.c_str();
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    DrawCaptureText(m_working, textStyle);
    CopyCaptureBuffer(m_committed, m_working);
    history.AddText(textStyle);
    m_text.Clear();
    textStyle.m_strText.Empty();
    // The measures go back to zero so that the next entry is measured from nothing.
    textStyle.m_fWidth = textStyle.m_fHeight = 0;
    m_lineWidth = m_lineHeight = m_spaceWidth = 0;
    m_textBox.SetRectEmpty();
    m_textEntryActive = false;
}

// Takes the last record away and has the history redraw the buffers from the remaining ones.
void CScreenCaptureWnd::Undo()
{
    EndPress();
    // An empty history leaves the picture as it is.
    if (history.Count() == 0 || !m_graphics)
        return;
    history.RemoveLast();
    history.Replay(CaptureCanvas{m_working, *m_graphics, m_committed});
    redrawPending = 1;
}

void CScreenCaptureWnd::Reload()
{
    EndPress();
    // One step back to the frozen screen: Undo brings the drawings back.
    if (!history.HasDrawings())
        return;
    // The reload is a record of its own, which is what lets Undo take it back.
    history.AddReload();
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    // Working and committed both return to the screen as it was frozen.
    CopyCaptureBuffer(m_working, history.baseSnapshot);
    CopyCaptureBuffer(m_committed, m_working);
    redrawPending = 1;
}

// Only the region goes; drawings stay.
void CScreenCaptureWnd::ClearRegion()
{
    EndPress();
    selection.m_rect.SetRectEmpty();
    loupeVisible = 1;
    redrawPending = 1;
}

void CScreenCaptureWnd::OnChar(UINT nChar, UINT, UINT)
{
    if (tool != kToolText || !m_textEntryActive)
        return;
    // A character that Type does not take causes no redraw.
    if (!m_text.Type(static_cast<wchar_t>(nChar)))
        return;
    textStyle.m_strText = m_text.full.c_str();
    redrawPending = 1;
}

void CScreenCaptureWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kCaretTimer) {
        if (tool == kToolText && m_textEntryActive) {
            // Only the window is repainted; the caret is drawn by OnPaint, not by Compose.
            caretVisible ^= 1;
            Invalidate(FALSE);
        }
    } else if (nIDEvent == kRedrawTimer) {
        // The flag is read and cleared in one step, so any number of changes within one tick give
        // one composition.
        if (redrawPending.exchange(0))
            PostMessage(kComposeMessage);
    } else {
        CWnd::OnTimer(nIDEvent);
    }
}

LRESULT CScreenCaptureWnd::OnCompose(WPARAM, LPARAM)
{
    Compose();
    return 0;
}

// Rebuilds the display buffer from the working buffer plus the overlays, then repaints the window.
void CScreenCaptureWnd::Compose()
{
    // No display buffer: there is nothing to compose into.
    if (!m_display.GetBits())
        return;
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    // The overlays go on the display buffer only, so they never reach the picture that is copied
    // or saved.
    CopyCaptureBuffer(m_display, m_working);
    if (m_textEntryActive)
        DrawPendingText(m_display);
    {
        Graphics graphics(m_display.m_hDC);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        if (const CRect box = GetTextBox(); box.Width() > 0) {
            Pen dash(Color(0xC8000000), 2.0f);
            dash.SetDashStyle(DashStyleDash);
            graphics.DrawRectangle(&dash, box.left, box.top, box.Width(), box.Height());
        }
        // The highlight only shows while no region is chosen.
        if (selection.m_rect.IsRectEmpty())
            DrawHighlight(graphics);
    }
    if (!selection.m_rect.IsRectEmpty()) {
        selection.m_rectClient.SetRect(0, 0, m_screenWidth, m_screenHeight);
        selection.Draw(&m_display);
    }
    if (loupeVisible)
        DrawLoupe(m_display);
    ::GdiFlush();
    // Compose can run before the window exists; the buffer is ready for its first paint.
    if (m_hWnd)
        Invalidate(FALSE);
}

// Draws the text being typed and measures it, keeping the box, line and space sizes the caret and
// GetTextBox use.
void CScreenCaptureWnd::DrawPendingText(CDC& dc)
{
    textStyle.SetTextColor1(Color(255, GetRValue(penColor), GetGValue(penColor), GetBValue(penColor)));
    textStyle.SetTextPosX(m_textOrigin.x);
    textStyle.SetTextPosY(m_textOrigin.y);
    textStyle.m_strText = m_text.full.c_str();
    // Drawn even while empty: the drawing sets the font size that the measuring below uses.
    textStyle.DrawEffectText(&dc);
    // The measured extent counts only while something is typed.
    float width = m_text.full.empty() ? 0 : textStyle.m_fWidth;
    float height = m_text.full.empty() ? 0 : textStyle.m_fHeight;
    // The measuring leaves out trailing spaces; an empty line is measured by a stand-in.
    const CSize spaced = textStyle.GetTextSize(&dc, L"w w");
    m_spaceWidth = spaced.cx - textStyle.GetTextSize(&dc, L"ww").cx;
    // An empty current line still adds a line's height, so a new entry or a new line has a box and
    // a caret.
    if (m_text.line.empty()) {
        height += static_cast<float>(spaced.cy);
        m_lineWidth = 0;
        m_lineHeight = spaced.cy;
    } else {
        const CSize line = textStyle.GetTextSize(&dc, m_text.line.c_str());
        m_lineWidth = line.cx;
        m_lineHeight = line.cy;
    }
    textStyle.m_fWidth = width;
    textStyle.m_fHeight = height;
    // Whole pixels round the measured extent: a part of a pixel left out is a cut letter.
    m_textBox.SetRect(m_textOrigin.x, m_textOrigin.y, m_textOrigin.x + static_cast<int>(std::ceil(width)),
                      m_textOrigin.y + static_cast<int>(std::ceil(height)));
}

CRect CScreenCaptureWnd::GetTextBox() const
{
    // The dashes, two pixels wide, keep clear of the letters, which the drawing's smoothing and
    // the Chinese faces take a pixel or two past the measured extent.
    const int room = 4;
    CRect box = m_textBox;
    if (box.Width() > 0)
        box.InflateRect(room, room);
    return box;
}

// Draws a magnified view of the pixels round the cursor with a cross, and under it a strip filled
// with the colour under the cursor that shows the region's size or the cursor's position.
void CScreenCaptureWnd::DrawLoupe(CDC& dc)
{
    const int x = m_current.x, y = m_current.y;
    wchar_t label[64];
    const CRect region = selection.m_rect;
    if (!region.IsRectEmpty())
        swprintf_s(label, L"W=%d H=%d", region.Width(), region.Height());
    else
        swprintf_s(label, L"X=%d Y=%d", x, y);
    COLORREF color = RGB(0, 0, 0);
    // Pixels are read only inside the screen; elsewhere the colour stays black.
    if (x >= 0 && y >= 0 && x < m_screenWidth && y < m_screenHeight) {
        // Three bytes per pixel in blue, green, red order, rows a stride apart.
        const BYTE* p = m_working.GetBits() + static_cast<size_t>(y) * m_working.GetStride() + static_cast<size_t>(x) * 3;
        color = RGB(p[2], p[1], p[0]);
    }
    const POINT at = capture::LoupeOrigin(POINT{x, y}, m_screenWidth, m_screenHeight);
    const int lx = at.x, ly = at.y, side = capture::kLoupeSide;
    HDC hdc = dc.m_hDC;
    win32::ScopedSelect pen(hdc, ::GetStockObject(BLACK_PEN));
    win32::ScopedSelect brush(hdc, ::GetStockObject(WHITE_BRUSH));
    ::Rectangle(hdc, lx - 1, ly - 1, lx + side + 2, ly + side + 2);
    // A quarter of the side is stretched over the whole side: with a side of 120, 30 pixels show
    // four times larger.
    const int source = side / 4;
    ::SetStretchBltMode(hdc, COLORONCOLOR);
    ::StretchBlt(hdc, lx, ly, side, side, m_working.m_hDC, x - source / 2, y - source / 2, source, source, SRCCOPY);
    ::MoveToEx(hdc, lx + side / 2, ly + side / 4, nullptr);
    ::LineTo(hdc, lx + side / 2, ly + side * 3 / 4);
    ::MoveToEx(hdc, lx + side / 4, ly + side / 2, nullptr);
    ::LineTo(hdc, lx + side * 3 / 4, ly + side / 2);
    ::Rectangle(hdc, lx - 1, ly + side + 1, lx + side + 2, ly + side + capture::kLoupeInfoHeight + 2);
    win32::GdiObject<HBRUSH> fill(::CreateSolidBrush(color));
    const RECT box = {lx, ly + side + 2, lx + side + 1, ly + side + capture::kLoupeInfoHeight + 1};
    ::FillRect(hdc, &box, fill.Get());
    win32::ScopedSelect font(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color)));
    RECT text = box;
    ::DrawTextW(hdc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Returns the shown rectangle of the first window under the point, or an empty one.
CRect CScreenCaptureWnd::FindHighlightRect(CPoint at) const
{
    // Windows owned by the capture's frame, the frame itself and its tool bar included, are
    // skipped.
    const HWND own = m_pFrame && m_pFrame->m_hWnd ? m_pFrame->m_hWnd : ::GetParent(m_hWnd);
    const bool windows10 = IsWindows10OrLater();
    // Top-level windows come top first, so the window in front wins.
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(w) || (own && IsOwnedBy(w, own)) || w == m_hWnd || IsCloaked(w))
            continue;
        RECT window;
        if (!::GetWindowRect(w, &window))
            continue;
        // HighlightRect may shrink the window's rectangle by the frame sizes; an empty result
        // skips the window.
        const RECT shown = capture::HighlightRect(window, static_cast<DWORD>(::GetWindowLongW(w, GWL_STYLE)), windows10,
                                                  ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
        if (::IsRectEmpty(&shown) || !::PtInRect(&shown, at))
            continue;
        return CRect(shown);
    }
    return CRect(0, 0, 0, 0);
}

// Shades the screen round the highlighted window in four bands, then frames it.
void CScreenCaptureWnd::DrawHighlight(Graphics& graphics)
{
    const CRect r = m_hoverRect;
    if (r.IsRectEmpty())
        return;
    SolidBrush dim(Color(0x5C000000));
    const int w = m_screenWidth, h = m_screenHeight;
    // Each band is clamped at zero, so a window partly off the screen gives no negative sizes.
    graphics.FillRectangle(&dim, 0, 0, w, std::max(0L, r.top));
    graphics.FillRectangle(&dim, 0, static_cast<INT>(r.bottom), w, std::max(0, h - static_cast<int>(r.bottom)));
    graphics.FillRectangle(&dim, 0, static_cast<INT>(r.top), std::max(0L, r.left), r.Height());
    graphics.FillRectangle(&dim, static_cast<INT>(r.right), static_cast<INT>(r.top), std::max(0, w - static_cast<int>(r.right)),
                           r.Height());
    // A ten-pixel pen is centred on the edge, so half the frame falls inside the window.
    Pen frame(Color(0xC81DBCDE), 10.0f);
    graphics.DrawRectangle(&frame, r.left, r.top, r.Width(), r.Height());
}

// The display buffer is in screen coordinates: a client area at (100, 50) shows the buffer from
// (100, 50).
void CScreenCaptureWnd::OnPaint()
{
    CPaintDC dc(this);
    CPoint origin(0, 0);
    ::ClientToScreen(m_hWnd, &origin);
    CRect client;
    GetClientRect(&client);
    ::BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), m_display.m_hDC, origin.x, origin.y, SRCCOPY);
    if (caretVisible && tool == kToolText && m_textEntryActive) {
        // The caret stands at the end of the current line, trailing spaces included, from the
        // box's bottom up one line.
        const int x = capture::CaretX(m_textOrigin.x, m_lineWidth, m_text.trailingSpaces, m_spaceWidth) - origin.x;
        const int bottom = m_textBox.bottom - origin.y;
        const int top = bottom - m_lineHeight;
        // Two one-pixel lines give a two-pixel caret.
        for (int i = 0; i < 2; ++i) {
            dc.MoveTo(x + i, top);
            dc.LineTo(x + i, bottom);
        }
    }
}

BOOL CScreenCaptureWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;   // the picture covers the whole window
}

BOOL CScreenCaptureWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    switch (tool) {
    case kToolSelect:
        // Over a handle or inside the region the tracker picks the cursor.
        if (!selection.m_rect.IsRectEmpty() && selection.SetCursor(this, nHitTest))
            return TRUE;
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    case kToolRectangle:
    case kToolEllipse:
    case kToolArrow:
    case kToolPen: ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS)); return TRUE;
    case kToolText: ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM)); return TRUE;
    // Without a mosaic cursor made the default one is used.
    case kToolMosaic:
        if (m_mosaicCursor.IsValid()) {
            ::SetCursor(m_mosaicCursor.Get());
            return TRUE;
        }
        break;
    default: break;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Builds a cursor for the mosaic from a picture of the given size; on failure the old cursor stays
// and a warning is shown.
void CScreenCaptureWnd::SetMosaicCursor(int width, int height)
{
    win32::GdiObject<HBITMAP> picture(CreateBrushCursorBitmap(width, height));
    HBITMAP andMask = nullptr, xorMask = nullptr;
    const BOOL masks = GetMaskBitmaps(picture.Get(), andMask, xorMask);
    win32::GdiObject<HBITMAP> ownedAnd(andMask), ownedXor(xorMask);
    if (!masks || !andMask || !xorMask) {
        ProgramDpiScope programDpi;
        BCGPMessageBox(TranslateString(L"Cannot create And and Xor masks...!"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The hot spot is half the pen width in, near the cursor's centre.
    m_mosaicCursor.Reset(CreateCursorFromBitmap(picture.Get(), penWidth / 2, penWidth / 2));
}

// Returns the region's pixels as a new bitmap the caller owns, or null; with toClipboard the
// picture also goes to the clipboard and copied tells whether it did.
HBITMAP CScreenCaptureWnd::GetSelectionBitmap(BOOL toClipboard, bool* copied)
{
    if (copied)
        *copied = false;
    // No region means the whole screen.
    CRect r = selection.m_rect.IsRectEmpty() ? CRect(0, 0, m_screenWidth, m_screenHeight) : selection.m_rect;
    // The region is clamped to the buffer, so a region partly off the screen gives only the part
    // on it.
    r.left = std::max(0L, r.left);
    r.top = std::max(0L, r.top);
    r.right = std::min(static_cast<LONG>(m_screenWidth), r.right);
    r.bottom = std::min(static_cast<LONG>(m_screenHeight), r.bottom);
    if (r.IsRectEmpty() || !m_working.GetBits())
        return nullptr;
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    // A DIB of the buffer's depth, so that the pixels leave as they are whatever the display's.
    BITMAPINFO info = win32::TopDownBitmapInfo(r.Width(), r.Height(), 24);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(m_working.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    {
        win32::MemoryDc dc(::CreateCompatibleDC(m_working.m_hDC));
        win32::ScopedSelect select(dc.Get(), bitmap);
        ::BitBlt(dc.Get(), 0, 0, r.Width(), r.Height(), m_working.m_hDC, r.left, r.top, SRCCOPY);
        ::GdiFlush();
    }
    if (toClipboard) {
        CZVImage picture;
        bool ok = picture.CreateFromHBITMAP(bitmap);
        if (ok) {
            const ClipboardWrite write = WriteClipboardPicture(m_hWnd, picture, false);
            // Copied only when the clipboard opened and every format was set.
            ok = write.opened && write.failedSets == 0;
        }
        if (!ok) {
            ProgramDpiScope programDpi;
            BCGPMessageBox(TranslateString(L"Unable to set clipboard data"), MB_OK | MB_ICONWARNING);
        }
        if (copied)
            *copied = ok;
    }
    // The bitmap is returned even when the clipboard refused it.
    return bitmap;
}

// The frame places its bar under the region; without a frame nothing happens.
void CScreenCaptureWnd::PlaceToolbar()
{
    if (m_pFrame)
        m_pFrame->PlaceToolbarUnder(selection.m_rect);
}

void CScreenCaptureWnd::HideToolbar()
{
    if (m_pFrame)
        m_pFrame->HideToolbar();
}
