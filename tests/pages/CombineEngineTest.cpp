// The combiner's pictures: the cell style on small fixtures, the canvas, the composition of a
// small grid against one built by hand, and the animated GIF read back block by block.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "CellStyle.h"
#include "CombineAnimation.h"
#include "CombineComposer.h"
#include "CombineLayout.h"
#include "PagesManage.h"
#include "TestSupport.h"
#include "ZVImage.h"

namespace {

// Builds a 24-bit picture of the given size with every pixel set to one colour; the tests use it
// for both source cells and backgrounds, so any colour they read back can be traced to one of
// these fills.
CZVImage Filled(long width, long height, COLORREF colour)
{
    CZVImage image;
    image.Create(DWORD(width), DWORD(height), 24);
    image.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return image;
}

// Colour and alpha at column x, row y from the top.
COLORREF ColourAt(const CxImage& image, long x, long y)
{
    // CxImage counts rows from the bottom, so the row is flipped: with a height of 30, y = 0 reads
    // stored row 29. Passing false reads the colour without alpha.
    return CxImage::RGBQUADtoRGB(image.GetPixelColor(x, long(image.GetHeight()) - 1 - y, false));
}

BYTE CellAlpha(const CxImage& image, long x, long y)
{
    // A picture without an alpha channel counts as fully opaque, so the checks below work whether
    // or not the styling added alpha.
    return image.AlphaIsValid() ? image.AlphaGet(x, long(image.GetHeight()) - 1 - y) : 255;
}

BYTE MaxAlpha(const CxImage& image)
{
    // The largest alpha over every pixel; 0 proves the picture is wholly transparent, and 255
    // proves at least one pixel is opaque.
    BYTE most = 0;
    for (long y = 0; y < long(image.GetHeight()); ++y)
        for (long x = 0; x < long(image.GetWidth()); ++x)
            most = std::max(most, CellAlpha(image, x, y));
    return most;
}

CellStyle Style(int thickness, int radius, int opacity)
{
    CellStyle style;
    // RGBQUAD stores blue first, so the outline pixels are expected to read back as RGB(0, 0,
    // 255).
    style.outlineColour = RGBQUAD{255, 0, 0, 255}; // blue
    style.thickness = thickness;
    style.radius = radius;
    style.opacity = opacity;
    return style;
}

TEST(CellStyleTest, OutlineCornersAndOpacity)
{
    const CZVImage red = Filled(40, 30, RGB(255, 0, 0));
    CZVImage plain;
    // Thickness 0, radius 0 and opacity 100 are expected to leave the picture unchanged: corners,
    // far corner and centre all keep the source colour, fully opaque.
    ASSERT_TRUE(StyleCellPicture(red, Style(0, 0, 100), plain));
    for (POINT p : {POINT{0, 0}, POINT{39, 29}, POINT{20, 15}}) {
        EXPECT_EQ(ColourAt(plain, p.x, p.y), RGB(255, 0, 0));
        EXPECT_EQ(CellAlpha(plain, p.x, p.y), 255);
    }
    CZVImage rounded;
    ASSERT_TRUE(StyleCellPicture(red, Style(0, 8, 100), rounded));
    // A radius of 8 cuts both corners to transparent, but the centre stays opaque.
    EXPECT_EQ(CellAlpha(rounded, 0, 0), 0);
    EXPECT_EQ(CellAlpha(rounded, 39, 29), 0);
    EXPECT_EQ(CellAlpha(rounded, 20, 15), 255);
    EXPECT_EQ(ColourAt(rounded, 20, 0), RGB(255, 0, 0)); // no outline without a thickness
    CZVImage outlined;
    ASSERT_TRUE(StyleCellPicture(red, Style(3, 0, 100), outlined));
    // Column 1 lies within the 3-pixel outline band, while the centre at column 20 keeps the
    // source colour.
    EXPECT_EQ(ColourAt(outlined, 1, 15), RGB(0, 0, 255)); // inside the edge
    EXPECT_EQ(ColourAt(outlined, 20, 15), RGB(255, 0, 0));
    EXPECT_EQ(CellAlpha(outlined, 0, 0), 255);               // square corners stay
    // The style goes on the unstyled picture each time: opacity back up restores it.
    CZVImage half, whole;
    ASSERT_TRUE(StyleCellPicture(red, Style(0, 0, 50), half));
    // Half opacity gives 127, not 128: 255 × 50 / 100 is 127.5, and the fractional part is
    // dropped.
    EXPECT_EQ(MaxAlpha(half), 127);
    ASSERT_TRUE(StyleCellPicture(red, Style(0, 0, 100), whole));
    EXPECT_EQ(MaxAlpha(whole), 255);
}

TEST(CellStyleTest, CanvasAndTheRectangleUnderALayer)
{
    CZVImage canvas;
    // The alpha of the fill colour carries into the canvas: 0 here leaves every pixel transparent.
    ASSERT_TRUE(MakeCanvasPicture(canvas, RGBQUAD{10, 20, 30, 0}, 50, 40));
    EXPECT_EQ(MaxAlpha(canvas), 0);
    EXPECT_EQ(ColourAt(canvas, 25, 20), RGB(30, 20, 10));
    // A width of 40000 is expected to be refused.
    EXPECT_FALSE(MakeCanvasPicture(canvas, RGBQUAD{0, 0, 0, 255}, 40000, 10));
    // A tall canvas is filled in bands on several threads: every row, colour and alpha value.
    ASSERT_TRUE(MakeCanvasPicture(canvas, RGBQUAD{10, 20, 30, 200}, 300, 2100));
    // Every row is checked but only every 13th column, so a band left unfilled by any thread still
    // shows up while the loop stays short.
    int wrong = 0;
    for (long y = 0; y < 2100; ++y)
        for (long x = 0; x < 300; x += 13)
            wrong += CellAlpha(canvas, x, y) != 200 || ColourAt(canvas, x, y) != RGB(30, 20, 10);
    EXPECT_EQ(0, wrong);
    // A background is resampled from itself, whatever the canvas was before.
    const CZVImage background = Filled(100, 50, RGB(0, 128, 0));
    // The 100 × 50 background is resampled to 30 × 60, so its green appears over the whole canvas
    // whatever the previous contents were.
    ASSERT_TRUE(MakeCanvasPicture(canvas, RGBQUAD{0, 0, 0, 255}, 30, 60, &background));
    EXPECT_EQ(canvas.GetWidth(), 30u);
    EXPECT_EQ(canvas.GetHeight(), 60u);
    EXPECT_EQ(ColourAt(canvas, 15, 30), RGB(0, 128, 0));

    CellShadow shadow;
    // Traced from the expected numbers: left = (110 − 10) / 0.5 = 200 and right = 200 + 100 = 300;
    // top = 800 − (60 − 10) / 0.5 = 700 and bottom = 700 − 50 = 650. The vertical axis is flipped
    // against the height of 800, so top is larger than bottom.
    RECT r = CanvasRectUnderLayer(POINT{110, 60}, POINT{10, 10}, 0.5, SIZE{100, 50}, shadow, 800);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 700);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 650);
    shadow.enabled = 1;
    // With the shadow enabled and its default settings, the rect grows by 15 to the right (300 to
    // 315) and by 15 downward (650 to 635).
    r = CanvasRectUnderLayer(POINT{110, 60}, POINT{10, 10}, 0.5, SIZE{100, 50}, shadow, 800);
    EXPECT_EQ(r.right, 315);
    EXPECT_EQ(r.bottom, 635);
}

TEST(CombineComposerTest, TwoByTwoAsBuiltByHand)
{
    CombineSettings s;
    s.rows = s.columns = 2;
    s.cellWidth = 4;
    s.cellHeight = 3;
    s.margin = 1;
    const CZVImage red = Filled(4, 3, RGB(255, 0, 0)), blue = Filled(4, 3, RGB(0, 0, 255));
    const CZVImage wide = Filled(8, 2, RGB(255, 255, 0)); // stretched to its cell
    CZVImage out;
    // Width is 2 × 4 + 3 × 1 = 11 and height is 2 × 3 + 3 × 1 = 9. The cells fill row by row, so
    // the null second cell leaves the top-right area the green canvas colour, and the 8 × 2
    // picture is scaled to 4 × 3.
    ASSERT_TRUE(ComposeCombination(s, CellStyle(), RGBQUAD{0, 255, 0, 255}, {&red, nullptr, &blue, &wide}, out));
    ASSERT_EQ(out.GetWidth(), 11u);
    ASSERT_EQ(out.GetHeight(), 9u);
    const COLORREF g = RGB(0, 255, 0), r = RGB(255, 0, 0), b = RGB(0, 0, 255), y = RGB(255, 255, 0);
    const COLORREF expected[9][11] = {
        {g, g, g, g, g, g, g, g, g, g, g}, {g, r, r, r, r, g, g, g, g, g, g}, {g, r, r, r, r, g, g, g, g, g, g},
        {g, r, r, r, r, g, g, g, g, g, g}, {g, g, g, g, g, g, g, g, g, g, g}, {g, b, b, b, b, g, y, y, y, y, g},
        {g, b, b, b, b, g, y, y, y, y, g}, {g, b, b, b, b, g, y, y, y, y, g}, {g, g, g, g, g, g, g, g, g, g, g},
    };
    for (long row = 0; row < 9; ++row)
        for (long col = 0; col < 11; ++col)
            EXPECT_EQ(ColourAt(out, col, row), expected[row][col]) << col << "," << row;
}

TEST(CombineComposerTest, CellShadows)
{
    CombineSettings s;
    s.rows = 1;
    s.columns = 2;
    s.cellWidth = s.cellHeight = 20;
    // Canvas width 2 × 20 + 3 × 20 = 100, height 20 + 2 × 20 = 60.
    s.margin = 20; // cells at x 20..40 and 60..80, y 20..40 on 100 x 60
    const CZVImage red = Filled(20, 20, RGB(255, 0, 0)), blue = Filled(20, 20, RGB(0, 0, 255));
    CellStyle style;
    style.shadow.enabled = 1;
    style.shadow.offsetX = style.shadow.offsetY = 10;
    // The top byte holds the shadow's opacity and the lower bytes its colour.
    style.shadow.colour = 0xBF000000; // black, opacity 191
    CZVImage out, plain;
    // The same grid is composed with and without the shadow, so every darkened pixel can be
    // compared against the plain result.
    ASSERT_TRUE(ComposeCombination(s, style, RGBQUAD{255, 255, 255, 255}, {&red, &blue}, out));
    style.shadow.enabled = 0;
    ASSERT_TRUE(ComposeCombination(s, style, RGBQUAD{255, 255, 255, 255}, {&red, &blue}, plain));

    // Below and right of each cell the canvas darkens to grey; the opacity cap keeps it above
    // 255 - 191. Each cell lies over the shadows before it; far from them the canvas is as it was.
    for (POINT p : {POINT{45, 45}, POINT{35, 45}, POINT{45, 35}, POINT{85, 45}}) {
        const COLORREF c = ColourAt(out, p.x, p.y);
        EXPECT_LT(GetRValue(c), 230) << p.x << "," << p.y;
        EXPECT_GE(GetRValue(c), 63) << p.x << "," << p.y;
        EXPECT_EQ(GetRValue(c), GetGValue(c)) << p.x << "," << p.y;
        EXPECT_EQ(GetRValue(c), GetBValue(c)) << p.x << "," << p.y;
        EXPECT_EQ(ColourAt(plain, p.x, p.y), RGB(255, 255, 255));
    }
    // The cell's own corner pixel keeps the cell colour, so the cell is drawn after its shadow and
    // covers it.
    EXPECT_EQ(ColourAt(out, 39, 39), RGB(255, 0, 0));
    EXPECT_EQ(ColourAt(out, 61, 38), RGB(0, 0, 255));
    EXPECT_EQ(ColourAt(out, 2, 2), RGB(255, 255, 255));

    // A shadow moved off the canvas draws nothing and is no failure.
    style.shadow.enabled = 1;
    style.shadow.offsetX = 500;
    ASSERT_TRUE(ComposeCombination(s, style, RGBQUAD{255, 255, 255, 255}, {&red, &blue}, out));
    // With an offset of 500 the shadow falls outside the 100-wide canvas, so the point that was
    // grey before is white again.
    EXPECT_EQ(ColourAt(out, 45, 45), RGB(255, 255, 255));
}

// The blocks of a GIF file that the animation sets.
struct GifFacts {
    // True when the logical screen descriptor flags a global colour table.
    bool globalTable = false;
    int localTables = 0;
    // Stays −1 unless a looping application block is found.
    int loops = -1;
    std::string comment;
    std::vector<int> disposals, delays;
    int images = 0;
};

// Walks GIF data sub-blocks, each a length byte followed by that many bytes, up to the zero-length
// terminator, and appends their bytes to text when given one. It returns false if a block would
// run past the data or the terminator is missing; the final ++p steps over the terminator.
bool SkipSubBlocks(const std::vector<BYTE>& d, size_t& p, std::string* text = nullptr)
{
    while (p < d.size() && d[p] != 0) {
        const size_t n = d[p];
        if (p + 1 + n > d.size())
            return false;
        if (text)
            text->append(reinterpret_cast<const char*>(&d[p + 1]), n);
        p += 1 + n;
    }
    return ++p <= d.size();
}

bool ReadGif(const std::vector<BYTE>& d, GifFacts& facts)
{
    // The 6-byte signature and the 7-byte logical screen descriptor take 13 bytes, so the blocks
    // start at offset 13.
    if (d.size() < 13 || std::memcmp(d.data(), "GIF89a", 6) != 0)
        return false;
    size_t p = 13;
    facts.globalTable = (d[10] & 0x80) != 0;
    if (facts.globalTable)
        p += size_t(3) << ((d[10] & 7) + 1);
    while (p < d.size()) {
        const BYTE kind = d[p++];
        // The trailer byte is the only successful exit. Running off the end without it fails at
        // the last return.
        if (kind == 0x3B)
            return true;
        if (kind == 0x21 && p < d.size()) {
            const BYTE label = d[p++];
            if (label == 0xF9 && p + 3 < d.size()) {
                // The graphic control block starts with its size byte, so p + 1 is the packed
                // byte, whose bits 2–4 hold the disposal method, and p + 2..p + 3 hold the
                // little-endian delay in hundredths.
                facts.disposals.push_back((d[p + 1] >> 2) & 7);
                facts.delays.push_back(d[p + 2] | (d[p + 3] << 8));
            } else if (label == 0xFF && p + 15 < d.size() && std::memcmp(&d[p + 1], "NETSCAPE2.0", 11) == 0) {
                // After the size byte, the 11-byte identifier and the sub-block's size and index
                // bytes, offsets 14–15 hold the little-endian loop count.
                facts.loops = d[p + 14] | (d[p + 15] << 8);
            }
            // p still points at the first size byte, so every extension, including ones not read
            // above, is skipped as sub-blocks; only comment blocks are collected into text.
            if (!SkipSubBlocks(d, p, label == 0xFE ? &facts.comment : nullptr))
                return false;
        } else if (kind == 0x2C && p + 9 <= d.size()) {
            ++facts.images;
            // The image descriptor holds position and size in 8 bytes; the ninth is its packed
            // byte, and a set top bit adds a local colour table sized like the global one.
            const BYTE flags = d[p + 8];
            p += 9;
            if (flags & 0x80) {
                ++facts.localTables;
                p += size_t(3) << ((flags & 7) + 1);
            }
            // The LZW minimum code size byte comes before the image data sub-blocks.
            ++p; // code size
            if (!SkipSubBlocks(d, p))
                return false;
        } else {
            return false;
        }
    }
    return false;
}

TEST(CombineAnimationTest, DelaysAsTyped)
{
    // Fractions past hundredths are truncated (0.999 gives 99), a leading space is accepted, and
    // empty, negative or non-numeric text gives 0.
    const struct {
        const wchar_t* text;
        int32_t hundredths;
    } cases[] = {{L"0.25", 25}, {L"0.999", 99}, {L"2.3", 230}, {L"1", 100}, {L" 0.1", 10},
                 {L"", 0}, {L"-1", 0}, {L"abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DelayFromSecondsText(c.text), c.hundredths) << std::wstring(c.text).size();
}

TEST(CombineAnimationTest, GifOfTheRealCells)
{
    testsupport::TempFolder folder;
    const COLORREF colours[9] = {RGB(200, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 200),
                                 RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200),
                                 RGB(90, 90, 90),  RGB(250, 120, 0), RGB(20, 60, 120)};
    std::vector<CZVImage> pictures;
    for (COLORREF c : colours)
        pictures.push_back(Filled(32, 24, c));
    std::vector<AnimationCell> cells(9);
    const DWORD delays[9] = {0, 10, 0, 0, 25, 0, 0, 300, 0};
    for (int i = 0; i < 9; ++i)
        cells[size_t(i)] = AnimationCell{&pictures[size_t(i)], delays[i] != 0, delays[i]};
    const std::wstring path = folder.At(L"cells.gif");
    ASSERT_TRUE(ExportAnimatedGif(path.c_str(), cells, RGBQUAD{255, 255, 255, 255}));
    GifFacts facts;
    ASSERT_TRUE(ReadGif(testsupport::ReadBytes(path), facts));
    EXPECT_EQ(facts.images, 3);
    EXPECT_TRUE(facts.globalTable);
    EXPECT_EQ(facts.localTables, 0);
    EXPECT_EQ(facts.comment, "LumivoTools");
    EXPECT_EQ(facts.loops, 2); // repeats after the first play: three plays
    // Disposal 2 restores the area to the background before each next frame.
    EXPECT_EQ(facts.disposals, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(facts.delays, (std::vector<int>{10, 25, 300}));
    // Decoded by our reader: the frames in cell order; the cells' own pictures stay 24-bit.
    CxImage decoded;
    // Without this only the first frame would be decoded, and GetFrame below would have nothing to
    // return.
    decoded.SetRetreiveAllFrames(true);
    ASSERT_TRUE(decoded.Load(path.c_str(), CXIMAGE_FORMAT_GIF));
    ASSERT_EQ(decoded.GetNumFrames(), 3);
    const int real[3] = {1, 4, 7};
    for (int f = 0; f < 3; ++f) {
        // Frame 0 is the loaded image itself; later frames come from GetFrame.
        const CxImage* frame = f == 0 ? &decoded : decoded.GetFrame(f);
        ASSERT_NE(frame, nullptr);
        const COLORREF got = ColourAt(*frame, 16, 12), want = colours[real[f]];
        // A tolerance of 8 allows for colours shifted when they are placed into the shared
        // palette.
        EXPECT_NEAR(GetRValue(got), GetRValue(want), 8) << f;
        EXPECT_NEAR(GetGValue(got), GetGValue(want), 8) << f;
        EXPECT_NEAR(GetBValue(got), GetBValue(want), 8) << f;
    }
    // The export must not convert the cells' own pictures to a palette format.
    for (const CZVImage& picture : pictures)
        EXPECT_EQ(picture.GetBpp(), 24);

    // No real cell: no file. A target that cannot be replaced keeps the older file.
    for (AnimationCell& cell : cells)
        cell.real = false;
    const std::wstring none = folder.At(L"none.gif");
    // With no real cell the export fails before creating anything, so the path has no attributes.
    EXPECT_FALSE(ExportAnimatedGif(none.c_str(), cells, RGBQUAD{0, 0, 0, 255}));
    EXPECT_EQ(GetFileAttributesW(none.c_str()), INVALID_FILE_ATTRIBUTES);
    cells[0].real = true;
    const std::vector<BYTE> before = testsupport::ReadBytes(path);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(ExportAnimatedGif(path.c_str(), cells, RGBQUAD{0, 0, 0, 255}));
    // The failed export must leave the earlier file's bytes exactly as they were.
    EXPECT_EQ(testsupport::ReadBytes(path), before);
    // The read-only flag is cleared so it does not block later removal of the folder.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace

namespace {

// Records each host call in order as a word in steps, so a whole pass can be checked with one
// string compare; the cell style is kept so the test can read back what the layout set.
class FakeCanvasHost : public CombineCanvasHost {
public:
    void StopAnimation() override { steps += "stop "; }
    void SetLayoutStarted() override { steps += "started "; }
    void SetCellStyle(const CellStyle& s) override { style = s; }
    CellStyle GetCellStyle() const override { return style; }
    void NewCanvas(long width, long height) override { steps += "new " + std::to_string(width) + "x" + std::to_string(height) + " "; }
    void ResizeCanvas(long width, long height) override { steps += "resize " + std::to_string(width) + "x" + std::to_string(height) + " "; }
    void StartResultTimer() override { steps += "timer "; }
    void RepositionCellLayers() override { steps += "move "; }
    void SetLayersOpacity(BYTE alpha) override { steps += "alpha " + std::to_string(alpha) + " "; }
    // No trailing space, so an expected string that ends with modified also proves this was the
    // last call.
    void MarkModified() override { steps += "modified"; }
    std::string steps;
    CellStyle style;
};

TEST(CombineLayoutTest, FullAndLightPasses)
{
    CPagesManage model;
    model.AddImage(Filled(64, 48, RGB(200, 0, 0)), false, L"a.png");
    model.AddImage(Filled(48, 64, RGB(0, 0, 200)), false, L"b.png");
    FakeCanvasHost host;
    CombineSettings s;
    s.rows = 2;
    s.columns = 3;
    s.cellWidth = 40;
    s.cellHeight = 30;
    s.margin = 5;
    s.thickness = 2;
    s.radius = 4;
    s.opacity = 50;
    // Canvas width is 3 × 40 + 4 × 5 = 140 and height is 2 × 30 + 3 × 5 = 75. The true flag asks
    // for the full pass that renders cells.
    ASSERT_TRUE(RunCombineLayout(s, RGB(10, 20, 30), model, host, true));
    model.StopSlotThreads();
    // The renders start (the result timer with them) before the canvas is made.
    EXPECT_EQ(host.steps, "stop started timer new 140x75 modified");
    EXPECT_EQ(host.style.thickness, 2);
    EXPECT_EQ(host.style.radius, 4);
    EXPECT_EQ(host.style.opacity, 50);
    // The red channel of the COLORREF passed to the layout becomes the outline colour.
    EXPECT_EQ(host.style.outlineColour.rgbRed, 10);
    EXPECT_EQ(s.canvasWidth, 140);
    EXPECT_TRUE(model.m_template.m_combineLayout);
    EXPECT_TRUE(model.m_template.m_move);
    // Six cells: the two pictures and four placeholders of the cells' size, all rendered.
    ASSERT_EQ(model.GetPictureCount(), 6);
    PagePicture placeholder;
    ASSERT_TRUE(model.GetPicture(5, placeholder));
    EXPECT_EQ(placeholder.image->GetWidth(), 40u);
    std::vector<RenderResult> results = model.TakeResults();
    ASSERT_EQ(results.size(), 6u);
    for (const RenderResult& r : results) {
        EXPECT_EQ(r.kind, kResultNewSlot);
        EXPECT_EQ(r.image.GetWidth(), 40u);
        EXPECT_EQ(r.image.GetHeight(), 30u);
    }
    {
        auto slots = model.m_template.Lock();
        ASSERT_EQ(slots.GetSlotCount(), 6u);
        // Slot 4 is row 1, column 1 of three columns: left = 5 + 1 × (40 + 5) = 50 and top = 5 + 1
        // × (30 + 5) = 40.
        EXPECT_EQ(slots[4].box.left, 50);
        EXPECT_EQ(slots[4].box.top, 40);
    }
    // The light pass moves the cells and renders nothing.
    host.steps.clear();
    s.margin = 0;
    // With margin 0 the canvas becomes 3 × 40 by 2 × 30 = 120 × 60, and opacity 50 becomes layer
    // alpha 127.
    ASSERT_TRUE(RunCombineLayout(s, RGB(10, 20, 30), model, host, false));
    model.StopSlotThreads();
    EXPECT_EQ(host.steps, "stop resize 120x60 move alpha 127 modified");
    EXPECT_TRUE(model.TakeResults().empty());
    // A grid past the caps does nothing.
    host.steps.clear();
    s.columns = 2000;
    // Not even the stop call is recorded, so the grid size is checked before the host is touched.
    EXPECT_FALSE(RunCombineLayout(s, RGB(0, 0, 0), model, host, true));
    EXPECT_TRUE(host.steps.empty());
}

} // namespace
