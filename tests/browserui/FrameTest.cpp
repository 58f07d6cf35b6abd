// The browser's main frame in a real window, driven by its messages: class, title, batch
// progress and notes, the editor's hand-back, and what closing writes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <iterator>
#include <utility>
#include <vector>
#include "BoxAnswer.h"
#include "CommandState.h"
#include "DlgLumivoTools.h"
#include "DragDataSource.h"
#include "ListScan.h"
#include "QueuedBoxAnswers.h"
#include "RecordingShell.h"
#include "OutlookLabel.h"
#include "EditorAppTestSupport.h"
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "MiniFrameWnd.h"
#include "KQPPopupWindow.h"
#include "MainFrame.h"
#include "PicFullScreenFrame.h"
#include "PicFullWnd.h"
#include "PopupMenu.h"
#include "ShowsSettings.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::TempFolder;

const wchar_t kProfileKey[] = L"Software\\Lumivo\\LumivoShowsTests";

class CShowsTestApp : public CWindowTestApp<CLumivoShowsApp> {
public:
    CShowsTestApp() : CWindowTestApp(L"LumivoShowsTests") {}
};
CShowsTestApp theApp;

bool HasValue(const wchar_t* section, const wchar_t* name)
{
    std::wstring key = kProfileKey;
    if (*section)
        key += std::wstring(L"\\") + section;
    return ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

DWORD ReadNumber(const wchar_t* name, DWORD fallback)
{
    DWORD value = fallback;
    DWORD size = sizeof value;
    ::RegGetValueW(HKEY_CURRENT_USER, kProfileKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

std::wstring ReadText(const wchar_t* name)
{
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof text;
    if (::RegGetValueW(HKEY_CURRENT_USER, kProfileKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::wstring();
    return text;
}

// A frame made as the program makes it, on a folder of two pictures of its own, with a fresh
// profile; the skin values it may touch come back after.
class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        ASSERT_TRUE(TempFolder::Put(temp.At(L"a.bmp"), std::string(Bitmap())));
        ASSERT_TRUE(TempFolder::Put(temp.At(L"b.bmp"), std::string(Bitmap())));
        ASSERT_TRUE(theApp.Prepare((L"\"" + temp.Root() + L"\"").c_str()));
        ASSERT_TRUE(theApp.CreateMainFrame());
        frame = theApp.m_pMainFrame;
        frame->ShowWindow(SW_SHOWNORMAL);
        ASSERT_TRUE(PumpUntil([&] { return frame->m_wndList.GetItemCount() == 2; }));
        PumpPending();
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(frameWnd()))
            Close();
        theApp.m_nSkin = static_cast<unsigned>(-1);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
    }
    HWND frameWnd() const { return m_hwnd ? m_hwnd : (m_hwnd = frame->GetSafeHwnd()); }
    // Closes the frame as the user does, without ending the test program.
    void Close(UINT message = WM_CLOSE)
    {
        const HWND hwnd = frameWnd();
        theApp.m_pMainWnd = nullptr;
        ::SendMessageW(hwnd, message, 0, 0);
        PumpPending();
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        if (!::IsWindow(hwnd)) {
            theApp.m_pMainFrame = nullptr;
            frame = nullptr;
        }
    }
    // A grey 24-bit bitmap, 2 x 2 unless told.
    static std::string Bitmap(LONG width = 2, LONG height = 2)
    {
        const DWORD pixels = DWORD((width * 3 + 3) / 4 * 4 * height);
        BITMAPFILEHEADER file = {0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        BITMAPINFOHEADER info = {sizeof info, width, height, 1, 24, BI_RGB, pixels, 0, 0, 0, 0};
        file.bfSize = file.bfOffBits + pixels;
        std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
        bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
        bytes.append(pixels, '\x80');
        return bytes;
    }
    // The frame stores the skin it starts with at the fixed paths shared with the user's programs.
    editorapp::RegValueGuard editorSkin{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"Skin"};
    editorapp::RegValueGuard browserSkin{HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoShows", L"Skin"};
    TempFolder temp;
    CMainFrame* frame = nullptr;
    mutable HWND m_hwnd = nullptr;
};

// A language chosen in the running program reaches every text at once: the tabs, the tiles, the
// tool bar's captions, the caption bar, whose buttons take the width of their new texts, and the
// folder tree's top folders and the address bar's (ours in Chinese, the shell's in English).
TEST_F(FrameTest, LanguageSwitchReachesEveryText)
{
    editorapp::RegValueGuard language{HKEY_CURRENT_USER, L"Software\\Lumivo", L"Language"};
    struct Step {
        const wchar_t* language;
        std::wstring batch, tile, exportText, fullScreen;
        bool ownFolderNames;
        std::wstring lastOperate;
    } const steps[] = {
        {L"Simplified Chinese", L"\u6279\u5904\u7406", L"\u91cd\u547d\u540d", L"\u5bfc\u51fa", L"\u5168\u5c4f", true,
         L"\u79fb\u52a8\u5230 Target"},
        {L"English", L"Batch", L"Rename", L"Export", L"Full Screen", false, L"Move to Target"},
    };
    CKQShellTree& tree = frame->m_wndPane.m_mainBar.m_tree;
    const struct {
        HTREEITEM item;
        const wchar_t* chinese;
    } folders[] = {
        {tree.GetComputerItem(), L"\u6211\u7684\u7535\u8111"},
        {tree.GetDesktopItem(), L"\u684c\u9762"},
        {tree.GetPicturesItem(), L"\u6211\u7684\u56fe\u7247"},
    };
    std::vector<std::wstring> shellNames;
    for (const auto& folder : folders) {
        ASSERT_NE(folder.item, nullptr);
        shellNames.push_back(tree.GetItemText(folder.item).GetString());
    }
    // A target chosen: "Last operate" names it with the operation's word.
    ASSERT_TRUE(::CreateDirectoryW(temp.At(L"Target").c_str(), nullptr));
    const auto picker = theApp.m_fileCommands.pickFolder;
    theApp.m_fileCommands.pickFolder = [&](std::wstring& folder) {
        folder = temp.At(L"Target");
        return true;
    };
    theApp.m_fileCommands.ToPickedFolder(CopyOrMove::Move, {});
    theApp.m_fileCommands.pickFolder = picker;
    for (const Step& step : steps) {
        SCOPED_TRACE(wcscmp(step.language, L"English") == 0 ? "English" : "Chinese");
        if (wcscmp(step.language, L"English") == 0) {
            // Through the Language menu's command.
            frame->SendMessage(WM_COMMAND, ID_LANGUAGE_ENGLISH, 0);
        } else {
            // As the language list does once a language is chosen.
            SelectLanguage(step.language);
            frame->UpdateTexts();
        }
        PumpPending();
        // The window's title, also once the frame sets its title again (as a menu's opening does).
        const std::wstring title = std::wstring(TranslateString(L"Lumivo Shows")) + L" 1.4.6";
        frame->OnUpdateFrameTitle(TRUE);
        CString shownTitle;
        frame->GetWindowText(shownTitle);
        EXPECT_EQ(std::wstring(shownTitle.GetString()), title);
        EXPECT_EQ(std::wstring(frame->m_wndPane.GetUnderlinedWindow()->GetTabLabel(0).GetString()), step.batch);
        const CKQWinTile* rename = frame->m_wndPane.m_batchBar.Tile(BatchOperation::Rename);
        ASSERT_NE(rename, nullptr);
        EXPECT_EQ(std::wstring(rename->GetName().GetString()), step.tile);
        wchar_t text[64] = {};
        ::GetDlgItemTextW(frame->m_wndToolBar.GetSafeHwnd(), IDC_BAR_EXPORT, text, 64);
        EXPECT_EQ(std::wstring(text), step.exportText);
        ::GetMenuStringW(theApp.GetExportMenu(), ID_EXPORT_LAST, text, 64, MF_BYCOMMAND);
        EXPECT_EQ(std::wstring(text), step.lastOperate);
        // The status bar's tips.
        EXPECT_EQ(std::wstring(frame->m_pSort->GetToolTipText()), std::wstring(TranslateString(L"Sort")));
        CBCGPBaseRibbonElement* full = frame->m_wndRibbonBar.FindByID(ID_FULL_SCREEN);
        ASSERT_NE(full, nullptr);
        CClientDC dc(&frame->m_wndRibbonBar);
        EXPECT_GE(full->GetRect().Width(), full->GetRegularSize(&dc).cx) << "the button's text is cut";
        // The full-screen bar's title.
        frame->ToggleFullScreen();
        PumpPending();
        CBCGPFullScreenBar* bar = frame->GetFullScreenBar();
        ASSERT_TRUE(bar && bar->GetParentMiniFrame());
        EXPECT_EQ(std::wstring(bar->GetParentMiniFrame()->GetCaptionText().GetString()), step.fullScreen);
        frame->ToggleFullScreen();
        PumpPending();
        for (size_t i = 0; i < std::size(folders); ++i)
            EXPECT_EQ(std::wstring(tree.GetItemText(folders[i].item).GetString()),
                      step.ownFolderNames ? std::wstring(folders[i].chinese) : shellNames[i]);
        // The address bar's steps up to the folder name the desktop and the computer as the tree does.
        CLumivoShowsShellBreadcrumb& address = frame->m_wndToolBar.m_breadcrumb;
        std::vector<std::wstring> labels;
        for (HBREADCRUMBITEM item = address.GetSelectedItem(); item; item = address.GetItemParent(item))
            labels.insert(labels.begin(), address.GetItemLabel(item).GetString());
        ASSERT_GE(labels.size(), 3u);
        EXPECT_EQ(labels[0], std::wstring(tree.GetItemText(tree.GetDesktopItem()).GetString()));
        EXPECT_EQ(labels[1], std::wstring(tree.GetItemText(tree.GetComputerItem()).GetString()));
        // The context menus, registered once in English, as they show.
        const struct {
            UINT menu, item;   // item 0: the sub-menu at `place`
            int place;
            const wchar_t *chinese, *english;
        } items[] = {
            {IDR_MENU_LIST, ID_LIST_INVERT, 0, L"\u53cd\u5411\u9009\u62e9", L"Invert Selection"},
            {IDR_MENU_LIST, ID_LIST_VIEW, 0, L"\u89c6\u56fe", L"View"},
            {IDR_MENU_LIST, ID_LIST_VIEW_FULL, 0, L"\u89c6\u56fe (\u5168\u5c4f)", L"View (Full Screen)"},
            {IDR_MENU_LIST, 0, 3, L"\u5904\u7406", L"Process"},
            {IDR_MENU_SORT, ID_SORT_NONE, 0, L"\u4e0d\u6392\u5e8f", L"No Sort"},
            {IDR_MENU_SORT, ID_SORT_ASCEND, 0, L"\u5347\u5e8f", L"Ascend"},
            {IDR_MENU_ICON_CONTENT, ID_ICON_FULL_EXTENT, 0, L"\u5b8c\u6574\u663e\u793a", L"Full Extent"},
            {IDR_MENU_ICON_CONTENT, ID_ICON_SIZE_DEFAULT, 0, L"\u9ed8\u8ba4", L"Default"},
            // The sizes by their names, smallest to largest; "Default" is the content menu's.
            {IDR_MENU_ICON_SIZE, ID_ICON_SIZE_0, 0, L"\u6700\u5c0f", L"Smallest"},
            {IDR_MENU_ICON_SIZE, ID_ICON_SIZE_1, 0, L"\u5c0f", L"Small"},
            {IDR_MENU_ICON_SIZE, ID_ICON_SIZE_2, 0, L"\u4e2d\u7b49", L"Normal"},
            {IDR_MENU_ICON_SIZE, ID_ICON_SIZE_3, 0, L"\u5927", L"Large"},
            {IDR_MENU_ICON_SIZE, ID_ICON_SIZE_4, 0, L"\u6700\u5927", L"Largest"},
            {IDR_MENU_ICON_SIZE, ID_ICON_SIZE_DEFAULT, 0, L"", L""},
            {IDR_MENU_EXPORT, ID_EXPORT_EMAIL, 0, L"\u7535\u5b50\u90ae\u4ef6", L"Email"},   // the English file spells it so
        };
        for (const auto& probe : items) {
            CBCGPPopupMenu* menu = theApp.GetContextMenuManager()->ShowPopupMenu(probe.menu, 10, 10, frame);
            ASSERT_NE(menu, nullptr);
            std::wstring shown;
            for (int i = 0; i < menu->GetMenuItemCount(); ++i)
                if (probe.item ? menu->GetMenuItemID(i) == probe.item : i == probe.place)
                    shown = menu->GetMenuItemText(i).GetString();
            EXPECT_EQ(shown, step.ownFolderNames ? probe.chinese : probe.english);
            menu->CloseMenu();
            PumpPending();
        }
    }
}

TEST_F(FrameTest, ClassTitleAndFolderInformation)
{
    wchar_t name[64] = {};
    ::GetClassNameW(frameWnd(), name, 64);
    EXPECT_STREQ(name, L"LumivoMainFrame");
    EXPECT_EQ(::FindWindowW(L"LumivoMainFrame", nullptr) != nullptr, true);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(std::wstring(title), L"Lumivo Shows 1.4.6");
    ASSERT_TRUE(PumpUntil([&] { return std::wstring(frame->m_pFolderInfo->GetText()).find(L"2 File , 0 Folder , Total Size") == 0; }))
        << std::wstring(frame->m_pFolderInfo->GetText());
    EXPECT_TRUE(frame->m_pIconSize->IsVisible());
    EXPECT_TRUE(frame->m_pSort->IsVisible());
    EXPECT_FALSE(frame->m_pProgress->IsVisible());
    EXPECT_FALSE(frame->m_pCancel->IsVisible());

    // A picture deleted leaves the count and the total at once, before any reading again.
    CPictureListView& list = frame->m_wndList;
    const auto ask = list.m_messageBox;
    const auto recycle = list.m_recycle;
    list.m_messageBox = [](const wchar_t*, UINT) { return IDYES; };
    list.m_recycle = [](const KQPathSet& paths) {
        for (auto it = paths.Begin(); !it.IsEnd(); it.Next())
            ::DeleteFileW(it.GetKey().GetString());
        return true;
    };
    list.SetItemState(list.FindItemByPath(temp.At(L"a.bmp").c_str()), KQLS_SELECTED, 0);
    list.DeleteFiles();
    list.m_messageBox = ask;
    list.m_recycle = recycle;
    EXPECT_EQ(std::wstring(frame->m_pFolderInfo->GetText()).find(L"1 File , 0 Folder , Total Size"), 0u)
        << std::wstring(frame->m_pFolderInfo->GetText());
}

// The clock the notes count with in the test below, and the note it looks for.
DWORD g_frameNoteClock = 0;
DWORD WINAPI FrameNoteClock()
{
    return g_frameNoteClock;
}

BOOL CALLBACK FindRunningNote(HWND window, LPARAM found)
{
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    if (wcscmp(text, L"Batch task is running") != 0 || !::IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

TEST_F(FrameTest, BatchProgressShowsMovesAndHidesTheBarWithOneNote)
{
    // The notes' clock stands still: a note goes only when something closes it.
    g_frameNoteClock += 10000;
    DWORD& now = g_frameNoteClock;
    const CBCGPPopupWindow::Clock before = SetPopupNotifyClock(FrameNoteClock);
    const auto runningNote = [] {
        HWND found = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindRunningNote, reinterpret_cast<LPARAM>(&found));
        return found;
    };
    const int notes = frame->m_nNotesShown;
    frame->SendMessage(WM_SHOWS_BATCH_PROGRESS, 0);
    EXPECT_NE(nullptr, runningNote());
    EXPECT_TRUE(frame->m_pProgress->IsVisible());
    EXPECT_TRUE(frame->m_pCancel->IsVisible());
    EXPECT_STREQ(frame->m_pProgress->GetText(), L"0%");
    EXPECT_EQ(frame->m_nNotesShown, notes + 1);
    frame->SendMessage(WM_SHOWS_BATCH_PROGRESS, 50);
    EXPECT_EQ(frame->m_pProgress->GetPos(), 50);
    EXPECT_STREQ(frame->m_pProgress->GetText(), L"50%");
    EXPECT_EQ(frame->m_nNotesShown, notes + 1) << "a second note for a moving bar";
    frame->SendMessage(WM_SHOWS_BATCH_PROGRESS, static_cast<WPARAM>(-1));
    EXPECT_FALSE(frame->m_pProgress->IsVisible());
    EXPECT_FALSE(frame->m_pCancel->IsVisible());
    // The run is over: its "running" note does not stay beside what the end brings.
    EXPECT_EQ(nullptr, runningNote());
    now += 2000; // the second between two notes
    frame->SendMessage(WM_SHOWS_NOTE, 0, reinterpret_cast<LPARAM>(L"Batch task finished"));
    EXPECT_EQ(frame->m_nNotesShown, notes + 2);
    CloseAllPopupWnd();

    // A note shown before the language is switched during the run still goes at its end.
    {
        editorapp::RegValueGuard language{HKEY_CURRENT_USER, L"Software\\Lumivo", L"Language"};
        now += 2000;
        frame->SendMessage(WM_SHOWS_BATCH_PROGRESS, 0);
        const HWND note = runningNote();
        ASSERT_NE(nullptr, note);
        SelectLanguage(L"Simplified Chinese");
        frame->UpdateTexts();
        frame->SendMessage(WM_SHOWS_BATCH_PROGRESS, static_cast<WPARAM>(-1));
        const bool left = ::IsWindow(note) && ::IsWindowVisible(note);
        frame->SendMessage(WM_COMMAND, ID_LANGUAGE_ENGLISH, 0);
        PumpPending();
        EXPECT_FALSE(left) << "the running note stays beside what the end brings";
    }
    CloseAllPopupWnd();
    SetPopupNotifyClock(before);
}

// Whether the list's entry of that name has a thumbnail made from its file.
bool HasThumbnail(CPictureListView& list, const wchar_t* name)
{
    std::lock_guard<std::recursive_mutex> lock(list.m_folderBrowser.m_lock);
    for (auto it = list.m_folderBrowser.m_lstFile.Begin(); it != list.m_folderBrowser.m_lstFile.End(); it.Next())
        if (_wcsicmp(it->m_strName.GetString(), name) == 0)
            return it->m_pImage != nullptr;
    return false;
}

// A run of two pictures, held on its first until released: the status names the picture in
// progress; at the end the items stay selected and the list where it was scrolled, whether the
// run changed the files (the folder is read again with its items) or not (an optimize test:
// the folder is not read again).
TEST_F(FrameTest, ABatchNamesItsPictureAndItsEndKeepsTheSelection)
{
    CPictureListView& list = frame->m_wndList;
    CBatchEngine& engine = list.BatchEngine();
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, KQLS_SELECTED, 0);
    const int firstVisible = list.m_nFirstVisible;
    std::atomic<bool> release{false};
    for (const bool changes : {false, true}) {
        SCOPED_TRACE(changes ? "changed" : "measured only");
        release = false;
        std::vector<std::wstring> handed;
        ASSERT_TRUE(list.StartBatchTask([&](int, const wchar_t* path) {
            if (path) {
                handed.push_back(path);
                engine.m_deselectDone = false;
                while (!release)
                    ::Sleep(5);
                // Rewritten larger, as an optimize over the picture leaves it: the thumbnail is
                // not remade per picture.
                if (changes) {
                    engine.m_refreshIcon = false;
                    TempFolder::Put(path, Bitmap(8, 6));
                }
            }
            return changes ? BatchItemResult::Done() : BatchItemResult::Unchanged();
        }));
        EXPECT_TRUE(PumpUntil([&] { return frame->m_pProgress->IsVisible() && *frame->m_pProgressName->GetText(); }));
        const std::wstring named = frame->m_pProgressName->GetText();
        EXPECT_TRUE(named == L"a.bmp" || named == L"b.bmp") << named;
        release = true;
        ASSERT_TRUE(PumpUntil([&] { return list.IsBatchStopping(); }));
        PumpPending();
        ASSERT_TRUE(testsupport::WaitForScan(list));
        PumpPending();
        EXPECT_EQ(2u, handed.size());
        EXPECT_FALSE(frame->m_pProgress->IsVisible());
        EXPECT_STREQ(L"", frame->m_pProgressName->GetText());
        ASSERT_EQ(2, list.GetItemCount());
        for (int i = 0; i < list.GetItemCount(); ++i)
            EXPECT_NE(0u, list.GetItemState(i) & KQLS_SELECTED) << i;
        EXPECT_EQ(firstVisible, list.m_nFirstVisible);
        // The rewritten pictures are read again: size for the status and the details, and the
        // thumbnail with the picture's new sides.
        const uint64_t size = changes ? Bitmap(8, 6).size() : Bitmap().size();
        EXPECT_TRUE(PumpUntil([&] {
            std::lock_guard<std::recursive_mutex> lock(list.m_folderBrowser.m_lock);
            for (auto it = list.m_folderBrowser.m_lstFile.Begin(); it != list.m_folderBrowser.m_lstFile.End(); it.Next())
                if (it->m_info.nFileSize != size || it->m_info.nWidth != (changes ? 8u : 2u))
                    return false;
            return true;
        }));
        EXPECT_EQ(2 * size, list.CountItems().totalSize);
    }
    list.StopBatchTask();
    CloseAllPopupWnd();
}

// A batch rename of one picture: no reload follows a run of one, so the item's own report
// renames its entry, whose thumbnail is then made from the new name; a picture that an
// organize moved out of the folder leaves the list.
TEST_F(FrameTest, APictureABatchRenamedOrMovedAwayIsListedAsItIsNow)
{
    CPictureListView& list = frame->m_wndList;
    CBatchEngine& engine = list.BatchEngine();
    ASSERT_TRUE(::CreateDirectoryW(temp.At(L"2015").c_str(), nullptr));
    struct Row {
        const wchar_t* from;
        std::wstring to;
        bool listed;
    };
    const auto run = [&](const Row& row) {
        SCOPED_TRACE(std::string(row.to.begin(), row.to.end()));
        list.DeselectItems();
        list.SetItemState(list.FindItemByPath(temp.At(row.from).c_str()), KQLS_SELECTED, 0);
        ASSERT_TRUE(list.StartBatchTask([&](int, const wchar_t* path) {
            engine.m_refreshIcon = !row.listed;
            BatchItemResult done;
            if (!path)
                return done;
            done.newPath = row.to;
            return ::MoveFileW(path, row.to.c_str()) ? done : BatchItemResult::Failed(L"not moved");
        }));
        ASSERT_TRUE(PumpUntil([&] { return list.IsBatchStopping(); }));
        PumpPending();
        list.StopBatchTask();
        EXPECT_EQ(-1, list.FindItemByPath(temp.At(row.from).c_str()));
        int entries = 0;
        for (int i = 0; i < list.GetItemCount(); ++i)
            entries += row.to == list.GetItemFullFileName(i).GetString() ? 1 : 0;
        EXPECT_EQ(row.listed ? 1 : 0, entries);
    };
    run(Row{L"a.bmp", temp.At(L"sea.bmp"), true});
    run(Row{L"b.bmp", temp.At(L"2015\\b.bmp"), false});
    EXPECT_EQ(1, list.GetItemCount());
    EXPECT_TRUE(PumpUntil([&] { return HasThumbnail(list, L"sea.bmp"); }));

    // Listing the sub-folders' pictures too: a picture renamed in its sub-folder stays listed.
    ASSERT_TRUE(::CreateDirectoryW(temp.At(L"sub").c_str(), nullptr));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"sub\\a.bmp"), std::string(Bitmap())));
    list.m_folderBrowser.StopSearch();
    list.m_folderBrowser.m_bRecursive = true;
    list.OpenFolder(temp.Root().c_str());
    ASSERT_TRUE(testsupport::WaitForScan(list, [&] { return list.FindItemByPath(temp.At(L"sub\\a.bmp").c_str()) >= 0; }));
    run(Row{L"sub\\a.bmp", temp.At(L"sub\\sea.bmp"), true});
    list.m_folderBrowser.StopSearch();
    list.m_folderBrowser.m_bRecursive = false;
    CloseAllPopupWnd();
}

// The end of a convert, optimize or organize reads again the folder the run started in; a user
// who went to another folder meanwhile stays there.
TEST_F(FrameTest, TheEndOfARunReadsItsFolderAgainOnlyWhileItIsShown)
{
    CPictureListView& list = frame->m_wndList;
    TempFolder other;
    ASSERT_TRUE(TempFolder::Put(other.At(L"c.bmp"), std::string(Bitmap())));
    list.BatchEngine().Host().PostFolderReload(1, other.Root());
    PumpPending();
    ASSERT_TRUE(testsupport::WaitForScan(list));
    EXPECT_EQ(temp.Root(), std::wstring(list.GetCurrentFolder().GetString()));
    EXPECT_EQ(-1, list.FindItemByPath(other.At(L"c.bmp").c_str()));

    // Its own folder is read again, the items kept: a picture the run wrote appears.
    ASSERT_TRUE(TempFolder::Put(temp.At(L"c.bmp"), std::string(Bitmap())));
    list.BatchEngine().Host().PostFolderReload(1, temp.Root() + L"\\");
    PumpPending();
    EXPECT_TRUE(PumpUntil([&] { return list.FindItemByPath(temp.At(L"c.bmp").c_str()) >= 0; }));
}

TEST_F(FrameTest, EditorEndedWithoutAHandOverChangesNothing)
{
    const int count = frame->m_wndList.GetItemCount();
    frame->SendMessage(WM_SHOWS_EDITOR_ENDED);
    PumpPending();
    EXPECT_EQ(frame->m_wndList.GetItemCount(), count);
    EXPECT_TRUE(::IsWindow(frameWnd()));
    // A handed-over picture that is no longer listed is not looked up by a stale index.
    frame->m_wndList.SetHandedOver(temp.At(L"gone.bmp").c_str());
    EXPECT_FALSE(frame->m_wndList.ReloadHandedOver());
    frame->m_wndList.SetHandedOver(temp.At(L"b.bmp").c_str());
    EXPECT_EQ(frame->m_wndList.FindItemByPath(temp.At(L"b.bmp").c_str()) >= 0, true);
}

// The editor rewrote the picture handed to it: the item is read again, with its new size, and
// the selection stays. A viewer open on it shows the new picture, and the list behind it is not
// left showing the old one.
TEST_F(FrameTest, EditorEndedReadsTheRewrittenPictureAndKeepsTheSelection)
{
    CPictureListView& list = frame->m_wndList;
    const struct {
        const wchar_t* name;
        bool viewer;
    } rows[] = {{L"b.bmp", false}, {L"a.bmp", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring path = temp.At(row.name);
        const int index = list.FindItemByPath(path.c_str());
        ASSERT_GE(index, 0);
        list.SetItemState(index, KQLS_SELECTED, 0);
        list.SetHandedOver(path.c_str());
        const auto size = [&] {
            KQ_PIC_LIST_ITEM item = {};
            list.Lock();
            const bool got = list.GetItem(list.FindItemByPath(path.c_str()), &item) && item.pInfo;
            const std::pair<uint64_t, uint32_t> found = got ? std::make_pair(item.pInfo->nFileSize, item.pInfo->nWidth)
                                                            : std::make_pair(uint64_t(0), 0u);
            list.Unlock();
            return found;
        };
        ASSERT_TRUE(PumpUntil([&] { return size().second == 2; }));
        CPicFullScreenFrame* viewer =
            row.viewer ? CPicFullScreenFrame::OpenOnItem(frame, &frame->m_wndList, index, false) : nullptr;
        if (row.viewer) {
            ASSERT_NE(viewer, nullptr);
            ASSERT_TRUE(PumpUntil([&] {
                const ViewerCacheEntry& shown = viewer->m_wndView.GetShownEntry();
                return shown.loaded && shown.fullWidth == 2;
            }, 30000)) << "the viewer shows the picture before it is rewritten";
        }
        // Six pixels wide now, and larger.
        std::string wider = Bitmap();
        auto* info = reinterpret_cast<BITMAPINFOHEADER*>(&wider[sizeof(BITMAPFILEHEADER)]);
        info->biWidth = 6;
        info->biSizeImage = 2 * 20;
        wider.resize(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
        wider.append(40, '\x40');
        reinterpret_cast<BITMAPFILEHEADER*>(&wider[0])->bfSize = DWORD(wider.size());
        ASSERT_TRUE(TempFolder::Put(path, wider));
        // The editor also wrote the picture under a new name beside it: listed at once.
        const std::wstring stamped = temp.At(std::wstring(row.name) + L"_2026-01-02_03_04_05.bmp");
        ASSERT_TRUE(TempFolder::Put(stamped, wider));
        frame->SendMessage(WM_SHOWS_EDITOR_ENDED);
        EXPECT_TRUE(PumpUntil([&] { return list.FindItemByPath(stamped.c_str()) >= 0; })) << "the new file is not listed";
        if (viewer) {
            EXPECT_TRUE(PumpUntil([&] { return viewer->m_wndView.GetShownEntry().fullWidth == 6; }))
                << "the viewer shows the old picture";
            viewer->SendMessage(WM_CLOSE);
            PumpPending();
        }
        EXPECT_TRUE(PumpUntil([&] { return size() == std::make_pair(uint64_t(wider.size()), 6u); }))
            << size().first << " bytes, " << size().second << " wide";
        PumpPending();
        EXPECT_NE(list.GetItemState(list.FindItemByPath(path.c_str())) & KQLS_SELECTED, 0u) << "the selection went";
    }
}

// The folder shown read again is opened as every folder is: F5, a paste, a drop and the end of a
// batch run show the side pane's Folder page and clear the details; Back gains no entry. Only the
// quiet re-read for the pictures the editor handed back leaves the page and the details as they
// were. Whatever came is listed.
TEST_F(FrameTest, TheFolderShownReadAgainShowsTheFolderPageAndClearsTheDetails)
{
    CPictureListView& list = frame->m_wndList;
    CBCGPOutlookWnd* tabs = frame->m_wndPane.GetUnderlinedWindow();
    CPicDetailWnd& details = frame->m_wndPane.m_mainBar.m_details;
    const FolderHistory& history = frame->m_wndToolBar.m_history;
    const auto hover = [&](const wchar_t* name) {
        const int index = list.FindItemByPath(temp.At(name).c_str());
        CRect client;
        list.GetClientRect(&client);
        // Off every item first: the picture hovered before is hovered anew.
        list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 2, client.bottom - 2));
        for (int y = 0; y < client.bottom; y += 4)
            for (int x = 0; x < client.right; x += 4)
                if (list.GetItemOnPoint(CPoint(x, y), nullptr) == index) {
                    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
                    return;
                }
    };
    TempFolder elsewhere;
    int n = 0;
    // A new file in the folder, for the routes that only read it again.
    const auto addFile = [&] {
        ASSERT_TRUE(TempFolder::Put(temp.At(L"new" + std::to_wstring(++n) + L".bmp"), std::string(Bitmap())));
    };
    const struct {
        const char* route;
        std::function<void()> reread;
        bool quiet;
    } rows[] = {
        {"the editor handed a picture back",
         [&] {
             addFile();
             list.SetHandedOver(temp.At(L"a.bmp").c_str());
             frame->SendMessage(WM_SHOWS_EDITOR_ENDED);
         },
         true},
        {"a batch run ended",
         [&] {
             addFile();
             list.BatchEngine().Host().PostFolderReload(1, temp.Root());
         },
         false},
        {"F5",
         [&] {
             addFile();
             list.SetFocus();
             list.SendMessage(WM_KEYDOWN, VK_F5, 1);
         },
         false},
        {"a paste",
         [&] {
             list.DeselectItems();
             list.SetItemState(list.FindItemByPath(temp.At(L"b.bmp").c_str()), KQLS_SELECTED, 0);
             list.SendMessage(WM_COMMAND, ID_LIST_COPY);
             list.SendMessage(WM_COMMAND, ID_LIST_PASTE);
         },
         false},
        {"a drop",
         [&] {
             const std::wstring dropped = elsewhere.At(L"dropped.bmp");
             ASSERT_TRUE(TempFolder::Put(dropped, std::string(Bitmap())));
             KQPathSet set;
             set.Insert(ALT::TString<wchar_t, 0, 8>(dropped.c_str()));
             HGLOBAL block = dragdrop::MakeDropFilesBlock(set);
             ASSERT_NE(block, nullptr);
             CRect client;
             list.GetClientRect(&client);
             auto* files = static_cast<DROPFILES*>(::GlobalLock(block));
             files->pt = CPoint(client.right - 8, client.bottom - 8);
             files->fNC = FALSE;
             ::GlobalUnlock(block);
             ASSERT_LT(list.GetItemOnPoint(CPoint(client.right - 8, client.bottom - 8), nullptr), 0);
             list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(block));
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.route);
        tabs->SetActiveTab(0);
        ASSERT_TRUE(testsupport::WaitForScan(list));
        hover(L"b.bmp");
        ASSERT_EQ(details.details.fileName, L"b.bmp");
        const int entries = history.Count(), at = history.Index(), before = list.GetItemCount();
        row.reread();
        EXPECT_TRUE(testsupport::WaitForScan(list, [&] { return list.GetItemCount() == before + 1; }))
            << "what came is not listed";
        PumpPending();
        EXPECT_EQ(tabs->GetActiveTab(), row.quiet ? 0 : 1);
        EXPECT_EQ(history.Count(), entries);
        EXPECT_EQ(history.Index(), at);
        EXPECT_EQ(details.details.fileName, row.quiet ? L"b.bmp" : L"");
    }
    // Another folder opened still shows the Folder page, and its details start empty.
    const std::wstring sub = temp.At(L"sub");
    ASSERT_TRUE(::CreateDirectoryW(sub.c_str(), nullptr));
    tabs->SetActiveTab(0);
    list.OpenFolder(sub.c_str());
    EXPECT_TRUE(PumpUntil([&] { return tabs->GetActiveTab() == 1; }));
    EXPECT_EQ(details.details.fileName, L"");
}

// The editor's start page clicked on Batch while this browser runs (started for browsing): the
// Batch page comes up, as "/batch" starts it; asked again, it stays.
TEST_F(FrameTest, TheStartPagesBatchBringsUpTheBatchPage)
{
    CBCGPOutlookWnd* tabs = frame->m_wndPane.GetUnderlinedWindow();
    tabs->SetActiveTab(1);
    ASSERT_EQ(tabs->GetActiveTab(), 1);
    for (int time = 0; time < 2; ++time) {
        frame->PostMessage(WM_SHOWS_BATCH_PAGE);
        PumpPending();
        EXPECT_EQ(tabs->GetActiveTab(), 0) << time;
    }
}

TEST_F(FrameTest, ClosingWhileMaximizedWritesShowMaxOnly)
{
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    PumpPending();
    Close();
    ASSERT_EQ(frame, nullptr) << "the frame stayed open";
    EXPECT_TRUE(HasValue(L"", L"ShowMax"));
    EXPECT_FALSE(HasValue(L"", L"MainFrameWidth"));
    EXPECT_FALSE(HasValue(L"", L"MainFrameHeight"));
}

// Full screen is left before the settings are written: they are those of the frame before it,
// whether the user closes it or the program is told to quit.
TEST_F(FrameTest, ClosingInFullScreenStoresTheFrameAsItWasBefore)
{
    const struct {
        const char* name;
        bool maximized;
        UINT message;
    } cases[] = {{"normal, closed", false, WM_CLOSE},
                 {"maximized, closed", true, WM_CLOSE},
                 {"normal, told to quit", false, WM_SHOWS_EXIT},
                 {"maximized, told to quit", true, WM_SHOWS_EXIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame) {
            ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
            ASSERT_TRUE(theApp.Prepare((L"\"" + temp.Root() + L"\"").c_str()));
            ASSERT_TRUE(theApp.CreateMainFrame());
            frame = theApp.m_pMainFrame;
            m_hwnd = nullptr;
            frame->ShowWindow(SW_SHOWNORMAL);
            ASSERT_TRUE(PumpUntil([&] { return frame->m_wndList.GetItemCount() == 2; }));
        }
        frame->ShowWindow(c.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        if (!c.maximized)
            frame->SetWindowPos(nullptr, 10, 10, 700, 500, SWP_NOZORDER);
        PumpPending();
        frame->ToggleFullScreen();
        PumpPending();
        ASSERT_TRUE(frame->IsFullScreen());
        Close(c.message);
        ASSERT_EQ(frame, nullptr) << "the frame stayed open";
        EXPECT_EQ(ReadNumber(L"ShowMax", 0), c.maximized ? 1u : 0u);
        EXPECT_EQ(ReadNumber(L"HideTree", 0), 0u) << "the pane hidden for full screen was stored as hidden";
        if (!c.maximized) {
            EXPECT_EQ(ReadNumber(L"MainFrameWidth", 0), 700u);
            EXPECT_EQ(ReadNumber(L"MainFrameHeight", 0), 500u);
        }
    }
}

// In full screen the bar to leave it sits at the top right of the work area, and Escape leaves
// it as the bar's Exit does.
TEST_F(FrameTest, FullScreenBarSitsTopRightAndEscapeLeaves)
{
    frame->ToggleFullScreen();
    PumpPending();
    ASSERT_TRUE(frame->IsFullScreen());
    CBCGPFullScreenBar* bar = frame->GetFullScreenBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::wstring(bar->GetButtonText().GetString()), L"Exit [ Enter , ESC ]");
    ASSERT_NE(bar->GetParentMiniFrame(), nullptr);
    CRect placed;
    bar->GetParentMiniFrame()->GetWindowRect(&placed);
    MONITORINFO monitor = {sizeof monitor};
    ::GetMonitorInfoW(::MonitorFromWindow(frameWnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_EQ(placed.right, monitor.rcWork.right - 10);
    EXPECT_EQ(placed.top, monitor.rcWork.top);
    frame->m_wndList.SetFocus();
    ::PostMessageW(frame->m_wndList.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    PumpPending();
    EXPECT_FALSE(frame->IsFullScreen());
}

// The program's quit message ends it through the close: the settings are written as on Exit.
TEST_F(FrameTest, QuitMessageWritesTheSettings)
{
    const std::wstring sub = temp.At(L"sub");
    ASSERT_TRUE(::CreateDirectoryW(sub.c_str(), nullptr));
    frame->m_wndList.OpenFolder(sub.c_str());
    ASSERT_TRUE(PumpUntil([&] { return std::wstring(frame->m_wndList.GetCurrentFolder().GetString()) == sub; }));
    Close(WM_SHOWS_EXIT);
    ASSERT_EQ(frame, nullptr) << "the frame stayed open";
    EXPECT_TRUE(HasValue(L"", L"MainFrameWidth"));
    EXPECT_TRUE(HasValue(L"", L"MainFrameHeight"));
    EXPECT_EQ(ReadText(L"LastViewPath"), sub);
    EXPECT_FALSE(HasValue(L"", L"ShowMax")) << "unchanged, yet written";
}

// The folder last browsed is written at the close only when the list shows another folder than
// the one it started on: a folder named on the command line is where that window was sent, and
// the folder the user browsed before stays for the next plain start.
TEST_F(FrameTest, TheLastFolderIsWrittenOnlyWhenTheUserBrowsedAway)
{
    Close();
    ASSERT_EQ(frame, nullptr);
    TempFolder browsed;
    const std::wstring away = temp.At(L"away");
    ASSERT_TRUE(::CreateDirectoryW(away.c_str(), nullptr));
    const struct {
        const wchar_t* name;
        bool commandLineFolder; // else a plain start, on the folder stored
        bool browseAway;
        std::wstring written;   // "LastViewPath" after the close
    } cases[] = {
        {L"sent to a folder, closed there", true, false, browsed.Root()},
        {L"sent to a folder, browsed away", true, true, away},
        {L"plain start, closed where it started", false, false, browsed.Root()},
        {L"plain start, browsed away", false, true, away},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kProfileKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring stored = browsed.Root();
        ::RegSetValueExW(key, L"LastViewPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                         DWORD((stored.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
        ASSERT_TRUE(theApp.Prepare(c.commandLineFolder ? (L"\"" + temp.Root() + L"\"").c_str() : L""));
        ASSERT_TRUE(theApp.CreateMainFrame());
        frame = theApp.m_pMainFrame;
        m_hwnd = nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        CPictureListView& list = frame->m_wndList;
        const std::wstring start = c.commandLineFolder ? temp.Root() : browsed.Root();
        ASSERT_TRUE(testsupport::WaitForScan(list, [&] { return std::wstring(list.GetCurrentFolder().GetString()) == start; }));
        if (c.browseAway) {
            list.OpenFolder(away.c_str());
            ASSERT_TRUE(PumpUntil([&] { return std::wstring(list.GetCurrentFolder().GetString()) == away; }));
        }
        Close();
        ASSERT_EQ(frame, nullptr);
        EXPECT_EQ(ReadText(L"LastViewPath"), c.written);
    }
}

// A shell on which nothing opens an address, or whose launcher gives up once it runs (as a
// helper that finds no browser does).
class NoBrowserShell : public RecordingShell {
public:
    bool launcherFails = false;
    std::vector<std::wstring> opened;
    bool OpenAddress(const wchar_t* address, win32::KernelHandle* launcher) override
    {
        opened.push_back(address ? address : L"");
        if (!launcherFails)
            return false;
        // A launcher that ends at once with a failure.
        wchar_t command[] = L"cmd.exe /c exit 3";
        STARTUPINFOW start = {sizeof start};
        start.dwFlags = STARTF_USESHOWWINDOW;
        start.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION process = {};
        if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
            return false;
        ::CloseHandle(process.hThread);
        if (launcher)
            *launcher = win32::KernelHandle(process.hProcess);
        else
            ::CloseHandle(process.hProcess);
        return true;
    }
};

// Help, Bug Report, the update question's Yes and the install dialog's Download: when nothing
// opens the address, each tells it and offers to copy it, whether the shell refuses at once or
// its launcher gives up a moment later.
TEST_F(FrameTest, LinksNothingOpensTellTheirAddress)
{
    NoBrowserShell shell;
    const struct {
        const char* what;
        std::function<void()> run;
        std::deque<int> answers;   // the boxes before the address's, then the address's
        const wchar_t* address;
    } cases[] = {
        {"Help", [&] { frame->SendMessage(WM_COMMAND, ID_APP_HELP); }, {IDNO}, L"https://www.lumivo.example/help/shows/"},
        {"Bug Report", [&] { frame->SendMessage(WM_COMMAND, ID_BUG_REPORT); }, {IDNO},
         L"mailto:support@lumivo.example?subject=Bug%20Report"},
        {"update question", [&] { frame->SendMessage(WM_SHOWS_NEW_VERSION); }, {IDYES, IDNO}, L"https://www.lumivo.example/"},
        {"install dialog", [] { ShowInstallToolsDialog(); }, {IDOK, IDNO}, L"https://www.lumivo.example/"},
    };
    for (const bool launcherFails : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (launcherFails ? ", the launcher gives up" : ", the shell refuses"));
            shell.launcherFails = launcherFails;
            shell.opened.clear();
            testsupport::g_answers = c.answers;
            testsupport::g_boxTexts.clear();
            const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
            c.run();
            const size_t boxes = c.answers.size();
            EXPECT_TRUE(PumpUntil([&] { return testsupport::g_boxTexts.size() >= boxes; }, 15000));
            ::KillTimer(nullptr, timer);
            EXPECT_EQ(shell.opened, std::vector<std::wstring>{c.address});
            ASSERT_EQ(testsupport::g_boxTexts.size(), boxes);
            EXPECT_NE(testsupport::g_boxTexts.back().find(c.address), std::wstring::npos)
                << testing::PrintToString(testsupport::g_boxTexts.back());
        }
}

TEST_F(FrameTest, ClosingDuringABatchAsksFirst)
{
    // A run that lasts until it is stopped.
    CPictureListView& list = frame->m_wndList;
    list.SetItemState(0, KQLS_SELECTED, 0);
    ASSERT_TRUE(list.StartBatchTask([&list](int, const wchar_t*) {
        while (!list.IsBatchStopping())
            ::Sleep(5);
        return BatchItemResult();
    }));
    ASSERT_TRUE(frame->m_wndList.IsBatchRunning());
    g_answer = {IDNO, false, false};
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AnswerTimer);
    Close();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_answer.answered);
    ASSERT_NE(frame, nullptr) << "No closed the frame";
    EXPECT_TRUE(frame->m_wndList.IsBatchRunning());
    theApp.m_pMainWnd = frame;

    g_answer = {IDYES, false, false};
    timer = ::SetTimer(nullptr, 0, 50, AnswerTimer);
    Close();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_answer.answered);
    EXPECT_EQ(frame, nullptr) << "Yes kept the frame";
}

// The two 70-byte pictures are small files: the filter hides both, and a second click brings
// them back; the choice is stored.
TEST_F(FrameTest, SmallFileFilterReadsTheFolderAgain)
{
    EXPECT_FALSE(frame->m_wndList.m_bMinSize) << "the filter is off on a first start";
    frame->SendMessage(WM_COMMAND, ID_STATUS_SMALL_FILTER);
    EXPECT_TRUE(testsupport::WaitForScan(frame->m_wndList, [&] { return frame->m_wndList.GetItemCount() == 0; }))
        << frame->m_wndList.GetItemCount();
    EXPECT_EQ(ReadNumber(L"SmallFileFilter", 7), 1u);
    frame->SendMessage(WM_COMMAND, ID_STATUS_SMALL_FILTER);
    EXPECT_TRUE(PumpUntil([&] { return frame->m_wndList.GetItemCount() == 2; }));
    EXPECT_EQ(ReadNumber(L"SmallFileFilter", 7), 0u);
    frame->SendMessage(WM_COMMAND, ID_STATUS_LOAD_ANI);
    EXPECT_EQ(frame->m_wndList.m_nAnimate, 0);
    EXPECT_EQ(ReadNumber(L"LoadAni", 7), 0u);
}

// The list starts with its stored display settings and writes them when it goes, only after a
// display command changed them.
TEST_F(FrameTest, DisplaySettingsComeFromTheProfileAndGoBackOnlyWhenChanged)
{
    const ListDisplaySettings first = frame->m_wndList.CurrentDisplaySettings();
    EXPECT_EQ(first, DefaultListDisplay(false, ::GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(frame->m_wndList.m_nIconSize, DefaultIconSize(::GetSystemMetrics(SM_CXSCREEN)));
    Close();
    ASSERT_EQ(frame, nullptr);
    EXPECT_FALSE(HasValue(L"", L"IconSize")) << "unchanged settings were written";

    theApp.WriteProfileInt(L"", L"IconSize", 4);
    theApp.WriteProfileInt(L"", L"ShowFileDate", 1);
    theApp.WriteProfileInt(L"", L"IconAspect", 1);
    theApp.WriteProfileInt(L"", L"Online_IconSize", 2);
    ASSERT_TRUE(theApp.CreateMainFrame());
    frame = theApp.m_pMainFrame;
    m_hwnd = nullptr;
    CPictureListView& list = frame->m_wndList;
    EXPECT_EQ(list.m_nIconSize, 4);
    EXPECT_TRUE(list.m_bShowDate);
    EXPECT_EQ(list.m_nFitMode, 1);
    EXPECT_EQ(list.m_onlineDisplay.iconSize, 2);
    EXPECT_FALSE(list.m_onlineDisplay.showName);

    ListDisplaySettings changed = list.CurrentDisplaySettings();
    changed.iconSize = 1;
    changed.showSize = true;
    changed.sortType = KQ_LIST_SORT_SIZE;
    list.ApplyDisplaySettings(changed, true);
    list.SetDisplaySettingsChanged();
    Close();
    ASSERT_EQ(frame, nullptr);
    EXPECT_EQ(ReadNumber(L"IconSize", 7), 1u);
    EXPECT_EQ(ReadNumber(L"ShowFileSize", 7), 1u);
    EXPECT_EQ(ReadNumber(L"Online_IconSize", 7), 2u);
    EXPECT_EQ(ReadNumber(L"Online_ShowFileName", 7), 0u);
    EXPECT_FALSE(HasValue(L"", L"IconSortType")) << "the sort key is not kept";
    gKQListView_SortType = KQ_LIST_SORT_NONE;
}

// The sort, icon content and icon size menus reach the list through the frame: a picture sorted
// by size comes first when larger, and the changed settings are written when the list goes.
TEST_F(FrameTest, DisplayMenusSortAndSizeTheList)
{
    ASSERT_TRUE(TempFolder::Put(temp.At(L"c.bmp"), Bitmap() + std::string(4000, '\0')));
    frame->m_wndList.OpenFolder(temp.Root().c_str());
    ASSERT_TRUE(testsupport::WaitForScan(frame->m_wndList, [&] { return frame->m_wndList.GetItemCount() == 3; }));
    const auto first = [&] { return std::wstring(frame->m_wndList.GetItemText(0).GetString()); };
    for (UINT command : {ID_SORT_SIZE, ID_SORT_DESCEND, ID_ICON_SIZE_1, ID_ICON_SHOW_SIZE})
        frame->SendMessage(WM_COMMAND, command);
    EXPECT_TRUE(PumpUntil([&] { return first() == L"c.bmp"; })) << "largest first: " << testing::PrintToString(first());
    frame->SendMessage(WM_COMMAND, ID_SORT_ASCEND);
    EXPECT_TRUE(PumpUntil([&] { return first() != L"c.bmp"; })) << "smallest first";
    testsupport::CommandState descend = testsupport::UpdateOf(*frame, ID_SORT_DESCEND);
    EXPECT_FALSE(descend.checked);
    EXPECT_TRUE(testsupport::UpdateOf(*frame, ID_SORT_SIZE).checked);
    EXPECT_EQ(frame->m_wndList.m_nIconSize, 1);
    EXPECT_TRUE(frame->m_wndList.m_bShowSize);
    Close();
    ASSERT_EQ(frame, nullptr);
    EXPECT_EQ(ReadNumber(L"IconSize", 7), 1u);
    EXPECT_EQ(ReadNumber(L"ShowFileSize", 7), 1u);
    gKQListView_SortType = KQ_LIST_SORT_NONE;
}

// Each command of the display menus, from the local defaults.
TEST(ListDisplay, CommandsTable)
{
    const ListDisplaySettings local = DefaultListDisplay(false, 1920);
    ListDisplaySettings fullExtent = local;
    fullExtent.aspect = 1;
    fullExtent.showName = false;
    const struct {
        UINT command;
        bool online;
        ListDisplaySettings from, to;
    } cases[] = {
        {ID_SORT_NAME, false, local, {true, false, false, 0, local.iconSize, KQ_LIST_SORT_NAME, true}},
        {ID_SORT_TYPE, false, local, {true, false, false, 0, local.iconSize, KQ_LIST_SORT_TYPE, true}},
        {ID_SORT_DESCEND, false, local, {true, false, false, 0, local.iconSize, KQ_LIST_SORT_NONE, false}},
        {ID_SORT_NONE, false, {true, false, false, 0, 2, KQ_LIST_SORT_DATE, false}, {true, false, false, 0, 2, KQ_LIST_SORT_NONE, false}},
        {ID_ICON_SHOW_NAME, false, local, {false, false, false, 0, local.iconSize, KQ_LIST_SORT_NONE, true}},
        {ID_ICON_SHOW_DATE, false, local, {true, false, true, 0, local.iconSize, KQ_LIST_SORT_NONE, true}},
        {ID_ICON_FULL_EXTENT, false, {true, true, true, 0, 2, KQ_LIST_SORT_NONE, true}, {false, false, false, 1, 2, KQ_LIST_SORT_NONE, true}},
        {ID_ICON_KEEP_ASPECT, false, fullExtent, {true, false, false, 0, local.iconSize, KQ_LIST_SORT_NONE, true}},
        {ID_ICON_SIZE_4, false, local, {true, false, false, 0, 4, KQ_LIST_SORT_NONE, true}},
        {ID_ICON_SIZE_DEFAULT, true, {true, true, true, 0, 0, KQ_LIST_SORT_SIZE, false}, DefaultListDisplay(true, 1920)},
        {ID_LIST_VIEW, false, fullExtent, fullExtent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayAfterCommand(c.from, c.command, c.online, 1920), c.to) << c.command;
}

// Stored display values outside the menus' choices fall back; the online set has its own
// defaults.
TEST(ListDisplay, StoredValuesTable)
{
    theApp.SetRegistryKey(L"Lumivo"); // as the start-up does, when this test runs alone
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
    const struct {
        const wchar_t* name;
        int stored;
        bool online;
        int iconSize, aspect;
    } cases[] = {
        {L"IconSize", 3, false, 3, 0},
        {L"IconSize", 9, false, DefaultIconSize(1920), 0},
        {L"IconSize", -1, false, DefaultIconSize(1920), 0},
        {L"IconAspect", 5, false, DefaultIconSize(1920), 0},
        {L"Online_IconSize", 2, true, 2, 1},
        {L"Online_IconAspect", 0, true, 4, 0},
    };
    for (const auto& c : cases) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
        theApp.WriteProfileInt(L"", c.name, c.stored);
        const ListDisplaySettings s = ReadListDisplay(theApp, c.online, 1920);
        EXPECT_EQ(s.iconSize, c.iconSize) << c.name << " " << c.stored;
        EXPECT_EQ(s.aspect, c.aspect) << c.name << " " << c.stored;
        EXPECT_EQ(s.showName, !c.online) << c.name;
        EXPECT_EQ(s.sortType, KQ_LIST_SORT_NONE);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
}

// The skin's colours reach the list: light text on Black, dark text on the others.
TEST_F(FrameTest, SkinColoursReachTheList)
{
    const struct {
        unsigned skin;
        COLORREF text;
    } cases[] = {{3, RGB(50, 50, 50)}, {1, RGB(200, 200, 200)}, {0, RGB(50, 50, 50)}};
    for (const auto& c : cases) {
        theApp.SetSkin(c.skin);
        EXPECT_EQ(frame->m_wndList.m_clrText, c.text) << c.skin;
        EXPECT_EQ(frame->m_wndList.m_clrBackground, globalData.clrWindow) << c.skin;
        if (c.skin == 1)
            EXPECT_EQ(frame->m_wndList.m_clrBackground, RGB(50, 50, 50)) << "Black's list is dark";
    }
    // The side pane's selected tab reads in every look: its label stands out from the ground
    // the look fills it with.
    const auto luma = [](COLORREF c) { return 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c); };
    CClientDC screen(frame);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 16));
    CBitmap* before = dc.SelectObject(&bitmap);
    for (unsigned skin = 0; skin <= 6; ++skin) {
        theApp.SetSkin(skin);
        CBCGPVisualManager::GetInstance()->OnFillOutlookButton(&dc, CRect(0, 0, 16, 16), TRUE, FALSE);
        const COLORREF ground = dc.GetPixel(8, 8);
        EXPECT_GE(std::abs(luma(skinui::OutlookLabelColor(true)) - luma(ground)), 85.0) << skin;
    }
    dc.SelectObject(before);
    theApp.SetSkin(0);
}

// A picture named on the command line opens its folder with the picture selected.
TEST_F(FrameTest, APictureArgumentOpensItsFolderWithThePictureSelected)
{
    Close();
    ASSERT_EQ(frame, nullptr);
    ASSERT_TRUE(theApp.Prepare((L"\"" + temp.At(L"b.bmp") + L"\"").c_str()));
    EXPECT_TRUE(theApp.m_bViewerOnly);
    ASSERT_TRUE(theApp.CreateMainFrame());
    frame = theApp.m_pMainFrame;
    m_hwnd = nullptr;
    frame->ShowWindow(SW_SHOWNORMAL);
    CPictureListView& list = frame->m_wndList;
    auto selected = [&](const wchar_t* name) {
        const int index = list.FindItemByPath(temp.At(name).c_str());
        return index >= 0 && (list.GetItemState(index) & KQLS_SELECTED) != 0;
    };
    EXPECT_TRUE(PumpUntil([&] { return selected(L"b.bmp"); }));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_FALSE(selected(L"a.bmp"));
    theApp.m_bViewerOnly = false;
}

// A picture viewed from the shell and closed from the viewer never shows the frame: the folder,
// the maximized state and the size stored stay for the next start.
TEST_F(FrameTest, ASessionThatNeverShowedTheFrameKeepsItsStoredSettings)
{
    Close();
    ASSERT_EQ(frame, nullptr);
    TempFolder browsed;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kProfileKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    const DWORD one = 1;
    ::RegSetValueExW(key, L"ShowMax", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    const std::wstring stored = browsed.Root();
    ::RegSetValueExW(key, L"LastViewPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                     DWORD((stored.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    ASSERT_TRUE(theApp.Prepare((L"\"" + temp.At(L"b.bmp") + L"\"").c_str()));
    ASSERT_TRUE(theApp.m_bViewerOnly);
    ASSERT_TRUE(theApp.CreateMainFrame());
    frame = theApp.m_pMainFrame;
    m_hwnd = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return frame->m_wndList.GetItemCount() == 2; }));
    ASSERT_FALSE(frame->IsWindowVisible());
    Close();
    theApp.m_bViewerOnly = false;
    ASSERT_EQ(frame, nullptr);
    EXPECT_EQ(ReadText(L"LastViewPath"), stored) << "the folder of the picture replaced the one the user browsed";
    DWORD showMax = 0, size = sizeof showMax;
    EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, kProfileKey, L"ShowMax", RRF_RT_REG_DWORD, nullptr, &showMax, &size), ERROR_SUCCESS);
    EXPECT_EQ(showMax, 1u) << "the maximized state was lost";
    EXPECT_FALSE(HasValue(L"", L"MainFrameWidth"));
}

// Started on the Pictures folder, the tree, filled after the window shows, selects its item.
TEST_F(FrameTest, TheTreeSelectsTheStartFoldersItemOnceFilled)
{
    Close();
    ASSERT_EQ(frame, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kProfileKey);   // no folder of a last run
    ASSERT_TRUE(theApp.Prepare(L""));
    ASSERT_TRUE(theApp.CreateMainFrame());
    frame = theApp.m_pMainFrame;
    m_hwnd = nullptr;
    frame->ShowWindow(SW_SHOWNORMAL);
    CKQShellTree& tree = frame->m_wndPane.m_mainBar.m_tree;
    ASSERT_TRUE(PumpUntil([&] { return tree.IsFilled(); }));
    PumpPending();
    CString pictures;
    ASSERT_TRUE(tree.GetItemPath(pictures, tree.GetPicturesItem()));
    EXPECT_EQ(std::wstring(pictures.GetString()), theApp.m_strStartFolder);
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetPicturesItem());
}

// A caption button's tip, timed by the pointer that came over the button, does not come over the
// menu the button opens: it hid the menu's first entry. Without a click the tip comes.
TEST_F(FrameTest, ACaptionButtonsTipDoesNotComeOverItsMenu)
{
    CBCGPRibbonBar& ribbon = frame->m_wndRibbonBar;
    const UINT delay = 50;
    testsupport::SetTipDelays(delay);
    for (const UINT id : {UINT(ID_CAPTION_MENU), UINT(ID_CAPTION_SKIN)}) {
        for (const bool click : {false, true}) {
            CBCGPBaseRibbonElement* button = ribbon.FindByID(id);
            ASSERT_NE(button, nullptr);
            const CPoint at = button->GetRect().CenterPoint();
            CPoint screen = at;
            ribbon.ClientToScreen(&screen);
            // The tip shows only where the frame is the window under the pointer: the frame on top,
            // the pointer on the button. A visit the system's pointer did not follow yet is made again.
            frame->SetForegroundWindow();
            frame->BringWindowToTop();
            const auto visit = [&] {
                ::SetCursorPos(screen.x, screen.y);
                ribbon.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            };
            visit();
            if (click) {
                ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetActiveMenu() != nullptr; })) << id;
                ASSERT_TRUE(PumpPastTimer(4 * delay));
                EXPECT_TRUE(testsupport::ShownThreadTips().empty()) << id << " over its menu";
            } else {
                const auto revisit = [&] {
                    ribbon.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
                    visit();
                };
                EXPECT_TRUE(RestUntilTipShows(ribbon.GetSafeHwnd(), screen, revisit,
                                              [] { return !testsupport::ShownThreadTips().empty(); }))
                    << id << " shows no tip";
            }
            if (CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu())
                menu->CloseMenu();
            // The pointer leaves: the tip goes and the next visit times it anew.
            ribbon.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
            for (HWND tip : testsupport::ShownThreadTips())
                ::SendMessageW(tip, TTM_POP, 0, 0);
            PumpPending();
        }
    }
}

// The frame's pop-up menus carry the logo band at their left, with the items beside it.
TEST_F(FrameTest, PopupMenusCarryTheLogo)
{
    ASSERT_TRUE(frame->m_menuLogo.IsValid());
    frame->SendMessage(WM_COMMAND, ID_CAPTION_MENU);
    CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetLogoWidth(), frame->m_menuLogo.GetImageSize().cx);
    EXPECT_GE(menu->GetItemRect(0).left, menu->GetLogoWidth());
    EXPECT_EQ(menu->GetMenuItemID(0), static_cast<UINT>(ID_APP_OPTION));
    menu->CloseMenu();
    PumpPending();
}

} // namespace
