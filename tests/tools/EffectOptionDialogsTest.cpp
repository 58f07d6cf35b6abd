// The effect option dialogs on real windows over an edit view in a test frame registered as a
// host, each driven from inside its modal loop on a 30 x 10 picture.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windowsx.h>
#include "DlgEditorEffectBlinds.h"
#include "DlgEditorEffectLensFlare.h"
#include "DlgEditorEffectOneOption.h"
#include "DlgEditorEffectProcessing.h"
#include "DlgEditorEffectSelectiveFocus.h"
#include "DlgEditorEffectSupernova.h"
#include "DlgEditorEffectTransparentColor.h"
#include "DlgEditorEffectTwoOption.h"
#include "DlgEditorRotate.h"
#include "DlgEditorThreshold.h"
#include "EffectOptionDialogsIds.h"
#include "EffectPreview.h"
#include "LayerInfo.h"
#include "NewPictureTest.h"
#include "PicEditView.h"
#include "SameLayer.h"
#include "ToolHost.h"
#include "ZVObjGraph.h"
#include "ZVUILibApp.h"
#include "KQNumSpinCtrl.h"

using namespace newpicturetest;

namespace effectoptiontest {

// A bare frame window that owns the edit view as a member. It is registered as a tool host
// together with FxFrameView, which is how the dialogs reach the view through the frame.
class CFxTestFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CFxTestFrame)
public:
    CPicEditView view;
};
IMPLEMENT_DYNAMIC(CFxTestFrame, CFrameWnd)

CPicEditView* FxFrameView(CWnd* frame)
{
    // The cast holds because FxFrameView is only registered for CFxTestFrame, so any frame passed
    // here was made as one.
    return &static_cast<CFxTestFrame*>(frame)->view;
}

// Blue is x * 8, green y * 20 and red 200 - x * 3, in RGBQUAD order. On 30 x 10 none of them
// wraps: pixel (29, 9) gives 232, 180 and 113. On the 3200 x 2400 picture of MakeSlow the BYTE
// casts wrap modulo 256.
CZVImage Gradient(int width, int height)
{
    CZVImage p;
    p.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.SetPixelColor(x, y, RGBQUAD{BYTE(x * 8), BYTE(y * 20), BYTE(200 - x * 3), 0});
    return p;
}

// The processor works on a copy, so the picture passed in is left alone. With a null processor the
// copy comes back unchanged, which is the picture an effect with nothing to build should leave.
CZVImage Applied(const CZVImage& original, std::unique_ptr<CProcessBase> processor)
{
    CZVImage copy;
    copy.Copy(original);
    if (processor)
        processor->Process(&copy);
    return copy;
}

struct Range {
    int minimum, maximum;
};

// Reads the trackbar's own minimum and maximum, so what is checked is what the control holds, not
// what the options say.
Range SliderRange(HWND dialog, int id)
{
    HWND slider = ::GetDlgItem(dialog, id);
    return {int(::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0)), int(::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0))};
}

// The spin is only found if a CKQNumSpinCtrl object is attached to the window. Otherwise {-1, -1}
// comes back, which fails every range check rather than passing by chance. The double limits are
// truncated toward zero.
Range SpinRange(HWND dialog, int id)
{
    auto* spin = DYNAMIC_DOWNCAST(CKQNumSpinCtrl, CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
    if (!spin)
        return {-1, -1};
    double low = 0, high = 0, step = 0;
    spin->GetRangeAndDelta(low, high, step);
    return {int(low), int(high)};
}

// A real click: a check box or radio button changes its state first.
void Press(HWND dialog, int id)
{
    ::SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

// The trackbar's current position, in the units of its range.
int SliderPos(HWND dialog, int id)
{
    return int(::SendMessageW(::GetDlgItem(dialog, id), TBM_GETPOS, 0, 0));
}

// How far the thumb's middle lies from where the position puts it along the channel, in pixels.
int ThumbOffset(HWND dialog, int id)
{
    // The thumb's middle should sit half a thumb in from the channel's left end, plus the share of
    // the travel (the channel's length minus one thumb) that the position takes. For channel
    // 10..210, a thumb 10 wide, range 0..100 and pos 50, that gives 10 + 5 + 190 * 50 / 100 = 110.
    HWND slider = ::GetDlgItem(dialog, id);
    RECT channel = {}, thumb = {};
    ::SendMessageW(slider, TBM_GETCHANNELRECT, 0, LPARAM(&channel));
    ::SendMessageW(slider, TBM_GETTHUMBRECT, 0, LPARAM(&thumb));
    const int low = int(::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0)), high = int(::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    const int pos = int(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    const int thumbWidth = thumb.right - thumb.left;
    const double travel = double(channel.right - channel.left - thumbWidth);
    // An empty range (high == low) leaves the thumb at the channel's start and avoids dividing by
    // zero.
    const double expected = channel.left + thumbWidth / 2.0 + (high > low ? travel * (pos - low) / (high - low) : 0.0);
    return int(std::lround(std::fabs((thumb.left + thumb.right) / 2.0 - expected)));
}

// The user drags the slider to pos and lets go.
void ReleaseSlider(HWND dialog, int id, int pos)
{
    // TBM_SETPOS moves the thumb without notifying the parent. The hand-built NM_RELEASEDCAPTURE,
    // sent as the trackbar would send it at the end of a drag, is what makes the dialog take the
    // new value and start a run.
    HWND slider = ::GetDlgItem(dialog, id);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, pos);
    NMHDR header = {slider, UINT_PTR(id), UINT(NM_RELEASEDCAPTURE)};
    ::SendMessageW(dialog, WM_NOTIFY, id, LPARAM(&header));
}

// IsWindowVisible is also false when the dialog itself is hidden, so this checks the item as the
// user would see it.
bool Shown(HWND dialog, int id)
{
    return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE;
}

// Each test gets a fresh frame and view over a 30 x 10 gradient. `original` keeps the layer's
// picture as it was opened, for pixel comparisons after the dialog closes.
class EffectOptionDialogTest : public ::testing::Test {
protected:
    // The frame class is registered as the given host kind before the frame exists. The frame
    // becomes the app's main window, the view becomes its child, and the gradient is opened into
    // the view's document.
    void Open(ToolHostKind kind, int width = 30, int height = 10)
    {
        RegisterToolHostFrame(RUNTIME_CLASS(CFxTestFrame), kind, FxFrameView);
        frame = new CFxTestFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 60, 740, 560)));
        AfxGetApp()->m_pMainWnd = frame;
        CPicEditView& view = frame->view;
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"view", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                                  frame->m_hWnd, nullptr));
        view.UpdateClientRect();
        ASSERT_TRUE(view.doc.OpenImage(Gradient(width, height)));
        // The copy is taken after OpenImage, from the current layer, so it is the picture exactly
        // as the dialogs will find it.
        original.Copy(Layer()->displayed);
    }
    // Editor is the default host. Tests that need another kind register the same frame class
    // again, and that registration replaces this one.
    void SetUp() override { Open(ToolHostKind::Editor); }
    // Unregistering makes sure that no registration made in a test outlives it. The final pump
    // lets the messages posted while the windows were destroyed go through before the next test.
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = nullptr;
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        UnregisterToolHostFrame(RUNTIME_CLASS(CFxTestFrame));
        PumpPending();
    }
    CPicEditView& View() { return frame->view; }
    // The current layer, which is the only layer after Open. Tests that add layers read whichever
    // one is current.
    CLayerInfo* Layer() { return View().doc.layers.GetCurrentLayer(); }

    // Runs the dialog; act runs inside it once its first run is over.
    int Run(CEffectOptionDialog& dialog, const std::function<void(HWND)>& act)
    {
        // The act is held back until at least one processor has been made and no run is going.
        // That way every check in it sees the dialog's first result settled, and no run is still
        // writing to the layer.
        ActOnDialog([&](HWND w) {
            EXPECT_TRUE(PumpUntil([&] { return dialog.m_processorsMade >= 1 && !dialog.IsRunning(); }));
            act(w);
        });
        // DoModal blocks until the act closes the dialog. DialogActDone then checks that the act
        // really ran inside the modal loop.
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(DialogActDone());
        return int(result);
    }
    // The runs started by act, once they are over.
    int RunsOf(CEffectOptionDialog& dialog, const std::function<void()>& act)
    {
        // The count of processors made across act is the number of runs it started.
        const int before = dialog.m_processorsMade;
        act();
        // Waiting for the end of the run and then another 50 ms lets a second run that act queued
        // also start and be counted. A result above 1 therefore shows up, rather than hiding
        // behind an early return.
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsRunning(); }));
        PumpFor(50);
        return dialog.m_processorsMade - before;
    }

    CFxTestFrame* frame = nullptr;
    CZVImage original;
};

// ---- one table over the dialogs ----

struct ValueRow {
    // The item ids of one value's label, slider, edit and spin, the label text they should show,
    // the range both controls should hold, and the value they should start at.
    int label, slider, edit, spin;
    const wchar_t* text;
    Range range;
    int start;   // after clamping
};

// One dialog's expectations. `make` builds the dialog with its options set, `expected` builds the
// processor whose result the layer must match after OK, and an empty `expected` means only a
// change is checked.
struct DialogCase {
    std::string name;
    std::function<std::unique_ptr<CEffectOptionDialog>()> make;
    std::wstring caption;
    std::vector<ValueRow> values;
    int released;   // the slider released in the test, and where to
    int releasedAt;
    // The processor of the options after the release; null: the effect draws at random.
    std::function<std::unique_ptr<CProcessBase>()> expected;
};

// Both lambdas share one Options object. `make` stores the dialog's options after `set` has run,
// and `expected` later starts from those options and applies `after`. So `expected` must only be
// called after `make`, or it would build from default options.
template <class Dialog, class Options>
DialogCase Case(std::string name, std::function<void(Options&)> set, std::wstring caption, std::vector<ValueRow> values,
                int released, int releasedAt, std::function<void(Options&)> after, bool random = false)
{
    // Shared ownership keeps the options alive for as long as either stored lambda is kept.
    auto options = std::make_shared<Options>();
    DialogCase c;
    c.name = std::move(name);
    c.make = [options, set]() -> std::unique_ptr<CEffectOptionDialog> {
        auto dialog = std::make_unique<Dialog>();
        set(dialog->m_options);
        *options = dialog->m_options;
        return dialog;
    };
    c.caption = std::move(caption);
    c.values = std::move(values);
    c.released = released;
    c.releasedAt = releasedAt;
    // Rows marked random get no `expected`; the main test then only asks that the picture changed.
    if (!random)
        c.expected = [options, after]() {
            Options o = *options;
            after(o);
            return BuildProcessor(o);
        };
    return c;
}

// One case per row of the one- and two-value effect tables, doubled for the two-value rows, then
// one case for each dedicated dialog, each with its labels, ranges, starting values and one slider
// release.
std::vector<DialogCase> DialogCases()
{
    std::vector<DialogCase> cases;
    // Every row of the one- and two-value dialogs, started at 40 and 40.
    for (int index = 0; index < kOneOptionEffectCount; ++index) {
        // Each row's range is fitted to the 30 x 10 picture before it is compared. The slider is
        // released at that range's maximum, so the run always gets a value different from a
        // clamped start of 40 unless 40 was already the top.
        const OneOptionEffect* row = FindOneOptionEffect(index);
        const EffectRange range = RangeForPicture(row->range, row->limit, 30, 10);
        const int start = ClampToRange(40, range);
        const int release = range.maximum;
        // The expected options carry the fitted minimum and maximum as well as the released value,
        // as the dialog's own processor would get them.
        cases.push_back(Case<CDlgEditorEffectOneOption, OneOptionOptions>(
            "one option " + std::to_string(index), [index](OneOptionOptions& o) { o.effectIndex = index, o.value = 40; },
            row->caption, {{IDC_FX_LABEL1, IDC_FX_SLIDER1, IDC_FX_EDIT1, IDC_FX_SPIN1, row->label, {range.minimum, range.maximum}, start}},
            IDC_FX_SLIDER1, release,
            [release, range](OneOptionOptions& o) { o.value = release, o.minimum = range.minimum, o.maximum = range.maximum; },
            index == 4 || index == 7));
    }
    // The two-value rows also from 0 and 0, where the editor starts brightness and contrast.
    for (int index = 0; index < 2 * kTwoOptionEffectCount; ++index) {
        // Index runs over twice the table. The first pass starts from 40 and -40, the second from
        // 0 and 0, and `index % kTwoOptionEffectCount` picks the same row in both passes.
        const TwoOptionEffect* row = FindTwoOptionEffect(index % kTwoOptionEffectCount);
        const int startAt = index < kTwoOptionEffectCount ? 40 : 0;
        // Only the first value's range depends on the picture; the second range is used as the
        // table gives it.
        const EffectRange first = RangeForPicture(row->firstRange, row->firstLimit, 30, 10);
        const EffectRange second = row->secondRange;
        const int release = second.maximum;
        // The expected starts are the configured ones held to the ranges. For a first range of
        // 1..20, a start of 40 would show as 20, and a second range reaching -100 would keep -40.
        const int firstStart = ClampToRange(startAt, first), secondStart = ClampToRange(-startAt, second);
        cases.push_back(Case<CDlgEditorEffectTwoOption, TwoOptionOptions>(
            "two option " + std::to_string(index % kTwoOptionEffectCount) + " from " + std::to_string(startAt),
            [index, startAt](TwoOptionOptions& o) {
                o.effectIndex = index % kTwoOptionEffectCount, o.firstValue = startAt, o.secondValue = -startAt;
            },
            row->caption,
            {{IDC_FX_LABEL1, IDC_FX_SLIDER1, IDC_FX_EDIT1, IDC_FX_SPIN1, row->firstLabel, {first.minimum, first.maximum}, firstStart},
             {IDC_FX_LABEL2, IDC_FX_SLIDER2, IDC_FX_EDIT2, IDC_FX_SPIN2, row->secondLabel, {second.minimum, second.maximum}, secondStart}},
            IDC_FX_SLIDER2, release,
            [=](TwoOptionOptions& o) { o.firstValue = firstStart, o.secondValue = release; },
            index == 2 && false));
    }
    // Blinds starts from the dialog's defaults. The width range 1..10 is the horizontal one on
    // this 10 high picture, and the later blinds test sees it grow to 30 when switched to
    // vertical.
    cases.push_back(Case<CDlgEditorEffectBlinds, BlindsOptions>(
        "blinds", [](BlindsOptions&) {}, L"Blinds",
        {{IDC_FX_OPACITY_LABEL, IDC_FX_OPACITY_SLIDER, IDC_FX_OPACITY_EDIT, IDC_FX_OPACITY_SPIN, L"Opacity", {1, 100}, 50},
         {IDC_FX_WIDTH_LABEL, IDC_FX_WIDTH_SLIDER, IDC_FX_WIDTH_EDIT, IDC_FX_WIDTH_SPIN, L"Width", {1, 10}, 10}},
        IDC_FX_WIDTH_SLIDER, 3, [](BlindsOptions& o) { o.width = 3; }));
    // Sunshine is marked random, so its result is only checked for being different from the
    // picture.
    cases.push_back(Case<CDlgEditorEffectSupernova, SupernovaOptions>(
        "sunshine", [](SupernovaOptions&) {}, L"Sunshine",
        {{IDC_FX_RADIUS_LABEL, IDC_FX_RADIUS_SLIDER, IDC_FX_RADIUS_EDIT, IDC_FX_RADIUS_SPIN, L"Radius", {1, 999}, 10},
         {IDC_FX_SPOKES_LABEL, IDC_FX_SPOKES_SLIDER, IDC_FX_SPOKES_EDIT, IDC_FX_SPOKES_SPIN, L"Spokes", {1, 360}, 100}},
        IDC_FX_RADIUS_SLIDER, 4, [](SupernovaOptions& o) { o.radius = 4; }, true));
    // The expected colour is read from a fresh gradient of the same size at pixel (0, 0) with
    // alpha. That is the pixel the dialog picks its colour from, as the transparent colour test
    // below also checks.
    cases.push_back(Case<CDlgEditorEffectTransparentColor, TransparentColorOptions>(
        "transparent colour", [](TransparentColorOptions&) {}, L"Transparent color",
        {{IDC_FX_TOLERANCE_LABEL, IDC_FX_TOLERANCE_SLIDER, IDC_FX_TOLERANCE_EDIT, IDC_FX_TOLERANCE_SPIN, L"Tolerance", {0, 100}, 0},
         {IDC_FX_OPACITY_LABEL, IDC_FX_OPACITY_SLIDER, IDC_FX_OPACITY_EDIT, IDC_FX_OPACITY_SPIN, L"Opacity", {0, 100}, 0}},
        IDC_FX_TOLERANCE_SLIDER, 30, [](TransparentColorOptions& o) {
            o.tolerance = 30;
            o.colour = Gradient(30, 10).GetPixelColor(0, 0, true);
        }));
    // The threshold opens at level 128; releasing at 60 must give exactly a level-60 threshold.
    cases.push_back(Case<CDlgEditorThreshold, ThresholdOptions>(
        "threshold", [](ThresholdOptions&) {}, L"Threshold",
        {{IDC_FX_LEVEL_LABEL, IDC_FX_LEVEL_SLIDER, IDC_FX_LEVEL_EDIT, IDC_FX_LEVEL_SPIN, L"Level", {0, 255}, 128}},
        IDC_FX_LEVEL_SLIDER, 60, [](ThresholdOptions& o) { o.level = 60; }));
    // Mode 1 is set with a first value of 300, above the range, so the case also checks that the
    // edit and slider show it held to 200.
    cases.push_back(Case<CDlgEditorEffectSelectiveFocus, SelectiveFocusOptions>(
        "selective focus", [](SelectiveFocusOptions& o) { o.mode = 1, o.firstValue = 300, o.secondValue = 30; },
        L"Selective Focus",
        {{IDC_FX_LABEL1, IDC_FX_SLIDER1, IDC_FX_EDIT1, IDC_FX_SPIN1, L"Length", {1, 200}, 200},
         {IDC_FX_LABEL2, IDC_FX_SLIDER2, IDC_FX_EDIT2, IDC_FX_SPIN2, L"Angle", {0, 360}, 30}},
        IDC_FX_SLIDER1, 5, [](SelectiveFocusOptions& o) { o.firstValue = 5; }));
    return cases;
}

// Every case opens on a fresh copy of the original picture. Its caption, labels, ranges, edit
// texts, slider positions, thumb placement and spin buddies are checked, and then a single slider
// release must start exactly one run, whose result OK keeps.
TEST_F(EffectOptionDialogTest, TextsRangesStartValuesAndOneRunPerSliderRelease)
{
    // The test list runs this once more on a screen of another resolution (LUMIVO_DPI).
    if (const char* dpi = std::getenv("LUMIVO_DPI")) {
        const HDC screen = ::GetDC(nullptr);
        EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), std::atoi(dpi));
        ::ReleaseDC(nullptr, screen);
    }
    for (const DialogCase& c : DialogCases()) {
        SCOPED_TRACE(c.name);
        {
            // The previous case's OK left its result on the layer, so the picture is reset first,
            // under the document's lock as the other writes to the layer here are.
            CDocumentLockScope hold(View().doc.lock);
            Layer()->displayed.Copy(original);
        }
        std::unique_ptr<CEffectOptionDialog> dialog = c.make();
        // -1 stays if the act never got as far as the release, so that case fails instead of
        // passing.
        int runs = -1;
        EXPECT_EQ(Run(*dialog, [&](HWND w) {
            wchar_t caption[100] = {};
            ::GetWindowTextW(w, caption, 100);
            EXPECT_EQ(std::wstring(caption), c.caption);
            for (const ValueRow& v : c.values) {
                EXPECT_EQ(ItemText(w, v.label), v.text);
                // Slider and spin must agree with each other and with the expected range.
                for (Range r : {SliderRange(w, v.slider), SpinRange(w, v.spin)}) {
                    EXPECT_EQ(r.minimum, v.range.minimum) << v.slider;
                    EXPECT_EQ(r.maximum, v.range.maximum) << v.slider;
                }
                EXPECT_EQ(ItemText(w, v.edit), std::to_wstring(v.start));
                EXPECT_EQ(SliderPos(w, v.slider), v.start);
                // Allows 2 pixels of rounding between the thumb's drawn middle and where its
                // position puts it.
                EXPECT_LE(ThumbOffset(w, v.slider), 2) << "the thumb stands at its value " << v.slider;
                // The spin's buddy is the edit.
                EXPECT_EQ(HWND(::SendDlgItemMessageW(w, v.spin, UDM_GETBUDDY, 0, 0)), ::GetDlgItem(w, v.edit));
            }
            runs = RunsOf(*dialog, [&] { ReleaseSlider(w, c.released, c.releasedAt); });
            Click(w, IDOK);
        }), IDOK);
        EXPECT_EQ(runs, 1);
        // Pixel-exact against the expected processor's own output on the original picture.
        if (c.expected)
            EXPECT_TRUE(SamePicturePixels(Layer()->displayed, Applied(original, c.expected())));
        else
            EXPECT_FALSE(SamePicturePixels(Layer()->displayed, original));
    }
}

// A start value is held to the range at opening (raised frame 10 on 30 x 10 gives 5); a typed
// value is held to it before a processor is built, while the edit keeps what was typed.
TEST_F(EffectOptionDialogTest, TypedValuesRunClampedAndWrittenValuesRunNothing)
{
    // Effect 6 fits 2..5 on this picture, so a stored value of 10 opens as 5. Typing 9 must start
    // one run with the value held to 5. The slider stays at 5 while the edit keeps the 9 that was
    // typed, and the result equals a value-5 processor's.
    CDlgEditorEffectOneOption dialog;
    dialog.m_options.effectIndex = 6;   // raised frame: 2..5 on 30 x 10
    dialog.m_options.value = 10;
    int typedRuns = -1;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_EQ(ItemText(w, IDC_FX_EDIT1), L"5");
        typedRuns = RunsOf(dialog, [&] { Type(w, IDC_FX_EDIT1, L"9"); });
        EXPECT_EQ(SliderPos(w, IDC_FX_SLIDER1), 5);
        EXPECT_EQ(ItemText(w, IDC_FX_EDIT1), L"9");
        Click(w, IDOK);
    }), IDOK);
    EXPECT_EQ(typedRuns, 1);
    OneOptionOptions o;
    o.effectIndex = 6, o.value = 5;
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, Applied(original, BuildProcessor(o))));
}

TEST_F(EffectOptionDialogTest, BlindsDirectionSwitchesTheWidthRangeAndKeepsTheWidth)
{
    // Switching to vertical widens the width range from 10 to 30, and switching back narrows it
    // again. The width of 7 chosen before fits both ranges, so it is kept through both switches
    // and saved with direction 0 by OK.
    CDlgEditorEffectBlinds dialog;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(Checked(w, IDC_FX_HORIZONTAL));
        ReleaseSlider(w, IDC_FX_WIDTH_SLIDER, 7);
        Press(w, IDC_FX_VERTICAL);
        EXPECT_EQ(SliderRange(w, IDC_FX_WIDTH_SLIDER).maximum, 30);
        EXPECT_EQ(SpinRange(w, IDC_FX_WIDTH_SPIN).maximum, 30);
        EXPECT_EQ(ItemText(w, IDC_FX_WIDTH_EDIT), L"7");
        Press(w, IDC_FX_HORIZONTAL);
        EXPECT_EQ(SliderRange(w, IDC_FX_WIDTH_SLIDER).maximum, 10);
        EXPECT_EQ(ItemText(w, IDC_FX_WIDTH_EDIT), L"7");
        // The switches may have started runs; OK is only clicked once they are over, so the saved
        // options are the final ones.
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsRunning(); }));
        Click(w, IDOK);
    }), IDOK);
    EXPECT_EQ(dialog.m_options.width, 7);
    EXPECT_EQ(dialog.m_options.direction, 0);
}

// The using-declaration makes the protected CreateProcessor public, so the test can check which
// processor type the current options build.
class CFocusProbe : public CDlgEditorEffectSelectiveFocus {
public:
    using CEffectOptionDialog::CreateProcessor;
};

// Mode 0 shows one row (Radius, up to 20) and builds the background processor. Mode 1 shows the
// second row, relabels the first as Length reset to 20 and builds the motion processor. Going back
// resets the radius to 10. Each switch starts one run.
TEST_F(EffectOptionDialogTest, SelectiveFocusModesShowTheirRowsResetTheValuesAndBuildTheirProcessor)
{
    CFocusProbe dialog;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_EQ(ComboItems(w, IDC_FX_MODE_LIST), (std::vector<std::wstring>{L"Gaussian Blur", L"Motion Blur"}));
        EXPECT_FALSE(Shown(w, IDC_FX_SLIDER2));
        EXPECT_FALSE(Shown(w, IDC_FX_EDIT2));
        EXPECT_EQ(ItemText(w, IDC_FX_LABEL1), L"Radius");
        EXPECT_EQ(SliderRange(w, IDC_FX_SLIDER1).maximum, 20);
        // The temporary processor is destroyed at the end of the statement; only its type is
        // looked at.
        EXPECT_NE(nullptr, dynamic_cast<CEffectBackgroundDeficiency*>(dialog.CreateProcessor().get()));

        EXPECT_EQ(RunsOf(dialog, [&] { Choose(w, IDC_FX_MODE_LIST, 1); }), 1);
        EXPECT_TRUE(Shown(w, IDC_FX_SLIDER2));
        EXPECT_TRUE(Shown(w, IDC_FX_LABEL2));
        EXPECT_EQ(ItemText(w, IDC_FX_LABEL1), L"Length");
        EXPECT_EQ(ItemText(w, IDC_FX_EDIT1), L"20");
        EXPECT_EQ(SliderPos(w, IDC_FX_SLIDER1), 20);
        EXPECT_EQ(SliderRange(w, IDC_FX_SLIDER2).maximum, 360);
        EXPECT_NE(nullptr, dynamic_cast<CEffectBGBlurMotion*>(dialog.CreateProcessor().get()));

        EXPECT_EQ(RunsOf(dialog, [&] { Choose(w, IDC_FX_MODE_LIST, 0); }), 1);
        EXPECT_FALSE(Shown(w, IDC_FX_SLIDER2));
        EXPECT_EQ(ItemText(w, IDC_FX_EDIT1), L"10");
        EXPECT_EQ(SpinRange(w, IDC_FX_SPIN1).maximum, 20);
        Click(w, IDOK);
    }), IDOK);
}

// A run slow enough to be watched and stopped: skin smoothing of a large picture.
void MakeSlow(CPicEditView& view, CZVImage& original, CDlgEditorEffectProcessing& dialog)
{
    {
        // The big picture replaces the layer's, and `original` is taken again from it so that
        // later comparisons use the big one.
        CDocumentLockScope hold(view.doc.lock);
        view.doc.layers.GetCurrentLayer()->displayed.Copy(Gradient(3200, 2400));
        original.Copy(view.doc.layers.GetCurrentLayer()->displayed);
    }
    // Effect 15 with these two values is the slow skin smoothing named above.
    dialog.m_options.effectIndex = 15;
    dialog.m_options.values.d1 = 20, dialog.m_options.values.d2 = 60;
}

// The act is given straight to ActOnDialog, not through Run, so it looks at the buttons while the
// first run is still going. In automatic mode only Stop shows. DoModal then returns IDOK by itself
// after that one run, and the picture keeps its change.
TEST_F(EffectOptionDialogTest, ProcessingAutomaticShowsOnlyStopAndEndsWithTheFirstRun)
{
    CDlgEditorEffectProcessing dialog;
    MakeSlow(View(), original, dialog);
    bool okShown = true, stopShown = false;
    std::wstring stop, status;
    ActOnDialog([&](HWND w) {
        okShown = Shown(w, IDOK);
        stopShown = Shown(w, IDCANCEL);
        stop = ItemText(w, IDCANCEL);
        status = ItemText(w, IDC_FX_STATUS);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(DialogActDone());
    EXPECT_FALSE(okShown);
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(stop, L"Stop");
    EXPECT_EQ(status, L"Please wait, processing...");
    EXPECT_EQ(dialog.m_processorsMade, 1);
    EXPECT_FALSE(SamePicturePixels(Layer()->displayed, original));
}

TEST_F(EffectOptionDialogTest, ProcessingStopAndCancelRestoreThePicture)
{
    // Stop (IDCANCEL) during the automatic run must put the big picture back.
    CDlgEditorEffectProcessing automatic;
    MakeSlow(View(), original, automatic);
    ActOnDialog([&](HWND w) { Click(w, IDCANCEL); });
    EXPECT_EQ(automatic.DoModal(), IDCANCEL);
    EXPECT_TRUE(DialogActDone());
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, original));

    // With autoClose 0 the dialog stays open after its run, shows OK and Cancel with the saving
    // hint, and takes the effect's name as caption. Cancel then puts the picture back.
    CDlgEditorEffectProcessing manual;
    manual.m_options.effectIndex = 1;
    manual.m_options.autoClose = 0;
    EXPECT_EQ(Run(manual, [&](HWND w) {
        EXPECT_TRUE(Shown(w, IDOK));
        EXPECT_EQ(ItemText(w, IDOK), TranslateString(L"Ok"));
        EXPECT_EQ(ItemText(w, IDCANCEL), L"Cancel");
        EXPECT_EQ(ItemText(w, IDC_FX_STATUS), L"Press OK to save your changes");
        wchar_t caption[64] = {};
        ::GetWindowTextW(w, caption, 64);
        EXPECT_EQ(std::wstring(caption), TranslateString(L"Negative")) << "the box is named after its effect";
        EXPECT_FALSE(SamePicturePixels(Layer()->displayed, original));
        Click(w, IDCANCEL);
    }), IDCANCEL);
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, original));
}

// Opening an effect dialog and cancelling it leaves a turned, flipped, shadowed picture layer's
// or shape layer's fields and both its pictures as they were, so that the next render turns it
// once, as before; at the first zoom and zoomed in.
TEST_F(EffectOptionDialogTest, CancelLeavesATurnedLayerExactlyAsItWas)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<CEffectOptionDialog>()> make;
    } dialogs[] = {
        {"threshold", [] { return std::make_unique<CDlgEditorThreshold>(); }},
        {"transparent colour", [] { return std::make_unique<CDlgEditorEffectTransparentColor>(); }},
    };
    // Each pass adds a new layer that becomes current. Layers pile up across passes, and the zoom
    // step taken before the second outer pass stays for the rest of the test.
    CLayerDocument& doc = View().doc;
    for (const bool zoomed : {false, true}) {
        if (zoomed)
            View().ZoomStep(TRUE);
        for (const bool shape : {false, true}) {
            if (shape) {
                ShapeSettings settings;
                settings.width = 20;
                settings.height = 12;
                ASSERT_TRUE(doc.AddShapeLayer(settings));
            } else {
                ASSERT_TRUE(doc.AddImageLayer(Gradient(20, 12), FALSE));
            }
            // Only the picture layer is flipped. Both kinds get a shadow and a turn, and the
            // origin is recomputed so the copy below holds the layer as a render would see it.
            CLayerInfo& layer = *Layer();
            ASSERT_EQ(layer.type == LAYER_SHAPE, shape);
            if (!shape)
                layer.FlipHorizontal();
            layer.shadowOn = 1;
            layer.SetAngle(0.5f);
            doc.UpdateLayerOrigin(&layer);
            // A full copy of the layer as it stands before any dialog, fields and pictures
            // included.
            const CLayerInfo opened = layer;
            for (const auto& d : dialogs) {
                const std::string name = std::string(d.name) + (shape ? " on a shape" : " on a picture") +
                                         (zoomed ? " zoomed in" : " at the first zoom");
                std::unique_ptr<CEffectOptionDialog> dialog = d.make();
                // Cancel comes only after the first run, so the dialog has already changed the
                // layer and must undo all of it.
                EXPECT_EQ(Run(*dialog, [](HWND w) { Click(w, IDCANCEL); }), IDCANCEL) << name;
                layertest::ExpectSameLayer(*Layer(), opened, name);
                // Setting the same angle again must give the same picture as before, which it
                // cannot if the cancelled dialog left an already turned picture behind.
                Layer()->SetAngle(0.5f);
                EXPECT_TRUE(layertest::SameLayerPicture(Layer()->displayed, opened.displayed)) << name;
            }
        }
    }
}

class CThresholdProbe : public CDlgEditorThreshold {
public:
    using CEffectOptionDialog::CreateProcessor;
};

// The plain threshold opens with preserve off. Pressing the box reruns once and switches the built
// processor to preserve, and OK keeps a level-128 threshold with preserve on.
TEST_F(EffectOptionDialogTest, ThresholdBoxRerunsAndBuildsTheKeepingThreshold)
{
    CThresholdProbe dialog;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        // Calling CreateProcessor here only builds a processor for inspection; it is not counted
        // as a run, because RunsOf is not used around it.
        auto plain = dialog.CreateProcessor();
        ASSERT_NE(nullptr, dynamic_cast<CEffectThreshold*>(plain.get()));
        EXPECT_EQ(static_cast<CEffectThreshold*>(plain.get())->m_preserve, 0);
        EXPECT_EQ(RunsOf(dialog, [&] { Press(w, IDC_FX_PRESERVE); }), 1);
        auto keeping = dialog.CreateProcessor();
        EXPECT_EQ(static_cast<CEffectThreshold*>(keeping.get())->m_preserve, 1);
        Click(w, IDOK);
    }), IDOK);
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, Applied(original, BuildProcessor(ThresholdOptions{128, 1}))));
}

class CTransparentProbe : public CDlgEditorEffectTransparentColor {
public:
    using CEffectOptionDialog::CreateProcessor;
};

TEST_F(EffectOptionDialogTest, TransparentColourStartsFromTheBottomLeftPixelWithItsAlpha)
{
    // The picture gets an alpha channel, and pixel (0, 0), which the test's name calls the bottom
    // left, gets a colour with alpha 77 the dialog should pick up unchanged.
    CZVImage picture = Gradient(30, 10);
    picture.AlphaCreate();
    picture.SetPixelColor(0, 0, RGBQUAD{11, 22, 33, 77}, true);
    {
        CDocumentLockScope hold(View().doc.lock);
        Layer()->displayed.Copy(picture);
    }
    CTransparentProbe dialog;
    int opacity = -1;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        // An opacity of 100 on the slider reaches the processor as 255, the slider's percentage
        // scaled to a byte.
        ReleaseSlider(w, IDC_FX_OPACITY_SLIDER, 100);
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsRunning(); }));
        auto processor = dialog.CreateProcessor();
        if (auto* transparent = dynamic_cast<CEffectTransparentColor*>(processor.get()))
            opacity = transparent->m_opacity;
        Click(w, IDOK);
    }), IDOK);
    const RGBQUAD c = dialog.m_options.colour;
    EXPECT_EQ(c.rgbBlue, 11);
    EXPECT_EQ(c.rgbGreen, 22);
    EXPECT_EQ(c.rgbRed, 33);
    EXPECT_EQ(c.rgbReserved, 77);
    EXPECT_EQ(opacity, 255);
}

// Preset 4 sets the dial and the edit to 90 with one run, and with refit the 30 x 10 layer and the
// document both become 10 x 30. Pressing the transparency box must rerun at once, exactly once.
TEST_F(EffectOptionDialogTest, RotatePresetRefitsAndTheTransparencyBoxRerunsAtOnce)
{
    CDlgEditorRotate dialog;
    dialog.m_bRefit = 1;
    int boxRuns = -1;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_EQ(ComboItems(w, IDC_FX_ANGLE_PRESETS).size(), size_t(kRotatePresetCount));
        EXPECT_EQ(RunsOf(dialog, [&] { Choose(w, IDC_FX_ANGLE_PRESETS, 4); }), 1);
        EXPECT_EQ(SliderPos(w, IDC_FX_DIAL), 90);
        EXPECT_EQ(ItemText(w, IDC_FX_ANGLE_EDIT), L"90");
        EXPECT_EQ(Layer()->displayed.GetWidth(), 10u);
        EXPECT_EQ(Layer()->displayed.GetHeight(), 30u);
        boxRuns = RunsOf(dialog, [&] { Press(w, IDC_FX_AUTO_TRANSPARENT); });
        Click(w, IDOK);
    }), IDOK);
    EXPECT_EQ(boxRuns, 1);
    EXPECT_NEAR(Layer()->angle, 3.14159265 / 2, 1e-4);
    EXPECT_EQ(View().doc.docWidth, 10);
    EXPECT_EQ(View().doc.docHeight, 30);
}

// Thumb-track messages only store the angle in the edit and start no run. The thumb-position
// message of the drop starts one run. With automatic transparency the turned picture's corner
// pixel is left fully transparent.
TEST_F(EffectOptionDialogTest, RotateDialStoresEveryScrollAndRunsOnTheDrop)
{
    CDlgEditorRotate dialog;
    dialog.m_options.autoTransparency = 1;
    int dragRuns = -1, dropRuns = -1;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        HWND dial = ::GetDlgItem(w, IDC_FX_DIAL);
        ::SendMessageW(dial, TBM_SETPOS, TRUE, 45);
        dragRuns = RunsOf(dialog, [&] { ::SendMessageW(w, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 45), LPARAM(dial)); });
        EXPECT_EQ(ItemText(w, IDC_FX_ANGLE_EDIT), L"45");
        dropRuns = RunsOf(dialog, [&] { ::SendMessageW(w, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 45), LPARAM(dial)); });
        Click(w, IDOK);
    }), IDOK);
    EXPECT_EQ(dragRuns, 0);
    EXPECT_EQ(dropRuns, 1);
    EXPECT_EQ(dialog.m_options.angle, 45);
    // The corners of the turned picture are transparent.
    EXPECT_EQ(Layer()->displayed.GetPixelColor(0, 0, true).rgbReserved, 0);
}

// A move by the keys or one notch of the wheel ends as a drop does: one run, at the angle the
// dial and the box show, which OK keeps.
TEST_F(EffectOptionDialogTest, RotateDialRunsOnceAtTheEndOfAKeyOrWheelMove)
{
    // The same single step is made once by key and once by wheel. The layer picture is reset
    // between the two, so each result is compared with the original.
    for (const StepBy how : {StepBy::Key, StepBy::Wheel}) {
        SCOPED_TRACE(StepName(how));
        {
            CDocumentLockScope hold(View().doc.lock);
            Layer()->displayed.Copy(original);
        }
        CDlgEditorRotate dialog;
        int runs = -1, shown = -1;
        std::wstring edit;
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            // The first run at angle 0 must be over, so the step's run is counted alone.
            EXPECT_TRUE(PumpUntil([&] { return !dialog.IsRunning(); }));
            runs = RunsOf(dialog, [&] { StepControl(w, IDC_FX_DIAL, how); });
            shown = SliderPos(w, IDC_FX_DIAL);
            edit = ItemText(w, IDC_FX_ANGLE_EDIT);
            Click(w, IDOK);
        }), IDOK);
        EXPECT_EQ(runs, 1);
        // One step from 0 moves the dial, the edit and the saved angle to 1.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(edit, L"1");
        EXPECT_EQ(dialog.m_options.angle, 1);
        EXPECT_FALSE(SamePicturePixels(Layer()->displayed, original));
    }
}

// The wheel messages the test's thread takes from its queue: how many, and the last one's place.
int g_wheels = 0;
// Written by the hook and read by the test on the same thread.
POINT g_wheelAt = {};

// A WH_GETMESSAGE hook runs whenever this thread takes a message from its queue. Only removed
// wheel messages are counted, so a message that is peeked first and taken later is counted once.
// Negative codes are passed on untouched.
LRESULT CALLBACK SeeWheel(int code, WPARAM remove, LPARAM message)
{
    const MSG* msg = reinterpret_cast<const MSG*>(message);
    if (code >= 0 && remove == PM_REMOVE && msg->message == WM_MOUSEWHEEL) {
        ++g_wheels;
        g_wheelAt = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    }
    return ::CallNextHookEx(nullptr, code, remove, message);
}

// One real notch of the wheel with the pointer over the dial, sent as the dialog opens and again
// with the preset list holding the focus: each turns the dial one step, and no preset is picked.
TEST_F(EffectOptionDialogTest, TheWheelOverTheDialTurnsItFromTheFirstNotchWhereverTheFocusIs)
{
    // The hook is set on the test's own thread before the dialog opens, so wheel messages reaching
    // the dialog's modal loop are seen.
    CDlgEditorRotate dialog;
    std::vector<int> shown, presets;
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, SeeWheel, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        HWND dial = ::GetDlgItem(w, IDC_FX_DIAL);
        RECT box = {};
        ::GetWindowRect(dial, &box);
        const POINT middle = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        // Sends one notch, retrying up to six times, and then records where the dial and the
        // preset list stand.
        const auto notch = [&] {
            // A loaded display can lose a notch or hand it over at a pointer place it has not
            // caught up with yet: a notch that never came, or came elsewhere than over the dial,
            // is sent again.
            const int before = SliderPos(w, IDC_FX_DIAL);
            const int wheelsBefore = g_wheels;
            // Each attempt brings the dialog to the front and puts the pointer over the dial's
            // middle before sending, since the wheel goes where the pointer is.
            for (int attempt = 0; attempt < 6; ++attempt) {
                ::SetForegroundWindow(w);
                ::SetCursorPos(middle.x, middle.y);
                PumpUntil([&] { return ::GetForegroundWindow() == w; });
                PumpPending();
                const int wheels = g_wheels;
                INPUT wheel = {};
                wheel.type = INPUT_MOUSE;
                wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
                // -WHEEL_DELTA is exactly one notch toward the user.
                wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
                ::SendInput(1, &wheel, sizeof wheel);
                // The five-second wait ends as soon as the hook counts a new wheel message. The
                // attempt only counts if that message was delivered at the dial's middle.
                if (PumpUntil([&] { return g_wheels > wheels; }, 5000) && g_wheelAt.x == middle.x &&
                    g_wheelAt.y == middle.y)
                    break;
            }
            ASSERT_GT(g_wheels, wheelsBefore) << "the wheel never came";
            EXPECT_EQ(g_wheelAt.x, middle.x);
            EXPECT_EQ(g_wheelAt.y, middle.y);
            // Waits for either the dial or the preset list to change, so a notch wrongly taken by
            // the list is recorded too, instead of the wait running out.
            PumpUntil([&] { return SliderPos(w, IDC_FX_DIAL) != before || ComboSelection(w, IDC_FX_ANGLE_PRESETS) != 0; });
            PumpPending();
            shown.push_back(SliderPos(w, IDC_FX_DIAL));
            presets.push_back(ComboSelection(w, IDC_FX_ANGLE_PRESETS));
        };
        notch();
        ::SetFocus(::GetDlgItem(w, IDC_FX_ANGLE_PRESETS));
        // The second notch comes with the preset list focused. It must still turn the dial from 1
        // to 2 and leave the list at 0.
        notch();
        Click(w, IDCANCEL);
    }), IDCANCEL);
    ::UnhookWindowsHookEx(hook);
    // One step per notch: 1 after the first, 2 after the second.
    EXPECT_EQ(shown, std::vector<int>({1, 2}));
    EXPECT_EQ(presets, std::vector<int>({0, 0}));
}

// A plain slider moved by the keys: the edit follows and one run starts, as after a let-go drag.
TEST_F(EffectOptionDialogTest, ASliderMovedByTheKeysRunsOnceAndTheEditFollows)
{
    // A key press on the slider must move it away from 40, with the edit following, start one run,
    // and have OK save the new position.
    CDlgEditorEffectOneOption dialog;
    dialog.m_options.value = 40;
    int runs = -1, pos = -1;
    std::wstring edit;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsRunning(); }));
        runs = RunsOf(dialog, [&] { StepControl(w, IDC_FX_SLIDER1, StepBy::Key); });
        pos = SliderPos(w, IDC_FX_SLIDER1);
        edit = ItemText(w, IDC_FX_EDIT1);
        Click(w, IDOK);
    }), IDOK);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(pos, 40);
    EXPECT_EQ(edit, std::to_wstring(pos));
    EXPECT_EQ(dialog.m_options.value, pos);
}

// The layer shows the first run's flare at the options' point; the preview shows it at opening.
TEST_F(EffectOptionDialogTest, LensFlarePreviewShowsTheFlareAtOpening)
{
    // The original is scaled to the preview's size. If the preview differs from that, the flare
    // was drawn into it as the dialog opened.
    CDlgEditorEffectLensFlare dialog;
    bool flared = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        CZVImage plain;
        plain.Copy(original);
        plain.Zoom(long(dialog.Preview().m_image.GetWidth()), long(dialog.Preview().m_image.GetHeight()));
        flared = !SamePicturePixels(plain, dialog.Preview().m_image);
        Click(w, IDCANCEL);
    }), IDCANCEL);
    EXPECT_TRUE(flared);
}

TEST_F(EffectOptionDialogTest, SunshinePreviewFollowsClicksAndOptions)
{
    // The preview point starts at (0, 0). A click at the preview's middle starts one run, moves
    // the point and redraws the preview. The saved point is then about the middle of the 30 x 10
    // picture.
    CDlgEditorEffectSupernova dialog;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_EQ(dialog.PreviewPoint().x, 0);
        EXPECT_EQ(dialog.PreviewPoint().y, 0);
        CRect client;
        ::GetClientRect(::GetDlgItem(w, IDC_FX_PREVIEW), &client);
        CZVImage before;
        before.Copy(dialog.Preview().m_image);
        EXPECT_EQ(RunsOf(dialog, [&] { dialog.ClickPreview(client.CenterPoint()); }), 1);
        EXPECT_GT(dialog.PreviewPoint().x, 0);
        EXPECT_FALSE(SamePicturePixels(before, dialog.Preview().m_image));
        Click(w, IDOK);
    }), IDOK);
    // The centre of the preview is the centre of the picture.
    EXPECT_NEAR(dialog.m_options.x, 15, 1);
    EXPECT_NEAR(dialog.m_options.y, 5, 1);
}

// Each of these dialogs must close with IDCANCEL before building any processor, and the picture
// stays as it was.
TEST_F(EffectOptionDialogTest, LockedOrMissingLayersCloseTheDialogsForTheirHosts)
{
    Layer()->locked = 1;
    CDlgEditorEffectOneOption effect;
    EXPECT_EQ(effect.DoModal(), IDCANCEL);
    EXPECT_EQ(effect.m_processorsMade, 0);
    CDlgEditorRotate rotate;
    EXPECT_EQ(rotate.DoModal(), IDCANCEL);
    EXPECT_EQ(rotate.m_processorsMade, 0);
    // Lets anything the closing dialogs posted run before the picture is compared.
    PumpFor(100);
    EXPECT_TRUE(SamePicturePixels(Layer()->displayed, original));
    // The cosmetics' locked layer closes the rotation too; its effects go by the studio's rule.
    RegisterToolHostFrame(RUNTIME_CLASS(CFxTestFrame), ToolHostKind::Cosmetics, FxFrameView);
    CDlgEditorRotate cosmetics;
    EXPECT_EQ(cosmetics.DoModal(), IDCANCEL);
    // Without a current layer the editor's effects close as well.
    Layer()->locked = 0;
    RegisterToolHostFrame(RUNTIME_CLASS(CFxTestFrame), ToolHostKind::Editor, FxFrameView);
    // -1 is no layer id, so the editor finds no current layer.
    View().doc.layers.currentId = -1;
    CDlgEditorThreshold threshold;
    EXPECT_EQ(threshold.DoModal(), IDCANCEL);
    EXPECT_EQ(threshold.m_processorsMade, 0);
}

// ---- the previews' arithmetic ----

TEST(EffectPreviewMath, ClicksBecomePicturePointsCountedFromTheBottom)
{
    // Inflating by -1 leaves the inner rectangle 1..201 by 1..151, 200 x 150. The landscape
    // picture fits 200 x 100 centred at (150 - 100) / 2 + 1 = 26 down. The portrait one fits 50 x
    // 150 at (200 - 50) / 2 + 1 = 76 across. Preview y is turned around, so a click on the fit's
    // top edge gives the picture's full height.
    const RECT client = {0, 0, 202, 152};
    const struct {
        SIZE picture;
        POINT click;
        POINT expected;
    } cases[] = {
        // Landscape 400 x 200 fits 200 x 100, 26 down: scale 0.5.
        {{400, 200}, {1, 26}, {0, 200}},
        {{400, 200}, {201, 126}, {400, 0}},
        {{400, 200}, {101, 76}, {200, 100}},
        // Portrait 100 x 300 fits 50 x 150 at 76, 1: scale 0.5.
        {{100, 300}, {76, 1}, {0, 300}},
        {{100, 300}, {126, 151}, {100, 0}},
        {{100, 300}, {101, 76}, {50, 150}},
    };
    // Each click goes through the same chain the preview uses: fit, scale, preview point from the
    // bottom, picture point. For the landscape middle, click (101, 76) is (100, 50) on the
    // preview, and at scale 0.5 that is (200, 100).
    for (const auto& c : cases) {
        RECT inner = client;
        ::InflateRect(&inner, -1, -1);
        const RECT fit = CZVObjGraph::CalcFitWindowSize(c.picture, inner);
        const double scale = PreviewScale(fit.right - fit.left, c.picture.cx);
        const POINT onPreview = PreviewPointAt(c.click, fit, client, PreviewHeight(c.picture.cy, scale));
        const POINT at = PicturePointOf(onPreview, scale);
        EXPECT_EQ(at.x, c.expected.x) << c.picture.cx << "x" << c.picture.cy << " " << c.click.x << "," << c.click.y;
        EXPECT_EQ(at.y, c.expected.y) << c.picture.cx << "x" << c.picture.cy << " " << c.click.x << "," << c.click.y;
    }
    // A radius that scales to half a pixel (10 * 0.05) still comes out as 1, while 10 * 0.5 gives
    // 5.
    EXPECT_EQ(PreviewRadius(10, 0.05), 1);
    EXPECT_EQ(PreviewRadius(10, 0.5), 5);
}

} // namespace effectoptiontest
