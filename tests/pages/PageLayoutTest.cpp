// The page view's arithmetic: the page fitted into the window, the random-placement settings as
// read from a hand-edited profile, free pictures placed with a seeded source, and the layer
// commands' enable rules.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include "LayeredManage.h"
#include "PageLayout.h"

namespace {

TEST(PageLayoutTest, PageFitsTheWindow)
{
    const struct {
        SIZE page;
        RECT client;
        float zoom;
        int offsetX, offsetY;
        bool scrollX, scrollY;
    } cases[] = {
        // Fills the width exactly (which counts as scrolling), centred vertically.
        {{2000, 1000}, {0, 0, 1000, 800}, 0.5f, 0, 150, true, false},
        // Smaller than the window: shown at 1:1, centred both ways.
        {{400, 300}, {0, 0, 1000, 800}, 1.0f, 300, 250, false, false},
        // A tall page: the height fills the window.
        {{500, 1600}, {0, 0, 1000, 800}, 0.5f, 375, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.cx << " x " << c.page.cy);
        const PageFit fit = FitPageToClient(c.page, c.client);
        EXPECT_FLOAT_EQ(c.zoom, fit.zoom);
        EXPECT_EQ(c.offsetX, fit.offsetX);
        EXPECT_EQ(c.offsetY, fit.offsetY);
        EXPECT_EQ(c.scrollX, fit.scrollX);
        EXPECT_EQ(c.scrollY, fit.scrollY);
    }
}

class MapProfile : public PlacementProfile {
public:
    int GetInt(const wchar_t* key, int defaultValue) override
    {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    void WriteInt(const wchar_t* key, int value) override { values[key] = value; }
    std::map<std::wstring, int> values;
};

TEST(PageLayoutTest, HandEditedSettingsAreMadeUsable)
{
    MapProfile empty;
    const RandomPlacement defaults = LoadPlacement(empty);
    EXPECT_EQ(300, defaults.sizeMin);
    EXPECT_EQ(400, defaults.sizeMax);
    EXPECT_EQ(3, defaults.columns);
    EXPECT_EQ(2, defaults.rows);

    MapProfile edited;
    edited.values = {{L"RandomSizeMin", 500}, {L"RandomSizeMax", 20}, {L"RandomAngleMin", -90},
                     {L"RandomAngleMax", 9000}, {L"RandomColumns", 0},  {L"RandomRows", 40}};
    const RandomPlacement p = LoadPlacement(edited);
    EXPECT_EQ(500, p.sizeMin);
    EXPECT_EQ(500, p.sizeMax);   // never below the minimum
    EXPECT_EQ(0, p.angleMin);
    EXPECT_EQ(720, p.angleMax);
    EXPECT_EQ(1, p.columns);
    EXPECT_EQ(6, p.rows);
    edited.values[L"RandomSizeMin"] = -5;
    EXPECT_EQ(1, LoadPlacement(edited).sizeMin);

    // Written back as read.
    MapProfile written;
    SavePlacement(p, written);
    EXPECT_EQ(500, written.values[L"RandomSizeMax"]);
    EXPECT_EQ(6, written.values[L"RandomRows"]);
}

RandomSource Seeded(unsigned seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int low, int high) { return high <= low ? low : std::uniform_int_distribution<int>(low, high)(*engine); };
}

// The middle of every range: the places are exact.
int Middle(int low, int high)
{
    return high <= low ? low : (low + high) / 2;
}

TEST(PageLayoutTest, FreePicturesFillTheGridCellsAndWrap)
{
    const PageOnScreen page = {SIZE{1200, 800}, 0.5f, 40, 30};
    const RandomPlacement settings;   // 3 x 2, boxes of 300 to 400
    const SIZE picture = {1000, 500};
    std::vector<FreePicturePlace> places;
    for (int cell = 0; cell < 7; ++cell)
        places.push_back(PlaceFreePicture(picture, page, settings, cell, 10, Middle));
    // 350-pixel boxes: the wide picture takes 350 x 175, outlined by a tenth of its height.
    EXPECT_EQ(350, places[0].width);
    EXPECT_EQ(175, places[0].height);
    EXPECT_EQ(17, places[0].outlineWidth);
    // Columns 200 window pixels apart, rows 200; the seventh picture is back in the first cell.
    EXPECT_FLOAT_EQ(places[0].x + 200, places[1].x);
    EXPECT_FLOAT_EQ(places[0].y, places[2].y);
    EXPECT_FLOAT_EQ(places[0].y + 200, places[3].y);
    EXPECT_FLOAT_EQ(places[0].x, places[6].x);
    EXPECT_FLOAT_EQ(places[0].y, places[6].y);
    // (30 random + 0 cell) x zoom + margin 1200 x 0.5 x 0.02 + offset would take the picture past
    // its cell (200 window pixels from 40): it ends at the cell's edge.
    EXPECT_FLOAT_EQ(40 + 200 - 175 * 0.5f * 2, places[0].x);
    EXPECT_LT(40 + 200, 30 * 0.5f + 12 + 40 + 175 * 0.5f * 2);
    // Two rows: the margin is a tenth of the page's height.
    EXPECT_FLOAT_EQ(30 * 0.5f + 40 + 30, places[0].y);

    // Every place with a seeded source lies on the page.
    const RandomSource random = Seeded(7);
    RandomPlacement unordered = settings;
    unordered.unordered = true;
    for (int cell = 0; cell < 40; ++cell) {
        const FreePicturePlace p = PlaceFreePicture(picture, page, cell % 2 ? unordered : settings, cell, 10, random);
        SCOPED_TRACE(cell);
        EXPECT_GE(p.x, 40.0f);
        EXPECT_GE(p.y, 30.0f);
        EXPECT_LE(p.x + p.width * 0.5f, 40 + 600.0f + 0.5f);
        EXPECT_LE(p.y + p.height * 0.5f, 30 + 400.0f + 0.5f);
        EXPECT_GE(p.width, 1);
    }
}

TEST(PageLayoutTest, PicturesLargerThanThePageSitAtItsCorner)
{
    const PageOnScreen page = {SIZE{200, 150}, 1.0f, 25, 35};
    RandomPlacement settings;
    settings.sizeMin = settings.sizeMax = 1000;
    settings.unordered = true;
    const FreePicturePlace p = PlaceFreePicture(SIZE{900, 600}, page, settings, 4, 10, Seeded(3));
    EXPECT_EQ(900, p.width);   // not enlarged, not reduced (the box is larger)
    EXPECT_FLOAT_EQ(25.0f, p.x);
    EXPECT_FLOAT_EQ(35.0f, p.y);
    // In a grid it is reduced into its cell (the fifth of 3 x 2: the middle one of the lower row,
    // 66 x 75 pixels), keeping its shape, and stays inside it.
    settings.unordered = false;
    const FreePicturePlace inCell = PlaceFreePicture(SIZE{900, 600}, page, settings, 4, 10, Seeded(3));
    EXPECT_LE(inCell.width, 60);
    EXPECT_NEAR(double(inCell.width) / inCell.height, 1.5, 0.05);
    EXPECT_GE(inCell.x, 25.0f + 66);
    EXPECT_LE(inCell.x + float(inCell.width), 25.0f + 132);
    EXPECT_GE(inCell.y, 35.0f + 75);
    EXPECT_LE(inCell.y + float(inCell.height), 35.0f + 150);
    // Angles within the settings.
    settings.angleMin = 10;
    settings.angleMax = 20;
    const RandomSource random = Seeded(11);
    for (int i = 0; i < 20; ++i) {
        const int angle = PlaceFreePicture(SIZE{100, 100}, page, settings, i, 10, random).angleDegrees;
        EXPECT_GE(angle, 10);
        EXPECT_LE(angle, 20);
    }
}

// A picture put over kept boxes (the locked pictures') goes to the free place nearest to where it
// was put, as drawn (turned about its middle); made smaller when no place holds it whole; left
// where it was put only when the page is covered.
TEST(PageLayoutTest, APicturePutOverAKeptBoxGoesToTheNearestFreePlace)
{
    const PageOnScreen page = {SIZE{1200, 800}, 0.5f, 40, 30};
    const struct {
        const char* name;
        std::vector<RECT> kept;      // page pixels
        int angle;                   // the picture's turn, degrees
        bool placed;
        int width;                   // after it (the picture is 300 x 200 put with its middle at 600, 400)
        float middleX, middleY;      // page pixels, after it
    } cases[] = {
        {"nothing kept", {}, 0, true, 300, 600, 400},
        {"a kept box elsewhere", {{0, 0, 100, 100}}, 0, true, 300, 600, 400},
        // The box 400..900 x 200..700: the nearest free place is the band above it, 200 high.
        {"a kept box over the middle", {{400, 200, 900, 700}}, 0, true, 300, 600, 100},
        // Turned a quarter it is 300 high as drawn: not above the box but left of it, a pixel apart.
        {"turned a quarter", {{400, 200, 900, 700}}, 90, true, 300, 400 - 1 - 100, 400},
        // Bands of 150 left and right, 100 above and 80 below: made smaller until it fits one,
        // the band above, nearest to where it was put.
        {"room for a smaller one only", {{150, 100, 1050, 720}}, 0, true, 122, 600, 58.5f},
        {"the page covered", {{0, 0, 1200, 800}}, 0, false, 300, 600, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreePicturePlace place;
        place.width = 300, place.height = 200, place.angleDegrees = c.angle, place.outlineWidth = 20;
        place.x = (600 - 150) * 0.5f + 40, place.y = (400 - 100) * 0.5f + 30;
        EXPECT_EQ(c.placed, PlaceOffKeptBoxes(place, page, c.kept));
        EXPECT_EQ(c.width, place.width);
        EXPECT_NEAR(double(c.width) / 1.5, double(place.height), 1.0) << "its shape kept";
        const double middleX = (place.x - 40) / 0.5 + place.width / 2.0, middleY = (place.y - 30) / 0.5 + place.height / 2.0;
        EXPECT_NEAR(c.middleX, middleX, 0.5);
        EXPECT_NEAR(c.middleY, middleY, 0.5);
        if (!c.placed)
            continue;
        // As drawn it lies on the page and off every kept box.
        const double turned = c.angle == 90 ? 1 : 0;
        const double w = turned ? place.height : place.width, h = turned ? place.width : place.height;
        const double left = middleX - w / 2, top = middleY - h / 2;
        EXPECT_GE(left, -0.5);
        EXPECT_GE(top, -0.5);
        EXPECT_LE(left + w, 1200.5);
        EXPECT_LE(top + h, 800.5);
        for (const RECT& box : c.kept)
            EXPECT_FALSE(left < box.right && box.left < left + w && top < box.bottom && box.top < top + h) << "over a kept box";
        EXPECT_EQ(20 * place.width / 300, place.outlineWidth) << "the outline in proportion";
    }
}

CLayerInfo Layer(int32_t type, bool locked = false)
{
    CLayerInfo layer;
    layer.type = type;
    layer.locked = locked ? 1 : 0;
    return layer;
}

TEST(PageLayoutTest, LayerCommandsFollowTheCurrentLayer)
{
    CLayeredManage layers;
    for (const CLayerInfo& layer : {Layer(LAYER_BACKGROUND), Layer(LAYER_SLOT_PICTURE), Layer(LAYER_IMAGE),
                                    Layer(LAYER_TEXT, true), Layer(LAYER_PAGE_MATERIAL)}) {
        layers.layers.push_back(layer);
        layers.layers.back().id = layers.layers.back().order = int32_t(layers.layers.size()) - 1;
    }
    const UINT ids[] = {ID_PAGE_LAYER_DUPLICATE, ID_PAGE_LAYER_OPTIONS, ID_PAGE_LAYER_DELETE, ID_PAGE_LAYER_SHADOW,
                        ID_PAGE_LAYER_FRONT,     ID_PAGE_LAYER_BACK,    ID_PAGE_LAYER_LOCKED, ID_PAGE_LAYER_OUTLINE,
                        ID_PAGE_LAYER_TEXT};
    // Per current layer, in the order of ids: '1' enabled, '0' disabled, 'c' enabled and checked.
    const struct {
        int current;
        const char* states;
    } cases[] = {
        {0, "000000000"},   // the background
        {1, "001100100"},   // a slot picture: no order, no options, no outline
        {2, "111111110"},   // a free picture above layer 1
        {3, "111111c11"},   // a locked text
        {4, "111101100"},   // the top material: no Front, no outline
    };
    for (const auto& c : cases) {
        layers.currentId = c.current;
        for (size_t i = 0; i < std::size(ids); ++i) {
            SCOPED_TRACE(testing::Message() << "layer " << c.current << " command " << ids[i]);
            const PageCommandState state = PageLayerCommandState(ids[i], layers);
            EXPECT_EQ(c.states[i] != '0', state.enabled);
            EXPECT_EQ(c.states[i] == 'c', state.checked);
        }
    }
}

} // namespace
