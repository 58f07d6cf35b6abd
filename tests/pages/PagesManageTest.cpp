// The page model without windows: its arithmetic, the match of pictures to slots, the worker's
// job protocol against an owner that counts notices, the slot images it renders and the
// clipboard.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "ClipboardPicture.h"
#include "ImageLimits.h"
#include "PageGeometry.h"
#include "PagesManage.h"
#include "TestSupport.h"
#include "XmlDocument.h"

namespace {

class CountingOwner : public PagesOwner {
public:
    void LockSourceList() override { ++locks; }
    void UnlockSourceList() override {}
    void RenderDone() override { ++notices; }
    bool IsCombiner() const override { return combiner; }
    bool TakeResetRequest() override { return reset.exchange(false); }

    std::atomic<int> notices{0};
    std::atomic<int> locks{0};
    std::atomic<bool> reset{false};
    bool combiner = false;
};

bool ReadSlots(PageTemplate& t, const std::string& xml)
{
    XmlDocument document;
    EXPECT_TRUE(XmlParseBuffer(&document, xml.data(), xml.size())) << xml;
    return t.Lock().ReadDocument(document);
}

// Quadrants of a side x side picture: red top left, green top right, blue bottom left, yellow
// bottom right.
const COLORREF kQuadrants[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

CZVImage Quadrants(long width, long height)
{
    CZVImage image;
    image.Create(DWORD(width), DWORD(height), 24);
    for (int q = 0; q < 4; ++q) {
        const RECT r = {q % 2 ? width / 2 : 0, q / 2 ? height / 2 : 0, q % 2 ? width : width / 2, q / 2 ? height : height / 2};
        image.SetRectColor(r, CxImage::RGBtoRGBQUAD(kQuadrants[q]));
    }
    return image;
}

// Colour at column x, row y counted from the top.
COLORREF At(const CxImage& image, long x, long y)
{
    return CxImage::RGBQUADtoRGB(image.GetPixelColor(x, long(image.GetHeight()) - 1 - y, false));
}

BYTE AlphaAt(const CxImage& image, long x, long y)
{
    return image.AlphaIsValid() ? image.AlphaGet(x, long(image.GetHeight()) - 1 - y) : 255;
}

bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

CRotateTracker FrameOf(RECT r)
{
    CRotateTracker frame;
    const POINT points[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {0, 0}};
    frame.SetPoints(points);
    return frame;
}

std::vector<RenderResult> RenderAll(CPagesManage& model)
{
    model.QueueAllPictures();
    model.StopSlotThreads();
    return model.TakeResults();
}

std::string SquareSlot(const std::string& attributes, const std::string& shape)
{
    return "<Slot width=\"100\" height=\"100\" " + attributes + "><box x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>" +
           shape + "</Slot>";
}

const char* kHeart = "<path d=\"M50,95 C10,65 0,35 25,15 C40,5 50,20 50,30 C50,20 60,5 75,15 C100,35 90,65 50,95 Z\"/>";

TEST(PageGeometryTest, PlaceholderSizesAndIcons)
{
    const struct {
        long width, height;
        bool combine;
        SIZE size;
        int icon;
    } cases[] = {
        {50, 200, false, {128, 512}, 64},
        {50, 200, true, {50, 200}, 32},
        {400, 300, false, {400, 300}, 128},
        {300, 60, false, {640, 128}, 64},
        {40, 40, true, {40, 40}, 16},
        {0, 0, true, {1, 1}, 16},
        {-5, 10, true, {1, 10}, 16},
        {0, 0, false, {128, 128}, 64},
        {1, 100000, false, {128, 12800000}, 0}, // capped below
    };
    for (const auto& c : cases) {
        const SIZE size = PlaceholderSize(c.width, c.height, c.combine);
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_GE(size.cx, 1) << name;
        EXPECT_GE(size.cy, 1) << name;
        EXPECT_TRUE(zvimage::SizeAllowed(uint64_t(size.cx), uint64_t(size.cy))) << name;
        if (c.icon == 0)
            continue;
        EXPECT_EQ(size.cx, c.size.cx) << name;
        EXPECT_EQ(size.cy, c.size.cy) << name;
        EXPECT_EQ(PlaceholderIconSide(size), c.icon) << name;
    }
}

TEST(PageGeometryTest, FramesFitAndMap)
{
    const RECT area = {0, 0, 500, 500};
    const RECT whole = FittedPictureRect(SIZE{1000, 500}, area);
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 125);
    EXPECT_EQ(whole.right, 500);
    EXPECT_EQ(whole.bottom, 375);
    const struct {
        RECT box;
        RECT frame;
    } cases[] = {
        {{0, 0, 300, 300}, {0, 0, 500, 500}},      // square: the longer side stays
        {{10, 10, 410, 110}, {0, 187, 500, 312}},  // 4:1
        {{0, 0, 0, 100}, {0, 125, 500, 375}},      // no width: unchanged
        {{0, 0, 100, -100}, {0, 125, 500, 375}},   // negative height: unchanged
    };
    for (const auto& c : cases) {
        const RECT r = FitFrameToBox(whole, c.box, area);
        EXPECT_TRUE(EqualRect(&r, &c.frame)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // Corners of the crop area in picture pixels: the picture is shown at half size.
    const RECT mapped = MapFrameToPicture(POINT{250, 125}, POINT{500, 250}, SIZE{1000, 500}, area);
    EXPECT_EQ(mapped.left, 500);
    EXPECT_EQ(mapped.top, 0);
    EXPECT_EQ(mapped.right, 1000);
    EXPECT_EQ(mapped.bottom, 250);
    const RECT beyond = MapFrameToPicture(POINT{-50, 100}, POINT{600, 400}, SIZE{1000, 500}, area);
    EXPECT_EQ(beyond.left, -100);
    EXPECT_EQ(beyond.top, -50);
    EXPECT_EQ(beyond.right, 1200);
    EXPECT_EQ(beyond.bottom, 550);
}

// Crop frames follow the crop area: each the user placed keeps its place on its own picture,
// growing and shrinking back gives the frame it was, and an empty area changes nothing; one still
// as it was fitted to its cell is fitted afresh in each area, neither kept shrunk where the area
// has room nor reaching past a narrower one.
TEST(PagesManageTest, CropFramesFollowTheCropArea)
{
    CPagesManage model;
    const RECT small = {0, 0, 300, 300}, large = {0, 0, 700, 500}, narrow = {0, 0, 300, 500};
    model.SetCropArea(small);
    ASSERT_TRUE(model.AddImage(Quadrants(2000, 1000), false, L"wide.jpg"));
    ASSERT_TRUE(model.AddImage(Quadrants(1000, 2000), false, L"tall.jpg"));
    // A tall picture in a landscape cell: its frame as high as the picture is shown, four thirds
    // as wide; the small area shrinks it to 300 x 225.
    ASSERT_TRUE(model.AddImage(Quadrants(1000, 2000), false, L"fitted.jpg"));
    model.m_template.m_combineLayout = 1;
    for (int i = 0; i < 3; ++i)
        model.AddGridCell(400, 300, 0, 3, i);
    ASSERT_TRUE(model.FitPictureToSlot(2, true));
    const RECT cell = {0, 0, 400, 300};
    const auto fresh = [&](const RECT& area) {
        const RECT r = FitFrameToBox(FittedPictureRect(SIZE{1000, 2000}, area), cell, area);
        return std::vector<long>{r.left, r.top, r.right, r.bottom};
    };
    // The right half of the wide picture (shown 300 x 150 from y 75); the top half of the tall
    // one (shown 150 x 300 from x 75).
    model.SetCurrentIndex(0);
    ASSERT_TRUE(model.SetCurrentFrame(FrameOf(RECT{150, 75, 300, 225})));
    model.SetCurrentIndex(1);
    ASSERT_TRUE(model.SetCurrentFrame(FrameOf(RECT{75, 0, 225, 150})));
    const auto frameOf = [&](int index) {
        PagePicture picture;
        EXPECT_TRUE(model.GetPicture(index, picture));
        const POINT* p = picture.frame.points;
        return RECT{p[0].x, p[0].y, p[2].x, p[2].y};
    };
    model.RescaleCropFrames(large);
    RECT area = model.GetCropArea();
    EXPECT_TRUE(EqualRect(&large, &area));
    // Shown 700 x 350 from y 75, and 250 x 500 from x 225.
    const RECT wide = frameOf(0), tall = frameOf(1);
    EXPECT_EQ((std::vector<long>{350, 75, 700, 425}), (std::vector<long>{wide.left, wide.top, wide.right, wide.bottom}));
    EXPECT_EQ((std::vector<long>{225, 0, 475, 250}), (std::vector<long>{tall.left, tall.top, tall.right, tall.bottom}));
    model.RescaleCropFrames(RECT{0, 0, 0, 0});
    const RECT kept = frameOf(0);
    EXPECT_TRUE(EqualRect(&wide, &kept));
    area = model.GetCropArea();
    EXPECT_TRUE(EqualRect(&large, &area));
    // An odd size and back.
    model.RescaleCropFrames(RECT{0, 0, 777, 333});
    model.RescaleCropFrames(large);
    model.RescaleCropFrames(small);
    const RECT back = frameOf(0);
    EXPECT_EQ((std::vector<long>{150, 75, 300, 225}), (std::vector<long>{back.left, back.top, back.right, back.bottom}));

    // The fitted frame, shrunk in the small area, then with room for it whole, then narrower.
    const auto fittedNow = [&] {
        const RECT r = frameOf(2);
        return std::vector<long>{r.left, r.top, r.right, r.bottom};
    };
    EXPECT_EQ((std::vector<long>{0, 37, 300, 262}), fresh(small));
    EXPECT_EQ(fresh(small), fittedNow());
    model.RescaleCropFrames(large);
    EXPECT_EQ((std::vector<long>{17, 0, 683, 500}), fresh(large));
    EXPECT_EQ(fresh(large), fittedNow()) << "room for it whole";
    model.RescaleCropFrames(narrow);
    EXPECT_EQ((std::vector<long>{0, 137, 300, 362}), fresh(narrow));
    EXPECT_EQ(fresh(narrow), fittedNow()) << "shrunk into the narrower area";
}

TEST(PagesManageTest, PlaceholdersCarryTheIcon)
{
    CPagesManage model;
    ASSERT_TRUE(model.AddPlaceholder(0xFFFFE488, 50, 200));
    PagePicture picture;
    ASSERT_TRUE(model.GetPicture(0, picture));
    EXPECT_FALSE(picture.hasPicture);
    ASSERT_EQ(picture.image->GetWidth(), 128u);
    ASSERT_EQ(picture.image->GetHeight(), 512u);
    EXPECT_EQ(At(*picture.image, 2, 2), RGB(0xFF, 0xE4, 0x88));
    // The 64-pixel icon in the middle: the pixels there are not all the fill colour.
    int drawn = 0;
    for (long y = 224; y < 288; y += 4)
        for (long x = 32; x < 96; x += 4)
            drawn += At(*picture.image, x, y) != RGB(0xFF, 0xE4, 0x88);
    EXPECT_GT(drawn, 20);
    EXPECT_EQ(At(*picture.image, 32 - 4, 256), RGB(0xFF, 0xE4, 0x88));
}

TEST(PagesManageTest, SyncMatchesPicturesToSlots)
{
    CountingOwner owner;
    CPagesManage model;
    model.SetOwner(&owner);
    std::string four = "<Slots>";
    for (int i = 0; i < 4; ++i)
        four += SquareSlot("fill=\"0xFF102030\"", "");
    four += "</Slots>";
    ASSERT_TRUE(ReadSlots(model.m_template, four));
    ASSERT_TRUE(model.AddImage(Quadrants(200, 100), false, L"a.jpg"));
    ASSERT_TRUE(model.AddImage(Quadrants(100, 200), false, L"b.jpg"));
    ASSERT_TRUE(model.SyncWithTemplate());
    ASSERT_EQ(model.GetPictureCount(), 4);
    PagePicture third;
    ASSERT_TRUE(model.GetPicture(2, third));
    EXPECT_FALSE(third.hasPicture);
    EXPECT_EQ(third.image->GetWidth(), 128u); // a 100 x 100 slot's placeholder
    EXPECT_GT(owner.locks.load(), 0);
    // Two placeholders are not exchanged; a picture and a placeholder are.
    EXPECT_FALSE(model.SwapPictureContents(2, 3));
    EXPECT_TRUE(model.SwapPictureContents(0, 3));
    EXPECT_TRUE(model.SwapPictureContents(0, 3));
    // A square slot's frame: the picture's longer side, the slot's aspect.
    PagePicture first;
    ASSERT_TRUE(model.GetPicture(0, first));
    EXPECT_EQ(first.frame.points[2].x - first.frame.points[0].x, first.frame.points[2].y - first.frame.points[0].y);

    ASSERT_TRUE(ReadSlots(model.m_template, "<Slots>" + SquareSlot("", "") + "</Slots>"));
    ASSERT_TRUE(model.SyncWithTemplate());
    ASSERT_EQ(model.GetPictureCount(), 2);
    EXPECT_TRUE(model.HasAnyPicture());
    PagePicture second;
    ASSERT_TRUE(model.GetPicture(1, second));
    EXPECT_TRUE(second.hasPicture);
    EXPECT_EQ(second.path, L"b.jpg");
}

TEST(PagesManageTest, JobsPerLayout)
{
    CPagesManage model;
    for (int i = 0; i < 3; ++i)
        model.AddImage(Quadrants(80, 60), false, L"");
    // The free layout: every picture, as free layers.
    model.m_template.m_noTemplate = 1;
    std::vector<RenderResult> results = RenderAll(model);
    ASSERT_EQ(results.size(), 3u);
    for (const RenderResult& r : results)
        EXPECT_EQ(r.kind, kResultNewFree);
    model.QueuePicture(1);
    model.StopSlotThreads();
    results = model.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, kResultUpdateFree);
    EXPECT_EQ(results[0].slot, 1);
    // A template of two slots: only as many as there are slots, scaled to their boxes.
    ASSERT_TRUE(ReadSlots(model.m_template, "<Slots>" + SquareSlot("", "") + SquareSlot("", "") + "</Slots>"));
    results = RenderAll(model);
    ASSERT_EQ(results.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[size_t(i)].kind, kResultNewSlot);
        EXPECT_EQ(results[size_t(i)].slot, i);
        EXPECT_EQ(results[size_t(i)].image.GetWidth(), 100u);
    }
}

TEST(PagesManageTest, QueueDuringAPassJoinsIt)
{
    CountingOwner owner;
    CPagesManage model;
    model.SetOwner(&owner);
    // Large boxes make each job slow enough for the pass to be running when the job comes.
    std::string slots = "<Slots>";
    for (int i = 0; i < 12; ++i)
        slots += "<Slot><box x=\"0\" y=\"0\" width=\"3000\" height=\"3000\"/></Slot>";
    ASSERT_TRUE(ReadSlots(model.m_template, slots + "</Slots>"));
    for (int i = 0; i < 12; ++i)
        model.AddImage(Quadrants(600, 600), false, L"");
    model.SetCurrentIndex(5);
    model.QueueAllPictures();
    ASSERT_TRUE(model.IsRendering());
    model.QueuePicture(0);
    model.StopSlotThreads();
    EXPECT_EQ(owner.notices.load(), 1);
    EXPECT_EQ(model.TakeResults().size(), 13u);
    EXPECT_EQ(model.GetCurrentIndex(), 5);
}

// Adding pictures and closing the page stop a pass after the job in hand: the jobs it leaves
// are kept, and queued again they all run.
TEST(PagesManageTest, CancelEndsAPassAfterTheJobInHandAndKeepsWhatItLeft)
{
    CountingOwner owner;
    CPagesManage model;
    model.SetOwner(&owner);
    std::string slots = "<Slots>";
    for (int i = 0; i < 12; ++i)
        slots += "<Slot><box x=\"0\" y=\"0\" width=\"3000\" height=\"3000\"/></Slot>";
    ASSERT_TRUE(ReadSlots(model.m_template, slots + "</Slots>"));
    for (int i = 0; i < 12; ++i)
        model.AddImage(Quadrants(600, 600), false, L"");
    model.QueueAllPictures();
    ASSERT_TRUE(model.IsRendering());
    model.CancelRendering();
    EXPECT_FALSE(model.IsRendering());
    const size_t done = model.TakeResults().size();
    const std::vector<RenderJob> left = model.TakeDroppedJobs();
    EXPECT_LT(done, 12u);
    EXPECT_EQ(12u, done + left.size());
    EXPECT_TRUE(model.TakeDroppedJobs().empty());
    model.QueueJobs(left);
    model.StopSlotThreads();
    EXPECT_EQ(left.size(), model.TakeResults().size());
}

// A render waiting for a worker, or an image not laid in yet, names its picture by identity: a
// picture removed takes its own with it, and every other keeps its own, wherever it moved.
TEST(PagesManageTest, PendingRendersStayWithTheirPictureThroughARemovalAndAMove)
{
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(200, 200, 0)};
    const auto solid = [](COLORREF colour) {
        CZVImage image;
        image.Create(80, 80, 24);
        image.SetRectColor(RECT{0, 0, 80, 80}, CxImage::RGBtoRGBQUAD(colour));
        return image;
    };
    const auto middle = [](const RenderResult& r) { return At(r.image, long(r.image.GetWidth()) / 2, long(r.image.GetHeight()) / 2); };
    struct Case {
        const char* name;
        bool slots;
    } cases[] = {{"three slots", true}, {"a free page", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingOwner owner;
        CPagesManage model;
        model.SetOwner(&owner);
        if (c.slots)
            ASSERT_TRUE(ReadSlots(model.m_template, "<Slots>" + SquareSlot("", "") + SquareSlot("", "") + SquareSlot("", "") + "</Slots>"));
        else
            model.m_template.m_noTemplate = 1;
        std::vector<uint32_t> ids;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(model.AddImage(solid(colours[i]), false, L""));
            ids.push_back(model.GetPictureId(i));
        }
        const auto colourOf = [&](uint32_t id) {
            const auto at = std::find(ids.begin(), ids.end(), id);
            return at == ids.end() ? COLORREF(-1) : colours[at - ids.begin()];
        };
        // Images rendered and not laid in yet: the first picture goes, and the later ones move up.
        model.QueueAllPictures();
        model.StopSlotThreads();
        model.RemovePicture(0);
        std::vector<RenderResult> results = model.TakeResults();
        EXPECT_EQ(results.size(), 2u);
        for (const RenderResult& r : results) {
            EXPECT_NE(r.pictureId, ids[0]) << "an image of the picture removed";
            EXPECT_NE(r.pictureId, 0u);
            EXPECT_TRUE(Near(middle(r), colourOf(r.pictureId))) << "slot " << r.slot;
        }
        // Renders left by a pass that a removal stopped: the pass holds before its second job,
        // the third picture goes meanwhile, and what is left is rendered for its own pictures.
        ASSERT_TRUE(model.AddImage(solid(colours[3]), false, L""));
        ids.push_back(model.GetPictureId(2));
        std::atomic<int> seen{0};
        std::atomic<bool> held{false};
        model.beforeRender = [&](uint32_t) {
            if (seen++ != 1)
                return;
            held = true;
            while (!model.StopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        model.QueueAllPictures();
        for (int wait = 0; wait < 60000 && !held; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(held.load()) << "the pass reached its second job";
        const uint32_t removed = model.GetPictureId(1);
        model.RemovePicture(1);
        // Two pictures change places in the list, their renders and images with them.
        model.SwapListPlaces(0, 1);
        model.FinishRendering();
        model.beforeRender = nullptr;
        results = model.TakeResults();
        std::vector<uint32_t> rendered;
        for (const RenderResult& r : results) {
            rendered.push_back(r.pictureId);
            EXPECT_TRUE(Near(middle(r), colourOf(r.pictureId))) << "slot " << r.slot;
        }
        EXPECT_EQ(std::count(rendered.begin(), rendered.end(), model.GetPictureId(0)), 1);
        EXPECT_EQ(std::count(rendered.begin(), rendered.end(), model.GetPictureId(1)), 1);
        // The picture removed had its job in hand: its image, done as the pass stopped, went with it.
        EXPECT_EQ(std::count(rendered.begin(), rendered.end(), removed), 0);
    }
}

TEST(PagesManageTest, NoJobLostAsTheWorkerFinishes)
{
    CountingOwner owner;
    CPagesManage model;
    model.SetOwner(&owner);
    model.m_template.m_noTemplate = 1;
    model.AddImage(Quadrants(8, 8), false, L"");
    model.AddImage(Quadrants(8, 8), false, L"");
    model.SetCurrentIndex(0);
    const int rounds = 1000;
    size_t results = 0;
    for (int i = 0; i < rounds; ++i) {
        model.QueuePicture(1);
        // Now and then the next job comes right as the worker leaves, or just after.
        if (i % 3 == 0)
            std::this_thread::yield();
        EXPECT_EQ(model.GetCurrentIndex(), 0);
        results += model.TakeResults().size();
    }
    model.StopSlotThreads();
    results += model.TakeResults().size();
    EXPECT_EQ(results, size_t(rounds));
    EXPECT_GE(owner.notices.load(), 1);
    EXPECT_FALSE(model.IsRendering());
    EXPECT_EQ(model.GetCurrentIndex(), 0);
}

// A free picture is bound to its layer itself: whatever layer goes or moves, and whatever
// picture leaves or comes, every other picture keeps its own layer, and new ones have none until
// theirs goes in.
TEST(PagesManageTest, AFreePictureKeepsItsOwnLayerWhateverGoes)
{
    CPagesManage model;
    model.m_template.m_noTemplate = 1;
    for (int i = 0; i < 3; ++i)
        model.AddImage(Quadrants(80, 60), false, L"");
    // The page: A on layer serial 11, a text (serial 12), B on 13, C on 14.
    model.BindLayer(0, 11);
    model.BindLayer(1, 13);
    model.BindLayer(2, 14);
    model.RemovePictureOnLayer(12);   // the text: no picture goes
    ASSERT_EQ(3, model.GetPictureCount());
    EXPECT_EQ((std::vector<uint32_t>{11, 13, 14}), model.GetPictureLayers());
    model.RemovePictureOnLayer(13);   // B: C keeps its layer
    ASSERT_EQ(2, model.GetPictureCount());
    EXPECT_EQ((std::vector<uint32_t>{11, 14}), model.GetPictureLayers());
    EXPECT_EQ(1, model.FindPictureByLayer(14));
    EXPECT_EQ(-1, model.FindPictureByLayer(0));
    // New pictures wait for their own layers; a layer goes to one picture only.
    model.AddImage(Quadrants(60, 80), false, L"");
    model.QueueUnlaid(2);
    model.StopSlotThreads();
    EXPECT_EQ(0u, model.GetPictureLayer(2));
    model.BindLayer(2, 11);
    EXPECT_EQ((std::vector<uint32_t>{0, 14, 11}), model.GetPictureLayers());
    // Two pictures changing places in the list take their layers, crops and renders along.
    model.SetCurrentIndex(1);
    model.SwapListPlaces(1, 2);
    EXPECT_EQ((std::vector<uint32_t>{0, 11, 14}), model.GetPictureLayers());
    EXPECT_EQ(2, model.GetCurrentIndex());
}

// The worker never moves the current picture, a reset requested neither: the combiner's view
// chooses the first cell on the window's thread as it lays the pass in.
TEST(PagesManageTest, CombinerResetLeavesTheCurrentPictureToTheWindow)
{
    CountingOwner owner;
    owner.combiner = true;
    owner.reset = true;
    CPagesManage model;
    model.SetOwner(&owner);
    model.m_template.m_noTemplate = 1;
    model.AddImage(Quadrants(8, 8), false, L"");
    model.AddImage(Quadrants(8, 8), false, L"");
    EXPECT_EQ(model.GetCurrentIndex(), 1);
    RenderAll(model);
    EXPECT_EQ(model.GetCurrentIndex(), 1);
    EXPECT_FALSE(owner.reset);
    EXPECT_EQ(owner.notices.load(), 1);
}

// The current picture is the picture the user chose, whatever the others do: a picture put in
// before it, one removed before it, a move of it in the list, its own removal (none is current
// then), and a slot permutation, where the slot the user chose stays chosen and the photo that
// left it keeps its own identity (a picture handed out comes back to it). Pictures are told by
// the image each holds.
TEST(PagesManageTest, TheCurrentPictureIsHeldByWhatItIsNotWhereItStands)
{
    enum class Route { InsertBefore, InsertAfter, RemoveBefore, RemoveItself, MoveInTheList, SlotPermutation };
    const struct {
        const char* name;
        Route route;
        int current;     // the current picture's index after it, -1 for none
    } cases[] = {
        {"a picture put in before it", Route::InsertBefore, 3},
        {"a picture put in after it", Route::InsertAfter, 2},
        {"a picture removed before it", Route::RemoveBefore, 1},
        {"its own removal", Route::RemoveItself, -1},
        {"moved in the list", Route::MoveInTheList, 0},
        {"its slot's photo swapped with another slot's", Route::SlotPermutation, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPagesManage model;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(model.AddImage(Quadrants(8 + i, 8), false, L""));
        model.SetCurrentIndex(2);
        const std::shared_ptr<const CKQImageFile> chosen = model.GetCurrentImage();
        ASSERT_NE(nullptr, chosen);
        const uint32_t chosenId = model.GetPictureId(2);
        switch (c.route) {
        case Route::InsertBefore: ASSERT_TRUE(model.InsertImage(0, Quadrants(20, 20))); break;
        case Route::InsertAfter: ASSERT_TRUE(model.InsertImage(3, Quadrants(20, 20))); break;
        case Route::RemoveBefore: model.RemovePicture(1); break;
        case Route::RemoveItself: model.RemovePicture(2); break;
        case Route::MoveInTheList: model.SwapListPlaces(2, 0); break;
        case Route::SlotPermutation: ASSERT_TRUE(model.SwapPictureContents(2, 0)); break;
        }
        EXPECT_EQ(c.current, model.GetCurrentIndex());
        if (c.route == Route::SlotPermutation) {
            // The slot stays chosen, showing the other photo; the photo that left keeps its identity.
            EXPECT_NE(chosen, model.GetCurrentImage());
            EXPECT_EQ(0, model.FindPictureById(chosenId));
            EXPECT_EQ(0, model.FindPictureByImage(chosen.get()));
        } else if (c.current >= 0) {
            EXPECT_EQ(chosen, model.GetCurrentImage()) << "the same picture";
            EXPECT_EQ(c.current, model.FindPictureById(chosenId));
        } else {
            EXPECT_EQ(nullptr, model.GetCurrentImage());
            EXPECT_EQ(-1, model.FindPictureById(chosenId));
        }
        // A render of the current picture is of that picture too.
        CZVImage rendered;
        EXPECT_EQ(c.current >= 0, model.RenderCurrentPicture(rendered));
    }
}

// The combiner's cells, rendered on several workers: each result is its own picture's, and a
// picture of its cell's aspect comes whole and pixel for pixel, though the crop area it is
// framed in is ten times smaller (its frame lies on crop-area pixels).
TEST(PagesManageTest, CombinerCellsComeWholeEachFromItsPicture)
{
    CPagesManage model;
    model.SetCropArea(RECT{0, 0, 256, 256});
    model.m_template.m_combineLayout = 1;
    const long width = 1706, height = 960;
    const auto pixel = [](long x, long y, int picture) { return RGB(x % 251, y % 241, picture * 25); };
    for (int i = 0; i < 9; ++i) {
        CZVImage picture;
        ASSERT_TRUE(picture.Create(DWORD(width), DWORD(height), 24));
        for (long y = 0; y < height; ++y) {
            BYTE* row = picture.GetBits() + size_t(height - 1 - y) * picture.GetEffWidth();
            for (long x = 0; x < width; ++x) {
                const COLORREF c = pixel(x, y, i);
                row[3 * x] = GetBValue(c);
                row[3 * x + 1] = GetGValue(c);
                row[3 * x + 2] = GetRValue(c);
            }
        }
        ASSERT_TRUE(model.AddImage(std::move(picture), false, nullptr));
        model.AddGridCell(int32_t(width), int32_t(height), 0, 3, i);
    }
    model.FitAllPictures();
    const std::vector<RenderResult> results = RenderAll(model);
    ASSERT_EQ(9u, results.size());
    std::vector<bool> seen(9, false);
    for (const RenderResult& r : results) {
        ASSERT_TRUE(r.slot >= 0 && r.slot < 9) << r.slot;
        seen[size_t(r.slot)] = true;
        ASSERT_EQ(DWORD(width), r.image.GetWidth()) << r.slot;
        ASSERT_EQ(DWORD(height), r.image.GetHeight()) << r.slot;
        for (POINT p : {POINT{0, 0}, POINT{width - 1, 0}, POINT{853, 480}, POINT{0, height - 1}, POINT{width - 1, height - 1}})
            EXPECT_EQ(pixel(p.x, p.y, r.slot), At(r.image, p.x, p.y)) << "cell " << r.slot << " at " << p.x << "," << p.y;
    }
    EXPECT_EQ(std::vector<bool>(9, true), seen);
}

// One 200 x 200 quadrant picture in a 200 x 200 crop area (shown at its size), one slot.
class SlotRenderTest : public ::testing::Test {
protected:
    void Load(const std::string& slot, RECT frame)
    {
        ASSERT_TRUE(ReadSlots(model.m_template, "<Slots>" + slot + "</Slots>"));
        model.SetCropArea(RECT{0, 0, 200, 200});
        ASSERT_TRUE(model.AddImage(Quadrants(200, 200), false, L""));
        ASSERT_TRUE(model.SetCurrentFrame(FrameOf(frame)));
    }
    CZVImage RenderOne()
    {
        std::vector<RenderResult> results = RenderAll(model);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? CZVImage() : std::move(results[0].image);
    }
    CPagesManage model;
};

TEST_F(SlotRenderTest, FrameOnOneQuadrant)
{
    Load(SquareSlot("", ""), RECT{100, 0, 200, 100});
    const CZVImage image = RenderOne();
    ASSERT_EQ(image.GetWidth(), 100u);
    for (POINT p : {POINT{5, 5}, POINT{50, 50}, POINT{94, 94}})
        EXPECT_TRUE(Near(At(image, p.x, p.y), kQuadrants[1])) << p.x << "," << p.y;
}

TEST_F(SlotRenderTest, FrameBeyondThePictureShowsTheFill)
{
    Load(SquareSlot("fill=\"0xFF336699\"", ""), RECT{150, 100, 250, 200});
    const CZVImage image = RenderOne();
    ASSERT_EQ(image.GetWidth(), 100u);
    // Half of the frame lies on the yellow quadrant, half beyond the picture: not stretched.
    EXPECT_TRUE(Near(At(image, 20, 50), kQuadrants[3]));
    EXPECT_TRUE(Near(At(image, 80, 50), RGB(0x33, 0x66, 0x99)));
}

// What another mode gets of a slot is the part of the picture the frame shows, at the picture's
// own pixels, never the fill where the frame reaches past the picture; what comes back in that
// size goes where it was cut (the rest and the frame kept); in another size it becomes the picture.
TEST_F(SlotRenderTest, TheShownPartLeavesTheFillOutAndGoesBackWhereItWasCut)
{
    Load(SquareSlot("fill=\"0xFF336699\"", ""), RECT{150, 100, 250, 200});
    CZVImage part;
    RECT where = {};
    ASSERT_TRUE(model.CutShownPart(0, part, where));
    EXPECT_EQ(150, where.left);
    EXPECT_EQ(100, where.top);
    EXPECT_EQ(200, where.right);
    EXPECT_EQ(200, where.bottom);
    ASSERT_EQ(50u, part.GetWidth());
    ASSERT_EQ(100u, part.GetHeight());
    for (POINT p : {POINT{2, 2}, POINT{25, 50}, POINT{47, 97}})
        EXPECT_TRUE(Near(At(part, p.x, p.y), kQuadrants[3])) << "the picture alone at " << p.x << "," << p.y;

    CZVImage changed(part);
    changed.SetRectColor(RECT{0, 0, 50, 100}, RGBQUAD{0, 0, 255, 0});
    ASSERT_TRUE(model.PutShownPart(0, changed, where));
    PagePicture back;
    ASSERT_TRUE(model.GetPicture(0, back));
    ASSERT_EQ(200u, back.image->GetWidth());
    ASSERT_EQ(200u, back.image->GetHeight());
    EXPECT_TRUE(Near(At(*back.image, 175, 150), RGB(255, 0, 0))) << "the change where it was cut";
    EXPECT_TRUE(Near(At(*back.image, 125, 150), kQuadrants[3])) << "the rest kept";
    EXPECT_TRUE(Near(At(*back.image, 50, 150), kQuadrants[2]));
    EXPECT_TRUE(Near(At(*back.image, 50, 50), kQuadrants[0]));
    const CRotateTracker frame = FrameOf(RECT{150, 100, 250, 200});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.points[i].x, back.frame.points[i].x) << "the frame kept, corner " << i;
        EXPECT_EQ(frame.points[i].y, back.frame.points[i].y);
    }

    // Of another shape it is not laid into the part (the caller adds it as a picture of its
    // own): the photo stays whole. Of the part's shape at another size it is scaled into it.
    CZVImage other;
    ASSERT_TRUE(other.Create(30, 20, 24));
    EXPECT_FALSE(model.PutShownPart(0, other, where));
    ASSERT_TRUE(model.GetPicture(0, back));
    EXPECT_EQ(200u, back.image->GetWidth()) << "the photo kept whole";
    EXPECT_EQ(200u, back.image->GetHeight());
    CZVImage half;
    ASSERT_TRUE(half.Create(25, 50, 24));
    half.SetRectColor(RECT{0, 0, 25, 50}, RGBQUAD{0, 255, 0, 0});
    ASSERT_TRUE(model.PutShownPart(0, half, where));
    ASSERT_TRUE(model.GetPicture(0, back));
    EXPECT_EQ(200u, back.image->GetWidth());
    EXPECT_TRUE(Near(At(*back.image, 175, 150), RGB(0, 255, 0))) << "scaled into the part";
    EXPECT_TRUE(Near(At(*back.image, 50, 50), kQuadrants[0])) << "the rest kept";
}

TEST_F(SlotRenderTest, FrameWhollyOutsideStillGivesTheSlotItsLayer)
{
    Load(SquareSlot("fill=\"0xFF336699\"", ""), RECT{300, 300, 400, 400});
    const CZVImage image = RenderOne();
    ASSERT_TRUE(image.IsValid());
    EXPECT_TRUE(Near(At(image, 50, 50), RGB(0x33, 0x66, 0x99)));
}

// A picture fitted to its slot whose frame the crop area had to shrink (a portrait in a slot
// three times wider than high: the frame as high as the picture would be wider than the area) is
// cut where that frame lies, a band across the picture's middle with the fill at its sides, not
// the picture's whole height.
TEST(PagesManageTest, AFittedFrameTheCropAreaShrankCutsWhereItLies)
{
    CPagesManage model;
    ASSERT_TRUE(ReadSlots(model.m_template, "<Slots><Slot width=\"300\" height=\"100\" fill=\"0xFF336699\">"
                                            "<box x=\"0\" y=\"0\" width=\"300\" height=\"100\"/></Slot></Slots>"));
    model.SetCropArea(RECT{0, 0, 200, 200});
    ASSERT_TRUE(model.AddImage(Quadrants(100, 200), false, L""));
    model.FitAllPictures();
    PagePicture fitted;
    ASSERT_TRUE(model.GetPicture(0, fitted));
    // The frame: the area's width, a third of it high, centred; the picture is shown 100 x 200
    // from x 50, so the frame lies on its columns -50..150 and rows 67..133.
    EXPECT_EQ(0, fitted.frame.points[0].x);
    EXPECT_EQ(200, fitted.frame.points[2].x);
    EXPECT_EQ(66, fitted.frame.points[2].y - fitted.frame.points[0].y);
    std::vector<RenderResult> results = RenderAll(model);
    ASSERT_EQ(1u, results.size());
    const CZVImage& image = results[0].image;
    ASSERT_EQ(300u, image.GetWidth());
    ASSERT_EQ(100u, image.GetHeight());
    const struct {
        POINT at;
        COLORREF colour;
    } points[] = {
        {{20, 50}, RGB(0x33, 0x66, 0x99)},  // left of the picture
        {{100, 10}, kQuadrants[0]},         // column 17, row 74
        {{200, 10}, kQuadrants[1]},         // column 83, row 74
        {{100, 90}, kQuadrants[2]},         // column 17, row 127
        {{200, 90}, kQuadrants[3]},         // column 83, row 127
        {{280, 50}, RGB(0x33, 0x66, 0x99)}, // right of it
    };
    for (const auto& p : points)
        EXPECT_TRUE(Near(At(image, p.at.x, p.at.y), p.colour)) << p.at.x << "," << p.at.y;
}

TEST_F(SlotRenderTest, HeartIsClippedWithItsBorder)
{
    Load(SquareSlot("border=\"6\" bordercolor=\"0xFF0000FF\"", kHeart), RECT{0, 0, 100, 100});
    const CZVImage image = RenderOne();
    ASSERT_TRUE(image.AlphaIsValid());
    EXPECT_EQ(AlphaAt(image, 2, 2), 0);
    EXPECT_EQ(AlphaAt(image, 97, 97), 0);
    EXPECT_EQ(AlphaAt(image, 50, 60), 255);
    EXPECT_TRUE(Near(At(image, 50, 60), kQuadrants[0]));
    // The first opaque pixel from the left of a middle row is the border's blue.
    long x = 0;
    while (x < 100 && AlphaAt(image, x, 50) < 200)
        ++x;
    ASSERT_LT(x, 50);
    EXPECT_TRUE(Near(At(image, x + 1, 50), RGB(0, 0, 255), 60));
}

TEST_F(SlotRenderTest, CombineLayoutHasNoMask)
{
    Load(SquareSlot("border=\"6\"", kHeart), RECT{0, 0, 100, 100});
    model.m_template.m_combineLayout = 1;
    const CZVImage image = RenderOne();
    EXPECT_EQ(AlphaAt(image, 2, 2), 255);
    EXPECT_TRUE(Near(At(image, 2, 2), kQuadrants[0]));
}

// A rectangle slot away from the page's corner, outside the combine layout, is clipped to its
// own box: the whole picture stays visible.
TEST_F(SlotRenderTest, RectangleSlotAwayFromTheCorner)
{
    model.m_template.Lock().AddRectSlot(RECT{60, 40, 160, 140});
    model.SetCropArea(RECT{0, 0, 200, 200});
    ASSERT_TRUE(model.AddImage(Quadrants(200, 200), false, L""));
    ASSERT_TRUE(model.SetCurrentFrame(FrameOf(RECT{0, 0, 100, 100})));
    const CZVImage image = RenderOne();
    ASSERT_EQ(image.GetWidth(), 100u);
    for (POINT p : {POINT{1, 1}, POINT{50, 50}, POINT{98, 98}}) {
        EXPECT_EQ(AlphaAt(image, p.x, p.y), 255) << p.x << "," << p.y;
        EXPECT_TRUE(Near(At(image, p.x, p.y), kQuadrants[0])) << p.x << "," << p.y;
    }
}

TEST_F(SlotRenderTest, SceneAngleTurnsThePicture)
{
    // The left half: red over blue. Turned a quarter, the colours lie side by side.
    Load(SquareSlot("a=\"90\"", ""), RECT{0, 0, 100, 200});
    const CZVImage plain = RenderOne();
    EXPECT_FALSE(Near(At(plain, 50, 10), At(plain, 50, 90)));
    model.m_template.m_pageKind = 1;
    const CZVImage turned = RenderOne();
    EXPECT_TRUE(Near(At(turned, 50, 10), At(turned, 50, 90)));
    EXPECT_FALSE(Near(At(turned, 10, 50), At(turned, 90, 50)));
}

TEST_F(SlotRenderTest, CurrentPictureCutsTheTurnedFrame)
{
    Load("<Slot><box x=\"0\" y=\"0\" width=\"0\" height=\"0\"/></Slot>", RECT{50, 50, 150, 150});
    CZVImage straight;
    ASSERT_TRUE(model.RenderCurrentPicture(straight));
    EXPECT_NEAR(long(straight.GetWidth()), 100, 2);
    EXPECT_NEAR(long(straight.GetHeight()), 100, 2);
    // The worker cuts between corners 0 and 2; the synchronous cut takes all four.
    CRotateTracker frame = FrameOf(RECT{50, 50, 150, 150});
    frame.Rotate(float(3.14159265358979 / 4));
    ASSERT_TRUE(model.SetCurrentFrame(frame));
    CZVImage turned;
    ASSERT_TRUE(model.RenderCurrentPicture(turned));
    EXPECT_NEAR(long(turned.GetWidth()), 141, 3);
    EXPECT_NEAR(long(turned.GetHeight()), 141, 3);
}

TEST(PagesManageTest, EmptyCropAreaIsIgnored)
{
    CPagesManage model;
    RECT area = model.GetCropArea();
    EXPECT_EQ(area.right, 256);
    EXPECT_EQ(area.bottom, 256);
    model.SetCropArea(RECT{0, 0, 320, 200});
    model.SetCropArea(RECT{0, 0, 0, 0});
    model.SetCropArea(RECT{0, 0, 320, 0});
    area = model.GetCropArea();
    EXPECT_EQ(area.right, 320);
    EXPECT_EQ(area.bottom, 200);
}

TEST(PagesManageTest, FilesKeepAtMostSixHundredPixelsUpright)
{
    testsupport::TempFolder folder;
    const struct {
        const wchar_t* name;
        long width, height;
        int orientation;
        long keptWidth, keptHeight;
    } cases[] = {
        {L"wide.jpg", 1200, 500, 0, 600, 250},
        {L"side.jpg", 1600, 1200, 6, 600, 800},
        {L"small.png", 300, 200, 0, 300, 200},
    };
    CPagesManage model;
    for (const auto& c : cases) {
        const std::wstring path = folder.At(c.name);
        CZVImage picture = Quadrants(c.width, c.height);
        ASSERT_TRUE(picture.Save(path.c_str()));
        if (c.orientation)
            ASSERT_TRUE(testsupport::AddExif(path, c.orientation, nullptr));
        ASSERT_TRUE(model.AddImageFile(path.c_str()));
        PagePicture added;
        ASSERT_TRUE(model.GetPicture(model.GetPictureCount() - 1, added));
        EXPECT_EQ(long(added.image->GetWidth()), c.keptWidth);
        EXPECT_EQ(long(added.image->GetHeight()), c.keptHeight);
        EXPECT_EQ(added.path, path);
    }
    // Turned upright: the top left quadrant of the stored picture (red) is now at the top right.
    PagePicture side;
    ASSERT_TRUE(model.GetPicture(1, side));
    EXPECT_TRUE(Near(At(*side.image, 550, 50), kQuadrants[0], 40));
    EXPECT_FALSE(model.AddImageFile(folder.At(L"missing.jpg").c_str()));
    EXPECT_EQ(model.GetPictureCount(), 3);
}

// The clipboard emptied before and after.
struct ClipboardScope {
    ClipboardScope() { Empty(); }
    ~ClipboardScope() { Empty(); }
    static void Empty()
    {
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
};

bool PutBlock(UINT format, const std::vector<BYTE>& bytes)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    const bool ok = ::SetClipboardData(format, block) != nullptr;
    ::CloseClipboard();
    return ok;
}

TEST(PagesManageTest, ClipboardRoundTrips)
{
    ClipboardScope scope;
    CPagesManage model;
    CZVImage plain = Quadrants(40, 30);
    CZVImage clear = Quadrants(40, 30);
    clear.AlphaCreate();
    clear.AlphaSet(5, 5, 0);
    for (const CZVImage* picture : {&plain, &clear}) {
        ASSERT_TRUE(model.AddImage(*picture, false, L""));
        ASSERT_TRUE(model.CopyCurrentToClipboard(nullptr));
        ASSERT_TRUE(model.PasteAsPictures(nullptr));
        const std::shared_ptr<const CKQImageFile> pasted = model.GetCurrentImage();
        ASSERT_EQ(pasted->GetWidth(), 40u);
        EXPECT_EQ(At(*pasted, 30, 25), kQuadrants[3]);
        // Alpha travels in the private block only.
        EXPECT_EQ(pasted->AlphaIsValid(), picture->AlphaIsValid());
    }
    // A metafile is drawn on white at its bounds.
    HDC dc = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ::Rectangle(dc, 0, 0, 300, 200);
    HENHMETAFILE metafile = ::CloseEnhMetaFile(dc);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ASSERT_TRUE(::SetClipboardData(CF_ENHMETAFILE, metafile));
    ::CloseClipboard();
    const int before = model.GetPictureCount();
    ASSERT_TRUE(model.PasteIntoCurrent(nullptr));
    EXPECT_EQ(model.GetPictureCount(), before);
    EXPECT_GT(model.GetCurrentImage()->GetWidth(), 50u);
}

TEST(PagesManageTest, ClipboardRefusesWhatTheReaderRefuses)
{
    ClipboardScope scope;
    CPagesManage model;
    CZVImage picture = Quadrants(40, 30);
    picture.AlphaCreate();
    std::vector<BYTE> dump(picture.DumpSize());
    picture.Dump(dump.data());
    // Claims the whole picture but carries half of it.
    dump.resize(dump.size() / 2);
    ASSERT_TRUE(PutBlock(PrivateImageClipboardFormat(), dump));
    EXPECT_FALSE(model.PasteAsPictures(nullptr));
    EXPECT_EQ(model.GetPictureCount(), 0);
    EXPECT_FALSE(model.PasteIntoCurrent(nullptr));
    EXPECT_FALSE(model.CopyCurrentToClipboard(nullptr));
}

} // namespace
