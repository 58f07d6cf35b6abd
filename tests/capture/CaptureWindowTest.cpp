// The screen capture in real windows over Xvfb's screen, driven by messages: the frozen screen,
// the highlight and the window pick, annotations with undo, and the ways out.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <gdiplus.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "CaptureRules.h"
#include "CommandState.h"
#include "ChildFrame.h"
#include "DlgSCPenOptions.h"
#include "EditorAppTestSupport.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "MainFrameStartPage.h"
#include "MiniFrameWnd.h"
#include "ModeTestSupport.h"
#include "FileDialogDriver.h"
#include "ProgramDriver.h"
#include "PicEditView.h"
#include "ScreenCaptureFrame.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::TempFolder;
using testsupport::UpdateOf;

// A splitter that keeps what it is given, or takes nothing while refuse is set.
class CRecordingTarget : public IModeTarget {
public:
    void SetOpenerCode(int32_t value) override { code = value; }
    int32_t GetOpenerCode() const override { return code; }
    bool TakeHandedOver(const CZVImage* picture) override
    {
        ++handed;
        if (refuse)
            return false;
        if (picture)
            taken = *picture;
        return true;
    }
    void TakeHandedBack(const CZVImage&) override {}
    void ComeToFront() override {}

    int32_t code = -1;
    int handed = 0;
    bool refuse = false;
    CZVImage taken;
};

class CCaptureTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CCaptureTestApp() : CWindowTestApp(L"LumivoToolsCaptureTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
    // The splitter is the recording one while a test sets it, the program's own while a test
    // asks for it, else none: the program has no splitter.
    IModeTarget* OpenModeTarget(ModeKind kind) override
    {
        if (kind == ModeKind::Split && splitter)
            return splitter;
        if (kind == ModeKind::Split && !realSplitter)
            return nullptr;
        return CLumivoToolsApp::OpenModeTarget(kind);
    }
    // The splitter stands open while a test sets the flag.
    IModeTarget* GetModeTarget(ModeKind kind) override
    {
        if (kind == ModeKind::Split && splitterOpen)
            return &openSplitter;
        return CLumivoToolsApp::GetModeTarget(kind);
    }
    CRecordingTarget* splitter = nullptr;
    bool realSplitter = false;
    bool splitterOpen = false;
    CRecordingTarget openSplitter;
};
CCaptureTestApp theApp;

// ---- the DPI awareness windows are made at ----

// DPI_AWARENESS of a context: 0 unaware, 1 system, 2 per monitor; -1 where the system has none.
int AwarenessOfContext(HANDLE context)
{
    using Awareness = int(WINAPI*)(HANDLE);
    static const auto of = reinterpret_cast<Awareness>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetAwarenessFromDpiAwarenessContext")));
    return of && context ? of(context) : -1;
}

int WindowAwareness(HWND wnd)
{
    using Context = HANDLE(WINAPI*)(HWND);
    static const auto of = reinterpret_cast<Context>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetWindowDpiAwarenessContext")));
    return of ? AwarenessOfContext(of(wnd)) : -1;
}

// The program declares no awareness: on Windows its thread starts unaware, which this display's
// system does not do by itself. The test's thread is made so while the scope lives.
class UnawareThread {
public:
    UnawareThread()
    {
        if (Set set = Setter())
            m_previous = set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1)));   // DPI_AWARENESS_CONTEXT_UNAWARE
    }
    ~UnawareThread()
    {
        if (Set set = Setter(); set && m_previous)
            set(m_previous);
    }

private:
    using Set = HANDLE(WINAPI*)(HANDLE);
    static Set Setter()
    {
        return reinterpret_cast<Set>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    }
    HANDLE m_previous = nullptr;
};

int ThreadAwareness()
{
    using Context = HANDLE(WINAPI*)();
    static const auto of = reinterpret_cast<Context>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetThreadDpiAwarenessContext")));
    return of ? AwarenessOfContext(of()) : -1;
}

// A system that names none of its folders.
BOOL WINAPI NoSystemFolder(HWND, LPWSTR path, int, BOOL)
{
    path[0] = 0;
    return FALSE;
}

// ---- message boxes closed from a timer, their texts and awareness kept ----

std::vector<std::wstring> g_boxTexts;
std::vector<int> g_boxAwareness;
// The buttons to press in the boxes that come, in order; unasked, a box is cancelled (a Yes/No
// question, which has no Cancel, is answered No).
std::deque<int> g_boxAnswers;
// Done once while the next box is up, before it is answered (the box is g_askingBox meanwhile).
std::function<void()> g_whileAsked;
HWND g_askingBox = nullptr;

BOOL CALLBACK GatherText(HWND wnd, LPARAM text)
{
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    *reinterpret_cast<std::wstring*>(text) += buffer;
    return TRUE;
}

BOOL CALLBACK CloseBox(HWND wnd, LPARAM)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(wnd, cls, 16);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"closed") ||
        ::GetWindowLongW(wnd, GWL_ID) == 634)
        return TRUE;
    ::SetPropW(wnd, L"closed", reinterpret_cast<HANDLE>(1));
    if (g_whileAsked) {
        const std::function<void()> act = std::move(g_whileAsked);
        g_whileAsked = nullptr;
        g_askingBox = wnd;
        act();
        g_askingBox = nullptr;
    }
    std::wstring text;
    ::EnumChildWindows(wnd, GatherText, reinterpret_cast<LPARAM>(&text));
    g_boxTexts.push_back(text);
    g_boxAwareness.push_back(WindowAwareness(wnd));
    int button = IDCANCEL;
    if (!g_boxAnswers.empty()) {
        button = g_boxAnswers.front();
        g_boxAnswers.pop_front();
    } else if (!::GetDlgItem(wnd, IDCANCEL) && ::GetDlgItem(wnd, IDNO)) {
        button = IDNO;
    }
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), CloseBox, 0);
}

// ---- the window the tests capture: a pattern no two neighbours share ----

const RECT kPatternPlace = {200, 150, 520, 350};

COLORREF PatternColor(int x, int y)
{
    return RGB((x * 7 + y) & 255, (y * 5) & 255, ((x + 2 * y) * 3) & 255);
}

LRESULT CALLBACK PatternProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(wnd, &ps);
        testsupport::PaintPixels(wnd, dc, PatternColor);
        ::EndPaint(wnd, &ps);
        return 0;
    }
    return ::DefWindowProcW(wnd, message, wParam, lParam);
}

HWND MakePatternWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PatternProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CapturePattern";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, L"CapturePattern", L"Pattern", WS_POPUP | WS_VISIBLE, kPatternPlace.left, kPatternPlace.top,
                             kPatternPlace.right - kPatternPlace.left, kPatternPlace.bottom - kPatternPlace.top, nullptr,
                             nullptr, wc.hInstance, nullptr);
}

// The pixels of a 24-bit buffer, row by row.
std::vector<BYTE> PixelsOf(const CKQMemDC& buffer)
{
    ::GdiFlush();
    const BYTE* bits = buffer.GetBits();
    return std::vector<BYTE>(bits, bits + static_cast<size_t>(buffer.GetStride()) * buffer.GetHeight());
}

COLORREF BufferPixel(const CKQMemDC& buffer, int x, int y)
{
    ::GdiFlush();
    const BYTE* p = buffer.GetBits() + static_cast<size_t>(y) * buffer.GetStride() + static_cast<size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
}

// How many pixels of the picture differ from the pattern window's (picture's 0, 0 at the
// window's top-left).
int PatternMismatches(CxImage& picture)
{
    const int w = kPatternPlace.right - kPatternPlace.left, h = kPatternPlace.bottom - kPatternPlace.top;
    if (static_cast<int>(picture.GetWidth()) != w || static_cast<int>(picture.GetHeight()) != h)
        return -1;
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The library counts rows from the bottom.
            const RGBQUAD c = picture.GetPixelColor(x, h - 1 - y, false);
            if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) != PatternColor(x, y))
                ++differ;
        }
    return differ;
}

// How many pixels of a part of the picture (its own coordinates, rows from the top) differ from
// the pattern window's.
int PatternMismatchesIn(CxImage& picture, const RECT& part)
{
    const int h = static_cast<int>(picture.GetHeight());
    int differ = 0;
    for (int y = std::max(0L, part.top); y < std::min(static_cast<LONG>(h), part.bottom); ++y)
        for (int x = std::max(0L, part.left); x < std::min(static_cast<LONG>(picture.GetWidth()), part.right); ++x) {
            const RGBQUAD c = picture.GetPixelColor(x, h - 1 - y, false);
            if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) != PatternColor(x, y))
                ++differ;
        }
    return differ;
}

// Whether the screen shows the pattern window's pixels where it stands.
bool PatternOnScreen()
{
    const testsupport::Pixels shown = testsupport::ReadScreen(kPatternPlace);
    if (shown.width != kPatternPlace.right - kPatternPlace.left)
        return false;
    for (int y = 0; y < shown.height; y += 3)
        for (int x = 0; x < shown.width; x += 3)
            if (shown.Colour(x, y) != PatternColor(x, y))
                return false;
    return true;
}

std::wstring OutFolder()
{
    const std::wstring out = editorapp::TestProgramFolder() + L"\\..\\out";
    ::CreateDirectoryW(out.c_str(), nullptr);
    return out;
}

// The screen's pixels of a rectangle as a PNG in the output folder (what a user sees there).
void SaveScreenShot(const RECT& r, const wchar_t* name)
{
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory, old);
    CZVImage shot;
    shot.CreateFromHBITMAP(bitmap);
    shot.SaveFile((OutFolder() + L"\\" + name).c_str(), 0);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

class CaptureWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_boxTexts.clear();
        g_boxAwareness.clear();
        g_boxAnswers.clear();
        m_timer = ::SetTimer(nullptr, 0, 100, CloseBoxes);
        pattern = MakePatternWindow();
        ASSERT_NE(pattern, nullptr);
        ::UpdateWindow(pattern);
        // The capture takes the screen's pixels: the pattern has to be on the display first.
        ASSERT_TRUE(PumpUntil([&] { return PatternOnScreen(); })) << "the pattern did not show on the screen";
        theApp.m_capture = CaptureSettings();
        theApp.m_capture.SaveFolder = folder.At(L"Shots").c_str();
    }
    void TearDown() override
    {
        theApp.realSplitter = false;
        if (theApp.m_pCaptureFrame && theApp.m_pCaptureFrame->m_hWnd)
            theApp.m_pCaptureFrame->DestroyWindow();
        testsupport::CloseEditorAndStartPage(theApp);
        ::DestroyWindow(pattern);
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    CScreenCaptureFrame* Open(bool saving = false)
    {
        theApp.ShowScreenCapture(saving);
        PumpPending();
        return theApp.m_pCaptureFrame;
    }
    // The capture's hot key (the default, Ctrl+F5) pressed as the user presses it: the capture it
    // started, or null.
    static CScreenCaptureFrame* OpenByHotKey()
    {
        if (!testsupport::TypeKeysHere({VK_CONTROL, VK_F5}))
            return nullptr;
        PumpUntil([] { return theApp.m_pCaptureFrame != nullptr; });
        return theApp.m_pCaptureFrame;
    }
    // The start page, which holds the hot keys, and the editor opened from it, in front; the
    // capture started over the editor by its hot key. Null when any of them failed.
    static CScreenCaptureFrame* OpenByHotKeyOverEditor()
    {
        if (!theApp.CreateStartPage())
            return nullptr;
        theApp.ShowEditorFrame();
        const HWND editor = theApp.m_pEditorFrame ? theApp.m_pEditorFrame->m_hWnd : nullptr;
        if (!editor || !PumpUntil([editor] { return ::GetForegroundWindow() == editor; }))
            return nullptr;
        return OpenByHotKey();
    }
    // The capture opened and the region dragged out on its frozen screen; null when either fails.
    CScreenCaptureFrame* OpenOnRegion(const RECT& region)
    {
        CScreenCaptureFrame* frame = Open();
        if (!frame)
            return nullptr;
        Drag(frame->view, {{region.left, region.top}, {400, 300}, {region.right, region.bottom}});
        return frame->view.GetRegion() == CRect(region) ? frame : nullptr;
    }
    // Pointer messages at screen points to the view.
    static LPARAM At(CScreenCaptureWnd& view, POINT screen)
    {
        ::ScreenToClient(view.m_hWnd, &screen);
        return MAKELPARAM(screen.x, screen.y);
    }
    static void Click(CScreenCaptureWnd& view, POINT p)
    {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(view, p));
        view.SendMessage(WM_LBUTTONUP, 0, At(view, p));
    }
    static void Drag(CScreenCaptureWnd& view, const std::vector<POINT>& path)
    {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(view, path.front()));
        for (size_t i = 1; i < path.size(); ++i)
            view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(view, path[i]));
        view.SendMessage(WM_LBUTTONUP, 0, At(view, path.back()));
    }
    static void Command(CScreenCaptureFrame* frame, UINT id) { frame->SendMessage(WM_COMMAND, id); }
    bool Closed() const { return theApp.m_pCaptureFrame == nullptr; }

    TempFolder folder;
    HWND pattern = nullptr;
    UINT_PTR m_timer = 0;
};

TEST_F(CaptureWindowTest, FrozenScreenHighlightPickAndCompleteToClipboard)
{
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;
    // The frozen buffer holds the window as it was on the screen.
    for (int y = kPatternPlace.top; y < kPatternPlace.bottom; y += 7)
        for (int x = kPatternPlace.left; x < kPatternPlace.right; x += 5)
            ASSERT_EQ(BufferPixel(view.WorkingBuffer(), x, y), PatternColor(x - kPatternPlace.left, y - kPatternPlace.top))
                << x << "," << y;

    // Over the window: it is highlighted, the rest dimmed, the loupe shows the point.
    const POINT inside = {300, 230};
    view.SendMessage(WM_MOUSEMOVE, 0, At(view, inside));
    EXPECT_EQ(view.GetHoverRect(), CRect(kPatternPlace));
    view.Compose();
    const COLORREF frozen = BufferPixel(view.WorkingBuffer(), 100, 600), dimmed = BufferPixel(view.DisplayBuffer(), 100, 600);
    EXPECT_LT(GetRValue(dimmed) + GetGValue(dimmed) + GetBValue(dimmed), GetRValue(frozen) + GetGValue(frozen) + GetBValue(frozen));
    const COLORREF edge = BufferPixel(view.DisplayBuffer(), kPatternPlace.left, 330);
    EXPECT_GT(GetBValue(edge), 170);
    EXPECT_LT(GetRValue(edge), 90);
    // The loupe's colour box (below its 200-pixel square) holds the pointer's pixel.
    EXPECT_EQ(BufferPixel(view.DisplayBuffer(), inside.x + 25, inside.y + 20 + 215), BufferPixel(view.WorkingBuffer(), inside.x, inside.y));
    ::InvalidateRect(view.m_hWnd, nullptr, FALSE);
    ::UpdateWindow(view.m_hWnd);
    PumpFor(200);
    SaveScreenShot(RECT{0, 0, view.ScreenWidth(), view.ScreenHeight()}, L"capture-overlay.png");

    // A click takes its rectangle; the tool bar comes under it.
    Click(view, inside);
    EXPECT_EQ(view.GetRegion(), CRect(kPatternPlace));
    CWnd* bar = frame->toolBar.GetParentMiniFrame();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsWindowVisible());
    CRect barRect;
    bar->GetWindowRect(&barRect);
    EXPECT_EQ(barRect.TopLeft(), CPoint(kPatternPlace.left, kPatternPlace.bottom + 20));

    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    Command(frame, ID_SC_COMPLETE);
    PumpUntil([&] { return Closed(); });
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE dib = ::GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib));
    CxImage copied;
    EXPECT_TRUE(copied.CreateFromHANDLE(dib));
    EXPECT_EQ(header->biWidth, kPatternPlace.right - kPatternPlace.left);
    ::GlobalUnlock(dib);
    ::CloseClipboard();
    EXPECT_EQ(PatternMismatches(copied), 0);
}

// Text typed on the keyboard into the foreground window: each character a real key press (with
// Shift where the layout asks for it), handed on once the view took it and drew what it shows.
bool RealType(CScreenCaptureWnd& view, const std::wstring& text)
{
    for (wchar_t ch : text) {
        const SHORT scan = ch == L'\r' ? VK_RETURN : ::VkKeyScanW(ch);
        const bool shift = (scan & 0x100) != 0;
        std::vector<INPUT> keys;
        auto key = [&](WORD vk, bool up) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            keys.push_back(input);
        };
        if (shift)
            key(VK_SHIFT, false);
        key(LOBYTE(scan), false);
        key(LOBYTE(scan), true);
        if (shift)
            key(VK_SHIFT, true);
        const size_t typed = view.GetTypedText().full.size();
        ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
        if (!PumpUntil([&] { return view.GetTypedText().full.size() > typed && view.redrawPending == 0; }))
            return false;
        PumpPending();
    }
    return true;
}

// Every press ends once, whatever ends it: another window taking the mouse, a tool command,
// Undo, or Escape while the button is held end it as its release. The stroke is then one record,
// made before the command acts (Undo takes back the stroke itself), and the release that comes
// after adds nothing.
TEST_F(CaptureWindowTest, EveryPressEndsOnceWhateverEndsIt)
{
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;
    const RECT region = {150, 100, 700, 520};
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    const struct {
        const char* name;
        UINT tool;
    } tools[] = {{"rectangle", ID_SC_RECTANGLE}, {"pen", ID_SC_PEN}, {"mosaic", ID_SC_MOSAIC}};
    for (const auto& t : tools) {
        for (const std::string ending : {"mouse taken", "tool command", "undo", "escape"}) {
            SCOPED_TRACE(std::string(t.name) + ", " + ending);
            if (view.GetRegion().IsRectEmpty()) {
                Command(frame, ID_SC_CROP);
                Drag(view, {{region.left, region.top}, {400, 300}, {region.right, region.bottom}});
                ASSERT_EQ(view.GetRegion(), CRect(region));
            }
            Command(frame, t.tool);
            const int records = view.history.Count();
            const std::vector<BYTE> before = PixelsOf(view.WorkingBuffer());
            view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(view, {250, 200}));
            EXPECT_EQ(::GetCapture(), view.m_hWnd) << "the view holds the mouse";
            view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(view, {320, 260}));
            view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(view, {380, 300}));
            if (ending == "mouse taken") {
                ::SetCapture(other);
                ::ReleaseCapture();
            } else if (ending == "tool command") {
                Command(frame, ID_SC_CIRCLE);
            } else if (ending == "undo") {
                Command(frame, ID_SC_UNDO);
            } else {
                MSG key = {view.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1};
                EXPECT_TRUE(frame->PreTranslateMessage(&key));
                EXPECT_TRUE(view.GetRegion().IsRectEmpty());
            }
            EXPECT_FALSE(view.IsPressHeld());
            EXPECT_NE(::GetCapture(), view.m_hWnd);
            const int ended = view.history.Count();
            view.SendMessage(WM_LBUTTONUP, 0, At(view, {380, 300}));
            EXPECT_EQ(view.history.Count(), ended) << "the release that follows adds nothing";
            if (ending == "undo") {
                EXPECT_EQ(ended, records) << "the stroke was the record taken back";
            } else {
                EXPECT_EQ(ended, records + 1);
                EXPECT_FALSE(PixelsOf(view.WorkingBuffer()) == before) << "the stroke is drawn";
                Command(frame, ID_SC_UNDO);
            }
            EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == before);
        }
    }
    ::DestroyWindow(other);
}

TEST_F(CaptureWindowTest, EveryUndoGivesThePictureOfTheStepBefore)
{
    const RECT region = {150, 100, 700, 520};
    CScreenCaptureFrame* frame = OpenOnRegion(region);
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;

    std::vector<std::vector<BYTE>> before;   // the working picture before each step
    auto step = [&](UINT tool, const std::vector<POINT>& path) {
        before.push_back(PixelsOf(view.WorkingBuffer()));
        Command(frame, tool);
        Drag(view, path);
    };
    step(ID_SC_RECTANGLE, {{180, 120}, {300, 200}, {330, 230}});
    frame->SendMessage(WM_SC_PEN_COLOR, 0, RGB(0, 90, 220));
    step(ID_SC_CIRCLE, {{360, 120}, {420, 180}});
    step(ID_SC_LINE, {{560, 130}, {620, 220}, {660, 260}});
    step(ID_SC_PEN, {{180, 420}, {220, 380}, {260, 430}, {300, 390}, {300, 390}});
    step(ID_SC_MOSAIC, {{300, 250}, {340, 260}, {380, 275}});
    before.push_back(PixelsOf(view.WorkingBuffer()));
    Command(frame, ID_SC_TEXT);
    Click(view, {420, 380});
    EXPECT_TRUE(view.IsTextEntryActive());
    view.Compose();
    const std::vector<BYTE> shownBefore = PixelsOf(view.DisplayBuffer());
    // Typed on the keyboard, the picture shown after each key.
    frame->SetForegroundWindow();
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == frame->m_hWnd && ::GetFocus() == view.m_hWnd; }));
    ASSERT_TRUE(RealType(view, L"Capture!"));
    const int lineHeight = view.GetTextBox().Height();
    ASSERT_TRUE(RealType(view, L"\r ok"));
    EXPECT_EQ(view.GetTypedText().full, L"Capture!\n ok");
    view.Compose();
    const CRect box = view.GetTextBox();
    EXPECT_GT(box.Width(), 100);
    EXPECT_GT(box.Height(), lineHeight * 3 / 2) << "the box holds both lines";
    // Every character is drawn, pending and committed: the end of the first line ("re!", past
    // the fifth character) and the second line.
    const std::vector<BYTE> pending = PixelsOf(view.DisplayBuffer());
    auto inked = [&](const std::vector<BYTE>& pixels, const std::vector<BYTE>& blank, const CRect& part) {
        const int stride = view.WorkingBuffer().GetStride();
        int differ = 0;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                differ += std::memcmp(&pixels[size_t(y) * stride + x * 3], &blank[size_t(y) * stride + x * 3], 3) != 0;
        return differ;
    };
    // Inside the dashed box, which the pending picture shows round the text.
    const CRect lineOneEnd(box.left + box.Width() * 7 / 10, box.top + 4, box.right - 4, box.top + box.Height() / 2);
    const CRect lineTwo(box.left + 4, box.top + box.Height() / 2, box.left + box.Width() / 2, box.bottom - 4);
    EXPECT_GT(inked(pending, shownBefore, lineOneEnd), 30);
    EXPECT_GT(inked(pending, shownBefore, lineTwo), 30);
    // The dashed box holds the whole text: nothing is drawn beside it, level with it, in the region.
    const CRect besideRight(box.right + 2, box.top, region.right, box.bottom);
    const CRect besideLeft(region.left, box.top, box.left - 2, box.bottom);
    const CRect below(box.left, box.bottom + 2, box.right, std::min<LONG>(region.bottom, box.bottom + 40));
    EXPECT_EQ(inked(pending, shownBefore, besideRight), 0) << "text right of the box";
    EXPECT_EQ(inked(pending, shownBefore, besideLeft), 0) << "text left of the box";
    EXPECT_EQ(inked(pending, shownBefore, below), 0) << "text below the box";
    // Another font afterwards: the text keeps its own when the records are drawn again.
    Command(frame, ID_SC_CROP);   // commits the text
    ASSERT_EQ(view.history.Count(), 6);
    EXPECT_GT(inked(PixelsOf(view.WorkingBuffer()), before.back(), lineOneEnd), 30);
    EXPECT_GT(inked(PixelsOf(view.WorkingBuffer()), before.back(), lineTwo), 30);
    wcscpy_s(view.textStyle.m_LogFont.lfFaceName, L"Courier New");
    view.textStyle.m_LogFont.lfHeight = -20;
    step(ID_SC_RECTANGLE, {{620, 420}, {680, 500}});
    ASSERT_EQ(view.history.Count(), 7);
    EXPECT_NE(PixelsOf(view.WorkingBuffer()), before.back());

    view.Compose();
    ::InvalidateRect(view.m_hWnd, nullptr, FALSE);
    ::UpdateWindow(view.m_hWnd);
    PumpFor(300);
    CRect bar;
    frame->toolBar.GetParentMiniFrame()->GetWindowRect(&bar);
    SaveScreenShot(RECT{region.left - 20, region.top - 20, std::max<LONG>(region.right, bar.right) + 20, bar.bottom + 10},
                   L"capture-annotated.png");

    for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i) {
        Command(frame, ID_SC_UNDO);
        ASSERT_TRUE(PixelsOf(view.WorkingBuffer()) == before[static_cast<size_t>(i)]) << "undo to step " << i;
    }
    EXPECT_EQ(view.history.Count(), 0);
    EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == PixelsOf(view.history.baseSnapshot));
    Command(frame, ID_SC_UNDO);   // nothing left: nothing happens
    EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == PixelsOf(view.history.baseSnapshot));

    // Reload is one step: the frozen screen again, and Undo gives back every drawing it took.
    EXPECT_FALSE(UpdateOf(*frame, ID_SC_RELOAD).enabled) << "nothing drawn";
    step(ID_SC_PEN, {{200, 200}, {260, 260}});
    step(ID_SC_RECTANGLE, {{420, 300}, {520, 380}});
    EXPECT_EQ(view.history.Count(), 2);
    const std::vector<BYTE> drawn = PixelsOf(view.WorkingBuffer());
    EXPECT_TRUE(UpdateOf(*frame, ID_SC_RELOAD).enabled);
    Command(frame, ID_SC_RELOAD);
    EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == PixelsOf(view.history.baseSnapshot));
    EXPECT_EQ(view.GetRegion(), CRect(region));
    EXPECT_FALSE(UpdateOf(*frame, ID_SC_RELOAD).enabled) << "nothing left to take away";
    EXPECT_TRUE(UpdateOf(*frame, ID_SC_UNDO).enabled);
    Command(frame, ID_SC_RELOAD);   // disabled: a click that comes anyway changes nothing
    Command(frame, ID_SC_UNDO);
    EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == drawn) << "the drawings back";
    EXPECT_EQ(view.history.Count(), 2);
    // Drawn after a reload, the next undo takes that drawing only.
    Command(frame, ID_SC_RELOAD);
    step(ID_SC_LINE, {{560, 130}, {620, 220}});
    EXPECT_NE(PixelsOf(view.WorkingBuffer()), PixelsOf(view.history.baseSnapshot));
    Command(frame, ID_SC_UNDO);
    EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == PixelsOf(view.history.baseSnapshot));
    Command(frame, ID_SC_UNDO);
    EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == drawn);
}

// ---- the mouse itself, for what only real input shows (activation, stacking) ----

void RealMouse(DWORD flags, POINT at)
{
    // The pointer is brought there and left to settle first: under this display a motion the
    // X server reports late can take the system's pointer back to where it was, and a press sent
    // then lands there (seen on a busy machine: a tool button's click picked no tool).
    int still = 0;
    PumpUntil([&] {
        POINT now = {};
        if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y)
            return ++still >= 3;
        still = 0;
        ::SetCursorPos(at.x, at.y);
        return false;
    });
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof input);
    PumpFor(40);
}

void RealClick(POINT at)
{
    RealMouse(0, at);
    RealMouse(MOUSEEVENTF_LEFTDOWN, at);
    RealMouse(MOUSEEVENTF_LEFTUP, at);
}

void RealDrag(POINT from, POINT to)
{
    RealMouse(0, from);
    RealMouse(MOUSEEVENTF_LEFTDOWN, from);
    for (int i = 1; i <= 4; ++i)
        RealMouse(0, POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    RealMouse(MOUSEEVENTF_LEFTUP, to);
}

// The tool bar shows above the frozen screen: the window under its middle is the bar's.
std::string BarShows(CScreenCaptureFrame& frame)
{
    CWnd* mini = frame.toolBar.GetParentMiniFrame();
    if (!mini || !mini->IsWindowVisible())
        return "the bar is hidden";
    CRect bar;
    mini->GetWindowRect(&bar);
    const HWND at = ::WindowFromPoint(bar.CenterPoint());
    if (at == mini->m_hWnd || ::IsChild(mini->m_hWnd, at))
        return "";
    const bool barTop = (::GetWindowLongW(mini->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    const bool frameTop = (::GetWindowLongW(frame.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return std::string("covered; bar topmost ") + (barTop ? "yes" : "no") + ", frame topmost " + (frameTop ? "yes" : "no") +
           ", active is the " + (::GetActiveWindow() == mini->m_hWnd ? "bar" : ::GetActiveWindow() == frame.m_hWnd ? "frame" : "other");
}

// The bar's pixels are on the screen: most of its rectangle differs from the frozen screen there.
std::string BarOnScreen(CScreenCaptureFrame& frame)
{
    CWnd* mini = frame.toolBar.GetParentMiniFrame();
    if (!mini || !mini->IsWindowVisible())
        return "the bar is hidden";
    frame.view.Compose();
    CRect bar;
    mini->GetWindowRect(&bar);
    HDC screen = ::GetDC(nullptr);
    int same = 0;
    for (int y = bar.top; y < bar.bottom; y += 2)
        for (int x = bar.left; x < bar.right; x += 2)
            same += ::GetPixel(screen, x, y) == BufferPixel(frame.view.DisplayBuffer(), x, y);
    ::ReleaseDC(nullptr, screen);
    const int all = ((bar.Height() + 1) / 2) * ((bar.Width() + 1) / 2);
    return same * 2 < all ? "" : "the frozen screen shows where the bar is (" + std::to_string(same) + " of " + std::to_string(all) + ")";
}

// The dashed box round a text being typed holds the text with room to spare, Latin or Chinese:
// every pixel the text puts on the picture lies inside the box, clear of its dashes.
TEST_F(CaptureWindowTest, TheTextBoxHoldsItsTextClearOfItsDashes)
{
    const RECT region = {150, 100, 700, 520};
    CScreenCaptureFrame* frame = OpenOnRegion(region);
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;
    const struct {
        const char* name;
        const wchar_t* text;
        POINT at;
    } rows[] = {{"latin", L"Wj Capture!", {200, 140}}, {"chinese", L"\x622A\x56FE\x6587\x5B57\xFF01", {200, 300}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Command(frame, ID_SC_TEXT);
        Click(view, row.at);
        ASSERT_TRUE(view.IsTextEntryActive());
        const std::vector<BYTE> before = PixelsOf(view.WorkingBuffer());
        for (const wchar_t* c = row.text; *c; ++c)
            view.SendMessage(WM_CHAR, *c, 0);
        view.Compose();
        const CRect box = view.GetTextBox();
        ASSERT_FALSE(box.IsRectEmpty());
        Command(frame, ID_SC_CROP);   // commits the text to the picture, without the box
        const std::vector<BYTE> after = PixelsOf(view.WorkingBuffer());
        const int stride = view.WorkingBuffer().GetStride();
        CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = region.top; y < region.bottom; ++y)
            for (int x = region.left; x < region.right; ++x)
                if (std::memcmp(&after[size_t(y) * stride + x * 3], &before[size_t(y) * stride + x * 3], 3) != 0) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        ASSERT_LT(ink.left, ink.right) << "nothing drawn";
        // The dashes are two pixels wide on the box's edge.
        const CRect clear(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
        EXPECT_GE(ink.left, clear.left) << "box " << box.left << " ink " << ink.left;
        EXPECT_GE(ink.top, clear.top) << "box " << box.top << " ink " << ink.top;
        EXPECT_LE(ink.right, clear.right) << "box " << box.right << " ink " << ink.right;
        EXPECT_LE(ink.bottom, clear.bottom) << "box " << box.bottom << " ink " << ink.bottom;
    }
}

TEST_F(CaptureWindowTest, TheToolBarStaysAboveTheFrozenScreenThroughRealClicks)
{
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;
    frame->SetForegroundWindow();
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == frame->m_hWnd; }));
    RealDrag({150, 100}, {700, 420});
    ASSERT_EQ(view.GetRegion(), CRect(150, 100, 700, 420));
    EXPECT_EQ(BarShows(*frame), "");
    const struct {
        UINT command;
        int tool;
    } tools[] = {{ID_SC_RECTANGLE, kToolRectangle}, {ID_SC_CIRCLE, kToolEllipse}, {ID_SC_LINE, kToolArrow},
                 {ID_SC_PEN, kToolPen},             {ID_SC_MOSAIC, kToolMosaic},  {ID_SC_RECTANGLE, kToolRectangle},
                 {ID_SC_CIRCLE, kToolEllipse},      {ID_SC_LINE, kToolArrow},     {ID_SC_PEN, kToolPen}};
    int stroke = 0;
    for (const auto& t : tools) {
        SCOPED_TRACE(testing::Message() << "stroke " << stroke);
        CRect button;
        frame->toolBar.GetItemRect(frame->toolBar.CommandToIndex(t.command), &button);
        frame->toolBar.ClientToScreen(&button);
        RealClick(button.CenterPoint());
        EXPECT_EQ(view.tool, t.tool) << "one click picks the tool";
        EXPECT_EQ(BarShows(*frame), "") << "after the tool's click";
        const int y = 140 + stroke * 30;
        RealDrag({200, y}, {600, y + 20});
        EXPECT_EQ(BarShows(*frame), "") << "after the stroke";
        ++stroke;
    }
    EXPECT_EQ(view.history.Count(), 9);
}

// Nothing drawn is lost by one click: while the picture holds drawings (hidden by Reload too,
// or a text still being typed) the red X, Escape, Alt+F4 (the task bar's Close too), closing the
// program and the end of the session ask first; No keeps the capture as it was, Yes lets it go.
// A capture started over the editor is asked the same whichever way the editor closes: No keeps
// the editor too, and once the capture went its hot key starts the next one.
// With nothing drawn, once the picture has left, or with every drawing in the file last saved, it
// closes at once. While the question is up the bar, a window of its own, stays on the screen: a
// click on any of its buttons then does nothing, whatever the answer.
TEST_F(CaptureWindowTest, ClosingAsksBeforeTheDrawingsAreDiscarded)
{
    CRecordingTarget splitter;
    theApp.splitter = &splitter;
    enum class Drawn { Nothing, Rectangle, ReloadedRectangle, TypedText };
    // The ways from EditorCloseBox on close the editor the capture was started over.
    enum class Way {
        RedX, Escape, AltF4, Complete, Quit, EndSession,
        EditorCloseBox, EditorFileExit, EditorHandsBack, EditorEndsProgram, EditorSessionEnds
    };
    enum class Saved { No, Bar, ControlS };
    const struct {
        const char* name;
        Drawn drawn;
        Way way;
        int answer;   // 0: no question expected
        bool closes;
        UINT clicked = 0;                // the bar's button clicked while the question is up
        Saved saved = Saved::No;         // the picture saved after the drawing
        Drawn after = Drawn::Nothing;    // and drawn on after the save
        bool editorPicture = false;      // the editor holds a changed picture of its own
    } cases[] = {
        {"drawn, red X, No", Drawn::Rectangle, Way::RedX, IDNO, false},
        {"drawn, red X, Yes", Drawn::Rectangle, Way::RedX, IDYES, true},
        {"nothing drawn, red X", Drawn::Nothing, Way::RedX, 0, true},
        {"reloaded drawing, red X, No", Drawn::ReloadedRectangle, Way::RedX, IDNO, false},
        {"text being typed, red X, No", Drawn::TypedText, Way::RedX, IDNO, false},
        {"drawn, Escape, No", Drawn::Rectangle, Way::Escape, IDNO, false},
        {"drawn, Escape, Yes", Drawn::Rectangle, Way::Escape, IDYES, true},
        {"nothing drawn, Escape", Drawn::Nothing, Way::Escape, 0, true},
        {"drawn, Alt+F4, No", Drawn::Rectangle, Way::AltF4, IDNO, false},
        {"drawn, Complete", Drawn::Rectangle, Way::Complete, 0, true},
        {"drawn, program closed, No", Drawn::Rectangle, Way::Quit, IDNO, false},
        {"drawn, program closed, Yes", Drawn::Rectangle, Way::Quit, IDYES, true},
        {"drawn, session ends, No", Drawn::Rectangle, Way::EndSession, IDNO, false},
        {"drawn, session ends, Yes, the end called off", Drawn::Rectangle, Way::EndSession, IDYES, false},
        {"red X, Complete clicked while asked, No", Drawn::Rectangle, Way::RedX, IDNO, false, ID_SC_COMPLETE},
        {"red X, Editor clicked while asked, No", Drawn::Rectangle, Way::RedX, IDNO, false, ID_SC_EDITOR},
        {"Alt+F4, Split clicked while asked, Yes", Drawn::Rectangle, Way::AltF4, IDYES, true, ID_SC_SPLIT},
        {"program closed, Save clicked while asked, No", Drawn::Rectangle, Way::Quit, IDNO, false, ID_SC_SAVE},
        {"session ends, Undo clicked while asked, No", Drawn::Rectangle, Way::EndSession, IDNO, false, ID_SC_UNDO},
        {"saved by the bar, red X", Drawn::Rectangle, Way::RedX, 0, true, 0, Saved::Bar},
        {"typed text saved by Ctrl+S, Escape", Drawn::TypedText, Way::Escape, 0, true, 0, Saved::ControlS},
        {"saved, drawn again, red X, No", Drawn::Rectangle, Way::RedX, IDNO, false, 0, Saved::Bar, Drawn::Rectangle},
        {"saved, text typed, red X, No", Drawn::Rectangle, Way::RedX, IDNO, false, 0, Saved::ControlS, Drawn::TypedText},
        {"editor's close box, drawn, No", Drawn::Rectangle, Way::EditorCloseBox, IDNO, false},
        {"editor's close box, drawn, Yes", Drawn::Rectangle, Way::EditorCloseBox, IDYES, true},
        {"editor's close box, nothing drawn", Drawn::Nothing, Way::EditorCloseBox, 0, true},
        {"editor's close box with a changed picture, drawn, No", Drawn::Rectangle, Way::EditorCloseBox, IDNO, false, 0,
         Saved::No, Drawn::Nothing, true},
        {"editor's File Exit, text being typed, No", Drawn::TypedText, Way::EditorFileExit, IDNO, false},
        {"editor handing back to the splitter, drawn, Yes", Drawn::Rectangle, Way::EditorHandsBack, IDYES, true},
        {"editor ending the program, drawn, No", Drawn::Rectangle, Way::EditorEndsProgram, IDNO, false},
        {"editor ending the program, drawn, Yes", Drawn::Rectangle, Way::EditorEndsProgram, IDYES, true},
        {"session ends over the editor, drawn, No", Drawn::Rectangle, Way::EditorSessionEnds, IDNO, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        g_boxTexts.clear();
        g_boxAnswers.clear();
        const bool overEditor = c.way >= Way::EditorCloseBox;
        CScreenCaptureFrame* frame = overEditor ? OpenByHotKeyOverEditor() : Open();
        ASSERT_NE(frame, nullptr);
        CMainFrame* const editor = theApp.m_pEditorFrame;
        CChildFrame* picture = nullptr;
        if (c.editorPicture) {
            // The capture is asked first: a No keeps the editor whole, its picture unasked.
            CZVImage own;
            ASSERT_TRUE(own.Create(240, 160, 24));
            const std::wstring path = folder.At(L"own" + std::to_wstring(row + 1) + L".png");
            ASSERT_TRUE(own.Save(path.c_str(), CXIMAGE_FORMAT_PNG));
            ASSERT_TRUE(editor->OpenFileInEditor(path.c_str()));
            picture = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
            ASSERT_NE(picture, nullptr);
            picture->view.modified = 1;
        }
        CScreenCaptureWnd& view = frame->view;
        frame->SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == frame->m_hWnd; }));
        Drag(view, {{150, 100}, {400, 300}, {700, 420}});
        ASSERT_EQ(view.GetRegion(), CRect(150, 100, 700, 420));
        const auto draw = [&](Drawn what) {
            if (what == Drawn::Rectangle || what == Drawn::ReloadedRectangle) {
                Command(frame, ID_SC_RECTANGLE);
                Drag(view, {{200, 150}, {300, 220}, {360, 260 + 10 * view.history.Count()}});
            }
            if (what == Drawn::TypedText) {
                Command(frame, ID_SC_TEXT);
                Click(view, {250, 200});
                for (wchar_t ch : std::wstring(L"kept"))
                    view.SendMessage(WM_CHAR, ch, 0);
            }
        };
        draw(c.drawn);
        if (c.drawn == Drawn::Rectangle || c.drawn == Drawn::ReloadedRectangle) {
            ASSERT_EQ(view.history.Count(), 1);
        }
        if (c.drawn == Drawn::TypedText) {
            ASSERT_EQ(view.history.Count(), 0);
        }
        const std::vector<BYTE> drawn = PixelsOf(view.WorkingBuffer());
        if (c.drawn == Drawn::ReloadedRectangle) {
            Command(frame, ID_SC_RELOAD);
            ASSERT_TRUE(PixelsOf(view.WorkingBuffer()) == PixelsOf(view.history.baseSnapshot));
        }
        if (c.saved != Saved::No) {
            // The save dialog is answered here, not by the boxes' closer.
            ::KillTimer(nullptr, m_timer);
            const std::wstring saved = folder.At(L"Saved" + std::to_wstring(row) + L".png");
            {
                testsupport::FileDialogAnswers answers({saved});
                if (c.saved == Saved::Bar) {
                    Command(frame, ID_SC_SAVE);
                } else {
                    BYTE keys[256] = {};
                    ::GetKeyboardState(keys);
                    const BYTE was = keys[VK_CONTROL];
                    keys[VK_CONTROL] = 0x80;
                    ::SetKeyboardState(keys);
                    MSG press = {view.m_hWnd, WM_KEYDOWN, 'S', 1};
                    EXPECT_TRUE(frame->PreTranslateMessage(&press));
                    keys[VK_CONTROL] = was;
                    ::SetKeyboardState(keys);
                }
                ASSERT_EQ(answers.Captions().size(), 1u);
            }
            m_timer = ::SetTimer(nullptr, 0, 100, CloseBoxes);
            ASSERT_EQ(::GetFileAttributesW(saved.c_str()) == INVALID_FILE_ATTRIBUTES, false) << "saved";
            ASSERT_FALSE(Closed());
            draw(c.after);
        }
        const int records = view.history.Count();
        const std::vector<BYTE> before = PixelsOf(view.WorkingBuffer());
        if (c.answer)
            g_boxAnswers = {c.answer};
        // A real click on the bar's button while the box is up, where the bar shows beside it.
        std::string clickedOnBar = "no box came";
        if (c.clicked) {
            g_whileAsked = [&] {
                CWnd* mini = frame->toolBar.GetParentMiniFrame();
                clickedOnBar = "the bar is hidden";
                if (!mini || !mini->IsWindowVisible())
                    return;
                CRect button;
                frame->toolBar.GetItemRect(frame->toolBar.CommandToIndex(c.clicked), &button);
                frame->toolBar.ClientToScreen(&button);
                CRect bar, box;
                mini->GetWindowRect(&bar);
                ::GetWindowRect(g_askingBox, &box);
                const CPoint at = button.CenterPoint();
                bool barAbove = false;
                for (HWND w = ::GetWindow(g_askingBox, GW_HWNDPREV); w && !barAbove; w = ::GetWindow(w, GW_HWNDPREV))
                    barAbove = w == mini->m_hWnd;
                clickedOnBar = !bar.PtInRect(at)                  ? "the button is off the bar"
                               : box.PtInRect(at) && !barAbove ? "the box covers the button"
                                                                : "";
                RealClick(button.CenterPoint());
                PumpPending();
            };
        }
        const int editorsBefore = theApp.m_pEditorFrame ? 1 : 0;
        LRESULT sessionGoesOn = -1;
        bool programEnded = false;
        // The question's modal loop runs inside the click's or key's handling: once that has
        // returned, the answer has been acted on.
        switch (c.way) {
        case Way::RedX: {
            CRect button;
            frame->toolBar.GetItemRect(frame->toolBar.CommandToIndex(ID_SC_CLOSE), &button);
            frame->toolBar.ClientToScreen(&button);
            RealClick(button.CenterPoint());
            break;
        }
        case Way::Escape: {
            MSG escape = {view.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
            EXPECT_TRUE(frame->PreTranslateMessage(&escape));   // the region goes first
            ASSERT_TRUE(view.GetRegion().IsRectEmpty());
            ASSERT_FALSE(Closed());
            EXPECT_TRUE(g_boxTexts.empty());
            EXPECT_TRUE(frame->PreTranslateMessage(&escape));
            break;
        }
        case Way::AltF4: frame->SendMessage(WM_CLOSE); break;
        case Way::Complete: Command(frame, ID_SC_COMPLETE); break;
        case Way::Quit: programEnded = theApp.QuitProgram(); break;
        case Way::EndSession: sessionGoesOn = frame->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF); break;
        case Way::EditorCloseBox: editor->SendMessage(WM_CLOSE); break;
        case Way::EditorFileExit: editor->SendMessage(WM_COMMAND, ID_APP_EXIT); break;
        case Way::EditorHandsBack:
            theApp.splitterOpen = true;
            editor->openerCode = kSplitToEditor;
            editor->SendMessage(WM_CLOSE);
            theApp.splitterOpen = false;
            break;
        case Way::EditorEndsProgram:
            editor->openerCode = kCommandLineToEditor;
            editor->SendMessage(WM_CLOSE);
            break;
        case Way::EditorSessionEnds: sessionGoesOn = editor->SendMessage(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF); break;
        }
        PumpUntil([&] { return Closed() || !g_boxTexts.empty(); });
        g_whileAsked = nullptr;
        EXPECT_EQ(Closed(), c.closes);
        if (c.answer) {
            EXPECT_EQ(g_boxTexts.size(), 1u) << "one question, and nothing else opened";
            if (!g_boxTexts.empty()) {
                EXPECT_NE(g_boxTexts[0].find(L"Discard the drawings and close the screen capture?"), std::wstring::npos);
            }
        } else {
            EXPECT_TRUE(g_boxTexts.empty()) << "no question";
        }
        if (c.clicked) {
            EXPECT_EQ(clickedOnBar, "") << "the click went to the bar";
            EXPECT_EQ(theApp.m_pEditorFrame ? 1 : 0, editorsBefore) << "nothing handed to the editor";
            EXPECT_EQ(splitter.handed, 0) << "nothing handed to the splitter";
        }
        if (c.way == Way::Quit) {
            EXPECT_EQ(programEnded, c.answer == IDYES);
            MSG quit;
            while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
        }
        if (c.way == Way::EndSession || c.way == Way::EditorSessionEnds) {
            EXPECT_EQ(sessionGoesOn != 0, c.answer == IDYES);
        }
        if (picture) {
            EXPECT_TRUE(::IsWindow(picture->m_hWnd)) << "the editor's picture closed although the close was called off";
            if (::IsWindow(picture->m_hWnd)) {
                EXPECT_TRUE(picture->view.IsModified());
            }
        }
        if (overEditor) {
            EXPECT_EQ(theApp.m_pEditorFrame != nullptr, !c.closes) << "the editor stays with the capture only";
            // The program that ended starts no capture again.
            if (c.way == Way::EditorEndsProgram) {
                testsupport::TakeWaitingQuit();
            } else if (c.closes) {
                EXPECT_NE(OpenByHotKey(), nullptr) << "the hot key starts no capture";
                if (theApp.m_pCaptureFrame)
                    theApp.m_pCaptureFrame->SendMessage(WM_CLOSE);
            }
        }
        if (c.closes) {
            testsupport::CloseEditorAndStartPage(theApp);
            continue;
        }
        ASSERT_FALSE(Closed()) << "the capture went: nothing of it is left to look at";
        // Kept as it was: the picture, its records, a text still being typed, and the bar at work.
        EXPECT_EQ(view.history.Count(), records);
        EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == before);
        if (c.drawn == Drawn::TypedText || c.after == Drawn::TypedText) {
            EXPECT_EQ(view.GetTypedText().full, L"kept");
        }
        if (CWnd* mini = frame->toolBar.GetParentMiniFrame()) {
            EXPECT_TRUE(mini->IsWindowEnabled());
        }
        if (c.drawn == Drawn::ReloadedRectangle) {
            Command(frame, ID_SC_UNDO);
            EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == drawn) << "Undo still brings the drawing back";
        }
        if (c.way == Way::EndSession && c.answer == IDYES) {
            // The drawings were let go for an end that did not come: the next close asks again.
            frame->SendMessage(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
            g_boxTexts.clear();
            g_boxAnswers = {IDNO};
            frame->SendMessage(WM_CLOSE);
            EXPECT_FALSE(Closed());
            EXPECT_EQ(g_boxTexts.size(), 1u) << "asked again";
        }
        frame->DestroyWindow();
        PumpPending();
        ASSERT_TRUE(Closed());
        testsupport::CloseEditorAndStartPage(theApp);
    }
    theApp.splitter = nullptr;
}

// The capture's own dialogs hold it as its boxes do: the editor it was started over, closed
// while the capture's Save dialog is up, cannot take the capture (and the dialog's owner) with it.
TEST_F(CaptureWindowTest, TheEditorClosedUnderTheCapturesSaveDialogLeavesTheCapture)
{
    CScreenCaptureFrame* frame = OpenByHotKeyOverEditor();
    ASSERT_NE(frame, nullptr);
    CMainFrame* const editor = theApp.m_pEditorFrame;
    ASSERT_NE(editor, nullptr);
    Drag(frame->view, {{150, 100}, {400, 300}, {700, 420}});
    ASSERT_FALSE(frame->view.GetRegion().IsRectEmpty());
    // The save dialog is answered here, not by the boxes' closer: the editor is told to close
    // while it is up, then the dialog is given up.
    ::KillTimer(nullptr, m_timer);
    static HWND s_editor = nullptr;
    static bool s_closeSent = false;
    s_editor = editor->m_hWnd;
    s_closeSent = false;
    const UINT_PTR timer = testsupport::SetThreadTimer(50, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND dialog = testsupport::FindFileDialog(::GetCurrentProcessId());
        if (!dialog)
            return;
        if (!s_closeSent) {
            s_closeSent = true;
            ::PostMessageW(s_editor, WM_CLOSE, 0, 0);
            return;
        }
        testsupport::CancelFileDialog(dialog);
    });
    Command(frame, ID_SC_SAVE);
    ::KillTimer(nullptr, timer);
    m_timer = ::SetTimer(nullptr, 0, 100, CloseBoxes);
    PumpPending();
    EXPECT_TRUE(s_closeSent) << "no save dialog came";
    EXPECT_FALSE(Closed()) << "the capture went under its dialog";
    EXPECT_NE(theApp.m_pEditorFrame, nullptr) << "the editor closed, its capture held";
}

// The bar's Editor and Split can meet a box before the picture goes: the editor waits for its own
// picture back from another mode, or the splitter asks about its unsaved picture; Complete can
// tell of a save that failed. Each box holds the capture as its close question does, whichever
// frame stands behind: a real click on the frozen screen and the capture's keys (Escape twice,
// Ctrl+C) while it is up change nothing. Answered, the capture goes on with its region and its
// bar, or its picture goes where the answer lets it; no window is left held.
TEST_F(CaptureWindowTest, BoxesOverTheCaptureHoldItUntilAnswered)
{
    theApp.realSplitter = true;
    enum class Target { Editor, Split, FailedSave };
    const struct {
        const char* name;
        Target target;
        bool escapeTwice;   // else Ctrl+C
        int answer;
        const wchar_t* box;
        bool handed;   // the picture went on, the capture closed
    } cases[] = {
        {"editor waits, Escape twice, OK", Target::Editor, true, IDOK, L"waits for its picture", false},
        {"editor waits, Ctrl+C, OK", Target::Editor, false, IDOK, L"waits for its picture", false},
        {"splitter's unsaved picture, Escape twice, Cancel", Target::Split, true, IDCANCEL, L"Save changes", false},
        {"splitter's unsaved picture, Ctrl+C, No", Target::Split, false, IDNO, L"Save changes", true},
        {"save that fails over the editor, Escape twice, OK", Target::FailedSave, true, IDOK, L"Fail to save", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UINT button = c.target == Target::Editor  ? ID_SC_EDITOR
                            : c.target == Target::Split ? ID_SC_SPLIT
                                                        : ID_SC_COMPLETE;
        const CRect region(150, 100, 700, 420);
        const auto openOnRegion = [&]() -> CScreenCaptureFrame* {
            CScreenCaptureFrame* frame = Open(c.target == Target::FailedSave);
            if (!frame)
                return nullptr;
            Drag(frame->view, {{region.left, region.top}, {400, 300}, {region.right, region.bottom}});
            return frame->view.GetRegion() == region ? frame : nullptr;
        };
        g_boxTexts.clear();
        if (c.target == Target::FailedSave) {
            // The editor behind; the folder the capture saves in cannot be made, a file is there.
            theApp.ShowEditorFrame();
            const std::wstring blocker = folder.At(L"file");
            ASSERT_TRUE(TempFolder::Put(blocker, "x"));
            theApp.m_capture.SaveFolder = (blocker + L"\\Shots").c_str();
        } else {
            // A first capture gives the target a picture: the editor lends it to cosmetics and
            // waits for it back; the splitter holds it unsaved.
            CScreenCaptureFrame* first = openOnRegion();
            ASSERT_NE(first, nullptr);
            Command(first, button);
            ASSERT_TRUE(PumpUntil([&] { return Closed(); }));
            ASSERT_TRUE(g_boxTexts.empty());
        }
        if (c.target == Target::Editor) {
            ASSERT_NE(theApp.m_pEditorFrame, nullptr);
            theApp.m_pEditorFrame->SendMessage(WM_COMMAND, ID_SEND_TO_COSMET);
            PumpPending();
            ASSERT_TRUE(theApp.WaitsForPicture(ModeKind::Editor));
        }
        // The frame behind the box: cosmetics holds the editor's picture, the splitter its own.
        const ModeKind holder = c.target == Target::Editor  ? ModeKind::Cosmet
                                : c.target == Target::Split ? ModeKind::Split
                                                            : ModeKind::Editor;
        const auto* target = dynamic_cast<CWnd*>(theApp.GetModeTarget(holder));
        ASSERT_NE(target, nullptr);

        CScreenCaptureFrame* frame = openOnRegion();
        ASSERT_NE(frame, nullptr);
        CScreenCaptureWnd& view = frame->view;
        frame->SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == frame->m_hWnd; }));
        const std::vector<BYTE> before = PixelsOf(view.WorkingBuffer());
        ::OpenClipboard(nullptr);
        ::EmptyClipboard();
        ::CloseClipboard();
        g_boxAnswers = {c.answer};
        std::string meddled = "no box came";
        CRect screen;
        frame->GetWindowRect(&screen);
        g_whileAsked = [&] {
            // The frozen screen near its corner, clear of the box and the bar.
            RealClick({screen.right - 60, screen.bottom - 60});
            if (c.escapeTwice) {
                testsupport::TypeKeyHere(VK_ESCAPE);
                testsupport::TypeKeyHere(VK_ESCAPE);
            } else {
                testsupport::TypeControlKeyHere('C');
            }
            meddled = Closed()                               ? "the capture closed under the box"
                      : view.GetRegion() != region            ? "the region changed under the box"
                      : ::IsClipboardFormatAvailable(CF_DIB) ? "the region was copied under the box"
                                                             : "";
        };
        CRect at;
        frame->toolBar.GetItemRect(frame->toolBar.CommandToIndex(button), &at);
        frame->toolBar.ClientToScreen(&at);
        RealClick(at.CenterPoint());
        // The box's loop runs inside the click's handling: once that has returned, the answer
        // has been acted on.
        PumpUntil([&] { return Closed() || !g_boxTexts.empty(); });
        g_whileAsked = nullptr;
        EXPECT_EQ(meddled, "");
        EXPECT_EQ(g_boxTexts.size(), 1u) << "one box, and nothing else opened";
        if (!g_boxTexts.empty()) {
            EXPECT_NE(g_boxTexts[0].find(c.box), std::wstring::npos);
        }
        EXPECT_EQ(Closed(), c.handed);
        EXPECT_TRUE(target->IsWindowEnabled()) << "the frame behind is held no longer";
        if (c.target == Target::Editor) {
            EXPECT_TRUE(theApp.WaitsForPicture(ModeKind::Editor)) << "the editor still waits for its own picture";
        }
        if (c.handed) {
            EXPECT_TRUE(target->IsWindowVisible()) << "the splitter shows with the picture";
        } else if (!Closed()) {
            // The capture goes on as it was, free again.
            EXPECT_TRUE(frame->IsWindowVisible());
            EXPECT_TRUE(frame->IsWindowEnabled());
            EXPECT_EQ(view.GetRegion(), region);
            EXPECT_TRUE(PixelsOf(view.WorkingBuffer()) == before);
            EXPECT_EQ(frame->handedToEditor + frame->handedToSplit, 0);
            EXPECT_TRUE(PumpUntil([&] { return BarShows(*frame).empty(); })) << BarShows(*frame);
            frame->DestroyWindow();
            PumpPending();
        }
        for (const ModeKind kind : {ModeKind::Cosmet, ModeKind::Split})
            if (auto* open = dynamic_cast<CWnd*>(theApp.GetModeTarget(kind)))
                open->DestroyWindow();
        theApp.m_pCosmetFrame = nullptr;
        theApp.m_pSplitFrame = nullptr;
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
    }
}

TEST_F(CaptureWindowTest, ToolsKeepTheirOwnWidthsAndEscapeClearsTheRegionFirst)
{
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;
    // The size and font boxes tell the font the text is drawn with.
    auto* sizeBox = DYNAMIC_DOWNCAST(CBCGPToolbarComboBoxButton,
                                     frame->toolBar.GetButton(frame->toolBar.CommandToIndex(ID_SC_FONT_SIZE)));
    ASSERT_NE(sizeBox, nullptr);
    LONG height = 0;
    CWindowDC screen(nullptr);
    ASSERT_TRUE(capture::FontHeightOfSize(static_cast<const wchar_t*>(sizeBox->GetText()), screen.GetDeviceCaps(LOGPIXELSY), height));
    EXPECT_EQ(height, view.textStyle.m_LogFont.lfHeight);
    auto* faceBox = DYNAMIC_DOWNCAST(CBCGPToolbarComboBoxButton,
                                     frame->toolBar.GetButton(frame->toolBar.CommandToIndex(ID_SC_FONT)));
    ASSERT_NE(faceBox, nullptr);
    EXPECT_EQ(capture::FontFaceName(static_cast<const wchar_t*>(faceBox->GetText())), view.textStyle.m_LogFont.lfFaceName);
    // The face the box and the view name is the family the letters are drawn with: at opening, for
    // a face the system lacks typed into the box, and for every face the box lists, picked.
    const auto drawn = [&] {
        const std::wstring face = view.textStyle.m_LogFont.lfFaceName;
        Gdiplus::FontFamily family(face.c_str());
        wchar_t name[LF_FACESIZE] = {};
        const bool same = family.GetLastStatus() == Gdiplus::Ok && family.GetFamilyName(name) == Gdiplus::Ok && face == name;
        return same && capture::FontFaceName(static_cast<const wchar_t*>(faceBox->GetText())) == face;
    };
    const auto named = [](const std::wstring& face) { return testing::PrintToString(face); };
    EXPECT_TRUE(drawn()) << "at opening: " << named(view.textStyle.m_LogFont.lfFaceName);
    CComboBox* faces = faceBox->GetComboBox();
    ASSERT_NE(faces, nullptr);
    faces->SetWindowText(L"Lumivo No Such Face");
    faceBox->NotifyCommand(CBN_EDITCHANGE);
    frame->SendMessage(WM_COMMAND, ID_SC_FONT);
    EXPECT_NE(std::wstring(view.textStyle.m_LogFont.lfFaceName), L"Lumivo No Such Face");
    EXPECT_TRUE(drawn()) << "typed: " << named(view.textStyle.m_LogFont.lfFaceName);
    std::vector<std::wstring> wrong;
    for (int item = 0; item < faces->GetCount(); ++item) {
        faces->SetCurSel(item);
        faceBox->NotifyCommand(CBN_SELENDOK);
        PumpPending();
        if (!drawn()) {
            CString listed;
            faces->GetLBText(item, listed);
            wrong.push_back(static_cast<const wchar_t*>(listed));
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " picked faces are not drawn as named, the first "
                               << named(wrong.empty() ? L"" : wrong.front());
    Command(frame, ID_SC_MOSAIC);
    EXPECT_EQ(view.penWidth, 20);
    EXPECT_NE(view.GetMosaicCursor(), nullptr);
    frame->SetPenWidth(30);
    Command(frame, ID_SC_PEN);
    EXPECT_EQ(view.penWidth, 2);
    Command(frame, ID_SC_MOSAIC);
    EXPECT_EQ(view.penWidth, 30);

    // The width box's pop-up sets the width its slider is released at.
    auto* box = DYNAMIC_DOWNCAST(CBCGPToolbarEditBoxButton,
                                 frame->toolBar.GetButton(frame->toolBar.CommandToIndex(ID_SC_PEN_WIDTH)));
    ASSERT_NE(box, nullptr);
    auto* edit = DYNAMIC_DOWNCAST(CBCGPEdit, box->GetEditBox());
    ASSERT_NE(edit, nullptr);
    edit->OnBrowse();
    auto* popup = DYNAMIC_DOWNCAST(CDlgSCPenOptions, edit->GetPopupDialog());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->slider.GetPos(), 30);
    popup->slider.SetPos(7);
    NMHDR released = {popup->slider.m_hWnd, IDC_SC_PEN_SLIDER, static_cast<UINT>(NM_RELEASEDCAPTURE)};
    popup->SendMessage(WM_NOTIFY, IDC_SC_PEN_SLIDER, reinterpret_cast<LPARAM>(&released));
    EXPECT_EQ(view.penWidth, 7);
    EXPECT_EQ(frame->mosaicSize, 7);
    EXPECT_EQ(frame->shapePenWidth, 2);
    CString shown;
    edit->GetWindowText(shown);
    EXPECT_EQ(std::wstring(shown), L"7");
    // A width typed into the box counts as the slider's would; one out of its range does not.
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"12"))
        edit->SendMessage(WM_CHAR, ch, 0);
    EXPECT_EQ(view.penWidth, 12);
    EXPECT_EQ(frame->mosaicSize, 12);
    edit->SendMessage(WM_CHAR, L'0', 0);
    EXPECT_EQ(view.penWidth, 12);

    Command(frame, ID_SC_CROP);
    Drag(view, {{100, 100}, {300, 300}});
    ASSERT_FALSE(view.GetRegion().IsRectEmpty());
    // A quick second click of the pen is a press like the first: two dots.
    Command(frame, ID_SC_PEN);
    const LPARAM dot = At(view, {200, 200});
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, dot);
    view.SendMessage(WM_LBUTTONUP, 0, dot);
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, dot);
    view.SendMessage(WM_LBUTTONUP, 0, dot);
    EXPECT_EQ(view.history.Count(), 2);
    // Escape while a text is typed: the text is kept, and the next drag picks a region again.
    Command(frame, ID_SC_TEXT);
    Click(view, {150, 150});
    for (wchar_t ch : std::wstring(L"ab"))
        view.SendMessage(WM_CHAR, ch, 0);
    MSG escape = {view.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(frame->PreTranslateMessage(&escape));
    EXPECT_TRUE(view.GetRegion().IsRectEmpty());
    EXPECT_EQ(view.tool, kToolSelect);
    EXPECT_FALSE(view.IsTextEntryActive());
    EXPECT_EQ(view.history.Count(), 3);
    EXPECT_FALSE(Closed());
    Drag(view, {{120, 120}, {400, 330}});
    EXPECT_EQ(view.GetRegion(), CRect(120, 120, 400, 330));
    EXPECT_EQ(view.history.Count(), 3);

    // Escape where the focus is in the floating bar (its width box, the bar's own frame) is the
    // capture's too: the region first, then the capture.
    CWnd* bar = frame->toolBar.GetParentMiniFrame();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsWindowVisible());
    Command(frame, ID_SC_PEN);
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&view)) << "a tool gives the keys back to the picture";
    ::PostMessageW(bar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpUntil([&] { return view.GetRegion().IsRectEmpty(); });
    EXPECT_TRUE(view.GetRegion().IsRectEmpty());
    EXPECT_EQ(view.tool, kToolSelect);
    EXPECT_FALSE(Closed());
    // The drawings go only after a Yes.
    g_boxAnswers = {IDYES};
    ::PostMessageW(edit->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpUntil([&] { return Closed(); });
    EXPECT_TRUE(Closed());
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_NE(g_boxTexts[0].find(L"Discard the drawings"), std::wstring::npos);
}

// A text still being typed when the picture leaves goes with it, whichever way it leaves: the
// bar's Complete (to the clipboard or saved), Save, Ctrl+S, Ctrl+C, Editor and Split.
CZVImage ClipboardPicture()
{
    CZVImage picture;
    if (!::OpenClipboard(nullptr))
        return picture;
    if (HANDLE dib = ::GetClipboardData(CF_DIB))
        picture.CreateFromHANDLE(dib);
    ::CloseClipboard();
    return picture;
}

TEST_F(CaptureWindowTest, TextBeingTypedLeavesWithThePictureEveryWayOut)
{
    ::KillTimer(nullptr, m_timer);   // the save dialog is answered below
    CRecordingTarget splitter;
    theApp.splitter = &splitter;
    enum class Way { Complete, CompleteSaving, Save, ControlS, ControlC, Editor, Split };
    const struct {
        Way way;
        const char* name;
    } rows[] = {{Way::Complete, "Complete"},   {Way::CompleteSaving, "Complete, saving"},
                {Way::Save, "Save"},           {Way::ControlS, "Ctrl+S"},
                {Way::ControlC, "Ctrl+C"},     {Way::Split, "Split"},
                {Way::Editor, "Editor"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The screen the capture freezes shows the pattern again, whatever the last row left.
        ::RedrawWindow(pattern, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(PumpUntil([&] { return PatternOnScreen(); }));
        CScreenCaptureFrame* frame = Open(row.way == Way::CompleteSaving);
        ASSERT_NE(frame, nullptr);
        CScreenCaptureWnd& view = frame->view;
        Click(view, {300, 230});
        ASSERT_EQ(view.GetRegion(), CRect(kPatternPlace));
        Command(frame, ID_SC_TEXT);
        Click(view, {260, 200});
        for (wchar_t ch : std::wstring(L"Wm"))
            view.SendMessage(WM_CHAR, ch, 0);
        ASSERT_TRUE(view.IsTextEntryActive());
        ::OpenClipboard(nullptr);
        ::EmptyClipboard();
        ::CloseClipboard();
        const std::wstring saved = folder.At(std::wstring(L"Typed") + std::to_wstring(static_cast<int>(row.way)) + L".png");
        const auto control = [&](UINT key) {
            BYTE keys[256] = {};
            ::GetKeyboardState(keys);
            const BYTE was = keys[VK_CONTROL];
            keys[VK_CONTROL] = 0x80;
            ::SetKeyboardState(keys);
            MSG press = {view.m_hWnd, WM_KEYDOWN, key, 1};
            EXPECT_TRUE(frame->PreTranslateMessage(&press));
            keys[VK_CONTROL] = was;
            ::SetKeyboardState(keys);
        };
        CZVImage taken;
        switch (row.way) {
        case Way::Complete:
        case Way::CompleteSaving: Command(frame, ID_SC_COMPLETE); break;
        case Way::Save:
        case Way::ControlS: {
            testsupport::FileDialogAnswers answers({saved});
            if (row.way == Way::Save)
                Command(frame, ID_SC_SAVE);
            else
                control('S');
            EXPECT_EQ(answers.Captions().size(), 1u);
            break;
        }
        case Way::ControlC: control('C'); break;
        case Way::Editor: Command(frame, ID_SC_EDITOR); break;
        case Way::Split: Command(frame, ID_SC_SPLIT); break;
        }
        // Saving keeps the capture open; every other way closes it.
        const bool stays = row.way == Way::Save || row.way == Way::ControlS;
        if (!stays)
            PumpUntil([&] { return Closed(); });
        EXPECT_EQ(Closed(), !stays);
        switch (row.way) {
        case Way::Complete:
        case Way::ControlC: taken = ClipboardPicture(); break;
        case Way::CompleteSaving: {
            const std::vector<std::wstring> names = folder.List(L"Shots");
            ASSERT_EQ(names.size(), 1u);
            const std::wstring path = folder.At(L"Shots\\" + names[0]);
            ASSERT_TRUE(taken.LoadFile(path.c_str()));
            ::DeleteFileW(path.c_str());
            break;
        }
        case Way::Save:
        case Way::ControlS: {
            ASSERT_TRUE(taken.LoadFile(saved.c_str()));
            // The text is one step of the capture's undo, no longer being typed.
            EXPECT_FALSE(view.IsTextEntryActive());
            EXPECT_EQ(view.history.Count(), 1);
            frame->DestroyWindow();
            break;
        }
        case Way::Editor: {
            ASSERT_NE(theApp.m_pEditorFrame, nullptr);
            auto* child = DYNAMIC_DOWNCAST(CChildFrame, theApp.m_pEditorFrame->MDIGetActive());
            ASSERT_NE(child, nullptr);
            ASSERT_TRUE(child->view.doc.RenderPreview(taken));
            break;
        }
        case Way::Split: taken = splitter.taken; break;
        }
        ASSERT_TRUE(taken.IsValid());
        // The region, the pattern as it was, with the letters drawn where they were typed (from
        // 60, 50 of the region) and nowhere else.
        ASSERT_EQ(static_cast<int>(taken.GetWidth()), kPatternPlace.right - kPatternPlace.left);
        ASSERT_EQ(static_cast<int>(taken.GetHeight()), kPatternPlace.bottom - kPatternPlace.top);
        const int all = PatternMismatches(taken), atText = PatternMismatchesIn(taken, RECT{50, 40, 250, 150});
        EXPECT_GT(atText, 0) << "the typed text is not in the picture";
        EXPECT_EQ(all, atText) << "the picture differs from the region away from the text";
    }
    theApp.splitter = nullptr;
}

// Escape pressed in the save dialog and held: the press cancels the dialog, and the repeats the held
// key sends after it reach the capture, which a cancelled save leaves as it was, its bar shown.
HWND g_saveDialog = nullptr;

void CALLBACK PressEscapeInTheSaveDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    wchar_t cls[16] = {};
    HWND shown = ::GetForegroundWindow();
    ::GetClassNameW(shown, cls, 16);
    if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(shown))
        return;
    ::KillTimer(nullptr, id);
    g_saveDialog = shown;
    INPUT press = {};
    press.type = INPUT_KEYBOARD;
    press.ki.wVk = VK_ESCAPE;
    ::SendInput(1, &press, sizeof press);
}

TEST_F(CaptureWindowTest, EscapeHeldInTheSaveDialogKeepsTheRegionAndTheBar)
{
    ::KillTimer(nullptr, m_timer);   // the dialog is answered by the key
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CScreenCaptureWnd& view = frame->view;
    frame->SetForegroundWindow();
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == frame->m_hWnd; }));
    RealDrag({150, 100}, {700, 420});
    const CRect region(150, 100, 700, 420);
    ASSERT_EQ(view.GetRegion(), region);
    ASSERT_TRUE(PumpUntil([&] { return BarOnScreen(*frame).empty(); })) << BarOnScreen(*frame);
    g_saveDialog = nullptr;
    const UINT_PTR press = ::SetTimer(nullptr, 0, 50, PressEscapeInTheSaveDialog);
    Command(frame, ID_SC_SAVE);
    ::KillTimer(nullptr, press);
    ASSERT_NE(g_saveDialog, nullptr) << "the save dialog showed";
    EXPECT_FALSE(::IsWindow(g_saveDialog));
    // The held key repeats (its key-down messages say it was down already), then comes up.
    const LPARAM repeat = 0x40000001, up = 0xC0000001;
    view.PostMessage(WM_KEYDOWN, VK_ESCAPE, repeat);
    view.PostMessage(WM_KEYDOWN, VK_ESCAPE, repeat);
    view.PostMessage(WM_KEYUP, VK_ESCAPE, up);
    PumpPending();
    ASSERT_FALSE(Closed());
    EXPECT_EQ(view.GetRegion(), region);
    EXPECT_TRUE(PumpUntil([&] { return BarShows(*frame).empty() && BarOnScreen(*frame).empty(); }))
        << BarShows(*frame) << BarOnScreen(*frame);
    // A fresh press is the capture's Escape again.
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_ESCAPE;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return view.GetRegion().IsRectEmpty(); }));
    EXPECT_FALSE(Closed());
}

TEST_F(CaptureWindowTest, SaveHotKeyWritesTheWindowAndKeepsTheCaptureWhenTheFolderFails)
{
    const UnawareThread unaware;
    const int programAwareness = ThreadAwareness();
    ASSERT_TRUE(theApp.CreateStartPage());
    CMainFrameStartPage* page = theApp.m_pStartPage;
    page->ShowStartPage(SW_SHOW);
    page->RegisterCaptureHotKeys();
    PumpPending();
    const UINT modifiers = HIWORD(theApp.m_capture.SaveHotkey), key = LOWORD(theApp.m_capture.SaveHotkey);
    ASSERT_FALSE(::RegisterHotKey(nullptr, 77, modifiers, key)) << "the start page holds the key";

    // A folder that cannot be made: the capture stays, with the message.
    const std::wstring blocker = folder.At(L"file");
    ASSERT_TRUE(TempFolder::Put(blocker, "x"));
    theApp.m_capture.SaveFolder = (blocker + L"\\Shots").c_str();
    page->SendMessage(WM_HOTKEY, CMainFrameStartPage::kHotkeySaveCapture);
    PumpPending();
    CScreenCaptureFrame* frame = theApp.m_pCaptureFrame;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->finishBySaving, 1);
    EXPECT_FALSE(page->IsWindowVisible());
    // The keys are free while the capture runs.
    EXPECT_TRUE(::RegisterHotKey(nullptr, 77, modifiers, key));
    ::UnregisterHotKey(nullptr, 77);
    Click(frame->view, {300, 230});
    // "Complete" on the bar, as the user gives it.
    Command(frame, ID_SC_COMPLETE);
    PumpUntil([&] { return g_boxTexts.size() == 1u; });
    ASSERT_FALSE(Closed());
    ASSERT_EQ(g_boxTexts.size(), 1u);
    // The box is the program's, scaled as its other windows, not the capture's own.
    EXPECT_EQ(g_boxAwareness[0], programAwareness);
    EXPECT_NE(g_boxTexts[0].find(L"Shots"), std::wstring::npos) << std::string(g_boxTexts[0].begin(), g_boxTexts[0].end());

    // The folder is made and the file named by the time.
    theApp.m_capture.SaveFolder = folder.At(L"Shots").c_str();
    EXPECT_TRUE(frame->Complete());
    PumpUntil([&] { return Closed(); });
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(page->IsWindowVisible());
    const std::vector<std::wstring> names = folder.List(L"Shots");
    ASSERT_EQ(names.size(), 1u);
    const std::wstring& name = names[0];
    EXPECT_EQ(name.size(), std::wstring(L"2026-12-12_01_30_05.png").size());
    EXPECT_EQ(name.substr(4, 1) + name.substr(10, 1) + name.substr(13, 1) + name.substr(19), L"-__.png");
    CZVImage saved;
    ASSERT_TRUE(saved.LoadFile(folder.At(L"Shots\\" + name).c_str()));
    EXPECT_EQ(PatternMismatches(saved), 0);
    saved.SaveFile((OutFolder() + L"\\capture-autosaved.png").c_str(), 0);
    // The keys are the start page's again.
    EXPECT_FALSE(::RegisterHotKey(nullptr, 77, modifiers, key));

    // An emptied folder box means the default folder, made when missing.
    theApp.m_capture.SaveFolder.Empty();
    const std::wstring defaultFolder = DefaultCaptureFolder().GetString();
    auto pictures = [&] {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data;
        HANDLE search = ::FindFirstFileW((defaultFolder + L"\\*.png").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do
                found.push_back(data.cFileName);
            while (::FindNextFileW(search, &data));
            ::FindClose(search);
        }
        return found;
    };
    for (const std::wstring& old : pictures())
        ::DeleteFileW((defaultFolder + L"\\" + old).c_str());
    ::RemoveDirectoryW(defaultFolder.c_str());
    page->SendMessage(WM_HOTKEY, CMainFrameStartPage::kHotkeySaveCapture);
    PumpPending();
    frame = theApp.m_pCaptureFrame;
    ASSERT_NE(frame, nullptr);
    Click(frame->view, {300, 230});
    g_boxTexts.clear();
    EXPECT_TRUE(frame->Complete());
    PumpUntil([&] { return Closed(); });
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(g_boxTexts.empty());
    const std::vector<std::wstring> inDefault = pictures();
    ASSERT_EQ(inDefault.size(), 1u);
    CZVImage inDefaultFolder;
    ASSERT_TRUE(inDefaultFolder.LoadFile((defaultFolder + L"\\" + inDefault[0]).c_str()));
    EXPECT_EQ(PatternMismatches(inDefaultFolder), 0);
    ::DeleteFileW((defaultFolder + L"\\" + inDefault[0]).c_str());

    // Without a Pictures folder the emptied box names no folder: nothing is written (nor is a
    // folder made at the drive's root), the capture stays and the user is told.
    wchar_t atRoot[MAX_PATH] = {};
    ::GetFullPathNameW(L"\\Lumivo Capture", MAX_PATH, atRoot, nullptr);
    const bool rootHadIt = ::GetFileAttributesW(atRoot) != INVALID_FILE_ATTRIBUTES;
    const SpecialFolderLookup lookup = SetSpecialFolderLookup(NoSystemFolder);
    EXPECT_TRUE(DefaultCaptureFolder().IsEmpty());
    page->SendMessage(WM_HOTKEY, CMainFrameStartPage::kHotkeySaveCapture);
    PumpPending();
    frame = theApp.m_pCaptureFrame;
    ASSERT_NE(frame, nullptr);
    Click(frame->view, {300, 230});
    g_boxTexts.clear();
    const bool completed = frame->Complete();
    PumpFor(300);
    SetSpecialFolderLookup(lookup);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Closed());
    ASSERT_EQ(g_boxTexts.size(), 1u);
    // The box says why and names the way on that the capture offers while it stays open (the
    // options' Capture page cannot be reached without leaving it).
    EXPECT_NE(g_boxTexts[0].find(L"There is no Pictures folder to save the capture in"), std::wstring::npos)
        << std::string(g_boxTexts[0].begin(), g_boxTexts[0].end());
    EXPECT_NE(g_boxTexts[0].find(L"Ctrl+S"), std::wstring::npos);
    EXPECT_EQ(g_boxTexts[0].find(L"options"), std::wstring::npos);
    if (!rootHadIt && ::GetFileAttributesW(atRoot) != INVALID_FILE_ATTRIBUTES) {
        ADD_FAILURE() << "a folder at the drive's root";
        SHFILEOPSTRUCTW remove = {};
        const std::wstring from = std::wstring(atRoot) + L'\0';
        remove.wFunc = FO_DELETE;
        remove.pFrom = from.c_str();
        remove.fFlags = FOF_NO_UI;
        ::SHFileOperationW(&remove);
    }
}

TEST_F(CaptureWindowTest, SavedProjectsHoldTheRegionAsTheirOneLayer)
{
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Click(frame->view, {300, 230});
    HBITMAP bitmap = frame->view.GetSelectionBitmap(FALSE);
    ASSERT_NE(bitmap, nullptr);
    CZVImage region;
    ASSERT_TRUE(region.CreateFromHBITMAP(bitmap));
    ::DeleteObject(bitmap);
    const std::wstring project = folder.At(L"Shot.kqd"), picture = folder.At(L"Shot.png");
    ASSERT_TRUE(CScreenCaptureFrame::WriteCapture(region, project));
    ASSERT_TRUE(CScreenCaptureFrame::WriteCapture(region, picture));
    CZVImage preview, png;
    ASSERT_TRUE(preview.LoadKQDPreview(project.c_str()));
    EXPECT_EQ(preview.GetWidth(), region.GetWidth());
    ASSERT_TRUE(png.LoadFile(picture.c_str()));
    EXPECT_EQ(PatternMismatches(png), 0);
    // A folder that is not there: false, and nothing is left behind.
    EXPECT_FALSE(CScreenCaptureFrame::WriteCapture(region, folder.At(L"missing\\Shot.png")));
    EXPECT_EQ(folder.List().size(), 2u);
}

TEST_F(CaptureWindowTest, HandOversGiveTheRegionToTheEditorAndTheSplitter)
{
    CRecordingTarget splitter;
    theApp.splitter = &splitter;
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Click(frame->view, {300, 230});
    Command(frame, ID_SC_SPLIT);
    PumpUntil([&] { return Closed(); });
    EXPECT_TRUE(Closed());
    EXPECT_EQ(splitter.handed, 1);
    EXPECT_EQ(splitter.code, 5);
    EXPECT_EQ(PatternMismatches(splitter.taken), 0);

    // A splitter that takes nothing: the capture goes on with its region.
    splitter.refuse = true;
    // From here the thread runs at the program's own awareness, which the capture leaves.
    const UnawareThread unaware;
    const int programAwareness = ThreadAwareness();
    frame = Open();
    ASSERT_NE(frame, nullptr);
    Click(frame->view, {300, 230});
    const CRect region = frame->view.GetRegion();
    ASSERT_FALSE(region.IsRectEmpty());
    Command(frame, ID_SC_SPLIT);
    PumpPending();
    theApp.splitter = nullptr;
    EXPECT_EQ(splitter.handed, 2);
    ASSERT_FALSE(Closed());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->handedToSplit, 0);
    EXPECT_EQ(frame->view.GetRegion(), region);

    // The splitter is not part of the program: the capture goes on.
    Command(frame, ID_SC_SPLIT);
    PumpPending();
    ASSERT_FALSE(Closed());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->handedToSplit, 0);

    // The editor: a new untitled window with the region, made at the program's awareness (the
    // capture's own windows see the screen's pixels).
    EXPECT_NE(WindowAwareness(frame->m_hWnd), programAwareness);
    Command(frame, ID_SC_EDITOR);
    PumpUntil([&] { return Closed(); });
    EXPECT_TRUE(Closed());
    ASSERT_NE(theApp.m_pEditorFrame, nullptr);
    CMDIChildWnd* child = theApp.m_pEditorFrame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WindowAwareness(theApp.m_pEditorFrame->m_hWnd), programAwareness);
    EXPECT_EQ(WindowAwareness(child->m_hWnd), programAwareness);
    CString title;
    child->GetWindowText(title);
    EXPECT_EQ(std::wstring(title).rfind(L"Untitled-", 0), 0u) << std::string(title.GetString(), title.GetString() + title.GetLength());
    auto* editChild = DYNAMIC_DOWNCAST(CChildFrame, child);
    ASSERT_NE(editChild, nullptr);
    CZVImage shown;
    ASSERT_TRUE(editChild->view.doc.RenderPreview(shown));
    EXPECT_EQ(PatternMismatches(shown), 0);
}

// The effect studio open beside the pattern, the capture over both, the pointer left on the
// studio's picture where the bar's button was: the editor handed the region comes to the front
// and stays there, with the keyboard; the studio's canvas, uncovered and hovered, takes nothing.
TEST_F(CaptureWindowTest, TheEditorHandedTheRegionStaysInFrontOfTheFrameBehind)
{
    theApp.ShowEffectFrame();
    CMainFrameEffect* studio = theApp.m_pEffectFrame;
    ASSERT_TRUE(studio && studio->m_hWnd);
    ASSERT_TRUE(studio->OpenPicture((testsupport::BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()));
    studio->ShowWindow(SW_RESTORE);
    studio->MoveWindow(kPatternPlace.right + 20, 60, 700, 700);
    PumpPending();
    CRect canvas;
    studio->view.GetClientRect(&canvas);
    ASSERT_FALSE(canvas.IsRectEmpty());

    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Click(frame->view, {300, 230});
    Command(frame, ID_SC_EDITOR);
    EXPECT_TRUE(Closed());
    // The pointer's arrival over the uncovered studio.
    studio->view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(canvas.CenterPoint().x, canvas.CenterPoint().y));
    PumpPending();
    ASSERT_NE(theApp.m_pEditorFrame, nullptr);
    const HWND editor = theApp.m_pEditorFrame->m_hWnd;
    // The activation comes back through the display: waited for, then told part by part.
    PumpUntil([&] {
        return ::GetForegroundWindow() == editor && ::GetActiveWindow() == editor && ::IsChild(editor, ::GetFocus());
    });
    EXPECT_EQ(::GetForegroundWindow(), editor);
    EXPECT_EQ(::GetActiveWindow(), editor);
    EXPECT_TRUE(::IsChild(editor, ::GetFocus()));
    EXPECT_EQ(theApp.m_pMainWnd, theApp.m_pEditorFrame);

    studio->DestroyWindow();
    theApp.m_pEffectFrame = nullptr;
}

// Closed by the system while the program has no main window, the capture makes the start page the
// main window, unless the editor and the splitter are both open: the one the user goes
// back to becomes it as it is activated.
TEST_F(CaptureWindowTest, CloseMakesTheStartPageTheMainWindowUnlessTheEditorAndTheSplitterAreOpen)
{
    ASSERT_TRUE(theApp.CreateStartPage());
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    for (const bool splitter : {false, true}) {
        SCOPED_TRACE(splitter ? "editor and splitter" : "editor");
        theApp.splitterOpen = splitter;
        CScreenCaptureFrame* frame = Open();
        ASSERT_NE(frame, nullptr);
        theApp.m_pMainWnd = nullptr;
        frame->SendMessage(WM_CLOSE);   // Alt+F4, or the task bar's Close
        EXPECT_TRUE(Closed());
        if (splitter)
            EXPECT_NE(theApp.m_pMainWnd, static_cast<CWnd*>(theApp.m_pStartPage));
        else
            EXPECT_EQ(theApp.m_pMainWnd, static_cast<CWnd*>(theApp.m_pStartPage));
    }
    theApp.splitterOpen = false;
    PumpPending();
}

// The start page the capture hid comes back however the capture is closed: the bar's Close,
// Escape, or Alt+F4 and the task bar's Close, which the system sends as WM_CLOSE.
TEST_F(CaptureWindowTest, EveryCloseBringsBackTheStartPageTheCaptureHid)
{
    ASSERT_TRUE(theApp.CreateStartPage());
    CMainFrameStartPage* page = theApp.m_pStartPage;
    const struct {
        const char* route;
        std::function<void(CScreenCaptureFrame*)> close;
    } routes[] = {
        {"the bar's Close", [](CScreenCaptureFrame* frame) { Command(frame, ID_SC_CLOSE); }},
        {"Alt+F4", [](CScreenCaptureFrame* frame) { frame->SendMessage(WM_CLOSE); }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        page->ShowStartPage(SW_SHOW);
        page->SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == page->m_hWnd; }));
        page->SendMessage(WM_HOTKEY, CMainFrameStartPage::kHotkeyCapture);
        ASSERT_TRUE(PumpUntil([&] { return theApp.m_pCaptureFrame != nullptr; }));
        EXPECT_FALSE(page->IsWindowVisible());
        r.close(theApp.m_pCaptureFrame);
        ASSERT_TRUE(PumpUntil([&] { return Closed(); }));
        EXPECT_TRUE(page->IsWindowVisible());
    }
}

// The hot key pressed over the editor leaves it the main window: the keys typed in the capture,
// in its picture or in the boxes of its bar, stay the capture's, and delete, cut, paste, undo or
// save nothing in the editor's picture behind it.
TEST_F(CaptureWindowTest, KeysInTheCaptureLeaveTheEditorBehindItAlone)
{
    const std::wstring picture = folder.At(L"Lakeside.jpg");
    ASSERT_TRUE(::CopyFileW((testsupport::BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str(), picture.c_str(), FALSE));
    const std::vector<BYTE> bytes = testsupport::ReadBytes(picture);
    ASSERT_FALSE(bytes.empty());
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    editor->ShowWindow(SW_SHOW);
    ASSERT_TRUE(editor->OpenFileInEditor(picture.c_str()));
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CLayerDocument& doc = child->view.doc;
    ASSERT_TRUE(doc.AddBlankLayer(RGBQUAD{0, 0, 255, 255}, 40, 40));
    doc.layers.currentId = static_cast<int>(doc.layers.layers.size()) - 1;
    const size_t layers = doc.layers.layers.size();
    const uint64_t changes = doc.history.GetChangeCount();
    theApp.m_pMainWnd = editor;
    CScreenCaptureFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    theApp.m_pMainWnd = editor;
    // The bar's three boxes, shown as the text and mosaic tools show them.
    Drag(frame->view, {{100, 100}, {300, 300}});
    Command(frame, ID_SC_TEXT);
    std::vector<HWND> boxes;
    for (UINT id : {ID_SC_PEN_WIDTH, ID_SC_FONT, ID_SC_FONT_SIZE}) {
        CBCGPToolbarButton* button = frame->toolBar.GetButton(frame->toolBar.CommandToIndex(id));
        ASSERT_NE(button, nullptr);
        HWND box = button->GetHwnd();
        if (HWND edit = ::FindWindowExW(box, nullptr, L"Edit", nullptr))
            box = edit;   // a combo box's edit
        ASSERT_NE(box, nullptr) << id;
        boxes.push_back(box);
    }

    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    const struct {
        UINT key;
        bool control;
    } presses[] = {{VK_DELETE, false}, {'X', true}, {'V', true}, {'Z', true}, {'S', true}};
    std::vector<HWND> targets = boxes;
    targets.push_back(frame->view.m_hWnd);
    for (HWND target : targets) {
        for (const auto& press : presses) {
            // The capture's own Ctrl+Z and Ctrl+S in its picture are its undo and save.
            if (target == frame->view.m_hWnd && (press.key == 'Z' || press.key == 'S'))
                continue;
            const bool box = target != frame->view.m_hWnd;
            if (box) {
                ::SetWindowTextW(target, L"123");
                ::SendMessageW(target, EM_SETSEL, 0, 0);
            }
            keys[VK_CONTROL] = press.control ? 0x80 : 0;
            ::SetKeyboardState(keys);
            ::PostMessageW(target, WM_KEYDOWN, press.key, 1);
            ::PostMessageW(target, WM_KEYUP, press.key, 0xC0000001);
            PumpPending();
            keys[VK_CONTROL] = control;
            ::SetKeyboardState(keys);
            EXPECT_EQ(doc.layers.layers.size(), layers) << press.key;
            EXPECT_EQ(doc.history.GetChangeCount(), changes) << press.key;
            if (box && press.key == VK_DELETE) {
                wchar_t text[16] = {};
                ::GetWindowTextW(target, text, 16);
                EXPECT_EQ(std::wstring(text), L"23") << "Delete edits the box";
            }
        }
    }
    EXPECT_FALSE(Closed());
    EXPECT_EQ(testsupport::ReadBytes(picture), bytes);
}

} // namespace
