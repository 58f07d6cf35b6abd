/*
 * Defines the test application object for the controls' tests, and the host window's message
 * handling. Each message goes to onMessage first, then the window records command codes, scroll
 * codes with positions, mouse moves and pings, and handles the capture messages. Anything it does
 * not fully handle is passed on to CWnd.
 */
#include "ControlsTestSupport.h"

namespace {
class CControlsTestApp : public CWindowTestApp<> {
public:
    CControlsTestApp() : CWindowTestApp(L"ControlsTests") {}
};
CControlsTestApp theApp;
} // namespace

CControlsHost::~CControlsHost()
{
    if (m_hWnd)
        DestroyWindow();
}

bool CControlsHost::Open(const CRect& rect)
{
    return CreateEx(0, globalData.RegisterWindowClass(L"ControlsHost"), L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr,
                    0) != FALSE;
}

LRESULT CControlsHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (onMessage)
        onMessage(message);
    switch (message) {
    case WM_COMMAND:
        // Only control notifications are kept, since a menu or accelerator command arrives with a
        // null lParam.
        if (lParam)
            commands.push_back(HIWORD(wParam));
        break;
    case WM_HSCROLL:
        // The position is cast to short so that a high word of 0xFFFF reads as -1 rather than
        // 65535.
        scrolls.emplace_back(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
        ++mouseMoves;
        break;
    case WM_LBUTTONUP:
        // As a view that holds the mouse for its own press lets go of it with the release.
        if (releaseOnButtonUp && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        break;
    case kDropCapture:
        ::ReleaseCapture();
        return 0;
    case kPing:
        ++appPings;
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

