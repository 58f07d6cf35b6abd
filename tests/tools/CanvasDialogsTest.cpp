// The canvas and layer dialogs driven through their controls from inside their modal loops: the
// expand dialog's modes, anchors and kept ratio, the grid's presets and typed sizes, the export
// type, the layer rotate dialog's locked layer, dial and presets, the options dialog's preview
// and exact restore, the shadow's preview, and the rename, save-changes and shape-to-page
// dialogs.
#include <cmath>
#include <vector>
#include "CanvasDialogsIds.h"
#include "CanvasLayerDialogs.h"
#include "DlgEditorExpand.h"
#include "DlgEditorCamera.h"
#include "DlgEditorExportLayer.h"
#include "DlgEditorGrid.h"
#include "DlgEditorInsertNewBG.h"
#include "DlgEditorLayerOptions.h"
#include "DlgEditorLayerRotate.h"
#include "DlgEditorRenLayer.h"
#include "DlgSaveChanges.h"
#include "DlgShadowOption.h"
#include "LayerDialogsIds.h"
#include "LayerInfo.h"
#include "NewPictureTest.h"
#include "PicEditView.h"
#include "SaveDialogsIds.h"
#include "ShadowOptionIds.h"
#include "ToolHost.h"
#include "ZVUILibApp.h"

using namespace newpicturetest;

namespace {

// ActOnDialog queues the steps to run once the dialog is up inside DoModal's loop. After the
// steps, the button press is clicked. When press is 0, nothing is clicked, and the steps
// themselves must close the dialog, or DoModal never returns.
template <class Dialog>
int RunWith(Dialog& dialog, const std::function<void(HWND)>& steps, int press = IDOK)
{
    ActOnDialog([&](HWND window) {
        steps(window);
        if (press)
            Click(window, press);
    });
    // DoModal blocks until the dialog closes, so the queued steps must run inside this call.
    const INT_PTR result = dialog.DoModal();
    // If the queued action never finished, the returned result is not trusted, and this
    // expectation fails.
    EXPECT_TRUE(DialogActDone());
    return int(result);
}

// Returns true when every listed control is in the given enabled state; an empty list is true.
bool AllEnabled(HWND dialog, const std::vector<int>& ids, bool enabled)
{
    for (int id : ids)
        if (Enabled(dialog, id) != enabled)
            return false;
    return true;
}

// A real click on a radio or check box (it changes its own state, then tells the dialog).
void Press(HWND dialog, int id)
{
    ::SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

// The trackbar is moved first and then the dialog gets the WM_HSCROLL a user's move would send. A
// handler that reads TBM_GETPOS and one that reads the position in wParam both see pos.
void SendScroll(HWND dialog, int id, int code, int pos)
{
    HWND control = ::GetDlgItem(dialog, id);
    ::SendMessageW(control, TBM_SETPOS, TRUE, pos);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(control));
}

} // namespace

TEST(DlgEditorExpand, ModesEnableTheirControlsAndTheOthersGreyOut)
{
    CDlgEditorExpand dialog;
    dialog.m_width = dialog.m_newWidth = 100;
    dialog.m_height = dialog.m_newHeight = 50;
    bool opened = false, sides = false, back = false, checkedSides = false;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // The dialog opens in the by-size mode, with the size boxes enabled and the margin boxes
        // greyed.
        opened = Checked(w, IDC_EXPAND_BY_SIZE) && AllEnabled(w, ExpandSizeControls(), true) &&
                 AllEnabled(w, ExpandMarginControls(), false);
        Click(w, IDC_EXPAND_BY_SIDES);
        checkedSides = Checked(w, IDC_EXPAND_BY_SIDES) && !Checked(w, IDC_EXPAND_BY_SIZE);
        sides = AllEnabled(w, ExpandSizeControls(), false) && AllEnabled(w, ExpandMarginControls(), true);
        // The left margin is typed while the by-sides mode is active, so it must survive the
        // switches that follow.
        Type(w, IDC_EXPAND_LEFT, L"7");
        Click(w, IDC_EXPAND_BY_SIZE);
        back = AllEnabled(w, ExpandSizeControls(), true) && AllEnabled(w, ExpandMarginControls(), false);
        // The last mode chosen is by sides; that choice, not the opening one, is what OK must
        // keep.
        Click(w, IDC_EXPAND_BY_SIDES);
    }), IDOK);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(sides);
    EXPECT_TRUE(checkedSides);
    EXPECT_TRUE(back);
    // By sides is stored as m_mode 0. The kept-ratio test, which stays in by-size mode, ends with
    // 1.
    EXPECT_EQ(dialog.m_mode, 0);
    EXPECT_EQ(dialog.m_left, 7);
    EXPECT_EQ(dialog.m_right, 10);
}

// A size box emptied shows 1 at once; typing a new size right after gives that size.
TEST(DlgEditorExpand, RetypingAWidthGivesTheTypedSize)
{
    CDlgEditorExpand dialog;
    dialog.m_width = dialog.m_newWidth = 1000;
    dialog.m_height = dialog.m_newHeight = 50;
    std::wstring width;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // Retype empties the box first; the 1 shown when it is empty must not stick in front of
        // the typed 500.
        Retype(w, IDC_EXPAND_WIDTH, L"500");
        width = ItemText(w, IDC_EXPAND_WIDTH);
    }), IDOK);
    EXPECT_EQ(width, L"500");
    EXPECT_EQ(dialog.m_newWidth, 500);
}

TEST(DlgEditorExpand, KeptRatioFollowsAndArrowKeysWalkTheAnchors)
{
    CDlgEditorExpand dialog;
    dialog.m_width = dialog.m_newWidth = 100;
    dialog.m_height = dialog.m_newHeight = 50;
    std::wstring followed, zeroWidth, zeroHeight;
    int afterKeys = -1;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // The kept ratio is 50 / 100. A width of 300 gives a height of 150.
        Type(w, IDC_EXPAND_WIDTH, L"300");
        followed = ItemText(w, IDC_EXPAND_HEIGHT);
        // A width of 0 is corrected to 1 in the box, and the height follows, corrected to 1 as
        // well.
        Type(w, IDC_EXPAND_WIDTH, L"0");
        zeroWidth = ItemText(w, IDC_EXPAND_WIDTH);
        zeroHeight = ItemText(w, IDC_EXPAND_HEIGHT);
        Type(w, IDC_EXPAND_WIDTH, L"240");
        // From the centre: left, up, then right twice (the second stays at the edge).
        ::SetFocus(::GetDlgItem(w, IDC_EXPAND_ANCHOR_FIRST + 4));
        for (UINT key : {VK_LEFT, VK_UP, VK_RIGHT, VK_RIGHT, VK_RIGHT})
            ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 0);
        // Waits up to 2000 ms for the anchor to reach 2, so afterKeys reads the position after all
        // five keys.
        PumpUntil([&] { return dialog.m_anchor == 2; }, 2000);
        afterKeys = dialog.m_anchor;
        // Clicking an anchor sets it directly: 8 is the last cell.
        Click(w, IDC_EXPAND_ANCHOR_FIRST + 8);
    }), IDOK);
    EXPECT_EQ(followed, L"150");
    EXPECT_EQ(zeroWidth, L"1");
    EXPECT_EQ(zeroHeight, L"1");
    EXPECT_EQ(afterKeys, 2);
    EXPECT_EQ(dialog.m_anchor, 8);
    EXPECT_EQ(dialog.m_mode, 1);
    EXPECT_EQ(dialog.m_newWidth, 240);
    // 240 with the ratio 50 / 100 gives 120, the last width typed.
    EXPECT_EQ(dialog.m_newHeight, 120);
}

TEST(DlgEditorExpand, ZeroHighCanvasKeepsNoRatio)
{
    CDlgEditorExpand dialog;
    dialog.m_width = dialog.m_newWidth = 100;
    // With a zero height no ratio can be formed, so m_ratio stays 0 and nothing is divided by it.
    dialog.m_height = dialog.m_newHeight = 0;
    std::wstring height;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        Type(w, IDC_EXPAND_WIDTH, L"300");
        height = ItemText(w, IDC_EXPAND_HEIGHT);
    }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(dialog.m_ratio, 0.0f);
    EXPECT_EQ(height, L"1");   // only the correction to 1, no division
}

TEST(DlgEditorGrid, DividePresetKeepsItsExactCellAndTypingResetsIt)
{
    CDlgEditorGrid dialog;
    dialog.m_canvasWidth = 1000;
    dialog.m_canvasHeight = 700;
    // Starts on preset 0, a 50-pixel square, so choosing a divide preset is a visible change.
    dialog.m_preset = 0;
    dialog.m_gridWidth = dialog.m_gridHeight = 50;
    std::vector<std::wstring> items;
    std::wstring width, height;
    float exactAfterPreset = 0, exactAfterTyping = -1;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        items = ComboItems(w, IDC_GRID_PRESET);
        // Item 10 is "Divide 9", three cells on each side: 1000 / 3 shows 333 and 700 / 3 shows
        // 233.
        Choose(w, IDC_GRID_PRESET, 10);
        width = ItemText(w, IDC_GRID_WIDTH);
        height = ItemText(w, IDC_GRID_HEIGHT);
        // The exact cell width 333.33 is kept apart from the whole number shown in the box.
        exactAfterPreset = dialog.m_exactWidth;
        // Typing a width drops both exact sizes to 0, so the typed whole number is used from then
        // on.
        Type(w, IDC_GRID_WIDTH, L"40");
        exactAfterTyping = dialog.m_exactWidth;
    }), IDOK);
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items[0], L"Square 50");
    EXPECT_EQ(items[10], L"Divide 9");
    EXPECT_EQ(items[15], L"Divide 100");
    EXPECT_EQ(width, L"333");
    EXPECT_EQ(height, L"233");
    EXPECT_FLOAT_EQ(exactAfterPreset, 1000.0f / 3);
    EXPECT_EQ(exactAfterTyping, 0.0f);
    EXPECT_EQ(dialog.m_exactHeight, 0.0f);
    EXPECT_EQ(dialog.m_gridWidth, 40);
    // The height keeps the 233 the preset gave; only the width was typed.
    EXPECT_EQ(dialog.m_gridHeight, 233);
    EXPECT_EQ(dialog.m_preset, 10);
}

TEST(DlgEditorGrid, BigCanvasShowsTheComputedCellUnclamped)
{
    CDlgEditorGrid dialog;
    dialog.m_canvasWidth = 6000;
    dialog.m_canvasHeight = 4500;
    std::wstring width;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // On a 6000 x 4500 canvas, Divide 9 gives 2000 x 1500, shown as it is rather than limited.
        Choose(w, IDC_GRID_PRESET, 10);
        width = ItemText(w, IDC_GRID_WIDTH);
    }), IDOK);
    EXPECT_EQ(width, L"2000");
    EXPECT_EQ(dialog.m_gridWidth, 2000);
    EXPECT_EQ(dialog.m_gridHeight, 1500);
    EXPECT_FLOAT_EQ(dialog.m_exactWidth, 2000.0f);
}

TEST(DlgEditorExportLayer, ChosenRadioIsTheTypeAndTheFilterIsTranslated)
{
    CDlgEditorExportLayer dialog;
    bool pngFirst = false;
    std::wstring okText;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // PNG is the radio checked when the dialog opens.
        pngFirst = Checked(w, IDC_EXPORT_PNG);
        okText = ItemText(w, IDOK);
        // A real click on the WEBP radio; m_type follows the checked radio, which is read when OK
        // is pressed.
        Press(w, IDC_EXPORT_WEBP);
    }), IDOK);
    EXPECT_TRUE(pngFirst);
    EXPECT_EQ(okText, TranslateString(L"Export"));
    EXPECT_EQ(dialog.m_type, 6);
    EXPECT_EQ(ExportTypeToImageFormat(dialog.m_type), 21);
    const CString expected = CString(L"WEBP ") + TranslateString(L"files") + L"(*.webp)|*.webp||";
    // The filter is built from the type's name, the translated word for files and its pattern,
    // ending with the double bar.
    EXPECT_STREQ(CDlgEditorExportLayer::GetFileFilter(6).GetString(), expected.GetString());
    // Type 7 gives an empty filter.
    EXPECT_TRUE(CDlgEditorExportLayer::GetFileFilter(7).IsEmpty());
}

// The camera's Save As filter names its types in the user's language; the patterns stay.
TEST(DlgEditorCamera, SaveFilterIsTranslated)
{
    const std::wstring languages = std::wstring(CZVUILibApp::GetLanguageFolder().GetString());
    // Both language files are loaded in turn and the filter is built after each, so the two
    // results differ only by language.
    ASSERT_TRUE(LoadLanguageFile((languages + L"Simplified Chinese.txt").c_str()));
    const CString chinese = CDlgEditorCamera::SaveFilter();
    ASSERT_TRUE(LoadLanguageFile((languages + L"English.txt").c_str()));
    const CString english = CDlgEditorCamera::SaveFilter();
    // The user's language is restored before the checks, so a failing check does not leave other
    // tests in another language.
    LoadCurrentLanguage();
    // Only the words naming the file types change between the two strings; "BMP", the patterns and
    // the bars are the same.
    EXPECT_STREQ(chinese.GetString(), L"BMP \u6587\u4ef6 (*.bmp)|*.bmp|\u6240\u6709\u6587\u4ef6 (*.*)|*.*||");
    EXPECT_STREQ(english.GetString(), L"BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");
}

TEST(DlgEditorInsertNewBG, KeepsTheCallersColourThroughOk)
{
    CDlgEditorInsertNewBG dialog;
    dialog.m_color = RGB(10, 20, 30);
    std::wstring label;
    // Only OK is pressed. The caller's colour must come back unchanged and the label must read
    // Color.
    EXPECT_EQ(RunWith(dialog, [&](HWND w) { label = ItemText(w, IDC_NEW_BG_LABEL); }), IDOK);
    EXPECT_EQ(label, L"Color");
    EXPECT_EQ(dialog.m_color, RGB(10, 20, 30));
}

// A frame registered as the editor's host, with one edit view: a 60 x 40 background and a
// 20 x 10 layer above it.
class LayerDialogTest : public ::testing::Test {
protected:
    // The view is a member of the frame, so HostView can reach it from the frame pointer alone.
    class CHostFrame : public CFrameWnd {
    public:
        CPicEditView view;
    };
    // The callback given to RegisterToolHostFrame. Its cast is sound only because each frame of
    // this class in these tests is a CHostFrame.
    static CPicEditView* HostView(CWnd* frame) { return &static_cast<CHostFrame*>(frame)->view; }

    void SetUp() override
    {
        // Registered before the frame exists, so code that looks up the editor's host through the
        // frame reaches this view.
        RegisterToolHostFrame(RUNTIME_CLASS(CFrameWnd), ToolHostKind::Editor, HostView);
        frame = new CHostFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 60, 740, 560)));
        // The frame is made the main window, the window the app treats as its main one.
        AfxGetApp()->m_pMainWnd = frame;
        ASSERT_TRUE(View().CreateEx(0, nullptr, L"view", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                                    frame->m_hWnd, nullptr));
        View().UpdateClientRect();
        CZVImage background, layer;
        background.Create(60, 40, 24);
        layer.Create(20, 10, 24);
        // The background is opened first, and the layer added above it gets id 1.
        ASSERT_TRUE(View().doc.OpenImage(background));
        ASSERT_TRUE(View().doc.AddImageLayer(layer, FALSE));
        // Makes the 20 x 10 layer the current one, the layer Layer() returns and the dialogs act
        // on.
        View().doc.layers.currentId = 1;
        // Stops the view's redraw timer, so no timed redraw runs between a test's steps.
        View().KillTimer(CLayeredViewWnd::kRedrawTimer);
    }
    void TearDown() override
    {
        // The main window is cleared before the frame is destroyed, so nothing reaches a window
        // that is being torn down.
        AfxGetApp()->m_pMainWnd = nullptr;
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        UnregisterToolHostFrame(RUNTIME_CLASS(CFrameWnd));
        // Messages left by the destruction are handled now, not inside the next test's modal loop.
        PumpPending();
    }
    CPicEditView& View() { return frame->view; }
    CLayerInfo& Layer() { return *View().doc.layers.GetLayer(1); }

    CHostFrame* frame = nullptr;
};

TEST_F(LayerDialogTest, RotateClosesAtOnceOnALockedLayer)
{
    Layer().locked = 1;
    CDlgEditorLayerRotate dialog;
    // No action is queued: on a locked layer the dialog closes without waiting for input, and
    // returns IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Layer().angle, 0.0f);
}

TEST_F(LayerDialogTest, RotateDialPreviewsOnlyOnThumbPositionAndPresetsAreExact)
{
    CDlgEditorLayerRotate dialog;
    float dragging = -1, released = -1, preset = -1;
    std::vector<std::wstring> presets;
    // The preset list names the angle shown, or none: at opening, after the dial, typed.
    std::vector<LRESULT> named;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // The index selected in the preset list; CB_ERR when the angle shown is not one of the
        // presets.
        const auto selected = [w] { return ::SendDlgItemMessageW(w, IDC_ROTATE_PRESET, CB_GETCURSEL, 0, 0); };
        presets = ComboItems(w, IDC_ROTATE_PRESET);
        named.push_back(selected());
        // While the thumb is being dragged the layer is not turned; only the release below turns
        // it.
        SendScroll(w, IDC_ROTATE_DIAL, SB_THUMBTRACK, 40);
        dragging = Layer().angle;
        // On release the layer turns to 40 degrees, stored in radians.
        SendScroll(w, IDC_ROTATE_DIAL, SB_THUMBPOSITION, 40);
        released = Layer().angle;
        named.push_back(selected());
        ::SetDlgItemTextW(w, IDC_ROTATE_ANGLE, L"180");
        named.push_back(selected());
        ::SetDlgItemTextW(w, IDC_ROTATE_ANGLE, L"15");
        named.push_back(selected());
        // Choosing "90°" gives exactly pi / 2 as a float, compared with EXPECT_EQ, and 90 in the
        // dialog's whole degrees.
        Choose(w, IDC_ROTATE_PRESET, 4);
        preset = Layer().angle;
    }), IDOK);
    EXPECT_EQ(named, (std::vector<LRESULT>{0, CB_ERR, 5, CB_ERR}));
    ASSERT_EQ(presets.size(), 7u);
    EXPECT_EQ(presets[4], L"90\u00B0");
    EXPECT_EQ(dragging, 0.0f);
    EXPECT_FLOAT_EQ(released, static_cast<float>(40 * 3.14159265358979323846 / 180));
    EXPECT_EQ(preset, static_cast<float>(3.14159265358979323846 / 2));
    EXPECT_EQ(dialog.m_angle, 90);
}

// A move by the keys or one notch of the wheel ends as a drop does: the layer turns to the
// angle the dial and the box show, which OK keeps.
TEST_F(LayerDialogTest, RotateDialTurnsTheLayerAtTheEndOfAKeyOrWheelMove)
{
    for (const StepBy how : {StepBy::Key, StepBy::Wheel}) {
        SCOPED_TRACE(StepName(how));
        // The same layer is used for both passes, so it is set back to 0 to make each step start
        // from 0.
        Layer().SetAngle(0.0f);
        CDlgEditorLayerRotate dialog;
        int shown = -1;
        float turned = -1;
        std::wstring edit;
        EXPECT_EQ(RunWith(dialog, [&](HWND w) {
            // One step moves the dial by 1. The layer must already be turned to 1 degree in
            // radians when the step ends, before OK.
            StepControl(w, IDC_ROTATE_DIAL, how);
            shown = int(::SendDlgItemMessageW(w, IDC_ROTATE_DIAL, TBM_GETPOS, 0, 0));
            edit = ItemText(w, IDC_ROTATE_ANGLE);
            turned = Layer().angle;
        }), IDOK);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(edit, L"1");
        EXPECT_FLOAT_EQ(turned, static_cast<float>(3.14159265358979323846 / 180));
        EXPECT_EQ(dialog.m_angle, 1);
    }
}

TEST_F(LayerDialogTest, OptionsPreviewOnTheLayerAndCancelRestoresItExactly)
{
    CLayerDocument& doc = View().doc;
    // 201 is not a whole percentage of 255, so passing it through the dialog's percent and back
    // would change it. Only an exact copy restores it.
    Layer().alpha = 201;   // no whole percentage gives it back
    // 0.3 radians is not a whole number of degrees, so the restored angle must be a copy, not
    // rebuilt from the dialog's 17.
    Layer().angle = 0.3f;
    // At a zoom of 0.5, a typed x of 100 canvas pixels places the layer at canvasRect.left + 50.
    doc.zoom = 0.5f;
    // A copy taken before the dialog, compared field by field after the cancel.
    const CLayerInfo before(Layer());
    CDlgEditorLayerOptions dialog;
    dialog.m_width = dialog.m_layerWidth = 20;
    dialog.m_height = dialog.m_layerHeight = 10;
    dialog.m_opacity = doc.GetCurrentLayerOpacity();
    dialog.m_angle = 17;
    dialog.m_keepRatio = TRUE;
    dialog.m_document = &doc;
    // Each edit previews on the real layer through PreviewLayerOptions; that is why the layer is
    // read inside the steps.
    dialog.m_onPreview = [&] { PreviewLayerOptions(View(), dialog); };
    int restored = 0;
    // Counts restores, so the check below shows the cancel restores once, not on every edit.
    dialog.m_onRestored = [&] { ++restored; };
    struct Seen {
        int alpha, width, height;
        float angle, x;
    } seen = {};
    std::wstring followed;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // 50 percent of 255 is 127.5, which becomes alpha 128.
        Type(w, IDC_LAYER_OPACITY, L"50");
        Type(w, IDC_LAYER_ANGLE, L"30");
        // With the ratio kept, a width of 40 on a 20 x 10 layer makes the height 20.
        Type(w, IDC_LAYER_WIDTH, L"40");
        followed = ItemText(w, IDC_LAYER_HEIGHT);
        Type(w, IDC_LAYER_X, L"100");
        seen = {Layer().alpha, Layer().width, Layer().height, Layer().angle, Layer().location.x};
    }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(seen.alpha, 128);
    EXPECT_EQ(seen.width, 40);
    EXPECT_EQ(seen.height, 20);
    EXPECT_EQ(followed, L"20");
    EXPECT_EQ(seen.angle, static_cast<float>(30 * 3.14159265358979323846 / 180));
    EXPECT_FLOAT_EQ(seen.x, doc.canvasRect.left + 0.5f * 100);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(Layer().alpha, before.alpha);
    EXPECT_EQ(Layer().width, before.width);
    EXPECT_EQ(Layer().height, before.height);
    EXPECT_EQ(Layer().angle, before.angle);
    EXPECT_EQ(Layer().location.x, before.location.x);
    EXPECT_EQ(Layer().location.y, before.location.y);
    EXPECT_EQ(Layer().keepAspect, before.keepAspect);
}

// The opacity is a cap on what the layer shows: changed alone in the real dialog it shows at
// once, and OK's step holds the layer as shown.
TEST_F(LayerDialogTest, OpacityAloneShowsAtOnceAndInTheStep)
{
    CLayerDocument& doc = View().doc;
    // Reads the pixel at 5, 5. A picture with no alpha channel counts as fully opaque, 255.
    const auto alphaAt = [](const CZVImage& p) { return p.AlphaIsValid() ? int(p.AlphaGet(5, 5)) : 255; };
    Layer().displayed.SetRectColor(RECT{0, 0, 20, 10}, RGBQUAD{0, 0, 255, 0});
    // The source starts equal to the displayed picture, so an opacity applied to either shows in
    // both checks.
    Layer().source.Copy(Layer().displayed);
    // The history length before the dialog, so exactly one step for OK can be checked.
    const int steps = doc.history.GetCount();
    int shown = -1;
    // The action is queued by hand because the dialog is opened by the view's command below, not
    // by RunWith.
    ActOnDialog([&](HWND w) {
        Type(w, IDC_LAYER_OPACITY, L"50");
        shown = alphaAt(Layer().displayed);
        Click(w, IDOK);
    });
    View().SendMessage(WM_COMMAND, ID_LAYER_OPTIONS);
    EXPECT_TRUE(DialogActDone());
    EXPECT_EQ(shown, 128);
    EXPECT_EQ(Layer().alpha, 128);
    EXPECT_EQ(alphaAt(Layer().displayed), 128);
    // OK adds exactly one history step for the change.
    ASSERT_EQ(doc.history.GetCount(), steps + 1);
    // The step at the history's current position holds the layer at alpha 128, as it was shown.
    EXPECT_EQ(alphaAt(doc.history.RecordAt(doc.history.position).GetLayer().displayed), 128);
    // Undone, the layer shows whole again.
    View().Undo();
    EXPECT_EQ(alphaAt(Layer().displayed), 255);
}

TEST_F(LayerDialogTest, OptionsRetypingAWidthGivesTheTypedSize)
{
    CDlgEditorLayerOptions dialog;
    dialog.m_width = dialog.m_layerWidth = 1000;
    dialog.m_height = dialog.m_layerHeight = 10;
    std::wstring width;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        Retype(w, IDC_LAYER_WIDTH, L"500");
        width = ItemText(w, IDC_LAYER_WIDTH);
    }), IDOK);
    EXPECT_EQ(width, L"500");
    EXPECT_EQ(dialog.m_width, 500);
}

// The width retyped with real keys after Ctrl+A, as the user does: whatever the box corrects on
// the way (an emptied or a zero width becomes 1), the box ends with the typed width and the
// height follows it.
TEST_F(LayerDialogTest, OptionsWidthRetypedAfterSelectAllWithRealKeysGivesTheTypedSize)
{
    const struct {
        const char* name;
        // The keys are sent in order; VK_CONTROL is expanded below into Ctrl down, A down, A up,
        // Ctrl up.
        std::vector<WORD> keys;   // VK_CONTROL stands for Ctrl+A
    } cases[] = {
        {"Ctrl+A 30", {VK_CONTROL, '3', '0'}},
        {"Ctrl+A Delete 30", {VK_CONTROL, VK_DELETE, '3', '0'}},
        {"Ctrl+A 030", {VK_CONTROL, '0', '3', '0'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgEditorLayerOptions dialog;
        dialog.m_width = dialog.m_layerWidth = 20;
        dialog.m_height = dialog.m_layerHeight = 10;
        dialog.m_keepRatio = TRUE;
        std::wstring width, height;
        EXPECT_EQ(RunWith(dialog, [&](HWND w) {
            HWND edit = ::GetDlgItem(w, IDC_LAYER_WIDTH);
            ::SetForegroundWindow(w);
            ::SetFocus(edit);
            ::SendMessageW(edit, EM_SETSEL, 0, 0);
            std::vector<INPUT> inputs;
            const auto key = [&](WORD vk, bool up) {
                INPUT input = {};
                input.type = INPUT_KEYBOARD;
                input.ki.wVk = vk;
                input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
                inputs.push_back(input);
            };
            for (WORD vk : c.keys) {
                if (vk == VK_CONTROL) {
                    key(VK_CONTROL, false);
                    key('A', false);
                    key('A', true);
                    key(VK_CONTROL, true);
                } else {
                    key(vk, false);
                    key(vk, true);
                }
            }
            ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
            // Waits up to 2000 ms for the box to read 30. The corrections on the way, an emptied
            // or a zero box shown as 1, must not remain.
            PumpUntil([&] { return ItemText(w, IDC_LAYER_WIDTH) == L"30"; }, 2000);
            // A final pump lets the height's update for the last key land before it is read.
            PumpPending();
            width = ItemText(w, IDC_LAYER_WIDTH);
            height = ItemText(w, IDC_LAYER_HEIGHT);
        }), IDOK);
        EXPECT_EQ(width, L"30");
        // A 20 x 10 layer with its ratio kept: a width of 30 gives 15.
        EXPECT_EQ(height, L"15");
        EXPECT_EQ(dialog.m_width, 30);
        EXPECT_EQ(dialog.m_height, 15);
    }
}

TEST_F(LayerDialogTest, OptionsWidthZeroWithKeptRatioBecomesOneAndHeightFollows)
{
    CDlgEditorLayerOptions dialog;
    dialog.m_width = dialog.m_layerWidth = 20;
    dialog.m_height = dialog.m_layerHeight = 10;
    dialog.m_keepRatio = TRUE;
    // A zero width is corrected to 1, and the height from the ratio is kept at 1 too.
    EXPECT_EQ(RunWith(dialog, [&](HWND w) { Type(w, IDC_LAYER_WIDTH, L"0"); }), IDOK);
    EXPECT_EQ(dialog.m_width, 1);
    EXPECT_EQ(dialog.m_height, 1);
}

TEST_F(LayerDialogTest, ShadowPreviewWritesAllButTheDistance)
{
    // The layer's distance differs from the dialog's 30, so a preview that wrote the distance
    // would show here.
    Layer().shadowDistance = 77;
    CDlgShadowOption dialog;
    dialog.m_distance = 30;
    dialog.m_previewDocument = &View().doc;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // Only the angle and the opacity are changed. The preview still turns the shadow on and
        // writes its offsets for the dialog's distance.
        SendScroll(w, IDC_SHADOW_ANGLE, SB_THUMBPOSITION, 45);
        Type(w, IDC_SHADOW_OPACITY, L"50");
    }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(Layer().shadowOn, 1);
    EXPECT_EQ(Layer().shadowAngle, 45);
    EXPECT_EQ(Layer().shadowOffsetX, -14);
    EXPECT_EQ(Layer().shadowOffsetY, 15);
    // 50 percent becomes 128, as 127.5 does for the layer's opacity.
    EXPECT_EQ(Layer().shadowColour.rgbReserved, 128);   // 50 % as in the other opacity fields
    EXPECT_EQ(Layer().shadowDistance, 77);
}

// The shadow's dial moved by the keys or the wheel previews the angle it shows.
TEST_F(LayerDialogTest, ShadowDialPreviewsAtTheEndOfAKeyOrWheelMove)
{
    for (const StepBy how : {StepBy::Key, StepBy::Wheel}) {
        SCOPED_TRACE(StepName(how));
        // Reset for each pass, since both passes preview onto the same layer.
        Layer().shadowAngle = 0;
        CDlgShadowOption dialog;
        dialog.m_distance = 30;
        dialog.m_previewDocument = &View().doc;
        int shown = -1, previewed = -1;
        EXPECT_EQ(RunWith(dialog, [&](HWND w) {
            StepControl(w, IDC_SHADOW_ANGLE, how);
            shown = int(::SendDlgItemMessageW(w, IDC_SHADOW_ANGLE, TBM_GETPOS, 0, 0));
            previewed = Layer().shadowAngle;
        }, IDCANCEL), IDCANCEL);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(previewed, 1);
    }
}

TEST_F(LayerDialogTest, ShadowPreviewLeavesALockedLayerAlone)
{
    // A locked layer: neither the angle nor the shadow switch may reach it, even as a preview.
    Layer().locked = 1;
    const CLayerInfo before(Layer());
    CDlgShadowOption dialog;
    dialog.m_previewDocument = &View().doc;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        SendScroll(w, IDC_SHADOW_ANGLE, SB_THUMBPOSITION, 90);
        Click(w, IDC_SHADOW_ON);
    }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(Layer().shadowOn, before.shadowOn);
    EXPECT_EQ(Layer().shadowAngle, before.shadowAngle);
    EXPECT_EQ(Layer().shadowOffsetX, before.shadowOffsetX);
    EXPECT_EQ(Layer().shadowOffsetY, before.shadowOffsetY);
}

TEST(LayerDialogs, RenameGivesTheEditedNameOnOkOnly)
{
    // The same edit is made twice, first closed with OK and then with Cancel.
    for (int press : {IDOK, IDCANCEL}) {
        CDlgEditorRenLayer dialog;
        dialog.m_name = L"Layer 1";
        std::wstring shown;
        EXPECT_EQ(RunWith(dialog, [&](HWND w) {
            shown = ItemText(w, IDC_LAYER_NAME);
            Type(w, IDC_LAYER_NAME, L"Sky");
        }, press), press);
        // The box opens with the caller's name before it is edited.
        EXPECT_EQ(shown, L"Layer 1");
        // The edited name reaches m_name only through OK; after Cancel it keeps the caller's name.
        EXPECT_STREQ(dialog.m_name.GetString(), press == IDOK ? L"Sky" : L"Layer 1");
    }
}

TEST(LayerDialogs, SaveChangesCheckBoxTogglesByItsOwnClick)
{
    CDlgSaveChanges dialog;
    bool once = false, twice = true;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        // Three clicks on the check box toggle it on, off and on again, so it ends checked.
        Click(w, IDC_SAVE_DONT_ASK);
        once = Checked(w, IDC_SAVE_DONT_ASK);
        Click(w, IDC_SAVE_DONT_ASK);
        twice = Checked(w, IDC_SAVE_DONT_ASK);
        Click(w, IDC_SAVE_DONT_ASK);
        // The new-name radio is stored as choice 1.
        Press(w, IDC_SAVE_NEW_NAME);
    }), IDOK);
    EXPECT_TRUE(once);
    EXPECT_FALSE(twice);
    EXPECT_TRUE(dialog.m_dontAsk);
    EXPECT_EQ(dialog.m_choice, 1);
    CDlgSaveChanges cancelled;
    // A dialog closed by Cancel with no steps returns IDCANCEL.
    EXPECT_EQ(RunWith(cancelled, [&](HWND) {}, IDCANCEL), IDCANCEL);
}

TEST(LayerDialogs, ShapeToPageShowsThePictureOfItsTarget)
{
    CDlgExportShapeToPage dialog;
    bool sceneFirst = false, templateHiddenFirst = false, templateShown = false, sceneHidden = false;
    EXPECT_EQ(RunWith(dialog, [&](HWND w) {
        sceneFirst = ::IsWindowVisible(::GetDlgItem(w, IDC_SHAPE_SCENE_PICTURE)) != FALSE;
        templateHiddenFirst = !::IsWindowVisible(::GetDlgItem(w, IDC_SHAPE_TEMPLATE_PICTURE));
        // Choosing the template target shows its picture and hides the scene's.
        Press(w, IDC_SHAPE_TO_TEMPLATE);
        templateShown = ::IsWindowVisible(::GetDlgItem(w, IDC_SHAPE_TEMPLATE_PICTURE)) != FALSE;
        sceneHidden = !::IsWindowVisible(::GetDlgItem(w, IDC_SHAPE_SCENE_PICTURE));
        Press(w, IDC_SHAPE_ALPHA);
    }), IDOK);
    EXPECT_TRUE(sceneFirst);
    EXPECT_TRUE(templateHiddenFirst);
    EXPECT_TRUE(templateShown);
    EXPECT_TRUE(sceneHidden);
    EXPECT_EQ(dialog.m_target, 1);
    EXPECT_TRUE(dialog.m_alpha);
    // m_runPages was never touched and stays off.
    EXPECT_FALSE(dialog.m_runPages);
}
