// The picture edit view's layer commands under the display: the layer menu's rules and
// commands, reordering, material pictures, the options and rename dialogs, the conversion of
// drawn layers and deleting with a selection tool.
#include <cmath>
#include "DlgEditorLayerOptions.h"
#include "EditorAppState.h"
#include "EditViewCommandsTest.h"
#include "LayerDialogsIds.h"
#include "QueuedBoxAnswers.h"
#include "SameLayer.h"
#include "SamePicturePixels.h"
#include "ShadowOptionIds.h"
#include "TestSupport.h"
#include "WordArtText.h"

using namespace editviewtest;

namespace {

// The menu's rules over the kinds of layer a user right-clicks.
TEST(LayerMenuRule, EnableAndCheckByLayer)
{
    struct Case {
        const char* name;
        CPicEditView::LayerMenuFacts facts;
        // visible, locked, duplicate, delete, front, back, edit text, rename, options: enabled
        bool enabled[9];
        bool visibleChecked, lockedChecked;
    };
    const UINT ids[9] = {ID_LAYER_VISIBLE, ID_LAYER_LOCKED, ID_LAYER_DUPLICATE, ID_LAYER_DELETE, ID_LAYER_FRONT,
                         ID_LAYER_BACK,    ID_LAYER_EDIT_TEXT, ID_LAYER_RENAME,  ID_LAYER_OPTIONS};
    const Case cases[] = {
        {"background", {0, LAYER_BACKGROUND, false, true, 3}, {1, 0, 1, 0, 0, 0, 0, 0, 0}, true, false},
        {"image at 1 of 3", {1, LAYER_IMAGE, false, true, 3}, {1, 1, 1, 1, 1, 0, 0, 1, 1}, true, false},
        {"text in the middle", {2, LAYER_TEXT, false, false, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, false, false},
        {"shape in the middle", {2, LAYER_SHAPE, false, true, 4}, {1, 1, 1, 1, 1, 1, 0, 1, 1}, true, false},
        {"locked image", {2, LAYER_IMAGE, true, true, 4}, {1, 1, 1, 1, 1, 1, 0, 1, 1}, true, true},
        // A locked text takes no edit.
        {"locked text", {2, LAYER_TEXT, true, true, 4}, {1, 1, 1, 1, 1, 1, 0, 1, 1}, true, true},
        {"top image", {3, LAYER_IMAGE, false, true, 4}, {1, 1, 1, 1, 0, 1, 0, 1, 1}, true, false},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 9; ++i) {
            const CPicEditView::LayerMenuItem item = CPicEditView::LayerMenuRule(ids[i], c.facts);
            EXPECT_EQ(item.enabled, c.enabled[i]) << c.name << ", item " << ids[i];
            const bool checked = ids[i] == ID_LAYER_VISIBLE ? c.visibleChecked : ids[i] == ID_LAYER_LOCKED && c.lockedChecked;
            EXPECT_EQ(item.checked, checked) << c.name << ", item " << ids[i];
        }
}

// The state a command's update gives a menu item.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = -1;
};

using LayerCommandsTest = EditViewTest;

// A layer added and placed, its add step holding it where it is.
int AddPlaced(EditViewTest& test, long width, long height, int x, int y, COLORREF colour = RGB(200, 30, 30))
{
    const int id = test.AddLayer(width, height, x, y, colour);
    test.view.doc.history.ReplaceSnapshot(test.view.doc.history.position, test.Layer(id), HISTORY_ADD);
    return id;
}


TEST_F(LayerCommandsTest, MenuCommandsReachTheViewWithTheirStates)
{
    const int id = AddLayer(80, 60, 10, 10);
    RecordingCmdUI state;
    state.m_nID = ID_LAYER_VISIBLE;
    ASSERT_TRUE(view.OnCmdMsg(ID_LAYER_VISIBLE, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.checked, 1);

    // The popup menu posts the chosen item to the view.
    view.SendMessage(WM_COMMAND, ID_LAYER_VISIBLE);
    EXPECT_EQ(Layer(id).visible, 0);
    EXPECT_EQ(view.redrawPending.load(), 1);
    view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED);
    EXPECT_EQ(Layer(id).locked, 1);
    EXPECT_EQ(view.doc.layers.currentLocked, 1);
    ASSERT_TRUE(view.OnCmdMsg(ID_LAYER_LOCKED, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.checked, 1);
    // A locked layer is not deleted, and the user is told why; unlocked it is, and the one below
    // becomes current.
    testsupport::g_answers = {IDOK};
    testsupport::g_boxTexts.clear();
    const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    ::KillTimer(nullptr, answering);
    EXPECT_EQ(LayerCount(), 2u);
    ASSERT_EQ(testsupport::g_boxTexts.size(), 1u);
    EXPECT_NE(testsupport::g_boxTexts[0].find(L"locked"), std::wstring::npos) << testing::PrintToString(testsupport::g_boxTexts[0]);
    view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED);
    view.SendMessage(WM_COMMAND, ID_LAYER_DUPLICATE);
    ASSERT_EQ(LayerCount(), 3u);
    EXPECT_TRUE(SamePixels(Layer(2).displayed, Layer(1).displayed));
    EXPECT_NE(Layer(2).serial, Layer(1).serial);
    view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    EXPECT_EQ(LayerCount(), 2u);
    EXPECT_EQ(view.doc.layers.currentId, 1);
    // Shown, locked, unlocked, duplicated, deleted: the refused delete changed nothing.
    EXPECT_EQ(host.refreshes, 5);

    // The background is neither locked nor deleted.
    view.doc.layers.currentId = 0;
    ASSERT_TRUE(view.OnCmdMsg(ID_LAYER_DELETE, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_FALSE(state.enabled);
    view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED);
    view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
    EXPECT_EQ(LayerCount(), 2u);
    EXPECT_EQ(Layer(0).locked, 0);
}

TEST_F(LayerCommandsTest, ReorderingAtTheEndsOnlyRecomposesAndASwapUndoes)
{
    AddLayer(50, 50, 0, 0, RGB(255, 0, 0));
    AddLayer(50, 50, 20, 20, RGB(0, 255, 0));
    const CLayeredManage before = view.doc.layers;
    const int steps = view.doc.history.GetCount();
    struct Case {
        const char* name;
        int current;
        bool forward;
    };
    for (const Case& c : {Case{"forward at the top", 2, true}, Case{"backward at layer 1", 1, false}}) {
        view.doc.layers.currentId = c.current;
        view.redrawPending = 0;
        EXPECT_TRUE(c.forward ? view.BringLayerForward() : view.SendLayerBackward()) << c.name;
        EXPECT_EQ(view.redrawPending.load(), 1) << c.name;
        ExpectSameLayers(view.doc.layers, before, c.name);
        EXPECT_EQ(view.doc.layers.currentId, c.current) << c.name;
        EXPECT_EQ(view.doc.history.GetCount(), steps) << c.name;
    }
    view.doc.layers.currentId = 0;
    EXPECT_FALSE(view.BringLayerForward());
    EXPECT_FALSE(view.SendLayerBackward());

    view.doc.layers.currentId = 1;
    ASSERT_TRUE(view.BringLayerForward());
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    EXPECT_EQ(view.doc.layers.currentId, 2);
    EXPECT_EQ(view.doc.layers.layers[2].serial, before.layers[1].serial);
    view.Undo();
    ExpectSameLayers(view.doc.layers, before, "undone");
    EXPECT_EQ(view.doc.layers.currentId, 1);
    view.Redo();
    EXPECT_EQ(view.doc.layers.layers[2].serial, before.layers[1].serial);
    EXPECT_EQ(view.doc.layers.currentId, 2);
}

TEST_F(LayerCommandsTest, MaterialWiderThanAThirdIsFittedAndCentred)
{
    testsupport::TempFolder folder;
    // The canvas is 400 wide: a third is 133.
    struct Case {
        long width, height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {{133, 60, 133, 60}, {134, 60, 133, 59}, {100, 200, 100, 200}, {150, 300, 66, 133}};
    for (const Case& c : cases) {
        const std::wstring path = folder.At(L"m" + std::to_wstring(c.width) + L".png");
        ASSERT_TRUE(Plain(c.width, c.height, RGB(0, 0, 255)).SaveFile(path.c_str(), CXIMAGE_FORMAT_PNG));
        const size_t count = LayerCount();
        ASSERT_TRUE(view.AddMaterialLayer(path.c_str())) << c.width;
        ASSERT_EQ(LayerCount(), count + 1) << c.width;
        const CLayerInfo& layer = *view.doc.layers.GetCurrentLayer();
        EXPECT_EQ(layer.width, c.expectedWidth) << c.width;
        EXPECT_EQ(layer.height, c.expectedHeight) << c.width;
        EXPECT_EQ(static_cast<int>(layer.displayed.GetWidth()), c.expectedWidth) << c.width;
        EXPECT_FLOAT_EQ(layer.location.x, 100 + (400 - c.expectedWidth) * 0.5f) << c.width;
        EXPECT_FLOAT_EQ(layer.location.y, 50 + (300 - c.expectedHeight) * 0.5f) << c.width;
        EXPECT_EQ(view.doc.history.RecordAt(view.doc.history.position).action, HISTORY_ADD) << c.width;
    }
    EXPECT_FALSE(view.AddMaterialLayer(folder.At(L"missing.png").c_str()));
}

struct LayerFields {
    ZVPOINTF location, origin;
    int width, height, alpha, keep;
    float angle;
    CZVImage picture;
};

LayerFields OptionFieldsOf(const CLayerInfo& l)
{
    return {l.location, l.drawOrigin, l.width, l.height, l.alpha, l.keepAspect, l.angle, l.displayed};
}

void ExpectSameFields(const LayerFields& a, const LayerFields& b, const char* where)
{
    EXPECT_FLOAT_EQ(a.location.x, b.location.x) << where;
    EXPECT_FLOAT_EQ(a.location.y, b.location.y) << where;
    EXPECT_FLOAT_EQ(a.origin.x, b.origin.x) << where;
    EXPECT_EQ(a.width, b.width) << where;
    EXPECT_EQ(a.height, b.height) << where;
    EXPECT_EQ(a.alpha, b.alpha) << where;
    EXPECT_EQ(a.keep, b.keep) << where;
    EXPECT_FLOAT_EQ(a.angle, b.angle) << where;
    EXPECT_TRUE(SamePixels(a.picture, b.picture)) << where;
}

TEST_F(LayerCommandsTest, OptionsDialogPreviewsLiveCancelRestoresOkCommits)
{
    const int id = AddLayer(80, 40, 10, 20);
    const LayerFields before = OptionFieldsOf(Layer(id));
    const int steps = view.doc.history.GetCount();
    LayerFields seen;
    // Live changes, each shown on the layer while the dialog runs, then Cancel.
    ActOnDialog([&](HWND dialog) {
        Click(dialog, IDC_LAYER_KEEP_RATIO);
        Type(dialog, IDC_LAYER_WIDTH, L"160");
        Type(dialog, IDC_LAYER_OPACITY, L"40");
        Type(dialog, IDC_LAYER_ANGLE, L"90");
        Type(dialog, IDC_LAYER_X, L"30");
        seen = OptionFieldsOf(Layer(id));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    view.OnLayerOptions();
    EXPECT_EQ(DialogsActedOn(), 1);
    EXPECT_EQ(seen.width, 160);
    EXPECT_EQ(seen.height, 80);   // the ratio kept
    EXPECT_EQ(seen.alpha, 102);
    EXPECT_EQ(seen.keep, 1);
    EXPECT_NEAR(seen.angle, 3.14159265 / 2, 1e-5);
    EXPECT_FLOAT_EQ(seen.location.x, 130.0f);
    ExpectSameFields(OptionFieldsOf(Layer(id)), before, "cancelled");
    EXPECT_EQ(view.doc.history.GetCount(), steps);

    // OK keeps the values and records one step.
    ActOnDialog([&](HWND dialog) {
        Type(dialog, IDC_LAYER_WIDTH, L"0");   // corrected to 1
        Type(dialog, IDC_LAYER_HEIGHT, L"30");
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    view.OnLayerOptions();
    EXPECT_EQ(Layer(id).width, 1);
    EXPECT_EQ(Layer(id).height, 30);
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    EXPECT_EQ(view.doc.history.RecordAt(steps).action, HISTORY_MODIFY);
}

// OK over values left as they were changes nothing: no step, no mark, the layer and its pictures
// as they were. That holds for a dialog left untouched and for values changed and changed back,
// on a plain and on a turned layer; a real change after that is still one step.
TEST_F(LayerCommandsTest, OptionsOkWithNothingChangedChangesNothing)
{
    const struct {
        const char* name;
        float angle;
        bool changedBack;
    } cases[] = {
        {"untouched", 0.0f, false},
        {"turned, untouched", 0.7f, false},
        {"turned, changed and changed back", -1.5707964f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = AddLayer(80, 40, 10, 20);
        Layer(id).SetAngle(c.angle);
        view.doc.UpdateLayerOrigin(&Layer(id));
        view.doc.history.MarkSaved();
        ASSERT_FALSE(view.IsModified());
        const LayerFields before = OptionFieldsOf(Layer(id));
        const CZVImage picture(Layer(id).displayed);
        const int steps = view.doc.history.GetCount();
        ActOnDialog([&](HWND dialog) {
            if (c.changedBack) {
                Type(dialog, IDC_LAYER_WIDTH, L"160");
                Type(dialog, IDC_LAYER_OPACITY, L"40");
                Type(dialog, IDC_LAYER_WIDTH, L"80");
                Type(dialog, IDC_LAYER_OPACITY, L"100");
            }
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        view.OnLayerOptions();
        EXPECT_EQ(DialogsActedOn(), 1);
        ExpectSameFields(OptionFieldsOf(Layer(id)), before, "after OK");
        EXPECT_TRUE(SamePicturePixels(Layer(id).displayed, picture));
        EXPECT_EQ(view.doc.history.GetCount(), steps);
        EXPECT_FALSE(view.IsModified());

        ActOnDialog([&](HWND dialog) {
            Type(dialog, IDC_LAYER_OPACITY, L"50");
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        view.OnLayerOptions();
        EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
        EXPECT_TRUE(view.IsModified());
    }
}

// Opening the options over a layer and cancelling at once leaves every field and both its
// pictures as they were, whatever the layer's turn, flip, shadow or kind, at 100 % and zoomed in.
TEST_F(LayerCommandsTest, OptionsCancelledAtOnceLeaveEveryLayerStateExactlyAsItWas)
{
    const struct {
        const char* name;
        std::function<void(CLayerInfo&)> make;
        bool shape;   // a shape layer drawn from its settings, not a picture layer
    } states[] = {
        {"plain", [](CLayerInfo&) {}},
        {"turned", [](CLayerInfo& l) { l.SetAngle(0.5f); }},
        {"flipped", [](CLayerInfo& l) { l.FlipHorizontal(); }},
        {"shadowed", [](CLayerInfo& l) { l.shadowOn = 1; }},
        {"turned, flipped and shadowed text", [](CLayerInfo& l) {
             l.type = LAYER_TEXT;
             l.FlipHorizontal();
             l.shadowOn = 1;
             l.SetAngle(0.5f);
         }},
        {"shape", [](CLayerInfo&) {}, true},
        {"turned, flipped and shadowed shape", [](CLayerInfo& l) {
             l.FlipHorizontal();
             l.shadowOn = 1;
             l.SetAngle(0.5f);
         }, true},
    };
    for (const bool zoomed : {false, true}) {
        if (zoomed)
            view.ZoomStep(TRUE);
        for (const auto& s : states) {
            const std::string name = std::string(s.name) + (zoomed ? " zoomed in" : " at 100 %");
            int id = 0;
            if (s.shape) {
                ShapeSettings shape;
                shape.width = 36;
                shape.height = 22;
                view.doc.insertPoint = POINT{150, 90};
                ASSERT_TRUE(view.doc.AddShapeLayer(shape)) << name;
                id = view.doc.layers.GetCurrentLayer()->id;
            } else {
                id = AddLayer(40, 24, 10, 20);
            }
            CLayerInfo& layer = Layer(id);
            ASSERT_EQ(layer.type == LAYER_SHAPE, s.shape) << name;
            s.make(layer);
            view.doc.UpdateLayerOrigin(&layer);
            const CLayerInfo opened = layer;
            const int steps = view.doc.history.GetCount();
            ActOnDialog([](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
            view.SendMessage(WM_COMMAND, ID_LAYER_OPTIONS);
            EXPECT_EQ(DialogsActedOn(), 1) << name;
            layertest::ExpectSameLayer(Layer(id), opened, name);
            EXPECT_EQ(view.doc.history.GetCount(), steps) << name;
        }
    }
    EXPECT_NE(view.doc.zoom, 1.0f);
}

TEST_F(LayerCommandsTest, RenameKeepsTheNameOnCancelAndTakesItOnOk)
{
    const int id = AddLayer(20, 20, 0, 0);
    // The host knows of the added layer, as after any step: only the rename's outcome counts.
    view.NotifyLayersChanged();
    const CStringW old = Layer(id).name;
    for (int button : {IDCANCEL, IDOK}) {
        std::wstring shown;
        ActOnDialog([&](HWND dialog) {
            wchar_t text[64] = {};
            ::GetDlgItemTextW(dialog, IDC_LAYER_NAME, text, 64);
            shown = text;
            Type(dialog, IDC_LAYER_NAME, L"Sky");
            ::PostMessageW(dialog, WM_COMMAND, button, 0);
        });
        host.refreshes = 0;
        view.SendMessage(WM_COMMAND, ID_LAYER_RENAME);
        EXPECT_EQ(shown, std::wstring(old)) << button;
        EXPECT_EQ(std::wstring(Layer(id).name), button == IDOK ? L"Sky" : std::wstring(old)) << button;
        EXPECT_EQ(host.refreshes, button == IDOK ? 1 : 0) << button;
    }
}

TEST_F(LayerCommandsTest, ConversionQuestionGuardsRasterOperations)
{
    const int id = AddLayer(40, 30, 0, 0);
    Layer(id).type = LAYER_TEXT;
    const CZVImage picture = Layer(id).displayed;
    AnswerBox(IDCANCEL);
    EXPECT_FALSE(view.EnsureImageLayer());
    EXPECT_EQ(DialogsActedOn(), 1);
    EXPECT_EQ(Layer(id).type, LAYER_TEXT);

    AnswerBox(IDOK);
    EXPECT_TRUE(view.EnsureImageLayer());
    EXPECT_EQ(Layer(id).type, LAYER_IMAGE);
    EXPECT_TRUE(SamePixels(Layer(id).displayed, picture));
    EXPECT_TRUE(SamePixels(Layer(id).source, picture));

    // A raster command asks first: Cancel leaves the text and its pixels, OK converts and runs.
    Layer(id).type = LAYER_TEXT;
    const int steps = view.doc.history.GetCount();
    AnswerBox(IDCANCEL);
    view.SendMessage(WM_COMMAND, 33092);   // horizontal gradient, 100 % to 0 %
    EXPECT_EQ(DialogsActedOn(), 1);
    EXPECT_EQ(Layer(id).type, LAYER_TEXT);
    EXPECT_TRUE(SamePixels(Layer(id).displayed, picture));
    EXPECT_EQ(view.doc.history.GetCount(), steps);
    AnswerBox(IDOK);
    view.SendMessage(WM_COMMAND, 33092);
    EXPECT_EQ(Layer(id).type, LAYER_IMAGE);
    ASSERT_TRUE(Layer(id).displayed.AlphaIsValid());
    EXPECT_EQ(Layer(id).displayed.GetPixelColor(0, 10, true).rgbReserved, 255);
    EXPECT_EQ(Layer(id).displayed.GetPixelColor(39, 10, true).rgbReserved, 0);
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);

    // An image layer, the background and a locked text layer pass without a question.
    Layer(id).type = LAYER_TEXT;
    Layer(id).locked = 1;
    ActOnDialog([](HWND box) { ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(view.EnsureImageLayer());
    view.doc.layers.currentId = 0;
    EXPECT_TRUE(view.EnsureImageLayer());
    PumpFor(100);
    EXPECT_EQ(DialogsActedOn(), 0);
}

TEST_F(LayerCommandsTest, EditTextHandsTheLayerSettingsToNewTexts)
{
    const int id = AddLayer(40, 30, 0, 0);
    CLayerInfo& layer = Layer(id);
    layer.type = LAYER_TEXT;
    layer.wordArt.SetText(L"Hello");
    RecordingCmdUI state;
    ASSERT_TRUE(view.OnCmdMsg(ID_LAYER_EDIT_TEXT, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_TRUE(state.enabled);
    GetEditorAppState().defaultWordArt.SetText(L"");
    // The sheet opens on the layer's settings; Cancel gives the shared style back, OK keeps them
    // for the next new text.
    host.sheetAccepts = false;
    view.SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
    EXPECT_EQ(host.sheetTexts, std::vector<std::wstring>({L"Hello"}));
    EXPECT_EQ(std::wstring(GetEditorAppState().defaultWordArt.GetText()), L"");
    host.sheetAccepts = true;
    view.SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
    EXPECT_EQ(host.sheetTexts, std::vector<std::wstring>({L"Hello", L"Hello"}));
    EXPECT_EQ(std::wstring(GetEditorAppState().defaultWordArt.GetText()), L"Hello");
}

TEST_F(LayerCommandsTest, DeleteWithASelectionToolWhitensTheAreaAndKeepsLayers)
{
    for (int current : {1, 0}) {
        const int id = AddLayer(100, 80, 0, 0, RGB(0, 0, 0));
        view.doc.layers.currentId = current;
        if (current == 0)
            view.doc.GetBackgroundImage()->SetRectColor(RECT{0, 0, 400, 300}, CxImage::RGBtoRGBQUAD(RGB(0, 0, 0)));
        view.SetTool(EditTool::RectSelect);
        // Picture pixels 10..50 across, 20..40 down, of the layer at the canvas's top left.
        view.doc.pathPoints = {{110, 70}, {150, 70}, {150, 90}, {110, 90}, {110, 70}};
        const size_t count = LayerCount();
        EXPECT_FALSE(view.DeleteSelectionOrLayer()) << current;
        EXPECT_EQ(LayerCount(), count) << current;
        const CZVImage& p = current ? Layer(id).displayed : *view.doc.GetBackgroundImage();
        const long h = static_cast<long>(p.GetHeight());
        EXPECT_EQ(p.GetPixelColor(30, h - 1 - 30).rgbRed, 255) << current;
        EXPECT_EQ(p.GetPixelColor(5, h - 1 - 30).rgbRed, 0) << current;
        EXPECT_EQ(p.GetPixelColor(30, h - 1 - 60).rgbRed, 0) << current;
        EXPECT_TRUE(view.doc.pathPoints.empty()) << current;
        EXPECT_EQ(view.doc.history.RecordAt(view.doc.history.position).action, HISTORY_MODIFY) << current;
    }
    // Without a selection tool the current layer goes.
    view.SetTool(EditTool::None);
    view.doc.layers.currentId = 1;
    const size_t count = LayerCount();
    EXPECT_TRUE(view.DeleteSelectionOrLayer());
    EXPECT_EQ(LayerCount(), count - 1);

    // A turned picture, a text and a shape: the whitened area becomes the layer's own picture,
    // which a full render, an opacity change and a saved and reopened project show as just after
    // the delete. A drawn layer is converted first; Cancel deletes nothing.
    testsupport::TempFolder folder;
    for (const int kind : {LAYER_IMAGE, LAYER_TEXT, LAYER_SHAPE}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(view.doc.OpenImage(Plain(400, 300, RGB(255, 255, 255))));
        view.doc.zoom = 1.0f;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        if (kind == LAYER_TEXT) {
            ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"WWW", 40)));
        } else if (kind == LAYER_SHAPE) {
            ShapeSettings shape;
            shape.width = 100;
            shape.height = 80;
            shape.fillOn = 1;
            shape.fillColour = RGB(0, 0, 0);
            view.doc.insertPoint = POINT{150, 90};
            ASSERT_TRUE(view.AddShapeLayer(shape));
        } else {
            AddPlaced(*this, 100, 80, 100, 80, RGB(0, 0, 0));
        }
        const int id = view.doc.layers.currentId;
        ASSERT_TRUE(view.SetSelectedLayerAngle(30));
        view.doc.CommitCurrentLayer(FALSE);
        const CRotateTracker& turned = Layer(id).frame;
        const int cx = (turned.points[0].x + turned.points[2].x) / 2, cy = (turned.points[0].y + turned.points[2].y) / 2;
        const std::vector<ZVPOINTF> square = {{float(cx - 12), float(cy - 12)}, {float(cx + 12), float(cy - 12)},
                                              {float(cx + 12), float(cy + 12)}, {float(cx - 12), float(cy + 12)},
                                              {float(cx - 12), float(cy - 12)}};
        view.SetTool(EditTool::RectSelect);
        const int steps = view.doc.history.GetCount();
        if (kind != LAYER_IMAGE) {
            const CLayerInfo drawn = Layer(id);
            view.doc.pathPoints = square;
            AnswerBox(IDCANCEL);
            EXPECT_FALSE(view.DeleteSelectionOrLayer());
            EXPECT_EQ(DialogsActedOn(), 1);
            layertest::ExpectSameLayer(Layer(id), drawn, "Cancel");
            EXPECT_EQ(view.doc.history.GetCount(), steps);
            AnswerBox(IDOK);
        }
        view.doc.pathPoints = square;
        EXPECT_FALSE(view.DeleteSelectionOrLayer());
        StopActing();
        EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
        const CLayerInfo deleted = Layer(id);
        EXPECT_EQ(deleted.type, LAYER_IMAGE);
        EXPECT_EQ(deleted.angle, 0.0f);
        const long w = static_cast<long>(deleted.displayed.GetWidth()), h = static_cast<long>(deleted.displayed.GetHeight());
        EXPECT_EQ(deleted.width, w);
        EXPECT_EQ(deleted.height, h);
        const RGBQUAD centre = deleted.displayed.GetPixelColor(w / 2, h / 2, true);
        EXPECT_EQ(RGB(centre.rgbRed, centre.rgbGreen, centre.rgbBlue), RGB(255, 255, 255));
        const auto expectAsDeleted = [&](const char* when) {
            ASSERT_EQ(LayerCount(), 2u) << when;
            const CLayerInfo& now = Layer(id);
            EXPECT_EQ(now.width, deleted.width) << when;
            EXPECT_EQ(now.height, deleted.height) << when;
            EXPECT_TRUE(SamePixels(now.displayed, deleted.displayed)) << when;
        };
        Layer(id).Render();
        expectAsDeleted("rendered again");
        view.SetLayerOptions(128, deleted.width, deleted.height);
        view.SetLayerOptions(255, deleted.width, deleted.height);
        expectAsDeleted("after an opacity change");
        const std::wstring project = folder.At(L"deleted" + std::to_wstring(kind) + L".kqd");
        ASSERT_TRUE(view.doc.SaveProject(project.c_str()));
        ASSERT_TRUE(view.OpenProject(project.c_str()));
        expectAsDeleted("reopened");
    }
}

} // namespace

namespace {

using NudgeTest = EditViewTest;

void PressArrow(CPicEditView& view, WPARAM key)
{
    MSG msg = {view.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    view.PreTranslateMessage(&msg);
    msg.message = WM_KEYUP;
    view.PreTranslateMessage(&msg);
}

// The arrow keys move the current layer a picture pixel each: a locked layer stays, a run of
// nudges is one undo step that marks the picture, and with an outline only the outline moves.
TEST_F(NudgeTest, ArrowKeysMoveAnUnlockedLayerAsOneStepOrOnlyTheOutline)
{
    view.doc.zoom = 2.0f;
    const int id = AddLayer(20, 20, 10, 10);
    view.doc.history.ReplaceSnapshot(view.doc.history.position, Layer(id), HISTORY_ADD);
    view.doc.history.MarkSaved();
    const ZVPOINTF start = Layer(id).location;
    const int steps = view.doc.history.GetCount();

    Layer(id).locked = 1;
    PressArrow(view, VK_RIGHT);
    EXPECT_FLOAT_EQ(Layer(id).location.x, start.x);
    EXPECT_EQ(view.doc.history.GetCount(), steps);
    EXPECT_FALSE(view.IsModified());

    Layer(id).locked = 0;
    for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN})
        PressArrow(view, key);
    EXPECT_FLOAT_EQ(Layer(id).location.x, start.x + 6);
    EXPECT_FLOAT_EQ(Layer(id).location.y, start.y + 2);
    EXPECT_FLOAT_EQ(Layer(id).drawOrigin.x, start.x + 6);
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    EXPECT_TRUE(view.IsModified());
    view.Undo();
    EXPECT_FLOAT_EQ(Layer(id).location.x, start.x);
    EXPECT_FLOAT_EQ(Layer(id).location.y, start.y);
    view.Redo();
    EXPECT_FLOAT_EQ(Layer(id).location.x, start.x + 6);

    view.doc.pathPoints = {ZVPOINTF{150, 100}, ZVPOINTF{180, 100}, ZVPOINTF{180, 130}, ZVPOINTF{150, 130}};
    const int count = view.doc.history.GetCount();
    PressArrow(view, VK_LEFT);
    EXPECT_FLOAT_EQ(Layer(id).location.x, start.x + 6);
    EXPECT_FLOAT_EQ(view.doc.pathPoints[0].x, 148);
    EXPECT_EQ(view.doc.history.GetCount(), count);
}

// Every change a user makes to a layer through the layer menu, the dialogs or the text and shape
// options, made after a save: it marks the picture, is one step of its own that undoes exactly,
// and stays through the undo and redo of a later step of the same layer.
TEST_F(LayerCommandsTest, EachLayerChangeAfterASaveIsAMarkedStepOfItsOwn)
{
    struct Case {
        const char* name;
        int kind;   // LAYER_IMAGE, LAYER_TEXT or LAYER_SHAPE
        std::function<void(EditViewTest&)> change;
    };
    const Case cases[] = {
        {"visible", LAYER_IMAGE, [](EditViewTest& t) { t.view.SendMessage(WM_COMMAND, ID_LAYER_VISIBLE); }},
        {"locked", LAYER_IMAGE, [](EditViewTest& t) { t.view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED); }},
        {"rename", LAYER_IMAGE,
         [](EditViewTest& t) {
             ActOnDialog([](HWND dialog) {
                 Type(dialog, IDC_LAYER_NAME, L"Sky");
                 ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
             });
             t.view.SendMessage(WM_COMMAND, ID_LAYER_RENAME);
         }},
        {"shadow ok", LAYER_IMAGE,
         [](EditViewTest& t) {
             ActOnDialog([](HWND dialog) {
                 Click(dialog, IDC_SHADOW_ON);
                 ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
             });
             t.view.EditLayerShadow();
         }},
        {"first text restyle", LAYER_TEXT,
         [](EditViewTest& t) {
             CWordArtInfo style = t.view.doc.layers.GetCurrentLayer()->wordArt;
             style.SetText(CString(L"Restyled"));
             ASSERT_TRUE(t.view.SetTextLayer(style));
         }},
        {"first shape restyle", LAYER_SHAPE,
         [](EditViewTest& t) {
             ShapeSettings shape = t.view.doc.layers.GetCurrentLayer()->shape;
             shape.fillColour = RGB(10, 200, 10);
             shape.fillOn = 1;
             ASSERT_TRUE(t.view.doc.UpdateShapeLayer(shape, FALSE));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerDocument& doc = view.doc;
        ASSERT_TRUE(doc.OpenImage(Plain(400, 300, RGB(255, 255, 255))));
        doc.zoom = 1.0f;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        if (c.kind == LAYER_TEXT) {
            CWordArtInfo style;
            style.SetText(CString(L"Hello"));
            ASSERT_TRUE(view.AddTextLayer(style));
        } else if (c.kind == LAYER_SHAPE) {
            ShapeSettings shape;
            shape.width = 60;
            shape.height = 40;
            shape.outlineWidth = 2;
            ASSERT_TRUE(view.AddShapeLayer(shape));
        } else {
            AddPlaced(*this, 40, 30, 20, 20);
        }
        const int id = doc.layers.currentId;
        doc.history.MarkSaved();
        const CLayeredManage before = doc.layers;
        const int steps = doc.history.GetCount();
        c.change(*this);
        StopActing();
        EXPECT_EQ(doc.history.GetCount(), steps + 1);
        EXPECT_TRUE(view.IsModified());
        const CLayeredManage changed = doc.layers;
        // A later step of the same layer, undone and redone, leaves the change in place.
        doc.layers.currentId = id;
        Layer(id).location.x += 7;
        doc.UpdateLayerOrigin(&Layer(id));
        doc.CommitCurrentLayer(FALSE);
        const CLayeredManage moved = doc.layers;
        view.Undo();
        ExpectSameLayers(doc.layers, changed, std::string(c.name) + ": the later step undone");
        view.Undo();
        ExpectSameLayers(doc.layers, before, std::string(c.name) + ": the change undone");
        EXPECT_FALSE(view.IsModified());
        view.Redo();
        ExpectSameLayers(doc.layers, changed, std::string(c.name) + ": the change redone");
        view.Redo();
        ExpectSameLayers(doc.layers, moved, std::string(c.name) + ": the later step redone");
    }
}

// Cancel in the rename and shadow dialogs records nothing and leaves the picture unmarked.
TEST_F(LayerCommandsTest, CancelledLayerDialogsRecordNothing)
{
    AddPlaced(*this, 40, 30, 20, 20);
    view.doc.history.MarkSaved();
    const int steps = view.doc.history.GetCount();
    ActOnDialog([](HWND dialog) {
        Type(dialog, IDC_LAYER_NAME, L"Sky");
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    view.SendMessage(WM_COMMAND, ID_LAYER_RENAME);
    ActOnDialog([](HWND dialog) {
        Click(dialog, IDC_SHADOW_ON);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    view.EditLayerShadow();
    StopActing();
    EXPECT_EQ(view.doc.history.GetCount(), steps);
    EXPECT_FALSE(view.IsModified());
}

// A run of nudges goes on only while nothing else touched the history: a save, an undo or
// another step in between starts a step of its own, which marks the picture and undoes alone.
TEST_F(NudgeTest, ARunEndsAtASaveAnUndoOrAnotherStep)
{
    CLayerDocument& doc = view.doc;
    const int a = AddPlaced(*this, 20, 20, 10, 10);
    const ZVPOINTF start = Layer(a).location;

    // Nudge, Save, nudge: two steps, and the picture is marked again.
    PressArrow(view, VK_RIGHT);
    const int afterFirst = doc.history.GetCount();
    doc.history.MarkSaved();
    EXPECT_FALSE(view.IsModified());
    PressArrow(view, VK_RIGHT);
    EXPECT_EQ(doc.history.GetCount(), afterFirst + 1);
    EXPECT_TRUE(view.IsModified());
    view.Undo();
    EXPECT_FLOAT_EQ(Layer(a).location.x, start.x + 1);
    EXPECT_FALSE(view.IsModified());
    view.Redo();

    // Nudge, Undo, Edge, nudge: the last nudge is a step of its own; one Undo leaves the edge.
    PressArrow(view, VK_DOWN);
    view.Undo();
    doc.EdgeCurrentLayer();
    const CLayerInfo edged = Layer(a);
    const int afterEdge = doc.history.GetCount();
    PressArrow(view, VK_DOWN);
    EXPECT_EQ(doc.history.GetCount(), afterEdge + 1);
    view.Undo();
    layertest::ExpectSameLayer(Layer(a), edged, "one undo after nudge, undo, edge, nudge");
}

// With the history full, the index of the newest record is reused by every step: a nudge after
// another step never takes that step over, whatever it was.
TEST_F(NudgeTest, AFullHistoryKeepsTheStepBetweenTwoNudges)
{
    struct Case {
        const char* name;
        int between;   // 0: Edge of B, 1: delete D, 2: add C
    };
    const Case cases[] = {{"edge of another layer", 0}, {"delete of another layer", 1}, {"add of a layer", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerDocument& doc = view.doc;
        ASSERT_TRUE(view.doc.OpenImage(Plain(400, 300, RGB(255, 255, 255))));
        view.doc.zoom = 1.0f;
        view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
        ASSERT_EQ(doc.history.limit, 20);
        const int a = AddPlaced(*this, 20, 20, 10, 10);
        const int b = AddPlaced(*this, 30, 30, 100, 40, RGB(30, 160, 60));
        const int d = AddPlaced(*this, 16, 16, 200, 90, RGB(30, 30, 160));
        // Steps enough to fill the history: it drops its oldest from here on.
        doc.layers.currentId = b;
        while (doc.history.GetCount() < doc.history.limit + 1)
            doc.CommitCurrentLayer(FALSE);
        ASSERT_EQ(doc.history.GetCount(), doc.history.limit + 1);
        doc.layers.currentId = a;
        PressArrow(view, VK_RIGHT);
        const CLayeredManage beforeStep = doc.layers;
        if (c.between == 0) {
            doc.layers.currentId = b;
            doc.EdgeCurrentLayer();
        } else if (c.between == 1) {
            doc.layers.currentId = d;
            ASSERT_TRUE(doc.DeleteCurrentLayer());
        } else {
            AddPlaced(*this, 12, 12, 300, 200, RGB(160, 160, 0));
        }
        const CLayeredManage afterStep = doc.layers;
        doc.layers.currentId = a;
        PressArrow(view, VK_RIGHT);
        view.Undo();
        ExpectSameLayers(doc.layers, afterStep, std::string(c.name) + ": the second nudge undone");
        view.Undo();
        ExpectSameLayers(doc.layers, beforeStep, std::string(c.name) + ": the step between undone");
    }
}

} // namespace
