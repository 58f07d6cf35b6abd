// The page view under the display with a recording frame: layouts made into layers and the
// worker's images laid in (the page's order checked after every pass), the slot drag by mouse
// and key messages, layer order next to a locked layer, the delete question, the shadow and
// options dialogs' Cancel, the text host, dropped files and a layout that does not open.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <atomic>
#include <map>
#include <string>
#include <vector>
#include "PageView.h"
#include <functional>
#include "CanvasDialogsIds.h"
#include "DlgOutline.h"
#include "DlgPageLayerRotate.h"
#include "DropFiles.h"
#include "EditorAppState.h"
#include "EditorHost.h"
#include "DlgPosition.h"
#include "PopupMenu.h"
#include "PagesManage.h"
#include "ClipboardPicture.h"
#include "LayerDialogsIds.h"
#include "ModalStep.h"
#include "QueuedBoxAnswers.h"
#include "SamePicturePixels.h"
#include "SkinUI.h"
#include "TestSupport.h"
#include "TextPropSheetIds.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "WordArtText.h"

namespace {

class CPageTestApp : public CWindowTestApp<CBCGPWinApp> {
public:
    CPageTestApp() : CWindowTestApp(L"PageViewTests") {}
};
CPageTestApp theApp;

// The pages frame as the view sees it, recording what it is told.
class RecordingPageHost : public IPageViewHost, public PagesOwner {
public:
    CPagesManage& GetPages() override { return model; }
    void SetModified() override { ++modifications; }
    void ShowSourceButton(UINT id, bool show) override { shown[id] = show; }
    void EnableSourceButton(UINT id, bool enable) override { enabled[id] = enable; }
    void RefreshSourceList() override { ++listRefreshes; }
    void DropSourceThumbnail(int index) override { droppedThumbnails.push_back(index); }
    void ResetCropControl() override { ++cropResets; }
    void RefreshImageBar() override { ++imageBarRefreshes; }
    void DeleteCurrentPicture() override { ++deletes; }
    void ReplaceCurrentPicture() override { ++replaces; }
    void SetStatusText(UINT element, const wchar_t* text) override { status[element] = text; }
    void ShowNote(const wchar_t* text) override { notes.emplace_back(text); }
    void LockSourceList() override {}
    void UnlockSourceList() override {}
    void RenderDone() override { ++passes; }
    bool IsCombiner() const override { return false; }

    CPagesManage model;
    std::map<UINT, bool> shown, enabled;
    int listRefreshes = 0, cropResets = 0, imageBarRefreshes = 0, deletes = 0, replaces = 0, modifications = 0;
    std::vector<int> droppedThumbnails;
    std::map<UINT, std::wstring> status;
    std::vector<std::wstring> notes;
    std::atomic<int> passes{0};
};

class MemoryProfile : public PlacementProfile {
public:
    int GetInt(const wchar_t* key, int defaultValue) override
    {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    void WriteInt(const wchar_t* key, int value) override { values[key] = value; }
    std::map<std::wstring, int> values;
};

CZVImage Plain(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(DWORD(width), DWORD(height), 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

int RangeMiddle(int low, int high)
{
    return high <= low ? low : (low + high) / 2;
}

std::wstring Shipped(const wchar_t* relative)
{
    return testsupport::BinDir() + L"\\Data\\Page\\" + relative;
}

// A 1000 x 800 view on a recording frame; the layouts and pictures of a test in its folder.
class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.model.SetOwner(&host);
        view.SetHost(&host);
        view.SetPlacementProfile(&profile);
        view.SetRandomSource(RangeMiddle);
        ASSERT_TRUE(view.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 800, nullptr,
                                  nullptr));
        view.UpdateClientRect();
        m_timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        testsupport::g_answers.clear();
        testsupport::g_boxTexts.clear();
    }
    void TearDown() override
    {
        ::KillTimer(nullptr, m_timer);
        host.model.CancelRendering();
        view.DestroyWindow();
        PumpPending();
    }

    // A layout of the folder: its picture and, with slots, its "Slots" file.
    std::wstring Layout(const wchar_t* name, long width, long height, const std::string& slots = "")
    {
        const std::wstring picture = folder.At(std::wstring(name) + L".png");
        EXPECT_TRUE(Plain(width, height, RGB(240, 220, 200)).Save(picture.c_str()));
        if (!slots.empty()) {
            EXPECT_TRUE(testsupport::TempFolder::Put(folder.At(std::wstring(name) + L".xml"), slots));
        }
        return picture;
    }
    std::wstring Picture(const wchar_t* name, COLORREF colour, long width = 320, long height = 240)
    {
        const std::wstring path = folder.At(name);
        EXPECT_TRUE(Plain(width, height, colour).Save(path.c_str()));
        return path;
    }
    // The layout on the page with the pictures in its slots (or free), rendered and laid in.
    void Show(const std::wstring& layout, int32_t kind, const std::vector<std::wstring>& pictures)
    {
        ASSERT_TRUE(view.LoadTemplate(layout.c_str(), kind));
        CPagesManage& model = host.model;
        const int slots = view.HasNoTemplate() ? 0 : model.GetPictureCount();
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (int(i) < slots) {
                model.SetCurrentIndex(int(i));
                ASSERT_TRUE(model.ReplaceCurrentFromFile(pictures[i].c_str()));
                model.FitPictureToSlot(int(i), true);
            } else {
                ASSERT_TRUE(model.AddImageFile(pictures[i].c_str()));
            }
        }
        model.QueueAllPictures();
        Settle();
    }
    // Waits for the worker's pass and lays its images in.
    void Settle()
    {
        ASSERT_TRUE(PumpUntil([&] { return !host.model.IsRendering(); }, 20000));
        host.model.StopSlotThreads();
        view.LayInResults();
        view.Recompose();
    }
    CLayerInfo& At(int index) { return view.doc.layers.layers[size_t(index)]; }
    int Count() { return int(view.doc.layers.layers.size()); }
    POINT CentreOf(int index)
    {
        const CLayerInfo& layer = At(index);
        const POINT* p = layer.frame.points;
        return POINT{(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
    }
    void AddText(const wchar_t* text)
    {
        CWordArtInfo style;
        style.SetText(text);
        view.doc.insertPoint = POINT{400, 300};
        ASSERT_TRUE(view.AddTextLayer(style));
    }

    // The page's order: the background; one slot layer per slot at its box; the overlay on
    // "Transparent" layouts (not on templates); on free layouts a picture layer per picture,
    // named by its id; then texts and materials only. The composite is the layers flattened.
    void ExpectPageInOrder(bool overlay)
    {
        CPagesManage& model = host.model;
        ASSERT_GE(Count(), 1);
        EXPECT_EQ(LAYER_BACKGROUND, At(0).type);
        const ZVPOINTF origin = At(0).location;
        const float zoom = view.doc.zoom;
        int next = 1;
        if (!view.HasNoTemplate()) {
            std::vector<RECT> boxes;
            for (const TemplateSlot& slot : model.m_template.Lock())
                boxes.push_back(slot.box);
            for (size_t s = 0; s < boxes.size(); ++s, ++next) {
                SCOPED_TRACE(testing::Message() << "slot " << s);
                ASSERT_LT(next, Count());
                const CLayerInfo& layer = At(next);
                ASSERT_EQ(LAYER_SLOT_PICTURE, layer.type);
                const RECT& box = boxes[s];
                if (box.right <= box.left || box.bottom <= box.top) {
                    EXPECT_FALSE(layer.visible);
                    EXPECT_FALSE(layer.selectable);
                    continue;
                }
                EXPECT_TRUE(layer.visible);
                EXPECT_EQ(box.right - box.left, layer.width);
                EXPECT_EQ(box.bottom - box.top, layer.height);
                EXPECT_NEAR(origin.x + box.left * zoom, layer.location.x, 1.0);
                EXPECT_NEAR(origin.y + box.top * zoom, layer.location.y, 1.0);
            }
        } else {
            const int pictures = model.GetPictureCount();
            for (int i = 0; i < pictures; ++i) {
                PagePicture picture;
                ASSERT_TRUE(model.GetPicture(i, picture));
                const int layer = view.LayerOfPicture(i);
                SCOPED_TRACE(testing::Message() << "picture " << i << " layer " << layer);
                ASSERT_GE(layer, 1);
                ASSERT_LT(layer, Count());
                EXPECT_EQ(LAYER_IMAGE, At(layer).type);
            }
            next += pictures;
        }
        if (overlay) {
            ASSERT_LT(next, Count());
            EXPECT_EQ(LAYER_PAGE_OVERLAY, At(next).type);
            EXPECT_FALSE(At(next).selectable);
            ++next;
        }
        for (; next < Count(); ++next)
            EXPECT_TRUE(At(next).type == LAYER_TEXT || At(next).type == LAYER_PAGE_MATERIAL)
                << "layer " << next << " kind " << At(next).type;
        CZVImage flattened;
        ASSERT_TRUE(view.doc.RenderPreview(flattened));
        view.doc.RebuildComposite();
        EXPECT_TRUE(SamePicturePixels(view.doc.composite, flattened));
    }

    testsupport::TempFolder folder;
    RecordingPageHost host;
    MemoryProfile profile;
    CPageView view;
    UINT_PTR m_timer = 0;
};

const char* kTwoSlots = "<Slots Move=\"on\" Transparent=\"off\">"
                        "<Slot width=\"200\" height=\"200\"><box x=\"50\" y=\"100\" width=\"200\" height=\"200\"/></Slot>"
                        "<Slot width=\"200\" height=\"200\"><box x=\"350\" y=\"100\" width=\"200\" height=\"200\"/></Slot>"
                        "</Slots>";

std::string SeeThrough(std::string slots)
{
    return slots.replace(slots.find("\"off\""), 5, "\"on\"");
}

TEST_F(PageViewTest, LayoutsKeepThePageInOrderAfterEveryPass)
{
    const std::wstring red = Picture(L"red.png", RGB(220, 40, 40)), blue = Picture(L"blue.jpg", RGB(40, 60, 220)),
                       green = Picture(L"green.png", RGB(30, 200, 60), 200, 400);
    const struct {
        const char* what;
        std::wstring layout;
        int32_t kind;
        bool overlay;
    } cases[] = {
        {"shipped scene", Shipped(L"Scene\\Hearts.jpg"), PAGE_SCENE, false},
        {"shipped template", Shipped(L"Template\\Grid2x2.jpg"), PAGE_TEMPLATE, false},
        {"transparent scene", Layout(L"clear", 600, 400, SeeThrough(kTwoSlots)), PAGE_SCENE, true},
        {"transparent template", Layout(L"cleart", 600, 400, SeeThrough(kTwoSlots)), PAGE_TEMPLATE, false},
        {"angled scene", Layout(L"angled", 600, 400,
                                "<Slots Move=\"on\"><Slot a=\"30\" width=\"150\" height=\"100\"><box x=\"100\" y=\"100\" "
                                "width=\"220\" height=\"200\"/></Slot></Slots>"),
         PAGE_SCENE, false},
        {"empty box", Layout(L"empty", 600, 400,
                             "<Slots><Slot width=\"100\" height=\"100\"><box x=\"10\" y=\"10\" width=\"100\" height=\"100\"/></Slot>"
                             "<Slot width=\"0\" height=\"0\"><box x=\"0\" y=\"0\" width=\"0\" height=\"0\"/></Slot>"
                             "<Slot width=\"100\" height=\"100\"><box x=\"300\" y=\"10\" width=\"100\" height=\"100\"/></Slot></Slots>"),
         PAGE_SCENE, false},
        {"free layout", Shipped(L"FreeScene\\CorkBoard.webp"), PAGE_FREE_SCENE, false},
    };
    // No text without a page.
    CWordArtInfo none;
    none.SetText(L"none");
    EXPECT_FALSE(view.AddTextLayer(none));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.model.Clear();
        Show(c.layout, c.kind, {red, blue, green});
        if (&c == &cases[0])
            AddText(L"before");   // on the first page: it goes through every layout after it
        EXPECT_EQ(c.kind, view.GetPageKind());
        ExpectPageInOrder(c.overlay);
        AddText(L"after");
        // One picture rendered again.
        host.model.SwapPictures(0, 1);
        Settle();
        ExpectPageInOrder(c.overlay);
        EXPECT_EQ(LAYER_TEXT, At(Count() - 1).type);
        // Remove the later text so that each layout starts with the one text.
        view.doc.layers.currentId = Count() - 1;
        ASSERT_TRUE(view.DeleteLayerKeepSlots());
    }
    // The first text went through every layout.
    EXPECT_EQ(LAYER_TEXT, At(Count() - 1).type);
    EXPECT_EQ(CStringW(L"before"), CStringW(At(Count() - 1).wordArt.m_strText));
    // The status bar shows the page's size.
    EXPECT_EQ(L"1200 \u00D7 800", host.status[ID_STATUS_CANVAS_SIZE]);
}

TEST_F(PageViewTest, TheWholeRefitPageIsCentred)
{
    // The page fits inside the view's margin: 976 of the 1000 pixels across, centred both ways.
    Show(Layout(L"wide", 2000, 1000), PAGE_FREE_SCENE, {});
    EXPECT_FLOAT_EQ(976.0f / 2000.0f, view.doc.zoom);
    EXPECT_FLOAT_EQ(view.FitZoom(), view.doc.zoom);
    EXPECT_NEAR(156.0f, At(0).location.y, 1.0f);
    EXPECT_NEAR(12.0f, At(0).location.x, 1.0f);
    EXPECT_FALSE(view.doc.vScroll);
    // Free layouts show the free pictures' buttons, enabled only with pictures.
    EXPECT_TRUE(host.shown[ID_SOURCE_RANDOM]);
    EXPECT_FALSE(host.enabled[ID_SOURCE_FREE_FIRST]);
    Show(Shipped(L"Scene\\Hearts.jpg"), PAGE_SCENE, {});
    EXPECT_FALSE(host.shown[ID_SOURCE_RANDOM]);
}

TEST_F(PageViewTest, TemplatePagesArePlainOrTheChosenColour)
{
    const std::wstring layout = Layout(L"tpl", 600, 400, kTwoSlots);
    Show(layout, PAGE_TEMPLATE, {});
    const auto pageColour = [&] { return At(0).displayed.GetPixelColor(5, 5, false); };
    EXPECT_EQ(255, pageColour().rgbBlue);   // white, not the layout's picture
    EXPECT_EQ(255, pageColour().rgbRed);
    view.CreateBackgroundImage(0xFF3366CC, 8, 8);
    view.ApplyBackgroundImage();
    EXPECT_EQ(0x33, pageColour().rgbRed);
    EXPECT_EQ(0xCC, pageColour().rgbBlue);
    EXPECT_EQ(600u, At(0).displayed.GetWidth());
    // A template loaded later starts from the colour.
    Show(layout, PAGE_TEMPLATE, {});
    EXPECT_EQ(0x66, pageColour().rgbGreen);
    // A scene shows its own picture.
    Show(layout, PAGE_SCENE, {});
    EXPECT_EQ(220, pageColour().rgbGreen);
}

TEST_F(PageViewTest, ALayoutThatDoesNotOpenLeavesThePage)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    AddText(L"kept");
    std::vector<uint32_t> serials;
    for (const CLayerInfo& layer : view.doc.layers.layers)
        serials.push_back(layer.serial);
    EXPECT_FALSE(view.LoadTemplate(folder.At(L"missing.jpg").c_str(), PAGE_TEMPLATE));
    ASSERT_EQ(serials.size(), size_t(Count()));
    for (size_t i = 0; i < serials.size(); ++i)
        EXPECT_EQ(serials[i], At(int(i)).serial);
    EXPECT_EQ(PAGE_SCENE, view.GetPageKind());
    ASSERT_EQ(1u, host.notes.size());
    EXPECT_EQ(L"Cannot open the layout.", host.notes[0]);
    // The kept layout loads again with its kind; the text stays on top.
    ASSERT_TRUE(view.ReloadTemplate());
    EXPECT_EQ(PAGE_SCENE, view.GetPageKind());
    EXPECT_EQ(folder.At(L"two.png"), view.GetTemplateName());
    EXPECT_EQ(4, Count());
    EXPECT_EQ(LAYER_TEXT, At(3).type);
}

TEST_F(PageViewTest, DraggingASlotPictureOntoAnotherSwapsThem)
{
    const std::wstring red = Picture(L"red.png", RGB(220, 40, 40)), blue = Picture(L"blue.png", RGB(40, 60, 220));
    const std::wstring layout = Layout(L"two", 600, 400, kTwoSlots);
    Show(layout, PAGE_SCENE, {red, blue});
    const auto pathAt = [&](int index) {
        PagePicture picture;
        host.model.GetPicture(index, picture);
        return picture.path;
    };
    const int layers = Count();
    const POINT first = CentreOf(1), second = CentreOf(2);

    // Onto its own slot: nothing.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    ASSERT_TRUE(view.IsSlotDragging());
    EXPECT_EQ(layers + 1, Count());
    EXPECT_EQ(LAYER_DRAG_GHOST, At(Count() - 1).type);
    EXPECT_EQ(HWND(view.m_hWnd), ::GetCapture());
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.x + 5, first.y + 5));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.x + 5, first.y + 5));
    Settle();
    EXPECT_EQ(layers, Count());
    EXPECT_EQ(red, pathAt(0));

    // Escape cancels: the ghost goes, nothing changes places.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPending();
    EXPECT_FALSE(view.IsSlotDragging());
    EXPECT_EQ(layers, Count());
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    Settle();
    EXPECT_EQ(red, pathAt(0));

    // Onto the other slot: the pictures change places and are rendered there.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    Settle();
    EXPECT_EQ(blue, pathAt(0));
    EXPECT_EQ(red, pathAt(1));
    EXPECT_EQ(layers, Count());
    EXPECT_NE(HWND(view.m_hWnd), ::GetCapture());
    ExpectPageInOrder(false);
    const CLayerInfo& left = At(1);
    RGBQUAD colour = left.displayed.GetPixelColor(left.width / 2, left.height / 2, false);
    EXPECT_GT(colour.rgbBlue, 150);

    // Losing the focus cancels a drag too.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    ASSERT_TRUE(view.IsSlotDragging());
    view.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(view.IsSlotDragging());
    EXPECT_EQ(layers, Count());
    EXPECT_NE(HWND(view.m_hWnd), ::GetCapture());

    // A double click on a slot picture asks the frame to replace it.
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(1, host.replaces);
    EXPECT_TRUE(host.enabled[ID_SOURCE_REPLACE]);
    EXPECT_EQ(2, view.doc.layers.currentId);

    // With "Move" off a press starts no drag.
    host.model.m_template.m_move = 0;
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    EXPECT_FALSE(view.IsSlotDragging());
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(layers, Count());
}

TEST_F(PageViewTest, FrontAndBackStopAtLockedLayersAndCarryThePictures)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE,
         {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0)), Picture(L"c.png", RGB(0, 0, 200))});
    ASSERT_EQ(4, Count());
    ExpectPageInOrder(false);
    At(3).locked = 1;
    const uint32_t middle = At(2).serial;
    view.doc.layers.currentId = 2;
    EXPECT_FALSE(view.MoveCurrentLayer(true));   // the locked layer above stays
    EXPECT_EQ(middle, At(2).serial);
    view.doc.layers.currentId = 2;
    ASSERT_TRUE(view.MoveCurrentLayer(false));
    EXPECT_EQ(middle, At(1).serial);
    EXPECT_EQ(1, view.doc.layers.currentId);
    // Layer 1 never goes onto the background.
    EXPECT_FALSE(view.MoveCurrentLayer(false));
    // The pictures follow their layers: layer 1 shows the second picture now.
    PagePicture first;
    ASSERT_TRUE(host.model.GetPicture(0, first));
    EXPECT_EQ(1, view.LayerOfPicture(0));
    EXPECT_EQ(folder.At(L"b.png"), first.path);
    ExpectPageInOrder(false);
    EXPECT_GT(host.listRefreshes, 0);
}

TEST_F(PageViewTest, DeleteAsksFirst)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    AddText(L"text");
    const int layers = Count();
    view.doc.layers.currentId = 1;
    testsupport::g_answers = {IDNO};
    view.OnDeleteLayerRequest();
    EXPECT_EQ(0, host.deletes);
    testsupport::g_answers = {IDYES};
    view.OnDeleteLayerRequest();
    EXPECT_EQ(1, host.deletes);   // the frame deletes the picture with its layer
    ASSERT_EQ(2u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(L"Are you sure to delete the layer ?"));
    // A text is the view's own; a locked layer is not even asked about.
    view.doc.layers.currentId = layers - 1;
    testsupport::g_answers = {IDYES};
    view.OnDeleteLayerRequest();
    EXPECT_EQ(layers - 1, Count());
    At(1).locked = 1;
    view.doc.layers.currentId = 1;
    view.OnDeleteLayerRequest();
    EXPECT_EQ(2u + 1u, testsupport::g_boxTexts.size());
    // The Delete key asks the same question.
    At(1).locked = 0;
    testsupport::g_answers = {IDYES};
    view.SetFocus();
    view.PostMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_TRUE(PumpUntil([&] { return host.deletes >= 2; }));
    EXPECT_EQ(2, host.deletes);
}

TEST_F(PageViewTest, ShadowCancelRestoresAndApplyToAllSetsTheDefaults)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE,
         {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0)), Picture(L"c.png", RGB(0, 0, 200))});
    At(3).locked = 1;
    view.doc.layers.currentId = 1;
    At(1).shadowDistance = 50;
    At(1).shadowOffsetX = 3;
    At(1).shadowOffsetY = 4;
    At(1).shadowColour = RGBQUAD{10, 20, 30, 120};
    const CLayerInfo before(At(1));
    // Cancel (the answerer presses it on the dialog).
    testsupport::g_answers = {IDCANCEL};
    view.OnAddShadow();
    EXPECT_EQ(before.shadowDistance, At(1).shadowDistance);
    EXPECT_EQ(before.shadowOffsetX, At(1).shadowOffsetX);
    EXPECT_TRUE(SamePicturePixels(before.displayed, At(1).displayed));
    // OK, then Yes to "Apply shadow to all layers ?".
    testsupport::g_answers = {IDOK, IDYES};
    view.OnAddShadow();
    EXPECT_EQ(50, At(2).shadowDistance);
    EXPECT_EQ(3, At(2).shadowOffsetX);
    EXPECT_EQ(4, At(2).shadowOffsetY);
    EXPECT_NE(50, At(3).shadowDistance);   // locked
    EXPECT_EQ(50, view.m_shadowDistance);
    EXPECT_EQ(120, view.m_shadowColour.rgbReserved);
}

// The options dialog of the test: edits typed into it, the layer as previewed, then Cancel.
struct OptionsEdits {
    CPageView* view = nullptr;
    bool seen = false;
    int previewedAlpha = -1, previewedWidth = -1;
    float previewedAngle = 0;
} g_options;

BOOL CALLBACK EditOptionsDialog(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || !::GetDlgItem(wnd, IDC_LAYER_OPACITY))
        return TRUE;
    ::SetDlgItemTextW(wnd, IDC_LAYER_OPACITY, L"40");
    ::SetDlgItemTextW(wnd, IDC_LAYER_ANGLE, L"30");
    ::SetDlgItemTextW(wnd, IDC_LAYER_WIDTH, L"100");
    if (const CLayerInfo* layer = g_options.view->doc.layers.GetCurrentLayer()) {
        g_options.previewedAlpha = layer->alpha;
        g_options.previewedWidth = layer->width;
        g_options.previewedAngle = layer->angle;
    }
    g_options.seen = true;
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK EditOptions(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_options.seen)
        ::EnumThreadWindows(::GetCurrentThreadId(), EditOptionsDialog, 0);
}

TEST_F(PageViewTest, OptionsCancelLeavesTheLayer)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    view.doc.layers.currentId = 1;
    const CLayerInfo before(At(1));
    // Edits preview on the layer while the dialog is open; Cancel puts it back.
    g_options = OptionsEdits{&view};
    ::KillTimer(nullptr, m_timer);   // this dialog is answered here
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, EditOptions);
    view.OnLayerOptions();
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(g_options.seen);
    EXPECT_EQ(102, g_options.previewedAlpha);   // 40 % of 255
    EXPECT_EQ(100, g_options.previewedWidth);
    EXPECT_NEAR(30 * 3.14159265 / 180, g_options.previewedAngle, 1e-4);
    EXPECT_EQ(before.alpha, At(1).alpha);
    EXPECT_EQ(before.width, At(1).width);
    EXPECT_EQ(before.angle, At(1).angle);
    EXPECT_FLOAT_EQ(before.location.x, At(1).location.x);
    EXPECT_TRUE(SamePicturePixels(before.displayed, At(1).displayed));
}

TEST_F(PageViewTest, TheTextHostAddsAboveTheSlotsAndUpdatesTheSelectedText)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    IPageToolHost& tools = view;
    CWordArtInfo style;
    style.SetText(L"one");
    const int layers = Count();
    ASSERT_TRUE(tools.UpdateOrAddTextLayer(style));
    ASSERT_EQ(layers + 1, Count());
    EXPECT_EQ(LAYER_TEXT, At(Count() - 1).type);
    // It lies on the page, where the user sees it.
    {
        const CLayerInfo& page = At(0);
        const float zoom = view.doc.zoom;
        for (int i = 0; i < 4; ++i) {
            const POINT corner = At(Count() - 1).frame.points[i];
            EXPECT_GE(float(corner.x), page.location.x - 1);
            EXPECT_GE(float(corner.y), page.location.y - 1);
            EXPECT_LE(float(corner.x), page.location.x + float(view.doc.docWidth) * zoom + 1);
            EXPECT_LE(float(corner.y), page.location.y + float(view.doc.docHeight) * zoom + 1);
        }
    }
    style.SetText(L"two");
    ASSERT_TRUE(tools.UpdateOrAddTextLayer(style));
    EXPECT_EQ(layers + 1, Count());
    EXPECT_EQ(CStringW(L"two"), CStringW(At(Count() - 1).wordArt.m_strText));
    // A slot picture is no text.
    view.doc.layers.currentId = 1;
    EXPECT_FALSE(tools.UpdateSelectedTextLayer(style));
    // The current slot's picture without its frame, at the slot's size.
    host.model.SetCurrentIndex(0);
    CZVImage picture;
    ASSERT_TRUE(tools.GetCurrentPictureUnframed(picture));
    EXPECT_EQ(200u, picture.GetWidth());
    host.model.SetCurrentIndex(1);   // a placeholder
    EXPECT_FALSE(tools.GetCurrentPictureUnframed(picture));
}

// A right press on a text picks it up, hidden until the button goes up: the view holds the mouse
// from the press to its release, so the text is shown again wherever the button goes up, and
// when another window takes the mouse first.
TEST_F(PageViewTest, ARightPressShowsItsTextAgainWhereverItEnds)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    AddText(L"held");
    const int text = Count() - 1;
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    for (const char* ending : {"released outside", "mouse taken"}) {
        SCOPED_TRACE(ending);
        const POINT at = CentreOf(text);
        view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        ASSERT_EQ(At(text).visible, 0) << "picked up";
        EXPECT_EQ(::GetCapture(), view.m_hWnd) << "the view holds the mouse";
        view.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(-30, -20));
        if (std::string(ending) == "mouse taken") {
            ::SetCapture(other);
            ::ReleaseCapture();
        } else {
            view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(-30, -20));   // where the held mouse brings it
        }
        PumpPending();
        if (CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu())
            menu->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(At(text).visible, 1);
        EXPECT_EQ(At(text).dragging, 0);
        EXPECT_EQ(At(text).picked, 0);
        EXPECT_NE(::GetCapture(), view.m_hWnd);
    }
    ::DestroyWindow(other);
}

// A right press during a left one (a text dragged, a slot's picture dragged to another slot)
// picks nothing up and opens no menu, and the wheel does not zoom: the left press goes on with
// the layer it took, at its zoom, and ends where the button goes up. The mouse is the user's:
// each press, move and turn goes through the system's input, and each step is waited for as the
// state it leaves (a move made after the right press or the turn shows that they were handled).
TEST_F(PageViewTest, ARightPressOrTheWheelDuringALeftPressLeavesItsLayer)
{
    struct LetGo {
        ~LetGo() { testsupport::LetGoOfTheMouse(); }
    } letGo;
    for (const char* dragged : {"text", "slot"}) {
        SCOPED_TRACE(dragged);
        const bool text = std::string(dragged) == "text";
        host.model.Clear();
        Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
        // Large enough that its middle is inside its frame, clear of the frame's buttons.
        view.doc.insertPoint = POINT{400, 300};
        ASSERT_TRUE(view.AddTextLayer(testsupport::ArialText(L"held", 60)));
        const int textId = Count() - 1;
        const int other = text ? 1 : textId;
        view.SetSelectedLayer(text ? textId : 0);
        view.SetForegroundWindow();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == view.m_hWnd; }));
        const POINT from = text ? CentreOf(textId) : CentreOf(1), on = CentreOf(other);
        const ZVPOINTF textWas = At(textId).location;
        const float zoom = view.doc.zoom;
        const int pictureWas = host.model.GetCurrentIndex();
        // Where the press's layer (the text, or the ghost of the slot's picture) follows the
        // pointer to: its place at the press moved by the pointer's way from `from`.
        ZVPOINTF heldAt = {};
        const auto held = [&]() -> const CLayerInfo* {
            if (text)
                return &At(textId);
            return view.IsSlotDragging() && At(Count() - 1).type == LAYER_DRAG_GHOST ? &At(Count() - 1) : nullptr;
        };
        // The pointer brought to a point until the view has seen it there (its last move shows
        // that point in the status bar) and `also` holds: a pointer report of the system that
        // comes late can put it back where it was, and the visit is made again then.
        const auto visit = [&](POINT p, const std::function<bool()>& also) {
            const CStringW there = view.PointerText(p.x, p.y);
            int tries = 0;
            return PumpUntil([&] {
                if (host.status[ID_STATUS_POSITION] == std::wstring(there) && also())
                    return true;
                if (tries++ % 10 == 0)
                    testsupport::MouseAt(view.m_hWnd, p, 0);
                return false;
            });
        };
        const auto moveTo = [&](POINT p) {
            return visit(p, [&] {
                const CLayerInfo* layer = held();
                return layer && layer->location.x == heldAt.x + float(p.x - from.x) &&
                       layer->location.y == heldAt.y + float(p.y - from.y);
            });
        };
        // A button's event where the view has seen the pointer last.
        const auto button = [&](POINT p, DWORD flags) {
            return visit(p, [] { return true; }) && testsupport::MouseAt(view.m_hWnd, p, flags);
        };

        ASSERT_TRUE(button(from, MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(PumpUntil([&] { return text ? view.dragging != 0 && At(textId).dragging != 0 : view.IsSlotDragging(); }))
            << "the left press takes its layer";
        heldAt = held()->location;
        ASSERT_TRUE(moveTo(POINT{from.x + 5, from.y + 5}));
        const int current = view.doc.layers.currentId;
        EXPECT_EQ(current, text ? textId : 1);

        // The right press and its release on the other layer.
        ASSERT_TRUE(moveTo(on));
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, on, MOUSEEVENTF_RIGHTDOWN));
        ASSERT_TRUE(moveTo(POINT{on.x + 3, on.y + 3})) << "the drag goes on";
        EXPECT_EQ(view.doc.layers.currentId, current) << "the right press picks nothing";
        EXPECT_EQ(At(other).visible, 1);
        EXPECT_EQ(At(other).picked, 0);
        EXPECT_EQ(At(other).dragging, 0);
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, POINT{on.x + 3, on.y + 3}, MOUSEEVENTF_RIGHTUP));
        ASSERT_TRUE(moveTo(POINT{on.x + 6, on.y + 6}));
        EXPECT_EQ(CBCGPPopupMenu::GetActiveMenu(), nullptr) << "no menu";
        EXPECT_EQ(view.doc.layers.currentId, current);
        EXPECT_EQ(host.model.GetCurrentIndex(), pictureWas) << "nor another picture chosen";

        // The wheel turned mid-press.
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, POINT{on.x + 6, on.y + 6}, MOUSEEVENTF_WHEEL, WHEEL_DELTA));
        ASSERT_TRUE(moveTo(POINT{from.x + 10, from.y + 10}));
        EXPECT_EQ(view.doc.zoom, zoom) << "no zoom mid-press";
        EXPECT_EQ(view.doc.layers.currentId, current);
        EXPECT_EQ(text, !view.IsSlotDragging());

        // The drag ends where the button goes up.
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, POINT{from.x + 10, from.y + 10}, MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(PumpUntil([&] { return view.dragging == 0 && !view.IsSlotDragging() && At(textId).dragging == 0; }));
        Settle();
        EXPECT_EQ(At(textId).visible, 1);
        EXPECT_EQ(At(textId).picked, 0);
        EXPECT_EQ(At(other).visible, 1);
        EXPECT_EQ(view.doc.zoom, zoom);
        EXPECT_EQ(view.doc.layers.currentId, current);
        if (text) {
            EXPECT_FLOAT_EQ(At(textId).location.x, textWas.x + 10) << "the drag moved its own layer";
            EXPECT_FLOAT_EQ(At(textId).location.y, textWas.y + 10);
        } else {
            EXPECT_FLOAT_EQ(At(textId).location.x, textWas.x);
            EXPECT_FLOAT_EQ(At(textId).location.y, textWas.y);
            EXPECT_EQ(Count(), textId + 1) << "the ghost is gone";
        }

        // Once the press is over, the same right press picks the other layer, and the wheel zooms.
        ASSERT_TRUE(button(on, MOUSEEVENTF_RIGHTDOWN));
        ASSERT_TRUE(PumpUntil([&] { return view.doc.layers.currentId == other; })) << "picked by the right press";
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, on, MOUSEEVENTF_RIGHTUP));
        ASSERT_TRUE(PumpUntil([&] { return At(other).picked == 0 && At(other).visible == 1; }));
        if (other == textId) {
            // The text's menu: closed again.
            ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetActiveMenu() != nullptr; }));
            CBCGPPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
            ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetActiveMenu() == nullptr; }));
        }
        ASSERT_TRUE(testsupport::MouseAt(view.m_hWnd, on, MOUSEEVENTF_WHEEL, WHEEL_DELTA));
        ASSERT_TRUE(PumpUntil([&] { return view.doc.zoom != zoom; })) << "the wheel zooms after the press";
        // The next page starts without this text.
        view.doc.layers.currentId = textId;
        ASSERT_TRUE(view.DeleteLayerKeepSlots());
    }
}

// Editing a text opens the sheet on the layer's own text, not on the prompt that the first key
// would replace; Cancel gives the text and its pixels back. The sheet is driven as the user
// would: a key typed into its box, then its Cancel button.
TEST_F(PageViewTest, EditingATextOpensOnItsTextAndCancelGivesItBack)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    CWordArtInfo style;
    LOGFONTW font = {};
    font.lfHeight = -48;
    font.lfWeight = FW_NORMAL;
    wcscpy_s(font.lfFaceName, L"Arial");
    style.SetLogFont(&font);
    style.SetText(L"kept");
    ASSERT_TRUE(view.AddTextLayer(style));
    const int layers = Count();
    const int text = view.doc.layers.currentId;
    const CLayerInfo before(At(text));

    ::KillTimer(nullptr, m_timer);   // the sheet is answered here
    std::wstring opened, typed;
    bool stepped = false;
    {
        testsupport::ModalStep step([&](HWND sheet) {
            const HWND edit = ::GetDlgItem(testsupport::ModalStep::CurrentPage(sheet), IDC_TEXT_EDIT);
            if (!edit)
                return false;
            wchar_t shown[256] = {};
            ::GetWindowTextW(edit, shown, 256);
            opened = shown;
            ::SendMessageW(edit, WM_CHAR, L'x', 1);
            if (const CLayerInfo* layer = view.doc.layers.GetLayer(text))
                typed = layer->wordArt.GetText();
            ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        view.OnEditText();
        stepped = step.Done();
    }
    m_timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    ASSERT_TRUE(stepped);
    EXPECT_EQ(L"kept", opened);
    EXPECT_NE(L"kept", typed);   // the key reached the layer while the sheet was open
    ASSERT_EQ(layers, Count());
    EXPECT_STREQ(L"kept", At(text).wordArt.GetText());
    EXPECT_TRUE(SamePicturePixels(before.displayed, At(text).displayed));
    EXPECT_EQ(text, view.doc.layers.currentId);
}

// Editing a text works on the shared style, as the other modes do: after OK the next new text
// starts with the colour and effect the sheet gave, at the style's own size rather than the
// size the text's frame gave it; Cancel gives the shared style back as it was.
TEST_F(PageViewTest, AnEditedTextHandsItsStyleToTheNextNewText)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    CWordArtInfo& shared = GetEditorAppState().defaultWordArt;
    const CWordArtInfo sharedBefore = shared;
    CWordArtInfo style;
    LOGFONTW font = {};
    font.lfHeight = -48;
    font.lfWeight = FW_NORMAL;
    wcscpy_s(font.lfFaceName, L"Arial");
    style.SetLogFont(&font);
    style.SetText(L"styled");
    shared = style;
    ASSERT_TRUE(view.AddTextLayer(style));
    const int text = view.doc.layers.currentId;
    // Enlarged by its frame: its font grows with it.
    view.doc.layers.GetLayer(text)->Resize(At(text).width * 3, At(text).height * 3, 0, true);
    ASSERT_LT(At(text).wordArt.m_LogFont.lfHeight, -100);
    const Gdiplus::ARGB red = 0xFFFF0000;

    ::KillTimer(nullptr, m_timer);   // the sheet is answered here
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const CWordArtInfo sharedAtEdit = shared;
        bool stepped = false;
        {
            testsupport::ModalStep step([&](HWND sheet) {
                ::SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
                const HWND page = testsupport::ModalStep::CurrentPage(sheet);
                const HWND effect = ::GetDlgItem(page, IDC_ADV_EFFECT);
                auto* colour = DYNAMIC_DOWNCAST(CBCGPColorButton, CWnd::FromHandlePermanent(::GetDlgItem(page, IDC_ADV_TEXT_COLOR)));
                if (!effect || !colour)
                    return false;
                ::SendMessageW(effect, CB_SETCURSEL, 1, 0);
                ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_ADV_EFFECT, CBN_SELCHANGE), LPARAM(effect));
                colour->SetColor(RGB(255, 0, 0));
                ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_ADV_TEXT_COLOR, BN_CLICKED), LPARAM(colour->m_hWnd));
                ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(ok ? IDOK : IDCANCEL, BN_CLICKED), 0);
                return true;
            });
            // The user's double click on the text: the sheet opens on its second press and takes
            // the release.
            view.SetSelectedLayer(text);
            const POINT on = CentreOf(text);
            view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
            view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
            view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(on.x, on.y));
            stepped = step.Done();
        }
        ASSERT_TRUE(stepped);
        EXPECT_EQ(0, host.replaces);
        if (!ok) {
            EXPECT_EQ(shared.GetTextEffect(), sharedAtEdit.GetTextEffect());
            EXPECT_EQ(shared.GetTextColor1().GetValue(), sharedAtEdit.GetTextColor1().GetValue());
            EXPECT_EQ(shared.m_LogFont.lfHeight, sharedAtEdit.m_LogFont.lfHeight);
            EXPECT_NE(At(text).wordArt.GetTextColor1().GetValue(), red);
        } else {
            EXPECT_EQ(At(text).wordArt.GetTextColor1().GetValue(), red);
            EXPECT_EQ(shared.GetTextColor1().GetValue(), red);
            EXPECT_EQ(shared.GetTextEffect(), At(text).wordArt.GetTextEffect());
            EXPECT_NE(shared.GetTextEffect(), style.GetTextEffect());
            EXPECT_EQ(shared.m_LogFont.lfHeight, -48);
        }
        // The next new text, as the page maker's Text command makes it from the shared style: a
        // text of its own beside the edited one, which stays on the page as it was left.
        IPageToolHost& tools = view;
        view.SetSelectedLayer(-1);
        const int layers = Count();
        ASSERT_TRUE(tools.UpdateOrAddTextLayer(shared));
        ASSERT_EQ(layers + 1, Count());
        const CLayerInfo& added = At(Count() - 1);
        EXPECT_EQ(added.wordArt.GetTextColor1().GetValue(), shared.GetTextColor1().GetValue());
        EXPECT_EQ(added.wordArt.m_LogFont.lfHeight, shared.m_LogFont.lfHeight);
        EXPECT_EQ(LAYER_TEXT, At(text).type);
        EXPECT_EQ(1, At(text).visible);
        EXPECT_EQ(0, At(text).dragging);
        EXPECT_STREQ(L"styled", At(text).wordArt.GetText());
        if (ok) {
            EXPECT_EQ(added.wordArt.GetTextColor1().GetValue(), red);
            EXPECT_EQ(added.wordArt.m_LogFont.lfHeight, -48);
            EXPECT_LT(added.height, At(text).height / 2);
        }
    }
    m_timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    shared = sharedBefore;
}

using testsupport::MakeDrop;

TEST_F(PageViewTest, DroppedFilesFillThePlaceholdersThenComeAsNewPictures)
{
    const std::wstring a = Picture(L"a.png", RGB(200, 0, 0)), b = Picture(L"b.png", RGB(0, 200, 0)),
                       c = Picture(L"c.png", RGB(0, 0, 200)), d = Picture(L"d.png", RGB(200, 200, 0));
    const std::wstring notes = folder.At(L"notes.txt");
    ASSERT_TRUE(testsupport::TempFolder::Put(notes, "not a picture"));
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {a});
    const auto pathAt = [&](int index) {
        PagePicture picture;
        host.model.GetPicture(index, picture);
        return picture.path;
    };
    host.model.SetCurrentIndex(0);   // a real picture is current
    view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({b, notes, c, d})));
    Settle();
    // b fills the one placeholder; c and d come as new pictures; a stays where it was.
    ASSERT_EQ(4, host.model.GetPictureCount());
    EXPECT_EQ(a, pathAt(0));
    EXPECT_EQ(b, pathAt(1));
    EXPECT_EQ(c, pathAt(2));
    EXPECT_EQ(d, pathAt(3));
    EXPECT_EQ(3, host.model.GetCurrentIndex());
    EXPECT_EQ(1, host.droppedThumbnails.front());
    ASSERT_EQ(1u, host.notes.size());
    EXPECT_NE(std::wstring::npos, host.notes[0].find(L"notes.txt"));
    ExpectPageInOrder(false);
    // The dropped picture is shown in its slot.
    const CLayerInfo& right = At(2);
    EXPECT_GT(right.displayed.GetPixelColor(right.width / 2, right.height / 2, false).rgbGreen, 150);
}

// A file dropped with an empty slot selected lands in that slot.
TEST_F(PageViewTest, ADroppedFileFillsTheSelectedEmptySlot)
{
    const char* threeSlots = "<Slots Move=\"on\" Transparent=\"off\">"
                             "<Slot width=\"150\" height=\"150\"><box x=\"20\" y=\"100\" width=\"150\" height=\"150\"/></Slot>"
                             "<Slot width=\"150\" height=\"150\"><box x=\"220\" y=\"100\" width=\"150\" height=\"150\"/></Slot>"
                             "<Slot width=\"150\" height=\"150\"><box x=\"420\" y=\"100\" width=\"150\" height=\"150\"/></Slot>"
                             "</Slots>";
    const std::wstring a = Picture(L"a.png", RGB(200, 0, 0)), b = Picture(L"b.png", RGB(0, 200, 0));
    Show(Layout(L"three", 600, 400, threeSlots), PAGE_SCENE, {a});
    ASSERT_EQ(3, host.model.GetPictureCount());
    view.SetSelectedLayer(3);   // the third slot, empty
    ASSERT_EQ(LAYER_SLOT_PICTURE, view.doc.layers.currentType);
    view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({b})));
    Settle();
    PagePicture second, third;
    ASSERT_TRUE(host.model.GetPicture(1, second));
    ASSERT_TRUE(host.model.GetPicture(2, third));
    EXPECT_FALSE(second.hasPicture);
    EXPECT_TRUE(third.hasPicture);
    EXPECT_EQ(b, third.path);
}

// A free picture moved above a text stays bound to its layer when another picture comes in
// below the texts and pushes that layer up.
TEST_F(PageViewTest, APictureAboveATextKeepsItsLayerWhenAnotherComes)
{
    const std::wstring a = Picture(L"a.png", RGB(200, 0, 0)), b = Picture(L"b.png", RGB(0, 200, 0)),
                       c = Picture(L"c.png", RGB(0, 0, 200));
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE, {a, b});
    AddText(L"t");
    ASSERT_EQ(4, Count());
    view.doc.layers.currentId = 2;
    ASSERT_TRUE(view.MoveCurrentLayer(true));   // B above the text
    ASSERT_EQ(LAYER_TEXT, At(2).type);
    const uint32_t bLayer = At(3).serial;
    view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({c})));
    Settle();
    ASSERT_EQ(5, Count());
    EXPECT_EQ(LAYER_TEXT, At(3).type);
    for (int i = 0; i < host.model.GetPictureCount(); ++i) {
        PagePicture picture;
        ASSERT_TRUE(host.model.GetPicture(i, picture));
        SCOPED_TRACE(testing::Message() << "picture " << i);
        const int layer = view.LayerOfPicture(i);
        ASSERT_GE(layer, 1);
        ASSERT_LT(layer, Count());
        EXPECT_EQ(LAYER_IMAGE, At(layer).type);
        if (picture.path == b)
            EXPECT_EQ(bLayer, At(layer).serial);
    }
    EXPECT_GT(host.modifications, 0);
}

TEST_F(PageViewTest, FreePicturesWrapTheGridAndStayOnThePage)
{
    profile.values = {{L"RandomColumns", 3}, {L"RandomRows", 2}, {L"RandomSizeMin", 5000}, {L"RandomSizeMax", 5000}};
    view.SetPlacementProfile(&profile);
    std::vector<std::wstring> pictures;
    for (int i = 0; i < 7; ++i)
        pictures.push_back(Picture((L"p" + std::to_wstring(i) + L".png").c_str(), RGB(30 * i, 100, 200), 300, 200));
    pictures.push_back(Picture(L"huge.png", RGB(90, 90, 90), 2000, 1500));
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE, pictures);
    ASSERT_EQ(9, Count());
    ExpectPageInOrder(false);
    EXPECT_FLOAT_EQ(At(1).location.x, At(7).location.x);
    EXPECT_FLOAT_EQ(At(1).location.y, At(7).location.y);
    // The picture larger than the page (its width was limited on adding) sits at the page's corner.
    const CLayerInfo& huge = At(8);
    EXPECT_GE(huge.location.x, At(0).location.x);
    EXPECT_LE(huge.location.x + huge.width * view.doc.zoom, At(0).location.x + 1200 * view.doc.zoom + 1);
    EXPECT_EQ(1, At(1).shadowOn);
    EXPECT_EQ(1, At(1).borderOn);
    // Written back when the view goes.
    view.DestroyWindow();
    EXPECT_EQ(5000, profile.values[L"RandomSizeMin"]);
}

} // namespace

namespace {

TEST_F(PageViewTest, CommandsDuplicatePicturesAndMaterialsStayOnTop)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE, {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0))});
    AddText(L"text");
    ASSERT_TRUE(view.AddImageLayer(Picture(L"sticker.png", RGB(250, 200, 0), 900, 300).c_str()));
    EXPECT_EQ(LAYER_PAGE_MATERIAL, At(Count() - 1).type);
    EXPECT_EQ(400, At(Count() - 1).width);   // a third of the page, the aspect kept
    EXPECT_EQ(133, At(Count() - 1).height);

    // Duplicate on a free picture: a new picture of the model, laid in below the text.
    view.doc.layers.currentId = 2;
    view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_DUPLICATE);
    Settle();
    EXPECT_EQ(3, host.model.GetPictureCount());
    EXPECT_EQ(6, Count());
    ExpectPageInOrder(false);
    EXPECT_EQ(LAYER_IMAGE, At(3).type);

    // Locked by the command; a locked layer does not move and is not deleted.
    view.doc.layers.currentId = 4;
    view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_LOCKED);
    EXPECT_TRUE(At(4).locked);
    EXPECT_FALSE(view.DeleteLayerKeepSlots());
    view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_FRONT);
    EXPECT_EQ(LAYER_TEXT, At(4).type);
    view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_LOCKED);
    EXPECT_FALSE(At(4).locked);
    // A text on top duplicates as a text.
    view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_DUPLICATE);
    EXPECT_EQ(7, Count());
    EXPECT_EQ(LAYER_TEXT, At(6).type);

    // The current layer's picture on the clipboard.
    view.doc.layers.currentId = 5;
    ASSERT_TRUE(view.CopyLayerToClipboard());
    CZVImage pasted;
    ASSERT_TRUE(ReadClipboardPicture(view.m_hWnd, pasted));
    EXPECT_EQ(900u, pasted.GetWidth());
}

} // namespace

namespace {

TEST_F(PageViewTest, TheMenuKeyOpensTheTranslatedLayerMenu)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_SCENE, {Picture(L"a.png", RGB(200, 0, 0))});
    AddText(L"text");
    view.SetFocus();
    view.PostMessage(WM_KEYDOWN, VK_APPS, 0);
    ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetActiveMenu() != nullptr; }, 3000));
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
    // By the keyboard it opens at the text's corner.
    CRect shown;
    menu->GetWindowRect(&shown);
    CPoint corner = At(Count() - 1).frame.points[0];
    view.ClientToScreen(&corner);
    EXPECT_EQ(corner, shown.TopLeft());
    std::vector<std::wstring> texts;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->GetMenuItemID(i) != 0)
            texts.emplace_back(menu->GetMenuItemText(i).GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"Locked", L"Delete", L"Duplicate", L"Front", L"Back", L"Text...", L"Add shadow...",
                                         L"Add outline...", L"Options..."}),
              texts);
    // The states come from the view: a text may take the text sheet, not yet an outline.
    const auto item = [&](UINT id) {
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            if (menu->GetMenuItemID(i) == id)
                return i;
        return -1;
    };
    EXPECT_TRUE(menu->IsItemEnabled(item(ID_PAGE_LAYER_TEXT)));
    EXPECT_TRUE(menu->IsItemEnabled(item(ID_PAGE_LAYER_OUTLINE)));
    EXPECT_FALSE(menu->IsItemEnabled(item(ID_PAGE_LAYER_FRONT)));   // the text is on top
    // Choosing "Locked" locks the text.
    menu->ChooseItem(item(ID_PAGE_LAYER_LOCKED));
    PumpPending();
    EXPECT_TRUE(At(Count() - 1).locked);
    EXPECT_EQ(nullptr, CBCGPPopupMenu::GetActiveMenu());
    // Not on a slot picture.
    view.doc.layers.currentId = 1;
    view.OnLayerMenuRequest();
    EXPECT_EQ(nullptr, CBCGPPopupMenu::GetActiveMenu());
}

} // namespace

namespace {

// Drives the first visible dialog that the test's step accepts (the step says whether the dialog
// is the one it wants), once.
std::function<bool(HWND)> g_step;
bool g_stepDone = false;

BOOL CALLBACK StepDialog(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || !g_step(wnd))
        return TRUE;
    g_stepDone = true;
    return FALSE;
}

void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // A step that pumps messages (a permutation settling) must not be entered again by its timer.
    static bool s_stepping = false;
    if (s_stepping)
        return;
    if (!g_stepDone) {
        s_stepping = true;
        ::EnumThreadWindows(::GetCurrentThreadId(), StepDialog, 0);
        s_stepping = false;
    } else {
        testsupport::AnswerBoxes(nullptr, 0, 0, 0);   // the questions after the dialog
    }
}

void Press(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void ChooseItem(HWND dialog, int id, int item)
{
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, WPARAM(item), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(::GetDlgItem(dialog, id)));
}

class PageDialogTest : public PageViewTest {
protected:
    // Runs the dialog (or the command that opens it) with the step answering it; the queued
    // answers then answer the questions that follow.
    INT_PTR RunWith(const std::function<INT_PTR()>& run, std::function<bool(HWND)> step)
    {
        g_step = std::move(step);
        g_stepDone = false;
        ::KillTimer(nullptr, m_timer);
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, StepTimer);
        const INT_PTR result = run();
        ::KillTimer(nullptr, timer);
        m_timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        EXPECT_TRUE(g_stepDone);
        return result;
    }
    template <class Dialog>
    INT_PTR RunWith(Dialog& dialog, std::function<bool(HWND)> step)
    {
        return RunWith([&] { return dialog.DoModal(); }, std::move(step));
    }
};

TEST_F(PageDialogTest, RotateTurnsTheFreePictureAtOnceAndCancelPutsTheAngleBack)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE,
         {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0)), Picture(L"c.png", RGB(0, 0, 200))});
    view.doc.layers.currentId = 1;
    const CLayerInfo before(At(1));
    struct Case {
        int button;
        float angleAfter;
    } cases[] = {{IDCANCEL, before.angle}, {IDOK, float(3.14159265358979323846 / 2)}};
    for (const Case& c : cases) {
        float previewed = -1;
        CDlgPageLayerRotate dialog(&view);
        dialog.m_pageView = &view;
        dialog.m_angle = 0;
        const INT_PTR result = RunWith(dialog, [&](HWND wnd) {
            if (!::GetDlgItem(wnd, IDC_ROTATE_PRESET))
                return false;
            ChooseItem(wnd, IDC_ROTATE_PRESET, 4);   // "90°"
            previewed = At(1).angle;
            Press(wnd, c.button);
            return true;
        });
        EXPECT_EQ(c.button, result);
        EXPECT_EQ(float(3.14159265358979323846 / 2), previewed);
        EXPECT_EQ(c.angleAfter, At(1).angle);
        if (c.button == IDCANCEL) {
            EXPECT_EQ(before.location.x, At(1).location.x);
            EXPECT_TRUE(SamePicturePixels(before.displayed, At(1).displayed));
        } else {
            EXPECT_EQ(90, dialog.m_angle);
        }
    }
}

TEST_F(PageDialogTest, RotateOnASlotPictureTurnsTheSavedCropPicture)
{
    Show(Layout(L"two", 600, 400, kTwoSlots), PAGE_TEMPLATE, {Picture(L"a.png", RGB(200, 0, 0))});
    view.SetSelectedLayer(1);   // a slot's layer: its kind decides
    ASSERT_EQ(LAYER_SLOT_PICTURE, view.doc.layers.currentType);
    const float slotAngle = At(1).angle;
    CZVImage crop = Plain(40, 20, RGB(10, 120, 30));
    const CZVImage original(crop);
    int repaints = 0;
    for (int button : {IDCANCEL, IDOK}) {
        CDlgPageLayerRotate dialog(&view);
        dialog.m_pageView = &view;
        dialog.m_cropPicture = &crop;
        dialog.m_onCropChanged = [&] { ++repaints; };
        long turnedWidth = 0;
        RunWith(dialog, [&](HWND wnd) {
            if (!::GetDlgItem(wnd, IDC_ROTATE_PRESET))
                return false;
            ChooseItem(wnd, IDC_ROTATE_PRESET, 5);   // "180°", from the saved picture
            ChooseItem(wnd, IDC_ROTATE_PRESET, 4);   // "90°", again from the saved picture
            turnedWidth = long(crop.GetWidth());
            Press(wnd, button);
            return true;
        });
        EXPECT_EQ(20, turnedWidth);
        EXPECT_EQ(slotAngle, At(1).angle);
        if (button == IDCANCEL)
            EXPECT_TRUE(SamePicturePixels(original, crop));
        else
            EXPECT_EQ(40, long(crop.GetHeight()));
    }
    EXPECT_LE(5, repaints);
}

TEST(OutlineRules, ThicknessAndRadiusLimit)
{
    const int thickness[][2] = {{150, 100}, {100, 100}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& t : thickness)
        EXPECT_EQ(t[1], OutlineThickness(t[0])) << t[0];
    const int limits[][3] = {{200, 100, 50}, {1, 1, 0}, {0, 50, 0}, {-3, 10, 0}};
    for (const auto& l : limits)
        EXPECT_EQ(l[2], OutlineRadiusLimit(l[0], l[1])) << l[0] << " x " << l[1];
}

bool Shown(HWND dialog, int id)
{
    return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE;
}

int ShownNumber(HWND dialog, int id)
{
    return int(::GetDlgItemInt(dialog, id, nullptr, FALSE));
}

TEST_F(PageDialogTest, OutlineShowsLiveOnTheCurrentPictureAndCancelPutsItBack)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE,
         {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0)), Picture(L"c.png", RGB(0, 0, 200))});
    view.doc.layers.currentId = 1;
    At(1).borderWidth = 0;
    At(1).RenderImage();
    const CLayerInfo before(At(1));
    for (int shape : {0, 1, 4}) {
        CDlgOutline dialog(&view);
        dialog.m_view = &view;
        dialog.m_width = At(1).width;
        dialog.m_height = At(1).height;
        dialog.m_shape = shape;
        RunWith(dialog, [&](HWND wnd) {
            if (!::GetDlgItem(wnd, IDC_OUTLINE_WIDTH))
                return false;
            const bool round = shape == kOutlineRoundShape;
            for (int id : {IDC_OUTLINE_ROUND_LABEL, IDC_OUTLINE_ROUND, IDC_OUTLINE_ROUND_SLIDER})
                EXPECT_EQ(round, Shown(wnd, id)) << shape << ": " << id;
            ::SetDlgItemTextW(wnd, IDC_OUTLINE_WIDTH, L"150");
            EXPECT_EQ(100, ShownNumber(wnd, IDC_OUTLINE_WIDTH));
            ::SetDlgItemTextW(wnd, IDC_OUTLINE_WIDTH, L"0");
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, IDC_OUTLINE_COLOUR)));
            ::SetDlgItemTextW(wnd, IDC_OUTLINE_WIDTH, L"8");
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, IDC_OUTLINE_COLOUR)));
            ::SetDlgItemTextW(wnd, IDC_OUTLINE_ROUND, L"9999");
            EXPECT_EQ(OutlineRadiusLimit(dialog.m_width, dialog.m_height), ShownNumber(wnd, IDC_OUTLINE_ROUND));
            // The picture already carries the white outline: its left side's middle pixel.
            EXPECT_EQ(8, At(1).borderWidth);
            const RGBQUAD edge = At(1).displayed.GetPixelColor(2, long(At(1).displayed.GetHeight() / 2));
            EXPECT_EQ(255, edge.rgbGreen);
            Press(wnd, IDCANCEL);
            return true;
        });
        // The caller puts the layer back on Cancel; here the dialog alone ran.
        At(1).borderWidth = before.borderWidth;
        At(1).borderShape = before.borderShape;
        At(1).cornerRadius = before.cornerRadius;
        At(1).RenderImage();
    }
    // Through the view's command: Cancel gives the picture back pixel for pixel.
    RunWith([&] { view.OnAddOutline(); return INT_PTR(0); }, [&](HWND wnd) {
        if (!::GetDlgItem(wnd, IDC_OUTLINE_WIDTH))
            return false;
        ::SetDlgItemTextW(wnd, IDC_OUTLINE_WIDTH, L"12");
        Press(wnd, IDCANCEL);
        return true;
    });
    EXPECT_EQ(before.borderWidth, At(1).borderWidth);
    EXPECT_TRUE(SamePicturePixels(before.displayed, At(1).displayed));
}

TEST_F(PageDialogTest, OutlineOkAppliesToTheCurrentOrEveryUnlockedPicture)
{
    Show(Layout(L"free", 1200, 800), PAGE_FREE_SCENE,
         {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0)), Picture(L"c.png", RGB(0, 0, 200))});
    At(3).locked = 1;
    const int lockedWidth = At(3).borderWidth;
    const struct {
        int answer;
        const wchar_t* thickness;
        int first, second;
    } cases[] = {{IDNO, L"7", 7, At(2).borderWidth}, {IDYES, L"12", 12, 12}};
    for (const auto& c : cases) {
        view.doc.layers.currentId = 1;
        testsupport::g_answers = {c.answer};
        RunWith([&] { view.OnAddOutline(); return INT_PTR(0); }, [&](HWND wnd) {
            if (!::GetDlgItem(wnd, IDC_OUTLINE_WIDTH))
                return false;
            ::SetDlgItemTextW(wnd, IDC_OUTLINE_WIDTH, c.thickness);
            Press(wnd, IDOK);
            return true;
        });
        EXPECT_EQ(c.first, At(1).borderWidth);
        EXPECT_EQ(c.second, At(2).borderWidth);
        EXPECT_EQ(lockedWidth, At(3).borderWidth);
        EXPECT_EQ(c.first, view.m_outlineValue);
    }
    ASSERT_FALSE(testsupport::g_boxTexts.empty());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts.back().find(L"Apply outline to all layers ?"));
}

TEST(PlacementRules, SizesBetweenPixelsAndPercent)
{
    EXPECT_EQ(30, PlacementSizeShown(PlacementSizeRatio(300, 1000, 1), 1000, 0));
    EXPECT_EQ(300, PlacementSizeShown(PlacementSizeRatio(30, 1000, 0), 1000, 1));
    EXPECT_EQ(0.0f, PlacementSizeRatio(300, 0, 1));   // an empty page: no ratio
    EXPECT_EQ(0, PlacementSizeShown(0.5f, 0, 1));
    RandomPlacement swapped;
    swapped.angleMin = 390;
    swapped.angleMax = 330;
    const RandomPlacement ordered = PlacementFromRatios(swapped, 0.8f, 0.4f, 1000);
    EXPECT_EQ(400, ordered.sizeMin);
    EXPECT_EQ(800, ordered.sizeMax);
    EXPECT_EQ(330, ordered.angleMin);
    EXPECT_EQ(390, ordered.angleMax);
}

std::wstring ShownText(HWND dialog, int id)
{
    wchar_t text[64] = {};
    ::GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

TEST_F(PageDialogTest, PositionShowsPercentOrdersTheRangesAndPermutesThePage)
{
    Show(Layout(L"free", 1000, 800), PAGE_FREE_SCENE,
         {Picture(L"a.png", RGB(200, 0, 0)), Picture(L"b.png", RGB(0, 200, 0)), Picture(L"c.png", RGB(0, 0, 200))});
    std::vector<CLayerInfo> layers;
    view.CopyUpperLayers(layers);
    const RandomPlacement settings = view.GetRandomPlacement();
    view.doc.RebuildComposite();
    const CZVImage before(view.doc.composite);
    CDlgPosition dialog(&view);
    dialog.m_reference = 1000;
    dialog.m_sizeMin = 300;
    dialog.m_sizeMax = 400;
    dialog.m_onPermutation = [&](const RandomPlacement& chosen) {
        ASSERT_TRUE(view.ApplyRandomPlacement(chosen));
        Settle();
    };
    RunWith(dialog, [&](HWND wnd) {
        if (!::GetDlgItem(wnd, IDC_POSITION_PERMUTATION))
            return false;
        ChooseItem(wnd, IDC_POSITION_UNIT, 1);   // "Percent"
        EXPECT_EQ(30, ShownNumber(wnd, IDC_POSITION_SIZE_MIN));
        EXPECT_EQ(40, ShownNumber(wnd, IDC_POSITION_SIZE_MAX));
        EXPECT_EQ(L"%", ShownText(wnd, IDC_POSITION_SIZE_MIN_UNIT));
        ::SetDlgItemTextW(wnd, IDC_POSITION_SIZE_MIN, L"50");   // above the maximum
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_POSITION_DEFAULT_ANGLE, BN_CLICKED), 0);
        EXPECT_EQ(330, ShownNumber(wnd, IDC_POSITION_ANGLE_MIN));
        EXPECT_EQ(390, ShownNumber(wnd, IDC_POSITION_ANGLE_MAX));
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_POSITION_HORIZONTAL, BN_CLICKED), 0);
        EXPECT_EQ(0, ShownNumber(wnd, IDC_POSITION_ANGLE_MAX));
        ::CheckDlgButton(wnd, IDC_POSITION_UNORDERED, BST_CHECKED);
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_POSITION_UNORDERED, BN_CLICKED), 0);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wnd, IDC_POSITION_ROWS)));
        ::CheckDlgButton(wnd, IDC_POSITION_UNORDERED, BST_UNCHECKED);
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_POSITION_UNORDERED, BN_CLICKED), 0);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, IDC_POSITION_ROWS)));
        ::SetDlgItemTextW(wnd, IDC_POSITION_ROWS, L"3");
        ::SetDlgItemTextW(wnd, IDC_POSITION_COLUMNS, L"4");
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_POSITION_PERMUTATION, BN_CLICKED), 0);
        Press(wnd, IDCANCEL);
        return true;
    });
    EXPECT_EQ(1, dialog.m_applied);
    const RandomPlacement placed = view.GetRandomPlacement();
    EXPECT_EQ(400, placed.sizeMin);   // stored in order, as pixels
    EXPECT_EQ(500, placed.sizeMax);
    EXPECT_EQ(4, placed.columns);
    EXPECT_EQ(3, placed.rows);
    EXPECT_EQ(0, placed.unit);
    // Cancel: the caller gives back the layers and the settings.
    view.RestoreUpperLayers(layers);
    view.SetRandomPlacement(settings);
    view.doc.RebuildComposite();
    EXPECT_TRUE(SamePicturePixels(before, view.doc.composite));
}

TEST_F(PageDialogTest, PositionOnAnEmptyPageShowsNoSizes)
{
    CDlgPosition dialog;
    dialog.m_reference = 0;
    dialog.m_sizeMin = 300;
    RunWith(dialog, [&](HWND wnd) {
        if (!::GetDlgItem(wnd, IDC_POSITION_PERMUTATION))
            return false;
        EXPECT_EQ(0, ShownNumber(wnd, IDC_POSITION_SIZE_MIN));
        ChooseItem(wnd, IDC_POSITION_UNIT, 1);
        ::SetDlgItemTextW(wnd, IDC_POSITION_SIZE_MAX, L"20");
        ::SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDC_POSITION_PERMUTATION, BN_CLICKED), 0);
        Press(wnd, IDOK);
        return true;
    });
    EXPECT_EQ(0, dialog.m_applied);   // nothing to lay out
    const RandomPlacement settings = dialog.Settings();
    EXPECT_LE(settings.sizeMin, settings.sizeMax);
}

} // namespace
