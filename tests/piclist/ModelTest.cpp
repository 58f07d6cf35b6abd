// The list model: sorting by every key and direction, sorting large and during a scan, deleting
// through the shell, removing the selected entries, copy and cut marks, exchanging entries.
#include <gtest/gtest.h>
#include <atomic>
#include "PicListTestSupport.h"
#include "ShellService.h"

using pltest::TestView;
using testsupport::TempFolder;

namespace {

// Saves the global sort key and direction when constructed and writes both back when destroyed, so
// a test that changes them does not change the order later tests start from.
class SortStateScope {
public:
    SortStateScope() : m_key(gKQListView_SortType), m_ascend(gKQListView_bSortAscend) {}
    ~SortStateScope()
    {
        gKQListView_SortType = m_key;
        gKQListView_bSortAscend = m_ascend;
    }

private:
    KQ_LIST_SORT m_key;
    bool m_ascend;
};

// One file entry for Fill: the name goes to the CKQListFile constructor, and the caption, size and
// write time are copied onto it. Rows written as {L"f0"} leave the other three fields zero or
// null.
struct Row {
    const wchar_t* name;
    const wchar_t* caption;
    uint64_t size;
    int64_t written;
};

// Replaces both lists under the view's lock. ClearList runs first, then the folders and then the
// files are appended in the given order, so a test sees exactly its own rows, unsorted, until it
// calls a sort.
void Fill(TestView& view, const std::vector<Row>& rows, const std::vector<const wchar_t*>& folders = {})
{
    view.Lock();
    view.m_folderBrowser.ClearList();
    for (const wchar_t* name : folders)
        view.m_folderBrowser.m_lstFolder.AddTail(CKQListFolder(name));
    for (const Row& row : rows) {
        CKQListFile file(row.name);
        file.m_strCaption = row.caption;
        file.m_info.nFileSize = row.size;
        file.m_info.tLastWrite = row.written;
        view.m_folderBrowser.m_lstFile.AddTail(file);
    }
    view.Unlock();
}

// Space-separated with no leading or trailing space: {"a", "b"} gives "a b", and an empty vector
// gives an empty string.
std::wstring Joined(const std::vector<std::wstring>& names)
{
    std::wstring all;
    for (const std::wstring& name : names)
        all += (all.empty() ? L"" : L" ") + name;
    return all;
}

// Shell file operations that fail or succeed on demand.
class FakeShell : public zvui::ShellService {
public:
    // Installs itself as the shell service and restores the previous one on destruction. Instances
    // must therefore end in reverse order of creation, which is why the refusing one lives in an
    // inner scope.
    explicit FakeShell(int answer) : m_answer(answer) { m_before = zvui::SetShellService(this); }
    ~FakeShell() override { zvui::SetShellService(m_before); }
    // Every operation is counted and gets the same answer. A nonzero answer makes DeleteItem
    // report failure and keep the entry.
    int FileOperation(SHFILEOPSTRUCTW&) override
    {
        ++calls;
        return m_answer;
    }
    bool BrowseForFolder(HWND, const wchar_t*, UINT, const std::wstring&, std::wstring&) override { return false; }
    bool ConnectedState(DWORD&) override { return false; }
    int calls = 0;

private:
    int m_answer;
    zvui::ShellService* m_before;
};

// A scan that waits at its first file until the test lets it go on.
class HeldScanView : public TestView {
public:
    using TestView::TestView;
    // Runs on the scan thread. It flags that the scan got here, then spins on the atomic flag
    // until the test thread sets release, so the test can act while the scan is still running.
    bool OnFileSearched(const wchar_t* path, unsigned int& state) override
    {
        reached = true;
        while (!release)
            Sleep(2);
        return TestView::OnFileSearched(path, state);
    }
    std::atomic<bool> reached{false};
    std::atomic<bool> release{false};
};

} // namespace

TEST(ListSort, EveryKeyAndDirection)
{
    SortStateScope scope;
    const std::vector<Row> rows = {
        {L"b.png", L"", 30, 300}, {L"a.jpg", L"", 10, 200}, {L"c", L"", 20, 100}, {L"d.bmp", L"", 40, 400},
    };
    // One row per sort: the member to call, the direction, and the expected file and folder
    // orders. Only the name sort reorders the folders (y z x to x y z); every other key leaves
    // them in fill order.
    struct Case {
        bool (CKQPicListView::*sort)();
        bool ascend;
        const wchar_t* files;
        const wchar_t* folders;
    } cases[] = {
        {&CKQPicListView::SortItemByName, true, L"a.jpg b.png c d.bmp", L"x y z"},
        {&CKQPicListView::SortItemByName, false, L"d.bmp c b.png a.jpg", L"z y x"},
        {&CKQPicListView::SortItemBySize, true, L"a.jpg c b.png d.bmp", L"y z x"},
        {&CKQPicListView::SortItemBySize, false, L"d.bmp b.png c a.jpg", L"y z x"},
        {&CKQPicListView::SortItemByDate, true, L"c a.jpg b.png d.bmp", L"y z x"},
        {&CKQPicListView::SortItemByDate, false, L"d.bmp b.png a.jpg c", L"y z x"},
        {&CKQPicListView::SortItemByType, true, L"c d.bmp a.jpg b.png", L"y z x"},
        {&CKQPicListView::SortItemByType, false, L"b.png a.jpg d.bmp c", L"y z x"},
    };
    TempFolder cache;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        TestView view(cache.Root());
        Fill(view, rows, {L"y", L"z", L"x"});
        gKQListView_bSortAscend = c.ascend;
        // Cleared so the next check proves one sort posts exactly one update.
        view.m_nUpdatePosts = 0;
        ASSERT_TRUE((view.*c.sort)());
        EXPECT_EQ(Joined(view.FileNames()), c.files);
        EXPECT_EQ(Joined(view.FolderNames()), c.folders);
        EXPECT_EQ(view.m_nUpdatePosts, 1);
        // The direction alone re-sorts by the same key.
        ASSERT_TRUE(c.ascend ? view.SortItemByDescend() : view.SortItemByAscend());
        // Returning to the first direction must reproduce the first order exactly.
        ASSERT_TRUE(c.ascend ? view.SortItemByAscend() : view.SortItemByDescend());
        EXPECT_EQ(Joined(view.FileNames()), c.files);
    }
}

TEST(ListSort, EqualKeysAndCaptions)
{
    SortStateScope scope;
    TempFolder cache;
    TestView view(cache.Root());
    gKQListView_bSortAscend = true;
    // Sizes 5, 3, 5, 3 sort ascending to 3, 3, 5, 5. Only the sizes are checked, not which of the
    // equal entries comes first.
    Fill(view, {{L"a", L"", 5, 0}, {L"b", L"", 3, 0}, {L"c", L"", 5, 0}, {L"d", L"", 3, 0}});
    ASSERT_TRUE(view.SortItemBySize());
    view.Lock();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.File(i)->m_info.nFileSize, i < 2 ? 3u : 5u);
    view.Unlock();

    // With empty names the name sort orders by caption, so "alpha" comes first and "gamma" last.
    Fill(view, {{L"", L"beta", 0, 0}, {L"", L"alpha", 0, 0}, {L"", L"gamma", 0, 0}});
    ASSERT_TRUE(view.SortItemByName());
    EXPECT_EQ(std::wstring(view.GetItemText(0).GetString()), L"alpha");
    EXPECT_EQ(std::wstring(view.GetItemText(2).GetString()), L"gamma");
}

TEST(ListSort, TwentyThousandAlreadySortedEntries)
{
    SortStateScope scope;
    TempFolder cache;
    TestView view(cache.Root());
    std::vector<std::wstring> names;
    std::vector<Row> rows;
    for (int i = 0; i < 20000; ++i) {
        wchar_t name[16];
        // Six zero-padded digits make text order match number order, for example n000009.jpg
        // before n000010.jpg. The 11-character name plus its terminator fits the 16-character
        // buffer.
        swprintf(name, 16, L"n%06d.jpg", i);
        names.push_back(name);
    }
    for (const std::wstring& name : names)
        rows.push_back({name.c_str(), L"", 0, 0});
    Fill(view, rows);
    gKQListView_bSortAscend = true;
    ASSERT_TRUE(view.SortItemByName());
    EXPECT_EQ(view.FileNames(), names);
    ASSERT_TRUE(view.SortItemByDescend());
    const std::vector<std::wstring> reversed(names.rbegin(), names.rend());
    EXPECT_EQ(view.FileNames(), reversed);
}

TEST(ListSort, SortingDuringAScanWaitsForItsEnd)
{
    SortStateScope scope;
    // Starting from no sort key keeps the scan from ordering the entries itself. The size sort
    // asked for during the scan fails but records its key (checked just below). When the scan
    // ends, the entries come out by size: b (10), c (20), a (30).
    gKQListView_SortType = KQ_LIST_SORT_NONE;
    gKQListView_bSortAscend = true;
    TempFolder dir, cache;
    const std::pair<const wchar_t*, size_t> files[] = {{L"a.png", 30}, {L"b.png", 10}, {L"c.png", 20}};
    for (const auto& f : files)
        ASSERT_TRUE(pltest::WriteBytes(dir.At(f.first), std::string(f.second, 'x')));
    HeldScanView view(cache.Root());
    ASSERT_TRUE(view.UpdateFolder(dir.Root().c_str(), false));
    ASSERT_TRUE(pltest::WaitFor([&] { return view.reached.load(); }));
    EXPECT_FALSE(view.SortItemBySize());
    EXPECT_EQ(gKQListView_SortType, KQ_LIST_SORT_SIZE);
    view.release = true;
    ASSERT_TRUE(pltest::WaitFor([&] { return !view.IsScanning(); }));
    view.m_folderBrowser.StopSearch();
    EXPECT_EQ(Joined(view.FileNames()), L"b.png c.png a.png");
}

TEST(ListModel, ADeleteTheShellRefusesKeepsTheEntry)
{
    TempFolder dir, cache;
    ASSERT_TRUE(pltest::WriteBytes(dir.At(L"a.png"), "x"));
    TestView view(cache.Root());
    ASSERT_TRUE(view.Scan(dir.Root()));
    {
        FakeShell refusing(1);
        // The refused delete reaches the shell once and leaves the one entry in place.
        EXPECT_FALSE(view.DeleteItem(0, true, false));
        EXPECT_EQ(refusing.calls, 1);
        EXPECT_EQ(view.GetItemCount(), 1);
    }
    FakeShell agreeing(0);
    EXPECT_TRUE(view.DeleteItem(0, true, false));
    EXPECT_EQ(view.GetItemCount(), 0);
    // Index 0 no longer exists, so the delete fails.
    EXPECT_FALSE(view.DeleteItem(0, false, false));
}

TEST(ListModel, RemovingTheSelectedEntriesFollowsTheShift)
{
    TempFolder cache;
    TestView view(cache.Root());
    // Folder d0 takes index 0, so the files f0 to f6 sit at indexes 1 to 7.
    Fill(view, {{L"f0"}, {L"f1"}, {L"f2"}, {L"f3"}, {L"f4"}, {L"f5"}, {L"f6"}}, {L"d0"});
    // Index 3, 4 and 5 are the files f2, f3, f4; a folder cannot be selected.
    for (int index : {0, 3, 4, 5})
        ASSERT_TRUE(view.SetItemState(index, KQLS_SELECTED, 0));
    EXPECT_EQ(view.GetItemState(0), 2u);
    // Three files are removed, and no selection is left behind on the entries that shift into
    // their places.
    EXPECT_EQ(view.RemoveSelectItem(false), 3);
    EXPECT_EQ(Joined(view.FileNames()), L"f0 f1 f5 f6");
    EXPECT_EQ(view.GetNextSelectItem(-1), -1);
}

// A lone deletion (the browser's Delete, a move, the viewer) is no walk over the selection: a
// later walk, from the start or from the picture now in the deleted place, meets each entry once.
TEST(ListModel, AWalkAfterALoneDeletionTakesEachEntryOnce)
{
    TempFolder cache;
    TestView view(cache.Root());
    // With -1 the walk starts before the first entry. With 1 it starts at index 1, which is now f2
    // and is recorded by hand. The size cap of 10 stops a walk that would otherwise never end.
    for (int from : {-1, 1}) {
        Fill(view, {{L"f0"}, {L"f1"}, {L"f2"}, {L"f3"}, {L"f4"}});
        view.Lock();
        // DeleteItem is called with the view locked, as a lone deletion would be.
        ASSERT_TRUE(view.DeleteItem(1, false, false));
        view.Unlock();
        view.SelectAll();
        std::vector<int> walked;
        if (from >= 0)
            walked.push_back(from);
        for (int i = view.GetNextSelectItem(from); i >= 0 && walked.size() < 10; i = view.GetNextSelectItem(i))
            walked.push_back(i);
        const std::vector<int> each = from < 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{1, 2, 3};
        EXPECT_EQ(walked, each) << "from " << from;
    }
}

TEST(ListModel, CopyAndCutMarks)
{
    TempFolder cache;
    TestView view(cache.Root());
    // Full paths are this folder plus "\" plus the entry name, so the keys inserted below match
    // entries.
    view.m_strFolder = L"C:\\pics";
    Fill(view, {{L"copied"}, {L"cut"}, {L"both"}, {L"falsecopy"}, {L"none"}});
    view.m_copyPaths.Insert(L"C:\\pics\\copied", true);
    view.m_copyPaths.Insert(L"C:\\pics\\both", true);
    view.m_copyPaths.Insert(L"C:\\pics\\falsecopy", false);
    view.m_cutPaths.Insert(L"C:\\pics\\cut", true);
    view.m_cutPaths.Insert(L"C:\\pics\\both", true);
    // Entry 4 starts with both marks. UpdateItemCopyCutState must clear them, because no path set
    // holds it. "both" ends up cut only, and a path inserted with false gets no copy mark.
    ASSERT_TRUE(view.SetItemState(4, KQLS_CUT | KQLS_COPIED, 0));
    view.UpdateItemCopyCutState();
    const unsigned expected[] = {KQLS_COPIED, KQLS_CUT, KQLS_CUT, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(view.GetItemState(i) & (KQLS_CUT | KQLS_COPIED), expected[i]) << i;
}

TEST(ListModel, ExchangeSwapsTwoFilesOnly)
{
    TempFolder cache;
    TestView view(cache.Root());
    Fill(view, {{L"a"}, {L"b"}, {L"c"}}, {L"d"});
    // With folder d at index 0, the files a, b, c sit at 1 to 3. Swapping 1 and 3 moves a to 3,
    // and the single-selection index follows it there.
    view.m_nLastSingleSelected = 1;
    EXPECT_TRUE(view.ItemExchange(1, 3));
    EXPECT_EQ(Joined(view.FileNames()), L"c b a");
    EXPECT_EQ(view.m_nLastSingleSelected, 3);
    // Index 0 is the folder: the call returns true, but neither list changes.
    EXPECT_TRUE(view.ItemExchange(0, 2));
    EXPECT_EQ(Joined(view.FolderNames()), L"d");
    EXPECT_EQ(Joined(view.FileNames()), L"c b a");
    // Index 9 is past the end, so nothing is swapped.
    EXPECT_FALSE(view.ItemExchange(1, 9));
    EXPECT_EQ(std::wstring(view.GetItemFullFileName(2).GetString()), std::wstring(view.m_strFolder.GetString()) + L"\\b");
}
