// The batch commands' rules with a fake list and fake dialogs, the watermark preview's geometry
// and argument text, and the end-of-run report texts.
#include <gtest/gtest.h>
#include <clocale>
#include <string>
#include <vector>
#include "BatchCommands.h"
#include "BatchRenameMethod.h"
#include "BrowserTestSupport.h"
#include "OptimizeReport.h"
#include "TestSupport.h"
#include "WatermarkGeometry.h"

namespace {

using browsertest::FakeBatchHost;
using browsertest::FakeProgramStarter;
using browsertest::MemoryProfile;
using testsupport::TempFolder;

// Positions 0 to 8 count from the bottom right corner leftwards, then up a row at a time: 0 is
// bottom right, 2 bottom left, 4 the centre and 8 top left. Offsets are hundredths of the client's
// diagonal, added in screen directions with the pixel fraction dropped. So dx 1 moves 270 to 273
// (270 + 3.6), dy -1 lifts 180 to 176, and dy 3 at position 8 moves the top down to 10.
TEST(WatermarkGeometry, NinePositionsOnThePreview)
{
    // 300 x 200: a hundredth of the diagonal is 3.6056 pixels.
    const SIZE client{300, 200}, mark{30, 20};
    // One case: the position code and offsets given to LayoutWatermark, and the rectangle it must
    // return for a 30 x 20 mark on a 300 x 200 client.
    struct Row {
        int position;
        float dx, dy;
        RECT want;
    } const rows[] = {
        {0, 0, 0, {270, 180, 300, 200}}, {1, 0, 0, {135, 180, 165, 200}}, {2, 0, 0, {0, 180, 30, 200}},
        {3, 0, 0, {270, 90, 300, 110}},  {4, 0, 0, {135, 90, 165, 110}},  {5, 0, 0, {0, 90, 30, 110}},
        {6, 0, 0, {270, 0, 300, 20}},    {7, 0, 0, {135, 0, 165, 20}},    {8, 0, 0, {0, 0, 30, 20}},
        {0, 1, -1, {273, 176, 303, 196}}, {8, 2, 3, {7, 10, 37, 30}},
        {10, 0, 0, {270, 180, 300, 200}}, // any other code is the bottom right
    };
    // Each edge is checked on its own and tagged with the position, so a failing row names itself.
    for (const Row& row : rows) {
        const RECT got = LayoutWatermark(WatermarkPlace{row.position, row.dx, row.dy}, client, mark);
        EXPECT_EQ(row.want.left, got.left) << row.position;
        EXPECT_EQ(row.want.top, got.top) << row.position;
        EXPECT_EQ(row.want.right, got.right) << row.position;
        EXPECT_EQ(row.want.bottom, got.bottom) << row.position;
    }
}

// A round trip. UpdateOffsetsFromRect names the position by the third of the client the dropped
// rectangle lies in: thirds at 100 and 200 across, about 67 and 133 down. Laying that place out
// again must land where the rectangle was dropped.
TEST(WatermarkGeometry, ADraggedRectangleNamesItsThirdAndLaysOutWhereItWasDropped)
{
    const SIZE client{300, 200};
    struct Row {
        LONG left, top;
        int position;
    } const rows[] = {
        {40, 30, 8}, {120, 10, 7}, {250, 5, 6}, {10, 80, 5}, {150, 100, 4},
        {260, 70, 3}, {0, 150, 2}, {140, 190, 1}, {280, 170, 0},
    };
    for (const Row& row : rows) {
        // Every dropped mark is 30 x 20, the size later passed back to LayoutWatermark.
        const RECT dropped{row.left, row.top, row.left + 30, row.top + 20};
        const WatermarkPlace place = UpdateOffsetsFromRect(dropped, client);
        EXPECT_EQ(row.position, place.position) << row.left << "," << row.top;
        const RECT again = LayoutWatermark(place, client, SIZE{30, 20});
        // One pixel is allowed because the layout drops the fraction of offset × 3.6056 that the
        // division in UpdateOffsetsFromRect produced.
        EXPECT_LE(std::abs(again.left - dropped.left), 1) << row.left << "," << row.top;
        EXPECT_LE(std::abs(again.top - dropped.top), 1) << row.left << "," << row.top;
    }
    // Measured from the top left corner in the upper left third.
    const WatermarkPlace upperLeft = UpdateOffsetsFromRect(RECT{40, 30, 70, 50}, client);
    // 40 pixels from the left edge is 40 / 3.6056, about 11.09 hundredths of the diagonal; 30 from
    // the top is about 8.32.
    EXPECT_NEAR(40 / 3.6056, upperLeft.offsetX, 0.01);
    EXPECT_NEAR(30 / 3.6056, upperLeft.offsetY, 0.01);
}

// With zoom the mark is fitted to a square taken from the zoom and the preview. Without zoom it is
// scaled by the ratio of the preview to the sample.
TEST(WatermarkGeometry, ShownSizeFitsTheZoomSquareOrFollowsTheSample)
{
    // Zoom 10 of a 300 x 400 preview is a square of 50 pixels.
    SIZE shown = WatermarkShownSize(SIZE{200, 100}, SIZE{1200, 1600}, SIZE{300, 400}, true, 10);
    // The 200 x 100 mark keeps its 2:1 shape inside the 50-pixel square: 50 wide, 25 high.
    EXPECT_EQ(50, shown.cx);
    EXPECT_EQ(25, shown.cy);
    // Without zoom, a 240 x 120 mark on a 1200-pixel-wide sample shown 300 wide is a quarter.
    shown = WatermarkShownSize(SIZE{240, 120}, SIZE{1200, 1600}, SIZE{300, 400}, false, 10);
    // The preview's width is a quarter of the sample's (300 of 1200): 240 becomes 60 and 120
    // becomes 30.
    EXPECT_EQ(60, shown.cx);
    EXPECT_EQ(30, shown.cy);
}

// Percent × 255 / 100, rounded to the nearest whole: 80 gives 204, 50 gives 127.5 and so 128, 1
// gives 2.55 and so 3. 150 is held at 255 and 0 stays 0.
TEST(WatermarkGeometry, OpacityIsRoundedAsKQBatchRoundsIt)
{
    struct Row {
        int percent;
        int alpha;
    } const rows[] = {{100, 255}, {80, 204}, {50, 128}, {1, 3}, {0, 0}, {150, 255}};
    for (const Row& row : rows)
        EXPECT_EQ(row.alpha, WatermarkAlpha(row.percent)) << row.percent;
}

// The text is the quoted mark path, dx and dy with two decimals, the position, the zoom (0 when
// zoom is off), then /alpha= only for an opacity under 100. For example 12.345f prints 12.35 and
// 0.004f prints 0.00.
TEST(WatermarkGeometry, ArgumentTextWithAPointWhateverTheLocale)
{
    struct Row {
        WatermarkPlace place;
        bool useZoom;
        int zoom, opacity;
        const wchar_t* want;
    } const rows[] = {
        {{3, 1.5f, -2.25f}, true, 10, 80, L"\"C:\\m a.png\" 1.50 -2.25 3 10 /alpha=80"},
        {{0, 0, 0}, true, 10, 100, L"\"C:\\m a.png\" 0.00 0.00 0 10"},
        {{8, 12.345f, 0.004f}, false, 35, 99, L"\"C:\\m a.png\" 12.35 0.00 8 0 /alpha=99"},
        {{6, -0.5f, 100}, false, 100, 100, L"\"C:\\m a.png\" -0.50 100.00 6 0"},
    };
    // A null locale only queries. The returned text may be overwritten by the next setlocale call,
    // so it is copied into a string first, with "C" when the query gives nothing.
    const char* before = setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    // This locale writes a decimal comma, so text formatted through the C locale would come out as
    // 1,50 and fail the rows.
    setlocale(LC_ALL, "German_Germany.1252");
    for (const Row& row : rows)
        EXPECT_EQ(std::wstring(row.want), WatermarkArguments(L"C:\\m a.png", row.place, row.useZoom, row.zoom, row.opacity));
    // Restored so that later tests in the same process do not run under the comma locale.
    setlocale(LC_ALL, saved.c_str());
}

// Save writes into the in-memory profile and Load reads it back. Values outside their ranges are
// held to them on reading.
TEST(WatermarkGeometry, StoredSettingsReadBackClamped)
{
    MemoryProfile profile;
    WatermarkSettings written;
    written.place = WatermarkPlace{6, -1.25f, 3.5f};
    written.opacity = 55;
    written.zoomScale = 20;
    written.useZoom = false;
    written.Save(profile);
    // The offset is stored as text with a point, under the key that the second half of the test
    // overwrites.
    EXPECT_EQ(L"-1.25", profile.strings[L"Batch/WatermarkDX"]);
    WatermarkSettings read;
    read.Load(profile);
    EXPECT_EQ(6, read.place.position);
    EXPECT_FLOAT_EQ(-1.25f, read.place.offsetX);
    EXPECT_FLOAT_EQ(3.5f, read.place.offsetY);
    EXPECT_EQ(55, read.opacity);
    EXPECT_EQ(20, read.zoomScale);
    EXPECT_FALSE(read.useZoom);

    // The profile is edited by hand with values out of range. Position 10 reads back as 8, whereas
    // LayoutWatermark treats 10 as the bottom right. Opacity 0 reads as 1, and a DX written with a
    // decimal comma still reads as 2.75.
    profile.ints[L"Batch/WatermarkPos"] = 10;
    profile.ints[L"Batch/WatermarkAlpha"] = 0;
    profile.strings[L"Batch/WatermarkDX"] = L"2,75";
    read.Load(profile);
    EXPECT_EQ(8, read.place.position);
    EXPECT_EQ(1, read.opacity);
    EXPECT_FLOAT_EQ(2.75f, read.place.offsetX);
}

// Sizes are in bytes. The gain is (before - after) / 1024 as K, with its share of before to two
// decimals. The bar's range is before in K, at least 1, and its position is after in K, held at
// the range. For example, 0 then 2048 gives -2K, range 1 and position 1.
TEST(OptimizeReport, GainLines)
{
    struct Row {
        uint64_t before, after;
        const wchar_t* gain;
        int range, position;
    } const rows[] = {
        {1000 * 1024, 900 * 1024, L"Reduce file size 100K , 10.00%", 1000, 900},
        {1000 * 1024, 1100 * 1024, L"Reduce file size -100K , -10.00%", 1000, 1000},
        {0, 0, L"Reduce file size 0 , 0.00%", 1, 0},
        {0, 2048, L"Reduce file size -2K , -0.00%", 1, 1},
    };
    for (const Row& row : rows) {
        // The count 3 feeds only the count line.
        const OptimizeReportLines lines = MakeOptimizeReport(row.before, row.after, 3);
        EXPECT_EQ(std::wstring(row.gain), lines.gain) << row.before << " " << row.after;
        EXPECT_EQ(row.range, lines.barRange);
        EXPECT_EQ(row.position, lines.barPosition);
        EXPECT_EQ(L"File Count 3", lines.count);
    }
}

// The list and the user: the test sets what the list holds and what the user answers, and
// reads what was asked and shown.
class FakeCommandHost : public BatchCommandHost {
public:
    // The engine is held by reference; the fixture declares its engine before this host, so the
    // engine lives at least as long.
    explicit FakeCommandHost(CBatchEngine& engine) : engine(engine) {}
    CBatchEngine& engine;
    // True by default, so commands pass the "select a picture" check unless a test clears it.
    bool selection = true;
    bool selectedFile = true; // with a selection: a file among it, not only folders
    // As the tests show, this counts only when nothing is selected.
    bool hoverFile = false;
    bool online = false;
    // Returned by every AskYesNo; false plays the user answering No.
    bool answer = true;
    std::wstring current = L"C:\\Photos";
    // What SampleCandidate returns. The previews use it only when it names an existing file, else
    // the sample path given to BatchCommands.
    std::wstring candidate;
    // What FolderItems returns. The third field marks a folder: an entry with false is never
    // deselected, even with the output folder's name.
    std::vector<FolderItem> folders;
    std::vector<int> deselected;
    std::vector<std::wstring> notes;
    std::vector<std::wstring> questions;

    CBatchEngine& Engine() override { return engine; }
    bool HasSelection() override { return selection; }
    // A selected file needs a selection, so selectedFile alone never counts.
    bool HasSelectedFile() override { return selection && selectedFile; }
    bool IsHoverItemFile() override { return hoverFile; }
    bool IsOnline() override { return online; }
    std::wstring CurrentFolder() override { return current; }
    std::wstring SampleCandidate() override { return candidate; }
    std::vector<FolderItem> FolderItems() override { return folders; }
    void DeselectItem(int index) override { deselected.push_back(index); }
    void ShowNote(const wchar_t* text) override { notes.push_back(text); }
    // The text is recorded before answering, so tests can check the wording even when the answer
    // is No.
    bool AskYesNo(const wchar_t* text) override
    {
        questions.push_back(text);
        return answer;
    }
};

// Answers OK with the values set, writing them into the engine as the real dialogs do.
class FakeDialogs : public BatchDialogs {
public:
    // The name of each dialog shown, in order.
    std::vector<std::wstring> opened;
    // Returned by every dialog; false plays Cancel.
    bool ok = true;
    std::wstring outputFolder = L"D:\\Out";
    // Copied to m_overwriteOriginal by Convert and Optimize; with 1, a real Optimize run asks
    // before it starts.
    int overwrite = 0;
    bool testOnly = false;
    // Copied to m_organizeMove; 1 makes Organize ask about moving the files.
    int organizeMove = 0;
    // Copied out whole by Color. Left at its default, the values count as neutral and no run
    // starts.
    BatchColorValues color;
    // Handed back as the watermark's temporary file; BatchCommands deletes it on No and the engine
    // deletes it when a run is stopped.
    std::wstring watermarkTemp;
    RotateChoice rotate = RotateChoice::Left;
    // The last picture a preview dialog was given.
    std::wstring sample;

    // Convert and Optimize share Picture, which writes the output folder and overwrite flag into
    // the engine.
    bool Convert(CBatchEngine& engine, const std::wstring&) override { return Picture(L"convert", engine); }
    bool Optimize(CBatchEngine& engine, const std::wstring&) override
    {
        // Only Optimize sets m_testOnly; a test-only Optimize never asks, whatever the overwrite
        // flag.
        engine.m_testOnly = testOnly;
        return Picture(L"optimize", engine);
    }
    bool Rename() override { return Open(L"rename"); }
    bool Organize(CBatchEngine& engine, const std::wstring&) override
    {
        engine.m_outputFolder = outputFolder;
        engine.m_organizeMove = organizeMove;
        return Open(L"organize");
    }
    // The fixed argument text reappears verbatim at the end of the Watermark row's command line in
    // KQBatchRunsGetTheCommandOfTheDialog.
    bool Watermark(const std::wstring& picture, std::wstring& arguments, std::wstring& tempFile) override
    {
        sample = picture;
        arguments = L"\"C:\\mark.png\" 0.00 0.00 0 10";
        tempFile = watermarkTemp;
        return Open(L"watermark");
    }
    bool Color(const std::wstring& picture, BatchColorValues& values) override
    {
        sample = picture;
        values = color;
        return Open(L"color");
    }
    bool Rotate(const std::wstring& picture, std::wstring& command, std::wstring& arguments) override
    {
        sample = picture;
        // Command and arguments both come from the same choice, so the fake hands over exactly
        // what the rotate table maps it to.
        command = RotateCommandOf(rotate).command;
        arguments = RotateCommandOf(rotate).arguments;
        return Open(L"rotate");
    }

private:
    // The engine is written before the dialog is recorded, and even when ok is false.
    bool Picture(const wchar_t* name, CBatchEngine& engine)
    {
        engine.m_outputFolder = outputFolder;
        engine.m_overwriteOriginal = overwrite;
        return Open(name);
    }
    bool Open(const wchar_t* name)
    {
        opened.push_back(name);
        return ok;
    }
};

class BatchCommandsTest : public ::testing::Test {
protected:
    // The engine reads its list from batchHost, which by default holds C:\Photos\a.jpg at index 0,
    // while commands ask host about the selection. The sample path is the preview picture used
    // when no usable candidate file exists.
    BatchCommandsTest() : engine(batchHost, &starter), host(engine), commands(host, dialogs, L"C:\\Data\\Sample.webp")
    {
        batchHost.selected.push_back(BatchListItem{0, L"C:\\Photos\\a.jpg"});
    }
    // m_batchThread is read before StopBatchTask, which clears the run by joining it. Calling this
    // after every Run leaves the next Run starting clean.
    bool Ran()
    {
        const bool started = engine.m_batchThread != nullptr;
        engine.StopBatchTask();
        return started;
    }
    // Lets the run end by itself (a stop would cut its plan short), then joins it.
    void RunToItsEnd()
    {
        // Polls up to 20000 ms in 5 ms steps; the expectation fails if the run never set its end
        // flag.
        for (int waited = 0; waited < 20000 && !engine.m_stopBatch; waited += 5)
            Sleep(5);
        EXPECT_TRUE(engine.m_stopBatch);
        engine.StopBatchTask();
    }

    // Members are built in declaration order. The engine needs starter and batchHost, host needs
    // the engine, and commands need host and dialogs, so reordering these lines would hand over
    // objects not yet built.
    FakeProgramStarter starter;
    FakeBatchHost batchHost;
    CBatchEngine engine;
    FakeCommandHost host;
    FakeDialogs dialogs;
    BatchCommands commands;
};

// The Rename command as the user starts it: the numbers of the selection run on over names its
// own files give up, each list entry is handed its own new name, and a name held by a file
// outside the selection reaches the report.
TEST_F(BatchCommandsTest, RenamePlansTheNamesTogetherAndReportsANameTakenOutside)
{
    TempFolder folder;
    for (const wchar_t* name : {L"1.jpg", L"2.jpg", L"a.jpg", L"b.jpg", L"5.jpg"})
        ASSERT_TRUE(TempFolder::Put(folder.At(name), "x"));
    // BatchRenameMethod returns one shared object, so the pattern and start number are saved here
    // and put back after the run.
    CBatchRenameMethod& method = BatchRenameMethod();
    const std::wstring pattern = method.m_pattern;
    const int start = method.m_startNumber;
    // A pattern of the number tag alone: each new name is just the running number, from 2 up.
    method.m_pattern = method.TagText(RENAME_TAG_NUMBER);
    method.m_startNumber = 2;
    method.StartRenameRun(); // as the dialog's OK does
    method.m_names.RemoveAll();
    // Listed 1, 2, 5, a, b; all but 5 selected.
    batchHost.selected = {BatchListItem{0, folder.At(L"1.jpg")}, BatchListItem{1, folder.At(L"2.jpg")},
                          BatchListItem{3, folder.At(L"a.jpg")}, BatchListItem{4, folder.At(L"b.jpg")}};
    // The plan maps 1 to 2, 2 to 3, a to 4 and b to 5. 1 may take 2.jpg because 2.jpg gives its
    // name up in the same plan. 5.jpg is unselected, so b becomes 5~1.
    ASSERT_TRUE(commands.Run(BatchOperation::Rename));
    RunToItsEnd();
    method.m_pattern = pattern;
    method.m_startNumber = start;
    EXPECT_EQ((std::vector<std::wstring>{L"2.jpg", L"3.jpg", L"4.jpg", L"5.jpg", L"5~1.jpg"}), folder.List());
    // Done events carry each item's list index, so the unselected 5.jpg at index 2 leaves a gap.
    EXPECT_EQ((std::vector<std::wstring>{L"done 0 " + folder.At(L"1.jpg") + L" -> " + folder.At(L"2.jpg"),
                                         L"done 1 " + folder.At(L"2.jpg") + L" -> " + folder.At(L"3.jpg"),
                                         L"done 3 " + folder.At(L"a.jpg") + L" -> " + folder.At(L"4.jpg"),
                                         L"done 4 " + folder.At(L"b.jpg") + L" -> " + folder.At(L"5~1.jpg")}),
              batchHost.EventsStartingWith(L"done "));
    const std::vector<BatchSummary> summaries = batchHost.Summaries();
    ASSERT_EQ(1u, summaries.size());
    // A name taken outside the selection is a remark, not a failure.
    EXPECT_TRUE(summaries[0].failures.empty());
    ASSERT_EQ(1u, summaries[0].remarks.size());
    EXPECT_EQ(folder.At(L"b.jpg"), summaries[0].remarks[0].path);
    // The report names the file by its old path: the remark names the name it was given.
    EXPECT_EQ(L"The name 5.jpg is taken by a file outside the selection; the file is now 5~1.jpg",
              summaries[0].remarks[0].reason);
}

// Every operation, each with nothing selected, must give the same single note and neither a dialog
// nor a question.
TEST_F(BatchCommandsTest, NothingSelectedAndNoFileUnderTheMouseOpensNoDialog)
{
    host.selection = false;
    for (const BatchOperationInfo& info : kBatchOperations) {
        host.notes.clear();
        EXPECT_FALSE(commands.Run(info.operation)) << info.label;
        ASSERT_EQ(1u, host.notes.size()) << info.label;
        EXPECT_EQ(L"Please select a picture file", host.notes[0]);
    }
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(host.questions.empty());
    // A file under the mouse is enough.
    host.hoverFile = true;
    // Gray opens no dialog, and the question is answered Yes by default, so the run starts.
    EXPECT_TRUE(commands.Run(BatchOperation::Gray));
    EXPECT_TRUE(Ran());
}

// Rename takes the selected files themselves: with only folders selected there is nothing to
// rename, and the note says so before the dialog or the question (a file under the mouse does not
// count while something is selected). The other operations take the pictures inside.
TEST_F(BatchCommandsTest, RenameWithOnlyFoldersSelectedSaysSoBeforeAsking)
{
    // A file under the mouse is set too, to show it does not count while folders are selected.
    host.selectedFile = false;
    host.hoverFile = true;
    EXPECT_FALSE(commands.Run(BatchOperation::Rename));
    EXPECT_FALSE(Ran());
    EXPECT_EQ(std::vector<std::wstring>{L"There is no picture to rename: the pictures inside a selected folder keep their names"},
              host.notes);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(host.questions.empty());
    // Gray takes the pictures inside the selected folders, so it still runs.
    EXPECT_TRUE(commands.Run(BatchOperation::Gray));
    EXPECT_TRUE(Ran());

    // Nothing selected: the file under the mouse is renamed.
    host.notes.clear();
    host.selection = false;
    EXPECT_TRUE(commands.Run(BatchOperation::Rename));
    EXPECT_TRUE(Ran());
    EXPECT_TRUE(host.notes.empty());
}

// Each row sets the dialog's answers and the single question expected, matched by a word it
// contains.
TEST_F(BatchCommandsTest, WhoIsAskedBeforeTheRun)
{
    struct Row {
        BatchOperation operation;
        int overwrite;
        const wchar_t* output;
        bool testOnly;
        int organizeMove;
        const wchar_t* question; // null: none
    } const rows[] = {
        {BatchOperation::Optimize, 0, L"D:\\Out", true, 0, nullptr},
        {BatchOperation::Optimize, 1, L"D:\\Out", true, 0, nullptr},
        {BatchOperation::Optimize, 0, L"D:\\Out", false, 0, nullptr},
        {BatchOperation::Optimize, 1, L"D:\\Out", false, 0, L"modify"},
        {BatchOperation::Convert, 0, L"c:\\photos\\", false, 0, L"modify"},
        {BatchOperation::Convert, 0, L"C:\\Photos\\Out", false, 0, nullptr},
        {BatchOperation::Organize, 0, L"D:\\Out", false, 0, nullptr},
        {BatchOperation::Organize, 0, L"D:\\Out", false, 1, L"move your files"},
        {BatchOperation::Rename, 0, L"", false, 0, L"rename"},
        {BatchOperation::Gray, 0, L"", false, 0, L"modify"},
        {BatchOperation::Rotate, 0, L"", false, 0, L"modify"},
        {BatchOperation::Watermark, 0, L"", false, 0, L"modify"},
    };
    for (const Row& row : rows) {
        host.questions.clear();
        dialogs.overwrite = row.overwrite;
        dialogs.outputFolder = row.output;
        dialogs.testOnly = row.testOnly;
        dialogs.organizeMove = row.organizeMove;
        // Every row's Run succeeds because host.answer stays true; the row only decides whether a
        // question was put.
        EXPECT_TRUE(commands.Run(row.operation)) << int(row.operation);
        EXPECT_TRUE(Ran());
        if (!row.question) {
            EXPECT_TRUE(host.questions.empty()) << int(row.operation) << " " << row.overwrite;
            continue;
        }
        ASSERT_EQ(1u, host.questions.size()) << int(row.operation);
        EXPECT_NE(std::wstring::npos, host.questions[0].find(row.question)) << host.questions[0];
        // Every question ends with the same tail after the words that vary.
        EXPECT_NE(std::wstring::npos, host.questions[0].find(L"!\nDo you want to continue ?"));
    }
}

// Overwrite and move are set so Optimize, Convert and Organize ask too.
TEST_F(BatchCommandsTest, NoAtTheQuestionOrCancelStartsNothing)
{
    host.answer = false;
    dialogs.overwrite = 1;
    dialogs.organizeMove = 1;
    for (const BatchOperationInfo& info : kBatchOperations) {
        // The hue makes the colour values not neutral, so Color also reaches the question.
        dialogs.color.hue = 30;
        EXPECT_FALSE(commands.Run(info.operation)) << info.label;
        EXPECT_FALSE(Ran()) << info.label;
    }
    host.answer = true;
    dialogs.ok = false;
    for (const BatchOperationInfo& info : kBatchOperations) {
        // Gray opens no dialog, so a Cancel cannot stop it.
        if (info.operation == BatchOperation::Gray)
            continue;
        EXPECT_FALSE(commands.Run(info.operation)) << info.label;
        EXPECT_FALSE(Ran()) << info.label;
    }
}

TEST_F(BatchCommandsTest, NeutralColourNeitherAsksNorRuns)
{
    EXPECT_FALSE(commands.Run(BatchOperation::Color));
    // The dialog was shown once, but all-neutral values end the command before any question.
    EXPECT_EQ(1u, dialogs.opened.size());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(Ran());

    dialogs.color.hue = 30;
    dialogs.color.saturation = -5;
    EXPECT_TRUE(commands.Run(BatchOperation::Color));
    EXPECT_TRUE(Ran());
    // Only the values the dialog set reach the engine; brightness stays 0.
    EXPECT_EQ(30, engine.m_hue);
    EXPECT_EQ(-5, engine.m_saturation);
    EXPECT_EQ(0, engine.m_brightness);
}

TEST_F(BatchCommandsTest, OptimizeAndConvertStartWithZeroedCounters)
{
    // Counters left from an earlier run must be zeroed when Optimize starts.
    engine.m_optimizedCount = 7;
    engine.m_sizeBefore = 1000;
    engine.m_sizeAfter = 900;
    dialogs.testOnly = true;
    ASSERT_TRUE(commands.Run(BatchOperation::Optimize));
    EXPECT_EQ(BatchOperation::Optimize, commands.LastOperation());
    // The picture does not exist: nothing is measured.
    Ran();
    EXPECT_EQ(0, engine.m_optimizedCount);
    EXPECT_EQ(0u, engine.m_sizeBefore);
    EXPECT_EQ(0u, engine.m_sizeAfter);
    // No reload event is posted when no file was measured.
    EXPECT_TRUE(batchHost.EventsStartingWith(L"reload").empty());
}

TEST_F(BatchCommandsTest, TheSelectedFolderThatHoldsTheOutputIsDeselected)
{
    // Index 1 is a file with the output folder's name, so only the folder at index 2 can match.
    host.folders = {{0, L"Holiday", true}, {1, L"lumivo_convert", false}, {2, L"Lumivo_Convert", true}, {3, L"Work", true}};
    struct Row {
        const wchar_t* output;
        int deselected; // -1: none
    } const rows[] = {
        {L"C:\\Photos\\Lumivo_Convert", 2},
        {L"c:\\photos\\LUMIVO_CONVERT\\", 2},
        {L"C:\\Photos\\Work\\Out\\Deeper", 3},
        {L"C:\\Photos", -1},
        {L"C:\\PhotosWork", -1},
        {L"D:\\Out\\Work", -1},
    };
    // Matching ignores case and a trailing backslash, and reaches deeper outputs
    // (Work\Out\Deeper). The list's folder itself, the name prefix C:\PhotosWork and another drive
    // deselect nothing.
    for (const Row& row : rows) {
        host.deselected.clear();
        dialogs.outputFolder = row.output;
        EXPECT_TRUE(commands.Run(BatchOperation::Convert)) << row.output;
        Ran();
        if (row.deselected < 0) {
            EXPECT_TRUE(host.deselected.empty()) << row.output;
        } else {
            ASSERT_EQ(1u, host.deselected.size()) << row.output;
            EXPECT_EQ(row.deselected, host.deselected[0]) << row.output;
        }
    }
}

// Convert, optimize and organize into the list's folder, its parent or the drive's root take
// every picture, those of the selected sub-folder included: the run plans every picture before
// it writes one. Only an output below the list's folder holds earlier outputs to leave out.
TEST_F(BatchCommandsTest, OutputsAtOrAboveTheListsFolderLeaveNoPictureOut)
{
    TempFolder temp;
    const std::wstring current = temp.At(L"Photos");
    for (const wchar_t* name : {L"Photos", L"Photos\\Trip", L"Photos\\Lumivo_Convert"})
        ASSERT_TRUE(CreateDirectoryW(temp.At(name).c_str(), nullptr));
    for (const wchar_t* name : {L"Photos\\a.jpg", L"Photos\\Trip\\b.jpg", L"Photos\\Lumivo_Convert\\old.jpg"})
        ASSERT_TRUE(TempFolder::Put(temp.At(name), "x"));
    host.current = current;
    batchHost.selected = {BatchListItem{0, current + L"\\Trip"}, BatchListItem{1, current + L"\\Lumivo_Convert"},
                          BatchListItem{2, current + L"\\a.jpg"}};
    struct Row {
        BatchOperation operation;
        std::wstring output;
        int pictures;
    } const rows[] = {
        {BatchOperation::Convert, current, 3},
        {BatchOperation::Optimize, current + L"\\", 3},
        {BatchOperation::Convert, temp.Root(), 3},
        {BatchOperation::Convert, current.substr(0, 3), 3}, // the drive's root
        {BatchOperation::Organize, current, 3},
        {BatchOperation::Convert, current + L"\\Lumivo_Convert", 2},
        {BatchOperation::Organize, current + L"\\LUMIVO_CONVERT", 2},
        {BatchOperation::Convert, current + L"\\Trip\\Out", 3}, // nothing there yet
    };
    // Nothing is written: optimize measures only, and the files are no pictures, so neither
    // convert nor organize by size can read them.
    dialogs.testOnly = true;
    // Set directly on the engine: with organizing by size, files that are not real pictures cannot
    // be read.
    engine.m_organizeBy = 1;
    for (const Row& row : rows) {
        dialogs.outputFolder = row.output;
        // The output is narrowed character by character only for the failure message.
        ASSERT_TRUE(commands.Run(row.operation)) << int(row.operation) << " " << std::string(row.output.begin(), row.output.end());
        RunToItsEnd();
        EXPECT_EQ(row.pictures, engine.m_totalFiles) << int(row.operation) << " " << std::string(row.output.begin(), row.output.end());
        // What the run before wrote into leaves nothing out of a run that writes into no folder.
        ASSERT_TRUE(commands.Run(BatchOperation::Gray));
        RunToItsEnd();
        EXPECT_EQ(3, engine.m_totalFiles);
    }
    // Overwriting the originals writes into no folder either.
    dialogs.outputFolder = current + L"\\Lumivo_Convert";
    // With the overwrite flag, the same output below the folder no longer leaves old.jpg out.
    dialogs.overwrite = 1;
    ASSERT_TRUE(commands.Run(BatchOperation::Convert));
    RunToItsEnd();
    EXPECT_EQ(3, engine.m_totalFiles);
}

TEST_F(BatchCommandsTest, ATileDuringARunOnlySaysTheBatchIsRunning)
{
    // The first run's KQBatch is held until the stop, so every later tile press meets a busy
    // batch.
    starter.holdUntilStop = true;
    ASSERT_TRUE(commands.RunFromTile(BatchOperation::Gray));
    ASSERT_TRUE(starter.WaitForStarts(1));
    dialogs.opened.clear();
    host.questions.clear();
    for (const BatchOperationInfo& info : kBatchOperations)
        EXPECT_FALSE(commands.RunFromTile(info.operation)) << info.label;
    // Each refused tile press gives one busy note through batchHost, not through host's notes.
    EXPECT_EQ(kBatchOperationCount, batchHost.busyNotes);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.notes.empty());
    // Stopped and joined before the online half, so Ran below sees no thread.
    engine.StopBatchTask();

    // Online pictures: the tile and the menus say so alike, and open nothing.
    host.online = true;
    for (const BatchOperationInfo& info : kBatchOperations)
        for (const bool tile : {true, false}) {
            host.notes.clear();
            EXPECT_FALSE(tile ? commands.RunFromTile(info.operation) : commands.Run(info.operation)) << info.label;
            ASSERT_EQ(1u, host.notes.size()) << info.label;
            EXPECT_EQ(L"Only support local files", host.notes[0]);
        }
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(Ran());
}

// The command line starts with a blank and the command name, then the picture quoted twice as
// input and output, then the dialog's arguments.
TEST_F(BatchCommandsTest, KQBatchRunsGetTheCommandOfTheDialog)
{
    struct Row {
        BatchOperation operation;
        RotateChoice rotate;
        const wchar_t* tail;
    } const rows[] = {
        {BatchOperation::Gray, RotateChoice::Left, L" GrayScale \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\""},
        {BatchOperation::Rotate, RotateChoice::Left, L" RotaryZoom \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\" -90 1 1"},
        {BatchOperation::Rotate, RotateChoice::Right, L" RotaryZoom \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\" 90 1 1"},
        {BatchOperation::Rotate, RotateChoice::Half, L" RotaryZoom \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\" 180 1 1"},
        {BatchOperation::Rotate, RotateChoice::FlipHorizontal, L" Mirror \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\""},
        {BatchOperation::Rotate, RotateChoice::FlipVertical, L" Flip \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\""},
        {BatchOperation::Watermark, RotateChoice::Left,
         L" Watermark \"C:\\Photos\\a.jpg\" \"C:\\Photos\\a.jpg\" \"C:\\mark.png\" 0.00 0.00 0 10"},
    };
    size_t starts = 0;
    for (const Row& row : rows) {
        dialogs.rotate = row.rotate;
        ASSERT_TRUE(commands.Run(row.operation));
        // The starter keeps every start, so each row waits for the running total.
        ASSERT_TRUE(starter.WaitForStarts(++starts));
        Ran();
        EXPECT_EQ(std::wstring(row.tail), starter.Starts().back().commandLine);
    }
}

TEST_F(BatchCommandsTest, ThePreviewsShowTheChosenFileElseTheSample)
{
    TempFolder folder;
    ASSERT_TRUE(TempFolder::Put(folder.At(L"b.jpg"), "x"));
    dialogs.color.hue = 5;
    // No is answered, so only the picture given to the preview matters and no run is left behind.
    host.answer = false;
    const struct {
        std::wstring candidate;
        std::wstring want;
    } rows[] = {
        {folder.At(L"b.jpg"), folder.At(L"b.jpg")},
        {folder.At(L"gone.jpg"), L"C:\\Data\\Sample.webp"},
        {folder.Root(), L"C:\\Data\\Sample.webp"},
        {L"", L"C:\\Data\\Sample.webp"},
    };
    for (const auto& row : rows) {
        host.candidate = row.candidate;
        commands.Run(BatchOperation::Color);
        EXPECT_EQ(row.want, dialogs.sample);
    }
}

TEST_F(BatchCommandsTest, TheWatermarkFileIsTheRunsAndGoneWhenTheUserSaysNo)
{
    TempFolder folder;
    dialogs.watermarkTemp = folder.At(L"KQTextWatermark1.webp");
    ASSERT_TRUE(TempFolder::Put(dialogs.watermarkTemp, "mark"));
    host.answer = false;
    EXPECT_FALSE(commands.Run(BatchOperation::Watermark));
    // On No, the temporary file is deleted and the engine keeps no path to it.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dialogs.watermarkTemp.c_str()));
    EXPECT_TRUE(engine.m_tempFile.empty());

    // Kept while the run lasts, deleted when it is stopped.
    ASSERT_TRUE(TempFolder::Put(dialogs.watermarkTemp, "mark"));
    host.answer = true;
    starter.holdUntilStop = true;
    ASSERT_TRUE(commands.Run(BatchOperation::Watermark));
    ASSERT_TRUE(starter.WaitForStarts(1));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dialogs.watermarkTemp.c_str()));
    // The stop joins the run, and the file is deleted before the stop returns.
    engine.StopBatchTask();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dialogs.watermarkTemp.c_str()));
}

} // namespace
