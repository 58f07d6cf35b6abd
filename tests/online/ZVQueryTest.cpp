// The update check against version files on the loopback server, its due window and version
// comparison, and the statistics pages loaded through a fake page fetcher.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>
#include "AppFrame.h"
#include "OnlineTestSupport.h"
#include "RegPath.h"
#include "StatHtmlView.h"
#include "ZVQuery.h"

namespace {

using onlinetest::MaterialServer;

// Tests flip this between checks to simulate going offline, and TestOnline hands its value to
// every query set up by Configure; it is atomic because the checks that read it may run on the
// query's update thread.
std::atomic<bool> g_online{true};
bool TestOnline()
{
    return g_online.load();
}

TEST(ZVQuery, CompareVersionTakesPartsAsNumbersAndNeedsADifference)
{
    struct Case {
        const wchar_t* latest;
        bool newer;
    } cases[] = {
        {L"1.4.10", true},  {L"1.4.6", false},   {L"1.5.x", true},      {L"1.4.x", false},
        {L"1.4.6.1", false}, {L"1.4.5", false},  {L"2", true},          {L"0.9.9", false},
        {L"01.04.07", true}, {L"1..7", false},   {L"", false},          {L"1.4.7-beta", false},
        {L"1.4.99999999999999999999", true},     {L"1.4.7.", true},     {nullptr, false},
    };
    // The failure message prints the latest text, showing "(null)" for the null case, because a
    // wstring cannot be built from a null pointer.
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersionText(L"1.4.6", c.latest), c.newer) << testing::PrintToString(std::wstring(c.latest ? c.latest : L"(null)"));
    // A current version with an extra part is not older than its shorter prefix.
    EXPECT_FALSE(CompareVersionText(L"1.4.6.1", L"1.4.6"));
}

// Periods are in hours and last is in seconds. Exactly 72 hours is not due and 73 is, so the last
// check must be strictly older than the period. A future time, 0 and a negative value all count as
// due. With period 0, the same second is not due but one second earlier is.
TEST(ZVQuery, ACheckIsDueWhenTheLastIsUnsetInTheFutureOrOlderThanThePeriod)
{
    const int64_t now = 1800000000, hour = 3600;
    struct Case {
        int64_t last;
        int period;
        bool due;
    } cases[] = {
        {now - 71 * hour, 72, false}, {now - 72 * hour, 72, false}, {now - 73 * hour, 72, true},
        {now + 60, 72, true},         {0, 72, true},                {-5, 72, true},
        {now, 0, false},              {now - 1, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUpdateCheckDue(c.last, now, c.period), c.due) << (now - c.last) << " s, " << c.period << " h";
}

// The version is joined with '&' when the address already has a query and '?' when it has none. A
// trailing '?' or '&' is reused rather than doubled.
TEST(ZVQuery, StatisticsAddressesGetTheVersionAsOneMoreParameter)
{
    struct Case {
        const wchar_t* address;
        const wchar_t* url;
    } cases[] = {
        {L"http://s.example/a.php?p=1", L"http://s.example/a.php?p=1&ver=1.4.6"},
        {L"http://s.example/a.php", L"http://s.example/a.php?ver=1.4.6"},
        {L"http://s.example/a.php?", L"http://s.example/a.php?ver=1.4.6"},
        {L"http://s.example/a.php?p=1&", L"http://s.example/a.php?p=1&ver=1.4.6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(MakeStatisticsUrl(c.address, L"1.4.6").GetString()), c.url);
}

// The fixture gives each test an empty registry key, a hidden main window that can receive the
// new-version message, and a query aimed at the first two update sites on the loopback server.
class QueryTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Started());
        // The process id in the key keeps concurrently running test processes from sharing values.
        m_key = L"Software\\LumivoTest\\OnlineTests-" + std::to_wstring(GetCurrentProcessId());
        // The key is cleared before use in case an earlier run ended before its TearDown.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        m_root = L"HKCU\\" + m_key + L"\\";
        main = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        // Reset here because a previous test may have left the online flag false.
        g_online = true;
        Configure(query);
    }
    void TearDown() override
    {
        DestroyWindow(main);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
    }
    // The first base is tried before the second, so tests swap or replace them to choose which
    // site's file is read.
    void Configure(CZVQuery& q, const char* first = "/update1/", const char* second = "/update2/")
    {
        q.SetRegistryRoot(m_root.c_str());
        q.SetMainWnd(main);
        q.SetUpdateBases(server.Url(first).c_str(), server.Url(second).c_str());
        q.SetOnlineTest(&TestOnline);
        q.SetLanguageName(L"English");
    }
    // Returns "<missing>" both when the value is absent and when it cannot be read, which is what
    // the tests compare against.
    std::wstring Value(const wchar_t* name)
    {
        ALT::TString<wchar_t, 0, 8> text;
        return RegQueryString((m_root + name).c_str(), text, L"<missing>") ? text.GetString() : L"<missing>";
    }
    // Reads 0 when QueryPeriod is absent.
    DWORD Period()
    {
        DWORD period = 0;
        RegQueryDWord((m_root + L"QueryPeriod").c_str(), period, 0);
        return period;
    }
    // PM_REMOVE takes the message out of the queue, so each posted notice is seen once.
    bool NewVersionPosted()
    {
        MSG msg;
        return PeekMessageW(&msg, main, WM_ZVQUERY_NEWVERSION, WM_ZVQUERY_NEWVERSION, PM_REMOVE) != FALSE;
    }

    MaterialServer server;
    HWND main = nullptr;
    CZVQuery query;
    std::wstring m_key, m_root;
};

TEST_F(QueryTest, TheVersionFileOfTheFirstSiteThatAnswersReportsANewerRelease)
{
    EXPECT_TRUE(query.IsNewVersionExist());
    // Each site's version file is requested exactly once.
    EXPECT_EQ(server.CountRequests("/update1/LTVerInfo.txt"), 1);
    EXPECT_EQ(server.CountRequests("/update2/LTVerInfo.txt"), 1);
    EXPECT_TRUE(NewVersionPosted());
    EXPECT_EQ(std::wstring(query.GetLatestVersion().GetString()), L"1.4.10");
    EXPECT_EQ(std::wstring(query.GetLatestEXE().GetString()), L"http://www.lumivo.example/LumivoSetup.exe");
    EXPECT_EQ(std::wstring(query.GetLatestURL().GetString()), L"http://www.lumivo.example/download.html");
    EXPECT_EQ(std::wstring(query.GetLatestInfo().GetString()), L"Faster thumbnails");
    // Period, latest version and statistics addresses all come from the served file and land in
    // the registry under m_root.
    EXPECT_EQ(Period(), 48u);
    EXPECT_EQ(Value(L"DailyUseStat"), L"http://stats.lumivo.example/daily.php?p=shows");
    EXPECT_EQ(Value(L"FirstUseStat"), L"http://stats.lumivo.example/first.php");

    // A Chinese interface reads the file published for it.
    CZVQuery chinese;
    // With the bases swapped, update2 is asked first. The Chinese (Simplified) language name makes
    // the query read LTVerInfoCN.txt instead of LTVerInfo.txt.
    Configure(chinese, "/update2/", "/update1/");
    chinese.SetLanguageName(L"Chinese (Simplified)");
    EXPECT_TRUE(chinese.IsNewVersionExist());
    EXPECT_EQ(server.CountRequests("/update2/LTVerInfoCN.txt"), 1);
    EXPECT_EQ(std::wstring(chinese.GetLatestInfo().GetString()), L"Release notes CN");
}

TEST_F(QueryTest, AVersionFileWithoutAnInstallerStoresItsSettingsButReportsNothing)
{
    // 22 wide characters: the 21 of the address plus its terminator.
    RegSetPath((m_root + L"FirstUseStat").c_str(), L"http://first.example/", REG_SZ, 22 * sizeof(wchar_t));
    // Loaded before the check so the stored FirstUseStat is in force; the file from update3 must
    // not replace it.
    query.LoadSetting();
    Configure(query, "/update3/", "/update2/");
    EXPECT_FALSE(query.IsNewVersionExist());
    EXPECT_FALSE(NewVersionPosted());
    // update3 answered, so the second site is never asked, even though the file names no
    // installer.
    EXPECT_EQ(server.CountRequests("/update2/LTVerInfo.txt"), 0);
    EXPECT_EQ(Period(), 12u);
    EXPECT_EQ(Value(L"DailyUseStat"), L"http://stats.lumivo.example/daily.php?");
    EXPECT_EQ(Value(L"FirstUseStat"), L"http://first.example/");
    EXPECT_TRUE(query.GetLatestEXE().IsEmpty());
}

TEST_F(QueryTest, AVersionFileWithANegativePeriodKeepsThePeriodInForce)
{
    const DWORD stored = 12;
    RegSetPath((m_root + L"QueryPeriod").c_str(), &stored, REG_DWORD, sizeof stored);
    query.LoadSetting();
    // "-2147483648" is INT_MIN. Each pass replaces the served file and runs the check again, and
    // both the in-memory and the stored period must stay 12.
    for (const char* period : {"-5", "-2147483648"}) {
        testsupport::HttpFile file;
        file.body = std::make_shared<const std::string>(std::string("[Update]\r\nLatestVersion=1.0\r\nQueryPeriod=") +
                                                        period + "\r\n");
        server.ServeFile("/update1/LTVerInfo.txt", file);
        query.IsNewVersionExist();
        EXPECT_EQ(query.GetQueryPeriod(), 12) << period;
        EXPECT_EQ(Period(), 12u) << period;
    }
    // Nor does a stored value past the range of a period take effect.
    const DWORD edited = 0xFFFFFFF0u;
    // Read as a signed int, 0xFFFFFFF0 is -16, and LoadSetting leaves the period at 12.
    RegSetPath((m_root + L"QueryPeriod").c_str(), &edited, REG_DWORD, sizeof edited);
    query.LoadSetting();
    EXPECT_EQ(query.GetQueryPeriod(), 12);
}

TEST_F(QueryTest, AnUnreachableUpdateSiteChangesNothing)
{
    query.SetUpdateBases(onlinetest::kDeadBase, onlinetest::kDeadBase);
    char buffer[64];
    // ReadURLFile returns nonzero on failure and leaves the buffer as an empty string.
    EXPECT_NE(query.ReadURLFile(buffer, "LTVerInfo.txt", sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(query.IsNewVersionExist());
    EXPECT_FALSE(NewVersionPosted());
    // A failed check writes nothing to the registry.
    EXPECT_EQ(Value(L"QueryPeriod"), L"<missing>");
    EXPECT_EQ(Value(L"DailyUseStat"), L"<missing>");
}

TEST_F(QueryTest, AVersionFileLargerThanTheBufferIsCutAndTerminated)
{
    char buffer[16];
    // The buffer is pre-filled with 'x' so a missing terminator would make the string compare
    // fail.
    memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(query.ReadURLFile(buffer, "LTVerInfo.txt", sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "[Update]\r\nLates"); // 15 bytes and the terminator
}

// Three phases. A check 71 hours old is not due, so no request is made. With the key cleared but
// the computer offline, nothing is asked and no time is stored. Online, the check runs, stores a
// time no earlier than now and posts the notice.
TEST_F(QueryTest, TheStartupCheckRunsOnlyWhenDueAndOnline)
{
    const int64_t now = int64_t(_time64(nullptr));
    const int64_t recent = now - 71 * 3600;
    // The last check time is a 64-bit count of seconds stored as REG_QWORD.
    RegSetPath((m_root + L"LastCheckUpdate").c_str(), &recent, REG_QWORD, sizeof recent);
    query.CheckUpdateStartup();
    query.WaitUpdateThread();
    EXPECT_TRUE(server.Requests().empty());

    // Clearing the key removes LastCheckUpdate, so the next check is due.
    RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
    g_online = false;
    query.CheckUpdateStartup();
    query.WaitUpdateThread();
    EXPECT_TRUE(server.Requests().empty());
    int64_t last = 0;
    // RegQueryPath returns the number of bytes read, 0 when the value is absent.
    EXPECT_EQ(RegQueryPath((m_root + L"LastCheckUpdate").c_str(), &last, sizeof last), 0u);

    g_online = true;
    query.CheckUpdateStartup();
    query.WaitUpdateThread();
    EXPECT_EQ(RegQueryPath((m_root + L"LastCheckUpdate").c_str(), &last, sizeof last), sizeof last);
    EXPECT_GE(last, now);
    EXPECT_TRUE(NewVersionPosted());
}

// The handler holds the reply for 8 s. Destroying the query must still return within 2 s, post no
// notice and never try the second site.
TEST_F(QueryTest, DestroyingTheQueryStopsItsCheckAtOnce)
{
    std::atomic<bool> asked{false};
    server.Handle("/slow/LTVerInfo.txt", [&](const testsupport::HttpRequestSeen&, testsupport::HttpReplyChannel& reply) {
        asked = true;
        reply.Pause(8000);
    });
    auto doomed = std::make_unique<CZVQuery>();
    Configure(*doomed, "/slow/", "/update2/");
    doomed->CheckUpdateStartup();
    // Waits until the request has reached the server, so the destruction happens while the
    // download is in progress.
    ASSERT_TRUE(PumpUntil([&] { return asked.load(); }));
    const ULONGLONG start = GetTickCount64();
    doomed.reset();
    EXPECT_LT(GetTickCount64() - start, 2000u);
    EXPECT_FALSE(NewVersionPosted());
    EXPECT_EQ(server.CountRequests("/update2/LTVerInfo.txt"), 0);
}

// Records the pages asked for instead of loading them.
class RecordingFetcher : public appframe::PageFetcher {
public:
    // The cancel flag is ignored and every URL counts as loaded.
    bool Fetch(const std::wstring& url, const std::atomic<bool>&) override
    {
        std::lock_guard<std::mutex> guard(lock);
        urls.push_back(url);
        return true;
    }
    // Returns a sorted copy under the lock, so the order in which pages were fetched does not
    // matter to the comparisons.
    std::vector<std::wstring> Urls()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::wstring> sorted = urls;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    std::mutex lock;
    std::vector<std::wstring> urls;
};

// Statistics views are children of the main window with ZVQUERY_STAT_VIEW_ID; none left means
// every view has loaded its page and gone.
bool HasStatViews(HWND main)
{
    return GetDlgItem(main, ZVQUERY_STAT_VIEW_ID) != nullptr;
}

TEST_F(QueryTest, TheFirstRunOfADayLoadsTheFirstUseAndDailyPagesOnce)
{
    RecordingFetcher fetcher;
    // The previous fetcher is kept so it can be put back at the end.
    appframe::PageFetcher* before = appframe::SetPageFetcher(&fetcher);
    const wchar_t first[] = L"http://stats.example/first.php";
    const wchar_t daily[] = L"http://stats.example/daily.php?id=7";
    RegSetPath((m_root + L"FirstUseStat").c_str(), first, REG_SZ, sizeof first);
    RegSetPath((m_root + L"DailyUseStat").c_str(), daily, REG_SZ, sizeof daily);
    query.LoadSetting();

    g_online = false;
    // Offline, Statistics loads nothing and records no LastUse.
    query.Statistics();
    EXPECT_EQ(Value(L"LastUse"), L"<missing>");

    g_online = true;
    query.Statistics();
    EXPECT_TRUE(PumpUntil([&] { return fetcher.Urls().size() == 2 && !HasStatViews(main); }));
    EXPECT_EQ(fetcher.Urls(), (std::vector<std::wstring>{L"http://stats.example/daily.php?id=7&ver=1.4.6",
                                                         L"http://stats.example/first.php?ver=1.4.6"}));
    // LastUse holds a ten-character date, the same form as "2000-01-01" below.
    EXPECT_EQ(Value(L"LastUse").size(), 10u);

    // A second run on the same day must add no loads, so the test pumps messages for a while and
    // checks the count again.
    query.Statistics();
    PumpFor(200);
    EXPECT_EQ(fetcher.Urls().size(), 2u);

    // A later day that is not the first loads the daily page only.
    RegSetPath((m_root + L"LastUse").c_str(), L"2000-01-01", REG_SZ, 11 * sizeof(wchar_t));
    query.Statistics();
    EXPECT_TRUE(PumpUntil([&] { return fetcher.Urls().size() == 3 && !HasStatViews(main); }));
    appframe::SetPageFetcher(before);
}

// A statistics view that counts its deletions and may refuse its creation.
int g_viewsDeleted = 0;
enum class Refusal { None, PreCreate, Create };

// Makes window creation fail either in PreCreateWindow or by returning -1 from WM_CREATE, which
// makes CreateWindow fail.
class RefusingView : public CStatHtmlView {
public:
    RefusingView(HWND owner, Refusal refusal) : CStatHtmlView(owner), m_refusal(refusal) {}
    ~RefusingView() override { ++g_viewsDeleted; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        return m_refusal != Refusal::PreCreate && CStatHtmlView::PreCreateWindow(cs);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE && m_refusal == Refusal::Create)
            return -1;
        return CStatHtmlView::WindowProc(message, wParam, lParam);
    }

private:
    Refusal m_refusal;
};

TEST_F(QueryTest, AStatisticsViewThatCannotBeMadeIsDeletedOnce)
{
    RecordingFetcher fetcher;
    appframe::PageFetcher* before = appframe::SetPageFetcher(&fetcher);
    const struct {
        bool owner;
        Refusal refusal;
        bool made;
    } cases[] = {
        {false, Refusal::None, false},
        {true, Refusal::PreCreate, false},
        {true, Refusal::Create, false},
        {true, Refusal::None, true}, // made, and gone once its page is loaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.refusal));
        g_viewsDeleted = 0;
        // Created with new and never deleted here. Whatever Active returns, the view must delete
        // itself. Without an owner window it is never made.
        EXPECT_EQ((new RefusingView(c.owner ? main : nullptr, c.refusal))->Active(L"http://stats.example/a.php"), c.made);
        EXPECT_TRUE(PumpUntil([&] { return g_viewsDeleted > 0 && !HasStatViews(main); }));
        // Extra pumping gives a second deletion time to show up before the count is checked.
        PumpFor(100);
        EXPECT_EQ(g_viewsDeleted, 1);
    }
    appframe::SetPageFetcher(before);
}

} // namespace
