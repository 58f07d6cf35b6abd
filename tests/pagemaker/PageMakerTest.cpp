// The page maker's frame in real windows: its parts, the layout tab it remembers, the pictures it
// is opened with, the pictures and layouts handed in, and closing by opener.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "SamePicturePixels.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "MainFramePage.h"
#include "MainFrameSplit.h"
#include "SplitFrameIds.h"
#include "EditorRules.h"
#include "CanvasDialogRules.h"
#include "CanvasDialogsIds.h"
#include "DropFiles.h"
#include "EditorHost.h"
#include "EditorToolTable.h"
#include "FileDialogDriver.h"
#include "OpenerCodes.h"
#include "PageCommandRules.h"
#include "PageMainBar.h"
#include "ProgramDriver.h"
#include "PageViewIds.h"
#include "PicListLayout.h"
#include "QueuedBoxAnswers.h"
#include "StartupTables.h"
#include "TabbedControlBar.h"
#include "TestSupport.h"
#include "ToolHost.h"
#include "WindowTestApp.h"
#include "ZVShotsCtrl.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;

class CPageTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CPageTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CPageTestApp theApp;

const wchar_t kSection[] = L"Page";
const wchar_t kLastPage[] = L"LastPage";

std::wstring Sample(const wchar_t* name)
{
    return BinDir() + L"\\Data\\Sample\\" + name;
}

class PageMakerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The layout lists read the user's data folder, seeded from the shipped data as the
        // program does on start.
        SeedShippedData((BinDir() + L"\\Data").c_str());
    }
    void SetUp() override
    {
        theApp.m_bPageFlag = false;   // no random layout unless a test asks for one
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        testsupport::g_answers.clear();
        testsupport::g_boxTexts.clear();
    }
    void TearDown() override
    {
        if (m_boxTimer)
            ::KillTimer(nullptr, m_boxTimer);
        if (theApp.m_pPageFrame && theApp.m_pPageFrame->m_hWnd) {
            theApp.m_pMainWnd = nullptr;
            theApp.m_pPageFrame->DestroyWindow();
        }
        theApp.m_pPageFrame = nullptr;
        if (theApp.m_pEditorFrame && theApp.m_pEditorFrame->m_hWnd) {
            while (CMDIChildWnd* child = theApp.m_pEditorFrame->MDIGetActive())
                child->DestroyWindow();
            theApp.m_pEditorFrame->DestroyWindow();
        }
        theApp.m_pEditorFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
        theApp.m_cmdInfo.m_fileList.RemoveAll();
        PumpPending();
        DrainQuit();
        // The tab a closed frame showed last is remembered: the next test opens on the first.
        if (HKEY key = theApp.GetSectionKey(L"Page")) {
            ::RegDeleteValueW(key, L"LastPage");
            ::RegCloseKey(key);
        }
    }
    CMainFramePage* OpenFrame()
    {
        theApp.ShowPagesFrame();
        CMainFramePage* frame = theApp.m_pPageFrame;
        if (!frame)
            return nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(0, 0, 1100, 760);
        frame->RecalcLayout();
        PumpPending();
        return frame;
    }
    // Closes the frame as the user does; true when the program was told to end.
    bool Close(CMainFramePage* frame)
    {
        frame->SendMessage(WM_CLOSE);
        PumpPending();
        return DrainQuit();
    }
    // The page's worker has finished and its images are laid into the page: what was posted is
    // handled first, the wait is bounded generously, and a page that never settles fails the test.
    static void WaitForPage(CMainFramePage* frame)
    {
        PumpPending();
        EXPECT_TRUE(PumpUntil([&] { return !frame->pages.IsRendering() && frame->view.LayInResults() == 0; }, 30000))
            << "the page's pictures are rendered and laid in";
        PumpPending();
    }
    // Waits until the page holds a picture over its background.
    static void WaitForPicture(CMainFramePage* frame)
    {
        EXPECT_TRUE(PumpUntil([&] { return frame->view.GetLayerCount() >= 2; }, 30000)) << "the picture is on the page";
    }
    // Message boxes are answered from the queue (Cancel when it is empty) from here on.
    void AnswerBoxes() { m_boxTimer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes); }
    UINT_PTR m_boxTimer = 0;
    static bool DrainQuit()
    {
        MSG msg;
        bool quit = false;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            quit = true;
        return quit;
    }
};

TEST_F(PageMakerTest, OpensAsTheProgramsPageModeWithItsPanes)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(static_cast<IModeTarget*>(frame), theApp.GetModeTarget(ModeKind::Page));
    EXPECT_EQ(static_cast<CWnd*>(frame), theApp.m_pMainWnd);
    EXPECT_EQ(kStartPageToPage, frame->GetOpenerCode());
    EXPECT_EQ(static_cast<IPageModeHost*>(frame), FindPageModeHost());
    EXPECT_TRUE(frame->view.m_hWnd && frame->view.IsWindowVisible());
    ASSERT_NE(nullptr, frame->GetSourceList());
    EXPECT_TRUE(frame->methodBar.m_hWnd && frame->methodBar.IsWindowVisible());
    CBCGPOutlookWnd* tabs = frame->methodBar.GetUnderlinedWindow();
    ASSERT_EQ(CPageMethodBar::kTabCount, tabs->GetTabsNum());
    const wchar_t* captions[] = {L"Free Scene Page", L"Scene Page", L"Template Page"};
    for (int i = 0; i < CPageMethodBar::kTabCount; ++i)
        EXPECT_EQ(std::wstring(TranslateString(captions[i])), tabs->GetTabLabel(i).GetString()) << i;
    EXPECT_NE(nullptr, frame->statusBar.FindElement(ID_STATUS_CANVAS_LABEL));
    // The picture strip holds one whole row: nothing of a second row shows under it.
    CKQSrcListView& strip = frame->sourceBar.m_wndList;
    EXPECT_GE(strip.m_nClientHeight, kListRowGap + strip.m_nCellHeight);
    EXPECT_LE(strip.m_nClientHeight, 2 * kListRowGap + strip.m_nCellHeight);
    // The lists take the skin's colour.
    globalData.clrBarFace = RGB(20, 60, 100);
    frame->ApplySkin();
    const COLORREF list = SkinListColor(RGB(20, 60, 100));
    EXPECT_EQ(list, frame->sourceBar.m_wndList.m_clrBackground);
    for (int i = 0; i < CPageMethodBar::kTabCount; ++i)
        EXPECT_EQ(list, frame->methodBar.List(i).m_clrBackground) << i;
    globalData.UpdateSysColors();
    // A second opening raises the same frame.
    theApp.ShowPagesFrame();
    EXPECT_EQ(frame, theApp.m_pPageFrame);
}

// The remembered tab opens (anything outside the three opens the first), its kind is the one
// the next layout takes, and the tab in use is written back only when it changed.
TEST_F(PageMakerTest, LastPageOpensItsTabAndIsWrittenOnlyWhenChanged)
{
    struct Case {
        int stored;    // -1: no setting
        int shown;
        int switchTo;  // -1: no switch
        int after;     // the setting after closing; -1: none
    };
    const Case cases[] = {{-1, 0, -1, -1}, {0, 0, 2, 2}, {1, 1, -1, 1}, {2, 2, 0, 0}, {7, 0, -1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        HKEY key = theApp.GetSectionKey(kSection);
        ASSERT_NE(nullptr, key);
        ::RegDeleteValueW(key, kLastPage);
        ::RegCloseKey(key);
        if (c.stored >= 0)
            theApp.WriteProfileInt(kSection, kLastPage, c.stored);
        CMainFramePage* frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(c.shown, frame->methodBar.GetUnderlinedWindow()->GetActiveTab());
        EXPECT_EQ(c.shown, frame->methodBar.SelectedTab());
        EXPECT_EQ(c.shown, frame->GetFramePageKind());
        if (c.switchTo >= 0) {
            frame->methodBar.GetUnderlinedWindow()->SetActiveTab(c.switchTo);
            EXPECT_EQ(c.switchTo, frame->GetFramePageKind());
        }
        EXPECT_FALSE(Close(frame));
        EXPECT_EQ(nullptr, theApp.m_pPageFrame);
        EXPECT_EQ(c.after, int(theApp.GetProfileInt(kSection, kLastPage, -1)));
    }
}

TEST_F(PageMakerTest, CommandLinePicturesJoinThePageAndClosingEndsTheProgram)
{
    theApp.m_bPageFlag = true;
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Portrait.jpg").c_str());
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(kCommandLineToPage, frame->GetOpenerCode());
    EXPECT_EQ(0, int(theApp.m_cmdInfo.m_fileList.GetCount()));
    ASSERT_EQ(2, frame->pages.GetPictureCount());
    PagePicture picture;
    ASSERT_TRUE(frame->pages.GetPicture(1, picture));
    EXPECT_TRUE(picture.hasPicture);
    EXPECT_EQ(Sample(L"Portrait.jpg"), picture.path);
    // The pictures are the user's files, still where they were: the page is unsaved for Save,
    // but closing it unchanged asks nothing and ends the program.
    EXPECT_EQ(1, frame->arrived);
    EXPECT_EQ(0, frame->modified);
    EXPECT_TRUE(frame->CommandState().modified);
    theApp.m_bPageFlag = false;
    AnswerBoxes();
    EXPECT_TRUE(Close(frame));
    EXPECT_EQ(0u, testsupport::g_boxTexts.size());
    EXPECT_EQ(nullptr, theApp.m_pPageFrame);
    // The next page maker starts with a random layout again.
    EXPECT_TRUE(theApp.m_bPageFlag);

    // A change made on the page is unsaved work: closing asks first, and No lets it go.
    theApp.m_cmdInfo.m_fileList.AddTail(Sample(L"Lakeside.jpg").c_str());
    frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    WaitForPicture(frame);
    frame->SendMessage(WM_COMMAND, ID_PAGE_BACKGROUND_CLEAR);
    EXPECT_EQ(1, frame->modified);
    testsupport::g_answers = {IDNO};
    EXPECT_TRUE(Close(frame));
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
    EXPECT_EQ(nullptr, theApp.m_pPageFrame);
    // A list of pictures written as 8-bit text is not read: the page maker opens without them,
    // and one box names the list.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring list = std::wstring(temp) + L"eight-bit-list.txt";
    FILE* file = _wfopen(list.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    for (const wchar_t* name : {L"Lakeside.jpg", L"Portrait.jpg"}) {
        const std::wstring path = Sample(name);
        fprintf(file, "%s\r\n", std::string(path.begin(), path.end()).c_str());
    }
    fclose(file);
    testsupport::g_boxTexts.clear();
    testsupport::g_answers.clear();
    theApp.m_cmdInfo.il = true;
    const wchar_t* arguments[] = {list.c_str()};
    theApp.m_cmdInfo.OnArguments(arguments, 1);
    theApp.m_cmdInfo.il = false;
    frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    PumpUntil([&] { return testsupport::g_boxTexts.size() == 1u; });
    EXPECT_FALSE(frame->pages.HasAnyPicture());
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(L"eight-bit-list.txt"));
    EXPECT_TRUE(theApp.m_cmdInfo.m_unreadList.empty());
    ::DeleteFileW(list.c_str());
}

// Free pictures that outnumber the free page's grid (kept from an earlier Add) get a grid that
// holds them all, whatever brought them (Add, the command line's route, a paste, Duplicate, a
// drop): none lands on another's cell and each stays inside its own. The grid fits the page shown
// and the count, however many; the user's own grid, which the options dialog stores, stays.
TEST_F(PageMakerTest, FreePicturesOutnumberingTheGridGetCellsOfTheirOwn)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    RandomPlacement placement = frame->view.GetRandomPlacement();
    placement.columns = placement.rows = 2;
    placement.unordered = 0;
    placement.angleMin = placement.angleMax = 0;
    frame->view.SetRandomPlacement(placement);
    // One middle per cell of the grid the pictures were laid out with, each box inside its cell.
    const auto expectCellsOfTheirOwn = [&](const char* what, int pictures) {
        SCOPED_TRACE(what);
        const RandomPlacement grid = frame->view.GetFreeGrid();
        ASSERT_GE(grid.columns * grid.rows, pictures);
        const CLayerInfo& page = frame->view.doc.layers.layers[0];
        const SIZE size = frame->view.GetCanvasSize();
        const float zoom = frame->view.doc.zoom;
        const float cellWidth = float(size.cx) / float(grid.columns) * zoom, cellHeight = float(size.cy) / float(grid.rows) * zoom;
        std::set<int> cells;
        int laid = 0;
        for (const CLayerInfo& layer : frame->view.doc.layers.layers) {
            if (layer.type != LAYER_IMAGE)
                continue;
            ++laid;
            const float left = layer.location.x - page.location.x, top = layer.location.y - page.location.y;
            const float right = left + float(layer.width) * zoom, bottom = top + float(layer.height) * zoom;
            const int column = int((left + right) / 2 / cellWidth), row = int((top + bottom) / 2 / cellHeight);
            EXPECT_TRUE(cells.insert(row * grid.columns + column).second) << "cell " << column << ", " << row;
            EXPECT_GE(left, float(column) * cellWidth - 1) << laid;
            EXPECT_LE(right, float(column + 1) * cellWidth + 1) << laid;
            EXPECT_GE(top, float(row) * cellHeight - 1) << laid;
            EXPECT_LE(bottom, float(row + 1) * cellHeight + 1) << laid;
        }
        EXPECT_EQ(pictures, laid);
    };
    const auto removeAll = [&] {
        for (int i = frame->pages.GetPictureCount() - 1; i >= 0; --i)
            frame->pages.RemovePicture(i);
    };
    frame->pageKind = PAGE_FREE_SCENE;
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\FreeScene\\WoodenTable.webp").c_str(), PAGE_FREE_SCENE));
    frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"), Sample(L"Badge.png"),
                            Sample(L"Lakeside.jpg")});
    WaitForPage(frame);
    ASSERT_EQ(6, frame->view.GetLayerCount());
    expectCellsOfTheirOwn("the command line's route", 5);

    // Add lays the free page out on a grid of the page's proportions, even with the scene tab
    // clicked before it: the page shown is free.
    removeAll();
    frame->view.SetRandomPlacement(placement);
    ASSERT_TRUE(frame->view.ReloadTemplate());
    frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
    WaitForPage(frame);
    frame->methodBar.SelectTab(PAGE_SCENE);
    {
        testsupport::FileDialogAnswers answers({Sample(L"Flowers.webp")});
        frame->SendMessage(WM_COMMAND, ID_PAGE_ADD_PICTURE);
    }
    WaitForPage(frame);
    frame->methodBar.SelectTab(PAGE_FREE_SCENE);
    const SIZE wooden = frame->view.GetCanvasSize();
    const FreeLayoutGrid proportions = FreeLayoutGridOf(wooden.cx, wooden.cy, 3);
    EXPECT_EQ(proportions.columns, frame->view.GetFreeGrid().columns);
    expectCellsOfTheirOwn("Add after the scene tab", 3);

    // Forty pictures: a grid of as many cells as they need, more than the options allow.
    removeAll();
    frame->view.SetRandomPlacement(placement);
    ASSERT_TRUE(frame->view.ReloadTemplate());
    std::vector<std::wstring> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back(Sample(i % 2 ? L"Portrait.jpg" : L"Lakeside.jpg"));
    frame->AddPictureFiles(forty);
    WaitForPage(frame);
    expectCellsOfTheirOwn("forty", 40);

    // A portrait page with four pictures: none covers another.
    removeAll();
    frame->view.SetRandomPlacement(placement);
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\FreeScene\\Studio.webp").c_str(), PAGE_FREE_SCENE));
    ASSERT_GT(frame->view.GetCanvasSize().cy, frame->view.GetCanvasSize().cx);
    frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"), Sample(L"Lakeside.jpg")});
    WaitForPage(frame);
    expectCellsOfTheirOwn("Studio", 4);

    // Closed, the page stores the user's grid, not the one sized for its pictures; the next page
    // lays five pictures out on WoodenTable each in a cell of its own.
    frame->modified = 0;
    theApp.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    theApp.m_pPageFrame = nullptr;
    PumpPending();
    frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(2, frame->view.GetRandomPlacement().columns);
    EXPECT_EQ(2, frame->view.GetRandomPlacement().rows);
    frame->pageKind = PAGE_FREE_SCENE;
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\FreeScene\\WoodenTable.webp").c_str(), PAGE_FREE_SCENE));
    frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"), Sample(L"Badge.png"),
                            Sample(L"Lakeside.jpg")});
    WaitForPage(frame);
    expectCellsOfTheirOwn("WoodenTable after a portrait page", 5);
    const CLayerInfo& page = frame->view.doc.layers.layers[0];
    const SIZE size = frame->view.GetCanvasSize();
    const float zoom = frame->view.doc.zoom;

    // Whatever route brings a picture past the grid's cells, it gets a cell of its own: four
    // pictures fill a 2 x 2 grid; with the fifth the grid grows, the four stay where they are and
    // the fifth has its middle in a cell where no other picture has its middle.
    const std::function<void()> selectFirst = [&] {
        frame->view.SetSelectedLayer(1);
        frame->pages.SetCurrentIndex(frame->view.SelectedPictureIndex());
    };
    const struct {
        const char* route;
        std::function<void()> add;
    } routes[] = {
        {"paste",
         [&] {
             selectFirst();
             frame->SendMessage(WM_COMMAND, ID_EDIT_COPY_SELECTION);
             frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
         }},
        {"duplicate",
         [&] {
             selectFirst();
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_DUPLICATE);
         }},
        {"drop", [&] { frame->view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(testsupport::MakeDrop({Sample(L"Flowers.webp")}))); }},
    };
    for (const auto& row : routes) {
        SCOPED_TRACE(row.route);
        for (int i = frame->pages.GetPictureCount() - 1; i >= 0; --i)
            frame->pages.RemovePicture(i);
        frame->view.SetRandomPlacement(placement);
        ASSERT_TRUE(frame->view.ReloadTemplate());
        frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Badge.png"), Sample(L"Lakeside.jpg")});
        WaitForPage(frame);
        ASSERT_EQ(5, frame->view.GetLayerCount());
        ASSERT_EQ(4, frame->view.GetFreeGrid().columns * frame->view.GetFreeGrid().rows);
        row.add();
        WaitForPage(frame);
        ASSERT_EQ(5, frame->pages.GetPictureCount());
        ASSERT_EQ(6, frame->view.GetLayerCount());
        const RandomPlacement grown = frame->view.GetFreeGrid();
        EXPECT_GE(grown.columns * grown.rows, 5);
        const float width = float(size.cx) / float(grown.columns) * zoom, height = float(size.cy) / float(grown.rows) * zoom;
        const auto cellOf = [&](int layer) {
            // The middle of the picture as laid, turned about it.
            const CLayerInfo& picture = frame->view.doc.layers.layers[size_t(layer)];
            const float x = picture.location.x + float(picture.width) * zoom / 2 - page.location.x;
            const float y = picture.location.y + float(picture.height) * zoom / 2 - page.location.y;
            return int(y / height) * grown.columns + int(x / width);
        };
        for (int layer = 1; layer <= 4; ++layer)
            EXPECT_NE(cellOf(layer), cellOf(5)) << "picture " << layer;
    }
}

TEST_F(PageMakerTest, PicturesAndLayoutsHandedInMarkThePage)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(0, frame->modified);
    CZVImage picture;
    ASSERT_TRUE(picture.Create(60, 40, 24));
    frame->AddImageFromFrame(picture);
    EXPECT_EQ(1, frame->pages.GetPictureCount());
    EXPECT_EQ(1, frame->modified);
    // A layout handed in that does not open (here none) changes nothing, the mark included.
    frame->modified = 0;
    const std::wstring shown = frame->view.GetTemplateName();
    frame->SetTemplate(nullptr, 1);
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ(shown, frame->view.GetTemplateName());
    // An empty list of files changes nothing.
    frame->modified = 0;
    frame->AddPictureFiles({});
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ(1, frame->pages.GetPictureCount());
}

// The splitter's "Page" gives the real page frame the pieces, in row order, as pictures without
// a file; the file the program was started with is not what arrives.
TEST_F(PageMakerTest, PiecesFromTheSplitterJoinThePageInRowOrder)
{
    testsupport::TempFolder temp;
    CZVImage photo;
    ASSERT_TRUE(photo.Create(300, 150, 24));
    // Piece (r, c) of 3 x 3 is coloured red 40 x r + 10, green 40 x c + 10.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            photo.SetRectColor(RECT{100 * c, 50 * r, 100 * c + 100, 50 * r + 50},
                               RGBQUAD{0, BYTE(40 * c + 10), BYTE(40 * r + 10), 255});
    const std::wstring path = temp.At(L"photo.png");
    ASSERT_TRUE(photo.SaveFile(path.c_str(), CXIMAGE_FORMAT_PNG));
    theApp.m_cmdInfo.m_fileList.AddTail(path.c_str());
    theApp.ShowSplitFrame();
    CMainFrameSplit* split = theApp.m_pSplitFrame;
    ASSERT_NE(nullptr, split);
    split->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(split->OpenPicture(path.c_str()));
    split->openerCode = kCommandLineToSplit;
    PumpPending();
    split->SendMessage(WM_COMMAND, ID_SPLIT_TO_PAGE);
    PumpPending();
    CMainFramePage* frame = theApp.m_pPageFrame;
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(split->IsWindowVisible());
    EXPECT_EQ(kSplitToPage, frame->GetOpenerCode());
    EXPECT_EQ(1, frame->arrived);
    std::vector<std::string> seen;
    for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
        PagePicture picture;
        ASSERT_TRUE(frame->pages.GetPicture(i, picture));
        if (!picture.hasPicture)
            continue;
        const RGBQUAD p = picture.image->GetPixelColor(5, 5);
        seen.push_back(std::to_string((p.rgbRed - 10) / 40) + "," + std::to_string((p.rgbGreen - 10) / 40) +
                       (picture.path.empty() ? "" : " file"));
    }
    EXPECT_EQ((std::vector<std::string>{"0,0", "0,1", "0,2", "1,0", "1,1", "1,2", "2,0", "2,1", "2,2"}), seen);
    frame->pages.StopSlotThreads();
    split->DestroyWindow();
    theApp.m_pSplitFrame = nullptr;
}

CRotateTracker FrameOf(const POINT (&corners)[4])
{
    CRotateTracker frame;
    const POINT points[5] = {corners[0], corners[1], corners[2], corners[3], {0, 0}};
    frame.SetPoints(points);
    return frame;
}

TEST(PageMainBarTest, AspectIsTheTruncatedEdgesRatio)
{
    const struct {
        POINT corners[4];
        float aspect;   // 0: the control keeps its ratio
    } cases[] = {
        {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 2.0f},
        {{{0, 0}, {100, 0}, {100, 300}, {0, 300}}, 1.0f / 3.0f},
        {{{0, 0}, {3, 4}, {3, 4}, {0, 0}}, 0.0f},                  // edge 1-2 has no length
        {{{0, 0}, {30, 40}, {-10, 70}, {-40, 30}}, 50.0f / 50.0f},  // turned: lengths, not widths
        {{{0, 0}, {10, 10}, {0, 20}, {-10, 10}}, 14.0f / 14.0f},    // 14.14 truncated on both
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.aspect, FrameAspect(FrameOf(c.corners))) << c.corners[1].x << "," << c.corners[1].y;
}

TEST_F(PageMakerTest, ImagePaneShowsTheCurrentPictureAndFollowsItsSize)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, frame->GetShotsCtrl());
    CZVImage wide, tall;
    ASSERT_TRUE(wide.Create(400, 200, 24));
    ASSERT_TRUE(tall.Create(200, 400, 24));
    frame->AddImageFromFrame(wide);
    frame->AddImageFromFrame(tall);
    frame->imageBar.ShowPicture(1);
    EXPECT_EQ(1, frame->pages.GetCurrentIndex());
    EXPECT_EQ(DWORD(400), frame->imageBar.m_wndShots.GetPicture().GetHeight());
    PagePicture shown;
    ASSERT_TRUE(frame->pages.GetPicture(1, shown));
    EXPECT_EQ(shown.frame.points[2].x, frame->imageBar.m_wndShots.GetFrame().points[2].x);
    // A resize moves every frame with its picture, and back gives the frames they were.
    PagePicture before;
    ASSERT_TRUE(frame->pages.GetPicture(0, before));
    CRect client;
    frame->imageBar.GetClientRect(&client);
    frame->imageBar.SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width() * 2, client.Height() * 2));
    PagePicture grown;
    ASSERT_TRUE(frame->pages.GetPicture(0, grown));
    EXPECT_NE(before.frame.points[2].x, grown.frame.points[2].x);
    frame->imageBar.SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
    PagePicture back;
    ASSERT_TRUE(frame->pages.GetPicture(0, back));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(before.frame.points[i].x, back.frame.points[i].x) << i;
        EXPECT_EQ(before.frame.points[i].y, back.frame.points[i].y) << i;
    }
    // An empty pane leaves the frames alone; without a current picture the pane empties.
    frame->imageBar.SendMessage(WM_SIZE, 0, 0);
    ASSERT_TRUE(frame->pages.GetPicture(0, back));
    EXPECT_EQ(before.frame.points[2].x, back.frame.points[2].x);
    frame->pages.SetCurrentIndex(-1);
    frame->RefreshImageBar();
    EXPECT_FALSE(frame->imageBar.m_wndShots.GetPicture().IsValid());
}

// The editor's picture goes to the page; closing the page shows the editor again. The editor's
// layout export opens the page on that layout, of the folder's kind, without a random one.
TEST_F(PageMakerTest, EditorHandsItsPictureAndItsExportedLayoutsToThePage)
{
    theApp.ShowEditorFrame();
    CMainFrame* editor = theApp.m_pEditorFrame;
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->OpenFileInEditor(Sample(L"Lakeside.jpg").c_str()));
    editor->SendMessage(WM_COMMAND, ID_SEND_TO_PAGE);
    CMainFramePage* frame = theApp.m_pPageFrame;
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(editor->IsWindowVisible());
    EXPECT_EQ(kEditorToPage, frame->GetOpenerCode());
    ASSERT_EQ(1, frame->pages.GetPictureCount());
    PagePicture picture;
    ASSERT_TRUE(frame->pages.GetPicture(0, picture));
    EXPECT_EQ(DWORD(640), picture.image->GetWidth());
    EXPECT_EQ(1, frame->arrived);   // nothing to ask about: the editor keeps the picture
    EXPECT_FALSE(Close(frame));
    EXPECT_EQ(nullptr, theApp.m_pPageFrame);
    EXPECT_TRUE(editor->IsWindowVisible());

    // The shapes exported, as the editor writes them: a picture in a "My" folder of the scenes or
    // the templates.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring exports = std::wstring(temp) + L"PageExports";
    const auto exported = [&](const wchar_t* folder) {
        const std::wstring at = exports + L"\\" + folder + L"\\My";
        ::CreateDirectoryW(exports.c_str(), nullptr);
        ::CreateDirectoryW((exports + L"\\" + folder).c_str(), nullptr);
        ::CreateDirectoryW(at.c_str(), nullptr);
        CZVImage shape;
        EXPECT_TRUE(shape.Create(400, 300, 24));
        shape.Clear(200);
        EXPECT_TRUE(shape.Save((at + L"\\Shape.png").c_str()));
        return at + L"\\Shape.png";
    };
    for (const auto& [folder, kind] : {std::pair<const wchar_t*, int>{L"Scene", 1}, {L"Template", 2}}) {
        const std::wstring layout = exported(folder);
        editor->OpenPageMaker(layout.c_str());
        frame = theApp.m_pPageFrame;
        ASSERT_NE(nullptr, frame);
        EXPECT_FALSE(frame->randomStart);
        EXPECT_EQ(kind, frame->GetFramePageKind()) << folder;
        EXPECT_EQ(layout, frame->view.GetTemplateName());
        EXPECT_EQ(1, frame->modified);
        frame->modified = 0;
        Close(frame);
    }

    // An exported layout that does not open, sent to an open page: the page keeps its layout, its
    // kind, its layers and its mark, and nothing is laid out anew.
    const std::wstring good = exported(L"Scene");
    editor->OpenPageMaker(good.c_str());
    frame = theApp.m_pPageFrame;
    ASSERT_NE(nullptr, frame);
    frame->AddPictureFiles({Sample(L"Lakeside.jpg")});
    ASSERT_TRUE(PumpUntil([&] {
        frame->view.LayInResults();
        return !frame->pages.IsRendering() && frame->view.GetLayerCount() == 2;
    }, 30000));
    frame->modified = 0;
    const std::wstring broken = exports + L"\\Template\\My\\Broken.png";
    exported(L"Template");
    if (FILE* file = _wfopen(broken.c_str(), L"wb")) {
        std::fputs("not a picture", file);
        std::fclose(file);
    }
    const int32_t kindBefore = frame->GetFramePageKind();
    const uint32_t layerBefore = frame->view.doc.layers.layers.back().serial;
    editor->OpenPageMaker(broken.c_str());
    EXPECT_EQ(good, frame->view.GetTemplateName());
    EXPECT_EQ(kindBefore, frame->GetFramePageKind());
    EXPECT_EQ(0, frame->modified);
    EXPECT_FALSE(frame->pages.IsRendering()) << "no pass laid out anew";
    ASSERT_EQ(2, frame->view.GetLayerCount());
    EXPECT_EQ(layerBefore, frame->view.doc.layers.layers.back().serial);
    ::DeleteFileW(broken.c_str());
    // Nothing to ask about on closing: the picture added is the test's.
    frame->arrived = 0;
    Close(frame);
}

} // namespace

namespace {

TEST_F(PageMakerTest, ReplacingAndDeletingGoByTheSelectedLayer)
{
    AnswerBoxes();
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
    PumpUntil([&] { return frame->pages.GetPictureCount() == 2; });
    ASSERT_EQ(2, frame->pages.GetPictureCount());
    // Nothing is selected yet: deleting takes no picture.
    frame->view.doc.layers.currentId = 0;
    frame->DeleteCurrentPicture();
    EXPECT_EQ(2, frame->pages.GetPictureCount());
    // On a template page the selected layer n is picture n - 1 (the page shown decides).
    frame->pageKind = PAGE_TEMPLATE;
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg").c_str(), PAGE_TEMPLATE));
    frame->view.doc.layers.currentId = 1;
    frame->modified = 0;
    // An unreadable file leaves the picture as it was, and is named as Add names it.
    testsupport::g_boxTexts.clear();
    EXPECT_FALSE(frame->ReplaceCurrentWith(Sample(L"missing.jpg")));
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(L"missing.jpg"));
    PagePicture picture;
    ASSERT_TRUE(frame->pages.GetPicture(0, picture));
    EXPECT_EQ(Sample(L"Lakeside.jpg"), picture.path);
    EXPECT_TRUE(frame->ReplaceCurrentWith(Sample(L"Badge.png")));
    EXPECT_EQ(1, frame->modified);
    ASSERT_TRUE(frame->pages.GetPicture(0, picture));
    EXPECT_EQ(Sample(L"Badge.png"), picture.path);
    // Deleting a slot's picture leaves the slot its placeholder, on screen too: the slot shows
    // what an empty slot of a page laid out afresh shows.
    frame->pages.QueueAllPictures();
    WaitForPage(frame);
    frame->view.SetSelectedLayer(1);
    frame->view.SetCurrentLayerKind(LAYER_SLOT_PICTURE);
    frame->DeleteCurrentPicture();
    EXPECT_EQ(2, frame->pages.GetPictureCount());
    ASSERT_TRUE(frame->pages.GetPicture(0, picture));
    EXPECT_FALSE(picture.hasPicture);
    ASSERT_TRUE(frame->pages.GetPicture(1, picture));
    EXPECT_EQ(Sample(L"Portrait.jpg"), picture.path);
    WaitForPage(frame);
    ASSERT_LE(3, frame->view.GetLayerCount());
    const CZVImage shown = frame->view.doc.layers.layers[1].source;
    frame->pages.QueueAllPictures();
    WaitForPage(frame);
    EXPECT_TRUE(SamePicturePixels(frame->view.doc.layers.layers[1].source, shown)) << "the slot shows its placeholder";

    // A picture beyond the slots of an overfull layout, chosen in the list, has no layer: Replace
    // from the Image bar and the Delete key on the page act on it all the same.
    // (Adding takes the placeholder out: the portrait, then the two files added.)
    frame->AddPictureFiles({Sample(L"Flowers.webp"), Sample(L"Effect.webp")});
    WaitForPage(frame);
    ASSERT_EQ(3, frame->pages.GetPictureCount());
    ASSERT_TRUE(frame->pages.GetPicture(2, picture));
    EXPECT_EQ(Sample(L"Effect.webp"), picture.path);
    const uint32_t beyond = picture.id;
    frame->sourceBar.m_wndList.OnItemClicked(2);
    PumpPending();
    ASSERT_EQ(0, frame->view.doc.layers.currentId) << "no layer shows it";
    ASSERT_EQ(2, frame->pages.GetCurrentIndex());
    frame->modified = 0;
    EXPECT_TRUE(frame->ReplaceCurrentWith(Sample(L"Sample.webp")));
    ASSERT_TRUE(frame->pages.GetPicture(2, picture));
    EXPECT_EQ(Sample(L"Sample.webp"), picture.path) << "the chosen picture replaced";
    EXPECT_EQ(beyond, picture.id);
    EXPECT_EQ(1, frame->modified);
    ASSERT_TRUE(frame->pages.GetPicture(1, picture));
    EXPECT_EQ(Sample(L"Flowers.webp"), picture.path) << "the slots keep theirs";
    WaitForPage(frame);
    testsupport::g_boxTexts.clear();
    testsupport::g_answers = {IDYES};
    frame->view.SetFocus();
    MSG key = {frame->view.m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
    EXPECT_TRUE(frame->view.PreTranslateMessage(&key));
    PumpPending();
    EXPECT_EQ(1u, testsupport::g_boxTexts.size()) << "asked as the list asks";
    ASSERT_EQ(2, frame->pages.GetPictureCount()) << "the chosen picture deleted";
    EXPECT_EQ(-1, frame->pages.FindPictureById(beyond));
    ASSERT_TRUE(frame->pages.GetPicture(1, picture));
    EXPECT_EQ(Sample(L"Flowers.webp"), picture.path);
}

// The editor's export of a shape lays out the page of its kind and shows that kind's tab, whichever
// tab was shown before: a layout chosen next from the tab shown is laid out as that tab's kind.
TEST_F(PageMakerTest, AShapeExportShowsTheTabOfTheKindItLaysOut)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CBCGPOutlookWnd* tabs = frame->methodBar.GetUnderlinedWindow();
    ASSERT_NE(nullptr, tabs);
    // The tab the frame opened on is shown again at the end: the next frame opens on it.
    const int opened = tabs->GetActiveTab();
    const struct {
        const wchar_t* layout;
        int32_t kind;
    } exports[] = {{L"\\Data\\Page\\Scene\\Classic.jpg", PAGE_SCENE}, {L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE}};
    for (int shown : {PAGE_FREE_SCENE, PAGE_SCENE, PAGE_TEMPLATE})
        for (const auto& e : exports) {
            SCOPED_TRACE(testing::Message() << "tab " << shown << ", export of kind " << e.kind);
            tabs->SetActiveTab(shown);
            ASSERT_EQ(shown, tabs->GetActiveTab());
            theApp.OpenPageMakerOnLayout((BinDir() + e.layout).c_str());
            EXPECT_EQ(e.kind, frame->view.GetViewPageKind());
            EXPECT_EQ(e.kind, tabs->GetActiveTab()) << "the tab of the kind laid out";
            EXPECT_EQ(e.kind, frame->GetFramePageKind());
            // The next layout, chosen in the tab shown, is of that tab's kind.
            CKQSceneListView& list = frame->methodBar.List(tabs->GetActiveTab());
            list.SetResRoot((BinDir() + L"\\Data").c_str());
            list.ReloadScenes();
            list.WaitFolderWorker();
            ASSERT_GT(list.GetItemCount(), 0);
            list.OnItemClicked(0);
            PumpPending();
            EXPECT_EQ(tabs->GetActiveTab(), frame->view.GetViewPageKind()) << "laid out as the tab shown";
            EXPECT_EQ(tabs->GetActiveTab(), frame->GetFramePageKind());
        }
    tabs->SetActiveTab(opened);
    frame->modified = 0;
    frame->arrived = 0;
}

} // namespace

namespace {

// Answers the placement dialog once it is up: sizes typed in pixels, then the button.
int g_button = IDCANCEL;
bool g_answered = false;

BOOL CALLBACK AnswerPlacement(HWND wnd, LPARAM)
{
    if (g_answered || !::GetDlgItem(wnd, IDC_POSITION_PERMUTATION))
        return TRUE;
    g_answered = true;
    ::SetDlgItemTextW(wnd, IDC_POSITION_SIZE_MIN, L"200");
    ::SetDlgItemTextW(wnd, IDC_POSITION_SIZE_MAX, L"500");
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(g_button, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK PlacementTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerPlacement, 0);
}

TEST_F(PageMakerTest, PlacementDialogGivesItsRatiosOnlyOnOk)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    for (int button : {IDCANCEL, IDOK}) {
        PlacementDialogValues values;
        values.reference = 1000;
        values.settings.unit = 1;
        g_button = button;
        g_answered = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, PlacementTimer);
        EXPECT_EQ(button, frame->RunPlacementDialog(values));
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(g_answered);
        EXPECT_FALSE(values.applied);
        if (button == IDCANCEL) {
            EXPECT_EQ(0.0f, values.maxRatio);
        } else {
            EXPECT_FLOAT_EQ(0.2f, values.minRatio);
            EXPECT_FLOAT_EQ(0.5f, values.maxRatio);
            EXPECT_EQ(200, values.settings.sizeMin);
            EXPECT_EQ(500, values.settings.sizeMax);
        }
    }
}

} // namespace

namespace {

// A layout opens fitted inside the page's margin, without scroll bars, and the status bar's
// zoom says so; it stays fitted as the window changes size, while a zoom the user chose stays.
TEST_F(PageMakerTest, LayoutOpensFittedAndTheZoomPaneFollows)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CPageView& view = frame->view;
    const auto expectFitted = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FLOAT_EQ(view.FitZoom(), view.doc.zoom);
        EXPECT_LT(view.doc.zoom, 1.0f);
        EXPECT_FALSE(view.doc.hScroll);
        EXPECT_FALSE(view.doc.vScroll);
        ASSERT_NE(nullptr, frame->zoom.pane);
        EXPECT_EQ(ZoomPaneText(view.doc.zoom), std::wstring(frame->zoom.pane->GetText()));
        EXPECT_EQ(ZoomSliderPosition(view.doc.zoom), frame->zoom.slider->GetPos());
    };
    // Both a wide and a square layout, each larger than the window.
    for (const auto& [layout, kind] : {std::pair<const wchar_t*, int32_t>{L"FreeScene\\Sand.webp", PAGE_FREE_SCENE},
                                       {L"Template\\Grid2x2.jpg", PAGE_TEMPLATE}}) {
        const std::wstring path = BinDir() + L"\\Data\\Page\\" + layout;
        ASSERT_TRUE(view.LoadTemplate(path.c_str(), kind));
        expectFitted("opened");
    }
    frame->MoveWindow(0, 0, 900, 640);
    frame->RecalcLayout();
    PumpPending();
    expectFitted("resized");

    const float chosen = 1.0f;
    ZoomControls::Apply(view, chosen);
    frame->MoveWindow(0, 0, 1100, 760);
    frame->RecalcLayout();
    PumpPending();
    EXPECT_FLOAT_EQ(chosen, view.doc.zoom);
}

} // namespace

namespace {

// The caption's buttons, the four panes with their ids, the layout tabs' pictures and the
// status panes the page writes: the info pane is wide enough for the page's size.
TEST_F(PageMakerTest, ALanguageOrLookChosenReachesAnOpenPage)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    const auto shown = [frame] {
        CString title;
        frame->GetWindowText(title);
        const CBCGPBaseRibbonElement* print = frame->statusBar.FindElement(ID_STATUS_PRINT);
        return std::wstring(title) + L"|" + (print ? print->GetToolTipText() : L"?");
    };
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    theApp.UpdateTexts();
    EXPECT_EQ(L"\u9875\u9762|\u6253\u5370\u9884\u89c8", shown());   // "Page", "Print Preview"
    LoadCurrentLanguage();
    theApp.UpdateTexts();
    EXPECT_EQ(L"Page|Print Preview", shown());

    // Black, then the default white look (the test program's prefix is its own).
    for (unsigned skin : {1u, 0u}) {
        theApp.SetSkin(skin);
        EXPECT_EQ(SkinListColor(globalData.clrBarFace), frame->sourceBar.m_wndList.m_clrBackground) << skin;
    }
}

TEST_F(PageMakerTest, CaptionButtonsPanesAndStatusPanes)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    for (UINT id : {33222u, 33003u, 334u})
        EXPECT_NE(nullptr, frame->ribbon.FindByID(id)) << id;
    // "Menu" opens the frame's menu: its windows, the language and Exit.
    frame->SendMessage(WM_COMMAND, 33222);
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
    ASSERT_NE(nullptr, menu);
    for (UINT id : {33134u, 33135u, 32813u, 57665u})
        EXPECT_NE(UINT(-1), ::GetMenuState(menu->GetHMenu(), id, MF_BYCOMMAND)) << id;
    menu->CloseMenu();
    PumpPending();
    const struct {
        CWnd* bar;
        UINT id;
    } bars[] = {{&frame->imageBar, 32808}, {&frame->sourceBar, 33002}, {&frame->materialBar, 32774}, {&frame->frameBar, 32775}};
    for (const auto& b : bars) {
        ASSERT_TRUE(b.bar->m_hWnd) << b.id;
        EXPECT_EQ(int(b.id), b.bar->GetDlgCtrlID());
    }
    EXPECT_TRUE(frame->materialBar.view.list.m_hWnd && frame->frameBar.list.m_hWnd);
    // The layouts, Material and Frame bars have no Window item to show them again: none of them
    // can be closed, docked or floating (the Material bar floats from the start, with the Frame
    // bar as its tab).
    for (CBCGPDockingControlBar* bar : {static_cast<CBCGPDockingControlBar*>(&frame->methodBar),
                                        static_cast<CBCGPDockingControlBar*>(&frame->materialBar),
                                        static_cast<CBCGPDockingControlBar*>(&frame->frameBar)}) {
        EXPECT_FALSE(bar->CanBeClosed()) << bar->GetDlgCtrlID();
        CBCGPBaseControlBar* floating = bar->IsTabbed() ? static_cast<CBCGPBaseControlBar*>(bar->GetParentTabbedBar()) : bar;
        if (!floating->IsFloating())
            ASSERT_TRUE(floating->FloatControlBar(CRect(300, 200, 700, 700))) << bar->GetDlgCtrlID();
        ASSERT_NE(nullptr, floating->GetParentMiniFrame());
        EXPECT_TRUE(floating->GetParentMiniFrame()->GetCloseButtonRect().IsRectEmpty()) << bar->GetDlgCtrlID();
    }
    // Dragged into the Image bar's group, the Material bar takes the group's close button away:
    // closing the group would hide it too. Docked or floating, the group has none.
    ASSERT_TRUE(frame->imageBar.CanBeClosed());
    ASSERT_NE(nullptr, frame->materialBar.AttachToTabWnd(&frame->imageBar, BCGP_DM_STANDARD, TRUE));
    CBCGPTabbedControlBar* group = frame->imageBar.GetParentTabbedBar();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(group, frame->materialBar.GetParentTabbedBar());
    EXPECT_FALSE(group->CanBeClosed());
    ASSERT_TRUE(group->FloatControlBar(CRect(300, 200, 700, 700)));
    ASSERT_NE(nullptr, group->GetParentMiniFrame());
    EXPECT_TRUE(group->GetParentMiniFrame()->GetCloseButtonRect().IsRectEmpty());
    // The photo frame dialog and the other canvas dialogs work on the page's canvas.
    CToolHost host;
    ASSERT_TRUE(FindToolHost(host, frame));
    EXPECT_EQ(ToolHostKind::PageMaker, host.kind);
    EXPECT_EQ(static_cast<CLayeredViewWnd*>(&frame->view), host.canvas);
    EXPECT_TRUE(host.HasCanvas());
    HIMAGELIST tabs = frame->methodBar.GetUnderlinedWindow()->GetImageList();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(CPageMethodBar::kTabCount, ::ImageList_GetImageCount(tabs));
    // The layout's size shows whole; the pointer and the selected layer go to their panes.
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp").c_str(), PAGE_FREE_SCENE));
    CBCGPBaseRibbonElement* size = frame->statusBar.FindElement(ID_STATUS_CANVAS_SIZE);
    ASSERT_NE(nullptr, size);
    EXPECT_EQ(std::wstring(L"1200 \u00D7 800"), size->GetText());
    const RECT canvas = frame->view.doc.canvasRect;
    const float zoom = frame->view.doc.zoom;
    const CPoint inside(canvas.left + 40, canvas.top + 30);
    frame->view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    const std::wstring position = L"X:Y=" + std::to_wstring(int(40.0f / zoom)) + L":" + std::to_wstring(int(30.0f / zoom));
    EXPECT_EQ(position, frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText());
    frame->view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(canvas.left - 5, canvas.top - 5));
    EXPECT_EQ(std::wstring(), frame->statusBar.FindElement(ID_STATUS_POSITION)->GetText());
    frame->AddPictureFiles({Sample(L"Lakeside.jpg")});
    WaitForPicture(frame);
    frame->view.SetSelectedLayer(1);
    frame->view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    const std::wstring layer = frame->statusBar.FindElement(ID_STATUS_RECT)->GetText();
    EXPECT_NE(std::wstring::npos, layer.find(L"===>")) << layer;
    // The layer chosen shows at once, the pointer still: a sticker added, the picture chosen
    // again, the sticker pressed without a move.
    const auto shownRect = [&] {
        frame->view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return std::wstring(frame->statusBar.FindElement(ID_STATUS_RECT)->GetText());
    };
    ASSERT_TRUE(frame->view.AddImageLayer(Sample(L"Badge.png").c_str()));
    const CLayerInfo* sticker = frame->view.doc.layers.GetCurrentLayer();
    ASSERT_NE(nullptr, sticker);
    const std::wstring stickerRect = frame->view.CurrentLayerRectText().GetString();
    ASSERT_NE(layer, stickerRect);
    EXPECT_EQ(stickerRect, shownRect()) << "the sticker added";
    CPoint onSticker(0, 0);
    for (int i = 0; i < 4; ++i) {
        onSticker.x += sticker->frame.points[i].x / 4;
        onSticker.y += sticker->frame.points[i].y / 4;
    }
    frame->view.SetSelectedLayer(1);
    EXPECT_EQ(layer, shownRect()) << "the picture chosen";
    frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onSticker.x, onSticker.y));
    frame->view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onSticker.x, onSticker.y));
    EXPECT_EQ(stickerRect, shownRect()) << "the sticker pressed";
}

// Every caption of the frame in Chinese, and back; the Material bar's tab group shows its
// front pane's; the hand-over buttons carry words.
TEST_F(PageMakerTest, UpdateTextsTranslatesEveryCaption)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(3, frame->modeBar.GetCount());
    const auto captions = [frame] {
        std::vector<std::wstring> texts;
        CString text;
        for (CWnd* bar : {static_cast<CWnd*>(frame), static_cast<CWnd*>(&frame->imageBar), static_cast<CWnd*>(&frame->sourceBar),
                          static_cast<CWnd*>(&frame->materialBar), static_cast<CWnd*>(&frame->frameBar),
                          frame->materialBar.GetParent()}) {
            bar->GetWindowText(text);
            texts.push_back(text.GetString());
        }
        for (UINT id : {33222u, 33003u, 334u})
            texts.push_back(frame->ribbon.FindByID(id)->GetText());
        // The hand-over buttons say where they lead.
        for (int i = 0; i < frame->modeBar.GetCount(); ++i)
            texts.push_back(frame->modeBar.GetButtonText(i).GetString());
        for (int i = 0; i < CPageMethodBar::kTabCount; ++i)
            texts.push_back(frame->methodBar.GetUnderlinedWindow()->GetTabLabel(i).GetString());
        return texts;
    };
    // What the screen shows: the captions of the Image bar (floating) and of the list (docked),
    // and the names drawn into the free scene list and the sticker list.
    const auto captionPixels = [](CBCGPBaseControlBar& bar) {
        CWnd* shown = bar.GetParentMiniFrame() ? static_cast<CWnd*>(bar.GetParentMiniFrame()) : static_cast<CWnd*>(&bar);
        CRect window;
        shown->GetWindowRect(&window);
        return testsupport::ReadScreen(RECT{window.left, window.top, window.right, window.top + std::min(20, window.Height())}).bgra;
    };
    const auto drawnList = [](CKQPicListView& list) {
        const BYTE* bits = list.m_memDC.GetBits();
        return bits ? std::vector<BYTE>(bits, bits + size_t(list.m_memDC.GetStride()) * size_t(list.m_memDC.GetHeight()))
                    : std::vector<BYTE>();
    };
    CKQSceneListView& scenes = frame->methodBar.List(PAGE_FREE_SCENE);
    frame->methodBar.SelectTab(PAGE_FREE_SCENE);
    scenes.WaitFolderWorker();
    CKQPicListView& stickers = frame->materialBar.view.list;
    frame->materialBar.view.list.WaitFolderWorker();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpUntil([&] { return scenes.GetItemCount() > 0 && stickers.GetItemCount() > 0; });
    ASSERT_GT(scenes.GetItemCount(), 0);
    ASSERT_GT(stickers.GetItemCount(), 0);
    const std::vector<std::vector<BYTE>> shownBefore = {captionPixels(frame->imageBar), captionPixels(frame->sourceBar),
                                                        drawnList(scenes), drawnList(stickers)};

    const std::vector<std::wstring> english = captions();
    const std::wstring folder = BinDir() + L"\\Language\\";
    ASSERT_TRUE(LoadLanguageFile((folder + L"Simplified Chinese.txt").c_str()));
    frame->UpdateTexts();
    PumpPending();
    const std::vector<std::vector<BYTE>> shownAfter = {captionPixels(frame->imageBar), captionPixels(frame->sourceBar),
                                                       drawnList(scenes), drawnList(stickers)};
    for (size_t i = 0; i < shownBefore.size(); ++i) {
        EXPECT_FALSE(shownBefore[i].empty()) << i;
        EXPECT_NE(shownBefore[i], shownAfter[i]) << "shown in Chinese: " << i;
    }
    const std::vector<std::wstring> chinese = captions();
    ASSERT_TRUE(LoadLanguageFile((folder + L"English.txt").c_str()));
    frame->UpdateTexts();
    ASSERT_EQ(english.size(), chinese.size());
    for (size_t i = 0; i < english.size(); ++i) {
        EXPECT_NE(english[i], chinese[i]) << i;
        EXPECT_GT(chinese[i].size(), 0u) << i;
    }
    EXPECT_EQ(english, captions());
}

} // namespace

namespace {

// Types an angle into the rotate dialog once it is up, then presses the button.
int g_rotateButton = IDCANCEL;
bool g_rotateAnswered = false;
const wchar_t* g_rotateAngle = L"90";
// The crop control, and what it showed while the dialog was up (the picture's size and the
// rectangle it was fitted into).
CZVShotsCtrl* g_rotateShots = nullptr;
SIZE g_previewPicture = {0, 0};
RECT g_previewFitted = {0, 0, 0, 0};

BOOL CALLBACK AnswerRotate(HWND wnd, LPARAM)
{
    if (g_rotateAnswered || !::GetDlgItem(wnd, IDC_ROTATE_ANGLE))
        return TRUE;
    g_rotateAnswered = true;
    ::SetDlgItemTextW(wnd, IDC_ROTATE_ANGLE, g_rotateAngle);
    if (g_rotateShots) {
        const CZVImage& shown = g_rotateShots->GetPicture();
        g_previewPicture = SIZE{long(shown.GetWidth()), long(shown.GetHeight())};
        g_previewFitted = g_rotateShots->GetLayout().fitted;
    }
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(g_rotateButton, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK RotateTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerRotate, 0);
}

// Rotate turns the selected free picture: Ok keeps the angle and marks the page, Cancel puts the
// starting angle back. The background alone offers no rotation.
TEST_F(PageMakerTest, RotateTurnsTheSelectedPictureOnOkOnly)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp").c_str(), PAGE_FREE_SCENE));
    frame->AddPictureFiles({Sample(L"Lakeside.jpg")});
    WaitForPicture(frame);
    ASSERT_GE(frame->view.GetLayerCount(), 2);
    for (const auto& [button, degrees] : {std::pair<int, int>{IDCANCEL, 0}, {IDOK, 90}}) {
        SCOPED_TRACE(button);
        frame->view.SetSelectedLayer(1);
        CLayerInfo* layer = frame->view.doc.layers.GetCurrentLayer();
        ASSERT_NE(nullptr, layer);
        const float start = layer->angle;
        frame->modified = 0;
        g_rotateButton = button;
        g_rotateAnswered = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, RotateTimer);
        frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(g_rotateAnswered);
        layer = frame->view.doc.layers.GetCurrentLayer();
        ASSERT_NE(nullptr, layer);
        if (button == IDOK) {
            EXPECT_EQ(degrees, AngleToDegrees(layer->angle));
            EXPECT_EQ(1, frame->modified);
        } else {
            EXPECT_FLOAT_EQ(start, layer->angle);
            EXPECT_EQ(0, frame->modified);
        }
    }

    // A slot's picture turns in the crop control, laid out for the turned picture's shape while
    // the dialog is up. Cancel leaves picture and frame as they were; OK fits the slot's frame on
    // the turned picture, so that no band of the fill colour shows.
    const auto rotate = [&](int button, const wchar_t* angle) {
        g_rotateButton = button;
        g_rotateAngle = angle;
        g_rotateAnswered = false;
        g_rotateShots = &frame->imageBar.m_wndShots;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, RotateTimer);
        frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
        ::KillTimer(nullptr, timer);
        g_rotateShots = nullptr;
        EXPECT_TRUE(g_rotateAnswered);
        WaitForPage(frame);
    };
    const auto selectSlot = [&](int slot) {
        frame->view.SetSelectedLayer(slot + 1);
        frame->view.SetCurrentLayerKind(LAYER_SLOT_PICTURE);
        frame->pages.SetCurrentIndex(slot);
        frame->RefreshImageBar();
    };
    frame->pageKind = PAGE_TEMPLATE;
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\Template\\Grid2x2.jpg").c_str(), PAGE_TEMPLATE));
    frame->pages.QueueAllPictures();
    WaitForPage(frame);
    selectSlot(0);
    PagePicture before;
    ASSERT_TRUE(frame->pages.GetPicture(0, before));
    ASSERT_TRUE(before.hasPicture && before.image);
    const SIZE upright = {long(before.image->GetWidth()), long(before.image->GetHeight())};
    ASSERT_GT(upright.cx, upright.cy);
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        frame->modified = 0;
        PagePicture opened;
        ASSERT_TRUE(frame->pages.GetPicture(0, opened));
        rotate(button, L"90");
        // While the dialog was up the control showed the picture turned, fitted by its own shape.
        EXPECT_EQ(upright.cy, g_previewPicture.cx);
        EXPECT_EQ(upright.cx, g_previewPicture.cy);
        const double fittedAspect = double(g_previewFitted.right - g_previewFitted.left) /
                                    double(std::max(1L, g_previewFitted.bottom - g_previewFitted.top));
        EXPECT_NEAR(double(upright.cy) / double(upright.cx), fittedAspect, 0.05);
        PagePicture after;
        ASSERT_TRUE(frame->pages.GetPicture(0, after));
        CZVShotsCtrl& shots = frame->imageBar.m_wndShots;
        if (button == IDCANCEL) {
            EXPECT_EQ(opened.image, after.image);
            EXPECT_EQ(0, frame->modified);
            EXPECT_EQ(long(opened.image->GetWidth()), long(shots.GetPicture().GetWidth()));
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(opened.frame.points[i].x, shots.GetFrame().points[i].x) << i;
                EXPECT_EQ(opened.frame.points[i].y, shots.GetFrame().points[i].y) << i;
            }
            continue;
        }
        EXPECT_EQ(1, frame->modified);
        ASSERT_TRUE(after.image);
        EXPECT_EQ(upright.cy, long(after.image->GetWidth()));
        EXPECT_EQ(upright.cx, long(after.image->GetHeight()));
        // The frame is the slot's fit on the turned picture, as the control shows it.
        ASSERT_TRUE(frame->pages.FitPictureToSlot(0, true));
        PagePicture fitted;
        ASSERT_TRUE(frame->pages.GetPicture(0, fitted));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(fitted.frame.points[i].x, after.frame.points[i].x) << i;
            EXPECT_EQ(fitted.frame.points[i].y, after.frame.points[i].y) << i;
            EXPECT_EQ(fitted.frame.points[i].x, shots.GetFrame().points[i].x) << i;
        }
        EXPECT_EQ(long(after.image->GetWidth()), long(shots.GetPicture().GetWidth()));
    }

    // With more pictures than slots a slot's picture still turns in its slot: the slot's layer
    // stays straight.
    frame->pageKind = PAGE_SCENE;
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\Scene\\Snapshots.jpg").c_str(), PAGE_SCENE));
    frame->AddPictureFiles({Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"), Sample(L"Badge.png")});
    WaitForPage(frame);
    ASSERT_EQ(4, frame->pages.GetPictureCount());
    ASSERT_EQ(3, frame->view.GetSlotCount());
    selectSlot(0);
    PagePicture straight;
    ASSERT_TRUE(frame->pages.GetPicture(0, straight));
    rotate(IDOK, L"15");
    const CLayerInfo* slotLayer = frame->view.doc.layers.GetLayer(1);
    ASSERT_NE(nullptr, slotLayer);
    EXPECT_EQ(LAYER_SLOT_PICTURE, slotLayer->type);
    EXPECT_FLOAT_EQ(0.0f, slotLayer->angle);
    PagePicture turned;
    ASSERT_TRUE(frame->pages.GetPicture(0, turned));
    ASSERT_TRUE(turned.image && straight.image);
    EXPECT_NE(straight.image, turned.image);
    EXPECT_GT(turned.image->GetWidth(), straight.image->GetWidth());
}

// The first dialog that comes: its caption, and "|outline" when it is the outline dialog (it has
// the outline's switch); then Cancel.
std::wstring g_dialogSeen;

BOOL CALLBACK NoteDialog(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {}, caption[256] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!g_dialogSeen.empty() || !::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770")
        return TRUE;
    ::GetWindowTextW(wnd, caption, 256);
    g_dialogSeen = std::wstring(caption) + (::GetDlgItem(wnd, IDC_OUTLINE_ON) ? L"|outline" : L"|other");
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK NoteAndCancelDialog(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), NoteDialog, 0);
}

// The source list's shadow and outline buttons are the free pictures' own: a material laid on a
// free page takes them, on a page of slots they are not there to take.
TEST_F(PageMakerTest, PictureButtonsLiveOnFreePagesOnly)
{
    CMainFramePage* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    const struct {
        const wchar_t* layout;
        int32_t kind;
        bool live;
    } cases[] = {{L"FreeScene\\Sand.webp", PAGE_FREE_SCENE, true}, {L"Template\\Grid2x2.jpg", PAGE_TEMPLATE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\" + c.layout).c_str(), c.kind));
        EXPECT_EQ(c.live, frame->pictureButtonsLive);
        EXPECT_EQ(c.live, frame->MaterialGatesSourceButtons());
    }
    // What a gating material does to the list's buttons.
    CKQSrcListView* sources = frame->GetSourceList();
    ASSERT_NE(nullptr, sources);
    for (const unsigned id : {SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE})
        sources->EnableButton(id, true);
    frame->DisableSourceShadowAndOutline();
    for (const unsigned id : {SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE})
        EXPECT_EQ(KQBT_DISABLED, sources->FindButton(id)->state) << id;

    // The list's "Add outline" opens the outline dialog on the selected free picture.
    frame->pageKind = PAGE_FREE_SCENE;
    ASSERT_TRUE(frame->view.LoadTemplate((BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp").c_str(), PAGE_FREE_SCENE));
    frame->AddPictureFiles({Sample(L"Lakeside.jpg")});
    WaitForPicture(frame);
    ASSERT_EQ(2, frame->view.GetLayerCount());
    frame->view.SetSelectedLayer(1);
    g_dialogSeen.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, NoteAndCancelDialog);
    EXPECT_TRUE(frame->sourceBar.m_wndList.OnToolBarItemClicked(7010));
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(std::wstring(TranslateString(L"Add outline")) + L"|outline", g_dialogSeen);
}

} // namespace

namespace {

// Cosmetics and the effect studio hand their picture to the page; closing the page brings the
// mode that handed it over back.
TEST_F(PageMakerTest, CosmeticsAndStudioHandTheirPictureToThePage)
{
    const auto handOver = [](CModeFrame* from, bool opened, int32_t code) {
        ASSERT_NE(nullptr, from);
        ASSERT_TRUE(opened);
        from->SendMessage(WM_COMMAND, ID_SEND_TO_PAGE);
        CMainFramePage* page = theApp.m_pPageFrame;
        ASSERT_NE(nullptr, page);
        EXPECT_FALSE(from->IsWindowVisible());
        EXPECT_EQ(code, page->GetOpenerCode());
        ASSERT_EQ(1, page->pages.GetPictureCount());
        page->modified = 0;
        page->SendMessage(WM_CLOSE);
        PumpUntil([&] { return theApp.m_pPageFrame == nullptr; });
        EXPECT_EQ(nullptr, theApp.m_pPageFrame);
        EXPECT_TRUE(from->IsWindowVisible());
        from->DestroyWindow();
    };
    theApp.ShowCosmetFrame();
    CMainFrameCosmet* cosmet = theApp.m_pCosmetFrame;
    handOver(cosmet, cosmet && cosmet->OpenPicture(Sample(L"Portrait.jpg").c_str()), kCosmetToPage);
    theApp.m_pCosmetFrame = nullptr;
    theApp.ShowEffectFrame();
    CMainFrameEffect* effect = theApp.m_pEffectFrame;
    handOver(effect, effect && effect->OpenPicture(Sample(L"Lakeside.jpg").c_str()), kEffectToPage);
    theApp.m_pEffectFrame = nullptr;
    theApp.m_pMainWnd = nullptr;
}

} // namespace
