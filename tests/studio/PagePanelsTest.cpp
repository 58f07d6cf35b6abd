// The page and combine panels in real windows, with a recording frame in front that holds a real
// page model: the crop control driven by mouse messages, the layout lists over fixture folders,
// the source list's clicks, deletes, swaps and tool bar, and the frame list's page branch.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "KQFrameListView.h"
#include "KQMaterialListView.h"
#include "KQPPopupWindow.h"
#include "KQSceneListView.h"
#include "KQSrcListView.h"
#include "LoopbackHttpServer.h"
#include "LumivoToolsApp.h"
#include "PageModeHost.h"
#include "PagePanelsIds.h"
#include "QueuedBoxAnswers.h"
#include "TestSupport.h"
#include "ToolHost.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"
#include "ZVShotsCtrl.h"

namespace {

using testsupport::TempFolder;

// The global application the panels run under. Tests point its main window at the fake frame and
// fill its command-line file list. The registry key and context-menu manager are set in the
// constructor because the object is built once, before any test runs.
class CPanelsTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CPanelsTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
    }
};
CPanelsTestApp theApp;

// Registry root for the scene and material lists' favourites. TearDown deletes the whole tree, so
// no favourite outlasts a test.
const wchar_t kFavoriteKey[] = L"Software\\LumivoTest\\PagePanelsFavorites";

CZVImage Solid(long width, long height, COLORREF colour)
{
    CZVImage picture;
    picture.Create(width, height, 24);
    // RGBQUAD holds blue, green and red in that order, so the COLORREF's parts are taken apart and
    // set in reverse.
    picture.SetRectColor(RECT{0, 0, width, height}, RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0});
    return picture;
}

CRotateTracker CropFrame(int left, int top, int width, int height)
{
    CRotateTracker frame;
    // Four corners run clockwise from the top left, then a fifth point sits centred above the top
    // edge by rotateGap. CropFrame(50, 50, 100, 50) gives corners (50,50), (150,50), (150,100),
    // (50,100) and that point at (100, 50 - rotateGap).
    const POINT corners[5] = {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height},
                              {left + width / 2, top - frame.rotateGap}};
    frame.SetPoints(corners);
    // Handle rectangles are built from the points here, so presses on the frame's edges in the
    // drag tests land on a handle.
    frame.UpdateHandleRects();
    return frame;
}

CLayerInfo NamedLayer(const wchar_t* name)
{
    CLayerInfo layer;
    layer.name = name;
    return layer;
}

// The page maker (or the combiner) as the panels see it: a real page model, and a record of every
// call of the frame and its view.
class CFakePageFrame : public CFrameWnd, public IPageModeHost {
    // Lets RUNTIME_CLASS name this frame when it is registered as the tool host.
    DECLARE_DYNAMIC(CFakePageFrame)
public:
    // Switched by PanelsTest::Use together with the tool host registration. The panels read it
    // through GetPageMode.
    PageMode mode = PageMode::Pages;
    // The one model every panel works on. The overrides that defer to IPageModeHost change it; the
    // recorded-only ones leave it as it is.
    CPagesManage pages;
    // Calls in the order made. Tests compare the whole vector, so an extra or reordered call fails
    // them.
    std::vector<std::wstring> calls;

    bool modified = false;
    int32_t framePageKind = 1, viewPageKind = 1;
    // -99 is a value no panel writes here, so a test can tell whether the setter ran.
    int selectedLayer = -99, layerKind = -99, refreshes = 0, loadingState = 0;
    bool animation = false;
    int percent = -1;
    std::wstring templateName;
    bool painting = false;
    std::vector<CLayerInfo> upper;                 // the page's layers above the background
    RandomPlacement placement;
    // When it is empty, RunPlacementDialog answers IDCANCEL as if the dialog were cancelled.
    std::function<INT_PTR(PlacementDialogValues&)> dialog;
    // Paths handed over by AddPictureFiles, appended on each call, so a second hand-over shows as
    // extra entries.
    std::vector<std::wstring> added;
    bool gate = false;
    // Returned by HasViewWindow. The material test clears it to see AddMaterial refuse.
    bool viewWindow = true;
    CZVShotsCtrl shots;
    CKQSrcListView list;
    // Only a window handle is needed: the combiner's click posts an update to it, which the test
    // takes off the queue.
    CWnd imageBar;

    bool Open()
    {
        // A visible popup at (20, 20), 900 by 540. WS_CLIPCHILDREN keeps the frame from painting
        // over its panels.
        if (!CreateEx(0, AfxRegisterWndClass(0), L"Pages", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                      CRect(20, 20, 920, 560), nullptr, 0))
            return false;
        // Crop control with id 1, source list with id 2, and a hidden one-pixel image bar with id
        // 3. The && chain stops at the first creation that fails and reports false.
        return shots.Create(CRect(10, 10, 330, 250), this, 1) &&
               list.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 260, 330, 530), this, 2) &&
               imageBar.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 1, 1), this, 3);
    }
    // The fixture owns the frame: its window going must not delete it.
    void PostNcDestroy() override {}
    // Matches whole recorded strings only, so Called(L"LayOut") is not true for a call recorded as
    // "LayOut <path>".
    bool Called(const std::wstring& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    void Record(const std::wstring& call) { calls.push_back(call); }

    PageMode GetPageMode() const override { return mode; }
    CPagesManage& GetPages() override { return pages; }
    void ExchangePictures(int a, int b) override
    {
        Record(L"ExchangePictures " + std::to_wstring(a) + L" " + std::to_wstring(b));
        // The swap reaches the model, so after the list's exchange the test reads the moved paths
        // back.
        pages.SwapPictureContents(a, b);
    }
    bool SetCurrentFrame(const CRotateTracker& frame) override
    {
        Record(L"SetCurrentFrame");
        // IPageModeHost's own body does the work, so the frame written lands in the model, where
        // the crop test reads it.
        return IPageModeHost::SetCurrentFrame(frame);
    }
    bool SetPictureFrame(int index, const CRotateTracker& frame) override
    {
        Record(L"SetPictureFrame " + std::to_wstring(index));
        return IPageModeHost::SetPictureFrame(index, frame);
    }
    // Recorded only: the render worker is the model's own business.
    void QueuePicture(int index) override { Record(L"QueuePicture " + std::to_wstring(index)); }
    void QueueAllPictures() override { Record(L"QueueAllPictures"); }
    void StopRendering() override { Record(L"StopRendering"); }
    void ClearPages() override
    {
        Record(L"ClearPages");
        IPageModeHost::ClearPages();
    }
    void RemoveAllPictures() override
    {
        Record(L"RemoveAllPictures");
        IPageModeHost::RemoveAllPictures();
    }
    void ClearResults() override { Record(L"ClearResults"); }
    bool SyncWithTemplate() override
    {
        Record(L"SyncWithTemplate");
        return IPageModeHost::SyncWithTemplate();
    }

    // Only the flag is set. Tests reset it before each case, so a stale true cannot pass.
    void SetModified() override { modified = true; }
    int32_t GetFramePageKind() override { return framePageKind; }
    void RefreshImageBar() override { Record(L"RefreshImageBar"); }
    void ReloadTemplate() override { Record(L"ReloadTemplate"); }
    void DeleteCurrentPicture() override
    {
        Record(L"DeleteCurrentPicture");
        // Removes the picture at the model's current index. The list must therefore have made the
        // clicked one current before the frame is asked to delete.
        pages.RemovePicture(pages.GetCurrentIndex());
    }
    void ReplaceCurrentPicture() override { Record(L"ReplaceCurrentPicture"); }
    void OnAddPicture() override { Record(L"OnAddPicture"); }
    void AddPictureFiles(const std::vector<std::wstring>& paths) override { added.insert(added.end(), paths.begin(), paths.end()); }
    CWnd* GetImageBar() override { return &imageBar; }
    CZVShotsCtrl* GetShotsCtrl() override { return &shots; }
    CKQSrcListView* GetSourceList() override { return &list; }
    void ApplyLayout() override { Record(L"ApplyLayout"); }
    bool MaterialGatesSourceButtons() override { return gate; }
    // Acts on the list's buttons directly. The material test checks that the two end up disabled
    // only when gate is set.
    void DisableSourceShadowAndOutline() override
    {
        list.EnableButton(SRCLV_CMD_SHADOW, false);
        list.EnableButton(SRCLV_CMD_OUTLINE, false);
    }
    // Posting makes the refresh asynchronous, so tests pump messages before reading the list.
    void PostSourceListUpdate() override { list.PostUpdateView(); }

    bool HasViewWindow() override { return viewWindow; }
    void FocusView() override {}
    void SetSelectedLayer(int layer) override { selectedLayer = layer; }
    void SetCurrentLayerKind(int kind) override { layerKind = kind; }
    void RequestRefresh() override { ++refreshes; }
    void SetLoadingState(int state) override { loadingState = state; }
    // The text is ignored. The failed-download test watches the flag fall back to false.
    void ShowLoadingAnimation(bool show, int p, const wchar_t*) override
    {
        animation = show;
        percent = p;
    }
    int32_t GetViewPageKind() override { return viewPageKind; }
    void SetTemplateName(const wchar_t* path) override { templateName = path; }
    void SetPaintingFlag() override { painting = true; }
    // As the frame's: the layout opened becomes the page's, named and of the frame's kind, and
    // the page is laid out anew for it there (the pass of the old one stopped).
    bool LayOut(const wchar_t* path) override
    {
        // The path is part of the record, so tests search inside it for the layout's file name.
        Record(std::wstring(L"LayOut ") + path);
        templateName = path;
        pages.m_template.m_pageKind = framePageKind;
        return true;
    }
    void SetBackgroundImage(const CZVImage& picture) override
    {
        // Only the width is recorded. The free-scene fixtures are 64 wide, so a background set
        // from one reads "SetBackgroundImage 64".
        Record(L"SetBackgroundImage " + std::to_wstring(picture.GetWidth()));
    }
    void RemoveSlotLayers() override { Record(L"RemoveSlotLayers"); }
    void OnAddShadow() override { Record(L"OnAddShadow"); }
    void OnAddOutline() override { Record(L"OnAddOutline"); }
    bool AddImageLayer(const wchar_t* path) override
    {
        Record(std::wstring(L"AddImageLayer ") + path);
        return true;
    }
    // The upper layers plus one for the background.
    int GetLayerCount() override { return int(upper.size()) + 1; }
    // The random placement test expects the dialog's reference to come out as 800 from this size.
    SIZE GetCanvasSize() override { return SIZE{800, 600}; }
    void CopyUpperLayers(std::vector<CLayerInfo>& layers) override { layers = upper; }
    // Replaces the layers wholesale. This is how a cancelled random placement puts back the three
    // layers copied before the dialog.
    void RestoreUpperLayers(const std::vector<CLayerInfo>& layers) override { upper = layers; }
    RandomPlacement GetRandomPlacement() override { return placement; }
    void SetRandomPlacement(const RandomPlacement& settings) override { placement = settings; }
    INT_PTR RunPlacementDialog(PlacementDialogValues& values) override { return dialog ? dialog(values) : IDCANCEL; }
};
IMPLEMENT_DYNAMIC(CFakePageFrame, CFrameWnd)

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode and the tool host kind are registered before the frame window exists.
        Use(PageMode::Pages);
        ASSERT_TRUE(frame.Open());
        // The panels find their host through the application's main window. Clearing it makes them
        // act as if another frame were in front.
        theApp.m_pMainWnd = &frame;
        // Queued message-box answers and recorded box texts are shared across tests, so each test
        // starts with them empty.
        testsupport::g_answers.clear();
        testsupport::g_boxTexts.clear();
    }
    void TearDown() override
    {
        // SetUp is undone in reverse: the main window is detached and the host unregistered before
        // the frame is destroyed; then popups are closed and favourites deleted.
        theApp.m_pMainWnd = nullptr;
        UnregisterToolHostFrame(RUNTIME_CLASS(CFakePageFrame));
        // Open may have failed in SetUp, leaving no window to destroy.
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
        CloseAllPopupWnd();
        RegDeleteTreeW(HKEY_CURRENT_USER, kFavoriteKey);
    }
    void Use(PageMode mode)
    {
        frame.mode = mode;
        // Each call re-registers the same runtime class, as PageMaker for pages and as Combiner
        // otherwise.
        RegisterToolHostFrame(RUNTIME_CLASS(CFakePageFrame),
                              mode == PageMode::Pages ? ToolHostKind::PageMaker : ToolHostKind::Combiner, nullptr);
    }
    // Pictures 40 x 30 in the model; an empty path for a pasted one.
    void AddPictures(std::initializer_list<const wchar_t*> paths)
    {
        COLORREF colours[] = {RGB(220, 60, 60), RGB(60, 160, 60), RGB(60, 90, 220), RGB(230, 180, 40)};
        // Colours continue from the model's count, so pictures added in a later call still differ
        // in colour from the one before.
        int i = frame.pages.GetPictureCount();
        for (const wchar_t* path : paths)
            ASSERT_TRUE(frame.pages.AddImage(Solid(120, 90, colours[i++ % 4]), false, *path ? path : nullptr));
    }
    void Layout(int slots)
    {
        // No slots marks the model as having no template, which is the free layout.
        frame.pages.m_template.m_noTemplate = slots == 0;
        // The slots are written through the lock's handle, which is held until the function ends.
        auto locked = frame.pages.m_template.Lock();
        locked.ClearSlots();
        for (int i = 0; i < slots; ++i)
            locked.AddRectSlot(RECT{i * 100, 0, i * 100 + 90, 90});
    }

    CFakePageFrame frame;
};

// ---- the crop control ----

void Drag(CWnd& control, POINT from, POINT to)
{
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // One move halfway between the points comes before the last, so the control sees a move in
    // progress and not only the end. A drag from (150,75) to (190,75) passes (170,75).
    control.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    control.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    control.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

TEST_F(PanelsTest, CropDragWritesTheFrameIntoTheCurrentPictureAndQueuesIt)
{
    // Each mode starts from a fresh model, call record and modified flag, so the second pass
    // cannot read the first one's results.
    for (const PageMode mode : {PageMode::Pages, PageMode::Combiner}) {
        Use(mode);
        frame.calls.clear();
        frame.modified = false;
        frame.pages.Clear();
        AddPictures({L"C:\\a.png", L"C:\\b.png"});
        frame.pages.SetCurrentIndex(0);
        frame.shots.SetPicture(Solid(120, 90, RGB(200, 200, 200)));
        frame.shots.SetFrame(CropFrame(50, 50, 100, 50));
        frame.shots.SetAspect(2.0f);

        // The press lands on the middle of the right edge of the frame (x 50 to 150, y 50 to 100)
        // and drags it 40 to the right.
        Drag(frame.shots, POINT{150, 75}, POINT{190, 75});
        EXPECT_EQ((std::vector<std::wstring>{L"SetPictureFrame 0", L"QueuePicture 0"}), frame.calls);
        EXPECT_TRUE(frame.modified);
        PagePicture written;
        ASSERT_TRUE(frame.pages.GetPicture(0, written));
        // A width of 140 with the aspect of 2.0 set above gives a height of 70. The bottom-right
        // corner therefore moves from (150,100) to (190, 50 + 70 = 120).
        EXPECT_EQ(190, written.frame.points[2].x);
        EXPECT_EQ(120, written.frame.points[2].y);
        PagePicture other;
        ASSERT_TRUE(frame.pages.GetPicture(1, other));
        // Only the current picture, index 0, takes the frame.
        EXPECT_NE(190, other.frame.points[2].x);
    }
}

TEST_F(PanelsTest, CropClickAloneOrNoPictureWritesNothingAndDoubleClickReplaces)
{
    AddPictures({L"C:\\a.png"});
    frame.shots.SetPicture(Solid(120, 90, RGB(200, 200, 200)));
    frame.shots.SetFrame(CropFrame(50, 50, 100, 50));
    // A press and release in place, on an edge and inside.
    Drag(frame.shots, POINT{150, 75}, POINT{150, 75});
    Drag(frame.shots, POINT{100, 75}, POINT{100, 75});
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_FALSE(frame.modified);
    // Without a picture a drag changes the frame on screen only.
    frame.shots.SetPicture(CZVImage());
    Drag(frame.shots, POINT{150, 75}, POINT{190, 75});
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_FALSE(frame.modified);

    // A double click inside the frame with a current picture asks the frame to replace it. With no
    // current picture, below, nothing is asked.
    frame.shots.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 75));
    EXPECT_EQ((std::vector<std::wstring>{L"ReplaceCurrentPicture"}), frame.calls);
    frame.calls.clear();
    frame.pages.SetCurrentIndex(-1);
    frame.shots.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 75));
    EXPECT_TRUE(frame.calls.empty());
}

TEST_F(PanelsTest, CropPlaceholderIsScaledAgainOnlyWhenBothSidesChange)
{
    // The shorter side of the placeholder, which must leave room to shrink the control by 20.
    const long side = long(std::min(frame.shots.GetPlaceholder().GetWidth(), frame.shots.GetPlaceholder().GetHeight()));
    ASSERT_GT(side, 40);
    const int small = int(side) - 20;
    // A square control smaller than the placeholder on both sides forces a scaled copy as wide as
    // the control.
    frame.shots.SetWindowPos(nullptr, 0, 0, small, small, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(DWORD(small), frame.shots.GetScaledPlaceholder().GetWidth());
    // The bits' address shows whether a new scaled copy was made, not only whether its size is the
    // same.
    const void* scaled = frame.shots.GetScaledPlaceholder().GetBits();
    // Taller only: the fitted placeholder keeps its size, and the scaled copy stays.
    frame.shots.SetWindowPos(nullptr, 0, 0, small, small + 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(scaled, frame.shots.GetScaledPlaceholder().GetBits());
    // Wider and shorter at once, so the copy is remade to the new height of small - 10.
    frame.shots.SetWindowPos(nullptr, 0, 0, small + 100, small - 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(DWORD(small - 10), frame.shots.GetScaledPlaceholder().GetHeight());
}

// ---- the source list ----

TEST_F(PanelsTest, SourceItemsFollowTheModel)
{
    AddPictures({L"", L"C:\\pictures\\b.png", L""});
    frame.pages.SetCurrentIndex(1);
    // Read at once, not through the posted update.
    frame.list.ReadModel();
    ASSERT_EQ(3, frame.list.GetItemCount());
    KQ_PIC_LIST_ITEM item = {};
    ASSERT_TRUE(frame.list.GetItem(0, &item));
    // A picture without a path is listed as "Image" followed by its one-based position.
    EXPECT_STREQ(L"Image 1", item.strText.GetString());
    EXPECT_EQ(0x40000u, item.nState);
    ASSERT_TRUE(frame.list.GetItem(1, &item));
    EXPECT_STREQ(L"C:\\pictures\\b.png", item.strText.GetString());
    EXPECT_EQ(0x40001u, item.nState);
    EXPECT_EQ(0x40001u, frame.list.GetItemState(1));
    ASSERT_TRUE(frame.list.GetItem(2, &item));
    EXPECT_STREQ(L"Image 3", item.strText.GetString());
    // Past the end there is no item, and the state reads 0.
    EXPECT_EQ(0u, frame.list.GetItemState(3));
    EXPECT_FALSE(frame.list.GetItem(3, &item));
    EXPECT_FALSE(frame.list.SetItemState(0, KQLS_SELECTED, 0));

    AddPictures({L"C:\\d.png"});
    frame.pages.SetCurrentIndex(3);
    // The view is updated from a posted message, so the test pumps until the fourth item shows.
    frame.list.PostMessage(KQLV_MSG_UPDATE_VIEW);
    EXPECT_TRUE(PumpUntil([&] { return frame.list.GetItemCount() == 4; }));
    EXPECT_EQ(0x40001u, frame.list.GetItemState(3));
    EXPECT_TRUE(frame.list.FindButton(SRCLV_CMD_CLEAR_ALL)->state != KQBT_DISABLED);

    // With another frame in front the list is empty and its commands do nothing.
    theApp.m_pMainWnd = nullptr;
    frame.list.ReadModel();
    EXPECT_EQ(0, frame.list.GetItemCount());
    EXPECT_FALSE(frame.list.OnItemClicked(0));
    EXPECT_FALSE(frame.list.OnToolBarItemClicked(SRCLV_CMD_ADD));
    EXPECT_TRUE(frame.calls.empty());
}

TEST_F(PanelsTest, SourceClickChoosesThePicture)
{
    AddPictures({L"C:\\a.png", L"C:\\b.png", L"C:\\c.png"});
    // On pages the click chooses the picture by what it is; the page view selects its layer (or
    // nothing, for a locked one) from that one choice. The free-picture buttons come on.
    Layout(0);
    ASSERT_TRUE(frame.list.OnItemClicked(1));
    EXPECT_EQ(1, frame.pages.GetCurrentIndex());
    // One refresh request for one click.
    EXPECT_EQ(1, frame.refreshes);
    EXPECT_TRUE(frame.Called(L"RefreshImageBar"));
    // With no template, the free-picture buttons are enabled after the click.
    for (unsigned id : {SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME})
        EXPECT_NE(KQBT_DISABLED, frame.list.FindButton(id)->state) << id;

    // A layout of two slots: a slot picture, or a picture past the slots.
    Layout(2);
    ASSERT_TRUE(frame.list.OnItemClicked(1));
    EXPECT_EQ(1, frame.pages.GetCurrentIndex());
    ASSERT_TRUE(frame.list.OnItemClicked(2));
    EXPECT_EQ(2, frame.pages.GetCurrentIndex());
    // A picture the model no longer has.
    EXPECT_FALSE(frame.list.OnItemClicked(3));
    EXPECT_EQ(2, frame.pages.GetCurrentIndex());

    // The combiner: the same choices, and its image bar hears of it.
    Use(PageMode::Combiner);
    frame.calls.clear();
    ASSERT_TRUE(frame.list.OnItemClicked(0));
    // In the combiner the expected layer is one above the picture index: picture 0 gives layer 1.
    EXPECT_EQ(4, frame.layerKind);
    EXPECT_EQ(1, frame.selectedLayer);
    EXPECT_EQ(0, frame.pages.GetCurrentIndex());
    EXPECT_TRUE(frame.Called(L"RefreshImageBar"));
    MSG posted;
    // The update is posted to the image bar's window. PM_REMOVE takes it off the queue so it is
    // not handled later.
    EXPECT_TRUE(::PeekMessageW(&posted, frame.imageBar.m_hWnd, KQLV_MSG_UPDATE_VIEW, KQLV_MSG_UPDATE_VIEW, PM_REMOVE));
}

TEST_F(PanelsTest, SourceDoubleClickReplacesASlotPicture)
{
    Layout(1);
    AddPictures({L"C:\\a.png", L"C:\\b.png"});
    // The list lays out its items only on the posted update, so the test waits for both to be
    // visible.
    frame.list.PostMessage(KQLV_MSG_UPDATE_VIEW);
    ASSERT_TRUE(PumpUntil([&] { return frame.list.m_visible.size() == 2; }));
    const CRect second = frame.list.m_visible[1].rect;
    const CRect first = frame.list.m_visible[0].rect;
    // Past the layout's one slot: nothing to replace.
    frame.list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y - frame.list.m_nScrollPos));
    EXPECT_FALSE(frame.Called(L"ReplaceCurrentPicture"));
    frame.list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y - frame.list.m_nScrollPos));
    EXPECT_TRUE(frame.Called(L"ReplaceCurrentPicture"));
    // The frame marks the work once a picture was taken; the list's double click, which only
    // asks for one, marks nothing (a cancelled file dialog changes nothing).
    EXPECT_FALSE(frame.modified);
}

TEST_F(PanelsTest, SourceDeleteAsksAndDragSwaps)
{
    Layout(3);   // the picture's slot layer is the one selected
    AddPictures({L"C:\\a.png", L"C:\\b.png", L"C:\\c.png"});
    // A thread timer answers each message box from g_answers every 50 ms while ItemCloseBTClicked
    // waits inside the box.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
    testsupport::g_answers = {IDNO};
    // Answering NO leaves the model's three pictures and asks nothing of the frame.
    EXPECT_FALSE(frame.list.ItemCloseBTClicked(1));
    EXPECT_EQ(3, frame.pages.GetPictureCount());
    EXPECT_FALSE(frame.Called(L"DeleteCurrentPicture"));
    testsupport::g_answers = {IDYES};
    EXPECT_TRUE(frame.list.ItemCloseBTClicked(1));
    ::KillTimer(nullptr, timer);
    // One text for each of the two boxes: the refused one and the accepted one.
    ASSERT_EQ(2u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(L"Are you sure to delete the layer ?"));
    EXPECT_TRUE(frame.Called(L"DeleteCurrentPicture"));
    // The layer of the second picture: index 1 plus one.
    EXPECT_EQ(2, frame.selectedLayer);
    ASSERT_EQ(2, frame.pages.GetPictureCount());
    PagePicture picture;
    frame.pages.GetPicture(1, picture);
    // The third picture moves up into the removed one's place.
    EXPECT_EQ(L"C:\\c.png", picture.path);
    EXPECT_EQ(2, frame.list.GetItemCount());

    frame.modified = false;
    // The swap goes through the frame, which marks the work as changed.
    EXPECT_TRUE(frame.list.ItemExchange(0, 1));
    EXPECT_TRUE(frame.Called(L"ExchangePictures 0 1"));
    EXPECT_TRUE(frame.modified);
    frame.pages.GetPicture(0, picture);
    EXPECT_EQ(L"C:\\c.png", picture.path);
    // An index past the two pictures is refused.
    EXPECT_FALSE(frame.list.ItemExchange(0, 5));
}

TEST_F(PanelsTest, ClearAllByModeAndPageKind)
{
    const struct {
        PageMode mode;
        int kind;
        std::vector<std::wstring> calls;
        int picturesLeft; // the two-slot layout's placeholders come back
    } cases[] = {
        {PageMode::Combiner, 1, {L"ClearPages", L"ApplyLayout"}, 0},
        {PageMode::Pages, 0, {L"StopRendering", L"RemoveSlotLayers", L"ClearPages"}, 0},
        {PageMode::Pages, 2,
         {L"StopRendering", L"ClearResults", L"ReloadTemplate", L"RemoveAllPictures", L"SyncWithTemplate", L"QueueAllPictures"},
         2},
    };
    // Each case gets a fresh model, a two-slot layout, three pictures and both page kinds set.
    for (const auto& c : cases) {
        Use(c.mode);
        frame.pages.Clear();
        Layout(2);
        AddPictures({L"C:\\a.png", L"C:\\b.png", L"C:\\c.png"});
        // The page shown is of the kind; the tab clicked last too.
        frame.framePageKind = frame.viewPageKind = c.kind;
        frame.calls.clear();
        frame.modified = false;
        frame.list.ReadModel();
        // Enabled first, so the check below sees whether clearing disabled it again.
        frame.list.EnableButton(SRCLV_CMD_SHADOW, true);
        EXPECT_TRUE(frame.list.OnToolBarItemClicked(SRCLV_CMD_CLEAR_ALL));
        EXPECT_EQ(c.calls, frame.calls) << c.kind;
        EXPECT_TRUE(frame.modified);
        EXPECT_EQ(c.picturesLeft, frame.pages.GetPictureCount()) << c.kind;
        // Clear All is disabled exactly when no picture is left.
        EXPECT_EQ(c.picturesLeft == 0, frame.list.FindButton(SRCLV_CMD_CLEAR_ALL)->state == KQBT_DISABLED) << c.kind;
        // The free layout's buttons go with its pictures.
        EXPECT_EQ(c.mode == PageMode::Pages && c.kind == 0, frame.list.FindButton(SRCLV_CMD_SHADOW)->state == KQBT_DISABLED);
    }
}

TEST_F(PanelsTest, ToolBarCommandsOfThePages)
{
    AddPictures({L"C:\\a.png"});
    frame.shots.SetPicture(Solid(120, 90, RGB(200, 200, 200)));
    // ADD, SHADOW and OUTLINE hand over to the frame. CLEAR_FRAME writes a frame for picture 0 and
    // queues it for rendering.
    for (const unsigned id : {SRCLV_CMD_ADD, SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME})
        EXPECT_TRUE(frame.list.OnToolBarItemClicked(id));
    EXPECT_EQ((std::vector<std::wstring>{L"OnAddPicture", L"OnAddShadow", L"OnAddOutline", L"SetPictureFrame 0", L"QueuePicture 0"}),
              frame.calls);
    // The combiner has no shadow, outline or crop-frame commands.
    Use(PageMode::Combiner);
    frame.calls.clear();
    // Return values are not checked here, only that the frame hears nothing.
    for (const unsigned id : {SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME, SRCLV_CMD_RANDOM})
        frame.list.OnToolBarItemClicked(id);
    EXPECT_TRUE(frame.calls.empty());
}

TEST_F(PanelsTest, RandomPlacementCancelPutsThePageBack)
{
    // Three layers above the background, copied before the dialog and put back if it is cancelled.
    frame.upper = {NamedLayer(L"one"), NamedLayer(L"two"), NamedLayer(L"three")};
    frame.placement.sizeMin = 120;
    frame.placement.angleMax = 15;
    const RandomPlacement before = frame.placement;
    // "Permutation" inside the dialog laid the page out anew (fewer layers) and wrote settings.
    frame.dialog = [&](PlacementDialogValues& values) {
        // The settings come in from the frame's placement, and the reference from its canvas.
        EXPECT_EQ(800, values.reference);
        EXPECT_EQ(120, values.settings.sizeMin);
        frame.upper = {NamedLayer(L"new")};
        frame.placement.sizeMin = 10;
        frame.placement.rows = 6;
        // applied marks that the dialog already laid the page out, which a cancel then has to
        // undo.
        values.applied = true;
        return INT_PTR(IDCANCEL);
    };
    // Cancel after an applied pass: layers and settings go back to the copies taken before, and
    // the view is refreshed once.
    EXPECT_TRUE(frame.list.OnToolBarItemClicked(SRCLV_CMD_RANDOM));
    ASSERT_EQ(3u, frame.upper.size());
    EXPECT_EQ(L"two", std::wstring(frame.upper[1].name.GetString()));
    EXPECT_EQ(before.sizeMin, frame.placement.sizeMin);
    EXPECT_EQ(before.rows, frame.placement.rows);
    EXPECT_EQ(1, frame.refreshes);

    // OK: sizes from the ratios and angles in order; not applied, so the page is laid out again.
    frame.dialog = [&](PlacementDialogValues& values) {
        // The ratios times the reference of 800 give 400 and 200. The smaller becomes sizeMin and
        // the larger sizeMax.
        values.minRatio = 0.5f;
        values.maxRatio = 0.25f;
        // Angles given in reverse come out ordered, 10 to 40.
        values.settings.angleMin = 40;
        values.settings.angleMax = 10;
        values.settings.unordered = true;
        return INT_PTR(IDOK);
    };
    EXPECT_TRUE(frame.list.OnToolBarItemClicked(SRCLV_CMD_RANDOM));
    EXPECT_EQ(200, frame.placement.sizeMin);
    EXPECT_EQ(400, frame.placement.sizeMax);
    EXPECT_EQ(10, frame.placement.angleMin);
    EXPECT_EQ(40, frame.placement.angleMax);
    EXPECT_TRUE(frame.placement.unordered);
    // The page was not laid out inside the dialog, so OK reloads the template to lay it out with
    // the new settings.
    EXPECT_TRUE(frame.Called(L"ReloadTemplate"));
}

// ---- the layout lists ----

// The notes' clock, moved on by the tests so that no note is dropped as too soon after another;
// the texts of the notes open now.
DWORD g_noteClock = 0;
// Handed to SetPopupNotifyClock in place of the real clock. Tests move g_noteClock on by 5000
// before each note.
DWORD WINAPI NoteClock()
{
    return g_noteClock;
}

BOOL CALLBACK CollectNote(HWND window, LPARAM texts)
{
    // Only windows with a permanent MFC object of the popup class count; other thread windows, the
    // frame among them, are skipped.
    if (dynamic_cast<CKQPPopupWindow*>(CWnd::FromHandlePermanent(window))) {
        wchar_t text[256] = {};
        ::GetWindowTextW(window, text, 256);
        reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
    }
    return TRUE;
}

std::vector<std::wstring> NoteTexts()
{
    std::vector<std::wstring> texts;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectNote, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// A folder of listed layouts, every one present with its description.
class SceneFolder {
public:
    SceneFolder(const TempFolder& temp, const wchar_t* folder, const std::vector<std::pair<std::wstring, int>>& layouts,
                bool descriptions = true)
    {
        // The folder sits under root, where SceneList's resource root points.
        const std::wstring path = temp.At(L"root\\") + folder;
        ::SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
        std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FileList Attr=\"\">\n";
        for (const auto& layout : layouts) {
            // Names are narrowed one wchar_t at a time, so fixture names stay plain ASCII.
            const std::string name(layout.first.begin(), layout.first.end());
            // One File element per layout carries its slot count in nSlot; the slot filter tests
            // expect the lists to be filtered on these counts.
            list += "  <File Name=\"" + name + "\" Date=\"20240101\" nSlot=\"" + std::to_string(layout.second) + "\"/>\n";
            // Each layout gets a 64 by 48 picture saved as PNG under its own name.
            Solid(64, 48, RGB(90, 140, 200)).Save((path + L"\\" + layout.first).c_str(), CXIMAGE_FORMAT_PNG);
            if (descriptions)
                TempFolder::Put(path + L"\\" + layout.first.substr(0, layout.first.rfind(L'.')) + L".xml", "<Slots/>");
        }
        // The list is written last, after every file it names exists.
        TempFolder::Put(path + L"\\FileList.xml", list + "</FileList>\n");
    }
};

class SceneList : public CKQSceneListView {
public:
    // The default server is a loopback address. User data and favourites go under the temporary
    // folder and the test's registry key.
    SceneList(const TempFolder& temp, const wchar_t* folder, const std::string& server = "http://127.0.0.1:9/")
    {
        SetSceneFolder(folder);
        SetResRoot(temp.At(L"root").c_str());
        SetResServer(std::wstring(server.begin(), server.end()).c_str());
        m_strUserDataRoot = temp.At(L"user").c_str();
        SetFavoriteRoot((std::wstring(L"HKCU\\") + kFavoriteKey + L"\\").c_str());
    }
    ~SceneList() override
    {
        // The window is destroyed before StopAll is called.
        if (GetSafeHwnd())
            DestroyWindow();
        StopAll();
    }
    bool Open(CWnd* parent)
    {
        return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(340, 10, 890, 530), parent, 4) != FALSE;
    }
    void Load()
    {
        // Reloading starts the folder worker. Waiting for it and then pumping lets its posted
        // results reach the list before Names is read.
        ReloadScenes();
        WaitFolderWorker();
        PumpPending();
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        // The resource list is read under the list's own lock, held for the whole walk.
        Lock();
        for (auto it = m_listRes.Begin(); it != m_listRes.End(); it.Next())
            names.push_back(it->name.GetString());
        Unlock();
        return names;
    }
};

TEST_F(PanelsTest, SlotFilterKeepsTheLayoutsOfItsCount)
{
    TempFolder temp;
    const std::vector<std::pair<std::wstring, int>> layouts = {
        {L"a1.png", 1}, {L"b2.png", 2}, {L"c1.png", 1}, {L"d10.png", 10}, {L"e12.png", 12}, {L"f9.png", 9}};
    SceneFolder scenes(temp, kSceneFolder, layouts);
    SceneFolder free(temp, kFreeSceneFolder, layouts, false);
    const struct {
        int filter;
        std::vector<std::wstring> scenes;
    } cases[] = {
        {SCENE_FILTER_ALL, {L"a1.png", L"b2.png", L"c1.png", L"d10.png", L"e12.png", L"f9.png"}},
        {1, {L"a1.png", L"c1.png"}},
        {9, {L"f9.png"}},
        {5, {}},
        {SCENE_FILTER_MORE, {L"d10.png", L"e12.png"}},
    };
    for (const auto& c : cases) {
        // Each filter gets fresh lists, so no result carries over.
        SceneList list(temp, kSceneFolder);
        list.m_nSlotFilter = c.filter;
        list.Load();
        EXPECT_EQ(c.scenes, list.Names()) << c.filter;
        // The free scenes are never filtered.
        SceneList freeList(temp, kFreeSceneFolder);
        freeList.m_nSlotFilter = c.filter;
        freeList.Load();
        // The free-scene fixtures have no descriptions, and all six stay under every filter,
        // including 5, which keeps none of the scenes.
        EXPECT_EQ(6u, freeList.Names().size()) << c.filter;
    }
    // The filter button: on the scene list, not on the free scene list.
    SceneList list(temp, kSceneFolder);
    ASSERT_TRUE(list.Open(&frame));
    EXPECT_NE(nullptr, list.FindButton(KQRLV_CMD_SORT));
    SceneList freeList(temp, kFreeSceneFolder);
    ASSERT_TRUE(freeList.Open(&frame));
    EXPECT_EQ(nullptr, freeList.FindButton(KQRLV_CMD_SORT));
}

int MenuIndexOf(CBCGPPopupMenu* menu, UINT id)
{
    // Returns -1 when the menu has no item with the id.
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->GetMenuItemID(i) == id)
            return i;
    return -1;
}

TEST_F(PanelsTest, SlotMenuChecksTheFilterAndChoosingReloads)
{
    TempFolder temp;
    SceneFolder scenes(temp, kSceneFolder, {{L"a1.png", 1}, {L"b2.png", 2}, {L"c12.png", 12}});
    SceneList list(temp, kSceneFolder);
    ASSERT_TRUE(list.Open(&frame));
    list.Load();
    const struct {
        int filter;
        UINT checked;
    } cases[] = {{SCENE_FILTER_ALL, ID_SCENE_SHOW_ALL}, {3, 33147}, {SCENE_FILTER_MORE, ID_SCENE_MORE}, {1, ID_SCENE_SLOT_1}};
    for (const auto& c : cases) {
        // Set directly, then the menu is shown so its check marks can be read from it.
        list.m_nSlotFilter = c.filter;
        CBCGPPopupMenu* menu = list.ShowSortMenuAt(POINT{400, 100});
        ASSERT_NE(nullptr, menu);
        // Twelve items, whatever the filter.
        EXPECT_EQ(12, menu->GetMenuItemCount());
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            EXPECT_EQ(menu->GetMenuItemID(i) == c.checked, menu->IsItemChecked(i) != FALSE) << c.filter << " item " << i;
        // Each menu is closed and its messages pumped before the next one is shown.
        menu->CloseMenu();
        PumpPending();
    }
    CBCGPPopupMenu* menu = list.ShowSortMenuAt(POINT{400, 100});
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(L"1 Slot", std::wstring(menu->GetMenuItemText(MenuIndexOf(menu, ID_SCENE_SLOT_1))));
    // Choosing an item reaches the list through messages. The test pumps until the filter changes,
    // then waits for the reload before reading names.
    menu->ChooseItem(MenuIndexOf(menu, 33146));
    EXPECT_TRUE(PumpUntil([&] { return list.m_nSlotFilter == 2; }));
    list.WaitFolderWorker();
    EXPECT_EQ((std::vector<std::wstring>{L"b2.png"}), list.Names());
}

TEST_F(PanelsTest, RandomPickNeverTakesAnRLayoutAndHandsOverTheCommandLine)
{
    TempFolder temp;
    SceneFolder scenes(temp, kSceneFolder, {{L"x1.png", 1}, {L"x2.png", 2}, {L"x3.png", 3}, {L"R_a.png", 1}, {L"y.png", 1}});
    SceneList list(temp, kSceneFolder);
    ASSERT_TRUE(list.Open(&frame));
    list.Load();
    std::vector<std::wstring> picked;
    for (DWORD tick = 0; tick < 7; ++tick) {
        // The list's clock drives the pick; here the ticks run from 3000 to 3006.
        list.m_clock = [tick] { return tick + 3000; };
        frame.calls.clear();
        list.SelectRandomScene();
        // Each pick lays out exactly one layout through the frame.
        ASSERT_EQ(1u, frame.calls.size());
        picked.push_back(frame.calls[0]);
        // One layout carries the check mark: the one picked now.
        int chosen = 0;
        for (int i = 0; i < list.GetItemCount(); ++i)
            chosen += (list.GetItemState(i) & KQLS_SELECTED) ? 1 : 0;
        EXPECT_EQ(1, chosen) << tick;
    }
    for (size_t i = 0; i < picked.size(); ++i) {
        // Tick 3000 gives 3000 % 3 + 1 = 1, so "x1.png", then x2, x3, x1 in turn. Neither "y.png"
        // nor the R_ layout is expected.
        const std::wstring expected = L"x" + std::to_wstring((i + 3000) % 3 + 1) + L".png";
        EXPECT_NE(std::wstring::npos, picked[i].find(expected)) << i;
        EXPECT_EQ(std::wstring::npos, picked[i].find(L"R_")) << i;
    }
    // With no files on the command line, nothing is added.
    EXPECT_TRUE(frame.added.empty());
    // Two photos on the command line: the layout picked holds both, never the one of one slot.
    for (DWORD tick = 0; tick < 4; ++tick) {
        list.m_clock = [tick] { return tick; };
        // Two files are put on the command line before each pick.
        theApp.m_cmdInfo.m_fileList.AddTail(L"C:\\one.jpg");
        theApp.m_cmdInfo.m_fileList.AddTail(L"C:\\two.jpg");
        frame.calls.clear();
        list.SelectRandomScene();
        ASSERT_GE(frame.calls.size(), 1u);
        // The first call is the layout. With two photos it is never the one-slot x1.
        EXPECT_EQ(std::wstring::npos, frame.calls[0].find(L"x1.png")) << tick;
    }
    // The photos handed over in the loop are dropped before the next part counts them.
    frame.added.clear();

    // An "R_" layout first: nothing to pick; the command line's pictures still join, once.
    TempFolder other;
    SceneFolder onlyR(other, kSceneFolder, {{L"R_a.png", 1}, {L"x.png", 1}});
    SceneList rFirst(other, kSceneFolder);
    rFirst.Load();
    theApp.m_cmdInfo.m_fileList.AddTail(L"C:\\one.jpg");
    theApp.m_cmdInfo.m_fileList.AddTail(L"C:\\two.jpg");
    frame.calls.clear();
    const auto before = SetPopupNotifyClock(NoteClock);
    // Moving the clock on keeps the note from being dropped as too soon after an earlier one.
    g_noteClock += 5000;
    rFirst.SelectRandomScene();
    // The only note open is the one saying no layout was found, and the frame lays out nothing.
    EXPECT_EQ((std::vector<std::wstring>{L"No page layout found."}), NoteTexts());
    CloseAllPopupWnd();
    SetPopupNotifyClock(before);
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\one.jpg", L"C:\\two.jpg"}), frame.added);
    // A second pick adds nothing, since the two files joined only once.
    rFirst.SelectRandomScene();
    EXPECT_EQ(2u, frame.added.size());

    // The "R_" says nothing to the user: a layout is named without it, in the language of the
    // interface under its thumbnail and in its tip.
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    const struct {
        const wchar_t* file;
        const wchar_t* shown;
    } names[] = {
        {L"R_a.png", L"a"},
        {L"x.png", L"x"},
        {L"Data\\Page\\Scene\\R_CollageWall.webp", L"\u62fc\u8d34\u5899"},
        {L"Data\\Page\\FreeScene\\WoodenTable.webp", L"\u6728\u684c"},
    };
    for (const auto& n : names)
        EXPECT_EQ(std::wstring(n.shown), std::wstring(rFirst.ShownName(n.file).GetString())) << testing::PrintToString(std::wstring(n.file));
    LoadCurrentLanguage();
}

TEST_F(PanelsTest, FreeScenesFirstLoadTheLayoutThenOnlyTheBackground)
{
    TempFolder temp;
    // No descriptions and no server: a free scene is whole as a picture.
    SceneFolder free(temp, kFreeSceneFolder, {{L"Sand.png", 0}, {L"Linen.png", 0}}, false);
    SceneList list(temp, kFreeSceneFolder);
    ASSERT_TRUE(list.Open(&frame));
    list.Load();
    // Page kind 0 on both view and frame while the model's template is of kind 2, so the test sees
    // the layout take the frame's kind.
    frame.viewPageKind = 0;
    frame.framePageKind = 0;
    frame.pages.m_template.m_pageKind = 2;
    // The first click lays the scene out and returns false.
    ASSERT_FALSE(list.OnItemClicked(0));
    ASSERT_EQ(1u, frame.calls.size());
    EXPECT_NE(std::wstring::npos, frame.calls[0].find(L"LayOut ")) << frame.calls[0];
    EXPECT_NE(std::wstring::npos, frame.templateName.find(L"Sand.png"));
    // LayOut set the template's kind from the frame's, which is 0.
    EXPECT_EQ(0, frame.pages.m_template.m_pageKind);
    EXPECT_TRUE(frame.painting);
    frame.calls.clear();
    // A second click, on another scene, changes only the background.
    list.OnItemClicked(1);
    // Only the background: a pass laying the pictures in goes on.
    EXPECT_EQ((std::vector<std::wstring>{L"SetBackgroundImage 64"}), frame.calls);
    // Two scenes have been shown since the tab was selected.
    EXPECT_EQ(2, list.m_nShownCount);
    // The tab selected again: the next one is a layout again.
    list.m_nShownCount = 0;
    frame.calls.clear();
    list.OnItemClicked(1);
    ASSERT_EQ(1u, frame.calls.size());
    EXPECT_NE(std::wstring::npos, frame.calls[0].find(L"LayOut "));
}

TEST_F(PanelsTest, FailedLayoutDownloadStopsTheLoadingAnimation)
{
    TempFolder temp;
    TempFolder empty;
    // A local HTTP server serving an empty folder, so the layout's download is answered but fails.
    testsupport::LoopbackHttpServer server;
    server.ServeFolder("/res/", empty.Root());
    ASSERT_TRUE(server.Start());
    // Listed but not here, and the server has not got it either.
    const std::wstring folder = temp.At(L"root\\") + kSceneFolder;
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    // The list names a layout whose picture is neither on disk nor on the server.
    TempFolder::Put(folder + L"\\FileList.xml",
                    "<?xml version=\"1.0\"?>\n<FileList Attr=\"\"><File Name=\"gone.png\" nSlot=\"2\"/></FileList>\n");
    SceneList list(temp, kSceneFolder, server.Url("/res/"));
    ASSERT_TRUE(list.Open(&frame));
    list.Load();
    ASSERT_EQ(1, list.GetItemCount());
    // Selected first, then clicked, as a user's click would leave it.
    list.SetItemState(0, KQLS_SELECTED, 0);
    list.OnItemClicked(0);
    // The click starts loading: state 2, with the animation shown.
    EXPECT_EQ(2, frame.loadingState);
    EXPECT_TRUE(frame.animation);
    // Waits up to 15 seconds for the failed download to stop the animation.
    EXPECT_TRUE(PumpUntil([&] { return !frame.animation; }, 15000));
    EXPECT_EQ(0, frame.loadingState);
    // This is a whole-string match, so the loop below also searches each call for the word.
    EXPECT_FALSE(frame.Called(L"LayOut"));
    for (const std::wstring& call : frame.calls)
        EXPECT_EQ(std::wstring::npos, call.find(L"LayOut")) << call;
}

// ---- the frame list on the page ----

TEST_F(PanelsTest, FrameListOnThePageNeedsACurrentPicture)
{
    // Notes are timed by the test's clock; the real one is put back after the cases.
    const auto before = SetPopupNotifyClock(NoteClock);
    CKQFrameListView frames;
    const struct {
        int pictures;
        int current;
        const wchar_t* note;
    } cases[] = {
        {0, -1, L"Please add a picture file to be processed"},
        {2, -1, L"Please select a picture file"},
        {2, 5, L"Please select a picture file"},
    };
    for (const auto& c : cases) {
        CloseAllPopupWnd();
        // Each case closes the open notes and moves the clock on, so its own note is shown and is
        // the only one open.
        g_noteClock += 5000;
        frame.pages.Clear();
        // Each pass adds one picture, so two passes give two pictures.
        for (int i = 0; i < c.pictures; ++i)
            AddPictures({L"C:\\a.png"});
        frame.pages.SetCurrentIndex(c.current);
        // No current picture, or an index past the two, gives a note and changes nothing.
        frames.ApplyFrame(0, true);
        EXPECT_EQ((std::vector<std::wstring>{c.note}), NoteTexts()) << c.pictures << " " << c.current;
        EXPECT_FALSE(frame.modified);
    }
    CloseAllPopupWnd();
    SetPopupNotifyClock(before);

    // The thumbnails frame the page's current picture.
    frame.pages.Clear();
    ASSERT_TRUE(frame.pages.AddImage(Solid(256, 128, RGB(250, 0, 0)), false, L"C:\\a.png"));
    // The preview is taken from the current picture, which is 256 by 128.
    frames.UpdatePreviewSource();
    CZVImage preview;
    ASSERT_TRUE(frames.CopyPreviewSource(preview));
    // Halved to 128 by 64, and red stays the red the picture was filled with.
    EXPECT_EQ(128u, preview.GetWidth());
    EXPECT_EQ(64u, preview.GetHeight());
    EXPECT_EQ(250, preview.GetPixelColor(10, 10, false).rgbRed);
}

TEST_F(PanelsTest, MaterialOnThePageIsAFreeLayerAndMayTurnOffShadowAndOutline)
{
    TempFolder temp;
    // The same fixture builder, here for a material folder holding one sticker.
    SceneFolder stickers(temp, L"Material\\Stickers", {{L"Star.png", 0}});
    CKQMaterialListView materials;
    materials.SetResRoot(temp.At(L"root").c_str());
    materials.SetResServer(L"http://127.0.0.1:9/");
    materials.m_strUserDataRoot = temp.At(L"user").c_str();
    materials.SetFavoriteRoot((std::wstring(L"HKCU\\") + kFavoriteKey + L"\\").c_str());
    // The folder is loaded, and the worker waited for before the items are counted.
    materials.UpdateResFolder(L"Material\\Stickers", -1);
    materials.WaitFolderWorker();
    ASSERT_EQ(1, materials.GetItemCount());
    for (const bool gate : {false, true}) {
        frame.gate = gate;
        frame.calls.clear();
        frame.modified = false;
        // The buttons are enabled before each add, so the check sees whether the add disabled
        // them.
        frame.list.EnableButton(SRCLV_CMD_SHADOW, true);
        frame.list.EnableButton(SRCLV_CMD_OUTLINE, true);
        // A material on the page is added as an image layer from its file.
        EXPECT_TRUE(materials.AddMaterial(0));
        ASSERT_EQ(1u, frame.calls.size());
        EXPECT_NE(std::wstring::npos, frame.calls[0].find(L"AddImageLayer ")) << frame.calls[0];
        EXPECT_NE(std::wstring::npos, frame.calls[0].find(L"Star.png"));
        EXPECT_TRUE(frame.modified);
        EXPECT_EQ(gate, frame.list.FindButton(SRCLV_CMD_SHADOW)->state == KQBT_DISABLED);
        EXPECT_EQ(gate, frame.list.FindButton(SRCLV_CMD_OUTLINE)->state == KQBT_DISABLED);
    }
    // Not in the combiner, and not without the page's window.
    frame.calls.clear();
    // Without the page's window, and in the combiner, AddMaterial refuses and calls nothing.
    frame.viewWindow = false;
    EXPECT_FALSE(materials.AddMaterial(0));
    Use(PageMode::Combiner);
    frame.viewWindow = true;
    EXPECT_FALSE(materials.AddMaterial(0));
    EXPECT_TRUE(frame.calls.empty());
}

// ---- how it looks ----

TEST_F(PanelsTest, PanelsPicture)
{
    // The crop control with a picture and its frame.
    CZVImage picture;
    // A gradient picture: each channel rises with x, y or both, so the crop frame shows over
    // varied colours.
    picture.Create(320, 240, 24);
    for (long y = 0; y < 240; ++y)
        for (long x = 0; x < 320; ++x)
            picture.SetPixelColor(x, y, RGBQUAD{BYTE(120 + y / 3), BYTE(90 + x / 4), BYTE(60 + (x + y) / 5), 0});
    frame.shots.SetPicture(picture);
    frame.shots.SetFrame(CropFrame(70, 40, 180, 135));
    // Three pictures, the second current.
    AddPictures({L"", L"C:\\pictures\\Beach.jpg", L"C:\\pictures\\Garden.jpg"});
    frame.pages.SetCurrentIndex(1);
    frame.list.PostMessage(KQLV_MSG_UPDATE_VIEW);
    // The shipped scenes, with the slot filter's menu open on "More".
    SceneList list(TempFolder(), kSceneFolder);
    list.SetResRoot((testsupport::BinDir() + L"\\Data").c_str());
    ASSERT_TRUE(list.Open(&frame));
    list.Load();
    // Gives the thumbnails time to load and paint.
    PumpFor(800);
    list.m_nSlotFilter = SCENE_FILTER_MORE;
    CRect listRect;
    list.GetWindowRect(&listRect);
    CBCGPPopupMenu* menu = list.ShowSortMenuAt(POINT{listRect.left + 280, listRect.top + 200});
    ASSERT_NE(nullptr, menu);
    PumpFor(500);
    // Repaints the frame and all its children now, so the capture below has current pixels.
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(300);

    CRect area;
    frame.GetWindowRect(&area);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP shot = ::CreateCompatibleBitmap(screen, area.Width(), area.Height());
    HGDIOBJ old = ::SelectObject(memory, shot);
    ::BitBlt(memory, 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    CZVImage saved;
    // The bitmap is converted before it is deleted.
    ASSERT_TRUE(saved.CreateFromHBITMAP(shot));
    ::DeleteObject(shot);
    std::wstring out = testsupport::BinDir();
    // Uses a folder "out" next to the binaries folder: a BinDir of "C:\build\bin" gives
    // "C:\build\out".
    out = out.substr(0, out.find_last_of(L'\\')) + L"\\out";
    ::CreateDirectoryW(out.c_str(), nullptr);
    EXPECT_TRUE(saved.Save((out + L"\\page-panels.png").c_str(), CXIMAGE_FORMAT_PNG));
    // The menu is closed and pending messages pumped, so nothing is left open for the next test.
    menu->CloseMenu();
    PumpPending();
}

} // namespace
