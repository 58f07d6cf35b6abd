// The online client against a loopback server: the directory and its cache, the file-list pages,
// the mirrored cache folders, and answers of a server that tries to do harm.
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include "LoopbackHttpServer.h"
#include "LumivoShowsClient.h"
#include "LumivoShowsClientUI.h"
#include "TestSupport.h"

namespace {

using testsupport::HttpFile;
using testsupport::TempFolder;

// Backdates a file's times, so that the age test sees it that old.
void AgeFile(const std::wstring& path, int hours)
{
    // Only FILE_WRITE_ATTRIBUTES is asked for, which is all SetFileTime needs.
    // FILE_FLAG_BACKUP_SEMANTICS lets the same call open a folder as well as a file. The sharing
    // flags let it open a file that another handle holds for reading or writing.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A fatal assertion in a void helper returns only from the helper. The calling test records
    // the failure and goes on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value;
    value.LowPart = now.dwLowDateTime;
    value.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond ticks, so an hour is 3600 * 10,000,000 ticks. For 25 hours
    // that is 900,000,000,000 ticks, far past an int, so the product is formed in 64 bits from the
    // start.
    value.QuadPart -= uint64_t(hours) * 3600 * 10000000;
    FILETIME then = {value.LowPart, value.HighPart};
    // Creation, access and write times all get the backdated value, so the client sees the same
    // age whichever of them it reads.
    SetFileTime(file, &then, &then, &then);
    CloseHandle(file);
}

// Writes a file, making its folders first.
bool PutFile(const std::wstring& path, const std::string& bytes)
{
    // For a path that begins with a drive such as C:\, the search starts past it. Each prefix that
    // ends at a backslash is then created in turn, parents before children. For
    // C:\t\Dir\A\FileList.xml that is C:\t, C:\t\Dir and C:\t\Dir\A. A folder that already exists
    // just fails the call, and that failure is ignored.
    for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    return TempFolder::Put(path, bytes);
}

bool Exists(const std::wstring& path)
{
    // Any attributes count, so a folder exists here as much as a file.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Pictures(const std::vector<std::string>& names)
{
    // Each name becomes one picture whose Path lies under folder A and whose caption is the name
    // itself, with fixed dimensions and sizes. The tests compare captions, so the fixed values
    // never matter to them.
    std::string text = "<FileList>";
    for (const std::string& name : names)
        text += "<P Path=\"A/" + name + "\" Name=\"" + name + "\" Width=\"40\" Height=\"30\" SizeS=\"1\" SizeM=\"2\" "
                "SizeL=\"3\" SizeF=\"4\"/>";
    return text + "</FileList>";
}

// Records what the client tells the program.
class RecordingUI : public CLumivoClientUI {
public:
    int SetTitle(const wchar_t*) override { return 1; }
    void OnUpdateBegin() override { ++begun; }
    void OnUpdateEnd() override { ++ended; }
    void ShowFolder(const wchar_t*) override { ++shown; }
    void OnDirectoryUpdated() override { ++updated; }
    // The counters are atomic so the test can read what the client's update thread may still be
    // adding to.
    std::atomic<int> begun{0}, ended{0}, shown{0}, updated{0};
};

class OnlineClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The server must be listening before its URL is taken, since the URL comes from the
        // server.
        ASSERT_TRUE(server.Start());
        const std::string url = server.Url("/");
        // The URL is widened byte by byte, which keeps an ASCII URL unchanged.
        client.SetServerUrl(std::wstring(url.begin(), url.end()).c_str());
        client.SetLocalFolder(cache.Root().c_str());
        client.SetUserAgent("Kelquay/1.00");
    }
    void Serve(const std::string& target, const std::string& text)
    {
        HttpFile file;
        // The server gets the text through a shared pointer to const, so it can answer the same
        // body to every request.
        file.body = std::make_shared<const std::string>(text);
        server.ServeFile(target, file);
    }
    std::wstring Dir(const std::wstring& relative = L"") const
    {
        // The cache's Dir folder mirrors the server's directory, so Dir(L"A") is the local path
        // that stands for online folder A.
        return relative.empty() ? cache.At(L"Dir") : cache.At(L"Dir\\" + relative);
    }
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        for (const auto& request : server.Requests())
            targets.push_back(request.target);
        return targets;
    }
    std::vector<std::wstring> FileNames(const std::wstring& folder)
    {
        // FindFolder returns a pointer into the client's folder tree. The lock is held while the
        // names are copied out, and the pointer is not kept after it.
        std::lock_guard<std::recursive_mutex> lock(client.Lock());
        std::vector<std::wstring> names;
        if (PicDirFolder* found = client.FindFolder(folder))
            for (const PicDirFile& file : found->vecFiles)
                names.push_back(file.strName.GetString());
        return names;
    }
    bool HasFolder(const std::wstring& path)
    {
        std::lock_guard<std::recursive_mutex> lock(client.Lock());
        return client.FindFolder(path) != nullptr;
    }
    struct CopyCase {
        const wchar_t* name;
        bool cached;
    };
    // The names asked for many at once and one at a time: both answer as the cases say, or
    // none cached with noneCached.
    void ExpectLocalCopies(const std::vector<CopyCase>& cases, bool noneCached = false)
    {
        std::vector<const wchar_t*> names;
        for (const CopyCase& c : cases)
            names.push_back(c.name);
        // The answers are checked to be as many as the names before they are indexed. The same
        // cases are then asked one at a time, so the batch call and HasLocalCopy must agree name
        // by name.
        const std::vector<bool> cached = client.HasLocalCopies(names);
        ASSERT_EQ(cached.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            // noneCached turns every expectation to false, so one case list serves a full cache
            // and an empty one.
            const bool expected = cases[i].cached && !noneCached;
            EXPECT_EQ(cached[i], expected) << cases[i].name;
            EXPECT_EQ(client.HasLocalCopy(cases[i].name), expected) << cases[i].name;
        }
    }

    TempFolder cache;
    testsupport::LoopbackHttpServer server;
    CLumivoShowsClient client;
};

TEST_F(OnlineClientTest, FreshCachedDirectoryIsReadWithoutRequestUnlessForced)
{
    ASSERT_TRUE(PutFile(Dir(L"PicDir.xml"), "<Root><F Name=\"Cached\"/></Root>"));
    // An hour old is fresh, so the next refresh reads this copy and makes no request.
    AgeFile(Dir(L"PicDir.xml"), 1);
    Serve("/PicDir.xml", "<Root><F Name=\"Served\"/></Root>");

    EXPECT_TRUE(client.RefreshDirectoryList(0));
    EXPECT_EQ(server.CountRequests("/PicDir.xml"), 0);
    EXPECT_TRUE(HasFolder(L"Cached"));

    // A forced fetch asks even when the copy is fresh. The served tree then replaces the cached
    // one whole, which is why Cached is gone.
    EXPECT_TRUE(client.RefreshDirectoryList(ONLINE_FORCE_FETCH));
    EXPECT_EQ(server.CountRequests("/PicDir.xml"), 1);
    EXPECT_TRUE(HasFolder(L"Served"));
    EXPECT_FALSE(HasFolder(L"Cached"));

    // A day old, the copy is fetched again without being asked.
    AgeFile(Dir(L"PicDir.xml"), 25);
    // Backdating the copy by 25 hours puts it past a day, so an unforced refresh fetches it again:
    // a second request.
    EXPECT_TRUE(client.RefreshDirectoryList(0));
    EXPECT_EQ(server.CountRequests("/PicDir.xml"), 2);
}

TEST_F(OnlineClientTest, PagesAreReadNewestFirst)
{
    struct Case {
        int pages;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {3, {"/PicDir.xml", "/A/FileList2.xml", "/A/FileList1.xml", "/A/FileList.xml"}},
        {1, {"/PicDir.xml", "/A/FileList.xml"}},
        {0, {"/PicDir.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        // Each case has its own cache and server, so no cached copy or earlier request carries
        // over between page counts.
        TempFolder caseCache;
        testsupport::LoopbackHttpServer caseServer;
        ASSERT_TRUE(caseServer.Start());
        HttpFile directory;
        directory.body = std::make_shared<const std::string>("<Root><F Name=\"A\" FLC=\"" + std::to_string(c.pages) +
                                                             "\"/></Root>");
        caseServer.ServeFile("/PicDir.xml", directory);
        for (const char* page : {"/A/FileList.xml", "/A/FileList1.xml", "/A/FileList2.xml"}) {
            HttpFile list;
            // page + 3 skips "/A/", so each page lists one picture named after its own file, such
            // as FileList1.xml.
            list.body = std::make_shared<const std::string>(Pictures({std::string(page + 3)}));
            caseServer.ServeFile(page, list);
        }
        CLumivoShowsClient caseClient;
        const std::string url = caseServer.Url("/");
        caseClient.SetServerUrl(std::wstring(url.begin(), url.end()).c_str());
        caseClient.SetLocalFolder(caseCache.Root().c_str());

        // The folder is unknown until the directory is read, so PicDir.xml is always the first
        // request, and with FLC 0 it is the only one.
        EXPECT_TRUE(caseClient.LoadFileList(caseCache.At(L"Dir\\A").c_str(), kOnlineOpenAll, 0));
        std::vector<std::string> targets;
        for (const auto& request : caseServer.Requests())
            targets.push_back(request.target);
        EXPECT_EQ(targets, c.expected);
    }
}

TEST_F(OnlineClientTest, RereadingTheNewestPageStartsTheListAgainInOrder)
{
    Serve("/PicDir.xml", "<Root><F Name=\"A\" FLC=\"2\"/></Root>");
    Serve("/A/FileList1.xml", Pictures({"n1", "n2"}));
    Serve("/A/FileList.xml", Pictures({"o1", "o2"}));
    const std::vector<std::wstring> expected = {L"n1", L"n2", L"o1", L"o2"};

    // The newest page comes first, so n1 and n2 lead o1 and o2. Loading the same two pages again
    // must rebuild that list rather than append to it.
    ASSERT_TRUE(client.LoadFileList(Dir(L"A").c_str(), 2, 0));
    EXPECT_EQ(FileNames(L"A"), expected);
    ASSERT_TRUE(client.LoadFileList(Dir(L"A").c_str(), 2, 0));
    EXPECT_EQ(FileNames(L"A"), expected);

    // One more page than the folder has changes nothing.
    ASSERT_TRUE(client.LoadFileList(nullptr, 3, 0));
    EXPECT_EQ(FileNames(L"A"), expected);
    EXPECT_EQ(client.GetPagesLoaded(), 2);
}

TEST_F(OnlineClientTest, FolderOpensWithCachedPagesAndAtLeastAHundredPictures)
{
    Serve("/PicDir.xml", "<Root><F Name=\"A\" FLC=\"5\"/></Root>");
    for (int page = 0; page < 5; ++page) {
        std::vector<std::string> names;
        for (int i = 0; i < 50; ++i)
            names.push_back("p" + std::to_string(page) + "_" + std::to_string(i));
        Serve(page ? "/A/FileList" + std::to_string(page) + ".xml" : "/A/FileList.xml", Pictures(names));
    }
    ASSERT_TRUE(client.LoadFileList(Dir(L"A").c_str(), kOnlineOpenAll, 0));
    EXPECT_EQ(FileNames(L"A").size(), 100u);
    // Opening all stops after two of the five pages, the first count that reaches 100 pictures
    // when each page holds 50.
    EXPECT_EQ(client.GetPagesLoaded(), 2);

    // "Download More": one page more each time, down to the last.
    for (int pages = 3; pages <= 5; ++pages) {
        // Each step asks for one page beyond those loaded, adding 50 older pictures to the end.
        ASSERT_TRUE(client.LoadFileList(nullptr, client.GetPagesLoaded() + 1, 0));
        EXPECT_EQ(FileNames(L"A").size(), size_t(pages * 50));
    }
    // p0_49, the last picture of the oldest page, ends the list once all five pages are in.
    EXPECT_EQ(FileNames(L"A").back(), L"p0_49");

    // Now every page is cached: opening again reads them all, with no request.
    const size_t before = server.Requests().size();
    // With every page cached and fresh, opening all reads all 250 pictures and makes no request.
    ASSERT_TRUE(client.LoadFileList(Dir(L"A").c_str(), kOnlineOpenAll, 0));
    EXPECT_EQ(FileNames(L"A").size(), 250u);
    EXPECT_EQ(server.Requests().size(), before);
}

TEST_F(OnlineClientTest, CachedPagesAreFiledNewestFirstAndStopAtAnUnreadableOne)
{
    Serve("/PicDir.xml", "<Root><F Name=\"A\" FLC=\"6\"/></Root>");
    std::vector<std::wstring> expected;
    for (int page = 5; page >= 0; --page) {
        const std::wstring file = page ? L"A\\FileList" + std::to_wstring(page) + L".xml" : L"A\\FileList.xml";
        const std::string stem = "p" + std::to_string(page) + "_";
        ASSERT_TRUE(PutFile(Dir(file), Pictures({stem + "0", stem + "1", stem + "2"})));
        for (int i = 0; i < 3; ++i)
            expected.push_back(std::wstring(stem.begin(), stem.end()) + std::to_wstring(i));
    }
    // A copy older than a day is asked for again and its new list is read.
    AgeFile(Dir(L"A\\FileList3.xml"), 48);
    Serve("/A/FileList3.xml", Pictures({"new3"}));
    // Pages 5 and 4 fill places 0 to 5, so page 3's three pictures sit at places 6 to 8. The
    // refetched page puts its one picture, new3, there instead.
    expected.erase(expected.begin() + 6, expected.begin() + 9);
    expected.insert(expected.begin() + 6, L"new3");

    ASSERT_TRUE(client.LoadFileList(Dir(L"A").c_str(), kOnlineOpenAll, 0));
    EXPECT_EQ(FileNames(L"A"), expected);
    EXPECT_EQ(client.GetPagesLoaded(), 6);
    EXPECT_EQ(server.CountRequests("/A/FileList3.xml"), 1);

    // An unreadable page ends the open; the pages before it stay listed in order.
    ASSERT_TRUE(PutFile(Dir(L"A\\FileList2.xml"), "not a list"));
    // The cached page 2 no longer parses, so the open fails after pages 5, 4 and 3. That leaves 3
    // + 3 + 1 = 7 names and three loaded pages.
    EXPECT_FALSE(client.LoadFileList(Dir(L"A").c_str(), kOnlineOpenAll, 0));
    EXPECT_EQ(FileNames(L"A"), std::vector<std::wstring>(expected.begin(), expected.begin() + 7));
    EXPECT_EQ(client.GetPagesLoaded(), 3);
}

TEST_F(OnlineClientTest, OpeningAFolderOfCachedPagesAsksOnlyForThoseADayOld)
{
    // Each case has a folder of its own with twelve cached pages (two pictures each); the aged
    // ones are served anew with one picture.
    struct Case {
        std::vector<int> aged;
    };
    // Each entry lists the pages to age for folder C<index>, from none to all twelve, both in runs
    // and apart.
    const Case cases[] = {{{}}, {{11, 10, 1}}, {{9, 5, 0}}, {{10, 8, 6, 4, 2}},
                          {{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}}};
    const int pages = 12;
    std::string directory = "<Root>";
    for (size_t c = 0; c < std::size(cases); ++c)
        directory += "<F Name=\"C" + std::to_string(c) + "\" FLC=\"" + std::to_string(pages) + "\"/>";
    Serve("/PicDir.xml", directory + "</Root>");

    for (size_t c = 0; c < std::size(cases); ++c) {
        const std::string folder = "C" + std::to_string(c);
        SCOPED_TRACE(folder);
        const std::wstring local(folder.begin(), folder.end());
        std::vector<std::wstring> expected;
        std::vector<std::string> asked;
        // Only what the client should show goes into expected: the cached pair for a fresh page,
        // the served single picture for an aged one.
        auto list = [&expected](const std::vector<std::string>& names) {
            for (const std::string& name : names)
                expected.push_back(std::wstring(name.begin(), name.end()));
            return Pictures(names);
        };
        // Pages are written from the newest down, so expected and asked are in the order the
        // client reads. For case 1 the requests are FileList11, FileList10 and then FileList1 of
        // folder C1.
        for (int page = pages - 1; page >= 0; --page) {
            const std::string name = page ? "FileList" + std::to_string(page) + ".xml" : "FileList.xml";
            const std::wstring file = local + L"\\" + std::wstring(name.begin(), name.end());
            const std::string stem = std::to_string(page) + ".";
            const std::string target = "/" + folder + "/" + name;
            if (std::count(cases[c].aged.begin(), cases[c].aged.end(), page)) {
                ASSERT_TRUE(PutFile(Dir(file), Pictures({stem + "a", stem + "b"})));
                AgeFile(Dir(file), 25);
                Serve(target, list({stem + "new"}));
                asked.push_back(target);
            } else {
                ASSERT_TRUE(PutFile(Dir(file), list({stem + "a", stem + "b"})));
                // A fresh page is also served with other content. If the client fetched it anyway,
                // its names or the request list would show it.
                Serve(target, Pictures({stem + "new"}));
            }
        }
        auto folderTargets = [&] {
            std::vector<std::string> targets;
            for (const std::string& target : Targets())
                if (target.compare(0, folder.size() + 2, "/" + folder + "/") == 0)
                    targets.push_back(target);
            return targets;
        };

        ASSERT_TRUE(client.LoadFileList(Dir(local).c_str(), kOnlineOpenAll, 0));
        EXPECT_EQ(folderTargets(), asked);
        EXPECT_EQ(FileNames(local), expected);
        EXPECT_EQ(client.GetPagesLoaded(), pages);

        // The fetched copies are new now: the next open asks for nothing.
        ASSERT_TRUE(client.LoadFileList(Dir(local).c_str(), kOnlineOpenAll, 0));
        EXPECT_EQ(folderTargets(), asked);
        EXPECT_EQ(FileNames(local), expected);
    }
}

TEST_F(OnlineClientTest, LocalFoldersMirrorTheDirectory)
{
    ASSERT_TRUE(PutFile(Dir(L"Gone\\Inner\\FileList.xml"), "<FileList/>"));
    ASSERT_TRUE(PutFile(Dir(L"Kept\\FileList.xml"), "<FileList/>"));
    Serve("/PicDir.xml", "<Root><F Name=\"Kept\"/><F Name=\"New\"><F Name=\"Two\"><F Name=\"Three\"/></F></F></Root>");

    // The forced update removes Gone with everything inside it. It keeps Kept's cached page and
    // creates the nested New\Two\Three folders.
    ASSERT_TRUE(client.UpdateDirectory(ONLINE_FORCE_FETCH));
    EXPECT_FALSE(Exists(Dir(L"Gone")));
    EXPECT_TRUE(Exists(Dir(L"Kept\\FileList.xml")));
    EXPECT_TRUE(Exists(Dir(L"New\\Two\\Three")));
    EXPECT_TRUE(client.IsReady());
}

TEST_F(OnlineClientTest, PictureInAnyCachedSizeCountsAsCached)
{
    // File\F and File\S are size folders, while a file directly in File is only a thumbnail.
    ASSERT_TRUE(PutFile(cache.At(L"File\\F\\only-full.jpg"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\S\\only-small.jpg"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\thumb-only.jpg"), "x"));
    struct Case {
        const wchar_t* name;
        bool cached;
    };
    const Case cases[] = {
        {L"only-full.jpg", true}, {L"only-small.jpg", true}, {L"thumb-only.jpg", false}, {L"none.jpg", false},
        {L"..\\F\\only-full.jpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client.HasLocalCopy(c.name), c.cached) << c.name;
}

TEST_F(OnlineClientTest, ManyNamesAtOnceAnswerAsOneAtATime)
{
    ASSERT_TRUE(PutFile(cache.At(L"File\\F\\only-full.jpg"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\S\\only-small.jpg"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\M\\Mixed Case.JPG"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\L\\sub\\deep.jpg"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\thumb-only.jpg"), "x"));
    ASSERT_TRUE(PutFile(cache.At(L"File\\L\\folder.jpg\\inside.jpg"), "x"));
    const std::vector<CopyCase> cases = {
        {L"only-full.jpg", true}, {L"ONLY-SMALL.jpg", true}, {L"mixed case.jpg", true}, {L"sub\\deep.jpg", true},
        {L"sub/deep.jpg", true}, {L"thumb-only.jpg", false}, {L"none.jpg", false}, {L"folder.jpg", false},
        {L"..\\F\\only-full.jpg", false}, {L"", false}, {L"con.jpg", false},
    };
    ExpectLocalCopies(cases);
    // Nothing cached at all: no size folder to list.
    TempFolder empty;
    client.SetLocalFolder(empty.Root().c_str());
    // The empty cache has no size folders at all, and every name must answer false rather than
    // fail.
    ExpectLocalCopies(cases, true);
}

TEST_F(OnlineClientTest, DownloadedPicturesMatchAsTheFileSystemMatchesNames)
{
    // Case does not count, for other letters than ASCII too; a letter written as a base and a
    // combining accent is another name than the same letter in one character.
    for (const wchar_t* file :
         {L"M\\Holiday.JPG", L"S\\\u00c4pfel.jpg", L"F\\Caf\u00e9.jpg", L"L\\Noe\u0308l.jpg", L"thumb.jpg"})
        ASSERT_TRUE(PutFile(cache.At(std::wstring(L"File\\") + file), "x")) << file;
    const std::vector<CopyCase> cases = {
        {L"Holiday.JPG", true}, {L"holiday.jpg", true}, {L"HOLIDAY.jpg", true}, {L"Holiday.jpeg", false},
        {L"\u00c4pfel.jpg", true}, {L"\u00e4pfel.jpg", true}, {L"\u00c4PFEL.JPG", true}, {L"A\u0308pfel.jpg", false},
        {L"Apfel.jpg", false}, {L"Caf\u00e9.jpg", true}, {L"CAF\u00c9.JPG", true}, {L"Cafe\u0301.jpg", false},
        {L"Cafe.jpg", false}, {L"Noe\u0308l.jpg", true}, {L"NOE\u0308L.JPG", true}, {L"No\u00ebl.jpg", false},
        {L"thumb.jpg", false}, {L"sub\\holiday.jpg", false},
    };
    ExpectLocalCopies(cases);

    // A cache bound for the first time has its size folders, and nothing in them: thumbnails,
    // pages and an empty folder are no downloaded picture.
    TempFolder fresh;
    // Binding a cache creates its four size folders, as the loop below checks.
    client.SetLocalFolder(fresh.Root().c_str());
    for (const wchar_t* size : {L"S", L"M", L"L", L"F"})
        EXPECT_TRUE(Exists(fresh.At(std::wstring(L"File\\") + size))) << size;
    // A thumbnail and a page that lists holiday.jpg are both outside the size folders, so neither
    // counts.
    ASSERT_TRUE(PutFile(fresh.At(L"File\\holiday.jpg"), "x"));
    ASSERT_TRUE(PutFile(fresh.At(L"Dir\\A\\FileList.xml"), Pictures({"holiday.jpg"})));
    ExpectLocalCopies(cases, true);
    // An empty subfolder does not make sub\holiday.jpg, or any other name, a cached picture.
    ASSERT_TRUE(CreateDirectoryW(fresh.At(L"File\\S\\sub").c_str(), nullptr));
    ExpectLocalCopies(cases, true);
}

TEST_F(OnlineClientTest, BackslashesAreSentAsSlashesAndWrittenAsBackslashes)
{
    Serve("/A/B/t.jpg", "thumb");
    // The local path mixes a forward slash into a backslash path, yet the file lands under the
    // backslash form.
    KQStringW local = (cache.At(L"File") + L"/sub/t.jpg").c_str();
    EXPECT_EQ(client.DownloadFile(ONLINE_PREVIEW, L"A\\B\\t.jpg", -1, local), 0);
    EXPECT_EQ(Targets(), std::vector<std::string>{"/A/B/t.jpg"});
    EXPECT_EQ(TempFolder::Get(cache.At(L"File\\sub\\t.jpg")), "thumb");
    // Present, so never fetched again with a negative age.
    EXPECT_EQ(client.DownloadFile(ONLINE_PREVIEW, L"A/B/t.jpg", -1, local), 0);
    EXPECT_EQ(server.CountRequests("/A/B/t.jpg"), 1);
}

TEST_F(OnlineClientTest, DirectoryWithoutRootKeepsTheOldOne)
{
    Serve("/PicDir.xml", "<Root><F Name=\"A\"/></Root>");
    ASSERT_TRUE(client.UpdateDirectory(0));
    // The answers have the wrong root element, an empty body and an unclosed element. Each fails
    // the update and leaves folder A both in the tree and on disk.
    for (const char* answer : {"<Other><F Name=\"B\"/></Other>", "", "<Root><F Name=\"B\""}) {
        Serve("/PicDir.xml", answer);
        EXPECT_FALSE(client.UpdateDirectory(ONLINE_FORCE_FETCH)) << answer;
        EXPECT_TRUE(HasFolder(L"A"));
        EXPECT_TRUE(Exists(Dir(L"A")));
    }
}

TEST_F(OnlineClientTest, UnsafeNamesAreSkipped)
{
    // A folder beside the cache that a name could reach.
    TempFolder outside;
    ASSERT_TRUE(PutFile(outside.At(L"Documents\\keep.txt"), "mine"));
    // The name climbs three levels from the cache's Dir and then names the sibling folder outside.
    // Joined with \Documents it would reach keep.txt if it were followed.
    const std::wstring up = L"..\\..\\..\\" + outside.Root().substr(outside.Root().find_last_of(L'\\') + 1);
    std::string upName(up.begin(), up.end());
    Serve("/PicDir.xml", "<Root><F Name=\"" + upName + "\\Documents\"/><F Name=\"..\\..\\x\"/><F Name=\"CON\"/>"
                         "<F Name=\"nul.txt\"/><F Name=\"a\\b\"/><F Name=\"C:x\"/><F Name=\"\"/>"
                         "<F Name=\"ok\" FLC=\"1\"/></Root>");
    // Of the four pictures, only fine stays. The others give a climbing path, a device name and a
    // path that ends in a slash.
    Serve("/ok/FileList.xml", "<FileList><P Path=\"..\\..\\evil.jpg\" Name=\"e1\"/><P Path=\"ok/COM1.jpg\" Name=\"e2\"/>"
                              "<P Path=\"ok/\" Name=\"e3\"/><P Path=\"ok/fine.jpg\" Name=\"fine\"/></FileList>");

    ASSERT_TRUE(client.LoadFileList(Dir(L"ok").c_str(), kOnlineOpenAll, 0));
    std::vector<std::wstring> listed = cache.List(L"Dir");
    std::sort(listed.begin(), listed.end());
    // Only the directory file and the one safe folder may appear under Dir. Nothing is created for
    // the refused names.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"PicDir.xml", L"ok"}));
    EXPECT_EQ(FileNames(L"ok"), std::vector<std::wstring>{L"fine"});
    EXPECT_EQ(TempFolder::Get(outside.At(L"Documents\\keep.txt")), "mine");
    // A path that climbs out of the Dir root is no online folder.
    EXPECT_FALSE(client.LoadFileList((Dir() + L"\\..\\File").c_str(), 1, 0));
    // Dir()+x names a sibling whose name begins with Dir, so starting with the Dir root's text is
    // not enough to make a path online.
    EXPECT_FALSE(client.IsOnlinePath((Dir() + L"x").c_str()));
}

TEST_F(OnlineClientTest, PicturePathsThatLeaveTheCacheAreRefusedWhateverTheirCaption)
{
    struct Case {
        const char* path;
        bool listed;
    };
    const Case cases[] = {
        {"..\\x.jpg", false}, {"a/../../x.jpg", false}, {"/abs.jpg", false}, {"\\abs.jpg", false},
        {"C:\\x.jpg", false}, {"C:x.jpg", false},       {"a/b:c.jpg", false}, {"a/NUL.jpg", false},
        {"lpt9", false},       {"a/ .. /x.jpg", false},  {"a//x.jpg", false},  {"a/x?.jpg", false},
        {"a/x.jpg", true},     {"a/..x.jpg", true},      {"a/CONSOLE.jpg", true},
    };
    std::string page = "<FileList>";
    std::vector<std::wstring> expected;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // The caption is only shown, so a hostile one does not refuse a picture.
        const std::string caption = (i % 2 ? "..\\" : "CON:") + std::to_string(i);
        page += "<P Path=\"" + std::string(cases[i].path) + "\" Name=\"" + caption + "\"/>";
        if (cases[i].listed)
            expected.emplace_back(caption.begin(), caption.end());
    }
    Serve("/PicDir.xml", "<Root><F Name=\"a\" FLC=\"1\"/></Root>");
    Serve("/a/FileList.xml", page + "</FileList>");

    ASSERT_TRUE(client.LoadFileList(Dir(L"a").c_str(), kOnlineOpenAll, 0));
    EXPECT_EQ(FileNames(L"a"), expected);
}

TEST_F(OnlineClientTest, HostileSizesAndNestingAreBounded)
{
    std::string deep;
    const int levels = 10000;
    for (int i = 0; i < levels; ++i)
        deep += "<F Name=\"d\">";
    for (int i = 0; i < levels; ++i)
        deep += "</F>";
    // The page count 2147483648 does not fit in 32 bits and the date is far past the largest
    // int32, so both must be clamped.
    Serve("/PicDir.xml", "<Root>" + deep + "<F Name=\"Big\" FLC=\"2147483648\" Date=\"99999999999\"/></Root>");
    // Loading one page asks for the newest page of the clamped count, and this page stands there.
    Serve("/Big/FileList9999.xml", "<FileList><P Path=\"Big/huge.jpg\" Name=\"huge\" Width=\"-5\" "
                                   "SizeS=\"4294967296\" SizeF=\"99999999999999999999999\"/></FileList>");

    ASSERT_TRUE(client.LoadFileList(Dir(L"Big").c_str(), 1, 0));
    {
        std::lock_guard<std::recursive_mutex> lock(client.Lock());
        PicDirFolder* big = client.FindFolder(L"Big");
        ASSERT_TRUE(big);
        EXPECT_EQ(big->nPageCount, kOnlineMaxPages);
        EXPECT_EQ(big->nDate, INT32_MAX);
        ASSERT_EQ(big->vecFiles.size(), 1u);
        const PicDirFile& huge = big->vecFiles.front();
        // A size just past 32 bits is kept exactly. The size past 64 bits clamps to INT64_MAX, and
        // the negative width becomes 0.
        EXPECT_EQ(huge.nSize[PIC_SIZE_S], int64_t(4294967296));
        EXPECT_EQ(huge.nSize[PIC_SIZE_F], INT64_MAX);
        EXPECT_EQ(huge.nWidth, 0);

        int depth = 0;
        // The walk follows the first child at each level, which is the only one along the nested d
        // folders, and counts how deep the tree was kept.
        for (PicDirFolder* folder = client.FindFolder(L"d"); folder && !folder->mapFolders.empty(); ++depth)
            folder = folder->mapFolders.begin()->second.get();
        EXPECT_LT(depth, kOnlineMaxDepth);
    }
    // The next page is missing on the server and in the cache: one request, and a failure.
    const size_t before = server.Requests().size();
    // Asking for five pages needs the next older page, which neither server nor cache has. It is
    // asked for once, and the call fails.
    EXPECT_FALSE(client.LoadFileList(nullptr, 5, 0));
    EXPECT_EQ(server.Requests().size(), before + 1);
}

TEST_F(OnlineClientTest, FailedPageFetchReadsTheOlderCopyWhole)
{
    Serve("/PicDir.xml", "<Root><F Name=\"A\" FLC=\"1\"/></Root>");
    const std::string older = Pictures({"old1", "old2", "old3"});
    ASSERT_TRUE(PutFile(Dir(L"A\\FileList.xml"), older));
    AgeFile(Dir(L"A\\FileList.xml"), 48);
    // The error answer still carries a body and a length, so the client has to judge the status
    // rather than just see that no data arrived.
    server.ServeRaw("/A/FileList.xml", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 7\r\n\r\nbroken!");

    ASSERT_TRUE(client.LoadFileList(Dir(L"A").c_str(), kOnlineOpenAll, 0));
    EXPECT_EQ(server.CountRequests("/A/FileList.xml"), 1);
    EXPECT_EQ(FileNames(L"A"), (std::vector<std::wstring>{L"old1", L"old2", L"old3"}));
    // The cached copy stays byte for byte, with none of the error body written over it.
    EXPECT_EQ(TempFolder::Get(Dir(L"A\\FileList.xml")), older);
}

TEST_F(OnlineClientTest, StopAllEndsAStalledUpdateAndNothingFollows)
{
    std::atomic<bool> asked{false};
    server.Handle("/PicDir.xml", [&](const testsupport::HttpRequestSeen&, testsupport::HttpReplyChannel& reply) {
        asked = true;
        // The headers promise 100 bytes and only six are sent before a long pause, so the client's
        // read stalls mid-body.
        reply.Send(std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<Root>"));
        reply.Pause(60000);
    });
    RecordingUI ui;
    client.SetUI(&ui);
    EXPECT_FALSE(client.StartUpdateThread());
    // The wait is about five seconds at most, until the handler has seen the request.
    for (int i = 0; i < 1000 && !asked; ++i)
        Sleep(5);
    ASSERT_TRUE(asked);
    client.StopAll();
    // The counts are taken right after StopAll returns. The sleep then shows that nothing more
    // arrives from the stopped thread.
    const int updated = ui.updated, shown = ui.shown;
    EXPECT_EQ(ui.ended, 1);
    Sleep(100);
    EXPECT_EQ(ui.updated, updated);
    EXPECT_EQ(ui.shown, 0);
    EXPECT_EQ(shown, 0);
    // The partial answer was never written as the cached directory.
    EXPECT_FALSE(Exists(Dir(L"PicDir.xml")));
    client.SetUI(nullptr);
}

TEST_F(OnlineClientTest, UpdateThreadShowsTheRootThroughThePostedMessage)
{
    Serve("/PicDir.xml", "<Root><F Name=\"A\"/></Root>");
    // A message-only window needs no display and still receives the posted messages, which are
    // read back with PeekMessageW.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    CLumivoShowsClientUI ui;
    ui.SetWindow(window);
    client.SetUI(&ui);
    client.StartUpdateThread();
    client.WaitForUpdateThread();
    client.StartUpdateThread();
    client.WaitForUpdateThread();

    // Two updates, one message: the list opens the newest folder once.
    MSG message;
    int posted = 0;
    // Only the folder message is removed and counted. Two completed updates must post it just
    // once.
    while (PeekMessageW(&message, window, WM_SHOWS_ONLINE_FOLDER, WM_SHOWS_ONLINE_FOLDER, PM_REMOVE))
        ++posted;
    EXPECT_EQ(posted, 1);
    std::wstring path;
    EXPECT_TRUE(ui.TakeFolder(path));
    EXPECT_EQ(path, Dir());
    // TakeFolder hands the path over once, and a second call finds nothing left.
    EXPECT_FALSE(ui.TakeFolder(path));
    client.SetUI(nullptr);
    DestroyWindow(window);
}

} // namespace
