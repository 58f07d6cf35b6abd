// The download list against the loopback material server: queue order, re-queueing while the
// worker runs, a missing picture against an unreachable server, the size variant, cache age.
#include <gtest/gtest.h>
#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>
#include "DownloadFileList.h"
#include "LocalFileIO.h"
#include "OnlineTestSupport.h"
#include "TestSupport.h"

namespace {

using onlinetest::MaterialServer;
using testsupport::TempFolder;

// One entry of the fake list. Its own address is handed to the download list as the item pointer,
// and state holds the bits the list sets and clears, guarded in FakeList by m_seen.
struct FakeItem {
    std::wstring name;
    unsigned state = 0;
    bool hasRecord = false;
    CLumivoFile record;
    std::wstring localPath;
};

// A list of plain records standing in for the picture list's items.
class FakeList : public CDownloadFileList {
public:
    explicit FakeList(std::vector<FakeItem> items) : m_items(std::move(items)) {}
    // StopAll runs here, in the derived destructor, while m_items, which the item callbacks reach
    // through raw pointers, has not yet been destroyed.
    ~FakeList() override { StopAll(); }

    // Pumps until the list is no longer busy, with a limit of 20000 in the units PumpUntil takes.
    // A false result means the worker was still running, and the tests then stop with ASSERT.
    bool WaitIdle()
    {
        return PumpUntil([this] { return !IsBusy(); }, 20000);
    }
    // Started and Finished return copies taken under the lock, so a test can compare them while
    // the worker may still append.
    std::vector<int> Started()
    {
        std::lock_guard<std::mutex> guard(m_seen);
        return m_started;
    }
    std::vector<std::pair<int, unsigned>> Finished()
    {
        std::lock_guard<std::mutex> guard(m_seen);
        return m_finished;
    }
    unsigned State(int index)
    {
        std::lock_guard<std::mutex> guard(m_seen);
        return m_items[index].state;
    }
    const std::wstring& LocalPath(int index) const { return m_items[index].localPath; }

    // When set, the first OnDownloadStart raises the stop flag and cancels the transfer, so the
    // stop lands after the worker has begun an item.
    std::atomic<bool> stopAtStart{false};

protected:
    // Items are handed out by index, and an index outside the vector gives null. The pointer is
    // the FakeItem's own address, turned back by Item and Index, so m_items must not reallocate
    // while a download runs.
    CKQListFile* GetDownloadItem(int index) override
    {
        return index >= 0 && index < int(m_items.size()) ? reinterpret_cast<CKQListFile*>(&m_items[index]) : nullptr;
    }
    unsigned GetDownloadItemState(CKQListFile* item) override
    {
        std::lock_guard<std::mutex> guard(m_seen);
        return Item(item).state;
    }
    // Clears first, then sets, so a bit named in both ends up set. For example, state 0b101 with
    // set 0b010 and clear 0b001 gives 0b110.
    void ChangeDownloadItemState(CKQListFile* item, unsigned set, unsigned clear) override
    {
        std::lock_guard<std::mutex> guard(m_seen);
        Item(item).state = (Item(item).state & ~clear) | set;
    }
    KQStringW GetDownloadItemName(CKQListFile* item) override { return KQStringW(Item(item).name.c_str()); }
    const CLumivoFile* GetDownloadItemRecord(CKQListFile* item) override
    {
        return Item(item).hasRecord ? &Item(item).record : nullptr;
    }
    void SetDownloadItemLocalPath(CKQListFile* item, const wchar_t* path) override { Item(item).localPath = path; }
    void OnDownloadStart(CKQListFile* item) override
    {
        {
            std::lock_guard<std::mutex> guard(m_seen);
            m_started.push_back(Index(item));
        }
        // As StopAll asks from the window's thread, after the worker looked at the flag.
        if (stopAtStart) {
            m_bStop = true;
            GetHttp().Cancel();
        }
    }
    void OnDownloadFinish(CKQListFile* item, unsigned result) override
    {
        std::lock_guard<std::mutex> guard(m_seen);
        m_finished.emplace_back(Index(item), result);
    }

private:
    static FakeItem& Item(CKQListFile* item) { return *reinterpret_cast<FakeItem*>(item); }
    // The item's position is its offset from the vector's first element, so Started and Finished
    // record the same indices the start calls take.
    int Index(CKQListFile* item) const { return int(reinterpret_cast<FakeItem*>(item) - m_items.data()); }

    std::vector<FakeItem> m_items;
    std::mutex m_seen;
    std::vector<int> m_started;
    std::vector<std::pair<int, unsigned>> m_finished;
};

// An item with no record and an empty local path. Its state defaults to 0, which the start calls
// treat as queueable.
FakeItem Named(const wchar_t* name, unsigned state = 0)
{
    FakeItem item;
    item.name = name;
    item.state = state;
    return item;
}

class DownloadListTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Started()); }
    // Points the list at the loopback server's /res/ folder. The folder's root becomes the picture
    // cache and its Res subfolder the place for resource files. The second overload uses the
    // fixture's shared cache.
    void Bind(FakeList& list, const TempFolder& folder)
    {
        list.SetServerUrl(server.WideUrl("/res/").c_str());
        list.Init(nullptr, nullptr, folder.Root().c_str(), folder.At(L"Res").c_str());
    }
    void Bind(FakeList& list) { Bind(list, cache); }

    MaterialServer server;
    TempFolder cache;
};

// Items 2 (failed) and 3 (already downloading) are passed over, so a run from 4 down to 0 starts
// 4, 1 and 0. Item 1's forward slash still yields a local path with backslashes under File\M.
TEST_F(DownloadListTest, QueueRunsFromFirstTowardsLastAndSkipsBusyOrFailedItems)
{
    FakeList list({Named(L"Frames\\a.jpg", KQ_ITEM_NOT_DOWNLOADED), Named(L"Frames/b.jpg"),
                   Named(L"Frames\\d.jpg", KQ_ITEM_FAILED), Named(L"Frames\\d.jpg", KQ_ITEM_DOWNLOADING),
                   Named(L"Frames\\d.jpg")});
    Bind(list);
    EXPECT_TRUE(list.StartDownloadPicFile(4, 0));
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(list.Started(), (std::vector<int>{4, 1, 0}));
    EXPECT_EQ(list.State(0), 0u); // the not-downloaded mark goes with success
    EXPECT_EQ(TempFolder::Get(list.LocalPath(1)), "M b.jpg\n");
    EXPECT_EQ(list.LocalPath(1), cache.At(L"File\\M\\b.jpg"));

    // Upwards the second time; an age of -1 keeps what is cached, so nothing is fetched again.
    const size_t requests = server.Requests().size();
    EXPECT_TRUE(list.StartDownloadPicFile(0, 4));
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(list.Started(), (std::vector<int>{4, 1, 0, 0, 1, 4}));
    EXPECT_EQ(server.Requests().size(), requests);
}

// Item 0's reply is held until release is set, so the second start arrives while the worker is
// inside it.
TEST_F(DownloadListTest, StartingAgainWhileBusyReplacesTheQueueOfTheRunningWorker)
{
    std::atomic<bool> release{false};
    server.Handle("/res/Frames/M/a.jpg", [&](const testsupport::HttpRequestSeen&, testsupport::HttpReplyChannel& reply) {
        while (!release && reply.Pause(10)) {
        }
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nslow");
    });
    FakeList list({Named(L"Frames\\a.jpg"), Named(L"Frames\\b.jpg"), Named(L"Frames\\d.jpg"), Named(L"Frames\\b.jpg")});
    Bind(list);
    list.StartDownloadPicFile(0, 3);
    // Once item 0 is on the wire, starting 2 down to 1 replaces the rest of the queue. Item 3
    // never starts, and 0 is neither restarted nor fetched twice.
    ASSERT_TRUE(PumpUntil([&] { return server.CountRequests("/res/Frames/M/a.jpg") == 1; }));
    list.StartDownloadPicFile(2, 1);
    release = true;
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(list.Started(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(server.CountRequests("/res/Frames/M/a.jpg"), 1);
    EXPECT_EQ(TempFolder::Get(list.LocalPath(0)), "slow");
}

// A click on a material or a command's fetch while Download All runs: the item goes first, the
// rest still arrives; one already queued moves to the head instead of coming twice.
TEST_F(DownloadListTest, OneItemAskedForWhileBusyGoesFirstAndKeepsTheQueue)
{
    std::atomic<bool> release{false};
    auto slow = [&](const testsupport::HttpRequestSeen&, testsupport::HttpReplyChannel& reply) {
        while (!release && reply.Pause(10)) {
        }
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nslow");
    };
    server.Handle("/res/Frames/M/a.jpg", slow); // a picture
    server.Handle("/res/Frames/a.jpg", slow);   // a material
    // Runs once for pictures, fetched through a size folder, and once for materials, fetched
    // without one. Each pass gets a fresh cache so the first pass's files do not satisfy the
    // second, and server counts are taken relative to the count before the pass.
    for (bool resources : {false, true}) {
        TempFolder folder;
        release = false;
        FakeList list({Named(L"Frames\\a.jpg"), Named(L"Frames\\b.jpg"), Named(L"Frames\\d.jpg"), Named(L"Frames\\b.jpg"),
                       Named(L"Frames\\d.jpg")});
        Bind(list, folder);
        auto start = [&](int first, int last) {
            return resources ? list.StartDownloadResFile(first, last) : list.StartDownloadPicFile(first, last);
        };
        const char* first = resources ? "/res/Frames/a.jpg" : "/res/Frames/M/a.jpg";
        const int before = server.CountRequests(first);
        start(0, 3);
        ASSERT_TRUE(PumpUntil([&] { return server.CountRequests(first) == before + 1; }));
        start(4, 4); // not queued yet: it goes first
        start(2, 2); // queued already: it moves to the head
        start(0, 0); // running: nothing more
        release = true;
        ASSERT_TRUE(list.WaitIdle());
        // Worked queue: after start(0, 3) with 0 running it holds 1, 2, 3. Then start(4, 4) makes
        // it 4, 1, 2, 3, and start(2, 2) makes it 2, 4, 1, 3, which gives the order 0, 2, 4, 1, 3.
        EXPECT_EQ(list.Started(), (std::vector<int>{0, 2, 4, 1, 3})) << (resources ? "materials" : "pictures");
    }
}

// Three lists: one with a missing and an escaping name, one whose first picture gets a 500, and
// one whose server cannot be reached.
TEST_F(DownloadListTest, AMissingOrRefusedPictureFailsAloneAnyOtherFailureDropsTheQueue)
{
    {
        FakeList list({Named(L"Frames\\a.jpg"), Named(L"Frames\\zz.jpg"), Named(L"..\\..\\evil.jpg"), Named(L"Frames\\b.jpg")});
        Bind(list);
        list.StartDownloadPicFile(0, 3);
        ASSERT_TRUE(list.WaitIdle());
        EXPECT_EQ(list.Finished(), (std::vector<std::pair<int, unsigned>>{
                                       {0, 0}, {1, 404}, {2, unsigned(DOWNLOAD_STATUS_BAD_NAME)}, {3, 0}}));
        EXPECT_EQ(list.State(1), unsigned(KQ_ITEM_FAILED));
        EXPECT_EQ(list.State(2), unsigned(KQ_ITEM_FAILED));
        // The escaping name is refused before anything is written, so no file appears above the
        // cache root.
        EXPECT_EQ(GetFileAttributesW((cache.Root() + L"\\..\\evil.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
    }
    {
        server.ServeRaw("/res/Frames/M/b.jpg", "HTTP/1.1 500 Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        TempFolder empty;
        FakeList list({Named(L"Frames\\b.jpg"), Named(L"Frames\\a.jpg"), Named(L"Frames\\d.jpg")});
        Bind(list, empty);
        list.StartDownloadPicFile(0, 2);
        ASSERT_TRUE(list.WaitIdle());
        // A 500 ends the whole run after its item. The later items are neither started nor marked,
        // and item 1 keeps state 0.
        EXPECT_EQ(list.Finished(), (std::vector<std::pair<int, unsigned>>{{0, 500}}));
        EXPECT_EQ(list.State(1), 0u); // still queueable by the next start
    }
    {
        TempFolder empty;
        FakeList list({Named(L"Frames\\a.jpg"), Named(L"Frames\\b.jpg")});
        Bind(list, empty);
        list.SetServerUrl(onlinetest::kDeadServer);
        list.StartDownloadPicFile(0, 1);
        ASSERT_TRUE(list.WaitIdle());
        ASSERT_EQ(list.Finished().size(), 1u);
        // An unreachable server gives some status other than success or 404. Only the item that
        // hit it is marked failed, and the queue stops there.
        EXPECT_NE(list.Finished()[0].second, 404u);
        EXPECT_NE(list.Finished()[0].second, 0u);
        EXPECT_EQ(list.State(0), unsigned(KQ_ITEM_FAILED));
        EXPECT_EQ(list.State(1), 0u);
    }
}

TEST_F(DownloadListTest, AStopAsTheTransferBeginsEndsItAtOnce)
{
    // The server answers only after three seconds: the stop must not wait for it.
    server.Handle("/res/Frames/M/a.jpg", [&](const testsupport::HttpRequestSeen&, testsupport::HttpReplyChannel& reply) {
        for (int i = 0; i < 300 && reply.Pause(10); ++i) {
        }
        reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nslow");
    });
    TempFolder empty;
    FakeList list({Named(L"Frames\\a.jpg"), Named(L"Frames\\b.jpg")});
    Bind(list, empty);
    list.stopAtStart = true;
    list.StartDownloadPicFile(0, 1);
    // The stop must end the run within 1000, well before the reply held back for 300 pauses of 10.
    EXPECT_TRUE(PumpUntil([&] { return !list.IsBusy(); }, 1000));
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(list.Started(), std::vector<int>{0});
    EXPECT_EQ(GetFileAttributesW(empty.At(L"File\\M\\a.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(list.State(0), 0u) << "a stopped item stays queueable";

    // A later start runs as ever.
    list.stopAtStart = false;
    list.StartDownloadPicFile(1, 1);
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(TempFolder::Get(empty.At(L"File\\M\\b.jpg")), "M b.jpg\n");
}

TEST_F(DownloadListTest, ResourceFilesGoToTheResourceFolderAndMissingOnesDoNotStopTheRest)
{
    FakeList list({Named(L"Frames/FileList.xml"), Named(L"Frames\\none.xml"), Named(L"Frames\\F\\a.jpg")});
    Bind(list);
    list.StartDownloadResFile(0, 2);
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(list.Finished(), (std::vector<std::pair<int, unsigned>>{{0, 0}, {1, 404}, {2, 0}}));
    EXPECT_EQ(TempFolder::Get(cache.At(L"Res\\Frames\\F\\a.jpg")), "F a.jpg\n");
    EXPECT_NE(TempFolder::Get(cache.At(L"Res\\Frames\\FileList.xml")).find("<FileList"), std::string::npos);
}

TEST(PicSize, ACachedLargerVariantWinsElseThePreferredOrTheNextSmallerOnTheServer)
{
    struct Case {
        const char* server; // sizes the server has
        const char* cached; // sizes in the cache
        wchar_t preferred;
        wchar_t expected;
    } cases[] = {
        {"SMLF", "", L'M', L'M'}, {"SMLF", "F", L'M', L'F'}, {"SML", "", L'F', L'L'}, {"SM", "", L'F', L'M'},
        {"S", "", L'L', L'S'},    {"SMLF", "L", L'S', L'L'}, {"SMLF", "M", L'L', L'L'}, {"SMLF", "S", L'M', L'M'},
        {"", "", L'M', L'S'},
    };
    // Traced cases: with M preferred and F cached, F is taken. With F preferred on a server
    // holding S, M and L, the next smaller L is taken. A cached S under a preferred M does not
    // win, and a server with no sizes gives S.
    for (const Case& c : cases) {
        CLumivoFile record;
        const wchar_t letters[] = L"SMLF";
        // The server's sizes come from the case's letters, matched to the indices in the order S,
        // M, L, F. A size the server lacks gets nSize 0.
        for (int i = 0; i < PIC_SIZE_COUNT; ++i)
            record.nSize[i] = strchr(c.server, char(letters[i])) ? 1000 : 0;
        const std::string cached = c.cached;
        const wchar_t got = ChoosePicSize(&record, c.preferred, [&](wchar_t letter) {
            return cached.find(char(letter)) != std::string::npos;
        });
        EXPECT_EQ(got, c.expected) << "server " << c.server << " cached " << c.cached << " preferred " << char(c.preferred);
    }
    // Without a record the preferred size is taken as offered.
    EXPECT_EQ(ChoosePicSize(nullptr, L'F', [](wchar_t) { return false; }), L'F');
}

TEST_F(DownloadListTest, TheChosenVariantIsFetchedOrTakenFromTheCache)
{
    FakeItem d = Named(L"Frames\\d.jpg");
    d.hasRecord = true;
    d.record.nSize[PIC_SIZE_S] = d.record.nSize[PIC_SIZE_M] = d.record.nSize[PIC_SIZE_L] = 100;
    FakeList list({Named(L"Frames\\a.jpg"), d});
    Bind(list);
    CreateDirectoryW(cache.At(L"File\\F").c_str(), nullptr);
    ASSERT_TRUE(TempFolder::Put(cache.At(L"File\\F\\a.jpg"), "cached full size"));
    // The preferred size is F. The item a.jpg has no record and its F copy is already cached, so
    // it is used without a request. The record of d.jpg lacks F, so the next smaller L is fetched.
    list.m_strSizeLetter = L"F";
    list.StartDownloadPicFile(0, 1);
    ASSERT_TRUE(list.WaitIdle());
    EXPECT_EQ(list.LocalPath(0), cache.At(L"File\\F\\a.jpg"));
    EXPECT_EQ(server.CountRequests("/res/Frames/F/a.jpg"), 0);
    EXPECT_EQ(TempFolder::Get(list.LocalPath(1)), "L d.jpg\n");
    EXPECT_EQ(server.CountRequests("/res/Frames/L/d.jpg"), 1);
}

TEST(CacheAge, AFileExpiresOnlyWhenOlderThanItsAgeAndANegativeAgeNeverExpires)
{
    // A fixed clock keeps the cases independent of the machine's time.
    const int64_t now = 1800000000;
    struct Case {
        int64_t created;
        int hours;
        bool expired;
    } cases[] = {
        {now - 3600, 1, false},           {now - 3601, 1, true},           {now, 0, false},
        {now - 1, 0, true},               {now - 1000000000, -1, false},   {now + 100, 1, false},
        {now - 3600000000LL, 1000000, false}, {now - 3600000001LL, 1000000, true},
    };
    // Worked limits: an age of 1 hour is 3600 s, so a file 3600 s old is fresh and one 3601 s old
    // has expired. 1000000 hours is 3600000000 s, above the 2147483647 an int holds, so the last
    // two cases pass only if the limit is computed without 32-bit overflow. A file created after
    // now never expires.
    for (const Case& c : cases)
        EXPECT_EQ(IsCacheFileExpired(c.created, now, c.hours), c.expired) << (now - c.created) << " s, " << c.hours << " h";

    TempFolder folder;
    CLumivoClient client;
    // A missing file needs fetching even under the never-expiring age -1. A file just written is
    // fresh for an age of one hour and for -1.
    EXPECT_TRUE(client.NeedsDownload(folder.At(L"missing.xml").c_str(), -1));
    ASSERT_TRUE(TempFolder::Put(folder.At(L"fresh.xml"), "x"));
    EXPECT_FALSE(client.NeedsDownload(folder.At(L"fresh.xml").c_str(), 1));
    EXPECT_FALSE(client.NeedsDownload(folder.At(L"fresh.xml").c_str(), -1));
}

TEST_F(DownloadListTest, DownloadFileCountsAnUnchangedServerFileAsSuccessAndRefusesEscapingNames)
{
    const char* stamp = "Tue, 01 Dec 2026 10:00:00 GMT";
    testsupport::HttpFile file;
    file.body = std::make_shared<const std::string>("<FileList/>");
    file.lastModified = stamp;
    server.ServeFile("/res/Scenes/FileList.xml", file);
    CLumivoClient client;
    client.SetServerUrl(server.WideUrl("/res/").c_str());
    // The local path is given with forward slashes. DownloadFile writes the file and rewrites the
    // path it was handed with backslashes.
    KQStringW local(cache.At(L"Dir/Scenes/FileList.xml").c_str());
    EXPECT_EQ(client.DownloadFile(L"Scenes\\FileList.xml", 0, local), 0);
    EXPECT_EQ(std::wstring(local.GetString()), cache.At(L"Dir\\Scenes\\FileList.xml"));
    EXPECT_EQ(TempFolder::Get(local.GetString()), "<FileList/>");

    // The cached copy is as the server has it (same size and time): the client answers 1.
    const int64_t serverTime = ParseHttpDate(stamp, 0);
    // Converts the server's Unix seconds to a FILETIME: 11644473600 is the count of seconds
    // between the Windows and Unix epochs, and FILETIME counts 100-nanosecond ticks, 10000000 per
    // second.
    const int64_t ticks = (serverTime + 11644473600LL) * 10000000LL;
    const FILETIME modified = {DWORD(ticks), DWORD(ticks >> 32)};
    ASSERT_TRUE(GetLocalFileIO().SetTimes(local.GetString(), &modified, nullptr, nullptr));
    // Sleeping 1100 ms makes the copy over one second old, which an age of 0 hours treats as
    // expired, so the next call asks the server again. The request count of 2 and the result 0
    // show that an unchanged server file counts as success.
    Sleep(1100); // older than an age of 0 hours
    EXPECT_EQ(client.DownloadFile(L"Scenes\\FileList.xml", 0, local), 0);
    EXPECT_EQ(server.CountRequests("/res/Scenes/FileList.xml"), 2);

    KQStringW missing(cache.At(L"Dir\\Scenes\\None.xml").c_str());
    EXPECT_EQ(client.DownloadFile(L"Scenes\\None.xml", 0, missing), 404);
    KQStringW outside(cache.At(L"x.xml").c_str());
    // A name with a ".. " component and a drive-relative name are both refused with
    // DOWNLOAD_STATUS_BAD_NAME.
    EXPECT_EQ(client.DownloadFile(L"Scenes\\.. \\..\\x.xml", 0, outside), DOWNLOAD_STATUS_BAD_NAME);
    EXPECT_EQ(client.DownloadFile(L"C:x.xml", 0, outside), DOWNLOAD_STATUS_BAD_NAME);
}

TEST(LumivoClient, TheCurrentClientIsTheLastMadeAndIsClearedWhenItGoes)
{
    CLumivoClient first;
    EXPECT_EQ(GetCurrentLumivoClient(), &first);
    {
        CLumivoClient second;
        EXPECT_EQ(GetCurrentLumivoClient(), &second);
    }
    // When the second client goes, the current client becomes null rather than falling back to the
    // first, which is still alive.
    EXPECT_EQ(GetCurrentLumivoClient(), nullptr);
}

TEST(LumivoClient, ServerNamesMustStayBelowTheirFolder)
{
    struct Case {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"Frames\\a.jpg", true}, {L"Frames/b/c.png", true}, {L"a..b.jpg", true},   {L"", false},
        {L"\\a.jpg", false},      {L"/a.jpg", false},        {L"..\\a.jpg", false}, {L"a/../../b", false},
        {L"a\\. .\\b", false},    {L"a\\.\\b", false},       {L"C:\\a", false},     {L"a.jpg:stream", false},
        {L"a\\\\b", false},
    };
    // Dots inside a name are allowed. Refused are the empty name, rooted names, "." and ".."
    // components (also with a space inside, as ". ."), drive letters, a colon for a stream, and an
    // empty component from a doubled separator.
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeRelativeName(c.name), c.safe) << testing::PrintToString(std::wstring(c.name));
}

} // namespace
