#pragma once
// The splitter's arithmetic apart from any window: the crop rectangle in picture pixels, its
// relative margins, the rectangle's rescale on a zoom change, drag-scrolling, the piece sizes of
// a grid and how many pieces a picture gives.
#include <windows.h>
#include "TrackerGeometry.h"

// What the geometry reads of the split view.
struct SplitViewState {
    float zoom = 1.0f;              // view pixels per picture pixel
    int hPos = 0, vPos = 0;         // scroll positions in units
    float hStep = 0, vStep = 0;     // view pixels per unit
    int originX = 0, originY = 0;   // the picture's top left in canvas coordinates
    int pictureWidth = 0, pictureHeight = 0;
};

// The picture point under a window point; false when it lies outside the picture.
bool SplitPicturePoint(const SplitViewState& view, int x, int y, POINT* out);
// The top left corner of a tracker rectangle (window coordinates, either orientation) in picture
// pixels, truncated.
POINT SplitRectCorner(const SplitViewState& view, const RECT& tracker);
// The crop in picture pixels: the rectangle's top left corner and the crop size the settings bar
// holds, clipped to the picture. Empty (all 0) when nothing of the picture is covered.
RECT SplitCropRect(const SplitViewState& view, const RECT& tracker, int cropWidth, int cropHeight);
// The tracker's extent in picture pixels (the bar's crop width and height while drawing).
SIZE SplitTrackerSize(float zoom, const RECT& tracker);
// A drawn rectangle in picture pixels as the status bar shows it: the smaller corner and the
// size, both truncated.
RECT SplitStatusRect(const SplitViewState& view, const RECT& tracker);

// The crop as fractions of the picture: left / W, 1 - right / W, top / H, 1 - bottom / H.
struct CropMargins {
    float left = 0, right = 0, top = 0, bottom = 0;
};
CropMargins MarginsOfRect(const RECT& crop, int width, int height);
// The margins on a picture of another size, truncated and clipped; the whole picture when they
// leave nothing.
RECT RectOfMargins(const CropMargins& margins, int width, int height);
bool IsEmptyCrop(const RECT& rect);

// The tracker's canvas rectangle after a zoom change, on the same picture area: each coordinate
// (value - old origin) * new zoom / old zoom + new origin.
tracker::RectF RescaleForZoom(const tracker::RectF& rect, POINT oldOrigin, float oldZoom, POINT newOrigin,
                              float newZoom);
// The scroll position while a picture is dragged: the start position moved by the mouse's way
// times the zoom, within 0 and the limit.
int DragScrollPosition(int startPoint, int point, float zoom, int startPosition, int limit);

// The piece size of a grid: whole pixels (the remainder belongs to no whole piece) and exact
// quotients. Rows and columns are held to 1 and the picture's height and width.
struct SplitPieceSize {
    int rows = 1, columns = 1;
    int width = 0, height = 0;
    float exactWidth = 0, exactHeight = 0;
};
SplitPieceSize PieceSizeOfGrid(int pictureWidth, int pictureHeight, int rows, int columns);
// A typed piece size: whole pixels, at least 1, and the grid drawn at exactly that size.
SplitPieceSize PieceSizeTyped(SplitPieceSize size, int width, int height);
// The grid the view draws: the exact size, or the whole one when there is no exact one.
struct SplitGridCell {
    float width, height;
};
SplitGridCell ViewGridCell(const SplitPieceSize& size);
// Rows and columns a spin offers: 1 to 100, no more than the picture's pixels (at least 1).
int MaxGridCount(int pictureSide);

// Pieces across and down: a last piece of half a size or more counts.
struct SplitPieceCount {
    int across = 0, down = 0;
};
SplitPieceCount CountPieces(int pictureWidth, int pictureHeight, int pieceWidth, int pieceHeight);
// The piece size an exported picture is cut by. While the view's grid is the shown picture
// divided by the counts, every picture is divided by the counts; a typed piece size applies to
// every picture as it stands. At least 1 each way.
SIZE ExportPieceSize(int width, int height, int rows, int columns, float viewPieceWidth, float viewPieceHeight,
                     int shownWidth, int shownHeight);
