// The cosmetics mode in real windows: the methods as the list picks and releases them, the brush
// bar, skin sanding, the layer menu, the frame's commands, closing and the hand-overs.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "../browserui/ScreenPicture.h"
#include "ChildFrame.h"
#include "CommandState.h"
#include "CosmetIds.h"
#include "DropFiles.h"
#include "EditorAppState.h"
#include "EditorDialogs.h"
#include "FileDialogDriver.h"
#include "KQMaterialListView.h"
#include "KQPPopupWindow.h"
#include "ListScan.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "MainFrameStartPage.h"
#include "ModalStep.h"
#include "ModeTestSupport.h"
#include "QueuedBoxAnswers.h"
#include "SaveDialogsIds.h"
#include "StartupTables.h"
#include "TextPropSheetIds.h"
#include "TestSupport.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;
using testsupport::RecordingTarget;
using testsupport::UpdateOf;
using testsupport::g_answers;
using testsupport::g_boxTexts;
using testsupport::TempFolder;

class CCosmetTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CCosmetTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
    // A recording target stands for the modes a test put one in for; the others are real.
    IModeTarget* GetModeTarget(ModeKind kind) override
    {
        if (RecordingTarget* target = targets[static_cast<size_t>(kind)].get())
            return target;
        return CLumivoToolsApp::GetModeTarget(kind);
    }
    IModeTarget* OpenModeTarget(ModeKind kind) override
    {
        if (RecordingTarget* target = targets[static_cast<size_t>(kind)].get())
            return target;
        return CLumivoToolsApp::OpenModeTarget(kind);
    }
    std::array<std::unique_ptr<RecordingTarget>, static_cast<size_t>(ModeKind::Count)> targets;
};
CCosmetTestApp theApp;

std::wstring Portrait()
{
    return BinDir() + L"\\Data\\Sample\\Portrait.jpg";
}

// Dialogs that answer without showing, counting what was asked.
class AnsweringDialogs : public StandardEditorDialogs {
public:
    explicit AnsweringDialogs(DialogResult answer) : m_answer(answer) {}
    DialogResult Effect(CPicEditView&, EffectRecord& record) override
    {
        effects.push_back(record);
        if (settings)
            settings(record);
        return m_answer;
    }
    std::vector<EffectRecord> effects;   // as each dialog opened
    std::function<void(EffectRecord&)> settings;   // what the user set in it

private:
    DialogResult m_answer;
};

class CosmeticsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_boxTexts.clear();
        m_timer = ::SetTimer(nullptr, 0, 100, testsupport::AnswerBoxes);
        for (auto& target : theApp.targets)
            target.reset();
        // The method list reads its pictures from the user's data folder, which the program fills.
        SeedShippedData((BinDir() + L"\\Data").c_str());
    }
    void TearDown() override
    {
        SetEditorDialogs(nullptr);
        if (theApp.m_pCosmetFrame && theApp.m_pCosmetFrame->m_hWnd)
            theApp.m_pCosmetFrame->DestroyWindow();
        theApp.m_pCosmetFrame = nullptr;
        testsupport::CloseEditorAndStartPage(theApp);
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        DrainQuit();
    }
    // Whether a WM_QUIT was waiting; every one is taken.
    static bool DrainQuit()
    {
        PumpPending();
        return testsupport::TakeWaitingQuit();
    }
    // The frame as the program opens it, with the portrait, its method list filled.
    CMainFrameCosmet* Open(int32_t code = kStartPageToCosmet)
    {
        theApp.ShowCosmetFrame();
        CMainFrameCosmet* frame = theApp.m_pCosmetFrame;
        if (!frame || !frame->OpenPicture(Portrait().c_str()))
            return nullptr;
        frame->openerCode = code;
        CKQCosmetListView& list = frame->methodBar.methods;
        testsupport::WaitForScan(list, [&] { return list.GetItemCount() == 9; }, 10000);
        PumpPending();
        return frame;
    }
    // A click on a method's thumbnail as the list takes it: the picked one again lets it go,
    // another replaces it.
    static void Click(CMainFrameCosmet& frame, CosmetMethod method)
    {
        CKQCosmetListView& list = frame.methodBar.methods;
        const int index = list.IndexOf(method);
        ASSERT_GE(index, 0);
        if (list.GetItemState(index) & KQLS_SELECTED) {
            list.SetItemState(index, 0, KQLS_SELECTED);
            return;
        }
        for (int s = list.GetNextSelectItem(-1); s >= 0; s = list.GetNextSelectItem(s))
            list.SetItemState(s, 0, KQLS_SELECTED);
        list.SetItemState(index, KQLS_SELECTED, 0);
    }
    // The notice the colour button gives its dialog once a colour was picked in its palette.
    static void PickColour(CDlgEditorBrush& brush)
    {
        brush.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BRUSH_COLOR, BN_CLICKED), 0);
    }
    static COLORREF Pixel(CMainFrameCosmet& frame, long x, long y)
    {
        const CZVImage* picture = frame.view.doc.GetBackgroundImage();
        return CxImage::RGBQUADtoRGB(picture->GetPixelColor(x, static_cast<long>(picture->GetHeight()) - 1 - y, false));
    }

    // A cosmetics frame on the photo at path, opened as its Open command opens one, with the
    // program's start page made (hidden while a mode is up) for a close to go back to.
    static CMainFrameCosmet* OpenPhoto(const std::wstring& path)
    {
        if (!theApp.m_pStartPage || !theApp.m_pStartPage->m_hWnd) {
            if (!theApp.CreateStartPage())
                return nullptr;
            theApp.m_pStartPage->ShowStartPage(SW_HIDE);
        }
        theApp.ShowCosmetFrame();
        CMainFrameCosmet* frame = theApp.m_pCosmetFrame;
        return frame && frame->OpenPicture(path.c_str()) ? frame : nullptr;
    }
    // The frame, when still up, gone without its close (nothing asked), and a quit that a close
    // before may have posted taken; whether there was one.
    static bool Discard(CMainFrameCosmet* frame)
    {
        theApp.m_pMainWnd = nullptr;
        if (frame && theApp.m_pCosmetFrame == frame)
            frame->DestroyWindow();
        theApp.m_pCosmetFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
        return DrainQuit();
    }

protected:
    UINT_PTR m_timer = 0;
    // The place of the photo a test opens, written there by the test.
    TempFolder photos;
    const std::wstring photo = photos.At(L"face.jpg");
};

TEST_F(CosmeticsTest, TheFolderGivesNineTranslatedMethodsByTheirFileNames)
{
    int count = 0;
    const CosmetMethodRow* rows = CosmetMethodRows(count);
    ASSERT_EQ(9, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(&rows[i], FindCosmetMethodByFile(rows[i].file));
    // The name must match exactly.
    EXPECT_EQ(nullptr, FindCosmetMethodByFile(L"dyehair.png"));
    EXPECT_EQ(nullptr, FindCosmetMethodByFile(L"DyeHair.jpg"));

    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CKQCosmetListView& list = frame->methodBar.methods;
    ASSERT_EQ(9, list.GetItemCount());
    for (int i = 0; i < count; ++i) {
        const int index = list.IndexOf(rows[i].method);
        ASSERT_GE(index, 0) << rows[i].file;
        EXPECT_EQ(std::wstring(TranslateString(rows[i].name)), std::wstring(list.GetItemText(index).GetString()));
    }
    CBCGPOutlookWnd* tabs = frame->methodBar.GetUnderlinedWindow();
    ASSERT_EQ(2, tabs->GetTabsNum());
    EXPECT_EQ(CString(TranslateString(L"Cosmetology")), tabs->GetTabLabel(0));
    EXPECT_EQ(CString(TranslateString(L"Ornaments")), tabs->GetTabLabel(1));
}

// Another language: the texts follow, and the picks still find their methods.
TEST_F(CosmeticsTest, MethodsAndTabsFollowTheLanguageAndStillPick)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(LoadLanguageFile((BinDir() + L"\\Language\\Simplified Chinese.txt").c_str()));
    frame->UpdateTexts();
    CKQCosmetListView& list = frame->methodBar.methods;
    EXPECT_EQ(std::wstring(L"\u5507\u5f69"), std::wstring(list.GetItemText(list.IndexOf(CosmetMethod::LipGloss)).GetString()));
    EXPECT_EQ(CString(L"\u9970\u54c1"), frame->methodBar.GetUnderlinedWindow()->GetTabLabel(1));
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(CString(L"\u7f8e\u5986 - Portrait.jpg"), title) << "the mode, and the photo it shows";
    Click(*frame, CosmetMethod::LipGloss);
    EXPECT_EQ(22, ToolNumber(frame->view.CurrentTool()));
    EXPECT_TRUE(frame->IsBrushBarShown());
    LoadLanguageFile((BinDir() + L"\\Language\\English.txt").c_str());
    frame->UpdateTexts();
    EXPECT_EQ(std::wstring(L"Lip Gloss"), std::wstring(list.GetItemText(list.IndexOf(CosmetMethod::LipGloss)).GetString()));
}

// What each method sets on the view, at zoom 1 and 2, with the bar's pen size at 50.
TEST_F(CosmeticsTest, EachMethodSetsTheViewsToolAndBrush)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CCosmetView& view = frame->view;
    const struct {
        CosmetMethod method;
        int tool, kind, size, step, cursor1, cursor2;
        bool bar;
    } cases[] = {
        {CosmetMethod::DyeHair, 22, 0, 50, 12, 25, 50, true},
        {CosmetMethod::EyeColor, 22, 0, 50, 12, 25, 50, true},
        {CosmetMethod::EyeEnlarge, 24, 6, 80, 20, 40, 80, false},
        {CosmetMethod::SkinDiscoloration, 22, 0, 50, 12, 25, 50, true},
        {CosmetMethod::LipGloss, 22, 0, 50, 12, 25, 50, true},
        {CosmetMethod::RedEye, 23, 5, 50, 12, 25, 50, true},
        {CosmetMethod::Eyelashes, 25, 7, 50, 12, 25, 50, false},
        {CosmetMethod::RemoveAcne, 26, 8, 30, 7, 15, 30, false},
    };
    for (float zoom : {1.0f, 2.0f}) {
        ZoomControls::Apply(view, zoom);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " zoom " << zoom);
            view.SetTool(EditTool::Pointer);
            Click(*frame, c.method);
            EXPECT_EQ(c.tool, ToolNumber(view.CurrentTool()));
            EXPECT_EQ(c.kind, view.brushType);
            EXPECT_EQ(c.size, view.brushSize);
            EXPECT_EQ(c.step, view.brushStep);
            EXPECT_EQ(zoom == 1.0f ? c.cursor1 : c.cursor2, view.brushRadius);
            EXPECT_EQ(255, view.paintOpacity);
            EXPECT_EQ(c.bar, frame->IsBrushBarShown());
        }
    }
    // The picked method clicked again is let go: the pointer, no brush cursor, no bar.
    Click(*frame, CosmetMethod::LipGloss);
    ASSERT_EQ(22, ToolNumber(view.CurrentTool()));
    Click(*frame, CosmetMethod::LipGloss);
    EXPECT_EQ(3, ToolNumber(view.CurrentTool()));
    EXPECT_EQ(nullptr, view.brushIcon.Get());
    EXPECT_FALSE(frame->IsBrushBarShown());
    // Another pick after a release works again.
    Click(*frame, CosmetMethod::DyeHair);
    EXPECT_EQ(22, ToolNumber(view.CurrentTool()));
    EXPECT_TRUE(frame->IsBrushBarShown());
}

// What a stroke of a method does to the portrait: the background before and after a press at
// `from` (picture pixels, y from the top), one quick move to `to` and the release.
struct StrokeResult {
    CZVImage before, after;
    RGBQUAD At(const CZVImage& picture, long x, long y) const
    {
        return picture.GetPixelColor(x, static_cast<long>(picture.GetHeight()) - 1 - y, false);
    }
    bool Changed(long x, long y) const
    {
        const RGBQUAD a = At(before, x, y), b = At(after, x, y);
        return a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue;
    }
};

StrokeResult Stroke(CMainFrameCosmet& frame, POINT from, POINT to)
{
    CCosmetView& view = frame.view;
    StrokeResult result;
    result.before.Copy(view.doc.layers.GetLayer(0)->displayed);
    auto at = [&](POINT p) {
        return MAKELPARAM(view.doc.canvasRect.left + static_cast<int>(p.x * view.doc.zoom),
                          view.doc.canvasRect.top + static_cast<int>(p.y * view.doc.zoom));
    };
    view.SendMessage(WM_MOUSEMOVE, 0, at(from));
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(from));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(to));
    view.SendMessage(WM_LBUTTONUP, 0, at(to));
    PumpPending();
    result.after.Copy(view.doc.layers.GetLayer(0)->displayed);
    return result;
}

TEST_F(CosmeticsTest, EyeEnlargeStaysInItsCircleAndAQuickStrokeIsOneBand)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    // The left eye of the portrait (56 x 28 pixels round 190, 250): it grows, the rest stays.
    Click(*frame, CosmetMethod::EyeEnlarge);
    const long radius = frame->view.brushSize / 2;
    const StrokeResult eye = Stroke(*frame, {190, 250}, {190, 250});
    int inside = 0, outside = 0;
    for (long y = 120; y < 380; y += 2)
        for (long x = 60; x < 320; x += 2) {
            const double d = std::hypot(x - 190.0, y - 250.0);
            if (d > radius + 1.5)
                outside += eye.Changed(x, y);
            else
                inside += eye.Changed(x, y);
        }
    EXPECT_EQ(0, outside);
    EXPECT_GT(inside, 20);
    EXPECT_TRUE(eye.Changed(190 + 26, 250)) << "the eye's corner moves out";
    Click(*frame, CosmetMethod::EyeEnlarge);   // let go

    // A quick 150-pixel move paints all the way, not a dab at each end; and nothing beyond the
    // brush's circle round the path.
    const struct {
        CosmetMethod method;
        POINT from, to;
    } strokes[] = {
        {CosmetMethod::DyeHair, {170, 130}, {320, 130}},
        {CosmetMethod::SkinDiscoloration, {165, 420}, {315, 420}},
    };
    for (const auto& c : strokes) {
        SCOPED_TRACE(static_cast<int>(c.method));
        Click(*frame, c.method);
        const long half = frame->view.brushSize / 2;
        const StrokeResult band = Stroke(*frame, c.from, c.to);
        for (long x = c.from.x; x <= c.to.x; x += 15)
            EXPECT_TRUE(band.Changed(x, c.from.y)) << x;
        for (long x = c.from.x; x <= c.to.x; x += 15)
            EXPECT_FALSE(band.Changed(x, c.from.y - half - 2)) << x;
        Click(*frame, c.method);   // let go
    }
}

TEST_F(CosmeticsTest, ColourMethodsKeepThePenSizeAndTheFixedToolsSetTheirOwn)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CDlgEditorBrush* brush = frame->Brush();
    ASSERT_NE(nullptr, brush);
    Click(*frame, CosmetMethod::DyeHair);
    brush->slider.SetPos(40);
    brush->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(brush->slider.m_hWnd));
    EXPECT_EQ(40, frame->view.brushSize);
    Click(*frame, CosmetMethod::EyeEnlarge);
    EXPECT_EQ(80, frame->view.brushSize);
    Click(*frame, CosmetMethod::DyeHair);
    EXPECT_EQ(40, frame->view.brushSize);
    EXPECT_EQ(10, frame->view.brushStep);
}

TEST_F(CosmeticsTest, BrushBarActsWhenTheSliderIsLetGoOrTheSizeSettles)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CCosmetView& view = frame->view;
    CDlgEditorBrush* brush = frame->Brush();
    ASSERT_NE(nullptr, brush);
    Click(*frame, CosmetMethod::DyeHair);
    ASSERT_EQ(50, view.brushSize);

    NMHDR released = {brush->slider.m_hWnd, IDC_BRUSH_SIZE_SLIDER, NM_RELEASEDCAPTURE};
    const struct {
        int position, size, cursor, step;
    } sizes[] = {{3, 3, 8, 0}, {50, 50, 25, 12}, {100, 100, 50, 25}, {31, 31, 15, 7}};
    for (const auto& s : sizes) {
        brush->slider.SetPos(s.position);
        // Dragging changes nothing yet.
        brush->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, s.position), reinterpret_cast<LPARAM>(brush->slider.m_hWnd));
        brush->SendMessage(WM_NOTIFY, IDC_BRUSH_SIZE_SLIDER, reinterpret_cast<LPARAM>(&released));
        EXPECT_EQ(s.size, view.brushSize) << s.position;
        EXPECT_EQ(s.cursor, view.brushRadius) << s.position;
        EXPECT_EQ(std::max(1, s.step), std::max(1, view.brushStep)) << s.position;
        EXPECT_EQ(s.size, brush->penSize);
    }
    brush->slider.SetPos(80);
    brush->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 80), reinterpret_cast<LPARAM>(brush->slider.m_hWnd));
    EXPECT_EQ(31, view.brushSize);

    // A typed size counts once it settles, kept within 3 to 100, and moves the slider.
    brush->sizeEdit.SetWindowText(L"64");
    brush->SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_EQ(64, view.brushSize);
    EXPECT_EQ(64, brush->slider.GetPos());
    brush->sizeEdit.SetWindowText(L"900");
    brush->SendMessage(WM_KQ_VALUE_SETTLED);
    EXPECT_EQ(100, view.brushSize);
}

TEST_F(CosmeticsTest, ColourModesSetTheirPaletteColourAndTheRedEyeSelectorIsResetByThem)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CCosmetView& view = frame->view;
    CDlgEditorBrush* brush = frame->Brush();
    ASSERT_NE(nullptr, brush);

    Click(*frame, CosmetMethod::LipGloss);
    EXPECT_EQ(RGB(255, 20, 147), brush->colourButton.GetColor());
    // Another colour of the palette, picked in the button.
    brush->colourButton.SetColor(RGB(0, 0, 255));
    PickColour(*brush);
    EXPECT_EQ(255, view.paintColour.rgbBlue);
    EXPECT_EQ(0, view.paintColour.rgbRed);
    // Eye Color starts again from its default colour.
    Click(*frame, CosmetMethod::EyeColor);
    EXPECT_EQ(RGB(255, 20, 147), brush->colourButton.GetColor());
    EXPECT_EQ(255, view.paintColour.rgbRed);
    EXPECT_EQ(20, view.paintColour.rgbGreen);
    EXPECT_EQ(147, view.paintColour.rgbBlue);
    Click(*frame, CosmetMethod::DyeHair);
    EXPECT_EQ(RGB(47, 79, 79), brush->colourButton.GetColor());

    // The red eye paints its own brush and keeps the colour out of it...
    Click(*frame, CosmetMethod::RedEye);
    EXPECT_EQ(5, view.brushType);
    brush->colourButton.SetColor(RGB(0, 128, 128));
    PickColour(*brush);
    EXPECT_EQ(5, view.brushType);
    EXPECT_EQ(79, view.paintColour.rgbGreen);
    // ...until a colour method is picked: the bar then writes colour brushes again.
    Click(*frame, CosmetMethod::DyeHair);
    NMHDR released = {brush->slider.m_hWnd, IDC_BRUSH_SIZE_SLIDER, NM_RELEASEDCAPTURE};
    brush->SendMessage(WM_NOTIFY, IDC_BRUSH_SIZE_SLIDER, reinterpret_cast<LPARAM>(&released));
    EXPECT_EQ(0, view.brushType);
    EXPECT_EQ(22, ToolNumber(view.CurrentTool()));
}

TEST_F(CosmeticsTest, SkinSandingIsOneUndoStepOnOkAndNothingOnCancel)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CLayerDocument& doc = frame->view.doc;
    const int steps = doc.history.GetCount();
    const CZVImage before(*doc.GetBackgroundImage());

    AnsweringDialogs cancelled(DialogResult::Cancelled);
    SetEditorDialogs(&cancelled);
    Click(*frame, CosmetMethod::SkinSanding);
    ASSERT_EQ(1u, cancelled.effects.size());
    EXPECT_EQ(EditorDialog::EffectProcessing, cancelled.effects[0].kind);
    EXPECT_EQ(15, cancelled.effects[0].processing.effectIndex);
    EXPECT_EQ(4.0, cancelled.effects[0].processing.values.d1);
    EXPECT_EQ(8.0, cancelled.effects[0].processing.values.d2);
    EXPECT_EQ(1, cancelled.effects[0].processing.autoClose);
    EXPECT_EQ(steps, doc.history.GetCount());
    EXPECT_FALSE(frame->IsBrushBarShown());
    Click(*frame, CosmetMethod::SkinSanding);   // let go

    // The real dialog runs the sanding and closes by itself when done: nobody answers it.
    SetEditorDialogs(nullptr);
    // Only a dialog still up after a minute is answered (and told).
    ::KillTimer(nullptr, m_timer);
    g_boxTexts.clear();
    m_timer = ::SetTimer(nullptr, 0, 60000, testsupport::AnswerBoxes);
    Click(*frame, CosmetMethod::SkinSanding);
    PumpPending();
    ::KillTimer(nullptr, m_timer);
    m_timer = ::SetTimer(nullptr, 0, 100, testsupport::AnswerBoxes);
    EXPECT_TRUE(g_boxTexts.empty()) << "the dialog waited for an answer";
    EXPECT_EQ(steps + 1, doc.history.GetCount());
    const CZVImage* after = doc.GetBackgroundImage();
    ASSERT_NE(nullptr, after);
    int changed = 0;
    for (long y = 100; y < 500; y += 7)
        for (long x = 100; x < 380; x += 7)
            changed += before.GetPixelColor(x, y, false).rgbRed != after->GetPixelColor(x, y, false).rgbRed;
    EXPECT_GT(changed, 20);
}

// Rotate on the picture opens at the setting the last Ok kept; a cancelled one keeps nothing.
TEST_F(CosmeticsTest, RotateOpensAtTheTurnTheLastOkKept)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = frame;
    AnsweringDialogs turned(DialogResult::Ok), cancelled(DialogResult::Cancelled);
    turned.settings = [](EffectRecord& record) {
        record.rotate.angle = 30;
        record.rotate.keepSize = 1;
    };
    cancelled.settings = [](EffectRecord& record) { record.rotate.angle = 90; };
    SetEditorDialogs(&turned);
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    SetEditorDialogs(&cancelled);
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    SetEditorDialogs(nullptr);
    ASSERT_EQ(1u, turned.effects.size());
    EXPECT_EQ(EditorDialog::RotatePicture, turned.effects[0].kind);
    EXPECT_EQ(0, turned.effects[0].rotate.angle);
    ASSERT_EQ(2u, cancelled.effects.size());
    for (const EffectRecord& opened : cancelled.effects) {
        EXPECT_EQ(30, opened.rotate.angle);
        EXPECT_EQ(1, opened.rotate.keepSize);
    }
}

TEST_F(CosmeticsTest, LayerMenuStatesWithTwoAndThreeLayers)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CLayerDocument& doc = frame->view.doc;
    CZVImage sticker;
    ASSERT_TRUE(sticker.Create(40, 30, 24));
    ASSERT_TRUE(doc.AddImageLayer(sticker, FALSE));
    const UINT ids[] = {ID_LAYER_DUPLICATE, ID_LAYER_DELETE, ID_LAYER_OPTIONS, ID_LAYER_FRONT, ID_LAYER_BACK, ID_LAYER_LOCKED};
    const struct {
        int layers, current;
        bool expected[6];   // in the order of ids
    } cases[] = {
        {2, 0, {false, false, false, false, false, false}},
        {2, 1, {true, true, true, false, false, true}},
        {3, 1, {true, true, true, true, false, true}},
        {3, 2, {true, true, true, false, true, true}},
    };
    for (const auto& c : cases) {
        while (static_cast<int>(doc.layers.layers.size()) < c.layers)
            ASSERT_TRUE(doc.AddImageLayer(sticker, FALSE));
        doc.layers.currentId = c.current;
        HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_COSMET_LAYER_MENU));
        ASSERT_NE(nullptr, menu);
        HMENU items = ::GetSubMenu(menu, 0);
        CCosmetView::SetLayerMenuStates(items, doc.layers);
        for (size_t i = 0; i < std::size(ids); ++i) {
            const UINT state = ::GetMenuState(items, ids[i], MF_BYCOMMAND);
            EXPECT_EQ(c.expected[i], (state & MF_GRAYED) == 0) << c.layers << " layers, current " << c.current << ", item " << ids[i];
            EXPECT_EQ(c.expected[i], UpdateOf(frame->view, ids[i]).enabled) << ids[i];
        }
        ::DestroyMenu(menu);
    }
    // The lock is checked with the layer's flag.
    doc.layers.layers[1].locked = 1;
    doc.layers.currentId = 1;
    EXPECT_TRUE(CCosmetView::LayerMenuState(ID_LAYER_LOCKED, doc.layers).checked);
    frame->view.SendMessage(WM_COMMAND, ID_LAYER_LOCKED);
    EXPECT_EQ(0, doc.layers.layers[1].locked);
    // The hidden and rename commands are taken and do nothing here.
    EXPECT_FALSE(UpdateOf(frame->view, ID_LAYER_VISIBLE).enabled);
    frame->view.SendMessage(WM_COMMAND, ID_LAYER_VISIBLE);
    EXPECT_NE(0, doc.layers.layers[1].visible);

    // A locked layer is refused with a note, by the Delete key before asking and by the menu.
    const size_t count = doc.layers.layers.size();
    doc.layers.layers[1].locked = 1;
    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "the Delete key" : "the menu's Delete");
        g_boxTexts.clear();
        g_answers.push_back(IDOK);   // the note's one button
        if (key)
            frame->view.OnDeleteLayerRequest();
        else
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_DELETE);
        EXPECT_EQ(count, doc.layers.layers.size());
        ASSERT_EQ(1u, g_boxTexts.size());
        EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"The layer is locked. Unlock it to delete it."));
        g_answers.clear();
    }
    doc.layers.layers[1].locked = 0;
    g_boxTexts.clear();

    // The Delete key asks first: No keeps the layer, Yes removes it.
    g_answers.push_back(IDNO);
    frame->view.OnDeleteLayerRequest();
    EXPECT_EQ(count, doc.layers.layers.size());
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"Are you sure to delete the layer ?"));
    g_answers.push_back(IDYES);
    frame->view.OnDeleteLayerRequest();
    EXPECT_EQ(count - 1, doc.layers.layers.size());
}

TEST_F(CosmeticsTest, CancelledLayerOptionsLeaveATurnedResizedFadedLayerAsItWas)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CLayerDocument& doc = frame->view.doc;
    CZVImage sticker;
    ASSERT_TRUE(sticker.Create(60, 40, 24));
    ASSERT_TRUE(doc.AddImageLayer(sticker, FALSE));
    CLayerInfo& layer = doc.layers.layers.back();
    doc.layers.currentId = static_cast<int>(doc.layers.layers.size()) - 1;
    frame->view.ResizeLayer(90, 50);
    layer.SetAngle(0.7f);
    layer.alpha = 102;   // 40 %
    doc.CalcLayerTracker(&layer);
    const CLayerInfo before = layer;

    g_answers.push_back(IDCANCEL);
    frame->view.SendMessage(WM_COMMAND, ID_LAYER_OPTIONS);
    PumpUntil([&] { return g_boxTexts.size() == 1u; });
    ASSERT_EQ(1u, g_boxTexts.size());
    const CLayerInfo& after = doc.layers.layers.back();
    EXPECT_EQ(before.width, after.width);
    EXPECT_EQ(before.height, after.height);
    EXPECT_EQ(before.angle, after.angle);
    EXPECT_EQ(before.alpha, after.alpha);
    EXPECT_EQ(before.location.x, after.location.x);
    EXPECT_EQ(before.location.y, after.location.y);
}

TEST_F(CosmeticsTest, CommandsAreEnabledByOpenerPictureAndUnsavedWork)
{
    const struct {
        int32_t code;
        bool handOver;
    } openers[] = {{kStartPageToCosmet, true}, {kCommandLineToCosmet, true}, {kEditorToCosmet, false},
                   {kEffectToCosmet, false},   {kPageToCosmet, false},       {kSplitToCosmet, false}};
    for (const auto& o : openers) {
        CMainFrameCosmet* frame = Open(o.code);
        ASSERT_NE(nullptr, frame);
        for (UINT id : {UINT(ID_MODE_TO_EDITOR), UINT(ID_SEND_TO_PAGE), UINT(ID_MODE_TO_EFFECT)})
            EXPECT_EQ(o.handOver, UpdateOf(*frame, id).enabled) << o.code << " " << id;
        // Save follows unsaved work, whoever opened the frame; Save as needs only a picture.
        EXPECT_FALSE(UpdateOf(*frame, ID_FILE_SAVE_PICTURE).enabled);
        EXPECT_TRUE(UpdateOf(*frame, ID_FILE_SAVE_PICTURE_AS).enabled);
        frame->view.modified = 1;
        EXPECT_TRUE(UpdateOf(*frame, ID_FILE_SAVE_PICTURE).enabled);
        frame->view.modified = 0;
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pCosmetFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
    }
    // Without a picture nothing goes anywhere.
    theApp.ShowCosmetFrame();
    CMainFrameCosmet* empty = theApp.m_pCosmetFrame;
    ASSERT_NE(nullptr, empty);
    for (UINT id : {UINT(ID_MODE_TO_EDITOR), UINT(ID_FILE_SAVE_PICTURE), UINT(ID_FILE_SAVE_PICTURE_AS), UINT(ID_IMAGE_ROTATE)})
        EXPECT_FALSE(UpdateOf(*empty, id).enabled) << id;
    EXPECT_TRUE(UpdateOf(*empty, ID_FILE_OPEN_PICTURE).enabled);
}

// Closing: the opener code, unsaved work, the answer and whether the save could write.
TEST_F(CosmeticsTest, ClosingAsksForUnsavedWorkAndHandsThePictureBack)
{
    const std::wstring& path = photo;
    const struct {
        int32_t code;
        bool modified;
        int answer;
        bool readOnly;
        bool stays;
        bool quits;
        ModeKind handedTo;
    } cases[] = {
        {kCommandLineToCosmet, false, 0, false, false, true, ModeKind::Count},
        {kCommandLineToCosmet, true, IDCANCEL, false, true, false, ModeKind::Count},
        {kCommandLineToCosmet, true, IDNO, false, false, true, ModeKind::Count},
        {kCommandLineToCosmet, true, IDYES, true, true, false, ModeKind::Count},
        {kStartPageToCosmet, true, IDYES, false, false, false, ModeKind::Count},
        // Going back to the studio that waits for it, the picture is asked about nowhere.
        {kEffectToCosmet, true, 0, false, false, false, ModeKind::Effect},
        {kEffectToCosmet, true, 0, true, false, false, ModeKind::Effect},
        {kPageToCosmet, false, 0, false, false, false, ModeKind::Page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " modified " << c.modified << " answer " << c.answer
                                        << " read-only " << c.readOnly);
        for (auto& target : theApp.targets)
            target.reset();
        for (ModeKind kind : {ModeKind::Effect, ModeKind::Page})
            theApp.targets[static_cast<size_t>(kind)] = std::make_unique<RecordingTarget>();
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(::CopyFileW(Portrait().c_str(), path.c_str(), FALSE));
        // The program always has its start page, hidden while a mode is up; a quitting close ends it.
        CMainFrameCosmet* frame = OpenPhoto(path);
        ASSERT_NE(nullptr, frame);
        frame->openerCode = c.code;
        // A giver's picture comes in handed over: the photo opened here would not go back.
        if (c.handedTo != ModeKind::Count) {
            CZVImage handed;
            ASSERT_TRUE(modeframe::FlattenedPicture(frame->view, handed));
            ASSERT_TRUE(frame->TakeHandedOver(&handed));
        }
        frame->view.askBeforeOverwrite = 0;
        if (c.modified)
            frame->view.FlipLayerHorizontal();
        ASSERT_EQ(c.modified, frame->view.IsModified());
        if (c.readOnly)
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        g_answers.clear();
        g_boxTexts.clear();
        if (c.answer)
            g_answers.push_back(c.answer);
        const HWND hwnd = frame->m_hWnd;
        frame->SendMessage(WM_CLOSE);
        PumpUntil([&] { return (::IsWindow(hwnd) != FALSE) == c.stays; });
        EXPECT_EQ(c.stays, ::IsWindow(hwnd) != FALSE);
        EXPECT_EQ(c.stays, theApp.m_pCosmetFrame == frame);
        const bool quits = DrainQuit();
        EXPECT_EQ(c.quits, quits);
        // The question, and the failed write's own box after a Yes.
        EXPECT_EQ(c.answer ? (c.answer == IDYES && c.readOnly ? 2u : 1u) : 0u, g_boxTexts.size());
        for (ModeKind kind : {ModeKind::Effect, ModeKind::Page}) {
            RecordingTarget& target = *theApp.targets[static_cast<size_t>(kind)];
            EXPECT_EQ(kind == c.handedTo, target.handedBack) << static_cast<int>(kind);
            if (kind == c.handedTo) {
                EXPECT_EQ(600u, target.received.GetHeight());
            }
        }
        if (c.stays)
            EXPECT_TRUE(frame->view.IsModified());
        Discard(frame);
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Save, and Yes when closing, offer what the editor offers before a photo opened from a file is
// written over: overwrite it, save under a new name beside it, or cancel. The photo stays as it
// was until the user picks overwrite. The title names the file and marks unsaved work.
TEST_F(CosmeticsTest, SaveAndCloseOfferOverwriteOrANewNameAndKeepTheOriginalUntilOverwrite)
{
    const std::wstring& path = photo;
    enum class Route { Save, CloseYes };
    enum class Choice { Cancel, NewName, Overwrite };
    const struct {
        Route route;
        Choice choice;
    } cases[] = {
        {Route::Save, Choice::Cancel},     {Route::Save, Choice::NewName},     {Route::Save, Choice::Overwrite},
        {Route::CloseYes, Choice::Cancel}, {Route::CloseYes, Choice::NewName}, {Route::CloseYes, Choice::Overwrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.route == Route::Save ? "save" : "close, yes") << " choice "
                                        << static_cast<int>(c.choice));
        ::DeleteFileW(path.c_str());
        ASSERT_TRUE(::CopyFileW(Portrait().c_str(), path.c_str(), FALSE));
        const std::string original = TempFolder::Get(path);
        CMainFrameCosmet* frame = OpenPhoto(path);
        ASSERT_NE(nullptr, frame);
        const std::wstring mode = TranslateString(L"Cosmetology");
        const auto title = [&] {
            frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            CString text;
            frame->GetWindowText(text);
            return std::wstring(text.GetString());
        };
        EXPECT_EQ(mode + L" - face.jpg", title());
        frame->view.FlipLayerHorizontal();
        ASSERT_TRUE(frame->view.IsModified());
        EXPECT_EQ(mode + L" - face.jpg *", title());

        g_boxTexts.clear();
        g_answers.clear();
        if (c.route == Route::CloseYes)
            g_answers.push_back(IDYES);   // "Save changes before continuing ?"
        switch (c.choice) {
        case Choice::Cancel: g_answers.push_back(IDCANCEL); break;
        case Choice::Overwrite: g_answers.push_back(IDOK); break;   // the choice given first
        case Choice::NewName:
            // The other choice, then the note that names the new file.
            g_answers.insert(g_answers.end(), {IDC_SAVE_NEW_NAME, IDOK, IDOK});
            break;
        }
        const size_t boxes = (c.route == Route::CloseYes ? 1u : 0u) + 1u + (c.choice == Choice::NewName ? 1u : 0u);
        const HWND hwnd = frame->m_hWnd;
        if (c.route == Route::Save)
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
        else
            frame->SendMessage(WM_CLOSE);
        PumpUntil([&] { return g_boxTexts.size() >= boxes; });
        ASSERT_EQ(boxes, g_boxTexts.size());
        // The choice, as the editor offers it.
        const std::wstring& offered = g_boxTexts[c.route == Route::CloseYes ? 1 : 0];
        EXPECT_NE(std::wstring::npos, offered.find(TranslateString(L"Save changes to disk. Overwrite original file."))) << offered;
        EXPECT_NE(std::wstring::npos, offered.find(TranslateString(L"Do not ask me again."))) << offered;

        EXPECT_EQ(c.choice == Choice::Overwrite, TempFolder::Get(path) != original) << "the photo written over";
        std::vector<std::wstring> beside;
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW(photos.At(L"face_*.jpg").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                beside.emplace_back(found.cFileName);
            while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
        EXPECT_EQ(c.choice == Choice::NewName ? 1u : 0u, beside.size()) << "the copy under a new name";
        for (const std::wstring& name : beside)
            ::DeleteFileW(photos.At(name).c_str());

        const bool stays = c.route == Route::Save || c.choice == Choice::Cancel;
        PumpUntil([&] { return (::IsWindow(hwnd) != FALSE) == stays; });
        EXPECT_EQ(stays, ::IsWindow(hwnd) != FALSE);
        if (stays) {
            EXPECT_EQ(c.choice == Choice::Cancel, frame->view.IsModified());
            const std::wstring file = c.choice == Choice::NewName && !beside.empty() ? beside.front() : L"face.jpg";
            EXPECT_EQ(mode + L" - " + file + (c.choice == Choice::Cancel ? L" *" : L""), title()) << "the file saved to";
        }
        Discard(frame);
    }
}

// However a photo comes into cosmetics (the Open command's route or a drop on the picture), Save
// asks again how to write over it, even when the photo before was told not to ask; Save As starts
// beside the photo with its name, wherever the user opened the photo before from and whatever
// name a Save As proposed for it.
TEST_F(CosmeticsTest, EveryOpenedPhotoIsAskedAboutAgainAndSavedAsBesideItself)
{
    TempFolder before, here;
    const std::wstring first = before.At(L"first.jpg");
    const std::wstring path = here.At(L"face.jpg");
    enum class Route { Open, Drop };
    for (const Route route : {Route::Open, Route::Drop}) {
        SCOPED_TRACE(route == Route::Open ? "opened" : "dropped");
        for (const std::wstring& file : {first, path}) {
            ::DeleteFileW(file.c_str());
            ASSERT_TRUE(::CopyFileW(Portrait().c_str(), file.c_str(), FALSE));
        }
        CMainFrameCosmet* frame = OpenPhoto(first);
        ASSERT_NE(nullptr, frame);
        GetEditorAppState().currentFolder = before.Root().c_str();
        theApp.PictureFolder() = before.Root().c_str();
        // The first photo is written over, and not asked about any more.
        frame->view.FlipLayerHorizontal();
        g_boxTexts.clear();
        g_answers.assign({IDC_SAVE_DONT_ASK, IDOK});
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
        ASSERT_EQ(1u, g_boxTexts.size());
        ASSERT_FALSE(frame->view.IsModified());
        frame->view.FlipLayerHorizontal();
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
        ASSERT_EQ(1u, g_boxTexts.size()) << "asked again after Do not ask me again.";
        ASSERT_FALSE(frame->view.IsModified());
        {
            // A Save As given up on the first photo proposes its name; the next photo's is its own.
            testsupport::FileDialogAnswers dialogs({L""});
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE_AS);
            ASSERT_EQ(1u, dialogs.Names().size());
            EXPECT_EQ(L"first", dialogs.Names()[0]);
        }

        if (route == Route::Open)
            ASSERT_TRUE(frame->OpenPicture(path.c_str()));
        else
            frame->view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(testsupport::MakeDrop({path})));
        ASSERT_EQ(path, std::wstring(frame->view.filePath.GetString()));
        const std::string original = TempFolder::Get(path);
        frame->view.FlipLayerHorizontal();
        g_answers.assign({IDCANCEL});
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
        ASSERT_EQ(2u, g_boxTexts.size()) << "the new photo is written over without the choice";
        EXPECT_NE(std::wstring::npos, g_boxTexts.back().find(TranslateString(L"Save changes to disk. Overwrite original file.")));
        EXPECT_EQ(original, TempFolder::Get(path));
        EXPECT_TRUE(frame->view.IsModified());

        {
            testsupport::FileDialogAnswers dialogs({L""});
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE_AS);
            ASSERT_EQ(1u, dialogs.Names().size());
            EXPECT_EQ(L"face", dialogs.Names()[0]) << "the photo's name";
            EXPECT_EQ(0, _wcsicmp(here.Root().c_str(), dialogs.Folders()[0].c_str()))
                << "the photo's folder, not " << testing::PrintToString(dialogs.Folders()[0]);
        }
        EXPECT_EQ(original, TempFolder::Get(path));
        Discard(frame);
    }
}

// The editor's keys work here on the same commands: Ctrl+Z takes the last step back, Ctrl+R
// brings it again, Ctrl+S saves (asking first how to write over the photo).
TEST_F(CosmeticsTest, TheEditorsKeysUndoRedoAndSave)
{
    const std::wstring& path = photo;
    ASSERT_TRUE(::CopyFileW(Portrait().c_str(), path.c_str(), FALSE));
    CMainFrameCosmet* frame = OpenPhoto(path);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(PumpUntil([frame] {
        if (::GetForegroundWindow() != frame->m_hWnd)
            ::SetForegroundWindow(frame->m_hWnd);
        if (::GetFocus() != frame->view.m_hWnd)
            frame->view.SetFocus();
        return ::GetForegroundWindow() == frame->m_hWnd && ::GetFocus() == frame->view.m_hWnd;
    }));
    frame->view.FlipLayerHorizontal();
    const int position = frame->view.doc.history.position;
    ASSERT_TRUE(testsupport::TypeControlKeyHere('Z'));
    EXPECT_TRUE(PumpUntil([&] { return frame->view.doc.history.position == position - 1; })) << "Ctrl+Z";
    ASSERT_TRUE(testsupport::TypeControlKeyHere('R'));
    EXPECT_TRUE(PumpUntil([&] { return frame->view.doc.history.position == position; })) << "Ctrl+R";
    ASSERT_TRUE(frame->view.IsModified());
    g_boxTexts.clear();
    g_answers.assign({IDCANCEL});
    ASSERT_TRUE(testsupport::TypeControlKeyHere('S'));
    EXPECT_TRUE(PumpUntil([&] { return g_boxTexts.size() == 1; })) << "Ctrl+S";
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes to disk. Overwrite original file.")));
    EXPECT_TRUE(frame->view.IsModified()) << "cancelled: nothing written";
    Discard(frame);
}

// Without a picture (none opened yet, or the file could not be read) a method or an ornament
// changes nothing and a note says why, as the studio's bar says it: a click on the method, a
// double click on the ornament and its add button, in the real lists. The method clicked then is
// not left picked: once a photo is open, the first click on it applies it.
TEST_F(CosmeticsTest, WithoutAPictureAMethodOrAnOrnamentSaysWhy)
{
    TempFolder folder;
    const std::wstring damaged = folder.At(L"damaged.jpg");
    ASSERT_TRUE(TempFolder::Put(damaged, "\xFF\xD8\xFF\xE0 not a picture"));
    theApp.ShowCosmetFrame();
    CMainFrameCosmet* frame = theApp.m_pCosmetFrame;
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = frame;
    g_answers.assign({IDOK});   // "Fail to load !"
    EXPECT_FALSE(frame->OpenPicture(damaged.c_str()));
    ASSERT_FALSE(frame->HasPicture());
    CKQCosmetListView& list = frame->methodBar.methods;
    testsupport::WaitForScan(list, [&] { return list.GetItemCount() == 9; }, 10000);
    CKQMaterialListView& ornaments = frame->methodBar.ornaments;
    ornaments.WaitFolderWorker();
    ASSERT_TRUE(PumpUntil([&] { return ornaments.GetItemCount() > 0; }, 15000)) << "the makeup ornaments are not listed";
    const int lips = list.IndexOf(CosmetMethod::LipGloss);
    ASSERT_GE(lips, 0);
    const auto shown = [&](CWnd& wnd, int tab) {
        frame->methodBar.GetUnderlinedWindow()->SetActiveTab(tab);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return PumpUntil([&] { return wnd.IsWindowVisible() != FALSE; });
    };
    const std::wstring why = TranslateString(L"Please add a picture file to be processed");
    const auto noted = [&] {
        std::vector<std::wstring> texts;
        for (HWND window : testsupport::ThreadWindows(::GetCurrentThreadId()))
            if (dynamic_cast<CKQPPopupWindow*>(CWnd::FromHandlePermanent(window)) && ::IsWindowVisible(window)) {
                wchar_t text[256] = {};
                ::GetWindowTextW(window, text, 256);
                texts.push_back(text);
            }
        return std::find(texts.begin(), texts.end(), why) != texts.end();
    };
    enum class Route { Method, OrnamentTwice, OrnamentAdd };
    for (const Route route : {Route::Method, Route::OrnamentTwice, Route::OrnamentAdd}) {
        SCOPED_TRACE(static_cast<int>(route));
        CloseAllPopupWnd();
        if (route == Route::Method) {
            ASSERT_TRUE(shown(list, 0));
            const POINT at = testsupport::PointOnItem(list, lips);
            ASSERT_GE(at.x, 0) << "Lip Gloss is not on screen";
            testsupport::ClickListAt(list, at);
            EXPECT_EQ(0u, list.GetItemState(lips) & KQLS_SELECTED) << "the method stays picked";
        } else {
            ASSERT_TRUE(shown(ornaments, 1));
            const POINT at = testsupport::PointOnItem(ornaments, 0, route == Route::OrnamentAdd);
            ASSERT_GE(at.x, 0) << "the first ornament is not on screen";
            testsupport::ClickListAt(ornaments, at, route == Route::OrnamentTwice);
        }
        EXPECT_TRUE(PumpUntil(noted)) << "the note";
        EXPECT_FALSE(frame->HasPicture());
        EXPECT_FALSE(frame->IsBrushBarShown());
        EXPECT_EQ(EditTool::Pointer, frame->view.CurrentTool());
    }

    // A photo now: the note asking for one goes as the photo comes, and the first click on the
    // method applies it.
    ASSERT_TRUE(noted());
    ASSERT_TRUE(frame->OpenPicture(Portrait().c_str()));
    EXPECT_FALSE(noted()) << "the note stays over the tiles and takes the next click";
    ASSERT_TRUE(shown(list, 0));
    const POINT at = testsupport::PointOnItem(list, lips);
    ASSERT_GE(at.x, 0);
    testsupport::ClickListAt(list, at);
    EXPECT_NE(0u, list.GetItemState(lips) & KQLS_SELECTED);
    EXPECT_EQ(22, ToolNumber(frame->view.CurrentTool())) << "the first click let the method go";
    EXPECT_TRUE(frame->IsBrushBarShown());
}

// The layer menu's "Text" on a text layer opens the sheet on it; Cancel keeps it.
TEST_F(CosmeticsTest, ATextLayerOpensTheSheetAgain)
{
    testsupport::RecordingTextSheet sheet;
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = frame;
    CWordArtInfo text;
    text.m_strText = L"Face";
    ASSERT_TRUE(frame->view.AddTextLayer(text));
    SetEditorDialogs(&sheet);
    frame->view.SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
    SetEditorDialogs(nullptr);
    EXPECT_EQ(sheet.newText, std::vector<bool>({false}));
    ASSERT_EQ(2u, frame->view.doc.layers.layers.size());
    EXPECT_EQ(std::wstring(frame->view.doc.layers.layers[1].wordArt.m_strText.GetString()), L"Face");
}

// The real sheet on a text layer of the portrait, driven as the user would: a letter typed into
// its box reaches the layer at once; OK keeps it as one undo step, Cancel gives the text back.
TEST_F(CosmeticsTest, TheTextSheetChangesTheTextOnOkAndGivesItBackOnCancel)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = frame;
    CWordArtInfo text;
    text.m_strText = L"Face";
    ASSERT_TRUE(frame->view.AddTextLayer(text));
    CLayerDocument& doc = frame->view.doc;
    const int textId = doc.layers.currentId;
    const auto textNow = [&] { return std::wstring(doc.layers.layers[static_cast<size_t>(textId)].wordArt.GetText()); };
    ::KillTimer(nullptr, m_timer);   // the sheet is answered here
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        const int steps = doc.history.GetCount();
        std::wstring typed;
        bool stepped = false;
        {
            testsupport::ModalStep step([&](HWND sheet) {
                const HWND edit = ::GetDlgItem(testsupport::ModalStep::CurrentPage(sheet), IDC_TEXT_EDIT);
                if (!edit)
                    return false;
                ::SendMessageW(edit, EM_SETSEL, 4, 4);
                ::SendMessageW(edit, WM_CHAR, L'x', 1);
                typed = textNow();
                ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return true;
            });
            frame->view.SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
            stepped = step.Done();
        }
        ASSERT_TRUE(stepped);
        EXPECT_EQ(typed, L"Facex") << "the letter reaches the layer while the sheet is open";
        ASSERT_EQ(2u, doc.layers.layers.size());
        if (button == IDOK) {
            EXPECT_EQ(textNow(), L"Facex");
            EXPECT_EQ(doc.history.GetCount(), steps + 1);
            frame->view.Undo();
        } else {
            EXPECT_EQ(doc.history.GetCount(), steps);
        }
        EXPECT_EQ(textNow(), L"Face");
    }
    m_timer = ::SetTimer(nullptr, 0, 100, testsupport::AnswerBoxes);
}

TEST_F(CosmeticsTest, TheSideListsTakeTheLooksTint)
{
    theApp.ShowCosmetFrame();
    CMainFrameCosmet* frame = theApp.m_pCosmetFrame;
    ASSERT_NE(nullptr, frame);
    const COLORREF face = globalData.clrBarFace;
    globalData.clrBarFace = RGB(0, 64, 255);
    frame->ApplySkin();
    globalData.clrBarFace = face;
    EXPECT_EQ(frame->methodBar.methods.m_clrBackground, RGB(64, 96, 191));
    EXPECT_EQ(frame->methodBar.ornaments.m_clrBackground, RGB(64, 96, 191));
}

// Open over unsaved work asks first: Cancel, or a save that fails, keeps the work; No opens.
TEST_F(CosmeticsTest, OpenOverUnsavedWorkAsksAndCancelOrAFailedSaveKeepsIt)
{
    const std::wstring& path = photo;
    const std::wstring other = BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
    const struct {
        int answer;
        bool readOnly;
        bool replaced;
    } cases[] = {{IDCANCEL, false, false}, {IDYES, true, false}, {IDNO, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " read-only " << c.readOnly);
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(::CopyFileW(Portrait().c_str(), path.c_str(), FALSE));
        theApp.ShowCosmetFrame();
        CMainFrameCosmet* frame = theApp.m_pCosmetFrame;
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(frame->OpenPicture(path.c_str()));
        frame->view.askBeforeOverwrite = 0;
        frame->view.FlipLayerHorizontal();
        ASSERT_TRUE(frame->view.IsModified());
        if (c.readOnly)
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        g_answers.assign({c.answer, IDOK});
        g_boxTexts.clear();
        {
            testsupport::FileDialogAnswers answers({other});
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_PICTURE);
            PumpUntil([&] { return answers.Captions().size() == 1u; });
            EXPECT_EQ(answers.Captions().size(), 1u);
        }
        ASSERT_GE(g_boxTexts.size(), 1u);
        EXPECT_NE(g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")), std::wstring::npos);
        EXPECT_EQ(std::wstring(frame->view.filePath.GetString()), c.replaced ? other : path);
        EXPECT_EQ(frame->view.IsModified(), !c.replaced);
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pCosmetFrame = nullptr;
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A makeup ornament double-clicked in the Ornaments tab goes onto the portrait as a layer.
TEST_F(CosmeticsTest, DoubleClickedOrnamentBecomesALayerAndEndsTheMethod)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CKQMaterialListView& list = frame->methodBar.ornaments;
    list.WaitFolderWorker();
    int lips = -1;
    PumpUntil([&] {
        for (int i = 0; i < list.GetItemCount() && lips < 0; ++i) {
            const std::wstring path = list.GetResItemFileName(i).GetString();
            if (path.size() > 9 && path.compare(path.size() - 9, 9, L"\\Lips.png") == 0)
                lips = i;
        }
        return lips >= 0;
    }, 15000);
    ASSERT_GE(lips, 0) << "the makeup ornaments are not listed";
    Click(*frame, CosmetMethod::LipGloss);
    ASSERT_TRUE(frame->IsBrushBarShown());
    frame->methodBar.GetUnderlinedWindow()->SetActiveTab(1);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(500);
    SaveWindowPicture(frame->m_hWnd, OutFolder(L"cosmetics") + L"\\brush-bar-and-ornaments.png");
    EXPECT_TRUE(list.OnItemDBClicked(lips));
    ASSERT_EQ(2u, frame->view.doc.layers.layers.size());
    EXPECT_EQ(1, frame->view.doc.layers.currentId);
    EXPECT_EQ(3, ToolNumber(frame->view.CurrentTool()));
    EXPECT_FALSE(frame->IsBrushBarShown());
}

// The hand-overs give what the user sees, ornaments included, under the transition's code.
TEST_F(CosmeticsTest, HandOverGivesTheFlattenedPictureWithItsOrnaments)
{
    for (auto kind : {ModeKind::Editor, ModeKind::Page, ModeKind::Effect})
        theApp.targets[static_cast<size_t>(kind)] = std::make_unique<RecordingTarget>();
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    Click(*frame, CosmetMethod::LipGloss);
    ASSERT_TRUE(frame->IsBrushBarShown());
    ASSERT_TRUE(frame->AddOrnament((BinDir() + L"\\Data\\Sample\\Badge.png").c_str()));
    EXPECT_EQ(2u, frame->view.doc.layers.layers.size());
    EXPECT_EQ(3, ToolNumber(frame->view.CurrentTool()));
    EXPECT_FALSE(frame->IsBrushBarShown());
    EXPECT_FALSE(frame->AddOrnament(L"C:\\no such folder\\none.png"));
    EXPECT_EQ(2u, frame->view.doc.layers.layers.size());

    const CZVImage background(*frame->view.doc.GetBackgroundImage());
    const struct {
        UINT command;
        ModeKind kind;
        int32_t code;
    } cases[] = {{ID_MODE_TO_EDITOR, ModeKind::Editor, kCosmetToEditor},
                 {ID_SEND_TO_PAGE, ModeKind::Page, kCosmetToPage},
                 {ID_MODE_TO_EFFECT, ModeKind::Effect, kCosmetToEffect}};
    for (const auto& c : cases) {
        frame->ShowWindow(SW_SHOW);
        frame->SendMessage(WM_COMMAND, c.command);
        RecordingTarget& target = *theApp.targets[static_cast<size_t>(c.kind)];
        EXPECT_EQ(c.code, target.code);
        EXPECT_FALSE(frame->IsWindowVisible());
        ASSERT_TRUE(target.received.IsValid());
        EXPECT_EQ(background.GetWidth(), target.received.GetWidth());
        // The badge lies over the middle of the picture in what was handed over.
        int differs = 0;
        for (long y = 0; y < static_cast<long>(background.GetHeight()); y += 5)
            for (long x = 0; x < static_cast<long>(background.GetWidth()); x += 5)
                differs += CxImage::RGBQUADtoRGB(background.GetPixelColor(x, y, false)) !=
                           CxImage::RGBQUADtoRGB(target.received.GetPixelColor(x, y, false));
        EXPECT_GT(differs, 100);
    }

    // Back from the editor as it left, the work done before is still unsaved: closing asks.
    const CZVImage sent(theApp.targets[static_cast<size_t>(ModeKind::Editor)]->received);
    frame->ShowWindow(SW_SHOW);
    theApp.m_pMainWnd = frame;
    frame->TakeHandedBack(sent);
    EXPECT_TRUE(frame->view.IsModified());
    EXPECT_TRUE(UpdateOf(*frame, ID_FILE_SAVE_PICTURE).enabled);
    g_answers.assign({IDCANCEL});
    g_boxTexts.clear();
    frame->SendMessage(WM_CLOSE);
    PumpUntil([&] { return g_boxTexts.size() == 1u; });
    EXPECT_EQ(1u, g_boxTexts.size());
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
}

// A file dialog of the test's thread typed into as the user types: once it is the active window,
// the name goes in key by key through the system's input, then Enter. A dialog still up a while
// after Enter took nothing typed: it is cancelled so that the test goes on.
struct TypedIntoDialog {
    std::wstring name;
    bool typed = false;
    bool stuck = false;
    ULONGLONG typedAt = 0;
};
TypedIntoDialog* g_typedIntoDialog = nullptr;

void TypeIntoFileDialog(HWND, UINT, UINT_PTR, DWORD)
{
    TypedIntoDialog& t = *g_typedIntoDialog;
    const HWND dialog = testsupport::FindFileDialog(::GetCurrentProcessId());
    if (!dialog || ::GetActiveWindow() != dialog)
        return;
    if (!t.typed) {
        std::vector<INPUT> keys;
        for (wchar_t c : t.name)
            for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
                INPUT k = {};
                k.type = INPUT_KEYBOARD;
                k.ki.wScan = c;
                k.ki.dwFlags = KEYEVENTF_UNICODE | up;
                keys.push_back(k);
            }
        ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
        testsupport::SendKeysInput({VK_RETURN});
        t.typed = true;
        t.typedAt = ::GetTickCount64();
    } else if (::GetTickCount64() - t.typedAt > 5000 && !t.stuck) {
        t.stuck = true;
        testsupport::CancelFileDialog(dialog);
    }
}

// Back from the effect studio (the picture handed there and back by the program's own route),
// the first Save As dialog takes the name the user types and Enter, and the file is written.
TEST_F(CosmeticsTest, AfterTheEffectRoundTripSaveAsTakesATypedName)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    const auto inFront = [](CWnd* wnd) {
        return PumpUntil([wnd] {
            if (::GetForegroundWindow() != wnd->m_hWnd)
                ::SetForegroundWindow(wnd->m_hWnd);
            return ::GetForegroundWindow() == wnd->m_hWnd && ::GetActiveWindow() == wnd->m_hWnd;
        });
    };
    ASSERT_TRUE(inFront(frame));
    frame->SendMessage(WM_COMMAND, ID_MODE_TO_EFFECT);
    CMainFrameEffect* effect = theApp.m_pEffectFrame;
    ASSERT_NE(nullptr, effect);
    ASSERT_TRUE(PumpUntil([&] { return effect->HasPicture() && ::GetActiveWindow() == effect->m_hWnd; }))
        << "the effect studio did not come up with the picture";
    EXPECT_FALSE(frame->IsWindowVisible());
    effect->SendMessage(WM_CLOSE);
    ASSERT_EQ(nullptr, theApp.m_pEffectFrame) << "the effect studio stayed";
    ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowVisible() && ::GetActiveWindow() == frame->m_hWnd; }))
        << "the cosmetics did not come back";

    TempFolder temp;
    TypedIntoDialog typing{temp.At(L"typed.png")};
    g_typedIntoDialog = &typing;
    const UINT_PTR timer = testsupport::SetThreadTimer(50, TypeIntoFileDialog);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE_AS);
    ::KillTimer(nullptr, timer);
    g_typedIntoDialog = nullptr;
    EXPECT_TRUE(typing.typed) << "no Save As dialog came up in front";
    EXPECT_FALSE(typing.stuck) << "the dialog took neither the typed name nor Enter";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(typing.name.c_str())) << "nothing was written";
    EXPECT_EQ(typing.name, std::wstring(frame->view.filePath.GetString()));
}

// Handed to the studio or the editor by the program's own route, changed there and given back
// on close, the photo still has its file here: the title names it with the unsaved mark, Save
// offers overwrite or a new name and leaves the photo as it was until overwrite is picked, and
// Save As starts beside the photo with its name.
TEST_F(CosmeticsTest, AfterARoundTripThePhotoKeepsItsFileForTheTitleAndSave)
{
    const struct {
        const char* name;
        UINT command;
    } trips[] = {{"studio", ID_MODE_TO_EFFECT}, {"editor", ID_MODE_TO_EDITOR}};
    const std::wstring mode = TranslateString(L"Cosmetology");
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.name);
        ::DeleteFileW(photo.c_str());
        ASSERT_TRUE(::CopyFileW(Portrait().c_str(), photo.c_str(), FALSE));
        const std::string original = TempFolder::Get(photo);
        CMainFrameCosmet* frame = OpenPhoto(photo);
        ASSERT_NE(nullptr, frame);
        const auto title = [&] {
            frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            CString text;
            frame->GetWindowText(text);
            return std::wstring(text.GetString());
        };
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(UpdateOf(*frame, trip.command).enabled);
        frame->SendMessage(WM_COMMAND, trip.command);
        CPicEditView* there = nullptr;
        CWnd* target = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            if (trip.command == ID_MODE_TO_EFFECT) {
                target = theApp.m_pEffectFrame;
                there = target ? &theApp.m_pEffectFrame->view : nullptr;
            } else if (theApp.m_pEditorFrame) {
                target = theApp.m_pEditorFrame;
                auto* child = DYNAMIC_DOWNCAST(CChildFrame, theApp.m_pEditorFrame->MDIGetActive());
                there = child ? &child->view : nullptr;
            }
            return there && there->m_hWnd && !there->doc.layers.layers.empty();
        })) << "the picture did not arrive";
        EXPECT_FALSE(frame->IsWindowVisible());
        there->FlipLayerHorizontal();
        g_answers.clear();
        target->SendMessage(WM_CLOSE);
        ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowVisible() != FALSE; })) << "cosmetics did not come back";
        ASSERT_TRUE(frame->view.IsModified());
        EXPECT_EQ(photo, std::wstring(frame->view.filePath.GetString()));
        EXPECT_EQ(mode + L" - face.jpg *", title());

        g_boxTexts.clear();
        g_answers.assign({IDCANCEL});
        {
            testsupport::FileDialogAnswers dialogs({L""});
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
            EXPECT_TRUE(dialogs.Captions().empty()) << "Save asked for a name";
        }
        PumpUntil([&] { return !g_boxTexts.empty(); });
        ASSERT_EQ(1u, g_boxTexts.size()) << "Save offered no choice";
        EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes to disk. Overwrite original file.")));
        EXPECT_EQ(original, TempFolder::Get(photo)) << "the photo written over without the choice";
        EXPECT_TRUE(frame->view.IsModified());
        {
            testsupport::FileDialogAnswers dialogs({L""});
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE_AS);
            ASSERT_EQ(1u, dialogs.Names().size());
            EXPECT_EQ(L"face", dialogs.Names()[0]) << "the photo's name";
            EXPECT_EQ(0, _wcsicmp(photos.Root().c_str(), dialogs.Folders()[0].c_str()))
                << "the photo's folder, not " << testing::PrintToString(dialogs.Folders()[0]);
        }
        g_answers.assign({IDOK});   // overwrite, the choice given first
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
        PumpUntil([&] { return g_boxTexts.size() >= 2u; });
        EXPECT_NE(original, TempFolder::Get(photo)) << "overwrite picked: the photo is written";
        EXPECT_FALSE(frame->view.IsModified());
        EXPECT_EQ(mode + L" - face.jpg", title());
        Discard(frame);
        testsupport::CloseEditorAndStartPage(theApp);
    }
}

// A mode handed a picture that opens another file meanwhile (its Open command and file dialog, a
// drop on its picture, or its own opening, the command line's) holds that file and not the
// picture: closing it gives nothing back over the giver's photo or under its name, and asks about
// the file's unsaved work as any close does. The giver comes back as it left, its unsaved work
// still there, and waits for nothing once the file is in.
TEST_F(CosmeticsTest, AModeThatOpenedAnotherFileGivesNothingBackToItsGiver)
{
    enum class Route { Open, Drop, OpenPicture };
    const struct {
        ModeKind middle;   // the giver is the other of cosmetics and the studio
        Route route;
        bool giverWorkedOn;
        bool fileWorkedOn;
    } cases[] = {
        {ModeKind::Effect, Route::OpenPicture, false, false}, {ModeKind::Effect, Route::Open, true, true},
        {ModeKind::Effect, Route::Drop, true, false},         {ModeKind::Cosmet, Route::OpenPicture, false, false},
        {ModeKind::Cosmet, Route::Open, true, true},          {ModeKind::Cosmet, Route::Drop, true, true},
    };
    const std::wstring other = BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.middle == ModeKind::Effect ? "studio" : "cosmetics") << " route "
                                        << static_cast<int>(c.route) << " giver worked on " << c.giverWorkedOn
                                        << " file worked on " << c.fileWorkedOn);
        const ModeKind giverKind = c.middle == ModeKind::Effect ? ModeKind::Cosmet : ModeKind::Effect;
        ::DeleteFileW(photo.c_str());
        ASSERT_TRUE(::CopyFileW(Portrait().c_str(), photo.c_str(), FALSE));
        const std::string original = TempFolder::Get(photo);
        CModeFrame* giver = nullptr;
        CPicEditView* giverView = nullptr;
        if (giverKind == ModeKind::Cosmet) {
            CMainFrameCosmet* cosmet = OpenPhoto(photo);
            ASSERT_NE(nullptr, cosmet);
            giver = cosmet;
            giverView = &cosmet->view;
        } else {
            // The program's start page, hidden while a mode is up, for the last close to go back to.
            ASSERT_TRUE(theApp.CreateStartPage());
            theApp.m_pStartPage->ShowStartPage(SW_HIDE);
            theApp.ShowEffectFrame();
            CMainFrameEffect* studio = theApp.m_pEffectFrame;
            ASSERT_NE(nullptr, studio);
            ASSERT_TRUE(studio->OpenPicture(photo.c_str()));
            giver = studio;
            giverView = &studio->view;
        }
        if (c.giverWorkedOn)
            giverView->FlipLayerHorizontal();
        ASSERT_EQ(c.giverWorkedOn, giverView->IsModified());
        CZVImage before;
        ASSERT_TRUE(modeframe::FlattenedPicture(*giverView, before));
        theApp.m_pMainWnd = giver;
        g_answers.clear();
        g_boxTexts.clear();
        giver->SendMessage(WM_COMMAND, giverKind == ModeKind::Cosmet ? ID_MODE_TO_EFFECT : ID_SEND_TO_COSMET);
        CModeFrame* middle = nullptr;
        CPicEditView* there = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            if (c.middle == ModeKind::Effect) {
                middle = theApp.m_pEffectFrame;
                there = middle ? &theApp.m_pEffectFrame->view : nullptr;
            } else {
                middle = theApp.m_pCosmetFrame;
                there = middle ? &theApp.m_pCosmetFrame->view : nullptr;
            }
            return there && there->m_hWnd && !there->doc.layers.layers.empty();
        })) << "the picture did not arrive";
        EXPECT_FALSE(giver->IsWindowVisible());
        EXPECT_TRUE(theApp.WaitsForPicture(giverKind));

        switch (c.route) {
        case Route::OpenPicture:
            ASSERT_TRUE(c.middle == ModeKind::Effect ? static_cast<CMainFrameEffect*>(middle)->OpenPicture(other.c_str())
                                                     : static_cast<CMainFrameCosmet*>(middle)->OpenPicture(other.c_str()));
            break;
        case Route::Open: {
            testsupport::FileDialogAnswers answers({other});
            middle->SendMessage(WM_COMMAND, ID_FILE_OPEN_PICTURE);
            PumpUntil([&] { return answers.Captions().size() == 1u; });
            EXPECT_EQ(1u, answers.Captions().size());
            break;
        }
        case Route::Drop:
            there->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(testsupport::MakeDrop({other})));
            break;
        }
        ASSERT_EQ(other, std::wstring(there->filePath.GetString())) << "the other file did not open";
        EXPECT_TRUE(g_boxTexts.empty()) << "the picture handed in was asked about";
        EXPECT_FALSE(theApp.WaitsForPicture(giverKind)) << "the giver still waits for its picture";
        if (c.fileWorkedOn) {
            there->FlipLayerHorizontal();
            g_answers.assign({IDNO});
        }
        const HWND closing = middle->m_hWnd;
        middle->SendMessage(WM_CLOSE);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(closing) && giver->IsWindowVisible(); })) << "the giver did not come back";
        EXPECT_EQ(c.fileWorkedOn ? 1u : 0u, g_boxTexts.size()) << "the file's unsaved work";
        if (c.fileWorkedOn && !g_boxTexts.empty()) {
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
        }
        CZVImage after;
        ASSERT_TRUE(modeframe::FlattenedPicture(*giverView, after));
        EXPECT_TRUE(modeframe::SamePicture(after, before)) << "another file's picture came back";
        EXPECT_EQ(c.giverWorkedOn, giverView->IsModified()) << "the giver's unsaved work";
        EXPECT_EQ(photo, std::wstring(giverView->filePath.GetString()));
        EXPECT_EQ(original, TempFolder::Get(photo));
        testsupport::CloseModeFrames(theApp);
        Discard(nullptr);
        testsupport::CloseEditorAndStartPage(theApp);
    }
}

// The editor hands its background over and takes the finished picture back under its text.
TEST_F(CosmeticsTest, EditorSendsItsBackgroundAndKeepsItsTextLayer)
{
    auto* editor = new CMainFrame;
    ASSERT_TRUE(editor->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    theApp.m_pEditorFrame = editor;
    theApp.m_pMainWnd = editor;
    editor->ShowWindow(SW_SHOW);
    editor->OpenFilesInEditor({CString(Portrait().c_str())});
    auto* child = DYNAMIC_DOWNCAST(CChildFrame, editor->MDIGetActive());
    ASSERT_NE(nullptr, child);
    CWordArtInfo text;
    ASSERT_TRUE(child->view.AddTextLayer(text));
    ASSERT_EQ(2u, child->view.doc.layers.layers.size());
    EXPECT_TRUE(UpdateOf(*editor, ID_SEND_TO_COSMET).enabled);

    editor->SendMessage(WM_COMMAND, ID_SEND_TO_COSMET);
    CMainFrameCosmet* frame = theApp.m_pCosmetFrame;
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(kEditorToCosmet, frame->openerCode);
    EXPECT_FALSE(editor->IsWindowVisible());
    ASSERT_EQ(1u, frame->view.doc.layers.layers.size());   // the background alone
    EXPECT_FALSE(UpdateOf(*frame, ID_MODE_TO_EDITOR).enabled);

    const COLORREF corner = Pixel(*frame, 0, 0);
    frame->view.FlipLayerVertical();
    g_answers.push_back(IDNO);
    frame->SendMessage(WM_CLOSE);
    PumpUntil([&] { return theApp.m_pCosmetFrame == nullptr; });
    EXPECT_EQ(nullptr, theApp.m_pCosmetFrame);
    EXPECT_TRUE(editor->IsWindowVisible());
    ASSERT_EQ(2u, child->view.doc.layers.layers.size());
    EXPECT_EQ(LAYER_TEXT, child->view.doc.layers.layers[1].type);
    // The flipped picture is the editor's background now: its top-left is the old bottom-left.
    const CZVImage* back = child->view.doc.GetBackgroundImage();
    ASSERT_NE(nullptr, back);
    EXPECT_NE(corner, CxImage::RGBQUADtoRGB(back->GetPixelColor(0, static_cast<long>(back->GetHeight()) - 1, false)));
}

TEST_F(CosmeticsTest, ToolBarShowsItsButtonsWithTranslatedTexts)
{
    CMainFrameCosmet* frame = Open();
    ASSERT_NE(nullptr, frame);
    CCosmetToolbar& bar = frame->toolBar;
    const struct {
        UINT id;
        const wchar_t* text;
    } buttons[] = {{ID_COSMET_MENU_BUTTON, L"Menu"}, {ID_FILE_OPEN_PICTURE, L"Open"}, {ID_FILE_SAVE_PICTURE, L"Save"},
                   {ID_FILE_SAVE_PICTURE_AS, L"Save as"}, {ID_MODE_TO_EDITOR, L"Editor"}, {ID_SEND_TO_PAGE, L"Page"},
                   {ID_MODE_TO_EFFECT, L"Effect"}};
    for (const auto& b : buttons) {
        const int index = bar.CommandToIndex(b.id);
        ASSERT_GE(index, 0) << b.id;
        EXPECT_EQ(CString(TranslateString(b.text)), bar.GetButtonText(index)) << b.id;
    }
    auto* menu = DYNAMIC_DOWNCAST(CBCGPToolbarMenuButton, bar.GetButton(bar.CommandToIndex(ID_COSMET_MENU_BUTTON)));
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, menu->GetMenu());
    wchar_t print[64] = {};
    ::GetMenuStringW(menu->GetMenu(), ID_FILE_PRINT_PICTURE, print, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(TranslateString(L"Print")) + L"...", print);
    EXPECT_EQ(CString(TranslateString(L"Cosmetology")) + L" - Portrait.jpg", [&] {
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);   // the title follows the picture at the idle pass
        CString title;
        frame->GetWindowText(title);
        return title;
    }());
}

} // namespace
