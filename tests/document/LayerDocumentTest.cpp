// The layered document: starting documents, adding and changing layers, the undo steps they
// record, the history limit by picture size, the canvas placement and the accessors.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "DocumentTestSupport.h"
#include "DocumentFiles.h"
#include "LayerDocument.h"
#include "TestSupport.h"

using namespace documenttest;

namespace {

// Fill for every AddBlank layer; RGBQUAD's byte order is blue, green, red, then a fourth byte of
// 255.
const RGBQUAD kGreyQuad = {128, 128, 128, 255};

// A 400 x 300 window with history on and a 100 x 80 white background.
struct DocumentSetup {
    // historyOn decides whether OpenImage records its add step; EdgeCases relies on the off case
    // leaving exactly zero steps. The 400 x 300 window and the 100 x 80 picture put the canvas at
    // left (400 - 100) / 2 = 150 and top (300 - 80) / 2 = 110, which the rescale test starts from.
    explicit DocumentSetup(bool historyOn = true)
    {
        // The window is set before OpenImage so that the canvas it places is centred in this
        // window.
        doc.viewRect = RECT{0, 0, 400, 300};
        doc.historyOn = historyOn ? 1 : 0;
        doc.OpenImage(Plain(100, 80, RGB(255, 255, 255)));
    }
    // Each call puts one 20 x 10 layer on top and makes it current, so after AddBlank(3) the ids
    // run 0 to 3 with 3 current.
    void AddBlank(int n)
    {
        for (int i = 0; i < n; ++i)
            doc.AddBlankLayer(kGreyQuad, 20, 10);
    }
    CLayerDocument doc;
};

// Only the text is set; every other word art setting keeps the defaults of a new CWordArtInfo.
CWordArtInfo TextSettings(const wchar_t* text)
{
    CWordArtInfo settings;
    settings.SetText(text);
    return settings;
}

// The count includes the background, so a fresh DocumentSetup gives 1.
int Count(CLayerDocument& doc)
{
    return static_cast<int>(doc.layers.layers.size());
}

std::wstring Name(CLayerDocument& doc, int id)
{
    CLayerInfo* layer = doc.layers.GetLayer(id);
    return layer ? std::wstring(layer->name.GetString()) : L"<none>";
}

// Callers use this only once at least one step exists, since a count of 0 would ask for record -1.
const CHistoryData& Newest(CLayerDocument& doc)
{
    return doc.history.RecordAt(doc.history.GetCount() - 1);
}

// A path the tests expect not to exist, so every open of it fails.
const wchar_t kMissingFile[] = L"Z:\\no such folder\\missing.png";

} // namespace

// Each case builds its own document, so no state passes between cases; SCOPED_TRACE tags any
// failure with the case's name.
TEST(LayerDocument, EdgeCases)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"delete with the background current is refused and records nothing",
         [] {
             DocumentSetup s;
             // Counted after setup, so the refusal is shown to record no step of its own.
             const int steps = s.doc.history.GetCount();
             EXPECT_FALSE(s.doc.DeleteCurrentLayer());
             EXPECT_EQ(Count(s.doc), 1);
             EXPECT_EQ(s.doc.history.GetCount(), steps);
         }},
        {"delete layer 3 of 4 leaves current id 2 and ids 0 to 2",
         [] {
             DocumentSetup s;
             s.AddBlank(3);
             // Ids follow list positions: 0 for the background, 1 to 3 for the blanks. Deleting id
             // 3 makes the one below current and leaves the ids dense from 0.
             ASSERT_EQ(s.doc.layers.currentId, 3);
             EXPECT_TRUE(s.doc.DeleteCurrentLayer());
             EXPECT_EQ(s.doc.layers.currentId, 2);
             ASSERT_EQ(Count(s.doc), 3);
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(s.doc.layers.layers[i].id, i);
             EXPECT_EQ(Newest(s.doc).action, HISTORY_DELETE);
         }},
        {"commit with history off still makes the shown picture the layer's own and records nothing",
         [] {
             // With history off even the opened picture records nothing, which is why the count
             // below is exactly 0.
             DocumentSetup s(false);
             s.AddBlank(1);
             CLayerInfo& layer = *s.doc.layers.GetCurrentLayer();
             // A 0.5 radian angle makes the shown picture differ from the source; committing bakes
             // the turn into the source and resets the angle to 0.
             layer.SetAngle(0.5f);
             s.doc.CommitCurrentLayer(TRUE);
             EXPECT_FLOAT_EQ(s.doc.GetCurrentLayerAngle(), 0.0f);
             EXPECT_TRUE(SamePixels(layer.source, layer.displayed));
             EXPECT_EQ(s.doc.history.GetCount(), 0);
         }},
        {"a text added and restyled is one step; a second restyle adds a modify step",
         [] {
             DocumentSetup s;
             ASSERT_TRUE(s.doc.AddTextLayer(TextSettings(L"one")));
             // The add step is counted here. The first restyle rewrites that step in place, so the
             // count stays and the record holds "two"; only the restyle after it appends a
             // HISTORY_MODIFY step.
             const int steps = s.doc.history.GetCount();
             ASSERT_TRUE(s.doc.UpdateTextLayer(TextSettings(L"two")));
             EXPECT_EQ(s.doc.history.GetCount(), steps);
             EXPECT_EQ(Newest(s.doc).action, HISTORY_ADD);
             EXPECT_EQ(std::wstring(Newest(s.doc).GetLayer().wordArt.GetText().GetString()), L"two");
             ASSERT_TRUE(s.doc.UpdateTextLayer(TextSettings(L"three")));
             EXPECT_EQ(s.doc.history.GetCount(), steps + 1);
             EXPECT_EQ(Newest(s.doc).action, HISTORY_MODIFY);
         }},
        {"NewDocument on two layers puts a filled background below both",
         [] {
             DocumentSetup s;
             s.AddBlank(1);
             // Serials identify layers across reordering, so they show where the old background
             // and the blank end up once NewDocument inserts a new background at position 0.
             const uint32_t oldBase = s.doc.layers.layers[0].serial, oldLayer = s.doc.layers.layers[1].serial;
             // {0, 0, 255, 255} is red in RGBQUAD order, hence rgbRed 255 at (10, 10) in the new
             // background.
             ASSERT_TRUE(s.doc.NewDocument(RGBQUAD{0, 0, 255, 255}, 50, 40));
             ASSERT_EQ(Count(s.doc), 3);
             EXPECT_EQ(s.doc.layers.layers[0].type, LAYER_BACKGROUND);
             EXPECT_EQ(Top(s.doc.layers.layers[0].displayed, 10, 10).rgbRed, 255);
             EXPECT_EQ(s.doc.layers.layers[1].serial, oldBase);
             EXPECT_EQ(s.doc.layers.layers[1].type, LAYER_IMAGE);
             EXPECT_EQ(Name(s.doc, 1), L"Layer2");   // "Layer 1" went to the blank layer
             EXPECT_EQ(s.doc.layers.layers[2].serial, oldLayer);
             // The old background, now an image layer at id 1, becomes current.
             EXPECT_EQ(s.doc.layers.currentId, 1);
             EXPECT_EQ(Newest(s.doc).action, HISTORY_NEW_DOCUMENT);
         }},
        {"6000 x 6001 pixels keep no steps; 6000 x 6000 asks the helper",
         [] {
             // A bare document; the limit depends on the pixel count. 6000 x 6001 = 36,006,000 is
             // above 36,000,000 and keeps no steps, while 6000 x 6000 = 36,000,000 gets whatever
             // GetHistoryLimit gives for that count.
             CLayerDocument doc;
             doc.keepSource = 0;
             ASSERT_TRUE(doc.NewBlankDocument(kGreyQuad, 6000, 6001, 96, 255));
             EXPECT_EQ(doc.history.limit, 0);
             ASSERT_TRUE(doc.NewBlankDocument(kGreyQuad, 6000, 6000, 96, 255));
             EXPECT_EQ(doc.history.limit, GetHistoryLimit(36000000));
             EXPECT_GT(doc.history.limit, 0);
         }},
        {"a narrow picture is centred; a tall one scrolls with a step of its overflow / 100",
         [] {
             CLayerDocument doc;
             // The window is 400 x 300 from (10, 20). The 100 wide picture fits, so left = 10 +
             // (400 - 100) / 2 = 160 and right 260 with no horizontal bar. The 500 high picture
             // exceeds 300 by 200, giving a vertical bar with step 200 / 100 = 2 and a canvas
             // clipped to rows 20 to 320.
             doc.viewRect = RECT{10, 20, 410, 320};
             ASSERT_TRUE(doc.OpenImage(Plain(100, 500, RGB(0, 0, 0))));
             EXPECT_EQ(doc.canvasRect.left, 160);
             EXPECT_EQ(doc.canvasRect.right, 260);
             EXPECT_FALSE(doc.hScroll);
             EXPECT_TRUE(doc.vScroll);
             EXPECT_FLOAT_EQ(doc.vStep, 2.0f);
             EXPECT_EQ(doc.canvasRect.top, 20);
             EXPECT_EQ(doc.canvasRect.bottom, 320);
             // The background layer's location follows the canvas's left edge.
             EXPECT_FLOAT_EQ(doc.layers.layers[0].location.x, 160.0f);
         }},
        {"opacity of alpha 128 is 50, of 255 is 100",
         [] {
             DocumentSetup s;
             s.AddBlank(1);
             // Opacity is alpha as a whole percentage of 255: 128 * 100 / 255 = 50.19 gives 50,
             // and 255 gives 100.
             s.doc.layers.GetCurrentLayer()->alpha = 128;
             EXPECT_EQ(s.doc.GetCurrentLayerOpacity(), 50);
             s.doc.layers.GetCurrentLayer()->alpha = 255;
             EXPECT_EQ(s.doc.GetCurrentLayerOpacity(), 100);
         }},
        {"an unreadable file adds nothing and records nothing, history on",
         [] {
             DocumentSetup s;
             s.AddBlank(1);
             const int steps = s.doc.history.GetCount();
             // A failed load leaves both the layer list and the history as they were, so there is
             // nothing to undo.
             EXPECT_FALSE(s.doc.AddImageFileLayer(kMissingFile));
             EXPECT_EQ(Count(s.doc), 2);
             EXPECT_EQ(s.doc.history.GetCount(), steps);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

TEST(LayerDocument, FailedOpenKeepsTheDocumentAndItsUndo)
{
    // OpenImageFile would replace the whole document; failing, it must leave both layers, their
    // serials and the steps alone, so the newest step still names the blank layer.
    DocumentSetup s;
    s.AddBlank(1);
    const int steps = s.doc.history.GetCount();
    const uint32_t serial = s.doc.layers.layers[1].serial;
    EXPECT_FALSE(s.doc.OpenImageFile(kMissingFile));
    ASSERT_EQ(Count(s.doc), 2);
    EXPECT_EQ(s.doc.layers.layers[1].serial, serial);
    EXPECT_EQ(s.doc.history.GetCount(), steps);
    EXPECT_EQ(Newest(s.doc).GetLayerSerial(), serial);
}

TEST(LayerDocument, RestyleAfterAnotherLayerWasAddedIsAModifyStep)
{
    DocumentSetup s;
    ASSERT_TRUE(s.doc.AddTextLayer(TextSettings(L"text")));
    // The serial is kept to check that the later modify step names this layer, though another
    // layer goes on top.
    const uint32_t textSerial = s.doc.layers.GetCurrentLayer()->serial;
    ASSERT_TRUE(s.doc.AddImageLayer(Plain(30, 30, RGB(0, 255, 0)), FALSE));
    const int imageStep = s.doc.history.GetCount() - 1;
    // The text layer is made current again by id while the newest step belongs to the image, so
    // the restyle cannot fold into the text's add step and appends a modify step naming the text's
    // serial.
    s.doc.layers.currentId = 1;
    ASSERT_TRUE(s.doc.UpdateTextLayer(TextSettings(L"restyled")));
    ASSERT_EQ(s.doc.history.GetCount(), imageStep + 2);
    EXPECT_EQ(Newest(s.doc).action, HISTORY_MODIFY);
    EXPECT_EQ(Newest(s.doc).GetLayerSerial(), textSerial);
    // The image's add step is untouched by the restyle: its recorded pixels are still the 30 x 30
    // green picture.
    const CLayerInfo image = s.doc.history.RecordAt(imageStep).GetLayer();
    EXPECT_EQ(image.type, LAYER_IMAGE);
    EXPECT_TRUE(SamePixels(image.displayed, Plain(30, 30, RGB(0, 255, 0))));
}

TEST(LayerDocument, ShapeRestyleMovesTheAddStepToTheInsertPoint)
{
    DocumentSetup s;
    // The insert point gives the shape's position when added, location.x 40 below.
    s.doc.insertPoint = POINT{40, 30};
    ShapeSettings shape;
    shape.width = 30;
    shape.height = 20;
    shape.fillOn = 1;
    ASSERT_TRUE(s.doc.AddShapeLayer(shape));
    const int steps = s.doc.history.GetCount();
    s.doc.insertPoint = POINT{70, 60};
    shape.width = 50;
    // The add step is still the newest, so it is rewritten rather than followed: its recorded
    // layer moves to the new insert point, x 70, and takes the new width 50, with the step count
    // unchanged.
    ASSERT_TRUE(s.doc.UpdateShapeLayer(shape, FALSE));
    EXPECT_EQ(s.doc.history.GetCount(), steps);
    const CLayerInfo added = Newest(s.doc).GetLayer();
    EXPECT_FLOAT_EQ(added.location.x, 70.0f);
    EXPECT_EQ(added.width, 50);
    // The layer itself stays where it was unless asked to move.
    EXPECT_FLOAT_EQ(s.doc.GetCurrentLayerLocation().x, 40.0f);
}

TEST(LayerDocument, DuplicateIsALayerOfItsOwn)
{
    DocumentSetup s;
    s.AddBlank(1);
    // The copy goes directly above the blank at id 2 and becomes current, under a serial of its
    // own so history can tell the two apart; its name is the next number after the blank's "Layer
    // 1".
    ASSERT_TRUE(s.doc.DuplicateCurrentLayer());
    ASSERT_EQ(Count(s.doc), 3);
    EXPECT_NE(s.doc.layers.layers[2].serial, s.doc.layers.layers[1].serial);
    EXPECT_EQ(s.doc.layers.currentId, 2);
    EXPECT_EQ(Name(s.doc, 2), L"Layer 2");
    EXPECT_EQ(Newest(s.doc).GetLayerSerial(), s.doc.layers.layers[2].serial);
    // A copy of the background keeps its name and becomes a picture layer.
    s.doc.layers.currentId = 0;
    // The rename shows the copy takes the background's current name, not a default one.
    s.doc.layers.layers[0].name = L"Base";
    ASSERT_TRUE(s.doc.DuplicateCurrentLayer());
    EXPECT_EQ(s.doc.layers.layers[3].type, LAYER_IMAGE);
    EXPECT_EQ(Name(s.doc, 3), L"Base");
}

// New layers are numbered from the layers the picture has: a project opened again goes on from
// its own names, and a layer taken away again (a cancelled preview) leaves its number free.
TEST(LayerDocument, NewLayerNamesFollowTheLayersThePictureHas)
{
    // Shapes and texts are numbered separately, each from 1.
    DocumentSetup s;
    ShapeSettings shape;
    shape.width = 30;
    shape.height = 20;
    ASSERT_TRUE(s.doc.AddShapeLayer(shape));
    ASSERT_TRUE(s.doc.AddTextLayer(TextSettings(L"kept")));
    EXPECT_EQ(Name(s.doc, 1), L"Shape 1");
    EXPECT_EQ(Name(s.doc, 2), L"Text 1");
    // A preview added and taken away again.
    ASSERT_TRUE(s.doc.AddTextLayer(TextSettings(L"preview")));
    EXPECT_EQ(Name(s.doc, 3), L"Text 2");
    // Deleting the preview frees "Text 2", so the next text takes that name again.
    ASSERT_TRUE(s.doc.DeleteCurrentLayer());
    ASSERT_TRUE(s.doc.AddTextLayer(TextSettings(L"typed")));
    EXPECT_EQ(Name(s.doc, 3), L"Text 2");

    // After saving and loading into a new document, numbering goes on from the loaded names: Shape
    // 2 after Shape 1, Text 3 after Text 1 and Text 2, and Layer 1 since no blank layer was ever
    // added.
    testsupport::TempFolder folder;
    const std::wstring project = folder.At(L"names.kqd");
    ASSERT_TRUE(s.doc.SaveProject(project.c_str()));
    CLayerDocument read;
    // The same window as the saved document, so the loaded canvas is placed alike.
    read.viewRect = s.doc.viewRect;
    read.historyOn = 1;
    ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
    ASSERT_TRUE(read.AddShapeLayer(shape));
    EXPECT_EQ(Name(read, Count(read) - 1), L"Shape 2");
    ASSERT_TRUE(read.AddTextLayer(TextSettings(L"more")));
    EXPECT_EQ(Name(read, Count(read) - 1), L"Text 3");
    ASSERT_TRUE(read.AddBlankLayer(kGreyQuad, 20, 10));
    EXPECT_EQ(Name(read, Count(read) - 1), L"Layer 1");
}

TEST(LayerDocument, SizesOutsideTheLibrarysRangeAreRefused)
{
    struct Size {
        int width, height;
    };
    // Zero and negative sides, a width of 32768, and 20000 x 20000 = 400,000,000 pixels are each
    // refused.
    const Size refused[] = {{0, 10}, {10, 0}, {-5, 10}, {32768, 10}, {20000, 20000}};
    for (const Size& size : refused) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        // All three calls run on the same two-layer document; since each is refused, the final
        // checks show none of them changed the layer list or the step count.
        DocumentSetup s;
        s.AddBlank(1);
        const int steps = s.doc.history.GetCount();
        EXPECT_FALSE(s.doc.NewBlankDocument(kGreyQuad, size.width, size.height, 96, 255));
        EXPECT_FALSE(s.doc.NewDocument(kGreyQuad, size.width, size.height));
        EXPECT_FALSE(s.doc.AddBlankLayer(kGreyQuad, size.width, size.height));
        EXPECT_EQ(Count(s.doc), 2);
        EXPECT_EQ(s.doc.history.GetCount(), steps);
    }
}

TEST(LayerDocument, FitZoomWithoutPictureOrWindowIsOne)
{
    // Without a picture there is nothing to fit to, so the fit zoom is 1.
    CLayerDocument empty;
    EXPECT_FLOAT_EQ(empty.GetFitZoom(), 1.0f);
    DocumentSetup s;
    // A zero-size window also gives 1.
    s.doc.viewRect = RECT{0, 0, 0, 0};
    EXPECT_FLOAT_EQ(s.doc.GetFitZoom(), 1.0f);
    // A 50 x 300 window on the 100 x 80 picture: the smaller of 50 / 100 = 0.5 and 300 / 80 = 3.75
    // is 0.5.
    s.doc.viewRect = RECT{0, 0, 50, 300};
    EXPECT_FLOAT_EQ(s.doc.GetFitZoom(), 0.5f);
}

TEST(LayerDocument, BakedRotationStaysWhereItWasShownAtAnyScroll)
{
    // Run unscrolled and scrolled, with hPos 30 at step 2 and vPos 15 at step 1.5, to show the
    // scroll offset does not shift the baked layer.
    for (int hPos : {0, 30}) {
        SCOPED_TRACE(hPos);
        DocumentSetup s;
        s.doc.hPos = hPos;
        s.doc.hStep = 2.0f;
        s.doc.vPos = hPos / 2;
        s.doc.vStep = 1.5f;
        ASSERT_TRUE(s.doc.AddImageLayer(Plain(40, 20, RGB(255, 0, 0)), FALSE));
        CLayerInfo* layer = s.doc.layers.GetCurrentLayer();
        layer->SetAngle(0.6f);
        // UpdateLayerOrigin computes where the turned picture is drawn; that point is kept to
        // compare after the commit.
        s.doc.UpdateLayerOrigin(layer);
        const ZVPOINTF shownAt = layer->drawOrigin;
        // Committing bakes the turn into the pixels: the angle drops to 0, the width becomes that
        // of the enlarged turned picture, and the location becomes the draw origin, so nothing
        // moves on screen.
        s.doc.CommitCurrentLayer(TRUE);
        EXPECT_FLOAT_EQ(layer->angle, 0.0f);
        EXPECT_EQ(layer->width, static_cast<int>(layer->displayed.GetWidth()));
        EXPECT_FLOAT_EQ(layer->location.x, shownAt.x);
        EXPECT_FLOAT_EQ(layer->location.y, shownAt.y);
    }
}

TEST(LayerDocument, ModifyRecordReplacesTheLayerWithItsSerialWhereverItIs)
{
    DocumentSetup s;
    s.AddBlank(2);
    // Id 1 is the lower of the two blanks.
    s.doc.layers.currentId = 1;
    CLayerInfo* first = s.doc.layers.GetCurrentLayer();
    const uint32_t serial = first->serial;
    first->alpha = 90;
    // With history on, the commit records a modify step holding alpha 90 and this layer's serial.
    s.doc.CommitCurrentLayer(FALSE);
    const int step = s.doc.history.GetCount() - 1;
    // The layer moves up one place; the record still names id 1.
    ASSERT_TRUE(s.doc.layers.SwapLayers(1, 2));
    // Alpha is changed after the step so the apply can be seen to bring back 90.
    s.doc.layers.layers[2].alpha = 255;
    CHistoryData record = s.doc.history.RecordAt(step);
    // The record is matched by serial, not id: the layer is found at id 2, replaced there, id 1 is
    // left alone, and id 2 becomes current.
    s.doc.ApplyHistoryRecord(&record);
    EXPECT_EQ(s.doc.layers.layers[2].serial, serial);
    EXPECT_EQ(s.doc.layers.layers[2].alpha, 90);
    EXPECT_NE(s.doc.layers.layers[1].serial, serial);
    EXPECT_EQ(s.doc.layers.currentId, 2);
}

TEST(LayerDocument, StartingOperationsAndTheirSteps)
{
    DocumentSetup s;
    EXPECT_EQ(Count(s.doc), 1);
    // Opening the picture records a single add step.
    EXPECT_EQ(s.doc.history.GetCount(), 1);
    EXPECT_EQ(Newest(s.doc).action, HISTORY_ADD);
    EXPECT_EQ(s.doc.layers.layers[0].ownAlpha, 1);
    // A blank document: alpha below 255 makes the layer's own alpha, no fit zoom.
    s.doc.zoom = 0.75f;
    // The alpha read back at (5, 5) comes from the last argument, 100, not from the colour's
    // fourth byte 0; 150 becomes the picture's DPI.
    ASSERT_TRUE(s.doc.NewBlankDocument(RGBQUAD{0, 255, 0, 0}, 60, 40, 150, 100));
    ASSERT_EQ(Count(s.doc), 1);
    // The new document replaces the history with its own single step.
    EXPECT_EQ(s.doc.history.GetCount(), 1);
    const CLayerInfo& base = s.doc.layers.layers[0];
    EXPECT_EQ(base.ownAlpha, 1);
    EXPECT_EQ(base.displayed.GetXDPI(), 150);
    EXPECT_EQ(TopAlpha(base.displayed, 5, 5), 100);
    EXPECT_EQ(Top(base.displayed, 5, 5).rgbGreen, 255);
    EXPECT_EQ(Name(s.doc, 0), L"Background");
    EXPECT_FLOAT_EQ(s.doc.zoom, 0.75f);
    // A background inserted below keeps the old one as a layer.
    ASSERT_TRUE(s.doc.InsertBackground(Plain(80, 50, RGB(0, 0, 0)), TRUE));
    ASSERT_EQ(Count(s.doc), 2);
    EXPECT_EQ(s.doc.layers.currentId, 1);
    EXPECT_EQ(s.doc.layers.layers[1].type, LAYER_IMAGE);
    EXPECT_EQ(s.doc.docWidth, 80);
}

TEST(LayerDocument, FlattenAndMergeComposeAtThePictureScale)
{
    struct Case {
        const char* name;
        bool flatten;
        // Given to the blue layer's visible field; 0 in both cases, so the blue layer is hidden.
        BYTE hiddenVisible;
        int layersLeft;
        int action;
    };
    const Case cases[] = {
        {"flatten takes every layer", true, 0, 1, HISTORY_FLATTEN_ALL},
        {"merge keeps the hidden layer", false, 0, 2, HISTORY_MERGE_VISIBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 200 x 100 background laid out at half size: canvas distances are half a pixel.
        DocumentSetup s;
        s.doc.OpenImage(Plain(200, 100, RGB(255, 255, 255)));
        // Both zooms are halved and the canvas set to 100 x 50 at (150, 125), the corner the layer
        // positions below are measured from.
        s.doc.zoom = s.doc.fitZoom = 0.5f;
        s.doc.canvasRect = RECT{150, 125, 250, 175};
        s.doc.layers.layers[0].location = ZVPOINTF{150, 125};
        ASSERT_TRUE(s.doc.AddImageLayer(Plain(10, 10, RGB(255, 0, 0)), FALSE));
        // The red layer sits (25, 10) canvas units from the corner, which at zoom 0.5 is pixel
        // (50, 20) of the 200 x 100 picture; (49, 20) just left of it stays white.
        s.doc.layers.GetCurrentLayer()->location = ZVPOINTF{175, 135};
        ASSERT_TRUE(s.doc.AddImageLayer(Plain(10, 10, RGB(0, 0, 255)), FALSE));
        // Blue covers pixels 0 to 9 from the corner, so (5, 5) is blue, red 0, only when flatten
        // takes in the hidden layer; merge leaves it out and the base there stays white.
        s.doc.layers.GetCurrentLayer()->location = ZVPOINTF{150, 125};
        s.doc.layers.GetCurrentLayer()->visible = c.hiddenVisible;
        if (c.flatten)
            s.doc.FlattenImage();
        else
            s.doc.MergeVisibleLayers();
        ASSERT_EQ(Count(s.doc), c.layersLeft);
        // Both operations leave the background current.
        EXPECT_EQ(s.doc.layers.currentId, 0);
        EXPECT_EQ(Newest(s.doc).action, c.action);
        const CZVImage& base = s.doc.layers.layers[0].displayed;
        EXPECT_EQ(Top(base, 50, 20).rgbRed, 255);
        EXPECT_EQ(Top(base, 50, 20).rgbGreen, 0);
        EXPECT_EQ(Top(base, 49, 20).rgbGreen, 255);
        EXPECT_EQ(Top(base, 5, 5).rgbRed == 0, c.flatten);   // the hidden blue one, flattened
    }
}

TEST(LayerDocument, ReplacedBackgroundIsCentredAndUpperLayersFollowARescale)
{
    DocumentSetup s;
    // (400 - 100) / 2 from DocumentSetup.
    ASSERT_EQ(s.doc.canvasRect.left, 150);
    s.AddBlank(1);
    s.doc.layers.GetCurrentLayer()->location = ZVPOINTF{170, 130};
    // The canvas was doubled: the background is twice the size, the layers go with it.
    CZVImage larger = Plain(200, 160, RGB(0, 255, 0));
    // SetBaseImage only swaps the picture; the refit below places it.
    s.doc.layers.SetBaseImage(larger);
    // Rescale factors of 0.5 with pendingRescale make RefitCanvas scale the upper layers by 1 /
    // 0.5 = 2. The new corner is ((400 - 200) / 2, (300 - 160) / 2) = (100, 70); the blank 20 from
    // the old corner (150, 110) each way comes out 40 x 20 at (100 + 40, 70 + 40).
    s.doc.rescaleX = s.doc.rescaleY = 0.5f;
    s.doc.pendingRescale = 1;
    s.doc.RefitCanvas();
    EXPECT_EQ(s.doc.canvasRect.left, 100);
    EXPECT_EQ(s.doc.canvasRect.top, 70);
    EXPECT_EQ(s.doc.docWidth, 200);
    // The flag is cleared, so a later refit does not scale again.
    EXPECT_FALSE(s.doc.pendingRescale);
    const CLayerInfo& upper = s.doc.layers.layers[1];
    EXPECT_EQ(upper.width, 40);
    EXPECT_EQ(upper.height, 20);
    EXPECT_FLOAT_EQ(upper.location.x, 140.0f);
    EXPECT_FLOAT_EQ(upper.location.y, 110.0f);
    EXPECT_FLOAT_EQ(s.doc.layers.layers[0].location.x, 100.0f);
    EXPECT_TRUE(s.doc.composite.IsValid());

    // A picture without alpha set as the background: opaque, centred again, the caller's
    // picture left as it was.
    CZVImage flat;
    // 24 bits with no alpha channel.
    flat.Create(50, 40, 24);
    // Centred at ((400 - 50) / 2, (300 - 40) / 2) = (175, 130); the background gets an opaque
    // alpha while flat itself still has none.
    ASSERT_TRUE(s.doc.SetBackgroundImage(flat));
    EXPECT_FALSE(flat.AlphaIsValid());
    const CLayerInfo& base = s.doc.layers.layers[0];
    EXPECT_EQ(base.ownAlpha, 0);
    EXPECT_EQ(TopAlpha(base.displayed, 3, 3), 255);
    EXPECT_EQ(Name(s.doc, 0), L"Background");
    EXPECT_FLOAT_EQ(base.location.x, 175.0f);
    EXPECT_FLOAT_EQ(base.location.y, 130.0f);
    // Without a background it becomes one.
    CLayerDocument empty;
    // A document with no layers takes the picture as its single layer.
    ASSERT_TRUE(empty.SetBackgroundImage(flat));
    EXPECT_EQ(Count(empty), 1);
}

TEST(LayerDocument, PixelOperationsKeepTheNewOriginalAndRecordAStep)
{
    struct Case {
        const char* name;
        std::function<void(CLayerDocument&)> run;
    };
    // White 255 becomes 127 - 255 = -128, which the check expects as 0.
    long invert[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};   // with factor -1 and offset 127: 127 - v
    const Case cases[] = {
        {"edge", [](CLayerDocument& d) { d.EdgeCurrentLayer(); }},
        {"filter", [&](CLayerDocument& d) { d.FilterCurrentLayer(invert); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentSetup s;
        ASSERT_TRUE(s.doc.AddImageLayer(Plain(12, 12, RGB(255, 255, 255)), FALSE));
        const int steps = s.doc.history.GetCount();
        c.run(s.doc);
        CLayerInfo* layer = s.doc.layers.GetCurrentLayer();
        EXPECT_EQ(Top(layer->displayed, 6, 6).rgbRed, 0);
        // The result becomes the layer's new source, so later renders start from the changed
        // pixels; one modify step is recorded.
        EXPECT_TRUE(SamePixels(layer->displayed, layer->source));
        EXPECT_EQ(s.doc.history.GetCount(), steps + 1);
        EXPECT_EQ(Newest(s.doc).action, HISTORY_MODIFY);
    }
}

TEST(LayerDocument, StraightLineIsDrawnWithRowsFromTheTop)
{
    // Rows are stored bottom-up; Top and TopAlpha count them from the top.
    CZVImage picture;
    picture.Create(40, 20, 24);
    picture.SetRectColor(RECT{0, 0, 40, 20}, RGBQUAD{255, 255, 255, 0});
    picture.AlphaCreate();
    // A fully transparent start, so any drawn pixel shows as alpha 255.
    picture.AlphaSet(0);
    CLayerDocument doc;
    // Without settings nothing is drawn: (20, 4) stays transparent.
    doc.DrawShapeLine(picture, 5, 4, 35, 4, nullptr);
    EXPECT_EQ(TopAlpha(picture, 20, 4), 0);
    ShapeSettings line;
    line.outlineColour = RGB(200, 0, 0);
    line.outlineWidth = 3;
    line.reserved1 = 255;
    // The 3 wide red line at row 4 from the top makes (20, 4) opaque red, while row 15 from the
    // top, which is row 4 counted from the bottom, stays transparent, as does row 10.
    doc.DrawShapeLine(picture, 5, 4, 35, 4, &line);
    EXPECT_EQ(Top(picture, 20, 4).rgbRed, 200);
    EXPECT_EQ(TopAlpha(picture, 20, 4), 255);
    EXPECT_EQ(TopAlpha(picture, 20, 15), 0);
    EXPECT_EQ(TopAlpha(picture, 20, 10), 0);
}

TEST(LayerDocument, HistoryRecordsApplyByKindAndAction)
{
    // Background, A (red), B (blue); each case records one step and applies it again to the
    // document as it stood before the step.
    struct Case {
        const char* name;
        std::function<void(CLayerDocument&)> step;
        std::vector<COLORREF> after;   // the upper layers' colours, bottom first
        // The id expected current after the apply.
        int current;
    };
    const Case cases[] = {
        {"add appends a copy", [](CLayerDocument& d) { d.AddImageLayer(Plain(8, 8, RGB(0, 255, 0)), FALSE); },
         {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)}, 3},
        {"delete erases the layer it names",
         [](CLayerDocument& d) {
             d.layers.currentId = 1;
             d.DeleteCurrentLayer();
         },
         {RGB(0, 0, 255)}, 1},
        {"swap exchanges and moves the current layer up",
         [](CLayerDocument& d) {
             d.history.AddSwapHistory(1, 2);
             d.layers.SwapLayers(1, 2);
         },
         {RGB(0, 0, 255), RGB(255, 0, 0)}, 2},
        {"flatten merges every layer", [](CLayerDocument& d) { d.FlattenImage(); }, {}, 0},
    };
    // The same three-layer start for the recorded document and for the one the record is applied
    // to, so the ids in the record match.
    const auto build = [](CLayerDocument& doc) {
        doc.viewRect = RECT{0, 0, 400, 300};
        doc.historyOn = 1;
        doc.OpenImage(Plain(100, 80, RGB(255, 255, 255)));
        doc.AddImageLayer(Plain(8, 8, RGB(255, 0, 0)), FALSE);
        doc.AddImageLayer(Plain(8, 8, RGB(0, 0, 255)), FALSE);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerDocument recorded;
        build(recorded);
        c.step(recorded);
        CHistoryData record = Newest(recorded);
        CLayerDocument doc;
        build(doc);
        // Current is set to 1 first, so the expected current must come from the apply rather than
        // from the build leaving id 2 current.
        doc.layers.currentId = 1;
        doc.ApplyHistoryRecord(&record);
        // The count includes the background, hence the + 1.
        ASSERT_EQ(Count(doc), static_cast<int>(c.after.size()) + 1);
        for (size_t i = 0; i < c.after.size(); ++i) {
            // Each upper layer is sampled at (2, 2) and compared as a COLORREF.
            const RGBQUAD p = Top(doc.layers.layers[i + 1].displayed, 2, 2);
            EXPECT_EQ(RGB(p.rgbRed, p.rgbGreen, p.rgbBlue), c.after[i]) << i;
        }
        EXPECT_EQ(doc.layers.currentId, c.current);
    }
    CLayerDocument doc;
    build(doc);
    // A null record changes nothing: the three layers stay.
    doc.ApplyHistoryRecord(nullptr);
    EXPECT_EQ(Count(doc), 3);
}
