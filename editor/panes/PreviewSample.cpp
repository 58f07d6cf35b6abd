/*
 * Reduces an image by averaging a fixed 4 x 4 grid of samples per output pixel, for alpha as well
 * as colour. This keeps the cost tied to the output size rather than the source size. Cases it
 * does not handle go to the image's own resampler.
 */
#include "PreviewSample.h"
#include <algorithm>
#include <cstdint>

bool SampleDown(const CZVImage& source, long width, long height, CZVImage& out)
{
    if (!source.IsValid() || width < 1 || height < 1)
        return false;
    const long sw = long(source.GetWidth()), sh = long(source.GetHeight());
    // The calls below that need a non-const image, Resample and the alpha pointer, go through this
    // reference.
    CZVImage& from = const_cast<CZVImage&>(source);
    // The sampled path needs a 24-bit source more than four times larger on both axes. For
    // example, 2000 x 1000 down to 200 x 100 qualifies, because 2000 > 800 and 1000 > 400.
    if (source.GetBpp() != 24 || sw <= width * 4 || sh <= height * 4)
        return from.Resample(width, height, 1, &out) != false;
    CZVImage made;
    if (!made.Create(DWORD(width), DWORD(height), 24))
        return false;
    const bool alpha = source.AlphaIsValid();
    if (alpha && !made.AlphaCreate())
        return false;
    const int grid = 4;
    for (long y = 0; y < height; ++y) {
        // Rows are kept bottom-up in both pictures: the same row order on each side.
        BYTE* to = made.GetBits(DWORD(y));
        for (long x = 0; x < width; ++x) {
            unsigned b = 0, g = 0, r = 0, a = 0;
            for (int j = 0; j < grid; ++j) {
                // The sample rows are spread evenly over the block. With sh = 1000 and height =
                // 100, the rows for y = 0 are 0, 2, 5 and 7. The 64-bit products keep large
                // pictures from overflowing.
                const long sy = std::min(sh - 1, long((int64_t(y) * grid + j) * sh / (int64_t(height) * grid)));
                const BYTE* row = source.GetBits(DWORD(sy));
                for (int i = 0; i < grid; ++i) {
                    const long sx = std::min(sw - 1, long((int64_t(x) * grid + i) * sw / (int64_t(width) * grid)));
                    const BYTE* p = row + sx * 3;
                    b += p[0];
                    g += p[1];
                    r += p[2];
                    if (alpha)
                        a += *from.AlphaGetPointer(sx, sy);
                }
            }
            // Each channel sum holds at most 16 × 255, so dividing by 16 always fits in a byte.
            const unsigned n = grid * grid;
            to[x * 3] = BYTE(b / n);
            to[x * 3 + 1] = BYTE(g / n);
            to[x * 3 + 2] = BYTE(r / n);
            if (alpha)
                *made.AlphaGetPointer(x, y) = BYTE(a / n);
        }
    }
    made.SetXDPI(source.GetXDPI());
    made.SetYDPI(source.GetYDPI());
    // The finished image replaces out only on success. Every earlier failure leaves out as it was.
    out.Transfer(made);
    return true;
}
