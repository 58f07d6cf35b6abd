// The screen capture's rules without windows: regions from drags, tracker drags, the loupe's
// place, mosaic cells, typed text, highlight rectangles, file names and font sizes.
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "CaptureRules.h"

namespace {

using namespace capture;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CaptureRulesTest, DragsUnderTenByTenChooseNoRegion)
{
    struct Case {
        POINT press, current;
        RECT region;
    } cases[] = {
        {{100, 100}, {109, 109}, {0, 0, 0, 0}},
        {{100, 100}, {91, 95}, {0, 0, 0, 0}},
        {{100, 100}, {110, 101}, {100, 100, 110, 101}},    // ten across is enough
        {{100, 100}, {101, 112}, {100, 100, 101, 112}},
        {{300, 250}, {120, 80}, {120, 80, 300, 250}},      // dragged up and left: normalised
    };
    for (const Case& c : cases) {
        const RECT r = RegionFromDrag(c.press, c.current);
        EXPECT_TRUE(SameRect(r, c.region)) << c.current.x << "," << c.current.y;
    }
}

TEST(CaptureRulesTest, TrackerDragsKeepSizeOnMoveAndAspectOnResize)
{
    const RECT start = {100, 100, 300, 200};
    // Move (hit 8): the press was 20, 30 into the region.
    RECT moved = TrackerDrag(start, 8, POINT{20, 30}, SIZE{200, 100}, POINT{420, 330}, 0);
    EXPECT_TRUE(SameRect(moved, RECT{400, 300, 600, 400}));
    // The bottom-right handle with an aspect of 0.5: the bottom follows the width, truncated.
    RECT sized = TrackerDrag(start, 2, POINT{0, 0}, SIZE{200, 100}, POINT{351, 500}, 0.5f);
    EXPECT_EQ(sized.right, 351);
    EXPECT_EQ(sized.bottom, 100 + 125);
    // The right edge alone leaves the top and bottom without an aspect.
    RECT right = TrackerDrag(start, 5, POINT{0, 0}, SIZE{200, 100}, POINT{250, 999}, 0);
    EXPECT_TRUE(SameRect(right, RECT{100, 100, 250, 200}));
}

TEST(CaptureRulesTest, LoupeGoesLeftAndAboveNearTheEdges)
{
    struct Case {
        POINT pointer, origin;
    } cases[] = {
        {{100, 100}, {120, 120}},
        {{1060, 100}, {1080, 120}},   // the last x that leaves the loupe 200 pixels
        {{1061, 100}, {861, 120}},
        {{100, 774}, {120, 794}},
        {{100, 775}, {120, 545}},
        {{1279, 1023}, {1079, 793}},
    };
    for (const Case& c : cases) {
        const POINT at = LoupeOrigin(c.pointer, 1280, 1024);
        EXPECT_EQ(at.x, c.origin.x) << c.pointer.x;
        EXPECT_EQ(at.y, c.origin.y) << c.pointer.y;
    }
    // The tool bar (400 x 40) on a 1280 x 1024 screen whose task bar takes the last 40 rows.
    const RECT work = {0, 0, 1280, 984};
    struct BarCase {
        RECT region;
        POINT origin;
    } bars[] = {
        {{1100, 100, 1200, 300}, {880, 320}},   // under it, pulled in from the right
        {{100, 100, 300, 924}, {100, 944}},     // the last region the bar still fits under
        {{100, 100, 300, 925}, {100, 40}},      // above it
        {{100, 600, 500, 970}, {100, 540}},     // ending on the task bar
        {{0, 0, 1280, 1024}, {0, 924}},         // the whole screen: inside, above the task bar
        {{100, 30, 400, 960}, {100, 900}},      // nearly the whole height: inside its foot
        {{-30, 500, 200, 700}, {0, 720}},       // starting left of the screen
    };
    for (const BarCase& c : bars) {
        const POINT at = ToolbarOrigin(c.region, SIZE{400, 40}, work);
        EXPECT_EQ(at.x, c.origin.x) << c.region.left << "," << c.region.top << "," << c.region.right << "," << c.region.bottom;
        EXPECT_EQ(at.y, c.origin.y) << c.region.left << "," << c.region.top << "," << c.region.right << "," << c.region.bottom;
        EXPECT_GE(at.y, work.top);
        EXPECT_LE(at.y + 40, work.bottom);
    }
}

// A 24-bit picture whose 10 x 10 cells are a checker of two colours inside each cell: even
// pixels black, odd white, so every cell's mean is mid grey.
struct Checker {
    int width, height, stride;
    std::vector<BYTE> bits;
    Checker(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3), bits(static_cast<size_t>(stride) * h, 0)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    bits[static_cast<size_t>(y) * stride + x * 3 + c] = (x + y) % 2 ? 255 : 0;
    }
    const BYTE* At(int x, int y) const { return &bits[static_cast<size_t>(y) * stride + x * 3]; }
};

TEST(CaptureRulesTest, MosaicFillsTheTouchedCellsInsideTheBlockWithTheirMeans)
{
    Checker picture(41, 33);   // 41 x 3 is no multiple of 4: rows are padded
    const Checker before = picture;
    ApplyMosaicBlock(PixelRows{picture.bits.data(), picture.width, picture.height, picture.stride}, before.bits.data(), 20, 16, 20);
    // The block is centred: 10..29 across, 6..25 down.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 6 && y < 26;
            const BYTE expected = inside ? 127 : before.At(x, y)[0];
            ASSERT_EQ(picture.At(x, y)[0], expected) << x << "," << y;
            ASSERT_EQ(picture.At(x, y)[2], expected) << x << "," << y;
        }
    // A cell cut by the picture's edges averages what lies inside: at the corner, column 40 of
    // rows 30 to 32 (black, white, black).
    Checker edge(41, 33);
    ApplyMosaicBlock(PixelRows{edge.bits.data(), edge.width, edge.height, edge.stride}, before.bits.data(), 40, 31, 4);
    EXPECT_EQ(edge.At(40, 31)[0], 85);
    EXPECT_EQ(edge.At(39, 31)[0], 127);
    EXPECT_EQ(edge.At(40, 29)[0], 127);
    EXPECT_EQ(edge.At(40, 28)[0], 0);
    // The row padding is left alone and a block off the picture does nothing.
    const std::vector<BYTE> kept = edge.bits;
    ApplyMosaicBlock(PixelRows{edge.bits.data(), edge.width, edge.height, edge.stride}, before.bits.data(), -50, -50, 20);
    EXPECT_EQ(edge.bits, kept);
}

TEST(CaptureRulesTest, TypedTextLinesBackspaceAndTrailingSpaces)
{
    struct Step {
        wchar_t ch;
        const wchar_t* full;
        const wchar_t* line;
        int spaces;
    } steps[] = {
        {L'\b', L"", L"", 0},   // nothing to take back
        {L'H', L"H", L"H", 0},
        {L'i', L"Hi", L"Hi", 0},
        {L' ', L"Hi ", L"Hi ", 1},
        {L' ', L"Hi  ", L"Hi  ", 2},
        {L'\r', L"Hi  \n", L"", 0},
        {L'\t', L"Hi  \n", L"", 0},   // other control characters are ignored
        {1, L"Hi  \n", L"", 0},
        {L'x', L"Hi  \nx", L"x", 0},
        {L'\b', L"Hi  \n", L"", 0},
        {L'\b', L"Hi  ", L"Hi  ", 2},   // back over the line break: the line before, its spaces
        {L'\b', L"Hi ", L"Hi ", 1},
    };
    TypedText text;
    for (const Step& s : steps) {
        text.Type(s.ch);
        EXPECT_EQ(text.full, s.full) << int(s.ch);
        EXPECT_EQ(text.line, s.line) << int(s.ch);
        EXPECT_EQ(text.trailingSpaces, s.spaces) << int(s.ch);
    }
    EXPECT_EQ(CaretX(100, 40, 2, 9), 158);
}

TEST(CaptureRulesTest, HighlightLeavesOutTheInvisibleFrameOfBorderedWindowsOnWindows10)
{
    const RECT window = {100, 50, 500, 400};
    EXPECT_TRUE(SameRect(HighlightRect(window, WS_OVERLAPPEDWINDOW, true, 8, 8), RECT{108, 50, 492, 392}));
    EXPECT_TRUE(SameRect(HighlightRect(window, WS_OVERLAPPEDWINDOW, false, 8, 8), window));
    EXPECT_TRUE(SameRect(HighlightRect(window, WS_POPUP, true, 8, 8), window));
}

TEST(CaptureRulesTest, FileNamesTakeTheTimeAndANumberWhenTaken)
{
    SYSTEMTIME t = {};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 4;
    std::set<std::wstring> taken;
    auto exists = [&taken](const std::wstring& name) { return taken.count(name) != 0; };
    EXPECT_EQ(CaptureFileName(L"C:\\Shots", t, exists), L"C:\\Shots\\2026-03-07_09_05_04.png");
    taken = {L"C:\\Shots\\2026-03-07_09_05_04.png", L"C:\\Shots\\2026-03-07_09_05_04_2.png"};
    EXPECT_EQ(CaptureFileName(L"C:\\Shots\\", t, exists), L"C:\\Shots\\2026-03-07_09_05_04_3.png");
}

TEST(CaptureRulesTest, FontFacesAndSizes)
{
    EXPECT_EQ(FontFaceName(std::wstring(40, L'a')).size(), 31u);
    EXPECT_EQ(FontFaceName(L"Arial Black"), L"Arial Black");
    struct Case {
        const wchar_t* text;
        bool ok;
        LONG height;
    } cases[] = {
        {L"36", true, -48}, {L"10.5", true, -14}, {L"1", true, -1}, {L"500", true, -666},
        {L"0", false, 0},   {L"501", false, 0},   {L"-4", false, 0}, {L"big", false, 0}, {L"12pt", false, 0}, {L"", false, 0},
    };
    for (const Case& c : cases) {
        LONG height = 0;
        EXPECT_EQ(FontHeightOfSize(c.text, 96, height), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(height, c.height) << c.text;
    }
}

} // namespace
