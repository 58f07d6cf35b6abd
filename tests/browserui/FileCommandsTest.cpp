// The file commands of the browser on a real frame over a temporary folder: copy and move to
// favourites and picked folders, the Export menu, the favourite dialog, print and mail through
// their fakes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <functional>
#include <string>
#include <vector>
#include "DlgAddFavorite.h"
#include "BrowserToolBar.h"
#include "BoxAnswer.h"
#include "ExportMenu.h"
#include "FakeMapi.h"
#include "ListScan.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "MailClient.h"
#include "MainFrame.h"
#include "PicFullScreenFrame.h"
#include "ViewerIds.h"
#include "PrintDialog.h"
#include "ProgramStart.h"
#include "ShellService.h"
#include "CommandState.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

// Named: the test files of this program are compiled together.
namespace filecommandstest {

using testsupport::TempFolder;

const wchar_t kProfileKey[] = L"Software\\Lumivo\\LumivoShowsTests";
const wchar_t kFavoriteRoot[] = L"Software\\Lumivo\\LumivoShowsTests\\Favorites\\";

// A width x height 24-bit bitmap of one grey.
std::string Bitmap(int width, int height)
{
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    BITMAPINFOHEADER info = {sizeof info, width, height, 1, 24, BI_RGB, DWORD(stride * height), 0, 0, 0, 0};
    file.bfSize = file.bfOffBits + stride * height;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(size_t(stride * height), '\x80');
    return bytes;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring MenuText(HMENU menu, UINT id)
{
    wchar_t text[512] = {};
    ::GetMenuStringW(menu, id, text, 512, MF_BYCOMMAND);
    return text;
}

std::wstring Text(HWND window, int id)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(::GetDlgItem(window, id), text, 512);
    return text;
}

// Acts on the first shown dialog of this thread from inside its modal loop.
std::function<void(HWND)> g_act;
UINT_PTR g_timer = 0;

BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK LookForDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
    if (!found || !g_act)
        return;
    ::KillTimer(nullptr, g_timer);
    g_timer = 0;
    std::function<void(HWND)> act = std::move(g_act);
    g_act = nullptr;
    act(found);
}

void ActOnDialog(std::function<void(HWND)> act)
{
    g_act = std::move(act);
    g_timer = ::SetTimer(nullptr, 0, 30, LookForDialog);
}

void Click(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dialog, id)));
}

// The shell's file operations as the system does them, unless a test makes them fail (after
// moving what it lets through); the folder picker answers with the test's folder.
class FakeShell : public zvui::ShellService {
public:
    FakeShell() { m_before = zvui::SetShellService(this); }
    ~FakeShell() override { zvui::SetShellService(m_before); }
    int FileOperation(SHFILEOPSTRUCTW& op) override
    {
        ++operations;
        if (!fail)
            return ::SHFileOperationW(&op);
        if (!letThrough.empty())
            ::MoveFileW(letThrough.c_str(), letThroughTo.c_str());
        return ERROR_ACCESS_DENIED;
    }
    bool BrowseForFolder(HWND owner, const wchar_t* title, UINT, const std::wstring&, std::wstring& path) override
    {
        ++pickerRuns;
        pickerTitle = title ? title : L"";
        pickerOwner = owner;
        if (whilePicking)
            whilePicking();
        path = picked;
        return !picked.empty();
    }
    bool ConnectedState(DWORD&) override { return false; }

    bool fail = false;
    std::wstring letThrough, letThroughTo; // moved although the operation fails
    std::wstring picked, pickerTitle;
    HWND pickerOwner = nullptr;
    std::function<void()> whilePicking; // what the user does while the picker is up
    int operations = 0, pickerRuns = 0;

private:
    zvui::ShellService* m_before = nullptr;
};

class FileCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        for (const wchar_t* name : {L"a.bmp", L"b.bmp", L"c.bmp"})
            ASSERT_TRUE(TempFolder::Put(temp.At(name), Bitmap(64, 48)));
        ASSERT_TRUE(::CreateDirectoryW(temp.At(L"sub").c_str(), nullptr));
        app = GetLumivoShowsApp();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(app->Prepare((L"\"" + temp.Root() + L"\"").c_str()));
        app->m_favoriteRoot = kFavoriteRoot;
        app->m_fileCommands.lastTarget.clear();
        app->m_fileCommands.lastOperation = CopyOrMove::Copy;
        ASSERT_TRUE(app->CreateMainFrame());
        frame = app->m_pMainFrame;
        frame->ShowWindow(SW_SHOWNORMAL);
        ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetItemCount() == 4; }));
        PumpPending();
        FileCommands& commands = app->m_fileCommands;
        commands.messageBox = [this](const wchar_t* text, const wchar_t* caption, UINT) {
            boxes.push_back(std::wstring(caption) + L"|" + text);
            return answer;
        };
        commands.note = [this](const wchar_t* text, int) { notes.push_back(text); };
        commands.confirmMove = [this] {
            ++confirmations;
            return answer == IDYES;
        };
        commands.favoriteDialog = [this](std::wstring& folder, std::wstring& name, int&, const IsFavoriteFn&) {
            dialogFolders.push_back(folder);
            name = L"From dialog";
            return dialogOk;
        };
    }
    void TearDown() override
    {
        FileCommands& commands = app->m_fileCommands;
        commands.messageBox = [](const wchar_t*, const wchar_t*, UINT) { return IDNO; };
        commands.note = [](const wchar_t*, int) {};
        commands.confirmMove = [] { return false; };
        commands.favoriteDialog = nullptr;
        if (frame && ::IsWindow(frame->GetSafeHwnd())) {
            app->m_pMainWnd = nullptr;
            frame->DestroyWindow();
            PumpPending();
        }
        app->m_pMainFrame = nullptr;
        app->m_fileCommands.places = FileCommandPlaces();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
    }
    CPictureListView& List() { return frame->m_wndList; }
    int Index(const wchar_t* name) { return List().FindItemByPath(temp.At(name).c_str()); }
    void Select(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            List().SetItemState(Index(name), KQLS_SELECTED, 0);
    }
    bool Selected(const wchar_t* name) { return (List().GetItemState(Index(name)) & KQLS_SELECTED) != 0; }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
    void AddFavorite(const std::wstring& folder, const wchar_t* name)
    {
        ASSERT_NE(Favorites().Add(folder.c_str(), name, 0), nullptr);
        app->UpdateCopyMoveMenus();
    }
    HMENU Menu() { return app->GetExportMenu(); }
    // The tree's favourites, which the commands use.
    CFavoriteFolder& Favorites() { return *app->m_fileCommands.places.favorites; }

    TempFolder temp, target;
    FakeShell shell;
    CLumivoShowsApp* app = nullptr;
    CMainFrame* frame = nullptr;
    std::vector<std::wstring> boxes, notes, dialogFolders;
    int answer = IDYES;
    int confirmations = 0;
    bool dialogOk = true;
};

// ---- copy and move ----

TEST_F(FileCommandsTest, ACopyDeselectsAndAMoveRemoves)
{
    AddFavorite(target.Root(), L"Target");
    Select({L"a.bmp", L"sub"});
    Command(ID_COPY_FAVORITE + 1);
    EXPECT_TRUE(Exists(target.At(L"a.bmp")));
    EXPECT_TRUE(Exists(target.At(L"sub")));
    EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
    EXPECT_FALSE(Selected(L"a.bmp"));
    EXPECT_FALSE(Selected(L"sub"));
    EXPECT_EQ(List().GetItemCount(), 4);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], L"2 Files(Folders)\r\nCopy to " + target.Root());
    EXPECT_EQ(MenuText(Menu(), ID_EXPORT_LAST), L"Copy to Target");

    Select({L"b.bmp"});
    Command(ID_MOVE_FAVORITE + 1);
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(Exists(target.At(L"b.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));
    EXPECT_EQ(Index(L"b.bmp"), -1);
    EXPECT_EQ(List().GetItemCount(), 3);
    EXPECT_EQ(MenuText(Menu(), ID_EXPORT_LAST), L"Move to Target");
    // One picture is named in the note, as in the question.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], L"\"b.bmp\"\r\nMove to " + target.Root());
}

// A file whose name is taken in the target gets a name of its own there, and the note says which,
// for a copy and a move alike; the viewer's note the same.
TEST_F(FileCommandsTest, TheNoteNamesTheNameAFileWasGiven)
{
    AddFavorite(target.Root(), L"Target");
    for (const wchar_t* name : {L"a.bmp", L"b.bmp"})
        ASSERT_TRUE(TempFolder::Put(target.At(name), "taken"));
    const struct {
        const char* what;
        UINT id;
        const wchar_t* name;
        std::wstring said;
    } cases[] = {
        {"copy", ID_COPY_FAVORITE + 1, L"a.bmp",
         L"\"a.bmp\"\r\nCopy to " + target.Root() + L"\r\nThe name a.bmp was taken: the file is now a~1.bmp"},
        {"move", ID_MOVE_FAVORITE + 1, L"b.bmp",
         L"\"b.bmp\"\r\nMove to " + target.Root() + L"\r\nThe name b.bmp was taken: the file is now b~1.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        List().DeselectItems();
        Select({c.name});
        Command(c.id);
        EXPECT_EQ(notes, std::vector<std::wstring>{c.said});
    }
    EXPECT_TRUE(Exists(target.At(L"a~1.bmp")));
    EXPECT_TRUE(Exists(target.At(L"b~1.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));
    // A name free in the target adds nothing.
    notes.clear();
    Select({L"c.bmp"});
    Command(ID_COPY_FAVORITE + 1);
    EXPECT_EQ(notes, std::vector<std::wstring>{L"\"c.bmp\"\r\nCopy to " + target.Root()});
}

// A copy into the folder shown lands beside its original under a name of its own, and is
// listed at once.
TEST_F(FileCommandsTest, ACopyIntoTheFolderShownIsListed)
{
    AddFavorite(temp.Root(), L"Here");
    Select({L"a.bmp"});
    Command(ID_COPY_FAVORITE + 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetItemCount() == 5; }));
    EXPECT_GE(Index(L"a.bmp"), 0);
    // The folder shown by its short name, which only the disk tells is the same.
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(temp.Root().c_str(), shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), temp.Root());
    shell.picked = shortName;
    Select({L"b.bmp"});
    Command(ID_COPY_SELECT);
    ASSERT_TRUE(Exists(temp.At(L"b~1.bmp")));
    EXPECT_TRUE(testsupport::WaitForScan(List(), [&] { return Index(L"b~1.bmp") >= 0; }));
}

// The folder shown is no target of a move: its entries are greyed, and a move that reaches it
// anyway (a picked folder, the repeat, a path typed with the other separator) leaves every file
// as it was, under its own name, and says so.
TEST_F(FileCommandsTest, AMoveIntoTheFolderShownIsNotOfferedAndChangesNothing)
{
    // The same folder by another path: its short name, which only the disk tells is the same.
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(temp.Root().c_str(), shortName, MAX_PATH), 0u);
    const std::wstring alias = shortName;
    ASSERT_NE(alias, temp.Root());
    AddFavorite(temp.Root(), L"Here");
    AddFavorite(alias, L"Here, short");
    AddFavorite(target.Root(), L"Target");
    const UINT here = ID_MOVE_FAVORITE + 1; // favourites in name order
    Select({L"a.bmp"});
    EXPECT_FALSE(testsupport::UpdateOf(*frame, here).enabled);
    EXPECT_FALSE(testsupport::UpdateOf(*frame, here + 1).enabled) << "the folder shown by its short name";
    EXPECT_TRUE(testsupport::UpdateOf(*frame, here + 2).enabled);
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_COPY_FAVORITE + 1).enabled) << "a copy beside the original is offered";
    List().DeselectItems();

    std::wstring slashed = temp.Root();
    for (wchar_t& c : slashed)
        if (c == L'\\')
            c = L'/';
    for (const std::wstring& picked : {temp.Root(), slashed + L"/", alias}) {
        SCOPED_TRACE(picked);
        notes.clear();
        Select({L"a.bmp"});
        shell.picked = picked;
        Command(ID_MOVE_SELECT);
        // The quick entry repeats that move: greyed like the folder's own entry, so the frame
        // does not run it; reached anyway, the repeat moves nothing either.
        EXPECT_EQ(MenuText(Menu(), ID_EXPORT_LAST).rfind(L"Move to ", 0), 0u);
        EXPECT_FALSE(testsupport::UpdateOf(*frame, ID_EXPORT_LAST).enabled);
        Command(ID_EXPORT_LAST);
        EXPECT_EQ(notes.size(), 1u) << "the greyed entry ran";
        app->m_fileCommands.RepeatLast();
        EXPECT_EQ(shell.operations, 0);
        EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
        EXPECT_FALSE(Exists(temp.At(L"a~1.bmp")));
        EXPECT_GE(Index(L"a.bmp"), 0) << "the picture left the list";
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], L"\"a.bmp\"\r\nAlready in this folder, nothing moved.\r\n" + picked);
        EXPECT_EQ(notes[1], notes[0]);
    }
    PumpPending();
    EXPECT_EQ(List().GetItemCount(), 4);
    // A copy to the folder shown, or a move elsewhere, is offered again (chosen with nothing to
    // act on, so that only the target changes).
    List().DeselectItems();
    List().m_nHover = -1;
    Command(ID_COPY_FAVORITE + 1);
    Select({L"a.bmp"});
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_EXPORT_LAST).enabled) << "a copy beside the original";
    List().DeselectItems();
    Command(here + 2);
    Select({L"a.bmp"});
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_EXPORT_LAST).enabled) << "a move to another folder";
    EXPECT_EQ(shell.operations, 0);
}

// With its sub-folders' pictures in the list, the folder shown is a real target for those: it is
// offered while one of them is chosen, and the move brings it up.
TEST_F(FileCommandsTest, TheFolderShownIsATargetForThePicturesOfItsSubFolders)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"sub\\d.bmp"), Bitmap(64, 48)));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"sub\\e.bmp"), Bitmap(64, 48)));
    List().m_folderBrowser.StopSearch();
    List().m_folderBrowser.m_bRecursive = true;
    List().Refresh();
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return Index(L"sub\\d.bmp") >= 0 && Index(L"a.bmp") >= 0; }));
    AddFavorite(temp.Root(), L"Here");
    const UINT here = ID_MOVE_FAVORITE + 1;
    Select({L"a.bmp"});
    EXPECT_FALSE(testsupport::UpdateOf(*frame, here).enabled) << "a picture of the folder itself";
    Select({L"sub\\d.bmp"});
    EXPECT_TRUE(testsupport::UpdateOf(*frame, here).enabled) << "a picture of a sub-folder";
    Command(here);
    // The quick entry repeats the move into the folder shown: offered for the sub-folders'
    // pictures only, like the folder's own entry.
    Select({L"a.bmp"});
    EXPECT_FALSE(testsupport::UpdateOf(*frame, ID_EXPORT_LAST).enabled) << "a picture of the folder itself";
    Select({L"sub\\e.bmp"});
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_EXPORT_LAST).enabled) << "a picture of a sub-folder";
    List().DeselectItems();
    EXPECT_TRUE(Exists(temp.At(L"d.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"sub\\d.bmp")));
    EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"a~1.bmp")));
}

TEST_F(FileCommandsTest, NothingSelectedTakesTheHoveredItemAndNothingHoveredDoesNothing)
{
    AddFavorite(target.Root(), L"Target");
    List().m_nHover = Index(L"c.bmp");
    Command(ID_COPY_FAVORITE + 1);
    EXPECT_TRUE(Exists(target.At(L"c.bmp")));
    EXPECT_FALSE(Exists(target.At(L"a.bmp")));
    EXPECT_EQ(notes.size(), 1u);

    List().m_nHover = -1;
    Command(ID_EXPORT_LAST);
    EXPECT_EQ(notes.size(), 1u) << "a note for nothing copied";
    EXPECT_EQ(shell.operations, 1);
}

// The Export menu opened from the tool bar: the pointer is on the bar, so an item it passed
// over before is left alone; the selection is what the commands take. The picker and the
// move's question name what goes.
TEST_F(FileCommandsTest, FromTheToolBarsMenuAStaleHoverIsNoChoiceAndAMoveNamesWhatItMoves)
{
    AddFavorite(target.Root(), L"Target");
    shell.picked = target.Root();
    app->ShowExportMenu(frame, CPoint(0, 0), false, false);
    if (CBCGPPopupMenu* menu = CBCGPPopupMenu::GetTopMenu())
        menu->CloseMenu();
    PumpPending();
    List().m_nHover = Index(L"c.bmp");
    for (const UINT id : {UINT(ID_MOVE_SELECT), UINT(ID_COPY_SELECT), UINT(ID_MOVE_FAVORITE + 1), UINT(ID_EXPORT_LAST)}) {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_TRUE(Exists(temp.At(L"c.bmp")));
        EXPECT_FALSE(Exists(target.At(L"c.bmp")));
    }
    EXPECT_EQ(shell.operations, 0);
    EXPECT_EQ(shell.pickerTitle, L"") << "the picker named a picture nobody chose";

    Select({L"a.bmp"});
    Command(ID_MOVE_SELECT);
    EXPECT_EQ(shell.pickerTitle, L"\"a.bmp\"\nMove to");
    EXPECT_TRUE(Exists(target.At(L"a.bmp")));
    EXPECT_TRUE(Exists(temp.At(L"c.bmp")));

    Select({L"b.bmp", L"sub"});
    FileCommands& commands = app->m_fileCommands;
    commands.confirmMove = [&commands] { return commands.AskToMove(); };
    boxes.clear();
    answer = IDNO;
    Command(ID_MOVE_FAVORITE + 1);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"Move to|This operation will move your files!\n2 Files(Folders)\nDo you want to continue ?", boxes[0]);
    EXPECT_TRUE(Exists(temp.At(L"b.bmp")));

    // Opened on an item, the menu stands for it.
    List().DeselectItems();
    app->ShowExportMenu(frame, CPoint(0, 0), false, true);
    if (CBCGPPopupMenu* menu = CBCGPPopupMenu::GetTopMenu())
        menu->CloseMenu();
    PumpPending();
    List().m_nHover = Index(L"c.bmp");
    Command(ID_COPY_SELECT);
    EXPECT_EQ(shell.pickerTitle, L"\"c.bmp\"\nCopy to");
    EXPECT_TRUE(Exists(target.At(L"c.bmp")));
}

TEST_F(FileCommandsTest, AFavouriteMoveAsksAPickedFolderAndTheRepeatDoNot)
{
    AddFavorite(target.Root(), L"Target");
    const struct {
        const char* what;
        std::function<void()> run;
        int asked;
    } cases[] = {
        {"declined favourite move", [&] { answer = IDNO; Command(ID_MOVE_FAVORITE + 1); }, 1},
        {"picked folder", [&] { shell.picked = target.Root(); Command(ID_MOVE_SELECT); }, 0},
        {"repeat", [&] { Command(ID_EXPORT_LAST); }, 0},
    };
    const wchar_t* names[] = {L"a.bmp", L"b.bmp", L"c.bmp"};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        confirmations = 0;
        List().DeselectItems();
        Select({names[i++]});
        c.run();
        EXPECT_EQ(confirmations, c.asked);
    }
    EXPECT_TRUE(Exists(temp.At(L"a.bmp"))) << "declined, yet moved";
    EXPECT_TRUE(Exists(target.At(L"b.bmp")));
    EXPECT_TRUE(Exists(target.At(L"c.bmp")));

    // The question itself is the application's: Yes moves, No keeps.
    FileCommands& commands = app->m_fileCommands;
    commands.confirmMove = [&commands] { return commands.AskToMove(); };
    boxes.clear();
    answer = IDNO;
    EXPECT_FALSE(commands.AskToMove());
    answer = IDYES;
    EXPECT_TRUE(commands.AskToMove());
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(L"Move to|This operation will move your files!\nDo you want to continue ?", boxes[0]);
}

TEST_F(FileCommandsTest, ADriveRootPickedIsNamedByItsWholePath)
{
    shell.picked = L"C:\\";
    Command(ID_COPY_SELECT);
    EXPECT_EQ(shell.pickerRuns, 1);
    EXPECT_EQ(MenuText(Menu(), ID_EXPORT_LAST), L"Copy to C:\\");
    EXPECT_EQ(app->m_fileCommands.lastTarget, L"C:\\");
    EXPECT_EQ(shell.operations, 0) << "nothing selected or hovered, yet copied";
}

TEST_F(FileCommandsTest, AStaleFavouriteIdDoesNothing)
{
    TempFolder second;
    AddFavorite(target.Root(), L"Alpha");
    AddFavorite(second.Root(), L"Beta");
    // The menu was built with two; Beta goes before the click on its entry.
    ASSERT_EQ(MenuText(Menu(), ID_COPY_FAVORITE + 2), L"Beta");
    for (auto it = Favorites().GetFolders().Begin(); !it.IsEnd(); it.Next())
        if (it.GetValue().name == L"Beta") {
            Favorites().Remove(it);
            break;
        }
    Select({L"a.bmp"});
    Command(ID_COPY_FAVORITE + 2);
    Command(ID_MOVE_FAVORITE + 2);
    EXPECT_EQ(shell.operations, 0);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(Selected(L"a.bmp"));
}

// Favourites are ordered by name: one added after the menu was built moves the others down, yet
// every entry of that menu still copies to the folder it names.
TEST_F(FileCommandsTest, AnEntryCopiesToTheFavouriteItNamesAfterAnotherIsAdded)
{
    TempFolder alpha, beta, aardvark;
    AddFavorite(alpha.Root(), L"Alpha");
    AddFavorite(beta.Root(), L"Beta");
    ASSERT_EQ(MenuText(Menu(), ID_COPY_FAVORITE + 2), L"Beta");
    ASSERT_NE(Favorites().Add(aardvark.Root().c_str(), L"Aardvark", 0), nullptr);
    Select({L"a.bmp"});
    Command(ID_COPY_FAVORITE + 2);
    EXPECT_TRUE(Exists(beta.At(L"a.bmp")));
    EXPECT_FALSE(Exists(alpha.At(L"a.bmp")));
    EXPECT_EQ(MenuText(Menu(), ID_EXPORT_LAST), L"Copy to Beta");
}

TEST_F(FileCommandsTest, AFailedMoveKeepsTheItemsAndSaysSo)
{
    AddFavorite(target.Root(), L"Target");
    shell.fail = true;
    // The shell gave up after moving this one.
    shell.letThrough = temp.At(L"b.bmp");
    shell.letThroughTo = target.At(L"b.bmp");
    Select({L"a.bmp", L"b.bmp"});
    Command(ID_MOVE_FAVORITE + 1);
    EXPECT_NE(Index(L"a.bmp"), -1);
    EXPECT_EQ(Index(L"b.bmp"), -1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].find(L"Files(Folders)"), std::wstring::npos) << "a failure reported as success";
    EXPECT_NE(notes[0].find(L"The operation failed"), std::wstring::npos) << std::string(notes[0].begin(), notes[0].end());
}

TEST_F(FileCommandsTest, AMissingTargetIsMadeWhenTheUserSaysYes)
{
    const std::wstring folder = target.At(L"new\\deeper");
    shell.picked = folder;
    Select({L"a.bmp"});
    answer = IDNO;
    Command(ID_COPY_SELECT);
    EXPECT_FALSE(Exists(folder));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"This folder does not exist|" + folder + L"\nDo you want to create");
    answer = IDYES;
    Command(ID_EXPORT_LAST);
    EXPECT_TRUE(Exists(folder + L"\\a.bmp"));
}

// At start the last target is the real Pictures folder, which exists: nothing is asked or made.
// Without a folder selected in the tree the first entry of each list reads the last target, and
// is offered and acts on it; a move into the folder shown is not offered there either.
TEST_F(FileCommandsTest, TheFirstTargetsAreRealFolders)
{
    wchar_t pictures[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, 0, pictures)));
    app->UpdateCopyMoveMenus();
    EXPECT_EQ(app->m_fileCommands.lastTarget, pictures);
    frame->m_wndPane.m_mainBar.m_tree.SelectItem(nullptr);
    PumpPending();
    EXPECT_EQ(app->m_fileCommands.EntryFolder(ID_COPY_FAVORITE), pictures);

    // The last target is another folder: both first entries name it, are live and act.
    shell.picked = target.Root();
    Select({L"a.bmp"});
    Command(ID_COPY_SELECT);
    ASSERT_TRUE(Exists(target.At(L"a.bmp")));
    ::DeleteFileW(target.At(L"a.bmp").c_str());
    frame->m_wndPane.m_mainBar.m_tree.SelectItem(nullptr);
    PumpPending();
    app->UpdateCopyMoveMenus();
    for (const UINT id : {UINT(ID_COPY_FAVORITE), UINT(ID_MOVE_FAVORITE)}) {
        EXPECT_EQ(MenuText(Menu(), id), target.Root()) << id;
        EXPECT_EQ(app->m_fileCommands.EntryFolder(id), target.Root()) << id;
    }
    Select({L"b.bmp"});
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_COPY_FAVORITE).enabled);
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_MOVE_FAVORITE).enabled);
    Command(ID_COPY_FAVORITE);
    EXPECT_TRUE(Exists(target.At(L"b.bmp")));
    ::DeleteFileW(target.At(L"b.bmp").c_str());
    Select({L"b.bmp"});
    Command(ID_MOVE_FAVORITE);
    EXPECT_TRUE(Exists(target.At(L"b.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));

    // The last target is the folder shown: the first move entry is greyed, the copy is not.
    shell.picked = temp.Root();
    Select({L"a.bmp"});
    Command(ID_COPY_SELECT);
    frame->m_wndPane.m_mainBar.m_tree.SelectItem(nullptr);
    PumpPending();
    app->UpdateCopyMoveMenus();
    Select({L"a.bmp"});
    EXPECT_EQ(app->m_fileCommands.EntryFolder(ID_MOVE_FAVORITE), temp.Root());
    EXPECT_FALSE(testsupport::UpdateOf(*frame, ID_MOVE_FAVORITE).enabled);
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_COPY_FAVORITE).enabled);
}

// The viewer's way in: its own paths, no list involved.
TEST_F(FileCommandsTest, PathsGivenAreCopiedAndMovedWithoutTheList)
{
    AddFavorite(target.Root(), L"Target");
    Select({L"c.bmp"});
    const CopyMoveResult copied = app->m_fileCommands.ToFavorite(ID_COPY_FAVORITE + 1, {temp.At(L"a.bmp")});
    EXPECT_EQ(copied.outcome, CopyMoveResult::Done);
    EXPECT_TRUE(Exists(target.At(L"a.bmp")));
    const CopyMoveResult moved = app->m_fileCommands.ToFavorite(ID_MOVE_FAVORITE + 1, {temp.At(L"b.bmp")});
    EXPECT_EQ(moved.gone, std::vector<std::wstring>{temp.At(L"b.bmp")});
    EXPECT_FALSE(Exists(target.At(L"c.bmp")));
    EXPECT_TRUE(Selected(L"c.bmp"));
    EXPECT_TRUE(notes.empty());
}

// ---- the Export menu ----

TEST_F(FileCommandsTest, ExportMenuListsTheFavouritesInOrderAndSuitsTheItem)
{
    TempFolder second;
    AddFavorite(second.Root(), L"Beta");
    AddFavorite(target.Root(), L"Alpha");
    HMENU copyTo = ::GetSubMenu(Menu(), 1);
    HMENU moveTo = ::GetSubMenu(Menu(), 2);
    for (HMENU list : {copyTo, moveTo}) {
        ASSERT_EQ(::GetMenuItemCount(list), 5);
        EXPECT_EQ(MenuText(list, ::GetMenuItemID(list, 1)), L"Alpha");
        EXPECT_EQ(MenuText(list, ::GetMenuItemID(list, 2)), L"Beta");
        EXPECT_EQ(MenuText(list, ::GetMenuItemID(list, 4)), L"Select Folder");
    }
    EXPECT_EQ(::GetMenuItemID(copyTo, 2), UINT(ID_COPY_FAVORITE + 2));
    EXPECT_EQ(::GetMenuItemID(moveTo, 2), UINT(ID_MOVE_FAVORITE + 2));

    // One fewer: the list shrinks with it.
    for (auto it = Favorites().GetFolders().Begin(); !it.IsEnd(); it.Next())
        if (it.GetValue().name == L"Beta") {
            Favorites().Remove(it);
            break;
        }
    app->UpdateCopyMoveMenus();
    EXPECT_EQ(::GetMenuItemCount(copyTo), 4);

    HMENU first = Menu();
    app->SetExportMenuMode(false);
    EXPECT_EQ(::GetMenuItemID(first, 4), UINT(ID_EXPORT_PRINT));
    EXPECT_EQ(::GetMenuItemID(first, 5), UINT(ID_EXPORT_EMAIL));
    EXPECT_EQ(MenuText(first, ID_ADD_FAVORITE), L"");
    app->SetExportMenuMode(true);
    EXPECT_EQ(::GetMenuItemID(first, 4), UINT(ID_ADD_FAVORITE));
    EXPECT_EQ(::GetMenuItemCount(first), 5);
    app->SetExportMenuMode(false);
    EXPECT_EQ(::GetMenuItemCount(first), 6);
}

// The item's right button, at its top-right corner, opens the Export menu suited to the item;
// the rest of the item does not.
TEST_F(FileCommandsTest, TheItemsRightButtonOpensTheExportMenuSuitedToTheItem)
{
    auto popUp = List().m_showItemMenu;
    ASSERT_TRUE(popUp);
    std::vector<bool> opened;
    List().m_showItemMenu = [&](UINT menu, CPoint at, bool folder) {
        EXPECT_EQ(menu, UINT(IDR_MENU_EXPORT));
        opened.push_back(folder);
        popUp(menu, at, folder);
    };
    const struct {
        const wchar_t* name;
        bool folder;
        UINT fifthEntry;
    } rows[] = {{L"sub", true, ID_ADD_FAVORITE}, {L"a.bmp", false, ID_EXPORT_PRINT}, {L"sub", true, ID_ADD_FAVORITE}};
    for (const auto& row : rows) {
        const int index = Index(row.name);
        CRect cell;
        for (const KQ_PIC_LIST_VISIBLE& v : List().m_visible)
            if (v.index == index)
                cell = v.rect;
        ASSERT_FALSE(cell.IsRectEmpty()) << row.name;
        const int top = List().m_nType == KQ_TOOLBAR_TOP ? List().m_nHeight : 0;
        List().m_nHover = index;
        CRect right;
        // The buttons come once the item's thumbnail is in.
        ASSERT_TRUE(PumpUntil([&] { return List().GetItemButtonRects(index, nullptr, &right); })) << row.name;
        const CPoint button = right.CenterPoint();
        const CPoint body(cell.CenterPoint().x, cell.bottom - 4 + top);
        for (const CPoint& at : {body, button}) {
            List().m_nHover = index;
            List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            PumpPending();
        }
        ASSERT_EQ(opened.size(), size_t(&row - rows + 1)) << row.name << ": the button only";
        EXPECT_EQ(opened.back(), row.folder);
        EXPECT_EQ(::GetMenuItemID(Menu(), 4), row.fifthEntry) << row.name;
        List().Deselect();
    }
}

// ---- favourites ----

TEST_F(FileCommandsTest, AddFavoriteTakesTheHoveredFolderThroughTheDialog)
{
    List().m_nHover = Index(L"sub");
    Command(ID_ADD_FAVORITE);
    ASSERT_EQ(dialogFolders.size(), 1u);
    EXPECT_EQ(dialogFolders[0], temp.At(L"sub"));
    ASSERT_EQ(Favorites().GetFolders().GetCount(), 1);
    EXPECT_EQ(Favorites().GetFolders().Begin().GetValue().name, L"From dialog");
    // Stored under the test's root, a key named by the digest of the path.
    HKEY root = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kFavoriteRoot, 0, KEY_READ, &root), ERROR_SUCCESS);
    wchar_t name[64] = {};
    DWORD length = 64;
    EXPECT_EQ(::RegEnumKeyExW(root, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 32u);
    ::RegCloseKey(root);

    dialogOk = false;
    Command(ID_ADD_FAVORITE);
    EXPECT_EQ(Favorites().GetFolders().GetCount(), 1);

    // The entry is on a folder's menu: a picture selected before it opened is not the folder
    // meant, and a picture alone stands for its own folder.
    const struct {
        const wchar_t* selected;
        const wchar_t* hovered;
        std::wstring folder;
    } rows[] = {{L"a.bmp", L"sub", temp.At(L"sub")}, {L"a.bmp", L"c.bmp", temp.Root()}};
    for (const auto& row : rows) {
        dialogFolders.clear();
        Select({row.selected});
        List().m_nHover = Index(row.hovered);
        Command(ID_ADD_FAVORITE);
        ASSERT_EQ(dialogFolders.size(), 1u);
        EXPECT_EQ(dialogFolders[0], row.folder) << row.selected << " selected, " << row.hovered << " hovered";
        List().Deselect();
    }
}

// All the texts of a window and its children, one after the other.
std::wstring AllText(HWND window)
{
    std::wstring all;
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    all += text;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::GetWindowTextW(child, text, 512);
        all += L"|";
        all += text;
    }
    return all;
}

// A folder that is a favourite already is told before the dialog closes: OK keeps the dialog
// open, with the note and the name typed, and another folder is then taken under that name.
TEST_F(FileCommandsTest, AddFavoriteOfAFavouriteFolderSaysSoAndKeepsTheDialog)
{
    AddFavorite(temp.At(L"sub"), L"Sub");
    ASSERT_TRUE(::CreateDirectoryW(temp.At(L"other").c_str(), nullptr));
    app->BindFileCommands(); // the real dialog
    std::wstring box, nameAfter;
    bool openAfter = false;
    ActOnDialog([&](HWND dialog) {
        ::SetDlgItemTextW(dialog, IDC_FAVORITE_NAME, L"Typed name");
        ActOnDialog([&](HWND shown) {
            box = AllText(shown);
            ::PostMessageW(shown, WM_COMMAND, IDOK, 0);
        });
        Click(dialog, IDOK);
        openAfter = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
        nameAfter = Text(dialog, IDC_FAVORITE_NAME);
        ::SetDlgItemTextW(dialog, IDC_FAVORITE_FOLDER, temp.At(L"other").c_str());
        Click(dialog, IDOK);
    });
    List().m_nHover = Index(L"sub");
    Command(ID_ADD_FAVORITE);
    EXPECT_TRUE(openAfter) << "OK closed the dialog on a favourite folder";
    EXPECT_EQ(nameAfter, L"Typed name");
    EXPECT_NE(box.find(L"This folder is a favorite already"), std::wstring::npos) << box;
    std::vector<std::wstring> all;
    for (auto it = Favorites().GetFolders().Begin(); !it.IsEnd(); it.Next())
        all.push_back(std::wstring(it.GetValue().name.GetString()) + L"=" + it.GetValue().path.GetString());
    EXPECT_EQ(all, (std::vector<std::wstring>{L"Sub=" + temp.At(L"sub"), L"Typed name=" + temp.At(L"other")}));
    EXPECT_TRUE(boxes.empty());

    // A dialog that closes on it anyway (one of the tests') is told after.
    app->m_fileCommands.favoriteDialog = [](std::wstring&, std::wstring& name, int&, const IsFavoriteFn&) {
        name = L"Again";
        return true;
    };
    Command(ID_ADD_FAVORITE);
    EXPECT_EQ(Favorites().GetFolders().GetCount(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Favorite|This folder is a favorite already");
}

// ---- print and mail ----

TEST_F(FileCommandsTest, PrintAndMailWithNothingToActOnSaySo)
{
    List().m_nHover = -1;
    Command(ID_EXPORT_PRINT);
    Command(ID_EXPORT_EMAIL);
    EXPECT_EQ(notes, (std::vector<std::wstring>{L"Please select a picture file", L"Please select a picture file"}));
}

// Pictures that do not read are named with the project's wording, and the first selected picture
// that reads is printed all the same.
TEST_F(FileCommandsTest, PrintNamesWhatCannotBeReadAndPrintsWhatCan)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"empty.jpg"), std::string()));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"broken.jpg"), std::string("\xFF\xD8\xFF\xE0 not a picture")));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"bad.bmp"), std::string("BM not a picture")));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"z.bmp"), Bitmap(64, 48)));
    List().OpenFolder(temp.Root().c_str(), true);
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] {
        return Index(L"empty.jpg") >= 0 && Index(L"broken.jpg") >= 0 && Index(L"bad.bmp") >= 0 && Index(L"z.bmp") >= 0;
    }));
    // The selection is tried in the list's order: each case's note names the unreadable pictures
    // the list gives before the first readable one, all of them when none reads.
    const struct {
        const char* name;
        std::initializer_list<const wchar_t*> selected;
        bool dialog;
        bool namesSome;
    } cases[] = {
        {"an empty picture", {L"empty.jpg"}, false, true},
        {"all broken", {L"empty.jpg", L"broken.jpg", L"bad.bmp"}, false, true},
        {"broken ones and one that reads", {L"empty.jpg", L"broken.jpg", L"bad.bmp", L"z.bmp"}, true, true},
        {"one that reads", {L"a.bmp"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        List().DeselectItems();
        Select(c.selected);
        std::wstring said;
        for (int i = List().GetNextSelectItem(-1); i >= 0; i = List().GetNextSelectItem(i)) {
            const std::wstring path = List().GetCommandFileName(i).GetString();
            const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
            if (name == L"a.bmp" || name == L"z.bmp")
                break;
            said += L"\"" + name + L"\"\r\n";
        }
        ASSERT_EQ(!said.empty(), c.namesSome) << "the list gave the readable picture first: choose names again";
        if (!said.empty())
            said += L"The picture cannot be read";
        bool shown = false;
        ActOnDialog([&](HWND dialog) {
            shown = true;
            Click(dialog, IDCANCEL);
        });
        Command(ID_EXPORT_PRINT);
        if (g_act) {
            ::KillTimer(nullptr, g_timer);
            g_act = nullptr;
        }
        EXPECT_EQ(shown, c.dialog);
        if (said.empty())
            EXPECT_TRUE(notes.empty()) << testing::PrintToString(notes);
        else
            EXPECT_EQ(notes, std::vector<std::wstring>{said});
    }
}

TEST_F(FileCommandsTest, PrintSendsOnePageWithThePicture)
{
    appframe::MemoryPrinterService printer(600, 800, 100);
    appframe::PrinterService* before = appframe::SetPrinterService(&printer);
    List().m_nHover = Index(L"a.bmp");
    // The layout dialog is answered with OK; the printer's own dialog answers itself.
    ActOnDialog([](HWND dialog) { Click(dialog, IDOK); });
    Command(ID_EXPORT_PRINT);
    appframe::SetPrinterService(before);
    EXPECT_EQ(printer.calls.find(L"StartPage"), printer.calls.rfind(L"StartPage"));
    EXPECT_NE(printer.calls.find(L"EndDoc"), std::wstring::npos) << std::string(printer.calls.begin(), printer.calls.end());
    ASSERT_NE(printer.PageBits(), nullptr);
    int grey = 0;
    for (int y = 0; y < printer.Page().height; y += 4)
        for (int x = 0; x < printer.Page().width; x += 4) {
            const BYTE* p = printer.PageBits() + y * printer.PageStride() + x * 3;
            grey += p[0] == 0x80 && p[1] == 0x80 && p[2] == 0x80;
        }
    EXPECT_GT(grey, 100);
}

class FakeMailClient : public IMailClient {
public:
    HMODULE LoadMapi() override { return ::LoadLibraryW(library.c_str()); }
    std::wstring library;
};

TEST_F(FileCommandsTest, MailHandsTheSelectedPicturesToTheMailProgram)
{
    FakeMailClient client;
    client.library = testsupport::BinDir() + L"\\..\\tests\\FakeMapi.dll";
    HMODULE held = ::LoadLibraryW(client.library.c_str());
    ASSERT_NE(held, nullptr);
    auto lastCall = reinterpret_cast<FakeMapiLastCallFn>(reinterpret_cast<void*>(::GetProcAddress(held, "FakeMapiLastCall")));
    ASSERT_NE(lastCall, nullptr);
    IMailClient* previous = SetMailClient(&client);
    Select({L"a.bmp", L"c.bmp"});
    Command(ID_EXPORT_EMAIL);
    SetMailClient(previous);
    const auto* call = lastCall();
    ASSERT_EQ(call->files.size(), 2u);
    const auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    EXPECT_EQ(call->files[0].path, narrow(temp.At(L"a.bmp")));
    EXPECT_EQ(call->files[1].path, narrow(temp.At(L"c.bmp")));
    ::FreeLibrary(held);
}

// ---- the viewer's picture ----

// The same commands from the viewer over the frame: they take its picture, not the list's
// selection, and a move shows the picture's neighbour.
class ViewerFileCommandsTest : public FileCommandsTest {
protected:
    void TearDown() override
    {
        if (g_pPicFullScreenFrame)
            g_pPicFullScreenFrame->DestroyWindow();
        PumpPending();
        FileCommandsTest::TearDown();
    }
    CPicFullScreenFrame* Open(const wchar_t* name)
    {
        CPicFullScreenFrame* viewer = CPicFullScreenFrame::OpenOnItem(frame, &frame->m_wndList, PictureIndex(name), false);
        if (viewer)
            viewer->m_messageBox = [this](const wchar_t* text, UINT type) {
                return List().m_messageBox ? List().m_messageBox(text, type) : IDCANCEL;
            };
        PumpFor(100);
        return viewer;
    }
    void Show(const wchar_t* name)
    {
        g_pPicFullScreenFrame->m_wndView.ShowPicture(PictureIndex(name), SHOW_QUICK);
        PumpUntil([&] { return !g_pPicFullScreenFrame->m_wndView.IsTransitionRunning(); });
    }
    // The viewer counts the pictures after the list's folders.
    int PictureIndex(const wchar_t* name) { return Index(name) - Index(L"sub") - 1; }
    std::wstring Shown() { return g_pPicFullScreenFrame ? g_pPicFullScreenFrame->m_wndView.GetPath() : L""; }
};

// The boxes that come answered with the button the walk names (No, or Cancel for the install
// dialog, which has no No), each box's owner kept.
std::vector<HWND> g_boxOwners;
BOOL CALLBACK AnswerShownBox(HWND wnd, LPARAM button)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"answered"))
        return TRUE;
    ::SetPropW(wnd, L"answered", reinterpret_cast<HANDLE>(1));
    g_boxOwners.push_back(::GetWindow(wnd, GW_OWNER));
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(WORD(button), BN_CLICKED), 0);
    return FALSE;
}
void CALLBACK CancelDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerShownBox, IDCANCEL);
}
void CALLBACK AnswerBoxesNo(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerShownBox, IDNO);
}
// The file's bytes, to be put back after a case that spoils them.
std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    if (FILE* in = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
            bytes.append(buffer, n);
        fclose(in);
    }
    return bytes;
}
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    if (FILE* out = _wfopen(path.c_str(), L"wb")) {
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
    }
}

// What the viewer causes is the viewer's: the wallpaper question, the move's question, a
// folder that is not there, the Save question of a turned picture, Resize's note, the print
// dialog and the mail's note each go over the viewer, which waits for them and has the keys
// back after them: Esc then closes it.
TEST_F(ViewerFileCommandsTest, TheViewersQuestionsAreItsOwnAndItKeepsTheKeys)
{
    AddFavorite(target.Root(), L"Target");
    FileCommands& commands = app->m_fileCommands;
    commands.messageBox = [&commands](const wchar_t* text, const wchar_t* caption, UINT type) {
        return BCGPMessageBox(commands.Owner(), text, caption, type);
    };
    commands.confirmMove = [&commands] { return commands.AskToMove(); };
    FakeMailClient noMail;
    noMail.library = temp.At(L"no-mail-program.dll");
    const struct {
        const char* what;
        std::function<void(CPicFullScreenFrame*)> run;
        TIMERPROC answer = AnswerBoxesNo;
    } cases[] = {
        {"wallpaper", [](CPicFullScreenFrame* viewer) { viewer->SendMessage(WM_COMMAND, ID_WALLPAPER_CENTER); }},
        {"resize a picture that cannot be read",
         [&](CPicFullScreenFrame* viewer) {
             const std::string kept = ReadBytes(temp.At(L"a.bmp"));
             WriteBytes(temp.At(L"a.bmp"), "BM cut short");
             viewer->SendMessage(WM_COMMAND, ID_VIEWER_RESIZE);
             WriteBytes(temp.At(L"a.bmp"), kept);
         },
         CancelDialogs},
        {"print", [](CPicFullScreenFrame* viewer) { viewer->SendMessage(WM_COMMAND, ID_EXPORT_PRINT); }, CancelDialogs},
        // A start on a picture asks its start-up questions while the viewer shows.
        {"the default-viewer question",
         [&](CPicFullScreenFrame*) {
             const bool check = app->m_bCheckDefaultOnStartup;
             app->m_bCheckDefaultOnStartup = true;
             app->CheckDefaultViewer();
             app->m_bCheckDefaultOnStartup = check;
         }},
        {"the update question", [&](CPicFullScreenFrame*) { frame->SendMessage(WM_SHOWS_NEW_VERSION); }},
        {"mail without a mail program",
         [&](CPicFullScreenFrame* viewer) {
             IMailClient* previous = SetMailClient(&noMail);
             viewer->SendMessage(WM_COMMAND, ID_EXPORT_EMAIL);
             SetMailClient(previous);
         },
         CancelDialogs},
        {"move to a favourite", [](CPicFullScreenFrame* viewer) { viewer->SendMessage(WM_COMMAND, ID_MOVE_FAVORITE + 1); }},
        {"a folder that is not there",
         [&](CPicFullScreenFrame* viewer) {
             commands.lastTarget = target.At(L"gone");
             viewer->SendMessage(WM_COMMAND, ID_EXPORT_LAST);
         }},
        {"save the turn",
         [](CPicFullScreenFrame* viewer) {
             viewer->SendMessage(WM_COMMAND, ID_VIEWER_ROTATE_RIGHT);
             viewer->SendMessage(WM_COMMAND, ID_VIEWER_SAVE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPicFullScreenFrame* viewer = Open(L"a.bmp");
        ASSERT_NE(viewer, nullptr);
        viewer->m_pConfirmModify = nullptr;
        viewer->SetForegroundWindow();
        viewer->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == viewer->GetSafeHwnd(); })) << "the viewer did not come to the front";
        const HWND window = viewer->GetSafeHwnd();
        g_boxOwners.clear();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, c.answer);
        c.run(viewer);
        ::KillTimer(nullptr, timer);
        ASSERT_EQ(g_boxOwners.size(), 1u);
        EXPECT_EQ(g_boxOwners[0], window) << "a box over another window than the viewer";
        EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
        const auto viewerHasKeys = [window] { return ::GetFocus() == window || ::IsChild(window, ::GetFocus()); };
        EXPECT_TRUE(PumpUntil(viewerHasKeys)) << "the viewer lost the keys";
        const HWND focus = ::GetFocus();
        ::PostMessageW(focus ? focus : window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageW(focus ? focus : window, WM_KEYUP, VK_ESCAPE, 0xC0010001);
        EXPECT_TRUE(PumpUntil([] { return g_pPicFullScreenFrame == nullptr; }, 5000)) << "Esc left the viewer open";
        if (g_pPicFullScreenFrame)
            g_pPicFullScreenFrame->DestroyWindow();
        PumpPending();
        frame->ShowWindow(SW_SHOWNORMAL);
    }
}

// Without the editor a hand-off shows the install dialog, which says it was reached; nothing
// starts.
class NoEditorStarter : public ProgramStarter {
public:
    NoEditorStarter() { m_before = SetProgramStarter(this); }
    ~NoEditorStarter() override { SetProgramStarter(m_before); }
    std::wstring MakeFileListTempFile(const std::vector<std::wstring>&) override { return std::wstring(); }
    bool RunProgramWait(const wchar_t*, const wchar_t*) override { return false; }
    CaptureResult RunProgramCapture(const wchar_t*, const wchar_t*, HANDLE, DWORD) override { return CaptureResult(); }
    bool IsLumivoToolsInstalled() override { return false; }

private:
    ProgramStarter* m_before = nullptr;
};

// Whatever a command puts up meanwhile is written down and shut: a dialog or box is answered
// No, then Cancel; a menu is ended.
std::vector<std::wstring> g_shownWindows;
BOOL CALLBACK ShutShownWindow(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || ::GetPropW(wnd, L"shut"))
        return TRUE;
    if (std::wstring(cls) == L"#32768") {
        ::SetPropW(wnd, L"shut", reinterpret_cast<HANDLE>(1));
        g_shownWindows.push_back(L"menu");
        ::EndMenu();
    } else if (std::wstring(cls) == L"#32770") {
        ::SetPropW(wnd, L"shut", reinterpret_cast<HANDLE>(1));
        wchar_t title[128] = {};
        ::GetWindowTextW(wnd, title, 128);
        g_shownWindows.push_back(title);
        ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return TRUE;
}
void CALLBACK ShutShownWindows(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), ShutShownWindow, 0);
    ::EndMenu();
}

// While a batch runs, no command changes a file or the pictures the run was given, whichever
// way it comes: the Export menu of the list and of the tool bar, the tool bar's Condition
// Select, the viewer's buttons, its right-click menu, its keys' commands and its Export menu.
// Each says "Batch task is running" and does nothing more: no question, no dialog, no menu.
TEST_F(ViewerFileCommandsTest, WhileABatchRunsNoRouteChangesAFile)
{
    AddFavorite(target.Root(), L"Target");
    shell.picked = target.Root();
    FileCommands& commands = app->m_fileCommands;
    commands.lastTarget = target.Root();
    commands.lastOperation = CopyOrMove::Move;
    NoEditorStarter noEditor;
    CPictureListView& list = List();
    list.m_popupNote = [this](const wchar_t* text) { notes.push_back(text); };
    Select({L"a.bmp"});
    CPicFullScreenFrame* viewer = Open(L"a.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->m_pConfirmModify = [] { return true; };
    const std::string bytes = ReadBytes(temp.At(L"a.bmp"));
    ASSERT_TRUE(list.StartBatchTask([&list](int, const wchar_t*) {
        while (!list.IsBatchStopping())
            ::Sleep(5);
        return BatchItemResult();
    }));
    ASSERT_TRUE(list.IsOperateDisabled(0));
    const auto toViewer = [&](UINT id) { return [&, id] { viewer->SendMessage(WM_COMMAND, id); }; };
    const auto toFrame = [&](UINT id) { return [&, id] { Command(id); }; };
    const struct {
        const char* what;
        std::function<void()> run;
    } routes[] = {
        {"Export > Move to > Select Folder", toFrame(ID_MOVE_SELECT)},
        {"Export > Copy to a favourite", toFrame(ID_COPY_FAVORITE + 1)},
        {"Export > Last operate", toFrame(ID_EXPORT_LAST)},
        {"the tool bar's Condition Select",
         [&] {
             CBrowserToolBar& bar = frame->m_wndToolBar;
             bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BAR_CONDITION, BN_CLICKED),
                             LPARAM(bar.Button(IDC_BAR_CONDITION).GetSafeHwnd()));
         }},
        {"the viewer's Move to > Select Folder", toViewer(ID_VIEWER_MOVE_SELECT)},
        {"the viewer's Move to a favourite", toViewer(ID_MOVE_FAVORITE + 1)},
        {"the viewer's Last operate", toViewer(ID_VIEWER_LAST_OPERATE)},
        {"the viewer's Edit button", toViewer(ID_VIEWER_EDIT)},
        {"the viewer's right click on the picture",
         [&] {
             CRect r;
             viewer->m_wndView.GetWindowRect(&r);
             viewer->SendMessage(WM_CONTEXTMENU, WPARAM(viewer->m_wndView.GetSafeHwnd()),
                                 MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
         }},
        {"the viewer's Rename", toViewer(ID_VIEWER_RENAME)},
        {"the viewer's Resize", toViewer(ID_VIEWER_RESIZE)},
        {"the viewer's hand-off to Edit", toViewer(ID_VIEWER_HAND_EDIT)},
        {"the viewer's hand-off to Crop", toViewer(ID_VIEWER_HAND_CROP)},
        {"the viewer's wallpaper", toViewer(ID_WALLPAPER_CENTER)},
        {"the viewer's Copy to Wallpaper Folder", toViewer(ID_WALLPAPER_COPY)},
        {"the viewer's Delete", toViewer(ID_VIEWER_DELETE)},
        {"the viewer's Save of a turned picture",
         [&] {
             viewer->SendMessage(WM_COMMAND, ID_VIEWER_ROTATE_RIGHT);
             viewer->SendMessage(WM_COMMAND, ID_VIEWER_SAVE);
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        notes.clear();
        boxes.clear();
        g_shownWindows.clear();
        confirmations = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ShutShownWindows);
        route.run();
        PumpPending();
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(notes, std::vector<std::wstring>{L"Batch task is running"});
        EXPECT_EQ(g_shownWindows, std::vector<std::wstring>());
        EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
        EXPECT_EQ(confirmations, 0);
        EXPECT_EQ(shell.operations, 0);
        EXPECT_EQ(ReadBytes(temp.At(L"a.bmp")), bytes) << "the picture was changed";
        EXPECT_FALSE(Exists(target.At(L"a.bmp")));
        ASSERT_NE(g_pPicFullScreenFrame, nullptr) << "the viewer closed";
        EXPECT_EQ(Shown(), temp.At(L"a.bmp"));
        EXPECT_TRUE(Selected(L"a.bmp"));
        EXPECT_EQ(list.GetNextSelectItem(list.GetNextSelectItem(-1)), -1) << "the run's choice changed";
    }
    list.StopBatchTask();
    // Once the run is over the viewer's Save is heard again.
    EXPECT_FALSE(list.IsOperateDisabled(0));
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_SAVE);
    EXPECT_NE(ReadBytes(temp.At(L"a.bmp")), bytes) << "the turn was not saved after the run";
    EXPECT_FALSE(viewer->m_bRotationUnsaved);
}

// Without the editor, the install dialog that the viewer's editor commands bring up is the
// viewer's too: over it, holding it, the keys back to it after.
TEST_F(ViewerFileCommandsTest, TheInstallDialogTheViewerBringsUpIsItsOwn)
{
    CPicFullScreenFrame* viewer = Open(L"a.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->SetForegroundWindow();
    viewer->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == viewer->GetSafeHwnd(); })) << "the viewer did not come to the front";
    const HWND window = viewer->GetSafeHwnd();
    g_boxOwners.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, CancelDialogs);
    app->ShowInstallDialog();
    ::KillTimer(nullptr, timer);
    ASSERT_EQ(g_boxOwners.size(), 1u);
    EXPECT_EQ(g_boxOwners[0], window) << "the install dialog over another window than the viewer";
    EXPECT_TRUE(PumpUntil([window] { return ::GetFocus() == window || ::IsChild(window, ::GetFocus()); })) << "the viewer lost the keys";
}

// A move whose folder picker closes after the user stepped on in the viewer moves the picture
// it started on, and that picture leaves the viewer, not the one shown by then.
TEST_F(ViewerFileCommandsTest, AMoveActsOnThePictureItStartedOn)
{
    CPicFullScreenFrame* viewer = Open(L"a.bmp");
    ASSERT_NE(viewer, nullptr);
    shell.picked = target.Root();
    shell.whilePicking = [&] { Show(L"b.bmp"); };
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_MOVE_SELECT);
    shell.whilePicking = nullptr;
    EXPECT_EQ(shell.pickerOwner, viewer->GetSafeHwnd());
    EXPECT_TRUE(Exists(target.At(L"a.bmp")));
    EXPECT_FALSE(Exists(target.At(L"b.bmp")));
    EXPECT_EQ(Index(L"a.bmp"), -1);
    EXPECT_GE(Index(L"b.bmp"), 0) << "the picture shown by then left the list";
    EXPECT_EQ(Shown(), temp.At(L"b.bmp"));
}

TEST_F(ViewerFileCommandsTest, CopyAndMoveTakeTheShownPictureAndAMoveShowsItsNeighbour)
{
    AddFavorite(target.Root(), L"Target");
    CPicFullScreenFrame* viewer = Open(L"a.bmp");
    ASSERT_NE(viewer, nullptr);
    Select({L"c.bmp"});
    viewer->SendMessage(WM_COMMAND, ID_COPY_FAVORITE + 1);
    EXPECT_TRUE(Exists(target.At(L"a.bmp")));
    EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
    EXPECT_FALSE(Exists(target.At(L"c.bmp"))) << "the list's selection is not the viewer's picture";
    EXPECT_TRUE(Selected(L"c.bmp"));
    EXPECT_EQ(temp.At(L"a.bmp"), Shown());
    EXPECT_FALSE(viewer->IsFileCommandFromViewer());
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(L"a.bmp\r\nCopy to " + target.Root(), notes[0]);

    Show(L"b.bmp");
    viewer->SendMessage(WM_COMMAND, ID_MOVE_FAVORITE + 1);
    EXPECT_EQ(1, confirmations);
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));
    EXPECT_TRUE(Exists(target.At(L"b.bmp")));
    EXPECT_EQ(-1, Index(L"b.bmp"));
    EXPECT_EQ(temp.At(L"c.bmp"), Shown()) << "the neighbour after a move";
    EXPECT_EQ(L"b.bmp\r\nMove to " + target.Root(), notes.back());

    // A failed move says so and keeps the picture; the repeat asks nothing.
    shell.fail = true;
    viewer->SendMessage(WM_COMMAND, ID_EXPORT_LAST);
    EXPECT_EQ(1, confirmations);
    EXPECT_TRUE(Exists(temp.At(L"c.bmp")));
    EXPECT_NE(-1, Index(L"c.bmp"));
    EXPECT_EQ(temp.At(L"c.bmp"), Shown());
    EXPECT_EQ(L"The operation failed\r\nMove to " + target.Root(), notes.back());
    EXPECT_FALSE(viewer->IsFileCommandFromViewer());
}

// From the viewer as from the list: a copy whose name is taken says the name it was given, and
// without a folder in the tree the first entries stand for the last target, live and acting.
TEST_F(ViewerFileCommandsTest, TheLastTargetsEntryActsAndTheNoteNamesTheNameGiven)
{
    ASSERT_TRUE(TempFolder::Put(target.At(L"a.bmp"), "taken"));
    CPicFullScreenFrame* viewer = Open(L"a.bmp");
    ASSERT_NE(viewer, nullptr);
    shell.picked = target.Root();
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_COPY_SELECT);
    EXPECT_TRUE(Exists(target.At(L"a~1.bmp")));
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(L"a.bmp\r\nCopy to " + target.Root() + L"\r\nThe name a.bmp was taken: the file is now a~1.bmp", notes[0]);

    frame->m_wndPane.m_mainBar.m_tree.SelectItem(nullptr);
    PumpPending();
    app->UpdateCopyMoveMenus();
    EXPECT_EQ(MenuText(Menu(), ID_MOVE_FAVORITE), target.Root());
    EXPECT_TRUE(testsupport::UpdateOf(*viewer, ID_COPY_FAVORITE).enabled);
    EXPECT_TRUE(testsupport::UpdateOf(*viewer, ID_MOVE_FAVORITE).enabled);
    Show(L"b.bmp");
    viewer->SendMessage(WM_COMMAND, ID_MOVE_FAVORITE);
    EXPECT_TRUE(Exists(target.At(L"b.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));
    EXPECT_EQ(L"b.bmp\r\nMove to " + target.Root(), notes.back());
}

// From the viewer the folder of its picture is the one shown: not offered, and a move into it
// keeps the picture on show under its own name.
TEST_F(ViewerFileCommandsTest, AMoveIntoThePicturesOwnFolderIsNotOfferedAndKeepsThePicture)
{
    // The same folder by its short name too.
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(temp.Root().c_str(), shortName, MAX_PATH), 0u);
    const std::wstring alias = shortName;
    ASSERT_NE(alias, temp.Root());
    AddFavorite(temp.Root(), L"Here");
    AddFavorite(alias, L"Here, short");
    CPicFullScreenFrame* viewer = Open(L"b.bmp");
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(testsupport::UpdateOf(*viewer, ID_MOVE_FAVORITE + 1).enabled);
    EXPECT_FALSE(testsupport::UpdateOf(*viewer, ID_MOVE_FAVORITE + 2).enabled);
    EXPECT_TRUE(testsupport::UpdateOf(*viewer, ID_COPY_FAVORITE + 1).enabled);
    for (const std::wstring& picked : {temp.Root(), alias}) {
        SCOPED_TRACE(picked);
        notes.clear();
        shell.picked = picked;
        viewer->SendMessage(WM_COMMAND, ID_VIEWER_MOVE_SELECT);
        EXPECT_EQ(shell.operations, 0);
        EXPECT_TRUE(Exists(temp.At(L"b.bmp")));
        EXPECT_FALSE(Exists(temp.At(L"b~1.bmp")));
        EXPECT_GE(Index(L"b.bmp"), 0);
        EXPECT_EQ(Shown(), temp.At(L"b.bmp"));
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], L"\"b.bmp\"\r\nAlready in this folder, nothing moved.\r\n" + picked);
        // The quick entry repeats that move: greyed like the folder's own entry.
        EXPECT_FALSE(testsupport::UpdateOf(*viewer, ID_VIEWER_LAST_OPERATE).enabled);
    }
}

// The viewer's copy into the folder the list shows (named as it is or by its short name) is
// listed at once, and so can be shown, as the list's own copy is.
TEST_F(ViewerFileCommandsTest, ACopyIntoTheFolderShownIsListed)
{
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(temp.Root().c_str(), shortName, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortName), temp.Root());
    AddFavorite(temp.Root(), L"Here");
    CPicFullScreenFrame* viewer = Open(L"a.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->SendMessage(WM_COMMAND, ID_COPY_FAVORITE + 1);
    ASSERT_TRUE(Exists(temp.At(L"a~1.bmp")));
    EXPECT_TRUE(testsupport::WaitForScan(List(), [&] { return Index(L"a~1.bmp") >= 0; }));
    shell.picked = shortName;
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_COPY_SELECT);
    ASSERT_TRUE(Exists(temp.At(L"a~2.bmp")));
    EXPECT_TRUE(testsupport::WaitForScan(List(), [&] { return Index(L"a~2.bmp") >= 0; }));
    EXPECT_GE(Index(L"a.bmp"), 0);
    EXPECT_EQ(Shown(), temp.At(L"a.bmp"));
}

// Listing the sub-folders' pictures too, the viewer may show one of a sub-folder: the folder the
// list shows is then a real target of a move, offered, and the picture moved up is listed.
TEST_F(ViewerFileCommandsTest, APictureOfASubFolderMayMoveToTheFolderShown)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"sub\\d.bmp"), Bitmap(64, 48)));
    List().m_folderBrowser.StopSearch();
    List().m_folderBrowser.m_bRecursive = true;
    List().Refresh();
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return Index(L"sub\\d.bmp") >= 0 && Index(L"a.bmp") >= 0; }));
    AddFavorite(temp.Root(), L"Here");
    // The viewer counts the pictures only.
    const auto pictureIndex = [&](const wchar_t* name) {
        int pictures = 0;
        for (int i = 0; i < Index(name); ++i)
            if (!(List().GetItemState(i) & KQLS_FOLDER))
                ++pictures;
        return pictures;
    };
    CPicFullScreenFrame* viewer =
        CPicFullScreenFrame::OpenOnItem(frame, &frame->m_wndList, pictureIndex(L"sub\\d.bmp"), false);
    ASSERT_NE(viewer, nullptr);
    PumpFor(100);
    ASSERT_EQ(Shown(), temp.At(L"sub\\d.bmp"));
    EXPECT_TRUE(testsupport::UpdateOf(*viewer, ID_MOVE_FAVORITE + 1).enabled) << "a picture of a sub-folder";
    viewer->SendMessage(WM_COMMAND, ID_MOVE_FAVORITE + 1);
    EXPECT_TRUE(Exists(temp.At(L"d.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"sub\\d.bmp")));
    EXPECT_TRUE(testsupport::WaitForScan(List(), [&] { return Index(L"d.bmp") >= 0 && Index(L"sub\\d.bmp") < 0; }));
    // A picture of the folder itself: not offered.
    if (g_pPicFullScreenFrame) {
        g_pPicFullScreenFrame->m_wndView.ShowPicture(pictureIndex(L"a.bmp"), SHOW_QUICK);
        PumpUntil([&] { return !g_pPicFullScreenFrame->m_wndView.IsTransitionRunning(); });
        ASSERT_EQ(Shown(), temp.At(L"a.bmp"));
        EXPECT_FALSE(testsupport::UpdateOf(*g_pPicFullScreenFrame, ID_MOVE_FAVORITE + 1).enabled);
    }
    List().m_folderBrowser.StopSearch();
    List().m_folderBrowser.m_bRecursive = false;
}

TEST_F(ViewerFileCommandsTest, TheLastPictureMovedAwayClosesTheViewer)
{
    shell.picked = target.Root();
    for (const wchar_t* name : {L"a.bmp", L"b.bmp"})
        ASSERT_TRUE(::DeleteFileW(temp.At(name).c_str()));
    List().Refresh();
    ASSERT_TRUE(testsupport::WaitForScan(List(), [&] { return List().GetItemCount() == 2; }));
    CPicFullScreenFrame* viewer = Open(L"c.bmp");
    ASSERT_NE(viewer, nullptr);
    const HWND hwnd = viewer->GetSafeHwnd();
    viewer->SendMessage(WM_COMMAND, ID_MOVE_SELECT);
    // The command still runs on the frame when the move empties it: it closes after.
    EXPECT_TRUE(::IsWindow(hwnd)) << "the viewer was deleted under its own command";
    EXPECT_EQ(0, confirmations) << "a picked folder is not confirmed";
    EXPECT_TRUE(Exists(target.At(L"c.bmp")));
    PumpPending();
    EXPECT_EQ(nullptr, g_pPicFullScreenFrame);
}

TEST_F(ViewerFileCommandsTest, DeleteBehindASubFolderTakesTheShownPicture)
{
    std::vector<std::wstring> asked;
    List().m_messageBox = [&](const wchar_t* text, UINT) {
        asked.push_back(text);
        return IDYES;
    };
    List().m_recycle = [](const KQPathSet& paths) {
        for (auto it = paths.Begin(); !it.IsEnd(); it.Next())
            ::DeleteFileW(it.GetKey().GetString());
        return true;
    };
    CPicFullScreenFrame* viewer = Open(L"b.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_DELETE);
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));
    EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
    EXPECT_NE(-1, Index(L"sub"));
    EXPECT_EQ(temp.At(L"c.bmp"), Shown());
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::wstring::npos, asked[0].find(L"\n\nb.bmp")) << "the question names the picture";

    // The Delete key in the picture window does the same.
    viewer->m_wndView.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_FALSE(Exists(temp.At(L"c.bmp")));
    EXPECT_EQ(-1, Index(L"c.bmp"));
    EXPECT_TRUE(Exists(temp.At(L"a.bmp")));

    // The viewer's own box: answered No, the keys are the viewer's again, and Esc closes it.
    viewer->m_messageBox = nullptr;
    g_answer = {IDNO, false, false};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AnswerTimer);
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_DELETE);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_answer.answered);
    EXPECT_TRUE(Exists(temp.At(L"a.bmp")));
    const HWND window = viewer->GetSafeHwnd();
    ASSERT_TRUE(PumpUntil([window] { return ::GetFocus() == window || ::IsChild(window, ::GetFocus()); })) << "the keys went elsewhere";
    const HWND focus = ::GetFocus();
    ::PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 1);
    ::PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(PumpUntil([] { return g_pPicFullScreenFrame == nullptr; })) << "Esc did not close the viewer";
}

// The viewer counts its pictures after the list's folders; a rename names the shown picture's
// own entry, not the one as many places earlier as there are folders.
TEST_F(ViewerFileCommandsTest, RenameBehindASubFolderRenamesTheShownPicturesEntry)
{
    List().m_inputText = [](wchar_t* text, const wchar_t*, const wchar_t*) {
        wcscpy(text, L"sea");
        return true;
    };
    CPicFullScreenFrame* viewer = Open(L"b.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->SendMessage(WM_COMMAND, ID_VIEWER_RENAME);
    List().m_inputText = nullptr;
    EXPECT_TRUE(Exists(temp.At(L"sea.bmp")));
    EXPECT_FALSE(Exists(temp.At(L"b.bmp")));
    EXPECT_EQ(temp.At(L"sea.bmp"), Shown());
    PumpPending();
    std::vector<std::wstring> names;
    for (int i = 0; i < List().GetItemCount(); ++i)
        names.push_back(List().GetItemText(i).GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"sub", L"a.bmp", L"sea.bmp", L"c.bmp"}), names);
    EXPECT_EQ(Index(L"b.bmp"), -1);
    EXPECT_EQ(Index(L"sea.bmp"), 2);
}

TEST_F(ViewerFileCommandsTest, MailFromTheViewerSendsItsPicture)
{
    FakeMailClient client;
    client.library = testsupport::BinDir() + L"\\..\\tests\\FakeMapi.dll";
    HMODULE held = ::LoadLibraryW(client.library.c_str());
    ASSERT_NE(held, nullptr);
    auto lastCall = reinterpret_cast<FakeMapiLastCallFn>(reinterpret_cast<void*>(::GetProcAddress(held, "FakeMapiLastCall")));
    ASSERT_NE(lastCall, nullptr);
    IMailClient* previous = SetMailClient(&client);
    Select({L"a.bmp", L"c.bmp"});
    CPicFullScreenFrame* viewer = Open(L"b.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->SendMessage(WM_COMMAND, ID_EXPORT_EMAIL);
    SetMailClient(previous);
    const auto* call = lastCall();
    ASSERT_EQ(call->files.size(), 1u);
    const std::wstring b = temp.At(L"b.bmp");
    EXPECT_EQ(call->files[0].path, std::string(b.begin(), b.end()));
    ::FreeLibrary(held);
}

// ---- the favourite dialog ----

class FavoriteDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        static_cast<CBCGPWinApp*>(AfxGetApp())->InitShellManager();
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey); }
    // Runs the dialog on the folder; act runs inside it, then the dialog is closed unless it ended.
    INT_PTR Run(const std::wstring& folder, std::function<void(HWND)> act, const std::wstring& name = L"Start")
    {
        dialog.m_strFolder = folder;
        dialog.m_strName = name;
        dialog.m_errorBox = [this](const wchar_t* text) { errors.push_back(text); };
        ActOnDialog([act](HWND window) {
            act(window);
            if (::IsWindow(window) && ::IsWindowVisible(window))
                ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        return dialog.DoModal();
    }

    TempFolder temp;
    CDlgAddFavorite dialog{nullptr, kFavoriteRoot};
    std::vector<std::wstring> errors;
};

TEST_F(FavoriteDialogTest, AVirtualTreeItemIsUnavailable)
{
    std::wstring folder, name;
    bool okEnabled = true, okAtStart = false;
    Run(temp.Root(), [&](HWND window) {
        okAtStart = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
        HWND tree = ::GetDlgItem(window, IDC_FAVORITE_TREE);
        // The first selection is the tree's own; then a folder, then Computer.
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(dialog.m_tree.GetDocumentsItem()));
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(dialog.m_tree.GetComputerItem()));
        folder = Text(window, IDC_FAVORITE_FOLDER);
        name = Text(window, IDC_FAVORITE_NAME);
        okEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
    });
    EXPECT_TRUE(okAtStart);
    EXPECT_EQ(folder, L"Unavailable");
    EXPECT_EQ(name, L"Unavailable");
    EXPECT_FALSE(okEnabled);
}

// Opened on no folder, the dialog takes the item the tree selects at opening, which a click could
// not choose since it is selected already. (A folder given is kept: the other cases.)
TEST_F(FavoriteDialogTest, TheItemSelectedAtOpeningIsTakenWithoutAFolderGiven)
{
    std::wstring folder, name, itemPath, itemText;
    bool okEnabled = false;
    const INT_PTR answer = Run(L"", [&](HWND window) {
        const HTREEITEM start = dialog.m_tree.GetSelectedItem();
        CString path;
        if (start && dialog.m_tree.GetItemPath(path, start)) {
            itemPath = path.GetString();
            itemText = dialog.m_tree.GetItemText(start).GetString();
        }
        folder = Text(window, IDC_FAVORITE_FOLDER);
        name = Text(window, IDC_FAVORITE_NAME);
        okEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
        if (okEnabled)
            Click(window, IDOK);
    }, L"");
    ASSERT_FALSE(itemPath.empty());
    EXPECT_EQ(folder, itemPath);
    EXPECT_EQ(name, itemText);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.m_strFolder, itemPath);
}

TEST_F(FavoriteDialogTest, TheFolderBoxNamesTheFavourite)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* name;
    } cases[] = {{L"D:\\Photos\\Trips", L"Trips"}, {L"Trips", L"Trips"}, {L"D:\\", L""},
                 {L"D:/Photos/Trips", L"Trips"}, {L"D:/Photos/Trips/", L"Trips"}};
    std::vector<std::wstring> names;
    Run(temp.Root(), [&](HWND window) {
        for (const auto& c : cases) {
            ::SetDlgItemTextW(window, IDC_FAVORITE_FOLDER, c.typed);
            names.push_back(Text(window, IDC_FAVORITE_NAME));
        }
    });
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], cases[i].name) << cases[i].typed;
}

// Types text into a box as the keyboard does, over what it holds; a backspace empties it.
void TypeOver(HWND box, const std::wstring& text)
{
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    for (wchar_t c : text.empty() ? std::wstring(1, L'\b') : text)
        ::SendMessageW(box, WM_CHAR, c, 0);
}

// A name the user typed is kept whatever folder is chosen in the tree or typed after it; once the
// user empties it, the folder names the favourite again.
TEST_F(FavoriteDialogTest, ATypedNameStaysWhateverFolderIsChosen)
{
    std::wstring documents;
    std::vector<std::wstring> names;
    bool okWhenEmpty = true;
    const INT_PTR answer = Run(temp.Root(), [&](HWND window) {
        const HWND name = ::GetDlgItem(window, IDC_FAVORITE_NAME);
        const HWND tree = ::GetDlgItem(window, IDC_FAVORITE_TREE);
        TypeOver(name, L"Trips");
        // Computer first, in case the tree's own first selection is still to come.
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(dialog.m_tree.GetComputerItem()));
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(dialog.m_tree.GetDocumentsItem()));
        documents = Text(window, IDC_FAVORITE_FOLDER);
        names.push_back(Text(window, IDC_FAVORITE_NAME));
        ::SetDlgItemTextW(window, IDC_FAVORITE_FOLDER, L"D:\\Photos\\Holiday");
        names.push_back(Text(window, IDC_FAVORITE_NAME));
        TypeOver(name, L"");
        okWhenEmpty = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
        ::SetDlgItemTextW(window, IDC_FAVORITE_FOLDER, L"D:\\Photos\\Holiday");
        names.push_back(Text(window, IDC_FAVORITE_NAME));
        TypeOver(name, L"Mine");
        ::SetDlgItemTextW(window, IDC_FAVORITE_FOLDER, temp.Root().c_str());
        Click(window, IDOK);
    });
    EXPECT_TRUE(Exists(documents)) << "the tree chose a folder: " << documents;
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Trips", L"Trips", L"Holiday"})) << documents;
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.m_strName, L"Mine");
    EXPECT_EQ(dialog.m_strFolder, temp.Root());
}

// An icon is chosen as a user does: the list dropped and an entry clicked, through the loop.
TEST_F(FavoriteDialogTest, ClickingAnIconKeepsTheDialogAndTheChoice)
{
    // The second entry, then the first from the second.
    for (int entry : {1, 0}) {
        SCOPED_TRACE(entry);
        CDlgAddFavorite chooser(nullptr, kFavoriteRoot);
        chooser.m_strFolder = temp.Root();
        chooser.m_strName = L"Start";
        chooser.m_nIcon = 1 - entry;
        bool clicked = false;
        ActOnDialog([&](HWND window) {
            const HWND combo = reinterpret_cast<HWND>(::SendDlgItemMessageW(window, IDC_FAVORITE_ICON, CBEM_GETCOMBOCONTROL, 0, 0));
            ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
            COMBOBOXINFO info = {};
            info.cbSize = sizeof info;
            ::GetComboBoxInfo(combo, &info);
            RECT cell = {};
            ::SendMessageW(info.hwndList, LB_GETITEMRECT, WPARAM(entry), LPARAM(&cell));
            clicked = info.hwndList && cell.bottom > cell.top;
            const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            ::PostMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
            ::PostMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
            // Once the click is handled: OK.
            ActOnDialog([](HWND again) { Click(again, IDOK); });
        });
        EXPECT_EQ(chooser.DoModal(), IDOK);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(chooser.m_nIcon, entry);
    }
}

// A folder the caller says is a favourite already keeps the dialog open on OK with a note and
// makes no folder; any other closes it.
TEST_F(FavoriteDialogTest, OKOnAFavouriteFolderKeepsTheDialogWithANote)
{
    const std::wstring taken = temp.At(L"taken");
    std::vector<std::wstring> warnings, asked;
    dialog.m_isFavorite = [&](const std::wstring& folder) {
        asked.push_back(folder);
        return folder == taken;
    };
    dialog.m_warningBox = [&](const wchar_t* text) { warnings.push_back(text); };
    bool open = false;
    EXPECT_EQ(Run(taken, [&](HWND window) {
                  Click(window, IDOK);
                  open = ::IsWindowVisible(window) != FALSE;
              }),
              IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(warnings, std::vector<std::wstring>{L"This folder is a favorite already"});
    EXPECT_FALSE(Exists(taken)) << "a favourite folder is no folder to make";
    EXPECT_TRUE(errors.empty());
    warnings.clear();
    CDlgAddFavorite other(nullptr, kFavoriteRoot);
    other.m_strFolder = temp.At(L"free");
    other.m_strName = L"Free";
    other.m_isFavorite = dialog.m_isFavorite;
    other.m_warningBox = dialog.m_warningBox;
    ActOnDialog([](HWND window) { Click(window, IDOK); });
    EXPECT_EQ(other.DoModal(), IDOK);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(asked.back(), temp.At(L"free"));
    EXPECT_TRUE(Exists(temp.At(L"free")));
}

TEST_F(FavoriteDialogTest, OKMakesAMissingFolderAndAFailureKeepsTheDialog)
{
    const std::wstring missing = temp.At(L"new\\deeper");
    EXPECT_EQ(Run(missing, [](HWND window) { Click(window, IDOK); }), IDOK);
    EXPECT_TRUE(Exists(missing));
    EXPECT_EQ(dialog.m_strName, L"Start");
    EXPECT_EQ(dialog.m_strFolder, missing);

    // Typed with the other separator, a folder that exists is taken as it is, one that does not
    // is made; either is kept as the system writes it.
    std::wstring slashed = temp.Root();
    for (wchar_t& c : slashed)
        if (c == L'\\')
            c = L'/';
    for (const std::wstring& name : {std::wstring(L"new"), std::wstring(L"other")}) {
        SCOPED_TRACE(name);
        errors.clear();
        CDlgAddFavorite typed(nullptr, kFavoriteRoot);
        typed.m_strFolder = slashed + L"/" + name + L"/";
        typed.m_strName = L"Typed";
        typed.m_errorBox = [this](const wchar_t* text) { errors.push_back(text); };
        ActOnDialog([](HWND window) { Click(window, IDOK); });
        EXPECT_EQ(typed.DoModal(), IDOK);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(typed.m_strFolder, temp.At(name));
        EXPECT_TRUE(Exists(temp.At(name)));
    }

    // A file stands where the folder would go; a folder typed without a drive would be made in the
    // program's current folder.
    ASSERT_TRUE(TempFolder::Put(temp.At(L"file"), "x"));
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(::SetCurrentDirectoryW(temp.Root().c_str()));
    for (const std::wstring& typed : {temp.At(L"file\\sub"), std::wstring(L"Holiday")}) {
        errors.clear();
        bool open = false;
        CDlgAddFavorite again(nullptr, kFavoriteRoot);
        again.m_strFolder = typed;
        again.m_strName = L"Sub";
        again.m_errorBox = [this](const wchar_t* text) { errors.push_back(text); };
        ActOnDialog([&](HWND window) {
            Click(window, IDOK);
            open = ::IsWindowVisible(window) != FALSE;
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(again.DoModal(), IDCANCEL) << typed;
        EXPECT_TRUE(open) << typed;
        ASSERT_EQ(errors.size(), 1u) << typed;
        EXPECT_EQ(errors[0], L"Fail to create this folder !\r\n" + typed);
    }
    EXPECT_FALSE(Exists(temp.At(L"Holiday")));
    ::SetCurrentDirectoryW(current);
}

} // namespace filecommandstest
