/*
 * Turns text into a GDI+ path and hands it to a strategy to paint or measure. A TextSpec gathers
 * the font (a family with style and size, or a LOGFONT), the text and its place, either a point or
 * a box. Each public DrawString and MeasureString overload builds one spec and passes it to Paint
 * or Measure, and both of those go through BuildTextPath. BuildTextPath adds each line to the path
 * on its own and strips figures too small to cover anything. Subclasses paint by overriding
 * PaintPath, helped by StrokePasses and StackedColour, which batch widening strokes and give each
 * batch the alpha its strokes would stack to.
 */
#include "PathTextStrategy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "GdiTextPath.h"

using namespace Gdiplus;

namespace TextDesigner {

// Builds the family-based spec; no LOGFONT is set here, and the place comes afterwards from At or
// In.
TextSpec TextSpec::FromFont(FontFamily* family, int fontStyle, int fontSize, const wchar_t* text,
                            const StringFormat* format)
{
    TextSpec spec;
    spec.text = text;
    spec.family = family;
    spec.fontStyle = fontStyle;
    spec.fontSize = fontSize;
    spec.format = format;
    return spec;
}

// The LOGFONT-based spec; BuildTextPath, DrawSpec and MeasureSpec all test logFont first, so it
// wins over any family.
TextSpec TextSpec::FromLogFont(LOGFONTW* logFont, const wchar_t* text)
{
    TextSpec spec;
    spec.text = text;
    spec.logFont = logFont;
    return spec;
}

// A point is zero width and height, which BuildTextPath turns into a layout rectangle of no size.
// Setting rectangle to false makes the dispatchers pick the point overloads.
TextSpec TextSpec::At(int px, int py) const
{
    TextSpec spec = *this;
    spec.x = px;
    spec.y = py;
    spec.width = spec.height = 0;
    spec.rectangle = false;
    return spec;
}

// A box whose height is 0 or less leaves the lines unclipped in BuildTextPath.
TextSpec TextSpec::In(int px, int py, int w, int h) const
{
    TextSpec spec = *this;
    spec.x = px;
    spec.y = py;
    spec.width = w;
    spec.height = h;
    spec.rectangle = true;
    return spec;
}

// Moves the origin only; the size and the point-or-box choice stay as they were.
TextSpec TextSpec::Shifted(int dx, int dy) const
{
    TextSpec spec = *this;
    spec.x += dx;
    spec.y += dy;
    return spec;
}

namespace {

// Some fonts' glyphs carry a figure of a single point (a "u" of the common free faces). Some
// GDI+ builds fill nothing of the path after such a figure, so that a text ends at its first
// "u": the figures of fewer than three points, which cover nothing, go.
std::unique_ptr<GraphicsPath> WithoutEmptyFigures(std::unique_ptr<GraphicsPath> path)
{
    // A null path, or one with no points, goes back untouched.
    const INT count = path ? path->GetPointCount() : 0;
    if (count <= 0)
        return path;
    std::vector<PointF> points(static_cast<size_t>(count));
    std::vector<BYTE> types(static_cast<size_t>(count));
    // Points and types are read as two parallel arrays; if either read fails, the path is returned
    // as it was.
    if (path->GetPathPoints(points.data(), count) != Ok || path->GetPathTypes(types.data(), count) != Ok)
        return path;
    std::vector<PointF> keptPoints;
    std::vector<BYTE> keptTypes;
    bool dropped = false;
    // A figure runs from its start up to the next point whose masked type is a start. For figures
    // of 4, 1 and 5 points, the 1-point figure goes and 9 points stay. A 2-point figure goes too.
    for (INT start = 0; start < count;) {
        INT end = start + 1;
        while (end < count && (types[size_t(end)] & PathPointTypePathTypeMask) != PathPointTypeStart)
            ++end;
        if (end - start >= 3) {
            keptPoints.insert(keptPoints.end(), points.begin() + start, points.begin() + end);
            keptTypes.insert(keptTypes.end(), types.begin() + start, types.begin() + end);
        } else {
            dropped = true;
        }
        start = end;
    }
    // With nothing dropped, the original object is returned, keeping all its own state.
    if (!dropped)
        return path;
    // The rebuilt path keeps the old fill mode; if GDI+ cannot build it, the original path is
    // returned rather than none.
    FillMode mode = path->GetFillMode();
    auto cleaned = std::make_unique<GraphicsPath>(keptPoints.data(), keptTypes.data(), static_cast<INT>(keptPoints.size()), mode);
    return cleaned->GetLastStatus() == Ok ? std::move(cleaned) : std::move(path);
}

// The lines of a text, broken at "\r\n", "\n" or "\r".
std::vector<std::wstring> TextLines(const wchar_t* text)
{
    // There is always at least one line, so a null or empty text yields a single empty line.
    std::vector<std::wstring> lines(1);
    for (const wchar_t* c = text ? text : L""; *c; ++c) {
        if (*c == L'\r' || *c == L'\n') {
            // A "\r\n" pair counts as one break, while "\n\r" counts as two, and a trailing break
            // adds an empty last line. So "a\r\nb\n" gives "a", "b" and "".
            if (*c == L'\r' && c[1] == L'\n')
                ++c;
            lines.emplace_back();
        } else {
            lines.back() += *c;
        }
    }
    return lines;
}

} // namespace

std::unique_ptr<GraphicsPath> BuildTextPath(Graphics* graphics, const TextSpec& spec)
{
    // Ownership of the raw path is taken before the result is checked, so a path left behind by a
    // failed call is still freed.
    if (spec.logFont) {
        GraphicsPath* raw = nullptr;
        bool built = spec.rectangle ? GdiTextToPath(graphics, &raw, spec.text, spec.logFont, spec.x,
                                                    spec.y, spec.width, spec.height)
                                    : GdiTextToPath(graphics, &raw, spec.text, spec.logFont, spec.x,
                                                    spec.y);
        std::unique_ptr<GraphicsPath> path(raw);
        return built ? WithoutEmptyFigures(std::move(path)) : nullptr;
    }
    // A family spec needs both text and a family, else there is no path.
    if (!spec.text || !spec.family)
        return nullptr;
    auto path = std::make_unique<GraphicsPath>(FillModeAlternate);
    // A point is a layout rectangle of no size. Some GDI+ builds refuse a missing format,
    // which the caller may leave out: the default format stands in.
    StringFormat defaultFormat;
    const StringFormat* format = spec.format ? spec.format : &defaultFormat;
    const REAL size = static_cast<REAL>(spec.fontSize);
    // Each line is added on its own, the font's line spacing below the one before: some GDI+
    // builds lay the lines after a break out wrongly in one string (dropped, or wrapped at the
    // first line's width), and a "\r\n" would draw its "\r".
    const std::vector<std::wstring> lines = TextLines(spec.text);
    // The line step is the family's line spacing scaled from design units to the font size: with
    // size 20, em 2048 and spacing 2355, the step is about 23. A zero em height falls back to the
    // size itself.
    const UINT16 em = spec.family->GetEmHeight(spec.fontStyle);
    const REAL step = em ? size * spec.family->GetLineSpacing(spec.fontStyle) / em : size;
    for (size_t i = 0; i < lines.size(); ++i) {
        const REAL below = step * static_cast<REAL>(i);
        // In a box of given height, a line whose top falls at or below its bottom ends the loop.
        // With height 50 and step 23, tops 0, 23 and 46 go in, and the fourth, at 69, stops it.
        if (spec.height > 0 && below >= static_cast<REAL>(spec.height))
            break;
        // An empty line adds nothing but still takes its step, since its offset comes from its
        // index.
        if (lines[i].empty())
            continue;
        // Each line's box height is what remains below its top (4 for the third line above); 0
        // keeps a point spec a box of no size.
        const REAL height = spec.height > 0 ? static_cast<REAL>(spec.height) - below : 0;
        const Status status = path->AddString(lines[i].c_str(), -1, spec.family, spec.fontStyle, size,
                                              RectF(static_cast<REAL>(spec.x), static_cast<REAL>(spec.y) + below,
                                                    static_cast<REAL>(spec.width), height),
                                              format);
        // One line that fails discards the whole path.
        if (status != Ok)
            return nullptr;
    }
    return WithoutEmptyFigures(std::move(path));
}

// Sends a spec to the strategy's matching public overload, LOGFONT before family and box before
// point, so any strategy can draw a TextSpec through its own virtuals.
bool DrawSpec(ITextStrategy* strategy, Graphics* graphics, const TextSpec& s)
{
    if (s.logFont)
        return s.rectangle ? strategy->GdiDrawString(graphics, s.logFont, s.text, s.x, s.y, s.width,
                                                     s.height)
                           : strategy->GdiDrawString(graphics, s.logFont, s.text, s.x, s.y);
    return s.rectangle ? strategy->DrawString(graphics, s.family, s.fontStyle, s.fontSize, s.text,
                                              s.x, s.y, s.width, s.height, s.format)
                       : strategy->DrawString(graphics, s.family, s.fontStyle, s.fontSize, s.text,
                                              s.x, s.y, s.format);
}

// The extent matters only with a LOGFONT, since only those overloads have a tight form; a family
// spec is always measured through MeasureString.
bool MeasureSpec(ITextStrategy* strategy, Graphics* graphics, const TextSpec& s, Extent extent,
                 float* startX, float* startY, float* width, float* height)
{
    if (!s.logFont)
        return s.rectangle
                   ? strategy->MeasureString(graphics, s.family, s.fontStyle, s.fontSize, s.text,
                                             s.x, s.y, s.width, s.height, s.format, startX,
                                             startY, width, height)
                   : strategy->MeasureString(graphics, s.family, s.fontStyle, s.fontSize, s.text,
                                             s.x, s.y, s.format, startX, startY, width, height);
    if (extent == Extent::Tight)
        return s.rectangle ? strategy->GdiMeasureStringTight(graphics, s.logFont, s.text, s.x, s.y,
                                                             s.width, s.height, startX, startY,
                                                             width, height)
                           : strategy->GdiMeasureStringTight(graphics, s.logFont, s.text, s.x, s.y,
                                                             startX, startY, width, height);
    return s.rectangle ? strategy->GdiMeasureString(graphics, s.logFont, s.text, s.x, s.y, s.width,
                                                    s.height, startX, startY, width, height)
                       : strategy->GdiMeasureString(graphics, s.logFont, s.text, s.x, s.y, startX,
                                                    startY, width, height);
}

// Each public overload only builds a spec and paints it; the box and point forms differ only in In
// or At.
bool PathTextStrategy::DrawString(Graphics* graphics, FontFamily* family, int fontStyle,
                                  int fontSize, const wchar_t* text, int x, int y, int width,
                                  int height, const StringFormat* format)
{
    return Paint(graphics,
                 TextSpec::FromFont(family, fontStyle, fontSize, text, format).In(x, y, width, height));
}

bool PathTextStrategy::DrawString(Graphics* graphics, FontFamily* family, int fontStyle,
                                  int fontSize, const wchar_t* text, int x, int y,
                                  const StringFormat* format)
{
    return Paint(graphics, TextSpec::FromFont(family, fontStyle, fontSize, text, format).At(x, y));
}

bool PathTextStrategy::GdiDrawString(Graphics* graphics, LOGFONTW* logFont, const wchar_t* text,
                                     int x, int y, int width, int height)
{
    return Paint(graphics, TextSpec::FromLogFont(logFont, text).In(x, y, width, height));
}

bool PathTextStrategy::GdiDrawString(Graphics* graphics, LOGFONTW* logFont, const wchar_t* text,
                                     int x, int y)
{
    return Paint(graphics, TextSpec::FromLogFont(logFont, text).At(x, y));
}

// Every MeasureString and GdiMeasureString overload asks for the path's extent; only the
// GdiMeasureStringTight pair asks for the tight one.
bool PathTextStrategy::MeasureString(Graphics* graphics, FontFamily* family, int fontStyle,
                                     int fontSize, const wchar_t* text, int x, int y, int width,
                                     int height, const StringFormat* format, float* startX,
                                     float* startY, float* destWidth, float* destHeight)
{
    return Measure(graphics,
                   TextSpec::FromFont(family, fontStyle, fontSize, text, format).In(x, y, width, height),
                   Extent::Path, startX, startY, destWidth, destHeight);
}

bool PathTextStrategy::MeasureString(Graphics* graphics, FontFamily* family, int fontStyle,
                                     int fontSize, const wchar_t* text, int x, int y,
                                     const StringFormat* format, float* startX, float* startY,
                                     float* destWidth, float* destHeight)
{
    return Measure(graphics, TextSpec::FromFont(family, fontStyle, fontSize, text, format).At(x, y),
                   Extent::Path, startX, startY, destWidth, destHeight);
}

bool PathTextStrategy::GdiMeasureString(Graphics* graphics, LOGFONTW* logFont, const wchar_t* text,
                                        int x, int y, int width, int height, float* startX,
                                        float* startY, float* destWidth, float* destHeight)
{
    return Measure(graphics, TextSpec::FromLogFont(logFont, text).In(x, y, width, height),
                   Extent::Path, startX, startY, destWidth, destHeight);
}

bool PathTextStrategy::GdiMeasureString(Graphics* graphics, LOGFONTW* logFont, const wchar_t* text,
                                        int x, int y, float* startX, float* startY,
                                        float* destWidth, float* destHeight)
{
    return Measure(graphics, TextSpec::FromLogFont(logFont, text).At(x, y), Extent::Path, startX,
                   startY, destWidth, destHeight);
}

bool PathTextStrategy::GdiMeasureStringTight(Graphics* graphics, LOGFONTW* logFont,
                                             const wchar_t* text, int x, int y, int width,
                                             int height, float* startX, float* startY,
                                             float* destWidth, float* destHeight)
{
    return Measure(graphics, TextSpec::FromLogFont(logFont, text).In(x, y, width, height),
                   Extent::Tight, startX, startY, destWidth, destHeight);
}

bool PathTextStrategy::GdiMeasureStringTight(Graphics* graphics, LOGFONTW* logFont,
                                             const wchar_t* text, int x, int y, float* startX,
                                             float* startY, float* destWidth, float* destHeight)
{
    return Measure(graphics, TextSpec::FromLogFont(logFont, text).At(x, y), Extent::Tight, startX,
                   startY, destWidth, destHeight);
}

// Fails on a null Graphics or when no path can be built; otherwise returns whatever PaintPath
// reports.
bool PathTextStrategy::Paint(Graphics* graphics, const TextSpec& spec) const
{
    if (!graphics)
        return false;
    std::unique_ptr<GraphicsPath> path = BuildTextPath(graphics, spec);
    return path && PaintPath(graphics, path.get());
}

// The base class paints nothing and reports failure, so strategies that draw must override this.
bool PathTextStrategy::PaintPath(Graphics*, GraphicsPath*) const
{
    return false;
}

bool PathTextStrategy::Measure(Graphics* graphics, const TextSpec& spec, Extent extent,
                               float* startX, float* startY, float* width, float* height) const
{
    // Only width and height are checked here; startX and startY are passed on as given.
    if (!graphics || !width || !height)
        return false;
    std::unique_ptr<GraphicsPath> path = BuildTextPath(graphics, spec);
    if (!path)
        return false;
    *width = static_cast<float>(spec.x);
    *height = static_cast<float>(spec.y);
    bool measured = extent == Extent::Tight
                        ? MeasurePathTightExtent(graphics, path.get(), startX, startY, width, height)
                        : MeasurePathExtent(graphics, path.get(), startX, startY, width, height);
    if (!measured)
        return false;
    int units;
    // When Margin returns false the bare extent stands and the call still succeeds; when it
    // returns true, both sizes grow by its units.
    if (!Margin(&units))
        return true;
    // The margin is converted by the horizontal resolution for both directions.
    float factor;
    // If the page unit cannot be converted the call returns false, though the extent without
    // margin has already been written.
    if (!PixelsPerPageUnit(graphics->GetPageUnit(), graphics->GetDpiX(), &factor))
        return false;
    *width += factor * units;
    *height += factor * units;
    return true;
}

// Batches the widths first to last into at most kMaxStrokePasses passes. Each pass is drawn at its
// group's widest width, with count set to how many widths it stands for. Widths split as evenly as
// integer division allows: 1 to 10 in 3 groups ends at 3, 6 and 10, giving widths 3, 6 and 10 with
// counts 3, 3 and 4. Up to the cap, each width is its own pass with count 1; last below first
// gives no passes.
std::vector<StrokePass> StrokePasses(int first, int last)
{
    std::vector<StrokePass> passes;
    if (last < first)
        return passes;
    // Counting in long long keeps last - first + 1 and widths * g from overflowing int.
    long long widths = static_cast<long long>(last) - first + 1;
    long long groups = std::min<long long>(widths, kMaxStrokePasses);
    passes.reserve(static_cast<size_t>(groups));
    long long start = 0;
    for (long long g = 1; g <= groups; ++g) {
        long long end = widths * g / groups; // one past the group's last width
        passes.push_back({static_cast<int>(first + end - 1), static_cast<int>(end - start)});
        start = end;
    }
    return passes;
}

Color StackedColour(const Color& colour, int count)
{
    if (count <= 1)
        return colour;
    // Each stroke leaves (1 - a) of what lies under it; count strokes leave (1 - a)^count.
    double through = std::pow(1.0 - colour.GetA() / 255.0, count);
    // With alpha 128 and count 2, (127/255)^2 is about 0.248 let through, so alpha becomes 192;
    // the colour channels are kept and only alpha grows.
    int alpha = static_cast<int>(std::lround(255.0 * (1.0 - through)));
    return Color(static_cast<BYTE>(std::clamp(alpha, 0, 255)), colour.GetR(), colour.GetG(),
                 colour.GetB());
}

void PathTextStrategy::Stroke(Graphics* graphics, GraphicsPath* path, const Color& colour,
                              int width, bool roundJoin)
{
    // A GDI+ pen centres its width on the outline, so a stroke of width w reaches w/2 outside the
    // glyphs.
    Pen pen(colour, static_cast<REAL>(width));
    if (roundJoin)
        pen.SetLineJoin(LineJoinRound);
    graphics->DrawPath(&pen, path);
}

// A set colour wins over the brush; without it, a null brush makes the fill fail rather than draw.
bool TextFill::Paint(Graphics* graphics, GraphicsPath* path) const
{
    if (useColour) {
        SolidBrush solid(colour);
        return graphics->FillPath(&solid, path) == Ok;
    }
    return brush && graphics->FillPath(brush, path) == Ok;
}

} // namespace TextDesigner
