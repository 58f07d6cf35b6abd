// The document's composites (full size and reduced to the zoom) and its canvas geometry: where
// layers land, what is left out, the reuse of reduced copies, and the selection frame.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "DocumentTestSupport.h"
#include "LayerDocument.h"
#include "LayerGeometry.h"

using namespace documenttest;

namespace {

// Tests that check how layers are composed into a full-size composite and a zoom-reduced
// composite, using the document's canvas rectangle, zoom and layer origins. Most tests build the
// same fixture, rebuild one or both composites, and sample pixels at positions worked out from the
// layer offsets. Other tests check that hidden, dragged and shadowed layers match across the
// preview, flatten and merge, and that shadow caches and reduced copies are reused. The free
// functions for offsets, the selection frame and per-axis canvas placement are checked against
// hand-computed numbers.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

// A white 300 x 200 background at (10, 10) of a canvas starting there, at zoom 0.5, and a red
// 10 x 10 layer 1 drawn from (110, 60).
struct CompositeSetup {
    // The canvas rectangle is 150 x 100, which is the 300 x 200 background at zoom 0.5, so offsets
    // the tests expect can be traced from these values.
    CompositeSetup()
    {
        doc.OpenImage(Plain(300, 200, kWhite));
        doc.canvasRect = RECT{10, 10, 160, 110};
        doc.zoom = 0.5f;
        doc.layers.layers[0].location = ZVPOINTF{10, 10};
        doc.AddImageLayer(Plain(10, 10, kRed), FALSE);
        // Both location and drawOrigin are set, so the fixture's placement does not depend on
        // which of the two a composite reads.
        Upper().location = Upper().drawOrigin = ZVPOINTF{110, 60};
    }
    CLayerInfo& Upper() { return doc.layers.layers[1]; }
    CLayerDocument doc;
};

// Uses thresholds rather than exact values, so scaled or blended red pixels still count as red.
bool IsRed(const CZVImage& picture, long x, long y)
{
    const RGBQUAD p = Top(picture, x, y);
    return p.rgbRed > 200 && p.rgbGreen < 60 && p.rgbBlue < 60;
}

// Needs exact 255s, so any darkening such as a shadow makes this false.
bool IsWhite(const CZVImage& picture, long x, long y)
{
    const RGBQUAD p = Top(picture, x, y);
    return p.rgbRed == 255 && p.rgbGreen == 255 && p.rgbBlue == 255;
}

} // namespace

TEST(LayerComposite, OffsetsInTheFullAndTheReducedComposite)
{
    // The expected values match (110 − 10) / 0.5 = 200 and (60 − 10) / 0.5 = 100.
    const POINT full = CompositeOffset(ZVPOINTF{110, 60}, ZVPOINTF{10, 10}, RECT{10, 10, 160, 110}, 0.5f);
    EXPECT_EQ(full.x, 200);
    EXPECT_EQ(full.y, 100);
    // The reduced offset is not divided by the zoom: 110 − 10 = 100 and 60 − 10 = 50.
    const POINT reduced = ScaledCompositeOffset(ZVPOINTF{110, 60}, ZVPOINTF{10, 10});
    EXPECT_EQ(reduced.x, 100);
    EXPECT_EQ(reduced.y, 50);
    // Half up on both sides of the background's corner.
    EXPECT_EQ(ScaledCompositeOffset(ZVPOINTF{9.4f, 10.6f}, ZVPOINTF{10, 10}).x, -1);
    // 10.6 − 10 = 0.6 rounds up to 1, while 9.4 − 10 = −0.6 rounds to −1.
    EXPECT_EQ(ScaledCompositeOffset(ZVPOINTF{9.4f, 10.6f}, ZVPOINTF{10, 10}).y, 1);
    // −1.6 rounds to −2, so rounding goes past the integer part for negative values.
    EXPECT_EQ(ScaledCompositeOffset(ZVPOINTF{8.4f, 0}, ZVPOINTF{10, 10}).x, -2);

    CompositeSetup s;
    s.doc.RebuildComposite();
    ASSERT_TRUE(s.doc.composite.IsValid());
    // The 10 x 10 red layer covers columns and rows 200..209 and 100..109 of the full composite,
    // so 199 and 210 fall just outside it.
    EXPECT_TRUE(IsRed(s.doc.composite, 200, 100));
    EXPECT_TRUE(IsRed(s.doc.composite, 209, 109));
    EXPECT_TRUE(IsWhite(s.doc.composite, 199, 100));
    EXPECT_TRUE(IsWhite(s.doc.composite, 210, 110));
    s.doc.RebuildScaledComposite();
    ASSERT_TRUE(s.doc.scaledComposite.IsValid());
    // 150 is 300 × 0.5, and the layer shrinks to 5 x 5 at 100..104, 50..54.
    EXPECT_EQ(s.doc.scaledComposite.GetWidth(), 150u);
    EXPECT_TRUE(IsRed(s.doc.scaledComposite, 100, 50));
    EXPECT_TRUE(IsRed(s.doc.scaledComposite, 104, 54));
    EXPECT_TRUE(IsWhite(s.doc.scaledComposite, 99, 50));
    EXPECT_TRUE(IsWhite(s.doc.scaledComposite, 105, 55));
}

TEST(LayerComposite, HiddenAndDraggedLayersAreLeftOutWithTheirShadows)
{
    struct Case {
        const char* name;
        BYTE visible, dragging;
        bool drawn;
    };
    const Case cases[] = {
        {"visible", 1, 0, true},
        {"hidden", 0, 0, false},
        {"dragged", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositeSetup s;
        s.Upper().shadowOn = 1;
        s.Upper().shadowOffsetX = 30;
        s.Upper().shadowOffsetY = 30;
        s.Upper().visible = c.visible;
        s.Upper().dragging = c.dragging;
        s.doc.RebuildComposite();
        // (205, 105) is the middle of the layer. The shadow, moved by 30, has its middle at (235,
        // 135) in full size and at (117, 67) when halved.
        EXPECT_EQ(IsRed(s.doc.composite, 205, 105), c.drawn);
        // The middle of the shadow, clear of the layer.
        EXPECT_EQ(IsWhite(s.doc.composite, 235, 135), !c.drawn);
        s.doc.RebuildScaledComposite();
        EXPECT_EQ(IsRed(s.doc.scaledComposite, 102, 52), c.drawn);
        EXPECT_EQ(IsWhite(s.doc.scaledComposite, 117, 67), !c.drawn);
    }
}

TEST(LayerComposite, ABlankLayerIsAsOpaqueAsItsFill)
{
    struct Case {
        const char* name;
        BYTE alpha;
        bool backgroundShows;
    };
    const Case cases[] = {{"opaque", 255, false}, {"see-through", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositeSetup s;
        // Removes the fixture's red layer so that the blank layer becomes layers[1], which Upper()
        // then returns.
        s.doc.layers.layers.pop_back();
        // A red background lets the test see whether the white fill lets it through.
        s.doc.layers.layers[0].displayed = Plain(300, 200, kRed);
        ASSERT_TRUE(s.doc.AddBlankLayer(RGBQUAD{255, 255, 255, c.alpha}, 10, 10));
        s.Upper().location = s.Upper().drawOrigin = ZVPOINTF{110, 60};
        s.doc.RebuildComposite();
        EXPECT_EQ(IsRed(s.doc.composite, 205, 105), c.backgroundShows);
        EXPECT_EQ(IsWhite(s.doc.composite, 205, 105), !c.backgroundShows);
    }
}

TEST(LayerComposite, ATurnedLayerIsPlacedByItsDrawOrigin)
{
    CompositeSetup s;
    // drawOrigin no longer matches location (110, 60). (60 − 10) / 0.5 = 100 and (40 − 10) / 0.5 =
    // 60 put the layer at (100, 60), while (200, 100) stays white, so placement follows
    // drawOrigin.
    s.Upper().drawOrigin = ZVPOINTF{60, 40};
    s.doc.RebuildComposite();
    EXPECT_TRUE(IsRed(s.doc.composite, 100, 60));
    EXPECT_TRUE(IsWhite(s.doc.composite, 200, 100));
}

// What the canvas shows is what the export, the copy, a flatten and a merge make, for every kind
// of layer state and at two zooms: the canvas composite, the preview and the merged background
// agree pixel for pixel.
TEST(LayerComposite, CanvasPreviewFlattenAndMergeAgreeOverLayerStates)
{
    struct State {
        const char* name;
        std::function<void(CLayerDocument&)> make;   // leaves the new layer current
    };
    const State states[] = {
        {"plain", [](CLayerDocument& d) { d.AddImageLayer(Quadrants(), FALSE); }},
        {"turned", [](CLayerDocument& d) {
             d.AddImageLayer(Quadrants(), FALSE);
             d.layers.GetCurrentLayer()->SetAngle(0.5f);
         }},
        {"flipped", [](CLayerDocument& d) {
             d.AddImageLayer(Quadrants(), FALSE);
             d.layers.GetCurrentLayer()->FlipHorizontal();
         }},
        {"shadowed", [](CLayerDocument& d) {
             d.AddImageLayer(Quadrants(), FALSE);
             d.layers.GetCurrentLayer()->shadowOn = 1;
         }},
        {"text", [](CLayerDocument& d) {
             CWordArtInfo text;
             text.m_strText = L"Ab";
             d.AddTextLayer(text);
             d.layers.GetCurrentLayer()->SetAngle(0.3f);
         }},
        {"shape", [](CLayerDocument& d) {
             ShapeSettings shape;
             shape.width = 30;
             shape.height = 20;
             d.AddShapeLayer(shape);
         }},
    };
    for (const float zoom : {1.0f, 0.5f})
        for (const State& state : states)
            for (const bool flatten : {true, false}) {
                SCOPED_TRACE(std::string(state.name) + (flatten ? ", flatten" : ", merge") + " at zoom " +
                             std::to_string(zoom));
                CompositeSetup s;
                s.doc.zoom = s.doc.fitZoom = zoom;
                s.doc.insertPoint = POINT{60, 40};
                state.make(s.doc);
                CLayerInfo& layer = *s.doc.layers.GetCurrentLayer();
                layer.location = ZVPOINTF{60, 40};
                // Called after location is changed so that drawOrigin is derived again, which
                // matters for the turned and flipped states.
                s.doc.UpdateLayerOrigin(&layer);
                // A hidden layer: a merge keeps it, a flatten takes it in.
                s.Upper().visible = 0;
                CZVImage preview;
                // The preview is taken while the fixture layer is hidden, so it must match the
                // canvas composite that also leaves that layer out.
                ASSERT_TRUE(s.doc.RenderPreview(preview));
                s.doc.RebuildComposite();
                EXPECT_TRUE(SamePixels(s.doc.composite, preview));
                if (flatten) {
                    s.Upper().visible = 1;
                    // Flatten keeps the formerly hidden layer, so the preview is rendered again
                    // with it visible before comparing.
                    ASSERT_TRUE(s.doc.RenderPreview(preview));
                    s.doc.FlattenImage();
                    EXPECT_EQ(s.doc.layers.layers.size(), 1u);
                } else {
                    s.doc.MergeVisibleLayers();
                    // The merge leaves the hidden layer as its own layer, so two layers remain and
                    // the second is still hidden.
                    ASSERT_EQ(s.doc.layers.layers.size(), 2u);
                    EXPECT_EQ(s.doc.layers.layers[1].visible, 0);
                }
                const CLayerInfo& base = s.doc.layers.layers[0];
                EXPECT_TRUE(SamePixels(base.displayed, preview));
                EXPECT_TRUE(SamePixels(base.source, preview));
                EXPECT_EQ(s.doc.layers.currentId, 0);
            }
}

// A layer's shadow is blurred once: the preview composes the cache it kept.
TEST(LayerComposite, ShadowCacheIsBuiltOnceAndReused)
{
    CompositeSetup s;
    s.Upper().shadowOn = 1;
    s.Upper().shadowOffsetX = 8;
    s.Upper().shadowOffsetY = 4;
    CZVImage first;
    ASSERT_TRUE(s.doc.RenderPreview(first));
    ASSERT_TRUE(s.Upper().shadowCache.IsValid());
    // (212, 108) lies inside the shadow, which starts at 200 + 8 and 100 + 4, and outside the
    // layer, which ends at 209.
    EXPECT_LT(Top(first, 212, 108).rgbRed, 255) << "the shadow darkens the background";
    // A mark in the cache's top-right corner (clear of the layer) shows in the next picture:
    // the cache was composed, not rebuilt.
    CZVImage& cache = s.Upper().shadowCache;
    // The cache starts at column 200 + 8 = 208, so this is its last column in the composite. Row
    // 104 below is 100 + 4, the row where the cache starts.
    const long right = 208 + static_cast<long>(cache.GetWidth()) - 1;
    cache.SetPixelColor(static_cast<long>(cache.GetWidth()) - 1, static_cast<long>(cache.GetHeight()) - 1,
                        RGBQUAD{0, 255, 0, 255}, true);
    CZVImage second;
    ASSERT_TRUE(s.doc.RenderPreview(second));
    EXPECT_EQ(255, Top(second, right, 104).rgbGreen);
    EXPECT_EQ(0, Top(second, right, 104).rgbRed);
}

TEST(LayerComposite, OneLayerWithoutComposeSingleHasNoComposite)
{
    CLayerDocument doc;
    doc.OpenImage(Plain(20, 10, kWhite));
    doc.RebuildComposite();
    ASSERT_TRUE(doc.composite.IsValid());
    // The first rebuild gives a valid composite for a single layer, so this flag is what leaves it
    // invalid.
    doc.composeSingle = 0;
    doc.RebuildComposite();
    EXPECT_FALSE(doc.composite.IsValid());
}

TEST(LayerComposite, ZoomOneOrAboveLeavesTheReducedCompositeAlone)
{
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        CompositeSetup s;
        s.doc.zoom = zoom;
        // A 3 x 3 marker shows whether the rebuild replaced the reduced composite.
        s.doc.scaledComposite = Plain(3, 3, RGB(0, 0, 255));
        s.doc.RebuildScaledComposite();
        EXPECT_EQ(s.doc.scaledComposite.GetWidth(), 3u);
        EXPECT_FALSE(s.doc.layers.layers[0].zoomedCopy.IsValid());
    }
}

TEST(LayerComposite, ReducedCopiesAreReusedUntilDropped)
{
    CompositeSetup s;
    s.doc.RebuildScaledComposite();
    ASSERT_TRUE(s.Upper().zoomedCopy.IsValid());
    // Marked so that a copy made again shows.
    s.Upper().zoomedCopy.SetPixelColor(0, 4, RGBQUAD{255, 0, 0, 255});
    s.doc.RebuildScaledComposite();
    EXPECT_EQ(Top(s.doc.scaledComposite, 100, 50).rgbBlue, 255);
    // Destroying the reduced composite also drops the reduced copies, because the next rebuild
    // shows red again instead of the mark.
    s.doc.scaledComposite.Destroy();
    s.doc.RebuildScaledComposite();
    EXPECT_TRUE(IsRed(s.doc.scaledComposite, 100, 50));
}

TEST(LayerComposite, FrameOfALayer)
{
    POINT points[5];
    LayerFramePoints(ZVPOINTF{100, 50}, 40, 30, 1.0f, 0, 0, 10, points);
    // Corners at location plus 40 by 30. The fifth point sits above the middle of the top edge:
    // 100 + 40 / 2 = 120, and 30 is 20 above row 50.
    const POINT expected[5] = {{100, 50}, {140, 50}, {140, 80}, {100, 80}, {120, 30}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }
    // The document's frame is the same, moved by the scroll and scaled by the zoom.
    CLayerDocument doc;
    doc.zoom = 0.5f;
    doc.hPos = 10;
    doc.hStep = 2.0f;
    CLayerInfo layer;
    layer.location = ZVPOINTF{100, 50};
    layer.width = 80;
    layer.height = 60;
    doc.CalcLayerTracker(&layer);
    // x = 100 − hPos × hStep = 100 − 10 × 2 = 80. Row 50 is not moved because no vertical scroll
    // is set.
    EXPECT_EQ(layer.frame.points[0].x, 80);
    EXPECT_EQ(layer.frame.points[0].y, 50);
    // 80 + 80 × 0.5 = 120 and 50 + 60 × 0.5 = 80, so only the size is scaled by the zoom. Point
    // 4's x of 100 is the middle of 80 and 120.
    EXPECT_EQ(layer.frame.points[2].x, 120);
    EXPECT_EQ(layer.frame.points[2].y, 80);
    EXPECT_EQ(layer.frame.points[4].x, 100);
}

TEST(LayerComposite, CanvasPlacementPerAxis)
{
    struct Case {
        int size;
        float zoom;
        int viewStart, viewEnd;
        CanvasAxis expected;
    };
    // When the canvas fits, it is centred: 0 + (400 − 100) / 2 = 150; 10 + (100 − 50) / 2 = 35;
    // (200 − 101) / 2 = 49.5 rounds down to 49, ending at 49 + 101 = 150. A canvas the size of the
    // view is still marked as scrolling, with a step of 0.
    const Case cases[] = {
        {100, 1.0f, 0, 400, {FALSE, 0.0f, 150, 250}},
        {100, 0.5f, 10, 110, {FALSE, 0.0f, 35, 85}},
        {500, 1.0f, 20, 320, {TRUE, 2.0f, 20, 320}},
        {300, 1.0f, 0, 300, {TRUE, 0.0f, 0, 300}},
        {101, 1.0f, 0, 200, {FALSE, 0.0f, 49, 150}},
        {50, 1.0f, 0, 0, {TRUE, 0.5f, 0, 0}},   // no window: nothing fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.zoom << " in " << c.viewStart << ".." << c.viewEnd);
        const CanvasAxis axis = PlaceCanvasAxis(c.size, c.zoom, c.viewStart, c.viewEnd);
        EXPECT_EQ(axis.scroll, c.expected.scroll);
        EXPECT_FLOAT_EQ(axis.step, c.expected.step);
        EXPECT_EQ(axis.start, c.expected.start);
        EXPECT_EQ(axis.end, c.expected.end);
    }
}
