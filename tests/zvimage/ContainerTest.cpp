// The container: life, the bottom-up layout, bit depths, the dump and DIB handles.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include "ZVImageTestSupport.h"

using namespace zvtest;

TEST(Container, EmptyAndCreated)
{
    CZVImage image;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetBits(0), nullptr);
    // Create records the format passed to it as the picture type, which GetType reads back below;
    // a fresh picture has no alpha plane and a transparent index of -1, meaning none.
    ASSERT_TRUE(image.Create(5, 3, 24, CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(image.GetWidth(), 5u);
    EXPECT_EQ(image.GetHeight(), 3u);
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(image.GetEffWidth(), 16u);   // 15 bytes padded to 4
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(image.AlphaIsValid());
    EXPECT_EQ(image.GetTransIndex(), -1);
    // Sizes beyond the documented cap are refused, not allocated.
    EXPECT_FALSE(image.Create(40000, 10, 24));
    EXPECT_FALSE(image.Create(20000, 20000, 24));
    // A zero side is refused as well.
    EXPECT_FALSE(image.Create(0, 10, 24));
    // The refused Create calls also dropped the 5 by 3 picture made earlier, so a failed Create
    // leaves the object empty rather than holding its old content.
    EXPECT_FALSE(image.IsValid());
}

TEST(Container, RowsAreStoredBottomUpBlueGreenRed)
{
    CZVImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    image.Clear(0);
    // The top row, seen from above, is the last stored row.
    image.SetRectColor(RECT{0, 0, 2, 1}, RGBQUAD{10, 20, 30, 0});
    // GetBits takes a stored row number, counted from the bottom, so row 0 is the lower row on
    // screen.
    const BYTE* bottom = image.GetBits(0);
    const BYTE* top = image.GetBits(1);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(top[0], 10);   // blue first
    EXPECT_EQ(top[1], 20);
    EXPECT_EQ(top[2], 30);
    // GetPixelColor counts y from the bottom like GetBits, so y 1 is the painted upper row and y 0
    // the cleared lower one.
    EXPECT_EQ(image.GetPixelColor(1, 1).rgbRed, 30);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbRed, 0);
    // The alpha plane runs row after row without gaps, bottom row first.
    ASSERT_TRUE(image.AlphaCreate());
    // The plane index is y times width plus x, here 1 * 2 + 1 = 3, with y counted from the bottom.
    image.AlphaSet(1, 1, 7);
    EXPECT_EQ(image.AlphaGetPointer(0, 0)[3], 7);
}

TEST(Container, CopyAssignTransfer)
{
    // Pattern with true gives the source an alpha plane, so the copy constructor is checked to
    // carry the alpha plane, the selection and the JPEG quality setting.
    CZVImage source = Pattern(6, 4, true);
    source.SelectionAddRect(RECT{1, 1, 3, 3});
    source.SetJpegQuality(71);
    CZVImage copy(source);
    EXPECT_TRUE(SamePixels(copy, source, 0, true));
    EXPECT_TRUE(copy.SelectionIsValid());
    EXPECT_EQ(copy.GetJpegQuality(), 71);

    CZVImage partial;
    // With the last two flags false the copy takes the pixels but, as the checks show, neither the
    // alpha plane nor the selection.
    ASSERT_TRUE(partial.Copy(source, true, false, false));
    EXPECT_FALSE(partial.AlphaIsValid());
    EXPECT_FALSE(partial.SelectionIsValid());

    // Assigning an empty picture empties the target.
    CZVImage empty;
    copy = empty;
    EXPECT_FALSE(copy.IsValid());

    CZVImage moved;
    // Transfer takes the source's content and leaves it empty; the result must still match a
    // freshly made pattern pixel for pixel.
    ASSERT_TRUE(moved.Transfer(source));
    EXPECT_FALSE(source.IsValid());
    EXPECT_TRUE(SamePixels(moved, Pattern(6, 4, true), 0, true));
}

// A copy over a picture of the same size and depth writes into the buffers it has (its alpha and
// selection planes too, where the source has them); whatever the target held before (alpha,
// selection, palette, settings) is gone as after a fresh copy.
TEST(Container, CopyOverAPictureEndsAsAFreshCopy)
{
    struct Case {
        const char* name;
        long width, height;
        WORD bpp;
        bool alpha, selection;
        bool keepsBuffer;
    };
    // keepsBuffer marks the targets whose size and depth match the 6 by 4, 24-bit source; the
    // 8-bit case has the right size but the wrong depth, so its buffer may be replaced.
    const Case cases[] = {
        {"same size with alpha and selection", 6, 4, 24, true, true, true},
        {"same size bare", 6, 4, 24, false, false, true},
        {"same size, 8 bits", 6, 4, 8, false, true, false},
        {"other size", 7, 4, 24, true, false, false},
    };
    // Each of the four combinations of source alpha and source selection is copied over each
    // target case.
    for (const auto& [sourceAlpha, sourceSelection] : {std::pair<bool, bool>{false, false}, {true, false}, {true, true}, {false, true}}) {
        CZVImage source = Pattern(6, 4, sourceAlpha);
        source.SetJpegQuality(55);
        if (sourceSelection)
            source.SelectionAddRect(RECT{1, 3, 4, 1}, 170);
        CZVImage fresh;
        // fresh is the reference: a copy into an empty object, against which every overwritten
        // target is compared.
        ASSERT_TRUE(fresh.Copy(source));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sourceAlpha ? ", source with alpha" : "") +
                         (sourceSelection ? ", source with a selection" : ""));
            CZVImage target;
            ASSERT_TRUE(target.Create(c.width, c.height, c.bpp));
            // Filling with 0x5A puts bytes in the target that the source does not hold, so stale
            // pixels would show in the compares below.
            target.Clear(0x5A);
            if (c.alpha) {
                ASSERT_TRUE(target.AlphaCreate());
            }
            if (c.selection)
                target.SelectionAddRect(RECT{0, 0, 2, 2});
            // 90 differs from the source's 55, so a setting kept from the target would fail the
            // quality check.
            target.SetJpegQuality(90);
            // The addresses are taken before the copy to tell a reused buffer from a new one.
            const void* buffer = target.GetDIB();
            const BYTE* alphaBuffer = target.AlphaGetPointer();
            const BYTE* selectionBuffer = target.SelectionGetPointer();
            ASSERT_TRUE(target.Copy(source));
            // (A new buffer may well land where the freed one was: only the kept one is checked.)
            if (c.keepsBuffer) {
                EXPECT_EQ(target.GetDIB(), buffer);
                if (c.alpha && sourceAlpha)
                    EXPECT_EQ(target.AlphaGetPointer(), alphaBuffer);
                if (c.selection && sourceSelection)
                    EXPECT_EQ(target.SelectionGetPointer(), selectionBuffer);
            }
            EXPECT_TRUE(SamePixels(target, fresh, 0, sourceAlpha));
            // The target's own alpha plane must disappear when the source has none, and one must
            // appear when the source has one.
            EXPECT_EQ(target.AlphaIsValid(), sourceAlpha);
            ASSERT_EQ(target.SelectionIsValid(), sourceSelection);
            if (sourceSelection) {
                // The selection plane holds one byte per pixel, so 6 * 4 bytes cover it whole.
                EXPECT_EQ(std::memcmp(target.SelectionGetPointer(), fresh.SelectionGetPointer(), 6 * 4), 0);
                RECT box, freshBox;
                target.SelectionGetBox(box);
                fresh.SelectionGetBox(freshBox);
                EXPECT_TRUE(EqualRect(&box, &freshBox));
            }
            EXPECT_EQ(target.GetJpegQuality(), 55);
            ASSERT_EQ(target.GetDIBSize(), fresh.GetDIBSize());
            // The whole block returned by GetDIB, header and pixels alike, must match the fresh
            // copy's byte for byte.
            EXPECT_EQ(std::memcmp(target.GetDIB(), fresh.GetDIB(), fresh.GetDIBSize()), 0);
        }
    }
}

// A move hands the planes over: the target owns the very buffers the source had, the source
// owns none of them and is as new, so that neither frees pixels the other still shows.
TEST(Container, MoveHandsOverEveryPlaneAndLeavesTheSourceEmpty)
{
    // Without a noexcept move, a growing std::vector copies its elements instead of moving them.
    static_assert(std::is_nothrow_move_constructible<CZVImage>::value, "vectors of pictures must grow by moves");
    static_assert(std::is_nothrow_move_assignable<CZVImage>::value, "");
    struct Case {
        const char* name;
        bool assign;
    };
    const Case cases[] = {{"construct", false}, {"assign over a picture", true}};
    for (const Case& c : cases) {
        CZVImage source = Pattern(6, 4, true);
        source.SelectionAddRect(RECT{1, 1, 3, 3});
        source.SetJpegQuality(71);
        source.SetFrameDelay(40);
        const void* dib = source.GetDIB();
        const BYTE* alpha = source.AlphaGetPointer();
        const BYTE* selection = source.SelectionGetPointer();

        std::unique_ptr<CZVImage> made;
        if (c.assign) {
            // The target already holds a 3 by 3 picture, so the assignment must free that one and
            // take over the source's planes.
            made = std::make_unique<CZVImage>(Pattern(3, 3));
            *made = std::move(source);
        } else {
            made = std::make_unique<CZVImage>(std::move(source));
        }
        const CZVImage& target = *made;
        // Equal addresses show the buffers were handed over, not copied.
        EXPECT_EQ(target.GetDIB(), dib) << c.name;
        EXPECT_EQ(target.AlphaGetPointer(), alpha) << c.name;
        EXPECT_EQ(target.SelectionGetPointer(), selection) << c.name;
        EXPECT_TRUE(SamePixels(target, Pattern(6, 4, true), 0, true)) << c.name;
        EXPECT_TRUE(target.SelectionIsValid()) << c.name;
        EXPECT_EQ(target.GetJpegQuality(), 71) << c.name;
        EXPECT_EQ(target.GetFrameDelay(), 40u) << c.name;

        EXPECT_FALSE(source.IsValid()) << c.name;
        EXPECT_EQ(source.GetDIB(), nullptr) << c.name;
        EXPECT_EQ(source.GetBits(0), nullptr) << c.name;
        EXPECT_FALSE(source.AlphaIsValid()) << c.name;
        EXPECT_EQ(source.SelectionGetPointer(), nullptr) << c.name;
        EXPECT_EQ(source.GetWidth(), 0u) << c.name;
        // The source's settings return to those of a default-constructed object, not only its
        // pixels.
        EXPECT_EQ(source.GetJpegQuality(), CZVImage().GetJpegQuality()) << c.name;
        // The emptied source is usable, and what it draws next is its own.
        ASSERT_TRUE(source.Create(6, 4, 24)) << c.name;
        source.Clear(0);
        source.Destroy();
        EXPECT_TRUE(SamePixels(target, Pattern(6, 4, true), 0, true)) << c.name;
    }
}

TEST(Container, MoveTakesTheFramesAndSurvivesMovingIntoItself)
{
    CZVImage all;
    // The flag is set before loading so that every frame of the GIF is kept, not only the first.
    all.SetRetreiveAllFrames(true);
    ASSERT_TRUE(all.LoadFile(Fixture(L"anim.gif").c_str()));
    ASSERT_NE(all.GetFrame(2), nullptr);
    // The address of the third frame is kept to check that the move hands over that same frame
    // object.
    const CxImage* third = all.GetFrame(2);
    CZVImage moved(std::move(all));
    EXPECT_EQ(moved.GetNumFrames(), 3);
    EXPECT_EQ(moved.GetFrame(2), third);
    EXPECT_EQ(all.GetNumFrames(), 0);
    EXPECT_EQ(all.GetFrame(2), nullptr);
    // The file name moves with the picture, and the source's name becomes empty.
    EXPECT_NE(std::wstring(moved.GetFullFileName()).find(L"anim.gif"), std::wstring::npos);
    EXPECT_STREQ(all.GetFullFileName(), L"");

    CZVImage& same = moved;
    // The self-move goes through a reference; the object must keep its frames and stay valid.
    moved = std::move(same);
    EXPECT_TRUE(moved.IsValid());
    EXPECT_EQ(moved.GetFrame(2), third);
}

TEST(Container, BitDepths)
{
    CZVImage image = Pattern(9, 7);
    CZVImage original(image);
    ASSERT_TRUE(image.DecreaseBpp(8, false));
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_TRUE(SamePixels(image, original, 40));   // nearest of a 6 x 7 x 6 cube
    ASSERT_TRUE(image.IncreaseBpp(24));
    EXPECT_EQ(image.GetBpp(), 24);
    // With a table of its own: every pixel takes the nearest entry.
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    CZVImage two;
    ASSERT_TRUE(two.Create(2, 1, 24));
    two.SetPixelColor(0, 0, RGBQUAD{40, 30, 20, 0});
    two.SetPixelColor(1, 0, RGBQUAD{200, 220, 240, 0});
    // The pixel {40, 30, 20} lies nearer black than white and {200, 220, 240} nearer white, so
    // they take indexes 0 and 1.
    ASSERT_TRUE(two.DecreaseBpp(8, false, table, 2));
    EXPECT_EQ(two.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(two.GetPixelIndex(1, 0), 1);
    // The same table again, then the table turned round and one entry more: each reduction
    // answers with the table it is given.
    const RGBQUAD turned[3] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {20, 30, 40, 0}};
    // With the turned table cut to 2 entries, white is index 0 and black 1, so the answers swap;
    // with all 3, the pixel {40, 30, 20} differs from the extra entry {20, 30, 40} by at most 20
    // in each channel against up to 40 from black, so it takes index 2, while the light pixel
    // stays with white at 0.
    for (const auto& [entries, count, first, second] :
         {std::tuple{table, 2u, 0, 1}, std::tuple{turned, 2u, 1, 0}, std::tuple{turned, 3u, 2, 0}}) {
        CZVImage again;
        ASSERT_TRUE(again.Create(2, 1, 24));
        again.SetPixelColor(0, 0, RGBQUAD{40, 30, 20, 0});
        again.SetPixelColor(1, 0, RGBQUAD{200, 220, 240, 0});
        ASSERT_TRUE(again.DecreaseBpp(8, false, entries, count));
        EXPECT_EQ(again.GetPixelIndex(0, 0), first) << count;
        EXPECT_EQ(again.GetPixelIndex(1, 0), second) << count;
    }

    // A palette picture's transparent index becomes the 24-bit transparent colour.
    CZVImage indexed;
    ASSERT_TRUE(indexed.Create(2, 1, 8));
    // The arguments are red, green and blue: the transparent colour's red reads back as 1 and the
    // pixel's blue as 3.
    indexed.SetPaletteColor(3, 1, 2, 3);
    indexed.SetPixelIndex(0, 0, 3);
    indexed.SetTransIndex(3);
    // Raising the depth turns the transparent index into a transparent colour, the colour of
    // palette entry 3.
    ASSERT_TRUE(indexed.IncreaseBpp(24));
    EXPECT_TRUE(indexed.IsTransparent());
    EXPECT_EQ(indexed.GetTransColor().rgbRed, 1);
    EXPECT_EQ(indexed.GetPixelColor(0, 0).rgbBlue, 3);
}

TEST(Container, HistogramCountsEveryChannel)
{
    CZVImage image;
    ASSERT_TRUE(image.Create(4, 2, 24));
    // RGBQUAD lists blue, green, red, so {0, 0, 255} fills all 8 pixels with pure red before one
    // pixel is turned white.
    image.SetRectColor(RECT{0, 0, 4, 2}, RGBQUAD{0, 0, 255, 0});
    image.SetRectColor(RECT{0, 0, 1, 1}, RGBQUAD{255, 255, 255, 0});
    long r[256], g[256], b[256], k[256];
    EXPECT_EQ(image.Histogram(r, g, b, k), 8);   // the red channel is 255 everywhere
    EXPECT_EQ(r[255], 8);
    // Green is 0 in the 7 red pixels and 255 only in the white one; blue has the same single count
    // at 255.
    EXPECT_EQ(g[0], 7);
    EXPECT_EQ(b[255], 1);
    // Only the white pixel reaches full luminance.
    EXPECT_EQ(k[255], 1);
    EXPECT_EQ(k[76], 7);   // pure red's luminance
}

TEST(Dump, GivesBackExactlyThePicture)
{
    CZVImage image = Pattern(7, 5, true);
    // The rectangle is selected at level 200, which is read back inside it at (3, 2) below.
    image.SelectionAddRect(RECT{2, 1, 5, 4}, 200);
    image.SetTransColor(RGBQUAD{1, 2, 3, 0});
    // SetTransIndex(0) marks the picture transparent; the colour set on the line before is what
    // must come back.
    image.SetTransIndex(0);
    image.SetXDPI(300);
    // DumpSize gives the block length needed, and Dump returns the number of bytes it wrote, which
    // must equal it.
    const DWORD size = image.DumpSize();
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_EQ(image.Dump(block.data()), size);

    CxImage back;
    // UnDump is called on the base class and returns the bytes it consumed, here the whole block.
    ASSERT_EQ(back.UnDump(block.data(), size), size);
    EXPECT_TRUE(SamePixels(back, image, 0, true));
    EXPECT_TRUE(back.SelectionIsValid());
    EXPECT_EQ(back.SelectionGet(3, 2), 200);
    EXPECT_EQ(back.SelectionGet(0, 0), 0);
    EXPECT_TRUE(back.IsTransparent());
    // RGBQUAD{1, 2, 3, 0} holds red in its third member, so the red read back is 3.
    EXPECT_EQ(back.GetTransColor().rgbRed, 3);
    EXPECT_EQ(back.GetXDPI(), 300);
}

TEST(Dump, RefusesForeignShortOrInconsistentBlocks)
{
    CZVImage image = Pattern(4, 3, true);
    std::vector<BYTE> block(image.DumpSize());
    image.Dump(block.data());
    // The target holds a 2 by 2 picture so that the final check can show that refused blocks
    // changed nothing.
    CxImage target = Pattern(2, 2);

    // Every shortened block.
    for (DWORD n = 0; n < block.size(); ++n)
        EXPECT_EQ(target.UnDump(block.data(), n), 0u) << n;
    // Another program's data, a changed size field, a later version.
    std::vector<BYTE> foreign(block.size(), 0x41);
    EXPECT_EQ(target.UnDump(foreign.data(), static_cast<DWORD>(foreign.size())), 0u);
    for (size_t field : {16u, 20u, 24u}) {   // width, height, depth
        std::vector<BYTE> bad = block;
        // XOR with 0x40 changes the field without zeroing it, so the block keeps its length but no
        // longer agrees with itself.
        bad[field] ^= 0x40;
        EXPECT_EQ(target.UnDump(bad.data(), static_cast<DWORD>(bad.size())), 0u) << field;
    }
    std::vector<BYTE> later = block;
    later[8] = 2;
    EXPECT_EQ(target.UnDump(later.data(), static_cast<DWORD>(later.size())), 0u);
    EXPECT_EQ(target.UnDump(nullptr, 100), 0u);
    // A refused block leaves the target as it was.
    EXPECT_TRUE(SamePixels(target, Pattern(2, 2)));
}

TEST(Clipboard, DibHandleRoundTrip)
{
    for (WORD bpp : {WORD(8), WORD(24)}) {
        CZVImage image = Pattern(5, 3);
        // DecreaseBpp makes the 8-bit case a palette picture, so the handle must carry the colour
        // table too.
        if (bpp == 8)
            image.DecreaseBpp(8, false);
        // The caller owns the returned global memory and frees it once it has been read back.
        HANDLE handle = image.CopyToHandle();
        ASSERT_NE(handle, nullptr);
        CxImage back;
        EXPECT_TRUE(back.CreateFromHANDLE(handle));
        EXPECT_EQ(back.GetBpp(), bpp);
        // SamePixels is called without a tolerance, so the round trip must be exact at both
        // depths.
        EXPECT_TRUE(SamePixels(back, image));
        GlobalFree(handle);
    }
}

TEST(Clipboard, ShortOrForeignDibIsRefused)
{
    CZVImage image = Pattern(16, 16);
    HANDLE full = image.CopyToHandle();
    const SIZE_T size = GlobalSize(full);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(full));
    // The bytes are copied out so the handle can be freed and each broken variant built from the
    // copy.
    std::vector<BYTE> copy(bytes, bytes + size);
    GlobalUnlock(full);
    GlobalFree(full);

    auto handleOf = [](const std::vector<BYTE>& data, size_t n) {
        // At least one byte is allocated so that even the empty cut gets a block GlobalLock can
        // map; only n bytes are copied into it.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(n, 1));
        std::memcpy(GlobalLock(h), data.data(), n);
        GlobalUnlock(h);
        return h;
    };
    CxImage target;
    // Cut inside the header, the colours and the rows.
    for (size_t n : {size_t(0), size_t(10), size_t(39), size_t(40), size_t(100), copy.size() - 1}) {
        HGLOBAL h = handleOf(copy, n);
        EXPECT_FALSE(target.CreateFromHANDLE(h)) << n;
        GlobalFree(h);
    }
    std::vector<BYTE> wrongDepth = copy;
    // In the 40-byte header of a packed DIB the bit count sits at offset 14 and the width at
    // offset 4; 13 is no valid bit count, and 0x7F in byte 6 lifts the width of 16 to 0x7F0010,
    // over eight million pixels.
    wrongDepth[14] = 13;
    std::vector<BYTE> hugeWidth = copy;
    hugeWidth[6] = 0x7F;
    for (const auto* bad : {&wrongDepth, &hugeWidth}) {
        HGLOBAL h = handleOf(*bad, bad->size());
        EXPECT_FALSE(target.CreateFromHANDLE(h));
        GlobalFree(h);
    }
    // A null handle is refused too, and after all the refusals the target holds no picture.
    EXPECT_FALSE(target.CreateFromHANDLE(nullptr));
    EXPECT_FALSE(target.IsValid());
}
