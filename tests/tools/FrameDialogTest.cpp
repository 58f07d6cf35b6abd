// The photo frame dialogs on real windows: each twin over a real edit view in a test frame
// registered as the editor, the effect studio or the page maker, with a drawn frame file, driven
// from inside the dialog's modal loop.
#include <algorithm>
#include <atomic>
#include <cstring>
#include "DlgFrameMain.h"
#include "DlgProcFrame.h"
#include "FrameDialogIds.h"
#include "LayerInfo.h"
#include "NewPictureTest.h"
#include "PicEditView.h"
#include "SameLayer.h"
#include "TestSupport.h"
#include "ToolHost.h"

using namespace newpicturetest;

namespace framedialogtest {

// Pi over six radians, 30 degrees, given to the slot layer as its angle and to FitFrameToSlot, so
// that the expected fitted picture is worked out with the same float the slot holds.
const float kSixth = float(3.14159265358979323846 / 6);

// The host frame owns its edit view as a member, so the view getter can reach it by a plain cast;
// RUNTIME_CLASS of this type is the key under which the fixture registers it as a tool host.
class CFrameTestFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CFrameTestFrame)
public:
    CPicEditView view;
};
IMPLEMENT_DYNAMIC(CFrameTestFrame, CFrameWnd)

CPicEditView* FrameTestView(CWnd* frame)
{
    return &static_cast<CFrameTestFrame*>(frame)->view;
}

// Every pixel differs from its neighbours in x and y, so any shift or frame shows in a pixel
// compare; for example, pixel (10, 5) is red 40, green 25, blue 185. At the 60 x 40 size used here
// no channel passes 255 or drops below 0.
CZVImage Gradient(long width, long height)
{
    CZVImage p;
    p.Create(width, height, 24);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            p.SetPixelColor(x, y, RGBQUAD{BYTE(x * 4), BYTE(y * 5), BYTE(200 - x - y), 0});
    return p;
}

// A frame with a striped border of the given depth and a clear middle.
CZVImage DrawnFrame(long width, long height, long border)
{
    CZVImage f;
    f.Create(width, height, 24);
    f.AlphaCreate();
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            // Distance to the nearest edge, counted from 0; in the 40 x 30 frame, pixel (3, 10)
            // gives min(3, 10, 36, 19) = 3, which is under a border of 6 and so opaque, while
            // pixels 6 or more in from every edge get alpha 0.
            const long depth = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
            f.SetPixelColor(x, y, RGBQUAD{BYTE(50 * depth), BYTE(250 - 5 * x), BYTE(9 * y), BYTE(depth < border ? 255 : 0)},
                            true);
        }
    return f;
}

// Any invalid image, a size mismatch or alpha on only one side gives false, so two empty images
// never count as the same. Otherwise every pixel is read with the same flag on both sides and all
// four bytes are compared exactly.
bool SamePixels(const CZVImage& a, const CZVImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.AlphaIsValid() != b.AlphaIsValid())
        return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, true), q = b.GetPixelColor(x, y, true);
            if (std::memcmp(&p, &q, sizeof p) != 0)
                return false;
        }
    return true;
}

// What the dialogs should have put on the layer.
CZVImage Framed(const CZVImage& picture, const CZVImage& frame, int zoom, int type)
{
    CZVImage framed(picture);
    EXPECT_TRUE(FramePicture(framed, frame, zoom, type));
    return framed;
}

// Each render waits first, a step at a time, giving up when stopped.
template <class Twin>
class CSlowFrameDialog : public Twin {
public:
    // Milliseconds to wait before the real render, polled in 10 ms steps, so 10000 allows up to a
    // thousand checks of run.stop.
    DWORD delay = 0;
    // How long a stopped render takes to give up, as a slow step would.
    DWORD stopLag = 0;
    // Counts every call to Render, including calls that give up when stopped.
    std::atomic<int> renders{0};
    // Each render is held until the user presses OK (it is still going on when OK comes, on any
    // machine).
    bool holdUntilOk = false;
    std::atomic<bool> okPressed{false};

protected:
    void OnOK() override
    {
        // Raised before the twin's OnOK runs, so a render held in the loop below is let go and can
        // finish while OK waits for it.
        okPressed = true;
        Twin::OnOK();
    }
    bool Render(CFrameRun& run) override
    {
        ++renders;
        // Polls every 5 ms; when stopped, it gives up without ever reaching the real render.
        while (holdUntilOk && !okPressed.load()) {
            if (run.stop.load()) {
                ::Sleep(stopLag);
                return false;
            }
            ::Sleep(5);
        }
        for (DWORD waited = 0; waited < delay; waited += 10) {
            if (run.stop.load()) {
                ::Sleep(stopLag);
                return false;
            }
            ::Sleep(10);
        }
        // Reached only when neither wait was stopped.
        return Twin::Render(run);
    }
};
typedef CSlowFrameDialog<CDlgFrameMain> CTestFrameMain;
typedef CSlowFrameDialog<CDlgProcFrame> CTestProcFrame;

// Closes every message box of this thread, other than the dialog, from inside the box's own
// loop, counting them and keeping the last one's texts.
struct BoxCloser {
    const CWnd* dialog = nullptr;
    int boxes = 0;
    std::wstring said;
};
// Global because a thread timer's callback gets no user data; it must be cleared before the
// pointed-to closer goes out of scope.
BoxCloser* g_closer = nullptr;

// Appends each child's text, up to 511 characters, and returns TRUE so that enumeration goes on to
// every child.
BOOL CALLBACK AddChildText(HWND child, LPARAM param)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(child, text, 512);
    *reinterpret_cast<std::wstring*>(param) += text;
    return TRUE;
}

// Message boxes use the standard dialog class #32770, which the frame dialog shares, so the dialog
// is left out by handle. The window property marks a box already handled. Without it, a box still
// waiting for its posted IDOK would be counted again on the next 10 ms tick.
BOOL CALLBACK CloseMessageBox(HWND window, LPARAM)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (!g_closer || window == g_closer->dialog->m_hWnd || std::wcscmp(name, L"#32770") != 0 || !::IsWindowVisible(window) ||
        ::GetPropW(window, L"FrameTestClosed"))
        return TRUE;
    ::SetPropW(window, L"FrameTestClosed", HANDLE(1));
    // Cleared first, so said holds the texts of the last box only.
    ++g_closer->boxes;
    g_closer->said.clear();
    ::EnumChildWindows(window, AddChildText, reinterpret_cast<LPARAM>(&g_closer->said));
    ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// Runs on each tick of the thread timer. A message box's own modal loop still dispatches this
// thread's timer messages, so boxes are closed even while the dialog's loop is blocked under them.
void CALLBACK CloseBoxesTick(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), CloseMessageBox, 0);
}

// Each case gets a fresh temp folder, a drawn frame file, a visible host registered as the editor,
// and a view holding a 60 x 40 gradient as layer 0.
class FrameDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected pictures use frameFromFile, the PNG read back, so they start from the same
        // pixels the dialog reads from disk.
        frameFile = folder.At(L"Frame.png");
        ASSERT_TRUE(DrawnFrame(40, 30, 6).Save(frameFile.c_str(), 4));
        frameFromFile.LoadFile(frameFile.c_str());
        frame = new CFrameTestFrame;
        // Registered before the window is created, under the editor kind; derived fixtures
        // register again with their own kind.
        Register(ToolHostKind::Editor);
        ASSERT_TRUE(frame->Create(nullptr, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 60, 740, 560)));
        AfxGetApp()->m_pMainWnd = frame;
        ASSERT_TRUE(View().CreateEx(0, nullptr, L"view", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                                    frame->m_hWnd, nullptr));
        View().UpdateClientRect();
        ASSERT_TRUE(View().doc.OpenImage(Gradient(60, 40)));
        // The redraw flag stays raised for the test to see.
        View().KillTimer(CLayeredViewWnd::kRedrawTimer);
        View().redrawPending = 0;
        // Taken after the timer is killed and the flag reset, as the picture every Cancel must
        // restore.
        original.Copy(Layer(0)->displayed);
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = nullptr;
        // A created frame window is destroyed through DestroyWindow, which in MFC deletes the
        // frame object as well. Only a frame that never got a window is deleted here.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else
            delete frame;
        // Removes the registration so a later case starts with no host of this class. Pending
        // messages are then pumped so that none reach a destroyed window.
        UnregisterToolHostFrame(RUNTIME_CLASS(CFrameTestFrame));
        PumpPending();
    }
    void Register(ToolHostKind kind, ToolHostHooks hooks = ToolHostHooks())
    {
        RegisterToolHostFrame(RUNTIME_CLASS(CFrameTestFrame), kind, FrameTestView, hooks);
    }
    CPicEditView& View() { return frame->view; }
    CLayerInfo* Layer(int id) { return View().doc.layers.GetLayer(id); }
    // An empty path means the fixture's drawn frame. The starting type is worked out from the
    // mask, so with mask 0 the dialog still gets a type to render.
    void Prepare(CDlgFrameBase& dialog, int mask, const std::wstring& path = L"")
    {
        dialog.m_strFramePath = (path.empty() ? frameFile : path).c_str();
        dialog.m_nFrameMask = mask;
        dialog.m_nFrameType = FrameTypeFromMask(mask);
    }
    // The act is queued before DoModal so it runs inside the modal loop with the dialog's window.
    // After DoModal returns, the queued act is checked to have run.
    int Run(CDlgFrameBase& dialog, const std::function<void(HWND)>& act)
    {
        ActOnDialog(act);
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(DialogActDone());
        return int(result);
    }
    static bool Idle(CDlgFrameBase& dialog) { return !dialog.IsRendering(); }

    testsupport::TempFolder folder;
    std::wstring frameFile;
    CZVImage frameFromFile;
    CFrameTestFrame* frame = nullptr;
    CZVImage original;
};

// The progress strip, shown while a render is going on and hidden when none is.
bool StripShown(HWND dialog)
{
    return ::IsWindowVisible(::GetDlgItem(dialog, CDlgFrameBase::kProgressId)) != FALSE;
}

TEST_F(FrameDialogTest, OpensOverTheViewRendersAtOnceAndOkKeepsIt)
{
    CTestFrameMain dialog;
    Prepare(dialog, FRAME_BIT_SURROUND);
    RECT placed = {}, view = {};
    std::wstring title;
    bool landed = false, strip = true;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        landed = PumpUntil([&] { return Idle(dialog); }) && SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 100, FRAME_SURROUND));
        strip = StripShown(w);
        // The render raises the view's redraw flag once; because SetUp killed the redraw timer,
        // the flag stays at 1 for this check.
        EXPECT_EQ(View().redrawPending.load(), 1);
        ::GetWindowRect(w, &placed);
        View().GetWindowRect(&view);
        wchar_t caption[64] = {};
        ::GetWindowTextW(w, caption, 64);
        title = caption;
        ::SendMessageW(w, WM_COMMAND, IDOK, 0);
    }), IDOK);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(strip);
    EXPECT_EQ(title, L"Frame");
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 100, FRAME_SURROUND)));
    // The dialog sits 5 pixels below the view's top and is centred across it; with a view 600 wide
    // and a dialog 300 wide, its left edge is at view.left + 150.
    EXPECT_EQ(placed.top, view.top + 5);
    EXPECT_EQ(placed.left, view.left + ((view.right - view.left) - (placed.right - placed.left)) / 2);
}

// The radios and the zoom row as the mask leaves them, in the editor's twin at opening.
TEST_F(FrameDialogTest, TheMaskSetsTheRadiosAndTheZoomRow)
{
    // Bit 1 allows zoom, bit 2 corners and bit 4 surround. The highest allowed type is checked,
    // and the zoom row is enabled only when that type is corners or surround. Mask 0 checks no
    // radio and enables nothing.
    const struct {
        int mask;
        bool enabled[3];
        int checked;
        bool zoomRow;
    } cases[] = {
        {0, {false, false, false}, -1, false}, {1, {true, false, false}, 0, false},
        {2, {false, true, false}, 1, true},    {4, {false, false, true}, 2, true},
        {6, {false, true, true}, 2, true},     {7, {true, true, true}, 2, true},
    };
    const int radios[3] = {IDC_FRAME_TYPE_ZOOM, IDC_FRAME_TYPE_CORNERS, IDC_FRAME_TYPE_SURROUND};
    const int zoomRow[4] = {IDC_FRAME_ZOOM_LABEL, IDC_FRAME_ZOOM_SLIDER, IDC_FRAME_ZOOM, IDC_FRAME_PERCENT};
    for (const auto& c : cases) {
        CTestFrameMain dialog;
        Prepare(dialog, c.mask);
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            for (int type = 0; type < 3; ++type) {
                EXPECT_EQ(Enabled(w, radios[type]), c.enabled[type]) << "mask " << c.mask << " type " << type;
                EXPECT_EQ(Checked(w, radios[type]), type == c.checked) << "mask " << c.mask << " type " << type;
            }
            for (int id : zoomRow)
                EXPECT_EQ(Enabled(w, id), c.zoomRow) << "mask " << c.mask << " control " << id;
            // The zoom opens at 100 for every mask, since the drawn 40 x 30 frame is smaller than
            // the 60 x 40 picture.
            EXPECT_EQ(ItemText(w, IDC_FRAME_ZOOM), L"100");
            EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
            ::SendMessageW(w, WM_COMMAND, IDOK, 0);
        }), IDOK) << "mask " << c.mask;
        // With no type allowed the caller's type is still rendered.
        EXPECT_TRUE(SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 100, FrameTypeFromMask(c.mask))))
            << "mask " << c.mask;
    }
}

TEST_F(FrameDialogTest, ATypeOrZoomChangeRendersAgainAndTheZoomRowFollowsTheType)
{
    CTestFrameMain dialog;
    Prepare(dialog, 7);
    bool corners = false, zoomed = false, stretched = false, rowOffForZoom = true, rowOnForCorners = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        Click(w, IDC_FRAME_TYPE_CORNERS);
        rowOnForCorners = Enabled(w, IDC_FRAME_ZOOM_SLIDER);
        corners = PumpUntil([&] { return Idle(dialog); }) &&
                  SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 100, FRAME_CORNERS));
        Type(w, IDC_FRAME_ZOOM, L"60");
        // Typing in the zoom box moves the slider to the same value.
        EXPECT_EQ(::SendDlgItemMessageW(w, IDC_FRAME_ZOOM_SLIDER, TBM_GETPOS, 0, 0), 60);
        zoomed = PumpUntil([&] { return Idle(dialog); }) &&
                 SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 60, FRAME_CORNERS));
        Click(w, IDC_FRAME_TYPE_ZOOM);
        rowOffForZoom = Enabled(w, IDC_FRAME_ZOOM_SLIDER);
        stretched = PumpUntil([&] { return Idle(dialog); }) &&
                    SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 60, FRAME_ZOOM));
        ::SendMessageW(w, WM_COMMAND, IDOK, 0);
    }), IDOK);
    EXPECT_TRUE(corners);
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(stretched);
    EXPECT_TRUE(rowOnForCorners);
    EXPECT_FALSE(rowOffForZoom);
    // One render each for the opening, the corners click, the zoom of 60 and the zoom type; the
    // zoom type keeps the typed 60.
    EXPECT_EQ(dialog.renders.load(), 4);
}

TEST_F(FrameDialogTest, AFrameWiderThanThePictureOpensLoweredAndTheUsersZoomStays)
{
    const std::wstring wide = folder.At(L"Wide.png");
    // An 80 x 60 frame is wider than the 60 x 40 picture, so the opening zoom is lowered to 60 /
    // 80 x 100 = 75.
    ASSERT_TRUE(DrawnFrame(80, 60, 10).Save(wide.c_str(), 4));
    CZVImage wideFrame;
    ASSERT_TRUE(wideFrame.LoadFile(wide.c_str()));
    CTestFrameMain dialog;
    Prepare(dialog, FRAME_BIT_SURROUND, wide);
    std::wstring opened, later;
    bool firstLowered = false, laterKept = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        firstLowered = PumpUntil([&] { return Idle(dialog); }) &&
                       SamePixels(Layer(0)->displayed, Framed(original, wideFrame, 75, FRAME_SURROUND));
        opened = ItemText(w, IDC_FRAME_ZOOM);
        Type(w, IDC_FRAME_ZOOM, L"90");
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        // A click on the radio that is already chosen renders again, and keeps the zoom the user
        // typed instead of lowering it afresh.
        Click(w, IDC_FRAME_TYPE_SURROUND);
        laterKept = PumpUntil([&] { return Idle(dialog); }) &&
                    SamePixels(Layer(0)->displayed, Framed(original, wideFrame, 90, FRAME_SURROUND));
        later = ItemText(w, IDC_FRAME_ZOOM);
        ::SendMessageW(w, WM_COMMAND, IDOK, 0);
    }), IDOK);
    EXPECT_TRUE(firstLowered);   // 60 / 80 x 100
    EXPECT_EQ(opened, L"75");
    EXPECT_TRUE(laterKept);
    EXPECT_EQ(later, L"90");
}

TEST_F(FrameDialogTest, OkDuringASlowRenderWaitsForItAndKeepsIt)
{
    CTestFrameMain dialog;
    Prepare(dialog, FRAME_BIT_CORNERS);
    // The only render is held until OK, so OK always arrives while it is still going on, and OnOK
    // has to wait for it.
    dialog.holdUntilOk = true;
    bool wasRendering = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        wasRendering = PumpUntil([&] { return dialog.IsRendering() && StripShown(w); });
        ::SendMessageW(w, WM_COMMAND, IDOK, 0);
    }), IDOK);
    EXPECT_TRUE(wasRendering);
    // OK waited for the held render and did not start a second one.
    EXPECT_EQ(dialog.renders.load(), 1);
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 100, FRAME_CORNERS)));
}

// Changes while a render is being stopped make one render, of the last choice; OK right after
// them waits for that one and keeps it.
TEST_F(FrameDialogTest, ChangesDuringARenderMakeOneRenderOfTheLastChoice)
{
    CTestFrameMain dialog;
    Prepare(dialog, 7);
    // The first render goes on until stopped, and is still giving up when the later changes
    // come, even on a busy machine.
    dialog.holdUntilOk = true;
    // A stopped render sleeps a full second before it returns false, so the click and both typed
    // zooms all come in while the first render is giving up.
    dialog.stopLag = 1000;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return dialog.renders.load() == 1; }));
        Click(w, IDC_FRAME_TYPE_CORNERS);
        Type(w, IDC_FRAME_ZOOM, L"60");
        Type(w, IDC_FRAME_ZOOM, L"70");
        ::SendMessageW(w, WM_COMMAND, IDOK, 0);
    }), IDOK);
    // One held first render, then a single render of the last choice, corners at 70. That render
    // is also held by holdUntilOk until OK sets okPressed, so OK meets it still running.
    EXPECT_EQ(dialog.renders.load(), 2);
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, Framed(original, frameFromFile, 70, FRAME_CORNERS)));
}

TEST_F(FrameDialogTest, CancelAfterThreeRendersPutsTheLayerBackPixelForPixel)
{
    CTestFrameMain dialog;
    Prepare(dialog, 7);
    bool changed = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        Click(w, IDC_FRAME_TYPE_CORNERS);
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        Type(w, IDC_FRAME_ZOOM, L"150");
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        // Proves the layer really changed, so that the pixel match after Cancel shows a restore
        // and not a layer that never changed.
        changed = !SamePixels(Layer(0)->displayed, original);
        ::SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    // One render each for the opening, corners, and the zoom of 150.
    EXPECT_EQ(dialog.renders.load(), 3);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, original));
}

// A framed preview cancelled puts back every field and both pictures of the current layer,
// whatever its turn, flip or shadow, so that the next render starts from the same layer.
TEST_F(FrameDialogTest, CancelLeavesEveryLayerStateExactlyAsItWas)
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
        {"turned, flipped and shadowed", [](CLayerInfo& l) {
             l.FlipHorizontal();
             l.shadowOn = 1;
             l.SetAngle(0.5f);
         }},
        {"shape", [](CLayerInfo&) {}, true},
        {"turned and shadowed shape", [](CLayerInfo& l) {
             l.shadowOn = 1;
             l.SetAngle(0.5f);
         }, true},
    };
    // The second pass runs after one zoom step of the view. Layers from the first pass stay, and
    // each case adds a new layer, which becomes current.
    for (const bool zoomed : {false, true}) {
        if (zoomed)
            View().ZoomStep(TRUE);
        for (const auto& s : states) {
            const std::string name = std::string(s.name) + (zoomed ? " zoomed in" : " at the first zoom");
            if (s.shape) {
                ShapeSettings shape;
                shape.width = 30;
                shape.height = 20;
                ASSERT_TRUE(View().doc.AddShapeLayer(shape)) << name;
            } else {
                ASSERT_TRUE(View().doc.AddImageLayer(Gradient(30, 20), FALSE)) << name;
            }
            CLayerInfo& layer = *View().doc.layers.GetCurrentLayer();
            ASSERT_EQ(layer.type == LAYER_SHAPE, s.shape) << name;
            s.make(layer);
            View().doc.UpdateLayerOrigin(&layer);
            // A full copy taken after the origin update, compared field by field after Cancel.
            const CLayerInfo opened = layer;
            CTestFrameMain dialog;
            Prepare(dialog, FRAME_BIT_SURROUND);
            bool framed = false;
            EXPECT_EQ(Run(dialog, [&](HWND w) {
                // A changed picture shows that the frame was really drawn before the Cancel.
                framed = PumpUntil([&] { return Idle(dialog); }) && !SamePixels(layer.displayed, opened.displayed);
                ::SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
            }), IDCANCEL) << name;
            EXPECT_TRUE(framed) << name;
            layertest::ExpectSameLayer(*View().doc.layers.GetCurrentLayer(), opened, name);
        }
    }
}

// A picture layer shown smaller than its source, turned and brightened is framed as it is
// shown: after OK, made its own picture, it keeps its place and shown size, framed. Cancel
// leaves it as it was.
TEST_F(FrameDialogTest, AScaledTurnedLayerKeepsItsShownBoxAndPlace)
{
    // Cancel runs first and OK second, each on a freshly added layer.
    for (const int answer : {IDCANCEL, IDOK}) {
        ASSERT_TRUE(View().doc.AddImageLayer(Gradient(60, 40), FALSE));
        CLayerInfo& layer = *View().doc.layers.GetCurrentLayer();
        layer.brightness = 20;
        // The 60 x 40 source is shown at half size, turned by 30 degrees, and brightened by 20.
        layer.SetSize(30, 20);
        layer.SetAngle(float(30 * 3.14159265358979 / 180.0));
        View().doc.UpdateLayerOrigin(&layer);
        const CLayerInfo opened = layer;
        CTestFrameMain dialog;
        Prepare(dialog, FRAME_BIT_SURROUND);
        bool framed = false;
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            framed = PumpUntil([&] { return Idle(dialog); }) && !SamePixels(layer.displayed, opened.displayed);
            ::SendMessageW(w, WM_COMMAND, answer, 0);
        }), answer);
        EXPECT_TRUE(framed) << answer;
        CLayerInfo& shown = *View().doc.layers.GetCurrentLayer();
        if (answer == IDCANCEL) {
            layertest::ExpectSameLayer(shown, opened, "cancelled");
            continue;
        }
        // Makes the framed picture the layer's own source before its box and place are compared.
        View().doc.CommitCurrentLayer(TRUE);
        // Within one pixel, as rounding a turned, scaled picture allows.
        EXPECT_NEAR(double(shown.displayed.GetWidth()), double(opened.displayed.GetWidth()), 1.0);
        EXPECT_NEAR(double(shown.displayed.GetHeight()), double(opened.displayed.GetHeight()), 1.0);
        EXPECT_NEAR(double(shown.width), double(opened.displayed.GetWidth()), 1.0);
        EXPECT_NEAR(double(shown.height), double(opened.displayed.GetHeight()), 1.0);
        EXPECT_NEAR(shown.drawOrigin.x, opened.drawOrigin.x, 1.0);
        EXPECT_NEAR(shown.drawOrigin.y, opened.drawOrigin.y, 1.0);
        EXPECT_FALSE(SamePixels(shown.displayed, opened.displayed));
        // A render from its new source shows the same framed picture.
        CZVImage kept;
        ASSERT_TRUE(kept.Copy(shown.displayed));
        // Rendering again from the committed source must give the same size.
        shown.RenderImage();
        EXPECT_EQ(shown.displayed.GetWidth(), kept.GetWidth());
        EXPECT_EQ(shown.displayed.GetHeight(), kept.GetHeight());
    }
}

TEST_F(FrameDialogTest, CancelDuringASlowRenderStopsItAndPutsTheLayerBack)
{
    CTestFrameMain dialog;
    Prepare(dialog, FRAME_BIT_SURROUND);
    // The render would wait up to ten seconds, so only Cancel stopping it can end it in time.
    dialog.delay = 10000;
    bool idleAfter = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return dialog.renders.load() == 1; }));
        ::SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
        // Read as soon as SendMessage returns, so Cancel's own handling must leave no render or
        // other work going.
        idleAfter = !dialog.IsRendering() && !dialog.IsWorking();
    }), IDCANCEL);
    EXPECT_TRUE(idleAfter);
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, original));
}

TEST_F(FrameDialogTest, AStaleCompletionChangesNothing)
{
    CTestFrameMain dialog;
    Prepare(dialog, 7);
    // The current render lasts until Cancel stops it, however slow the machine.
    dialog.delay = 10000;
    bool stillRendering = false, untouched = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return dialog.renders.load() == 1; }));
        Click(w, IDC_FRAME_TYPE_CORNERS);
        // The replaced render's end, as if its message arrived late.
        ::PostMessageW(w, CDlgFrameBase::kRenderDone, dialog.CurrentRunId() - 1, FRAME_RENDER_DONE);
        // Handled with what waits in the queue now.
        PumpPending();
        stillRendering = dialog.IsRendering() && StripShown(w);
        untouched = SamePixels(Layer(0)->displayed, original);
        ::SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    EXPECT_TRUE(stillRendering);
    // The late completion neither ended the current render nor touched the layer.
    EXPECT_TRUE(untouched);
}

// The file is named once however often it fails; the dialog stays usable and the layer as it was.
TEST_F(FrameDialogTest, AnUnreadableFrameIsSaidOnceAndLeavesTheLayer)
{
    const std::wstring missing = folder.At(L"Missing.png");
    CTestFrameMain dialog;
    Prepare(dialog, 7, missing);
    BoxCloser closer;
    closer.dialog = &dialog;
    g_closer = &closer;
    // A 10 ms thread timer, so boxes are closed from inside any loop this thread runs.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, CloseBoxesTick);
    bool stripHidden = false, okWorks = false;
    // The box may come before the dialog is shown: the act waits for the dialog itself.
    std::function<void(HWND)> act = [&](HWND w) {
        // If the window handed over is a message box and not the dialog, the act queues itself
        // again and waits for the dialog.
        if (w != dialog.m_hWnd) {
            ActOnDialog(act, w);
            return;
        }
        EXPECT_TRUE(PumpUntil([&] { return closer.boxes == 1 && Idle(dialog) && ::IsWindowEnabled(w); }));
        stripHidden = !StripShown(w);
        // The corners click reads the missing file again, but the box count must stay at one.
        Click(w, IDC_FRAME_TYPE_CORNERS);
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(w) != FALSE; }, 30000)) << "the dialog is usable again";
        okWorks = ::IsWindowEnabled(w) != FALSE;
        ::SendMessageW(w, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(Run(dialog, act), IDOK);
    ::KillTimer(nullptr, timer);
    g_closer = nullptr;
    // No render ever starts, since the frame never loads.
    EXPECT_EQ(dialog.renders.load(), 0);
    EXPECT_EQ(closer.boxes, 1);
    EXPECT_NE(closer.said.find(missing), std::wstring::npos);
    EXPECT_TRUE(stripHidden);
    EXPECT_TRUE(okWorks);
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, original));
}

// The same editor setup, registered again as the effect studio, with hooks that count their calls
// for this frame only. A 20 x 20 upper layer must come through unchanged.
class FrameStudioTest : public FrameDialogTest {
protected:
    void SetUp() override
    {
        FrameDialogTest::SetUp();
        ToolHostHooks hooks;
        // Adding a bool adds 1 only when the hook is called for this fixture's frame.
        hooks.emptyBrushPictures = [this](CWnd* f) { emptied += f == frame; };
        hooks.resetBrushTool = [this](CWnd* f) { reset += f == frame; };
        Register(ToolHostKind::EffectStudio, hooks);
        ASSERT_TRUE(View().doc.AddImageLayer(Gradient(20, 20), FALSE));
        upper.Copy(Layer(1)->displayed);
    }
    int emptied = 0, reset = 0;
    CZVImage upper;
};

// The studio's layer 0 already shows its colour settings: the frame goes on that picture as it
// is, brightened once, not twice.
TEST_F(FrameStudioTest, LayerZeroIsFramedAsShownWithItsSettingsLaidOnce)
{
    for (const long brightness : {50L, 0L}) {
        ASSERT_TRUE(View().doc.OpenImage(Gradient(60, 40)));
        // The brightness is laid on the shown picture directly, so layer 0 already carries its
        // settings as the studio holds it.
        ASSERT_TRUE(Layer(0)->displayed.EffectBrightnessContrast(brightness, 0));
        ASSERT_TRUE(View().doc.AddImageLayer(Gradient(20, 20), FALSE));
        CZVImage shown;
        shown.Copy(Layer(0)->displayed);
        CTestFrameMain dialog;
        Prepare(dialog, FRAME_BIT_SURROUND);
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
            ::SendMessageW(w, WM_COMMAND, IDOK, 0);
        }), IDOK);
        EXPECT_TRUE(dialog.InEffectStudio());
        EXPECT_TRUE(SamePixels(Layer(0)->displayed, Framed(shown, frameFromFile, 100, FRAME_SURROUND))) << brightness;
        if (brightness) {
            // A second brightening must not match, which shows that the settings were laid only
            // once.
            CZVImage twice(shown);
            ASSERT_TRUE(twice.EffectBrightnessContrast(brightness, 0));
            EXPECT_FALSE(SamePixels(Layer(0)->displayed, Framed(twice, frameFromFile, 100, FRAME_SURROUND)));
        }
        EXPECT_TRUE(SamePixels(Layer(1)->displayed, upper));
        // Layer 0, the framed one, is current after OK.
        EXPECT_EQ(View().doc.layers.currentId, 0);
    }
    // One call of each hook per dialog run, two runs in all.
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(reset, 2);
}

// The page maker's current picture without its frame, as the page model renders it.
class CFakePageHost : public IPageToolHost {
public:
    CZVImage unframed;
    bool UpdateOrAddTextLayer(const CWordArtInfo&) override { return false; }
    // Returns whether the copy succeeded; the text layer call is never used here and always
    // returns false.
    bool GetCurrentPictureUnframed(CZVImage& picture) override { return picture.Copy(unframed); }
};

class FramePageTest : public FrameDialogTest {
protected:
    void SetUp() override
    {
        FrameDialogTest::SetUp();
        page.unframed = Gradient(60, 40);
        ToolHostHooks hooks;
        // Every frame gets the same fake page host.
        hooks.pageHost = [this](CWnd*) -> IPageToolHost* { return &page; };
        Register(ToolHostKind::PageMaker, hooks);
        // The slot layer: the picture fitted to 120 x 80 and turned by a sixth of a half turn.
        CLayerInfo* slot = Layer(0);
        // Width, height and angle are set directly, so the shown picture stays the 60 x 40
        // gradient, saved as pictureBefore.
        slot->width = 120;
        slot->height = 80;
        slot->angle = kSixth;
        slot->source.Copy(page.unframed);
        sourceBefore.Copy(slot->source);
        pictureBefore.Copy(slot->displayed);
    }
    CFakePageHost page;
    CZVImage sourceBefore, pictureBefore;
};

TEST_F(FramePageTest, TheSlotTakesTheFramedSourceAndTheFittedPictureUntilCancel)
{
    const CZVImage framed = Framed(page.unframed, frameFromFile, 100, FRAME_SURROUND);
    CZVImage fitted;
    // The expected slot picture: the framed source fitted to 120 x 80 and turned by kSixth.
    ASSERT_TRUE(FitFrameToSlot(framed, 120, 80, kSixth, fitted));
    for (const int end : {IDOK, IDCANCEL}) {
        // Each pass starts from the unframed slot, so the Cancel pass is not affected by the OK
        // before it.
        Layer(0)->source.Copy(sourceBefore);
        Layer(0)->displayed.Copy(pictureBefore);
        CTestProcFrame dialog;
        Prepare(dialog, FRAME_BIT_SURROUND);
        bool sourceFramed = false, pictureFitted = false;
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
            // Both are read before the dialog ends, so the Cancel pass also shows the preview it
            // must undo.
            sourceFramed = SamePixels(Layer(0)->source, framed);
            pictureFitted = SamePixels(Layer(0)->displayed, fitted);
            ::SendMessageW(w, WM_COMMAND, end, 0);
        }), end);
        EXPECT_TRUE(sourceFramed) << end;
        EXPECT_TRUE(pictureFitted) << end;
        if (end == IDOK) {
            EXPECT_TRUE(SamePixels(Layer(0)->source, framed));
            EXPECT_TRUE(SamePixels(Layer(0)->displayed, fitted));
        } else {
            EXPECT_TRUE(SamePixels(Layer(0)->source, page.unframed));
            EXPECT_TRUE(SamePixels(Layer(0)->displayed, pictureBefore));
        }
    }
}

// A slot framed with OK and framed again then cancelled keeps its first frame, in its picture
// and in its source, so that a later render of the slot (a new size) still shows it.
TEST_F(FramePageTest, ACancelledSecondFrameKeepsTheFirst)
{
    const CZVImage framed = Framed(page.unframed, frameFromFile, 100, FRAME_SURROUND);
    // The first run frames the slot and keeps it. The second shows a frame at 150 and then
    // cancels, which must bring back the first frame and not the unframed source.
    for (const int end : {IDOK, IDCANCEL}) {
        CTestProcFrame dialog;
        Prepare(dialog, FRAME_BIT_SURROUND);
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
            if (end == IDCANCEL)
                Type(w, IDC_FRAME_ZOOM, L"150");   // another frame shown before the Cancel
            EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
            ::SendMessageW(w, WM_COMMAND, end, 0);
        }), end);
    }
    EXPECT_TRUE(SamePixels(Layer(0)->source, framed));
    CLayerInfo expected(*Layer(0));
    expected.source.Copy(framed);
    // A copy of the slot with the framed source, resized to 100 x 70, gives the picture a new
    // render from the first frame should show.
    expected.SetSize(100, 70);
    Layer(0)->SetSize(100, 70);
    EXPECT_TRUE(SamePixels(Layer(0)->displayed, expected.displayed));
    EXPECT_FALSE(SamePixels(Layer(0)->source, page.unframed));
}

// The page twin leaves the zoom row as the mask made it, whatever type is chosen.
TEST_F(FramePageTest, ChoosingZoomLeavesTheZoomRowAsTheMaskMadeIt)
{
    CTestProcFrame dialog;
    Prepare(dialog, 7);
    bool rowStays = false;
    EXPECT_EQ(Run(dialog, [&](HWND w) {
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        Click(w, IDC_FRAME_TYPE_ZOOM);
        // The page twin's zoom row stays enabled after choosing zoom, where the editor's twin
        // turns it off.
        rowStays = Enabled(w, IDC_FRAME_ZOOM_SLIDER);
        EXPECT_TRUE(PumpUntil([&] { return Idle(dialog); }));
        ::SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
    }), IDCANCEL);
    EXPECT_TRUE(rowStays);
}

} // namespace framedialogtest
