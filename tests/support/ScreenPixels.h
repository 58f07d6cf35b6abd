#pragma once
// What the screen shows of a window, read back through the window's device context.
#include <windows.h>
#include <vector>

namespace testsupport {

// The top-left width x height pixels of the window (the whole window with its frame, or its
// client area) as blue, green, red and a spare byte each, rows from the top; empty without area.
inline std::vector<BYTE> ScreenPixels(HWND window, int width, int height, bool wholeWindow)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<BYTE> pixels(size_t(width) * size_t(height) * 4);
    HDC source = wholeWindow ? ::GetWindowDC(window) : ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(source);
    HBITMAP bitmap = ::CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    ::GetDIBits(memory, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, source);
    return pixels;
}

} // namespace testsupport
