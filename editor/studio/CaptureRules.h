#pragma once
// The rules of the screen capture apart from its windows: the region a drag spans, the tracker's
// moves, where the loupe and the tool bar go, the mosaic cells, the typed text and its caret, the
// rectangle a highlighted window shows and the names of saved captures.
#include <windows.h>
#include <functional>
#include <string>

namespace capture {

// Drags under this many pixels in both directions choose no region.
constexpr int kMinDrag = 10;
// Mosaic cells are squares of this side aligned to the screen.
constexpr int kMosaicCell = 10;
// Sides of the loupe's magnified square and of its information box below it.
constexpr int kLoupeSide = 200;
constexpr int kLoupeInfoHeight = 30;
// The gap between the region and the tool bar placed under it.
constexpr int kToolbarGap = 20;

// The normalised rectangle spanned by the press and the current point; empty (all 0) when both
// its sides are under kMinDrag.
RECT RegionFromDrag(POINT press, POINT current);

// A drag of the tracker: the coordinates the grabbed handle moves follow the pointer less the
// offsets taken at the press; a move (hit 8) keeps the size the region had at the press; a
// non-zero aspect (height / width) puts the bottom at top + width x aspect, truncated.
RECT TrackerDrag(RECT rect, int hit, POINT offset, SIZE pressSize, POINT pointer, float aspect);

// The loupe's top-left for the pointer: below right of it, or left of / above it near the right
// and bottom screen edges.
POINT LoupeOrigin(POINT pointer, int screenWidth, int screenHeight);

// The tool bar's top-left for a region (screen coordinates): under it where the bar fits, else
// above it, else inside it at its foot; always inside the work area.
POINT ToolbarOrigin(const RECT& region, SIZE toolbar, const RECT& workArea);

// A 24-bit picture in memory: rows top-down, each stride bytes, pixels blue, green, red.
struct PixelRows {
    BYTE* bits;
    int width, height, stride;
};

// The block of side size centred on (x, y) turned into mosaic: every cell it touches gets, inside
// the block, the mean of the whole cell as it is in before (a picture of the same size).
void ApplyMosaicBlock(const PixelRows& picture, const BYTE* before, int x, int y, int size);

// The text typed on a capture: the whole text (lines separated by "\n"), the line being typed and
// the spaces at its end, which text measuring leaves out.
struct TypedText {
    std::wstring full;
    std::wstring line;
    int trailingSpaces = 0;

    // One typed character: Enter starts a line, Backspace takes the last character back (a
    // line break too), other control characters are ignored. False when nothing changed.
    bool Type(wchar_t ch);
    void Clear();
};

// The caret's x: after the line's measured width and its trailing spaces.
int CaretX(int originX, int lineWidth, int trailingSpaces, int spaceWidth);

// The rectangle a highlighted window shows: its window rectangle, on Windows 10 and later less
// the invisible sizing frame at the sides and the bottom of a window with a border.
RECT HighlightRect(const RECT& window, DWORD style, bool windows10, int frameX, int frameY);

// "folder\2026-12-12_01_30_05.png"; a name that exists gets "_2", "_3"... before the extension.
std::wstring CaptureFileName(const std::wstring& folder, const SYSTEMTIME& time,
                             const std::function<bool(const std::wstring&)>& exists);

// A LOGFONT face name from a font box: at most 31 characters.
std::wstring FontFaceName(const std::wstring& text);
// The font height (negative: character height) for a size text in points at a screen DPI; false
// for text that is no number or a size outside 1 to 500 points.
bool FontHeightOfSize(const std::wstring& text, int logPixelsY, LONG& height);

} // namespace capture
