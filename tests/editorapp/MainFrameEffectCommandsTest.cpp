// The editor frame's Adjust and Filters commands and "Transparent color..." over stand-in
// dialogs: which dialog opens with which start values, the undo step after Ok and none after
// Cancel, Edge and Emboss at once, and the locked layer that disables them all.
#include <gtest/gtest.h>
#include "SamePicturePixels.h"
#include <windows.h>
#include <array>
#include <cstring>
#include <vector>
#include "EditorDialogs.h"
#include "EffectCommandTable.h"
#include "EditorAppState.h"
#include "EffectTables.h"
#include "LayerInfo.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "QueuedBoxAnswers.h"
#include "TestSupport.h"
#include "WordArtText.h"
#include "WindowTestApp.h"

namespace {

// A text of 40 pixels in Arial, or a filled shape of 90 x 30, added over the picture.
bool AddTextOrShape(CPicEditView& view, bool text, const wchar_t* words)
{
    if (text)
        return view.AddTextLayer(testsupport::ArialText(words, 40)) != FALSE;
    ShapeSettings shape;
    shape.width = 90;
    shape.height = 30;
    shape.fillOn = 1;
    return view.AddShapeLayer(shape) != FALSE;
}

// Answers as told; an Ok leaves a mark in the current layer as a dialog's run would.
class FakeEffectDialogs : public EditorDialogs {
public:
    bool IsAvailable(EditorDialog kind) const override { return kind != unavailable; }
    DialogResult Effect(CPicEditView& view, EffectRecord& record) override
    {
        opened.push_back(record);
        if (answer != DialogResult::Ok)
            return answer;
        if (CLayerInfo* layer = view.doc.layers.GetCurrentLayer())
            layer->displayed.SetPixelColor(0, 0, RGBQUAD{1, 2, BYTE(++marks), 255}, opaqueMark);
        return answer;
    }
    DialogResult LayerRotate(CPicEditView& view, LayerRotateRecord& record) override
    {
        layerAngles.push_back(record.angle);
        // As the real dialog: the layer turns while the dialog is up.
        view.SetSelectedLayerAngle(record.angle + 45);
        return answer;
    }
    DialogResult TextSheet(CPicEditView& view, TextSheetRecord& record) override
    {
        sheets.push_back(record.newText);
        sheetTool = view.CurrentTool();
        sheetInsert = view.doc.insertPoint;
        return answer;
    }
    DialogResult answer = DialogResult::Ok;
    EditorDialog unavailable = EditorDialog::TextSheet;
    std::vector<int> layerAngles;
    std::vector<bool> sheets;
    EditTool sheetTool = EditTool::None;
    POINT sheetInsert = {-1, -1};
    std::vector<EffectRecord> opened;
    int marks = 0;             // each Ok leaves its own mark
    bool opaqueMark = false;   // and sets its pixel opaque, also in a text's clear corner
};

// The effect index and start values the record gives its kind's dialog.
std::array<int, 3> StartValues(const EffectRecord& r)
{
    switch (r.kind) {
    case EditorDialog::EffectOneOption:
        return {r.oneOption.effectIndex, r.oneOption.value, 0};
    case EditorDialog::EffectTwoOption:
        return {r.twoOption.effectIndex, r.twoOption.firstValue, r.twoOption.secondValue};
    case EditorDialog::EffectProcessing:
        return {r.processing.effectIndex, r.processing.autoClose, 0};
    default:
        return {0, 0, 0};
    }
}

class EnabledState : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        enabled = on != FALSE;
    }
    bool enabled = true;
};

class EffectCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        before = SetEditorDialogs(&dialogs);
        app = static_cast<CLumivoToolsApp*>(AfxGetApp());
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pEditorFrame = frame;
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        PumpPending();
        ASSERT_TRUE(frame->OpenFileInEditor((testsupport::BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()));
        view = CMainFrame::ActiveEditView();
        ASSERT_NE(nullptr, view);
        original.Copy(Layer()->displayed);
    }
    void TearDown() override
    {
        while (CMDIChildWnd* child = frame->MDIGetActive())
            child->DestroyWindow();
        app->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        app->m_pEditorFrame = nullptr;
        PumpPending();
        SetEditorDialogs(before);
    }
    CLayerInfo* Layer() { return view->doc.layers.GetCurrentLayer(); }
    int Steps() { return view->doc.history.GetCount(); }
    bool Enabled(UINT id)
    {
        EnabledState state;
        state.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.enabled;
    }
    void Send(UINT id) { frame->SendMessage(WM_COMMAND, id); }

    FakeEffectDialogs dialogs;
    EditorDialogs* before = nullptr;
    CLumivoToolsApp* app = nullptr;
    CMainFrame* frame = nullptr;
    CPicEditView* view = nullptr;
    CZVImage original;
};

TEST_F(EffectCommandsTest, DialogCommandsOpenTheirDialogAndCommitOneStepAfterOkOnly)
{
    const struct {
        UINT id;
        EditorDialog kind;
        int index, value1, value2;
    } cases[] = {
        {33063, EditorDialog::EffectTwoOption, 0, 20, 0},     // Motion blur
        {33076, EditorDialog::EffectOneOption, 6, 10, 0},     // 3D frame
        {33056, EditorDialog::EffectProcessing, 0, 0, 0},     // Gray Scale keeps its Ok button
        {33072, EditorDialog::EffectSupernova, 0, 0, 0},
        {33058, EditorDialog::EffectThreshold, 0, 0, 0},
        {33087, EditorDialog::EffectTransparentColor, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(Enabled(c.id));
        dialogs.opened.clear();
        dialogs.answer = DialogResult::Cancelled;
        const int steps = Steps();
        Send(c.id);
        ASSERT_EQ(dialogs.opened.size(), 1u);
        EXPECT_EQ(dialogs.opened[0].kind, c.kind);
        EXPECT_EQ(StartValues(dialogs.opened[0]), (std::array<int, 3>{c.index, c.value1, c.value2}));
        EXPECT_EQ(Steps(), steps);
        dialogs.answer = DialogResult::Ok;
        Send(c.id);
        EXPECT_EQ(Steps(), steps + 1);
    }
    // The transparent colour's step can be undone: the mark of the run before it comes back.
    const BYTE last = BYTE(dialogs.marks);
    EXPECT_EQ(Layer()->displayed.GetPixelColor(0, 0, false).rgbRed, last);
    Send(ID_EDIT_UNDO_STEP);
    EXPECT_EQ(Layer()->displayed.GetPixelColor(0, 0, false).rgbRed, last - 1);
}

// A layer's opacity stays a setting through the steps that make its shown picture its own: a
// 50 % layer given an effect or a quarter turn, then set back to 100 %, is opaque again.
// A turned shape converted to a picture for an effect's dialog: Cancel leaves it a shape, turned
// as it was, with no step; Ok keeps conversion and effect as one step, whose undo gives the turned
// shape again.
TEST_F(EffectCommandsTest, ATurnedShapeConvertedForADialogIsPutBackOnCancelAndUndo)
{
    ShapeSettings shape;
    shape.width = 120;
    shape.height = 80;
    shape.outlineWidth = 2;
    ASSERT_TRUE(view->AddShapeLayer(shape));
    ASSERT_TRUE(view->SetSelectedLayerAngle(41));
    view->doc.CommitCurrentLayer(FALSE);
    const CLayerInfo turned = *Layer();
    ASSERT_EQ(turned.type, LAYER_SHAPE);
    ASSERT_NE(turned.angle, 0.0f);
    const auto expectTurnedShape = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(nullptr, Layer());
        EXPECT_EQ(Layer()->serial, turned.serial);
        EXPECT_EQ(Layer()->type, LAYER_SHAPE);
        EXPECT_EQ(view->doc.layers.currentType, LAYER_SHAPE);
        EXPECT_EQ(Layer()->angle, turned.angle);
        EXPECT_EQ(Layer()->width, turned.width);
        EXPECT_EQ(Layer()->height, turned.height);
        EXPECT_TRUE(SamePicturePixels(Layer()->displayed, turned.displayed));
    };
    const int steps = Steps();
    testsupport::g_answers = {IDOK, IDOK};   // "convert?" each time
    const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    dialogs.answer = DialogResult::Cancelled;
    Send(33063);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    expectTurnedShape("after Cancel");
    EXPECT_EQ(Steps(), steps);

    dialogs.answer = DialogResult::Ok;
    Send(33063);
    ::KillTimer(nullptr, answering);
    EXPECT_EQ(Layer()->type, LAYER_IMAGE);
    EXPECT_EQ(Layer()->angle, 0.0f);
    EXPECT_EQ(Steps(), steps + 1);
    Send(ID_EDIT_UNDO_STEP);
    expectTurnedShape("after Ok and Undo");
}

TEST_F(EffectCommandsTest, OpacityStaysASettingThroughEffectsAndTurns)
{
    // A text or a shape is converted to a picture for the effect, the question answered Ok.
    enum class Kind { Picture, Text, Shape };
    const struct {
        const char* name;
        Kind kind;
        UINT id;
    } cases[] = {{"effect ok", Kind::Picture, 33063},
                 {"turn left", Kind::Picture, ID_LAYER_TURN_LEFT},
                 {"turn right", Kind::Picture, ID_LAYER_TURN_RIGHT},
                 {"text converted for an effect", Kind::Text, 33063},
                 {"shape converted for an effect", Kind::Shape, 33063}};
    // The most opaque pixel: a drawing's inside is opaque, its edges are not.
    const auto mostOpaque = [](const CZVImage& picture) {
        if (!picture.AlphaIsValid())
            return 255;
        int most = 0;
        for (long y = 0; y < long(picture.GetHeight()); ++y)
            for (long x = 0; x < long(picture.GetWidth()); ++x)
                most = std::max<int>(most, picture.AlphaGet(x, y));
        return most;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == Kind::Text) {
            ASSERT_TRUE(view->AddTextLayer(testsupport::ArialText(L"Opaque", 40)));
        } else if (c.kind == Kind::Shape) {
            ShapeSettings shape;
            shape.width = 60;
            shape.height = 40;
            shape.fillOn = 1;
            ASSERT_TRUE(view->AddShapeLayer(shape));
        } else {
            CZVImage red;
            red.Create(40, 30, 24);
            red.SetRectColor(RECT{0, 0, 40, 30}, RGBQUAD{0, 0, 255, 0});
            ASSERT_TRUE(view->doc.AddImageLayer(red, FALSE));
        }
        view->SetLayerOptions(128, Layer()->width, Layer()->height);
        ASSERT_EQ(Layer()->alpha, 128);
        ASSERT_EQ(mostOpaque(Layer()->displayed), 128);
        dialogs.answer = DialogResult::Ok;
        testsupport::g_answers = {IDOK};   // "convert?"
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        Send(c.id);
        ::KillTimer(nullptr, answering);
        testsupport::g_answers.clear();
        ASSERT_EQ(Layer()->type, LAYER_IMAGE);
        view->SetLayerOptions(255, Layer()->width, Layer()->height);
        const CZVImage& shown = Layer()->displayed;
        ASSERT_TRUE(shown.IsValid());
        if (c.kind == Kind::Picture)
            EXPECT_EQ(shown.AlphaIsValid() ? int(shown.AlphaGet(10, 10)) : 255, 255) << "shown";
        EXPECT_EQ(mostOpaque(shown), 255) << "shown";
        const CZVImage& own = Layer()->source;
        if (own.IsValid())
            EXPECT_EQ(mostOpaque(own), 255) << "the layer's own picture";
    }
}

// Transparent color changes pixels as the filters do: a text or a shape is converted first, with
// the question, so that the result stays through a later opacity change and in the project, and
// Undo gives the text or shape back. Cancel in the dialog leaves the layer as it was, with no step.
TEST_F(EffectCommandsTest, TransparentColorOnATextOrShapeStaysThroughLaterChangesAndItsProject)
{
    testsupport::TempFolder folder;
    dialogs.opaqueMark = true;
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text" : "shape");
        ASSERT_TRUE(AddTextOrShape(*view, text, L"Clear"));
        const CLayerInfo added = *Layer();
        const int steps = Steps();
        testsupport::g_answers = {IDOK, IDOK};   // "convert?", before each dialog
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        dialogs.answer = DialogResult::Cancelled;
        Send(ID_IMAGE_TRANSPARENT);
        EXPECT_EQ(Layer()->type, added.type) << "after Cancel";
        EXPECT_TRUE(SamePicturePixels(Layer()->displayed, added.displayed)) << "after Cancel";
        EXPECT_EQ(Steps(), steps) << "after Cancel";
        const int position = view->doc.history.position;
        dialogs.answer = DialogResult::Ok;
        Send(ID_IMAGE_TRANSPARENT);
        ::KillTimer(nullptr, answering);
        EXPECT_TRUE(testsupport::g_answers.empty()) << "the question comes before each dialog";
        testsupport::g_answers.clear();
        ASSERT_EQ(Layer()->type, LAYER_IMAGE);
        EXPECT_EQ(Steps(), steps + 1);
        const BYTE mark = BYTE(dialogs.marks);
        const auto expectMark = [mark](const CZVImage& picture, const char* where) {
            ASSERT_TRUE(picture.IsValid()) << where;
            const RGBQUAD at = picture.GetPixelColor(0, 0, false);
            EXPECT_EQ((std::array<int, 3>{at.rgbRed, at.rgbGreen, at.rgbBlue}), (std::array<int, 3>{mark, 2, 1})) << where;
        };
        expectMark(Layer()->displayed, "kept with Ok");
        view->SetLayerOptions(128, Layer()->width, Layer()->height);
        expectMark(Layer()->displayed, "after an opacity change");
        const std::wstring project = folder.At(L"transparent.kqd");
        ASSERT_TRUE(view->doc.SaveProject(project.c_str()));
        CLayerDocument read;
        read.viewRect = view->doc.viewRect;
        ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
        ASSERT_EQ(read.layers.layers.size(), view->doc.layers.layers.size());
        EXPECT_EQ(read.layers.layers.back().type, LAYER_IMAGE);
        expectMark(read.layers.layers.back().displayed, "in the reopened project");
        // Undone back to before Ok (the opacity, then the conversion with the colour): the text
        // or shape as it was added.
        for (int i = 0; i < 2 && view->doc.history.position > position; ++i)
            Send(ID_EDIT_UNDO_STEP);
        EXPECT_EQ(view->doc.history.position, position);
        EXPECT_EQ(Layer()->type, added.type);
        EXPECT_TRUE(SamePicturePixels(Layer()->displayed, added.displayed)) << "undone";
    }
}

// A text or a shape turned by any route keeps the turn as its own angle: it is drawn turned
// after an opacity change and a restyle, as one step of its own, and a saved project reopens
// with it turned, at its size.
TEST_F(EffectCommandsTest, ATurnedTextOrShapeStaysTurnedThroughLaterChangesAndItsProject)
{
    const struct {
        const char* name;
        UINT id;
    } routes[] = {{"Layer > Rotate left", ID_LAYER_TURN_LEFT},
                  {"Layer > Rotate right", ID_LAYER_TURN_RIGHT},
                  {"Image > Rotate", ID_IMAGE_ROTATE}};
    testsupport::TempFolder folder;
    for (const bool text : {true, false})
        for (const auto& r : routes) {
            SCOPED_TRACE(std::string(text ? "text, " : "shape, ") + r.name);
            ASSERT_TRUE(AddTextOrShape(*view, text, L"Turned"));
            const int32_t kind = Layer()->type, width = Layer()->width, height = Layer()->height;
            const int steps = Steps();
            dialogs.answer = DialogResult::Ok;
            Send(r.id);
            const float angle = Layer()->angle;
            ASSERT_NE(angle, 0.0f);
            EXPECT_EQ(Steps(), steps + 1);
            EXPECT_EQ(Layer()->type, kind);
            EXPECT_EQ(Layer()->width, width);
            EXPECT_EQ(Layer()->height, height);
            const SIZE shown = {LONG(Layer()->displayed.GetWidth()), LONG(Layer()->displayed.GetHeight())};
            if (r.id != ID_IMAGE_ROTATE) {
                EXPECT_EQ(shown.cx, height);
                EXPECT_EQ(shown.cy, width);
            }
            const auto expectTurned = [&](const char* after) {
                SCOPED_TRACE(after);
                EXPECT_EQ(Layer()->angle, angle);
                EXPECT_EQ(Layer()->width, width);
                EXPECT_EQ(Layer()->height, height);
                EXPECT_EQ(LONG(Layer()->displayed.GetWidth()), shown.cx);
                EXPECT_EQ(LONG(Layer()->displayed.GetHeight()), shown.cy);
            };
            view->SetLayerOptions(128, Layer()->width, Layer()->height);
            expectTurned("an opacity change");
            if (text) {
                CWordArtInfo restyled = Layer()->wordArt;
                restyled.SetTextColor1(Gdiplus::Color(0xFF2040C0));
                ASSERT_TRUE(view->SetTextLayer(restyled));
                expectTurned("a restyle");
            }
            const std::wstring project = folder.At(L"turned.kqd");
            ASSERT_TRUE(view->doc.SaveProject(project.c_str()));
            CLayerDocument read;
            read.viewRect = view->doc.viewRect;
            ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
            ASSERT_EQ(read.layers.layers.size(), view->doc.layers.layers.size());
            const CLayerInfo& back = read.layers.layers.back();
            EXPECT_EQ(back.type, kind);
            EXPECT_NEAR(back.angle, angle, 1e-4);
            EXPECT_EQ(back.width, width);
            EXPECT_EQ(back.height, height);
        }
}

// A text enlarged by its frame and then edited does not hand its size on: the next new text
// starts from the shared style's size. Cancel gives the shared style back whole.
TEST_F(EffectCommandsTest, AnEditedResizedTextLeavesNewTextsAtTheStylesSize)
{
    CWordArtInfo& shared = GetEditorAppState().defaultWordArt;
    const CWordArtInfo before = shared;
    shared = testsupport::ArialText(L"Sized", 40);
    ASSERT_TRUE(view->AddTextLayer(shared));
    const int32_t width = Layer()->width, height = Layer()->height;
    Layer()->Resize(width * 3, height * 3, 0, true);
    ASSERT_LT(Layer()->wordArt.m_LogFont.lfHeight, -100);
    for (const DialogResult answer : {DialogResult::Cancelled, DialogResult::Ok}) {
        SCOPED_TRACE(answer == DialogResult::Ok ? "OK" : "Cancel");
        dialogs.answer = answer;
        view->SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
        ASSERT_EQ(dialogs.sheets, answer == DialogResult::Ok ? std::vector<bool>({false, false}) : std::vector<bool>({false}));
        EXPECT_EQ(shared.m_LogFont.lfHeight, -40);
        EXPECT_STREQ(shared.m_LogFont.lfFaceName, L"Arial");
    }
    view->doc.layers.currentId = 0;
    ASSERT_TRUE(view->AddTextLayer(shared));
    EXPECT_EQ(Layer()->width, width);
    EXPECT_EQ(Layer()->height, height);
    shared = before;
}

TEST_F(EffectCommandsTest, EdgeAndEmbossRunAtOnceAsOneStepEach)
{
    for (UINT id : {33083u, 33084u}) {
        SCOPED_TRACE(id);
        const int position = view->doc.history.position;
        CZVImage was;
        was.Copy(Layer()->displayed);
        Send(id);
        EXPECT_TRUE(dialogs.opened.empty());
        EXPECT_EQ(view->doc.history.position, position + 1);
        EXPECT_FALSE(SamePicturePixels(Layer()->displayed, was));
        Send(ID_EDIT_UNDO_STEP);
        EXPECT_TRUE(SamePicturePixels(Layer()->displayed, was));
    }
}

// An effect kept with Ok becomes the layer's own picture in its step: a filter after it, undone
// and redone, still finds it.
TEST_F(EffectCommandsTest, AnEffectKeptWithOkOutlivesTheUndoAndRedoOfALaterFilter)
{
    const UINT motionBlur = 33063, edge = 33083, emboss = 33084;
    Send(motionBlur);
    Send(emboss);
    CZVImage direct;
    direct.Copy(Layer()->displayed);
    Send(ID_EDIT_UNDO_STEP);
    Send(ID_EDIT_UNDO_STEP);
    ASSERT_TRUE(SamePicturePixels(Layer()->displayed, original));

    dialogs.marks = 0;
    Send(motionBlur);
    Send(edge);
    Send(ID_EDIT_UNDO_STEP);
    Send(ID_EDIT_REDO_STEP);
    Send(ID_EDIT_UNDO_STEP);
    EXPECT_EQ(Layer()->displayed.GetPixelColor(0, 0, false).rgbRed, 1);
    Send(emboss);
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, direct));
}

TEST_F(EffectCommandsTest, ALockedLayerDisablesTheItemsAndIgnoresTheirCommands)
{
    Layer()->locked = 1;
    const int steps = Steps();
    for (UINT id : {33063u, 33056u, 33083u, 33084u, 33087u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
        Send(id);
    }
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, original));
}

TEST_F(EffectCommandsTest, AnItemWithoutItsDialogIsDisabledAndTheSpareIdsDoNothing)
{
    dialogs.unavailable = EditorDialog::EffectTwoOption;
    EXPECT_FALSE(Enabled(33063));
    EXPECT_TRUE(Enabled(33064));
    Send(33063);
    for (UINT id : {33052u, 33054u, 33057u})
        Send(id);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, original));
}

// Every dialog row names an effect its dialog knows, and no id comes twice.
TEST(EffectCommandTable, RowsNameEffectsTheirDialogsKnow)
{
    size_t count = 0;
    const EffectCommand* rows = EffectCommands(count);
    for (size_t i = 0; i < count; ++i) {
        const EffectCommand& r = rows[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(FindEffectCommand(r.id), &r);
        if (r.action != EffectCommandAction::Dialog)
            continue;
        if (r.kind == EditorDialog::EffectOneOption)
            EXPECT_NE(nullptr, BuildOneOptionEffect(r.index, r.value1));
        if (r.kind == EditorDialog::EffectTwoOption)
            EXPECT_NE(nullptr, BuildTwoOptionEffect(r.index, r.value1, r.value2));
        if (r.kind == EditorDialog::EffectProcessing)
            EXPECT_NE(nullptr, BuildProcessingEffect(r.index, ProcessingValues()));
    }
    EXPECT_EQ(FindEffectCommand(33085), nullptr);
}

TEST_F(EffectCommandsTest, RotateTurnsTheBackgroundOrTheLayerInTheirOwnDialog)
{
    dialogs.opened.clear();
    const int steps = Steps();
    Send(ID_IMAGE_ROTATE);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].kind, EditorDialog::RotatePicture);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(dialogs.layerAngles.empty());

    view->DuplicateLayerImage();
    ASSERT_NE(0, Layer()->type);
    Layer()->angle = 3.14159265f / 2;
    const ZVPOINTF origin = Layer()->drawOrigin;
    const int layerSteps = Steps();
    dialogs.answer = DialogResult::Cancelled;
    Send(ID_IMAGE_ROTATE);
    EXPECT_EQ(dialogs.layerAngles, std::vector<int>{90});
    EXPECT_EQ(Steps(), layerSteps);
    // Cancel gives the turn back.
    EXPECT_EQ(Layer()->angle, 3.14159265f / 2);
    EXPECT_EQ(Layer()->drawOrigin.x, origin.x);
    EXPECT_EQ(Layer()->drawOrigin.y, origin.y);
    EXPECT_EQ(dialogs.opened.size(), 1u);   // no picture rotation for a layer
    // Turned by the mouse to 359.4 degrees: the dialog opens inside its range (360 with 3.14).
    Layer()->angle = float(359.4 * 3.14159265358979 / 180.0);
    Send(ID_IMAGE_ROTATE);
    EXPECT_EQ(dialogs.layerAngles, (std::vector<int>{90, 359}));
    Layer()->locked = 1;
    Send(ID_IMAGE_ROTATE);
    EXPECT_EQ(dialogs.layerAngles.size(), 2u);
}

TEST_F(EffectCommandsTest, TextToolRunsTheSheetForANewTextAtTheCanvasCornerThenThePointer)
{
    dialogs.unavailable = EditorDialog::EffectBlinds;
    view->DuplicateLayerImage();
    Send(ID_TOOL_TEXT_COMMAND);
    EXPECT_EQ(dialogs.sheets, std::vector<bool>{true});
    EXPECT_EQ(dialogs.sheetTool, EditTool::Text);
    EXPECT_EQ(dialogs.sheetInsert.x, view->doc.canvasRect.left);
    EXPECT_EQ(dialogs.sheetInsert.y, view->doc.canvasRect.top);
    EXPECT_EQ(view->CurrentTool(), EditTool::Pointer);
    EXPECT_EQ(view->doc.layers.currentId, 0);
}

} // namespace
