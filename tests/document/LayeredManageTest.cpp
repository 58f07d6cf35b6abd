// The layer list: ids and orders, serials, the current layer, bulk operations, merges and the
// flattened picture.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include "DocumentTestSupport.h"
#include "LayeredManage.h"

using namespace documenttest;

namespace {

const RECT kCanvas = {0, 0, 400, 400};

// A placed layer of one colour at (x, y), visible.
CLayerInfo Placed(COLORREF colour, float x, float y, bool visible = true, long size = 10)
{
    // RenderImage is called only after source and size are set, so displayed holds the plain
    // colour; the tests read displayed (Top, AlphaGet, GetBits), not source.
    CLayerInfo layer;
    layer.source = Plain(size, size, colour);
    layer.width = layer.height = size;
    layer.RenderImage();
    layer.location = ZVPOINTF{x, y};
    // visible is kept as 1 or 0 because the tests compare it with EXPECT_EQ against those
    // integers.
    layer.visible = visible ? 1 : 0;
    return layer;
}

// A white 40 x 20 background and layers 1.. of the given colours, ids equal to their index.
CLayeredManage ListOf(const std::vector<CLayerInfo>& upper)
{
    // The background goes in before SetBaseImage is called, because SetBaseImage returns false on
    // a list with no layers.
    CLayeredManage list;
    CLayerInfo base;
    base.type = LAYER_BACKGROUND;
    base.visible = 1;
    list.InsertLayerAtBottom(base);
    list.SetBaseImage(Plain(40, 20, RGB(255, 255, 255)));
    for (CLayerInfo layer : upper) {
        // Each id is the list size at the time of the add, so red gets 1 and green 2. AddLayer
        // refuses an id that is already present, so the ids must stay distinct.
        layer.id = static_cast<int32_t>(list.layers.size());
        list.AddLayer(layer);
    }
    return list;
}

std::vector<int32_t> Ids(const CLayeredManage& list)
{
    std::vector<int32_t> ids;
    for (const CLayerInfo& l : list.layers) {
        // Every call of Ids also checks that each layer's id equals its order. A comparison of Ids
        // therefore proves that orders were renumbered along with ids.
        EXPECT_EQ(l.id, l.order);
        ids.push_back(l.id);
    }
    return ids;
}

} // namespace

TEST(LayeredManage, EdgeCases)
{
    // Each case runs on a new list built at the loop below: background 0, red 1 and green 2.
    // Changes made in one case never reach the next.
    struct Case {
        const char* name;
        std::function<void(CLayeredManage&)> run;
    } const cases[] = {
        {"a present id is refused",
         [](CLayeredManage& list) {
             // Id 1 belongs to red, so the add fails and the list keeps its three layers.
             CLayerInfo dup = Placed(RGB(1, 2, 3), 0, 0);
             dup.id = 1;
             EXPECT_FALSE(list.AddLayer(dup));
             EXPECT_EQ(3u, list.layers.size());
         }},
        {"an added id is kept until a delete renumbers",
         [](CLayeredManage& list) {
             // After id 2 is deleted, id 5 lands at index 2 with order 2 and becomes current.
             // Deleting 1 renumbers by position to 0 and 1. The absent id 9 gives false.
             list.DeleteLayer(2);
             CLayerInfo five = Placed(RGB(1, 2, 3), 0, 0);
             five.id = 5;
             EXPECT_TRUE(list.AddLayer(five));
             EXPECT_EQ(5, list.layers[2].id);
             EXPECT_EQ(2, list.layers[2].order);
             EXPECT_EQ(5, list.currentId);
             EXPECT_TRUE(list.DeleteLayer(1));
             EXPECT_EQ((std::vector<int32_t>{0, 1}), Ids(list));
             EXPECT_FALSE(list.DeleteLayer(9));
         }},
        {"a current id past the end is repaired",
         [](CLayeredManage& list) {
             // Id 7 is past the three layers. GetCurrentLayer falls back to the last layer, index
             // 2, and writes 2 back. On an empty list it returns nullptr and sets -1.
             list.currentId = 7;
             EXPECT_EQ(&list.layers[2], list.GetCurrentLayer());
             EXPECT_EQ(2, list.currentId);
             list.RemoveAllLayers();
             EXPECT_EQ(nullptr, list.GetCurrentLayer());
             EXPECT_EQ(-1, list.currentId);
         }},
        {"bulk operations leave the background alone",
         [](CLayeredManage& list) {
             // Every layer is made visible first. A background still at 1 after
             // ShowAllLayers(false) then shows it was skipped, not that it was already on.
             for (CLayerInfo& l : list.layers)
                 l.visible = 1;
             list.ShowAllLayers(false);
             EXPECT_EQ(1, list.layers[0].visible);
             EXPECT_EQ(0, list.layers[2].visible);
             // Opacity 40 goes into the alpha plane of each upper layer's displayed picture. The
             // background stays at 255.
             list.SetLayersOpacity(40);
             EXPECT_EQ(255, list.layers[0].displayed.AlphaGet(0, 0));
             EXPECT_EQ(40, list.layers[1].displayed.AlphaGet(0, 0));
             EXPECT_EQ(255, list.layers[1].alpha) << "the layer's own opacity is kept";
             // After SetFrameDelay(7) only upper layers report 7; the background's delay is not 7.
             list.SetFrameDelay(7);
             EXPECT_NE(7u, list.layers[0].displayed.GetFrameDelay());
             EXPECT_EQ(7u, list.layers[2].displayed.GetFrameDelay());
         }},
        {"the frame moves by whole pixels from the old whole location",
         [](CLayeredManage& list) {
             // The frame shifts by the difference of whole locations. In x, 20 - 10 = 10, so 100
             // becomes 110. In y it moves 7 toward smaller values, so 100 becomes 93. Rounding
             // 10.7 to 11 would give 9 in x.
             list.layers[1].location = ZVPOINTF{10.7f, -3.6f};
             list.layers[1].frame.points[0] = POINT{100, 100};
             EXPECT_TRUE(list.MoveLayerTo(1, ZVPOINTF{20.2f, -10.1f}));
             EXPECT_EQ(110, list.layers[1].frame.points[0].x);
             EXPECT_EQ(93, list.layers[1].frame.points[0].y);
             // An unturned layer's drawOrigin takes the exact new location, fraction and all.
             EXPECT_FLOAT_EQ(20.2f, list.layers[1].drawOrigin.x);
             EXPECT_FALSE(list.MoveLayerTo(9, ZVPOINTF{0, 0}));
         }},
        {"a turned layer's picture moves with its frame",
         [](CLayeredManage& list) {
             // A turned layer's drawOrigin shifts by the same change as its location, (30 - 10, 5
             // - 10) = (20, -5). So (7, 4) becomes (27, -1).
             list.layers[1].angle = 0.5f;
             list.layers[1].location = ZVPOINTF{10.0f, 10.0f};
             list.layers[1].drawOrigin = ZVPOINTF{7.0f, 4.0f};
             EXPECT_TRUE(list.MoveLayerTo(1, ZVPOINTF{30.0f, 5.0f}));
             EXPECT_FLOAT_EQ(27.0f, list.layers[1].drawOrigin.x);
             EXPECT_FLOAT_EQ(-1.0f, list.layers[1].drawOrigin.y);
             EXPECT_FLOAT_EQ(30.0f, list.layers[1].location.x);
         }},
        {"a swap exchanges contents, not places",
         [](CLayeredManage& list) {
             // Ids stay 0, 1, 2 by place, while pixels and serials trade places. Index 1 now shows
             // green, with a red channel of 0. A swap with the absent id 9 fails.
             const uint32_t serial1 = list.layers[1].serial, serial2 = list.layers[2].serial;
             EXPECT_TRUE(list.SwapLayers(1, 2));
             EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), Ids(list));
             EXPECT_EQ(0, Top(list.layers[1].displayed, 0, 0).rgbRed) << "green now at 1";
             EXPECT_EQ(serial2, list.layers[1].serial) << "the serial goes with the layer";
             EXPECT_EQ(serial1, list.layers[2].serial);
             EXPECT_FALSE(list.SwapLayers(1, 9));
         }},
        {"the base image",
         [](CLayeredManage& list) {
             // SetBaseImage resizes the background to the new picture's width of 30 and makes
             // displayed match source. Once the layers are gone, both base setters fail.
             EXPECT_TRUE(list.SetBaseImage(Plain(30, 12, RGB(9, 9, 9))));
             EXPECT_EQ(30, list.layers[0].width);
             EXPECT_TRUE(SamePixels(list.layers[0].source, list.layers[0].displayed));
             list.RemoveAllLayers();
             EXPECT_FALSE(list.SetBaseImage(Plain(30, 12, RGB(9, 9, 9))));
             EXPECT_FALSE(list.SetBaseSourceImage(Plain(30, 12, RGB(9, 9, 9))));
         }},
        {"locations re-mapped to a new zoom",
         [](CLayeredManage& list) {
             // Location maps as (old - old canvas) * 0.5 + new canvas. For x, (30 - 10) * 0.5 + 5
             // = 15; for y, (50 - 20) * 0.5 + 5 = 20. The frame point moves by the location's
             // change, (-15, -30).
             list.layers[1].location = ZVPOINTF{30, 50};
             list.layers[1].frame.points[0] = POINT{0, 0};
             list.RemapLayerPositions(RECT{10, 20, 0, 0}, RECT{5, 5, 0, 0}, 0.5f);
             EXPECT_FLOAT_EQ(15.0f, list.layers[1].location.x);
             EXPECT_FLOAT_EQ(20.0f, list.layers[1].location.y);
             EXPECT_EQ(-15, list.layers[1].frame.points[0].x);
             EXPECT_EQ(-30, list.layers[1].frame.points[0].y);
         }},
        {"places kept in picture pixels through zooms to and fro",
         [](CLayeredManage& list) {
             // Laid out from a place read at a fit zoom, then zoomed in steps and back: the
             // place stands exactly, and the canvas place comes back to the same float.
             const RECT fit = {13, 71, 0, 0}, full = {0, 0, 0, 0};
             const float fitZoom = 0.3515625f;
             CLayerInfo& layer = list.layers[1];
             // The place is stored as picture pixels, read against the fit canvas at fitZoom.
             CLayeredManage::SetPicturePlace(layer, 1247.26, 14.7367, fit, fitZoom);
             const ZVPOINTF laid = layer.location;
             RECT canvas = fit;
             float zoom = fitZoom;
             // Each step relays from the previous canvas and zoom to the next one. Zooms of 1 or
             // more use a canvas at 0,0, other zooms use 7,3, and the last step returns to fit.
             // EXPECT_EQ, not NEAR, demands that no float error builds up.
             for (const float next : {0.5f, 0.75f, 1.0f, 2.0f, 0.6f, fitZoom}) {
                 const RECT to = next == fitZoom ? fit : next >= 1.0f ? full : RECT{7, 3, 0, 0};
                 list.RelayLayerPlaces(canvas, zoom, to, next);
                 canvas = to;
                 zoom = next;
                 double x = 0, y = 0;
                 CLayeredManage::PicturePlace(layer, canvas, zoom, x, y);
                 EXPECT_EQ(1247.26, x) << next;
                 EXPECT_EQ(14.7367, y) << next;
             }
             // Back at the fit zoom, the float location equals the one first laid out, bit for
             // bit.
             EXPECT_EQ(laid.x, layer.location.x);
             EXPECT_EQ(laid.y, layer.location.y);
             // Moved, the layer's place is where it stands now, and kept from there on.
             layer.location.x += 10.0f;
             double x = 0, y = 0;
             CLayeredManage::PicturePlace(layer, canvas, zoom, x, y);
             // Ten canvas pixels at fitZoom add about 28.44 picture pixels. NEAR is used because
             // the place now comes from the float location.
             EXPECT_NEAR(1247.26 + 10.0 / fitZoom, x, 0.01);
             EXPECT_NEAR(14.7367, y, 0.001);
             // On a canvas laid out anew (a new picture size), the canvas place counts.
             CLayeredManage::SetPicturePlace(layer, 40.5, 20.25, fit, 1.0f);
             // The place was set at zoom 1 on fit and is read on a canvas shifted right by 4. x
             // becomes 40.5 - 4 = 36.5 and y is unchanged.
             CLayeredManage::PicturePlace(layer, RECT{fit.left + 4, fit.top, 0, 0}, 1.0f, x, y);
             EXPECT_DOUBLE_EQ(36.5, x);
             EXPECT_DOUBLE_EQ(20.25, y);
         }},
        {"upper layers scaled",
         [](CLayeredManage& list) {
             // The 10 x 10 layer comes out 5 wide and 20 high, while the 40-wide background is
             // untouched. A factor of 0 leaves sizes as they were.
             list.ScaleUpperLayers(2.0f, 0.5f);
             EXPECT_EQ(5, list.layers[1].width);
             EXPECT_EQ(20, list.layers[1].height);
             EXPECT_EQ(40, list.layers[0].width);
             list.ScaleUpperLayers(0.0f, 1.0f);
             EXPECT_EQ(5, list.layers[1].width) << "no scale of 0";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayeredManage list = ListOf({Placed(RGB(255, 0, 0), 0, 0), Placed(RGB(0, 255, 0), 0, 0)});
        c.run(list);
    }
}

TEST(LayeredManage, SerialsSurviveRenumbering)
{
    CLayeredManage list = ListOf({Placed(RGB(255, 0, 0), 0, 0), Placed(RGB(0, 255, 0), 0, 0)});
    std::vector<uint32_t> serials;
    for (const CLayerInfo& l : list.layers)
        serials.push_back(l.serial);
    // Serials are nonzero and differ between neighbours.
    EXPECT_NE(0u, serials[0]);
    EXPECT_NE(serials[0], serials[1]);
    EXPECT_NE(serials[1], serials[2]);

    // A copy of a layer that is still in the list enters with a fresh serial.
    CLayerInfo again = list.layers[2];
    again.id = 3;
    list.AddLayer(again);
    EXPECT_NE(serials[2], list.layers[3].serial);

    // Deleting red renumbers green to id 1, yet green is still found by its serial. Red's serial
    // and serial 0 find nothing.
    list.DeleteLayer(1);
    ASSERT_NE(nullptr, list.GetLayerBySerial(serials[2]));
    EXPECT_EQ(1, list.GetLayerBySerial(serials[2])->id);
    EXPECT_EQ(nullptr, list.GetLayerBySerial(serials[1]));
    EXPECT_EQ(nullptr, list.GetLayerBySerial(0));

    // An undo snapshot put back keeps its serial; a copy of the list carries them all.
    CLayerInfo snapshot = *list.GetLayerBySerial(serials[2]);
    // A snapshot whose serial is in no other slot keeps that serial when put back.
    list.ReplaceLayer(1, snapshot);
    EXPECT_EQ(serials[2], list.layers[1].serial);
    // Putting layer 2 into slot 1 would duplicate a serial, so slot 1 gets another one.
    list.ReplaceLayer(1, list.layers[2]);
    EXPECT_NE(list.layers[2].serial, list.layers[1].serial) << "never two layers with one serial";
    // The copy constructor carries every serial.
    const CLayeredManage copy(list);
    EXPECT_EQ(list.layers[2].serial, copy.layers[2].serial);

    // The layer entering at the bottom of a restored list gets past every serial in it.
    CLayeredManage restored;
    CLayerInfo high;
    high.serial = 40;
    // A layer holding serial 40 enters first. The default layer inserted below it then gets 41,
    // one past the highest, while 40 is kept.
    restored.InsertLayerAtBottom(high);
    restored.InsertLayerAtBottom(CLayerInfo());
    EXPECT_EQ(41u, restored.layers[0].serial);
    EXPECT_EQ(40u, restored.layers[1].serial);
}

TEST(LayeredManage, DropMergedLayersKeepsTheHiddenOnesOfAMerge)
{
    // 0 background, 1 visible, 2 hidden, 3 visible.
    const auto make = [] {
        // Red at 1 is visible, green at 2 is hidden and blue at 3 is visible.
        return ListOf({Placed(RGB(255, 0, 0), 0, 0), Placed(RGB(0, 255, 0), 10, 0, false),
                       Placed(RGB(0, 0, 255), 20, 5)});
    };
    CLayeredManage visible = make();
    const uint32_t hidden = visible.layers[2].serial;
    // With false, the visible upper layers are dropped and the hidden one is kept and renumbered.
    // With true, only the background remains.
    visible.DropMergedLayers(false);
    ASSERT_EQ((std::vector<int32_t>{0, 1}), Ids(visible));
    EXPECT_EQ(hidden, visible.layers[1].serial) << "the hidden layer stays, now id 1";
    CLayeredManage all = make();
    all.DropMergedLayers(true);
    EXPECT_EQ(1u, all.layers.size());
}

TEST(LayeredManage, SortLayers)
{
    CLayeredManage list = ListOf({Placed(RGB(255, 0, 0), 0, 0), Placed(RGB(0, 255, 0), 0, 0),
                                  Placed(RGB(0, 0, 255), 0, 0)});
    // Orders 0, 2, 1, 1 sort stably to background, green, blue, red, and ids and orders are then
    // renumbered 0..3.
    const int32_t orders[] = {0, 2, 1, 1};   // green and blue tie: their order stays
    for (size_t i = 0; i < 4; ++i)
        list.layers[i].order = orders[i];
    ASSERT_TRUE(list.SortLayers());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), Ids(list));
    EXPECT_EQ(255, Top(list.layers[1].displayed, 0, 0).rgbGreen);
    EXPECT_EQ(255, Top(list.layers[2].displayed, 0, 0).rgbBlue);
    EXPECT_EQ(255, Top(list.layers[3].displayed, 0, 0).rgbRed);
    // Sorting an empty list returns false.
    EXPECT_FALSE(CLayeredManage().SortLayers());
    // A list already in order stays where it is: no layer is copied, pictures and all.
    const void* before[4];
    // Bit addresses are taken before a second sort of a list that is already in order. Equal
    // addresses afterwards show no layer contents moved.
    for (size_t i = 0; i < 4; ++i)
        before[i] = list.layers[i].displayed.GetBits();
    ASSERT_TRUE(list.SortLayers());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(before[i], list.layers[i].displayed.GetBits()) << "layer " << i;
}

// Growing, inserting at the bottom, sorting and swapping move layers: each picture buffer stays
// with its layer, none is copied and none ends up in two layers.
TEST(LayeredManage, LayersChangePlacesWithTheirOwnPixels)
{
    CLayeredManage list = ListOf({Placed(RGB(255, 0, 0), 0, 0), Placed(RGB(0, 255, 0), 0, 0)});
    // owned maps each serial to its layer's DIB. check asserts that every remembered layer keeps
    // that DIB and that no DIB appears twice.
    std::map<uint32_t, const void*> owned;
    const auto remember = [&] {
        owned.clear();
        for (const CLayerInfo& l : list.layers)
            owned[l.serial] = l.displayed.GetDIB();
    };
    const auto check = [&](const char* step) {
        std::set<const void*> seen;
        for (const CLayerInfo& l : list.layers) {
            const auto it = owned.find(l.serial);
            if (it != owned.end())
                EXPECT_EQ(it->second, l.displayed.GetDIB()) << step << ", serial " << l.serial;
            EXPECT_TRUE(seen.insert(l.displayed.GetDIB()).second) << step << ": two layers share pixels";
        }
    };
    remember();
    // Twenty layers are added one at a time so the list grows well past its first size. After each
    // add, every layer must still hold its own DIB.
    for (int i = 0; i < 20; ++i) {
        CLayerInfo layer = Placed(RGB(0, 0, 255), 0, 0);
        layer.id = static_cast<int32_t>(list.layers.size());
        list.AddLayer(std::move(layer));
        check("growth");
    }
    remember();
    // A 40-pixel layer at the bottom shifts every other layer up one place.
    list.InsertLayerAtBottom(Placed(RGB(9, 9, 9), 0, 0, true, 40));
    check("insertion at the bottom");
    remember();
    // Orders are assigned as size - i, so the sort reverses the whole list.
    for (size_t i = 0; i < list.layers.size(); ++i)
        list.layers[i].order = static_cast<int32_t>(list.layers.size() - i);
    ASSERT_TRUE(list.SortLayers());
    check("sort");
    remember();
    // A swap exchanges serials, and check confirms each DIB went along with its serial.
    const uint32_t first = list.layers[1].serial, second = list.layers[2].serial;
    ASSERT_TRUE(list.SwapLayers(1, 2));
    EXPECT_EQ(second, list.layers[1].serial);
    EXPECT_EQ(first, list.layers[2].serial);
    check("swap");
}
