// The word-art renderers: the position and size rules, the tags on a fixed clock, rendering
// into a picture and onto a device context, and measuring.
#include <algorithm>
#include <cmath>
#include "DC.h"
#include "TextFxTestSupport.h"
#include "TextTag.h"
#include "WordArtInfo.h"
#include "ZVImage.h"
#include "Win32Owners.h"
#include "ZVUILibApp.h"

using namespace Gdiplus;

namespace {

// An empty fixture: the rendering tests take all their setup and teardown from
// textfxtest::GdiplusTest, while the layout and tag tests below need none and use plain TEST.
class WordArtRenderTest : public textfxtest::GdiplusTest {};

// Each expected offset in this table fits one rule. With the shadow off it is half of the strokes
// drawn beyond the letters: TE_OUTLINE 4 gives 2, and TE_GRAD_OUTLINE 10 and 4 gives 5 + 2 = 7.
// With the shadow on it is the larger of that and half the shadow thickness: 4 and 9 gives 4,
// while TE_GLOW 7 and 3 gives 3, from 7 / 2 against 3 / 2.
TEST(WordArtLayoutTest, TextOffsetByEffectAndShadow)
{
    // One row is the effect, both outline thicknesses, the shadow switch and its thickness,
    // followed by the offset WordArtTextOffset must return for them.
    struct Case {
        TextEffect effect;
        int t1, t2;
        bool shadow;
        int shadowThickness;
        int offset;
    } cases[] = {
        {TE_OUTLINE, 4, 4, false, 9, 2}, // the default record
        {TE_OUTLINE, 4, 4, true, 9, 4},  // a wider shadow
        {TE_GLOW, 7, 4, true, 3, 3},     // a narrower one
        {TE_DBL_OUTLINE, 3, 4, false, 4, 3},
        {TE_DBL_OUTLINE, 3, 4, true, 10, 5},
        {TE_GRAD_OUTLINE, 8, 8, true, 20, 10},
        {TE_GRAD_OUTLINE, 10, 4, false, 4, 7},
        {TE_NO_OUTLINE, 8, 8, false, 4, 0},
        {TE_ONLY_OUTLINE, 10, 4, false, 4, 5},
        {TE_DBL_GLOW, 8, 8, false, 4, 8},
        {TE_DBL_GLOW, 6, 14, true, 9, 10},
    };
    for (const Case& c : cases) {
        CWordArtInfo w;
        w.m_TextEffect = c.effect;
        w.m_nOutlineThickness1 = c.t1;
        w.m_nOutlineThickness2 = c.t2;
        w.m_bEnableShadow = c.shadow;
        w.m_nShadowThickness = c.shadowThickness;
        // Streaming the effect and the first thickness names the failing row, because several rows
        // share an effect.
        EXPECT_EQ(WordArtTextOffset(w), c.offset) << c.effect << " " << c.t1;
    }
}

TEST(WordArtLayoutTest, PictureSizeAndFontSize)
{
    // Every expected width is a multiple of 4 and lies 4 to 8 pixels past the text: 37.2 gives 44
    // and 40 gives 48. Even an empty text gets 8.
    EXPECT_EQ(WordArtPictureSize(37.2f, 10.5f).cx, 44);
    EXPECT_EQ(WordArtPictureSize(40.0f, 10.5f).cx, 48);
    EXPECT_EQ(WordArtPictureSize(0.0f, 0.0f).cx, 8);
    EXPECT_EQ(WordArtPictureSize(37.2f, 10.5f).cy, 14);

    // The height is in pixels, converted to points at the given dpi and then rounded by adding 0.5
    // before truncating. For example, 24 pixels at 96 dpi are 18 points.
    EXPECT_EQ(WordArtFontSize(-24, 96), 17); // -18 + 0.5 truncates to -17
    // 32 pixels at 96 dpi are 24 points, so -24 + 0.5 truncates to -23, and the size is 23.
    EXPECT_EQ(WordArtFontSize(-32, 96), 23);
    // At 120 dpi, 24 pixels are 14.4 points, so -14.4 + 0.5 = -13.9 truncates to 13.
    EXPECT_EQ(WordArtFontSize(-24, 120), 13);
    EXPECT_EQ(WordArtFontSize(24, 96), 17) << "a positive height counts by its magnitude";
    EXPECT_EQ(WordArtFontSize(64, 96), WordArtFontSize(-64, 96));
    // A resolution of 0 is not divided by: the result equals the 96 dpi case on the first line.
    EXPECT_EQ(WordArtFontSize(-24, 0), 17) << "no resolution counts as 96 dpi";
}

// A fixed SYSTEMTIME makes the date text predictable; only the last block reads the real clock.
TEST(TextTagTest, DateAndMonthOnAFixedDay)
{
    SYSTEMTIME day = {};
    day.wYear = 2026;
    day.wMonth = 12;
    day.wDay = 9;
    // Month and day are zero-padded to two digits, so the date is always 10 characters for a
    // four-digit year.
    EXPECT_EQ(FormatDateTag(day), L"2026-12-09");
    EXPECT_EQ(MonthTag(12), L"Dec.");
    EXPECT_EQ(MonthTag(1), L"Jan.");
    // The abbreviations are not all three letters: June and Sept. are kept as written.
    EXPECT_EQ(MonthTag(6), L"June.");
    EXPECT_EQ(MonthTag(9), L"Sept.");
    // Months outside 1 to 12 give an empty string rather than failing.
    EXPECT_TRUE(MonthTag(0).IsEmpty());
    EXPECT_TRUE(MonthTag(13).IsEmpty());
    // The month goes into the picture in the user's language.
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    EXPECT_EQ(MonthTag(12), L"\u5341\u4e8c\u6708");
    EXPECT_EQ(MonthTag(5), L"\u4e94\u6708");
    // Reloading the current language puts the English month back, both for the next check and for
    // the tests that run after this one.
    LoadCurrentLanguage();
    EXPECT_EQ(MonthTag(12), L"Dec.");

    // Tags are matched exactly: "[Date]" with a capital stays as typed. Each occurrence of a tag
    // is replaced, and so are tags next to other text.
    struct Case {
        const wchar_t* text;
        const wchar_t* expanded;
    } cases[] = {
        {L"Today [date]", L"Today 2026-12-09"},
        {L"Today [Date]", L"Today [Date]"},
        {L"[month] [month]", L"Dec. Dec."},
        {L"[date]/[month]", L"2026-12-09/Dec."},
        {L"no tags", L"no tags"},
    };
    // ExpandTextTags takes the date and month strings already built, so the fixed day above
    // decides every result.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTextTags(c.text, FormatDateTag(day), MonthTag(12)), c.expanded);

    // GetDate uses the real clock, so only its form is checked: 10 characters with '-' at index 4,
    // as in the fixed format.
    CString today = CTextTag::GetDate();
    EXPECT_EQ(today.GetLength(), 10);
    EXPECT_EQ(today[4], L'-');
    EXPECT_FALSE(CTextTag::GetMonth().IsEmpty());
}

// Each render test starts from this record: Arial at lfHeight -64 (a negative LOGFONT height is a
// character height), the given weight and text, and TE_NO_OUTLINE. Only what a test sets
// afterwards changes the picture.
CWordArtInfo PlainWhite(const wchar_t* text, LONG weight = FW_BOLD)
{
    CWordArtInfo w;
    LOGFONTW font = {};
    font.lfHeight = -64;
    font.lfWeight = weight;
    wcscpy(font.lfFaceName, L"Arial");
    w.SetLogFont(&font);
    w.SetText(text);
    w.SetTextEffect(TE_NO_OUTLINE);
    return w;
}

// The alpha of a picture pixel, x from the left and y from the top.
int AlphaAt(const CZVImage& picture, int x, int y)
{
    // Picture rows are stored from the bottom, so y from the top is flipped: in a 60-row picture,
    // y = 0 reads row 59.
    return picture.AlphaGet(x, static_cast<long>(picture.GetHeight()) - 1 - y);
}

TEST_F(WordArtRenderTest, PictureHoldsThePremultipliedTextAndItsAlpha)
{
    // A white outline at alpha 128 around white letters.
    CWordArtInfo w = PlainWhite(L"O");
    w.SetTextEffect(TE_OUTLINE);
    w.SetOutlineColor1(Color(0xFFFFFFFF));
    w.SetOutlineAlpha1(128);
    CZVImage picture;
    w.DrawEffectText(&picture);
    ASSERT_TRUE(picture.IsValid());
    ASSERT_TRUE(picture.AlphaIsValid());
    // The colour is kept in 24 bits; the alpha lives in its own channel, checked valid just above.
    EXPECT_EQ(picture.GetBpp(), 24);
    EXPECT_EQ(w.GetFontSize(), 47); // -64 at 96 dpi: -48 + 0.5 truncated
    // TE_OUTLINE starts at thickness 4, so the text sits at 4 / 2 = 2, as in the first row of the
    // offset table.
    EXPECT_EQ(w.GetTextPosX(), 2) << "half the outline";
    int width = static_cast<int>(picture.GetWidth()), height = static_cast<int>(picture.GetHeight());
    // A multiple of 4, as the size rule above gives.
    EXPECT_EQ(width % 4, 0);

    // Alpha covers the letter and its outline, and nothing beyond them.
    int inked = 0, half = 0, opaque = 0;
    // The bounds start past the picture on purpose, so the first inked pixel sets them.
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int a = AlphaAt(picture, x, y);
            // The colour is read from the same flipped row as the alpha, so both describe one
            // pixel.
            RGBQUAD c = picture.GetPixelColor(x, static_cast<long>(height) - 1 - y, false);
            // White text premultiplied: every channel equals the alpha.
            EXPECT_LE(std::abs(c.rgbRed - a), 2) << x << "," << y;
            EXPECT_LE(std::abs(c.rgbBlue - a), 2) << x << "," << y;
            // Transparent pixels have already been checked to carry no colour; only inked ones
            // count for the bounds.
            if (a == 0)
                continue;
            ++inked;
            // Pixels within 2 of 128 belong to the outline drawn at alpha 128; the letter itself
            // is 255.
            half += std::abs(a - 128) <= 2;
            opaque += a == 255;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    EXPECT_GT(opaque, 200);
    EXPECT_GT(half, 100) << "the outline's outer half";
    EXPECT_GE(minX, 0);
    // The right margin must be at least 4, the low end of the 4 to 8 pixel padding.
    EXPECT_LE(maxX, width - 4) << "the picture is 4 to 8 pixels wider than the text";
    EXPECT_NEAR(maxX - minX, 34, 6) << "a 47-pixel O with 2 pixels of outline each side";
    EXPECT_NEAR(maxY - minY, 37, 6);
    // The centre of the inked box falls in the O's counter, which neither the letter nor its
    // outline may fill.
    EXPECT_EQ(AlphaAt(picture, (minX + maxX) / 2, (minY + maxY) / 2), 0) << "the O's hole";
}

TEST_F(WordArtRenderTest, OutlineAndShadowStayInsideThePicture)
{
    // Every kind with strokes beyond the letters, at its presets' thicknesses, with shadows
    // thrown every way: the text, its strokes and its shadow are never cut at any edge, also
    // where the strokes are wider than the shadow's outline and the letters stand in by them.
    const struct {
        TextEffect effect;
        int t1, t2;
    } kinds[] = {{TE_OUTLINE, 4, 4}, {TE_GRAD_OUTLINE, 10, 4}, {TE_ONLY_OUTLINE, 10, 4}, {TE_DBL_GLOW, 6, 14}};
    // Offset 0, 0 turns the shadow off. The others throw it to each diagonal, along one axis, and
    // further than any stroke, so the shadow is the widest part.
    const POINT offsets[] = {{0, 0}, {6, 6}, {-6, 6}, {6, -6}, {-6, -6}, {12, 0}, {16, 16}};   // 0, 0: no shadow
    for (const auto& kind : kinds)
        for (POINT offset : offsets) {
            SCOPED_TRACE(testing::Message() << "kind " << kind.effect << " shadow " << offset.x << "," << offset.y);
            const bool shadow = offset.x != 0 || offset.y != 0;
            CWordArtInfo w = PlainWhite(L"H");
            w.SetTextEffect(kind.effect);
            w.m_nOutlineThickness1 = kind.t1;
            w.m_nOutlineThickness2 = kind.t2;
            w.SetEnableShadow(shadow);
            // A fully opaque shadow leaves no faint pixel at an edge that would pass only because
            // its alpha rounds to 0.
            w.SetShadowAlpha(255);
            w.SetShadowOffsetX(offset.x);
            w.SetShadowOffsetY(offset.y);
            CZVImage picture;
            w.DrawEffectText(&picture);
            ASSERT_TRUE(picture.AlphaIsValid());
            int width = static_cast<int>(picture.GetWidth()), height = static_cast<int>(picture.GetHeight());
            int top = 0, bottom = 0, left = 0, right = 0;   // inked pixels on each edge
            for (int x = 0; x < width; ++x) {
                top += AlphaAt(picture, x, 0) != 0;
                bottom += AlphaAt(picture, x, height - 1) != 0;
            }
            for (int y = 0; y < height; ++y) {
                left += AlphaAt(picture, 0, y) != 0;
                right += AlphaAt(picture, width - 1, y) != 0;
            }
            // Any inked pixel on an edge row or column means something was cut, so the sum of all
            // four must be 0.
            EXPECT_EQ(top + bottom + left + right, 0)
                << width << "x" << height << ": top " << top << " bottom " << bottom << " left " << left << " right " << right;
        }
}

TEST_F(WordArtRenderTest, RenderFlagOffLeavesThePicture)
{
    CWordArtInfo w = PlainWhite(L"Hi");
    // The render flag is turned off before drawing, and the picture is made beforehand so that any
    // change to it would show.
    w.Render(false);
    CZVImage picture;
    // A 5 x 5 picture with no alpha channel; if drawing replaced it, both its width and its alpha
    // state would change.
    ASSERT_TRUE(picture.Create(5, 5, 24));
    w.DrawEffectText(&picture);
    EXPECT_EQ(picture.GetWidth(), 5u);
    EXPECT_FALSE(picture.AlphaIsValid());
    // The font size is still worked out with rendering off: -64 at 96 dpi is 47, as in the first
    // render test.
    EXPECT_EQ(w.GetFontSize(), 47) << "the size is still worked out";
}

TEST_F(WordArtRenderTest, OnlyWeight700IsBold)
{
    int widths[3] = {};
    const LONG weights[3] = {FW_NORMAL, FW_BOLD, FW_EXTRABOLD};
    for (int i = 0; i < 3; ++i) {
        // A run of r's multiplies the small difference in width that bold makes for each letter.
        CWordArtInfo w = PlainWhite(L"rrrrrrrr", weights[i]);
        CZVImage picture;
        w.DrawEffectText(&picture);
        widths[i] = static_cast<int>(picture.GetWidth());
    }
    EXPECT_GT(widths[1], widths[0]);
    // FW_EXTRABOLD (800) comes out as wide as FW_NORMAL, so bold depends on the weight being
    // exactly FW_BOLD.
    EXPECT_EQ(widths[2], widths[0]);
}

TEST_F(WordArtRenderTest, TurnedGdiTextAndReflection)
{
    CWordArtInfo upright = PlainWhite(L"Word");
    upright.SetTextPath(TP_GDI);
    upright.SetTextEffect(TE_OUTLINE);
    // An outline of 8 reaches 4 pixels to the left of the W's cell; the column check below shows
    // the picture makes room for it.
    upright.SetOutlineThickness1(8);
    CZVImage flat;
    upright.DrawEffectText(&flat);
    ASSERT_TRUE(flat.IsValid());
    // The W starts at its cell's edge; its outline still fits.
    for (int y = 0; y < static_cast<int>(flat.GetHeight()); ++y)
        EXPECT_EQ(AlphaAt(flat, 0, y), 0) << "left " << y;

    for (int degrees : {30, -30}) {
        CWordArtInfo turned = PlainWhite(L"Word");
        turned.SetTextPath(TP_GDI);
        turned.SetTextEffect(TE_OUTLINE);
        turned.SetTextAngle(degrees);
        CZVImage picture;
        turned.DrawEffectText(&picture);
        ASSERT_TRUE(picture.IsValid());
        // Turning the text in either direction makes its bounding box more than 20 pixels taller
        // than the upright picture.
        EXPECT_GT(picture.GetHeight(), flat.GetHeight() + 20) << degrees;
        // The escapement is in tenths of a degree: 30 degrees gives 300.
        EXPECT_EQ(turned.GetLogFont()->lfEscapement, degrees * 10);
        int width = static_cast<int>(picture.GetWidth()), height = static_cast<int>(picture.GetHeight());
        int inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                inked += AlphaAt(picture, x, y) != 0;
        // The edge checks below mean something only if the turned text was actually drawn.
        EXPECT_GT(inked, 500) << degrees;
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(AlphaAt(picture, x, 0), 0) << degrees << " top " << x;
            EXPECT_EQ(AlphaAt(picture, x, height - 1), 0) << degrees << " bottom " << x;
        }
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(AlphaAt(picture, 0, y), 0) << degrees << " left " << y;
            EXPECT_EQ(AlphaAt(picture, width - 1, y), 0) << degrees << " right " << y;
        }
    }

    CWordArtInfo reflected = PlainWhite(L"Word");
    reflected.EnableReflection(true);
    reflected.SetGap(2);
    CZVImage plain, withReflection;
    // A copy of an unchanged record draws the plain picture that the reflection is compared with.
    CWordArtInfo(PlainWhite(L"Word")).DrawEffectText(&plain);
    reflected.DrawEffectText(&withReflection);
    ASSERT_TRUE(withReflection.IsValid());
    int h = static_cast<int>(plain.GetHeight());
    // Height = text height + gap + 0.7 of the text height, truncated. For a text height of 80 that
    // is 80 + 2 + 56 = 138.
    EXPECT_EQ(withReflection.GetHeight(), static_cast<DWORD>(h + 2 + static_cast<int>(h * 0.7f)));
    // Below the text, the mirrored letters, fainter than the text itself.
    int strongest = 0;
    // The scan starts below the gap, so only the mirrored rows are measured.
    for (int y = h + 2; y < static_cast<int>(withReflection.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(withReflection.GetWidth()); ++x)
            strongest = std::max(strongest, AlphaAt(withReflection, x, y));
    EXPECT_GT(strongest, 20);
    EXPECT_LE(strongest, 103); // 0.4 of 255
}

TEST_F(WordArtRenderTest, DeviceContextFormDrawsAtThePositionAndMeasures)
{
    // A top-down DIB, so row y starts at bits[y * 300] with no flipping.
    BITMAPINFO info = win32::TopDownBitmapInfo(300, 120);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.m_hDC, dib);
    // White with a zero top byte. The red checks below mask that byte off, so they compare only
    // the colour.
    std::fill_n(static_cast<uint32_t*>(bits), 300 * 120, 0x00FFFFFFu);

    CWordArtInfo w = PlainWhite(L"I");
    // ARGB red is stored in the DIB as 0x00FF0000 per pixel, the value counted below.
    w.SetTextColor1(Color(0xFFFF0000));
    w.SetTextPosX(100);
    w.SetTextPosY(10);
    // With rendering off, drawing onto a device context must also leave the bitmap alone, not only
    // a picture.
    w.Render(false);
    w.DrawEffectText(&dc);
    // GdiFlush makes sure any batched GDI drawing has reached the bits before the memory is read
    // directly.
    GdiFlush();
    auto pixel = [&](int x, int y) { return static_cast<uint32_t*>(bits)[y * 300 + x] & 0xFFFFFF; };
    int red = 0;
    for (int i = 0; i < 300 * 120; ++i)
        red += (static_cast<uint32_t*>(bits)[i] & 0xFFFFFF) == 0xFF0000;
    EXPECT_EQ(red, 0) << "nothing drawn with the render flag off";

    w.Render(true);
    w.DrawEffectText(&dc);
    GdiFlush();
    // Drawing onto the context stores the text's measured width and height in the record; the
    // bounds check below relies on them.
    EXPECT_GT(w.m_fWidth, 0);
    EXPECT_GT(w.m_fHeight, 0);
    int minX = 300, maxX = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            if (pixel(x, y) == 0xFF0000) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // The letter lands right of the x position set above and within the measured width.
    EXPECT_GT(minX, 100);
    EXPECT_LE(maxX, 100 + static_cast<int>(w.m_fWidth));

    // Measuring: the record's stored size and position, the text as given.
    CSize size = w.GetTextSize(&dc, L"Hi");
    EXPECT_GT(size.cx, 20);
    EXPECT_GT(size.cy, 20);
    CSize spaced = w.GetTextSize(&dc, L"Hi   ");
    EXPECT_EQ(spaced.cx, size.cx) << "trailing blanks do not count";
    // An empty text measures 0 wide, not the width of some fallback character.
    EXPECT_EQ(w.GetTextSize(&dc, L"").cx, 0);

    // The original bitmap is selected back first, because GDI does not delete a bitmap that is
    // still selected into a DC.
    SelectObject(dc.m_hDC, old);
    DeleteObject(dib);
}

} // namespace
