/*
 * Keeps the program's application object in a file-scope pointer set by SetTestApp, and sends
 * every pump through that object's PumpMessage, so the pump functions rely on SetTestApp having
 * been given a live object first. While that object is set, a reporter handed to
 * appframe::SetExceptionReporter turns a handler's exception into a gtest failure that names the
 * message. PumpUntil checks a condition between messages and sleeps up to 20 ms when none wait;
 * PumpFor, PumpPastTimer and RestUntilTipShows are built on it. CPixelCanvas is a DIB section
 * selected into a memory DC so that drawing can be read back pixel by pixel.
 */
#include "WindowTestApp.h"
#include <ios>
#include <map>
#include <gtest/gtest.h>

namespace {
// The program's application object; AfxGetApp would give a DLL's inside its module scope.
CWinApp* pumpingApp = nullptr;

void FailRunningTest(const char* what, UINT message)
{
    // The message number goes out in hex, as 0x201 for WM_LBUTTONDOWN, the form the Windows
    // headers define it in.
    ADD_FAILURE() << "a window's handler threw \"" << what << "\" handling message 0x" << std::hex << message;
}
} // namespace

void windowtest::SetTestApp(CWinApp* app)
{
    pumpingApp = app;
    // A null app also clears the reporter, so no failure is added once the application object is
    // gone.
    appframe::SetExceptionReporter(app ? FailRunningTest : nullptr);
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction stays right across GetTickCount's wrap: a start of 0xFFFFFFF0 and a
        // now of 0x10 give 0x20 elapsed.
        if (GetTickCount() - start > milliseconds)
            return false;
        MSG msg;
        // PM_NOREMOVE only looks; PumpMessage takes and dispatches the message itself, and done()
        // is asked again after each one. With nothing queued, the wait ends after 20 ms or on new
        // input, so the timeout is checked at least that often.
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            pumpingApp->PumpMessage();
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD milliseconds)
{
    // The condition never holds, so this returns only at the timeout, and the false it gives is
    // dropped.
    PumpUntil([] { return false; }, milliseconds);
}

void PumpPending()
{
    MSG msg;
    // Stops at a WM_QUIT and leaves it in the queue rather than handing it to PumpMessage.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        pumpingApp->PumpMessage();
}

bool RestUntilTipShows(HWND window, POINT screen, const std::function<void()>& visit, const std::function<bool()>& shown)
{
    // GA_ROOT gives the top-level frame even when window is a child control.
    const HWND frame = ::GetAncestor(window, GA_ROOT);
    ::SetForegroundWindow(frame);
    ::BringWindowToTop(frame);
    // At most five visits, each waiting up to 3 seconds, so about 15 seconds in all before giving
    // up.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ::SetCursorPos(screen.x, screen.y);
        visit();
        if (PumpUntil(shown, 3000))
            return true;
    }
    return false;
}

CPixelCanvas::CPixelCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    m_dc.CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    // The negative height makes the DIB top-down, so row 0 is the top row, at 32 bits per pixel
    // uncompressed.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    m_bitmap.Attach(::CreateDIBSection(m_dc.m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_old = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, fill);
}

CPixelCanvas::~CPixelCanvas()
{
    // Selects the original bitmap back before m_dc and m_bitmap are destroyed, since GDI does not
    // delete a bitmap that is still selected into a DC.
    m_dc.SelectObject(m_old);
}

bool CPixelCanvas::AllOf(COLORREF color) const
{
    // One GetPixel call for each of the width × height pixels.
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (At(x, y) != color)
                return false;
    return true;
}

std::string ColorText(COLORREF color)
{
    return std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," + std::to_string(GetBValue(color));
}

namespace {
// Keyed by timer id; the predicate's operator[] creates a false entry until the callback sets it.
std::map<UINT_PTR, bool> g_timersFired;

void CALLBACK TimerFired(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    g_timersFired[id] = true;
}
} // namespace

bool PumpPastTimer(UINT milliseconds)
{
    // A timer with no window and a callback gets a fresh id, and its callback runs when
    // PumpMessage dispatches its WM_TIMER. PumpUntil's default 5000 ms limit applies, so a longer
    // timer returns false.
    const UINT_PTR id = ::SetTimer(nullptr, 0, milliseconds, TimerFired);
    if (!id)
        return false;
    const bool past = PumpUntil([id] { return g_timersFired[id]; });
    // Dropping the entry means a later timer given the same id starts out not fired.
    g_timersFired.erase(id);
    return past;
}
