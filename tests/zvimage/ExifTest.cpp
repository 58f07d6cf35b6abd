// EXIF: the date taken, the eight orientations turned upright, the block written back.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "ExifReader.h"
#include "ZVImageTestSupport.h"

using namespace zvtest;

namespace {

// The upright fixture: red and green quarters above blue and white ones.
void ExpectUpright(const CxImage& image)
{
    // At 32 by 16, the points sampled below, read from the top through TopDown, are the centres of
    // the four 16 by 8 quarters.
    ASSERT_EQ(image.GetWidth(), 32u);
    ASSERT_EQ(image.GetHeight(), 16u);
    // RGBQUAD lists blue, green, red, so {0, 0, 255, 0} is red.
    EXPECT_TRUE(SameColor(TopDown(image, 8, 4), RGBQUAD{0, 0, 255, 0}, 8));      // red
    EXPECT_TRUE(SameColor(TopDown(image, 24, 4), RGBQUAD{0, 255, 0, 0}, 8));     // green
    EXPECT_TRUE(SameColor(TopDown(image, 8, 12), RGBQUAD{255, 0, 0, 0}, 8));     // blue
    EXPECT_TRUE(SameColor(TopDown(image, 24, 12), RGBQUAD{255, 255, 255, 0}, 8));
}

} // namespace

TEST(Exif, EveryOrientationTurnsUpright)
{
    // One fixture for each orientation value, orient1.jpg to orient8.jpg, all carrying the same
    // date and maker.
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        wchar_t name[32];
        swprintf(name, 32, L"orient%d.jpg", o);
        CZVImage image;
        ASSERT_TRUE(image.LoadFile(Fixture(name).c_str()));
        const CX_IMAGE_EXIFINFO* exif = image.GetExifInfo();
        ASSERT_TRUE(exif->IsExif);
        EXPECT_EQ(exif->Orientation, o);
        EXPECT_STREQ(exif->DateTime, "2021:03:04 05:06:07");
        EXPECT_STREQ(exif->CameraMake, "Lumivo");
        // RotateExif turns the pixels by the stored orientation, so all eight files must end in
        // the same upright layout.
        ASSERT_TRUE(image.RotateExif(0));
        ExpectUpright(image);
        // Done once: the picture now says it is upright.
        EXPECT_EQ(image.GetExifInfo()->Orientation, 1);
        // A second call must change nothing, since the orientation now reads 1.
        ASSERT_TRUE(image.RotateExif(0));
        ExpectUpright(image);
    }
}

TEST(Exif, SavedBlockMatchesThePixels)
{
    TempFolder dir;
    CZVImage image;
    ASSERT_TRUE(image.LoadFile(Fixture(L"orient6.jpg").c_str()));
    // Orientation 6 needs a turn, so saving afterwards checks that the written block says 1 and
    // keeps the date.
    ASSERT_TRUE(image.RotateExif(0));
    ASSERT_TRUE(image.SaveFile(dir.At(L"upright.jpg").c_str(), CXIMAGE_FORMAT_JPG));
    CZVImage back;
    ASSERT_TRUE(back.LoadFile(dir.At(L"upright.jpg").c_str()));
    ASSERT_TRUE(back.GetExifInfo()->IsExif);
    EXPECT_EQ(back.GetExifInfo()->Orientation, 1);   // not turned a second time by viewers
    EXPECT_STREQ(back.GetExifInfo()->DateTime, "2021:03:04 05:06:07");
    ASSERT_TRUE(back.RotateExif(0));
    ExpectUpright(back);

    // The block travels to the other formats that carry one, and DisableEXIF drops it.
    for (const wchar_t* name : {L"e.png", L"e.webp"}) {
        // Each file is read back and must still carry the date from the camera block.
        ASSERT_TRUE(image.SaveFile(dir.At(name).c_str(), 0));
        ASSERT_TRUE(back.LoadFile(dir.At(name).c_str()));
        EXPECT_STREQ(back.GetExifInfo()->DateTime, "2021:03:04 05:06:07");
    }
    // After DisableEXIF the saved JPEG carries no block, so the reader reports no EXIF and an
    // empty date.
    image.DisableEXIF();
    ASSERT_TRUE(image.SaveFile(dir.At(L"none.jpg").c_str(), CXIMAGE_FORMAT_JPG));
    ASSERT_TRUE(back.LoadFile(dir.At(L"none.jpg").c_str()));
    EXPECT_FALSE(back.GetExifInfo()->IsExif);
    EXPECT_STREQ(back.GetExifInfo()->DateTime, "");
}

TEST(Exif, ParserStaysInsideTheBlock)
{
    // IFD0 with one entry pointing to an EXIF directory; cases break one field each.
    auto block = [](uint16_t count, uint32_t exifAt, uint32_t textAt, uint32_t textCount) {
        // The TIFF header gives little-endian byte order, the number 42 and IFD0 at offset 8; the
        // count, one 12-byte entry and the next-directory link end at 26, where the EXIF directory
        // starts, and its own count, entry and link end at 44, where the 20-byte date with its
        // terminator begins.
        std::vector<BYTE> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
        auto u16 = [&](uint16_t v) { b.push_back(BYTE(v)); b.push_back(BYTE(v >> 8)); };
        auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
        u16(count);
        // Tag 0x8769 of type 4 (LONG) with count 1 links to the EXIF directory at exifAt; the zero
        // after it ends the chain of directories.
        u16(0x8769), u16(4), u32(1), u32(exifAt);
        u32(0);
        // The EXIF directory at 26: one date entry.
        u16(1);
        // Tag 0x9003 is typed 2 (ASCII) with textCount characters stored at textAt.
        u16(0x9003), u16(2), u32(textCount), u32(textAt);
        u32(0);
        const char date[] = "2020:01:02 03:04:05";
        b.insert(b.end(), date, date + sizeof date);
        return b;
    };
    CX_IMAGE_EXIFINFO info;
    std::vector<BYTE> good = block(1, 26, 44, 20);
    ASSERT_TRUE(zvimage::ParseExif(good.data(), good.size(), info));
    EXPECT_STREQ(info.DateTime, "2020:01:02 03:04:05");

    // 60000 entries of 12 bytes would need about 720,000 bytes; 0xFFFFFFF0 and 0xFFFFFFFF wrap
    // when a length is added to them; an EXIF link to 8 leads back to IFD0 itself.
    const struct {
        const char* what;
        std::vector<BYTE> data;
    } bad[] = {
        {"entry count past the end", block(60000, 26, 44, 20)},
        {"directory past the end", block(1, 0xFFFFFFF0u, 44, 20)},
        {"text past the end", block(1, 26, 0xFFFFFFFFu, 20)},
        {"text longer than the block", block(1, 26, 44, 0x7FFFFFFFu)},
        {"directory pointing at itself", block(1, 8, 44, 20)},
    };
    for (const auto& c : bad) {
        // A broken field may fail the parse or leave the date empty; either way DateTime must stay
        // terminated inside its array.
        EXPECT_FALSE(zvimage::ParseExif(c.data.data(), c.data.size(), info) && info.DateTime[0]) << c.what;
        EXPECT_LT(std::strlen(info.DateTime), sizeof info.DateTime) << c.what;
    }
    // The result is ignored here; the cuts fall inside every field of the block in turn.
    for (size_t n = 0; n < good.size(); ++n)
        zvimage::ParseExif(good.data(), n, info);   // every cut: no read beyond n
    // Null data with a nonzero length is refused.
    EXPECT_FALSE(zvimage::ParseExif(nullptr, 100, info));
}

TEST(Exif, RewriteStatesOrientationAndDropsTheThumbnailLink)
{
    // Big-endian IFD0: one orientation entry (8) and a link to an IFD1 at 0x40.
    std::vector<BYTE> block = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0x40};
    // Padding to 0x50 puts the IFD1 offset inside the block.
    block.resize(0x50, 0);
    ASSERT_TRUE(zvimage::RewriteExif(block, 1));
    CX_IMAGE_EXIFINFO info;
    ASSERT_TRUE(zvimage::ParseExif(block.data(), block.size(), info));
    EXPECT_EQ(info.Orientation, 1);
    // The rewrite zeroes the four link bytes, so no thumbnail directory follows IFD0.
    EXPECT_EQ(block[22] | block[23] | block[24] | block[25], 0);
    std::vector<BYTE> text(10, 'x');
    // Ten bytes of text carry no TIFF header, so the rewrite refuses them.
    EXPECT_FALSE(zvimage::RewriteExif(text, 1));
}

TEST(Exif, RewriteStatesTheSidesWritten)
{
    // Both places a block states the sides (IFD0 and the EXIF directory), in each number type a
    // writer may have used for them, signed ones included.
    struct Case {
        const char* what;
        DWORD width, height;
        long wantWidth, wantHeight;
    } cases[] = {
        {"smaller", 640, 480, 640, 480},
        {"a width too large for a SHORT", 70000, 20, 70000, 20},
        {"a width too large for an SSHORT", 40000, 20, 40000, 20},
        {"no sides given: kept", 0, 0, 4000, 3000},
    };
    // Types 3, 4, 8 and 9 are the TIFF SHORT, LONG, SSHORT and SLONG; 70000 exceeds 65535 and
    // 40000 exceeds 32767, yet every case expects the value back unchanged.
    for (const WORD type : {WORD(3), WORD(4), WORD(8), WORD(9)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", stored as type " + std::to_string(type));
            std::vector<BYTE> block = testsupport::ExifBlockWithSides(6, 4000, 3000, type);
            // A width and height of 0 leave the stored 4000 by 3000 as they were.
            ASSERT_TRUE(zvimage::RewriteExif(block, 1, c.width, c.height));
            CX_IMAGE_EXIFINFO info;
            ASSERT_TRUE(zvimage::ParseExif(block.data(), block.size(), info));
            EXPECT_EQ(info.Orientation, 1);
            EXPECT_EQ(info.Width, c.wantWidth);
            EXPECT_EQ(info.Height, c.wantHeight);
            // ExifSidesOf reads each of the four places the sides are stored, and all must agree
            // with the parsed size.
            const testsupport::ExifSides sides = testsupport::ExifSidesOf(block);
            EXPECT_EQ(sides.imageWidth, c.wantWidth);
            EXPECT_EQ(sides.imageLength, c.wantHeight);
            EXPECT_EQ(sides.pixelX, c.wantWidth);
            EXPECT_EQ(sides.pixelY, c.wantHeight);
        }
}

TEST(Exif, ASavedPictureStatesItsOwnSides)
{
    // A picture resized, turned or cropped says its real size in every type that keeps the
    // block, however it was changed.
    TempFolder dir;
    const std::wstring source = dir.At(L"camera.jpg");
    {
        CZVImage made;
        // A plain JPEG is made first, then given an EXIF block that states 64 by 32 sides.
        ASSERT_TRUE(made.Create(64, 32, 24, CXIMAGE_FORMAT_JPG));
        ASSERT_TRUE(made.SaveFile(source.c_str(), CXIMAGE_FORMAT_JPG));
    }
    std::vector<BYTE> jpeg = ReadBytes(source);
    const std::vector<BYTE> tiff = testsupport::ExifBlockWithSides(6, 64, 32);
    // The APP1 segment is the marker 0xFF 0xE1, a two-byte big-endian length, then "Exif" and two
    // zero bytes before the TIFF data.
    std::vector<BYTE> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length counts its own two bytes and the payload but not the marker.
    segment[2] = BYTE((segment.size() - 2) >> 8);
    segment[3] = BYTE(segment.size() - 2);
    // The segment goes right after the two-byte start-of-image marker.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    ASSERT_TRUE(WriteBytes(source, jpeg));

    struct Case {
        const char* what;
        const wchar_t* name;
        bool upright;
        long frameWidth, frameHeight;
    } cases[] = {
        {"resized", L"small.jpg", false, 16, 16},
        {"turned upright", L"upright.jpg", true, 0, 0},
        {"turned and resized, as WebP", L"small.webp", true, 20, 20},
        {"turned and resized, as PNG", L"small.png", true, 20, 20},
    };
    for (const Case& c : cases) {
        CZVImage image;
        ASSERT_TRUE(image.LoadFile(source.c_str())) << c.what;
        // The loaded block states the 64-pixel width before any change is made.
        ASSERT_EQ(image.GetExifInfo()->Width, 64) << c.what;
        if (c.upright)
            ASSERT_TRUE(image.RotateExif(0)) << c.what;
        if (c.frameWidth)
            ASSERT_TRUE(image.ResampleInFrame(c.frameWidth, c.frameHeight)) << c.what;
        ASSERT_TRUE(image.SaveFile(dir.At(c.name).c_str(), 0)) << c.what;
        CZVImage back;
        ASSERT_TRUE(back.LoadFile(dir.At(c.name).c_str())) << c.what;
        ASSERT_TRUE(back.GetExifInfo()->IsExif) << c.what;
        // The reloaded block must state the changed picture's real sides, whether it was turned,
        // resized or both.
        EXPECT_EQ(back.GetExifInfo()->Width, long(image.GetWidth())) << c.what;
        EXPECT_EQ(back.GetExifInfo()->Height, long(image.GetHeight())) << c.what;
        EXPECT_EQ(back.GetWidth(), image.GetWidth()) << c.what;
    }
}

