// The picture edit view's undo and redo: the edge cases, a deleted layer coming back in its
// place, and a long random run of commands undone to the start and redone to the end.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <random>
#include <vector>
#include "EditViewCommandsTest.h"
#include "LayerDialogsIds.h"
#include "ShadowOptionIds.h"
#include "TestSupport.h"

using namespace editviewtest;

namespace {

using HistoryTest = EditViewTest;

// Each upper layer sits at the same picture pixel as in expected, laid out at zoom 1 over
// expectedCanvas, whatever the zoom and the canvas are now.
void ExpectSamePlaces(const CLayerDocument& doc, const CLayeredManage& expected, const RECT& expectedCanvas,
                      const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_EQ(doc.layers.layers.size(), expected.layers.size());
    for (size_t i = 1; i < expected.layers.size(); ++i) {
        const ZVPOINTF at = doc.layers.layers[i].location, was = expected.layers[i].location;
        EXPECT_NEAR((at.x - doc.canvasRect.left) / doc.zoom, was.x - expectedCanvas.left, 0.01) << i;
        EXPECT_NEAR((at.y - doc.canvasRect.top) / doc.zoom, was.y - expectedCanvas.top, 0.01) << i;
    }
}

TEST_F(HistoryTest, EdgesOfTheHistoryChangeNothing)
{
    // Only the opened picture's record: nothing to undo, nothing to redo.
    const CLayeredManage opened = view.doc.layers;
    view.Undo();
    EXPECT_EQ(view.Redo(), FALSE);
    ExpectSameLayers(view.doc.layers, opened, "one record");
    EXPECT_EQ(view.doc.history.position, 0);

    AddLayer(30, 30, 5, 5);
    const CLayeredManage added = view.doc.layers;
    view.Redo();
    ExpectSameLayers(view.doc.layers, added, "redo at the newest");
    EXPECT_EQ(view.doc.history.position, 1);

    // With the history off (a picture above the size limit) neither command acts.
    view.doc.historyOn = 0;
    view.Undo();
    ExpectSameLayers(view.doc.layers, added, "undo with the history off");
    view.doc.historyOn = 1;
    view.Undo();
    ExpectSameLayers(view.doc.layers, opened, "undone");
    view.doc.historyOn = 0;
    view.Redo();
    ExpectSameLayers(view.doc.layers, opened, "redo with the history off");
    EXPECT_EQ(view.doc.history.position, 0);
}

// A picture change undone and redone is written into the layer's own pictures: the states come
// back exact, and no new picture is made for them (on a large picture each costs more to fault
// in than the copy itself).
TEST_F(HistoryTest, PictureChangesUndoneAndRedoneKeepTheLayersBuffers)
{
    const CLayerInfo opened = *view.doc.layers.GetLayer(0);
    view.doc.EdgeCurrentLayer();
    const CLayerInfo edged = *view.doc.layers.GetLayer(0);
    const CLayerInfo* layer = view.doc.layers.GetLayer(0);
    const BYTE* shown = layer->displayed.GetBits();
    const BYTE* shownAlpha = layer->displayed.AlphaGetPointer();
    const BYTE* original = layer->source.GetBits();
    const auto expectState = [&](const CLayerInfo& state, const char* step) {
        SCOPED_TRACE(step);
        layer = view.doc.layers.GetLayer(0);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(SamePixels(layer->displayed, state.displayed));
        EXPECT_TRUE(SamePixels(layer->source, state.source));
        EXPECT_EQ(layer->displayed.GetBits(), shown);
        EXPECT_EQ(layer->displayed.AlphaGetPointer(), shownAlpha);
        EXPECT_EQ(layer->source.GetBits(), original);
    };
    view.Undo();
    expectState(opened, "undone");
    view.Redo();
    expectState(edged, "redone");
}

TEST_F(HistoryTest, DeleteUndoneComesBackInItsPlace)
{
    AddLayer(30, 30, 0, 0, RGB(255, 0, 0));
    AddLayer(30, 30, 10, 10, RGB(0, 255, 0));
    AddLayer(30, 30, 20, 20, RGB(0, 0, 255));
    const CLayeredManage before = view.doc.layers;
    view.doc.layers.currentId = 1;
    ASSERT_TRUE(view.DeleteSelectionOrLayer());
    ASSERT_EQ(LayerCount(), 3u);
    view.Undo();
    ExpectSameLayers(view.doc.layers, before, "delete undone");
    EXPECT_EQ(view.doc.layers.currentId, 1);
    // The layers above still answer to their own later records.
    view.Redo();
    EXPECT_EQ(LayerCount(), 3u);
    EXPECT_EQ(view.doc.layers.layers[1].serial, before.layers[2].serial);
    view.Undo();
    view.Undo();   // the blue layer's add
    EXPECT_EQ(LayerCount(), 3u);
    EXPECT_EQ(view.doc.layers.layers[2].serial, before.layers[2].serial);
    EXPECT_EQ(view.doc.layers.layers[1].serial, before.layers[1].serial);
}

TEST_F(HistoryTest, NewBackgroundUndoneLeavesTheOldOneBelow)
{
    AddLayer(30, 30, 0, 0);
    const uint32_t oldBackground = view.doc.layers.layers[0].serial;
    ASSERT_TRUE(view.doc.NewDocument(RGBQUAD{0, 0, 255, 255}, 200, 100));
    ASSERT_EQ(LayerCount(), 3u);
    const CLayeredManage after = view.doc.layers;
    view.Undo();
    ASSERT_EQ(LayerCount(), 2u);
    EXPECT_EQ(view.doc.layers.layers[0].serial, oldBackground);
    EXPECT_EQ(view.doc.layers.layers[0].type, LAYER_BACKGROUND);
    EXPECT_EQ(view.doc.docWidth, 400);
    view.Redo();
    ASSERT_EQ(LayerCount(), 3u);
    EXPECT_EQ(view.doc.layers.layers[0].serial, after.layers[0].serial);
    EXPECT_EQ(view.doc.layers.layers[0].type, LAYER_BACKGROUND);
    EXPECT_EQ(view.doc.layers.layers[1].type, LAYER_IMAGE);
    EXPECT_EQ(view.doc.layers.layers[1].serial, oldBackground);
    EXPECT_EQ(view.doc.docWidth, 200);
    // The records below follow the ids: the first layer's add still undoes it.
    view.Undo();
    view.Undo();
    EXPECT_EQ(LayerCount(), 1u);
}

// The flattened picture, as a save writes it.
CZVImage Flattened(CLayerDocument& doc)
{
    CZVImage picture;
    EXPECT_TRUE(doc.RenderPreview(picture));
    return picture;
}

// A change of the whole canvas under a text layer and a plain layer is one step: undone, every
// layer and the flattened picture are as before it; redone, as after it; a later move of the
// text undoes to its place after the change. A crop takes the layers along with the part of the
// picture they were on.
TEST_F(HistoryTest, WholeCanvasChangesUndoAndRedoEveryLayer)
{
    struct Case {
        const char* name;
        std::function<BOOL(CPicEditView&)> change;
        SIZE size;
        bool hiddenBackground = false;   // the user hid it: it stays hidden through every step
    };
    const auto crop = [](CPicEditView& v) {
        // Picture pixels (100, 50) - (300, 200).
        v.selectionTracker.m_rect.SetRect(200, 100, 400, 250);
        return v.CropToTracker();
    };
    const Case cases[] = {
        {"crop", crop, {200, 150}},
        {"crop over a hidden background", crop, {200, 150}, true},
        {"canvas size",
         [](CPicEditView& v) {
             return v.ChangeWholeCanvas([](CLayerInfo& b) {
                 return b.displayed.ExpandFF(20, 10, 0, 30, RGBQUAD{0, 0, 0, 255}) != FALSE;
             });
         },
         {420, 340}},
        {"turn left",
         [](CPicEditView& v) { return v.ChangeWholeCanvas([](CLayerInfo& b) { return b.displayed.RotateLeft() != FALSE; }); },
         {300, 400}},
        {"resize",
         [](CPicEditView& v) {
             return v.ChangeWholeCanvas([&v](CLayerInfo&) {
                 v.ResizeLayer(200, 150);
                 return true;
             });
         },
         {200, 150}},
        {"flip",
         [](CPicEditView& v) {
             v.FlipLayerVertical();
             return TRUE;
         },
         {400, 300}},
    };
    CLayerDocument& doc = view.doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(doc.OpenImage(Plain(400, 300, RGB(255, 255, 255))));
        doc.zoom = 1.0f;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        // A grey stripe tells a turn or a flip of the background from none.
        doc.layers.GetLayer(0)->displayed.SetRectColor(RECT{0, 0, 400, 40}, RGBQUAD{90, 90, 90, 255});
        doc.layers.GetLayer(0)->source.Copy(doc.layers.GetLayer(0)->displayed);
        doc.layers.GetLayer(0)->visible = c.hiddenBackground ? 0 : 1;
        doc.layers.currentId = 0;
        doc.CommitCurrentLayer(FALSE);
        AddLayer(40, 30, 150, 100, RGB(0, 0, 255));
        CWordArtInfo text;
        text.m_strText = L"Evening";
        doc.insertPoint = POINT{doc.canvasRect.left + 120, doc.canvasRect.top + 70};
        ASSERT_TRUE(doc.AddTextLayer(text));
        const CLayeredManage before = doc.layers;
        const RECT beforeCanvas = doc.canvasRect;
        const CZVImage flatBefore = Flattened(doc);

        doc.layers.currentId = 0;
        ASSERT_TRUE(c.change(view));
        ASSERT_EQ(doc.docWidth, c.size.cx);
        ASSERT_EQ(doc.docHeight, c.size.cy);
        const CLayeredManage after = doc.layers;
        const CZVImage flatAfter = Flattened(doc);
        EXPECT_EQ(doc.layers.GetLayer(0)->visible, c.hiddenBackground ? 0 : 1);
        if (std::string(c.name) == "crop") {
            // The plain layer was at (150, 100) of the picture, now (50, 50) of the part kept.
            const RGBQUAD at = flatAfter.GetPixelColor(60, flatAfter.GetHeight() - 1 - 60);
            EXPECT_EQ(at.rgbBlue, 255);
            EXPECT_EQ(at.rgbRed, 0);
        }

        view.Undo();
        ExpectSameLayers(doc.layers, before, "undone");
        EXPECT_TRUE(SamePixels(Flattened(doc), flatBefore));
        view.Redo();
        ExpectSameLayers(doc.layers, after, "redone");
        EXPECT_TRUE(SamePixels(Flattened(doc), flatAfter));

        doc.layers.currentId = 2;
        doc.layers.MoveLayerTo(2, ZVPOINTF{doc.canvasRect.left + 5.0f, doc.canvasRect.top + 5.0f});
        doc.CommitCurrentLayer(FALSE);
        const CLayeredManage moved = doc.layers;
        const RECT movedCanvas = doc.canvasRect;
        view.Undo();
        ExpectSameLayers(doc.layers, after, "move undone");
        view.Undo();
        ExpectSameLayers(doc.layers, before, "move and change undone");
        view.Redo();
        view.Redo();
        ExpectSameLayers(doc.layers, moved, "both redone");

        // Zoomed in until the whole picture scrolls where the cropped one is still centred, every
        // state comes back over the canvas of its own size: the steps before the change, the
        // change and the move.
        while (doc.zoom < 1.6f)
            view.ZoomStep(TRUE);
        view.Undo();
        view.Undo();
        ExpectSamePlaces(doc, before, beforeCanvas, "undone after zooming");
        view.Undo();
        view.Redo();
        ExpectSamePlaces(doc, before, beforeCanvas, "the text added again after zooming");
        view.Redo();
        view.Redo();
        ExpectSamePlaces(doc, moved, movedCanvas, "redone after zooming");
        ASSERT_FALSE(HasFailure());
    }
}

// A turned layer is drawn from the corner of its turned frame. Moved or resized, it is drawn,
// undone and redone at the place the canvas works out before it paints.
TEST_F(HistoryTest, TurnedLayerMovedOrResizedKeepsItsDrawnPlace)
{
    struct Case {
        const char* name;
        std::function<void(CPicEditView&, int id)> change;
    };
    const Case cases[] = {
        {"moved", [](CPicEditView& v, int id) { v.doc.layers.MoveLayerTo(id, ZVPOINTF{250.0f, 180.0f}); }},
        {"moved up and left", [](CPicEditView& v, int id) { v.doc.layers.MoveLayerTo(id, ZVPOINTF{120.0f, 60.0f}); }},
        {"resized by its options", [](CPicEditView& v, int) { v.SetLayerOptions(255, 47, 23); }},
    };
    CLayerDocument& doc = view.doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = AddLayer(40, 20, 150, 100);
        doc.layers.currentId = id;
        ASSERT_TRUE(view.SetSelectedLayerAngle(30));
        doc.CommitCurrentLayer(FALSE);
        const CLayeredManage turned = doc.layers;
        c.change(view, id);
        doc.CommitCurrentLayer(FALSE);
        const CLayeredManage after = doc.layers;
        CLayerInfo painted = *doc.layers.GetLayer(id);
        doc.UpdateLayerOrigin(&painted);
        EXPECT_FLOAT_EQ(Layer(id).drawOrigin.x, painted.drawOrigin.x);
        EXPECT_FLOAT_EQ(Layer(id).drawOrigin.y, painted.drawOrigin.y);
        Flattened(doc);
        ExpectSameLayers(doc.layers, after, "painted");
        view.Undo();
        ExpectSameLayers(doc.layers, turned, "undone");
        view.Redo();
        ExpectSameLayers(doc.layers, after, "redone");
        ASSERT_FALSE(HasFailure());
    }
}

// A layer at a place between picture pixels below zoom 1, moved as one step: after five zoom
// steps in and five out, Undo and Redo put it where the layer list would have kept it, to the
// last fraction, as every copy of a layer moves by the same routine as the list.
TEST_F(HistoryTest, UndoAndRedoAfterZoomingPutLayersBackExactly)
{
    CLayerDocument& doc = view.doc;
    view.ZoomStep(FALSE);
    view.ZoomStep(FALSE);
    ASSERT_LT(doc.zoom, 1.0f);
    const int id = AddLayer(30, 20, 0, 0);
    Layer(id).location = ZVPOINTF{doc.canvasRect.left + 10.37f, doc.canvasRect.top + 7.61f};
    doc.UpdateLayerOrigin(&Layer(id));
    doc.history.ReplaceSnapshot(doc.history.position, Layer(id), HISTORY_ADD);
    CLayeredManage before = doc.layers;
    Layer(id).location.x += 12.25f;
    Layer(id).location.y -= 3.5f;
    doc.UpdateLayerOrigin(&Layer(id));
    doc.CommitCurrentLayer(FALSE);
    CLayeredManage after = doc.layers;
    for (const BOOL in : {TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}) {
        const RECT old = doc.canvasRect;
        const float zoom = doc.zoom;
        view.ZoomStep(in);
        before.RelayLayerPlaces(old, zoom, doc.canvasRect, doc.zoom);
        after.RelayLayerPlaces(old, zoom, doc.canvasRect, doc.zoom);
    }
    view.Undo();
    EXPECT_FLOAT_EQ(Layer(id).location.x, before.layers[id].location.x);
    EXPECT_FLOAT_EQ(Layer(id).location.y, before.layers[id].location.y);
    view.Redo();
    EXPECT_FLOAT_EQ(Layer(id).location.x, after.layers[id].location.x);
    EXPECT_FLOAT_EQ(Layer(id).location.y, after.layers[id].location.y);
}

bool PutDib(int width, int height, BYTE grey)
{
    const size_t stride = static_cast<size_t>((width * 24 + 31) / 32 * 4);
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * height, grey);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(::GlobalLock(memory), dib.data(), dib.size());
    ::GlobalUnlock(memory);
    const bool ok = ::SetClipboardData(CF_DIB, memory) != nullptr;
    ::CloseClipboard();
    return ok;
}

// Random commands, each one step (or none), then every step undone and redone against the
// layers as they were after each command: adds, pastes, text, moves, turns, flips, effects kept
// with Ok, gradients, options, deletes, reordering, flattens and merges, and edits of the
// background between them. Each seed is another run of commands.
class RandomHistoryTest : public EditViewTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomHistoryTest, RandomCommandsUndoToTheStartAndRedoToTheEnd)
{
    view.doc.history.limit = 1000;
    CLayerDocument& doc = view.doc;
    std::vector<CLayeredManage> model = {doc.layers};
    std::mt19937 random(GetParam());
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* const names[] = {"add",   "paste",  "move",    "flip",  "gradient", "options", "delete", "forward",
                                 "back",  "flatten", "merge",  "text",  "turn",     "effect",  "background"};
    const int kCommands = 400;
    for (int step = 0; step < kCommands; ++step) {
        const int upper = static_cast<int>(doc.layers.layers.size()) - 1;
        int command = pick(0, 14);
        if (upper < 2 && command >= 2 && command != 11 && command != 14)
            command = pick(0, 1);
        // Flattening often would keep the list short.
        if ((command == 9 || command == 10) && pick(0, 3) != 0)
            command = 0;
        doc.layers.currentId = command <= 1 || command == 11 ? upper : command == 14 ? 0 : pick(1, upper);
        switch (command) {
        case 0: {
            CZVImage p = Plain(pick(4, 30), pick(4, 30), RGB(pick(0, 255), pick(0, 255), pick(0, 255)));
            if (pick(0, 1)) {
                p.AlphaCreate();
                p.AlphaSet(0, 0, 0);
            }
            ASSERT_TRUE(doc.AddImageLayer(p, p.AlphaIsValid()));
            doc.layers.GetCurrentLayer()->location = ZVPOINTF{float(pick(100, 400)), float(pick(50, 300))};
            doc.UpdateLayerOrigin(doc.layers.GetCurrentLayer());
            // The add step holds the layer as it was placed.
            doc.history.ReplaceSnapshot(doc.history.position, *doc.layers.GetCurrentLayer(), HISTORY_ADD);
            break;
        }
        case 1:
            ASSERT_TRUE(PutDib(pick(3, 20), pick(3, 20), static_cast<BYTE>(pick(0, 255))));
            view.PasteAsLayer();
            break;
        case 2:
            doc.layers.MoveLayerTo(doc.layers.currentId, ZVPOINTF{float(pick(100, 400)), float(pick(50, 300))});
            doc.CommitCurrentLayer(FALSE);
            break;
        case 3: pick(0, 1) ? view.FlipLayerVertical() : view.FlipLayerHorizontal(); break;
        case 4: {
            const long modes[] = {1, 2, 4, 8, 16};
            view.ApplyTransparentGradient(pick(0, 100), pick(0, 100), modes[pick(0, 4)]);
            break;
        }
        case 5: {
            const CLayerInfo& layer = *doc.layers.GetCurrentLayer();
            view.SetLayerOptions(pick(0, 255), std::max(1, layer.width + pick(-3, 3)), std::max(1, layer.height + pick(-3, 3)));
            doc.CommitCurrentLayer(FALSE);
            break;
        }
        case 6: view.DeleteSelectionOrLayer(); break;
        case 7: view.BringLayerForward(); break;
        case 8: view.SendLayerBackward(); break;
        case 9: doc.FlattenImage(); break;
        case 10: doc.MergeVisibleLayers(); break;
        case 11: {
            CWordArtInfo text;
            text.m_strText = pick(0, 1) ? L"Ab" : L"Layer";
            doc.insertPoint = POINT{pick(100, 400), pick(50, 300)};
            ASSERT_TRUE(doc.AddTextLayer(text));
            break;
        }
        case 12:
            // The layer's Rotate dialog, kept with Ok.
            view.SetSelectedLayerAngle(pick(1, 359));
            doc.CommitCurrentLayer(FALSE);
            break;
        case 13: {
            // An effect dialog's run on what the layer shows, kept with Ok.
            const int32_t type = doc.layers.GetCurrentLayer()->type;
            if (type == LAYER_TEXT || type == LAYER_SHAPE)
                AnswerBox(IDOK);   // converted to a picture layer first
            if (!view.EnsureImageLayer())
                break;
            CZVImage& shown = doc.layers.GetCurrentLayer()->displayed;
            shown.SetPixelColor(0, 0, RGBQUAD{BYTE(step), 0, 0, 255}, true);
            doc.CommitCurrentLayer(TRUE);
            break;
        }
        default:
            pick(0, 1) ? doc.EdgeCurrentLayer() : view.ApplyTransparentGradient(pick(0, 100), pick(0, 100), 1);
            break;
        }
        const std::string where = std::string("command ") + std::to_string(step) + " (" + names[command] + ")";
        const int position = doc.history.position;
        ASSERT_EQ(position, doc.history.GetCount() - 1) << where;
        if (position == static_cast<int>(model.size()) - 1) {
            ExpectSameLayers(doc.layers, model.back(), where + ", no step");
        } else {
            ASSERT_EQ(position, static_cast<int>(model.size())) << where;
            model.push_back(doc.layers);
        }
        ASSERT_FALSE(HasFailure()) << where;
    }
    ASSERT_GT(model.size(), 250u);
    for (int p = doc.history.position; p > 0; --p) {
        view.Undo();
        ASSERT_EQ(doc.history.position, p - 1);
        ExpectSameLayers(doc.layers, model[p - 1], "undo to " + std::to_string(p - 1));
        ASSERT_FALSE(HasFailure());
    }
    view.Undo();
    EXPECT_EQ(doc.history.position, 0);
    for (size_t p = 1; p < model.size(); ++p) {
        view.Redo();
        ASSERT_EQ(doc.history.position, static_cast<int>(p));
        ExpectSameLayers(doc.layers, model[p], "redo to " + std::to_string(p));
        ASSERT_FALSE(HasFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomHistoryTest, ::testing::Values(42u, 1234u, 4u, 12u));

// The seed that runs at the real step limit, so that the history fills and drops its oldest.
const unsigned kLimitedSeed = 2024u;

void PressKey(CPicEditView& view, WPARAM key)
{
    MSG msg = {view.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    view.PreTranslateMessage(&msg);
    msg.message = WM_KEYUP;
    view.PreTranslateMessage(&msg);
}

// From an opened project, random runs of arrow nudges between other steps, zoom changes, the
// layer menu's and dialogs' changes, hiding and showing all, and saves. Each command that changed
// the layers is one more step (or goes on with the nudges just before it) and marks the
// picture; a save marks it saved. Undo all the way gives back the oldest state kept, Redo all
// the way the end.
class OpenedHistoryTest : public EditViewTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(OpenedHistoryTest, NudgesZoomsLayerCommandsAndSavesUndoAndRedoExactly)
{
    CLayerDocument& doc = view.doc;
    testsupport::TempFolder folder;
    {
        CLayerDocument made;
        made.viewRect = RECT{0, 0, 600, 400};
        made.zoom = 1.0f;
        ASSERT_TRUE(made.NewBlankDocument(RGBQUAD{240, 240, 240, 255}, 400, 300, 96, 255));
        ASSERT_TRUE(made.AddImageLayer(Plain(40, 30, RGB(200, 40, 40)), FALSE));
        made.layers.GetCurrentLayer()->SetAngle(0.4f);
        ASSERT_TRUE(made.AddImageLayer(Plain(30, 20, RGB(40, 40, 200)), FALSE));
        made.layers.GetCurrentLayer()->alpha = 128;
        made.layers.GetCurrentLayer()->RenderImage();
        CWordArtInfo text;
        text.SetText(L"Ab");
        ASSERT_TRUE(made.AddTextLayer(text));
        ShapeSettings shape;
        shape.width = 30;
        shape.height = 20;
        shape.outlineWidth = 2;
        ASSERT_TRUE(made.AddShapeLayer(shape));
        for (size_t i = 1; i < made.layers.layers.size(); ++i) {
            CLayerInfo& layer = made.layers.layers[i];
            layer.location = ZVPOINTF{made.canvasRect.left + 40.0f * i, made.canvasRect.top + 30.0f * i};
            made.UpdateLayerOrigin(&layer);
        }
        ASSERT_TRUE(made.SaveProject(folder.At(L"start.kqd").c_str()));
    }
    ASSERT_TRUE(view.OpenProject(folder.At(L"start.kqd").c_str()));
    doc.history.MarkSaved();
    doc.history.limit = GetParam() == kLimitedSeed ? 20 : 1000;
    std::vector<CLayeredManage> model = {doc.layers};
    int dropped = 0;   // states given up at the front of the history
    uint32_t lastNudge = 0;   // the layer the newest step nudged
    std::mt19937 random(GetParam());
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* const names[] = {"nudges", "zoom", "visible", "locked", "rename", "shadow ok", "hide or show all",
                                 "save", "move", "add"};
    const int kCommands = 160;
    for (int step = 0; step < kCommands; ++step) {
        const int upper = static_cast<int>(doc.layers.layers.size()) - 1;
        const int command = pick(0, 9);
        doc.layers.currentId = pick(1, upper);
        const int before = doc.history.position;
        bool changes = true;
        switch (command) {
        case 0: {
            const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            for (int n = pick(1, 4); n > 0; --n)
                PressKey(view, keys[pick(0, 3)]);
            changes = !doc.layers.GetCurrentLayer()->locked;
            break;
        }
        case 1: {
            const RECT old = doc.canvasRect;
            const float zoom = doc.zoom;
            view.ZoomStep(pick(0, 1) ? TRUE : FALSE);
            for (CLayeredManage& state : model) {
                state.RelayLayerPlaces(old, zoom, doc.canvasRect, doc.zoom);
                for (CLayerInfo& layer : state.layers)
                    doc.UpdateLayerOrigin(&layer);
            }
            changes = false;
            break;
        }
        case 2: view.SendMessage(WM_COMMAND, ID_LAYER_VISIBLE); break;
        case 3: view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED); break;
        case 4: {
            const std::wstring name = L"Name " + std::to_wstring(step);
            ActOnDialog([name](HWND dialog) {
                Type(dialog, IDC_LAYER_NAME, name.c_str());
                ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            });
            view.SendMessage(WM_COMMAND, ID_LAYER_RENAME);
            StopActing();
            break;
        }
        case 5:
            ActOnDialog([](HWND dialog) {
                Click(dialog, IDC_SHADOW_ON);
                ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            });
            view.EditLayerShadow();
            StopActing();
            changes = !doc.layers.GetCurrentLayer()->locked;
            break;
        case 6: {
            const bool show = pick(0, 1) != 0;
            changes = std::any_of(doc.layers.layers.begin() + 1, doc.layers.layers.end(),
                                  [show](const CLayerInfo& l) { return (l.visible != 0) != show; });
            doc.ShowAllLayers(show);
            break;
        }
        case 7:
            doc.history.MarkSaved();
            changes = false;
            break;
        case 8:
            doc.layers.MoveLayerTo(doc.layers.currentId, ZVPOINTF{float(pick(100, 400)), float(pick(50, 300))});
            doc.CommitCurrentLayer(FALSE);
            break;
        default: {
            ASSERT_TRUE(doc.AddImageLayer(Plain(pick(4, 30), pick(4, 30), RGB(pick(0, 255), 90, 30)), FALSE));
            doc.layers.GetCurrentLayer()->location = ZVPOINTF{float(pick(100, 400)), float(pick(50, 300))};
            doc.UpdateLayerOrigin(doc.layers.GetCurrentLayer());
            doc.history.ReplaceSnapshot(doc.history.position, *doc.layers.GetCurrentLayer(), HISTORY_ADD);
            break;
        }
        }
        const std::string where = std::string("command ") + std::to_string(step) + " (" + names[command] + ")";
        ASSERT_EQ(doc.history.position, doc.history.GetCount() - 1) << where;
        const int position = doc.history.position;
        const uint32_t serial = doc.layers.GetCurrentLayer() ? doc.layers.GetCurrentLayer()->serial : 0;
        // Nudges of the layer the last nudges moved, with nothing recorded or saved since, go on
        // with their step.
        const bool goesOn = command == 0 && changes && lastNudge == serial;
        if (!changes) {
            ASSERT_EQ(position, before) << where;
            ExpectSameLayers(doc.layers, model.back(), where + ", no step");
        } else if (goesOn) {
            ASSERT_EQ(position, before) << where;
            model.back() = doc.layers;
            EXPECT_TRUE(view.IsModified()) << where;
        } else {
            // One more step; a full history dropped its oldest to make room.
            if (position == before) {
                ASSERT_EQ(doc.history.GetCount(), doc.history.limit + 1) << where << ": a change is a step";
                ++dropped;
            } else {
                ASSERT_EQ(position, before + 1) << where << ": one step";
            }
            model.push_back(doc.layers);
            EXPECT_TRUE(view.IsModified()) << where;
        }
        if (command == 0 && changes)
            lastNudge = serial;
        else if (changes || command == 7)
            lastNudge = 0;
        if (command == 7)
            EXPECT_FALSE(view.IsModified()) << where;
        ASSERT_EQ(static_cast<int>(model.size()) - dropped, doc.history.position + 1) << where;
        ASSERT_FALSE(HasFailure()) << where;
    }
    if (GetParam() == kLimitedSeed)
        EXPECT_GT(dropped, 0) << "the history filled and dropped";
    // The places the layers are drawn at follow their places, as a layout makes them.
    const auto settled = [&] {
        for (CLayerInfo& layer : doc.layers.layers)
            doc.UpdateLayerOrigin(&layer);
        return doc.layers;
    };
    for (CLayeredManage& state : model)
        for (CLayerInfo& layer : state.layers)
            doc.UpdateLayerOrigin(&layer);
    for (int p = doc.history.position; p > 0; --p) {
        view.Undo();
        ASSERT_EQ(doc.history.position, p - 1);
        ExpectSameLayers(settled(), model[dropped + p - 1], "undo to " + std::to_string(p - 1));
        ASSERT_FALSE(HasFailure());
    }
    const int last = static_cast<int>(model.size()) - dropped - 1;
    for (int p = 1; p <= last; ++p) {
        view.Redo();
        ASSERT_EQ(doc.history.position, p);
        ExpectSameLayers(settled(), model[dropped + p], "redo to " + std::to_string(p));
        ASSERT_FALSE(HasFailure());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OpenedHistoryTest, ::testing::Values(7u, 99u, kLimitedSeed));

} // namespace
