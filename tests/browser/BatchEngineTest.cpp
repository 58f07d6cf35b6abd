// The batch runner with a fake list and frame and a fake starter: what it hands over, what it
// posts, how it counts, stops and ends.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "BatchEngine.h"
#include "BrowserTestSupport.h"
#include "ProgramDriver.h"
#include "TestSupport.h"

namespace {

using browsertest::FakeBatchHost;
using browsertest::FakeProgramStarter;
using testsupport::TempFolder;

typedef std::vector<std::wstring> Texts;

// Runs to the end: the worker is joined, as the next start or the frame's close would.
void Finish(CBatchEngine& engine)
{
    engine.StopBatchTask();
}

// Waits until the worker has set the stop flag at its end, without asking it to stop.
bool WaitForEnd(CBatchEngine& engine, DWORD milliseconds = 20000)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 5) {
        if (engine.m_stopBatch)
            return true;
        Sleep(5);
    }
    return false;
}

TEST(BrowserBatchEngine, NothingSelectedTakesTheHoveredPictureAlone)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    host.hovered = BatchListItem{4, L"C:\\Pictures\\one.jpg"};
    CBatchEngine engine(host, &starter);
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    ASSERT_EQ(1u, starter.Starts().size());
    EXPECT_EQ(L" GrayScale \"C:\\Pictures\\one.jpg\" \"C:\\Pictures\\one.jpg\"", starter.Starts()[0].commandLine);
    // One picture: no progress and no note.
    EXPECT_EQ((Texts{L"done 4 C:\\Pictures\\one.jpg", L"summary"}), host.Events());
    ASSERT_EQ(1u, host.Summaries().size());
    EXPECT_EQ(1, host.Summaries()[0].total);
    EXPECT_EQ(1, host.Summaries()[0].done);
}

TEST(BrowserBatchEngine, NothingSelectedNothingHoveredRunsNothing)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    TempFolder folder;
    ASSERT_TRUE(TempFolder::Put(folder.At(L"mark.png"), "watermark"));
    CBatchEngine engine(host, &starter);
    engine.m_tempFile = folder.At(L"mark.png");
    EXPECT_FALSE(engine.StartBatchCommand(L"Watermark", L"x"));
    EXPECT_FALSE(engine.IsOperateDisabled(false));
    EXPECT_TRUE(starter.Starts().empty());
    EXPECT_TRUE(host.Events().empty());
    EXPECT_TRUE(folder.List().empty());
}

TEST(BrowserBatchEngine, AFolderCountsEveryPictureBelowIt)
{
    TempFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder.At(L"sub").c_str(), nullptr));
    for (const wchar_t* name : {L"a.jpg", L"B.PNG", L"notes.txt", L"sub\\c.jpg"})
        ASSERT_TRUE(TempFolder::Put(folder.At(name), "x"));
    FakeBatchHost host;
    FakeProgramStarter starter;
    host.selected = {BatchListItem{0, folder.Root()}};
    CBatchEngine engine(host, &starter);
    std::vector<std::pair<int, std::wstring>> handed;
    ASSERT_TRUE(engine.StartBatchTask([&handed](int item, const wchar_t* path) {
        handed.emplace_back(item, path ? path : L"(finish)");
        return BatchItemResult::Done();
    }));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ(3, engine.m_totalFiles);
    ASSERT_EQ(4u, handed.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(-1, handed[i].first);
        EXPECT_NE(std::wstring::npos, handed[i].second.find(folder.Root())) << handed[i].second;
    }
    EXPECT_EQ(std::make_pair(-1, std::wstring(L"(finish)")), handed[3]);
    EXPECT_EQ((Texts{L"progress 0", L"progress 33", L"progress 66", L"done 0 " + folder.Root(), L"progress 100",
                     L"progress -1", L"note Batch task finished", L"summary"}),
              host.Events());
    EXPECT_TRUE(starter.Starts().empty());
}

// Chosen folders with real links: a run goes through a link inside to a folder beside them, whose
// pictures count as chosen, but never up through a link to the folder shown or above it, nor
// into another chosen folder; and it hands each picture once, however many paths reach it. Every
// batch job (rotate, organize, convert, rename...) runs over this plan.
TEST(BrowserBatchEngine, ARunNeverLeavesTheChoiceThroughALinkAndTakesEachPictureOnce)
{
    TempFolder folder;
    for (const wchar_t* name : {L"A", L"B", L"C"})
        ASSERT_TRUE(CreateDirectoryW(folder.At(name).c_str(), nullptr));
    for (const wchar_t* name : {L"top.jpg", L"A\\a1.jpg", L"B\\b1.jpg", L"C\\c1.jpg"})
        ASSERT_TRUE(TempFolder::Put(folder.At(name), "x"));
    ASSERT_TRUE(testsupport::MakeFolderLink(folder.At(L"A\\toParent"), L".."));
    ASSERT_TRUE(testsupport::MakeFolderLink(folder.At(L"A\\Blink"), L"..\\B"));
    const struct {
        const wchar_t* shown; // below the folder; null: the list tells none
        std::vector<const wchar_t*> chosen;
        Texts handed;
    } cases[] = {
        {L"", {L"A"}, {L"A\\a1.jpg", L"A\\Blink\\b1.jpg"}},
        {L"", {L"A", L"B"}, {L"A\\a1.jpg", L"B\\b1.jpg"}},
        {L"", {L"B", L"A"}, {L"B\\b1.jpg", L"A\\a1.jpg"}},
        {nullptr, {L"A", L"B"}, {L"A\\a1.jpg", L"B\\b1.jpg"}},
        // The sub-folders' pictures listed: a picture chosen through the link and by its own path.
        {L"", {L"A", L"A\\Blink\\b1.jpg", L"B\\b1.jpg"}, {L"A\\a1.jpg", L"A\\Blink\\b1.jpg"}},
        // The link itself chosen in A leads to the folder above: nothing there was chosen.
        {L"A", {L"A\\toParent", L"A\\a1.jpg"}, {L"A\\a1.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.size());
        FakeBatchHost host;
        FakeProgramStarter starter;
        if (c.shown)
            host.shown = *c.shown ? folder.At(c.shown) : folder.Root();
        int item = 0;
        for (const wchar_t* chosen : c.chosen)
            host.selected.push_back(BatchListItem{item++, folder.At(chosen)});
        CBatchEngine engine(host, &starter);
        Texts handed;
        ASSERT_TRUE(engine.StartBatchTask([&handed](int, const wchar_t* path) {
            if (path)
                handed.push_back(path);
            return BatchItemResult::Done();
        }));
        ASSERT_TRUE(WaitForEnd(engine));
        Finish(engine);
        Texts expected;
        for (const std::wstring& name : c.handed)
            expected.push_back(folder.At(name));
        EXPECT_EQ(expected, handed);
    }
}

// A run that writes into a folder below the list's folder leaves the files there out, however
// the folder is spelled; the folder belongs to that run alone, so the next run, whatever the
// output folder of the last, takes every picture.
TEST(BrowserBatchEngine, FilesInTheOutputFolderAreNeverOffered)
{
    TempFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder.At(L"Lumivo_Convert").c_str(), nullptr));
    for (const wchar_t* name : {L"a.jpg", L"Lumivo_Convert\\a.jpg", L"Lumivo_Convert\\b.jpg"})
        ASSERT_TRUE(TempFolder::Put(folder.At(name), "x"));
    FakeBatchHost host;
    FakeProgramStarter starter;
    host.selected = {BatchListItem{0, folder.Root()}, BatchListItem{1, folder.At(L"LUMIVO_CONVERT\\b.jpg")}};
    CBatchEngine engine(host, &starter);
    engine.m_outputFolder = folder.At(L"lumivo_convert");
    std::vector<std::wstring> handed;
    ASSERT_TRUE(engine.StartBatchTask(
        [&handed](int, const wchar_t* path) {
            if (path)
                handed.push_back(path);
            return BatchItemResult::Done();
        },
        folder.At(L"lumivo_convert")));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ(Texts{folder.At(L"a.jpg")}, handed);
    EXPECT_EQ(1, engine.m_totalFiles);

    // Grey scale writes into no folder: the output folder of the run before leaves nothing out,
    // and b.jpg, chosen and inside the folder chosen, is turned grey once.
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ(3u, starter.Starts().size());
    EXPECT_EQ(3, engine.m_totalFiles);
}

// Selected folders that hold no picture: the run says so rather than nothing at all.
TEST(BrowserBatchEngine, ARunThatFindsNoPictureSaysSo)
{
    TempFolder folder;
    ASSERT_TRUE(TempFolder::Put(folder.At(L"notes.txt"), "x"));
    FakeBatchHost host;
    FakeProgramStarter starter;
    host.selected = {BatchListItem{0, folder.Root()}};
    CBatchEngine engine(host, &starter);
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_TRUE(starter.Starts().empty());
    EXPECT_EQ((Texts{L"done 0 " + folder.Root(), L"note No picture was found to process", L"summary"}), host.Events());
}

TEST(BrowserBatchEngine, CommandLinesOfPathsWithBlanks)
{
    struct Row {
        const wchar_t* command;
        const wchar_t* arguments;
        const wchar_t* line;
    } const rows[] = {
        {L"GrayScale", nullptr, L" GrayScale \"C:\\My Pictures\\a b.jpg\" \"C:\\My Pictures\\a b.jpg\""},
        {L"Mirror", L"", L" Mirror \"C:\\My Pictures\\a b.jpg\" \"C:\\My Pictures\\a b.jpg\""},
        {L"RotaryZoom", L"-90 1 1", L" RotaryZoom \"C:\\My Pictures\\a b.jpg\" \"C:\\My Pictures\\a b.jpg\" -90 1 1"},
    };
    for (const Row& row : rows) {
        FakeBatchHost host;
        FakeProgramStarter starter;
        host.selected = {BatchListItem{2, L"C:\\My Pictures\\a b.jpg"}};
        CBatchEngine engine(host, &starter);
        ASSERT_TRUE(engine.StartBatchCommand(row.command, row.arguments));
        ASSERT_TRUE(WaitForEnd(engine));
        Finish(engine);
        ASSERT_EQ(1u, starter.Starts().size());
        EXPECT_EQ(row.line, starter.Starts()[0].commandLine);
        const std::wstring program = starter.Starts()[0].program;
        EXPECT_EQ(L"\\KQBatch.exe", program.substr(program.size() - 12));
    }
}

TEST(BrowserBatchEngine, KQBatchReasonsInTheUsersWords)
{
    const struct {
        const char* printed;
        const wchar_t* shown;
    } rows[] = {
        // The picture itself unreadable: the words the browser's own runs use.
        {"Error : fail to load C:\\p\\a.jpg\r\n", L"The picture cannot be read"},
        {"Error : fail to load c:\\P\\A.JPG\r\n", L"The picture cannot be read"},
        {"Error : Fail to load input file\r\n", L"The picture cannot be read"},
        // Another file it needed is named.
        {"Error : fail to load C:\\p\\frame.png\r\n", L"Could not read C:\\p\\frame.png"},
        {"Error : incorrect Pos\r\n", L"The watermark position is not valid"},
        {"Error : Fail to load Watermark file\r\n", L"The watermark picture could not be read"},
        // A reason that names no file, and one KQBatch does not print today, come as they are.
        {"Error : fail to load \r\n", L"fail to load "},
        {"Error : the disk is full\r\n", L"the disk is full"},
    };
    for (const auto& row : rows) {
        const BatchItemResult judged = JudgeKQBatchRun(FakeProgramStarter::Answer(row.printed, 1), L"C:\\p\\a.jpg");
        EXPECT_EQ(BATCH_ITEM_FAILED, judged.result) << row.printed;
        EXPECT_EQ(row.shown, judged.reason) << row.printed;
    }
}

TEST(BrowserBatchEngine, KQBatchAnswersDecideEachPicture)
{
    struct Row {
        const char* name;
        CaptureResult answer;
        BATCH_ITEM_RES result;
        const wchar_t* reason;
    };
    CaptureResult notStarted;
    notStarted.startError = ERROR_FILE_NOT_FOUND;
    CaptureResult ended;
    ended.started = true;
    ended.terminated = true;
    ended.exitCode = kEndedAfterStop;
    const Row rows[] = {
        {"complete", FakeProgramStarter::Complete(), BATCH_ITEM_DONE, L""},
        {"complete, doubled carriage returns", FakeProgramStarter::Answer("Loading\r\r\nGrayScale\r\r\nComplete\r\r\n"),
         BATCH_ITEM_DONE, L""},
        // An animation left whole on purpose is kept with its reason, never a failure.
        {"animation left as it is",
         FakeProgramStarter::Answer("Loading\r\nError : The picture has several frames and was left as it is\n"),
         BATCH_ITEM_DONE, L"The picture has several frames and was left as it is"},
        // KQBatch's reasons (English: it has no language table) as the user's language says them.
        {"error line", FakeProgramStarter::Answer("Loading\r\nError : fail to save C:\\p\\a.jpg\n"), BATCH_ITEM_FAILED,
         L"Could not save C:\\p\\a.jpg"},
        // KQBatch prints a path as its Chinese locale writes it, whatever the system's code page.
        {"error line with a Chinese path", FakeProgramStarter::Answer("Loading\r\nError : fail to load C:\\\xCD\xBC\xC6\xAC.jpg\n"),
         BATCH_ITEM_FAILED, L"Could not read C:\\\u56FE\u7247.jpg"},
        {"nothing printed", FakeProgramStarter::Answer(""), BATCH_ITEM_FAILED, L"KQBatch printed nothing"},
        {"exit 3", FakeProgramStarter::Answer("Loading\r\nGrayScale\r\nComplete\r\n", 3), BATCH_ITEM_FAILED,
         L"KQBatch ended with code 3"},
        {"no Complete", FakeProgramStarter::Answer("Loading\r\nGrayScale\r\n"), BATCH_ITEM_FAILED, L"KQBatch did not complete"},
        {"failed start", notStarted, BATCH_ITEM_FAILED, L"KQBatch could not be started (error 2)"},
        {"ended after a stop", ended, BATCH_ITEM_FAILED, L"KQBatch was ended after the stop"},
    };
    FakeBatchHost host;
    FakeProgramStarter starter;
    DWORD pause = 80;
    for (const Row& row : rows) {
        const BatchItemResult judged = JudgeKQBatchRun(row.answer);
        EXPECT_EQ(row.result, judged.result) << row.name;
        EXPECT_EQ(row.reason, judged.reason) << row.name;
        const std::wstring path = L"C:\\p\\" + std::to_wstring(host.selected.size()) + L".jpg";
        // The earlier pictures take longer: with four at once later ones end first.
        starter.ScriptFor(path, row.answer, pause);
        pause = pause > 10 ? pause - 10 : 0;
        host.selected.push_back(BatchListItem{int(host.selected.size()), path});
    }
    // Run through the engine, several at once, the failures reach the host in the pictures'
    // order with their paths and reasons; the refused start was tried twice.
    CBatchEngine engine(host, &starter);
    engine.m_concurrentRuns = 4;
    starter.gatherAtOnce = 4;
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ(11u, starter.Starts().size());
    EXPECT_EQ(4, starter.MostAtOnce());
    ASSERT_EQ(1u, host.Summaries().size());
    const BatchSummary summary = host.Summaries()[0];
    EXPECT_EQ(10, summary.total);
    EXPECT_EQ(3, summary.done);
    ASSERT_EQ(1u, summary.kept.size());
    EXPECT_EQ(L"C:\\p\\2.jpg", summary.kept[0].path);
    ASSERT_EQ(7u, summary.failures.size());
    for (size_t i = 0; i < summary.failures.size(); ++i) {
        EXPECT_EQ(L"C:\\p\\" + std::to_wstring(i + 3) + L".jpg", summary.failures[i].path);
        EXPECT_EQ(rows[i + 3].reason, summary.failures[i].reason);
    }
    EXPECT_EQ(Texts{L"note 7 of 10 pictures failed"}, host.EventsStartingWith(L"note "));
}

TEST(BrowserBatchEngine, OnePictureRunsReportFailuresToo)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    starter.Script(FakeProgramStarter::Answer("Loading\r\nError : fail to load C:\\p\\x.jpg\n"));
    host.selected = {BatchListItem{0, L"C:\\p\\x.jpg"}};
    CBatchEngine engine(host, &starter);
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ((Texts{L"done 0 C:\\p\\x.jpg", L"note 1 of 1 pictures failed", L"summary"}), host.Events());
}

TEST(BrowserBatchEngine, ASecondRunStopsTheFirst)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    starter.holdUntilStop = true;
    host.selected = {BatchListItem{0, L"C:\\p\\1.jpg"}, BatchListItem{1, L"C:\\p\\2.jpg"}};
    CBatchEngine engine(host, &starter);
    engine.m_concurrentRuns = 1; // one at a time, as on a single core
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(starter.WaitForStarts(1));
    EXPECT_TRUE(engine.IsOperateDisabled(true));
    EXPECT_EQ(1, host.busyNotes);

    starter.holdUntilStop = false;
    host.selected = {BatchListItem{5, L"C:\\p\\5.jpg"}};
    ASSERT_TRUE(engine.StartBatchCommand(L"Mirror", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    // The first run stopped after its current picture, without its end messages.
    const std::vector<FakeProgramStarter::Start> starts = starter.Starts();
    ASSERT_EQ(2u, starts.size());
    EXPECT_NE(std::wstring::npos, starts[0].commandLine.find(L"1.jpg"));
    EXPECT_EQ(0u, starts[1].commandLine.find(L" Mirror "));
    const std::vector<BatchSummary> summaries = host.Summaries();
    ASSERT_EQ(2u, summaries.size());
    EXPECT_TRUE(summaries[0].stopped);
    EXPECT_FALSE(summaries[1].stopped);
    // The first says how far it went (the picture in flight answered); the second, of one
    // picture done, says nothing.
    EXPECT_EQ((Texts{L"note Batch task cancelled: 1 of 2 pictures were done"}), host.EventsStartingWith(L"note "));
    // Its bar, once shown, is hidden.
    EXPECT_EQ((Texts{L"progress 0", L"progress -1"}), host.EventsStartingWith(L"progress "));
}

TEST(BrowserBatchEngine, AStopStillDeletesTheTemporaryFile)
{
    TempFolder folder;
    FakeBatchHost host;
    FakeProgramStarter starter;
    host.selected = {BatchListItem{0, L"C:\\p\\1.jpg"}, BatchListItem{1, L"C:\\p\\2.jpg"}};
    CBatchEngine engine(host, &starter);
    engine.m_concurrentRuns = 1;

    // KQBatch still working on the first picture when the stop comes.
    starter.holdUntilStop = true;
    ASSERT_TRUE(TempFolder::Put(folder.At(L"mark.png"), "watermark"));
    engine.m_tempFile = folder.At(L"mark.png");
    ASSERT_TRUE(engine.StartBatchCommand(L"Watermark", L"mark.png 0 0 10 10"));
    ASSERT_TRUE(starter.WaitForStarts(1));
    engine.StopBatchTask();
    EXPECT_FALSE(engine.IsOperateDisabled(false));
    EXPECT_EQ(1u, starter.Starts().size());
    EXPECT_TRUE(folder.List().empty());
    EXPECT_EQ((Texts{L"note Batch task cancelled: 1 of 2 pictures were done"}), host.EventsStartingWith(L"note "));

    // An in-process task: its finish call is skipped.
    ASSERT_TRUE(TempFolder::Put(folder.At(L"mark2.png"), "watermark"));
    engine.m_tempFile = folder.At(L"mark2.png");
    std::atomic<bool> working{false};
    int finishCalls = 0;
    ASSERT_TRUE(engine.StartBatchTask([&](int, const wchar_t* path) {
        if (!path) {
            ++finishCalls;
            return BatchItemResult::Done();
        }
        working = true;
        while (!engine.m_stopBatch)
            Sleep(1);
        return BatchItemResult::Done();
    }));
    ASSERT_TRUE(testsupport::WaitFor([&] { return working.load(); })) << "the task never started";
    engine.StopBatchTask();
    EXPECT_EQ(0, finishCalls);
    EXPECT_TRUE(folder.List().empty());
    ASSERT_EQ(2u, host.Summaries().size());
    EXPECT_TRUE(host.Summaries()[1].stopped);
    EXPECT_EQ(1, host.Summaries()[1].done);
    EXPECT_EQ(L"note Batch task cancelled: 1 of 2 pictures were done", host.EventsStartingWith(L"note ").back());
}

TEST(BrowserBatchEngine, TaskResultsAreCounted)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    for (int i = 0; i < 5; ++i)
        host.selected.push_back(BatchListItem{i, L"C:\\p\\" + std::to_wstring(i) + L".jpg"});
    CBatchEngine engine(host, &starter);
    ASSERT_TRUE(engine.StartBatchTask([](int item, const wchar_t* path) {
        if (!path)
            return BatchItemResult::Done();
        if (item == 1)
            return BatchItemResult::Skipped();
        if (item == 3)
            return BatchItemResult::Failed(L"no room for a new name");
        if (item == 2) { // left as it was, and why: the report names it
            BatchItemResult kept = BatchItemResult::Unchanged();
            kept.reason = L"not smaller";
            return kept;
        }
        if (item == 4) // only measured
            return BatchItemResult::Unchanged();
        return BatchItemResult::Done();
    }));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    ASSERT_EQ(1u, host.Summaries().size());
    const BatchSummary summary = host.Summaries()[0];
    EXPECT_EQ(3, summary.done);
    EXPECT_EQ(1, summary.skipped);
    ASSERT_EQ(1u, summary.failures.size());
    EXPECT_EQ(L"no room for a new name", summary.failures[0].reason);
    ASSERT_EQ(1u, summary.kept.size());
    EXPECT_EQ(L"C:\\p\\2.jpg", summary.kept[0].path);
    EXPECT_EQ(L"not smaller", summary.kept[0].reason);
    EXPECT_EQ(Texts{L"note 1 of 5 pictures failed"}, host.EventsStartingWith(L"note "));
}

TEST(BrowserBatchEngine, RunsAtOnceTellTheirEndsInThePicturesOrder)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    Texts expectedDone;
    for (int i = 0; i < 12; ++i) {
        const std::wstring path = L"C:\\p\\" + std::to_wstring(i) + L".jpg";
        starter.ScriptFor(path, FakeProgramStarter::Complete(), DWORD(60 - 5 * i));
        host.selected.push_back(BatchListItem{i, path});
        expectedDone.push_back(L"done " + std::to_wstring(i) + L" " + path);
    }
    CBatchEngine engine(host, &starter);
    engine.m_concurrentRuns = 3;
    starter.gatherAtOnce = 3;
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ(3, starter.MostAtOnce());
    EXPECT_EQ(expectedDone, host.EventsStartingWith(L"done "));
    const Texts progress = host.EventsStartingWith(L"progress ");
    ASSERT_GE(progress.size(), 3u);
    for (size_t i = 1; i + 1 < progress.size(); ++i)
        EXPECT_LT(_wtoi(progress[i - 1].c_str() + 9), _wtoi(progress[i].c_str() + 9)) << i;
    EXPECT_EQ(L"progress 100", progress[progress.size() - 2]);
    EXPECT_EQ(L"progress -1", progress.back());
    const Texts events = host.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(L"note Batch task finished", events[events.size() - 2]);
    EXPECT_EQ(L"summary", events.back());
    EXPECT_EQ(12, host.Summaries()[0].done);
}

TEST(BrowserBatchEngine, AStopEndsTheRunsInFlightBeforeTheRunEnds)
{
    FakeBatchHost host;
    FakeProgramStarter starter;
    starter.holdUntilStop = true;
    for (int i = 0; i < 6; ++i)
        host.selected.push_back(BatchListItem{i, L"C:\\p\\" + std::to_wstring(i) + L".jpg"});
    CBatchEngine engine(host, &starter);
    engine.m_concurrentRuns = 3;
    starter.gatherAtOnce = 3;
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(starter.WaitForStarts(3));
    ASSERT_TRUE(testsupport::WaitFor([&] { return starter.Running() == 3; })) << starter.Running() << " runs in flight";
    engine.StopBatchTask();
    // Every run in flight answered before the stop returned; no further picture was started.
    EXPECT_EQ(0, starter.Running());
    EXPECT_EQ(3u, starter.Starts().size());
    ASSERT_EQ(1u, host.Summaries().size());
    EXPECT_TRUE(host.Summaries()[0].stopped);
    EXPECT_EQ(3, host.Summaries()[0].done);
    EXPECT_EQ((Texts{L"done 0 C:\\p\\0.jpg", L"done 1 C:\\p\\1.jpg", L"done 2 C:\\p\\2.jpg"}),
              host.EventsStartingWith(L"done "));
    EXPECT_EQ((Texts{L"note Batch task cancelled: 3 of 6 pictures were done"}), host.EventsStartingWith(L"note "));
    EXPECT_EQ(-1, host.LastProgress());
}

// A KQBatch ended after the stop while it saved leaves its unfinished file beside the picture:
// the run deletes it. The picture, and anything else beside it, stay.
TEST(BrowserBatchEngine, AKQBatchEndedWhileSavingLeavesNoFileBehind)
{
    TempFolder folder;
    for (const wchar_t* name : {L"a.jpg", L"a.jpg.0badf00d.zvtmp", L"b.jpg.0badf00d.zvtmp", L"a.jpg.zvtmp"})
        ASSERT_TRUE(TempFolder::Put(folder.At(name), "x"));
    FakeBatchHost host;
    FakeProgramStarter starter;
    CaptureResult ended = FakeProgramStarter::Answer("Loading\r\nGrayScale\r\n", 0xDEAD);
    ended.terminated = true;
    starter.Script(ended);
    host.selected = {BatchListItem{0, folder.At(L"a.jpg")}};
    CBatchEngine engine(host, &starter);
    ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
    ASSERT_TRUE(WaitForEnd(engine));
    Finish(engine);
    EXPECT_EQ((Texts{L"a.jpg", L"a.jpg.zvtmp", L"b.jpg.0badf00d.zvtmp"}), folder.List());
}

TEST(BrowserBatchEngine, AStartTheSystemRefusesIsTriedOnceMore)
{
    CaptureResult refused;
    refused.startError = ERROR_NOT_ENOUGH_MEMORY;
    CaptureResult tooLong;
    tooLong.startError = ERROR_FILENAME_EXCED_RANGE;
    struct Row {
        const char* name;
        std::vector<CaptureResult> answers;
        size_t starts;
        const wchar_t* reason; // null: done
    } const rows[] = {
        {"refused, then started", {refused, FakeProgramStarter::Complete()}, 2, nullptr},
        {"refused twice", {refused, refused}, 2, L"KQBatch could not be started (error 8)"},
        {"line too long", {tooLong}, 1, L"The command line is too long"},
    };
    for (const Row& row : rows) {
        FakeBatchHost host;
        FakeProgramStarter starter;
        for (const CaptureResult& answer : row.answers)
            starter.Script(answer);
        host.selected = {BatchListItem{0, L"C:\\p\\x.jpg"}};
        CBatchEngine engine(host, &starter);
        ASSERT_TRUE(engine.StartBatchCommand(L"GrayScale", nullptr));
        ASSERT_TRUE(WaitForEnd(engine));
        Finish(engine);
        EXPECT_EQ(row.starts, starter.Starts().size()) << row.name;
        const BatchSummary summary = host.Summaries().at(0);
        if (row.reason) {
            ASSERT_EQ(1u, summary.failures.size()) << row.name;
            EXPECT_EQ(row.reason, summary.failures[0].reason) << row.name;
        } else {
            EXPECT_EQ(1, summary.done) << row.name;
        }
    }
}

} // namespace
