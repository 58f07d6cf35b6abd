// The batch commands and the condition select on a real picture list over a folder of its own.
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include <string>
#include "DlgConditionSelect.h"
#include "KQListFile.h"
#include "KQPicListView.h"
#include "ListBatchCommandHost.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "ZVImage.h"

namespace {

using testsupport::TempFolder;

// Stub host for the batch engine: it reports no selection and no hover item, offers the filter *.*
// and drops every progress, note, reload, item and summary message, so the engine has nowhere to
// report to.
class NoHost : public BatchHost {
public:
    std::vector<BatchListItem> GetSelectedItems() override { return {}; }
    BatchListItem GetHoverItem() override { return {}; }
    std::wstring GetPictureFilter() override { return L"*.*"; }
    void ShowBatchRunningNote() override {}
    void PostProgress(int) override {}
    void PostNote(const std::wstring&) override {}
    void PostFolderReload(int, const std::wstring&) override {}
    void PostItemDone(const BatchItemDone&) override {}
    void PostSummary(const BatchSummary&) override {}
};

// Every dialog returns false, as if the user cancelled, so no command here can go on to run a
// batch.
class NoDialogs : public BatchDialogs {
public:
    bool Convert(CBatchEngine&, const std::wstring&) override { return false; }
    bool Optimize(CBatchEngine&, const std::wstring&) override { return false; }
    bool Rename() override { return false; }
    bool Organize(CBatchEngine&, const std::wstring&) override { return false; }
    bool Watermark(const std::wstring&, std::wstring&, std::wstring&) override { return false; }
    bool Color(const std::wstring&, BatchColorValues&) override { return false; }
    bool Rotate(const std::wstring&, std::wstring&, std::wstring&) override { return false; }
};

// A list over the fixture folder: two sub-folders and four files of 1, 2, 3 and 4 KB.
class FixtureList : public CKQPicListView {
public:
    // The thumbnail folder is an empty temporary folder, so every picture size must come from the
    // files themselves.
    explicit FixtureList(const std::wstring& cache)
    {
        m_strThumbnailFolder = cache.c_str();
        m_bFolderSelect = true; // selected folders take part in a batch
    }
    // Background work is stopped first, so no scan or reader thread still touches the list while
    // it is being destroyed.
    ~FixtureList() override { StopAll(); }
    // Returns false if the folder cannot be opened or the scan has not finished within the 10000
    // bound given to PumpUntil; the search is then stopped so nothing more is added to the list
    // after the test starts.
    bool Scan(const std::wstring& folder)
    {
        m_strFilter = L"*.jpg;*.png;*.gif;";
        if (!UpdateFolder(folder.c_str(), false))
            return false;
        if (!PumpUntil([this] { return !IsScanning(); }, 10000))
            return false;
        m_folderBrowser.StopSearch();
        return true;
    }
    // Returns -1 when no item has that exact text; SetItemState and GetItem are then called with
    // -1.
    int Find(const wchar_t* name)
    {
        for (int i = 0; i < GetItemCount(); ++i)
            if (GetItemText(i) == name)
                return i;
        return -1;
    }
    std::set<std::wstring> Selected()
    {
        std::set<std::wstring> names;
        // Starting from -1 walks every selected item in list order; the set drops that order, so
        // the checks compare names only.
        for (int i = GetNextSelectItem(-1); i >= 0; i = GetNextSelectItem(i))
            names.insert(GetItemText(i).GetString());
        return names;
    }
};

class BatchListTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryW(folder.At(L"Holiday").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(folder.At(L"Lumivo_Convert").c_str(), nullptr));
        // Sizes are 1024, 2048, 3072 and 4096 bytes. c.JPG is listed even though the filter is
        // written in lower case, which the count of 6 (two folders and four files) confirms.
        const wchar_t* const names[] = {L"a.jpg", L"b.png", L"c.JPG", L"d.gif"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(TempFolder::Put(folder.At(names[i]), std::string(size_t(1024 * (i + 1)), 'x')));
        ASSERT_TRUE(list.Scan(folder.Root()));
        ASSERT_EQ(6, list.GetItemCount());
    }
    TempFolder folder, cache;
    // Declared after folder and cache, so both already exist when cache.Root() is read here.
    FixtureList list{cache.Root()};
};

TEST_F(BatchListTest, ConditionSelectPicksFilesOnly)
{
    ConditionSelect condition;
    condition.namePattern = L"*.jpg;*.png;";
    // Holiday is cleared first, leaving only the condition's picks; c.JPG stays out, so this name
    // pattern is matched with case.
    list.SetItemState(list.Find(L"Holiday"), 0, KQLS_SELECTED);
    EXPECT_EQ(2, ApplyConditionSelect(list, condition));
    EXPECT_EQ((std::set<std::wstring>{L"a.jpg", L"b.png"}), list.Selected());

    // Files of at least 3 KB, the names left aside; the folders are never picked.
    condition.byName = false;
    condition.bySize = true;
    condition.minSizeK = 3;
    // The selection is added to, not replaced: a.jpg and b.png stay selected, while c.JPG (3 KB)
    // and d.gif (4 KB) join them.
    ApplyConditionSelect(list, condition);
    EXPECT_EQ((std::set<std::wstring>{L"a.jpg", L"b.png", L"c.JPG", L"d.gif"}), list.Selected());

    // With deselect and an upper bound of 2 KB only a.jpg and b.png match, so the return value is
    // the count of items cleared.
    condition.deselect = true;
    condition.minSizeK = 0;
    condition.maxSizeK = 2;
    EXPECT_EQ(2, ApplyConditionSelect(list, condition));
    EXPECT_EQ((std::set<std::wstring>{L"c.JPG", L"d.gif"}), list.Selected());
}

// No picture of this list was drawn, and there is no thumbnail cache: the sizes come from the
// files, and the list keeps them.
TEST_F(BatchListTest, ConditionSelectByPictureSizeReadsTheSizesNotKnownYet)
{
    TempFolder photos;
    const struct {
        const wchar_t* name;
        int width, height;
        DWORD type;
    } pictures[] = {{L"w1.jpg", 48, 16, CXIMAGE_FORMAT_JPG}, {L"n1.jpg", 20, 16, CXIMAGE_FORMAT_JPG},
                    {L"w2.png", 40, 40, CXIMAGE_FORMAT_PNG}, {L"n2.png", 39, 60, CXIMAGE_FORMAT_PNG},
                    {L"w3.jpg", 64, 8, CXIMAGE_FORMAT_JPG},  {L"n3.gif", 8, 64, CXIMAGE_FORMAT_GIF}};
    for (const auto& p : pictures) {
        CZVImage picture;
        ASSERT_TRUE(picture.Create(DWORD(p.width), DWORD(p.height), 24, p.type));
        if (p.type == CXIMAGE_FORMAT_GIF)
            ASSERT_TRUE(picture.DecreaseBpp(8, false));
        ASSERT_TRUE(picture.Save(photos.At(p.name).c_str(), p.type)) << p.name;
    }
    // A large PNG is measured by its header, never decoded on the window's thread: here its
    // pixel data is missing altogether.
    {
        std::string png = TempFolder::Get(photos.At(L"w2.png"));
        const size_t data = png.find("IDAT");
        ASSERT_NE(std::string::npos, data);
        // The 4 bytes before the IDAT chunk type hold that chunk's length, so the file ends just
        // before the first data chunk.
        png.resize(data - 4);
        // Bytes 16 to 19 of a PNG are the big-endian width field of the IHDR chunk.
        png[16] = '\x00', png[17] = '\x00', png[18] = '\x27', png[19] = '\x10';   // 10000 wide
        ASSERT_TRUE(TempFolder::Put(photos.At(L"w4.png"), png));
    }
    FixtureList fresh{cache.Root()};
    ASSERT_TRUE(fresh.Scan(photos.Root()));
    // The six pictures written above plus w4.png; this folder holds no sub-folders.
    ASSERT_EQ(7, fresh.GetItemCount());
    ConditionSelect condition;
    condition.byName = false;
    condition.byPictureSize = true;
    condition.minWidth = 40;
    // The bound includes its value: w2.png at exactly 40 is picked, n2.png at 39 is not, and
    // w4.png is picked from its header width alone.
    EXPECT_EQ(4, ApplyConditionSelect(fresh, condition));
    EXPECT_EQ((std::set<std::wstring>{L"w1.jpg", L"w2.png", L"w3.jpg", L"w4.png"}), fresh.Selected());
    KQ_PIC_LIST_ITEM item = {};
    // The lock is held while item.pInfo is read, so the item cannot change under the check.
    fresh.Lock();
    // n2.png never matched the condition, yet its measured size is stored in the item.
    ASSERT_TRUE(fresh.GetItem(fresh.Find(L"n2.png"), &item) && item.pInfo);
    EXPECT_EQ(39u, item.pInfo->nWidth);
    EXPECT_EQ(60u, item.pInfo->nHeight);
    fresh.Unlock();

    // Two phone portraits stored on their side (64 x 16, tag 6): one measured as the list
    // measures a drawn picture, one not yet. Both are 16 x 64 as shown, for the condition and
    // in the item alike.
    TempFolder phone;
    for (const wchar_t* name : {L"seen.jpg", L"unseen.jpg"}) {
        CZVImage picture;
        ASSERT_TRUE(picture.Create(64, 16, 24, CXIMAGE_FORMAT_JPG));
        ASSERT_TRUE(picture.Save(phone.At(name).c_str(), CXIMAGE_FORMAT_JPG));
        ASSERT_TRUE(testsupport::AddExif(phone.At(name), 6, nullptr));
    }
    FixtureList portraits{cache.Root()};
    ASSERT_TRUE(portraits.Scan(phone.Root()));
    {
        CZVImage decoded;
        ASSERT_TRUE(decoded.LoadFile(phone.At(L"seen.jpg").c_str()));
        portraits.Lock();
        ASSERT_TRUE(portraits.GetItem(portraits.Find(L"seen.jpg"), &item) && item.pInfo);
        // Fills the item the way a drawn picture is measured, so seen.jpg already has a size while
        // unseen.jpg does not.
        ASSERT_TRUE(CKQListFile::GetImageInfo(&decoded, *item.pInfo));
        portraits.Unlock();
    }
    struct Row {
        int minWidth, minHeight;
        std::set<std::wstring> picked;
    };
    // minWidth 40 picks neither picture, since each is 16 wide as shown; minHeight 40 picks both,
    // since each is 64 high.
    for (const Row& row : {Row{40, 0, {}}, Row{0, 40, {L"seen.jpg", L"unseen.jpg"}}}) {
        // Both pictures are cleared before each row, so each row's result comes from that row
        // alone.
        for (const wchar_t* name : {L"seen.jpg", L"unseen.jpg"})
            portraits.SetItemState(portraits.Find(name), 0, KQLS_SELECTED);
        condition.minWidth = row.minWidth;
        condition.minHeight = row.minHeight;
        ApplyConditionSelect(portraits, condition);
        EXPECT_EQ(row.picked, portraits.Selected()) << row.minWidth << " x " << row.minHeight;
    }
    portraits.Lock();
    for (const wchar_t* name : {L"seen.jpg", L"unseen.jpg"}) {
        ASSERT_TRUE(portraits.GetItem(portraits.Find(name), &item) && item.pInfo);
        EXPECT_EQ(16u, item.pInfo->nWidth) << testing::PrintToString(std::wstring(name));
        EXPECT_EQ(64u, item.pInfo->nHeight) << testing::PrintToString(std::wstring(name));
    }
    portraits.Unlock();
}

TEST_F(BatchListTest, TheOutputFolderIsDeselectedAndTheFirstSelectedFileIsTheSample)
{
    NoHost noHost;
    CBatchEngine engine(noHost);
    CListBatchCommandHost host(list, engine, nullptr);
    NoDialogs dialogs;
    BatchCommands commands(host, dialogs, L"sample.webp");
    for (const wchar_t* name : {L"Holiday", L"Lumivo_Convert", L"b.png", L"d.gif"})
        list.SetItemState(list.Find(name), KQLS_SELECTED, 0);

    // Both folders count as selected because m_bFolderSelect is set on this list.
    const std::vector<BatchCommandHost::FolderItem> folders = host.FolderItems();
    ASSERT_EQ(2u, folders.size());
    EXPECT_TRUE(folders[0].selected && folders[1].selected);
    EXPECT_TRUE(host.HasSelection());
    EXPECT_TRUE(host.HasSelectedFile());
    EXPECT_EQ(folder.Root(), host.CurrentFolder());
    // a.jpg comes first in the list but is not selected, so the first selected file, b.png, is the
    // sample.
    EXPECT_EQ(folder.At(L"b.png"), host.SampleCandidate());
    EXPECT_EQ(folder.At(L"b.png"), commands.SamplePicture());

    // The output folder lies inside Lumivo_Convert but is spelled in other case; the deselect
    // below still clears Lumivo_Convert, so the two paths are compared without case.
    engine.m_outputFolder = folder.At(L"LUMIVO_CONVERT\\Out");
    commands.DeselectOutputFolder();
    EXPECT_EQ((std::set<std::wstring>{L"Holiday", L"b.png", L"d.gif"}), list.Selected());

    // A folder alone is a selection without a file in it.
    for (const wchar_t* name : {L"b.png", L"d.gif"})
        list.SetItemState(list.Find(name), 0, KQLS_SELECTED);
    EXPECT_TRUE(host.HasSelection());
    // Holiday is still selected, so there is a selection but no file in it.
    EXPECT_FALSE(host.HasSelectedFile());
}

} // namespace
