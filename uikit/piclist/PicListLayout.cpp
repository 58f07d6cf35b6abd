#include "PicListLayout.h"
#include <algorithm>
#include <climits>
#include <cwctype>
#include "DrawManager.h"

int ClampListScroll(int pos, int contentHeight, int clientHeight, int pitch)
{
    if (contentHeight <= clientHeight)
        return 0;
    if (pitch <= 0)
        return std::max(0, std::min(pos, contentHeight - clientHeight + 1));
    // The rows end one row gap above the content's end; the last row shows whole once the
    // position is at least their height less the client's.
    const int over = contentHeight - kListRowGap - clientHeight;
    const int end = over <= 0 ? 0 : (over + pitch - 1) / pitch * pitch;
    return std::max(0, std::min(pos, end));
}

int RestListScroll(int pos, int contentHeight, int clientHeight, int pitch)
{
    if (pitch <= 0)
        return ClampListScroll(pos, contentHeight, clientHeight);
    const int nearest = pos <= 0 ? 0 : (pos + pitch / 2) / pitch * pitch;
    return ClampListScroll(nearest, contentHeight, clientHeight, pitch);
}

namespace {
struct Columns {
    int columns, gap;
};

Columns FitColumns(int width, int cellWidth, int between)
{
    const int columns = (width - between) / (cellWidth + between);
    if (columns < 2)
        return {std::max(columns, 1), (width - cellWidth) / 2};
    return {columns, width / columns - cellWidth};
}

// The columns for one width; the wide layout only while its gaps stay narrower than a cell.
Columns ChooseColumns(int width, int cellWidth)
{
    const Columns wide = FitColumns(width, cellWidth, 100);
    const Columns narrow = FitColumns(width, cellWidth, 10);
    Columns chosen = (wide.columns + 1) * wide.gap >= cellWidth ? narrow : wide;
    chosen.gap = std::max(chosen.gap, 10);
    return chosen;
}
} // namespace

KQListLayout ComputeListLayout(const KQListLayoutInput& in)
{
    KQListLayout out;
    out.pitch = in.cellHeight + kListRowGap;
    const int count = std::max(in.itemCount, 0);
    for (int pass = 0; pass < 2; ++pass) {
        out.width = in.clientWidth - (pass == 0 ? in.scrollBarWidth : 0);
        const Columns c = ChooseColumns(out.width, std::max(in.cellWidth, 1));
        out.columns = c.columns;
        out.gap = c.gap;
        out.rows = (count + out.columns - 1) / out.columns;
        out.contentHeight = out.rows * out.pitch + kListRowGap;
        out.scrollBar = in.clientHeight < out.contentHeight;
        if (out.scrollBar || in.scrollBarWidth == 0)
            break;
    }
    // A single column stands in the middle; several share the width with half a gap at each side.
    out.left = out.columns == 1 ? std::max((out.width - in.cellWidth) / 2, out.gap / 2) : out.gap / 2;
    // A new size keeps the place, within the rows' end: a list scrolled to its end and made
    // higher rests on a whole row, not part of one.
    out.scrollEnd = out.scrollBar ? ClampListScroll(INT_MAX / 2, out.contentHeight, in.clientHeight, out.pitch) : 0;
    out.scrollPos = out.scrollBar ? std::max(0, std::min(in.scrollPos, out.scrollEnd)) : 0;
    ComputeVisibleRange(out, in.clientHeight, count);
    return out;
}

void ComputeVisibleRange(KQListLayout& layout, int clientHeight, int itemCount)
{
    layout.firstIndex = -1;
    layout.visibleCount = 0;
    layout.visibleRows = 0;
    if (layout.pitch <= 0 || clientHeight <= 0)
        return;
    // The content starts one row gap down: position p shows content row (p - 10) / pitch.
    const int offset = layout.scrollPos - kListRowGap;
    const int into = ((offset % layout.pitch) + layout.pitch) % layout.pitch;
    layout.firstRow = offset < 0 ? 0 : offset / layout.pitch;
    layout.firstRowY = offset < 0 ? -offset : -into;
    // A row whose picture lies wholly above the top (at most its gap showing) is not shown: at a
    // row boundary the first row shown is the one a row gap down.
    if (offset >= 0 && into >= layout.pitch - kListRowGap) {
        ++layout.firstRow;
        layout.firstRowY += layout.pitch;
    }
    const int span = clientHeight - layout.firstRowY;
    layout.visibleRows = span <= 0 ? 0 : (span + layout.pitch - 1) / layout.pitch;
    const int first = layout.firstRow * layout.columns;
    const int last = std::min(itemCount, (layout.firstRow + layout.visibleRows) * layout.columns);
    if (first < last) {
        layout.firstIndex = first;
        layout.visibleCount = last - first;
    }
}

RECT ListCellRect(const KQListLayout& layout, int index, int cellWidth, int cellHeight)
{
    const int columns = std::max(layout.columns, 1);
    const int row = index / columns - layout.firstRow, column = index % columns;
    RECT r;
    r.left = layout.left + column * (cellWidth + layout.gap);
    r.top = layout.firstRowY + row * layout.pitch;
    r.right = r.left + cellWidth;
    r.bottom = r.top + cellHeight;
    return r;
}

int ListScrollAfterPitchChange(int pos, int pitch)
{
    if (pitch <= 0 || pos <= kListRowGap)
        return 0;
    return (pos - kListRowGap) / pitch * pitch;
}

COLORREF CaptionColorOn(COLORREF text, COLORREF ground)
{
    const double groundLuma = 0.299 * GetRValue(ground) + 0.587 * GetGValue(ground) + 0.114 * GetBValue(ground);
    return skinui::ReadableOn(text, ground, groundLuma >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255));
}

namespace {
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsIdeograph(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// How good a line break before text[i] is: 2 at a word boundary, 1 where a word's parts meet,
// 0 inside a part. A dot starts the next line, so that an extension stays whole; a folder's name
// ends its line with its backslash.
int BreakQuality(const wchar_t* text, int i)
{
    const wchar_t before = text[i - 1], at = text[i];
    if (IsSpace(before) || IsSpace(at) || before == L'-' || before == L'_' || before == L'\\' || (at == L'.' && before != L'.') ||
        IsIdeograph(before) || IsIdeograph(at))
        return 2;
    if ((iswlower(before) && iswupper(at)) || (iswalpha(before) && iswdigit(at)) || (iswdigit(before) && iswalpha(at)))
        return 1;
    return 0;
}
} // namespace

namespace {
std::vector<KQCaptionLine> BreakLines(const wchar_t* text, int length, const int* extents, int ellipsisWidth, int maxWidth,
                                      int maxLines);
} // namespace

// A name below the folder shown ("2015\\summer\\beach.jpg") that does not fit gives up its first
// folders, not its end: "...\\summer\\beach.jpg", the file's own name kept as long as it can be.
std::vector<KQCaptionLine> BreakCaption(const wchar_t* text, int length, const int* extents, int ellipsisWidth, int maxWidth,
                                        int maxLines)
{
    std::vector<KQCaptionLine> lines = BreakLines(text, length, extents, ellipsisWidth, maxWidth, maxLines);
    if (lines.empty() || !lines.back().ellipsis)
        return lines;
    std::vector<int> tail;
    for (int at = 1; at < length; ++at) {
        if (text[at - 1] != L'\\' || text[at] == L'\\')
            continue;
        const int from = at - 1; // the backslash stays, after the ellipsis
        tail.assign(extents + from, extents + length);
        const int before = from > 0 ? extents[from - 1] : 0;
        for (int& extent : tail)
            extent -= before;
        std::vector<KQCaptionLine> shortened =
            BreakLines(text + from, length - from, tail.data(), ellipsisWidth, maxWidth - ellipsisWidth, maxLines);
        if (shortened.empty())
            continue;
        for (KQCaptionLine& line : shortened) {
            line.begin += from;
            line.end += from;
        }
        shortened.front().leadingEllipsis = true;
        lines.swap(shortened);
        if (!lines.back().ellipsis)
            break;
    }
    return lines;
}

namespace {
std::vector<KQCaptionLine> BreakLines(const wchar_t* text, int length, const int* extents, int ellipsisWidth, int maxWidth,
                                      int maxLines)
{
    std::vector<KQCaptionLine> lines;
    const auto width = [extents](int from, int to) { return to > from ? extents[to - 1] - (from > 0 ? extents[from - 1] : 0) : 0; };
    const auto trimmed = [text](int from, int to) {
        while (to > from && IsSpace(text[to - 1]))
            --to;
        return to;
    };
    const size_t most = size_t(std::max(1, maxLines));
    int start = 0;
    while (start < length && lines.size() < most) {
        if (!lines.empty())
            while (start < length && IsSpace(text[start]))
                ++start;
        int fit = start;
        while (fit < length && width(start, fit + 1) <= maxWidth)
            ++fit;
        if (fit == length) {
            lines.push_back({start, trimmed(start, length), false});
            break;
        }
        if (lines.size() + 1 == most) {
            int end = start;
            while (end < length && width(start, end + 1) + ellipsisWidth <= maxWidth)
                ++end;
            lines.push_back({start, trimmed(start, end), true});
            break;
        }
        // The latest of the best breaks on the line; a line takes at least one character.
        int end = std::max(fit, start + 1), best = 0;
        for (int i = fit; i > start && best < 2; --i) {
            if (i == start + 1 && text[start] == L'\\')
                continue; // a line of a lone backslash
            const int quality = BreakQuality(text, i);
            if (quality > best) {
                best = quality;
                end = i;
            }
        }
        lines.push_back({start, trimmed(start, end), false});
        start = end;
    }
    return lines;
}
} // namespace

KQCellBoxes ComputeCellBoxes(const RECT& cell, bool listMode, bool anyText, int textLines, int lineHeight)
{
    KQCellBoxes boxes = {cell, cell};
    if (!anyText) {
        boxes.text.top = boxes.text.bottom = cell.bottom;
        return boxes;
    }
    if (listMode) {
        const int side = cell.bottom - cell.top;
        boxes.picture.right = cell.left + side;
        boxes.text.left = boxes.picture.right + 5;
        return boxes;
    }
    boxes.picture.bottom = cell.bottom - textLines * lineHeight;
    boxes.text.top = boxes.picture.bottom;
    return boxes;
}

int WidestWord(const wchar_t* text, int length, const int* extents)
{
    int widest = 0, start = 0;   // the run's left edge
    for (int i = 0; i < length; ++i) {
        if (IsSpace(text[i])) {
            start = extents[i];
            continue;
        }
        if (i > 0 && BreakQuality(text, i) > 0)
            start = extents[i - 1];
        widest = std::max(widest, extents[i] - start);
    }
    return widest;
}

RECT TextBoxClearOfCornerButton(const RECT& text, const RECT& cell, SIZE button)
{
    RECT box = text;
    if (button.cx <= 0 || text.bottom <= cell.bottom - button.cy)
        return box;
    const int inset = std::max(0, int(cell.left) + int(button.cx) + 2 - int(text.left));
    // Centred while that leaves half the box; else beside the button only.
    box.left += inset;
    if (box.right - inset - box.left >= (text.right - text.left) / 2)
        box.right -= inset;
    if (box.right <= box.left)
        box = RECT{text.left, text.top, text.left, text.top};
    return box;
}

std::vector<RECT> LayoutStripButtons(const KQStripGeometry& g, int count, const std::vector<int>& textWidths)
{
    std::vector<RECT> rects;
    // Centred, the texts count too: a row with texts would otherwise run off the right edge.
    int row = g.buttonWidth * count;
    for (int i = 0; i < count && size_t(i) < textWidths.size(); ++i)
        row += g.margin + textWidths[size_t(i)];
    // A narrow strip (large buttons of a high-resolution screen) closes the gaps before a button
    // runs off the edge, down to a few pixels.
    int space = g.space;
    if (count > 1 && row + space * (count - 1) > g.stripWidth - 2 * g.margin)
        space = std::max(std::min(g.space, 4), (g.stripWidth - 2 * g.margin - row) / (count - 1));
    row += space * (count - 1);
    int x = g.align == KQ_BT_ALIGN_LEFT ? g.margin : std::max(0, (g.stripWidth - row) / 2);
    for (int i = 0; i < count; ++i) {
        RECT r = {x, g.margin, x + g.buttonWidth, g.margin + g.buttonHeight};
        if (size_t(i) < textWidths.size())
            r.right += g.margin + textWidths[size_t(i)];
        rects.push_back(r);
        x = r.right + space;
    }
    return rects;
}

bool PointInStrip(int type, int y, int listHeight, int stripHeight)
{
    if (type == KQ_TOOLBAR_BOTTOM)
        return y >= listHeight;
    if (type == KQ_TOOLBAR_TOP)
        return y < stripHeight;
    return false;
}
