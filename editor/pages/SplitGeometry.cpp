/*
 * Converts between the zoomed, scrolled view and picture pixels for the splitter's crop tracker
 * and grid, and works out crop rectangles, margins and piece sizes from them. The view functions
 * undo the origin and the scroll offset and then divide by a zoom that SafeZoom has made usable.
 * Corners and sizes round differently so that tracked rectangles land on whole pixels. Margins
 * store a crop as fractions of the picture, so one crop can be applied to pictures of other sizes.
 * The grid functions turn rows and columns, or typed piece sizes, into the piece sizes and counts
 * that the export uses.
 */
#include "SplitGeometry.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

float SafeZoom(float zoom)
{
    // A zoom that is zero, negative, NaN or infinite becomes 1, so no division here ever gives
    // infinity.
    return zoom > 0.0f && std::isfinite(zoom) ? zoom : 1.0f;
}

int ScrollOffset(int position, float step)
{
    // Truncates toward zero; SplitRectCorner uses this whole-pixel scroll offset.
    return static_cast<int>(position * step);
}

// A screen length or corner in picture pixels. A drawn rectangle lies on whole screen pixels, so
// at zooms like 0.3 a corner or size of exactly n picture pixels comes out a hair under n in
// float: sizes take the nearest pixel, corners the pixel they start in, with that hair forgiven.
LONG PictureLength(float screen, float zoom)
{
    // For example, a 3-pixel screen length at zoom 0.3 gives a float just under 10, which rounds
    // to 10.
    return static_cast<LONG>(std::lround(screen / zoom));
}

LONG PictureCorner(float screen, float zoom)
{
    // Without the small allowance, a corner that falls exactly on picture pixel 10 but computes as
    // 9.9999 would floor to 9.
    return static_cast<LONG>(std::floor(screen / zoom + 1e-3f));
}

int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

bool SplitPicturePoint(const SplitViewState& view, int x, int y, POINT* out)
{
    const float zoom = SafeZoom(view.zoom);
    const float px = (x - view.originX + view.hPos * view.hStep) / zoom;
    const float py = (y - view.originY + view.vPos * view.vStep) / zoom;
    // The test runs on the float values, so a point at -0.5 is rejected rather than truncated to
    // 0.
    if (!(px >= 0 && py >= 0 && px < view.pictureWidth && py < view.pictureHeight))
        return false;
    // The out pointer is optional, so a caller may test only whether the point lies on the
    // picture.
    if (out)
        *out = POINT{static_cast<LONG>(px), static_cast<LONG>(py)};
    return true;
}

POINT SplitRectCorner(const SplitViewState& view, const RECT& tracker)
{
    const float zoom = SafeZoom(view.zoom);
    const RECT r = tracker::Normalized(tracker);
    const int left = r.left + ScrollOffset(view.hPos, view.hStep) - view.originX;
    const int top = r.top + ScrollOffset(view.vPos, view.vStep) - view.originY;
    return POINT{PictureCorner(static_cast<float>(left), zoom), PictureCorner(static_cast<float>(top), zoom)};
}

RECT SplitCropRect(const SplitViewState& view, const RECT& tracker, int cropWidth, int cropHeight)
{
    const POINT corner = SplitRectCorner(view, tracker);
    // 64-bit sums: a typed crop size may be anything the edit takes.
    const long long right = static_cast<long long>(corner.x) + std::max(0, cropWidth);
    const long long bottom = static_cast<long long>(corner.y) + std::max(0, cropHeight);
    RECT r;
    r.left = Clamp(corner.x, 0, view.pictureWidth);
    r.top = Clamp(corner.y, 0, view.pictureHeight);
    r.right = static_cast<LONG>(std::max<long long>(0, std::min<long long>(right, view.pictureWidth)));
    r.bottom = static_cast<LONG>(std::max<long long>(0, std::min<long long>(bottom, view.pictureHeight)));
    // Any crop that is empty after clamping comes back as all zeros, which IsEmptyCrop treats as
    // no crop.
    if (r.right <= r.left || r.bottom <= r.top)
        return RECT{0, 0, 0, 0};
    return r;
}

SIZE SplitTrackerSize(float zoom, const RECT& tracker)
{
    zoom = SafeZoom(zoom);
    // The absolute values make the size independent of which way the tracker was dragged.
    return SIZE{PictureLength(static_cast<float>(std::abs(tracker.right - tracker.left)), zoom),
                PictureLength(static_cast<float>(std::abs(tracker.bottom - tracker.top)), zoom)};
}

RECT SplitStatusRect(const SplitViewState& view, const RECT& tracker)
{
    const POINT corner = SplitRectCorner(view, tracker);
    const SIZE size = SplitTrackerSize(view.zoom, tracker);
    return RECT{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
}

CropMargins MarginsOfRect(const RECT& crop, int width, int height)
{
    CropMargins m;
    // Margins stay at their default for an empty crop or a picture with no size.
    if (width <= 0 || height <= 0 || IsEmptyCrop(crop))
        return m;
    m.left = static_cast<float>(crop.left) / width;
    m.right = 1.0f - static_cast<float>(crop.right) / width;
    m.top = static_cast<float>(crop.top) / height;
    m.bottom = 1.0f - static_cast<float>(crop.bottom) / height;
    return m;
}

RECT RectOfMargins(const CropMargins& margins, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    RECT r;
    // For example, a width of 1000 with margins of 0.1 left and 0.2 right gives left 100 and right
    // 800.
    r.left = Clamp(static_cast<int>(width * margins.left), 0, width);
    r.right = Clamp(static_cast<int>(width * (1.0f - margins.right)), 0, width);
    r.top = Clamp(static_cast<int>(height * margins.top), 0, height);
    r.bottom = Clamp(static_cast<int>(height * (1.0f - margins.bottom)), 0, height);
    // Margins taken on a much larger picture can round a small one away entirely.
    if (r.right <= r.left || r.bottom <= r.top)
        return RECT{0, 0, width, height};
    return r;
}

bool IsEmptyCrop(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

tracker::RectF RescaleForZoom(const tracker::RectF& rect, POINT oldOrigin, float oldZoom, POINT newOrigin,
                              float newZoom)
{
    // Each edge keeps its distance from the origin, scaled by the zoom ratio; going from zoom 1 to
    // zoom 2, an edge 10 pixels from the old origin ends up 20 pixels from the new one.
    const float k = SafeZoom(newZoom) / SafeZoom(oldZoom);
    tracker::RectF r;
    r.left = (rect.left - oldOrigin.x) * k + newOrigin.x;
    r.right = (rect.right - oldOrigin.x) * k + newOrigin.x;
    r.top = (rect.top - oldOrigin.y) * k + newOrigin.y;
    r.bottom = (rect.bottom - oldOrigin.y) * k + newOrigin.y;
    return r;
}

int DragScrollPosition(int startPoint, int point, float zoom, int startPosition, int limit)
{
    // Dragging toward smaller coordinates moves the scroll position forward; the result is kept
    // between 0 and the limit.
    const float moved = (startPoint - point) * SafeZoom(zoom) + startPosition;
    const float held = std::min(static_cast<float>(limit), moved);
    return std::max(0, static_cast<int>(held));
}

SplitPieceSize PieceSizeOfGrid(int pictureWidth, int pictureHeight, int rows, int columns)
{
    SplitPieceSize s;
    pictureWidth = std::max(0, pictureWidth);
    pictureHeight = std::max(0, pictureHeight);
    // Rows and columns are clamped between 1 and the picture's side, so no piece is narrower than
    // one pixel.
    s.rows = Clamp(rows, 1, std::max(1, pictureHeight));
    s.columns = Clamp(columns, 1, std::max(1, pictureWidth));
    // The whole size truncates while the exact one keeps the fraction; 1000 across 3 columns gives
    // 333 and 333.33.
    s.width = pictureWidth / s.columns;
    s.height = pictureHeight / s.rows;
    s.exactWidth = static_cast<float>(pictureWidth) / s.columns;
    s.exactHeight = static_cast<float>(pictureHeight) / s.rows;
    return s;
}

SplitPieceSize PieceSizeTyped(SplitPieceSize size, int width, int height)
{
    // The rows and columns of the size passed in are kept; only the piece size is replaced, at
    // least 1 pixel each way.
    size.width = std::max(1, width);
    size.height = std::max(1, height);
    size.exactWidth = static_cast<float>(size.width);
    size.exactHeight = static_cast<float>(size.height);
    return size;
}

SplitGridCell ViewGridCell(const SplitPieceSize& size)
{
    // An exact width of 0 means no exact size was set, so the whole-pixel size is drawn instead.
    if (size.exactWidth == 0.0f)
        return SplitGridCell{static_cast<float>(size.width), static_cast<float>(size.height)};
    return SplitGridCell{size.exactWidth, size.exactHeight};
}

int MaxGridCount(int pictureSide)
{
    // At most 100 rows or columns, and never more than the picture's side in pixels.
    return Clamp(pictureSide, 1, 100);
}

SplitPieceCount CountPieces(int pictureWidth, int pictureHeight, int pieceWidth, int pieceHeight)
{
    SplitPieceCount n;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return n;
    pieceWidth = std::max(1, pieceWidth);
    pieceHeight = std::max(1, pieceHeight);
    // Counts round to the nearest whole piece and are at least 1; 1000 wide in 300-pixel pieces
    // gives 3 across, and 250-pixel pieces give 4.
    n.across = std::max(1, static_cast<int>(static_cast<double>(pictureWidth) / pieceWidth + 0.5));
    n.down = std::max(1, static_cast<int>(static_cast<double>(pictureHeight) / pieceHeight + 0.5));
    return n;
}

SIZE ExportPieceSize(int width, int height, int rows, int columns, float viewPieceWidth, float viewPieceHeight,
                     int shownWidth, int shownHeight)
{
    rows = std::max(1, rows);
    columns = std::max(1, columns);
    // If the view's piece comes within 2 pixels of the shown picture divided by the grid, the grid
    // counts as rows and columns, and each picture is divided by its own size; for example, a
    // shown width of 1000, 4 columns and a view width of 250 give an 800-wide picture pieces 200
    // wide.
    const bool ownSize = std::fabs(shownWidth / columns - viewPieceWidth) < 2.0f &&
                         std::fabs(shownHeight / rows - viewPieceHeight) < 2.0f;
    SIZE s;
    if (ownSize) {
        s.cx = width / columns;
        s.cy = height / rows;
    } else {
        // Otherwise the typed size is cut from every picture alike, with its fraction truncated.
        s.cx = static_cast<LONG>(viewPieceWidth);
        s.cy = static_cast<LONG>(viewPieceHeight);
    }
    s.cx = std::max<LONG>(1, s.cx);
    s.cy = std::max<LONG>(1, s.cy);
    return s;
}
