// The export of pieces and crops into temporary folders: names, sizes and pixels of the pieces,
// each picture's own size, formats and quality, the overwrite question, failures, the folder
// opened afterwards and the parallel encoding.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "SamePicturePixels.h"
#include "ShellService.h"
#include "SplitExport.h"
#include "TestSupport.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::TempFolder;

// A picture whose quadrants differ in red and green and whose blue follows the position, so that
// a piece taken from the wrong place shows.
CZVImage QuadrantPicture(int width, int height)
{
    // Rows are written as height - 1 - y, so the top-left quadrant in the test's terms has red 220
    // and green 210. Blue is (x*7 + y*3) masked to a byte, so it wraps: at x=40, y=10 it is 310 &
    // 0xFF = 54. Neighbouring pieces therefore never share their pixels.
    CZVImage picture;
    picture.Create(width, height, 24, CXIMAGE_FORMAT_PNG);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            RGBQUAD c = {};
            c.rgbRed = x < width / 2 ? 220 : 30;
            c.rgbGreen = y < height / 2 ? 210 : 40;
            c.rgbBlue = static_cast<BYTE>((x * 7 + y * 3) & 0xFF);
            picture.SetPixelColor(x, height - 1 - y, c);   // rows counted from the bottom
        }
    }
    return picture;
}

std::wstring SavePicture(const TempFolder& temp, const std::wstring& name, int width, int height)
{
    const std::wstring path = temp.At(name);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void. A failed save is still reported, and the path is returned anyway.
    EXPECT_TRUE(QuadrantPicture(width, height).SaveFile(path.c_str()));
    return path;
}

CZVImage Load(const std::wstring& path)
{
    CZVImage picture;
    picture.LoadFile(path.c_str());
    return picture;
}

// Scripted answers to the overwrite question, a fixed clock, and a record of what was asked.
class RecordingHost : public SplitExportHost {
public:
    // Questions are numbered from 0 in the order they are asked. Once the scripted answers run
    // out, every further question is answered kOverwrite. The "do not ask again" box is ticked
    // only on the question whose index equals dontAskAfter, and never when dontAskAfter is -1.
    Answer AskOverwrite(const std::wstring& path, bool original, bool* dontAskAgain) override
    {
        asked.push_back(path);
        originals.push_back(original);
        const size_t i = asked.size() - 1;
        if (dontAskAfter >= 0 && static_cast<int>(i) == dontAskAfter)
            *dontAskAgain = true;
        return i < answers.size() ? answers[i] : kOverwrite;
    }
    // The clock is fixed so that the time stamp in renamed files is the same on every run, and the
    // tests can spell the expected names out in full.
    SYSTEMTIME LocalTime() override { return SYSTEMTIME{2026, 3, 0, 14, 9, 26, 53, 0}; }
    void OpenFolder(const std::wstring& folder) override { opened.push_back(folder); }
    // With stopAfter at -1 the export is never stopped. Otherwise the first stopAfter calls return
    // true and every later call returns false, which the exporter treats as Cancel. The last
    // per-mille value reported is kept for checking.
    bool Progress(int permille) override
    {
        ++calls;
        last = permille;
        return stopAfter < 0 || calls <= stopAfter;
    }

    std::vector<Answer> answers;
    int dontAskAfter = -1;   // the question that ticks "Do not ask me again."
    int stopAfter = -1;      // progress calls before Cancel
    int calls = 0, last = -1;
    std::vector<std::wstring> asked, opened;
    std::vector<bool> originals;   // per question: the file is a picture of the export
};

// Members are built in declaration order, so the host exists before the exporter that takes it by
// reference, and is destroyed after it.
struct SplitRun {
    TempFolder temp;
    RecordingHost host;
    SplitExporter exporter{host};
    CZVImage shown;
    SplitExportSource source;
    SplitExportOptions options;

    // The shown picture saved as name and opened, split rows x columns.
    void Show(const std::wstring& name, int width, int height, int rows, int columns)
    {
        // The shown picture is read back from the saved file, not taken from QuadrantPicture
        // directly. Its pixels are therefore exactly those of the file the exporter may read again
        // from shownPath.
        source.shownPath = SavePicture(temp, name, width, height);
        shown = Load(source.shownPath);
        source.shown = &shown;
        Grid(rows, columns);
    }
    void Grid(int rows, int columns)
    {
        // PieceSizeOfGrid turns the picture's size and the wanted rows and columns into a piece
        // size, and ViewGridCell turns that into the cell the view would draw. For example,
        // 1000×750 split 3×3 gives 333×250 pieces, which the first test checks pixel by pixel. The
        // source takes rows and columns from the result rather than from the arguments.
        const SplitPieceSize s = PieceSizeOfGrid(shown.GetWidth(), shown.GetHeight(), rows, columns);
        const SplitGridCell cell = ViewGridCell(s);
        source.rows = s.rows;
        source.columns = s.columns;
        source.pieceWidth = cell.width;
        source.pieceHeight = cell.height;
    }
    SplitExportResult Run()
    {
        if (options.folder.empty())
            options.folder = temp.At(L"out");
        return exporter.Export(source, options);
    }
};

TEST(SplitExportTest, PiecesOfTheShownPicture)
{
    SplitRun run;
    run.Show(L"T.png", 1000, 750, 3, 3);
    run.options.typeCode = CXIMAGE_FORMAT_PNG;
    const SplitExportResult result = run.Run();
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.unwritten.empty());
    // The folder name carries the grid as rows × columns. Piece names carry row and column counted
    // from 1, so T_2_3 is the second row and third column.
    const std::wstring folder = run.temp.At(L"out\\T_3\u00D73");
    ASSERT_EQ(9u, result.written.size());
    EXPECT_EQ(result.written, result.writtenCurrent);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const std::wstring path = folder + L"\\T_" + std::to_wstring(r + 1) + L"_" + std::to_wstring(c + 1) + L".png";
            EXPECT_EQ(path, result.written[r * 3 + c]);
            CZVImage expected;
            run.shown.Crop(RECT{c * 333, r * 250, c * 333 + 333, r * 250 + 250}, &expected);
            EXPECT_TRUE(SamePicturePixels(expected, Load(path))) << r << "," << c;
        }
    }
    // The folder opened afterwards is the export folder itself, not the grid's subfolder, and it
    // is opened exactly once for nine pieces.
    EXPECT_EQ(std::vector<std::wstring>{run.temp.At(L"out")}, run.host.opened);
}

TEST(SplitExportTest, EachListedPictureByTheGridOrByTheTypedSize)
{
    struct Case {
        const char* what;
        int typedWidth;   // 0: the grid's size
        int listedWidth, listedHeight;
        int across, down, lastWidth;
    } cases[] = {
        {"own size per picture", 0, 1200, 900, 3, 3, 400},
        {"typed size on a wider picture", 200, 1100, 750, 6, 3, 100},
        {"typed size on the same width", 200, 1000, 750, 5, 3, 200},
    };
    // Rows 1-3 of the table work out as follows. Without a typed width, the listed 1200×900
    // picture is cut 3×3 into 400-pixel pieces. With the typed width of 200, 1100 pixels give five
    // full pieces and a sixth of 100. 1000 pixels give five pieces of 200. The typed size leaves
    // the height at 250, so 750 gives 3 down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplitRun run;
        run.Show(L"T.png", 1000, 750, 3, 3);
        if (c.typedWidth)
            run.source.pieceWidth = PieceSizeTyped(PieceSizeOfGrid(1000, 750, 3, 3), c.typedWidth, 250).exactWidth;
        const std::wstring listed = SavePicture(run.temp, L"L.png", c.listedWidth, c.listedHeight);
        run.source.listed = {run.source.shownPath, listed};
        const SplitExportResult result = run.Run();
        const std::wstring name = L"out\\L_" + std::to_wstring(c.down) + L"\u00D7" + std::to_wstring(c.across) +
                                  L"\\L_1_" + std::to_wstring(c.across) + L".png";
        const CZVImage last = Load(run.temp.At(name));
        ASSERT_TRUE(last.IsValid()) << std::string(name.begin(), name.end());
        EXPECT_EQ(static_cast<DWORD>(c.lastWidth), last.GetWidth());
        // Listing the folder proves that no piece beyond across × down was written, for example no
        // empty seventh column.
        EXPECT_EQ(run.temp.List(L"out\\L_" + std::to_wstring(c.down) + L"\u00D7" + std::to_wstring(c.across)).size(),
                  static_cast<size_t>(c.across * c.down));
        // Only the shown picture's pieces count as its own.
        EXPECT_EQ(static_cast<size_t>(c.typedWidth ? 15 : 9), result.writtenCurrent.size());
    }
}

TEST(SplitExportTest, FormatsAndQuality)
{
    SplitRun run;
    run.Show(L"T.png", 400, 300, 1, 2);
    const std::wstring jpg = run.temp.At(L"J.jpg"), webp = run.temp.At(L"W.webp"), tif = run.temp.At(L"G.tif");
    const CZVImage picture = QuadrantPicture(400, 300);
    ASSERT_TRUE(CZVImage(picture).SaveFile(jpg.c_str()));
    ASSERT_TRUE(CZVImage(picture).SaveFile(webp.c_str()));
    ASSERT_TRUE(CZVImage(picture).SaveFile(tif.c_str()));
    run.source.listed = {jpg, webp, tif};
    // No typeCode is set here, so each piece keeps the extension and writer of the picture it was
    // cut from.
    run.Run();
    // "Qriginal Format": each picture's own extension and format.
    EXPECT_EQ(static_cast<DWORD>(CXIMAGE_FORMAT_JPG), CZVImage::GetTypeFromFile(run.temp.At(L"out\\J_1\u00D72\\J_1_2.jpg").c_str()));
    EXPECT_EQ(static_cast<DWORD>(CXIMAGE_FORMAT_WEBP), CZVImage::GetTypeFromFile(run.temp.At(L"out\\W_1\u00D72\\W_1_1.webp").c_str()));
    EXPECT_EQ(static_cast<DWORD>(CXIMAGE_FORMAT_TIF), CZVImage::GetTypeFromFile(run.temp.At(L"out\\G_1\u00D72\\G_1_1.tif").c_str()));

    // The quality steps reach the JPEG writer.
    for (int step : {1, 7}) {
        SplitRun q;
        q.Show(L"Q.png", 400, 300, 1, 1);
        q.options.typeCode = CXIMAGE_FORMAT_JPG;
        // The quality is set from a step, as the dialog does. Steps 1 and 7 give 40 and 100. The
        // read-back value is allowed to differ by 3, because it is derived from the saved JPEG
        // rather than stored.
        q.options.quality = QualityOfStep(step);
        q.Run();
        const CZVImage piece = Load(q.temp.At(L"out\\Q_1\u00D71\\Q_1_1.jpg"));
        ASSERT_TRUE(piece.IsValid());
        EXPECT_NEAR(q.options.quality, piece.GetJpegQuality(), 3) << step;
    }
    // Step 0 and quality 0 map to each other. In between, a quality of 65 falls on step 4.
    EXPECT_EQ(0, QualityOfStep(0));
    EXPECT_EQ(40, QualityOfStep(1));
    EXPECT_EQ(100, QualityOfStep(7));
    EXPECT_EQ(0, StepOfQuality(0));
    EXPECT_EQ(4, StepOfQuality(65));
    EXPECT_EQ(7, StepOfQuality(100));
}

TEST(SplitExportTest, CropMarginsOnAPictureOfAnotherSize)
{
    SplitRun run;
    run.Show(L"T.png", 1000, 750, 1, 1);
    run.source.splitMode = false;
    // The margins are kept relative to the picture's size. The rectangle (100,75)-(600,450) on
    // 1000×750 leaves 10% at the left and top and 40% at the right and bottom. On the 2000×1500
    // picture the same margins give (200,150)-(1200,900), the rectangle cropped below for
    // comparison.
    run.source.margins = MarginsOfRect(RECT{100, 75, 600, 450}, 1000, 750);
    const std::wstring big = SavePicture(run.temp, L"B.png", 2000, 1500);
    run.source.listed = {run.source.shownPath, big};
    const SplitExportResult result = run.Run();
    ASSERT_EQ(2u, result.written.size());
    // In crop mode each picture becomes a single file named like the source. Only T.png, the shown
    // picture's own output, is listed in writtenCurrent.
    EXPECT_EQ(std::vector<std::wstring>{run.temp.At(L"out\\T.png")}, result.writtenCurrent);
    CZVImage expected;
    Load(big).Crop(RECT{200, 150, 1200, 900}, &expected);
    EXPECT_TRUE(SamePicturePixels(expected, Load(run.temp.At(L"out\\B.png"))));
    CZVImage shownCut;
    run.shown.Crop(RECT{100, 75, 600, 450}, &shownCut);
    EXPECT_TRUE(SamePicturePixels(shownCut, Load(run.temp.At(L"out\\T.png"))));

    // Cropped after its margins were taken, the shown picture is saved as shown.
    SplitRun again;
    again.Show(L"T.png", 500, 375, 1, 1);
    again.source.splitMode = false;
    again.source.margins = run.source.margins;
    // With shownCropped set, the margins are not applied a second time to the shown picture. Its
    // 500-pixel width comes out unchanged, where the same margins on their own would leave 250.
    again.source.shownCropped = true;
    again.Run();
    EXPECT_EQ(500u, Load(again.temp.At(L"out\\T.png")).GetWidth());
}

TEST(SplitExportTest, OverwriteQuestion)
{
    using Answer = SplitExportHost::Answer;
    const std::wstring stamp = L"_2026-03-14_09_26_53";
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int dontAskAfter;
        int asked;
        std::vector<std::wstring> written;   // names in out\ in order
        bool cancelled;
    } cases[] = {
        {"overwrite", {SplitExportHost::kOverwrite, SplitExportHost::kOverwrite}, -1, 2, {L"A.png", L"B.png"}, false},
        {"new names", {SplitExportHost::kNewName, SplitExportHost::kNewName}, -1, 2,
         {L"A" + stamp + L".png", L"B" + stamp + L".png"}, false},
        {"cancel in mid-list", {SplitExportHost::kOverwrite, SplitExportHost::kCancel}, -1, 2, {L"A.png"}, true},
        {"do not ask again", {SplitExportHost::kNewName}, 0, 1, {L"A" + stamp + L".png", L"B" + stamp + L".png"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplitRun run;
        run.Show(L"S.png", 200, 100, 1, 1);
        run.source.splitMode = false;
        run.source.listed = {SavePicture(run.temp, L"A.png", 40, 30), SavePicture(run.temp, L"B.png", 40, 30),
                             SavePicture(run.temp, L"C.png", 40, 30)};
        CreateDirectoryW(run.temp.At(L"out").c_str(), nullptr);
        for (const wchar_t* name : {L"A.png", L"B.png"})
            ASSERT_TRUE(TempFolder::Put(run.temp.At(std::wstring(L"out\\") + name), "old"));
        run.host.answers = c.answers;
        run.host.dontAskAfter = c.dontAskAfter;
        const SplitExportResult result = run.Run();
        EXPECT_EQ(static_cast<size_t>(c.asked), run.host.asked.size());
        // The files in the way are not the pictures read.
        EXPECT_EQ(std::vector<bool>(run.host.asked.size(), false), run.host.originals);
        EXPECT_EQ(c.cancelled, result.cancelled);
        std::vector<std::wstring> expected;
        for (const std::wstring& name : c.written)
            expected.push_back(run.temp.At(L"out\\" + name));
        if (!c.cancelled)
            expected.push_back(run.temp.At(L"out\\C.png"));   // not there before: never asked
        EXPECT_EQ(expected, result.written);
        EXPECT_EQ(c.cancelled ? 0u : 1u, run.host.opened.size());
        // What was not overwritten keeps its bytes.
        const bool keptA = c.written.front() != L"A.png";
        // A keeps its old bytes exactly when its output went elsewhere under a stamped name. In
        // the rows that write A.png, its content is replaced.
        EXPECT_EQ(keptA, TempFolder::Get(run.temp.At(L"out\\A.png")) == "old");
    }
    // Into the pictures' own folder: the question says the file in the way is a picture read.
    {
        SplitRun own;
        own.Show(L"S.png", 200, 100, 1, 1);
        own.source.splitMode = false;
        // Exporting into the temporary folder itself puts the crop of S.png onto S.png, the file
        // that was read. That one question is flagged as an original.
        own.options.folder = own.temp.At(L"");
        own.host.answers = {SplitExportHost::kNewName};
        own.Run();
        EXPECT_EQ(std::vector<std::wstring>{own.source.shownPath}, own.host.asked);
        EXPECT_EQ(std::vector<bool>{true}, own.host.originals);
    }
    // "Overwrite" with "Do not ask me again." in out\, then a crop into the pictures' own folder
    // with the dialog's defaults: the question comes back for the photo, which keeps its bytes.
    {
        SplitRun silent;
        silent.Show(L"S.png", 200, 100, 1, 1);
        silent.source.splitMode = false;
        silent.source.margins = MarginsOfRect(RECT{20, 10, 180, 90}, 200, 100);
        CreateDirectoryW(silent.temp.At(L"out").c_str(), nullptr);
        ASSERT_TRUE(TempFolder::Put(silent.temp.At(L"out\\S.png"), "old"));
        silent.host.answers = {SplitExportHost::kOverwrite, SplitExportHost::kNewName};
        silent.host.dontAskAfter = 0;
        // The first run writes out\S.png after one question and ticks the box. The second run goes
        // into the pictures' own folder, where the output would replace the shown photo. There the
        // question is still asked despite the box, and its kNewName answer sends the crop to a
        // stamped name beside the photo.
        silent.Run();
        const std::string photo = TempFolder::Get(silent.source.shownPath);
        silent.options.folder = silent.temp.At(L"");
        const SplitExportResult result = silent.Run();
        EXPECT_EQ((std::vector<std::wstring>{silent.temp.At(L"out\\S.png"), silent.source.shownPath}),
                  silent.host.asked);
        EXPECT_EQ((std::vector<bool>{false, true}), silent.host.originals);
        EXPECT_EQ(photo, TempFolder::Get(silent.source.shownPath));
        EXPECT_EQ(std::vector<std::wstring>{silent.temp.At(L"S" + stamp + L".png")}, result.written);
    }
    // "Do not ask me again." holds for the exporter's later exports too.
    SplitRun run;
    run.Show(L"S.png", 200, 100, 1, 1);
    run.source.splitMode = false;
    run.host.dontAskAfter = 0;
    // The host has no scripted answers, so the one question asked is answered kOverwrite. The
    // ticked box then clears askBeforeOverwriting on the exporter itself, so the third run
    // overwrites without asking.
    for (int i = 0; i < 3; ++i)
        run.Run();   // the first finds no file; the second asks
    EXPECT_EQ(1u, run.host.asked.size());
    EXPECT_FALSE(run.exporter.askBeforeOverwriting);
}

TEST(SplitExportTest, OneTitleTwiceInASecond)
{
    SplitRun run;
    run.Show(L"S.png", 60, 40, 1, 1);
    run.source.splitMode = false;
    CreateDirectoryW(run.temp.At(L"a").c_str(), nullptr);
    CreateDirectoryW(run.temp.At(L"b").c_str(), nullptr);
    const std::wstring first = SavePicture(run.temp, L"a\\P.png", 40, 30);
    const std::wstring second = SavePicture(run.temp, L"b\\P.png", 50, 30);
    const std::wstring third = SavePicture(run.temp, L"P.png", 60, 30);
    run.source.listed = {first, second, third};
    // All three pictures are named P.png. The first takes out\P.png. The second collides with it
    // and, answered kNewName, gets the stamped name. The third collides with both within the same
    // fixed second, so ~2 is added after the stamp. Its 60-pixel width shows the suffixed file is
    // the third picture.
    run.host.answers = {SplitExportHost::kNewName, SplitExportHost::kNewName};
    const SplitExportResult result = run.Run();
    const std::wstring stem = run.temp.At(L"out\\P_2026-03-14_09_26_53");
    EXPECT_EQ((std::vector<std::wstring>{run.temp.At(L"out\\P.png"), stem + L".png", stem + L"~2.png"}), result.written);
    EXPECT_EQ(60u, Load(stem + L"~2.png").GetWidth());

    // Split mode: two pictures of one title keep apart folders.
    SplitRun split;
    split.Show(L"S.png", 60, 40, 1, 1);
    // In split mode a second picture with the same title gets ~2 in both its folder name and its
    // piece names, and the first keeps the plain title. No question is asked, since these folders
    // did not exist before.
    split.source.listed = {first, second};
    split.Run();
    EXPECT_EQ(40u, Load(split.temp.At(L"out\\P_1\u00D71\\P_1_1.png")).GetWidth());
    EXPECT_EQ(50u, Load(split.temp.At(L"out\\P~2_1\u00D71\\P~2_1_1.png")).GetWidth());
}

TEST(SplitExportTest, FailuresAreReportedAndTheRestWritten)
{
    SplitRun run;
    run.Show(L"S.png", 300, 200, 1, 3);
    const std::wstring text = run.temp.At(L"notes.png");
    ASSERT_TRUE(TempFolder::Put(text, "not a picture"));
    const std::wstring good = SavePicture(run.temp, L"G.png", 300, 200);
    // Unreadable pictures are reported in list order, whether their content is not a picture or
    // the file does not exist. The export carries on with the next one.
    run.source.listed = {text, run.temp.At(L"missing.png"), good};
    // A piece that cannot be replaced.
    CreateDirectoryW(run.temp.At(L"out").c_str(), nullptr);
    CreateDirectoryW(run.temp.At(L"out\\G_1\u00D73").c_str(), nullptr);
    const std::wstring locked = run.temp.At(L"out\\G_1\u00D73\\G_1_2.png");
    ASSERT_TRUE(TempFolder::Put(locked, "old"));
    // The read-only piece makes that single write fail while G's other two pieces are written. The
    // default answer kOverwrite means the exporter does try to replace it.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    const SplitExportResult result = run.Run();
    // The attribute is cleared straight after the run so that the temporary folder can delete the
    // file when the test ends.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ((std::vector<std::wstring>{text, run.temp.At(L"missing.png")}), result.unreadable);
    EXPECT_EQ(std::vector<std::wstring>{locked}, result.unwritten);
    EXPECT_EQ(2u, result.written.size());
    const std::wstring message = SplitFailureMessage(result);
    EXPECT_NE(std::wstring::npos, message.find(L"missing.png"));
    EXPECT_NE(std::wstring::npos, message.find(L"G_1_2.png"));
    EXPECT_TRUE(SplitFailureMessage(SplitExportResult{}).empty());

    // An output folder that cannot be made (a file stands in its place).
    SplitRun blocked;
    blocked.Show(L"S.png", 100, 100, 2, 2);
    // A file named out occupies the folder's place. Creating the folder then fails, no piece is
    // written, and the failure is reported once, naming the folder, rather than once per piece.
    ASSERT_TRUE(TempFolder::Put(blocked.temp.At(L"out"), "file"));
    const SplitExportResult none = blocked.Run();
    EXPECT_TRUE(none.written.empty());
    ASSERT_EQ(1u, none.unwritten.size());
    EXPECT_NE(std::wstring::npos, SplitFailureMessage(none).find(L"out"));
}

// The user data folder setting pointed at a temporary folder for a test's life.
class UserFolderAt {
public:
    // m_setting is declared before m_before, so the reference is bound first and m_before copies
    // the old value through it before the constructor body replaces it. The destructor writes that
    // copy back, so the app-wide setting is restored even when an assertion ends the test early.
    explicit UserFolderAt(const std::wstring& folder)
        : m_setting(CZVUILibApp::GetInstance().m_folders[KQ_FOLDER_USERDATA]), m_before(m_setting)
    {
        m_setting = folder.c_str();
    }
    ~UserFolderAt() { m_setting = m_before; }

private:
    CZVUILibApp::String& m_setting;
    CZVUILibApp::String m_before;
};

TEST(SplitExportTest, PictureWithoutAPathGoesToTheUserFolder)
{
    TempFolder user;
    UserFolderAt redirect(user.Root());
    SplitRun run;
    // No shownPath is set, so the picture has no file of its own. Its pieces go to the user data
    // folder under the name Untitled, and result.folder reports that folder.
    run.shown = QuadrantPicture(90, 60);
    run.source.shown = &run.shown;
    run.Grid(1, 3);
    const SplitExportResult result = run.exporter.Export(run.source, run.options);
    EXPECT_EQ(user.Root(), result.folder);
    EXPECT_EQ(3u, result.writtenCurrent.size());
    EXPECT_TRUE(Load(user.At(L"Untitled_1\u00D73\\Untitled_1_3.png")).IsValid());

    // A document title names it; a relative folder lies below the default one.
    run.source.shownTitle = L"Scan";
    // A relative folder is resolved below the same default folder. With the title set, the names
    // use Scan instead of Untitled.
    run.options.folder = L"parts\\";
    run.exporter.Export(run.source, run.options);
    EXPECT_TRUE(Load(user.At(L"parts\\Scan_1\u00D73\\Scan_1_1.png")).IsValid());
    // ResolveExportFolder drops a trailing backslash and keeps an absolute folder as typed. A
    // relative folder goes below the picture's own folder, and an empty one means that folder. A
    // UNC path needs no picture path.
    EXPECT_EQ(L"C:\\x", ResolveExportFolder(L"C:\\x\\", L"D:\\pics\\a.jpg"));
    EXPECT_EQ(L"D:\\pics\\parts", ResolveExportFolder(L"parts", L"D:\\pics\\a.jpg"));
    EXPECT_EQ(L"D:\\pics", ResolveExportFolder(L"", L"D:\\pics\\a.jpg"));
    EXPECT_EQ(L"\\\\server\\share", ResolveExportFolder(L"\\\\server\\share", L""));
}

BOOL WINAPI NoSystemFolder(HWND, LPWSTR path, int, BOOL)
{
    // The buffer is emptied and FALSE returned, so every special-folder lookup made through this
    // function finds nothing.
    path[0] = 0;
    return FALSE;
}

// Without a documents folder a picture without a path has no folder to go to, nor has a folder
// typed without its drive: the pieces and the crop are written nowhere (before, at the drive's
// root), the folder is not opened, and the message says that nothing could be saved.
TEST(SplitExportTest, WithoutADocumentsFolderNothingIsWrittenAndTheMessageSaysSo)
{
    TempFolder current;
    wchar_t was[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, was);
    // Moving the current directory into a temporary folder means that any write by a relative path
    // lands where the final List() can see it. The drive-root paths are recorded only if absent
    // now, so that afterwards the test can prove nothing was created there.
    ASSERT_TRUE(::SetCurrentDirectoryW(current.Root().c_str()));
    std::vector<std::wstring> atRoot;
    for (const wchar_t* name : {L"\\Untitled_1\u00D73", L"\\Untitled.png", L"\\parts"}) {
        wchar_t full[MAX_PATH] = {};
        ::GetFullPathNameW(name, MAX_PATH, full, nullptr);
        if (::GetFileAttributesW(full) == INVALID_FILE_ATTRIBUTES)
            atRoot.push_back(full);
    }
    UserFolderAt none(L"");
    // After the setting is emptied it is also freed, so neither an empty string nor a stored
    // folder can serve as the user data folder. The lookup hook is swapped and its previous value
    // kept, to be put back before the directory is restored.
    CZVUILibApp::GetInstance().m_folders[KQ_FOLDER_USERDATA].Free();
    const SpecialFolderLookup lookup = SetSpecialFolderLookup(NoSystemFolder);
    EXPECT_EQ(L"", DefaultExportFolder(L""));
    EXPECT_EQ(L"", ResolveExportFolder(L"parts", L""));
    // Only folders relative to a picture with a path still resolve. Without a path, both the empty
    // folder and parts give an empty result.
    EXPECT_EQ(L"D:\\pics\\parts", ResolveExportFolder(L"parts", L"D:\\pics\\a.jpg"));
    for (const bool split : {true, false}) {
        for (const wchar_t* folder : {L"", L"parts"}) {
            SCOPED_TRACE(testing::Message() << (split ? "pieces" : "crop") << " into \"" << folder << "\"");
            SplitRun run;
            run.shown = QuadrantPicture(90, 60);
            run.source.shown = &run.shown;
            run.source.splitMode = split;
            run.Grid(1, 3);
            run.options.folder = folder;
            run.options.openFolder = true;
            const SplitExportResult result = run.exporter.Export(run.source, run.options);
            EXPECT_TRUE(result.written.empty());
            EXPECT_TRUE(result.noFolder);
            EXPECT_TRUE(run.host.opened.empty());
            // The message is matched against the translated text, so the check holds in whatever
            // language TranslateString answers.
            EXPECT_NE(std::wstring::npos, SplitFailureMessage(result).find(TranslateString(L"Fail to save !")));
        }
    }
    SetSpecialFolderLookup(lookup);
    ::SetCurrentDirectoryW(was);
    EXPECT_TRUE(current.List().empty());
    for (const std::wstring& path : atRoot)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str())) << std::string(path.begin(), path.end());
}

// Starts nothing: records what the exporter's default host asks the shell to start.
class RecordingShell : public zvui::ShellService {
public:
    // Construction registers this object as the shell service and keeps the previous one, which
    // the destructor puts back. Every StartProgram made by the default host in between is recorded
    // instead of run.
    RecordingShell() : m_before(zvui::SetShellService(this)) {}
    ~RecordingShell() override { zvui::SetShellService(m_before); }
    int FileOperation(SHFILEOPSTRUCTW&) override { return 1; }
    bool BrowseForFolder(HWND, const wchar_t*, UINT, const std::wstring&, std::wstring&) override { return false; }
    bool ConnectedState(DWORD&) override { return false; }
    win32::KernelHandle StartProgram(const wchar_t* program, const wchar_t* parameters, const wchar_t*, int) override
    {
        // Program and parameters are joined with one space, a null parameter counting as empty.
        // StartProgram returns an empty handle, since nothing is started.
        starts.push_back(std::wstring(program) + L" " + (parameters ? parameters : L""));
        return {};
    }
    std::vector<std::wstring> starts;

private:
    zvui::ShellService* m_before;
};

class AskingOnlyHost : public SplitExportHost {
public:
    // Only the question is answered here, always with kOverwrite. Opening the folder is left to
    // SplitExportHost's own behaviour, which reaches the shell recorded above.
    Answer AskOverwrite(const std::wstring&, bool, bool*) override { return kOverwrite; }
};

TEST(SplitExportTest, FolderOpenedOnceAndCancelOpensNothing)
{
    TempFolder temp;
    RecordingShell shell;
    AskingOnlyHost host;
    SplitExporter exporter(host);
    CZVImage picture = QuadrantPicture(120, 90);
    SplitExportSource source;
    source.shown = &picture;
    source.shownPath = temp.At(L"A.png");
    // 120×90 split 3×3 gives the 40×30 pieces set directly here, without going through Grid.
    source.rows = source.columns = 3;
    source.pieceWidth = 40;
    source.pieceHeight = 30;
    SplitExportOptions options;
    // A comma in the name: the folder goes to explorer in quotes.
    options.folder = temp.At(L"out,2");
    exporter.Export(source, options);
    EXPECT_EQ(std::vector<std::wstring>{L"explorer \"" + temp.At(L"out,2") + L"\""}, shell.starts);
    options.openFolder = false;
    // The second export overwrites the nine existing pieces without asking the shell for anything,
    // so the count of starts stays at one.
    exporter.Export(source, options);
    EXPECT_EQ(1u, shell.starts.size());

    // Progress that says stop: the rows under way are written, the folder stays shut.
    SplitRun run;
    // 400×400 split 10×10 gives 100 pieces of 40×40. With stopAfter at 3, the fourth Progress call
    // returns false. Its value of 300 per mille means 3 of the 10 rows were done, and those 30
    // pieces are kept.
    run.Show(L"T.png", 400, 400, 10, 10);
    run.host.stopAfter = 3;
    const SplitExportResult stopped = run.Run();
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(run.host.opened.empty());
    EXPECT_EQ(30u, stopped.written.size());   // the start, then rows 1 and 2 went on; row 3 stopped it
    EXPECT_EQ(300, run.host.last);
}

TEST(SplitExportTest, ParallelRunEqualsSerialRun)
{
    SplitRun serial, parallel;
    serial.Show(L"T.png", 640, 480, 4, 5);
    parallel.Show(L"T.png", 640, 480, 4, 5);
    for (SplitRun* run : {&serial, &parallel}) {
        run->options.typeCode = CXIMAGE_FORMAT_JPG;
        run->options.quality = 90;
        // Each run cuts U.png and the shown picture 4×5, which gives 20 pieces apiece and 40 in
        // all, in the same order.
        run->source.listed = {SavePicture(run->temp, L"U.png", 500, 300), run->source.shownPath};
    }
    serial.exporter.threads = 1;
    parallel.exporter.threads = 4;
    const SplitExportResult a = serial.Run(), b = parallel.Run();
    ASSERT_EQ(40u, a.written.size());
    ASSERT_EQ(a.written.size(), b.written.size());
    for (size_t i = 0; i < a.written.size(); ++i) {
        // The paths are compared after the root of each run's temporary folder is removed, and the
        // files byte by byte. Four threads must therefore produce the same names, the same order
        // and identical JPEG bytes as one thread.
        const std::wstring name = a.written[i].substr(serial.temp.Root().size());
        EXPECT_EQ(name, b.written[i].substr(parallel.temp.Root().size()));
        EXPECT_EQ(TempFolder::Get(a.written[i]), TempFolder::Get(b.written[i])) << i;
    }
}

} // namespace
