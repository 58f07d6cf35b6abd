/*
 * Geometry and text rules for the screen capture: the region from a drag, tracker resizing, loupe
 * and toolbar placement, the mosaic brush, typed text with its caret, file names and font input.
 * The free functions keep no state and work only on the values and buffers they are given.
 * TypedText holds the typed text across calls.
 */
#include "CaptureRules.h"
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include "TrackerGeometry.h"

namespace capture {

RECT RegionFromDrag(POINT press, POINT current)
{
    RECT r = {std::min(press.x, current.x), std::min(press.y, current.y), std::max(press.x, current.x),
              std::max(press.y, current.y)};
    // The region is dropped only when both sides are shorter than kMinDrag, so a drag that is long
    // on one axis is kept. Press (50,40) with pointer (10,90) gives {10,40,50,90}.
    if (r.right - r.left < kMinDrag && r.bottom - r.top < kMinDrag)
        return RECT{0, 0, 0, 0};
    return r;
}

RECT TrackerDrag(RECT rect, int hit, POINT offset, SIZE pressSize, POINT pointer, float aspect)
{
    LONG* px = nullptr;
    LONG* py = nullptr;
    // ModifyPointers chooses which edges the hit handle moves. A null pointer leaves that axis
    // alone.
    tracker::ModifyPointers(rect, hit, &px, &py);
    if (px)
        *px = pointer.x - offset.x;
    if (py)
        *py = pointer.y - offset.y;
    // Moving the whole rectangle restores the size it had at the press, so only the position
    // follows the pointer.
    if (hit == tracker::hitMiddle) {
        rect.right = rect.left + pressSize.cx;
        rect.bottom = rect.top + pressSize.cy;
    }
    // A non-zero aspect recomputes the bottom from the width: a width of 200 with aspect 0.5 gives
    // a height of 100.
    if (aspect != 0)
        rect.bottom = rect.top + static_cast<LONG>(static_cast<float>(rect.right - rect.left) * aspect);
    return rect;
}

POINT LoupeOrigin(POINT pointer, int screenWidth, int screenHeight)
{
    POINT at = {pointer.x + 20, pointer.y + 20};
    // The loupe sits 20 pixels right of and below the pointer. It flips to the other side of the
    // pointer on each axis where it would cross the screen edge.
    if (at.x > screenWidth - kLoupeSide)
        at.x = pointer.x - kLoupeSide;
    if (at.y > screenHeight - kLoupeSide - kLoupeInfoHeight)
        at.y = pointer.y - kLoupeSide - kLoupeInfoHeight;
    return at;
}

POINT ToolbarOrigin(const RECT& region, SIZE toolbar, const RECT& workArea)
{
    // Under the region, else above it, else inside its bottom edge: Complete and Close must
    // never fall under the task bar or off the screen.
    LONG y = region.bottom + kToolbarGap;
    if (y + toolbar.cy > workArea.bottom) {
        y = region.top - kToolbarGap - toolbar.cy;
        if (y < workArea.top)
            y = std::min(region.bottom, workArea.bottom) - kToolbarGap - toolbar.cy;
    }
    // The last clamp holds even when the region lies outside the work area, keeping the whole
    // toolbar inside it.
    y = std::max(workArea.top, std::min(y, workArea.bottom - toolbar.cy));
    const LONG x = std::max(workArea.left, std::min(region.left, workArea.right - toolbar.cx));
    return POINT{x, y};
}

void ApplyMosaicBlock(const PixelRows& picture, const BYTE* before, int x, int y, int size)
{
    if (size <= 0 || !picture.bits || !before)
        return;
    // The brush is a square of side size centred on (x,y): x = 100 with size 9 covers columns 96
    // to 104, clipped to the picture.
    const int left = std::max(0, x - size / 2), top = std::max(0, y - size / 2);
    const int right = std::min(picture.width, x - size / 2 + size), bottom = std::min(picture.height, y - size / 2 + size);
    if (left >= right || top >= bottom)
        return;
    const size_t stride = static_cast<size_t>(picture.stride);
    // Cells start at multiples of kMosaicCell across the whole picture, so overlapping strokes
    // share cell edges. Each mean is taken from before, so going over a spot again gives the same
    // result.
    for (int cellTop = top - top % kMosaicCell; cellTop < bottom; cellTop += kMosaicCell) {
        const int cellBottom = std::min(picture.height, cellTop + kMosaicCell);
        for (int cellLeft = left - left % kMosaicCell; cellLeft < right; cellLeft += kMosaicCell) {
            const int cellRight = std::min(picture.width, cellLeft + kMosaicCell);
            unsigned sum[3] = {0, 0, 0};
            for (int row = cellTop; row < cellBottom; ++row) {
                const BYTE* p = before + row * stride + cellLeft * 3;
                for (int col = cellLeft; col < cellRight; ++col, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            // Each cell is clipped to the picture and starts below bottom and right, so count is
            // never zero.
            const unsigned count = static_cast<unsigned>((cellBottom - cellTop) * (cellRight - cellLeft));
            const BYTE mean[3] = {static_cast<BYTE>(sum[0] / count), static_cast<BYTE>(sum[1] / count),
                                  static_cast<BYTE>(sum[2] / count)};
            // Only the part of the cell inside the brush square is painted over.
            for (int row = std::max(top, cellTop); row < std::min(bottom, cellBottom); ++row) {
                BYTE* p = picture.bits + row * stride + std::max(left, cellLeft) * 3;
                for (int col = std::max(left, cellLeft); col < std::min(right, cellRight); ++col, p += 3) {
                    p[0] = mean[0];
                    p[1] = mean[1];
                    p[2] = mean[2];
                }
            }
        }
    }
}

static int SpacesAtEnd(const std::wstring& text)
{
    int count = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == L' '; ++it)
        ++count;
    return count;
}

bool TypedText::Type(wchar_t ch)
{
    // Enter adds a newline to the full text and starts an empty current line.
    if (ch == L'\r') {
        full += L'\n';
        line.clear();
        trailingSpaces = 0;
        return true;
    }
    if (ch == L'\b') {
        if (full.empty())
            return false;
        full.pop_back();
        // Backspace removes one character and rebuilds the current line from the last newline, or
        // from the whole text when there is none. Backspace on empty text returns false.
        const size_t lineStart = full.rfind(L'\n');
        line = lineStart == std::wstring::npos ? full : full.substr(lineStart + 1);
        trailingSpaces = SpacesAtEnd(line);
        return true;
    }
    // Any other control character is refused and the text is unchanged.
    if (std::iswcntrl(ch))
        return false;
    full += ch;
    line += ch;
    // The trailing-space count grows with each space and resets on any other character. CaretX
    // adds these spaces to the measured line width.
    trailingSpaces = ch == L' ' ? trailingSpaces + 1 : 0;
    return true;
}

void TypedText::Clear()
{
    full.clear();
    line.clear();
    trailingSpaces = 0;
}

int CaretX(int originX, int lineWidth, int trailingSpaces, int spaceWidth)
{
    return originX + lineWidth + trailingSpaces * spaceWidth;
}

RECT HighlightRect(const RECT& window, DWORD style, bool windows10, int frameX, int frameY)
{
    RECT r = window;
    // With both flags set, frameX is trimmed from each side and frameY from the bottom, and the
    // top edge stays.
    if (windows10 && (style & WS_BORDER)) {
        r.left += frameX;
        r.right -= frameX;
        r.bottom -= frameY;
    }
    return r;
}

std::wstring CaptureFileName(const std::wstring& folder, const SYSTEMTIME& time,
                             const std::function<bool(const std::wstring&)>& exists)
{
    wchar_t stamp[40];
    // The stamp is year-month-day_hour_minute_second with zero padding, for example 2-digit months
    // and seconds.
    std::swprintf(stamp, 40, L"%04u-%02u-%02u_%02u_%02u_%02u", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                  time.wSecond);
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/')
        base += L'\\';
    base += stamp;
    std::wstring name = base + L".png";
    // When the name is taken, _2, then _3 and so on is added before .png. Without an exists check,
    // the plain name is returned.
    for (int n = 2; exists && exists(name); ++n)
        name = base + L"_" + std::to_wstring(n) + L".png";
    return name;
}

std::wstring FontFaceName(const std::wstring& text)
{
    // The face name is cut to LF_FACESIZE - 1 characters, which leaves room for the terminator in
    // a LOGFONT face name.
    return text.substr(0, LF_FACESIZE - 1);
}

bool FontHeightOfSize(const std::wstring& text, int logPixelsY, LONG& height)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    const double points = std::wcstod(start, &end);
    if (end == start)
        return false;
    while (*end == L' ')
        ++end;
    // Only trailing spaces may follow the number. The range check also rejects NaN, because every
    // comparison with NaN is false.
    if (*end != 0 || !(points >= 1.0 && points <= 500.0))
        return false;
    // A negative height asks for the character height. For example, 12 points at 96 dpi gives 96 ×
    // 12 / -72 = -16.
    height = static_cast<LONG>(logPixelsY * points / -72.0);
    return true;
}

} // namespace capture
