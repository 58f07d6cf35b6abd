// The tool bar above the list in the real frame: the history through Back, Forward and the keys,
// Parent at a drive's root, Export without a picture, and the one or two rows.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "KQPPopupWindow.h"
#include "ListScan.h"
#include "LocalFileIO.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "MainFrame.h"
#include "PopupMenu.h"
#include "ProgramDriver.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

// Named: the test files of this program are compiled together.
namespace browsertoolbartest {

using testsupport::TempFolder;

const wchar_t kProfileKey[] = L"Software\\Lumivo\\LumivoShowsTests";

class BrowserToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        ASSERT_TRUE(TempFolder::Put(temp.At(L"a.txt"), "x"));
        for (const wchar_t* name : {L"one", L"two", L"one\\inner"})
            ASSERT_TRUE(::CreateDirectoryW(temp.At(name).c_str(), nullptr));
        app = GetLumivoShowsApp();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(app->Prepare((L"\"" + temp.Root() + L"\"").c_str()));
        app->m_bShowMore = false;
        ASSERT_TRUE(app->CreateMainFrame());
        frame = app->m_pMainFrame;
        frame->ShowWindow(SW_SHOWNORMAL);
        Wait(temp.Root());
        Bar().m_note = [this](const wchar_t* text) { notes.push_back(text); };
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd())) {
            app->m_pMainWnd = nullptr;
            frame->DestroyWindow();
            PumpPending();
        }
        app->m_pMainFrame = nullptr;
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
    }
    CPictureListView& List() { return frame->m_wndList; }
    CBrowserToolBar& Bar() { return frame->m_wndToolBar; }
    std::wstring Folder() { return std::wstring(List().GetCurrentFolder().GetString()); }
    void Wait(const std::wstring& folder)
    {
        const bool shown = testsupport::WaitForScan(List(), [&] { return Folder() == folder; });
        const std::wstring now = Folder();
        ASSERT_TRUE(shown) << std::string(now.begin(), now.end());
        PumpPending();
    }
    void Open(const std::wstring& folder)
    {
        List().OpenFolder(folder.c_str());
        Wait(folder);
    }
    // As the user presses it: through the program's loop, so that the frame sees it first.
    void Key(UINT message, WPARAM key)
    {
        const LPARAM alt = message == WM_SYSKEYDOWN ? (1 << 29) : 0;
        List().SetFocus();
        ::PostMessageW(List().GetSafeHwnd(), message, key, alt | 1);
        PumpPending();
    }
    void Click(UINT id) { Bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Bar().Button(id).GetSafeHwnd())); }
    int BarHeight()
    {
        CRect r;
        Bar().GetClientRect(&r);
        return r.Height();
    }

    TempFolder temp;
    CLumivoShowsApp* app = nullptr;
    CMainFrame* frame = nullptr;
    std::vector<std::wstring> notes;
};

TEST_F(BrowserToolBarTest, BackAndForwardWalkTheFoldersShownAndTheKeysDoTheSame)
{
    Open(temp.At(L"one"));
    Open(temp.At(L"one\\inner"));
    EXPECT_TRUE(Bar().Button(IDC_BAR_BACK).IsWindowEnabled());
    EXPECT_FALSE(Bar().Button(IDC_BAR_FORWARD).IsWindowEnabled());

    Key(WM_SYSKEYDOWN, VK_LEFT);
    Wait(temp.At(L"one"));
    Click(IDC_BAR_BACK);
    Wait(temp.Root());
    EXPECT_FALSE(Bar().Button(IDC_BAR_BACK).IsWindowEnabled());
    EXPECT_TRUE(Bar().Button(IDC_BAR_FORWARD).IsWindowEnabled());
    Key(WM_SYSKEYDOWN, VK_RIGHT);
    Wait(temp.At(L"one"));

    // A new folder after going back drops what lay ahead.
    Open(temp.At(L"two"));
    EXPECT_FALSE(Bar().Button(IDC_BAR_FORWARD).IsWindowEnabled());
    EXPECT_EQ(Bar().m_history.Count(), 3);

    Key(WM_KEYDOWN, VK_BACK);
    Wait(temp.Root());
}

TEST_F(BrowserToolBarTest, ParentOfADriveRootShowsComputer)
{
    int computer = 0;
    Bar().m_showComputer = [&] { ++computer; };
    Bar().m_specialFolders = [this] { return std::vector<std::wstring>{temp.At(L"two")}; };
    Open(temp.At(L"two"));
    Click(IDC_BAR_PARENT);
    PumpPending();
    EXPECT_EQ(Folder(), temp.At(L"two")) << "a special folder has no parent here";
    // The list keeps a drive's root without its backslash.
    List().OpenFolder(L"C:\\");
    Wait(L"C:");
    Click(IDC_BAR_PARENT);
    PumpPending();
    EXPECT_EQ(computer, 1);
    EXPECT_EQ(Folder(), L"C:");
}

// With nothing selected, an item the pointer passed over on its way to the bar is no choice:
// a folder or a picture, Export says so and opens no menu.
TEST_F(BrowserToolBarTest, ExportWithNothingSelectedGivesTheNoteWhateverWasHovered)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"p.bmp"), std::string("BM") + std::string(60, '\0')));
    Open(temp.At(L"one"));
    Open(temp.Root());
    for (const wchar_t* hovered : {L"one", L"p.bmp"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(hovered)));
        notes.clear();
        List().DeselectItems();
        List().m_nHover = List().FindItemByPath(temp.At(hovered).c_str());
        ASSERT_GE(List().m_nHover, 0);
        Click(IDC_BAR_EXPORT);
        PumpUntil([&] { return !notes.empty(); });
        EXPECT_EQ(notes, std::vector<std::wstring>{L"Please select a picture file"});
        PumpPending();
        EXPECT_EQ(CBCGPPopupMenu::GetTopMenu(), nullptr) << "a menu for a picture nobody chose";
    }
}

DWORD g_crumbNoteClock = 0;
DWORD WINAPI CrumbNoteClock()
{
    return g_crumbNoteClock;
}

// The note on screen that reads text; null when none.
HWND FindNote(const std::wstring& text)
{
    for (HWND window : testsupport::ThreadWindows(::GetCurrentThreadId())) {
        wchar_t said[1024] = {};
        ::GetWindowTextW(window, said, 1024);
        if (::IsWindowVisible(window) && text == said)
            return window;
    }
    return nullptr;
}

// The address bar's edit, opened by a click on its empty part: Enter opens a folder that
// exists, keeps the edit for one that does not, and Escape drops it.
TEST_F(BrowserToolBarTest, AFolderTypedInTheAddressBarOpensOnEnter)
{
    CLumivoShowsShellBreadcrumb& crumb = Bar().m_breadcrumb;
    const auto type = [&](const std::wstring& text, WPARAM key) -> CEdit* {
        CRect client;
        crumb.GetClientRect(&client);
        const LPARAM at = MAKELPARAM(client.right - 4, client.Height() / 2);
        ::PostMessageW(crumb.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(crumb.GetSafeHwnd(), WM_LBUTTONUP, 0, at);
        PumpPending();
        CEdit* edit = crumb.GetInplaceEdit();
        if (!edit)
            return nullptr;
        edit->SetWindowText(text.c_str());
        if (!key)
            return edit;
        ::PostMessageW(edit->GetSafeHwnd(), WM_KEYDOWN, key, 1);
        ::PostMessageW(edit->GetSafeHwnd(), WM_KEYUP, key, 0xC0000001);
        PumpPending();
        return edit;
    };
    // A run in progress keeps the folder, and the path shown with it; once it has ended by
    // itself, the folder typed opens.
    // A path typed before the run started and entered during it is refused.
    std::atomic<bool> release{false};
    CEdit* early = type(temp.At(L"two"), 0);
    ASSERT_NE(early, nullptr);
    List().SetItemState(List().FindItemByPath(temp.At(L"one").c_str()), KQLS_SELECTED, 0);
    ASSERT_TRUE(List().StartBatchTask([&](int, const wchar_t*) {
        while (!release)
            ::Sleep(5);
        return BatchItemResult::Done();
    }));
    ::PostMessageW(early->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(early->GetSafeHwnd(), WM_KEYUP, VK_RETURN, 0xC0000001);
    PumpFor(200);
    if (crumb.GetInplaceEdit())
        crumb.EndEdit(FALSE);
    EXPECT_EQ(Folder(), temp.Root());
    EXPECT_EQ(std::wstring(crumb.GetSelectedPath().GetString()), temp.Root());
    release = true;
    ASSERT_TRUE(PumpUntil([&] { return List().IsBatchStopping(); }));
    PumpPending();

    ASSERT_NE(type(temp.At(L"one\\inner"), VK_RETURN), nullptr);
    Wait(temp.At(L"one\\inner"));
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);

    // A path that leads nowhere stays in the edit, and the note says so, long enough to be read:
    // still there a second and a half on (the notes' clock stands still unless moved here).
    g_crumbNoteClock += 100000;
    const CBCGPPopupWindow::Clock clockBefore = SetPopupNotifyClock(CrumbNoteClock);
    const std::wstring missing = temp.At(L"missing");
    const std::wstring said = missing + L"\r\nThis folder does not exist";
    ASSERT_NE(type(missing, VK_RETURN), nullptr);
    HWND note = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (note = FindNote(said)) != nullptr; })) << "no note";
    ::SetCursorPos(0, 0); // a note under the pointer waits for it to leave
    const struct {
        DWORD after; // ms after the note came
        bool shown;
    } steps[] = {{1500, true}, {3000, true}, {CPictureListView::kMissingFolderNoteSeconds * 1000 + 100, false}};
    const DWORD shownAt = g_crumbNoteClock;
    for (const auto& step : steps) {
        g_crumbNoteClock = shownAt + step.after;
        if (::IsWindow(note))
            ::SendMessageW(note, WM_TIMER, 1, 0); // the note's check of its time
        EXPECT_EQ(step.shown, ::IsWindow(note) != FALSE) << step.after << " ms";
    }
    CloseAllPopupWnd();
    SetPopupNotifyClock(clockBefore);
    EXPECT_EQ(Folder(), temp.At(L"one\\inner"));
    ASSERT_NE(crumb.GetInplaceEdit(), nullptr) << "the typed path was dropped";
    CString kept;
    crumb.GetInplaceEdit()->GetWindowText(kept);
    EXPECT_EQ(std::wstring(kept.GetString()), missing);
    crumb.EndEdit(FALSE);

    ASSERT_NE(type(temp.At(L"two"), VK_ESCAPE), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return crumb.GetInplaceEdit() == nullptr; }));
    EXPECT_EQ(Folder(), temp.At(L"one\\inner"));
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);
}

// The bar's buttons show their tips while the pointer rests on them, and Export's tip does not
// come over the menu it opens (it hid the menu's first entry).
TEST_F(BrowserToolBarTest, ButtonsShowTheirTipsButNotOverTheMenuTheyOpen)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"p.bmp"), std::string("BM") + std::string(60, '\0')));
    Open(temp.At(L"one"));
    Open(temp.Root());
    const int picture = List().FindItemByPath(temp.At(L"p.bmp").c_str());
    ASSERT_GE(picture, 0);
    List().SetItemState(picture, KQLS_SELECTED, 0);
    Bar().Expand(); // Export is on the second row
    PumpPending();
    const UINT delay = 50;
    testsupport::SetTipDelays(delay);
    const struct {
        UINT id;
        const wchar_t* tip;
        bool click;
    } rows[] = {
        {IDC_BAR_REFRESH, L"Refresh ( F5 )", false},
        {IDC_BAR_PARENT, L"Parent Folder", false},
        {IDC_BAR_EXPORT, L"Export", false},
        {IDC_BAR_EXPORT, L"Export", true},
    };
    for (const auto& row : rows) {
        CBCGPButton& button = Bar().Button(row.id);
        EXPECT_EQ(std::wstring(button.GetTooltip().GetString()), row.tip);
        HWND tip = button.GetToolTipCtrl().GetSafeHwnd();
        ASSERT_NE(tip, nullptr) << row.id;
        ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(delay, 0));
        CRect r;
        button.GetClientRect(&r);
        CPoint screen = r.CenterPoint();
        button.ClientToScreen(&screen);
        const auto visit = [&] {
            ::SetCursorPos(screen.x, screen.y);
            button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.Width() / 2, r.Height() / 2));
        };
        if (row.click) {
            visit();
            Click(row.id);
            ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetTopMenu() != nullptr; })) << "no menu";
            ASSERT_TRUE(PumpPastTimer(4 * delay));
            EXPECT_FALSE(::IsWindowVisible(tip)) << row.id << " over its menu";
        } else {
            EXPECT_TRUE(RestUntilTipShows(button.GetSafeHwnd(), screen, visit, [tip] { return ::IsWindowVisible(tip) != FALSE; }))
                << row.id << " shows no tip";
            wchar_t text[64] = {};
            TOOLINFOW info = {};
            info.cbSize = TTTOOLINFOW_V2_SIZE;
            info.hwnd = Bar().GetSafeHwnd();
            info.uFlags = TTF_IDISHWND;
            info.uId = reinterpret_cast<UINT_PTR>(button.GetSafeHwnd());
            info.lpszText = text;
            ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
            EXPECT_EQ(std::wstring(text), row.tip);
        }
        if (CBCGPPopupMenu* menu = CBCGPPopupMenu::GetTopMenu())
            menu->CloseMenu();
        // The pointer goes: the tip goes and the next visit times it anew.
        ::SendMessageW(tip, TTM_POP, 0, 0);
        MSG away = {List().GetSafeHwnd(), WM_MOUSEMOVE, 0, 0};
        ::SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
        PumpPending();
    }
}

// A click on Export as the mouse gives it opens the menu, its copy and move lists built, and the
// screen shows it over the list.
TEST_F(BrowserToolBarTest, ExportClickedOverAPictureOpensTheMenu)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"p.bmp"), std::string("BM") + std::string(60, '\0')));
    Open(temp.At(L"one"));
    Open(temp.Root());
    const int picture = List().FindItemByPath(temp.At(L"p.bmp").c_str());
    ASSERT_GE(picture, 0);
    List().SetItemState(picture, KQLS_SELECTED, 0);
    CWnd& button = Bar().Button(IDC_BAR_EXPORT);
    CRect r;
    button.GetClientRect(&r);
    const LPARAM at = MAKELPARAM(r.Width() / 2, r.Height() / 2);
    PumpPending();
    const testsupport::Pixels before =
        testsupport::ReadScreen(RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
    ::PostMessageW(button.GetSafeHwnd(), WM_MOUSEMOVE, 0, at);
    ::PostMessageW(button.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(button.GetSafeHwnd(), WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetTopMenu() != nullptr; }, 3000)) << "no menu";
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetTopMenu();
    CRect place;
    menu->GetWindowRect(&place);
    const auto drawn = [&] {
        const testsupport::Pixels now = testsupport::ReadScreen(place);
        int differing = 0;
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x)
                differing += now.Colour(x, y) != before.Colour(place.left + x, place.top + y) ? 1 : 0;
        return differing > now.width * now.height / 2;
    };
    EXPECT_TRUE(PumpUntil(drawn, 3000)) << "the menu did not reach the screen";
    std::vector<std::wstring> texts;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        texts.push_back(menu->GetMenuItemText(i).GetString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Copy to"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Print"), texts.end());
    // "Copy to" lists the tree's folder first; with none selected in the tree, the folder last
    // copied or moved to, which is the Pictures folder until the user chooses one: it acts.
    const auto copyTo = std::find(texts.begin(), texts.end(), L"Copy to") - texts.begin();
    menu->ChooseItem(int(copyTo));
    PumpPending();
    CBCGPPopupMenu* list = CBCGPPopupMenu::GetActiveMenu();
    ASSERT_NE(list, menu);
    EXPECT_EQ(list->GetMenuItemID(0), UINT(ID_COPY_FAVORITE));
    EXPECT_TRUE(list->IsItemEnabled(0));
    menu->CloseMenu();
    PumpPending();
    EXPECT_TRUE(notes.empty());
}

TEST_F(BrowserToolBarTest, MoreDoublesTheHeightAndOnlyHideUndoesIt)
{
    const int one = BarHeight();
    EXPECT_EQ(one, Bar().GetRowHeight());
    Click(IDC_BAR_MORE);
    EXPECT_EQ(BarHeight(), 2 * one);
    EXPECT_FALSE(Bar().m_bHoverExpanded);
    EXPECT_FALSE(Bar().Button(IDC_BAR_MORE).IsWindowVisible());
    EXPECT_TRUE(Bar().Button(IDC_BAR_HIDE).IsWindowVisible());
    Click(IDC_BAR_HIDE);
    EXPECT_EQ(BarHeight(), one);

    // The mouse over the left three quarters opens the second row, and says so.
    CRect list;
    List().GetClientRect(&list);
    Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(list.Width() * 3 / 4 + 2, 5));
    EXPECT_EQ(BarHeight(), one);
    Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(list.Width() / 2, 5));
    EXPECT_EQ(BarHeight(), 2 * one);
    EXPECT_TRUE(Bar().m_bHoverExpanded);
}

// The folder mode lists the pictures of every sub-folder instead of the sub-folders, named by
// their place below the folder, and the button offers the mode it would go back to.
TEST_F(BrowserToolBarTest, FolderModeListsTheSubFoldersPicturesAndOffersTheOtherMode)
{
    for (const wchar_t* name : {L"a.jpg", L"one\\b.jpg", L"one\\inner\\c.jpg"})
        ASSERT_TRUE(TempFolder::Put(temp.At(name), "x"));
    List().Refresh();
    PumpPending();
    Wait(temp.Root());
    const auto names = [this] {
        std::vector<std::wstring> listed;
        for (int i = 0; i < List().GetItemCount(); ++i)
            listed.push_back(List().GetItemFullFileName(i).GetString());
        std::sort(listed.begin(), listed.end());
        return listed;
    };
    const std::vector<std::wstring> common{temp.At(L"a.jpg"), temp.At(L"one"), temp.At(L"two")};
    EXPECT_EQ(names(), common);
    CKQFlatButton& button = Bar().Button(IDC_BAR_FOLDER_MODE);
    EXPECT_TRUE(button.IsWindowVisible());
    const struct {
        std::vector<std::wstring> listed;
        const wchar_t* offered;
    } steps[] = {
        {{temp.At(L"a.jpg"), temp.At(L"one\\b.jpg"), temp.At(L"one\\inner\\c.jpg")}, L"Common mode"},
        {common, L"Penetrate Folder"},
    };
    for (const auto& step : steps) {
        Click(IDC_BAR_FOLDER_MODE);
        PumpPending();
        Wait(temp.Root());
        EXPECT_EQ(names(), step.listed) << step.offered;
        CString text;
        button.GetWindowText(text);
        EXPECT_STREQ(text.GetString(), step.offered);
    }
}

// The local file layer whose walk through the sub-folders of the folder shown waits until it is
// let go: a walk of a large tree, a drive's root, that has found nothing yet. Only that walk is
// held, never a plain reading of the folder (a refresh after a file changed), and it ends too
// when the list stops it: the list's stop waits for the walk's call to return, whatever the
// order in which the test and the list act.
class HeldWalkFileIO : public CLocalFileIO {
public:
    HeldWalkFileIO(const std::wstring& folder, const CFolderBrowser& walker)
        : root(folder), go(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_walker(walker)
    {
    }
    ~HeldWalkFileIO() { ::CloseHandle(go); }
    bool FindFirst(const wchar_t* path, ST_FindData& data) override
    {
        if (path && root == path && m_walker.m_bRecursive)
            while (::WaitForSingleObject(go, 10) == WAIT_TIMEOUT && !m_walker.IsStopped()) {
            }
        return CLocalFileIO::FindFirst(path, data);
    }
    const std::wstring root;
    HANDLE go;

private:
    const CFolderBrowser& m_walker;
};

// While the walk through the sub-folders has found nothing, the list says that it is loading
// pictures; the note goes with the first pictures, or with the end of a walk that found none.
TEST_F(BrowserToolBarTest, AWalkThroughTheSubFoldersSaysSoUntilItFindsPictures)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"one\\inner\\b.jpg"), "x"));
    HeldWalkFileIO held(temp.Root(), List().m_folderBrowser);
    List().m_folderBrowser.m_pFileIO = &held;
    // Whatever happens below, the walk ends before the file layer goes.
    const std::shared_ptr<void> release(nullptr, [&](void*) {
        ::SetEvent(held.go);
        List().m_folderBrowser.StopSearch();
        List().m_folderBrowser.m_pFileIO = &GetLocalFileIO();
    });
    for (const bool pictures : {true, false}) {
        if (!pictures) {
            Click(IDC_BAR_FOLDER_MODE);
            Wait(temp.Root());
            ::ResetEvent(held.go);
            ASSERT_TRUE(::DeleteFileW(temp.At(L"one\\inner\\b.jpg").c_str()));
        }
        Click(IDC_BAR_FOLDER_MODE);
        PumpPending();
        ASSERT_TRUE(Bar().IsSubFolderMode());
        EXPECT_TRUE(List().IsScanning());
        EXPECT_TRUE(List().m_bLoading) << pictures;
        EXPECT_STREQ(List().m_animate.GetLoadingText(), L"Loading pictures...");
        ::SetEvent(held.go);
        Wait(temp.Root());
        EXPECT_EQ(List().GetItemCount(), pictures ? 1 : 0);
        // The window hears of the walk's end by a message posted just after it.
        EXPECT_TRUE(PumpUntil([&] { return !List().m_bLoading; })) << pictures;
    }
    Click(IDC_BAR_FOLDER_MODE);
    Wait(temp.Root());
}

TEST_F(BrowserToolBarTest, FolderModeOverOnlineMaterialOnlyTellsSo)
{
    std::vector<std::wstring> boxes;
    List().m_messageBox = [&](const wchar_t* text, UINT) {
        boxes.push_back(text);
        return IDOK;
    };
    List().SwitchViewSettings(false);
    Bar().UpdateEditButtons();
    EXPECT_FALSE(Bar().Button(IDC_BAR_FOLDER_MODE).IsWindowVisible());
    Click(IDC_BAR_FOLDER_MODE);
    List().SwitchViewSettings(true);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Only available to local folder"});
    EXPECT_FALSE(Bar().IsSubFolderMode());
}

// F6 and Tab go from the list to the tree, the breadcrumb and back to the list.
TEST_F(BrowserToolBarTest, F6AndTabMoveTheFocusRoundTreeBreadcrumbAndList)
{
    const HWND tree = frame->m_wndPane.m_mainBar.m_tree.GetSafeHwnd();
    const HWND breadcrumb = Bar().m_breadcrumb.GetSafeHwnd();
    const HWND list = List().GetSafeHwnd();
    List().SetFocus();
    ASSERT_EQ(::GetFocus(), list);
    const struct {
        WPARAM key;
        HWND focused;
    } steps[] = {{VK_F6, tree}, {VK_TAB, breadcrumb}, {VK_F6, list}, {VK_TAB, tree}};
    for (const auto& step : steps) {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, step.key, 1);
        PumpPending();
        EXPECT_EQ(::GetFocus(), step.focused) << &step - steps;
    }
    EXPECT_TRUE(frame->CycleFocus(tree, true));
    EXPECT_EQ(::GetFocus(), list) << "Shift goes back";
}

} // namespace browsertoolbartest
