// The side pane in the real frame: its tabs, its slide, the tree's keys and its refusals during
// a batch, and the favourite buttons on the list's folders.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "ListScan.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "MainFrame.h"
#include "PicDetailLayout.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

// Named: the test files of this program are compiled together.
namespace paneviewtest {

using testsupport::TempFolder;

const wchar_t kProfileKey[] = L"Software\\Lumivo\\LumivoShowsTests";
const wchar_t kFavoriteRoot[] = L"Software\\Lumivo\\LumivoShowsTests\\PaneFavorites\\";

class PaneViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        for (const wchar_t* name : {L"one", L"two", L"one\\inner"})
            ASSERT_TRUE(::CreateDirectoryW(temp.At(name).c_str(), nullptr));
        app = GetLumivoShowsApp();
        ASSERT_NE(app, nullptr);
    }
    void Start(const std::wstring& switches = std::wstring())
    {
        ASSERT_TRUE(app->Prepare((switches + L"\"" + temp.Root() + L"\"").c_str()));
        app->m_favoriteRoot = kFavoriteRoot;
        ASSERT_TRUE(app->CreateMainFrame());
        frame = app->m_pMainFrame;
        frame->ShowWindow(SW_SHOWNORMAL);
        ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetItemCount() == 2; }));
        PumpPending();
        Bar().m_messageBox = [this](const wchar_t* text, const wchar_t*, UINT) {
            boxes.push_back(text);
            return IDYES;
        };
        Bar().m_favoriteDialog = [this](std::wstring&, std::wstring&, int&, const IsFavoriteFn&) {
            ++dialogs;
            return false;
        };
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd())) {
            app->m_pMainWnd = nullptr;
            frame->DestroyWindow();
            PumpPending();
        }
        app->m_pMainFrame = nullptr;
        app->m_cmdInfo.m_bBatch = false;
        app->m_fileCommands.places = FileCommandPlaces();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
    }
    CPictureListView& List() { return frame->m_wndList; }
    CBrowserMainBar& Bar() { return frame->m_wndPane.m_mainBar; }
    CKQShellTree& Tree() { return Bar().m_tree; }
    int Index(const wchar_t* name) { return List().FindItemByPath(temp.At(name).c_str()); }
    HTREEITEM AddFavorite(const std::wstring& folder, const wchar_t* name)
    {
        ST_FavFolder* favorite = Tree().GetFavorites().Add(folder.c_str(), name, 0);
        if (!favorite || !Tree().AddFavoriteItemToTree(favorite, FALSE))
            return nullptr;
        return static_cast<HTREEITEM>(favorite->item);
    }

    TempFolder temp;
    CLumivoShowsApp* app = nullptr;
    CMainFrame* frame = nullptr;
    std::vector<std::wstring> boxes;
    int dialogs = 0;
};

TEST_F(PaneViewTest, TheBatchSwitchOpensTheBatchTab)
{
    Start(L"/batch ");
    EXPECT_EQ(frame->m_wndPane.GetUnderlinedWindow()->GetActiveTab(), 0);
    EXPECT_EQ(frame->m_wndPane.GetUnderlinedWindow()->GetTabLabel(0), L"Batch");
}

TEST_F(PaneViewTest, WithoutTheSwitchTheFolderTabWithItsTree)
{
    Start();
    EXPECT_EQ(frame->m_wndPane.GetUnderlinedWindow()->GetActiveTab(), 1);
    EXPECT_EQ(frame->m_wndPane.GetUnderlinedWindow()->GetTabLabel(1), L"Folder");
    EXPECT_NE(Tree().GetPicturesItem(), nullptr);
    EXPECT_NE(Tree().GetComputerItem(), nullptr);
}

// On a short Folder page (a large scale) the details give way to the tree: they take a third of
// the page at most, the favourite row stays between them, and on a tall page nothing moves.
TEST_F(PaneViewTest, OnAShortPageTheDetailsGiveWayToTheTree)
{
    Start();
    CBrowserMainBar& bar = Bar();
    const auto place = [&](UINT id) {
        CRect r;
        bar.GetDlgItem(id)->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        return r;
    };
    CRect tallDetails;
    for (int height : {900, 300}) {
        bar.SetWindowPos(nullptr, 0, 0, 250, height, SWP_NOMOVE | SWP_NOZORDER);
        PumpPending();
        const CRect tree = place(IDC_MAINBAR_TREE), add = place(IDC_MAINBAR_ADD), details = place(IDC_MAINBAR_DETAILS);
        if (height == 900) {
            tallDetails = details;
        } else {
            EXPECT_LE(details.Height(), height / 3 + 1);
            EXPECT_LT(details.Height(), tallDetails.Height());
        }
        EXPECT_NEAR(details.bottom, height, 1);
        EXPECT_LE(tree.bottom, add.top);
        EXPECT_LE(add.bottom, details.top);
        EXPECT_GT(tree.Height(), details.Height()) << height;
    }
    EXPECT_EQ(0, DetailsPanelShrink(900, 185));
    EXPECT_EQ(85, DetailsPanelShrink(300, 185));
}

TEST_F(PaneViewTest, HidingSlidesOutInTenStepsAtMostAndShowingRestoresTheWidth)
{
    Start();
    CPaneView& pane = frame->m_wndPane;
    CRect before;
    pane.GetWindowRect(&before);
    pane.ShowPane(false);
    int ticks = 0;
    while (pane.IsWindowVisible() && ticks < 50) {
        pane.SendMessage(WM_TIMER, 0);
        ++ticks;
    }
    EXPECT_FALSE(pane.IsWindowVisible());
    EXPECT_LE(ticks, 10);
    pane.ShowPane(true);
    PumpPending();
    CRect after;
    pane.GetWindowRect(&after);
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_EQ(after.Width(), before.Width());
}

TEST_F(PaneViewTest, EnterInTheTreeSwitchesToFullScreen)
{
    Start();
    ASSERT_FALSE(frame->IsFullScreen());
    Tree().SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(frame->IsFullScreen());
    frame->ToggleFullScreen();
    PumpPending();
}

TEST_F(PaneViewTest, AddFavoriteTakesTheSelectedFoldersWithoutTheDialog)
{
    Start();
    List().SetItemState(Index(L"one"), KQLS_SELECTED, 0);
    List().SetItemState(Index(L"two"), KQLS_SELECTED, 0);
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAINBAR_ADD, BN_CLICKED), LPARAM(Bar().m_btnAdd.GetSafeHwnd()));
    EXPECT_EQ(Tree().GetFavorites().GetFolders().GetCount(), 2);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(List().GetNextSelectItem(-1), -1);
    // Nothing selected: the dialog.
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAINBAR_ADD, BN_CLICKED), LPARAM(Bar().m_btnAdd.GetSafeHwnd()));
    EXPECT_EQ(dialogs, 1);
}

// The pane's dialog is told which folders are favourites already, and a favourite it closes on
// anyway is told after, not dropped in silence.
TEST_F(PaneViewTest, AddFavoriteOfAFavouriteFolderSaysSo)
{
    Start();
    ASSERT_NE(AddFavorite(temp.At(L"one"), L"One"), nullptr);
    std::vector<bool> told;
    Bar().m_favoriteDialog = [&](std::wstring& folder, std::wstring& name, int&, const IsFavoriteFn& isFavorite) {
        told = {isFavorite && isFavorite(temp.At(L"one")), isFavorite && isFavorite(temp.At(L"two"))};
        folder = temp.At(L"one");
        name = L"Again";
        return true;
    };
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAINBAR_ADD, BN_CLICKED), LPARAM(Bar().m_btnAdd.GetSafeHwnd()));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(Tree().GetFavorites().GetFolders().GetCount(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"This folder is a favorite already");
}

// A favourite whose folder is missing at the start (a drive unplugged, the folder removed) is
// listed as unavailable and kept in the registry: chosen, it says the folder is missing and the
// list stays; once the folder is back it opens; the user alone removes it.
TEST_F(PaneViewTest, AFavouriteWhoseFolderIsMissingAtTheStartStaysAsUnavailable)
{
    const std::wstring gone = temp.At(L"gone");
    {
        CFavoriteFolder stored;
        stored.SetRootRegPath(kFavoriteRoot);
        ASSERT_NE(stored.Add(temp.At(L"one").c_str(), L"One", 0), nullptr);
        ASSERT_NE(stored.Add(gone.c_str(), L"Gone", 0), nullptr);
    }
    Start();
    Tree().EnsureFilled();
    std::vector<std::wstring> notes;
    List().m_missingFolderNote = [&](const wchar_t* text, const CPoint*) { notes.push_back(text); };
    const auto storedCount = [] {
        CFavoriteFolder stored;
        stored.SetRootRegPath(kFavoriteRoot);
        stored.LoadSetting();
        return stored.GetFolders().GetCount();
    };
    ST_FavFolder* favorite = Tree().GetFavorites().Find(gone.c_str());
    ASSERT_NE(favorite, nullptr) << "dropped at the start";
    const HTREEITEM item = static_cast<HTREEITEM>(favorite->item);
    ASSERT_NE(item, nullptr) << "not in the tree";
    EXPECT_EQ(std::wstring(Tree().GetItemText(item).GetString()), L"Gone");
    EXPECT_TRUE(Tree().IsUnavailableFavorite(item));
    EXPECT_EQ(Tree().GetItemState(item, TVIS_CUT) & TVIS_CUT, UINT(TVIS_CUT)) << "not shown as unavailable";
    EXPECT_FALSE(Tree().IsUnavailableFavorite(static_cast<HTREEITEM>(Tree().GetFavorites().Find(temp.At(L"one").c_str())->item)));
    EXPECT_EQ(storedCount(), 2);

    Tree().SelectItem(item);
    PumpPending();
    EXPECT_EQ(notes, std::vector<std::wstring>{gone + L"\r\nThis folder does not exist"});
    EXPECT_EQ(std::wstring(List().GetCurrentFolder().GetString()), temp.Root());
    CString label;
    Bar().GetDlgItemText(IDC_MAINBAR_NAME, label);
    EXPECT_EQ(std::wstring(label.GetString()), L"Gone (Unavailable)");
    EXPECT_TRUE(Bar().m_btnDelete.IsWindowVisible());

    // The folder back: chosen again, it opens.
    ASSERT_TRUE(::CreateDirectoryW(gone.c_str(), nullptr));
    Tree().SelectItem(nullptr);
    Tree().SelectItem(item);
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetCurrentFolder() == gone.c_str(); }));
    EXPECT_EQ(notes.size(), 1u);

    // Removed by the user, it goes from the tree and the registry.
    Tree().SelectItem(item);
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAINBAR_DELETE, BN_CLICKED), LPARAM(Bar().m_btnDelete.GetSafeHwnd()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Tree().GetFavorites().Find(gone.c_str()), nullptr);
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(PaneViewTest, DeletingAFavouriteLeavesItsFolder)
{
    Start();
    HTREEITEM item = AddFavorite(temp.At(L"one"), L"One");
    ASSERT_NE(item, nullptr);
    Tree().SelectItem(item);
    EXPECT_TRUE(Bar().m_btnDelete.IsWindowVisible());
    Bar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAINBAR_DELETE, BN_CLICKED), LPARAM(Bar().m_btnDelete.GetSafeHwnd()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"\"One\"\r\nDo you want to remove it from favorites ?");
    EXPECT_EQ(Tree().GetFavorites().GetFolders().GetCount(), 0);
    EXPECT_TRUE(::GetFileAttributesW(temp.At(L"one\\inner").c_str()) != INVALID_FILE_ATTRIBUTES);
}

// An edit never leaves fewer favourites: onto another favourite's folder it is refused, and a
// new name or icon keeps the favourite on its folder.
TEST_F(PaneViewTest, EditingAFavouriteNeverLosesOne)
{
    Start();
    ASSERT_NE(AddFavorite(temp.At(L"one"), L"A"), nullptr);
    HTREEITEM b = AddFavorite(temp.At(L"two"), L"B");
    ASSERT_NE(b, nullptr);
    std::wstring typedFolder = temp.At(L"one"), typedName = L"B";
    int typedIcon = 0;
    std::vector<bool> told;
    Bar().m_favoriteDialog = [&](std::wstring& folder, std::wstring& name, int& icon, const IsFavoriteFn& isFavorite) {
        // Another favourite's folder is refused in the dialog, the favourite's own is not.
        told = {isFavorite && isFavorite(temp.At(L"one")), isFavorite && isFavorite(temp.At(L"two"))};
        folder = typedFolder;
        name = typedName;
        icon = typedIcon;
        return true;
    };
    const auto edit = [&](HTREEITEM item) {
        Tree().SelectItem(item);
        Bar().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAINBAR_EDIT, BN_CLICKED), LPARAM(Bar().m_btnEdit.GetSafeHwnd()));
    };
    const auto favorites = [&] {
        std::vector<std::wstring> all;
        auto& folders = Tree().GetFavorites().GetFolders();
        for (auto it = folders.Begin(); !it.IsEnd(); it.Next())
            all.push_back(std::wstring(it.GetValue().name.GetString()) + L"=" + it.GetValue().path.GetString() + L"#" +
                          std::to_wstring(it.GetValue().icon));
        return all;
    };
    edit(b);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"This folder is a favorite already");
    const std::vector<std::wstring> both = {L"A=" + temp.At(L"one") + L"#0", L"B=" + temp.At(L"two") + L"#0"};
    EXPECT_EQ(favorites(), both);

    typedFolder = temp.At(L"two");
    typedName = L"Bee";
    typedIcon = 2;
    edit(b);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(favorites(), std::vector<std::wstring>({L"A=" + temp.At(L"one") + L"#0", L"Bee=" + temp.At(L"two") + L"#2"}));
    // Stored so: the next start reads the same.
    CFavoriteFolder stored;
    stored.SetRootRegPath(kFavoriteRoot);
    stored.LoadSetting();
    EXPECT_EQ(stored.GetFolders().GetCount(), 2);
}

// A drive that comes or goes while the list shows Computer: the list reads Computer again.
TEST_F(PaneViewTest, ADriveChangeReadsComputerAgainInTheList)
{
    Start();
    const HTREEITEM computer = Tree().GetComputerItem();
    ASSERT_NE(computer, nullptr);
    Tree().SelectItem(computer);
    ASSERT_TRUE(PumpUntil([&] { return List().GetShellItem() == computer && List().GetItemCount() > 0; }));
    PumpPending();
    const int count = List().GetItemCount();
    List().SetItemState(0, KQLS_SELECTED, 0);
    Tree().SendMessage(WM_DEVICECHANGE, 0x0007, 0);
    PumpPending();
    EXPECT_EQ(List().GetShellItem(), computer);
    EXPECT_EQ(List().GetItemCount(), count);
    EXPECT_EQ(List().GetNextSelectItem(-1), -1) << "the drives were not read again";
}

// A folder the tree chose keeps its item selected; one the list opened by itself leaves the
// tree without a selection.
TEST_F(PaneViewTest, TheTreeKeepsItsSelectionOnlyForTheFoldersItOpened)
{
    Start();
    HTREEITEM item = AddFavorite(temp.At(L"one"), L"One");
    ASSERT_NE(item, nullptr);
    Tree().SelectItem(item);
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetCurrentFolder() == temp.At(L"one").c_str(); }));
    PumpPending();
    EXPECT_EQ(Tree().GetSelectedItem(), item);
    List().OpenFolder(temp.At(L"one\\inner").c_str());
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetCurrentFolder() == temp.At(L"one\\inner").c_str(); }));
    PumpPending();
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_FALSE(Bar().m_btnDelete.IsWindowVisible());
}

// The breadcrumb shows what the list shows: a folder by its path, Computer by the shell's item
// of it; Computer chosen in the tree keeps the tree's selection, and chosen in the breadcrumb is
// shown through the tree's item.
TEST_F(PaneViewTest, TheBreadcrumbFollowsTheListAndItsComputerIsTheTreesComputer)
{
    Start();
    CLumivoShowsShellBreadcrumb& breadcrumb = frame->m_wndToolBar.m_breadcrumb;
    List().OpenFolder(temp.At(L"one\\inner").c_str());
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetCurrentFolder() == temp.At(L"one\\inner").c_str(); }));
    PumpPending();
    EXPECT_EQ(_wcsicmp(breadcrumb.GetSelectedPath().GetString(), temp.At(L"one\\inner").c_str()), 0);

    const HTREEITEM computer = Tree().GetComputerItem();
    ASSERT_NE(computer, nullptr);
    const auto* data = reinterpret_cast<ZVTreeItemData*>(Tree().GetItemData(computer));
    ASSERT_TRUE(data && data->pidlFQ);
    Tree().SelectItem(computer);
    PumpPending();
    EXPECT_EQ(Tree().GetSelectedItem(), computer);
    EXPECT_TRUE(::ILIsEqual(breadcrumb.GetShellItem(breadcrumb.GetSelectedItem()), data->pidlFQ));

    List().OpenFolder(temp.Root().c_str());
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetCurrentFolder() == temp.Root().c_str(); }));
    PumpPending();
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    ASSERT_TRUE(breadcrumb.SelectShellItem(data->pidlFQ));
    PumpPending();
    EXPECT_EQ(Tree().GetSelectedItem(), computer);
    EXPECT_TRUE(List().GetCurrentFolder().IsEmpty()) << "the list shows the drives";
}

// An item that opens becomes the selection and its folder is shown; a folder without folders
// of its own loses its button once opened.
TEST_F(PaneViewTest, OpeningAnItemSelectsItAndAFolderWithoutFoldersLosesItsButton)
{
    Start();
    struct Case {
        const wchar_t* folder;
        bool button;
    };
    const Case cases[] = {{L"one", true}, {L"two", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        HTREEITEM item = AddFavorite(temp.At(c.folder), c.folder);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(Tree().ItemHasChildren(item));
        Tree().Expand(item, TVE_EXPAND);
        EXPECT_EQ(Tree().GetSelectedItem(), item);
        EXPECT_EQ(Tree().ItemHasChildren(item) != FALSE, c.button);
        EXPECT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetCurrentFolder() == temp.At(c.folder).c_str(); }));
    }
}

TEST_F(PaneViewTest, TheTreeDoesNotOpenDuringABatch)
{
    Start();
    HTREEITEM item = AddFavorite(temp.Root(), L"Root");
    ASSERT_NE(item, nullptr);
    Tree().m_batchRunning = [] { return true; };
    Tree().Expand(item, TVE_EXPAND);
    EXPECT_EQ(Tree().GetChildItem(item), nullptr);
    Tree().m_batchRunning = [] { return false; };
    Tree().Expand(item, TVE_EXPAND);
    EXPECT_NE(Tree().GetChildItem(item), nullptr);
}

} // namespace paneviewtest
