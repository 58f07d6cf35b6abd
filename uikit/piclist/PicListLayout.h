#pragma once
// The picture list's arithmetic apart from its window: the grid of cells for a client size and
// the strip of tool buttons with its hit tests.
#include <windows.h>
#include <vector>
#include "ZVUILibDef.h"

// Space above the first row and between rows.
const int kListRowGap = 10;

struct KQListLayoutInput {
    int clientWidth = 0, clientHeight = 0; // the list's area, without the tool strip
    int scrollBarWidth = 0;
    int cellWidth = 0, cellHeight = 0;
    int itemCount = 0;
    int scrollPos = 0;                     // asked for; the result holds it clamped
};

struct KQListLayout {
    int width = 0;           // the width the columns share (the client less a needed scroll bar)
    int columns = 1, gap = kListRowGap, left = 0; // left: x of the first column
    int pitch = 0;           // cell height + row gap
    int rows = 0, contentHeight = kListRowGap;
    bool scrollBar = false;
    int scrollPos = 0;
    int scrollEnd = 0;       // the last resting position (ClampListScroll with the pitch)
    // The rows that show: the first, its y (0 or above the top), how many, and the entries.
    int firstRow = 0, firstRowY = 0, visibleRows = 0, firstIndex = -1, visibleCount = 0;
};

// The position clamped to 0 .. content - client + 1; 0 when the content fits. Given the row pitch,
// the end is instead the first row boundary (a multiple of the pitch, where a row stands one row
// gap below the top as the first does at 0) at which the last row shows whole.
ZVUILIB_API int ClampListScroll(int pos, int contentHeight, int clientHeight, int pitch = 0);
// Where the list rests: the row boundary nearest the position, within 0 .. the end above. At a
// boundary no row is cut at the top, so that each picture shows with its own caption.
ZVUILIB_API int RestListScroll(int pos, int contentHeight, int clientHeight, int pitch);
// Columns and gap: the wide layout (gaps of 100) unless it would leave gaps wider than a cell,
// then the narrow one (gaps of 10); a gap is never below 10. The scroll bar is taken off the
// width only when the content needs it.
ZVUILIB_API KQListLayout ComputeListLayout(const KQListLayoutInput& in);
// The visible rows of a layout for a scroll position (fills the second group of fields).
ZVUILIB_API void ComputeVisibleRange(KQListLayout& layout, int clientHeight, int itemCount);
// The cell rectangle of the visible entry index (list coordinates).
ZVUILIB_API RECT ListCellRect(const KQListLayout& layout, int index, int cellWidth, int cellHeight);
// The row pitch and the scroll position kept on a row boundary after a change of cell height.
ZVUILIB_API int ListScrollAfterPitchChange(int pos, int pitch);

// The picture box and text box of a cell.
struct KQCellBoxes {
    RECT picture, text;
};
// listMode: square picture at the left, text beside; else the text lines at the bottom.
ZVUILIB_API KQCellBoxes ComputeCellBoxes(const RECT& cell, bool listMode, bool anyText, int textLines, int lineHeight);
// The text box kept clear of a button of `button` size at the cell's bottom-left corner, as far
// in from the right too while half the box is left (the caption stays centred), else only
// beside the button; empty when nothing is left.
ZVUILIB_API RECT TextBoxClearOfCornerButton(const RECT& text, const RECT& cell, SIZE button);

// The colour of the captions over the list's ground: the text colour the skin gave the list when
// it stands out from the ground, else black on a light ground and white on a dark one (a skin may
// give its window text to a list laid on the mid-grey of its panes).
ZVUILIB_API COLORREF CaptionColorOn(COLORREF text, COLORREF ground);

// One line of a caption: the characters [begin, end), followed by an ellipsis when the caption
// goes on beyond the last line.
struct KQCaptionLine {
    int begin = 0, end = 0;
    bool ellipsis = false;
    // Preceded by an ellipsis: the first line of a name below the folder shown whose first
    // folders were left out (it begins at a backslash).
    bool leadingEllipsis = false;
};
// A caption broken into at most maxLines lines of maxWidth: at word boundaries (spaces, after a
// dash, an underscore or a backslash, before a dot, beside a Chinese character), else where a
// word's parts meet (a capital after a small letter, letters and digits), and inside a word only
// when the line holds no such place. The last line ends with an ellipsis when the rest does not
// fit; a name with folders before it leaves out its first folders instead. extents[i]
// is the width of the first i + 1 characters (GetTextExtentExPoint's), ellipsisWidth that of the
// ellipsis.
ZVUILIB_API std::vector<KQCaptionLine> BreakCaption(const wchar_t* text, int length, const int* extents, int ellipsisWidth,
                                                    int maxWidth, int maxLines);
// The width of the caption's widest run that BreakCaption can only break inside (between
// spaces and the places where words or their parts meet; extents as for BreakCaption).
ZVUILIB_API int WidestWord(const wchar_t* text, int length, const int* extents);

// Where the tool strip lies.
enum KQ_LIST_TOOLBAR_TYPE { KQ_TOOLBAR_NONE = 0, KQ_TOOLBAR_TOP = 1, KQ_TOOLBAR_BOTTOM = 2 };
// How its buttons are placed: 1 from the left, any other value centred.
enum KQ_BT_ALIGN { KQ_BT_ALIGN_CENTER = 0, KQ_BT_ALIGN_LEFT = 1 };

struct KQStripGeometry {
    int stripWidth = 0;
    int buttonWidth = 24, buttonHeight = 24;
    int margin = 8, space = 40;
    int align = KQ_BT_ALIGN_CENTER;
};
// The buttons' rectangles in strip coordinates; textWidths (empty when no text is shown) widen
// each by the margin and its text.
ZVUILIB_API std::vector<RECT> LayoutStripButtons(const KQStripGeometry& g, int count, const std::vector<int>& textWidths);
// Whether a point of the window's client area (y) lies in the strip; listHeight is the height of
// the item area, stripHeight the strip's. The strip's rows are listHeight .. (bottom) or
// 0 .. stripHeight - 1 (top).
ZVUILIB_API bool PointInStrip(int type, int y, int listHeight, int stripHeight);
