// The frame list's thumbnails: each frame laid over the list's small copy of the picture, in the
// way its description's mask asks for; an empty picture leaves the copy as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <memory>
#include <string>
#include "FrameRender.h"
#include "KQFrameListView.h"
#include "KQImageFile.h"
#include "TestSupport.h"

namespace {

CZVImage SolidPicture(long width, long height, RGBQUAD colour)
{
    CZVImage picture;
    picture.Create(width, height, 24);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            picture.SetPixelColor(x, y, colour);
    return picture;
}

// A square frame: an opaque border 12 pixels deep round a clear middle, with a darker notch in
// each corner so that stretching, corners and surround lay it differently.
CZVImage FrameFixture()
{
    const long side = 60;
    CZVImage frame = SolidPicture(side, side, RGBQUAD{20, 40, 200, 0});
    frame.AlphaCreate();
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x) {
            const long edge = std::min(std::min(x, y), std::min(side - 1 - x, side - 1 - y));
            if (edge >= 12)
                frame.AlphaSet(x, y, 0);
            else if ((x < 8 || x >= side - 8) && (y < 8 || y >= side - 8))
                frame.SetPixelColor(x, y, RGBQUAD{0, 0, 60, 255}, true);
        }
    return frame;
}

bool SamePixels(const CZVImage& a, const CZVImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue)
                return false;
        }
    return true;
}

TEST(FrameListView, ThumbnailsLayEachFrameTheWayItsMaskAsks)
{
    testsupport::TempFolder folder;
    const std::wstring framePath = folder.At(L"Fixture.png");
    CZVImage frame = FrameFixture();
    ASSERT_TRUE(frame.Save(framePath.c_str(), CXIMAGE_FORMAT_PNG));

    CKQFrameListView list;
    ASSERT_TRUE(list.SetPreviewSource(SolidPicture(400, 300, RGBQUAD{200, 220, 240, 0})));
    CZVImage source;
    ASSERT_TRUE(list.CopyPreviewSource(source));
    EXPECT_EQ(128u, source.GetWidth());
    EXPECT_EQ(96u, source.GetHeight());

    const int types[] = {FRAME_ZOOM, FRAME_CORNERS, FRAME_SURROUND};
    CZVImage laid[3];
    for (int type : types) {
        ASSERT_TRUE(laid[type].Copy(source));
        laid[type].CombineFrame(frame, FRAME_THUMBNAIL_ZOOM, type);
    }
    ASSERT_FALSE(SamePixels(laid[FRAME_ZOOM], laid[FRAME_CORNERS]));
    ASSERT_FALSE(SamePixels(laid[FRAME_ZOOM], laid[FRAME_SURROUND]));

    // The description's mask, or none at all (null), or one without entries.
    const struct {
        const char* mask;
        int type;
    } cases[] = {{nullptr, FRAME_ZOOM}, {"", FRAME_ZOOM}, {"1", FRAME_ZOOM}, {"2", FRAME_CORNERS}, {"3", FRAME_ZOOM},
                 {"4", FRAME_SURROUND}, {"6", FRAME_SURROUND}, {"7", FRAME_ZOOM}};
    const std::wstring xml = folder.At(L"Fixture.xml");
    auto describe = [&](const char* mask) {
        ::DeleteFileW(xml.c_str());
        if (!mask)
            return true;
        const std::string entry = *mask ? std::string("<file name=\"Fixture.png\" type=\"") + mask + "\"/>" : "";
        return testsupport::TempFolder::Put(xml, "<Frame>" + entry + "</Frame>");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask ? c.mask : "none");
        ASSERT_TRUE(describe(c.mask));
        ALT::TList<CKQListFile> holder;
        auto entry = holder.AddTail(CKQListFile(L"Fixture.png"));
        ASSERT_TRUE(list.LoadImageIcon(entry, framePath.c_str(), 0));
        ASSERT_NE(nullptr, entry->m_pImage);
        EXPECT_TRUE(SamePixels(laid[c.type], *entry->m_pImage));
        entry->ReleaseImage();
    }

    // A folder of ready-made thumbnails hands over the frame's "_Preview_" picture, which has
    // nothing clear in it: the list still lays the frame itself over its own picture.
    ASSERT_TRUE(describe("4"));
    const std::wstring ready = folder.At(L"_Preview_Fixture.png");
    CZVImage canned = SolidPicture(128, 96, RGBQUAD{0, 160, 0, 0});
    ASSERT_TRUE(canned.Save(ready.c_str(), CXIMAGE_FORMAT_PNG));
    {
        ALT::TList<CKQListFile> holder;
        auto entry = holder.AddTail(CKQListFile(L"Fixture.png"));
        ASSERT_TRUE(list.LoadImageIcon(entry, ready.c_str(), 0));
        ASSERT_NE(nullptr, entry->m_pImage);
        EXPECT_TRUE(SamePixels(laid[FRAME_SURROUND], *entry->m_pImage));
    }

    // A frame picture that does not load leaves the item without a thumbnail.
    ALT::TList<CKQListFile> holder;
    auto missing = holder.AddTail(CKQListFile(L"Missing.png"));
    EXPECT_FALSE(list.LoadImageIcon(missing, folder.At(L"Missing.png").c_str(), 0));
    EXPECT_EQ(nullptr, missing->m_pImage);
}

TEST(FrameListView, AnEmptyPictureKeepsThePreviousSource)
{
    CKQFrameListView list;
    ASSERT_TRUE(list.SetPreviewSource(SolidPicture(256, 100, RGBQUAD{10, 20, 30, 0})));
    EXPECT_FALSE(list.SetPreviewSource(CZVImage()));
    CZVImage source;
    ASSERT_TRUE(list.CopyPreviewSource(source));
    EXPECT_EQ(128u, source.GetWidth());
    EXPECT_EQ(50u, source.GetHeight());
    EXPECT_EQ(30, source.GetPixelColor(5, 5).rgbRed);
}

} // namespace
