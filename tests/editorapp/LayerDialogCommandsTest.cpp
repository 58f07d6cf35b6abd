// The editor frame's canvas and layer dialog commands over a picture view, with a fake set of
// dialogs in place: the canvas grown at an anchor in a colour or transparent, the grid's cell,
// a new background, the export written and read back (and its failure told), the rotation and
// the options put back exactly on Cancel, the rename, and the commands of missing dialogs.
#include <cstring>
#include <functional>
#include "CxImage.h"
#include "EditorDialogs.h"
#include "LayerInfo.h"
#include "MainFrameIds.h"
#include "MainFrameLayerDialogs.h"
#include "PicEditView.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include <gtest/gtest.h>
#include "SamePicturePixels.h"

namespace {

// Answers each dialog with what the test put in; counts the calls.
class FakeDialogs : public EditorDialogs {
public:
    bool IsAvailable(EditorDialog) const override { return true; }
    DialogResult CanvasSize(CWnd*, CanvasSizeRecord& r) override
    {
        seenCanvas = r;
        r.newWidth = canvas.newWidth, r.newHeight = canvas.newHeight, r.marginMode = canvas.marginMode;
        r.anchor = canvas.anchor, r.border = canvas.border, r.transparent = canvas.transparent;
        r.left = canvas.left, r.right = canvas.right, r.top = canvas.top, r.bottom = canvas.bottom;
        return result;
    }
    DialogResult Grid(CWnd*, GridRecord& r) override
    {
        r = grid;
        return result;
    }
    DialogResult NewBackground(CWnd*, NewBackgroundRecord& r) override
    {
        r.color = background;
        return result;
    }
    DialogResult ExportLayer(CWnd*, ExportLayerRecord& r) override
    {
        r.type = exportType;
        return result;
    }
    DialogResult LayerOptions(CPicEditView& view, LayerOptionsRecord& r) override
    {
        seenOptions = r;
        if (preview)
            preview(view);
        return result;
    }
    DialogResult LayerRotate(CPicEditView& view, LayerRotateRecord& r) override
    {
        seenAngle = r.angle;
        if (preview)
            preview(view);
        return result;
    }
    DialogResult RenameLayer(CWnd*, RenameLayerRecord& r) override
    {
        seenName = r.name;
        r.name = newName;
        return result;
    }

    DialogResult result = DialogResult::Ok;
    CanvasSizeRecord canvas, seenCanvas;
    GridRecord grid;
    COLORREF background = RGB(255, 255, 255);
    int exportType = 0;
    LayerOptionsRecord seenOptions;
    std::function<void(CPicEditView&)> preview;
    std::wstring newName, seenName;
    int seenAngle = -1;
};

CZVImage Filled(int width, int height, RGBQUAD colour)
{
    CZVImage p;
    p.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.SetPixelColor(x, y, colour);
    return p;
}

const RGBQUAD kBlue = {200, 0, 0, 0};
const RGBQUAD kGreen = {0, 180, 0, 0};

// A 60 x 40 blue background with a 20 x 10 green layer above it, current.
class LayerDialogCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = SetEditorDialogs(&dialogs);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"picture", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 400, nullptr, nullptr));
        view.UpdateClientRect();
        ASSERT_TRUE(view.OpenImage(Filled(60, 40, kBlue)));
        ASSERT_TRUE(view.doc.AddImageLayer(Filled(20, 10, kGreen), FALSE));
        view.doc.layers.currentId = 1;
        commands.chooseExportPath = [this](CWnd*, int type, CString& path) {
            chosenType = type;
            path = exportPath.c_str();
            return !exportPath.empty();
        };
        commands.tell = [this](const CString& text) { told = static_cast<const wchar_t*>(text); };
    }
    void TearDown() override
    {
        SetEditorDialogs(before);
        if (view.m_hWnd)
            view.DestroyWindow();
    }
    void Run(UINT id) { commands.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    CLayerInfo& Background() { return *view.doc.layers.GetLayer(0); }
    CLayerInfo& Upper() { return *view.doc.layers.GetLayer(1); }

    FakeDialogs dialogs;
    EditorDialogs* before = nullptr;
    CPicEditView view;
    CLayerDialogCommands commands{[this] { return &view; }};
    std::wstring exportPath, told;
    int chosenType = -1;
};

bool IsColour(const CZVImage& p, long x, long topDownY, RGBQUAD c)
{
    // The library's rows run from the bottom.
    const RGBQUAD got = p.GetPixelColor(x, long(p.GetHeight()) - 1 - topDownY, false);
    return got.rgbRed == c.rgbRed && got.rgbGreen == c.rgbGreen && got.rgbBlue == c.rgbBlue;
}

TEST_F(LayerDialogCommandsTest, CanvasSizeAtBottomRightAddsRedMarginsTopAndLeftInOneUndoStep)
{
    dialogs.canvas.newWidth = 80;
    dialogs.canvas.newHeight = 50;
    dialogs.canvas.marginMode = 1;
    dialogs.canvas.anchor = 8;
    dialogs.canvas.border = RGB(255, 0, 0);
    const int steps = view.doc.history.GetCount();
    Run(ID_IMAGE_CANVAS_SIZE);
    EXPECT_EQ(dialogs.seenCanvas.width, 60);
    EXPECT_EQ(dialogs.seenCanvas.height, 40);
    EXPECT_FALSE(dialogs.seenCanvas.hasAlpha);
    const CZVImage& p = Background().displayed;
    ASSERT_EQ(p.GetWidth(), 80u);
    ASSERT_EQ(p.GetHeight(), 50u);
    const RGBQUAD red = {0, 0, 255, 0};
    EXPECT_TRUE(IsColour(p, 0, 0, red));     // top left
    EXPECT_TRUE(IsColour(p, 19, 49, red));   // left margin, bottom row
    EXPECT_TRUE(IsColour(p, 79, 9, red));    // top margin, right column
    EXPECT_TRUE(IsColour(p, 20, 10, kBlue)); // the picture starts after the margins
    EXPECT_TRUE(IsColour(p, 79, 49, kBlue));
    EXPECT_EQ(Background().width, 80);
    EXPECT_EQ(view.doc.docWidth, 80);
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    EXPECT_EQ(view.doc.layers.currentId, 1);
}

TEST_F(LayerDialogCommandsTest, CanvasSizeWithAutomaticTransparencyLeavesTransparentMargins)
{
    dialogs.canvas.marginMode = 0;
    dialogs.canvas.left = 5, dialogs.canvas.top = 0, dialogs.canvas.right = 0, dialogs.canvas.bottom = 7;
    dialogs.canvas.transparent = true;
    Run(ID_IMAGE_CANVAS_SIZE);
    const CZVImage& p = Background().displayed;
    ASSERT_EQ(p.GetWidth(), 65u);
    ASSERT_EQ(p.GetHeight(), 47u);
    ASSERT_TRUE(p.AlphaIsValid());
    EXPECT_EQ(p.AlphaGet(0, 46), 0);    // left margin, top row
    EXPECT_EQ(p.AlphaGet(64, 0), 0);    // bottom margin
    EXPECT_EQ(p.AlphaGet(10, 20), 255); // the picture
}

TEST_F(LayerDialogCommandsTest, CancelledCanvasSizeLeavesTheBackgroundCurrentAndUnchanged)
{
    dialogs.result = DialogResult::Cancelled;
    dialogs.canvas.newWidth = 10;
    Run(ID_IMAGE_CANVAS_SIZE);
    EXPECT_EQ(Background().displayed.GetWidth(), 60u);
    EXPECT_EQ(view.doc.layers.currentId, 0);
}

// A canvas the picture library cannot make (too large): the picture stays as it was, with no step,
// and the user hears which size failed.
TEST_F(LayerDialogCommandsTest, CanvasTooLargeToMakeSaysSoNamingTheSize)
{
    view.doc.history.MarkSaved();
    const int steps = view.doc.history.GetCount();
    dialogs.canvas.newWidth = 300000;
    dialogs.canvas.newHeight = 200000;
    dialogs.canvas.marginMode = 1;
    dialogs.canvas.anchor = 4;
    Run(ID_IMAGE_CANVAS_SIZE);
    EXPECT_EQ(Background().displayed.GetWidth(), 60u);
    EXPECT_EQ(view.doc.docWidth, 60);
    EXPECT_EQ(view.doc.history.GetCount(), steps);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(view.doc.layers.currentId, 1);
    EXPECT_NE(told.find(L"300000\u00D7200000"), std::wstring::npos) << std::string(told.begin(), told.end());
}

TEST_F(LayerDialogCommandsTest, GridTakesTheExactCellOrTheTypedOneOfAtLeastAPixel)
{
    const struct {
        float exact;
        int pixels;
        float expected;
    } cases[] = {{1000.0f / 3, 333, 1000.0f / 3}, {0.0f, 40, 40.0f}, {0.0f, 0, 1.0f}};
    for (const auto& c : cases) {
        dialogs.grid.cellWidth = dialogs.grid.cellHeight = c.exact;
        dialogs.grid.cellWidthPixels = dialogs.grid.cellHeightPixels = c.pixels;
        dialogs.grid.option = 10;
        Run(ID_VIEW_GRID_WIDTH);
        EXPECT_FLOAT_EQ(view.doc.gridCellWidth, c.expected) << c.pixels;
        EXPECT_FLOAT_EQ(view.doc.gridCellHeight, c.expected) << c.pixels;
        EXPECT_EQ(view.doc.canvasSpare, 10);
    }
}

TEST_F(LayerDialogCommandsTest, NewBackgroundGoesUnderTheLayersInItsColour)
{
    dialogs.background = RGB(0, 0, 255);
    Run(ID_LAYER_NEW_BACKGROUND);
    ASSERT_EQ(view.doc.layers.layers.size(), 3u);
    EXPECT_TRUE(IsColour(Background().displayed, 0, 0, RGBQUAD{255, 0, 0, 0}));
    EXPECT_EQ(view.currentChanged, 1);
}

TEST_F(LayerDialogCommandsTest, ExportAsWebpWritesAFileThatReadsBackAtTheLayersSize)
{
    TempFolder folder;
    exportPath = folder.At(L"layer.webp");
    dialogs.exportType = 6;
    Run(ID_LAYER_EXPORT);
    EXPECT_EQ(chosenType, 6);
    EXPECT_TRUE(told.empty());
    CZVImage back;
    ASSERT_TRUE(back.Load(exportPath.c_str(), CXIMAGE_FORMAT_WEBP));
    EXPECT_EQ(back.GetWidth(), 20u);
    EXPECT_EQ(back.GetHeight(), 10u);
}

TEST_F(LayerDialogCommandsTest, ExportThatCannotBeWrittenSaysSoNamingTheFile)
{
    TempFolder folder;
    exportPath = folder.At(L"missing\\layer.png");
    Run(ID_LAYER_EXPORT);
    EXPECT_NE(told.find(exportPath), std::wstring::npos) << told;
}

TEST_F(LayerDialogCommandsTest, OptionsCancelLeavesTheLayerPixelForPixel)
{
    Upper().alpha = 201;
    view.doc.zoom = 0.5f;
    const CLayerInfo saved(Upper());
    dialogs.result = DialogResult::Cancelled;
    dialogs.preview = [](CPicEditView& v) {
        v.SetLayerOptions(60, 40, 20);
        v.SetSelectedLayerAngle(30);
        v.doc.SetCurrentLayerLocation(3.0f, 4.0f);
        v.doc.SetCurrentLayerKeepAspect(TRUE);
    };
    Run(ID_LAYER_OPTIONS_DIALOG);
    EXPECT_EQ(dialogs.seenOptions.opacity, 79);
    EXPECT_EQ(dialogs.seenOptions.width, 20);
    EXPECT_EQ(Upper().alpha, 201);
    EXPECT_EQ(Upper().width, saved.width);
    EXPECT_EQ(Upper().height, saved.height);
    EXPECT_EQ(Upper().angle, saved.angle);
    EXPECT_EQ(Upper().location.x, saved.location.x);
    EXPECT_EQ(Upper().location.y, saved.location.y);
    EXPECT_EQ(Upper().keepAspect, saved.keepAspect);
    EXPECT_TRUE(SamePicturePixels(Upper().displayed, saved.displayed));
}

// OK from the Layer menu's options with nothing changed (nor anything left changed by the
// previews) records no step and leaves the layer as it was; a change is one step.
TEST_F(LayerDialogCommandsTest, OptionsOkWithNothingChangedRecordsNothing)
{
    Upper().SetAngle(0.7f);
    view.doc.UpdateLayerOrigin(&Upper());
    const CLayerInfo saved(Upper());
    const int steps = view.doc.history.GetCount();
    dialogs.result = DialogResult::Ok;
    dialogs.preview = [](CPicEditView& v) {
        // Changed and changed back, as a user trying a value does.
        v.SetLayerOptions(60, 40, 20);
        v.SetLayerOptions(255, 20, 10);
    };
    Run(ID_LAYER_OPTIONS_DIALOG);
    EXPECT_EQ(view.doc.history.GetCount(), steps);
    EXPECT_EQ(Upper().alpha, saved.alpha);
    EXPECT_EQ(Upper().width, saved.width);
    EXPECT_EQ(Upper().angle, saved.angle);
    EXPECT_TRUE(SamePicturePixels(Upper().displayed, saved.displayed));
    dialogs.preview = [](CPicEditView& v) { v.SetLayerOptions(60, 20, 10); };
    Run(ID_LAYER_OPTIONS_DIALOG);
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    EXPECT_EQ(Upper().alpha, 60);
}

TEST_F(LayerDialogCommandsTest, RotateCommitsOnOkAndTurnsBackOnCancel)
{
    dialogs.preview = [](CPicEditView& v) { v.SetSelectedLayerAngle(90); };
    dialogs.result = DialogResult::Cancelled;
    Run(ID_LAYER_ROTATE_DIALOG);
    EXPECT_EQ(Upper().angle, 0.0f);
    const int steps = view.doc.history.GetCount();
    dialogs.result = DialogResult::Ok;
    Run(ID_LAYER_ROTATE_DIALOG);
    EXPECT_EQ(Upper().angle, static_cast<float>(3.14159265358979323846 / 2));
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    // A layer at 90 degrees opens the dialog at 90, and a turn cancelled leaves it there.
    const ZVPOINTF origin = Upper().drawOrigin;
    dialogs.preview = [](CPicEditView& v) { v.SetSelectedLayerAngle(30); };
    dialogs.result = DialogResult::Cancelled;
    Run(ID_LAYER_ROTATE_DIALOG);
    EXPECT_EQ(dialogs.seenAngle, 90);
    EXPECT_EQ(Upper().angle, static_cast<float>(3.14159265358979323846 / 2));
    EXPECT_EQ(Upper().drawOrigin.x, origin.x);
    EXPECT_EQ(Upper().drawOrigin.y, origin.y);
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
}

// Turned right, twice, or left (a negative angle): the dialog opens on the layer's own angle,
// and OK on it leaves the layer as it was, with no step.
TEST_F(LayerDialogCommandsTest, RotateOpensOnTheLayersAngleAndOkOnItChangesNothing)
{
    const double pi = 3.14159265358979323846;
    const struct {
        double radians;
        int degrees;
    } rows[] = {{pi / 2, 90}, {pi, 180}, {-pi, 180}, {-pi / 2, 270}, {3 * pi / 2, 270}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.radians);
        Upper().SetAngle(static_cast<float>(row.radians));
        view.doc.UpdateLayerOrigin(&Upper());
        const CLayerInfo opened(Upper());
        const int steps = view.doc.history.GetCount();
        dialogs.preview = nullptr;
        dialogs.result = DialogResult::Ok;
        Run(ID_LAYER_ROTATE_DIALOG);
        EXPECT_EQ(dialogs.seenAngle, row.degrees);
        EXPECT_EQ(Upper().angle, opened.angle);
        EXPECT_EQ(Upper().drawOrigin.x, opened.drawOrigin.x);
        EXPECT_EQ(Upper().drawOrigin.y, opened.drawOrigin.y);
        EXPECT_TRUE(SamePicturePixels(Upper().displayed, opened.displayed));
        EXPECT_EQ(view.doc.history.GetCount(), steps);
    }
}

TEST_F(LayerDialogCommandsTest, RenameGivesTheLayerTheNewName)
{
    Upper().name = L"Layer 1";
    dialogs.newName = L"Sky";
    Run(ID_LAYER_RENAME_DIALOG);
    EXPECT_EQ(dialogs.seenName, L"Layer 1");
    EXPECT_STREQ(Upper().name.GetString(), L"Sky");
}

// The rename dialog of this thread, when it shows: "Sky" typed into its name box, then Ok.
void AnswerRenameWithSky(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = testsupport::FindThreadWindow(::GetCurrentThreadId(),
                                                [](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, 1425); });
    HWND box = dialog ? ::GetDlgItem(dialog, 1425) : nullptr;
    if (!box)
        return;
    ::KillTimer(nullptr, id);
    ::SetWindowTextW(box, L"Sky");
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// The frame's Layer > Rename and the layer menu's Rename are one change: the picture is marked,
// the rename is one step Undo takes back, and a later change's Undo keeps the new name.
TEST_F(LayerDialogCommandsTest, RenameFromTheFrameOrTheLayerMenuIsOneUndoStep)
{
    for (const bool layerMenu : {false, true}) {
        SCOPED_TRACE(layerMenu ? "layer menu" : "frame menu");
        Upper().name = L"Layer 1";
        view.doc.layers.currentId = 1;
        view.doc.history.MarkSaved();
        ASSERT_FALSE(view.IsModified());
        const int position = view.doc.history.position;
        dialogs.newName = L"Sky";
        if (layerMenu) {
            // The view's own command runs the canvas's rename dialog: answered as the user would.
            const UINT_PTR answer = testsupport::SetThreadTimer(50, AnswerRenameWithSky);
            view.SendMessage(WM_COMMAND, ID_LAYER_RENAME);
            ::KillTimer(nullptr, answer);
        } else {
            Run(ID_LAYER_RENAME_DIALOG);
        }
        ASSERT_STREQ(Upper().name.GetString(), L"Sky");
        EXPECT_TRUE(view.IsModified());
        EXPECT_EQ(view.doc.history.position, position + 1);
        EXPECT_EQ(view.doc.history.GetCount(), position + 2) << "the step is the last";
        // A later change of the layer's pixels, recorded as a stroke's release records it.
        Upper().displayed.SetPixelColor(0, 0, kBlue);
        view.doc.CommitCurrentLayer(FALSE);
        view.Undo();
        EXPECT_STREQ(Upper().name.GetString(), L"Sky") << "the later change's undo";
        view.Undo();
        EXPECT_STREQ(Upper().name.GetString(), L"Layer 1") << "the rename's undo";
        EXPECT_FALSE(view.IsModified());
    }
}

TEST_F(LayerDialogCommandsTest, CommandsOfMissingDialogsAreNotHandled)
{
    EditorDialogs none;
    SetEditorDialogs(&none);
    for (UINT id : {ID_IMAGE_CANVAS_SIZE, ID_VIEW_GRID_WIDTH, ID_LAYER_NEW_BACKGROUND, ID_LAYER_EXPORT,
                    ID_LAYER_ROTATE_DIALOG, ID_LAYER_RENAME_DIALOG, ID_LAYER_OPTIONS_DIALOG})
        EXPECT_FALSE(commands.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    SetEditorDialogs(&dialogs);
    EXPECT_TRUE(commands.OnCmdMsg(ID_LAYER_EXPORT, CN_COMMAND, nullptr, nullptr));
}

} // namespace
