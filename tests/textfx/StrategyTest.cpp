// The nine strategies drawing a bold "I" (a plain bar) into a bitmap, probed inside the bar,
// on its edge and beyond; and their measuring margins.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include "DiffusedShadowStrategy.h"
#include "ExtrudeStrategy.h"
#include "TextDblGlowStrategy.h"
#include "TextDblOutlineStrategy.h"
#include "TextFxTestSupport.h"
#include "TextGlowStrategy.h"
#include "TextGradOutlineStrategy.h"
#include "TextNoOutlineStrategy.h"
#include "TextOnlyOutlineStrategy.h"
#include "TextOutlineStrategy.h"

using namespace Gdiplus;
using namespace TextDesigner;
using textfxtest::Canvas;

namespace {

using namespace textfxtest;

// Default-constructs the strategy, then calls its Init with the arguments; returning it as the
// interface lets cases of different strategy types share one array.
template <typename S, typename... Args>
std::unique_ptr<ITextStrategy> Make(Args... args)
{
    auto strategy = std::make_unique<S>();
    strategy->Init(args...);
    return strategy;
}

class StrategyTest : public textfxtest::GdiplusTest {
protected:
    void SetUp() override
    {
        // The glyph's bounds at the fixture's drawing point decide every probe column. For bounds
        // X 40.3, width 20.4: left 39, right 61 (ceil of 60.7), midX 50.
        RectF b = glyph.Bounds(kX, kY);
        left = static_cast<int>(std::floor(b.X)) - 1; // first column left of the bar
        right = static_cast<int>(std::ceil(b.X + b.Width)); // first column right of the bar
        midX = static_cast<int>(b.X + b.Width / 2);
        midY = static_cast<int>(b.Y + b.Height / 2);
    }
    // x and y default to the fixture's drawing point; a test can move the text and take its bounds
    // at the new point.
    bool Draw(ITextStrategy& strategy, Canvas& canvas, int x = kX, int y = kY)
    {
        return strategy.DrawString(canvas.G(), &glyph.family, glyph.style, glyph.size, glyph.text,
                                   x, y, &glyph.format);
    }
    // sx is optional, for the tests that check where the ink starts.
    bool Measure(ITextStrategy& strategy, Graphics* g, float* w, float* h, float* sx = nullptr)
    {
        return strategy.MeasureString(g, &glyph.family, glyph.style, glyph.size, glyph.text, kX,
                                      kY, &glyph.format, sx, nullptr, w, h);
    }

    textfxtest::Glyph glyph;
    int left = 0, right = 0, midX = 0, midY = 0;
};

// What lies inside the bar, one, three and nine pixels right of it, and one left of it.
struct ProbeCase {
    const char* name;
    // A factory rather than an object, so each case's strategy is made fresh for its own canvas.
    std::function<std::unique_ptr<ITextStrategy>()> make;
    uint32_t inside, edge, beyond, away;
};

TEST_F(StrategyTest, EachStrategyFillsAndOutlinesAsNamed)
{
    // The expected colours put right+1 and right+3 within a thickness of 10 and right+9 beyond it.
    // For the double forms, thicknesses 6 and 8 give colour 1 at right+1 and colour 2 at right+3.
    const ProbeCase cases[] = {
        {"glow", [] { return Make<TextGlowStrategy>(Color(kRed), Color(kBlue), 10); }, kRed, kBlue,
         kBlue, kWhite},
        {"outline", [] { return Make<TextOutlineStrategy>(Color(kRed), Color(kBlue), 10); }, kRed,
         kBlue, kBlue, kWhite},
        {"double outline: colour 1 inside colour 2",
         [] { return Make<TextDblOutlineStrategy>(Color(kRed), Color(kGreen), Color(kBlue), 6, 8); },
         kRed, kGreen, kBlue, kWhite},
        {"double glow",
         [] { return Make<TextDblGlowStrategy>(Color(kRed), Color(kGreen), Color(kBlue), 6, 8); },
         kRed, kGreen, kBlue, kWhite},
        {"no outline", [] { return Make<TextNoOutlineStrategy>(Color(kRed)); }, kRed, kWhite,
         kWhite, kWhite},
        {"outline only: unfilled",
         [] { return Make<TextOnlyOutlineStrategy>(Color(kBlue), 10, true); }, kWhite, kBlue, kBlue,
         kWhite},
        {"diffused shadow body",
         [] { return Make<DiffusedShadowStrategy>(Color(kRed), Color(kBlue), 10, true); }, kRed,
         kBlue, kBlue, kWhite},
    };
    // Each case gets a fresh white canvas, so nothing drawn by an earlier case shows through.
    for (const ProbeCase& c : cases) {
        Canvas canvas(160, 140, Color(kWhite));
        std::unique_ptr<ITextStrategy> strategy = c.make();
        ASSERT_TRUE(Draw(*strategy, canvas)) << c.name;
        // All probes lie on the row through the bar's middle, and each channel may differ by up to
        // 2.
        EXPECT_COLOUR_NEAR(c.inside, canvas.At(midX, midY), 2) << c.name << ": inside";
        EXPECT_COLOUR_NEAR(c.edge, canvas.At(right + 1, midY), 2) << c.name << ": edge";
        EXPECT_COLOUR_NEAR(c.beyond, canvas.At(right + 3, midY), 2) << c.name << ": beyond";
        EXPECT_COLOUR_NEAR(c.away, canvas.At(right + 9, midY), 2) << c.name << ": away";
        // The left edge mirrors the right one.
        EXPECT_COLOUR_NEAR(c.edge, canvas.At(left - 1, midY), 2) << c.name << ": left";
    }
}

TEST_F(StrategyTest, GradientOutlineRunsFromColourOneInsideToColourTwoOutside)
{
    // A canvas of transparent black: any pixel the strategy leaves alone still reads 0, and any it
    // paints shows its alpha.
    Canvas canvas(160, 140, Color(0));
    // Translucent outline colours are made opaque.
    auto strategy = Make<TextGradOutlineStrategy>(Color(kRed), Color(0x4000FF00), Color(0x400000FF), 12);
    ASSERT_TRUE(Draw(*strategy, canvas));
    // Read as ARGB: bits 24 up are alpha, (>>8)&0xFF is green and &0xFF is blue. inner is the
    // first column clear of the bar, outer is four further out.
    uint32_t inner = canvas.At(right, midY), outer = canvas.At(right + 4, midY);
    EXPECT_EQ(inner >> 24, 0xFFu);
    EXPECT_EQ(outer >> 24, 0xFFu);
    EXPECT_GT((inner >> 8) & 0xFF, inner & 0xFF) << std::hex << inner; // more green than blue
    EXPECT_GT(outer & 0xFF, (outer >> 8) & 0xFF) << std::hex << outer; // more blue than green
    EXPECT_COLOUR_NEAR(kRed, canvas.At(midX, midY), 2);
    // Eight columns out the outline has not reached, and the canvas's transparent black remains.
    EXPECT_EQ(canvas.At(right + 8, midY), 0u);
}

TEST_F(StrategyTest, MakeGradientColorsSamplesEachPixelOpaque)
{
    std::vector<Color> colours = {Color(0x12345678)};
    // A thickness of 0 leaves the vector untouched, still holding the one placeholder colour.
    MakeGradientColors(Color(kRed), Color(kBlue), 0, &colours);
    ASSERT_EQ(colours.size(), 1u) << "a thickness below 1 leaves the list";

    // Six steps from half-alpha red to half-alpha blue: the first is redder, the last bluer, every
    // alpha comes out 255, and red never rises along the way.
    MakeGradientColors(Color(0x80FF0000), Color(0x800000FF), 6, &colours);
    ASSERT_EQ(colours.size(), 6u);
    EXPECT_GT(colours.front().GetR(), colours.front().GetB());
    EXPECT_GT(colours.back().GetB(), colours.back().GetR());
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i].GetA(), 255);
        if (i > 0) {
            EXPECT_LE(colours[i].GetR(), colours[i - 1].GetR());
        }
    }
    // After six entries a thickness of 1 leaves exactly one, so the call replaces the vector's
    // contents instead of appending.
    MakeGradientColors(Color(kRed), Color(kBlue), 1, &colours);
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(StrategyTest, GlowBuildsUpTowardTheLetters)
{
    Canvas none(160, 140, Color(kWhite));
    // Red drawn over a translucent blue halo (alpha 0x40) on white.
    auto zero = Make<TextGlowStrategy>(Color(kRed), Color(0x400000FF), 0);
    ASSERT_TRUE(Draw(*zero, none));
    EXPECT_EQ(none.At(right, midY), kWhite) << "thickness 0: no halo";

    Canvas halo(160, 140, Color(kWhite));
    auto five = Make<TextGlowStrategy>(Color(kRed), Color(0x400000FF), 5);
    ASSERT_TRUE(Draw(*five, halo));
    // Strokes of widths 1 to 5 overlap most next to the bar.
    int d0 = 255 - static_cast<int>(halo.At(right, midY) & 0xFF0000) / 0x10000;
    int d1 = 255 - static_cast<int>(halo.At(right + 1, midY) & 0xFF0000) / 0x10000;
    EXPECT_GT(d0, d1);
    EXPECT_GT(d1, 0);
    // Four columns out, the thickness-5 halo leaves white.
    EXPECT_EQ(halo.At(right + 4, midY), kWhite);
}

TEST_F(StrategyTest, BrushFormFillsWithTheCallersBrush)
{
    Canvas canvas(160, 140, Color(kWhite));
    SolidBrush green{Color(kGreen)};
    // The cast picks Init's Brush* form rather than its Color form. green is declared before
    // strategy and clone, so it is destroyed after both.
    auto strategy = Make<TextOutlineStrategy>(static_cast<Brush*>(&green), Color(kBlue), 8);
    ASSERT_TRUE(Draw(*strategy, canvas));
    EXPECT_COLOUR_NEAR(kGreen, canvas.At(midX, midY), 2);

    auto clone = strategy->Clone();
    Canvas copy(160, 140, Color(kWhite));
    ASSERT_TRUE(Draw(*clone, copy));
    EXPECT_COLOUR_NEAR(kGreen, copy.At(midX, midY), 2) << "a clone borrows the same brush";

    // With a null brush DrawString returns false and draws nothing.
    auto noBrush = Make<TextNoOutlineStrategy>(static_cast<Brush*>(nullptr));
    EXPECT_FALSE(Draw(*noBrush, canvas));
}

TEST_F(StrategyTest, CloneDrawsTheSame)
{
    std::unique_ptr<ITextStrategy> originals[] = {
        Make<TextGlowStrategy>(Color(kRed), Color(0x800000FF), 4),
        Make<TextDblOutlineStrategy>(Color(kRed), Color(kGreen), Color(kBlue), 3, 5),
        Make<TextGradOutlineStrategy>(Color(kRed), Color(kGreen), Color(kBlue), 6),
        Make<TextOnlyOutlineStrategy>(Color(kBlue), 3, false),
        Make<ExtrudeStrategy>(Color(kRed), Color(kBlue), 2, 5, 3),
    };
    for (auto& original : originals) {
        Canvas a(160, 140, Color(kWhite)), b(160, 140, Color(kWhite));
        auto clone = original->Clone();
        ASSERT_TRUE(Draw(*original, a));
        ASSERT_TRUE(Draw(*clone, b));
        int differing = 0;
        // Every second row and column, 80 × 70 = 5600 pixels, compared exactly; a single
        // difference fails.
        for (int y = 0; y < 140; y += 2)
            for (int x = 0; x < 160; x += 2)
                differing += a.At(x, y) != b.At(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(StrategyTest, ExtrusionRunsBackAlongTheOffset)
{
    // Copies from the drawing point back toward point - offset, one per pixel of the longer
    // axis: a horizontal offset extrudes too.
    Canvas horizontal(160, 140, Color(kWhite));
    // The cases expect red from five columns left of the bar through its last column, and white
    // nine columns left and three right.
    auto flat = Make<ExtrudeStrategy>(Color(kRed), Color(kRed), 1, 8, 0);
    ASSERT_TRUE(Draw(*flat, horizontal));
    for (int x = left - 5; x <= right - 1; ++x)
        EXPECT_COLOUR_NEAR(kRed, horizontal.At(x, midY), 2) << "column " << x;
    EXPECT_EQ(horizontal.At(right + 3, midY), kWhite);
    EXPECT_EQ(horizontal.At(left - 9, midY), kWhite);

    Canvas slanted(160, 140, Color(kWhite));
    auto diagonal = Make<ExtrudeStrategy>(Color(kRed), Color(kRed), 1, 4, -6);
    // Drawn ten pixels further right; the probes come from the bounds at that same point.
    ASSERT_TRUE(Draw(*diagonal, slanted, kX + 10, kY));
    // Copies up to (x - 3, y + 5): the bar's foot moves down, its head does not move up.
    RectF bar = glyph.Bounds(kX + 10, kY);
    int foot = static_cast<int>(std::ceil(bar.Y + bar.Height));
    int head = static_cast<int>(std::floor(bar.Y));
    // Three rows under the bar's foot is red and three above its head stays white, so the copies
    // run one way only.
    EXPECT_COLOUR_NEAR(kRed, slanted.At(static_cast<int>(bar.X) + 2, foot + 3), 2);
    EXPECT_EQ(slanted.At(static_cast<int>(bar.X) + 2, head - 3), kWhite);

    Canvas none(160, 140, Color(kWhite));
    // With no offset DrawString still returns true, though nothing appears.
    auto still = Make<ExtrudeStrategy>(Color(kRed), Color(kRed), 1, 0, 0);
    EXPECT_TRUE(Draw(*still, none));
    EXPECT_EQ(none.At(midX, midY), kWhite) << "no offset: nothing drawn";
}

TEST_F(StrategyTest, MeasuringAddsTheMarginInPixels)
{
    // Only the canvas's Graphics is used, to measure, so its size does not matter.
    Canvas canvas(10, 10);
    RectF b = glyph.Bounds(kX, kY);
    float bareW = 0, bareH = 0, sx = 0;
    auto bare = Make<TextNoOutlineStrategy>(Color(kRed));
    ASSERT_TRUE(Measure(*bare, canvas.G(), &bareW, &bareH, &sx));
    // The bare width runs from kX to the bar's right edge and so includes the left bearing; sx
    // reports b.X, where the ink starts.
    EXPECT_NEAR(bareW, b.X + b.Width - kX, 0.01);
    EXPECT_NEAR(bareH, b.Y + b.Height - kY, 0.01);
    EXPECT_NEAR(sx, b.X, 0.01);

    struct Case {
        const char* name;
        std::unique_ptr<ITextStrategy> strategy;
        float margin;
    };
    // The margin is the thickness for single forms, the sum for double ones (3 + 4 = 7), and for
    // extrusion its first number 2, not the 5, 5 that follow. Width and height each grow by the
    // margin once.
    Case cases[] = {
        {"glow", Make<TextGlowStrategy>(Color(kRed), Color(kBlue), 4), 4},
        {"outline", Make<TextOutlineStrategy>(Color(kRed), Color(kBlue), 4), 4},
        {"double outline", Make<TextDblOutlineStrategy>(Color(kRed), Color(kRed), Color(kBlue), 3, 4), 7},
        {"double glow", Make<TextDblGlowStrategy>(Color(kRed), Color(kRed), Color(kBlue), 3, 4), 7},
        {"gradient outline", Make<TextGradOutlineStrategy>(Color(kRed), Color(kRed), Color(kBlue), 5), 5},
        {"outline only", Make<TextOnlyOutlineStrategy>(Color(kBlue), 6, false), 6},
        {"diffused", Make<DiffusedShadowStrategy>(Color(kRed), Color(kBlue), 3, false), 3},
        {"extrude", Make<ExtrudeStrategy>(Color(kRed), Color(kBlue), 2, 5, 5), 2},
    };
    for (Case& c : cases) {
        float w = 0, h = 0;
        ASSERT_TRUE(Measure(*c.strategy, canvas.G(), &w, &h)) << c.name;
        EXPECT_NEAR(w, bareW + c.margin, 0.01) << c.name;
        EXPECT_NEAR(h, bareH + c.margin, 0.01) << c.name;
    }

    // Under points at 96 dpi the extent and the margin both grow by 96/72.
    canvas.G()->SetPageUnit(UnitPoint);
    float pw = 0, ph = 0, ow = 0, oh = 0;
    ASSERT_TRUE(Measure(*bare, canvas.G(), &pw, &ph));
    ASSERT_TRUE(Measure(*cases[1].strategy, canvas.G(), &ow, &oh));
    EXPECT_NEAR(pw, bareW * 96 / 72, 0.01);
    EXPECT_NEAR(ow - pw, 4.0f * 96 / 72, 0.01);
    EXPECT_NEAR(oh - ph, 4.0f * 96 / 72, 0.01);

    float w = 0, h = 0;
    // A null Graphics makes both measuring and drawing return false.
    EXPECT_FALSE(Measure(*bare, nullptr, &w, &h));
    EXPECT_FALSE(bare->DrawString(nullptr, &glyph.family, glyph.style, glyph.size, glyph.text, kX,
                                  kY, &glyph.format));
}

TEST(StrokePassesTest, EveryWidthUpToTheCapThenEvenGroupsEndingAtTheWidest)
{
    struct Case {
        int first, last;
    };
    // {1,0} has no widths and {0,0} one; 999..1998 has 1000, far past the cap.
    const Case cases[] = {{1, 0}, {0, 0}, {1, 26}, {1, kMaxStrokePasses}, {1, 65}, {999, 1998},
                          {1, 999}};
    for (const Case& c : cases) {
        std::vector<StrokePass> passes = StrokePasses(c.first, c.last);
        // last - first + 1 widths, never negative: {1,0} gives 0, so no passes and next stays 1 =
        // max(1, 0 + 1).
        int widths = std::max(0, c.last - c.first + 1);
        ASSERT_EQ(passes.size(), static_cast<size_t>(std::min(widths, kMaxStrokePasses)))
            << c.first << ".." << c.last;
        int next = c.first; // the groups run through every width once, in order
        for (const StrokePass& pass : passes) {
            EXPECT_GE(pass.count, 1);
            if (widths <= kMaxStrokePasses) {
                EXPECT_EQ(pass.count, 1) << "up to the cap every width is stroked";
            }
            // No group is larger than widths / cap rounded up, (widths + cap - 1) / cap.
            EXPECT_LE(pass.count, (widths + kMaxStrokePasses - 1) / kMaxStrokePasses);
            // Each pass is drawn at its group's last, widest width, and the next group begins
            // right after it.
            EXPECT_EQ(pass.width, next + pass.count - 1) << "drawn at the group's widest";
            next += pass.count;
        }
        EXPECT_EQ(next, std::max(c.first, c.last + 1)) << c.first << ".." << c.last;
    }
}

TEST(StrokePassesTest, StackedColourLaysDownWhatItsStrokesWould)
{
    // Zero and one layer both leave the colour as given.
    EXPECT_EQ(StackedColour(Color(0x400000FF), 1).GetValue(), 0x400000FFu);
    EXPECT_EQ(StackedColour(Color(0x400000FF), 0).GetValue(), 0x400000FFu);
    // 1 - (1 - 64/255)^2 of 255 is 112.
    EXPECT_EQ(StackedColour(Color(0x400000FF), 2).GetValue(), 0x700000FFu);
    // A fully opaque colour and a fully clear one stay as they are however many layers stack.
    EXPECT_EQ(StackedColour(Color(0xFF123456), 16).GetValue(), 0xFF123456u);
    EXPECT_EQ(StackedColour(Color(0x00123456), 16).GetValue(), 0x00123456u);
    // Alpha 1 stacked 999 times: 1 - (254/255)^999 ≈ 0.980 of 255 rounds to 250.
    EXPECT_EQ(StackedColour(Color(0x01FF0000), 999).GetA(), 250);
}

// Thick strokes drawn in grouped passes against the same path stroked once for every width.
TEST_F(StrategyTest, ThickStrokesStayCloseToEveryWidthStroked)
{
    const int kSize = 520, kAt = 245;
    using Reference = std::function<void(Graphics*, GraphicsPath*)>;
    // One round-joined pen for each width from first to last, each stroke laid over the one
    // before: the reference the strategy's grouped passes are measured against.
    auto strokes = [](Graphics* g, GraphicsPath* path, int first, int last, Color colour) {
        for (int width = first; width <= last; ++width) {
            Pen pen(colour, static_cast<REAL>(width));
            pen.SetLineJoin(LineJoinRound);
            g->DrawPath(&pen, path);
        }
    };
    auto fill = [](Graphics* g, GraphicsPath* path, Color colour, int times) {
        SolidBrush brush(colour);
        for (int i = 0; i < times; ++i)
            g->FillPath(&brush, path);
    };
    struct Case {
        const char* name;
        std::unique_ptr<ITextStrategy> strategy;
        Reference reference;
    };
    // Each reference lays down every width one stroke at a time in the order the case names, with
    // the fill last so it lies on top.
    Case cases[] = {
        {"glow 400", Make<TextGlowStrategy>(Color(kRed), Color(0x100000FF), 400),
         [&](Graphics* g, GraphicsPath* p) {
             strokes(g, p, 1, 400, Color(0x100000FF));
             fill(g, p, Color(kRed), 1);
         }},
        {"double glow 200+200",
         Make<TextDblGlowStrategy>(Color(kRed), Color(kGreen), Color(0x100000FF), 200, 200),
         [&](Graphics* g, GraphicsPath* p) {
             strokes(g, p, 200, 400, Color(0x100000FF));
             strokes(g, p, 200, 200, Color(kGreen));
             fill(g, p, Color(kRed), 1);
         }},
        {"gradient outline 400",
         Make<TextGradOutlineStrategy>(Color(kRed), Color(kGreen), Color(kBlue), 400),
         [&](Graphics* g, GraphicsPath* p) {
             std::vector<Color> colours;
             MakeGradientColors(Color(kGreen), Color(kBlue), 400, &colours);
             // From widest to narrowest, each width in colours[width - 1], so the narrower strokes
             // lie over the wider ones.
             for (int width = 400; width >= 1; --width)
                 strokes(g, p, width, width, colours[width - 1]);
             fill(g, p, Color(kRed), 1);
         }},
        {"diffused shadow 400, a fill for each width",
         Make<DiffusedShadowStrategy>(Color(0x08FF0000), Color(0x100000FF), 400, false),
         [&](Graphics* g, GraphicsPath* p) {
             strokes(g, p, 1, 400, Color(0x100000FF));
             fill(g, p, Color(0x08FF0000), 400);
         }},
    };
    for (Case& c : cases) {
        Canvas drawn(kSize, kSize, Color(kWhite)), exact(kSize, kSize, Color(kWhite));
        ASSERT_TRUE(Draw(*c.strategy, drawn, kAt, kAt)) << c.name;
        // The same font data placed at (kAt, kAt), so the exact path lies where Draw put the text.
        TextSpec spec = TextSpec::FromFont(&glyph.family, glyph.style, glyph.size, glyph.text,
                                           &glyph.format)
                            .At(kAt, kAt);
        std::unique_ptr<GraphicsPath> path = BuildTextPath(exact.G(), spec);
        ASSERT_TRUE(path) << c.name;
        c.reference(exact.G(), path.get());
        // Over the pixels the exact run touches the mean difference stays within a few levels;
        // the largest lie in the faint outer edge of a translucent halo, where the widest
        // group's pass lays all its widths at once.
        long long sum = 0, touched = 0;
        int changed = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                uint32_t e = exact.At(x, y);
                // Only pixels the reference changed from white count toward the mean.
                if (e == kWhite)
                    continue;
                int d = Distance(e, drawn.At(x, y));
                sum += d;
                ++touched;
                changed += d != 0;
            }
        }
        ASSERT_GT(touched, 0) << c.name;
        EXPECT_LE(static_cast<double>(sum) / touched, 4.0) << c.name;
        // At least one pixel must differ, showing the strategy did not stroke every width
        // separately.
        EXPECT_GT(changed, 0) << c.name << ": drawn in fewer passes than widths";
    }
    // The largest thicknesses a project stores still draw.
    Canvas widest(kSize, kSize, Color(kWhite));
    // 999 and 999 are the largest thicknesses stored; the bar's middle must still be red.
    auto largest = Make<TextDblGlowStrategy>(Color(kRed), Color(kGreen), Color(kBlue), 999, 999);
    ASSERT_TRUE(Draw(*largest, widest, kAt, kAt));
    RectF bar = glyph.Bounds(kAt, kAt);
    EXPECT_COLOUR_NEAR(kRed, widest.At(static_cast<int>(bar.X + bar.Width / 2),
                                       static_cast<int>(bar.Y + bar.Height / 2)), 2);
}

LOGFONTW BarFont(int escapement = 0)
{
    LOGFONTW font = {};
    // A negative lfHeight asks GDI for a character height of 100 pixels, internal leading left
    // out.
    font.lfHeight = -100;
    font.lfWeight = FW_BOLD;
    // Escapement and orientation are in tenths of a degree, so 900 turns the text a quarter.
    font.lfEscapement = font.lfOrientation = escapement;
    wcscpy(font.lfFaceName, L"Arial");
    return font;
}

TEST_F(StrategyTest, GdiFontFormsDrawAndMeasureThePathOfGdi)
{
    LOGFONTW font = BarFont();
    auto strategy = Make<TextOutlineStrategy>(Color(kRed), Color(kBlue), 8);
    float w = 0, h = 0, tw = 0, th = 0, sx = 0;
    Canvas canvas(200, 160, Color(kWhite));
    // w includes the left bearing and sx reports it; the tight extent starts at the ink instead.
    ASSERT_TRUE(strategy->GdiMeasureString(canvas.G(), &font, L"I", 0, 0, &sx, nullptr, &w, &h));
    ASSERT_TRUE(strategy->GdiMeasureStringTight(canvas.G(), &font, L"I", 0, 0, nullptr, nullptr,
                                                &tw, &th));
    EXPECT_GT(sx, 0);
    EXPECT_NEAR(w - tw, sx, 0.01) << "the tight extent leaves out the bearing";

    ASSERT_TRUE(strategy->GdiDrawString(canvas.G(), &font, L"I", 30, 10));
    // The bar's middle, in the middle of the measured extent moved to (30, 10).
    int cx = 30 + static_cast<int>(sx + (w - 8 - sx) / 2);
    int cy = 10 + static_cast<int>(h / 2);
    EXPECT_COLOUR_NEAR(kRed, canvas.At(cx, cy), 2);

    // Turned a quarter, the bar lies flat.
    LOGFONTW turned = BarFont(900);
    ASSERT_TRUE(strategy->GdiMeasureStringTight(canvas.G(), &turned, L"I", 0, 0, nullptr, nullptr,
                                                &tw, &th));
    // Turned 90 degrees the bar lies flat, so its tight width exceeds its height.
    EXPECT_GT(tw, th);
}

} // namespace
