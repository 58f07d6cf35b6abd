// A scaled decode of a progressive JPEG reads the file only as far as the scaled picture needs:
// its pixels are those of the baseline file with the same coefficients, bit for bit, and a file
// cut short fails at every scale, as the full decode does.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include "ZVImageTestSupport.h"
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// Scan scripts other writers use: the lowest frequency whole in the first scan, then bands of
// luminance (1-2, 3-9, 10-63) after chroma; and bands that split the coefficients a half-size
// decode reads (1-5, 6-20, 21-63), each sent in two steps of precision.
const jpeg_scan_info kWholeDcFirst[] = {
    {3, {0, 1, 2}, 0, 0, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0},
    {1, {0}, 1, 2, 0, 0},       {1, {0}, 3, 9, 0, 0},  {1, {0}, 10, 63, 0, 0},
};
const jpeg_scan_info kSplitBands[] = {
    {3, {0, 1, 2}, 0, 0, 0, 1}, {1, {0}, 1, 5, 0, 1},  {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0},
    {1, {0}, 6, 20, 0, 1},      {3, {0, 1, 2}, 0, 0, 1, 0}, {1, {0}, 1, 5, 1, 0}, {1, {0}, 21, 63, 0, 1},
    {1, {0}, 6, 20, 1, 0},      {1, {0}, 21, 63, 1, 0},
};

struct ScanScript {
    const char* name;
    const jpeg_scan_info* scans;   // null: the library's own progression
    int count;
};

// Noise over gradients at quality 90: every frequency carries something.
std::vector<BYTE> EncodeScanPattern(int width, int height, bool progressive, bool fullChroma,
                                    const ScanScript& script = ScanScript{"simple", nullptr, 0}, unsigned seed = 12345)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rgb[(size_t(y) * width + x) * 3];
            seed = seed * 1103515245 + 12345;
            const int grain = int((seed >> 16) % 64) - 32;
            p[0] = BYTE(std::min(255, std::max(0, x * 255 / width + grain)));
            p[1] = BYTE(std::min(255, std::max(0, y * 255 / height - grain)));
            p[2] = BYTE(((x / 7 + y / 5) % 2) ? 220 : 30);
        }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (fullChroma)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    if (progressive && script.scans) {
        cinfo.scan_info = script.scans;
        cinfo.num_scans = script.count;
    } else if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<BYTE> bytes(out, out + size);
    free(out);
    return bytes;
}

// The file cut off halfway through its last scan, as a download that broke off.
std::vector<BYTE> CutInLastScan(const std::vector<BYTE>& data)
{
    size_t last = 0;
    for (size_t i = 2; i + 1 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA)
            last = i;
    return std::vector<BYTE>(data.begin(), data.begin() + last + (data.size() - last) / 2);
}

bool DecodeScaled(const std::vector<BYTE>& data, DWORD box, bool toCover, CZVImage& out)
{
    out.SetShrinkOnLoad(box, box, toCover);
    return out.Decode(data.data(), DWORD(data.size()), CXIMAGE_FORMAT_JPG);
}

bool SamePixels(CZVImage& a, CZVImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp())
        return false;
    for (DWORD y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.GetBits(y), b.GetBits(y), a.GetWidth() * 3) != 0)
            return false;
    return true;
}

} // namespace

TEST(Codecs, ScaledProgressiveDecodeMatchesBaselineBitForBit)
{
    const int width = 637, height = 479;   // edges that are not whole blocks
    struct Case {
        DWORD box;
        bool toCover;
        DWORD decodedWidth;
        bool lastScanNeeded;   // the scale reads luminance the last scan refines
    } const cases[] = {
        {39, false, 80, false},     // 1/8: the lowest frequency alone (and chroma's 2 x 2)
        {79, false, 160, true},     // 1/4
        {150, false, 319, true},    // 1/2
        {200, true, 239, true},     // 3/8 to cover
        {0, false, 637, true},      // full size
    };
    for (bool fullChroma : {false, true}) {
        const std::vector<BYTE> baseline = EncodeScanPattern(width, height, false, fullChroma);
        const std::vector<BYTE> progressive = EncodeScanPattern(width, height, true, fullChroma);
        const std::vector<BYTE> cut = CutInLastScan(progressive);
        for (const Case& c : cases) {
            CZVImage expected, scaled, fromCut;
            ASSERT_TRUE(DecodeScaled(baseline, c.box, c.toCover, expected)) << c.box;
            EXPECT_EQ(c.decodedWidth, expected.GetWidth()) << c.box;
            ASSERT_TRUE(DecodeScaled(progressive, c.box, c.toCover, scaled)) << c.box;
            EXPECT_TRUE(SamePixels(expected, scaled)) << c.box << (fullChroma ? " 4:4:4" : " 4:2:0");
            // Cut short in its last scan the file lacks nothing a 1/8 decode reads, yet it is a
            // damaged file, which the viewer cannot open: its thumbnail says so too.
            const bool decoded = DecodeScaled(cut, c.box, c.toCover, fromCut);
            EXPECT_FALSE(decoded) << c.box << (fullChroma ? " 4:4:4" : " 4:2:0")
                                  << (c.lastScanNeeded ? "" : ", though the scale reads nothing of what is missing");
        }
    }
}

// Whatever the order of the scans and the bands they carry, a scaled decode gives the pixels of
// the whole file's: a lowest frequency sent whole in the first scan is not smoothed as if the
// others were still to come, and the half- and quarter-size transforms, which read odd
// frequencies beyond their own size, wait for those.
TEST(Codecs, ScaledProgressiveDecodeMatchesBaselineWhateverTheScanScript)
{
    const int width = 637, height = 479;
    const ScanScript scripts[] = {
        {"whole DC first", kWholeDcFirst, int(sizeof kWholeDcFirst / sizeof kWholeDcFirst[0])},
        {"split bands", kSplitBands, int(sizeof kSplitBands / sizeof kSplitBands[0])},
    };
    const struct {
        DWORD box;
        bool toCover;
    } scales[] = {{39, false}, {79, false}, {150, false}, {200, true}, {350, true}, {420, true}, {0, false}};
    for (bool fullChroma : {false, true}) {
        const std::vector<BYTE> baseline = EncodeScanPattern(width, height, false, fullChroma);
        for (const ScanScript& script : scripts) {
            const std::vector<BYTE> progressive = EncodeScanPattern(width, height, true, fullChroma, script);
            for (const auto& scale : scales) {
                CZVImage expected, scaled;
                ASSERT_TRUE(DecodeScaled(baseline, scale.box, scale.toCover, expected)) << scale.box;
                ASSERT_TRUE(DecodeScaled(progressive, scale.box, scale.toCover, scaled)) << scale.box;
                EXPECT_TRUE(SamePixels(expected, scaled))
                    << script.name << ", box " << scale.box << (fullChroma ? ", 4:4:4" : ", 4:2:0");
            }
        }
    }
}

// The decoders' large buffers are kept for the next decode: pictures decoded one after another
// (a larger one, then a smaller one in its buffer) and four at once each come out as their own
// baseline files do, and so after the kept memory was given back.
TEST(Codecs, ProgressiveDecodesInARowAndAtOnceKeepTheirOwnPixels)
{
    const struct {
        int width, height;
        unsigned seed;
    } pictures[] = {{1900, 1400, 1}, {1700, 1300, 2}, {1900, 1400, 3}};
    std::vector<std::vector<BYTE>> baseline, progressive;
    for (const auto& p : pictures) {
        baseline.push_back(EncodeScanPattern(p.width, p.height, false, true, ScanScript{"simple", nullptr, 0}, p.seed));
        progressive.push_back(EncodeScanPattern(p.width, p.height, true, true, ScanScript{"simple", nullptr, 0}, p.seed));
    }
    const DWORD boxes[] = {200, 500, 0};   // 1/8, 1/2 and whole
    auto decodesMatch = [&](size_t i, DWORD box) {
        CZVImage expected, scaled;
        return DecodeScaled(baseline[i], box, false, expected) && DecodeScaled(progressive[i], box, false, scaled) &&
               SamePixels(expected, scaled);
    };
    for (int round = 0; round < 2; ++round) {
        for (DWORD box : boxes)
            for (size_t i = 0; i < progressive.size(); ++i)
                EXPECT_TRUE(decodesMatch(i, box)) << "picture " << i << ", box " << box << ", round " << round;
        CZVImage::ReleaseCodecMemory();
    }
    std::vector<int> matched(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < matched.size(); ++t)
        threads.emplace_back([&, t] {
            for (DWORD box : boxes)
                matched[t] += decodesMatch(t % progressive.size(), box) ? 1 : 0;
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < matched.size(); ++t)
        EXPECT_EQ(int(sizeof boxes / sizeof boxes[0]), matched[t]) << "thread " << t;
    CZVImage::ReleaseCodecMemory();
}
