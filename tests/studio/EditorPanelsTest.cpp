// The editor frame's panels in a real editor frame: the material list adding stickers as
// layers, a frame applied through its dialog, and the layer panel's cells, marks, menu and
// commands.
#include <gtest/gtest.h>
#include <functional>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "../browserui/ScreenPicture.h"
#include "EditorDialogs.h"
#include "KQMaterialListView.h"
#include "LayerInfo.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "ModeTestSupport.h"
#include "PopupMenu.h"
#include "QueuedBoxAnswers.h"
#include "StartupTables.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "WordArtInfo.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;

class CPanelsTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CPanelsTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CPanelsTestApp theApp;

class EditorPanelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SeedShippedData((BinDir() + L"\\Data").c_str());
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        theApp.m_pEditorFrame = frame;
        theApp.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        while (CMDIChildWnd* child = frame->MDIGetActive())
            child->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pEditorFrame = nullptr;
        PumpPending();
    }
    CPicEditView* Open()
    {
        if (!frame->OpenFileInEditor((BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()))
            return nullptr;
        return CMainFrame::ActiveEditView();
    }
    // The index of the list's entry whose file has the name, -1 when it never shows.
    static int EntryIndex(CKQResListView& list, const wchar_t* name)
    {
        list.WaitFolderWorker();
        int found = -1;
        PumpUntil([&] {
            for (int i = 0; i < list.GetItemCount() && found < 0; ++i) {
                const std::wstring path = list.GetResItemFileName(i).GetString();
                if (path.size() > wcslen(name) && path.compare(path.size() - wcslen(name), std::wstring::npos, name) == 0)
                    found = i;
            }
            return found >= 0;
        }, 15000);
        return found;
    }
    int MaterialIndex(const wchar_t* name) { return EntryIndex(frame->materialBar.view.list, name); }
    // Until each of the list's `count` entries has its own thumbnail (or the time is up).
    static bool ThumbnailsIn(CKQResListView& list, int count)
    {
        return PumpUntil([&] {
            for (int i = 0; i < list.GetItemCount(); ++i) {
                KQ_PIC_LIST_ITEM item;
                if (!list.GetItem(i, &item) || !item.pImage || item.pImage == list.GetLoadingImage() ||
                    item.pImage == &list.m_imgBroken)
                    return false;
            }
            return list.GetItemCount() == count;
        }, 20000);
    }

    // The lake, a sticker (current) and a text (hidden), in a panel 260 x 420.
    CPicEditView* ThreeLayers()
    {
        CPicEditView* view = Open();
        if (!view || !view->AddMaterialLayer((BinDir() + L"\\Data\\Material\\Fruit\\Apple.png").c_str()))
            return nullptr;
        CWordArtInfo text;
        text.SetText(L"Hello");
        if (!view->AddTextLayer(text) || view->doc.layers.layers.size() != 3)
            return nullptr;
        view->doc.layers.layers[2].visible = 0;
        view->doc.layers.currentId = 1;
        Panel().SetWindowPos(nullptr, 0, 0, 260, 420, SWP_NOMOVE | SWP_NOZORDER);
        frame->RefreshLayerList();
        return view;
    }
    CKQLayerListView& Panel() { return frame->layerBar.list; }
    const CKQLayerListView::Item* Cell(int layer)
    {
        for (const CKQLayerListView::Item& item : Panel().items)
            if (item.index == layer)
                return &item;
        return nullptr;
    }

    CMainFrame* frame = nullptr;
};

bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(EditorPanelsTest, DoubleClickedStickerBecomesTheCurrentLayer)
{
    CKQMaterialListView& list = frame->materialBar.view.list;
    const int love = MaterialIndex(L"\\Love.png");
    ASSERT_GE(love, 0) << "the Text stickers are not listed";
    EXPECT_TRUE(list.GetItemState(love) & KQLS_ADD_BUTTON);
    // Without a picture nothing is added, and the list keeps the double-click to itself.
    EXPECT_TRUE(list.OnItemDBClicked(love));

    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(1u, view->doc.layers.layers.size());
    // A single click only selects.
    EXPECT_TRUE(list.OnItemSingleSelected(love));
    EXPECT_EQ(1u, view->doc.layers.layers.size());

    EXPECT_TRUE(list.OnItemDBClicked(love));
    ASSERT_EQ(2u, view->doc.layers.layers.size());
    const CLayerInfo& sticker = view->doc.layers.layers[1];
    EXPECT_EQ(1, view->doc.layers.currentId);
    EXPECT_TRUE(sticker.displayed.AlphaIsValid());
    // Fitted into a third of the canvas.
    EXPECT_LE(sticker.width, view->doc.docWidth / 3 + 1);
    // The status bar tells the sticker's size at once, without a move of the pointer.
    CBCGPBaseRibbonElement* pane = frame->statusBar.FindElement(ID_STATUS_RECT);
    ASSERT_NE(pane, nullptr);
    const std::wstring size = L"W=" + std::to_wstring(sticker.width) + L",H=" + std::to_wstring(sticker.height) + L",";
    EXPECT_TRUE(PumpUntil([&] { return std::wstring(pane->GetText()).find(size) != std::wstring::npos; }, 30000))
        << std::string(size.begin(), size.end());
    // The add button does the same.
    EXPECT_TRUE(list.ItemAddBTClicked(love));
    EXPECT_EQ(3u, view->doc.layers.layers.size());
    EXPECT_EQ(2, view->doc.layers.currentId);

    // The layer panel lists the sticker as the current layer.
    CKQLayerListView& panel = frame->layerBar.list;
    PumpUntil([&] { return panel.GetItemCount() == 3; });
    EXPECT_EQ(3, panel.GetItemCount());
    EXPECT_TRUE(panel.GetItemState(2) & CKQLayerListView::STATE_CURRENT);
    EXPECT_FALSE(panel.GetItemState(0) & CKQLayerListView::STATE_CURRENT);
}

// The shipped frames over the lake as the Frame pane lists them, saved for a look at
// build/out/frame-list.png: every frame gives a thumbnail, whichever ways its mask allows, and a name
// in the language of the interface.
TEST_F(EditorPanelsTest, FrameListFramesTheOpenedPicture)
{
    ASSERT_NE(Open(), nullptr);
    CKQFrameListView list;
    ASSERT_TRUE(list.CreateEx(0, nullptr, L"frames", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 760), nullptr, 0));
    list.UpdatePreviewSource();
    list.UpdateResFolder(L"Data\\Frame\\Frame", -1);
    ASSERT_GE(EntryIndex(list, L"\\Stamp.png"), 0);
    ASSERT_TRUE(ThumbnailsIn(list, 8));
    list.DrawListView();
    PumpPending();
    EXPECT_TRUE(SaveWindowPicture(list.m_hWnd, OutFolder(L"") + L"\\frame-list.png"));
    std::vector<std::wstring> englishNames;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        KQ_PIC_LIST_ITEM item;
        ASSERT_TRUE(list.GetItem(i, &item));
        englishNames.push_back(list.ShownName(item.strText.GetString()).GetString());
    }

    // In Chinese each frame shows a name of its own in Chinese (build/out/frame-list-zh.png).
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    for (int i = 0; i < list.GetItemCount(); ++i) {
        KQ_PIC_LIST_ITEM item;
        ASSERT_TRUE(list.GetItem(i, &item));
        const std::wstring& english = englishNames[i];
        const std::wstring shown = list.ShownName(item.strText.GetString()).GetString();
        EXPECT_TRUE(!shown.empty() && shown[0] >= 0x4E00) << std::string(english.begin(), english.end());
        if (english == L"Walnut")
            EXPECT_EQ(shown, L"\u80e1\u6843\u6728");
    }
    list.DrawListView();
    PumpPending();
    EXPECT_TRUE(SaveWindowPicture(list.m_hWnd, OutFolder(L"") + L"\\frame-list-zh.png"));
    LoadCurrentLanguage();
    list.DestroyWindow();
}

// The "Text" stickers as the pane shows them, each with its add button and its name in the
// language of the interface, saved for a look at build/out/material-list.png.
TEST_F(EditorPanelsTest, MaterialListShowsTheTextStickers)
{
    CKQMaterialListView list;
    ASSERT_TRUE(list.CreateEx(0, nullptr, L"materials", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 420), nullptr, 0));
    list.UpdateResFolder(L"Data\\Material\\Text", -1);
    const int love = EntryIndex(list, L"\\Love.png");
    EXPECT_GE(love, 0);
    EXPECT_EQ(4, list.GetItemCount());
    EXPECT_TRUE(ThumbnailsIn(list, 4));
    list.DrawListView();
    PumpPending();
    EXPECT_TRUE(SaveWindowPicture(list.m_hWnd, OutFolder(L"") + L"\\material-list.png"));

    // In Chinese the stickers are named in Chinese (build/out/material-list-zh.png).
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    KQ_PIC_LIST_ITEM item;
    ASSERT_TRUE(list.GetItem(love, &item));
    EXPECT_EQ(L"\u7231", std::wstring(list.ShownName(item.strText.GetString()).GetString()));
    list.DrawListView();
    PumpPending();
    EXPECT_TRUE(SaveWindowPicture(list.m_hWnd, OutFolder(L"") + L"\\material-list-zh.png"));
    LoadCurrentLanguage();
    list.DestroyWindow();
}

TEST_F(EditorPanelsTest, AnUnreadableMaterialAddsNoLayer)
{
    CKQMaterialListView& list = frame->materialBar.view.list;
    const int love = MaterialIndex(L"\\Love.png");
    ASSERT_GE(love, 0);
    const std::wstring path = list.GetResItemFileName(love).GetString();
    std::vector<BYTE> kept = testsupport::ReadBytes(path);
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(testsupport::WriteBytes(path, std::vector<BYTE>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(list.AddMaterial(love));
    EXPECT_EQ(1u, view->doc.layers.layers.size());
    EXPECT_EQ(0, view->doc.layers.currentId);
    ASSERT_TRUE(testsupport::WriteBytes(path, kept));
}

TEST_F(EditorPanelsTest, FrameDialogOkKeepsOneStepCancelNone)
{
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    CKQFrameListView& list = frame->frameBar.list;
    const int classic = EntryIndex(list, L"\\Classic.png");
    ASSERT_GE(classic, 0) << "the shipped frames are not listed";
    view->doc.historyOn = 1;
    const int steps = view->doc.history.GetCount();
    const RGBQUAD before = view->doc.layers.layers[0].displayed.GetPixelColor(3, 3);
    const auto apply = [&](int button) {
        testsupport::g_answers = {button};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        list.ApplyFrame(classic, true);
        ::KillTimer(nullptr, timer);
        PumpPending();
    };
    const auto same = [](RGBQUAD a, RGBQUAD b) {
        return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
    };
    apply(IDCANCEL);
    EXPECT_EQ(steps, view->doc.history.GetCount());
    EXPECT_TRUE(same(before, view->doc.layers.layers[0].displayed.GetPixelColor(3, 3)));
    apply(IDOK);
    EXPECT_EQ(steps + 1, view->doc.history.GetCount());
    // The gilded moulding now lies over the corner of the lake.
    EXPECT_FALSE(same(before, view->doc.layers.layers[0].displayed.GetPixelColor(3, 3)));
    // Without show nothing opens.
    testsupport::g_boxTexts.clear();
    list.ApplyFrame(classic, false);
    EXPECT_TRUE(testsupport::g_boxTexts.empty());
}

// A photo frame on a text or a shape layer stays on it when the layer is resized afterwards.
TEST_F(EditorPanelsTest, AFramedTextOrShapeKeepsItsFrameThroughAResize)
{
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    CKQFrameListView& list = frame->frameBar.list;
    const int classic = EntryIndex(list, L"\\Classic.png");
    ASSERT_GE(classic, 0) << "the shipped frames are not listed";
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text" : "shape");
        if (text) {
            CWordArtInfo style;
            LOGFONTW font = *style.GetLogFont();
            font.lfHeight = -96;   // room for the frame's moulding
            wcscpy_s(font.lfFaceName, L"Arial");
            style.SetLogFont(&font);
            style.SetText(L"Hello");
            ASSERT_TRUE(view->AddTextLayer(style));
        } else {
            ShapeSettings shape;
            shape.shape = SHAPE_ELLIPSE;   // corners of its own transparent, as a text's
            shape.width = 160;
            shape.height = 90;
            shape.fillOn = 1;
            ASSERT_TRUE(view->AddShapeLayer(shape));
        }
        CLayerInfo* layer = view->doc.layers.GetCurrentLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->type, text ? LAYER_TEXT : LAYER_SHAPE);
        const auto framedCorner = [&] {
            const CLayerInfo* now = view->doc.layers.GetCurrentLayer();
            return now && now->displayed.IsValid() && now->displayed.GetPixelColor(2, 2, true).rgbReserved > 0 &&
                   now->displayed.GetPixelColor(2, static_cast<long>(now->displayed.GetHeight()) - 3, true).rgbReserved > 0;
        };
        const RGBQUAD plain = layer->displayed.GetPixelColor(2, 2, true);
        testsupport::g_answers = {IDOK, IDOK};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        list.ApplyFrame(classic, true);
        ::KillTimer(nullptr, timer);
        PumpPending();
        layer = view->doc.layers.GetCurrentLayer();
        ASSERT_NE(layer, nullptr);
        const RGBQUAD framed = layer->displayed.GetPixelColor(2, 2, true);
        EXPECT_TRUE(framed.rgbRed != plain.rgbRed || framed.rgbReserved != plain.rgbReserved) << "the frame is on the layer";
        ASSERT_TRUE(framedCorner());
        view->ResizeLayer(layer->width + 40, layer->height + 20);
        EXPECT_TRUE(framedCorner()) << "the frame stays through the resize";
    }
}

// Whatever commits a change of the picture, the layer panel shows it without being asked.
TEST_F(EditorPanelsTest, CommittedChangesRefreshTheLayerPanelThumbnails)
{
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    view->doc.historyOn = 1;
    CKQFrameListView& frames = frame->frameBar.list;
    const int classic = EntryIndex(frames, L"\\Classic.png");
    ASSERT_GE(classic, 0);
    CKQEffectListView& presets = frame->filterBar.list;
    ASSERT_TRUE(presets.LoadPresets((BinDir() + L"\\Data\\Editor\\Filter\\Basic.xml").c_str()));
    int negative = -1;
    for (size_t i = 0; i < presets.m_presets.size(); ++i)
        if (presets.m_presets[i].command == 3)
            negative = int(i);
    ASSERT_GE(negative, 0);
    frame->RefreshLayerList();
    PumpPending();
    CKQLayerListView& panel = Panel();
    const struct {
        const char* change;
        std::function<void()> run;
    } changes[] = {
        {"frame", [&] { frames.ApplyFrame(classic, true); }},
        {"preset", [&] { presets.OnItemSingleSelected(negative); }},
        {"menu effect", [&] { frame->SendMessage(WM_COMMAND, 33055); }},   // Negative
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const int made = panel.thumbnailsMade, steps = view->doc.history.GetCount();
        testsupport::g_answers = {IDOK};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        c.run();
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(steps + 1, view->doc.history.GetCount());
        EXPECT_TRUE(PumpUntil([&] { return panel.thumbnailsMade == made + 1; }, 5000)) << panel.thumbnailsMade - made;
    }
}

// The first layer's name shows whole beside the current layer's mark at the panel's cell width.
TEST_F(EditorPanelsTest, TheBackgroundsNameShowsWholeInItsCell)
{
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    frame->RefreshLayerList();
    const CKQLayerListView::Item* background = Cell(0);
    ASSERT_TRUE(background);
    ASSERT_TRUE(background->state & CKQLayerListView::STATE_CURRENT);
    EXPECT_EQ(CStringW(TranslateString(L"Background")), background->name);
    HDC dc = ::GetDC(Panel().m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, Panel().NameFont());
    SIZE name = {};
    ::GetTextExtentPoint32W(dc, background->name, background->name.GetLength(), &name);
    ::SelectObject(dc, old);
    ::ReleaseDC(Panel().m_hWnd, dc);
    EXPECT_LE(name.cx, Panel().NameRect(*background).Width());
}

// The layer bar opens a whole row of cells high, the name bands in view, at every scale.
TEST_F(EditorPanelsTest, TheLayerBarHoldsAWholeRowOfCells)
{
    ASSERT_NE(Open(), nullptr);
    frame->RefreshLayerList();
    CRect client;
    Panel().GetClientRect(&client);
    EXPECT_GE(client.Height(), LayerListLayout::kTopMargin + Panel().layout.cellHeight) << "at "
        << globalData.m_dblImageScale << " times";
}

TEST_F(EditorPanelsTest, CellsShowBordersAndMarks)
{
    CPicEditView* view = ThreeLayers();
    ASSERT_NE(view, nullptr);
    CKQLayerListView& panel = Panel();
    ASSERT_EQ(3u, panel.items.size());
    const CKQLayerListView::Item* lake = Cell(0);
    const CKQLayerListView::Item* sticker = Cell(1);
    const CKQLayerListView::Item* text = Cell(2);
    ASSERT_TRUE(lake && sticker && text);
    const auto midLeft = [&](const CKQLayerListView::Item* cell) {
        return panel.PaintedPixel(cell->rect.left, cell->rect.CenterPoint().y);
    };
    const auto markAt = [&](const CRect& mark) { return panel.PaintedPixel(mark.left + 2, mark.CenterPoint().y); };
    // Orange border and the orange corner mark on the current layer, grey borders elsewhere.
    EXPECT_EQ(CKQLayerListView::kCurrentBorder, midLeft(sticker)) << ColorText(midLeft(sticker));
    EXPECT_EQ(CKQLayerListView::kBorder, midLeft(lake)) << ColorText(midLeft(lake));
    EXPECT_TRUE(Near(CKQLayerListView::kCurrentBorder, markAt(panel.CornerMarkRect(sticker->rect))))
        << ColorText(markAt(panel.CornerMarkRect(sticker->rect)));
    EXPECT_FALSE(Near(CKQLayerListView::kCurrentBorder, markAt(panel.CornerMarkRect(lake->rect))));
    // The hidden mark on the text only: its red stroke across the middle.
    const COLORREF stroke = panel.PaintedPixel(panel.HiddenMarkRect(text->rect).CenterPoint().x,
                                               panel.HiddenMarkRect(text->rect).CenterPoint().y);
    EXPECT_TRUE(GetRValue(stroke) > 150 && GetGValue(stroke) < 120) << ColorText(stroke);
    const COLORREF plain = panel.PaintedPixel(panel.HiddenMarkRect(lake->rect).CenterPoint().x,
                                              panel.HiddenMarkRect(lake->rect).CenterPoint().y);
    EXPECT_FALSE(GetRValue(plain) > 150 && GetGValue(plain) < 120) << ColorText(plain);
    // Every layer has a name: the sticker's is given when it is added.
    EXPECT_FALSE(sticker->name.IsEmpty());
    // Each cell shows its layer's picture: the lake's middle is not the list's background.
    EXPECT_NE(panel.background, panel.PaintedPixel(lake->rect.CenterPoint().x, lake->rect.top + 20));

    // The picture for a look: build/out/layer-panel.png.
    PumpPending();
    CRect rect;
    panel.GetWindowRect(&rect);
    CZVImage shot;
    {
        CClientDC dc(&panel);
        CDC copy;
        copy.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
        CBitmap* old = copy.SelectObject(&bitmap);
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                copy.SetPixel(x, y, panel.PaintedPixel(x, y));
        copy.SelectObject(old);
        ASSERT_TRUE(shot.CreateFromHBITMAP(HBITMAP(bitmap.GetSafeHandle())));
    }
    EXPECT_TRUE(shot.SaveFile((OutFolder(L"") + L"\\layer-panel.png").c_str(), CXIMAGE_FORMAT_PNG));

    // Locked and current: the padlock takes the corner mark's place.
    view->doc.layers.layers[1].locked = 1;
    frame->RefreshLayerList();
    sticker = Cell(1);
    ASSERT_NE(sticker, nullptr);
    EXPECT_FALSE(Near(CKQLayerListView::kCurrentBorder, markAt(panel.CornerMarkRect(sticker->rect))))
        << ColorText(markAt(panel.CornerMarkRect(sticker->rect)));
    const CRect corner = panel.CornerMarkRect(sticker->rect);
    const int side = corner.Height();
    const COLORREF padlock = panel.PaintedPixel(corner.right - side + side * 6 / 24, corner.top + side * 18 / 24);
    EXPECT_TRUE(Near(RGB(240, 190, 50), padlock, 40)) << ColorText(padlock);
}

TEST_F(EditorPanelsTest, MenuStatesByTarget)
{
    CPicEditView* view = ThreeLayers();
    ASSERT_NE(view, nullptr);
    CKQLayerListView& panel = Panel();
    const UINT ids[] = {ID_LAYER_VISIBLE, ID_LAYER_LOCKED, ID_LAYER_DUPLICATE, ID_LAYER_DELETE, ID_LAYER_FRONT,
                        ID_LAYER_BACK, ID_LAYER_RENAME, ID_LAYER_OPTIONS, ID_LAYER_EDIT_TEXT};
    const struct {
        int target;
        bool enabled[9];
    } cases[] = {
        {0, {true, false, true, false, false, false, false, false, false}},
        {1, {true, true, true, true, true, false, true, true, false}},
        {2, {true, true, true, true, false, true, true, true, true}},
        {3, {false, false, false, false, false, false, false, false, false}},   // gone meanwhile
    };
    for (const auto& c : cases) {
        panel.menuTarget = c.target;
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(c.enabled[i], panel.MenuItemEnabled(ids[i])) << "target " << c.target << ", item " << ids[i];
    }
    bool checked = false;
    panel.menuTarget = 2;
    panel.MenuItemEnabled(ID_LAYER_VISIBLE, &checked);
    EXPECT_FALSE(checked);   // the hidden text
    panel.menuTarget = 0;
    panel.MenuItemEnabled(ID_LAYER_VISIBLE, &checked);
    EXPECT_TRUE(checked);

    // "Text" on the text layer opens the sheet on it.
    testsupport::RecordingTextSheet sheet;
    view->doc.layers.currentId = 2;
    panel.menuTarget = 2;
    EditorDialogs* before = SetEditorDialogs(&sheet);
    panel.SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
    SetEditorDialogs(before);
    EXPECT_EQ(sheet.newText, std::vector<bool>({false}));
    // Locked, the text takes no edit: its "Text" is off, in this menu as in the canvas's.
    view->doc.layers.layers[2].locked = 1;
    EXPECT_FALSE(panel.MenuItemEnabled(ID_LAYER_EDIT_TEXT));
    EXPECT_FALSE(GetLayerMenuItemState(ID_LAYER_EDIT_TEXT, view->doc.layers).enabled);
}

TEST_F(EditorPanelsTest, ClicksAndCommandsReachTheDocument)
{
    CPicEditView* view = ThreeLayers();
    ASSERT_NE(view, nullptr);
    CKQLayerListView& panel = Panel();
    const CRect lake = Cell(0)->rect;
    // A click makes a layer current.
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(lake.CenterPoint().x, lake.CenterPoint().y));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(lake.CenterPoint().x, lake.CenterPoint().y));
    EXPECT_EQ(0, view->doc.layers.currentId);
    EXPECT_TRUE(panel.GetItemState(0) & CKQLayerListView::STATE_CURRENT);

    // A right click beside the cells opens no menu and changes nothing.
    panel.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    panel.SendMessage(WM_CONTEXTMENU, WPARAM(panel.m_hWnd), MAKELPARAM(100, 100));
    EXPECT_EQ(-1, panel.menuTarget);
    EXPECT_EQ(nullptr, CBCGPPopupMenu::GetActiveMenu());
    EXPECT_EQ(0, view->doc.layers.currentId);

    // On the text: the menu target and current layer; Visible shows it again, and hides it, each
    // a step of its own that marks the picture; Undo shows it again.
    const CRect text = Cell(2)->rect;
    panel.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(text.CenterPoint().x, text.CenterPoint().y));
    EXPECT_EQ(2, panel.menuTarget);
    EXPECT_EQ(2, view->doc.layers.currentId);
    view->doc.history.MarkSaved();
    const int steps = view->doc.history.GetCount();
    panel.SendMessage(WM_COMMAND, ID_LAYER_VISIBLE);
    EXPECT_EQ(1, view->doc.layers.layers[2].visible);
    EXPECT_EQ(steps + 1, view->doc.history.GetCount());
    EXPECT_TRUE(view->IsModified());
    EXPECT_TRUE(panel.GetItemState(2) & CKQLayerListView::STATE_VISIBLE);
    // The current layer moved meanwhile: the menu's target is the one that changes.
    view->doc.layers.currentId = 0;
    panel.SendMessage(WM_COMMAND, ID_LAYER_VISIBLE);
    EXPECT_EQ(0, view->doc.layers.layers[2].visible);
    EXPECT_EQ(1, view->doc.layers.layers[0].visible);
    EXPECT_EQ(steps + 2, view->doc.history.GetCount());
    EXPECT_FALSE(panel.GetItemState(2) & CKQLayerListView::STATE_VISIBLE);
    view->Undo();
    EXPECT_EQ(1, view->doc.layers.layers[2].visible);
    EXPECT_TRUE(view->IsModified());

    // From the keyboard the menu opens at the current cell.
    panel.SendMessage(WM_CONTEXTMENU, WPARAM(panel.m_hWnd), MAKELPARAM(-1, -1));
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
    ASSERT_NE(nullptr, menu);
    CRect shown, cell = text;
    menu->GetWindowRect(&shown);
    panel.ClientToScreen(&cell);
    EXPECT_TRUE(cell.PtInRect(shown.TopLeft())) << shown.left << "," << shown.top;
    menu->SendMessage(WM_CLOSE);
    PumpPending();

    // Duplicate, Front, Back and Delete reach the document; the panel follows each.
    const struct {
        UINT command;
        size_t layers;
        int current;
    } steps2[] = {
        {ID_LAYER_DUPLICATE, 4, 3},
        {ID_LAYER_BACK, 4, 2},
        {ID_LAYER_FRONT, 4, 3},
        {ID_LAYER_DELETE, 3, 2},
    };
    for (const auto& step : steps2) {
        panel.menuTarget = view->doc.layers.currentId;
        panel.SendMessage(WM_COMMAND, step.command);
        PumpPending();
        EXPECT_EQ(step.layers, view->doc.layers.layers.size()) << step.command;
        EXPECT_EQ(step.current, view->doc.layers.currentId) << step.command;
        EXPECT_EQ(step.layers, panel.items.size()) << step.command;
        EXPECT_TRUE(panel.GetItemState(step.current) & CKQLayerListView::STATE_CURRENT) << step.command;
    }

    // A click on a shape's cell hands the shape's own settings back: no step, after an Undo too,
    // so the redo step stays and the picture is not marked. Each click shows the clicked layer's
    // place and size in the status bar.
    ShapeSettings shape;
    shape.width = 60;
    shape.height = 40;
    shape.fillOn = 1;
    ASSERT_TRUE(view->AddShapeLayer(shape));
    const int shapeId = view->doc.layers.currentId;
    view->doc.layers.currentId = 1;
    view->doc.layers.layers[1].location.x += 5;
    view->doc.UpdateLayerOrigin(&view->doc.layers.layers[1]);
    view->doc.CommitCurrentLayer(FALSE);
    view->Undo();
    view->doc.history.MarkSaved();
    frame->RefreshLayerList();
    const int records = view->doc.history.GetCount(), position = view->doc.history.position;
    ASSERT_LT(position + 1, records);
    const auto click = [&](int id) {
        const CKQLayerListView::Item* cell = Cell(id);
        ASSERT_NE(nullptr, cell) << id;
        const CPoint at = cell->rect.CenterPoint();
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        PumpPending();
    };
    const auto expectStatusOf = [&](int id) {
        const CLayerInfo& layer = view->doc.layers.layers[size_t(id)];
        const std::wstring size = L"(W=" + std::to_wstring(layer.width) + L",H=" + std::to_wstring(layer.height) + L",";
        std::wstring shown;
        EXPECT_TRUE(PumpUntil([&] {
            shown = frame->statusBar.FindElement(ID_STATUS_RECT)->GetText();
            return id == 0 ? shown.empty() : shown.find(size) != std::wstring::npos;
        })) << "layer " << id << " shows " << std::string(shown.begin(), shown.end());
    };
    for (const int id : {shapeId, 2, 0, shapeId}) {
        click(id);
        EXPECT_EQ(id, view->doc.layers.currentId);
        EXPECT_EQ(records, view->doc.history.GetCount()) << id;
        EXPECT_EQ(position, view->doc.history.position) << id;
        EXPECT_FALSE(view->IsModified()) << id;
        expectStatusOf(id);
    }
    view->Redo();
    EXPECT_EQ(position + 1, view->doc.history.position);

    // Shapes whose state no step of their own holds: one of an opened project (its state is the
    // one it was opened with) and one older than a Hide all (the whole list's step holds it). A
    // click keeps the title, the steps and the redo step.
    const auto expectClickRecordsNothing = [&](CPicEditView* on, int shapeLayer) {
        // A redo step to keep: the sticker nudged, and the nudge undone.
        on->doc.layers.currentId = 1;
        ASSERT_TRUE(on->doc.NudgeCurrentLayer(3, 0));
        on->Undo();
        on->doc.history.MarkSaved();
        frame->RefreshLayerList();
        const int kept = on->doc.history.GetCount(), at = on->doc.history.position;
        ASSERT_LT(at + 1, kept);
        CString before;
        frame->MDIGetActive()->GetWindowText(before);
        click(shapeLayer);
        EXPECT_EQ(shapeLayer, on->doc.layers.currentId);
        EXPECT_EQ(kept, on->doc.history.GetCount());
        EXPECT_EQ(at, on->doc.history.position);
        EXPECT_FALSE(on->IsModified());
        PumpPending();
        CString after;
        frame->MDIGetActive()->GetWindowText(after);
        EXPECT_EQ(std::wstring(before), std::wstring(after));
        on->Redo();
        EXPECT_EQ(at + 1, on->doc.history.position);
    };
    {
        SCOPED_TRACE("a shape older than a Hide all");
        frame->SendMessage(WM_COMMAND, ID_LAYER_HIDE_ALL);
        ASSERT_FALSE(view->doc.layers.layers[size_t(shapeId)].visible);
        expectClickRecordsNothing(view, shapeId);
    }
    {
        SCOPED_TRACE("a shape of an opened project");
        testsupport::TempFolder folder;
        const std::wstring project = folder.At(L"shapes.kqd");
        ASSERT_TRUE(view->doc.SaveProject(project.c_str()));
        ASSERT_TRUE(frame->OpenFileInEditor(project.c_str()));
        CPicEditView* opened = CMainFrame::ActiveEditView();
        ASSERT_NE(opened, view);
        ASSERT_EQ(LAYER_SHAPE, opened->doc.layers.layers[size_t(shapeId)].type);
        expectClickRecordsNothing(opened, shapeId);
    }
}

TEST_F(EditorPanelsTest, ThumbnailsAreMadeOnlyForChangedLayers)
{
    CPicEditView* view = ThreeLayers();
    ASSERT_NE(view, nullptr);
    CKQLayerListView& panel = Panel();
    const int made = panel.thumbnailsMade;
    // Repaints, hovering and reloads with nothing changed make none.
    for (int i = 0; i < 5; ++i) {
        const CRect cell = panel.items[size_t(i % 3)].rect;
        panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        frame->RefreshLayerList();
    }
    EXPECT_EQ(made, panel.thumbnailsMade);
    // A layer painted over is made again, alone.
    CLayerInfo& sticker = view->doc.layers.layers[1];
    const long w = long(sticker.displayed.GetWidth()), h = long(sticker.displayed.GetHeight());
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w / 2; ++x)
            sticker.displayed.SetPixelColor(x, y, RGBQUAD{255, 0, 0, 255}, true);
    frame->RefreshLayerList();
    EXPECT_EQ(made + 1, panel.thumbnailsMade);
}

} // namespace
