// Every decoder against damaged files: truncations and byte changes of valid files, from a
// fixed seed. Each variant must load whole or fail; none may crash, hang or leave a half-made
// picture. Inputs that once broke a decoder are kept in fixtures/crashers and read here too.
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <string>
#include "CxMemFile.h"
#include "MemoryWatch.h"
#include "Mutator.h"
#include "ZVImageTestSupport.h"

using namespace zvtest;

namespace {

struct Target {
    const wchar_t* fixture;
    DWORD type;
    int variants;
};

// A few hundred small variants per decoder keep the whole test to seconds.
const Target kTargets[] = {
    {L"photo.jpg", CXIMAGE_FORMAT_JPG, 500},      {L"orient6.jpg", CXIMAGE_FORMAT_JPG, 200},
    {L"alpha.png", CXIMAGE_FORMAT_PNG, 300},      {L"palette.png", CXIMAGE_FORMAT_PNG, 200},
    {L"interlaced.png", CXIMAGE_FORMAT_PNG, 200}, {L"anim.gif", CXIMAGE_FORMAT_GIF, 400},
    {L"lossy.webp", CXIMAGE_FORMAT_WEBP, 300},    {L"lossless.webp", CXIMAGE_FORMAT_WEBP, 200},
    {L"anim.webp", CXIMAGE_FORMAT_WEBP, 200},     {L"page.tif", CXIMAGE_FORMAT_TIF, 400},
    {L"rle8.bmp", CXIMAGE_FORMAT_BMP, 300},       {L"rgb24.bmp", CXIMAGE_FORMAT_BMP, 200},
    {L"icon.ico", CXIMAGE_FORMAT_ICO, 300},
};

// The shared mutator's edits: cuts, changed bytes anywhere, header fields pushed to extremes,
// splices of the decoder's two inputs.
std::vector<BYTE> Mutate(const std::vector<std::string>& inputs, int variant, std::mt19937& rng)
{
    const std::string data = mutation::MutateAny(inputs, size_t(variant), rng);
    return std::vector<BYTE>(data.begin(), data.end());
}

// A load that succeeded must have made a whole, sane picture.
void ExpectWhole(const CxImage& image)
{
    ASSERT_TRUE(image.IsValid());
    EXPECT_GT(image.GetWidth(), 0u);
    EXPECT_GT(image.GetHeight(), 0u);
    EXPECT_NE(image.GetBits(image.GetHeight() - 1), nullptr);
    // Touch the last row: a short allocation would fault here.
    volatile BYTE last = image.GetBits(image.GetHeight() - 1)[image.GetEffWidth() - 1];
    (void)last;
}

} // namespace

TEST(Mutation, EveryDecoderFailsCleanlyOnDamagedFiles)
{
    std::mt19937 rng(20240611);
    for (const Target& t : kTargets) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(t.fixture)));
        const std::vector<BYTE> original = ReadBytes(Fixture(t.fixture));
        ASSERT_FALSE(original.empty());
        // The file twice, the second time with its header cut off, so that splices mix a
        // header with data from elsewhere in the file.
        const std::string whole(original.begin(), original.end());
        const std::vector<std::string> inputs = {whole, whole.substr(std::min<size_t>(whole.size() / 2, 64))};
        int loaded = 0;
        for (int i = 0; i < t.variants; ++i) {
            const std::vector<BYTE> data = Mutate(inputs, i * 2, rng);
            // By the format's own code, by detection, with every frame, and shrunk.
            CZVImage image;
            if (i % 4 == 1)
                image.SetRetreiveAllFrames(true);
            if (i % 4 == 2)
                image.SetShrinkOnLoad(4, 4);
            const DWORD type = i % 4 == 3 ? 0 : t.type;
            if (image.Decode(data.data(), static_cast<DWORD>(data.size()), type)) {
                ExpectWhole(image);
                for (long f = 1; f < image.GetNumFrames() && image.GetFrame(f); ++f)
                    ExpectWhole(*image.GetFrame(f));
                ++loaded;
            } else {
                ASSERT_FALSE(image.IsValid());
            }
        }
        // Some damage is harmless (a changed pixel); most is not.
        EXPECT_LT(loaded, t.variants);
    }
}

TEST(Mutation, KeptCrashersFailCleanly)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(Fixture(L"crashers\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CZVImage image;
        image.SetRetreiveAllFrames(true);
        if (image.LoadFile((Fixture(L"crashers\\") + found.cFileName).c_str()))
            ExpectWhole(image);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

// A GIF of 142 bytes whose screen and frame claim 23828 x 4096 pixels: its data cannot code
// that frame, so it fails before the picture's memory (400 MB for the composed frames) is taken.
TEST(Mutation, AGifClaimingMoreThanItsDataCanCodeFailsBeforeTakingItsMemory)
{
    std::string gif = "GIF89a";
    auto le16 = [&](int v) { gif += char(v & 0xFF); gif += char(v >> 8); };
    le16(23828);
    le16(4096);
    gif += std::string("\x80\x00\x00", 3) + std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += ',';
    le16(0);
    le16(0);
    le16(23828);
    le16(4096);
    gif += '\0';
    gif += '\x02';
    gif += char(109) + std::string(109, '\x55') + '\0' + ';';
    ASSERT_EQ(gif.size(), 142u);
    MemoryWatch memory;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        CZVImage image;
        image.SetRetreiveAllFrames(mode == 1);
        if (mode == 2)
            image.SetShrinkOnLoad(64, 64);
        EXPECT_FALSE(image.Decode(reinterpret_cast<const BYTE*>(gif.data()), DWORD(gif.size()), CXIMAGE_FORMAT_GIF));
        EXPECT_FALSE(image.IsValid());
    }
    EXPECT_LT(memory.Growth(), uint64_t(64) << 20);

    // A small frame on a large screen codes all it draws: it still loads, at the screen's size.
    CZVImage dot;
    ASSERT_TRUE(dot.Create(4, 4, 8, CXIMAGE_FORMAT_GIF));
    CxMemFile out;
    ASSERT_TRUE(dot.Encode(out, CXIMAGE_FORMAT_GIF));
    std::string wide(reinterpret_cast<const char*>(out.GetBuffer()), size_t(out.Size()));
    wide[6] = char(2000 & 0xFF);
    wide[7] = char(2000 >> 8);
    CZVImage screen;
    ASSERT_TRUE(screen.Decode(reinterpret_cast<const BYTE*>(wide.data()), DWORD(wide.size()), CXIMAGE_FORMAT_GIF));
    EXPECT_EQ(screen.GetWidth(), 2000u);
}
